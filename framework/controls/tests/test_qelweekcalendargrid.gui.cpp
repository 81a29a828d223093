// The week calendar grid drawn offscreen: bars in their colours on their
// rows (a Sunday duty past midnight continuing on Monday), the label of a
// press, the pop-up menu's items by caption, and read-only disabling them.
#include "QelWeekCalendarGrid.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace qel;

namespace {

// The centre of the cell of a day's row at a time, in widget coordinates.
QPoint At(const TQelWeekCalendarGrid& g, int day, int hour, int minute)
{
    const int cw = g.HourColumnWidth(), rh = g.RowHeight();
    const int x = TQelWeekCalendarGrid::kDayColumnWidth + 1 + hour * (cw + 1) + minute * (cw + 1) / 60;
    const int y = TQelWeekCalendarGrid::kLabelHeight + day * (rh + 1) + rh / 2;
    return {x, y};
}

std::map<std::string, bool> MenuItems(TQelWeekCalendarGrid& g)
{
    std::map<std::string, bool> items;
    for (QAction* a : g.PopupMenu()->actions())
        if (!a->isSeparator())
            items[a->text().toStdString()] = a->isEnabled();
    return items;
}

TEST(WeekCalendarGrid, DrawsTheBarsAndRoutesAPress)
{
    TQelWeekCalendarGrid g;
    g.resize(800, 260);
    g.Calendar().DutyTypesColor = {{"ZIE", "clGreen"}};
    g.Calendar().UserAddNewDuty(std::make_unique<TQelDutyHours>(1, 7, 22 * 60, 240, "ZIE"));
    g.Calendar().UserAddNewDuty(std::make_unique<TQelDutyHours>(2, 3, 8 * 60, 240, "BRAK"));
    const QImage image = g.grab().toImage();
    const QColor green(0, 128, 0), sky(166, 202, 240);
    EXPECT_EQ(image.pixelColor(At(g, 7, 23, 0)), green);
    EXPECT_EQ(image.pixelColor(At(g, 1, 1, 0)), green);
    EXPECT_NE(image.pixelColor(At(g, 1, 3, 0)), green);
    EXPECT_EQ(image.pixelColor(At(g, 3, 10, 0)), sky);
    EXPECT_NE(image.pixelColor(At(g, 2, 10, 0)), sky);

    g.PressAt(At(g, 2, 9, 52));
    EXPECT_EQ(g.findChild<QLabel*>("lblWeekCalendarDisplay")->text().toStdString(), " Wtorek 09:45");
    EXPECT_EQ(MenuItems(g), (std::map<std::string, bool>{
                                {"Nowy", true}, {"Edycja", false}, {"Usuń", false}, {"Kopiuj", false}, {"Wklej", false}}));
    g.PressAt(At(g, 3, 10, 0));
    EXPECT_EQ(MenuItems(g), (std::map<std::string, bool>{
                                {"Nowy", false}, {"Edycja", true}, {"Usuń", true}, {"Kopiuj", true}, {"Wklej", false}}));
    g.SetReadOnly(true);
    EXPECT_EQ(MenuItems(g), (std::map<std::string, bool>{
                                {"Nowy", false}, {"Edycja", false}, {"Usuń", false}, {"Kopiuj", false}, {"Wklej", false}}));
}

TEST(WeekCalendarGrid, StoredColourRoundTrips)
{
    EXPECT_EQ(QelColorToQColor(0x0080DEFF), QColor(0xFF, 0xDE, 0x80));
    EXPECT_EQ(QColorToQelColor(QColor(0xFF, 0xDE, 0x80)), 0x0080DEFFu);
}

} // namespace
