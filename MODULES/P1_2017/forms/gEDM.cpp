/*
 * Shows and sends medical event data to P1 for an office visit, a ward stay or an admission-room
 * stay, singly or as a day's list. Install takes the mode from its arguments, creates the data
 * module, the sender and the document sender once, and opens the matching page. The actions wired
 * in the constructor then start the sends. Single and bulk sends meet in WyslijBiezace, which
 * branches on modul_ and works inside RamkaWysylki. While the sender's Wysylka flag is up, form
 * states lock the other actions and the window refuses to close.
 */
#include "gEDM.h"

#include "P1_func.h"
#include "QelActions.h"
#include "QelDialogs.h"
#include "QelDBGrid.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "oDokumentyEDM.h"
#include "oEdmSoap.h"
#include "oSzpitalEDMObiektu.h"
#include "oVovarevared.h"
#include "tXML.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>

#include <cmath>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr const char* kTytul = "Elektroniczna dokumentacja medyczna";

// Dates that only display an event pass true and lose the calendar popup as well. The two bulk
// pages pass false, because there the date selects the list.
QDateEdit* Data(const char* nazwa, QWidget* rodzic, bool tylkoOdczyt)
{
    auto* e = new QDateEdit(rodzic);
    e->setObjectName(nazwa);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(!tylkoOdczyt);
    e->setReadOnly(tylkoOdczyt);
    return e;
}

QTimeEdit* Czas(const char* nazwa, QWidget* rodzic)
{
    auto* e = new QTimeEdit(rodzic);
    e->setObjectName(nazwa);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    e->setEnabled(false);
    return e;
}

QLineEdit* Wersja(const char* nazwa, QWidget* rodzic)
{
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(nazwa);
    e->setReadOnly(true);
    e->setMaximumWidth(80);
    return e;
}

// The object name doubles as the tab's text. Both tab widgets hide their tab bars, so the user
// does not see it.
QWidget* Strona(QTabWidget* pc, const char* nazwa)
{
    auto* w = new QWidget(pc);
    w->setObjectName(nazwa);
    pc->addTab(w, Q(nazwa));
    return w;
}

// The hidden document part of a single page: its label, version, button,
// medical field and reason memo.
struct CzescDokumentu {
    QLabel* etykieta;
    QLineEdit* wersja;
    QComboBox* dziedzina;
    QPlainTextEdit* powod;
};

// Fills four grid rows from wiersz on: the label, the version with its button, the medical field
// and the reason. Called with 3 it takes rows 3 to 6, so a page must leave them free. The result
// carries just the widgets the form needs later; the parent widget owns them.
CzescDokumentu Dokument(QGridLayout* g, int wiersz, QWidget* rodzic, const char* etykieta, const char* wersja,
                        const char* dziedzina, const char* powod, TQelAction* akcja, const char* przycisk)
{
    CzescDokumentu c;
    c.etykieta = new QLabel(Q(etykieta), rodzic);
    c.wersja = Wersja(wersja, rodzic);
    auto* lw = new QLabel(QStringLiteral("Wersja w systemie P1"), rodzic);
    auto* b = ActionButton(akcja, przycisk, rodzic);
    c.dziedzina = new QComboBox(rodzic);
    c.dziedzina->setObjectName(dziedzina);
    c.dziedzina->setMaxVisibleItems(20);
    auto* ld = new QLabel(QStringLiteral("Dziedzina medyczna"), rodzic);
    c.powod = new QPlainTextEdit(rodzic);
    c.powod->setObjectName(powod);
    auto* lp = new QLabel(QStringLiteral("Powód zmian"), rodzic);
    g->addWidget(c.etykieta, wiersz, 0, 1, 4);
    g->addWidget(lw, wiersz + 1, 0);
    g->addWidget(c.wersja, wiersz + 1, 1);
    g->addWidget(b, wiersz + 1, 2, 1, 2);
    g->addWidget(ld, wiersz + 2, 0);
    g->addWidget(c.dziedzina, wiersz + 2, 1, 1, 3);
    g->addWidget(lp, wiersz + 3, 0);
    g->addWidget(c.powod, wiersz + 3, 1, 1, 3);
    // Created hidden: the documents are sent from their own screens.
    for (QWidget* w : std::initializer_list<QWidget*>{c.etykieta, c.wersja, lw, b, c.dziedzina, ld, c.powod, lp})
        w->setVisible(false);
    return c;
}

// A date and time shown in a read-only date and a disabled time edit.
void UstawDateCzas(QDateEdit* data, QTimeEdit* czas, const Variant& wartosc)
{
    // A missing time resets both edits to the minimum date and 00:00, so values of a previously
    // shown event do not stay behind.
    if (wartosc.IsNull() || wartosc.AsDateTime() <= 0) {
        data->setDate(data->minimumDate());
        czas->setTime(QTime(0, 0));
        return;
    }
    const TDateTime v = wartosc.AsDateTime();
    // The whole part of a TDateTime counts days and the fraction is the time of day. A fraction of
    // 0.75 gives 64800000 ms, shown as 18:00. Rounding matters because a time such as 07:30 may be
    // stored a hair too low, and truncation would then display 07:29.
    const QDateTime t =
        QDateTime(ToQDate(v), QTime(0, 0)).addMSecs(std::llround((v - std::floor(v)) * 86400000.0));
    data->setDate(t.date());
    czas->setTime(t.time());
}

// The hospital controller gives plain times, where zero or less means none. Turning these into
// null lets UstawDateCzas show, for example, a stay without a discharge time as an empty moment.
Variant Chwila(TDateTime t) { return t > 0 ? Variant::FromDateTime(t) : Variant(); }

} // namespace

// Collects the session, parameters, variables and keys anew on each call, so the caller sees the
// program's current state. Params and Variables point into the program object, so a context must
// not be kept longer than the program lives. Without a program those members keep their defaults,
// which is why parameters are read here through ParamsOrEmpty.
P1Context KontekstProgramu()
{
    P1Context c;
    c.Session = dmDataBase();
    if (TQelProgram* p = TQelProgram::Current()) {
        c.Params = &p->GetParams();
        c.Variables = &p->ProgramVariables();
        c.UserKey = p->UserKey();
        c.UserGroup = p->UserGroup();
        c.OrgUnitKey = p->OrgUnitKey();
        c.OrgUnitOwner = p->OrgUnitOwner();
    }
    return c;
}

namespace {

p1::UstawieniaEdm UstawieniaEdmProgramu()
{
    TQelProgram* program = TQelProgram::Current();
    if (!program)
        return {};
    return p1::UstawieniaEdmZIni(program->ProgramVariables(), program->IniFile());
}

} // namespace

// Returns the function itself by reference, so a caller can put its own source of settings in
// place. Install calls it only while creating dm_, so a replacement must be set before that and
// does not reach a window already installed.
std::function<p1::UstawieniaEdm()>& UstawieniaEdmOkna()
{
    static std::function<p1::UstawieniaEdm()> f = UstawieniaEdmProgramu;
    return f;
}

// Written as a parameter section that maps two-letter country codes to three-letter ones: PL gives
// POL. The static string is built once, and the returned reference stays valid until the program
// ends.
const std::string& SlownikKodowUE()
{
    static const std::string kody = "[UE_KODY]\n"
                                    "AT=AUT\nBE=BEL\nBG=BGR\nCY=CYP\nCZ=CZE\nDK=DNK\nEE=EST\nFI=FIN\nFR=FRA\nGR=GRC\n"
                                    "ES=ESP\nNL=NLD\nIE=IRL\nIS=ISL\nLI=LIE\nLT=LTU\nLU=LUX\nLV=LVA\nMT=MLT\nDE=DEU\n"
                                    "NO=NOR\nPL=POL\nPT=PRT\nRO=ROU\nSK=SVK\nSI=SVN\nCH=CHE\nSE=SWE\nHU=HUN\nGB=GBR\n"
                                    "IT=ITA\n";
    return kody;
}

