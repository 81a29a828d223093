/*
 * Shows the orders of the session's current patient with a filter, a read-only detail panel and
 * menus that start new orders. The constructor builds unbound controls; the first Install takes
 * the session object, ties filter, grid and panel to it and fills the unit menus. Filter changes
 * go through ZmianaWarunkow, which reopens the shared orders dataset and refreshes the action
 * states. A new order resets the filter, then either books a duty or appends a row to that dataset
 * and hands it to a modal form through OtworzForme, which cancels what is left unsaved and selects
 * the resulting order.
 */
#include "fZleceniaDozodoru.h"
#include "GrupaZakladuFormatki.h"

#include "KartaPacjentaRezerwacja.h"
#include "OknaZlecenPrzyjecia.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "dGrafiki.h"
#include "dRuchPrzychodni.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "dlgZleceniePrzyjecia.h"
#include "fDoLaboratorium.h"
#include "fZleceniePrzyjecia.h"
#include "oVovarevared.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace qel {

namespace {

constexpr const char* kNajpierwZakonczEdycje = "Najpierw proszę zakończyć lub anulować edycję";
constexpr const char* kPytanieUsun = "Czy usunąć dane zlecenia z systemu ?";

// The position in this list is the number kept in the session field WarunkiZlecenDozodoru.
// ZmianaWarunkow and WyczyscWarunkiZlecen compare it with 2, so reordering the entries means
// changing both methods.
const std::vector<std::string> kWarunki = {"Bieżące", "Do realizacji", "Wystawione w okresie"};
// RodzajZlecenDozodoru holds an index into this list; 0, "Wszystko", is the value
// WyczyscWarunkiZlecen goes back to before a new order.
const std::vector<std::string> kRodzajeZlecen = {"Wszystko",          "Na badanie lekarskie",
                                                 "Do laboratorium",   "Na badanie diagnostyczne",
                                                 "Na zabieg",         "Skierowanie wystawione",
                                                 "Skierowanie pobrane (z P1)"};

// Builds the state list shared by the actions for new orders. With "NAZABIEG" the [FORM] section
// starts with NAZABIEG, so the action also depends on that flag from ActionListQelTestForm; with
// an empty argument the line is left out entirely and no blank line appears in the section.
std::string StanyNowego(const std::string& rodzaj)
{
    return "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n" + (rodzaj.empty() ? std::string() : rodzaj + "\n") +
           "JESTPACJENT\nJESTPOBYT\n!DOZODOREDIT\n!ANULOWANAWIZYTA\n[USER]\nEDIT";
}

// A dataset opened without this field, or a row where it is null, counts as having no derived
// orders.
bool SaPochodne(TQelClientDataSet& z)
{
    const DataSetField* f = z.FindField("SaPochodne");
    return f && !f->IsNull() && f->AsBoolean();
}

// Qt keeps override cursors on a stack, so a set needs a matching restore. Doing it in the
// destructor covers the early return and the exceptions in NoweZlecenieDoJednostki.
class KursorCzekania {
public:
    KursorCzekania() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorCzekania() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The index of a row is shared by actRodzaje, MenuRodzajow, saJednostki_ and the first entries of
// MenuGrid, and ZbudujMenu addresses the last row as 4. The action name must keep its three-letter
// prefix, because the constructor cuts it off to name the button and the menu.
const std::array<TfrmZleceniaDozodoru::Rodzaj, 5> TfrmZleceniaDozodoru::kRodzaje = {{
    {"actDoDozodoru", "Do dozodoru", "DODOZODORU", "P", "B"},
    {"actNaBadanie", "Na badanie", "NABADANIE", "D", "G"},
    {"actNaZabieg", "Na zabieg", "NAZABIEG", "Z", "A"},
    {"actDolaboratorium", "Laboratorium", "DOLABORATORIUM", "L", "L"},
    {"actNaIzbe", "Do szpitala", "NAIZBE", "I", "J"},
}};

// Nothing is bound to data here, since the session object arrives with Install. A filter handler
// that fires before then does no harm to the list: ZmianaWarunkow returns while FobjPrzychodni is
// null.
TfrmZleceniaDozodoru::TfrmZleceniaDozodoru(QWidget* parent)
    : TqelEditForm(parent), FOpenDataObject(std::make_unique<TQelOpenDataObject>())
{
    setObjectName("frmZleceniaDozodoru");
    setWindowTitle(QString::fromUtf8(kTytul));
    auto& p = ActionList()->Params();
    // Starting values for the rights lookup; SetGrupaZakladu replaces ZAKLADKA and TYPDOTYCZY
    // during Install, while PRAWO and RODZAJ stay as set here.
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    // The filter.
    auto* filtr = new QHBoxLayout();
    rgWarunki = new TQelRadioGroup(Client());
    rgWarunki->setObjectName("rgWarunki");
    rgWarunki->SetCaption("Zlecenia");
    rgWarunki->SetItems(kWarunki);
    rgRodzaj = new TQelRadioGroup(Client());
    rgRodzaj->setObjectName("rgRodzaj");
    rgRodzaj->SetCaption("Rodzaj zlecenia");
    rgRodzaj->SetItems(kRodzajeZlecen);
    rgRodzaj->SetColumns(2);
    auto* okres = new QFormLayout();
    dtOd = new TQelDate(Client());
    dtOd->setObjectName("dtOd");
    dtDo = new TQelDate(Client());
    dtDo->setObjectName("dtDo");
    lbOd = new QLabel(QStringLiteral("Od"), Client());
    lbDo = new QLabel(QStringLiteral("Do"), Client());
    okres->addRow(lbOd, dtOd);
    okres->addRow(lbDo, dtDo);
    chTylkoBiezacego = new TQelCheckBox(Client());
    chTylkoBiezacego->setObjectName("chTylkoBiezacego");
    chTylkoBiezacego->setText(QStringLiteral("Tylko z bieżącego dozodoru"));
    okres->addRow(chTylkoBiezacego);
    filtr->addWidget(rgWarunki);
    filtr->addLayout(okres);
    filtr->addWidget(rgRodzaj, 1);
    ClientLayout()->addLayout(filtr);
    // All five filter controls lead to the same full reload. Code that sets several of them at
    // once must raise wczytywanie_ first, or the orders are reopened once per control.
    rgWarunki->OnChange = [this](TQelRadioGroup&) { ZmianaWarunkow(); };
    rgRodzaj->OnChange = [this](TQelRadioGroup&) { ZmianaWarunkow(); };
    dtOd->OnChange = [this](TQelDate&) { ZmianaWarunkow(); };
    dtDo->OnChange = [this](TQelDate&) { ZmianaWarunkow(); };
    chTylkoBiezacego->OnChange = [this](TQelCheckBox&) { ZmianaWarunkow(); };

    grdZlecenia = new TQelDBGrid(Client());
    grdZlecenia->setObjectName("grdZlecenia");
    // With cell editing off, a double click is free to open the order's form, as connected below.
    grdZlecenia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZlecenia->SetColumns({{"P1", "P1"},
                             {"DATA", "Z dnia"},
                             {"NA_KIEDY", "Na kiedy"},
                             {"OpisSerii", "Seria"},
                             {"OpisZlecenia", "Zlecenie"},
                             {"PRZEDPLATA", "Wpłata"},
                             {"wyk_NazwaZakladu", "Gdzie"},
                             {"Do_OsobyNazwImie", "Do kogo"},
                             {"OpisSkierowania", "Skierowanie"}});
    ClientLayout()->addWidget(grdZlecenia, 1);

    // The detail panel of the current order.
    auto* panel = new QFormLayout();
    panel->setObjectName("pnSzczegoly");
    for (auto [pole, tytul] : std::initializer_list<std::pair<const char*, const char*>>{
             {"OpisTypu", "Rodzaj"},
             {"DATA", "Z dnia"},
             {"NA_KIEDY", "Na kiedy"},
             {"OpisStanu", "Stan"},
             {"wyk_NazwaZakladu", "Gdzie"},
             {"Do_OsobyNazwImie", "Do kogo"},
             {"Zlc_OsobyNazwImie", "Przez"},
             {"zlc_NazwaZakladu", "Wystawione w"},
             {"WYK_DATA", "wykonano"},
             {"CHOROBA", "Rozpoznanie"},
             {"OpisChoroby", ""},
             {"OpisProcedury", "Procedura"}}) {
        auto* e = new TQelDBEdit(Client());
        e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(pole));
        e->setReadOnly(true);
        panel->addRow(QString::fromUtf8(tytul), e);
        // The field name is kept with the edit because binding waits for Install, and the
        // destructor needs the same pair to unbind.
        szczegoly_.push_back({e, pole});
    }
    ClientLayout()->addLayout(panel);

