#include "fZwolnienia.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelMenuItems.h"
#include "QelParamList.h"
#include "QelPoleNazwane.h"
#include "QelProg.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "dlgPodpisXML.h"
#include "dZUS_2021.h"
#include "dZwolnienia.h"
#include "oDaneWizyty.h"
#include "rmkXML.h"
#include "sPacjenci.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace qel {

namespace {

bool W(int przypadek, std::initializer_list<int> lista)
{
    return std::find(lista.begin(), lista.end(), przypadek) != lista.end();
}

std::string CzasHHnnss(TDateTime odstep)
{
    long long sekundy = std::llround(std::max(0.0, odstep) * 86400.0);
    const long long h = sekundy / 3600;
    sekundy %= 3600;
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "%02lld:%02lld:%02lld", h, sekundy / 60, sekundy % 60);
    return tekst;
}

bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// The states of the table; "" for the SYSTEM state, the rest FORM.
constexpr const char* kNowe = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\n!ANULOWANAWIZYTA\n!WCZASIEOPERACJI\n[USER]\nNEW";

} // namespace

StanyZwolnien StanyFormyZwolnien(const WejscieStanowZwolnien& we)
{
    const auto& z = we.zwolnienie;
    const bool jest = z.jest;
    const bool alternatywny = jest && z.tryb == "A";
    const bool saPlatnicy = jest && we.platnik.jest;
    const bool wyslano = jest && z.wyslanoDoZus;
    const bool saDaneWysylki = jest && z.saDaneWysylki;
    const bool doBledow = jest && z.obslugaBledow == "T";
    const int p = jest ? z.przypadek : 0;
    const bool doAnulowania = (saPlatnicy && wyslano && W(p, {1, 3, 4}) && !alternatywny) ||
                              (jest && !saDaneWysylki && alternatywny && doBledow);
    StanyZwolnien s;
    s.wizytaDostepna = we.obiektWizyty && we.jestPobyt;
    s.formy = {
        {"ANULOWANAWIZYTA", we.obiektWizyty && we.wizytaAnulowana},
        {"JESTLEKARZ", we.lekarz > 0},
        {"JESTZWOLNIENIE", jest},
        {"BIEZACEZWOLNIENIE", jest && z.pacjent == we.pacjent && z.pobyt == we.pobyt && z.zaklad == we.zaklad &&
                                  z.wizyta == we.wizyta},
        {"TRYBALTERNATYWNY", alternatywny},
        {"EDIT", we.edycja},
        {"ZALOGOWANY", we.zalogowany},
        {"SADANEZUS", saPlatnicy},
        {"SADANEWYSYLKI", saDaneWysylki},
        {"WYSLANODOZUS", wyslano},
        {"SADOWYSLANIA", jest && z.saDoWyslania},
        {"SABLEDY", jest && z.saBledy},
        {"BRAKNUMERACJI", jest && z.brakNumeracji},
        {"WYSLANYDOZUS", we.wysylka.jest && (we.wysylka.status == "P" || we.wysylka.status == "O")},
        {"OSTATNIAWYSYLKA", we.wysylka.jest && we.wysylka.ostatnia},
        {"JESTDOKUMENT", we.dokument.jest},
        {"JESTKOPIA", we.dokument.jest && we.dokument.kopia},
        {"PODPISANYDOKUMENT", we.dokument.jest && we.dokument.podpisanyOryginal},
        {"JESTUPP", we.dokument.jest && we.dokument.upp},
        {"DONUMEROW", jest && ((W(p, {1, 3, 4, 5, 6, 11, 12, 13}) && !alternatywny) || (W(p, {8, 9}) && alternatywny))},
        {"DOTESTOW", jest && W(p, {1, 3, 4, 5, 6, 8, 9, 11, 12, 13})},
        {"DOANULOWANIA", doAnulowania},
        {"DOKOREKTY", doAnulowania},
        {"AKTUALNOSCPLATNIKA", saPlatnicy && we.platnik.status != "P" && we.stronaWysylek},
        {"PLATNIKWPUE", saPlatnicy && we.platnik.pue == "T" && we.stronaWysylek},
        {"PRZEKAZANEDOBLEDOW", doBledow},
        {"WCZASIEOPERACJI", we.wCzasieOperacji},
    };
    return s;
}

std::string OpisPolaczeniaZUS(bool zalogowany, TDateTime start, TDateTime ostatnia, TDateTime teraz)
{
    if (!zalogowany)
        return "Brak połączenia z ZUS";
    return "Czas połączenia : " + CzasHHnnss(teraz - start) + ", bezczynność : " + CzasHHnnss(teraz - ostatnia);
}

void UprawnieniaZwolnien(TQelParamList& params, const std::string& rodzaj, const std::string& grupa)
{
    const struct {
        const char* rodzaj;
        const char* zakladka;
        const char* typ;
    } tabela[] = {{"G", "DOZODORY", "P"}, {"O", "ODDZIALY", "O"}, {"Z", "ZUZUZED", "Z"}, {"I", "IZBYPRZYJEC", "I"}};
    for (const auto& w : tabela)
        if (rodzaj == w.rodzaj) {
            params.WriteAsString("USERRIGHTS", "ZAKLADKA", w.zakladka);
            params.WriteAsString("USERRIGHTS", "TYPDOTYCZY", w.typ);
        }
    if (grupa == "L")
        params.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
}

std::string PodpisFiltraZwolnien(const std::string& rodzaj)
{
    if (rodzaj == "G" || rodzaj == "Z")
        return "Tylko z bieżącego dozodoru";
    if (rodzaj == "O")
        return "Tylko z bieżącego oddziału";
    if (rodzaj == "I")
        return "Tylko z bieżącej izby przyjęć";
    return "Tylko z bieżącej jednostki";
}

// --- the e-ZLA preparation rules ----------------------------------------------

int MetodaLogowaniaZUS(int rodzajPodpisu) { return rodzajPodpisu == 2 ? 1 : 0; }

bool ZwolnienieWsteczne(TDateTime odDnia, TDateTime dataWystawienia)
{
    return DateOf(odDnia) + 3 < DateOf(dataWystawienia);
}

PodzialZwolnienia PodzialDokumentowZwolnienia(int przypadek, TDateTime odDnia, TDateTime doDnia,
                                              TDateTime dataWystawienia)
{
    const TDateTime start = DateOf(odDnia), koniec = DateOf(doDnia), wystawiono = DateOf(dataWystawienia);
    const bool dzielone = ZwolnienieWsteczne(start, wystawiono) && koniec >= wystawiono;
    PodzialZwolnienia p;
    p.przypadek = przypadek == 0 ? (dzielone ? 4 : 1) : przypadek;
    if (dzielone && W(p.przypadek, {4, 5, 6, 9, 12, 13}))
        p.czesci = {{start, wystawiono - 4}, {wystawiono - 3, koniec}};
    else
        p.czesci = {{start, koniec}};
    return p;
}

std::vector<int> PorcjeZadan(int ilosc, int naRaz)
{
    std::vector<int> porcje;
    for (; ilosc > 0; ilosc -= naRaz)
        porcje.push_back(std::min(ilosc, naRaz));
    return porcje;
}

std::string StatusPoZmianie(const std::string& obecny, const std::string& nowy)
{
    if (obecny == nowy)
        return {};
    if (nowy == "D" || nowy == "P" || nowy == "B")
        return nowy;
    if (nowy == "O" && obecny != "B")
        return nowy;
    return {};
}

namespace {

template <class Blad>
BladDokumentowZUS BladWalidacji(const Blad& blad)
{
    BladDokumentowZUS out;
    if (blad.NrRef.Specified())
        out.refs = *blad.NrRef;
    const bool ostrzezenie = blad.Rodzaj == zus::RodzajBleduWalidacjiEnumeracja::OSTRZEZENIE;
    out.status = ostrzezenie ? "O" : "B";
    out.prefiks = ostrzezenie ? "Ostrzeżenie " : "Błąd ";
    out.tekst = blad.KodBledu + " : " + blad.OpisBledu;
    const std::string lokalizacja = blad.Lokalizacja.Specified() ? *blad.Lokalizacja : std::string();
    if (!Trim(blad.OpisBledu).empty() && !Trim(lokalizacja).empty())
        out.tekst += ", " + lokalizacja;
    return out;
}

} // namespace

BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji& blad) { return BladWalidacji(blad); }
BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji2& blad) { return BladWalidacji(blad); }

BladDokumentowZUS BladPakietuZUS(const zus::docTypeRef_kmdk_RezultatWysylkiPakietu& pakiet)
{
    BladDokumentowZUS out;
    out.refs = pakiet.NrRef;
    const bool ostrzezenie = pakiet.Wynik == zus::RezultatWalidacjiEnumeracja::OSTRZEZENIE;
    out.status = ostrzezenie ? "O" : "B";
    out.prefiks = ostrzezenie ? "Ostrzeżenie " : "Błąd ";
    if (pakiet.Blad.Specified() && *pakiet.Blad)
        out.tekst = (*pakiet.Blad)->KodBledu + " : " + (*pakiet.Blad)->OpisBledu;
    return out;
}

