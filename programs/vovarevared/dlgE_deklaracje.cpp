/*
 * Lists e-declarations page by page, reads the details of the chosen one and lets the desk match,
 * accept or refuse it. Install builds the exchange module, the declarations module and obj_ on top
 * of both; the grid and the NFZ box work on the exchange module's WykazDek. A filter change goes
 * through ZmianaFiltrow, a row change through the data set's AfterScroll, and the actions call
 * obj_ and then Pokaz, which redraws the screen from its state. The flag korekta_ marks changes
 * made by the code itself, so that the widgets' signals do not come back as user input.
 */
#include "dlgE_deklaracje.h"

#include "OknaP1Programu.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dDeklaracjeNFZ.h"
#include "dE_deklaracje.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "oE_deklaracje.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace qel {

namespace {

// Only the calendar day survives; a time of day in the value is dropped.
QDate NaQDate(TDateTime d)
{
    int y = 0, m = 0, dd = 0;
    DecodeDate(d, y, m, dd);
    return QDate(y, m, dd);
}

// The inverse of NaQDate for whole days.
TDateTime ZQDate(const QDate& d) { return EncodeDate(d.year(), d.month(), d.day()); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// The function-local static is one slot shared by all the dialogs, handed out by reference so that
// a caller can assign to it. Install reads it only while building the modules, so a later
// assignment does not reach a dialog already set up.
std::function<p1::UstawieniaWymianyP1()>& TdlgE_deklaracje::UstawieniaWymiany()
{
    static std::function<p1::UstawieniaWymianyP1()> u;
    return u;
}

TdlgE_deklaracje::TdlgE_deklaracje(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("e-Deklaracje"));
    setObjectName("dlgE_deklaracje");
    auto* akcje = ActionList();
    auto akcja = [akcje](const char* nazwa, const char* tytul, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), akcje);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    actPobierzWykaz = akcja("actPobierzWykaz", "Pobierz wykaz deklaracji", "");
    // Details can be fetched only for a row not read yet; the other row actions below need
    // ODCZYTANO, so fetching comes first.
    actPobierzSzczegoly =
        akcja("actPobierzSzczegoly", "Pobierz szczegóły deklaracji", "[FORM]\nJESTDEKLARACJA\n!ODCZYTANO");
    actWyborPacjenta = akcja("actWyborPacjenta", "Wyszukanie pacjenta w systemie",
                             "[FORM]\nJESTDEKLARACJA\nODCZYTANO\nWYSTAWIONA");
    // JESTPESEL is asked for here but not when searching for an existing patient.
    actUtworzPacjenta = akcja("actUtworzPacjenta", "Utwórz dane pacjenta",
                              "[FORM]\nJESTDEKLARACJA\nODCZYTANO\nJESTPESEL\nWYSTAWIONA");
    actDanePacjenta =
        akcja("actDanePacjenta", "Dane pacjenta w systemie", "[FORM]\nJESTDEKLARACJA\nODCZYTANO\nJESTSYSTEMPAC");
    // Accepting also needs an employee found in the system; refusing, below, does without one.
    actAkceptuj = akcja("actAkceptuj", "Akceptuj deklarację",
                        "[FORM]\nJESTDEKLARACJA\nODCZYTANO\nWYSTAWIONA\nJESTSYSTEMPAC\nJESTPRACOWNIK");
    actOdmow = akcja("actOdmow", "Odmów akceptacji", "[FORM]\nJESTDEKLARACJA\nODCZYTANO\nWYSTAWIONA\nJESTSYSTEMPAC");

