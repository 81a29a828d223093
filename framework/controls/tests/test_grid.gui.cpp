/*
 * Drives the grid widget over a small client dataset and checks what its model shows, how sorting,
 * filtering, searching and selection move rows and cursor, and what the exports write. A fixture
 * fills the dataset before binding it, so each test starts from the same five rows and changes
 * either side: the grid through its methods, the dataset through its own. The export fixture
 * builds on this, registers a rights object outside itself and clears it afterwards. Exported
 * files are read back by small CSV, zip and XML readers here, so expectations concern cell
 * contents more than raw bytes.
 */
#include "QelControlLinks.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelGridExport.h"
#include "support/QtTestApp.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <unistd.h>

using namespace qel;

namespace {

// Answers rights questions from a plain set. An entry has to be spelled "section/name", as the
// lookup joins the two with a slash; the third argument plays no part in the answer. An empty set
// refuses everything.
class FakeRights : public ControlRights {
public:
    std::set<std::string> granted;
    bool HasUserRight(const std::string& section, const std::string& name, const std::string&) override
    {
        return granted.count(section + "/" + name) > 0;
    }
};

// Persons with a city, an amount and a calculated label from the name.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.AddField("KLUCZ", TFieldType::ftInteger);
        ds.AddField("NAZWISKO", TFieldType::ftString, 40);
        ds.AddField("MIASTO", TFieldType::ftString, 30);
        ds.AddField("KWOTA", TFieldType::ftCurrency);
        ds.AddField("ETYKIETA", TFieldType::ftString, 50, TFieldKind::fkCalculated);
        // Names the field the label is computed from. The CalculatedBySources case below relies on
        // the outcome: ordering by ETYKIETA gives the same sequence as ordering by NAZWISKO.
        ds.SetQelCalcDependency({"ETYKIETA=NAZWISKO"});
        ds.OnCalcFields = [](TQelFields& f) {
            f.FieldByName("ETYKIETA").SetAsString("[" + f.FieldByName("NAZWISKO").AsString() + "]");
        };
        ds.CreateDataSet();
        // Keys run in insertion order, so while the grid is unsorted and unfiltered the key equals
        // the row index plus one: row 3 is key 4, Kowalska. Several tests count on this, and on
        // the total of 55.75 and the three rows for Kraków.
        Add(1, "Nowak", "Kraków", 10.5);
        Add(2, "Adamski", "Gdańsk", 20);
        Add(3, "Zieliński", "Kraków", 30.25);
        Add(4, "Kowalska", "Łódź", -5);
        Add(5, "Bąk", "Kraków", 0);
        // The cursor goes back to the first record before the grid is bound, so every test begins
        // on key 1 and not on the last record added.
        ds.First();
        grid.SetDataSet(&ds);
    }
    void Add(int key, const std::string& name, const std::string& city, double amount)
    {
        ds.Append();
        ds.FieldByName("KLUCZ").SetAsInteger(key);
        ds.FieldByName("NAZWISKO").SetAsString(name);
        ds.FieldByName("MIASTO").SetAsString(city);
        ds.FieldByName("KWOTA").SetAsFloat(amount);
        ds.Post();
    }
    // Gives the texts of one column from top to bottom as the model shows them now. Sorting and
    // filtering change the result, and an open edit shows in it too. The index counts columns in
    // the current layout, so it means another field after SetColumns.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < grid.Model().rowCount(); ++r) out.push_back(grid.Model().DisplayText(r, column));
        return out;
    }
    // Declared before the grid, so it is destroyed after it: the grid holds a pointer to this
    // dataset and must not outlive it.
    TQelClientDataSet ds;
    TQelDBGrid grid;
};

// Qt's own checks of an item model, run on every signal the grid's model
// sends while the dataset and the grid go through their changes.
std::vector<std::string>* g_modelFaults = nullptr;
// Keeps only messages at warning level or above from the category the model tester logs to. A
// message handler is a plain function without captures, which is why the list is reached through a
// global pointer. Messages of other kinds are swallowed while it is installed.
void CollectModelFaults(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The category may be null, and a std::string must not be built from a null pointer, so that
    // test comes before the comparison.
    if (g_modelFaults && type != QtDebugMsg && type != QtInfoMsg && context.category &&
        std::string(context.category) == "qt.modeltest")
        g_modelFaults->push_back(message.toStdString());
}

