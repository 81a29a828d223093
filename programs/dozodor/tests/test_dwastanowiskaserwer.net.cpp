// Two workstations on one demo database on the database server (the test
// server of scripts/fbserver.sh), each a program process of its own: the
// doctor's office holds an open visit; the second workstation (this test
// program started again) logs in through the server, opens the same visit,
// is told who holds it and may not edit it; once the doctor leaves the
// visit the second one may.
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelParamList.h"
#include "QelSqlText.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "support/DozodorWindowTest.h"
#include "support/DwaStanowiska.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

std::string OnServer(const test::ServerSettings& s, const std::string& path)
{
    DatabaseAddress a;
    a.remote = true;
    a.host = s.host;
    a.port = s.port;
    a.path = path;
    return a.ConnectString();
}

// The demo installation moved onto the server: its two databases opened
// through the server, its system.ini's profile and its documents address
// naming the server, its two program users given server accounts of their
// own (accounts are shared by every database of the server, so the logins
// are made unique for this run); the accounts go with the object.
class DemoOnServer {
public:
    DemoOnServer(const test::ServerSettings& server, const std::string& folder, const std::string& password)
        : server_(server)
    {
        const std::string main = OnServer(server, folder + "/" + kDemoMainFile);
        const std::string documents = OnServer(server, folder + "/" + kDemoDocumentsFile);
        const std::string suffix = "_" + std::to_string(::getpid());
        doctor = std::string(kDemoDoctorLogin) + suffix;
        admin = std::string(kDemoAdminLogin) + suffix;
        admin_ = Open(main);
        auto documentsDb = Open(documents);
        {
            Transaction tr(*admin_);
            for (const auto& [from, to] : {std::pair{std::string(kDemoDoctorLogin), doctor},
                                           std::pair{std::string(kDemoAdminLogin), admin}})
                ExecuteSql(tr, "UPDATE OSOBY SET NAZWA = ? WHERE NAZWA = ?", {Variant(to), Variant(from)});
            TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
            variables.WriteAsString("Firma", "BazaDokumentow", documents);
            ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
            tr.Commit();
        }
        for (const std::string& login : {doctor, admin}) {
            admin_->ExecuteImmediate("CREATE USER " + login + " PASSWORD " +
                                     SqlStringLiteral(DatabasePassword(login, password)));
            accounts_.push_back(login);
            for (Connection* db : {admin_.get(), documentsDb.get()})
                db->ExecuteImmediate("GRANT " + std::string(kProgramUsersRole) + " TO USER " + login);
        }
        TQelParamList ini;
        ini.WriteAsString(kDemoProfile, "SERVER NAME", main);
        ini.WriteAsString("OSOBA", "BAZA", kDemoProfile);
        EXPECT_TRUE(ini.WriteToFile(folder + "/system.ini"));
    }
    ~DemoOnServer()
    {
        for (const std::string& login : accounts_) {
            try {
                admin_->ExecuteImmediate("DROP USER " + login);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "account " << login << " left on the server: " << e.what();
            }
        }
    }
    // The attachment of the person's session, as the server sees it.
    std::string RemoteProtocolOf(int connectionId)
    {
        Transaction tr(*admin_, {TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, "SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS WHERE "
                                         "MON$ATTACHMENT_ID = ?",
                                     {Variant(connectionId)});
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }

    std::string doctor, admin;

private:
    std::unique_ptr<Connection> Open(const std::string& address)
    {
        ConnectionOptions o;
        o.database = address;
        o.user = server_.user;
        o.password = server_.password;
        o.charset = "UTF8";
        auto c = std::make_unique<Connection>(o);
        c->Connect();
        return c;
    }

    test::ServerSettings server_;
    std::unique_ptr<Connection> admin_;
    std::vector<std::string> accounts_;
};

} // namespace

TEST(DwaStanowiskaNaSerwerze, TheSecondIsToldWhoHoldsTheVisitAndMayNotEditIt)
{
    const auto server = test::ServerFromEnvironment();
    if (!server) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "the test server is not running";
        GTEST_SKIP() << "no test server (scripts/fbserver.sh)";
    }
    test::UnregisterOfficeFormStandIns();
    const std::string folder = test::PrivateTempDir() + "/demo-serwer";
    const std::string password = GenerateDemoPassword();
    ASSERT_TRUE(test::MakeDemoDatabase(folder, password));
    DemoOnServer demo(*server, folder, password);

    test::Workstation doctor(folder, demo.doctor, password);
    const auto held = test::HoldASavedVisit(doctor, 9701);
    ASSERT_TRUE(held);
    EXPECT_EQ(demo.RemoteProtocolOf(doctor.window->Program().ConnectionId()), "TCPv4") << "through the server";
    const std::string holder =
        doctor.Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM OSOBY WHERE NAZWA = '" + demo.doctor + "'");
    ASSERT_FALSE(holder.empty());

    // The doctor holds the visit: the other workstation sees it locked.
    EXPECT_EQ(test::SecondWorkstationSees(folder, demo.admin, password, *held),
              "zajeta|" + holder + "|Zablokowane przez : " + holder + "|tylko odczyt");

    // The doctor leaves the visit: the other workstation may edit it.
    doctor.obj()->UstawPacjentaPobytWizyte(held->patient, 0, 0);
    EXPECT_EQ(test::SecondWorkstationSees(folder, demo.admin, password, *held), "wolna|||edycja");
}

// The second workstation: runs only when the first one starts it.
TEST(DrugieStanowisko, OpensTheVisitOfTheFirst)
{
    test::UnregisterOfficeFormStandIns();
    test::DrugieStanowiskoWidzi();
}
