// The waiting-list dialog's rules as tables: the message due from the order,
// its state last sent and the order it was moved from; the caption and the
// fields each message shows; when the patient's data go along.
#include "WysylkaKolejki.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

// The code returned by RodzajWysylkiKolejki goes straight into OpisWysylkiKolejki, so every row
// checks both the choice of message and the caption for it.
TEST(WysylkaKolejki, TheMessageDueFollowsTheOrderAndWhatWasSent)
{
    struct Przypadek {
        const char* nazwa;
        // Filled by position: whether there is an order, its state now, the state last sent to
        // each of the two lists, the key of the order it was moved from, and whether that one was
        // sent.
        StanWysylkiKolejki stan;
        int rodzaj;
        const char* opis;
    };
    // What the order sent itself comes before the move: with "D" already sent, the key 41 no
    // longer gives message 2. A final state needs an earlier send of "D": "W" after "D" gives 3,
    // "W" after "W" gives 0, and "W" with nothing sent gives -1.
    const Przypadek przypadki[] = {
        {"no order (mode P)", {false, "D", "", "", 0, false}, -2, "Niepoprawne dane"},
        {"waiting, never sent", {true, "D", "", "", 0, false}, 1, "Wpisz pacjenta do kolejki"},
        {"sent waiting, now performed", {true, "W", "D", "", 0, false}, 3, "Zarejestruj wykonanie świadczenia"},
        {"sent waiting to DiLO, now performed", {true, "W", "", "D", 0, false}, 3, "Zarejestruj wykonanie świadczenia"},
        {"sent waiting, now resigned", {true, "R", "D", "", 0, false}, 4, "Wykreśl pacjenta z kolejki"},
        {"sent waiting, still waiting", {true, "D", "D", "", 0, false}, 0, "Dane wysłano do NFZ"},
        {"sent performed, still performed", {true, "W", "W", "", 0, false}, 0, "Dane wysłano do NFZ"},
        {"moved from a sent order", {true, "D", "", "", 41, true}, 2, "Zmień planowany termin realizacji"},
        {"moved from an order never sent", {true, "D", "", "", 41, false}, -1, "Dane nie podlegają wysyłce"},
        {"moved and sent itself, still waiting", {true, "D", "D", "", 41, true}, 0, "Dane wysłano do NFZ"},
        {"performed, never sent", {true, "W", "", "", 0, false}, -1, "Dane nie podlegają wysyłce"},
        {"resigned, never sent", {true, "R", "", "", 0, false}, -1, "Dane nie podlegają wysyłce"},
        {"sent waiting, now in another state", {true, "T", "D", "", 0, false}, -1, "Dane nie podlegają wysyłce"},
        // One list still on the old state, the other already on the new one.
        {"lists disagree, now performed", {true, "W", "D", "W", 0, false}, 3, "Zarejestruj wykonanie świadczenia"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const int rodzaj = RodzajWysylkiKolejki(p.stan);
        EXPECT_EQ(rodzaj, p.rodzaj);
        EXPECT_EQ(OpisWysylkiKolejki(rodzaj), p.opis);
    }
}

TEST(WysylkaKolejki, EachMessageShowsItsOwnFields)
{
    struct Przypadek {
        int rodzaj;
        // The key of the series the order belongs to; 0 means it stands alone.
        std::int64_t kontynuacja;
        bool powtornie, seria, synchronizacja, przyczyny;
    };
    // The series box needs both message 1 and a series key: with the same key 12, messages 2 and 0
    // leave it hidden.
    const Przypadek przypadki[] = {
        {1, 0, true, false, true, false},   // an order alone: no series box
        {1, 12, true, true, true, false},   // an order of a series
        {2, 12, false, false, false, true}, // change of date: the reasons
        {0, 12, false, false, false, false}, {3, 0, false, false, false, false},
        {4, 0, false, false, false, false},  {-1, 0, false, false, false, false},
        {-2, 0, false, false, false, false},
    };
    for (const auto& p : przypadki) {
        // The rows have no names, so a failure is traced by its two inputs, for example "1/12".
        SCOPED_TRACE(std::to_string(p.rodzaj) + "/" + std::to_string(p.kontynuacja));
        const PolaWysylkiKolejki pola = PolaDlaWysylkiKolejki(p.rodzaj, p.kontynuacja);
        EXPECT_EQ(pola.powtornie, p.powtornie);
        EXPECT_EQ(pola.cala_seria, p.seria);
        EXPECT_EQ(pola.synchronizacja, p.synchronizacja);
        EXPECT_EQ(pola.przyczyny, p.przyczyny);
    }
}

TEST(WysylkaKolejki, PatientDataGoAlongWhenChangedMoreThanADayAfterTheSend)
{
    EXPECT_TRUE(AktualizacjaPacjentaWidoczna("T"));
    EXPECT_FALSE(AktualizacjaPacjentaWidoczna(""));
    EXPECT_FALSE(AktualizacjaPacjentaWidoczna("N"));
    struct Przypadek {
        const char* nazwa;
        // A TDateTime counts days, so adding 1 is exactly one day later; 0 in zmieniano stands for
        // never changed.
        TDateTime utworzono, zmieniano, wyslano;
        bool zaznaczona;
    };
    // Half a day has an exact binary form, so the sum for one day later differs by exactly 1 and
    // really tests the limit, which is itself outside.
    const TDateTime wyslano = 45000.5;
    // Either date can tick the box. A record made three days after the send counts without any
    // change, while one made at 44000 and never changed does not, although its change date is 0.
    const Przypadek przypadki[] = {
        {"changed two days later", 44000, wyslano + 2, wyslano, true},
        {"changed within the day", 44000, wyslano + 0.5, wyslano, false},
        {"changed exactly one day later", 44000, wyslano + 1, wyslano, false},
        {"never changed, made long before", 44000, 0, wyslano, false},
        {"made after the send, never changed", wyslano + 3, 0, wyslano, true},
        {"changed before the send", 44000, wyslano - 5, wyslano, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(AktualizacjaPacjentaZaznaczona(p.utworzono, p.zmieniano, p.wyslano), p.zaznaczona);
    }
}

} // namespace
