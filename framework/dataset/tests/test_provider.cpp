/*
 * Checks the way of data between a client dataset and its database provider, with a fake provider
 * that records each statement and its parameters. QuickExecSQL sends a query out and fills the
 * dataset from the result; later edits collect in the change log until ApplyUpdates writes them as
 * parameterised statements, the form BuildUpdateStatements is tested for on its own. A provider
 * must be bound before a query opens, at the latest in BeforeOpen. Failed writes go to the shared
 * UpdateErrorList while a scope is open and are thrown otherwise, and their changes stay in the
 * log.
 */
#include "DataSetTestSupport.h"
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::testing;

namespace {

// ---------------------------------------------------------------- statements for the change log

TQelDataSetDelta PeopleDelta(bool withKey) {
    // Column layout for the statement cases: ID is the only possible key and UWAGI is a memo,
    // which may be written but must not appear in a WHERE. Without the key flag a row has to be
    // found by its other columns.
    TQelDataSetDelta d;
    TQelFieldDef id;
    id.Name = "ID";
    id.DataType = TFieldType::ftInteger;
    id.InKey = withKey;
    TQelFieldDef name;
    name.Name = "NAZWISKO";
    TQelFieldDef note;
    note.Name = "UWAGI";
    note.DataType = TFieldType::ftMemo;
    d.Fields = {id, name, note};
    return d;
}

// Values in record follow the column order ID, NAZWISKO, UWAGI; params follow the order of the
// question marks in sql.
struct StatementCase {
    const char* name;
    bool withKey;
    TQelDeltaRecord record;
    std::string sql;                 // empty: no statement
    std::vector<Variant> params;
};

class StatementTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementTest, BuildsParameterisedSql) {
    const auto& c = GetParam();
    auto delta = PeopleDelta(c.withKey);
    delta.Records.push_back(c.record);
    auto statements = BuildUpdateStatements(delta, "OSOBY");
    if (c.sql.empty()) {
        EXPECT_TRUE(statements.empty());
        return;
    }
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].Sql, c.sql);
    EXPECT_EQ(statements[0].Params, c.params);
}

// An insert has no old values and a delete no new ones, so the cases pass an empty list for that
// side.
TQelDeltaRecord Rec(TUpdateKind kind, std::vector<Variant> now, std::vector<Variant> old) {
    TQelDeltaRecord r;
    r.Kind = kind;
    r.NewValues = std::move(now);
    r.OldValues = std::move(old);
    return r;
}

