#pragma once
// The week calendar grid: one week of duties as coloured bars, a row per
// weekday and a column per hour, with the label of the point or duty under
// the mouse above it and the pop-up menu "Nowy", "Edycja", "Usuń",
// "Kopiuj", "Wklej". The rules live in TQelWeekCalendar (Calendar()).
#include "QelWeekCalendar.h"

#include <QColor>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;

namespace qel {

// A stored Windows RGB value (0x00BBGGRR) as a Qt colour, and back.
QColor QelColorToQColor(TQelColor value);
TQelColor QColorToQelColor(const QColor& colour);

class TQelWeekCalendarGrid : public QWidget {
    Q_OBJECT
public:
    explicit TQelWeekCalendarGrid(QWidget* parent = nullptr);
    ~TQelWeekCalendarGrid() override;

    TQelWeekCalendar& Calendar() { return calendar_; }
    const TQelWeekCalendar& Calendar() const { return calendar_; }

    bool ReadOnly() const { return calendar_.ReadOnly; }
    void SetReadOnly(bool value);
    bool DisplayVisible() const;
    void SetDisplayVisible(bool value);
    std::string GetDisplayCaption() const { return calendar_.DisplayCaption(); }
    void SetDisplayCaption(const std::string& text);
    void ClearDuties();
    void UpdateDisplay();

    // The layout: the day-name column, the hour column width and the row
    // height of the painted area.
    static constexpr int kDayColumnWidth = 80;
    static constexpr int kLabelHeight = 20;
    int HourColumnWidth() const;
    int RowHeight() const;
    // A press at a point of the painted area (what a mouse press does).
    void PressAt(const QPoint& point);
    // The pop-up menu as it would open now (its items enabled by the state).
    QMenu* PopupMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRect Area() const;
    void RefreshMenu();
    void Run(void (TQelWeekCalendar::*command)());

    TQelWeekCalendar calendar_;
    QLabel* label_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* actNowy_ = nullptr;
    QAction* actEdycja_ = nullptr;
    QAction* actUsun_ = nullptr;
    QAction* actKopiuj_ = nullptr;
    QAction* actWklej_ = nullptr;
};

} // namespace qel
