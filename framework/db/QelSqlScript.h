#pragma once
// SQL scripts as the isql tool reads them: split into statements, checked
// before anything runs, then executed one by one against a target.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QelErrors.h"

namespace qel {

enum class SqlScriptStatementKind {
    Dml,            // anything the server runs in the script's work transaction
    Ddl,            // metadata change, committed at once (isql's AUTODDL ON)
    SetTerm,        // argument: the new terminator
    SetSqlDialect,  // argument: the dialect number
    SetNames,       // argument: the character set name
    IsqlSetting,    // isql's display settings (SET LIST, SET ECHO ...): nothing to run
    Commit,         // COMMIT [WORK]
    Rollback,       // ROLLBACK [WORK]
    CreateDatabase,
};

struct SqlScriptStatement {
    SqlScriptStatementKind kind = SqlScriptStatementKind::Dml;
    std::string text;      // without the terminator and the comments before it
    int line = 0;          // line (from 1) of the statement's first character
    std::string argument;  // see the kinds above
};

// A script that cannot be split. The message is the updater's own text; the
// line and the detail say where and why.
class SqlScriptSyntaxError : public Error {
public:
    SqlScriptSyntaxError(int line, std::string detail);
    int line() const { return line_; }
    const std::string& detail() const { return detail_; }

private:
    int line_;
    std::string detail_;
};

inline constexpr const char* kScriptSyntaxMessage = "Błąd w skrypcie";

// What a script is run for: CREATE DATABASE belongs only to the creation
// step of a new database.
enum class SqlScriptUse { Upgrade, CreationStep };

// Splits the whole script. Throws SqlScriptSyntaxError for an unterminated
// string, quoted name, comment or statement, a SET TERM block left open at the
// end, a SET command without its value, and - refused by name, so that
// nothing of the script runs - what isql does on its own rather than through
// the server: commands that read or write other files or start programs
// (INPUT, OUTPUT, SHELL, EDIT), end the session or open another (EXIT, QUIT,
// CONNECT), show things (SHOW, HELP, BLOBDUMP, BLOBVIEW), drop the database,
// create one outside the creation step, set the work transaction's options
// (SET TRANSACTION: the work transaction is always the runner's read-write
// one), switch isql's automatic commit of metadata changes (SET AUTODDL: the
// runner always commits them at once) or a dialect other than 3 (statements
// are always prepared as 3).
std::vector<SqlScriptStatement> SplitSqlScript(std::string_view script, SqlScriptUse use = SqlScriptUse::Upgrade);

// Where the statements of a script go. Errors are thrown as exceptions whose
// what() is the server's message.
class SqlScriptTarget {
public:
    virtual ~SqlScriptTarget() = default;
    // Runs a statement in the script's work transaction, starting it if needed.
    virtual void ExecuteInWork(const std::string& sql) = 0;
    // Runs a statement in a transaction of its own and commits it.
    virtual void ExecuteCommitted(const std::string& sql) = 0;
    // Ends the work transaction, when one is open.
    virtual void CommitWork() = 0;
    virtual void RollbackWork() = 0;
    // CREATE DATABASE inside a script; refused unless the target supports it.
    virtual void CreateDatabase(const std::string& sql);
    // How many statements of the script are done once the statement about to
    // run (or the commit about to be made) succeeds. A target that keeps the
    // script's progress writes the number into the transaction that commits
    // that work, so that the record never runs ahead of what is committed.
    virtual void Progress(size_t done);
};

class Connection;
class Transaction;

// Runs a script on an open connection: the work transaction is read-write,
// metadata statements are executed and committed on their own. A server error
// comes out as qel::Error whose text starts with "SQLCODE = <code>", so an
// error line carries the code as isql shows it.
class FirebirdScriptTarget : public SqlScriptTarget {
public:
    // Writes the number of statements done inside the transaction about to be
    // committed.
    using ProgressWriter = std::function<void(Transaction&, size_t done)>;

    explicit FirebirdScriptTarget(Connection& connection, ProgressWriter progress = {});
    ~FirebirdScriptTarget() override;
    void ExecuteInWork(const std::string& sql) override;
    void ExecuteCommitted(const std::string& sql) override;
    void CommitWork() override;
    void RollbackWork() override;
    void Progress(size_t done) override;

private:
    void WriteProgress(Transaction& transaction);

    Connection& connection_;
    ProgressWriter progressWriter_;
    size_t done_ = 0;
    std::unique_ptr<Transaction> work_;
};

struct SqlScriptHooks {
    // Each line the runner reports (the statement being run).
    std::function<void(const std::string&)> output;
    // An error line. Returns true when the error is tolerated and the run goes
    // on; false stops the run. May throw to end the run with its own message.
    std::function<bool(const std::string&)> error;
    // Called once a statement has run, with the number of statements done
    // (its data work not yet committed; a metadata statement already is). Lets a test stop a run there as a killed process would
    // (by throwing).
    std::function<void(size_t done)> statementDone;
};

struct SqlScriptRunResult {
    bool completed = false;  // every statement was run (tolerated errors aside)
    int errorCount = 0;      // failed statements, tolerated ones included
};

// Runs the statements in turn, as isql with AUTODDL on does: a metadata
// statement first commits the pending work and is committed on its own; data
// statements share the work transaction, committed by COMMIT and at the end.
// On a stop (or an exception from a hook) the pending work is rolled back.
// Without an error hook the first failing statement stops the run.
// `startAt` statements are taken as done by an earlier, interrupted run: they
// are not run again.
SqlScriptRunResult RunSqlScript(const std::vector<SqlScriptStatement>& statements,
                                SqlScriptTarget& target, const SqlScriptHooks& hooks, size_t startAt = 0);

// The text of an error line for a failed statement: its line and the message.
std::string SqlScriptErrorLine(const SqlScriptStatement& statement, const std::string& message);

} // namespace qel
