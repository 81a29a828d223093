#pragma once
// "Zlecenie przyjęcia do dozodoru - rezerwacja terminów": the duties of a
// unit in a window of days, their hours or, for a person working with
// medical devices, the devices' times, marked through the slot-marking unit;
// the first free term moves the window. The parameter object is the office
// session; arguments: the unit, the person (0 every person), the kind of the
// booking ("P" moved, "Y" from the reserve list, else a registration; none:
// the session's TypZleceniaGrafiku), the procedure key and the remarks of the
// order. The session's PrzenoszoneZlecenie names the order moved. The window
// runs no SQL: the duties come from the roster module, the devices from the
// equipment register, the basis and procedures from their own unit.
#include "QelForms.h"
#include "ModulZleceniaPrzyjecia.h"
#include "PodstawaZleceniaPrzyjecia.h"
#include "ZapisRezerwacji.h"
#include "ZaznaczeniaDyzurow.h"
#include "ZleceniePrzyjecia.h"
#include "dAparaturaMedyczna.h"
#include "dGrafiki.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QListWidget;
class QMenu;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace qel {

class TobjPrzychodni;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;
class TrmkPodstawaPrzyjecia;

// What the opener reads after OK: the first order written, its procedure
// and its unit; cleared when a dialog is made.
extern std::int64_t WynikKluczZlecenia;
extern std::int64_t WynikProcedura;
extern std::int64_t WynikDozodor;

// The procedure look-up "Wybór procedury" for a unit; each chosen row handed
// on.
void WybierzProcedury(QWidget* AMaster, std::int64_t AZaklad, const std::string& ANazwa,
                      const std::function<void(TQelClientDataSet&)>& AWybrana);

class TdlgZleceniePrzyjecia : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Zlecenie przyjęcia do dozodoru - rezerwacja terminów";
    // OK without what a booking needs.
    static constexpr const char* kBrakPacjenta = "Nie wybrano pacjenta";
    static constexpr const char* kBrakTerminu = "Nie zaznaczono terminu do rezerwacji";

    explicit TdlgZleceniePrzyjecia(QWidget* parent = nullptr);
    ~TdlgZleceniePrzyjecia() override;
    void Install() override;

    // The duty list: the roster's duty-list columns and the marks.
    TQelClientDataSet LokalnyWykazDyzorow;
    // The schedule conditions the window and filters write.
    TQelOpenDataObject Warunki;

    // The window's actions and widgets by their names, for the tests (the
    // program window's Akcja does the same); null when there is none.
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    template <class W = QWidget>
    W* Kontrolka(const std::string& nazwa) const
    {
        return findChild<W*>(QString::fromStdString(nazwa));
    }

    TPodstawaZleceniaPrzyjecia& Podstawa() { return *podstawa_; }
    const TDyzurLekPiel* DyzurStartowy() const { return dyzurStartowy_.get(); }
    std::string TypZlecenia() const { return typ_; }
    // The patient by number (Enter in Numer) and by PESEL (Enter in Pesel).
    void SzukajWgNumeru(const std::string& ANumer);
    void SzukajWgPesel(const std::string& APesel);
    // The basis afresh for the current patient, from the marked duty when
    // there is one.
    void InicjujPodstawe();
    // One tick of the remarks line.
    void TaktUwag();

    TZaznaczeniaDyzurow& Zaznaczenia() { return *zaznaczenia_; }
    const OkresGrafiku& Okres() const { return okres_; }
    std::int64_t ZakladWykonujacy() const { return zakladWykonujacy_; }
    bool TrybAparatow() const { return zaznaczenia_->TrybAparatow; }
    // The outside form module, attached at the end of Install; null before.
    TModulZleceniaPrzyjecia* Modul() const { return modul_.get(); }

    // Reloads the duty list for the window and conditions; every mark goes.
    void LoadData();
    // The window of days from ADzien.
    void UstawOkres(TDateTime ADzien);
    // The person of the list (0 every person): the devices and the list follow.
    void WybierzOsobe(std::int64_t AOsoba);
    // The executing unit chosen from the unit menu; the listed duties stay.
    void WybierzZaklad(std::int64_t AZaklad);
    // Moves to row r of the list and shows its hours.
    void PokazWiersz(int r);
    // "Pierwszy wolny termin".
    void PierwszaWolna();

private:
    void ZbudujWykaz();
    void UstawWarunki();
    // The two pickers show the window.
    void PokazOkres();
    void PokazWykaz();
    void PokazZaznaczenia();
    void Wypelnij(QListWidget* lista, const std::vector<PozycjaWyboru>& pozycje);
    void WypelnijMenuOsob();
    void ZbudujDane();
    void PowiazDane();
    void SzukajPacjenta();
    void NowyPacjent();
    void WyborChoroby();
    void WyborProcedury();
    void NowaProcedura();
    void TestForm(TQelActionList& l);
    void PokazPacjenta();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NazwijKontrolki();

