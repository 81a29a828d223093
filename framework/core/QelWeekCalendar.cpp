/*
 * Keeps the duties of a repeating week and carries out the user's actions on them. Times are
 * compared as minutes on one week-long line, day times minutes of a day plus minute of the day,
 * with shifts by a whole week for duties that run from Sunday into Monday. Press stores the chosen
 * cell and finds the duty under it; the menu state follows from that and gates each of the
 * commands. Commands call the handlers first, then check for overlaps, and only then update the
 * list and the change counter.
 */
#include "QelWeekCalendar.h"

#include "QelErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qel {

namespace {

constexpr const char* kOverlap = "Dyżur zachodzi na istniejący";

int Key(const TQelDutyHours& d)
{
    return d.WeekStart();
}

// The ends are exclusive, so a duty ending at 8:00 and one starting at 8:00 do not collide.
bool Overlaps(int aStart, int aEnd, int bStart, int bEnd)
{
    return bStart < aEnd && bEnd > aStart;
}

} // namespace

TQelDutyHours::TQelDutyHours(std::int64_t id, int dayOfWeek, int startMinutes, int minutesToEnd, std::string dutyType,
                             std::string displayDescription, std::string description, std::string drawDescription,
                             TQelColor color, bool enabled)
    : FnID(id), FnDayOfWeek(dayOfWeek), FnStartMinutes(startMinutes), FnMinutesToEnd(minutesToEnd),
      FnDutyType(std::move(dutyType)), FsDescription(std::move(description)),
      FsDisplayDescription(std::move(displayDescription)), FsDrawDescription(std::move(drawDescription)),
      FbEnabled(enabled), FDutyColor(color)
{
}

// A new field has to be added here as well: Clone, the backup in Edycja and the paste in Wklej all
// copy through this method. The last three flags are not constructor parameters.
void TQelDutyHours::Assign(const TQelDutyHours& source)
{
    FnID = source.FnID;
    FnDayOfWeek = source.FnDayOfWeek;
    FnStartMinutes = source.FnStartMinutes;
    FnMinutesToEnd = source.FnMinutesToEnd;
    FnDutyType = source.FnDutyType;
    FsDescription = source.FsDescription;
    FsDisplayDescription = source.FsDisplayDescription;
    FsDrawDescription = source.FsDrawDescription;
    FbEnabled = source.FbEnabled;
    FDutyColor = source.FDutyColor;
    FZnanyLekarz = source.FZnanyLekarz;
    FDoPortalu = source.FDoPortalu;
    FVideo_Livi = source.FVideo_Livi;
}

std::unique_ptr<TQelDutyHours> TQelDutyHours::Clone() const
{
    auto copy = std::make_unique<TQelDutyHours>();
    copy->Assign(*this);
    return copy;
}

TQelDutyHours* TQelDayDutiesList::Duty(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    auto it = duties_.begin();
    // Steps from the beginning, so the cost grows with the index. An index is valid only until the
    // list changes.
    std::advance(it, index);
    return it->second.get();
}

int TQelDayDutiesList::IndexOf(const TQelDutyHours* duty) const
{
    int i = 0;
    for (const auto& [key, d] : duties_) {
        if (d.get() == duty)
            return i;
        ++i;
    }
    return -1;
}

TQelDutyHours& TQelDayDutiesList::AddDuty(std::int64_t id, int dayOfWeek, int startMinutes, int minutesToEnd,
                                          const std::string& dutyType, const std::string& displayDescription,
                                          const std::string& description, const std::string& drawDescription,
                                          TQelColor color, bool enabled)
{
    return AddDuty(std::make_unique<TQelDutyHours>(id, dayOfWeek, startMinutes, minutesToEnd, dutyType,
                                                   displayDescription, description, drawDescription, color, enabled));
}

TQelDutyHours& TQelDayDutiesList::AddDuty(std::unique_ptr<TQelDutyHours> duty)
{
    // Taken before the move, because the key and the returned reference need the object after duty
    // has given it up. The object itself does not move, so pointers to it stay good. duty must not
    // be null.
    TQelDutyHours& d = *duty;
    duties_.emplace(Key(d), std::move(duty));
    return d;
}

// Destroys the duty, so no pointer to it may be used afterwards. A duty that is not in the list is
// ignored.
void TQelDayDutiesList::Remove(const TQelDutyHours* duty)
{
    for (auto it = duties_.begin(); it != duties_.end(); ++it)
        if (it->second.get() == duty) {
            duties_.erase(it);
            return;
        }
}

