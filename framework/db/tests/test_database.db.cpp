// The database session: connections, queries, the global query helpers,
// keys, the work transaction and server accounts, on databases made by the
// updater's own scripts (embedded, and over the test server when set).
#include "dDataBase.h"
#include "QelWriteGuard.h"

#include "QelClientDataSet.h"
#include "QelDataSetProvider.h"
#include "QelEncoding.h"
#include "QelZip.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <unistd.h>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace qel {
namespace {

using test::AllTargets;
using test::DbSchema;
using test::DbTarget;
using test::TargetAvailable;
using test::TempDatabase;
using test::TempDatabaseOptions;

// Drives a TdmDataBase session, and the free functions that work on the registered session,
// against real databases. The main fixture makes a temporary database, adds the PROBA table
// through a plain connection and then connects the session; only one session may exist at a time,
// so each fixture has to release its own. The session's writes run inside RunTransaction, except
// where a write outside it is the thing tested, and their effect is counted from a second
// attachment that sees committed rows only. Those suites run for both targets and skip a server
// that is not available, while the account tests use the server alone.
std::string Upper(std::string text)
{
    // The cast matters: char may be signed, and toupper is undefined for negative values other
    // than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Makes the target part of the test name; GoogleTest would number the instances otherwise.
std::string TargetName(const ::testing::TestParamInfo<DbTarget>& info)
{
    return test::DbTargetName(info.param);
}

// Deliberately not a qel::Error, so a test can tell the work's own exception from one raised by
// the session.
struct WorkFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds two separate attachments to one database: that of db_ prepares and changes things behind
// the session's back, that of session_ is the one under test.
class SessionTest : public ::testing::TestWithParam<DbTarget> {
protected:
    void SetUp() override
    {
        // A skip here leaves the test body out, but TearDown still runs, with both pointers null.
        if (!TargetAvailable(GetParam()))
            GTEST_SKIP() << "test server not configured (QEL_FB_HOST)";
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(GetParam(), options);
        // Runs on the plain connection, so the session's rule about writes outside a transaction
        // does not apply. The primary key on ID is what later tests use to make a statement fail.
        db_->Db().ExecuteImmediate(
            "CREATE TABLE PROBA (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(60), "
            "KWOTA NUMERIC(15,2), DATA TIMESTAMP, DANE BLOB SUB_TYPE 0)");
        session_ = std::make_unique<TdmDataBase>();
        session_->Connect(db_->Options());
    }

    void TearDown() override
    {
        // The session is attached to the database that db_ manages, so it is let go first.
        // Resetting a null pointer after a skipped SetUp does nothing.
        session_.reset();
        db_.reset();
    }

    // Seen through another attachment: only what is committed.
    std::int64_t CountOutside(const std::string& sql)
    {
        // A new attachment and transaction per call, so the count shows what is committed at this
        // moment. The transaction is declared after the connection and therefore ends before it.
        auto other = db_->OpenAnother();
        Transaction t(*other);
        return QueryValue(t, sql).AsInteger();
    }

    // Opens its own RunTransaction. Called alone it commits at once; called within the work of
    // another RunTransaction it joins that one, and the row stands or falls with it. The
    // transaction tests below depend on this.
    void Insert(int id, const std::string& name)
    {
        auto q = NewQuery();
        RunTransaction(
            [&] { QuickExecSQL(*q, "INSERT INTO PROBA (ID, NAZWA) VALUES (?, ?)", "", {Variant(id), Variant(name)}); });
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmDataBase> session_;
};

// ---------------------------------------------------------------- session

TEST(SessionRegistration, OneSessionFoundWhileItLives)
{
    // Holds only if no earlier test left a session behind, which is why the fixtures reset theirs
    // in TearDown.
    EXPECT_EQ(dmDataBase(), nullptr);
    EXPECT_THROW(NewQuery(), Error);
    {
        TdmDataBase session;
        EXPECT_EQ(dmDataBase(), &session);
        // The refused second session must not take over or clear the registration, so it is read
        // again after the throw.
        EXPECT_THROW(TdmDataBase second, Error);
        EXPECT_EQ(dmDataBase(), &session);
        EXPECT_FALSE(session.Connected());
        EXPECT_THROW(session.Connection(), Error);
        EXPECT_THROW(session.Connection(true), Error);
        // A query can be created and given its text without a connection; the error comes at Open.
        auto q = session.NewQuery();
        q->SetSQL("SELECT 1 FROM RDB$DATABASE");
        EXPECT_THROW(q->Open(), Error);
        // Opening the documents database reports failure by its result, not by an exception, even
        // with no main connection.
        EXPECT_FALSE(session.OtwarcieBazyDokumentow("/nie/ma/takiej.fdb"));
    }
    EXPECT_EQ(dmDataBase(), nullptr);
}

TEST_P(SessionTest, ConnectsAndDisconnects)
{
    EXPECT_TRUE(session_->Connected());
    EXPECT_FALSE(session_->InTransaction());
    auto q = NewQuery();
    // The text begins with SELECT, so QuickExecSQL opens it and leaves the query on the first row.
    // Field names are found in either letter case.
    QuickExecSQL(*q, "SELECT WERSJA FROM BAZA ORDER BY RODZAJ");
    EXPECT_GE(q->FieldByName("wersja").AsFloat(), 17.0);
    session_->Disconnect();
    EXPECT_FALSE(session_->Connected());
    // The query outlives the connection, and opening it again is an error rather than a silent
    // reconnect.
    EXPECT_THROW(q->Open(), Error);
}

// A write outside RunTransaction is refused in the tests (nothing runs, the
// session stays usable); let through, as a release build does, it commits
// on its own and is logged.
TEST_P(SessionTest, WriteOutsideTransactionIsRefusedOrCommittedAndLogged)
{
    // The first half relies on this policy; the assertion ends the test before anything is written
    // under another one.
    ASSERT_EQ(CurrentUnguardedWritePolicy(), UnguardedWritePolicy::Refuse);
    auto q = NewQuery();
    EXPECT_THROW(QuickExecSQL(*q, "INSERT INTO PROBA (ID, NAZWA) VALUES (?, ?)", "", {Variant(1), Variant("x")}),
                 UnguardedWriteError);
    // The update stands behind a comment line and in lower case, so looking at the first
    // characters of the text would miss it.
    q->SetSQL("-- poprawka\nupdate PROBA set NAZWA = 'y'");
    EXPECT_THROW(q->ExecSQL(), UnguardedWriteError);
    EXPECT_FALSE(session_->InTransaction());
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 0);
    // Reads and key procedures are not writes.
    EXPECT_EQ(QuickExecSQL(*q, "SELECT COUNT(*) AS N FROM PROBA", "N")->AsInteger(), 0);
    EXPECT_GT(FetchKey("GET_UNIQUE_KEY_GEN"), 0);

    std::vector<std::string> logged;
    SetUnguardedWritePolicy(UnguardedWritePolicy::Log);
    // The callback refers to the local vector, so it has to be removed before this test ends.
    SetUnguardedWriteLog([&](const std::string& line) { logged.push_back(line); });
    QuickExecSQL(*q, "INSERT INTO PROBA (ID, NAZWA) VALUES (?, ?)", "", {Variant(1), Variant("jeden")});
    // A failing statement leaves nothing behind and the session usable.
    EXPECT_THROW(QuickExecSQL(*q, "INSERT INTO PROBA (ID, NAZWA) VALUES (?, ?)", "", {Variant(1), Variant("x")}),
                 DatabaseError);
    // Policy and log belong to no session object, so a following test would inherit them. The
    // strict policy is put back and the callback dropped before the results are compared.
    SetUnguardedWritePolicy(UnguardedWritePolicy::Refuse);
    SetUnguardedWriteLog({});
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 1);
    // One line for two attempts: the second insert broke the primary key and must not be reported
    // as a write. The line carries the statement with its placeholders, not the bound values.
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "Zapis do bazy danych poza transakcją: INSERT INTO PROBA (ID, NAZWA) VALUES (?, ?)"}));
    Insert(2, "dwa");
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 2);
}

