/*
 * Exercises the in-memory dataset from the outside: moving the cursor, the cycle of edit, post and
 * cancel, the change log, events, searching, sorting, filtering, conversion of values, audit
 * columns, data tests and display text. Many tests open the same three people, change them through
 * their fields and then compare the rows in view with the delta. Where one rule has many variants,
 * a table of cases drives a single parameterised test. The session and the dictionary source are
 * installed through free functions outside the dataset, so the tests that set one also remove it
 * again.
 */
#include "DataSetTestSupport.h"
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <tuple>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::testing;

namespace {

// GoogleTest builds a new fixture for each test, so rows changed and handlers assigned in one test
// do not reach the next. The rows are Kowalski, Nowak and Adamski with ID 1 to 3, and the cursor
// starts on the first.
class PeopleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.Name = "Osoby";
        OpenPeople(ds);
    }
    TQelClientDataSet ds;
};

// Standing on the last row is not yet Eof: after two Next calls the cursor is on row 3 and Eof is
// false, and the third call sets it without moving. Last sets Eof straight away.
TEST_F(PeopleTest, CursorWalksRowsAndReportsEnds) {
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Next();
    ds.Next();
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Adamski");
    EXPECT_FALSE(ds.Eof());
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 3) << "Next past the end keeps the last row";
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    // A jump beyond the start is cut to the first row and sets Bof, so 2 - 5 gives row 1 and no
    // error.
    ds.MoveBy(-5);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Bof());
}

TEST(ClientDataSet, EmptyDataSetIsAtBothEnds) {
    TQelClientDataSet ds;
    DefinePeople(ds);
    ds.CreateDataSet();
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
    EXPECT_TRUE(ds.IsEmpty());
    // Record numbers start at 1, so 0 stands for having no current row. Reading a field then gives
    // null, while Delete raises an error.
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_TRUE(ds.FieldByName("ID").IsNull());
    EXPECT_THROW(ds.Delete(), Error);
    // Editing an empty dataset starts a new record, as the platform does.
    ds.Edit();
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
}

// The steps follow the life of a dataset: it cannot be created without fields, cannot take rows
// while closed, refuses a second field of the same name, and refuses new fields once open. A field
// can be written only after Edit, Insert or Append.
TEST(ClientDataSet, NeedsFieldsAndAnOpenDataSet) {
    TQelClientDataSet ds;
    EXPECT_THROW(ds.CreateDataSet(), Error);
    DefinePeople(ds);
    EXPECT_THROW(ds.Append(), Error);
    EXPECT_THROW(ds.AddField("ID", TFieldType::ftInteger), Error);
    ds.CreateDataSet();
    EXPECT_THROW(ds.AddField("NOWE", TFieldType::ftInteger), Error);
    EXPECT_THROW(ds.FieldByName("ID").SetAsInteger(1), Error) << "browse state refuses writes";
}

TEST_F(PeopleTest, FieldLookupIgnoresCaseAndNamesTheMissingField) {
    EXPECT_EQ(ds.FieldByName("nazwisko").Index(), 1);
    EXPECT_EQ(ds.FindField("Brak"), nullptr);
    try {
        ds.FieldByName("PESEL");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak pola PESEL");
    }
}

// ---------------------------------------------------------------- change log

struct LogCase {
    const char* name;
    std::function<void(TQelClientDataSet&)> act;
    int records;
    // Kinds expected in the delta, one per record in it. Empty means that the acts cancelled out
    // or were not logged.
    std::vector<TUpdateKind> kinds;
    std::vector<std::string> names;      // NAZWISKO column after the act
};

class ChangeLogTest : public ::testing::TestWithParam<LogCase> {};

// The same act is checked from three sides: the rows in view, the records of the delta and
// ChangeCount, which has to equal the number of those records.
TEST_P(ChangeLogTest, LeavesTheExpectedDelta) {
    const auto& c = GetParam();
    TQelClientDataSet ds;
    OpenPeople(ds);
    c.act(ds);
    EXPECT_EQ(ds.RecordCount(), c.records);
    auto delta = ds.Delta();
    std::vector<TUpdateKind> kinds;
    for (const auto& r : delta.Records) kinds.push_back(r.Kind);
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(ds.ChangeCount(), static_cast<int>(c.kinds.size()));
    EXPECT_EQ(Column(ds, "NAZWISKO"), c.names);
}

