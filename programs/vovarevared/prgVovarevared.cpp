/*
 * Runs the main window of a clinic's registration desk. The constructor registers form factories
 * and builds the actions, then the menus and side panels that look those actions up by name. After
 * login KrokLogowania builds the controller obj_ with its portals, patient search and declaration
 * module, fills the unit and laboratory menus and sets the user's rights; WyborRejestracji then
 * binds one unit and opens its forms. Searches and visit actions load a patient or visit into
 * obj_, and ActionListQelTestForm turns the state of its data sets into the flags that enable
 * actions and block closing during an edit. ZwolnijObiektPrzychodni takes the login's objects
 * apart in an order that keeps raw pointers between them valid.
 */
#include "prgVovarevared.h"

#include "fDefinicjeKartPacjenta.h"
#include "fHarmonogramSzczepien.h"
#include "MenuCzasuPracy.h"
#include "ERozliczenia.h"
#include "PortaleProgramu.h"
#include "QelControls.h"
#include "QelCodePages.h"
#include "QelDialogs.h"
#include "QelControlsProgram.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelMenuItems.h"
#include "QelNiedostepne.h"
#include "QelRights.h"
#include "QelSchemaVersion.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SlownikiFinansowe.h"
#include "WyszukiwaniePacjentaWOknie.h"
#include "SlownikiZwolnien.h"
#include "UslugiFirm.h"
#include "dDataBase.h"
#include "dDeklaracjeNFZ.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSAOAP_NFZ.h"
#include "dSystem.h"
#include "fDoLaboratorium.h"
#include "fDokumentyRozne.h"
#include "fGrafikPracyPrzychodni.h"
#include "fRejestracja.h"
#include "oVovarevared.h"
#include "prnRejestracja.h"
#include "fSMSMail.h"
#include "oFinanse.h"
#include "tmpDokumentyKsiegowe.h"
#include "fPobranieSMS.h"
#include "fPakietyPacjenta.h"
#include "dSMSMail.h"
#include "QelSecret.h"
#include "sWykazyRejestracji.h"
#include "wZmianaOpiekuna.h"
#include "prnDeklaracjeNFZ.h"
#include "prnKolejkiOczekujacych.h"
#include "fDeklaracjeNFZ.h"
#include "zus_edycje.h"
#include "TestyNFZ.h"
#include "WydrukiProgramu.h"
#include "fCentralaTel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {
constexpr const char* kProgramId = "VOVAREVARED";
constexpr const char* kProgramName = "Rejestracja przychodni lekarskiej";
constexpr const char* kTytulOkna = "Vovarevared lekarska";
constexpr double kProgramVersion = 17.62;
// Shared by the logout and the window close, which both refuse while the EDIT flag is set.
constexpr const char* kNajpierwZakonczEdycje = "Najpierw proszę zakończyć lub anulować edycję";
// One sort order for both places that open the declarations, the patient actions and the state
// handler, so the list does not reorder when the other one loads it.
constexpr const char* kKolejnoscDeklaracji = "DK.Pacjent, DK.Numer, DK.Wersja";

// TDateTime counts days from 30 December 1899 with the time as a fraction; the cast drops the
// fraction. For example 2.75 gives 1 January 1900.
QDate DoQDate(TDateTime d) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(d)); }
// The reverse of DoQDate: the result is a whole number, so it stands for midnight. 1 January 1900
// gives 2.0, and an invalid QDate gives 0.
TDateTime ZQDate(const QDate& d) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(d)); }
// Active() is tested first, so a closed data set is never asked whether it is empty.
bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }
bool WEdycji(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}


