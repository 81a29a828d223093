/*
 * Shows the prescription-number pools of one doctor or of all, and lets the user add, edit,
 * delete, close, import and print them. The actions, the grid and the edit panel work on one
 * dataset, dm_->NumeryRecept. ActionListQelTestForm turns its current record into form states, and
 * the state strings given in ZbudujAkcje say which of them each action needs. Database changes run
 * in the InsideTransaction handlers, with the list refreshed or read again afterwards. The
 * constructor builds the controls and actions, but data is opened and bound only in Install, once
 * the form's arguments are known.
 */
#include "fNumeryRecept.h"

#include "PlikNumerowRecept.h"
#include "PuleNumerowRecept.h"
#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "prnRecepty.h"
#include "sFirmy.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

#include <filesystem>

namespace qel {

namespace {

const char* const kPomoc =
    "16 cyfr nr recepty począwszy od 5-tej, wiodące zera można pominąć (dwie pierwsze cyfry nr recepty to zawsze 01 "
    "następne dwie to nr oddziału NFZ). Od 2013 pierwsze dwie cyfry mogą być inne i wtedy proszę je podać poniżej";

// The context holds pointers to the program's own formats and variables, not copies. With no
// program running it keeps its defaults.
ReceptyContext KontekstProgramu()
{
    ReceptyContext c;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Formats = &program->ProgramFormats();
        c.Variables = &program->ProgramVariables();
    }
    return c;
}

} // namespace

TfrmNumeryRecept::TfrmNumeryRecept(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmNumeryRecept");
    setWindowTitle(QStringLiteral("Numery recept"));
    auto& p = ActionList()->Params();
    // These names are read back in SetUserRights, which puts them in place of those in the
    // request.
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "NUMERYRECEPT");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    TdmSystem* system = dmSystem();
    // Checked before the module and the provider are made, as both come from the system module.
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmRecepty>(*system, KontekstProgramu());
    provider_ = system->NewProviders(1).front();
    // The checks query through a dataset and provider of their own, since NumeryRecept holds an
    // unsaved pool while they run.
    zapytanie_ = std::make_unique<TQelClientDataSet>();
    zapytanie_->Name = "ZapytaniePul";
    zapytanie_->SetProvider(provider_);
    Zbuduj();
    ZbudujAkcje();
    // The two choosers are replaceable members; these are the defaults with real dialogs. A
    // cancelled file dialog gives an empty name, which actZPliku takes as a silent abort.
    WybierzPlik = [this] {
        const QString plik = QFileDialog::getOpenFileName(
            this, QStringLiteral("Pobierz zestaw z pliku"), QString(),
            QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.*)"));
        return plik.toStdString();
    };
    WybierzLekarza = [this]() -> std::int64_t {
        FormRef<TskOsoby> sk;
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        // Not only users, with the licence numbers, on the doctors.
        o.args = {Arg(false), Arg(true), Arg(std::string("L"))};
        o.paramObject = &wybor;
        // The choice lands in the local `wybor`, so it can still be read after the form is
        // released. A cancelled choice returns 0, and the callers go on only with a key above 0.
        const bool ok = ExecuteForm(sk, o);
        ReleaseForm(sk);
        return ok ? wybor.IntOf("KLUCZ") : 0;
    };
}

TfrmNumeryRecept::~TfrmNumeryRecept()
{
    // The order matters: the observer, the edit controls and the grid let go of the dataset before
    // dm_ destroys it, and the query is closed and detached before its provider is given back. The
    // system module is asked for again, as it may be gone by now.
    if (dm_)
        dm_->NumeryRecept.RemoveDataObserver(observer_);
    wiazania_(nullptr);
    Grid->SetDataSet(nullptr);
    dm_.reset();
    zapytanie_->Close();
    zapytanie_->SetProvider(nullptr);
    if (TdmSystem* system = dmSystem(); system && provider_)
        system->FreeProvider(provider_);
}

