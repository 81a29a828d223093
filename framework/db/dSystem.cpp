/*
 * Hands out SQL providers and runs grouped writes for the main and documents databases, and
 * records dataset changes and deletions. One module works in either of two modes: with a session
 * it forwards transactions to it, and over bare connections it keeps its own open transaction,
 * doom flag and queue of after-commit handlers. Posting or deleting a record in a logged dataset
 * reaches the installed events object, which passes it to the registered module to be written as
 * history and trail rows. Both the events object and the module must therefore be registered
 * before such changes, or nothing is recorded.
 */
#include "dSystem.h"

#include "QelErrors.h"
#include "dDataBase.h"
#include "QelParamList.h"

#include <algorithm>
#include <optional>

namespace qel {

namespace {

// A function-local static is built on first use, so registration works whatever order the
// program's other static objects are initialised in.
std::shared_ptr<RecordEvents>& EventsSlot() {
    static std::shared_ptr<RecordEvents> slot;
    return slot;
}

TdmSystem*& ModuleSlot() {
    static TdmSystem* slot = nullptr;
    return slot;
}

// Blank entries vanish and the rest are trimmed and upper-cased: " id; ;Kod" gives ID and KOD. On
// an all-blank entry both searches return npos; the first erase empties the name and npos + 1
// wraps to 0, so the second is harmless.
std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p <= list.size()) {
        std::size_t e = list.find(';', p);
        std::string name = list.substr(p, e == std::string::npos ? std::string::npos : e - p);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) out.push_back(UpperName(name));
        if (e == std::string::npos) break;
        p = e + 1;
    }
    return out;
}

bool IsMemo(TFieldType t) { return t == TFieldType::ftMemo; }

// Runs work in the open work transaction, or in one of its own committed at the end.
template <typename Work>
void InTransaction(Connection& connection, const WorkTransactionSource& source, Work work) {
    // A joined transaction is left uncommitted for its owner to end. If work throws in the
    // transaction made here, Commit is never reached.
    Transaction* open = source ? source() : nullptr;
    if (open && open->Active()) {
        work(*open);
        return;
    }
    Transaction own(connection);
    work(own);
    own.Commit();
}

// The update errors a part collected, raised as one text with the errors
// themselves inside (as the session's runner does), so a part that failed
// never passes for a success and callers can test its codes.
void RaiseUpdateErrors() {
    if (!UpdateErrorList::Active()) return;
    const std::vector<std::string> errors = UpdateErrorList::Errors();
    if (errors.empty()) return;
    std::string text;
    for (const std::string& e : errors) {
        if (!text.empty()) text += kMessageLineBreak;
        text += e;
    }
    throw ApplyError(text, UpdateErrorList::Causes());
}

constexpr double kHistoryGap = 10.0 / 86400000.0;   // 10 ms in days

} // namespace

// The slot shares ownership, so replacing the events object may destroy the old one; pointers from
// CurrentRecordEvents should not be kept across this call.
void SetRecordEvents(std::shared_ptr<RecordEvents> events) { EventsSlot() = std::move(events); }
RecordEvents* CurrentRecordEvents() { return EventsSlot().get(); }

TdmSystem* dmSystem() { return ModuleSlot(); }
void SetDmSystem(TdmSystem* module) { ModuleSlot() = module; }

// ---------------------------------------------------------------- module

TdmSystem::TdmSystem(TdmDataBase& session)
    : session_(&session),
      mainWork_([s = &session] { return s->OpenTransaction(false); }),
      documents_(nullptr),
      documentsWork_([s = &session] { return s->OpenTransaction(true); }) {}

// Here session_ stays null, and that is what the other methods test to choose the mode. The
// session form leaves main_ and documents_ null and keeps a raw pointer to the session, which must
// outlive the module; the same holds here for the connections.
TdmSystem::TdmSystem(Connection& main, WorkTransactionSource mainWork, Connection* documents,
                     WorkTransactionSource documentsWork)
    : main_(&main), mainWork_(std::move(mainWork)), documents_(documents), documentsWork_(std::move(documentsWork)) {}