// The delta holds the net effect for a row, not its history: inserted then deleted leaves nothing,
// inserted then edited stays an insert, modified then deleted is one delete. Delete during an edit
// drops the edit, and moving away posts it. CancelUpdates undoes the edit, the delete and the
// insert, but the deleted Nowak returns at the end, after Adamski. With logging off, row 1 is
// renamed, B is added and row 1 deleted, which leaves three rows and an empty delta.
INSTANTIATE_TEST_SUITE_P(
    States, ChangeLogTest,
    ::testing::Values(
        LogCase{"EditPost", [](auto& d) { d.Edit(); d.FieldByName("NAZWISKO").SetAsString("Kowal"); d.Post(); },
                3, {TUpdateKind::ukModify}, {"Kowal", "Nowak", "Adamski"}},
        LogCase{"EditCancel", [](auto& d) { d.Edit(); d.FieldByName("NAZWISKO").SetAsString("Kowal"); d.Cancel(); },
                3, {}, {"Kowalski", "Nowak", "Adamski"}},
        LogCase{"AppendCancel", [](auto& d) { d.Append(); d.FieldByName("ID").SetAsInteger(9); d.Cancel(); },
                3, {}, {"Kowalski", "Nowak", "Adamski"}},
        LogCase{"InsertedThenDeletedLeavesNothing",
                [](auto& d) { AddPerson(d, 4, "Zieliński", 1); d.Delete(); }, 3, {}, {"Kowalski", "Nowak", "Adamski"}},
        LogCase{"InsertedThenEdited",
                [](auto& d) { AddPerson(d, 4, "Zieliński", 1); d.Edit(); d.FieldByName("KWOTA").SetAsFloat(2); d.Post(); },
                4, {TUpdateKind::ukInsert}, {"Kowalski", "Nowak", "Adamski", "Zieliński"}},
        LogCase{"DeleteUnchanged", [](auto& d) { d.Next(); d.Delete(); }, 2, {TUpdateKind::ukDelete}, {"Kowalski", "Adamski"}},
        LogCase{"ModifiedThenDeleted",
                [](auto& d) { d.Edit(); d.FieldByName("NAZWISKO").SetAsString("X"); d.Post(); d.Delete(); },
                2, {TUpdateKind::ukDelete}, {"Nowak", "Adamski"}},
        LogCase{"DeleteWhileEditing", [](auto& d) { d.Edit(); d.FieldByName("NAZWISKO").SetAsString("X"); d.Delete(); },
                2, {TUpdateKind::ukDelete}, {"Nowak", "Adamski"}},
        LogCase{"InsertGoesBeforeCurrent",
                [](auto& d) { d.Next(); d.Insert(); d.FieldByName("ID").SetAsInteger(7); d.FieldByName("NAZWISKO").SetAsString("Wstawiony"); d.Post(); },
                4, {TUpdateKind::ukInsert}, {"Kowalski", "Wstawiony", "Nowak", "Adamski"}},
        LogCase{"NavigationPostsPendingEdit",
                [](auto& d) { d.Edit(); d.FieldByName("NAZWISKO").SetAsString("Kowal"); d.Next(); },
                3, {TUpdateKind::ukModify}, {"Kowal", "Nowak", "Adamski"}},
        LogCase{"LogOff",
                [](auto& d) { d.SetLogChanges(false); d.Edit(); d.FieldByName("NAZWISKO").SetAsString("A"); d.Post(); AddPerson(d, 5, "B", 0); d.First(); d.Delete(); },
                3, {}, {"Nowak", "Adamski", "B"}},
        LogCase{"CancelUpdatesRestoresAll",
                [](auto& d) { d.Edit(); d.FieldByName("NAZWISKO").SetAsString("A"); d.Post(); d.Next(); d.Delete(); AddPerson(d, 5, "B", 0); d.CancelUpdates(); },
                3, {}, {"Kowalski", "Adamski", "Nowak"}},
        LogCase{"EmptyDataSetClearsTheLog", [](auto& d) { d.Delete(); d.EmptyDataSet(); }, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Insert, not Append, into a list opened empty: its first row, logged as new.
TEST(ClientDataSet, InsertIntoAFreshlyOpenedEmptyListMakesItsFirstRow) {
    TQelClientDataSet ds;
    DefinePeople(ds);
    ds.CreateDataSet();
    // Insert normally places the new row before the current one; here there is no current row to
    // go before.
    ds.Insert();
    ds.FieldByName("ID").SetAsInteger(7);
    ds.FieldByName("NAZWISKO").SetAsString("Pierwszy");
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(Column(ds, "NAZWISKO"), std::vector<std::string>{"Pierwszy"});
    ASSERT_EQ(ds.Delta().Records.size(), 1u);
    EXPECT_EQ(ds.Delta().Records[0].Kind, TUpdateKind::ukInsert);
}

// Two posted edits of one row make one delta record. Its old values come from before the first
// edit, also for KWOTA, which only the second edit touched: 10.5 becomes 99. The name in between,
// "Pierwsza", appears in neither list.
TEST_F(PeopleTest, DeltaCarriesTheValuesAsFirstRead) {
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("Pierwsza");
    ds.Post();
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("Druga");
    ds.FieldByName("KWOTA").SetAsFloat(99);
    ds.Post();
    EXPECT_EQ(ds.OldValue(1).AsString(), "Kowalski");
    auto delta = ds.Delta();
    ASSERT_EQ(delta.Records.size(), 1u);
    const auto& r = delta.Records[0];
    EXPECT_EQ(r.OldValues[1].AsString(), "Kowalski");
    EXPECT_EQ(r.OldValues[2].AsFloat(), 10.5);
    EXPECT_EQ(r.NewValues[1].AsString(), "Druga");
    EXPECT_EQ(r.NewValues[2].AsFloat(), 99);
    // Merging accepts the current values as the new starting point: the log is empty, the row
    // counts as unmodified, and the old value is now "Druga".
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.OldValue(1).AsString(), "Druga");
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usUnmodified);
}

TEST(ClientDataSet, DeltaLeavesCalculatedFieldsOut) {
    TQelClientDataSet ds;
    DefinePeople(ds);
    ds.AddField("OPIS", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    ds.OnCalcFields = [](TQelFields& f) { f.FieldByName("OPIS").SetAsString(f.FieldByName("NAZWISKO").AsString() + "!"); };
    ds.CreateDataSet();
    AddPerson(ds, 1, "Kowalski", 1);
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "Kowalski!");
    auto delta = ds.Delta();
    // The people have four data fields and OPIS is the fifth. It is missing from both the field
    // list and the values, so the positions in the two still agree.
    ASSERT_EQ(delta.Fields.size(), 4u);
    EXPECT_EQ(delta.Records.at(0).NewValues.size(), 4u);
}

// ---------------------------------------------------------------- events

TEST_F(PeopleTest, EventsRunInThePlatformOrder) {
    std::vector<std::string> log;
    // Makes a handler that logs its own event. The name is copied into the inner lambda because
    // the parameter of rec is gone by the time the handler runs; the log is held by reference and
    // outlives the calls made here.
    auto rec = [&log](const char* name) { return [&log, name](TQelClientDataSet&) { log.push_back(name); }; };
    ds.BeforeInsert = rec("BeforeInsert");
    ds.AfterInsert = rec("AfterInsert");
    ds.OnNewRecord = rec("OnNewRecord");
    ds.BeforeEdit = rec("BeforeEdit");
    ds.AfterEdit = rec("AfterEdit");
    ds.BeforePost = rec("BeforePost");
    ds.AfterPost = rec("AfterPost");
    ds.BeforeCancel = rec("BeforeCancel");
    ds.AfterCancel = rec("AfterCancel");
    ds.BeforeDelete = rec("BeforeDelete");
    ds.AfterDelete = rec("AfterDelete");
    ds.BeforeScroll = rec("BeforeScroll");
    ds.AfterScroll = rec("AfterScroll");
    ds.BeforeClose = rec("BeforeClose");
    ds.AfterClose = rec("AfterClose");
    ds.BeforeOpen = rec("BeforeOpen");
    ds.AfterOpen = rec("AfterOpen");

    ds.Append();
    ds.FieldByName("ID").SetAsInteger(4);
    ds.Post();
    ds.Edit();
    ds.Cancel();
    ds.Delete();
    ds.Close();
    ds.CreateDataSet();
    // Append gives the first five entries, with OnNewRecord after the scroll has begun and before
    // AfterInsert. Scroll events wrap the removal of the row inside BeforeDelete and AfterDelete
    // order. CreateDataSet raises the open events too and ends with an AfterScroll that has no
    // BeforeScroll.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                       "BeforePost", "AfterPost", "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel",
                       "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll",
                       "BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen", "AfterScroll"}));
}