    // The kinds of new orders, each with its units' popup.
    MenuGrid = new QMenu(this);
    MenuGrid->setObjectName("pmGrid");
    for (std::size_t i = 0; i < kRodzaje.size(); ++i) {
        const Rodzaj& r = kRodzaje[i];
        TQelAction* a = new TQelAction(QString::fromUtf8(r.tytul), ActionList());
        a->setObjectName(r.akcja);
        a->SetActionStates(StanyNowego(r.stan));
        QMenu* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("pm") + QString::fromLatin1(r.akcja).mid(3));
        MenuRodzajow[i] = menu;
        QMenu* podmenu = MenuGrid->addMenu(QString::fromUtf8(r.tytul));
        // These actions have no OnExecute: the order starts from a unit chosen in a menu. The
        // state computed for the action therefore has to be copied to both menus, or a disabled
        // kind could still be started from the grid's context menu.
        connect(a, &QAction::changed, this, [a, menu, podmenu] {
            menu->setEnabled(a->isEnabled());
            podmenu->setEnabled(a->isEnabled());
            podmenu->menuAction()->setVisible(a->isVisible());
        });
        // Skipping three characters turns "actNaZabieg" into "btNaZabieg"; the menu above gets
        // "pmNaZabieg" in the same way.
        QPushButton* b = DodajPrzycisk(a, (std::string("bt") + (r.akcja + 3)).c_str(), static_cast<int>(i));
        b->setMenu(menu);
        actRodzaje[i] = a;
    }
    actSkierowanie = new TQelAction(QStringLiteral("Skierowanie"), ActionList());
    actSkierowanie->setObjectName("actSkierowanie");
    actSkierowanie->SetActionStates(StanyNowego(""));
    actSkierowanie->OnExecute = [this](TQelAction&) { NoweSkierowanie(); };