// Builds the widgets of each mode at once, and Install later selects the page. The pointers of the
// unused pages are therefore valid too, which ActionListQelTestForm needs when it switches both
// bulk dates.
TdlgEDM::TdlgEDM(QWidget* parent) : TdlgDialogs(parent), Slowniki(SlownikKodowUE())
{
    setObjectName("dlgEDM");
    setWindowTitle(Q(kTytul));
    resize(900, 640);
    // One request object serves both day lists. What is set here and in Install stays in it, and
    // the method that opens a list adds the chosen day.
    FOpenDataObject.SetState("POBYTYDOZODORU");
    FOpenDataObject.FieldByName("WskaznikAnulowania").SetAsInteger(1);

    auto akcja = [this](const char* nazwa, const char* tytul, const char* stany) {
        auto* a = new TQelAction(Q(tytul), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    // The strings name form states that ActionListQelTestForm sets, with an exclamation mark for
    // the opposite. WYSYLKA means a send is running, so the sends, the output and OK are tied to
    // its absence and Przerwij to its presence.
    acnZDM_RuchPrzychodni = akcja("acnZDM_RuchPrzychodni", "Wyślij informację o wizycie do systemu P1", "[FORM]\n!WYSYLKA");
    acnZDM_RuchSzpitala =
        akcja("acnZDM_RuchSzpitala", "Wyślij informację o pobycie szpitalnym do systemu P1", "[FORM]\n!WYSYLKA");
    acnZDM_IzbaPrzyjec =
        akcja("acnZDM_IzbaPrzyjec", "Wyślij informację o pobycie w Izbie Przyjęć do systemu P1", "[FORM]\n!WYSYLKA");
    acnZDM_RP_zbiorczo = akcja("acnZDM_RP_zbiorczo", "Wyślij informację o wizytach do systemu P1", "[FORM]\n!WYSYLKA");
    acnZDM_OD_zbiorczo = akcja("acnZDM_OD_zbiorczo", "Wyślij informację o pobytach do systemu P1", "[FORM]\n!WYSYLKA");
    acnZDM_przerwij = akcja("acnZDM_przerwij", "Przerwij", "[FORM]\nWYSYLKA");
    // The document actions also name JESTENCOUNTER, which needs a resource id above zero.
    // WyslijDokument puts that id into the document as its encounter, so the event itself has to
    // be sent first.
    acnZDM_InfoDlaKierujacego = akcja("acnZDM_InfoDlaKierujacego", "Wyślij informację dla lekarza kierującego",
                                      "[FORM]\n!WYSYLKA\nJESTILK\nJESTENCOUNTER");
    acnZDM_InfoLeczSzpitalnego = akcja("acnZDM_InfoLeczSzpitalnego", "Wyślij informację o leczeniu szpitalnym",
                                       "[FORM]\n!WYSYLKA\nJESTILS\nJESTENCOUNTER");
    acnZDM_OdmowaPrzyjecia = akcja("acnZDM_OdmowaPrzyjecia", "Wyślij informację o poradzie / odmowie przyjęcia",
                                   "[FORM]\n!WYSYLKA\nJESTODP\nJESTENCOUNTER");
    acnDoPliku = akcja("acnDoPliku", "Do pliku", "[FORM]\n!WYSYLKA");
    acnDrukuj = akcja("acnDrukuj", "Drukuj", "[FORM]\n!WYSYLKA");
    acnGridEnabled = akcja("acnGridEnabled", "", "[FORM]\n!WYSYLKA");
    acnOK->SetActionStates("[FORM]\n!WYSYLKA");
    acnCancel->SetActionStates("[FORM]\n!WYSYLKA");

    lbPacjent = new QLabel(DataArea());
    lbPacjent->setObjectName("lbPacjent");
    lbPacjent->setStyleSheet(QStringLiteral("color: navy; font-family: Tahoma; font-size: 15px;"));
    DataLayout()->addWidget(lbPacjent);

    PageControl = new QTabWidget(DataArea());
    PageControl->setObjectName("PageControl");
    // The mode chooses the page, not the user, so there are no tabs to click.
    PageControl->tabBar()->hide();
    DataLayout()->addWidget(PageControl, 1);

    auto wiersz = [](QGridLayout* g, int w, QWidget* rodzic, const char* etykieta, QWidget* a, QWidget* b) {
        g->addWidget(new QLabel(Q(etykieta), rodzic), w, 0);
        g->addWidget(a, w, 1);
        if (b)
            g->addWidget(b, w, 2);
    };
    {
        NDozodor = Strona(PageControl, "NDozodor");
        auto* g = new QGridLayout(NDozodor);
        Prz_data = Data("Prz_data", NDozodor, true);
        Prz_czas = Czas("Prz_czas", NDozodor);
        wiersz(g, 0, NDozodor, "Przyjęcie dnia", Prz_data, Prz_czas);
        RPR_wersja = Wersja("RPR_wersja", NDozodor);
        wiersz(g, 1, NDozodor, "Wersja w systemie P1", RPR_wersja, ActionButton(acnZDM_RuchPrzychodni, "btnRuchPrzychodni", NDozodor));
        const CzescDokumentu d = Dokument(g, 2, NDozodor, "Informacja dla lekarza kierującego", "Rpr_ILK_wersja",
                                          "RPR_DziedzinaMed", "RPR_PowodZmian", acnZDM_InfoDlaKierujacego,
                                          "btnInfoDlaKierujacego");
        lbILK = d.etykieta;
        Rpr_ILK_wersja = d.wersja;
        RPR_DziedzinaMed = d.dziedzina;
        RPR_PowodZmian = d.powod;
    }
    {
        NOddzial = Strona(PageControl, "NOddzial");
        auto* g = new QGridLayout(NOddzial);
        OPrz_data = Data("OPrz_data", NOddzial, true);
        OPrz_czas = Czas("OPrz_czas", NOddzial);
        wiersz(g, 0, NOddzial, "Przyjęcie dnia", OPrz_data, OPrz_czas);
        OWYP_DATA = Data("OWYP_DATA", NOddzial, true);
        OWyp_czas = Czas("OWyp_czas", NOddzial);
        wiersz(g, 1, NOddzial, "Wypisano dnia", OWYP_DATA, OWyp_czas);
        ODZ_wersja = Wersja("ODZ_wersja", NOddzial);
        wiersz(g, 2, NOddzial, "Wersja w systemie P1", ODZ_wersja, ActionButton(acnZDM_RuchSzpitala, "btnRuchSzpitala", NOddzial));
        const CzescDokumentu d = Dokument(g, 3, NOddzial, "Karta informacyjna z leczenia szpitalnego", "RSP_ILS_wersja",
                                          "RSP_DziedzinaMed", "RSP_PowodZmian", acnZDM_InfoLeczSzpitalnego,
                                          "btnInfoLeczSzpitalnego");
        lbILS = d.etykieta;
        RSP_ILS_wersja = d.wersja;
        RSP_DziedzinaMed = d.dziedzina;
        RSP_PowodZmian = d.powod;
    }
    {
        NIzba = Strona(PageControl, "NIzba");
        auto* g = new QGridLayout(NIzba);
        IZgl_data = Data("IZgl_data", NIzba, true);
        IZgl_czas = Czas("IZgl_czas", NIzba);
        wiersz(g, 0, NIzba, "Przyjęcie dnia", IZgl_data, IZgl_czas);
        IZP_wersja = Wersja("IZP_wersja", NIzba);
        wiersz(g, 1, NIzba, "Wersja w systemie P1", IZP_wersja, ActionButton(acnZDM_IzbaPrzyjec, "btnIzbaPrzyjec", NIzba));
        const CzescDokumentu d = Dokument(g, 2, NIzba, "Porada / odmowa przyjęcia", "IZP_ODP_wersja",
                                          "IZP_DziedzinaMed", "IZP_PowodZmian", acnZDM_OdmowaPrzyjecia,
                                          "btnOdmowaPrzyjecia");
        lbODP = d.etykieta;
        IZP_ODP_wersja = d.wersja;
        IZP_DziedzinaMed = d.dziedzina;
        IZP_PowodZmian = d.powod;
    }
    auto dzis = QDate::currentDate();
    {
        NZbiorczoGab = Strona(PageControl, "NZbiorczoGab");
        auto* l = new QVBoxLayout(NZbiorczoGab);
        auto* h = new QHBoxLayout;
        DataZbiorczoGab = Data("DataZbiorczoGab", NZbiorczoGab, false);
        DataZbiorczoGab->setMaximumDate(dzis);
        // Set before dateChanged is connected, so building the window does not try to open a list.
        DataZbiorczoGab->setDate(dzis);
        h->addWidget(new QLabel(QStringLiteral("Wizyty z dnia"), NZbiorczoGab));
        h->addWidget(DataZbiorczoGab);
        h->addWidget(ActionButton(acnZDM_RP_zbiorczo, "btnRP_zbiorczo", NZbiorczoGab));
        h->addWidget(ActionButton(acnZDM_przerwij, "btnPrzerwijGab", NZbiorczoGab));
        h->addStretch(1);
        l->addLayout(h);
        DataList = new TQelDBGrid(NZbiorczoGab);
        DataList->setObjectName("DataList");
        DataList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DataList->setSelectionBehavior(QAbstractItemView::SelectRows);
        // This action has no caption, button or handler. It exists to carry its state to the
        // linked grid, whose current row should not be moved by hand while a send works through
        // the list.
        acnGridEnabled->LinkControl(DataList);
        l->addWidget(DataList, 1);
        connect(DataZbiorczoGab, &QDateEdit::dateChanged, this, [this] { RunHandler([this] { OtworzWykazWizyt(); }); });
    }
    {
        NZbiorczoOddzial = Strona(PageControl, "NZbiorczoOddzial");
        auto* l = new QVBoxLayout(NZbiorczoOddzial);
        auto* h = new QHBoxLayout;
        DataZbiorczoOddzial = Data("DataZbiorczoOddzial", NZbiorczoOddzial, false);
        DataZbiorczoOddzial->setMaximumDate(dzis);
        DataZbiorczoOddzial->setDate(dzis);
        h->addWidget(new QLabel(QStringLiteral("Wypisy z dnia"), NZbiorczoOddzial));
        h->addWidget(DataZbiorczoOddzial);
        h->addWidget(ActionButton(acnZDM_OD_zbiorczo, "btnOD_zbiorczo", NZbiorczoOddzial));
        h->addWidget(ActionButton(acnZDM_przerwij, "btnPrzerwijOddzial", NZbiorczoOddzial));
        h->addStretch(1);
        l->addLayout(h);
        DataListOddzial = new TQelDBGrid(NZbiorczoOddzial);
        DataListOddzial->setObjectName("DataListOddzial");
        DataListOddzial->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DataListOddzial->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->addWidget(DataListOddzial, 1);
        connect(DataZbiorczoOddzial, &QDateEdit::dateChanged, this,
                [this] { RunHandler([this] { OtworzWykazWypisow(); }); });
    }

    pgWyniki = new QTabWidget(DataArea());
    pgWyniki->setObjectName("pgWyniki");
    pgWyniki->tabBar()->hide();
    NWIndywidualnie = Strona(pgWyniki, "NWIndywidualnie");
    {
        auto* l = new QVBoxLayout(NWIndywidualnie);
        grdZdarzenia = new TQelDBGrid(NWIndywidualnie);
        grdZdarzenia->setObjectName("grdZdarzenia");
        grdZdarzenia->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdZdarzenia->setSelectionBehavior(QAbstractItemView::SelectRows);
        acnGridEnabled->LinkControl(grdZdarzenia);
        l->addWidget(grdZdarzenia);
        connect(grdZdarzenia, &QAbstractItemView::doubleClicked, this,
                [this] { RunHandler([this] { grdZdarzeniaDblClick(); }); });
    }
    NWZbiorczo = Strona(pgWyniki, "NWZbiorczo");
    {
        auto* l = new QVBoxLayout(NWZbiorczo);
        WynikiZbiorczo = new QPlainTextEdit(NWZbiorczo);
        WynikiZbiorczo->setObjectName("WynikiZbiorczo");
        WynikiZbiorczo->setReadOnly(true);
        WynikiZbiorczo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l->addWidget(WynikiZbiorczo);
    }
    DataLayout()->addWidget(pgWyniki, 1);

    auto* panel = new QHBoxLayout;
    StatusLabel = new QLabel(DataArea());
    StatusLabel->setObjectName("StatusLabel");
    StatusLabel->setStyleSheet(QStringLiteral("color: navy; font-style: italic;"));
    panel->addWidget(StatusLabel, 1);
    btnDrukuj = ActionButton(acnDrukuj, "btnDrukuj", DataArea());
    btnDoPliku = ActionButton(acnDoPliku, "btnDoPliku", DataArea());
    panel->addWidget(btnDrukuj);
    panel->addWidget(btnDoPliku);
    DataLayout()->addLayout(panel);
    btnCancel->setVisible(false);

    // The service panel, hidden: the EDM token, a document fetched or the
    // patient's documents searched in a repository, the patient step.
    pnlSerwis = new QWidget(DataArea());
    pnlSerwis->setObjectName("pnlSerwis");
    auto* serwis = new QHBoxLayout(pnlSerwis);
    auto przyciskSerwisu = [&](const char* nazwa, const char* tytul) {
        auto* b = new QPushButton(Q(tytul), pnlSerwis);
        b->setObjectName(nazwa);
        serwis->addWidget(b);
        return b;
    };
    EDMGenerujToken = przyciskSerwisu("EDMGenerujToken", "Token EDM");
    PobierzDokument = przyciskSerwisu("PobierzDokument", "Pobierz dokument");
    WyszukajDokumenty = przyciskSerwisu("WyszukajDokumenty", "Wyszukaj dokumenty");
    serwis->addWidget(new QLabel(QStringLiteral("Repozytorium"), pnlSerwis));
    edRepozytorium = new QLineEdit(QStringLiteral("1.4.6.4.7.2.8"), pnlSerwis);
    edRepozytorium->setObjectName("Repozytorium");
    serwis->addWidget(edRepozytorium);
    serwis->addWidget(new QLabel(QStringLiteral("Dokument"), pnlSerwis));
    edDokument = new QLineEdit(pnlSerwis);
    edDokument->setObjectName("Dokument");
    serwis->addWidget(edDokument);
    btnTest = przyciskSerwisu("btnTest", "Test");
    connect(EDMGenerujToken, &QPushButton::clicked, this, [this] { RunHandler([this] { EDMGenerujTokenClick(); }); });
    connect(PobierzDokument, &QPushButton::clicked, this, [this] { RunHandler([this] { PobierzDokumentClick(); }); });
    connect(WyszukajDokumenty, &QPushButton::clicked, this,
            [this] { RunHandler([this] { WyszukajDokumentyClick(); }); });
    connect(btnTest, &QPushButton::clicked, this, [this] { RunHandler([this] { btnTestClick(); }); });
    pnlSerwis->setVisible(false);
    DataLayout()->addWidget(pnlSerwis);

    WybierzPlik = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Pliki tekstowe (*.txt)"),
                                            nullptr)
            .toStdString();
    };

    ActionList()->OnQelTestForm = [this](TQelActionList&) { ActionListQelTestForm(); };

    // The single sends: the question, the send, and what was done.
    struct Wysylka {
        TQelAction* akcja;
        const char* pytanie;
        const char* wyslano;
    };
    for (const Wysylka& w :
         {Wysylka{acnZDM_RuchPrzychodni, "Czy wysłać informację o wizycie w gabinecie do systemu P1 ?",
                  "Informację o wizycie w gabinecie wysłano"},
          Wysylka{acnZDM_RuchSzpitala, "Czy wysłać informację o pobycie szpitalnym do systemu P1 ?",
                  "Informację o pobycie szpitalnym wysłano"},
          Wysylka{acnZDM_IzbaPrzyjec, "Czy wysłać informację o pobycie w Izbie Przyjęć do systemu P1 ?",
                  "Informację o odmowie przyjęcia / poradzie wysłano"}}) {
        // The handlers outlive this loop and its temporary list, so the texts are copied into
        // strings and captured by value. A captured reference to w would dangle once the loop
        // ends.
        const std::string pytanie = w.pytanie, wyslano = w.wyslano;
        w.akcja->BeforeExecute = [this, pytanie](TQelAction&) { Pytanie(pytanie); };
        w.akcja->OnExecute = [this](TQelAction& a) { WyslijZdarzenie(a.text().toStdString()); };
        w.akcja->AfterExecute = [this, wyslano](TQelAction&) {
            // ZDMWyslano tells whether something really went out. A send that found nothing new
            // reports that there were no changes instead of claiming success.
            InfoMessage(wysylka_ && wysylka_->ZDMWyslano ? wyslano : p1::kZdmBrakZmian);
        };
    }
    for (TQelAction* zbiorczo : {acnZDM_RP_zbiorczo, acnZDM_OD_zbiorczo}) {
        TdlgEDM* self = this;
        zbiorczo->BeforeExecute = [self, zbiorczo](TQelAction&) {
            // One handler serves both bulk actions and tells them apart by the action pointer. A
            // closed or empty list is refused before the question, so the user is not asked to
            // confirm a send without rows.
            TQelDBGrid* lista = zbiorczo == self->acnZDM_RP_zbiorczo ? self->DataList : self->DataListOddzial;
            TQelClientDataSet* ds = lista->DataSet();
            if (!ds || !ds->Active() || ds->IsEmpty())
                throw Error("Brak danych");
            self->Pytanie("Czy rozpocząć wysyłanie danych ?");
        };
        zbiorczo->OnExecute = [self, zbiorczo](TQelAction& a) {
            if (zbiorczo == self->acnZDM_RP_zbiorczo)
                self->WyslijWizytyZbiorczo();
            else
                self->WyslijWypisyZbiorczo();
        };
        zbiorczo->AfterExecute = [](TQelAction&) { InfoMessage("Dane wysłano"); };
    }
    acnZDM_przerwij->OnExecute = [this](TQelAction&) {
        // The handler just raises a flag, and stopping is left to the sender. The click can arrive
        // during a send because UstawStatus and DopiszWynik let the window process events.
        if (AskYesNo("Czy przerwać wysyłanie danych ?") && wysylka_)
            wysylka_->Przerwanie = true;
    };
    const std::pair<TQelAction*, const char*> dokumenty[] = {
        {acnZDM_InfoDlaKierujacego, "ILK"}, {acnZDM_InfoLeczSzpitalnego, "ILS"}, {acnZDM_OdmowaPrzyjecia, "ODP"}};
    for (const auto& [a, rodzaj] : dokumenty) {
        // The kind is copied into a string the lambdas can keep. PrzedDokumentem and
        // WyslijDokument use it to find the fields of the right page.
        const std::string r = rodzaj;
        a->BeforeExecute = [this, r](TQelAction&) { PrzedDokumentem(r); };
        a->OnExecute = [this, r](TQelAction&) { WyslijDokument(r); };
    }
    acnDoPliku->OnExecute = [this](TQelAction&) {
        if (WynikiZbiorczo->toPlainText().isEmpty())
            throw Error("Brak danych");
        const std::string plik = WybierzPlik ? WybierzPlik() : std::string();
        // A cancelled choice and a refusal to overwrite both end quietly, before the file is
        // touched.
        if (plik.empty())
            return;
        if (QFileInfo::exists(Q(plik)) && !AskYesNo("Plik istnieje, czy go nadpisać ?"))
            return;
        ZapiszWyniki(plik);
    };
    acnDrukuj->OnExecute = [this](TQelAction&) {
        if (WynikiZbiorczo->toPlainText().isEmpty())
            throw Error("Brak danych");
        if (!AskYesNo("Czy drukować uwagi ?"))
            return;
        QPrinter drukarka(QPrinter::HighResolution);
        // The printer is prepared before DrukujWyniki starts painting, because settings such as
        // the output format cannot be changed while a printer is active.
        if (UstawDrukarke)
            UstawDrukarke(drukarka);
        DrukujWyniki(drukarka);
    };
}

