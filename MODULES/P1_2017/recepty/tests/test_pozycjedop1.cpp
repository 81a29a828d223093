// The check of a prescription's items before it goes to P1: one table of
// items, each with the prescription's kind and payer and the message the
// check gives (empty: it may go); the first failing item stops the check.
#include "PozycjeRecept.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// An item that passes every rule on an ordinary prescription with a payer.
PozycjaDoP1 Dobra()
{
    // Later cases change one or two of these values, so the rest must satisfy the remaining rules
    // or a row would fail for the wrong reason. The substance amount and unit count only for
    // prescription type "9", yet they are filled here so that the plain item passes under that
    // type too.
    PozycjaDoP1 p;
    p.NazwaIOpis = "Polopiryna S 300 mg";
    p.Produkt = 12;
    p.Kod = "100";
    p.KodKreskowy = "5909990063914";
    p.Jm = "opk";
    p.Dawkowanie = "3x1";
    p.IdProd = "100012345";
    p.Odplatnosc = "30";
    p.SubstCzIlosc = 300;
    p.SubstCzJedn = "mg";
    return p;
}

struct Przypadek {
    const char* opis;
    // A plain function pointer is enough because the lambdas in the table capture nothing; a
    // lambda with a capture would not convert to it and the table would stop compiling.
    void (*zmiana)(PozycjaDoP1&);
    const char* typ;
    const char* kasa;
    const char* blad;   // empty: passes
};

// Rows around a rule differ as little as possible, to fix its exact bound. A dosage is measured
// after blanks are trimmed: below three characters it is too short, and at exactly three it must
// be digit, small x, digit, so "3x1" passes while "3X1" fails and "3 x 1", with five, is free
// text. A line break counts as one blank, which makes "1\r\n1" three characters. "1ó1" also counts
// as three, so letters are counted and not UTF-8 bytes.
const Przypadek kPrzypadki[] = {
    {"3x1", [](PozycjaDoP1&) {}, "8", "07", ""},
    {"3X1", [](PozycjaDoP1& p) { p.Dawkowanie = "3X1"; }, "8", "07", kDawkowanieNxM},
    {"3 x 1", [](PozycjaDoP1& p) { p.Dawkowanie = "3 x 1"; }, "8", "07", ""},
    {"a x 1 of three characters", [](PozycjaDoP1& p) { p.Dawkowanie = "ax1"; }, "8", "07", kDawkowanieNxM},
    {"two characters", [](PozycjaDoP1& p) { p.Dawkowanie = "3x"; }, "8", "07", kKrotkieDawkowanie},
    {"blanks only", [](PozycjaDoP1& p) { p.Dawkowanie = "  \n "; }, "8", "07", kKrotkieDawkowanie},
    {"lines joined by a blank", [](PozycjaDoP1& p) { p.Dawkowanie = "1\r\n1"; }, "8", "07", kDawkowanieNxM},
    {"three letters with a Polish one", [](PozycjaDoP1& p) { p.Dawkowanie = "1ó1"; }, "8", "07", kDawkowanieNxM},
    {"pieces", [](PozycjaDoP1& p) { p.Jm = "szt"; }, "8", "07", kJednostkaOpakowanie},
    {"Opk", [](PozycjaDoP1& p) { p.Jm = "Opk"; }, "8", "07", ""},
    {"OPK", [](PozycjaDoP1& p) { p.Jm = "OPK"; }, "8", "07", ""},
    {"full payment without a payer",
     [](PozycjaDoP1& p) { p.Odplatnosc = "100"; }, "8", "X", ""},
    {"full payment for a senior without a payer",
     [](PozycjaDoP1& p) {
         // Payment "100" lifts the need for a payer, as the row before shows with "X", but the
         // senior mark brings the need back.
         p.Odplatnosc = "100";
         p.Senior = "S";
     },
     "8", "X", kBrakPlatnikaObnizonej},
    {"reduced payment without a payer", [](PozycjaDoP1&) {}, "8", "X", kBrakPlatnikaObnizonej},
    {"Rpw with the substance", [](PozycjaDoP1&) {}, "9", "07", ""},
    {"Rpw without the amount", [](PozycjaDoP1& p) { p.SubstCzIlosc = 0; }, "9", "07", kBrakSubstancjiRpw},
    {"Rpw without the unit", [](PozycjaDoP1& p) { p.SubstCzJedn.clear(); }, "9", "07", kBrakSubstancjiRpw},
    {"ordinary without the substance", [](PozycjaDoP1& p) { p.SubstCzIlosc = 0; }, "8", "07", ""},
    {"zero bar code without the identifier",
     [](PozycjaDoP1& p) {
         // A bar code of zeros counts as present but identifies nothing, so IdProd has to; the
         // next row keeps IdProd and passes with the same zeros.
         p.KodKreskowy = "0000000000000";
         p.IdProd.clear();
     },
     "8", "07", kBrakIdentyfikatoraCsioz},
    {"zero bar code with the identifier", [](PozycjaDoP1& p) { p.KodKreskowy = "0000000000000"; }, "8", "07", ""},
    {"product without a bar code", [](PozycjaDoP1& p) { p.KodKreskowy.clear(); }, "8", "07", kBrakEanProduktu},
    {"a code alone without a bar code",
     [](PozycjaDoP1& p) {
         // Kod is still "100" here, so the item counts as a registered product even with Produkt
         // at 0, and the bar code stays required.
         p.Produkt = 0;
         p.KodKreskowy.clear();
     },
     "8", "07", kBrakEanProduktu},
    {"compounded drug without product or bar code",
     [](PozycjaDoP1& p) {
         // Both Produkt and Kod must be gone before a missing bar code is accepted.
         p.Produkt = 0;
         p.Kod.clear();
         p.KodKreskowy.clear();
     },
     "8", "07", ""},
    // The rules in their order: the bar code before the unit before the dosage.
    {"no bar code, pieces, short dosage",
     [](PozycjaDoP1& p) {
         // With payment "30" and payer "X" this row breaks the payer rule as well, so the bar code
         // is shown to come before that rule too.
         p.KodKreskowy.clear();
         p.Jm = "szt";
         p.Dawkowanie = "1";
     },
     "8", "X", kBrakEanProduktu},
    {"pieces and short dosage",
     [](PozycjaDoP1& p) {
         p.Jm = "szt";
         p.Dawkowanie = "1";
     },
     "8", "X", kJednostkaOpakowanie},
};

} // namespace

