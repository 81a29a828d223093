#pragma once
// "Umowa z firmą": the standing contracts of one firm valid on one day,
// read-only: the versions, the selected version's terms and remarks, its
// standing items, and its packages with the contract prices of the ticked
// ones. Arguments: 0 firm key, 1 firm name, 2 day (a date as a whole
// number), 3 contract key, 4 version, 5 show the standing items, 6 show the
// prices.
#include "QelDateTime.h"
#include "QelForms.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QTabWidget;

namespace qel {

class TdmCennikiSprzedazy;
class TdmUmowyStale;
class TQelCheckListBox;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;

class TdlgUmowaZFirma : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgUmowaZFirma(QWidget* parent = nullptr);
    ~TdlgUmowaZFirma() override;
    void Install() override;

private:
    void ZmianaWersji();
    void OdswiezCennik();

    std::unique_ptr<TdmUmowyStale> umowy_;
    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;
    int obserwator_ = -1;
    std::int64_t FKluczFirmy = 0;
    std::string FNazwaFirmy;
    TDateTime FData = 0;
    std::int64_t FUmowa = 0;
    std::int64_t FWersja = 0;
    bool FWskaznikSpecyfikacji = false;
    bool FWskaznikCen = false;
    std::int64_t pokazanaUmowa_ = -1;
    std::int64_t pokazanaWersja_ = -1;

    QLabel* TopPanel = nullptr;
    TQelDBGrid* grdUmowy = nullptr;
    TQelDBEdit* ZDnia = nullptr;
    TQelDBEdit* Numer = nullptr;
    TQelDBComboBox* TypPlatnosci = nullptr;
    TQelDBEdit* TerminPlat = nullptr;
    TQelDBMemo* Uwagi = nullptr;
    QTabWidget* Strony = nullptr;
    QWidget* NSpecyfikacja = nullptr;
    QWidget* NCennik = nullptr;
    TQelDBGrid* grdSpecyfikacja = nullptr;
    TQelCheckListBox* Pakiety = nullptr;
    TQelDBGrid* grdCennik = nullptr;
};

// Shows the dialog for the firm on the day.
void OknoUmowyZFirma(std::int64_t AFirma, const std::string& ANazwaFirmy, TDateTime ADzien, std::int64_t AUmowa,
                     std::int64_t AWersja, bool ASpecyfikacja, bool ACeny);
// Registers the dialog under its name for the forms that open it by name.
void ZarejestrujUmoweZFirma();

} // namespace qel