TEST_F(GridTest, ModelPassesQtsItemModelChecks)
{
    std::vector<std::string> faults;
    g_modelFaults = &faults;
    QtMessageHandler previous = qInstallMessageHandler(CollectModelFaults);
    {
        // In Warning mode a broken rule is logged and the run goes on, so one pass can collect
        // several faults. The inner block ends the tester's life while the handler is still
        // installed.
        QAbstractItemModelTester tester(&grid.Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        const int name = grid.ColumnByFieldName("NAZWISKO");
        grid.SortByColumn(name, true);
        grid.SortByColumn(grid.ColumnByFieldName("KWOTA"), false);
        grid.SetValueFilter(grid.ColumnByFieldName("MIASTO"), {"Kraków"});
        grid.CloseFilter();
        // Writing through the model puts the dataset into edit state; the Post after it closes the
        // edit, so the tester sees the signals of both steps before the next record is added.
        grid.Model().setData(grid.Model().index(2, name), "Kowalska-Nowak");
        ds.Post();
        Add(6, "Wiśniewska", "Poznań", 1);
        ds.Last();
        ds.Delete();
        ds.First();
        // From here the changes are structural: fewer columns, no rows, a first row in an empty
        // dataset, then unbinding and binding again. These are the moments when row and column
        // counts reported by a model can fall out of step with its signals.
        grid.SetColumns({{"MIASTO", "Miasto", 10, true}, {"ETYKIETA", "Etykieta", 10, true}});
        ds.EmptyDataSet();
        Add(7, "Nowy", "Gdynia", 2);
        grid.SetDataSet(nullptr);
        grid.SetDataSet(&ds);
    }
    // The old handler is restored before the pointer is cleared, and both happen before the local
    // list goes out of scope, so no later message can reach a dead vector.
    qInstallMessageHandler(previous);
    g_modelFaults = nullptr;
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// A view that asks at modelAboutToBeReset still finds the model as it was.
TEST_F(GridTest, ResetIsAnnouncedBeforeTheModelChanges)
{
    // A snapshot of what a view could ask for during the signal. Row count, column count and first
    // title together cover the cases: the value filter changes the rows, the new layout changes
    // the columns, and the sort adds its mark to a title.
    struct Seen {
        int rows;
        int columns;
        std::string firstTitle;
    };
    auto now = [&] {
        return Seen{grid.Model().rowCount(), grid.Model().columnCount(),
                    grid.Model().headerData(0, Qt::Horizontal).toString().toStdString()};
    };
    std::vector<Seen> announced;
    QObject::connect(&grid.Model(), &QAbstractItemModel::modelAboutToBeReset, [&] { announced.push_back(now()); });
    // The cases share one grid and run in this order, each starting from what the one before left.
    // Column 0 is NAZWISKO by the time the value filter runs, because the layout then holds
    // nothing else; unbinding comes last as it leaves no data to change.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"sort", [&] { grid.SortByColumn(0, false); }},
        {"columns", [&] { grid.SetColumns({{"NAZWISKO", "Nazwisko", 10, true}}); }},
        {"value filter", [&] { grid.SetValueFilter(0, {"Nowak"}); }},
        {"no dataset", [&] { grid.SetDataSet(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen before = now();
        announced.clear();
        c.change();
        // Without this stop, front() below would read from an empty list if a change sent no
        // reset. Only the first announcement is compared, since a later one in the same change may
        // already see the new state.
        ASSERT_FALSE(announced.empty());
        EXPECT_EQ(announced.front().rows, before.rows);
        EXPECT_EQ(announced.front().columns, before.columns);
        EXPECT_EQ(announced.front().firstTitle, before.firstTitle);
    }
}

// The sort mark stays with the sorted field whatever the column layout.
TEST_F(GridTest, SortMarkFollowsTheSortedFieldAfterAColumnChange)
{
    // Collects the titles carrying either arrow, whatever their column. Comparing the whole list
    // catches a missing mark, a mark on the wrong title and a second mark left behind.
    auto marked = [&] {
        std::vector<std::string> titles;
        for (int c = 0; c < grid.Model().columnCount(); ++c) {
            const std::string t = grid.Model().headerData(c, Qt::Horizontal).toString().toStdString();
            if (t.find("▲") != std::string::npos || t.find("▼") != std::string::npos) titles.push_back(t);
        }
        return titles;
    };
    grid.SetColumns({{"NAZWISKO", "Nazwisko"}, {"MIASTO", "Miasto"}, {"KWOTA", "Kwota"}});
    grid.SortByColumn(1, false);
    ASSERT_EQ(marked(), std::vector<std::string>{"Miasto ▼"});

    // Each layout follows directly on the previous one, with no new sort in between. The "not
    // shown" case leaves the sorted field out and expects -1; the last one brings it back and
    // expects the mark again, so the sort has to be remembered by field while it has no column. An
    // empty column list shows every field under its own name, with MIASTO at index 2.
    const struct {
        const char* name;
        std::vector<TQelGridColumn> columns;
        std::vector<std::string> marks;
        int sortColumn;
    } cases[] = {
        {"moved to the front", {{"miasto", "Miasto"}, {"KWOTA", "Kwota"}, {"NAZWISKO", "Nazwisko"}}, {"Miasto ▼"}, 0},
        {"column before it removed", {{"KWOTA", "Kwota"}, {"MIASTO", "Miasto"}}, {"Miasto ▼"}, 1},
        {"not shown", {{"NAZWISKO", "Nazwisko"}, {"KWOTA", "Kwota"}}, {}, -1},
        {"every field again", {}, {"MIASTO ▼"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetColumns(c.columns);
        EXPECT_EQ(marked(), c.marks);
        EXPECT_EQ(grid.Model().SortColumn(), c.sortColumn);
    }
}

TEST_F(GridTest, ColumnsByFieldNameIgnoringCase)
{
    EXPECT_EQ(grid.Model().columnCount(), 5);
    EXPECT_EQ(grid.ColumnByFieldName("miasto"), 2);
    // -1 stands for a field that the grid does not show, whether the dataset lacks it, as here, or
    // the layout leaves it out, as MIASTO further down.
    EXPECT_EQ(grid.ColumnByFieldName("BRAK"), -1);
    grid.SetColumns({{"NAZWISKO", "Nazwisko"}, {"KWOTA", "Kwota"}});
    EXPECT_EQ(grid.ColumnByFieldName("Kwota"), 1);
    EXPECT_EQ(grid.ColumnByFieldName("MIASTO"), -1);
    EXPECT_EQ(grid.Model().headerData(0, Qt::Horizontal).toString().toStdString(), "Nazwisko");
    EXPECT_EQ(grid.Model().DisplayText(0, 1), "10.50");
}

// One sort to try and the surnames expected from top to bottom. The surnames serve as row labels
// even when another field is sorted: by falling amount 30.25, 20, 10.5, 0, -5 they read Zieliński,
// Adamski, Nowak, Bąk, Kowalska.
struct SortCase {
    const char* name;
    const char* field;
    bool ascending;
    std::vector<std::string> names;
};

class GridSort : public GridTest, public ::testing::WithParamInterface<SortCase> {};

// Checks both directions of the link after a sort. Choosing grid row 1 has to move the dataset to
// the second name in sorted order, and moving the dataset has to bring the grid's current row to
// the same name.
TEST_P(GridSort, OrdersRowsAndKeepsCursorInStep)
{
    grid.SortByColumn(grid.ColumnByFieldName(GetParam().field), GetParam().ascending);
    EXPECT_EQ(Column(1), GetParam().names);
    grid.setCurrentIndex(grid.Model().index(1, 0));
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), GetParam().names[1]) << "the grid row moves the dataset";
    ds.Last();
    EXPECT_EQ(grid.Model().DisplayText(grid.currentIndex().row(), 1), ds.FieldByName("NAZWISKO").AsString());
}

// The last argument turns each case's name into the suffix of its test name. The names therefore
// have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Columns, GridSort,
    ::testing::Values(
        SortCase{"NameAscending", "NAZWISKO", true, {"Adamski", "Bąk", "Kowalska", "Nowak", "Zieliński"}},
        SortCase{"AmountDescending", "KWOTA", false, {"Zieliński", "Adamski", "Nowak", "Bąk", "Kowalska"}},
        SortCase{"CalculatedBySources", "ETYKIETA", true, {"Adamski", "Bąk", "Kowalska", "Nowak", "Zieliński"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A grid shows what the field's display text says: a secret as "***", a
// value in the form its handler gives, the edited row from its edit buffer;
// the value filter and the export take the same texts.
TEST_F(GridTest, CellsShowTheFieldsDisplayText)
{
    ds.SetOnGetText("MIASTO", [](const DataSetField&) { return std::string("***"); });
    // The handler yields text that differs from the plain number format: 10.5 times 100 gives
    // "kwota 1050". A grid that formatted the value itself would show "10.50" and fail.
    ds.SetOnGetText("KWOTA", [](const DataSetField& f) {
        return f.IsNull() ? std::string() : "kwota " + std::to_string(static_cast<int>(f.AsFloat() * 100));
    });
    grid.SetColumns({{"NAZWISKO", "Nazwisko"}, {"MIASTO", "Miasto"}, {"KWOTA", "Kwota"}});
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Nowak", "Adamski", "Zieliński", "Kowalska", "Bąk"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>(5, "***")));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"kwota 1050", "kwota 2000", "kwota 3025", "kwota -500", "kwota 0"}));
    ds.First();
    ds.Next();
    ds.Edit();
    // Nothing is posted yet, so "kwota 700" in the second row can only come from the edit buffer.
    // The other rows must keep their stored values, which shows that the buffer is applied to the
    // edited row alone.
    ds.FieldByName("KWOTA").SetAsFloat(7);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"kwota 1050", "kwota 700", "kwota 3025", "kwota -500", "kwota 0"}));
    ds.Post();
    // The filter values are display texts, not amounts. 30.25 and 0 match through their "kwota"
    // form, which leaves Zieliński and Bąk.
    grid.SetValueFilter(2, {"kwota 3025", "kwota 0"});
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Zieliński", "Bąk"}));
}

TEST_F(GridTest, FilterNarrowsRowsAndSumsCountOnlyThose)
{
    int kwota = grid.ColumnByFieldName("KWOTA");
    // All five rows count here: 10.5 + 20 + 30.25 - 5 + 0 = 55.75. With the filter on Kraków
    // below, the sum is 10.5 + 30.25 + 0 = 40.75, and the minimum rises from -5 to 0 because
    // Kowalska's row is out.
    GridColumnSums all = grid.ColumnSums(kwota);
    EXPECT_DOUBLE_EQ(all.Sum, 55.75);
    EXPECT_EQ(all.Count, 5);
    EXPECT_DOUBLE_EQ(all.Min, -5);

    int miasto = grid.ColumnByFieldName("MIASTO");
    grid.SetValueFilter(miasto, {"Kraków"});
    EXPECT_EQ(grid.Model().rowCount(), 3);
    GridColumnSums krakow = grid.ColumnSums(kwota);
    EXPECT_DOUBLE_EQ(krakow.Sum, 40.75);
    EXPECT_EQ(krakow.Count, 3);
    EXPECT_DOUBLE_EQ(krakow.Min, 0);
    EXPECT_DOUBLE_EQ(krakow.Max, 30.25);
    // The distinct values come from the rows still showing, so under this filter the other two
    // cities are not offered.
    EXPECT_EQ(grid.DistinctValues(miasto), (std::vector<std::string>{"Kraków"}));

    grid.CloseFilter();
    EXPECT_EQ(grid.FilterColumn(), -1);
    EXPECT_EQ(grid.Model().rowCount(), 5);
    // The dataset had no filter of its own switched on, so closing the value filter has to leave
    // it unfiltered as well.
    EXPECT_FALSE(ds.Filtered());
}

TEST_F(GridTest, ValueFilterKeepsTheDataSetsOwnFilter)
{
    // The dataset's own condition lets 10.5, 20 and 30.25 through. The value filter then has to
    // hold in addition to it: of these three only Nowak and Zieliński live in Kraków. Closing it
    // brings back three rows and not five.
    ds.OnFilterRecord = [](TQelClientDataSet& d) { return d.FieldByName("KWOTA").AsFloat() > 1; };
    ds.SetFiltered(true);
    grid.Model().Reload();
    EXPECT_EQ(grid.Model().rowCount(), 3);
    grid.SetValueFilter(grid.ColumnByFieldName("MIASTO"), {"Kraków"});
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Nowak", "Zieliński"}));
    grid.CloseFilter();
    EXPECT_TRUE(ds.Filtered());
    EXPECT_EQ(grid.Model().rowCount(), 3);
}

TEST_F(GridTest, SearchMovesToMatchingRow)
{
    int column = grid.ColumnByFieldName("NAZWISKO");
    // The last argument is the row to start from, and the result is a row index or -1. A hit also
    // moves the dataset, here to key 4. "ad" finds "Adamski", so case does not matter; started
    // from row 2 it finds nothing, so the search does not wrap round to the top.
    EXPECT_EQ(grid.Search(column, "ska", false, 0), 3);
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 4);
    EXPECT_EQ(grid.Search(column, "ad", true, 0), 1);
    EXPECT_EQ(grid.Search(column, "ad", true, 2), -1);
}

TEST_F(GridTest, MultiSelectGivesBookmarksOfChosenRows)
{
    grid.SetMultiSelect(true);
    // Row 3 is selected before row 1 on purpose: the second bookmark has to lead to Kowalska in
    // row 3, so the bookmarks come in row order and not in the order of selection.
    grid.selectionModel()->select(grid.Model().index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.selectionModel()->select(grid.Model().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Record numbers start at 1, grid rows at 0. The cursor is put on a record outside the
    // selection so that any movement while the bookmarks are read would show.
    ds.SetRecNo(5);
    auto marks = grid.SelectedBookmarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(grid.SelectedCount(), 2);
    EXPECT_EQ(ds.RecNo(), 5) << "reading the bookmarks leaves the cursor";
    ds.GotoBookmark(marks[1]);
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Kowalska");
    grid.ClearSelectedRows();
    EXPECT_EQ(grid.SelectedCount(), 0);
}

TEST_F(GridTest, HintAndLayoutForFormMemory)
{
    grid.ShowValueHints = true;
    grid.setCurrentIndex(grid.Model().index(2, 2));
    grid.SetNewHint();
    EXPECT_EQ(grid.toolTip().toStdString(), "Kraków");

    grid.setColumnWidth(1, 140);
    grid.setColumnHidden(4, true);
    std::string layout = grid.ColumnLayout();
    // A layout is a list of entries parted by semicolons, each holding field name, width and 1 for
    // shown or 0 for hidden. Column 1 with width 140 gives "NAZWISKO,140,1".
    EXPECT_NE(layout.find("NAZWISKO,140,1"), std::string::npos) << layout;
    EXPECT_NE(layout.find("ETYKIETA,"), std::string::npos);

    TQelDBGrid other;
    other.SetDataSet(&ds);
    // The order of the entries sets the visual order, so logical column 2, MIASTO, moves to the
    // front and NAZWISKO follows it. Names match in any case, the 0 hides ETYKIETA, and NIEMA,
    // which the dataset does not have, must be passed over without disturbing the rest.
    other.SetColumnLayout("MIASTO,90,1;nazwisko,140,1;ETYKIETA,50,0;NIEMA,10,1");
    EXPECT_EQ(other.horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(other.horizontalHeader()->visualIndex(1), 1);
    EXPECT_TRUE(other.isColumnHidden(4));
    EXPECT_EQ(other.columnWidth(1), 140);
}

TEST_F(GridTest, TitleClickOpensColumnDialogWhoseFilterWorks)
{
    // Registered before the click, because the title click runs the dialog modally and does not
    // return until it closes. The callback does its checks while the dialog is open and ends it
    // with reject(); the filter it applied has to survive that.
    qeltest::WhenModal([this](QWidget* w) {
        auto* dialog = qobject_cast<TdlgGridColumnDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Obsługa kolumny grida");
        std::vector<std::string> pages;
        for (int i = 0; i < dialog->Pages()->count(); ++i) pages.push_back(dialog->Pages()->tabText(i).toStdString());
        EXPECT_EQ(pages, (std::vector<std::string>{"Sortowanie", "Szukaj", "Suma", "Filtr"}));
        auto* list = dialog->FilterList();
        // Three cities occur in the data. Unchecking all but Łódź leaves one row, Kowalska's, on
        // which the dataset must stand after the dialog is gone.
        ASSERT_EQ(list->count(), 3);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() != "Łódź") list->item(i)->setCheckState(Qt::Unchecked);
        dialog->ApplyFilter();
        EXPECT_EQ(grid.Model().rowCount(), 1);
        dialog->reject();
    });
    emit grid.horizontalHeader()->sectionClicked(grid.ColumnByFieldName("MIASTO"));
    EXPECT_EQ(grid.FilterColumn(), 2);
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Kowalska");

    // Opened directly on another column while the city filter still holds, so the sum covers
    // Kowalska's amount alone, -5.00. Clearing the filter from here works although it was set on
    // MIASTO.
    TdlgGridColumnDialog dialog(grid, grid.ColumnByFieldName("KWOTA"));
    EXPECT_NE(dialog.SumsLabel()->text().indexOf("Suma: -5.00"), -1) << dialog.SumsLabel()->text().toStdString();
    dialog.ClearFilter();
    EXPECT_EQ(grid.Model().rowCount(), 5);
    dialog.SearchText()->setText("30");
    // The search compares with the displayed text: "30" is found in "30.25", which belongs to key
    // 3.
    EXPECT_TRUE(dialog.SearchNext());
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 3);
}

TEST(GridModel, HundredThousandRowsAreReadInPlace)
{
    TQelClientDataSet ds;
    ds.AddField("KLUCZ", TFieldType::ftInteger);
    ds.AddField("NAZWA", TFieldType::ftString, 30);
    ds.CreateDataSet();
    // Controls stay disabled during the load and come back before the grid is bound. The clock
    // starts later still, so filling the records is not part of the measured time.
    ds.DisableControls();
    for (int i = 0; i < 100000; ++i) {
        ds.Append();
        ds.FieldByName("KLUCZ").SetAsInteger(i);
        ds.FieldByName("NAZWA").SetAsString("Pozycja " + std::to_string(i));
        ds.Post();
    }
    ds.EnableControls();
    ds.First();
    TQelDBGrid grid;
    grid.resize(600, 400);
    auto start = std::chrono::steady_clock::now();
    grid.SetDataSet(&ds);
    EXPECT_EQ(grid.Model().rowCount(), 100000);
    EXPECT_EQ(grid.Model().DisplayText(99999, 1), "Pozycja 99999");
    // Visits rows 0 to 99500 in strides of 500. With the binding and one jump of the cursor this
    // has to fit in five seconds, a limit wide enough for slow machines but not for rereading the
    // whole dataset at each step.
    for (int step = 0; step < 200; ++step) {
        grid.scrollTo(grid.Model().index(step * 500, 0));
        grid.viewport()->repaint();
    }
    ds.SetRecNo(77777);
    EXPECT_EQ(grid.currentIndex().row(), 77776);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(elapsed.count(), 5000) << "binding and scrolling must not walk every row";
}

// ------------------------------------------------------------------ export

std::string ReadFile(const std::string& name)
{
    // Opened in binary so that line ends and the byte order mark arrive unchanged. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the unpacked content of one entry. An archive that does not open and an entry that is
// not there both give an empty string. The index is written only when the entry is found, so a
// caller can preset it to tell the two outcomes apart.
std::string ZipEntry(const std::string& archive, const std::string& entry, zip_uint64_t* index = nullptr)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) return {};
    zip_int64_t at = zip_name_locate(zip, entry.c_str(), 0);
    std::string content;
    if (at >= 0) {
        if (index) *index = static_cast<zip_uint64_t>(at);
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(at), 0, &st);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(at), 0);
        // The size in the stat record is the uncompressed one, so the buffer holds the whole entry
        // and a single read is enough.
        content.resize(st.size);
        zip_fread(file, content.data(), st.size);
        zip_fclose(file);
    }
    zip_close(zip);
    return content;
}

// Texts of the nodes an XPath selects.
std::vector<std::string> XPathTexts(const std::string& xml, const char* path, const std::vector<std::pair<const char*, const char*>>& ns)
{
    std::vector<std::string> out;
    // Text that does not parse, such as the empty string from ZipEntry, gives an empty list.
    // Network access is switched off, so parsing cannot fetch anything from outside.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "x.xml", nullptr, XML_PARSE_NONET);
    if (!doc) return out;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    // XPath 1.0 does not apply a document's default namespace to bare names. Each prefix used in
    // the path has to be bound here, and it is the URI that must match the document, not the
    // prefix.
    for (const auto& [prefix, uri] : ns)
        xmlXPathRegisterNs(ctx, reinterpret_cast<const xmlChar*>(prefix), reinterpret_cast<const xmlChar*>(uri));
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path), ctx);
    if (result && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            // The content is a copy allocated by libxml, so it is taken into a string and then
            // released with xmlFree. This works for attributes as well as elements, which the "@t"
            // and "@office:value" paths need.
            out.emplace_back(reinterpret_cast<const char*>(text));
            xmlFree(text);
        }
    // The node set points into the document, so the result and the context are freed before it.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return out;
}