namespace {

// An exchange with ZUS: the hourglass while it runs; the cursor and the
// status text come back on every path.
class OperacjaZUS {
public:
    explicit OperacjaZUS(TfrmZwolnienia& forma) : forma_(forma) { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~OperacjaZUS()
    {
        try {
            forma_.UstawStanOperacji("");
        } catch (...) {
            // The status text is cosmetic; the cursor must come back all the same.
        }
        QApplication::restoreOverrideCursor();
    }
    OperacjaZUS(const OperacjaZUS&) = delete;
    OperacjaZUS& operator=(const OperacjaZUS&) = delete;

private:
    TfrmZwolnienia& forma_;
};

// The working file of a signature: made private (0600) in the user's
// private working folder and removed on every path.
class PlikRoboczy {
public:
    explicit PlikRoboczy(std::string nazwa) : nazwa_(std::move(nazwa))
    {
        const int fd = ::open(nazwa_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw Error("Nie można utworzyć pliku " + nazwa_);
        ::close(fd);
    }
    ~PlikRoboczy()
    {
        std::error_code ec;
        std::filesystem::remove(nazwa_, ec);
    }
    PlikRoboczy(const PlikRoboczy&) = delete;
    PlikRoboczy& operator=(const PlikRoboczy&) = delete;
    const std::string& Nazwa() const { return nazwa_; }

private:
    std::string nazwa_;
};

// The doctor's stored certificate in the signing cache while the guard
// lives; without one (no installation key is needed then) the certificate
// chosen at the first signature is cached. Forgotten on every path.
std::unique_ptr<StrazCertyfikatu> StrazPodpisuLekarza()
{
    TQelProgram* program = TQelProgram::Current();
    if (!program || !dmSystem())
        throw Error("Brak połączenia z bazą danych");
    if (OsobaMaCertyfikat(*dmSystem(), program->UserKey()))
        return std::make_unique<StrazCertyfikatu>(*dmSystem(), LoadSecretKey(program->IniFile()), program->UserKey());
    return std::make_unique<StrazCertyfikatu>(std::string(), std::string());
}

} // namespace

// --- the form ----------------------------------------------------------------

TfrmZwolnienia::TfrmZwolnienia(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmZwolnienia");
    setWindowTitle(QStringLiteral("Zwolnienia"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "RECEPTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    auto* glowny = new QHBoxLayout;
    auto* dane = new QVBoxLayout;
    glowny->addLayout(dane, 1);
    ClientLayout()->addLayout(glowny, 1);

    // Header and filter.
    NazwiskoImieWiek = new QLabel(Client());
    NazwiskoImieWiek->setObjectName("NazwiskoImieWiek");
    QFont naglowek = NazwiskoImieWiek->font();
    naglowek.setBold(true);
    NazwiskoImieWiek->setFont(naglowek);
    dane->addWidget(NazwiskoImieWiek);
    auto* filtr = new QHBoxLayout;
    WarunkiZwolnien = new TQelRadioGroup(Client());
    WarunkiZwolnien->setObjectName("WarunkiZwolnien");
    WarunkiZwolnien->SetCaption("Zwolnienia");
    WarunkiZwolnien->SetItems({"Bieżące", "Wszystko", "Za okres"});
    WarunkiZwolnien->SetColumns(3);
    WarunkiZwolnien->SetItemIndex(0);
    filtr->addWidget(WarunkiZwolnien);
    lblOd = new QLabel(QStringLiteral("Od"), Client());
    DataOd = new TQelDate(Client());
    DataOd->setObjectName("DataOd");
    lblDo = new QLabel(QStringLiteral("Do"), Client());
    DataDo = new TQelDate(Client());
    DataDo->setObjectName("DataDo");
    TylkoBiezacegoZakladu = new TQelCheckBox(Client());
    TylkoBiezacegoZakladu->setObjectName("TylkoBiezacegoZakladu");
    TylkoBiezacegoZakladu->setText(QStringLiteral("Tylko z bieżącej jednostki"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblOd, DataOd, lblDo, DataDo, TylkoBiezacegoZakladu})
        filtr->addWidget(w);
    filtr->addStretch(1);
    dane->addLayout(filtr);

    // The strip: issue date, doctor, ZUS label, navigator.
    auto* pasek = new QHBoxLayout;
    edData = new TQelDBEdit(Client());
    edData->setObjectName("edDataPasek");
    edData->setReadOnly(true);
    edData->SetLockable(false);
    edData->setMaximumWidth(100);
    edLekarz = new TQelDBEdit(Client());
    edLekarz->setObjectName("edLekarzPasek");
    edLekarz->setReadOnly(true);
    edLekarz->SetLockable(false);
    lblZUS = new QLabel(Client());
    lblZUS->setObjectName("lblZUS");
    pasek->addWidget(edData);
    pasek->addWidget(edLekarz, 1);
    pasek->addWidget(lblZUS, 1);
    Nawigator = new QWidget(Client());
    Nawigator->setObjectName("Nawigator");
    auto* nav = new QHBoxLayout(Nawigator);
    nav->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* tytul;
        const char* nazwa;
        int ruch;
    } ruchy[] = {{"|<", "First", -2}, {"<", "Prior", -1}, {">", "Next", 1}, {">|", "Last", 2}};
    for (const auto& [tytul, nazwa, ruch] : ruchy) {
        auto* b = new QPushButton(QString::fromLatin1(tytul), Nawigator);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setFixedWidth(32);
        connect(b, &QPushButton::clicked, this, [this, ruch = ruch] {
            RunHandler([&] {
                if (!FdmZwolnienia || !MaWiersz(FdmZwolnienia->Zwolnienia) || Edycja())
                    return;
                TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
                if (ruch == -2)
                    z.First();
                else if (ruch == -1)
                    z.Prior();
                else if (ruch == 1)
                    z.Next();
                else
                    z.Last();
            });
        });
        nav->addWidget(b);
    }
    pasek->addWidget(Nawigator);
    dane->addLayout(pasek);

    // The pages.
    pcZwolnienia = new QTabWidget(Client());
    pcZwolnienia->setObjectName("pcZwolnienia");
    tsWykaz = new QWidget;
    tsWykaz->setObjectName("tsWykaz");
    tsWysylki = new QWidget;
    tsWysylki->setObjectName("tsWysylki");
    pcZwolnienia->addTab(tsWykaz, QStringLiteral("Wykaz zwolnień"));
    pcZwolnienia->addTab(tsWysylki, QStringLiteral("Wysyłki do ZUS"));
    dane->addWidget(pcZwolnienia, 1);
    StatusBar = new QLabel(Client());
    StatusBar->setObjectName("StatusBar");
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    dane->addWidget(StatusBar);

    // "Wykaz zwolnień": the grid and the three inner pages.
    auto* wykaz = new QVBoxLayout(tsWykaz);
    auto* podzial = new QSplitter(Qt::Vertical, tsWykaz);
    grdZwolnienia = new TQelDBGrid(podzial);
    grdZwolnienia->setObjectName("grdZwolnienia");
    grdZwolnienia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZwolnienia->SetColumns({{"DATA", "Data"},
                               {"LekOpis", "Lekarz"},
                               {"NazwaZakladu", "Jednostka"},
                               {"ODDNIA", "Od"},
                               {"DODNIA", "Do"},
                               {"Dni", "Dni"},
                               {"CHOROBA", "Choroba"},
                               {"UbNazwiskoImie", "Dla"}});
    pcDane = new QTabWidget(podzial);
    pcDane->setObjectName("pcDane");
    tsPodstawowe = new QWidget;
    tsPodstawowe->setObjectName("tsPodstawowe");
    tsUzupelniajace = new QWidget;
    tsUzupelniajace->setObjectName("tsUzupelniajace");
    tsBledy = new QWidget;
    tsBledy->setObjectName("tsBledy");
    pcDane->addTab(tsPodstawowe, QStringLiteral("Podstawowe dane zwolnienia"));
    pcDane->addTab(tsUzupelniajace, QStringLiteral("Dane uzupełniające"));
    pcDane->addTab(tsBledy, QStringLiteral("Obsługa błędnych zwolnień"));
    podzial->addWidget(grdZwolnienia);
    podzial->addWidget(pcDane);
    grdZwolnienia->setMinimumHeight(110);
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 3);
    wykaz->addWidget(podzial);

    std::vector<std::pair<QWidget*, std::string>> wiazania;
    auto edycja = [&](QWidget* rodzic, const char* nazwa, const char* pole, int dlugosc, bool tylkoDoOdczytu) {
        auto* e = new TQelDBEdit(rodzic);
        e->setObjectName(nazwa);
        if (dlugosc > 0)
            e->setMaxLength(dlugosc);
        if (tylkoDoOdczytu) {
            e->setReadOnly(true);
            e->SetLockable(false);
        }
        wiazania.emplace_back(e, pole);
        return e;
    };
    auto lista = [&](QWidget* rodzic, const char* nazwa, const char* pole, const char* slownik) {
        auto* c = new TQelDBComboBox(rodzic);
        c->setObjectName(nazwa);
        if (slownik)
            c->SetDictionary(slownik);
        wiazania.emplace_back(c, pole);
        return c;
    };
    auto data = [&](QWidget* rodzic, const char* nazwa, const char* pole) {
        auto* d = new TQelDBDate(rodzic);
        d->setObjectName(nazwa);
        wiazania.emplace_back(d, pole);
        return d;
    };

    // "Podstawowe dane zwolnienia".
    auto* pd = new QGridLayout(tsPodstawowe);
    int w = 0;
    auto wiersz = [&](const char* etykieta, std::initializer_list<QWidget*> kontrolki) {
        auto* l = new QLabel(QString::fromUtf8(etykieta), tsPodstawowe);
        pd->addWidget(l, w, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* k : kontrolki)
            h->addWidget(k);
        h->addStretch(1);
        pd->addLayout(h, w, 1);
        ++w;
        return l;
    };
    Ubezpieczony = new TQelDBButtonedEdit(tsPodstawowe);
    Ubezpieczony->setObjectName("Ubezpieczony");
    Ubezpieczony->setMinimumWidth(220);
    Ubezpieczony->SetRightButtonVisible(false);
    Ubezpieczony->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { UbezpieczonyLeftButtonClick(); }); };
    Ubezpieczony->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { UbezpieczonyRightButtonClick(); });
    };
    wiersz("Ubezpieczony (-a)", {Ubezpieczony, new QLabel(QStringLiteral("Pesel"), tsPodstawowe),
                                 edycja(tsPodstawowe, "edUbPesel", "UbPesel", 11, true)});
    wiersz("Ubezp. w", {lista(tsPodstawowe, "cbUbezpieczony", "UBEZPIECZONY", "ZwolnieniaUbezpieczenie")});
    auto* typDowodu = lista(tsPodstawowe, "cbUbTypDowodu", "UbTypDowodu", "ZwolnieniaTypDokumentu");
    typDowodu->setEnabled(false);
    SetControlLockable(typDowodu, false);
    lblUBKraj = new QLabel(QStringLiteral("Kraj"), tsPodstawowe);
    UBKraj = edycja(tsPodstawowe, "UBKraj", "UBKraj", 2, true);
    wiersz("Dokument", {typDowodu, edycja(tsPodstawowe, "edUbDowod", "UbDowod", 13, true), lblUBKraj, UBKraj});
    wiersz("Zwolnienie od", {data(tsPodstawowe, "edOdDnia", "ODDNIA"), new QLabel(QStringLiteral("do"), tsPodstawowe),
                             data(tsPodstawowe, "edDoDnia", "DODNIA"), new QLabel(QStringLiteral("dni"), tsPodstawowe),
                             edycja(tsPodstawowe, "edDni", "Dni", 0, true)});
    wiersz("Chory", {lista(tsPodstawowe, "cbWskazania", "WSKAZANIA", "ZwolnieniaWskazania")});
    wiersz("Kody", {lista(tsPodstawowe, "cbKod1", "KOD1", "ZwolnieniaKody"),
                    lista(tsPodstawowe, "cbKod2", "KOD2", "ZwolnieniaKody"),
                    lista(tsPodstawowe, "cbKod3", "KOD3", "ZwolnieniaKody"),
                    lista(tsPodstawowe, "cbKod4", "KOD4", "ZwolnieniaKody")});
    auto* choroba = edycja(tsPodstawowe, "edChoroba", "CHOROBA", 6, false);
    // A capital letter and two digits; the module upper-cases it on save.
    choroba->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z][0-9]{0,2}")), choroba));
    edDataWystawienia = edycja(tsPodstawowe, "edDataWystawienia", "DataS", 10, true);
    auto* wystawiono = data(tsPodstawowe, "edWystawiono", "DATA");
    wiersz("Choroba", {choroba, new QLabel(QStringLiteral("Wystawiono"), tsPodstawowe), wystawiono});
    edDataWystawienia->hide();
    wiersz("Lekarz", {edycja(tsPodstawowe, "edLekOpis", "LekOpis", 0, true),
                      new QLabel(QStringLiteral("Nr prawa"), tsPodstawowe),
                      edycja(tsPodstawowe, "edLekSymbol", "LekSymbol", 0, true)});
    cbKrewny = lista(tsPodstawowe, "cbKrewny", "KREWNY", "ZwolnieniaPokrewienstwo");
    wiersz("Zwolnienie dla", {cbKrewny});
    auto* nipTyp = lista(tsPodstawowe, "cbPltNipTyp", "PLT_NIP_TYP", nullptr);
    nipTyp->SetLocalDictionary({"0=NIP", "1=Pesel", "2=Paszport"});
    wiersz("Firma", {edycja(tsPodstawowe, "edPltNazwa", "PLT_NAZWA", 40, false), nipTyp,
                     edycja(tsPodstawowe, "edPltNip", "PLT_NIP", 30, false)});
    wiersz("Kontynuacja", {edycja(tsPodstawowe, "edOpisKontynuacji", "OpisKontynuacji", 0, true),
                           edycja(tsPodstawowe, "edOpisZmianZUS", "OpisZmianZUS", 0, true)});
    cbTryb = lista(tsPodstawowe, "cbTryb", "TRYB", nullptr);
    cbTryb->SetLocalDictionary(
        {"B=Bieżące zwolnienie (domyślnie)", "A=Utworzone w celu przesłania do ZUS wcześniej wystawionego zwolnienia "
                                             "papierowego"});
    wiersz("Tryb wystawienia", {cbTryb});
    auto* przypadek = lista(tsPodstawowe, "cbPrzypadek", "PRZYPADEK", "ZwolnieniaPrzypadki");
    przypadek->setEnabled(false);
    SetControlLockable(przypadek, false);
    wiersz("Przypadek", {przypadek, new QLabel(QStringLiteral("(obsługuje program)"), tsPodstawowe),
                         edycja(tsPodstawowe, "edInformacjaDlaLekarza", "InformacjaDlaLekarza", 0, true)});
    auto* szpital = new QCheckBox(QStringLiteral("Pobyt w stacjonarnym ZOZ"), tsPodstawowe);
    szpital->setObjectName("cbSzpital");
    cbSzpital = szpital;
    lblSzpitalOd = new QLabel(QStringLiteral("W szpitalu od"), tsPodstawowe);
    SzpitalOd = data(tsPodstawowe, "SzpitalOd", "SzpitalOd");
    lblSzpitalDo = new QLabel(QStringLiteral("do"), tsPodstawowe);
    SzpitalDo = data(tsPodstawowe, "SzpitalDo", "SzpitalDo");
    pd->addWidget(szpital, w, 0);
    {
        auto* h = new QHBoxLayout;
        for (QWidget* k : {static_cast<QWidget*>(lblSzpitalOd), SzpitalOd, static_cast<QWidget*>(lblSzpitalDo),
                           SzpitalDo})
            h->addWidget(k);
        h->addStretch(1);
        pd->addLayout(h, w, 1);
        ++w;
    }
    pd->setRowStretch(w, 1);
    // "1" while checked, "0" otherwise.
    connect(szpital, &QCheckBox::toggled, this, [this](bool on) {
        if (szpitalZPola_ || !FdmZwolnienia)
            return;
        RunHandler([&] {
            TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
            if (!MaWiersz(z) && !Editing(z))
                return;
            if (!Editing(z))
                z.Edit();
            z.FieldByName("SZPITAL").SetAsString(on ? "1" : "0");
        });
        PokazPolaZwolnienia();
    });

    // "Dane uzupełniające".
    auto* du = new QFormLayout(tsUzupelniajace);
    auto* uzasadnienie = new TQelDBMemo(tsUzupelniajace);
    uzasadnienie->setObjectName("mmUzasadnienie");
    wiazania.emplace_back(uzasadnienie, "UZASADNIENIE");
    du->addRow(QStringLiteral("Uzasadnienie wstecznego wystawienia zwolnienia"), uzasadnienie);
    KODANULOWANIA = lista(tsUzupelniajace, "KODANULOWANIA", "KODANULOWANIA", nullptr);
    KODANULOWANIA->setMaxVisibleItems(20);
    auto* przyczyna = new QHBoxLayout;
    przyczyna->addWidget(KODANULOWANIA);
    przyczyna->addWidget(edycja(tsUzupelniajace, "edPrzyczynaAnulowania", "PRZYCZYNAANULOWANIA", 100, false), 1);
    du->addRow(QStringLiteral("Przyczyna anulowania zwolnienia"), przyczyna);

    // "Obsługa błędnych zwolnień".
    auto* ob = new QVBoxLayout(tsBledy);
    for (const char* tekst :
         {"Niniejsze dane i przyciski służą obsłudze błędów zwolnień  które zostały wystawione u pacjenta poza systemem "
          "i które należy anulować / poprawić w systemie ZUS",
          "W pierwszej kolejności należy wypełnić zwolnienie zgodnie z błędnym oryginałem i przepisać (przycisk "
          "poniżej) do błędów",
          "Następnie, jeśli przewidujemy wystawienie nowego zwolnienia w miejsce błędnego, należy wypełnić zwolnienie "
          "poprawnymi danymi",
          "UWAGA : Dane płatnika dla anulowanego zwolnienia pobierane są z opisu w zwolnieniu a nie z systemu ZUS"}) {
        auto* l = new QLabel(QString::fromUtf8(tekst), tsBledy);
        l->setWordWrap(true);
        ob->addWidget(l);
    }
    auto* bledy = new QFormLayout;
    bledy->addRow(QStringLiteral("Numer błędnego zwolnienia"), edycja(tsBledy, "edBNumerDok", "BNUMERDOK", 7, false));
    bledy->addRow(QStringLiteral("Seria błędnego zwolnienia"), edycja(tsBledy, "edBSeriaDok", "BSERIADOK", 2, false));
    ob->addLayout(bledy);
    auto* przyciskiBledow = new QHBoxLayout;
    ob->addLayout(przyciskiBledow);
    ob->addStretch(1);

    // "Wysyłki do ZUS": payers, sendings, documents.
    auto* wy = new QVBoxLayout(tsWysylki);
    auto siatka = [&](const char* tytul, const char* nazwa, std::vector<TQelGridColumn> kolumny) {
        wy->addWidget(new QLabel(QString::fromUtf8(tytul), tsWysylki));
        auto* g = new TQelDBGrid(tsWysylki);
        g->setObjectName(nazwa);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->SetColumns(std::move(kolumny));
        return g;
    };
    grdPlatnicy = siatka("  Płatnicy pacjenta", "grdPlatnicy",
                         {{"OpisAktualny", "Aktualny"},
                          {"LP", "Płatnik"},
                          {"OpisPlatnika", "Nazwa płatnika"},
                          {"IdPlatnika", "NIP / Pesel / paszport"},
                          {"OpisPUE", "W PUE"},
                          {"OpisPowiadamianie", "Powiadamiaj"},
                          {"EOpis", "Status wysyłki"}});
    wy->addWidget(grdPlatnicy, 1);
    grdWysylki = siatka("  Wysyłki do ZUS", "grdWysylki",
                        {{"PLATNIK", "Płatnik"},
                         {"WYSYLKA", "Wysyłka"},
                         {"WYSTAWIONO", "Wystawiono"},
                         {"WYSLANO", "Wysłano"},
                         {"OpisPrzypadku", "Status wysyłki"}});
    wy->addWidget(grdWysylki, 1);
    grdDokumenty = siatka("  Dokumenty w wysyłce", "grdDokumenty",
                          {{"PLATNIK", "Płatnik"},
                           {"WYSYLKA", "Wysyłka"},
                           {"LP", "Lp"},
                           {"RODZAJ", "Rodzaj"},
                           {"ODDNIA", "Od dnia"},
                           {"DODNIA", "Do dnia"},
                           {"OpisStatusu", "Status dokumentu"},
                           {"OPISBLEDU", "Uwagi / błędy"}});
    auto* dokumenty = new QHBoxLayout;
    dokumenty->addWidget(grdDokumenty, 1);
    auto* boczny = new QVBoxLayout;
    pnlDokument = new QWidget(tsWysylki);
    pnlDokument->setObjectName("pnlDokument");
    auto* pdok = new QFormLayout(pnlDokument);
    edSeria = new TQelDBEdit(pnlDokument);
    edSeria->setObjectName("edSeria");
    edSeria->setMaxLength(2);
    edNumer = new TQelDBEdit(pnlDokument);
    edNumer->setObjectName("edNumer");
    edNumer->setMaxLength(7);
    pdok->addRow(QStringLiteral("Seria"), edSeria);
    pdok->addRow(QStringLiteral("Numer"), edNumer);
    boczny->addWidget(pnlDokument);
    auto* przyciskiPodgladu = new QVBoxLayout;
    boczny->addLayout(przyciskiPodgladu);
    boczny->addStretch(1);
    dokumenty->addLayout(boczny);
    wy->addLayout(dokumenty, 1);

    // The two menu panels on the right.
    auto* menu = new QVBoxLayout;
    auto panel = [&](const char* tytul, const char* nazwa) {
        auto* g = new QGroupBox(QString::fromUtf8(tytul), Client());
        g->setObjectName(nazwa);
        new QVBoxLayout(g);
        menu->addWidget(g);
        return g;
    };
    QGroupBox* pnlZwolnienie = panel("Zwolnienie", "pnlZwolnienie");
    QGroupBox* pnlWysylka = panel("Wysyłka do ZUS", "pnlWysylka");
    menu->addStretch(1);
    glowny->addLayout(menu);

    // --- actions
    auto przygotuj = [](TQelCustomAction* a, const char* nazwa, const char* stany) {
        a->setObjectName(nazwa);
        a->setProperty("Category", "Tarvel");
        a->SetActionStates(stany);
    };
    auto akcja = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
        przygotuj(a, nazwa, stany);
        return a;
    };
    auto akcjaDB = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), ActionList());
        przygotuj(a, nazwa, stany);
        return a;
    };
    const char* wiz = "[SYSTEM]\nWIZYTADOSTEPNA\n";

    actKoniec->SetActionStates("[FORM]\n!EDIT\n!WCZASIEOPERACJI");
    actDokowanie->SetActionStates("[FORM]\nFLOATING\n!WCZASIEOPERACJI");
    actOdlaczenie->SetActionStates("[FORM]\nISDOCKEDFORM\n!WCZASIEOPERACJI");
    actNowe = akcja("Nowe", "actNowe", kNowe);
    actNowe->OnExecute = [this](TQelAction&) {
        PrzygotujWarunkiNowego();
        TQelOpenDataObject& o = *FOpenDataObject;
        auto* choroba = o.GetQelObjectAs<PoleNazwane>("Choroba");
        FdmZwolnienia->ZwolnieniaAppend(o, choroba ? Trim(choroba->Tekst()) : std::string());
        TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
        // A certificate whose initialisation failed is not left half made
        // (without its insured person it could never be saved).
        struct Wycofanie {
            TdmZwolnienia* dm;
            bool gotowe = false;
            ~Wycofanie()
            {
                if (!gotowe)
                    try {
                        dm->ZwolnieniaAnuluj();
                    } catch (...) {
                    }
            }
        } wycofanie{FdmZwolnienia};
        std::int64_t ubezpieczony = o.IntOf("Pacjent");
        TQelClientDataSet* pacjenci = FdmZwolnienia->Pacjenci;
        std::string firma;
        if (pacjenci && MaWiersz(*pacjenci)) {
            const std::int64_t ubezpieczyciel = FieldIntIfPresent(*pacjenci, "UBEZPIECZYCIEL");
            if (TrimmedTextIfPresent(*pacjenci, "UBEZPIECZENIE") == "B" && ubezpieczyciel > 0) {
                ubezpieczony = ubezpieczyciel;
                z.FieldByName("KREWNY").SetAsString(FieldIntIfPresent(*pacjenci, "Wiek") > 18 ? "2" : "1");
                z.FieldByName("WSKAZANIA").SetAsString("2");
            }
            firma = Trim(TQelParamList(FieldTextIfPresent(*pacjenci, "DANE")).ReadAsString("Ubezpieczenia", "Firma", ""));
        }
        FdmZwolnienia->OpiszUbezpieczonego(ubezpieczony);
        z.FieldByName("TRYB").SetAsString("B");
        z.FieldByName("UBEZPIECZONY").SetAsString(firma.empty() ? std::string("1") : firma);
        if (FobjDaneWizyty && FobjDaneWizyty->RodzajObiektu() == "S") {
            const TDateTime od = o.FieldByName("WSzpitaluOd").AsDateTime();
            TDateTime doDnia = o.FieldByName("WSzpitaluDo").AsDateTime();
            if (doDnia == 0)
                doDnia = FobjDaneWizyty->Dzis();
            z.FieldByName("SzpitalOd").SetAsDateTime(od);
            z.FieldByName("SzpitalDo").SetAsDateTime(doDnia);
            z.FieldByName("ODDNIA").SetAsDateTime(od);
        }
        wycofanie.gotowe = true;
        pcZwolnienia->setCurrentWidget(tsWykaz);
        UpdateFormState();
    };
    actZapisz = akcjaDB("&Zapisz", "actZapisz", "[FORM]\nEDIT\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        FdmZwolnienia->ZwolnieniaZapisz();
        FdmZwolnienia->DokumentyZapisz();
    };
    actZapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
    actAnuluj = akcja("&Anuluj", "actAnuluj", "[FORM]\nEDIT\n!WCZASIEOPERACJI");
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmZwolnienia->ZwolnieniaAnuluj();
        FdmZwolnienia->DokumentyAnuluj();
        UpdateFormState();
    };
    actUsun = akcjaDB("Usuń", "actUsun",
                      "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n!SADANEZUS\n"
                      "!WYSLANODOZUS\n!WCZASIEOPERACJI\n[USER]\nNEW");
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć zwolnienie ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { FdmZwolnienia->ZwolnieniaUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actDrukuj = akcja("Drukuj", "actDrukuj", "[FORM]\n!EDIT\n!WCZASIEOPERACJI");
    actDrukuj->OnExecute = [this](TQelAction&) {
        if (druk_ && TqelForm::FormIsVisible(druk_.data())) {
            druk_->show();
            druk_->raise();
            return;
        }
        FormOptions o;
        o.floating = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = FOpenDataObject;
        ExecuteFormByName("TprnZwolnienia", druk_, o, "Drukowanie zwolnień");
    };
    // Declared with its states; it copies nothing.
    actKopiuj = akcjaDB("Kopiuj", "actKopiuj",
                        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n!WCZASIEOPERACJI\n"
                        "[USER]\nNEW");

    actCanEdit = akcja("", "actCanEdit",
                       "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                       "!WCZASIEOPERACJI\n[USER]\nEDIT");
    actTrybCanEdit = akcja("", "actTrybCanEdit",
                           "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                           "!SADANEZUS\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actDokCanEdit = akcja("", "actDokCanEdit",
                          "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                          "TRYBALTERNATYWNY\nOSTATNIAWYSYLKA\n!WYSLANYDOZUS\nJESTDOKUMENT\n!DOANULOWANIA\n"
                          "!PRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actBledyCanEdit = akcja("", "actBledyCanEdit",
                            "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                            "!SADANEZUS\nTRYBALTERNATYWNY\n!PRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actGridEnabled = akcja("", "actGridEnabled", "[FORM]\n!EDIT\n!WCZASIEOPERACJI");
    for (TQelAction* a : {actCanEdit, actTrybCanEdit, actDokCanEdit, actBledyCanEdit})
        a->SetAlterReadOnly(true);
    actCanEdit->LinkControl(tsPodstawowe);
    actCanEdit->LinkControl(tsUzupelniajace);
    actTrybCanEdit->LinkControl(wystawiono);
    actTrybCanEdit->LinkControl(cbKrewny);
    actTrybCanEdit->LinkControl(cbTryb);
    actDokCanEdit->LinkControl(pnlDokument);
    actBledyCanEdit->LinkControl(tsBledy);
    for (TQelDBGrid* g : {grdZwolnienia, grdWysylki, grdDokumenty})
        actGridEnabled->LinkControl(g);

    actPolaczZUS = akcja("Zaloguj do ZUS", "actPolaczZUS", "[FORM]\n!EDIT\n!ZALOGOWANY\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actPolaczZUS->OnExecute = [this](TQelAction&) {
        ZalogujDoZUS();
        UpdateFormState();
    };
    actOdlaczZUS = akcja("Wyloguj z ZUS", "actOdlaczZUS", "[FORM]\n!EDIT\nZALOGOWANY\n!WCZASIEOPERACJI");
    actOdlaczZUS->OnExecute = [this](TQelAction&) {
        WylogujZZUS();
        UpdateFormState();
    };
    const std::string biezace = std::string(wiz) + "[FORM]\n!EDIT\nBIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n";
    auto wymiana = [&](const char* tytul, const char* nazwa, const std::string& stany) {
        return akcjaDB(tytul, nazwa, (biezace + stany + "!WCZASIEOPERACJI\n[USER]\nNEW").c_str());
    };
    actUtworzDaneWysylki = wymiana("Utwórz", "actUtworzDaneWysylki", "!SADANEWYSYLKI\n!PRZEKAZANEDOBLEDOW\nJESTLEKARZ\n");
    actUtworzDaneWysylki->BeforeTransaction = [this](TQelDBAction&) {
        SprawdzDaneDoWysylki();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy utworzyć dane do wysyłki do ZUS ?") || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actUtworzDaneWysylki->InsideTransaction = [this](TQelDBAction&) {
        OperacjaZUS operacja(*this);
        PobierzPlatnikowZZUS(false);
        if (MaWiersz(FdmZwolnienia->Platnicy))
            UtworzDaneWysylki(0, false);
        else
            InfoMessage("Brak w ZUS danych o płatnikach pacjenta");
    };
    actUtworzDaneWysylki->AfterCommit = [this](TQelDBAction&) { PoUtworzeniu(true); };
    actUtworzDaneWysylki->AfterRollback = [this](TQelDBAction&) { PoUtworzeniu(false); };
    actPlatnikZeZwolnienia = wymiana("Utwórz dane dla płatnika ze zwolnienia", "actPlatnikZeZwolnienia",
                                     "!WYSLANODOZUS\n!PRZEKAZANEDOBLEDOW\nJESTLEKARZ\n");
    actPlatnikZeZwolnienia->BeforeTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
        if (TrimmedText(z, "CHOROBA").empty())
            throw Error("Brak kodu choroby");
        if (TrimmedText(z, "UbPesel").empty() &&
            (TrimmedText(z, "UbTypDowodu").empty() || TrimmedText(z, "UbDowod").empty()))
            throw Error("Brak identyfikatora pacjenta");
        const std::string nip = TrimmedText(z, "PLT_NIP"), typ = TrimmedText(z, "PLT_NIP_TYP");
        if (TrimmedText(z, "PLT_NAZWA").empty() || nip.empty() || typ.empty())
            throw Error("Brak danych płatnika");
        TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
        if (MaWiersz(pl)) {
            const char* pole = typ == "1" ? "PESEL" : typ == "2" ? "PASZPORT" : "NIP";
            const TBookmark miejsce = pl.GetBookmark();
            // The rows hold the identifier without dashes and blanks.
            const std::string szukany = UsunKreskiISpacje(nip);
            bool jest = false;
            for (pl.First(); !pl.Eof() && !jest; pl.Next())
                jest = UsunKreskiISpacje(TrimmedText(pl, pole)) == szukany;
            pl.GotoBookmark(miejsce);
            if (jest)
                throw Error("Płatnik ze zwolnienia jest już zdefiniowany");
        }
        SprawdzUzasadnienie();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy utworzyć dane do wysyłki do ZUS dla płatnika ze zwolnienia ?"))
            throw SilentAbort();
    };
    actPlatnikZeZwolnienia->InsideTransaction = [this](TQelDBAction&) {
        OperacjaZUS operacja(*this);
        if (DodajPlatnikaZeZwolnienia())
            UtworzDaneWysylki(0, true);
    };
    actPlatnikZeZwolnienia->AfterCommit = [this](TQelDBAction&) { PoUtworzeniu(false); };
    actPlatnikZeZwolnienia->AfterRollback = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    actPobranieNumerow = wymiana("Numery z ZUS", "actPobranieNumerów",
                                 "SADANEZUS\nBRAKNUMERACJI\nSADOWYSLANIA\nDONUMEROW\n");
    actPobranieNumerow->BeforeTransaction = [this](TQelDBAction&) {
        if (TrimmedText(FdmZwolnienia->Zwolnienia, "CHOROBA").empty())
            throw Error("Brak kodu choroby");
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy pobrać numery dokumentów z systemu ZUS ?") || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actPobranieNumerow->InsideTransaction = [this](TQelDBAction&) {
        OperacjaZUS operacja(*this);
        PobierzNumeryZZUS(false);
    };
    actPobranieNumerow->AfterCommit = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    actPobranieNumerow->AfterRollback = actPobranieNumerow->AfterCommit;
    actPodpis = wymiana("Podpisz", "actPodpis", "SADANEZUS\nSADOWYSLANIA\n");
    actPodpis->BeforeTransaction = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (PrzypadekW({1, 3, 4, 5, 6, 8, 9, 11, 12, 13}) &&
            FdmZwolnienia->Zwolnienia.FieldByName("BrakNumeracji").AsBoolean())
            throw Error("Występują dokumenty bez numeracji");
        if (!AskYesNo("Czy podpisać dane do wysyłki do ZUS ?"))
            throw SilentAbort();
    };
    actPodpis->InsideTransaction = [this](TQelDBAction&) { PodpiszDokumenty(false); };
    actPodpis->AfterCommit = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
        InfoMessage("Podpisanych dokumentów : " + std::to_string(FIloscDoPodpisu));
    };
    actPodpis->AfterRollback = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    // Every exchange below ends with the certificate read again and its ZUS data reopened.
    auto odswiez = [this] {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    actTestuj = akcja("Testuj w ZUS", "actTestuj",
                      (biezace + "SADANEZUS\nSADOWYSLANIA\nDOTESTOW\n!WCZASIEOPERACJI\n[USER]\nNEW").c_str());
    actTestuj->OnExecute = [this, odswiez](TQelAction&) {
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy testować dokumenty w systemie ZUS ?") || !ZalogujDoZUS())
            return;
        try {
            TestujDokumenty();
        } catch (...) {
            odswiez();
            throw;
        }
        odswiez();
    };
    actWyslij = wymiana("Wyślij do ZUS", "actWyslij", "SADANEZUS\nSADOWYSLANIA\n");
    actWyslij->BeforeTransaction = [this](TQelDBAction&) {
        pcZwolnienia->setCurrentWidget(tsWysylki);
        const bool zapytano =
            FdmZwolnienia->Zwolnienia.FieldByName("SaBledy").AsBoolean()
                ? AskYesNoLines({"UWAGA", "Dokumenty zawierają błędy i prawdopodobnie zostaną odrzucone przez ZUS",
                                 "Czy kontynuować wysyłkę ?"})
                : AskYesNo("Czy wysłać dokumenty do ZUS ?");
        if (!zapytano || !ZalogujDoZUS())
            throw SilentAbort();
    };
    // Numbers, signatures and the reset of refused rows are committed before
    // the documents leave; the answer is stored after that commit.
    actWyslij->InsideTransaction = [this](TQelDBAction&) {
        wpisy_.clear();
        PobierzNumeryZZUS(true);
        PodpiszDokumenty(true);
        OperacjaZUS operacja(*this);
        UstawStanOperacji("Przygotowywanie danych do wysłania ...");
        wpisy_ = DokumentyDoWymiany(true);
        if (wpisy_.empty())
            throw Error("Brak dokumentów do wysłania");
    };
    actWyslij->AfterCommit = [this, odswiez](TQelDBAction&) {
        try {
            WyslijDokumenty();
        } catch (...) {
            odswiez();
            throw;
        }
        odswiez();
        PokazWynikWysylki();
    };
    actWyslij->AfterRollback = [this, odswiez](TQelDBAction&) {
        wpisy_.clear();
        odswiez();
    };
    actAnulowanieZLA = wymiana("Anulowanie", "actAnulowanieZLA", "!SADOWYSLANIA\nDOANULOWANIA\n");
    actAnulowanieZLA->BeforeTransaction = [this](TQelDBAction&) {
        if (!SprawdzPrzyczyneAnulowania())
            throw SilentAbort();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy utworzyć dokumenty anulujące wystawione zwolnienie ?") || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actAnulowanieZLA->InsideTransaction = [this](TQelDBAction&) {
        OperacjaZUS operacja(*this);
        if (TrybBlednego())
            UtworzAnulowanieBlednego(7);
        else
            UtworzAnulowanie(2);
    };
    actAnulowanieZLA->AfterCommit = [odswiez](TQelDBAction&) { odswiez(); };
    actAnulowanieZLA->AfterRollback = actAnulowanieZLA->AfterCommit;
    actKorekta = wymiana("Korekta", "actKorekta", "!SADOWYSLANIA\nDOKOREKTY\n");
    actKorekta->BeforeTransaction = [this](TQelDBAction&) {
        if ((PrzypadekW({1, 3, 4, 8, 9}) || TrybBlednego()) && !SprawdzPrzyczyneAnulowania())
            throw SilentAbort();
        SprawdzUzasadnienie();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        const char* pytanie = PrzypadekW({1, 3, 4})  ? "Czy anulować zwolnienie i utworzyć dokumenty korygujące ?"
                              : PrzypadekW({8, 9}) ? "Czy anulować błędne zwolnienie i utworzyć nowe na jego miejsce ?"
                                                   : "Czy utworzyć dokumenty korygujące anulowanego zwolnienia ?";
        if (!AskYesNo(pytanie) || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actKorekta->InsideTransaction = [this](TQelDBAction&) {
        OperacjaZUS operacja(*this);
        TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
        const bool wsteczne = ZwolnienieWsteczne(FieldDate(z, "ODDNIA"), FieldDate(z, "DATA"));
        if (TrybBlednego()) {
            const int przypadek = wsteczne ? 9 : 8;
            UtworzAnulowanieBlednego(przypadek);
            PobierzPlatnikowZZUS(true);
            UtworzDaneWysylki(przypadek, false);
            return;
        }
        const int obecny = static_cast<int>(FieldInt(z, "PRZYPADEK"));
        const int przypadek = PrzypadekKorekty(obecny, wsteczne, [this] { return PrzypadekPoprzedniejWysylki(); });
        if (obecny != 2)
            UtworzAnulowanie(przypadek);
        UtworzDaneWysylki(przypadek, false);
    };
    actKorekta->AfterCommit = [odswiez](TQelDBAction&) { odswiez(); };
    actKorekta->AfterRollback = actKorekta->AfterCommit;
    actUsunDaneZUS = wymiana("Usuń dane ZUS", "actUsunDaneZUS", "SADANEZUS\n");
    actUsunDaneZUS->BeforeTransaction = [this](TQelDBAction&) {
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNoLines({"Czy usunąć dane do wysyłki do ZUS ?", "(Usunięte zostaną tylko dokumenty nie wysłane do ZUS)"}))
            throw SilentAbort();
    };
    actUsunDaneZUS->InsideTransaction = [this](TQelDBAction&) { FdmZwolnienia->UsunDaneZus(); };
    actUsunDaneZUS->AfterCommit = [odswiez](TQelDBAction&) { odswiez(); };
    actUsunDaneZUS->AfterRollback = actUsunDaneZUS->AfterCommit;
    actDoBledow = akcja("Przekaż dane ze zwolnienia do błędów", "actDoBledow",
                        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                        "!SADANEZUS\nTRYBALTERNATYWNY\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actDoBledow->OnExecute = [this](TQelAction&) { PrzekazDoBledow(); };
    const char* bledyStany =
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTZWOLNIENIE\nTRYBALTERNATYWNY\nPRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n"
        "[USER]\nEDIT";
    actPokazOBledy = akcja("Pokaż oryginał dokumentu błędnego zwolnienia", "actPokazOBledy", bledyStany);
    actPokazOBledy->OnExecute = [this](TQelAction&) {
        PokazXMLPola(FdmZwolnienia->Zwolnienia, "BLEDYO", "Oryginał dokumentu dla błędnego zwolnienia");
    };
    actPokazKBledy = akcja("Pokaż kopię dokumentu błędnego zwolnienia", "actPokazKBledy", bledyStany);
    actPokazKBledy->OnExecute = [this](TQelAction&) {
        PokazXMLPola(FdmZwolnienia->Zwolnienia, "BLEDYK", "Kopia dokumentu dla błędnego zwolnienia");
    };

    const char* platnikStany = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                               "!EDIT\nAKTUALNOSCPLATNIKA\n!WCZASIEOPERACJI\n[USER]\nEDIT";
    auto przelacznik = [this](const char* pole) {
        return [this, pole](TQelDBAction&) {
            TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
            if (!MaWiersz(pl))
                return;
            pl.Edit();
            pl.FieldByName(pole).SetAsString(TrimmedText(pl, pole) == "N" ? "T" : "N");
            FdmZwolnienia->PlatnicyZapisz();
        };
    };
    auto poZapisie = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        UpdateFormState();
    };
    auto poWycofaniu = [this](TQelDBAction&) {
        if (Editing(FdmZwolnienia->Platnicy))
            FdmZwolnienia->Platnicy.Cancel();
        UpdateFormState();
    };
    actAktualnoscPlatnika = akcjaDB("Przełączenie aktualności płatnika", "actAktualnoscPlatnika", platnikStany);
    actAktualnoscPlatnika->InsideTransaction = przelacznik("AKTUALNY");
    actAktualnoscPlatnika->AfterCommit = poZapisie;
    actAktualnoscPlatnika->AfterRollback = poWycofaniu;
    actPowiadamianiePlatnika = akcjaDB("Przełączenie powiadamiania płatnika", "actPowiadamianiePlatnika", platnikStany);
    actPowiadamianiePlatnika->InsideTransaction = przelacznik("POWIADAMIANIE");
    actPowiadamianiePlatnika->AfterCommit = poZapisie;
    actPowiadamianiePlatnika->AfterRollback = poWycofaniu;

    auto podglad = [&](const char* tytul, const char* nazwa, const char* stany, const char* pole,
                       const char* tytulOkna) {
        TQelAction* a = akcja(tytul, nazwa, (std::string(wiz) + "[FORM]\n" + stany + "!EDIT\nJESTDOKUMENT\n"
                                                                                      "!WCZASIEOPERACJI")
                                                .c_str());
        a->OnExecute = [this, pole, tytulOkna](TQelAction&) {
            PokazXMLPola(FdmZwolnienia->Dokumenty, pole, tytulOkna);
        };
        return a;
    };
    actOryginal = podglad("Pokaż oryginał", "actOryginal", "JESTZWOLNIENIE\n", "ORYGINAL", "Oryginał dokumentu");
    actKopia = podglad("Pokaż kopię", "actKopia", "JESTZWOLNIENIE\nJESTKOPIA\n", "KOPIA", "Kopia dokumentu");
    actPOryginal = podglad("Pokaż podpisany oryginał", "actPOryginal", "JESTZWOLNIENIE\nPODPISANYDOKUMENT\n",
                           "PORYGINAL", "Podpisany oryginał dokumentu");
    actPKopia = podglad("Pokaż podpisaną kopię", "actPKopia", "JESTZWOLNIENIE\nJESTKOPIA\nPODPISANYDOKUMENT\n",
                        "PKOPIA", "Podpisana kopia dokumentu");
    actUPP = podglad("Pokaż Urzędowe Poświadczenie Przedłożenia", "actUPP", "JESTZWOLNIENIE\nJESTUPP\n", "UPPO",
                     "Urzędowe Poświadczenie Przedłożenia");

    // Buttons following their actions.
    auto przycisk = [this](QWidget* rodzic, QLayout* uklad, TQelCustomAction* a, const char* nazwa,
                           const char* tytul = nullptr) {
        auto* b = new QPushButton(tytul ? QString::fromUtf8(tytul) : a->text(), rodzic);
        b->setObjectName(nazwa);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] {
            b->setEnabled(a->isEnabled());
            b->setText(a->text());
        });
        b->setEnabled(a->isEnabled());
        uklad->addWidget(b);
        return b;
    };
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actNowe, "btnNowe"}, {actZapisz, "btnZapisz"}, {actAnuluj, "btnAnuluj"}, {actUsun, "btnUsun"},
             {actDrukuj, "btnDrukuj"}})
        przycisk(pnlZwolnienie, pnlZwolnienie->layout(), a, n);
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actPolaczZUS, "btnPolaczZUS"},
             {actOdlaczZUS, "btnOdlaczZUS"},
             {actUtworzDaneWysylki, "btnUtworzDaneWysylki"},
             {actAnulowanieZLA, "btnAnulowanieZLA"},
             {actKorekta, "btnKorekta"},
             {actWyslij, "btnWyslij"},
             {actUsunDaneZUS, "btnUsunDaneZUS"}})
        przycisk(pnlWysylka, pnlWysylka->layout(), a, n);
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actPobranieNumerow, "btnPobranieNumerow"}, {actPodpis, "btnPodpis"}, {actTestuj, "btnTestuj"}})
        przycisk(pnlWysylka, pnlWysylka->layout(), a, n)->hide();
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actDoBledow, "btnDoBledow"}, {actPokazOBledy, "btnPokazOBledy"}, {actPokazKBledy, "btnPokazKBledy"}})
        przycisk(tsBledy, przyciskiBledow, a, n);
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{{actOryginal, "btnOryginal"},
                                                                                        {actKopia, "btnKopia"},
                                                                                        {actPOryginal, "btnPOryginal"},
                                                                                        {actPKopia, "btnPKopia"},
                                                                                        {actUPP, "btnUPP"}})
        przycisk(tsWysylki, przyciskiPodgladu, a, n);

    // The pop-up menu.
    pmZwolnienia = new QMenu(this);
    pmZwolnienia->setObjectName("pmZwolnienia");
    auto poz = [this](TQelCustomAction* a, const char* tytul) {
        AddActionMenuItem(pmZwolnienia, a, tytul ? QString::fromUtf8(tytul) : a->text());
    };
    poz(actDrukuj, "Drukuj zwolnienie");
    pmZwolnienia->addSeparator();
    poz(actNowe, "&Nowe zwolnienie");
    poz(actZapisz, "&Zapisz zmiany");
    poz(actAnuluj, "&Anuluj zmiany");
    pmZwolnienia->addSeparator();
    poz(actUsun, "Usuń zwolnienie");
    pmZwolnienia->addSeparator();
    poz(actKopiuj, "Kopiuj zwolnienie");
    pmZwolnienia->addSeparator();
    poz(actPolaczZUS, nullptr);
    poz(actOdlaczZUS, nullptr);
    pmZwolnienia->addSeparator();
    poz(actUtworzDaneWysylki, "Utwórz dane wysyłki");
    pmZwolnienia->addSeparator();
    poz(actPlatnikZeZwolnienia, nullptr);
    poz(actAktualnoscPlatnika, nullptr);
    poz(actPowiadamianiePlatnika, nullptr);
    pmZwolnienia->addSeparator();
    poz(actAnulowanieZLA, "Anulowanie wystawionego zwolnienia");
    poz(actKorekta, "Korekta wystawionego zwolnienia");
    pmZwolnienia->addSeparator();
    poz(actPobranieNumerow, "Pobierz numery dokumentów z ZUS");
    poz(actPodpis, "Podpisz dokumenty do wysłania");
    poz(actTestuj, "Testuj dokumenty w systemie ZUS");
    poz(actWyslij, nullptr);
    pmZwolnienia->addSeparator();
    poz(actUsunDaneZUS, nullptr);
    pmZwolnienia->addSeparator();
    // Its caption follows the certificate (remember or remove the erroneous one).
    QAction* doBledow = AddActionMenuItem(pmZwolnienia, actDoBledow, actDoBledow->text());
    connect(actDoBledow, &QAction::changed, doBledow, [this, doBledow] { doBledow->setText(actDoBledow->text()); });
    poz(actPokazOBledy, nullptr);
    poz(actPokazKBledy, nullptr);
    pmZwolnienia->addSeparator();
    for (TQelAction* a : {actOryginal, actKopia, actPOryginal, actPKopia, actUPP})
        poz(a, nullptr);
    for (TQelDBGrid* g : {grdZwolnienia, grdPlatnicy, grdWysylki, grdDokumenty}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint& at) { pmZwolnienia->popup(g->viewport()->mapToGlobal(at)); });
    }
    connect(grdPlatnicy, &QAbstractItemView::doubleClicked, this, [this] { RunHandler([this] { grdPlatnicyDblClick(); }); });
    connect(pcZwolnienia, &QTabWidget::currentChanged, this, [this] { UpdateFormState(); });

    // Every control of the certificate follows its field once the module is there.
    wiazania_ = [wiazania, this](TdmZwolnienia* m) {
        TQelClientDataSet* z = m ? &m->Zwolnienia : nullptr;
        for (const auto& [k, pole] : wiazania) {
            const std::string f = z ? pole : std::string();
            if (auto* e = qobject_cast<TQelDBEdit*>(k))
                e->SetDataSource(z, f);
            else if (auto* c = qobject_cast<TQelDBComboBox*>(k))
                c->SetDataSource(z, f);
            else if (auto* d = qobject_cast<TQelDBDate*>(k))
                d->SetDataSource(z, f);
            else if (auto* t = qobject_cast<TQelDBMemo*>(k))
                t->SetDataSource(z, f);
        }
        edData->SetDataSource(z, z ? "DataS" : "");
        edLekarz->SetDataSource(z, z ? "LekOpis" : "");
        Ubezpieczony->SetDataField(z, z ? "DLAKOGO" : "", z ? "UbNazwiskoImie" : "");
        TQelClientDataSet* d = m ? &m->Dokumenty : nullptr;
        edSeria->SetDataSource(d, d ? "SERIADOK" : "");
        edNumer->SetDataSource(d, d ? "NUMERDOK" : "");
        grdZwolnienia->SetDataSet(z);
        grdPlatnicy->SetDataSet(m ? &m->Platnicy : nullptr);
        grdWysylki->SetDataSet(m ? &m->Wysylki : nullptr);
        grdDokumenty->SetDataSet(d);
    };

    WarunkiZwolnien->OnChange = [this](TQelRadioGroup&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    TylkoBiezacegoZakladu->OnChange = [this](TQelCheckBox&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    DataOd->OnChange = [this](TQelDate&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    DataDo->OnChange = [this](TQelDate&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    pcZwolnienia->setCurrentWidget(tsWykaz);
    pcDane->setCurrentWidget(tsPodstawowe);
}

TfrmZwolnienia::~TfrmZwolnienia()
{
    // The filter is kept on the session object for the next opening.
    if (installed_ && FOpenDataObject) {
        TQelOpenDataObject& o = *FOpenDataObject;
        const bool tylko = TylkoBiezacegoZakladu->isChecked();
        const TDateTime od = DataOd->GetDate();
        const TDateTime doDnia = DataDo->GetDate();
        TylkoBiezacegoZakladu->RegisterOpenDataObject("", nullptr);
        DataOd->RegisterOpenDataObject("", nullptr);
        DataDo->RegisterOpenDataObject("", nullptr);
        WarunkiZwolnien->RegisterOpenDataObject("", "", nullptr);
        o.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(tylko);
        o.FieldByName("DataOdZwolnienPacjenta").SetAsDateTime(od);
        o.FieldByName("DataDoZwolnienPacjenta").SetAsDateTime(doDnia);
    }
    if (FdmZwolnienia) {
        TQelClientDataSet* zbiory[] = {&FdmZwolnienia->Zwolnienia, &FdmZwolnienia->Platnicy, &FdmZwolnienia->Wysylki,
                                       &FdmZwolnienia->Dokumenty};
        for (std::size_t i = 0; i < obserwatorzy_.size() && i < 4; ++i)
            zbiory[i]->RemoveDataObserver(obserwatorzy_[i]);
        FdmZwolnienia->SynchronizacjaZwolnienia = false;
        wiazania_(nullptr);
    }
}

void TfrmZwolnienia::SetUserRights(const UserRightsRequest& request)
{
    TQelProgram* program = TQelProgram::Current();
    UprawnieniaZwolnien(ActionList()->Params(), ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0),
                        program ? program->UserGroup() : std::string());
    const TQelParamList& p = ActionList()->GetParams();
    UserRightsRequest r = request;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.Prawo = p.ReadAsString("USERRIGHTS", "PRAWO");
    r.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    TqelEditForm::SetUserRights(r);
}

void TfrmZwolnienia::Install()
{
    TQelOpenDataObject* o = ParamObject();
    if (!o)
        throw Error("Brak danych wizyty");
    const std::string rodzaj = ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0);
    if (!Installed()) {
        auto* nazwany = o->GetQelObjectAs<ModulNazwany<ModulZwolnien>>("dmZwolnienia");
        auto* modul = nazwany ? dynamic_cast<TdmZwolnienia*>(nazwany->modul) : nullptr;
        if (!modul)
            throw Error("Brak modułu zwolnień");
        FOpenDataObject = o;
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(o);
        FdmZwolnienia = modul;
        FdmZUS = &modul->dmZUS();
        FdmZUS->SetPacjent(modul->Pacjenci);
        FdmZUS->SetZwolnienie(&modul->Zwolnienia);
        FdmZUS->SetPlatnicy(&modul->Platnicy);
        FdmZUS->SetWysylka(&modul->Wysylki);
        wiazania_(modul);
        for (TQelClientDataSet* ds : {&modul->Zwolnienia, &modul->Platnicy, &modul->Wysylki, &modul->Dokumenty})
            obserwatorzy_.push_back(ds->AddDataObserver([this] {
                PokazPolaZwolnienia();
                UpdateFormState();
            }));

        // The filter follows the session object's fields; an empty date is today.
        for (const char* pole : {"DataOdZwolnienPacjenta", "DataDoZwolnienPacjenta"})
            if (o->FieldByName(pole).AsDateTime() == 0)
                o->FieldByName(pole).SetAsDateTime(Today());
        WarunkiZwolnien->RegisterOpenDataObject("OpisWarunkowZwolnienPacjenta", "WarunkiZwolnienPacjenta", o);
        TylkoBiezacegoZakladu->RegisterOpenDataObject("TylkoZwolnieniaBiezacegoZakladu", o);
        DataOd->RegisterOpenDataObject("DataOdZwolnienPacjenta", o);
        DataDo->RegisterOpenDataObject("DataDoZwolnienPacjenta", o);
        TylkoBiezacegoZakladu->setText(QString::fromStdString(PodpisFiltraZwolnien(rodzaj)));
        pcZwolnienia->setCurrentWidget(tsWykaz);
        pcDane->setCurrentWidget(tsPodstawowe);
        lblZUS->clear();
    }
    FZaklad = ArgsAsInteger(1);
    FNazwaZakladu = ArgsAsString(2);
    FdmZwolnienia->SynchronizacjaZwolnienia = true;
    if (TQelClientDataSet* pacjenci = FdmZwolnienia->Pacjenci; pacjenci && MaWiersz(*pacjenci))
        NazwiskoImieWiek->setText(QString::fromStdString(FieldTextIfPresent(*pacjenci, "NazwiskoImieWiek")));
    else
        NazwiskoImieWiek->clear();
    Pokaz();
    if (przyczyny_.empty() && FdmZUS->Zalogowany()) {
        try {
            WczytajPrzyczynyAnulowania();
        } catch (const std::exception& e) {
            // The list stays empty; the form opens all the same.
            ShowActionError(e);
        }
    }
    TqelEditForm::Install();
    UpdateFormState();
}

void TfrmZwolnienia::Pokaz()
{
    const int pozycja = std::max(0, WarunkiZwolnien->ItemIndex());
    for (QWidget* w : std::initializer_list<QWidget*>{lblOd, DataOd, lblDo, DataDo})
        w->setVisible(pozycja == 2);
    // The module reads the conditions from the session object.
    TQelOpenDataObject& o = *FOpenDataObject;
    o.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(pozycja);
    o.FieldByName("OpisWarunkowZwolnienPacjenta").SetAsString(WarunkiZwolnien->ItemText());
    o.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(TylkoBiezacegoZakladu->isChecked());
    o.FieldByName("DataOdZwolnienPacjenta").SetAsDateTime(DateOf(DataOd->GetDate()));
    o.FieldByName("DataDoZwolnienPacjenta").SetAsDateTime(DateOf(DataDo->GetDate()));
    FdmZwolnienia->ZwolnieniaOtworz(o, true);
    PokazPolaZwolnienia();
    UpdateFormState();
}

void TfrmZwolnienia::WarunkiZwolnienClick()
{
    if (!installed_ || !FdmZwolnienia || Edycja() || FWCzasieOperacji)
        return;
    Pokaz();
}

void TfrmZwolnienia::PrzygotujWarunkiNowego()
{
    if (WarunkiZwolnien->ItemIndex() != 2)
        return;
    const TDateTime dzien = DateOf(FOpenDataObject->FieldByName("DataPrzyjecia").AsDateTime());
    const TDateTime od = DateOf(DataOd->GetDate());
    const TDateTime doDnia = DateOf(DataDo->GetDate());
    if (od <= doDnia && dzien >= od && dzien <= doDnia)
        return;
    WarunkiZwolnien->SetItemIndex(0);
    Pokaz();
}

TDateTime TfrmZwolnienia::DataWystawieniaZwolnienia() const
{
    return FdmZwolnienia ? FieldDate(FdmZwolnienia->Zwolnienia, "DATA") : 0;
}

bool TfrmZwolnienia::PrzypadekW(std::initializer_list<int> przypadki) const
{
    if (!FdmZwolnienia || !MaWiersz(FdmZwolnienia->Zwolnienia))
        return false;
    return W(static_cast<int>(FieldInt(FdmZwolnienia->Zwolnienia, "PRZYPADEK")), przypadki);
}

void TfrmZwolnienia::UstawStanOperacji(const std::string& tekst)
{
    StatusBar->setText(QString::fromStdString(tekst));
    FWCzasieOperacji = !tekst.empty();
    // The main window reads it and refuses its own actions meanwhile.
    setProperty("WCzasieOperacji", FWCzasieOperacji);
    UpdateFormState();
    if (auto* master = qobject_cast<TqelProg*>(FMasterForm.data()))
        master->ActionList()->UpdateFormState(true, false);
    QApplication::processEvents();
}

void TfrmZwolnienia::WylogujZZUS()
{
    if (!FdmZUS || !FdmZUS->Zalogowany())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UstawStanOperacji("Wylogowywanie ...");
    try {
        FdmZUS->Wylogowanie();
    } catch (...) {
        UstawStanOperacji("");
        QApplication::restoreOverrideCursor();
        throw;
    }
    UstawStanOperacji("");
    QApplication::restoreOverrideCursor();
}

bool TfrmZwolnienia::ZalogujDoZUS()
{
    if (FdmZUS->Zalogowany())
        return true;
    {
        OperacjaZUS operacja(*this);
        UstawStanOperacji("Pobieranie oświadczenia do podpisu ...");
        FdmZUS->Inicjowanie();
        const std::string oswiadczenie = FdmZUS->OswiadczenieLogowania();
        if (oswiadczenie.empty())
            throw Error(FdmZUS->LastError());
        TQelProgram* program = TQelProgram::Current();
        std::string podpisane;
        {
            // The stored certificate is in memory only while the statement
            // is signed; the guard forgets it, also after an error.
            auto straz = StrazPodpisuLekarza();
            PlikRoboczy plik(program->TempFileName() + ".sig.xml");
            UstawStanOperacji("Podpisywanie oświadczenia ...");
            bool podpisano = false;
            if (JestPamietanyCert()) {
                podpisano = PodpiszXML(oswiadczenie, OpcjePodpisuDokumentu(0, plik.Nazwa(), true));
                if (podpisano)
                    podpisane = WynikPodpisu();
            } else {
                podpisano = PodpisDokumentuXML("Podpis oświadczenia logowania do ZUS", oswiadczenie, plik.Nazwa(), true);
                if (podpisano)
                    podpisane = PodpisanyDokument();
            }
            if (!podpisano)
                return false;
        }
        UstawStanOperacji("Logowanie do ZUS ...");
        if (!FdmZUS->Logowanie(podpisane, MetodaLogowaniaZUS(RodzajPodpisu())))
            throw Error(FdmZUS->LastError());
        bool uprawniony = false;
        if (!FdmZUS->UprawnieniaLekarza(Now(), uprawniony))
            throw Error(FdmZUS->LastError());
        if (!uprawniony) {
            WylogujZZUS();
            throw Error("Brak uprawnień do wystawiania zwolnień lekarskich");
        }
    }
    if (przyczyny_.empty())
        WczytajPrzyczynyAnulowania();
    return true;
}

// --- creating the sending data ---------------------------------------------------

namespace {

std::string Uzasadnienie(TQelClientDataSet& z)
{
    std::string tekst = FieldText(z, "UZASADNIENIE");
    for (char& c : tekst)
        if (c == '\r' || c == '\n')
            c = ' ';
    return Trim(tekst);
}

bool Pusta(TQelClientDataSet& ds, const char* pole) { return ds.FieldByName(pole).IsNull(); }

} // namespace

void TfrmZwolnienia::SprawdzUzasadnienie()
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    if (ZwolnienieWsteczne(FieldDate(z, "ODDNIA"), FieldDate(z, "DATA")) && Uzasadnienie(z).empty())
        throw Error("Brak uzasadnienia dla wstecznego zwolnienia");
}