TdlgEDM::~TdlgEDM()
{
    // The grids are detached first. Members such as dm_ are destroyed before the base class
    // deletes the child widgets, so an attached grid would outlive the dataset it shows.
    grdZdarzenia->SetDataSet(nullptr);
    DataList->SetDataSet(nullptr);
    DataListOddzial->SetDataSet(nullptr);
    // In bulk mode the hospital closes its patient and its stay.
    if (Installed() && zbiorczo_ && modul_ == 'O' && szpital_) {
        try {
            szpital_->ZamknijWszystko();
        } catch (const std::exception&) {
            // The dialog goes whatever the controller says.
        }
    }
    // In bulk mode the office closes its patient, its stay and the list.
    if (Installed() && zbiorczo_ && modul_ == 'G' && obj_) {
        try {
            obj_->ZamknijWszystko(false);
            obj_->dmRuchPrzychodni().WykazRuchuPrzychodniWyczysc();
        } catch (const std::exception&) {
            // The dialog goes whatever the controller says.
        }
    }
}

namespace {

// The current row of a dataset as the document builders read it.
p1::WierszEDM WierszZbioru(TQelClientDataSet& z)
{
    // The reader holds a reference, so it follows the dataset's current row and the dataset must
    // live as long as the reader. A closed dataset or an unknown column gives a null value instead
    // of an error, which lets a builder ask for columns a given list lacks.
    return [&z](const std::string& kolumna) {
        const DataSetField* f = z.Active() ? z.FindField(kolumna) : nullptr;
        return f ? f->Value() : Variant();
    };
}

} // namespace

