#pragma once
// "Autoryzacje pacjenta": a request for rights to the current patient's data
// in P1 is filed and confirmed with the PIN P1 sent to the patient or the
// guardian. Works through the authorisation module only; the PIN lives in
// the box and in the module's wiped buffer, never in the table or the log.
#include "QelForms.h"

#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qel {
class TQelAction;
class TQelDBGrid;
class TdmPacjenci;
}

namespace qel::p1 {

class TdmE_autoryzacja;

// A request filed at `zlozono` still awaits its PIN at `teraz`: 55 minutes
// (P1 allows one hour; the margin covers the clocks).
bool WniosekCzekaNaPin(TDateTime zlozono, TDateTime teraz);

class TdlgAutoryzacjePacjenta : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgAutoryzacjePacjenta(QWidget* parent = nullptr);
    ~TdlgAutoryzacjePacjenta() override;
    void Install() override;
    void done(int result) override;

    TdmE_autoryzacja& dmE_autoryzacja() { return *FdmE_autoryzacja; }
    int Etap() const { return FEtap; }

    QLabel* lbPacjent = nullptr;
    QLabel* lbOpiekun = nullptr;
    QCheckBox *IKP = nullptr, *mail = nullptr, *sms = nullptr;
    QCheckBox *OIKP = nullptr, *OMail = nullptr, *OSMS = nullptr;
    QRadioButton* rbPacjent = nullptr;
    QRadioButton* rbOpiekun = nullptr;
    QWidget* Autoryzuje = nullptr;
    QLineEdit* edIdWniosku = nullptr;
    QLineEdit* edPIN = nullptr;
    TQelDBGrid* grdAutoryzacje = nullptr;
    TQelAction* actZlozWniosek = nullptr;
    TQelAction* actAkceptacjaWniosku = nullptr;

private:
    int KtoAutoryzuje() const;
    void StanyFormy();
    void OdswiezStany();
    void PrzekazPin();
    void WyczyscPin();

    std::unique_ptr<TdmE_autoryzacja> FdmE_autoryzacja;
    TdmPacjenci* FdmPacjenci = nullptr;
    std::unique_ptr<TdmPacjenci> FdmOpiekun;
    std::int64_t kluczOpiekuna_ = 0;
    int FEtap = 0;
    std::function<TDateTime()> zegar_;
};

} // namespace qel::p1
