/*
 * Shows a patient's vaccination card, builds its schedule from a template and the birth date, and
 * adds, edits, deletes or carries out single vaccinations. The list and the card belong to the
 * patients module, while the order behind the selected row sits in this form's own orders module;
 * DOTYCZY in the list is the order key that joins the two. Install binds the controls, opens the
 * card and loads the list, so it has to run before the actions are used. The writing actions work
 * inside a transaction, and after a commit OtworzSzczepienia reads the list and the selected order
 * again. Observers on the datasets recompute the form states that the actions and linked controls
 * depend on.
 */
#include "fKartaSzczepien.h"

#include "KartyPacjenta.h"
#include "QelBezKontrolek.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "sProcedury.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// A closed or empty dataset, a missing field and a null all give 0, so callers treat 0 as "none"
// and test keys with > 0. A template row with a null MIESIAC therefore counts as 0 months.
std::int64_t Int(TQelClientDataSet& ds, const char* name)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Follows the same rule as Int: 0 stands for no date, which is why callers compare with 0 instead
// of testing for null.
TDateTime Date(TQelClientDataSet& ds, const char* name)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

// For fields that display columns of the vaccination list. They stay read-only whatever the form
// state, and no action is linked to them; editing goes through the order's controls instead.
TQelDBEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* e = new TQelDBEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    SetControlLockable(e, false);
    return e;
}

} // namespace