// ---------------------------------------------------------------- QuickExecSQL

TEST_P(SessionTest, QuickExecSqlOpensSelectsAndExecutesTheRest)
{
    Insert(1, "jeden");
    Insert(2, "dwa");
    auto q = NewQuery();

    struct Case {
        const char* sql;
        const char* field;
        bool opened;          // the query holds rows afterwards
        const char* value;    // of the field; nullptr: no field returned
    };
    // Leading blanks and letter case do not hide a SELECT. An empty or unknown field name gives a
    // null pointer while the rows stay open; a known field over no rows (ID = 99) gives a field
    // that reads as "". Unnamed aggregates are found as MAX and COUNT. The order counts: 'jeden'
    // is read before the UPDATE turns it into 'raz'.
    const Case cases[] = {
        {"SELECT NAZWA FROM PROBA WHERE ID = 1", "NAZWA", true, "jeden"},
        {"   \n  select nazwa from PROBA where ID = 2", "nazwa", true, "dwa"},
        {"Select NAZWA FROM PROBA WHERE ID = 2", "", true, nullptr},
        {"SELECT NAZWA FROM PROBA WHERE ID = 2", "BRAK", true, nullptr},
        {"SELECT NAZWA FROM PROBA WHERE ID = 99", "NAZWA", true, ""},
        {"SELECT MAX(ID) FROM PROBA", "MAX", true, "2"},
        {"SELECT MAX(ID) FROM PROBA", "max", true, "2"},
        {"SELECT COUNT(*) FROM PROBA", "count", true, "2"},
        {"SELECT COUNT(*) FROM PROBA", "Count", true, "2"},
        {"UPDATE PROBA SET NAZWA = 'raz' WHERE ID = 1", "NAZWA", false, nullptr},
        {"  update PROBA SET KWOTA = 1 WHERE ID = 2", "", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Read after RunTransaction has returned, so the rows and their fields have to outlive the
        // commit.
        const TQelQueryField* field = nullptr;
        RunTransaction([&] { field = QuickExecSQL(*q, c.sql, c.field); });
        // The same query object serves all the cases, so an UPDATE must also clear the fields left
        // by the SELECT before it.
        EXPECT_EQ(q->Active() && q->FieldCount() > 0, c.opened);
        if (c.value) {
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->AsString(), c.value);
        } else {
            EXPECT_EQ(field, nullptr);
        }
    }
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA WHERE NAZWA = 'raz'"), 1);
}

TEST_P(SessionTest, EmptyResultsReadAsEmptyTextAndZero)
{
    auto q = NewQuery();
    // The table is empty, yet the fields exist by name and can be read; a caller need not test Eof
    // before reading.
    const TQelQueryField* name = QuickExecSQL(*q, "SELECT NAZWA, KWOTA, DATA FROM PROBA", "NAZWA");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(q->Eof());
    EXPECT_TRUE(name->IsNull());
    EXPECT_EQ(name->AsString(), "");
    EXPECT_EQ(q->FieldByName("KWOTA").AsInteger(), 0);
    EXPECT_EQ(q->FieldByName("DATA").AsDateTime(), 0.0);
    EXPECT_FALSE(q->FieldByName("KWOTA").AsBoolean());

    // An aggregate over no rows still yields one row holding null, hence no Eof here, and the null
    // reads as 0.
    const TQelQueryField* max = QuickExecSQL(*q, "SELECT MAX(KWOTA) FROM PROBA", "max");
    ASSERT_NE(max, nullptr);
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(max->AsInteger(), 0);
    EXPECT_EQ(max->AsFloat(), 0.0);
    const TQelQueryField* count = QuickExecSQL(*q, "SELECT COUNT(*) FROM PROBA", "count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->AsInteger(), 0);
    // FieldByName throws for an unknown name, whereas QuickExecSQL answers it with a null pointer.
    EXPECT_THROW(q->FieldByName("NIEMA"), Error);
}

TEST_P(SessionTest, ResultStatementsNotStartingWithSelect)
{
    Insert(5, "pięć");
    auto q = NewQuery();
    // QuickOpenSQL opens the statement whatever its first word is, which a WITH query needs. The
    // lines of the list form one statement, and the placeholder in the first line takes the value
    // 5.
    const TQelQueryField* a =
        QuickOpenSQL(*q, {"WITH x AS (SELECT NAZWA FROM PROBA WHERE ID = ?)", "SELECT NAZWA FROM x"}, "NAZWA",
                     {Variant(5)});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->AsString(), "pięć");

    // EXECUTE PROCEDURE hands back its output parameters as a single row, so KLUCZ can be read
    // like a column.
    const TQelQueryField* k = QuickOpenSQL(*q, "EXECUTE PROCEDURE GET_UNIQUE_KEY_GEN", "KLUCZ");
    ASSERT_NE(k, nullptr);
    EXPECT_GT(k->AsInteger(), 0);

    // The plain rule executes a WITH statement and gives no field.
    EXPECT_EQ(QuickExecSQL(*q, "WITH x AS (SELECT 1 AS A FROM RDB$DATABASE) SELECT A FROM x", "A"), nullptr);
}

