/*
 * Brings a Firebird database from one version to the next by running SQL scripts whose file names
 * carry the version range, and creates new databases from a creation script. An upgrade reads the
 * database version, picks the scripts starting at or above it, checks that they form an unbroken
 * chain and runs them in order. Progress is kept in a one-row table inside the database, so an
 * interrupted script can go on after its last recorded statement. Versions are doubles, compared
 * as whole hundredths throughout. The progress table must exist before a script is run with
 * recording, and grants on it are withdrawn before the first script and after each one.
 */
#include "UpdaterCore.h"

#include "QelIndexStatistics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSqlScript.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// The two characters at 1-based position `pos` as a decimal number; 0 when
// the name is too short or they are not digits.
int TwoDigitsAt(const std::string& name, size_t pos) {
    // Position 8 needs at least nine characters, since the number covers positions 8 and 9.
    if (name.size() < pos + 1) return 0;
    const std::string part = name.substr(pos - 1, 2);
    if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(part);
}

std::string UpperAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Binary mode keeps the line endings as stored, so the checksum taken later depends on the file
// and not on the platform's text translation. On failure text is left as it was; an empty file
// succeeds with empty text.
bool ReadWholeFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return false;
    text = content.str();
    // A byte-order mark left by a Windows editor is not part of the SQL.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return true;
}

// The name is compared as stored in the system table, so a table created with an unquoted name
// must be given in upper case.
bool TableExists(Connection& connection, const std::string& table) {
    Transaction tr(connection, {TransactionMode::ReadOnly});
    const Variant found =
        QueryValue(tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {Variant(table)});
    tr.Commit();
    return found.AsInteger() > 0;
}

} // namespace

// The name is read by position: B, two digits of major version, a separator, two digits of start,
// a separator, two digits of end. "B05_10_20.sql" gives 5.10 to 5.20. A missing or zero end means
// the next major version, so "B05_90.sql" gives 5.90 to 6.00. The separators are not checked. A
// start of zero, or an end not above the start, means the file is not an update script.
std::optional<ScriptVersions> ParseScriptName(const std::string& fileName) {
    if (fileName.empty() || (fileName[0] != 'B' && fileName[0] != 'b')) return std::nullopt;
    const int major = TwoDigitsAt(fileName, 2);
    const int from = TwoDigitsAt(fileName, 5);
    const int to = TwoDigitsAt(fileName, 8);
    ScriptVersions v;
    v.from = major + from / 100.0;
    v.to = to > 0 ? major + to / 100.0 : major + 1.0;
    if (VersionHundredths(v.from) <= 0 || VersionHundredths(v.to) <= VersionHundredths(v.from)) return std::nullopt;
    return v;
}

// Rounding makes versions comparable: 1.15 * 100 comes out just below 115 in binary floating
// point, and truncation would turn it into 114.
long long VersionHundredths(double version) { return std::llround(version * 100.0); }

std::string FormatVersion(double version) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", version);
    return text;
}

// Files that are not regular, lack the .sql extension in either case, have no version range in
// their name or cannot be read are left out without an error. A folder that cannot be opened gives
// an empty list.
std::vector<UpdateScript> LoadScriptsFromFolder(const std::string& folder) {
    std::vector<UpdateScript> scripts;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return scripts;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        if (UpperAscii(path.extension().string()) != ".SQL") continue;
        if (!it->is_regular_file(ec)) continue;
        const std::string name = path.filename().string();
        const auto versions = ParseScriptName(name);
        if (!versions) continue;
        UpdateScript script;
        script.Skrypt = name;
        script.Ver_pocz = versions->from;
        script.Ver_kon = versions->to;
        if (!ReadWholeFile(path, script.SQL)) continue;
        scripts.push_back(std::move(script));
    }
    // Ignoring case keeps "b05_20" after "B05_10", so with two-digit fields and the same
    // separators name order is version order, which CheckScriptChain relies on. The second
    // comparison settles names that differ in case alone, so the order does not depend on the
    // directory listing.
    std::sort(scripts.begin(), scripts.end(), [](const UpdateScript& a, const UpdateScript& b) {
        const std::string ua = UpperAscii(a.Skrypt), ub = UpperAscii(b.Skrypt);
        return ua != ub ? ua < ub : a.Skrypt < b.Skrypt;
    });
    return scripts;
}