void TfrmZwolnienia::SprawdzDaneDoWysylki()
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    const std::string krewny = TrimmedText(z, "KREWNY");
    if (TrimmedText(z, "CHOROBA").empty() && krewny == "0")
        throw Error("Brak kodu choroby");
    if (krewny != "0" && TrimmedText(z, "UbPesel").empty() &&
        (TrimmedText(z, "UbTypDowodu").empty() || TrimmedText(z, "UbDowod").empty()))
        throw Error("Brak danych identyfikacyjnych pacjenta : Pesel / paszport");
    if (TrimmedText(z, "UbTypDowodu") == "2") {
        const std::string kraj = TrimmedText(z, "UBKraj");
        if (CharCount(kraj) != 2)
            throw Error("Brak danych o państwie wystawiającym paszport");
        TQelProgram* program = TQelProgram::Current();
        if (!program || program->ProgramParams().ReadAsString("NazwyPanstwISO", kraj, "").empty())
            throw Error("Nierozpoznany kod państwa wystawiajacego paszport");
    }
    if (FieldDate(z, "ODDNIA") > FieldDate(z, "DODNIA"))
        throw Error("Nieprawidłowy okres zwolnienia");
    if (!Pusta(z, "SzpitalOd") && !Pusta(z, "SzpitalDo") && FieldDate(z, "SzpitalOd") > FieldDate(z, "SzpitalDo"))
        throw Error("Nieprawidłowy okres pobytu w szpitalu");
    if (!Pusta(z, "SzpitalOd") && (FieldDate(z, "ODDNIA") > FieldDate(z, "SzpitalOd") ||
                                   (!Pusta(z, "SzpitalDo") && FieldDate(z, "DODNIA") < FieldDate(z, "SzpitalDo"))))
        throw Error("Okres pobytu w szpitalu nie pokrywa sie z okresem zwolnienia");
    SprawdzUzasadnienie();
}

