/*
 * Keeps session rows in PRACUJACY, counted resource reservations in ZASOBY and trail rows in SLAD,
 * with a transaction-long row lock in BLOKADY_ZASOBOW beside them. The connection id ties a
 * reservation to its session, so whatever removes a session row here removes its reservations in
 * the same transaction. Assigning parses the requested items, then locks a common row, clears dead
 * sessions, checks for conflicts and writes, retrying in a fresh transaction when refused. A
 * program registers its session first, since the work description and the refresh time only update
 * an existing PRACUJACY row.
 */
#include "QelSessions.h"

#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelVariant.h"

#include <ibase.h>
#include <iberror.h>

#include <optional>
#include <thread>

namespace qel {

namespace {

// Turns a key of zero or below into NULL, so "no unit" or "no key" reaches the column as NULL and
// not as 0.
Variant KeyOrNull(int key)
{
    return key > 0 ? Variant(key) : Variant();
}

// The connection's own reservation of one name. The count tells how many times it was taken, and
// so how many releases it needs before the row goes.
struct OwnRow {
    bool exclusive = false;
    int count = 0;
};

// Matches the exact name only, without the prefix rule that applies between connections: holding
// "AB" does not count as holding "A".
std::optional<OwnRow> FindOwnRow(Transaction& tr, int connectionId, const std::string& name)
{
    Statement st(tr, "SELECT TRYB, ILOSC FROM ZASOBY WHERE IDPOLACZENIA = ? AND ZASOB = ?");
    st.SetParams({Variant(connectionId), Variant(name)});
    ResultSet rs = st.Open();
    if (!rs.Next())
        return std::nullopt;
    OwnRow row;
    row.exclusive = Trim(rs.Value(0).AsString()) == "1";
    row.count = static_cast<int>(rs.Value(1).AsInteger());
    return row;
}

// Drops whole rows whatever their count, unlike ResourceRelease, which lowers the count by one. A
// mode suffix in a name is parsed off and has no effect.
void DeleteOwnReservations(Transaction& tr, int connectionId, const std::vector<std::string>& names)
{
    if (names.empty()) {
        ExecuteSql(tr, "DELETE FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(connectionId)});
        return;
    }
    for (const std::string& item : names) {
        ResourceItem r = ParseResourceItem(item);
        ExecuteSql(tr, "DELETE FROM ZASOBY WHERE IDPOLACZENIA = ? AND ZASOB = ?", {Variant(connectionId), Variant(r.name)});
    }
}

// Lists names without their modes, in request order and with repeats: "A=1", "B" and "B" joined by
// ";" give "A;B;B".
std::string JoinNames(const std::vector<ResourceItem>& items, const char* separator)
{
    std::string joined;
    for (const auto& item : items) {
        if (!joined.empty())
            joined += separator;
        joined += item.name;
    }
    return joined;
}

// Overwrites all the descriptive columns at once, so an empty action or resource text clears the
// former value to NULL. A connection without a PRACUJACY row updates nothing and raises no error.
void WriteWorkDescription(Transaction& tr, int connectionId, const std::string& action, const std::string& resources,
                          int orgUnit)
{
    ExecuteSql(tr,
               "UPDATE PRACUJACY SET DZIALANIE = ?, ZASOBY = ?, ZAKLADUKLUCZ = ?, CZAS = CURRENT_TIMESTAMP "
               "WHERE IDPOLACZENIA = ?",
               {action.empty() ? Variant() : Variant(LeftChars(action, 1)),
                resources.empty() ? Variant() : Variant(LeftChars(resources, 200)), KeyOrNull(orgUnit),
                Variant(connectionId)});
}

// One attempt in the given transaction: checks everything first, then writes.
// Returns the reason of a refusal, empty on success.
std::string AssignIn(Transaction& tr, int userKey, int connectionId, const std::vector<ResourceItem>& items,
                     const ResourceAssignOptions& options)
{
    // Assignments of all programs pass one by one: the version row is the
    // common row every assignment locks until its end.
    {
        // Rows are locked as they are fetched, so the empty loop has to read to the end. The block
        // closes the cursor, while the lock stays until the transaction ends; without it two
        // programs could both pass the checks below before either had written.
        Statement lock(tr, "SELECT RODZAJ FROM BAZA WITH LOCK");
        ResultSet rs = lock.Open();
        while (rs.Next()) {
        }
    }
    // Dead sessions go before the checks, or their leftover reservations would refuse this
    // request.
    RemoveDeadSessions(tr, connectionId);
    // Releasing comes before the checks so that a connection can swap what it holds: an exclusive
    // "A" released here may be taken again as "A=1" in the same call.
    if (options.releaseOld)
        DeleteOwnReservations(tr, connectionId, options.toRelease);

    // Every item is checked before the first write. The first conflict found ends the attempt with
    // a reason, and the caller of this function decides on rollback.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ResourceItem& item = items[i];
        // An exclusive reservation is not counted up. Holding "A" as shared and asking for "A=1",
        // or the reverse, is refused, and so is a list such as "A=1", "A"; shared on shared
        // passes.
        bool repeatedExclusive = false;
        if (auto own = FindOwnRow(tr, connectionId, item.name))
            repeatedExclusive = own->exclusive || item.exclusive;
        for (std::size_t j = 0; j < i; ++j)
            if (items[j].name == item.name && (items[j].exclusive || item.exclusive))
                repeatedExclusive = true;
        if (repeatedExclusive)
            return std::string(kExclusiveReservationError) + kMessageLineBreak + JoinNames(items, kMessageLineBreak);

        // The query selects names related as prefixes in either direction, and ResourcesConflict
        // then decides by mode. The cast gives the parameter a type where it stands on the left of
        // STARTING WITH; its length of 100 matches the limit set in ResourceAssign.
        Statement st(tr,
                     "SELECT ZASOB, TRYB FROM ZASOBY WHERE IDPOLACZENIA <> ? AND "
                     "(ZASOB = ? OR ZASOB STARTING WITH ? OR CAST(? AS VARCHAR(100)) STARTING WITH ZASOB)");
        st.SetParams({Variant(connectionId), Variant(item.name), Variant(item.name), Variant(item.name)});
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string held = rs.Value(0).AsString();
            bool heldExclusive = Trim(rs.Value(1).AsString()) == "1";
            if (ResourcesConflict(held, heldExclusive, item.name, item.exclusive))
                return "Zasób " + item.name + " jest zarezerwowany przez inne połączenie";
        }
    }

    // The lookup is repeated for each item because an earlier one may have just made the row: "A",
    // "A" inserts with count 1, then raises it to 2. Only shared repeats get this far, so the
    // stored mode needs no change.
    for (const ResourceItem& item : items) {
        if (FindOwnRow(tr, connectionId, item.name))
            ExecuteSql(tr, "UPDATE ZASOBY SET ILOSC = COALESCE(ILOSC, 1) + 1 WHERE IDPOLACZENIA = ? AND ZASOB = ?",
                       {Variant(connectionId), Variant(item.name)});
        else
            ExecuteSql(tr, "INSERT INTO ZASOBY (ZASOB, OSOBA, IDPOLACZENIA, TRYB, ILOSC) VALUES (?, ?, ?, ?, 1)",
                       {Variant(item.name), Variant(userKey), Variant(connectionId),
                        Variant(std::string(item.exclusive ? "1" : "0"))});
    }
    if (options.toWorkDesc)
        WriteWorkDescription(tr, connectionId, options.action, JoinNames(items, ";"), options.orgUnit);
    return {};
}

} // namespace

// The last "=" separates the mode, so a name may itself contain one: "A=B=1" is "A=B" exclusive.
// Anything but "1" after it means shared, which makes "A=B" the name "A" in shared mode.
ResourceItem ParseResourceItem(const std::string& item)
{
    ResourceItem result;
    std::size_t eq = item.rfind('=');
    if (eq == std::string::npos) {
        result.name = Trim(item);
        return result;
    }
    result.name = Trim(item.substr(0, eq));
    result.exclusive = Trim(item.substr(eq + 1)) == "1";
    return result;
}

bool ResourcesConflict(const std::string& heldName, bool heldExclusive, const std::string& wantedName,
                       bool wantedExclusive)
{
    if (!heldExclusive && !wantedExclusive)
        return false;
    // An empty string is a prefix of every name, so without this test an empty name would collide
    // with everything.
    if (heldName.empty() || wantedName.empty())
        return false;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "AB" held and "A" wanted collide, as do "A" held and "AB" wanted; "AB" and "AC" do
    // not.
    return heldName.rfind(wantedName, 0) == 0 || wantedName.rfind(heldName, 0) == 0;
}