// Enter without Shift, Ctrl or Alt runs the search with the text; leaving
// the edit empties it.
class WyszukiwanieWPolu : public QObject {
public:
    // The edit becomes the parent of this filter, so Qt deletes the filter together with the edit
    // and the creator need not keep the pointer.
    WyszukiwanieWPolu(QLineEdit* pole, std::function<void(const std::string&)> szukaj)
        : QObject(pole), pole_(pole), szukaj_(std::move(szukaj))
    {
        pole->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Clearing falls through to the final return false, so the edit still receives its focus
        // event and finishes its own handling.
        if (e->type() == QEvent::FocusOut) {
            pole_->clear();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Both Return and the keypad's Enter count. The keypad modifier that Qt adds to the
            // latter is not in the excluded mask, so it does not block the search.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
                const std::string tekst = Trim(pole_->text().toStdString());
                if (!tekst.empty()) {
                    // A search may throw, for instance when no patient has the number. Qt does not
                    // support exceptions passing through its event delivery, so the error is shown
                    // here.
                    try {
                        szukaj_(tekst);
                    } catch (const std::exception& ex) {
                        HandleException(ex);
                    }
                }
                // A plain Enter is consumed even when the text is empty, so the key goes no
                // further than this field.
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* pole_;
    std::function<void(const std::string&)> szukaj_;
};

} // namespace


TprgVovarevared::TprgVovarevared(QWidget* parent)
    : TqelProg(kProgramId, kTytulOkna, parent),
      program_(std::make_unique<TQelProgram>(kProgramId, kProgramName, kProgramVersion, kSchemaVersion)),
      session_(std::make_shared<ProgramSession>(*program_))
{
    SetSession(session_);
    InstalujSlownikiGenerowane(*program_);
    // Factories live in a registry outside this window, so each name is tested first and a second
    // window does not register it again.
    if (!FormFactoryRegistered("TfrmPacjenci"))
        RegisterFormFactory("TfrmPacjenci", [] { return new TfrmPacjenci(); });
    if (!FormFactoryRegistered("TfrmRejestracja"))
        RegisterFormFactory("TfrmRejestracja", [] { return new TfrmRejestracja(); });
    ZarejestrujWykazyRejestracji();
    ZarejestrujGrafikPracyPrzychodni();
    ZarejestrujCentraleTel();
    ZarejestrujZmianyDeklaracji();
    ZarejestrujZestawieniaDeklaracji();
    ZarejestrujKolejkiOczekujacych();
    ZarejestrujSMSMail();
    ZarejestrujPobranieSMS();
    ZarejestrujPakietyPacjenta();
    // The received SMS and the notices work on the send lists over the
    // database, set from the program variables.
    SetSMSMailMaker([program = program_.get()](TdmSystem* system) -> std::unique_ptr<TdmSMSMail> {
        // Keeps a bare pointer to the program, so the destructor has to remove this maker before
        // program_ goes. The secret key is read through a function when it is asked for, not when
        // the module is made.
        if (!system)
            return nullptr;
        TQelParamList& ini = program->IniFile();
        return UtworzModulSMSMail(*system, &program->ProgramVariables(), [&ini] { return LoadSecretKey(ini); },
                                  program->ProgramFormats().ReadAsString("Display", "DateFormat", "dd-mm-yyyy"));
    });
    ZarejestrujDeklaracjePacjenta();
    ZarejestrujDefinicjeKartPacjenta();
    ZarejestrujHarmonogramSzczepien();
    if (!FormFactoryRegistered("TprnRejestracja"))
        RegisterFormFactory("TprnRejestracja", [] { return new TprnRejestracja(); });
    // The patient's documents, shared with the office.
    ZarejestrujDokumentyRozne();
    zus::ZarejestrujEdycjeZla();
    if (!FormFactoryRegistered("TfrmDoLaboratorium"))
        RegisterFormFactory("TfrmDoLaboratorium", [] { return new TfrmDoLaboratorium(); });
    TQelProgram::RegisterDefaultParams("Pacjenci", PatientDictionariesText());
    TQelProgram::RegisterDefaultParams("Oswiadczenia", StatementDictionariesText());
    TQelProgram::RegisterDefaultParams("Pobyty", StayDictionariesText());
    TQelProgram::RegisterDefaultParams("NazwyPanstwISO", NazwyPanstwISOText());

    menuRejestracja_ = menuBar()->addMenu(QStringLiteral("Rejestracja przychodni"));
    menuRejestracja_->setObjectName("menuRejestracja");
    mitRejestracja_ = menuRejestracja_->addMenu(QStringLiteral("Wybierz rejestrację"));
    mitRejestracja_->setObjectName("mitRejestracja");
    // Stays disabled until KrokLogowania has found at least one registration unit for the user.
    mitRejestracja_->setEnabled(false);

    lEdycja_ = new QLabel(QStringLiteral("EDYCJA"), this);
    lEdycja_->setObjectName("LEdycja");
    lEdycja_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    statusBar()->addPermanentWidget(lEdycja_);
    lEdycja_->setVisible(false);
    // A QLabel has no clicked signal, so this window's eventFilter watches for the mouse on it.
    lEdycja_->installEventFilter(this);

    // The actions must exist before the panels: Przycisk and the LinkControl calls look them up by
    // name and use the result unchecked.
    UtworzAkcje();
    UtworzPanele();

    AfterLogin = [this] { KrokLogowania(); };
    // The flags are refreshed first because EDIT is only as recent as the last pass of the state
    // handler. The throw stops the logout before the REJESTRACJA state is dropped.
    actLogout->BeforeExecute = [this](TQelAction&) {
        OdswiezStany();
        if (ActionList()->GetFormState("EDIT"))
            throw Error(kNajpierwZakonczEdycje);
        ActionList()->SetFormState("REJESTRACJA", false);
    };
    actLogout->AfterExecute = [this](TQelAction&) {
        if (FConnected)
            return;   // the logout was refused
        // The visit forms go before the controller they work on.
        ReleaseForm(skPobytyRejestracji);
        ZwolnijObiektPrzychodni();
        // The entries of these menus carry unit and laboratory keys read for the user who has just
        // left; the next login fills the menus again.
        mitRejestracja_->clear();
        mnRejestracja_->clear();
        mnLaboratorium_->clear();
        mnDoLaboratorium_->clear();
        // Hidden until the next login decides anew, from the documents database, the price lists
        // and the kind of unit.
        Akcja("actDokumenty")->SetHidden(true);
        Akcja("actRozliczaniePacjenta")->SetHidden(true);
        Akcja("actDeklaracje")->SetHidden(true);
        mitRejestracja_->setEnabled(false);
        lEdycja_->setVisible(false);
        setWindowTitle(QString::fromUtf8("S.TARVEL ") + QString::fromUtf8(kTytulOkna));
    };
}

// The mail maker goes first because it holds a bare pointer to program_. While still connected,
// the forms close before the controller is freed, and the controller is freed before the session
// logs out. Errors from closing forms are swallowed, since an exception leaving a destructor would
// end the program.
TprgVovarevared::~TprgVovarevared()
{
    SetSMSMailMaker({});
    if (FConnected) {
        try {
            CloseChildForms();
        } catch (...) {
        }
        ZwolnijObiektPrzychodni();
        session_->Logout();
        SetFormEnvironment(nullptr);
    }
}

void TprgVovarevared::FormCreate(const std::vector<std::string>& arguments)
{
    TqelProg::FormCreate(arguments);
    program_->LoadIniFile(IniPath());
    // The login panel stays open after login: the unit choice folds it.
    FCloseLogowanieAfterLogin = false;
    if (CategoryPanels())
        CategoryPanels()->setCurrentWidget(cpPolaczenie());
    const QDate dzis = DoQDate(Today());
    // Today is both the upper limit and the starting value, so the desk cannot pick a future date.
    // The change signal fired here finds no controller yet and does nothing; the date is copied
    // when the controller is made.
    dataRejestracji_->setMaximumDate(dzis);
    dataRejestracji_->setDate(dzis);
    FObslugaKomunikatow = true;
}

// The base class closes the forms first, then the controller they read is freed, but only during a
// logout. In any other call the controller stays for further work. The logout's AfterExecute frees
// it once more and then finds obj_ already empty.
void TprgVovarevared::CloseChildForms()
{
    TqelProg::CloseChildForms();
    if (FInLogout)
        ZwolnijObiektPrzychodni();
}

// Linear search by exact, case-sensitive object name; gives null when nothing matches. Callers
// here use the result without a test, so renaming an action means changing each place that asks
// for it.
TQelCustomAction* TprgVovarevared::Akcja(const std::string& nazwa) const
{
    for (TQelCustomAction* a : ActionList()->Actions())
        if (a->objectName().toStdString() == nazwa)
            return a;
    return nullptr;
}

void TprgVovarevared::UtworzAkcje()
{
    TQelActionList* lista = ActionList();
    // The state text has one flag per line under [FORM], [USER] or [SYSTEM], with "!" for a flag
    // that must be off. The form and system flags come mostly from ActionListQelTestForm, the user
    // flags from the login step and the unit choice. A misspelt flag is not reported here.
    auto akcja = [&](const char* tytul, const char* nazwa, const char* stany, void (TprgVovarevared::*praca)()) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(ZPolaczeniem(stany));
        // Without a method the action only carries states: actRejestracja governs the unit button
        // and actDataEnabled the date field, and neither does any work when triggered.
        if (praca)
            a->OnExecute = [this, praca](TQelAction&) { (this->*praca)(); };
        return a;
    };
    akcja("Rejestracja", "actRejestracja", "[FORM]\n!EDIT\n[USER]\nREJESTRACJA", nullptr);
    akcja("&Nowy", "actNowyPacjent", "[FORM]\n!EDIT\n[USER]\nPACJENCINEW", &TprgVovarevared::NowyPacjent);
    akcja("&Szukaj", "actSzukajPacjenta", "[FORM]\n!EDIT\n[USER]\nPACJENCISEEK", &TprgVovarevared::SzukajPacjenta);
    akcja("Osobowe", "actOsobowe", "[FORM]\nJESTPACJENT\n[USER]\nPACJENCISEEK", &TprgVovarevared::PokazDaneOsobowe);
    // Reads as: a unit is chosen, a patient is loaded, no visit is loaded, nothing is being
    // edited, and the user has the NEW right. With a visit already loaded JESTPOBYT is on and the
    // button goes grey.
    akcja("&Utwórz", "actUtworz", "[FORM]\nREJESTRACJA\nJESTPACJENT\n!JESTPOBYT\n!EDIT\n[USER]\nNEW",
          &TprgVovarevared::UtworzWizyte);
    // Unlike its neighbours this one needs an edit in progress, so it must not list !EDIT.
    akcja("Anuluj", "actAnuluj", "[FORM]\nPOBYTEDIT", &TprgVovarevared::AnulujWizyte);
    akcja("Wyczyść", "actWyczysc", "[FORM]\nJESTPACJENT\n!EDIT", &TprgVovarevared::WyczyscPacjenta);
    akcja("Pokaż", "actWizyta", "[FORM]\nREJESTRACJA", &TprgVovarevared::PokazWizyte);
    akcja("actDataEnabled", "actDataEnabled", "[FORM]\nREJESTRACJA", nullptr);
    akcja("poprze&Dnia", "actPoprzednia", "[FORM]\n!EDIT\nREJESTRACJA", &TprgVovarevared::PoprzedniaWizyta);
    akcja("Historia", "actHistoriaPobytow", "[FORM]\nREJESTRACJA\nJESTPACJENT\n!EDIT\n[USER]\nPACJENCISEEK",
          &TprgVovarevared::HistoriaPobytow);
    akcja("&Grafik", "actGrafik", "[FORM]\nREJESTRACJA", &TprgVovarevared::PokazGrafik);
    akcja("&Drukuj", "actDrukuj", "[FORM]\n!EDIT\n[USER]\nPRNREJESTRACJA", &TprgVovarevared::Drukuj);
    akcja("Rezerwa", "actRezerwa", "[FORM]\nREJESTRACJA\n!EDIT", &TprgVovarevared::Rezerwa);
    akcja("Umowa z firmą", "actUmowaZFirma",
          "[SYSTEM]\nPOBYTDOSTEPNY\n[FORM]\nREJESTRACJA\nJESTPACJENT\n!EDIT\nUMOWAZFIRMA",
          &TprgVovarevared::UmowaZFirma);
    akcja("Dokumenty", "actDokumenty",
          "[FORM]\nJESTPACJENT\nJESTPOBYT\n!EDIT\n[USER]\nPACJENCISEEK\nDOKUMENTY", &TprgVovarevared::Dokumenty);
    // Shown only after a login that finds the documents database connected.
    Akcja("actDokumenty")->SetHidden(true);
    // No handler: its button and menu item carry the laboratories.
    akcja("Do laboratorium", "actDoLaboratorium",
          "[SYSTEM]\nPOBYTDOSTEPNY\n[FORM]\nDOLABORATORIUM\nREJESTRACJA\nJESTPACJENT\n!EDIT\n[USER]\nNEW", nullptr);
    // Saving and deleting are database actions: their work is in InsideTransaction and uses the
    // runner that KrokLogowania hands to the action list.
    actZapisz_ = new TQelDBAction(QStringLiteral("&Zapisz"), lista);
    actZapisz_->setObjectName("actZapisz");
    actZapisz_->SetActionStates(ZPolaczeniem("[FORM]\nPOBYTEDIT\n[USER]\nEDIT"));
    actZapisz_->InsideTransaction = [this](TQelDBAction&) { ZapiszWizyte(); };
    actUsun_ = new TQelDBAction(QString::fromUtf8("Usuń"), lista);
    actUsun_->setObjectName("actUsun");
    actUsun_->SetActionStates(ZPolaczeniem("[SYSTEM]\nPOBYTDOSTEPNY\n[FORM]\nREJESTRACJA\nJESTPOBYT\n!EDIT\n[USER]\nNEW"));
    // The question comes before the transaction starts, so none is held open while the user
    // thinks. Answering no throws, and UsunWizyte is not reached.
    actUsun_->BeforeTransaction = [this](TQelDBAction&) {
        if (!PytanieUsuniecia())
            throw SilentAbort();
    };
    actUsun_->InsideTransaction = [this](TQelDBAction&) { UsunWizyte(); };
    // Must stay ahead of the panels, which ask for actions not created above, such as actPakiety,
    // actDeklaracje and actSprawdzenieEWUS.
    UtworzAkcjeFormatek();
    // The main menu: the units, the visit's and the patient's actions.
    UtworzMenuGlowne();
}

