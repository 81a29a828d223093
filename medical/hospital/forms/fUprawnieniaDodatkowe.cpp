/*
 * Shows the entitlement periods of one visit object in a grid and lets the user add, delete, save
 * or regenerate them. The rows live in the Uprawnienia dataset of a services module that the form
 * owns, while the visit object is borrowed from the form's parameter. The constructor creates the
 * module, the widgets and the actions; Install then ties them to the visit and loads the rows.
 * Dataset changes come back through an observer that refreshes the form state, and the action
 * conditions rest on that state. Generation runs as one transaction: questions before it, Generuj
 * inside it, then a reload after commit or rollback.
 */
#include "fUprawnieniaDodatkowe.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelBezKontrolek.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dRuchSzpitalny.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "oSzpitala.h"
#include "rPodstawaPrzyjecia.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// Without a current program the context keeps its default members. The fields are pointers into
// the program object, not copies, so the program has to outlive the module that receives them.
SwiadczeniaPacjentaContext KontekstProgramu()
{
    SwiadczeniaPacjentaContext c;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Formats = &program->ProgramFormats();
        c.Variables = &program->ProgramVariables();
    }
    return c;
}

// The NFZ error flag of the services module: the periods are deleted and
// generated without the per-row NFZ guard, which the generation asked once.
struct ObslugaBledow {
    // Keeps the earlier value instead of assuming false, so the destructor puts back whatever was
    // set before, also when Generuj is left by an exception.
    explicit ObslugaBledow(TdmSwiadczeniaPacjenta& d) : dm(d), poprzednio(d.ObslugaBledowDlaNFZ)
    {
        dm.ObslugaBledowDlaNFZ = true;
    }
    ~ObslugaBledow() { dm.ObslugaBledowDlaNFZ = poprzednio; }
    // Not copyable, because the destructor of a copy would write the old value back a second time.
    ObslugaBledow(const ObslugaBledow&) = delete;
    ObslugaBledow& operator=(const ObslugaBledow&) = delete;
    TdmSwiadczeniaPacjenta& dm;
    bool poprzednio;
};

} // namespace

TfrmUprawnieniaDodatkowe::TfrmUprawnieniaDodatkowe(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmUprawnieniaDodatkowe");
    setWindowTitle(QString::fromUtf8(kTytul));
    // A throw here leaves the form unconstructed, so the destructor, which uses the module
    // unchecked, does not run.
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    // Has to exist before ZbudujAkcje, which dereferences it and hands the reference to the action
    // handlers.
    FdmSwiadczeniaPacjenta = std::make_unique<TdmSwiadczeniaPacjenta>(*system, KontekstProgramu());
    Zbuduj();
    ZbudujAkcje();
    // The generators and the period dialog are public function members, so a caller can replace
    // them after construction without touching the actions.
    UprawnieniaPobytu = [](TobjDaneWizyty& obj, TdmSwiadczeniaPacjenta& dm, const GenerowanieUprawnienPobytu& g) {
        return obj.UtworzUprawnieniaPobytu(g.pobyt, g.wizyta, g.przyjecie, g.wypis, dm, g.plikPobytu, true);
    };
    UprawnieniaZeSwiadczen = [](TobjDaneWizyty& obj, TdmSwiadczeniaPacjenta& dm, std::int64_t pacjent,
                                std::int64_t pobyt, TDateTime przyjecie) {
        return obj.UtworzUprawnieniaZeSwiadczen(pacjent, pobyt, 0, przyjecie, dm);
    };
    WybierzOkres = [this](TDateTime& poczatek, TDateTime& koniec) {
        TdlgGetPeriod okres(this);
        return okres.Execute(poczatek, koniec);
    };
}