// The document's question, then a reason when a version was sent before.
void TdlgEDM::PrzedDokumentem(const std::string& rodzaj)
{
    const p1::RodzajDokumentuEDM* r = p1::RodzajDokumentu(rodzaj);
    if (!r || !wysylka_)
        return;
    Pytanie(r->Pytanie);
    // The same choice is made in WyslijDokument: ILK means the office fields, ILS the ward fields,
    // and whatever remains the admission-room fields. A new kind needs its own branch in both
    // places, or it would use the admission-room widgets.
    QPlainTextEdit* powod = rodzaj == "ILK" ? RPR_PowodZmian : rodzaj == "ILS" ? RSP_PowodZmian : IZP_PowodZmian;
    const std::string klucz = wysylka_->Glowne().Klucz;
    // A last version above zero means this document was already sent for this event, so a reason
    // is required; blanks do not count as one. At version zero the send goes on without it.
    if (dokumenty_ && dokumenty_->OstatniaWersja(rodzaj, klucz) > 0 && Trim(powod->toPlainText().toStdString()).empty())
        throw Error(p1::kBrakPowoduZmian);
}

// Gathers the keys, the dates and a Buduj function, and leaves it to dokumenty_ to build the
// content and decide whether it is sent. Buduj reads the datasets when it is called, so they have
// to stay open on the same row until WyslijDokumentEDM returns.
void TdlgEDM::WyslijDokument(const std::string& rodzaj)
{
    if (!wysylka_ || !dokumenty_)
        return;
    QComboBox* dziedzina = rodzaj == "ILK" ? RPR_DziedzinaMed : rodzaj == "ILS" ? RSP_DziedzinaMed : IZP_DziedzinaMed;
    QPlainTextEdit* powod = rodzaj == "ILK" ? RPR_PowodZmian : rodzaj == "ILS" ? RSP_PowodZmian : IZP_PowodZmian;
    QLineEdit* wersja = rodzaj == "ILK" ? Rpr_ILK_wersja : rodzaj == "ILS" ? RSP_ILS_wersja : IZP_ODP_wersja;
    p1::DokumentEDMDoWyslania d;
    d.Rodzaj = rodzaj;
    const p1::StanZdarzenia& glowne = wysylka_->Glowne();
    d.KluczGlowny = glowne.Klucz;
    d.IdSpotkania = std::to_string(glowne.IdZasobu);
    d.KodDziedziny = dziedzina->currentData().toString().toStdString();
    // The first entry of the list has neither code nor name. Tying the name to the code keeps a
    // document without a chosen field from carrying a name alone.
    d.NazwaDziedziny = d.KodDziedziny.empty() ? std::string() : dziedzina->currentText().toStdString();
    d.Powod = powod->toPlainText().toStdString();
    TdmDataBase* sesja = dmDataBase();
    const TQelParamList& parametry = KontekstProgramu().ParamsOrEmpty();
    const p1::UstawieniaDokumentowEDM u = wysylka_->dmEDM().Ustawienia;
    if (rodzaj == "ILK") {
        TQelClientDataSet& rp = obj_->dmRuchPrzychodni().RuchPrzychodni;
        // A visit without an admission date passes 0 as the start.
        d.Poczatek = rp.FieldByName("PRZ_DATA").Value().IsNull() ? 0 : rp.FieldByName("PRZ_DATA").AsDateTime();
        d.Buduj = [&rp, u](const p1::StronyDokumentuEDM& s) {
            return p1::InfoDlaLekKierujacego(s, WierszZbioru(rp), u);
        };
    } else {
        const p1::KontrolerSzpitalaEDM::WierszeZdarzenia w = szpital_->Wiersze();
        // A ward document is made from the stay and the ward row, an admission-room document from
        // the stay alone. A controller that lacks them is reported here, before the pointers are
        // dereferenced.
        if (!w.Pobyt || (rodzaj == "ILS" && !w.Oddzial))
            FunkcjaNiedostepna("Dane pobytu szpitalnego");
        TQelClientDataSet* pobyt = w.Pobyt;
        if (rodzaj == "ILS") {
            TQelClientDataSet* oddzial = w.Oddzial;
            const p1::KontrolerSzpitalaEDM::RuchSzpitalny r = szpital_->BiezacyRuchSzpitalny();
            d.Poczatek = r.Przyjecie;
            d.Koniec = r.Wypis;
            const std::string epikryza = szpital_->Epikryza();
            d.Buduj = [=, &parametry](const p1::StronyDokumentuEDM& s) {
                return p1::InfoPobytuSzpitalnego(s, epikryza, WierszZbioru(*oddzial), WierszZbioru(*pobyt), *sesja,
                                                 parametry, u);
            };
        } else {
            d.Poczatek = szpital_->BiezacyPobytIzby().Zgloszenie;
            d.Buduj = [=](const p1::StronyDokumentuEDM& s) { return p1::OdmowaPrzyjecia(s, WierszZbioru(*pobyt), u); };
        }
    }
    dokumenty_->Repozytorium = FRepozytorium;
    dokumenty_->OnLine = FOnLine;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool wyslano = false;
    // Messages are collected during the send and shown afterwards. A box opened from the callback
    // would interrupt the send and appear under the wait cursor.
    std::vector<std::string> komunikaty;
    try {
        wyslano = dokumenty_->WyslijDokumentEDM(d, [&](const std::string& t) { komunikaty.push_back(t); });
    } catch (...) {
        // Override cursors form a stack, so the failure path has to take off the one set above
        // before it passes the error on.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // One text, kDokumentWyslano, is shown as information; the others the sender gives are shown
    // as errors.
    for (const std::string& t : komunikaty)
        (t == p1::kDokumentWyslano ? InfoMessage : ErrorMessage)(t);
    if (!wyslano) {
        InfoMessage(p1::kDokumentBezZmian);
        return;
    }
    // The version is read back from the document sender instead of being counted up here. The
    // event list is then reopened, so that it reflects the send.
    wersja->setText(Q(std::to_string(dokumenty_->OstatniaWersja(rodzaj, d.KluczGlowny))));
    dm_->ZDMOtworz();
}

// A refusal leaves as SilentAbort, so code after the call runs only on a yes. The BeforeExecute
// handlers rely on this: they have no result through which they could report a no.
void TdlgEDM::Pytanie(const std::string& tekst)
{
    if (!AskYesNo(tekst))
        throw SilentAbort();
}

void TdlgEDM::Install()
{
    if (!Installed()) {
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject);
        const std::string modul = ArgsAsString(0);
        if (modul != "G" && modul != "O" && modul != "I")
            throw Error("Nieznany tryb dokumentacji medycznej : " + modul);
        modul_ = modul[0];
    }
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
    if (modul_ == 'G') {
        obj_ = dynamic_cast<TobjPrzychodni*>(ParamObject);
        if (!obj_)
            throw Error("Brak danych wizyty w gabinecie");
    } else {
        // The ward and the admission room work on the hospital's controller:
        // the one of the hospital visit object given, else the one the
        // program installed.
        if (!szpital_) {
            // wlasnySzpital_ owns a controller made for this visit object. szpital_ merely points
            // at it or at the program's installed one, so the latter is not deleted with the
            // dialog.
            wlasnySzpital_ = p1::KontrolerSzpitalaDla(FobjDaneWizyty);
            szpital_ = wlasnySzpital_ ? wlasnySzpital_.get() : p1::BiezacyKontrolerSzpitala();
        }
        if (!szpital_)
            FunkcjaNiedostepna(modul_ == 'O' ? "Elektroniczna dokumentacja medyczna pobytu szpitalnego"
                                             : "Elektroniczna dokumentacja medyczna pobytu w Izbie Przyjęć");
        if (!FobjDaneWizyty)
            throw Error("Brak danych pobytu szpitalnego");
    }
    TdlgDialogs::Install();

    zbiorczo_ = ArgsAsBoolean(1);
    FRepozytorium = "1.4.6.4.7.2.8";
    FOnLine = true;
    // Done once, with dm_ as the mark. The order is fixed: the sender is built on *dm_, the
    // document sender on *wysylka_, and the settings have to be in the sender before the
    // repository is taken from them.
    if (!dm_) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        TQelProgram* program = TQelProgram::Current();
        TdmZdarzMed::Srodowisko s;
        s.System = system;
        s.Kontekst = KontekstProgramu();
        if (program) {
            try {
                s.Klucz = LoadSecretKey(program->IniFile());
            } catch (const std::exception&) {
                // Without the installation's key no stored password opens:
                // the set-up says so.
            }
        }
        s.Ustawienia = UstawieniaEdmOkna()();
        // The module is told not to report a set-up problem itself. Install shows BladUstawienia
        // further down, once the grid is connected, and the window still opens, so earlier events
        // can be looked at.
        s.ZglosBladUstawienia = false;
        dm_ = std::make_unique<TdmZdarzMed>(std::move(s));
        p1::RezerwacjaWysylki r;
        if (program && program->Database()) {
            r.Polaczenie = program->Database();
            r.Uzytkownik = program->UserKey();
            r.IdPolaczenia = program->ConnectionId();
        }
        wysylka_ = std::make_unique<p1::TobjWysylkaZdarzen>(
            *dm_, program ? p1::UstawieniaZasobowFhirZ(program->ProgramVariables()) : p1::UstawieniaZasobowFhir{}, r);
        if (program)
            wysylka_->dmEDM().Ustawienia = p1::UstawieniaDokumentowEDMZZmiennych(program->ProgramVariables());
        dokumenty_ = std::make_unique<p1::TobjDokumentyEDM>(*wysylka_);
        // A state change in the document sender refreshes the form states, so the buttons follow
        // its progress.
        dokumenty_->ZmianaStanu = [this] { ActionList()->UpdateFormState(true, false); };
        FRepozytorium = wysylka_->dmEDM().Ustawienia.Repozytorium;
        // The medical fields of the documents: the dictionary's codes with
        // their names, none chosen at first.
        const ParamSection* dziedziny = KontekstProgramu().ParamsOrEmpty().FindSection("DziedzinyMedyczne");
        for (QComboBox* c : {RPR_DziedzinaMed, RSP_DziedzinaMed, IZP_DziedzinaMed}) {
            c->clear();
            c->addItem(QString(), QString());
            if (dziedziny)
                for (const std::string& linia : dziedziny->Lines()) {
                    // Each line reads code=name; the name becomes the visible text and the code
                    // the item's data. A line "7 = Test" gives the code "7" and the name " Test",
                    // as just the code is trimmed. Lines without an equals sign or with a blank
                    // code are skipped.
                    const std::size_t p = linia.find('=');
                    if (p != std::string::npos && !Trim(linia.substr(0, p)).empty())
                        c->addItem(Q(linia.substr(p + 1)), Q(Trim(linia.substr(0, p))));
                }
        }
        grdZdarzenia->SetDataSet(&dm_->ZDM);
        grdZdarzenia->SetColumns({{"DATA_WERSJI", "Data wersji", 150},
                                  {"WERSJA", "Wersja", 60},
                                  {"USUNIETE", " ", 30},
                                  {"Opis", "Opis", 500}});
        if (!dm_->BladUstawienia().empty())
            ErrorMessage(dm_->BladUstawienia());
    }
    wysylka_->Zbiorczo = zbiorczo_;
    wysylka_->Modul = modul_;
    pgWyniki->setTabVisible(0, false);
    pgWyniki->setTabVisible(1, false);
    pgWyniki->setCurrentWidget(zbiorczo_ ? NWZbiorczo : NWIndywidualnie);
    btnDrukuj->setVisible(zbiorczo_);
    btnDoPliku->setVisible(zbiorczo_);
    // The doctor and the workplace may be missing without keeping the window shut. On failure the
    // unit's id is cleared, so one from an earlier load is not used.
    try {
        wysylka_->PobierzLekarza(KontekstProgramu());
        wysylka_->UstawMiejscePracy(KontekstProgramu());
    } catch (const std::exception&) {
        // The token names the workplace; the send reports what is missing.
        dm_->IdOrganizacjiPodrzednej.clear();
    }
    // The office mode may have no TobjDaneWizyty, and then obj_, checked above, gives the unit.
    // The hospital modes have already thrown if the visit object is missing.
    FOpenDataObject.FieldByName("Zaklad").SetAsInteger(FobjDaneWizyty ? FobjDaneWizyty->Zaklad() : obj_->Zaklad());
    if (modul_ == 'I') {
        PageControl->setCurrentWidget(NIzba);
        WczytajBiezaceZdarzenie();
    } else if (modul_ == 'O' && zbiorczo_) {
        PageControl->setCurrentWidget(NZbiorczoOddzial);
        DataListOddzial->SetColumns({{"OpisAnulowania", " ", 30},
                                     {"NazwImie", "Pacjent", 200},
                                     {"KsiegaOddzialu", "Księga oddziału", 100},
                                     {"KsiegaSzpitala", "Księga szpitala", 100},
                                     {"NAZWA", "Oddział", 150},
                                     {"PRZ_DATA", "Przyjęty", 120},
                                     {"OpisStanu", " ", 60},
                                     {"WYP_DATA", "Wypisany", 120},
                                     {"OsobyNazwImie", "Lekarz", 160},
                                     {"Adres", "Adres pacjenta", 200}});
        OtworzWykazWypisow();
    } else if (modul_ == 'O') {
        PageControl->setCurrentWidget(NOddzial);
        WczytajBiezaceZdarzenie();
    } else if (zbiorczo_) {
        PageControl->setCurrentWidget(NZbiorczoGab);
        // The office list is one lasting dataset, so it can be bound before it is opened. The ward
        // list is returned by the controller on opening, so OtworzWykazWypisow binds that one.
        DataList->SetDataSet(&obj_->dmRuchPrzychodni().WykazRuchuPrzychodni);
        DataList->SetColumns({{"NazwImie", "Nazwisko i imię", 200},
                              {"PESEL", "PESEL", 100},
                              {"PRZ_DATA", "Przyjęty", 120},
                              {"OpisTypuWizyty", "Typ wizyty", 120},
                              {"OpisProgramMed", "Prog.med/status", 120},
                              {"OpisPlatnika", "Płatnik", 120},
                              {"OsobyNazwImie", "Lekarz / pielęgniarka", 160}});
        OtworzWykazWizyt();
    } else {
        PageControl->setCurrentWidget(NDozodor);
        WczytajBiezaceZdarzenie();
    }
    // This comes last because the loads above set the document flags and resource ids from which
    // the form states are made.
    ActionList()->UpdateFormState(true, true);
}

