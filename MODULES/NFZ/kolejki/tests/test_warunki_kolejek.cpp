// The rules of the queue printouts: the period and range texts, the kind of
// queue, the order of the list, the multiple-entries option and the unit
// kind of the look-up.
#include "WarunkiKolejek.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qel;

namespace {

TEST(WarunkiKolejek, ThePeriodTextJoinsTheTickedPeriods)
{
    // Both values carry the same dates, so the flag alone decides whether a period appears in the
    // expected text; an unticked period must stay out although its dates are filled in.
    const OkresKolejki nie{false, EncodeDate(2026, 11, 1), EncodeDate(2026, 11, 30)};
    const OkresKolejki tak{true, EncodeDate(2026, 11, 1), EncodeDate(2026, 11, 30)};
    struct Przypadek {
        OkresKolejki w, r, z, a;
        const char* tekst;
    };
    // The four columns go to WarunekOkresu in the order w, r, z, a, and the text keeps that order.
    // A lone period, as in the second and last rows, has no separator before or after it, and no
    // ticked period gives an empty text.
    const std::vector<Przypadek> przypadki = {
        {nie, nie, nie, nie, ""},
        {nie, nie, nie, tak, "Aktualne w okresie od 01.11.2026 do 30.11.2026"},
        {tak, tak, tak, tak,
         "Wystawione w okresie od 01.11.2026 do 30.11.2026, Do realizacji w okresie od 01.11.2026 do 30.11.2026, "
         "Rozliczone w okresie od 01.11.2026 do 30.11.2026, Aktualne w okresie od 01.11.2026 do 30.11.2026"},
        {nie, tak, nie, nie, "Do realizacji w okresie od 01.11.2026 do 30.11.2026"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WarunekOkresu(p.w, p.r, p.z, p.a, "dd.mm.yyyy"), p.tekst);
}

TEST(WarunkiKolejek, TheRangeTextNamesTheChosenFilters)
{
    struct Przypadek {
        ZakresKolejki z;
        const char* tekst;
    };
    // Every filter is filled here, so the expected text also fixes their order. The hospital case
    // is a copy with nothing but typ changed, so the missing "Diagnostyczny" can come from typ
    // alone.
    ZakresKolejki wszystko{"PRZ", "Diagnostyczny", "Oczekuje", "Pilny", true, 2, "AP-KOLCE", true, true, true};
    ZakresKolejki szpital = wszystko;
    szpital.typ = "SZP";
    const std::vector<Przypadek> przypadki = {
        {ZakresKolejki{"PRZ", "", "", "", false, 0, "", false, false, false}, ""},
        {wszystko, "Diagnostyczny, Oczekuje, Pilny, W czasie urlopu / choroby, AP-KOLCE, Brak wymaganego "
                   "skierowania , Pacjenci z kartą onkologiczną, Wielokrotne zapisy do kolejki NFZ"},
        // The hospital has no kind of room; the first item of the lists is
        // not named.
        {szpital, "Oczekuje, Pilny, W czasie urlopu / choroby, AP-KOLCE, Brak wymaganego skierowania , Pacjenci z "
                  "kartą onkologiczną, Wielokrotne zapisy do kolejki NFZ"},
        {ZakresKolejki{"PRZ", "", "", "", false, 0, "Wszystko", false, false, false}, ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(WarunekZakresu(p.z), p.tekst);
}

TEST(WarunkiKolejek, TheKindOfQueueTheOrderAndTheUnitKindFollowThePrintout)
{
    struct Przypadek {
        const char* typ;
        int pozycja;
        const char *typKolejki, *porzadek, *rodzaj;
    };
    // "bez zmian" is passed as the fallback and expected back where a function has no value of its
    // own. The two fall back separately: "PRZ" at 3 keeps the given kind but has its own order,
    // while "SZP" at -1 still gives "C" and keeps only the order. The unit kind takes no fallback
    // and answers a single space instead.
    const std::vector<Przypadek> przypadki = {
        {"SZP", 0, "C", "ZL.zlc_zaklad, ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki", "O"},
        {"SZP", 1, "C", "ZL.zlc_zaklad, ZL.Data, ZL.Rok, ZL.Nr_kolejki", "O"},
        {"SZP", 2, "C", "ZL.zlc_zaklad, ZL.Rok, ZL.Nr_kolejki, ZL.Na_kiedy", "O"},
        {"SZP", 3, "C", "ZL.wyk_zaklad, P.Nazwisko, P.Imie, ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki", "O"},
        {"SZP", -1, "C", "bez zmian", "O"},
        {"PRZ", 0, "B", "ZL.wyk_zaklad, ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki", "P"},
        {"PRZ", 1, "G", "ZL.wyk_zaklad, ZL.Data, ZL.Rok, ZL.Nr_kolejki", "D"},
        {"PRZ", 2, "A", "ZL.wyk_zaklad, ZL.Rok, ZL.Nr_kolejki, ZL.Na_kiedy", "Z"},
        {"PRZ", 3, "bez zmian", "ZL.wyk_zaklad, P.Nazwisko, P.Imie, ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki", " "},
        {"PRZ", -1, "bez zmian", "bez zmian", " "},
    };
    for (const auto& p : przypadki) {
        // The loop checks all rows in one test, so a failure is marked with its row, for example
        // "PRZ3" for type "PRZ" at position 3.
        SCOPED_TRACE(std::string(p.typ) + std::to_string(p.pozycja));
        EXPECT_EQ(TypKolejkiWydruku(p.typ, p.pozycja, "bez zmian"), p.typKolejki);
        EXPECT_EQ(PorzadekKolejki(p.typ, p.pozycja, "bez zmian"), p.porzadek);
        EXPECT_EQ(RodzajJednostkiKolejki(p.typ, p.pozycja), p.rodzaj);
    }
}

TEST(WarunkiKolejek, MultipleEntriesShowOnlyForWaitingOrdersOnTheNfzQueues)
{
    struct Przypadek {
        const char* stan;
        int kolejki;
        bool widoczne;
    };
    // The first row is the only visible one. The others change one value at a time, the queue
    // number or the state, so each condition is shown to be needed by itself.
    for (const auto& p : std::vector<Przypadek>{{"D", 1, true}, {"D", 0, false}, {"D", 2, false}, {"W", 1, false},
                                                {"", 1, false}})
        EXPECT_EQ(PokazWielokrotneZapisy(p.stan, p.kolejki), p.widoczne) << p.stan << p.kolejki;
}

} // namespace