TfrmUprawnieniaDodatkowe::~TfrmUprawnieniaDodatkowe()
{
    // The module is a member and dies right after this body, but the child widgets are deleted
    // later by the QWidget base. The observer, the grid and the fields are therefore detached
    // first, or they could reach a destroyed dataset or form.
    FdmSwiadczeniaPacjenta->Uprawnienia.RemoveDataObserver(observer_);
    Wykaz->SetDataSet(nullptr);
    edProblemNFZ->SetDataSource(nullptr, "");
    edOpisStatusuNFZ->SetDataSource(nullptr, "");
}

void TfrmUprawnieniaDodatkowe::Zbuduj()
{
    auto* naglowek = new QHBoxLayout;
    lblPesel = new QLabel(Client());
    lblPesel->setObjectName("lblPesel");
    lblPacjent = new QLabel(Client());
    lblPacjent->setObjectName("lblPacjent");
    naglowek->addWidget(lblPesel);
    naglowek->addWidget(lblPacjent, 1);
    ClientLayout()->addLayout(naglowek);

    auto* srodek = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    Wykaz = new TQelDBGrid(Client());
    Wykaz->setObjectName("Wykaz");
    // Rows are not edited in the grid itself; Install gives the same dataset to rmkPodstawa below
    // it.
    Wykaz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Wykaz->setSelectionBehavior(QAbstractItemView::SelectRows);
    Wykaz->setMinimumHeight(160);
    Wykaz->SetColumns({{"DOK_UBEZP_POCZATEK", "Początek", 90},
                       {"DOK_UBEZP_KONIEC_Opis", "Koniec", 90},
                       {"OpisPlatnika", "Płatnik", 200},
                       {"OpisUprawnien", "Uprawnienia", 200},
                       {"OpisDokumentu", "Dokument", 200}});
    lewa->addWidget(Wykaz, 1);
    rmkPodstawa = new TrmkPodstawaPrzyjecia(Client());
    rmkPodstawa->setObjectName("rmkPodstawa");
    lewa->addWidget(rmkPodstawa);
    pnlBledyNFZ = new QGroupBox(QStringLiteral(" Błędy/uwagi pobytu dla NFZ"), Client());
    pnlBledyNFZ->setObjectName("pnlBledyNFZ");
    auto* bledy = new QVBoxLayout(pnlBledyNFZ);
    mmBledyNFZ = new QPlainTextEdit(pnlBledyNFZ);
    mmBledyNFZ->setObjectName("mmBledyNFZ");
    mmBledyNFZ->setReadOnly(true);
    mmBledyNFZ->setMaximumHeight(70);
    SetControlLockable(mmBledyNFZ, false);
    bledy->addWidget(mmBledyNFZ);
    edProblemNFZ = rekord::NowePole(pnlBledyNFZ, "edProblemNFZ", true);
    edOpisStatusuNFZ = rekord::NowePole(pnlBledyNFZ, "edOpisStatusuNFZ", true);
    bledy->addWidget(edProblemNFZ);
    bledy->addWidget(edOpisStatusuNFZ);
    lewa->addWidget(pnlBledyNFZ);
    srodek->addLayout(lewa, 1);

    pnlUprawnienia = new QGroupBox(QStringLiteral("Uprawnienia"), Client());
    pnlUprawnienia->setObjectName("pnlUprawnienia");
    srodek->addWidget(pnlUprawnienia);
    ClientLayout()->addLayout(srodek, 1);
    resize(900, 560);
}