TEST_P(SessionTest, ParametersByPositionAndByName)
{
    for (int i = 1; i <= 5; ++i)
        Insert(i, "n" + std::to_string(i));
    auto q = NewQuery();
    struct Case {
        const char* sql;
        std::vector<Variant> values;
        std::int64_t count;
    };
    // Traced for the IDs 1 to 5: with :a = 1 and :b = 5 the second :a is 1 again, which leaves ID
    // 5 and the count 1. With :k = 3, :K is the same parameter, so ID 3 and ID 2 (2 + 1 = 3)
    // match. In the last case the second placeholder is null, and a comparison with null is never
    // true, so ID 2 alone counts.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM PROBA WHERE ID >= ? AND ID <= ?", {Variant(2), Variant(4)}, 3},
        {"SELECT COUNT(*) FROM PROBA WHERE ID >= :od AND ID <= :do", {Variant(2), Variant(3)}, 2},
        // a repeated name takes the value of its first appearance
        {"SELECT COUNT(*) FROM PROBA WHERE (ID = :a OR ID = :b) AND ID <> :a", {Variant(1), Variant(5)}, 1},
        {"SELECT COUNT(*) FROM PROBA WHERE ID = :k OR ID + 1 = :K", {Variant(3)}, 2},
        // a value not given binds null
        {"SELECT COUNT(*) FROM PROBA WHERE ID = ? OR ID = ?", {Variant(2)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const TQelQueryField* f = QuickExecSQL(*q, c.sql, "COUNT", c.values);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->AsInteger(), c.count);
    }
    // Too few values are filled up with null, but a surplus value is an error.
    EXPECT_THROW(QuickExecSQL(*q, "SELECT COUNT(*) FROM PROBA WHERE ID = ?", "", {Variant(1), Variant(2)}), Error);

    q->SetSQL("SELECT NAZWA FROM PROBA WHERE ID = :klucz");
    // The text has to be set first, since it defines the names. Letter case is ignored, and a name
    // not in the text is refused below.
    q->ParamByName("KLUCZ", Variant(4));
    q->Open();
    EXPECT_EQ(q->FieldByName("NAZWA").AsString(), "n4");
    EXPECT_THROW(q->ParamByName("inny", Variant(1)), Error);
}

TEST_P(SessionTest, ValuesAsLinesAndAsNameValueLines)
{
    Insert(1, "jeden");
    Insert(2, "dwa");
    auto q = NewQuery();
    // One value per line. The line break after the 2 must not become a second value, since the
    // statement has one placeholder.
    const TQelQueryField* f =
        QuickExecSQLValueLines(*q, {"SELECT NAZWA FROM PROBA", "WHERE ID = ?"}, "NAZWA", "2\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsString(), "dwa");

    // Values are matched by name, so their order is free and OD finds :od. IDs 1 and 2 pass the
    // first condition, and leaving out 'dwa' brings the count to 1.
    f = QuickExecSQLNamedValues(*q, {"SELECT COUNT(*) FROM PROBA", "WHERE ID >= :od AND NAZWA <> :bez"}, "COUNT",
                                {"bez=dwa", "OD=1"});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsInteger(), 1);
}

TEST_P(SessionTest, DatabaseErrorsPassUnchanged)
{
    auto q = NewQuery();
    try {
        // The misspelt word reaches the server as it is. Its answer has to arrive with SQL code
        // -104 and the offending word in the message, so nothing may wrap or reword it.
        QuickExecSQL(*q, "SELEC NAZWA FROM PROBA");
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.SqlCode(), -104);
        EXPECT_NE(std::string(e.what()).find("SELEC"), std::string::npos);
    }
    EXPECT_THROW(QuickExecSQL(*q, "SELECT BRAK FROM PROBA"), DatabaseError);
    EXPECT_THROW(QuickExecSQL(*q, ""), Error);
}

TEST_P(SessionTest, HostileTextsStayValues)
{
    // Each text would alter a statement if it were pasted in. Bound as values they have to come
    // back unchanged, and ":id" must not be taken for a parameter although the INSERT has one of
    // that name.
    const std::vector<std::string> hostile = {
        "' OR 1=1 --",
        "\"; DROP TABLE PROBA; --",
        "x'); DELETE FROM PROBA; --",
        ":id",
    };
    auto q = NewQuery();
    int id = 10;
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        ++id;
        RunTransaction(
            [&] { QuickExecSQL(*q, "INSERT INTO PROBA (ID, NAZWA) VALUES (:id, :nazwa)", "", {Variant(id), Variant(text)}); });
        const TQelQueryField* f = QuickExecSQL(*q, "SELECT NAZWA FROM PROBA WHERE ID = ?", "NAZWA", {Variant(id)});
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->AsString(), text);
        // The stored text with one more character must match nothing, so the comparison is with
        // the whole value.
        EXPECT_FALSE(SqlRecordExists(*q, "SELECT ID FROM PROBA WHERE NAZWA = ?", {Variant(text + "?")}));
    }
    // The table began empty, so this count also shows that it was neither dropped nor emptied on
    // the way.
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), static_cast<std::int64_t>(hostile.size()));
}

TEST_P(SessionTest, SqlRecordExistsStaysOnTheRow)
{
    Insert(7, "siedem");
    auto q = NewQuery();
    EXPECT_TRUE(SqlRecordExists(*q, {"SELECT ID, NAZWA FROM PROBA", "WHERE ID = ?"}, {Variant(7)}));
    // The query stays open on the row it found, so a caller can read further columns without
    // asking again.
    EXPECT_EQ(q->FieldByName("NAZWA").AsString(), "siedem");
    EXPECT_FALSE(SqlRecordExists(*q, "SELECT ID FROM PROBA WHERE ID = ?", {Variant(8)}));
    // A statement without a result set counts as no record, although it changes a row. It needs
    // RunTransaction because the guard refuses a write outside one.
    RunTransaction([&] { EXPECT_FALSE(SqlRecordExists(*q, "UPDATE PROBA SET NAZWA = 'x' WHERE ID = 7")); });
}