// Brings the current event into the page and the sender: it checks patient and visit, fills the
// fields, then settles the event and its version. It runs on opening, after a single send to show
// the new version, and for a bulk row before that row is sent. A missing patient or visit is an
// error.
void TdlgEDM::WczytajBiezaceZdarzenie()
{
    if (modul_ != 'G') {
        WczytajBiezacyPobyt();
        return;
    }
    if (!obj_ || obj_->Pacjent() <= 0)
        throw Error("Brak bieżącego pacjenta");
    TQelClientDataSet& rp = obj_->dmRuchPrzychodni().RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        throw Error("Brak bieżącej wizyty");
    TQelClientDataSet& pac = obj_->dmPacjenci().Pacjenci;
    if (pac.Active() && !pac.IsEmpty())
        lbPacjent->setText(Q(pac.FieldByName("NazwImie").AsString()));
    if (const Variant przyjecie = rp.FieldByName("PRZ_DATA").Value(); !przyjecie.IsNull())
        UstawDateCzas(Prz_data, Prz_czas, przyjecie);
    TQelMemoRecordDataSet& memo = obj_->dmRuchPrzychodni().RuchPrzychodniMemo;
    bool opis = false;
    if (memo.Active())
        for (const char* pole : {"LK_opis", "LK_wsk_diag", "LK_wsk_farm", "LK_wsk_inne"})
            if (const auto* f = memo.FindField(pole); f && !Trim(f->AsString()).empty())
                opis = true;
    // The document for the referring doctor needs both the mark T on the visit and some text in at
    // least one of the four memo fields. A marked visit whose four fields hold nothing but blanks
    // does not offer it.
    FRpr_ILK_jest = Trim(rp.FieldByName("INFORMACJADLAKIERUJACEGO").AsString()) == "T" && opis;
    if (!pac.Active() || pac.IsEmpty())
        throw Error("Brak bieżącego pacjenta");
    TQelClientDataSet& pamiec = obj_->dmPacjenci().PacjenciMemo;
    wysylka_->PobierzPacjentaP1(KontekstProgramu(), pac, pamiec.Active() ? &pamiec : nullptr);
    // The patient is set on the module first, because neither UstalZdarzenie nor ZDMOtworz is
    // given one as an argument.
    dm_->Pacjent = obj_->Pacjent();
    const int wersja = wysylka_->UstalZdarzenie('G', Trim(rp.FieldByName("ID_NFZ").AsString()));
    RPR_wersja->setText(Q(std::to_string(wersja)));
    dm_->ZDMOtworz();
    wysylka_->WczytajStanZdarzenia(obj_->Pacjent());
}