// A before-delete handler may remove the row's details: it runs only after
// the data test has allowed the delete.
TEST_F(PeopleTest, DeleteTestsBeforeItsHandler) {
    std::vector<std::string> log;
    bool refuse = true;
    ds.OnQelDataSetDataTest = [&](TQelClientDataSet&, TQelFields&, TQelDataTestMode mode, std::string& message) {
        // The handler is called for other actions as well; they are let through and not logged, so
        // the log holds only what belongs to the delete.
        if (mode != TQelDataTestMode::qeltmBeforeDelete) return TQelDataTestResult::qeldtOK;
        log.push_back("DataTest");
        message = "Nie wolno usunąć";
        return refuse ? TQelDataTestResult::qeldtAbort : TQelDataTestResult::qeldtOK;
    };
    ds.BeforeDelete = [&log](TQelClientDataSet&) { log.push_back("BeforeDelete"); };
    const int rows = ds.RecordCount();
    EXPECT_THROW(ds.Delete(), Error);
    EXPECT_EQ(log, (std::vector<std::string>{"DataTest"}));
    EXPECT_EQ(ds.RecordCount(), rows);
    // The handler holds refuse by reference, so changing it here changes the next answer without
    // assigning the handler again.
    refuse = false;
    log.clear();
    ds.Delete();
    EXPECT_EQ(log, (std::vector<std::string>{"DataTest", "BeforeDelete"}));
    EXPECT_EQ(ds.RecordCount(), rows - 1);
}

// An exception in BeforePost stops the post before anything is stored. The dataset stays in edit
// state with the typed "X", so the user can correct it or cancel; Cancel then brings back
// "Kowalski".
TEST_F(PeopleTest, FailingBeforePostKeepsTheEdit) {
    ds.BeforePost = [](TQelClientDataSet&) { throw Error("Nie wolno"); };
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("X");
    EXPECT_THROW(ds.Post(), Error);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "X");
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Kowalski");
}

TEST_F(PeopleTest, ObserversAreQuietWhileControlsAreDisabled) {
    int calls = 0;
    int id = ds.AddDataObserver([&calls] { ++calls; });
    ds.Next();
    EXPECT_EQ(calls, 1);
    ds.DisableControls();
    ds.Next();
    ds.First();
    EXPECT_EQ(calls, 1);
    // Two moves were made while the controls were disabled, but enabling them sends one
    // notification for both, so the count goes from 1 to 2 and not to 3.
    ds.EnableControls();
    EXPECT_EQ(calls, 2);
    ds.RemoveDataObserver(id);
    ds.Next();
    EXPECT_EQ(calls, 2);
}

TEST(ClientDataSet, FieldChangeRulesMayCallEachOther) {
    TQelClientDataSet ds;
    ds.AddField("NETTO", TFieldType::ftFloat);
    ds.AddField("BRUTTO", TFieldType::ftFloat);
    ds.CreateDataSet();
    bool guard = false;
    std::vector<std::string> calls;
    // Builds a rule that writes its own value times a factor into the other field. The target and
    // factor are copied, since the handler lives longer than this call; guard and calls are shared
    // by both rules.
    auto rule = [&](const char* target, double factor) {
        return [&, target, factor](DataSetField& f) {
            calls.push_back(f.FieldName());
            // Checked after logging, so the inner call is seen but writes nothing back. Setting
            // NETTO to 100 makes BRUTTO 123; the rule of BRUTTO is then entered, finds the guard
            // set and returns. Without the guard the two rules would write to each other in turn.
            if (guard) return;
            guard = true;
            f.DataSet().FieldByName(target).SetAsFloat(f.AsFloat() * factor);
            guard = false;
        };
    };
    ds.FieldByName("netto").SetOnChange(rule("BRUTTO", 1.23));
    ds.FieldByName("BRUTTO").SetOnChange(rule("NETTO", 1 / 1.23));
    ds.Append();
    ds.FieldByName("NETTO").SetAsFloat(100);
    EXPECT_DOUBLE_EQ(ds.FieldByName("BRUTTO").AsFloat(), 123);
    EXPECT_EQ(calls, (std::vector<std::string>{"NETTO", "BRUTTO"}));
    // NETTO already holds 100, so the handler is not called and the log stays at two entries.
    ds.FieldByName("NETTO").SetAsFloat(100);
    EXPECT_EQ(calls.size(), 2u) << "the same value is no change";
    ds.Post();
    // Close and CreateDataSet do not drop the handlers: 246 / 1.23 gives 200 with no new
    // SetOnChange. Division leaves a rounding error, hence the tolerance.
    ds.Close();
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("BRUTTO").SetAsFloat(246);
    EXPECT_NEAR(ds.FieldByName("NETTO").AsFloat(), 200, 1e-9) << "the rule stays with the field";
    // Assigning null removes the rule, so BRUTTO can become 1 while NETTO stays near 200.
    ds.FieldByName("BRUTTO").SetOnChange(nullptr);
    ds.FieldByName("BRUTTO").SetAsFloat(1);
    EXPECT_NEAR(ds.FieldByName("NETTO").AsFloat(), 200, 1e-9);
}

// ---------------------------------------------------------------- locate, filter, index, bookmarks

struct LocateCase {
    const char* name;
    // One name, or several separated by semicolons; values holds one entry for each, in the same
    // order.
    const char* fields;
    std::vector<Variant> values;
    // The first flag ignores case, the second accepts a match on the beginning of the text. Both
    // are off by default.
    TLocateOptions options;
    int recNo;   // 0: not found
};

class LocateTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateTest, FindsTheFirstMatchingRow) {
    TQelClientDataSet ds;
    OpenPeople(ds);
    // The fourth person shares the amount 20 with Nowak, so the two-field cases succeed only when
    // both fields are compared: the amount alone would stop at row 2.
    AddPerson(ds, 4, "Łukasiewicz", 20);
    ds.MergeChangeLog();
    // The cursor starts on row 2. Cases that expect row 1 therefore show that the search begins at
    // the top and not at the current row, and a miss has to leave it at 2.
    ds.First();
    ds.Next();
    const auto& c = GetParam();
    bool found = ds.Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.recNo != 0);
    EXPECT_EQ(ds.RecNo(), c.recNo != 0 ? c.recNo : 2) << "a miss leaves the cursor where it was";
}

// Values are compared across types where that makes sense: the text "3" finds the integer 3, while
// "trzy" is a plain miss and no error. Ignoring case works for Polish letters too. Null matches a
// field without a value. An empty text or null does not match a filled field, even with the
// partial option, where an empty text would otherwise be the beginning of any name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateTest,
    ::testing::Values(LocateCase{"Integer", "ID", {Variant(3)}, {}, 3},
                      LocateCase{"IntegerAsText", "ID", {Variant("3")}, {}, 3},
                      LocateCase{"TextThatIsNoNumber", "ID", {Variant("trzy")}, {}, 0},
                      LocateCase{"OtherCaseMisses", "NAZWISKO", {Variant("nowak")}, {}, 0},
                      LocateCase{"CaseInsensitive", "NAZWISKO", {Variant("nowak")}, {true, false}, 2},
                      LocateCase{"CaseInsensitivePolish", "nazwisko", {Variant("ŁUKASIEWICZ")}, {true, false}, 4},
                      LocateCase{"WholeValueOnly", "NAZWISKO", {Variant("Kow")}, {false, false}, 0},
                      LocateCase{"PartialCaseInsensitive", "NAZWISKO", {Variant("kow")}, {true, true}, 1},
                      LocateCase{"PartialCaseSensitive", "NAZWISKO", {Variant("Kow")}, {false, true}, 1},
                      LocateCase{"PartialCaseSensitiveOtherCase", "NAZWISKO", {Variant("kow")}, {false, true}, 0},
                      LocateCase{"TwoFields", "KWOTA;NAZWISKO", {Variant(20), Variant("Łukasiewicz")}, {}, 4},
                      LocateCase{"TwoFieldsFloat", "KWOTA;NAZWISKO", {Variant(20.0), Variant("Nowak")}, {}, 2},
                      LocateCase{"Null", "DATA", {Variant()}, {}, 1},
                      LocateCase{"EmptyTextMissesFilled", "NAZWISKO", {Variant("")}, {}, 0},
                      LocateCase{"EmptyTextPartialMissesFilled", "NAZWISKO", {Variant("")}, {true, true}, 0},
                      LocateCase{"NullMissesFilledText", "NAZWISKO", {Variant()}, {true, true}, 0},
                      LocateCase{"NullMissesFilledNumber", "KWOTA", {Variant()}, {}, 0},
                      LocateCase{"EmptyTextMissesFilledNumber", "ID", {Variant("")}, {}, 0}),
    [](const ::testing::TestParamInfo<LocateCase>& info) { return std::string(info.param.name); });

// A wrong call is an error and not a miss: two fields with one value, or a field that does not
// exist, raise instead of returning false.
TEST_F(PeopleTest, LocateNeedsOneValuePerField) {
    EXPECT_THROW(ds.Locate("ID;NAZWISKO", {Variant(1)}), Error);
    EXPECT_THROW(ds.Locate("PESEL", {Variant(1)}), Error);
}

// Bielski is appended last but sorts between Adamski and Kowalski, and the cursor follows the row
// to position 2. With "KWOTA;ID" the amount 5 puts ID 4 first. An empty index name returns to the
// order in which the rows were added.
TEST_F(PeopleTest, IndexOrdersAndKeepsThePostedRowCurrent) {
    ds.SetIndexFieldNames("NAZWISKO");
    EXPECT_EQ(Column(ds, "NAZWISKO"), (std::vector<std::string>{"Adamski", "Kowalski", "Nowak"}));
    AddPerson(ds, 4, "Bielski", 5);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Bielski");
    ds.SetIndexFieldNames("KWOTA;ID");
    EXPECT_EQ(Column(ds, "ID"), (std::vector<std::string>{"4", "1", "2", "3"}));
    ds.SetIndexFieldNames("");
    EXPECT_EQ(Column(ds, "ID"), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_THROW(ds.SetIndexFieldNames("PESEL"), Error);
}

// Each column gives the rows a different order, so sorting by the wrong one would show. The
// integers are -5, 2 and 10: compared as text, 10 would come before 2.
TEST(ClientDataSet, IndexSortsEachTypeAscendingWithEmptyValuesFirst) {
    TQelClientDataSet ds;
    ds.AddField("N", TFieldType::ftString, 2);
    ds.AddField("I", TFieldType::ftInteger);
    ds.AddField("F", TFieldType::ftFloat);
    ds.AddField("D", TFieldType::ftDate);
    ds.AddField("T", TFieldType::ftString, 5);
    ds.CreateDataSet();
    // A row under test; n is a label that is not sorted on, and the expected orders are read from
    // it. Row r2 has no values at all and has to come first under each index.
    struct Values { const char* n; Variant i, f, d, t; };
    const Values rows[] = {
        {"r1", Variant(10), Variant(2.5), Variant::FromDateTime(EncodeDate(2024, 3, 1)), Variant("b")},
        {"r2", Variant(), Variant(), Variant(), Variant()},
        {"r3", Variant(2), Variant(-1.0), Variant::FromDateTime(EncodeDate(2023, 12, 31)), Variant("c")},
        {"r4", Variant(-5), Variant(10.0), Variant::FromDateTime(EncodeDate(2024, 1, 15)), Variant("a")},
    };
    for (const Values& r : rows) {
        ds.Append();
        ds.FieldByName("N").SetAsString(r.n);
        ds.FieldByName("I").SetValue(r.i);
        ds.FieldByName("F").SetValue(r.f);
        ds.FieldByName("D").SetValue(r.d);
        ds.FieldByName("T").SetValue(r.t);
        ds.Post();
    }
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"I", {"r2", "r4", "r3", "r1"}},
        {"F", {"r2", "r3", "r1", "r4"}},
        {"D", {"r2", "r3", "r4", "r1"}},
        {"T", {"r2", "r4", "r1", "r3"}},
    };
    for (const auto& [field, order] : cases) {
        ds.SetIndexFieldNames(field);
        EXPECT_EQ(Column(ds, "N"), order) << field;
    }
}