TEST_P(SessionTest, QueryWalksItsRows)
{
    for (int i = 1; i <= 3; ++i)
        Insert(i, "n" + std::to_string(i));
    auto q = NewQuery();
    q->SetSQL("SELECT ID, NAZWA FROM PROBA ORDER BY ID");
    q->Open();
    EXPECT_EQ(q->FieldCount(), 2);
    EXPECT_EQ(q->Fields(1).FieldName(), "NAZWA");
    std::vector<std::int64_t> ids;
    for (; !q->Eof(); q->Next())
        ids.push_back(q->FieldByName("ID").AsInteger());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
    // The loop has left the query past its last row; there the fields still exist and read as
    // null.
    EXPECT_TRUE(q->FieldByName("ID").IsNull());
    // First goes back to the beginning after the end was reached, with no second Open.
    q->First();
    EXPECT_EQ(q->FieldByName("ID").AsInteger(), 1);
    // Closing drops the fields too, so the count falls from 2 to 0.
    q->Close();
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->FieldCount(), 0);
}

TEST_P(SessionTest, ExecSqlReportsRowsAndReturning)
{
    for (int i = 1; i <= 3; ++i)
        Insert(i, "n");
    auto q = NewQuery();
    RunTransaction([&] {
        q->SetSQL("UPDATE PROBA SET NAZWA = ? WHERE ID >= ?");
        q->SetParams({Variant("m"), Variant(2)});
        // IDs 2 and 3 meet the condition, hence two rows reported.
        EXPECT_EQ(q->ExecSQL(), 2);
        q->SetSQL("UPDATE PROBA SET NAZWA = 'k' WHERE ID = 3 RETURNING NAZWA");
        q->ExecSQL();
    });
    // RETURNING fills the fields of a query run by ExecSQL, and they can still be read after the
    // commit.
    EXPECT_EQ(q->FieldByName("NAZWA").AsString(), "k");
}

// ---------------------------------------------------------------- keys and time

TEST_P(SessionTest, FetchKeyGivesIncreasingKeys)
{
    const std::int64_t a = FetchKey("GET_UNIQUE_KEY_GEN");
    // The procedure name is accepted in either letter case and draws from the same source of keys.
    const std::int64_t b = FetchKey("get_unique_key_gen");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    // Fetched in a statement of its own: with both calls inside one comparison the order of
    // evaluation would not be fixed.
    const std::int64_t p = FetchKey("DAJ_OSOBE");
    EXPECT_LT(p, FetchKey("DAJ_OSOBE"));

    // An executable procedure (no SUSPEND) runs by EXECUTE PROCEDURE.
    db_->Db().ExecuteImmediate("CREATE SEQUENCE GEN_PROBA");
    db_->Db().ExecuteImmediate(
        "CREATE PROCEDURE DAJ_PROBE RETURNS (KLUCZ BIGINT) AS BEGIN KLUCZ = NEXT VALUE FOR GEN_PROBA + 100; END");
    // The new sequence gives 1 first, and 1 + 100 is 101; the next call gives 102. Each FetchKey
    // therefore runs the procedure exactly once.
    EXPECT_EQ(FetchKey("DAJ_PROBE"), 101);
    EXPECT_EQ(FetchKey("DAJ_PROBE"), 102);
}

TEST_P(SessionTest, FetchKeyRefusesUnknownAndHostileNames)
{
    // A procedure name cannot be bound as a value, so it has to be checked before it becomes part
    // of a statement. Quotes around an existing name are refused as well, and a well-formed name
    // must still belong to a procedure.
    const char* names[] = {
        "X; DROP TABLE PROBA",
        "GET_UNIQUE_KEY_GEN; DELETE FROM PROBA",
        "GET_UNIQUE_KEY_GEN --",
        "\"GET_UNIQUE_KEY_GEN\"",
        "",
        "BRAK_TAKIEJ_PROCEDURY",
        "PROBA",   // a table, not a procedure
        "RDB$DATABASE",
    };
    // This row is the witness: had a DELETE carried in a name been run, the count at the end would
    // be 0.
    Insert(1, "zostaje");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(FetchKey(name), Error);
    }
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 1);
}

TEST_P(SessionTest, ServerTimeIsNow)
{
    const TDateTime server = ServerTime();
    // TDateTime counts in days, so 10.0 / (24 * 60) is ten minutes, about 0.007. The margin allows
    // for clocks that differ between the server and this machine.
    EXPECT_LT(std::fabs(server - Now()), 10.0 / (24 * 60));
    EXPECT_GT(server - DateOf(server), 0.0);   // a time of day, not only a date
}

TEST_P(SessionTest, AddDatabaseKindAppendsTheKind)
{
    EXPECT_EQ(AddDatabaseKind("123"), "123");   // the main database's kind is empty
    // Changed behind the session's back, so the value it already read stays in use.
    db_->Db().ExecuteImmediate("UPDATE BAZA SET RODZAJ = 'A ' WHERE RODZAJ = ''");
    EXPECT_EQ(AddDatabaseKind("123"), "123");   // read once
    // Connecting again makes the session read the kind anew. The blank in 'A ' is dropped, so
    // "123" becomes "123A".
    session_->Connect(db_->Options());
    EXPECT_EQ(AddDatabaseKind("123"), "123A");
    EXPECT_EQ(AddDatabaseKind(""), "A");
}

// ---------------------------------------------------------------- transactions

TEST_P(SessionTest, ReadsPassLocksAndWritesWaitForThem)
{
    Insert(1, "stara");
    auto other = db_->OpenAnother();
    // The uncommitted update in a second attachment keeps the row locked until the thread below
    // rolls it back.
    auto blocker = std::make_unique<Transaction>(*other);
    ExecuteSql(*blocker, "UPDATE PROBA SET NAZWA = 'cudza' WHERE ID = 1");

    // Record versions: a read sees the committed row at once.
    auto q = NewQuery();
    const TQelQueryField* f = QuickExecSQL(*q, "SELECT NAZWA FROM PROBA WHERE ID = 1", "NAZWA");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsString(), "stara");

    // A write waits for the lock (up to its timeout) instead of failing.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        blocker->Rollback();
    });
    // Taken after the thread has started, so a part of its 800 ms may already be gone; the check
    // below therefore asks for 700.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(RunTransaction([&] { QuickExecSQL(*q, "UPDATE PROBA SET NAZWA = 'moja' WHERE ID = 1"); }));
    const auto waited = std::chrono::steady_clock::now() - start;
    // Joined before any local the thread refers to is destroyed; destroying a joinable thread
    // would end the program. EXPECT_NO_THROW catches a failing write, so this line is reached in
    // that case too.
    release.join();
    EXPECT_GE(waited, std::chrono::milliseconds(700));
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA WHERE NAZWA = 'moja'"), 1);
}

