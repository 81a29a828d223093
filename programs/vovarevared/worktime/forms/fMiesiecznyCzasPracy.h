#pragma once
// "Miesięczny czas pracy": the month page of the doctors' and nurses' working
// time. Beside the template's duty list and editor it generates the month
// from the person's schedules and removes it again, and edits a duty's visit
// slots, its booking-portal service and its online-portal marks.
#include "fMiesiecznyCzasPracyTemplate.h"

class QCheckBox;

namespace qel {

class TdmPublikacjaPortali;
class TdmZnanyLekarz;
class TQelDBCheckBox;

class TfrmMiesiecznyCzasPracyLekPiel : public TfrmMiesiecznyCzasPracyTemplate {
    Q_OBJECT
public:
    explicit TfrmMiesiecznyCzasPracyLekPiel(QWidget* parent = nullptr);
    ~TfrmMiesiecznyCzasPracyLekPiel() override;
    // The person whose month is shown (0: none); the month is opened anew.
    void SetKluczOsoby(std::int64_t klucz) override;
    // The booking-portal link (none without the portal), lent by the window.
    void UstawZnanyLekarz(TdmZnanyLekarz* znl);
    // The publication of the month's duties to the portals.
    TdmPublikacjaPortali& Publikacja() { return *publikacja_; }

    TQelAction* actDoPortaluBiezacy = nullptr;
    TQelAction* actBlokadaWPortaluBiezacy = nullptr;
    TQelAction* actZPortaluBiezacy = nullptr;
    TQelAction* actDoPortaluMiesiac = nullptr;
    TQelAction* actBlokadaWPortaluMiesiac = nullptr;
    TQelAction* actZPortaluMiesiac = nullptr;
    TQelAction* actRezerwacjeDoZL = nullptr;
    TQelAction* actUsunZNL = nullptr;
    TQelAction* actUsunMiesiacZNL = nullptr;
    TQelAction* actNieobecnosciZNL = nullptr;
    // The clinic works with the online portal (its marks and commands are
    // shown); read from the running program, set before the first show.
    bool WPortalu = false;

protected:
    void OtwarcieMiesiaca(bool zmianaOkresu) override;
    void InstalacjaWariantu() override;
    void PoZmianieDyzuru() override;
    bool Zajety() const override { return praca_; }
    void StanyWariantu() override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void UslugiZakladu();
    bool Praca(const std::function<void()>& krok);
    // The commands of the publication (fMiesiecznyCzasPracyPortale.cpp).
    void ZbudujPublikacje();
    // The month read again, the duty of the key current when it is there.
    void Odswiez(std::int64_t dyzur);
    std::int64_t BiezacyDyzur() const;

    std::unique_ptr<TdmPublikacjaPortali> publikacja_;

    bool praca_ = false;
    TdmZnanyLekarz* znl_ = nullptr;
    QCheckBox* blokujNowe_ = nullptr;
    QLabel* etUslugi_ = nullptr;
    TQelDBComboBox* zaokraglenie_ = nullptr;
    TQelDBComboBox* usluga_ = nullptr;
    TQelDBCheckBox* doPortalu_ = nullptr;
    TQelDBCheckBox* wideo_ = nullptr;
};

// Registers the monthly page's factory by its name.
void ZarejestrujMiesiecznyCzasPracyLekPiel();

} // namespace qel
