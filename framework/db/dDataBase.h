#pragma once
// The database session of a program: the main, documents and archive
// connections, the query object of the data modules, the global query
// helpers, key procedures, the work transaction and server accounts.
// One TdmDataBase per process, created after the main window and living
// until the program ends; dmDataBase() finds it.
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelTransactionRunner.h"
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TdmDataBase;

// ---------------------------------------------------------------------------
// SQL text given as one text or as lines (joined with line breaks).

class SqlText {
public:
    SqlText(const char* text) : text_(text ? text : "") {}
    SqlText(std::string text) : text_(std::move(text)) {}
    SqlText(const std::vector<std::string>& lines);
    SqlText(std::initializer_list<std::string> lines);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// ---------------------------------------------------------------------------
// Query

// One column of the current row of a TQelQuery. Past the last row (or in a
// query without rows) it reads as null: empty text, 0, false.
class TQelQueryField {
public:
    TQelQueryField(std::string name, const Variant* value) : name_(std::move(name)), value_(value) {}

    const std::string& FieldName() const { return name_; }
    const Variant& Value() const;
    bool IsNull() const { return Value().IsNull(); }
    std::string AsString() const { return Value().AsString(); }
    std::int64_t AsInteger() const { return Value().AsInteger(); }
    double AsFloat() const { return Value().AsFloat(); }
    TDateTime AsDateTime() const { return Value().AsDateTime(); }
    bool AsBoolean() const { return Value().AsBoolean(); }

private:
    friend class TQelQuery;
    std::string name_;
    const Variant* value_;
};

// A statement with its parameters and, after Open, the rows of its result.
// The rows are read in full when it opens, so the statement's transaction
// may end (a commit after a change) while the query is still being read.
class TQelQuery {
public:
    // Statements run in the session's work transaction of that database.
    TQelQuery(TdmDataBase& session, bool documents);
    ~TQelQuery();
    TQelQuery(const TQelQuery&) = delete;
    TQelQuery& operator=(const TQelQuery&) = delete;

    bool Documents() const { return documents_; }

    // Closes the query and replaces its text (":name" parameters allowed);
    // the parameter values are cleared.
    void SetSQL(const SqlText& sql);
    const std::string& SQL() const { return sql_; }

    // Values by position (the first to the first parameter in the text).
    void SetParams(const std::vector<Variant>& values);
    // Every occurrence of the named parameter; qel::Error when the text has none.
    void ParamByName(const std::string& name, const Variant& value);
    // ":name" parameters of the text in order of appearance ("" for "?").
    std::vector<std::string> ParamNames() const;
    void ClearParams();

    // Runs the statement and keeps its rows; on the first row afterwards.
    void Open();
    // Runs a statement without rows; returns the rows it touched. Output of
    // EXECUTE PROCEDURE or RETURNING becomes the query's single row.
    std::int64_t ExecSQL();
    void Close();
    bool Active() const { return active_; }

    bool Eof() const;
    bool IsEmpty() const { return rows_.empty(); }
    void First();
    void Next();
    std::size_t RecordCount() const { return rows_.size(); }

    int FieldCount() const { return static_cast<int>(names_.size()); }
    // qel::Error when the result has no such column (letter case ignored).
    const TQelQueryField& FieldByName(const std::string& name) const;
    // Null when the result has no such column.
    const TQelQueryField* FindField(const std::string& name) const;
    const TQelQueryField& Fields(int index) const;

    std::int64_t RowsAffected() const { return rowsAffected_; }

private:
    void Run(bool wantRows);
    void ResetFields();

    TdmDataBase& session_;
    bool documents_;
    std::string sql_;
    std::vector<Variant> positional_;
    std::map<std::string, Variant> named_;   // upper-case name -> value
    bool active_ = false;
    std::vector<std::string> names_;
    std::vector<std::vector<Variant>> rows_;
    std::size_t row_ = 0;
    std::vector<std::unique_ptr<TQelQueryField>> fields_;
    std::int64_t rowsAffected_ = 0;
    Variant null_;
};

// Runs work under a savepoint of the open transaction. When work fails, its
// writes are rolled back to the savepoint, the update errors and the
// after-commit handlers it left are dropped, the doomed mark is put back as
// it was, and its error is raised: the transaction goes on without it.
void RunUnderSavepoint(Transaction& transaction, bool& doomed, std::vector<std::function<void()>>& afterCommit,
                       const std::function<void()>& work);

// ---------------------------------------------------------------------------
// Session

// Raised by the outermost RunTransaction when a joined part failed and the
// outer work went on.
inline constexpr const char* kDoomedTransactionMessage =
    "Transakcja została wycofana, ponieważ jej część zakończyła się błędem.";

// Runs work in one transaction of a session's connection; every
// data-module operation that writes runs in one. Run clears the
// thread's update error list, starts the transaction and runs the work; an
// exception, or errors left in the list, roll back and raise (the collected
// texts as a qel::Error); otherwise it commits. A Run inside another joins
// the open transaction: only the outermost commits or rolls back, and a
// failure inside dooms the whole transaction even when the outer work
// catches it.
class SessionTransactionRunner : public TransactionRunner {
public:
    SessionTransactionRunner(TdmDataBase& session, bool documents) : session_(session), documents_(documents) {}
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void Run(const std::function<void()>& work) override;
    // Joined into an open transaction, afterCommit waits for the outermost
    // commit (Run's or Commit's) and is dropped when that rolls back.
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit) override;
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit,
             const std::function<void()>& afterRollback);