void TfrmUprawnieniaDodatkowe::ZbudujAkcje()
{
    // The handlers capture this reference, so FdmSwiadczeniaPacjenta must not be replaced while
    // the actions exist.
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    actZapisz->SetActionStates("[FORM]\nEDIT");
    actZapisz->InsideTransaction = [&dm](TQelDBAction&) { dm.UprawnieniaZapisz(); };
    // The visit object is notified only after the commit, so whoever reacts to it finds the change
    // already stored.
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        if (FobjDaneWizyty)
            FobjDaneWizyty->Powiadom();
        UpdateFormState();
    };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this, &dm](TQelAction&) {
        dm.UprawnieniaAnuluj();
        UpdateFormState();
    };

    actNowe = new TQelAction(QStringLiteral("&Nowe"), ActionList());
    actNowe->setObjectName("actNowe");
    // The two EDIT states differ: under [FORM] it means that the dataset is being edited, under
    // [USER] it is the caller's permission from argument 0. A new row needs the permission and no
    // edit in progress.
    actNowe->SetActionStates("[FORM]\n!EDIT\n[USER]\nEDIT");
    actNowe->OnExecute = [this, &dm](TQelAction&) {
        if (!FobjDaneWizyty)
            return;
        // Comes before the row is created, so an exception from it leaves no half-made row behind.
        dm.SwiadczeniaTestNFZiPodpisuBeforeInsert();
        dm.UprawnieniaUtworz(*FobjDaneWizyty);
        TQelClientDataSet& u = dm.Uprawnienia;
        // A new row starts with the form's current period: the one from the arguments, or the one
        // last accepted in the e-WUŚ action.
        u.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(FPoczatek);
        u.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(FKoniec);
        UpdateFormState();
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates("[FORM]\n!EDIT\nJESTUPRAWNIENIE\n[USER]\nEDIT");
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć uprawnienie z wykazu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [&dm](TQelDBAction&) { dm.UprawnieniaUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) {
        if (FobjDaneWizyty)
            FobjDaneWizyty->Powiadom();
        UpdateFormState();
    };

    actEWUS = new TQelDBAction(QStringLiteral("e-WUŚ"), ActionList());
    actEWUS->setObjectName("actEWUS");
    actEWUS->SetActionStates("[FORM]\n!EDIT\n[USER]\nEDIT");
    actEWUS->BeforeTransaction = [this, &dm](TQelDBAction&) {
        if (!FobjDaneWizyty)
            throw SilentAbort();
        const std::string pytanie = "Czy generować uprawnienia z danych e-WUŚ / oświadczeń ?";
        // A closed dataset counts as empty, and IsEmpty is asked only of an open one. The warning
        // about removing the list appears only when there are rows to lose.
        const bool pusty = !dm.Uprawnienia.Active() || dm.Uprawnienia.IsEmpty();
        const bool tak = pusty ? AskYesNo(pytanie)
                               : AskYesNoLines({"UWAGA", "", "Wykaz uprawnień nie jest pusty i zostanie usunięty",
                                                pytanie});
        if (!tak)
            throw SilentAbort();
        dm.SwiadczeniaTestNFZiPodpisuBeforeInsert();
        // The dialog works on copies, so cancelling it leaves the form's period unchanged. An
        // unset WybierzOkres counts as cancelled.
        TDateTime poczatek = FPoczatek, koniec = FKoniec;
        if (!WybierzOkres || !WybierzOkres(poczatek, koniec))
            throw SilentAbort();
        FPoczatek = poczatek;
        FKoniec = koniec;
    };
    actEWUS->InsideTransaction = [this](TQelDBAction&) { Generuj(); };
    // FobjDaneWizyty needs no test here, since BeforeTransaction aborts without it. A text in
    // FBledy is not a failure: the old rows are already gone and the commit has happened, so it is
    // only reported.
    actEWUS->AfterCommit = [this](TQelDBAction&) {
        Otworz();
        FobjDaneWizyty->Powiadom();
        UpdateFormState();
        if (!FBledy.empty())
            InfoMessage(FBledy);
    };
    // Generuj may already have merged its deletions into the local data, and cancelling alone
    // would not bring those rows back. The list is therefore read again.
    actEWUS->AfterRollback = [this, &dm](TQelDBAction&) {
        dm.UprawnieniaAnuluj();
        Otworz();
    };

    auto* boczny = new QVBoxLayout(pnlUprawnienia);
    // The first element spells out the pair type so that the others can be plain braces. The order
    // here is the order of the buttons.
    for (const auto& [akcja, nazwa] : {std::pair<TQelCustomAction*, const char*>{actZapisz, "btZapisz"},
                                       {actAnuluj, "btAnuluj"},
                                       {actNowe, "btNowe"},
                                       {actUsun, "btUsun"},
                                       {actEWUS, "btEWUS"}}) {
        boczny->addWidget(ActionButton(akcja, nazwa, pnlUprawnienia));
    }
    boczny->addStretch(1);

    pmUprawnienia = new QMenu(this);
    pmUprawnienia->setObjectName("pmUprawnienia");
    AddActionMenuItem(pmUprawnienia, actEWUS, QStringLiteral("Generowanie uprawnień z danych e-WUŚ / oświadczeń"));
    pmUprawnienia->addSeparator();
    AddActionMenuItem(pmUprawnienia, actNowe, QStringLiteral("&Nowe uprawnienie"));
    AddActionMenuItem(pmUprawnienia, actZapisz, QStringLiteral("&Zapisz zmiany"));
    AddActionMenuItem(pmUprawnienia, actAnuluj, QStringLiteral("&Anuluj zmiany"));
    AddActionMenuItem(pmUprawnienia, actUsun, QStringLiteral("Usuń uprawnienie"));
    Wykaz->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives this position in viewport coordinates, hence the mapping through
    // viewport() and not through the grid.
    connect(Wykaz, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmUprawnienia->popup(Wykaz->viewport()->mapToGlobal(at)); });
}