void TfrmZwolnienia::PoUtworzeniu(bool zPue)
{
    FdmZwolnienia->OdswiezZwolnienia();
    FdmZwolnienia->SynchronizujZUS();
    UpdateFormState();
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    if (!MaWiersz(z))
        return;
    if (TrimmedText(z, "TRYB") == "A")
        InfoMessage("UWAGA\n\rProszę wprowadzić serie i numery dokumentów dla wystawionych zwolnień");
    if (zPue && z.FieldByName("FirmyBezPUE").AsBoolean())
        InfoMessage("UWAGA\n\rPracodawca(-y) pacjenta nie ma(-ją) profilu w PUE");
}

bool TfrmZwolnienia::PobierzPlatnikowZZUS(bool wymus)
{
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    if (!wymus && MaWiersz(pl))
        return false;
    if (!ZalogujDoZUS())
        return false;
    OperacjaZUS operacja(*this);
    auto ubezpieczony = FdmZwolnienia->UbezpieczonyZUS();
    if (!ubezpieczony)
        throw Error("Brak danych identyfikacyjnych pacjenta : Pesel / paszport");
    UstawStanOperacji("Pobieranie danych o płatnikach ubezpieczonego ...");
    std::unique_ptr<zus::pobierzPlatnikowUbezpieczonegoResponse> odpowiedz;
    if (!FdmZUS->PlatnicyUbezpieczonego(std::move(ubezpieczony), odpowiedz))
        throw Error(FdmZUS->LastError());
    FdmZwolnienia->PrzydzielNumerZwolnienia();
    const auto tekst = [](const zus::Opcjonalne<std::string>& v) { return v.Specified() ? *v : std::string(); };
    bool sa = false;
    if (odpowiedz && odpowiedz->Platnik.Specified())
        for (const auto& p : *odpowiedz->Platnik) {
            FdmZwolnienia->PlatnicyAppend();
            pl.FieldByName("WRAZLIWY").SetAsString(p.PlatnikIstnieje.Specified() && *p.PlatnikIstnieje ? "T" : "N");
            pl.FieldByName("AKTUALNY").SetAsString("T");
            pl.FieldByName("NAZWA").SetAsString(tekst(p.Nazwa));
            pl.FieldByName("NAZWISKO").SetAsString(tekst(p.Nazwisko));
            pl.FieldByName("IMIE").SetAsString(tekst(p.Imie));
            pl.FieldByName("NIP").SetAsString(tekst(p.NIP));
            pl.FieldByName("PESEL").SetAsString(p.Pesel.Specified() ? std::string(*p.Pesel) : std::string());
            pl.FieldByName("PASZPORT").SetAsString(tekst(p.SeriaNumerPaszportu));
            pl.FieldByName("PUE").SetAsString(p.ProfilPUE ? "T" : "N");
            pl.FieldByName("POWIADAMIANIE").SetAsString("T");
            FdmZwolnienia->PlatnicyZapisz();
            sa = true;
        }
    if (!sa) {
        if (!DodajPlatnikaZeZwolnienia())
            throw Error("Brak danych o płatnikach pacjenta (w ZUS i na zwolnieniu)");
        InfoMessage("Brak w ZUS danych o płatnikach pacjenta\n\rPobrano z danych zwolnienia");
    }
    return true;
}

