// The plumbing of the data modules: where their writes run, single values
// and the existence of rows read through their query, and the datasets and
// providers let go.
#include "QelModuleWork.h"
#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelTransactionRunner.h"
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

// The window's runner as the module sees it: the steps it was asked for.
class StepsRunner : public TransactionRunner {
public:
    // The fake only records calls and opens no transaction. Tests push their own entries into the
    // same list, so one comparison checks the order of the runner's calls against the work and the
    // after-commit step.
    std::vector<std::string> Steps;
    void Begin() override { Steps.push_back("begin"); }
    void Commit() override { Steps.push_back("commit"); }
    void Rollback() override { Steps.push_back("rollback"); }
};

class ModuleWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TempDatabase>();
        db_->Db().ExecuteImmediate("CREATE TABLE PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20))");
        system_ = std::make_unique<TdmSystem>(db_->Db(), WorkTransactionSource{});
        provider_ = system_->NewProvider();
        query_.Name = "Zapytanie";
        query_.SetProvider(provider_);
        // ModuleWork gets the address of runner_, which is still empty here. A test can therefore
        // assign a runner after SetUp and the next Run uses it; with the slot left empty the work
        // runs in the system module's transaction.
        work_ = std::make_unique<ModuleWork>(*system_, query_, &runner_);
    }
    void TearDown() override
    {
        // The dataset and provider are let go while system_, which made the provider, still
        // exists; only then do the system module and the database under it go. The provider is
        // passed by address so that the pointer can be cleared.
        ReleaseModule(*system_, {&query_}, {&provider_});
        system_.reset();
        db_.reset();
    }
    // Counts through Value, and so through the same query_ that Insert writes with.
    std::int64_t Rows() { return work_->Value("SELECT COUNT(*) FROM PROBA").AsInteger(); }
    void Insert(int klucz) { query_.QuickExecSQL("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (?, 'x')", {}, {Variant(klucz)}); }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::shared_ptr<TransactionRunner> runner_;
    std::unique_ptr<ModuleWork> work_;
};

TEST_F(ModuleWorkTest, WithoutARunnerTheWorkCommitsInTheSystemModulesTransactionThenAfterCommitRuns)
{
    std::vector<std::string> seen;
    // The after-commit step counts the rows itself, so its text shows that both inserts were
    // already done when it ran.
    work_->Run([&] { Insert(1); Insert(2); }, [&] { seen.push_back("after commit: " + std::to_string(Rows())); });
    EXPECT_EQ(seen, std::vector<std::string>{"after commit: 2"});
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ModuleWorkTest, AFailingWorkLeavesNothingAndSkipsAfterCommit)
{
    bool after = false;
    // The second insert repeats primary key 1 and throws. The first had succeeded by itself, so a
    // count of 0 shows that both belonged to one transaction that was rolled back.
    EXPECT_THROW(work_->Run([&] { Insert(1); Insert(1); }, [&] { after = true; }), std::exception);
    EXPECT_FALSE(after);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(ModuleWorkTest, TheWindowsRunnerTakesTheWorkWhenItGaveOne)
{
    // The concrete pointer is kept beside runner_ because the base type gives no access to Steps.
    auto runner = std::make_shared<StepsRunner>();
    runner_ = runner;
    work_->Run([&] { runner->Steps.push_back("work"); }, [&] { runner->Steps.push_back("after commit"); });
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"begin", "work", "commit", "after commit"}));

    runner->Steps.clear();
    // The work throws before it notes anything, so the list holds only begin and rollback. The
    // original exception type must reach the caller.
    EXPECT_THROW(work_->Run([] { throw std::runtime_error("odmowa"); }, [&] { runner->Steps.push_back("after commit"); }),
                 std::runtime_error);
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"begin", "rollback"}));
}