    QLabel* lbTyp = nullptr;
    QDateEdit* dtOd = nullptr;
    QDateEdit* dtDo = nullptr;
    QPushButton* btnZaklad = nullptr;
    QPushButton* btnOsoba = nullptr;
    QMenu* menuZakladow = nullptr;
    QMenu* menuOsob = nullptr;
    QTableWidget* grdDyzury = nullptr;
    QTabWidget* pcStrony = nullptr;
    QListWidget* clbGodziny = nullptr;
    QComboBox* cbJednorazowo = nullptr;
    QCheckBox* chNaKoncu = nullptr;
    QListWidget* clbAparaty = nullptr;
    QListWidget* lbRezerwacje = nullptr;
    QListWidget* clbGodzinyAparatu = nullptr;
    QLabel* lbZaznaczono = nullptr;
    // "Pokaż warunek na dni tygodnia i godziny": the days of the week and
    // the hours "W godz" the list is narrowed to at the next refresh.
    QCheckBox* chWarunek = nullptr;
    QWidget* pnWarunek = nullptr;
    QListWidget* clbDniTygodnia = nullptr;
    QCheckBox* chWGodz = nullptr;
    QTimeEdit* teOd = nullptr;
    QTimeEdit* teDo = nullptr;

    TQelDBAction* actRezerwacja = nullptr;
    // The reserve list (at the registration desk) for the day dtRezerwy.
    TQelDBAction* actDoRezerwy = nullptr;
    QDateEdit* dtRezerwy = nullptr;
    // The patient search and the reserve list: at the registration desk only.
    QPushButton* btnDoRezerwy = nullptr;
    QToolButton* btnSzukaj = nullptr;
    QToolButton* btnNowy = nullptr;
    TQelAction* actOdswiez = nullptr;
    TQelAction* actPierwszaWolna = nullptr;
    TQelAction* actZaznaczWszystko = nullptr;
    TQelAction* actOdznaczWszystko = nullptr;

    // The patient and the booking's data.
    QLabel* lbPacjent = nullptr;
    QLabel* LPesel = nullptr;
    QLineEdit* Pesel = nullptr;
    QLabel* LNumer = nullptr;
    QLineEdit* Numer = nullptr;
    // The patient's remarks, blinking.
    QLabel* LUwagi = nullptr;
    QTimer* tmUwagi = nullptr;
    QTabWidget* pcDane = nullptr;
    QHBoxLayout* srodek_ = nullptr;   // duties, their hours, the order's data
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    TQelDBComboBox* cbKolejka = nullptr;
    TQelDBComboBox* cbPrzypadek = nullptr;
    TQelDBComboBox* cbPrzywrocenie = nullptr;
    TQelDBComboBox* cbStrona = nullptr;
    // The stage of the patient's oncology card, from the installation's
    // dictionary EtapKartyOnkologicznej.
    TQelDBComboBox* cbEtapOnkologii = nullptr;
    TQelDBEdit* edChoroba = nullptr;
    QLabel* lbOpisChoroby = nullptr;
    QLabel* lbOpisProcedury = nullptr;
    QPlainTextEdit* Uwagi = nullptr;
    QCheckBox* chZnanyLekarz = nullptr;
    TQelDBGrid* grdProcedury = nullptr;
    TQelDBMemo* mmUwagiProcedury = nullptr;

    TQelAction* actSzukaj = nullptr;
    TQelAction* actNowy = nullptr;
    TQelAction* actWyborChoroby = nullptr;
    TQelAction* actWyczyscChorobe = nullptr;
    TQelAction* actWyborProcedury = nullptr;
    TQelAction* actWyczyscProcedure = nullptr;
    TQelAction* actNowaProcedura = nullptr;
    TQelAction* actZapiszProcedure = nullptr;
    TQelAction* actAnulujProcedure = nullptr;
    TQelAction* actUsunProcedure = nullptr;

    TobjPrzychodni* obj_ = nullptr;
    std::unique_ptr<TdmGrafiki> grafiki_;
    std::unique_ptr<TdmAparaturaMedyczna> aparatura_;
    std::unique_ptr<TZaznaczeniaDyzurow> zaznaczenia_;
    OkresGrafiku okres_;
    std::int64_t zakladGrafiku_ = 0;
    std::int64_t zakladWykonujacy_ = 0;
    std::int64_t osoba_ = 0;
    std::string grupa_;
    bool zmianaZakladu_ = false;
    bool pytanieOSkierowanie_ = false;
    bool odswiezanie_ = false;
    bool uwagiWidac_ = false;
    std::string typ_;
    std::int64_t przenoszone_ = 0;
    std::string typWizytyZakladu_;
    int iloscPrzed_ = 0;
    std::unique_ptr<TPodstawaZleceniaPrzyjecia> podstawa_;
    std::unique_ptr<TDyzurLekPiel> dyzurStartowy_;
    std::unique_ptr<TZapisRezerwy> rezerwa_;
    std::unique_ptr<TZapisRezerwacji> rezerwacja_;
    RezerwacjaTerminow Rezerwacja();
    WpisRezerwy WpisDoRezerwy() const;
    // Detached (by its destructor) before the duty list it reads goes.
    std::unique_ptr<TModulZleceniaPrzyjecia> modul_;
};

} // namespace qel
