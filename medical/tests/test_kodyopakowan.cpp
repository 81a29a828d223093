// Medicine package codes as scanners deliver them: GS1 with brackets,
// without (separators "^", "<GS>" or the real group separator), PPN, and
// what is not a code at all.
#include "KodyOpakowan.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

// One row of the table. The expected fields are compared even where wynik is false, because a
// reading that breaks off keeps what it had already found: the row with an empty batch still
// expects its GTIN.
struct Przypadek {
    const char* nazwa;
    std::string kod;
    // True in the rows that yield product, batch, expiry date and serial number; a row missing one
    // of the four expects false.
    bool wynik;
    // Filled in the order kind, product code, batch, expiry date, serial number, which is not the
    // order the parts have in most codes.
    KodOpakowania oczekiwany;
};

// Fourteen digits, the fixed length of a product number, so in the unbracketed rows the next
// identifier follows directly, without a separator.
const std::string kGtin = "05909990012345";

} // namespace

TEST(KodyOpakowan, ReadsEveryForm)
{
    // An unbracketed batch runs to a separator: in "1012AB^21XYZ9" identifier 10 gives 12AB and 21
    // gives XYZ9. In the real separator's row the literal is split after \x1d, since the digits 2
    // and 1 are hexadecimal too and would be read as part of the escape.
    const Przypadek przypadki[] = {
        {"bracketed 01 17 10 21", "(01)" + kGtin + "(17)261130(10)AB12(21)XYZ9", true,
         {"GTIN", kGtin, "AB12", "261130", "XYZ9"}},
        {"bracketed, an identifier of no interest skipped", "(01)" + kGtin + "(30)5(17)261130(10)AB12(21)XYZ9", true,
         {"GTIN", kGtin, "AB12", "261130", "XYZ9"}},
        {"bracketed, reading stops at an empty value", "(01)" + kGtin + "(10)(21)XYZ9", false,
         {"GTIN", kGtin, "", "", ""}},
        {"bracketed, reading stops at a non-numeric identifier", "(01)" + kGtin + "(AB)1(21)XYZ9", false,
         {"GTIN", kGtin, "", "", ""}},
        {"unbracketed with ^", "01" + kGtin + "17261130" + "1012AB^21XYZ9", true,
         {"GTIN", kGtin, "12AB", "261130", "XYZ9"}},
        {"unbracketed, 21 before 17", "01" + kGtin + "21S1^17261130" + "1012AB", true,
         {"GTIN", kGtin, "12AB", "261130", "S1"}},
        {"national segment 710 dropped", "01" + kGtin + "^7101234567^17261130" + "1012AB^21XYZ9", true,
         {"GTIN", kGtin, "12AB", "261130", "XYZ9"}},
        {"national segment 713 at the end dropped", "01" + kGtin + "172611301012AB^21XYZ9^71399", true,
         {"GTIN", kGtin, "12AB", "261130", "XYZ9"}},
        {"month 13 refused", "01" + kGtin + "17251301" + "1012AB^21XYZ9", false, {"GTIN", kGtin, "12AB", "", "XYZ9"}},
        {"month 21 is not a package month", "01" + kGtin + "17252101" + "1012AB^21XYZ9", false,
         {"GTIN", kGtin, "12AB", "", "XYZ9"}},
        {"day 00 is the month's last day", "01" + kGtin + "17260200" + "1012AB^21XYZ9", true,
         {"GTIN", kGtin, "12AB", "260200", "XYZ9"}},
        {"<GS> as separator", "01" + kGtin + "172611301012AB<GS>21XYZ9", true,
         {"GTIN", kGtin, "12AB", "261130", "XYZ9"}},
        {"the real group separator", "01" + kGtin + "172611301012AB\x1d" "21XYZ9", true,
         {"GTIN", kGtin, "12AB", "261130", "XYZ9"}},
        {"a batch with no separator runs to the end", "01" + kGtin + "17261130" + "1012AB21XYZ9", false,
         {"GTIN", kGtin, "12AB21XYZ9", "261130", ""}},
        {"unrecognised identifier stops reading", "01" + kGtin + "99123" + "17261130", false,
         {"GTIN", kGtin, "", "", ""}},
        {"PPN", "9N#110375286414#1T#12345ABCD#D#261130#S#12345XYZ", true,
         {"PPN", "110375286414", "12345ABCD", "261130", "12345XYZ"}},
        {"PPN, unknown key skipped, order free", "S#SN1#X#1#9N#110375286414#D#261130#1T#B1", true,
         {"PPN", "110375286414", "B1", "261130", "SN1"}},
        {"PPN stops at an empty value", "9N#110375286414##1#S#SN1", false, {"PPN", "110375286414", "", "", ""}},
        {"blanks around the code", "  (01)" + kGtin + "(17)261130(10)AB12(21)XYZ9 ", true,
         {"GTIN", kGtin, "AB12", "261130", "XYZ9"}},
        {"empty", "", false, {}},
        {"garbage", "zażółć ^^ <GS> ((", false, {}},
        {"bracket never closed", "(01" + kGtin, false, {}},
        {"identifier too long to be a number", "(0123456789012345678901)1", false, {}},
        {"product number cut short", "0159099", false, {"GTIN", "59099", "", "", ""}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        KodOpakowania out;
        // A leftover batch shows that the call clears its output: the row "empty" expects an empty
        // Partia and would fail if "stale" survived.
        out.Partia = "stale";
        // The checks do not stop the test, so a wrong result still lets the fields be compared and
        // the remaining rows run.
        EXPECT_EQ(OdczytKoduOpakowania(p.kod, out), p.wynik);
        EXPECT_EQ(out.Rodzaj, p.oczekiwany.Rodzaj);
        EXPECT_EQ(out.KodProduktu, p.oczekiwany.KodProduktu);
        EXPECT_EQ(out.Partia, p.oczekiwany.Partia);
        EXPECT_EQ(out.DataWaznosci, p.oczekiwany.DataWaznosci);
        EXPECT_EQ(out.NumerSeryjny, p.oczekiwany.NumerSeryjny);
    }
}
