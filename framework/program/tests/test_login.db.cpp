// Login and logout against an embedded database: credentials, user state,
// version, configuration, password age and the one-program rules.
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelLogin.h"
#include "QelPasswordHash.h"
#include "QelRights.h"
#include "QelSessions.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "support/ChildProgram.h"
#include "support/ProgramTestDb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using qel::Variant;

// The fixture shares its name with the function qel::Login, so a test body has to write qel::Login
// in full; a bare Login there would name this class. Requests go to the profile "Testowa", the one
// that IniText puts into system.ini.
class Login : public qel::test::ProgramDbTest {
protected:
    qel::LoginRequest Request(const std::string& login, const std::string& password)
    {
        return qel::test::MakeLoginRequest("Testowa", login, password);
    }
    // After an empty result the program stays connected, so tests that go on to another step log
    // out first. The callbacks are needed only where the login may ask the user something.
    std::string LoginError(const qel::LoginRequest& request, const qel::LoginCallbacks& callbacks = {})
    {
        return qel::test::LoginFailure(*program_, request, callbacks);
    }
    long long Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }
};

// Follows one administrator session from its row in PRACUJACY to the logout, and checks that the
// session row and the locks go while the trail stays.
TEST_F(Login, SysdbaLogsInAndOutWithSessionAndTrail)
{
    qel::Login(*program_, Request("sysdba", qel::test::kSysdbaPassword));
    ASSERT_TRUE(program_->Connected());
    EXPECT_TRUE(program_->IsSysdba());
    EXPECT_EQ(program_->UserKey(), 1);
    EXPECT_EQ(program_->BaseName(), "Testowa");
    EXPECT_NEAR(program_->DataBaseVersion(), Value("SELECT WERSJA FROM BAZA").AsFloat(), 1e-9);
    const int id = program_->ConnectionId();
    EXPECT_GT(id, 0);
    // The row is tied to the attachment by its number. At most the first 20 bytes of the computer
    // name are expected in it; substr leaves a shorter name whole.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ? AND OSOBYKLUCZ = 1 AND PROGRAMUID = "
                    "'DOZODOR' AND KOMPUTER = ? AND ODSWIEZANO IS NOT NULL",
                    {Variant(id), Variant(program_->ComputerName().substr(0, 20))}),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = 1 AND TYP = 'O' AND KOD = 'P'"), 1);
    // Every right passes for the server administrator.
    EXPECT_TRUE(qel::HasUserRight(*program_, "ADMINISTRACYJNE", "SQL", 0, false, false, "SQL"));

    // A lock of the session goes with the logout.
    ASSERT_TRUE(qel::ResourceAssign(*program_, {"PACJENT.5*=1"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(id)}), 1);
    qel::Logout(*program_);
    EXPECT_FALSE(program_->Connected());
    EXPECT_EQ(program_->UserKey(), 0);
    // Both tables are counted without a condition, so a row left under any connection number would
    // show.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY"), 0);
    // A login leaves an 'O' row and a logout a 'Z' row, both with KOD 'P'; a refused password is
    // traced as 'O' with 'B' instead.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE TYP = 'Z' AND KOD = 'P'"), 1);
    qel::Logout(*program_);   // a second logout does nothing
}

TEST_F(Login, SharesTheDatabaseSessionConnection)
{
    // Made while nobody is logged in and told nothing afterwards: it has to follow the program's
    // later logins and logouts by itself.
    qel::TdmDataBase session;
    qel::Login(*program_, Request("SYSDBA", qel::test::kSysdbaPassword));
    ASSERT_TRUE(session.Connected());
    // Comparing addresses shows that the session uses the very same connection object, not a
    // second attachment to the same file.
    EXPECT_EQ(&session.Connection(), program_->Database());
    EXPECT_EQ(ConnectionIdOf(session.Connection()), program_->ConnectionId());
    // Logging in again replaces the connection; the new one stays open.
    qel::Login(*program_, Request("SYSDBA", qel::test::kSysdbaPassword));
    ASSERT_TRUE(session.Connected());
    EXPECT_EQ(&session.Connection(), program_->Database());
    qel::Logout(*program_);
    EXPECT_FALSE(session.Connected());
    // Two logins and a single logout leave no row, so the session replaced by the second login was
    // signed off as well.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    // A refused login leaves the session closed.
    EXPECT_EQ(LoginError(Request("SYSDBA", "zle")), qel::kBadCredentialsMessage);
    EXPECT_FALSE(session.Connected());
}