TEST_P(SessionTest, RunTransactionCommits)
{
    bool committed = false;
    bool rolledBack = false;
    // The three functions are the work, the commit callback and the rollback callback. Exactly one
    // of the callbacks may have run afterwards.
    RunTransaction(
        [&] {
            EXPECT_TRUE(session_->InTransaction());
            EXPECT_NE(session_->OpenTransaction(), nullptr);
            // Insert calls RunTransaction itself; inside this work it joins the open transaction
            // instead of committing, which the count of 0 from outside confirms.
            Insert(1, "a");
            Insert(2, "b");
            EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 0);   // not yet visible
        },
        [&] { committed = true; }, [&] { rolledBack = true; });
    EXPECT_TRUE(committed);
    EXPECT_FALSE(rolledBack);
    EXPECT_FALSE(session_->InTransaction());
    // With no work running the session hands out a null pointer, so a caller has to test for it.
    EXPECT_EQ(session_->OpenTransaction(), nullptr);
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 2);
}

TEST_P(SessionTest, RunTransactionRollsBackOnErrorList)
{
    bool committed = false;
    bool rolledBack = false;
    try {
        RunTransaction(
            [&] {
                Insert(1, "a");
                // Adding an error does not throw, so the work runs to its end. A list that is not
                // empty then causes a rollback and one Error, with the messages joined by
                // kMessageLineBreak.
                UpdateErrorList::Add("Pierwszy błąd");
                UpdateErrorList::Add("Drugi błąd");
            },
            [&] { committed = true; }, [&] { rolledBack = true; });
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Pierwszy błąd") + kMessageLineBreak + "Drugi błąd");
    }
    EXPECT_FALSE(committed);
    EXPECT_TRUE(rolledBack);
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 0);

    // The list starts empty for the next transaction.
    RunTransaction([&] { Insert(2, "b"); });
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 1);
}

TEST_P(SessionTest, RunTransactionRollsBackAndPassesTheException)
{
    bool rolledBack = false;
    // The exception has to arrive with its own type, not wrapped in an Error. The empty commit
    // callback is a permitted argument.
    EXPECT_THROW(RunTransaction(
                     [&] {
                         Insert(1, "a");
                         throw WorkFailure("przerwano");
                     },
                     {}, [&] { rolledBack = true; }),
                 WorkFailure);
    EXPECT_TRUE(rolledBack);
    // SilentAbort takes the same path: the row is rolled back and the exception still reaches the
    // caller.
    EXPECT_THROW(RunTransaction([&] {
                     Insert(2, "b");
                     throw SilentAbort();
                 }),
                 SilentAbort);
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 0);
    EXPECT_FALSE(session_->InTransaction());
}

TEST_P(SessionTest, FailureHalfWayLeavesNoRows)
{
    Insert(3, "już jest");
    // Rows 1 and 2 go in, the repeated key 3 fails, and row 4 is never tried. The rollback removes
    // 1 and 2, so just the row 3 committed earlier is left.
    EXPECT_THROW(RunTransaction([&] {
                     Insert(1, "a");
                     Insert(2, "b");
                     Insert(3, "powtórzony klucz");
                     Insert(4, "c");
                 }),
                 DatabaseError);
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 1);
    auto q = NewQuery();
    EXPECT_FALSE(SqlRecordExists(*q, "SELECT ID FROM PROBA WHERE ID IN (1, 2, 4)"));
}

TEST_P(SessionTest, NestedRunTransactionJoinsTheOuter)
{
    std::vector<std::string> events;
    RunTransaction(
        [&] {
            Transaction* outer = session_->OpenTransaction();
            Insert(1, "zewnętrzna");
            RunTransaction(
                [&] {
                    // The same pointer shows that the inner call works in the outer transaction
                    // and starts none of its own.
                    EXPECT_EQ(session_->OpenTransaction(), outer);
                    Insert(2, "wewnętrzna");
                },
                [&] { events.push_back("inner commit"); });
            EXPECT_TRUE(events.empty());   // the inner part is not committed on its own
            EXPECT_TRUE(session_->InTransaction());
            EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 0);
        },
        [&] { events.push_back("outer commit"); });
    // The inner callback is held back until the outer commit and then runs before the outer one.
    // Run earlier, it would announce rows that could still be rolled back.
    EXPECT_EQ(events, (std::vector<std::string>{"inner commit", "outer commit"}));
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 2);
}

TEST_P(SessionTest, FailedInnerPartDoomsTheOuterTransaction)
{
    bool innerCommit = false;
    bool outerRollback = false;
    EXPECT_THROW(RunTransaction(
                     [&] {
                         Insert(1, "a");
                         // The outer work hides the failure, so no exception is left to stop the
                         // commit. The session itself has to remember that an inner part failed:
                         // it rolls back all three rows, including the one added afterwards, and
                         // throws an Error of its own.
                         try {
                             RunTransaction(
                                 [&] {
                                     Insert(2, "b");
                                     throw WorkFailure("wewnątrz");
                                 },
                                 [&] { innerCommit = true; });
                         } catch (const WorkFailure&) {
                             // swallowed by the outer work
                         }
                         Insert(3, "c");
                     },
                     {}, [&] { outerRollback = true; }),
                 Error);
    EXPECT_FALSE(innerCommit);
    EXPECT_TRUE(outerRollback);
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 0);
    EXPECT_FALSE(session_->InTransaction());
    // The mark of the failed inner part must end with its transaction, or this one would be
    // refused too.
    RunTransaction([&] { Insert(4, "d"); });
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 1);
}

TEST_P(SessionTest, RunnerServesFormActions)
{
    // The object given out by Runner has to follow the rules of RunTransaction: work without
    // errors is committed, a filled error list rolls back and throws.
    TransactionRunner& runner = session_->Runner();
    runner.Run([&] { Insert(1, "a"); });
    EXPECT_THROW(runner.Run([&] {
                     Insert(2, "b");
                     UpdateErrorList::Add("odrzucone");
                 }),
                 Error);
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 1);
}

// ---------------------------------------------------------------- rows from a dataset