// Builds the controls and actions without binding any data; the datasets are attached in Install.
// The action handlers use the orders module when they run, not here, so it may still be missing at
// the end of construction.
TfrmKartaSzczepien::TfrmKartaSzczepien(QWidget* parent) : TfrmKartaPacjentaTemplate(parent)
{
    setObjectName("frmKartaSzczepien");
    setWindowTitle(QStringLiteral("Karta szczepień"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "SZCZEPIENIA");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "R");

    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    Strony = new QTabWidget(body);
    Strony->setObjectName("pcStrony");
    row->addWidget(Strony, 1);
    auto* commands = new QVBoxLayout();
    row->addLayout(commands);
    Tresc()->addWidget(body, 1);

    // Page 1: the vaccinations and, below, the chosen one.
    auto* harmonogram = new QSplitter(Qt::Vertical, Strony);
    harmonogram->setObjectName("tsHarmonogram");
    grdSzczepienia = new TQelDBGrid(harmonogram);
    grdSzczepienia->setObjectName("grdSzczepienia");
    StronySzczepienia = new QTabWidget(harmonogram);
    StronySzczepienia->setObjectName("pcSzczepienie");
    auto* ogolne = new QWidget(StronySzczepienia);
    auto* form = new QFormLayout(ogolne);
    edTermin = ReadOnlyEdit(ogolne, "edTermin");
    edNazwa = ReadOnlyEdit(ogolne, "edNazwa");
    edSymbol = ReadOnlyEdit(ogolne, "edSymbol");
    edMKPM = ReadOnlyEdit(ogolne, "edMKPM");
    edNaKiedy = new TQelDBDate(ogolne);
    edNaKiedy->setObjectName("edNaKiedy");
    form->addRow(QStringLiteral("Termin szczepienia"), edTermin);
    form->addRow(QStringLiteral("Rodzaj szczepienia"), edNazwa);
    form->addRow(QStringLiteral("Symbol"), edSymbol);
    form->addRow(QStringLiteral("Kod ICD-9"), edMKPM);
    form->addRow(QStringLiteral("Data szczepienia"), edNaKiedy);
    StronySzczepienia->addTab(ogolne, QStringLiteral("Dane ogólne"));
    mmUwagiZlecenia = new TQelDBMemo(StronySzczepienia);
    mmUwagiZlecenia->setObjectName("mmUwagiZlecenia");
    StronySzczepienia->addTab(mmUwagiZlecenia, QStringLiteral("Uwagi do zlecenia"));
    mmUwagiRealizacji = new TQelDBMemo(StronySzczepienia);
    mmUwagiRealizacji->setObjectName("mmUwagiRealizacji");
    mmUwagiRealizacji->setReadOnly(true);
    StronySzczepienia->addTab(mmUwagiRealizacji, QStringLiteral("Uwagi do realizacji"));
    Strony->addTab(harmonogram, QStringLiteral("Harmonogram i historia szczepień"));
    // Page 2: the card's own notes.
    mmUwagiKarty = new TQelDBMemo(Strony);
    mmUwagiKarty->setObjectName("mmUwagiKarty");
    Strony->addTab(mmUwagiKarty, QStringLiteral("Uwagi karty szczepień"));

    // Takes the caption from the action and dereferences it, so it can be called only once the
    // action exists. The object name matters too: Install finds "btnWykonaj" by it. The order of
    // the calls is the order of the buttons in the column.
    auto button = [&](TQelCustomAction* action, const char* name) {
        auto* b = new QPushButton(action->text(), body);
        b->setObjectName(name);
        action->LinkControl(b);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        commands->addWidget(b);
        return b;
    };

    actUtworz = new TQelDBAction(QStringLiteral("Utwórz"), ActionList());
    actUtworz->setToolTip(QStringLiteral("Utwórz harmonogram szczepień"));
    // The names under [FORM] are form states, and a leading ! requires the state to be off. EDIT
    // and JESTHARMONOGRAM are set in ActionListQelTestForm, so a schedule is generated only while
    // nothing is edited and the list is empty.
    actUtworz->SetActionStates("[FORM]\n!EDIT\n!JESTHARMONOGRAM\n[USER]\nNEW");
    actUtworz->BeforeTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& pacjenci = dmPacjenci()->Pacjenci;
        // The birth date is the base of every planned date. A missing one reads as 0 and stops the
        // action here, before the user is asked anything.
        if (Date(pacjenci, "DATAURODZENIA") <= 0)
            throw Error("Brak daty urodzenia pacjenta");
        // The template opened here is the one InsideTransaction walks through, so this step has to
        // come first.
        FdmZlecenia->HarmonogramSzczepienOtworz(true);
        if (FdmZlecenia->HarmonogramSzczepien.IsEmpty())
            throw Error("Brak wzorcowego harmonogramu szczepień");
        if (!AskYesNo("Czy wygenerować harmonogram szczepień dla pacjenta ?"))
            throw SilentAbort();
    };
    actUtworz->InsideTransaction = [this](TQelDBAction&) {
        // The time of day is cut off so that the planned dates are whole days and compare cleanly
        // with Dzis().
        const TDateTime urodzenie = DateOf(Date(dmPacjenci()->Pacjenci, "DATAURODZENIA"));
        TQelClientDataSet& wzorzec = FdmZlecenia->HarmonogramSzczepien;
        TQelClientDataSet& zlecenia = FdmZlecenia->Zlecenia;
        BezWyliczen bez(zlecenia);
        const TDateTime dzis = Dzis();
        for (wzorzec.First(); !wzorzec.Eof(); wzorzec.Next()) {
            // The row's years, months and days are added to the birth date, and the result is then
            // passed to the working-day search with the patients module's Swieto as the holiday
            // test. A row with ROK 1, MIESIAC 2 and DZIEN 0 is planned from one year and two
            // months after birth.
            const TDateTime termin = PierwszyDzienRoboczy(
                DodajOkresPlanu(urodzenie, static_cast<int>(Int(wzorzec, "ROK")),
                                static_cast<int>(Int(wzorzec, "MIESIAC")), static_cast<int>(Int(wzorzec, "DZIEN"))),
                [this](TDateTime d) { return dmPacjenci()->Swieto(d); });
            // The test is made on the date after the working-day step. A date equal to today is
            // kept, and one a day earlier gets no order, so for an older patient the loop may
            // create nothing at all.
            if (termin < dzis)
                continue;
            // The template row's key goes into the order's INNYKLUCZ, and the row's notes become
            // the order's notes.
            NoweZlecenie(Int(wzorzec, "PROCEDURA"), termin, Int(wzorzec, "KLUCZ"),
                         wzorzec.FieldByName("UWAGI").Value());
        }
    };
    actUtworz->AfterCommit = [this](TQelDBAction&) {
        OtworzSzczepienia();
        // The list has just been read again, so an empty one here means that no template row led
        // to an order; the message tells the user that instead of reporting success.
        InfoMessage(dmPacjenci()->Szczepienia.IsEmpty() ? "Brak danych do harmonogramu szczepień"
                                                        : "Harmonogram szczepień wygenerowano");
    };
    actUtworz->AfterRollback = [this](TQelDBAction&) { OtworzSzczepienia(); };

    actNowe = new TQelDBAction(QStringLiteral("&Nowe"), ActionList());
    actNowe->setToolTip(QStringLiteral("&Nowe szczepienie"));
    actNowe->SetActionStates("[FORM]\n!EDIT\n[USER]\nNEW");
    // The procedure is chosen before the transaction and used inside it by a second lambda. Both
    // hold the same shared value; a plain variable captured by copy would leave the second lambda
    // with the initial 0.
    auto wybrana = std::make_shared<std::int64_t>(0);
    actNowe->BeforeTransaction = [this, wybrana](TQelDBAction&) {
        *wybrana = WybierzProcedure();
        // Closing the look-up without a choice gives 0, and the action ends with no order created.
        if (*wybrana <= 0)
            throw SilentAbort();
    };
    // A vaccination added by hand is planned for today, with no template key (0) and no notes (a
    // null Variant). The date can be changed afterwards in edNaKiedy.
    actNowe->InsideTransaction = [this, wybrana](TQelDBAction&) { NoweZlecenie(*wybrana, Dzis(), 0, Variant()); };
    actNowe->AfterCommit = [this](TQelDBAction&) { OtworzSzczepienia(); };
    actNowe->AfterRollback = actNowe->AfterCommit;

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setToolTip(QStringLiteral("&Zapisz zmiany"));
    actZapisz->SetActionStates("[FORM]\nEDIT\n[USER]\nEDIT");
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        // The card's notes and the selected order can both be in edit at the same time, so they
        // are stored in one transaction: either both changes are kept or neither.
        dmPacjenci()->KartaPacjentaZapisz();
        FdmZlecenia->ZleceniaZapisz();
    };
    // There is no AfterRollback handler here, unlike in the other transaction actions: reading the
    // list again also reopens the order, which would replace what the user has typed.
    actZapisz->AfterCommit = [this](TQelDBAction&) { OtworzSzczepienia(); };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setToolTip(QStringLiteral("&Anuluj zmiany"));
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        // EDIT is on when either the card or the order is being edited, so both have to be
        // cancelled for the form to leave that state.
        dmPacjenci()->KartaPacjentaAnuluj();
        FdmZlecenia->ZleceniaAnuluj();
        UpdateFormState();
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setToolTip(QStringLiteral("Usuń szczepienie z harmonogramu"));
    actUsun->SetActionStates("[FORM]\n!EDIT\nJESTHARMONOGRAM\n!JESTWYKONANIE\n[USER]\nNEW");
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć szczepienie z harmonogramu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) {
        // The key is read once, at the start, and used for both deletions. The card's "SH" entry
        // refers to the order by this key, so the entry is removed first and the order after it.
        const std::int64_t zlecenie = ZlecenieSzczepienia();
        dmPacjenci()->UsunSkladnikKartyPac(Karta(), "SH", zlecenie);
        // Opened again by key so that the deletion works on the order of this vaccination.
        FdmZlecenia->ZleceniaOtworz(zlecenie);
        FdmZlecenia->ZleceniaUsun();
    };
    actUsun->AfterCommit = [this](TQelDBAction&) { OtworzSzczepienia(); };
    actUsun->AfterRollback = actUsun->AfterCommit;

    actWykonaj = new TQelDBAction(QStringLiteral("Wykonaj"), ActionList());
    actWykonaj->setToolTip(QStringLiteral("Wykonaj szczepienie"));
    actWykonaj->SetActionStates("[FORM]\n!OTWARCIEDLAPACJENTA\n!EDIT\nJESTHARMONOGRAM\n!JESTWYKONANIE\n[USER]\nEDIT");
    actWykonaj->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy zarejestrować wykonanie szczepienia ?"))
            throw SilentAbort();
    };
    actWykonaj->InsideTransaction = [this](TQelDBAction&) {
        // The cast gives null both when there is no visit and when the visit is of another kind;
        // in either case the action stops before anything is written.
        auto* wizyta = dynamic_cast<TobjPrzychodni*>(objDaneWizyty);
        if (!wizyta)
            FunkcjaNiedostepna("rejestracja szczepienia poza wizytą przychodni");
        const std::int64_t zlecenie = ZlecenieSzczepienia();
        // The visit starts the history record for the procedure, and the lines below complete it
        // with the order key before it is saved.
        wizyta->UtworzProcedureDozodoru(Int(dmPacjenci()->Szczepienia, "PROCEDURA"), 1);
        TdmHistoria& historia = wizyta->dmHistoria();
        TQelClientDataSet& h = historia.Historia;
        h.FieldByName("ZLECENIE").SetAsInteger(zlecenie);
        // The date, unit and person are copied out before the save, so the order gets the values
        // of this record whatever the save does to the dataset's current row.
        const Variant data = h.FieldByName("DATA").Value();
        const Variant zaklad = h.FieldByName("ZAKLAD").Value();
        const Variant osoba = h.FieldByName("OSOBA").Value();
        historia.HistoriaZapisz();
        FdmZlecenia->ZleceniaOtworz(zlecenie);
        TQelClientDataSet& z = FdmZlecenia->Zlecenia;
        // Throwing here, inside the transaction, keeps a history record from being committed
        // without its order being marked as done.
        if (z.IsEmpty())
            throw Error("Brak zlecenia szczepienia");
        z.Edit();
        // New orders start with STAN "D" in NoweZlecenie; carrying the vaccination out moves them
        // to "W" together with the WYK_ fields.
        z.FieldByName("STAN").SetAsString("W");
        z.FieldByName("WYK_DATA").SetValue(data);
        z.FieldByName("WYK_ZAKLAD").SetValue(zaklad);
        z.FieldByName("WYK_OSOBA").SetValue(osoba);
        FdmZlecenia->ZleceniaZapisz();
    };
    actWykonaj->AfterCommit = [this](TQelDBAction&) {
        OtworzSzczepienia();
        TryClose();
    };
    actWykonaj->AfterRollback = [this](TQelDBAction&) { OtworzSzczepienia(); };

    actGridEnabled = new TQelAction(QString(), ActionList());
    // The grid is closed during editing because moving to another row loads that row's order in
    // place of the one being edited.
    actGridEnabled->SetActionStates("[FORM]\n!EDIT");
    actGridEnabled->LinkControl(grdSzczepienia);
    actCanEditKarta = new TQelAction(QString(), ActionList());
    actCanEditKarta->SetActionStates("[USER]\nEDIT");
    actCanEditKarta->SetAlterReadOnly(true);
    actCanEditKarta->LinkControl(mmUwagiKarty);
    actCanEditZlecenie = new TQelAction(QString(), ActionList());
    // The planned date and the order's notes can be changed only while a vaccination is selected
    // and has no H_DATA yet; once it has been carried out they are fixed.
    actCanEditZlecenie->SetActionStates("[FORM]\nJESTHARMONOGRAM\n!JESTWYKONANIE\n[USER]\nEDIT");
    actCanEditZlecenie->SetAlterReadOnly(true);
    actCanEditZlecenie->LinkControl(edNaKiedy);
    actCanEditZlecenie->LinkControl(mmUwagiZlecenia);

    button(actUtworz, "btnUtworz");
    button(actNowe, "btnNowe");
    button(actZapisz, "btnZapisz");
    button(actAnuluj, "btnAnuluj");
    button(actUsun, "btnUsun");
    button(actWykonaj, "btnWykonaj");
    commands->addStretch(1);

    // Without a system module at this point the orders module is created in the first Install,
    // from the form's own System().
    if (TdmSystem* s = dmSystem())
        FdmZlecenia = std::make_unique<TdmZlecenia>(*s);
}

