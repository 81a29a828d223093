/*
 * Checks how an SQL script is cut into statements and how those statements are then run. Two
 * tables drive SplitSqlScript: one lists scripts with the statements they must give, the other
 * scripts that must be refused with a line and a reason. The run tests pass the split result to
 * RunSqlScript with RecordingTarget in the place of a database, so no database is opened. They
 * compare the log of calls, the progress held at each commit and the lines given to the hooks. The
 * order in that log matters most, because data statements share one open work transaction while
 * metadata statements are committed on their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QelSqlScript.h"

using qel::SqlScriptStatementKind;
using K = qel::SqlScriptStatementKind;

namespace {

struct Expected {
    K kind;
    // The statement as written, without its terminator and without comments in front of its first
    // word. Comments and line breaks inside it stay, so "SET -- c\nTERM ;" is compared with its
    // comment and line break.
    std::string text;
    // The line of the first word, counted from 1, not the line where the preceding comments begin.
    int line;
    // The value taken out of a setting: the new terminator, the dialect or the character set. It
    // stays empty for other kinds, and also for SET LIST ON, so most rows leave it out.
    std::string argument = {};
};

struct SplitCase {
    const char* name;
    std::string script;
    std::vector<Expected> statements;
    // Only the case with CREATE DATABASE asks for CreationStep; the others are split as an upgrade
    // script.
    qel::SqlScriptUse use = qel::SqlScriptUse::Upgrade;
};

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, GivesStatementsKindsAndLines) {
    const SplitCase& c = GetParam();
    const auto got = qel::SplitSqlScript(c.script, c.use);
    // The loop indexes both lists by the same i, so a different count has to end the test here.
    ASSERT_EQ(got.size(), c.statements.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, c.statements[i].kind);
        EXPECT_EQ(got[i].text, c.statements[i].text);
        EXPECT_EQ(got[i].line, c.statements[i].line);
        EXPECT_EQ(got[i].argument, c.statements[i].argument);
    }
}

const std::string kProcedure =
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE P RETURNS (K INTEGER) AS\n"
    "BEGIN\n"
    "  K = 1; -- a ; inside\n"
    "  SUSPEND;\n"
    "END^\n"
    "SET TERM ; ^\n"
    "COMMIT WORK;\n";

INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitTable,
    testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"OnlyCommentsAndEmptyStatements", "-- nic\n/* ; */\n;;\n", {}},
        SplitCase{"TwoStatementsOnOneLine", "select 1 from rdb$database; select 2 from rdb$database;",
                  {{K::Dml, "select 1 from rdb$database", 1}, {K::Dml, "select 2 from rdb$database", 1}}},
        SplitCase{"LeadingCommentsDroppedLineOfFirstWord",
                  "-- header ; with semicolon\n/* block\n ; comment */\n\n  INSERT INTO T VALUES (1);",
                  {{K::Dml, "INSERT INTO T VALUES (1)", 5}}},
        SplitCase{"SemicolonInStringAndDoubledQuote",
                  "INSERT INTO T VALUES ('a;b', 'it''s; ok');\nSELECT 1 FROM T;",
                  {{K::Dml, "INSERT INTO T VALUES ('a;b', 'it''s; ok')", 1}, {K::Dml, "SELECT 1 FROM T", 2}}},
        SplitCase{"SemicolonInQuotedNameAndInnerComment",
                  "CREATE TABLE \"A;\"\"B\" (X INTEGER /* ; */); -- tail ;\n",
                  {{K::Ddl, "CREATE TABLE \"A;\"\"B\" (X INTEGER /* ; */)", 1}}},
        SplitCase{"CommentMarkersInsideStrings", "INSERT INTO T VALUES ('--', '/*');\nCOMMIT;",
                  {{K::Dml, "INSERT INTO T VALUES ('--', '/*')", 1}, {K::Commit, "COMMIT", 2}}},
        SplitCase{"AlternativeQuoteString", "INSERT INTO T VALUES (q'{a;'b}');",
                  {{K::Dml, "INSERT INTO T VALUES (q'{a;'b}')", 1}}},
        SplitCase{"UpperCaseAlternativeQuoteString", "INSERT INTO T VALUES (Q'{it's; x}');\nSELECT 1 FROM T;",
                  {{K::Dml, "INSERT INTO T VALUES (Q'{it's; x}')", 1}, {K::Dml, "SELECT 1 FROM T", 2}}},
        SplitCase{"MultiLineStringKeepsLineCount", "INSERT INTO T VALUES ('x\n;\ny');\nSELECT 1 FROM T;",
                  {{K::Dml, "INSERT INTO T VALUES ('x\n;\ny')", 1}, {K::Dml, "SELECT 1 FROM T", 4}}},
        SplitCase{"SetTermBlock", kProcedure,
                  {{K::SetTerm, "SET TERM ^", 1, "^"},
                   {K::Ddl,
                    "CREATE PROCEDURE P RETURNS (K INTEGER) AS\nBEGIN\n  K = 1; -- a ; inside\n  SUSPEND;\nEND",
                    2},
                   {K::SetTerm, "SET TERM ;", 7, ";"},
                   {K::Commit, "COMMIT WORK", 8}}},
        SplitCase{"MultiCharacterTerminator", "set term !! ;\nexecute block as begin end!!\nset term ; !!\n",
                  {{K::SetTerm, "set term !!", 1, "!!"},
                   {K::Dml, "execute block as begin end", 2},
                   {K::SetTerm, "set term ;", 3, ";"}}},
        SplitCase{"SetTerminatorLongForm", "SET TERMINATOR ^ ;\nEXECUTE BLOCK AS BEGIN END^\nset terminator ; ^\n",
                  {{K::SetTerm, "SET TERMINATOR ^", 1, "^"},
                   {K::Dml, "EXECUTE BLOCK AS BEGIN END", 2},
                   {K::SetTerm, "set terminator ;", 3, ";"}}},
        SplitCase{"IsqlSettings",
                  "SET SQL DIALECT 3;\nSET NAMES UTF8;\nSET LIST ON;\nSET GENERATOR G TO 5;\n"
                  "ROLLBACK;\nROLLBACK TO SAVEPOINT S;",
                  {{K::SetSqlDialect, "SET SQL DIALECT 3", 1, "3"},
                   {K::SetNames, "SET NAMES UTF8", 2, "UTF8"},
                   {K::IsqlSetting, "SET LIST ON", 3},
                   {K::Ddl, "SET GENERATOR G TO 5", 4},
                   {K::Rollback, "ROLLBACK", 5},
                   {K::Dml, "ROLLBACK TO SAVEPOINT S", 6}}},
        SplitCase{"CommentsBetweenLeadingWords",
                  "SET /* c */ TERM ^ ;\nEXECUTE BLOCK AS BEGIN END^\nSET -- c\nTERM ; ^\nCOMMIT /* c */ WORK;\n"
                  "SET /* c */ LIST ON;",
                  {{K::SetTerm, "SET /* c */ TERM ^", 1, "^"},
                   {K::Dml, "EXECUTE BLOCK AS BEGIN END", 2},
                   {K::SetTerm, "SET -- c\nTERM ;", 3, ";"},
                   {K::Commit, "COMMIT /* c */ WORK", 5},
                   {K::IsqlSetting, "SET /* c */ LIST ON", 6}}},
        SplitCase{"CreateDatabaseAndDdlWords",
                  "CREATE DATABASE '/tmp/a.fdb' USER 'SYSDBA';\nrecreate view V as select 1 x from rdb$database;\n"
                  "/* c */ GRANT SELECT ON T TO PUBLIC;\nexecute procedure P;",
                  {{K::CreateDatabase, "CREATE DATABASE '/tmp/a.fdb' USER 'SYSDBA'", 1},
                   {K::Ddl, "recreate view V as select 1 x from rdb$database", 2},
                   {K::Ddl, "GRANT SELECT ON T TO PUBLIC", 3},
                   {K::Dml, "execute procedure P", 4}},
                  qel::SqlScriptUse::CreationStep}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string script;
    // The line where the unfinished or refused element begins, not the line where the script runs
    // out.
    int line;
    std::string detail;
};

