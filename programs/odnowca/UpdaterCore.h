#pragma once
// The database updater without its window: the list of upgrade scripts, the
// version row and the run of the scripts. The window, the command line and
// the test databases all go through these functions.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class Connection;
class SqlScriptTarget;
struct CreateDatabaseOptions;

// One row of the script list.
struct UpdateScript {
    std::string Skrypt;     // file name without the folder
    double Ver_pocz = 0;    // version the script starts from
    double Ver_kon = 0;     // version the script leads to
    std::string SQL;        // the whole text of the file
};

struct ScriptVersions {
    double from = 0;
    double to = 0;
};

// Reads a script file name: "B" (either case), then two-digit numbers at
// positions 2-3 (major), 5-6 (from) and 8-9 (to); a number that is not one
// reads as 0. Empty when the file is not an upgrade script (other first
// letter, start version 0, target not above the start).
std::optional<ScriptVersions> ParseScriptName(const std::string& fileName);

// A version in hundredths, so that 12 + 34/100 and a stored 12.34 compare equal.
long long VersionHundredths(double version);

// The version as the window shows it: "0.00".
std::string FormatVersion(double version);

// Every upgrade script (*.sql) of the folder, in order of the file name.
// A missing or unreadable folder gives an empty list.
std::vector<UpdateScript> LoadScriptsFromFolder(const std::string& folder);

// The scripts starting at or above the database version.
std::vector<UpdateScript> ScriptsFromVersion(const std::vector<UpdateScript>& scripts, double wersja);

// "12.34 - 13.00": the first script's start and the last one's target; empty
// for an empty list.
std::string ScriptRangeText(const std::vector<UpdateScript>& scripts);

// The current (first in order of RODZAJ) row of Baza.
struct DatabaseVersion {
    double wersja = 0;
    double programy = 0;
    std::string kodowanie;
};
DatabaseVersion ReadDatabaseVersion(Connection& connection);

// Sessions registered in Pracujacy.
int CountSessions(Connection& connection);

inline constexpr const char* kVersionMismatchMessage = "Niezgodność między wersją bazy a skryptami";
inline constexpr const char* kExecutionErrorMessage = "Błąd wykonania : ";

// The chain of scripts to run: the first starts exactly at `wersja` and each
// one starts where the one before it ends. Throws qel::Error with
// "Niezgodność między wersją bazy a skryptami"; for a gap or an overlap
// inside the list the two scripts follow on the next line.
void CheckScriptChain(const std::vector<UpdateScript>& scripts, double wersja);

// The message of a script after which Baza does not hold its end version.
std::string VersionNotSetMessage(const UpdateScript& script, double found);

// The updater's own record of how far the script being run got: one row,
// written in the transaction that commits the statements it counts, so that
// an interrupted run goes on after the last committed statement.
inline constexpr const char* kProgressTable = "POSTEP_AKTUALIZACJI";
struct ScriptProgress {
    std::string skrypt;     // file name of the script
    std::string suma;       // SHA-1 of its text: a mended script starts again
    size_t instrukcje = 0;  // statements done and committed
};
// Makes the record's table when the database lacks it.
void EnsureProgressRecord(Connection& connection);
// The record; empty when the table or its row is missing.
std::optional<ScriptProgress> ReadScriptProgress(Connection& connection);
// Where a run of `script` starts: after the statements the record counts for
// this very text, else at its first statement.
size_t ResumePoint(const std::optional<ScriptProgress>& progress, const UpdateScript& script);

// Lets a test stop a run after a given statement of a given script, as a
// killed process would (it throws from the callback).
struct UpdateRunHooks {
    std::function<void(const std::string&)> status;
    std::function<void(const std::string& script, size_t done)> statementDone;
};

// What the status line says while the index statistics are recomputed
// after an upgrade.
inline constexpr const char* kIndexStatisticsStatus = "Przeliczanie statystyk indeksów";

// Runs the scripts in list order, each validated before it runs. The chain is
// checked first (CheckScriptChain); the progress record is made when missing
// and each script goes on after the statements an interrupted run committed.
// After each script Baza must hold the script's end version, else the run
// stops with VersionNotSetMessage. Throws qel::Error with the updater's
// messages ("Niezgodność między wersją bazy a skryptami", "Błąd w skrypcie",
// "Błąd wykonania : " + file + line break + server message); scripts run
// before a failure stay applied. `status` gets every line the runner reports.
void RunUpdateScripts(Connection& connection, const std::vector<UpdateScript>& scripts, double wersja,
                      const std::function<void(const std::string&)>& status = {});
void RunUpdateScripts(Connection& connection, const std::vector<UpdateScript>& scripts, double wersja,
                      const UpdateRunHooks& hooks);

// Runs one script (the creation step of a new database) on the connection.
void RunScriptText(Connection& connection, const std::string& fileName, const std::string& sql,
                   const std::function<void(const std::string&)>& status = {});
// The same on any target: validates, runs, tolerates the server's -901
// "expecting explicit transaction start" of a COMMIT without a transaction,
// and turns any other error into "Błąd wykonania : " + file + the message.
void RunScriptText(SqlScriptTarget& target, const std::string& fileName, const std::string& sql,
                   const std::function<void(const std::string&)>& status = {});

// Folders of the scripts beside the program: the main database's and the
// documents database's ("dokumenty").
std::string MainScriptFolder(const std::string& programFolder);
std::string DocumentsScriptFolder(const std::string& programFolder);

// The creation step's file inside a script folder.
inline constexpr const char* kCreateMainScript = "Utworz_baze.sql";
inline constexpr const char* kCreateDocumentsScript = "Utworz_baze_dokumentow.sql";

// Creates the database file, runs the folder's creation step on it and makes
// the progress record. Throws qel::Error when the creation step is missing.
// The file is made with the engine's defaults of CreateDatabaseOptions
// (forced writes on) unless `create` says otherwise.
void CreateDatabaseWithScript(Connection& connection, const std::string& scriptFolder, bool documents,
                              const std::function<void(const std::string&)>& status = {});
void CreateDatabaseWithScript(Connection& connection, const std::string& scriptFolder, bool documents,
                              const CreateDatabaseOptions& create,
                              const std::function<void(const std::string&)>& status = {});

// Brings the connected database up to the newest script of the folder.
// Returns the number of scripts run (0: already current).
int UpgradeDatabase(Connection& connection, const std::string& scriptFolder,
                    const std::function<void(const std::string&)>& status = {});
int UpgradeDatabase(Connection& connection, const std::string& scriptFolder, const UpdateRunHooks& hooks);

} // namespace qel