TEST_F(ModuleWorkTest, ValueAndExistsReadTheFirstRowAndLeaveTheQueryClosed)
{
    work_->Run([&] { Insert(7); });
    struct Case {
        const char* name;
        const char* sql;
        Variant value;
        bool exists;
    };
    // Value gives null both for a missing row and for a null in the first column; only Exists
    // tells the two apart. The first case selects NAZWA before KLUCZ, so getting 'x' and not 7
    // shows that the first column is taken.
    const Case cases[] = {
        {"a row", "SELECT NAZWA, KLUCZ FROM PROBA WHERE KLUCZ = 7", Variant(std::string("x")), true},
        {"no row", "SELECT NAZWA FROM PROBA WHERE KLUCZ = 8", Variant(), false},
        {"a null column", "SELECT CAST(NULL AS INTEGER) FROM PROBA", Variant(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Variant v = work_->Value(c.sql);
        EXPECT_EQ(v.IsNull(), c.value.IsNull());
        EXPECT_EQ(v.AsString(), c.value.AsString());
        // Checked after each call, since Value and Exists share the module's one query and either
        // could leave it open for the next user.
        EXPECT_FALSE(query_.Active());
        EXPECT_EQ(work_->Exists(c.sql), c.exists);
        EXPECT_FALSE(query_.Active());
    }
    EXPECT_EQ(work_->Value("SELECT KLUCZ FROM PROBA WHERE NAZWA = ?", {Variant(std::string("x"))}).AsInteger(), 7);
}

TEST_F(ModuleWorkTest, ReleaseClosesDetachesAndFreesWhatTheModuleHeld)
{
    TQelSqlProvider* own = system_->NewProvider();
    TQelClientDataSet ds;
    ds.Name = "Wlasny";
    ds.SetProvider(own);
    ds.QuickExecSQL("SELECT * FROM PROBA");
    ASSERT_TRUE(ds.Active());
    // A provider pointer that is already null is accepted in the list and stays null, so a module
    // can release members it never filled.
    TQelSqlProvider* none = nullptr;
    ReleaseModule(*system_, {&ds}, {&own, &none});
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.Provider(), nullptr);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(none, nullptr);

    // Providers kept in a list or an array.
    std::vector<TQelSqlProvider*> list = system_->NewProviders(2);
    // The second element starts as null, so the array form is tried with a gap as well.
    TQelSqlProvider* array[2] = {system_->NewProvider(), nullptr};
    ReleaseModule(*system_, {}, list);
    ReleaseModule(*system_, {}, array);
    EXPECT_EQ(list, (std::vector<TQelSqlProvider*>{nullptr, nullptr}));
    EXPECT_EQ(array[0], nullptr);
}

TEST_F(ModuleWorkTest, AScopedProviderServesOneOperationAndIsFreedOnEveryPath)
{
    work_->Run([&] { Insert(3); });
    {
        // The block ends the provider's life before the failing case below starts.
        ScopedProvider q(*system_);
        const auto rows = q->Open("SELECT KLUCZ FROM PROBA", {});
        ASSERT_EQ(rows.Rows.size(), 1u);
        EXPECT_EQ(rows.Rows[0][0].AsInteger(), 3);
    }
    // The column BRAK does not exist, so Open throws and the provider is freed while the stack
    // unwinds.
    EXPECT_THROW(
        {
            ScopedProvider q(*system_);
            q->Open("SELECT BRAK FROM PROBA", {});
        },
        std::exception);
    // Freed providers leave the system module as it was: a new one serves.
    ScopedProvider again(*system_);
    EXPECT_EQ(again->Open("SELECT COUNT(*) FROM PROBA", {}).Rows[0][0].AsInteger(), 1);
}

// A module whose writes run in the session's runner (the window's), called
// inside a window's database action: its after-commit step (a portal, an
// e-mail) must wait for the action's commit and never follow a rollback.
class ModuleWorkInSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TempDatabase>();
        db_->Db().ExecuteImmediate("CREATE TABLE PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20))");
        session_ = std::make_unique<TdmDataBase>();
        session_->Connect(db_->Options());
        system_ = std::make_unique<TdmSystem>(*session_);
        provider_ = system_->NewProvider();
        query_.Name = "Zapytanie";
        query_.SetProvider(provider_);
        // The session owns its runner: the slot only points at it.
        runner_ = std::shared_ptr<TransactionRunner>(std::shared_ptr<void>(), &session_->Runner());
        work_ = std::make_unique<ModuleWork>(*system_, query_, &runner_);
    }
    void TearDown() override
    {
        // work_ goes first because it was built on the system module, the query and the runner
        // slot. The slot is emptied before session_, whose runner it points at; the system module
        // goes before the session it was built on, and the database last.
        work_.reset();
        runner_.reset();
        ReleaseModule(*system_, {&query_}, {&provider_});
        system_.reset();
        session_.reset();
        db_.reset();
    }
    void Insert(int klucz) { query_.QuickExecSQL("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (?, 'x')", {}, {Variant(klucz)}); }
    // What another workstation sees: only committed rows.
    std::int64_t Committed()
    {
        // Counting on a separate connection keeps the session's transaction out of it: rows the
        // session has written but not committed are not counted, and the call can be made from
        // inside an after-commit step.
        auto other = db_->OpenAnother();
        Transaction t(*other);
        return QueryValue(t, "SELECT COUNT(*) FROM PROBA").AsInteger();
    }
    // The module's step: a row, and an after-commit step that notes what
    // is committed by then.
    void ModuleStep(int klucz)
    {
        // Inside an outer action the second lambda runs after ModuleStep has returned, so it
        // captures only this and no local or parameter by reference.
        work_->Run([&, klucz] { Insert(klucz); },
                   [this] { Events.push_back("po zatwierdzeniu: " + std::to_string(Committed())); });
    }

    std::vector<std::string> Events;
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmDataBase> session_;
    std::unique_ptr<TdmSystem> system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::shared_ptr<TransactionRunner> runner_;
    std::unique_ptr<ModuleWork> work_;
};

