/*
 * Keeps weekly duties in columns, refuses overlapping ones, and converts between duty times and
 * pixel positions. NewDutyData finds or makes the column, checks the interval and inserts the duty
 * in start order. LayoutCell writes Top and Height into the duties and Press compares the mouse
 * position with those values, so a cell has to be laid out before a press on it can find its duty.
 * The columns own the duties while all_ holds plain pointers to the same objects, so adding,
 * deleting and clearing must keep the two in step.
 */
#include "QelWorkDayDiagramData.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Whole minutes from day 0 of a day number with the time as fraction.
long long Minuty(TDateTime t)
{
    // Rounds instead of truncating, because a time held as a fraction of a day is inexact: 8:20
    // may come out as 499.9999 and still has to equal minute 500. Comparisons on these whole
    // minutes are exact.
    return std::llrint(t * 1440.0);
}

} // namespace

void TColumnData::CheckDutyData(int ADayOfWeek, TDateTime AStartHour, int AMinutesToEnd,
                                const TDutyData* ADutyData) const
{
    // Both intervals lie on one axis where Monday 00:00 is minute 1440; the end may run past
    // Sunday midnight, which is minute 11520.
    const long long ns = Minuty(ADayOfWeek + AStartHour);
    const long long ne = ns + AMinutesToEnd;
    constexpr long long tydzien = 7 * 1440;
    auto zachodzi = [](long long es, long long ee, long long s, long long e) { return es < e && ee > s; };
    for (const auto& d : DutyDataList) {
        if (d.get() == ADutyData)
            continue;
        const long long es = Minuty(d->StartDateTime());
        const long long ee = es + d->MinutesToEnd;
        // The week is a circle, so the pair is also compared with either one moved a week on. A
        // new duty on Sunday 23:00 for 120 minutes is 11460 to 11580; an existing one on Monday
        // 00:30 to 01:30 is 1470 to 1530, moved by 10080 it is 11550 to 11610, and the two
        // overlap.
        if (zachodzi(es, ee, ns, ne) || zachodzi(es, ee, ns + tydzien, ne + tydzien) ||
            zachodzi(es + tydzien, ee + tydzien, ns, ne))
            throw Error(kZachodzi);
    }
}

TColumnData* TWorkDayDiagramData::FindColumn(const std::string& AColumnIdent) const
{
    for (const auto& c : columns_)
        if (SameText(c->ColumnIdent, AColumnIdent))
            return c.get();
    return nullptr;
}

TColumnData* TWorkDayDiagramData::ColumnAt(int ACol) const
{
    for (const auto& c : columns_)
        if (c->ColumnIndex == ACol)
            return c.get();
    return nullptr;
}

TDutyData& TWorkDayDiagramData::NewDutyData(const std::string& AColumnIdent, const std::string& AColumnName,
                                            int ADayOfWeek, TDateTime AStartHour, int AMinutesToEnd)
{
    TColumnData* kolumna = FindColumn(AColumnIdent);
    if (kolumna) {
        if (kolumna->ColumnName != AColumnName)
            throw Error(kNaglowekNiezgodny);
        kolumna->CheckDutyData(ADayOfWeek, AStartHour, AMinutesToEnd);
    }
    std::unique_ptr<TDutyData> d;
    if (OnDutyDataCreate)
        d = OnDutyDataCreate();
    // A handler that returns null ends up here too, so d is set from this point on.
    if (!d)
        d = std::make_unique<TDutyData>();
    if (!kolumna) {
        auto nowa = std::make_unique<TColumnData>();
        nowa->ColumnIdent = AColumnIdent;
        nowa->ColumnName = AColumnName;
        // Free as long as the existing columns are numbered 1 to n, which MoveColumn keeps by
        // shifting the columns between the two places.
        nowa->ColumnIndex = static_cast<int>(columns_.size()) + 1;
        kolumna = nowa.get();
        columns_.push_back(std::move(nowa));
    }
    d->DayOfWeek = ADayOfWeek;
    d->StartHour = AStartHour;
    d->MinutesToEnd = AMinutesToEnd;
    // DeleteDutyData reaches the owning list through this pointer.
    d->ColumnData = kolumna;
    const long long start = Minuty(d->StartDateTime());
    auto& lista = kolumna->DutyDataList;
    // Inserting before the first duty that does not start earlier keeps the list sorted, and
    // LayoutCell relies on that order to stack bars downwards.
    auto gdzie = std::find_if(lista.begin(), lista.end(),
                              [&](const std::unique_ptr<TDutyData>& e) { return Minuty(e->StartDateTime()) >= start; });
    // The list stores pointers, so the duty itself stays where it is when the vector grows, and
    // the reference returned and the entry in all_ remain valid.
    TDutyData& wynik = **lista.insert(gdzie, std::move(d));
    all_.push_back(&wynik);
    return wynik;
}