// While a user is logged in, the datasets' saves name that user and the
// server's time in their audit columns; after the logout nobody is named.
TEST_F(Login, TheLoggedUserAndTheServersTimeGoIntoTheAuditColumns)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    // Without this check a session left over from elsewhere could pass for the one the login
    // makes.
    EXPECT_EQ(qel::CurrentDataSetSession(), nullptr);
    qel::Login(*program_, Request("jnowak", "Haslo#Jana1"));
    qel::DataSetSession* session = qel::CurrentDataSetSession();
    // An assertion that ends the test, since the pointer is used on the next line.
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->UserKey(), key);
    const double server = Value("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").AsDateTime();
    // Date values count in days, so 5.0 / 86400 allows five seconds between the two readings of
    // the clock.
    EXPECT_NEAR(session->ServerTime(), server, 5.0 / 86400);
    qel::Logout(*program_);
    EXPECT_EQ(qel::CurrentDataSetSession(), nullptr);
}

// Stores three rights for one user and asks for them under different names, units, defaults and
// accepted levels.
TEST_F(Login, OrdinaryUserIsNoAdministrator)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) VALUES "
         "(?, 'O', 'F', 0, 'KARTOTEKI', 'PACJENCI', 'EDIT')",
         {Variant(key)});
    // "XYZ" is in none of the accepted lists below. The case with the default true shows that a
    // stored row wins over the default even when its value is unknown.
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) VALUES "
         "(?, 'O', 'F', 0, 'KARTOTEKI', 'FIRMY', 'XYZ')",
         {Variant(key)});
    // This right is bound to the unit 14 through DOTYCZY, while the two above carry 0.
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) VALUES "
         "(?, 'O', 'P', 14, 'REJESTRACJA', 'DOSTEP', 'T')",
         {Variant(key)});
    qel::Login(*program_, Request("jnowak", "Haslo#Jana1"));
    EXPECT_FALSE(program_->IsSysdba());
    EXPECT_EQ(program_->UserKey(), key);
    // The user works through the programs' role.
    {
        qel::Transaction tr(*program_->Database());
        EXPECT_EQ(qel::QueryValue(tr, "SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE").AsString(), "QEL_USER");
        tr.Commit();
    }
    EXPECT_EQ(program_->UserName(), "Jan NowakJNOWAK");
    EXPECT_EQ(program_->UserGroup(), "L");

    // The subject is matched with DOTYCZY, def is the answer when no row is stored, and accepted
    // lists the levels that are enough, parted by semicolons.
    struct Case {
        std::string tab, right;
        int subject;
        bool def;
        std::string accepted;
        bool expected;
    };
    // The stored EDIT is in "SEEK;EDIT;NEW", so the first row passes. The second finds the same
    // right by lower-case names, but EDIT is not in "NEW". For unit 15 there is no row, so the
    // default false answers.
    const Case cases[] = {
        {"KARTOTEKI", "PACJENCI", 0, false, "SEEK;EDIT;NEW", true},
        {"kartoteki", "pacjenci", 0, false, "NEW", false},
        {"KARTOTEKI", "FIRMY", 0, true, "SEEK;EDIT;NEW", false},   // unknown stored value
        {"KARTOTEKI", "BRAK", 0, true, "SEEK", true},               // no row: the default
        {"REJESTRACJA", "DOSTEP", 14, false, "T", true},            // unit-bound
        {"REJESTRACJA", "DOSTEP", 15, false, "T", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab + "/" + c.right + "/" + std::to_string(c.subject));
        EXPECT_EQ(qel::HasUserRight(*program_, c.tab, c.right, c.subject, false, c.def, c.accepted), c.expected);
    }
    // The communities shortcut grants with a current entity, traced once.
    program_->SetPodmiotFinansowy(77);
    // The fifth argument turns the shortcut on. It grants FIRMY in spite of the stored "XYZ" and
    // INNE with no row at all, while the same question about FIRMY without it is refused.
    EXPECT_TRUE(qel::HasUserRight(*program_, "KARTOTEKI", "FIRMY", 0, true, false, "NEW"));
    EXPECT_TRUE(qel::HasUserRight(*program_, "KARTOTEKI", "INNE", 0, true, false, "NEW"));
    EXPECT_FALSE(qel::HasUserRight(*program_, "KARTOTEKI", "FIRMY", 0, false, false, "NEW"));
    // Two rights were granted by the shortcut, yet a single 'U' row is expected.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE TYP = 'U' AND OSOBYKLUCZ = ?", {Variant(key)}), 1);
    program_->SetPodmiotFinansowy(0);
    // Reads the stored right and works out its levels without HasUserRight; an empty list is the
    // refusal.
    auto stored = qel::ReadUserRight(*program_->Database(), key, "KARTOTEKI", "FIRMY", 0);
    EXPECT_TRUE(qel::UserRightLevels(qel::RightKind::F, stored, "NEW", false, false).empty());
}

