// The records sent to the online portal, as tables: a duty with and without
// a block and video, its qualifying rules, an absence with each kind letter,
// the reservations of a duty's orders; times UTC with "+00:00" whether the
// workstation runs in Warsaw or in UTC.
#include "RekordyPortalu.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace qel;

namespace {

// Runs the test body in the zone given by the parameter.
class StrefaCzasu : public ::testing::TestWithParam<const char*> {
protected:
    // The code under test converts local wall times to UTC, so the process zone has to be switched
    // before each test body runs and put back afterwards.
    void SetUp() override
    {
        // The old value is copied into a string before setenv, because the pointer from getenv may
        // no longer be valid once the variable changes.
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        setenv("TZ", GetParam(), 1);
        // Makes the C library take over the new TZ; without it local time conversion could go on
        // using the previous zone.
        tzset();
    }
    void TearDown() override
    {
        // An unset TZ is restored by removing the variable, since an empty TZ is a different
        // setting from none.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The UTC text of a Warsaw wall time in January (UTC+1) for the
    // Warsaw run, of the same wall time for the UTC run.
    std::string Utc(const char* warszawa, const char* utc) const
    {
        // Any parameter other than "UTC" gets the Warsaw text, so a further zone in the suite
        // would need its own expected times here.
        return std::string(GetParam()) == "UTC" ? utc : warszawa;
    }
    std::optional<std::string> saved_;
};

// January keeps clear of daylight saving time, so Warsaw is one hour ahead of UTC for every moment
// built here.
TDateTime Chwila(int d, int h, int m) { return EncodeDate(2027, 1, d) + EncodeTime(h, m, 0, 0); }

TEST_P(StrefaCzasu, DutyRecordWithAndWithoutBlockAndVideo)
{
    struct Przypadek {
        const char* opis;
        DyzurDoPortalu d;
        // A brace list made only of pairs that start with a string becomes a JSON object, so field
        // order does not matter in the comparison. Types do: the text "5" is not equal to the
        // number 5.
        nlohmann::json oczekiwany;
    };
    // The first row has a padded symbol that must come out trimmed. The second has an empty block
    // flag that becomes "N" while the empty video flag stays empty, and its start at 00:30 on the
    // 12th in Warsaw falls on the 11th at 23:30 in UTC.
    const Przypadek przypadki[] = {
        {"blocked, with video",
         {501, 5, " AB12 ", "T", "Porada", Chwila(11, 8, 0), Chwila(11, 12, 30), 15, 3, "T"},
         {{"z_ident", "5"},
          {"symbol", "AB12"},
          {"blokada", "T"},
          {"typ_dyzuru", "Porada"},
          {"poczatek", Utc("2027-01-11T07:00:00+00:00", "2027-01-11T08:00:00+00:00")},
          {"koniec", Utc("2027-01-11T11:30:00+00:00", "2027-01-11T12:30:00+00:00")},
          {"czas_wizyty", "15"},
          {"lp_start", "3"},
          {"video_livi", "T"}}},
        {"open, no video",
         {502, 12, "AB12", "", "", Chwila(12, 0, 30), Chwila(12, 6, 0), 20, 1, ""},
         {{"z_ident", "12"},
          {"symbol", "AB12"},
          {"blokada", "N"},
          {"typ_dyzuru", ""},
          {"poczatek", Utc("2027-01-11T23:30:00+00:00", "2027-01-12T00:30:00+00:00")},
          {"koniec", Utc("2027-01-12T05:00:00+00:00", "2027-01-12T06:00:00+00:00")},
          {"czas_wizyty", "20"},
          {"lp_start", "1"},
          {"video_livi", ""}}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(RekordDyzuruPortalu(p.d), p.oczekiwany) << p.opis;
}

TEST_P(StrefaCzasu, AbsenceRecordByKindLetter)
{
    struct Przypadek {
        const char* typ;
        const char* litera;
    };
    // Lower case counts like upper case, and both "ZL" and an empty kind fall back to "I".
    const Przypadek przypadki[] = {{"UW", "U"}, {"CH", "C"}, {"IN", "I"}, {"ZL", "I"}, {"uw", "U"}, {"", "I"}};
    for (const Przypadek& p : przypadki) {
        // The dates are local midnights, so in Warsaw the 11th starts at 23:00 UTC on the 10th.
        // The end is the midnight that opens the 13th, not the one that closes it.
        const nlohmann::json oczekiwany = {
            {"nieobecnoscwfirmie", "77"},
            {"symbol", "AB12"},
            {"typnieobecnosci", p.litera},
            {"poczatek", Utc("2027-01-10T23:00:00+00:00", "2027-01-11T00:00:00+00:00")},
            {"koniec", Utc("2027-01-12T23:00:00+00:00", "2027-01-13T00:00:00+00:00")}};
        EXPECT_EQ(RekordNieobecnosciPortalu(77, "AB12", p.typ, EncodeDate(2027, 1, 11), EncodeDate(2027, 1, 13)),
                  oczekiwany)
            << p.typ;
    }
}

TEST_P(StrefaCzasu, ReservationsOfBookedOrDoneOrdersNotInThePortal)
{
    // Each skipped row breaks one condition only, so a failure points to a single rule. The padded
    // "D " must still count as booked.
    const std::vector<ZlecenieDyzuru> zlecenia = {
        {901, 41, 0, "D", Chwila(11, 8, 0)},     // booked: sent
        {902, 42, 0, "W", Chwila(11, 8, 15)},    // done: sent
        {903, 43, 0, "R", Chwila(11, 8, 30)},    // withdrawn
        {904, 44, 0, "E", Chwila(11, 8, 45)},    // reserve
        {905, 45, 6001, "D", Chwila(11, 9, 0)},  // in the portal already
        {0, 46, 0, "D", Chwila(11, 9, 15)},      // no stored key
        {906, 47, 0, "D ", Chwila(11, 9, 30)},   // padded state
    };
    nlohmann::json r = nlohmann::json::object();
    // The result is the number of reservations added: 901, 902 and 906 out of seven orders.
    EXPECT_EQ(DodajRezerwacje(r, zlecenia, 7001), 3);
    // Entries are keyed by the order's stored key as text, which is why an order with key 0 has no
    // place here.
    const nlohmann::json oczekiwany = {
        {"901", {{"kluczdyzuru", "7001"}, {"ident", "41"}, {"poczatek", Utc("2027-01-11T07:00:00+00:00",
                                                                              "2027-01-11T08:00:00+00:00")}}},
        {"902", {{"kluczdyzuru", "7001"}, {"ident", "42"}, {"poczatek", Utc("2027-01-11T07:15:00+00:00",
                                                                              "2027-01-11T08:15:00+00:00")}}},
        {"906", {{"kluczdyzuru", "7001"}, {"ident", "47"}, {"poczatek", Utc("2027-01-11T08:30:00+00:00",
                                                                              "2027-01-11T09:30:00+00:00")}}}};
    EXPECT_EQ(r, oczekiwany);
}

// Test names may hold only letters, digits and underscores, so the slash in "Europe/Warsaw" rules
// out using the parameter itself.
INSTANTIATE_TEST_SUITE_P(Strefy, StrefaCzasu, ::testing::Values("Europe/Warsaw", "UTC"),
                         [](const auto& info) { return std::string(info.param) == "UTC" ? "Utc" : "Warszawa"; });

TEST(RekordyPortalu, WhichDutiesQualify)
{
    const TDateTime dzis = EncodeDate(2027, 1, 11);
    // The base state passes every registration condition; 0.3 of a day puts its start at 07:12
    // today.
    const StanDyzuruPortalu dobry = {dzis + 0.3, 0, "T", true, true, "AB12"};
    struct Przypadek {
        const char* opis;
        StanDyzuruPortalu s;
        bool rejestracja, blokada, usuniecie;
    };
    // Works on a copy, so each row differs from the base state only by what its lambda changes.
    auto z = [&](auto zmiana) {
        StanDyzuruPortalu s = dobry;
        zmiana(s);
        return s;
    };
    // A key in WPortalu turns registration off and makes blocking and deletion possible. A unit
    // that is not in the portal stops the block but not the deletion, while a past start or a
    // missing mark stops all three.
    const Przypadek przypadki[] = {
        {"today, marked, not sent", dobry, true, false, false},
        {"today, sent", z([](auto& s) { s.WPortalu = 7001; }), false, true, true},
        {"yesterday, sent", z([&](auto& s) { s.Od = dzis - 0.5; s.WPortalu = 7001; }), false, false, false},
        {"yesterday", z([&](auto& s) { s.Od = dzis - 0.5; }), false, false, false},
        {"not marked", z([](auto& s) { s.DoPortalu = ""; }), false, false, false},
        {"not marked, sent", z([](auto& s) { s.DoPortalu = "N"; s.WPortalu = 7001; }), false, false, false},
        {"unit not in the portal", z([](auto& s) { s.ZakladWPortalu = false; }), false, false, false},
        {"unit not in the portal, sent", z([](auto& s) { s.ZakladWPortalu = false; s.WPortalu = 7001; }), false,
         false, true},
        {"person not in the portal", z([](auto& s) { s.OsobaWPortalu = false; }), false, false, false},
        {"no symbol", z([](auto& s) { s.Symbol = "  "; }), false, false, false},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(DyzurDoRejestracji(p.s, dzis), p.rejestracja) << p.opis;
        EXPECT_EQ(DyzurDoBlokady(p.s, dzis, true), p.blokada) << p.opis;
        EXPECT_EQ(DyzurDoUsuniecia(p.s, dzis), p.usuniecie) << p.opis;
    }
    // Without the installation in the portal no block goes out.
    EXPECT_FALSE(DyzurDoBlokady(z([](auto& s) { s.WPortalu = 7001; }), dzis, false));
    EXPECT_EQ(BlokadaDyzuruPortalu("T"), "T");
    EXPECT_EQ(BlokadaDyzuruPortalu(""), "N");
}

TEST(RekordyPortalu, AnswerValuesAsNumbersOrTexts)
{
    // This is a JSON string holding digits, not parsed text, so the conversion to a number is what
    // gets checked.
    EXPECT_EQ(LiczbaJson(nlohmann::json("7001")), 7001);
    EXPECT_EQ(LiczbaJson(nlohmann::json(7001)), 7001);
    // Unreadable text and null both give 0, the same value that stands for a duty not yet sent in
    // the table above.
    EXPECT_EQ(LiczbaJson(nlohmann::json("x")), 0);
    EXPECT_EQ(LiczbaJson(nlohmann::json()), 0);
    EXPECT_EQ(TekstJson(nlohmann::json("T")), "T");
    // A number becomes its bare digits, and null below becomes an empty text rather than the word
    // null.
    EXPECT_EQ(TekstJson(nlohmann::json(5)), "5");
    EXPECT_EQ(TekstJson(nlohmann::json()), "");
}

} // namespace
