/*
 * Edits weekly working schedules, either a person's own or the general ones, depending on the
 * osobowy flag. All data lives in one TdmCzasPracy: the schedule, its weeks and the duties of the
 * current week, shown both as a diagram and as a list. A change of schedule runs through
 * Synchronizuj and a change of week through ZaladujTydzien, which refills the calendar from the
 * data. Edits go the other way, through the duty dialog into dm_. Each reload ends in
 * UpdateFormState, so the actions, the calendar's read-only state and the owning window follow the
 * data.
 */
#include "fGrafikiLekarzyPiel.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWeekCalendarGrid.h"
#include "dCzasPracy.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgGrafiki.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// Activity is tested first, so a closed set counts as having no rows.
bool Jest(const TQelClientDataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

} // namespace

// The order of the last steps matters: ZbudujAkcje links its actions to widgets made by Zbuduj,
// and ZdarzeniaKalendarza needs the calendar from there. The data module comes before all of them,
// and without a system module the constructor throws instead of building a window with no data.
TfrmGrafikiTemplate::TfrmGrafikiTemplate(bool osobowy, QWidget* parent) : TqelEditForm(parent), osobowy_(osobowy)
{
    setObjectName(osobowy ? "frmGrafikiLekarzyPiel" : "frmGrafikiTemplate");
    setWindowTitle(QStringLiteral("Grafik pracy"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", osobowy ? "MEDYCYNA" : "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", osobowy ? "GRAFIKI" : "CZASPRACY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmCzasPracy>(*system);
    dm_->SynchronizacjaGrafikow = true;
    Zbuduj();
    ZbudujAkcje();
    ZdarzeniaKalendarza();
    // The dialogs sit behind replaceable functions. The arguments are read when the function is
    // called, so the duty dialog gets the SpecjalnosciDoktora and rodzajDanych_ valid at that
    // moment, not those at construction.
    EdytujDyzur = [this](TDutyHours& d) {
        return EdytujOpisDniaPracy(d, calendar_->Calendar(), dm_->ProgramParams, wymagalnyZaklad_, rodzajDanych_,
                                   dm_->SpecjalnosciDoktora, this);
    };
    WybierzTyp = [this] { return WybierzTypTygodnia(*dm_, this); };
    WybierzStandard = [this] { return WybierzGrafikStandardowy(*dm_, this); };
}

// The child widgets are destroyed later, by the QWidget base, so they are detached from the data
// sets before dm_ goes. The observers and scroll handlers hold this and are removed first, so that
// taking the data down cannot call back into a half-destroyed form.
TfrmGrafikiTemplate::~TfrmGrafikiTemplate()
{
    if (znl_)
        znl_->WyrejestrujPowiadamianie(this);
    // Must list the sets in the order in which Install adds the observers, because the handles are
    // matched by position. A form that was never installed has no handles, and the loop does
    // nothing.
    TQelClientDataSet* zbiory[] = {&dm_->Grafik, &dm_->GrafikTygodniowy, &dm_->DefDyzuru};
    for (std::size_t i = 0; i < obserwatorzy_.size() && i < 3; ++i)
        zbiory[i]->RemoveDataObserver(obserwatorzy_[i]);
    dm_->Grafik.AfterScroll = nullptr;
    dm_->GrafikTygodniowy.AfterScroll = nullptr;
    nazwa_->SetDataSource(nullptr, "");
    tygodnie_->SetDataSet(nullptr);
    wykaz_->SetDataSet(nullptr);
    dm_.reset();
}

void TfrmGrafikiTemplate::Zbuduj()
{
    auto* uklad = new QHBoxLayout;
    ClientLayout()->addLayout(uklad, 1);

    // The side menu: the schedule and the week.
    menuBoczne_ = new QWidget(Client());
    menuBoczne_->setObjectName("pnlMenuBoczne");
    auto* boczne = new QVBoxLayout(menuBoczne_);
    boczne->setContentsMargins(0, 0, 0, 0);
    auto* grafik = new QGroupBox(QStringLiteral("Grafik"), menuBoczne_);
    grafik->setObjectName("gbGrafik");
    // The layout is attached to the box by its parent argument; ZbudujAkcje later adds the buttons
    // through grupa->layout().
    new QVBoxLayout(grafik);
    auto* tydzien = new QGroupBox(QStringLiteral("Tydzień"), menuBoczne_);
    tydzien->setObjectName("gbTydzien");
    auto* ut = new QVBoxLayout(tydzien);
    auto* uwaga = new QLabel(QStringLiteral("Dyżury dzienne obsługiwane są z menu kontekstowego diagramu lub wykazu"),
                             tydzien);
    uwaga->setWordWrap(true);
    ut->addWidget(uwaga);
    boczne->addWidget(grafik);
    boczne->addWidget(tydzien);
    boczne->addStretch(1);
    menuBoczne_->setFixedWidth(170);
    uklad->addWidget(menuBoczne_);

    auto* prawa = new QVBoxLayout;
    uklad->addLayout(prawa, 1);
    naglowek_ = new QWidget(Client());
    auto* un = new QFormLayout(naglowek_);
    un->setContentsMargins(0, 0, 0, 0);
    nazwa_ = new TQelDBEdit(naglowek_);
    nazwa_->setObjectName("edNazwaGrafiku");
    nazwa_->setMaxLength(40);
    un->addRow(QStringLiteral("Nazwa grafiku"), nazwa_);
    prawa->addWidget(naglowek_);

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    tygodnie_ = new TQelDBGrid(podzial);
    tygodnie_->setObjectName("grdTygodnie");
    tygodnie_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tygodnie_->SetColumns({{"OpisTygodnia", "Nazwa tygodnia", 300}});
    tygodnie_->setMinimumHeight(70);
    strony_ = new QTabWidget(podzial);
    strony_->setObjectName("pcTydzien");
    calendar_ = new TQelWeekCalendarGrid;
    calendar_->setObjectName("Calendar");
    calendar_->setMinimumHeight(240);
    strony_->addTab(calendar_, QStringLiteral("Diagram pracy w tygodniu"));
    wykaz_ = new TQelDBGrid;
    wykaz_->setObjectName("grdWykaz");
    wykaz_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    std::vector<TQelGridColumn> kolumny;
    // The two narrow portal columns appear in a person's schedule and are left out of the general
    // ones.
    if (osobowy_) {
        kolumny.push_back({"OpisDoPortalu", "P", 24});
        kolumny.push_back({"OpisVideo", "V", 24});
    }
    for (TQelGridColumn k : std::vector<TQelGridColumn>{{"NazwaDnia", "Dzień tygodnia"},
                                                          {"GODZ_OD", "Od"},
                                                          {"Godz_do", "Do"},
                                                          {"Miejsce", "Miejsce pracy"},
                                                          {"OpisTypu", "Rodzaj pracy"},
                                                          {"OpisDlaZL", "Znany lekarz"}})
        kolumny.push_back(k);
    wykaz_->SetColumns(std::move(kolumny));
    strony_->addTab(wykaz_, QStringLiteral("Wykaz godzin pracy w tygodniu"));
    podzial->addWidget(tygodnie_);
    podzial->addWidget(strony_);
    podzial->setStretchFactor(1, 3);
    podzial->setSizes({90, 400});
    prawa->addWidget(podzial, 1);
}

void TfrmGrafikiTemplate::ZbudujAkcje()
{
    TQelActionList* lista = ActionList();
    auto zwykla = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    // The defaults of a database action: after a commit the view follows the data, after a
    // rollback the data is opened again. An action that needs something else replaces the handler
    // after this call.
    auto bazodanowa = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->AfterCommit = [this](TQelDBAction&) { Synchronizuj(); };
        a->AfterRollback = [this](TQelDBAction&) { OtworzDane(); };
        return a;
    };
    // The [FORM] names here are the ones set in ActionListQelTestForm, so a state renamed in one
    // place must be renamed in the other. The second string adds JESTDYZUR, for commands that work
    // on an existing duty.
    const char* zmiany = "[FORM]\nJESTGRAFIK\nJESTTYDZIEN\n!EDIT\n!STANDARD\n[USER]\nNEW";
    const char* zmianyDyzuru = "[FORM]\nJESTGRAFIK\nJESTTYDZIEN\nJESTDYZUR\n!EDIT\n!STANDARD\n[USER]\nNEW";

    actNowy = zwykla("&Nowy", "actNowy",
                     osobowy_ ? "[FORM]\n!EDIT\nJESTOSOBA\n!JESTGRAFIK\n[USER]\nNEW" : "[FORM]\n!EDIT\n[USER]\nNEW");
    actNowy->OnExecute = [this](TQelAction&) {
        dm_->GrafikAppend();
        UpdateFormState();
    };
    actZapisz = bazodanowa("&Zapisz", "actZapisz", "[FORM]\nJESTGRAFIK\nEDIT\n!STANDARD\n[USER]\nEDIT");
    actZapisz->InsideTransaction = [this](TQelDBAction&) { dm_->GrafikZapisz(); };
    // Replaces the default OtworzDane: a failed save must not reload the schedule, or the user's
    // unsaved changes would be lost.
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
    actAnuluj = zwykla("&Anuluj", "actAnuluj", "[FORM]\nJESTGRAFIK\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        dm_->GrafikAnuluj();
        Synchronizuj();
    };
    actUsun = bazodanowa("Usuń", "actUsun", "[FORM]\nJESTGRAFIK\n!EDIT\n[USER]\nNEW");
    // Answering no leaves by SilentAbort before the deletion in InsideTransaction is reached.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć grafik pracy ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) {
        if (osobowy_)
            dm_->OsobaGrafUsun();
        else
            dm_->GrafikUsun();
    };
    // The schedule itself is gone, so the data is opened anew rather than just synchronized.
    actUsun->AfterCommit = [this](TQelDBAction&) { OtworzDane(); };
    actUtworz = bazodanowa("&Utwórz", "actUtworz", "[FORM]\nJESTGRAFIK\n!EDIT\n!STANDARD\n[USER]\nNEW");
    // Carries the key from the question in BeforeTransaction to the insert in InsideTransaction.
    // Both lambdas hold the same shared number, which outlives this method; a captured local would
    // not. A cancel gives 0 and aborts, so the insert sees a positive key.
    std::shared_ptr<std::int64_t> typ = std::make_shared<std::int64_t>(0);
    actUtworz->BeforeTransaction = [this, typ](TQelDBAction&) {
        *typ = WybierzTyp ? WybierzTyp() : 0;
        if (*typ <= 0)
            throw SilentAbort();
    };
    actUtworz->InsideTransaction = [this, typ](TQelDBAction&) { dm_->GrafikTygodniowyAppend(*typ); };
    actTUsun = bazodanowa("Usuń", "actTUsun", zmiany);
    actTUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć opis tygodnia z grafiku ?"))
            throw SilentAbort();
    };
    actTUsun->InsideTransaction = [this](TQelDBAction&) { dm_->GrafikTygodniowyUsun(); };

    actNowyDyzur = zwykla("Nowy dyżur", "actNowyDyzur", zmiany);
    actNowyDyzur->OnExecute = [this](TQelAction&) {
        // A duty made from the list has no clicked place in the diagram, so it starts from fixed
        // values: day 1 and minute 8 * 60 = 480, which is 08:00. The user can change both in the
        // dialog.
        std::unique_ptr<TDutyHours> d = NowyDyzur(1, 8 * 60);
        if (!EdytujDyzur || !EdytujDyzur(*d))
            return;
        dm_->ZapiszDyzur(*d);
        ZaladujTydzien();
    };
    actEdycjaDyzuru = zwykla("Edycja dyżuru", "actEdycjaDyzuru", zmianyDyzuru);
    // The list row and the diagram hold the same duty separately. The row gives the day and start,
    // and these two serve as the key to find the calendar's object, which is the one handed on for
    // editing.
    actEdycjaDyzuru->OnExecute = [this](TQelAction&) {
        auto d = std::make_unique<TDutyHours>();
        d->ToDuty(dm_->DefDyzuru, *dm_);
        const int dzien = d->FnDayOfWeek, start = d->FnStartMinutes;
        TQelDutyHours* wGrafiku = nullptr;
        for (int i = 0; i < calendar_->Calendar().DayDutiesList.Count(); ++i) {
            TQelDutyHours* k = calendar_->Calendar().DayDutiesList.Duty(i);
            if (k->FnDayOfWeek == dzien && k->FnStartMinutes == start)
                wGrafiku = k;
        }
        auto* dyzur = dynamic_cast<TDutyHours*>(wGrafiku);
        if (!dyzur)
            throw Error("Błąd systemu - brak opisu dyżuru");
        // The dialog changes its duty in place, so it gets a copy and the calendar's own object
        // stays as it was if the save fails. The old day and start go along to find the stored
        // duty: moved from day 2, minute 480 to day 3, minute 540, kopia holds 3 and 540 while the
        // last two arguments are 2 and 480.
        TDutyHours kopia;
        kopia.Assign(*dyzur);
        if (!EdytujDyzur || !EdytujDyzur(kopia))
            return;
        dm_->ZapiszDyzur(kopia, dzien, start);
        ZaladujTydzien();
    };
    actUsunDyzur = bazodanowa("Usuń dyżur", "actUsunDyzur", zmianyDyzuru);
    actUsunDyzur->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć opis czasu pracy ?"))
            throw SilentAbort();
    };
    actUsunDyzur->InsideTransaction = [this](TQelDBAction&) { dm_->DefDyzuruUsun(); };
    // The deleted duty changes neither the schedule nor its list of weeks, so reloading the week
    // is enough.
    actUsunDyzur->AfterCommit = [this](TQelDBAction&) { ZaladujTydzien(); };

    actStandard = bazodanowa("Standard", "actStandard", "[FORM]\n!JESTGRAFIK\n!EDIT\nJESTOSOBA\n[USER]\nNEW");
    std::shared_ptr<std::int64_t> standard = std::make_shared<std::int64_t>(0);
    actStandard->BeforeTransaction = [this, standard](TQelDBAction&) {
        *standard = WybierzStandard ? WybierzStandard() : 0;
        if (*standard <= 0)
            throw SilentAbort();
    };
    actStandard->InsideTransaction = [this, standard](TQelDBAction&) { dm_->OsobaGrafNowy(*standard, ""); };
    actNowyGrafikIndywidualny =
        bazodanowa("&Utwórz", "actNowyGrafikIndywidualny", "[FORM]\n!EDIT\nJESTOSOBA\n!JESTGRAFIK\n[USER]\nNEW");
    actNowyGrafikIndywidualny->InsideTransaction = [this](TQelDBAction&) {
        // Passes 0 as the standard together with the person's name, where actStandard passes the
        // chosen standard's key.
        dm_->OsobaGrafNowy(0, dm_->NazwaOsoby(kluczOsoby_));
    };
    actStandard->setVisible(osobowy_);
    actNowyGrafikIndywidualny->setVisible(osobowy_);

    // The buttons of the side menu.
    auto przycisk = [this](QWidget* grupa, TQelCustomAction* a, const char* nazwa) {
        auto* b = new QPushButton(a->text(), grupa);
        b->setObjectName(nazwa);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        a->LinkControl(b);
        grupa->layout()->addWidget(b);
    };
    auto* grafik = menuBoczne_->findChild<QGroupBox*>("gbGrafik");
    auto* tydzien = menuBoczne_->findChild<QGroupBox*>("gbTydzien");
    // The cast gives both branches of the conditional a common pointer type.
    przycisk(grafik, osobowy_ ? static_cast<TQelCustomAction*>(actNowyGrafikIndywidualny) : actNowy, "btNowy");
    if (osobowy_)
        przycisk(grafik, actStandard, "btStandard");
    przycisk(grafik, actZapisz, "btZapisz");
    przycisk(grafik, actAnuluj, "btAnuluj");
    przycisk(grafik, actUsun, "btUsun");
    przycisk(tydzien, actUtworz, "btUtworzTydzien");
    przycisk(tydzien, actTUsun, "btUsunTydzien");

    // The list's menu and the form's menu.
    auto* menuWykazu = new QMenu(this);
    menuWykazu->setObjectName("pmWykaz");
    AddActionMenuItem(menuWykazu, actNowyDyzur, actNowyDyzur->text());
    AddActionMenuItem(menuWykazu, actEdycjaDyzuru, actEdycjaDyzuru->text());
    AddActionMenuItem(menuWykazu, actUsunDyzur, actUsunDyzur->text());
    wykaz_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports the position in viewport coordinates, so it is mapped through
    // the viewport; mapping through the grid would shift the menu by the header.
    connect(wykaz_, &QWidget::customContextMenuRequested, this,
            [this, menuWykazu](const QPoint& at) { menuWykazu->popup(wykaz_->viewport()->mapToGlobal(at)); });
    auto* menuFormy = new QMenu(this);
    menuFormy->setObjectName("pmGrafik");
    if (osobowy_)
        AddActionMenuItem(menuFormy, actNowyGrafikIndywidualny, QStringLiteral("&Utwórz grafik"));
    else
        AddActionMenuItem(menuFormy, actNowy, QStringLiteral("&Nowy grafik"));
    AddActionMenuItem(menuFormy, actZapisz, QStringLiteral("&Zapisz zmiany"));
    AddActionMenuItem(menuFormy, actAnuluj, QStringLiteral("&Anuluj zmiany"));
    AddActionMenuItem(menuFormy, actUsun, QStringLiteral("Usuń grafik"));
    AddActionMenuItem(menuFormy, actUtworz, QStringLiteral("&Utwórz nowy tydzień"));
    AddActionMenuItem(menuFormy, actTUsun, QStringLiteral("Usuń tydzień z grafiku"));
    tygodnie_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tygodnie_, &QWidget::customContextMenuRequested, this,
            [this, menuFormy](const QPoint& at) { menuFormy->popup(tygodnie_->viewport()->mapToGlobal(at)); });

    // The name while the schedule may be changed.
    auto* edycjaNazwy = new TQelAction(QString(), lista);
    edycjaNazwy->setObjectName("actEdycjaNazwy");
    edycjaNazwy->SetActionStates("[FORM]\nJESTGRAFIK\n!STANDARD\n[USER]\nEDIT");
    edycjaNazwy->SetAlterReadOnly(true);
    edycjaNazwy->LinkControl(nazwa_);
    auto* listy = new TQelAction(QString(), lista);
    listy->setObjectName("actListy");
    listy->SetActionStates("[FORM]\n!EDIT");
    // Leaving the current week scrolls the set and reloads the duties, so the list of weeks is
    // tied to the state without EDIT.
    listy->LinkControl(tygodnie_);
}