TEST_F(PeopleTest, FilterHidesRowsWithoutLosingThem) {
    // Rows with KWOTA of 15 or less drop out of the view, which removes ID 1 with 10.5. The
    // handler reads its fields through the dataset as if each tested row were current.
    ds.OnFilterRecord = [](TQelClientDataSet& d) { return d.FieldByName("KWOTA").AsFloat() > 15; };
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(Column(ds, "ID"), (std::vector<std::string>{"2", "3"}));
    ds.Edit();
    ds.FieldByName("KWOTA").SetAsFloat(1);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1) << "a posted row that no longer passes leaves the view";
    // Removing the filter brings back the hidden rows, including the one just edited to 1. The
    // change log was not affected by the filter and still counts that edit.
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.ChangeCount(), 1);
}

// The bookmark is taken with Nowak at position 2. After sorting by name Nowak is at position 3,
// and the bookmark still finds the row. Once the row is deleted the bookmark is invalid and going
// to it raises an error.
TEST_F(PeopleTest, BookmarksFollowRowsNotPositions) {
    ds.Next();
    TBookmark nowak = ds.GetBookmark();
    ds.SetIndexFieldNames("NAZWISKO");
    ds.First();
    ds.GotoBookmark(nowak);
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Nowak");
    EXPECT_EQ(ds.RecNo(), 3);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(nowak));
    EXPECT_THROW(ds.GotoBookmark(nowak), Error);
}

// ---------------------------------------------------------------- values on post

struct TrimCase {
    const char* name;
    bool disableTrim;
    TFieldType type;
    std::string typed;
    std::string stored;
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

// The value is read again only after Post, the step at which trimming takes place.
TEST_P(TrimTest, StringsAreTrimmedOnPostUnlessDisabled) {
    const auto& c = GetParam();
    TQelClientDataSet ds;
    ds.AddField("T", c.type, 20);
    ds.DisableStringTrim = c.disableTrim;
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("T").SetAsString(c.typed);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("T").AsString(), c.stored);
}

// Trimming removes blanks at both ends and leaves those between words. It applies to string fields
// only: the memo keeps its leading blank, its line break and the blank after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrimTest,
    ::testing::Values(TrimCase{"BothSides", false, TFieldType::ftString, "  Ala ma kota  ", "Ala ma kota"},
                      TrimCase{"LeadingOnly", false, TFieldType::ftString, "  Ala", "Ala"},
                      TrimCase{"TrailingOnly", false, TFieldType::ftString, "Ala  ", "Ala"},
                      TrimCase{"Disabled", true, TFieldType::ftString, "  Ala  ", "  Ala  "},
                      TrimCase{"MemoKept", false, TFieldType::ftMemo, " wiersz\n ", " wiersz\n "},
                      TrimCase{"NothingToTrim", false, TFieldType::ftString, "bez", "bez"}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

// Conversion happens on assignment, before any Post, so the fields can be read back at once. Text
// for a number may have blanks around it or a decimal comma: " 42 " is stored as the integer 42
// and "12,5" as 12.5.
TEST(ClientDataSet, ValuesAreConvertedToTheFieldType) {
    TQelClientDataSet ds;
    ds.AddField("I", TFieldType::ftInteger);
    ds.AddField("F", TFieldType::ftFloat);
    ds.AddField("D", TFieldType::ftDate);
    ds.AddField("B", TFieldType::ftBoolean);
    // For this type the size is the number of decimal places. 10.125 is exact in binary and lies
    // halfway between two results; it becomes 10.13, so halves are rounded up and not to the even
    // digit.
    ds.AddField("N", TFieldType::ftBCD, 2);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("I").SetAsString(" 42 ");
    ds.FieldByName("F").SetAsString("12,5");
    ds.FieldByName("D").SetAsDateTime(EncodeDate(2024, 2, 29) + 0.75);
    ds.FieldByName("B").SetAsString("T");
    ds.FieldByName("N").SetAsFloat(10.125);
    EXPECT_EQ(ds.FieldByName("I").Value().Kind(), VariantKind::Integer);
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), 42);
    EXPECT_DOUBLE_EQ(ds.FieldByName("F").AsFloat(), 12.5);
    EXPECT_EQ(ds.FieldByName("D").AsDateTime(), EncodeDate(2024, 2, 29)) << "a date field drops the time";
    EXPECT_TRUE(ds.FieldByName("B").AsBoolean());
    EXPECT_EQ(ds.FieldByName("N").AsString(), "10.13");
    // An empty text clears a number field to null. Text that is not a number as a whole, such as
    // "12a", is refused with an error instead of being cut to 12.
    ds.FieldByName("I").SetAsString("");
    EXPECT_TRUE(ds.FieldByName("I").IsNull());
    EXPECT_THROW(ds.FieldByName("I").SetAsString("12a"), Error);
    EXPECT_THROW(ds.FieldByName("F").SetAsString("dużo"), Error);
}

TEST(ClientDataSet, RequiredAndReadOnlyFieldsAreEnforced) {
    TQelClientDataSet ds;
    TQelFieldDef id;
    id.Name = "ID";
    id.DataType = TFieldType::ftInteger;
    id.Required = true;
    // The label replaces the field name in the message to the user. A required field without a
    // label is reported by its name, as the next test shows.
    id.DisplayLabel = "Identyfikator";
    ds.AddFieldDef(id);
    TQelFieldDef fixed;
    fixed.Name = "STALA";
    fixed.DataType = TFieldType::ftString;
    fixed.ReadOnly = true;
    ds.AddFieldDef(fixed);
    ds.CreateDataSet();
    ds.Append();
    EXPECT_THROW(ds.FieldByName("STALA").SetAsString("x"), Error);
    try {
        ds.Post();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Pole Identyfikator musi mieć wartość");
    }
    // The refused Post left the new record open, so filling in the missing value and posting again
    // is enough.
    ds.FieldByName("ID").SetAsInteger(1);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
}

