// Every step of a statement's life made to fail once: the layer gives back
// every object of the client library (its own handle counts and the
// server's view of the attachment) and the connection keeps working.
#include "QelFirebird.h"
#include "QelFirebirdHandles.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

using namespace qel;
using qel::test::DbTarget;
using qel::test::TempDatabase;

namespace {

struct StepCase {
    const char* name;
    ClientStep step;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const StepCase kSteps[] = {
    {"StartTransaction", ClientStep::StartTransaction},
    {"Prepare", ClientStep::Prepare},
    {"Execute", ClientStep::Execute},
    {"CreateBlob", ClientStep::CreateBlob},
    {"WriteBlob", ClientStep::WriteBlob},
    {"OpenCursor", ClientStep::OpenCursor},
    {"Fetch", ClientStep::Fetch},
    {"OpenBlob", ClientStep::OpenBlob},
    {"ReadBlob", ClientStep::ReadBlob},
};

class StepFailure : public ::testing::TestWithParam<std::tuple<DbTarget, StepCase>> {
protected:
    void SetUp() override
    {
        if (!qel::test::TargetAvailable(std::get<0>(GetParam())))
            GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
        db_ = std::make_unique<TempDatabase>(std::get<0>(GetParam()));
        db_->Db().ExecuteImmediate("CREATE TABLE T (ID INTEGER, B BLOB SUB_TYPE BINARY)");
        Transaction tr(db_->Db());
        ExecuteSql(tr, "INSERT INTO T VALUES (1, NULL)");
        tr.Commit();
    }

    // A statement's whole life: a blob written through a parameter, rows
    // read through a cursor, a blob read back.
    void Life()
    {
        Transaction tr(db_->Db());
        Statement insert(tr, "INSERT INTO T (ID, B) VALUES (?, ?)");
        insert.SetParams({Variant(2), Variant::FromBlob(std::string(100000, 'x'))});
        insert.Execute();
        Statement select(tr, "SELECT ID, B FROM T ORDER BY ID");
        ResultSet rs = select.Open();
        int rows = 0;
        while (rs.Next()) {
            ++rows;
            if (rs.Value(0u).AsInteger() == 2) {
                EXPECT_EQ(rs.Value(1u).AsString().size(), 100000u);
            }
        }
        EXPECT_EQ(rows, 2);
        // Left open on purpose: the destructors must roll it back.
    }

    // Statements and transactions the server holds for this attachment.
    std::pair<std::int64_t, std::int64_t> ServerSide()
    {
        Transaction tr(db_->Db(), {TransactionMode::ReadOnly});
        const auto statements = QueryValue(tr, "SELECT COUNT(*) FROM MON$STATEMENTS "
                                               "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").AsInteger();
        const auto transactions = QueryValue(tr, "SELECT COUNT(*) FROM MON$TRANSACTIONS "
                                                 "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").AsInteger();
        return {statements, transactions};
    }

    std::unique_ptr<TempDatabase> db_;
};

} // namespace

TEST_P(StepFailure, ReleasesEveryHandleAndLeavesTheConnectionWorking)
{
    const StepCase& c = std::get<1>(GetParam());
    const ClientHandleCounts before = LiveClientHandles();
    const auto serverBefore = ServerSide();

    FailClientStepOnce(c.step);
    try {
        Life();
        FAIL() << "the failing step was never reached";
    } catch (const DatabaseError& e) {
        ASSERT_TRUE(e.HasCode(isc_random)) << e.what();
        EXPECT_NE(std::string(e.what()).find("injected failure"), std::string::npos) << e.what();
    }
    EXPECT_EQ(LiveClientHandles(), before);
    EXPECT_EQ(ServerSide(), serverBefore);

    // The same life runs through once nothing fails.
    Life();
    EXPECT_EQ(LiveClientHandles(), before);
    EXPECT_EQ(ServerSide(), serverBefore);
    Transaction tr(db_->Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM T").AsInteger(), 1);   // every life was rolled back
}

TEST(ClientHandles, AllGivenBackWhenTheConnectionCloses)
{
    const ClientHandleCounts before = LiveClientHandles();
    {
        TempDatabase db;
        Transaction tr(db.Db());
        Statement st(tr, "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS");
        ResultSet rs = st.Open();
        ASSERT_TRUE(rs.Next());
        db.Db().Disconnect();   // transaction, statement and cursor left behind
        EXPECT_EQ(LiveClientHandles().attachments, before.attachments);
        EXPECT_EQ(LiveClientHandles().transactions, before.transactions);
    }
    EXPECT_EQ(LiveClientHandles(), before);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepFailure,
                         ::testing::Combine(::testing::ValuesIn(qel::test::AllTargets()), ::testing::ValuesIn(kSteps)),
                         [](const ::testing::TestParamInfo<std::tuple<DbTarget, StepCase>>& info) {
                             return qel::test::DbTargetName(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });
