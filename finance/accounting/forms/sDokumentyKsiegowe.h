#pragma once
// "Wybór dokumentu": the accounting documents of one register, year and
// month, the registers being those of the document type the user may open.
// Opened with the calling form's accounting module (TObiektDokumentowKsiegowych)
// and ten arguments: 0 the financial entity, 1 the document type letter,
// 2 the year, 3 the month, 4 the register to preselect, 5 the opening and
// closing balance months offered (type "P"), 6 the year locked, 7 and 8 the
// subject type and key the list is narrowed to, 9 only prepayment registers
// (the first of them preselected). The chosen row reaches the caller's
// onSetResult with the module's document list on it.
#include "QelForms.h"
#include "QelOpenData.h"

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;

namespace qel {

class TdmDokumentyKsiegowe;
class TQelComboBox;
class TQelDBGrid;

class TskDokumentyKsiegowe : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskDokumentyKsiegowe(QWidget* parent = nullptr);
    ~TskDokumentyKsiegowe() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

    TdmDokumentyKsiegowe* Modul() const { return modul_; }
    TQelOpenDataObject& Warunki() { return warunki_; }
    // The number edit found its text in the list.
    bool NumerZnaleziony() const { return numerZnaleziony_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rejestry(int rok);
    void ZmianaRoku();
    void ZmianaNumeru();
    void Ponownie();

    TdmDokumentyKsiegowe* modul_ = nullptr;
    TQelOpenDataObject warunki_;
    std::int64_t podmiot_ = 0;
    std::string typ_;
    bool tylkoZaliczkowe_ = false;
    bool numerZnaleziony_ = true;
    TQelComboBox* Rejestr = nullptr;
    TQelComboBox* OMiesiac = nullptr;
    TQelComboBox* ORok = nullptr;
    QLineEdit* Numer = nullptr;
    TQelDBGrid* grid_ = nullptr;
};

} // namespace qel