bool TfrmZwolnienia::DodajPlatnikaZeZwolnienia()
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    FdmZwolnienia->PrzydzielNumerZwolnienia();
    const std::string nazwa = TrimmedText(z, "PLT_NAZWA"), nip = TrimmedText(z, "PLT_NIP");
    if (nazwa.empty() || nip.empty())
        return false;
    const std::string typ = TrimmedText(z, "PLT_NIP_TYP");
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    FdmZwolnienia->PlatnicyAppend();
    pl.FieldByName("WRAZLIWY").SetAsString("N");
    pl.FieldByName("PUE").SetAsString("N");
    pl.FieldByName("POWIADAMIANIE").SetAsString("T");
    pl.FieldByName("NAZWA").SetAsString(nazwa);
    pl.FieldByName(typ == "1" ? "PESEL" : typ == "2" ? "PASZPORT" : "NIP").SetAsString(UsunKreskiISpacje(nip));
    FdmZwolnienia->PlatnicyZapisz();
    return true;
}

void TfrmZwolnienia::UtworzDaneWysylki(int przypadek, bool tylkoBiezacyPlatnik)
{
    if (!ZalogujDoZUS())
        return;
    OperacjaZUS operacja(*this);
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    const PodzialZwolnienia podzial =
        PodzialDokumentowZwolnienia(przypadek, FieldDate(z, "ODDNIA"), FieldDate(z, "DODNIA"), FieldDate(z, "DATA"));
    // The payers that get documents; identifiers are fetched for them only.
    std::vector<std::int64_t> platnicy;
    if (tylkoBiezacyPlatnik) {
        if (MaWiersz(pl))
            platnicy.push_back(FieldInt(pl, "LP"));
    } else if (MaWiersz(pl)) {
        for (pl.First(); !pl.Eof(); pl.Next())
            if (TrimmedText(pl, "AKTUALNY") != "N" && FieldInt(pl, "LP") > 0)
                platnicy.push_back(FieldInt(pl, "LP"));
    }
    const int potrzeba = static_cast<int>(platnicy.size() * 2 * podzial.czesci.size());
    UstawStanOperacji("Pobieranie identyfikatorów dokumentów z ZUS ...");
    std::vector<std::string> id;
    for (int porcja : PorcjeZadan(potrzeba, kIdentyfikatorowNaRaz)) {
        std::unique_ptr<zus::pobierzIdentyfikatorDokumentuResponse> odpowiedz;
        if (!FdmZUS->IdentyfikatoryDokumentu(porcja, odpowiedz))
            throw Error(FdmZUS->LastError());
        const std::size_t przed = id.size();
        if (odpowiedz && odpowiedz->IdDokumentu.Specified())
            for (const std::string& i : *odpowiedz->IdDokumentu)
                id.push_back(Trim(i));
        if (id.size() - przed != static_cast<std::size_t>(porcja))
            throw Error("ZUS nie przekazał wszystkich identyfikatorów dokumentów");
        UstawStanOperacji("Pobrano identyfikatorów : " + std::to_string(id.size()));
    }
    std::reverse(id.begin(), id.end());   // taken from the back, in fetch order
    if (przypadek == 0 || W(przypadek, {11, 12, 13}))
        FdmZwolnienia->ZapiszPrzypadekZwolnienia(podzial.przypadek);
    for (std::int64_t lp : platnicy) {
        if (!pl.Locate("LP", {Variant(lp)}))
            throw Error("Brak płatnika " + std::to_string(lp) + " zwolnienia");
        UtworzDokumentyPlatnika(przypadek, podzial, id);
    }
}

void TfrmZwolnienia::UtworzDokumentyPlatnika(int przypadek, const PodzialZwolnienia& podzial,
                                             std::vector<std::string>& id)
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    UstawStanOperacji("Tworzenie dokumentów dla płatnika : " + FieldText(pl, "OpisPlatnika"));
    if (W(przypadek, {0, 8, 9, 11, 12, 13})) {
        FdmZwolnienia->Dokumenty.Close();
        FdmZwolnienia->WysylkiAppend(podzial.przypadek,
                                     TrimmedText(z, "TRYB") == "A" ? Now() : FieldDate(z, "DATA"));
        FdmZwolnienia->WysylkiZapisz();
        const std::int64_t wysylka = FieldInt(FdmZwolnienia->Wysylki, "WYSYLKA");
        pl.Edit();
        pl.FieldByName("PRZYPADEK").SetAsInteger(podzial.przypadek);
        pl.FieldByName("WYSYLKA").SetAsInteger(wysylka);
        pl.FieldByName("STATUS").SetAsString("D");
        FdmZwolnienia->PlatnicyZapisz();
        if (!FdmZwolnienia->Wysylki.Locate("WYSYLKA", {Variant(wysylka)}))
            throw Error("Brak wysyłki " + std::to_string(wysylka) + " płatnika");
    } else {
        FdmZwolnienia->Wysylki.Last();
    }
    FdmZwolnienia->Dokumenty.Close();
    for (std::size_t i = 0; i < podzial.czesci.size(); ++i)
        UtworzDokumentZLA(podzial.przypadek, i, podzial.czesci[i], id);
}