    // --- filters
    auto* filtry = new QHBoxLayout;
    cbDataOd = new QCheckBox(QStringLiteral("Data od"), DataArea());
    cbDataOd->setObjectName("cbDataOd");
    edDataOd = new QDateEdit(DataArea());
    edDataOd->setObjectName("edDataOd");
    cbDataDo = new QCheckBox(QStringLiteral("Data do"), DataArea());
    cbDataDo->setObjectName("cbDataDo");
    edDataDo = new QDateEdit(DataArea());
    edDataDo->setObjectName("edDataDo");
    for (QDateEdit* e : {edDataOd, edDataDo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    }
    cbTyp = new QComboBox(DataArea());
    cbTyp->setObjectName("cbTyp");
    // The position in the list is what Pobierz receives, so the order matters: "Położna" goes out
    // as 3. New entries or a new order need a matching change there.
    cbTyp->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Lekarz"), QStringLiteral("Pielęgniarka"),
                     QStringLiteral("Położna")});
    cbStatus = new QComboBox(DataArea());
    cbStatus->setObjectName("cbStatus");
    // Passed by position as well: "Wystawiona" goes out as 2, "Wszystkie" as 0.
    cbStatus->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Anulowana"), QStringLiteral("Wystawiona"),
                        QStringLiteral("Zaakceptowana")});
    edStrona = new QSpinBox(DataArea());
    edStrona->setObjectName("edStrona");
    // Until a list has been fetched only page 1 can be chosen; Pokaz widens the range to
    // MaksStron.
    edStrona->setRange(1, 1);
    filtry->addWidget(cbDataOd);
    filtry->addWidget(edDataOd);
    filtry->addWidget(cbDataDo);
    filtry->addWidget(edDataDo);
    filtry->addWidget(new QLabel(QStringLiteral("Typ deklaracji"), DataArea()));
    filtry->addWidget(cbTyp);
    filtry->addWidget(new QLabel(QStringLiteral("Status deklaracji"), DataArea()));
    filtry->addWidget(cbStatus);
    filtry->addWidget(new QLabel(QStringLiteral("Strona"), DataArea()));
    filtry->addWidget(edStrona);
    filtry->addWidget(ActionButton(actPobierzWykaz, "btnPobierzWykaz", DataArea()));
    filtry->addStretch();
    DataLayout()->addLayout(filtry);
    lblWynik = new QLabel(DataArea());
    lblWynik->setObjectName("lblWynik");
    DataLayout()->addWidget(lblWynik);

    // --- the page
    grid = new TQelDBGrid(DataArea());
    grid->setObjectName("grdWykazDek");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setMinimumHeight(170);
    grid->SetColumns({{"Data", "Data", 125},
                      {"Typ", "Typ deklaracji", 110},
                      {"Status", "Status deklaracji", 120},
                      {"PacNazwImie", "Pacjent", 220},
                      {"PracNazwImie", "Do kogo", 220}});
    DataLayout()->addWidget(grid);

    // --- the e-declaration and the registers
    auto* srodek = new QHBoxLayout;
    auto* gbDek = new QGroupBox(QStringLiteral("e-Deklaracja : "), DataArea());
    gbDek->setObjectName("gbEDeklaracja");
    auto* fDek = new QFormLayout(gbDek);
    lblPacjent = Wartosc("lblPacjent");
    lblPesel = Wartosc("lblPesel");
    lblAdres = Wartosc("lblAdres");
    lblTelefon = Wartosc("lblTelefon");
    lblOpiekun = Wartosc("lblOpiekun");
    // The NFZ branch stays editable: the new patient takes it.
    cbNFZ = new TQelDBComboBox(gbDek);
    cbNFZ->setObjectName("cbNFZ");
    cbNFZ->SetDictionary("KasyChorych");
    lblNumer = Wartosc("lblNumer");
    lblTypData = Wartosc("lblTypData");
    lblDoKogo = Wartosc("lblDoKogo");
    lblPWZ = Wartosc("lblPWZ");
    lblAnulowanie = Wartosc("lblAnulowanie");
    fDek->addRow(QStringLiteral("Nazwisko i imię"), lblPacjent);
    fDek->addRow(QStringLiteral("Pesel/data ur./płeć"), lblPesel);
    fDek->addRow(QStringLiteral("Adres"), lblAdres);
    fDek->addRow(QStringLiteral("Telefon"), lblTelefon);
    fDek->addRow(QStringLiteral("Opiekun"), lblOpiekun);
    fDek->addRow(QStringLiteral("Oddział NFZ"), cbNFZ);
    fDek->addRow(QStringLiteral("Numer"), lblNumer);
    fDek->addRow(QStringLiteral("Typ/data"), lblTypData);
    fDek->addRow(QStringLiteral("Do kogo"), lblDoKogo);
    fDek->addRow(QStringLiteral("Nr PWZ"), lblPWZ);
    fDek->addRow(QStringLiteral("Powód anulowania"), lblAnulowanie);
    fDek->addRow(ActionButton(actPobierzSzczegoly, "btnPobierzSzczegoly", gbDek));
    srodek->addWidget(gbDek, 3);

    auto* prawa = new QVBoxLayout;
    auto* gbSys = new QGroupBox(QStringLiteral("W systemie"), DataArea());
    auto* fSys = new QFormLayout(gbSys);
    lblOpisPac = Wartosc("lblOpisPac");
    lblOpisPrac = Wartosc("lblOpisPrac");
    lblBrakPac = Wartosc("lblBrakPac");
    lblBrakPrac = Wartosc("lblBrakPrac");
    for (QLabel* l : {lblBrakPac, lblBrakPrac})
        l->setStyleSheet(QStringLiteral("color: red"));
    // The warning texts are fixed; Pokaz only shows or hides these labels.
    lblBrakPac->setText(QStringLiteral("Brak danych pacjenta w systemie"));
    lblBrakPrac->setText(QStringLiteral("Brak danych pracownika w systemie"));
    fSys->addRow(QStringLiteral("Pacjent"), lblOpisPac);
    fSys->addRow(lblBrakPac);
    auto* przyciskiPac = new QHBoxLayout;
    przyciskiPac->addWidget(ActionButton(actWyborPacjenta, "btnWyborPacjenta", gbSys));
    przyciskiPac->addWidget(ActionButton(actUtworzPacjenta, "btnUtworzPacjenta", gbSys));
    przyciskiPac->addWidget(ActionButton(actDanePacjenta, "btnDanePacjenta", gbSys));
    fSys->addRow(przyciskiPac);
    fSys->addRow(QStringLiteral("Pracownik"), lblOpisPrac);
    fSys->addRow(lblBrakPrac);
    prawa->addWidget(gbSys);

    auto* gbAkt = new QGroupBox(QStringLiteral("Aktualna deklaracja pacjenta"), DataArea());
    auto* fAkt = new QFormLayout(gbAkt);
    lblDeklOpiekun = Wartosc("lblDeklOpiekun");
    lblDeklWazna = Wartosc("lblDeklWazna");
    lblBrakDekl = Wartosc("lblBrakDekl");
    lblBrakDekl->setStyleSheet(QStringLiteral("color: red"));
    lblBrakDekl->setText(QStringLiteral("Brak deklaracji pacjenta w systemie"));
    fAkt->addRow(QStringLiteral("Do kogo"), lblDeklOpiekun);
    fAkt->addRow(QStringLiteral("Ważna"), lblDeklWazna);
    fAkt->addRow(lblBrakDekl);
    prawa->addWidget(gbAkt);

    auto* gbDec = new QGroupBox(DataArea());
    auto* fDec = new QFormLayout(gbDec);
    cbPlacowka = new QComboBox(gbDec);
    cbPlacowka->setObjectName("cbPlacowka");
    edPowod = new QPlainTextEdit(gbDec);
    edPowod->setObjectName("edPowod");
    edPowod->setMaximumHeight(60);
    fDec->addRow(QStringLiteral("Placówka"), cbPlacowka);
    fDec->addRow(QStringLiteral("Powód odmowy   (5 - 500 znaków)"), edPowod);
    auto* decyzja = new QHBoxLayout;
    decyzja->addWidget(ActionButton(actAkceptuj, "btnAkceptuj", gbDec));
    decyzja->addWidget(ActionButton(actOdmow, "btnOdmow", gbDec));
    fDec->addRow(decyzja);
    prawa->addWidget(gbDec);
    srodek->addLayout(prawa, 2);
    DataLayout()->addLayout(srodek);

    // The dialog closes with OK only.
    acnCancel->setVisible(false);
    btnCancel->setVisible(false);

    // --- wiring
    for (QCheckBox* c : {cbDataOd, cbDataDo})
        connect(c, &QCheckBox::toggled, this, [this] { ZmianaFiltrow(); });
    for (QDateEdit* e : {edDataOd, edDataDo})
        connect(e, &QDateEdit::dateChanged, this, [this] { ZmianaFiltrow(); });
    for (QComboBox* c : {cbTyp, cbStatus})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ZmianaFiltrow(); });
    connect(edStrona, &QSpinBox::valueChanged, this, [this](int v) {
        // Writing the corrected page back below would fire valueChanged again; the flag ends that
        // second call here.
        if (korekta_ || !obj_)
            return;
        korekta_ = true;
        // UstawStrone returns the page to show, which may differ from the one typed.
        edStrona->setValue(obj_->UstawStrone(v));
        korekta_ = false;
    });
    connect(cbPlacowka, &QComboBox::currentIndexChanged, this, [this](int i) {
        // No selection (index -1) is passed on as key 0. While Pokaz refills the list the flag
        // holds this back, otherwise clearing the box would wipe the choice kept in obj_.
        if (obj_ && !korekta_)
            obj_->WybierzPlacowke(i >= 0 ? cbPlacowka->itemData(i).toLongLong() : 0);
    });

    actPobierzWykaz->BeforeTransaction = [this](TQelDBAction&) {
        // Pobierz takes only the filters, so the page has to be set before it.
        obj_->UstawStrone(edStrona->value());
        // An unticked date goes out as 0, whatever its edit shows. With only "Data do" ticked the
        // call gets 0 and that day.
        const bool wiersze = obj_->Pobierz(cbDataOd->isChecked() ? ZQDate(edDataOd->date()) : 0,
                                           cbDataDo->isChecked() ? ZQDate(edDataDo->date()) : 0,
                                           cbTyp->currentIndex(), cbStatus->currentIndex());
        Pokaz();
        InfoMessage(wiersze ? "Dane pobrano" : "Brak danych");
    };
    actPobierzSzczegoly->BeforeTransaction = [this](TQelDBAction&) {
        // A failed fetch may still have changed obj_, so the screen is redrawn before the error
        // goes on.
        try {
            obj_->Szczegoly();
        } catch (...) {
            Pokaz();
            throw;
        }
        Pokaz();
        InfoMessage("Szczegóły pobrano");
    };
    actWyborPacjenta->BeforeTransaction = [this](TQelDBAction&) {
        const std::int64_t pacjent = WybranyKluczRejestru("TskPacjenci", this, "Wybór pacjenta");
        // A key of zero or less counts as no choice and leaves the patient match as it was; the
        // screen is redrawn either way.
        if (pacjent > 0)
            obj_->WybranoPacjenta(pacjent);
        Pokaz();
    };
    actUtworzPacjenta->InsideTransaction = [this](TQelDBAction&) { obj_->UtworzPacjenta(); };
    actUtworzPacjenta->AfterCommit = [this](TQelDBAction&) {
        Pokaz();
        InfoMessage("Utworzono dane pacjenta");
    };
    // The transaction's writes are gone, so obj_ takes up the current row afresh before it is
    // shown; otherwise it could go on showing a patient that was not kept.
    actUtworzPacjenta->AfterRollback = [this](TQelDBAction&) {
        obj_->ZmianaWiersza();
        Pokaz();
    };
    // The desk takes the e-declaration's patient as its current one.
    actDanePacjenta->BeforeTransaction = [this](TQelDBAction&) {
        auto* wizyta = dynamic_cast<TobjDaneWizyty*>(ParamObject);
        // The cast gives null for a missing parameter object as well as for one of another type;
        // both end in this error.
        if (!wizyta)
            throw Error("Brak danych wizyty");
        wizyta->SetPacjent(dm_->WykazDek.FieldByName("KluczPacjenta").AsInteger());
    };
    // The questions first; the acceptance is its own unit of work, kept
    // only when P1 has accepted.
    actAkceptuj->BeforeTransaction = [this](TQelDBAction&) {
        // A "no" leaves through SilentAbort, before Akceptuj has been called.
        if (!AskYesNo(obj_->PytanieAkceptacji()))
            throw SilentAbort();
        // As with the details, the state after a failed acceptance is shown before the error is
        // passed on.
        try {
            obj_->Akceptuj();
        } catch (...) {
            Pokaz();
            throw;
        }
        Pokaz();
        InfoMessage("Deklaracja zaakceptowana");
    };
    actOdmow->BeforeTransaction = [this](TQelDBAction&) {
        // Read once, so the reason put in the question is the same one that is sent with the
        // refusal.
        const std::string powod = edPowod->toPlainText().toStdString();
        if (!AskYesNo(obj_->PytanieOdmowy(powod)))
            throw SilentAbort();
        obj_->Odmow(powod);
        Pokaz();
        InfoMessage("Odmówiono akceptacji deklaracji");
    };

    ActionList()->OnQelTestForm = [this](TQelActionList&) { ActionListQelTestForm(); };
    resize(1100, 700);
}