// Covers what the administrator can do for others: a spare attachment for a worker and a one-time
// password that the user must replace.
TEST_F(Login, AdministratorSetsPasswordsAndWorkersGetTheirOwnAttachments)
{
    MakeUser("JNOWAK", "Haslo#Jana1");
    SetVariables("[Domyslne]\nWymuszZmHasla=90\n");
    auto request = Request("SYSDBA", qel::test::kSysdbaPassword);
    // One spare attachment is ordered with the login. TakeExtraConnection hands it over once, and
    // the next call gives an empty pointer.
    request.extraConnections = 1;
    qel::Login(*program_, request);
    auto worker = program_->TakeExtraConnection();
    ASSERT_TRUE(worker);
    EXPECT_TRUE(worker->Connected());
    // A different connection number proves a separate attachment and not the program's own one
    // handed out again.
    EXPECT_NE(ConnectionIdOf(*worker), program_->ConnectionId());
    EXPECT_FALSE(program_->TakeExtraConnection());
    // This password has 7 characters and is refused although no MinDlHasla is set here; the next
    // call has an acceptable password but a login that does not exist.
    EXPECT_THROW(qel::SetUserPassword(*program_, "JNOWAK", "krotkie", false), qel::Error);
    EXPECT_THROW(qel::SetUserPassword(*program_, "NIEZNANY", "Dobre#Haslo9", false), qel::Error);
    qel::SetUserPassword(*program_, "JNOWAK", "Tymczasowe#1", true);
    qel::Logout(*program_);

    // The one-time password works once and must be changed at once.
    int asked = 0;
    qel::LoginCallbacks callbacks;
    callbacks.changePassword = [&](const std::string& message, std::string& newPassword) {
        EXPECT_EQ(message, qel::kPasswordExpiredMessage);
        ++asked;
        newPassword = "Wlasne#Haslo2";
        return true;
    };
    // The earlier password stops working as soon as the administrator has set another, before the
    // user has logged in with the new one.
    EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), qel::kBadCredentialsMessage);
    qel::Login(*program_, Request("JNOWAK", "Tymczasowe#1"), callbacks);
    EXPECT_EQ(asked, 1);
    // The session has just lived through a change of its user's password and must still be able to
    // report itself.
    qel::SessionHeartbeat(*program_);
    qel::Logout(*program_);
    // The callback is still in place, so the unchanged counter shows that the user's own password
    // cleared the demand for a change.
    qel::Login(*program_, Request("JNOWAK", "Wlasne#Haslo2"), callbacks);
    EXPECT_EQ(asked, 1);
}