Connection& TdmSystem::Main() { return session_ ? session_->Connection() : *main_; }

// Over a session the state is asked on each call, so the answer can change between two calls.
// Callers must be ready for null.
Connection* TdmSystem::Documents() {
    if (session_) return session_->DokumentyConnected() ? &session_->Connection(true) : nullptr;
    return documents_;
}

TdmSystem::~TdmSystem() {
    // The slot is cleared only when it still names this module, so destroying an older module does
    // not unregister its successor.
    if (dmSystem() == this) SetDmSystem(nullptr);
}

Transaction* TdmSystem::OpenWork(bool documents) {
    // The module's own transaction takes precedence over the given source. The result may be null
    // or no longer active, so callers test both before joining it.
    Transaction* own = documents ? ownDocuments_ : ownMain_;
    if (own) return own;
    const WorkTransactionSource& source = documents ? documentsWork_ : mainWork_;
    return source ? source() : nullptr;
}

void TdmSystem::RunAllOrNothing(const std::function<void()>& work, bool documents) {
    if (session_) {
        session_->RunAllOrNothing(work, documents);
        return;
    }
    // With nothing open to set a savepoint in, the work becomes a whole transaction of its own,
    // which gives the same all-or-nothing result.
    Transaction* open = OpenWork(documents);
    if (!open || !open->Active()) {
        RunTransaction(work, {}, {}, documents);
        return;
    }
    RunUnderSavepoint(*open, doomed_, pendingAfterCommit_, work);
}

bool TdmSystem::WriteTransactionOpen(bool documents) {
    if (session_) return session_->InTransaction(documents);
    Transaction* open = OpenWork(documents);
    return open && open->Active();
}

void TdmSystem::RunTransaction(const std::function<void()>& work, const std::function<void()>& afterCommit,
                               const std::function<void()>& afterRollback, bool documents) {
    if (session_) {
        session_->RunTransaction(work, afterCommit, afterRollback, documents);
        return;
    }
    Transaction* open = OpenWork(documents);
    if (open && open->Active()) {
        // Joined: the owner of the open transaction ends it. Inside our own
        // outer call a part's update errors are raised at once and its
        // handlers wait for the real commit. A transaction the caller holds
        // collects the errors itself, and its commit is not seen, so the
        // handlers run when the part succeeds.
        const bool ours = open == ownMain_ || open == ownDocuments_;
        try {
            if (work) work();
            if (ours) RaiseUpdateErrors();
        } catch (...) {
            // Only the outermost may end the transaction: a failed part
            // dooms it even when the outer work catches the failure.
            if (ours) doomed_ = true;
            if (afterRollback) afterRollback();
            throw;
        }
        if (!afterCommit) return;
        if (ours) pendingAfterCommit_.push_back(afterCommit);
        else afterCommit();
        return;
    }
    Connection* connection = documents ? Documents() : &Main();
    // Raised before any state is touched, so neither handler runs in this case.
    if (!connection) throw Error("Baza dokumentów nie jest podłączona");
    UpdateErrorList::Scope scope;
    // The outermost call starts with no errors, handlers or doom left from an earlier run; joined
    // calls return above and never reset them.
    UpdateErrorList::Clear();
    pendingAfterCommit_.clear();
    doomed_ = false;
    Transaction own(*connection);
    Transaction*& slot = documents ? ownDocuments_ : ownMain_;
    // From here OpenWork returns this transaction, so providers and nested calls join it. It
    // points to a local object, so each way out below must set it back to null.
    slot = &own;
    auto rollBack = [&] {
        // Cleared before afterRollback is called, so database work done by that handler cannot
        // join the transaction being abandoned.
        slot = nullptr;
        pendingAfterCommit_.clear();
        try {
            if (own.Active()) own.Rollback();
        } catch (...) {
            // the cause is what the caller must see
        }
        if (afterRollback) afterRollback();
    };
    try {
        if (work) work();
    } catch (...) {
        rollBack();
        throw;
    }
    try {
        // Work that returned normally may still have collected update errors; they are checked
        // before the doom flag, so their specific text wins over the general message.
        RaiseUpdateErrors();
        if (doomed_) throw Error(kDoomedTransactionMessage);
    } catch (...) {
        rollBack();
        throw;
    }
    // The transaction stops being offered for joining before Commit, so handlers run afterwards
    // start fresh work.
    slot = nullptr;
    try {
        own.Commit();
    } catch (...) {
        rollBack();
        throw;
    }
    // Moved to a local list because a handler may call RunTransaction itself, which clears the
    // member while this loop would be walking it. Parts' handlers run in the order they were
    // queued, the outermost one last. The commit already stands, so an exception from a handler
    // does not undo it.
    std::vector<std::function<void()>> joined = std::move(pendingAfterCommit_);
    pendingAfterCommit_.clear();
    for (const auto& handler : joined) handler();
    if (afterCommit) afterCommit();
}

