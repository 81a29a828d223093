// Duty capacity, the duty object and the first-free search on a database
// made by the updater's scripts.
#include "dGrafiki.h"

#include "QelDateTime.h"
#include "QelOpenData.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace qel;

namespace {

// jednostki is the number of units still in use after exclusions, not the number owned: three
// units with one excluded are passed as 2.
struct CapacityCase {
    const char* name;
    int minuty, limit, jednorazowo, jednostki, norma;
};

class Capacity : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(Capacity, Rule)
{
    const auto& c = GetParam();
    EXPECT_EQ(NormaPacjentow(c.minuty, c.limit, c.jednorazowo, c.jednostki), c.norma);
}

// The norm is whole slots times places per slot times units. 240 / 15 = 16 slots, by 2 places 32;
// a slot of 0 counts as 10 minutes, so 24 slots and 48 places. 25 / 10 leaves two whole slots, the
// last 5 minutes hold nobody, and 0 places per slot count as 1. No unit in use gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Capacity,
    ::testing::Values(CapacityCase{"FourHoursBy15TwoEach", 240, 15, 2, 1, 32},
                      CapacityCase{"ZeroSlotMeansTen", 240, 0, 2, 1, 48},
                      CapacityCase{"ShortDutyZeroPerSlotMeansOne", 25, 10, 0, 1, 2},
                      CapacityCase{"ThreeUnitsOneExcluded", 60, 20, 1, 2, 6},
                      CapacityCase{"AllUnitsExcluded", 60, 20, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The order of the two moments does not matter, and seconds are rounded to the nearest minute: 24
// min 40 s gives 25, where cutting them off would give 24.
TEST(DutyLength, AbsoluteAndRounded)
{
    const TDateTime od = EncodeDate(2026, 3, 2) + EncodeTime(8, 0, 0, 0);
    EXPECT_EQ(MinutyDyzuru(od, od + EncodeTime(4, 0, 0, 0)), 240);
    EXPECT_EQ(MinutyDyzuru(od + EncodeTime(0, 25, 0, 0), od), 25);
    EXPECT_EQ(MinutyDyzuru(od, od + EncodeTime(0, 24, 40, 0)), 25);
}

TEST(DutyObject, DescriptionAndPlace)
{
    TDyzurLekPiel d;
    d.OpisZakladu = "Poradnia okulistyczna";
    d.budynek = "B";
    d.lokal = "12";
    d.opisTypu = "Porada";
    d.StartHour = EncodeTime(8, 0, 0, 0);
    // The end of the duty is not stored as an hour: desc() counts it from the start, 08:00 plus
    // 270 minutes being 12:30.
    d.MinutesToEnd = 270;
    EXPECT_EQ(d.OpisMiejsca(), "Poradnia okulistyczna, B 12");
    EXPECT_EQ(d.desc(), "Poradnia okulistyczna, B 12 - Porada  08:00 - 12:30");
    // Empty parts take their separators with them: no comma without a building and room, no dash
    // without a type.
    d.budynek = d.lokal = d.opisTypu = "";
    EXPECT_EQ(d.desc(), "Poradnia okulistyczna  08:00 - 12:30");
    EXPECT_EQ(d.Color, 0xFFFFFFu);
    EXPECT_TRUE(d.Enabled);
}

class FirstFree : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Built from *system_, so it has to come after the SetUp of the base class.
        dm_ = std::make_unique<TdmGrafiki>(*system_);
        // A duty is found only if its type is in this dictionary; the tests use 'POR' for duties
        // that should be found and 'ZZZ' for one that should not.
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Porada')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'USG', 'Badanie USG')");
        // Likewise an absence blocks a duty only if its kind is listed here.
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop', 'U.1')");
    }
    void TearDown() override { dm_.reset(); }

    // A duty of person 501 (employment 1) in unit 10.
    void Duty(int klucz, const char* od, const char* doKiedy, int limit, int jednorazowo, const char* typ = "POR",
              const char* blokada = nullptr)
    {
        // Without blokada the column gets NULL, which leaves the duty open for booking. The dates
        // go in as text and the database converts them.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
             "BLOKUJREZERWACJE) VALUES (?, 501, 1, 10, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(std::string(typ)), Variant(std::string(od)), Variant(std::string(doKiedy)),
              Variant(limit), Variant(jednorazowo), blokada ? Variant(std::string(blokada)) : Variant()});
    }
    void Booking(int dyzur, const char* stan, const char* anulowano = nullptr)
    {
        // The counter is static, so it runs on from one test to the next in the same process. A
        // test must not expect a certain key from Booking, and a row inserted by hand next to
        // these needs a key well away from them, such as 999.
        static int next = 1;
        Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN, ANULOWANO) VALUES (?, 'B', ?, ?, ?)",
             {Variant(next++), Variant(dyzur), Variant(std::string(stan)),
              anulowano ? Variant(std::string(anulowano)) : Variant()});
    }
    // The search starts from 2 March at 11:00, yet the tests expect duties of 08:00 that day to be
    // found: the hour asked for does not count, only the day. The flags and devices are all off by
    // default, which leaves the plain search for a free place.
    TDateTime Search(bool test = false, bool pierwszy = false, bool rezygnacje = false,
                     const std::vector<TOpisAparatu>* aparaty = nullptr)
    {
        TQelOpenDataObject o;
        o.FieldByName("ZakladGrafiku").SetAsInteger(10);
        o.FieldByName("PierwszyDostepnyDyzur").SetAsBoolean(pierwszy);
        o.FieldByName("RezygnacjeDoOczekujacych").SetAsBoolean(rezygnacje);
        return dm_->PierwszaWolna(o, EncodeDate(2026, 3, 2) + EncodeTime(11, 0, 0, 0), test, aparaty);
    }
    // Midnight of a day in March 2026, the form in which the search returns its result.
    static TDateTime Day(int d) { return EncodeDate(2026, 3, d); }
    // A common table R of the numbers 0 .. n - 1 for INSERT ... SELECT.
    static std::string Numbers(int n)
    {
        // RDB$DATABASE has exactly one row in Firebird and so starts the recursion at 0. The text
        // ends with a space because the SELECT that uses R is appended straight to it.
        return "WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < " +
               std::to_string(n - 1) + ") ";
    }

    std::unique_ptr<TdmGrafiki> dm_;
};

