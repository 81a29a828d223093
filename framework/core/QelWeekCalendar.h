#pragma once
// The logic of the week calendar grid, without a widget: the weekly duties
// in week order, the overlap rule (also across Sunday midnight), the
// quarter-hour selection under the mouse, the duty under a point, the
// colour of a bar, the pieces a duty past midnight is drawn in, the pop-up
// menu's commands and states, and the change counter. The grid widget draws
// and routes the mouse through it; tests drive it directly.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

// A colour as the database keeps it: a Windows RGB value, 0x00BBGGRR.
using TQelColor = std::uint32_t;
constexpr TQelColor QelRgb(int r, int g, int b)
{
    return static_cast<TQelColor>(r) | (static_cast<TQelColor>(g) << 8) | (static_cast<TQelColor>(b) << 16);
}
inline constexpr TQelColor kQelSkyBlue = QelRgb(166, 202, 240);
inline constexpr TQelColor kQelDisabledDutyColor = QelRgb(128, 128, 128);
inline constexpr TQelColor kQelDefaultDutyColor = QelRgb(0, 0, 255);

inline constexpr int kMinutesOfDay = 24 * 60;
inline constexpr int kMinutesOfWeek = 7 * kMinutesOfDay;

// One weekly duty. The start is kept in minutes after midnight.
class TQelDutyHours {
public:
    TQelDutyHours() = default;
    TQelDutyHours(std::int64_t id, int dayOfWeek, int startMinutes, int minutesToEnd, std::string dutyType,
                  std::string displayDescription = {}, std::string description = {},
                  std::string drawDescription = {}, TQelColor color = 0, bool enabled = true);
    virtual ~TQelDutyHours() = default;
    // Copies every field (a subclass adds its own).
    virtual void Assign(const TQelDutyHours& source);
    // A new object of the same class with the same fields.
    virtual std::unique_ptr<TQelDutyHours> Clone() const;

    std::int64_t FnID = 0;
    int FnDayOfWeek = 1;      // 1 Monday … 7 Sunday
    int FnStartMinutes = 0;   // 0 … 1439
    int FnMinutesToEnd = 0;
    std::string FnDutyType, FsDescription, FsDisplayDescription, FsDrawDescription;
    bool FbEnabled = true;
    TQelColor FDutyColor = 0;
    std::string FZnanyLekarz, FDoPortalu, FVideo_Livi;

    // The start and end on the week axis in minutes, Monday 00:00 being
    // one day (1440).
    int WeekStart() const { return FnDayOfWeek * kMinutesOfDay + FnStartMinutes; }
    int WeekEnd() const { return WeekStart() + FnMinutesToEnd; }
};

// The grid's duties in week order, keyed by day and start in minutes (so
// the order never depends on a number format). Owns its duties.
class TQelDayDutiesList {
public:
    int Count() const { return static_cast<int>(duties_.size()); }
    // The index-th duty in week order; null outside the list.
    TQelDutyHours* Duty(int index) const;
    int IndexOf(const TQelDutyHours* duty) const;
    TQelDutyHours& AddDuty(std::int64_t id, int dayOfWeek, int startMinutes, int minutesToEnd,
                           const std::string& dutyType, const std::string& displayDescription,
                           const std::string& description, const std::string& drawDescription, TQelColor color,
                           bool enabled);
    TQelDutyHours& AddDuty(std::unique_ptr<TQelDutyHours> duty);
    // Takes the duty out of the list and frees it.
    void Remove(const TQelDutyHours* duty);
    // Puts a duty whose day or start changed in its place again.
    void Reorder(const TQelDutyHours* duty);
    void ClearDutyTimes() { duties_.clear(); }

private:
    std::multimap<int, std::unique_ptr<TQelDutyHours>> duties_;
};

// A piece of a duty's bar within one day: a duty past midnight is drawn
// as two (Sunday continues on Monday).
struct TQelDutyPiece {
    int day = 1;
    int fromMinutes = 0, toMinutes = 0;  // toMinutes 1440: to the day's end
    friend bool operator==(const TQelDutyPiece&, const TQelDutyPiece&) = default;
};
std::vector<TQelDutyPiece> DutyPieces(const TQelDutyHours& duty);

// The colour of a duty's bar: grey when disabled; the own colour when the
// type has no colour line and the own colour is not 0; else the type's
// line, a number or "clRed", "clBlue", "clGreen", "clYellow"; sky blue for
// any other value or no line.
TQelColor DutyBarColor(const TQelDutyHours& duty, const std::map<std::string, std::string>& dutyTypesColor,
                       TQelColor disabledColor = kQelDisabledDutyColor);