TdlgE_deklaracje::~TdlgE_deklaracje() = default;

// Makes an empty label for a value, with text that wraps and can be selected for copying. It
// starts as a child of DataArea; the form layout it is added to moves it into its own group box.
QLabel* TdlgE_deklaracje::Wartosc(const char* nazwa)
{
    auto* l = new QLabel(DataArea());
    l->setObjectName(nazwa);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

void TdlgE_deklaracje::Install()
{
    // The modules and the starting filters are made once; a later Install keeps them and only
    // resets the page and the display below.
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak danych wizyty");
        p1::UstawieniaWymianyP1 u;
        // An installed function wins, then the current program's settings; with neither, the
        // default-constructed settings are used.
        if (UstawieniaWymiany())
            u = UstawieniaWymiany()();
        else if (TQelProgram* program = TQelProgram::Current())
            u = UstawieniaWymianyProgramu(*program);
        DeclarationProgramContext dk;
        // Without a program the context keeps its default members.
        if (TQelProgram* program = TQelProgram::Current()) {
            dk.Params = &program->GetParams();
            dk.Formats = &program->ProgramFormats();
        }
        // The settings are moved into the module, so u must not be read after this line.
        dm_ = std::make_unique<TdmE_deklaracje>(*system, std::move(u));
        deklaracje_ = std::make_unique<TdmDeklaracjeNFZ>(*system, dk);
        // Built last because it works on both modules; the member order in the class also destroys
        // it before them.
        obj_ = std::make_unique<TobjE_deklaracje>(*system, *dm_, *deklaracje_);
        grid->SetDataSet(&dm_->WykazDek);
        cbNFZ->SetDataSource(&dm_->WykazDek, "NFZ");
        // Moving to another row must reach obj_ before Pokaz, because the flags and texts Pokaz
        // reads belong to the row obj_ knows.
        dm_->WykazDek.AfterScroll = [this](TQelClientDataSet&) {
            // The data set can scroll while obj_ does not exist; there is nothing to show then.
            if (!obj_)
                return;
            obj_->ZmianaWiersza();
            Pokaz();
        };
        // The time is cut off, so the default range is whole days: opened on 31 March it runs from
        // 1 March to 31 March.
        const TDateTime dzis = DateOf(Now());
        korekta_ = true;
        edDataOd->setDate(NaQDate(dzis - 30));
        edDataDo->setDate(NaQDate(dzis));
        cbDataOd->setChecked(true);
        cbDataDo->setChecked(true);
        korekta_ = false;
        if (FormEnvironment* env = CurrentFormEnvironment())
            ActionList()->SetTransactionRunner(env->Runner());
    }
    // The dates above were set with the signals ignored, so the filter reset is done here once,
    // outside the flag.
    ZmianaFiltrow();
    // Opening the dialog need not cause a scroll, so the current row is taken up by hand.
    obj_->ZmianaWiersza();
    Pokaz();
    TdlgDialogs::Install();
    ActionList()->UpdateFormState(true, false);
}