TEST_F(FirstFree, FullDutyMovesToTheNextAndTheResultIsMidnight)
{
    // 25 minutes by 10 make two whole slots of one place, so the bookings in states 'D' and 'W'
    // fill the duty and the search goes on to 4 March.
    Duty(1, "2026-03-02 08:00", "2026-03-02 08:25", 10, 1);
    Duty(2, "2026-03-04 14:30", "2026-03-04 16:00", 10, 1);
    Duty(3, "2026-03-01 08:00", "2026-03-01 16:00", 10, 1);   // before the day asked for
    EXPECT_EQ(Search(), Day(2));
    Booking(1, "D");
    Booking(1, "W");
    EXPECT_EQ(Search(), Day(4));
}

TEST_F(FirstFree, CancelledAndOutsideRosterBookingsHoldNoPlace)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 08:25", 10, 1);
    Duty(2, "2026-03-04 08:00", "2026-03-04 09:00", 10, 1);
    // This booking takes one of the two places. If the cancelled one or the one outside the roster
    // counted as well, the duty would be full and the answer 4 March.
    Booking(1, "D");
    Booking(1, "D", "T");
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN, POZAGRAFIKIEM) VALUES (999, 'B', 1, 'D', 'T')");
    EXPECT_EQ(Search(), Day(2));
}

TEST_F(FirstFree, GivenUpAndMovedBookingsCountOnlyWhenAsked)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 08:25", 10, 1);
    Duty(2, "2026-03-04 08:00", "2026-03-04 09:00", 10, 1);
    // States 'R' and 'T' hold both places only when the third flag of Search is set.
    Booking(1, "R");
    Booking(1, "T");
    EXPECT_EQ(Search(), Day(2));
    EXPECT_EQ(Search(false, false, true), Day(4));
    // The short form taking unit, day and type counts these bookings too: it gives the 4th, as the
    // search with the flag does.
    EXPECT_EQ(dm_->PierwszaWolna(10, Day(2), "POR"), Day(4));
}

