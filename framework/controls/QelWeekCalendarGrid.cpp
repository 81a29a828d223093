/*
 * Draws a week of duties as bars on a grid of seven day rows and 24 hour columns, and turns mouse
 * presses and menu choices into calls on calendar_. The duties, the caption and the rules for
 * which commands are allowed live in calendar_; the widget copies the caption to its label and the
 * permissions to its menu actions. Since nothing here keeps these in step by itself, the methods
 * that change calendar_ also refresh the parts of the view they affect. Painting and hit testing
 * share Area, HourColumnWidth and RowHeight, so a change of layout has to go through these.
 */
#include "QelWeekCalendarGrid.h"

#include "QelActions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace qel {

// Red is in the lowest byte and blue in the third, the reverse of the usual 0xRRGGBB: 0x0000FF
// gives pure red and 0x800000 gives (0, 0, 128).
QColor QelColorToQColor(TQelColor value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

TQelColor QColorToQelColor(const QColor& colour)
{
    return QelRgb(colour.red(), colour.green(), colour.blue());
}

TQelWeekCalendarGrid::TQelWeekCalendarGrid(QWidget* parent) : QWidget(parent)
{
    resize(549, 203 + kLabelHeight);
    setMinimumSize(kDayColumnWidth + 25 * 8, 8 * 12 + kLabelHeight);
    label_ = new QLabel(this);
    label_->setObjectName("lblWeekCalendarDisplay");
    label_->setAutoFillBackground(true);
    QPalette p = label_->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Inactive, QPalette::Window).darker(110));
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label_->setPalette(p);
    QFont f = label_->font();
    f.setPointSize(10);
    label_->setFont(f);

    menu_ = new QMenu(this);
    actNowy_ = menu_->addAction("Nowy");
    actEdycja_ = menu_->addAction("Edycja");
    menu_->addSeparator();
    actUsun_ = menu_->addAction("Usuń");
    menu_->addSeparator();
    actKopiuj_ = menu_->addAction("Kopiuj");
    actWklej_ = menu_->addAction("Wklej");
    connect(actNowy_, &QAction::triggered, this, [this] { Run(&TQelWeekCalendar::Nowy); });
    connect(actEdycja_, &QAction::triggered, this, [this] { Run(&TQelWeekCalendar::Edycja); });
    connect(actUsun_, &QAction::triggered, this, [this] { Run(&TQelWeekCalendar::Usun); });
    connect(actKopiuj_, &QAction::triggered, this, [this] { Run(&TQelWeekCalendar::Kopiuj); });
    connect(actWklej_, &QAction::triggered, this, [this] { Run(&TQelWeekCalendar::Wklej); });
    // Lets calendar_ put a yes/no question without knowing about Qt. Closing the box in any way
    // other than Yes counts as no.
    calendar_.Ask = [this](const std::string& question) {
        return QMessageBox::question(this, windowTitle(), QString::fromStdString(question)) == QMessageBox::Yes;
    };
    // Sets the actions from calendar_'s starting state; until then they are all enabled, as
    // QAction's default is.
    RefreshMenu();
}

TQelWeekCalendarGrid::~TQelWeekCalendarGrid() = default;

void TQelWeekCalendarGrid::SetReadOnly(bool value)
{
    calendar_.ReadOnly = value;
    RefreshMenu();
    update();
}

bool TQelWeekCalendarGrid::DisplayVisible() const
{
    // isHidden and not isVisible: a label whose window is not shown yet is invisible but not
    // hidden, and should still count as switched on.
    return !label_->isHidden();
}

void TQelWeekCalendarGrid::SetDisplayVisible(bool value)
{
    label_->setVisible(value);
    // The label's strip belongs to the grid while the label is hidden, so rows move and have to be
    // redrawn.
    update();
}

void TQelWeekCalendarGrid::SetDisplayCaption(const std::string& text)
{
    calendar_.SetDisplayCaption(text);
    label_->setText(QString::fromStdString(text));
}

void TQelWeekCalendarGrid::ClearDuties()
{
    calendar_.ClearDuties();
    label_->clear();
    update();
}

void TQelWeekCalendarGrid::UpdateDisplay()
{
    // calendar_ works out the caption first; only then is there a new text to copy to the label.
    calendar_.UpdateDisplay();
    label_->setText(QString::fromStdString(calendar_.DisplayCaption()));
}

QRect TQelWeekCalendarGrid::Area() const
{
    const int top = label_->isHidden() ? 0 : kLabelHeight;
    return QRect(0, top, width(), height() - top);
}

int TQelWeekCalendarGrid::HourColumnWidth() const
{
    const int w = width();
    // Rounds to the nearest width, then steps back while 25 such columns exceed the room: for 390
    // pixels, 15.6 rounds to 16, 25 * 16 = 400 is too wide, so the result is 15. At least 1 is
    // returned, however narrow the widget.
    int column = static_cast<int>(std::lround((w - kDayColumnWidth) / 25.0));
    while (column > 1 && 25 * column + kDayColumnWidth > w)
        --column;
    return std::max(column, 1);
}

int TQelWeekCalendarGrid::RowHeight() const
{
    // Eight rows: the hour headings and seven days. The lower limit of 1 keeps the height positive
    // when the widget is very low.
    return std::max(Area().height() / 8, 1);
}

