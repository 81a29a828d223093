/*
 * Builds the JSON text of an invoice layout from a report type code. UkladFaktury turns the code
 * into a set of flags, and the band builders read those flags to choose texts, fields and heights.
 * Small helpers make the single objects; the builders place them, often with a running y that also
 * gives the band's height. Names in square brackets stay plain text here, since nothing in this
 * code reads invoice data. Coordinates are millimetres: the 190 width plus two margins of 10 makes
 * the 210 of A4.
 */
#include "UkladyFaktur.h"

#include <nlohmann/json.hpp>

#include <set>

namespace qel {

namespace {

using json = nlohmann::ordered_json;

// A size of 0 and a null alignment mean "not given": their keys are left out rather than written
// with a default. With neither size nor bold the font key is missing too, which leaves only the
// layout's own font of size 8.
json Tekst(double x, double y, double w, double h, const std::string& tekst, double rozmiar = 0, bool gruby = false,
           const char* wyrownanie = nullptr)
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
    if (wyrownanie)
        o["align"] = wyrownanie;
    return o;
}

// Amounts are right-aligned, so the figures of a column end at the same x as a right-aligned
// heading with the same x and width: 121 with width 20 ends at 141.
json Kwota(double x, double y, double w, const std::string& tekst, bool gruby = false)
{
    json o = Tekst(x, y, w, 4, tekst, 0, gruby, "right");
    o["format"] = "n2";
    return o;
}

json Linia(double x, double y, double x2)
{
    return {{"type", "line"}, {"x", x}, {"y", y}, {"x2", x2}, {"y2", y}, {"pen", 0.2}};
}

json Ramka(double x, double y, double w, double h)
{
    return {{"type", "box"}, {"x", x}, {"y", y}, {"width", w}, {"height", h}, {"pen", 0.2}};
}

json Gdy(json o, const std::string& warunek)
{
    o["printWhen"] = warunek;
    return o;
}

// Nothing derives the height from the objects: the caller must pass one that covers the lowest of
// them.
json Pasmo(double wysokosc, json obiekty)
{
    return {{"height", wysokosc}, {"objects", std::move(obiekty)}};
}

const char* const kZwolnienie =
    "Usługi zwolnione na podstawie art. 43 ust. 1 pkt 18 ustawy o VAT - PKWiU 86 - dla usług w zakresie opieki "
    "medycznej, służących profilaktyce, zachowaniu, ratowaniu, przywracaniu i poprawie zdrowia, oraz dostaw towarów "
    "i świadczeniu usług ściśle z tymi usługami związanych, wykonywanych przez zakłady opieki zdrowotnej; ";

const char* const kNotaSplitPayment = "mechanizm podzielonej płatności";

// The flags combine: KPK sets nfz, korekta and kapitacja together, while FKF sets only kody. With
// osoba and nfz both unset, the buyer is taken from Firma.
struct Cechy {
    bool osoba = false, nfz = false, korekta = false, zaliczka = false, kapitacja = false, kody = false;
};

// An unknown code is not refused here but gives flags that are all false, so UkladFaktury checks
// the code first. A new type must be entered in both places.
Cechy CechyTypu(const std::string& typ)
{
    Cechy c;
    c.osoba = typ == "FKO" || typ == "KFO" || typ == "ZL1";
    c.nfz = typ == "SWF" || typ == "KPF" || typ == "SWK" || typ == "KPK";
    c.korekta = typ == "KFF" || typ == "KFO" || typ == "SWK" || typ == "KPK";
    c.zaliczka = typ == "ZAL" || typ == "ZL1";
    c.kapitacja = typ == "KPF" || typ == "KPK";
    c.kody = typ == "FKF" || typ == "KFF";
    return c;
}

// The running y passes the optional lines, so what follows shifts with the type. For FKF the
// buyer's frame starts at 36, the codes line is at 60 and the band is 70 high; for SWK the
// correction and contract lines push the frame to 52 and the height to 81.
json Naglowek(const Cechy& c, const std::string& tytul)
{
    json o = json::array();
    o.push_back(Tekst(0, 0, 95, 4, "[Właściciel.NAZWA1]", 9, true));
    o.push_back(Tekst(0, 4, 95, 4, "[Właściciel.NAZWA2]"));
    o.push_back(Tekst(0, 8, 95, 4, "[Właściciel.NAZWA3]"));
    o.push_back(Tekst(0, 12, 95, 4, "[Właściciel.ADRES]"));
    o.push_back(Tekst(0, 16, 95, 4, "tel. [Właściciel.ADRTELEFON]"));
    o.push_back(Tekst(0, 20, 95, 4, "NIP [Właściciel.NIP]   REGON [Właściciel.REGON]"));
    o.push_back(Tekst(110, 0, 80, 4, "Data wystawienia : [Faktura.DATA_WYST|dd-mm-yyyy]", 0, false, "right"));
    o.push_back(Tekst(110, 4, 80, 4, "Data sprzedaży : [Faktura.DATA_SPRZ|dd-mm-yyyy]", 0, false, "right"));
    o.push_back(Tekst(0, 27, 190, 7, tytul + " [Faktura.OpisDokumentu]", 13, true, "center"));
    double y = 34;
    if (c.korekta) {
        o.push_back(Tekst(0, y, 190, 4, "[Faktura.OpisSeriiKorekt]", 0, false, "center"));
        y += 4;
    }
    if (c.nfz) {
        o.push_back(Tekst(0, y, 95, 4, "UMOWA.: [Faktura.OpisUmowyNFZ]"));
        o.push_back(Tekst(95, y, 95, 4, "Szablon: [Faktura.SZABLON_RACH_NFZ]"));
        o.push_back(Tekst(0, y + 4, 190, 4, "Typ rachunku: [Faktura.OpisTypuRachunkuNFZ]"));
        y += 8;
        if (c.korekta) {
            o.push_back(Tekst(0, y, 190, 4, "[Faktura.NFZ_PRZYCZYNA_KOREKTY]"));
            y += 4;
        }
    }
    y += 2;
    // The frame has one height for the three buyer blocks. Their lowest line starts at y + 17 and
    // ends at y + 21, so a further line needs a taller frame and a larger step after it.
    o.push_back(Ramka(0, y, 190, 22));
    if (c.osoba) {
        o.push_back(Tekst(2, y + 1, 60, 4, "Nabywca", 0, true));
        o.push_back(Tekst(2, y + 5, 186, 4, "[Osoba.NazwImie]", 9, true));
        o.push_back(Tekst(2, y + 10, 186, 4, "[Osoba.Adres]"));
        o.push_back(Tekst(2, y + 15, 186, 4, "PESEL [Osoba.PESEL]   NIP [Osoba.NIP]"));
    } else if (c.nfz) {
        // Buyer and recipient are separate here: Centrala fills the left half and Firma the right,
        // so both datasets must be in the list UkladFaktury writes.
        o.push_back(Tekst(2, y + 1, 90, 4, "Nabywca", 0, true));
        o.push_back(Tekst(2, y + 5, 90, 4, "[Centrala.NAZWA1]", 0, true));
        o.push_back(Tekst(2, y + 9, 90, 4, "[Centrala.NAZWA2] [Centrala.NAZWA3]"));
        o.push_back(Tekst(2, y + 13, 90, 4, "[Centrala.Adres]"));
        o.push_back(Tekst(2, y + 17, 90, 4, "NIP [Centrala.NipFirmyLubCentrali]"));
        o.push_back(Tekst(96, y + 1, 90, 4, "Odbiorca-", 0, true));
        o.push_back(Tekst(96, y + 5, 90, 4, "[Firma.NAZWA1]", 0, true));
        o.push_back(Tekst(96, y + 9, 90, 4, "[Firma.NAZWA2] [Firma.NAZWA3]"));
        o.push_back(Tekst(96, y + 13, 90, 4, "[Firma.Adres]"));
    } else {
        o.push_back(Tekst(2, y + 1, 60, 4, "Nabywca", 0, true));
        o.push_back(Tekst(2, y + 5, 186, 4, "[Firma.NAZWA1]", 9, true));
        o.push_back(Tekst(2, y + 9, 186, 4, "[Firma.NAZWA2] [Firma.NAZWA3]"));
        o.push_back(Tekst(2, y + 13, 186, 4, "[Firma.Adres]"));
        o.push_back(Tekst(2, y + 17, 186, 4, "NIP [Firma.NipFirmyLubCentrali]"));
    }
    y += 24;
    if (c.kody) {
        o.push_back(Tekst(0, y, 190, 4,
                          "GTU : [MemoAsString('Dane', 'VAT', 'KlasGTU')]   JPK : [MemoAsString('Dane', 'VAT', "
                          "'KlasJPK')]   Rodzaj : [MemoAsString('Dane', 'VAT', 'TypDokum')]"));
        y += 5;
    }
    if (c.nfz)
        o.push_back(Tekst(0, y, 190, 4, "Wg rachunku: [Faktura.OpisDokumentu]"));
    return Pasmo(y + 5, o);
}

// The title of the lines page and the VAT page: the invoice they belong to.
json Tytul(const std::string& tytul)
{
    return Tekst(0, 0, 190, 7, tytul + " [Faktura.OpisDokumentu]", 11, true, "center");
}

// The lines' columns: Lp, name, PKWiU, quantity, unit, net price, VAT, the three sums.
json Kolumny(const Cechy& c)
{
    json o = json::array();
    o.push_back(Tytul("SPECYFIKACJA DO FAKTURY"));
    // The rules, the column names and the band's height hang from this value: 12 puts the rules at
    // 12 and 17 and makes the band 18 high.
    const double ynazwy = 12;
    o.push_back(Linia(0, ynazwy, 190));
    o.push_back(Tekst(0, ynazwy + 0.5, 8, 4, "Lp", 0, true));
    o.push_back(Tekst(8, ynazwy + 0.5, 56, 4, "Nazwa usługi / towaru", 0, true));
    o.push_back(Tekst(64, ynazwy + 0.5, 16, 4, "PKWiU", 0, true));
    o.push_back(Tekst(80, ynazwy + 0.5, 12, 4, c.kapitacja ? "Wsk. kor." : "Ilość", 0, true, "right"));
    o.push_back(Tekst(93, ynazwy + 0.5, 9, 4, "Jm", 0, true));
    o.push_back(Tekst(102, ynazwy + 0.5, 18, 4, "Cena netto", 0, true, "right"));
    o.push_back(Tekst(121, ynazwy + 0.5, 20, 4, "NETTO", 0, true, "right"));
    o.push_back(Tekst(156, ynazwy + 0.5, 14, 4, "VAT", 0, true, "right"));
    o.push_back(Tekst(170, ynazwy + 0.5, 20, 4, "BRUTTO", 0, true, "right"));
    o.push_back(Linia(0, ynazwy + 5, 190));
    return Pasmo(ynazwy + 6, o);
}

// The x and width of the columns repeat those in Kolumny and, for the sums, in SumyPozycji, so
// moving a column means changing all three. The kapitacja flag likewise switches the quantity
// field here and its heading there.
json Pozycja(const Cechy& c)
{
    json o = json::array();
    o.push_back(Tekst(0, 0, 8, 4, "[SpecyfikacjaFaktury.LP]"));
    json nazwa = Tekst(8, 0, 56, 4, "[SpecyfikacjaFaktury.OPIS]");
    nazwa["wrap"] = true;
    o.push_back(nazwa);
    o.push_back(Tekst(64, 0, 16, 4, "[SpecyfikacjaFaktury.SWW]"));
    o.push_back(Tekst(80, 0, 12, 4, c.kapitacja ? "[SpecyfikacjaFaktury.WAGA_NFZ]" : "[SpecyfikacjaFaktury.ILOSC]", 0,
                      false, "right"));
    o.push_back(Tekst(93, 0, 9, 4, "[SpecyfikacjaFaktury.JM]"));
    o.push_back(Kwota(102, 0, 18, "[SpecyfikacjaFaktury.CenaNetto]"));
    o.push_back(Kwota(121, 0, 20, "[SpecyfikacjaFaktury.NETTO]"));
    o.push_back(Tekst(142, 0, 14, 4, "[SpecyfikacjaFaktury.VatOpis]", 0, false, "right"));
    o.push_back(Kwota(156, 0, 14, "[SpecyfikacjaFaktury.VAT]"));
    o.push_back(Kwota(170, 0, 20, "[SpecyfikacjaFaktury.BRUTTO]"));
    // The small extra lines stack under the main one and the height grows with them: 5 for FKF,
    // 8.5 for ZAL, 12 for KPK, which has both.
    double h = 5;
    if (c.korekta || c.zaliczka) {
        o.push_back(Tekst(8, h, 120, 3.5, "[SpecyfikacjaFaktury.KomentarzKorekty]", 6));
        h += 3.5;
    }
    if (c.kapitacja) {
        o.push_back(Tekst(8, h, 180, 3.5, "[SpecyfikacjaFaktury.OpisProduktuKontr]", 6));
        h += 3.5;
    }
    return {{"name", "Pozycje"}, {"dataset", "SpecyfikacjaFaktury"}, {"height", h}, {"objects", o},
            {"header", Kolumny(c)}, {"newPage", true}, {"printEmpty", true}};
}

// For corrections the totals come from the SP_ fields, not from the NETTO, VAT and BRUTTO fields
// that Pozycja prints in the lines.
json SumyPozycji(const Cechy& c)
{
    const std::string n = c.korekta ? "SP_netto" : "NETTO";
    const std::string v = c.korekta ? "SP_vat" : "VAT";
    const std::string b = c.korekta ? "SP_brutto" : "BRUTTO";
    json o = json::array();
    o.push_back(Linia(100, 0.5, 190));
    o.push_back(Tekst(100, 1, 20, 4, "Razem :", 0, true));
    o.push_back(Kwota(121, 1, 20, "[SUM(SpecyfikacjaFaktury." + n + ")]", true));
    o.push_back(Kwota(156, 1, 14, "[SUM(SpecyfikacjaFaktury." + v + ")]", true));
    o.push_back(Kwota(170, 1, 20, "[SUM(SpecyfikacjaFaktury." + b + ")]", true));
    return Pasmo(7, o);
}

// Row, header and footer are separate bands, each with its own y from 0, but they share the column
// positions 100, 121, 142 and 170; move a column in all three.
json StawkiVat(const Cechy& c)
{
    json glowa = json::array();
    glowa.push_back(Tytul("ZESTAWIENIE VAT DO FAKTURY"));
    glowa.push_back(Tekst(100, 12, 40, 4, "Stawka VAT", 0, true));
    glowa.push_back(Tekst(121, 12, 20, 4, "Netto", 0, true, "right"));
    glowa.push_back(Tekst(142, 12, 28, 4, "Vat", 0, true, "right"));
    glowa.push_back(Tekst(170, 12, 20, 4, "Brutto", 0, true, "right"));
    glowa.push_back(Linia(100, 16.5, 190));
    json stopka = json::array();
    stopka.push_back(Linia(100, 0.5, 190));
    stopka.push_back(Tekst(100, 1, 20, 4, "Razem :", 0, true));
    stopka.push_back(Kwota(121, 1, 20, "[SUM(VAT.Netto)]", true));
    stopka.push_back(Kwota(142, 1, 28, "[SUM(VAT.Vat)]", true));
    stopka.push_back(Kwota(170, 1, 20, "[SUM(VAT.Brutto)]", true));
    // The totals alone need a footer 7 high. With nfz the exemption note starts at 7 and adds 13
    // for its text of height 12, giving 20.
    double h = 7;
    if (c.nfz) {
        json z = Tekst(0, h, 190, 12, kZwolnienie, 6);
        z["wrap"] = true;
        stopka.push_back(z);
        h += 13;
    }
    json o = json::array();
    o.push_back(Tekst(100, 0, 20, 4, "[VAT.Opis]"));
    o.push_back(Kwota(121, 0, 20, "[VAT.Netto]"));
    o.push_back(Kwota(142, 0, 28, "[VAT.Vat]"));
    o.push_back(Kwota(170, 0, 20, "[VAT.Brutto]"));
    return {{"name", "StawkiVat"}, {"dataset", "VAT"}, {"height", 4.5}, {"objects", o}, {"header", Pasmo(17, glowa)},
            {"footer", Pasmo(h, stopka)}, {"newPage", true}, {"printEmpty", true}};
}

// These objects become the body of the masterData band, not a page footer. The steps of y are the
// same for each type: amounts at 2, payment at 7, words at 13, bank at 18, split payment note at
// 23, remarks at 28, signatures from 37, and a height of 55.
json Stopka(const Cechy& c)
{
    json o = json::array();
    double y = 2;
    if (c.zaliczka)
        o.push_back(Tekst(0, y, 190, 4,
                          "Zaliczka : netto [Faktura.NETTO|n2]   VAT [Faktura.VAT|n2]   razem [Faktura.RAZEM|n2]"));
    else
        o.push_back(Tekst(0, y, 190, 4,
                          "Wartość netto : [Faktura.NETTO|n2]   Kwota VAT : [Faktura.VAT|n2]   Wartość brutto : "
                          "[Faktura.RAZEM|n2]"));
    y += 5;
    o.push_back(Tekst(0, y, 95, 4, "[OpisPlatnosci]"));
    o.push_back(Tekst(100, y, 50, 5, "[OpisDoZaplaty]", 10, true));
    o.push_back(Kwota(150, y, 40, "[DoZaplaty]", true));
    y += 6;
    o.push_back(Tekst(0, y, 190, 4, "Słownie : [Slownie('Faktura.RAZEM')]"));
    y += 5;
    o.push_back(Tekst(0, y, 190, 4, "Bank : [NazwaBanku]   Konto : [KontoBankowe]"));
    y += 5;
    // The note's space is kept even when the condition fails, so the rows below do not move. The
    // variable starts at 0 in the layout, so the note appears only once it is set to 1.
    o.push_back(Gdy(Tekst(0, y, 190, 4, kNotaSplitPayment, 0, true), "[SplitPayment] = 1"));
    y += 5;
    o.push_back(json{{"type", "text"}, {"text", "Uwagi : [FakturaMemo.Uwagi]"}, {"x", 0}, {"y", y}, {"width", 190},
                     {"height", 8}, {"wrap", true}});
    y += 9;
    o.push_back(Ramka(0, y + 12, 80, 0.1));
    o.push_back(Tekst(0, y, 80, 4, "[Podpisuje]", 0, false, "center"));
    o.push_back(Tekst(0, y + 13, 80, 4, "Podpis osoby upoważnionej", 6, false, "center"));
    o.push_back(Ramka(110, y + 12, 80, 0.1));
    o.push_back(Tekst(110, y + 13, 80, 4, "Podpis osoby upoważnionej", 6, false, "center"));
    return Pasmo(y + 18, o);
}

} // namespace

