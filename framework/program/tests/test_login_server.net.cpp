// Login and logout against a database on a Firebird server (the test server
// of scripts/fbserver.sh): the server's own accounts decide the password,
// the rest of the rules are the same as on the embedded engine.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelProgram.h"
#include "QelSessions.h"
#include "QelText.h"
#include "UpdaterCore.h"
#include "dDataBase.h"
#include "support/ProgramTestDb.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qel::Variant;
using qel::test::ServerFromEnvironment;
using qel::test::ServerSettings;

// A port goes after the host behind a slash: host, port 3050 and path give "host/3050:path", and
// an empty port gives "host:path".
std::string ServerAddress(const ServerSettings& s, const std::string& path)
{
    return s.host + (s.port.empty() ? std::string() : "/" + s.port) + ":" + path;
}

// The test's own administrator attachment uses these options as they are; ConnectAs takes them
// over and replaces the user, the password and the role.
qel::ConnectionOptions AdminOptions(const ServerSettings& s, const std::string& path)
{
    qel::ConnectionOptions o;
    o.database = ServerAddress(s, path);
    o.user = s.user;
    o.password = s.password;
    o.charset = "UTF8";
    return o;
}

// Works with two parties: program_ is the program under test, and admin_ is an administrator's
// attachment that prepares and checks the data independently of it. The database file is copied
// locally and then opened by the server under the same path, so both must see the same files. Each
// test has its own database, but accounts belong to the whole server, so their names are collected
// in accounts_ for removal.
class LoginOnServer : public ::testing::Test {
protected:
    // Every test works on a copy of the build's main and documents
    // templates, made by the updater's code.
    static std::string TemplatePath() { return qel::test::SchemaTemplateFile(qel::test::DbSchema::Main); }
    // The documents database the logins open: one copy for the program.
    static std::string DocumentsPath()
    {
        // The copy is made on the first call and its path kept for the rest of the run, so the
        // tests share one file and TearDown leaves it in place.
        static const std::string path = [] {
            const std::string p = qel::test::PrivateTempDir() + "/server-documents.fdb";
            fs::copy_file(qel::test::SchemaTemplateFile(qel::test::DbSchema::Documents), p);
            return p;
        }();
        return path;
    }

    void SetUp() override
    {
        server_ = ServerFromEnvironment();
        // Skipping leaves SetUp at once and the test body does not run, but TearDown still does;
        // that is why it checks server_ first.
        if (!server_)
            GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
        ASSERT_FALSE(TemplatePath().empty());
        // Static, so that it goes on counting across the tests and each gets its own database and
        // log, such as server-login1 and server-login2.
        static int counter = 0;
        ++counter;
        path_ = qel::test::PrivateTempDir() + "/server-login" + std::to_string(counter) + ".fdb";
        logPath_ = qel::test::PrivateTempDir() + "/server-login" + std::to_string(counter) + ".log";
        // The file must be there before the administrator connects, as the connection opens an
        // existing database.
        fs::copy_file(TemplatePath(), path_);
        admin_ = std::make_unique<qel::Connection>(AdminOptions(*server_, path_));
        admin_->Connect();
        program_ = std::make_unique<qel::TQelProgram>("DOZODOR", "Dozodor", 17.02, 17.02);
        program_->SetIniText("[Serwer]\nSERVER NAME=" + ServerAddress(*server_, path_) + "\n[PROGRAM]\nLOG=" + logPath_
                             + "\n");
    }

    // The order matters: the program leaves the database first, the administrator then drops the
    // accounts, and the file is removed once both attachments are closed.
    void TearDown() override
    {
        if (!server_)
            return;
        if (program_)
            qel::Logout(*program_);
        program_.reset();
        // Server accounts live in the server's security database: they go with the test.
        for (const auto& login : accounts_) {
            // Each account has its own try, so one that cannot be dropped is reported and the
            // others still go.
            try {
                admin_->ExecuteImmediate("DROP USER " + login);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "account " << login << " left on the server: " << e.what();
            }
        }
        admin_.reset();
        std::error_code ec;
        // With the error code a file that cannot be removed does not throw out of TearDown.
        fs::remove(path_, ec);
    }