// The button takes its caption from the action once, triggers it on click and is linked to it for
// its states. It is appended to the panel's layout, so the panel must already have one, and the
// order of calls is the order on screen.
QPushButton* TprgVovarevared::Przycisk(QWidget* panel, const char* akcja, const char* nazwa)
{
    TQelCustomAction* a = Akcja(akcja);
    auto* b = new QPushButton(a->text(), panel);
    b->setObjectName(nazwa);
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    a->LinkControl(b);
    panel->layout()->addWidget(b);
    return b;
}

void TprgVovarevared::UtworzPanele()
{
    QToolBox* panele = CategoryPanels();
    // "Logowanie": the registration units' button under the login buttons.
    auto* lp = qobject_cast<QVBoxLayout*>(cpPolaczenie()->layout());
    btnRejestracja_ = new QToolButton(cpPolaczenie());
    btnRejestracja_->setObjectName("btnRejestracja");
    btnRejestracja_->setText(QStringLiteral("Rejestracja"));
    // The menu opens on press, so the button needs no click handler of its own.
    btnRejestracja_->setPopupMode(QToolButton::InstantPopup);
    btnRejestracja_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnRejestracja_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mnRejestracja_ = new QMenu(btnRejestracja_);
    mnRejestracja_->setObjectName("mnRejestracja");
    btnRejestracja_->setMenu(mnRejestracja_);
    Akcja("actRejestracja")->LinkControl(btnRejestracja_);
    // Inserting at count - 1 keeps the layout's last item last: with four items the button takes
    // index 3 and the old last one moves to 4.
    if (lp)
        lp->insertWidget(lp->count() - 1, btnRejestracja_);

    // "Wizyta": the visit actions and the registration date.
    panele->setItemText(panele->indexOf(cpKartoteki()), QStringLiteral("Wizyta"));
    Przycisk(cpKartoteki(), "actPoprzednia", "btnPoprzednia");
    Przycisk(cpKartoteki(), "actUtworz", "btnUtworz");
    auto* naDzien = new QLabel(QStringLiteral("Na dzień"), cpKartoteki());
    dataRejestracji_ = new QDateEdit(cpKartoteki());
    dataRejestracji_->setObjectName("DataRejestracji");
    dataRejestracji_->setCalendarPopup(true);
    dataRejestracji_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dataRejestracji_->setToolTip(QStringLiteral("Domyślna data rejestacji"));
    // With keyboard tracking off, dateChanged waits until typing is finished, so half-typed dates
    // do not reach the controller.
    dataRejestracji_->setKeyboardTracking(false);
    naDzien->setBuddy(dataRejestracji_);
    cpKartoteki()->layout()->addWidget(naDzien);
    cpKartoteki()->layout()->addWidget(dataRejestracji_);
    // The label is linked as well, so it greys together with its field.
    Akcja("actDataEnabled")->LinkControl(dataRejestracji_);
    Akcja("actDataEnabled")->LinkControl(naDzien);
    // The slot catches its own errors, because an exception must not travel back through Qt's
    // signal code.
    connect(dataRejestracji_, &QDateEdit::dateChanged, this, [this] {
        try {
            DataRejestracjiChange();
        } catch (const std::exception& e) {
            HandleException(e);
        }
    });
    Przycisk(cpKartoteki(), "actWizyta", "btnWizyta");
    Przycisk(cpKartoteki(), "actWyczysc", "btnWyczysc");
    Przycisk(cpKartoteki(), "actUmowaZFirma", "btnUmowaZFirma");
    // The stretch comes last so the controls stay at the top of the page. The cast is unchecked
    // and relies on this page having a QVBoxLayout.
    static_cast<QVBoxLayout*>(cpKartoteki()->layout())->addStretch(1);

    // "Pacjent": the patient search.
    cpPacjent_ = new QWidget(panele);
    cpPacjent_->setObjectName("cpPacjent");
    // The layout must be made before the first Przycisk call, which adds through panel->layout().
    auto* lpac = new QVBoxLayout(cpPacjent_);
    Przycisk(cpPacjent_, "actNowyPacjent", "btnNowyPacjent");
    Przycisk(cpPacjent_, "actSzukajPacjenta", "btnSzukajPacjenta");
    auto pole = [&](const char* opis, const char* nazwa, void (TprgVovarevared::*szukaj)(const std::string&)) {
        auto* etykieta = new QLabel(QString::fromUtf8(opis), cpPacjent_);
        auto* e = new QLineEdit(cpPacjent_);
        e->setObjectName(nazwa);
        etykieta->setBuddy(e);
        lpac->addWidget(etykieta);
        lpac->addWidget(e);
        // The filter belongs to the edit, so the pointer is not stored. The edit and its label are
        // linked to the search action, and typing a number is therefore allowed under the same
        // states as the search button.
        new WyszukiwanieWPolu(e, [this, szukaj](const std::string& t) { (this->*szukaj)(t); });
        Akcja("actSzukajPacjenta")->LinkControl(e);
        Akcja("actSzukajPacjenta")->LinkControl(etykieta);
        return e;
    };
    edPesel_ = pole("szukaj wg &Pesel", "Pesel", &TprgVovarevared::SzukajWgPesel);
    edNumer_ = pole("szukaj wg n&Umeru", "Numer", &TprgVovarevared::SzukajWgNumeru);
    Przycisk(cpPacjent_, "actOsobowe", "btnOsobowe");
    Przycisk(cpPacjent_, "actHistoriaPobytow", "btnHistoriaPobytow");
    Przycisk(cpPacjent_, "actPakiety", "btnPakiety");
    Przycisk(cpPacjent_, "actDokumenty", "btnDokumenty");
    Przycisk(cpPacjent_, "actKartyPacjenta", "btnKartyPacjenta");
    Przycisk(cpPacjent_, "actDeklaracje", "btnDeklaracje");
    lpac->addStretch(1);
    panele->addItem(cpPacjent_, QStringLiteral("Pacjent"));
    // Compares the page widget and not the index, so the pages can be reordered without touching
    // this.
    connect(panele, &QToolBox::currentChanged, this, [this, panele](int) {
        if (panele->currentWidget() == cpPacjent_)
            cpPacjentExpand();
    });

    // "Rejestracja": the schedule board and the registration actions.
    cpRejestracja_ = new QWidget(panele);
    cpRejestracja_->setObjectName("cpRejestracja");
    auto* lr = new QVBoxLayout(cpRejestracja_);
    Przycisk(cpRejestracja_, "actGrafik", "btnGrafik");
    Przycisk(cpRejestracja_, "actRezerwa", "btnRezerwa");
    Przycisk(cpRejestracja_, "actSprawdzenieEWUS", "btnSprawdzenieEWUS");
    Przycisk(cpRejestracja_, "actSkierowanieZP1", "btnSkierowanieZP1");
    // "Do laboratorium" pops the laboratories up; with one it orders at once.
    btnDoLaboratorium_ = new QToolButton(cpRejestracja_);
    btnDoLaboratorium_->setObjectName("btnDoLaboratorium");
    btnDoLaboratorium_->setText(QStringLiteral("Do laboratorium"));
    btnDoLaboratorium_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnDoLaboratorium_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mnLaboratorium_ = new QMenu(btnDoLaboratorium_);
    mnLaboratorium_->setObjectName("mnLaboratorium");
    // The menu is read at click time, because each login refills it. With no laboratory the click
    // does nothing; with two or more the menu drops from the button's lower left corner.
    connect(btnDoLaboratorium_, &QToolButton::clicked, this, [this] {
        const QList<QAction*> laboratoria = mnLaboratorium_->actions();
        if (laboratoria.size() == 1)
            laboratoria.front()->trigger();
        else if (!laboratoria.isEmpty())
            mnLaboratorium_->popup(btnDoLaboratorium_->mapToGlobal(QPoint(0, btnDoLaboratorium_->height())));
    });
    Akcja("actDoLaboratorium")->LinkControl(btnDoLaboratorium_);
    lr->addWidget(btnDoLaboratorium_);
    // The button gets a shorter caption than its action; the action's own text is left alone.
    Przycisk(cpRejestracja_, "actRozliczaniePacjenta", "btnRozliczanie")->setText(QStringLiteral("Rozliczenie"));
    Przycisk(cpRejestracja_, "actDrukuj", "btnDrukuj");
    lr->addStretch(1);
    panele->addItem(cpRejestracja_, QStringLiteral("Rejestracja"));
}

