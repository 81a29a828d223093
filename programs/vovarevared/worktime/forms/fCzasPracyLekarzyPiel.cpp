/*
 * Lets the user pick one person at the top of a window and hands that person's key to the pages
 * docked below. Install reads the portal settings and creates the shared portal module, the first
 * showEvent docks the pages through UtworzStrony, and UstawOsobe passes a chosen key on to them.
 * The pages borrow the portal link as a plain pointer, so the window owns it and must keep it
 * alive until they are released. Control also flows back: the schedule, month and absence pages
 * report a change of state through PoZmianieStanu, and the window then works out again whether the
 * person may be changed.
 */
#include "fCzasPracyLekarzyPiel.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelText.h"
#include "ZnanyLekarzZlecen.h"
#include "dZlecenia.h"
#include "dZnanyLekarz.h"
#include "fZNL_DaneLekarza.h"
#include "fGrafikiLekarzyPiel.h"
#include "fMiesiecznyCzasPracy.h"
#include "fNieobecnosciLekarzyPiel.h"
#include "sFirmy.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace qel {

namespace {

// The pages in their order: the form, its caption and its arguments.
struct Strona {
    const char* forma;
    const char* tytul;
    // True gives the page three arguments, "I", "P" and 0, and false gives it "P" and 0. The
    // portal's page is told apart by its name in UtworzStrony and takes a parameter object
    // instead.
    bool zOsoba;
};
// The order here is the order of the tabs, and UtworzStrony opens index 1, so moving an entry
// changes the page shown first.
const Strona kStrony[] = {{"TfrmGrafikiLekarzyPiel", "Grafik pracy", true},
                          {"TfrmMiesiecznyCzasPracyLekPiel", "Miesięczny czas pracy", false},
                          {"TfrmNieobecnosciLekarzyPiel", "Nieobecności", false}};
constexpr const char* kZNL = "Dane lekarza w serwisie ZnanyLekarz";

} // namespace

