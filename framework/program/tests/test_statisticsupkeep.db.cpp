// Index statistics kept fresh by the programs: a database made at the
// current version and filled afterwards gets true selectivity figures at the
// day's first login, in the background and on a connection of its own; the
// next logins of the day start nothing, and of two connections claiming the
// run one wins.
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelLogin.h"
#include "QelStatisticsUpkeep.h"
#include "support/ProgramTestDb.h"

#include <gtest/gtest.h>

namespace {

using qel::Variant;

constexpr int kPatients = 400;

class StatisticsUpkeep : public qel::test::ProgramDbTest {
protected:
    void SetUp() override
    {
        ProgramDbTest::SetUp();
        Exec("DELETE FROM PACJENCI");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO) WITH RECURSIVE R (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL "
             "SELECT I + 1 FROM R WHERE I < ?) SELECT I, 'N' || MOD(I, 20) FROM R",
             {Variant(kPatients)});
    }
    double Selectivity(const std::string& index)
    {
        return Value("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", {Variant(index)}).AsFloat();
    }
    // The last recompute as if made yesterday.
    void RecomputedYesterday()
    {
        Exec("UPDATE OR INSERT INTO STATYSTYKI_INDEKSOW (KLUCZ, PRZELICZONO, ROZPOCZETO) VALUES (1, "
             "DATEADD(-1 DAY TO CURRENT_TIMESTAMP), NULL) MATCHING (KLUCZ)");
    }
    std::string Recomputed()
    {
        return Value("SELECT COALESCE(CAST(PRZELICZONO AS VARCHAR(30)), '-') FROM STATYSTYKI_INDEKSOW WHERE KLUCZ = "
                     "1")
            .AsString();
    }
    bool RecomputedToday()
    {
        return Value("SELECT COUNT(*) FROM STATYSTYKI_INDEKSOW WHERE KLUCZ = 1 AND CAST(PRZELICZONO AS DATE) = "
                     "CURRENT_DATE AND ROZPOCZETO IS NULL AND INDEKSY > 0")
                   .AsInteger() == 1;
    }
};

TEST_F(StatisticsUpkeep, TheDaysFirstLoginRecomputesTheFiguresOfTablesFilledSince)
{
    RecomputedYesterday();
    const double before = Selectivity("PK_PACJENCI");
    EXPECT_NE(static_cast<float>(before), 1.0f / kPatients);
    EXPECT_NE(static_cast<float>(Selectivity("IX_PACJENCI_NAZWISKO")), 1.0f / 20);
    ASSERT_TRUE(qel::IndexStatisticsDue(db_->Db()));

    // An ordinary user's login: the run attaches on its own.
    MakeUser("JNOWAK", "Haslo#Jana1");
    qel::Login(*program_, qel::test::MakeLoginRequest("Testowa", "jnowak", "Haslo#Jana1"));
    ASSERT_TRUE(qel::WaitForIndexStatisticsUpkeep(std::chrono::seconds(120)));
    EXPECT_EQ(qel::LastIndexStatisticsUpkeep(), "OK");
    EXPECT_FLOAT_EQ(static_cast<float>(Selectivity("PK_PACJENCI")), 1.0f / kPatients);
    EXPECT_FLOAT_EQ(static_cast<float>(Selectivity("IX_PACJENCI_NAZWISKO")), 1.0f / 20);
    EXPECT_TRUE(RecomputedToday());
    EXPECT_FALSE(qel::IndexStatisticsDue(db_->Db()));
    qel::Logout(*program_);

    // The next login of the day starts nothing: the figures of rows added
    // since stay as they were.
    const std::string first = Recomputed();
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO) VALUES (?, 'Nowy')", {Variant(kPatients + 1)});
    qel::Login(*program_, qel::test::MakeLoginRequest("Testowa", "jnowak", "Haslo#Jana1"));
    ASSERT_TRUE(qel::WaitForIndexStatisticsUpkeep(std::chrono::seconds(120)));
    EXPECT_EQ(Recomputed(), first);
    EXPECT_FLOAT_EQ(static_cast<float>(Selectivity("PK_PACJENCI")), 1.0f / kPatients);
    qel::Logout(*program_);
}

TEST_F(StatisticsUpkeep, OfTwoConnectionsClaimingTheRunOneWins)
{
    RecomputedYesterday();
    qel::Connection other(db_->Db().Options());
    other.Connect();
    ASSERT_TRUE(qel::IndexStatisticsDue(other));
    EXPECT_TRUE(qel::ClaimIndexStatisticsRun(db_->Db()));
    EXPECT_FALSE(qel::ClaimIndexStatisticsRun(other));
    // Claimed: not due for the others until the run ends or an hour passes.
    EXPECT_FALSE(qel::IndexStatisticsDue(other));
    qel::RecomputeAndRecordIndexStatistics(db_->Db());
    EXPECT_TRUE(RecomputedToday());
    EXPECT_FALSE(qel::ClaimIndexStatisticsRun(other));
    // A claim left by a run that died an hour ago is taken over.
    Exec("UPDATE STATYSTYKI_INDEKSOW SET PRZELICZONO = DATEADD(-2 DAY TO CURRENT_TIMESTAMP), ROZPOCZETO = "
         "DATEADD(-61 MINUTE TO CURRENT_TIMESTAMP)");
    EXPECT_TRUE(qel::ClaimIndexStatisticsRun(other));
}

TEST_F(StatisticsUpkeep, OnlyTheSuperuserTheAdministratorsOrTheOwnerMayRecompute)
{
    EXPECT_TRUE(qel::MayRecomputeIndexStatistics(db_->Db()));
    MakeUser("JNOWAK", "Haslo#Jana1");
    qel::ConnectionOptions o = db_->Db().Options();
    o.user = "JNOWAK";
    o.role = qel::kProgramUsersRole;
    qel::Connection user(o);
    user.Connect();
    EXPECT_FALSE(qel::MayRecomputeIndexStatistics(user));
}

} // namespace