class BadScriptTable : public testing::TestWithParam<BadCase> {};

TEST_P(BadScriptTable, RefusedWithTheUpdaterMessage) {
    const BadCase& c = GetParam();
    try {
        // Called without a use, so the default of SplitSqlScript applies to every case of this
        // table.
        qel::SplitSqlScript(c.script);
        FAIL() << "no error";
    } catch (const qel::SqlScriptSyntaxError& e) {
        // The message is the same for every syntax error; only line() and detail() tell the cases
        // apart, so a new kind of refusal needs its own detail text.
        EXPECT_STREQ(e.what(), "Błąd w skrypcie");
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.detail(), c.detail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BadScriptTable,
    testing::Values(
        BadCase{"UnterminatedString", "SELECT 1 FROM T;\nINSERT INTO T VALUES ('abc);\n", 2,
                "Niezakończony tekst w apostrofach"},
        BadCase{"StringEndingInDoubledQuote", "INSERT INTO T VALUES ('abc'';", 1, "Niezakończony tekst w apostrofach"},
        BadCase{"UnterminatedQuotedName", "\nCREATE TABLE \"T (X INTEGER);", 2, "Niezakończona nazwa w cudzysłowie"},
        BadCase{"UnterminatedCommentBetween", "SELECT 1 FROM T;\n/* never closed\n", 2, "Niezakończony komentarz"},
        BadCase{"UnterminatedCommentInside", "SELECT 1 /* x FROM T;", 1, "Niezakończony komentarz"},
        BadCase{"UnterminatedAlternativeQuote", "INSERT INTO T VALUES (q'{abc');", 1,
                "Niezakończony tekst w apostrofach"},
        BadCase{"StatementWithoutTerminator", "SELECT 1 FROM T;\n\nSELECT 2 FROM T\n", 3, "Niezakończona instrukcja"},
        BadCase{"SetTermNeverClosed", "SELECT 1 FROM T;\nSET TERM ^ ;\nEXECUTE BLOCK AS BEGIN END^\n", 2,
                "Niezamknięty blok SET TERM"},
        BadCase{"ProcedureBodyWithoutNewTerminator", "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END\n", 2,
                "Niezakończona instrukcja"},
        BadCase{"SetTermWithoutValue", "SET TERM ;", 1, "Błędny terminator w SET TERM"},
        BadCase{"SetTermWithBlankInside", "SET TERM ^ ^ ;", 1, "Błędny terminator w SET TERM"},
        BadCase{"SetTermWithLineBreakInside", "SELECT 1 FROM T;\nSET TERM !\n! ;", 2, "Błędny terminator w SET TERM"},
        BadCase{"BadDialect", "SET SQL DIALECT 4;", 1, "Błędny dialekt w SET SQL DIALECT"},
        BadCase{"AutoDdlOff", "CREATE TABLE A (X INTEGER);\nSET AUTODDL OFF;", 2, "Niedozwolone polecenie: SET AUTODDL"},
        BadCase{"AutoDdlOn", "SET AUTODDL ON;", 1, "Niedozwolone polecenie: SET AUTODDL"},
        BadCase{"AutoShort", "set auto off;", 1, "Niedozwolone polecenie: SET AUTODDL"},
        BadCase{"AutoDdlBadValue", "SET AUTODDL MAYBE;", 1, "Niedozwolone polecenie: SET AUTODDL"},
        BadCase{"InputCommandReadsOtherFile", "INPUT '/etc/passwd';", 1, "Niedozwolone polecenie: INPUT"},
        BadCase{"ShellCommand", "SELECT 1 FROM T;\nSHELL rm -rf /;", 2, "Niedozwolone polecenie: SHELL"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Passing {} for either function leaves that hook unset, which the runner must accept. The
// statementDone hook is not covered here; the test that needs it fills the structure itself.
qel::SqlScriptHooks Hooks(std::function<void(const std::string&)> output,
                         std::function<bool(const std::string&)> error = {}) {
    qel::SqlScriptHooks hooks;
    hooks.output = std::move(output);
    hooks.error = std::move(error);
    return hooks;
}

// Records what the runner asks of the database.
class RecordingTarget : public qel::SqlScriptTarget {
public:
    // One entry for each call that had an effect, in order, with "work:" or "ddl:" showing which
    // way a statement went. Commits and rollbacks are logged only while work is open, so a
    // needless call from the runner leaves no trace.
    std::vector<std::string> calls;
    // Compared with the whole statement text as the splitter gives it, so it must be written
    // without the terminator.
    std::string failOn;  // a statement text that fails
    bool failCommits = false;
    std::string failMessage = "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown";

    void ExecuteInWork(const std::string& sql) override {
        // Throws before anything is recorded: a failed statement appears in no log and does not by
        // itself open the work.
        if (sql == failOn) throw qel::Error(failMessage);
        calls.push_back("work:" + sql);
        workOpen = true;
    }
    void ExecuteCommitted(const std::string& sql) override {
        if (sql == failOn) throw qel::Error(failMessage);
        calls.push_back("ddl:" + sql);
        // A metadata statement is its own commit, so the progress is noted here as well. The open
        // work is left alone; the runner has to commit it beforehand, and the order in calls shows
        // whether it did.
        committedProgress.push_back(progress);
    }
    void CommitWork() override {
        // The failure comes before workOpen is cleared, so the work still counts as open and the
        // rollback that follows is recorded.
        if (failCommits) throw qel::Error(failMessage);
        if (workOpen) {
            calls.push_back("commit");
            committedProgress.push_back(progress);
        }
        workOpen = false;
    }
    // Only keeps the latest count. The runner has to report it before the commit it belongs to, or
    // committedProgress would hold the count of an earlier statement.
    void Progress(size_t done) override { progress = done; }
    // The progress each commit carries with it.
    std::vector<size_t> committedProgress;
    size_t progress = 0;
    void RollbackWork() override {
        if (workOpen) calls.push_back("rollback");
        workOpen = false;
    }

private:
    bool workOpen = false;
};

TEST(SqlScriptRun, DdlCommittedAtOnceDataInWorkTransaction) {
    RecordingTarget target;
    std::vector<std::string> output;
    const auto run = qel::RunSqlScript(
        qel::SplitSqlScript("INSERT INTO A VALUES (1);\nCREATE TABLE B (X INTEGER);\nINSERT INTO B VALUES (2);\n"
                            "COMMIT;\nALTER TABLE B ADD Y INTEGER;\nUPDATE B SET Y = 1;\n"),
        target, Hooks([&](const std::string& line) { output.push_back(line); }));
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.errorCount, 0);
    // The first "commit" has no COMMIT in the script behind it: the runner closes the open INSERT
    // before it creates the table. The last one is also the runner's own, for the UPDATE left open
    // at the end.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"work:INSERT INTO A VALUES (1)", "commit",
                                                      "ddl:CREATE TABLE B (X INTEGER)", "work:INSERT INTO B VALUES (2)",
                                                      "commit", "ddl:ALTER TABLE B ADD Y INTEGER",
                                                      "work:UPDATE B SET Y = 1", "commit"}));
    // One output line for each of the six statements, with COMMIT among them.
    ASSERT_EQ(output.size(), 6u);
    EXPECT_EQ(output[1], "2: CREATE TABLE B (X INTEGER)");
    // Each commit counts only what it commits: the work before the metadata
    // statement (1), the metadata statement itself (2), the work up to COMMIT
    // (4), the second metadata statement (5), the rest at the end (6).
    EXPECT_EQ(target.committedProgress, (std::vector<size_t>{1, 2, 4, 5, 6}));
}