// Prepares a duty without storing it; the callers save it with ZapiszDyzur after the dialog's OK.
// The length is the calendar's default interval, and the unit's name, group and service module are
// looked up when the default unit's key is positive.
std::unique_ptr<TDutyHours> TfrmGrafikiTemplate::NowyDyzur(int dzien, int startMinut) const
{
    auto d = std::make_unique<TDutyHours>(0, dzien, startMinut, calendar_->Calendar().DefaultTimeInterval, "");
    d->zaklad = domyslnyZaklad_;
    if (domyslnyZaklad_ > 0) {
        const TdmCzasPracy::Zaklad z = dm_->OpisZakladu(domyslnyZaklad_);
        d->OpisZakladu = z.Nazwa;
        d->GrupaZakladu = z.Grupa;
        d->ModulObslugi = z.ModulObslugi;
    }
    d->Limit = 10;
    d->Jednorazowo = 1;
    d->Zaokraglenie = "15";
    return d;
}

// The handlers share one rule: a cancelled dialog or question returns with handled untouched, and
// handled becomes true after dm_ has stored the change. An exception from the database therefore
// leaves it unset too.
void TfrmGrafikiTemplate::ZdarzeniaKalendarza()
{
    TQelWeekCalendar& k = calendar_->Calendar();
    // The calendar knows the base type, while the handlers below cast to TDutyHours. Having it
    // create this type lets those casts succeed for duties it makes itself.
    k.OnNewDuty = [] { return std::make_unique<TDutyHours>(); };
    k.OnCreateDuty = [this](bool& handled, std::unique_ptr<TQelDutyHours>& duty) {
        const TQelWeekCalendar& c = calendar_->Calendar();
        std::unique_ptr<TDutyHours> d = NowyDyzur(c.ActiveRow(), c.ActiveMinutes());
        if (!EdytujDyzur || !EdytujDyzur(*d))
            return;
        // Saved before the move, because d is null once the calendar has taken the duty over.
        dm_->ZapiszDyzur(*d);
        duty = std::move(d);
        handled = true;
    };
    k.OnEditDuty = [this](bool& handled, TQelDutyHours& duty) {
        auto* d = dynamic_cast<TDutyHours*>(&duty);
        if (!d)
            throw Error("Błąd systemu - brak opisu dyżuru");
        // Read before the dialog, which may change both values in the duty; afterwards the stored
        // duty could no longer be found by its old place.
        const int dzien = d->FnDayOfWeek, start = d->FnStartMinutes;
        if (!EdytujDyzur || !EdytujDyzur(*d))
            return;
        dm_->ZapiszDyzur(*d, dzien, start);
        handled = true;
    };
    k.OnDeleteDuty = [this](bool& handled, TQelDutyHours& duty) {
        if (!AskYesNo("Czy usunąć opis czasu pracy ?"))
            return;
        dm_->UsunDyzur(duty.FnDayOfWeek, duty.FnStartMinutes);
        handled = true;
    };
    k.OnCopyDuty = [this](bool& handled, TQelDutyHours& duty) {
        auto* d = dynamic_cast<TDutyHours*>(&duty);
        if (!d || !EdytujDyzur || !EdytujDyzur(*d))
            return;
        // Called without an old day and start, unlike the edit above, so the copy is saved as a
        // further duty instead of replacing its source.
        dm_->ZapiszDyzur(*d);
        handled = true;
    };
}

