/*
 * Keeps the one database session of the process and runs its SQL: a query asks the session for a
 * transaction, executes, copies the rows into memory and lets the session end the statement.
 * Outside a run each statement has the statement transaction, ended right after it; inside one,
 * statements share the work transaction, which only the outermost level ends. The main and
 * documents databases each have their own Db state, so depth, doom and handlers do not mix and the
 * two commit separately. The global helpers reach the session through g_session and raise when
 * there is none.
 */
#include "dDataBase.h"
#include "QelText.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDataSetProvider.h"
#include "QelEncoding.h"
#include "QelPasswordHash.h"
#include "QelSqlProvider.h"
#include "QelSqlText.h"
#include "QelWriteGuard.h"
#include "QelZip.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <regex>
#include <set>

namespace qel {

namespace {

// Not owned: the session registers itself on construction and clears the pointer on destruction.
std::atomic<TdmDataBase*> g_session{nullptr};

std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> items;
    std::string item;
    // The added semicolon closes the last item without a special case after the loop. Empty items
    // are dropped, so " A; ;B" gives A and B.
    for (char c : list + ";") {
        if (c == ';') {
            item = Trim(item);
            if (!item.empty())
                items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

// Skips blanks only, so a text that begins with a comment or with WITH does not count as a SELECT
// here.
bool StartsWithSelect(const std::string& sql)
{
    const auto begin = sql.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos || sql.size() - begin < 6)
        return false;
    return UpperCase(sql.substr(begin, 6)) == "SELECT";
}

TdmDataBase& Session()
{
    TdmDataBase* session = dmDataBase();
    if (!session)
        throw Error("Brak sesji bazy danych.");
    return *session;
}

// Rollback on a path that already fails: its own failure (a lost
// connection) must not hide the cause.
void QuietRollback(Transaction& transaction)
{
    try {
        if (transaction.Active())
            transaction.Rollback();
    } catch (...) {
    }
}

// Table, field and procedure names are joined into the statement text, where no parameter can
// stand, so a name that is not an identifier raises before it gets there. `what` is the Polish
// noun in the genitive that completes the message.
std::string CheckedIdentifier(const std::string& name, const char* what)
{
    if (!IsSqlIdentifier(name))
        throw Error(std::string("Niepoprawna nazwa ") + what + ": \"" + name + "\".");
    return QuoteIdentifier(name);
}

// Guards g_passwordTransform, which is set and read under it but called without it.
std::mutex g_passwordMutex;
DatabasePasswordTransform g_passwordTransform;


} // namespace

// ---------------------------------------------------------------------------
// SqlText

SqlText::SqlText(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Joined with line breaks rather than spaces, so a "--" comment ends with its own line.
        if (i)
            text_ += '\n';
        text_ += lines[i];
    }
}

SqlText::SqlText(std::initializer_list<std::string> lines) : SqlText(std::vector<std::string>(lines)) {}

// ---------------------------------------------------------------------------
// TQelQueryField / TQelQuery

const Variant& TQelQueryField::Value() const
{
    // Static, so the reference returned for a field without a value stays valid after the call.
    static const Variant null;
    return value_ ? *value_ : null;
}

TQelQuery::TQelQuery(TdmDataBase& session, bool documents) : session_(session), documents_(documents) {}

TQelQuery::~TQelQuery() = default;

void TQelQuery::SetSQL(const SqlText& sql)
{
    // Closing destroys the field objects of the old result, so pointers taken from FindField
    // before this call must not be used after it.
    Close();
    sql_ = sql.Text();
    // The values belonged to the old text.
    ClearParams();
}

void TQelQuery::SetParams(const std::vector<Variant>& values)
{
    // Named values are dropped as well, so when both kinds are used ParamByName has to come after
    // this call.
    positional_ = values;
    named_.clear();
}

void TQelQuery::ParamByName(const std::string& name, const Variant& value)
{
    // The names are read from the current text, so SetSQL must come first. The key is stored in
    // upper case, the form in which Run looks it up.
    const std::string key = UpperCase(name);
    for (const std::string& n : ParamNames()) {
        if (UpperCase(n) == key) {
            named_[key] = value;
            return;
        }
    }
    throw Error("Zapytanie nie ma parametru \"" + name + "\".");
}

std::vector<std::string> TQelQuery::ParamNames() const
{
    return RewriteNamedParameters(sql_).names;
}

void TQelQuery::ClearParams()
{
    positional_.clear();
    named_.clear();
}

void TQelQuery::Open()
{
    Run(true);
}

std::int64_t TQelQuery::ExecSQL()
{
    Run(false);
    return rowsAffected_;
}

void TQelQuery::Close()
{
    // The text and the parameter values stay, so the same query can be opened again without
    // setting them anew.
    active_ = false;
    names_.clear();
    rows_.clear();
    fields_.clear();
    row_ = 0;
}

bool TQelQuery::Eof() const
{
    return row_ >= rows_.size();
}

void TQelQuery::First()
{
    row_ = 0;
    ResetFields();
}

void TQelQuery::Next()
{
    // Stops one past the last row, so calling it again at the end changes nothing.
    if (row_ < rows_.size())
        ++row_;
    ResetFields();
}

const TQelQueryField* TQelQuery::FindField(const std::string& name) const
{
    const std::string key = UpperCase(name);
    // When two columns of a join share a name, the first one is returned; the other can be reached
    // by its index only.
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (UpperCase(names_[i]) == key)
            return fields_[i].get();
    return nullptr;
}

const TQelQueryField& TQelQuery::FieldByName(const std::string& name) const
{
    if (const TQelQueryField* field = FindField(name))
        return *field;
    throw Error("Brak pola \"" + name + "\" w wyniku zapytania.");
}

const TQelQueryField& TQelQuery::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw Error("Brak pola numer " + std::to_string(index) + " w wyniku zapytania.");
    return *fields_[static_cast<std::size_t>(index)];
}

