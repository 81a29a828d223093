#pragma once
// The rules of the work-day diagram without a widget: the duties of a week
// placed in columns (a person each), the overlap test (the week being
// cyclic), the order of duties, the bars' positions in a day cell, the
// press under the mouse and the renumbering after a column is dragged.
// The diagram widget draws through it; the duty objects of the rosters
// derive from TDutyData.
#include "QelDateTime.h"
#include "QelWeekCalendar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TColumnData;

// One duty placed in a column.
class TDutyData {
public:
    TDutyData() = default;
    virtual ~TDutyData() = default;

    int DayOfWeek = 0;          // 1 Monday ... 7 Sunday
    TDateTime StartHour = 0;    // time of day
    int MinutesToEnd = 0;
    int Top = 0;                // bar offset in its cell, written while laid out
    int Height = 0;
    TQelColor Color = 0xFFFFFF;
    bool Enabled = true;
    TColumnData* ColumnData = nullptr;

    // May pass 1.0 (midnight).
    TDateTime EndHour() const { return StartHour + MinutesToEnd / 1440.0; }
    TDateTime StartDateTime() const { return DayOfWeek + StartHour; }
    TDateTime EndDateTime() const { return DayOfWeek + EndHour(); }
};

// One column: its header, key, grid column and duties in start order. The
// column owns its duties.
class TColumnData {
public:
    static constexpr const char* kZachodzi = "Dyżur zachodzi na istniejący";

    std::string ColumnName;
    std::string ColumnIdent;
    int ColumnIndex = 0;   // 1 is the first column after the fixed one
    std::vector<std::unique_ptr<TDutyData>> DutyDataList;

    // Raises kZachodzi when the interval overlaps a duty of the column
    // other than ADutyData (touching ends do not overlap; Sunday runs into
    // Monday).
    void CheckDutyData(int ADayOfWeek, TDateTime AStartHour, int AMinutesToEnd,
                       const TDutyData* ADutyData = nullptr) const;
};

enum class TWorkDayDiagramDateDisplay { wddNone, wddFrom, wddTo, wddAll };

// A bar of a day cell, relative to the cell's top.
struct TDutyBar {
    TDutyData* Duty = nullptr;
    int Top = 0;
    int Height = 0;
    bool operator==(const TDutyBar&) const = default;
};

// A rectangle in the diagram's pixels.
struct TDiagramRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TDiagramRect&) const = default;
};

// What a press found.
struct TDiagramPress {
    int Row = 0, Col = 0;
    int DayOfWeek = 0;
    int DayMinute = 0;
    TDateTime DateTime = 0;
    TDateTime RoundedDateTime = 0;
    TDutyData* Duty = nullptr;
};

class TWorkDayDiagramData {
public:
    static constexpr const char* kNaglowekNiezgodny = "Nagłówek kolumny niezgodny z wcześniejszym";

    TWorkDayDiagramData() = default;
    TWorkDayDiagramData(const TWorkDayDiagramData&) = delete;
    TWorkDayDiagramData& operator=(const TWorkDayDiagramData&) = delete;

    int StartMinuteOfDay = 0;
    int MinutesPerDay = 1440;
    int MinDataHeight = 18;
    int DefaultRowHeight = 56;
    int StartOfWeek = 1;             // 0 Sunday ... 6 Saturday: the first row's day
    bool OverDrawingEnabled = false;
    TDateTime FirstDayOfWeek = 0;    // date of the first row
    // Makes the duty object (a subclass); none: a plain TDutyData.
    std::function<std::unique_ptr<TDutyData>()> OnDutyDataCreate;

    // Adds a duty; raises on a header mismatch or an overlap before
    // anything is created.
    TDutyData& NewDutyData(const std::string& AColumnIdent, const std::string& AColumnName, int ADayOfWeek,
                           TDateTime AStartHour, int AMinutesToEnd);
    void DeleteDutyData(TDutyData* ADutyData);
    void ClearColumnList();

    // In creation order; the list owns the columns.
    const std::vector<std::unique_ptr<TColumnData>>& ColumnList() const { return columns_; }
    // Every duty in creation order (not owned).
    const std::vector<TDutyData*>& AllDutyDataList() const { return all_; }
    TColumnData* FindColumn(const std::string& AColumnIdent) const;
    // The column shown in grid column ACol, null when none.
    TColumnData* ColumnAt(int ACol) const;

    // m minutes in pixels of a row of DefaultRowHeight, halves to even.
    int MinutesToPixels(double m) const;
    // Day (1 Monday ... 7 Sunday) of day row 1..7.
    int DayOfRow(int ARow) const;
    // The bars of column ACol on day row ARow in list order; writes each
    // duty's Top and Height.
    std::vector<TDutyBar> LayoutCell(int ACol, int ARow) const;
    // The bar's rectangle in a cell at (ACellLeft, ACellTop) of width AColWidth.
    static TDiagramRect BarRect(int ACellLeft, int ACellTop, int AColWidth, const TDutyBar& ABar);
    // A press at y pixels under the top of day cell (ACol, ARow) of height
    // ARowHeight; the duty by the last layout.
    TDiagramPress Press(int ACol, int ARow, int AY, int ARowHeight) const;
    // A minute of the day rounded to half hours: 0..15 to the hour, 16..45
    // to half past, 46..59 to the next hour (23:46 and later to 00:00 of
    // the same day).
    static int RoundedMinute(int AMinute);
    // After grid column AFrom was dragged to ATo.
    void MoveColumn(int AFrom, int ATo);
    // The hours text of a bar.
    static std::string HoursText(const TDutyData& ADuty, TWorkDayDiagramDateDisplay ADisplay);

private:
    std::vector<std::unique_ptr<TColumnData>> columns_;
    std::vector<TDutyData*> all_;
};

} // namespace qel