void TQelWeekCalendarGrid::paintEvent(QPaintEvent*)
{
    // The label is placed on each paint, so it follows the widget's width without a resize
    // handler.
    label_->setGeometry(0, 0, width(), kLabelHeight);
    QPainter p(this);
    const QRect area = Area();
    const int cw = HourColumnWidth(), rh = RowHeight();
    const int x0 = kDayColumnWidth + 1;
    // Columns and rows are one pixel further apart than their size, which leaves room for the grid
    // lines. Row 0 holds the hours, rows 1 to 7 the days.
    auto columnX = [&](int hour) { return x0 + hour * (cw + 1); };
    auto rowY = [&](int row) { return area.top() + row * (rh + 1); };
    p.fillRect(area, palette().color(QPalette::Base));
    const QColor face = palette().color(QPalette::Button);
    p.setPen(palette().color(QPalette::Mid));
    for (int h = 0; h < 24; ++h) {
        const QRect cell(columnX(h), rowY(0), cw, rh);
        p.fillRect(cell, face);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(cell, Qt::AlignCenter, QString::number(h));
        p.drawLine(cell.center().x(), cell.bottom() - 10, cell.center().x(), cell.bottom());
    }
    for (int d = 1; d <= 7; ++d) {
        const QRect cell(0, rowY(d), kDayColumnWidth, rh);
        p.fillRect(cell, face);
        p.setPen(d == 7 ? QColor(Qt::red) : QColor(Qt::blue));
        p.drawText(cell.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(DayName(d)));
    }
    p.setPen(palette().color(QPalette::Mid));
    for (int h = 0; h <= 25; ++h)
        p.drawLine(kDayColumnWidth + h * (cw + 1), area.top(), kDayColumnWidth + h * (cw + 1), rowY(8));
    for (int r = 0; r <= 8; ++r)
        p.drawLine(0, rowY(r) - 1, columnX(24), rowY(r) - 1);
    // Bars are drawn last and in list order, so they cover the grid, and a later duty covers an
    // earlier one where they overlap.
    for (int i = 0; i < calendar_.DayDutiesList.Count(); ++i) {
        const TQelDutyHours& d = *calendar_.DayDutiesList.Duty(i);
        const QColor colour = QelColorToQColor(DutyBarColor(d, calendar_.DutyTypesColor, calendar_.DisabledDutyColor));
        // One duty can give several bars, each in the row of its own day.
        for (const TQelDutyPiece& piece : DutyPieces(d)) {
            // The hour picks the column and the minutes a share of its width: 510 minutes is 8:30,
            // so with cw = 20 the bar starts at columnX(8) + 10. An end of 1440 gives columnX(24),
            // the right edge of the day.
            const int left = columnX(piece.fromMinutes / 60) + (piece.fromMinutes % 60) * cw / 60;
            const int right = columnX(piece.toMinutes / 60) + (piece.toMinutes % 60) * cw / 60;
            // A piece too short for a whole pixel still gets width 1, so it stays visible.
            const QRect bar(left, rowY(piece.day) + 3, std::max(right - left, 1), rh - 6);
            p.fillRect(bar, colour);
            p.setPen(Qt::black);
            p.drawRect(bar);
            p.drawText(bar.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(d.FsDrawDescription));
        }
    }
}

// Takes widget coordinates and ignores points on the label, the hour headings or the day names.
void TQelWeekCalendarGrid::PressAt(const QPoint& point)
{
    const QRect area = Area();
    const int rh = RowHeight();
    // Divides by the same rh + 1 step that paintEvent uses: 60 pixels below the top with rh = 24
    // is 60 / 25 = 2, the second day.
    const int row = (point.y() - area.top()) / (rh + 1);
    // The test of y against the top is needed besides the row test, as integer division rounds
    // towards zero and a point just above the area would also give row 0.
    if (point.y() < area.top() || row < 1 || row > 7 || point.x() <= kDayColumnWidth)
        return;
    int hour = 0, minute = 0;
    HourAndMinuteAt(point.x(), kDayColumnWidth, HourColumnWidth(), 1, hour, minute);
    RunHandler([&] { calendar_.Press(row, hour, minute); });
    label_->setText(QString::fromStdString(calendar_.DisplayCaption()));
    RefreshMenu();
}

QMenu* TQelWeekCalendarGrid::PopupMenu()
{
    // Refreshed on each request, because the permissions may have changed in calendar_ since the
    // last refresh.
    RefreshMenu();
    return menu_;
}

void TQelWeekCalendarGrid::mousePressEvent(QMouseEvent* event)
{
    // Runs for each mouse button, so a right click has passed its day and time to calendar_ before
    // the context menu acts on them.
    PressAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void TQelWeekCalendarGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (calendar_.ReadOnly)
        return;
    PopupMenu()->popup(event->globalPos());
}

// Copies calendar_'s answer to the actions. It has to be called after each change that can affect
// that answer, as the actions do not follow calendar_ themselves.
void TQelWeekCalendarGrid::RefreshMenu()
{
    const TQelWeekCalendar::MenuState m = calendar_.Menu();
    actNowy_->setEnabled(m.nowy);
    actEdycja_->setEnabled(m.edycja);
    actUsun_->setEnabled(m.usun);
    actKopiuj_->setEnabled(m.kopiuj);
    actWklej_->setEnabled(m.wklej);
}

// The common path of the five menu commands. The caption, the menu and the bars are brought up to
// date after the command, because it may change any of them.
void TQelWeekCalendarGrid::Run(void (TQelWeekCalendar::*command)())
{
    RunHandler([&] { (calendar_.*command)(); });
    label_->setText(QString::fromStdString(calendar_.DisplayCaption()));
    RefreshMenu();
    update();
}

} // namespace qel