void TfrmZwolnienia::UtworzDokumentZLA(int przypadek, std::size_t czesc, const CzescZwolnienia& okres,
                                       std::vector<std::string>& id)
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    // The corrected document: in the same payer's earlier sending, by its
    // position among that sending's ZLA documents.
    std::string seria, numer;
    if (W(przypadek, {3, 5, 6, 11, 12, 13})) {
        const std::int64_t wysylka = FieldInt(pl, "WYSYLKA") - (W(przypadek, {3, 5, 6}) ? 1 : 2);
        const int pozycja = czesc == 1 && W(przypadek, {6, 13}) ? 2 : 1;
        if (!FdmZwolnienia->DokumentKorygowany(FieldInt(pl, "LP"), wysylka, pozycja, seria, numer))
            throw Error("Brak korygowanego dokumentu w wysyłce " + std::to_string(wysylka) + " płatnika : " +
                        FieldText(pl, "OpisPlatnika"));
    }
    if (id.size() < 2)
        throw Error("ZUS nie przekazał wszystkich identyfikatorów dokumentów");
    FdmZwolnienia->DokumentyAppend();
    try {
        d.FieldByName("RODZAJ").SetAsString("ZLA");
        d.FieldByName("ODDNIA").SetAsDateTime(okres.od);
        d.FieldByName("DODNIA").SetAsDateTime(okres.doDnia);
        int szpital = 0;
        TDateTime szpitalOd = 0, szpitalDo = 0;
        if (FieldInt(z, "SZPITAL") > 0) {
            szpital = 1;
            d.FieldByName("SZPITAL").SetAsInteger(1);
        } else if (!Pusta(z, "SzpitalOd")) {
            szpitalOd = FieldDate(z, "SzpitalOd");
            szpitalDo = FieldDate(z, "SzpitalDo");
            d.FieldByName("SzpitalOd").SetAsDateTime(szpitalOd);
            if (!Pusta(z, "SzpitalDo"))
                d.FieldByName("SzpitalDo").SetAsDateTime(szpitalDo);
        }
        const std::string idOryg = id.back();
        id.pop_back();
        const std::string idKopia = id.back();
        id.pop_back();
        d.FieldByName("IDORYG").SetAsString(idOryg);
        d.FieldByName("IDKOPIA").SetAsString(idKopia);
        d.FieldByName("ORYGINAL").SetAsString(FdmZUS->UtworzZLA(true, idOryg, okres.od, okres.doDnia, szpital, szpitalOd,
                                                                szpitalDo, "", "", false, seria, numer));
        d.FieldByName("KOPIA").SetAsString(FdmZUS->UtworzZLA(false, idKopia, okres.od, okres.doDnia, szpital, szpitalOd,
                                                             szpitalDo, "", "", false, seria, numer));
        FdmZwolnienia->DokumentyZapisz();
    } catch (...) {
        if (Editing(d))
            FdmZwolnienia->DokumentyAnuluj();
        throw;
    }
}

// --- series and numbers ---------------------------------------------------------

namespace {

// A switch of the module set for the scope and put back on every path.
class Przelacznik {
public:
    explicit Przelacznik(bool& p) : p_(p), przed_(p) { p_ = true; }
    ~Przelacznik() { p_ = przed_; }
    Przelacznik(const Przelacznik&) = delete;
    Przelacznik& operator=(const Przelacznik&) = delete;

private:
    bool& p_;
    bool przed_;
};

} // namespace

void TfrmZwolnienia::PoOstatnichWysylkach(std::initializer_list<const char*> statusy,
                                          const std::function<void()>& naWysylce)
{
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& w = FdmZwolnienia->Wysylki;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    if (!MaWiersz(pl))
        return;
    for (pl.First(); !pl.Eof(); pl.Next()) {
        if (TrimmedText(pl, "AKTUALNY") == "N" || !MaWiersz(w))
            continue;
        w.Last();
        const std::string status = TrimmedText(w, "STATUS");
        if (std::none_of(statusy.begin(), statusy.end(), [&](const char* s) { return status == s; }) || !MaWiersz(d))
            continue;
        naWysylce();
    }
}

void TfrmZwolnienia::UstawStatusWiersza(TQelClientDataSet& ds, const std::string& status)
{
    const std::string nowy = StatusPoZmianie(TrimmedText(ds, "STATUS"), status);
    if (nowy.empty())
        return;
    if (!Editing(ds))
        ds.Edit();
    ds.FieldByName("STATUS").SetAsString(nowy);
    if (&ds == &FdmZwolnienia->Platnicy)
        FdmZwolnienia->PlatnicyZapisz();
    else if (&ds == &FdmZwolnienia->Wysylki)
        FdmZwolnienia->WysylkiZapisz();
    else
        FdmZwolnienia->DokumentyZapisz();
}

std::string TfrmZwolnienia::OznaczDokument(const std::string& ref, const std::string& status, bool poIdentyfikatorze,
                                           const std::string& opis)
{
    TdmZwolnienia::ZnalezionyDokument dok;
    if (!FdmZwolnienia->ZnajdzDokument(ref, poIdentyfikatorze, dok))
        return {};
    std::string opisDokumentu = dok.rodzaj + " (" + std::to_string(dok.platnik) + ":" + std::to_string(dok.wysylka) +
                                ":" + std::to_string(dok.lp) + " - ";
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& w = FdmZwolnienia->Wysylki;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    if (MaWiersz(pl) && pl.Locate("LP", {Variant(dok.platnik)}) && MaWiersz(w) &&
        w.Locate("WYSYLKA", {Variant(dok.wysylka)}) && MaWiersz(d) && d.Locate("LP", {Variant(dok.lp)})) {
        UstawStatusWiersza(pl, status);
        UstawStatusWiersza(w, status);
        if (!Editing(d))
            d.Edit();
        d.FieldByName("OPISBLEDU").SetAsString(opis);
        UstawStatusWiersza(d, status);
        FdmZwolnienia->DokumentyZapisz();
        opisDokumentu += dok.oryginal ? "oryginał)" : "kopia)";
    }
    return opisDokumentu;
}

void TfrmZwolnienia::DodajLinieBledu(const BladDokumentowZUS& blad)
{
    const std::string opis = blad.prefiks + blad.tekst;
    for (const std::string& ref : blad.refs)
        FWynikWysylki.push_back(OznaczDokument(ref, blad.status, false, opis) + " --> " + opis);
}

void TfrmZwolnienia::PobierzNumeryZZUS(bool cicho)
{
    if (!ZalogujDoZUS())
        return;
    OperacjaZUS operacja(*this);
    UstawStanOperacji("Przygotowywanie danych ...");
    Przelacznik blokada(FdmZwolnienia->BlokadaNumeracji);
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    struct Paczka {
        std::string oryginal, kopia;
    };
    std::vector<Paczka> paczki;
    PoOstatnichWysylkach({"D", "B"}, [&] {
        for (d.First(); !d.Eof(); d.Next())
            if (TrimmedText(d, "STATUS") != "P" && TrimmedText(d, "RODZAJ") == "ZLA" &&
                TrimmedText(d, "SERIADOK").empty() && TrimmedText(d, "NUMERDOK").empty())
                paczki.push_back({TrimmedText(d, "IDORYG"), TrimmedText(d, "IDKOPIA")});
    });
    if (paczki.empty()) {
        if (!cicho)
            InfoMessage("Brak dokumentów bez numeracji");
        return;
    }
    UstawStanOperacji("Pobieranie numerów dokumentów z ZUS ...");
    int pobrano = 0;
    std::vector<std::string> bledy;
    std::size_t od = 0;
    for (int porcja : PorcjeZadan(static_cast<int>(paczki.size()), kPaczekNumerowNaRaz)) {
        std::vector<zus::KolekcjaPaczekDokumentowZla> zadanie;
        for (std::size_t i = od; i < od + static_cast<std::size_t>(porcja); ++i) {
            zus::KolekcjaPaczekDokumentowZla k;
            k.Oryginal = std::make_unique<zus::Dokument>();
            k.Oryginal->idDokumentu = paczki[i].oryginal;
            k.Kopia = std::make_unique<zus::Dokument>();
            k.Kopia->idDokumentu = paczki[i].kopia;
            zadanie.push_back(std::move(k));
        }
        std::unique_ptr<zus::pobierzSeriaNumerZlaResponse> odpowiedz;
        FdmZUS->PobierzSeriaINumerDokumentu(std::move(zadanie), odpowiedz);
        if (!odpowiedz || !odpowiedz->out_)
            throw Error(FdmZUS->LastError());
        const zus::Kom_PobierzSeriaNumerZla_Wy& wy = *odpowiedz->out_;
        for (const zus::KolekcjaPaczekDokumentowZla& k : wy.KolekcjaPaczekDokumentowZla) {
            const std::string seriaNumer = Trim(k.SeriaNumer);
            if (!k.Oryginal || seriaNumer.empty())
                continue;
            OznaczDokument(Trim(k.Oryginal->idDokumentu), "D", true, "");
            if (!MaWiersz(d) || TrimmedText(d, "IDORYG") != Trim(k.Oryginal->idDokumentu))
                continue;
            std::string seria, numer;
            if (!Editing(d))
                d.Edit();
            for (const char* pole : {"ORYGINAL", "KOPIA"}) {
                DataSetField& f = d.FieldByName(pole);
                f.SetAsString(FdmZUS->NumeryZLA(f.AsString(), seriaNumer, seria, numer));
            }
            d.FieldByName("SERIADOK").SetAsString(seria);
            d.FieldByName("NUMERDOK").SetAsString(numer);
            FdmZwolnienia->DokumentyZapisz();
            ++pobrano;
        }
        UstawStanOperacji("Pobrano numerów : " + std::to_string(pobrano));
        const std::string kod = wy.Rezultat ? Trim(wy.Rezultat->KodBledu) : std::string();
        const std::string tekst = wy.Rezultat ? Trim(wy.Rezultat->OpisBledu) : std::string();
        if ((!kod.empty() || !tekst.empty()) && !(kod == "0" && tekst == "OK")) {
            const std::string blad = "Błąd " + kod + " " + tekst;
            for (std::size_t i = od; i < od + static_cast<std::size_t>(porcja); ++i)
                bledy.push_back(OznaczDokument(paczki[i].oryginal, "B", true, blad) + " --> " + blad);
        }
        od += static_cast<std::size_t>(porcja);
    }
    std::string podsumowanie =
        pobrano > 0 ? "ILOŚĆ POBRANYCH NUMERÓW : " + std::to_string(pobrano) : std::string("NIE POBRANO ŻADNYCH NUMERÓW");
    if (!bledy.empty()) {
        podsumowanie += "\nWYSTĄPIŁY BŁĘDY";
        for (const std::string& b : bledy)
            podsumowanie += "\n" + b;
    }
    if (!bledy.empty() || !cicho)
        InfoMessage(podsumowanie);
    if (!bledy.empty() && cicho)
        throw SilentAbort();
}

// --- signing ----------------------------------------------------------------------

void TfrmZwolnienia::PodpiszDokumenty(bool cicho)
{
    FIloscDoPodpisu = 0;
    OperacjaZUS operacja(*this);
    Przelacznik blokada(FdmZwolnienia->BlokadaNumeracji);
    UstawStanOperacji("Przygotowywanie danych do podpisania ...");
    const bool dzielone = PrzypadekW({4, 5, 6, 9, 12, 13});
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& w = FdmZwolnienia->Wysylki;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    struct Pozycja {
        std::int64_t platnik = 0, dokument = 0;
        bool zla = false;
    };
    std::vector<Pozycja> pozycje;
    std::vector<std::string> teksty;
    if (MaWiersz(pl))
        for (pl.First(); !pl.Eof(); pl.Next()) {
            if (TrimmedText(pl, "AKTUALNY") == "N" || !MaWiersz(w))
                continue;
            const bool znacznik = TrimmedText(pl, "POWIADAMIANIE") != "T";
            w.Last();
            const std::string status = TrimmedText(w, "STATUS");
            if ((status != "D" && status != "B" && status != "O") || !MaWiersz(d))
                continue;
            // The ZLA documents of the sending: their first text's place and their numbers.
            struct Zla {
                std::size_t tekst;
                std::string seria, numer;
            };
            std::vector<Zla> zla;
            for (d.First(); !d.Eof(); d.Next()) {
                const std::string rodzaj = TrimmedText(d, "RODZAJ");
                if (rodzaj == "AZLA") {
                    pozycje.push_back({FieldInt(pl, "LP"), FieldInt(d, "LP"), false});
                    teksty.push_back(FieldText(d, "ORYGINAL"));
                } else if (rodzaj == "ZLA") {
                    pozycje.push_back({FieldInt(pl, "LP"), FieldInt(d, "LP"), true});
                    zla.push_back({teksty.size(), TrimmedText(d, "SERIADOK"), TrimmedText(d, "NUMERDOK")});
                    teksty.push_back(FdmZUS->PowiadamianieZLA(FieldText(d, "ORYGINAL"), znacznik));
                    teksty.push_back(FdmZUS->PowiadamianieZLA(FieldText(d, "KOPIA"), znacznik));
                }
            }
            // A split sending: each part names the other's series and number.
            if (dzielone && FieldInt(pl, "LP") > 0 && zla.size() == 2)
                for (std::size_t i = 0; i < 2; ++i) {
                    const Zla& inny = zla[1 - i];
                    for (std::size_t t = zla[i].tekst; t < zla[i].tekst + 2; ++t)
                        teksty[t] = FdmZUS->NumeryPowiazaneZLA(teksty[t], inny.seria, inny.numer);
                }
        }
    if (teksty.empty()) {
        if (!cicho)
            InfoMessage("Brak dokumentów do podpisu");
        return;
    }
    std::vector<std::string> podpisane;
    {
        auto straz = StrazPodpisuLekarza();
        UstawStanOperacji("Podpisywanie dokumentów ...");
        if (!PodpiszXMLWiele(teksty, podpisane, OpcjePodpisuDokumentu(0, "", true)))
            throw Error(BladPodpisu());
    }
    if (podpisane.size() != teksty.size())
        throw Error("Podpisano " + std::to_string(podpisane.size()) + " z " + std::to_string(teksty.size()) +
                    " dokumentów");
    UstawStanOperacji("Zapamiętywanie podpisanych dokumentów ...");
    std::size_t t = 0;
    for (const Pozycja& p : pozycje) {
        if (!pl.Locate("LP", {Variant(p.platnik)}) || !MaWiersz(w))
            throw Error("Brak płatnika " + std::to_string(p.platnik) + " zwolnienia");
        w.Last();
        if (!MaWiersz(d) || !d.Locate("LP", {Variant(p.dokument)}))
            throw Error("Brak dokumentu " + std::to_string(p.dokument) + " zwolnienia");
        d.Edit();
        d.FieldByName("PORYGINAL").SetAsString(podpisane[t++]);
        if (p.zla)
            d.FieldByName("PKOPIA").SetAsString(podpisane[t++]);
        FdmZwolnienia->DokumentyZapisz();
    }
    FIloscDoPodpisu = static_cast<int>(t);
}

// --- sending, testing, annulment and correction ----------------------------------

int PrzypadekKorekty(int obecny, bool wsteczne, const std::function<int()>& poprzedni)
{
    static const char* kWsteczny = "Poprzednie zwolnienie obejmowało okres wsteczny, bieżące też musi";
    if ((obecny == 1 || obecny == 3) && !wsteczne)
        return 3;
    if (obecny == 1)
        return 5;
    if (obecny == 4)
        return wsteczne ? 6 : throw Error(kWsteczny);
    const int b = poprzedni();
    if (b == 1)
        return wsteczne ? 12 : 11;
    if (b == 4)
        return wsteczne ? 13 : throw Error(kWsteczny);
    throw Error("Nieobsługiwany przypadek (nie powinien wystąpić)");
}

