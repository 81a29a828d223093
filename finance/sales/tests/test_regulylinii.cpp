// The line rules without a database: one table of cases, each a line in a
// starting state, the values typed in order and the whole line after.
#include "RegulyLinii.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The start is a map because loading order does not matter here, while the typed values are a
// vector because their order decides the result. In the start and expected maps, an empty text
// stands for null in numeric fields.
struct Przypadek {
    const char* nazwa;
    std::string typ;          // definition type
    bool waluta;              // currency definition
    const char* kurs;         // exchange rate
    std::map<std::string, std::string> poczatek;
    std::vector<std::pair<std::string, std::string>> wpisy;   // typed in order
    std::map<std::string, std::string> oczekiwane;           // the line after
    const char* blad = nullptr;                              // a refusal's text
};

// The parsed result is dereferenced unchecked, so the text must be a valid number.
Decimal D(const std::string& s) { return *Decimal::Parse(s); }

// A value as text ("" for null), a number at the places of the expected
// text (which the value must hold exactly).
std::string Tekst(const Variant& v, const std::string& wzor)
{
    // Null is kept apart from zero: a field the rules cleared must come out as "", not as "0.00".
    if (v.IsNull())
        return "";
    if (v.Kind() == VariantKind::Decimal || v.Kind() == VariantKind::Float) {
        const auto w = Decimal::Parse(wzor);
        // The expected text decides how many places are shown, so "10.0000" and "10.00" can both
        // describe ten. If it is not a number, 6 places are used.
        const int miejsca = w ? w->Scale() : 6;
        const Decimal d = v.AsDecimal(miejsca);
        // Rounding must not hide a difference. For 33.333 against "33.33" the two-place value
        // differs at 8 places, so the full 33.33300000 is returned and the comparison fails.
        return v.AsDecimal(8) == d.Rescaled(8) ? d.ToString() : v.AsDecimal(8).ToString();
    }
    return v.AsString();
}

// Supplies what the rules ask of the document, with fixed answers in place of a database.
TDokumentLinii Dokument(const Przypadek& p)
{
    TDokumentLinii d;
    d.Typ = p.typ;
    d.Waluta = p.waluta;
    // The rate is brought to four places, so "4.5" enters as 4.5000.
    d.WltKurs = D(p.kurs).Rescaled(4);
    // A is 23%, B is 8%, and other types, such as C in the table, are taxed at 0.
    d.Stawka = [](const std::string& typ) { return typ == "A" ? D("23.00") : typ == "B" ? D("8.00") : D("0.00"); };
    // Whatever list is asked for, the price type is "B". That is how PriceListTakesPriceType sees
    // the line change from "N" to "B".
    d.Cennik = [](std::int64_t) { return std::pair<std::string, std::int64_t>{"B", 7}; };
    d.ProcentKosztow = [] { return D("50.00"); };
    return d;
}

