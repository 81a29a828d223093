/*
 * Prints a patient's sick-leave certificate in three forms, from layouts built in code as JSON
 * text. The constructor creates one report per code and ties it to a begin handler; Install then
 * takes the visit's modules and gives each report its dataset. A starting report's handler opens
 * the page's current certificate in the form's own module, and for ZWL and UNW also the documents
 * to print. As those are walked, the payer dataset follows the current document. Install must run
 * before a begin handler, which uses the modules untested.
 */
#include "pZwolnienia.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZwolnienia.h"
#include "oDaneWizyty.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace qel {

namespace {

// Raised in three cases: the page has no current certificate, the form's own module finds no row
// for its keys, or no document meets the kind and the conditions.
constexpr const char* kBrakDanych = "Brak danych zwolnienia";

// --- the built-in layouts ------------------------------------------------------

struct Obiekt {
    // The three flags are read by place as bold, framed, wrapped: 9, true, true, false, "center"
    // gives size 9, bold, framed, unwrapped and centred. A print condition is not an argument and
    // has to be set on the finished object.
    Obiekt(double x_, double y_, double w_, double h_, std::string tekst_, double rozmiar_ = 8, bool gruby_ = false,
           bool ramka_ = false, bool zawijaj_ = false, const char* wyrownanie_ = "left")
        : x(x_), y(y_), w(w_), h(h_), tekst(std::move(tekst_)), rozmiar(rozmiar_), gruby(gruby_), ramka(ramka_),
          zawijaj(zawijaj_), wyrownanie(wyrownanie_)
    {
    }
    double x, y, w, h;
    std::string tekst;
    double rozmiar;
    bool gruby, ramka, zawijaj;
    const char* wyrownanie;
    std::string drukujGdy;
};

QJsonObject Json(const Obiekt& o)
{
    QJsonObject j{{"type", "text"},
                  {"x", o.x},
                  {"y", o.y},
                  {"width", o.w},
                  {"height", o.h},
                  {"text", QString::fromStdString(o.tekst)},
                  {"align", o.wyrownanie},
                  {"valign", "middle"},
                  {"font", QJsonObject{{"size", o.rozmiar}, {"bold", o.gruby}}}};
    if (o.ramka)
        j["frame"] = true;
    if (o.zawijaj)
        j["wrap"] = true;
    if (!o.drukujGdy.empty())
        j["printWhen"] = QString::fromStdString(o.drukujGdy);
    return j;
}

// Wraps the objects into one masterData band over the dataset zbior; wysokosc has to reach below
// the lowest object. Except for Właściciel, the names under datasets are the ones DodajZbiory
// gives the engine, so a rename has to be made in both places.
std::string Uklad(const char* nazwa, QJsonObject strona, const char* zbior, double wysokosc,
                  const std::vector<Obiekt>& obiekty)
{
    QJsonArray a;
    for (const Obiekt& o : obiekty)
        a.append(Json(o));
    QJsonObject uklad{{"name", nazwa},
                      {"page", strona},
                      {"font", QJsonObject{{"family", "DejaVu Sans"}, {"size", 8}}},
                      {"datasets", QJsonArray{"Zwolnienie", "Dokumenty", "Platnicy", "Pacjent", "Właściciel"}},
                      {"bands", QJsonObject{{"masterData", QJsonObject{{"dataset", zbior},
                                                                       {"height", wysokosc},
                                                                       {"objects", a}}}}}};
    return QJsonDocument(uklad).toJson(QJsonDocument::Compact).toStdString();
}

QJsonObject A4() { return QJsonObject{{"size", "A4"}, {"margins", QJsonArray{10, 8, 10, 8}}}; }

// Fills the form downwards with a running y: below the fixed heading, a row is put at y and moves
// it on. The order of the calls is therefore the order on paper, and a row added in the middle
// shifts what follows.
std::string UkladZWL()
{
    std::vector<Obiekt> o;
    o.push_back(Obiekt{0, 0, 120, 6, "ZAKŁAD UBEZPIECZEŃ SPOŁECZNYCH", 11, true});
    o.push_back(Obiekt{130, 0, 60, 6, "ZUS ZLA", 14, true, false, false, "right"});
    o.push_back(Obiekt{0, 7, 190, 4, "Wypełnić tylko pola jasne w wyznaczonych kratkach dużymi drukowanymi literami czarnym "
                               "lub niebieskim kolorem",
                 6.5});
    o.push_back(Obiekt{0, 12, 25, 6, "ZUS ZLA", 9, true, true, false, "center"});
    o.push_back(Obiekt{25, 12, 15, 6, "  Seria", 8});
    o.push_back(Obiekt{40, 12, 15, 6, "[Dokumenty.SERIADOK]", 9, true, true, false, "center"});
    o.push_back(Obiekt{55, 12, 10, 6, "  Nr", 8});
    o.push_back(Obiekt{65, 12, 35, 6, "[Dokumenty.NUMERDOK]", 9, true, true, false, "center"});
    o.push_back(Obiekt{130, 12, 60, 6, "ORYGINAŁ", 9, true, true, false, "center"});
    o.push_back(Obiekt{0, 20, 120, 7, "ZAŚWIADCZENIE LEKARSKIE", 12, true, true, false, "center"});
    o.push_back(Obiekt{130, 19, 60, 4, "POUFNE", 7, true, false, false, "center"});
    o.push_back(Obiekt{130, 23, 60, 4, "DRUK ŚCISŁEGO ZARACHOWANIA", 7, true, false, false, "center"});
    double y = 29;
    const double krok = 5.2;
    auto sekcja = [&](const char* tekst) {
        o.push_back(Obiekt{0, y, 190, krok, tekst, 8, true, true});
        y += krok;
    };
    // One numbered row: the label in the left 100 units, the value in the right 90. With a
    // condition, the frame goes to a separate blank object drawn first, and the value is added
    // unframed on top of it.
    auto pole = [&](const char* opis, const std::string& wartosc, const std::string& drukujGdy = {}) {
        o.push_back(Obiekt{0, y, 100, krok, opis, 7});
        // A value printed only when its condition holds keeps its empty box.
        if (!drukujGdy.empty())
            o.push_back(Obiekt{100, y, 90, krok, "", 8, false, true});
        Obiekt w{100, y, 90, krok, wartosc, 8, false, drukujGdy.empty()};
        w.drukujGdy = drukujGdy;
        o.push_back(w);
        y += krok;
    };
    sekcja("  DANE IDENTYFIKACYJNE UBEZPIECZONEGO");
    pole("01. PESEL ubezpieczonego", "[Zwolnienie.UbPesel]");
    pole("02. Imię pierwsze ubezpieczonego", "[Zwolnienie.UbImie]");
    pole("03. Nazwisko ubezpieczonego", "[Zwolnienie.UbNazwisko]");
    pole("04. Ubezpieczony w (1)", "[Zwolnienie.UBEZPIECZONY]");
    pole("05. NIP / Seria i numer paszportu (2)", "[Zwolnienie.UbDowod]");
    pole("06. Data urodzenia ubezpieczonego (dd/mm/rrrr)", "[Zwolnienie.UbDataUr|dd/mm/yyyy]");
    sekcja("  DANE ADRESOWE UBEZPIECZONEGO (3)");
    pole("07. Kod pocztowy", "[Zwolnienie.UbKodPoczt]");
    pole("08. Miejscowość", "[Zwolnienie.UbMiejscowosc]");
    pole("09. Ulica", "[Zwolnienie.UbUlica]");
    pole("10. Numer domu", "[Zwolnienie.UbDom]");
    pole("11. Numer lokalu", "[Zwolnienie.UbLokal]");
    sekcja("  DANE O NIEZDOLNOŚCI DO PRACY");
    pole("12. Niezdolność do pracy od (dd/mm/rrrr)", "[Dokumenty.ODDNIA|dd/mm/yyyy]");
    pole("13. Niezdolność do pracy do (dd/mm/rrrr)", "[Dokumenty.DODNIA|dd/mm/yyyy]");
    pole("14. Pobyt w szpitalu od (dd/mm/rrrr)", "[Zwolnienie.SzpitalOdS]");
    pole("15. Pobyt w szpitalu do (dd/mm/rrrr)", "[Zwolnienie.SzpitalDoS]");
    pole("16. Wskazania lekarskie (4)", "[Zwolnienie.WSKAZANIA]");
    o.push_back(Obiekt{0, y, 100, krok, "17. Kody (5)", 7});
    // Four boxes side by side at x = 100, 110, 120 and 130 hold KOD1 to KOD4. They do not go
    // through pole, so y is moved on by hand once the row is complete.
    for (int i = 0; i < 4; ++i)
        o.push_back(Obiekt{100.0 + 10 * i, y, 10, krok, "[Zwolnienie.KOD" + std::to_string(i + 1) + "]", 8, false, true,
                     false, "center"});
    y += krok;
    pole("18. Numer statystyczny choroby", "XXX");
    // For KREWNY = 0 the condition fails and just the blank frame prints; for KREWNY = 2 the 2
    // appears inside it.
    pole("19. Kod pokrewieństwa osoby pod opieką (6)", "[Zwolnienie.KREWNY]", "[Zwolnienie.KREWNY] <> 0");
    pole("20. Data urodzenia osoby pod opieką (dd/mm/rrrr)", "[Zwolnienie.OpDataUrS]");
    sekcja("  DANE PŁATNIKA");
    pole("21. Rodzaj identyfikatora płatnika (7)", "[Platnicy.RodzajIdentyfikatora]");
    pole("22. Identyfikator płatnika (8)", "[Platnicy.IdPlatnika]");
    sekcja("  PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ");
    pole("23. Nazwa skrócona", "[Właściciel.NAZWA]");
    pole("24. Kod pocztowy", "[Właściciel.ADRKODPOCZTOWY]");
    pole("25. Miejscowość", "[Właściciel.ADRMIEJSCOWOSC]");
    pole("26. Ulica", "[Właściciel.ADRULICA]");
    pole("27. Numer domu", "[Właściciel.ADRDOM]");
    pole("28. Numer lokalu", "[Właściciel.ADRLOKAL]");
    sekcja("  DANE LEKARZA");
    pole("29. Identyfikator lekarza", "[Zwolnienie.LekSymbol]");
    pole("30. Imię lekarza", "[Zwolnienie.LekImie]");
    pole("31. Nazwisko lekarza", "[Zwolnienie.LekNazwisko]");
    pole("32. Data wystawienia dokumentu (dd/mm/rrrr)", "[Zwolnienie.DATA|dd/mm/yyyy]");
    o.push_back(Obiekt{0, y, 100, 12, "  34. Podpis i pieczęć lekarza", 7, false, true});
    y += 13;
    for (const char* przypis :
         {"(1) ZUS - wpisać 1 / KRUS - 2 / innym w Polsce - 3 / w innym państwie - 4",
          "(2) Wypełnić tylko w przypadku, gdy nie nadano Pesel",
          "(3) Adres pobytu w czasie trwania niezdolności do pracy",
          "(4) Chory powinien leżeć - wpisać 1 / chory może chodzić - 2", "(5) Wpisać odpowiedni kod A, B, C, D, E",
          "(6) Jeśli dziecko - wpisać 1, małżonek, rodzice, ojczym, macocha, teściowie,",
          "       dziadkowie, wnuki, rodzeństwo - 2, inne osoby - 3",
          "(7)NIP - wpisać 1, PESEL - 2, seria i numer paszportu - 3",
          "(8) Należy wpisać (bez kresek) NIP lub PESEL lub serię i numer paszportu"}) {
        o.push_back(Obiekt{0, y, 190, 3, przypis, 6});
        y += 3;
    }
    o.push_back(Obiekt{150, y + 1, 40, 4, "Strona 1/1", 7, false, false, false, "right"});
    // The 38 rows of 5.2 bring y from 29 to 226.6, the signature box to 239.6 and the nine note
    // lines to 266.6, so the band is 272.6 high. A4 less its margins has 297 - 16 = 281, leaving
    // 8.4: one more row fits, two do not.
    return Uklad("Zwolnienie pacjenta", A4(), "Dokumenty", y + 6, o);
}

std::string UkladUNW()
{
    std::vector<Obiekt> o;
    o.push_back(Obiekt{0, 0, 120, 6, "ZAKŁAD UBEZPIECZEŃ SPOŁECZNYCH", 11, true});
    o.push_back(Obiekt{130, 0, 60, 6, "ZUS AZLA", 14, true, false, false, "right"});
    o.push_back(Obiekt{0, 10, 45, 6, "Seria i numer ZUS ZLA : ", 9});
    o.push_back(Obiekt{45, 10, 60, 6, "[Dokumenty.SERIADOK]  [Dokumenty.NUMERDOK]", 9, true});
    o.push_back(Obiekt{0, 20, 190, 8, "ANULOWANIE ZAŚWIADCZENIA LEKARSKIEGO", 13, true, false, false, "center"});
    o.push_back(Obiekt{0, 32, 190, 6, "  DANE LEKARZA", 8, true, true});
    const std::pair<const char*, const char*> lekarz[] = {{"1. Identyfikator lekarza", "[Zwolnienie.LekSymbol]"},
                                                          {"2. Imię lekarza", "[Zwolnienie.LekImie]"},
                                                          {"3. Nazwisko lekarza", "[Zwolnienie.LekNazwisko]"}};
    double y = 38;
    for (const auto& [opis, wartosc] : lekarz) {
        o.push_back(Obiekt{0, y, 70, 6, opis, 8});
        o.push_back(Obiekt{70, y, 120, 6, wartosc, 9, false, true});
        y += 6;
    }
    y += 6;
    o.push_back(Obiekt{0, y, 42, 6, "Oświadczam, że w dniu : ", 9});
    o.push_back(Obiekt{42, y, 22, 6, "[Zwolnienie.DATA|dd/mm/yyyy]", 9, true});
    o.push_back(Obiekt{64, y, 126, 6, " anulowane zostało zaświadczenie lekarskie ", 9});
    y += 14;
    o.push_back(Obiekt{120, y, 70, 16, "  Podpis i pieczęć lekarza", 7, false, true});
    y += 20;
    o.push_back(Obiekt{0, y, 190, 6, "Uzasadnienie anulowania", 8, true});
    // The reason may take several lines, hence the wrapped box 18 high; it ends at y + 24, and the
    // step of 26 leaves 2 before the page number.
    o.push_back(Obiekt{0, y + 6, 190, 18, "[Zwolnienie.PRZYCZYNAANULOWANIA]", 9, false, true, true});
    y += 26;
    o.push_back(Obiekt{150, y, 40, 4, "Strona 1/1", 7, false, false, false, "right"});
    return Uklad("Anulowanie zwolnienia", A4(), "Dokumenty", y + 6, o);
}

std::string UkladSTR()
{
    // The boxes of the pre-printed blank: values only.
    std::vector<Obiekt> o;
    // Each entry is a field with the x and y of its place on the blank, so the numbers follow the
    // paper. The lowest row, at 66 and 5 high, ends at 71, within the band height of 80.
    const std::pair<const char*, std::pair<double, double>> pola[] = {
        {"[Zwolnienie.UbPesel]", {10, 20}},        {"[Zwolnienie.UbImie]", {60, 20}},
        {"[Zwolnienie.UbNazwisko]", {110, 20}},    {"[Zwolnienie.UBEZPIECZONY]", {180, 20}},
        {"[Zwolnienie.UbTypDowodu]", {10, 28}},    {"[Zwolnienie.UbDowod]", {20, 28}},
        {"[Zwolnienie.UbDataUrS]", {80, 28}},      {"[Zwolnienie.PLT_KODPOCZT]", {10, 36}},
        {"[Zwolnienie.PLT_MIEJSC]", {30, 36}},     {"[Zwolnienie.PLT_ULICA]", {90, 36}},
        {"[Zwolnienie.PLT_DOM]", {150, 36}},       {"[Zwolnienie.PLT_LOKAL]", {170, 36}},
        {"[Zwolnienie.OdDniaS]", {10, 46}},        {"[Zwolnienie.DoDniaS]", {45, 46}},
        {"[Zwolnienie.SZPITAL]", {80, 46}},        {"[Zwolnienie.WSKAZANIA]", {95, 46}},
        {"[Zwolnienie.KOD1]", {110, 46}},          {"[Zwolnienie.KOD2]", {117, 46}},
        {"[Zwolnienie.KOD3]", {124, 46}},          {"[Zwolnienie.KOD4]", {131, 46}},
        {"[Zwolnienie.CHOROBA]", {145, 46}},       {"[Zwolnienie.KREWNY]", {165, 46}},
        {"[Zwolnienie.OpDataUrS]", {175, 46}},     {"[Zwolnienie.PLT_NIP]", {10, 56}},
        {"[Zwolnienie.LekSymbol]", {10, 66}},      {"[Zwolnienie.DataS]", {80, 66}},
    };
    for (const auto& [wartosc, miejsce] : pola)
        o.push_back(Obiekt{miejsce.first, miejsce.second, 48, 5, wartosc, 9});
    const QJsonObject blankiet{{"size", "custom"}, {"width", 210}, {"height", 100},
                               {"margins", QJsonArray{0, 0, 0, 0}}};
    return Uklad("Zwolnienie pacjenta - stara wersja", blankiet, "Zwolnienie", 80, o);
}

} // namespace

