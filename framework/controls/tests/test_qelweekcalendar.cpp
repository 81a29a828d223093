// The week calendar grid's logic: the overlap rule across Sunday midnight,
// the quarter-hour selection, the duty under a point, the bar colours, the
// pieces of a duty past midnight, and the pop-up menu's commands with the
// change counter.
#include "QelWeekCalendar.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Minutes from midnight, with no range check: H(9, 45) is 585, and H(24) is 1440, used below as
// the end of a day.
constexpr int H(int hour, int minute = 0)
{
    return hour * 60 + minute;
}

// The third argument is a length, not an end time: Duty(7, H(22), 240) runs from Sunday 22:00 to
// Monday 02:00.
std::unique_ptr<TQelDutyHours> Duty(int day, int start, int minutes, const std::string& type = "POR",
                                    TQelColor color = 0)
{
    return std::make_unique<TQelDutyHours>(0, day, start, minutes, type, "", "", "", color);
}

// Returns the text of a thrown Error, or an empty string when the step succeeds. An exception of
// another type is not caught here and fails the test.
std::string Message(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// The duties in list order as "day hh:mm+minutes".
std::string Listing(const TQelWeekCalendar& g)
{
    std::string s;
    // Nothing is sorted here, so comparing a listing also checks the order the calendar keeps.
    for (int i = 0; i < g.DayDutiesList.Count(); ++i) {
        const TQelDutyHours* d = g.DayDutiesList.Duty(i);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%d %02d:%02d+%d", s.empty() ? "" : ", ", d->FnDayOfWeek,
                      d->FnStartMinutes / 60, d->FnStartMinutes % 60, d->FnMinutesToEnd);
        s += buf;
    }
    return s;
}

TEST(WeekCalendarOverlap, AcrossSundayMidnightAndForTouchingDuties)
{
    struct Case {
        const char* name;
        int day, start, minutes;
        const char* message;
    };
    // Checked against Sunday 22:00 to Monday 02:00 and Wednesday 08:00 to 12:00. A duty may start
    // at the minute another ends, so Monday 02:00 fits and 01:00 does not. The last case ends at
    // 22:30, half an hour into Sunday's duty.
    const Case cases[] = {
        {"MondayNightUnderSundaysDuty", 1, H(1), 60, "Dyżur zachodzi na istniejący"},
        {"MondayAfterSundaysDutyEnds", 1, H(2), 60, ""},
        {"TouchingBefore", 3, H(4), H(4), ""},
        {"TouchingAfter", 3, H(12), H(4), ""},
        {"Inside", 3, H(9), 30, "Dyżur zachodzi na istniejący"},
        {"Covering", 3, H(7), H(6), "Dyżur zachodzi na istniejący"},
        {"SundayLateRunningIntoMonday", 7, H(21), 90, "Dyżur zachodzi na istniejący"},
    };
    for (const Case& c : cases) {
        // A fresh calendar for each case keeps a duty accepted in one from blocking the next.
        TQelWeekCalendar g;
        g.UserAddNewDuty(Duty(7, H(22), 240));
        g.UserAddNewDuty(Duty(3, H(8), H(4)));
        EXPECT_EQ(Message([&] { g.UserAddNewDuty(Duty(c.day, c.start, c.minutes)); }), c.message) << c.name;
        // A refused duty leaves both the list and the change counter at the two duties added
        // first.
        EXPECT_EQ(g.DayDutiesList.Count(), *c.message ? 2 : 3) << c.name;
        EXPECT_EQ(g.ChangeCount(), *c.message ? 2 : 3) << c.name;
    }
}

TEST(WeekCalendarOverlap, EditedDutyIsCheckedAgainstTheOthersOnly)
{
    TQelWeekCalendar g;
    g.UserAddNewDuty(Duty(1, H(8), H(4)));
    const TQelDutyHours* own = g.DayDutiesList.Duty(0);
    // The new time, 09:00 to 13:00, overlaps the duty's own 08:00 to 12:00. Passing the duty as
    // the last argument leaves it out of the check; with null it collides with itself.
    EXPECT_EQ(Message([&] { g.CheckDutyData(1, H(9), H(4), own); }), "");
    EXPECT_EQ(Message([&] { g.CheckDutyData(1, H(9), H(4), nullptr); }), "Dyżur zachodzi na istniejący");
}

