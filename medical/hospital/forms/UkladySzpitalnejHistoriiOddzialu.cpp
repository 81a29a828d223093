// The built-in layouts of the ward's and the admission room's lists:
// pharmacotherapy orders, drugs given, drug sums, procedures, the admission
// room's procedure and the laboratory results; each a head with the unit and
// the patient over one row per record of its main data.
#include "UkladySzpitalnejHistorii.h"

#include <nlohmann/json.hpp>

namespace qel {

namespace {

using json = nlohmann::ordered_json;

// One column of a list. The heading and the row text share Szerokosc, and the position is not
// stored, because Uklad adds up the widths of the columns before it.
struct Kolumna {
    const char* Naglowek;
    const char* Tekst;   // the row's text: fields of the main data
    double Szerokosc;
};

// A list as plain data, from which Uklad makes the layout. Zbior is both the dataset of the rows
// and the prefix expected in the column texts; a column that reads another dataset needs it added
// in Uklad.
struct UkladListy {
    const char* Kod;
    const char* Nazwa;
    const char* Tytul;
    const char* Zbior;        // the main data
    bool Izba;                // headed by the admission room, else by the ward
    std::vector<Kolumna> Kolumny;
};

// In each list the widths add up to 190, the printable width: for FKT 35 + 85 + 30 + 40. Nothing
// checks this, so widening one column means narrowing another.
const std::vector<UkladListy>& UkladyList()
{
    static const std::vector<UkladListy> uklady = {
        {"ZFT", "Zlecenia farmakoterapii", "ZLECENIA FARMAKOTERAPII", "ZlecenieLeku", false,
         {{"Zlecono", "[ZleceniaLekarskie.DATA|d]", 25},
          {"Lek", "[ZlecenieLeku.NAZWAIOPIS]", 65},
          {"Dawkowanie", "[ZlecenieLeku.DAWKOWANIE]", 50},
          {"Od", "[ZlecenieLeku.DATA_OD|d]", 25},
          {"Do", "[ZlecenieLeku.DATA_DO|d]", 25}}},
        {"FKT", "Farmakoterapia", "FARMAKOTERAPIA", "FarmakoterapiaOddzialu", false,
         {{"Podano", "[PodanieLekow.DATA|dt]", 35},
          {"Lek", "[FarmakoterapiaOddzialu.OpisPozycji]", 85},
          {"Dawka", "[FarmakoterapiaOddzialu.DAWKA] [FarmakoterapiaOddzialu.Postac]", 30},
          {"Podał(a)", "[FarmakoterapiaOddzialu.Osoba_historii]", 40}}},
        {"SFK", "Podsumowanie farmakoterapii", "PODSUMOWANIE FARMAKOTERAPII", "SumyLekow", false,
         {{"Lek", "[SumyLekow.OpisPozycji]", 110},
          {"Podań", "[SumyLekow.IloscPodan]", 25},
          {"Dawki razem", "[SumyLekow.DAWKA]", 30},
          {"Wartość", "[SumyLekow.WARTOSC]", 25}}},
        {"PRC", "Wykonane procedury", "WYKONANE PROCEDURY", "ProceduryOddzialu", false,
         {{"Data", "[ProceduryOddzialu.DATA|dt]", 35},
          {"Procedura", "[ProceduryOddzialu.OpisProcedury]", 60},
          {"Opis", "[ProceduryOddzialu.UWAGI]", 95}}},
        {"PRI", "Opis procedury", "OPIS PROCEDURY", "ProceduraIzby", true,
         {{"Data", "[ProceduraIzby.DATA|dt]", 35},
          {"Procedura", "[ProceduraIzby.OpisProcedury]", 60},
          {"Opis", "[ProceduraIzby.UWAGI]", 95}}},
        {"LBZ", "Badania laboratoryjne", "BADANIA LABORATORYJNE", "BadaniaLaboratorium", false,
         {{"Data", "[BadaniaLaboratorium.OpisDaty]", 35},
          {"Badanie", "[BadaniaLaboratorium.Badanie]", 65},
          {"Pomiar", "[BadaniaLaboratorium.OpisPomiaru]", 50},
          {"Wynik", "[BadaniaLaboratorium.Wartosc]", 40}}},
    };
    return uklady;
}

// The height of 5 is only a default: extra is copied over the base keys, so a key given there,
// such as the height of 8 for the title, replaces the first value.
json Tekst(const std::string& text, double x, double y, double w, json extra = json::object())
{
    json o = {{"type", "text"}, {"text", text}, {"x", x}, {"y", y}, {"width", w}, {"height", 5}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o[it.key()] = it.value();
    return o;
}

// Turns one description into a title band with the column heads and a masterData band with the
// row, both filled in the same pass over the columns.
std::string Uklad(const UkladListy& u)
{
    json j;
    j["name"] = u.Nazwa;
    j["page"] = {{"size", "A4"}, {"margins", {10, 10, 10, 10}}};
    const std::string jednostka = u.Izba ? "[IzbaPrzyjec.NAZWA]" : "[Oddzial.NAZWA]   Nr księgi : [DaneOddzialowe.Ksiega]";
    j["datasets"] = {"Pacjent", u.Izba ? "IzbaPrzyjec" : "Oddzial", "DaneOddzialowe", u.Zbior, "Właściciel"};
    // Zbior is a C string, so it is wrapped in std::string to compare the text and not the
    // addresses. The first column of ZFT reads its date from ZleceniaLekarskie, as that of FKT
    // does from PodanieLekow, so these two lists need one more dataset.
    if (std::string(u.Zbior) == "ZlecenieLeku")
        j["datasets"].push_back("ZleceniaLekarskie");
    if (std::string(u.Zbior) == "FarmakoterapiaOddzialu")
        j["datasets"].push_back("PodanieLekow");
    json o = json::array();
    o.push_back(Tekst("[Właściciel.NAZWA]", 0, 0, 190, {{"font", {{"size", 8}}}}));
    o.push_back(Tekst(u.Tytul, 0, 6, 190, {{"height", 8}, {"align", "center"}, {"font", {{"size", 12}, {"bold", true}}}}));
    o.push_back(Tekst(jednostka, 0, 15, 190, {{"align", "center"}}));
    o.push_back(Tekst("Nazwisko i imię : [Pacjent.NAZWISKO] [Pacjent.IMIE]", 0, 22, 120));
    o.push_back(Tekst("PESEL : [Pacjent.PESEL]", 120, 22, 70));
    json wiersz = json::array();
    double x = 0;
    for (const Kolumna& k : u.Kolumny) {
        o.push_back(Tekst(k.Naglowek, x, 30, k.Szerokosc, {{"font", {{"bold", true}}}}));
        wiersz.push_back(Tekst(k.Tekst, x, 0, k.Szerokosc));
        // For ZFT the columns start at 0, 25, 90, 140 and 165. Head and row text use the same x
        // before it moves on, which keeps them aligned.
        x += k.Szerokosc;
    }
    j["bands"]["title"] = {{"height", 36}, {"objects", o}};
    j["bands"]["masterData"] = {{"dataset", u.Zbior}, {"height", 5}, {"objects", wiersz}};
    return j.dump(1);
}

} // namespace

// A linear search through the short table; a code found in none of the rows gives an empty string,
// which UkladWydrukuSzpitala reads as "not a ward list".
std::string UkladWydrukuOddzialu(const std::string& kod)
{
    for (const UkladListy& u : UkladyList())
        if (kod == u.Kod)
            return Uklad(u);
    return {};
}

} // namespace qel
