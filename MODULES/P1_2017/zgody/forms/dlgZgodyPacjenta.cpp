/*
 * Runs two patient consent dialogs that share one layout, one consents module and one request
 * path. The template constructor builds the patient box, an empty person box, the request button
 * and the history grid, and each derived constructor then fills the person box and gives
 * actPobierzZgode its conditions and handler. On the first Install the patient is attached to the
 * module, the history opened and the IKP account checked, in that order. A request goes through
 * PobierzZgode, which runs the module call, refreshes the action states and reports the outcome.
 * Buttons depend on form states set in StanyFormy, so code that changes a selected person ends
 * with OdswiezStany.
 */
#include "dlgZgodyPacjenta.h"

#include "OknaZgod.h"
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dE_autoryzacja.h"
#include "dE_zgody.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "fPacjenci.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "tXML.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel::p1 {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

TdmSystem& System()
{
    // dmSystem() yields null without a database connection; throwing here lets callers take a
    // reference and skip their own check.
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// Ties a push button to an action: a click triggers the action, and the button follows its enabled
// state. The text is copied once, so a later change of the action's text does not reach the
// button.
QPushButton* Przycisk(TQelAction* a, const char* nazwa, QWidget* parent)
{
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(nazwa);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    // The changed signal reports later changes only, so the starting state is copied by hand.
    b->setEnabled(a->isEnabled());
    return b;
}

} // namespace

// Three outcomes come from one number: below 0 the account is unknown, 0 means there is none,
// anything above means there is one. So -1 gives "Brak danych", 0 "nie posiada" and 1 "posiada".
const char* OpisKontaIKP(int test)
{
    if (test < 0)
        return "Brak danych o koncie IKP pacjenta";
    return test == 0 ? "Pacjent nie posiada konta w IKP" : "Pacjent posiada konto w IKP";
}

// --- the shared layout ------------------------------------------------------

TdlgZgodyDanychTemplate::TdlgZgodyDanychTemplate(QWidget* parent) : TdlgDialogs(parent)
{
    // Created before the widgets because the history grid below is bound to this module's Zgody
    // dataset.
    FdmE_zgody = std::make_unique<TdmE_zgody>(System(), KontekstP1Okien()(), UstawieniaZgodOkien()());

    auto* pacjent = new QGroupBox(QStringLiteral("PACJENT"), DataArea());
    auto* pl = new QVBoxLayout(pacjent);
    lbPacjent = new QLabel(pacjent);
    lbPacjent->setObjectName("lbPacjent");
    lIKP = new QLabel(pacjent);
    lIKP->setObjectName("lIKP");
    pl->addWidget(lbPacjent);
    pl->addWidget(lIKP);
    DataLayout()->addWidget(pacjent);

    auto* osoba = new QGroupBox(QStringLiteral("OSOBA, KTÓREJ UDZIELONO ZGODY"), DataArea());
    // The layout installs itself on the box through its parent argument. Derived constructors
    // fetch it with gbOsoba->layout() and static_cast it to QVBoxLayout, so its type must not
    // change.
    new QVBoxLayout(osoba);
    gbOsoba = osoba;
    DataLayout()->addWidget(osoba);

    // Gets no OnExecute here: each derived constructor supplies the handler and the states that
    // enable it.
    actPobierzZgode = new TQelAction(QStringLiteral("Pobierz zgodę"), ActionList());
    actPobierzZgode->setObjectName("actPobierzZgode");
    actPokazDokument = new TQelAction(QStringLiteral("Pokaż dokument zgody"), ActionList());
    actPokazDokument->setObjectName("actPokazDokument");
    actPokazDokument->OnExecute = [this](TQelAction&) { PokazDokumentZgody(); };
    DataLayout()->addWidget(Przycisk(actPobierzZgode, "btnPobierzZgode", DataArea()));

    auto* historia = new QGroupBox(QStringLiteral("HISTORIA ZGÓD"), DataArea());
    auto* hl = new QVBoxLayout(historia);
    grdZgody = new TQelDBGrid(historia);
    grdZgody->setObjectName("grdZgody");
    grdZgody->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZgody->SetDataSet(&FdmE_zgody->Zgody);
    grdZgody->SetColumns({{"DATA_AUT", "Ważne", 120},
                          {"Opis", "Zgoda na dostęp do", 200},
                          {"STATUS", "Status", 160},
                          {"Dla_kogoNazwImie", "Dla kogo", 180},
                          {"OsobaNazwImie", "Kto sprawdzał", 180}});
    pmZgody = new QMenu(grdZgody);
    pmZgody->setObjectName("pmZgody");
    pmZgody->addAction(actPokazDokument);
    grdZgody->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports the point in viewport coordinates, hence the mapping through
    // viewport() and not through the grid itself.
    connect(grdZgody, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmZgody->popup(grdZgody->viewport()->mapToGlobal(p)); });
    connect(grdZgody, &QAbstractItemView::doubleClicked, actPokazDokument, &QAction::trigger);
    hl->addWidget(grdZgody);
    DataLayout()->addWidget(historia, 1);

    btnCancel->setVisible(false);
    acnCancel->setVisible(false);
    ActionList()->OnQelTestForm = [this](TQelActionList&) { StanyFormy(); };
    resize(820, 560);
}

