/*
 * Follows the workstation's telephone calls and ties them to the patient on the desk. Install
 * takes the visit controller, creates the TdmCentralaTel link and binds the controls to the
 * datasets of both; from then on a timer polls the link through Tik. Stany turns the situation of
 * the link and the desk into named form states, and the actions made in the constructor are
 * enabled by those states. The action methods therefore check little themselves and finish with a
 * state refresh. The controls must be detached from the link's datasets before the link is
 * destroyed.
 */
#include "fCentralaTel.h"

#include "QelFieldValues.h"

#include "LiniaTcpCentrali.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dCentralaTel.h"
#include "dDeklaracjeNFZ.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dlgKontakty.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kKolejnoscDeklaracji = "DK.Pacjent, DK.Numer, DK.Wersja";

// Active() is tested first, so a dataset that has not been opened counts as having no row and
// IsEmpty() is not asked of it.
bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// The layout is a vertical one by construction. The constructor relies on this when it casts
// layout() to QVBoxLayout to add nested rows, which a plain QLayout does not offer.
QGroupBox* Grupa(const char* tytul, QWidget* parent)
{
    auto* g = new QGroupBox(QString::fromUtf8(tytul), parent);
    new QVBoxLayout(g);
    return g;
}

} // namespace

TfrmCentralaTel::TfrmCentralaTel(QWidget* parent) : TqelForm(parent)
{
    setObjectName("TfrmCentralaTel");
    setWindowTitle(QString::fromUtf8(kTytul));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);

    // The state texts name the form states that Stany sets, with "!" before those that must be
    // off. Logging in or out is thus blocked during a call and while the desk is editing. A state
    // renamed here must be renamed in Stany too.
    actLogowanie = NowaAkcja("actLogowanie", "Zaloguj", "[FORM]\n!POLACZENIE\n!EDYCJAZEWNETRZNA", [this] { Logowanie(); });
    actIdentyfikacja = NowaAkcja("actIdentyfikacja", "", "[FORM]\n!ZALOGOWANY", nullptr);
    NowaAkcja("actZadzwonDoBiezacego", "Zadzwoń do pacjenta",
              "[FORM]\nZALOGOWANY\nJESTTELEFONBIEZACEGO\n!POLACZENIE\n!EDYCJAZEWNETRZNA\nGOTOWOSCDZWONIENIA",
              [this] { ZadzwonDoBiezacego(); });
    NowaAkcja("actTelefonDoPacjenta", "Dopisz telefon",
              "[FORM]\nJESTPACJENT\nZALOGOWANY\nPOLACZENIE\nNOWYNUMER\n!EDYCJAZEWNETRZNA",
              [this] { TelefonDoPacjenta(); });
    NowaAkcja("actPobierzPacjenta", "Pobierz dane pacjenta",
              "[FORM]\nZALOGOWANY\nPOLACZENIE\nJESTDZWONIACY\nDZWONIACYNIEBIEZACY\n!EDYCJAZEWNETRZNA",
              [this] { PobierzPacjenta(); });
    NowaAkcja("actDoKontaktow", "Dopisz do kontaktów", "[FORM]\nZALOGOWANY\nJESTDZWONIACY\n!KONTAKTBIEZACY",
              [this] { DoKontaktow(true); });
    actCanEditUwagi = NowaAkcja("actCanEditUwagi", "", "[FORM]\nJESTKONTAKT", nullptr);
    NowaAkcja("actZakonczPolaczenie", "Zakończ połączenie", "[FORM]\nZALOGOWANY\nPOLACZENIE",
              [this] { ZakonczPolaczenie(); });

    lStatus_ = new QLabel(this);
    lStatus_->setObjectName("lStatus");
    lStatus_->setWordWrap(true);
    uklad->addWidget(lStatus_);

    auto* wiersz = new QHBoxLayout();
    auto* lNr = new QLabel(QString::fromUtf8("Nr wewnętrzny"), this);
    cbNrWewnetrzny_ = new QComboBox(this);
    cbNrWewnetrzny_->setObjectName("cbNrWewnetrzny");
    cbNrWewnetrzny_->setEditable(true);
    lNr->setBuddy(cbNrWewnetrzny_);
    cbGrupa_ = new QComboBox(this);
    cbGrupa_->setObjectName("cbGrupa");
    cbGrupa_->hide();
    wiersz->addWidget(lNr);
    wiersz->addWidget(cbNrWewnetrzny_, 1);
    wiersz->addWidget(cbGrupa_);
    // The button is kept in a member because Stany changes its caption together with the action's,
    // between "Zaloguj" and "Wyloguj".
    btnLogowanie_ = ActionButton(actLogowanie, "btnLogowanie", this);
    wiersz->addWidget(btnLogowanie_);
    uklad->addLayout(wiersz);

    // The desk's patient.
    QGroupBox* gPacjent = Grupa("Bieżący pacjent", this);
    gPacjent->setObjectName("gbBiezacyPacjent");
    edPacjent_ = new TQelDBEdit(gPacjent);
    edPacjent_->setObjectName("NazwImieAdresTel");
    edPacjent_->SetReadOnly(true);
    edPacjent_->SetLockable(false);
    grdTelefony_ = new TQelDBGrid(gPacjent);
    grdTelefony_->setObjectName("grdTelefony");
    grdTelefony_->SetColumns({{"TELEFON", "Telefon"},
                              {"OPIS", "Opis"},
                              {"SMSY", "SMS-y"},
                              {"AKTUALNY", "Aktualny"},
                              {"ZAGRANICZNY", "Zagraniczny"}});
    auto* przyciskiPacjenta = new QHBoxLayout();
    przyciskiPacjenta->addWidget(ActionButton(Akcja("actZadzwonDoBiezacego"), "btnZadzwon", gPacjent));
    przyciskiPacjenta->addWidget(ActionButton(Akcja("actTelefonDoPacjenta"), "btnDopiszTelefon", gPacjent));
    chSmsy_ = new QCheckBox(QStringLiteral("SMS-y"), gPacjent);
    chSmsy_->setObjectName("chSmsy");
    chSmsy_->setChecked(true);
    przyciskiPacjenta->addWidget(chSmsy_);
    przyciskiPacjenta->addStretch(1);
    gPacjent->layout()->addWidget(edPacjent_);
    gPacjent->layout()->addWidget(grdTelefony_);
    static_cast<QVBoxLayout*>(gPacjent->layout())->addLayout(przyciskiPacjenta);
    uklad->addWidget(gPacjent, 2);

    // The current call.
    QGroupBox* gRozmowa = Grupa("Bieżąca rozmowa", this);
    gRozmowa->setObjectName("gbBiezacaRozmowa");
    auto* linia = new QHBoxLayout();
    auto* lNumer = new QLabel(QStringLiteral("Numer"), gRozmowa);
    edNumer_ = new QLineEdit(gRozmowa);
    edNumer_->setObjectName("edNumer");
    edNumer_->setReadOnly(true);
    lNumer->setBuddy(edNumer_);
    lStan_ = new QLabel(gRozmowa);
    lStan_->setObjectName("lStan");
    lBrakPacjenta_ = new QLabel(QStringLiteral("Brak pacjenta"), gRozmowa);
    lBrakPacjenta_->setObjectName("lBrakPacjenta");
    lBrakPacjenta_->setStyleSheet(QStringLiteral("color: red"));
    lBrakPacjenta_->hide();
    linia->addWidget(lNumer);
    linia->addWidget(edNumer_, 1);
    linia->addWidget(lStan_);
    linia->addWidget(lBrakPacjenta_);
    grdDzwoniacy_ = new TQelDBGrid(gRozmowa);
    grdDzwoniacy_->setObjectName("grdDzwoniacy");
    grdDzwoniacy_->SetColumns({{"NazwImie", "Nazwisko i imię", 200}, {"PESEL", "PESEL", 110}, {"Adres", "Adres", 420}});
    auto* przyciskiRozmowy = new QHBoxLayout();
    przyciskiRozmowy->addWidget(ActionButton(Akcja("actPobierzPacjenta"), "btnPobierz", gRozmowa));
    przyciskiRozmowy->addWidget(ActionButton(Akcja("actDoKontaktow"), "btnDoKontaktow", gRozmowa));
    chAutomatycznie_ =
        new QCheckBox(QString::fromUtf8("Do kontaktów automatycznie przy pobieraniu danych "), gRozmowa);
    chAutomatycznie_->setObjectName("chAutomatycznie");
    chAutomatycznie_->setChecked(true);
    przyciskiRozmowy->addWidget(chAutomatycznie_);
    przyciskiRozmowy->addStretch(1);
    przyciskiRozmowy->addWidget(
        ActionButton(Akcja("actZakonczPolaczenie"), "btnZakoncz", gRozmowa));
    static_cast<QVBoxLayout*>(gRozmowa->layout())->addLayout(linia);
    gRozmowa->layout()->addWidget(grdDzwoniacy_);
    static_cast<QVBoxLayout*>(gRozmowa->layout())->addLayout(przyciskiRozmowy);
    uklad->addWidget(gRozmowa, 2);

    // The notes.
    QGroupBox* gHistoria = Grupa("Historia kontaktów", this);
    gHistoria->setObjectName("gbHistoriaKontaktow");
    grdKontakty_ = new TQelDBGrid(gHistoria);
    grdKontakty_->setObjectName("grdKontakty");
    grdKontakty_->SetColumns(
        {{"Czas", "Czas kontaktu", 150}, {"Telefon", "Telefon", 110}, {"NazwImieAdres", "Nazwisko i imię, adres", 460}});
    auto* lUwagi = new QLabel(QStringLiteral("Uwagi"), gHistoria);
    mmUwagi_ = new TQelDBMemo(gHistoria);
    mmUwagi_->setObjectName("mmUwagi");
    mmUwagi_->setFixedHeight(60);
    lUwagi->setBuddy(mmUwagi_);
    gHistoria->layout()->addWidget(grdKontakty_);
    gHistoria->layout()->addWidget(lUwagi);
    gHistoria->layout()->addWidget(mmUwagi_);
    uklad->addWidget(gHistoria, 2);

    timer_ = new QTimer(this);
    timer_->setObjectName("tmrOdpytywanie");
    // One poll a second. The timer is started in Install, once the link exists, and not here.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { Tik(); });
}