void TQelQuery::ResetFields()
{
    // The field objects stay the same from row to row and only their value pointer moves, so a
    // pointer from FindField can be kept through a loop over the rows. Past the last row they
    // point at null_, so reading there gives null.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->value_ = row_ < rows_.size() ? &rows_[row_][i] : &null_;
}

void TQelQuery::Run(bool wantRows)
{
    // The whole result is read into rows_ before the method returns, which lets the statement
    // transaction end before the caller looks at the first row. ExecSQL comes through here too and
    // differs only in not asking for a cursor.
    Close();
    rowsAffected_ = 0;
    if (Trim(sql_).empty())
        throw Error("Brak treści zapytania.");

    session_.Connection(documents_);   // raises when not connected
    // Asked before WorkTransaction, so a refused write does not start a transaction.
    if (!session_.InTransaction(documents_) && IsDataChangeStatement(sql_))
        CheckWriteInTransaction(sql_);
    Transaction& transaction = session_.WorkTransaction(documents_);
    try {
        Statement statement(transaction, sql_);
        // One value per parameter slot: a plain "?" each, a name once however
        // often it repeats (slots in order of first appearance).
        const std::vector<std::string>& occurrence = statement.ParamNames();
        // For "A = :X OR B = :x OR C = ?" the three occurrences take slots 0, 0 and 1, so the
        // positional values 5 and 7 are sent as 5, 5, 7.
        std::vector<std::string> slotNames;
        std::map<std::string, std::size_t> slotOfName;
        std::vector<std::size_t> slotOf(occurrence.size());
        for (std::size_t i = 0; i < occurrence.size(); ++i) {
            if (!occurrence[i].empty()) {
                const std::string key = UpperCase(occurrence[i]);
                auto [it, added] = slotOfName.emplace(key, slotNames.size());
                if (added)
                    slotNames.push_back(key);
                slotOf[i] = it->second;
            } else {
                slotOf[i] = slotNames.size();
                slotNames.emplace_back();
            }
        }
        // Too many values raise an error; too few do not, and the slots left over are sent as
        // null.
        if (positional_.size() > slotNames.size())
            throw Error("Zapytanie ma mniej parametrów (" + std::to_string(slotNames.size()) +
                        ") niż podanych wartości (" + std::to_string(positional_.size()) + ").");
        for (std::size_t i = 0; i < occurrence.size(); ++i) {
            const std::size_t slot = slotOf[i];
            Variant value = slot < positional_.size() ? positional_[slot] : Variant();
            if (!slotNames[slot].empty()) {
                // A value given by name wins over a positional one for the same slot.
                auto it = named_.find(slotNames[slot]);
                if (it != named_.end())
                    value = it->second;
            }
            statement.SetParam(static_cast<unsigned>(i), value);
        }

        const std::vector<ColumnInfo>& columns = statement.Columns();
        if (wantRows && statement.ReturnsRows()) {
            // The rows are copied out because the cursor and the statement end with this block;
            // rowsAffected_ stays 0 on this path.
            ResultSet result = statement.Open();
            while (result.Next()) {
                std::vector<Variant> row;
                row.reserve(columns.size());
                for (unsigned c = 0; c < columns.size(); ++c)
                    row.push_back(result.Value(c));
                rows_.push_back(std::move(row));
            }
        } else {
            statement.Execute();
            if (!columns.empty()) {
                // EXECUTE PROCEDURE or RETURNING: its output is the single row
                std::vector<Variant> row;
                for (unsigned c = 0; c < columns.size(); ++c)
                    row.push_back(statement.Value(c));
                rows_.push_back(std::move(row));
            }
            rowsAffected_ = statement.RowsAffected();
        }
        for (const ColumnInfo& column : columns)
            names_.push_back(column.name);
    } catch (...) {
        // Rows read before the failure are dropped, so a failed query is left inactive and empty.
        // EndStatement rolls back the statement transaction only; an open work transaction is left
        // to its runner.
        Close();
        session_.EndStatement(documents_, true);
        throw;
    }
    // The statement was destroyed at the end of the try block, so nothing is still using the
    // transaction when it is committed. If the commit fails, the exception leaves with active_
    // still false.
    session_.EndStatement(documents_, false);

    for (std::size_t i = 0; i < names_.size(); ++i)
        fields_.push_back(std::make_unique<TQelQueryField>(names_[i], &null_));
    active_ = true;
    row_ = 0;
    ResetFields();
}

// ---------------------------------------------------------------------------
// SessionTransactionRunner

void SessionTransactionRunner::Begin()
{
    TdmDataBase::Db& db = session_.DbOf(documents_);
    // Only the first level starts a transaction on the server; deeper ones join it and merely
    // count.
    if (db.depth == 0) {
        qel::Connection& connection = session_.Connection(documents_);
        // A statement transaction left open (none should be) ends first.
        if (db.statement && db.statement->Active())
            db.statement->Commit();
        TransactionOptions options;
        options.mode = TransactionMode::ReadWrite;
        options.lockTimeoutSeconds = 10;
        // The object is kept from run to run and started again as long as it belongs to the
        // current connection; another connection needs a new one.
        if (db.work && &db.work->GetConnection() == &connection)
            db.work->Start();
        else
            db.work = std::make_unique<Transaction>(connection, options);
        db.doomed = false;
        db.afterCommit.clear();
    }
    // Raised last, so a start that throws above leaves the depth at 0 and no level to end.
    ++db.depth;
}