// The grid is a child widget, deleted by the QWidget destructor after this class's members are
// gone. Detaching it first keeps it from pointing at a dataset that died with FdmE_zgody.
TdlgZgodyDanychTemplate::~TdlgZgodyDanychTemplate() { grdZgody->SetDataSet(nullptr); }

void TdlgZgodyDanychTemplate::InstallPacjenta()
{
    // Must run before SprawdzIKP, which passes on the dmPacjenci set here. A missing patient
    // throws, and the rest of Install is then skipped.
    FdmPacjenci = PacjenciZParametru(ParamObject);
    if (!FdmPacjenci)
        throw Error("Brak danych pacjenta");
    FdmE_zgody->dmPacjenci = PacjentModulu(*FdmPacjenci);
    lbPacjent->setText(Q(FdmPacjenci->Pacjenci.FieldByName("NazwImie").AsString()));
}

void TdlgZgodyDanychTemplate::SprawdzIKP()
{
    {
        // The inner block ends the guard's life as soon as the check returns, before the label is
        // updated.
        ZajetyP1 w(*ActionList());
        FTestIPK = SprawdzKontoIKP(System(), KontekstP1Okien()(), UstawieniaZgodOkien()(), FdmE_zgody->dmPacjenci);
    }
    lIKP->setText(QString::fromUtf8(OpisKontaIKP(FTestIPK)));
    // Below 1 covers both -1 (unknown) and 0 (no account), so both are red; an empty style
    // restores the normal colour.
    lIKP->setStyleSheet(FTestIPK < 1 ? QStringLiteral("color: red;") : QString());
}

// Takes the module call as a function returning success. Failure arrives in two ways, a false
// result explained by OstatniBlad() or a thrown Error carrying its own text, and both end in the
// same message. Exceptions of other types pass through to the caller.
void TdlgZgodyDanychTemplate::PobierzZgode(const std::function<bool()>& wywolanie)
{
    bool ok = false;
    std::string blad;
    try {
        // Lives inside the try block, so it is released on success and on a throw alike, before
        // the states are refreshed below.
        ZajetyP1 w(*ActionList());
        ok = wywolanie();
        if (!ok)
            blad = FdmE_zgody->OstatniBlad();
    } catch (const Error& e) {
        blad = e.what();
    }
    // Refreshed before the message so that the buttons are already up to date while it is shown.
    OdswiezStany();
    InfoMessage(ok ? FdmE_zgody->Wynik() : blad);
}

// Only the value 1 turns the state on; an unknown account (-1) blocks a request just as a missing
// one (0) does.
void TdlgZgodyDanychTemplate::StanyFormy() { SetFormState("IKP", FTestIPK == 1); }

void TdlgZgodyDanychTemplate::OdswiezStany() { ActionList()->UpdateFormState(true, false); }

