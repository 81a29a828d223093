// The updater's command line against a database on a Firebird server (the
// test server of scripts/fbserver.sh): creation and every upgrade build the
// whole database there, and a further upgrade changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "QelFirebird.h"
#include "UpdaterCommandLine.h"
#include "UpdaterCore.h"

namespace fs = std::filesystem;

namespace {

const std::string kShipped = QEL_ODNOWCA_SCRIPT_DIR;

struct Server {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
};

// Gives no server when the host or the password file is not named, or when no password can be
// read; the tests are then skipped instead of failing. Port and user have defaults, so two
// variables are enough to run them.
std::optional<Server> ServerFromEnvironment() {
    const char* host = std::getenv("QEL_FB_HOST");
    const char* passwordFile = std::getenv("QEL_FB_PASSWORD_FILE");
    if (!host || !*host || !passwordFile || !*passwordFile) return std::nullopt;
    Server s;
    s.host = host;
    const char* port = std::getenv("QEL_FB_PORT");
    s.port = port && *port ? port : "3050";
    const char* user = std::getenv("QEL_FB_USER");
    s.user = user && *user ? user : "SYSDBA";
    // Just the first line counts as the password. A file that cannot be opened leaves the string
    // empty, which ends in the same "no server" result.
    std::ifstream in(passwordFile);
    std::getline(in, s.password);
    if (s.password.empty()) return std::nullopt;
    return s;
}

// Sets a variable of the process for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the variable changes. The name itself is kept as a
        // pointer, so it has to outlive the object; the callers pass literals.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, not left as an empty one, since
        // programs can tell the two apart.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would put the old value back a second time, at a moment nobody expects.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// What a database holds: its version, its objects, the rights of the
// programs' role and the rows of its tables.
std::map<std::string, std::string> Snapshot(qel::Connection& c) {
    // Everything is kept as text under a label, so two snapshots compare with a plain == and a
    // difference prints readable names.
    std::map<std::string, std::string> shot;
    qel::Transaction tr(c, {qel::TransactionMode::ReadOnly});
    shot["version"] = qel::FormatVersion(qel::ReadDatabaseVersion(c).wersja);
    const char* counts[][2] = {
        {"relations", "SELECT COUNT(*) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"},
        {"fields", "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"},
        {"procedures", "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"},
        {"triggers", "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"},
        {"generators", "SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"},
        {"indices", "SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"},
        {"role rights", "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'QEL_USER'"},
    };
    for (const auto& q : counts) shot[q[0]] = qel::QueryValue(tr, q[1]).AsString();
    // Views are left out by the test on RDB$VIEW_BLR, and names are trimmed because the catalogue
    // pads them with spaces, which would break the quoted names used below.
    qel::Statement tables(tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL");
    std::vector<std::string> names;
    // The result set lives only as long as this loop, so the cursor is gone before the counting
    // queries start in the same transaction.
    for (qel::ResultSet rs = tables.Open(); rs.Next();) names.push_back(rs.Value(0).AsString());
    // Table names come from the database's own catalogue.
    for (const auto& name : names)
        shot["rows " + name] = qel::QueryValue(tr, "SELECT COUNT(*) FROM \"" + name + "\"").AsString();
    tr.Commit();
    return shot;
}

struct ServerCase {
    const char* name;
    bool documents;
    std::vector<const char*> tables;   // some that only the upgrades make
};

class UpdaterOnServer : public testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override {
        server = ServerFromEnvironment();
        // A skip here leaves dir empty, and TearDown relies on that to know there is nothing to
        // remove.
        if (!server) GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
        dir = fs::temp_directory_path() /
              ("odnowca_net_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir);
        // The folder is open to its owner alone, while the server process is the one that writes
        // the database file there. The server must therefore run under an account that can enter
        // it.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
        // Builds the form host/port:path, for example a host name followed by /3050: and the full
        // path of baza.fdb, which makes the client go through the network.
        address = server->host + "/" + server->port + ":" + (dir / "baza.fdb").string();
    }
    void TearDown() override {
        if (dir.empty()) return;
        // With an error code remove_all does not throw, so a file that cannot be deleted does not
        // turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The login travels in ISC_USER and ISC_PASSWORD, not in the arguments, and both variables get
    // their old values back when the method returns. Normal and error output are joined, so one
    // search for the password covers both.
    int Run(std::vector<std::string> args, std::string& output) {
        if (GetParam().documents) args.push_back("--documents");
        std::ostringstream out, err;
        ScopedEnv user("ISC_USER", server->user);
        ScopedEnv password("ISC_PASSWORD", server->password);
        const int code = qel::RunUpdaterCommandLine(args, kShipped + "/", out, err);
        output = out.str() + err.str();
        return code;
    }
    std::unique_ptr<qel::Connection> Connect() const {
        qel::ConnectionOptions o;
        o.database = address;
        o.user = server->user;
        o.password = server->password;
        auto c = std::make_unique<qel::Connection>(o);
        c->Connect();
        return c;
    }
    std::string ShippedVersion() const {
        const std::string folder =
            GetParam().documents ? qel::DocumentsScriptFolder(kShipped) : qel::MainScriptFolder(kShipped);
        const auto scripts = qel::LoadScriptsFromFolder(folder);
        // The last script in the loader's order has the highest end version, which is where a full
        // upgrade must arrive.
        return scripts.empty() ? std::string() : qel::FormatVersion(scripts.back().Ver_kon);
    }

    std::optional<Server> server;
    fs::path dir;
    std::string address;
};

TEST_P(UpdaterOnServer, CreateThenUpgradeBuildsTheWholeDatabase) {
    const auto& c = GetParam();
    std::string output;
    ASSERT_EQ(Run({"--create", address}, output), 0) << output;
    ASSERT_EQ(Run({"--upgrade", address}, output), 0) << output;
    EXPECT_NE(output.find("Wykonano skryptów"), std::string::npos) << output;
    EXPECT_EQ(output.find(server->password), std::string::npos) << "the password never shows";

    // A connection forgets its password once attached: each check has its own.
    auto conn = Connect();
    auto before = Snapshot(*conn);
    EXPECT_EQ(before["version"], ShippedVersion());
    // Eight entries are there in any case (the version and seven counts), so more than ten means
    // that at least three tables were found and counted.
    EXPECT_GT(before.size(), 10u) << "the upgrades made tables";
    {
        qel::Transaction tr(*conn, {qel::TransactionMode::ReadOnly});
        // The protocol column is empty for an embedded attachment; "TCPv4" proves that the file
        // was not opened directly by the client library in this process.
        EXPECT_EQ(qel::QueryValue(tr, "SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS "
                                      "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                      .AsString(),
                  "TCPv4")
            << "the database is the server's";
        for (const char* table : c.tables)
            EXPECT_EQ(qel::QueryValue(tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                                      {qel::Variant(table)})
                          .AsInteger(),
                      1)
                << table;
        tr.Commit();
    }
    if (!c.documents) {
        EXPECT_NE(before["role rights"], "0") << "the programs' role holds its rights";
        EXPECT_EQ(before["rows OSOBY"], "1");
    }
    // The first attachment is closed before the updater runs again, so it cannot stand in the way
    // of the second upgrade.
    conn.reset();

    ASSERT_EQ(Run({"--upgrade", address}, output), 0) << output;
    EXPECT_NE(output.find("Brak skryptów do wykonania"), std::string::npos) << output;
    EXPECT_EQ(Snapshot(*Connect()), before) << "a second upgrade changes nothing";
}

TEST_P(UpdaterOnServer, CreateRefusesAnExistingDatabase) {
    std::string output;
    ASSERT_EQ(Run({"--create", address}, output), 0) << output;
    const auto before = Snapshot(*Connect());
    // Exit code 1 means that the run was refused. The snapshots on both sides show that the
    // refusal came before anything in the database was touched.
    EXPECT_EQ(Run({"--create", address}, output), 1);
    EXPECT_EQ(Snapshot(*Connect()), before) << "the database already there is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Databases, UpdaterOnServer,
    testing::Values(ServerCase{"Main", false, {"SYSTEMU_DANE", "PRAWA_UZYTKOWNIKOW", "SLAD", "OSOBY", "ZAKLADY"}},
                    ServerCase{"Documents", true, {"HISTORIA_ZMIAN"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
