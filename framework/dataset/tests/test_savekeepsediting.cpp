// A save that fails leaves the dataset as the user left it: the record in
// edit or insert with what was typed, every unsaved change still pending,
// so the next save writes it all again.
#include "DataSetTestSupport.h"
#include "QelClientDataSet.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::testing;

namespace {

// Where the save breaks down.
enum class Failure {
    None,
    BeforePost,          // a check of the post refuses, after its handler set a field
    AfterWrite,          // the change log was written, then the transaction failed
};

// What the user had typed when the save began.
enum class Typed { Insert, EditSecond, InsertAfterPendingChanges };

struct SaveCase {
    const char* name;
    Typed typed;
    Failure failure;
    TDataSetState state;                  // after the save
    std::vector<std::string> names;       // the rows as shown, the edited one with its typed name
    std::string typedName;                // the record's name after the save
    std::string numberField;              // NUMER after the save ("" = null)
    std::vector<TUpdateKind> pending;     // the change log after the save (or after posting what is kept)
};

class SaveKeepsEditing : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override
    {
        ds.Name = "Osoby";
        OpenPeople(ds, [](TQelClientDataSet& d) { d.AddField("NUMER", TFieldType::ftInteger); });
        // The post's handler draws a number for a record that has none.
        ds.BeforePost = [this](TQelClientDataSet& d) {
            if (d.FieldByName("NUMER").IsNull())
                d.FieldByName("NUMER").SetAsInteger(++drawn);
            if (failure == Failure::BeforePost)
                throw Error("Nie można nadać numeru");
        };
    }

    // A save as the data modules write one: post, write the log, commit.
    void Save()
    {
        ds.SaveOrKeepEditing([&] {
            ds.Post();
            ds.MergeChangeLog();   // what a written change log leaves
            if (failure == Failure::AfterWrite)
                throw Error("deadlock");
        });
    }

    std::vector<TUpdateKind> Pending()
    {
        std::vector<TUpdateKind> kinds;
        for (const auto& r : ds.Delta().Records)
            kinds.push_back(r.Kind);
        return kinds;
    }

    TQelClientDataSet ds;
    Failure failure = Failure::None;
    int drawn = 0;
};

TEST_P(SaveKeepsEditing, TheRecordIsAsTypedOrSaved)
{
    const SaveCase& c = GetParam();
    switch (c.typed) {
    case Typed::Insert:
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(4);
        ds.FieldByName("NAZWISKO").SetAsString("Zieliński");
        break;
    case Typed::EditSecond:
        ds.Next();
        ds.Edit();
        ds.FieldByName("NAZWISKO").SetAsString("Nowakowska");
        break;
    case Typed::InsertAfterPendingChanges:
        // Kowalski renamed and Adamski deleted earlier, neither written yet.
        ds.Edit();
        ds.FieldByName("NAZWISKO").SetAsString("Kowal");
        ds.FieldByName("NUMER").SetAsInteger(100);
        ds.Post();
        ds.Last();
        ds.Delete();
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(4);
        ds.FieldByName("NAZWISKO").SetAsString("Zieliński");
        break;
    }
    failure = c.failure;
    if (c.failure == Failure::None)
        EXPECT_NO_THROW(Save());
    else
        EXPECT_THROW(Save(), Error);

    EXPECT_EQ(ds.State(), c.state);
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), c.typedName);
    EXPECT_EQ(ds.FieldByName("NUMER").IsNull() ? "" : ds.FieldByName("NUMER").AsString(), c.numberField);
    if (c.failure != Failure::None) {
        // The next save writes the record, with a number drawn afresh.
        failure = Failure::None;
        ds.Post();
        EXPECT_EQ(ds.FieldByName("NUMER").AsString(), std::to_string(drawn));
    }
    EXPECT_EQ(Pending(), c.pending);
    EXPECT_EQ(Column(ds, "NAZWISKO"), c.names);
}

const std::vector<std::string> kSavedInsert{"Kowalski", "Nowak", "Adamski", "Zieliński"};
const std::vector<std::string> kSavedEdit{"Kowalski", "Nowakowska", "Adamski"};
const std::vector<std::string> kWithPending{"Kowal", "Nowak", "Zieliński"};
const std::vector<TUpdateKind> kNone{};
const std::vector<TUpdateKind> kInsert{TUpdateKind::ukInsert};
const std::vector<TUpdateKind> kModify{TUpdateKind::ukModify};
const std::vector<TUpdateKind> kAll{TUpdateKind::ukDelete, TUpdateKind::ukModify, TUpdateKind::ukInsert};

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveKeepsEditing,
    ::testing::Values(
        SaveCase{"InsertSaved", Typed::Insert, Failure::None, TDataSetState::dsBrowse, kSavedInsert, "Zieliński", "1",
                 kNone},
        SaveCase{"InsertRefusedByItsCheck", Typed::Insert, Failure::BeforePost, TDataSetState::dsInsert,
                 kSavedInsert, "Zieliński", "", kInsert},
        SaveCase{"InsertWrittenThenRolledBack", Typed::Insert, Failure::AfterWrite, TDataSetState::dsInsert,
                 kSavedInsert, "Zieliński", "", kInsert},
        SaveCase{"EditSaved", Typed::EditSecond, Failure::None, TDataSetState::dsBrowse, kSavedEdit, "Nowakowska",
                 "1", kNone},
        SaveCase{"EditRefusedByItsCheck", Typed::EditSecond, Failure::BeforePost, TDataSetState::dsEdit, kSavedEdit,
                 "Nowakowska", "", kModify},
        SaveCase{"EditWrittenThenRolledBack", Typed::EditSecond, Failure::AfterWrite, TDataSetState::dsEdit,
                 kSavedEdit, "Nowakowska", "", kModify},
        SaveCase{"EarlierChangesSavedWithTheInsert", Typed::InsertAfterPendingChanges, Failure::None,
                 TDataSetState::dsBrowse, kWithPending, "Zieliński", "1", kNone},
        SaveCase{"EarlierChangesStayPendingAfterARefusal", Typed::InsertAfterPendingChanges, Failure::BeforePost,
                 TDataSetState::dsInsert, kWithPending, "Zieliński", "", kAll},
        SaveCase{"EarlierChangesStayPendingAfterARollback", Typed::InsertAfterPendingChanges, Failure::AfterWrite,
                 TDataSetState::dsInsert, kWithPending, "Zieliński", "", kAll}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Kowalski renamed to X, then a save that writes it, runs `after` and fails.
void FailedRename(TQelClientDataSet& ds, const std::function<void()>& after)
{
    OpenPeople(ds);
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("X");
    EXPECT_THROW(ds.SaveOrKeepEditing([&] {
        ds.Post();
        ds.MergeChangeLog();
        after();
        throw Error("deadlock");
    }),
                 Error);
}

TEST(SaveKeepsEditingAfterReopen, ADatasetReopenedBySaveIsLeftAsTheSaveLeftIt)
{
    TQelClientDataSet ds;
    FailedRename(ds, [&] {
        ds.Close();
        ds.CreateDataSet();
    });
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST(SaveKeepsEditingAfterReopen, TheOldValuesOfTheEditedRowAreTheStoredOnes)
{
    TQelClientDataSet ds;
    FailedRename(ds, [] {});
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.OldValue(ds.FieldIndex("NAZWISKO")).AsString(), "Kowalski");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Kowalski");
    EXPECT_EQ(ds.ChangeCount(), 0);
}

} // namespace
