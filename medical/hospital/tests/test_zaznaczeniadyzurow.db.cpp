// The marks of the admission order dialog's duty list over the roster's
// hour lists on a database made by the updater's scripts: the hour marks and
// their limit, shared slots, the end of the queue, the quick pick over the
// whole list, clearing, the saved hour list and the device times.
#include "ZaznaczeniaDyzurow.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dGrafiki.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Every date in these tests falls in March 2026, so a day number and a time are enough.
TDateTime At(int day, int h, int m) { return EncodeDate(2026, 3, day) + EncodeTime(h, m, 0, 0); }

// The three mark and time pairs of one list row with their description. A mark of 0 with time 0 is
// an empty pair, a positive mark is the 1-based number of an hour item, and -1 stands for the end
// of the queue. Equality is member by member, so a mark in the wrong pair fails even when the set
// of marks is right.
struct Pary {
    std::array<std::int64_t, 3> znaki;
    std::array<TDateTime, 3> czasy;
    std::string opis;
    bool operator==(const Pary&) const = default;
};

// Lets a failed EXPECT_EQ print the row readably; an empty time is shown as "-" instead of a zero
// date.
std::ostream& operator<<(std::ostream& os, const Pary& p)
{
    os << "{";
    for (int i = 0; i < 3; ++i)
        os << p.znaki[i] << "@" << (p.czasy[i] == 0 ? std::string("-") : FormatDateTime("dd hh:nn", p.czasy[i])) << " ";
    return os << "'" << p.opis << "'}";
}