// Puts the page choice back to 1 and clears the result label, since both belonged to the former
// filters. It does not fetch; the list is fetched by its own button.
void TdlgE_deklaracje::ZmianaFiltrow()
{
    if (korekta_ || !obj_)
        return;
    obj_->ZmianaFiltrow();
    // Changing the range and the value can each fire valueChanged, which would call UstawStrone
    // once more.
    korekta_ = true;
    edStrona->setRange(1, 1);
    edStrona->setValue(1);
    korekta_ = false;
    lblWynik->clear();
}

// Copies the state of obj_ and the current rows to the widgets. Does nothing before Install;
// afterwards it can be repeated freely, since it sets each widget anew.
void TdlgE_deklaracje::Pokaz()
{
    if (!obj_)
        return;
    korekta_ = true;
    // The range must come before the value, as the spin box clamps to its range: with 1 to 1 still
    // in force, page 3 of 5 would turn into 1.
    edStrona->setRange(1, obj_->MaksStron());
    edStrona->setValue(obj_->Strona());
    lblWynik->setText(Q(obj_->Etykieta()));
    TQelClientDataSet& w = dm_->WykazDek;
    const bool jest = obj_->JestDeklaracja();
    // Gives empty text when there is no declaration, so the labels are cleared and no field is
    // read.
    auto t = [&](const char* pole) { return jest ? Trim(w.FieldByName(pole).DisplayText()) : std::string(); };
    // Joins the parts in the order given, for example type and date with " / " between them.
    auto razem = [](std::initializer_list<std::string> czesci) {
        std::string out;
        for (const std::string& c : czesci)
            AppendWithSeparator(out, " / ", c);
        return out;
    };
    lblPacjent->setText(Q(t("PacNazwImie")));
    lblPesel->setText(Q(razem({t("PacPesel"), t("PacDataUr"), t("PacPlec")})));
    lblAdres->setText(Q(t("PacAdres")));
    lblTelefon->setText(Q(t("PacTelefon")));
    lblOpiekun->setText(Q(t("OpiekPelny")));
    lblNumer->setText(Q(t("Numer")));
    lblTypData->setText(Q(razem({t("TypDeklaracji"), t("DataWyst")})));
    lblDoKogo->setText(Q(t("PracNazwImie")));
    lblPWZ->setText(Q(razem({t("PracPWZ"), t("PracKtora")})));
    lblAnulowanie->setText(Q(t("KomentarzAnulowania")));
    lblOpisPac->setText(Q(t("OpisPac")));
    lblOpisPrac->setText(Q(t("OpisPrac")));
    const bool odczytano = obj_->Odczytano();
    // Before the details are read a missing match means nothing yet, so the warnings wait for
    // odczytano.
    lblBrakPac->setVisible(odczytano && !obj_->JestSystemPac());
    lblBrakPrac->setVisible(odczytano && !obj_->JestPracownik());
    const bool aktualna = obj_->JestAktualnaDeklaracja();
    // This data set belongs to the declarations module, not to the fetched list, and is read only
    // when aktualna is true.
    TQelClientDataSet& d = deklaracje_->DeklaracjeNFZ;
    lblDeklOpiekun->setText(aktualna ? Q(Trim(d.FieldByName("OSOBYNAZWIMIE").AsString())) : QString());
    lblDeklWazna->setText(aktualna ? Q(razem({Trim(d.FieldByName("POCZATEK").DisplayText()),
                                              Trim(d.FieldByName("KONIEC").DisplayText())}))
                                   : QString());
    // A missing declaration is reported only for a patient who is in the system. With no patient
    // matched, lblBrakPac shows alone.
    lblBrakDekl->setVisible(odczytano && obj_->JestSystemPac() && !aktualna);
    cbPlacowka->clear();
    // Stays -1 when the kept key is not among the places. For keys 5, 8, 9 and kept key 8 the
    // match comes at count 2, so the index is 1.
    int wybrana = -1;
    for (const auto& [klucz, nazwa] : obj_->Placowki()) {
        // The key travels as the item's data, which the currentIndexChanged handler reads back
        // with toLongLong.
        cbPlacowka->addItem(Q(nazwa), QVariant::fromValue<qlonglong>(klucz));
        if (klucz == obj_->Placowka())
            wybrana = cbPlacowka->count() - 1;
    }
    // Set even when it is -1: adding the first item to an empty box selects it, and the screen
    // would show a place nobody chose.
    cbPlacowka->setCurrentIndex(wybrana);
    korekta_ = false;
    // The texts alone do not touch the buttons; this has the form states evaluated again for the
    // new row.
    ActionList()->UpdateFormState(true, false);
}

// Supplies the state names used in the actions' state strings. Before Install obj_ is null and
// they are all false, which the short-circuit makes possible.
void TdlgE_deklaracje::ActionListQelTestForm()
{
    SetFormState("JESTDEKLARACJA", obj_ && obj_->JestDeklaracja());
    SetFormState("ODCZYTANO", obj_ && obj_->Odczytano());
    SetFormState("JESTPESEL", obj_ && obj_->JestPesel());
    SetFormState("JESTSYSTEMPAC", obj_ && obj_->JestSystemPac());
    SetFormState("JESTPRACOWNIK", obj_ && obj_->JestPracownik());
    SetFormState("WYSTAWIONA", obj_ && obj_->Wystawiona());
}

void ZarejestrujE_deklaracje()
{
    // The test makes repeated calls harmless. The factory creates a new dialog without a parent
    // each time, so its lifetime is up to whoever asked for it.
    if (!DialogFactoryRegistered("TdlgE_deklaracje"))
        RegisterDialogFactory("TdlgE_deklaracje", [] { return new TdlgE_deklaracje(); });
}

} // namespace qel