// An update sets only changed columns, and its WHERE holds the key plus the old values of those
// columns, so it matches no row once somebody else has changed them. SET values come before WHERE
// values: Nowy, 5, Stary. A null original needs IS NULL, as "= NULL" is never true in SQL, and
// takes no parameter. Without a key the unchanged ID joins the WHERE as well, but UWAGI still does
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementTest,
    ::testing::Values(
        StatementCase{"InsertSkipsNulls", true,
                      Rec(TUpdateKind::ukInsert, {Variant(5), Variant("Nowak"), Variant()}, {}),
                      "INSERT INTO OSOBY (ID, NAZWISKO) VALUES (?, ?)", {Variant(5), Variant("Nowak")}},
        StatementCase{"UpdateByKeyAndChangedOriginals", true,
                      Rec(TUpdateKind::ukModify, {Variant(5), Variant("Nowy"), Variant("u")}, {Variant(5), Variant("Stary"), Variant("u")}),
                      "UPDATE OSOBY SET NAZWISKO = ? WHERE ID = ? AND NAZWISKO = ?",
                      {Variant("Nowy"), Variant(5), Variant("Stary")}},
        StatementCase{"NullOriginalIsComparedWithIsNull", true,
                      Rec(TUpdateKind::ukModify, {Variant(5), Variant("Nowy"), Variant()}, {Variant(5), Variant(), Variant()}),
                      "UPDATE OSOBY SET NAZWISKO = ? WHERE ID = ? AND NAZWISKO IS NULL", {Variant("Nowy"), Variant(5)}},
        StatementCase{"BlobNeverIdentifiesTheRow", true,
                      Rec(TUpdateKind::ukModify, {Variant(5), Variant("A"), Variant("nowe")}, {Variant(5), Variant("A"), Variant("stare")}),
                      "UPDATE OSOBY SET UWAGI = ? WHERE ID = ?", {Variant("nowe"), Variant(5)}},
        StatementCase{"WithoutKeyEveryReadColumnIdentifies", false,
                      Rec(TUpdateKind::ukModify, {Variant(5), Variant("B"), Variant()}, {Variant(5), Variant("A"), Variant()}),
                      "UPDATE OSOBY SET NAZWISKO = ? WHERE ID = ? AND NAZWISKO = ?", {Variant("B"), Variant(5), Variant("A")}},
        StatementCase{"UnchangedRowWritesNothing", true,
                      Rec(TUpdateKind::ukModify, {Variant(5), Variant("A"), Variant()}, {Variant(5), Variant("A"), Variant()}), "", {}},
        StatementCase{"DeleteByKey", true, Rec(TUpdateKind::ukDelete, {}, {Variant(5), Variant("A"), Variant("x")}),
                      "DELETE FROM OSOBY WHERE ID = ?", {Variant(5)}},
        StatementCase{"DeleteWithoutKey", false, Rec(TUpdateKind::ukDelete, {}, {Variant(5), Variant(), Variant("x")}),
                      "DELETE FROM OSOBY WHERE ID = ? AND NAZWISKO IS NULL", {Variant(5)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Names cannot be passed as parameters and become part of the SQL text, so anything but a plain
// identifier is refused: blanks, semicolons, dashes, a leading digit or an empty name.
TEST(UpdateStatements, NamesThatAreNotIdentifiersAreRefused) {
    auto delta = PeopleDelta(true);
    // A valid delete, so that the name alone can cause the error.
    delta.Records.push_back(Rec(TUpdateKind::ukDelete, {}, {Variant(1), Variant(), Variant()}));
    for (const char* table : {"OSOBY; DROP TABLE OSOBY", "OSOBY O", "", "1OSOBY", "OSOBY--"})
        EXPECT_THROW(BuildUpdateStatements(delta, table), Error) << table;
    // A delete by key would use only ID in its WHERE, yet the bad name of another column is enough
    // to refuse the whole delta.
    delta.Fields[1].Name = "NAZWISKO = NAZWISKO OR 1";
    EXPECT_THROW(BuildUpdateStatements(delta, "OSOBY"), Error);
    EXPECT_TRUE(IsSafeIdentifier("RODZAJE_CEN$1"));
}

// The single column is a blob, which cannot identify a row, so no condition is left. A DELETE
// without one would empty the table.
TEST(UpdateStatements, ARowThatCannotBeIdentifiedIsRefused) {
    TQelDataSetDelta delta;
    TQelFieldDef memo;
    memo.Name = "DANE";
    memo.DataType = TFieldType::ftBlob;
    delta.Fields = {memo};
    delta.Records.push_back(Rec(TUpdateKind::ukDelete, {}, {Variant("x")}));
    EXPECT_THROW(BuildUpdateStatements(delta, "DOKUMENTY"), Error) << "no DELETE without WHERE";
}

// ---------------------------------------------------------------- QuickExecSQL

class QuickExecTest : public ::testing::Test {
protected:
    // The fake answers each query with the same two people, whatever the SQL says; the first is
    // Kowalski with ID 1.
    void SetUp() override {
        provider.result = PeopleResult();
        ds.Name = "Osoby";
        ds.SetProvider(&provider);
    }
    // Declared before ds, which is given its address: members are destroyed in reverse order, so
    // the provider outlives the dataset.
    FakeProvider provider;
    TQelClientDataSet ds;
};

TEST_F(QuickExecTest, SelectOpensAndGivesTheResultField) {
    // The lines are joined with LF into one statement, and the result field is found regardless of
    // letter case. The pointer is to the field of the current, first row.
    DataSetField* f = ds.QuickExecSQL({"select ID, NAZWISKO, KWOTA", "from OSOBY", "where ID > ?"}, "nazwisko", {Variant(0)});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsString(), "Kowalski");
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(provider.opened, (std::vector<std::string>{"select ID, NAZWISKO, KWOTA\nfrom OSOBY\nwhere ID > ?"}));
    EXPECT_EQ(ds.Params, (std::vector<Variant>{Variant(0)}));
    EXPECT_EQ(ds.TableName, "OSOBY");
    // A result field the query does not return gives nullptr instead of an error, the same as
    // asking for none.
    EXPECT_EQ(ds.QuickExecSQL("SELECT * FROM OSOBY", "PESEL"), nullptr);
    EXPECT_EQ(ds.QuickExecSQL("SELECT * FROM OSOBY"), nullptr);
}

// The provider gets a pointer to the dataset's own state, so a value written before the query can
// be read on the provider's side.
TEST_F(QuickExecTest, ProviderSharesTheCustomState) {
    ds.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZPITAL", true);
    ds.QuickExecSQL("SELECT * FROM OSOBY");
    ASSERT_NE(provider.CustomState, nullptr);
    EXPECT_TRUE(provider.CustomState->ReadAsBoolean("STAN", "SZPITAL"));
}

// Leading blanks and lower case do not hide the kind of statement, and the text is passed on
// unchanged. There is no row to read, so the requested ID field gives nullptr, and the dataset
// opened by the SELECT before is closed.
TEST_F(QuickExecTest, OtherStatementsAreExecutedAndLeaveTheDataSetClosed) {
    ds.QuickExecSQL("SELECT * FROM OSOBY");
    EXPECT_EQ(ds.QuickExecSQL("  update OSOBY set KWOTA = 0 where ID = ?", "ID", {Variant(1)}), nullptr);
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(provider.executed, (std::vector<std::string>{"  update OSOBY set KWOTA = 0 where ID = ?"}));
    EXPECT_EQ(provider.executedParams.at(0), (std::vector<Variant>{Variant(1)}));
}

TEST_F(QuickExecTest, FailureReachesTheCallerAndLeavesItClosed) {
    provider.failOpen = "Dynamic SQL Error";
    EXPECT_THROW(ds.QuickExecSQL("SELECT * FROM OSOBY"), std::runtime_error);
    EXPECT_FALSE(ds.Active());
    TQelClientDataSet unbound;
    EXPECT_THROW(unbound.QuickExecSQL("DELETE FROM OSOBY"), Error);
    // A field and a BeforeOpen handler that binds nothing: enough to build an empty table in
    // memory, which a caller could mistake for a query without rows.
    unbound.AddField("ID", TFieldType::ftInteger);
    unbound.BeforeOpen = [](TQelClientDataSet&) {};
    EXPECT_THROW(unbound.QuickExecSQL("SELECT * FROM OSOBY"), Error) << "never an empty in-memory table instead";
    EXPECT_FALSE(unbound.Active());
}

// The check for a provider has to come after BeforeOpen, because this dataset has none until the
// handler runs.
TEST_F(QuickExecTest, ProviderBoundInBeforeOpenIsUsed) {
    TQelClientDataSet late;
    late.BeforeOpen = [this](TQelClientDataSet& d) { d.SetProvider(&provider); };
    ASSERT_NE(late.QuickExecSQL("SELECT * FROM OSOBY", "ID"), nullptr);
    EXPECT_EQ(late.RecordCount(), 2);
}

struct TableCase {
    const char* name;
    const char* sql;
    const char* table;
};

class UpdateTableTest : public ::testing::TestWithParam<TableCase> {};

// The fake ignores the SQL, so the table name can come only from the dataset's own reading of the
// text.
TEST_P(UpdateTableTest, IsTheWordAfterFrom) {
    FakeProvider provider;
    provider.result = PeopleResult();
    TQelClientDataSet ds;
    ds.SetProvider(&provider);
    ds.QuickExecSQL(GetParam().sql);
    EXPECT_EQ(ds.TableName, GetParam().table);
}

// Text in single quotes is skipped, so the from inside 'a from b' does not count, while double
// quotes around the table name are removed. Underscore and $ belong to a word: DATA_FROM is not a
// FROM, and RDB$DATABASE stays whole. The name keeps its letter case, and a statement without FROM
// gives an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateTableTest,
                         ::testing::Values(TableCase{"Plain", "SELECT * FROM Osoby", "Osoby"},
                                           TableCase{"LowerCaseWithJoin", "select o.* from\n  OSOBY o join FIRMY f on f.ID = o.FIRMA", "OSOBY"},
                                           TableCase{"QuotedWordsSkipped", "SELECT 'a from b' AS X FROM \"Pacjenci\" WHERE 1=1", "Pacjenci"},
                                           TableCase{"WholeWordOnly", "SELECT FROMA, DATA_FROM FROM ZLECENIA", "ZLECENIA"},
                                           TableCase{"SystemTable", "SELECT 1 FROM RDB$DATABASE", "RDB$DATABASE"},
                                           TableCase{"NoFrom", "SELECT GEN_ID(G, 1)", ""}),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

// Fields set up before the open are merged with those of the result. OPIS, though added first,
// moves behind the three result columns to index 3; KWOTA keeps its display format, so 10.5 shows
// as 10,50; the key flag of ID comes from the provider.
TEST_F(QuickExecTest, ModuleFieldsSurviveTheOpen) {
    ds.AddField("OPIS", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    TQelFieldDef amount;
    amount.Name = "KWOTA";
    amount.DataType = TFieldType::ftFloat;
    amount.DisplayFormat = "0.00";
    ds.AddFieldDef(amount);
    ds.OnCalcFields = [](TQelFields& f) { f.FieldByName("OPIS").SetAsString("#" + f.FieldByName("ID").AsString()); };
    ds.QuickExecSQL("SELECT * FROM OSOBY");
    ASSERT_EQ(ds.FieldCount(), 4);
    EXPECT_EQ(ds.Fields(3).FieldName(), "OPIS");
    EXPECT_EQ(ds.FieldByName("OPIS").AsString(), "#1");
    EXPECT_EQ(ds.FieldByName("KWOTA").DisplayText(), "10,50");
    EXPECT_TRUE(ds.FieldDefByName("ID").InKey);
}

// ---------------------------------------------------------------- ApplyUpdates

class ApplyTest : public QuickExecTest {
protected:
    // The base SetUp must run first, since it binds the provider that the query needs.
    void SetUp() override {
        QuickExecTest::SetUp();
        ds.QuickExecSQL("SELECT * FROM OSOBY");
    }
    // Post only puts the change in the log; nothing reaches the provider before ApplyUpdates.
    void EditName(const std::string& name) {
        ds.Edit();
        ds.FieldByName("NAZWISKO").SetAsString(name);
        ds.Post();
    }
};

// The changes are made as update, delete, insert but written as delete, update, insert. With no
// failure the log is emptied, so the second call has nothing to send.
TEST_F(ApplyTest, WrittenChangesLeaveTheLog) {
    EditName("Kowal");
    ds.Last();
    ds.Delete();
    AddPerson(ds, 3, "Nowy", 1);
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(provider.executed,
              (std::vector<std::string>{"DELETE FROM OSOBY WHERE ID = ?",
                                        "UPDATE OSOBY SET NAZWISKO = ? WHERE ID = ? AND NAZWISKO = ?",
                                        "INSERT INTO OSOBY (ID, NAZWISKO, KWOTA) VALUES (?, ?, ?)"}));
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(provider.executed.size(), 3u) << "nothing left to write";
}

TEST_F(ApplyTest, ExplicitUpdateTableWins) {
    ds.UpdateTableName = "OSOBY_TAB";
    EditName("Kowal");
    ds.ApplyUpdates(0);
    ASSERT_EQ(provider.executed.size(), 1u);
    // A result of 0 from rfind with start 0 means the statement begins with this text; the table
    // read from the SELECT would have given OSOBY.
    EXPECT_EQ(provider.executed[0].rfind("UPDATE OSOBY_TAB SET", 0), 0u);
}

// A row count of 0 means that the WHERE, which includes the old name, matched no row. With a scope
// open the message is collected and ApplyUpdates returns the number of failures instead of
// throwing.
TEST_F(ApplyTest, RowChangedElsewhereGoesToTheTransactionErrorList) {
    EditName("Kowal");
    provider.rowCounts = {0};
    UpdateErrorList::Scope scope;
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_EQ(UpdateErrorList::Errors(),
              (std::vector<std::string>{"Rekord został zmieniony lub usunięty przez innego użytkownika (OSOBY)"}));
    EXPECT_EQ(ds.ChangeCount(), 1) << "the change is kept for another try";
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Kowal");
}

// A count of -1 makes the fake fail with a lock conflict. With no scope open the error has nowhere
// to wait, so it leaves ApplyUpdates as an exception with its original message.
TEST_F(ApplyTest, WithoutATransactionTheErrorIsRaisedAtOnce) {
    EditName("Kowal");
    provider.rowCounts = {-1};
    ASSERT_FALSE(UpdateErrorList::Active());
    try {
        ds.ApplyUpdates(0);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "lock conflict on no wait transaction");
    }
    EXPECT_EQ(ds.ChangeCount(), 1);
}

// One row count for each statement: the first succeeds, the second fails. One failure is more than
// the 0 allowed, so the log keeps both changes, including the one whose statement went through.
TEST_F(ApplyTest, OneFailureKeepsEveryChangeWhenNoneIsAllowed) {
    EditName("Kowal");
    ds.Next();
    EditName("Nowicki");
    provider.rowCounts = {1, 0};
    UpdateErrorList::Scope scope;
    EXPECT_EQ(ds.ApplyUpdates(0), 1);
    EXPECT_EQ(ds.ChangeCount(), 2);
    EXPECT_EQ(Column(ds, "NAZWISKO"), (std::vector<std::string>{"Kowal", "Nowicki"}));
}

// One failure is within the limit of 1, so the log is settled row by row: Nowicki is merged, and
// only Kowal can be sent again.
TEST_F(ApplyTest, WithinTheToleranceWrittenChangesAreMerged) {
    EditName("Kowal");
    ds.Next();
    EditName("Nowicki");
    provider.rowCounts = {0, 1};
    UpdateErrorList::Scope scope;
    EXPECT_EQ(ds.ApplyUpdates(1), 1);
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.First();
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usModified) << "the failed row stays in the log";
    ds.Next();
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usUnmodified);
}