// Selection goes by the start version alone. At 5.20 a script 5.10 - 5.20 is dropped and 5.20 -
// 5.30 is kept; the input order is preserved.
std::vector<UpdateScript> ScriptsFromVersion(const std::vector<UpdateScript>& scripts, double wersja) {
    std::vector<UpdateScript> shown;
    for (const UpdateScript& s : scripts)
        if (VersionHundredths(s.Ver_pocz) >= VersionHundredths(wersja)) shown.push_back(s);
    return shown;
}

// Takes the start of the first script and the end of the last, so the list must already be sorted.
// Gaps in between do not show.
std::string ScriptRangeText(const std::vector<UpdateScript>& scripts) {
    if (scripts.empty()) return {};
    return FormatVersion(scripts.front().Ver_pocz) + " - " + FormatVersion(scripts.back().Ver_kon);
}

// The row with the lowest RODZAJ decides; further rows are ignored. An empty table is an error,
// because no upgrade can be chosen without a starting version.
DatabaseVersion ReadDatabaseVersion(Connection& connection) {
    Transaction tr(connection, {TransactionMode::ReadOnly});
    Statement st(tr, "SELECT WERSJA, PROGRAMY, KODOWANIE FROM BAZA ORDER BY RODZAJ");
    ResultSet rows = st.Open();
    DatabaseVersion version;
    if (!rows.Next()) throw Error("Brak wersji bazy danych w tabeli Baza");
    version.wersja = rows.Value(0u).AsFloat();
    version.programy = rows.Value(1u).AsFloat();
    version.kodowanie = rows.Value(2u).AsString();
    rows.Close();
    tr.Commit();
    return version;
}

int CountSessions(Connection& connection) {
    // A database just made by the creation step has no session table yet.
    if (!TableExists(connection, "PRACUJACY")) return 0;
    Transaction tr(connection, {TransactionMode::ReadOnly});
    const Variant count = QueryValue(tr, "SELECT COUNT(*) FROM Pracujacy");
    tr.Commit();
    return static_cast<int>(count.AsInteger());
}

namespace {

// Common path of creation and upgrade: split the text, then execute from startAt, a count of
// statements already done. The whole text is split before anything is executed, so a syntax error
// near the end leaves the database untouched. That error is thrown again with the file name and
// line in front.
void RunScript(SqlScriptTarget& target, const std::string& fileName, const std::string& sql, SqlScriptUse use,
               const std::function<void(const std::string&)>& status, size_t startAt,
               const std::function<void(size_t)>& statementDone) {
    std::vector<SqlScriptStatement> statements;
    try {
        statements = SplitSqlScript(sql, use);
    } catch (const SqlScriptSyntaxError& e) {
        throw SqlScriptSyntaxError(e.line(), fileName + ", linia " + std::to_string(e.line()) + ": " + e.detail());
    }

    int commitErrors = 0;
    SqlScriptHooks hooks;
    hooks.output = status;
    hooks.error = [&](const std::string& line) {
        // isql's COMMIT with no transaction open: harmless, go on.
        if (line.find("-901") != std::string::npos &&
            line.find("expecting explicit transaction start") != std::string::npos) {
            // Returning true lets the run continue. The tolerated errors are counted so that they
            // can be told apart from real ones in the result below.
            ++commitErrors;
            return true;
        }
        throw Error(std::string(kExecutionErrorMessage) + fileName + kMessageLineBreak + line);
    };
    hooks.statementDone = statementDone;
    const SqlScriptRunResult result = RunSqlScript(statements, target, hooks, startAt);
    // Other SQL errors have already left through the hook as exceptions. What remains is a run
    // that stopped with more errors than the tolerated ones, and it ends without a message.
    if (!result.completed && result.errorCount > commitErrors) throw SilentAbort();
}

// One row, key 1: the record of the script being run.
constexpr const char* kWriteProgress =
    "UPDATE OR INSERT INTO POSTEP_AKTUALIZACJI (ID, SKRYPT, SUMA, INSTRUKCJE, ZAPISANO) "
    "VALUES (1, ?, ?, ?, CURRENT_TIMESTAMP) MATCHING (ID)";

} // namespace

void RunScriptText(Connection& connection, const std::string& fileName, const std::string& sql,
                   const std::function<void(const std::string&)>& status) {
    FirebirdScriptTarget target(connection);
    RunScriptText(target, fileName, sql, status);
}

