#pragma once
// The common ground of the register tests: a fresh main database made by the
// updater's scripts, the system module over it (working in work_ while a test
// holds one open) and plain SQL helpers that commit on their own.
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSqlCheck.h"
#include "QelVariant.h"
#include "UpdaterCore.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qel::test {

// The saved-condition runner the programs hand to list modules, run in the
// test's own transaction: the condition checked and its parameters bound.
inline void OpenWithSavedCondition(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                                   const std::string& condition, const std::string& lines)
{
    const SqlFragment f = SqlConditionFilter(sql, params, condition, lines);
    ds.CommandText = f.sql;
    ds.Params = f.params;
    ds.Open();
}

// What the step raised as qel::Error, "" when it finished.
inline std::string ErrorMessage(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

class RegisterDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [this] { return work_.get(); });
    }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, params);
    }

    // Runs the desks at once, each in a thread with a connection and a
    // system module of its own (working in transactions of its own); what
    // each desk raised, "" for a desk that finished.
    std::vector<std::string> RunDesksAtOnce(int count, const std::function<void(int desk, TdmSystem& system)>& work)
    {
        std::vector<std::string> failures(static_cast<std::size_t>(count));
        std::vector<std::thread> threads;
        for (int d = 0; d < count; ++d) {
            threads.emplace_back([&, d] {
                try {
                    auto connection = db_->OpenAnother();
                    TdmSystem system(*connection, [] { return static_cast<Transaction*>(nullptr); });
                    work(d, system);
                } catch (const std::exception& e) {
                    failures[static_cast<std::size_t>(d)] = e.what();
                }
            });
        }
        for (auto& t : threads)
            t.join();
        return failures;
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<Transaction> work_;
    std::unique_ptr<TdmSystem> system_;
};

// A main database of an old installation: columns without a character set
// that keep the DOS 852 bytes, made by the updater's own scripts.
inline std::unique_ptr<TempDatabase> Dos852MainDatabase()
{
    TempDatabaseOptions options;
    options.charset = "NONE";
    options.defaultCharset = "NONE";
    options.schema = DbSchema::Main;
    return std::make_unique<TempDatabase>(DbTarget::Embedded, options);
}

} // namespace qel::test
