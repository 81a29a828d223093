/*
 * Fills an in-memory dataset, puts a navigator combo on top of it and checks how the lines of the
 * one and the record of the other follow each other. A test sets the combo's dataset, key fields
 * and name field first and then calls LoadDictionary, since the lines, the key and the current
 * line are checked only after that load. The parameterized cases go on to imitate a pick and
 * compare key, record, change calls and reported errors. The remaining tests look at loading
 * alone: skipped keys, an empty dataset and a dataset in edit.
 */
#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelComboNavigator.h"
#include "QelErrors.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qel;

namespace {

struct Row {
    std::int64_t a;
    const char* b;
    const char* name;
};

void Fill(TQelClientDataSet& ds, const std::vector<Row>& rows)
{
    ds.AddField("A", TFieldType::ftInteger);
    ds.AddField("B", TFieldType::ftString, 10);
    ds.AddField("NAZWA", TFieldType::ftString, 30);
    ds.CreateDataSet();
    for (const Row& r : rows) {
        ds.Append();
        // A zero leaves A without a value, so the row "Bez klucza" has neither part of the key
        // "A;B" and gets no line.
        if (r.a)
            ds.FieldByName("A").SetAsInteger(r.a);
        ds.FieldByName("B").SetAsString(r.b);
        ds.FieldByName("NAZWA").SetAsString(r.name);
        ds.Post();
    }
    // Appending leaves the cursor on the last row; the cases that expect no move rely on starting
    // at "Pierwsza".
    ds.First();
}

std::vector<std::string> Lines(const TQelComboNavigator& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.count(); ++i)
        out.push_back(c.itemText(i).toStdString());
    return out;
}

// Two rows share A = 2, so only "A;B" tells "Druga" from "Trzecia".
const std::vector<Row> kRows{{1, "X", "Pierwsza"}, {0, "", "Bez klucza"}, {2, "Y", "Druga"}, {2, "Z", "Trzecia"}};

struct PickCase {
    const char* name;
    std::string keyFields;
    std::function<void(TQelComboNavigator&, TQelClientDataSet&)> setup;
    int pick;                   // line activated by the user
    std::string value;          // the combo's key afterwards
    std::string currentName;    // the dataset's record afterwards
    int changes;                // OnChange calls
    int errors;                 // errors shown
};

class ComboNavigatorPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(ComboNavigatorPick, MovesTheDatasetOrKeepsTheEntry)
{
    const PickCase& c = GetParam();
    TQelClientDataSet ds;
    Fill(ds, kRows);
    TQelComboNavigator combo;
    combo.DataSource = &ds;
    combo.KeyDataField = c.keyFields;
    combo.NameDataField = "NAZWA";
    int changes = 0, errors = 0;
    combo.OnChange = [&](TQelComboNavigator&) { ++changes; };
    const ActionErrorHandler old = SetActionErrorHandler([&](const std::exception&) { ++errors; });
    combo.LoadDictionary();
    // Runs after the load, so a read-only combo or a dataset in edit affects the pick and not the
    // filling.
    if (c.setup)
        c.setup(combo, ds);
    // What a user's pick does: the line changes, then it is activated.
    combo.setCurrentIndex(c.pick);
    // In Qt setCurrentIndex does not emit activated, so the signal has to be sent by hand.
    emit combo.activated(c.pick);
    // The handler captures a local counter by reference and must be replaced before the test
    // returns.
    SetActionErrorHandler(old);
    EXPECT_EQ(combo.Value(), c.value);
    EXPECT_EQ(combo.LastValue(), c.value);
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), c.currentName);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, ComboNavigatorPick,
    ::testing::Values(
        PickCase{"CompositeKeyLocates", "A;B", nullptr, 2, "2;Z", "Trzecia", 1, 0},
        PickCase{"SingleKeyLocates", "A", nullptr, 1, "2", "Druga", 1, 0},
        PickCase{"ReadOnlySnapsBack", "A;B", [](TQelComboNavigator& c, TQelClientDataSet&) { c.SetReadOnly(true); }, 2,
                 "1;X", "Pierwsza", 0, 0},
        PickCase{"BeforeChangeErrorRestores", "A;B",
                 [](TQelComboNavigator& c, TQelClientDataSet&) {
                     c.BeforeChange = [](TQelComboNavigator&) { throw Error("Dane w trakcie edycji"); };
                 },
                 1, "1;X", "Pierwsza", 0, 1},
        PickCase{"DatasetInEditNotMoved", "A;B",
                 [](TQelComboNavigator&, TQelClientDataSet& ds) { ds.Edit(); }, 2, "1;X", "Pierwsza", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComboNavigator, LinesSkipEmptyKeysAndShowTheCurrentRecord)
{
    TQelClientDataSet ds;
    Fill(ds, kRows);
    // Starting from the last record shows that the load puts the cursor back.
    ds.Last();
    TQelComboNavigator combo;
    combo.DataSource = &ds;
    combo.KeyDataField = "A;B";
    combo.NameDataField = "NAZWA";
    combo.LoadDictionary();
    EXPECT_EQ(Lines(combo), (std::vector<std::string>{"Pierwsza", "Druga", "Trzecia"}));
    EXPECT_EQ(combo.Value(), "2;Z");
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Trzecia") << "loading keeps the dataset's record";
}

TEST(ComboNavigator, EmptyDatasetGivesAnEmptyListAndEditIsNotReloaded)
{
    TQelClientDataSet ds;
    Fill(ds, {});
    TQelComboNavigator combo;
    combo.DataSource = &ds;
    combo.KeyDataField = "A";
    combo.NameDataField = "NAZWA";
    combo.LoadDictionary();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.Value(), "");

    TQelClientDataSet full;
    Fill(full, kRows);
    combo.DataSource = &full;
    // The list is still empty from the previous dataset, so a count of 0 shows that this load was
    // skipped.
    full.Edit();
    full.FieldByName("NAZWA").SetAsString("Zmieniona");
    combo.LoadDictionary();
    EXPECT_EQ(combo.count(), 0) << "a dataset in edit is not reloaded";
    EXPECT_EQ(full.State(), TDataSetState::dsEdit);
    full.Post();
    combo.LoadDictionary();
    EXPECT_EQ(Lines(combo), (std::vector<std::string>{"Zmieniona", "Druga", "Trzecia"}));
}

} // namespace