    actOpisZlecenia = new TQelAction(QStringLiteral("Dane zlecenia"), ActionList());
    actOpisZlecenia->setObjectName("actOpisZlecenia");
    // There is no [USER] section here, so opening an order does not ask for the EDIT right that
    // new orders and deletion list.
    actOpisZlecenia->SetActionStates("[FORM]\nJESTWYKAZZLECENPACJENTA\n!DOZODOREDIT");
    actOpisZlecenia->OnExecute = [this](TQelAction&) { OpisZlecenia(); };
    // An exception must not travel out through Qt's signal delivery, so errors such as the one
    // from SprawdzEdycjeWizyty are shown here.
    connect(grdZlecenia, &QAbstractItemView::doubleClicked, this, [this] {
        try {
            OpisZlecenia();
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });

    actUsun = new TQelAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    // The conditions on the order itself (own unit, to be done, not cancelled, nothing derived,
    // not in P1) are tested again in Usun. A change to one place needs the same change in the
    // other.
    actUsun->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTPACJENT\nJESTPOBYT\nJESTWYKAZZLECENPACJENTA\n"
                             "ZLECENIEZDOZODORU\nZLECENIEDOREALIZACJI\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n"
                             "!DOZODOREDIT\n!SAPOCHODNE\n!ZDOP1\n[USER]\nEDIT");
    actUsun->OnExecute = [this](TQelAction&) { Usun(); };

    actAP_kolce = new TQelAction(QStringLiteral("Komunikacja z AP-KOLCE"), ActionList());
    actAP_kolce->setObjectName("actAP_kolce");
    actAP_kolce->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTPACJENT\nJESTPOBYT\n!DOZODOREDIT\n"
                                 "!ANULOWANAWIZYTA\nJESTWYKAZZLECENPACJENTA\n!EDIT\n[USER]\nEDIT");
    actAP_kolce->OnExecute = [this](TQelAction&) {
        DialogOptions o;
        o.masterForm = this;
        o.paramObject = FobjPrzychodni;
        o.args = {Arg(std::string("Z"))};
        ExecuteDialogByName("TdlgAP_KOLCE", o, "Komunikacja z AP-KOLCE");
    };

    // Button positions continue after those of kRodzaje, so the first action here gets 5. In
    // MenuGrid these actions also have to follow the submenus, because ZbudujMenu finds the
    // submenus by index from 0.
    int pozycja = static_cast<int>(kRodzaje.size());
    for (auto [a, nazwa] : std::initializer_list<std::pair<TQelAction*, const char*>>{
             {actSkierowanie, "btSkierowanie"},
             {actOpisZlecenia, "btOpisZlecenia"},
             {actUsun, "btUsun"},
             {actAP_kolce, "btAP_kolce"}}) {
        DodajPrzycisk(a, nazwa, pozycja++);
        MenuGrid->addAction(a);
    }
    grdZlecenia->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdZlecenia, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { MenuGrid->popup(grdZlecenia->viewport()->mapToGlobal(p)); });
}

// The orders dataset belongs to the session, not to this form, and the child widgets are destroyed
// only after this body by the base class. Unbinding here keeps the dataset from holding on to
// controls that are about to go.
TfrmZleceniaDozodoru::~TfrmZleceniaDozodoru()
{
    if (grdZlecenia)
        grdZlecenia->SetDataSet(nullptr);
    for (auto& [e, pole] : szczegoly_)
        e->SetDataSource(nullptr, pole);
}

