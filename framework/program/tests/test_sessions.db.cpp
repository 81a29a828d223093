// Two sessions contending for resources, dead-session clean-up, the trail and
// the heartbeat; secrets kept out of the log, the trail and the tables; the
// program's lists read from the database; messages between programs.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelLogin.h"
#include "QelMessages.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "QelSessions.h"
#include "support/ChildProgram.h"
#include "support/ProgramTestDb.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <map>
#include <mutex>

namespace {

using qel::Variant;

// Puts two live sessions on one database: A on the fixture's own connection db_->Db(), B on a
// second connection b_. Each has a row in PRACUJACY under its real connection number, so a test
// can let A hold a resource, let B ask for it, and then read the tables.
class Sessions : public qel::test::ProgramDbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it supplies db_, from which the second connection is
        // opened and both connection numbers are read.
        ProgramDbTest::SetUp();
        b_ = db_->OpenAnother();
        idA_ = ConnectionIdOf(db_->Db());
        idB_ = ConnectionIdOf(*b_);
        // Both sessions carry the same person key, 1. When one is refused because of the other,
        // the conflict is therefore told by connection and not by person. The logins differ so
        // that a list of holders shows which session it found.
        for (auto [id, person] : {std::pair{idA_, 1}, std::pair{idB_, 1}}) {
            qel::SessionRow row;
            row.personKey = person;
            row.openedAt = qel::Now();
            row.connectionId = id;
            row.login = id == idA_ ? "PIERWSZY" : "DRUGI";
            row.programId = "DOZODOR";
            qel::RegisterSession(db_->Db(), row);
        }
        // Many requests below are meant to be refused, so the pause between attempts is cut to 1
        // ms to keep those refusals quick.
        fast_.retryPause = std::chrono::milliseconds(1);
    }
    // Asks on A's connection under A's number. The two must go together, as in AssignB, or the
    // reservation would be booked to a session that did not make it.
    bool AssignA(const std::vector<std::string>& r, std::string* failure = nullptr)
    {
        return qel::ResourceAssign(db_->Db(), 1, idA_, r, fast_, failure);
    }
    bool AssignB(const std::vector<std::string>& r, std::string* failure = nullptr)
    {
        return qel::ResourceAssign(*b_, 1, idB_, r, fast_, failure);
    }
    // Reads one whole number from a query that returns a single value. It also serves for plain
    // columns such as ILOSC and for a DATEDIFF, not just for COUNT.
    long long Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }

    std::unique_ptr<qel::Connection> b_;
    int idA_ = 0;
    int idB_ = 0;
    qel::ResourceAssignOptions fast_;
};

TEST_F(Sessions, ExclusiveAndSharedReservationsBetweenTwoConnections)
{
    // The suffix =1 asks for an exclusive reservation; without it, or with =0, the reservation is
    // shared. The suffix is not part of the name, which is why the release and the holder list
    // further down use plain PACJENT.12*.
    ASSERT_TRUE(AssignA({"PACJENT.12*=1"}));
    struct Case {
        std::string wanted;
        bool granted;
    };
    // A name conflicts with another when one is the beginning of the other. PACJENT. begins
    // PACJENT.12*, so it is refused even as shared. PACJENT.123* is granted: after the common
    // PACJENT.12 one name has * and the other 3, so the star keeps record 12 apart from record
    // 123.
    const Case againstExclusive[] = {
        {"PACJENT.12*", false}, {"PACJENT.12*=1", false}, {"PACJENT.", false},
        {"PACJENT.=1", false},  {"PACJENT.123*", true},   {"PACJENT.123*=1", true},
    };
    for (const auto& c : againstExclusive) {
        SCOPED_TRACE(c.wanted);
        std::string failure;
        EXPECT_EQ(AssignB({c.wanted}, &failure), c.granted) << failure;
        // An empty list releases everything the connection holds. Without this the shared
        // PACJENT.123* granted in one round would still be B's own in the next, and its exclusive
        // request would be refused for that reason instead of the one under test.
        qel::ResourceRelease(*b_, 1, idB_, {});
    }
    // One refused item refuses the whole request and writes nothing.
    EXPECT_FALSE(AssignB({"PACJENT.7*", "PACJENT.12*"}));
    // PACJENT.7* was free and came first in the request, yet it must leave no row behind.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(idB_)}), 0);

    auto holders = qel::ResourceHolders(*b_, "PACJENT.12*", idB_);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].connectionId, idA_);
    EXPECT_EQ(holders[0].login, "PIERWSZY");
    EXPECT_TRUE(holders[0].exclusive);

    qel::ResourceRelease(db_->Db(), 1, idA_, {"PACJENT.12*"});
    EXPECT_TRUE(AssignB({"PACJENT.12*=1"}));
    // B itself holds the resource now and the list is still empty: the connection given as the
    // last argument is left out of the answer.
    EXPECT_TRUE(qel::ResourceHolders(*b_, "PACJENT.12*", idB_).empty());
}