void SessionTransactionRunner::Commit()
{
    // An inner level gets false here, so the waiting handlers run only once the server has really
    // committed.
    if (EndLevel())
        RunJoinedAfterCommit();
}

void SessionTransactionRunner::RunJoinedAfterCommit()
{
    TdmDataBase::Db& db = session_.DbOf(documents_);
    // Taken out before the loop because a handler may open a run of its own, and Begin clears
    // db.afterCommit.
    std::vector<std::function<void()>> joined = std::move(db.afterCommit);
    db.afterCommit.clear();
    for (const auto& handler : joined)
        handler();
}

// Returns true only when the server transaction was committed. At depth 2 the count drops to 1 and
// nothing is sent; at depth 1 the commit is made.
bool SessionTransactionRunner::EndLevel()
{
    TdmDataBase::Db& db = session_.DbOf(documents_);
    if (db.depth <= 0)
        throw Error("Brak otwartej transakcji.");
    if (db.depth > 1) {
        --db.depth;
        return false;
    }
    // An inner level has rolled back, so part of the work is meant to be undone; committing the
    // rest would leave half an operation in the database.
    if (db.doomed) {
        Rollback();
        throw Error(kDoomedTransactionMessage);
    }
    try {
        db.work->Commit();
    } catch (...) {
        // Closes the level completely, because Run does not call Rollback after a failed commit
        // and the next Begin must find depth 0.
        QuietRollback(*db.work);
        db.depth = 0;
        db.afterCommit.clear();
        throw;
    }
    db.depth = 0;
    return true;
}

void SessionTransactionRunner::Rollback()
{
    TdmDataBase::Db& db = session_.DbOf(documents_);
    if (db.depth <= 0)
        return;
    if (--db.depth > 0) {
        db.doomed = true;   // only the outermost may end the transaction
        return;
    }
    // The state is reset before the server is asked, so even a rollback that throws leaves the
    // runner ready for a new Begin.
    db.afterCommit.clear();
    db.doomed = false;
    if (db.work && db.work->Active())
        db.work->Rollback();
}

void SessionTransactionRunner::Run(const std::function<void()>& work)
{
    Run(work, {}, {});
}

void SessionTransactionRunner::Run(const std::function<void()>& work, const std::function<void()>& afterCommit)
{
    Run(work, afterCommit, {});
}

// Runs the work as one level and chooses how it ends: an exception from the work or errors
// collected in UpdateErrorList roll it back, otherwise the level is committed. The original cause
// reaches the caller even if the rollback itself fails. afterRollback is called for the run that
// failed, after its rollback has been tried. Begin stands outside the try block, so a transaction
// that cannot start calls neither handler.
void SessionTransactionRunner::Run(const std::function<void()>& work, const std::function<void()>& afterCommit,
                                   const std::function<void()>& afterRollback)
{
    TdmDataBase::Db& db = session_.DbOf(documents_);
    const bool outermost = db.depth == 0;
    UpdateErrorList::Scope scope;
    // Only the outermost run empties the list, so an inner one does not erase errors noted earlier
    // by the work around it.
    if (outermost)
        UpdateErrorList::Clear();

    auto rollBack = [&] {
        try {
            Rollback();
        } catch (...) {
            // the cause is what the caller must see
        }
        if (afterRollback)
            afterRollback();
    };

    Begin();
    try {
        if (work)
            work();
    } catch (...) {
        rollBack();
        throw;
    }

    // Work may return normally and still have failed, with its errors only noted in the list. Both
    // lists are copied before the rollback, since an afterRollback handler that starts a new
    // outermost run would clear them.
    const std::vector<std::string> errors = UpdateErrorList::Errors();
    std::vector<std::exception_ptr> causes = UpdateErrorList::Causes();
    if (!errors.empty()) {
        rollBack();
        std::string text;
        for (const std::string& e : errors) {
            if (!text.empty())
                text += kMessageLineBreak;
            text += e;
        }
        throw ApplyError(text, std::move(causes));
    }

    if (!outermost) {
        // Nothing is committed yet at an inner level, so the handler waits for the outermost
        // commit; a rollback of the outermost level discards it.
        if (afterCommit)
            db.afterCommit.push_back(afterCommit);
        EndLevel();
        return;
    }
    // Reached when the work caught the failure of an inner run and carried on: the inner rollback
    // at depth 2 left the mark, and depth 1 now ends in a rollback and an error instead of a
    // commit.
    if (db.doomed) {
        rollBack();
        throw Error(kDoomedTransactionMessage);
    }
    try {
        EndLevel();
    } catch (...) {
        if (afterRollback)
            afterRollback();
        throw;
    }
    // Handlers of inner runs come first, in the order they joined, then this run's own. The data
    // is already committed, so a handler that throws undoes nothing, but it keeps the later ones
    // from running.
    RunJoinedAfterCommit();
    if (afterCommit)
        afterCommit();
}

// ---------------------------------------------------------------------------
// TdmDataBase

TdmDataBase* dmDataBase()
{
    return g_session.load();
}

