/*
 * Shows a weekly work schedule above the current patient's orders and lets the desk book, move,
 * open and print orders from either part. The constructor builds controls and named actions,
 * Install ties them to the datasets of the shared TobjPrzychodni object, and each show event loads
 * the schedule again. Action handlers act on the shift selected in rmkGrafik_ and on the current
 * row of the shared Zlecenia dataset. ActionListQelTestForm turns both, together with the patient
 * data, into the named states that the actions' state strings ask for. Booking passes its
 * parameters through fields of the shared object, so these must be set before the dialog opens.
 */
#include "fGrafikPracyPrzychodni.h"

#include "KartaPacjentaRezerwacja.h"
#include "OknaZlecenPrzyjecia.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "QelWorkDayDiagram.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgAP_KOLCE.h"
#include "dlgPrzedplataZaWizyte.h"
#include "dlgZleceniePrzyjecia.h"
#include "fKomunikatyOsoby.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "rGrafikPracyPrzychodni.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kNajpierwZakonczEdycje = "Najpierw proszę zakończyć lub anulować edycję";

// Insert counts as editing too, so a new row that was never posted blocks the same operations as a
// changed one.
bool WEdycji(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

} // namespace

// Only builds the controls and actions. No dataset is attached here, because the logic object is
// taken from ParamObject() in Install, so nothing in this body may touch FobjPrzychodni.
TfrmGrafikPracyPrzychodni::TfrmGrafikPracyPrzychodni(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("TfrmGrafikPracyPrzychodni");
    setWindowTitle(QString::fromUtf8(kTytul));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "REJESTRACJA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "R");

    // The patient line.
    auto* linia = new QWidget(Client());
    auto* ll = new QHBoxLayout(linia);
    ll->setContentsMargins(2, 0, 2, 0);
    edPacjent_ = new TQelDBEdit(linia);
    edPacjent_->setObjectName("NazwImieAdres");
    edPacjent_->SetReadOnly(true);
    edPacjent_->SetLockable(false);
    edPacjent_->setFrame(false);
    btnUwagi_ = new QPushButton(QStringLiteral("?"), linia);
    btnUwagi_->setObjectName("btnUwagi");
    btnUwagi_->setFixedWidth(28);
    // Both buttons start hidden; ActionListQelTestForm decides on every state update whether they
    // are shown.
    btnUwagi_->hide();
    btnTelefon_ = new QPushButton(QString::fromUtf8("Telefon"), linia);
    btnTelefon_->setObjectName("btnTelefon");
    btnTelefon_->hide();
    lbPesel_ = new QLabel(linia);
    lbPesel_->setObjectName("lbPesel");
    lbPesel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ll->addWidget(edPacjent_, 1);
    ll->addWidget(btnUwagi_);
    ll->addWidget(btnTelefon_);
    ll->addWidget(lbPesel_);
    ClientLayout()->addWidget(linia);

    auto* dzielnik = new QSplitter(Qt::Vertical, Client());
    dzielnik->setObjectName("Splitter");
    rmkGrafik_ = new TrmkGrafikPracyPrzychodni(dzielnik);
    rmkGrafik_->WDD()->SetDefaultRowHeight(80);
    auto* dolna = new QWidget(dzielnik);
    auto* ld = new QVBoxLayout(dolna);
    ld->setContentsMargins(0, 0, 0, 0);
    rgZlecenia_ = new TQelRadioGroup(dolna);
    rgZlecenia_->setObjectName("rgZlecenia");
    rgZlecenia_->SetCaption("Zlecenia pacjenta");
    rgZlecenia_->SetColumns(5);
    rgZlecenia_->SetItems({"Bieżące", "Do realizacji", "Nie zrealizowane", "Rezerwa", "Skierowania z P1"});
    grdZlecenia_ = new TQelDBGrid(dolna);
    grdZlecenia_->setObjectName("grdZlecenia");
    // The order matters for the first entry: ActionListQelTestForm hides column 0 by its index, so
    // a column put in front of ZNL_NazwImieTel would be hidden in its place.
    grdZlecenia_->SetColumns({{"ZNL_NazwImieTel", "w Znanym Lekarzu"},
                              {"P1", " "},
                              {"DATA", "Z dnia"},
                              {"NA_KIEDY", "Na kiedy"},
                              {"LP_DYZURU", "Nr"},
                              {"W_KOLEJCE", "NFZ"},
                              {"ID_KOLCE_DILO", "Ap-kolce"},
                              {"OpisSerii", " "},
                              {"OpisStanu", " "},
                              {"PRZEDPLATA", "Wpłata"},
                              {"wyk_NazwaZakladu", "Gdzie"},
                              {"Do_OsobyNazwImie", "Do kogo"},
                              {"OpisTypuWizyty", "Typ wizyty"},
                              {"CHOROBA", "Choroba"},
                              {"OpisPlatnika", "Płatnik"},
                              {"OpisSkierowania", "Skierowanie"},
                              {"zlc_NazwaZakladu", "Wystawione"}});
    ld->addWidget(rgZlecenia_);
    ld->addWidget(grdZlecenia_, 1);
    dzielnik->addWidget(rmkGrafik_);
    dzielnik->addWidget(dolna);
    dzielnik->setStretchFactor(0, 3);
    dzielnik->setStretchFactor(1, 1);
    ClientLayout()->addWidget(dzielnik, 1);

    // The actions (user state after the form states).
    NowaAkcja("actOpisDyzuru", "Opis dyżuru / rezerwacja", "[FORM]\nJESTDYZUR\nDYZURDOSTEPNY\n!EDIT\n[USER]\nNEW",
              &TfrmGrafikPracyPrzychodni::OpisDyzuru);
    // The names under [FORM] must match the SetFormState names letter for letter, and a leading !
    // asks for the state to be off. This action thus needs a selected, enabled shift and a current
    // patient, with no edit open and BLOKADANADMIAROWYCH not set. A misspelt name would not be
    // reported here, it would just leave the action in the wrong state.
    NowaAkcja("actPozaHarmonogramem", "Rezerwuj poza harmonogramem",
              "[FORM]\nJESTDYZUR\nDYZURDOSTEPNY\nJESTPACJENT\n!EDIT\n!BLOKADANADMIAROWYCH\n[USER]\nNEW",
              &TfrmGrafikPracyPrzychodni::PozaHarmonogramem);
    NowaAkcja("actWykazZlecen", "Wykaz zleceń", "[FORM]\nJESTDYZUR\nSAZLECENIA\n!EDIT",
              &TfrmGrafikPracyPrzychodni::WykazZlecen);
    NowaAkcja("actDrukWykazuZlecen", "Druk wykazu zleceń", "[FORM]\nJESTDYZUR\nSAZLECENIA\n!EDIT",
              &TfrmGrafikPracyPrzychodni::DrukWykazuZlecen);
    NowaAkcja("actPrzeniesZlecenie", "Zmiana terminu / z rezerwy",
              "[FORM]\nJESTWYKAZZLECENPACJENTA\nZLECENIEDOREALIZACJI\n!SERIAZLECEN\n!LABORATORIUM\n!EDIT\n[USER]\nEDIT",
              &TfrmGrafikPracyPrzychodni::PrzeniesZlecenie);
    NowaAkcja("actOpisZlecenia", "Dane zlecenia", "[FORM]\nJESTWYKAZZLECENPACJENTA\n!EDIT",
              &TfrmGrafikPracyPrzychodni::OpisZlecenia);
    NowaAkcja("actWycofajZlecenie", "Wycofaj zlecenie / rezygnacja",
              "[FORM]\nJESTWYKAZZLECENPACJENTA\nZLECENIEDOREALIZACJI\n!LABORATORIUM\n!EDIT\n[USER]\nEDIT",
              &TfrmGrafikPracyPrzychodni::WycofajZlecenie);
    NowaAkcja("actUsunZlecenie", "Usuń zlecenie",
              "[FORM]\nJESTWYKAZZLECENPACJENTA\nZLECENIEDOREALIZACJI\nZLECENIEZDOZODORU\n!EDIT\n[USER]\nNEW",
              &TfrmGrafikPracyPrzychodni::UsunZlecenie);
    NowaAkcja("actAP_KOLCE", "Komunikacja z AP-KOLCE", "[FORM]\nJESTWYKAZZLECENPACJENTA\n!EDIT\n[USER]\nEDIT",
              &TfrmGrafikPracyPrzychodni::AP_KOLCE);
    // One state string is shared by the four actions built in the loop below, so a change here
    // alters the conditions of all four.
    const char* portal =
        "[FORM]\nJESTWYKAZZLECENPACJENTA\nZLECENIEDOREALIZACJI\nZNANYLEKARZ\n!EDIT\n[USER]\nNEW";
    struct Portal {
        const char* nazwa;
        const char* tytul;
        bool nowy, bezPobierania;
    };
    for (const Portal& p : {Portal{"actSzukaPacjentaZNL", "Wybór pacjenta Znanego lekarza", false, false},
                            Portal{"actNowyPacjentZNL", "Nowy pacjent Znanego Lekarza", true, false},
                            Portal{"actSzukaPacjentaZNLbezPobr", "Wybór pacjenta Znanego lekarza - bez pobierania",
                                   false, true},
                            Portal{"actNowyPacjentZNLbezPobr", "Nowy pacjent Znanego Lekarza - bez pobierania", true,
                                   true}}) {
        // The null handler makes NowaAkcja install its "not available" handler, which is replaced
        // two lines further down because these actions need arguments that a plain method pointer
        // cannot carry.
        TQelAction* a = NowaAkcja(p.nazwa, p.tytul, portal, nullptr);
        a->SetAlterVisible(true);
        // The entry is captured by value: the list it comes from is gone after the loop, while the
        // action runs much later. The copied pointers stay valid because they point to string
        // literals.
        a->OnExecute = [this, p](TQelAction&) { PacjentZnanegoLekarza(p.nowy, p.bezPobierania); };
    }
    NowaAkcja("actPrzedplataZaWizyte", "Przedpłata za wizytę", "[FORM]\nJESTWYKAZZLECENPACJENTA\n!EDIT\n[USER]\nEDIT",
              &TfrmGrafikPracyPrzychodni::PrzedplataZaWizyte);
}

