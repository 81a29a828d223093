/*
 * Pins down the money helpers and the tidying of insurance document records. Amounts are written
 * out in Polish words, numbers become SQL text, and VAT rates are read from settings and used to
 * convert between net and gross. The insurance tests fill a record completely, run
 * UporzadkujDokumentUbezpieczenia on it and look at which fields survive for a given document type
 * or institution. Decimal results are mostly compared as text, so the number of decimal places is
 * checked as well as the value.
 */
#include "QelClientDataSet.h"
#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelKwoty.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Shorthand for exact decimal constants. The parse result is dereferenced unchecked, so the text
// must be a valid number.
Decimal D(const char* text)
{
    return *Decimal::Parse(text);
}

// Turns the output parameter into a return value so that a call fits inside an expectation.
// Exceptions pass through, which the refusal test relies on.
std::string Slownie(const std::string& waluta, const char* kwota)
{
    std::string tekst;
    KwotaSlownie(waluta, tekst, D(kwota));
    return tekst;
}

} // namespace

TEST(KwotaSlownie, AmountsInWords)
{
    struct Case { const char* waluta; const char* kwota; const char* tekst; };
    // The double space before the currency is expected: number words each end in a space and the
    // currency adds its own, while the bare "zero" has none. With "zł" the hundredths are spelled
    // out; with EUR they appear as "30/100" and vanish when zero, leaving a space at the end.
    // Halves round away from zero, so -0.005 becomes minus one grosz.
    const Case cases[] = {
        {"zł", "0.05", "zero zł pięć gr"},
        {"zł", "0.00", "zero zł zero gr"},
        {"zł", "-0.004", "zero zł zero gr"},   // rounds to nothing: no minus
        {"zł", "102.50", "sto dwa  zł pięćdziesiąt gr"},
        {"zł", "-1", "minus jeden  zł zero gr"},
        {"zł", "1001", "jeden tysiąc jeden  zł zero gr"},
        {"zł", "12000", "dwanaście tysięcy  zł zero gr"},
        {"zł", "22000", "dwadzieścia dwa tysiące  zł zero gr"},
        {"zł", "1000000", "jeden milion  zł zero gr"},
        {"zł", "2000000000", "dwa miliardy  zł zero gr"},
        {"zł", "115.11", "sto piętnaście  zł jedenaście gr"},
        {"EUR", "12.30", "dwanaście  EUR 30/100"},
        {"EUR", "12", "dwanaście  EUR "},
        // Whole grosze first: 1.995 is 2.00, not "one and a hundred grosze".
        {"zł", "1.995", "dwa  zł zero gr"},
        {"zł", "-0.005", "minus zero zł jeden gr"},
        {"zł", "999999999999.99",
         "dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset dziewięćdziesiąt dziewięć milionów "
         "dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt dziewięć  zł "
         "dziewięćdziesiąt dziewięć gr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Slownie(c.waluta, c.kwota), c.tekst) << c.kwota;
}

TEST(KwotaSlownie, RefusesWhatItCannotWrite)
{
    // The words reach up to the billions group, so 10^12 is the first whole amount refused, with
    // either sign.
    EXPECT_THROW(Slownie("zł", "1000000000000"), Error);
    EXPECT_THROW(Slownie("zł", "-1000000000000"), Error);
    EXPECT_THROW(LiczbaSlownie(-1), Error);
    // Zero gives no words at all; the "zero" in an amount is added by KwotaSlownie.
    EXPECT_EQ(LiczbaSlownie(0), "");
    EXPECT_EQ(LiczbaSlownie(11), "jedenaście ");
    // A group of three zeros is skipped together with its group word, so no thousands are
    // mentioned here.
    EXPECT_EQ(LiczbaSlownie(1000001), "jeden milion jeden ");
    EXPECT_EQ(LiczbaSlownie(13000), "trzynaście tysięcy ");
    EXPECT_EQ(LiczbaSlownie(104000), "sto cztery tysiące ");
}

TEST(KwotaSlownie, GroupWordFollowsTheWholeThreeDigits)
{
    // The singular "tysiąc" needs the whole group to be 1, so 21000 and 101000 take "tysięcy".
    // Groups ending in 2 to 4 take "tysiące", except the teens: 22000 against 12000. In 2005000000
    // the billions and the millions pick their forms separately.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1000, "jeden tysiąc "},
        {2000, "dwa tysiące "},
        {4000, "cztery tysiące "},
        {5000, "pięć tysięcy "},
        {11000, "jedenaście tysięcy "},
        {12000, "dwanaście tysięcy "},
        {14000, "czternaście tysięcy "},
        {21000, "dwadzieścia jeden tysięcy "},
        {22000, "dwadzieścia dwa tysiące "},
        {25000, "dwadzieścia pięć tysięcy "},
        {100000, "sto tysięcy "},
        {101000, "sto jeden tysięcy "},
        {1001000, "jeden milion jeden tysiąc "},
        {2005000000, "dwa miliardy pięć milionów "},
        {3000000, "trzy miliony "},
        {5000000, "pięć milionów "},
    };
    for (const auto& [liczba, tekst] : cases)
        EXPECT_EQ(LiczbaSlownie(liczba), tekst) << liczba;
}

TEST(LiczbaZKropka, SqlTextOfANumber)
{
    struct Case { bool zaokraglij; double liczba; const char* tekst; };
    // At least one decimal is written and at most seven, without an exponent. With rounding on,
    // two places are kept, and 1.005 must give 1.01 although the nearest double lies slightly
    // below 1.005.
    const Case cases[] = {
        {false, 12.5, "12.5"},     {false, 3, "3.0"},          {false, 0.12345678, "0.1234568"},
        {true, 1.005, "1.01"},     {true, 2, "2.0"},           {false, -4.25, "-4.25"},
        {false, 1234567.1, "1234567.1"}, {false, 0, "0.0"},
    };
    for (const auto& c : cases) {
        std::string tekst;
        LiczbaZKropka(c.zaokraglij, tekst, c.liczba);
        EXPECT_EQ(tekst, c.tekst) << c.liczba;
    }
}

TEST(ProcentVat, ReadsEitherMarkWhateverTheLocale)
{
    TQelParamList p;
    // The year is part of the section name, so a rate is found only under the year it was stored
    // for.
    p.WriteAsString("2024:ProcentyVat", "23", "23");
    p.WriteAsString("2024:ProcentyVat", "8p", "8,5");
    p.WriteAsString("2024:ProcentyVat", "5p", " 5.5 ");
    p.WriteAsString("2024:ProcentyVat", "zw", "zw");
    std::string tekst;
    // The text form returns the setting as stored, with its comma.
    ProcentVatTekst(p, 2024, "8p", tekst);
    EXPECT_EQ(tekst, "8,5");
    EXPECT_EQ(ProcentVat(p, 2024, "23"), D("23"));
    EXPECT_EQ(ProcentVat(p, 2024, "8p"), D("8.5"));
    EXPECT_EQ(ProcentVat(p, 2024, "5p"), D("5.5"));
    // A rate that is no number, and below a year without settings, both count as 0 percent and
    // raise no error.
    EXPECT_EQ(ProcentVat(p, 2024, "zw"), D("0"));
    EXPECT_EQ(ProcentVat(p, 2023, "23"), D("0"));
}

TEST(KwotaNettoBrutto, ConvertAndRoundToThePlaces)
{
    // The first argument tells what the amount already is: "B" gross, "N" net. An amount that is
    // already of the wanted kind comes back untouched, so "123" does not even gain decimal places.
    EXPECT_EQ(KwotaNetto("B", 2, D("123"), D("23")).ToString(), "100.00");
    EXPECT_EQ(KwotaNetto("N", 2, D("123"), D("23")).ToString(), "123");
    EXPECT_EQ(KwotaBrutto("N", 2, D("100"), D("8")).ToString(), "108.00");
    EXPECT_EQ(KwotaBrutto("B", 2, D("108"), D("8")).ToString(), "108");
    EXPECT_EQ(KwotaNetto("B", 2, D("10"), D("23")).ToString(), "8.13");    // 8.1300813
    EXPECT_EQ(KwotaNetto("B", 4, D("10"), D("23")).ToString(), "8.1301");
    EXPECT_EQ(KwotaBrutto("N", 2, D("0.05"), D("23")).ToString(), "0.06"); // 0.0615
    EXPECT_EQ(KwotaBrutto("N", 2, D("-0.05"), D("23")).ToString(), "-0.06");
    EXPECT_EQ(KwotaBrutto("N", 2, D("0.50"), D("8.5")).ToString(), "0.54"); // 0.5425
    // A negative number of places switches the rounding off and leaves the ten decimals of the
    // division.
    EXPECT_EQ(KwotaNetto("B", -1, D("10"), D("23")).Scale(), 10);
    // Rounded once, at the end: neither the amount nor the rate is rounded first.
    EXPECT_EQ(KwotaNetto("B", 2, D("0.555"), D("23")).ToString(), "0.45");   // 0.45122
    // A rate rounded to 9 first would give 91.74 here.
    EXPECT_EQ(KwotaNetto("B", 2, D("100"), D("8.5")).ToString(), "92.17");   // 92.16590
    // Rounding the amount to 1.24 first would give 1.01.
    EXPECT_EQ(KwotaNetto("B", 2, D("1.235"), D("23")).ToString(), "1.00");   // 1.00406
    EXPECT_EQ(KwotaNetto("B", 0, D("100"), D("8.5")).ToString(), "92");
    EXPECT_EQ(KwotaBrutto("N", 2, D("0.555"), D("23")).ToString(), "0.68");  // 0.68265
    EXPECT_EQ(KwotaBrutto("N", 0, D("100.4"), D("8.5")).ToString(), "109");  // 108.934
    EXPECT_EQ(KwotaBrutto("N", 4, D("0.5551"), D("23")).ToString(), "0.6828"); // 0.682773
}

namespace {

void PolaUbezpieczenia(TQelClientDataSet& ds)
{
    for (const char* n : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_FIRMA_KOD", "DOK_UBEZP_FIRMA_AKRONIM",
                          "DOK_UBEZP_FIRMA_CWU", "DOK_UBEZP_GMINA", "DOK_UBEZP_GMINA_ORGAN",
                          "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_TYP_DOKUM", "DOK_UBEZP_RODZAJ_E", "DOK_UBEZP_NUMER",
                          "DOK_UBEZP_PODMIOT", "DOK_UBEZP_NAZWA", "DOK_UBEZP_NPWZ"})
        ds.AddField(n, TFieldType::ftString, 40);
    for (const char* n : {"DOK_UBEZP_DATA_WYST", "DOK_UBEZP_DATA_OD", "DOK_UBEZP_DATA_DO"})
        ds.AddField(n, TFieldType::ftDate);
    ds.CreateDataSet();
    ds.Append();
    // Every field gets a value, chosen by its type, so a field that comes out empty was emptied by
    // the code under test. The "x" is also an unknown institution and document type until a test
    // sets its own.
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i).DataType() == TFieldType::ftString)
            ds.Fields(i).SetAsString("x");
        else
            ds.Fields(i).SetAsDateTime(45000);
}