void TWorkDayDiagramData::DeleteDutyData(TDutyData* ADutyData)
{
    if (!ADutyData)
        return;
    // The plain pointer goes first, since erasing the entry in the column's list below frees the
    // duty. A column left empty stays in columns_ with its number.
    all_.erase(std::remove(all_.begin(), all_.end(), ADutyData), all_.end());
    if (TColumnData* k = ADutyData->ColumnData) {
        auto& lista = k->DutyDataList;
        lista.erase(std::remove_if(lista.begin(), lista.end(),
                                   [&](const std::unique_ptr<TDutyData>& e) { return e.get() == ADutyData; }),
                    lista.end());
    }
}

void TWorkDayDiagramData::ClearColumnList()
{
    all_.clear();
    columns_.clear();
}

int TWorkDayDiagramData::MinutesToPixels(double m) const
{
    if (MinutesPerDay <= 0 || m <= 0)
        return 0;
    // With the default 56 pixels for 1440 minutes, 480 minutes give 18.67 and so 19 pixels. Zero
    // and negative minutes were already answered with 0, so a duty starting before
    // StartMinuteOfDay begins at the cell's top.
    return static_cast<int>(std::nearbyint(m * DefaultRowHeight / MinutesPerDay));
}

int TWorkDayDiagramData::DayOfRow(int ARow) const
{
    // The extra + 7 handles the negative remainder C++ gives. With StartOfWeek 0, row 1 gives -1,
    // then 6, then day 7 (Sunday); with StartOfWeek 1 it gives 0 and day 1 (Monday).
    return ((StartOfWeek + ARow - 2) % 7 + 7) % 7 + 1;
}

std::vector<TDutyBar> TWorkDayDiagramData::LayoutCell(int ACol, int ARow) const
{
    std::vector<TDutyBar> wynik;
    const TColumnData* k = ColumnAt(ACol);
    if (!k || ARow < 1)
        return wynik;
    const int dzien = DayOfRow(ARow);
    // The first free pixel in the cell; bars start at least two pixels below its top unless
    // overdrawing is enabled.
    int wolne = 2;
    for (const auto& d : k->DutyDataList) {
        if (d->DayOfWeek != dzien)
            continue;
        const long long minutaStartu = std::llrint(d->StartHour * 1440.0);
        d->Top = MinutesToPixels(static_cast<double>(minutaStartu - StartMinuteOfDay));
        d->Height = std::max(MinutesToPixels(d->MinutesToEnd), MinDataHeight);
        // By default a duty from 8:00 to 9:00 gets Top 19 and the minimum height 18, which makes
        // 39 the next free pixel. One starting at 9:00 would belong at 21 and is pushed down to
        // 39, unless overdrawing is enabled.
        if (d->Top < wolne && !OverDrawingEnabled)
            d->Top = wolne;
        wolne = d->Top + d->Height + 2;
        wynik.push_back({d.get(), d->Top, d->Height});
    }
    return wynik;
}

