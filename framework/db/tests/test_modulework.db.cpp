// The plumbing of the data modules: where their writes run, single values
// and the existence of rows read through their query, and the datasets and
// providers let go.
#include "QelModuleWork.h"
#include "QelTransactionRunner.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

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
        work_ = std::make_unique<ModuleWork>(*system_, query_, &runner_);
    }
    void TearDown() override
    {
        ReleaseModule(*system_, {&query_}, {&provider_});
        system_.reset();
        db_.reset();
    }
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
    work_->Run([&] { Insert(1); Insert(2); }, [&] { seen.push_back("after commit: " + std::to_string(Rows())); });
    EXPECT_EQ(seen, std::vector<std::string>{"after commit: 2"});
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ModuleWorkTest, AFailingWorkLeavesNothingAndSkipsAfterCommit)
{
    bool after = false;
    EXPECT_THROW(work_->Run([&] { Insert(1); Insert(1); }, [&] { after = true; }), std::exception);
    EXPECT_FALSE(after);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(ModuleWorkTest, TheWindowsRunnerTakesTheWorkWhenItGaveOne)
{
    auto runner = std::make_shared<StepsRunner>();
    runner_ = runner;
    work_->Run([&] { runner->Steps.push_back("work"); }, [&] { runner->Steps.push_back("after commit"); });
    EXPECT_EQ(runner->Steps, (std::vector<std::string>{"begin", "work", "commit", "after commit"}));

    runner->Steps.clear();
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
    TQelSqlProvider* none = nullptr;
    ReleaseModule(*system_, {&ds}, {&own, &none});
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.Provider(), nullptr);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(none, nullptr);

    // Providers kept in a list or an array.
    std::vector<TQelSqlProvider*> list = system_->NewProviders(2);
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
        ScopedProvider q(*system_);
        const auto rows = q->Open("SELECT KLUCZ FROM PROBA", {});
        ASSERT_EQ(rows.Rows.size(), 1u);
        EXPECT_EQ(rows.Rows[0][0].AsInteger(), 3);
    }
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

} // namespace