// Some results worth tracing. NfzWeight: 2.333 * 2 * 1.5 = 6.999, rounded to 7.00.
// NetTypedGivesPrice: 100 / 3 gives a price of 33.33, but the typed net stays 100.00 and is not
// recomputed to 99.99. CurrencyPurchase: 10 * 2 = 20.00 in the currency, times 4.5 = 90.00, so the
// price is 45.00. QuantityToPackages: 3 * 5 = 15, and the other direction divides 10 by 5. The
// refused discounts leave price and net as they were.
const std::vector<Przypadek> kPrzypadki = {
    {"NetPriceTimesQuantity", "F", false, "0", {{"TYPCENY", "N"}, {"TYPVAT", "A"}},
     {{"ILOSC", "3"}, {"CENA", "10"}},
     {{"NETTO", "30.00"}, {"VAT", "6.90"}, {"BRUTTO", "36.90"}, {"CENA", "10.0000"}}},
    {"GrossPrice", "F", false, "0", {{"TYPCENY", "B"}, {"TYPVAT", "A"}, {"ILOSC", "1"}},
     {{"CENA", "12.30"}},
     {{"BRUTTO", "12.30"}, {"NETTO", "10.00"}, {"VAT", "2.30"}, {"CENA", "12.3000"}}},
    {"NetTypedGivesPrice", "F", false, "0", {{"TYPCENY", "N"}, {"TYPVAT", "A"}, {"ILOSC", "3"}},
     {{"NETTO", "100.00"}},
     {{"NETTO", "100.00"}, {"CENA", "33.33"}, {"VAT", "23.00"}, {"BRUTTO", "123.00"}}},
    {"NfzWeight", "F", false, "0", {{"TYPCENY", "N"}, {"TYPVAT", "C"}, {"WAGA_NFZ", "1.5"}, {"ILOSC", "2"}},
     {{"CENA", "2.333"}},
     {{"NETTO", "7.00"}, {"VAT", "0.00"}, {"BRUTTO", "7.00"}}},
    {"DiscountThereAndBack", "F", false, "0", {{"TYPCENY", "N"}, {"TYPVAT", "C"}, {"ILOSC", "1"}, {"CENA", "100"}},
     {{"BONIFIKATA", "10"}, {"BONIFIKATA", "0"}},
     {{"CENA", "100.0000"}, {"NETTO", "100.00"}, {"BONIFIKATA", "0"}}},
    {"DiscountTen", "F", false, "0", {{"TYPCENY", "N"}, {"TYPVAT", "C"}, {"ILOSC", "1"}, {"CENA", "100"}},
     {{"BONIFIKATA", "10"}},
     {{"CENA", "90.0000"}, {"NETTO", "90.00"}, {"BRUTTO", "90.00"}}},
    {"DiscountAwayFromFull", "F", false, "0",
     {{"TYPCENY", "N"}, {"ILOSC", "1"}, {"CENA", "0"}, {"BONIFIKATA", "100"}, {"NETTO", "0"}},
     {{"BONIFIKATA", "20"}},
     {{"BONIFIKATA", "100.00"}, {"CENA", "0"}, {"NETTO", "0"}}, "SilentAbort"},
    {"DiscountOutOfRange", "F", false, "0", {{"TYPCENY", "N"}, {"ILOSC", "1"}, {"CENA", "100"}, {"NETTO", "100"}},
     {{"BONIFIKATA", "120"}},
     {{"BONIFIKATA", "0.00"}, {"CENA", "100"}, {"NETTO", "100"}}, KomunikatyLinii::ZakresBonifikaty},
    {"VatTypeChange", "F", false, "0", {{"TYPCENY", "N"}, {"NETTO", "100"}, {"VAT", "23"}, {"BRUTTO", "123"}},
     {{"TYPVAT", "B"}},
     {{"VAT", "8.00"}, {"BRUTTO", "108.00"}, {"NETTO", "100"}}},
    {"CurrencyPurchase", "Z", true, "4.5", {{"TYPCENY", "N"}, {"TYPVAT", "C"}, {"ILOSC", "2"}, {"DO_FRY", "T"}},
     {{"WLT_CENA", "10"}},
     {{"WLT_NETTO", "20.00"}, {"NETTO", "90.00"}, {"CENA", "45.00"}, {"BRUTTO", "90.00"}}},
    {"CurrencySale", "F", true, "4.5", {{"TYPCENY", "N"}, {"TYPVAT", "C"}, {"ILOSC", "2"}, {"DO_FRY", "T"}},
     {{"WLT_CENA", "10"}},
     {{"WLT_NETTO", "20.00"}, {"BRUTTO", "90.00"}, {"NETTO", "90.00"}, {"VAT", "0.00"}}},
    {"Customs", "Z", true, "4.5", {{"TYPCENY", "N"}, {"ILOSC", "2"}, {"CENA", "5"}, {"WLT_CENA", "3"}, {"OPIS", "x"}},
     {{"CENNIK", "-11"}},
     {{"OPIS", "Cło"}, {"WLT_CENA", "0.0000"}, {"WLT_NETTO", "0.00"}, {"ILOSC", "0.000000"}, {"NETTO", "0.00"}}},
    {"PriceListTakesPriceType", "F", false, "0", {{"TYPCENY", "N"}, {"POZYCJACENNIKA", "4"}},
     {{"CENNIK", "3"}},
     {{"TYPCENY", "B"}, {"POZYCJACENNIKA", ""}, {"OPIS", ""}}},
    {"PackagesToQuantity", "F", false, "0", {{"TYPCENY", "N"}, {"ILOSC_W_OPAK", "5"}},
     {{"ILOSC_EWID", "10"}},
     {{"ILOSC", "2.000000"}}},
    {"QuantityToPackages", "F", false, "0", {{"TYPCENY", "N"}, {"ILOSC_W_OPAK", "5"}},
     {{"ILOSC", "3"}},
     {{"ILOSC_EWID", "15.000000"}}},
};