void TfrmGrafikiTemplate::Install()
{
    if (!Installed()) {
        typGrafiku_ = ArgsAsChar(0);
        rodzajDanych_ = ArgsAsChar(1);
        kluczOsoby_ = ArgsAsInteger(2);
        TQelWeekCalendar& k = calendar_->Calendar();
        k.DutyTypeList.clear();
        if (const ParamSection* s = dm_->ProgramParams.FindSection("TypyDyzurow"))
            k.DutyTypeList = s->Lines();
        k.DutyTypesColor.clear();
        for (const std::string& linia : dm_->KoloryRodzajowPracy()) {
            // Splits the line at the first equals sign: "A=B=C" gives the key "A" and the value
            // "B=C".
            const std::size_t rowne = linia.find('=');
            k.DutyTypesColor[linia.substr(0, rowne)] = linia.substr(rowne + 1);
        }
        tygodnie_->SetDataSet(&dm_->GrafikTygodniowy);
        wykaz_->SetDataSet(&dm_->DefDyzuru);
        nazwa_->SetDataSource(&dm_->Grafik, "NAZWA");
        // Silent while Synchronizuj moves through the weeks; that method loads the final week
        // itself.
        dm_->GrafikTygodniowy.AfterScroll = [this](TQelClientDataSet&) {
            if (!synchronizacjaTygodnia_)
                ZaladujTydzien();
        };
        dm_->Grafik.AfterScroll = [this](TQelClientDataSet&) { Synchronizuj(); };
        // Added in the order the destructor expects when it removes them.
        for (TQelClientDataSet* ds : {&dm_->Grafik, &dm_->GrafikTygodniowy, &dm_->DefDyzuru})
            obserwatorzy_.push_back(ds->AddDataObserver([this] { UpdateFormState(); }));
        // With nobody chosen there is nothing to command, so the side menu and the name are
        // hidden; SetKluczOsoby brings them back for a positive key.
        if (osobowy_ && kluczOsoby_ <= 0) {
            menuBoczne_->hide();
            naglowek_->hide();
            if (CloseButton())
                CloseButton()->hide();
        }
        if (isWindow())
            PlaceOverOwner(this, QApplication::activeWindow());
    }
    TqelEditForm::Install();
    // Comes after the scroll handlers are set, so the first load already passes through them. If
    // the schedule is already active, it is not opened again.
    if (!dm_->Grafik.Active())
        OtworzDane();
}