// The controls are children and are destroyed only after this body, in the base class, while the
// datasets belong to the logic object. Detaching first means that no control is still tied to a
// dataset while it is being torn down. It also runs when Install was never reached.
TfrmGrafikPracyPrzychodni::~TfrmGrafikPracyPrzychodni()
{
    edPacjent_->SetDataSource(nullptr, {});
    grdZlecenia_->SetDataSet(nullptr);
}

// Creates an action owned by the action list. The object name is the key by which Akcja finds it
// later, so it has to be unique within the list. A null praca gives an action that only reports
// its title as unavailable.
TQelAction* TfrmGrafikPracyPrzychodni::NowaAkcja(const char* nazwa, const char* tytul, const char* stany,
                                                 void (TfrmGrafikPracyPrzychodni::*praca)())
{
    auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
    a->setObjectName(nazwa);
    a->SetActionStates(stany);
    // Copied into a string so that the handler keeps its own text and does not depend on the
    // caller's pointer.
    const std::string podpis = tytul;
    if (praca)
        a->OnExecute = [this, praca](TQelAction&) { (this->*praca)(); };
    else
        a->OnExecute = [podpis](TQelAction&) { FunkcjaNiedostepna(podpis); };
    return a;
}

// Searches the action list by object name. The result is null for an unknown name and also for an
// action of that name that is not a TQelAction.
TQelAction* TfrmGrafikPracyPrzychodni::Akcja(const std::string& nazwa) const
{
    for (TQelCustomAction* a : ActionList()->Actions())
        if (a->objectName().toStdString() == nazwa)
            return qobject_cast<TQelAction*>(a);
    return nullptr;
}