std::string UkladZwolnien(const std::string& kod)
{
    if (kod == "ZWL")
        return UkladZWL();
    if (kod == "UNW")
        return UkladUNW();
    if (kod == "STR")
        return UkladSTR();
    return {};
}

// --- the form --------------------------------------------------------------------

TprnZwolnienia::TprnZwolnienia(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnZwolnienia");
    setWindowTitle(QStringLiteral("Drukowanie zwolnień"));
    DefinitionType = "ZWL";
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNRECEPTY");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    FobjZwolnienia = std::make_unique<TQelOpenDataObject>();

    tsWarunki_ = new QWidget(this);
    tsWarunki_->setObjectName("tsWarunkiZwolnien");
    tsWarunki_->setWindowTitle(QStringLiteral("Warunki"));
    auto* l = new QVBoxLayout(tsWarunki_);
    Zakres = new TQelRadioGroup(tsWarunki_);
    Zakres->setObjectName("Zakres");
    Zakres->SetCaption("Zakres");
    Zakres->SetItems({"Bieżący płatnik", "Wszyscy płatnicy", "Płatnicy bez profilu w PUE",
                      "Płatnicy z wyłączonym powiadamianiem"});
    Zakres->SetItemIndex(1);
    l->addWidget(Zakres);
    TylkoOstatniaWysylka = new QCheckBox(QStringLiteral("Tylko ostatnia wysyłka"), tsWarunki_);
    TylkoOstatniaWysylka->setObjectName("TylkoOstatniaWysylka");
    TylkoOstatniaWysylka->setChecked(true);
    l->addWidget(TylkoOstatniaWysylka);
    l->addStretch(1);
    tsWarunki_->hide();

    const struct {
        const char* kod;
        const char* nazwa;
        void (TprnZwolnienia::*poczatek)();
    } raporty[] = {{"ZWL", "Zwolnienie pacjenta", &TprnZwolnienia::qelZwolnienieBegin},
                   {"UNW", "Anulowanie zwolnienia", &TprnZwolnienia::qelUniewaznienieBegin},
                   {"STR", "Zwolnienie pacjenta - stara wersja", &TprnZwolnienia::qelStareBegin}};
    for (const auto& r : raporty) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kod;
        report->Caption = r.nazwa;
        report->Report = UkladZwolnien(r.kod);
        const bool stara = std::string(r.kod) == "STR";
        report->StandardVisible = !stara;
        report->SqlVisible = false;
        report->ConditionTab = stara ? nullptr : tsWarunki_;
        // The handler pointer is copied into the lambda because the table is local to the
        // constructor and is gone when a report starts; a captured reference to r would dangle.
        report->OnBegin = [this, poczatek = r.poczatek](TQelReport&) { (this->*poczatek)(); };
        AddReport(std::move(report));
    }
    // Each document prints with its own payer.
    Engine().OnBeforeMasterRecord = [this](TQelClientDataSet& master) {
        // The STR report's main dataset is Zwolnienia, so its records pass without a payer
        // look-up. Before Install the module does not exist yet, hence the first test.
        if (FdmZwolnieniaDruk && &master == &FdmZwolnieniaDruk->Dokumenty)
            srcDokumentyDataChange();
    };
}