void TfrmNumeryRecept::Zbuduj()
{
    lblLekarz = new QLabel(Client());
    lblLekarz->setObjectName("lblLekarz");
    ClientLayout()->addWidget(lblLekarz);
    rgZakres = new TQelRadioGroup(Client());
    rgZakres->setObjectName("rgZakres");
    rgZakres->SetCaption("Zakres");
    rgZakres->SetItems({"Wszystko", "Aktualne", "Zakończone"});
    rgZakres->SetColumns(3);
    // Starts on "Aktualne". OnChange is assigned at the end of this method, so this call does not
    // yet open the list.
    rgZakres->SetItemIndex(1);
    ClientLayout()->addWidget(rgZakres);

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    Grid = new TQelDBGrid(podzial);
    Grid->setObjectName("grdNumeryRecept");
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->SetColumns({{"OsobyNazwImie", "Lekarz"},
                      {"KASACHORYCH", "NFZ"},
                      {"DATA", "Data"},
                      {"OpisTypu", "Typ"},
                      {"NR_START", "Nr początkowy"},
                      {"NR_END", "Nr końcowy"},
                      {"Pula", "Pula"},
                      {"Zajete", "Zajęte"},
                      {"Wolne", "Wolne"},
                      {"Wykorzystano", "Recepty"},
                      {"NR_WOLNY", "Nr wolny"}});
    PanelEdycji = new QWidget(podzial);
    PanelEdycji->setObjectName("pnlEdycja");
    podzial->addWidget(Grid);
    podzial->addWidget(PanelEdycji);
    ClientLayout()->addWidget(podzial, 1);

    auto* pola = new QFormLayout(PanelEdycji);
    pola->setContentsMargins(0, 0, 0, 0);
    auto* data = new TQelDBDate(PanelEdycji);
    data->setObjectName("edData");
    pola->addRow(QStringLiteral("Data"), data);
    auto* nfz = new TQelDBComboBox(PanelEdycji);
    nfz->setObjectName("cbNFZ");
    // The branches as the data module and the patients form name them.
    nfz->SetDictionary("KasyChorych");
    pola->addRow(QStringLiteral("NFZ"), nfz);
    auto edycja = [this](const char* nazwa) {
        auto* e = new TQelDBEdit(PanelEdycji);
        e->setObjectName(nazwa);
        return e;
    };
    auto* lekarz = edycja("edLekarz");
    // Shows the doctor's name only; the doctor is changed with btLekarz, which writes the key to
    // LEKARZ. The institution below works the same way, through ZAKLAD.
    lekarz->setReadOnly(true);
    lekarz->SetLockable(false);
    btLekarz = new QPushButton(QStringLiteral("..."), PanelEdycji);
    btLekarz->setObjectName("btLekarz");
    auto* wierszLekarza = new QHBoxLayout;
    wierszLekarza->addWidget(lekarz, 1);
    wierszLekarza->addWidget(btLekarz);
    pola->addRow(QStringLiteral("Lekarz"), wierszLekarza);
    auto* zaklad = edycja("edZaklad");
    zaklad->setReadOnly(true);
    zaklad->SetLockable(false);
    btZaklad = new QPushButton(QStringLiteral("..."), PanelEdycji);
    btZaklad->setObjectName("btZaklad");
    btZakladCzysc = new QPushButton(QStringLiteral("X"), PanelEdycji);
    btZakladCzysc->setObjectName("btZakladCzysc");
    auto* wierszZakladu = new QHBoxLayout;
    wierszZakladu->addWidget(zaklad, 1);
    wierszZakladu->addWidget(btZaklad);
    wierszZakladu->addWidget(btZakladCzysc);
    pola->addRow(QStringLiteral("Dozodor"), wierszZakladu);
    auto* pomoc = new QLabel(QString::fromUtf8(kPomoc), PanelEdycji);
    pomoc->setObjectName("lblPomoc");
    pomoc->setWordWrap(true);
    pola->addRow(pomoc);
    auto* start = edycja("edNrStart");
    pola->addRow(QStringLiteral("Początek"), start);
    auto* koniec = edycja("edNrEnd");
    pola->addRow(QStringLiteral("Koniec"), koniec);
    auto* wolny = edycja("edNrWolny");
    pola->addRow(QStringLiteral("Nr wolny"), wolny);
    auto* poczatek = edycja("edPoczatek");
    // As many characters as PodzielNumerRecepty cuts for the leading digits.
    poczatek->setMaxLength(2);
    pola->addRow(QStringLiteral("Cyfry pocz."), poczatek);
    auto* typ = edycja("edTyp");
    typ->setReadOnly(true);
    typ->SetLockable(false);
    pola->addRow(QStringLiteral("Typ recepty"), typ);

    // Binds the edit controls in one call, or unbinds them when `ds` is null. Install and the
    // destructor share it, so a control added here is both attached and released. The control
    // pointers are captured by value, because the local variables end with this method.
    wiazania_ = [=](TQelClientDataSet* ds) {
        data->SetDataSource(ds, ds ? "DATA" : "");
        nfz->SetDataSource(ds, ds ? "KASACHORYCH" : "");
        lekarz->SetDataSource(ds, ds ? "OsobyNazwImie" : "");
        zaklad->SetDataSource(ds, ds ? "NazwaZakladu" : "");
        start->SetDataSource(ds, ds ? "NR_START" : "");
        koniec->SetDataSource(ds, ds ? "NR_END" : "");
        wolny->SetDataSource(ds, ds ? "NR_WOLNY" : "");
        poczatek->SetDataSource(ds, ds ? "POCZATEK" : "");
        typ->SetDataSource(ds, ds ? "OpisTypu" : "");
    };

    connect(btLekarz, &QPushButton::clicked, this, [this] {
        const std::int64_t klucz = WybierzLekarza ? WybierzLekarza() : 0;
        // Needs a pool already in edit, and is checked after the dialog closes; unlike the
        // institution buttons, this one does not start an edit itself.
        if (klucz <= 0 || !Edycja())
            return;
        dm_->NumeryRecept.FieldByName("LEKARZ").SetAsInteger(klucz);
        UpdateFormState();
    });
    connect(btZaklad, &QPushButton::clicked, this, [this] { WybierzZaklad(); });
    connect(btZakladCzysc, &QPushButton::clicked, this, [this] {
        TQelClientDataSet& n = dm_->NumeryRecept;
        // The button may be pressed on a pool that is only being viewed, so the edit is started
        // first. The cleared field becomes null rather than 0.
        if (!Editing(n))
            n.Edit();
        n.FieldByName("ZAKLAD").Clear();
        UpdateFormState();
    });
    // The range is a condition of the query, so a change reads the list again.
    rgZakres->OnChange = [this](TQelRadioGroup&) {
        Otworz();
        UpdateFormState();
    };
}