TEST(WeekCalendarPieces, DutyPastMidnightIsDrawnOnTwoDays)
{
    // 22:00 plus 240 minutes is 1560, so 120 minutes pass the 1440 of Sunday and become a piece of
    // day 1 from 0 to 120.
    EXPECT_EQ(DutyPieces(*Duty(7, H(22), 240)), (std::vector<TQelDutyPiece>{{7, H(22), H(24)}, {1, 0, H(2)}}));
    EXPECT_EQ(DutyPieces(*Duty(2, H(8), H(4))), (std::vector<TQelDutyPiece>{{2, H(8), H(12)}}));
    // Ending exactly at midnight gives one piece, with no empty one on the next day.
    EXPECT_EQ(DutyPieces(*Duty(2, H(20), H(4))), (std::vector<TQelDutyPiece>{{2, H(20), H(24)}}));
}

TEST(WeekCalendarSelection, RoundsTheMinuteToAQuarter)
{
    struct Case {
        int hour, minute, selected;
    };
    // The nearest quarter wins, so the result changes at minutes 8, 23, 38 and 53: 9:52 gives 9:45
    // and 9:53 gives 10:00. Past 23:52 it wraps to 0 instead of reaching 1440.
    const Case cases[] = {{9, 52, H(9, 45)}, {9, 53, H(10)}, {23, 55, 0}, {9, 7, H(9)},  {9, 8, H(9, 15)},
                          {9, 22, H(9, 15)}, {9, 23, H(9, 30)}, {9, 37, H(9, 30)}, {9, 38, H(9, 45)}};
    for (const Case& c : cases)
        EXPECT_EQ(QuarterOfHour(c.hour, c.minute), c.selected) << c.hour << ":" << c.minute;
    // The press keeps its row: 23:55 on Tuesday selects Tuesday 00:00.
    TQelWeekCalendar g;
    g.Press(2, 23, 55);
    EXPECT_EQ(g.ActiveRow(), 2);
    EXPECT_EQ(g.ActiveMinutes(), 0);
    EXPECT_EQ(g.DisplayCaption(), " Wtorek 00:00");
}

TEST(WeekCalendarSelection, HourAndMinuteUnderTheMouse)
{
    // Day column 80, hour columns 18 wide with a 1-pixel line: 19 a column.
    int h = -1, m = -1;
    HourAndMinuteAt(81, 80, 18, 1, h, m);
    EXPECT_EQ(h * 100 + m, 0);
    // Nine whole columns give hour 9, and pixel 15 of the 19 in the next gives 15 * 60 / 19 = 47
    // minutes.
    HourAndMinuteAt(81 + 9 * 19 + 15, 80, 18, 1, h, m);
    EXPECT_EQ(h * 100 + m, 947);
    // Column 30 lies beyond the 24 hours, so the result is held at 23:59.
    HourAndMinuteAt(81 + 30 * 19, 80, 18, 1, h, m);
    EXPECT_EQ(h * 100 + m, 2359);
}

TEST(WeekCalendarHitTest, FindsTheDutyAcrossTheSundayMondayWrap)
{
    TQelWeekCalendar g;
    g.UserAddNewDuty(Duty(7, H(22), 240));
    g.UserAddNewDuty(Duty(1, H(8), H(4)));
    struct Case {
        int row, hour, minute, index;
    };
    // List order: Monday 08:00 first, Sunday 22:00 second.
    const Case cases[] = {{1, 1, 30, 1}, {1, 2, 0, 1}, {1, 2, 1, -1}, {7, 23, 0, 1},
                          {7, 21, 59, -1}, {1, 8, 0, 0}, {1, 12, 0, 0}, {2, 8, 0, -1}};
    // The end minute still counts as a hit: Monday 02:00 finds Sunday's duty and 02:01 finds none.
    // The overlap rule differs, as it lets another duty start at 02:00.
    for (const Case& c : cases)
        EXPECT_EQ(g.DutyAt(c.row, c.hour, c.minute), c.index) << c.row << " " << c.hour << ":" << c.minute;
}