TQelSqlProvider* TdmSystem::NewProvider(bool documents) {
    Connection* docs = documents ? Documents() : nullptr;
    if (documents && !docs) throw Error("Baza dokumentów nie jest podłączona");
    // The source asks OpenWork at the time it is called, so a provider made before a transaction
    // opens can still find it. The connection, by contrast, is fixed at creation.
    WorkTransactionSource work = [this, documents] { return OpenWork(documents); };
    auto provider = documents ? std::make_unique<TQelSqlProvider>(*docs, std::move(work))
                              : std::make_unique<TQelSqlProvider>(Main(), std::move(work));
    providers_.push_back(std::move(provider));
    // The vector holds owning pointers, so its growth moves those and not the providers; the
    // returned address stays valid until the provider is freed.
    return providers_.back().get();
}

std::vector<TQelSqlProvider*> TdmSystem::NewProviders(int count) {
    std::vector<TQelSqlProvider*> made;
    try {
        for (int i = 0; i < count; ++i) made.push_back(NewProvider());
    } catch (...) {
        // The made list holds copies of the pointers; freeing through them removes the providers
        // from providers_, so a failed call leaves none behind.
        for (TQelSqlProvider*& p : made) FreeProvider(p);
        throw;
    }
    return made;
}

void TdmSystem::FreeProvider(TQelSqlProvider*& provider) {
    if (!provider) return;
    auto it = std::find_if(providers_.begin(), providers_.end(), [&](const auto& p) { return p.get() == provider; });
    // A provider this module does not hold in the list, such as the general one, is not destroyed;
    // the caller's variable is still set to null.
    if (it != providers_.end()) providers_.erase(it);
    provider = nullptr;
}

TQelSqlProvider& TdmSystem::GeneralProvider() {
    // Created on first use over the main connection of that moment, and kept outside providers_
    // for the life of the module.
    if (!general_) general_ = std::make_unique<TQelSqlProvider>(Main(), [this] { return OpenWork(false); });
    return *general_;
}

void TdmSystem::SetDocuments(Connection* documents, WorkTransactionSource documentsWork) {
    documents_ = documents;
    documentsWork_ = std::move(documentsWork);
    // Reset even when the same connection is passed again, since the database behind it may have
    // changed.
    historyState_ = -1;
}