// Names are validated before any database work, and blank ones are skipped. An empty list is still
// a full run: it can release old reservations and write the work description.
bool ResourceAssign(Connection& connection, int userKey, int connectionId, const std::vector<std::string>& resources,
                    const ResourceAssignOptions& options, std::string* failure, Transaction* openTransaction)
{
    std::vector<ResourceItem> items;
    for (const std::string& r : resources) {
        ResourceItem item = ParseResourceItem(r);
        if (item.name.empty())
            continue;
        if (item.name.size() > 100) {
            if (failure)
                *failure = "Zbyt długa nazwa zasobu : " + item.name;
            return false;
        }
        items.push_back(std::move(item));
    }
    std::string reason;
    // In the caller's transaction nothing is committed or rolled back here. Exceptions become a
    // false result with a reason, and deletions made before a refusal stay pending, so the caller
    // must look at the result before committing.
    if (openTransaction) {
        try {
            reason = AssignIn(*openTransaction, userKey, connectionId, items, options);
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (failure)
            *failure = reason;
        return reason.empty();
    }
    // Zero or negative attempts still give one try.
    const int attempts = options.attempts > 0 ? options.attempts : 1;
    // Each attempt starts its own transaction, so it can see what others have released since. A
    // refusal is retried just like an error, and with the default options three attempts include
    // two pauses of 200 ms, none after the last.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            Transaction tr(connection);
            reason = AssignIn(tr, userKey, connectionId, items, options);
            if (reason.empty()) {
                // The commit stands inside the try, so a failing commit counts as a failed attempt
                // and success is reported only after it.
                tr.Commit();
                if (failure)
                    failure->clear();
                return true;
            }
            tr.Rollback();
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (attempt < attempts && options.retryPause.count() > 0)
            std::this_thread::sleep_for(options.retryPause);
    }
    if (failure)
        *failure = reason;
    return false;
}

bool ResourceAssign(TQelProgram& program, const std::vector<std::string>& resources,
                    const ResourceAssignOptions& options, std::string* failure)
{
    if (!program.Database()) {
        if (failure)
            *failure = "Brak połączenia z bazą danych";
        return false;
    }
    return ResourceAssign(*program.Database(), program.UserKey(), program.ConnectionId(), resources, options, failure);
}

