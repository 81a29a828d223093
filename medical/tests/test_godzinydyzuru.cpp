// The slot list of a duty (or a device on it) made of its bookings.
#include "dGrafiki.h"

#include "QelDateTime.h"
#include "QelDates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// The value is a time with no date, so T(2, 0) sorts before T(22, 0); the case of a duty crossing
// midnight rests on that.
TDateTime T(int h, int m, int s = 0, int ms = 0)
{
    return EncodeTime(h, m, s, ms);
}

// "hh:nn order x bookings #queue /places" per line, joined by "|".
std::string Opis(const TListaGodzin& lista)
{
    // "hh:nn" cuts off the seconds: a booking at 08:14:59.600 prints as 08:14, and two lines less
    // than a minute apart can print the same time. An empty list gives an empty string.
    std::string out;
    for (const auto& g : lista) {
        if (!out.empty())
            out += "|";
        out += FormatDateTime("hh:nn", g->godzina) + " " + std::to_string(g->Zlecenie) + "x" +
               std::to_string(g->ilZlecen) + " #" + std::to_string(g->lp) + " /" + std::to_string(g->jednorazowo);
    }
    return out;
}

// linie is the list expected in the form Opis prints, wolne the number of free places the call has
// to return.
struct SlotCase {
    const char* name;
    std::vector<TRezerwacjaGodziny> rezerwacje;
    TUkladGodzin uklad;
    const char* linie;
    int wolne;
};

// Aparat is not set here and keeps its default; a test of a device's list sets it afterwards.
TUkladGodzin Uklad(TDateTime od, TDateTime doKiedy, int limit, int jednorazowo, int start = 1, bool sumowanie = true,
                   bool uzupelniaj = false, int jednostki = 1)
{
    TUkladGodzin u;
    u.Od = od;
    u.Do = doKiedy;
    u.LimitW = limit;
    u.Jednorazowo = jednorazowo;
    u.Start = start;
    u.Sumowanie = sumowanie;
    u.Uzupelniaj = uzupelniaj;
    u.Jednostki = jednostki;
    return u;
}

class Slots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(Slots, Rule)
{
    const SlotCase& c = GetParam();
    TListaGodzin lista;
    // The free places are added up over the slots, and an overfull slot adds none instead of
    // taking from the others: three bookings on two places and an empty slot of two give 2, not 1.
    EXPECT_EQ(UlozGodzinyDyzuru(c.rezerwacje, c.uklad, lista), c.wolne);
    EXPECT_EQ(Opis(lista), c.linie);
    // lp_start repeats Start as given, even 0, while the numbers in lp then run from 1.
    for (const auto& g : lista)
        EXPECT_EQ(g->lp_start, c.uklad.Start);
}