// Splits CSV text as a spreadsheet reads it.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    // Skips the three bytes of a UTF-8 byte order mark, but only at the very start of the text.
    for (std::size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the extra
            // increment steps over its partner. A single quote ends the quoted part. Separators
            // and line ends in between are plain text: "a;b";1 gives the two cells a;b and 1.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') cell += '"', ++i;
            else if (c == '"') quoted = false;
            else cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            rows.back().push_back(cell), cell.clear();
        } else if (c == '\r') {
        } else if (c == '\n') {
            // The line feed completes both the cell and the row, so the last line has to end with
            // one too. The carriage return before it is dropped.
            rows.back().push_back(cell), cell.clear();
            rows.emplace_back();
        } else {
            cell += c;
        }
    }
    // The final line feed has opened one row too many, which is still empty and is removed so that
    // the row count matches the lines.
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// Prepares a grid in which each way an export can go wrong is visible: a name with separator,
// quotes and markup, a hidden column, and a filter that leaves three of the five rows. An export
// therefore holds a header and three data rows, three columns wide.
class GridExport : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        SetControlRights(rights);
        rights->granted.insert("ADMINISTRACYJNE/EXPORTGRIDA");
        ds.First();
        ds.Edit();
        ds.FieldByName("NAZWISKO").SetAsString("Nowak; \"Junior\" & <syn>");
        ds.Post();
        grid.SetColumns({{"NAZWISKO", "Nazwisko"}, {"MIASTO", "Miasto"}, {"KWOTA", "Kwota"}, {"KLUCZ", "Klucz", 0, false}});
        grid.SetValueFilter(1, {"Kraków"});
        // The process number keeps test runs going on at the same time out of each other's
        // directories.
        dir = testing::TempDir() + "/eksport_" + std::to_string(::getpid());
        QDir().mkpath(QString::fromStdString(dir));
    }
    void TearDown() override
    {
        QDir(QString::fromStdString(dir)).removeRecursively();
        // The rights object is registered outside the fixture, so it is withdrawn here; otherwise
        // the next test would start with this one's rights.
        SetControlRights(nullptr);
    }
    // Shared with the export code through SetControlRights, so changing the set in a test takes
    // effect without registering it again.
    std::shared_ptr<FakeRights> rights = std::make_shared<FakeRights>();
    std::string dir;
};

