#pragma once
// "Zlecenie do laboratorium": one laboratory order (type "L") on the order
// form, its tests ticked from the laboratory's list and kept in DANE.
// Arguments: 0 the laboratory unit, 1 show the material collection and the
// order's identification, 2 show the institution and use the registration
// desk's rights, 3 block editing. The office's variant adds its printout.
#include "WyborBadan.h"
#include "fZleceniaTemplate.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimeEdit;

namespace qel {

class TdmLaboratorium;
class TQelDBComboBox;
class TQelDBDate;
class TskFirmy;

class TfrmDoLaboratorium : public TfrmZleceniaTemplate {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Zlecenie do laboratorium";

    explicit TfrmDoLaboratorium(QWidget* parent = nullptr);
    ~TfrmDoLaboratorium() override;

    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    TWyborBadan FZleceniaDane;
    bool FWskaznikBlokady = false;
    // "Drukuj" is offered (the office's variant).
    bool Drukowanie = false;
    std::unique_ptr<TdmLaboratorium> FdmLaboratorium;

    TQelDBComboBox* cbPilnosc = nullptr;
    TQelDBComboBox* cbRodzaj = nullptr;
    QLabel* lbNaKiedy = nullptr;
    TQelDBDate* edNaKiedy = nullptr;
    TQelDBComboBox* cbPlatnik = nullptr;
    TQelDBButtonedEdit* edInstytucja = nullptr;
    QWidget* pnMaterial = nullptr;
    TQelDBButtonedEdit* edPobral = nullptr;
    TQelDBEdit* edPobrano = nullptr;
    TQelDBEdit* edNrZlecenia = nullptr;
    TQelDBEdit* edKodKreskowy = nullptr;
    TQelDBComboBox* cbEksport = nullptr;
    QLineEdit* Szukanie = nullptr;
    QListWidget* WykazBadan = nullptr;
    QPlainTextEdit* Wybrane = nullptr;

    TQelAction* actDomyslne = nullptr;
    TQelAction* actWyczysc = nullptr;
    TQelDBAction* actWykonane = nullptr;
    TQelDBAction* actZamknij = nullptr;

    // The order's DANE read into the list.
    void WczytajWybor();
    // Ticks or unticks the list's row; the order goes into edit.
    void Zaznacz(int AWiersz, bool AWybrane);
    // The default tests: a named set chosen (ASet, -1 to ask) or the unit's
    // one set.
    void Domyslne(int AZestaw = -1);

protected:
    void ActionListQelTestForm() override;

private:
    void PokazWybrane();
    // "przez": the person who took the material, with the time of taking.
    void WybierzPobierajacego();
    // "Instytucja": the firm of the look-up "Wybór firmy".
    void WybierzInstytucje();
    FormRef<TskFirmy> skFirmy_;
    std::vector<std::string> pozycje_;
    bool wypelnianie_ = false;
    bool naCito_ = false;
    std::string zestawyNazwy_, zestawyWartosci_, zestaw_;
};

// The office's variant: "Drukuj" prints the order through the office's
// history printout with the laboratory's report kinds.
class TfrmDoLaboratoriumDozodoru : public TfrmDoLaboratorium {
    Q_OBJECT
public:
    explicit TfrmDoLaboratoriumDozodoru(QWidget* parent = nullptr);

protected:
    std::string RodzajeWydruku() override { return "WLB;LBR"; }
};

} // namespace qel
