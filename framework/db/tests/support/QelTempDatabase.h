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

// Runs once on the template database before the first copy is made (the
// place where the schema scripts are applied). Set it before the first
// TempDatabase of the program, e.g. from a test environment.
using TemplateInitializer = std::function<void(Connection&)>;
void SetTemplateInitializer(TemplateInitializer init);

// Private 0700 folder of this test program, removed when the program ends.
const std::string& PrivateTempDir();

struct TempDatabaseOptions {
    // Attachment character set of the connection handed out.
    std::string charset = "UTF8";
    // Anything but the default UTF8 database is created afresh, not copied.
    std::string defaultCharset = "UTF8";
};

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