TEST_F(ModuleWorkInSessionTest, AJoinedStepRunsAfterTheOuterCommitAndNeverAfterItsRollback)
{
    struct Case {
        const char* name;
        // The window's action around two module steps (keys 1 and 2).
        std::function<void()> action;
        // Tells whether the action throws to its caller, not whether its rows are lost: the
        // rollback by hand throws nothing and still leaves 0 rows.
        bool fails;
        std::vector<std::string> events;
        std::int64_t rows;
    };
    auto steps = [&] {
        ModuleStep(1);
        ModuleStep(2);
        // Noted after both module steps, so its place at the head of the expected events shows
        // that their after-commit steps waited for the end of the action.
        Events.push_back("koniec akcji");
    };
    // Both notes say 2 because both run after the single outer commit, when keys 1 and 2 are in. A
    // note made as soon as its own step ended would have counted 0, as nothing was committed yet.
    const std::vector<std::string> afterCommit = {"koniec akcji", "po zatwierdzeniu: 2", "po zatwierdzeniu: 2"};
    const Case cases[] = {
        {"the action commits", [&] { session_->Runner().Run([&] { steps(); }); },
         false, afterCommit, 2},
        {"the action begun and committed by hand",
         [&] {
             // Begin and Commit are called directly here, so the waiting steps must be run by the
             // outer Commit itself and not only by Run.
             TransactionRunner& r = session_->Runner();
             r.Begin();
             steps();
             r.Commit();
         },
         false, afterCommit, 2},
        {"the action fails after the steps",
         [&] {
             session_->Runner().Run([&] {
                 steps();
                 throw Error("odmowa");
             });
         },
         true, {"koniec akcji"}, 0},
        {"an apply error of the action",
         [&] {
             session_->Runner().Run([&] {
                 steps();
                 // The action returns normally, yet an error left in UpdateErrorList makes Run
                 // throw and roll back, and the waiting steps are dropped.
                 UpdateErrorList::Add("odrzucone");
             });
         },
         true, {"koniec akcji"}, 0},
        {"the action rolled back by hand",
         [&] {
             TransactionRunner& r = session_->Runner();
             r.Begin();
             steps();
             r.Rollback();
         },
         false, {"koniec akcji"}, 0},
        {"a later step fails and the action goes on",
         [&] {
             session_->Runner().Run([&] {
                 ModuleStep(1);
                 try {
                     // The action swallows this failure, but the joined step has already spoiled
                     // the shared transaction. The outer Run still throws, the first step's row is
                     // lost too, and its after-commit step never runs.
                     ModuleStep(1);   // the key is taken
                 } catch (const std::exception&) {
                     Events.push_back("błąd kroku");
                 }
             });
         },
         true, {"błąd kroku"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events.clear();
        if (c.fails)
            EXPECT_THROW(c.action(), std::exception);
        else
            c.action();
        EXPECT_EQ(Events, c.events);
        EXPECT_EQ(Committed(), c.rows);
        EXPECT_FALSE(session_->InTransaction());
        // The cases share one table, and each inserts key 1 again, so rows left by a committed
        // case would break the primary key in the next one.
        session_->Runner().Run([&] { query_.QuickExecSQL("DELETE FROM PROBA"); });
    }
}

TEST_F(ModuleWorkInSessionTest, AnOutermostStepRunsOnceAfterItsOwnCommitAndAFailedOneNever)
{
    // With no action around it the step commits its own transaction, and the after-commit step
    // runs before Run returns, already seeing 1 row.
    ModuleStep(1);
    EXPECT_EQ(Events, std::vector<std::string>{"po zatwierdzeniu: 1"});

    // A step with no after-commit of its own waits for nothing: the next
    // transaction does not run the earlier step again.
    Events.clear();
    work_->Run([&] { Insert(2); });
    EXPECT_TRUE(Events.empty());

    // Key 1 is still there from the first step, so the insert fails. The count stays at 2, keys 1
    // and 2, and the session is left outside a transaction.
    EXPECT_THROW(ModuleStep(1), std::exception);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Committed(), 2);
    EXPECT_FALSE(session_->InTransaction());
}

} // namespace