TdmDataBase::TdmDataBase()
{
    TdmDataBase* expected = nullptr;
    // Swaps only from null, so a second session raises and leaves the first one registered.
    if (!g_session.compare_exchange_strong(expected, this))
        throw Error("Sesja bazy danych już istnieje.");
}

TdmDataBase::~TdmDataBase()
{
    try {
        // An exception that left the destructor would end the program, so a failed disconnect is
        // dropped here.
        Disconnect();
    } catch (...) {
    }
    TdmDataBase* expected = this;
    g_session.compare_exchange_strong(expected, nullptr);
}

TdmDataBase::Db& TdmDataBase::DbOf(bool documents)
{
    return documents ? documents_ : main_;
}

const TdmDataBase::Db& TdmDataBase::DbOf(bool documents) const
{
    return documents ? documents_ : main_;
}

void TdmDataBase::CloseDb(Db& db)
{
    // The transactions go before the connection they were opened on, and failed rollbacks or a
    // failed disconnect are swallowed so that a lost connection can still be cleared away. The
    // runner stays, since it looks up the Db afresh in each call.
    if (db.work)
        QuietRollback(*db.work);
    if (db.statement)
        QuietRollback(*db.statement);
    db.work.reset();
    db.statement.reset();
    db.depth = 0;
    db.doomed = false;
    db.afterCommit.clear();
    // The next database opened here may have other procedures, or the same names with another
    // type.
    db.knownProcedures.clear();
    if (db.connection) {
        try {
            db.connection->Disconnect();
        } catch (...) {
        }
    }
    db.connection.reset();
}

void TdmDataBase::Connect(const ConnectionOptions& main)
{
    Disconnect();
    auto connection = std::make_unique<qel::Connection>(main);
    connection->Connect();
    // Stored only once connected: when Connect throws, the session has no main connection, the
    // earlier one being closed already.
    main_.connection = std::move(connection);
}

bool TdmDataBase::Connected() const
{
    return main_.connection && main_.connection->Connected();
}

void TdmDataBase::Disconnect()
{
    // The archive and documents connections end together with the main one, because both are
    // opened with a copy of its options and only while it is connected.
    if (archive_) {
        try {
            archive_->Disconnect();
        } catch (...) {
        }
        archive_.reset();
    }
    CloseDb(documents_);
    documentsAddress_.clear();
    CloseDb(main_);
    databaseKind_.reset();
}

qel::Connection& TdmDataBase::Connection(bool documents)
{
    Db& db = DbOf(documents);
    if (!db.connection || !db.connection->Connected())
        throw Error(documents ? "Brak połączenia z bazą dokumentów." : "Brak połączenia z bazą danych.");
    return *db.connection;
}

qel::Transaction& TdmDataBase::WorkTransaction(bool documents)
{
    Db& db = DbOf(documents);
    qel::Connection& connection = Connection(documents);
    // Inside a run this is the work transaction. Outside, it is the statement transaction, created
    // on first use and started again after each end, so a caller there must follow up with
    // EndStatement or it stays open.
    if (db.depth > 0 && db.work)
        return *db.work;
    if (!db.statement) {
        TransactionOptions options;
        options.mode = TransactionMode::ReadWrite;
        options.lockTimeoutSeconds = 10;
        db.statement = std::make_unique<Transaction>(connection, options);
    } else if (!db.statement->Active()) {
        db.statement->Start();
    }
    return *db.statement;
}

qel::Transaction* TdmDataBase::OpenTransaction(bool documents)
{
    Db& db = DbOf(documents);
    // The statement transaction is never returned; null means that no run is open.
    return db.depth > 0 && db.work ? db.work.get() : nullptr;
}

bool TdmDataBase::InTransaction(bool documents) const
{
    return DbOf(documents).depth > 0;
}

void TdmDataBase::EndStatement(bool documents, bool failed)
{
    Db& db = DbOf(documents);
    // Inside a run nothing ends here, not even after a failed statement: the work transaction
    // waits for its outermost level.
    if (db.depth > 0 || !db.statement || !db.statement->Active())
        return;
    if (failed) {
        QuietRollback(*db.statement);
        return;
    }
    try {
        db.statement->Commit();
    } catch (...) {
        QuietRollback(*db.statement);
        throw;
    }
}

bool TdmDataBase::OtwarcieBazyDokumentow(const std::string& address)
{
    // Without a password only a local address can be opened; a remote one fails with
    // kDocumentsNeedPasswordMessage.
    return OtwarcieBazyDokumentow(address, std::string());
}

bool TdmDataBase::OtwarcieBazyDokumentow(const std::string& address, const std::string& password)
{
    // An open documents connection is kept as it is, without comparing its address with the one
    // asked for.
    if (DokumentyConnected())
        return true;
    documentsError_.clear();
    if (!Connected() || Trim(address).empty()) {
        documentsError_ = Connected() ? "Brak adresu bazy dokumentów" : "Brak połączenia z bazą danych";
        return false;
    }
    CloseDb(documents_);
    bool remote = false;
    try {
        remote = ParseDatabaseAddress(Trim(address)).remote;
    } catch (const std::exception&) {
        remote = false;   // the connection attempt reports the bad address
    }
    // No attempt without the password: the server would only refuse the
    // login and count it against the account.
    if (remote && password.empty()) {
        documentsError_ = kDocumentsNeedPasswordMessage;
        documentsAddress_.clear();
        return false;
    }
    // The user and the other options are those of the main connection. The password is used as
    // given, without the transform that DatabasePassword applies for the archive.
    ConnectionOptions options = main_.connection->Options();
    options.database = Trim(address);
    options.password = password;
    try {
        auto connection = std::make_unique<qel::Connection>(options);
        WipeString(options.password);
        connection->Connect();
        documents_.connection = std::move(connection);
        documentsAddress_ = options.database;
        return true;
    } catch (const std::exception& e) {
        // Needed here as well, because the constructor may throw before the first wipe is reached.
        WipeString(options.password);
        documentsAddress_.clear();
        documentsError_ = "Nie można otworzyć bazy dokumentów : " + options.database + kMessageLineBreak + e.what();
        return false;
    }
}