bool TdmSystem::HistoryAvailable() {
    Connection* docs = Documents();
    if (!docs || !docs->Connected()) return false;
    // A different connection object invalidates the cached answer; the same one reuses it without
    // a query.
    if (historyOf_ != docs) historyState_ = -1;
    if (historyState_ < 0) {
        historyOf_ = docs;
        try {
            Transaction t(*docs, TransactionOptions{TransactionMode::ReadOnly, 10});
            Variant version = QueryValue(t, "SELECT MAX(WERSJA) FROM BAZA");
            t.Commit();
            // MAX over an empty table is null and counts as no. Version 15.0 gives 1, 14.9 gives
            // 0.
            historyState_ = !version.IsNull() && version.AsFloat() >= 15.0 ? 1 : 0;
        } catch (const ConnectionLostError&) {
            // Rethrown with historyState_ still -1, so a lost connection is not remembered as "no
            // history" and the next call asks again.
            throw;
        } catch (const DatabaseError&) {
            historyState_ = 0;   // no version table: not a documents database of ours
        }
    }
    return historyState_ == 1;
}

void TdmSystem::WriteChangeHistory(LoggedClientDataSet& dataSet, bool deleted) {
    if (!HistoryAvailable()) return;
    std::string table = dataSet.LogTableName();
    // The texts and the user are taken now, because the row may be written after a later commit,
    // when the dataset may stand on another record or be gone. The clock is shared for the same
    // reason.
    std::string key = HistoryKey(table, dataSet, dataSet.LogKeyFields());
    std::string data = HistoryData(table, dataSet, dataSet.HistoryExcludedFields);
    if (deleted) data = "[USUNIETO]\r\n" + data;
    DataSetSession* session = CurrentDataSetSession();
    Variant who = session ? Variant(session->UserKey()) : Variant();
    std::shared_ptr<TDateTime> clock = dataSet.HistoryClock();
    auto write = [this, key, data, who, clock] {
        Connection* docs = Documents();
        // Checked again because the documents database may have been disconnected while the row
        // waited.
        if (!docs) return;
        InTransaction(*docs, [this] { return OpenWork(true); }, [&](Transaction& t) {
            TDateTime when = QueryValue(t, "SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").AsDateTime();
            // Keeps the dataset's rows in order when the server time repeats: three rows at the
            // same time T are stored as T, T + 10 ms and T + 20 ms.
            if (*clock != 0 && when < *clock + kHistoryGap) when = *clock + kHistoryGap;
            ExecuteSql(t, "INSERT INTO HISTORIA_ZMIAN (KLUCZ, KTO, KIEDY, DANE) VALUES (?, ?, ?, ?)",
                       {Variant(key), who, Variant::FromDateTime(when), Variant(data)});
            *clock = when;
        });
    };
    if (session_ && session_->InTransaction(false) && !session_->InTransaction(true)) {
        // Errors already collected roll the transaction back: nothing to record.
        if (!UpdateErrorList::Errors().empty()) return;
        // Joins the open main transaction with empty work just to register the write for after its
        // commit. When the documents transaction is open too, or without a session, the row is
        // written at once.
        session_->RunTransaction([] {}, write);
        return;
    }
    write();
}

void TdmSystem::WriteDeletionTrail(const std::string& keyText) { WriteTrail("D", "P", keyText); }

