#pragma once
// The database updater without its window: the list of upgrade scripts, the
// version row and the run of the scripts. The window, the command line and
// the test databases all go through these functions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class Connection;
class SqlScriptTarget;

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

// Runs the scripts in list order, each validated before it runs. The first
// script must start exactly at `wersja`. Throws qel::Error with the updater's
// messages ("Niezgodność między wersją bazy a skryptami", "Błąd w skrypcie",
// "Błąd wykonania : " + file + line break + server message); scripts run
// before a failure stay applied. `status` gets every line the runner reports.
void RunUpdateScripts(Connection& connection, const std::vector<UpdateScript>& scripts, double wersja,
                      const std::function<void(const std::string&)>& status = {});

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

// Creates the database file and runs the folder's creation step on it.
// Throws qel::Error when the creation step is missing.
void CreateDatabaseWithScript(Connection& connection, const std::string& scriptFolder, bool documents,
                              const std::function<void(const std::string&)>& status = {});

// Brings the connected database up to the newest script of the folder.
// Returns the number of scripts run (0: already current).
int UpgradeDatabase(Connection& connection, const std::string& scriptFolder,
                    const std::function<void(const std::string&)>& status = {});

} // namespace qel