bool TdmDataBase::DokumentyConnected() const
{
    return documents_.connection && documents_.connection->Connected();
}

bool TdmDataBase::OtwarcieBazyArchiwum(const std::string& address, const std::string& login,
                                       const std::string& password)
{
    if (ArchiwumConnected())
        return true;
    if (!Connected() || Trim(address).empty())
        return false;
    // Any failure comes back as a plain false, without the reason, unlike the documents database,
    // which keeps its message in documentsError_.
    try {
        ConnectionOptions options = main_.connection->Options();
        options.database = Trim(address);
        options.user = login;
        options.password = DatabasePassword(login, password);
        auto connection = std::make_unique<qel::Connection>(options);
        connection->Connect();
        archive_ = std::move(connection);
        return true;
    } catch (const std::exception&) {
        archive_.reset();
        return false;
    }
}

bool TdmDataBase::ArchiwumConnected() const
{
    return archive_ && archive_->Connected();
}

qel::Connection& TdmDataBase::ArchiveConnection()
{
    if (!ArchiwumConnected())
        throw Error("Brak połączenia z bazą archiwum.");
    return *archive_;
}

std::unique_ptr<TQelQuery> TdmDataBase::NewQuery(bool documents)
{
    return std::make_unique<TQelQuery>(*this, documents);
}

std::int64_t TdmDataBase::FetchKey(const std::string& procedure, bool documents)
{
    // The name goes into the statement text: it must be an identifier and a
    // procedure the database really has.
    const std::string quoted = CheckedIdentifier(procedure, "procedury");
    Db& db = DbOf(documents);
    const std::string key = UpperCase(procedure);
    auto known = db.knownProcedures.find(key);
    // The type is looked up once per procedure and database and kept until that connection closes.
    // A missing procedure is not remembered, so the next call asks again.
    if (known == db.knownProcedures.end()) {
        TQelQuery lookup(*this, documents);
        lookup.SetSQL("SELECT RDB$PROCEDURE_TYPE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?");
        lookup.SetParams({Variant(key)});
        lookup.Open();
        if (lookup.Eof())
            throw Error("Brak procedury \"" + procedure + "\" w bazie danych.");
        // 1 = selectable; executable (2) or unknown types are executed.
        const bool selectable = lookup.Fields(0).AsInteger() == 1;
        known = db.knownProcedures.emplace(key, selectable).first;
    }
    TQelQuery query(*this, documents);
    // Both ways leave the key in the first column of the first row, since Run stores the output of
    // EXECUTE PROCEDURE as a single row.
    if (known->second) {
        query.SetSQL("SELECT * FROM " + quoted);
        query.Open();
    } else {
        query.SetSQL("EXECUTE PROCEDURE " + quoted);
        query.ExecSQL();
    }
    if (query.Eof() || query.FieldCount() == 0)
        throw Error("Procedura \"" + procedure + "\" nie zwróciła klucza.");
    return query.Fields(0).AsInteger();
}

TDateTime TdmDataBase::ServerTime()
{
    TQelQuery query(*this, false);
    query.SetSQL("SELECT czas FROM Czas_serwera");
    query.Open();
    return query.FieldByName("CZAS").AsDateTime();
}

std::string TdmDataBase::AddDatabaseKind(const std::string& numberText)
{
    // Read once per connection, so a change in BAZA shows only after connecting again. With
    // several rows the first in order of RODZAJ counts.
    if (!databaseKind_) {
        TQelQuery query(*this, false);
        query.SetSQL("SELECT RODZAJ FROM BAZA ORDER BY RODZAJ");
        query.Open();
        databaseKind_ = Trim(query.FieldByName("RODZAJ").AsString());
    }
    return numberText + *databaseKind_;
}

SessionTransactionRunner& TdmDataBase::Runner(bool documents)
{
    Db& db = DbOf(documents);
    if (!db.runner)
        db.runner = std::make_unique<SessionTransactionRunner>(*this, documents);
    return *db.runner;
}

namespace {

// A savepoint's statement, kept prepared for the rest of the transaction:
// a run of records takes and releases the same savepoint for each.
void RunKept(Transaction& transaction, const std::string& sql)
{
    KeptStatement st(transaction, sql);
    st->Execute();
    st.Done();
}

} // namespace

