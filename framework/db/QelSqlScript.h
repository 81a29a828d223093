#pragma once
// SQL scripts as the isql tool reads them: split into statements, checked
// before anything runs, then executed one by one against a target.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QelErrors.h"

namespace qel {

enum class SqlScriptStatementKind {
    Dml,            // anything the server runs in the script's work transaction
    Ddl,            // metadata change, committed at once while AUTODDL is on
    SetTerm,        // argument: the new terminator
    SetSqlDialect,  // argument: the dialect number
    SetAutoDdl,     // argument: "ON" or "OFF"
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

// Splits the whole script. Throws SqlScriptSyntaxError for an unterminated
// string, quoted name, comment or statement, a SET TERM block left open at the
// end, a SET command without its value, and isql commands that read or write
// other files or start programs (INPUT, OUTPUT, SHELL, EDIT).
std::vector<SqlScriptStatement> SplitSqlScript(std::string_view script);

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
};

class Connection;
class Transaction;

// Runs a script on an open connection: the work transaction is read-write,
// metadata statements are executed and committed on their own. A server error
// comes out as qel::Error whose text starts with "SQLCODE = <code>", so an
// error line carries the code as isql shows it.
class FirebirdScriptTarget : public SqlScriptTarget {
public:
    explicit FirebirdScriptTarget(Connection& connection);
    ~FirebirdScriptTarget() override;
    void ExecuteInWork(const std::string& sql) override;
    void ExecuteCommitted(const std::string& sql) override;
    void CommitWork() override;
    void RollbackWork() override;

private:
    Connection& connection_;
    std::unique_ptr<Transaction> work_;
};

struct SqlScriptHooks {
    // Each line the runner reports (the statement being run).
    std::function<void(const std::string&)> output;
    // An error line. Returns true when the error is tolerated and the run goes
    // on; false stops the run. May throw to end the run with its own message.
    std::function<bool(const std::string&)> error;
};

struct SqlScriptRunResult {
    bool completed = false;  // every statement was run (tolerated errors aside)
    int errorCount = 0;      // failed statements, tolerated ones included
};

// Runs the statements in turn, as isql with AUTODDL on does: a metadata
// statement first commits the pending work and is committed on its own; data
// statements share the work transaction, committed by COMMIT and at the end.
// On a stop (or an exception from a hook) the pending work is rolled back.
SqlScriptRunResult RunSqlScript(const std::vector<SqlScriptStatement>& statements,
                                SqlScriptTarget& target, const SqlScriptHooks& hooks);

// The text of an error line for a failed statement: its line and the message.
std::string SqlScriptErrorLine(const SqlScriptStatement& statement, const std::string& message);

} // namespace qel
