#pragma once
// Sessions (PRACUJACY), resource locks (ZASOBY) and the activity trail (SLAD).
// Programs never call one another; they meet in these tables.
#include "QelDateTime.h"

#include <chrono>
#include <string>
#include <vector>

namespace qel {

class Connection;
class Transaction;
class TQelProgram;
class TdmSystem;

// Trail types (SladuTyp) and codes (SladuKod).
inline constexpr const char* kTraceOpen = "O";
inline constexpr const char* kTraceClose = "Z";
inline constexpr const char* kTraceDelete = "D";
inline constexpr const char* kTraceInternet = "I";
inline constexpr const char* kTraceUnblock = "X";
inline constexpr const char* kTraceOther = "U";
inline constexpr const char* kTraceCorrect = "P";
inline constexpr const char* kTraceFailed = "B";

// The INFO of the row the administrator's deletion of old trail rows leaves
// (type "U", code "P") begins so; a user whose own rows went with it counts
// his inactivity from that row.
inline constexpr const char* kTracePurgeInfo = "Usunięto ślad działań użytkowników do dnia ";

inline constexpr const char* kExclusiveReservationError = "Błąd rezerwacji zasobów na wyłączność";

// A session whose attachment is gone from MON$ATTACHMENTS is dead at once
// when the engine shows this connection every attachment of that session's
// login (the same login, SYSDBA, the database's owner); another user's
// attachments are out of sight, so such a session is taken for dead only
// when it has not reported for this long.
inline constexpr int kDeadSessionSeconds = 600;

// One requested item: "name=1" exclusive, "name=0" or "name" shared.
struct ResourceItem {
    std::string name;
    bool exclusive = false;
};
ResourceItem ParseResourceItem(const std::string& item);

// Two reservations of different connections collide: the same name, or one
// name the beginning of the other, with either of them exclusive.
bool ResourcesConflict(const std::string& heldName, bool heldExclusive, const std::string& wantedName,
                       bool wantedExclusive);

struct ResourceAssignOptions {
    std::vector<std::string> toRelease;   // with releaseOld; empty = every reservation
    bool releaseOld = false;
    bool toWorkDesc = false;              // write action, resources and unit into PRACUJACY
    std::string action;                   // PracujacegoTyp code
    int orgUnit = 0;
    int attempts = 3;
    std::chrono::milliseconds retryPause{200};
};

// Reserves the resources for the connection. A conflict or error rolls back
// and is retried; false after the last attempt, no message shown (the reason
// goes to *failure when given). Runs in the open transaction when one is
// given (no retry then), else in its own.
bool ResourceAssign(Connection& connection, int userKey, int connectionId, const std::vector<std::string>& resources,
                    const ResourceAssignOptions& options = {}, std::string* failure = nullptr,
                    Transaction* openTransaction = nullptr);
bool ResourceAssign(TQelProgram& program, const std::vector<std::string>& resources,
                    const ResourceAssignOptions& options = {}, std::string* failure = nullptr);

// Lowers the count of each listed reservation of the connection, deleting it
// at one; an empty list deletes them all. Nothing held is no error.
void ResourceRelease(Connection& connection, int userKey, int connectionId, const std::vector<std::string>& resources,
                     bool toWorkDesc = false, const std::string& action = std::string(), int orgUnit = 0);
void ResourceRelease(TQelProgram& program, const std::vector<std::string>& resources, bool toWorkDesc = false,
                     const std::string& action = std::string(), int orgUnit = 0);

// Takes the named resource of the main database for the module's open write
// transaction until that commits or rolls back: a number series drawn as
// highest + 1, say. Another transaction taking the same name waits for this
// one to end and then holds it, seeing what this one committed. Raises
// outside a write transaction, and when the holder keeps it past the lock
// wait. Unlike the reservations above it is no session's and needs no
// release.
void LockResourceInTransaction(TdmSystem& system, const std::string& name);

struct ResourceHolder {
    int personKey = 0;
    std::string login;          // PRACUJACY.OSOBYNAZWA
    int connectionId = 0;
    std::string resource;
    bool exclusive = false;
};
// Reservations of other connections that collide with the name in any mode
// (the same name or one the beginning of the other).
std::vector<ResourceHolder> ResourceHolders(Connection& connection, const std::string& name, int exceptConnectionId = 0);

// Deletes sessions (and their reservations) whose attachment is gone (see
// kDeadSessionSeconds; staleSeconds for those out of sight). Returns the
// sessions removed.
int RemoveDeadSessions(Transaction& transaction, int ownConnectionId, int staleSeconds = kDeadSessionSeconds);

struct SessionRow {
    int personKey = 0;
    TDateTime openedAt = 0;
    int connectionId = 0;
    std::string login;
    std::string computer;
    std::string programId;
    int orgUnit = 0;
};
void RegisterSession(Connection& connection, const SessionRow& row);
// Deletes the session row and every reservation of the connection.
void UnregisterSession(Connection& connection, int connectionId);
// PRACUJACY.ODSWIEZANO = now.
void TouchSession(Connection& connection, int connectionId);
// Live sessions of a person other than this connection (dead ones are not counted).
std::vector<SessionRow> OtherSessionsOfPerson(Connection& connection, int personKey, int ownConnectionId,
                                              int staleSeconds = kDeadSessionSeconds);

// One trail row; database failures are swallowed (false) so that tracing
// never breaks the work. KLUCZ 0 = taken by the trigger.
bool ToTrace(Connection& connection, int userKey, const std::string& type, const std::string& info,
             const std::string& programId, int orgUnit, int key, const std::string& code, TDateTime connectionTime);
bool ToTrace(TQelProgram& program, const std::string& type, const std::string& info,
             const std::string& code = kTraceCorrect);

} // namespace qel
