#pragma once
// The work-day diagram: one week of duties as bars, a row per day (their
// short names in the first column) and a column per person (the header in
// the first row); a bar's place and height follow the duty's start and
// length. The rules live in TWorkDayDiagramData (Data()); the widget sizes
// the rows and columns, scrolls, paints and routes the mouse.
#include "QelWorkDayDiagramData.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <functional>
#include <vector>

class QPainter;

namespace qel {

class TQelWorkDayDiagram : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TQelWorkDayDiagram(QWidget* parent = nullptr);
    ~TQelWorkDayDiagram() override;

    TWorkDayDiagramData& Data() { return data_; }
    const TWorkDayDiagramData& Data() const { return data_; }

    QFont DayNameFont, ColumnNameFont, TimeDesriptionFont, DataFont;
    bool FillDuty = false;
    bool FillCircle = false;
    TWorkDayDiagramDateDisplay WorkDayDiagramDateDisplay = TWorkDayDiagramDateDisplay::wddFrom;
    // Owner drawing after the duty's own, in DataFont.
    std::function<void(QPainter&, TDutyData&, int ACol, int ARow, const QRect&)> OnDutyDataDraw;
    std::function<void(int AFrom, int ATo)> OnColumnMoved;
    std::function<void()> OnMouseDown;

    TDutyData& NewDutyData(const std::string& AColumnIdent, const std::string& AColumnName, int ADayOfWeek,
                           TDateTime AStartHour, int AMinutesToEnd)
    {
        return data_.NewDutyData(AColumnIdent, AColumnName, ADayOfWeek, AStartHour, AMinutesToEnd);
    }
    void DeleteDutyData(TDutyData* ADutyData);
    void ClearColumnList();
    void ClearWorkDayDiagram();
    // The grid's columns follow the columns; repaints.
    void UpdateWorkDayDiagram();

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    // Sets every row, then the header row back to 24.
    void SetDefaultRowHeight(int AValue);
    // Sets every column, then the day column back to 32.
    void SetDefaultColWidth(int AValue);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetRowHeight(int ARow, int AValue);
    int RowHeight(int ARow) const { return rowHeights_.at(ARow); }
    void SetColWidth(int ACol, int AValue);
    int ColWidth(int ACol) const { return colWidths_.at(ACol); }
    // Sums of the widths of columns 1.. and of the heights of rows 1..
    int RowWidth() const;
    int ColHeight() const;

    // The cell's rectangle in the viewport (scrolled).
    QRect CellRect(int ACol, int ARow) const;
    // The viewport point at minute AMinute of day row ARow in grid column ACol.
    QPoint PointAt(int ACol, int ARow, int AMinute) const;
    // The last press.
    const TDiagramPress& LastPress() const { return press_; }
    TDutyData* MouseDuty() const { return press_.Duty; }
    // A press at a viewport point (what the mouse does).
    void PressAt(const QPoint& APoint);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CellAt(const QPoint& APoint, int& ACol, int& ARow) const;
    void DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect);
    void UpdateScrollBars();

    TWorkDayDiagramData data_;
    std::vector<int> rowHeights_;
    std::vector<int> colWidths_;
    int defaultColWidth_ = 172;
    TDiagramPress press_;
    int dragFrom_ = -1;
};

} // namespace qel