// Lets one part of an open transaction fail on its own. The doom mark, the number of waiting
// handlers and the collected errors are noted first; on an exception they are put back along with
// the data, and the exception goes on to the caller, who may catch it and continue the
// transaction.
void RunUnderSavepoint(Transaction& transaction, bool& doomed, std::vector<std::function<void()>>& afterCommit,
                       const std::function<void()>& work)
{
    thread_local int level = 0;
    // Nested calls on one thread need different names: the outer one uses QEL_CZESC_1 and the one
    // inside it QEL_CZESC_2. A repeated name would replace the outer savepoint.
    const std::string name = "QEL_CZESC_" + std::to_string(++level);
    struct Level {
        // Lowers the level on every way out, including a SAVEPOINT statement that fails.
        ~Level() { --level; }
    } leave;
    const bool wasDoomed = doomed;
    const std::size_t handlers = afterCommit.size();
    const std::vector<std::string> errors = UpdateErrorList::Errors();
    const std::vector<std::exception_ptr> causes = UpdateErrorList::Causes();
    RunKept(transaction, "SAVEPOINT " + name);
    try {
        if (work)
            work();
    } catch (...) {
        RunKept(transaction, "ROLLBACK TO SAVEPOINT " + name);
        // Rolling back to a savepoint leaves the savepoint itself in place, so it has to be
        // released as well.
        RunKept(transaction, "RELEASE SAVEPOINT " + name + " ONLY");
        // A run nested in the work may have set the mark when it rolled back. Its changes are gone
        // with the savepoint, so they no longer stand in the way of the outer commit.
        doomed = wasDoomed;
        // With 2 handlers waiting before the work and 5 now, the last 3 belong to undone changes
        // and are dropped.
        if (afterCommit.size() > handlers)
            afterCommit.resize(handlers);
        UpdateErrorList::Clear();
        // The causes may be fewer than the texts; a text without one gets a null cause.
        for (std::size_t i = 0; i < errors.size(); ++i)
            UpdateErrorList::Add(errors[i], i < causes.size() ? causes[i] : nullptr);
        throw;
    }
    RunKept(transaction, "RELEASE SAVEPOINT " + name + " ONLY");
}

void TdmDataBase::RunAllOrNothing(const std::function<void()>& work, bool documents)
{
    Db& db = DbOf(documents);
    // With no run open this is an ordinary one. Inside a run a savepoint is used instead of a
    // nested level, whose rollback would doom the whole transaction even if the caller handled the
    // error.
    if (db.depth == 0 || !db.work || !db.work->Active()) {
        RunTransaction(work, {}, {}, documents);
        return;
    }
    RunUnderSavepoint(*db.work, db.doomed, db.afterCommit, work);
}

void TdmDataBase::RunTransaction(const std::function<void()>& work, const std::function<void()>& afterCommit,
                                 const std::function<void()>& afterRollback, bool documents)
{
    Runner(documents).Run(work, afterCommit, afterRollback);
}

bool IsValidLoginName(const std::string& login)
{
    // Neither a quote nor a blank can pass, which is what lets the user statements put the login
    // between double quotes in their text.
    static const std::regex pattern("^[A-Za-z0-9_.-]{1,31}$");
    return std::regex_match(login, pattern);
}

bool TdmDataBase::IsUser(const std::string& login)
{
    if (!IsValidLoginName(login))
        return false;
    TQelQuery query(*this, false);
    // Both sides are compared in upper case, matching the upper-case name that
    // UserAccountStatement writes.
    query.SetSQL("SELECT COUNT(*) FROM SEC$USERS WHERE UPPER(SEC$USER_NAME) = ?");
    query.SetParams({Variant(UpperCase(login))});
    query.Open();
    return query.Fields(0).AsInteger() > 0;
}

// The parameters come surname first, while the statement lists the first name first, so take care
// with the order when changing either. The login is written in upper case, making "jan" and "JAN"
// the same account.
std::string UserAccountStatement(bool create, const std::string& login, const std::string& password,
                                 const std::string& surname, const std::string& secondName,
                                 const std::string& firstName)
{
    if (!IsValidLoginName(login))
        throw Error("Niepoprawna nazwa użytkownika: \"" + login + "\".");
    // User management takes no parameters: the login is validated above,
    // texts are literals with quotes doubled.
    return std::string(create ? "CREATE" : "ALTER") + " USER \"" + UpperCase(login) + "\" PASSWORD " +
           SqlStringLiteral(DatabasePassword(login, password)) +
           " FIRSTNAME " + SqlStringLiteral(PlainLatinLetters(firstName)) +
           " MIDDLENAME " + SqlStringLiteral(PlainLatinLetters(secondName)) +
           " LASTNAME " + SqlStringLiteral(PlainLatinLetters(surname));
}

void TdmDataBase::UserAccount(bool create, const std::string& login, const std::string& password,
                              const std::string& surname, const std::string& secondName,
                              const std::string& firstName)
{
    if (!IsValidLoginName(login))
        throw Error("Niepoprawna nazwa użytkownika: \"" + login + "\".");
    if (password.empty())
        throw Error("Hasło nie może być puste.");
    // Sees the password as typed, before DatabasePassword changes it, and can refuse only by
    // throwing, since no result is read.
    if (passwordValidator_)
        passwordValidator_(login, password);
    // The statement is never logged.
    std::string sql = UserAccountStatement(create, login, password, surname, secondName, firstName);
    TQelQuery query(*this, false);
    query.SetSQL(sql);
    sql.assign(sql.size(), '\0');
    try {
        query.ExecSQL();
    } catch (...) {
        // The text holds the password as a literal, so the query has to let go of it after a
        // failure as well as after success.
        query.SetSQL("");
        throw;
    }
    query.SetSQL("");
}