TEST(SqlScriptRun, WithoutErrorHookFirstFailureStopsAndNothingAfterItRuns) {
    RecordingTarget target;
    target.failOn = "INSERT INTO A VALUES (2)";
    const auto run = qel::RunSqlScript(
        qel::SplitSqlScript("INSERT INTO A VALUES (1);\nINSERT INTO A VALUES (2);\nINSERT INTO A VALUES (3);\n"
                            "CREATE TABLE B (X INTEGER);\n"),
        target, {});
    EXPECT_FALSE(run.completed);
    EXPECT_EQ(run.errorCount, 1);
    // The first INSERT had succeeded but was not committed, so it is rolled back with the failure.
    // The third INSERT and the CREATE TABLE are never tried, and the failure is counted although
    // no hook was told of it.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"work:INSERT INTO A VALUES (1)", "rollback"}));
    EXPECT_TRUE(target.committedProgress.empty());
}

TEST(SqlScriptRun, ResumedRunLeavesOutDoneStatements) {
    RecordingTarget target;
    std::vector<size_t> done;
    qel::SqlScriptHooks hooks;
    // Receives the number of statements done, counted over the whole script and not over the
    // resumed part.
    hooks.statementDone = [&](size_t n) { done.push_back(n); };
    // The last argument, 2, is the number of statements already done: SET NAMES and CREATE TABLE
    // are passed over. Counting goes on from there, so the INSERT is 3 and the ALTER is 4, and a
    // run broken off again could be resumed from a committed count.
    const auto run = qel::RunSqlScript(
        qel::SplitSqlScript("SET NAMES UTF8;\nCREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n"
                            "ALTER TABLE A ADD Y INTEGER;\n"),
        target, hooks, 2);
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"work:INSERT INTO A VALUES (1)", "commit",
                                                      "ddl:ALTER TABLE A ADD Y INTEGER"}));
    EXPECT_EQ(target.committedProgress, (std::vector<size_t>{3, 4}));
    EXPECT_EQ(done, (std::vector<size_t>{3, 4}));
}