    qel::LoginRequest Request(const std::string& login, const std::string& password)
    {
        return qel::test::MakeLoginRequest("Serwer", login, password);
    }
    // The administrator's password comes from the server's settings and not from the constant used
    // on the embedded engine.
    qel::LoginRequest Sysdba() { return Request("SYSDBA", server_->password); }

    std::string LoginError(const qel::LoginRequest& request, const qel::LoginCallbacks& callbacks = {})
    {
        return qel::test::LoginFailure(*program_, request, callbacks);
    }

    // A unique login of this run (accounts are shared by every database of the server).
    std::string NewLogin(const std::string& stem)
    {
        // For process 4711 and no account so far, the stem JNOWAK gives JNOWAK_4711_1. The number
        // grows only when a login is added to accounts_, so two calls in between with the same
        // stem would give the same name.
        return stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(accounts_.size() + 1);
    }

    // A program user made by the administrator through the program: a
    // server account with the programs' role and a person row.
    int MakeUser(const std::string& login, const std::string& password, const std::string& rights = std::string())
    {
        // Logs in and out by itself, so the program must be free when it is called and is
        // disconnected again when it returns.
        qel::Login(*program_, Sysdba());
        const int key = qel::CreateProgramUser(*program_, login, password, "Nowak", "Jan");
        // Noted as soon as the account exists, so that TearDown drops it even when a later step of
        // the test fails.
        accounts_.push_back(login);
        qel::Logout(*program_);
        if (!rights.empty())
            Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?", {Variant(rights), Variant(key)});
        return key;
    }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        qel::Transaction tr(*admin_);
        qel::ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    // Every query has a transaction of its own, which sees whatever the program has committed up
    // to then.
    long long Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        qel::Transaction tr(*admin_);
        const long long n = qel::QueryValue(tr, sql, params).AsInteger();
        tr.Commit();
        return n;
    }
    // A second attachment of a user, straight to the server.
    std::unique_ptr<qel::Connection> ConnectAs(const std::string& login, const std::string& password)
    {
        qel::ConnectionOptions o = AdminOptions(*server_, path_);
        o.user = login;
        o.password = password;
        o.role = qel::kProgramUsersRole;
        auto c = std::make_unique<qel::Connection>(o);
        c->Connect();
        return c;
    }
    int ConnectionIdOf(qel::Connection& c)
    {
        qel::Transaction tr(c);
        const int id = static_cast<int>(qel::QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
        tr.Commit();
        return id;
    }
    // The program log and every text of the trail, for the password checks.
    std::string LogAndTrail()
    {
        // The program may still hold log lines in memory; they have to reach the file before it is
        // read.
        program_->LogWrite();
        std::ifstream in(logPath_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        qel::Transaction tr(*admin_);
        // Joining a null to a text gives null in SQL, so without COALESCE one empty column would
        // hide the whole row from the password search.
        qel::Statement st(tr, "SELECT COALESCE(TYP, '') || '|' || COALESCE(KOD, '') || '|' || COALESCE(PROGRAMUID, '') "
                              "|| '|' || COALESCE(INFO, '') FROM SLAD");
        for (qel::ResultSet rs = st.Open(); rs.Next();)
            text << '\n' << rs.Value(0).AsString();
        tr.Commit();
        return text.str();
    }

    // Stays empty when no test server is configured, and nothing else is set up then.
    std::optional<ServerSettings> server_;
    std::string path_;
    std::string logPath_;
    std::unique_ptr<qel::Connection> admin_;
    std::unique_ptr<qel::TQelProgram> program_;
    // Logins to drop from the server in TearDown; a test that removes an account itself has to
    // take it off this list.
    std::vector<std::string> accounts_;
};

// The same path as on the embedded engine, with the additional check that the attachment goes over
// the network and ends on the server.
TEST_F(LoginOnServer, SysdbaLogsInAndOutWithSessionLocksAndTrail)
{
    qel::Login(*program_, Sysdba());
    ASSERT_TRUE(program_->Connected());
    EXPECT_TRUE(program_->IsSysdba());
    EXPECT_EQ(program_->UserKey(), 1);
    // The attachment keeps no password once connected.
    EXPECT_TRUE(program_->Database()->Options().password.empty());
    {
        qel::Transaction tr(*program_->Database());
        // A network protocol here proves that the program went through the server and did not open
        // the file with an embedded engine.
        EXPECT_EQ(qel::QueryValue(tr, "SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS "
                                      "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                      .AsString(),
                  "TCPv4");
        tr.Commit();
    }
    const int id = program_->ConnectionId();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ? AND OSOBYKLUCZ = 1", {Variant(id)}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = 1 AND TYP = 'O' AND KOD = 'P'"), 1);
    ASSERT_TRUE(qel::ResourceAssign(*program_, {"PACJENT.5*=1", "KARTOTEKA"}));
    // Two resources were asked for in one call, and each has its own row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id)}), 2);

    qel::Logout(*program_);
    EXPECT_FALSE(program_->Connected());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = 1 AND TYP = 'Z' AND KOD = 'P'"), 1);
    // The attachment itself must be gone from the server, not only the program's own row about it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {Variant(id)}), 0);
}