// The hospital side of WczytajBiezaceZdarzenie. The patient's row comes from the visit object and
// the times come from the controller, so both must have the same patient open.
// WczytajZdarzenieSzpitala then loads the event in the sender and gives its version.
void TdlgEDM::WczytajBiezacyPobyt()
{
    if (!szpital_ || !FobjDaneWizyty || szpital_->Pacjent() <= 0)
        throw Error("Brak bieżącego pacjenta");
    TQelClientDataSet& pac = FobjDaneWizyty->dmPacjenci().Pacjenci;
    if (!pac.Active() || pac.IsEmpty())
        throw Error("Brak bieżącego pacjenta");
    lbPacjent->setText(Q(pac.FieldByName("NazwImie").AsString()));
    if (modul_ == 'O') {
        const p1::KontrolerSzpitalaEDM::RuchSzpitalny r = szpital_->BiezacyRuchSzpitalny();
        UstawDateCzas(OPrz_data, OPrz_czas, Chwila(r.Przyjecie));
        UstawDateCzas(OWYP_DATA, OWyp_czas, Chwila(r.Wypis));
        // No text is examined here as it is for the office: a loaded stay is enough to offer the
        // document. JESTENCOUNTER still ties the action to an event that has a resource id.
        FRsp_ILS_jest = true;
    } else {
        const p1::KontrolerSzpitalaEDM::PobytIzby p = szpital_->BiezacyPobytIzby();
        UstawDateCzas(IZgl_data, IZgl_czas, Chwila(p.Zgloszenie));
        FIzp_ODP_jest = true;
    }
    TQelClientDataSet& pamiec = FobjDaneWizyty->dmPacjenci().PacjenciMemo;
    wysylka_->PobierzPacjentaP1(KontekstProgramu(), pac, pamiec.Active() ? &pamiec : nullptr);
    const int wersja = wysylka_->WczytajZdarzenieSzpitala(modul_, *szpital_);
    (modul_ == 'O' ? ODZ_wersja : IZP_wersja)->setText(Q(std::to_string(wersja)));
}

void TdlgEDM::OtworzWykazWypisow()
{
    // The date edit exists in each mode and can signal at other times too, so outside an installed
    // ward list the call does nothing.
    if (!Installed() || !szpital_ || !zbiorczo_ || modul_ != 'O')
        return;
    const Variant dzien = Variant::FromDateTime(FromQDate(DataZbiorczoOddzial->date()));
    // The same day is both start and end, so the list covers exactly the day chosen.
    FOpenDataObject.FieldByName("RuchOddzialuPoczatek").SetValue(dzien);
    FOpenDataObject.FieldByName("RuchOddzialuKoniec").SetValue(dzien);
    FOpenDataObject.FieldByName("RuchOddzialuZakres").SetAsInteger(2);
    FOpenDataObject.FieldByName("RuchOddzialuZaklad").SetAsInteger(FobjDaneWizyty->Zaklad());
    FOpenDataObject.FieldByName("TrybWyboruPobytuOddzialu").SetAsInteger(0);
    FOpenDataObject.FieldByName("LekarzProwadzacy").SetAsInteger(0);
    // The grid is bound to the dataset the controller returns, and WyslijWypisyZbiorczo later
    // takes its list back from the grid.
    DataListOddzial->SetDataSet(&szpital_->OtworzWypisyOddzialu(FOpenDataObject));
}

void TdlgEDM::OtworzWykazWizyt()
{
    if (!Installed() || !obj_ || !zbiorczo_)
        return;
    FOpenDataObject.FieldByName("DataRejestracji").SetValue(Variant::FromDateTime(FromQDate(DataZbiorczoGab->date())));
    TQelClientDataSet& lista = obj_->dmRuchPrzychodni().WykazRuchuPrzychodni;
    obj_->dmRuchPrzychodni().WykazRuchuPrzychodniOtworz(FOpenDataObject);
    // The format waits until the list is open and is set only if the column is there. In this
    // notation nn means minutes, while mm is the month.
    if (lista.FindField("PRZ_DATA"))
        lista.FieldDefByName("PRZ_DATA").DisplayFormat = "yyyy-mm-dd HH:nn";
}