class Marks : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because grafiki_ is built on *system_.
        RegisterDatabaseTest::SetUp();
        grafiki_ = std::make_unique<TdmGrafiki>(*system_);
        wykaz_.Name = "LokalnyWykazDyzorow";
        for (const char* n : {"KLUCZ", "LIMIT_W", "JEDNORAZOWO", "LP_START", "PacjenciOgolem", "NormaPacjentow"})
            wykaz_.AddField(n, TFieldType::ftInteger);
        wykaz_.AddField("DATA_OD", TFieldType::ftDateTime);
        wykaz_.AddField("DATA_DO", TFieldType::ftDateTime);
        wykaz_.AddField("Data", TFieldType::ftDate);
        wykaz_.AddField("Godz", TFieldType::ftTime);
        wykaz_.AddField("Godz_do", TFieldType::ftTime);
        wykaz_.AddField("Komplet", TFieldType::ftString, 1);
        // Adds the columns the marks are kept in, such as Zaznaczone and PamiecDyzurow, which the
        // fixture itself does not declare. It has to come before CreateDataSet, which builds the
        // data set from the fields defined so far.
        TZaznaczeniaDyzurow::DodajPola(wykaz_);
        wykaz_.CreateDataSet();
        wykaz_.SetLogChanges(false);
        z_ = std::make_unique<TZaznaczeniaDyzurow>(wykaz_, *grafiki_);
    }
    void TearDown() override
    {
        // z_ was constructed with a reference to *grafiki_, so it is released first.
        z_.reset();
        grafiki_.reset();
    }

    // A duty in the database and its row in the list; bookings taken is the
    // count the duty list shows.
    void Duty(int klucz, TDateTime od, TDateTime doKiedy, int limit, int jednorazowo, int ogolem = 0)
    {
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
             "VALUES (?, 501, 1, 10, 'POR', ?, ?, ?, ?)",
             {Variant(klucz), Variant::FromDateTime(od), Variant::FromDateTime(doKiedy), Variant(limit),
              Variant(jednorazowo)});
        // The row gets its norm from the same function the program offers, so the tests state only
        // the duty's times, minutes per slot and persons per slot. For 08:00-08:20 with 10 minutes
        // and one person the norm is 2.
        const int norma = NormaPacjentow(MinutyDyzuru(od, doKiedy), limit, jednorazowo, 1);
        wykaz_.Append();
        wykaz_.FieldByName("KLUCZ").SetAsInteger(klucz);
        wykaz_.FieldByName("LIMIT_W").SetAsInteger(limit);
        wykaz_.FieldByName("JEDNORAZOWO").SetAsInteger(jednorazowo);
        wykaz_.FieldByName("LP_START").SetAsInteger(1);
        wykaz_.FieldByName("PacjenciOgolem").SetAsInteger(ogolem);
        wykaz_.FieldByName("NormaPacjentow").SetAsInteger(norma);
        wykaz_.FieldByName("DATA_OD").SetAsDateTime(od);
        wykaz_.FieldByName("DATA_DO").SetAsDateTime(doKiedy);
        wykaz_.FieldByName("Data").SetAsDateTime(DateOf(od));
        wykaz_.FieldByName("Godz").SetAsDateTime(TimeOf(od));
        wykaz_.FieldByName("Godz_do").SetAsDateTime(TimeOf(doKiedy));
        // A duty is full once the bookings taken reach the norm: 2 of 2 gives "K", 1 of 2 leaves
        // it empty.
        wykaz_.FieldByName("Komplet").SetAsString(ogolem >= norma ? "K" : "");
        // Only the marks are set to 0. The time columns stay null, and Row() reads a null time as
        // 0.
        for (const char* n : {"Zaznaczone", "Zaznaczone1", "zaznaczone2"})
            wykaz_.FieldByName(n).SetAsInteger(0);
        wykaz_.Post();
    }
    // Adds an order to the database only; the row's PacjenciOgolem does not change. Keys count up
    // from 1 within a test, which lets a test name the order's key later. Call it before Go when
    // the hour list should show the booking.
    void Booking(int dyzur, TDateTime kiedy)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN, NA_KIEDY) VALUES (?, 'B', ?, 'D', ?)",
             {Variant(++zlecenia_), Variant(dyzur), Variant::FromDateTime(kiedy)});
    }
    // Moves to the duty's row and then has its hour list shown, the order every mark needs, since
    // marks are written to the current row. A failed ASSERT_TRUE leaves only this helper, not the
    // test that called it.
    void Go(int klucz)
    {
        ASSERT_TRUE(wykaz_.Locate("KLUCZ", {Variant(klucz)}));
        z_->PokazDyzur();
    }
    // Reads the row the cursor stands on, so a test that checks several rows has to move the
    // cursor itself.
    Pary Row()
    {
        Pary p{};
        const char* znaki[] = {"Zaznaczone", "Zaznaczone1", "zaznaczone2"};
        const char* czasy[] = {"ZaznaczonaGodz", "ZaznaczonaGodz1", "ZaznaczonaGodz2"};
        for (int i = 0; i < 3; ++i) {
            p.znaki[i] = wykaz_.FieldByName(znaki[i]).AsInteger();
            p.czasy[i] = wykaz_.FieldByName(czasy[i]).IsNull() ? 0 : wykaz_.FieldByName(czasy[i]).AsDateTime();
        }
        p.opis = wykaz_.FieldByName("OpisZaznaczenia").AsString();
        return p;
    }
    // Turns each item into its text, with " off" when it is disabled and " x" when it is ticked,
    // so that one comparison covers text, state and order.
    std::vector<std::string> Texts(const std::vector<PozycjaWyboru>& items)
    {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i.tekst + (i.wlaczona ? "" : " off") + (i.zaznaczona ? " x" : ""));
        return out;
    }

    std::unique_ptr<TdmGrafiki> grafiki_;
    TQelClientDataSet wykaz_;
    std::unique_ptr<TZaznaczeniaDyzurow> z_;
    int zlecenia_ = 0;
};

// --- The limit of hour marks ------------------------------------------------------

struct LimitCase {
    const char* name;
    // A zero-based position, one less than the marks it allows: item 0 allows one mark, item 2
    // allows three.
    int jednorazowo;                 // item of "Ilość zleceń jednorazowo"
    // These are zero-based while the marks in the row count from 1, so ticking item 0 is stored as
    // mark 1.
    std::vector<int> ticks;          // hour items ticked in turn
    Pary row;
    int count;
};