TEST_F(LoginOnServer, ProgramUserIsAServerAccountWithTheRole)
{
    const std::string login = NewLogin("JNOWAK");
    const int key = MakeUser(login, "Haslo#Jana1");
    // No verifier is kept in the person row on a server: the account holds the password.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ? AND HASLO IS NULL", {Variant(key)}), 1);
    // The login was built from an upper-case stem, so it can be compared directly with the name
    // the server holds.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = ?", {Variant(login)}), 1);

    qel::Login(*program_, Request(login, "Haslo#Jana1"));
    EXPECT_FALSE(program_->IsSysdba());
    EXPECT_EQ(program_->UserKey(), key);
    {
        qel::Transaction tr(*program_->Database());
        EXPECT_EQ(qel::QueryValue(tr, "SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE").AsString(), "QEL_USER");
        // The server sees the person's own login and not a common technical account, while the
        // access rights come from the role.
        EXPECT_EQ(qel::QueryValue(tr, "SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE").AsString(), login);
        tr.Commit();
    }
    const int id = program_->ConnectionId();
    // Taken by an ordinary user this time, to show that the logout clears the locks without the
    // administrator's rights too.
    ASSERT_TRUE(qel::ResourceAssign(*program_, {"PACJENT.7=1"}));
    qel::Logout(*program_);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(id)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = ? AND TYP = 'Z' AND KOD = 'P'", {Variant(key)}), 1);
}