// Runs once, from Install, after the constructor has created the actions. Docking and undocking
// come from the base form, so they are added directly and not looked up by name.
void TfrmGrafikPracyPrzychodni::UtworzMenu()
{
    // The result of the lookup is used without a test, so every name passed here must be one that
    // the constructor registered. Renaming an action means changing it in both places.
    auto dodaj = [this](QMenu* m, const char* nazwa) { AddActionMenuItem(m, Akcja(nazwa), Akcja(nazwa)->text()); };
    pmDiagram_ = new QMenu(this);
    pmDiagram_->setObjectName("pmDiagram");
    dodaj(pmDiagram_, "actOpisDyzuru");
    // The default entry is whatever stands first in the menu, so actOpisDyzuru must stay the first
    // one added. The same holds for actOpisZlecenia in the second menu.
    pmDiagram_->setDefaultAction(pmDiagram_->actions().front());
    dodaj(pmDiagram_, "actPozaHarmonogramem");
    pmDiagram_->addSeparator();
    dodaj(pmDiagram_, "actWykazZlecen");
    dodaj(pmDiagram_, "actDrukWykazuZlecen");
    pmDiagram_->addSeparator();
    AddActionMenuItem(pmDiagram_, actDokowanie, QStringLiteral("Dokuj"));
    AddActionMenuItem(pmDiagram_, actOdlaczenie, QString::fromUtf8("Odłącz"));
    // The menu hangs on the viewport, not on the diagram widget, so the reported position is
    // already in the coordinates of the drawn area and can be given to PressAt unchanged.
    QWidget* wdd = rmkGrafik_->WDD()->viewport();
    wdd->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(wdd, &QWidget::customContextMenuRequested, this, [this, wdd](const QPoint& p) {
        RunHandler([&] {
            // A right click first selects the shift under the cursor, as a left click would, and
            // only then opens the menu. Without this the menu would act on the shift selected
            // earlier.
            rmkGrafik_->WDD()->PressAt(p);
            rmkGrafik_->WDDClick();
        });
        pmDiagram_->popup(wdd->mapToGlobal(p));
    });

    pmZlecenia_ = new QMenu(this);
    pmZlecenia_->setObjectName("pmZlecenia");
    dodaj(pmZlecenia_, "actOpisZlecenia");
    pmZlecenia_->setDefaultAction(pmZlecenia_->actions().front());
    dodaj(pmZlecenia_, "actPrzeniesZlecenie");
    pmZlecenia_->addSeparator();
    dodaj(pmZlecenia_, "actWycofajZlecenie");
    dodaj(pmZlecenia_, "actUsunZlecenie");
    dodaj(pmZlecenia_, "actAP_KOLCE");
    pmZlecenia_->addSeparator();
    dodaj(pmZlecenia_, "actNowyPacjentZNL");
    dodaj(pmZlecenia_, "actSzukaPacjentaZNL");
    pmZlecenia_->addSeparator();
    dodaj(pmZlecenia_, "actNowyPacjentZNLbezPobr");
    dodaj(pmZlecenia_, "actSzukaPacjentaZNLbezPobr");
    pmZlecenia_->addSeparator();
    dodaj(pmZlecenia_, "actPrzedplataZaWizyte");
    pmZlecenia_->addSeparator();
    AddActionMenuItem(pmZlecenia_, actDokowanie, QStringLiteral("Dokuj"));
    AddActionMenuItem(pmZlecenia_, actOdlaczenie, QString::fromUtf8("Odłącz"));
    grdZlecenia_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdZlecenia_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The current order may have changed since the last update, so the states are computed
        // again before the menu shows which actions are enabled.
        UpdateFormState();
        pmZlecenia_->popup(grdZlecenia_->mapToGlobal(p));
    });
}

