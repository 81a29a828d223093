/*
 * Runs one of three jobs on a Firebird database without a window: creation by script, upgrade from
 * a script folder, or recomputing index statistics. The arguments become an Arguments record, then
 * connection options and one Connection, on which the chosen job runs and reports to the given
 * streams. Wrong arguments end the run before the configuration is read; later failures arrive as
 * exceptions and share one exit code.
 */
#include "UpdaterCommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelSqlScript.h"
#include "QelConnectionLimits.h"
#include "QelSystemIni.h"
#include "UpdaterCore.h"

namespace qel {

namespace {

constexpr const char* kUsage =
    "Użycie: odnowca --create <baza> [--documents] | --upgrade <baza> [--documents]\n"
    "        | --statistics <baza> [--documents]\n"
    "        [--scripts <katalog>] [--ini <system.ini>] [--user <użytkownik>]\n";

// An empty string means that the option was not given. Parse keeps this unambiguous by refusing
// empty values.
struct Arguments {
    bool create = false;
    bool upgrade = false;
    bool statistics = false;
    bool documents = false;
    std::string database;
    std::string scripts;
    std::string ini;
    std::string user;
};

bool Parse(const std::vector<std::string>& args, Arguments& a) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current one and moves i past it, so that the loop does not
        // read the value as an option. Fails when nothing follows, as with a final "--ini", or
        // when the value is empty.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            into = args[++i];
            return true;
        };
        if (arg == "--create") {
            a.create = true;
            if (!value(a.database)) return false;
        } else if (arg == "--upgrade") {
            a.upgrade = true;
            if (!value(a.database)) return false;
        } else if (arg == "--statistics") {
            a.statistics = true;
            if (!value(a.database)) return false;
        } else if (arg == "--documents") {
            a.documents = true;
        } else if (arg == "--scripts") {
            if (!value(a.scripts)) return false;
        } else if (arg == "--ini") {
            if (!value(a.ini)) return false;
        } else if (arg == "--user") {
            if (!value(a.user)) return false;
        } else {
            return false;
        }
    }
    // Exactly one kind of action must be given: "--create a --upgrade b" sums to 2 and is refused,
    // "--documents" alone sums to 0 and is refused too.
    return (a.create ? 1 : 0) + (a.upgrade ? 1 : 0) + (a.statistics ? 1 : 0) == 1;
}

// A profile name of system.ini stands for its SERVER NAME.
std::string ResolveDatabase(const std::string& given, const std::string& iniPath) {
    // The name must match exactly. A profile without a database is passed over, and the given text
    // then serves as the database itself.
    for (const DatabaseProfile& profile : DatabaseProfiles(LoadSystemIni(iniPath)))
        if (profile.name == given && !profile.database.empty()) return profile.database;
    return given;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

} // namespace

int RunUpdaterCommandLine(const std::vector<std::string>& args, const std::string& programFolder,
                          std::ostream& out, std::ostream& err) {
    Arguments a;
    if (!Parse(args, a)) {
        err << kUsage;
        return 2;
    }
    // An explicit folder wins over the default of --documents, but that flag still decides which
    // creation script is run.
    const std::string folder = !a.scripts.empty() ? a.scripts
                               : a.documents      ? DocumentsScriptFolder(programFolder)
                                                  : MainScriptFolder(programFolder);
    try {
        ConnectionOptions options;
        // The names are joined without a separator, so programFolder must end with one.
        const std::string iniPath = a.ini.empty() ? programFolder + "system.ini" : a.ini;
        options.database = ResolveDatabase(a.database, iniPath);
        ReadConnectionLimits(LoadSystemIni(iniPath), options);
        options.user = !a.user.empty() ? a.user : EnvOr("ISC_USER", "SYSDBA");
        options.password = EnvOr("ISC_PASSWORD", "");
        Connection connection(options);

        // No Connect here: the database does not exist yet. The creation step makes it, and the
        // version is then read over the same connection.
        if (a.create) {
            CreateDatabaseWithScript(connection, folder, a.documents);
            out << "Utworzono bazę danych, wersja " << FormatVersion(ReadDatabaseVersion(connection).wersja) << "\n";
            return 0;
        }

        if (a.statistics) {
            // Maintenance: a database filled by its users since the last
            // upgrade gets its index figures recomputed (run on a schedule).
            connection.Connect();
            const IndexStatisticsResult r = RecomputeAndRecordIndexStatistics(connection);
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
            out << "Przeliczono statystyki indeksów: " << r.indexes << " (" << seconds << " s)\n";
            return 0;
        }

        // LoadScriptsFromFolder returns an empty list for a folder it cannot open, which would be
        // reported as nothing to run. This check turns a mistyped folder into a failure before the
        // database is touched.
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            err << "Brak katalogu skryptów: " << folder << "\n";
            return 1;
        }
        connection.Connect();
        const int sessions = CountSessions(connection);
        if (sessions > 0) out << "UWAGA: Do bazy są zalogowani użytkownicy (" << sessions << ")\n";
        const int done = UpgradeDatabase(connection, folder, [&](const std::string&) {});
        const std::string version = FormatVersion(ReadDatabaseVersion(connection).wersja);
        // Even with no scripts to run, UpgradeDatabase has recomputed the index statistics by now.
        if (done == 0)
            out << "Brak skryptów do wykonania, wersja bazy danych " << version << "\n";
        else
            out << "Wykonano skryptów: " << done << ", wersja bazy danych " << version << "\n";
        return 0;
    } catch (const SqlScriptSyntaxError& e) {
        err << e.what() << "\n" << e.detail() << "\n";
    } catch (const SilentAbort&) {
        // Stopped without a message of its own.
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    }
    return 1;
}

} // namespace qel