// The layout is one masterData band over WykazFaktur, grouped by KLUCZ with the invoice heading as
// group header, and two subreports for the lines and the VAT rates. The JSON type is the ordered
// one, so keys appear in the text in the order written here.
std::string UkladFaktury(const std::string& typ)
{
    static const std::set<std::string> typy = {"FKF", "FKO", "KFF", "KFO", "SWF",
                                               "KPF", "SWK", "KPK", "ZAL", "ZL1"};
    // Without this check an unknown code would get all flags false and come out as an ordinary
    // invoice to a firm.
    if (!typy.count(typ))
        return {};
    const Cechy c = CechyTypu(typ);
    const std::string tytul = c.zaliczka ? "FAKTURA ZALICZKOWA" : c.korekta ? "FAKTURA KORYGUJĄCA" : "FAKTURA";
    json zbiory = {"WykazFaktur", "Faktura", "FakturaMemo", "VAT", "SpecyfikacjaFaktury", "Właściciel"};
    // The heading prints Osoba fields for a person and Firma fields otherwise, so only the one
    // used is listed.
    zbiory.push_back(c.osoba ? "Osoba" : "Firma");
    if (c.nfz)
        zbiory.push_back("Centrala");
    json sumy = Pozycja(c);
    sumy["footer"] = SumyPozycji(c);
    // Three pages per invoice: the invoice with its sums, the list of its lines, its VAT rates.
    json faktura = Stopka(c);
    json pasma = {{"masterData",
                   {{"dataset", "WykazFaktur"},
                    {"height", faktura["height"]},
                    {"objects", faktura["objects"]},
                    {"groups",
                     {{{"condition", "[WykazFaktur.KLUCZ]"}, {"newPage", true}, {"header", Naglowek(c, tytul)}}}},
                    {"subReports", {sumy, StawkiVat(c)}}}},
                  {"pageFooter", Pasmo(5, {Tekst(0, 0, 190, 4, "Strona [PAGE]", 6, false, "right")})}};
    // The variables are the bracketed names without a dataset that Stopka prints or tests, given
    // empty or zero starting values; a new one belongs in this list too.
    json u = {{"name", typ},
              {"page", {{"size", "A4"}, {"orientation", "portrait"}, {"margins", {10, 10, 10, 10}}}},
              {"font", {{"family", "DejaVu Sans"}, {"size", 8}}},
              {"datasets", zbiory},
              {"variables",
               {{"Podpisuje", ""}, {"NazwaBanku", ""}, {"KontoBankowe", ""}, {"SplitPayment", 0},
                {"DoZaplaty", 0}, {"OpisDoZaplaty", ""}, {"OpisPlatnosci", ""}}},
              {"bands", pasma}};
    return u.dump();
}

} // namespace qel
