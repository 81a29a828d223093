#pragma once
// The plumbing every data module shares: where its writes run, single
// values and the existence of rows read through its own query, and its
// datasets and providers let go when the module goes.
#include "QelClientDataSet.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

// The first column of the first row the statement finds through the query
// (left closed); null when there is no row.
Variant FirstValue(TQelClientDataSet& query, const std::string& sql, const std::vector<Variant>& params = {});
// Whether the statement finds a row through the query (left closed).
bool RowExists(TQelClientDataSet& query, const std::string& sql, const std::vector<Variant>& params = {});

// Runs a step that takes a row lock in the running transaction. When
// another workstation held the row and has committed meanwhile, the engine
// reports a conflict once it stops waiting; the row is free then and the
// step is run again (up to twenty times, each after a short wait that
// grows), so what follows sees what the other one stored. The query is
// closed after each attempt.
void ZBlokadaWiersza(TQelClientDataSet& query, const std::function<void()>& krok);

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
    // afterCommit runs once the work has committed: joined into an open
    // transaction, after its outermost commit, and never when it rolls back.
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit = {}) const;

    // FirstValue and RowExists through the module's query.
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return FirstValue(query_, sql, params);
    }
    bool Exists(const std::string& sql, const std::vector<Variant>& params = {}) { return RowExists(query_, sql, params); }

    // Posts the row being edited or inserted and applies it in one
    // transaction; when that fails the row stays in edit. A duplicate of the
    // key named raises the message in place of the database's error (another
    // workstation stored the same key after the checks). Nothing happens when
    // the set is not being edited.
    void SaveRow(TQelClientDataSet& ds, const char* duplicateKey = nullptr,
                 const char* duplicateMessage = nullptr) const;
    // Deletes the current row and applies that in one transaction; a failure
    // takes the delete back.
    void DeleteRow(TQelClientDataSet& ds) const;
    // A key of the selectable key procedure (its column KLUCZ); the message
    // is raised when none above 0 comes.
    std::int64_t NewKey(const std::string& procedure, const std::string& failure);

private:
    TdmSystem& system_;
    TQelClientDataSet& query_;
    const std::shared_ptr<TransactionRunner>* runner_;
};

// A provider of the system module for one operation, freed on every path.
class ScopedProvider {
public:
    explicit ScopedProvider(TdmSystem& system);
    ~ScopedProvider();
    ScopedProvider(const ScopedProvider&) = delete;
    ScopedProvider& operator=(const ScopedProvider&) = delete;
    TQelSqlProvider& operator*() const { return *provider_; }
    TQelSqlProvider* operator->() const { return provider_; }

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_;
};

// Closes each dataset (an error of a module going away is dropped) and
// detaches its provider, then frees each provider through the system module.
void ReleaseModule(TdmSystem& system, std::initializer_list<TQelClientDataSet*> dataSets,
                   std::initializer_list<TQelSqlProvider**> providers);
// The same for providers the module keeps in a list or array (each set to
// null).
void ReleaseModule(TdmSystem& system, std::initializer_list<TQelClientDataSet*> dataSets,
                   std::span<TQelSqlProvider*> providers);

} // namespace qel
