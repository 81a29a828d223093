/*
 * Gives a data module its writes and its small reads. A write goes through Run, which picks the
 * window's runner or the system module's transaction, so SaveRow and DeleteRow need not know
 * whether a transaction is already open. Single values, existence checks and new keys go through
 * one spare query that is closed again after the read, so a result has to be taken out before the
 * next call. The release functions take datasets off their providers before those are freed.
 */
#include "QelModuleWork.h"

#include <chrono>
#include <random>
#include <thread>

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelTransactionRunner.h"
#include "dSystem.h"

namespace qel {

// The slot is looked at on each call, so a runner put in or taken out after construction counts
// from the next write on.
void ModuleWork::Run(const std::function<void()>& work, const std::function<void()>& afterCommit) const
{
    if (runner_ && *runner_) {
        (*runner_)->Run(work, afterCommit);
        return;
    }
    system_.RunTransaction(work, afterCommit);
}

// Post runs before the transaction starts and outside the inner try, so its errors reach the
// caller unchanged; only a failure of Run is compared with duplicateKey. A caller that names a key
// must give duplicateMessage too, since it is passed on without a null check.
void ModuleWork::SaveRow(TQelClientDataSet& ds, const char* duplicateKey, const char* duplicateMessage) const
{
    if (!ds.Active() || !Editing(ds))
        return;
    ds.SaveOrKeepEditing([&] {
        ds.Post();
        try {
            Run([&] { ds.ApplyUpdates(0); });
        } catch (const std::exception& e) {
            if (duplicateKey && ViolatedConstraint(e) == duplicateKey)
                throw Error(duplicateMessage);
            throw;
        }
    });
}

// The delete is first made in the dataset and then applied. When either step or the commit fails,
// CancelUpdates brings the row back on screen, and the error still goes to the caller.
void ModuleWork::DeleteRow(TQelClientDataSet& ds) const
{
    try {
        Run([&] {
            ds.Delete();
            ds.ApplyUpdates(0);
        });
    } catch (...) {
        ds.CancelUpdates();
        throw;
    }
}

// A procedure name cannot be bound as a parameter, so it becomes part of the statement text and
// must be a plain name.
std::int64_t ModuleWork::NewKey(const std::string& procedure, const std::string& failure)
{
    const std::int64_t key = Value("SELECT KLUCZ FROM " + procedure).AsInteger();
    if (key <= 0)
        throw Error(failure);
    return key;
}

Variant FirstValue(TQelClientDataSet& query, const std::string& sql, const std::vector<Variant>& params)
{
    query.QuickExecSQL(sql, {}, params);
    // The value is taken into v before Close, because the row is gone afterwards.
    Variant v = query.IsEmpty() || query.FieldCount() == 0 ? Variant() : query.Fields(0).Value();
    query.Close();
    return v;
}

bool RowExists(TQelClientDataSet& query, const std::string& sql, const std::vector<Variant>& params)
{
    query.QuickExecSQL(sql, {}, params);
    const bool found = !query.IsEmpty();
    query.Close();
    return found;
}

ScopedProvider::ScopedProvider(TdmSystem& system) : system_(system), provider_(system.NewProvider()) {}

// A dataset still set to this provider must be detached before the scope ends.
ScopedProvider::~ScopedProvider() { system_.FreeProvider(provider_); }

namespace {

void CloseAndDetach(std::initializer_list<TQelClientDataSet*> dataSets)
{
    for (TQelClientDataSet* ds : dataSets) {
        try {
            ds->Close();
        } catch (...) {
            // a module going away leaves no error behind
        }
        // Done even when Close has thrown: the callers free the providers next, and no dataset may
        // keep a pointer to one of them.
        ds->SetProvider(nullptr);
    }
}

} // namespace

void ReleaseModule(TdmSystem& system, std::initializer_list<TQelClientDataSet*> dataSets,
                   std::initializer_list<TQelSqlProvider**> providers)
{
    CloseAndDetach(dataSets);
    for (TQelSqlProvider** p : providers)
        system.FreeProvider(*p);
}

void ReleaseModule(TdmSystem& system, std::initializer_list<TQelClientDataSet*> dataSets,
                   std::span<TQelSqlProvider*> providers)
{
    CloseAndDetach(dataSets);
    // Taken by reference, so that the module's own slot is cleared and not a copy of it.
    for (TQelSqlProvider*& p : providers)
        system.FreeProvider(p);
}

void ZBlokadaWiersza(TQelClientDataSet& query, const std::function<void()>& krok)
{
    // A workstation that writes one row after another may take the row again
    // before this one comes back to it: each new attempt waits a little
    // longer, by a different amount on each workstation, so that it gets its
    // turn.
    static thread_local std::minstd_rand losowe(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // proba counts from 0, so the step runs at most 21 times with 20 waits between. The first wait
    // is 1 to 7 ms, the last (proba 19) 39 to 45 ms.
    for (int proba = 0;; ++proba) {
        try {
            krok();
            query.Close();
            return;
        } catch (const std::exception& e) {
            query.Close();
            // An error other than a write conflict leaves at once, without another attempt.
            if (proba >= 20 || !IsWriteConflict(e))
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + proba * 2 + static_cast<int>(losowe() % 7)));
    }
}

} // namespace qel