TEST(SqlScriptRun, FailingStatementStopsAndRollsBackPendingWork) {
    RecordingTarget target;
    target.failOn = "INSERT INTO B VALUES (2)";
    std::vector<std::string> errors;
    const auto run = qel::RunSqlScript(
        qel::SplitSqlScript("CREATE TABLE B (X INTEGER);\nINSERT INTO B VALUES (1);\nINSERT INTO B VALUES (2);\n"
                            "INSERT INTO B VALUES (3);\n"),
        target, Hooks({}, [&](const std::string& line) {
                     errors.push_back(line);
                     return false;
                 }));
    EXPECT_FALSE(run.completed);
    EXPECT_EQ(run.errorCount, 1);
    // The table stays, since it was committed on its own before the work began. Only the first
    // INSERT is undone, and false from the hook keeps the fourth statement from running.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"ddl:CREATE TABLE B (X INTEGER)", "work:INSERT INTO B VALUES (1)",
                                                      "rollback"}));
    ASSERT_EQ(errors.size(), 1u);
    // The hook gets the line in the script in front of the database's message, whose own line
    // breaks are kept.
    EXPECT_EQ(errors[0], "Linia 3: " + target.failMessage);
}

TEST(SqlScriptRun, ToleratedErrorGoesOnAndIsCounted) {
    RecordingTarget target;
    target.failOn = "DELETE FROM A";
    // True from the hook means go on: the failed DELETE is left out, the INSERT is run and
    // committed, and the run counts as completed with one error. Callers must therefore look at
    // errorCount as well as completed.
    const auto run = qel::RunSqlScript(qel::SplitSqlScript("DELETE FROM A;\nINSERT INTO A VALUES (1);"), target,
                                       Hooks({}, [](const std::string&) { return true; }));
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.errorCount, 1);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"work:INSERT INTO A VALUES (1)", "commit"}));
}