// The event is passed on to the base class in either case, so the click is observed and not
// consumed. A hidden label means no edit, hence the visibility test.
bool TprgVovarevared::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the red label brings the editing form forward.
    if (watched == lEdycja_ && lEdycja_->isVisible() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick))
        UstawNaEdycje();
    return TqelProg::eventFilter(watched, event);
}

// Reads the flag as it stands, without refreshing it. A caller must run OdswiezStany first, as
// closeEvent does.
void TprgVovarevared::FormCloseQuery()
{
    if (ActionList()->GetFormState("EDIT"))
        throw Error(kNajpierwZakonczEdycje);
}

void TprgVovarevared::closeEvent(QCloseEvent* event)
{
    // Before login there is nothing to lose, so the window closes without the edit test.
    if (FConnected) {
        OdswiezStany();
        try {
            FormCloseQuery();
        } catch (const std::exception& e) {
            // The close is refused before the message appears, and the return keeps the base class
            // from handling the event and accepting it after all.
            event->ignore();
            HandleException(e);
            return;
        }
    }
    TqelProg::closeEvent(event);
}

// --- login step --------------------------------------------------------------

void TprgVovarevared::UtworzObiektPrzychodni()
{
    TdmSystem* system = dmSystem();
    TdmDataBase* baza = dmDataBase();
    if (!system || !baza)
        return;
    TQelProgram* program = program_.get();
    // The online portal and the booking portal of the visits and their
    // orders (the bookings and withdrawals on published duties of the
    // schedule board) and of the working-time pages, as the office has them.
    portale_ = std::make_unique<PortaleProgramu>(UtworzPortaleProgramu(*program, ChooseFromList));
    // Replaces a factory shared by the whole program. ZwolnijObiektPrzychodni has to put the
    // unavailable variant back, since this one belongs to portale_.
    UtworzTeleSerwer() = portale_->NowyTeleSerwer;
    KontekstWizyty kontekst;
    kontekst.Variables = &program_->ProgramVariables();
    kontekst.Formats = &program_->ProgramFormats();
    kontekst.Params = &program_->GetParams();
    kontekst.GrupaUzytkownika = program_->UserGroup();
    // The context carries bare pointers into portale_, so portale_ must outlive the controller.
    kontekst.Identyfikatory = portale_->Identyfikatory.get();
    kontekst.TeleSerwer = portale_->Portal.get();
    kontekst.ZnanyLekarz = portale_->ZnanyLekarz.get();
    kontekst.WPortalu = program_->WPortalu();
    kontekst.Log = [program](const std::string& line) { program->LogAppend(line); };
    // Built in a local variable and moved into obj_ near the end. The rest of the window tests
    // obj_ to learn whether it can work, so it does not see a half-prepared controller, and an
    // exception on the way destroys the local one.
    auto obj = std::make_unique<TobjPrzychodni>(*system, kontekst);
    obj->TypInstalacji = "R";
    obj->SetState("REJESTRACJAPRZYCHODNI");
    obj->dmPobyty().TypWizyty = "R";
    obj->UserKey = program_->UserKey();
    obj->ConnectionId = program_->ConnectionId();
    obj->UstawPolaczenie(&baza->Connection());
    // The insurance check reaches NFZ through the broker, with the settings
    // of the moment, the hourglass and the program log.
    if (!uprawnieniaEWUS_)
        uprawnieniaEWUS_ = SprawdzanieUprawnienEWUSProgramu(*program, [](bool on) {
            // Qt stacks override cursors, so each call with true needs exactly one matching call
            // with false, or the hourglass stays.
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        });
    obj->dmPacjenci().UprawnieniaEWUS = uprawnieniaEWUS_.get();
    // Picks up a date chosen before login, when DataRejestracjiChange had no controller to write
    // to.
    obj->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(ZQDate(dataRejestracji_->date())));
    wyszukiwanie_ = std::make_unique<WyszukiwaniePacjentaWOknie>(*this, skPacjenci, obj->dmPacjenci());
    obj->skPacjenci = wyszukiwanie_.get();
    DeclarationProgramContext dk;
    dk.Params = &program_->GetParams();
    dk.Formats = &program_->ProgramFormats();
    // Borrowed from the system module and to be given back with FreeProvider. The query, the
    // checks, the declaration module and its named wrapper are then stacked on it, each one using
    // the one before.
    nfzProvider_ = system->NewProvider();
    nfzQuery_ = std::make_unique<TQelClientDataSet>();
    nfzQuery_->Name = "TestyNFZRejestracji";
    nfzQuery_->SetProvider(nfzProvider_);
    sprawdzeniaDeklaracji_ = std::make_unique<SprawdzeniaDeklaracjiNFZ>(*nfzQuery_);
    dk.Checks = sprawdzeniaDeklaracji_.get();
    deklaracje_ = std::make_unique<TdmDeklaracjeNFZ>(*system, dk);
    // Points into the controller, so the declaration module has to be destroyed before obj_.
    deklaracje_->Pacjenci = &obj->dmPacjenci().Pacjenci;
    // Wraps the module so that the controller can hand it out under a name. The controller gets
    // only a bare pointer to the wrapper, which is cleared again before the wrapper is freed.
    deklaracjeNazwa_ = std::make_unique<ModulNazwany<TdmDeklaracjeNFZ>>(deklaracje_.get());
    obj->SetQelObject("dmDeklaracjeNFZ", deklaracjeNazwa_.get());
    // Moving the unique_ptr does not move the object, so the addresses given to the search window
    // and the declaration module remain valid.
    obj_ = std::move(obj);
    // The company register for the firm forms the desk opens (a referring
    // institution's or an insurer's firm): one client per question, set up
    // from system.ini [REGON] when asked.
    BiezaceUslugiFirm().Regon = FabrykaRegonZIni(program_->IniFile());
}