// The key is computed only on insertion, so this has to follow any change to the day or start of a
// listed duty. The duty keeps its address, but its index may change.
void TQelDayDutiesList::Reorder(const TQelDutyHours* duty)
{
    for (auto it = duties_.begin(); it != duties_.end(); ++it)
        if (it->second.get() == duty) {
            // Ownership is taken out first; erasing the entry while it still owned the duty would
            // destroy it.
            std::unique_ptr<TQelDutyHours> d = std::move(it->second);
            duties_.erase(it);
            AddDuty(std::move(d));
            return;
        }
}

std::vector<TQelDutyPiece> DutyPieces(const TQelDutyHours& duty)
{
    const int end = duty.FnStartMinutes + duty.FnMinutesToEnd;
    if (end <= kMinutesOfDay)
        return {{duty.FnDayOfWeek, duty.FnStartMinutes, end}};
    // Splits at midnight, and the modulo leads from Sunday to Monday. Day 7, start 1320, length
    // 600 ends at 1920, which gives day 7 from 1320 to 1440 and day 1 from 0 to 480. An end
    // exactly at midnight stays one piece.
    return {{duty.FnDayOfWeek, duty.FnStartMinutes, kMinutesOfDay},
            {duty.FnDayOfWeek % 7 + 1, 0, end - kMinutesOfDay}};
}

TQelColor DutyBarColor(const TQelDutyHours& duty, const std::map<std::string, std::string>& dutyTypesColor,
                       TQelColor disabledColor)
{
    if (!duty.FbEnabled)
        return disabledColor;
    const auto line = dutyTypesColor.find(duty.FnDutyType);
    // The duty's own colour counts only when its type has no entry in the map, with 0 meaning not
    // set. An entry, even an unusable one, takes precedence over it.
    if (line == dutyTypesColor.end())
        return duty.FDutyColor != 0 ? duty.FDutyColor : kQelSkyBlue;
    const std::string& v = line->second;
    if (v == "clRed")
        return QelRgb(255, 0, 0);
    if (v == "clBlue")
        return QelRgb(0, 0, 255);
    if (v == "clGreen")
        return QelRgb(0, 128, 0);
    if (v == "clYellow")
        return QelRgb(255, 255, 0);
    // Needs its own test: strtoll reads empty text as 0 with end at the terminator, which would
    // pass the check below as colour 0.
    if (v.empty())
        return kQelSkyBlue;
    char* end = nullptr;
    // Base 0 takes decimal as well as 0x notation. An overflowing number comes back as the largest
    // or smallest long long, so the range test rejects it without errno.
    const long long n = std::strtoll(v.c_str(), &end, 0);
    if (*end != 0 || n < 0 || n > 0xFFFFFF)
        return kQelSkyBlue;
    return static_cast<TQelColor>(n);
}

// Rounds to the nearest quarter and returns minutes of the day: 10:07 gives 600, 10:08 gives 615
// and 10:53 gives 660. The hour wraps at 24, so the result stays below a full day.
int QuarterOfHour(int hour, int minute)
{
    int q = 0;
    if (minute <= 7)
        q = 0;
    else if (minute <= 22)
        q = 15;
    else if (minute <= 37)
        q = 30;
    else if (minute <= 52)
        q = 45;
    else
        return ((hour + 1) % 24) * 60;
    return hour * 60 + q;
}

// Turns a horizontal position into a time. With a day column of 100, hour columns of 59 and lines
// of 1, x = 251 has offset 150, so with 60 per hour it is 2:30. Positions left of the hours give
// 0:00, those beyond the last hour 23:59, and a zero width gives 0:00 without dividing.
void HourAndMinuteAt(int x, int dayColumnWidth, int hourColumnWidth, int lineWidth, int& hour, int& minute)
{
    const int column = hourColumnWidth + lineWidth;
    const int offset = x - (dayColumnWidth + lineWidth);
    hour = column > 0 ? std::clamp(offset / column, 0, 23) : 0;
    const int rest = offset - hour * column;
    minute = column > 0 ? std::clamp(static_cast<int>(std::lround(rest * 60.0 / column)), 0, 59) : 0;
}

const char* DayName(int dayOfWeek)
{
    static const char* const names[] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota",
                                        "Niedziela"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names[dayOfWeek - 1] : "";
}

