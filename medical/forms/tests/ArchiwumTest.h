/*
 * Gives a test two separate temporary databases of the same schema, with the session connected to
 * main_ while archive_ is reached through its own connection. Exec commits before it returns and
 * Count reads in a transaction of its own, so a test can prepare and check either database by
 * passing its connection.
 */
#pragma once
// The archive windows' tests: a working and an archive database made by the
// updater's scripts, the session on the working one and scripted answers.
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qel::test {

inline int ThisYear()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y;
}

inline void Exec(Connection& db, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(db);
    ExecuteSql(t, sql, params);
    t.Commit();
}

inline std::int64_t Count(Connection& db, const std::string& sql)
{
    Transaction t(db, {TransactionMode::ReadOnly});
    return QueryValue(t, sql).AsInteger();
}

class ArchiwumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        main_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        archive_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        session_ = std::make_unique<TdmDataBase>();
        session_->Connect(main_->Options());
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        // The session goes first: whatever it may ask while closing still meets the scripted
        // answers, and its database still exists, because main_ is destroyed later, with the
        // fixture.
        session_.reset();
        SetUserInteraction(previous_);
    }

    std::unique_ptr<TempDatabase> main_, archive_;
    std::unique_ptr<TdmDataBase> session_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

} // namespace qel::test
