#pragma once
// The plumbing every data module shares: where its writes run, single
// values and the existence of rows read through its own query, and its
// datasets and providers let go when the module goes.
#include "QelClientDataSet.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

class ModuleWork {
public:
    // query: the module's own spare dataset on the main database. runner:
    // the module's "where the writes run" slot, read at each call (null or
    // empty: the system module's transaction).
    ModuleWork(TdmSystem& system, TQelClientDataSet& query, const std::shared_ptr<TransactionRunner>* runner = nullptr)
        : system_(system), query_(query), runner_(runner)
    {
    }

    // The work in one transaction: the window's runner when it gave one,
    // otherwise the system module's (which joins one already open).
    // afterCommit runs once the work has committed.
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit = {}) const;

    // The first column of the first row; null when there is no row.
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {});
    // Whether the statement finds a row.
    bool Exists(const std::string& sql, const std::vector<Variant>& params = {});

private:
    TdmSystem& system_;
    TQelClientDataSet& query_;
    const std::shared_ptr<TransactionRunner>* runner_;
};

// Closes each dataset (an error of a module going away is dropped) and
// detaches its provider, then frees each provider through the system module.
void ReleaseModule(TdmSystem& system, std::initializer_list<TQelClientDataSet*> dataSets,
                   std::initializer_list<TQelSqlProvider**> providers);

} // namespace qel