// A field the module marked required stays required when the provider's
// result (which does not say so) replaces the definitions on open.
TEST(ClientDataSet, RequiredSetByTheModuleSurvivesOpen) {
    // Declared before the dataset, which keeps a pointer to it, so that it is destroyed later.
    FakeProvider provider;
    provider.result = PeopleResult();
    TQelClientDataSet ds;
    TQelFieldDef name;
    name.Name = "NAZWISKO";
    name.DataType = TFieldType::ftString;
    name.Size = 30;
    name.Required = true;
    name.EditMask = ">L<";
    ds.AddFieldDef(name);
    ds.SetProvider(&provider);
    ds.CommandText = "SELECT * FROM OSOBY";
    ds.Open();
    // Opening merges the two sources by field name: the provider supplies the columns, and the
    // module's Required and EditMask are carried over. KWOTA was not defined by the module and so
    // is not required.
    EXPECT_TRUE(ds.FieldDefByName("NAZWISKO").Required);
    EXPECT_EQ(ds.FieldDefByName("NAZWISKO").EditMask, ">L<");
    EXPECT_FALSE(ds.FieldDefByName("KWOTA").Required);
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(9);
    try {
        ds.Post();
        FAIL() << "posted without the required field";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Pole NAZWISKO musi mieć wartość");
    }
}

// ---------------------------------------------------------------- audit columns

class FixedSession : public DataSetSession {
public:
    // Public so that a test can change the user and the time between two posts. The key is
    // negative by default, since only a missing key may mean that there is no user.
    std::int64_t key = -5;
    // Whole days with the time of day as a fraction, so .5 is noon. The fractions used here are
    // exact in binary, which allows comparison with EXPECT_EQ.
    TDateTime time = 45000.5;
    std::int64_t UserKey() override { return key; }
    TDateTime ServerTime() override { return time; }
};

class AuditTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_shared<FixedSession>();
        // The session is shared by all datasets of the process, not set on ds. TearDown takes it
        // away so that later tests do not run with this user and clock.
        SetDataSetSession(session);
        // The four audit columns are found by name; the names used here are the defaults, as no
        // test but the last one sets others.
        ds.AddField("ID", TFieldType::ftInteger);
        ds.AddField("UTWORZYL", TFieldType::ftInteger);
        ds.AddField("UTWORZONO", TFieldType::ftDateTime);
        ds.AddField("ZMIENIAL", TFieldType::ftInteger);
        ds.AddField("ZMIENIANO", TFieldType::ftDateTime);
        ds.SaveUserDataOnChanges = true;
        ds.CreateDataSet();
    }
    void TearDown() override { SetDataSetSession(nullptr); }
    std::shared_ptr<FixedSession> session;
    TQelClientDataSet ds;
};

// An insert fills the created pair and leaves the modified pair null; an edit fills the modified
// pair and does not touch the created one. The user and time are asked for anew with each change,
// so the edit records 7 although the insert recorded -5.
TEST_F(AuditTest, InsertFillsCreatedAndEditFillsModified) {
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(1);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("UTWORZYL").AsInteger(), -5) << "a negative user key is a real user";
    EXPECT_EQ(ds.FieldByName("UTWORZONO").AsDateTime(), 45000.5);
    EXPECT_TRUE(ds.FieldByName("ZMIENIAL").IsNull());
    session->key = 7;
    session->time = 45001.25;
    ds.Edit();
    ds.FieldByName("ID").SetAsInteger(2);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("UTWORZYL").AsInteger(), -5);
    EXPECT_EQ(ds.FieldByName("ZMIENIAL").AsInteger(), 7);
    EXPECT_EQ(ds.FieldByName("ZMIENIANO").AsDateTime(), 45001.25);
}

TEST_F(AuditTest, SwitchedOffOrProgrammaticProcessingWritesNothing) {
    ds.SaveUserDataOnChanges = false;
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(1);
    ds.Post();
    EXPECT_TRUE(ds.FieldByName("UTWORZYL").IsNull());
    ds.SaveUserDataOnChanges = true;
    // This flag in the custom state marks changes made by a program and not by a user. It
    // suppresses the audit columns even though SaveUserDataOnChanges is on again.
    ds.GetQelDataSetCustomState().WriteAsBoolean("STAN", "PRZETWARZANIE", true);
    ds.Edit();
    ds.FieldByName("ID").SetAsInteger(2);
    ds.Post();
    EXPECT_TRUE(ds.FieldByName("ZMIENIAL").IsNull());
}

TEST_F(AuditTest, OtherNamesAreFollowed) {
    ds.Close();
    ds.WhoCreatedFieldName = "ZMIENIAL";
    // No field has this name. The post goes through all the same, and that audit value is simply
    // not written.
    ds.WhenCreatedFieldName = "BRAK";
    ds.CreateDataSet();
    ds.Append();
    ds.Post();
    EXPECT_EQ(ds.FieldByName("ZMIENIAL").AsInteger(), -5);
    EXPECT_TRUE(ds.FieldByName("UTWORZYL").IsNull());
}

// ---------------------------------------------------------------- data test

struct DataTestCase {
    const char* name;
    TQelDataTestMode mode;
    TQelDataTestResult answer;
    // The scripted replies to a confirmation, true for yes.
    std::vector<bool> userSays;
    // Done means that the action went through. Silent is a refusal by the user, raised as
    // SilentAbort because no message is due after the user's own no. Raised is a refusal by the
    // test itself, an Error that carries its message.
    enum { Done, Silent, Raised } outcome;
};

class DataTestTest : public ::testing::TestWithParam<DataTestCase> {};

