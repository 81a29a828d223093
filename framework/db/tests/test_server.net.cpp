// Connections through the test server (scripts/fbserver.sh): address forms,
// refused logins and a server that goes away under an open connection.
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace qel;
using qel::test::DbTarget;
using qel::test::ServerFromEnvironment;
using qel::test::TempDatabase;

namespace {

std::string ReadLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A port no one listens on now, from the system's own choice (tests
// running at the same time each get another one).
std::string FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    std::string port;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = std::to_string(ntohs(a.sin_port));
    if (fd >= 0)
        ::close(fd);
    return port;
}

// A server instance of the test's own (its own folder and port), so that
// stopping or freezing it never disturbs the other tests.
class OwnServer {
public:
    explicit OwnServer(const std::string& name) : dir_(qel::test::PrivateTempDir() + "/" + name)
    {
        // The free port is only free when asked: another program of the
        // parallel run may take it before the server listens, so a start that
        // fails is tried again on a port asked anew.
        for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
            env_ = "QEL_FB_PORT=" + FreePort() + " QEL_FB_DIR='" + dir_ + "' bash '" + std::string(QEL_SOURCE_DIR) +
                   "/scripts/fbserver.sh' ";
            started_ = std::system((env_ + "start").c_str()) == 0;
        }
    }
    ~OwnServer()
    {
        Thaw();
        Stop();
    }
    bool Started() const { return started_; }
    void Stop() { [[maybe_unused]] int rc = std::system((env_ + "stop").c_str()); }
    bool StopChecked() { return std::system((env_ + "stop").c_str()) == 0; }
    pid_t Pid() const { return static_cast<pid_t>(std::stol(ReadLine(dir_ + "/server.pid"))); }
    void Freeze() { frozen_ = ::kill(Pid(), SIGSTOP) == 0; }
    void Thaw()
    {
        if (frozen_)
            ::kill(Pid(), SIGCONT);
        frozen_ = false;
    }
    ConnectionOptions Options(const std::string& file) const
    {
        ConnectionOptions o;
        DatabaseAddress a;
        a.remote = true;
        a.host = "127.0.0.1";
        a.port = ReadLine(dir_ + "/port");
        a.path = dir_ + "/data/" + file;
        o.database = a.ConnectString();
        o.password = ReadLine(dir_ + "/password");
        return o;
    }

private:
    std::string dir_;
    std::string env_;
    bool started_ = false;
    bool frozen_ = false;
};

// Thaws the server at the end of a scope, also when an assertion fails.
struct FreezeScope {
    OwnServer& server;
    explicit FreezeScope(OwnServer& s) : server(s) { server.Freeze(); }
    ~FreezeScope() { server.Thaw(); }
};

double SecondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

TEST(Server, AddressFormsReachTheSameDatabase)
{
    const auto server = ServerFromEnvironment();
    if (!server)
        GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
    TempDatabase db(DbTarget::Server);
    db.Db().ExecuteImmediate("CREATE TABLE T (ID INTEGER)");
    {
        Transaction tr(db.Db());
        ExecuteSql(tr, "INSERT INTO T VALUES (42)");
        tr.Commit();
    }
    const std::string& path = db.Path();
    const std::vector<std::string> forms = {
        server->host + "/" + server->port + ":" + path,
        "inet://" + server->host + ":" + server->port + "/" + path,
        "[" + std::string("127.0.0.1") + "]/" + server->port + ":" + path,
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form);
        ConnectionOptions o = db.Options();
        o.database = form;
        Connection c(o);
        c.Connect();
        Transaction tr(c, {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(tr, "SELECT ID FROM T").AsInteger(), 42);
        EXPECT_EQ(QueryValue(tr, "SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS "
                                 "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").AsString(),
                  "TCPv4");
    }
}

TEST(Server, WrongPasswordIsAnOrdinaryError)
{
    if (!ServerFromEnvironment())
        GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
    TempDatabase db(DbTarget::Server);
    ConnectionOptions o = db.Options();
    o.password += "x";
    Connection c(o);
    try {
        c.Connect();
        FAIL() << "wrong password accepted";
    } catch (const ConnectionLostError&) {
        FAIL() << "a refused login is not a lost connection";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.HasCode(isc_login)) << e.what();
        // The typed password never shows in the message.
        EXPECT_EQ(std::string(e.what()).find(o.password), std::string::npos);
    }
}