class MarkLimit : public Marks, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MarkLimit, NewTickGoesToTheFirstFreePairAndDropsTheFirstHourMark)
{
    const LimitCase& c = GetParam();
    // One hour in steps of 10 minutes gives the items 08:00 to 08:50, enough for five different
    // ticks.
    Duty(1, At(2, 8, 0), At(2, 9, 0), 10, 1);
    Go(1);
    z_->UstawIloscJednorazowo(c.jednorazowo);
    for (int i : c.ticks)
        z_->ZaznaczGodzine(i, true);
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(z_->IloscZaznaczona(), c.count);
    EXPECT_EQ(z_->OpisLicznika(), " Zaznaczono: " + std::to_string(c.count));
    // Checks that the list's ticks agree with the row: a mark that was dropped from its pair must
    // also lose its tick in the hour list.
    std::vector<std::string> ticked;
    for (const auto& i : z_->Godziny())
        if (i.zaznaczona)
            ticked.push_back(i.tekst);
    std::vector<std::string> marked;
    for (std::int64_t m : c.row.znaki)
        if (m > 0)
            marked.push_back(z_->Godziny()[static_cast<std::size_t>(m - 1)].tekst);
    // The pairs need not be in time order: after the fourth tick they hold 4, 2, 3. The ticked
    // texts come in list order, and for hours written as hh:nn sorting the marked texts gives the
    // same order.
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(ticked, marked);
}

