#pragma once
// "Pakiety medyczne pacjenta": the medical packages firms bought for the
// current patient under their standing contracts, each for a period, and
// the contract prices of the selected package. The sales price-list module
// stores them; the window follows the selected package, reloading the
// prices on every change of package and the firm's package list only when
// the firm changes.
#include "QelDateTime.h"
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace qel {

class TdmCennikiSprzedazy;
class TobjDaneWizyty;
class TQelAction;
class TQelDBAction;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBEdit;
class TQelDBGrid;

class TfrmPakietyPacjenta : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmPakietyPacjenta(QWidget* parent = nullptr);
    ~TfrmPakietyPacjenta() override;
    void Install() override;
    void CheckClose() override;

    TdmCennikiSprzedazy& Cenniki() { return *FdmCennikiSprzedazy; }

    // The firm of a new package, 0 when the look-up was cancelled; null:
    // the firms' look-up "Wybór firmy".
    std::function<std::int64_t()> WyborFirmy;
    // The "identifier=description" lines of the packages of the firm's
    // standing contract valid on the day; null: SlownikPakietowFirmy.
    std::function<std::string(std::int64_t firma, TDateTime dzien)> PakietyFirmy;

    TQelAction* actNowy = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    void ZaPakietem();
    void NowyPakiet();
    void WypelnijPakiety(std::int64_t firma);
    void OdswiezPacjenta();
    std::int64_t WybierzFirme();

    std::unique_ptr<TdmCennikiSprzedazy> FdmCennikiSprzedazy;
    TobjDaneWizyty* obj_ = nullptr;
    std::int64_t FPacjent = 0;
    std::int64_t FFirma = 0;
    std::string FPakiet;
    int observer_ = 0;

    QLabel* lbPacjent = nullptr;
    TQelDBGrid* WykazPakietow = nullptr;
    QWidget* pnEdycja = nullptr;
    TQelDBComboBox* Pakiet = nullptr;
    TQelDBDate* edDataOd = nullptr;
    TQelDBDate* edDataDo = nullptr;
    TQelDBEdit* edKarta = nullptr;
    TQelDBGrid* WykazCen = nullptr;
};

void ZarejestrujPakietyPacjenta();

} // namespace qel
