// The print fields of a bank transfer: the amount, the accounts' parts, the
// title and name parts, the Elixir code and the structured split-payment
// title, the same whatever the workstation's locale.
#include "PolaPrzelewow.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The result of Parse is dereferenced without a check, so use it just with literals that are valid
// numbers.
Decimal D(const char* t) { return *Decimal::Parse(t); }

// Puts the 21 fields into one vector, so that a single comparison covers them. The order must
// match oczekiwane below; a field left out here is checked neither there nor in the locale test.
std::vector<std::string> Wszystkie(const TPolaPrzelewu& p)
{
    return {p.KwotaDoDruku, std::to_string(p.KwotaGroszy), p.OdbPrefix, p.OdbBank, p.OdbRachunek, p.ZlcPrefix,
            p.ZlcBank, p.ZlcRachunek, p.TytulemRazem, p.Tytulem1a, p.Tytulem1b, p.Tytulem2a, p.Tytulem2b,
            p.OdbNazwa1, p.OdbNazwa1a, p.OdbNazwa1b, p.OdbNazwa2, p.OdbNazwa2a, p.OdbNazwa2b, p.TypEliksir,
            p.OpisLubSplit};
}

// Meets the conditions for code 53, and the tests then spoil one of them at a time. One account is
// written with spaces and the other without, so both forms go through the split.
TDanePrzelewu SplitDoFirmy()
{
    TDanePrzelewu d;
    d.TypDotyczy = "K";
    d.Kwota = D("150.00");
    d.Vat = D("28.05");
    d.SplitPayment = "T";
    d.OdbKonto = "12 1020 1026 0000 0102 0000 3456";
    d.ZlcKonto = "98109010140000000112233445";
    // 47 and 41 characters: the structured title keeps the first 35 and 33.
    d.Tytulem1 = "FZ/2026/12/0001 FZ/2026/12/0002 FZ/2026/12/0003";
    d.Tytulem2 = "Zapłata za leki i opatrunki grudzień 2026";
    d.Nazwa = "Hurtownia Farmaceutyczna Medyk Spółka z ograniczoną odpowiedzialnością";
    d.Adres = "00-950 Warszawa Długa 5";
    d.Nip = "5261040828";
    return d;
}

} // namespace

TEST(PolaPrzelewow, ASplitPaymentTransferToAFirmWithNip)
{
    const TPolaPrzelewu p = PolaPrzelewu(SplitDoFirmy());
    // Lines are cut into parts of 27 characters, counted as characters and not as UTF-8 bytes. The
    // first title line has 47, giving 27 and 20. The name is cut after 54, and its second part is
    // 27 long although it contains Polish letters. The address fits in one part, so the other is
    // empty.
    const std::vector<std::string> oczekiwane = {
        "**150,00**",
        "15000",
        "12",
        "10201026",
        "0000010200003456",
        "98",
        "10901014",
        "0000000112233445",
        "FZ/2026/12/0001 FZ/2026/12/0002 FZ/2026/12/0003 Zapłata za leki i opatrunki grudzień 2026",
        "FZ/2026/12/0001 FZ/2026/12/",
        "0002 FZ/2026/12/0003",
        "Zapłata za leki i opatrunki",
        " grudzień 2026",
        "Hurtownia Farmaceutyczna Medyk Spółka z ograniczoną od",
        "Hurtownia Farmaceutyczna Me",
        "dyk Spółka z ograniczoną od",
        "00-950 Warszawa Długa 5",
        "00-950 Warszawa Długa 5",
        "",
        "53",
        "/VAT/28,05/IDC/5261040828/INV/FZ/2026/12/0001 FZ/2026/12/0002 FZ//TXT/Zapłata za leki i opatrunki grudz",
    };
    EXPECT_EQ(Wszystkie(p), oczekiwane);
}

// What decides between the structured title (53) and the plain one (51).
TEST(PolaPrzelewow, TheElixirCode)
{
    struct Przypadek {
        const char* opis;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*zmiana)(TDanePrzelewu&);
        std::string kod;
    };
    const std::vector<Przypadek> przypadki = {
        {"split payment to a firm with NIP", [](TDanePrzelewu&) {}, "53"},
        {"a firm without NIP", [](TDanePrzelewu& d) { d.Nip.clear(); }, "51"},
        {"a patient", [](TDanePrzelewu& d) { d.TypDotyczy = "C"; }, "51"},
        {"no split-payment mark", [](TDanePrzelewu& d) { d.SplitPayment.clear(); }, "51"},
        {"VAT 0", [](TDanePrzelewu& d) { d.Vat = D("0.00"); }, "51"},
        {"no first title line", [](TDanePrzelewu& d) { d.Tytulem1.clear(); }, "51"},
    };
    for (const Przypadek& c : przypadki) {
        // A new transfer for each case, so that one change does not carry over into the next.
        TDanePrzelewu d = SplitDoFirmy();
        c.zmiana(d);
        EXPECT_EQ(PolaPrzelewu(d).TypEliksir, c.kod) << c.opis;
    }
    TDanePrzelewu d = SplitDoFirmy();
    d.Nip.clear();
    // Without a NIP the plain title is used: the four parts joined with "|". A short title, as in
    // the check after it, leaves no bars behind for its empty parts.
    EXPECT_EQ(PolaPrzelewu(d).OpisLubSplit,
              "FZ/2026/12/0001 FZ/2026/12/|0002 FZ/2026/12/0003|Zapłata za leki i opatrunki| grudzień 2026");
    d.Tytulem1 = "Faktura 7";
    d.Tytulem2.clear();
    EXPECT_EQ(PolaPrzelewu(d).OpisLubSplit, "Faktura 7");
}