TEST(PozycjeDoP1, EachRuleOfTheItemCheck)
{
    for (const Przypadek& c : kPrzypadki) {
        // A fresh item per row keeps one row's change from leaking into the next.
        PozycjaDoP1 p = Dobra();
        c.zmiana(p);
        // The check joins its message and the item's name with " - ", so the expected text is
        // built the same way; a passing row expects no text at all.
        const std::string oczekiwany = *c.blad ? std::string(c.blad) + " - Polopiryna S 300 mg" : std::string();
        EXPECT_EQ(SprawdzPozycjeDoP1({p}, c.typ, c.kasa), oczekiwany) << c.opis;
    }
}

TEST(PozycjeDoP1, TheFirstFailingItemStopsWithItsName)
{
    PozycjaDoP1 a = Dobra(), b = Dobra(), c = Dobra();
    b.NazwaIOpis = "Druga";
    b.Jm = "szt";
    c.NazwaIOpis = "Trzecia";
    c.Dawkowanie = "x";
    // The order of items outranks the order of rules: with c before b the dosage fault of c is
    // reported, though the unit rule that b breaks is tested earlier within a single item.
    EXPECT_EQ(SprawdzPozycjeDoP1({a, b, c}, "8", "07"), std::string(kJednostkaOpakowanie) + " - Druga");
    EXPECT_EQ(SprawdzPozycjeDoP1({a, c, b}, "8", "07"), std::string(kKrotkieDawkowanie) + " - Trzecia");
    // Equal items are no fault, and a list without items passes.
    EXPECT_EQ(SprawdzPozycjeDoP1({a, a}, "8", "07"), "");
    EXPECT_EQ(SprawdzPozycjeDoP1({}, "8", "07"), "");
}

TEST(PozycjeDoP1, ReadFromTheItemsRow)
{
    TQelClientDataSet r;
    for (const char* pole : {"NAZWAIOPIS", "KOD", "KOD_KRESKOWY", "JM", "IDPROD", "ODPLATNOSC", "SENIOR", "SUBST_CZ_JEDN"})
        r.AddField(pole, TFieldType::ftString, 120);
    // PRODUKT is declared but never set, so the row carries a null that must arrive as 0; the bar
    // code is left null as well.
    r.AddField("PRODUKT", TFieldType::ftInteger);
    r.AddField("DAWKOWANIE", TFieldType::ftMemo);
    r.AddField("SUBST_CZ_ILOSC", TFieldType::ftFloat);
    r.CreateDataSet();
    r.Append();
    r.FieldByName("NAZWAIOPIS").SetAsString("Lek");
    // The code is trimmed on reading, while the dosage below keeps its line break and blanks as
    // stored.
    r.FieldByName("KOD").SetAsString(" 77 ");
    r.FieldByName("JM").SetAsString("opk");
    r.FieldByName("DAWKOWANIE").SetAsString("2x1\n po jedzeniu");
    r.FieldByName("ODPLATNOSC").SetAsString("100");
    r.FieldByName("SENIOR").SetAsString("S");
    r.FieldByName("SUBST_CZ_ILOSC").SetAsFloat(2.5);
    r.FieldByName("SUBST_CZ_JEDN").SetAsString("g");
    r.Post();
    const PozycjaDoP1 p = PozycjaDoP1Z(r);
    EXPECT_EQ(p.NazwaIOpis, "Lek");
    EXPECT_EQ(p.Produkt, 0);
    EXPECT_EQ(p.Kod, "77");
    EXPECT_EQ(p.KodKreskowy, "");
    EXPECT_EQ(p.Dawkowanie, "2x1\n po jedzeniu");
    EXPECT_EQ(p.Senior, "S");
    EXPECT_DOUBLE_EQ(p.SubstCzIlosc, 2.5);
    EXPECT_EQ(p.SubstCzJedn, "g");
    // Code "77" with product 0 is not a compounded drug, so the missing bar code is what stops
    // this row.
    EXPECT_EQ(SprawdzPozycjeDoP1({p}, "8", "07"), std::string(kBrakEanProduktu) + " - Lek");
}
