#include "UpdaterCore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSqlScript.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// The two characters at 1-based position `pos` as a decimal number; 0 when
// the name is too short or they are not digits.
int TwoDigitsAt(const std::string& name, size_t pos) {
    if (name.size() < pos + 1) return 0;
    const std::string part = name.substr(pos - 1, 2);
    if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(part);
}

std::string UpperAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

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

bool TableExists(Connection& connection, const std::string& table) {
    Transaction tr(connection, {TransactionMode::ReadOnly});
    const Variant found =
        QueryValue(tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {Variant(table)});
    tr.Commit();
    return found.AsInteger() > 0;
}

} // namespace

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

long long VersionHundredths(double version) { return std::llround(version * 100.0); }

std::string FormatVersion(double version) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", version);
    return text;
}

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
    std::sort(scripts.begin(), scripts.end(), [](const UpdateScript& a, const UpdateScript& b) {
        const std::string ua = UpperAscii(a.Skrypt), ub = UpperAscii(b.Skrypt);
        return ua != ub ? ua < ub : a.Skrypt < b.Skrypt;
    });
    return scripts;
}

std::vector<UpdateScript> ScriptsFromVersion(const std::vector<UpdateScript>& scripts, double wersja) {
    std::vector<UpdateScript> shown;
    for (const UpdateScript& s : scripts)
        if (VersionHundredths(s.Ver_pocz) >= VersionHundredths(wersja)) shown.push_back(s);
    return shown;
}

std::string ScriptRangeText(const std::vector<UpdateScript>& scripts) {
    if (scripts.empty()) return {};
    return FormatVersion(scripts.front().Ver_pocz) + " - " + FormatVersion(scripts.back().Ver_kon);
}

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

void RunScriptText(Connection& connection, const std::string& fileName, const std::string& sql,
                   const std::function<void(const std::string&)>& status) {
    FirebirdScriptTarget target(connection);
    RunScriptText(target, fileName, sql, status);
}

void RunScriptText(SqlScriptTarget& target, const std::string& fileName, const std::string& sql,
                   const std::function<void(const std::string&)>& status) {
    std::vector<SqlScriptStatement> statements;
    try {
        statements = SplitSqlScript(sql);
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
            ++commitErrors;
            return true;
        }
        throw Error(std::string(kExecutionErrorMessage) + fileName + kMessageLineBreak + line);
    };
    const SqlScriptRunResult result = RunSqlScript(statements, target, hooks);
    if (!result.completed && result.errorCount > commitErrors) throw SilentAbort();
}

void RunUpdateScripts(Connection& connection, const std::vector<UpdateScript>& scripts, double wersja,
                      const std::function<void(const std::string&)>& status) {
    if (scripts.empty()) return;
    if (VersionHundredths(scripts.front().Ver_pocz) != VersionHundredths(wersja)) throw Error(kVersionMismatchMessage);
    for (const UpdateScript& script : scripts) RunScriptText(connection, script.Skrypt, script.SQL, status);
}

std::string MainScriptFolder(const std::string& programFolder) { return programFolder; }

std::string DocumentsScriptFolder(const std::string& programFolder) {
    return (fs::path(programFolder) / "dokumenty").string();
}

void CreateDatabaseWithScript(Connection& connection, const std::string& scriptFolder, bool documents,
                              const std::function<void(const std::string&)>& status) {
    const std::string fileName = documents ? kCreateDocumentsScript : kCreateMainScript;
    std::string sql;
    if (!ReadWholeFile(fs::path(scriptFolder) / fileName, sql))
        throw Error("Brak skryptu tworzenia bazy: " + (fs::path(scriptFolder) / fileName).string());
    // Check the script before a file is made for it.
    (void)SplitSqlScript(sql);

    connection.CreateDatabase();
    try {
        RunScriptText(connection, fileName, sql, status);
    } catch (...) {
        // A half-made database would only block the next attempt.
        try {
            connection.DropDatabase();
        } catch (...) {
        }
        throw;
    }
}

int UpgradeDatabase(Connection& connection, const std::string& scriptFolder,
                    const std::function<void(const std::string&)>& status) {
    const double wersja = ReadDatabaseVersion(connection).wersja;
    const std::vector<UpdateScript> scripts = ScriptsFromVersion(LoadScriptsFromFolder(scriptFolder), wersja);
    RunUpdateScripts(connection, scripts, wersja, status);
    return static_cast<int>(scripts.size());
}

} // namespace qel
