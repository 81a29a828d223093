// Statements kept in the database run read-only: a stored SELECT reads only
// the database's own tables, and whatever got through cannot write.
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelReadOnlySelect.h"
#include "QelSqlProvider.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// Three known rows and a procedure that would add a fourth: the row count afterwards tells whether
// anything was written.
class ReadOnlySelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TempDatabase>();
        conn().ExecuteImmediate("CREATE TABLE PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(30))");
        // A selectable procedure that writes: what a read must never set off.
        conn().ExecuteImmediate("CREATE PROCEDURE ZAPISUJACA RETURNS (K INTEGER) AS BEGIN "
                                "INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (99, 'zapis'); K = 1; SUSPEND; END");
        Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'a')");
        Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'b')");
        Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (3, 'c')");
        // No transaction callback is given here, so the provider has no work transaction to join.
        provider_ = std::make_unique<TQelSqlProvider>(conn());
        ds_.SetProvider(provider_.get());
    }
    void TearDown() override { ds_.SetProvider(nullptr); }

    Connection& conn() { return db_->Db(); }
    void Exec(const std::string& sql)
    {
        Transaction t(conn());
        ExecuteSql(t, sql, {});
        t.Commit();
    }
    // Counts through a plain statement in a new transaction, independent of the dataset and
    // provider under test. Next must be called before the value is read.
    std::int64_t Rows()
    {
        Transaction t(conn());
        Statement st(t, "SELECT COUNT(*) FROM PROBA");
        ResultSet rs = st.Open();
        rs.Next();
        return rs.Value(0u).AsInteger();
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TQelSqlProvider> provider_;
    TQelClientDataSet ds_;
};

} // namespace

TEST_F(ReadOnlySelect, TheScopeIsTheDatabasesOwnTablesOnly)
{
    Transaction t(conn());
    const SqlConditionScope scope = UserTablesScope(t);
    // An exact comparison, in upper case because Firebird stores unquoted names that way.
    auto has = [&](const char* name) {
        return std::find(scope.tables.begin(), scope.tables.end(), name) != scope.tables.end();
    };
    EXPECT_TRUE(has("PROBA"));
    EXPECT_FALSE(has("RDB$RELATIONS"));
    EXPECT_FALSE(has("MON$ATTACHMENTS"));
    EXPECT_FALSE(has("SEC$USERS"));
    EXPECT_FALSE(has("ZAPISUJACA")) << "a procedure is no table";
}

TEST_F(ReadOnlySelect, AStoredSelectReadsWithItsValuesBound)
{
    // Values are bound in the order in which the names appear, so :od gets 2. The quotes and OR in
    // the second value remain plain text that no NAZWA equals, so rows 2 and 3 pass both
    // conditions.
    OpenStoredSelect(ds_, "SELECT KLUCZ, NAZWA FROM PROBA WHERE KLUCZ >= :od AND NAZWA <> :nazwa ORDER BY KLUCZ",
                     {Variant(2), Variant("x' OR '1'='1")});
    ASSERT_EQ(ds_.RecordCount(), 2);
    EXPECT_EQ(ds_.Fields(0).AsInteger(), 2);
    EXPECT_EQ(ds_.Provider(), provider_.get()) << "the dataset keeps its own provider";
}

TEST_F(ReadOnlySelect, AProcedureOrSystemTableNeverReachesTheDatabase)
{
    // A procedure as a source, a system table, and a second statement after a semicolon. Each is
    // refused with the dataset left closed.
    for (const char* sql : {"SELECT K, 1 FROM ZAPISUJACA", "SELECT 1, 2 FROM RDB$DATABASE",
                            "SELECT KLUCZ, 1 FROM PROBA; DELETE FROM PROBA"}) {
        EXPECT_THROW(OpenStoredSelect(ds_, sql, {}), Error) << sql;
        EXPECT_FALSE(ds_.Active()) << sql;
    }
    // Three rows rule out both effects: the procedure would have made it four, the DELETE none.
    EXPECT_EQ(Rows(), 3);
}

TEST_F(ReadOnlySelect, WhatGetsThroughCannotWrite)
{
    // Unchecked on purpose: the transaction itself refuses the write.
    EXPECT_THROW(OpenReadOnly(ds_, conn(), "SELECT K FROM ZAPISUJACA", {}), Error);
    // The dataset gets its own provider back even when the open fails.
    EXPECT_EQ(ds_.Provider(), provider_.get());
    // The row with KLUCZ 99 that the procedure tries to insert is not there.
    EXPECT_EQ(Rows(), 3);
}

TEST_F(ReadOnlySelect, ADatasetWithoutADatabaseIsRefused)
{
    // With no provider set there is no connection to read the permitted tables from, so the call
    // fails before any SQL is run.
    TQelClientDataSet loose;
    EXPECT_THROW(OpenStoredSelect(loose, "SELECT KLUCZ, 1 FROM PROBA", {}), Error);
}
