/*
 * Takes a request for access to a patient's data through two steps: filing it in P1, then
 * confirming it with a PIN. FEtap holds the step (0 to file, 1 waiting for the PIN, 2 confirmed),
 * and StanyFormy turns it, with the account and SMS boxes, into the form states that the two
 * actions depend on. Install has to run before the actions, since it lends the module the records
 * of the patient and the guardian; it may also pick up a request that still waits. Errors of P1
 * calls are caught and shown once the hourglass is gone.
 */
#include "dlgAutoryzacjePacjenta.h"

#include "OknaZgod.h"
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dE_autoryzacja.h"
#include "dPacjenci.h"
#include "dSystem.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qel::p1 {

namespace {

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

QCheckBox* Znacznik(const char* nazwa, const char* tekst, QWidget* parent)
{
    auto* c = new QCheckBox(QString::fromUtf8(tekst), parent);
    c->setObjectName(nazwa);
    // StanyFormy reads these boxes as what P1 answered, so the user must not be able to tick them.
    c->setEnabled(false);
    return c;
}

QPushButton* Przycisk(TQelAction* a, const char* nazwa, QWidget* parent)
{
    auto* b = new QPushButton(a->text(), parent);
    b->setObjectName(nazwa);
    QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
    // The button follows its action through this signal; the starting state is copied by hand
    // below, as no signal comes for it.
    QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
    b->setEnabled(a->isEnabled());
    return b;
}

} // namespace

// TDateTime counts in days, so 55.0 / (24 * 60) is 55 minutes. A request filed at 10:00 still
// waits at 10:55 and no longer at 10:56.
bool WniosekCzekaNaPin(TDateTime zlozono, TDateTime teraz) { return teraz <= zlozono + 55.0 / (24 * 60); }

