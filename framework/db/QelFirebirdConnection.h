#pragma once
// Attachments and transactions of the Firebird layer (see QelFirebird.h).
#include "QelFirebirdErrors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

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

// The suite's root of the embedded engine (its firebird.conf runs the engine
// in Classic mode: several programs of one machine on one database file);
// "" when the build has none. The first call into the client library points
// the engine at it unless the environment's FIREBIRD names another root.
std::string EmbeddedEngineRoot();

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
    // A server reached over the network (the embedded engine ignores these):
    // seconds a connect may wait for the server (0: the client library's
    // default); seconds between the checks that each side is still there
    // (0: the server's setting); seconds a call may wait for an answer before
    // the server is checked with a fresh connect: a server that does not
    // answer that check within the connect limit is taken for dead and the
    // call ends in ConnectionLostError (0: never checked).
    int connectTimeoutSeconds = 10;
    int keepAliveSeconds = 60;
    int answerTimeoutSeconds = 30;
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

    // Both callable from any thread while another one waits in a call on
    // this connection. CancelOperation asks the server to stop the running
    // operation, which then fails with an ordinary DatabaseError (isc_cancelled);
    // Abort drops the network connection at once, and the waiting call ends
    // in ConnectionLostError. False when nothing is attached.
    bool CancelOperation();
    bool Abort();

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

// Cancels the operation running on every attached connection of the
// process (any thread); used when the program is told to end.
void CancelRunningOperations();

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

} // namespace qel
