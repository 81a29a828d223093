#pragma once
// "Procedury medyczne": one procedure of the dictionary with its general data
// and the units that perform it; a new one, the search, save, cancel,
// delete, the units linked and unlinked, and the NFZ ICD-9 dictionary
// import. Opened with a procedure's key it edits that one procedure only.
// The procedures' data module does the work.
#include "QelForms.h"

#include <memory>

class QTabWidget;

namespace qel {

class TdmProcedury;
class TQelDBGrid;
template <class T> struct ModulNazwany;

class TfrmProcedury : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmProcedury(QWidget* parent = nullptr);
    ~TfrmProcedury() override;
    // Argument 0: a procedure's key; above 0 that procedure is opened and
    // the form runs for it alone.
    void Install() override;
    void CheckClose() override;
    TdmProcedury* Module() const { return dm_.get(); }

protected:
    void ActionListQelTestForm() override;

private:
    void Szukaj();
    void Zapisz();
    void Usun();
    void DolaczZaklad();
    void OdlaczZaklad();
    void ImportProcedur();
    // The current procedure's unit links read again.
    void JednostkiOtworz();
    bool JestProcedura() const;

    std::unique_ptr<TdmProcedury> dm_;
    std::unique_ptr<ModulNazwany<TdmProcedury>> pozyczony_;
    QTabWidget* strony_ = nullptr;
    QWidget* pola_ = nullptr;
    TQelDBGrid* jednostki_ = nullptr;
    bool zewnetrzna_ = false;
    bool szukanie_ = false;
    int observer_ = 0;
    int observerJednostek_ = 0;
};

void ZarejestrujProcedury();

} // namespace qel