// Each refusal gives the user the same general message, apart from the "windows" login; the
// difference between the cases shows only in the trail.
TEST_F(Login, BadCredentialsAreRefusedAndTraced)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    // A person whose login lost the programs' role reaches no table.
    MakeUser("BEZROLI", "Haslo#Osoby1");
    // Only the role is taken away. The person row and the verifier stay, so the password is right
    // and the refusal comes from the missing role.
    db_->Db().ExecuteImmediate("REVOKE QEL_USER FROM USER \"BEZROLI\"");
    // The flag tells whether the refusal must add a failed opening for the first person.
    struct Case {
        std::string login, password, message;
        bool traced;
    };
    // With these rows the expected number of failed openings runs 1, 1, 2, 2, 2, 2.
    const Case cases[] = {
        {"JNOWAK", "zle-haslo-123", qel::kBadCredentialsMessage, true},
        {"BEZROLI", "Haslo#Osoby1", qel::kBadCredentialsMessage, false},
        {"JNOWAK", "", qel::kBadCredentialsMessage, true},
        {"NIEZNANY", "Haslo#Jana1", qel::kBadCredentialsMessage, false},
        {"", "Haslo#Jana1", qel::kBadCredentialsMessage, false},
        {"windows", "", qel::kWindowsLoginMessage, false},
    };
    long long failed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login + "/" + c.password);
        EXPECT_EQ(LoginError(Request(c.login, c.password)), c.message);
        if (c.traced)
            ++failed;
        // Counts the rows of the first person alone, so for the other logins it says that nothing
        // was put down to him.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = ? AND TYP = 'O' AND KOD = 'B'", {Variant(key)}),
                  failed);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);
    // A person without a stored verifier cannot log in on the embedded engine.
    Exec("UPDATE OSOBY SET HASLO = NULL WHERE KLUCZ = ?", {Variant(key)});
    // An empty password must not pass as equal to the verifier that is now null.
    EXPECT_EQ(LoginError(Request("JNOWAK", "")), qel::kBadCredentialsMessage);
}

TEST_F(Login, InactivePersonIsRefused)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    for (const char* column : {"AKTYWNA", "CZYUZYTKOWNIK"}) {
        SCOPED_TRACE(column);
        // Both flags are set back first, so in the second round CZYUZYTKOWNIK is the only one that
        // refuses. The column name is joined into the text because a parameter can stand only for
        // a value.
        Exec("UPDATE OSOBY SET AKTYWNA = 'T', CZYUZYTKOWNIK = 'T' WHERE KLUCZ = ?", {Variant(key)});
        Exec(std::string("UPDATE OSOBY SET ") + column + " = 'N' WHERE KLUCZ = ?", {Variant(key)});
        EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), qel::kInactiveUserMessage);
    }
    Exec("UPDATE OSOBY SET AKTYWNA = NULL, CZYUZYTKOWNIK = 'T' WHERE KLUCZ = ?", {Variant(key)});
    EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), "");   // empty counts as active
}

// The block depends on the newest row of the trail that counts as activity, so the test writes the
// trail by hand and tries the login after each change.
TEST_F(Login, InactivityBlockAndItsLifting)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    SetVariables("[Domyslne]\nBlokadaPoNieaktywnosci=30\n");
    // No trail at all: not blocked.
    ASSERT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), "");
    qel::Logout(*program_);
    // The login and logout above have left fresh rows in the trail. They would count as activity,
    // and the 40-day-old row below would then not reach the limit of 30 days.
    Exec("DELETE FROM SLAD");
    Exec("INSERT INTO SLAD (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD) VALUES (?, DATEADD(-40 DAY TO CURRENT_TIMESTAMP), "
         "DATEADD(-40 DAY TO CURRENT_TIMESTAMP), 'U', 'P')",
         {Variant(key)});
    // A recent failed login does not count as activity.
    Exec("INSERT INTO SLAD (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD) VALUES (?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, "
         "'O', 'B')",
         {Variant(key)});
    EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), qel::kInactivityBlockMessage);
    // Tried twice because the first refusal must not count as activity and open the way for the
    // second attempt.
    EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), qel::kInactivityBlockMessage);
    // The administrator lifts the block with an "X" row.
    Exec("INSERT INTO SLAD (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD) VALUES (?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, "
         "'X', 'P')",
         {Variant(key)});
    EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), "");
}

