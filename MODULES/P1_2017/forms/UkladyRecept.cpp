#include "UkladyRecept.h"

#include <nlohmann/json.hpp>

namespace qel {

namespace {

using json = nlohmann::ordered_json;

// The prescription forms: 105 x 210 mm, 5 mm left and right, 10 mm top and
// bottom; 95 x 190 mm to print on.
json StronaRecepty()
{
    return {{"size", "custom"}, {"width", 105}, {"height", 210}, {"margins", {5, 10, 5, 10}}};
}

json Tekst(double x, double y, double w, double h, const std::string& tekst, double rozmiar = 0, bool gruby = false)
{
    json o = {{"type", "text"}, {"text", tekst}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
    if (rozmiar > 0 || gruby) {
        json f = json::object();
        if (rozmiar > 0)
            f["size"] = rozmiar;
        if (gruby)
            f["bold"] = true;
        o["font"] = f;
    }
    return o;
}

json Kod(double x, double y, double w, double h, const std::string& dane, const std::string& rodzaj)
{
    return {{"type", "barcode"}, {"kind", rodzaj}, {"data", dane}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

json Linia(double x, double y, double x2)
{
    return {{"type", "line"}, {"x", x}, {"y", y}, {"x2", x2}, {"y2", y}, {"pen", 0.2}};
}

json Gdy(json o, const std::string& warunek)
{
    o["printWhen"] = warunek;
    return o;
}

json Wiersz(json o)
{
    o["wrap"] = true;
    return o;
}

json Pasmo(double wysokosc, json obiekty)
{
    return {{"height", wysokosc}, {"objects", std::move(obiekty)}};
}

json ZmienneRecepty()
{
    return {{"NumerRecepty", ""},  {"KodWystawcy", ""},     {"DataWystawienia", ""}, {"DataRealizacji", ""},
            {"NumerLekarza", ""},  {"Uprawnienia", "X"},    {"OpisLekarza", ""},     {"KodDokumentuPacjenta", ""},
            {"KodDostepu", ""},    {"OpisCito", ""},        {"OpisOdplatnosci", ""}, {"OpisNZ", ""},
            {"AdresPortaluPacjenta", ""}};
}

// The provider in the head of the paper forms.
json Swiadczeniodawca(json& o)
{
    o.push_back(Tekst(0, 0, 60, 3, "Świadczeniodawca", 6, true));
    o.push_back(Tekst(0, 3, 60, 3.5, "[Właściciel.NAZWA1]", 7, true));
    o.push_back(Tekst(0, 6.5, 60, 3.5, "[Właściciel.NAZWA2]"));
    o.push_back(Tekst(0, 10, 60, 3.5, "[Właściciel.NAZWA3]"));
    o.push_back(Tekst(0, 13.5, 60, 3.5, "[Właściciel.ADRES]"));
    o.push_back(Tekst(0, 17, 60, 3.5, "tel. [Właściciel.ADRTELEFON]"));
    o.push_back(Tekst(0, 20.5, 60, 3.5, "Regon [Właściciel.REGON]  NIP [Właściciel.NIP]"));
    return o;
}

std::string Uklad(const std::string& nazwa, json strona, json zbiory, json zmienne, json pasma)
{
    json u = {{"name", nazwa},
              {"page", std::move(strona)},
              {"font", {{"family", "DejaVu Sans"}, {"size", 7}}},
              {"datasets", std::move(zbiory)},
              {"variables", std::move(zmienne)},
              {"bands", std::move(pasma)}};
    return u.dump();
}

const char* const kRpw = "[NagłówekRecepty.TYPRECEPTY] = 9";
const char* const kRp = "[NagłówekRecepty.TYPRECEPTY] <> 9";

// The lines of an item of the patient's copies: one text of quantity, unit
// and name, then the controlled substance, the compounded drug, the dosage
// and the last day of realisation.
json PozycjaDlaPacjenta(bool realizacjaGruba, bool znaczniki)
{
    json o = json::array();
    o.push_back(Wiersz(
        Tekst(0, 0, 72, 4, "[PozycjeRecepty.ILOSC] [PozycjeRecepty.JM] [PozycjeRecepty.NAZWAIOPIS]", 7, true)));
    if (znaczniki)
        o.push_back(Tekst(0, 4, 20, 3, "[PozycjeRecepty.SENIOR] [PozycjeRecepty.CIAZA]", 6, true));
    const double x = znaczniki ? 20 : 0;
    o.push_back(Wiersz(Tekst(x, 4, 72 - x, 3, "[PozycjeRecepty.OPIS_PSYCHO]", 6)));
    o.push_back(Wiersz(Tekst(0, 7, 72, 3, "[PozycjeRecepty.OpisReceptury]", 6)));
    o.push_back(Wiersz(Tekst(0, 10, 72, 3, "[PozycjeRecepty.DAWKOWANIE]", 6)));
    o.push_back(Tekst(0, 13, 72, 3, "[PozycjeRecepty.RealizacjaDo]", 6, realizacjaGruba));
    o.push_back(Tekst(0, 16, 72, 3, "Odpłatność : [OpisOdplatnosci]  [OpisNZ]", 6));
    o.push_back(Gdy(Kod(76, 0, 16, 16, "[PozycjeRecepty.P1_KLUCZ]", "datamatrix"), "[PozycjeRecepty.P1_KLUCZ]"));
    o.push_back(Gdy(Tekst(0, 19.5, 95, 3, "[PozycjeRecepty.P1_KLUCZ]", 5), "[PozycjeRecepty.P1_KLUCZ]"));
    return o;
}

} // namespace

std::string UkladRC1()
{
    json glowa = json::array();
    Swiadczeniodawca(glowa);
    glowa.push_back(Kod(62, 3, 33, 9, "[NagłówekRecepty.KodWystawcyKrotki]", "itf"));
    glowa.push_back(Tekst(0, 25, 15, 4, "Recepta", 8, true));
    glowa.push_back(Tekst(15, 25, 80, 4, "[NagłówekRecepty.NUMER]", 8));
    glowa.push_back(Tekst(0, 30, 30, 3, "Pacjent", 6, true));
    glowa.push_back(Tekst(0, 33, 55, 3.5, "[Pacjent.NazwiskoImieRecepta]", 7, true));
    glowa.push_back(Wiersz(Tekst(0, 36.5, 55, 7, "[Pacjent.Adres]")));
    glowa.push_back(Tekst(0, 43.5, 55, 3.5, "[NagłówekRecepty.OpisTypuDokumentu] [NagłówekRecepty.DOKUMENT]"));
    glowa.push_back(Kod(57, 31, 38, 9, "[KodDokumentuPacjenta]", "itf"));
    glowa.push_back(Tekst(0, 48, 20, 5, "[NagłówekRecepty.OpisTypu]", 10, true));
    glowa.push_back(Tekst(20, 48, 45, 5, "[NagłówekRecepty.OpisAnulowania]", 9, true));
    glowa.push_back(Tekst(0, 54, 40, 3, "Uprawnienia", 6, true));
    glowa.push_back(Tekst(0, 57, 40, 3.5, "dodatkowe : [Uprawnienia]"));
    glowa.push_back(Tekst(45, 54, 50, 3.5, "Cito : [OpisCito]"));
    glowa.push_back(Tekst(45, 57.5, 50, 3, "Odpłatność", 6, true));
    glowa.push_back(Gdy(Tekst(0, 62, 60, 3.5, "Wystawiono e-receptę, kod dostępu :", 7, true),
                        "[NagłówekRecepty.P1_KLUCZ]"));
    glowa.push_back(Gdy(Tekst(60, 62, 35, 3.5, "[KodDostepu]", 8, true), "[NagłówekRecepty.P1_KLUCZ]"));
    glowa.push_back(Linia(0, 67, 95));

    json pozycja = json::array();
    pozycja.push_back(Wiersz(Tekst(0, 0, 70, 4, "[PozycjeRecepty.NAZWAIOPIS]", 7, true)));
    pozycja.push_back(Tekst(71, 0, 24, 4, "[PozycjeRecepty.ILOSC] [PozycjeRecepty.JM]", 7));
    pozycja.push_back(Wiersz(Tekst(0, 4, 95, 3, "[PozycjeRecepty.OPIS_PSYCHO]", 6)));
    pozycja.push_back(Wiersz(Tekst(0, 7, 95, 3, "[PozycjeRecepty.OpisReceptury]", 6)));
    pozycja.push_back(Wiersz(Tekst(0, 10, 95, 3, "[PozycjeRecepty.DAWKOWANIE]", 6)));
    pozycja.push_back(Tekst(0, 13, 95, 3, "Odpłatność : [OpisOdplatnosci]  [OpisNZ]", 6));

    json stopa = json::array();
    stopa.push_back(Linia(0, 0.5, 95));
    stopa.push_back(Tekst(0, 2, 15, 4, "Recepta", 7, true));
    stopa.push_back(Kod(15, 1.5, 72, 10, "[NumerRecepty]", "itf"));
    stopa.push_back(Tekst(0, 13, 30, 3.5, "Data wystawienia"));
    stopa.push_back(Tekst(30, 13, 25, 3.5, "[DataWystawienia]", 7, true));
    stopa.push_back(Gdy(Tekst(0, 17, 30, 3.5, "Data realizacji \"od dnia\""), kRp));
    stopa.push_back(Gdy(Tekst(30, 17, 25, 3.5, "[DataRealizacji]", 7, true), kRp));
    stopa.push_back(Gdy(Linia(30, 20.7, 55), kRp));
    stopa.push_back(Kod(0, 23, 40, 9, "[NumerLekarza]", "itf"));
    stopa.push_back(json{{"type", "box"}, {"x", 45}, {"y", 22}, {"width", 50}, {"height", 12}, {"pen", 0.2}});
    stopa.push_back(Gdy(Tekst(45, 34.5, 50, 3, "Dane i podpis osoby uprawnionej", 6), kRp));
    stopa.push_back(Gdy(Tekst(45, 34.5, 50, 3, "Dane i podpis lekarza", 6), kRpw));
    stopa.push_back(Tekst(0, 38, 40, 3, "Wydruk własny", 6));

    json pasma = {{"masterData",
                   {{"dataset", "PozycjeRecepty"},
                    {"height", 16},
                    {"objects", pozycja},
                    {"groups",
                     {{{"condition", "[PozycjeRecepty.RECEPTA]"},
                       {"newPage", true},
                       {"header", Pasmo(68, glowa)},
                       {"footer", Pasmo(41.5, stopa)}}}}}}};
    return Uklad("Wydruk recepty", StronaRecepty(),
                 {"NagłówekRecepty", "PozycjeRecepty", "Pacjent", "Właściciel", "Lekarz"}, ZmienneRecepty(), pasma);
}

std::string UkladRPC()
{
    json glowa = json::array();
    glowa.push_back(Tekst(0, 0, 95, 3.5, "[Właściciel.NAZWA]", 7, true));
    glowa.push_back(json{{"type", "text"},
                         {"text", "DLA PACJENTA kody e-recepty"},
                         {"x", 0},
                         {"y", 4.5},
                         {"width", 95},
                         {"height", 5},
                         {"align", "center"},
                         {"font", {{"size", 10}, {"bold", true}}}});
    glowa.push_back(Tekst(0, 11, 95, 3.5, "[Pacjent.NazwiskoImieRecepta]", 7, true));
    glowa.push_back(Wiersz(Tekst(0, 14.5, 95, 3.5, "[Pacjent.Adres]")));
    glowa.push_back(Tekst(0, 18, 95, 3.5, "[NagłówekRecepty.OpisTypuDokumentu] [NagłówekRecepty.DOKUMENT]"));
    glowa.push_back(Tekst(0, 22, 30, 3.5, "Cito : [OpisCito]"));
    glowa.push_back(Tekst(30, 22, 30, 3.5, "Odpłatność", 6, true));
    glowa.push_back(Tekst(60, 22, 35, 3.5, "[NagłówekRecepty.OpisAnulowania]", 8, true));
    glowa.push_back(Tekst(0, 26, 20, 4.5, "[NagłówekRecepty.OpisTypu]", 9, true));
    glowa.push_back(Gdy(Kod(0, 31, 20, 20, "[NagłówekRecepty.P1_KOD_DOSTEPU]", "datamatrix"),
                        "[NagłówekRecepty.P1_KOD_DOSTEPU]"));
    glowa.push_back(Gdy(Tekst(0, 52, 45, 3.5, "Kod dostępu : [NagłówekRecepty.P1_KOD_DOSTEPU]", 7, true),
                        "[NagłówekRecepty.P1_KOD_DOSTEPU]"));
    glowa.push_back(Gdy(Kod(50, 31, 20, 20, "[NagłówekRecepty.P1_KLUCZ]", "datamatrix"), "[NagłówekRecepty.P1_KLUCZ]"));
    glowa.push_back(Gdy(Wiersz(Tekst(50, 52, 45, 6, "Klucz : [NagłówekRecepty.P1_KLUCZ]", 6)),
                        "[NagłówekRecepty.P1_KLUCZ]"));
    glowa.push_back(Linia(0, 59, 95));

    json stopa = json::array();
    stopa.push_back(Linia(0, 0.5, 95));
    stopa.push_back(Tekst(0, 2, 45, 3.5, "Wyst. [DataWystawienia]"));
    stopa.push_back(Tekst(45, 2, 50, 3.5, "Real od [DataRealizacji]"));
    stopa.push_back(Tekst(0, 6, 95, 3.5, "Lekarz : [OpisLekarza]"));

    json pasma = {{"masterData",
                   {{"dataset", "PozycjeRecepty"},
                    {"height", 23},
                    {"objects", PozycjaDlaPacjenta(false, false)},
                    {"groups",
                     {{{"condition", "[PozycjeRecepty.RECEPTA]"},
                       {"newPage", true},
                       {"header", Pasmo(60, glowa)},
                       {"footer", Pasmo(10, stopa)}}}}}}};
    return Uklad("DLA PACJENTA", StronaRecepty(), {"NagłówekRecepty", "PozycjeRecepty", "Pacjent", "Właściciel"},
                 ZmienneRecepty(), pasma);
}

std::string UkladRP1()
{
    json glowa = json::array();
    glowa.push_back(json{{"type", "text"},
                         {"text", "Informacja o receptach elektronicznych"},
                         {"x", 0},
                         {"y", 0},
                         {"width", 95},
                         {"height", 5},
                         {"align", "center"},
                         {"font", {{"size", 9}, {"bold", true}}}});
    glowa.push_back(Tekst(0, 6, 95, 3.5, "[Pacjent.NazwiskoImieRecepta]", 7, true));
    glowa.push_back(
        Wiersz(Tekst(0, 10, 95, 7, "Informacja umożliwia realizację recept elektronicznych, nie zastępując jednak ich treści")));
    glowa.push_back(Wiersz(Tekst(0, 20, 95, 7,
                                 "Szczegółowe informacje o wystawionych receptach są dostępne na Internetowym Koncie "
                                 "Pacjenta : [AdresPortaluPacjenta]")));
    glowa.push_back(Gdy(Kod(0, 28, 20, 20, "[NagłówekRecepty.P1_KLUCZ]", "datamatrix"), "[NagłówekRecepty.P1_KLUCZ]"));
    glowa.push_back(Gdy(Wiersz(Tekst(22, 28, 73, 6, "Klucz : [NagłówekRecepty.P1_KLUCZ]", 6)),
                        "[NagłówekRecepty.P1_KLUCZ]"));
    glowa.push_back(Linia(0, 49, 95));

    json stopa = json::array();
    stopa.push_back(Linia(0, 0.5, 95));
    stopa.push_back(Tekst(0, 2, 45, 3.5, "Wyst. [DataWystawienia]"));
    stopa.push_back(Tekst(45, 2, 50, 3.5, "Real od [DataRealizacji]"));
    stopa.push_back(Tekst(0, 6, 65, 3.5, "Lekarz : [OpisLekarza]"));
    stopa.push_back(Tekst(65, 6, 30, 3.5, "[NumerLekarza]"));

    json pasma = {{"masterData",
                   {{"dataset", "PozycjeRecepty"},
                    {"height", 23},
                    {"objects", PozycjaDlaPacjenta(true, true)},
                    {"groups",
                     {{{"condition", "[PozycjeRecepty.RECEPTA]"},
                       {"newPage", true},
                       {"header", Pasmo(50, glowa)},
                       {"footer", Pasmo(10, stopa)}}}}}}};
    return Uklad("Informacja o receptach elektronicznych", StronaRecepty(),
                 {"NagłówekRecepty", "PozycjeRecepty", "Pacjent"}, ZmienneRecepty(), pasma);
}

std::string UkladPST()
{
    json o = json::array();
    Swiadczeniodawca(o);
    o.push_back(Kod(62, 3, 33, 9, "[PusteRecepty.KodWystawcyKrotki]", "itf"));
    o.push_back(Tekst(0, 25, 15, 4, "Recepta", 8, true));
    o.push_back(Tekst(15, 25, 80, 4, "[PusteRecepty.NUMER]", 8));
    o.push_back(Tekst(0, 30, 30, 3, "Pacjent", 6, true));
    o.push_back(Linia(0, 45, 55));
    o.push_back(Tekst(0, 46, 30, 3, "PESEL", 6, true));
    o.push_back(Linia(0, 52, 55));
    o.push_back(Tekst(57, 30, 38, 3, "Oddział NFZ", 6, true));
    o.push_back(Tekst(57, 33, 38, 4, "[PusteRecepty.KASACHORYCH]", 8, true));
    o.push_back(Tekst(0, 54, 20, 5, "[PusteRecepty.OpisTypu]", 10, true));
    o.push_back(Tekst(0, 60, 40, 3, "Uprawnienia", 6, true));
    o.push_back(Tekst(0, 63, 40, 3, "dodatkowe", 6));
    o.push_back(Tekst(45, 60, 50, 3, "Odpłatność", 6, true));
    o.push_back(Linia(0, 67, 95));
    // The room for the items.
    const double s = 146;
    o.push_back(Linia(0, s + 0.5, 95));
    o.push_back(Tekst(0, s + 2, 15, 4, "Recepta", 7, true));
    o.push_back(Kod(15, s + 1.5, 72, 10, "[NumerRecepty]", "itf"));
    o.push_back(Tekst(0, s + 13, 30, 3.5, "Data wystawienia"));
    o.push_back(Linia(30, s + 16.2, 55));
    o.push_back(Tekst(0, s + 17, 30, 3.5, "Data realizacji \"od dnia\""));
    o.push_back(Linia(30, s + 20.2, 55));
    o.push_back(Kod(0, s + 23, 40, 9, "[NumerLekarza]", "itf"));
    o.push_back(json{{"type", "box"}, {"x", 45}, {"y", s + 22}, {"width", 50}, {"height", 12}, {"pen", 0.2}});
    o.push_back(Tekst(45, s + 34.5, 50, 3, "Dane i podpis lekarza", 6));
    o.push_back(Tekst(0, s + 38, 40, 3, "Wydruk własny", 6));

    json pasma = {{"masterData",
                   {{"dataset", "PusteRecepty"},
                    {"height", 188},
                    {"objects", o},
                    {"groups", {{{"condition", "[PusteRecepty.KLUCZ]"}, {"newPage", true}}}}}}};
    return Uklad("Wydruk pustych recept", StronaRecepty(), {"PusteRecepty", "Właściciel"},
                 {{"NumerRecepty", ""}, {"KodWystawcy", ""}, {"NumerLekarza", ""}}, pasma);
}

std::string UkladWKZ()
{
    json tytul = json::array();
    tytul.push_back(Tekst(0, 0, 120, 4.5, "[Właściciel.NAZWA1]", 9, true));
    tytul.push_back(Tekst(0, 4.5, 120, 4.5, "[Właściciel.NAZWA2]", 9));
    tytul.push_back(Tekst(0, 9, 120, 4.5, "[Właściciel.NAZWA3]", 9));
    tytul.push_back(Tekst(0, 13.5, 120, 4.5, "[Właściciel.ADRES]", 9));
    tytul.push_back(json{{"type", "text"}, {"text", "[DATE|dd-mm-yyyy]"}, {"x", 140}, {"y", 0}, {"width", 50},
                         {"height", 4.5}, {"align", "right"}, {"font", {{"size", 9}}}});
    tytul.push_back(json{{"type", "text"}, {"text", "WYKAZ PUSTYCH RECEPT"}, {"x", 0}, {"y", 21}, {"width", 190},
                         {"height", 7}, {"align", "center"}, {"font", {{"size", 13}, {"bold", true}}}});
    tytul.push_back(json{{"type", "text"}, {"text", "[WarunekZakresu]"}, {"x", 0}, {"y", 29}, {"width", 190},
                         {"height", 5}, {"align", "center"}, {"font", {{"size", 10}}}});
    tytul.push_back(json{{"type", "text"}, {"text", "[WarunekOkresu]"}, {"x", 0}, {"y", 34}, {"width", 190},
                         {"height", 5}, {"align", "center"}, {"font", {{"size", 10}}}});
    tytul.push_back(Tekst(0, 42, 30, 5, "Data", 9, true));
    tytul.push_back(Tekst(32, 42, 20, 5, "Typ", 9, true));
    tytul.push_back(Tekst(55, 42, 100, 5, "Numer recepty", 9, true));
    tytul.push_back(Linia(0, 47.5, 190));

    json wiersz = json::array();
    wiersz.push_back(Tekst(0, 0.5, 30, 4.5, "[PusteRecepty.DATAWYSTAWIENIA|dd-mm-yyyy]", 9));
    wiersz.push_back(Tekst(32, 0.5, 20, 4.5, "[PusteRecepty.OpisTypu]", 9));
    wiersz.push_back(Tekst(55, 0.5, 100, 4.5, "[PusteRecepty.NUMER]", 9));

    auto stopka = [](const char* tekst) {
        return Pasmo(7, json::array({Linia(0, 0.5, 190),
                                     json{{"type", "text"}, {"text", tekst}, {"x", 0}, {"y", 1.5}, {"width", 190},
                                          {"height", 4.5}, {"align", "right"}, {"font", {{"size", 8}}}}}));
    };
    json pasma = {{"title", Pasmo(49, tytul)},
                  {"masterData", {{"dataset", "PusteRecepty"}, {"height", 5.5}, {"objects", wiersz}}},
                  {"pageFooter", stopka("Strona [Page]")},
                  {"lastPageFooter", stopka("Ostatnia strona [Page]")}};
    return Uklad("Wykaz pustych recept", json{{"size", "A4"}, {"orientation", "portrait"}, {"margins", {10, 10, 10, 10}}},
                 {"PusteRecepty", "Właściciel"}, {{"WarunekZakresu", ""}, {"WarunekOkresu", ""}}, pasma);
}

} // namespace qel