void TdlgZgodyDanychTemplate::PokazDokumentZgody()
{
    // Also reached by double-clicking the grid, so a closed or empty history is ignored without a
    // message. Otherwise the WYNIK text of the current row is shown.
    TQelClientDataSet& z = FdmE_zgody->Zgody;
    if (!z.Active() || z.IsEmpty())
        return;
    PokazTekstXML(z.FieldByName("WYNIK").AsString(), true, "");
}

// --- consents to the unit's data ----------------------------------------------

TdlgZgodyPacNaDostepDoDanych::TdlgZgodyPacNaDostepDoDanych(QWidget* parent) : TdlgZgodyDanychTemplate(parent)
{
    setWindowTitle(QStringLiteral("Zgody pacjenta na udostępnienie danych medycznych placówki"));
    // A second patient module, separate from FdmPacjenci, so that loading the chosen person does
    // not move the patient's own record.
    FdmOpiekun = std::make_unique<TdmPacjenci>(System(), ProgramPacjenciContext());

    auto* wiersz = new QHBoxLayout;
    btnOpiekun = new QToolButton(gbOsoba);
    btnOpiekun->setObjectName("btnOpiekun");
    btnOpiekun->setText(QStringLiteral("..."));
    Opiekun = new QLineEdit(gbOsoba);
    Opiekun->setObjectName("Opiekun");
    Opiekun->setReadOnly(true);
    wiersz->addWidget(btnOpiekun);
    wiersz->addWidget(Opiekun, 1);
    static_cast<QVBoxLayout*>(gbOsoba->layout())->addLayout(wiersz);

    auto* rodzaj = new QGroupBox(QStringLiteral("Rodzaj zgody"), gbOsoba);
    rodzaj->setObjectName("Rodzaj");
    auto* rl = new QVBoxLayout(rodzaj);
    rbInformacje = new QRadioButton(QStringLiteral("Zgoda na uzyskanie informacji o zdrowiu pacjenta"), rodzaj);
    rbInformacje->setObjectName("rbInformacje");
    rbDokumentacja = new QRadioButton(QStringLiteral("Zgoda na dostęp do dokumentacji medycznej"), rodzaj);
    rbDokumentacja->setObjectName("rbDokumentacja");
    // One button is checked from the start and the two exclude each other within their box, so
    // testing rbInformacje alone decides the kind of consent.
    rbInformacje->setChecked(true);
    rl->addWidget(rbInformacje);
    rl->addWidget(rbDokumentacja);
    static_cast<QVBoxLayout*>(gbOsoba->layout())->addWidget(rodzaj);

    actWyborOpiekuna = new TQelAction(QStringLiteral("Wybór osoby"), ActionList());
    actWyborOpiekuna->setObjectName("actWyborOpiekuna");
    actNowyOpiekun = new TQelAction(QStringLiteral("Nowa osoba"), ActionList());
    actNowyOpiekun->setObjectName("actNowyOpiekun");
    actDaneOpiekuna = new TQelAction(QStringLiteral("Dane osoby"), ActionList());
    actDaneOpiekuna->setObjectName("actDaneOpiekuna");
    actDaneOpiekuna->SetActionStates("[FORM]\nJESTOPIEKUN");
    // JESTOPIEKUN and IKP must match the names given to SetFormState in the StanyFormy methods.
    actPobierzZgode->SetActionStates(std::string("[FORM]\nJESTOPIEKUN\nIKP\n!") + kStanWywolania);
    auto* menu = new QMenu(btnOpiekun);
    menu->setObjectName("pmOpiekun");
    for (TQelAction* a : {actWyborOpiekuna, actNowyOpiekun, actDaneOpiekuna})
        menu->addAction(a);
    btnOpiekun->setMenu(menu);
    btnOpiekun->setPopupMode(QToolButton::InstantPopup);

    actWyborOpiekuna->OnExecute = [this](TQelAction&) {
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        TQelProgram* program = TQelProgram::Current();
        // The arguments are positional; the last is the organisational unit, 0 when no program
        // object exists.
        options.args = {Arg(std::string()), Arg(std::string()), Arg(false), Arg(std::string()),
                        Arg(program ? program->OrgUnitKey() : 0)};
        FormRef<TskPacjenci> look;
        // The person changes only when the form was accepted and returned a positive key;
        // otherwise the earlier choice stays.
        if (ExecuteForm(look, options) && SeekResultKey() > 0)
            WybranoOpiekuna(SeekResultKey());
    };
    actNowyOpiekun->OnExecute = [this](TQelAction&) {
        std::int64_t zapisany = 0;
        if (PokazPacjentaModalnie(this, 0, zapisany) && zapisany > 0)
            WybranoOpiekuna(zapisany);
    };
    actDaneOpiekuna->OnExecute = [this](TQelAction&) {
        std::int64_t zapisany = 0;
        // The result and the saved key are ignored because the same kluczOpiekuna_ is reloaded
        // either way.
        PokazPacjentaModalnie(this, kluczOpiekuna_, zapisany);
        // The name may have changed there.
        FdmOpiekun->SetKluczPacjenta(kluczOpiekuna_);
        PokazOpiekuna();
    };
    actPobierzZgode->OnExecute = [this](TQelAction&) {
        const bool informacje = rbInformacje->isChecked();
        PobierzZgode([this, informacje] {
            return informacje ? FdmE_zgody->ZgodaNaInformacje() : FdmE_zgody->ZgodaNaDokumentacje();
        });
    };
}