// The first case proves that the account works, so the refusals after it come from the password or
// the login and not from the setup.
TEST_F(LoginOnServer, ServerDecidesThePassword)
{
    const std::string login = NewLogin("JNOWAK");
    MakeUser(login, "Haslo#Jana1");
    // A person row without a server account cannot log in either.
    const std::string nobody = NewLogin("BRAKKONTA");
    // The key is drawn and the row written in one statement. The person is active and marked as a
    // user, so the missing server account is the only reason left for a refusal.
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, NAZWA, AKTYWNA, CZYUZYTKOWNIK) "
         "SELECT KLUCZ, 'Brak', ?, 'T', 'T' FROM DAJ_OSOBE",
         {Variant(nobody)});
    struct Case {
        std::string login, password, message;
    };
    const Case cases[] = {
        {login, "Haslo#Jana1", ""},
        {login, "haslo#jana1", qel::kBadCredentialsMessage},   // case counts
        {login, "zle-haslo-123", qel::kBadCredentialsMessage},
        {login, "", qel::kBadCredentialsMessage},
        {"SYSDBA", "Haslo#Jana1", qel::kBadCredentialsMessage},
        {nobody, "Haslo#Jana1", qel::kBadCredentialsMessage},
        {"windows", "", qel::kWindowsLoginMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login + "/" + c.password);
        EXPECT_EQ(LoginError(Request(c.login, c.password)), c.message);
        // Only an accepted login leaves the program connected, and it has to be ended before the
        // next case.
        if (program_->Connected())
            qel::Logout(*program_);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    // Collected after all the attempts, so one search covers the accepted password and the refused
    // ones alike.
    const std::string text = LogAndTrail();
    for (const char* secret : {"Haslo#Jana1", "haslo#jana1", "zle-haslo-123"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_EQ(text.find(server_->password), std::string::npos);
}

TEST_F(LoginOnServer, InactivePersonIsRefused)
{
    const std::string login = NewLogin("JNOWAK");
    const int key = MakeUser(login, "Haslo#Jana1");
    for (const char* column : {"AKTYWNA", "CZYUZYTKOWNIK"}) {
        SCOPED_TRACE(column);
        Exec("UPDATE OSOBY SET AKTYWNA = 'T', CZYUZYTKOWNIK = 'T' WHERE KLUCZ = ?", {Variant(key)});
        // Just one of the two flags is off in each round, and the password is right, so the
        // message can come only from the person's state.
        Exec(std::string("UPDATE OSOBY SET ") + column + " = 'N' WHERE KLUCZ = ?", {Variant(key)});
        EXPECT_EQ(LoginError(Request(login, "Haslo#Jana1")), qel::kInactiveUserMessage);
    }
    // Each refusal is traced as a failed opening.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = ? AND TYP = 'O' AND KOD = 'B'", {Variant(key)}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    // Turning both flags on again is enough to let the user in; the two refusals have left nothing
    // that blocks him.
    Exec("UPDATE OSOBY SET AKTYWNA = 'T', CZYUZYTKOWNIK = 'T' WHERE KLUCZ = ?", {Variant(key)});
    EXPECT_EQ(LoginError(Request(login, "Haslo#Jana1")), "");
}

TEST_F(LoginOnServer, InactivityBlockAndItsLifting)
{
    const std::string login = NewLogin("JNOWAK");
    const int key = MakeUser(login, "Haslo#Jana1");
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant("[Domyslne]\nBlokadaPoNieaktywnosci=30\n")});
    // Clears whatever making the user has left in the trail, so the row below, 40 days old against
    // the limit of 30, is the last activity.
    Exec("DELETE FROM SLAD");
    Exec("INSERT INTO SLAD (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD) VALUES (?, DATEADD(-40 DAY TO CURRENT_TIMESTAMP), "
         "DATEADD(-40 DAY TO CURRENT_TIMESTAMP), 'Z', 'P')",
         {Variant(key)});
    EXPECT_EQ(LoginError(Request(login, "Haslo#Jana1")), qel::kInactivityBlockMessage);
    // The refused login itself does not count as activity.
    EXPECT_EQ(LoginError(Request(login, "Haslo#Jana1")), qel::kInactivityBlockMessage);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    // The administrator is never blocked and lifts the block with an "X" row.
    qel::Login(*program_, Sysdba());
    // Written through the program's own trace function within the administrator's session, and not
    // put into the table by hand.
    qel::ToTrace(*program_->Database(), key, qel::kTraceUnblock, "Odblokowanie", program_->ProgramId(), 0, 0,
                 qel::kTraceCorrect, program_->ConnectionTime());
    qel::Logout(*program_);
    EXPECT_EQ(LoginError(Request(login, "Haslo#Jana1")), "");
}

TEST_F(LoginOnServer, DatabaseVersionIsChecked)
{
    Exec("UPDATE BAZA SET WERSJA = 16.99");
    EXPECT_EQ(LoginError(Sysdba()), "Wersja bazy danych (16.99) jest starsza niż wymagana przez program (17.02)");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    // A version equal to the required one is enough.
    Exec("UPDATE BAZA SET WERSJA = 17.02");
    EXPECT_EQ(LoginError(Sysdba()), "");
}