// An empty slot is listed only if it ends by the next booking or the end of the duty, with half a
// second allowed. With 15-minute slots a booking at 08:05 leaves no room for one at 08:00; the
// next start at 08:20 and 08:35, and one at 08:50 would end at 09:05, past 09:00. A booking 0.4 s
// after another joins its slot, one 0.6 s after opens a new one. Without summing, bookings at one
// time get lines of their own but share the places: two bookings on two places leave none free
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Slots,
    ::testing::Values(
        SlotCase{"TwoBookingsShareASlot",
                 {{5, T(8, 15)}, {6, T(8, 15)}},
                 Uklad(T(8, 0), T(9, 0), 15, 1),
                 "08:00 0x0 #1 /1|08:15 5x2 #2 /1|08:30 0x0 #3 /1|08:45 0x0 #4 /1",
                 3},
        SlotCase{"NoBookingsWholeSlotsOnly",
                 {},
                 Uklad(T(8, 0), T(9, 10), 20, 2),
                 "08:00 0x0 #1 /2|08:20 0x0 #2 /2|08:40 0x0 #3 /2",
                 6},
        SlotCase{"BookingOffTheGridMovesIt",
                 {{7, T(8, 5)}},
                 Uklad(T(8, 0), T(9, 0), 15, 1),
                 "08:05 7x1 #1 /1|08:20 0x0 #2 /1|08:35 0x0 #3 /1",
                 2},
        SlotCase{"BookingBeforeTheStartNoEmptySlotThere",
                 {{7, T(7, 0)}},
                 Uklad(T(8, 0), T(9, 0), 30, 1),
                 "07:00 7x1 #1 /1|08:00 0x0 #2 /1|08:30 0x0 #3 /1",
                 2},
        SlotCase{"BookingsAtOrAfterTheEndLeftOut",
                 {{7, T(8, 30)}, {8, T(8, 45)}},
                 Uklad(T(8, 0), T(8, 30), 15, 1),
                 "08:00 0x0 #1 /1|08:15 0x0 #2 /1",
                 2},
        SlotCase{"ZeroSlotIsTenMinutesZeroPlacesIsOne",
                 {},
                 Uklad(T(8, 0), T(8, 30), 0, 0),
                 "08:00 0x0 #1 /1|08:10 0x0 #2 /1|08:20 0x0 #3 /1",
                 3},
        SlotCase{"PlacesLeftInASharedSlotAreFree",
                 {{7, T(8, 0)}},
                 Uklad(T(8, 0), T(8, 30), 15, 3),
                 "08:00 7x1 #1 /3|08:15 0x0 #2 /3",
                 5},
        SlotCase{"OverFullSlotHasNoFreePlace",
                 {{7, T(8, 0)}, {8, T(8, 0)}, {9, T(8, 0)}},
                 Uklad(T(8, 0), T(8, 30), 15, 2),
                 "08:00 7x3 #1 /2|08:15 0x0 #2 /2",
                 2},
        SlotCase{"HalfASecondLaterStillSharesTheSlot",
                 {{7, T(8, 0)}, {8, T(8, 0, 0, 400)}, {9, T(8, 0, 0, 600)}},
                 Uklad(T(8, 0), T(8, 15), 15, 1),
                 "08:00 7x2 #1 /1|08:00 9x1 #2 /1",
                 0},
        SlotCase{"EmptySlotEndingHalfASecondAfterABookingFits",
                 {{7, T(8, 14, 59, 600)}},
                 Uklad(T(8, 0), T(8, 30), 15, 1),
                 "08:00 0x0 #1 /1|08:14 7x1 #2 /1",
                 1},
        SlotCase{"QueueNumbersFromTheDutysStart",
                 {{7, T(8, 0)}},
                 Uklad(T(8, 0), T(8, 30), 15, 1, 21),
                 "08:00 7x1 #21 /1|08:15 0x0 #22 /1",
                 1},
        SlotCase{"NoStartCountsFromOne",
                 {},
                 Uklad(T(8, 0), T(8, 30), 15, 1, 0),
                 "08:00 0x0 #1 /1|08:15 0x0 #2 /1",
                 2},
        SlotCase{"DeviceUnitsMultiplyThePlaces",
                 {{7, T(8, 0)}},
                 Uklad(T(8, 0), T(8, 30), 15, 1, 1, true, false, 2),
                 "08:00 7x1 #1 /2|08:15 0x0 #2 /2",
                 3},
        SlotCase{"DeviceWithoutUnitsHasNoPlaceNeverBelowNone",
                 {{7, T(8, 0)}},
                 Uklad(T(8, 0), T(8, 30), 15, 1, 1, true, false, -1),
                 "08:00 7x1 #1 /0|08:15 0x0 #2 /0",
                 0},
        SlotCase{"WithoutSummingEachBookingItsOwnLine",
                 {{7, T(8, 15)}, {8, T(8, 15)}},
                 Uklad(T(8, 0), T(8, 45), 15, 2, 1, false),
                 "08:00 0x0 #1 /2|08:15 7x1 #2 /2|08:15 8x1 #3 /2|08:30 0x0 #4 /2",
                 4},
        SlotCase{"WithoutSummingBookingsAfterTheEndListed",
                 {{7, T(8, 40)}},
                 Uklad(T(8, 0), T(8, 30), 15, 1, 1, false),
                 "08:00 0x0 #1 /1|08:15 0x0 #2 /1|08:40 7x1 #3 /1",
                 2},
        SlotCase{"FilledUpToThePlacesWithPlaceholders",
                 {{7, T(8, 0)}, {8, T(8, 15)}, {9, T(8, 15)}, {10, T(8, 15)}},
                 Uklad(T(8, 0), T(8, 30), 15, 3, 1, false, true),
                 "08:00 7x1 #1 /3|08:00 0x0 #1 /3|08:00 0x0 #1 /3|08:15 8x1 #2 /3|08:15 9x1 #3 /3|08:15 10x1 #4 /3",
                 2},
        SlotCase{"DutyCrossingMidnightHasNoEmptySlots",
                 {},
                 Uklad(T(22, 0), T(2, 0), 30, 1),
                 "",
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Slots, AppendsToTheListAndMarksTheDevice)
{
    TListaGodzin lista;
    // An entry made beforehand shows that the call appends: it stays first with device 0, and the
    // result of 2 counts the free places of the two new slots alone.
    lista.push_back(std::make_unique<TGodzinaDyzuru>());
    TUkladGodzin u = Uklad(T(8, 0), T(8, 30), 15, 1);
    u.Aparat = 44;
    EXPECT_EQ(UlozGodzinyDyzuru({}, u, lista), 2);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0]->aparat, 0);
    EXPECT_EQ(lista[1]->aparat, 44);
    EXPECT_EQ(lista[2]->aparat, 44);
    // Called without an object of the module; the list itself is emptied, not just the entries in
    // it.
    TdmGrafiki::WyczyscListeZlecen(lista);
    EXPECT_TRUE(lista.empty());
}

} // namespace