void TfrmGrafikiTemplate::SetKluczOsoby(std::int64_t klucz)
{
    kluczOsoby_ = klucz;
    menuBoczne_->setVisible(!osobowy_ || klucz > 0);
    naglowek_->setVisible(!osobowy_ || klucz > 0);
    OtworzDane();
}

// Accepts null, which drops the link and empties the specialties. The old link is unregistered
// first, so it does not keep calling this form. The reader runs once at the end because
// registering alone does not show the present values; clearing the calculated data makes the duty
// columns be worked out again with them.
void TfrmGrafikiTemplate::UstawZnanyLekarz(TdmZnanyLekarz* znl)
{
    if (znl_)
        znl_->WyrejestrujPowiadamianie(this);
    znl_ = znl;
    auto czytaj = [this] {
        dm_->SpecjalnosciDoktora = znl_ ? znl_->SpecjalnosciDoktora : std::string();
        if (dm_->DefDyzuru.Active())
            dm_->DefDyzuru.ClearCalcData();
        UpdateFormState();
    };
    if (znl_)
        znl_->RejestrujPowiadamianie(this, czytaj);
    czytaj();
}

// General schedules have no person to open, so for them this comes down to Synchronizuj.
void TfrmGrafikiTemplate::OtworzDane()
{
    if (osobowy_) {
        if (kluczOsoby_ > 0)
            dm_->OsobaGrafOtworz(kluczOsoby_, 0);
        else
            dm_->OsobaGrafWyczysc();
    }
    Synchronizuj();
}

