/*
 * Builds the main window of the treatment and diagnostic rooms out of the office window: two
 * functions fill a plain description of menus, panels and actions, and the constructor hands it to
 * the base class. The constructor then chains a step onto the login and starts a timer for the
 * imaging import. That import works through the open procedures form and the visit controller's
 * history, so it rests while either is absent. Printing keeps one form in FprnDrukProcedur, tied
 * to the room it was made for.
 */
#include "prgZuzuzed.h"
#include "ObslugaZuzuzed.h"
#include "GrupaZakladuFormatki.h"
#include "fDozodorZuzuzed.h"
#include "oDaneWizytyPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "ImportHL7.h"
#include "QelFieldValues.h"
#include "dHistoria.h"
#include "fProceduryDozodoru.h"
#include "fVuvidirHL7.h"
#include "oVovarevared.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>

namespace qel {

// Plain data, with no window needed: actions are named by text. In the panel lists an empty first
// text means no action, just a control and its caption, as with edPesel and edNumer. The & in a
// caption marks the shortcut letter, so "p&Rocedury" answers to R.
PlanMenuOkna PlanMenuZuzuzed()
{
    PlanMenuOkna p;
    // "Wybierz dozodor" is already the menu's first entry.
    p.dozodor = {{"actZmianaHaslaEwus", "Zmiana hasła do systemu e-WUŚ"}, {}};
    for (PozycjaMenuOkna& w : PozycjeWizytWczesniejszych())
        p.dozodor.push_back(std::move(w));
    // Appended after the loop, so the entries for earlier visits stand between the password change
    // and "Pacjent szpitala".
    p.dozodor.insert(p.dozodor.end(), {
        {"actPacjentSzpitala", "Pacjent szpitala"},
        {},
        {"actUtworzWizyte", "Utwórz wizytę"},
        {"actPokazWizyte", "Pokaż wizytę"},
        {"actPodpisHistoriiChoroby", "Podpis elektroniczny"},
        {"actWyczyscWizyte", "Wyczyść dane wizyty"},
        {},
        {"actNowyPacjent", "&Nowy pacjent"},
        {"actSzukajPacjenta", "&Szukaj pacjenta"},
        {"actOsobowe", "Osobowe"},
        {"actProcedury", "p&Rocedury"},
        {"actSwiadczenia", "Świadczenia NFZ"},
        {"actRozliczaniaPacjenta", "Rozliczenie pacjenta"},
        {"actFakturowanie", "Fakturowanie"},
        {"actDrukProcedur", "Drukuj"},
        {},
        {"actCertyfikat", "Zapamiętanie/usunięcie certyfikatu"}});
    p.drukowanie = {{"actZestawieniaDozodoru", "Zestawienia ruchu chorych"}};
    p.podmenu = {{"menuArchiwum", "Archiwum"}};
    p.pacjent = {{"actNowyPacjent", "btnNowy", "&Nowy"},
                 {"actSzukajPacjenta", "btnSzukaj", "&Szukaj"},
                 {"", "edPesel", "szukaj wg &Pesel"},
                 {"", "edNumer", "szukaj wg n&Umeru"},
                 {"actOsobowe", "btnOsobowe", "Osobowe"},
                 {"actProcedury", "btnProcedury", "p&Rocedury"},
                 {"actSwiadczenia", "btnSwiadczeniaNFZ", "Świadczenia NFZ"},
                 {"actRozliczaniaPacjenta", "btnRozliczenie", "Rozliczenie"},
                 {"actDrukProcedur", "btnDrukuj", "Drukuj"}};
    p.wizyta = {{"actPoprzedniaWizyta", "btnPoprzedniaWizyta", "Poprzednia"},
                {"actZRejestracji", "btnZRejestracji", "Zlecenia"},
                {"actSkierowanieZP1", "btnSkierowanieZP1", "e-Skierowanie"},
                {"", "btnArchiwum", "Archiwum"},
                {"actUtworzWizyte", "btnUtworzWizyte", "Utwórz"},
                {"actPokazWizyte", "btnPokazWizyte", "Pokaż"},
                {"actPodpisHistoriiChoroby", "btnPodpis", "Podpis"},
                {"actWyczyscWizyte", "btnWyczyscWizyte", "Wyczyść"}};
    return p;
}

// Evaluated as an argument of the base constructor, before the window exists, so nothing here may
// touch it; the handlers receive the window as a parameter when their action runs.
WariantDozodoru WariantZuzuzed()
{
    WariantDozodoru w;
    w.programId = "ZUZUZED";
    w.programName = "Dozodor zabiegowy / diagnostyczny";
    w.stan = kStanZabiegowoDiagnostyczny;
    w.grupyMenu = GrupyPokojowZuzuzed();
    w.zakladkaJednostki = ZakladkaUprawnienPokoju;
    // Technicians receive patients in their rooms themselves too.
    w.grupyPrzyjmujacych = {"L", "P", "O", "T", "F"};
    w.przyciskOsoby = "Lekarz / pielęgniarka / fizjoterapeuta / technik";
    w.bezOsobyPrzyjmujacej = "Lekarz / pielęgniarka / fizjoterapeuta / technik";
    // The static_cast is unchecked, so this variant may be given only to a TprgZuzuzed. Entries
    // ending in {} bring no handler of their own.
    w.akcje = {{"actProcedury", "p&Rocedury", "[SYSTEM]\nCONNECTED\n[FORM]\nJESTPACJENT\n[USER]\nPACJENCISEEK\n",
                [](TprgDozodor& okno) { static_cast<TprgZuzuzed&>(okno).Procedury(); }},
               {"actDrukProcedur", "Drukuj",
                "[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR\nJESTPACJENT\n!EDIT\n[USER]\nPRNDOZODOR\n",
                [](TprgDozodor& okno) { static_cast<TprgZuzuzed&>(okno).DrukProcedur(); }},
               // The office's actions where the room's differ: a room's
               // user changes his e-WUŚ password with no room chosen, takes
               // an e-referral without the P1 setting, signs with "Podpis".
               {"actZmianaHaslaEwus", "", "[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\n[USER]\nUSEREWUS\n", {}},
               {"actSkierowanieZP1", "", "[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR\n!EDIT\n[USER]\nNEW\n", {}},
               {"actPodpisHistoriiChoroby", "Podpis", "", {}},
               {"actZestawieniaDozodoru", "Zestawienia ruchu chorych", "", {}}};
    w.menu = PlanMenuZuzuzed();
    return w;
}

TprgZuzuzed::TprgZuzuzed(QWidget* parent) : TprgDozodor(WariantZuzuzed(), parent)
{
    // The room's own visit form in place of the office's.
    zuzuzed::ZarejestrujWizytePokoju();
    // The visit controller gets a second order module for the order the
    // current visit executes, opened when a visit is made.
    AfterLogin = [this, logowanie = AfterLogin] {
        // The capture took the earlier AfterLogin before this one replaced it. It runs first, so
        // the controller and the system module are looked up once that work is done.
        if (logowanie)
            logowanie();
        TobjPrzychodni* obj = ObiektPrzychodni();
        // An order module already in place stays, so running this step again does not replace it.
        if (TdmSystem* system = dmSystem(); obj && system && !obj->dmZlecenieBiezace()) {
            // The context carries addresses of the program's parameters, formats and variables,
            // not copies. The module itself passes to the controller through the unique_ptr.
            ZleceniaProgramContext kontekst;
            kontekst.Params = &Program().ProgramParams();
            kontekst.Formats = &Program().ProgramFormats();
            kontekst.Variables = &Program().ProgramVariables();
            obj->UstawZlecenieBiezace(std::make_unique<TdmZlecenia>(*system, kontekst));
        }
    };
    // The Vuvidir exchange is the program's own from its start (installed by
    // the first definition of that kind); the others are made on demand.
    hl7::frmVuvidirHL7().UtworzNaStale();
    // A child of the window, so it is destroyed with it. Ticks come through the event loop, the
    // first one 5000 ms after the start.
    auto* import = new QTimer(this);
    import->setObjectName("TimerImportuHL7");
    import->setInterval(5000);
    connect(import, &QTimer::timeout, this, [this] { ImportHL7(); });
    import->start();
    // The main menu holds "Dozodor" and "Drukowanie" only.
    for (const char* nazwa : {"menuWydruki", "menuKartoteki", "menuSlowniki"})
        if (auto* m = menuBar()->findChild<QMenu*>(nazwa))
            m->menuAction()->setVisible(false);
}

// The body runs before the members, the base window and the child timer are destroyed, so the
// exchanges are released while the window is still whole.
TprgZuzuzed::~TprgZuzuzed()
{
    hl7::ZwolnijWymianyHL7();
}

void TprgZuzuzed::ImportHL7()
{
    // A tick that arrives while an earlier import is still running is dropped. The setting is
    // asked for at the tick, not remembered from the start.
    if (importujeHL7_ || !hl7::ImportHL7Wlaczony(Program().IniFile()))
        return;
    // The cast names the office's class, which the room's own form derives from, so either
    // matches; an empty FProcedury gives null.
    auto* procedury = dynamic_cast<TfrmProceduryDozodoru*>(FProcedury.data());
    TobjPrzychodni* obj = ObiektPrzychodni();
    // The order matters: both pointers are tested before they are used. A record being edited
    // postpones the import to a later tick.
    if (!procedury || !obj || procedury->DefinicjePACSForm().Count() == 0 || Editing(obj->dmHistoria().Historia))
        return;
    importujeHL7_ = true;
    try {
        hl7::WidokHistoriiHL7 widok(obj->dmHistoria());
        // The hl7:: prefix selects the free function; without it the name would mean this method.
        // The view lives only inside this block, so its address must not be kept after the call.
        hl7::ImportHL7(procedury->DefinicjePACSForm(), &widok);
    } catch (const std::exception&) {
        // the timed import shows nothing; the next tick tries again
    }
    importujeHL7_ = false;
}

// Brings the page forward only if the form is open and docked; it does not open one.
void TprgZuzuzed::Procedury()
{
    if (FProcedury && FProcedury->DockSite)
        FProcedury->DockSite->setCurrentWidget(FProcedury.data());
}

void TprgZuzuzed::DrukProcedur()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        return;
    const int pokoj = static_cast<int>(obj->IntOf("Dozodor"));
    const std::string nazwa = obj->TextOf("NazwaDozodoru");
    // With the form made for room 12 and room 15 now current, it is released and made again below;
    // with 12 still current it is reused. Only the key is compared, not the name.
    if (FprnDrukProcedur && FprnDrukProcedur->FZakladOrg != pokoj)
        ReleaseForm(FprnDrukProcedur);
    if (!FprnDrukProcedur) {
        FormOptions o;
        o.floating = true;
        o.masterForm = this;
        o.paramObject = obj;
        o.unitKey = pokoj;
        o.unitName = nazwa;
        // The arguments go by position: kinds of printout, room key, room name. The setting is
        // read only here, so a change to it reaches the form when it is next made.
        o.args = {Arg(RodzajeDrukuProcedur(UstawienieZakladu(obj, "PelnDaneZuzuzed"))), Arg(pokoj), Arg(nazwa)};
        ExecuteForm(FprnDrukProcedur, o);
    }
    // Tested again because the form may still be absent after ExecuteForm. A form that was already
    // open is also brought to the front here.
    if (FprnDrukProcedur) {
        FprnDrukProcedur->show();
        FprnDrukProcedur->raise();
    }
}

} // namespace qel