// Numbers go in as exact decimals, not as floating point, so the results can be compared to the
// last place.
Variant Wartosc(const std::string& s) { return s.empty() ? Variant() : Variant(D(s)); }

// Types a value through Ustaw, which runs the rules, in contrast to Wczytaj used for the starting
// state. The listed fields hold text such as "N", which would not parse as a number.
void Wpisz(TRegulyLinii& l, const std::string& pole, const std::string& w)
{
    const bool tekst = pole == "TYPCENY" || pole == "TYPVAT" || pole == "DO_FRY" || pole == "OPIS" || pole == "VATTYP";
    l.Ustaw(pole, tekst ? Variant(w) : Wartosc(w));
}

} // namespace

// Loads the start, types the values in order and compares the result. A refusal ends the typing,
// but the line is still compared afterwards, because the values left behind by a refusal are part
// of the case.
TEST(RegulyLinii, TheTableOfCases)
{
    for (const Przypadek& p : kPrzypadki) {
        SCOPED_TRACE(p.nazwa);
        // The guards live outside the line and are shared with it, which lets the test look at
        // them after the typing.
        TStrazeSpecyfikacji straze;
        TRegulyLinii l(straze, Dokument(p));
        for (const auto& [pole, w] : p.poczatek) {
            const bool tekst = pole == "TYPCENY" || pole == "TYPVAT" || pole == "DO_FRY" || pole == "OPIS";
            // Loading does not count as typing: in GuardsHoldTheRulesOff the loaded TYPCENY is
            // missing from the list of changed fields.
            l.Wczytaj(pole, tekst ? Variant(w) : Wartosc(w));
        }
        // Taken after loading and before typing, so it holds the starting discount, for example
        // the 100 in DiscountAwayFromFull, and not a typed one.
        l.BonifikataPrzedEdycja = l.Liczba("BONIFIKATA", 2);
        std::string blad;
        try {
            for (const auto& [pole, w] : p.wpisy) {
                Wpisz(l, pole, w);
            }
        } catch (const SilentAbort&) {
            // Recorded by its type name, so the table can tell this silent stop from a refusal
            // with a text.
            blad = "SilentAbort";
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, p.blad ? p.blad : "");
        std::map<std::string, std::string> po;
        // Compares just the fields named in the case, so a field that a rule changes unexpectedly
        // is noticed only if the table lists it.
        for (const auto& [pole, w] : p.oczekiwane)
            po[pole] = Tekst(l.Wartosc(pole), w);
        EXPECT_EQ(po, p.oczekiwane);
        // Every guard is clear again, also after a refusal.
        EXPECT_EQ(straze, TStrazeSpecyfikacji{});
    }
}

