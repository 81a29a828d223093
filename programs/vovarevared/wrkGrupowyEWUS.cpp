/*
 * Runs one of seven eWUŚ actions over a list of patients, started by hand or by a schedule on a
 * one-second timer. The index in rgDzialanie_ steers everything: which filters are open, which
 * columns show and which branch ExecuteDBWork takes. A run selects rows into dm_->Wykaz, the list
 * the grid displays, and then either fills in entitlements or asks eWUŚ and stores the answers.
 * The schedule sets the same index and triggers the same action, so both ways share one path.
 * Install has to create the data modules before either can work.
 */
#include "wrkGrupowyEWUS.h"

#include "GrupowyEwus.h"
#include "HarmonogramEwus.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "QelProgram.h"
#include "dPacjenci.h"
#include "QelSecret.h"
#include "dSAOAP_NFZ.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// The position is the action's number, and the code below compares it with literals: 6, for
// instance, demands a choice in cbDozodor_. Reordering the texts would change what a choice does.
// The list must also stay above the schedule's one, which copies these strings when it is
// initialised.
const std::vector<std::string> kDzialania = {
    "Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni",
    "Weryfikacja w e-WUŚ dzisiejszych pacjentów przychodni",
    "Weryfikacja w e-WUŚ bieżących pacjentów szpitala",
    "Uzupełnienie braków opisu uprawnień dla wizyt w dozodorach na podstawie e-WUŚ lub oświadczeń",
    "Uzupełnienie opisu uprawnień dla zakończonych pobytów szpitalnych",
    "Uzupełnienie opisu uprawnień dla odmów izby przyjęć",
    "Weryfikacja w e-WUŚ stałych pacjentów poradni",
};

// The schedule offers every action but the refusals' fill-in.
const std::vector<std::pair<int, std::string>> kDzialaniaHarmonogramu = {
    {0, kDzialania[0]}, {1, kDzialania[1]}, {2, kDzialania[2]},
    {3, "Uzupełnienie braków opisu uprawnień dla wizyt w dozodorach"}, {4, kDzialania[4]}, {6, kDzialania[6]},
};

// Searches by number and not by position, because the schedule's list skips 5: action 6 stands at
// position 5 there. A number that is not in the list gives an empty text.
std::string OpisDzialania(int dzialanie)
{
    for (const auto& [d, opis] : kDzialaniaHarmonogramu)
        if (d == dzialanie)
            return opis;
    return {};
}

} // namespace

