// Deletions of logged datasets reach the program's record events however
// the deletion is called, after the before-delete test and while the row is
// still readable.
#include "QelUserInteraction.h"
#include "dSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Remembers what the program heard, with the record's key at that moment.
class RecordingEvents : public RecordEvents {
public:
    // Reports in order of arrival. Tests compare the whole list, so an unexpected extra report
    // fails them too.
    std::vector<std::string> heard;
    void OnPostRecord(LoggedClientDataSet& dataSet) override {
        heard.push_back("post " + dataSet.FieldByName("ID").AsString());
    }
    // The row count goes into the text to prove the timing: "delete 2 rows 3" means the row was
    // still there and readable when the report came.
    void OnDeleteRecord(LoggedClientDataSet& dataSet) override {
        heard.push_back("delete " + dataSet.FieldByName("ID").AsString() + " rows " +
                        std::to_string(dataSet.RecordCount()));
    }
};

class DeletionLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The receiver is global, so TearDown has to take it out again. The posts below must leave
        // the list empty, because the tests expect the deletion as its sole entry.
        SetRecordEvents(events);
        ds.Name = "cdsTestowa";
        ds.AddField("ID", TFieldType::ftInteger);
        ds.AddField("NAZWA", TFieldType::ftString, 20);
        ds.CreateDataSet();
        for (int id : {1, 2, 3}) {
            ds.Append();
            ds.FieldByName("ID").SetAsInteger(id);
            ds.FieldByName("NAZWA").SetAsString("n" + std::to_string(id));
            ds.Post();
        }
        // Makes the three rows the unchanged baseline, so a later ChangeCount of 1 is the deletion
        // alone and 0 means that nothing happened.
        ds.MergeChangeLog();
        // Tests that do not move the cursor delete the row with ID 1.
        ds.First();
    }
    void TearDown() override { SetRecordEvents(nullptr); }

    std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
    LoggedClientDataSet ds;
};

TEST_F(DeletionLogTest, DeleteThroughTheBaseClassIsReported) {
    ds.SetRecNo(2);
    // Called through a base reference, the deletion must still reach the logging of the derived
    // dataset.
    TQelClientDataSet& base = ds;
    base.Delete();
    ASSERT_EQ(events->heard, std::vector<std::string>{"delete 2 rows 3"}) << "reported before the row went";
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.ChangeCount(), 1);
}

TEST_F(DeletionLogTest, EditInProgressIsDroppedBeforeTheReport) {
    ds.Edit();
    // The unsaved 99 must not appear in the report, which names the stored key 1.
    ds.FieldByName("ID").SetAsInteger(99);
    ds.Delete();
    EXPECT_EQ(events->heard, std::vector<std::string>{"delete 1 rows 3"});
    EXPECT_EQ(ds.RecordCount(), 2);
}

// Data test answers: what the program hears and whether the row goes.
struct DeleteTestCase {
    const char* name;
    TQelDataTestResult result;
    // Answers for the confirmation question; empty where no question is expected.
    std::vector<bool> answers;
    bool reported;
    bool deleted;
};

class DeletionDataTest : public DeletionLogTest, public ::testing::WithParamInterface<DeleteTestCase> {};

TEST_P(DeletionDataTest, ReportFollowsTheBeforeDeleteTest) {
    const auto& c = GetParam();
    auto script = std::make_shared<ScriptedInteraction>(c.answers);
    // The interaction is global too; the previous one is kept and put back before the checks.
    auto previousInteraction = SetUserInteraction(script);
    int tests = 0;
    ds.OnQelDataSetDataTest = [&](TQelClientDataSet&, TQelFields&, TQelDataTestMode mode, std::string& message) {
        // Other modes pass uncounted, so the counter shows calls of the before-delete test alone.
        if (mode != TQelDataTestMode::qeltmBeforeDelete) return TQelDataTestResult::qeldtOK;
        ++tests;
        message = "Rekord w użyciu";
        return c.result;
    };
    TQelClientDataSet& base = ds;
    bool deleted = false;
    // A refusal may come as a silent abort or as an error with the test's message. Both skip the
    // assignment, so the flag stays false.
    try {
        base.Delete();
        deleted = true;
    } catch (const SilentAbort&) {
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Rekord w użyciu");
    }
    SetUserInteraction(previousInteraction);
    EXPECT_EQ(tests, 1) << "the test runs once";
    EXPECT_EQ(deleted, c.deleted);
    // Three rows from SetUp, two once the deletion went through.
    EXPECT_EQ(ds.RecordCount(), c.deleted ? 2 : 3);
    EXPECT_EQ(events->heard.size(), c.reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeletionDataTest,
    ::testing::Values(DeleteTestCase{"Ok", TQelDataTestResult::qeldtOK, {}, true, true},
                      DeleteTestCase{"ConfirmYes", TQelDataTestResult::qeldtConfirm, {true}, true, true},
                      DeleteTestCase{"ConfirmNo", TQelDataTestResult::qeldtConfirm, {false}, false, false},
                      DeleteTestCase{"Abort", TQelDataTestResult::qeldtAbort, {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeletionLogTest, ProgramCanRefuseTheDeletion) {
    // A receiver that fails in the middle of a deletion. Its exception must leave Delete before
    // the row is removed or a change is logged.
    class Refusing : public RecordEvents {
    public:
        void OnPostRecord(LoggedClientDataSet&) override {}
        void OnDeleteRecord(LoggedClientDataSet&) override { throw Error("Nie zapisano śladu usunięcia"); }
    };
    SetRecordEvents(std::make_shared<Refusing>());
    EXPECT_THROW(ds.Delete(), Error);
    EXPECT_EQ(ds.RecordCount(), 3) << "a failed report keeps the row";
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// The appended row was not posted, so Delete merely drops it: no stored record disappears, nothing
// is reported and the three rows remain.
TEST_F(DeletionLogTest, CancelledInsertIsNotReported) {
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(4);
    ds.Delete();
    EXPECT_TRUE(events->heard.empty());
    EXPECT_EQ(ds.RecordCount(), 3);
}

} // namespace