// Which of the eight document fields still hold a value, in the order
// RODZAJ_E NUMER PODMIOT NAZWA NPWZ DATA_WYST DATA_OD DATA_DO.
std::string Zostaly(TQelClientDataSet& ds)
{
    std::string s;
    // The order of this list fixes the meaning of each position in the expected strings; change
    // both together.
    for (const char* n : {"RODZAJ_E", "NUMER", "PODMIOT", "NAZWA", "NPWZ", "DATA_WYST", "DATA_OD", "DATA_DO"}) {
        DataSetField& f = ds.FieldByName(std::string("DOK_UBEZP_") + n);
        // Null and empty text both show as '-', so the difference between them is tested
        // separately.
        s += f.IsNull() || f.AsString().empty() ? '-' : '+';
    }
    return s;
}

} // namespace

TEST(UporzadkujDokumentUbezpieczenia, KeepsWhatTheDocumentTypeUses)
{
    struct Case { const char* typ; const char* zostaja; };
    // For K, "-+-----+" means that the number and the end date stay. Letter case matters: "b"
    // clears three fields while "B" is treated like the unknown "X" and clears none. An empty type
    // clears all eight.
    const Case cases[] = {
        {"K", "-+-----+"}, {"D", "-+----++"}, {"Z", "-+-----+"}, {"C", "-+---++-"},
        {"P", "-+---+++"}, {"E", "+----+++"}, {"I", "-+++++--"}, {"b", "-+++-+-+"},
        {"L", "-+-----+"}, {"N", "++++++++"}, {"", "--------"},  {"B", "++++++++"},
        {"X", "++++++++"},
    };
    DokumentUbezpieczeniaZrodla zrodla{"07", [] { return std::int64_t{555}; }};
    for (const auto& c : cases) {
        // A fresh record per row is needed, because a field cleared for one type would stay empty
        // for the next.
        TQelClientDataSet ds;
        PolaUbezpieczenia(ds);
        ds.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString(c.typ);
        UporzadkujDokumentUbezpieczenia(ds, zrodla);
        EXPECT_EQ(Zostaly(ds), c.zostaja) << "typ " << c.typ;
    }
    // Dates are cleared (null), texts emptied.
    TQelClientDataSet ds;
    PolaUbezpieczenia(ds);
    ds.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("K");
    UporzadkujDokumentUbezpieczenia(ds, zrodla);
    EXPECT_TRUE(ds.FieldByName("DOK_UBEZP_DATA_OD").IsNull());
    EXPECT_FALSE(ds.FieldByName("DOK_UBEZP_NAZWA").IsNull());
}