TEST(WeekCalendarColours, ByTypeLineOwnColourAndState)
{
    const std::map<std::string, std::string> lines = {
        {"ZIE", "clGreen"}, {"CZE", "clRed"}, {"NIE", "clBlue"}, {"ZOL", "clYellow"}, {"NUM", "255"}, {"ZLY", "fiolet"}};
    struct Case {
        const char* type;
        TQelColor own;
        bool enabled;
        TQelColor colour;
    };
    // A colour line for the type wins over the duty's own colour, and a disabled duty is grey
    // whatever its type. The number 255 gives red because red is the low byte. An unreadable line
    // falls back to sky blue, as does a type without a line when the own colour is 0.
    const Case cases[] = {{"ZIE", QelRgb(1, 2, 3), true, QelRgb(0, 128, 0)},
                          {"CZE", 0, true, QelRgb(255, 0, 0)},
                          {"NIE", 0, true, QelRgb(0, 0, 255)},
                          {"ZOL", 0, true, QelRgb(255, 255, 0)},
                          {"NUM", 0, true, QelRgb(255, 0, 0)},
                          {"ZLY", 0, true, kQelSkyBlue},
                          {"BRAK", QelRgb(1, 2, 3), true, QelRgb(1, 2, 3)},
                          {"BRAK", 0, true, kQelSkyBlue},
                          {"ZIE", 0, false, QelRgb(128, 128, 128)}};
    for (const Case& c : cases) {
        auto d = Duty(1, H(8), 60, c.type, c.own);
        d->FbEnabled = c.enabled;
        EXPECT_EQ(DutyBarColor(*d, lines), c.colour) << c.type;
    }
}

class WeekCalendarMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        g.UserAddNewDuty(Duty(1, H(8), H(4)));
        g.UserAddNewDuty(Duty(3, H(8), H(4)));
        // Clears the change count left by the two additions, so each test counts its own changes
        // from 0.
        g.AcceptChanges();
    }
    TQelWeekCalendar g;
};

TEST_F(WeekCalendarMenu, StatesFollowThePointAndReadOnly)
{
    using M = TQelWeekCalendar::MenuState;
    g.Press(1, 9, 0);
    EXPECT_EQ(g.Menu(), (M{false, true, true, true, false}));
    g.Kopiuj();
    // Tuesday 09:00 is free, so creating is possible, and pasting too because a duty was copied
    // just before.
    g.Press(2, 9, 0);
    EXPECT_EQ(g.Menu(), (M{true, false, false, false, true}));
    g.ReadOnly = true;
    EXPECT_EQ(g.Menu(), (M{}));
    // Read-only binds the command itself and not only its menu state: calling Wklej directly adds
    // nothing.
    g.Wklej();
    EXPECT_EQ(g.DayDutiesList.Count(), 2);
}

TEST_F(WeekCalendarMenu, OverlappingEditIsRestoredFromItsBackup)
{
    // The handler writes straight into the duty, and the overlap check comes after it. Wednesday
    // 10:00 hits the duty running until 12:00, so day, start and description must all return to
    // their former values.
    g.OnEditDuty = [](bool& handled, TQelDutyHours& d) {
        handled = true;
        d.FnDayOfWeek = 3;
        d.FnStartMinutes = H(10);
        d.FsDescription = "zmieniony";
    };
    g.Press(1, 9, 0);
    EXPECT_EQ(Message([&] { g.Edycja(); }), "Dyżur zachodzi na istniejący");
    EXPECT_EQ(Listing(g), "1 08:00+240, 3 08:00+240");
    EXPECT_EQ(g.DayDutiesList.Duty(0)->FsDescription, "");
    EXPECT_FALSE(g.GetChanged());
    // An edit that fits moves the duty into week order and counts.
    g.OnEditDuty = [](bool& handled, TQelDutyHours& d) {
        handled = true;
        d.FnDayOfWeek = 5;
    };
    // There is no new press: the duty stays selected after the refused edit.
    g.Edycja();
    EXPECT_EQ(Listing(g), "3 08:00+240, 5 08:00+240");
    EXPECT_EQ(g.ChangeCount(), 1);
}