namespace {

zus::TrybWystawianiaEnumeracja TrybWymiany(TQelClientDataSet& z)
{
    return TrimmedText(z, "TRYB") == "A" ? zus::TrybWystawianiaEnumeracja::Alternatywny
                                         : zus::TrybWystawianiaEnumeracja::Biezacy;
}

zus::docTypeRef_ListaDokumentow ListaWymiany(const std::vector<TfrmZwolnienia::WpisDokumentu>& wpisy)
{
    zus::docTypeRef_ListaDokumentow lista;
    for (const TfrmZwolnienia::WpisDokumentu& w : wpisy) {
        zus::docTypeRef_Dokument2 d;
        d.NrRef = w.ref;
        d.KEDU = std::make_unique<zus::docTypeRef_KEDU2>();
        d.KEDU->KEDU = w.tekst;
        lista.push_back(std::move(d));
    }
    return lista;
}

bool StatusBledu(const std::string& s) { return s == "B" || s == "O"; }

// A sending of which ZUS gave a receipt: "P", sent now unless already sent.
void PrzyjmijWysylkeZwolnienia(TdmZwolnienia& dm, TQelClientDataSet& w)
{
    if (TrimmedText(w, "STATUS") == "P" && !w.FieldByName("WYSLANO").IsNull())
        return;
    w.Edit();
    if (w.FieldByName("WYSLANO").IsNull())
        w.FieldByName("WYSLANO").SetAsDateTime(Now());
    w.FieldByName("STATUS").SetAsString("P");
    dm.WysylkiZapisz();
}

} // namespace

std::vector<TfrmZwolnienia::WpisDokumentu> TfrmZwolnienia::DokumentyDoWymiany(bool tylkoPodpisane)
{
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& w = FdmZwolnienia->Wysylki;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    std::vector<WpisDokumentu> wpisy;
    Przelacznik blokada(FdmZwolnienia->BlokadaNumeracji);
    PoOstatnichWysylkach({"D", "B", "O"}, [&] {
        const std::string status = TrimmedText(w, "STATUS");
        for (d.First(); !d.Eof(); d.Next()) {
            const std::string rodzaj = TrimmedText(d, "RODZAJ");
            // What ZUS accepted is never sent again.
            if (TrimmedText(d, "STATUS") == "P" || (rodzaj != "ZLA" && rodzaj != "AZLA"))
                continue;
            auto tekst = [&](const char* podpisany, const char* niepodpisany) {
                std::string t = FieldText(d, podpisany);
                return tylkoPodpisane || !Trim(t).empty() ? t : FieldText(d, niepodpisany);
            };
            wpisy.push_back({TrimmedText(d, "NRREFORYG"), tekst("PORYGINAL", "ORYGINAL")});
            if (rodzaj == "ZLA")
                wpisy.push_back({TrimmedText(d, "NRREFKOPIA"), tekst("PKOPIA", "KOPIA")});
            if (StatusBledu(TrimmedText(d, "STATUS"))) {
                d.Edit();
                d.FieldByName("OPISBLEDU").SetAsString("");
                d.FieldByName("STATUS").SetAsString("D");
                FdmZwolnienia->DokumentyZapisz();
            }
        }
        if (StatusBledu(status))
            UstawStatusWiersza(w, "D");
        if (StatusBledu(TrimmedText(pl, "STATUS")))
            UstawStatusWiersza(pl, "D");
    });
    return wpisy;
}

void TfrmZwolnienia::ZapiszOdpowiedzWysylki(const zus::wyslijDokumentyResponse* odpowiedz)
{
    TQelClientDataSet& w = FdmZwolnienia->Wysylki;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    UstawStanOperacji("Obsługa ewentualnych błędów ...");
    if (odpowiedz && odpowiedz->RezultatWalidacji.Specified() && *odpowiedz->RezultatWalidacji &&
        (*odpowiedz->RezultatWalidacji)->BladWalidacji.Specified())
        for (const auto& blad : *(*odpowiedz->RezultatWalidacji)->BladWalidacji)
            DodajLinieBledu(BladWalidacjiZUS(blad));
    if (!FWynikWysylki.empty()) {
        FWynikWysylki.insert(FWynikWysylki.begin(), "WYSTĄPIŁY BŁĘDY/OSTRZEŻENIA");
        FWynikWysylki.push_back("");
    }
    if (!odpowiedz)
        return;
    UstawStanOperacji("Zapamiętywanie statusów dokumentów ...");
    FWynikWysylki.push_back("WYSŁANE DOKUMENTY");
    if (!odpowiedz->RezultatWysylki.Specified())
        return;
    for (const auto& pakiet : *odpowiedz->RezultatWysylki) {
        BladDokumentowZUS linia = BladPakietuZUS(pakiet);
        if (pakiet.Wynik == zus::RezultatWalidacjiEnumeracja::POZYTYWNY) {
            linia.status = "P";
            linia.prefiks = "Przyjęty do ZUS ";
        }
        const std::string opis = linia.prefiks + linia.tekst;
        for (std::size_t i = 0; i < pakiet.NrRef.size(); ++i) {
            const std::string ref = Trim(pakiet.NrRef[i]);
            TdmZwolnienia::ZnalezionyDokument dok;
            const bool znaleziony = FdmZwolnienia->ZnajdzDokument(ref, false, dok);
            FWynikWysylki.push_back(OznaczDokument(ref, linia.status, false, opis) + " --> " + opis);
            if (pakiet.Wynik == zus::RezultatWalidacjiEnumeracja::NEGATYWNY || !znaleziony ||
                !pakiet.UtworzoneUPP.Specified() || i >= pakiet.UtworzoneUPP->size())
                continue;
            const std::string upp = StripCData((*pakiet.UtworzoneUPP)[i].UPP);
            if (Trim(upp).empty())
                continue;
            // OznaczDokument left the rows on the document (and may have
            // marked the sending "P" already): the time of the first receipt.
            PrzyjmijWysylkeZwolnienia(*FdmZwolnienia, w);
            UstawStatusWiersza(FdmZwolnienia->Platnicy, "P");
            d.Edit();
            d.FieldByName(dok.oryginal ? "UPPO" : "UPPK").SetAsString(upp);
            d.FieldByName("STATUS").SetAsString("P");
            FdmZwolnienia->DokumentyZapisz();
        }
    }
}

void TfrmZwolnienia::PobierzBrakujaceUpp()
{
    UstawStanOperacji("Pobieranie brakujących Urzędowych Potwierdzeń Pobrania ...");
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& w = FdmZwolnienia->Wysylki;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    struct Pobranie {
        std::int64_t platnik = 0, wysylka = 0, lp = 0;
        std::string rodzaj, upp, blad;
        bool pobrano = false;
    };
    std::vector<Pobranie> pobrania;
    PoOstatnichWysylkach({"D", "O"}, [&] {
            for (d.First(); !d.Eof(); d.Next()) {
                const std::string rodzaj = TrimmedText(d, "RODZAJ");
                if (TrimmedText(d, "STATUS") == "P" || (rodzaj != "ZLA" && rodzaj != "AZLA"))
                    continue;
                Pobranie p{FieldInt(pl, "LP"), FieldInt(w, "WYSYLKA"), FieldInt(d, "LP"), rodzaj, {}, {}, false};
                p.pobrano = FdmZUS->UppDokumentu(rodzaj == "ZLA" ? zus::RodzajDokumentuEnumeracja::ZLA
                                                                  : zus::RodzajDokumentuEnumeracja::AZLA,
                                                  TrimmedText(d, "SERIADOK"), TrimmedText(d, "NUMERDOK"), p.upp) &&
                            !Trim(p.upp).empty();
                if (!p.pobrano)
                    p.blad = FdmZUS->LastError().empty() ? std::string("Nie pobrano Urzędowego Potwierdzenia Pobrania")
                                                         : FdmZUS->LastError();
                pobrania.push_back(std::move(p));
            }
    });
    for (const Pobranie& p : pobrania) {
        const std::string opis = p.rodzaj + "(" + std::to_string(p.platnik) + ":" + std::to_string(p.wysylka) + ":" +
                                 std::to_string(p.lp) + ")";
        if (!pl.Locate("LP", {Variant(p.platnik)}) || !MaWiersz(w) || !w.Locate("WYSYLKA", {Variant(p.wysylka)}) ||
            !MaWiersz(d) || !d.Locate("LP", {Variant(p.lp)}))
            throw Error("Brak dokumentu " + opis + " zwolnienia");
        d.Edit();
        if (!p.pobrano) {
            // Only a receipt proves that ZUS holds the document.
            d.FieldByName("OPISBLEDU").SetAsString(p.blad);
            FdmZwolnienia->DokumentyZapisz();
            FWynikWysylki.push_back(opis + " --> " + p.blad);
            continue;
        }
        d.FieldByName("UPPO").SetAsString(p.upp);
        d.FieldByName("UPPK").SetAsString(p.upp);
        d.FieldByName("STATUS").SetAsString("P");
        FdmZwolnienia->DokumentyZapisz();
        PrzyjmijWysylkeZwolnienia(*FdmZwolnienia, w);
        UstawStatusWiersza(pl, "P");
        FWynikWysylki.push_back(opis + " --> Przyjęty do ZUS");
    }
}

void TfrmZwolnienia::PowiadomOAnulowaniu()
{
    UbezpieczonyStatusWysylki = false;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    auto dane = std::make_unique<zus::docTypeRef_NotyfikujAnulowanieZlaIn>();
    PoOstatnichWysylkach({"P"}, [&] {
        for (d.First(); !d.Eof(); d.Next())
            if (TrimmedText(d, "RODZAJ") == "AZLA") {
                zus::docTypeRef_SeriaNumerZla sn;
                sn.Seria = TrimmedText(d, "SERIADOK");
                sn.Numer = TrimmedText(d, "NUMERDOK");
                dane->SeriaNumerZla.push_back(std::move(sn));
            }
    });
    if (dane->SeriaNumerZla.empty())
        return;
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    dane->MiejsceWykonywaniaZawodu = LeftChars(FdmZUS->MiejscowoscPraktyki(), 26);
    dane->DodatkoweInformacje = TrimmedText(z, "KODANULOWANIA") + ", " + TrimmedText(z, "PRZYCZYNAANULOWANIA");
    std::unique_ptr<zus::notyfikujAnulowanieZlaResponse> odpowiedz;
    if (!FdmZUS->AnulowanieZLA(std::move(dane), odpowiedz))
        throw Error(FdmZUS->LastError());
    UbezpieczonyStatusWysylki = UpperCase(Trim(odpowiedz->UbezpieczonyStatusWysylki)) == "TRUE";
}

void TfrmZwolnienia::WyslijDokumenty()
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    TransactionRunner& runner = *ActionList()->Runner();
    OperacjaZUS operacja(*this);
    UstawStanOperacji("Wysyłanie dokumentów do ZUS ...");
    FWynikWysylki.clear();
    std::unique_ptr<zus::wyslijDokumentyResponse> odpowiedz;
    if (!FdmZUS->WysylkaDokumentow(TrybWymiany(z), ListaWymiany(wpisy_), odpowiedz))
        FWynikWysylki.push_back(FdmZUS->LastError());
    wpisy_.clear();
    // Marks and receipts never re-stamp the numbers into the texts.
    Przelacznik blokada(FdmZwolnienia->BlokadaNumeracji);
    // What ZUS answered is kept at once: a later failure must not put
    // accepted documents back among the unsent.
    try {
        runner.Run([&] {
            ZapiszOdpowiedzWysylki(odpowiedz.get());
            if (odpowiedz && (!odpowiedz->RezultatWysylki.Specified() || odpowiedz->RezultatWysylki->empty()))
                PobierzBrakujaceUpp();
        });
        if (PrzypadekW({2, 3, 5, 6, 7, 8, 9})) {
            PowiadomOAnulowaniu();
            runner.Run([&] {
                FdmZwolnienia->ZapiszTechnicznie("MAPROFILPUE", UbezpieczonyStatusWysylki ? "T" : "N");
            });
            if (!UbezpieczonyStatusWysylki)
                FWynikWysylki.insert(FWynikWysylki.end(),
                                     {"", "UWAGA", "Pacjenta należy powiadomić o anulowaniu zwolnienia"});
        } else if (MaWiersz(z) && z.FieldByName("FirmyBezPUE").AsBoolean()) {
            FWynikWysylki.insert(FWynikWysylki.end(), {"", "UWAGA", "Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE"});
        }
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        // Shown with the list; what was committed stays.
        if (Editing(z))
            z.Cancel();
        FWynikWysylki.insert(FWynikWysylki.end(), {"", e.what()});
    }
}

void TfrmZwolnienia::PokazWynikWysylki()
{
    std::string tekst;
    for (std::size_t i = 0; i < FWynikWysylki.size(); ++i)
        tekst += (i ? "\n\r" : "") + FWynikWysylki[i];
    InfoMessage(tekst);
}

void TfrmZwolnienia::TestujDokumenty()
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    TransactionRunner& runner = *ActionList()->Runner();
    OperacjaZUS operacja(*this);
    UstawStanOperacji("Przygotowywanie danych do testowania ...");
    std::vector<WpisDokumentu> wpisy;
    runner.Run([&] { wpisy = DokumentyDoWymiany(false); });
    if (wpisy.empty())
        throw Error("Brak dokumentów do testowania");
    UstawStanOperacji("Testowanie dokumentów w ZUS ...");
    FWynikWysylki.clear();
    Przelacznik blokada(FdmZwolnienia->BlokadaNumeracji);
    std::unique_ptr<zus::walidujDokumentyResponse> odpowiedz;
    const bool ok = FdmZUS->WalidacjaDokumentow(TrybWymiany(z), ListaWymiany(wpisy), odpowiedz);
    const zus::docTypeRef_RezultatWalidacji2* wynik =
        odpowiedz && odpowiedz->RezultatWalidacji.Specified() ? odpowiedz->RezultatWalidacji->get() : nullptr;
    if (ok && ((wynik && wynik->Rezultat == zus::RezultatWalidacjiEnumeracja::POZYTYWNY) ||
               (!wynik && odpowiedz->Rezultat && std::strtol(Trim(odpowiedz->Rezultat->KodBledu).c_str(), nullptr, 10) == 0))) {
        InfoMessage("Dokumenty są poprawne");
        return;
    }
    if (!ok)
        FWynikWysylki.push_back(FdmZUS->LastError());
    if (wynik && wynik->BladWalidacji.Specified())
        runner.Run([&] {
            for (const auto& blad : *wynik->BladWalidacji)
                DodajLinieBledu(BladWalidacjiZUS(blad));
        });
    if (FWynikWysylki.empty()) {
        InfoMessage("Dokumenty są poprawne");
        return;
    }
    FWynikWysylki.insert(FWynikWysylki.begin(), "WYSTĄPIŁY BŁĘDY");
    PokazWynikWysylki();
}

bool TfrmZwolnienia::SprawdzPrzyczyneAnulowania()
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    pcZwolnienia->setCurrentWidget(tsWykaz);
    pcDane->setCurrentWidget(tsUzupelniajace);
    if (przyczyny_.empty()) {
        InfoMessage("Proszę najpierw zalogować się do ZUS\n\rw celu pobrania słownika przyczyn anulowania\n\r"
                    "a następnie opisać przyczynę anulowania");
        return false;
    }
    if (TrimmedText(z, "KODANULOWANIA").empty() || TrimmedText(z, "PRZYCZYNAANULOWANIA").empty())
        throw Error("Brak opisu przyczyny anulowania");
    return true;
}

std::vector<std::string> TfrmZwolnienia::Identyfikatory(int ilosc)
{
    std::unique_ptr<zus::pobierzIdentyfikatorDokumentuResponse> odpowiedz;
    if (!FdmZUS->IdentyfikatoryDokumentu(ilosc, odpowiedz))
        throw Error(FdmZUS->LastError());
    std::vector<std::string> id;
    if (odpowiedz && odpowiedz->IdDokumentu.Specified())
        for (const std::string& i : *odpowiedz->IdDokumentu)
            id.push_back(Trim(i));
    if (id.size() != static_cast<std::size_t>(ilosc))
        throw Error("ZUS nie przekazał wszystkich identyfikatorów dokumentów");
    return id;
}

void TfrmZwolnienia::UtworzAnulowanie(int przypadek)
{
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    struct Anulowany {
        std::int64_t platnik = 0;
        std::string seria, numer;
    };
    std::vector<Anulowany> anulowane;
    PoOstatnichWysylkach({"P"}, [&] {
        for (d.First(); !d.Eof(); d.Next())
            if (TrimmedText(d, "RODZAJ") == "ZLA")
                anulowane.push_back({FieldInt(pl, "LP"), TrimmedText(d, "SERIADOK"), TrimmedText(d, "NUMERDOK")});
    });
    if (anulowane.empty())
        throw Error("Brak dokumentów do anulowania");
    UstawStanOperacji("Pobieranie identyfikatorów dokumentów z ZUS ...");
    const std::vector<std::string> id = Identyfikatory(static_cast<int>(anulowane.size()));
    FdmZwolnienia->ZapiszPrzypadekZwolnienia(przypadek);
    Przelacznik blokada(FdmZwolnienia->BlokadaNumeracji);
    std::int64_t poprzedni = -1;
    for (std::size_t i = 0; i < anulowane.size(); ++i) {
        const Anulowany& a = anulowane[i];
        if (a.platnik != poprzedni) {
            if (!pl.Locate("LP", {Variant(a.platnik)}))
                throw Error("Brak płatnika " + std::to_string(a.platnik) + " zwolnienia");
            NowaWysylkaPlatnika(przypadek, Now());
            poprzedni = a.platnik;
        }
        DodajAnulowanie(id[i], a.seria, a.numer);
    }
}