// Runs from the first statement and records no progress, so an interrupted run through here cannot
// be resumed.
void RunScriptText(SqlScriptTarget& target, const std::string& fileName, const std::string& sql,
                   const std::function<void(const std::string&)>& status) {
    RunScript(target, fileName, sql, SqlScriptUse::Upgrade, status, 0, {});
}

// Throws unless the first script starts at the database's version and each later one starts where
// its predecessor ends. After 5.10 - 5.20, a start of 5.30 is reported as a missing script and a
// start of 5.15 as an overlap. An empty list passes.
void CheckScriptChain(const std::vector<UpdateScript>& scripts, double wersja) {
    if (scripts.empty()) return;
    if (VersionHundredths(scripts.front().Ver_pocz) != VersionHundredths(wersja)) throw Error(kVersionMismatchMessage);
    for (size_t i = 1; i < scripts.size(); ++i) {
        const UpdateScript& before = scripts[i - 1];
        const UpdateScript& next = scripts[i];
        const long long end = VersionHundredths(before.Ver_kon);
        const long long start = VersionHundredths(next.Ver_pocz);
        if (start == end) continue;
        const std::string pair = before.Skrypt + " (" + FormatVersion(before.Ver_pocz) + " - " +
                                 FormatVersion(before.Ver_kon) + "), " + next.Skrypt + " (" +
                                 FormatVersion(next.Ver_pocz) + " - " + FormatVersion(next.Ver_kon) + ")";
        throw Error(std::string(kVersionMismatchMessage) + kMessageLineBreak +
                    (start > end ? "Brak skryptu między " : "Skrypty zachodzą na siebie: ") + pair);
    }
}

std::string VersionNotSetMessage(const UpdateScript& script, double found) {
    return "Skrypt " + script.Skrypt + " nie ustawił wersji bazy danych " + FormatVersion(script.Ver_kon) +
           " (wersja bazy danych: " + FormatVersion(found) + ")";
}

// Can be called repeatedly: an existing table is left alone together with its row, which a resumed
// run needs.
void EnsureProgressRecord(Connection& connection) {
    if (TableExists(connection, kProgressTable)) return;
    Transaction tr(connection);
    ExecuteSql(tr,
               "CREATE TABLE POSTEP_AKTUALIZACJI (\n"
               "  ID          SMALLINT NOT NULL,\n"
               "  SKRYPT      VARCHAR(50) NOT NULL,\n"
               "  SUMA        VARCHAR(40) NOT NULL,\n"
               "  INSTRUKCJE  INTEGER NOT NULL,\n"
               "  ZAPISANO    TIMESTAMP,\n"
               "  CONSTRAINT PK_POSTEP_AKTUALIZACJI PRIMARY KEY (ID)\n"
               ")");
    tr.Commit();
}

namespace {

// Scripts grant the programs' role every table of the database; the record
// is the updater's alone (a program user could otherwise make an upgrade
// leave statements out), so whatever a script granted on it is taken back.
void KeepProgressRecordPrivate(Connection& connection) {
    // The statements are collected first, so the query on the privileges is closed and committed
    // before the first REVOKE changes them.
    std::vector<std::string> revokes;
    {
        Transaction tr(connection, {TransactionMode::ReadOnly});
        Statement st(tr,
                     "SELECT DISTINCT TRIM(P.RDB$USER), P.RDB$USER_TYPE FROM RDB$USER_PRIVILEGES P "
                     "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
                     "WHERE P.RDB$RELATION_NAME = ? AND P.RDB$USER <> R.RDB$OWNER_NAME "
                     "AND P.RDB$USER_TYPE IN (8, 13)");
        st.SetParam(0u, Variant(kProgressTable));
        ResultSet rows = st.Open();
        while (rows.Next()) {
            // Each quote inside the name is doubled, and the search goes on two places later to
            // skip the pair: a"b becomes a""b.
            std::string name = rows.Value(0u).AsString();
            // The grantee's name as a quoted identifier.
            for (size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at + 2))
                name.insert(at, 1, '"');
            const bool role = rows.Value(1u).AsInteger() == 13;
            revokes.push_back(std::string("REVOKE ALL ON ") + kProgressTable + " FROM " + (role ? "ROLE" : "USER") +
                              " \"" + name + "\"");
        }
        rows.Close();
        tr.Commit();
    }
    for (const std::string& revoke : revokes) {
        Transaction tr(connection);
        ExecuteSql(tr, revoke);
        tr.Commit();
    }
}