// Follows one account through a cancelled change, a forced one and a one-time password, asking the
// server after the forced change which password it takes.
TEST_F(LoginOnServer, ForcedChangeChangesTheServerAccount)
{
    const std::string login = NewLogin("JNOWAK");
    const int key = MakeUser(login, "Haslo#Jana1");
    // The password is made 100 days old below, past the limit of 90, so the change is forced.
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant("[Domyslne]\nPowiadomZmHasla=30\nWymuszZmHasla=90\n")});
    Exec("UPDATE OSOBY SET OSTATNIAZMHASLA = DATEADD(-100 DAY TO CURRENT_TIMESTAMP) WHERE KLUCZ = ?", {Variant(key)});

    qel::LoginCallbacks cancel;
    cancel.changePassword = [](const std::string&, std::string&) { return false; };
    EXPECT_THROW(qel::Login(*program_, Request(login, "Haslo#Jana1"), cancel), qel::SilentAbort);
    EXPECT_FALSE(program_->Connected());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);

    std::vector<std::string> messages;
    qel::LoginCallbacks change;
    change.changePassword = [&](const std::string& message, std::string& newPassword) {
        messages.push_back(message);
        // The message is stored first, so the size is 1 on the first call. That call answers with
        // 7 characters, which is refused, and later calls give a good password.
        newPassword = messages.size() == 1 ? "krotkie" : "Nowe#Haslo2";
        return true;
    };
    qel::Login(*program_, Request(login, "Haslo#Jana1"), change);
    ASSERT_TRUE(program_->Connected());
    EXPECT_EQ(messages, (std::vector<std::string>{qel::kPasswordExpiredMessage, "Za krótkie hasło, minimum znaków : 8"}));
    qel::Logout(*program_);

    // The server account took the new password; the old one is refused by the server.
    EXPECT_THROW(ConnectAs(login, "Haslo#Jana1"), qel::DatabaseError);
    // ConnectAs goes straight to the server without the program's login rules, so these two lines
    // show what the account itself accepts.
    EXPECT_NO_THROW(ConnectAs(login, "Nowe#Haslo2"));
    EXPECT_EQ(LoginError(Request(login, "Haslo#Jana1")), qel::kBadCredentialsMessage);
    // The callback is handed over although no question is expected; the count below would rise if
    // one came.
    EXPECT_EQ(LoginError(Request(login, "Nowe#Haslo2"), change), "");
    EXPECT_EQ(messages.size(), 2u);   // the date was reset: no question this time
    qel::Logout(*program_);

    // The administrator's one-time password: set on the account, forced at the next login.
    qel::Login(*program_, Sysdba());
    qel::SetUserPassword(*program_, login, "Tymczasowe#1", true);
    qel::Logout(*program_);
    EXPECT_EQ(LoginError(Request(login, "Nowe#Haslo2")), qel::kBadCredentialsMessage);
    // Emptying the list also restarts the callback, which goes by its size: the short answer comes
    // first again and then the good one, hence two messages.
    messages.clear();
    qel::Login(*program_, Request(login, "Tymczasowe#1"), change);
    EXPECT_EQ(messages.size(), 2u);
    qel::Logout(*program_);
    // The callback typed the same password as in the first change, so the one refused a few steps
    // earlier is valid again.
    EXPECT_EQ(LoginError(Request(login, "Nowe#Haslo2")), "");
    qel::Logout(*program_);

    const std::string text = LogAndTrail();
    // The one-time password and the one refused for its length must stay out of the log and the
    // trail as well.
    for (const char* secret : {"Haslo#Jana1", "Nowe#Haslo2", "Tymczasowe#1", "krotkie"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST_F(LoginOnServer, OneProgramRuleWithTwoSessions)
{
    struct Case {
        const char* name;
        std::string rights;
        std::string otherProgram;
        std::string message;
    };
    const Case cases[] = {
        {"no rule", "", "DOZODOR", ""},
        {"one program, other program", "[Ogolne]\nTylko1Program=T\n", "VOVAREVARED", qel::kOtherProgramMessage},
        {"one program, same program", "[Ogolne]\nTylko1Program=T\n", "DOZODOR", qel::kSameProgramMessage},
        {"once, other program", "[Ogolne]\nProgramTylkoRaz=T\n", "VOVAREVARED", ""},
        {"once, same program", "[Ogolne]\nProgramTylkoRaz=T\n", "DOZODOR", qel::kSameProgramMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own account and person, so a session of one case cannot count
        // against another.
        const std::string login = NewLogin("OSOBA");
        const int key = MakeUser(login, "Haslo#Osoby1", c.rights);
        // The first session: a live attachment of the same person on the server.
        auto first = ConnectAs(login, "Haslo#Osoby1");
        qel::SessionRow row;
        row.personKey = key;
        row.openedAt = qel::Now();
        row.connectionId = ConnectionIdOf(*first);
        row.login = login;
        row.computer = "INNY";
        row.programId = c.otherProgram;
        // Registered over its own attachment and under that attachment's number, so the login
        // finds a session that is really alive.
        qel::RegisterSession(*first, row);

        EXPECT_EQ(LoginError(Request(login, "Haslo#Osoby1")), c.message);
        // An accepted login adds its row to that of the first session; a refused one leaves only
        // the first.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE OSOBYKLUCZ = ?", {Variant(key)}),
                  c.message.empty() ? 2 : 1);
        if (program_->Connected())
            qel::Logout(*program_);

        // Once the first session has ended, the second one is let in.
        qel::UnregisterSession(*first, row.connectionId);
        first.reset();
        EXPECT_EQ(LoginError(Request(login, "Haslo#Osoby1")), "");
        qel::Logout(*program_);
    }
}

// The documents database opens with the login, while the password is at
// hand; later, without one, the session says why it cannot open it.
TEST_F(LoginOnServer, DocumentsDatabaseOpensWithTheLogin)
{
    const std::string login = NewLogin("JNOWAK");
    MakeUser(login, "Haslo#Jana1");
    const std::string documents = ServerAddress(*server_, DocumentsPath());
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant("[Firma]\nBazaDokumentow=" + documents + "\n")});
    // Made before any login and kept through all of them, so it shows how each login and logout
    // changes the documents connection.
    qel::TdmDataBase session;
    qel::Login(*program_, Request(login, "Haslo#Jana1"));
    ASSERT_TRUE(session.Connected());
    EXPECT_TRUE(session.DokumentyConnected());
    EXPECT_EQ(session.DokumentyAddress(), documents);
    // No password is kept with the open connection, which is why a later opening by address alone
    // cannot succeed.
    EXPECT_TRUE(session.Connection(true).Options().password.empty());
    {
        qel::Transaction tr(session.Connection(true));
        // The documents are opened under the user's own login, not the administrator's.
        EXPECT_EQ(qel::QueryValue(tr, "SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE").AsString(), login);
        tr.Commit();
    }
    qel::Logout(*program_);
    EXPECT_FALSE(session.DokumentyConnected());

    // A session opened without the documents: asking by address alone is
    // refused with a plain reason, not with the server's login error.
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = NULL");
    qel::Login(*program_, Request(login, "Haslo#Jana1"));
    EXPECT_FALSE(session.DokumentyConnected());
    EXPECT_FALSE(session.OtwarcieBazyDokumentow(documents));
    EXPECT_EQ(session.DokumentyError(), qel::kDocumentsNeedPasswordMessage);
    EXPECT_FALSE(session.DokumentyConnected());
    // A failed opening leaves no address behind that could be taken for an open database.
    EXPECT_EQ(session.DokumentyAddress(), "");
    // With the password it opens; a wrong one is the server's refusal, told as such.
    EXPECT_FALSE(session.OtwarcieBazyDokumentow(documents, "zle-haslo-123"));
    EXPECT_NE(session.DokumentyError().find("Nie można otworzyć bazy dokumentów : " + documents), std::string::npos);
    // The reason names the database but must not repeat the password that was tried.
    EXPECT_EQ(session.DokumentyError().find("zle-haslo-123"), std::string::npos);
    EXPECT_TRUE(session.OtwarcieBazyDokumentow(documents, "Haslo#Jana1"));
    // A successful opening clears the reason left by the failed one before it.
    EXPECT_TRUE(session.DokumentyError().empty());
    qel::Logout(*program_);

    // A documents database that cannot open at login leaves its reason in the log.
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?",
         {Variant("[Firma]\nBazaDokumentow=" + ServerAddress(*server_, DocumentsPath() + ".brak") + "\n")});
    // No file has the name with ".brak" added, yet the login itself goes through: documents that
    // cannot be opened do not keep the user out.
    qel::Login(*program_, Request(login, "Haslo#Jana1"));
    EXPECT_FALSE(session.DokumentyConnected());
    qel::Logout(*program_);
    const std::string text = LogAndTrail();
    EXPECT_NE(text.find("Nie można otworzyć bazy dokumentów : "), std::string::npos);
    EXPECT_EQ(text.find("Haslo#Jana1"), std::string::npos);
}