// The wiring inside the condition is done once; the base Install runs on every call and comes
// last, when the data object and the menus are ready.
void TfrmGrafikPracyPrzychodni::Install()
{
    if (!Installed()) {
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        // Stops before anything is bound: the handlers below use the object without testing it.
        if (!FobjPrzychodni)
            throw Error("Brak obiektu wizyty");
        edPacjent_->SetDataSource(&FobjPrzychodni->dmPacjenci().Pacjenci, "NazwImieAdres");
        grdZlecenia_->SetDataSet(&FobjPrzychodni->dmZlecenia().Zlecenia);
        rgZlecenia_->RegisterOpenDataObject("OpisWarunkowZlecenRejestracji", "WarunkiZlecenRejestracji",
                                            FobjPrzychodni);
        // The stored filter is put into the radio group before OnChange is assigned, so restoring
        // it cannot call ZleceniaPacjenta.
        rgZlecenia_->SetItemIndex(static_cast<int>(FobjPrzychodni->IntOf("WarunkiZlecenRejestracji")));
        rgZlecenia_->OnChange = [this](TQelRadioGroup&) { RunHandler([this] { ZleceniaPacjenta(); }); };
        rmkGrafik_->OnWybranyDyzur = [this] { UpdateFormState(); };
        rmkGrafik_->OnDoubleClick = [this] {
            // The user right and the Enabled flag are tested by hand before the action is
            // executed; a double click on a disabled shift does nothing.
            if (GetUserState("NEW") && rmkGrafik_->WybranyDyzur() && rmkGrafik_->WybranyDyzur()->Enabled)
                Akcja("actOpisDyzuru")->Execute();
        };
        connect(grdZlecenia_, &QAbstractItemView::doubleClicked, this, [this] {
            UpdateFormState();
            // Here the action's own enabled flag decides, which is why the states are refreshed
            // just before it is read.
            if (TQelAction* a = Akcja("actOpisZlecenia"); a->isEnabled())
                a->Execute();
        });
        connect(btnUwagi_, &QPushButton::clicked, this, [this] {
            RunHandler([this] {
                std::string uwagi;
                FobjPrzychodni->dmPacjenci().KompletUwagPacjenta(uwagi);
                InfoMessage(uwagi);
            });
        });
        connect(btnTelefon_, &QPushButton::clicked, this, [this] {
            // The cast gives null when the master form is not the desk or no longer exists, and
            // the click then has no effect.
            if (auto* desk = qobject_cast<TprgVovarevared*>(FMasterForm.data()))
                desk->CentralaTelSetFocus();
        });
        UtworzMenu();
        // Comes after the callbacks are assigned, so a shift selected during the installation
        // already reaches UpdateFormState.
        rmkGrafik_->Install(FobjPrzychodni);
        UpdateFormState();
    }
    TqelEditForm::Install();
}