int OrphanedRelationPages(Connection& connection) {
    Transaction tr(connection, {TransactionMode::ReadOnly});
    const Variant count = QueryValue(tr,
                                     "SELECT COUNT(*) FROM RDB$PAGES P WHERE P.RDB$RELATION_ID IS NOT NULL AND "
                                     "NOT EXISTS (SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = "
                                     "P.RDB$RELATION_ID)");
    tr.Commit();
    return static_cast<int>(count.AsInteger());
}

// A process killed while the engine committed a CREATE TABLE leaves the new
// table's pages registered under a relation number that the next CREATE
// TABLE gets again; its index then cannot be made ("cannot create index")
// and the script can never be run again. A table made and dropped at once
// takes that number and its drop gives the pages back.
void ReclaimOrphanedRelationPages(Connection& connection) {
    // The count is taken again before each round, so a database without orphaned pages gets no
    // helper table. The limit ends the loop if the rounds do not bring the count to zero.
    constexpr int kMostAttempts = 8;
    for (int attempt = 0; attempt < kMostAttempts && OrphanedRelationPages(connection) > 0; ++attempt) {
        {
            Transaction tr(connection);
            ExecuteSql(tr, "CREATE TABLE POSTEP_AKTUALIZACJI_NAPRAWA (X INTEGER)");
            tr.Commit();
        }
        Transaction tr(connection);
        ExecuteSql(tr, "DROP TABLE POSTEP_AKTUALIZACJI_NAPRAWA");
        tr.Commit();
    }
}

} // namespace

// No table and no row both give nullopt, which ResumePoint treats as a start from the beginning.
std::optional<ScriptProgress> ReadScriptProgress(Connection& connection) {
    if (!TableExists(connection, kProgressTable)) return std::nullopt;
    Transaction tr(connection, {TransactionMode::ReadOnly});
    Statement st(tr, "SELECT SKRYPT, SUMA, INSTRUKCJE FROM POSTEP_AKTUALIZACJI WHERE ID = 1");
    ResultSet rows = st.Open();
    std::optional<ScriptProgress> progress;
    if (rows.Next()) {
        progress.emplace();
        progress->skrypt = rows.Value(0u).AsString();
        progress->suma = rows.Value(1u).AsString();
        const long long done = rows.Value(2u).AsInteger();
        // A negative count would become a huge number as size_t, so it is read as zero.
        progress->instrukcje = done > 0 ? static_cast<size_t>(done) : 0;
    }
    rows.Close();
    tr.Commit();
    return progress;
}

// Both name and checksum must match. If the script was edited after the interruption, the recorded
// count may point at a different statement, so it is ignored and the script starts at 0. A record
// left by another script is ignored in the same way.
size_t ResumePoint(const std::optional<ScriptProgress>& progress, const UpdateScript& script) {
    if (!progress || progress->skrypt != script.Skrypt || progress->suma != Sha1Hex(script.SQL)) return 0;
    return progress->instrukcje;
}

void RunUpdateScripts(Connection& connection, const std::vector<UpdateScript>& scripts, double wersja,
                      const std::function<void(const std::string&)>& status) {
    UpdateRunHooks hooks;
    hooks.status = status;
    RunUpdateScripts(connection, scripts, wersja, hooks);
}