class DataSetRowsTest : public SessionTest {
protected:
    // Leaves the dataset on one posted record, the one the row functions read. It adds the fields
    // as well, so a test calls it once.
    void MakeRecord(int id, const Variant& name, const Variant& amount)
    {
        ds_.AddField("ID", TFieldType::ftInteger);
        ds_.AddField("NAZWA", TFieldType::ftString, 60);
        ds_.AddField("KWOTA", TFieldType::ftFloat);
        // PROBA has no such column. The field is calculated, so it has to be left out of the
        // statements, or the server would refuse them.
        ds_.AddField("OPIS", TFieldType::ftString, 20, TFieldKind::fkCalculated);
        ds_.CreateDataSet();
        ds_.Append();
        ds_.FieldByName("ID").SetValue(Variant(id));
        ds_.FieldByName("NAZWA").SetValue(name);
        ds_.FieldByName("KWOTA").SetValue(amount);
        ds_.Post();
    }
    TQelClientDataSet ds_;
};

TEST_P(DataSetRowsTest, InsertsAndUpdatesTheCurrentRecord)
{
    MakeRecord(1, Variant("' OR 1=1 --"), Variant(12.5));
    RunTransaction([&] { InsertFromDataSet("PROBA", ds_); });
    auto q = NewQuery();
    QuickExecSQL(*q, "SELECT NAZWA, KWOTA FROM PROBA WHERE ID = 1");
    EXPECT_EQ(q->FieldByName("NAZWA").AsString(), "' OR 1=1 --");
    EXPECT_DOUBLE_EQ(q->FieldByName("KWOTA").AsFloat(), 12.5);

    // Changes the record in memory only; the row in the table follows with UpdateFromDataSet.
    ds_.Edit();
    ds_.FieldByName("NAZWA").SetValue(Variant("\"; DROP TABLE PROBA"));
    ds_.FieldByName("KWOTA").SetValue(Variant(7.0));
    ds_.Post();
    // ID selects the row and KWOTA is the list of fields to leave out, so the 7.0 in the dataset
    // is not written and 12.5 stays. The result is the number of rows changed.
    RunTransaction([&] { EXPECT_EQ(UpdateFromDataSet("PROBA", "ID", ds_, "KWOTA", q.get()), 1); });
    QuickExecSQL(*q, "SELECT NAZWA, KWOTA FROM PROBA WHERE ID = 1");
    EXPECT_EQ(q->FieldByName("NAZWA").AsString(), "\"; DROP TABLE PROBA");
    EXPECT_DOUBLE_EQ(q->FieldByName("KWOTA").AsFloat(), 12.5);   // left out

    // A null data field clears the column on update.
    ds_.Edit();
    // An update has to write the null, since leaving it out would keep the old text. KWOTA is not
    // excluded this time, so 7.0 arrives as well.
    ds_.FieldByName("NAZWA").SetValue(Variant());
    ds_.Post();
    RunTransaction([&] { EXPECT_EQ(UpdateFromDataSet("PROBA", "ID", ds_), 1); });
    QuickExecSQL(*q, "SELECT NAZWA, KWOTA FROM PROBA WHERE ID = 1");
    EXPECT_TRUE(q->FieldByName("NAZWA").IsNull());
    EXPECT_DOUBLE_EQ(q->FieldByName("KWOTA").AsFloat(), 7.0);
}

TEST_P(DataSetRowsTest, InsertLeavesOutNullsAndListedFields)
{
    MakeRecord(2, Variant(), Variant(3.0));
    // NAZWA is null and KWOTA is listed as left out, so ID is the one value to insert and both
    // other columns end up null.
    RunTransaction([&] { InsertFromDataSet("PROBA", ds_, nullptr, "KWOTA"); });
    auto q = NewQuery();
    QuickExecSQL(*q, "SELECT NAZWA, KWOTA FROM PROBA WHERE ID = 2");
    EXPECT_FALSE(q->Eof());
    EXPECT_TRUE(q->FieldByName("NAZWA").IsNull());
    EXPECT_TRUE(q->FieldByName("KWOTA").IsNull());
    EXPECT_THROW(RunTransaction([&] { InsertFromDataSet("PROBA", ds_); }), DatabaseError);   // the key is taken
}

