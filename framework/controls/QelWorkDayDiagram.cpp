/*
 * Draws a week of duties as a scrolling grid of bars and turns mouse actions into presses, clicks
 * and column moves. Row heights and column widths sit in two vectors whose entry 0 is the fixed
 * header; CellRect() derives cell positions from them and the scroll bars, and painting, hit
 * testing and PointAt() go through it. The bars come from data_, whose LayoutCell() serves both
 * DrawCell() and a press. After columns change through Data() or NewDutyData(),
 * UpdateWorkDayDiagram() has to run to match the widths and scroll ranges to them.
 */
#include "QelWorkDayDiagram.h"

#include "QelWeekCalendarGrid.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace qel {

namespace {

// The line lies in a gap after each cell, outside the rectangle CellRect() returns, so positions,
// hit tests and scroll ranges all have to add it.
constexpr int kLinia = 1;   // grid line width

} // namespace

TQelWorkDayDiagram::TQelWorkDayDiagram(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Eight rows are the header and seven days; the two columns are the day names and one column
    // that stays even without data.
    rowHeights_.assign(8, data_.DefaultRowHeight);
    rowHeights_[0] = 24;
    colWidths_.assign(2, defaultColWidth_);
    colWidths_[0] = 32;
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollBars();
}

TQelWorkDayDiagram::~TQelWorkDayDiagram() = default;

void TQelWorkDayDiagram::DeleteDutyData(TDutyData* ADutyData)
{
    // MouseDuty() hands out this pointer, so it is dropped before the duty goes.
    if (press_.Duty == ADutyData)
        press_.Duty = nullptr;
    data_.DeleteDutyData(ADutyData);
    viewport()->update();
}

void TQelWorkDayDiagram::ClearColumnList()
{
    press_.Duty = nullptr;
    data_.ClearColumnList();
}

void TQelWorkDayDiagram::ClearWorkDayDiagram()
{
    ClearColumnList();
    UpdateWorkDayDiagram();
}

void TQelWorkDayDiagram::UpdateWorkDayDiagram()
{
    // One extra for the day column, and never fewer than two: no data columns give 2, three give
    // 4. The resize keeps widths already set and gives only added columns the default.
    const int n = std::max<int>(static_cast<int>(data_.ColumnList().size()) + 1, 2);
    colWidths_.resize(n, defaultColWidth_);
    UpdateScrollBars();
    viewport()->update();
}

void TQelWorkDayDiagram::SetDefaultRowHeight(int AValue)
{
    data_.DefaultRowHeight = AValue;
    std::fill(rowHeights_.begin(), rowHeights_.end(), AValue);
    rowHeights_[0] = 24;
    UpdateScrollBars();
    viewport()->update();
}

void TQelWorkDayDiagram::SetDefaultColWidth(int AValue)
{
    defaultColWidth_ = AValue;
    std::fill(colWidths_.begin(), colWidths_.end(), AValue);
    colWidths_[0] = 32;
    UpdateScrollBars();
    viewport()->update();
}

void TQelWorkDayDiagram::SetRowHeight(int ARow, int AValue)
{
    // at() throws on a row out of range before anything has changed.
    rowHeights_.at(ARow) = AValue;
    UpdateScrollBars();
    viewport()->update();
}

void TQelWorkDayDiagram::SetColWidth(int ACol, int AValue)
{
    colWidths_.at(ACol) = AValue;
    UpdateScrollBars();
    viewport()->update();
}

int TQelWorkDayDiagram::RowWidth() const
{
    return std::accumulate(colWidths_.begin() + 1, colWidths_.end(), 0);
}

int TQelWorkDayDiagram::ColHeight() const
{
    return std::accumulate(rowHeights_.begin() + 1, rowHeights_.end(), 0);
}

void TQelWorkDayDiagram::UpdateScrollBars()
{
    // One line follows each column: widths 32 and 172 make 32 + 1 + 172 + 1 = 206, so a viewport
    // 200 wide scrolls from 0 to 6. A viewport larger than the grid gets the range 0 to 0.
    const int szer = colWidths_[0] + kLinia + RowWidth() + kLinia * (ColCount() - 1);
    const int wys = rowHeights_[0] + kLinia + ColHeight() + kLinia * (RowCount() - 1);
    const QSize v = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, szer - v.width()));
    horizontalScrollBar()->setPageStep(v.width());
    verticalScrollBar()->setRange(0, std::max(0, wys - v.height()));
    verticalScrollBar()->setPageStep(v.height());
}