TwrkGrupowyEWUS::TwrkGrupowyEWUS(QWidget* parent) : TqelWorkForm(parent)
{
    setObjectName("wrkGrupowyEWUS");
    setWindowTitle(QStringLiteral("Grupowa obsługa systemu e-WUŚ"));
    TekstPytania = "Czy rozpocząć pracę ?";

    // The cast needs the base constructor to have set a QVBoxLayout. The inserts at 0, 1 and 2
    // push the template's own items down, so its row of buttons stays the last one.
    auto* lay = static_cast<QVBoxLayout*>(layout());
    rgDzialanie_ = new TQelRadioGroup(this);
    rgDzialanie_->setObjectName("rgDzialanie");
    rgDzialanie_->SetCaption("Działanie");
    rgDzialanie_->SetItems(kDzialania);
    rgDzialanie_->SetColumns(2);
    rgDzialanie_->SetItemIndex(0);
    lay->insertWidget(0, rgDzialanie_);
    chkTylkoNFZ_ = new QCheckBox(QStringLiteral("Weryfikacja tylko dla pobytów finansowanych z NFZ"), this);
    chkTylkoNFZ_->setObjectName("TylkoNFZ");
    lay->insertWidget(1, chkTylkoNFZ_);
    auto* wybory = new QFormLayout;
    cbRejestracja_ = new QComboBox(this);
    cbRejestracja_->setObjectName("cbRejestracja");
    btnRejestracjaCzysc_ = new QPushButton(QStringLiteral("Wyczyść"), this);
    btnRejestracjaCzysc_->setObjectName("btnRejestracjaCzysc");
    auto* rejestracja = new QHBoxLayout;
    rejestracja->addWidget(cbRejestracja_, 1);
    rejestracja->addWidget(btnRejestracjaCzysc_);
    wybory->addRow(QStringLiteral("Rejestracja"), rejestracja);
    // Index 0 is the blank entry that Install adds first; its data is 0, meaning any registration.
    connect(btnRejestracjaCzysc_, &QPushButton::clicked, this, [this] { cbRejestracja_->setCurrentIndex(0); });
    connect(cbRejestracja_, &QComboBox::currentIndexChanged, this, [this] { UpdateFormState(); });
    cbInstalacja_ = new QComboBox(this);
    cbInstalacja_->setObjectName("cbInstalacja");
    lblInstalacja_ = new QLabel(QStringLiteral("Instalacja NFZ"), this);
    wybory->addRow(lblInstalacja_, cbInstalacja_);
    // The fill-ins' period.
    edOkresOd_ = new TQelDate(this);
    edOkresOd_->setObjectName("OkresOd");
    edOkresDo_ = new TQelDate(this);
    edOkresDo_->setObjectName("OkresDo");
    const auto [od, doDnia] = OkresGrupowegoEwus(Today());
    edOkresOd_->SetDate(od);
    edOkresDo_->SetDate(doDnia);
    auto* okres = new QHBoxLayout;
    okres->addWidget(edOkresOd_);
    okres->addWidget(new QLabel(QStringLiteral("do"), this));
    okres->addWidget(edOkresDo_);
    okres->addStretch(1);
    wybory->addRow(QStringLiteral("Za okres od"), okres);
    cbDozodor_ = new QComboBox(this);
    cbDozodor_->setObjectName("cbDozodor");
    wybory->addRow(QStringLiteral("Dozodor"), cbDozodor_);
    lay->insertLayout(2, wybory);

    // The list is a page beside the remarks.
    auto* strony = findChild<QTabWidget*>();
    // The tab widget comes from the template and has to exist by now; the list goes in front of
    // its pages and the schedule behind them.
    grdWykaz_ = new TQelDBGrid(strony);
    grdWykaz_->setObjectName("grdWykaz");
    strony->insertTab(0, grdWykaz_, QStringLiteral("Wykaz"));
    strony->setCurrentIndex(0);
    auto* harmonogram = new QWidget(strony);
    UtworzHarmonogram(harmonogram);
    strony->addTab(harmonogram, QStringLiteral("Harmonogram"));

    // The template's row of buttons ends with the closing one.
    auto* zamknij = new TQelAction(QStringLiteral("Zamknij"), ActionList());
    zamknij->setObjectName("actZamknij");
    zamknij->SetActionStates("[FORM]\n!WORKING");
    zamknij->OnExecute = [this](TQelAction&) {
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
        else
            close();
    };
    // If the last item is not a horizontal layout, the cast gives null and the form simply gets no
    // closing button.
    if (auto* przyciski = qobject_cast<QHBoxLayout*>(lay->itemAt(lay->count() - 1)->layout())) {
        auto* przycisk = new QPushButton(zamknij->text(), this);
        przycisk->setObjectName("btnZamknij");
        zamknij->LinkControl(przycisk);
        connect(przycisk, &QPushButton::clicked, zamknij, &QAction::trigger);
        przyciski->addWidget(przycisk);
    }

    // Changing the action empties the list.
    rgDzialanie_->OnChange = [this](TQelRadioGroup&) {
        // dm_ is null until Install. The rows were selected for the previous action, and the
        // columns depend on the action too, so both are renewed together.
        if (dm_) {
            dm_->Wykaz.EmptyDataSet();
            UstawKolumny();
        }
        UpdateFormState();
    };
    resize(1100, 680);
}

TwrkGrupowyEWUS::~TwrkGrupowyEWUS()
{
    // The timer is a child object, deleted only by the base destructor, after harmonogram_ and dm_
    // are gone. It is stopped here so that no timeout can reach them, and the flag tells Tick that
    // the window is closing.
    niszczenie_ = true;
    timer_->stop();
}