TEST(PolaPrzelewow, ATitleOfSixtyCharactersInParts)
{
    TDanePrzelewu d;
    // The first 27 characters are the digits, and the next 27 are the 26 letters and "!". The
    // remaining "@#$%^" is in neither part, but TytulemRazem keeps it, along with the space that
    // separates it from the empty second line.
    d.Tytulem1 = "123456789012345678901234567ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^";
    const TPolaPrzelewu p = PolaPrzelewu(d);
    EXPECT_EQ(p.Tytulem1a, "123456789012345678901234567");
    EXPECT_EQ(p.Tytulem1b, "ABCDEFGHIJKLMNOPQRSTUVWXYZ!");
    EXPECT_EQ(p.TytulemRazem, d.Tytulem1 + " ");
}

TEST(PolaPrzelewow, TheAmountInPrintAndInGrosze)
{
    // The print has a comma, two decimals and no thousands separator, between double asterisks.
    // The amount in grosze is the same value times 100, so 0.07 gives 7.
    for (const auto& [kwota, druk, grosze] : std::vector<std::tuple<const char*, const char*, std::int64_t>>{
             {"1234.50", "**1234,50**", 123450},
             {"0", "**0,00**", 0},
             {"1234567.89", "**1234567,89**", 123456789},
             {"0.07", "**0,07**", 7}}) {
        TDanePrzelewu d;
        d.Kwota = D(kwota);
        const TPolaPrzelewu p = PolaPrzelewu(d);
        EXPECT_EQ(p.KwotaDoDruku, druk) << kwota;
        EXPECT_EQ(p.KwotaGroszy, grosze) << kwota;
    }
}

TEST(PolaPrzelewow, TheAccountSplit)
{
    struct Przypadek {
        const char* konto;
        std::vector<std::string> czesci;
    };
    // A full number of 26 digits splits into 2, 8 and 16 once spaces and hyphens are dropped. A
    // shorter one has no prefix: its first 8 digits are the bank and the rest the account, so
    // "1234" goes wholly to the bank part.
    for (const Przypadek& c : std::vector<Przypadek>{
             {"12102010260000010200003456", {"12", "10201026", "0000010200003456"}},
             {"12 1020 1026 0000 0102 0000 3456", {"12", "10201026", "0000010200003456"}},
             {"12-1020-1026-0000-0102-0000-3456", {"12", "10201026", "0000010200003456"}},
             {"10201026-123456789", {"", "10201026", "123456789"}},
             {"10201026 123456789", {"", "10201026", "123456789"}},
             {"10201026123456789", {"", "10201026", "123456789"}},
             {"1234", {"", "1234", ""}},
             {"", {"", "", ""}}}) {
        std::string a, b, r;
        RozbijNumerRachunku(c.konto, a, b, r);
        EXPECT_EQ((std::vector<std::string>{a, b, r}), c.czesci) << c.konto;
    }
}

// The same transfer printed on a Polish and on a plain workstation.
TEST(PolaPrzelewow, TheFieldsDoNotDependOnTheLocale)
{
    // Setting the global locale returns the one before it, which is kept because the change
    // affects the whole process and the tests that run later.
    const std::locale poprzedni = std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    const std::vector<std::string> c = Wszystkie(PolaPrzelewu(SplitDoFirmy()));
    try {
        // The constructor throws when the system does not have this locale. The earlier one is
        // then put back before the skip, since GTEST_SKIP leaves the test at once.
        std::locale::global(std::locale("pl_PL.utf8"));
    } catch (const std::exception&) {
        std::locale::global(poprzedni);
        GTEST_SKIP() << "no pl_PL.utf8 locale here";
    }
    std::setlocale(LC_ALL, "pl_PL.utf8");
    const std::vector<std::string> pl = Wszystkie(PolaPrzelewu(SplitDoFirmy()));
    // Restored before the comparison, so the outcome of the check cannot leave the Polish locale
    // in force. That locale uses a comma as its decimal sign, which would show in any field
    // formatted through it.
    std::locale::global(poprzedni);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(pl, c);
}