TEST_F(FirstFree, BlockedDutyIsFoundOnlyByThePlainExistenceTest)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 12:00", 10, 1, "POR", "T");
    Duty(2, "2026-03-05 08:00", "2026-03-05 12:00", 10, 1);
    EXPECT_EQ(Search(), Day(5));
    // The existence test alone ignores both the block and the room; together with the second flag
    // it passes over the blocked duty again.
    EXPECT_EQ(Search(true), Day(2));
    EXPECT_EQ(Search(true, true), Day(5));
    EXPECT_EQ(dm_->PierwszyDyzur(10, Day(2), "POR"), Day(5));
    // No duty has either of the two types, and the answer is then 0, not the nearest duty of
    // another type.
    EXPECT_EQ(dm_->PierwszyDyzur(10, Day(2), "USG;XXX"), 0);
}

TEST_F(FirstFree, AbsenceOfTheSameEmploymentBlocks)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 12:00", 10, 1);
    Duty(2, "2026-03-05 08:00", "2026-03-05 12:00", 10, 1);
    // Another employment of the same doctor: no block under rule 0.
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(1, 501, 2, 'UW', '2026-03-01', '2026-03-02')");
    EXPECT_EQ(Search(), Day(2));
    // The last day of an absence is blocked whole: it ends on 2 March with no hour, and the duty
    // at 08:00 that day is passed over.
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(2, 501, 1, 'UW', '2026-03-01', '2026-03-02')");
    EXPECT_EQ(Search(), Day(5));
}

TEST_F(FirstFree, AnyAbsenceBlocksUnderTheOtherRule)
{
    // With this setting the employment no longer matters: the absence under employment 2 blocks
    // the duty under employment 1. The setting must be written before the search that is to use
    // it.
    dm_->ProgramVariables.WriteAsInteger("Wskazniki", "RodzajNieobecnosciPrzychodni", 9);
    Duty(1, "2026-03-02 08:00", "2026-03-02 12:00", 10, 1);
    Duty(2, "2026-03-05 08:00", "2026-03-05 12:00", 10, 1);
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(1, 501, 2, 'UW', '2026-03-01', '2026-03-02')");
    // An absence kind missing from the dictionary is no absence.
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(2, 501, 1, 'XX', '2026-03-04', '2026-03-06')");
    EXPECT_EQ(Search(), Day(5));
}

TEST_F(FirstFree, DeviceWithEveryUnitExcludedRejectsTheDuty)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 09:00", 20, 1);
    Duty(2, "2026-03-05 08:00", "2026-03-05 09:00", 20, 1);
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC) VALUES (7, 'USG', 'Aparat', 2)");
    // On 2 March both exclusions hold, the first still on its last day, and take away 1 + 1 of the
    // two units. By 5 March the first has ended; the second has no end and goes on, which leaves
    // one unit and three places of 20 minutes.
    Exec("INSERT INTO WYLACZENIA_UZYTKOWANIA (APARAT, DATA_OD, DATA_DO, ILOSC) VALUES (7, '2026-03-01', '2026-03-02', 1)");
    Exec("INSERT INTO WYLACZENIA_UZYTKOWANIA (APARAT, DATA_OD, DATA_DO, ILOSC) VALUES (7, '2026-03-02', NULL, 1)");
    const std::vector<TOpisAparatu> aparaty = {TOpisAparatu{7, "Aparat", 2, 1, 20}};
    EXPECT_EQ(Search(false, false, false, &aparaty), Day(5));
    // Without the device the first duty is accepted, so it was the device that rejected it above.
    EXPECT_EQ(Search(), Day(2));
}

TEST_F(FirstFree, DeviceReservationsFillItsPlaces)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 09:00", 20, 1);
    Duty(2, "2026-03-05 08:00", "2026-03-05 09:00", 20, 1);
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC) VALUES (7, 'USG', 'Aparat', 1)");
    // The duty itself has no bookings and three free places; only the reservations of the device
    // can make the search pass it over.
    for (int i = 1; i <= 2; ++i)
        Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (?, 7, 1, ?, "
             "'2026-03-02 08:00')",
             {Variant(i), Variant(i)});
    // 60 minutes by a 30-minute slot on one unit: two places, both taken.
    const std::vector<TOpisAparatu> aparaty = {TOpisAparatu{7, "Aparat", 1, 0, 30}};
    EXPECT_EQ(Search(false, false, false, &aparaty), Day(5));
}