TfrmCentralaTel::~TfrmCentralaTel()
{
    // The controls are children of the form and are deleted by the QWidget base after this
    // destructor and the members are done. Without the detaching below they would still point at
    // datasets of a link already gone. The flag and the stopped timer keep Tik from polling
    // meanwhile.
    niszczenie_ = true;
    timer_->stop();
    edPacjent_->SetDataSource(nullptr, {});
    grdTelefony_->SetDataSet(nullptr);
    grdDzwoniacy_->SetDataSet(nullptr);
    grdKontakty_->SetDataSet(nullptr);
    mmUwagi_->SetDataSource(nullptr, {});
    // The link logs the extension out as it goes.
    FdmCentralaTel.reset();
}

// Makes an action owned by the action list and finds its place there by object name, which is how
// Akcja looks it up later. An action given no work gets no OnExecute handler.
TQelAction* TfrmCentralaTel::NowaAkcja(const char* nazwa, const char* tytul, const char* stany,
                                       std::function<void()> praca)
{
    auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
    a->setObjectName(nazwa);
    a->SetActionStates(stany);
    if (praca)
        a->OnExecute = [praca = std::move(praca)](TQelAction&) { praca(); };
    return a;
}

// Linear search by object name. The constructor passes the result straight to ActionButton, so the
// action has to be created before the button that uses it.
TQelAction* TfrmCentralaTel::Akcja(const std::string& nazwa) const
{
    for (TQelCustomAction* a : ActionList()->Actions())
        if (a->objectName().toStdString() == nazwa)
            return qobject_cast<TQelAction*>(a);
    return nullptr;
}