void TfrmNumeryRecept::WybierzZaklad()
{
    FormRef<TskZaklady> sk;
    TQelOpenDataObject wybor;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = &wybor;
    // Confirming without a chosen row counts as a cancel: the pool is put into edit only when
    // there is a key to write.
    const bool ok = ExecuteForm(sk, o) && wybor.IntOf("KLUCZ") > 0;
    ReleaseForm(sk);
    if (!ok)
        return;
    TQelClientDataSet& n = dm_->NumeryRecept;
    if (!Editing(n))
        n.Edit();
    n.FieldByName("ZAKLAD").SetAsInteger(wybor.IntOf("KLUCZ"));
    UpdateFormState();
}

void TfrmNumeryRecept::ZbudujAkcje()
{
    actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    // The [FORM] names are the states set in ActionListQelTestForm, with "!" for one that must be
    // off; the [USER] names are those set in SetUserRights. Here a pool can be edited while no
    // prescription has been written from it and the list is not that of the finished pools.
    actCanEdit->SetActionStates("[FORM]\nJESTPOZYCJA\n!SARECEPTY\n!ZAKONCZONE\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(PanelEdycji);

    actGridEnabled = new TQelAction(QString(), ActionList());
    actGridEnabled->setObjectName("actGridEnabled");
    // The grid and the range selector depend on no edit being open: moving to another row or
    // reading the list again would pull the record from under unsaved changes.
    actGridEnabled->SetActionStates("[FORM]\n!EDIT");
    actGridEnabled->LinkControl(Grid);
    actGridEnabled->LinkControl(rgZakres);

    actNowy = new TQelAction(QStringLiteral("&Nowy"), ActionList());
    actNowy->setObjectName("actNowy");
    actNowy->SetActionStates("[FORM]\n!EDIT\n!ZAKONCZONE\n[USER]\nNEW");
    // The new pool is appended before the doctor is asked for, so a cancelled choice leaves it
    // open in edit without a doctor, to be filled in with btLekarz or dropped with actAnuluj.
    actNowy->OnExecute = [this](TQelAction&) {
        dm_->NumeryRecept.Append();
        UpdateFormState();
        const std::int64_t klucz = WybierzLekarza ? WybierzLekarza() : 0;
        if (klucz > 0 && Edycja())
            dm_->NumeryRecept.FieldByName("LEKARZ").SetAsInteger(klucz);
        UpdateFormState();
    };

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setObjectName("actZapisz");
    actZapisz->SetActionStates("[FORM]\nEDIT\n[USER]\nEDIT");
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        // The check reads the other pools under the branch's lock row, in
        // the transaction of the save.
        SprawdzPule(*dm_, *zapytanie_);
        dm_->NumeryReceptZapisz();
    };
    // The stored row is read again, so that the figures in the grid follow the save.
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        dm_->NumeryReceptOdswiez();
        UpdateFormState();
    };

    actAnuluj = new TQelAction(QStringLiteral("Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        dm_->NumeryReceptAnuluj();
        UpdateFormState();
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates("[FORM]\n!EDIT\n!ZAKONCZONE\nJESTPOZYCJA\n!SARECEPTY\n[USER]\nNEW");
    // The question comes before the transaction, so none stays open while the user thinks.
    // SilentAbort ends the action without an error message.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć zestaw numerów recept ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { dm_->NumeryReceptUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // After a failed delete the dataset may no longer match the database, so the list is read
    // again.
    actUsun->AfterRollback = [this](TQelDBAction&) { Otworz(); };

    actZPliku = new TQelDBAction(QStringLiteral("Z pliku"), ActionList());
    actZPliku->setObjectName("actZPliku");
    actZPliku->SetActionStates("[FORM]\n!EDIT\n!ZAKONCZONE\n[USER]\nNEW");
    // The file is chosen and read before the transaction starts, so that no lock is held during
    // the dialog. The old text is cleared first: a cancelled choice must not leave an earlier file
    // behind.
    actZPliku->BeforeTransaction = [this](TQelDBAction&) {
        tekstPliku_.clear();
        const std::string plik = WybierzPlik ? WybierzPlik() : std::string();
        if (plik.empty())
            throw SilentAbort();
        std::error_code ec;
        // With an error code the test does not throw: a missing path, a directory or an unreadable
        // one all end in the message below.
        if (!std::filesystem::is_regular_file(plik, ec))
            throw Error("Brak podanego pliku");
        // A packed file gives its one entry's text; nothing is unpacked to
        // the disk. The bytes stay as they are: the XML declares its coding.
        tekstPliku_ = ReadPackedTextFile(plik, true, true);
    };
    actZPliku->InsideTransaction = [this](TQelDBAction&) {
        // The program's default branch; without a running program it is empty.
        const std::string kasa = TQelProgram::Current()
                                     ? TQelProgram::Current()->ProgramVariables().ReadAsString("Domyslne", "KCh", "")
                                     : std::string();
        const PlikNumerowRecept plik = CzytajPlikNumerowRecept(tekstPliku_, Trim(kasa));
        // Kept in a member until AfterCommit: the message about the blocks left out makes sense
        // only once the others are stored. Parsing runs inside the transaction, so an error in the
        // file takes the rollback path too.
        pominieteBloki_ = plik.Pominiete;
        ZapiszPuleZPliku(*dm_, *zapytanie_, plik, FDlaLekarza);
    };
    actZPliku->AfterCommit = [this](TQelDBAction&) {
        tekstPliku_.clear();
        // Read as a whole rather than refreshed, as an import can add several pools.
        Otworz();
        UpdateFormState();
        // The good blocks are stored; the user learns which were left out.
        std::string pominiete;
        for (const std::string& b : pominieteBloki_)
            pominiete += (pominiete.empty() ? "" : kMessageLineBreak) + b;
        // Emptied before the message is shown, so that the next import starts with no leftovers.
        pominieteBloki_.clear();
        if (!pominiete.empty())
            InfoMessage(pominiete);
    };
    // The pools of the file saved before the refused one went with the
    // transaction: the list is read again.
    actZPliku->AfterRollback = [this](TQelDBAction&) {
        tekstPliku_.clear();
        pominieteBloki_.clear();
        // Drops an append still open in the dataset before the list is opened again.
        dm_->NumeryReceptAnuluj();
        Otworz();
    };

    actZamknieciePuli = new TQelDBAction(QStringLiteral("Zamknij zestaw numerów"), ActionList());
    actZamknieciePuli->setObjectName("actZamknieciePuli");
    actZamknieciePuli->SetActionStates("[FORM]\n!EDIT\n!ZAKONCZONE\nJESTPOZYCJA\n!WYCZERPANE\n[USER]\nNEW");
    actZamknieciePuli->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("UWAGA\n\r\n\rTo działanie jest nieodwracalne\n\rCzy zamknąć zestaw numerów recept ?"))
            throw SilentAbort();
    };
    actZamknieciePuli->InsideTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& n = dm_->NumeryRecept;
        n.Edit();
        // Closing moves the first free number past the end: a pool 100-200 gets 201.
        // ActionListQelTestForm then sees NR_END below NR_WOLNY and sets WYCZERPANE, which turns
        // off this action and the printing of blanks. The range itself stays as it was, so
        // SprawdzPule is not needed.
        n.FieldByName("NR_WOLNY").SetAsInteger(FieldWhole(n, "NR_END") + 1);
        dm_->NumeryReceptZapisz();
    };
    actZamknieciePuli->AfterCommit = [this](TQelDBAction&) {
        dm_->NumeryReceptOdswiez();
        UpdateFormState();
    };
    // Leaves the edit begun in InsideTransaction; otherwise the form would stay in EDIT with the
    // moved number unsaved.
    actZamknieciePuli->AfterRollback = [this](TQelDBAction&) { dm_->NumeryReceptAnuluj(); };

    actPusteRecepty = new TQelAction(QStringLiteral("Druk pustych recept"), ActionList());
    actPusteRecepty->setObjectName("actPusteRecepty");
    actPusteRecepty->SetActionStates("[FORM]\n!EDIT\n!ZAKONCZONE\nJESTPOZYCJA\n!WYCZERPANE");
    actPusteRecepty->OnExecute = [this](TQelAction&) {
        FormRef<TqelForm>& okno = OknoDrukowaniaRecept();
        auto* prn = qobject_cast<TprnRecepty*>(okno.data());
        // A printout of blanks already on the screen is brought forward instead of opened anew. A
        // closed window gives a null `prn`, as qobject_cast passes null through.
        if (prn && prn->TrybPustych() && prn->isVisible()) {
            prn->show();
            prn->raise();
            return;
        }
        // While the flag is set PoZmianiePuli does nothing, so dataset moves made during the
        // opening do not close the window being opened. Both ways out must reset it, or later pool
        // changes would leave a stale printout on the screen.
        drukOtwierany_ = true;
        TQelClientDataSet& n = dm_->NumeryRecept;
        // Remembers which pool the printout belongs to; PoZmianiePuli compares the current LP with
        // it.
        pulaDruku_ = FieldWhole(n, "LP");
        try {
            DrukujPusteRecepty(this, *dm_);
        } catch (...) {
            drukOtwierany_ = false;
            throw;
        }
        drukOtwierany_ = false;
    };

    DodajPrzycisk(actNowy, "btNowy", 0);
    DodajPrzycisk(actZapisz, "btZapisz", 1);
    DodajPrzycisk(actAnuluj, "btAnuluj", 2);
    DodajPrzycisk(actUsun, "btUsun", 3);
    DodajPrzycisk(actZPliku, "btZPliku", 4);
    DodajPrzycisk(actPusteRecepty, "btPusteRecepty", 5);

    MenuPul = new QMenu(this);
    MenuPul->setObjectName("pmNumeryRecept");
    AddActionMenuItem(MenuPul, actNowy, QStringLiteral("&Nowy zestaw numerów"));
    AddActionMenuItem(MenuPul, actZPliku, QStringLiteral("Pobierz zestaw z pliku"));
    AddActionMenuItem(MenuPul, actZapisz, QStringLiteral("&Zapisz zmiany"));
    AddActionMenuItem(MenuPul, actAnuluj, QStringLiteral("Anuluj zmiany"));
    AddActionMenuItem(MenuPul, actUsun, QStringLiteral("Usuń zestaw numerów"));
    AddActionMenuItem(MenuPul, actZamknieciePuli, QStringLiteral("Zamknij zestaw numerów"));
    AddActionMenuItem(MenuPul, actPusteRecepty, QStringLiteral("Druk pustych recept"));
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area, and Qt gives the point in the coordinates of its viewport, so the
    // viewport does the mapping.
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MenuPul->popup(Grid->viewport()->mapToGlobal(at)); });
}