// The minute of the day a press selects: the minute rounded to a quarter
// (53-59 to the next hour, 23:53 and later to 00:00 of the same day).
int QuarterOfHour(int hour, int minute);

// The hour (0-23) and minute (0-59) under x: whole hour columns after the
// day-name column, each its width plus the grid line.
void HourAndMinuteAt(int x, int dayColumnWidth, int hourColumnWidth, int lineWidth, int& hour, int& minute);

// The day names of rows 1-7.
const char* DayName(int dayOfWeek);

class TQelWeekCalendar {
public:
    TQelDayDutiesList DayDutiesList;
    std::map<std::string, std::string> DutyTypesColor;
    std::vector<std::string> DutyTypeList;
    std::string InsertFormCaption = "Utworzenie dyżuru";
    std::string EditFormCaption = "Zmiana dyżuru";
    int DefaultTimeInterval = 60;
    TQelColor DefaultDutyColor = kQelDefaultDutyColor;
    TQelColor DisabledDutyColor = kQelDisabledDutyColor;
    bool ReadOnly = false;
    // The time separator of the label's time.
    char TimeSeparator = ':';

    // Events. A handler sets handled to take the command.
    std::function<std::unique_ptr<TQelDutyHours>()> OnNewDuty;
    std::function<TQelDutyHours*(std::int64_t id, int day, int startMinutes, int minutesToEnd,
                                 const std::string& dutyType)>
        OnAddDuty;
    std::function<void(const TQelDutyHours* duty)> OnDutyInfo;
    std::function<void(bool& handled, std::unique_ptr<TQelDutyHours>& duty)> OnCreateDuty;
    std::function<void(bool& handled, TQelDutyHours& duty)> OnEditDuty;
    std::function<void(bool& handled, TQelDutyHours& duty)> OnDeleteDuty;
    std::function<void(bool& handled, TQelDutyHours& duty)> OnCopyDuty;
    // The question "Usunac wybrana pozycje?" when no delete handler decides.
    std::function<bool(const std::string& question)> Ask;

    // Raises "Dyżur zachodzi na istniejący" when the time overlaps a duty of
    // the list other than except.
    void CheckDutyData(int dayOfWeek, int startMinutes, int minutesToEnd, const TQelDutyHours* except) const;
    // Validates and adds (a missing duty or a day outside 1-7 is ignored).
    void UserAddNewDuty(std::unique_ptr<TQelDutyHours> duty);
    // With OnAddDuty its object (owned by the list once added); without it a
    // duty of the arguments, and null is returned.
    TQelDutyHours* UserAddNewDuty(std::int64_t id, int dayOfWeek, int startMinutes, int minutesToEnd,
                                  const std::string& dutyType, const std::string& displayDescription = {},
                                  const std::string& description = {}, const std::string& drawDescription = {},
                                  TQelColor color = 0);
    void ClearDuties();
    void AcceptChanges() { changes_ = 0; }
    bool GetChanged() const { return changes_ > 0; }
    int ChangeCount() const { return changes_; }

    // A press on a data cell (row 1-7) at the hour and minute under the
    // mouse: the selected quarter, the duty under the point, the label.
    // Rows or hours outside the data cells change nothing.
    void Press(int row, int hour, int minute);
    // The index of the duty at the point (row, hour:minute), -1 for none.
    int DutyAt(int row, int hour, int minute) const;
    int ActiveDutyNumber() const { return active_; }
    int ActiveRow() const { return row_; }
    int ActiveMinutes() const { return activeMinutes_; }
    const std::string& DisplayCaption() const { return caption_; }
    void SetDisplayCaption(const std::string& text) { caption_ = text; }
    // Recomputes the duty under the last press and rewrites the label.
    void UpdateDisplay();

    struct MenuState {
        bool nowy = false, edycja = false, usun = false, kopiuj = false, wklej = false;
        friend bool operator==(const MenuState&, const MenuState&) = default;
    };
    MenuState Menu() const;
    const TQelDutyHours* CopiedDuty() const { return copy_; }

    // The pop-up menu's commands.
    void Nowy();
    void Edycja();
    void Usun();
    void Kopiuj();
    void Wklej();

private:
    std::unique_ptr<TQelDutyHours> NewDuty() const;
    TQelDutyHours* ActiveDuty() const { return DayDutiesList.Duty(active_); }

    int changes_ = 0;
    int active_ = -1;
    int row_ = 0, hour_ = 0, minute_ = 0;
    int activeMinutes_ = 0;
    const TQelDutyHours* copy_ = nullptr;
    std::string caption_;
};

} // namespace qel
