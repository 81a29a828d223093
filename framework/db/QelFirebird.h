#pragma once
// Thin layer over the Firebird client library: attachments, transactions,
// prepared statements with positional and named parameters, cursors and
// blobs. Values go in and out as qel::Variant. One Connection per database
// (main, documents, archive) is shared on the user-interface thread; a worker
// thread opens its own. Objects of one connection are used by one thread.
// Transactions and statements may outlive their Connection: they then fail
// with qel::Error instead of touching a closed attachment.
#include "QelErrors.h"
#include "QelVariant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

// ---------------------------------------------------------------------------
// Errors

// A failure reported by the database server. The message is the server's own
// text; the status codes let callers tell one failure from another.
class DatabaseError : public Error {
public:
    DatabaseError(const std::string& message, int sqlCode, std::vector<std::intptr_t> gdsCodes);

    int SqlCode() const { return sqlCode_; }
    // Every GDS code of the status vector, primary first.
    const std::vector<std::intptr_t>& GdsCodes() const { return gdsCodes_; }
    std::intptr_t PrimaryCode() const { return gdsCodes_.empty() ? 0 : gdsCodes_.front(); }
    bool HasCode(std::intptr_t code) const;

private:
    int sqlCode_;
    std::vector<std::intptr_t> gdsCodes_;
};

// The attachment is gone (network failure, server or database shutdown, the
// attachment killed; also a call on an attachment already gone). Only
// Disconnect or Connect again make sense on that connection.
class ConnectionLostError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// True when the status codes describe a lost connection.
bool IsConnectionLostCode(std::intptr_t gdsCode);

// ---------------------------------------------------------------------------
// Database address (the profile's server name)

struct DatabaseAddress {
    bool remote = false;      // false: the embedded engine opens the file itself
    std::string host;         // remote only; IPv6 addresses without brackets
    std::string port;         // remote only; empty = default, else a number or service name
    std::string path;         // file path or alias as the server knows it

    // The string the client library understands.
    std::string ConnectString() const;
    friend bool operator==(const DatabaseAddress&, const DatabaseAddress&) = default;
};

// "C:\dane\baza.fdb", "/srv/baza.fdb", "alias" -> local;
// "host:path", "host/port:path", "[::1]/3050:path", "inet://host[:port]/path" -> remote.
// Throws qel::Error for an empty or malformed address.
DatabaseAddress ParseDatabaseAddress(const std::string& text);

// ---------------------------------------------------------------------------
// Connection

struct ConnectionOptions {
    std::string database;            // address as ParseDatabaseAddress reads it
    std::string user = "SYSDBA";
    std::string password;            // not needed by the embedded engine
    std::string role;
    // Attachment character set. "UTF8": text in and out is UTF-8. "NONE" or
    // "WIN1250": bytes pass unchanged and the caller re-codes them.
    std::string charset = "UTF8";
};

struct CreateDatabaseOptions {
    int pageSize = 8192;
    std::string defaultCharset = "UTF8";   // default character set of new columns
    // Off only for throw-away databases (tests): much faster, not crash-safe.
    bool forcedWrites = true;
};

class Transaction;

class Connection {
public:
    explicit Connection(ConnectionOptions options);
    // Disconnects. Transactions and statements left over fail cleanly afterwards.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connect and CreateDatabase forget the password once attached (it is
    // wiped, not kept for the whole session); a later Connect on a server
    // needs it given again through SetPassword.
    void Connect();
    void CreateDatabase(const CreateDatabaseOptions& create = {});
    void SetPassword(std::string password);
    // Drops the connected database; the connection is closed afterwards.
    void DropDatabase();
    // Rolls back the transactions still active, then detaches. Statements
    // prepared on this attachment cannot be used again, even after Connect.
    void Disconnect();
    bool Connected() const;

    const ConnectionOptions& Options() const { return options_; }
    // True when text bytes pass unchanged (attachment charset other than UTF8).
    bool RawText() const { return rawText_; }

    // Runs one statement without parameters or results in its own
    // transaction (DDL, maintenance).
    void ExecuteImmediate(const std::string& sql);

    struct Impl;
    Impl& impl() const { return *impl_; }
    std::shared_ptr<Impl> implShared() const { return impl_; }

private:
    ConnectionOptions options_;
    bool rawText_ = false;
    std::shared_ptr<Impl> impl_;   // transactions and statements keep it
};

// ---------------------------------------------------------------------------
// Transaction

enum class TransactionMode {
    ReadWrite,   // read committed, record version, waits on locks
    ReadOnly     // read committed, read only: for pure reads
};

struct TransactionOptions {
    TransactionMode mode = TransactionMode::ReadWrite;
    int lockTimeoutSeconds = 10;   // 0 = no wait; below 0 = wait without limit
};

class Transaction {
public:
    // Starts at once.
    explicit Transaction(Connection& connection, TransactionOptions options = {});
    // Rolls back when still active (an exception left the work).
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Starts again after Commit or Rollback.
    void Start();
    void Commit();
    void Rollback();
    void CommitRetaining();
    bool Active() const;