TEST_F(Sessions, SharedReservationsCountAndRepeatedExclusiveFails)
{
    ASSERT_TRUE(AssignA({"SYSTEM"}));
    ASSERT_TRUE(AssignB({"SYSTEM"}));
    ASSERT_TRUE(AssignB({"SYSTEM=0"}));
    // The plain name and the one with =0 are the same shared request, so B has one row with a
    // count of 2 and not two rows.
    EXPECT_EQ(Count("SELECT ILOSC FROM ZASOBY WHERE IDPOLACZENIA = ? AND ZASOB = 'SYSTEM'", {Variant(idB_)}), 2);
    EXPECT_FALSE(AssignA({"SYSTEM=1"}));   // others read the system variables

    // Each release takes one off the count: 2 becomes 1, then the row itself goes. A session has
    // to release a shared resource as often as it reserved it, unless it releases everything with
    // an empty list.
    qel::ResourceRelease(*b_, 1, idB_, {"SYSTEM"});
    EXPECT_EQ(Count("SELECT ILOSC FROM ZASOBY WHERE IDPOLACZENIA = ? AND ZASOB = 'SYSTEM'", {Variant(idB_)}), 1);
    qel::ResourceRelease(*b_, 1, idB_, {"SYSTEM"});
    qel::ResourceRelease(*b_, 1, idB_, {"SYSTEM"});   // nothing held: no error
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(idB_)}), 0);

    // Own shared reservation turned exclusive, and an exclusive one repeated.
    std::string failure;
    // B holds nothing by now, so the refusal comes from A's own shared reservation made at the
    // start of the test. A shared hold has to be released before an exclusive one is asked for.
    EXPECT_FALSE(AssignA({"SYSTEM=1"}, &failure));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the constant.
    EXPECT_EQ(failure.rfind(qel::kExclusiveReservationError, 0), 0u) << failure;
    qel::ResourceRelease(db_->Db(), 1, idA_, {});
    ASSERT_TRUE(AssignA({"SYSTEM=1"}));
    EXPECT_FALSE(AssignA({"SYSTEM=1"}, &failure));
    // The whole message is fixed here: the constant, a line feed followed by a carriage return in
    // that order, then the resource name without its =1.
    EXPECT_EQ(failure, std::string(qel::kExclusiveReservationError) + "\n\rSYSTEM");
    EXPECT_FALSE(AssignB({"SYSTEM"}));

    // Release-old swaps the reservation in one step; the work is described.
    qel::ResourceAssignOptions swap = fast_;
    swap.releaseOld = true;
    swap.toWorkDesc = true;
    swap.action = "Y";
    swap.orgUnit = 14;
    ASSERT_TRUE(qel::ResourceAssign(db_->Db(), 1, idA_, {"PACJENT.3*=1", "POBYT.9*=1"}, swap));
    // Two rows means the old SYSTEM reservation is gone and just the two new ones are left.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(idA_)}), 2);
    // Joining with || gives NULL as soon as one part is NULL, so this one comparison also proves
    // that action, resources and unit were all written. The resource names are joined by a
    // semicolon and lose their =1.
    EXPECT_EQ(Value("SELECT DZIALANIE || '|' || ZASOBY || '|' || ZAKLADUKLUCZ FROM PRACUJACY WHERE IDPOLACZENIA = ?",
                    {Variant(idA_)})
                  .AsString(),
              "Y|PACJENT.3*;POBYT.9*|14");
    // An exclusive grant to B is possible only if the swap really gave up A's exclusive hold on
    // SYSTEM.
    EXPECT_TRUE(AssignB({"SYSTEM=1"}));
    // Here the release also updates the description of the work: with nothing held any more, the
    // ZASOBY column of the session goes back to NULL and not to an empty text.
    qel::ResourceRelease(db_->Db(), 1, idA_, {}, true, "G", 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(idA_)}), 0);
    EXPECT_TRUE(Value("SELECT ZASOBY FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(idA_)}).IsNull());
}

TEST_F(Sessions, ReservationInsideTheCallersTransaction)
{
    {
        qel::Transaction tr(db_->Db());
        // With the caller's transaction passed in, the reservation is written inside it and lasts
        // only if the caller commits.
        ASSERT_TRUE(qel::ResourceAssign(db_->Db(), 1, idA_, {"PACJENT.8*=1"}, fast_, nullptr, &tr));
        tr.Rollback();   // the caller's work failed: the reservation goes with it
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY"), 0);
    {
        qel::Transaction tr(db_->Db());
        ASSERT_TRUE(qel::ResourceAssign(db_->Db(), 1, idA_, {"PACJENT.8*=1"}, fast_, nullptr, &tr));
        std::string failure;
        // The first reservation is not committed yet, but the same transaction sees it, so the
        // repeat is refused. The refusal leaves the transaction usable: the commit below still
        // keeps the first reservation.
        EXPECT_FALSE(qel::ResourceAssign(db_->Db(), 1, idA_, {"PACJENT.8*=1"}, fast_, &failure, &tr));
        EXPECT_EQ(failure.rfind(qel::kExclusiveReservationError, 0), 0u);
        tr.Commit();
    }
    // B can see the row only after the commit, and from then on it is refused like any other
    // conflict.
    EXPECT_FALSE(AssignB({"PACJENT.8*"}));
}

TEST_F(Sessions, DeadSessionsAreClearedButLiveOnesKeepTheirLocks)
{
    // Writes a session row for a connection number of the test's choosing, with its last sign of
    // life moved back: 20 becomes DATEADD(-20 MINUTE).
    auto addSession = [&](int id, int minutesSilent) {
        Exec("INSERT INTO PRACUJACY (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, ODSWIEZANO) VALUES "
             "(1, CURRENT_TIMESTAMP, ?, 'X', DATEADD(? MINUTE TO CURRENT_TIMESTAMP))",
             {Variant(id), Variant(-minutesSilent)});
    };
    // Inserts an exclusive lock directly, with mode '1' and count 1. ResourceAssign is bypassed,
    // so no conflict check or clean-up runs before the rows are all in place.
    auto addLock = [&](int id, const std::string& name) {
        Exec("INSERT INTO ZASOBY (ZASOB, OSOBA, IDPOLACZENIA, TRYB, ILOSC) VALUES (?, 1, ?, '1', 1)",
             {Variant(name), Variant(id)});
    };
    // Attachment gone and silent for 20 minutes: dead.
    addSession(900001, 20);
    addLock(900001, "PACJENT.12*");
    // Attachment gone a minute ago: dead at once (this connection sees every
    // attachment).
    addSession(900002, 1);
    addLock(900002, "PACJENT.13*");
    // A live attachment whose heartbeat is late: kept.
    Exec("UPDATE PRACUJACY SET ODSWIEZANO = DATEADD(-60 MINUTE TO CURRENT_TIMESTAMP) WHERE IDPOLACZENIA = ?",
         {Variant(idA_)});
    addLock(idA_, "PACJENT.14*");

    // No separate clean-up is called: asking for the resource is enough to have the dead holder's
    // session and locks removed before the request is decided.
    EXPECT_TRUE(AssignB({"PACJENT.12*=1"}));
    EXPECT_TRUE(AssignB({"PACJENT.13*=1"}));
    EXPECT_FALSE(AssignB({"PACJENT.14*=1"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA IN (900001, 900002)"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA IN (900001, 900002)"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(idA_)}), 1);

    // The heartbeat brings the late session up to date.
    qel::TouchSession(db_->Db(), idA_);
    // Before the touch the difference was about 3600 seconds. Allowing up to 5 leaves room for a
    // slow machine.
    EXPECT_LE(Count("SELECT DATEDIFF(SECOND FROM ODSWIEZANO TO CURRENT_TIMESTAMP) FROM PRACUJACY WHERE IDPOLACZENIA = ?",
                    {Variant(idA_)}),
              5);
    // A session that really ends (its attachment closes) is cleared at once.
    b_->Disconnect();
    // B was granted this resource exclusively above and never released it. A gets it because B's
    // attachment is gone, and B's session row goes along with the lock.
    EXPECT_TRUE(AssignA({"PACJENT.12*=1"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ?", {Variant(idB_)}), 0);
}

TEST_F(Sessions, TrailRows)
{
    EXPECT_TRUE(qel::ToTrace(db_->Db(), 1, qel::kTraceOther, "Informacja", "DOZODOR", 14, 0, qel::kTraceCorrect, 0));
    EXPECT_TRUE(qel::ToTrace(db_->Db(), 1, qel::kTraceDelete, "", "DOZODOR", 0, 777, qel::kTraceFailed, qel::Now()));
    // The joined text reads as type U, code P, program DOZODOR and unit 14. The second row has
    // another type, so the query finds one row.
    EXPECT_EQ(Value("SELECT TYP || KOD || PROGRAMUID || ZAKLADUKLUCZ FROM SLAD WHERE TYP = 'U'").AsString(), "UPDOZODOR14");
    // Unit 0 and an empty text are stored as NULL, not as 0 and ''.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLAD WHERE KLUCZ = 777 AND ZAKLADUKLUCZ IS NULL AND INFO IS NULL"), 1);
    // A failure to write is swallowed: tracing never stops the work.
    EXPECT_FALSE(qel::ToTrace(db_->Db(), 1, qel::kTraceOther, "", "DOZODOR", 0, 777, qel::kTraceCorrect, 0));
}

TEST_F(Sessions, NoPasswordOrSecretLeavesMemoryInClear)
{
    // The passwords are long and unlike anything else in the log or the tables, so finding one of
    // them there can mean only that it leaked.
    const std::string created = "Nowe#Haslo123";
    const std::string changed = "Zmienione#Haslo456";
    qel::Login(*program_, {"Testowa", "SYSDBA", qel::test::kSysdbaPassword});
    const int key = qel::CreateProgramUser(*program_, "JNOWAK", created, "Nowak", "Jan");
    // Three requests that must end in qel::Error: a login already taken, a login with a quote and
    // SQL in it, and a three-letter password. They run before the log is read, so their error
    // messages are searched for the password too.
    EXPECT_THROW(qel::CreateProgramUser(*program_, "JNOWAK", created, "Nowak", "Jan"), qel::Error);
    EXPECT_THROW(qel::CreateProgramUser(*program_, "X'; DROP TABLE OSOBY; --", created, "A", "B"), qel::Error);
    EXPECT_THROW(qel::CreateProgramUser(*program_, "KROTKI", "abc", "A", "B"), qel::Error);
    qel::Logout(*program_);

    // Logging in with the first password, changing it and logging in with the second sends both
    // through every step that might write them down.
    qel::Login(*program_, {"Testowa", "JNOWAK", created});
    EXPECT_EQ(program_->UserKey(), key);
    qel::ChangeOwnPassword(*program_, changed);
    qel::Logout(*program_);
    qel::Login(*program_, {"Testowa", "JNOWAK", changed});
    qel::Logout(*program_);
    // The wrong password is tried for the traces a failed login leaves. The exception is caught so
    // that the test can go on to search them.
    try {
        qel::Login(*program_, {"Testowa", "JNOWAK", "Bledne#Haslo789"});
    } catch (const qel::Error&) {
    }

    std::string everything = LogText();
    {
        qel::Transaction tr(db_->Db());
        // COALESCE turns NULL into an empty text. In the last query this matters most: a NULL in
        // ZASOBY would otherwise make the joined value NULL and drop the name beside it from the
        // search.
        for (const char* sql : {"SELECT LIST(COALESCE(INFO, ''), '|') FROM SLAD", "SELECT LIST(COALESCE(HASLO, ''), '|') FROM OSOBY",
                                "SELECT LIST(COALESCE(PRAWA, ''), '|') FROM OSOBY",
                                "SELECT LIST(COALESCE(ZASOBY, '') || OSOBYNAZWA, '|') FROM PRACUJACY"})
            everything += "\n" + qel::QueryValue(tr, sql).AsString();
        tr.Commit();
    }
    // These two finds show that the log and the stored password hashes really are in the collected
    // text. Without them the searches below would also pass on an empty string.
    EXPECT_NE(everything.find("Zalogowano użytkownika JNOWAK"), std::string::npos);
    EXPECT_NE(everything.find("PBKDF2-SHA256$"), std::string::npos);
    // The Base64 forms are searched for as well, since Base64 can be turned back into the password
    // without any key.
    for (const std::string& secret : {created, changed, std::string("Bledne#Haslo789"), std::string(qel::test::kSysdbaPassword),
                                      qel::EncodeBase64Utf8(created), qel::EncodeBase64Utf8(changed)}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(everything.find(secret), std::string::npos);
    }
}

TEST_F(Sessions, ProgramListsUnitsEntitiesAndServiceLogins)
{
    const std::string keyFile = qel::test::PrivateTempDir() + "/klucz" + std::to_string(idA_);
    qel::CreateSecretKeyFile(keyFile);
    const qel::SecretKey key = qel::LoadSecretKey(keyFile);
    // The program must find the same key file that protects the values below, or it could not read
    // them back. The path is given in the [PROGRAM] section of its ini text.
    program_->SetIniText(IniText() + "[PROGRAM]\nKluczSekretow=" + keyFile + "\n");

    // Column values are ini texts. The name passed to ProtectSecret is that of the column the
    // value is stored in; the user's rights below use OSOBY.PRAWA in the same way.
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?, WYKAZYDANYCH = ?, FORMATY = ?, WPORTALU = 'T'",
         {Variant("[Firma]\nKlucz=55\nEWUS.USR=firma\nEWUS.PSW=" + qel::ProtectSecret("firmowe", "SYSTEMU_DANE.ZMIENNE", key)
                  + "\n[SrodkiTrwale]\nRokPrzetwarzany=2025\nMiesiacPrzetwarzany=11\n"),
          Variant(std::string("[KasyChorych]\n07=Mazowiecki\n[SladuKod]\nP=Poprawne\nB=Błędne\nZ=Inny\n")),
          Variant(std::string("[Display]\nDateFormat=dd-mm-yyyy\nDateTimeFormat=dd-mm-yyyy hh:nn\n"))});
    Exec("DELETE FROM SYSTEM");
    Exec("INSERT INTO SYSTEM (ROK, MIESIAC, ZMIENNE, WYKAZYDANYCH, BIEZACY) VALUES (2024, 1, '', '', 'N')");
    // The row marked BIEZACY = 'T' sets the current month, April 2026, which the period checks
    // below rely on. The 2024 row is the earliest and gives the starting year.
    Exec("INSERT INTO SYSTEM (ROK, MIESIAC, ZMIENNE, WYKAZYDANYCH, BIEZACY) VALUES (2026, 4, ?, ?, 'T')",
         {Variant(std::string("[Domyslne]\nKCh=07\n")), Variant(std::string("[2026:ProcentyVat]\n23=23%\n"))});
    Exec("INSERT INTO SYSTEM (ROK, MIESIAC, WYKAZYDANYCH, BIEZACY) VALUES (2025, 12, ?, 'N')",
         {Variant(std::string("[ProcentyVat]\n22=22%\n"))});
    Exec("INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA, ROK, MIESIAC, ZMIENNE) VALUES (1, 77, 2025, 6, ?)",
         {Variant(std::string("[Firma]\nKlucz=77\n"))});
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, FIRMA) VALUES (14, 'Poradnia ogólna', 'P', 55)");
    // Three cases in one text: [EWUS] with a password in Base64, [EWUS.2] with a protected one,
    // and [KOLCE] with no login of its own.
    const std::string prawa = "[EWUS]\nUSR=jan\nPSW=" + qel::EncodeBase64Utf8("stare hasło") + "\nIdntLek=123\n"
                              + "[EWUS.2]\nUSR=jan2\nPSW=" + qel::ProtectSecret("nowe", "OSOBY.PRAWA", key) + "\n"
                              + "[KOLCE]\nOgolny=T\n";
    MakeUser("JNOWAK", "Haslo#Jana1", prawa);

    // The login comes after all the inserts because it loads the program's variables and lists
    // from these tables.
    qel::Login(*program_, {"Testowa", "JNOWAK", "Haslo#Jana1"});
    EXPECT_TRUE(program_->WPortalu());
    EXPECT_EQ(program_->CurrentFirmKey(), 55);
    EXPECT_EQ(program_->ProgramVariables().ReadAsString("Domyslne", "KCh"), "07");
    EXPECT_EQ(program_->ProgramParams().ReadAsString("KasyChorych", "07"), "Mazowiecki");
    EXPECT_EQ(program_->ProgramParams().ReadAsString("SladuKod", "Z"), "Inny");         // database over built-in
    EXPECT_EQ(program_->ProgramParams().ReadAsString("PracujacegoTyp", "Y"), "Systemowe");
    EXPECT_EQ(program_->ProgramParams().ReadAsString("2026:ProcentyVat", "23"), "23%");
    EXPECT_EQ(program_->DisplayDateFormat(), "dd-mm-yyyy");
    EXPECT_EQ(program_->StartedYear(), 2024);
    // The 2025 row names its section plain [ProcentyVat]. Loaded as group 2025, it is read under
    // 2025:ProcentyVat, so the rates of different years do not overwrite each other.
    program_->LoadProgramGroup("2025");
    EXPECT_EQ(program_->ProgramParams().ReadAsString("2025:ProcentyVat", "22"), "22%");

    // Entity 77 has variables of its own; entity 0 and unknown ones fall back.
    EXPECT_EQ(program_->ProgramVariables(77).ReadAsInteger("Firma", "Klucz"), 77);
    EXPECT_EQ(program_->ProgramVariables(99).ReadAsInteger("Firma", "Klucz"), 55);
    // The argument is the FIRMA number and klucz is the key of the row found: 77 leads to row 1.
    // An unknown entity gives an empty record with key 0.
    EXPECT_EQ(program_->GetPodmiotRecord(77).klucz, 1);
    EXPECT_EQ(program_->GetPodmiotRecord(99).klucz, 0);

    struct Period {
        int month, year;
        std::string section;
        int entity;
        bool open;
    };
    // A period is open from the current month on: 4/2026 is open, 3/2026 and 12/2025 are closed.
    // Months 0 and 13 are no calendar months and count as open, even 13/2025. The section
    // SrodkiTrwale has its own current month, 11/2025 from the system variables, and entity 77 has
    // 6/2025 from its row, so each is closed one month earlier.
    const Period periods[] = {
        {4, 2026, "", 0, true},   {3, 2026, "", 0, false}, {0, 2026, "", 0, true},  {13, 2025, "", 0, true},
        {12, 2025, "", 0, false}, {1, 2027, "", 0, true},  {11, 2025, "SrodkiTrwale", 0, true},
        {10, 2025, "SrodkiTrwale", 0, false}, {6, 2025, "", 77, true}, {5, 2025, "", 77, false},
    };
    for (const auto& p : periods) {
        SCOPED_TRACE(testing::Message() << p.month << "/" << p.year << " " << p.section << " " << p.entity);
        EXPECT_EQ(program_->IsPeriodOpen(p.month, p.year, p.section, p.entity), p.open);
    }

    program_->SetOrgUnitKey(14);
    EXPECT_EQ(program_->OrgUnitName(), "Poradnia ogólna");
    EXPECT_EQ(program_->OrgUnitGroup(), "P");
    EXPECT_EQ(program_->OrgUnitOwner(), 55);
    // Key 0 means no unit, and the owner read for unit 14 must not linger.
    program_->SetOrgUnitKey(0);
    EXPECT_EQ(program_->OrgUnitOwner(), 0);

    program_->OdczytEwus(0);
    EXPECT_EQ(program_->eWUS().usr, "jan");
    EXPECT_EQ(program_->eWUS().psw, "stare hasło");   // legacy Base64 still read
    EXPECT_EQ(program_->eWUS().idntLek, "123");
    EXPECT_TRUE(program_->eWUS().jestUSR);
    // The number picks the section [EWUS.2] and is kept in instNFZ.
    program_->OdczytEwus(2);
    EXPECT_EQ(program_->eWUS().usr, "jan2");
    EXPECT_EQ(program_->eWUS().psw, "nowe");
    EXPECT_EQ(program_->eWUS().instNFZ, 2);
    program_->OdczytEwus(3);   // no section of its own: the general one
    EXPECT_EQ(program_->eWUS().usr, "jan");
    program_->OdczytKolce(0);   // none of his own: the firm's common login
    // [KOLCE] exists but names no user, and the firm has no common login yet, so there is neither
    // a login of his own nor access.
    EXPECT_FALSE(program_->KOLCE().jestUSR);
    EXPECT_FALSE(program_->KOLCE().jestDOSTEP);
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ZMIENNE || ?", {Variant(std::string("\n[Firma]\nKOLCE.USR=wspolny\n"))});
    // The system variables were read at login, so the change just made to the table has to be
    // loaded again. The appended text repeats the [Firma] header, and the new key is found all the
    // same.
    program_->ReloadSystemData();
    program_->OdczytKolce(0);
    EXPECT_EQ(program_->KOLCE().usr, "wspolny");
    // The two flags differ on purpose: jestDOSTEP says there is a login to use, jestUSR that it is
    // the user's own.
    EXPECT_TRUE(program_->KOLCE().jestDOSTEP);
    EXPECT_FALSE(program_->KOLCE().jestUSR);

    // Without the key file a protected value is a clear error, not garbage.
    program_->SetIniText(IniText());
    // The same value was read successfully above; that earlier read must not stand in for the key.
    EXPECT_THROW(program_->OdczytEwus(2), qel::Error);
}

TEST_F(Sessions, MessagesBetweenProgramsAndThePollingThread)
{
    const int reader = MakeUser("RECEPCJA", "Haslo#Recepcji1");
    qel::TdmSTarvel sender(db_->Db(), 1);
    const int first = sender.NowyKomunikat("DOZODOR", "Rejestracja", "Pacjent czeka", "Proszę zadzwonić");
    // The last argument makes this a message that the first reader closes for everybody.
    const int second = sender.NowyKomunikat("DOZODOR", "Rejestracja", "Pilne", "", true);
    sender.NowyKomunikat("DOZODOR", "KASA", "Inny program", "");
    sender.OpenSent(1, qel::Today(), qel::Today());
    ASSERT_EQ(sender.Komunikaty().size(), 3u);
    EXPECT_EQ(sender.Komunikaty()[0].tytul, "Pacjent czeka");
    EXPECT_EQ(sender.Komunikaty()[0].ktoUtworzyl, "SYSDBA");
    // The range ends yesterday, so the messages written today fall outside it.
    sender.OpenSent(1, qel::Today() - 10, qel::Today() - 1);
    EXPECT_TRUE(sender.Komunikaty().empty());

    const qel::MessageRecipient desk{"REJESTRACJA", reader, 14, "R"};
    const qel::MessageRecipient other{"REJESTRACJA", 1, 14, "R"};
    // Two of the three count, as the third is addressed to KASA. The messages say Rejestracja and
    // the recipient REJESTRACJA, so letter case does not matter.
    EXPECT_EQ(qel::CountWaitingMessages(db_->Db(), desk), 2);

    // The worker calls back on its own thread, so seen is touched only under m. All three objects
    // are declared outside the worker's block because they must outlive it.
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> seen;
    {
        // The worker is given a connection of its own, so its polling does not share one with the
        // test's thread.
        qel::TthrKomunikaty worker(db_->OpenAnother(), desk, std::chrono::milliseconds(50), [&](int n) {
            std::lock_guard lock(m);
            seen.push_back(n);
            cv.notify_all();
        });
        {
            // The inner block gives the lock back once the first count has arrived. Held any
            // longer, it would stall the worker in its next callback.
            std::unique_lock lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return !seen.empty(); }));
            EXPECT_EQ(seen.front(), 2);
        }
        qel::TdmSTarvel desk1(db_->Db(), reader);
        desk1.OpenWaiting(desk);
        ASSERT_EQ(desk1.Komunikaty().size(), 2u);
        desk1.OznaczOdebrany(first, idA_);
        desk1.OznaczOdebrany(first, idA_);   // once only
        EXPECT_TRUE(desk1.Odebrany(first, reader));
        // Marking the same message twice takes it off once: 2 waiting becomes 1, not 0.
        EXPECT_EQ(qel::CountWaitingMessages(db_->Db(), desk), 1);
        // A first-closes message read by one is gone for everybody.
        EXPECT_EQ(qel::CountWaitingMessages(db_->Db(), other), 2);
        // The second message closes for all, so the other person's count drops from 2 to 1
        // although he has read nothing.
        desk1.OznaczOdebrany(second, idA_);
        EXPECT_EQ(qel::CountWaitingMessages(db_->Db(), other), 1);
        worker.PollNow();
        // This lock is declared after the worker and so is released before the worker is
        // destroyed; a callback waiting for m can then finish.
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.back() == 0; }));
    }
    sender.UsunKomunikat(first);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ODEBRANE_KOMUNIKATY WHERE KOMUNIKAT = ?", {Variant(first)}), 0);
}

} // namespace