void TfrmGrafikiTemplate::Synchronizuj()
{
    // Synchronizing can scroll the set of weeks several times, and each scroll would reload the
    // calendar. The flag suppresses that, and one ZaladujTydzien follows. It has to fall on the
    // error path too, or choosing another week would no longer load its duties.
    synchronizacjaTygodnia_ = true;
    try {
        dm_->SynchronizujGrafik();
    } catch (...) {
        synchronizacjaTygodnia_ = false;
        throw;
    }
    synchronizacjaTygodnia_ = false;
    ZaladujTydzien();
}

// Clears the calendar before looking for a week, so a schedule without weeks shows an empty
// diagram. The duties are reopened for the current week's key before they are read, and their
// ownership passes to the calendar one by one. AcceptChanges comes last, so the loaded duties
// count as its unchanged starting state.
void TfrmGrafikiTemplate::ZaladujTydzien()
{
    dm_->SynchronizujTydzien();
    calendar_->ClearDuties();
    if (Jest(dm_->GrafikTygodniowy) && dm_->GrafikTygodniowy.FieldByName("KLUCZ").AsInteger() > 0) {
        if (dm_->DefDyzuru.Active())
            dm_->DefDyzuruOtworz(dm_->GrafikTygodniowy.FieldByName("KLUCZ").AsInteger());
        for (std::unique_ptr<TDutyHours>& d : dm_->DyzuryTygodnia())
            calendar_->Calendar().DayDutiesList.AddDuty(std::move(d));
    }
    calendar_->Calendar().AcceptChanges();
    calendar_->update();
    UpdateFormState();
}

