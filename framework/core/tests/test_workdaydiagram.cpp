#include "QelWorkDayDiagramData.h"

#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace qel;

namespace {

TDateTime H(int h, int m = 0)
{
    return (h * 60 + m) / 1440.0;
}

// The message a call raised, "" when none.
template <class F>
std::string Blad(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

struct Dyzur {
    int dzien;
    int od;       // minute of the day
    int minuty;
};

// The starts (day, minute) of a column's list, in order.
std::vector<std::pair<int, int>> Kolejnosc(const TColumnData& k)
{
    std::vector<std::pair<int, int>> out;
    for (const auto& d : k.DutyDataList)
        out.emplace_back(d->DayOfWeek, static_cast<int>(std::llrint(d->StartHour * 1440)) + d->MinutesToEnd * 10000);
    return out;
}

class Pochodny : public TDutyData {
public:
    explicit Pochodny(int& zniszczone) : zniszczone_(zniszczone) {}
    ~Pochodny() override { ++zniszczone_; }

private:
    int& zniszczone_;
};

} // namespace

TEST(WorkDayDiagram, OverlapOfAProposedDutyAgainstTheColumn)
{
    struct Przypadek {
        const char* opis;
        Dyzur istniejacy;
        Dyzur nowy;
        bool zachodzi;
    };
    const Przypadek przypadki[] = {
        {"touching ends", {1, 8 * 60, 240}, {1, 12 * 60, 240}, false},
        {"one minute over", {1, 8 * 60, 241}, {1, 12 * 60, 240}, true},
        {"inside", {2, 8 * 60, 480}, {2, 10 * 60, 30}, true},
        {"another day", {2, 8 * 60, 480}, {3, 8 * 60, 480}, false},
        {"Sunday night into Monday", {7, 22 * 60, 240}, {1, 60, 60}, true},
        {"Monday morning against Sunday night", {1, 60, 60}, {7, 22 * 60, 240}, true},
        {"Sunday night ending when Monday starts", {7, 22 * 60, 180}, {1, 60, 60}, false},
        {"zero length at the same minute", {4, 9 * 60, 60}, {4, 9 * 60, 0}, false},
        {"zero length against zero length", {4, 9 * 60, 0}, {4, 9 * 60, 0}, false},
    };
    for (const Przypadek& p : przypadki) {
        TWorkDayDiagramData d;
        d.NewDutyData("7", "Nowak Jan", p.istniejacy.dzien, H(0, p.istniejacy.od), p.istniejacy.minuty);
        const std::string blad =
            Blad([&] { d.NewDutyData("7", "Nowak Jan", p.nowy.dzien, H(0, p.nowy.od), p.nowy.minuty); });
        EXPECT_EQ(blad, p.zachodzi ? "Dyżur zachodzi na istniejący" : "") << p.opis;
        // A refused duty leaves the diagram as it was.
        EXPECT_EQ(d.AllDutyDataList().size(), p.zachodzi ? 1u : 2u) << p.opis;
        EXPECT_EQ(d.ColumnList().front()->DutyDataList.size(), p.zachodzi ? 1u : 2u) << p.opis;
    }
}

TEST(WorkDayDiagram, CheckingAnEditedDutyLeavesItselfOut)
{
    TWorkDayDiagramData d;
    TDutyData& a = d.NewDutyData("1", "A", 3, H(8), 240);
    d.NewDutyData("1", "A", 3, H(13), 60);
    const TColumnData& k = *d.ColumnList().front();
    EXPECT_EQ(Blad([&] { k.CheckDutyData(3, H(9), 240, &a); }), "");
    EXPECT_EQ(Blad([&] { k.CheckDutyData(3, H(9), 241 + 180, &a); }), "Dyżur zachodzi na istniejący");
}

TEST(WorkDayDiagram, ColumnsAndTheOrderOfDuties)
{
    TWorkDayDiagramData d;
    d.NewDutyData("5", "Kowalska Anna", 2, H(10), 60);
    d.NewDutyData("3", "Nowak Jan", 1, H(8), 60);
    d.NewDutyData("5", "Kowalska Anna", 1, H(12), 60);
    // Equal start: the one added later stands first.
    d.NewDutyData("5", "Kowalska Anna", 2, H(10), 0);
    d.NewDutyData("5", "Kowalska Anna", 2, H(9), 30);

    ASSERT_EQ(d.ColumnList().size(), 2u);
    const TColumnData& a = *d.ColumnList()[0];
    const TColumnData& b = *d.ColumnList()[1];
    EXPECT_EQ(std::vector<std::string>({a.ColumnIdent, a.ColumnName, b.ColumnIdent, b.ColumnName}),
              std::vector<std::string>({"5", "Kowalska Anna", "3", "Nowak Jan"}));
    EXPECT_EQ(a.ColumnIndex, 1);
    EXPECT_EQ(b.ColumnIndex, 2);
    EXPECT_EQ(Kolejnosc(a), (std::vector<std::pair<int, int>>{
                                {1, 720 + 600000}, {2, 540 + 300000}, {2, 600}, {2, 600 + 600000}}));
    EXPECT_EQ(d.AllDutyDataList().size(), 5u);
    EXPECT_EQ(d.AllDutyDataList()[1]->ColumnData, &b);
    // Letter case of the key does not matter; the header must match exactly.
    EXPECT_EQ(Blad([&] { d.NewDutyData("3", "NOWAK JAN", 3, H(8), 60); }),
              "Nagłówek kolumny niezgodny z wcześniejszym");
    EXPECT_EQ(d.AllDutyDataList().size(), 5u);
    EXPECT_EQ(d.FindColumn("3"), &b);
}

TEST(WorkDayDiagram, DutiesAreMadeByTheOwnerAndDestroyedWithTheirColumn)
{
    int zniszczone = 0;
    {
        TWorkDayDiagramData d;
        d.OnDutyDataCreate = [&] { return std::make_unique<Pochodny>(zniszczone); };
        TDutyData& a = d.NewDutyData("1", "A", 1, H(8), 60);
        d.NewDutyData("1", "A", 2, H(8), 60);
        d.NewDutyData("2", "B", 2, H(8), 60);
        EXPECT_NE(dynamic_cast<Pochodny*>(&a), nullptr);
        EXPECT_EQ(a.Color, 0xFFFFFFu);
        EXPECT_TRUE(a.Enabled);
        d.DeleteDutyData(&a);
        EXPECT_EQ(zniszczone, 1);
        EXPECT_EQ(d.AllDutyDataList().size(), 2u);
        EXPECT_EQ(d.ColumnList()[0]->DutyDataList.size(), 1u);
        d.ClearColumnList();
        EXPECT_EQ(zniszczone, 3);
        EXPECT_TRUE(d.ColumnList().empty());
        EXPECT_TRUE(d.AllDutyDataList().empty());
        d.NewDutyData("1", "A", 1, H(8), 60);
    }
    EXPECT_EQ(zniszczone, 4);
}

TEST(WorkDayDiagram, MinutesToPixelsRoundsHalvesToEven)
{
    TWorkDayDiagramData d;
    d.DefaultRowHeight = 80;
    d.MinutesPerDay = 1440;
    struct P {
        double minuty;
        int piksele;
    };
    // 1440 / 80 = 18 minutes a pixel.
    const P przypadki[] = {{9, 0}, {27, 2}, {45, 2}, {63, 4}, {10, 1}, {1440, 80}, {0, 0}, {-5, 0}};
    for (const P& p : przypadki)
        EXPECT_EQ(d.MinutesToPixels(p.minuty), p.piksele) << p.minuty;
    d.MinutesPerDay = 0;
    EXPECT_EQ(d.MinutesToPixels(100), 0);
}

TEST(WorkDayDiagram, RowsShowTheDaysFromTheStartOfWeek)
{
    TWorkDayDiagramData d;
    std::vector<int> dni;
    for (int r = 1; r <= 7; ++r)
        dni.push_back(d.DayOfRow(r));
    EXPECT_EQ(dni, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    d.StartOfWeek = 0;
    dni.clear();
    for (int r = 1; r <= 7; ++r)
        dni.push_back(d.DayOfRow(r));
    EXPECT_EQ(dni, (std::vector<int>{7, 1, 2, 3, 4, 5, 6}));
}

TEST(WorkDayDiagram, TheBarsOfACellArePushedDownUnlessOverDrawing)
{
    TWorkDayDiagramData d;
    d.DefaultRowHeight = 144;   // 10 minutes a pixel
    d.MinutesPerDay = 1440;
    d.MinDataHeight = 13;
    d.StartMinuteOfDay = 480;
    TDutyData& wczesny = d.NewDutyData("1", "A", 1, H(7, 0), 90);    // before the window: at 0, or 2 below the cell top
    TDutyData& krotki = d.NewDutyData("1", "A", 1, H(9, 0), 30);     // shorter than the minimum
    TDutyData& nastepny = d.NewDutyData("1", "A", 1, H(9, 40), 120); // right after it
    d.NewDutyData("1", "A", 2, H(12, 0), 60);                        // another day
    EXPECT_EQ(d.LayoutCell(1, 1), (std::vector<TDutyBar>{{&wczesny, 2, 13}, {&krotki, 17, 13}, {&nastepny, 32, 13}}));
    EXPECT_EQ(std::vector<int>({wczesny.Top, wczesny.Height, nastepny.Top}), std::vector<int>({2, 13, 32}));
    d.OverDrawingEnabled = true;
    EXPECT_EQ(d.LayoutCell(1, 1), (std::vector<TDutyBar>{{&wczesny, 0, 13}, {&krotki, 6, 13}, {&nastepny, 10, 13}}));
    EXPECT_TRUE(d.LayoutCell(2, 1).empty());
    EXPECT_TRUE(d.LayoutCell(1, 3).empty());
    EXPECT_EQ(TWorkDayDiagramData::BarRect(32, 24, 172, {&krotki, 17, 13}), (TDiagramRect{37, 41, 203, 54}));
}

TEST(WorkDayDiagram, APressFindsTheDayTheRoundedTimeAndTheDuty)
{
    TWorkDayDiagramData d;
    d.DefaultRowHeight = 1440;   // a minute a pixel
    d.MinDataHeight = 13;
    d.FirstDayOfWeek = EncodeDate(2026, 12, 28);
    TDutyData& dyzur = d.NewDutyData("1", "A", 3, H(10), 60);
    d.LayoutCell(1, 3);
    struct P {
        int wiersz;
        int y;
        int minuta;
        int zaokraglona;
        bool trafiony;
    };
    const P przypadki[] = {
        {3, 620, 620, 630, true},         // 10:20 -> 10:30
        {3, 650, 650, 660, true},         // 10:50 -> 11:00
        {3, 1430, 1430, 0, false},        // 23:50 -> 00:00 of the same day
        {3, 615, 615, 600, true},         // 10:15 -> 10:00
        {3, 600, 600, 600, true},         // the bar's top
        {3, 661, 661, 660, false},        // under the bar
        {2, 620, 620, 630, false},        // another day
    };
    for (const P& p : przypadki) {
        const TDiagramPress n = d.Press(1, p.wiersz, p.y, 1440);
        const TDateTime dzien = d.FirstDayOfWeek + p.wiersz - 1;
        EXPECT_EQ(n.DayOfWeek, p.wiersz) << p.y;
        EXPECT_EQ(n.DayMinute, p.minuta) << p.y;
        EXPECT_NEAR(n.DateTime, dzien + p.minuta / 1440.0, 1e-9) << p.y;
        EXPECT_NEAR(n.RoundedDateTime, dzien + p.zaokraglona / 1440.0, 1e-9) << p.y;
        EXPECT_EQ(n.Duty, p.trafiony ? &dyzur : nullptr) << p.y;
    }
    // The header and the day labels are no day cells.
    const TDiagramPress naglowek = d.Press(1, 0, 10, 24);
    EXPECT_EQ(std::vector<int>({naglowek.DayOfWeek, naglowek.DayMinute}), std::vector<int>({0, 0}));
    EXPECT_EQ(naglowek.Duty, nullptr);
}

TEST(WorkDayDiagram, MovingAColumnRenumbersTheOthers)
{
    struct P {
        int od, doKolumny;
        std::vector<int> indeksy;   // of the columns A B C D in creation order
    };
    const P przypadki[] = {{1, 3, {3, 1, 2, 4}}, {4, 2, {1, 3, 4, 2}}, {2, 2, {1, 2, 3, 4}}};
    for (const P& p : przypadki) {
        TWorkDayDiagramData d;
        for (const char* k : {"A", "B", "C", "D"})
            d.NewDutyData(k, k, 1, H(8), 60);
        d.MoveColumn(p.od, p.doKolumny);
        std::vector<int> indeksy;
        for (const auto& c : d.ColumnList())
            indeksy.push_back(c->ColumnIndex);
        EXPECT_EQ(indeksy, p.indeksy) << p.od << "->" << p.doKolumny;
    }
}

TEST(WorkDayDiagram, TheHoursTextOfABar)
{
    TDutyData d;
    d.StartHour = H(22, 30);
    d.MinutesToEnd = 240;
    EXPECT_EQ(TWorkDayDiagramData::HoursText(d, TWorkDayDiagramDateDisplay::wddAll), "22:30 - 02:30");
    EXPECT_EQ(TWorkDayDiagramData::HoursText(d, TWorkDayDiagramDateDisplay::wddFrom), "22:30");
    EXPECT_EQ(TWorkDayDiagramData::HoursText(d, TWorkDayDiagramDateDisplay::wddTo), "02:30");
    EXPECT_EQ(TWorkDayDiagramData::HoursText(d, TWorkDayDiagramDateDisplay::wddNone), "");
    EXPECT_NEAR(d.EndHour(), H(26, 30), 1e-12);
}
