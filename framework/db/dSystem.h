#pragma once
// The system data module: hands out and frees providers for the client
// datasets of the data modules, keeps the general query provider, and writes
// the change history, the post log and the deletion trail.
#include "QelClientDataSet.h"
#include "QelSqlProvider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class LoggedClientDataSet;
class TdmDataBase;

// Events of the program object about the records of logged datasets.
class RecordEvents {
public:
    virtual ~RecordEvents() = default;
    // A row was posted; its key fields are the dataset's post-log key.
    virtual void OnPostRecord(LoggedClientDataSet& dataSet) = 0;
    // The current row is about to be deleted.
    virtual void OnDeleteRecord(LoggedClientDataSet& dataSet) = 0;
};
void SetRecordEvents(std::shared_ptr<RecordEvents> events);
RecordEvents* CurrentRecordEvents();

// Who writes the deletion trail: the session's open time, program and unit.
struct TrailIdentity {
    TDateTime OpenedAt = 0;      // 0: the server time of the write
    std::string ProgramId;
    std::int64_t OrgUnitKey = 0; // 0: none
};

class TdmSystem {
public:
    // Over the program's database session: its connections as they are
    // when a provider is handed out, its RunTransaction transactions.
    explicit TdmSystem(TdmDataBase& session);
    // Over bare connections (tools and tests); documents may be null.
    TdmSystem(Connection& main, WorkTransactionSource mainWork,
              Connection* documents = nullptr, WorkTransactionSource documentsWork = {});
    ~TdmSystem();
    TdmSystem(const TdmSystem&) = delete;
    TdmSystem& operator=(const TdmSystem&) = delete;

    // A new provider over a query of its own on the main (or documents)
    // connection; the module keeps it until FreeProvider.
    TQelSqlProvider* NewProvider(bool documents = false);
    // Count new providers on the main connection, all or none: when one
    // cannot be made, those made before it are freed and the error raised.
    std::vector<TQelSqlProvider*> NewProviders(int count);
    // Frees the provider and sets the variable to null; nothing when null.
    void FreeProvider(TQelSqlProvider*& provider);
    // The system's general query provider.
    TQelSqlProvider& GeneralProvider();

    // Runs a data-module operation that writes in one transaction of the
    // main (or documents) database, seen by every provider of the module:
    // over a session its RunTransaction; over bare connections a transaction
    // of the module's own, with the same rules (update errors collected and
    // raised, rollback on any exception, afterCommit only after the commit).
    // Inside an open transaction (the session's, the bare work source's or
    // an outer call's) it joins it: the outermost commits or rolls back.
    // Questions to the user belong before the call.
    void RunTransaction(const std::function<void()>& work, const std::function<void()>& afterCommit = {},
                        const std::function<void()>& afterRollback = {}, bool documents = false);

    // One part of the open transaction kept whole or not at all: when work
    // fails its writes are undone and the transaction goes on without them
    // (see RunUnderSavepoint); with no transaction open, RunTransaction.
    void RunAllOrNothing(const std::function<void()>& work, bool documents = false);

    // True inside RunTransaction (or the session's or the given source's open
    // transaction): the place where no question may be asked.
    bool WriteTransactionOpen(bool documents = false);

    // The documents connection changed (connected later or closed); over a
    // session the module follows it by itself.
    void SetDocuments(Connection* documents, WorkTransactionSource documentsWork);
    // True when the documents database is connected and its version is 15
    // or more (read once per connection).
    bool HistoryAvailable();

    // One HISTORIA_ZMIAN row for the dataset's current record; the deleted
    // form starts with "[USUNIETO]". Nothing when the history is unavailable.
    // Inside a RunTransaction of the session's main database alone the row
    // is written once that transaction commits, so a rolled-back change
    // leaves no history.
    void WriteChangeHistory(LoggedClientDataSet& dataSet, bool deleted);
    // A deletion row of the activity trail ("D") with the key text in INFO.
    void WriteDeletionTrail(const std::string& keyText);
    // One row of the activity trail of the given type and code ("U" and "P":
    // another action, done) with the text in INFO, in the open transaction
    // when there is one.
    void WriteTrail(const std::string& type, const std::string& code, const std::string& info);
    TrailIdentity Trail;

private:
    Connection& Main();
    Connection* Documents();
    // The open transaction providers and the history work in: the module's
    // own RunTransaction's, or the given source's.
    Transaction* OpenWork(bool documents);

    TdmDataBase* session_ = nullptr;
    Connection* main_ = nullptr;
    WorkTransactionSource mainWork_;
    Connection* documents_;
    WorkTransactionSource documentsWork_;
    Transaction* ownMain_ = nullptr;        // RunTransaction over bare connections
    Transaction* ownDocuments_ = nullptr;
    std::vector<std::function<void()>> pendingAfterCommit_;   // of joined parts
    bool doomed_ = false;                                      // a joined part failed
    std::vector<std::unique_ptr<TQelSqlProvider>> providers_;
    std::unique_ptr<TQelSqlProvider> general_;
    int historyState_ = -1;   // -1 unknown, 0 no, 1 yes
    Connection* historyOf_ = nullptr;   // the connection historyState_ was read from
};

// The module of the running program (null before it is created).
TdmSystem* dmSystem();
void SetDmSystem(TdmSystem* module);

// "TABLE|k1|k2|" of the current record over the ";"-separated key fields.
std::string HistoryKey(const std::string& table, TQelClientDataSet& dataSet, const std::string& keyFields);
// The current record as parameter text: section named after the table, one
// key per non-empty data field, each memo field as its own section
// "TABLE.FIELD"; the ";"-separated excluded fields left out.
std::string HistoryData(const std::string& table, TQelClientDataSet& dataSet, const std::string& excludedFields);

// The program's events writing the change history and the deletion trail
// through the system module.
class HistoryRecordEvents : public RecordEvents {
public:
    void OnPostRecord(LoggedClientDataSet& dataSet) override;
    void OnDeleteRecord(LoggedClientDataSet& dataSet) override;
};

// A client dataset whose posted rows go to the post log and change history
// and whose deletions are reported before the row goes.
class LoggedClientDataSet : public TQelClientDataSet {
public:
    // Each posted row reported to the program's post-record event.
    bool SavePostDataToLog = false;
    // Key fields of the log, ";"-separated; empty: the table's key columns.
    std::string PostDataLogKey;
    // Fields never written to the history (";"-separated).
    std::string HistoryExcludedFields;
    // Time of the last history row of this dataset (rows stay 10 ms apart);
    // shared with history rows still waiting for their transaction.
    TDateTime LastHistoryTime() const { return *historyClock_; }
    std::shared_ptr<TDateTime> HistoryClock() const { return historyClock_; }

    // The effective log key fields.
    std::string LogKeyFields() const;
    // Table named in the log: the update table, upper case.
    std::string LogTableName() const;

protected:
    void ValidateRecord() override;
    // Reports the record to the program once its before-delete test passed,
    // however the deletion is called.
    void RecordDeleting() override;

private:
    std::shared_ptr<TDateTime> historyClock_ = std::make_shared<TDateTime>(0);
};

} // namespace qel
