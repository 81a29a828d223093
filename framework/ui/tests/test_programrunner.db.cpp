// The forms' runner under a data module's steps: a step joined into the
// window's database action keeps its after-commit part (a portal, an
// e-mail) for the action's commit, over the database session and over the
// program's own connection alike.
#include "QelProgramSession.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelFirebirdStatement.h"
#include "QelModuleWork.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// Sets a data module's step machinery on a temporary database, with the forms' runner as the place
// where its writes run. The tests repeat their cases with the session connected and disconnected,
// which decides whose connection the runner uses.
class ProgramRunnerSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TempDatabase>();
        db_->Db().ExecuteImmediate("CREATE TABLE PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY)");
        session_ = std::make_unique<TdmDataBase>();
        // The runner gets a function rather than a connection; it is the program's own connection,
        // used while the session is not connected.
        runner_ = std::make_shared<ProgramTransactionRunner>([this] { return &db_->Db(); });
        // ModuleWork takes the address of a pointer to the base type, so a variable of exactly
        // that type has to exist for as long as work_ does.
        slot_ = runner_;
        system_ = std::make_unique<TdmSystem>(db_->Db(), WorkTransactionSource{});
        work_ = std::make_unique<ModuleWork>(*system_, query_, &slot_);
    }
    // Users go before what they use: work_ refers to system_ and slot_, and the database, on which
    // the rest stands, goes last.
    void TearDown() override
    {
        work_.reset();
        system_.reset();
        slot_.reset();
        runner_.reset();
        session_.reset();
        db_.reset();
    }
    // Counts over a second connection, which sees committed rows alone. Within the runner's own
    // transaction the count would include rows still open.
    std::int64_t Committed()
    {
        auto other = db_->OpenAnother();
        Transaction t(*other);
        return QueryValue(t, "SELECT COUNT(*) FROM PROBA").AsInteger();
    }
    // The module's step: a row in the runner's transaction, and an
    // after-commit part that notes what is committed by then.
    void ModuleStep(int klucz)
    {
        // Current() is asked for inside the step, when the runner has a transaction open, whether
        // begun by the surrounding action or for this step.
        work_->Run([&, klucz] { ExecuteSql(runner_->Current(), "INSERT INTO PROBA (KLUCZ) VALUES (?)", {Variant(klucz)}); },
                   [this] { Events.push_back("po zatwierdzeniu: " + std::to_string(Committed())); });
    }

    std::vector<std::string> Events;
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmDataBase> session_;
    std::shared_ptr<ProgramTransactionRunner> runner_;
    std::shared_ptr<TransactionRunner> slot_;   // the module's "where the writes run"
    std::unique_ptr<TdmSystem> system_;
    TQelClientDataSet query_;
    std::unique_ptr<ModuleWork> work_;
};

TEST_F(ProgramRunnerSteps, AJoinedStepRunsAfterTheActionsCommitAndNeverAfterItsRollback)
{
    auto steps = [&] {
        ModuleStep(1);
        ModuleStep(2);
        Events.push_back("koniec akcji");
    };
    // Both notes say 2 and follow the end of the action. Had the first part run straight after its
    // step, it would have come earlier and noted 0, as nothing was committed yet.
    const std::vector<std::string> afterCommit = {"koniec akcji", "po zatwierdzeniu: 2", "po zatwierdzeniu: 2"};
    struct Case {
        const char* name;
        std::function<void()> action;   // the window's action around two steps
        bool fails;
        std::vector<std::string> events;
        std::int64_t rows;
    };
    // Commit and rollback are each tried through Run and by hand with Begin, so the kept parts
    // must follow the transaction's outcome and not the way it was opened.
    const Case actions[] = {
        {"the action commits", [&] { runner_->Run(steps); }, false, afterCommit, 2},
        {"begun and committed by hand",
         [&] {
             runner_->Begin();
             steps();
             runner_->Commit();
         },
         false, afterCommit, 2},
        {"the action fails after the steps",
         [&] {
             runner_->Run([&] {
                 steps();
                 throw Error("odmowa");
             });
         },
         true, {"koniec akcji"}, 0},
        {"rolled back by hand",
         [&] {
             runner_->Begin();
             steps();
             runner_->Rollback();
         },
         false, {"koniec akcji"}, 0},
    };
    // The connection is switched under the same runner and the same ModuleWork, which must pick up
    // the change.
    for (const bool connected : {true, false}) {
        if (connected)
            session_->Connect(db_->Options());
        else
            session_->Disconnect();
        for (const Case& c : actions) {
            SCOPED_TRACE(std::string(connected ? "session: " : "own connection: ") + c.name);
            Events.clear();
            if (c.fails)
                EXPECT_THROW(c.action(), std::exception);
            else
                c.action();
            EXPECT_EQ(Events, c.events);
            EXPECT_EQ(Committed(), c.rows);
            EXPECT_EQ(runner_->Open(), nullptr);
            // Asked only while connected; the session must not be left inside a transaction after
            // any of the cases.
            EXPECT_FALSE(session_->Connected() && session_->InTransaction());
            // The cases insert the same keys 1 and 2, so a row left behind would break the next
            // one on the primary key.
            db_->Db().ExecuteImmediate("DELETE FROM PROBA");
        }
    }
}

TEST_F(ProgramRunnerSteps, AnOutermostStepRunsOnceAfterItsOwnCommitAndAFailedOneNever)
{
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "session" : "own connection");
        if (connected)
            session_->Connect(db_->Options());
        else
            session_->Disconnect();
        Events.clear();
        ModuleStep(1);
        // With no action around it the step has a transaction of its own, and its row is already
        // committed when the note is made.
        EXPECT_EQ(Events, std::vector<std::string>{"po zatwierdzeniu: 1"});
        // A later transaction does not run the step again.
        Events.clear();
        runner_->Run([&] { ExecuteSql(runner_->Current(), "INSERT INTO PROBA (KLUCZ) VALUES (2)"); });
        EXPECT_TRUE(Events.empty());
        // The insert fails on the primary key, so the step's transaction is undone and its
        // after-commit part is dropped with it.
        EXPECT_THROW(ModuleStep(1), std::exception);   // the key is taken
        EXPECT_TRUE(Events.empty());
        // The rows 1 and 2 from before; the failed step added nothing and removed nothing.
        EXPECT_EQ(Committed(), 2);
        EXPECT_EQ(runner_->Open(), nullptr);
        db_->Db().ExecuteImmediate("DELETE FROM PROBA");
    }
}

} // namespace