bool TfrmCentralaTel::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the remarks saves a note being edited.
    if (watched == mmUwagi_ && event->type() == QEvent::FocusOut && FdmCentralaTel)
        RunHandler([this] { FdmCentralaTel->KontaktyZapisz(); });
    return TqelForm::eventFilter(watched, event);
}

void TfrmCentralaTel::Install()
{
    // The binding is done once; a repeated Install goes on to the base call and the state refresh.
    // The checks throw before the link is created, so a panel without a visit controller or a
    // database stays unbound.
    if (!Installed()) {
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak obiektu wizyty");
        TQelProgram* program = TQelProgram::Current();
        TdmSystem* system = dmSystem();
        if (!program || !system)
            throw Error("Brak połączenia z bazą danych");
        // The link gets its surroundings as callbacks: log, key, user, clock and line factory. The
        // user and the time are therefore read when the link asks for them and not fixed at this
        // moment.
        SrodowiskoCentrali s;
        s.Log = [program](const std::string& t) { program->LogAppend(t); };
        s.Klucz = [program] { return LoadSecretKey(program->IniFile()); };
        s.Uzytkownik = [program] { return static_cast<std::int64_t>(program->UserKey()); };
        s.CzasStacji = [] { return Now(); };
        s.NowaLinia = FabrykaLiniiTcpCentrali();
        FdmCentralaTel = std::make_unique<TdmCentralaTel>(
            *system, CzytajUstawieniaCentrali(program->ProgramVariables(), program->IniFile()), std::move(s));
        FdmCentralaTel->FormatDaty = program->DisplayDateFormat();
        // Wrong settings are reported but do not stop the installation, so the panel still opens
        // and shows the patient and his phones.
        if (!FdmCentralaTel->BladUstawien().empty())
            ErrorMessage(FdmCentralaTel->BladUstawien());
        TdmPacjenci& pacjenci = FobjPrzychodni->dmPacjenci();
        edPacjent_->SetDataSource(&pacjenci.Pacjenci, "NazwImieAdresTel");
        grdTelefony_->SetDataSet(&pacjenci.TelefonyPacjenta);
        grdDzwoniacy_->SetDataSet(&FdmCentralaTel->TelefonPacjenci);
        grdKontakty_->SetDataSet(&FdmCentralaTel->Kontakty);
        mmUwagi_->SetDataSource(&FdmCentralaTel->Kontakty, "UWAGI");
        // The filter is set after the link was created; eventFilter saves the note through that
        // link when the memo loses the focus.
        mmUwagi_->installEventFilter(this);
        for (const std::string& t : FdmCentralaTel->Telefony())
            cbNrWewnetrzny_->addItem(QString::fromStdString(t));
        // The combo is editable, so the workstation's own extension is shown even when it is not
        // among the listed ones.
        cbNrWewnetrzny_->setCurrentText(QString::fromStdString(FdmCentralaTel->NrWewnetrznyStacji()));
        cbGrupa_->addItem(QString::fromStdString(FdmCentralaTel->Grupa()));
        timer_->start();
    }
    TqelForm::Install();
    UpdateFormState();
}