void TQelWorkDayDiagram::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

QRect TQelWorkDayDiagram::CellRect(int ACol, int ARow) const
{
    // The fixed column and row stay; the others scroll.
    int x = 0;
    if (ACol > 0) {
        // With widths 32, 172 and 172 and no scrolling, column 2 starts at 32 + 1 + 172 + 1 = 206;
        // scrolling by 50 moves it to 156.
        x = colWidths_[0] + kLinia - horizontalScrollBar()->value();
        for (int c = 1; c < ACol; ++c)
            x += colWidths_[c] + kLinia;
    }
    int y = 0;
    if (ARow > 0) {
        y = rowHeights_[0] + kLinia - verticalScrollBar()->value();
        for (int r = 1; r < ARow; ++r)
            y += rowHeights_[r] + kLinia;
    }
    return QRect(x, y, colWidths_.at(ACol), rowHeights_.at(ARow));
}

QPoint TQelWorkDayDiagram::PointAt(int ACol, int ARow, int AMinute) const
{
    const QRect r = CellRect(ACol, ARow);
    // Scales the minute to whole pixels: with a day starting at minute 480 and lasting 600, minute
    // 780 in a row 60 high gives 300 * 60 / 600 = 30. The test avoids a division by zero and falls
    // back to the row's top.
    const int y = data_.MinutesPerDay > 0
                      ? (AMinute - data_.StartMinuteOfDay) * r.height() / data_.MinutesPerDay
                      : 0;
    return QPoint(r.left() + r.width() / 2, r.top() + y);
}

void TQelWorkDayDiagram::CellAt(const QPoint& APoint, int& ACol, int& ARow) const
{
    ACol = -1;
    ARow = -1;
    // A scrolled column can lie under the fixed one, so columns from 1 on count only from the
    // fixed column's width onwards. A cell's range includes the grid line after it, and a point
    // past the last column leaves -1.
    for (int c = 0; c < ColCount(); ++c)
        if (const QRect r = CellRect(c, 0); APoint.x() >= r.left() && APoint.x() < r.left() + r.width() + kLinia &&
                                            (c == 0 || APoint.x() >= colWidths_[0]))
            ACol = c;
    for (int r = 0; r < RowCount(); ++r)
        if (const QRect k = CellRect(0, r); APoint.y() >= k.top() && APoint.y() < k.top() + k.height() + kLinia &&
                                            (r == 0 || APoint.y() >= rowHeights_[0]))
            ARow = r;
}

void TQelWorkDayDiagram::PressAt(const QPoint& APoint)
{
    int c = -1, r = -1;
    CellAt(APoint, c, r);
    if (c >= 1 && r >= 1) {
        // The bars as the next paint places them: a press before the first
        // paint of a reload finds its duty too.
        data_.LayoutCell(c, r);
        press_ = data_.Press(c, r, APoint.y() - CellRect(c, r).top(), rowHeights_[r]);
    } else {
        // A press on a header or outside the grid starts from a fresh record, so nothing of the
        // previous press remains.
        press_ = TDiagramPress{};
        press_.Col = c;
        press_.Row = r;
    }
}

void TQelWorkDayDiagram::mousePressEvent(QMouseEvent* event)
{
    PressAt(event->position().toPoint());
    dragFrom_ = press_.Row == 0 && press_.Col >= 1 ? press_.Col : -1;
    if (OnMouseDown)
        OnMouseDown();
    QAbstractScrollArea::mousePressEvent(event);
}

void TQelWorkDayDiagram::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    int c = -1, r = -1;
    CellAt(event->position().toPoint(), c, r);
    // A move needs a press and a release on two different column headers. It returns before
    // clicked(), so moving a column is not also reported as a click.
    if (dragFrom_ >= 1 && r == 0 && c >= 1 && c != dragFrom_) {
        const int od = dragFrom_;
        dragFrom_ = -1;
        data_.MoveColumn(od, c);
        viewport()->update();
        if (OnColumnMoved)
            OnColumnMoved(od, c);
        return;
    }
    dragFrom_ = -1;
    emit clicked();
}