// Chooses the rights section from the group: "D" gives DIAGNOSTYKA, "Z" ZUZUZED, "O" ODDZIALY, and
// anything else, "P" included, DOZODORY.
void TfrmZleceniaDozodoru::SetGrupaZakladu(const std::string& AGrupa)
{
    FGrupaZakladu = AGrupa;
    const char* zakladka = AGrupa == "D"   ? "DIAGNOSTYKA"
                           : AGrupa == "Z" ? "ZUZUZED"
                           : AGrupa == "O" ? "ODDZIALY"
                                           : "DOZODORY";
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", AGrupa);
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", zakladka);
}

// The first call does the one-time work: session object, filter fields, bindings and menus. Later
// calls keep all of that and renew only the rights and the list, so a date range the user has
// chosen is not reset.
void TfrmZleceniaDozodoru::Install()
{
    if (!Installed()) {
        // The form works only with a TobjPrzychodni as its parameter; a null or another type ends
        // the installation before a pointer to it is stored.
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak danych wizyty");
        FdmPacjenci = &FobjPrzychodni->dmPacjenci();
        FdmZlecenia = &FobjPrzychodni->dmZlecenia();
        std::string grupa = GrupaPrzedInstalacja(Arguments(), ParamObject());
        if (grupa.empty())
            grupa = "P";
        SetGrupaZakladu(grupa);

        // The filter: the last 7 days, the controls on the session's fields.
        TobjPrzychodni& o = *FobjPrzychodni;
        // Registering the controls and filling the session fields may fire OnChange. The flag
        // holds back those reloads, and the single ZmianaWarunkow at the end of this branch does
        // the work.
        wczytywanie_ = true;
        const TDateTime dzis = o.Dzis();
        o.FieldByName("DataOdZlecenDozodoru").SetAsDateTime(dzis - 7);
        o.FieldByName("DataDoZlecenDozodoru").SetAsDateTime(dzis);
        // The dates are set anew on the first installation, but a condition or kind already
        // present in the session is kept; 0 is written only where the field does not exist yet.
        if (!o.FindField("WarunkiZlecenDozodoru"))
            o.FieldByName("WarunkiZlecenDozodoru").SetAsInteger(0);
        if (!o.FindField("RodzajZlecenDozodoru"))
            o.FieldByName("RodzajZlecenDozodoru").SetAsInteger(0);
        rgWarunki->RegisterOpenDataObject("OpisWarunkowZlecenDozodoru", "WarunkiZlecenDozodoru", &o);
        rgRodzaj->RegisterOpenDataObject("OpisRodzajuZlecenDozodoru", "RodzajZlecenDozodoru", &o);
        dtOd->RegisterOpenDataObject("DataOdZlecenDozodoru", &o);
        dtDo->RegisterOpenDataObject("DataDoZlecenDozodoru", &o);
        chTylkoBiezacego->RegisterOpenDataObject("TylkoZleceniaBiezacegoDozodoru", &o);
        wczytywanie_ = false;

        grdZlecenia->SetDataSet(&FdmZlecenia->Zlecenia);
        for (auto& [e, pole] : szczegoly_)
            e->SetDataSource(&FdmZlecenia->Zlecenia, pole);
        // Fills saJednostki_, from which ActionListQelTestForm derives the flags of the order
        // kinds, so it has to come before the final state refresh.
        ZbudujMenu();
        TqelEditForm::Install();
        ZmianaWarunkow();
        return;
    }
    // Installed again at every office choice: the rights, and the orders of
    // the session's patient as they are now.
    SetGrupaZakladu(FGrupaZakladu);
    TqelEditForm::Install();
    ZmianaWarunkow();
}