// A private server instance, stopped while a connection is open.
TEST(Server, StoppedServerGivesLostConnection)
{
    if (!ServerFromEnvironment())
        GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
    const std::string dir = qel::test::PrivateTempDir() + "/own-server";
    const std::string script = std::string(QEL_SOURCE_DIR) + "/scripts/fbserver.sh";
    const std::string env = "QEL_FB_PORT= QEL_FB_DIR='" + dir + "' bash '" + script + "' ";
    ASSERT_EQ(std::system((env + "start").c_str()), 0);
    struct Stopper {
        std::string cmd;
        ~Stopper() { [[maybe_unused]] int rc = std::system(cmd.c_str()); }
    } stopper{env + "stop"};

    ConnectionOptions o;
    DatabaseAddress a;
    a.remote = true;
    a.host = "127.0.0.1";
    a.port = ReadLine(dir + "/port");
    a.path = dir + "/data/lost.fdb";
    o.database = a.ConnectString();
    o.password = ReadLine(dir + "/password");
    Connection c(o);
    c.CreateDatabase();
    Transaction tr(c);
    EXPECT_EQ(QueryValue(tr, "SELECT 1 FROM RDB$DATABASE").AsInteger(), 1);

    ASSERT_EQ(std::system((env + "stop").c_str()), 0);
    try {
        QueryValue(tr, "SELECT 2 FROM RDB$DATABASE");
        FAIL() << "query on a stopped server succeeded";
    } catch (const ConnectionLostError& e) {
        EXPECT_TRUE(e.HasCode(isc_network_error) || e.HasCode(isc_net_read_err) || e.HasCode(isc_net_write_err))
            << e.what();
    }
    EXPECT_FALSE(c.Connected());
    // Ending the transaction of a dead attachment frees it, quietly or with the same error.
    try {
        tr.Rollback();
    } catch (const ConnectionLostError&) {
    }
    EXPECT_FALSE(tr.Active());
}

// A server process stopped (not killed) takes connections and requests but
// never answers. A statement and a connect both end within the configured
// limits, and the program works again once the server is thawed.
TEST(Server, FrozenServerEndsWithinTheLimitAndRecovers)
{
    if (!ServerFromEnvironment())
        GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
    OwnServer server("frozen-server");
    ASSERT_TRUE(server.Started());
    ConnectionOptions o = server.Options("frozen.fdb");
    o.connectTimeoutSeconds = 2;
    o.answerTimeoutSeconds = 2;
    const std::string password = o.password;
    Connection c(o);
    c.CreateDatabase();
    c.ExecuteImmediate("CREATE TABLE T (ID INTEGER)");

    {
        // During a statement: the watchdog finds the server dead and drops
        // the attachment; limit = answer wait + one check of at most two
        // connect limits.
        Transaction tr(c);
        ExecuteSql(tr, "INSERT INTO T VALUES (1)");
        FreezeScope frozen(server);
        const auto start = std::chrono::steady_clock::now();
        try {
            QueryValue(tr, "SELECT COUNT(*) FROM T");
            FAIL() << "a frozen server answered";
        } catch (const ConnectionLostError& e) {
            EXPECT_NE(std::string(e.what()).find("Serwer bazy danych nie odpowiada"), std::string::npos) << e.what();
        }
        EXPECT_LT(SecondsSince(start), 2 + 2 * 2 + 3.0);
        EXPECT_FALSE(c.Connected());
    }
    {
        // During a connect.
        FreezeScope frozen(server);
        ConnectionOptions again = o;
        again.password = password;
        Connection other(again);
        const auto start = std::chrono::steady_clock::now();
        try {
            other.Connect();
            FAIL() << "connected to a frozen server";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("Serwer bazy danych nie odpowiada"), std::string::npos) << e.what();
        }
        EXPECT_LT(SecondsSince(start), 2 * 2 + 3.0);
    }
    // Thawed: a new attachment works, and the lost transaction's row is gone.
    c.SetPassword(password);
    c.Connect();
    Transaction tr(c);
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM T").AsInteger(), 0);
}

// A statement that runs long on a living server is not taken for a dead one:
// the server answers the watchdog's check and the statement ends normally.
// The program can still cancel it from another thread.
TEST(Server, LongStatementOnALivingServerRunsOnAndCanBeCancelled)
{
    if (!ServerFromEnvironment())
        GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
    OwnServer server("busy-server");
    ASSERT_TRUE(server.Started());
    ConnectionOptions o = server.Options("busy.fdb");
    o.connectTimeoutSeconds = 2;
    o.answerTimeoutSeconds = 1;
    Connection c(o);
    c.CreateDatabase();
    // About three seconds of work for the server.
    const std::string slow = "SELECT COUNT(*) FROM RDB$TYPES A, RDB$TYPES B, (SELECT FIRST 60 * FROM RDB$TYPES) C "
                             "WHERE A.RDB$TYPE + B.RDB$TYPE + C.RDB$TYPE >= 0";
    Transaction tr(c, {TransactionMode::ReadOnly});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(QueryValue(tr, slow).AsInteger(), 0);
    const double took = SecondsSince(start);
    if (took < 1.5)
        GTEST_LOG_(INFO) << "the statement ended before the watchdog's check (" << took << " s)";

    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c.CancelOperation();
    });
    try {
        QueryValue(tr, slow);
        ADD_FAILURE() << "the cancelled statement ran to its end";
    } catch (const ConnectionLostError& e) {
        ADD_FAILURE() << "a cancel is no lost connection: " << e.what();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.HasCode(isc_cancelled)) << e.what();
    }
    canceller.join();
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(QueryValue(tr, "SELECT 1 FROM RDB$DATABASE").AsInteger(), 1);
}