TEST(UporzadkujDokumentUbezpieczenia, KeepsWhatTheInstitutionUses)
{
    // Firm fields, community fields, NFZ branch.
    struct Case { const char* instytucja; const char* oddzial; bool firma, gmina; const char* oddzialPo; };
    const Case cases[] = {
        {"N", "x", false, false, "x"}, {"N", "", false, false, "07"}, {"G", "x", false, true, ""},
        {"I", "x", true, false, ""},   {"", "x", false, false, ""},   {"Q", "x", false, false, ""},
    };
    DokumentUbezpieczeniaZrodla zrodla{"07", [] { return std::int64_t{555}; }};
    for (const auto& c : cases) {
        TQelClientDataSet ds;
        PolaUbezpieczenia(ds);
        ds.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(c.instytucja);
        ds.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString(c.oddzial);
        UporzadkujDokumentUbezpieczenia(ds, zrodla);
        // Cleared firm fields are expected to be null, not empty text like the document texts,
        // hence IsNull here and a text comparison below.
        EXPECT_EQ(!ds.FieldByName("DOK_UBEZP_FIRMA_KOD").IsNull(), c.firma) << c.instytucja;
        EXPECT_EQ(ds.FieldByName("DOK_UBEZP_FIRMA_CWU").IsNull(), !c.firma) << c.instytucja;
        EXPECT_EQ(ds.FieldByName("DOK_UBEZP_GMINA").AsString() == "x", c.gmina) << c.instytucja;
        EXPECT_EQ(ds.FieldByName("DOK_UBEZP_GMINA_ORGAN").AsString() == "x", c.gmina) << c.instytucja;
        EXPECT_EQ(ds.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(), c.oddzialPo) << c.instytucja;
    }
}

TEST(UporzadkujDokumentUbezpieczenia, TypeNWithoutNumberTakesTheNextOne)
{
    // Counts how often a new number is requested, so that a number drawn without need would be
    // noticed.
    int wywolania = 0;
    DokumentUbezpieczeniaZrodla zrodla{"07", [&] { ++wywolania; return std::int64_t{555}; }};
    TQelClientDataSet ds;
    PolaUbezpieczenia(ds);
    ds.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("N");
    UporzadkujDokumentUbezpieczenia(ds, zrodla);
    EXPECT_EQ(ds.FieldByName("DOK_UBEZP_NUMER").AsString(), "x");
    EXPECT_EQ(wywolania, 0);
    // The same record can be used again because type N clears none of the document fields. Now
    // that the number is empty, the callback runs once and its 555 is stored as text.
    ds.FieldByName("DOK_UBEZP_NUMER").SetAsString("");
    UporzadkujDokumentUbezpieczenia(ds, zrodla);
    EXPECT_EQ(ds.FieldByName("DOK_UBEZP_NUMER").AsString(), "555");
    EXPECT_EQ(wywolania, 1);
}