TfrmCzasPracyLekarzyPiel::TfrmCzasPracyLekarzyPiel(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmCzasPracyLekarzyPiel");
    setWindowTitle(QStringLiteral("Czas pracy lekarzy i pielęgniarek"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "GRAFIKI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");

    auto* wiersz = new QHBoxLayout;
    auto* etykieta = new QLabel(QStringLiteral("Lekarz / pielęgniarka"), Client());
    osobaEdit_ = new QLineEdit(Client());
    osobaEdit_->setObjectName("Osoba");
    osobaEdit_->setReadOnly(true);
    etykieta->setBuddy(osobaEdit_);
    wyborOsoby_ = new QPushButton(QStringLiteral("..."), Client());
    wyborOsoby_->setObjectName("btWyborOsoby");
    wyborOsoby_->setToolTip(QStringLiteral("Wybór osoby"));
    wyborOsoby_->setFixedWidth(32);
    wiersz->addWidget(etykieta);
    wiersz->addWidget(osobaEdit_, 1);
    wiersz->addWidget(wyborOsoby_);
    ClientLayout()->addLayout(wiersz);
    strony_ = new QTabWidget(Client());
    strony_->setObjectName("DockPageControl");
    ClientLayout()->addWidget(strony_, 1);

    // The person can be changed while no page edits and no look-up is open.
    auto* wybor = new TQelAction(QStringLiteral("Wybór osoby"), ActionList());
    wybor->setObjectName("actWyborOsoby");
    wybor->SetActionStates("[FORM]\n!SEEKING\n!EDIT");
    wybor->SetAlterVisible(true);
    wybor->LinkControl(wyborOsoby_);
    wybor->OnExecute = [this](TQelAction&) {
        std::int64_t klucz = 0;
        std::string nazwa;
        // The flag reaches the action as SEEKING, so it must be up and the states worked out
        // before the look-up runs; otherwise the button could start a second one. Both ways out,
        // the normal one and the exception, lower it again.
        szukanie_ = true;
        UpdateFormState();
        bool wybrano = false;
        try {
            // An empty WybierzOsobe counts as nobody chosen.
            wybrano = WybierzOsobe && WybierzOsobe(klucz, nazwa);
        } catch (...) {
            szukanie_ = false;
            UpdateFormState();
            throw;
        }
        szukanie_ = false;
        // A key of 0 or less is treated like a cancel, and the present person stays.
        if (wybrano && klucz > 0)
            UstawOsobe(klucz, nazwa);
        UpdateFormState();
    };
    connect(wyborOsoby_, &QPushButton::clicked, wybor, &QAction::trigger);

    WybierzOsobe = [this](std::int64_t& klucz, std::string& nazwa) {
        TQelOpenDataObject wybrany;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.args = {Arg(false), Arg(true), Arg(std::string("L"))};
        o.paramObject = &wybrany;
        // OK with no positive KLUCZ in the returned object ends like a cancel, before klucz and
        // nazwa are touched.
        if (!ExecuteForm(skOsoby_, o) || wybrany.IntOf("KLUCZ") <= 0)
            return false;
        klucz = wybrany.IntOf("KLUCZ");
        nazwa = Trim(wybrany.TextOf("NAZWISKO")) + " " + Trim(wybrany.TextOf("IMIE"));
        return true;
    };
}

// The pages go first: the schedule page's destructor still calls znl_ to unregister itself. znl_
// in turn was built over *portal_, so it is dropped before the module.
TfrmCzasPracyLekarzyPiel::~TfrmCzasPracyLekarzyPiel()
{
    ReleaseForm(skOsoby_);
    for (FormRef<TqelForm>& f : formy_)
        ReleaseForm(f);
    znl_.reset();
    portalParametr_.reset();
    portal_.reset();
}

void TfrmCzasPracyLekarzyPiel::Install()
{
    // The settings, the module and the placing are done on the first call, while the base Install
    // runs on every call.
    if (!Installed()) {
        if (TQelProgram* program = TQelProgram::Current()) {
            // A ZN_Facility that is not blank means the portal is in use. This decides whether
            // UtworzStrony adds the portal's page and whether a settings error is shown below.
            jestZNL_ = !Trim(program->ProgramVariables().ReadAsString("ZnanyLekarz", "ZN_Facility", "")).empty();
            // One booking-portal module for the window: the doctor's page
            // loads the chosen person's doctor into it, and the pages'
            // commands reach the portal through it for that doctor.
            try {
                portal_ = booking::NowyZnanyLekarz(*program);
            } catch (const std::exception& e) {
                // Settings that cannot be read (the secret's key missing,
                // say) leave a module without credentials: the window opens
                // and the portal's commands say what they lack.
                portal_ = std::make_unique<booking::TdmZnanyLekarz>(booking::UstawieniaZnanegoLekarza{});
                // An office without the portal is not bothered with an error about its settings.
                if (jestZNL_)
                    ShowActionError(e);
            }
            znl_ = std::make_unique<booking::ZnanyLekarzModulu>(*portal_);
        }
        if (isWindow()) {
            // The week grid wants room: most of a 1366x768 screen.
            resize(1100, 660);
            PlaceOverOwner(this, QApplication::activeWindow());
        }
    }
    TqelEditForm::Install();
}

void TfrmCzasPracyLekarzyPiel::showEvent(QShowEvent* event)
{
    TqelEditForm::showEvent(event);
    if (!utworzonoFormy_) {
        // Set before the pages are made, so after a failure a later show does not dock the pages
        // that had succeeded a second time.
        utworzonoFormy_ = true;
        try {
            UtworzStrony();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    }
}

void TfrmCzasPracyLekarzyPiel::UtworzStrony()
{
    // A copy, because the portal's page is added for this window while the fixed table stays as it
    // is.
    std::vector<Strona> strony(std::begin(kStrony), std::end(kStrony));
    if (jestZNL_)
        strony.push_back({"TfrmZNL_DaneLekarza", kZNL, false});
    for (const Strona& s : strony) {
        FormRef<TqelForm> forma;
        // An unregistered page leaves forma empty and gets a label as its tab, so the tabs keep
        // their positions.
        if (FormFactoryRegistered(s.forma)) {
            FormOptions o;
            o.masterForm = this;
            o.dockSite = strony_;
            if (s.zOsoba)
                o.args = {Arg(std::string("I")), Arg(std::string("P")), Arg(0)};
            else if (std::string(s.forma) != "TfrmZNL_DaneLekarza")
                o.args = {Arg(std::string("P")), Arg(0)};
            else
                o.paramObject = ParametrPortalu();
            ExecuteFormByName(s.forma, forma, o, s.tytul);
            // The pages stay in the window.
            if (auto* edycyjna = qobject_cast<TqelEditForm*>(forma.data()); edycyjna && edycyjna->actOdlaczenie)
                edycyjna->actOdlaczenie->setVisible(false);
            if (auto* grafik = qobject_cast<TfrmGrafikiTemplate*>(forma.data())) {
                grafik->PoZmianieStanu = [this] { UpdateFormState(); };
                grafik->UstawZnanyLekarz(znl_.get());
            }
            if (auto* miesiac = qobject_cast<TfrmMiesiecznyCzasPracyLekPiel*>(forma.data())) {
                miesiac->PoZmianieStanu = [this] { UpdateFormState(); };
                miesiac->UstawZnanyLekarz(znl_.get());
            }
            if (auto* nieobecnosci = qobject_cast<TfrmNieobecnosciLekarzyPiel*>(forma.data())) {
                nieobecnosci->PoZmianieStanu = [this] { UpdateFormState(); };
                nieobecnosci->UstawZnanyLekarz(znl_.get());
            }
            if (auto* portal = qobject_cast<booking::TfrmZNL_DaneLekarza*>(forma.data()); portal && osoba_ > 0)
                portal->SetKluczOsoby(osoba_);
        } else {
            // A page of a part not built yet says so.
            auto* uwaga = new QLabel(QString::fromStdString(TekstFunkcjiNiedostepnej(s.tytul)));
            uwaga->setObjectName(QStringLiteral("lblNiedostepne%1").arg(strony_->count()));
            uwaga->setAlignment(Qt::AlignCenter);
            strony_->addTab(uwaga, QString::fromUtf8(s.tytul));
        }
        // Pushed even when empty, which keeps formy_ in step with the tabs. Loops over formy_
        // therefore have to cope with a null form: qobject_cast gives null for it, and
        // ActionListQelTestForm tests it first.
        formy_.push_back(forma);
    }
    // The month's duties are what the desk plans here most: that page first.
    strony_->setCurrentIndex(1);
    UpdateFormState();
}

// Returns null when Install made no module. Otherwise the object is built once and kept, since the
// page receives a plain pointer to it.
TQelOpenDataObject* TfrmCzasPracyLekarzyPiel::ParametrPortalu()
{
    if (!portalParametr_) {
        if (!portal_)
            return nullptr;
        portalNazwany_ = std::make_unique<ModulNazwany<booking::TdmZnanyLekarz>>(portal_.get());
        portalParametr_ = std::make_unique<TQelOpenDataObject>();
        portalParametr_->SetQelObject("ZnanyLekarz", portalNazwany_.get());
    }
    return portalParametr_.get();
}

// The pages have no common SetKluczOsoby, so each one is recognised by its type, and the label of
// a missing page matches none. The override cursor is a stack in Qt, so the one push must be
// matched by one pop on the normal and on the throwing path.
void TfrmCzasPracyLekarzyPiel::UstawOsobe(std::int64_t klucz, const std::string& nazwa)
{
    osoba_ = klucz;
    osobaEdit_->setText(QString::fromStdString(nazwa));
    setWindowTitle(QString::fromStdString("Czas pracy : " + nazwa));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        for (FormRef<TqelForm>& f : formy_)
            if (auto* grafik = qobject_cast<TfrmGrafikiTemplate*>(f.data()))
                grafik->SetKluczOsoby(klucz);
            else if (auto* miesiac = qobject_cast<TfrmMiesiecznyCzasPracyLekPiel*>(f.data()))
                miesiac->SetKluczOsoby(klucz);
            else if (auto* nieobecnosci = qobject_cast<TfrmNieobecnosciLekarzyPiel*>(f.data()))
                nieobecnosci->SetKluczOsoby(klucz);
            else if (auto* portal = qobject_cast<booking::TfrmZNL_DaneLekarza*>(f.data()))
                portal->SetKluczOsoby(klucz);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// EDIT is the sum of the pages: one installed page that reports EDIT is enough to lock the choice
// of the person. The pages' PoZmianieStanu callbacks bring control here through UpdateFormState
// when an edit starts or ends.
void TfrmCzasPracyLekarzyPiel::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    bool edycja = false;
    for (const FormRef<TqelForm>& f : formy_)
        edycja = edycja || (f && f->Installed() && f->GetFormState("EDIT"));
    SetFormState("SEEKING", szukanie_);
    SetFormState("EDIT", edycja);
}

// The pages are registered along with the window because UtworzStrony finds them by name and puts
// a note in place of one that is not registered. The check before RegisterFormFactory lets this be
// called more than once.
void ZarejestrujCzasPracyLekarzyPiel()
{
    ZarejestrujGrafikiLekarzyPiel();
    ZarejestrujMiesiecznyCzasPracyLekPiel();
    ZarejestrujNieobecnosciLekarzyPiel();
    booking::ZarejestrujDaneLekarzaZNL();
    if (!FormFactoryRegistered("TfrmCzasPracyLekarzyPiel"))
        RegisterFormFactory("TfrmCzasPracyLekarzyPiel", [] { return new TfrmCzasPracyLekarzyPiel(); });
}

} // namespace qel