// Fills two menus per kind, the button's and the grid's submenu, with the same units. Both are
// cleared first, so a second call would replace the entries and not double them.
void TfrmZleceniaDozodoru::ZbudujMenu()
{
    TdmGrafiki& grafiki = FobjPrzychodni->dmGrafiki();
    for (std::size_t i = 0; i < kRodzaje.size(); ++i) {
        const Rodzaj& r = kRodzaje[i];
        QMenu* menu = MenuRodzajow[i];
        // Relies on the submenus being the first entries of MenuGrid, in the order of kRodzaje.
        QMenu* podmenu = MenuGrid->actions().at(static_cast<int>(i))->menu();
        menu->clear();
        podmenu->clear();
        const auto jednostki = grafiki.ZakladyGrafiku(r.grupa);
        saJednostki_[i] = !jednostki.empty();
        for (const TdmGrafiki::PozycjaMenu& j : jednostki) {
            const std::int64_t klucz = j.klucz;
            const std::string typ = r.typ;
            // Key and type are captured by value because the lambda runs long after the loop
            // variables are gone. The try block keeps a refused order from throwing through Qt's
            // signal delivery.
            auto wykonaj = [this, klucz, typ] {
                try {
                    if (typ == "L")
                        NoweZlecenieDoLaboratorium(klucz);
                    else
                        NoweZlecenieDoJednostki(klucz, typ);
                } catch (const std::exception& e) {
                    ErrorMessage(e.what());
                }
            };
            for (QMenu* m : {menu, podmenu}) {
                QAction* a = m->addAction(QString::fromStdString(j.nazwa), this, wykonaj);
                a->setData(QVariant::fromValue<qlonglong>(klucz));
            }
        }
    }
    // "Do szpitala" only where there is a hospital.
    actRodzaje[4]->setVisible(saJednostki_[4]);
}

// Computes the flags that the action lists in the constructor name; a flag spelled differently
// here and there would silently stop working. Before installation sesja is false, so the flags
// come out false and the session pointer is not touched.
void TfrmZleceniaDozodoru::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TobjPrzychodni* o = FobjPrzychodni;
    const bool sesja = o && Installed();
    TQelClientDataSet* z = FdmZlecenia ? &FdmZlecenia->Zlecenia : nullptr;
    const bool zlecenie = sesja && z && Biezacy(*z);
    SetSystemState("WIZYTADOSTEPNA", sesja && o->Wizyta() > 0);
    SetFormState("ANULOWANAWIZYTA", sesja && o->WizytaAnulowana);
    SetFormState("JESTPACJENT", sesja && o->Pacjent() > 0);
    SetFormState("JESTPOBYT", sesja && o->Pobyt() > 0);
    SetFormState("DOZODOREDIT", sesja && o->EdycjaDozodoru());
    SetFormState("JESTWYKAZZLECENPACJENTA", zlecenie);
    // The unit is compared through the short circuit: without a current order neither the row nor
    // the session is read.
    SetFormState("ZLECENIEZDOZODORU", zlecenie && FieldIntIfPresent(*z, "ZAKLAD") == o->Zaklad());
    SetFormState("ZLECENIEDOREALIZACJI", zlecenie && TrimmedTextIfPresent(*z, "STAN") == "D");
    SetFormState("ANULOWANEZLECENIE", zlecenie && !TrimmedTextIfPresent(*z, "ANULOWANO").empty());
    SetFormState("SAPOCHODNE", zlecenie && SaPochodne(*z));
    // Either of the two P1 fields being filled is enough; Usun uses the same test.
    SetFormState("ZDOP1", zlecenie && (!TrimmedTextIfPresent(*z, "P1_KLUCZ").empty() ||
                                       !TrimmedTextIfPresent(*z, "P1_ID_ZADANIA").empty()));
    for (std::size_t i = 0; i < kRodzaje.size(); ++i)
        SetFormState(kRodzaje[i].stan, sesja && saJednostki_[i]);
}

// Called first by the methods that start, open or delete an order, so nothing in the orders
// dataset has changed when it throws.
void TfrmZleceniaDozodoru::SprawdzEdycjeWizyty()
{
    if (FobjPrzychodni && FobjPrzychodni->EdycjaDozodoru())
        throw Error(kNajpierwZakonczEdycje);
}

// Reopens the list for the session's current filter fields; the controls themselves are not read.
// The cursor ends on the last order, which is why callers that want a particular one go through
// OdswiezNa.
void TfrmZleceniaDozodoru::ZmianaWarunkow()
{
    if (wczytywanie_ || !FobjPrzychodni)
        return;
    // 2 is "Wystawione w okresie", the one condition that uses the date range; for 0 and 1 both
    // dates and their labels are hidden.
    const bool okres = FobjPrzychodni->IntOf("WarunkiZlecenDozodoru") == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{lbOd, dtOd, lbDo, dtDo})
        w->setVisible(okres);
    if (FobjPrzychodni->Pobyt() > 0) {
        std::string root, ext;
        TQelClientDataSet& wizyta = FobjPrzychodni->dmRuchPrzychodni().RuchPrzychodni;
        // Without a current visit the two referral identifiers are passed on as empty strings.
        if (Biezacy(wizyta)) {
            root = TrimmedTextIfPresent(wizyta, "SKR_ROOT");
            ext = TrimmedTextIfPresent(wizyta, "SKR_EXTENSION");
        }
        FdmZlecenia->ZleceniaOtworz(*FobjPrzychodni, false, root, ext);
        if (Biezacy(FdmZlecenia->Zlecenia))
            FdmZlecenia->Zlecenia.Last();
    }
    grdZlecenia->SetDataSet(&FdmZlecenia->Zlecenia);
    UpdateFormState();
}