// Builds the schedule's page and connects harmonogram_ to the window: the schedule decides when
// something is due, and the functions assigned here let it start a run and write or read the
// remarks.
void TwrkGrupowyEWUS::UtworzHarmonogram(QWidget* strona)
{
    auto* lay = new QVBoxLayout(strona);
    grdHarmonogram_ = new QTableWidget(0, 3, strona);
    grdHarmonogram_->setObjectName("grdHarmonogram");
    grdHarmonogram_->setHorizontalHeaderLabels(
        {QStringLiteral("Działanie"), QStringLiteral("Godzina"), QStringLiteral("Ostatnio wykonano")});
    grdHarmonogram_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHarmonogram_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lay->addWidget(grdHarmonogram_, 1);
    auto* form = new QFormLayout;
    cbHrDzialanie_ = new QComboBox(strona);
    cbHrDzialanie_->setObjectName("cbHrDzialanie");
    // Each entry carries its action number as data, since position and number part ways after the
    // skipped 5.
    for (const auto& [d, opis] : kDzialaniaHarmonogramu)
        cbHrDzialanie_->addItem(QString::fromStdString(opis), d);
    // Nothing is preselected, so an action is added only after a deliberate choice.
    cbHrDzialanie_->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Działanie harmonogramu"), cbHrDzialanie_);
    edHrGodzina_ = new QLineEdit(strona);
    edHrGodzina_->setObjectName("edHrGodzina");
    edHrGodzina_->setPlaceholderText(QStringLiteral("GG:MM"));
    form->addRow(QStringLiteral("Godzina"), edHrGodzina_);
    edHrLog_ = new QLineEdit(strona);
    edHrLog_->setObjectName("edHrLog");
    form->addRow(QStringLiteral("Do logu"), edHrLog_);
    lay->addLayout(form);
    auto* przyciski = new QHBoxLayout;
    auto* dodaj = new QPushButton(QStringLiteral("Dodaj do harmonogramu"), strona);
    dodaj->setObjectName("btnHrDodaj");
    btnHrStart_ = new QPushButton(QStringLiteral("START"), strona);
    btnHrStart_->setObjectName("btnHrStart");
    przyciski->addWidget(dodaj);
    przyciski->addWidget(btnHrStart_);
    przyciski->addStretch(1);
    lay->addLayout(przyciski);

    // Called anew at every use, so a clock assigned later takes effect at the next tick.
    Zegar = [] { return Now(); };
    connect(dodaj, &QPushButton::clicked, this, [this] {
        // What is missing or unreadable goes on as an empty optional, leaving the decision to
        // Dodaj. " 07:30 " is trimmed and read as half past seven; "25:00" is not a valid time and
        // leaves the hour empty.
        std::optional<int> dzialanie;
        if (cbHrDzialanie_->currentIndex() >= 0)
            dzialanie = cbHrDzialanie_->currentData().toInt();
        std::optional<TDateTime> godzina;
        const QTime t = QTime::fromString(edHrGodzina_->text().trimmed(), "HH:mm");
        if (t.isValid())
            godzina = EncodeTime(t.hour(), t.minute(), 0, 0);
        try {
            harmonogram_.Dodaj(dzialanie, godzina, Zegar());
        } catch (const std::exception& e) {
            // The row is not posted; what was typed stays.
            ErrorMessage(e.what());
            return;
        }
        // Cleared only once Dodaj has accepted the row. The log field is left as it is, being a
        // setting of the whole schedule and not of one row.
        cbHrDzialanie_->setCurrentIndex(-1);
        edHrGodzina_->clear();
        PokazHarmonogram();
    });
    connect(btnHrStart_, &QPushButton::clicked, this, [this] {
        if (harmonogram_.Uruchomiony())
            harmonogram_.Stop();
        else
            harmonogram_.Start();
        // The caption is taken from the state after the call, so it shows what the schedule is
        // really doing.
        btnHrStart_->setText(harmonogram_.Uruchomiony() ? QStringLiteral("STOP") : QStringLiteral("START"));
    });
    connect(edHrLog_, &QLineEdit::textChanged, this, [this](const QString& t) { harmonogram_.Log = t.toStdString(); });

    harmonogram_.Przebieg = [this](int dzialanie) {
        // The schedule's number is used directly as the index in the group, which works because
        // kDzialania is ordered by action number.
        rgDzialanie_->SetItemIndex(dzialanie);
        // A scheduled run has nobody to answer messages, so they are off while it lasts. The guard
        // switches them on again when trigger() returns or throws; it sets false and does not
        // restore an earlier value.
        BezKomunikatow = true;
        struct Przywroc {
            bool& flaga;
            ~Przywroc() { flaga = false; }
        } przywroc{BezKomunikatow};
        actDBExecute->trigger();
    };
    harmonogram_.DodajUwage = [this](const std::string& t) { DoUwag(t); };
    harmonogram_.Uwagi = [this] { return Uwagi().toStdString(); };
    timer_ = new QTimer(this);
    // The timer runs from the moment the window is built, not from START; Tick is called each
    // second and the schedule itself knows whether it has been started.
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
    timer_->start();
}

void TwrkGrupowyEWUS::TimerTimer()
{
    // Must be set before Tick, which learns only from this field whether the window is already
    // busy with a run.
    harmonogram_.FWorking = Working();
    // The table is rebuilt only when Tick reports something above 0, not at every second.
    if (harmonogram_.Tick(Zegar(), niszczenie_) > 0)
        PokazHarmonogram();
}