TDiagramRect TWorkDayDiagramData::BarRect(int ACellLeft, int ACellTop, int AColWidth, const TDutyBar& ABar)
{
    TDiagramRect r;
    r.Left = ACellLeft + 5;
    // For a cell at 100 of width 80 the bar runs from 105 to 179, leaving five pixels on the left
    // and one on the right.
    r.Right = r.Left + AColWidth - 6;
    r.Top = ACellTop + ABar.Top;
    r.Bottom = r.Top + ABar.Height;
    return r;
}

int TWorkDayDiagramData::RoundedMinute(int AMinute)
{
    int godzina = AMinute / 60;
    const int m = AMinute % 60;
    int wynik = 0;
    if (m <= 15)
        wynik = 0;
    else if (m <= 45)
        wynik = 30;
    else {
        ++godzina;
        wynik = 0;
    }
    return (godzina % 24) * 60 + wynik;
}

TDiagramPress TWorkDayDiagramData::Press(int ACol, int ARow, int AY, int ARowHeight) const
{
    TDiagramPress p;
    p.Row = ARow;
    p.Col = ACol;
    // A press on the fixed row or column reports just its position; the day, times and duty keep
    // their defaults.
    if (ACol < 1 || ARow < 1)
        return p;
    p.DayOfWeek = DayOfRow(ARow);
    const double y = ARowHeight > 0 ? static_cast<double>(MinutesPerDay) * AY / ARowHeight : 0.0;
    p.DayMinute = static_cast<int>(std::nearbyint(y)) + StartMinuteOfDay;
    const TDateTime dzien = FirstDayOfWeek + ARow - 1;
    p.DateTime = dzien + p.DayMinute / 1440.0;
    // The rounded minute wraps within the day, so a press at 23:50 gives 00:00 of the same date,
    // not of the next.
    p.RoundedDateTime = dzien + RoundedMinute(p.DayMinute) / 1440.0;
    // Duties are tried in start order and the first hit wins, which decides the case of bars drawn
    // over one another. Both edges of a bar count as inside.
    if (const TColumnData* k = ColumnAt(ACol))
        for (const auto& d : k->DutyDataList)
            if (d->DayOfWeek == p.DayOfWeek && d->Top <= AY && AY <= d->Top + d->Height) {
                p.Duty = d.get();
                break;
            }
    return p;
}

void TWorkDayDiagramData::MoveColumn(int AFrom, int ATo)
{
    if (AFrom == ATo)
        return;
    // Looked up before the renumbering, because afterwards AFrom may belong to a neighbour.
    // Dragging column 1 to 3 turns columns 2 and 3 into 1 and 2, and the dragged one then takes 3.
    TColumnData* przenoszona = ColumnAt(AFrom);
    for (const auto& c : columns_) {
        if (c.get() == przenoszona)
            continue;
        if (AFrom < ATo && c->ColumnIndex > AFrom && c->ColumnIndex <= ATo)
            --c->ColumnIndex;
        else if (ATo < AFrom && c->ColumnIndex >= ATo && c->ColumnIndex < AFrom)
            ++c->ColumnIndex;
    }
    if (przenoszona)
        przenoszona->ColumnIndex = ATo;
}

std::string TWorkDayDiagramData::HoursText(const TDutyData& ADuty, TWorkDayDiagramDateDisplay ADisplay)
{
    const std::string od = FormatDateTime("hh:nn", ADuty.StartHour);
    const std::string doKiedy = FormatDateTime("hh:nn", ADuty.EndHour());
    switch (ADisplay) {
    case TWorkDayDiagramDateDisplay::wddFrom:
        return od;
    case TWorkDayDiagramDateDisplay::wddTo:
        return doKiedy;
    case TWorkDayDiagramDateDisplay::wddAll:
        return od + " - " + doKiedy;
    case TWorkDayDiagramDateDisplay::wddNone:
        break;
    }
    return {};
}

} // namespace qel