// The version is a lower bound only: 16.99 is refused against the required 17.02, while the newer
// 18.05 is let in.
TEST_F(Login, DatabaseVersionIsChecked)
{
    Exec("UPDATE BAZA SET WERSJA = 16.99");
    EXPECT_EQ(LoginError(Request("SYSDBA", qel::test::kSysdbaPassword)),
              "Wersja bazy danych (16.99) jest starsza niż wymagana przez program (17.02)");
    Exec("UPDATE BAZA SET WERSJA = 18.05");
    EXPECT_EQ(LoginError(Request("SYSDBA", qel::test::kSysdbaPassword)), "");
    // The program's attachment is closed before the table is dropped, since Firebird can refuse to
    // drop a table that another attachment is using.
    qel::Logout(*program_);
    db_->Db().ExecuteImmediate("DROP TABLE BAZA");
    EXPECT_EQ(LoginError(Request("SYSDBA", qel::test::kSysdbaPassword)),
              "Wskazana baza nie jest bazą danych tego systemu (brak tabeli BAZA)");
}

// A login has to set both the connection's character set and the coding of the calling thread from
// BAZA.KODOWANIE.
TEST_F(Login, DosCodedDatabaseSwitchesTheThreadsCoding)
{
    Exec("UPDATE BAZA SET KODOWANIE = 'DOS'");
    qel::Login(*program_, Request("SYSDBA", qel::test::kSysdbaPassword));
    EXPECT_EQ(qel::CurrentTextCoding(), qel::TextCoding::Dos852);
    // With NONE the server passes the bytes on unconverted, so the conversion is left to the
    // thread's coding checked above.
    EXPECT_EQ(program_->Database()->Options().charset, "NONE");
    qel::Logout(*program_);
    Exec("UPDATE BAZA SET KODOWANIE = 'ISO'");
    // The same thread logs in again: a coding left from the DOS database would garble the UTF8
    // texts of this one.
    qel::Login(*program_, Request("SYSDBA", qel::test::kSysdbaPassword));
    EXPECT_EQ(qel::CurrentTextCoding(), qel::TextCoding::None);
    EXPECT_EQ(program_->Database()->Options().charset, "UTF8");
}

TEST_F(Login, ConfigurationErrors)
{
    // This text keeps the log setting but has no profile section, so the login fails before any
    // name could be looked up.
    program_->SetIniText("[PROGRAM]\nLOG=" + LogPath() + "\n");
    EXPECT_EQ(LoginError(Request("SYSDBA", qel::test::kSysdbaPassword)), qel::kNoProfilesMessage);
    program_->SetIniText(IniText());
    auto request = Request("SYSDBA", qel::test::kSysdbaPassword);
    request.profile = "Inna";
    EXPECT_EQ(LoginError(request), "Nieznana baza danych : Inna");
    request.profile = "testowa";   // names compare without regard to case
    EXPECT_EQ(LoginError(request), "");
    qel::Logout(*program_);

    program_->SetIniText(IniText() + "[OSOBA]\nUZYTKOWNIK=JNOWAK\nBAZA=Testowa\nHASLO=nigdy\n");
    auto preset = qel::PresetLoginFromIni(program_->IniFile());
    // Ends the test when nothing was read, because the result is dereferenced below.
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->login, "JNOWAK");
    EXPECT_EQ(preset->profile, "Testowa");
    // A section that names the database but no user gives no preset at all.
    EXPECT_FALSE(qel::PresetLoginFromIni(qel::TQelParamList("[OSOBA]\nBAZA=Testowa\n")));
}