TEST_P(DataSetRowsTest, RefusesBadNames)
{
    MakeRecord(3, Variant("x"), Variant(1.0));
    struct Case {
        const char* table;
        const char* keys;
    };
    // Table and key names become part of the statement text, so each must be a plain name. An
    // empty key list would leave the update without a condition, and BRAK_POLA is well formed but
    // is no field of the dataset.
    const Case cases[] = {
        {"PROBA; DROP TABLE PROBA", "ID"},
        {"PROBA WHERE 1=1", "ID"},
        {"", "ID"},
        {"PROBA", "ID = ID OR 1"},
        {"PROBA", ""},
        {"PROBA", "BRAK_POLA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.keys);
        EXPECT_THROW(UpdateFromDataSet(c.table, c.keys, ds_), Error);
        // Inserting takes no keys, so only the rows with a bad table name apply; with PROBA the
        // insert would be a valid one.
        if (std::string(c.keys) == "ID") {
            EXPECT_THROW(InsertFromDataSet(c.table, ds_), Error);
        }
    }
    EXPECT_EQ(CountOutside("SELECT COUNT(*) FROM PROBA"), 0);
}

// ---------------------------------------------------------------- blobs

TEST_P(SessionTest, PackedBlobRoundTrip)
{
    const std::string dir = test::PrivateTempDir();
    // The target in the name keeps the embedded and the server run from using the same file.
    const std::string source = dir + "/zrodlo-" + test::DbTargetName(GetParam()) + ".txt";
    // Mixes multi-byte letters, a long run that packs well, and the bytes 0, 1 and 2. The explicit
    // length 3 is needed, since the text would otherwise end at the zero byte.
    const std::string content = "Zażółć gęślą jaźń\n" + std::string(5000, 'x') + std::string("\0\1\2", 3);
    WriteFileBytes(source, content);

    const std::string packed = LoadBlobPacked(source);
    EXPECT_TRUE(IsZipArchive(packed));
    auto q = NewQuery();
    RunTransaction([&] { QuickExecSQL(*q, "INSERT INTO PROBA (ID, DANE) VALUES (?, ?)", "", {Variant(1), Variant(packed)}); });
    const TQelQueryField* blob = QuickExecSQL(*q, "SELECT DANE FROM PROBA WHERE ID = 1", "DANE");
    ASSERT_NE(blob, nullptr);
    // The blob must return the packed bytes exactly; unpacking is a separate step done by
    // SaveBlobUnpacked.
    EXPECT_EQ(blob->AsString(), packed);

    const std::string target = dir + "/cel-" + test::DbTargetName(GetParam()) + ".txt";
    SaveBlobUnpacked(blob->AsString(), target);
    EXPECT_EQ(ReadFileBytes(target), content);

    // Bytes that are no one-entry zip become the file as they are.
    SaveBlobUnpacked("zwykły tekst", target);
    EXPECT_EQ(ReadFileBytes(target), "zwykły tekst");
}

// The target is the caller's name and only that: a link planted there is
// replaced, not followed, and the entry's name (path or extension) never
// chooses what is written.
TEST(BlobFiles, SaveBlobUnpackedWritesOnlyTheNameItIsGiven)
{
    const std::string dir = test::PrivateTempDir() + "/blob-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/folder");
    const std::string victim = dir + "/ofiara.txt";
    WriteFileBytes(victim, "nie do ruszenia");
    const std::string target = dir + "/folder/cel.dat";
    // The target already exists as a link to another file, and simply opening it for writing would
    // overwrite that file.
    std::filesystem::create_symlink(victim, target);
    // The entry's name climbs two folders up and has another extension; only its content may be
    // used.
    SaveBlobUnpacked(PackBytes("..\\..\\x.bat", "zawartość"), target);
    EXPECT_EQ(ReadFileBytes(victim), "nie do ruszenia");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(ReadFileBytes(target), "zawartość");
    std::set<std::string> names;
    // Lists the whole tree, so a file written under the entry's name or a leftover temporary file
    // would show up as an extra name.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        names.insert(std::filesystem::relative(entry.path(), dir).string());
    EXPECT_EQ(names, (std::set<std::string>{"folder", "folder/cel.dat", "ofiara.txt"}));
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- documents and archive

TEST_P(SessionTest, DocumentsDatabase)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Documents;
    TempDatabase documents(GetParam(), options);
    EXPECT_FALSE(session_->DokumentyConnected());
    // The argument true selects the documents database, here as in FetchKey, NewQuery and
    // InTransaction.
    EXPECT_THROW(session_->Connection(true), Error);
    EXPECT_FALSE(session_->OtwarcieBazyDokumentow(""));

    // The session keeps no password: on a server it has to be given again.
    if (GetParam() == DbTarget::Server) {
        EXPECT_FALSE(session_->OtwarcieBazyDokumentow(documents.Options().database));
    }
    // The connection's options are read back without the password, even though it was needed to
    // connect.
    EXPECT_EQ(session_->Connection().Options().password, "");
    ASSERT_TRUE(session_->OtwarcieBazyDokumentow(documents.Options().database, documents.Options().password));
    EXPECT_TRUE(session_->DokumentyConnected());
    EXPECT_EQ(session_->Connection(true).Options().password, "");
    EXPECT_EQ(session_->DokumentyAddress(), documents.Options().database);
    // With a documents connection already open the call succeeds without trying the new address.
    EXPECT_TRUE(session_->OtwarcieBazyDokumentow("/inny/adres.fdb"));   // already connected

    const std::int64_t a = FetchKey("GET_UNIQUE_KEY_GEN", true);
    EXPECT_LT(a, FetchKey("GET_UNIQUE_KEY_GEN", true));
    auto q = NewQuery(true);
    EXPECT_TRUE(q->Documents());
    const TQelQueryField* w = QuickExecSQL(*q, "SELECT wersja FROM Baza", "WERSJA");
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->AsFloat(), 16.0);
    // The documents database is its own: no main-database tables there.
    EXPECT_THROW(QuickExecSQL(*q, "SELECT COUNT(*) FROM PROBA"), DatabaseError);

    // Its transaction is apart from the main one.
    RunTransaction([&] { EXPECT_FALSE(session_->InTransaction(true)); });
    documents.Db().ExecuteImmediate("CREATE TABLE NOTATKI (ID INTEGER)");
    // The last argument makes this a transaction of the documents database. The exception rolls
    // back row 1 there, while the main database has no transaction open.
    EXPECT_THROW(session_->RunTransaction(
                     [&] {
                         EXPECT_TRUE(session_->InTransaction(true));
                         EXPECT_FALSE(session_->InTransaction(false));
                         QuickExecSQL(*q, "INSERT INTO NOTATKI (ID) VALUES (?)", "", {Variant(1)});
                         throw WorkFailure("przerwano");
                     },
                     {}, {}, true),
                 WorkFailure);
    session_->RunTransaction([&] { QuickExecSQL(*q, "INSERT INTO NOTATKI (ID) VALUES (?)", "", {Variant(2)}); },
                             {}, {}, true);
    {
        auto other = documents.OpenAnother();
        Transaction t(*other);
        // LIST joins the values with commas, so "2" alone means that the first insert was rolled
        // back and the second committed.
        EXPECT_EQ(QueryValue(t, "SELECT LIST(ID) FROM NOTATKI").AsString(), "2");
    }

    // Disconnecting the session closes the documents connection along with the main one.
    session_->Disconnect();
    EXPECT_FALSE(session_->DokumentyConnected());
}

TEST_P(SessionTest, DocumentsDatabaseThatCannotOpen)
{
    EXPECT_FALSE(session_->OtwarcieBazyDokumentow(test::PrivateTempDir() + "/brak-bazy.fdb"));
    EXPECT_FALSE(session_->DokumentyConnected());
    // A failed attempt must not leave its address behind as if it were in use.
    EXPECT_EQ(session_->DokumentyAddress(), "");
}

TEST_P(SessionTest, ArchiveDatabase)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase archive(GetParam(), options);
    EXPECT_THROW(session_->ArchiveConnection(), Error);
    // The archive takes its own user and password. A failed attempt returns false and does not
    // hinder the next one.
    EXPECT_FALSE(session_->OtwarcieBazyArchiwum(test::PrivateTempDir() + "/brak.fdb", archive.Options().user,
                                                archive.Options().password));
    ASSERT_TRUE(session_->OtwarcieBazyArchiwum(archive.Options().database, archive.Options().user,
                                               archive.Options().password));
    EXPECT_TRUE(session_->ArchiwumConnected());
    // A local of the test body, so it ends before TearDown closes the connection under it.
    Transaction t(session_->ArchiveConnection());
    EXPECT_GE(QueryValue(t, "SELECT WERSJA FROM BAZA").AsFloat(), 17.0);
}