// A program of the suite on the same database, logged in as a user of the
// programs with a lock held, ended by the system: SIGTERM takes its session
// and its lock with it; SIGKILL leaves them, and the same user's next login
// clears them at once.
class SessionsOfAnEndedProgram : public qel::test::ProgramDbTest {
protected:
    void SetUp() override
    {
        ProgramDbTest::SetUp();
        MakeUser("JNOWAK", "Haslo#Jana1");
        ini_ = qel::test::PrivateTempDir() + "/session-probe.ini";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a child program reads it.
        std::ofstream(ini_) << IniText();
    }
    std::int64_t Rows(int connection)
    {
        // Adds the session rows and the lock rows of one connection: 2 stands for one of each, 0
        // for nothing left. RDB$DATABASE is Firebird's one-row table, used here because the outer
        // query needs a FROM.
        return Value("SELECT (SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = ?) + (SELECT COUNT(*) FROM "
                     "ZASOBY WHERE IDPOLACZENIA = ?) FROM RDB$DATABASE",
                     {Variant(connection), Variant(connection)})
            .AsInteger();
    }
    // Starts the program; its connection once its session and lock are in.
    int Start(std::unique_ptr<qel::test::ChildProgram>& program)
    {
        program = std::make_unique<qel::test::ChildProgram>(
            QEL_SESSION_PROBE, std::vector<std::string>{ini_, "JNOWAK", "Haslo#Jana1"},
            std::map<std::string, std::string>{{"FIREBIRD", ""}});
        const auto line = program->ReadLine();
        EXPECT_TRUE(line && line->rfind("ready ", 0) == 0) << line.value_or("(nothing)");
        // From "ready 1234" the text after the first six characters gives 1234. ASSERT macros
        // cannot be used in a function that returns a value, so a failed start is reported as 0
        // and the caller's ASSERT_GT stops the test.
        return line && line->rfind("ready ", 0) == 0 ? std::stoi(line->substr(6)) : 0;
    }
    std::string ini_;
};