void TdlgEDM::ActionListQelTestForm()
{
    if (!Installed())
        return;
    const bool wysylka = wysylka_ && wysylka_->Wysylka;
    SetFormState("WYSYLKA", wysylka);
    // One event with a resource id above zero is enough, whether of the office, the admission room
    // or the ward.
    SetFormState("JESTENCOUNTER",
                 wysylka_ && (wysylka_->Rpr.IdZasobu > 0 || wysylka_->Izp.IdZasobu > 0 || wysylka_->Rsp.IdZasobu > 0));
    SetFormState("JESTILK", FRpr_ILK_jest);
    SetFormState("JESTILS", FRsp_ILS_jest);
    SetFormState("JESTODP", FIzp_ODP_jest);
    // A new date reopens the list, and the bulk send is walking through that same dataset, so the
    // day stays fixed until the send ends.
    DataZbiorczoGab->setEnabled(!wysylka);
    DataZbiorczoOddzial->setEnabled(!wysylka);
}

void TdlgEDM::PrzetworzZdarzenia()
{
    // Only the status and log points let the window work during a send;
    // nothing re-enters from there.
    if (przetwarzanie_)
        return;
    // processEvents can deliver a click whose handler sets a status and arrives here again. The
    // flag makes that inner call return at once.
    przetwarzanie_ = true;
    QApplication::processEvents();
    przetwarzanie_ = false;
}

void TdlgEDM::UstawStatus(const std::string& tekst)
{
    StatusLabel->setText(Q(tekst));
    PrzetworzZdarzenia();
}

void TdlgEDM::DopiszWynik(const std::string& tekst, bool doOstatniej)
{
    // appendPlainText starts a new line and insertPlainText does not. After "A", the text "B"
    // gives "AB" with doOstatniej and two lines without it. The cursor is moved first because the
    // user may have clicked elsewhere in the memo. An empty memo has no line to continue, so it
    // takes the other branch.
    if (doOstatniej && !WynikiZbiorczo->toPlainText().isEmpty()) {
        WynikiZbiorczo->moveCursor(QTextCursor::End);
        WynikiZbiorczo->insertPlainText(Q(tekst));
    } else {
        WynikiZbiorczo->appendPlainText(Q(tekst));
    }
    PrzetworzZdarzenia();
}

// Runs the work inside the sender's own frame, which gets a second callback to refresh the action
// states. If the work throws, the status is not cleared here; WyslijZdarzenie has its own guard
// for that.
void TdlgEDM::RamkaWysylki(const std::function<void()>& praca, bool czyscStatus)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A destructor restores the cursor, so it also happens when the work ends in an exception.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    wysylka_->RamkaWysylki(
        [&] {
            // Lets the window repaint before the work keeps the thread busy.
            PrzetworzZdarzenia();
            praca();
        },
        [this] { ActionList()->UpdateFormState(true, false); });
    if (czyscStatus)
        StatusLabel->clear();
}

void TdlgEDM::WyslijZdarzenie(const std::string& tytul)
{
    wysylka_->WyczyscListy();
    // Clears the status label on success and on an exception alike, so a failed send leaves no
    // progress text behind.
    struct Status {
        QLabel* l;
        ~Status() { l->clear(); }
    } status{StatusLabel};
    WyslijBiezace(true);
    // The event is loaded again so that the version and the list show the result of the send.
    WczytajBiezaceZdarzenie();
}

// Shared by the single and the bulk send. The bulk send passes false, so the status text stays
// between rows and is cleared once at the end.
void TdlgEDM::WyslijBiezace(bool czyscStatus)
{
    RamkaWysylki(
        [this] {
            if (modul_ == 'G')
                WyslijWizyte();
            else
                WyslijPobyt();
        },
        czyscStatus);
}

void TdlgEDM::WyslijWizyte()
{
    if (!obj_)
        throw Error("Brak danych wizyty w gabinecie");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    // A fresh object is made for this send on top of the lasting wysylka_. It borrows the patient
    // module and reports progress through UstawStatus, which also keeps the window alive.
    p1::TobjWysylkiZdarzen s(*wysylka_, KontekstProgramu());
    s.UstawStatus = [this](const std::string& t) { UstawStatus(t); };
    s.Slowniki = Slowniki;
    s.Pacjenci = &obj_->dmPacjenci();
    TQelClientDataSet& rp = obj_->dmRuchPrzychodni().RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        throw Error("Brak bieżącej wizyty");
    // The provider outlives the procedures' dataset.
    std::unique_ptr<TQelSqlProvider, std::function<void(TQelSqlProvider*)>> provider(
        system->NewProvider(), [system](TQelSqlProvider* p) { system->FreeProvider(p); });
    TQelClientDataSet procedury;
    procedury.SetProvider(provider.get());
    // The procedures are found by the patient together with the visit's POBYT, ZAKLAD and WIZYTA,
    // so those of the patient's other visits stay out.
    p1::OtworzProceduryZdarzenia(procedury, obj_->Pacjent(), rp.FieldByName("POBYT").AsInteger(),
                                 rp.FieldByName("ZAKLAD").AsInteger(), rp.FieldByName("WIZYTA").AsInteger());
    // The clock goes in as a function, so the time is read when the sender asks for it and not
    // when the call is made.
    s.WyslijWizyte(rp, procedury, obj_->Pacjent(), [] { return Now(); });
}

void TdlgEDM::WyslijPobyt()
{
    if (!szpital_ || !FobjDaneWizyty)
        throw Error("Brak bieżącego pacjenta");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    p1::TobjWysylkiZdarzen s(*wysylka_, KontekstProgramu());
    s.UstawStatus = [this](const std::string& t) { UstawStatus(t); };
    s.Slowniki = Slowniki;
    s.Pacjenci = &FobjDaneWizyty->dmPacjenci();
    const p1::KontrolerSzpitalaEDM::WierszeZdarzenia r = szpital_->Wiersze();
    if (!r.Pobyt || !r.Pobyt->Active() || r.Pobyt->IsEmpty())
        throw Error(modul_ == 'O' ? "Brak bieżącego pobytu szpitalnego" : "Brak bieżącego pobytu w Izbie Przyjęć");
    // Locals are destroyed in reverse order, so the provider has to be declared before the dataset
    // that uses it. The deleter gives it back to the same system object that made it.
    std::unique_ptr<TQelSqlProvider, std::function<void(TQelSqlProvider*)>> provider(
        system->NewProvider(), [system](TQelSqlProvider* p) { system->FreeProvider(p); });
    TQelClientDataSet procedury;
    procedury.SetProvider(provider.get());
    const std::int64_t pacjent = szpital_->Pacjent();
    if (modul_ == 'O') {
        // Only the ward send reads the movement and the ward row, so they are checked in this
        // branch and the admission room can do without them. The pointers are tested before the
        // datasets behind them.
        if (!r.Ruch || !r.Oddzial || !r.Ruch->Active() || r.Ruch->IsEmpty() || !r.Oddzial->Active() ||
            r.Oddzial->IsEmpty())
            throw Error("Brak bieżącego pobytu szpitalnego");
        TQelClientDataSet& o = *r.Oddzial;
        p1::OtworzProceduryZdarzenia(procedury, pacjent, o.FieldByName("POBYT").AsInteger(),
                                     o.FieldByName("ZAKLAD").AsInteger(), o.FieldByName("WIZYTA").AsInteger());
        s.WyslijPobytSzpitalny(*r.Ruch, o, *r.Pobyt, procedury, pacjent, [] { return Now(); });
    } else {
        TQelClientDataSet& p = *r.Pobyt;
        // The admission-room row is the stay itself, so its own KLUCZ serves as the stay's key. A
        // row without the ZAKLAD column passes 0, and 0 also takes the place of the visit number.
        p1::OtworzProceduryZdarzenia(procedury, pacjent, p.FieldByName("KLUCZ").AsInteger(),
                                     p.FindField("ZAKLAD") ? p.FieldByName("ZAKLAD").AsInteger() : 0, 0);
        s.WyslijIzbePrzyjec(p, procedury, pacjent, [] { return Now(); });
    }
}