void TfrmZwolnienia::NowaWysylkaPlatnika(int przypadek, TDateTime wystawiono)
{
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    FdmZwolnienia->Dokumenty.Close();
    FdmZwolnienia->WysylkiAppend(przypadek, wystawiono);
    FdmZwolnienia->WysylkiZapisz();
    const std::int64_t wysylka = FieldInt(FdmZwolnienia->Wysylki, "WYSYLKA");
    pl.Edit();
    pl.FieldByName("PRZYPADEK").SetAsInteger(przypadek);
    pl.FieldByName("STATUS").SetAsString("D");
    pl.FieldByName("WYSYLKA").SetAsInteger(wysylka);
    FdmZwolnienia->PlatnicyZapisz();
    if (!FdmZwolnienia->Wysylki.Locate("WYSYLKA", {Variant(wysylka)}))
        throw Error("Brak wysyłki " + std::to_string(wysylka) + " płatnika");
    FdmZwolnienia->Dokumenty.Close();
}

void TfrmZwolnienia::DodajAnulowanie(const std::string& id, const std::string& seria, const std::string& numer)
{
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    FdmZwolnienia->DokumentyAppend();
    try {
        d.FieldByName("RODZAJ").SetAsString("AZLA");
        d.FieldByName("IDORYG").SetAsString(id);
        d.FieldByName("SERIADOK").SetAsString(seria);
        d.FieldByName("NUMERDOK").SetAsString(numer);
        d.FieldByName("ORYGINAL").SetAsString(FdmZUS->UtworzAZLA(id, seria, numer));
        FdmZwolnienia->DokumentyZapisz();
    } catch (...) {
        if (Editing(d))
            FdmZwolnienia->DokumentyAnuluj();
        throw;
    }
}

void TfrmZwolnienia::UtworzAnulowanieBlednego(int przypadek)
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    const std::string seria = TrimmedText(z, "BSERIADOK"), numer = TrimmedText(z, "BNUMERDOK");
    if (seria.empty() || numer.empty())
        throw Error("Brak serii / numeru błędnego zwolnienia");
    FdmZwolnienia->PrzydzielNumerZwolnienia();
    UstawStanOperacji("Pobieranie identyfikatorów dokumentów z ZUS ...");
    const std::vector<std::string> id = Identyfikatory(3);
    FdmZwolnienia->ZapiszPrzypadekZwolnienia(przypadek);
    FdmZwolnienia->SynchronizujZUS();
    FdmZwolnienia->PlatnicyAppend();
    try {
        pl.FieldByName("LP").SetAsInteger(0);
        pl.FieldByName("WRAZLIWY").SetAsString("N");
        pl.FieldByName("PUE").SetAsString("N");
        pl.FieldByName("POWIADAMIANIE").SetAsString("T");
        const std::string nazwa = TrimmedText(z, "PLT_NAZWA");
        pl.FieldByName("NAZWA").SetAsString(nazwa.empty() ? std::string("Płatnik nieznany") : nazwa);
        const std::string typ = TrimmedText(z, "PLT_NIP_TYP");
        pl.FieldByName(typ == "1" ? "PESEL" : typ == "2" ? "PASZPORT" : "NIP")
            .SetAsString(UsunKreskiISpacje(TrimmedText(z, "PLT_NIP")));
        pl.FieldByName("PRZYPADEK").SetAsInteger(przypadek);
        pl.FieldByName("STATUS").SetAsString("D");
        FdmZwolnienia->PlatnicyZapisz();
    } catch (...) {
        if (Editing(pl))
            pl.Cancel();
        throw;
    }
    NowaWysylkaPlatnika(przypadek, Now());
    Przelacznik blokada(FdmZwolnienia->BlokadaNumeracji);
    const std::string oryginal = FieldText(z, "BLEDYO"), kopia = FieldText(z, "BLEDYK");
    TDateTime od = 0, doDnia = 0;
    FdmZUS->PobierzDatyZLA(oryginal, od, doDnia);
    FdmZwolnienia->DokumentyAppend();
    try {
        d.FieldByName("RODZAJ").SetAsString("ZLA");
        d.FieldByName("ODDNIA").SetAsDateTime(od);
        d.FieldByName("DODNIA").SetAsDateTime(doDnia);
        d.FieldByName("IDORYG").SetAsString(id[0]);
        d.FieldByName("IDKOPIA").SetAsString(id[1]);
        d.FieldByName("SERIADOK").SetAsString(seria);
        d.FieldByName("NUMERDOK").SetAsString(numer);
        d.FieldByName("ORYGINAL").SetAsString(FdmZUS->IdentyfikatorZLA(oryginal, id[0]));
        d.FieldByName("KOPIA").SetAsString(FdmZUS->IdentyfikatorZLA(kopia, id[1]));
        FdmZwolnienia->DokumentyZapisz();
    } catch (...) {
        if (Editing(d))
            FdmZwolnienia->DokumentyAnuluj();
        throw;
    }
    DodajAnulowanie(id[2], seria, numer);
}

bool TfrmZwolnienia::TrybBlednego() const
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    return !z.FieldByName("SaDaneWysylki").AsBoolean() && TrimmedText(z, "TRYB") == "A" &&
           TrimmedText(z, "OBSLUGABLEDOW") == "T";
}

int TfrmZwolnienia::PrzypadekPoprzedniejWysylki()
{
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    if (!MaWiersz(pl))
        return 0;
    return static_cast<int>(
        FdmZwolnienia->PrzypadekWysylki(FieldInt(pl, "NUMER"), FieldInt(pl, "LP"), FieldInt(pl, "WYSYLKA") - 1));
}

void TfrmZwolnienia::PrzekazDoBledow()
{
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    const bool przekazane = TrimmedText(z, "OBSLUGABLEDOW") == "T";
    if (!przekazane && (TrimmedText(z, "BSERIADOK").empty() || TrimmedText(z, "BNUMERDOK").empty()))
        throw Error("Brak serii / numeru błędnego zwolnienia");
    // Both texts are built before the row changes, so a refused build leaves it as it was.
    std::string oryginal, kopia;
    if (!przekazane) {
        const TDateTime od = FieldDate(z, "ODDNIA"), doDnia = FieldDate(z, "DODNIA");
        int szpital = 0;
        TDateTime szpitalOd = 0, szpitalDo = 0;
        if (FieldInt(z, "SZPITAL") > 0)
            szpital = 1;
        else if (!Pusta(z, "SzpitalOd")) {
            szpitalOd = FieldDate(z, "SzpitalOd");
            szpitalDo = Pusta(z, "SzpitalDo") ? 0 : FieldDate(z, "SzpitalDo");
        }
        const std::string seria = TrimmedText(z, "BSERIADOK"), numer = TrimmedText(z, "BNUMERDOK");
        oryginal = FdmZUS->UtworzZLA(true, "0", od, doDnia, szpital, szpitalOd, szpitalDo, seria, numer, true, "", "");
        kopia = FdmZUS->UtworzZLA(false, "0", od, doDnia, szpital, szpitalOd, szpitalDo, seria, numer, true, "", "");
    }
    if (!Editing(z))
        z.Edit();
    z.FieldByName("OBSLUGABLEDOW").SetAsString(przekazane ? "" : "T");
    z.FieldByName("BLEDYO").SetAsString(oryginal);
    z.FieldByName("BLEDYK").SetAsString(kopia);
    UpdateFormState();
}

void TfrmZwolnienia::WczytajPrzyczynyAnulowania()
{
    const std::string tekst = FdmZUS->SlownikPrzyczynyAnulowania();
    if (tekst.empty() && !FdmZUS->LastError().empty())
        throw Error(FdmZUS->LastError());
    std::vector<std::string> linie;
    std::string linia;
    for (char c : tekst) {
        if (c == '\r' || c == '\n') {
            if (!linia.empty())
                linie.push_back(linia);
            linia.clear();
        } else {
            linia += c;
        }
    }
    if (!linia.empty())
        linie.push_back(linia);
    przyczyny_ = linie;
    KODANULOWANIA->SetLocalDictionary(przyczyny_);
}

void TfrmZwolnienia::UbezpieczonyLeftButtonClick()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    TQelProgram* program = TQelProgram::Current();
    o.args = {Arg(std::string()), Arg(std::string()), Arg(false), Arg(std::string()),
              Arg(program ? program->OrgUnitKey() : 0)};
    std::int64_t wybrany = 0;
    o.onSetResult = [&](TqelForm& f) {
        auto* seek = qobject_cast<TskPacjenci*>(&f);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        if (ds && MaWiersz(*ds))
            wybrany = FieldInt(*ds, "KLUCZ");
    };
    FormRef<TskPacjenci> wybor;
    ExecuteForm(wybor, o);
    if (wybor)
        ReleaseForm(wybor);
    if (wybrany > 0) {
        FdmZwolnienia->OpiszUbezpieczonego(wybrany);
        UpdateFormState();
    }
}

void TfrmZwolnienia::UbezpieczonyRightButtonClick()
{
    // The button is never shown: the insured person is reset by choosing the patient.
}

void TfrmZwolnienia::grdPlatnicyDblClick()
{
    if (actAktualnoscPlatnika->isEnabled())
        actAktualnoscPlatnika->Execute();
}

void TfrmZwolnienia::PokazXMLPola(TQelClientDataSet& ds, const char* pole, const char* tytul)
{
    const std::string tekst = MaWiersz(ds) ? FieldText(ds, pole) : std::string();
    PokazXML(tekst, tytul);
}

bool TfrmZwolnienia::Edycja() const
{
    return FdmZwolnienia && (Editing(FdmZwolnienia->Zwolnienia) || Editing(FdmZwolnienia->Dokumenty));
}

void TfrmZwolnienia::PokazPolaZwolnienia()
{
    if (!FdmZwolnienia)
        return;
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    const bool jest = MaWiersz(z) || Editing(z);
    const bool szpital = jest && TrimmedText(z, "SZPITAL") == "1";
    szpitalZPola_ = true;
    static_cast<QCheckBox*>(cbSzpital)->setChecked(szpital);
    szpitalZPola_ = false;
    for (QWidget* w : {static_cast<QWidget*>(lblSzpitalOd), SzpitalOd, static_cast<QWidget*>(lblSzpitalDo), SzpitalDo})
        w->setVisible(!szpital);
    const bool kraj = jest && TrimmedText(z, "UbTypDowodu") == "2";
    lblUBKraj->setVisible(kraj);
    UBKraj->setVisible(kraj);
}

WejscieStanowZwolnien TfrmZwolnienia::Wejscie() const
{
    WejscieStanowZwolnien we;
    TQelOpenDataObject& o = *FOpenDataObject;
    we.obiektWizyty = FobjDaneWizyty != nullptr;
    if (FobjDaneWizyty) {
        we.jestPobyt = MaWiersz(FobjDaneWizyty->dmPobyty().Pobyty);
        we.wizytaAnulowana = FobjDaneWizyty->WizytaAnulowana;
    }
    we.lekarz = FdmZwolnienia->Lekarz;
    we.pacjent = o.IntOf("Pacjent");
    we.pobyt = o.IntOf("Pobyt");
    we.zaklad = o.IntOf("Zaklad");
    we.wizyta = o.IntOf("Wizyta");
    we.edycja = Edycja();
    we.zalogowany = FdmZUS->Zalogowany();
    we.wCzasieOperacji = FWCzasieOperacji;
    we.stronaWysylek = pcZwolnienia->currentWidget() == tsWysylki;
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    if (MaWiersz(z) || Editing(z)) {
        auto& zw = we.zwolnienie;
        zw.jest = true;
        zw.pacjent = FieldInt(z, "PACJENT");
        zw.pobyt = FieldInt(z, "POBYT");
        zw.zaklad = FieldInt(z, "ZAKLAD");
        zw.wizyta = FieldInt(z, "WIZYTA");
        zw.tryb = TrimmedText(z, "TRYB");
        zw.obslugaBledow = TrimmedText(z, "OBSLUGABLEDOW");
        zw.przypadek = static_cast<int>(FieldInt(z, "PRZYPADEK"));
        zw.saDaneWysylki = z.FieldByName("SaDaneWysylki").AsBoolean();
        zw.wyslanoDoZus = z.FieldByName("WyslanoDoZus").AsBoolean();
        zw.saDoWyslania = z.FieldByName("SaDoWyslania").AsBoolean();
        zw.saBledy = z.FieldByName("SaBledy").AsBoolean();
        zw.brakNumeracji = z.FieldByName("BrakNumeracji").AsBoolean();
    }
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    if (MaWiersz(pl)) {
        we.platnik.jest = true;
        we.platnik.status = TrimmedText(pl, "STATUS");
        we.platnik.pue = TrimmedText(pl, "PUE");
    }
    TQelClientDataSet& wy = FdmZwolnienia->Wysylki;
    if (MaWiersz(wy)) {
        we.wysylka.jest = true;
        we.wysylka.status = TrimmedText(wy, "STATUS");
        we.wysylka.ostatnia = wy.FieldByName("OstatniaWysylka").AsBoolean();
    }
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    if (MaWiersz(d)) {
        we.dokument.jest = true;
        we.dokument.kopia = !FieldText(d, "KOPIA").empty();
        we.dokument.podpisanyOryginal = !FieldText(d, "PORYGINAL").empty();
        we.dokument.upp = !FieldText(d, "UPPO").empty();
    }
    return we;
}

void TfrmZwolnienia::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!FdmZwolnienia)
        return;
    const WejscieStanowZwolnien we = Wejscie();
    const StanyZwolnien s = StanyFormyZwolnien(we);
    SetSystemState("WIZYTADOSTEPNA", s.wizytaDostepna);
    for (const auto& [nazwa, wartosc] : s.formy)
        SetFormState(nazwa, wartosc);
    PokazPolaZwolnienia();
    const bool edit = StanNazwany(s.formy, "EDIT");
    Nawigator->setEnabled(!edit && !FWCzasieOperacji);
    Ubezpieczony->SetLeftButtonVisible(StanNazwany(s.formy, "BIEZACEZWOLNIENIE") &&
                                       StanNazwany(s.formy, "JESTZWOLNIENIE") && !StanNazwany(s.formy, "SADANEZUS") &&
                                       !StanNazwany(s.formy, "WYSLANODOZUS") &&
                                       !StanNazwany(s.formy, "ANULOWANAWIZYTA"));
    Ubezpieczony->SetRightButtonVisible(false);
    actDoBledow->setText(we.zwolnienie.obslugaBledow != "T" ? QStringLiteral("Zapamiętaj dane zwolnienia jako błędne")
                                                             : QStringLiteral("Usuń informację o błędnym zwolnieniu"));
    lblZUS->setText(QString::fromStdString(
        OpisPolaczeniaZUS(we.zalogowany, FdmZUS->StartSesji(), FdmZUS->OstatniaAktywnosc(), Now())));
}

void TfrmZwolnienia::CheckClose()
{
    if (FWCzasieOperacji)
        throw SilentAbort();
    UpdateFormState();
    TqelEditForm::CheckClose();
}

void TfrmZwolnienia::closeEvent(QCloseEvent* event)
{
    // Nothing closes the form under a running exchange, not even from outside.
    if (FWCzasieOperacji) {
        event->ignore();
        return;
    }
    TqelEditForm::closeEvent(event);
    if (!event->isAccepted() || !FdmZwolnienia)
        return;
    FdmZwolnienia->SynchronizacjaZwolnienia = false;
    RunHandler([this] { WylogujZZUS(); });
}

void ZarejestrujZwolnienia()
{
    if (!FormFactoryRegistered("TfrmZwolnienia"))
        RegisterFormFactory("TfrmZwolnienia", [] { return new TfrmZwolnienia(); });
}

} // namespace qel