TEST_F(Login, ForcedPasswordChange)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    // The reminder starts at 30 days and the forced change at 90. The date set below lies 100 days
    // back, so the change is demanded and not merely offered.
    SetVariables("[Domyslne]\nPowiadomZmHasla=30\nWymuszZmHasla=90\nCyfryWHasle=T\n");
    Exec("UPDATE OSOBY SET OSTATNIAZMHASLA = DATEADD(-100 DAY TO CURRENT_TIMESTAMP) WHERE KLUCZ = ?", {Variant(key)});

    // Cancelled: no session is left.
    qel::LoginCallbacks cancel;
    // Returning false means that the user gave up; the login then ends in SilentAbort although the
    // password was right.
    cancel.changePassword = [](const std::string&, std::string&) { return false; };
    EXPECT_THROW(qel::Login(*program_, Request("JNOWAK", "Haslo#Jana1"), cancel), qel::SilentAbort);
    EXPECT_FALSE(program_->Connected());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY"), 0);

    // A password breaking the rules is asked again with the reason.
    std::vector<std::string> messages;
    // The first has 7 characters, the second 12 but no digit, and the third meets both rules.
    const std::vector<std::string> typed = {"krotkie", "BezCyfrHasla", "Nowe#Haslo2"};
    qel::LoginCallbacks change;
    change.changePassword = [&](const std::string& message, std::string& newPassword) {
        // The number of messages received so far is the index of this attempt, so the password is
        // picked before the message is stored. In the other order the first entry would be
        // skipped; a fourth call would make at() throw.
        newPassword = typed.at(messages.size());
        messages.push_back(message);
        return true;
    };
    qel::Login(*program_, Request("JNOWAK", "Haslo#Jana1"), change);
    EXPECT_TRUE(program_->Connected());
    // Each message after the first gives the reason why the password typed before it was refused.
    EXPECT_EQ(messages, (std::vector<std::string>{qel::kPasswordExpiredMessage, "Za krótkie hasło, minimum znaków : 8",
                                                  "W haśle musi wystąpić conajmniej jedna cyfra"}));
    // A minute at most since the last change shows that the 100-day-old date was renewed along
    // with the password.
    EXPECT_LE(Count("SELECT DATEDIFF(MINUTE FROM OSTATNIAZMHASLA TO CURRENT_TIMESTAMP) FROM OSOBY WHERE KLUCZ = ?",
                    {Variant(key)}),
              1);
    qel::Logout(*program_);
    EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), qel::kBadCredentialsMessage);
    EXPECT_EQ(LoginError(Request("JNOWAK", "Nowe#Haslo2")), "");
}

TEST_F(Login, ReminderAndRestartOfTheCount)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    SetVariables("[Domyslne]\nPowiadomZmHasla=30\nWymuszZmHasla=90\n");
    // At 40 days the reminder of 30 is due and the limit of 90 is not, which leaves the 90 - 40 =
    // 50 days named in the question.
    Exec("UPDATE OSOBY SET OSTATNIAZMHASLA = DATEADD(-40 DAY TO CURRENT_TIMESTAMP) WHERE KLUCZ = ?", {Variant(key)});
    std::vector<std::string> asked;
    qel::LoginCallbacks callbacks;
    callbacks.askYesNo = [&](const std::string& text) {
        asked.push_back(text);
        return false;
    };
    // Throws if it is called at all, so answering no to the reminder must let the login go on
    // without asking for a password.
    callbacks.changePassword = [](const std::string&, std::string&) -> bool { throw std::logic_error("not asked"); };
    qel::Login(*program_, Request("JNOWAK", "Haslo#Jana1"), callbacks);
    EXPECT_EQ(asked, (std::vector<std::string>{"Hasło wygasa za 50 dni. Czy zmienić hasło teraz ?"}));
    qel::Logout(*program_);

    // No date of the last change: counted again from this login.
    Exec("UPDATE OSOBY SET OSTATNIAZMHASLA = NULL WHERE KLUCZ = ?", {Variant(key)});
    qel::Login(*program_, Request("JNOWAK", "Haslo#Jana1"), callbacks);
    // Still the one question from the first login: an empty date neither reminds nor forces.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ? AND OSTATNIAZMHASLA IS NOT NULL", {Variant(key)}), 1);
}

