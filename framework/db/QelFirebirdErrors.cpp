// Database errors as data: the names a status carries, read by the codes
// the server puts before them.
#include "QelFirebirdErrors.h"
#include "QelErrors.h"

#include <ibase.h>
#include <iberror.h>

#include <algorithm>

namespace qel {

namespace {

// The first argument of the item, "" when it has none.
const std::string& Arg(const DatabaseStatusItem& item, size_t i)
{
    // The empty string is static because a reference is handed back: it must outlive the call when
    // the item has no such argument.
    static const std::string none;
    return i < item.args.size() ? item.args[i] : none;
}

// "T"."C" (how the engine names a column in a validation error) -> T, C.
bool SplitQualifiedColumn(const std::string& text, std::string& table, std::string& column)
{
    // Traced with "A"."BC" (8 characters): the separator is found at 2, so the table is substr(1,
    // 1) = A and the column is substr(5, 2) = BC. On false both outputs are left untouched.
    const auto dot = text.find("\".\"");
    if (text.size() < 5 || text.front() != '"' || text.back() != '"' || dot == std::string::npos)
        return false;
    table = text.substr(1, dot - 1);
    column = text.substr(dot + 3, text.size() - dot - 4);
    return true;
}

} // namespace

// The first item that gives a name wins, since each case fills a name only while it is empty.
// Neither DatabaseError constructor calls this, so a status must have its names read before it is
// passed on.
void DatabaseStatus::ReadNames()
{
    for (size_t i = 0; i < items.size(); ++i) {
        const DatabaseStatusItem& item = items[i];
        // The name of an unknown object follows in the next item (isc_random).
        static const std::string none;
        // Looks one item ahead and accepts only isc_random there; for the last item the bound is
        // tested first and the name is "".
        const std::string& next = i + 1 < items.size() && items[i + 1].code == isc_random ? Arg(items[i + 1], 0) : none;
        switch (item.code) {
        case isc_unique_key_violation:
        case isc_foreign_key:
        case isc_check_constraint:
            if (constraint.empty())
                constraint = Arg(item, 0);
            if (table.empty())
                table = Arg(item, 1);
            break;
        case isc_no_dup:
            if (constraint.empty())
                constraint = Arg(item, 0);
            break;
        case isc_not_valid:
            // A successful split sets table and column together. Text of any other form is taken
            // whole as the column name.
            if (column.empty() && !SplitQualifiedColumn(Arg(item, 0), table, column))
                column = Arg(item, 0);
            break;
        case isc_dsql_relation_err:
            if (table.empty())
                table = next;
            break;
        case isc_dsql_field_err:
            if (column.empty())
                column = next;
            break;
        default:
            break;
        }
    }
}

// With bare codes there are no arguments to read names from, so the constraint, table and column
// of such an error stay "". The loop reads the member because the parameter has already been moved
// from.
DatabaseError::DatabaseError(const std::string& message, int sqlCode, std::vector<std::intptr_t> gdsCodes)
    : Error(message), gdsCodes_(std::move(gdsCodes))
{
    status_.sqlCode = sqlCode;
    for (std::intptr_t code : gdsCodes_)
        status_.items.push_back({code, {}});
}

// The codes are copied out of status_ so that HasCode and PrimaryCode answer alike for both
// constructors; the parameter is empty-handed after the move.
DatabaseError::DatabaseError(const std::string& message, DatabaseStatus status)
    : Error(message), status_(std::move(status))
{
    for (const DatabaseStatusItem& item : status_.items)
        gdsCodes_.push_back(item.code);
}

// Searches all the codes and not only the primary one, because Firebird often puts a general error
// first and the telling one after it.
bool DatabaseError::HasCode(std::intptr_t code) const
{
    return std::find(gdsCodes_.begin(), gdsCodes_.end(), code) != gdsCodes_.end();
}

bool IsConnectionLostCode(std::intptr_t code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_net_server_shutdown:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

std::string ConnectRefusalAdvice(const DatabaseError& e)
{
    if (e.HasCode(isc_already_opened))
        return "Baza danych jest otwarta przez inny program lub serwer bazy danych pracujący w innym trybie, "
               "dlatego ten program nie może jej teraz otworzyć." +
               std::string(kMessageLineBreak) +
               "Proszę zamknąć pozostałe programy korzystające z tego pliku bazy i zalogować się ponownie "
               "albo połączyć wszystkie stanowiska przez serwer bazy danych (w profilu bazy adres serwera, "
               "np. localhost:/ścieżka/baza.fdb).";
    return {};
}

const DatabaseError* FindDatabaseError(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DatabaseError*>(&e))
        return db;
    // Only one level of causes is searched: an ApplyError found among the causes ends in the
    // catch-all below and is not opened in turn.
    const auto* apply = dynamic_cast<const ApplyError*>(&e);
    if (!apply)
        return nullptr;
    for (const std::exception_ptr& cause : apply->Causes()) {
        if (!cause)
            continue;
        // The object behind the pointer lives as long as the ApplyError holds it.
        try {
            // An exception_ptr shows its type only when rethrown. A cause of another type is
            // swallowed so that the search goes on to the next one.
            std::rethrow_exception(cause);
        } catch (const DatabaseError& db) {
            return &db;
        } catch (...) {
        }
    }
    return nullptr;
}

std::string ViolatedConstraint(const std::exception& e)
{
    const DatabaseError* db = FindDatabaseError(e);
    return db ? db->ConstraintName() : std::string();
}

bool IsWriteConflict(const std::exception& e)
{
    const DatabaseError* db = FindDatabaseError(e);
    return db && (db->HasCode(isc_update_conflict) || db->HasCode(isc_deadlock) || db->HasCode(isc_lock_conflict));
}

// The lock time-out is tested apart because IsWriteConflict does not count it, although
// UserMessageOf gives both the same text.
bool IsNumberingConflict(const std::exception& e)
{
    const DatabaseError* db = FindDatabaseError(e);
    return IsWriteConflict(e) || (db && db->HasCode(isc_lock_timeout));
}

void RethrowNumberingConflict(const std::exception& e, const std::string& message)
{
    // The bare throw raises the exception being handled, with its full type, and not a copy of e.
    // With no exception in flight it would end the program, hence the need to be called from a
    // catch block.
    if (!IsNumberingConflict(e))
        throw;
    std::vector<std::exception_ptr> causes;
    // The causes of an ApplyError are passed on flat instead of nesting it. FindDatabaseError
    // looks one level deep, so a nested one would hide the conflict from callers further out.
    if (const auto* apply = dynamic_cast<const ApplyError*>(&e))
        causes = apply->Causes();
    else
        causes.push_back(std::current_exception());
    throw ApplyError(message, std::move(causes));
}

std::string UserMessageOf(const std::exception& e)
{
    const DatabaseError* db = FindDatabaseError(e);
    if (!db)
        return e.what();
    // The order of these tests decides the text when a status carries several codes. Firebird
    // reports a truncated string under the general arithmetic exception, so these codes share one
    // message.
    if (db->HasCode(isc_string_truncation) || db->HasCode(isc_arith_except) ||
        db->HasCode(isc_numeric_out_of_range))
        return kValueTooLongMessage;
    if (IsWriteConflict(e) || db->HasCode(isc_lock_timeout))
        return kWriteConflictMessage;
    if (db->HasCode(isc_unique_key_violation) || db->HasCode(isc_no_dup))
        return kDuplicateMessage;
    if (db->HasCode(isc_foreign_key))
        return kLinkedDataMessage;
    if (db->HasCode(isc_not_valid) || db->HasCode(isc_check_constraint))
        return kInvalidValueMessage;
    // A failure our own code raised with a Polish text around the server's
    // (a lost connection, a refused login) keeps its text.
    if (dynamic_cast<const ConnectionLostError*>(db))
        return e.what();
    // Reached only when no code above matched and the error is not a lost connection.
    return kDatabaseFailureMessage;
}

} // namespace qel