TdlgZgodyPacNaDostepDoDanych::~TdlgZgodyPacNaDostepDoDanych() = default;

void TdlgZgodyPacNaDostepDoDanych::Install()
{
    // One-time work: a repeated Install keeps the chosen person and does not repeat the account
    // check.
    if (!Installed()) {
        InstallPacjenta();
        FdmE_zgody->dmOpiekun = PacjentModulu(*FdmOpiekun);
        TQelClientDataSet& p = FdmPacjenci->Pacjenci;
        const std::int64_t ubezpieczyciel = p.FieldByName("UBEZPIECZYCIEL").AsInteger();
        // Preselects the person from the patient's insurance data. With UBEZPIECZENIE "B" and
        // UBEZPIECZYCIEL 57, person 57 is loaded and shown; with "B" and 0, or another code, the
        // field stays empty.
        if (p.FieldByName("UBEZPIECZENIE").AsString() == "B" && ubezpieczyciel > 0) {
            FdmOpiekun->SetKluczPacjenta(ubezpieczyciel);
            kluczOpiekuna_ = ubezpieczyciel;
            PokazOpiekuna();
        }
        FdmE_zgody->ZgodyOtworz("D");
        SprawdzIKP();
    }
    TdlgDialogs::Install();
    OdswiezStany();
}

void TdlgZgodyPacNaDostepDoDanych::WybranoOpiekuna(std::int64_t klucz)
{
    // Checked before anything is changed, so after the throw the previous person is still
    // selected.
    if (FdmPacjenci && klucz == FdmPacjenci->Pacjenci.FieldByName("KLUCZ").AsInteger())
        throw Error(kTenSamPacjent);
    // The record and the key are both set before PokazOpiekuna, which reads the name from one and
    // the number from the other.
    FdmOpiekun->SetKluczPacjenta(klucz);
    kluczOpiekuna_ = klucz;
    PokazOpiekuna();
    OdswiezStany();
}

void TdlgZgodyPacNaDostepDoDanych::PokazOpiekuna()
{
    // Key 57 shows as "57", two spaces and the name; key 0 empties the field without reading the
    // dataset.
    Opiekun->setText(kluczOpiekuna_ > 0 ? QString::number(kluczOpiekuna_) + QStringLiteral("  ") +
                                              Q(FdmOpiekun->Pacjenci.FieldByName("NazwImie").AsString())
                                        : QString());
}

void TdlgZgodyPacNaDostepDoDanych::StanyFormy()
{
    TdlgZgodyDanychTemplate::StanyFormy();
    SetFormState("JESTOPIEKUN", kluczOpiekuna_ > 0);
}

// --- consents to the documentation in P1 ---------------------------------------

