#pragma once
// Throw-away databases for tests. Every TempDatabase is a file copy of a
// template database made once per build (much cheaper than CREATE DATABASE
// and the upgrade scripts), kept in this program's private temporary folder
// and deleted at the end.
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

// The updater's script folder of the build (the scripts beside its program).
std::string UpdaterScriptFolder();

// Private 0700 folder of this test program, removed when the program ends.
const std::string& PrivateTempDir();

// The same on the disk, for the tests whose databases must be where a crash
// is real (a program killed in the middle of a write): under $QEL_DISK_TMPDIR
// when set (scripts/test.sh sets it when the temporary folder is in memory),
// else beside PrivateTempDir.
const std::string& DiskTempDir();

// What a test database holds when it is handed out.
enum class DbSchema {
    Empty,       // an empty database
    Main,        // a main database made and upgraded by the updater's scripts
    Documents    // a documents database made and upgraded the same way
};

// The schema of a TempDatabase made with the default options (an Empty UTF8
// one) in this program: test programs that work on the main database
// throughout set Main once, before their first TempDatabase.
void SetDefaultSchema(DbSchema schema);

// Templates of the build. Every template database is made once per build,
// with forced writes off, in TemplateFolder (<build>/test-templates, or
// $QEL_TEST_TEMPLATE_DIR), under a name made of its kind and a hash of how it
// is made and of every .sql file of its script folder: a changed script
// gives a new name, so a stale template is never used. The test command makes
// them before the tests (the qel_test_templates fixture); a test program run
// alone makes a missing one itself.
std::string TemplateFolder();

// "<kind>-<hash>.fdb": the hash covers `recipe` and the name and contents of
// each .sql file directly in `scriptFolder` (none when it is empty).
std::string TemplateName(const std::string& kind, const std::string& recipe, const std::string& scriptFolder);

struct PreparedTemplate {
    std::string path;
    bool made = false;   // this call made it (else it was there)
};

// The file (or folder) `name` in `folder`, made by `make` when missing.
// `make` writes to the temporary path it is given, which is renamed into
// place when it returns: under an exclusive lock, so processes asking at
// once make it once and none reads a half-made one. Older templates of the
// same kind are removed then.
PreparedTemplate PrepareTemplate(const std::string& folder, const std::string& kind, const std::string& name,
                                 const std::function<void(const std::string& path)>& make);

// The template of `schema` in `folder`, made from the updater's scripts in
// `scripts` (the build's own when empty); its columns' character set is
// `defaultCharset` and its scripts run over an attachment in that set.
PreparedTemplate PrepareSchemaTemplate(DbSchema schema, const std::string& folder,
                                       const std::string& scripts = std::string(),
                                       const std::string& defaultCharset = "UTF8");

// The build's template of `schema`, as TempDatabase copies it (looked up once
// per program).
const std::string& SchemaTemplateFile(DbSchema schema, const std::string& defaultCharset = "UTF8");

struct TempDatabaseOptions {
    // Attachment character set of the connection handed out.
    std::string charset = "UTF8";
    // Character set of the database's columns ("UTF8" or "NONE"); each has
    // its own templates.
    std::string defaultCharset = "UTF8";
    // Empty: the program's default schema (SetDefaultSchema).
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