// The chain is checked before anything is written, so a wrong set of scripts changes nothing. Then
// the progress table is made ready and the leftovers of an earlier run are cleared, before the
// first script can create tables. An exception from any script stops the loop: later scripts and
// the final statistics are skipped, and the progress record stays for the next attempt.
void RunUpdateScripts(Connection& connection, const std::vector<UpdateScript>& scripts, double wersja,
                      const UpdateRunHooks& hooks) {
    if (scripts.empty()) {
        // Nothing to run: the figures are still recomputed, since the users
        // have filled the tables since the last run.
        if (hooks.status)
            hooks.status(kIndexStatisticsStatus);
        RecomputeAndRecordIndexStatistics(connection);
        return;
    }
    CheckScriptChain(scripts, wersja);
    EnsureProgressRecord(connection);
    // A run killed after a script's last commit may have left a grant, one
    // killed inside a commit pages that block the next table.
    KeepProgressRecordPrivate(connection);
    ReclaimOrphanedRelationPages(connection);

    for (const UpdateScript& script : scripts) {
        const std::string suma = Sha1Hex(script.SQL);
        // The record is read anew for each script, since the one before has overwritten the single
        // row.
        const size_t startAt = ResumePoint(ReadScriptProgress(connection), script);
        if (startAt > 0 && hooks.status)
            hooks.status("Wznowienie skryptu " + script.Skrypt + " po instrukcji " + std::to_string(startAt));
        // The count is written through the transaction the target hands over, not one opened here,
        // so the record shares the fate of the work in that transaction. Script name and checksum
        // go with it, for ResumePoint to compare.
        FirebirdScriptTarget target(connection, [&](Transaction& tr, size_t done) {
            ExecuteSql(tr, kWriteProgress,
                       {Variant(script.Skrypt), Variant(suma), Variant(static_cast<std::int64_t>(done))});
        });
        // Stays empty when the caller gave no hook; otherwise it adds the script's name to the
        // count.
        std::function<void(size_t)> statementDone;
        if (hooks.statementDone)
            statementDone = [&](size_t done) { hooks.statementDone(script.Skrypt, done); };
        RunScript(target, script.Skrypt, script.SQL, SqlScriptUse::Upgrade, hooks.status, startAt, statementDone);

        KeepProgressRecordPrivate(connection);
        // Running without errors is not enough: the script itself must have set the version its
        // name promises. A script 5.10 - 5.20 that leaves 5.10 stops the run here, before the next
        // one builds on a wrong state.
        const double reached = ReadDatabaseVersion(connection).wersja;
        if (VersionHundredths(reached) != VersionHundredths(script.Ver_kon))
            throw Error(VersionNotSetMessage(script, reached));
    }
    // New indexes, and tables the scripts filled, get true selectivity
    // figures; the engine would otherwise keep those of the empty tables.
    if (hooks.status)
        hooks.status(kIndexStatisticsStatus);
    RecomputeAndRecordIndexStatistics(connection);
}

std::string MainScriptFolder(const std::string& programFolder) { return programFolder; }

std::string DocumentsScriptFolder(const std::string& programFolder) {
    return (fs::path(programFolder) / "dokumenty").string();
}

void CreateDatabaseWithScript(Connection& connection, const std::string& scriptFolder, bool documents,
                              const std::function<void(const std::string&)>& status) {
    CreateDatabaseWithScript(connection, scriptFolder, documents, CreateDatabaseOptions{}, status);
}

// Reads and splits the script first, so a missing file or a syntax error is reported without a
// database having been made. The progress table is added last, after the script has run.
void CreateDatabaseWithScript(Connection& connection, const std::string& scriptFolder, bool documents,
                              const CreateDatabaseOptions& create,
                              const std::function<void(const std::string&)>& status) {
    const std::string fileName = documents ? kCreateDocumentsScript : kCreateMainScript;
    std::string sql;
    if (!ReadWholeFile(fs::path(scriptFolder) / fileName, sql))
        throw Error("Brak skryptu tworzenia bazy: " + (fs::path(scriptFolder) / fileName).string());
    // Check the script before a file is made for it.
    (void)SplitSqlScript(sql, SqlScriptUse::CreationStep);

    // Stands outside the try block: if creation itself fails, the handler must not drop a database
    // that this call did not make.
    connection.CreateDatabase(create);
    try {
        FirebirdScriptTarget target(connection);
        RunScript(target, fileName, sql, SqlScriptUse::CreationStep, status, 0, {});
        EnsureProgressRecord(connection);
    } catch (...) {
        // A half-made database would only block the next attempt.
        try {
            // A failure of the drop is swallowed, so the caller gets the original error from the
            // rethrow below.
            connection.DropDatabase();
        } catch (...) {
        }
        throw;
    }
}

int UpgradeDatabase(Connection& connection, const std::string& scriptFolder,
                    const std::function<void(const std::string&)>& status) {
    UpdateRunHooks hooks;
    hooks.status = status;
    return UpgradeDatabase(connection, scriptFolder, hooks);
}

// The version read here both selects the scripts and anchors the chain check. A script that
// straddles it is not selected: at 5.20, 5.10 - 5.30 is left out, and a following 5.30 - 5.40 then
// fails the check. The result is the number of scripts run, 0 when none applied.
int UpgradeDatabase(Connection& connection, const std::string& scriptFolder, const UpdateRunHooks& hooks) {
    const double wersja = ReadDatabaseVersion(connection).wersja;
    const std::vector<UpdateScript> scripts = ScriptsFromVersion(LoadScriptsFromFolder(scriptFolder), wersja);
    RunUpdateScripts(connection, scripts, wersja, hooks);
    return static_cast<int>(scripts.size());
}

} // namespace qel