// Every device given must have room: the first duty has room for the
// patient and for the first device, not for the second; a device with
// 20-minute slots on two units holds six on an hour.
TEST_F(FirstFree, EveryDeviceGivenMustHaveRoom)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 09:00", 20, 1);
    Duty(2, "2026-03-05 08:00", "2026-03-05 09:00", 20, 1);
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC) VALUES (7, 'USG', 'Aparat', 1)");
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC) VALUES (8, 'EKG', 'EKG', 2)");
    // Five reservations against the six places of device 8 leave one, so the first duty still
    // passes; the sixth, added below, closes it.
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) " + Numbers(5) +
         "SELECT I + 1, 8, 1, I + 1, '2026-03-02 08:00' FROM R");
    const std::vector<TOpisAparatu> obydwa = {TOpisAparatu{7, "Aparat", 1, 1, 30}, TOpisAparatu{8, "EKG", 2, 1, 20}};
    const std::vector<TOpisAparatu> pierwszy = {obydwa[0]};
    EXPECT_EQ(Search(false, false, false, &obydwa), Day(2));
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES "
         "(6, 8, 1, 6, '2026-03-02 08:40')");
    EXPECT_EQ(Search(false, false, false, &obydwa), Day(5));
    // Asked for device 7 alone, the same duty is free again: the reservations of device 8 do not
    // count against another device.
    EXPECT_EQ(Search(false, false, false, &pierwszy), Day(2));
}

TEST_F(FirstFree, NothingOnOrAfterTheDayGivesZero)
{
    Duty(1, "2026-03-01 08:00", "2026-03-01 12:00", 10, 1);
    // Being on a later day does not help this duty: its type keeps it out of the plain existence
    // test as well, hence the 0 from both searches.
    Duty(2, "2026-03-03 08:00", "2026-03-03 12:00", 10, 1, "ZZZ");   // type outside the dictionary
    EXPECT_EQ(Search(), 0);
    EXPECT_EQ(Search(true), 0);
}

// The full duties before the first free one are counted by the database;
// the result is the same however many there are.
TEST_F(FirstFree, ManyFullDutiesBeforeTheFirstFree)
{
    // 120 hourly duties of one place each, each booked: five full days.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
         "JEDNORAZOWO) " + Numbers(120) + "SELECT I + 100, 501, 1, 10, 'POR', "
         "DATEADD(I * 60 MINUTE TO TIMESTAMP '2026-03-02 00:00'), "
         "DATEADD(I * 60 + 10 MINUTE TO TIMESTAMP '2026-03-02 00:00'), 10, 1 FROM R");
    // One booking for each of the duties 100 to 219, in states 'D' and 'W' by turns, as both hold
    // a place.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) " + Numbers(120) +
         "SELECT I + 5000, 'B', I + 100, IIF(MOD(I, 2) = 0, 'D', 'W') FROM R");
    Duty(1, "2026-03-09 08:00", "2026-03-09 08:10", 10, 1);
    EXPECT_EQ(Search(), Day(9));
    // A cancelled booking frees its duty, wherever it is in the run.
    Exec("UPDATE ZLECENIA SET ANULOWANO = 'T' WHERE DYZUR = 150");
    // Duty 150 is number 50 of the run and starts 50 hours after midnight of 2 March, that is on 4
    // March at 02:00. It lies between full duties on both sides, so the search must neither stop
    // before it nor skip over it.
    EXPECT_EQ(Search(), Day(4));
}

// Duties that start and end together are tried in the order of their keys;
// a page boundary among them loses none.
TEST_F(FirstFree, TiedDutiesAreWalkedWholeAcrossPages)
{
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) " +
         Numbers(60) + "SELECT I + 100, 501, 1, 10, 'POR', '2026-03-03 08:00', '2026-03-03 09:00', 10, 1 FROM R");
    // The integer division gives two reservations to each duty: rows 0 and 1 to duty 100, rows 2
    // and 3 to duty 101. Rows 114 and 115 are left out, so duty 157 keeps both places of the
    // device.
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) " + Numbers(120) +
         "SELECT I + 1, 7, I / 2 + 100, I + 1, '2026-03-03 08:00' FROM R WHERE I / 2 <> 57");
    Duty(1, "2026-03-05 08:00", "2026-03-05 09:00", 10, 1);
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC) VALUES (7, 'USG', 'Aparat', 1)");
    // Two places of the device on each duty: every one taken but on the 58th.
    const std::vector<TOpisAparatu> aparaty = {TOpisAparatu{7, "Aparat", 1, 1, 30}};
    EXPECT_EQ(Search(false, false, false, &aparaty), Day(3));
    // Two reservations fill duty 157, the last one with room on 3 March. The search must now get
    // through all 60 tied duties and come out at the 5th.
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES "
         "(1000, 7, 157, 1000, '2026-03-03 08:00')");
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES "
         "(1001, 7, 157, 1001, '2026-03-03 08:30')");
    EXPECT_EQ(Search(false, false, false, &aparaty), Day(5));
}