// Loads anew on each show event, so returning to the form brings in bookings made meanwhile. A
// show before Install is passed over, as there is no data object yet.
void TfrmGrafikPracyPrzychodni::showEvent(QShowEvent* event)
{
    TqelEditForm::showEvent(event);
    if (Installed())
        RunHandler([this] { LoadData(); });
}

// Fills the unit list, then the people, and loads the shifts last, once the selection lists are
// current. PrzeniesZlecenie keeps the same order when it changes the filter.
void TfrmGrafikPracyPrzychodni::LoadData()
{
    if (!FobjPrzychodni)
        return;
    rmkGrafik_->PobierzJednostki();
    rmkGrafik_->PobierzOsoby();
    rmkGrafik_->LoadData();
}

// Lets another form ask for a refresh of the states at any time; before Install it does nothing.
// The schedule itself is not read again.
void TfrmGrafikPracyPrzychodni::OdswiezStany()
{
    if (Installed())
        UpdateFormState();
}

// Recomputes every state from the live data and keeps none of its own, so it must be run again
// after each change of shift, order or patient. It also updates the patient line. Until Install
// has set the object, only the base states are given.
void TfrmGrafikPracyPrzychodni::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!FobjPrzychodni)
        return;
    TQelClientDataSet& pacjenci = FobjPrzychodni->dmPacjenci().Pacjenci;
    TQelClientDataSet& pobyty = FobjPrzychodni->dmPobyty().Pobyty;
    TQelClientDataSet& zlecenia = FobjPrzychodni->dmZlecenia().Zlecenia;
    SetFormState("JESTPACJENT", Biezacy(pacjenci));
    SetFormState("JESTPOBYT", Biezacy(pobyty));
    // Covers the patient and the stay but not the orders; an order being edited is caught by
    // SprawdzEdycje when a handler starts.
    SetFormState("EDIT", WEdycji(pacjenci) || WEdycji(pobyty));
    TDyzurLekPiel* dyzur = rmkGrafik_->WybranyDyzur();
    SetFormState("JESTDYZUR", dyzur != nullptr);
    SetFormState("DYZURDOSTEPNY", dyzur && dyzur->Enabled);
    // Each shift state is off when no shift is selected. With a shift whose IloscPacjentow is 0,
    // JESTDYZUR is on but SAZLECENIA is off, so the order list and its printout stay disabled.
    SetFormState("SAZLECENIA", dyzur && dyzur->IloscPacjentow > 0);
    SetFormState("BLOKADANADMIAROWYCH", dyzur && FobjPrzychodni->dmGrafiki().BlokadaNadmiarowychPrzyjec(*dyzur));
    // The states of the current order come as a list of names and values, computed for today's
    // date, this unit and the selected shift, since some actions depend on how these fit together.
    const ZlecenieTablicy z = BiezaceZlecenieTablicy(zlecenia);
    for (const auto& [nazwa, wartosc] : StanyZleceniaTablicy(z, Today(), FZakladOrg, dyzur))
        SetFormState(nazwa, wartosc);
    // The patient line.
    lbPesel_->setText(Biezacy(pacjenci) ? QString::fromStdString(TrimmedTextIfPresent(pacjenci, "PESEL")) : QString());
    // Stays empty when there is no current patient, which hides the notes button as well.
    std::string uwagi;
    if (Biezacy(pacjenci))
        FobjPrzychodni->dmPacjenci().KompletUwagPacjenta(uwagi);
    btnUwagi_->setVisible(!uwagi.empty());
    btnTelefon_->setVisible(FobjPrzychodni->PolaczenieTelefoniczne);
    // The first column is shown only for a negative patient key: -1 shows it, while 0 or 57 hides
    // it.
    grdZlecenia_->setColumnHidden(0, FobjPrzychodni->Pacjent() >= 0);
}