// Detaches everything that points at the datasets. The orders module is a member and is destroyed
// before the base class deletes the child controls, so a control still bound to it would hold a
// dangling pointer. The patients module's callbacks capture this form and must not stay behind in
// it.
TfrmKartaSzczepien::~TfrmKartaSzczepien()
{
    grdSzczepienia->SetDataSet(nullptr);
    for (TQelDBEdit* e : {edTermin, edNazwa, edSymbol, edMKPM})
        e->SetDataSource(nullptr, {});
    edNaKiedy->SetDataSource(nullptr, {});
    for (TQelDBMemo* m : {mmUwagiZlecenia, mmUwagiRealizacji, mmUwagiKarty})
        m->SetDataSource(nullptr, {});
    if (TdmPacjenci* p = dmPacjenci()) {
        p->Szczepienia.AfterScroll = nullptr;
        // The observer numbers stay 0 until the first Install, so a form that was never installed
        // has nothing to remove.
        if (obserwator_) {
            p->Szczepienia.RemoveDataObserver(obserwator_);
            p->KartaPacjenta.RemoveDataObserver(obserwatorKarty_);
        }
    }
    if (FdmZlecenia && obserwatorZlecen_)
        FdmZlecenia->Zlecenia.RemoveDataObserver(obserwatorZlecen_);
    if (FdmZlecenia && dmSystem() != System())
        (void)FdmZlecenia.release();
}