TEST_F(WeekCalendarMenu, PasteCopiesToTheSelectedQuarterAndRefusesAnOverlap)
{
    g.OnCopyDuty = [](bool& handled, TQelDutyHours&) { handled = true; };
    g.Press(1, 9, 0);
    g.Kopiuj();
    // 13:52 rounds down to 13:45, which becomes the start of the pasted duty; its length of 240
    // minutes is kept.
    g.Press(2, 13, 52);
    g.Wklej();
    EXPECT_EQ(Listing(g), "1 08:00+240, 2 13:45+240, 3 08:00+240");
    // From 05:00 the copy would last until 09:00 and run into the duty at 08:00. The refused paste
    // does not count as a change.
    g.Press(3, 5, 0);
    EXPECT_EQ(Message([&] { g.Wklej(); }), "Dyżur zachodzi na istniejący");
    EXPECT_EQ(Listing(g), "1 08:00+240, 2 13:45+240, 3 08:00+240");
    EXPECT_EQ(g.ChangeCount(), 1);
}

TEST_F(WeekCalendarMenu, DeleteAsksWithoutAHandlerAndForgetsTheCopy)
{
    std::vector<std::string> asked;
    bool answer = false;
    g.Ask = [&](const std::string& q) {
        asked.push_back(q);
        return answer;
    };
    g.Press(1, 9, 0);
    g.Kopiuj();
    // No delete handler is set, so the question goes through Ask, and the answer false leaves the
    // duty in place.
    g.Usun();
    EXPECT_EQ(g.DayDutiesList.Count(), 2);
    answer = true;
    g.Usun();
    EXPECT_EQ(asked, (std::vector<std::string>{"Usunac wybrana pozycje?", "Usunac wybrana pozycje?"}));
    EXPECT_EQ(Listing(g), "3 08:00+240");
    // The deleted duty was also the copied one, so the copy is dropped together with the
    // selection.
    EXPECT_EQ(g.CopiedDuty(), nullptr);
    EXPECT_EQ(g.ActiveDutyNumber(), -1);
    EXPECT_EQ(g.ChangeCount(), 1);
}

TEST_F(WeekCalendarMenu, NewDutyFromTheHandlerIsValidated)
{
    g.OnCreateDuty = [](bool& handled, std::unique_ptr<TQelDutyHours>& d) {
        handled = true;
        d = Duty(2, H(8), 60);
    };
    g.Press(2, 8, 0);
    g.Nowy();
    EXPECT_EQ(Listing(g), "1 08:00+240, 2 08:00+60, 3 08:00+240");
    EXPECT_EQ(g.ChangeCount(), 1);
    // A day outside 1 to 7 and a null duty are ignored without an exception, unlike an overlap,
    // which throws.
    g.UserAddNewDuty(Duty(8, H(8), 60));
    g.UserAddNewDuty(nullptr);
    EXPECT_EQ(g.DayDutiesList.Count(), 3);
}

TEST(WeekCalendarList, OrderIsByDayAndStartUnderADecimalCommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string behind the returned
    // pointer.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
    TQelWeekCalendar g;
    for (auto [day, start] : std::vector<std::pair<int, int>>{{3, H(8)}, {1, H(16)}, {1, H(8)}, {7, H(6)}, {2, H(0)}})
        g.UserAddNewDuty(Duty(day, start, 60));
    EXPECT_EQ(Listing(g), "1 08:00+60, 1 16:00+60, 2 00:00+60, 3 08:00+60, 7 06:00+60");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