private:
    // Commit without the waiting steps: true when this ended the outermost
    // level and the transaction committed.
    bool EndLevel();
    // The steps of joined parts, once the transaction has committed.
    void RunJoinedAfterCommit();

    TdmDataBase& session_;
    bool documents_;
};

// Checks a new password for a login; raises qel::Error with the reason.
using PasswordValidator = std::function<void(const std::string& login, const std::string& password)>;

// The documents database on a server asked for without the password.
inline constexpr const char* kDocumentsNeedPasswordMessage =
    "Baza dokumentów na serwerze wymaga hasła użytkownika - jest otwierana przy logowaniu";

class TdmDataBase {
public:
    // Registers itself as the process's session; qel::Error when one exists.
    TdmDataBase();
    ~TdmDataBase();
    TdmDataBase(const TdmDataBase&) = delete;
    TdmDataBase& operator=(const TdmDataBase&) = delete;

    // Opens the main connection (closing any connection of the session first).
    void Connect(const ConnectionOptions& main);
    bool Connected() const;
    // Rolls back an open work transaction and closes every connection.
    void Disconnect();

    // qel::Error when that database is not connected.
    qel::Connection& Connection(bool documents = false);
    // The open transaction of RunTransaction; otherwise the session's
    // read-committed transaction, committed after each statement run
    // through the session (see EndStatement). A write run there is refused
    // or logged (QelWriteGuard.h): writes belong in RunTransaction.
    qel::Transaction& WorkTransaction(bool documents = false);
    // The open RunTransaction transaction, or null (for providers).
    qel::Transaction* OpenTransaction(bool documents = false);
    bool InTransaction(bool documents = false) const;
    // Commits the session transaction when no RunTransaction is open; run
    // after each statement outside one. On failure it rolls back.
    void EndStatement(bool documents, bool failed);

    // Documents database: connects when not connected; false on failure.
    // On a server it needs the password, which no connection keeps: without
    // one it fails at once with kDocumentsNeedPasswordMessage.
    bool OtwarcieBazyDokumentow(const std::string& address);
    // The same with the password the server knows: the connections keep no
    // password, so the login opens the documents database while it has one.
    bool OtwarcieBazyDokumentow(const std::string& address, const std::string& password);
    bool DokumentyConnected() const;
    const std::string& DokumentyAddress() const { return documentsAddress_; }
    // Why the last opening of the documents database failed (empty after a success).
    const std::string& DokumentyError() const { return documentsError_; }

    // Archive database, with the login of the main connection and the
    // password the server knows (DatabasePassword); false on failure.
    bool OtwarcieBazyArchiwum(const std::string& address, const std::string& login, const std::string& password);
    bool ArchiwumConnected() const;
    qel::Connection& ArchiveConnection();

    // A new query on the main or documents connection; the caller owns it.
    std::unique_ptr<TQelQuery> NewQuery(bool documents = false);

    // The key procedure's first output; the name must be a procedure of
    // that database (checked once per name), otherwise qel::Error.
    std::int64_t FetchKey(const std::string& procedure, bool documents = false);
    // "SELECT czas FROM Czas_serwera".
    TDateTime ServerTime();
    // The number text followed by the database kind (Baza.RODZAJ of the
    // first row, trimmed; read once per connection).
    std::string AddDatabaseKind(const std::string& numberText);

    void RunTransaction(const std::function<void()>& work, const std::function<void()>& afterCommit = {},
                        const std::function<void()>& afterRollback = {}, bool documents = false);
    // One part of the open RunTransaction that is kept whole or not at all
    // (see RunUnderSavepoint); with no transaction open, RunTransaction.
    void RunAllOrNothing(const std::function<void()>& work, bool documents = false);
    // The runner of the forms' database actions.
    SessionTransactionRunner& Runner(bool documents = false);