void TprgVovarevared::ZwolnijObiektPrzychodni()
{
    if (obj_) {
        // A form still reading the controller goes first.
        QList<QPointer<TqelForm>> zostale;
        // Forms are first collected and then deleted, because deleting while walking would change
        // the set. QPointer matters here: a form may be the child of another in the list, and
        // after its parent is deleted the pointer reads null and the delete does nothing.
        for (TqelForm* f : findChildren<TqelForm*>())
            if (f->ParamObject() == obj_.get())
                zostale.append(f);
        for (const QPointer<TqelForm>& f : zostale)
            delete f.data();
        // The controller forgets the wrapper and the search window before either of them is freed.
        obj_->SetQelObject("dmDeklaracjeNFZ", nullptr);
        obj_->skPacjenci = nullptr;
    }
    BiezaceUslugiFirm().Regon = nullptr;
    // The previous factory came from portale_, which is freed below; from now on anyone asking
    // gets the unavailable server.
    UtworzTeleSerwer() = [] { return std::unique_ptr<TdmTeleSerwer>(std::make_unique<TdmTeleSerwerNiedostepny>()); };
    // Reverse order of creation: the wrapper, the module, the checks, the query and only then the
    // provider under them.
    deklaracjeNazwa_.reset();
    deklaracje_.reset();
    sprawdzeniaDeklaracji_.reset();
    nfzQuery_.reset();
    // The provider can be returned only while the system module still exists; otherwise the
    // pointer is just dropped.
    if (TdmSystem* system = dmSystem(); system && nfzProvider_)
        system->FreeProvider(nfzProvider_);
    nfzProvider_ = nullptr;
    // The controller goes before portale_ and wyszukiwanie_, as it was given bare pointers into
    // both.
    obj_.reset();
    portale_.reset();
    wyszukiwanie_.reset();
    ActionList()->SetTransactionRunner(nullptr);
    UsunWydrukiProgramu();
    controlSources_.reset();
}

