#pragma once
// "Aparatura medyczna": one device of the register with its periods out of
// use. The device and its periods are never edited at once: the device's
// fields are locked while a period is edited, and the reverse. The devices'
// data module does the work.
#include "QelForms.h"

#include <memory>

namespace qel {

class TdmAparaturaMedyczna;
class TQelDBButtonedEdit;
class TQelDBGrid;

class TfrmAparaturaMedyczna : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmAparaturaMedyczna(QWidget* parent = nullptr);
    ~TfrmAparaturaMedyczna() override;
    void CheckClose() override;
    TdmAparaturaMedyczna* Module() const { return dm_.get(); }

protected:
    void ActionListQelTestForm() override;

private:
    bool JestAparat() const;
    void Szukaj();
    void Usun();
    void WybierzOsobe();
    void WybierzProcedure();

    std::unique_ptr<TdmAparaturaMedyczna> dm_;
    QWidget* pola_ = nullptr;
    QWidget* polaWylaczen_ = nullptr;
    TQelDBGrid* wylaczenia_ = nullptr;
    TQelDBButtonedEdit* osoba_ = nullptr;
    TQelDBButtonedEdit* procedura_ = nullptr;
    int observer_ = 0;
    int observerWylaczen_ = 0;
};

void ZarejestrujAparatureMedyczna();

} // namespace qel