// The added person is never merged and so is a pending change. Both refusals leave it in the log,
// and once provider and table name are set it is written without failures.
TEST_F(ApplyTest, NoTableOrNoProviderIsAnError) {
    TQelClientDataSet mem;
    DefinePeople(mem);
    mem.CreateDataSet();
    AddPerson(mem, 1, "A", 1);
    EXPECT_THROW(mem.ApplyUpdates(0), Error);
    mem.SetProvider(&provider);
    EXPECT_THROW(mem.ApplyUpdates(0), Error) << "no table to write to";
    mem.UpdateTableName = "OSOBY";
    EXPECT_EQ(mem.ApplyUpdates(0), 0);
}

// ---------------------------------------------------------------- Polish letters of a DOS 852 database

struct TranslateCase {
    const char* name;
    TQelTranslateMode mode;
    TextCoding threadCoding;
    bool translated;
};

class TranslateTest : public ::testing::TestWithParam<TranslateCase> {};

// Follows one name through the query result, an edit, the update sent back and a direct statement;
// recoding must happen in all of these places or in none, or the database would hold mixed
// codings.
TEST_P(TranslateTest, TextsAreRecodedOnTheWayInAndOut) {
    const auto& c = GetParam();
    ScopedTextCoding coding(c.threadCoding);
    const std::string dos = FromUtf8("Łódź", kCodePageDos852);
    // Makes sure that the two codings differ for this name, as the checks below could not tell
    // them apart otherwise.
    ASSERT_NE(dos, "Łódź");
    FakeProvider provider;
    provider.result = PeopleResult();
    // Column 1 of the first row is NAZWISKO, given in the bytes a DOS 852 database would send.
    provider.result.Rows[0][1] = Variant(dos);
    TQelClientDataSet ds;
    ds.QelTranslateMode = c.mode;
    ds.SetProvider(&provider);
    ds.QuickExecSQL("SELECT * FROM OSOBY WHERE NAZWISKO LIKE ?", "", {Variant("Żó%"), Variant(5)});
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), c.translated ? "Łódź" : dos);
    ds.Edit();
    ds.FieldByName("NAZWISKO").SetAsString("Gdańsk");
    ds.Post();
    ds.ApplyUpdates(0);
    ASSERT_EQ(provider.executedParams.size(), 1u);
    const auto& sent = provider.executedParams[0];
    // The update carries the new name, the ID and the old name in this order, so index 0 is the
    // SET value and index 2 the one in the WHERE. The old name must equal the stored bytes, or the
    // row would not be found.
    EXPECT_EQ(sent[0].AsString(), c.translated ? FromUtf8("Gdańsk", kCodePageDos852) : "Gdańsk");
    EXPECT_EQ(sent[2].AsString(), dos) << "the original value goes back as it was read";
    // Only the copy sent to the provider is recoded; the dataset goes on holding UTF-8.
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Gdańsk");
    EXPECT_EQ(ds.QuickExecSQL("DELETE FROM OSOBY WHERE NAZWISKO = ?", "", {Variant("Żak")}), nullptr);
    EXPECT_EQ(provider.executedParams.back()[0].AsString(), c.translated ? FromUtf8("Żak", kCodePageDos852) : "Żak");
}