INSTANTIATE_TEST_SUITE_P(Targets, SessionTest, ::testing::ValuesIn(AllTargets()), TargetName);
// Tests of a derived fixture form a suite of their own and need their own instantiation; the one
// for SessionTest does not cover them.
INSTANTIATE_TEST_SUITE_P(Targets, DataSetRowsTest, ::testing::ValuesIn(AllTargets()), TargetName);

// ---------------------------------------------------------------- passwords and accounts

TEST(DatabasePasswordTest, IdentityUnlessATransformIsInstalled)
{
    EXPECT_EQ(DatabasePassword("jan", "Tajne.123"), "Tajne.123");
    // The transform belongs to no session; it stays in force for later calls until it is replaced.
    SetDatabasePasswordTransform([](const std::string& login, const std::string& password) {
        return login + ":" + password;
    });
    EXPECT_EQ(DatabasePassword("jan", "Tajne.123"), "jan:Tajne.123");
    EXPECT_EQ(DatabasePassword("sysdba", "masterkey1"), "masterkey1");   // SYSDBA's passes unchanged
    // An empty function removes the transform, so that it does not reach the tests that follow.
    SetDatabasePasswordTransform({});
    EXPECT_EQ(DatabasePassword("jan", "Tajne.123"), "Tajne.123");
}

TEST(LoginNameTest, Pattern)
{
    struct Case {
        std::string login;
        bool valid;
    };
    // Letters, digits, dot, hyphen and underscore pass; blanks, quotes and letters outside ASCII
    // do not. The length limit lies between 31, accepted, and 32, refused.
    const Case cases[] = {
        {"JAN", true},
        {"jan.kowalski", true},
        {"a-b_c.9", true},
        {std::string(31, 'a'), true},
        {std::string(32, 'a'), false},
        {"", false},
        {"jan kowalski", false},
        {"jan\"; DROP USER SYSDBA", false},
        {"jan'", false},
        {"łukasz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        EXPECT_EQ(IsValidLoginName(c.login), c.valid);
    }
}

// Accounts belong to the server and not to the temporary database, so they would outlive it. Each
// test therefore works with a login of its own, which TearDown removes.
class ServerUsersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Managing accounts needs the server's security database; the embedded
        // engine of the tests has none configured, so this runs only over the
        // test server.
        if (!TargetAvailable(DbTarget::Server))
            GTEST_SKIP() << "accounts need the test server (QEL_FB_HOST)";
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Server, options);
        session_ = std::make_unique<TdmDataBase>();
        session_->Connect(db_->Options());
        // The seed and the object's address make a clash with a leftover account unlikely. The
        // name stays within the login limit of 31: 9 characters, up to 5 digits, an underscore and
        // up to 5 more digits are at most 20.
        login_ = "qel_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000);
    }
    void TearDown() override
    {
        // Session_ is null after a skipped SetUp. A test that stopped half way may have left its
        // account, so it is looked up before it is deleted.
        if (session_ && session_->Connected()) {
            // An error while removing the account must not keep the session and the database from
            // being released below.
            try {
                if (session_->IsUser(login_))
                    session_->DeleteUser(login_);
            } catch (...) {
            }
        }
        session_.reset();
        db_.reset();
    }
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmDataBase> session_;
    std::string login_;
};

TEST_F(ServerUsersTest, CreateModifyDelete)
{
    EXPECT_FALSE(session_->IsUser(login_));
    // The apostrophe in the password would end a quoted SQL text unless it is treated properly.
    // The third argument becomes the last name and the fifth the first name.
    session_->NewUser(login_, "Pierwsze'Haslo1", "Żółkiewski", "", "Łucja");
    EXPECT_TRUE(session_->IsUser(login_));

    auto q = NewQuery();
    // The server stores such a login in upper case and the bound value is compared exactly, hence
    // Upper. The names come back with plain letters, "Żółkiewski" as "Zolkiewski".
    QuickExecSQL(*q, "SELECT SEC$FIRST_NAME, SEC$LAST_NAME FROM SEC$USERS WHERE SEC$USER_NAME = ?", "",
                 {Variant(Upper(login_))});
    EXPECT_EQ(q->FieldByName("SEC$LAST_NAME").AsString(), "Zolkiewski");
    EXPECT_EQ(q->FieldByName("SEC$FIRST_NAME").AsString(), "Lucja");

    // The new account logs in with its password.
    ConnectionOptions as = db_->Options();
    as.user = login_;
    as.password = "Pierwsze'Haslo1";
    // A separate connection, since only a real login shows that the server holds exactly this
    // password.
    Connection probe(as);
    EXPECT_NO_THROW(probe.Connect());
    probe.Disconnect();

    session_->ModifyUser(login_, "Drugie.Haslo2", "Nowak", "Maria", "Anna");
    as.password = "Drugie.Haslo2";
    Connection again(as);
    EXPECT_NO_THROW(again.Connect());
    again.Disconnect();

    EXPECT_THROW(session_->NewUser(login_, "Trzecie.Haslo3", "", "", ""), DatabaseError);   // exists
    session_->DeleteUser(login_);
    EXPECT_FALSE(session_->IsUser(login_));
    // Deleting an account that is already gone is reported, not passed over.
    EXPECT_THROW(session_->DeleteUser(login_), DatabaseError);
}

TEST_F(ServerUsersTest, RefusesBadLoginsAndPasswords)
{
    // The validator refuses a password by throwing. "krotkie" has 7 characters, one short of the 8
    // asked for here.
    session_->SetPasswordValidator([](const std::string&, const std::string& password) {
        if (password.size() < 8)
            throw Error("Hasło jest za krótkie.");
    });
    EXPECT_THROW(session_->NewUser(login_, "krotkie", "", "", ""), Error);
    EXPECT_THROW(session_->NewUser(login_, "", "", "", ""), Error);
    // The password would pass the validator, so it is the login that is refused.
    EXPECT_THROW(session_->NewUser("x\"; DROP USER SYSDBA; --", "Dobre.Haslo1", "", "", ""), Error);
    EXPECT_THROW(session_->DeleteUser("SYSDBA\" --"), Error);
    // For a malformed login IsUser simply answers false, while NewUser and DeleteUser throw.
    EXPECT_FALSE(session_->IsUser("a b"));
    EXPECT_FALSE(session_->IsUser(login_));
    EXPECT_TRUE(session_->IsUser("sysdba"));
}

} // namespace
} // namespace qel
