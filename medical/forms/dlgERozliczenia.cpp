/*
 * Lists a patient's online payments and, where registration is allowed, fills a basket from a
 * branch's price list, registers its payment or cancels a registered one. The constructor builds
 * the controls and actions; Install then connects them to the patient module and to obj_, which
 * holds the price list and the basket, so obj_ exists only from Install on. The database actions
 * ask first, do their work inside the transaction and refresh the view after the commit or the
 * rollback. Changes in the three data sets lead to StanyFormy, which sets the form states named by
 * the actions.
 */
#include "dlgERozliczenia.h"

#include "ERozliczenia.h"
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// Indexed by month minus one, so the month must stay within 1 to 12; Install keeps it there by
// wrapping to January.
const char* const kMiesiace[] = {"styczeń", "luty",     "marzec",   "kwiecień", "maj",      "czerwiec",
                                 "lipiec",  "sierpień", "wrzesień", "październik", "listopad", "grudzień"};

// The period code is stored as the item's data by Install. A combo without items gives 0, because
// an invalid QVariant converts to 0.
int Okres(const QComboBox* c) { return c->currentData().toInt(); }

} // namespace

// Builds the controls and the actions without touching any data; the action handlers use obj_ and
// FdmPacjenci, which stay null until Install sets them.
TdlgERozliczenia::TdlgERozliczenia(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgERozliczenia");
    setWindowTitle(QString::fromUtf8(kTytul));
    lblPacjent = new QLabel(DataArea());
    lblPacjent->setObjectName("lblPacjent");
    DataLayout()->addWidget(lblPacjent);
    pcStrony = new QTabWidget(DataArea());
    pcStrony->setObjectName("pcStrony");
    DataLayout()->addWidget(pcStrony, 1);

    tsWykaz = new QWidget;
    tsWykaz->setObjectName("tsWykaz");
    auto* lw = new QVBoxLayout(tsWykaz);
    grdERozliczenia = new TQelDBGrid(tsWykaz);
    grdERozliczenia->setObjectName("grdERozliczenia");
    grdERozliczenia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdERozliczenia->setSelectionBehavior(QAbstractItemView::SelectRows);
    lw->addWidget(grdERozliczenia, 1);
    pnlAnuluj = new QWidget(tsWykaz);
    pnlAnuluj->setObjectName("pnlAnuluj");
    auto* la = new QHBoxLayout(pnlAnuluj);
    la->setContentsMargins(0, 0, 0, 0);
    la->addStretch(1);
    lw->addWidget(pnlAnuluj);
    pcStrony->addTab(tsWykaz, QStringLiteral("Wykaz zarejestrowanych płatności"));

    tsRozliczenia = new QWidget;
    tsRozliczenia->setObjectName("tsRozliczenia");
    auto* lr = new QGridLayout(tsRozliczenia);
    cbFilia = new QComboBox(tsRozliczenia);
    cbFilia->setObjectName("cbFilia");
    lr->addWidget(cbFilia, 0, 0, 1, 4);
    grdCenniki = new TQelDBGrid(tsRozliczenia);
    grdCenniki->setObjectName("grdCenniki");
    grdCenniki->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCenniki->setSelectionBehavior(QAbstractItemView::SelectRows);
    lr->addWidget(grdCenniki, 1, 0, 1, 4);
    lblOkresOd = new QLabel(QStringLiteral("Okres od"), tsRozliczenia);
    cbOkresOd = new QComboBox(tsRozliczenia);
    cbOkresOd->setObjectName("cbOkresOd");
    lblOkresDo = new QLabel(QStringLiteral("do"), tsRozliczenia);
    cbOkresDo = new QComboBox(tsRozliczenia);
    cbOkresDo->setObjectName("cbOkresDo");
    lr->addWidget(lblOkresOd, 2, 0);
    lr->addWidget(cbOkresOd, 2, 1);
    lr->addWidget(lblOkresDo, 2, 2);
    lr->addWidget(cbOkresDo, 2, 3);
    auto* przyciski = new QHBoxLayout;
    lr->addLayout(przyciski, 3, 0, 1, 4);
    grdKoszyk = new TQelDBGrid(tsRozliczenia);
    grdKoszyk->setObjectName("grdKoszyk");
    grdKoszyk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKoszyk->setSelectionBehavior(QAbstractItemView::SelectRows);
    lr->addWidget(grdKoszyk, 4, 0, 1, 4);
    lblSuma = new QLabel(tsRozliczenia);
    lblSuma->setObjectName("lblSuma");
    lblRabat = new QLabel(tsRozliczenia);
    lblRabat->setObjectName("lblRabat");
    lr->addWidget(lblSuma, 5, 0, 1, 2);
    lr->addWidget(lblRabat, 5, 2, 1, 2);
    auto* dol = new QHBoxLayout;
    lr->addLayout(dol, 6, 0, 1, 4);
    pcStrony->addTab(tsRozliczenia, QStringLiteral("Rozliczenia pacjenta"));

    actDoKoszyka = new TQelAction(QStringLiteral("Do koszyka"), ActionList());
    actDoKoszyka->setObjectName("actDoKoszyka");
    actDoKoszyka->SetActionStates("[FORM]\nJESTCENNIK");
    // The two months are passed even when the period combos are hidden; unless the user changed
    // them, both are then the current month.
    actDoKoszyka->OnExecute = [this](TQelAction&) {
        obj_->DoKoszyka(Okres(cbOkresOd), Okres(cbOkresDo));
        PokazSumy();
    };
    actZKoszyka = new TQelAction(QStringLiteral("Z koszyka"), ActionList());
    actZKoszyka->setObjectName("actZKoszyka");
    actZKoszyka->SetActionStates("[FORM]\nJESTKOSZYK");
    actZKoszyka->OnExecute = [this](TQelAction&) {
        obj_->ZKoszyka();
        PokazSumy();
    };
    actRejestruj = new TQelDBAction(QStringLiteral("Rejestruj zapłatę"), ActionList());
    actRejestruj->setObjectName("actRejestruj");
    actRejestruj->SetActionStates("[FORM]\nJESTKOSZYK\nDOZAPLATY");
    // Answering no leaves by SilentAbort before the transaction's work, so neither the payment
    // service nor the database is touched.
    actRejestruj->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy rejestrować zapłatę"))
            throw SilentAbort();
    };
    actRejestruj->InsideTransaction = [this](TQelDBAction&) { obj_->Rejestruj(); };
    // The sums are drawn before the price lists are loaded. WczytajCenniki draws them again at its
    // end, but if loading throws it never gets there, and the basket's totals have already been
    // refreshed here.
    actRejestruj->AfterCommit = [this](TQelDBAction&) {
        PokazSumy();
        WczytajCenniki();
        InfoMessage("Zapłata zarejestrowana");
    };
    // Payments the service created for rows that were not written are
    // cancelled there again; a cancellation that fails names its payment.
    actRejestruj->AfterRollback = [this](TQelDBAction&) {
        for (const std::string& blad : obj_->AnulujUtworzone())
            ErrorMessage(blad);
        // The payment list is opened again so that the grid shows what the database holds after
        // the rollback, not the rows of the failed attempt.
        FdmPacjenci->ERozliczeniaOtworz();
        PokazSumy();
    };
    actAnuluj = new TQelDBAction(QStringLiteral("Anuluj zapłatę"), ActionList());
    actAnuluj->setObjectName("actAnulujZaplate");
    actAnuluj->SetActionStates("[FORM]\nANULOWANIE");
    actAnuluj->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy anulować dane o zapłacie"))
            throw SilentAbort();
    };
    actAnuluj->InsideTransaction = [this](TQelDBAction&) { obj_->Anuluj(); };
    actAnuluj->AfterCommit = [this](TQelDBAction&) {
        WczytajCenniki();
        InfoMessage("Anulowanie zarejestrowane");
    };
    // A failed cancellation may leave the current payment changed in memory; opening the list
    // again restores the stored rows.
    actAnuluj->AfterRollback = [this](TQelDBAction&) { FdmPacjenci->ERozliczeniaOtworz(); };
    przyciski->addWidget(ActionButton(actDoKoszyka, "btnDoKoszyka", tsRozliczenia));
    przyciski->addWidget(ActionButton(actZKoszyka, "btnZKoszyka", tsRozliczenia));
    przyciski->addStretch(1);
    dol->addStretch(1);
    dol->addWidget(ActionButton(actRejestruj, "btnRejestruj", tsRozliczenia));
    la->addWidget(ActionButton(actAnuluj, "btnAnulujZaplate", pnlAnuluj));

    acnOK->SetActionStates("[FORM]\nOK");
    // StanyFormy supplies the states named in the SetActionStates texts. A new state needs both
    // its name in such a text and a SetFormState call there.
    ActionList()->OnQelTestForm = [this](TQelActionList&) { StanyFormy(); };
    // A double click counts as OK only in the choice mode and while OK is enabled. It goes through
    // the button, so it takes the same path as a press.
    connect(grdERozliczenia, &QAbstractItemView::doubleClicked, this, [this] {
        if (FWybor && acnOK->isEnabled())
            btnOK->click();
    });
    // The activated signal comes from the user's choice only, not from filling the combo, so
    // Install loads the first price list itself. Errors are caught here because an exception must
    // not pass through Qt's signal delivery.
    connect(cbFilia, qOverload<int>(&QComboBox::activated), this, [this] {
        try {
            WczytajCenniki();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    // This default and the one for Firma are read during Install, so a replacement has to be
    // assigned before it. Without a running program the answer is no.
    PrawoRejestracji = [] {
        TQelProgram* p = TQelProgram::Current();
        return p && p->WPortalu() && HasUserRight(*p, "MEDYCYNA", "EROZLICZANIE", 0, false, false, "YES");
    };
    // Gives 0 when no program is running or when the stored key is not a number.
    Firma = []() -> std::int64_t {
        TQelProgram* p = TQelProgram::Current();
        return p ? StrToIntDef(p->ProgramVariables().ReadAsString("Firma", "Klucz", "0"), 0) : 0;
    };
    resize(900, 600);
}

// The observers capture this dialog and the payments data set belongs to the patient module, so
// they are removed here. The grids are child widgets, destroyed by the base class after obj_ and
// its data sets are gone; they must let go of those data sets first.
TdlgERozliczenia::~TdlgERozliczenia()
{
    for (auto& [ds, id] : obserwatorzy_)
        ds->RemoveDataObserver(id);
    grdERozliczenia->SetDataSet(nullptr);
    grdCenniki->SetDataSet(nullptr);
    grdKoszyk->SetDataSet(nullptr);
}

void TdlgERozliczenia::Install()
{
    // The modules, grids and observers are connected once. The part after this block runs on each
    // Install, so a dialog shown again rereads its argument, rights, payments and periods.
    if (!Installed()) {
        // The patient module is required and comes through the parameter object; a missing object
        // or a missing "dmPacjenci" entry ends in the error below.
        auto* m = ParamObject ? ParamObject->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci") : nullptr;
        FdmPacjenci = m ? m->modul : nullptr;
        if (!FdmPacjenci)
            throw Error("Brak danych pacjenta");
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        serwer_ = UtworzTeleSerwer()();
        // The object works on the server held by serwer_, so serwer_ must be created first and
        // outlive it.
        obj_ = std::make_unique<TobjERozliczenia>(*system, *FdmPacjenci, *serwer_);
        TQelClientDataSet& p = FdmPacjenci->Pacjenci;
        lblPacjent->setText(QString::fromStdString("  " + TrimmedTextIfPresent(p, "NAZWISKO") + " " +
                                                   TrimmedTextIfPresent(p, "IMIE")));
        grdERozliczenia->SetDataSet(&FdmPacjenci->ERozliczenia);
        grdERozliczenia->SetColumns({{"Anulowano", " ", 20},
                                     {"CZAS", "Czas", 130},
                                     {"Opis", "Tytuł płatności", 300},
                                     {"WINIEN", "Należność", 90},
                                     {"RABAT", "Rabat", 80},
                                     {"MA", "Wpłacono", 90},
                                     {"Faktura", "Faktura", 120}});
        grdCenniki->SetDataSet(&obj_->Cenniki);
        grdCenniki->SetColumns({{"OpisRozliczenia", "Pozycja cennika", 520}, {"OpisCeny", "Cena", 90}});
        grdKoszyk->SetDataSet(&obj_->Koszyk);
        grdKoszyk->SetColumns({{"OpisRozliczenia", "Koszyk", 520}, {"OpisCeny", "Wartość", 90}});
        pcStrony->setCurrentWidget(tsWykaz);
        // A change in any of these data sets re-evaluates the form states, so the buttons follow
        // the current payment, the price list and the basket. The returned id is kept because the
        // destructor needs it to remove the observer.
        for (TQelClientDataSet* ds : {&FdmPacjenci->ERozliczenia, &obj_->Cenniki, &obj_->Koszyk})
            obserwatorzy_.emplace_back(ds, ds->AddDataObserver([this] { ActionList()->UpdateFormState(true, false); }));
    }
    TdlgDialogs::Install();
    FWybor = ArgsAsBoolean(0);
    // Registration is never offered in the choice mode, and an empty PrawoRejestracji counts as no
    // right. This flag alone decides whether the second tab, the cancel panel and the price lists
    // are used.
    FErozliczanie = !FWybor && PrawoRejestracji && PrawoRejestracji();
    // Outside the choice mode there is nothing to take back on leaving, so the dialog has just an
    // OK button.
    btnCancel->setVisible(FWybor);
    acnCancel->setVisible(FWybor);
    acnOK->setText(FWybor ? QStringLiteral("Pobierz") : QStringLiteral("OK"));
    btnOK->setText(acnOK->text());
    pcStrony->setTabVisible(pcStrony->indexOf(tsRozliczenia), FErozliczanie);
    pnlAnuluj->setVisible(FErozliczanie);
    // Opened afresh on each Install and placed on the last payment, which is therefore the one
    // first offered for choice or cancellation.
    FdmPacjenci->ERozliczeniaOtworz();
    FdmPacjenci->ERozliczenia.Last();
    if (FErozliczanie) {
        cbFilia->clear();
        // The branch key travels as the item's data and is read back by WczytajCenniki. An empty
        // Firma function asks for the branches of firm 0.
        for (const auto& [klucz, nazwa] : obj_->Filie(Firma ? Firma() : 0))
            cbFilia->addItem(QString::fromStdString(nazwa), QVariant::fromValue<qlonglong>(klucz));
        cbFilia->setCurrentIndex(0);
        int rok = 0, miesiac = 0, dzien = 0;
        // The object's own clock is used when it has one, otherwise today's date; the month found
        // is the first one offered.
        DecodeDate(obj_->Zegar ? obj_->Zegar() : Today(), rok, miesiac, dzien);
        // Each combo gets twelve months in a row starting with the current one. From November 2024
        // the items run "2024 listopad", "2024 grudzień", "2025 styczeń" and so on up to "2025
        // październik": after December m returns to 1 and r grows by one.
        for (QComboBox* c : {cbOkresOd, cbOkresDo}) {
            c->clear();
            int r = rok, m = miesiac;
            for (int i = 0; i < 12; ++i) {
                c->addItem(QString::fromStdString(std::to_string(r) + " " + kMiesiace[m - 1]), OkresMiesiaca(r, m));
                if (++m > 12) {
                    m = 1;
                    ++r;
                }
            }
            c->setCurrentIndex(0);
        }
        // The payments are listed also while the service does not answer:
        // its failure is shown and the price lists stay empty.
        try {
            WczytajCenniki();
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    }
    ActionList()->UpdateFormState(true, true);
}

// Loads the price list of the branch chosen in cbFilia and redraws the sums. Errors of the service
// pass to the caller, and each caller decides how to show them.
void TdlgERozliczenia::WczytajCenniki()
{
    // Without the right to register, cbFilia is not filled and there is no branch to ask about.
    if (!FErozliczanie)
        return;
    obj_->WczytajCenniki(cbFilia->currentData().toLongLong());
    PokazSumy();
}

// Redraws what depends on the basket: sum, discount and the caption of the register action. Call
// it after each change made through obj_, since the labels are not bound to the data sets.
void TdlgERozliczenia::PokazSumy()
{
    lblSuma->setText(QString::fromStdString("Suma : " + FormatNumber(obj_->Suma(), "### ##0.00")));
    lblRabat->setText(QString::fromStdString("Rabat : " + FormatNumber(obj_->Rabat(), "### ##0.00")));
    actRejestruj->setText(QString::fromStdString(obj_->TytulRejestracji()));
    // The button keeps its own caption: it follows the action's here.
    if (auto* b = findChild<QPushButton*>("btnRejestruj"))
        b->setText(actRejestruj->text());
    ActionList()->UpdateFormState(true, false);
}

// Recomputes the states from the data each time and keeps none of its own, so it may be called at
// any moment.
void TdlgERozliczenia::StanyFormy()
{
    // The states can be asked for before Install has created the object.
    if (!obj_)
        return;
    // In the plain mode OK just closes the dialog and is always allowed; in the choice mode the
    // current payment must be one that can be chosen.
    SetFormState("OK", !FWybor || obj_->MoznaWybrac());
    SetFormState("JESTCENNIK", FErozliczanie && obj_->Cenniki.RecordCount() > 0);
    SetFormState("JESTKOSZYK", FErozliczanie && obj_->Koszyk.RecordCount() > 0);
    SetFormState("DOZAPLATY", obj_->DoZaplaty() > 0);
    SetFormState("ANULOWANIE", FErozliczanie && obj_->MoznaAnulowac());
    // The period matters for a subscription item only, so the four controls come and go with the
    // current price-list row.
    const bool abonament = FErozliczanie && obj_->Abonament();
    for (QWidget* w : std::initializer_list<QWidget*>{lblOkresOd, cbOkresOd, lblOkresDo, cbOkresDo})
        w->setVisible(abonament);
}

// May be called repeatedly: the factory is registered on the first call and later calls do
// nothing.
void ZarejestrujERozliczenia()
{
    if (!DialogFactoryRegistered("TdlgERozliczenia"))
        RegisterDialogFactory("TdlgERozliczenia", [] { return new TdlgERozliczenia(); });
}

} // namespace qel