// Runs in its own transaction, so the release and the work description are committed together. It
// undoes one assignment per listed name: a count of 3 becomes 2, a count of 1 deletes the row.
void ResourceRelease(Connection& connection, int /*userKey*/, int connectionId, const std::vector<std::string>& resources,
                     bool toWorkDesc, const std::string& action, int orgUnit)
{
    Transaction tr(connection);
    bool any = false;
    for (const std::string& r : resources) {
        ResourceItem item = ParseResourceItem(r);
        if (item.name.empty())
            continue;
        // Set for a usable name even when nothing is held under it; otherwise releasing a name
        // that is not held would fall through to deleting everything below.
        any = true;
        auto own = FindOwnRow(tr, connectionId, item.name);
        if (!own)
            continue;
        if (own->count > 1)
            ExecuteSql(tr, "UPDATE ZASOBY SET ILOSC = ILOSC - 1 WHERE IDPOLACZENIA = ? AND ZASOB = ?",
                       {Variant(connectionId), Variant(item.name)});
        else
            ExecuteSql(tr, "DELETE FROM ZASOBY WHERE IDPOLACZENIA = ? AND ZASOB = ?",
                       {Variant(connectionId), Variant(item.name)});
    }
    // Reached with an empty list, but also with a list of blank names only. All reservations of
    // the connection then go, whatever their counts.
    if (!any)
        ExecuteSql(tr, "DELETE FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(connectionId)});
    if (toWorkDesc)
        WriteWorkDescription(tr, connectionId, action, std::string(), orgUnit);
    tr.Commit();
}

void ResourceRelease(TQelProgram& program, const std::vector<std::string>& resources, bool toWorkDesc,
                     const std::string& action, int orgUnit)
{
    if (program.Database())
        ResourceRelease(*program.Database(), program.UserKey(), program.ConnectionId(), resources, toWorkDesc, action,
                        orgUnit);
}

// Only reads, so dead sessions are not cleared first and their reservations can still appear. The
// left join keeps a reservation whose session row is missing.
std::vector<ResourceHolder> ResourceHolders(Connection& connection, const std::string& name, int exceptConnectionId)
{
    std::vector<ResourceHolder> holders;
    Transaction tr(connection, {TransactionMode::ReadOnly});
    Statement st(tr,
                 "SELECT Z.OSOBA, P.OSOBYNAZWA, Z.IDPOLACZENIA, Z.ZASOB, Z.TRYB FROM ZASOBY Z "
                 "LEFT JOIN PRACUJACY P ON P.IDPOLACZENIA = Z.IDPOLACZENIA "
                 "WHERE Z.IDPOLACZENIA <> ? AND (Z.ZASOB = ? OR Z.ZASOB STARTING WITH ? "
                 "OR CAST(? AS VARCHAR(100)) STARTING WITH Z.ZASOB) ORDER BY Z.IDPOLACZENIA, Z.ZASOB");
    st.SetParams({Variant(exceptConnectionId), Variant(name), Variant(name), Variant(name)});
    ResultSet rs = st.Open();
    while (rs.Next()) {
        ResourceHolder h;
        h.personKey = static_cast<int>(rs.Value(0).AsInteger());
        h.login = Trim(rs.Value(1).AsString());
        h.connectionId = static_cast<int>(rs.Value(2).AsInteger());
        h.resource = rs.Value(3).AsString();
        h.exclusive = Trim(rs.Value(4).AsString()) == "1";
        holders.push_back(std::move(h));
    }
    rs.Close();
    tr.Commit();
    return holders;
}

// Works in the caller's transaction and takes effect with its commit. The own connection is
// excluded.
int RemoveDeadSessions(Transaction& tr, int ownConnectionId, int staleSeconds)
{
    std::vector<int> dead;
    {
        // The age is taken from the first filled column of ODSWIEZANO, CZAS and OTWARCIEBAZY and
        // must exceed the limit: with 600, a session silent for 600 seconds stays and one silent
        // for 601 goes. If all three are NULL the comparison is unknown, so age alone never
        // removes that row.
        Statement st(tr,
                     "SELECT P.IDPOLACZENIA FROM PRACUJACY P WHERE P.IDPOLACZENIA <> ? "
                     "AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = P.IDPOLACZENIA) "
                     "AND (UPPER(TRIM(P.OSOBYNAZWA)) = CURRENT_USER OR CURRENT_USER = 'SYSDBA' "
                     "OR CURRENT_USER = (SELECT TRIM(MON$OWNER) FROM MON$DATABASE) "
                     "OR DATEDIFF(SECOND FROM COALESCE(P.ODSWIEZANO, P.CZAS, P.OTWARCIEBAZY) TO CURRENT_TIMESTAMP) > ?)");
        st.SetParams({Variant(ownConnectionId), Variant(staleSeconds)});
        ResultSet rs = st.Open();
        while (rs.Next())
            dead.push_back(static_cast<int>(rs.Value(0).AsInteger()));
    }
    // The ids were collected first, so the cursor over PRACUJACY is closed before its rows are
    // deleted.
    for (int id : dead) {
        ExecuteSql(tr, "DELETE FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id)});
        ExecuteSql(tr, "DELETE FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(id)});
    }
    return static_cast<int>(dead.size());
}

// Cleaning and inserting share one transaction, so the new session appears together with the
// removal of old rows under its id.
void RegisterSession(Connection& connection, const SessionRow& row)
{
    Transaction tr(connection);
    // Sessions of programs that ended without logging out (killed, a lost
    // machine) go with their locks as soon as the next program starts.
    RemoveDeadSessions(tr, row.connectionId);
    // A row left by an earlier attachment with the same id cannot be live.
    ExecuteSql(tr, "DELETE FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(row.connectionId)});
    ExecuteSql(tr, "DELETE FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(row.connectionId)});
    // ODSWIEZANO starts at the current time, so a new session counts as just reported for programs
    // that cannot see its attachment.
    ExecuteSql(tr,
               "INSERT INTO PRACUJACY (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, KOMPUTER, PROGRAMUID, "
               "DZIALANIE, CZAS, ODSWIEZANO, ZAKLADUKLUCZ) VALUES (?, ?, ?, ?, ?, ?, 'O', CURRENT_TIMESTAMP, "
               "CURRENT_TIMESTAMP, ?)",
               {Variant(row.personKey), Variant::FromDateTime(row.openedAt), Variant(row.connectionId),
                Variant(LeftChars(row.login, 40)), Variant(LeftChars(row.computer, 20)),
                Variant(LeftChars(row.programId, 20)), KeyOrNull(row.orgUnit)});
    tr.Commit();
}

void UnregisterSession(Connection& connection, int connectionId)
{
    Transaction tr(connection);
    ExecuteSql(tr, "DELETE FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(connectionId)});
    ExecuteSql(tr, "DELETE FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(connectionId)});
    tr.Commit();
}

// Refreshes the time RemoveDeadSessions looks at first. A session out of other users' sight has to
// call this more often than their stale limit, or they delete it with its reservations. A row
// already deleted is not brought back.
void TouchSession(Connection& connection, int connectionId)
{
    Transaction tr(connection);
    ExecuteSql(tr, "UPDATE PRACUJACY SET ODSWIEZANO = CURRENT_TIMESTAMP WHERE IDPOLACZENIA = ?", {Variant(connectionId)});
    tr.Commit();
}

// Not a pure query: dead sessions are deleted first and that deletion is committed, so the result
// leaves them out.
std::vector<SessionRow> OtherSessionsOfPerson(Connection& connection, int personKey, int ownConnectionId,
                                              int staleSeconds)
{
    std::vector<SessionRow> rows;
    Transaction tr(connection);
    RemoveDeadSessions(tr, ownConnectionId, staleSeconds);
    {
        Statement st(tr,
                     "SELECT OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, KOMPUTER, PROGRAMUID, ZAKLADUKLUCZ "
                     "FROM PRACUJACY WHERE OSOBYKLUCZ = ? AND IDPOLACZENIA <> ?");
        st.SetParams({Variant(personKey), Variant(ownConnectionId)});
        ResultSet rs = st.Open();
        while (rs.Next()) {
            SessionRow r;
            r.personKey = static_cast<int>(rs.Value(0).AsInteger());
            r.openedAt = rs.Value(1).AsDateTime();
            r.connectionId = static_cast<int>(rs.Value(2).AsInteger());
            r.login = Trim(rs.Value(3).AsString());
            r.computer = Trim(rs.Value(4).AsString());
            r.programId = Trim(rs.Value(5).AsString());
            r.orgUnit = static_cast<int>(rs.Value(6).AsInteger());
            rows.push_back(std::move(r));
        }
    }
    tr.Commit();
    return rows;
}

// Uses its own transaction, so the row survives a rollback of the caller's work. A connection time
// of 0 is passed as NULL, which COALESCE replaces with the current time.
bool ToTrace(Connection& connection, int userKey, const std::string& type, const std::string& info,
             const std::string& programId, int orgUnit, int key, const std::string& code, TDateTime connectionTime)
{
    try {
        Transaction tr(connection);
        ExecuteSql(tr,
                   "INSERT INTO SLAD (KLUCZ, OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ, INFO) "
                   "VALUES (?, ?, COALESCE(?, CURRENT_TIMESTAMP), CURRENT_TIMESTAMP, ?, ?, ?, ?, ?)",
                   {KeyOrNull(key), Variant(userKey),
                    connectionTime > 0 ? Variant::FromDateTime(connectionTime) : Variant(),
                    Variant(LeftChars(type, 1)), Variant(LeftChars(code, 1)), Variant(LeftChars(programId, 20)),
                    KeyOrNull(orgUnit), info.empty() ? Variant() : Variant(info)});
        tr.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ToTrace(TQelProgram& program, const std::string& type, const std::string& info, const std::string& code)
{
    // Without a database or a logged-in user no row is attempted, and false is returned as for a
    // failed write.
    if (!program.Database() || program.UserKey() <= 0)
        return false;
    return ToTrace(*program.Database(), program.UserKey(), type, info, program.ProgramId(), program.OrgUnitKey(), 0,
                   code, program.ConnectionTime());
}

// Locks by exact name, with no prefix rule. The row is created on first use, so names need no
// preparation.
void LockResourceInTransaction(TdmSystem& system, const std::string& name)
{
    // The row lock lasts only as long as its transaction, so an open write transaction is required
    // before anything is touched.
    if (!system.WriteTransactionOpen(false))
        throw Error("Blokada zasobu " + name + " poza transakcją");
    // The row's update holds it until the end of the transaction. A holder
    // that committed meanwhile leaves an update conflict (or, for a row it
    // made, a duplicate): the next try takes the row it committed.
    constexpr int kTries = 5;
    // The loop ends only by return or throw: a conflict or duplicate on tries 1 to 4 goes round
    // again, while the fifth, or any other error at once, is rethrown unchanged.
    for (int attempt = 1;; ++attempt) {
        try {
            system.GeneralProvider().Execute(
                "UPDATE OR INSERT INTO BLOKADY_ZASOBOW (ZASOB) VALUES (?) MATCHING (ZASOB)", {Variant(name)});
            return;
        } catch (const std::exception& e) {
            const DatabaseError* db = FindDatabaseError(e);
            const bool again = db && (db->HasCode(isc_update_conflict) || db->HasCode(isc_unique_key_violation));
            if (!again || attempt == kTries)
                throw;
        }
    }
}

} // namespace qel
