#pragma once
// "Grafik pracy przychodni": the desk's schedule board. The week frame of
// duties above, the current patient's orders below; from here the desk
// books on a duty through the booking dialog, books outside the time
// table through the order form, moves a booking or places a reserve order
// into a term, opens an order's data, lists and prints a duty's orders and
// reaches the central waiting lists. The board writes nothing itself: the
// dialogs save, the board reloads the week afterwards.
#include "GrafikPrzychodni.h"
#include "QelForms.h"
#include "ZleceniaGrafiku.h"

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace qel {

class TDyzurLekPiel;
class TobjPrzychodni;
class TQelAction;
class TQelDBEdit;
class TQelDBGrid;
class TQelRadioGroup;
class TrmkGrafikPracyPrzychodni;

class TfrmGrafikPracyPrzychodni : public TqelEditForm {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Grafik pracy przychodni";

    explicit TfrmGrafikPracyPrzychodni(QWidget* parent = nullptr);
    ~TfrmGrafikPracyPrzychodni() override;

    void Install() override;
    // Units, persons and the week of the frame (after a unit choice too).
    void LoadData();
    // The desk's state handler runs it.
    void OdswiezStany();

    TrmkGrafikPracyPrzychodni* Ramka() const { return rmkGrafik_; }
    QMenu* MenuDiagramu() const { return pmDiagram_; }
    QMenu* MenuZlecen() const { return pmZlecenia_; }
    TQelAction* Akcja(const std::string& nazwa) const;

    // The actions.
    void OpisDyzuru();
    void PozaHarmonogramem();
    void WykazZlecen();
    void DrukWykazuZlecen();
    void PrzeniesZlecenie();
    void OpisZlecenia();
    void AP_KOLCE();
    // The orders' database actions (fGrafikPracyPrzychodniZlecenia.cpp).
    void WycofajZlecenie();
    void UsunZlecenie();
    void PacjentZnanegoLekarza(bool ANowy, bool ABezPobierania);
    void PrzedplataZaWizyte();

protected:
    void ActionListQelTestForm() override;
    // Shown again (its page chosen): the units, persons and week read anew.
    void showEvent(QShowEvent* event) override;

private:
    TQelAction* NowaAkcja(const char* nazwa, const char* tytul, const char* stany, void (TfrmGrafikPracyPrzychodni::*praca)());
    void UtworzMenu();
    void SprawdzEdycje() const;
    void ZleceniaPacjenta();
    void PrzeladujPoDialogu(bool AOk);
    // The booking dialog on the duty in the controller's mode; the week is
    // read again whatever it ended with.
    void Rezerwuj(const TDyzurLekPiel& ADyzur);
    // The current order, with its series when asked, as the board read them.
    std::vector<WierszZlecenia> ZleceniaAkcji(bool ASeria);
    // After a write or its failure: cached changes dropped, the orders read
    // again on the order, the week reloaded.
    void PoZapisieZlecen(std::int64_t AKlucz);

    TobjPrzychodni* FobjPrzychodni = nullptr;
    TrmkGrafikPracyPrzychodni* rmkGrafik_ = nullptr;
    QLabel* lbPesel_ = nullptr;
    TQelDBEdit* edPacjent_ = nullptr;
    QPushButton* btnUwagi_ = nullptr;
    QPushButton* btnTelefon_ = nullptr;
    TQelRadioGroup* rgZlecenia_ = nullptr;
    TQelDBGrid* grdZlecenia_ = nullptr;
    QMenu* pmDiagram_ = nullptr;
    QMenu* pmZlecenia_ = nullptr;
    FormRef<TqelForm> FprnWykazyZlecen;
    FormRef<TqelForm> formaZlecenia_;
};

// Registers the board by name (once).
void ZarejestrujGrafikPracyPrzychodni();

} // namespace qel
