#pragma once
// Throw-away databases for tests. A template database is created once per
// test program in a private temporary folder; every TempDatabase is a file
// copy of it (much cheaper than CREATE DATABASE) and is deleted at the end.
#include "QelFirebird.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel::test {

// Where a test database is opened: by the embedded engine in the test
// process, or through the test server started by scripts/fbserver.sh.
enum class DbTarget { Embedded, Server };

std::string DbTargetName(DbTarget target);

// Settings of the test server from QEL_FB_HOST, QEL_FB_PORT, QEL_FB_USER and
// QEL_FB_PASSWORD_FILE; nothing when they are not set.
struct ServerSettings {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
};
std::optional<ServerSettings> ServerFromEnvironment();

// Both targets, for parametrised suites: the list must not depend on the
// environment, since the test runner lists the tests once and caches them.
// A suite skips the server target when TargetAvailable says no.
std::vector<DbTarget> AllTargets();
bool TargetAvailable(DbTarget target);

// Runs once on the empty template database before its first copy is made.
// Set it before the first TempDatabase of the program, e.g. from a test
// environment. The Main and Documents schemas come from the updater's own
// scripts, each made once per program.
using TemplateInitializer = std::function<void(Connection&)>;
void SetTemplateInitializer(TemplateInitializer init);

// The updater's script folder of the build (the scripts beside its program).
std::string UpdaterScriptFolder();

// Private 0700 folder of this test program, removed when the program ends.
const std::string& PrivateTempDir();

// What a test database holds when it is handed out.
enum class DbSchema {
    Empty,       // an empty UTF8 database (plus the template initializer's work)
    Main,        // a main database made and upgraded by the updater's scripts
    Documents    // a documents database made and upgraded the same way
};

struct TempDatabaseOptions {
    // Attachment character set of the connection handed out.
    std::string charset = "UTF8";
    // Anything but the default UTF8 database is created afresh, not copied.
    std::string defaultCharset = "UTF8";
    DbSchema schema = DbSchema::Empty;
};

// The first TempDatabase of a test program sets the process to refuse a
// write through a provider or a session query with no transaction open
// (UnguardedWritePolicy::Refuse, QelWriteGuard.h).
class TempDatabase {
public:
    explicit TempDatabase(DbTarget target = DbTarget::Embedded, TempDatabaseOptions options = {});
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    // The connection of the test (connected).
    Connection& Db() { return *connection_; }
    // Options for opening another attachment to the same database.
    const ConnectionOptions& Options() const { return options_; }
    std::unique_ptr<Connection> OpenAnother() const;
    const std::string& Path() const { return path_; }
    DbTarget Target() const { return target_; }

private:
    DbTarget target_;
    std::string path_;
    ConnectionOptions options_;
    std::unique_ptr<Connection> connection_;
};

} // namespace qel::test