void TfrmNumeryRecept::SetUserRights(const UserRightsRequest& request)
{
    TQelProgram* program = TQelProgram::Current();
    // For the "L" group the three user states are set directly and the base class is not asked at
    // all. For the others the request goes on to it with the names stored in the constructor.
    if (program && Trim(program->UserGroup()) == "L") {
        // A doctor keeps the pools without a stored right.
        for (const char* s : {"SEEK", "EDIT", "NEW"})
            SetUserState(s, true);
        return;
    }
    auto& p = ActionList()->Params();
    UserRightsRequest r = request;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.Prawo = p.ReadAsString("USERRIGHTS", "PRAWO");
    r.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    r.Rodzaj = p.ReadAsString("USERRIGHTS", "RODZAJ");
    TqelEditForm::SetUserRights(r);
}

void TfrmNumeryRecept::Install()
{
    // The guard keeps a repeated call from adding a second observer. Argument 0 is the doctor's
    // key, with anything below 1 meaning all doctors, and argument 1 the name for the title, which
    // is added only when both are given.
    if (!Installed()) {
        FDlaLekarza = ArgsAsInteger(0);
        FNazwImie = Trim(ArgsAsString(1));
        setWindowTitle(QString::fromStdString(FDlaLekarza < 1 || FNazwImie.empty() ? std::string("Numery recept")
                                                                                     : "Numery recept - " + FNazwImie));
        TQelClientDataSet& n = dm_->NumeryRecept;
        // The list is opened before the controls, the observer and AfterScroll are attached, so
        // the first read does not call back into a form still being set up.
        Otworz();
        Grid->SetDataSet(&n);
        wiazania_(&n);
        observer_ = n.AddDataObserver([this] { UpdateFormState(); });
        n.AfterScroll = [this](TQelClientDataSet&) { PoZmianiePuli(); };
    }
    TqelEditForm::Install();
}