void TdmSystem::WriteTrail(const std::string& type, const std::string& code, const std::string& info) {
    DataSetSession* session = CurrentDataSetSession();
    // Without a dataset session the trail stores user 0, whereas the change history stores null.
    Variant who = Variant(session ? session->UserKey() : std::int64_t{0});
    InTransaction(Main(), [this] { return OpenWork(false); }, [&](Transaction& t) {
        Variant key = QueryValue(t, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN");
        Variant now = QueryValue(t, "SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE");
        std::vector<Variant> params{key, who};
        params.push_back(Trail.OpenedAt != 0 ? Variant::FromDateTime(Trail.OpenedAt) : now);
        params.push_back(now);
        // Each optional value is added as null first and replaced when set, so the positions keep
        // matching the column list of the INSERT.
        params.emplace_back();
        if (!Trail.ProgramId.empty()) params.back() = Variant(Trail.ProgramId);
        params.emplace_back();
        if (Trail.OrgUnitKey != 0) params.back() = Variant(Trail.OrgUnitKey);
        params.emplace_back(info);
        // Type and code are cut to one character; an empty text stays empty.
        params.emplace_back(type.substr(0, 1));
        params.emplace_back(code.substr(0, 1));
        ExecuteSql(t,
                   "INSERT INTO SLAD (KLUCZ, OSOBYKLUCZ, OTWARCIEBAZY, CZAS, PROGRAMUID, ZAKLADUKLUCZ, INFO, TYP, KOD) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   params);
    });
}

// ---------------------------------------------------------------- texts

std::string HistoryKey(const std::string& table, TQelClientDataSet& dataSet, const std::string& keyFields) {
    // For table "klient", fields "id;rok" and values 7 and 2024 the result is "KLIENT|7|2024|".
    // With no key fields it is just "KLIENT|".
    std::string key = UpperName(table) + "|";
    for (const auto& name : SplitNames(keyFields)) key += dataSet.FieldByName(name).AsString() + "|";
    return key;
}

std::string HistoryData(const std::string& table, TQelClientDataSet& dataSet, const std::string& excludedFields) {
    std::vector<std::string> excluded = SplitNames(excludedFields);
    std::string section = UpperName(table);
    TQelParamList text;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        DataSetField& f = dataSet.Fields(i);
        // Only stored data fields are recorded, and binary ones are left out. Null and empty
        // values are skipped below, so a cleared field shows in the history by its absence.
        if (f.FieldKind() != TFieldKind::fkData || f.DataType() == TFieldType::ftBlob) continue;
        if (std::find(excluded.begin(), excluded.end(), UpperName(f.FieldName())) != excluded.end()) continue;
        if (f.IsNull()) continue;
        std::string value = f.AsString();
        if (value.empty()) continue;
        if (IsMemo(f.DataType())) text.WriteAsMemo(section + "." + UpperName(f.FieldName()), value);
        else text.WriteAsString(section, UpperName(f.FieldName()), value);
    }
    return text.ParamText();
}

// ---------------------------------------------------------------- events

void HistoryRecordEvents::OnPostRecord(LoggedClientDataSet& dataSet) {
    if (TdmSystem* module = dmSystem()) module->WriteChangeHistory(dataSet, false);
}

void HistoryRecordEvents::OnDeleteRecord(LoggedClientDataSet& dataSet) {
    TdmSystem* module = dmSystem();
    if (!module) return;
    // The history copy depends on the dataset's flag, but the trail row is written for each
    // reported deletion, even when the history is unavailable.
    if (dataSet.SavePostDataToLog) module->WriteChangeHistory(dataSet, true);
    module->WriteDeletionTrail(HistoryKey(dataSet.LogTableName(), dataSet, dataSet.LogKeyFields()));
}

// ---------------------------------------------------------------- dataset

std::string LoggedClientDataSet::LogKeyFields() const {
    // An explicit list wins; otherwise the key columns are joined in definition order, for example
    // "ID;ROK". With neither, the result is empty.
    if (!PostDataLogKey.empty()) return PostDataLogKey;
    std::string keys;
    for (const auto& def : FieldDefs()) {
        if (!def.InKey) continue;
        if (!keys.empty()) keys += ";";
        keys += def.Name;
    }
    return keys;
}

std::string LoggedClientDataSet::LogTableName() const {
    std::string table = EffectiveUpdateTable();
    return UpperName(table.empty() ? Name : table);
}

void LoggedClientDataSet::ValidateRecord() {
    // The base check runs first, so a record it rejects by throwing is not reported.
    TQelClientDataSet::ValidateRecord();
    if (!SavePostDataToLog) return;
    if (RecordEvents* events = CurrentRecordEvents()) events->OnPostRecord(*this);
}

void LoggedClientDataSet::RecordDeleting() {
    // As with posting, an exception from the base step prevents the report. The flag is not tested
    // here; the events object decides what to write.
    TQelClientDataSet::RecordDeleting();
    if (RecordEvents* events = CurrentRecordEvents()) events->OnDeleteRecord(*this);
}

} // namespace qel