TEST_P(DataTestTest, AnswersDecideTheAction) {
    const auto& c = GetParam();
    ScriptedAnswers answers(c.userSays);
    TQelClientDataSet ds;
    OpenPeople(ds);
    std::vector<TQelDataTestMode> asked;
    std::string seenName;
    // Answers with the case's result only for the mode under test and with OK for the others.
    // Without that, a post case would already be stopped at its Edit.
    ds.OnQelDataSetDataTest = [&](TQelClientDataSet&, TQelFields& f, TQelDataTestMode mode, std::string& message) {
        asked.push_back(mode);
        seenName = f.FieldByName("NAZWISKO").AsString();
        if (mode != c.mode) return TQelDataTestResult::qeldtOK;
        message = "Pacjent ma zaległości";
        return c.answer;
    };
    // Performs the one action that belongs to the mode. A post needs an edit and a changed name
    // first, so the handler is asked twice: before the edit and before the post.
    auto act = [&]() {
        switch (c.mode) {
        case TQelDataTestMode::qeltmBeforeEdit: ds.Edit(); break;
        case TQelDataTestMode::qeltmBeforePost:
            ds.Edit();
            ds.FieldByName("NAZWISKO").SetAsString("Zmieniony");
            ds.Post();
            break;
        case TQelDataTestMode::qeltmBeforeDelete: ds.Delete(); break;
        }
    };
    switch (c.outcome) {
    case DataTestCase::Done: EXPECT_NO_THROW(act()); break;
    case DataTestCase::Silent: EXPECT_THROW(act(), SilentAbort); break;
    case DataTestCase::Raised:
        try {
            act();
            FAIL();
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Pacjent ma zaległości");
        }
        break;
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), c.mode);
    // Before a post the handler sees the value just typed, not the stored one, so it can judge
    // what is about to be saved.
    EXPECT_EQ(seenName, c.mode == TQelDataTestMode::qeltmBeforePost ? "Zmieniony" : "Kowalski");
    if (c.answer == TQelDataTestResult::qeldtConfirm) {
        ASSERT_EQ(answers->questions.size(), 1u);
        // The dataset adds its own question to the handler's message. Only a confirm result asks
        // the user; with OK or abort the list of questions has to stay empty.
        EXPECT_EQ(answers->questions[0], "Pacjent ma zaległości\n\rCzy kontynuować pracę ?");
    } else {
        EXPECT_TRUE(answers->questions.empty());
    }
    // Refusal must leave things as they were before the action: browse state for an edit, the open
    // edit for a post, and all three rows for a delete.
    bool done = c.outcome == DataTestCase::Done;
    switch (c.mode) {
    case TQelDataTestMode::qeltmBeforeEdit:
        EXPECT_EQ(ds.State(), done ? TDataSetState::dsEdit : TDataSetState::dsBrowse);
        break;
    case TQelDataTestMode::qeltmBeforePost:
        EXPECT_EQ(ds.State(), done ? TDataSetState::dsBrowse : TDataSetState::dsEdit);
        break;
    case TQelDataTestMode::qeltmBeforeDelete:
        EXPECT_EQ(ds.RecordCount(), done ? 2 : 3);
        break;
    }
}

