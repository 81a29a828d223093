/*
 * Produces the print layouts of the medical record as JSON text: a page, variables, dataset names
 * and bands of objects placed by coordinates. UkladHistoriiChoroby takes a three-letter code; HCH
 * has its own builder, and the other codes of RodzajeHistoriiChoroby go to UkladOgolny, which
 * branches on the code. Both builders start from Szkielet and put their bands together with the
 * small helpers at the top. Names in square brackets stay in the text as placeholders for data.
 * Nothing is kept between calls except constant tables.
 */
#include "UkladyHistoriiChoroby.h"

#include <nlohmann/json.hpp>

#include <map>

namespace qel {

namespace {

using json = nlohmann::ordered_json;

// Positions and sizes are in the units of the page: A4 with margins of 10 leaves 190 across, the
// width that recurs below. Members of extra are copied by key, so one already set above is
// replaced, and a font comes as a whole object and is not merged.
json Tekst(const std::string& text, double x, double y, double w, double h, json extra = json::object())
{
    json o = {{"type", "text"}, {"text", text}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o[it.key()] = it.value();
    return o;
}
json Pogrubiony(const std::string& text, double x, double y, double w, double h = 5)
{
    return Tekst(text, x, y, w, h, {{"font", {{"bold", true}}}});
}
// The box starts at 0 and is w wide, so the text is centred on the page only when w is the
// printable width: 190 on A4, 90 on the narrow page.
json Tytul(const std::string& text, double y = 6, double size = 13, double w = 190)
{
    return Tekst(text, 0, y, w, 8, {{"align", "center"}, {"font", {{"size", size}, {"bold", true}}}});
}
// The objects are not checked against the height. Callers add it up by hand, so an object placed
// lower down needs a larger height too.
json Pasmo(double height, json objects)
{
    return {{"height", height}, {"objects", std::move(objects)}};
}
// Horizontal lines only: both ends get the same y.
json Linia(double x, double y, double x2)
{
    return {{"type", "line"}, {"x", x}, {"y", y}, {"x2", x2}, {"y2", y}};
}

// The patient header of every kind, from `y`.
void NaglowekPacjenta(json& objects, double y, double w = 190)
{
    // Three rows of 5, so the block ends at y + 15. The last row is split with a gap of 10: for w
    // = 190 the halves are 0 to 90 and 100 to 190, for w = 90 they are 0 to 40 and 50 to 90.
    objects.push_back(Tekst("Nazwisko i imię : [Pacjent.NazwiskoImie]", 0, y, w, 5));
    objects.push_back(Tekst("Adres : [Pacjent.Adres]", 0, y + 5, w, 5));
    objects.push_back(Tekst("Pesel : [Pacjent.Pesel]", 0, y + 10, w / 2 - 5, 5));
    objects.push_back(Tekst("Płeć : [Pacjent.Plec]", w / 2 + 5, y + 10, w / 2 - 5, 5));
}

// Title band: the owner firm, the title, the patient.
json PasmoTytulu(const std::string& tytul, bool pacjent = true, const std::string& podtytul = {}, double w = 190)
{
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, w, 5, {{"font", {{"size", 8}}}}));
    o.push_back(Tytul(tytul, 6, w < 190 ? 10 : 13, w));
    // The patient starts at 16, or at 22 below a subtitle that fills 14 to 20. With the patient
    // the band is therefore 33 or 39 high, and without 18 or 24. Callers that add rows underneath
    // build on these heights.
    double y = 16;
    if (!podtytul.empty()) {
        o.push_back(Tekst(podtytul, 0, 14, w, 6, {{"align", "center"}, {"font", {{"bold", true}}}}));
        y = 22;
    }
    if (pacjent)
        NaglowekPacjenta(o, y, w);
    return Pasmo(pacjent ? y + 17 : y + 2, o);
}

// This is filled during static initialisation, so a static initialiser in another source file
// cannot count on it being ready.
const std::vector<std::string> kWspolne = {"Pacjent", "PacjentMemoStandard", "Rysunki", "Właściciel"};

// Keyed by print code. The entry itself makes a code known: UZB adds no sets, yet without its
// empty entry ZbioryUkladuHistorii would return nothing for it, not even the common ones. The nine
// referral codes share one list.
std::map<std::string, std::vector<std::string>> Dalsze()
{
    const std::vector<std::string> skierowanie = {"Zlecenia", "ZleceniaMemo", "ProceduryZlecenia", "RuchPrzychodni"};
    return {
        {"HCH", {"BadaniePacjentaMemo", "DokumentyRozne", "PomiaryPobytu", "Recepty", "Rozpoznania", "RuchPrzychodni",
                 "RuchPrzychodniMemo", "SkladnikiZlecLabor", "WykonaneProcedury", "Zalecenia", "Zwolnienia"}},
        {"WNB", {"WykonaneProcedury", "WykonaneProceduryMemo"}},
        {"ZLC", {"Zlecenia"}},
        {"WZL", {"Zlecenia", "ProceduryZlecenia"}},
        {"WLB", {"Zlecenia", "SkladnikiZlecLabor"}},
        {"LBR", {"Zlecenia", "SkladnikiZlecLabor"}},
        {"DNP", {"BadaniePacjentaMemo", "RuchPrzychodni", "RuchPrzychodniMemo"}},
        {"LBZ", {"BadaniaLaboratorium"}},
        {"UZB", {}},
        {"LKR", {"BadaniePacjentaMemo", "Rozpoznania", "RuchPrzychodni", "RuchPrzychodniMemo"}},
        {"RLK", {"BadaniePacjentaMemo", "Rozpoznania", "RuchPrzychodni", "RuchPrzychodniMemo", "ProceduryRehab"}},
        {"SKS", skierowanie}, {"KSR", skierowanie}, {"KS1", skierowanie}, {"SKD", skierowanie},
        {"KDR", skierowanie}, {"KD1", skierowanie}, {"SKH", skierowanie}, {"KHR", skierowanie},
        {"KH1", skierowanie},
        {"SKR", {"RuchPrzychodni", "RuchPrzychodniMemo"}},
        {"DRH", {"Zlecenia", "ZleceniaMemo", "RuchPrzychodni", "RuchPrzychodniMemo"}},
        {"FKT", {"FarmakoterapiaOddzialu", "PodanieLekow"}},
    };
}

json Szkielet(const std::string& kod, const std::string& nazwa)
{
    // ordered_json keeps members in the order they are added. The four set here exist before a
    // builder adds its bands, and UkladOgolny depends on that because it holds a reference into
    // the object.
    json j;
    j["name"] = nazwa;
    j["page"] = {{"size", "A4"}, {"margins", {10, 10, 10, 10}}};
    j["variables"] = {{"Sql", ""}, {"SqlNazwa", ""}, {"SqlOpis", ""}, {"SqlParametry", ""}};
    j["datasets"] = ZbioryUkladuHistorii(kod);
    return j;
}

// A sub-report printed after each visit.
json Lista(const std::string& name, const std::string& dataset, double height, json objects, json header = nullptr)
{
    json s = {{"name", name}, {"dataset", dataset}, {"height", height}, {"objects", std::move(objects)}};
    // A null header leaves the key out altogether instead of writing a null band.
    if (!header.is_null())
        s["header"] = std::move(header);
    return s;
}

std::string UkladHCH()
{
    json j = Szkielet("HCH", "Historia choroby dla pobytu w gabinecie");
    json title = PasmoTytulu("HISTORIA CHOROBY");
    // Neither addition reaches below the patient block, so the height of 33 set by PasmoTytulu
    // still holds.
    title["objects"].push_back(Tekst("[Właściciel.ADRES]   tel. [Właściciel.TELEFON]", 0, 4, 190, 4,
                                     {{"font", {{"size", 7}}}}));
    title["objects"].push_back(
        Tekst("Nr hist.ch. [RuchPrzychodni.NUMER]/[RuchPrzychodni.ROK]", 120, 16, 70, 5, {{"align", "right"}}));
    // The band is copied here, so a later change to the local title would not reach the layout.
    j["bands"]["title"] = title;
    // From the second page: who and which history.
    j["bands"]["pageHeader"] = {{"height", 7}, {"fromPage", 2}, {"objects", json::array({
        Tekst("[Pacjent.NazwiskoImie]", 0, 0, 120, 5, {{"font", {{"size", 8}}}}),
        Tekst("Nr hist.ch. [RuchPrzychodni.NUMER]/[RuchPrzychodni.ROK]", 120, 0, 70, 5,
              {{"align", "right"}, {"font", {{"size", 8}}}}),
        Linia(0, 6, 190)})}};
    j["bands"]["pageFooter"] = Pasmo(6, json::array({Tekst("- [PAGE] -", 0, 0, 190, 5, {{"align", "center"}})}));

    json md;
    md["dataset"] = "RuchPrzychodni";
    // The master band has no height and no objects of its own: the visit is printed by the group's
    // header and footer and by the sub-reports, listed in the order they are pushed.
    md["height"] = 0;
    md["objects"] = json::array();
    // The inner braces make one object of condition, header and footer, and json::array wraps it,
    // because groups is a list.
    md["groups"] = json::array({{
        {"condition", "[RuchPrzychodni.ID_NFZ]"},
        {"header", Pasmo(14, json::array({
            Tekst("[RuchPrzychodni.PRZ_DATA|dt]   [RuchPrzychodni.OpisZakladu]", 0, 1, 190, 6,
                  {{"frame", true}, {"font", {{"bold", true}}}, {"tag", "[RuchPrzychodni.ID_NFZ]"}}),
            Pogrubiony("Rozpoznanie", 0, 8, 190)}))},
        {"footer", Pasmo(10, json::array({
            Tekst("[RuchPrzychodni.Prz_osoba_opis]  [RuchPrzychodni.Prz_osoba_specjalnosc]", 90, 2, 100, 5,
                  {{"align", "right"}}),
            Linia(0, 8, 190)}))}}});
    json subs = json::array();
    // Diagnoses, then the texts of the visit down to the recommendations' caption.
    json rozp = Lista("Rozpoznania", "Rozpoznania", 5, json::array({
        Tekst("[Rozpoznania.Choroba]", 4, 0, 20, 5), Tekst("[Rozpoznania.Opis]", 25, 0, 165, 5, {{"wrap", true}})}));
    // The texts of the visit hang on this list's footer, so the list has to print even without
    // diagnoses; otherwise the interview and the examination would go missing with it.
    rozp["printEmpty"] = true;
    // Captions and texts follow at fixed offsets. The last one ends at 86 + 5 = 91, within the
    // height of 92, so making one text taller means moving those after it and raising the height.
    rozp["footer"] = Pasmo(92, json::array({
        Tekst("[RuchPrzychodniMemo.Rozpoznanie]", 4, 0, 186, 10, {{"wrap", true}}),
        Pogrubiony("Wywiad", 0, 11, 190),
        Tekst("[RuchPrzychodniMemo.WywiadLekarski]", 4, 16, 186, 16, {{"wrap", true}}),
        Pogrubiony("Badanie lekarskie", 0, 33, 190),
        Tekst("[RuchPrzychodniMemo.BadanieLekarskie]", 4, 38, 186, 16, {{"wrap", true}}),
        Pogrubiony("Badania dodatkowe", 0, 55, 190),
        {{"type", "rtf"}, {"source", "[RuchPrzychodniMemo.WynikiBadan]"}, {"x", 4}, {"y", 60}, {"width", 186},
         {"height", 18}},
        Pogrubiony("Zalecenia, wydane skierowania i zaświadczenia", 0, 80, 190),
        Tekst("[RuchPrzychodni.OpisInformacjiDlaKierujacego]", 4, 86, 186, 5, {{"wrap", true}})}));
    subs.push_back(rozp);
    // The caption of this list is the last one in the footer above, so it has to stay directly
    // after the diagnoses.
    subs.push_back(Lista("Zalecenia", "Zalecenia", 5,
                         json::array({Tekst("[Zalecenia.Opis]", 4, 0, 186, 5, {{"wrap", true}})})));
    subs.push_back(Lista("DokumentyRozne", "DokumentyRozne", 5,
                         json::array({Tekst("[DokumentyRozne.DATA|d]  [DokumentyRozne.OPIS]", 4, 0, 186, 5)})));
    subs.push_back(Lista("Zalaczniki", "Zalaczniki", 42, json::array({
        Tekst("[Zalaczniki.Opis]", 4, 0, 186, 5),
        {{"type", "picture"}, {"source", "[Zalaczniki.Grafika]"}, {"x", 4}, {"y", 5}, {"width", 60}, {"height", 36}}})));
    subs.push_back(Lista("PomiaryPobytu", "PomiaryPobytu", 5, json::array({
        Tekst("RR [PomiaryPobytu.Skurczowe]/[PomiaryPobytu.Rozkurczowe]  tętno [PomiaryPobytu.Puls]  "
              "cukier [PomiaryPobytu.Cukier]  wzrost [PomiaryPobytu.Wzrost]  masa [PomiaryPobytu.Masa|f1]  "
              "BMI [PomiaryPobytu.BMI|f1]  temp. [PomiaryPobytu.Temperatura|f1]  [PomiaryPobytu.Arytmia]  "
              "[PomiaryPobytu.Tyton]",
              4, 0, 186, 5, {{"font", {{"size", 8}}}})})));
    // Treatment: its text, the prescriptions, the procedures, the sick leave.
    json recepty = Lista("Recepty", "Recepty", 5, json::array({
        Tekst("[Recepty.NAZWAIOPIS]", 4, 0, 110, 5), Tekst("[Recepty.ILOSC] [Recepty.JM]", 115, 0, 25, 5),
        Tekst("[Recepty.DAWKOWANIE]", 140, 0, 50, 5)}));
    // The treatment text stands in this list's header, so the list prints for a visit without
    // prescriptions as well.
    recepty["printEmpty"] = true;
    recepty["header"] = Pasmo(16, json::array({
        Pogrubiony("Zastosowane leczenie", 0, 1, 190),
        Tekst("[RuchPrzychodniMemo.Leczenie]", 4, 6, 186, 10, {{"wrap", true}})}));
    subs.push_back(recepty);
    subs.push_back(Lista("WykonaneProcedury", "WykonaneProcedury", 5, json::array({
        Tekst("[WykonaneProcedury.MKPM]", 4, 0, 20, 5), Tekst("[WykonaneProcedury.NAZWAPROCEDURY]", 25, 0, 100, 5),
        Tekst("[WykonaneProcedury.UWAGI]", 126, 0, 64, 5)})));
    // Printed only for a certificate with its patient (checked before the band).
    json zw = Lista("Zwolnienia", "Zwolnienia", 6, json::array({
        Tekst("Wydano zwolnienie", 4, 0, 40, 5, {{"font", {{"bold", true}}}}),
        Tekst("od dnia : [Zwolnienia.ODDNIA|d] do [Zwolnienia.DODNIA|d]", 45, 0, 90, 5),
        Tekst("(Dni [Zwolnienia.Dni])", 136, 0, 40, 5)}));
    zw["printWhen"] = "[Zwolnienia.Pacjent] > 0";
    subs.push_back(zw);
    // The list is copied into the master band and the band into the layout, so both steps come
    // after the last change to their source.
    md["subReports"] = subs;
    j["bands"]["masterData"] = md;
    return j.dump(1);
}

// Sets up what the kinds share, then one branch fills the bands for the given code. The
// coordinates in a branch are literals, except where A4 and narrow kinds share it and they follow
// w.
std::string UkladOgolny(const std::string& kod, const std::string& nazwa)
{
    json j = Szkielet(kod, nazwa);
    // This reference points into j, and ordered_json keeps its members in a vector. Adding a new
    // top-level key to j from here on could move them and leave b dangling; assigning to page or
    // inside variables is fine, since Szkielet has already created both.
    json& b = j["bands"];
    auto lista = [&](const std::string& ds, double h, json objects) {
        // The whole master band is replaced, so a branch that needs sub-reports writes
        // b["masterData"] itself.
        b["masterData"] = {{"dataset", ds}, {"height", h}, {"objects", std::move(objects)}};
    };
    auto podsumowanie = [&](double h, json objects) { b["summary"] = Pasmo(h, std::move(objects)); };
    // The codes printed on the narrow page, where the width of 100 less two margins of 5 gives w =
    // 90. A narrow code left out of this list would be laid out on A4 with w = 190.
    const bool recepturowe = kod == "KSR" || kod == "KDR" || kod == "KHR" || kod == "LBR" || kod == "KS1" ||
                             kod == "KD1" || kod == "KH1";
    if (recepturowe)
        j["page"] = {{"size", "custom"}, {"width", 100}, {"height", 210}, {"margins", {5, 5, 5, 5}}};
    const double w = recepturowe ? 90 : 190;
    b["pageFooter"] = Pasmo(6, json::array({Tekst("- [PAGE] -", 0, 0, w, 5, {{"align", "center"}})}));

    if (kod == "WNB") {
        b["title"] = PasmoTytulu("WYKONANE PROCEDURY");
        // Replaces the shared footer, because this list also prints the number of the last page.
        b["pageFooter"] = Pasmo(6, json::array({Tekst("Strona [PAGE]", 0, 0, 90, 5),
                                                Tekst("Ostatnia strona [PAGES]", 100, 0, 90, 5, {{"align", "right"}})}));
        lista("WykonaneProcedury", 5, json::array({
            Tekst("[WykonaneProcedury.DATA|d]", 0, 0, 22, 5), Tekst("[WykonaneProcedury.MKPM]", 23, 0, 20, 5),
            Tekst("[WykonaneProcedury.NAZWAPROCEDURY]", 44, 0, 96, 5), Tekst("[WykonaneProcedury.UWAGI]", 141, 0, 49, 5)}));
    } else if (kod == "ZLC") {
        json t = PasmoTytulu("WYSTAWIONE ZLECENIA");
        // The title band is 33 high, so the captions start at 33 and the band grows to 39. A
        // column begins where the one before it ends: 22 + 30 = 52, and the last reaches 157 + 33
        // = 190. The row objects below repeat these numbers as literals, so a column has to be
        // changed in both places.
        const double y = t["height"].get<double>();
        const char* kol[] = {"Data", "Typ zlecenia", "Gdzie", "Procedura", "Wystawione przez", "Treść / uwagi"};
        const double x[] = {0, 22, 52, 87, 127, 157}, szer[] = {22, 30, 35, 40, 30, 33};
        for (int i = 0; i < 6; ++i)
            t["objects"].push_back(Pogrubiony(kol[i], x[i], y, szer[i]));
        t["height"] = y + 6;
        b["title"] = t;
        lista("Zlecenia", 5, json::array({
            Tekst("[Zlecenia.DATA|d]", 0, 0, 22, 5), Tekst("[Zlecenia.OpisTypu]", 22, 0, 30, 5),
            Tekst("[Zlecenia.wyk_NazwaZakladu]", 52, 0, 35, 5), Tekst("[Zlecenia.OpisProcedury]", 87, 0, 40, 5),
            Tekst("[Zlecenia.Zlc_OsobyNazwImie]", 127, 0, 30, 5), Tekst("[Zlecenia.UWAGI]", 157, 0, 33, 5)}));
    } else if (kod == "WZL") {
        // Added because the first row prints it; it starts empty. The key goes inside variables
        // and not into the top level of j, so b stays valid.
        j["variables"]["OpisDozodoru"] = "";
        b["title"] = PasmoTytulu("ZLECENIE");
        lista("Zlecenia", 40, json::array({
            Tekst("Wystawiono w : [OpisDozodoru]", 0, 0, 190, 5),
            Tekst("Rodzaj zlecenia : [Zlecenia.OpisTypu]", 0, 6, 190, 5),
            Tekst("Procedura : [Zlecenia.OpisProcedury]", 0, 12, 190, 5),
            Tekst("Data : [Zlecenia.DATA|dt]", 0, 18, 90, 5),
            Tekst("Wystawił : [Zlecenia.Zlc_OsobyNazwImie]", 100, 18, 90, 5),
            Tekst("Uwagi : [Zlecenia.UWAGI]", 0, 24, 190, 14, {{"wrap", true}})}));
    } else if (kod == "WLB" || kod == "LBR") {
        // Only the narrow kind has a subtitle, which makes its title band 39 high against 33. The
        // rest is shared through w: the two signature lines run 0 to 90 and 100 to 190 on A4, 0 to
        // 40 and 50 to 90 on the narrow page.
        b["title"] = PasmoTytulu("SKIEROWANIE NA BADANIA LABORATORYJNE", true,
                                 kod == "LBR" ? "[Zlecenia.OpisTypu]" : "", w);
        json sub = Lista("Skladniki", "SkladnikiZlecLabor", 5,
                         json::array({Tekst("[LINE]. [SkladnikiZlecLabor.NazwaProc]", 4, 0, w - 4, 5)}));
        // The order's own band holds just the request sentence; the tests come from the
        // sub-report, with [LINE] for their number.
        b["masterData"] = {{"dataset", "Zlecenia"}, {"height", 8},
                           {"objects", json::array({Tekst("Proszę o wykonanie następujących badań dla pacjenta", 0, 1,
                                                          w, 6)})},
                           {"subReports", json::array({sub})}};
        podsumowanie(40, json::array({
            Tekst("Umowa NFZ : [BiezacyZaklad.UMOWA]", 0, 2, w, 5), Tekst("Uwagi : [Zlecenia.UWAGI]", 0, 8, w, 10),
            Linia(0, 30, w / 2 - 5), Linia(w / 2 + 5, 30, w), Tekst("podpis lekarza", 0, 31, w / 2 - 5, 5),
            Tekst("podpis osoby przyjmującej", w / 2 + 5, 31, w / 2 - 5, 5)}));
    } else if (kod == "LBZ") {
        j["variables"]["WarunekOkresu"] = "";
        b["title"] = PasmoTytulu("Wykaz badań laboratoryjnych");
        // Placed under a title band known to be 33 high: the period at 34, the captions from 41 to
        // 46, and the height is then set to 47. A subtitle would push the patient block down by 6,
        // to end at 37, and into the period row.
        b["title"]["objects"].push_back(Tekst("[WarunekOkresu]", 0, 34, 190, 5));
        // One row per test, measure and examination hour.
        const char* kol[] = {"Data", "Badanie", "Pomiar", "Wynik"};
        const char* pola[] = {"OpisDaty", "Badanie", "OpisPomiaru", "Wartosc"};
        const double x[] = {0, 35, 100, 150}, szer[] = {35, 65, 50, 40};
        json wiersz = json::array();
        for (int i = 0; i < 4; ++i) {
            b["title"]["objects"].push_back(Pogrubiony(kol[i], x[i], 41, szer[i]));
            // The arrays are parallel, so a caption and its value share x and width: i = 1 puts
            // "Badanie" at 35 in the title and [BadaniaLaboratorium.Badanie] at 35 in the row.
            wiersz.push_back(Tekst(std::string("[BadaniaLaboratorium.") + pola[i] + "]", x[i], 0, szer[i], 5));
        }
        b["title"]["height"] = 47;
        lista("BadaniaLaboratorium", 5, wiersz);
    } else if (kod == "DNP") {
        b["title"] = PasmoTytulu("DANE PACJENTA");
        // There is no list here: a single wrapped text, 118 high from 2, fills the summary band of
        // 120.
        podsumowanie(120, json::array({Tekst("[DanePacjenta]", 0, 2, 190, 118, {{"wrap", true}})}));
    } else if (kod == "UZB") {
        b["title"] = PasmoTytulu("STAN UZĘBIENIA");
        json o = json::array();
        // Permanent teeth are in digits and milk teeth in Roman numerals, with the bar at the
        // midline. The same two rows serve both jaws.
        const std::string stale = "8 7 6 5 4 3 2 1 | 1 2 3 4 5 6 7 8";
        const std::string mleczne = "V IV III II I | I II III IV V";
        // A jaw takes 24: its caption at y, the permanent teeth at y + 6, the milk teeth at y +
        // 13. The jaws therefore start at 2 and 26, the legend at 50, and its seven rows of 5 end
        // at 85, which gives a band of 87.
        double y = 2;
        for (const char* szczeka : {"Szczęka", "Żuchwa"}) {
            o.push_back(Pogrubiony(szczeka, 0, y, 40));
            o.push_back(Tekst(stale, 20, y + 6, 150, 6, {{"align", "center"}, {"frame", true}}));
            o.push_back(Tekst(mleczne, 20, y + 13, 150, 6, {{"align", "center"}, {"frame", true}}));
            y += 24;
        }
        // The capital inside a description marks its code letter, as in "próChnica" for C, so the
        // unusual casing carries meaning.
        const char* legenda[][2] = {{"B", "Brak zęba"}, {"C", "próChnica"}, {"W", "Wypełnienie"},
                                    {"N", "ząb Niewyrżnięty"}, {"K", "Korona protetyczna"},
                                    {"O", "kamień lub Osad nazębny"}, {"U", "ząb lub korzeń do Usunięcia"}};
        for (const auto& l : legenda) {
            o.push_back(Tekst(std::string(l[0]) + " - " + l[1], 20, y, 150, 5));
            y += 5;
        }
        podsumowanie(y + 2, o);
    } else if (kod == "LKR" || kod == "RLK") {
        b["title"] = PasmoTytulu("INFORMACJA DLA LEKARZA KIERUJĄCEGO", true,
                                 kod == "RLK" ? "o sposobie oraz efektach cyklu zabiegów" : "");
        // As in HCH, the master band is empty and the sub-reports carry the content.
        json md = {{"dataset", "RuchPrzychodni"}, {"height", 0}, {"objects", json::array()}};
        json rozp = Lista("Rozpoznania", "Rozpoznania", 5, json::array({
            Tekst("[Rozpoznania.Choroba]", 4, 0, 20, 5), Tekst("[Rozpoznania.Opis]", 25, 0, 165, 5)}));
        // The header, and for LKR the footer too, hold texts that do not depend on a diagnosis, so
        // the list prints even when it has no rows.
        rozp["printEmpty"] = true;
        if (kod == "LKR") {
            rozp["header"] = Pasmo(6, json::array({Pogrubiony("Ostateczne rozpoznanie", 0, 0, 190)}));
            rozp["footer"] = Pasmo(100, json::array({
                Pogrubiony("Opis udzielonego świadczenia (obejmuje wykonane badania)", 0, 2, 190),
                Tekst("[RuchPrzychodniMemo.LK_opis]", 4, 7, 186, 18, {{"wrap", true}}),
                Pogrubiony("Wytyczne dotyczące dalszego postępowania medycznego:", 0, 26, 190),
                Pogrubiony("Wskazówki dla lekarza kierującego w zakresie diagnostyki", 0, 32, 190),
                Tekst("[RuchPrzychodniMemo.LK_wsk_diag]", 4, 37, 186, 16, {{"wrap", true}}),
                Pogrubiony("Wskazówki dla lekarza kierującego w zakresie farmakoterapii", 0, 54, 190),
                Tekst("[RuchPrzychodniMemo.LK_wsk_farm]", 4, 59, 186, 16, {{"wrap", true}}),
                Pogrubiony("Wskazówki dla lekarza kierującego inne", 0, 76, 190),
                Tekst("[RuchPrzychodniMemo.LK_wsk_inne]", 4, 81, 186, 16, {{"wrap", true}})}));
            // rozp is copied into the array, so its header and footer have to be set before this
            // step.
            md["subReports"] = json::array({rozp});
        } else {
            rozp["header"] = Pasmo(36, json::array({
                Tekst("ICD-10 : [RuchPrzychodni.CHOROBAZAS1]", 0, 0, 190, 5),
                Tekst("Data wystawienia skierowania : [RuchPrzychodni.SKR_DATA|d]", 0, 6, 190, 5),
                Tekst("Data rozpoczęcia postępowania fizjoterapeutycznego : [RuchPrzychodni.PRZ_DATA|d]", 0, 12, 190, 5),
                Tekst("Data zakończenia postępowania fizjoterapeutycznego :", 0, 18, 190, 5),
                Tekst("Lekarz kierujący : [RuchPrzychodni.SKR_LEK_NI]", 0, 24, 190, 5)}));
            json proc = Lista("ProceduryRehab", "ProceduryRehab", 5, json::array({
                Tekst("[ProceduryRehab.Nazwa]", 4, 0, 150, 5), Tekst("[ProceduryRehab.Ilosc]", 155, 0, 35, 5)}));
            md["subReports"] = json::array({rozp, proc});
            podsumowanie(40, json::array({
                Pogrubiony("Zalecenia", 0, 2, 190),
                Tekst("[RuchPrzychodniMemo.Zalecenia]", 4, 7, 186, 14, {{"wrap", true}}),
                Tekst("Potwierdzam odbiór informacji", 0, 24, 90, 5), Linia(100, 32, 190),
                Tekst("Data i czytelny podpis", 100, 33, 90, 5)}));
        }
        b["masterData"] = md;
    } else if (kod == "SKS" || kod == "KSR" || kod == "SKD" || kod == "KDR" || kod == "SKH" || kod == "KHR") {
        // Three kinds of referral, each with an A4 and a narrow code. Two flags tell them apart,
        // and with both false the layout is the diagnostic one, so another code added to the
        // condition above would print as diagnostic unless it gets a flag.
        const bool specjalista = kod == "SKS" || kod == "KSR";
        const bool szpital = kod == "SKH" || kod == "KHR";
        b["title"] = PasmoTytulu(specjalista ? "SKIEROWANIE DO SPECJALISTY"
                                 : szpital   ? "SKIEROWANIE DO SZPITALA"
                                             : "SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ",
                                 true, {}, w);
        json o = json::array();
        o.push_back(Tekst("Rozpoznanie: [Zlecenia.CHOROBA] [Zlecenia.OpisChoroby]", 0, 0, w, 10, {{"wrap", true}}));
        if (specjalista)
            o.push_back(Tekst("do poradni : [ZleceniaMemo.Spc_poradnia]", 0, 11, w, 5));
        else if (szpital)
            o.push_back(Tekst("[ZleceniaMemo.Szp_pilnosc] [ZleceniaMemo.Szp_nazwa] [ZleceniaMemo.Szp_oddzial]", 0, 11,
                              w, 5));
        else
            o.push_back(Tekst("do pracowni : [ZleceniaMemo.Dgn_poradnia]", 0, 11, w, 5));
        o.push_back(Tekst("Kody P1 :", 0, 17, w / 2, 5));
        o.push_back(Tekst("Pin [Zlecenia.P1_PIN]", w / 2, 17, w / 2, 5));
        o.push_back(Tekst(specjalista || szpital ? "Cel / uzasadnienie porady:" : "Cel badania:", 0, 23, w, 5));
        o.push_back(Tekst("[Zlecenia.OpisProcedury]", 4, 28, w - 4, 10, {{"wrap", true}}));
        o.push_back(Tekst("Badania dotychczas wykonane:", 0, 39, w, 5));
        o.push_back(Tekst("[Zlecenia.UWAGI]", 4, 44, w - 4, 10, {{"wrap", true}}));
        // The rows above end at 44 + 10 = 54, so 56 is enough. The hospital kind adds a line at 57
        // and a caption from 58 to 63, and takes 66.
        double h = 56;
        if (szpital) {
            o.push_back(Linia(0, 57, w));
            o.push_back(Pogrubiony("Informacja dla lekarza kierującego", 0, 58, w));
            h = 66;
        }
        lista("Zlecenia", h, o);
    } else if (kod == "KS1" || kod == "KD1" || kod == "KH1") {
        const std::string rodzaj = kod == "KS1" ? "do specjalisty" : kod == "KD1" ? "do pracowni diagnostycznej"
                                                                              : "do szpitala";
        // Built without PasmoTytulu: the title takes 0 to 8 and the kind 7 to 12, and the patient
        // is printed in a row of the body instead.
        b["title"] = Pasmo(12, json::array({Tytul("e-skierowanie", 0, 11, w),
                                            Tekst(rodzaj, 0, 7, w, 5, {{"align", "center"}})}));
        // Rows step by 6 down to 36; the two wrapped ones are 10 high, and the closing note takes
        // 60 to 75 of the 80.
        lista("Zlecenia", 80, json::array({
            Tekst("ID zb.w. [Właściciel.P1_OID].4.2 [Zlecenia.P1_numer]", 0, 0, w, 5),
            Tekst("Kod dostępu [Zlecenia.P1_PIN]", 0, 6, w, 5),
            Tekst("Wystawiono [Zlecenia.DATA|d]", 0, 12, w, 5),
            Tekst("[Pacjent.NazwiskoImie]   PESEL [Pacjent.Pesel]", 0, 18, w, 5),
            Tekst("lek. [Zlecenia.Zlc_OsobyNazwImie]", 0, 24, w, 5),
            Tekst("PWZ lekarza [Zlecenia.Zlc_OsobySymbol]", 0, 30, w, 5),
            Tekst("Rozpoznanie : [Zlecenia.CHOROBA] [Zlecenia.OpisChoroby]", 0, 36, w, 10, {{"wrap", true}}),
            Tekst("Cel : [Zlecenia.OpisProcedury]", 0, 47, w, 10, {{"wrap", true}}),
            Tekst("Skierowanie wystawiono w postaci elektronicznej; pacjent zgłasza się z kodem dostępu i numerem "
                  "PESEL.",
                  0, 60, w, 15, {{"wrap", true}, {"font", {{"size", 7}}}})}));
    } else if (kod == "SKR" || kod == "DRH") {
        json t = json::array();
        // The band is put together by hand because its owner line also carries REGON and NIP. The
        // patient block runs from 16 to 31, within the height of 33.
        t.push_back(Tekst("[Właściciel.NAZWA]  REGON [Właściciel.REGON]  NIP [Właściciel.NIP]", 0, 0, 190, 5,
                          {{"font", {{"size", 8}}}}));
        t.push_back(Tytul(kod == "SKR" ? "Skierowanie na zuzuzed fizjoterapeutyczne" : "Skierowanie na rehabilitację"));
        NaglowekPacjenta(t, 16);
        b["title"] = Pasmo(33, t);
        json o = json::array();
        // y shifts everything below it: the row with the P1 codes exists only for DRH and moves
        // the rest down by 6.
        double y = 0;
        if (kod == "DRH") {
            o.push_back(Tekst("Kody P1 : [Zlecenia.P1_numer]   Pin [Zlecenia.P1_PIN]", 0, 0, 190, 5));
            y = 6;
        }
        o.push_back(Tekst("Rozpoznanie : [RuchPrzychodni.CHOROBAZAS1] [RuchPrzychodni.OpisChZas1]", 0, y, 190, 5));
        o.push_back(Pogrubiony("Cel zabiegów (określenie dysfunkcji)", 0, y + 6, 190));
        o.push_back(Tekst("[RuchPrzychodniMemo.RehCelZabiegow]", 4, y + 11, 186, 10, {{"wrap", true}}));
        o.push_back(Pogrubiony("Rodzaj zabiegów:", 0, y + 22, 190));
        // The treatments are numbered fields of one record, so i builds their names: i = 1 gives
        // RehRodzaj1, RehIlosc1, RehParametry1 and RehOkolica1 at y + 27. The fifth row ends at y
        // + 52, above the signature at y + 55.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            o.push_back(Tekst("[RuchPrzychodniMemo.RehRodzaj" + n + "]  x [RuchPrzychodniMemo.RehIlosc" + n +
                                  "]  [RuchPrzychodniMemo.RehParametry" + n + "]  [RuchPrzychodniMemo.RehOkolica" +
                                  n + "]",
                              4, y + 22 + 5 * i, 186, 5));
        }
        o.push_back(Tekst("pieczątka i podpis lekarza", 120, y + 55, 70, 5, {{"align", "center"}}));
        // From here y is the top of the schedule table: 62 for SKR and 68 for DRH.
        y += 62;
        const char* kol[] = {"Lp.", "Data", "Rodzaj zabiegu", "Okolica ciała", "Podpis wykonującego", "Podpis pacjenta"};
        const double x[] = {0, 10, 35, 90, 125, 160}, szer[] = {10, 25, 55, 35, 35, 30};
        for (int i = 0; i < 6; ++i)
            o.push_back(Tekst(kol[i], x[i], y, szer[i], 6, {{"frame", true}, {"font", {{"bold", true}}}}));
        // The heading takes the first 6, so row r lies at y + 6r and row 10 ends at y + 66. The
        // band of y + 68 comes to 130 for SKR and 136 for DRH. Only the row number is printed; the
        // other cells are empty frames.
        for (int r = 1; r <= 10; ++r)
            for (int i = 0; i < 6; ++i)
                o.push_back(Tekst(i == 0 ? std::to_string(r) + "." : "", x[i], y + 6 * r, szer[i], 6, {{"frame", true}}));
        // SKR runs over the visit and DRH over the order, in line with the sets Dalsze names for
        // them: SKR has no Zlecenia.
        lista(kod == "SKR" ? "RuchPrzychodni" : "Zlecenia", y + 68, o);
    } else if (kod == "FKT") {
        json t = PasmoTytulu("FARMAKOTERAPIA");
        // The same scheme as in ZLC: captions at 33, a band of 39, and the column positions
        // repeated as literals in the row objects.
        const double y = t["height"].get<double>();
        const char* kol[] = {"Nazwa środka farmaceutycznego", "Dawka", "Postać", "Data", "Kto podał"};
        const double x[] = {0, 80, 105, 130, 160}, szer[] = {80, 25, 25, 30, 30};
        for (int i = 0; i < 5; ++i)
            t["objects"].push_back(Pogrubiony(kol[i], x[i], y, szer[i]));
        t["height"] = y + 6;
        b["title"] = t;
        lista("FarmakoterapiaOddzialu", 5, json::array({
            Tekst("[FarmakoterapiaOddzialu.Nazwa]", 0, 0, 80, 5), Tekst("[FarmakoterapiaOddzialu.DAWKA]", 80, 0, 25, 5),
            Tekst("[FarmakoterapiaOddzialu.Postac]", 105, 0, 25, 5),
            Tekst("[FarmakoterapiaOddzialu.Data_podania|dt]", 130, 0, 30, 5),
            Tekst("[FarmakoterapiaOddzialu.Osoba_historii]", 160, 0, 30, 5)}));
    } else {
        // A code listed in RodzajeHistoriiChoroby without a branch above ends here, and the caller
        // gets an empty string, not an error.
        return {};
    }
    return j.dump(1);
}

} // namespace