TEST_F(FirstFree, SameStartTheLaterEndingDutyWithRoomIsFound)
{
    // The keys run against the ends: duty 2 ends first with one place, duty 1 ends later with two.
    // When duty 2 is full, a search that went on by the start alone would miss duty 1, which
    // starts at the same minute.
    Duty(2, "2026-03-02 08:00", "2026-03-02 08:10", 10, 1);
    Duty(1, "2026-03-02 08:00", "2026-03-02 08:20", 10, 1);
    Duty(3, "2026-03-06 08:00", "2026-03-06 08:10", 10, 1);
    Booking(2, "D");
    EXPECT_EQ(Search(), Day(2));
    // Two bookings are needed here, since 20 minutes by 10 make two places; state 'O' holds one
    // just as 'D' does.
    Booking(1, "D");
    Booking(1, "O");
    EXPECT_EQ(Search(), Day(6));
}

TEST_F(FirstFree, DutyWithoutAnEndHasNoRoom)
{
    // DATA_DO stays NULL, so no length can be worked out and the duty counts as full although
    // nobody is booked. The existence test does not look at the room and still finds it.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, LIMIT_W, JEDNORAZOWO) "
         "VALUES (1, 501, 1, 10, 'POR', '2026-03-02 08:00', 10, 1)");
    // Zeros in both fields mean 10 minutes and one place, so this duty has two places.
    Duty(2, "2026-03-04 08:00", "2026-03-04 08:25", 0, 0);
    EXPECT_EQ(Search(), Day(4));
    EXPECT_EQ(Search(true), Day(2));
}

// The duties are read in growing windows of days from the day asked for; a
// duty on a window's first midnight and one far ahead are both found.
TEST_F(FirstFree, DutiesAtWindowEdgesAndFarAheadAreFound)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 08:10", 10, 1);
    // This duty starts on the 8th and ends at midnight, the very moment the next one starts. The
    // result goes by the start, so it is the 8th, and the duty after it must not be lost between
    // two windows.
    Duty(2, "2026-03-08 23:50", "2026-03-09 00:00", 10, 1);
    Duty(3, "2026-03-09 00:00", "2026-03-09 00:10", 10, 1);
    Duty(4, "2026-12-20 14:30", "2026-12-20 15:00", 10, 1);
    Booking(1, "D");
    EXPECT_EQ(Search(), Day(8));
    Booking(2, "D");
    EXPECT_EQ(Search(), Day(9));
    Booking(3, "D");
    EXPECT_EQ(Search(), EncodeDate(2026, 12, 20));
    // 30 minutes by 10 make three places. With them taken no duty has room, and the search has to
    // end with 0 instead of looking ahead for ever.
    for (int i = 0; i < 3; ++i)
        Booking(4, "W");
    EXPECT_EQ(Search(), 0);
}