// Zegar replaces the system clock when it is set. The result has no time part, so "today" compares
// equal to a date planned for today.
TDateTime TfrmKartaSzczepien::Dzis() const { return DateOf(Zegar ? Zegar() : Today()); }

// Gives 0 when no card is open or the card is empty.
std::int64_t TfrmKartaSzczepien::Karta() { return Int(dmPacjenci()->KartaPacjenta, "KLUCZ"); }

// Gives the order key of the selected vaccination, or 0 when the list is closed or empty.
std::int64_t TfrmKartaSzczepien::ZlecenieSzczepienia() { return Int(dmPacjenci()->Szczepienia, "DOTYCZY"); }

// The binding, the visit's unit and user, and the observers are set up once, on the first call.
// The card and the list are read again on every call, because the form can be shown again for
// another patient.
void TfrmKartaSzczepien::Install()
{
    TfrmKartaPacjentaTemplate::Install();
    TdmPacjenci& p = *dmPacjenci();
    if (pierwszaInstalacja_) {
        pierwszaInstalacja_ = false;
        if (!FdmZlecenia)
            FdmZlecenia = std::make_unique<TdmZlecenia>(*System());
        if (objDaneWizyty) {
            ZakladBiezacy = objDaneWizyty->Zaklad();
            Uzytkownik = objDaneWizyty->UserKey;
        }
        grdSzczepienia->SetDataSet(&p.Szczepienia);
        grdSzczepienia->SetColumns({{"OpisTerminu", "Termin szczepienia", 150},
                                    {"NAZWA", "Rodzaj szczepienia", 300},
                                    {"NA_KIEDY", "Na kiedy", 110},
                                    {"H_DATA", "Zaszczepiono", 110}});
        edTermin->SetDataSource(&p.Szczepienia, "OpisTerminu");
        edNazwa->SetDataSource(&p.Szczepienia, "NAZWA");
        edSymbol->SetDataSource(&p.Szczepienia, "SYMBOL");
        edMKPM->SetDataSource(&p.Szczepienia, "MKPM");
        mmUwagiRealizacji->SetDataSource(&p.Szczepienia, "H_UWAGI");
        edNaKiedy->SetDataSource(&FdmZlecenia->Zlecenia, "NA_KIEDY");
        mmUwagiZlecenia->SetDataSource(&FdmZlecenia->Zlecenia, "UWAGI");
        mmUwagiKarty->SetDataSource(&p.KartaPacjenta, "UWAGI");
        // A move to another vaccination (not a change of a field) brings its
        // order.
        p.Szczepienia.AfterScroll = [this](TQelClientDataSet&) {
            // While OtworzSzczepienia reopens and repositions the list, the row passes through
            // positions nobody chose; the flag keeps their orders from being loaded.
            if (!wSzczepieniach_)
                ZlecenieZaznaczonego();
        };
        // The states depend on the list, the card and the order, so a change in any of these three
        // datasets recomputes them.
        auto odswiez = [this] { UpdateFormState(); };
        obserwator_ = p.Szczepienia.AddDataObserver(odswiez);
        obserwatorKarty_ = p.KartaPacjenta.AddDataObserver(odswiez);
        obserwatorZlecen_ = FdmZlecenia->Zlecenia.AddDataObserver(odswiez);
        // Only a visit can register a vaccination.
        if (QPushButton* b = findChild<QPushButton*>("btnWykonaj"))
            b->setVisible(Typ != "P");
    }
    // Every opening shows the card of the caller's current patient.
    if (Pacjent > 0) {
        p.KartaPacjentaOtworz(Pacjent, "S");
        if (p.KartaPacjenta.IsEmpty()) {
            // The empty card is stored at once, in a transaction of its
            // own, so that the schedule has a card to hang on.
            p.KartaPacjentaAppend(Pacjent, "S");
            System()->RunTransaction([&] { p.KartaPacjentaZapisz(); });
        }
    }
    OtworzSzczepienia();
}