// The engine's hook and the observer both capture this form, so they go first; the observer has to
// be removed while Dokumenty still exists. obserwator_ is -1 if Install never added one. The
// destructor stands here because the header only forward-declares TdmZwolnienia, and unique_ptr
// needs the full type to delete it.
TprnZwolnienia::~TprnZwolnienia()
{
    Engine().OnBeforeMasterRecord = nullptr;
    if (FdmZwolnieniaDruk && obserwator_ >= 0)
        FdmZwolnieniaDruk->Dokumenty.RemoveDataObserver(obserwator_);
    FdmZwolnieniaDruk.reset();
}

// Runs after the base has handled the request and only adds to it: group L gets SEEK, and nothing
// is taken away here. Without a running program the group passed on is empty.
void TprnZwolnienia::SetUserRights(const UserRightsRequest& request)
{
    TqelReportForm::SetUserRights(request);
    TQelProgram* program = TQelProgram::Current();
    if (GrupaDlaUprawnien(program ? program->UserGroup() : std::string(), ParamObject()) == "L")
        SetUserState("SEEK", true);
}

// The set-up is skipped once the form is installed. The visit object must carry dmPacjenci and
// dmZwolnienia under those names and a function that makes further sick-leave modules; otherwise
// an Error leaves before the base Install runs.
void TprnZwolnienia::Install()
{
    if (!Installed()) {
        TQelOpenDataObject* o = ParamObject();
        if (!o)
            throw Error("Brak danych wizyty");
        auto* pacjenci = o->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci");
        auto* zwolnienia = o->GetQelObjectAs<ModulNazwany<ModulZwolnien>>("dmZwolnienia");
        auto* biezace = zwolnienia ? dynamic_cast<TdmZwolnienia*>(zwolnienia->modul) : nullptr;
        auto* wizyta = dynamic_cast<TobjDaneWizyty*>(o);
        if (!pacjenci || !pacjenci->modul || !biezace || !wizyta || !wizyta->UtworzModulZwolnien)
            throw Error("Brak modułu zwolnień");
        // Borrowed from the visit, not owned: this object, its module and its patient rows must
        // outlive the form. The office window therefore deletes forms still working on its session
        // object before it releases that object.
        FobjZewnetrzny = o;
        FdmZwolnieniaBiezace = biezace;
        pacjenci_ = &pacjenci->modul->Pacjenci;
        std::unique_ptr<ModulZwolnien> modul = wizyta->UtworzModulZwolnien();
        auto* wlasny = dynamic_cast<TdmZwolnienia*>(modul.get());
        if (!wlasny)
            throw Error("Brak modułu zwolnień");
        // Ownership moves only after the cast has succeeded; on a failed cast modul still owns the
        // object and deletes it as the Error leaves. Nothing that can throw may come between
        // release and reset.
        modul.release();
        FdmZwolnieniaDruk.reset(wlasny);
        FdmZwolnieniaDruk->Pacjenci = pacjenci_;
        FdmZwolnieniaDruk->SynchronizacjaZwolnienia = false;
        obserwator_ = FdmZwolnieniaDruk->Dokumenty.AddDataObserver([this] { srcDokumentyDataChange(); });
        // The reports exist since the constructor, but their datasets only now. The choice has to
        // agree with the dataset named in each layout: Zwolnienie for STR, Dokumenty for the other
        // two.
        for (const auto& r : Reports())
            r->MainDataSet = r->ReportType == "STR" ? &FdmZwolnieniaDruk->Zwolnienia : &FdmZwolnieniaDruk->Dokumenty;
    }
    TqelReportForm::Install();
}