TEST(SqlScriptRun, IsqlSettingsNeverReachTheDatabase) {
    RecordingTarget target;
    const auto run = qel::RunSqlScript(
        qel::SplitSqlScript("SET SQL DIALECT 3;\nSET NAMES UTF8;\nSET LIST ON;\nSET TERM ^ ;\n"
                            "EXECUTE BLOCK AS BEGIN END^\nSET TERM ; ^\nINSERT INTO A VALUES (1);\n"),
        target, {});
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.errorCount, 0);
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"work:EXECUTE BLOCK AS BEGIN END", "work:INSERT INTO A VALUES (1)", "commit"}));
    // All seven statements count as progress, although only the block and the INSERT reached the
    // target. Settings must be counted too, or a resumed run would start at the wrong statement.
    EXPECT_EQ(target.committedProgress, (std::vector<size_t>{7}));
}

// The last commit carries all work since the previous one: when it fails the
// script has not run, whether or not the error hook would go on.
TEST(SqlScriptRun, FailedFinalCommitIsAFailureNeverACompletedScript) {
    // Both answers of the hook must give the same result; true cannot excuse a failed last commit.
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        RecordingTarget target;
        target.failCommits = true;
        std::vector<std::string> errors;
        const auto run = qel::RunSqlScript(qel::SplitSqlScript("INSERT INTO A VALUES (1);\n\nUPDATE A SET X = 2;"),
                                           target, Hooks({}, [&](const std::string& line) {
                                               errors.push_back(line);
                                               return goOn;
                                           }));
        EXPECT_FALSE(run.completed);
        EXPECT_EQ(run.errorCount, 1);
        EXPECT_EQ(errors, (std::vector<std::string>{"Linia 3: " + target.failMessage}));
        EXPECT_EQ(target.calls, (std::vector<std::string>{"work:INSERT INTO A VALUES (1)", "work:UPDATE A SET X = 2",
                                                          "rollback"}));
    }
    // The same failure without an error hook, which must be counted just the same.
    RecordingTarget target;
    target.failCommits = true;
    const auto run = qel::RunSqlScript(qel::SplitSqlScript("INSERT INTO A VALUES (1);"), target, {});
    EXPECT_FALSE(run.completed);
    EXPECT_EQ(run.errorCount, 1);
}