void TfrmNumeryRecept::Otworz()
{
    // The selector's index goes straight to the query: 0 all, 1 current, 2 finished. The order of
    // its items must therefore stay in step with the data module.
    dm_->NumeryReceptOtworz(rgZakres->ItemIndex(), FDlaLekarza);
    dm_->NumeryReceptDoEdycji();
}

void TfrmNumeryRecept::PoZmianiePuli()
{
    // A printout never shows another pool's blanks. The same pool read
    // again (its figures after blanks were taken) keeps it.
    if (drukOtwierany_)
        return;
    FormRef<TqelForm>& okno = OknoDrukowaniaRecept();
    auto* prn = qobject_cast<TprnRecepty*>(okno.data());
    if (!prn || !prn->TrybPustych())
        return;
    TQelClientDataSet& n = dm_->NumeryRecept;
    // An empty or closed list counts as pool 0, so a printout of a pool that has dropped out of
    // the list is closed as well.
    const std::int64_t lp = n.Active() && !n.IsEmpty() ? FieldWhole(n, "LP") : 0;
    if (lp != pulaDruku_)
        ReleaseForm(okno);
}

bool TfrmNumeryRecept::Edycja() const
{
    return dm_ && Editing(dm_->NumeryRecept);
}

void TfrmNumeryRecept::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet& n = dm_->NumeryRecept;
    // The states about a pool are tied to `jest`, so that no field is read from an empty list and
    // those states are then off.
    const bool jest = n.Active() && !n.IsEmpty();
    lblLekarz->setText(jest ? QString::fromStdString(TrimmedText(n, "OsobyNazwImie")) : QString());
    SetFormState("JESTPOZYCJA", jest);
    SetFormState("SARECEPTY", jest && n.FieldByName("Wykorzystano").AsFloat() > 0);
    // Used up when the first free number lies past the end: 100-200 with 201 free is, with 200
    // free it still has one number left.
    SetFormState("WYCZERPANE", jest && FieldWhole(n, "NR_END") < FieldWhole(n, "NR_WOLNY"));
    SetFormState("EDIT", Edycja());
    // Index 2 is "Zakończone", where adding, editing, deleting and printing are turned off.
    SetFormState("ZAKONCZONE", rgZakres->ItemIndex() == 2);
    // Asked only after the states above are set, since actCanEdit depends on them; earlier it
    // would answer for the previous record.
    const bool zmiana = actCanEdit && actCanEdit->QelActionActive();
    btLekarz->setVisible(zmiana);
    btZaklad->setVisible(zmiana);
    // The clear button shows only when there is an institution to remove.
    btZakladCzysc->setVisible(zmiana && jest && FieldWhole(n, "ZAKLAD") > 0);
}

void TfrmNumeryRecept::closeEvent(QCloseEvent* event)
{
    // The base class decides first, and may refuse the close; the printout must then stay, as the
    // form does.
    TqelEditForm::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The blanks' printout works on this form's module: it goes with it.
    FormRef<TqelForm>& okno = OknoDrukowaniaRecept();
    if (auto* prn = qobject_cast<TprnRecepty*>(okno.data()); prn && prn->TrybPustych())
        ReleaseForm(okno);
}

void ZarejestrujNumeryRecept()
{
    // A second call does nothing, so the registration may be asked for more than once.
    if (!FormFactoryRegistered("TfrmNumeryRecept"))
        RegisterFormFactory("TfrmNumeryRecept", [] { return new TfrmNumeryRecept(); });
}

} // namespace qel