void TprgVovarevared::KrokLogowania()
{
    if (!FConnected)
        return;
    // The controls' dictionaries and rights come from the program's data.
    controlSources_.reset();
    // The reset above destroys the old sources before new ones are built. Plain assignment would
    // build first and destroy the old ones last.
    controlSources_ = std::make_unique<ProgramControlSources>(*program_);
    if (FormEnvironment* env = CurrentFormEnvironment())
        ActionList()->SetTransactionRunner(env->Runner());
    ZainstalujWydrukiProgramu(*program_);
    UtworzObiektPrzychodni();
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    TQelActionList* al = ActionList();
    // Flags left by the previous user are wiped before the rights of the new one are written, so
    // this must precede the loop.
    al->States() = FormStateFlags{};
    TQelProgram& program = *program_;
    for (const auto& [nazwa, wartosc] : StanyUzytkownikaRejestracji(program))
        al->SetUserState(nazwa, wartosc);
    obj->dmPacjenci().Pacjenci.QelDataSetCustomState().WriteAsBoolean("PRAWA", "IPACJENT", PrawoIPacjenta(program));

    // Looks obj_ up at the time of the choice instead of capturing it, so the entry does not hold
    // a pointer to a controller that may be gone. Errors are shown here because the call comes
    // from a menu.
    auto wybor = [this](int klucz, const std::string& nazwa) {
        try {
            WyborRejestracji(klucz, nazwa);
        } catch (const std::exception& e) {
            HandleException(e);
        }
    };
    // The same units go into the button's menu and the main menu; the button's copy is the one
    // counted below.
    UtworzMenuZakladu("R", "REJESTRACJA", {}, mnRejestracja_, false, wybor);
    UtworzMenuZakladu("R", "REJESTRACJA", {}, mitRejestracja_, false, wybor);
    const bool saRejestracje = !mnRejestracja_->actions().isEmpty();
    // Two flags share this name: the user state says that the user has some unit to choose, the
    // form state set in WyborRejestracji says that one has been chosen.
    al->SetUserState("REJESTRACJA", saRejestracje);
    mitRejestracja_->setEnabled(saRejestracje);
    al->SetFormState("DOLABORATORIUM", UtworzMenuLaboratoriow());
    // Documents only with the documents database connected.
    Akcja("actDokumenty")->SetHidden(!program.DokumentyConnected());
    if (TdmDataBase* baza = dmDataBase()) {
        definicje_ = PoliczDefinicjeRejestracji(baza->Connection());
        FSaKartyPacjenta = definicje_.KartyPacjenta;
    }
    // Settlement only with the sales price lists of the desk; the
    // declarations only in primary care.
    Akcja("actRozliczaniePacjenta")->SetHidden(!definicje_.CennikiRozliczen);
    Akcja("actDeklaracje")->SetHidden(!obj->POZ());
    UstawPrawaEwus();
    // The states are brought up to date before a single unit is opened automatically and once more
    // at the end, because that choice changes them. The trigger runs WyborRejestracji to its end
    // before the next test.
    al->UpdateFormState(true, false);
    // One unit: the user starts working in it at once.
    if (mnRejestracja_->actions().size() == 1)
        mnRejestracja_->actions()[0]->trigger();
    // No unit, but the patient register: the patient form.
    if (!al->GetUserState("REJESTRACJA") && al->GetUserState("PACJENCI")) {
        PokazDaneOsobowe();
        CategoryPanels()->setCurrentWidget(cpPacjent_);
    }
    al->UpdateFormState(true, false);
}

bool TprgVovarevared::UtworzMenuLaboratoriow()
{
    // The laboratories of the installation, whatever the user's rights.
    auto zlecenie = [this](int klucz, const std::string&) {
        try {
            ZlecenieDoLaboratorium(klucz);
        } catch (const std::exception& e) {
            HandleException(e);
        }
    };
    // Both menus get the same entries and the same handler, so the result of the first call
    // answers for both.
    const bool sa = UtworzMenuZakladu("L", "", {}, mnLaboratorium_, false, zlecenie);
    UtworzMenuZakladu("L", "", {}, mnDoLaboratorium_, false, zlecenie);
    // The names as a database kept in DOS 852 stores them.
    for (QMenu* menu : {mnLaboratorium_, mnDoLaboratorium_})
        for (QAction* a : menu->actions())
            a->setText(QString::fromStdString(TranslateDOS852(a->text().toStdString(), false)));
    // The submenu's entry is not linked to an action, so it is enabled by hand: there must be a
    // laboratory and the action must be enabled at this moment.
    mnDoLaboratorium_->menuAction()->setEnabled(sa && Akcja("actDoLaboratorium")->isEnabled());
    return sa;
}

void TprgVovarevared::UstawPrawaEwus()
{
    // A failed read is only logged and the login goes on. The states below are set either way,
    // from what eWUS() then holds.
    try {
        program_->OdczytEwus(0);
    } catch (const std::exception& e) {
        program_->LogAppend(std::string("Odczyt danych eWUŚ : ") + e.what());
    }
    for (const auto& [nazwa, wartosc] : StanyUslugNFZ(program_->eWUS().jestDOSTEP, program_->eWUS().jestUSR))
        ActionList()->SetUserState(nazwa, wartosc);
}

// --- unit choice ---------------------------------------------------------------

void TprgVovarevared::OtworzDokowana(const std::string& nazwa, const std::string& tytul, FormRef<TqelForm>& forma,
                                     const FormOptions& opcje)
{
    // Recorded before the factory test, so otwierane_ lists the forms a choice asked for,
    // including those that could not be opened.
    otwierane_.push_back(nazwa);
    if (!FormFactoryRegistered(nazwa)) {
        // Another part builds that form: told once, the choice goes on.
        if (brakujace_.find(tytul) == std::string::npos)
            brakujace_ += (brakujace_.empty() ? "" : ", ") + tytul;
        statusBar()->showMessage(QString::fromStdString(TekstFunkcjiNiedostepnej(brakujace_)));
        return;
    }
    ExecuteFormByName(nazwa, forma, opcje, tytul);
}

