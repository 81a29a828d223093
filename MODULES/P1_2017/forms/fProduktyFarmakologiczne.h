#pragma once
// "Produkty farmakologiczne": the drugs a unit stocks and prescribes, on the
// product card template: the product with its group, the unit's formulary
// (minimum stock, also in packages, and the delivery batch), the codes from
// the drug registers and Pharmindex, the NFZ tariffs, the stock by batch and,
// for a doctor of an office unit, the doctor's own product list. It also
// starts the chemotherapy import and prints the stock reports "WDP;SPP".
#include "tmpProduktyMagazynu.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace qel {

class TQelDBComboBox;
class TQelDBEdit;
class TskBazaLekow;
class TskPharmindex;

// The rights tab of a medical form by the group letter of the current unit
// ("MEDYCYNA" for any other letter).
std::string ZakladkaPrawMedycznych(const std::string& grupa);

// The rights request of a medical form before the framework reads its
// rights: the tab by the current unit's group and TYPDOTYCZY the letter,
// both also written to the form's USERRIGHTS; outside group "T" the form's
// unit becomes the current one.
UserRightsRequest PrawaWgGrupyJednostki(TqelForm& form, const UserRightsRequest& request);

// The minimum stock from a minimum in packages: packages times the package
// quantity, rounded half away from zero to four decimals.
double MinimumZOpakowan(double opakowan, double iloscWOpak);

// "Pobranie słowników produktów chemioterapii": asks for the two files of the
// chemotherapy import; OK only with both named. The names are the dialog's
// result (PlikSlownika, PlikWykazu).
class TdlgPlikiChemii : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPlikiChemii(QWidget* parent = nullptr);

    std::string PlikSlownika() const;
    std::string PlikWykazu() const;
    // The file dialog of "Pobierz" (a test answers it); empty: nothing chosen.
    std::function<std::string()> WybierzPlik;

    QLineEdit* edSlownik = nullptr;
    QLineEdit* edWykaz = nullptr;
    QPushButton* btnSlownik = nullptr;
    QPushButton* btnWykaz = nullptr;
    QLabel* lUwaga = nullptr;

private:
    void Pobierz(QLineEdit* cel);
    void UstawStan();
};

class TfrmProduktyFarmakologiczne : public TfrmProduktyMagazynuTemplate {
    Q_OBJECT
public:
    explicit TfrmProduktyFarmakologiczne(QWidget* parent = nullptr);
    ~TfrmProduktyFarmakologiczne() override;

    void Install() override;
    void SetUserRights(const UserRightsRequest& request) override;

    void PoOtwarciuProduktu() override;
    void PoNowymProdukcie() override;
    void WyczyscProdukt() override;

    // The handlers of the two code look-ups (their current row is the pick).
    void KodZBazyLekow(TQelClientDataSet& wiersz);
    void KodZPharmindex(TQelClientDataSet& wiersz, const std::string& odplatnosc);
    // The formulary check box and the doctor's check box clicked.
    void ZmianaReceptariusza();
    void ZmianaListyOsoby();
    // Step 3 of the minimum in packages: on leaving the edit and before a save.
    void PrzeliczMinimum();

    std::int64_t Osoba() const { return FOsoba; }
    const std::vector<std::int64_t>& ProduktyOsoby() const { return FProduktyOsoby; }

    QCheckBox* cbReceptariusz = nullptr;
    QCheckBox* cbOsoby = nullptr;
    QGroupBox* gbReceptariusz = nullptr;
    QLineEdit* edMinimumOpk = nullptr;
    QLabel* lMinimumOpk = nullptr;
    TQelDBEdit* MINIMUM = nullptr;
    TQelDBEdit* PARTIA = nullptr;
    TQelDBGrid* grKody = nullptr;
    TQelDBGrid* grTaryfy = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::vector<TQelDBEdit*> Edycje;
    std::vector<TQelDBComboBox*> Slowniki;

protected:
    void ActionListQelTestForm() override;
    void Drukuj() override;

private:
    // The drug actions; the buttons of the code actions go into the row
    // under the code grid.
    void ZbudujAkcjeLekow(QBoxLayout* przyciskiKodow);
    void SynchronizujReceptariusz();
    void PokazMinimumOpk();
    void ZaznaczListeOsoby();
    bool ZakladBiezacegoProduktu() const;

    FormRef<TskBazaLekow> FskBazaLekow;
    FormRef<TskPharmindex> skPharmindex;
    FormRef<TdlgPlikiChemii> dlgPlikiChemii;
    bool FZmianaReceptariusza = false;
    bool FObslugaMinOpk = false;
    std::int64_t FOsoba = 0;
    std::vector<std::int64_t> FProduktyOsoby;
};

} // namespace qel