// With the import guard set before typing, 3 * 10 must not compute a net amount, tax or gross. The
// list of changed fields proves it: it holds the two typed fields and nothing derived.
TEST(RegulyLinii, GuardsHoldTheRulesOff)
{
    TStrazeSpecyfikacji straze;
    straze.ImportSpecyfikacji = true;
    TDokumentLinii d;
    d.Typ = "F";
    d.Stawka = [](const std::string&) { return D("23.00"); };
    TRegulyLinii l(straze, d);
    l.Wczytaj("TYPCENY", Variant("N"));
    l.Ustaw("ILOSC", Variant(D("3")));
    l.Ustaw("CENA", Variant(D("10")));
    EXPECT_EQ(l.Zmienione(), (std::vector<std::string>{"ILOSC", "CENA"}));
}

// On a purchase, the cost part of the tax is set by PrzedZapisem. With "P" it is the document's
// percentage, 50% of 23.00 = 11.50; with "N" the full 23.00. The net amount must stay 100.00, so
// the cost part is kept beside it and not added to it.
TEST(RegulyLinii, VatCostPartOfAPurchase)
{
    struct {
        const char* vatTyp;
        const char* koszty;
    } const przypadki[] = {{"P", "11.50"}, {"N", "23.00"}, {"", "0.00"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.vatTyp);
        TStrazeSpecyfikacji straze;
        TDokumentLinii d;
        d.Typ = "Z";
        d.ProcentKosztow = [] { return D("50.00"); };
        TRegulyLinii l(straze, d);
        l.Wczytaj("VATTYP", Variant(p.vatTyp));
        l.Wczytaj("VAT", Variant(23.0));
        l.Wczytaj("NETTO", Variant(100.0));
        l.Wczytaj("BRUTTO", Variant(123.0));
        l.PrzedZapisem();
        EXPECT_EQ(Tekst(l.Wartosc("VAT_KOSZTY"), p.koszty), p.koszty);
        EXPECT_EQ(Tekst(l.Wartosc("NETTO"), "100.00"), "100.00");
        EXPECT_EQ(straze, TStrazeSpecyfikacji{});
    }
}

// A negative original line is refused, and so is a negative quantity taken from stock. A zero
// quantity from stock depends on the user's answer: no refuses with BrakIlosci, yes lets the save
// go on. Off stock a zero passes even though the answer would be no.
TEST(RegulyLinii, ChecksBeforeTheSave)
{
    struct {
        const char* nazwa;
        std::map<std::string, Variant> linia;
        bool odpowiedz;
        const char* blad;
    } const przypadki[] = {
        {"NegativeOriginal", {{"LPORYGINALU", Variant(-1)}}, false, KomunikatyLinii::UjemnyOryginal},
        {"NegativeStock", {{"ZDJETOZESTANU", Variant("T")}, {"ILOSC", Variant(-2.0)}}, false, KomunikatyLinii::UjemnaIlosc},
        {"ZeroStockNo", {{"ZDJETOZESTANU", Variant("T")}, {"ILOSC", Variant(0.0)}}, false, KomunikatyLinii::BrakIlosci},
        {"ZeroStockYes", {{"ZDJETOZESTANU", Variant("T")}, {"ILOSC", Variant(0.0)}}, true, ""},
        {"ZeroNotStock", {{"ILOSC", Variant(0.0)}}, false, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TStrazeSpecyfikacji straze;
        TDokumentLinii d;
        d.Typ = "F";
        std::vector<std::string> pytania;
        // Answers at once with the case's reply, in place of a dialog with the user.
        d.Pytanie = [&](const std::string& t) {
            pytania.push_back(t);
            return p.odpowiedz;
        };
        TRegulyLinii l(straze, d);
        for (const auto& [k, v] : p.linia)
            l.Wczytaj(k, v);
        std::string blad;
        try {
            // The guards are compared after this call, so a refusal thrown from inside must still
            // leave them clear.
            l.PrzedZapisem();
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, p.blad);
        EXPECT_EQ(straze, TStrazeSpecyfikacji{});
    }
}