void TfrmCentralaTel::OdswiezStany()
{
    // The desk may call this before the panel is installed; the call is then ignored.
    if (Installed())
        UpdateFormState();
}

void TfrmCentralaTel::Tik()
{
    if (niszczenie_ || !Installed() || !FdmCentralaTel)
        return;
    // Nothing is polled while logged out. A tick that arrives during a running poll is dropped, so
    // that polls do not nest; the next tick takes over.
    if (!FdmCentralaTel->Zalogowany() || FdmCentralaTel->Odpytywanie())
        return;
    // The situation is noted before the poll and compared after it, so the refresh runs on a real
    // change and not every second. The key is compared as well: if call 12 ends and call 13 begins
    // between two ticks, Polaczenie() is true both times and only the key shows the difference.
    const bool bylo = FdmCentralaTel->Polaczenie();
    const std::int64_t klucz = FdmCentralaTel->KluczPolaczenia();
    const bool rozmowa = FdmCentralaTel->Rozmowa(), zawieszona = FdmCentralaTel->Zawieszona();
    FdmCentralaTel->Odpytaj();
    if (bylo != FdmCentralaTel->Polaczenie() || klucz != FdmCentralaTel->KluczPolaczenia() ||
        rozmowa != FdmCentralaTel->Rozmowa() || zawieszona != FdmCentralaTel->Zawieszona()) {
        UpdateFormState();
        // The board's telephone button follows the call.
        if (auto* desk = qobject_cast<TprgVovarevared*>(FMasterForm.data()))
            desk->OdswiezStany();
    }
}