void TdmDataBase::NewUser(const std::string& login, const std::string& password, const std::string& surname,
                          const std::string& secondName, const std::string& firstName)
{
    // Has to come first: the GRANT below names the new account, and the login it joins into its
    // text is checked in this call.
    UserAccount(true, login, password, surname, secondName, firstName);
    // The programs' users work through the role QEL_USER; a database without
    // it (tools, bare test databases) grants nothing.
    TQelQuery query(*this, false);
    query.SetSQL("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'QEL_USER'");
    query.Open();
    if (query.Fields(0).AsInteger() > 0) {
        query.SetSQL("GRANT QEL_USER TO USER \"" + UpperCase(login) + "\"");
        query.ExecSQL();
    }
}

void TdmDataBase::ModifyUser(const std::string& login, const std::string& password, const std::string& surname,
                             const std::string& secondName, const std::string& firstName)
{
    UserAccount(false, login, password, surname, secondName, firstName);
}

void TdmDataBase::DeleteUser(const std::string& login)
{
    if (!IsValidLoginName(login))
        throw Error("Niepoprawna nazwa użytkownika: \"" + login + "\".");
    TQelQuery query(*this, false);
    query.SetSQL("DROP USER \"" + UpperCase(login) + "\"");
    query.ExecSQL();
}

// ---------------------------------------------------------------------------
// Global helpers

std::unique_ptr<TQelQuery> NewQuery(bool documents)
{
    return Session().NewQuery(documents);
}

std::int64_t FetchKey(const std::string& procedure, bool documents)
{
    return Session().FetchKey(procedure, documents);
}

TDateTime ServerTime()
{
    return Session().ServerTime();
}

std::string AddDatabaseKind(const std::string& numberText)
{
    return Session().AddDatabaseKind(numberText);
}

void RunTransaction(const std::function<void()>& work, const std::function<void()>& afterCommit,
                    const std::function<void()>& afterRollback, bool documents)
{
    Session().RunTransaction(work, afterCommit, afterRollback, documents);
}

namespace {

// The returned pointer belongs to the query and lives until its next Close, SetSQL or run. Null
// means that the statement was executed rather than opened, that no field was asked for, or that
// the result has no such column; an opened query without rows still gives a field, which reads as
// null.
const TQelQueryField* RunQuick(TQelQuery& query, const SqlText& sql, const std::string& resultField,
                               const std::vector<Variant>& values, bool open)
{
    query.Close();
    query.SetSQL(sql);
    query.SetParams(values);
    if (!open) {
        query.ExecSQL();
        return nullptr;
    }
    query.Open();
    if (resultField.empty())
        return nullptr;
    return query.FindField(resultField);
}

} // namespace

const TQelQueryField* QuickExecSQL(TQelQuery& query, const SqlText& sql, const std::string& resultField,
                                   const std::vector<Variant>& values)
{
    return RunQuick(query, sql, resultField, values, StartsWithSelect(sql.Text()));
}

const TQelQueryField* QuickOpenSQL(TQelQuery& query, const SqlText& sql, const std::string& resultField,
                                   const std::vector<Variant>& values)
{
    // Opens whatever the text begins with, for statements such as WITH ... SELECT that
    // QuickExecSQL would execute instead.
    return RunQuick(query, sql, resultField, values, true);
}

const TQelQueryField* QuickExecSQLValueLines(TQelQuery& query, const SqlText& sql, const std::string& resultField,
                                             const std::string& valueLines)
{
    return QuickExecSQL(query, sql, resultField, ValuesFromLines(valueLines));
}

const TQelQueryField* QuickExecSQLNamedValues(TQelQuery& query, const SqlText& sql, const std::string& resultField,
                                              const std::vector<std::string>& nameValueLines)
{
    // In the order the text names its parameters, each distinct name once.
    std::vector<std::string> names;
    std::set<std::string> seen;
    // The order must match the slots that Run builds. For ":B, :A, :b" the names are B and A, so
    // the lines "a=1" and "b=2" are sent as 2, 1.
    for (const std::string& name : RewriteNamedParameters(sql.Text()).names)
        if (!name.empty() && seen.insert(UpperCase(name)).second)
            names.push_back(UpperCase(name));
    std::map<std::string, std::string> given;
    for (const std::string& line : nameValueLines) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        // The value is everything after the first equals sign, blanks included, so "X=a=b" gives
        // "a=b". A later line for the same name replaces the earlier one.
        given[UpperCase(Trim(line.substr(0, eq)))] = line.substr(eq + 1);
    }
    std::vector<Variant> values;
    for (const std::string& name : names) {
        auto it = given.find(name);
        // A parameter without a line is sent as null, and a line whose name the text does not use
        // has no effect.
        values.push_back(it == given.end() ? Variant() : Variant(it->second));
    }
    return QuickExecSQL(query, sql, resultField, values);
}

bool SqlRecordExists(TQelQuery& query, const SqlText& sql, const std::vector<Variant>& values)
{
    QuickExecSQL(query, sql, "", values);
    // The query is left open on the first row found, so the caller can read the record from it.
    return query.Active() && !query.Eof();
}

// ---------------------------------------------------------------------------
// Rows from a client dataset

namespace {

struct RecordValues {
    std::vector<std::string> columns;   // quoted
    std::vector<Variant> values;
};

// Collects the current record, keeping columns and values in step by index. `skip` receives the
// field name in upper case, so the sets it is checked against must hold upper-case names.
template <typename Skip>
RecordValues DataFields(TQelClientDataSet& dataSet, Skip skip, bool withNulls)
{
    RecordValues record;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        DataSetField& field = dataSet.Fields(i);
        // Calculated and lookup fields have no column of their own in the table.
        if (field.FieldKind() != TFieldKind::fkData)
            continue;
        const std::string name = field.FieldName();
        if (skip(UpperCase(name)))
            continue;
        const Variant value = field.Value();
        if (value.IsNull() && !withNulls)
            continue;
        record.columns.push_back(CheckedIdentifier(name, "pola"));
        record.values.push_back(value);
    }
    return record;
}