// Puts Platnicy on the payer of the current document. It is reached from the dataset's observer,
// from the engine before a main record and from OtworzDokumenty, so it may run several times for
// one row.
void TprnZwolnienia::srcDokumentyDataChange()
{
    TQelClientDataSet& d = FdmZwolnieniaDruk->Dokumenty;
    if (!d.Active() || d.IsEmpty())
        return;
    const std::int64_t numer = FieldInt(d, "NUMER"), platnik = FieldInt(d, "PLATNIK");
    TQelClientDataSet& pl = FdmZwolnieniaDruk->Platnicy;
    // For a document with NUMER 41 and PLATNIK 2, a Platnicy row with NUMER 41 and LP 2 is already
    // right and nothing is read again. Both keys count, as another certificate may have the same
    // LP.
    if (pl.Active() && !pl.IsEmpty() && FieldInt(pl, "NUMER") == numer && FieldInt(pl, "LP") == platnik)
        return;
    FdmZwolnieniaDruk->PlatnikDokumentu(numer, platnik);
}

void TprnZwolnienia::OtworzZwolnienie()
{
    TQelClientDataSet& biezace = FdmZwolnieniaBiezace->Zwolnienia;
    if (!biezace.Active() || biezace.IsEmpty())
        throw Error(kBrakDanych);
    // The copy comes first, as it brings the visit's values; made later, it could overwrite the
    // flag, the condition and the five keys set below.
    FobjZwolnienia->Copy(*FobjZewnetrzny);
    FobjZwolnienia->FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(true);
    FobjZwolnienia->FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(0);
    // The page's certificate, also one of another visit of the patient
    // (which the page offers for printing): its own keys.
    for (const auto& [pole, kolumna] : {std::pair{"Pacjent", "PACJENT"}, std::pair{"Pobyt", "POBYT"},
                                        std::pair{"Zaklad", "ZAKLAD"}, std::pair{"Wizyta", "WIZYTA"},
                                        std::pair{"Lp", "LP"}})
        FobjZwolnienia->FieldByName(pole).SetAsInteger(FieldInt(biezace, kolumna));
    FdmZwolnieniaDruk->ZwolnieniaOtworz(*FobjZwolnienia, false);
    if (!FdmZwolnieniaDruk->Zwolnienia.Active() || FdmZwolnieniaDruk->Zwolnienia.IsEmpty())
        throw Error(kBrakDanych);
    DodajZbiory();
}