// The DOS852 mode recodes only on a thread set to Dos852, Always does so whatever the thread says,
// and None leaves the bytes alone even on a Dos852 thread.
INSTANTIATE_TEST_SUITE_P(
    Modes, TranslateTest,
    ::testing::Values(TranslateCase{"None", TQelTranslateMode::qeltrNone, TextCoding::Dos852, false},
                      TranslateCase{"DosOnDosThread", TQelTranslateMode::qeltrDOS852, TextCoding::Dos852, true},
                      TranslateCase{"DosOnPlainThread", TQelTranslateMode::qeltrDOS852, TextCoding::None, false},
                      TranslateCase{"Always", TQelTranslateMode::qeltrAlways, TextCoding::None, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of the inner scope neither clears nor closes the list, so both messages are there for
// the outermost one. When that ends the list becomes inactive, and a later scope starts empty
// instead of inheriting old errors.
TEST(UpdateErrorList, NestedScopesShareOneList) {
    EXPECT_FALSE(UpdateErrorList::Active());
    {
        UpdateErrorList::Scope outer;
        UpdateErrorList::Add("pierwszy");
        {
            UpdateErrorList::Scope inner;
            UpdateErrorList::Add("drugi");
        }
        EXPECT_TRUE(UpdateErrorList::Active());
        EXPECT_EQ(UpdateErrorList::Errors(), (std::vector<std::string>{"pierwszy", "drugi"}));
    }
    EXPECT_FALSE(UpdateErrorList::Active());
    UpdateErrorList::Scope fresh;
    EXPECT_TRUE(UpdateErrorList::Errors().empty());
}

} // namespace