bool TfrmGrafikiTemplate::JestGrafik() const
{
    return dm_ && Jest(dm_->Grafik);
}

// True for a person who uses a shared schedule: with a positive person key, INDYWIDUALNY 0 gives
// true and 1 gives false, and with key 0 the result is false. The actions marked !STANDARD rely on
// this to keep a shared schedule from being changed through one person.
bool TfrmGrafikiTemplate::Standard() const
{
    return dm_ && kluczOsoby_ > 0 && JestGrafik() && dm_->Grafik.FieldByName("INDYWIDUALNY").AsInteger() == 0;
}

void TfrmGrafikiTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!dm_)
        return;
    const bool edycja = dm_->Grafik.Active() && Editing(dm_->Grafik);
    const bool tydzien = Jest(dm_->GrafikTygodniowy);
    SetFormState("JESTGRAFIK", JestGrafik());
    SetFormState("EDIT", edycja);
    SetFormState("JESTTYDZIEN", tydzien);
    SetFormState("JESTDYZUR", Jest(dm_->DefDyzuru));
    SetFormState("JESTOSOBA", kluczOsoby_ > 0);
    SetFormState("STANDARD", Standard());
    const bool zmiany = GetUserState("EDIT") && !Standard() && JestGrafik() && tydzien && !edycja;
    // ReadOnly is the opposite of zmiany when all is in order, so equal values mean it must be
    // switched. With zmiany true and ReadOnly true the calendar is opened for changes; with zmiany
    // true and ReadOnly false nothing is touched.
    if (calendar_->ReadOnly() == zmiany)
        calendar_->SetReadOnly(!zmiany);
    // The portal column has a meaning when the doctor's specialties are known; UstawZnanyLekarz
    // updates them and then runs this test again.
    const int zl = wykaz_->ColumnByFieldName("OpisDlaZL");
    if (zl >= 0)
        wykaz_->setColumnHidden(zl, dm_->SpecjalnosciDoktora.empty());
    // Told last, because the owning window reads this form's EDIT state in answer and must find
    // the new value.
    if (PoZmianieStanu)
        PoZmianieStanu();
}

void TfrmGrafikiTemplate::closeEvent(QCloseEvent* event)
{
    TqelEditForm::closeEvent(event);
    // A refused close keeps the schedule and the diagram as they are; they are emptied once the
    // close is accepted.
    if (!event->isAccepted())
        return;
    dm_->GrafikWyczysc();
    calendar_->ClearDuties();
}

// Registers the person's variant under its name, unless that was done before.
void ZarejestrujGrafikiLekarzyPiel()
{
    if (!FormFactoryRegistered("TfrmGrafikiLekarzyPiel"))
        RegisterFormFactory("TfrmGrafikiLekarzyPiel", [] { return new TfrmGrafikiLekarzyPiel(); });
}

} // namespace qel