// Switches the desk to one unit: clears the patient, points the controller at the unit, opens or
// retargets the docked forms, then sets the states. The steps depend on their order, since the
// forms opened later receive the controller and the unit name prepared earlier.
void TprgVovarevared::WyborRejestracji(int klucz, const std::string& nazwa)
{
    TobjPrzychodni* obj = obj_.get();
    if (!FConnected || !obj)
        return;
    // Stays in force until the method returns, so all the page changes below happen under it.
    WstrzymanieUkladu wstrzymanie(DockPageControl());
    otwierane_.clear();
    // 1.
    WyczyscPacjenta();
    // The patient and the visit forms of the former unit are gone before the controller receives
    // the new key.
    ReleaseForm(skPobytyRejestracji);
    // 2.
    obj->SetZaklad(klucz);
    obj->SetOsoba(program_->UserKey());
    obj->FieldByName("Rejestracja").SetAsInteger(klucz);
    // 3.
    TQelActionList* al = ActionList();
    al->SetFormState("P1", true);
    program_->SetOrgUnitKey(klucz);
    // 4.
    const std::string jednostka = StripAccelerator(nazwa);
    // The name comes from a menu entry, so its accelerator mark is stripped first; the title bar
    // and the form options use the same plain text.
    obj->FieldByName("NazwaRejestracji").SetAsString(jednostka);
    // Written again at each choice, so the unit starts with the date shown in the panel.
    obj->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(ZQDate(dataRejestracji_->date())));
    // 5.
    setWindowTitle(QString::fromStdString("S.TARVEL " +
                                          TytulRejestracji(program_->BaseName(), jednostka, program_->UserName())));
    FormOptions o;
    o.unitKey = klucz;
    o.unitName = jednostka;
    o.masterForm = this;
    o.releaseAfterClose = true;
    // The controller travels with the options. ZwolnijObiektPrzychodni later finds the forms by
    // this very object.
    o.paramObject = obj;
    // 6. The schedule board: when open it is retargeted and reloaded.
    if (auto* grafik = qobject_cast<TfrmGrafikPracyPrzychodni*>(FGrafikPracyPrzychodni.data())) {
        // This branch bypasses OtworzDokowana, so the name has to be recorded by hand.
        otwierane_.push_back("TfrmGrafikPracyPrzychodni");
        grafik->FZakladOrg = klucz;
        grafik->FNazwaZakladuOrg = jednostka;
        grafik->LoadData();
    } else
        OtworzDokowana("TfrmGrafikPracyPrzychodni", "Grafik pracy przychodni", FGrafikPracyPrzychodni, o);
    // 7. The visit form: when open only its unit changes; its rights stay
    // those read when it was opened.
    if (FRejestracja) {
        otwierane_.push_back("TfrmRejestracja");
        FRejestracja->FZakladOrg = klucz;
        FRejestracja->FNazwaZakladuOrg = jednostka;
    } else {
        FormOptions wizyta = o;
        // Set on a copy of the options, so the empty close test applies to the visit form and not
        // to the call-centre panel, which uses the original set later.
        wizyta.onCloseTest = [](TqelForm&) {};
        OtworzDokowana("TfrmRejestracja", "Wizyta w rejestracji", FRejestracja, wizyta);
    }
    // 8.
    al->SetFormState("REJESTRACJA", true);
    // 9. The patient form, not closable by the user.
    FormOptions pacjenci;
    // Separate options without a unit: the patient form is the same whichever unit is chosen.
    pacjenci.masterForm = this;
    pacjenci.releaseAfterClose = true;
    pacjenci.paramObject = obj;
    pacjenci.args = {Arg(true)};
    otwierane_.push_back("TfrmPacjenci");
    if (!FPacjenci)
        ExecuteFormByName("TfrmPacjenci", FPacjenci, pacjenci, "Pacjenci");
    // Applied whether or not the form was opened just now, so one already shown through "Nowy"
    // before the first unit choice becomes locked too.
    if (auto* p = qobject_cast<TfrmPacjenci*>(FPacjenci.data()))
        p->SetBlokadaZamykania(true);
    // 10. The call-centre panel.
    OtworzDokowana("TfrmCentralaTel", "Połączenia telefoniczne", FCentralaTel, o);
    // 12.
    if (FRejestracja) {
        // Rights are read by the visit form but needed by this window's own actions: creating and
        // deleting use NEW, saving uses EDIT. Without a visit form the previous values stay.
        al->SetUserState("EDIT", FRejestracja->GetUserState("EDIT"));
        al->SetUserState("NEW", FRejestracja->GetUserState("NEW"));
    }
    // 11, 13.
    if (CategoryPanels())
        CategoryPanels()->setCurrentWidget(cpPacjent_);
    if (DockPageControl() && DockPageControl()->count() > 0)
        DockPageControl()->setCurrentIndex(0);
    al->UpdateFormState(true, false);
}

void TprgVovarevared::DataRejestracjiChange()
{
    if (obj_)
        obj_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(ZQDate(dataRejestracji_->date())));
}

// Run before another patient is loaded, so that documents and prints of the one being left do not
// stay open beside the new one.
void TprgVovarevared::ZamknijFormatkiPacjenta()
{
    TqelForm::CloseExternally(FDokumenty.data());
    TqelForm::CloseExternally(FDrukowanie.data());
    if (auto* p = qobject_cast<TfrmPacjenci*>(FPacjenci.data()))
        p->ZamknijFormatki();
}

void TprgVovarevared::WyczyscPacjenta()
{
    if (!obj_)
        return;
    obj_->ZamknijWszystko(false);
    // The declarations are touched only in primary care, the same condition under which
    // OtworzDeklaracje loads them by default.
    if (obj_->POZ() && deklaracje_)
        deklaracje_->DeklaracjeNFZWyczysc();
    ZamknijFormatkiPacjenta();
}

void TprgVovarevared::PokazDaneOsobowe()
{
    TobjPrzychodni* obj = obj_.get();
    // Raises an error where the neighbouring actions return quietly, so the user learns why no
    // form appears.
    if (!obj)
        throw Error("Brak połączenia z bazą danych");
    PokazDanePacjenta(*this, DockPageControl(), FPacjenci, obj);
}

// --- the state handler -------------------------------------------------------------

void TprgVovarevared::ActionListQelTestForm()
{
    TqelProg::ActionListQelTestForm();
    TQelActionList* al = ActionList();
    if (!FConnected)
        return;
    al->SetFormState("SAPACJENCI", FPacjenci && FPacjenci->isVisible());
    al->SetFormState("GRAFIK", FGrafikPracyPrzychodni && FGrafikPracyPrzychodni->isVisible());
    al->SetFormState("DRUKOWANIE", FDrukowanie && FDrukowanie->isVisible());
    // These two forms are found by class name, as this window keeps no pointer to them here.
    auto widoczna = [this](const char* klasa) {
        QWidget* f = OknoFormy(klasa);
        return f && f->isVisible();
    };
    al->SetFormState("JESTHARMONOGRAMSZCZEPIEN", widoczna("TfrmHarmonogramSzczepien"));
    al->SetFormState("JESTDEFINICJAKARTPACJENTA", widoczna("TfrmDefinicjeKartPacjenta"));
    bool edycja = false;
    if (TobjPrzychodni* obj = obj_.get()) {
        al->SetSystemState("POBYTDOSTEPNY", obj->PobytDostepny());
        TQelClientDataSet& pacjenci = obj->dmPacjenci().Pacjenci;
        TQelClientDataSet& pobyty = obj->dmPobyty().Pobyty;
        al->SetFormState("JESTPACJENT", MaWiersz(pacjenci));
        al->SetFormState("JESTPOBYT", MaWiersz(pobyty));
        // The field is looked up only when there is a visit row, and it may be absent. No row, no
        // field, null or 0 turn the flag off; a key such as 15 turns it on.
        const DataSetField* umowa = MaWiersz(pobyty) ? pobyty.FindField("UmowaZFirmaKlucz") : nullptr;
        al->SetFormState("UMOWAZFIRMA", umowa && !umowa->IsNull() && umowa->AsInteger() > 0);
        const bool pacjentEdycja = WEdycji(pacjenci);
        const bool pobytEdycja = WEdycji(pobyty);
        const bool deklaracjeEdycja = deklaracje_ && WEdycji(deklaracje_->DeklaracjeNFZ);
        al->SetFormState("PACJENTEDIT", pacjentEdycja);
        al->SetFormState("POBYTEDIT", pobytEdycja);
        al->SetFormState("DEKLARACJEEDIT", deklaracjeEdycja);
        // One open edit among patient, visit and declarations is enough to hold the whole desk.
        edycja = pacjentEdycja || pobytEdycja || deklaracjeEdycja;
        // A finance form (the settlement, the invoices) in the middle of an
        // edit holds the desk as its own edits do.
        if (!edycja && obj->SaFinanse())
            edycja = obj->objFinanse().Edycja();
        // Loads declarations late, when the patient changed by some other way. With patient 120 in
        // the controller and 75 in the module they are opened for 120; when both say 120 nothing
        // happens. During an edit this is skipped, so unsaved declarations are not replaced.
        if (!edycja && obj->Pacjent() > 0 && deklaracje_ && obj->POZ() &&
            obj->Pacjent() != deklaracje_->PacjentDeklaracji())
            deklaracje_->DeklaracjeNFZOtworz(*obj, kKolejnoscDeklaracji);
    } else {
        al->SetFormState("JESTPACJENT", false);
        al->SetFormState("JESTPOBYT", false);
        al->SetSystemState("POBYTDOSTEPNY", false);
    }
    // The label and the flag take the same value: the click handler trusts the label's visibility,
    // while the actions with !EDIT and FormCloseQuery read the flag.
    lEdycja_->setVisible(edycja);
    al->SetFormState("EDIT", edycja);
    // The patient form may offer deletion only while no visit is loaded.
    if (auto* p = qobject_cast<TqelForm*>(FPacjenci.data()); p && p->isVisible())
        p->ActionList()->SetFormState("CANDELETE", !al->GetFormState("JESTPOBYT"));
    // The visit form's own handler, then its actions.
    if (FRejestracja && FRejestracja->Installed())
        FRejestracja->UpdateFormState();
    if (auto* grafik = qobject_cast<TfrmGrafikPracyPrzychodni*>(FGrafikPracyPrzychodni.data()))
        grafik->OdswiezStany();
    // The telephone panel with the desk's edit flag.
    if (auto* centrala = qobject_cast<TfrmCentralaTel*>(FCentralaTel.data())) {
        // Set before the refresh, so the panel computes its states with the current value.
        centrala->EdycjaZewnetrzna = edycja;
        centrala->OdswiezStany();
    }
    // The invoice form left open follows the desk's patient and the stay's
    // referring firm.
    if (auto* faktury = qobject_cast<TfrmDokumentyKsiegoweTemplate*>(OknoFormy("TfrmFaktury"));
        faktury && faktury->isVisible() && obj_) {
        // Compared before setting, because this handler runs repeatedly and would otherwise set
        // the same patient and firm on each pass.
        if (faktury->Pacjent() != obj_->Pacjent())
            faktury->SetPacjent(obj_->Pacjent());
        const std::int64_t firma = ArgAsInteger({Arg(FirmaRozliczenia())}, 0);
        if (faktury->Firma() != firma)
            faktury->SetFirma(firma);
    }
}

