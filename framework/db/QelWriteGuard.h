#pragma once
// Writes with no transaction open.
//
// Every data-module operation that writes runs inside RunTransaction, so its
// statements commit or roll back together. A statement that changes rows
// (INSERT, UPDATE, DELETE, MERGE, UPDATE OR INSERT), or a change log
// applied, through a provider or a session query while no transaction is open
// would commit on its own: a later failure of the same operation would leave
// half of it in the database. The provider and the session query ask
// CheckWriteInTransaction before such a write.
//
// Builds without NDEBUG and every test program (the shared test database
// sets it) refuse it: UnguardedWriteError, nothing written. Release builds
// run the statement as before and log it once per text, so a case missed in
// the field costs a log line rather than a stopped workstation, while the
// tests stop the mistake before it ships.
//
// Procedures (EXECUTE PROCEDURE, EXECUTE BLOCK, selectable procedures) are
// not judged: the key procedures draw numbers outside any transaction by
// design, and a procedure that writes follows the same rule unchecked.
#include "QelErrors.h"

#include <functional>
#include <string>

namespace qel {

enum class UnguardedWritePolicy {
    Refuse,   // raise UnguardedWriteError before the statement runs
    Log       // run it and log it (once per statement text)
};

class UnguardedWriteError : public Error {
public:
    using Error::Error;
};

// Process-wide; Refuse without NDEBUG, Log with it.
UnguardedWritePolicy CurrentUnguardedWritePolicy();
void SetUnguardedWritePolicy(UnguardedWritePolicy policy);

// Where Log mode writes (the program log); empty: standard error.
using UnguardedWriteLog = std::function<void(const std::string& line)>;
void SetUnguardedWriteLog(UnguardedWriteLog log);

// True when the statement, comments and opening brackets skipped, begins
// with INSERT, UPDATE, DELETE or MERGE (any letter case).
bool IsDataChangeStatement(const std::string& sql);

// For a write about to run with no transaction open: raises or logs by the
// policy; `what` names the write (the statement text or the table).
void CheckWriteInTransaction(const std::string& what);

} // namespace qel