void TdlgEDM::WyslijWizytyZbiorczo()
{
    if (!obj_ || !wysylka_)
        return;
    TQelClientDataSet& lista = obj_->dmRuchPrzychodni().WykazRuchuPrzychodni;
    WyslijListeZbiorczo(
        lista, *DataList, "Dane do ZDM z dnia " + FormatDateTime("dd-mm-yyyy", FromQDate(DataZbiorczoGab->date())),
        p1::kZdmWizytaWyslana,
        [&] {
            const std::int64_t pacjent = lista.FieldByName("PACJENT").AsInteger();
            // What the previous row left open is closed before this row's patient and visit are
            // opened. The send works on the current patient and visit, so these must match the
            // list's row.
            obj_->ZamknijWszystko(true);
            obj_->dmPacjenci().SetKluczPacjenta(pacjent);
            obj_->PacjentDozodoru(pacjent, lista.FieldByName("POBYT").AsInteger(),
                                  lista.FieldByName("WIZYTA").AsInteger(), 0, 0, true);
        },
        // The office closes the row's patient and stay, keeping its list.
        [this] { obj_->ZamknijWszystko(true); });
}

void TdlgEDM::WyslijWypisyZbiorczo()
{
    // The grid holds the dataset the controller returned. Null means no list has been opened yet,
    // and there is nothing to send.
    TQelClientDataSet* lista = DataListOddzial->DataSet();
    if (!szpital_ || !wysylka_ || !lista)
        return;
    WyslijListeZbiorczo(
        *lista, *DataListOddzial,
        "Dane do ZDM dla wypisów z dnia " + FormatDateTime("dd-mm-yyyy", FromQDate(DataZbiorczoOddzial->date())),
        p1::kZdmPobytWyslany, [&] { szpital_->OtworzPobytOddzialu(*lista); },
        // The hospital closes the row's patient and stay, keeping its list.
        [this] { szpital_->ZamknijWszystko(); });
}

// The common bulk send for visits and discharges. The callers supply how a row is opened and how
// the last one is closed; the sender walks the list and calls the work for a row, and the results
// go to the memo through DopiszWynik.
void TdlgEDM::WyslijListeZbiorczo(TQelClientDataSet& lista, TQelDBGrid& siatka, const std::string& naglowek,
                                  const std::string& wyslano, const std::function<void()>& otworzWiersz,
                                  const std::function<void()>& zamknij)
{
    WynikiZbiorczo->clear();
    p1::TobjWysylkiZdarzen s(*wysylka_, KontekstProgramu());
    // Closes the last row's patient and switches painting back on, however the send ends. The
    // catch is needed because an exception leaving a destructor while another is under way would
    // end the program. The members are references, which is fine as the arguments outlive this
    // local.
    struct Koniec {
        const std::function<void()>& zamknij;
        TQelDBGrid& siatka;
        ~Koniec()
        {
            try {
                zamknij();
            } catch (const std::exception&) {
            }
            siatka.setUpdatesEnabled(true);
        }
    } koniec{zamknij, siatka};
    // The send moves the list's current row, and the grid would redraw with it. The guard above
    // already exists, so painting cannot stay switched off.
    siatka.setUpdatesEnabled(false);
    s.WyslijZbiorczo(
        lista, naglowek, wyslano,
        [&] {
            // The order matters: the row is opened, then loaded into the page and the sender, and
            // the lists are cleared last before the send, so the row starts without entries left
            // from the one before.
            otworzWiersz();
            WczytajBiezaceZdarzenie();
            wysylka_->WyczyscListy();
            WyslijBiezace(false);
        },
        [this](const std::string& t, bool doOstatniej) { DopiszWynik(t, doOstatniej); });
    StatusLabel->clear();
}

void TdlgEDM::grdZdarzeniaDblClick()
{
    if (!dm_ || !dm_->ZDM.Active() || dm_->ZDM.IsEmpty())
        return;
    TQelClientDataSet& z = dm_->ZDM;
    // rfind with position 0 tests for a prefix: "EDM_X" matches and "X_EDM_" does not. Such rows
    // are documents, shown from WYSLANO through the style sheet kept in the database. Other rows
    // show the answer stored in DANE.
    if (Trim(z.FieldByName("ZASOB").AsString()).rfind("EDM_", 0) == 0) {
        TdmDataBase* sesja = dmDataBase();
        if (!sesja)
            throw Error(p1::kBrakTransformatyP1);
        PokazXMLZArkuszemStylu(z.FieldByName("WYSLANO").AsString(), p1::TransformataP1(*sesja));
        return;
    }
    // An answer that is not Base64 is shown as it is stored.
    const std::string dane = z.FieldByName("DANE").AsString();
    std::string tekst;
    try {
        tekst = DecodeBase64Utf8(dane);
    } catch (const std::exception&) {
        tekst = dane;
    }
    PokazTekstXML(tekst, true, "");
}

// The service panel: each call shows "OK" or the reason.
void TdlgEDM::EDMGenerujTokenClick()
{
    if (!wysylka_)
        return;
    p1::TdmEDM& edm = wysylka_->dmEDM();
    // A false result carries no reason of its own; the text is in Blad(), so it is read right
    // after the call.
    if (edm.GenerujToken("READ"))
        InfoMessage("OK");
    else
        ErrorMessage(edm.Blad());
}

void TdlgEDM::PobierzDokumentClick()
{
    if (!wysylka_)
        return;
    p1::TdmEDM& edm = wysylka_->dmEDM();
    // Without a token the repository gives its own reason.
    if (!edm.GenerujToken("READ"))
        ErrorMessage(edm.Blad());
    if (edm.PobierzDokument(Trim(edRepozytorium->text().toStdString()), Trim(edDokument->text().toStdString())))
        InfoMessage("OK");
    else
        ErrorMessage(edm.Blad());
}

void TdlgEDM::WyszukajDokumentyClick()
{
    if (!wysylka_)
        return;
    p1::TdmEDM& edm = wysylka_->dmEDM();
    // As with fetching a document, a failed token is shown and the search is still tried, so two
    // messages can follow each other.
    if (!edm.GenerujToken("READ"))
        ErrorMessage(edm.Blad());
    if (edm.WyszukajDokumenty())
        InfoMessage("OK");
    else
        ErrorMessage(edm.Blad());
}

void TdlgEDM::btnTestClick()
{
    if (!wysylka_)
        return;
    // Here a failed token ends the call with its reason, so the patient step is not started
    // without one.
    if (!dm_->GenerujTokenJWT())
        throw Error(dm_->Blad);
    p1::TobjWysylkiZdarzen s(*wysylka_, KontekstProgramu());
    s.UstawStatus = [this](const std::string& t) { UstawStatus(t); };
    if (obj_)
        s.Pacjenci = &obj_->dmPacjenci();
    s.WyslijPacjenta();
}

void TdlgEDM::ZapiszWyniki(const std::string& plik)
{
    std::string tekst = WynikiZbiorczo->toPlainText().toStdString();
    // Ends the last line with a newline unless it has one. An empty memo stays an empty text.
    if (!tekst.empty() && tekst.back() != '\n')
        tekst += '\n';
    SaveAnsiTextToFile(tekst, plik);
}

void TdlgEDM::DrukujWyniki(QPrinter& drukarka) const
{
    constexpr int kLiniiNaStronie = 50;
    QPainter p;
    if (!p.begin(&drukarka))
        throw Error("Nie można rozpocząć drukowania");
    QFont font = p.font();
    font.setPointSize(10);
    p.setFont(font);
    // The metrics are taken for the printer. Screen metrics would be far too small at high
    // resolution, and the lines would run into each other.
    const QFontMetrics m(font, p.device());
    // The line pitch is 1.2 times the font height in whole numbers: 100 gives 120. The
    // multiplication has to come first, since 12 / 10 alone would be 1.
    const int wysokosc = m.height() * 12 / 10;
    const int gora = 2 * wysokosc;
    const int lewy = m.horizontalAdvance(QStringLiteral("WW"));
    const QStringList linie = WynikiZbiorczo->toPlainText().split(QLatin1Char('\n'));
    for (int i = 0; i < linie.size(); ++i) {
        if (i > 0 && i % kLiniiNaStronie == 0)
            drukarka.newPage();
        p.drawText(lewy, gora + (i % kLiniiNaStronie) * wysokosc + m.ascent(), linie[i]);
    }
    p.end();
}

void TdlgEDM::closeEvent(QCloseEvent* e)
{
    // No closing while a send runs: only "Przerwij" works then.
    if (wysylka_ && wysylka_->Wysylka) {
        e->ignore();
        return;
    }
    TdlgDialogs::closeEvent(e);
}

void TdlgEDM::reject()
{
    // Escape calls reject without passing through closeEvent, so the running send has to be
    // checked here as well.
    if (wysylka_ && wysylka_->Wysylka)
        return;
    TdlgDialogs::reject();
}

} // namespace qel