// Throws instead of returning a flag, so the calling handler stops before it changes anything.
// Handlers that write or open order data call it first. Orders are checked here as well, unlike in
// the EDIT state.
void TfrmGrafikPracyPrzychodni::SprawdzEdycje() const
{
    TQelClientDataSet& pacjenci = FobjPrzychodni->dmPacjenci().Pacjenci;
    TQelClientDataSet& pobyty = FobjPrzychodni->dmPobyty().Pobyty;
    TQelClientDataSet& zlecenia = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (WEdycji(pacjenci) || WEdycji(pobyty) || WEdycji(zlecenia))
        throw Error(kNajpierwZakonczEdycje);
}

// Reopens the orders after the filter changes. With a patient key of 0 or below it leaves at once,
// and the grid keeps the rows it had.
void TfrmGrafikPracyPrzychodni::ZleceniaPacjenta()
{
    if (FobjPrzychodni->Pacjent() <= 0)
        return;
    TdmZlecenia& zlecenia = FobjPrzychodni->dmZlecenia();
    zlecenia.ZleceniaOtworz(*FobjPrzychodni, false);
    // Moves to the last row, but only when the reopened dataset has a current one.
    if (Biezacy(zlecenia.Zlecenia))
        zlecenia.Zlecenia.Last();
    UpdateFormState();
}

// The common ending of Rezerwuj and PozaHarmonogramem, on success and on failure. The desk is told
// last, when this form already shows the new data.
void TfrmGrafikPracyPrzychodni::PrzeladujPoDialogu(bool AOk)
{
    // The week is read again in every case: a place taken meanwhile by
    // another desk is never shown free.
    (void)AOk;
    rmkGrafik_->LoadData();
    UpdateFormState();
    if (auto* desk = qobject_cast<TprgVovarevared*>(FMasterForm.data()))
        desk->OdswiezStany();
}

// Opens the booking dialog for one shift. The caller must first have set TypZleceniaGrafiku, and
// PrzenoszoneZlecenie too when an order is being moved.
void TfrmGrafikPracyPrzychodni::Rezerwuj(const TDyzurLekPiel& ADyzur)
{
    RezerwacjaDyzuru wynik;
    bool ok = false;
    try {
        ok = OknaZlecenPrzyjeciaProgramu().RezerwacjaTerminu(*FobjPrzychodni, ADyzur, 0, std::string(), wynik);
    } catch (...) {
        // The schedule is read again even after an exception, as the dialog may have changed data
        // before failing; the error then goes on to the caller.
        PrzeladujPoDialogu(false);
        throw;
    }
    PrzeladujPoDialogu(ok);
}

void TfrmGrafikPracyPrzychodni::OpisDyzuru()
{
    SprawdzEdycje();
    TDyzurLekPiel* dyzur = rmkGrafik_->WybranyDyzur();
    if (!dyzur)
        return;
    // Marks this as a booking of type R. It is set on every call because PrzeniesZlecenie writes
    // another mode to the same shared field.
    FobjPrzychodni->FieldByName("TypZleceniaGrafiku").SetAsString("R");
    Rezerwuj(*dyzur);
}

// Works in two stages: a new order row is prepared in the shared dataset, then the form lets the
// user complete it. On every way out the row must not stay in edit or insert, or SprawdzEdycje
// would refuse each later operation.
void TfrmGrafikPracyPrzychodni::PozaHarmonogramem()
{
    SprawdzEdycje();
    TDyzurLekPiel* dyzur = rmkGrafik_->WybranyDyzur();
    if (!dyzur)
        return;
    TdmZlecenia& zlecenia = FobjPrzychodni->dmZlecenia();
    {
        // The wait cursor lives only in this inner block, so it is gone before the order form
        // opens for the user.
        TQelWaitCursor kursor;
        // Key 0 is passed when no program object exists.
        const int uzytkownik = TQelProgram::Current() ? TQelProgram::Current()->UserKey() : 0;
        try {
            NoweZleceniePozaHarmonogramem(*FobjPrzychodni, *dyzur, FobjPrzychodni->Teraz(),
                                          uzytkownik, FobjPrzychodni->dmGrafiki().PlatnicyRodzajowPracy());
        } catch (...) {
            // A failure halfway through can leave the row inserted but not posted; it is dropped
            // before the error goes on. The test is needed because the failure may also come
            // before the row exists.
            if (WEdycji(zlecenia.Zlecenia))
                zlecenia.Zlecenia.Cancel();
            throw;
        }
    }
    bool ok = false;
    try {
        ok = OknaZlecenPrzyjeciaProgramu().ZleceniePrzyjecia(*FobjPrzychodni, zlecenia);
    } catch (...) {
        // Cancelled before the reload, so that the refreshed states are not computed from an
        // abandoned row.
        if (WEdycji(zlecenia.Zlecenia))
            zlecenia.Zlecenia.Cancel();
        PrzeladujPoDialogu(false);
        throw;
    }
    // An order the form did not save is not written.
    if (WEdycji(zlecenia.Zlecenia))
        zlecenia.Zlecenia.Cancel();
    PrzeladujPoDialogu(ok);
}