// Reloads the list and returns to the vaccination that was selected before. Its order key has to
// be read first, as reopening loses the position. The scroll handler is held off meanwhile, and
// the order is loaded once at the end.
void TfrmKartaSzczepien::OtworzSzczepienia()
{
    TdmPacjenci& p = *dmPacjenci();
    const std::int64_t biezace = ZlecenieSzczepienia();
    wSzczepieniach_ = true;
    try {
        p.SzczepieniaOtwarcie(Karta(), "K");
        if (biezace > 0)
            p.Szczepienia.Locate("DOTYCZY", {Variant(biezace)});
    } catch (...) {
        // The flag is cleared on failure as well; left set, it would stop later row changes from
        // loading their orders.
        wSzczepieniach_ = false;
        throw;
    }
    wSzczepieniach_ = false;
    ZlecenieZaznaczonego();
}

// Clears the previous order first, so that with no vaccination selected (key 0) the order fields
// do not go on showing the last one.
void TfrmKartaSzczepien::ZlecenieZaznaczonego()
{
    FdmZlecenia->ZleceniaWyczysc();
    if (const std::int64_t zlecenie = ZlecenieSzczepienia(); zlecenie > 0)
        FdmZlecenia->ZleceniaOtworz(zlecenie);
    UpdateFormState();
}

