// A named resource taken for the open write transaction: two workstations
// drawing the next number of one series as highest + 1 get two numbers, the
// second waiting for the first's commit; other names do not wait; a rollback
// lets it go; outside a transaction it is refused.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSessions.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::TempDatabase;

namespace {

class ResourceLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(qel::test::DbTarget::Embedded, options);
        db_->Db().ExecuteImmediate("CREATE TABLE NUMERY_SERII (SERIA VARCHAR(10), NUMER INTEGER)");
    }

    // One workstation: in one transaction, the series taken, its highest
    // number read, a pause in which the other comes, the next one written.
    // The time it waited for the resource.
    std::chrono::milliseconds Draw(const std::string& series, std::barrier<>& start, bool lock)
    {
        auto connection = db_->OpenAnother();
        std::unique_ptr<Transaction> work;
        TdmSystem system(*connection, [&] { return work.get(); });
        work = std::make_unique<Transaction>(*connection);
        start.arrive_and_wait();
        const auto before = std::chrono::steady_clock::now();
        if (lock)
            LockResourceInTransaction(system, "SERIA." + series);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
        const std::int64_t highest =
            QueryValue(*work, "SELECT COALESCE(MAX(NUMER), 0) FROM NUMERY_SERII WHERE SERIA = ?", {Variant(series)})
                .AsInteger();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ExecuteSql(*work, "INSERT INTO NUMERY_SERII (SERIA, NUMER) VALUES (?, ?)", {Variant(series), Variant(highest + 1)});
        work->Commit();
        return waited;
    }

    std::vector<std::int64_t> Numbers(const std::string& series)
    {
        Transaction t(db_->Db());
        std::vector<std::int64_t> out;
        Statement st(t, "SELECT NUMER FROM NUMERY_SERII WHERE SERIA = ? ORDER BY NUMER");
        st.SetParams({Variant(series)});
        ResultSet rs = st.Open();
        while (rs.Next())
            out.push_back(rs.Value(0).AsInteger());
        return out;
    }

    std::unique_ptr<TempDatabase> db_;
};

TEST_F(ResourceLock, TwoWorkstationsDrawingOneSeriesGetTwoNumbers)
{
    std::barrier<> start(2);
    std::chrono::milliseconds waited[2];
    std::thread first([&] { waited[0] = Draw("A", start, true); });
    std::thread second([&] { waited[1] = Draw("A", start, true); });
    first.join();
    second.join();
    EXPECT_EQ(Numbers("A"), (std::vector<std::int64_t>{1, 2}));
    // One of them waited for the other's commit.
    EXPECT_GE(std::max(waited[0], waited[1]).count(), 300);
}

// The rule the lock keeps: without it both read the same highest number.
TEST_F(ResourceLock, WithoutTheLockBothDrawTheSameNumber)
{
    std::barrier<> start(2);
    std::thread first([&] { Draw("B", start, false); });
    std::thread second([&] { Draw("B", start, false); });
    first.join();
    second.join();
    EXPECT_EQ(Numbers("B"), (std::vector<std::int64_t>{1, 1}));
}

TEST_F(ResourceLock, OtherSeriesDoNotWait)
{
    std::barrier<> start(2);
    std::chrono::milliseconds waited[2];
    std::thread first([&] { waited[0] = Draw("C", start, true); });
    std::thread second([&] { waited[1] = Draw("D", start, true); });
    first.join();
    second.join();
    EXPECT_EQ(Numbers("C"), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(Numbers("D"), (std::vector<std::int64_t>{1}));
    EXPECT_LT(std::max(waited[0], waited[1]).count(), 300);
}

TEST_F(ResourceLock, ARollbackLetsTheResourceGoAndNoTransactionIsRefused)
{
    auto one = db_->OpenAnother();
    auto two = db_->OpenAnother();
    std::unique_ptr<Transaction> w1, w2;
    TdmSystem s1(*one, [&] { return w1.get(); });
    TdmSystem s2(*two, [&] { return w2.get(); });
    EXPECT_THROW(LockResourceInTransaction(s1, "SERIA.E"), Error);
    w1 = std::make_unique<Transaction>(*one);
    LockResourceInTransaction(s1, "SERIA.E");
    w1->Rollback();
    w2 = std::make_unique<Transaction>(*two, TransactionOptions{TransactionMode::ReadWrite, 0});
    // Free at once: a transaction that does not wait takes it.
    EXPECT_NO_THROW(LockResourceInTransaction(s2, "SERIA.E"));
    // Held now: one that does not wait is refused.
    w1 = std::make_unique<Transaction>(*one, TransactionOptions{TransactionMode::ReadWrite, 0});
    EXPECT_THROW(LockResourceInTransaction(s1, "SERIA.E"), Error);
    w2->Commit();
    w1->Rollback();
}

} // namespace
