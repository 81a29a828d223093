/*
 * Each script runs against a new database holding an empty table T, and the outcome is judged by
 * T's rows. SplitSqlScript cuts the text into statements and throws when it meets a command the
 * runner does not allow; only a script that splits cleanly reaches FirebirdScriptTarget and
 * RunSqlScript. A case therefore ends in one of two ways: a refusal with T still empty, or a run
 * whose completed flag and rows must match. The fixture owns the database, so the cases share no
 * data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "QelFirebird.h"
#include "QelSqlScript.h"
#include "support/QelTempDatabase.h"

namespace {

// What the runner does with each kind of statement on the real engine: it
// either does what isql would or refuses the statement by name before any
// statement of the script has run.
struct EngineCase {
    const char* name;
    std::string script;     // over a table T (X INTEGER)
    std::string refusedAs;  // detail of the refusal; empty when the script runs
    // Rows and completed have defaults so that a refused case can stop after its message. The test
    // returns from the catch block before it looks at either.
    std::vector<std::int64_t> rows = {};  // T's rows afterwards, in order
    bool completed = true;
};

class ScriptOnEngine : public testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override { db.Db().ExecuteImmediate("CREATE TABLE T (X INTEGER)"); }

    // Reads in a transaction of its own, so it sees only what the script committed, and a row left
    // pending would be missing. ORDER BY makes the comparison independent of storage order.
    std::vector<std::int64_t> Rows() {
        qel::Transaction tr(db.Db());
        qel::Statement st(tr, "SELECT X FROM T ORDER BY X");
        qel::ResultSet rows = st.Open();
        std::vector<std::int64_t> out;
        while (rows.Next()) out.push_back(rows.Value(0u).AsInteger());
        tr.Commit();
        return out;
    }

    // A new fixture object is built for each case, so SetUp finds no table T left by another one.
    qel::test::TempDatabase db;
};

TEST_P(ScriptOnEngine, RunsAsIsqlOrRefusesBeforeAnythingRuns) {
    const EngineCase& c = GetParam();
    std::vector<qel::SqlScriptStatement> statements;
    try {
        // Splitting needs only the text, not the connection. That is why a refusal late in the
        // script can still come before its first INSERT.
        statements = qel::SplitSqlScript(c.script);
    } catch (const qel::SqlScriptSyntaxError& e) {
        // A case that should run has an empty refusedAs, so an unexpected refusal fails here and
        // shows its detail.
        EXPECT_EQ(e.detail(), c.refusedAs);
        EXPECT_STREQ(e.what(), "Błąd w skrypcie");
        EXPECT_TRUE(Rows().empty());
        return;
    }
    // Reached only when nothing was thrown. A case that expected a refusal stops here instead of
    // running its script.
    ASSERT_EQ(c.refusedAs, "") << "not refused";
    qel::FirebirdScriptTarget target(db.Db());
    const qel::SqlScriptRunResult run = qel::RunSqlScript(statements, target, {});
    EXPECT_EQ(run.completed, c.completed);
    EXPECT_EQ(Rows(), c.rows);
}

// Two cases show the transaction rules. In ExplicitRollbackDiscardsPendingWork row 1 is committed,
// row 2 is rolled back and row 3 has no COMMIT after it, yet {1, 3} is expected, so the runner
// must commit what is pending at the end. In FirstFailureStopsAndNothingAfterItRuns the insert
// into NIE_MA fails: row 2 is lost with the open work, row 3 is never tried, and {1} remains with
// completed false.
INSTANTIATE_TEST_SUITE_P(
    Statements, ScriptOnEngine,
    testing::Values(
        EngineCase{"SetTransactionReadOnly",
                   "INSERT INTO T VALUES (1);\nSET TRANSACTION READ ONLY;\nINSERT INTO T VALUES (2);",
                   "Niedozwolone polecenie: SET TRANSACTION"},
        EngineCase{"SetTransactionWithCommentAndLowerCase",
                   "INSERT INTO T VALUES (1);\nset /* x */ transaction isolation level snapshot;",
                   "Niedozwolone polecenie: SET TRANSACTION"},
        EngineCase{"SetSqlDialect1", "SET SQL DIALECT 1;\nINSERT INTO T VALUES (1);",
                   "Niedozwolone polecenie: SET SQL DIALECT 1"},
        EngineCase{"SetSqlDialect2", "INSERT INTO T VALUES (1);\nSET SQL DIALECT 2;",
                   "Niedozwolone polecenie: SET SQL DIALECT 2"},
        // Dialect 3 divides integers as integers (dialect 1 would store 4).
        EngineCase{"SetSqlDialect3Honoured", "SET SQL DIALECT 3;\nINSERT INTO T VALUES (7 / 2);", "", {3}},
        EngineCase{"Exit", "INSERT INTO T VALUES (1);\nEXIT;", "Niedozwolone polecenie: EXIT"},
        EngineCase{"Quit", "INSERT INTO T VALUES (1);\nquit;", "Niedozwolone polecenie: QUIT"},
        EngineCase{"Show", "INSERT INTO T VALUES (1);\nSHOW TABLES;", "Niedozwolone polecenie: SHOW"},
        EngineCase{"Connect", "INSERT INTO T VALUES (1);\nCONNECT 'inna.fdb' USER 'SYSDBA';",
                   "Niedozwolone polecenie: CONNECT"},
        EngineCase{"DropDatabase", "INSERT INTO T VALUES (1);\nCOMMIT;\nDROP DATABASE;",
                   "Niedozwolone polecenie: DROP DATABASE"},
        EngineCase{"CreateDatabaseOutsideCreationStep", "INSERT INTO T VALUES (1);\nCREATE DATABASE 'inna.fdb';",
                   "Niedozwolone polecenie: CREATE DATABASE"},
        EngineCase{"CreateSchemaOutsideCreationStep", "INSERT INTO T VALUES (1);\nCREATE SCHEMA 'inna.fdb';",
                   "Niedozwolone polecenie: CREATE SCHEMA"},
        EngineCase{"Shell", "INSERT INTO T VALUES (1);\nSHELL ls;", "Niedozwolone polecenie: SHELL"},
        EngineCase{"Input", "INSERT INTO T VALUES (1);\nINPUT 'inny.sql';", "Niedozwolone polecenie: INPUT"},
        EngineCase{"CommandWordsInCommentsAndStringsRun",
                   "INSERT INTO T VALUES (1); -- EXIT;\n/* QUIT; */ INSERT INTO T SELECT 2 FROM RDB$DATABASE "
                   "WHERE 'SHOW' <> 'EXIT';",
                   "", {1, 2}},
        EngineCase{"ExplicitRollbackDiscardsPendingWork",
                   "INSERT INTO T VALUES (1);\nCOMMIT;\nINSERT INTO T VALUES (2);\nROLLBACK;\nINSERT INTO T VALUES (3);",
                   "", {1, 3}},
        EngineCase{"FirstFailureStopsAndNothingAfterItRuns",
                   "INSERT INTO T VALUES (1);\nCOMMIT;\nINSERT INTO T VALUES (2);\nINSERT INTO NIE_MA VALUES (1);\n"
                   "INSERT INTO T VALUES (3);\nCOMMIT;",
                   "", {1}, false},
        // isql would keep the metadata change in the work and roll it back.
        EngineCase{"SetAutoDdlOff",
                   "INSERT INTO T VALUES (1);\nSET AUTODDL OFF;\nCREATE TABLE U (Y INTEGER);\nROLLBACK;\n"
                   "INSERT INTO U VALUES (1);",
                   "Niedozwolone polecenie: SET AUTODDL"},
        EngineCase{"SetAutoDdlOn", "INSERT INTO T VALUES (1);\nSET AUTODDL ON;", "Niedozwolone polecenie: SET AUTODDL"},
        EngineCase{"SetAutoShortLowerCase", "INSERT INTO T VALUES (1);\nset /* x */ auto off;",
                   "Niedozwolone polecenie: SET AUTODDL"},
        EngineCase{"SetAutoDdlToggle", "INSERT INTO T VALUES (1);\nSET AUTODDL;", "Niedozwolone polecenie: SET AUTODDL"}),
    [](const testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

} // namespace