// The places a duty's bookings take, kept on the duty by the database,
// against a count of the bookings themselves.
class DutyOccupancy : public FirstFree {
protected:
    // stale counts the bookings in states 'D', 'O' and 'W', rezygnacje those in 'R' and 'T'. The
    // defaulted comparison lets EXPECT_EQ check both numbers at once.
    struct Places {
        std::int64_t stale, rezygnacje;
        bool operator==(const Places&) const = default;
    };
    // Reads the two columns as they stand on the duty, without touching the bookings.
    Places Kept(int dyzur)
    {
        return {Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = ?", {Variant(dyzur)}).AsInteger(),
                Value("SELECT ZAJETE_REZYGNACJE FROM DYZUR WHERE KLUCZ = ?", {Variant(dyzur)}).AsInteger()};
    }
    Places Counted(int dyzur)
    {
        // NULL in ANULOWANO is tested apart, because a comparison with NULL is never true in SQL
        // and such bookings would drop out. 'N' counts as not cancelled. For POZAGRAFIKIEM only
        // NULL means in the roster, so even an empty string puts the booking outside.
        const std::string z = "SELECT COUNT(*) FROM ZLECENIA Z WHERE Z.DYZUR = ? AND Z.POZAGRAFIKIEM IS NULL "
                              "AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO <> 'T') AND Z.STAN IN ";
        return {Value(z + "('D', 'O', 'W')", {Variant(dyzur)}).AsInteger(),
                Value(z + "('R', 'T')", {Variant(dyzur)}).AsInteger()};
    }
};

// The steps of one list build on each other: each starts from what the one before left, and its
// numbers are totals, not differences. A step put in the middle can change the numbers expected
// after it.
struct OccupancyStep {
    const char* name;
    const char* sql;       // a change of booking 1 (first on duty 1)
    std::int64_t d1, r1;   // places then kept on duty 1
    std::int64_t d2, r2;   // and on duty 2
};

// Taken by position, in the order of the lists given to the instantiation below; a list added
// there needs its name here, or the index runs past the end.
const char* const kOccupancyStepNames[] = {"States", "CancellingAndRoster", "MovesAndRemoval"};

// The fixture is already a gtest test class, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second test base.
class OccupancySteps : public DutyOccupancy, public ::testing::WithParamInterface<std::vector<OccupancyStep>> {};

// Each change of a booking moves its place: a state that holds one, one
// given up, cancelling, leaving the roster, moving to another duty, removal.
TEST_P(OccupancySteps, EveryChangeOfABookingMovesItsPlace)
{
    Duty(1, "2026-03-02 08:00", "2026-03-02 12:00", 10, 1);
    Duty(2, "2026-03-03 08:00", "2026-03-03 12:00", 10, 1);
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (1, 'B', 1, 'D')");
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (2, 'B', 1, 'O')");
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (3, 'B', 2, 'R')");
    // Duty 1 starts with bookings 1 and 2, duty 2 with the given-up booking 3. ASSERT ends the
    // test here if that is wrong, since the numbers of all the steps start from it.
    ASSERT_EQ(Kept(1), (Places{2, 0}));
    ASSERT_EQ(Kept(2), (Places{0, 1}));
    for (const OccupancyStep& step : GetParam()) {
        SCOPED_TRACE(step.name);
        Exec(step.sql);
        EXPECT_EQ(Kept(1), (Places{step.d1, step.r1}));
        EXPECT_EQ(Kept(2), (Places{step.d2, step.r2}));
        // The fixed numbers above check the rule, this count checks that the columns agree with
        // the bookings left in the table.
        EXPECT_EQ(Kept(1), Counted(1));
        EXPECT_EQ(Kept(2), Counted(2));
    }
}