TQelQuery& QueryOrOwn(TQelQuery* query, std::unique_ptr<TQelQuery>& own)
{
    // The caller declares `own` and must keep it for as long as it uses the returned reference. A
    // query made here runs on the main database.
    if (query)
        return *query;
    own = NewQuery(false);
    return *own;
}

} // namespace

void InsertFromDataSet(const std::string& table, TQelClientDataSet& dataSet, TQelQuery* query,
                       const std::string& excludedFields)
{
    const std::string quotedTable = CheckedIdentifier(table, "tabeli");
    std::set<std::string> excluded;
    for (const std::string& name : SplitList(excludedFields))
        excluded.insert(UpperCase(name));
    // Null fields are left out, so the defaults of their columns apply; UpdateFromDataSet includes
    // them, so that a field the user emptied is cleared in the table.
    const RecordValues record =
        DataFields(dataSet, [&](const std::string& name) { return excluded.count(name) > 0; }, false);
    if (record.columns.empty())
        throw Error("Brak danych do zapisania w tabeli " + table + ".");
    std::string columns;
    std::string marks;
    // Two fields A and B give the column list "A, B", each name as quoted, and the marks "?, ?".
    for (std::size_t i = 0; i < record.columns.size(); ++i) {
        columns += (i ? ", " : "") + record.columns[i];
        marks += i ? ", ?" : "?";
    }
    std::unique_ptr<TQelQuery> own;
    TQelQuery& q = QueryOrOwn(query, own);
    q.SetSQL("INSERT INTO " + quotedTable + " (" + columns + ") VALUES (" + marks + ")");
    q.SetParams(record.values);
    q.ExecSQL();
}

std::int64_t UpdateFromDataSet(const std::string& table, const std::string& keyFields, TQelClientDataSet& dataSet,
                               const std::string& excludedFields, TQelQuery* query)
{
    const std::string quotedTable = CheckedIdentifier(table, "tabeli");
    const std::vector<std::string> keys = SplitList(keyFields);
    if (keys.empty())
        throw Error("Brak pól klucza dla tabeli " + table + ".");
    std::set<std::string> skipped;
    for (const std::string& name : SplitList(excludedFields))
        skipped.insert(UpperCase(name));
    // Key fields go into the WHERE part only, so this function does not change a row's key.
    for (const std::string& key : keys)
        skipped.insert(UpperCase(key));
    const RecordValues record =
        DataFields(dataSet, [&](const std::string& name) { return skipped.count(name) > 0; }, true);
    if (record.columns.empty())
        throw Error("Brak danych do zapisania w tabeli " + table + ".");

    std::string sql = "UPDATE " + quotedTable + " SET ";
    // The values follow the order of the marks: first those of SET, then the keys. With fields A
    // and B and key ID the list is A, B, ID.
    std::vector<Variant> values = record.values;
    for (std::size_t i = 0; i < record.columns.size(); ++i)
        sql += (i ? ", " : "") + record.columns[i] + " = ?";
    sql += " WHERE ";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        DataSetField* field = dataSet.FindField(keys[i]);
        if (!field)
            throw Error("Brak pola klucza \"" + keys[i] + "\" w danych.");
        const Variant value = field->Value();
        // In SQL a comparison with null is not true for any row, so the update would change
        // nothing and report no error.
        if (value.IsNull())
            throw Error("Pole klucza \"" + keys[i] + "\" jest puste.");
        sql += (i ? " AND " : "") + CheckedIdentifier(keys[i], "pola") + " = ?";
        values.push_back(value);
    }
    std::unique_ptr<TQelQuery> own;
    TQelQuery& q = QueryOrOwn(query, own);
    q.SetSQL(sql);
    q.SetParams(values);
    return q.ExecSQL();
}

// ---------------------------------------------------------------------------
// Passwords and packed blobs

std::string DatabasePassword(const std::string& login, const std::string& password)
{
    // Copied under the lock and called outside it, so a slow transform does not hold up other
    // threads.
    DatabasePasswordTransform transform;
    {
        std::lock_guard<std::mutex> lock(g_passwordMutex);
        transform = g_passwordTransform;
    }
    // With no transform set, and for SYSDBA in any letter case, the password goes to the server as
    // typed.
    if (!transform || UpperCase(login) == "SYSDBA")
        return password;
    return transform(login, password);
}

void SetDatabasePasswordTransform(DatabasePasswordTransform transform)
{
    std::lock_guard<std::mutex> lock(g_passwordMutex);
    g_passwordTransform = std::move(transform);
}

void SaveBlobUnpacked(const std::string& blobBytes, const std::string& file)
{
    // Bytes in which UnpackSingleEntry finds no entry are written unchanged, so blobs stored
    // without packing can be read too.
    if (std::optional<std::string> entry = UnpackSingleEntry(blobBytes))
        WriteFileBytes(file, *entry);
    else
        WriteFileBytes(file, blobBytes);
}

std::string LoadBlobPacked(const std::string& file)
{
    const std::string bytes = ReadFileBytes(file);
    // The entry carries the file name without its directories: "/tmp/a.txt" is packed as "a.txt".
    return PackBytes(std::filesystem::path(file).filename().string(), bytes);
}

} // namespace qel