// Condition 1, "Do realizacji", is left alone when the kind is already 0. With kind 3 and
// condition 1, both go back to 0; with kind 0 and condition 1, only the grid's own filter is
// closed and nothing is reloaded here.
void TfrmZleceniaDozodoru::WyczyscWarunkiZlecen()
{
    TobjPrzychodni& o = *FobjPrzychodni;
    if (o.IntOf("RodzajZlecenDozodoru") != 0 || o.IntOf("WarunkiZlecenDozodoru") == 2) {
        // The session fields and the radio groups are changed together under the flag, so the list
        // is reopened once and not after each assignment.
        wczytywanie_ = true;
        o.FieldByName("RodzajZlecenDozodoru").SetAsInteger(0);
        o.FieldByName("WarunkiZlecenDozodoru").SetAsInteger(0);
        rgRodzaj->SetItemIndex(0);
        rgWarunki->SetItemIndex(0);
        wczytywanie_ = false;
        ZmianaWarunkow();
    }
    grdZlecenia->CloseFilter();
}

// A source supplied through Dyzury takes precedence and is not owned by the form. Otherwise one is
// created over the session's roster at first use and kept, so repeated calls work on the same
// object.
ZrodloDyzurowKarty& TfrmZleceniaDozodoru::ZrodloDyzurow()
{
    if (Dyzury)
        return *Dyzury;
    if (!wlasneDyzury_)
        wlasneDyzury_ = std::make_unique<ZrodloDyzurowGrafikow>(FobjPrzychodni->dmGrafiki(), true);
    return *wlasneDyzury_;
}

OknaZlecenKarty& TfrmZleceniaDozodoru::OknaZlecen()
{
    return Okna ? *Okna : OknaZlecenPrzyjeciaProgramu();
}

// Leaves the orders dataset with an unsaved new row. The caller must pass it on to OtworzForme,
// which is what cancels the row if the form does not save it.
void TfrmZleceniaDozodoru::NoweZlecenie(const std::string& ATyp, std::int64_t AWykZaklad)
{
    TobjPrzychodni& o = *FobjPrzychodni;
    TdmZlecenia& dm = *FdmZlecenia;
    TQelClientDataSet& wizyta = o.dmRuchPrzychodni().RuchPrzychodni;
    // Runs before the append, so an exception from this test leaves no half-made row behind.
    dm.ZleceniaTestNFZiPodpisuBeforeInsert(o.Pacjent(), o.Pobyt(), o.Wizyta());
    dm.ZleceniaAppend();
    TQelClientDataSet& z = dm.Zlecenia;
    z.FieldByName("PACJENT").SetAsInteger(o.Pacjent());
    z.FieldByName("POBYT").SetAsInteger(o.Pobyt());
    z.FieldByName("ZAKLAD").SetAsInteger(o.Zaklad());
    z.FieldByName("WIZYTA").SetAsInteger(o.Wizyta());
    z.FieldByName("DATA").SetAsDateTime(o.Teraz());
    if (Biezacy(wizyta)) {
        // The visit's values go in first; the person and unit lines below and then type, kind and
        // state are written over them, so the order matters.
        o.ZlecenieZDozodoru(wizyta, z);
        if (FieldIntIfPresent(wizyta, "PRZ_OSOBA") > 0)
            z.FieldByName("ZLC_OSOBA").SetAsInteger(FieldInt(wizyta, "PRZ_OSOBA"));
        if (FieldIntIfPresent(wizyta, "ZAKLAD") > 0)
            z.FieldByName("ZLC_ZAKLAD").SetAsInteger(FieldInt(wizyta, "ZAKLAD"));
    }
    z.FieldByName("TYP").SetAsString(ATyp);
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("STAN").SetAsString("D");
    // A referral passes 0 and so gets no executing unit.
    if (AWykZaklad > 0)
        z.FieldByName("WYK_ZAKLAD").SetAsInteger(AWykZaklad);
}