// --- patient and visit actions -------------------------------------------------------

void TprgVovarevared::Zwiaz(std::int64_t pacjent, std::int64_t pobyt, bool zapisNowego)
{
    // The single path by which the actions below bind a patient to the controller. The visit is 0
    // for the searches and a new patient, and -1 when UtworzWizyte asks for a visit.
    if (obj_)
        obj_->PacjentRejestracji(pacjent, pobyt, zapisNowego, false, 0);
}

void TprgVovarevared::OtworzDeklaracje(bool zawsze)
{
    // The parameter lifts only the primary-care condition; without a patient key above 0 nothing
    // is opened in any case.
    if (obj_ && deklaracje_ && (zawsze || obj_->POZ()) && obj_->Pacjent() > 0)
        deklaracje_->DeklaracjeNFZOtworz(*obj_, kKolejnoscDeklaracji);
}

void TprgVovarevared::SzukajWgPesel(const std::string& tekst)
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj || Trim(tekst).empty())
        return;
    // Closed before the search, so the forms are gone even when nobody is found.
    ZamknijFormatkiPacjenta();
    const std::int64_t wynik = obj->SzukajPacjentaWgPesel(Trim(tekst), true);
    // Each result is bound, also 0 and negative ones. Afterwards a key above 0 loads the
    // declarations, a negative one opens the personal data form, and 0 does neither.
    Zwiaz(wynik, 0, true);
    if (wynik > 0)
        OtworzDeklaracje();
    else if (wynik < 0)
        PokazDaneOsobowe();
    OdswiezStany();
}

void TprgVovarevared::SzukajWgNumeru(const std::string& tekst)
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj || Trim(tekst).empty())
        return;
    ZamknijFormatkiPacjenta();
    const std::int64_t wynik = obj->SzukajPacjentaWgNumeru(Trim(tekst), true);
    // Differs from the search by Pesel: a negative result is an error, thrown before Zwiaz, so no
    // new patient is bound.
    if (wynik < 0)
        throw Error(BrakPacjentaONumerze(tekst));
    Zwiaz(wynik, 0, true);
    OtworzDeklaracje();
    OdswiezStany();
}

void TprgVovarevared::NowyPacjent()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    WyczyscPacjenta();
    // The key is set to 0 and then read back from the patient module, so the controller is bound
    // to the value the module itself holds.
    obj->dmPacjenci().SetKluczPacjenta(0);
    Zwiaz(obj->dmPacjenci().KluczPacjenta(), 0, true);
    OtworzDeklaracje();
    PokazDaneOsobowe();
    OdswiezStany();
}

void TprgVovarevared::SzukajPacjenta()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    // The patient's forms close before the search window opens, and its result goes straight to
    // the controller.
    ZamknijFormatkiPacjenta();
    Zwiaz(obj->SzukajPacjenta(true), 0, true);
    OtworzDeklaracje();
    OdswiezStany();
}

void TprgVovarevared::PokazWizyte()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    FormOptions o;
    // The unit is taken from the controller fields that WyborRejestracji filled, so a visit form
    // reopened later belongs to the unit chosen last.
    o.unitKey = static_cast<int>(obj->IntOf("Rejestracja"));
    o.unitName = obj->TextOf("NazwaRejestracji");
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = obj;
    o.onCloseTest = [](TqelForm&) {};
    if (!FRejestracja)
        OtworzDokowana("TfrmRejestracja", "Wizyta w rejestracji", FRejestracja, o);
    // Tested again because OtworzDokowana may return without a form. The page is selected only
    // when the form really sits in the dock.
    if (FRejestracja && DockPageControl() && DockPageControl()->indexOf(FRejestracja.data()) >= 0)
        DockPageControl()->setCurrentWidget(FRejestracja.data());
}

void TprgVovarevared::UtworzWizyte()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    // The visit form is brought up before the visit is created, so it is there to show it.
    PokazWizyte();
    ZamknijFormatkiPacjenta();
    // Reads the key from the loaded patient row, so a patient must be present; the action's
    // JESTPACJENT state sees to that.
    Zwiaz(obj->dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger(), -1, true);
    OtworzDeklaracje();
    OdswiezStany();
}

// Called from within the transaction of actZapisz_, so an error must be left to propagate and not
// be caught here.
void TprgVovarevared::ZapiszWizyte()
{
    if (obj_)
        obj_->ZapiszPobytRejestracji(false);
}

void TprgVovarevared::AnulujWizyte()
{
    if (obj_)
        obj_->dmPobyty().PobytyAnuluj();
    // Refreshes at once, so that the end of the edit is seen by the flags, the red label and the
    // buttons.
    OdswiezStany();
}

bool TprgVovarevared::PytanieUsuniecia() { return AskYesNo("Czy usunąć dane o pobycie pacjenta ?"); }

void TprgVovarevared::UsunWizyte()
{
    if (!obj_)
        return;
    obj_->dmPobyty().PobytyUsun();
    // Reached only when the deletion did not throw, so after a failure the controller still refers
    // to the same visit.
    obj_->SetPobyt(0);
}

} // namespace qel