void TQelWeekCalendar::CheckDutyData(int dayOfWeek, int startMinutes, int minutesToEnd,
                                     const TQelDutyHours* except) const
{
    const int ns = dayOfWeek * kMinutesOfDay + startMinutes, ne = ns + minutesToEnd;
    for (int i = 0; i < DayDutiesList.Count(); ++i) {
        const TQelDutyHours* e = DayDutiesList.Duty(i);
        // An edited duty is already in the list and would collide with itself.
        if (e == except)
            continue;
        const int es = e->WeekStart(), ee = e->WeekEnd();
        // The shifted comparisons catch duties that cross the end of the week. Sunday 22:00 for
        // 600 minutes covers 11400 to 12000; Monday 6:00 to 8:00 is 1800 to 1920, and only after
        // adding 10080 (11880 to 12000) does the overlap show.
        if (Overlaps(ns, ne, es, ee) || Overlaps(ns + kMinutesOfWeek, ne + kMinutesOfWeek, es, ee) ||
            Overlaps(ns, ne, es + kMinutesOfWeek, ee + kMinutesOfWeek))
            throw Error(kOverlap);
    }
}

void TQelWeekCalendar::UserAddNewDuty(std::unique_ptr<TQelDutyHours> duty)
{
    if (!duty || duty->FnDayOfWeek < 1 || duty->FnDayOfWeek > 7)
        return;
    // Throws before anything is changed, so on an overlap the list and the counter stay as they
    // were and the rejected duty is freed.
    CheckDutyData(duty->FnDayOfWeek, duty->FnStartMinutes, duty->FnMinutesToEnd, nullptr);
    DayDutiesList.AddDuty(std::move(duty));
    ++changes_;
}

TQelDutyHours* TQelWeekCalendar::UserAddNewDuty(std::int64_t id, int dayOfWeek, int startMinutes, int minutesToEnd,
                                                const std::string& dutyType, const std::string& displayDescription,
                                                const std::string& description, const std::string& drawDescription,
                                                TQelColor color)
{
    if (OnAddDuty) {
        TQelDutyHours* d = OnAddDuty(id, dayOfWeek, startMinutes, minutesToEnd, dutyType);
        if (!d)
            return nullptr;
        // The handler returns a raw pointer whose ownership passes to this method, so the duty is
        // freed on a bad day or an overlap. Once added it belongs to the list, and d remains
        // usable as the result.
        std::unique_ptr<TQelDutyHours> owned(d);
        if (d->FnDayOfWeek < 1 || d->FnDayOfWeek > 7)
            return nullptr;
        UserAddNewDuty(std::move(owned));
        return d;
    }
    UserAddNewDuty(std::make_unique<TQelDutyHours>(id, dayOfWeek, startMinutes, minutesToEnd, dutyType,
                                                   displayDescription, description, drawDescription, color));
    // Only a duty built by OnAddDuty is returned; here the duty was added although the result is
    // null.
    return nullptr;
}

void TQelWeekCalendar::ClearDuties()
{
    DayDutiesList.ClearDutyTimes();
    caption_.clear();
    // The copied duty and the active index both refer to the list just emptied, so they are reset
    // with it.
    copy_ = nullptr;
    active_ = -1;
}

int TQelWeekCalendar::DutyAt(int row, int hour, int minute) const
{
    const int p = row * kMinutesOfDay + hour * 60 + minute;
    for (int i = 0; i < DayDutiesList.Count(); ++i) {
        const TQelDutyHours* d = DayDutiesList.Duty(i);
        const int s = d->WeekStart(), e = d->WeekEnd();
        // Both ends count as inside, and where two duties touch the lower index wins. The second
        // test finds the Monday part of a duty begun on Sunday: 11400 to 12000 becomes 1320 to
        // 1920, which holds Monday 5:00 at 1740.
        if ((s <= p && p <= e) || (s - kMinutesOfWeek <= p && p <= e - kMinutesOfWeek))
            return i;
    }
    return -1;
}

void TQelWeekCalendar::Press(int row, int hour, int minute)
{
    if (row < 1 || row > 7 || hour < 0 || hour > 23)
        return;
    row_ = row;
    hour_ = hour;
    minute_ = std::clamp(minute, 0, 59);
    activeMinutes_ = QuarterOfHour(hour_, minute_);
    UpdateDisplay();
    if (OnDutyInfo) {
        const TQelDutyHours* d = ActiveDuty();
        if (d) {
            // The handler sees a copy that lives only for the call: it must not keep the pointer,
            // and its changes do not reach the list.
            const std::unique_ptr<TQelDutyHours> copy = d->Clone();
            OnDutyInfo(copy.get());
        } else
            OnDutyInfo(nullptr);
    }
}