// Opens the list of orders of the selected shift and, if a row was chosen there, makes its patient
// the current one at the desk.
void TfrmGrafikPracyPrzychodni::WykazZlecen()
{
    TDyzurLekPiel* dyzur = rmkGrafik_->WybranyDyzur();
    if (!dyzur)
        return;
    FormRef<TqelForm> wykaz;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = FobjPrzychodni;
    o.args = {Arg(static_cast<int>(dyzur->klucz))};
    // Both are filled by the result callback through references to these locals. That works only
    // because the form is modal and closes before this method returns.
    std::int64_t pacjent = 0, pobyt = 0;
    o.onSetResult = [&](TqelForm& f) {
        auto* sk = qobject_cast<TqelSeekForm*>(&f);
        TQelClientDataSet* ds = sk ? sk->DataSet() : nullptr;
        if (ds && Biezacy(*ds)) {
            pacjent = FieldIntIfPresent(*ds, "PACJENT");
            pobyt = FieldIntIfPresent(*ds, "POBYT");
        }
    };
    ExecuteFormByName("TskZleceniaDyzuru", wykaz, o, "Wykaz zleceń dyżuru");
    // Still 0 when the list was closed without a result or had no current row; the desk then keeps
    // its present patient.
    if (pacjent == 0)
        return;
    FobjPrzychodni->PacjentRejestracji(pacjent, pobyt, false, true, 0);
    UpdateFormState();
    if (auto* desk = qobject_cast<TprgVovarevared*>(FMasterForm.data()))
        desk->OdswiezStany();
}

void TfrmGrafikPracyPrzychodni::DrukWykazuZlecen()
{
    // An earlier printout form is closed first, so only one is open at a time, with the orders of
    // the shift selected now.
    TqelForm::CloseExternally(FprnWykazyZlecen.data());
    TDyzurLekPiel* dyzur = rmkGrafik_->WybranyDyzur();
    if (!dyzur)
        return;
    FormOptions o;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = FobjPrzychodni;
    o.args = {Arg(std::string("WZL")), Arg(static_cast<int>(dyzur->klucz))};
    ExecuteFormByName("TprnWykazyZlecen", FprnWykazyZlecen, o, "Zlecenia i grafiki pracy lekarzy");
}

// Moves the current order to another shift: remembers its key, brings the schedule to the order's
// unit, looks for a shift there and opens the booking dialog in the mode that follows from the
// order's state.
void TfrmGrafikPracyPrzychodni::PrzeniesZlecenie()
{
    // 1.
    SprawdzEdycje();
    TQelClientDataSet& z = FobjPrzychodni->dmZlecenia().Zlecenia;
    if (!Biezacy(z))
        return;
    // This is how the booking learns which order is moved; the dialog call itself carries only the
    // shift.
    FobjPrzychodni->FieldByName("PrzenoszoneZlecenie").SetAsInteger(z.FieldByName("KLUCZ").AsInteger());
    const std::int64_t wykZaklad = FieldIntIfPresent(z, "WYK_ZAKLAD");
    const std::int64_t doKogo = FieldIntIfPresent(z, "DO_KOGO");
    const std::string grupa = TrimmedTextIfPresent(z, "wyk_GrupaZakladu");
    const std::string stan = TrimmedTextIfPresent(z, "STAN");
    // 2.
    const std::int64_t zaklad = FobjPrzychodni->IntOf("ZakladGrafiku");
    // A key of 0 means no filter on that field, so it never forces a change. Example: unit filter
    // 12 for an order to unit 12, person filter 7 for an order to person 9, same group. The unit
    // fits, but 7 differs from 9, so the filter is set again.
    const std::int64_t osoba = FobjPrzychodni->IntOf("OsobaGrafiku");
    if ((!grupa.empty() && grupa != FobjPrzychodni->TextOf("GrupaZakladowGrafiku")) ||
        (zaklad > 0 && zaklad != wykZaklad) || (osoba > 0 && osoba != doKogo)) {
        // The group is changed only when it differs, because the units and kinds of work then have
        // to be read again before the unit can be set.
        if (!grupa.empty() && grupa != FobjPrzychodni->TextOf("GrupaZakladowGrafiku")) {
            rmkGrafik_->UstawGrupe(grupa);
            rmkGrafik_->PobierzJednostki();
            rmkGrafik_->PobierzRodzajePracy();
        }
        rmkGrafik_->UstawZaklad(wykZaklad, TrimmedTextIfPresent(z, "wyk_NazwaZakladu"));
        // The person filter is cleared and not set to the order's person, so shifts of others in
        // the unit are loaded too and the search below can fall back on one of them.
        rmkGrafik_->WyczyscOsobe();
        rmkGrafik_->PobierzOsoby();
        rmkGrafik_->LoadData();
    }
    // 3.
    bool innaOsoba = false;
    // Searches only the shifts loaded at this moment, so it has to follow the reload above. The
    // flag innaOsoba tells that the shift found belongs to another person.
    TDyzurLekPiel* dyzur = DyzurPrzeniesienia(rmkGrafik_->WDD()->Data().AllDutyDataList(), wykZaklad, doKogo,
                                             innaOsoba);
    // Only informs the user; the move goes on with the shift of the other person.
    if (innaOsoba)
        InfoMessage(std::string(kBrakDyzuru) + "\n\r" + kInnaOsoba);
    // 4.
    FobjPrzychodni->DyzurLekPiel = dyzur;
    // 5.
    const std::string tryb = TrybPrzeniesienia(stan);
    // An empty mode means that an order in this state has no way of being moved, and no dialog is
    // opened.
    if (tryb.empty())
        return;
    FobjPrzychodni->FieldByName("TypZleceniaGrafiku").SetAsString(tryb);
    // 6.
    Rezerwuj(*dyzur);
}

