/*
 * Pins the rules for ZbiorczePOZ rows with tables of inputs and expected results: service codes,
 * reporting periods, age bands and row validation. The functions under test are called directly
 * and answer by return value, through reference parameters or by throwing Error. The tests share
 * no state, so their order does not matter. Messages are compared as whole strings, so rewording
 * one in the program breaks its case here.
 */
#include "ZbiorczePOZ.h"
#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;

// The match is on the whole code, not on a prefix: 1001800001 gives 19.9 while its neighbour
// 1001800002 drops to the 18.9 default, as do C53 and an empty code.
TEST(ZbiorczePOZReguly, MzCodesOfATest)
{
    const std::vector<std::pair<const char*, const char*>> przypadki = {
        {"1001700001", "20.9"}, {"1001800001", "19.9"}, {"1001900001", "19.9"}, {"1001900008", "19.9"},
        {"1001900009", "18.9"}, {"1001800002", "18.9"}, {"C53", "18.9"},       {"", "18.9"},
    };
    for (const auto& [kod, mz] : przypadki) {
        EXPECT_EQ(KodSwiadczMZBadania(kod), mz) << kod;
        EXPECT_EQ(KodSwiadczMZ3Badania(kod), "9") << kod;
    }
}

TEST(ZbiorczePOZReguly, TestPeriods)
{
    struct Przypadek {
        int numer, m1, m2;
    };
    // Numbers 0 and 1 are half-years, 2 to 5 are quarters. An unknown number such as 9 or -1 does
    // not fail but falls back to the last quarter.
    for (const auto& p : std::vector<Przypadek>{{0, 1, 6}, {1, 7, 12}, {2, 1, 3}, {3, 4, 6}, {4, 7, 9}, {5, 10, 12}, {9, 10, 12}, {-1, 10, 12}}) {
        int od, do_;
        MiesiaceOkresuBadan(p.numer, od, do_);
        EXPECT_EQ(od, p.m1) << p.numer;
        EXPECT_EQ(do_, p.m2) << p.numer;
    }
    TDateTime od, doW;
    // The range is half-open: doW is the first day after the period, so the last quarter of 2026
    // ends at 1 January 2027 and the year must roll over.
    ZakresOkresuBadan(2026, 5, od, doW);
    EXPECT_EQ(od, EncodeDate(2026, 10, 1));
    EXPECT_EQ(doW, EncodeDate(2027, 1, 1));
    ZakresOkresuBadan(2024, 2, od, doW);   // leap February inside the quarter
    EXPECT_EQ(doW, EncodeDate(2024, 4, 1));
}

