// The checks of an asset record before saving: every message in its order,
// over a table of records.
#include "TestSrodka.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

// A fixed asset that passes: kind 0, group 6, linear in both plans, all year.
DaneTestuSrodka Dobry()
{
    // The starting point of the cases below, so it must pass each check; otherwise the rows that
    // expect no message fail together.
    DaneTestuSrodka d;
    d.nazwa = "Aparat EKG";
    d.grupa = "6";
    d.nrInwent = "ST/2026/0001";
    d.ksiegowosc = "0";
    PlanAmortyzacji p;
    p.amortyzacja = "L";
    p.stawka = 20;
    // The linear method accepts exactly 1 here; 2 and 0.5 are both refused in the table.
    p.przyspieszenie = 1;
    // With "C" the season fields can stay unset; the season cases switch to "S" before filling
    // them.
    p.sezonowy = "C";
    d.plany = {p, p};
    return d;
}

struct Przypadek {
    const char* nazwa;
    // Edits a fresh good record, so a row states just what differs from it.
    std::function<void(DaneTestuSrodka&)> zmiana;
    // The full expected message; empty when the record passes.
    std::string blad;
};

} // namespace

// BladSrodka gives one message even when several things are wrong, so rows with more than one
// fault fix the order: name, group, inventory number, then the plans, with tax before balance.
TEST(TestSrodka, EveryMessageInItsOrder)
{
    const std::string pod = "Brak/błędna stawka/przyśpieszenie amortyzacji podatkowej";
    const std::string bil = "Brak/błędna stawka/przyśpieszenie amortyzacji bilansowej";
    const std::string opisPod = "Błędny opis amortyzacji podatkowej - stawki lub liczby miesięcy";
    const std::string opisBil = "Błędny opis amortyzacji bilansowej - stawki lub liczby miesięcy";
    // For kind 3 a plan needs either a rate or a number of months, not both: 10 with 12 and 0 with
    // 0 are refused, 10 with 0 and 0 with 12 pass. The months are held in dlugoscSezonu, the same
    // field that gives the season's length elsewhere.
    auto rozliczenie = [](double stawka, int miesiace, double stawka1, int miesiace1) {
        // Captured by value, because the arguments are gone by the time the table runs the
        // returned function.
        return [=](DaneTestuSrodka& d) {
            d.ksiegowosc = "3";
            d.plany[0].stawka = stawka;
            d.plany[0].dlugoscSezonu = miesiace;
            d.plany[1].stawka = stawka1;
            d.plany[1].dlugoscSezonu = miesiace1;
        };
    };
    // The method sets the range of the coefficient: above 1 for "P" and "D", below 1 for "S",
    // exactly 1 for "L". The bound itself is refused for the first three.
    auto metoda = [](int plan, const char* m, double wspolczynnik) {
        return [=](DaneTestuSrodka& d) {
            d.plany[plan].amortyzacja = m;
            d.plany[plan].przyspieszenie = wspolczynnik;
        };
    };
    // A season starts in month 1 to 12, lasts at least one month and ends within the year, so
    // start plus length is at most 13: 5 + 8 = 13 passes, 6 + 8 = 14 does not.
    auto sezon = [](int plan, int pocz, int dlugosc) {
        return [=](DaneTestuSrodka& d) {
            d.plany[plan].sezonowy = "S";
            d.plany[plan].poczSezonu = pocz;
            d.plany[plan].dlugoscSezonu = dlugosc;
        };
    };
    // A set component (zestaw 7) passes with rate 0 and coefficient 3, since its plans are not
    // checked, but it still needs an inventory number. Rows that call the helpers inside a lambda
    // hold them by reference, so they must run while the helpers are in scope.
    const std::vector<Przypadek> przypadki = {
        {"passes", [](DaneTestuSrodka&) {}, ""},
        {"no name (before the group and number)",
         [](DaneTestuSrodka& d) { d.nazwa = "  "; d.grupa = ""; d.nrInwent = ""; }, "Brak nazwy środka"},
        {"kind 0 without a group", [](DaneTestuSrodka& d) { d.grupa = " "; d.nrInwent = ""; }, "Brak grupy środka"},
        {"kind 1 needs no group", [](DaneTestuSrodka& d) { d.ksiegowosc = "1"; d.grupa = " "; }, ""},
        {"no inventory number", [](DaneTestuSrodka& d) { d.nrInwent = " "; d.plany[0].stawka = 0; },
         "Brak numeru inwentarzowego"},
        {"a set component skips the plan checks",
         [](DaneTestuSrodka& d) { d.zestaw = 7; d.plany[0].stawka = 0; d.plany[1].przyspieszenie = 3; }, ""},
        {"a set component still needs its number", [](DaneTestuSrodka& d) { d.zestaw = 7; d.nrInwent = ""; },
         "Brak numeru inwentarzowego"},
        {"tax rate 0", [](DaneTestuSrodka& d) { d.plany[0].stawka = 0; d.plany[1].stawka = 0; }, pod},
        {"tax coefficient 0", [](DaneTestuSrodka& d) { d.plany[0].przyspieszenie = 0; }, pod},
        {"tax plan not depreciating needs no rate",
         [](DaneTestuSrodka& d) { d.plany[0].amortyzacja = "N"; d.plany[0].stawka = 0; }, ""},
        {"balance rate 0", [](DaneTestuSrodka& d) { d.ksiegowosc = "1"; d.plany[1].stawka = 0; }, bil},
        {"balance plan without a method needs no rate",
         [](DaneTestuSrodka& d) { d.plany[1].amortyzacja = ""; d.plany[1].stawka = 0; }, ""},
        {"kind 3 with both rate and months", rozliczenie(10, 12, 0, 12), opisPod},
        {"kind 3 with neither", rozliczenie(0, 0, 0, 12), opisPod},
        {"kind 3 with the rate only", rozliczenie(10, 0, 10, 0), ""},
        {"kind 3 with the months only", rozliczenie(0, 12, 0, 12), ""},
        {"kind 3 balance with both", rozliczenie(0, 12, 10, 12), opisBil},
        {"kind 3 balance with neither", rozliczenie(10, 0, 0, 0), opisBil},
        {"kind 3 balance not depreciating",
         [&](DaneTestuSrodka& d) { rozliczenie(10, 0, 0, 0)(d); d.plany[1].amortyzacja = "N"; }, ""},
        {"P with 1", metoda(0, "P", 1), "Wskaźnik przyśpieszenia musi być większy od 1 - podatkowe"},
        {"P with 2", metoda(0, "P", 2), ""},
        {"D with 0.5", metoda(0, "D", 0.5), "Wskaźnik przyśpieszenia musi być większy od 1 - podatkowe"},
        {"D with 2", metoda(0, "D", 2), ""},
        {"S with 1", metoda(0, "S", 1), "Wskaźnik przyśpieszenia musi być mniejszy od 1 - podatkowe"},
        {"S with 0.5", metoda(0, "S", 0.5), ""},
        {"L with 2", metoda(0, "L", 2), "Wskaźnik przyśpieszenia musi być równy 1 - podatkowe"},
        {"balance P with 1", metoda(1, "P", 1), "Wskaźnik przyśpieszenia musi być większy od 1 - bilansowe"},
        {"balance D with 1", metoda(1, "D", 1), "Wskaźnik przyśpieszenia musi być większy od 1 - bilansowe"},
        {"balance S with 1.5", metoda(1, "S", 1.5), "Wskaźnik przyśpieszenia musi być mniejszy od 1 - bilansowe"},
        {"balance L with 0.5", metoda(1, "L", 0.5), "Wskaźnik przyśpieszenia musi być równy 1 - bilansowe"},
        {"tax coefficient before balance",
         [&](DaneTestuSrodka& d) { metoda(0, "L", 2)(d); metoda(1, "L", 2)(d); },
         "Wskaźnik przyśpieszenia musi być równy 1 - podatkowe"},
        {"season 1 + 12", sezon(0, 1, 12), ""},
        {"season 12 + 1", sezon(0, 12, 1), ""},
        {"season 0 + 6", sezon(0, 0, 6), "Brak/błędne określenie sezonu amortyzacji - podatkowe"},
        {"season 13 + 1", sezon(0, 13, 1), "Brak/błędne określenie sezonu amortyzacji - podatkowe"},
        {"season 3 + 0", sezon(0, 3, 0), "Brak/błędne określenie sezonu amortyzacji - podatkowe"},
        {"season 2 + 12 past the year", sezon(0, 2, 12), "Brak/błędne określenie sezonu amortyzacji - podatkowe"},
        {"balance season 6 + 8", sezon(1, 6, 8), "Brak/błędne określenie sezonu amortyzacji - bilansowe"},
        {"balance season 5 + 8", sezon(1, 5, 8), ""},
    };
    for (const Przypadek& p : przypadki) {
        // A new record for each row keeps one row's change out of the next.
        DaneTestuSrodka d = Dobry();
        p.zmiana(d);
        EXPECT_EQ(BladSrodka(d), p.blad) << p.nazwa;
    }
}

TEST(TestSrodka, AFailedCheckRaisesItsMessage)
{
    DaneTestuSrodka d = Dobry();
    // Shows that the record passes before the number is cleared, so the exception below can be put
    // down to that one change.
    EXPECT_NO_THROW(TestujDaneSrodka(d));
    d.nrInwent.clear();
    try {
        TestujDaneSrodka(d);
        // Without this line the test would pass when nothing is thrown, as the text is checked
        // only in the catch block.
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak numeru inwentarzowego");
    }
}
