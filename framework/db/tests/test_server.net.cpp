// Connections through the test server (scripts/fbserver.sh): address forms,
// refused logins and a server that goes away under an open connection.
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

#include <cstdlib>
#include <fstream>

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