TEST(ZbiorczePOZReguly, AgeBands)
{
    struct Przypadek {
        const char* nazwa;
        int wiek;
        const char* kod, *kod3;
        bool wersja;
        int od, do_;
    };
    // An upper bound of 0 means no limit, so 66 gives 66 and 0, while 0 and 0 means that age plays
    // no part. With wersja set, kod3 decides instead of kod: 1.17 with kod3 5 is banded by age
    // again.
    const std::vector<Przypadek> przypadki = {
        {"6", 6, "1.1", "", false, 0, 6},        {"7", 7, "1.1", "", false, 7, 18},
        {"18", 18, "1.1", "", false, 7, 18},     {"19", 19, "1.1", "", false, 19, 65},
        {"65", 65, "1.1", "", false, 19, 65},    {"66", 66, "1.1", "", false, 66, 0},
        {"1.17 any age", 70, "1.17", "", false, 0, 0},
        {"1.23 any age", 3, "1.23", "", false, 0, 0},
        {"17 after the first dot only", 30, "1.2.17", "", false, 19, 65},
        {"code 3 decides with version", 30, "1.17", "5", true, 19, 65},
        {"code 3 17 with version", 30, "1.5", "17", true, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Starting from -1 shows that the function really wrote a 0 and did not just leave the
        // variable alone.
        int od = -1, do_ = -1;
        PrzedzialWiekuPorady(p.wiek, p.kod, p.kod3, p.wersja, od, do_);
        EXPECT_EQ(od, p.od);
        EXPECT_EQ(do_, p.do_);
    }
    // Whole years by 365.25 days: the day before the 7th birthday is still 6.
    EXPECT_EQ(WiekWDniuWizyty(EncodeDate(2019, 12, 18), EncodeDate(2026, 12, 17)), 6);
    // 18.12.2019 to 18.12.2026 is 2557 days, and 2557 / 365.25 is just over 7; one day less, 2556,
    // stays just under it.
    EXPECT_EQ(WiekWDniuWizyty(EncodeDate(2019, 12, 18), EncodeDate(2026, 12, 18)), 7);
}

TEST(ZbiorczePOZReguly, RowChecks)
{
    struct Przypadek {
        const char* nazwa;
        WierszZbiorczePOZ w;
        const char* komunikat;
    };
    auto wiersz = [](const char* rodzaj, const char* kod, const char* badanie, const char* transport = "") {
        WierszZbiorczePOZ w;
        w.Rodzaj = rodzaj;
        w.KodSwiadczMZ = kod;
        w.Badanie = badanie;
        w.transport_cel = transport;
        return w;
    };
    // Which fields count depends on the kind: S passes without a service code, P passes without a
    // test code, and X is not checked at all. An empty komunikat means that no exception is
    // expected.
    const std::vector<Przypadek> przypadki = {
        {"S ok", wiersz("S", "", "A12"), ""},
        {"S empty", wiersz("S", "", ""), "Brak kodu badania / świadczenia"},
        {"S dot", wiersz("S", "", "A.1"), "Nieprawidłowy kod badania / świadczenia"},
        {"S comma", wiersz("S", "", "A,1"), "Nieprawidłowy kod badania / świadczenia"},
        {"L ok", wiersz("L", "19.9", "1001800001"), ""},
        {"L no code", wiersz("L", "", "C53"), "Brak kodu świadczenia NFZ"},
        {"L nine", wiersz("L", "9", "C53"), "Nieprawidłowy format kodu świadczenia NFZ"},
        {"L comma", wiersz("L", "18,9", "C53"), "Nieprawidłowy format kodu świadczenia NFZ"},
        {"L other value", wiersz("L", "17.9", "C53"), "Kod świadczenia NFZ może przyjmować jedynie wartości: 18.9, 19.9, 20.9"},
        {"L no test", wiersz("L", "18.9", ""), "Brak kodu badania / świadczenia"},
        {"L test dot", wiersz("L", "18.9", "C.53"), "Kod badania nie może zawierać znaku kropki"},
        {"L test comma", wiersz("L", "18.9", "C,53"), "Kod badania nie może zawierać znaku przecinka"},
        {"P ok", wiersz("P", "1.1", "", "2"), ""},
        {"P no code", wiersz("P", "", ""), "Brak kodu świadczenia NFZ"},
        {"P no dot", wiersz("P", "9", ""), "Nieprawidłowy format kodu świadczenia NFZ"},
        {"P test dot", wiersz("P", "1.1", "A.1"), "Kod badania nie może zawierać znaku kropki"},
        {"P transport", wiersz("P", "1.1", "", "5"), "Kod transportu powinien przyjmować jedną z wartości: 1, 2, 3, 4 "},
        {"other kind passes", wiersz("X", "", ""), ""},
    };
    // Taken by value because the check takes the row by reference and may change it, which the
    // const table would not allow.
    for (auto p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        std::string komunikat;
        try {
            SprawdzWierszZbiorczePOZ(p.w);
        } catch (const Error& e) {
            komunikat = e.what();
        }
        EXPECT_EQ(komunikat, p.komunikat);
    }
    WierszZbiorczePOZ w = wiersz("P", "1.1", "");
    // The empty flags win over the numbers: the check overwrites each 9 with 0, so a blank field
    // cannot carry an old value further.
    w.WiekOdPusty = w.WiekDoPusty = w.IloscPusta = true;
    w.WiekOd = w.WiekDo = w.Ilosc = 9;
    SprawdzWierszZbiorczePOZ(w);
    EXPECT_EQ(w.WiekOd, 0);
    EXPECT_EQ(w.WiekDo, 0);
    EXPECT_EQ(w.Ilosc, 0);
    EXPECT_EQ(OpisRodzajuPOZ("S"), "Św. lek./pielęgn./ położnych");
    EXPECT_EQ(OpisRodzajuPOZ("L"), "Bad. laborat./diagn.");
    EXPECT_EQ(OpisRodzajuPOZ("P"), "Porady");
    EXPECT_EQ(OpisRodzajuPOZ(""), "Brak rodzaju");
}