// For types other than "J" the first free duty decides: with one, the booking dialog makes the
// order and no row is appended here; without one, a plain order is opened in the admission order
// form. Both paths end with the list reloaded.
void TfrmZleceniaDozodoru::NoweZlecenieDoJednostki(std::int64_t AZaklad, const std::string& ATyp)
{
    SprawdzEdycjeWizyty();
    KursorCzekania kursor;
    WyczyscWarunkiZlecen();
    TobjPrzychodni& o = *FobjPrzychodni;
    const TDateTime dzis = o.Dzis();
    TDateTime dzien = 0;
    if (ATyp != "J") {
        o.FieldByName("TypZleceniaGrafiku").SetAsString("R");
        FOpenDataObject->FieldByName("ZakladGrafiku").SetAsInteger(AZaklad);
        FOpenDataObject->FieldByName("BezNieobecnosciBlokad").SetAsBoolean(true);
        dzien = ZrodloDyzurow().PierwszaWolna(*FOpenDataObject, dzis);
    }
    if (dzien > 0) {
        // The search window starts at midnight of the day found and ends 14 days later: for a
        // first free time of 45300.4 it is 45300 to 45314.
        FOpenDataObject->FieldByName("PoczTygodniaGrafiku").SetAsDateTime(DateOf(dzien));
        FOpenDataObject->FieldByName("KonTygodniaGrafiku").SetAsDateTime(DateOf(dzien) + 14);
        FDyzurLekPiel = ZrodloDyzurow().PierwszyDyzur(*FOpenDataObject);
        // A day was found but no duty came back for it; stopping here keeps the null pointer from
        // being dereferenced in the booking call.
        if (!FDyzurLekPiel)
            throw Error("Brak wolnego dyżuru");
        RezerwacjaDyzuru wynik;
        if (OknaZlecen().RezerwacjaTerminu(o, *FDyzurLekPiel, 0, std::string(), wynik))
            OdswiezNa(wynik.Zlecenie);
        else
            OdswiezNa(0);
        return;
    }
    // No duty: a plain order for today in the admission order form.
    NoweZlecenie(ATyp, AZaklad);
    FdmZlecenia->Zlecenia.FieldByName("NA_KIEDY").SetAsDateTime(dzis);
    auto* forma = new TfrmZleceniePrzyjecia();
    // TfrmZleceniePrzyjecia reads these arguments as not locked and with printing offered.
    OtworzForme(forma_, forma, "", {Arg(false), Arg(true)});
}

void TfrmZleceniaDozodoru::NoweZlecenieDoLaboratorium(std::int64_t ALaboratorium)
{
    SprawdzEdycjeWizyty();
    WyczyscWarunkiZlecen();
    TobjPrzychodni& o = *FobjPrzychodni;
    TQelClientDataSet& wizyta = o.dmRuchPrzychodni().RuchPrzychodni;
    bool blokada = false;
    {
        // The scope ends the unit's data module before the order is appended; only the flag is
        // carried out. A missing field or an inactive memo dataset leaves it false.
        TdmZaklady zaklady(o.SystemDanych());
        zaklady.SetKluczZakladu(o.Zaklad());
        if (zaklady.ZakladyMemo.Active())
            if (DataSetField* f = zaklady.ZakladyMemo.FindField("BlokadaLaboratorium"))
                blokada = f->AsBoolean();
    }
    NoweZlecenie("L", ALaboratorium);
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    // The order is dated by the visit's admission time, replacing the current time set in
    // NoweZlecenie. An admission at 45300.6 gives DATA 45300.6 and NA_KIEDY 45300; without one,
    // the present moment is used for both.
    const TDateTime przyjecie = Biezacy(wizyta) && FieldDateIfPresent(wizyta, "PRZ_DATA") > 0
                                    ? FieldDateIfPresent(wizyta, "PRZ_DATA")
                                    : o.Teraz();
    z.FieldByName("DATA").SetAsDateTime(przyjecie);
    z.FieldByName("NA_KIEDY").SetAsDateTime(DateOf(przyjecie));
    z.FieldByName("PILNOSC").SetAsString("R");
    if (blokada)
        z.FieldByName("PODRODZAJ").SetAsString("B");
    OtworzForme(forma_, new TfrmDoLaboratoriumDozodoru(), "", {Arg(static_cast<int>(ALaboratorium))});
}

void TfrmZleceniaDozodoru::NoweSkierowanie()
{
    SprawdzEdycjeWizyty();
    WyczyscWarunkiZlecen();
    NoweZlecenie("S", 0);
    OtworzForme(forma_, nullptr, "TfrmSkierowanie", {});
}