void TQelWorkDayDiagram::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double click and release, so clicked() normally comes both before
    // and after doubleClicked().
    PressAt(event->position().toPoint());
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void TQelWorkDayDiagram::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QColor linia = palette().color(QPalette::Mid);
    const QColor stale = palette().color(QPalette::Button);
    // Scrolled cells first, then the fixed row and column over them.
    auto komorka = [&](int c, int r) {
        const QRect rect = CellRect(c, r);
        if (!rect.intersects(viewport()->rect()))
            return;
        p.save();
        // Widened by one pixel to let the two grid lines through; the second clip below narrows it
        // again, so text and bars stay inside the cell.
        p.setClipRect(rect.adjusted(0, 0, kLinia, kLinia));
        if (c == 0 || r == 0)
            p.fillRect(rect, stale);
        p.setPen(linia);
        p.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
        p.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
        p.setClipRect(rect);
        DrawCell(p, c, r, rect);
        p.restore();
    };
    for (int r = 1; r < RowCount(); ++r)
        for (int c = 1; c < ColCount(); ++c)
            komorka(c, r);
    for (int c = 1; c < ColCount(); ++c)
        komorka(c, 0);
    for (int r = 1; r < RowCount(); ++r)
        komorka(0, r);
    komorka(0, 0);
}

void TQelWorkDayDiagram::DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect)
{
    if (ACol == 0 && ARow == 0)
        return;
    if (ACol == 0 || ARow == 0) {
        QString tekst;
        if (ACol == 0) {
            p.setFont(DayNameFont);
            tekst = QLocale(QLocale::Polish, QLocale::Poland).dayName(data_.DayOfRow(ARow), QLocale::ShortFormat);
        } else {
            p.setFont(ColumnNameFont);
            if (const TColumnData* k = data_.ColumnAt(ACol))
                tekst = QString::fromStdString(k->ColumnName);
        }
        const QFontMetrics fm(p.font());
        const int x = ARect.left() + (ARect.width() - fm.horizontalAdvance(tekst)) / 2;
        const int y = ARect.top() + (ARect.height() - fm.height()) / 2;
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRect(x, y, fm.horizontalAdvance(tekst) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, tekst);
        return;
    }
    for (const TDutyBar& bar : data_.LayoutCell(ACol, ARow)) {
        TDutyData& d = *bar.Duty;
        const TDiagramRect b = TWorkDayDiagramData::BarRect(ARect.left(), ARect.top(), ARect.width(), bar);
        // A QRect built from two points includes both corners, hence the minus one: edges 10 and
        // 50 give a width of 40.
        const QRect rect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1));
        const QColor kolor = QelColorToQColor(d.Color);
        const int hh = bar.Height / 2;
        if (!FillDuty) {
            p.setPen(kolor);
            p.setBrush(Qt::NoBrush);
            // A one pixel outline falls just outside the right and bottom edges, so the rectangle
            // is shrunk by one to keep it on the bar.
            p.drawRect(rect.adjusted(0, 0, -1, -1));
        } else if (FillCircle) {
            // The capsule: two half circles joined by the top and bottom lines.
            QPainterPath kapsula;
            kapsula.addRoundedRect(QRectF(rect), hh, hh);
            p.setPen(QPen(kolor, 1));
            p.setBrush(kolor);
            p.drawPath(kapsula);
        } else
            p.fillRect(rect, kolor);
        p.setPen(palette().color(QPalette::Text));
        p.setFont(TimeDesriptionFont);
        const QString godziny = QString::fromStdString(TWorkDayDiagramData::HoursText(d, WorkDayDiagramDateDisplay));
        if (!godziny.isEmpty()) {
            const QFontMetrics fm(p.font());
            // drawText() takes the baseline, so adding the ascent puts the top of the text 5
            // pixels above the bar's middle: a height of 30 gives 15 - 5 = 10 below its top.
            p.drawText(b.Left + 3, b.Top + hh - 5 + fm.ascent(), godziny);
        }
        if (OnDutyDataDraw) {
            p.setFont(DataFont);
            OnDutyDataDraw(p, d, ACol, ARow, rect);
        }
    }
}

} // namespace qel