    // Valid while the Connection object lives.
    Connection& GetConnection() const { return connection_; }

    struct Impl;
    Impl& impl() const { return *impl_; }
    std::shared_ptr<Impl> implShared() const { return impl_; }

private:
    Connection& connection_;
    TransactionOptions options_;
    std::shared_ptr<Impl> impl_;   // statements prepared in it keep a weak reference
};

// ---------------------------------------------------------------------------
// SQL parameter names

struct SqlParameterText {
    std::string sql;                  // every ":name" replaced by "?"
    std::vector<std::string> names;   // per "?" in order; empty for a plain "?"
};

// Finds ":name" parameters outside string literals, quoted identifiers and
// comments. A name may repeat; each occurrence becomes its own "?".
SqlParameterText RewriteNamedParameters(const std::string& sql);

// Names that code puts into SQL text (tables, columns, procedures): letters,
// digits, "_" and "$", starting with a letter or "_", at most 63 characters.
bool IsSqlIdentifier(const std::string& name);
// The name in double quotes, upper-cased as the server keeps an unquoted
// name; throws qel::Error when it is not an identifier.
std::string QuoteIdentifier(const std::string& name);

// ---------------------------------------------------------------------------
// Columns and statements

enum class FieldType { Unknown, SmallInt, Integer, BigInt, Numeric, Float, Double,
                       Char, VarChar, Date, Time, Timestamp, Boolean, TextBlob, BinaryBlob, Null };

struct ColumnInfo {
    std::string name;        // as the result names it (alias)
    std::string field;       // origin field, empty for an expression
    std::string relation;    // origin table or view, empty for an expression
    FieldType type = FieldType::Unknown;
    int scale = 0;           // digits after the decimal mark of NUMERIC/DECIMAL
    unsigned length = 0;     // bytes in the message
    unsigned charset = 0;
    bool nullable = true;
};

class ResultSet;

class Statement {
public:
    // Prepares the text at once. With parseNames, ":name" parameters are
    // rewritten to "?" (turn it off for PSQL blocks whose ":var" are local).
    Statement(Transaction& transaction, const std::string& sql, bool parseNames = true);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::string& Sql() const { return sql_; }
    unsigned ParamCount() const;
    // Names per position ("" for a plain "?").
    const std::vector<std::string>& ParamNames() const { return paramNames_; }
    const std::vector<ColumnInfo>& Params() const;

    void SetParam(unsigned index, const Variant& value);
    // Every occurrence of the name (letter case ignored); throws qel::Error
    // when the statement has no such parameter.
    void SetParam(const std::string& name, const Variant& value);
    void SetParams(const std::vector<Variant>& values);   // by position
    void ClearParams();

    bool ReturnsRows() const;      // SELECT and selectable procedures
    const std::vector<ColumnInfo>& Columns() const;
    // Index of a column by name, letter case ignored; -1 when none.
    int ColumnIndex(const std::string& name) const;

    // Runs a statement without a cursor in the given transaction (by default
    // the one it was prepared in; an error once that one is destroyed). Output of EXECUTE PROCEDURE or RETURNING
    // is read with Value afterwards.
    void Execute();
    void Execute(Transaction& transaction);
    // Opens a cursor over the rows.
    ResultSet Open();
    ResultSet Open(Transaction& transaction);

    // Output row of the last Execute (singleton results); qel::Error when
    // the statement has not left one.
    Variant Value(unsigned column) const;
    Variant Value(const std::string& name) const;
    bool IsNull(unsigned column) const;

    // Rows touched by the last Execute (INSERT/UPDATE/DELETE).
    std::int64_t RowsAffected() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    void ExecuteIn(Transaction::Impl& transaction);
    ResultSet OpenIn(Transaction::Impl& transaction);

    std::string sql_;
    std::vector<std::string> paramNames_;
    std::shared_ptr<Impl> impl_;   // a cursor keeps it alive
};

class ResultSet {
public:
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(ResultSet&& other) noexcept;
    ~ResultSet();

    // Moves to the next row; false past the last one (the cursor closes).
    bool Next();
    void Close();
    bool IsOpen() const;

    Variant Value(unsigned column) const;
    Variant Value(const std::string& name) const;
    bool IsNull(unsigned column) const;
    const std::vector<ColumnInfo>& Columns() const;

private:
    friend class Statement;
    struct Impl;
    explicit ResultSet(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Blobs by their ids, for callers that stream large contents.

using BlobId = std::uint64_t;

BlobId WriteBlob(Transaction& transaction, const std::string& bytes);
std::string ReadBlob(Transaction& transaction, BlobId id);

// ---------------------------------------------------------------------------
// Short forms

// Prepares, binds by position and executes; returns rows affected.
std::int64_t ExecuteSql(Transaction& transaction, const std::string& sql,
                        const std::vector<Variant>& params = {});
// First column of the first row; Null when no row.
Variant QueryValue(Transaction& transaction, const std::string& sql,
                   const std::vector<Variant>& params = {});

} // namespace qel