TEST_F(GridExport, CsvHoldsVisibleColumnsAndFilteredRows)
{
    std::string file = dir + "/lista.csv";
    grid.ExportTo(file);
    auto rows = ParseCsv(ReadFile(file));
    // The header plus Nowak, Zieliński and Bąk. The CSV carries amounts as displayed, with two
    // decimals, while the hidden KLUCZ column is absent.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Nazwisko", "Miasto", "Kwota"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Nowak; \"Junior\" & <syn>", "Kraków", "10.50"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Bąk", "Kraków", "0.00"}));
}

// The export writes what the grid shows: the field's display text.
TEST_F(GridExport, CellsTakeTheFieldsDisplayText)
{
    ds.SetOnGetText("KWOTA", [](const DataSetField& f) {
        return f.IsNull() ? std::string() : "kwota " + std::to_string(static_cast<int>(f.AsFloat() * 100));
    });
    std::string file = dir + "/tekst.csv";
    grid.ExportTo(file);
    EXPECT_EQ(ParseCsv(ReadFile(file)),
              (std::vector<std::vector<std::string>>{{"Nazwisko", "Miasto", "Kwota"},
                                                     {"Nowak; \"Junior\" & <syn>", "Kraków", "kwota 1050"},
                                                     {"Zieliński", "Kraków", "kwota 3025"},
                                                     {"Bąk", "Kraków", "kwota 0"}}));
}