void TfrmCentralaTel::ActionListQelTestForm()
{
    TqelForm::ActionListQelTestForm();
    // The states may be tested before Install has set the controller and the link; Stany
    // dereferences both, hence the guard.
    if (FobjPrzychodni && FdmCentralaTel)
        Stany();
}

// Derives every form state and caption from the link, the desk's patient and the number field. It
// writes PolaczenieTelefoniczne on the controller too, so the desk sees the same call state as the
// panel. Some states are read from edNumer_, therefore the number is brought up to date first.
void TfrmCentralaTel::Stany()
{
    TdmCentralaTel& l = *FdmCentralaTel;
    SetFormState("EDYCJAZEWNETRZNA", EdycjaZewnetrzna);
    std::string status;
    if (l.Zalogowany()) {
        SetFormState("ZALOGOWANY", true);
        SetFormState("POLACZENIE", l.Polaczenie());
        FobjPrzychodni->PolaczenieTelefoniczne = l.Polaczenie();
        actLogowanie->setText(QStringLiteral("Wyloguj"));
        btnLogowanie_->setText(actLogowanie->text());
        status = "Jest połączenie z centralą";
        std::string stan;
        if (l.Polaczenie()) {
            edNumer_->setText(QString::fromStdString(l.Numer()));
            if (l.Rozmowa()) {
                status += ", trwa rozmowa z numerem " + l.Numer();
                stan = "Rozmowa";
            } else {
                status += ", trwa łączenie z numerem " + l.Numer();
                stan = "Łączenie";
            }
        } else if (l.OstatniePolaczenie() != 0) {
            // After the call has ended its number is taken from the field, which was filled while
            // the call was on and is left alone here. It is cleared when there has been no call at
            // all or after logging out.
            const std::string numer = edNumer_->text().toStdString();
            status += ", rozmowa z numerem " + numer + (l.Zawieszona() ? " zawieszona" : " zakończona");
            stan = l.Zawieszona() ? "Zawieszono" : "Zakończono";
        } else
            edNumer_->clear();
        lStan_->setText(QString::fromStdString(stan));
        // Shown during a call whose number brought up no patient; it goes off as soon as the call
        // ends or a patient is found.
        lBrakPacjenta_->setVisible(l.Polaczenie() && !MaWiersz(l.TelefonPacjenci));
    } else {
        SetFormState("ZALOGOWANY", false);
        SetFormState("POLACZENIE", false);
        actLogowanie->setText(QStringLiteral("Zaloguj"));
        btnLogowanie_->setText(actLogowanie->text());
        status = "Brak połączenia z centralą";
        FobjPrzychodni->PolaczenieTelefoniczne = false;
        lBrakPacjenta_->hide();
        edNumer_->clear();
        lStan_->clear();
    }
    // What the exchange refused last stands after the state.
    if (!l.BladCentrali().empty())
        status += " - " + l.BladCentrali();
    lStatus_->setText(QString::fromStdString(status));
    cbNrWewnetrzny_->setEnabled(!l.Zalogowany());
    cbGrupa_->setEnabled(!l.Zalogowany());

    TQelClientDataSet& pacjenci = FobjPrzychodni->dmPacjenci().Pacjenci;
    TQelClientDataSet& telefony = FobjPrzychodni->dmPacjenci().TelefonyPacjenta;
    // The controller must name a patient and the dataset must hold a row. Either one alone does
    // not enable the patient's actions.
    const bool jestPacjent = FobjPrzychodni->Pacjent() > 0 && MaWiersz(pacjenci);
    SetFormState("JESTPACJENT", jestPacjent);
    const bool jestDzwoniacy = MaWiersz(l.TelefonPacjenci);
    SetFormState("JESTDZWONIACY", jestDzwoniacy);
    // Taking the caller over makes sense when he is somebody else: with caller 25 and desk patient
    // 25 the state is off and "Pobierz dane pacjenta" stays disabled.
    SetFormState("DZWONIACYNIEBIEZACY",
                 jestDzwoniacy && l.TelefonPacjenci.FieldByName("KLUCZ").AsInteger() != FobjPrzychodni->Pacjent());
    const bool jestTelefon = jestPacjent && MaWiersz(telefony) && !TrimmedTextIfPresent(telefony, "TELEFON").empty();
    SetFormState("JESTTELEFONBIEZACEGO", jestTelefon);
    const std::string numer = Trim(edNumer_->text().toStdString());
    // Compares with the current phone row only. A number standing in another row still enables the
    // action, and TelefonDoPacjenta then goes through all rows and refuses it.
    SetFormState("NOWYNUMER", !numer.empty() && numer != TrimmedTextIfPresent(telefony, "TELEFON"));
    SetFormState("JESTKONTAKT", MaWiersz(l.Kontakty));
    // On when the current note belongs to the last call. With last call 57 and a note whose
    // POLACZENIE is 57, "Dopisz do kontaktów" is disabled, so the call is not noted twice. Without
    // a last call the key is 0 and nothing matches.
    SetFormState("KONTAKTBIEZACY", MaWiersz(l.Kontakty) && l.OstatniePolaczenie() != 0 &&
                                       l.Kontakty.FieldByName("POLACZENIE").AsInteger() == l.OstatniePolaczenie());
    SetFormState("GOTOWOSCDZWONIENIA", l.GotowoscDzwonienia());
    mmUwagi_->setReadOnly(!MaWiersz(l.Kontakty));
}