void TwrkGrupowyEWUS::PokazHarmonogram()
{
    const auto& wiersze = harmonogram_.Wiersze();
    // The whole table is written again from the schedule's rows. setItem takes over each new item
    // and deletes the one it replaces.
    grdHarmonogram_->setRowCount(static_cast<int>(wiersze.size()));
    for (int i = 0; i < static_cast<int>(wiersze.size()); ++i) {
        const WierszHarmonogramu& w = wiersze[static_cast<std::size_t>(i)];
        grdHarmonogram_->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(OpisDzialania(w.Dzialanie))));
        grdHarmonogram_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(FormatDateTime("HH:nn", w.Godzina))));
        // Zero means the row has not run yet and is shown as blank. In these formats nn stands for
        // minutes and mm for the month.
        grdHarmonogram_->setItem(i, 2, new QTableWidgetItem(w.OstatnioWykonano == 0
                                                                ? QString()
                                                                : QString::fromStdString(FormatDateTime(
                                                                      "dd-mm-yyyy HH:nn", w.OstatnioWykonano))));
    }
}

void TwrkGrupowyEWUS::Install()
{
    // Asked before the base Install, after which the answer may differ. Without it a second call
    // would fill the lists twice and connect the checkbox again.
    const bool pierwszy = !Installed();
    TqelWorkForm::Install();
    if (!pierwszy)
        return;
    TdmSystem* system = dmSystem();
    if (!system || !dynamic_cast<TobjDaneWizyty*>(ParamObject()))
        throw Error("Brak danych wizyty");
    usr_ = ArgsAsString(0);
    psw_ = ArgsAsString(1);
    dm_ = std::make_unique<TdmGrupowyEwus>(*system);
    pacjenci_ = std::make_unique<TdmPacjenci>(*system, dynamic_cast<TobjDaneWizyty*>(ParamObject())->KontekstPacjentow());
    grdWykaz_->SetDataSet(&dm_->Wykaz);
    // Any registration, one of them or the bookings made on the internet.
    cbRejestracja_->addItem(QString(), 0);
    for (const auto& [klucz, nazwa] : dm_->ZakladyGrupy("R"))
        cbRejestracja_->addItem(QString::fromStdString(nazwa), QVariant::fromValue<qlonglong>(klucz));
    // The data tells the three kinds apart: 0 for any registration, -1 for internet bookings, and
    // a unit's key for one registration.
    cbRejestracja_->addItem(QStringLiteral("Z internetu"), -1);
    // The installations the user has an eWUŚ login of; none: no choice.
    TQelProgram* program = TQelProgram::Current();
    // Without a running program there are no rights and no installations; the list then holds only
    // its blank entry and is hidden.
    prawa_ = program ? dm_->PrawaOsoby(program->UserKey()) : std::string();
    const std::vector<PozycjaInstalacji> instalacje =
        program ? InstalacjeZLoginemEwus(dm_->InstalacjeNFZ(), TQelParamList(prawa_), program->ProgramParams())
                : std::vector<PozycjaInstalacji>{};
    cbInstalacja_->addItem(QString(), 0);
    for (const PozycjaInstalacji& i : instalacje)
        cbInstalacja_->addItem(QString::fromStdString(i.Tekst), QVariant::fromValue<qlonglong>(i.Klucz));
    // Hidden explicitly, which ExecuteDBWork later reads through isHidden() as "no choice
    // offered".
    cbInstalacja_->setVisible(!instalacje.empty());
    lblInstalacja_->setVisible(!instalacje.empty());
    for (const auto& [klucz, nazwa] : dm_->ZakladyGrupy("P"))
        cbDozodor_->addItem(QString::fromStdString(nazwa), QVariant::fromValue<qlonglong>(klucz));
    // A combo box selects its first item by itself when filled; the selection is dropped so that
    // action 6 cannot run on a unit nobody picked.
    cbDozodor_->setCurrentIndex(-1);
    // "TylkoNFZ" is the desk unit's setting.
    zaklad_ = dynamic_cast<TobjDaneWizyty*>(ParamObject())->Zaklad();
    // Set before the signal below is connected, so that loading the setting does not write it
    // straight back. With no desk unit, the box works for this window only and nothing is stored.
    if (zaklad_ > 0)
        chkTylkoNFZ_->setChecked(dm_->TylkoNFZ(zaklad_));
    connect(chkTylkoNFZ_, &QCheckBox::toggled, this, [this](bool tylko) {
        if (zaklad_ > 0)
            dm_->ZapiszTylkoNFZ(zaklad_, tylko);
    });
    UstawKolumny();
    UpdateFormState();
}