// Puts another session of the same user into PRACUJACY and tries to log in beside it, once for
// each rule and kind of program.
TEST_F(Login, OneProgramRules)
{
    struct Case {
        const char* name;
        std::string rights;
        std::string otherProgram;
        bool live;   // false: a session whose attachment is gone and which stopped reporting an hour ago
        std::string message;
    };
    // The program under test signs itself as DOZODOR, so any different identifier makes the other
    // program. Tylko1Program refuses every second program and ProgramTylkoRaz only a second copy
    // of the same one.
    const Case cases[] = {
        {"no rule", "", "DOZODOR", true, ""},
        {"one program, other program", "[Ogolne]\nTylko1Program=T\n", "VOVAREVARED", true, qel::kOtherProgramMessage},
        {"one program, same program", "[Ogolne]\nTylko1Program=T\n", "DOZODOR", true, qel::kSameProgramMessage},
        {"once, other program", "[Ogolne]\nProgramTylkoRaz=T\n", "VOVAREVARED", true, ""},
        {"once, same program", "[Ogolne]\nProgramTylkoRaz=T\n", "DOZODOR", true, qel::kSameProgramMessage},
        {"dead session ignored", "[Ogolne]\nTylko1Program=T\n", "DOZODOR", false, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new person for every case keeps the sessions and rights of one case out of the next.
        const std::string login = "OSOBA" + std::to_string(++n);
        const int key = MakeUser(login, "Haslo#Osoby1", c.rights);
        // The other program's attachment is the user's own, as the programs
        // attach under their user's login.
        std::unique_ptr<qel::Connection> other;
        if (c.live) {
            qel::ConnectionOptions o = db_->Options();
            o.user = login;
            o.role = "QEL_USER";
            other = std::make_unique<qel::Connection>(o);
            other->Connect();
        }
        // A dead session has no attachment to take a number from, so one is made up: the sixth
        // case gets 900006.
        const int sessionId = other ? ConnectionIdOf(*other) : 900000 + n;
        Exec("DELETE FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(sessionId)});
        // The last report is dated now for a live session and one hour back for a dead one.
        Exec("INSERT INTO PRACUJACY (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, PROGRAMUID, ODSWIEZANO) "
             "VALUES (?, CURRENT_TIMESTAMP, ?, ?, ?, DATEADD(? HOUR TO CURRENT_TIMESTAMP))",
             {Variant(key), Variant(sessionId), Variant(login), Variant(c.otherProgram), Variant(c.live ? 0 : -1)});
        EXPECT_EQ(LoginError(Request(login, "Haslo#Osoby1")), c.message);
        if (c.message.empty()) {
            EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(program_->ConnectionId())}), 1);
            qel::Logout(*program_);
        }
        // The live session's row survives both an accepted and a refused login; the dead one's row
        // has been swept away by the login.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(sessionId)}), c.live ? 1 : 0);
    }
}