// PostAbort scripts a yes on purpose: an abort asks nothing, so the waiting reply cannot turn the
// refusal into consent.
INSTANTIATE_TEST_SUITE_P(
    Modes, DataTestTest,
    ::testing::Values(
        DataTestCase{"EditOk", TQelDataTestMode::qeltmBeforeEdit, TQelDataTestResult::qeldtOK, {}, DataTestCase::Done},
        DataTestCase{"EditConfirmNo", TQelDataTestMode::qeltmBeforeEdit, TQelDataTestResult::qeldtConfirm, {false}, DataTestCase::Silent},
        DataTestCase{"PostOk", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtOK, {}, DataTestCase::Done},
        DataTestCase{"PostConfirmYes", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtConfirm, {true}, DataTestCase::Done},
        DataTestCase{"PostConfirmNo", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtConfirm, {false}, DataTestCase::Silent},
        DataTestCase{"PostAbort", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtAbort, {true}, DataTestCase::Raised},
        DataTestCase{"DeleteConfirmYes", TQelDataTestMode::qeltmBeforeDelete, TQelDataTestResult::qeldtConfirm, {true}, DataTestCase::Done},
        DataTestCase{"DeleteAbort", TQelDataTestMode::qeltmBeforeDelete, TQelDataTestResult::qeldtAbort, {}, DataTestCase::Raised}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- display, dictionaries, custom state

class TestDictionary : public DictionarySource {
public:
    // Returns both arguments joined, so the result shows which dictionary was asked and for which
    // code.
    std::string DictionaryText(const std::string& dictionary, const std::string& code) override {
        return dictionary + ":" + code;
    }
};

TEST(ClientDataSet, DisplayTextUsesFormatsAndDictionaries) {
    TQelClientDataSet ds;
    ds.AddField("KWOTA", TFieldType::ftFloat);
    ds.AddField("CENA", TFieldType::ftCurrency);
    ds.AddField("DATA", TFieldType::ftDateTime);
    ds.AddField("PLEC", TFieldType::ftString, 1);
    ds.FieldDefByName("KWOTA").DisplayFormat = "#,##0.00";
    ds.FieldDefByName("DATA").DisplayFormat = "dd.mm.yyyy hh:nn";
    // Links a field to a dictionary as field=dictionary. The field name is matched without regard
    // to case: "plec" applies to PLEC.
    ds.QelDictionaryList = {"plec=Plcie"};
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("KWOTA").SetAsFloat(-1234567.456);
    ds.FieldByName("CENA").SetAsFloat(5);
    ds.FieldByName("DATA").SetAsDateTime(EncodeDate(2025, 3, 7) + EncodeTime(8, 5, 0, 0));
    ds.FieldByName("PLEC").SetAsString("K");
    // The format's comma asks for grouping, but the output groups with spaces and uses a decimal
    // comma. The value is rounded to two places, .456 to ,46. CENA has no format and gets two
    // decimals from its currency type.
    EXPECT_EQ(ds.FieldByName("KWOTA").DisplayText(), "-1 234 567,46");
    EXPECT_EQ(ds.FieldByName("CENA").DisplayText(), "5,00");
    EXPECT_EQ(ds.FieldByName("DATA").DisplayText(), "07.03.2025 08:05");
    EXPECT_EQ(ds.FieldByName("PLEC").DisplayText(), "K") << "no dictionary source: the code itself";
    SetDictionarySource(std::make_shared<TestDictionary>());
    // The text is looked up when it is displayed, so a source installed after the value was set
    // takes effect at once.
    EXPECT_EQ(ds.FieldByName("PLEC").DisplayText(), "Plcie:K");
    SetDictionarySource(nullptr);
}

// Thousands are grouped by a comma of the format or by spaces between its
// placeholders, the way the registers write their amounts.
TEST(ClientDataSet, NumberFormatsGroupThousandsByACommaOrASpace) {
    // The number of placeholders does not limit the digits: "0.00" still prints all seven, and
    // "### ##0", with a single space, groups the millions too. Unused placeholders leave no
    // blanks, so 12.5 gives "12,50". A format without a separator does not group, however long it
    // is.
    for (const auto& [format, value, text] : std::vector<std::tuple<std::string, double, std::string>>{
             {"### ### ##0.00", 1234567.5, "1 234 567,50"},
             {"### ### ##0.00", -1234.5, "-1 234,50"},
             {"### ### ##0.00", 12.5, "12,50"},
             {"#,##0.00", 1234567.5, "1 234 567,50"},
             {"########0.00", 1234567.5, "1234567,50"},
             {"0.00", 1234567.5, "1234567,50"},
             {"### ##0", 1234567.0, "1 234 567"}}) {
        EXPECT_EQ(FormatNumber(value, format), text) << format;
    }
}

// Knows one code of one dictionary.
class OneCodeDictionary : public DictionarySource {
public:
    std::string DictionaryText(const std::string& dictionary, const std::string& code) override {
        // An empty text stands for an unknown code and makes the caller go on to the built-in
        // lines.
        return dictionary == "plec" && code == "K" ? "kobieta" : std::string();
    }
};

TEST(ClientDataSet, DictionaryTextFallsBackToTheBuiltInLines) {
    // The line for 12 stands between those for 1 and 2, so a comparison by the beginning of the
    // code alone would show. Codes are matched whole, after trimming blanks: " 2 " finds "Dwa",
    // while "1=" and an empty code find nothing.
    const std::vector<std::string> builtIn = {"1=Jeden", "12=Dwanaście", "2=Dwa", "K=wbudowana"};
    struct Case { const char* code; const char* text; };
    const Case withoutSource[] = {{"12", "Dwanaście"}, {" 2 ", "Dwa"}, {"1", "Jeden"}, {"3", ""},
                                  {"", ""},           {"  ", ""},     {"1=", ""},     {"K", "wbudowana"}};
    for (const Case& c : withoutSource)
        EXPECT_EQ(DictionaryTextOr("plec", c.code, builtIn), c.text) << c.code;
    SetDictionarySource(std::make_shared<OneCodeDictionary>());
    EXPECT_EQ(DictionaryTextOr("plec", "K", builtIn), "kobieta") << "the program's dictionary first";
    EXPECT_EQ(DictionaryTextOr("plec", " K ", builtIn), "kobieta");
    EXPECT_EQ(DictionaryTextOr("plec", "12", builtIn), "Dwanaście") << "then the built-in lines";
    // The source knows K only for "plec". For another dictionary it returns nothing, and the
    // built-in line answers instead.
    EXPECT_EQ(DictionaryTextOr("inny", "K", builtIn), "wbudowana");
    SetDictionarySource(nullptr);
}

TEST(ClientDataSet, DatesWithoutAFormatAndDatesTypedAsText) {
    TQelClientDataSet ds;
    ds.AddField("D", TFieldType::ftDate);
    ds.AddField("DT", TFieldType::ftDateTime);
    ds.AddField("T", TFieldType::ftTime);
    ds.CreateDataSet();
    ds.Append();
    struct Case { TDateTime value; const char* date; const char* dateTime; const char* time; };
    // Expected text without a display format. The date field shows no time, the time field shows
    // no date, and the combined field leaves the time out when it is exactly midnight; one second
    // past midnight already brings it back.
    const Case cases[] = {
        {EncodeDate(2025, 3, 7) + EncodeTime(8, 5, 0, 0), "2025-03-07", "2025-03-07 08:05:00", "08:05:00"},
        {EncodeDate(2025, 3, 7), "2025-03-07", "2025-03-07", "00:00:00"},
        {EncodeDate(2025, 3, 7) + EncodeTime(0, 0, 1, 0), "2025-03-07", "2025-03-07 00:00:01", "00:00:01"},
        {EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 0), "2024-12-31", "2024-12-31 23:59:59", "23:59:59"},
    };
    for (const Case& c : cases) {
        for (const char* f : {"D", "DT", "T"}) ds.FieldByName(f).SetAsDateTime(c.value);
        EXPECT_EQ(ds.FieldByName("D").DisplayText(), c.date);
        EXPECT_EQ(ds.FieldByName("DT").DisplayText(), c.dateTime);
        EXPECT_EQ(ds.FieldByName("T").DisplayText(), c.time);
    }
    ds.FieldByName("D").SetAsString("2024-02-29");
    EXPECT_EQ(ds.FieldByName("D").AsDateTime(), EncodeDate(2024, 2, 29));
    ds.FieldByName("DT").SetAsString("2024-02-29 10:30");
    EXPECT_EQ(ds.FieldByName("DT").DisplayText(), "2024-02-29 10:30:00");
    // A day missing from that year, a month above 12 and a word that is no date are refused. The
    // field keeps the last valid date, since the conversion fails before anything is stored.
    for (const char* bad : {"2023-02-29", "2024-13-01", "jutro"}) {
        EXPECT_THROW(ds.FieldByName("D").SetAsString(bad), Error) << bad;
        EXPECT_EQ(ds.FieldByName("D").AsDateTime(), EncodeDate(2024, 2, 29)) << bad << " keeps the value";
    }
}

TEST_F(PeopleTest, CustomStateSurvivesReopening) {
    // Reading an entry that was not written gives false or 0 and raises no error.
    EXPECT_FALSE(ds.GetQelDataSetCustomState().ReadAsBoolean("STAN", "MEDYCZNE"));
    EXPECT_EQ(ds.GetQelDataSetCustomState().ReadAsInteger("CALCULATE", "ODDZIAL"), 0);
    ds.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    ds.Close();
    ds.CreateDataSet();
    // The state belongs to the dataset object and not to one opening, so it outlasts Close. This
    // accessor reaches the same state that was written through the other one.
    EXPECT_TRUE(ds.QelDataSetCustomState().ReadAsBoolean("STAN", "MEDYCZNE"));
}

} // namespace