// A person of the register made a user by the administrator: the server
// account carries his names, the login is free in any letter case and checked
// before any SQL, a password set for him leaves the administrator's alone,
// and the removal drops the account.
TEST_F(LoginOnServer, APersonBecomesAServerUserAndLosesTheAccount)
{
    const int anna = static_cast<int>(Count("SELECT KLUCZ FROM DAJ_OSOBE"));
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, DRUGIEIMIE, IMIE, AKTYWNA) VALUES (?, 'Kowalska', 'Łucja', 'Żaneta', 'T')",
         {Variant(anna)});
    const int other = static_cast<int>(Count("SELECT KLUCZ FROM DAJ_OSOBE"));
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, AKTYWNA) VALUES (?, 'Nowak', 'Jan', 'T')", {Variant(other)});
    // The stem is in lower case while the server keeps the name in upper case, so the queries on
    // SEC$USERS convert it first.
    const std::string login = NewLogin("anna");

    qel::Login(*program_, Sysdba());
    EXPECT_FALSE(qel::LoginAccountExists(*program_, login));
    qel::MakeProgramUser(*program_, anna, login, "Haslo#Anny1", false);
    // The account was not made by the fixture's MakeUser, so it has to be listed by hand for
    // TearDown.
    accounts_.push_back(login);
    EXPECT_TRUE(qel::LoginAccountExists(*program_, qel::LowerCase(login)));
    {
        qel::Transaction tr(*admin_);
        // The account carries the names without Polish letters: Ż becomes Z and Ł becomes L, while
        // the person row was given them in full.
        EXPECT_EQ(qel::QueryValue(tr, "SELECT TRIM(SEC$FIRST_NAME) || '|' || TRIM(SEC$MIDDLE_NAME) || '|' || "
                                      "TRIM(SEC$LAST_NAME) FROM SEC$USERS WHERE SEC$USER_NAME = ?",
                                  {Variant(qel::UpperCase(login))})
                      .AsString(),
                  "Zaneta|Lucja|Kowalska");
        tr.Commit();
    }
    // The first name is taken already, and the second contains a quotation mark that could end a
    // quoted name in the SQL text. Neither may leave anything in the other person's row.
    for (const std::string& refused : {qel::LowerCase(login), std::string("x\" PASSWORD 'a' --")}) {
        EXPECT_THROW(qel::MakeProgramUser(*program_, other, refused, "Haslo#Jana1", false), qel::Error) << refused;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ? AND NAZWA IS NULL AND CZYUZYTKOWNIK IS NULL",
                        {Variant(other)}),
                  1);
    }
    try {
        qel::MakeProgramUser(*program_, other, qel::LowerCase(login), "Haslo#Jana1", false);
    } catch (const qel::Error& e) {
        EXPECT_STREQ(e.what(), qel::kDuplicateLoginMessage);
    }
    // Accounts are shared by the server's databases: only this run's names are counted.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE UPPER(SEC$USER_NAME) = ?", {Variant(qel::UpperCase(login))}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME STARTING WITH 'X\"'"), 0);

    // Another user's password changed: his login takes the new one, the
    // administrator's own account keeps its password.
    qel::SetUserPassword(*program_, login, "Nowe#Haslo2", false);
    qel::Logout(*program_);
    EXPECT_EQ(LoginError(Request(login, "Haslo#Anny1")), qel::kBadCredentialsMessage);
    EXPECT_EQ(LoginError(Request(login, "Nowe#Haslo2")), "");
    // The login leads to the person it was given to, not to a new row.
    EXPECT_EQ(program_->UserKey(), anna);
    qel::Logout(*program_);

    qel::Login(*program_, Sysdba());
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, NAZWA, WARTOSC) "
         "VALUES (?, 'O', 'F', 0, 'KARTOTEKI', 'FIRMY', 'Firmy', 'EDIT')",
         {Variant(anna)});
    qel::RemoveProgramUser(*program_, anna, true);
    // RemoveProgramUser has already dropped the account, which is the last one on the list. Left
    // there, TearDown would try to drop it again and report a failure.
    accounts_.pop_back();
    EXPECT_FALSE(qel::LoginAccountExists(*program_, login));
    qel::Logout(*program_);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = ?", {Variant(qel::UpperCase(login))}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ?", {Variant(anna)}), 0);
    // The person stays in the register with the surname; only the login and the user flag are
    // emptied.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ? AND NAZWA IS NULL AND CZYUZYTKOWNIK IS NULL "
                    "AND NAZWISKO = 'Kowalska'",
                    {Variant(anna)}),
              1);
    EXPECT_EQ(LoginError(Request(login, "Nowe#Haslo2")), qel::kBadCredentialsMessage);
}

