#pragma once
// "Nieobecności": the absence page of the doctors' and nurses' working
// time. Beside the template's list and editor it announces an absence to
// the online portal and to the booking portal (whole-day breaks on the days
// of published duties) and withdraws it; an announced absence is locked
// until it is withdrawn.
#include "fNieobecnosciTemplate.h"

namespace qel {

class TdmPublikacjaPortali;
class TdmZnanyLekarz;

class TfrmNieobecnosciLekarzyPiel : public TfrmNieobecnosciTemplate {
    Q_OBJECT
public:
    explicit TfrmNieobecnosciLekarzyPiel(QWidget* parent = nullptr);
    ~TfrmNieobecnosciLekarzyPiel() override;
    void SetKluczOsoby(std::int64_t klucz) override;
    // The booking-portal link (none without the portal), lent by the window.
    void UstawZnanyLekarz(TdmZnanyLekarz* znl);
    TdmPublikacjaPortali& Publikacja() { return *publikacja_; }

    TQelAction* actDoPortalu = nullptr;
    TQelAction* actZPortalu = nullptr;
    TQelAction* actDo_ZNL = nullptr;
    TQelAction* actZ_ZNL = nullptr;
    // The clinic works with the online portal (its two actions are shown);
    // read from the running program, set before the first show.
    bool WPortalu = false;

protected:
    void InstalacjaWariantu() override;
    void StanyWariantu() override;

private:
    std::unique_ptr<TdmPublikacjaPortali> publikacja_;
};

// Registers the absence page's factory by its name.
void ZarejestrujNieobecnosciLekarzyPiel();

} // namespace qel