// Picks the form by the order's type. The dataset is already on the right row, so no key is
// passed, and a type not listed here opens nothing.
void TfrmZleceniaDozodoru::OpisZlecenia()
{
    SprawdzEdycjeWizyty();
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!Biezacy(z))
        return;
    const std::string typ = TrimmedText(z, "TYP");
    if (typ == "B" || typ == "G" || typ == "A" || typ == "J")
        OtworzForme(forma_, new TfrmZleceniePrzyjecia(), "", {Arg(false), Arg(true)});
    else if (typ == "S")
        OtworzForme(forma_, nullptr, "TfrmSkierowanie", {Arg(false), Arg(true)});
    else if (typ == "T")
        OtworzForme(forma_, nullptr, "TfrmSkierowaniaZP1", {Arg(false), Arg(true)});
    else if (typ == "L")
        OtworzForme(forma_, new TfrmDoLaboratoriumDozodoru(), "",
                    {Arg(static_cast<int>(FieldIntIfPresent(z, "WYK_ZAKLAD")))});
}

// Runs one modal form over the current order row. Either ANowa is given, or it is null and the
// form is created by ANazwa. Whatever the outcome, the orders dataset is out of edit mode and the
// list reloaded afterwards.
void TfrmZleceniaDozodoru::OtworzForme(FormRef<TqelForm>& AForma, TqelForm* ANowa, const std::string& ANazwa,
                                      Args AArgs)
{
    FormOptions opcje;
    opcje.modal = true;
    opcje.releaseAfterClose = true;
    opcje.masterForm = this;
    opcje.paramObject = FobjPrzychodni;
    opcje.unitKey = static_cast<int>(FobjPrzychodni->Zaklad());
    opcje.unitName = FNazwaZakladuOrg;
    opcje.args = std::move(AArgs);
    TdmZlecenia& dm = *FdmZlecenia;
    // Remembered before the form runs, as the fallback when no row is current after it closes.
    const std::int64_t klucz = FieldIntIfPresent(dm.Zlecenia, "KLUCZ");
    // Each order gets a form of its own, released when it closes.
    AForma = ANowa;
    try {
        if (ANowa)
            ExecuteForm(AForma, opcje);
        else
            ExecuteFormByName(ANazwa, AForma, opcje);
    } catch (...) {
        // The pending row has to be cancelled before the reload and before the error goes on to
        // the caller, or the dataset would stay in edit mode.
        if (Editing(dm.Zlecenia))
            dm.ZleceniaAnuluj();
        OdswiezNa(0);
        throw;
    }
    // A form closed while editing leaves nothing written.
    if (Editing(dm.Zlecenia))
        dm.ZleceniaAnuluj();
    // A row current after the form wins over the one it was opened on: opened on key 120 and
    // closed on a saved order 121, the list goes to 121.
    const std::int64_t zapisane = Biezacy(dm.Zlecenia) ? FieldIntIfPresent(dm.Zlecenia, "KLUCZ") : 0;
    OdswiezNa(zapisane > 0 ? zapisane : klucz);
}

// The reload has already moved to the last order, so 0 simply means staying there. The result of
// Locate is not checked: an order that the filter leaves out is not treated as an error.
void TfrmZleceniaDozodoru::OdswiezNa(std::int64_t AKlucz)
{
    ZmianaWarunkow();
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (AKlucz > 0 && z.Active())
        z.Locate("KLUCZ", {Variant(AKlucz)});
    UpdateFormState();
}

void TfrmZleceniaDozodoru::Usun()
{
    SprawdzEdycjeWizyty();
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!Biezacy(z))
        return;
    // The guards hold before the question, whatever the buttons show.
    if (!TrimmedTextIfPresent(z, "P1_KLUCZ").empty() || !TrimmedTextIfPresent(z, "P1_ID_ZADANIA").empty())
        throw Error("Zlecenia przesłanego do P1 nie można usunąć");
    if (SaPochodne(z))
        throw Error("Zlecenia, z którego utworzono inne zlecenia, nie można usunąć");
    if (FieldIntIfPresent(z, "ZAKLAD") != FobjPrzychodni->Zaklad())
        throw Error("Zlecenie wystawiono w innej jednostce");
    // An order whose STAN is still "D" is refused too if ANULOWANO holds any text.
    if (TrimmedTextIfPresent(z, "STAN") != "D" || !TrimmedTextIfPresent(z, "ANULOWANO").empty())
        throw Error("Usunąć można tylko zlecenie do realizacji");
    if (!AskYesNo(kPytanieUsun))
        return;
    FdmZlecenia->ZleceniaUsun();
    OdswiezNa(0);
}

void ZarejestrujListeZlecenDozodoru()
{
    // The check makes a repeated call harmless to an earlier registration under the same name.
    if (!FormFactoryRegistered("TfrmZleceniaDozodoru"))
        RegisterFormFactory("TfrmZleceniaDozodoru", [] { return new TfrmZleceniaDozodoru(); });
}

} // namespace qel