void TQelWeekCalendar::UpdateDisplay()
{
    if (row_ < 1)
        return;
    // The search uses the exact minute, while the caption uses the rounded one: pressing Tuesday
    // 10:20 on a free spot shows " Wtorek 10:15" with a colon as separator.
    active_ = DutyAt(row_, hour_, minute_);
    const TQelDutyHours* d = ActiveDuty();
    if (!d) {
        char time[32];
        std::snprintf(time, sizeof time, "%02d%c%02d", activeMinutes_ / 60, TimeSeparator, activeMinutes_ % 60);
        caption_ = std::string(" ") + DayName(row_) + " " + time;
    } else if (!d->FsDisplayDescription.empty())
        caption_ = d->FsDisplayDescription;
}

TQelWeekCalendar::MenuState TQelWeekCalendar::Menu() const
{
    MenuState m;
    if (ReadOnly)
        return m;
    const bool duty = ActiveDuty() != nullptr;
    m.nowy = !duty;
    m.edycja = m.usun = m.kopiuj = duty;
    // Pasting needs both a free spot and a copied duty, so it is never offered together with the
    // commands on an existing duty.
    m.wklej = !duty && copy_ != nullptr;
    return m;
}

std::unique_ptr<TQelDutyHours> TQelWeekCalendar::NewDuty() const
{
    std::unique_ptr<TQelDutyHours> d = OnNewDuty ? OnNewDuty() : nullptr;
    // Falls back to a plain duty when the handler gives null, since Edycja and Wklej use the
    // result at once.
    return d ? std::move(d) : std::make_unique<TQelDutyHours>();
}

void TQelWeekCalendar::Nowy()
{
    if (!Menu().nowy || !OnCreateDuty)
        return;
    bool handled = false;
    std::unique_ptr<TQelDutyHours> duty;
    OnCreateDuty(handled, duty);
    if (handled && duty)
        UserAddNewDuty(std::move(duty));
}

void TQelWeekCalendar::Edycja()
{
    TQelDutyHours* d = ActiveDuty();
    if (!Menu().edycja || !d || !OnEditDuty)
        return;
    // The handler edits the listed duty itself, so its old fields are saved first. An exception
    // from the handler or the overlap check puts them back before it passes on.
    std::unique_ptr<TQelDutyHours> backup = NewDuty();
    backup->Assign(*d);
    bool handled = false;
    try {
        OnEditDuty(handled, *d);
        CheckDutyData(d->FnDayOfWeek, d->FnStartMinutes, d->FnMinutesToEnd, d);
    } catch (...) {
        d->Assign(*backup);
        throw;
    }
    DayDutiesList.Reorder(d);
    // Reordering may have moved the duty, and the old index could now mean another one.
    active_ = DayDutiesList.IndexOf(d);
    if (handled)
        ++changes_;
}

void TQelWeekCalendar::Usun()
{
    TQelDutyHours* d = ActiveDuty();
    if (!Menu().usun || !d)
        return;
    bool yes = false;
    if (OnDeleteDuty)
        OnDeleteDuty(yes, *d);
    else
        yes = Ask && Ask("Usunac wybrana pozycje?");
    if (!yes)
        return;
    // Must come before Remove frees the duty, or a later paste would read through a dangling
    // pointer.
    if (copy_ == d)
        copy_ = nullptr;
    DayDutiesList.Remove(d);
    active_ = -1;
    ++changes_;
}

void TQelWeekCalendar::Kopiuj()
{
    // Remembers the duty, not a snapshot, so edits made to it before pasting show up in the paste.
    if (Menu().kopiuj)
        copy_ = ActiveDuty();
}

void TQelWeekCalendar::Wklej()
{
    if (!Menu().wklej || !OnCopyDuty)
        return;
    std::unique_ptr<TQelDutyHours> d = NewDuty();
    d->Assign(*copy_);
    // Only day and start come from the pressed cell; the length and the other fields, the id
    // included, remain those of the source unless OnCopyDuty changes them.
    d->FnDayOfWeek = row_;
    d->FnStartMinutes = activeMinutes_;
    bool handled = false;
    OnCopyDuty(handled, *d);
    if (!handled)
        return;
    // Checked after the handler, which may still have altered the times. An overlap throws and the
    // new duty is discarded.
    CheckDutyData(d->FnDayOfWeek, d->FnStartMinutes, d->FnMinutesToEnd, nullptr);
    DayDutiesList.AddDuty(std::move(d));
    ++changes_;
}

} // namespace qel