void TfrmUprawnieniaDodatkowe::Install()
{
    // The binding is done once; a repeated call goes straight to the base Install.
    if (!Installed()) {
        // A missing parameter or one of another type gives null. The form then opens without data,
        // "Nowe" does nothing and the e-WUŚ action aborts.
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
        if (FobjDaneWizyty) {
            dm.SetObjDaneWizyty(FobjDaneWizyty);
            dm.Pacjenci = &FobjDaneWizyty->dmPacjenci().Pacjenci;
            SetUserState("EDIT", ArgsAsBoolean(0));
            FPoczatek = ArgsAsInteger(1);
            FKoniec = ArgsAsInteger(2);
            TQelClientDataSet& pacjenci = FobjDaneWizyty->dmPacjenci().Pacjenci;
            lblPesel->setText(QString::fromStdString(TrimmedTextIfPresent(pacjenci, "PESEL")));
            lblPacjent->setText(QString::fromStdString(TrimmedTextIfPresent(pacjenci, "NazwImieAdres")));
            // The module must already know the visit object, and rmkPodstawa receives the dataset
            // after it has been opened.
            Otworz();
            rmkPodstawa->Install(FobjDaneWizyty, nullptr, &dm.Uprawnienia, ArgsAsBoolean(0), false, true);
        }
        Wykaz->SetDataSet(&dm.Uprawnienia);
        // Registered after the first load, so that load does not refresh a form that is still
        // being set up.
        observer_ = dm.Uprawnienia.AddDataObserver([this] { UpdateFormState(); });
        pnlBledyNFZ->setVisible(Szpital());
        if (Szpital()) {
            // The static_cast relies on Szpital() having just confirmed the type with a
            // dynamic_cast.
            auto& szpital = static_cast<TobjSzpitala&>(*FobjDaneWizyty);
            // Joins the patient's and the visit's remarks with a line break only when both exist:
            // "A" and "B" give two lines, "B" alone gives one line without a leading break.
            std::string bledy = szpital.OpisBledowDlaNFZ_pacjent;
            if (!szpital.OpisBledowDlaNFZ_wizyta.empty())
                bledy += (bledy.empty() ? "" : "\n") + szpital.OpisBledowDlaNFZ_wizyta;
            mmBledyNFZ->setPlainText(QString::fromStdString(bledy));
            TQelClientDataSet& ruch = szpital.dmRuchSzpitalny().DaneRuchuSzpitalnego;
            edProblemNFZ->SetDataSource(&ruch, "Problem_NFZ");
            edOpisStatusuNFZ->SetDataSource(&ruch, "OpisStatusuNFZ");
        }
    }
    TqelEditForm::Install();
}