// The table is built on the first call and kept for the whole run, so the reference stays valid.
// LKR and RLK bear the same name, so a kind is told by its Kod and not by its Nazwa. A further
// kind also needs an entry in Dalsze and a branch in UkladOgolny.
const std::vector<RodzajWydrukuHistorii>& RodzajeHistoriiChoroby()
{
    static const std::vector<RodzajWydrukuHistorii> rodzaje = {
        {"HCH", "Historia choroby dla pobytu w gabinecie", true},
        {"WNB", "Wykaz wykonanych badań i zabiegów", false},
        {"LBZ", "Badania laboratoryjne", true},
        {"ZLC", "Wykaz wystawionych zleceń", false},
        {"WZL", "Wydruk zlecenia / skierowania", false},
        {"SKS", "Skierowanie do specjalisty - format A4", false},
        {"KSR", "Skierowanie do specjalisty - recepturowe", false},
        {"KS1", "E-SKIEROWANIE DO SPECJALISTY (recepturowe)", false},
        {"SKD", "Skierowanie do pracowni diagnostycznej - format A4", false},
        {"KDR", "Skierowanie do pracowni diagnostycznej - recepturowe", false},
        {"KD1", "E-SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ (recepturowe)", false},
        {"SKH", "Skierowanie do szpitala - format A4", false},
        {"KHR", "Skierowanie do szpitala - recepturowe", false},
        {"KH1", "E-SKIEROWANIE DO SZPITALA (recepturowe)", false},
        {"DRH", "SKIEROWANIE NA REHABILITACJĘ Z HARMONOGRAMEM", false},
        {"WLB", "Skierowanie do laboratorium - format A4", false},
        {"LBR", "Skierowanie do laboratorium - recepturowe", false},
        {"DNP", "Dane pacjenta", true},
        {"LKR", "Informacja dla lekarza kierującego", false},
        {"RLK", "Informacja dla lekarza kierującego", false},
        {"SKR", "Skierowanie na fizjoterapię", false},
        {"UZB", "Stan uzębienia", false},
        {"FKT", "Farmakoterapia", true},
    };
    return rodzaje;
}

