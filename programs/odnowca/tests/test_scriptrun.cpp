/*
 * Runs script texts through RunScriptText against a fake target that keeps executed statements in
 * memory, so no database is needed. A table of server messages decides what the statement "FAIL"
 * throws, and the recorded list then shows whether the run went on or stopped there. A last check
 * covers a text that cannot be split into statements.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelErrors.h"
#include "QelSqlScript.h"
#include "UpdaterCore.h"

namespace {

// Fails the statement "FAIL" with a given server text; records the others.
class FakeTarget : public qel::SqlScriptTarget {
public:
    explicit FakeTarget(std::string failure) : failure_(std::move(failure)) {}
    std::vector<std::string> run;
    void ExecuteInWork(const std::string& sql) override {
        // Thrown before the statement is recorded, so run lists only statements that succeeded.
        if (sql == "FAIL") throw qel::Error(failure_);
        run.push_back(sql);
    }
    // Both kinds of execution go to one list, so the checks see the order of statements whichever
    // way the runner sends them.
    void ExecuteCommitted(const std::string& sql) override { ExecuteInWork(sql); }
    void CommitWork() override {}
    void RollbackWork() override {}

private:
    std::string failure_;
};

struct ErrorCase {
    const char* name;
    std::string serverText;
    bool tolerated;
};

class ErrorLineTable : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorLineTable, OnlyTheCommitWithoutTransactionIsTolerated) {
    const ErrorCase& c = GetParam();
    FakeTarget target(c.serverText);
    // The failure sits between two inserts: with both recorded the run went on, with one it
    // stopped. It is on the second line, hence "Linia 2" in the message.
    const std::string script = "INSERT INTO A VALUES (1);\nFAIL;\nINSERT INTO A VALUES (2);\n";
    if (c.tolerated) {
        EXPECT_NO_THROW(qel::RunScriptText(target, "B17_00_01.sql", script));
        EXPECT_EQ(target.run, (std::vector<std::string>{"INSERT INTO A VALUES (1)", "INSERT INTO A VALUES (2)"}));
        return;
    }
    try {
        qel::RunScriptText(target, "B17_00_01.sql", script);
        FAIL() << "no error";
    } catch (const qel::Error& e) {
        EXPECT_EQ(std::string(e.what()), "Błąd wykonania : B17_00_01.sql\n\rLinia 2: " + c.serverText);
    }
    EXPECT_EQ(target.run, (std::vector<std::string>{"INSERT INTO A VALUES (1)"}));
}

// Tolerance needs both the code -901 and the text about the transaction handle; the second and
// third rows each carry just one of them.
INSTANTIATE_TEST_SUITE_P(
    Lines, ErrorLineTable,
    testing::Values(
        ErrorCase{"CommitWithoutTransaction",
                  "SQLCODE = -901\n\rinvalid transaction handle (expecting explicit transaction start)", true},
        ErrorCase{"OtherMinus901", "SQLCODE = -901\n\rlock time-out on wait transaction", false},
        ErrorCase{"TextWithoutCode", "invalid transaction handle (expecting explicit transaction start)", false},
        ErrorCase{"TableUnknown", "SQLCODE = -204\n\rTable unknown\n\rNIE_MA", false}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(ScriptRun, ScriptThatDoesNotParseRunsNothing) {
    FakeTarget target("");
    try {
        // The first statement is well formed, yet it must not run: the whole text is split before
        // anything is executed.
        qel::RunScriptText(target, "B17_00_01.sql", "INSERT INTO A VALUES (1);\nINSERT INTO A VALUES ('x);\n");
        FAIL() << "no error";
    } catch (const qel::SqlScriptSyntaxError& e) {
        EXPECT_STREQ(e.what(), "Błąd w skrypcie");
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.detail(), "B17_00_01.sql, linia 2: Niezakończony tekst w apostrofach");
    }
    EXPECT_TRUE(target.run.empty());
}

} // namespace
