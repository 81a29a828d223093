/*
 * Builds the pharmacy stock layouts as JSON text for the report engine. The report type picks one
 * of two builders; each takes a column list, lays out the fixed page parts through Szkielet and
 * NaglowekStrony, then adds the movement rows, groups and totals to the same JSON object.
 * Headings, values and sums line up because all three are placed from the same column list. Names
 * in square brackets are left for the engine to fill; no data is read here.
 */
#include "UkladyStanowAptecznych.h"

#include <nlohmann/json.hpp>

namespace qel {

namespace {

using json = nlohmann::ordered_json;

// Also the budget for the column widths: the document columns add up to exactly 277, the batch
// columns to 254, so widening a document column means narrowing another.
constexpr double kSzerokosc = 277;   // A4 landscape inside the margins
constexpr double kWiersz = 4.5;

// Keys in extra are copied last, so they add to the basic ones or replace one of the same name.
json Tekst(const std::string& text, double x, double y, double w, double h = kWiersz, json extra = json::object())
{
    json o = {{"type", "text"}, {"text", text}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o[it.key()] = it.value();
    return o;
}
json Linia(double y)
{
    return {{"type", "line"}, {"x", 0}, {"y", y}, {"x2", kSzerokosc}, {"y2", y}, {"pen", 0.2}};
}
json Pasmo(double height, json objects)
{
    return {{"height", height}, {"objects", std::move(objects)}};
}

// One column: its heading, what a movement prints in it and whether it is
// summed in the groups and the whole report.
struct Kolumna {
    const char* Naglowek;
    // Sumy cuts the field name back out of this expression, so a summed column must hold a single
    // field with a format.
    std::string Wartosc;
    // Step to the next column; the text box itself is 1 narrower, which leaves a gap between
    // neighbours.
    double Szerokosc;
    bool Liczba;
    bool Suma;
};

// Pole("CENA", "n2") gives [WykazObrotow.CENA|n2] and Pole("SERIA") gives [WykazObrotow.SERIA];
// without a format the bar is left out.
std::string Pole(const char* pole, const char* format = nullptr)
{
    return std::string("[WykazObrotow.") + pole + (format ? std::string("|") + format : std::string()) + "]";
}

// The first summed column starts at 32+18+8+16+16+18 = 108, clear of the 80 wide caption that Sumy
// prints from x 0. In KolumnyPartii it starts at 90. Keep that room when reordering.
std::vector<Kolumna> KolumnyDokumentow()
{
    return {
        {"Numer dokumentu", Pole("OpisDokumentu"), 32, false, false},
        {"Data", Pole("DATA_WYST", "d"), 18, false, false},
        {"Lp", Pole("POZYCJA"), 8, true, false},
        {"Cena", Pole("CENA", "n2"), 16, true, false},
        {"Ilość", Pole("ILOSC", "n2"), 16, true, false},
        {"Kwota", Pole("WARTOSC", "n2"), 18, true, false},
        {"Przychód", Pole("PPrzychod", "n2"), 16, true, true},
        {"Wartość", Pole("WPrzychod", "n2"), 18, true, true},
        {"Rozchód", Pole("PRozchod", "n2"), 16, true, true},
        {"Wartość", Pole("WRozchod", "n2"), 18, true, true},
        {"Dotyczy", Pole("NAZWAZAKLADU_PRZYJ") + " " + Pole("NAZWAFIRMY"), 60, false, false},
        {"Cena", Pole("CENAOPAK", "n2"), 16, true, false},
        {"Opak.", Pole("ILOSCOPAK", "n2") + " " + Pole("JM_EWID"), 25, true, false},
    };
}

std::vector<Kolumna> KolumnyPartii()
{
    return {
        {"Numer dokumentu", Pole("OpisDokumentu"), 40, false, false},
        {"Data", Pole("DATA_WYST", "d"), 20, false, false},
        {"Lp", Pole("POZYCJA"), 10, true, false},
        {"Cena", Pole("CENA", "n2"), 20, true, false},
        {"Partia", Pole("PPrzychod", "n2"), 22, true, true},
        {"Wartość", Pole("WPrzychod", "n2"), 25, true, true},
        {"Pozostało", Pole("Partii_ilosc", "n2"), 22, true, true},
        {"Wartość", Pole("Partii_wartosc", "n2"), 25, true, true},
        {"Seria", Pole("SERIA"), 45, false, false},
        {"Data ważności", Pole("DATA_WAZNOSCI", "d"), 25, false, false},
    };
}

// The columns' headings or one movement's values, side by side from x 2.
json Wiersz(const std::vector<Kolumna>& kolumny, bool naglowek, double y)
{
    json o = json::array();
    double x = 0;
    for (const Kolumna& k : kolumny) {
        json extra = json::object();
        if (k.Liczba)
            extra["align"] = "right";
        if (naglowek)
            extra["font"] = {{"bold", true}};
        o.push_back(Tekst(naglowek ? std::string(k.Naglowek) : k.Wartosc, x, y, k.Szerokosc - 1, kWiersz, extra));
        x += k.Szerokosc;
    }
    return o;
}

// The sums of the summed columns under them, after a caption.
json Sumy(const std::vector<Kolumna>& kolumny, const std::string& opis)
{
    json o = json::array();
    o.push_back(Linia(0.5));
    o.push_back(Tekst(opis, 0, 1, 80, kWiersz, {{"font", {{"bold", true}}}}));
    double x = 0;
    for (const Kolumna& k : kolumny) {
        if (k.Suma) {
            // Drops the opening bracket and everything from the bar on:
            // [WykazObrotow.PPrzychod|n2] becomes WykazObrotow.PPrzychod and is printed as
            // [SUM(WykazObrotow.PPrzychod)|n2]. Without a bar the closing bracket would stay in
            // the name.
            std::string pole = k.Wartosc.substr(1, k.Wartosc.find('|') - 1);
            o.push_back(Tekst("[SUM(" + pole + ")|n2]", x, 1, k.Szerokosc - 1, kWiersz,
                              {{"align", "right"}, {"font", {{"bold", true}}}}));
        }
        // Moves on for columns without a sum too, otherwise the sums would slip out from under
        // their columns.
        x += k.Szerokosc;
    }
    return o;
}

// The owner firm, the print date, the title, the conditions and the
// product (and the batch), then the columns' headings.
json NaglowekStrony(const std::string& tytul, const std::vector<Kolumna>& kolumny, bool partia, bool zapytanie)
{
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA1]", 0, 0, 180));
    o.push_back(Tekst("Data wydruku : [DATE]", 180, 0, kSzerokosc - 180, kWiersz, {{"align", "right"}}));
    o.push_back(Tekst("[Właściciel.NAZWA2]", 0, 4, 180));
    o.push_back(Tekst("[Właściciel.NAZWA3]", 0, 8, 180));
    o.push_back(Tekst("[Właściciel.ADRES]", 0, 12, 180));
    o.push_back(Tekst(tytul, 0, 17, kSzerokosc, 7, {{"align", "center"}, {"font", {{"size", 12}, {"bold", true}}}}));
    o.push_back(Tekst("[WarunekOkresu]", 0, 24, kSzerokosc, kWiersz, {{"align", "center"}}));
    o.push_back(Tekst("[WarunekZakresu]", 0, 28, kSzerokosc, kWiersz, {{"align", "center"}}));
    o.push_back(Tekst("[Produkt.NAZWA_HANDLOWA]", 0, 33, 180, kWiersz, {{"font", {{"bold", true}}}}));
    if (partia)
        o.push_back(Tekst("Seria : [StanMagazynu.SERIA]", 180, 33, kSzerokosc - 180, kWiersz,
                          {{"font", {{"bold", true}}}}));
    // The headings, the line and the band height all hang on y, so the optional query line pushes
    // them down together: with it the headings stand at 43.5 and the band is 49.5 high, without it
    // 39 and 45.
    double y = 38;
    if (zapytanie) {
        o.push_back(Tekst("[Sql]", 0, y, kSzerokosc, kWiersz, {{"wrap", true}}));
        y += kWiersz;
    }
    for (json& k : Wiersz(kolumny, true, y + 1))
        o.push_back(std::move(k));
    o.push_back(Linia(y + 1 + kWiersz + 0.5));
    return Pasmo(y + 1 + kWiersz + 1.5, std::move(o));
}

// Common part of both layouts. Sql and StanMagazynu are declared under the same flags that make
// NaglowekStrony print them, so a builder must pass the same partia and zapytanie to both.
json Szkielet(const std::string& tytul, bool partia, bool zapytanie)
{
    json j;
    j["name"] = tytul;
    j["page"] = {{"size", "A4"}, {"orientation", "landscape"}, {"margins", {10, 10, 10, 10}}};
    j["font"] = {{"family", "DejaVu Sans"}, {"size", 7}};
    json zmienne = {{"WarunekOkresu", ""}, {"WarunekZakresu", ""}};
    if (zapytanie)
        zmienne["Sql"] = "";
    j["variables"] = std::move(zmienne);
    json zbiory = {"Właściciel", "WykazObrotow", "Produkt"};
    if (partia)
        zbiory.push_back("StanMagazynu");
    j["datasets"] = std::move(zbiory);
    j["bands"]["pageFooter"] =
        Pasmo(6, json::array({Tekst("Strona [PAGE]", kSzerokosc - 60, 1, 60, kWiersz, {{"align", "right"}})}));
    j["bands"]["lastPageFooter"] = Pasmo(
        6, json::array({Tekst("Ostatnia strona [PAGE]", kSzerokosc - 60, 1, 60, kWiersz, {{"align", "right"}})}));
    return j;
}

std::string UkladWykazuDokumentow(bool partia)
{
    const std::vector<Kolumna> kolumny = KolumnyDokumentow();
    json j = Szkielet("Wykaz dokumentów", partia, true);
    j["bands"]["pageHeader"] = NaglowekStrony("Wykaz dokumentów", kolumny, partia, true);
    // Heads the month group and, after "Razem", its sums. The group condition joins year and
    // month, which keeps the same month of two years apart.
    const std::string miesiac = "[WykazObrotow.ROK] [" + std::string(kOpisMiesiacaObrotu) + "]";
    j["bands"]["masterData"] = {
        {"dataset", "WykazObrotow"},
        {"height", kWiersz},
        {"objects", Wiersz(kolumny, false, 0)},
        {"groups",
         json::array({{{"condition", "[WykazObrotow.ROK]-[WykazObrotow.MIESIAC]"},
                       {"header", Pasmo(kWiersz + 1, json::array({Tekst(miesiac, 0, 0.5, 120, kWiersz,
                                                                         {{"font", {{"bold", true}}}})}))},
                       {"footer", Pasmo(kWiersz + 2, Sumy(kolumny, "Razem " + miesiac))}}})},
    };
    j["bands"]["summary"] = Pasmo(kWiersz + 2, Sumy(kolumny, "Razem"));
    return j.dump(2);
}

std::string UkladStanowWgPartii(bool partia)
{
    const std::vector<Kolumna> kolumny = KolumnyPartii();
    json j = Szkielet("Stany wg partii", partia, false);
    j["bands"]["pageHeader"] = NaglowekStrony("Stany wg partii", kolumny, partia, false);
    json dane = {{"dataset", "WykazObrotow"}, {"height", kWiersz}, {"objects", Wiersz(kolumny, false, 0)}};
    // A single batch (SPS) gets no unit groups; its rows run straight to the report total.
    if (!partia)
        dane["groups"] = json::array(
            {{{"condition", "[WykazObrotow.NAZWAZAKLADU]"},
              {"header", Pasmo(kWiersz + 1, json::array({Tekst("[WykazObrotow.NAZWAZAKLADU]", 0, 0.5, 180, kWiersz,
                                                                {{"font", {{"bold", true}}}})}))},
              {"footer", Pasmo(kWiersz + 2, Sumy(kolumny, "Razem [WykazObrotow.NAZWAZAKLADU]"))}}});
    j["bands"]["masterData"] = std::move(dane);
    j["bands"]["summary"] = Pasmo(kWiersz + 2, Sumy(kolumny, "Razem"));
    return j.dump(2);
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. Names repeat (WDP and WDS share one), so a report has to be told apart by Typ.
const std::vector<RodzajStanowAptecznych>& RodzajeStanowAptecznych()
{
    static const std::vector<RodzajStanowAptecznych> rodzaje = {
        {"WDP", "Wykaz dokumentów"},
        {"SPP", "Stany wg partii"},
        {"WDS", "Wykaz dokumentów"},
        {"SPS", "Stany wg partii"},
    };
    return rodzaje;
}

// The comparison is exact and case-sensitive. In both pairs the type ending in S sets partia,
// which adds the batch's series and its dataset: "SPS" gives UkladStanowWgPartii(true).
std::string UkladStanowAptecznych(const std::string& typ)
{
    if (typ == "WDP" || typ == "WDS")
        return UkladWykazuDokumentow(typ == "WDS");
    if (typ == "SPP" || typ == "SPS")
        return UkladStanowWgPartii(typ == "SPS");
    return {};
}

} // namespace qel