// A login the server already has: creating it again fails on the server and
// leaves the person as he was; with the administrator's yes the account is
// altered (names and password) instead.
TEST_F(LoginOnServer, AnAccountOnTheServerIsModifiedNotCreated)
{
    const std::string login = NewLogin("stary");
    // Made straight on the server with no person behind it. The name is not quoted, so the server
    // turns it into upper case, and the first and last names are there to be replaced later.
    admin_->ExecuteImmediate("CREATE USER " + login + " PASSWORD 'Stare#Haslo1' FIRSTNAME 'X' LASTNAME 'Y'");
    accounts_.push_back(login);
    const int jan = static_cast<int>(Count("SELECT KLUCZ FROM DAJ_OSOBE"));
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, AKTYWNA) VALUES (?, 'Nowak', 'Jan', 'T')", {Variant(jan)});

    qel::Login(*program_, Sysdba());
    EXPECT_TRUE(qel::LoginAccountExists(*program_, login));
    EXPECT_THROW(qel::MakeProgramUser(*program_, jan, login, "Nowe#Haslo1", false), qel::Error);
    // The server's refusal must not leave the person half made, with a login in the row but no
    // account of his own.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ? AND NAZWA IS NULL AND CZYUZYTKOWNIK IS NULL",
                    {Variant(jan)}),
              1);
    // The last argument is the administrator's consent to take over an existing account; it is the
    // only difference from the refused call above.
    qel::MakeProgramUser(*program_, jan, login, "Nowe#Haslo1", true);
    qel::Logout(*program_);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = ? AND TRIM(SEC$FIRST_NAME) = 'Jan' "
                    "AND TRIM(SEC$LAST_NAME) = 'Nowak'",
                    {Variant(qel::UpperCase(login))}),
              1);
    // The account's earlier password is gone, so whoever knew it cannot come in as this person.
    EXPECT_EQ(LoginError(Request(login, "Stare#Haslo1")), qel::kBadCredentialsMessage);
    EXPECT_EQ(LoginError(Request(login, "Nowe#Haslo1")), "");
    EXPECT_EQ(program_->UserKey(), jan);
}

} // namespace