// Giving up booking 1 turns duty 1 from 2/0 into 1/1, and changing 'R' to 'T' moves nothing. An
// update of another field of a cancelled booking must not take its place off a second time.
// MovedAndGivenUpAtOnce changes duty and state in one statement: the place must leave duty 2 as a
// booked one (1 to 0) and arrive on duty 1 as a given-up one (0 to 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, OccupancySteps,
    ::testing::Values(
        std::vector<OccupancyStep>{
            {"GivenUp", "UPDATE ZLECENIA SET STAN = 'R' WHERE KLUCZ = 1", 1, 1, 0, 1},
            {"OtherGivenUpState", "UPDATE ZLECENIA SET STAN = 'T' WHERE KLUCZ = 1", 1, 1, 0, 1},
            {"BookedAgain", "UPDATE ZLECENIA SET STAN = 'W' WHERE KLUCZ = 1", 2, 0, 0, 1},
            {"Done", "UPDATE ZLECENIA SET STAN = 'Z' WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"NoState", "UPDATE ZLECENIA SET STAN = NULL WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"StateBack", "UPDATE ZLECENIA SET STAN = 'D' WHERE KLUCZ = 1", 2, 0, 0, 1}},
        std::vector<OccupancyStep>{
            {"Cancelled", "UPDATE ZLECENIA SET ANULOWANO = 'T' WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"OtherFieldOfACancelled", "UPDATE ZLECENIA SET UWAGI = 'x' WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"CancellingUndone", "UPDATE ZLECENIA SET ANULOWANO = 'N' WHERE KLUCZ = 1", 2, 0, 0, 1},
            {"OutsideTheRoster", "UPDATE ZLECENIA SET POZAGRAFIKIEM = 'T' WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"BlankRosterMarkIsOutsideToo", "UPDATE ZLECENIA SET POZAGRAFIKIEM = '' WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"BackInTheRoster", "UPDATE ZLECENIA SET POZAGRAFIKIEM = NULL WHERE KLUCZ = 1", 2, 0, 0, 1}},
        std::vector<OccupancyStep>{
            {"MovedToTheOtherDuty", "UPDATE ZLECENIA SET DYZUR = 2 WHERE KLUCZ = 1", 1, 0, 1, 1},
            {"MovedAndGivenUpAtOnce", "UPDATE ZLECENIA SET DYZUR = 1, STAN = 'R' WHERE KLUCZ = 1", 1, 1, 0, 1},
            {"TakenOffTheDuty", "UPDATE ZLECENIA SET DYZUR = NULL WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"PutOnADuty", "UPDATE ZLECENIA SET DYZUR = 2, STAN = 'D' WHERE KLUCZ = 1", 1, 0, 1, 1},
            {"Removed", "DELETE FROM ZLECENIA WHERE KLUCZ = 1", 1, 0, 0, 1},
            {"EveryBookingRemoved", "DELETE FROM ZLECENIA", 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(kOccupancyStepNames[info.index]); });

// Two workstations booking and giving up places on the same duties at once:
// a booking that loses a race is refused and rolled back whole, so the kept
// places never drift from the bookings.
TEST_F(DutyOccupancy, TwoWorkstationsBookingAtOnceNeverMakeTheCountDrift)
{
    for (int d = 1; d <= 3; ++d)
        Duty(d, "2026-03-02 08:00", "2026-03-02 18:00", 10, 1);
    std::atomic<int> stored{0}, refused{0};
    auto workstation = [&](int first) {
        // Each thread works on a connection of its own, as two workstations would, so their
        // transactions really compete in the database.
        auto c = db_->OpenAnother();
        for (int i = 0; i < 60; ++i) {
            // The threads use keys from 1000 and from 2000, 60 each, so no refusal comes from a
            // repeated key.
            const int klucz = first + i;
            try {
                Transaction t(*c);
                ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (?, 'B', ?, 'D')",
                           {Variant(klucz), Variant(i % 3 + 1)});
                // Some transactions change the booking again before the commit. With i = 0 it is
                // made on duty 1, given up and moved to duty 2, all in one transaction, so both
                // duties are touched.
                if (i % 4 == 0)
                    ExecuteSql(t, "UPDATE ZLECENIA SET STAN = 'R' WHERE KLUCZ = ?", {Variant(klucz)});
                if (i % 5 == 0)
                    ExecuteSql(t, "UPDATE ZLECENIA SET DYZUR = ? WHERE KLUCZ = ?",
                               {Variant((i + 1) % 3 + 1), Variant(klucz)});
                t.Commit();
                // Counted after the commit, so a booking refused at any statement or at the commit
                // itself is not included. It is not tried again either.
                ++stored;
            } catch (const DatabaseError&) {
                ++refused;
            }
        }
    };
    std::thread a(workstation, 1000), b(workstation, 2000);
    // Both threads use the counters and the connection of the test by reference, so they must end
    // before the results are read.
    a.join();
    b.join();
    // If all were refused, zero rows would match zero stored and the checks below would prove
    // nothing.
    EXPECT_GT(stored.load(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), stored.load());
    for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(Kept(d), Counted(d)) << "duty " << d;
}

// An installation upgraded with bookings already made gets their places
// counted by the upgrade.
TEST(DutyOccupancyUpgrade, BookingsMadeBeforeTheUpgradeAreCounted)
{
    namespace fs = std::filesystem;
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    const fs::path before = fs::path(test::PrivateTempDir()) / "przed-zajetoscia";
    fs::create_directories(before);
    for (const auto& e : fs::directory_iterator(shipped)) {
        const std::string name = e.path().filename().string();
        // Files whose names begin with "B1" are copied only if they sort before "B17_35_36.sql" as
        // text; other files are all copied. The folder then describes the database as it was just
        // before that script.
        if (e.is_regular_file() && (name.rfind("B1", 0) != 0 || name < "B17_35_36.sql"))
            fs::copy_file(e.path(), before / name, fs::copy_options::overwrite_existing);
    }
    ConnectionOptions options;
    options.database = (fs::path(test::PrivateTempDir()) / "zajetosc.fdb").string();
    options.charset = "UTF8";
    Connection c(options);
    CreateDatabaseWithScript(c, before.string(), false);
    if (!c.Connected())
        c.Connect();
    // Brings the new database up to the last of the copied scripts, so that the bookings below are
    // made in the older state.
    UpgradeDatabase(c, before.string());
    {
        Transaction t(c);
        ExecuteSql(t, "INSERT INTO DYZUR (KLUCZ, ZAKLAD, DATA_OD) VALUES (1, 10, '2026-03-02 08:00')");
        ExecuteSql(t, "INSERT INTO DYZUR (KLUCZ, ZAKLAD, DATA_OD) VALUES (2, 10, '2026-03-03 08:00')");
        // Bookings 1 and 2 hold places and booking 3 is given up; 4 is cancelled and 5 is outside
        // the roster, so these two must count nowhere. Hence 2/1 for duty 1.
        ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (1, 'B', 1, 'D')");
        ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (2, 'B', 1, 'W')");
        ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (3, 'B', 1, 'T')");
        ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN, ANULOWANO) VALUES (4, 'B', 1, 'D', 'T')");
        ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN, POZAGRAFIKIEM) VALUES (5, 'B', 1, 'D', 'T')");
        t.Commit();
    }
    // The same database now meets the full folder, so the scripts held back run over bookings that
    // are already committed.
    UpgradeDatabase(c, shipped.string());
    Transaction t(c, {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT ZAJETE || '/' || ZAJETE_REZYGNACJE FROM DYZUR WHERE KLUCZ = 1").AsString(), "2/1");
    // Joining with || gives NULL if either side is NULL, so "0/0" also shows that a duty without
    // bookings gets zeros and not NULL.
    EXPECT_EQ(QueryValue(t, "SELECT ZAJETE || '/' || ZAJETE_REZYGNACJE FROM DYZUR WHERE KLUCZ = 2").AsString(), "0/0");
}

TEST_F(FirstFree, OverBookingBlockFromTheUnitThenTheDoctor)
{
    TQelParamList unit, rights;
    // The same name stands in different sections: "Domyslne" in the data of a unit, "Ogolne" in
    // the rights of a person.
    unit.WriteAsBoolean("Domyslne", "BlokadaNadmiarowychPrzyjec", true);
    rights.WriteAsBoolean("Ogolne", "BlokadaNadmiarowychPrzyjec", true);
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, DANE) VALUES (10, 'Poradnia', ?)", {Variant(unit.ParamText())});
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (11, 'Gabinet')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (501, 'Nowak', 'Anna')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (502, 'Kowal', 'Jan', ?)",
         {Variant(rights.ParamText())});
    // For a the unit sets the block, for b the unit has none and the doctor does, for c neither
    // does. The last has a doctor with the block but no unit, and the answer is still no.
    TDyzurLekPiel a, b, c, none;
    a.zaklad = 10;
    a.osoba = 501;
    b.zaklad = 11;
    b.osoba = 502;
    c.zaklad = 11;
    c.osoba = 501;
    none.osoba = 502;
    EXPECT_TRUE(dm_->BlokadaNadmiarowychPrzyjec(a));
    EXPECT_TRUE(dm_->BlokadaNadmiarowychPrzyjec(b));
    EXPECT_FALSE(dm_->BlokadaNadmiarowychPrzyjec(c));
    EXPECT_FALSE(dm_->BlokadaNadmiarowychPrzyjec(none));
    // Kept once known.
    Exec("UPDATE ZAKLADY SET DANE = NULL WHERE KLUCZ = 10");
    // The answer comes from what dm_ remembers from the first call, so a setting changed in the
    // database later is not seen through the same object.
    EXPECT_TRUE(dm_->BlokadaNadmiarowychPrzyjec(a));
}

} // namespace