bool TfrmUprawnieniaDodatkowe::Szpital() const
{
    return FobjDaneWizyty && FobjDaneWizyty->RodzajObiektu() == "S" &&
           dynamic_cast<TobjSzpitala*>(FobjDaneWizyty) != nullptr;
}

// Does nothing without a visit object, so the dataset stays as it was.
void TfrmUprawnieniaDodatkowe::Otworz()
{
    if (FobjDaneWizyty)
        FdmSwiadczeniaPacjenta->UprawnieniaOtworz(*FobjDaneWizyty);
}

// Replaces the whole list for the period FPoczatek to FKoniec. It has to run inside the
// transaction of actEWUS, because the old rows are deleted before it is known whether new ones
// will be found.
void TfrmUprawnieniaDodatkowe::Generuj()
{
    TdmSwiadczeniaPacjenta& dm = *FdmSwiadczeniaPacjenta;
    TobjDaneWizyty& obj = *FobjDaneWizyty;
    TQelClientDataSet& u = dm.Uprawnienia;
    // These three guards last to the end of the method, so they cover the generators too, and they
    // are released on an exception as well.
    BezKontrolek zamrozony(u);
    ObslugaBledow bledy(dm);
    rekord::Klepsydra klepsydra;
    if (!u.Active())
        Otworz();
    // Each deletion shortens the dataset, so taking the first row until none is left skips
    // nothing.
    while (!u.IsEmpty()) {
        u.First();
        u.Delete();
    }
    // Zero means that no error is tolerated; a single failed row throws, before anything new is
    // generated.
    if (u.ApplyUpdates(0) > 0)
        throw Error("Nie usunięto uprawnień pobytu");
    // Clears the change log, so the deletions are not sent again with the next ApplyUpdates.
    u.MergeChangeLog();
    FBledy.clear();
    const bool szpital = obj.RodzajObiektu() == "S";
    GenerowanieUprawnienPobytu g;
    g.pobyt = obj.Pobyt();
    // For stay 15 and visit 3 the hospital object passes 15 and 0, other kinds pass 15 and 3.
    g.wizyta = szpital ? 0 : obj.Wizyta();
    g.przyjecie = FPoczatek;
    g.wypis = FKoniec;
    if (obj.RodzajObiektu() == "P")
        if (auto* ruch = obj.GetQelObjectAs<TdmRuchPrzychodni>("dmRuchPrzychodni"))
            g.plikPobytu = &ruch->RuchPrzychodni;
    // False sets a message instead of throwing, so the transaction still commits.
    if (!UprawnieniaPobytu(obj, dm, g))
        FBledy = kBrakEwus;
    // Runs for the hospital object even when the first generator found nothing; if both return
    // false, FBledy holds two lines.
    if (szpital && !UprawnieniaZeSwiadczen(obj, dm, obj.Pacjent(), obj.Pobyt(), FPoczatek))
        FBledy += (FBledy.empty() ? "" : "\n") + std::string(kBrakEwusSwiadczen);
}

void TfrmUprawnieniaDodatkowe::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet& u = FdmSwiadczeniaPacjenta->Uprawnienia;
    // These two states drive the action conditions: saving and cancelling need EDIT, deleting
    // needs a row and no edit in progress.
    SetFormState("EDIT", Editing(u));
    SetFormState("JESTUPRAWNIENIE", u.Active() && !u.IsEmpty());
}

void ZarejestrujUprawnieniaDodatkowe()
{
    // The test makes repeated calls harmless: an existing registration is left in place.
    if (!FormFactoryRegistered("TfrmUprawnieniaDodatkowe"))
        RegisterFormFactory("TfrmUprawnieniaDodatkowe", [] { return new TfrmUprawnieniaDodatkowe(); });
}

} // namespace qel