// The answer's name and "Rec" for the checks of 0-2; the discharge for the
// finished stays; the admission titled "Przyjęto" for 4-6.
void TwrkGrupowyEWUS::UstawKolumny()
{
    // For action 3 none of the conditions holds: no confirmed name, no "Rec", no discharge date,
    // and the date column is titled "Data". For 4 the discharge appears and the title is
    // "Przyjęto".
    const int d = rgDzialanie_->ItemIndex();
    grdWykaz_->SetColumns({{"PESEL", "PESEL"},
                           {"NazwImieBaza", "Pacjent", 180},
                           {"NazwImieEWUS", "Nazwisko i imię z potwierdzenia", 220, d <= 2},
                           {"Blad", " ", 24},
                           {"OpisStatusu", "Status", 260},
                           {"Uwagi", " ", 160},
                           {"ozn_rec", "Rec", 50, d <= 2},
                           {"Prz_data", d >= 4 ? "Przyjęto" : "Data"},
                           {"Wyp_data", "Wypisano", 0, d == 4},
                           {"Jednostki", "Jednostki", 200}});
}

// Stamps the window's own progress lines with the time; texts returned by the data module go to
// DoUwag as they are.
void TwrkGrupowyEWUS::Uwaga(const std::string& tekst) { DoUwag(UwagaCzasowa(Now(), tekst)); }