TEST(SqlScriptRun, ExceptionFromHookRollsBackAndPassesThrough) {
    RecordingTarget target;
    target.failOn = "INSERT INTO A VALUES (2)";
    // The hook itself throws here instead of answering. The runner must roll back the first INSERT
    // before it lets the exception out, as no result comes back to tell the caller that work was
    // left open.
    EXPECT_THROW(qel::RunSqlScript(qel::SplitSqlScript("INSERT INTO A VALUES (1);\nINSERT INTO A VALUES (2);"), target,
                                   Hooks({}, [](const std::string& line) -> bool { throw qel::Error(line); })),
                 qel::Error);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"work:INSERT INTO A VALUES (1)", "rollback"}));
}

TEST(SqlScriptRun, CreateDatabaseRefusedByDefaultTarget) {
    RecordingTarget target;
    std::vector<std::string> errors;
    // RecordingTarget overrides nothing for creating a database, so the refusal does not come from
    // its failOn check. It reaches the hook like any other failed statement, and its text must
    // name CREATE DATABASE.
    const auto run = qel::RunSqlScript(qel::SplitSqlScript("CREATE DATABASE 'x.fdb';", qel::SqlScriptUse::CreationStep),
                                       target, Hooks({}, [&](const std::string& line) {
                                           errors.push_back(line);
                                           return false;
                                       }));
    EXPECT_FALSE(run.completed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CREATE DATABASE"), std::string::npos);
}

} // namespace