// Needs OtworzZwolnienie first, which has made sure that the page has a current certificate; its
// number is read here without a test. Number and payer come from the page's module, so Bieżący
// płatnik means the payer current there. With no payer row the key is -1.
void TprnZwolnienia::OtworzDokumenty(const std::string& rodzaj)
{
    TQelClientDataSet& biezace = FdmZwolnieniaBiezace->Zwolnienia;
    TQelClientDataSet& platnicy = FdmZwolnieniaBiezace->Platnicy;
    const std::int64_t numer = FieldInt(biezace, "NUMER");
    const std::int64_t platnik = platnicy.Active() && !platnicy.IsEmpty() ? FieldInt(platnicy, "LP") : -1;
    const int zakres = Zakres->ItemIndex() < 0 ? 1 : Zakres->ItemIndex();
    FdmZwolnieniaDruk->DokumentyDoWydruku(numer, platnik, rodzaj, zakres, TylkoOstatniaWysylka->isChecked());
    TQelClientDataSet& d = FdmZwolnieniaDruk->Dokumenty;
    if (!d.Active() || d.IsEmpty())
        throw Error(kBrakDanych);
    d.First();
    // If the observer has already reacted to the move, the payer matches and this call returns at
    // once; otherwise it loads the payer of the first document.
    srcDokumentyDataChange();
}

