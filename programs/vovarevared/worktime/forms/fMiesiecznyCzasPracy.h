#pragma once
// "Miesięczny czas pracy": one person's duties of a chosen month, generated
// from his schedules, edited one by one, blocked for booking and removed
// again. The data work is the page's own working-time module.
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qel {

class TdmCzasPracy;
class TdmZnanyLekarz;
class TQelAction;
class TQelDBAction;
class TQelComboBox;
class TQelDBCheckBox;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TskZaklady;

class TfrmMiesiecznyCzasPracyLekPiel : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmMiesiecznyCzasPracyLekPiel(QWidget* parent = nullptr);
    ~TfrmMiesiecznyCzasPracyLekPiel() override;
    void Install() override;
    // The person whose month is shown (0: none); the month is opened anew.
    void SetKluczOsoby(std::int64_t klucz);
    // The booking-portal link (none without the portal), lent by the window.
    void UstawZnanyLekarz(TdmZnanyLekarz* znl);
    TdmCzasPracy& Dane() { return *dm_; }

    // The unit look-up, replaceable by a test: the chosen unit's key (0:
    // none chosen).
    std::function<std::int64_t()> WybierzZaklad;
    // Told after the states were recomputed (the window holding the page).
    std::function<void()> PoZmianieStanu;

    TQelDBAction* actHarmonogramUtworz = nullptr;
    TQelDBAction* actHarmonogramUsun = nullptr;
    TQelAction* actDyzurNowy = nullptr;
    TQelDBAction* actDyzurZapisz = nullptr;
    TQelAction* actDyzurAnuluj = nullptr;
    TQelDBAction* actDyzurUsun = nullptr;
    TQelDBAction* actDyzurBlokuj = nullptr;
    TQelDBAction* actDyzurOdblokuj = nullptr;
    TQelDBAction* actGrafikBlokuj = nullptr;
    TQelDBAction* actGrafikOdblokuj = nullptr;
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
    void ActionListQelTestForm() override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void OtwarcieMiesiaca();
    void UslugiZakladu();
    int Rok() const;
    int Miesiac() const;
    bool Praca(const std::function<void()>& krok);

    std::unique_ptr<TdmCzasPracy> dm_;
    std::string rodzajDanych_;
    std::int64_t kluczOsoby_ = 0;
    bool praca_ = false;
    bool zmianaOkresu_ = false;
    TdmZnanyLekarz* znl_ = nullptr;
    TQelComboBox* rok_ = nullptr;
    TQelComboBox* miesiac_ = nullptr;
    QPushButton* odswiez_ = nullptr;
    QCheckBox* blokujNowe_ = nullptr;
    TQelDBGrid* dyzury_ = nullptr;
    QWidget* edytor_ = nullptr;
    QWidget* menuBoczne_ = nullptr;
    QLabel* jednostka_ = nullptr;
    QLabel* etUslugi_ = nullptr;
    QPushButton* wyborJednostki_ = nullptr;
    TQelDBComboBox* rodzaj_ = nullptr;
    TQelDBComboBox* zaokraglenie_ = nullptr;
    TQelDBComboBox* usluga_ = nullptr;
    TQelDBCheckBox* doPortalu_ = nullptr;
    TQelDBCheckBox* wideo_ = nullptr;
    std::vector<TQelDBEdit*> pola_;
    std::vector<int> obserwatorzy_;
    // Shows the current duty in the editor.
    std::function<void()> wczytaj_;
    FormRef<TskZaklady> skZaklady_;
};

// Registers the monthly page's factory by its name.
void ZarejestrujMiesiecznyCzasPracyLekPiel();

} // namespace qel