// Creates one order for the current patient and hangs it on the card. It opens no transaction
// itself and is called from InsideTransaction handlers, so the order and its card entry are stored
// together. A wzorzec of 0 leaves INNYKLUCZ unset, and a null uwagi leaves the notes unset.
void TfrmKartaSzczepien::NoweZlecenie(std::int64_t procedura, TDateTime naKiedy, std::int64_t wzorzec,
                                      const Variant& uwagi)
{
    TdmZlecenia& z = *FdmZlecenia;
    z.SetKluczZlecenia(0);
    TQelClientDataSet& ds = z.Zlecenia;
    ds.FieldByName("PACJENT").SetAsInteger(Pacjent);
    // The unit and the user come from the visit data; without them the fields are left as they are
    // instead of being given a key of 0.
    if (ZakladBiezacy > 0) {
        ds.FieldByName("ZAKLAD").SetAsInteger(ZakladBiezacy);
        ds.FieldByName("ZLC_ZAKLAD").SetAsInteger(ZakladBiezacy);
    }
    if (Uzytkownik > 0)
        ds.FieldByName("ZLC_OSOBA").SetAsInteger(Uzytkownik);
    ds.FieldByName("DATA").SetAsDateTime(Dzis());
    ds.FieldByName("NA_KIEDY").SetAsDateTime(naKiedy);
    ds.FieldByName("RODZAJ").SetAsString("J");
    ds.FieldByName("TYP").SetAsString("E");
    ds.FieldByName("PROCEDURA").SetAsInteger(procedura);
    if (wzorzec > 0)
        ds.FieldByName("INNYKLUCZ").SetAsInteger(wzorzec);
    ds.FieldByName("STAN").SetAsString("D");
    if (!uwagi.IsNull())
        ds.FieldByName("UWAGI").SetValue(uwagi);
    // The key is taken before the save, while the new record is certainly the current one, and
    // then links the card entry to the order.
    const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
    z.ZleceniaZapisz();
    dmPacjenci()->UtworzSkladnikKartyPac(Karta(), "SH", klucz);
}

// Returns the chosen procedure's key, or 0 when nothing was chosen. WyborProcedury, when set,
// replaces the look-up window.
std::int64_t TfrmKartaSzczepien::WybierzProcedure()
{
    if (WyborProcedury)
        return WyborProcedury();
    std::int64_t klucz = 0;
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    // The handler writes to a local variable by reference, so the look-up has to be modal: klucz
    // must still exist when the result is delivered.
    options.onSetResult = [&klucz](TqelForm& form) {
        auto* seek = qobject_cast<TqelSeekForm*>(&form);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        klucz = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName("KLUCZ").AsInteger() : 0;
    };
    ExecuteForm(skProcedury, options);
    return klucz;
}

// The base class runs first, because EDYCJAKARTY is read right after it. EDIT combines the editing
// of the card and of the order, so changing either one blocks the actions that require !EDIT.
void TfrmKartaSzczepien::ActionListQelTestForm()
{
    TfrmKartaPacjentaTemplate::ActionListQelTestForm();
    TdmPacjenci* p = dmPacjenci();
    const bool karta = GetFormState("EDYCJAKARTY");
    const bool zlecenie = FdmZlecenia && Editing(FdmZlecenia->Zlecenia);
    SetFormState("EDYCJAZLECENIA", zlecenie);
    SetFormState("EDIT", karta || zlecenie);
    const bool lista = p && p->Szczepienia.Active() && !p->Szczepienia.IsEmpty();
    SetFormState("JESTHARMONOGRAM", lista);
    // A vaccination counts as carried out when its row has an H_DATA. The check on lista comes
    // first and also protects against a null patients module.
    SetFormState("JESTWYKONANIE", lista && Date(p->Szczepienia, "H_DATA") > 0);
}

void TfrmKartaSzczepien::SaveFormMemory()
{
    TfrmKartaPacjentaTemplate::SaveFormMemory();
    ReleaseForm(skProcedury);
}

} // namespace qel