void TprnZwolnienia::DodajZbiory()
{
    // These six columns are the ones fields 23 to 28 of the ZWL layout print from Właściciel. A
    // further owner field in the layout needs its column added here.
    EnsureOwnerFirmFields(OwnerDataSet(),
                          {"NAZWA", "ADRKODPOCZTOWY", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL"});
    TQelReportEngine& e = Engine();
    e.AddDataSet("Zwolnienie", &FdmZwolnieniaDruk->Zwolnienia);
    e.AddDataSet("Dokumenty", &FdmZwolnieniaDruk->Dokumenty);
    e.AddDataSet("Platnicy", &FdmZwolnieniaDruk->Platnicy);
    e.AddDataSet("Pacjent", pacjenci_);
}

void TprnZwolnienia::qelZwolnienieBegin()
{
    OtworzZwolnienie();
    OtworzDokumenty("ZLA");
}

void TprnZwolnienia::qelUniewaznienieBegin()
{
    OtworzZwolnienie();
    OtworzDokumenty("AZLA");
}

// Asks for no documents, so a certificate without any can still be printed this way, and the
// conditions page plays no part.
void TprnZwolnienia::qelStareBegin() { OtworzZwolnienie(); }

void ZarejestrujDrukZwolnien()
{
    if (!FormFactoryRegistered("TprnZwolnienia"))
        RegisterFormFactory("TprnZwolnienia", [] { return new TprnZwolnienia(); });
}

} // namespace qel