// The type of the order decides which window opens. Afterwards only the states are refreshed; the
// schedule is not read again as it is after a booking.
void TfrmGrafikPracyPrzychodni::OpisZlecenia()
{
    SprawdzEdycje();
    TdmZlecenia& zlecenia = FobjPrzychodni->dmZlecenia();
    TQelClientDataSet& z = zlecenia.Zlecenia;
    if (!Biezacy(z))
        return;
    switch (FormaDanychZlecenia(TrimmedTextIfPresent(z, "TYP"))) {
    case FormaZlecenia::Laboratorium:
        OknaZlecenPrzyjeciaProgramu().DoLaboratorium(*FobjPrzychodni, zlecenia, FieldIntIfPresent(z, "WYK_ZAKLAD"),
                                                     false, true);
        break;
    case FormaZlecenia::SkierowanieP1: {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = FobjPrzychodni;
        o.unitKey = static_cast<int>(FobjPrzychodni->Zaklad());
        o.args = {Arg(false), Arg(true)};
        // The form is created by its class name and held in a member, while the order forms in the
        // other branches are reached through the shared window interface.
        ExecuteFormByName("TfrmSkierowaniaZP1", formaZlecenia_, o, "e-Skierowanie pobrane z P1");
        break;
    }
    case FormaZlecenia::Przyjecie:
        OknaZlecenPrzyjeciaProgramu().ZleceniePrzyjecia(*FobjPrzychodni, zlecenia);
        break;
    }
    UpdateFormState();
}

// The dialog is opened by its class name, so its factory has to be registered before the action is
// used.
void TfrmGrafikPracyPrzychodni::AP_KOLCE()
{
    DialogOptions o;
    o.paramObject = FobjPrzychodni;
    o.masterForm = this;
    o.args = {Arg(std::string("Z"))};
    ExecuteDialogByName("TdlgAP_KOLCE", o, "Komunikacja z systemem kolejek centralnych ");
}

// Registers this form together with dialogs and a form used with it. The names tested here are
// skipped when already taken, so a repeated call changes nothing for them and a factory registered
// earlier stays in force.
void ZarejestrujGrafikPracyPrzychodni()
{
    if (!FormFactoryRegistered("TfrmGrafikPracyPrzychodni"))
        RegisterFormFactory("TfrmGrafikPracyPrzychodni", [] { return new TfrmGrafikPracyPrzychodni(); });
    if (!DialogFactoryRegistered("TdlgZleceniePrzyjecia"))
        RegisterDialogFactory("TdlgZleceniePrzyjecia", [] { return new TdlgZleceniePrzyjecia(); });
    ZarejestrujAP_KOLCE();
    ZarejestrujPrzedplateZaWizyte();
    if (!FormFactoryRegistered("TfrmKomunikatyOsoby"))
        RegisterFormFactory("TfrmKomunikatyOsoby", [] { return new TfrmKomunikatyOsoby(); });
}

} // namespace qel