// Two programs of one machine on the embedded database: the login works
// while another program of the suite holds the file; a program whose engine
// runs in another mode holding it makes the login say what to do, and the
// engine's own words go to the log only.
TEST_F(Login, AnotherProgramOnTheDatabaseFile)
{
    const int key = MakeUser("JNOWAK", "Haslo#Jana1");
    ASSERT_GT(key, 0);
    {
        qel::test::ChildProgram other(QEL_ATTACH_PROBE, {db_->Path()}, {{"FIREBIRD", ""}});
        // The login is tried only after the other program has reported "ready "; if it did not,
        // the message shows what it wrote instead.
        const auto line = other.ReadLine();
        ASSERT_TRUE(line && line->rfind("ready ", 0) == 0) << line.value_or("(nothing)");
        EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), "");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(program_->ConnectionId())}),
                  1);
        qel::Logout(*program_);
        EXPECT_EQ(other.End(std::chrono::seconds(20)), 0);
    }

    // The test's own attachment leaves the file to an engine in Super mode.
    db_->Db().Disconnect();
    {
        // The FIREBIRD variable now points the other program at a different engine directory,
        // where the first round left it empty.
        qel::test::ChildProgram other(QEL_ATTACH_PROBE, {db_->Path()}, {{"FIREBIRD", QEL_FIREBIRD_DIST}});
        const auto line = other.ReadLine();
        ASSERT_TRUE(line && line->rfind("ready ", 0) == 0) << line.value_or("(nothing)");
        // Three parts joined by kMessageLineBreak: what failed, why, and what the user can do
        // about it.
        EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")),
                  std::string("Nie można połączyć się z bazą danych") + qel::kMessageLineBreak +
                      "Baza danych jest otwarta przez inny program lub serwer bazy danych pracujący w innym trybie, "
                      "dlatego ten program nie może jej teraz otworzyć." +
                      qel::kMessageLineBreak +
                      "Proszę zamknąć pozostałe programy korzystające z tego pliku bazy i zalogować się ponownie "
                      "albo połączyć wszystkie stanowiska przez serwer bazy danych (w profilu bazy adres serwera, "
                      "np. localhost:/ścieżka/baza.fdb).");
        const std::string log = LogText();
        // The log must hold both the program's note of the refusal and a piece of the engine's own
        // text, neither of which is in the message above.
        EXPECT_NE(log.find("Odmowa otwarcia bazy danych: "), std::string::npos) << log;
        EXPECT_NE(log.find("incompatible with current"), std::string::npos) << log;
        EXPECT_EQ(other.End(std::chrono::seconds(20)), 0);
    }
    // The fixture's attachment was closed to leave the file free, so it is opened again only after
    // the other program has ended.
    db_->Db().Connect();
    // With the other program gone the login works again.
    EXPECT_EQ(LoginError(Request("JNOWAK", "Haslo#Jana1")), "");
    qel::Logout(*program_);
}

// Every error message shown to the user reaches the program log at once,
// with the user, the unit and the place the window names.
TEST_F(Login, ShownErrorsAreLoggedWithWhoAndWhere)
{
    MakeUser("JNOWAK", "Haslo#Jana1");
    struct Case {
        const char* name;
        bool loggedIn;
        const char* where;   // what the window names, "" for nothing
        const char* line;
    };
    // The order matters: the second round logs in and the third relies on still being connected.
    for (const Case& c : {Case{"before login", false, "", "Komunikat błędu: Błąd numer 1"},
                          Case{"logged in", true, "", "Komunikat błędu (użytkownik JNOWAK): Błąd numer 2"},
                          Case{"over a form", true, "okno Pacjent, formularz Wizyta",
                               "Komunikat błędu (użytkownik JNOWAK, okno Pacjent, formularz Wizyta): Błąd numer 3"}}) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn && !program_->Connected())
            qel::Login(*program_, Request("JNOWAK", "Haslo#Jana1"));
        const std::string where = c.where;
        // The lambda keeps its own copy of the text, as the local string ends with the round while
        // the program holds the function longer. An empty function stands for no window.
        program_->ErrorContext = where.empty() ? std::function<std::string()>() : [where] { return where; };
        // Takes the last character of the expected line, so the first round shows "Błąd numer 1".
        // Different numbers keep a line of an earlier round from satisfying a later search in the
        // same log.
        const std::string text = std::string("Błąd numer ") + c.line[std::string(c.line).size() - 1];
        qel::ErrorMessage(text);
        // On disk before the message is shown, not only at the end.
        std::ifstream in(LogPath(), std::ios::binary);
        // Read straight from the file without asking the program to write its log first, so the
        // line has to be there already.
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The leading blanks and the line end make the whole message match and not just a part of
        // a longer one.
        EXPECT_NE(log.find(std::string("   ") + c.line + "\n"), std::string::npos) << log;
    }
    program_->ErrorContext = nullptr;
    qel::Logout(*program_);
}

} // namespace