// With three allowed, the fourth tick empties pair one (mark 1) and takes its place, giving 4, 2,
// 3. The fifth again empties pair one, which now holds the newest mark 4, and gives 5, 2, 3. The
// choice goes by position of the pair, not by age, while the description lists the hours in time
// order.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkLimit,
    ::testing::Values(
        LimitCase{"OneAllowedSecondTickDropsTheFirst", 0, {0, 1}, {{2, 0, 0}, {At(2, 8, 10), 0, 0}, "08:10"}, 1},
        LimitCase{"ThreeAllowedThreeTicks", 2, {0, 1, 2},
                  {{1, 2, 3}, {At(2, 8, 0), At(2, 8, 10), At(2, 8, 20)}, "08:00, 08:10, 08:20"}, 3},
        LimitCase{"FourthTickReplacesTheFirstPair", 2, {0, 1, 2, 3},
                  {{4, 2, 3}, {At(2, 8, 30), At(2, 8, 10), At(2, 8, 20)}, "08:10, 08:20, 08:30"}, 3},
        LimitCase{"FifthTickDropsThatNewestMark", 2, {0, 1, 2, 3, 4},
                  {{5, 2, 3}, {At(2, 8, 40), At(2, 8, 10), At(2, 8, 20)}, "08:10, 08:20, 08:40"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Marks, UntickEmptiesItsPairAndLoweringTheLimitDropsFromTheFirstPair)
{
    Duty(1, At(2, 8, 0), At(2, 9, 0), 10, 1);
    Go(1);
    z_->UstawIloscJednorazowo(2);
    // Ticking items 3, 0 and 5 fills the pairs with marks 4, 1 and 6 in that order.
    for (int i : {3, 0, 5})
        z_->ZaznaczGodzine(i, true);
    // Item 0 sits in the middle pair; emptying it does not shift the third pair forward.
    z_->ZaznaczGodzine(0, false);
    EXPECT_EQ(Row(), (Pary{{4, 0, 6}, {At(2, 8, 30), 0, At(2, 8, 50)}, "08:30, 08:50"}));
    EXPECT_EQ(z_->IloscZaznaczona(), 2);
    // Item 0 allows one mark, so one of the two has to go: 08:30 in the first pair is dropped and
    // 08:50 stays in the third.
    z_->UstawIloscJednorazowo(0);
    EXPECT_EQ(Row(), (Pary{{0, 0, 6}, {0, 0, At(2, 8, 50)}, "08:50"}));
    EXPECT_EQ(z_->IloscZaznaczona(), 1);
}

// --- Shared slots and the end of the queue -------------------------------------------

TEST_F(Marks, SharedSlotIsOfferedUntilFullWithItsCount)
{
    // Three slots of 10 minutes with two persons each; the bookings below fill 08:10 and half fill
    // 08:00.
    Duty(1, At(2, 8, 0), At(2, 8, 30), 10, 2);
    Booking(1, At(2, 8, 0));
    Booking(1, At(2, 8, 10));
    Booking(1, At(2, 8, 10));
    Go(1);
    EXPECT_EQ(Texts(z_->Godziny()),
              (std::vector<std::string>{"08:00   (  1 / 2)", "08:10   (  2 / 2) off x", "08:20   (  0 / 2)"}));
    z_->ZaznaczGodzine(1, true);   // a full slot cannot be marked
    EXPECT_EQ(Row(), (Pary{{0, 0, 0}, {0, 0, 0}, ""}));
    z_->ZaznaczGodzine(0, true);
    // The description takes the item's whole text with its count. The count still reads 1 / 2, so
    // the new mark itself is not counted as a booking.
    EXPECT_EQ(Row(), (Pary{{1, 0, 0}, {At(2, 8, 0), 0, 0}, "08:00   (  1 / 2)"}));
}

TEST_F(Marks, EndOfQueueOnlyForAFullDutyWithOverBookingAllowed)
{
    // Both duties have a norm of 2; the first has 2 taken and the second 1. No orders are
    // inserted, so the duty is full by the counts in its row and not by orders in the database.
    Duty(1, At(2, 8, 0), At(2, 8, 20), 10, 1, 2);
    Duty(2, At(3, 8, 0), At(3, 8, 20), 10, 1, 1);
    Go(2);
    EXPECT_FALSE(z_->NaKoncuWlaczone());
    z_->BlokadaNadmiarowych = true;
    Go(1);
    EXPECT_FALSE(z_->NaKoncuWlaczone());
    // While the end of the queue is disabled the call must leave the row untouched.
    z_->UstawNaKoncu(true);
    EXPECT_EQ(Row(), (Pary{{0, 0, 0}, {0, 0, 0}, ""}));
    z_->BlokadaNadmiarowych = false;
    z_->Wyczysc();
    Go(1);
    ASSERT_TRUE(z_->NaKoncuWlaczone());
    z_->UstawNaKoncu(true);
    // The end-of-queue mark carries the duty's end, 08:20, as its time, and it counts as one mark
    // like an hour does.
    EXPECT_EQ(Row(), (Pary{{-1, 0, 0}, {At(2, 8, 20), 0, 0}, "08:20"}));
    EXPECT_TRUE(z_->NaKoncuZaznaczone());
    EXPECT_EQ(z_->IloscZaznaczona(), 1);
    z_->UstawNaKoncu(false);
    EXPECT_EQ(Row(), (Pary{{0, 0, 0}, {0, 0, 0}, ""}));
    EXPECT_EQ(z_->IloscZaznaczona(), 0);
}

// A row that holds only end-of-queue marks at its limit: a new hour tick is
// undone; lowering the limit drops end-of-queue marks from the first pair.
TEST_F(Marks, OnlyEndOfQueueMarksAtTheLimit)
{
    Duty(1, At(2, 8, 0), At(2, 9, 0), 10, 1);
    // The marks are written straight into the row, in pairs one and three with the middle one
    // empty, before the duty is shown.
    wykaz_.Edit();
    wykaz_.FieldByName("Zaznaczone").SetAsInteger(-1);
    wykaz_.FieldByName("ZaznaczonaGodz").SetAsDateTime(At(2, 9, 0));
    wykaz_.FieldByName("zaznaczone2").SetAsInteger(-1);
    wykaz_.FieldByName("ZaznaczonaGodz2").SetAsDateTime(At(2, 9, 0));
    wykaz_.FieldByName("OpisZaznaczenia").SetAsString("09:00");
    wykaz_.Post();
    Go(1);
    // Item 1 allows two marks, which matches the two already in the row.
    EXPECT_EQ(z_->IloscJednorazowo(), 1);
    // The middle pair is free, but two marks are the limit and neither is an hour mark that could
    // make room. The row therefore stays as it was and the tick is taken back.
    z_->ZaznaczGodzine(0, true);
    z_->ZaznaczGodzine(1, true);
    EXPECT_EQ(Row(), (Pary{{-1, 0, -1}, {At(2, 9, 0), 0, At(2, 9, 0)}, "09:00"}));
    EXPECT_FALSE(z_->Godziny()[1].zaznaczona);
    // The count is compared with its own earlier value, because these marks were put into the row
    // by hand rather than through z_.
    const int przed = z_->IloscZaznaczona();
    z_->UstawIloscJednorazowo(0);
    EXPECT_EQ(Row(), (Pary{{0, 0, -1}, {0, 0, At(2, 9, 0)}, ""}));
    EXPECT_EQ(z_->IloscZaznaczona(), przed - 1);
}

// --- Over the whole list ---------------------------------------------------------------

TEST_F(Marks, SelectAllMarksTheFirstNotFullDutyOfEachDayAndClearAllEmptiesEveryPair)
{
    Duty(1, At(2, 8, 0), At(2, 8, 10), 10, 1, 1);   // full
    Duty(2, At(2, 9, 0), At(2, 9, 30), 10, 1);
    Duty(3, At(2, 12, 0), At(2, 12, 30), 10, 1);
    Duty(4, At(3, 10, 0), At(3, 10, 30), 10, 1);
    Booking(2, At(2, 9, 0));
    // On 2 March duty 1 is full, so duty 2 is the first candidate; its 09:00 is booked, so 09:10,
    // mark 2, is taken. Duty 3 falls on the same day and gets nothing, and duty 4 gets the first
    // hour of 3 March.
    EXPECT_TRUE(z_->ZaznaczWszystko());
    std::vector<Pary> rows;
    for (wykaz_.First(); !wykaz_.Eof(); wykaz_.Next())
        rows.push_back(Row());
    EXPECT_EQ(rows, (std::vector<Pary>{{{0, 0, 0}, {0, 0, 0}, ""},
                                        {{2, 0, 0}, {At(2, 9, 10), 0, 0}, "09:10"},
                                        {{0, 0, 0}, {0, 0, 0}, ""},
                                        {{1, 0, 0}, {At(3, 10, 0), 0, 0}, "10:00"}}));
    // The count runs over the whole list, here one mark on each of two rows.
    EXPECT_EQ(z_->IloscZaznaczona(), 2);
    z_->OdznaczWszystko();
    // The loop above left the cursor past the last row; clearing brings it back to the first.
    EXPECT_EQ(wykaz_.RecNo(), 1);
    for (wykaz_.First(); !wykaz_.Eof(); wykaz_.Next())
        EXPECT_EQ(Row(), (Pary{{0, 0, 0}, {0, 0, 0}, ""})) << wykaz_.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(z_->IloscZaznaczona(), 0);
}

TEST_F(Marks, QuickPickKeepsToTheHourFilterAndASecondPickClears)
{
    Duty(1, At(2, 8, 0), At(2, 9, 0), 10, 1);
    Go(1);
    z_->FiltrGodzin = true;
    // 08:20 passes although the filter starts at 08:21, because its 10 minutes run to 08:30. 08:40
    // starts just where the filter ends and is left out. Two hours remain, so only two of the
    // three allowed marks are used.
    z_->FiltrOd = EncodeTime(8, 21, 0, 0);
    z_->FiltrDo = EncodeTime(8, 40, 0, 0);
    z_->UstawIloscJednorazowo(2);
    EXPECT_TRUE(z_->SzybkiWybor());
    EXPECT_EQ(Row(), (Pary{{3, 4, 0}, {At(2, 8, 20), At(2, 8, 30), 0}, "08:20, 08:30"}));
    // The return value tells whether something was marked: false here means that the second pick
    // cleared the row.
    EXPECT_FALSE(z_->SzybkiWybor());
    EXPECT_EQ(Row(), (Pary{{0, 0, 0}, {0, 0, 0}, ""}));
    EXPECT_EQ(z_->IloscZaznaczona(), 0);
}

// --- The saved hour list -----------------------------------------------------------------

TEST_F(Marks, SavedHourListIsReadBackWithoutQueryingAgain)
{
    Duty(1, At(2, 8, 0), At(2, 8, 20), 10, 1);
    Duty(2, At(3, 8, 0), At(3, 8, 20), 10, 1);
    Booking(1, At(2, 8, 0));
    Go(1);
    // The saved list has one section for each hour item, named by its zero-based position, while
    // lp inside it counts from 1.
    const TQelParamList saved(wykaz_.FieldByName("PamiecDyzurow").AsString());
    EXPECT_TRUE(wykaz_.FieldByName("JestPamiecDyzurow").AsBoolean());
    EXPECT_EQ(saved.Count(), 2);
    // The key of the order booked at 08:00, the first one made by Booking in this test.
    EXPECT_EQ(saved.ReadAsInteger("0", "zlecenie"), 1);
    EXPECT_EQ(saved.ReadAsInteger("0", "ilZlecen"), 1);
    EXPECT_EQ(saved.ReadAsInteger("1", "lp"), 2);
    EXPECT_EQ(saved.ReadAsInteger("1", "jednorazowo"), 1);
    EXPECT_EQ(FormatDateTime("hh:nn", saved.ReadAsDateTime("1", "godzina")), "08:10");
    // A booking made meanwhile is not seen until the list is reloaded.
    Booking(1, At(2, 8, 10));
    // Going to the other duty and back shows that the list comes from the row's saved text: 08:10
    // is still offered although it is now booked.
    Go(2);
    Go(1);
    EXPECT_EQ(Texts(z_->Godziny()), (std::vector<std::string>{"08:00 off x", "08:10"}));
    ASSERT_TRUE(wykaz_.Locate("KLUCZ", {Variant(1)}));
    wykaz_.Edit();
    // The saved text and its flag are both reset, so the next PokazDyzur has to ask the database
    // again and 08:10 turns out taken.
    wykaz_.FieldByName("PamiecDyzurow").Clear();
    wykaz_.FieldByName("JestPamiecDyzurow").SetAsBoolean(false);
    wykaz_.Post();
    z_->Wyczysc();
    z_->PokazDyzur();
    EXPECT_EQ(Texts(z_->Godziny()), (std::vector<std::string>{"08:00 off x", "08:10 off x"}));
}

// --- Devices ---------------------------------------------------------------------------------

class DeviceMarks : public Marks {
protected:
    void SetUp() override
    {
        // z_ exists only after the parent's set-up, so the device mode is switched on after it.
        Marks::SetUp();
        z_->TrybAparatow = true;
    }
    // Replaces the device list with the given devices, all ticked. Tests that show a duty call it
    // before Go.
    void Devices(std::vector<TOpisAparatu> a)
    {
        z_->Aparaty.clear();
        for (auto& d : a)
            z_->Aparaty.push_back({d, true});
    }
    // Selects the chosen-devices entry of device d.
    void Select(std::int64_t d)
    {
        // The chosen-devices list is sorted by its text, and giving a device a time can move it,
        // so the position is looked up by key every time.
        const auto& keys = z_->AparatyRezerwacji();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == d)
                z_->WybierzRezerwacje(static_cast<int>(i));
    }
};

// One slot of device B tried against device A's 08:00-08:30; limitB is the length of B's slots in
// minutes.
struct OverlapCase {
    const char* name;
    int limitB;
    int slotB;   // position among device B's slots
    bool accepted;
};

class DeviceOverlap : public DeviceMarks, public ::testing::WithParamInterface<OverlapCase> {};

// Device A holds 08:00-08:30; device B's slot is tried against it.
TEST_P(DeviceOverlap, TimesOfTwoDevices)
{
    const OverlapCase& c = GetParam();
    Duty(1, At(2, 8, 0), At(2, 10, 0), 10, 1);
    Devices({TOpisAparatu{7, "USG", 1, 1, 30}, TOpisAparatu{8, "EKG", 1, 1, c.limitB}});
    Go(1);
    Select(7);
    z_->ZaznaczGodzineAparatu(0, true);
    Select(8);
    if (c.accepted) {
        z_->ZaznaczGodzineAparatu(c.slotB, true);
        // The row keeps the device times as lines of device key and zero-based slot number, so
        // "7=0" is the first slot of device 7.
        EXPECT_EQ(wykaz_.FieldByName("GodzAparatow").AsString(), "7=0\n8=" + std::to_string(c.slotB));
        EXPECT_TRUE(z_->GodzinyAparatu()[static_cast<std::size_t>(c.slotB)].zaznaczona);
    } else {
        // ADD_FAILURE reports a missing refusal; without it a call that throws nothing would pass
        // this part unnoticed.
        try {
            z_->ZaznaczGodzineAparatu(c.slotB, true);
            ADD_FAILURE() << "the overlap was accepted";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Zazębienie czasu z innym aparatem");
        }
        // A refusal leaves everything as it was: device B gets neither an entry in the row nor a
        // tick.
        EXPECT_EQ(wykaz_.FieldByName("GodzAparatow").AsString(), "7=0");
        EXPECT_FALSE(z_->GodzinyAparatu()[static_cast<std::size_t>(c.slotB)].zaznaczona);
    }
    // The row holds one mark with the earliest device time, 08:00, whether or not B was accepted,
    // so two devices still count as one mark.
    EXPECT_EQ(Row(), (Pary{{1, 0, 0}, {At(2, 8, 0), 0, 0}, "08:00"}));
    EXPECT_EQ(z_->IloscZaznaczona(), 1);
}

// Slot 2 of 15 minutes starts at 08:30, just where A ends, and is accepted. Slot 1 of 29 minutes
// starts at 08:29 and shares one minute; slot 1 of 20 minutes starts at 08:20, inside A's time. A
// device with length 0 takes up no time and cannot overlap.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceOverlap,
                         ::testing::Values(OverlapCase{"TouchingAccepted", 15, 2, true},
                                           OverlapCase{"OneMinuteOverlapRefused", 29, 1, false},
                                           OverlapCase{"InsideRefused", 20, 1, false},
                                           OverlapCase{"NoSlotLengthNeverOverlaps", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceMarks, ChosenDevicesListAndTheRowMarkFollowTheTimes)
{
    Duty(1, At(2, 8, 0), At(2, 10, 0), 10, 1);
    Devices({TOpisAparatu{7, "USG", 1, 1, 30}, TOpisAparatu{8, "EKG", 1, 1, 20}});
    Go(1);
    // Sorted by their text: the devices without a time first.
    EXPECT_EQ(Texts(z_->RezerwacjeAparatow()),
              (std::vector<std::string>{"              EKG", "              USG"}));
    Select(8);
    z_->ZaznaczGodzineAparatu(3, true);   // 09:00
    Select(7);
    z_->ZaznaczGodzineAparatu(1, true);   // 08:30
    EXPECT_EQ(Texts(z_->RezerwacjeAparatow()),
              (std::vector<std::string>{"08:30 - 09:00 USG", "09:00 - 09:20 EKG"}));
    // Giving USG its time moved it to the top of the sorted list; the selection must follow the
    // device, not the position.
    EXPECT_EQ(z_->AparatyRezerwacji()[static_cast<std::size_t>(z_->WybranaRezerwacja())], 7);
    // In device mode the row's mark is 1 whatever the hour. The time is the earliest of the
    // devices, so 08:30 replaces the 09:00 set first.
    EXPECT_EQ(Row(), (Pary{{1, 0, 0}, {At(2, 8, 30), 0, 0}, "08:30"}));
    EXPECT_TRUE(z_->AparatyZablokowane());
    // Acts on the selected device, still USG. Its time goes, and the row falls back to EKG's
    // 09:00; the row is emptied only when the last device time is removed.
    z_->ZaznaczGodzineAparatu(1, false);
    EXPECT_EQ(Row(), (Pary{{1, 0, 0}, {At(2, 9, 0), 0, 0}, "09:00"}));
    Select(8);
    z_->ZaznaczGodzineAparatu(3, false);
    EXPECT_EQ(Row(), (Pary{{0, 0, 0}, {0, 0, 0}, ""}));
    EXPECT_EQ(wykaz_.FieldByName("GodzAparatow").AsString(), "");
    EXPECT_EQ(z_->IloscZaznaczona(), 0);
}

TEST_F(DeviceMarks, AutoPickPlacesTheLongestSlotsFirst)
{
    Duty(1, At(2, 8, 0), At(2, 12, 0), 10, 1);
    Devices({TOpisAparatu{7, "USG", 1, 1, 20}, TOpisAparatu{8, "TK", 1, 1, 120}});
    Go(1);
    EXPECT_TRUE(z_->PodwojneKlikniecie());
    // TK's 120 minutes go first and take 08:00-10:00, and USG then gets 10:00, its first slot
    // clear of them. Had USG been placed first, it would have taken 08:00 and pushed TK to 10:00.
    EXPECT_EQ(Texts(z_->RezerwacjeAparatow()),
              (std::vector<std::string>{"08:00 - 10:00 TK", "10:00 - 10:20 USG"}));
    EXPECT_EQ(Row(), (Pary{{1, 0, 0}, {At(2, 8, 0), 0, 0}, "08:00"}));
    // A second double click removes the mark and every device time.
    EXPECT_TRUE(z_->PodwojneKlikniecie());
    EXPECT_EQ(Row(), (Pary{{0, 0, 0}, {0, 0, 0}, ""}));
    EXPECT_TRUE(z_->CzasyAparatow().empty());
    EXPECT_EQ(z_->IloscZaznaczona(), 0);
}

TEST_F(DeviceMarks, AutoPickFailureKeepsThePlacedDevices)
{
    // Two hours are just enough for TK's 120 minutes, so no slot is left for USG.
    Duty(1, At(2, 8, 0), At(2, 10, 0), 10, 1);
    Devices({TOpisAparatu{7, "USG", 1, 1, 20}, TOpisAparatu{8, "TK", 1, 1, 120}});
    Go(1);
    EXPECT_FALSE(z_->WybierzGodzinyAparatow());
    EXPECT_EQ(Texts(z_->RezerwacjeAparatow()),
              (std::vector<std::string>{"              USG", "08:00 - 10:00 TK"}));
    // The pick reports false but does not undo what it placed: TK keeps slot 0.
    EXPECT_EQ(wykaz_.FieldByName("GodzAparatow").AsString(), "8=0");
    EXPECT_EQ(std::string(TZaznaczeniaDyzurow::kNieObsluzono), "UWAGA\n\rnie obsłużono części/wszystkich aparatów");
}

TEST_F(DeviceMarks, FirstFreeTermWithTheTickedDevices)
{
    Duty(1, At(2, 8, 0), At(2, 9, 0), 10, 1);
    Duty(2, At(5, 8, 0), At(5, 9, 0), 10, 1);
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Porada')");
    // Two reservations use up the two 30-minute places of this one-hour duty. Both are at 08:00,
    // so it is their number that makes the duty unavailable, not their hours.
    for (int i = 1; i <= 2; ++i)
        Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (?, 7, 1, ?, ?)",
             {Variant(i), Variant(i), Variant::FromDateTime(At(2, 8, 0))});
    Devices({TOpisAparatu{7, "USG", 1, 1, 30}});
    TQelOpenDataObject warunki;
    warunki.FieldByName("ZakladGrafiku").SetAsInteger(10);
    EXPECT_EQ(z_->PierwszaWolna(warunki, At(1, 10, 0)), EncodeDate(2026, 3, 5));
    // An unticked device no longer limits the search, so the earlier duty is found.
    z_->Aparaty[0].wybrany = false;
    EXPECT_EQ(z_->PierwszaWolna(warunki, At(1, 10, 0)), EncodeDate(2026, 3, 2));
    z_->Aparaty[0].wybrany = true;
    // Both duties lie before 6 March; 0 is the answer when no term is found.
    EXPECT_EQ(z_->PierwszaWolna(warunki, At(6, 0, 0)), 0);
}

} // namespace