TEST_F(SessionsOfAnEndedProgram, SigtermLeavesNoSessionOrLockRow)
{
    std::unique_ptr<qel::test::ChildProgram> program;
    const int connection = Start(program);
    ASSERT_GT(connection, 0);
    EXPECT_EQ(Rows(connection), 2) << "the session and its lock";
    program->Signal(SIGTERM);
    // 128 + 15 is 143, an exit code the program returns itself after handling the signal. Waiting
    // for the end also makes sure that its clean-up is over before the rows are counted.
    EXPECT_EQ(program->End(std::chrono::seconds(20)), 128 + SIGTERM);
    EXPECT_EQ(Rows(connection), 0);
}

TEST_F(SessionsOfAnEndedProgram, AfterSigkillTheNextLoginClearsTheRowsAtOnce)
{
    std::unique_ptr<qel::test::ChildProgram> program;
    const int connection = Start(program);
    ASSERT_GT(connection, 0);
    program->Signal(SIGKILL);
    // SIGKILL cannot be handled, so the program has no exit code of its own; End reports 1000 + 9
    // instead.
    EXPECT_EQ(program->End(std::chrono::seconds(20)), 1000 + SIGKILL);
    EXPECT_EQ(Rows(connection), 2) << "nothing ran on the way out";
    // The login is by the same user the killed program ran as, and it alone has to clear both
    // rows; the resource is asked for only afterwards.
    qel::Login(*program_, qel::test::MakeLoginRequest("Testowa", "JNOWAK", "Haslo#Jana1"));
    EXPECT_EQ(Rows(connection), 0);
    EXPECT_TRUE(qel::ResourceAssign(*program_, {"PACJENT.1*=1"})) << "the lock is free again";
    qel::Logout(*program_);
}