TdlgZgodyPacNaDostepDoDokumP1::TdlgZgodyPacNaDostepDoDokumP1(QWidget* parent) : TdlgZgodyDanychTemplate(parent)
{
    setWindowTitle(QStringLiteral("Zgody pacjenta na udostępnienie danych medycznych w systemie P1"));
    auto* wiersz = new QHBoxLayout;
    btnPracownik = new QToolButton(gbOsoba);
    btnPracownik->setObjectName("btnPracownik");
    btnPracownik->setText(QStringLiteral("..."));
    Pracownik = new QLineEdit(gbOsoba);
    Pracownik->setObjectName("Pracownik");
    Pracownik->setReadOnly(true);
    btnPracownikUsun = new QToolButton(gbOsoba);
    btnPracownikUsun->setObjectName("btnPracownikUsun");
    btnPracownikUsun->setText(QStringLiteral("X"));
    wiersz->addWidget(btnPracownik);
    wiersz->addWidget(Pracownik, 1);
    wiersz->addWidget(btnPracownikUsun);
    static_cast<QVBoxLayout*>(gbOsoba->layout())->addLayout(wiersz);

    actWyborPracownika = new TQelAction(QStringLiteral("Wybór osoby"), ActionList());
    actWyborPracownika->setObjectName("actWyborPracownika");
    // The default action makes a click trigger it and lets the button follow its text and enabled
    // state.
    btnPracownik->setDefaultAction(actWyborPracownika);
    // Unlike the other dialog, no selected person is required: with none, the handler sends key 0
    // and an empty group.
    actPobierzZgode->SetActionStates(std::string("[FORM]\nIKP\n!") + kStanWywolania);
    actWyborPracownika->OnExecute = [this](TQelAction&) {
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        FormRef<TskOsoby> look;
        if (!ExecuteForm(look, options) || SeekResultKey() <= 0)
            return;
        // A short-lived module, needed only to turn the chosen key into a name for display.
        TdmOsoby osoby(System());
        osoby.SetKluczOsoby(SeekResultKey());
        WybranoPracownika(SeekResultKey(), osoby.Osoby.FieldByName("NazwImie").AsString());
    };
    connect(btnPracownikUsun, &QToolButton::clicked, this, [this] { WybranoPracownika(0, ""); });
    actPobierzZgode->OnExecute = [this](TQelAction&) {
        std::string grupa;
        // The group is read at request time, not stored at selection, so it reflects the record as
        // it is when the consent is requested.
        if (kluczPracownika_ > 0) {
            // The staff group, read through the persons module.
            TdmOsoby osoby(System());
            osoby.SetKluczOsoby(kluczPracownika_);
            grupa = osoby.Osoby.FieldByName("GRUPA").AsString();
        }
        const std::int64_t klucz = kluczPracownika_;
        PobierzZgode([this, klucz, grupa] { return FdmE_zgody->ZgodaNaP1(klucz, grupa); });
    };
}

void TdlgZgodyPacNaDostepDoDokumP1::Install()
{
    if (!Installed()) {
        InstallPacjenta();
        // Starts with the logged-in user as the person; without a program object the field stays
        // empty.
        if (TQelProgram* program = TQelProgram::Current())
            WybranoPracownika(program->UserKey(), program->UserName());
        FdmE_zgody->ZgodyOtworz("P");
        SprawdzIKP();
    }
    TdlgDialogs::Install();
    OdswiezStany();
}

void TdlgZgodyPacNaDostepDoDokumP1::WybranoPracownika(std::int64_t klucz, const std::string& nazwa)
{
    // Zero or a negative key means nobody: -5 is stored as 0 and the text is cleared, whatever
    // name was passed.
    kluczPracownika_ = klucz > 0 ? klucz : 0;
    Pracownik->setText(kluczPracownika_ > 0 ? QString::number(kluczPracownika_) + QStringLiteral("  ") + Q(nazwa)
                                            : QString());
    OdswiezStany();
}

void TdlgZgodyPacNaDostepDoDokumP1::StanyFormy()
{
    TdlgZgodyDanychTemplate::StanyFormy();
    // The clear button is a plain button without an action, so its visibility is set here by hand.
    btnPracownikUsun->setVisible(kluczPracownika_ > 0);
}

} // namespace qel::p1