TdlgAutoryzacjePacjenta::TdlgAutoryzacjePacjenta(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Autoryzacje pacjenta"));
    TdmSystem& system = System();
    UstawieniaKlientaZgodP1 ustawienia = UstawieniaZgodOkien()();
    // Copied before the settings are moved into the module below; afterwards the clock could be
    // empty.
    zegar_ = ustawienia.zegar;
    FdmE_autoryzacja = std::make_unique<TdmE_autoryzacja>(system, KontekstP1Okien()(), std::move(ustawienia));
    // The guardian gets a patients module of this window's own, so loading that record does not
    // move the row of the lent patients module.
    FdmOpiekun = std::make_unique<TdmPacjenci>(system, ProgramPacjenciContext());

    // The label and box pointers come in by reference: the lambda fills the window's own members,
    // once for the patient and once for the guardian.
    auto grupa = [this](const char* tytul, QLabel*& nazwa, QCheckBox*& ikp, QCheckBox*& m, QCheckBox*& s,
                        const char* n1, const char* n2, const char* n3) {
        auto* g = new QGroupBox(QString::fromUtf8(tytul), DataArea());
        auto* l = new QVBoxLayout(g);
        nazwa = new QLabel(g);
        l->addWidget(nazwa);
        ikp = Znacznik(n1, "Posiada konto IKP", g);
        m = Znacznik(n2, "Posiada aktywowane powiadomienia e-mail", g);
        s = Znacznik(n3, "Posiada aktywowane powiadomienia SMS", g);
        for (QCheckBox* c : {ikp, m, s})
            l->addWidget(c);
        DataLayout()->addWidget(g);
    };
    grupa("PACJENT", lbPacjent, IKP, mail, sms, "IKP", "mail", "sms");
    lbPacjent->setObjectName("lbPacjent");
    grupa("OPIEKUN", lbOpiekun, OIKP, OMail, OSMS, "OIKP", "OMail", "OSMS");
    lbOpiekun->setObjectName("lbOpiekun");

    auto* kto = new QGroupBox(QStringLiteral("Autoryzuje"), DataArea());
    kto->setObjectName("Autoryzuje");
    auto* kl = new QHBoxLayout(kto);
    rbPacjent = new QRadioButton(QStringLiteral("Pacjent"), kto);
    rbPacjent->setObjectName("rbPacjent");
    rbOpiekun = new QRadioButton(QStringLiteral("Opiekun"), kto);
    rbOpiekun->setObjectName("rbOpiekun");
    rbPacjent->setChecked(true);
    kl->addWidget(rbPacjent);
    kl->addWidget(rbOpiekun);
    kto->setEnabled(false);
    Autoryzuje = kto;
    DataLayout()->addWidget(kto);
    // One connection is enough: the two radio buttons exclude each other, so this one toggles both
    // when it is chosen and when it is left.
    connect(rbOpiekun, &QRadioButton::toggled, this, [this] { OdswiezStany(); });

    actZlozWniosek = new TQelAction(QStringLiteral("Złóż wniosek o nadanie uprawnień"), ActionList());
    actZlozWniosek->setObjectName("actZlozWniosek");
    actZlozWniosek->SetActionStates(std::string("[FORM]\nZLOZENIEWNIOSKU\n!") + kStanWywolania);
    actAkceptacjaWniosku = new TQelAction(QStringLiteral("Akceptuj wniosek"), ActionList());
    actAkceptacjaWniosku->setObjectName("actAkceptacjaWniosku");
    actAkceptacjaWniosku->SetActionStates(std::string("[FORM]\nAKCEPTACJAWNIOSKU\n!") + kStanWywolania);
    DataLayout()->addWidget(Przycisk(actZlozWniosek, "btnZlozWniosek", DataArea()));
    auto* uwaga = new QLabel(
        QStringLiteral("UWAGA : Akceptacja wniosku musi nastąpić w ciągu 1 godziny od momentu jego złożenia"), DataArea());
    uwaga->setObjectName("lbUwaga");
    uwaga->setStyleSheet(QStringLiteral("color: red;"));
    DataLayout()->addWidget(uwaga);

    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(new QLabel(QStringLiteral("Id wniosku"), DataArea()));
    edIdWniosku = new QLineEdit(DataArea());
    edIdWniosku->setObjectName("edIdWniosku");
    edIdWniosku->setReadOnly(true);
    wiersz->addWidget(edIdWniosku, 1);
    wiersz->addWidget(new QLabel(QStringLiteral("PIN"), DataArea()));
    edPIN = new QLineEdit(DataArea());
    edPIN->setObjectName("edPIN");
    edPIN->setMaxLength(4);
    edPIN->setEnabled(false);
    wiersz->addWidget(edPIN);
    wiersz->addWidget(Przycisk(actAkceptacjaWniosku, "btnAkceptacjaWniosku", DataArea()));
    DataLayout()->addLayout(wiersz);
    // Leaving the box hands its text to the module.
    connect(edPIN, &QLineEdit::editingFinished, this, [this] { PrzekazPin(); });

    auto* wykaz = new QGroupBox(QStringLiteral("Wykaz autoryzacji"), DataArea());
    auto* wl = new QVBoxLayout(wykaz);
    grdAutoryzacje = new TQelDBGrid(wykaz);
    grdAutoryzacje->setObjectName("grdAutoryzacje");
    grdAutoryzacje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAutoryzacje->SetDataSet(&FdmE_autoryzacja->Autoryzacje);
    grdAutoryzacje->SetColumns({{"DATA_WN", "Czas wniosku", 140}, {"Opis", "Status", 300}});
    wl->addWidget(grdAutoryzacje);
    DataLayout()->addWidget(wykaz, 1);

    // The outcome is kept in ok and blad and shown at the end, so the message box does not open
    // while ZajetyP1 still holds the hourglass. A failure leaves FEtap at 0 and the request can be
    // filed again.
    actZlozWniosek->OnExecute = [this](TQelAction&) {
        bool ok = false;
        std::string blad;
        try {
            ZajetyP1 z(*ActionList());
            ok = FdmE_autoryzacja->ZlozWniosek(KtoAutoryzuje());
            if (!ok)
                blad = FdmE_autoryzacja->OstatniBlad();
        } catch (const Error& e) {
            blad = e.what();
        }
        if (ok) {
            FEtap = 1;
            WyczyscPin();
            // Relies on ZlozWniosek leaving the new request as the current row of Autoryzacje.
            edIdWniosku->setText(QString::fromStdString(FdmE_autoryzacja->Autoryzacje.FieldByName("ID_WNIOSKU").AsString()));
        }
        OdswiezStany();
        InfoMessage(ok ? "Wniosek przyjęty, wpisz PIN" : blad);
    };
    actAkceptacjaWniosku->BeforeExecute = [this](TQelAction&) {
        // editingFinished comes only on Enter or when the box loses focus, so the text is handed
        // over once more before the call.
        PrzekazPin();
        if (edPIN->text().isEmpty())
            throw Error("Brak PIN-u");
    };
    actAkceptacjaWniosku->OnExecute = [this](TQelAction&) {
        bool ok = false;
        std::string blad;
        try {
            ZajetyP1 z(*ActionList());
            ok = FdmE_autoryzacja->AutoryzujWniosek(KtoAutoryzuje());
            if (!ok)
                blad = FdmE_autoryzacja->OstatniBlad();
        } catch (const Error& e) {
            blad = e.what();
        }
        // After a confirmation, good or bad, the PIN is typed again.
        WyczyscPin();
        // After a failure the step stays at 1 and another PIN can be tried for the same request.
        // Step 2 is final in this window: filing needs 0 and accepting needs 1, so both actions go
        // off.
        if (ok)
            FEtap = 2;
        OdswiezStany();
        if (!ok)
            InfoMessage(blad);
        else if (FdmE_autoryzacja->Autoryzacje.FieldByName("ETAP").AsInteger() == 1)
            InfoMessage("Wniosek został zakceptowany");
    };

    btnCancel->setVisible(false);
    acnCancel->setVisible(false);
    ActionList()->OnQelTestForm = [this](TQelActionList&) { StanyFormy(); };
    resize(640, 620);
}