// --- the actions --------------------------------------------------------------------

void TfrmCentralaTel::Logowanie()
{
    TdmCentralaTel& l = *FdmCentralaTel;
    // One action serves both directions, chosen by the link's present state. Logging out is
    // confirmed first; logging in needs a non-blank extension, which is handed to the link before
    // Loguj.
    if (l.Zalogowany()) {
        if (!AskYesNo("Czy wylogować sie z centrali ?"))
            return;
        l.Wyloguj();
    } else {
        const std::string ext = Trim(cbNrWewnetrzny_->currentText().toStdString());
        if (ext.empty())
            throw Error("Brak numeru wewnętrznego");
        l.SetGrupa("GRP?");
        l.SetNr_wewn(ext);
        l.Loguj();
    }
    UpdateFormState();
}

void TfrmCentralaTel::ZadzwonDoBiezacego()
{
    // Dials the number of the current row in the patient's phones, so the selection in the grid
    // decides. The action's states have already made sure that the number is not blank.
    const std::string numer = TrimmedTextIfPresent(FobjPrzychodni->dmPacjenci().TelefonyPacjenta, "TELEFON");
    if (!AskYesNo("Czy zadzwonić na numer " + numer + " ?"))
        return;
    FdmCentralaTel->Zadzwon(numer);
    UpdateFormState();
}

void TfrmCentralaTel::ZakonczPolaczenie()
{
    // The question warns that this is an emergency step: the user confirms that the call is really
    // over before the panel closes it.
    if (!AskYesNoLines({"To jest działanie awaryjne", "Czy połączenie rzeczywiście jest zakończone ?"}))
        return;
    FdmCentralaTel->ZamknijPolaczenie(false);
    UpdateFormState();
}

void TfrmCentralaTel::TelefonDoPacjenta()
{
    if (!AskYesNo("Czy dopisać nowy numer do telefonów pacjenta ?"))
        return;
    const std::string numer = Trim(edNumer_->text().toStdString());
    TQelClientDataSet& telefony = FobjPrzychodni->dmPacjenci().TelefonyPacjenta;
    if (MaWiersz(telefony)) {
        // The search for a duplicate moves the cursor. The bookmark brings back the user's row
        // both when the number is found and when it is not.
        const TBookmark b = telefony.GetBookmark();
        for (telefony.First(); !telefony.Eof(); telefony.Next())
            if (Trim(telefony.FieldByName("TELEFON").AsString()) == numer) {
                telefony.GotoBookmark(b);
                throw Error("Numer już jest w wykazie");
            }
        telefony.GotoBookmark(b);
    }
    telefony.Append();
    telefony.FieldByName("TELEFON").SetAsString(numer);
    telefony.FieldByName("SMSY").SetAsString(chSmsy_->isChecked() ? "T" : "N");
    try {
        telefony.Post();
    } catch (...) {
        // A failed Post can leave the dataset in insert with the unsaved phone. The row is
        // withdrawn before the error goes on, so the grid does not keep a half-made entry.
        if (telefony.State() == TDataSetState::dsInsert)
            telefony.Cancel();
        throw;
    }
    // The number had no known owner when the call came in. Now that it belongs to the patient, the
    // search is repeated so that the caller list can show him.
    if (!MaWiersz(FdmCentralaTel->TelefonPacjenci))
        FdmCentralaTel->WyszukajPacjentow(numer);
    UpdateFormState();
}