std::vector<std::string> ZbioryUkladuHistorii(const std::string& kod)
{
    const auto dalsze = Dalsze();
    auto it = dalsze.find(kod);
    // An unknown code gives an empty list, which differs from UZB, a known code with the four
    // common sets.
    if (it == dalsze.end())
        return {};
    std::vector<std::string> out = kWspolne;
    // The two exceptions differ: UZB gets neither extra set, SKR gets this one but not
    // BiezacyZaklad. SKR thus ends with 4 + 1 + 2 = 7 sets, and ZLC with 4 + 2 + 1 = 7.
    if (kod != "UZB")
        out.push_back("PacjentMemoDefiniowane");
    if (kod != "UZB" && kod != "SKR")
        out.push_back("BiezacyZaklad");
    out.insert(out.end(), it->second.begin(), it->second.end());
    return out;
}

std::string UkladHistoriiChoroby(const std::string& kod)
{
    // HCH stands in the table too, but UkladOgolny has no branch for it, so it has to be caught
    // before the loop. The comparison is exact: an unknown code, or a known one in lower case,
    // gives an empty string.
    if (kod == "HCH")
        return UkladHCH();
    for (const RodzajWydrukuHistorii& r : RodzajeHistoriiChoroby())
        if (kod == r.Kod)
            return UkladOgolny(kod, r.Nazwa);
    return {};
}

} // namespace qel