// Checks the choices before any row is selected, then parts into three ways: documents for 3 and
// 5, hospital stays for 4, the eWUŚ exchange for the rest. Each way ends with the list back on its
// first row.
void TwrkGrupowyEWUS::ExecuteDBWork()
{
    auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject());
    TQelProgram* program = TQelProgram::Current();
    if (!obj || !program || !dm_)
        throw Error("Brak danych wizyty");
    const int dzialanie = rgDzialanie_->ItemIndex();
    // A filter is copied only for the actions that use it and otherwise keeps its default, so a
    // value left in a disabled control cannot narrow the selection.
    WarunkiGrupowegoEwus w;
    w.Dzialanie = dzialanie;
    // A box still ticked when action 3 is chosen gives false here.
    w.TylkoNFZ = dzialanie <= 2 && chkTylkoNFZ_->isChecked();
    if (dzialanie == 0)
        w.Rejestracja = cbRejestracja_->currentData().toLongLong();
    // isHidden() is true only if the list itself was hidden; isVisible() would also be false
    // whenever the window is not on screen, and the choice would be lost.
    if (dzialanie <= 1 && !cbInstalacja_->isHidden())
        w.Instalacja = cbInstalacja_->currentData().toLongLong();
    if (dzialanie == 6) {
        if (cbDozodor_->currentIndex() < 0)
            throw Error("Brak kompletu danych");
        w.Dozodor = cbDozodor_->currentData().toLongLong();
    }
    w.Dzis = Today();
    w.OkresOd = edOkresOd_->GetDate();
    w.OkresDo = edOkresDo_->GetDate();
    // Only the actions that are not checks need the period, and then both ends: a date of 0 or
    // less counts as not given.
    if (!DzialanieSprawdzenia(dzialanie) && (w.OkresOd <= 0 || w.OkresDo <= 0))
        throw Error("Brak kompletu danych");
    Uwaga(kDzialania[static_cast<std::size_t>(dzialanie)]);
    Uwaga("Pobieranie danych");
    for (const std::string& u : dm_->Wybierz(w))
        DoUwag(u);
    // The documents are fetched for the selected rows first and written in a second step.
    // Returning here keeps these actions away from the login and the sender, which they do not
    // need.
    if (dzialanie == 3 || dzialanie == 5) {
        Uwaga("Pobieranie danych z weryfikacji e-WUŚ / oświadczenia");
        for (const std::string& u : dm_->PobierzDokumenty(*obj))
            DoUwag(u);
        Uwaga("Uzupełnianie uprawnień danymi e-WUŚ / z oświadczeń");
        dm_->UzupelnijDokumenty(*obj, dzialanie, Now());
        dm_->Wykaz.First();
        return;
    }
    if (dzialanie == 4) {
        Uwaga("Uzupełnianie uprawnień danymi e-WUŚ / z oświadczeń");
        SwiadczeniaPacjentaContext c;
        // The context only points at the program's own objects; it and the module using it live no
        // longer than this branch.
        c.Params = &program->ProgramParams();
        c.Formats = &program->ProgramFormats();
        c.Variables = &program->ProgramVariables();
        TdmSwiadczeniaPacjenta swiadczenia(*dmSystem(), c);
        for (const std::string& u : dm_->UzupelnijPobyty(*obj, swiadczenia))
            DoUwag(u);
        dm_->Wykaz.First();
        return;
    }
    // Reached by actions 0, 1, 2 and 6 only, as 3, 4 and 5 have returned by now.
    Uwaga("Weryfikacja w e-WUŚ");
    TdmPacjenci& pacjenci = obj->dmPacjenci();
    // A chosen installation sends its own login and sender; else the
    // opening login and the desk unit's installation.
    const LoginEwus login = LoginGrupowyEwus(TQelParamList(prawa_), w.Instalacja, {usr_, psw_},
                                             [program] { return LoadSecretKey(program->IniFile()); });
    NadawcaEWUS n;
    // Only actions 0 and 1 can carry an installation. It has to be set on the session object
    // first, because the three values read next are taken from that object.
    if (w.Instalacja > 0) {
        obj->UstawInstalacjeEWUS(w.Instalacja);
        n = {obj->Ewus_NFZ(), obj->Ewus_typ(), obj->Ewus_ident()};
    } else {
        // An unset function is reported as a missing NFZ branch instead of being called.
        if (!pacjenci.NadawcaSprawdzenia)
            throw Error("Brak lub błędny oddział NFZ w danych instalacji");
        n = pacjenci.NadawcaSprawdzenia();
    }
    // The doctor's identifier goes along only with a sender of type "LEK"; for others it is empty.
    const std::string lekarz = n.Typ == "LEK" ? program->eWUS().idntLek : std::string();
    // Works on the very list the grid shows, and has to finish before ZapiszOdpowiedzi stores what
    // the list then holds.
    SprawdzUprawnieniaGrupowoEWUS(KontekstEWUSProgramu(*program), login.usr, login.psw, n.Oddzial, n.Typ, n.Ident,
                                  lekarz, dm_->Wykaz, harmonogram_.BlokadaKomWygasnieciaHasla(), false);
    Uwaga("Zapamietywanie wyników");
    for (const std::string& u : dm_->ZapiszOdpowiedzi(*pacjenci_, Now()))
        DoUwag(u);
    // The desk's patient read again, so that it shows the answer stored for
    // him; a record being edited or holding unsaved changes is left alone.
    const std::int64_t biezacy = pacjenci.KluczPacjenta();
    // Reopened only if a patient is chosen and his record is merely being browsed. The key was
    // read before Close and is set again after it, and the answers are read again only where they
    // are open.
    if (biezacy > 0 && pacjenci.Pacjenci.Active() && pacjenci.Pacjenci.State() == TDataSetState::dsBrowse &&
        pacjenci.Pacjenci.ChangeCount() == 0) {
        pacjenci.Pacjenci.Close();
        pacjenci.SetKluczPacjenta(biezacy);
        if (pacjenci.Odpowiedzi_EWUS.Active())
            pacjenci.OdpowiedziEwusOtworz();
    }
    dm_->Wykaz.First();
}

void TwrkGrupowyEWUS::ActionListQelTestForm()
{
    TqelWorkForm::ActionListQelTestForm();
    // Everything that shapes the conditions is locked during a run, so the screen keeps showing
    // what the run was started with. For action 4 only the period is open; for 6 only the choice
    // in cbDozodor_.
    chkTylkoNFZ_->setEnabled(!Working() && rgDzialanie_->ItemIndex() <= 2);
    rgDzialanie_->setEnabled(!Working());
    cbRejestracja_->setEnabled(!Working() && rgDzialanie_->ItemIndex() == 0);
    cbDozodor_->setEnabled(!Working() && rgDzialanie_->ItemIndex() == 6);
    const int d = rgDzialanie_->ItemIndex();
    // Before Install the list is empty and its data null, which reads as 0, so the button starts
    // disabled.
    btnRejestracjaCzysc_->setEnabled(!Working() && d == 0 && cbRejestracja_->currentData().toLongLong() > 0);
    cbInstalacja_->setEnabled(!Working() && d <= 1);
    edOkresOd_->setEnabled(!Working() && d >= 3 && d <= 5);
    edOkresDo_->setEnabled(!Working() && d >= 3 && d <= 5);
}

} // namespace qel
