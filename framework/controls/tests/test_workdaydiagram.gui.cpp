// The work-day diagram drawn offscreen: the bars in their colours in their
// person's column and day row, the owner's drawing over them, a click
// finding the duty and a dragged header renumbering the columns.
#include "QelWorkDayDiagram.h"
#include "support/QtTestApp.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// A time of day as the fraction of a day that TDateTime uses: H(12) is 720 / 1440 = 0.5.
TDateTime H(int h, int m = 0)
{
    return (h * 60 + m) / 1440.0;
}

TEST(WorkDayDiagramWidget, DrawsTheBarsAndRoutesTheMouse)
{
    TQelWorkDayDiagram g;
    g.resize(560, 720);
    g.FillDuty = true;
    g.WorkDayDiagramDateDisplay = TWorkDayDiagramDateDisplay::wddAll;
    g.Data().MinDataHeight = 13;
    // A day row of 80 pixels stands for 1440 minutes, which fixes the bar heights expected below.
    g.SetDefaultRowHeight(80);
    TDutyData& a = g.NewDutyData("7", "Nowak Jan", 1, H(8), 8 * 60);
    a.Color = QelRgb(166, 202, 240);
    TDutyData& b = g.NewDutyData("9", "Kowalska Anna", 3, H(12), 6 * 60);
    b.Color = QelRgb(255, 244, 244);
    std::vector<std::string> narysowane;
    // Adds one entry for each bar drawn, so the comparison below also shows that each bar is
    // painted once and in which order.
    g.OnDutyDataDraw = [&](QPainter&, TDutyData& d, int c, int r, const QRect& rect) {
        narysowane.push_back(std::to_string(c) + "/" + std::to_string(r) + " " + d.ColumnData->ColumnName + " " +
                             std::to_string(rect.width()) + "x" + std::to_string(rect.height()));
    };
    g.UpdateWorkDayDiagram();
    // One header column and two persons make 3, one header row and seven days make 8. The sizes
    // leave the headers out: 560 is 7 * 80.
    EXPECT_EQ(std::vector<int>({g.ColCount(), g.RowCount(), g.RowWidth(), g.ColHeight()}),
              std::vector<int>({3, 8, 344, 560}));

    const QImage obraz = g.viewport()->grab().toImage();
    // Right in the bar, away from the hours text at its left.
    auto piksel = [&](int c, int r, int minuta) {
        return obraz.pixelColor(g.CellRect(c, r).right() - 12, g.PointAt(c, r, minuta).y());
    };
    // The first bar covers 08:00 to 16:00 and the second 12:00 to 18:00, so 17:00 lies inside the
    // second and past the first. The misses probe the wrong column and the times before and after
    // a bar.
    EXPECT_EQ(piksel(1, 1, 15 * 60), QColor(166, 202, 240));
    EXPECT_EQ(piksel(2, 3, 17 * 60), QColor(255, 244, 244));
    EXPECT_NE(piksel(1, 3, 17 * 60), QColor(255, 244, 244));
    EXPECT_NE(piksel(1, 1, 4 * 60), QColor(166, 202, 240));
    EXPECT_NE(piksel(1, 1, 17 * 60), QColor(166, 202, 240));
    // 8 hours of a 80-pixel day: 27 pixels; the bar is the column less 6.
    EXPECT_EQ(narysowane, (std::vector<std::string>{"1/1 Nowak Jan 166x27", "2/3 Kowalska Anna 166x20"}));

    QSignalSpy klik(&g, &TQelWorkDayDiagram::clicked);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.PointAt(2, 3, 14 * 60));
    EXPECT_EQ(klik.count(), 1);
    // Compares addresses: the click must find the very object NewDutyData returned.
    EXPECT_EQ(g.MouseDuty(), &b);
    EXPECT_EQ(g.LastPress().DayOfWeek, 3);
    // A click on free time resets the found duty to null instead of keeping the last one.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.PointAt(2, 2, 14 * 60));
    EXPECT_EQ(g.MouseDuty(), nullptr);

    std::vector<int> przeniesione;
    g.OnColumnMoved = [&](int od, int doK) { przeniesione = {od, doK}; };
    // Both points are taken before the drag, while the columns still have their first order.
    const QPoint naglowek1 = g.CellRect(1, 0).center(), naglowek2 = g.CellRect(2, 0).center();
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, naglowek1);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, naglowek2);
    EXPECT_EQ(przeniesione, (std::vector<int>{1, 2}));
    // The move renumbers both columns, and the duties see it through their ColumnData.
    EXPECT_EQ(std::vector<int>({a.ColumnData->ColumnIndex, b.ColumnData->ColumnIndex}), std::vector<int>({2, 1}));

    g.ClearWorkDayDiagram();
    // An empty diagram still reports two columns, not just the header.
    EXPECT_EQ(std::vector<int>({g.ColCount(), static_cast<int>(g.Data().AllDutyDataList().size())}),
              std::vector<int>({2, 0}));
    EXPECT_EQ(g.MouseDuty(), nullptr);
}

} // namespace