TEST(GridCsv, FormulaLikeTextIsDefused)
{
    GridExportTable table;
    table.Headers = {"A", "B"};
    table.Rows = {{{"=HYPERLINK(\"x\")"}, {"-5", true, -5}}};
    auto text = GridCsvText(table);
    // A spreadsheet would run text starting with "=" as a formula; the leading apostrophe keeps it
    // text. The quotes inside are doubled and the cell is wrapped in quotes. The number -5 stays
    // bare, as an apostrophe would turn it into text.
    EXPECT_NE(text.find("\"'=HYPERLINK(\"\"x\"\")\";-5\r\n"), std::string::npos) << text;
}

// The workbook read back as a spreadsheet reader does: the sheet's cells,
// text cells through the shared strings, numbers as they are stored.
std::vector<std::vector<std::string>> XlsxCells(const std::string& file)
{
    std::vector<std::pair<const char*, const char*>> ns{{"s", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}};
    const std::string sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
    const std::vector<std::string> shared = XPathTexts(ZipEntry(file, "xl/sharedStrings.xml"), "//s:si", ns);
    std::vector<std::vector<std::string>> rows;
    const std::size_t rowCount = XPathTexts(sheet, "//s:sheetData/s:row", ns).size();
    // XPath positions count from 1, so rows and cells do too. Counting first and then addressing
    // each cell keeps a cell without a value in its place as an empty string, where one query for
    // all values would shift the later ones.
    for (std::size_t r = 1; r <= rowCount; ++r) {
        const std::string row = "//s:sheetData/s:row[" + std::to_string(r) + "]/s:c";
        const std::size_t cells = XPathTexts(sheet, row.c_str(), ns).size();
        std::vector<std::string> values;
        for (std::size_t c = 1; c <= cells; ++c) {
            const std::string cell = row + "[" + std::to_string(c) + "]";
            const auto type = XPathTexts(sheet, (cell + "/@t").c_str(), ns);
            const auto value = XPathTexts(sheet, (cell + "/s:v").c_str(), ns);
            const std::string v = value.empty() ? std::string() : value.front();
            // A cell of type "s" holds an index into the shared strings, not the text itself. at()
            // throws on an index beyond the list, so a broken reference fails the test.
            values.push_back(!type.empty() && type.front() == "s" ? shared.at(std::stoul(v)) : v);
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

TEST_F(GridExport, XlsxIsAWorkbookWithTheSameCells)
{
    std::string file = dir + "/lista.xlsx";
    grid.ExportTo(file);
    EXPECT_FALSE(ZipEntry(file, "[Content_Types].xml").empty());
    EXPECT_NE(ZipEntry(file, "xl/workbook.xml").find("name=\"Dane\""), std::string::npos);
    const auto rows = XlsxCells(file);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Nazwisko", "Miasto", "Kwota"}));
    // Amounts come back as stored numbers, "10.5" and "0", where the CSV has "10.50" and "0.00".
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Nowak; \"Junior\" & <syn>", "Kraków", "10.5"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Bąk", "Kraków", "0"}));
    std::vector<std::pair<const char*, const char*>> ns{{"s", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}};
    // Row 3 is the second data row and its third cell is 30.25. A cell without a type attribute is
    // numeric by default.
    EXPECT_TRUE(XPathTexts(ZipEntry(file, "xl/worksheets/sheet1.xml"), "//s:row[3]/s:c[3]/@t", ns).empty())
        << "numbers are stored as numbers";
}

// Control characters cannot stand in XML: the ODS cell keeps the rest.
TEST(GridOds, ControlCharactersAreLeftOutAndMarkupEscaped)
{
    GridExportTable table;
    table.Headers = {"A"};
    // The text mixes two control characters with markup and quotes. Reading it back through the
    // XML parser undoes the escaping, so exactly the two control characters may be missing.
    table.Rows = {{{std::string("a\x01<b>&\"c\"\x1F")}}};
    const std::string file = testing::TempDir() + "/sterujace_" + std::to_string(::getpid()) + ".ods";
    WriteGridOds(table, file);
    std::vector<std::pair<const char*, const char*>> ns{{"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"}};
    EXPECT_EQ(XPathTexts(ZipEntry(file, "content.xml"), "//table:table-row[2]/table:table-cell", ns),
              (std::vector<std::string>{"a<b>&\"c\""}));
    std::remove(file.c_str());
}

TEST_F(GridExport, OdsStartsWithStoredMimetypeAndHoldsTheCells)
{
    std::string file = dir + "/lista.ods";
    grid.ExportTo(file);
    // A start value that cannot pass the check below: if the entry is not found, the index stays
    // 99.
    zip_uint64_t index = 99;
    EXPECT_EQ(ZipEntry(file, "mimetype", &index), "application/vnd.oasis.opendocument.spreadsheet");
    EXPECT_EQ(index, 0u);
    std::string raw = ReadFile(file);
    // A zip file opens with a local header of 30 fixed bytes, followed by the entry name and then
    // its data. The name takes 8 bytes, so with no extra field the content starts at 38 and runs
    // for 46. Readable text there shows that the entry comes first and is stored uncompressed.
    EXPECT_EQ(raw.substr(30, 8), "mimetype");
    EXPECT_EQ(raw.substr(38, 46), "application/vnd.oasis.opendocument.spreadsheet") << "stored, not compressed";
    std::string content = ZipEntry(file, "content.xml");
    std::vector<std::pair<const char*, const char*>> ns{{"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
                                                        {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"}};
    // An ODS cell carries both forms: its text is the displayed "0.00", while the office:value
    // attribute holds the number, 30.25 for the row above.
    EXPECT_EQ(XPathTexts(content, "//table:table-row[4]/table:table-cell", ns),
              (std::vector<std::string>{"Bąk", "Kraków", "0.00"}));
    EXPECT_EQ(XPathTexts(content, "//table:table-row[3]/table:table-cell[3]/@office:value", ns),
              (std::vector<std::string>{"30.25"}));
}

// A link planted at the chosen name is replaced by the export; the file it
// points at is never written.
TEST_F(GridExport, ALinkPlantedAtTheNameIsReplacedNotFollowed)
{
    for (const char* kind : {"csv", "xlsx", "ods"}) {
        SCOPED_TRACE(kind);
        const std::string victim = dir + "/cel_" + kind + ".txt";
        {
            // The temporary stream is closed at the end of the statement, so the text is on disk
            // before the export runs.
            std::ofstream(victim, std::ios::binary) << "nie ruszac";
        }
        const std::string file = dir + "/lista_link." + kind;
        ASSERT_EQ(::symlink(victim.c_str(), file.c_str()), 0);
        grid.ExportTo(file);
        EXPECT_EQ(ReadFile(victim), "nie ruszac");
        QFileInfo written(QString::fromStdString(file));
        // isFile() follows links and would be true for a link to a regular file as well, so the
        // link itself is ruled out first.
        EXPECT_FALSE(written.isSymLink());
        EXPECT_TRUE(written.isFile());
        if (std::string(kind) == "csv")
            EXPECT_EQ(ParseCsv(ReadFile(file)).size(), 4u);
        else
            EXPECT_FALSE(ZipEntry(file, std::string(kind) == "xlsx" ? "xl/workbook.xml" : "content.xml").empty());
        // Looks for working files left beside the export. Their names begin with a dot, so the
        // listing has to include hidden files to see them.
        const QStringList left = QDir(QString::fromStdString(dir)).entryList({".qel-*"}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(',').toStdString();
    }
}

TEST_F(GridExport, RefusedWithoutTheRight)
{
    rights->granted.clear();
    EXPECT_FALSE(CanExportGrid());
    std::string file = dir + "/lista.csv";
    EXPECT_THROW(grid.ExportTo(file), Error);
    // The refusal has to come before anything is written: an empty or partial file under the
    // chosen name would fail here.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

} // namespace

namespace {

// Stands in for the database side. It counts how often changes are applied and hands back default
// results, so the test can tell when, and how many times, the dataset reached it.
class CountingProvider : public qel::TQelDataSetProvider {
public:
    int applied = 0;
    qel::TQelProviderResult Open(const std::string&, const std::vector<qel::Variant>&) override { return {}; }
    std::int64_t Execute(const std::string&, const std::vector<qel::Variant>&) override { return 0; }
    qel::TQelApplyResult ApplyUpdates(const qel::TQelDataSetDelta& delta, const std::string&, int) override
    {
        ++applied;
        return {};
    }
};

TEST_F(GridTest, CellEditGoesToTheRowAndIsPostedAndAppliedOnExit)
{
    CountingProvider provider;
    ds.SetProvider(&provider);
    ds.UpdateTableName = "OSOBY";
    grid.PostAndApplyOnExit = true;
    // Starts at -1 so that three outcomes differ: the transaction callback was not run, it ran
    // without applying anything (0), or it applied once (1).
    int appliedInside = -1;
    grid.ApplyTransaction = [&](const std::function<void()>& work) {
        EXPECT_EQ(ds.State(), TDataSetState::dsBrowse) << "posted before the transaction";
        work();
        appliedInside = provider.applied;
    };
    int name = grid.ColumnByFieldName("NAZWISKO");
    EXPECT_FALSE(grid.Model().flags(grid.Model().index(0, grid.ColumnByFieldName("ETYKIETA"))) & Qt::ItemIsEditable)
        << "a calculated column is not edited";
    // Writing to row 3 first moves the dataset there, as key 4 shows, and then opens the edit. The
    // value lives in the edit buffer until the focus leaves the grid.
    ASSERT_TRUE(grid.Model().setData(grid.Model().index(3, name), "Kowalska-Nowak"));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 4);
    EXPECT_EQ(grid.Model().DisplayText(3, name), "Kowalska-Nowak") << "the edit buffer shows";
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers at once, so the post, the transaction and the update are over when it
    // returns. The order matters: the record is posted first and the callback then wraps only the
    // applying.
    QApplication::sendEvent(&grid, &out);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(provider.applied, 1);
    EXPECT_EQ(appliedInside, 1) << "applied inside the transaction";
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Kowalska-Nowak");
}

// A record being inserted has its row in the grid at its place: typed into
// through the keyboard like any other (the first key opens the cell's
// editor, Tab goes on to the next cell), it is posted with what was typed.
// Cancelling takes its row away again.
TEST_F(GridTest, ARowBeingInsertedIsShownAndTypedIntoByTheKeyboard)
{
    // Refuses a record without a name. Had the grid posted the row on the way from the first cell
    // to the second, this would throw, so the handler guards the rule that moving within the row
    // leaves the insert open.
    ds.BeforePost = [](TQelClientDataSet& d) {
        if (d.FieldByName("NAZWISKO").AsString().empty()) throw Error("Brak nazwiska");
    };
    grid.SetColumns({{"KLUCZ", "Klucz", 0, true}, {"NAZWISKO", "Nazwisko", 0, true}, {"MIASTO", "Miasto", 0, true}});
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    // Typing goes to the focused widget, so without real focus the test is skipped and not failed.
    if (!QTest::qWaitForWindowActive(&grid) || !grid.hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    const int name = grid.ColumnByFieldName("NAZWISKO");
    struct Case {
        const char* what;
        bool append;
        int at;          // the row current before the insert
        int newRow;      // where the new row shows
        std::vector<std::string> names;  // the column after the post
    };
    const std::vector<Case> cases = {
        {"appended", true, 0, 5, {"Nowak", "Adamski", "Zieliński", "Kowalska", "Bąk", "Nowy"}},
        {"inserted", false, 2, 2, {"Nowak", "Adamski", "Nowy", "Zieliński", "Kowalska", "Bąk"}},
    };
    for (const Case& c : cases) {
        // Appending puts the new row last, at index 5, wherever the cursor was. Inserting puts it
        // at the cursor: from record 3 the new row takes index 2 and Zieliński moves down.
        ds.SetRecNo(c.at + 1);
        if (c.append) ds.Append();
        else ds.Insert();
        ASSERT_EQ(grid.Model().rowCount(), 6) << c.what;
        ASSERT_EQ(grid.currentIndex().row(), c.newRow) << c.what;
        EXPECT_EQ(grid.Model().DisplayText(c.newRow, name), "") << c.what;
        grid.setCurrentIndex(grid.Model().index(c.newRow, 0));
        QTest::keyClicks(&grid, "6");
        // The first key opened an editor that now has the focus, so the target is looked up again
        // for each key. Sent to the grid, "0" would miss the editor and the cell would not read
        // "60".
        QTest::keyClicks(QApplication::focusWidget(), "0");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (QChar ch : QStringLiteral("Nowy")) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();   // the editor hands its text over queued
        // Return closes the cell's editor but must not post: both typed values show in the row
        // while the dataset is still inserting.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << c.what;
        EXPECT_EQ(grid.Model().DisplayText(c.newRow, 0), "60") << c.what;
        EXPECT_EQ(grid.Model().DisplayText(c.newRow, name), "Nowy") << c.what;
        ds.Post();
        EXPECT_EQ(Column(name), c.names) << c.what;
        EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 60) << c.what;
        // Takes the posted record out again, so that the next case and the cancel check start from
        // the original five rows.
        ds.Delete();
    }
    ds.Append();
    ASSERT_EQ(grid.Model().rowCount(), 6);
    ds.Cancel();
    EXPECT_EQ(Column(name), (std::vector<std::string>{"Nowak", "Adamski", "Zieliński", "Kowalska", "Bąk"}));
}

} // namespace