TdlgAutoryzacjePacjenta::~TdlgAutoryzacjePacjenta()
{
    WyczyscPin();
    // The grid is a child widget, deleted by the base class after the module's unique_ptr is gone,
    // so it must let go of the module's table first.
    grdAutoryzacje->SetDataSet(nullptr);
}

void TdlgAutoryzacjePacjenta::done(int result)
{
    // Wiped before the base class closes the dialog, because the object and its box may live on
    // after closing.
    WyczyscPin();
    TdlgDialogs::done(result);
}

// The same codes as the last argument of KanalyKomPacjenta: 0 for the patient, 1 for the guardian.
int TdlgAutoryzacjePacjenta::KtoAutoryzuje() const { return rbOpiekun->isChecked() ? 1 : 0; }

void TdlgAutoryzacjePacjenta::PrzekazPin() { FdmE_autoryzacja->UstawPin(edPIN->text().toStdString()); }

void TdlgAutoryzacjePacjenta::WyczyscPin()
{
    // Clearing the box does not emit editingFinished, so the module's copy has to be emptied by
    // its own call.
    edPIN->clear();
    if (FdmE_autoryzacja)
        FdmE_autoryzacja->UstawPin("");
}

void TdlgAutoryzacjePacjenta::Install()
{
    // The records are lent and P1 is asked only at the first call; later calls run the base
    // Install and refresh the states.
    if (!Installed()) {
        FdmPacjenci = PacjenciZParametru(ParamObject);
        if (!FdmPacjenci)
            throw Error("Brak danych pacjenta");
        FdmE_autoryzacja->dmPacjenci = PacjentModulu(*FdmPacjenci);
        FdmE_autoryzacja->dmOpiekun = PacjentModulu(*FdmOpiekun);
        TQelClientDataSet& p = FdmPacjenci->Pacjenci;
        lbPacjent->setText(QString::fromStdString(p.FieldByName("NazwImie").AsString()));
        const std::int64_t ubezpieczyciel = p.FieldByName("UBEZPIECZYCIEL").AsInteger();
        // A guardian counts only with insurance "B" and a positive key. With "B" and key 0,
        // kluczOpiekuna_ stays 0, and the rest of the window takes that as "no guardian".
        if (p.FieldByName("UBEZPIECZENIE").AsString() == "B" && ubezpieczyciel > 0) {
            FdmOpiekun->SetKluczPacjenta(ubezpieczyciel);
            kluczOpiekuna_ = ubezpieczyciel;
            lbOpiekun->setText(QString::fromStdString(FdmOpiekun->Pacjenci.FieldByName("NazwImie").AsString()));
        }
        FdmE_autoryzacja->AutoryzacjeOtworz();
        // Done before P1 is asked: errors from the calls below are only shown, so the window opens
        // even when P1 does not answer.
        TdlgDialogs::Install();
        try {
            ZajetyP1 z(*ActionList());
            bool a = false, b = false, c = false;
            // Fills the flags for account, e-mail and SMS. A false result is turned into an
            // exception so that it shares the one exit below; the boxes then stay unticked, which
            // keeps filing off.
            if (!FdmE_autoryzacja->KanalyKomPacjenta(a, b, c, 0))
                throw Error(FdmE_autoryzacja->OstatniBlad());
            IKP->setChecked(a);
            mail->setChecked(b);
            sms->setChecked(c);
            if (kluczOpiekuna_ > 0) {
                if (!FdmE_autoryzacja->KanalyKomPacjenta(a, b, c, 1))
                    throw Error(FdmE_autoryzacja->OstatniBlad());
                OIKP->setChecked(a);
                OMail->setChecked(b);
                OSMS->setChecked(c);
            }
            TQelClientDataSet& w = FdmE_autoryzacja->Autoryzacje;
            // A request left at ETAP 0 and no older than 55 minutes is resumed at step 1 with its
            // identifier, so its PIN can be typed after the window is reopened. Only the current
            // row of the table is looked at.
            if (w.Active() && !w.IsEmpty() && w.FieldByName("ETAP").AsInteger() == 0 &&
                WniosekCzekaNaPin(w.FieldByName("DATA_WN").AsDateTime(), zegar_ ? zegar_() : Now())) {
                FEtap = 1;
                edIdWniosku->setText(QString::fromStdString(w.FieldByName("ID_WNIOSKU").AsString()));
            }
        } catch (const Error& e) {
            OdswiezStany();
            InfoMessage(e.what());
        }
    } else {
        TdlgDialogs::Install();
    }
    OdswiezStany();
}

void TdlgAutoryzacjePacjenta::StanyFormy()
{
    const bool opiekun = kluczOpiekuna_ > 0;
    // The choice is locked once a request is filed: KtoAutoryzuje is read again at confirmation
    // and must name the same person as at filing.
    Autoryzuje->setEnabled(opiekun && FEtap == 0);
    if (!opiekun)
        rbPacjent->setChecked(true);
    edPIN->setEnabled(FEtap == 1);
    const bool przezOpiekuna = KtoAutoryzuje() == 1;
    // Filing needs the account and SMS of the person who authorises; e-mail alone is not enough.
    // With IKP and mail ticked but not sms, the action stays off.
    const bool kanaly = przezOpiekuna ? OIKP->isChecked() && OSMS->isChecked() : IKP->isChecked() && sms->isChecked();
    SetFormState("ZLOZENIEWNIOSKU", FEtap == 0 && kanaly);
    SetFormState("AKCEPTACJAWNIOSKU", FEtap == 1);
}

void TdlgAutoryzacjePacjenta::OdswiezStany() { ActionList()->UpdateFormState(true, false); }

} // namespace qel::p1
