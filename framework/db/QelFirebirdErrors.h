#pragma once
// Failures reported by the database server, kept as data: the whole status
// of the client library, so that callers test codes and names instead of
// searching the message text (see QelFirebird.h).
#include "QelErrors.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace qel {

// One error of the status: its GDS code and the arguments that follow it
// (strings as given, numbers as decimal text).
struct DatabaseStatusItem {
    std::intptr_t code = 0;
    std::vector<std::string> args;
    friend bool operator==(const DatabaseStatusItem&, const DatabaseStatusItem&) = default;
};

// The whole status of a failed call, read once when the error is raised.
struct DatabaseStatus {
    int sqlCode = 0;
    std::string sqlState;                  // five characters, "" when unknown
    std::vector<DatabaseStatusItem> items; // primary error first
    // Names carried by the status; "" when the error names none.
    std::string constraint;                // constraint or unique index violated
    std::string table;                     // table (or view) named by the error
    std::string column;                    // column named by the error

    // Fills sqlState-independent names from the items (constraint, table, column).
    void ReadNames();
};

// A failure reported by the database server. The message is the server's own
// text; the status lets callers tell one failure from another.
class DatabaseError : public Error {
public:
    DatabaseError(const std::string& message, int sqlCode, std::vector<std::intptr_t> gdsCodes);
    DatabaseError(const std::string& message, DatabaseStatus status);

    int SqlCode() const { return status_.sqlCode; }
    // Every GDS code of the status vector, primary first.
    const std::vector<std::intptr_t>& GdsCodes() const { return gdsCodes_; }
    std::intptr_t PrimaryCode() const { return gdsCodes_.empty() ? 0 : gdsCodes_.front(); }
    bool HasCode(std::intptr_t code) const;

    const std::string& SqlState() const { return status_.sqlState; }
    const std::string& ConstraintName() const { return status_.constraint; }
    const std::string& TableName() const { return status_.table; }
    const std::string& ColumnName() const { return status_.column; }
    const DatabaseStatus& Status() const { return status_; }

private:
    DatabaseStatus status_;
    std::vector<std::intptr_t> gdsCodes_;
};

// The attachment is gone (network failure, server or database shutdown, the
// attachment killed, a server that stopped answering; also a call on an
// attachment already gone). Only Disconnect or Connect again make sense on
// that connection.
class ConnectionLostError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// True when the status codes describe a lost connection.
bool IsConnectionLostCode(std::intptr_t gdsCode);

// What the user is told when a connection is refused for a reason that the
// user can act on (the file is held by an engine working in another mode);
// "" for any other failure.
std::string ConnectRefusalAdvice(const DatabaseError& e);

// The database error behind a failure: the exception itself, or the first
// cause of an ApplyError that is one; null when there is none. The pointer
// lives as long as the exception.
const DatabaseError* FindDatabaseError(const std::exception& e);

// The constraint or unique index whose violation caused the failure; ""
// when the failure is no such violation.
std::string ViolatedConstraint(const std::exception& e);

// True when the failure is another transaction's change of the same row
// (an update conflict, a deadlock, a lock conflict of a transaction that
// does not wait): the write can succeed when it is made again.
bool IsWriteConflict(const std::exception& e);

// What a save that lost the race for a number (of a document, an item, a
// log entry) reports once its own tries are spent, as the book numbers do.
inline const std::string kNumberConflict =
    std::string("Nie można nadać numeru dokumentu") + kMessageLineBreak + "proszę spróbować ponownie";

// A write conflict, or a wait for the row that ran out (the other
// workstation held it longer than the lock time-out): a numbering that can
// succeed when it is made again.
bool IsNumberingConflict(const std::exception& e);

// Inside a catch block of a numbering: the failure being handled raised
// again as `message` (an ApplyError keeping the engine's error as its cause)
// when it is a numbering conflict, else as it is.
[[noreturn]] void RethrowNumberingConflict(const std::exception& e, const std::string& message = kNumberConflict);

// What the user is told of a failure: for a failure the database server
// reported, a Polish account of the kind of failure (a value too long for
// its column, another workstation's change of the same data, a duplicate,
// a broken link to other data, a required value missing); the server's own
// English text is for the program log only. Any other failure: its message.
std::string UserMessageOf(const std::exception& e);

// The texts of UserMessageOf.
inline constexpr const char* kValueTooLongMessage =
    "Wpisana wartość jest za długa lub za duża dla pola w bazie danych. Proszę ją skrócić i zapisać ponownie.";
inline constexpr const char* kWriteConflictMessage =
    "Te dane zostały w międzyczasie zmienione lub są właśnie zapisywane na innym stanowisku. "
    "Proszę odświeżyć dane i spróbować ponownie.";
inline constexpr const char* kDuplicateMessage = "Taki zapis już istnieje w bazie danych.";
inline constexpr const char* kLinkedDataMessage = "Zapis narusza powiązanie z innymi danymi w bazie danych.";
inline constexpr const char* kInvalidValueMessage =
    "Nie wypełniono wymaganego pola albo wpisano wartość niedozwoloną.";
inline constexpr const char* kDatabaseFailureMessage =
    "Baza danych odmówiła wykonania operacji. Szczegóły zapisano w dzienniku programu.";

} // namespace qel