    // Server accounts (SQL user management; needs the RDB$ADMIN role or
    // SYSDBA). Logins must match ^[A-Za-z0-9_.-]{1,31}$.
    bool IsUser(const std::string& login);
    void NewUser(const std::string& login, const std::string& password, const std::string& surname,
                 const std::string& secondName, const std::string& firstName);
    void ModifyUser(const std::string& login, const std::string& password, const std::string& surname,
                    const std::string& secondName, const std::string& firstName);
    void DeleteUser(const std::string& login);
    // Rules a new password must pass before it reaches the server.
    void SetPasswordValidator(PasswordValidator validator) { passwordValidator_ = std::move(validator); }

private:
    friend class SessionTransactionRunner;
    struct Db {
        std::unique_ptr<qel::Connection> connection;
        std::unique_ptr<qel::Transaction> statement;   // the per-statement transaction
        std::unique_ptr<qel::Transaction> work;        // RunTransaction's
        int depth = 0;
        bool doomed = false;                            // a joined part failed
        std::vector<std::function<void()>> afterCommit; // of joined parts, run after the real commit
        std::map<std::string, bool> knownProcedures;    // upper name -> exists
        std::unique_ptr<SessionTransactionRunner> runner;
    };
    Db& DbOf(bool documents);
    const Db& DbOf(bool documents) const;
    void CloseDb(Db& db);
    void UserAccount(bool create, const std::string& login, const std::string& password,
                     const std::string& surname, const std::string& secondName, const std::string& firstName);

    Db main_;
    Db documents_;
    std::unique_ptr<qel::Connection> archive_;
    std::string documentsAddress_;
    std::string documentsError_;
    std::optional<std::string> databaseKind_;
    PasswordValidator passwordValidator_;
};

// The process's session, or null before it is made and after it ends.
TdmDataBase* dmDataBase();

// ---------------------------------------------------------------------------
// Global helpers over the session (qel::Error when there is none)

std::unique_ptr<TQelQuery> NewQuery(bool documents = false);
std::int64_t FetchKey(const std::string& procedure, bool documents = false);
TDateTime ServerTime();
std::string AddDatabaseKind(const std::string& numberText);
void RunTransaction(const std::function<void()>& work, const std::function<void()>& afterCommit = {},
                    const std::function<void()>& afterRollback = {}, bool documents = false);

// Closes the query, puts the text in, binds the values by position (to
// ":name" parameters in their order of appearance). When the text, leading
// blanks removed, begins with "SELECT" (any letter case) it opens the query
// on its first row and returns the named result column (null when the name
// is empty or the result has no such column); otherwise it executes the
// statement and returns null. Database errors pass on unchanged. A write
// (INSERT, UPDATE, DELETE, MERGE) with no RunTransaction open is refused or
// logged by the build's policy (QelWriteGuard.h).
const TQelQueryField* QuickExecSQL(TQelQuery& query, const SqlText& sql, const std::string& resultField = "",
                                   const std::vector<Variant>& values = {});
// The same, opening the result whatever the text begins with (WITH,
// EXECUTE BLOCK ... RETURNS, selectable procedures).
const TQelQueryField* QuickOpenSQL(TQelQuery& query, const SqlText& sql, const std::string& resultField = "",
                                   const std::vector<Variant>& values = {});
// Values as a text of one value per line.
const TQelQueryField* QuickExecSQLValueLines(TQelQuery& query, const SqlText& sql, const std::string& resultField,
                                             const std::string& valueLines);
// Values as "name=value" lines, matched to the ":name" parameters.
const TQelQueryField* QuickExecSQLNamedValues(TQelQuery& query, const SqlText& sql, const std::string& resultField,
                                              const std::vector<std::string>& nameValueLines);
// True when the statement gives at least one row; the query stays on it.
bool SqlRecordExists(TQelQuery& query, const SqlText& sql, const std::vector<Variant>& values = {});

// Inserts the current record of the dataset (its non-null data fields but
// the ";"-listed ones) as one INSERT with every value a parameter. Without
// a query it runs on the session's main connection.
void InsertFromDataSet(const std::string& table, TQelClientDataSet& dataSet, TQelQuery* query = nullptr,
                       const std::string& excludedFields = "");
// Updates the row found by the ";"-listed key fields from the other data
// fields of the current record (but the excluded ones); rows touched.
std::int64_t UpdateFromDataSet(const std::string& table, const std::string& keyFields, TQelClientDataSet& dataSet,
                               const std::string& excludedFields = "", TQelQuery* query = nullptr);

// The password the server knows for a login: by default the typed one.
std::string DatabasePassword(const std::string& login, const std::string& password);
using DatabasePasswordTransform = std::function<std::string(const std::string& login, const std::string& password)>;
// Installs another transform (migrated installations); empty restores the default.
void SetDatabasePasswordTransform(DatabasePasswordTransform transform);

// Login names the server accounts accept here.
bool IsValidLoginName(const std::string& login);
// The statement that creates (or alters) a server account: the login checked
// first (qel::Error before any SQL), quoted upper-cased, the server form of
// the password and the names (plain letters) as quoted literals. The caller
// wipes it after use and never logs it.
std::string UserAccountStatement(bool create, const std::string& login, const std::string& password,
                                 const std::string& surname, const std::string& secondName,
                                 const std::string& firstName);

// Blob contents stored packed: when the bytes are a zip of exactly one
// entry, SaveBlobUnpacked writes that entry under the file name (never the
// entry's own path), otherwise the bytes themselves become the file.
// LoadBlobPacked reads a file and packs it as a one-entry zip for a blob.
void SaveBlobUnpacked(const std::string& blobBytes, const std::string& file);
std::string LoadBlobPacked(const std::string& file);

} // namespace qel