void TfrmCentralaTel::PobierzPacjenta()
{
    TdmCentralaTel& l = *FdmCentralaTel;
    if (!MaWiersz(l.TelefonPacjenci))
        return;
    const std::int64_t pacjent = l.TelefonPacjenci.FieldByName("KLUCZ").AsInteger();
    if (pacjent <= 0)
        return;
    auto* desk = qobject_cast<TprgVovarevared*>(FMasterForm.data());
    // The desk's patient windows are closed before the patient changes, so none of them stays open
    // on the previous one.
    if (desk)
        desk->ZamknijFormatkiPacjenta();
    TdmPacjenci& pacjenci = FobjPrzychodni->dmPacjenci();
    pacjenci.SetKluczPacjenta(pacjent);
    TQelClientDataSet& telefony = pacjenci.TelefonyPacjenta;
    // Moves the phone grid to the calling number, which makes it the current row that
    // ZadzwonDoBiezacego would dial.
    const std::string numer = Trim(l.Numer());
    if (MaWiersz(telefony))
        for (telefony.First(); !telefony.Eof(); telefony.Next())
            if (Trim(telefony.FieldByName("TELEFON").AsString()) == numer)
                break;
    // Eof here means that no phone matched, so the cursor returns to the first row. An empty
    // dataset is left as it is.
    if (telefony.Active() && telefony.Eof() && !telefony.IsEmpty())
        telefony.First();
    FobjPrzychodni->PacjentRejestracji(pacjent, 0, true, false, 0);
    if (FobjPrzychodni->POZ() && desk && desk->DeklaracjeNFZ())
        desk->DeklaracjeNFZ()->DeklaracjeNFZOtworz(*FobjPrzychodni, kKolejnoscDeklaracji);
    // The same test as for KONTAKTBIEZACY: a last call that already has its note does not get
    // another one from the automatic entry.
    const bool notkaOstatniego = MaWiersz(l.Kontakty) && l.OstatniePolaczenie() != 0 &&
                                 l.Kontakty.FieldByName("POLACZENIE").AsInteger() == l.OstatniePolaczenie();
    // Runs after PacjentRejestracji, because DoKontaktow stores the controller's Pobyt() in the
    // note. No question is asked, the checkbox being the consent.
    if (chAutomatycznie_->isChecked() && !notkaOstatniego)
        DoKontaktow(false);
    UpdateFormState();
    if (desk)
        desk->OdswiezStany();
}

void TfrmCentralaTel::DoKontaktow(bool APytaj)
{
    TdmCentralaTel& l = *FdmCentralaTel;
    if (APytaj && !AskYesNo("Czy dopisać bieżącą rozmowę do kontaktów ?"))
        return;
    // The note is written for the patient chosen in the caller list, who need not be the desk's
    // patient. Without a caller there is nothing to write.
    if (!MaWiersz(l.TelefonPacjenci))
        return;
    l.DoKontaktow("R", l.TelefonPacjenci.FieldByName("KLUCZ").AsInteger(), FobjPrzychodni->Pobyt());
    UpdateFormState();
}

void ZarejestrujCentraleTel()
{
    // The static flag makes repeated calls harmless, so any module needing the panel may call
    // this.
    static bool zarejestrowane = false;
    if (zarejestrowane)
        return;
    zarejestrowane = true;
    RegisterFormFactory("TfrmCentralaTel", [] { return new TfrmCentralaTel(); });
    ZarejestrujKontakty();
}

} // namespace qel
