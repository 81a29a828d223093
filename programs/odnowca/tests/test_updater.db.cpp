/*
 * Runs the updater against real Firebird database files in a temporary folder, from creation
 * through upgrades to the command line. The fixtures build on one another: one gives the folder
 * and query helpers, one adds a database with a small chain of scripts, others add failing chains,
 * interrupted runs and old data layouts. Interrupted upgrades are judged by dumping the structure
 * as sorted lines and comparing it with a template built without a break. The later tests stop at
 * a chosen version by copying only some of the shipped scripts, insert rows in the old layout,
 * then add a single script and check what became of the rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSqlScript.h"
#include "QelText.h"
#include "UpdaterCommandLine.h"
#include "UpdaterCore.h"
#include "UpdaterPresenter.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

namespace fs = std::filesystem;

namespace {

const std::string kShipped = QEL_ODNOWCA_SCRIPT_DIR;

// What an upgrade from the baseline does with the shipped scripts: their
// number and the version reached. Every new script moves both.
int ShippedUpgrades(const std::string& folder = kShipped, double baseline = 17.00) {
    // Only scripts that start at the baseline or above are counted, because these are the ones an
    // upgrade from there has to run. The number is taken from the folder itself, so a newly added
    // script does not make the tests wrong.
    return static_cast<int>(qel::ScriptsFromVersion(qel::LoadScriptsFromFolder(folder), baseline).size());
}
std::string ShippedVersion(const std::string& folder = kShipped) {
    const auto scripts = qel::LoadScriptsFromFolder(folder);
    // The end version of the last script is the version of a fully upgraded database; a folder
    // without scripts gives an empty text instead of a call to back() on an empty list.
    return scripts.empty() ? std::string() : qel::FormatVersion(scripts.back().Ver_kon);
}

// A temporary folder for the databases and scripts of one test.
class UpdaterDb : public testing::Test {
protected:
    void SetUp() override {
        // The clock reading in the name gives each test its own folder, so files of one test are
        // not found by the next.
        dir = fs::temp_directory_path() /
              ("odnowca_db_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The tests that kill a program in the middle of a write keep their
    // databases on the disk, where a crash is real.
    void KeepOnDisk() {
        // The folder made by SetUp is deleted and replaced by one of the same name on the disk.
        // Call this first in a test: files written earlier are lost, and paths built from dir
        // before the call point to the old place.
        std::error_code ec;
        fs::remove_all(dir, ec);
        dir = fs::path(qel::test::DiskTempDir()) / dir.filename();
        fs::create_directories(dir);
    }

    qel::ConnectionOptions Options(const std::string& file) const {
        qel::ConnectionOptions o;
        o.database = (dir / file).string();
        return o;
    }
    void Write(const fs::path& path, const std::string& text) {
        // Parent folders are made on the way, so a test can write straight into a script folder
        // that does not exist yet. Binary mode keeps the bytes as given, so the line numbers in
        // error messages can be counted from the literal.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A new main database at the baseline, made by the creation step.
    void CreateMain(qel::Connection& c) { qel::CreateDatabaseWithScript(c, kShipped, false); }

    static std::string Version(qel::Connection& c) { return qel::FormatVersion(qel::ReadDatabaseVersion(c).wersja); }
    static qel::Variant Value(qel::Connection& c, const std::string& sql) {
        // Each call has a transaction of its own, so it sees what the upgrade or another
        // transaction has committed by then. It is not read-only, because some of the queries
        // select from procedures that hand out new keys.
        qel::Transaction tr(c);
        qel::Variant v = qel::QueryValue(tr, sql);
        tr.Commit();
        return v;
    }
    static bool Exists(qel::Connection& c, const std::string& relation) {
        // The name goes into the text as it is and is compared exactly, so it has to be written in
        // upper case, as Firebird stores unquoted names.
        return Value(c, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + relation + "'")
                   .AsInteger() == 1;
    }
    static int CharLength(qel::Connection& c, const std::string& table, const std::string& column) {
        // A column's size is kept with its field definition, hence the join through
        // RDB$FIELD_SOURCE. RDB$CHARACTER_LENGTH counts characters; RDB$FIELD_LENGTH counts bytes
        // and would be up to four times larger for UTF-8 text.
        return static_cast<int>(
            Value(c, "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                     "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = '" + table +
                         "' AND R.RDB$FIELD_NAME = '" + column + "'")
                .AsInteger());
    }

    fs::path dir;
};

TEST_F(UpdaterDb, CreateThenUpgradeBuildsTheWholeMainDatabase) {
    qel::Connection c(Options("main.fdb"));
    CreateMain(c);
    EXPECT_EQ(Version(c), "17.00");
    EXPECT_EQ(qel::CountSessions(c), 0);  // no session table yet

    std::vector<std::string> status;
    EXPECT_GE(ShippedUpgrades(), 2);
    // The return value is the number of scripts run, and it must equal the number found in the
    // folder. The callback collects the progress lines, which are only checked to exist.
    EXPECT_EQ(qel::UpgradeDatabase(c, kShipped, [&](const std::string& line) { status.push_back(line); }),
              ShippedUpgrades());
    EXPECT_EQ(Version(c), ShippedVersion());
    EXPECT_FALSE(status.empty());

    for (const char* table : {"BAZA", "SYSTEMU_DANE", "SYSTEM", "PODMIOTY_FINANSOWE", "PRAWA_UZYTKOWNIKOW",
                              "PROFILE_UZYTKOWNIKOW", "PRACUJACY", "ZASOBY", "SLAD", "KOMUNIKATY",
                              "ODEBRANE_KOMUNIKATY", "RYSUNKI", "TECZKI_DOKUMENTOW", "DOKUMENTY_TECZKI", "WYDRUKI_FR",
                              "WARUNKI_FR", "CZAS_SERWERA", "OSOBY", "ZAKLADY"})
        EXPECT_TRUE(Exists(c, table)) << table;

    // Seed rows.
    EXPECT_EQ(Value(c, "SELECT NAZWA FROM OSOBY WHERE KLUCZ = 1").AsString(), "SYSDBA");
    EXPECT_EQ(Value(c, "SELECT CZYUZYTKOWNIK FROM OSOBY WHERE KLUCZ = 1").AsString(), "T");
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM SYSTEMU_DANE").AsInteger(), 1);
    // The seeded year is compared with the engine's own current date, so the check holds in
    // whatever year the tests run.
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM SYSTEM WHERE BIEZACY = 'T' AND ROK = EXTRACT(YEAR FROM CURRENT_DATE)")
                  .AsInteger(),
              1);
    // Keys: the next person is 2; the shared key source and the units' work.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM DAJ_OSOBE").AsInteger(), 2);
    EXPECT_GT(Value(c, "SELECT KLUCZ FROM DAJ_ZAKLAD").AsInteger(), 0);
    // Two calls in a row have to give neighbouring numbers, which shows that reading from the
    // procedure really uses up a key. Nothing else may draw from the same source between these two
    // lines.
    const auto k1 = Value(c, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger(), k1 + 1);
    EXPECT_FALSE(Value(c, "SELECT CZAS FROM CZAS_SERWERA").IsNull());
    // A trail row without a key gets one.
    qel::Transaction tr(c);
    // KLUCZ is left out of the insert on purpose: the database itself has to fill it in, as the
    // check below expects.
    qel::ExecuteSql(tr, "INSERT INTO SLAD (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP) VALUES (1, ?, ?, 'O')",
                    {qel::Variant(45000.5), qel::Variant(45000.5)});
    tr.Commit();
    EXPECT_FALSE(Value(c, "SELECT KLUCZ FROM SLAD").IsNull());
    // Text is stored as UTF-8.
    qel::Transaction tr2(c);
    // The letters lie outside ASCII, so a wrong character set on the way in or out would change
    // the text read back.
    qel::ExecuteSql(tr2, "UPDATE OSOBY SET NAZWISKO = ? WHERE KLUCZ = 1", {qel::Variant("Źdźbło-Łęcka")});
    tr2.Commit();
    EXPECT_EQ(Value(c, "SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = 1").AsString(), "Źdźbło-Łęcka");

    // Protected secrets need room beyond the 50 characters of their clear form.
    EXPECT_GE(CharLength(c, "SYSTEMU_DANE", "P1_HASLO"), 200);
    EXPECT_GE(CharLength(c, "SYSTEMU_DANE", "P1_HASLO_TLS"), 200);
    EXPECT_GE(CharLength(c, "SYSTEMU_DANE", "EPUAP_HASLO"), 200);
    EXPECT_GE(CharLength(c, "OSOBY", "HASLO"), 200);
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM OSOBY WHERE HASLO IS NOT NULL").AsInteger(), 0);

    // The updater's own record of its progress is granted to nobody.
    EXPECT_TRUE(Exists(c, "POSTEP_AKTUALIZACJI"));
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'POSTEP_AKTUALIZACJI' "
                       "AND RDB$USER = 'QEL_USER'")
                  .AsInteger(),
              0);
    // The same query on an ordinary table has to find rights. Without this, the zero above could
    // also come from a role that was never granted anything.
    EXPECT_GT(Value(c, "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'OSOBY' "
                       "AND RDB$USER = 'QEL_USER'")
                  .AsInteger(),
              0);

    // Nothing more to run: a second upgrade changes nothing.
    const auto relations = Value(c, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0").AsInteger();
    EXPECT_EQ(qel::UpgradeDatabase(c, kShipped), 0);
    EXPECT_EQ(Version(c), ShippedVersion());
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0").AsInteger(), relations);
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM OSOBY").AsInteger(), 1);
}

TEST_F(UpdaterDb, DocumentsDatabaseHasItsOwnScripts) {
    qel::Connection c(Options("dok.fdb"));
    // The documents database is created from its own folder and starts at 16.00, not 17.00, which
    // is why the baseline is passed to ShippedUpgrades below.
    qel::CreateDatabaseWithScript(c, qel::DocumentsScriptFolder(kShipped), true);
    EXPECT_EQ(Version(c), "16.00");
    const std::string documents = qel::DocumentsScriptFolder(kShipped);
    EXPECT_GE(ShippedUpgrades(documents, 16.00), 1);
    EXPECT_EQ(qel::UpgradeDatabase(c, documents), ShippedUpgrades(documents, 16.00));
    EXPECT_EQ(Version(c), ShippedVersion(documents));
    EXPECT_TRUE(Exists(c, "HISTORIA_ZMIAN"));
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DOKUMENTY_TECZKI' "
                       "AND RDB$FIELD_NAME = 'ZIP'")
                  .AsInteger(),
              1);
    EXPECT_GT(Value(c, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger(), 0);
    // The main database's scripts do not fit a documents database.
    try {
        // The scripts of the main folder do not continue from the version of this database, so the
        // upgrade is refused. The missing OSOBY table afterwards shows that the refusal came
        // before the first statement.
        qel::UpgradeDatabase(c, kShipped);
        FAIL() << "no error";
    } catch (const qel::Error& e) {
        EXPECT_STREQ(e.what(), "Niezgodność między wersją bazy a skryptami");
    }
    EXPECT_FALSE(Exists(c, "OSOBY"));
}

// Scripts of a test folder over a database at the baseline.
class UpdaterRun : public UpdaterDb {
protected:
    void SetUp() override {
        // The base class has to run first, since the database file goes into the folder it makes.
        UpdaterDb::SetUp();
        conn = std::make_unique<qel::Connection>(Options("run.fdb"));
        CreateMain(*conn);
        // The second commit follows directly on the first and has no work of its own to end; the
        // runner must accept that. The last statement sets the version without a COMMIT after it,
        // so the runner has to commit the end of a script itself.
        Write(dir / "s" / "B17_00_01.sql",
              "CREATE TABLE T1 (X INTEGER);\nINSERT INTO T1 VALUES (1);\nCOMMIT;\nCOMMIT WORK;\n"
              "UPDATE BAZA SET WERSJA = 17.01;\n");
        // The chain is left with a hole between 17.01 and 17.02. Tests put their own B17_01_02.sql
        // there, or leave the hole in order to see it refused.
        Write(dir / "s" / "B17_02_03.sql", "CREATE TABLE T3 (X INTEGER);\nUPDATE BAZA SET WERSJA = 17.03;\n");
    }
    std::string Folder() const { return (dir / "s").string(); }
    // Held by pointer because it can be built only once the folder exists. It is released by the
    // fixture's destructor, after TearDown.
    std::unique_ptr<qel::Connection> conn;
};

TEST_F(UpdaterRun, FailingStatementStopsWithFileAndServerMessage) {
    Write(dir / "s" / "B17_01_02.sql",
          "CREATE TABLE T2 (X INTEGER);\nINSERT INTO T2 VALUES (5);\n\nINSERT INTO NIE_MA VALUES (1);\n"
          "UPDATE BAZA SET WERSJA = 17.02;\n");
    try {
        qel::UpgradeDatabase(*conn, Folder());
        FAIL() << "no error";
    } catch (const qel::Error& e) {
        const std::string message = e.what();
        // rfind with position 0 succeeds only at the beginning, so this compares the start of the
        // message and leaves the engine's own wording after the code open. The table name is
        // looked for separately.
        EXPECT_EQ(message.rfind("Błąd wykonania : B17_01_02.sql\n\rLinia 4: SQLCODE = -204", 0), 0u) << message;
        EXPECT_NE(message.find("NIE_MA"), std::string::npos) << message;
    }
    // The first script stays applied; the failing one's data is rolled back,
    // its committed table stays; the next script never ran.
    EXPECT_EQ(Version(*conn), "17.01");
    EXPECT_EQ(Value(*conn, "SELECT X FROM T1").AsInteger(), 1);
    EXPECT_TRUE(Exists(*conn, "T2"));
    EXPECT_EQ(Value(*conn, "SELECT COUNT(*) FROM T2").AsInteger(), 0);
    EXPECT_FALSE(Exists(*conn, "T3"));

    // Once mended, the run goes on from where it stopped; the mended text is
    // a new script, run from its first statement.
    Write(dir / "s" / "B17_01_02.sql", "INSERT INTO T2 VALUES (5);\nUPDATE BAZA SET WERSJA = 17.02;\n");
    // Two scripts run: the mended one and B17_02_03. T2 then holds one row, because the insert of
    // the failed run was rolled back and the mended text inserts once.
    EXPECT_EQ(qel::UpgradeDatabase(*conn, Folder()), 2);
    EXPECT_EQ(Version(*conn), "17.03");
    EXPECT_TRUE(Exists(*conn, "T3"));
    EXPECT_EQ(Value(*conn, "SELECT COUNT(*) FROM T2").AsInteger(), 1);
}

TEST_F(UpdaterRun, UnmendedScriptGoesOnAfterItsCommittedStatements) {
    // The failing statement's table is made by hand; the script itself is
    // run again as it was: its committed CREATE TABLE must not run twice.
    Write(dir / "s" / "B17_01_02.sql",
          "CREATE TABLE T2 (X INTEGER);\nINSERT INTO T2 VALUES (5);\nINSERT INTO NIE_MA VALUES (1);\n"
          "UPDATE BAZA SET WERSJA = 17.02;\n");
    // The first run commits CREATE TABLE, inserts into T2 and fails on the third statement, which
    // undoes the insert. The resume point is therefore after statement 1, not 2. The second run
    // repeats the insert, and T2 ends with one row; resuming after statement 2 would leave none.
    EXPECT_THROW(qel::UpgradeDatabase(*conn, Folder()), qel::Error);
    EXPECT_EQ(Version(*conn), "17.01");
    conn->ExecuteImmediate("CREATE TABLE NIE_MA (X INTEGER)");

    std::vector<std::string> status;
    EXPECT_EQ(qel::UpgradeDatabase(*conn, Folder(), [&](const std::string& line) { status.push_back(line); }), 2);
    EXPECT_EQ(Version(*conn), "17.03");
    EXPECT_EQ(Value(*conn, "SELECT COUNT(*) FROM T2").AsInteger(), 1);
    EXPECT_EQ(Value(*conn, "SELECT COUNT(*) FROM NIE_MA").AsInteger(), 1);
    ASSERT_FALSE(status.empty());
    // The resume notice has to be the first line reported, ahead of the progress of the scripts
    // themselves.
    EXPECT_EQ(status.front(), "Wznowienie skryptu B17_01_02.sql po instrukcji 1");
}

TEST_F(UpdaterRun, ScriptThatDoesNotParseRunsNothingOfItself) {
    // The terminator is changed to ^ and not set back before the text ends. Although CREATE TABLE
    // T2 comes earlier and is well formed, it must not run, because the script is split as a whole
    // first. The script before this one is applied as usual, hence version 17.01 below.
    Write(dir / "s" / "B17_01_02.sql",
          "CREATE TABLE T2 (X INTEGER);\nSET TERM ^ ;\nEXECUTE BLOCK AS BEGIN END^\nUPDATE BAZA SET WERSJA = 17.02^\n");
    try {
        qel::UpgradeDatabase(*conn, Folder());
        FAIL() << "no error";
    } catch (const qel::SqlScriptSyntaxError& e) {
        EXPECT_STREQ(e.what(), "Błąd w skrypcie");
        EXPECT_NE(e.detail().find("B17_01_02.sql"), std::string::npos);
    }
    EXPECT_EQ(Version(*conn), "17.01");
    EXPECT_FALSE(Exists(*conn, "T2"));
}

TEST_F(UpdaterRun, GapInScriptsRefusedBeforeAnythingRuns) {
    // What remains starts at 17.02 while the database stands at 17.00, so there is no script to
    // begin with.
    fs::remove(dir / "s" / "B17_00_01.sql");
    try {
        qel::UpgradeDatabase(*conn, Folder());
        FAIL() << "no error";
    } catch (const qel::Error& e) {
        EXPECT_STREQ(e.what(), "Niezgodność między wersją bazy a skryptami");
    }
    EXPECT_EQ(Version(*conn), "17.00");
    EXPECT_FALSE(Exists(*conn, "T3"));
}

TEST_F(UpdaterRun, ScriptsBelowTheVersionAreLeftOut) {
    // This script leads from 16.99 to 17.00, so it starts below the database's version and is left
    // out of the run. The three counted below are 17.00 to 17.01, 17.01 to 17.02 and 17.02 to
    // 17.03.
    Write(dir / "s" / "B16_99_00.sql", "CREATE TABLE STARY (X INTEGER);\n");
    Write(dir / "s" / "B17_01_02.sql", "UPDATE BAZA SET WERSJA = 17.02;\n");
    EXPECT_EQ(qel::UpgradeDatabase(*conn, Folder()), 3);
    EXPECT_EQ(Version(*conn), "17.03");
    EXPECT_FALSE(Exists(*conn, "STARY"));
}

// A chain that does not hold together, or a script that does not reach its
// own end version, stops the run with the updater's message; what follows
// never runs. The folder holds B17_00_01 (T1, 17.01) and B17_02_03 (T3,
// 17.03) to begin with.
struct ChainCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> scripts;  // added to the folder
    std::string message;
    std::string version;             // Baza afterwards
    std::vector<std::string> absent; // tables no script made
};

// UpdaterRun already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UpdaterChain : public UpdaterRun, public testing::WithParamInterface<ChainCase> {};

TEST_P(UpdaterChain, RefusedWithItsMessageAndNothingAfterRuns) {
    const ChainCase& c = GetParam();
    // The case's scripts join the two written by SetUp, and a case without scripts leaves that
    // folder with its hole.
    for (const auto& [name, text] : c.scripts) Write(dir / "s" / name, text);
    try {
        qel::UpgradeDatabase(*conn, Folder());
        FAIL() << "no error";
    } catch (const qel::Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(Version(*conn), c.version);
    // Tables that a refused or stopped run must not have made. A table made by the offending
    // script itself is not listed, since its CREATE TABLE did run.
    for (const std::string& table : c.absent) EXPECT_FALSE(Exists(*conn, table)) << table;
}

const std::string kChainMessage = std::string("Niezgodność między wersją bazy a skryptami") + qel::kMessageLineBreak;

// The first two cases are found by looking at the chain alone, so even the good first script does
// not run: the version stays 17.00 and T1 is absent. The other two show only after B17_01_02 has
// run. The version then is whatever the script left, 17.01 or 17.03, and B17_02_03 is not started,
// not even in the last case, where the database already carries that script's end version.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterChain,
    testing::Values(
        ChainCase{"GapInsideTheChain",
                  {},
                  kChainMessage + "Brak skryptu między B17_00_01.sql (17.00 - 17.01), B17_02_03.sql (17.02 - 17.03)",
                  "17.00",
                  {"T1", "T3"}},
        ChainCase{"OverlapInsideTheChain",
                  {{"B17_01_02.sql", "CREATE TABLE T2 (X INTEGER);\nUPDATE BAZA SET WERSJA = 17.02;\n"},
                   {"B17_01_03.sql", "CREATE TABLE T4 (X INTEGER);\nUPDATE BAZA SET WERSJA = 17.03;\n"}},
                  kChainMessage +
                      "Skrypty zachodzą na siebie: B17_01_02.sql (17.01 - 17.02), B17_01_03.sql (17.01 - 17.03)",
                  "17.00",
                  {"T1", "T2", "T3", "T4"}},
        ChainCase{"ScriptThatDoesNotSetItsVersion",
                  {{"B17_01_02.sql", "CREATE TABLE T2 (X INTEGER);\n"}},
                  "Skrypt B17_01_02.sql nie ustawił wersji bazy danych 17.02 (wersja bazy danych: 17.01)",
                  "17.01",
                  {"T3"}},
        ChainCase{"ScriptThatSetsAnotherVersion",
                  {{"B17_01_02.sql", "CREATE TABLE T2 (X INTEGER);\nUPDATE BAZA SET WERSJA = 17.03;\n"}},
                  "Skrypt B17_01_02.sql nie ustawił wersji bazy danych 17.02 (wersja bazy danych: 17.03)",
                  "17.03",
                  {"T3"}}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// Stops a run as a killed process would: after the statement has run and
// before anything more is committed for it.
struct Killed {};

// Statement numbers counted from the end of a script.
constexpr int kLast = -1;        // usually the COMMIT after the version update
constexpr int kBeforeLast = -2;  // usually the version update itself, not yet committed
// Stands for half the number of statements, rounded down: statement 4 of a script with nine.
constexpr int kMiddle = -3;

// One place at which a run is broken off, given as a script and the number of the statement after
// which it happens.
struct Stop {
    const char* script;
    int statement;  // from 1, or one of the marks above
};

struct KillCase {
    const char* name;
    std::vector<Stop> stops;  // one run per stop, then a run to the end
};

// The structure of a database as sorted lines to compare: everything the
// scripts make, without the names the engine draws itself (RDB$..., INTEG_...)
// and without sequence values (not undone by a rollback, in isql as here).
// The rows of every table are counted.
std::vector<std::string> Metadata(qel::Connection& c) {
    // Each line starts with the kind of object, followed by the column values. Lines from all the
    // queries share one list, and the kind keeps, say, a table and a procedure of the same name
    // apart.
    std::vector<std::string> lines;
    auto dump = [&](const std::string& what, const std::string& sql) {
        // One short read-only transaction per query, closed before the next one starts, so reading
        // the structure leaves nothing open and changes nothing.
        qel::Transaction tr(c, {qel::TransactionMode::ReadOnly});
        qel::Statement st(tr, sql);
        qel::ResultSet rows = st.Open();
        while (rows.Next()) {
            std::string line = what;
            for (unsigned i = 0; i < st.Columns().size(); ++i) line += "|" + rows.Value(i).AsString();
            lines.push_back(line);
        }
        tr.Commit();
    };
    // Returns a piece of SQL, not a name. Names drawn by the engine contain running numbers, and
    // an upgrade that was interrupted can draw more of them: the same constraint may be INTEG_12
    // in one database and INTEG_15 in the other. They are blanked here, while names chosen by the
    // scripts are compared.
    auto named = [](const std::string& column) {
        return "CASE WHEN " + column + " STARTING WITH 'RDB$' OR " + column + " STARTING WITH 'INTEG_' THEN '' " +
               "ELSE TRIM(" + column + ") END";
    };
    // The type, length and scale come from the field definition; position, default and the NOT
    // NULL mark come from the column. A column added in another order or with another default
    // therefore shows as a difference.
    dump("pole", "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, "
                 "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, "
                 "F.RDB$CHARACTER_LENGTH, COALESCE(RF.RDB$NULL_FLAG, 0), RF.RDB$DEFAULT_SOURCE, " +
                     named("RF.RDB$FIELD_SOURCE") +
                     " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                     "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0");
    // For views the source text is part of the line, so a view with the right name but another
    // query is noticed too.
    dump("tabela", "SELECT TRIM(RDB$RELATION_NAME), RDB$VIEW_SOURCE FROM RDB$RELATIONS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    dump("procedura", "SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    dump("parametr", "SELECT TRIM(RDB$PROCEDURE_NAME), TRIM(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE, "
                     "RDB$PARAMETER_NUMBER FROM RDB$PROCEDURE_PARAMETERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    dump("wyzwalacz", "SELECT " + named("RDB$TRIGGER_NAME") +
                          ", TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                          "COALESCE(RDB$TRIGGER_INACTIVE, 0), RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                          "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    // One line for each column of an index, with its position, so a changed order of columns is
    // seen as well as a missing index.
    dump("indeks", "SELECT TRIM(I.RDB$RELATION_NAME), " + named("I.RDB$INDEX_NAME") +
                       ", COALESCE(I.RDB$UNIQUE_FLAG, 0), COALESCE(I.RDB$INDEX_TYPE, 0), "
                       "COALESCE(I.RDB$INDEX_INACTIVE, 0), S.RDB$FIELD_POSITION, TRIM(S.RDB$FIELD_NAME) "
                       "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                       "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0");
    dump("ograniczenie", "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$CONSTRAINT_TYPE), " +
                             named("RDB$CONSTRAINT_NAME") + " FROM RDB$RELATION_CONSTRAINTS");
    dump("dziedzina", "SELECT TRIM(RDB$FIELD_NAME), RDB$FIELD_TYPE, RDB$FIELD_LENGTH, RDB$VALIDATION_SOURCE "
                      "FROM RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'");
    // Only the names of sequences are read, not their current values.
    dump("sekwencja", "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    dump("rola", "SELECT TRIM(RDB$ROLE_NAME) FROM RDB$ROLES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    dump("uprawnienie", "SELECT TRIM(RDB$USER), RDB$USER_TYPE, TRIM(RDB$PRIVILEGE), COALESCE(RDB$GRANT_OPTION, 0), "
                        "TRIM(RDB$RELATION_NAME), RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES "
                        // The engine keeps its grant on the column type it named for a table
                        // that is dropped (the updater's reclaiming leaves such); it names nothing.
                        "WHERE NOT (RDB$OBJECT_TYPE = 9 AND RDB$RELATION_NAME STARTING WITH 'RDB$')");
    // The content of this table is compared, not just its row count, because it holds the version
    // that the upgrade has to reach.
    dump("wersja", "SELECT RODZAJ, WERSJA, PROGRAMY, KODOWANIE FROM BAZA");

    std::vector<std::string> tables;
    {
        // The table names are collected and this transaction is closed before the counting starts,
        // since each dump opens a transaction of its own. Views are left out, as they have no rows
        // of their own.
        qel::Transaction tr(c, {qel::TransactionMode::ReadOnly});
        qel::Statement st(tr, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL");
        qel::ResultSet rows = st.Open();
        while (rows.Next()) tables.push_back(rows.Value(0u).AsString());
        tr.Commit();
    }
    for (const std::string& table : tables)
        dump("wiersze|" + table, "SELECT COUNT(*) FROM \"" + table + "\"");

    // The queries give no fixed order, and set_difference needs both lists sorted, so this step is
    // required for a correct comparison.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines found on one side only, marked "-" (expected) and "+" (found).
std::vector<std::string> Difference(const std::vector<std::string>& expected, const std::vector<std::string>& found) {
    std::vector<std::string> missing, extra, out;
    // Repeated lines are counted, not merged: if a line stands three times in expected and twice
    // in found, it is reported once as missing. That matters here, because blanked engine names
    // can make two lines equal.
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    for (const std::string& line : missing) out.push_back("- " + line);
    for (const std::string& line : extra) out.push_back("+ " + line);
    return out;
}

// The structure an uninterrupted creation and upgrade by the shipped scripts
// leaves, read from the build's main template: made by the same two steps
// with the same scripts, once per build, instead of once more per test.
std::vector<std::string> WholeUpgradeMetadata(const fs::path& dir) {
    const fs::path whole = dir / "whole.fdb";
    // A copy is opened, not the template itself, so the shared file is neither locked nor altered
    // by the test. The copy goes into the test folder and disappears with it.
    fs::copy_file(qel::test::SchemaTemplateFile(qel::test::DbSchema::Main), whole);
    qel::ConnectionOptions o;
    o.database = whole.string();
    qel::Connection c(o);
    c.Connect();
    return Metadata(c);
}

class UpdaterKilled : public UpdaterDb, public testing::WithParamInterface<KillCase> {
protected:
    // The statement a mark stands for in a shipped script.
    static size_t StatementOf(const Stop& stop) {
        // The script is split by the same function whatever the mark, and the count gives the
        // marks their numbers: with ten statements kLast is 10, kBeforeLast 9 and kMiddle 5. A
        // positive number is used unchanged. Reading the shipped file keeps the marks right when
        // statements are added to a script.
        std::ifstream in(fs::path(kShipped) / stop.script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const size_t count = qel::SplitSqlScript(text.str()).size();
        switch (stop.statement) {
        case kLast: return count;
        case kBeforeLast: return count - 1;
        case kMiddle: return count / 2;
        default: return static_cast<size_t>(stop.statement);
        }
    }
};

TEST_P(UpdaterKilled, RunAgainEndsAsAnUninterruptedUpgrade) {
    const std::vector<std::string> expected = WholeUpgradeMetadata(dir);
    {
        // The block closes the creating connection before the first interrupted run opens the same
        // file.
        qel::Connection c(Options("killed.fdb"));
        CreateMain(c);
    }
    for (const Stop& stop : GetParam().stops) {
        const size_t at = StatementOf(stop);
        SCOPED_TRACE(std::string(stop.script) + " / " + std::to_string(at));
        // A new attachment for each run, as after a killed process.
        qel::Connection c(Options("killed.fdb"));
        c.Connect();
        qel::UpdateRunHooks hooks;
        bool stopped = false;
        // The hook is called with the script's name and the number of statements done. Both have
        // to match, as the other scripts of the run pass through the same numbers.
        hooks.statementDone = [&](const std::string& script, size_t done) {
            if (script == stop.script && done == at) {
                stopped = true;
                // Killed is not derived from any error class of the program, so the check below
                // cannot mistake an ordinary failure of a script for the planned stop.
                throw Killed{};
            }
        };
        EXPECT_THROW(qel::UpgradeDatabase(c, kShipped, hooks), Killed);
        // Tells a stop at the chosen statement from a run that never got there, for example
        // because an earlier run had already finished that script.
        EXPECT_TRUE(stopped);
    }
    qel::Connection c(Options("killed.fdb"));
    c.Connect();
    // After the last stop there has to be work left, so a result of 0 would mean that the
    // interrupted run was taken for a finished one.
    EXPECT_GT(qel::UpgradeDatabase(c, kShipped), 0);
    EXPECT_EQ(Version(c), ShippedVersion());
    // Comparing the difference with an empty list, and not the two dumps directly, makes a failure
    // print just the lines that differ.
    EXPECT_EQ(Difference(expected, Metadata(c)), std::vector<std::string>{});
}

// Stops within one case must go forward, because a finished script is not run again and a stop in
// it would not be reached. The case with three stops breaks the same script twice, so it also
// covers resuming a run that was itself a resumed one.
INSTANTIATE_TEST_SUITE_P(
    Points, UpdaterKilled,
    testing::Values(KillCase{"FirstStatementOfTheFirstScript", {{"B17_00_01.sql", 1}}},
                    KillCase{"MiddleOfTheFirstScript", {{"B17_00_01.sql", kMiddle}}},
                    KillCase{"VersionUpdateNotYetCommitted", {{"B17_00_01.sql", kBeforeLast}}},
                    KillCase{"AfterTheLastCommitOfAScript", {{"B17_02_03.sql", kLast}}},
                    KillCase{"MiddleOfTheRoleAndGrantsScript", {{"B17_03_04.sql", kMiddle}}},
                    KillCase{"ThreeTimesOverTwoScripts",
                             {{"B17_01_02.sql", 3}, {"B17_01_02.sql", kMiddle}, {"B17_05_06.sql", kMiddle}}},
                    KillCase{"MiddleOfTheLastScript", {{"B17_05_06.sql", kBeforeLast}}}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// The same with the program itself, killed by SIGKILL while it upgrades:
// wherever the kills land, running it again ends as an uninterrupted upgrade.
// It takes its seconds: four runs of the program on the disk, each killed
// after its own wait (up to 1.8 s) so that the kills land across the upgrade.
TEST_F(UpdaterDb, KilledProgramRunAgainEndsAsAnUninterruptedUpgrade) {
    // Called before the template is copied, since it replaces the whole folder.
    KeepOnDisk();
    const std::vector<std::string> expected = WholeUpgradeMetadata(dir);
    {
        qel::Connection c(Options("killed.fdb"));
        CreateMain(c);
    }
    // The program is expected in the script folder and gets that same folder through --scripts, so
    // it applies the same scripts as the runs inside this process.
    const std::string program = (fs::path(kShipped) / "odnowca").string();
    const std::string database = (dir / "killed.fdb").string();
    // The killed programs get a lock folder of their own: a process killed
    // while it holds one of the embedded engine's shared-memory mutexes (the
    // trace storage is machine-wide) would otherwise hang every other
    // program using the default folder. No one else opens their database
    // while they run.
    const fs::path lockDir = dir / "lock";
    fs::create_directories(lockDir);
    // The child receives a copy of this process's environment in which a FIREBIRD_LOCK already
    // present is left out. Two entries of the same name would make it unclear which one the child
    // reads.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("FIREBIRD_LOCK=", 0) != 0)
            environment.emplace_back(*e);
    environment.push_back("FIREBIRD_LOCK=" + lockDir.string());
    // posix_spawn wants an array of pointers ended by a null pointer. The pointers lead into the
    // strings of environment, so that vector must not change or go away while the runs last; args
    // and argv below follow the same rule.
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    int killedWhileRunning = 0;
    for (const int milliseconds : {250, 700, 1200, 1800}) {
        std::vector<std::string> args = {program, "--upgrade", database, "--scripts", kShipped};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output of the child goes to /dev/null, so progress lines cut off by the kill do not mix
        // with the test's report.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // posix_spawn returns an error number and does not set errno; 0 means that the child was
        // started.
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        // SIGKILL cannot be caught, so the program gets no chance to roll back or close the
        // database.
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting collects the ended child, and it also makes sure the process is gone before the
        // next run opens the database.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // True only if a signal ended the child. On a fast machine a run may finish before its
        // wait is over, and such a run does not count as interrupted.
        if (WIFSIGNALED(status)) ++killedWhileRunning;
    }
    // At least one kill has to hit a running program, otherwise the test would have shown nothing
    // about interruption.
    EXPECT_GT(killedWhileRunning, 0);
    qel::Connection c(Options("killed.fdb"));
    c.Connect();
    // The number of scripts is not checked here: depending on where the kills landed there may be
    // several left or none. Only the final state is fixed.
    qel::UpgradeDatabase(c, kShipped);
    EXPECT_EQ(Version(c), ShippedVersion());
    EXPECT_EQ(Difference(expected, Metadata(c)), std::vector<std::string>{});
}

// What one call of the command line leaves behind, with normal and error output kept apart, so a
// test can compare the exact text of either.
struct Cli {
    int code;
    std::string out;
    std::string err;
};

class UpdaterCommandLine : public UpdaterDb {
protected:
    Cli Run(std::vector<std::string> args) {
        std::ostringstream out, err;
        // The command line runs inside the test process with string streams in place of the
        // console. A failure is seen as an exit code, as a caller of the program would see it.
        const int code = qel::RunUpdaterCommandLine(args, kShipped + "/", out, err);
        return {code, out.str(), err.str()};
    }
};

TEST_F(UpdaterCommandLine, CreateAndUpgradeThroughAProfileName) {
    const std::string db = (dir / "cli.fdb").string();
    const std::string ini = (dir / "system.ini").string();
    // The section name is the profile, and its SERVER NAME entry holds the path. The commands
    // below pass only the profile name, so they succeed only if the path is looked up here.
    Write(ini, "[PROGRAM]\nLOG=x\n[Przychodnia]\nSERVER NAME=" + db + "\n");

    Cli r = Run({"--create", "Przychodnia", "--ini", ini});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Utworzono bazę danych, wersja 17.00\n");
    EXPECT_TRUE(fs::exists(db));

    r = Run({"--upgrade", "Przychodnia", "--ini", ini});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Wykonano skryptów: " + std::to_string(ShippedUpgrades()) + ", wersja bazy danych " +
                         ShippedVersion() + "\n");

    // The path is given directly this time. Reaching the same, already upgraded database is what
    // makes the answer "nothing to run".
    r = Run({"--upgrade", db, "--ini", ini});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Brak skryptów do wykonania, wersja bazy danych " + ShippedVersion() + "\n");

    // Creating over an existing database fails and leaves it whole.
    r = Run({"--create", db});
    EXPECT_EQ(r.code, 1);
    qel::Connection c(Options("cli.fdb"));
    c.Connect();
    EXPECT_EQ(Version(c), ShippedVersion());
}

TEST_F(UpdaterCommandLine, GarbledIniIsSkippedAndTheArgumentUsedAsGiven) {
    const std::string ini = (dir / "system.ini").string();
    Write(ini, std::string("\xFF\xFE[\0\0=\n[[]]\n=\x01\x02\n[X\nSERVER NAME\n", 40));
    const std::string db = (dir / "plain.fdb").string();
    Cli r = Run({"--create", db, "--ini", ini});
    EXPECT_EQ(r.code, 0) << r.err;
    // An ini file that does not exist is no error either: the argument is then taken as the
    // database itself.
    r = Run({"--upgrade", db, "--ini", (dir / "none.ini").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Wykonano skryptów: " + std::to_string(ShippedUpgrades()) + ", wersja bazy danych " +
                         ShippedVersion() + "\n");
}

// Selectivity the engine keeps for the primary key of a table.
double KeySelectivity(qel::Connection& c, const std::string& table) {
    // The join through the constraints finds the key's index by its table, so the name the engine
    // may have given it need not be known. The figure is 1 divided by the number of different
    // keys: 400 rows with distinct keys give 0.0025.
    qel::Transaction t(c, {qel::TransactionMode::ReadOnly});
    return qel::QueryValue(t,
                           "SELECT I.RDB$STATISTICS FROM RDB$INDICES I JOIN RDB$RELATION_CONSTRAINTS RC "
                           "ON RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE RC.RDB$RELATION_NAME = ? "
                           "AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
                           {qel::Variant(table)})
        .AsFloat();
}

// The engine computes an index's figure only when the index is built: a
// table filled afterwards keeps the empty table's figure until it is
// recomputed, and the optimizer then picks indexes blindly. Both the
// maintenance command and an upgrade run with no script to run recompute
// the figures of a database made at the current version and filled since,
// and the record of the recompute says when.
TEST_F(UpdaterCommandLine, StatisticsAndAnUpgradeWithNoScriptRecomputeTheFiguresOfAFilledTable) {
    const struct {
        const char* command;
        std::string out;   // its output's beginning
    } runs[] = {{"--statistics", "Przeliczono statystyki indeksów: "},
                {"--upgrade", "Brak skryptów do wykonania, wersja bazy danych " + ShippedVersion() + "\n"}};
    // The counter gives each command a fresh file, stat1.fdb and stat2.fdb, so the second one
    // cannot profit from figures the first has recomputed.
    int n = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.command);
        const std::string file = "stat" + std::to_string(++n) + ".fdb";
        const std::string db = (dir / file).string();
        ASSERT_EQ(Run({"--create", db}).code, 0);
        ASSERT_EQ(Run({"--upgrade", db}).code, 0);
        qel::Connection c(Options(file));
        c.Connect();
        {
            qel::Transaction t(c);
            // The recursive query counts from 1 to 400 and inserts one row per number. Going much
            // higher needs another way, as Firebird stops recursion at 1024 levels.
            qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO) WITH RECURSIVE R (I) AS (SELECT 1 FROM "
                               "RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < 400) SELECT I, 'N' FROM R");
            // The time of the recompute is cleared, because the upgrade that prepared the database
            // may have set it. A date found afterwards can then only come from the command under
            // test.
            qel::ExecuteSql(t, "UPDATE STATYSTYKI_INDEKSOW SET PRZELICZONO = NULL");
            t.Commit();
        }
        // Confirms the starting point: the table is full, yet the figure is still that of the
        // empty table. Without it the later check could pass on a figure that was right all along.
        EXPECT_EQ(KeySelectivity(c, "PACJENCI"), 0.0);
        // The command opens its own connection to the file, so this one steps aside and comes back
        // for the checks.
        c.Disconnect();

        const Cli r = Run({run.command, db});
        ASSERT_EQ(r.code, 0) << r.err;
        // Only the beginning is compared, since the statistics command goes on with something that
        // is not fixed here.
        EXPECT_EQ(r.out.rfind(run.out, 0), 0u) << r.out;
        c.Connect();
        // The figure is compared in single precision, with the small tolerance of EXPECT_FLOAT_EQ,
        // so rounding in the last digit does not matter.
        EXPECT_FLOAT_EQ(static_cast<float>(KeySelectivity(c, "PACJENCI")), 1.0f / 400);
        EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM STATYSTYKI_INDEKSOW WHERE CAST(PRZELICZONO AS DATE) = CURRENT_DATE")
                      .AsInteger(),
                  1);
    }
}

// An upgrade ends with the figures recomputed: a script that fills a table
// and indexes it leaves true figures behind.
TEST_F(UpdaterDb, UpgradeEndsWithTheIndexStatisticsRecomputed) {
    // The other terminator keeps the semicolons inside the block from ending it early, and the
    // last SET TERM restores the normal one. The key index is built together with the empty table
    // and the 250 rows come later, so its figure is right only if the upgrade recomputes it at the
    // end.
    Write(dir / "st" / "B17_00_01.sql",
          "CREATE TABLE T_STAT (K INTEGER NOT NULL PRIMARY KEY);\n"
          "COMMIT;\n"
          "SET TERM ^ ;\n"
          "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 250) DO BEGIN "
          "INSERT INTO T_STAT (K) VALUES (:I); I = I + 1; END END^\n"
          "SET TERM ; ^\n"
          "UPDATE BAZA SET WERSJA = 17.01;\n"
          "COMMIT;\n");
    qel::Connection c(Options("upg.fdb"));
    CreateMain(c);
    // Connects only if the creation step has not left the connection open.
    if (!c.Connected()) c.Connect();
    std::vector<std::string> lines;
    ASSERT_EQ(qel::UpgradeDatabase(c, (dir / "st").string(), [&](const std::string& l) { lines.push_back(l); }), 1);
    ASSERT_FALSE(lines.empty());
    // The status of the recompute has to be the last line, which shows that it follows the scripts
    // and does not come between them.
    EXPECT_EQ(lines.back(), qel::kIndexStatisticsStatus);
    EXPECT_FLOAT_EQ(static_cast<float>(KeySelectivity(c, "T_STAT")), 1.0f / 250);
}

// One faulty call of the command line, with the exit code and the beginning of the error text it
// must give.
struct BadRun {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the test folder
    int code;
    const char* errorStart;
};

class UpdaterCommandLineErrors : public UpdaterCommandLine, public testing::WithParamInterface<BadRun> {};

TEST_P(UpdaterCommandLineErrors, ReportedWithoutCrash) {
    std::vector<std::string> args;
    // Taken by value, because the argument is edited while the parameter of the test stays as it
    // is. Only the first "@" is replaced, so an argument can hold one. The folder's name is known
    // only at run time, which is why the table cannot contain it.
    for (std::string a : GetParam().args) {
        if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir.string());
        args.push_back(a);
    }
    const Cli r = Run(args);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(r.err.rfind(GetParam().errorStart, 0), 0u) << r.err;
    // None of the faulty calls may leave a database file behind, not even the ones that ask for
    // creation.
    EXPECT_FALSE(fs::exists(dir / "x.fdb"));
}

// Code 2 stands for arguments that do not make a valid call and comes with the usage text; code 1
// stands for a valid call that could not be carried out. For the missing creation step the folder
// "@" itself is passed: it exists but holds no scripts.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterCommandLineErrors,
    testing::Values(BadRun{"NoArguments", {}, 2, "Użycie:"},
                    BadRun{"BothModes", {"--create", "@/x.fdb", "--upgrade", "@/x.fdb"}, 2, "Użycie:"},
                    BadRun{"MissingValue", {"--upgrade"}, 2, "Użycie:"},
                    BadRun{"UnknownOption", {"--upgrade", "@/x.fdb", "--force"}, 2, "Użycie:"},
                    BadRun{"MissingScriptFolder", {"--upgrade", "@/x.fdb", "--scripts", "@/brak"}, 1,
                           "Brak katalogu skryptów: "},
                    BadRun{"MissingCreationStep", {"--create", "@/x.fdb", "--scripts", "@"}, 1,
                           "Brak skryptu tworzenia bazy: "},
                    BadRun{"NoSuchDatabase", {"--upgrade", "@/x.fdb", "--scripts", "@"}, 1, ""}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

// The updater hands the server the password the programs' shared rule makes
// of the typed one (an installed transform included), as the programs do.
TEST_F(UpdaterDb, LoginUsesTheProgramsServerPassword) {
    const fs::path ini = dir / "system.ini";
    std::ofstream(ini, std::ios::binary) << "[PROGRAM]\r\nLOG=x.log\r\n[Glowna]\r\nSERVER NAME=baza.fdb\r\n";
    std::string sent;
    // The presenter gets this function in place of a real connection. It notes the password it is
    // given and then refuses, so no database is needed and the login ends at the point of
    // interest.
    qel::UpdaterPresenter presenter([&sent](const qel::ConnectionOptions& options) -> std::unique_ptr<qel::Connection> {
        sent = options.password;
        throw qel::Error("odmowa");
    });
    // The ini file has to be read first, because selectedProfile is an index into the list it
    // fills.
    presenter.LoadIni(ini.string());
    ASSERT_FALSE(presenter.Profiles().empty());
    presenter.selectedProfile = 0;
    presenter.userName = "JAN";
    presenter.password = "Tajne.123";
    // The transform is global to the process. It joins login and password with a colon, so the
    // value sent shows both that it was applied and that it received the right arguments.
    qel::SetDatabasePasswordTransform(
        [](const std::string& login, const std::string& password) { return login + ":" + password; });
    EXPECT_THROW(presenter.Login(), qel::Error);
    // Removed straight after the login, ahead of the remaining checks, so that later tests in this
    // process connect with unchanged passwords.
    qel::SetDatabasePasswordTransform({});
    EXPECT_EQ(sent, "JAN:Tajne.123");
    EXPECT_FALSE(presenter.Connected());
}

} // namespace

// The medical-event record grows from the small table the deletion checks
// read: the rows kept, an integer source key now text that the checks find,
// every column and the three look-up indexes there.
TEST_F(UpdaterDb, TheMedicalEventRecordKeepsItsRowsWhenCompleted) {
    const fs::path before = dir / "s";
    fs::create_directories(before);
    // The scripts up to the one that completes the record.
    for (const auto& e : fs::directory_iterator(kShipped)) {
        const std::string name = e.path().filename().string();
        // Files whose names do not begin with B1 are copied regardless, and numbered scripts only
        // if they sort before the named one. Comparing as text works because the numbers have a
        // fixed width: B17_39_40.sql sorts before B17_40_41.sql. Entries that are not plain files
        // are skipped.
        if (e.is_regular_file() && !(name.rfind("B1", 0) == 0 && name >= "B17_40_41.sql"))
            fs::copy_file(e.path(), before / e.path().filename());
    }
    qel::Connection c(Options("main.fdb"));
    qel::CreateDatabaseWithScript(c, before.string(), false);
    qel::UpgradeDatabase(c, before.string());
    ASSERT_EQ(Version(c), "17.40");
    {
        qel::Transaction tr(c);
        // Written in the layout before the change, with the source key as a bare integer. The two
        // rows are committed, so the upgrade meets them as existing data.
        qel::ExecuteSql(tr, "INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ) VALUES (1, 7, 'RPR', 900)");
        qel::ExecuteSql(tr, "INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ) VALUES (2, 7, 'IZP', 31)");
        tr.Commit();
    }
    // Only the script under test is added, so the upgrade runs exactly one and ends at 17.41
    // however many later scripts are shipped.
    fs::copy_file(fs::path(kShipped) / "B17_40_41.sql", before / "B17_40_41.sql");
    EXPECT_EQ(qel::UpgradeDatabase(c, before.string()), 1);
    EXPECT_EQ(Version(c), "17.41");
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM ZDARZENIA_MEDYCZNE").AsInteger(), 2);
    // The key is now compared as quoted text: the integer 900 must have become '900' without
    // padding or leading zeros, or the look-up would find nothing.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'RPR' AND ORYG_KLUCZ = '900'").AsInteger(), 1);
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'IZP' AND ORYG_KLUCZ = '31'").AsInteger(), 2);
    // A source key that is no number is stored beside them.
    {
        qel::Transaction tr(c);
        qel::ExecuteSql(tr, "INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ) "
                            "VALUES (3, 7, 'CHR10', 'D-2026-000000000000001')");
        tr.Commit();
    }
    // The look-up by text has to go on working once a key that is no number stands in the same
    // column.
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'RPR' AND ORYG_KLUCZ = '900'").AsInteger(), 1);
    struct Column {
        const char* name;
        const char* type;   // RDB$TYPES name of RDB$FIELD_TYPE
        int length;         // characters; 0 for other than text
    };
    const Column columns[] = {
        {"KLUCZ", "LONG", 0},        {"PACJENT", "LONG", 0},         {"ZDARZENIE", "VARYING", 25},
        {"ORYG_TYP", "VARYING", 5},  {"ORYG_KLUCZ", "VARYING", 25},  {"ORYG_LP", "LONG", 0},
        {"ZASOB", "VARYING", 25},    {"ID_ZASOBU", "VARYING", 50},   {"WERSJA", "LONG", 0},
        {"DATA_WERSJI", "TIMESTAMP", 0}, {"PROFIL", "VARYING", 100}, {"WYSLANO", "BLOB", 0},
        {"DANE", "BLOB", 0},         {"USUNIETE", "VARYING", 1},     {"GLOWNY_TYP", "VARYING", 5},
        {"GLOWNY_KLUCZ", "VARYING", 25}, {"INNE", "VARYING", 100},  {"UTWORZYL", "LONG", 0},
        {"UTWORZONO", "TIMESTAMP", 0}, {"ZMIENIAL", "LONG", 0},     {"ZMIENIANO", "TIMESTAMP", 0},
    };
    for (const auto& col : columns) {
        SCOPED_TRACE(col.name);
        // The catalogue stores a type as a number; the join with RDB$TYPES turns it into a name
        // such as LONG or VARYING, so the table above stays readable.
        const std::string where = "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                  "JOIN RDB$TYPES T ON T.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' AND T.RDB$TYPE = F.RDB$FIELD_TYPE "
                                  "WHERE R.RDB$RELATION_NAME = 'ZDARZENIA_MEDYCZNE' AND R.RDB$FIELD_NAME = '" +
                                  std::string(col.name) + "'";
        // Names in the system tables can carry padding spaces, which would spoil the comparison
        // without the Trim.
        EXPECT_EQ(qel::Trim(Value(c, "SELECT T.RDB$TYPE_NAME " + where).AsString()), col.type);
        if (col.length > 0) {
            EXPECT_EQ(CharLength(c, "ZDARZENIA_MEDYCZNE", col.name), col.length);
        }
    }
    // The columns are listed in the order of their position in the index. The order matters, since
    // an index helps only searches that fix its leading columns.
    for (const auto& [index, columnsOf] : std::vector<std::pair<std::string, std::string>>{
             {"ZDARZENIA_MEDYCZNE_ORYG", "PACJENT,ORYG_TYP,ORYG_KLUCZ,ORYG_LP"},
             {"ZDARZENIA_MEDYCZNE_GLOWNY", "GLOWNY_TYP,GLOWNY_KLUCZ"},
             {"ZDARZENIA_MEDYCZNE_ZASOB", "ZASOB,ID_ZASOBU,WERSJA"}}) {
        EXPECT_EQ(Value(c, "SELECT LIST(TRIM(RDB$FIELD_NAME), ',') FROM (SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS "
                           "WHERE RDB$INDEX_NAME = '" + index + "' ORDER BY RDB$FIELD_POSITION)")
                      .AsString(),
                  columnsOf)
            << index;
    }
    // Run again (an interrupted upgrade): nothing changes.
    EXPECT_EQ(qel::UpgradeDatabase(c, before.string()), 0);
    // Two rows from before the upgrade and the one inserted after it.
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM ZDARZENIA_MEDYCZNE").AsInteger(), 3);
}

// The sick-leave tables, made empty by earlier scripts around a key column
// of their own, get every column of the certificates and their ZUS data and
// the keys of their numbering; rows left from before keep their place.
TEST_F(UpdaterDb, TheSickLeaveTablesGetTheirColumnsAndTheKeysOfTheirNumbering) {
    const fs::path before = dir / "s";
    fs::create_directories(before);
    for (const auto& e : fs::directory_iterator(kShipped)) {
        const std::string name = e.path().filename().string();
        // The same selection of scripts as for the medical-event record, stopping one step before
        // B17_42_43.sql, so the database stands at 17.42.
        if (e.is_regular_file() && !(name.rfind("B1", 0) == 0 && name >= "B17_42_43.sql"))
            fs::copy_file(e.path(), before / e.path().filename());
    }
    qel::Connection c(Options("main.fdb"));
    qel::CreateDatabaseWithScript(c, before.string(), false);
    qel::UpgradeDatabase(c, before.string());
    ASSERT_EQ(Version(c), "17.42");
    // Commits every statement by itself. The upgrade and the checks run in other transactions and
    // would not see the rows otherwise. If the statement fails, the exception leaves before the
    // commit.
    auto exec = [&](const std::string& sql) {
        qel::Transaction tr(c);
        qel::ExecuteSql(tr, sql);
        tr.Commit();
    };
    // Two certificates that differ in the key and the number: the first has number 0, the second
    // number 44, which the rows of the three other tables refer to.
    exec("INSERT INTO ZWOLNIENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, NUMER) VALUES (5, 7, 100, 10, 2, 0)");
    exec("INSERT INTO ZWOLNIENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, NUMER) VALUES (6, 7, 100, 10, 2, 44)");
    exec("INSERT INTO PLATNICY_ZWOLNIENIA (KLUCZ, NUMER) VALUES (3, 44)");
    exec("INSERT INTO WYSYLKA_ZWOLNIENIA (KLUCZ, NUMER) VALUES (4, 44)");
    exec("INSERT INTO DOKUMENTY_ZWOLNIENIA (KLUCZ, NUMER) VALUES (9, 44)");

    fs::copy_file(fs::path(kShipped) / "B17_42_43.sql", before / "B17_42_43.sql");
    EXPECT_EQ(qel::UpgradeDatabase(c, before.string()), 1);
    EXPECT_EQ(Version(c), "17.43");

    // Joins the rows of a query into one text, so a whole table is checked with one comparison.
    // The inner query has to call its column V.
    auto list = [&](const std::string& sql) { return Value(c, "SELECT LIST(V, '|') FROM (" + sql + ")").AsString(); };
    // Traced for the first row: the old KLUCZ 5 is now LP, DLAKOGO takes the patient's 7, LEKARZ
    // becomes 0 and the number 0 becomes NULL, shown as "-". The COALESCE is needed because
    // joining with NULL gives NULL, and LIST would drop the whole row.
    EXPECT_EQ(list("SELECT PACJENT || ',' || POBYT || ',' || ZAKLAD || ',' || LP || ',' || WIZYTA || ',' || DLAKOGO || "
                   "',' || LEKARZ || ',' || COALESCE(NUMER, '-') AS V FROM ZWOLNIENIA ORDER BY LP"),
              "7,100,10,5,2,7,0,-|7,100,10,6,2,7,0,44");
    EXPECT_EQ(list("SELECT NUMER || ',' || LP AS V FROM PLATNICY_ZWOLNIENIA"), "44,3");
    // Here the old key 4 has become WYSYLKA, and PLATNIK is filled with 0. In the documents table
    // below the old key 9 becomes LP instead, and WYSYLKA is the column filled with 0.
    EXPECT_EQ(list("SELECT NUMER || ',' || PLATNIK || ',' || WYSYLKA AS V FROM WYSYLKA_ZWOLNIENIA"), "44,0,4");
    EXPECT_EQ(list("SELECT NUMER || ',' || WYSYLKA || ',' || LP AS V FROM DOKUMENTY_ZWOLNIENIA"), "44,0,9");

    // Every column with its type, size and whether it is required; nothing else.
    struct Column {
        const char* name;
        const char* type;   // RDB$TYPES name of RDB$FIELD_TYPE
        int length;         // characters; 0 for other than text
        bool required;
    };
    // A std::string and not a literal, so that the comparison with col.type further down looks at
    // the characters and not at the addresses.
    const std::string textBlob = "BLOB";
    const std::map<std::string, std::vector<Column>> tables = {
        {"ZWOLNIENIA",
         {{"PACJENT", "LONG", 0, true}, {"POBYT", "LONG", 0, true}, {"WIZYTA", "LONG", 0, true},
          {"ZAKLAD", "LONG", 0, true}, {"NUMER", "LONG", 0, false}, {"LP", "LONG", 0, true},
          {"DLAKOGO", "LONG", 0, true}, {"LEKARZ", "LONG", 0, true}, {"DATA", "TIMESTAMP", 0, false},
          {"UBEZPIECZONY", "VARYING", 1, false}, {"ODDNIA", "TIMESTAMP", 0, false}, {"DODNIA", "TIMESTAMP", 0, false},
          {"SZPITAL", "DOUBLE", 0, false}, {"WSKAZANIA", "VARYING", 1, false}, {"KOD1", "VARYING", 1, false},
          {"KOD2", "VARYING", 1, false}, {"KOD3", "VARYING", 1, false}, {"KOD4", "VARYING", 1, false},
          {"CHOROBA", "VARYING", 3, false}, {"KREWNY", "VARYING", 1, false}, {"PLT_NIP", "VARYING", 30, false},
          {"PLT_NIP_TYP", "VARYING", 1, false}, {"PLT_NAZWA", "VARYING", 40, false},
          {"PLT_KODPOCZT", "VARYING", 6, false}, {"PLT_MIEJSC", "VARYING", 40, false},
          {"PLT_ULICA", "VARYING", 25, false}, {"PLT_DOM", "VARYING", 10, false}, {"PLT_LOKAL", "VARYING", 5, false},
          {"UTWORZYL", "LONG", 0, false}, {"ZMIENIAL", "LONG", 0, false}, {"UTWORZONO", "TIMESTAMP", 0, false},
          {"ZMIENIANO", "TIMESTAMP", 0, false}, {"TRYB", "VARYING", 1, false},
          {"UZASADNIENIE", "VARYING", 3000, false}, {"KODANULOWANIA", "VARYING", 1, false},
          {"PRZYCZYNAANULOWANIA", "VARYING", 100, false}, {"PRZYPADEK", "LONG", 0, false},
          {"MAPROFILPUE", "VARYING", 1, false}, {"BLEDYO", "BLOB", 0, false}, {"BLEDYK", "BLOB", 0, false},
          {"OBSLUGABLEDOW", "VARYING", 1, false}, {"BSERIADOK", "VARYING", 2, false},
          {"BNUMERDOK", "VARYING", 7, false}, {"SZPITALOD", "TIMESTAMP", 0, false},
          {"SZPITALDO", "TIMESTAMP", 0, false}}},
        {"PLATNICY_ZWOLNIENIA",
         {{"NUMER", "LONG", 0, true}, {"LP", "LONG", 0, true}, {"WYSYLKA", "LONG", 0, false},
          {"PRZYPADEK", "LONG", 0, false}, {"STATUS", "VARYING", 1, false}, {"WRAZLIWY", "VARYING", 1, false},
          {"NAZWA", "VARYING", 80, false}, {"NAZWISKO", "VARYING", 50, false}, {"IMIE", "VARYING", 50, false},
          {"NIP", "VARYING", 13, false}, {"PESEL", "VARYING", 11, false}, {"PASZPORT", "VARYING", 20, false},
          {"PUE", "VARYING", 1, false}, {"POWIADAMIANIE", "VARYING", 1, false}, {"AKTUALNY", "VARYING", 1, false},
          {"UTWORZYL", "LONG", 0, false}, {"ZMIENIAL", "LONG", 0, false}, {"UTWORZONO", "TIMESTAMP", 0, false},
          {"ZMIENIANO", "TIMESTAMP", 0, false}}},
        {"WYSYLKA_ZWOLNIENIA",
         {{"NUMER", "LONG", 0, true}, {"PLATNIK", "LONG", 0, true}, {"WYSYLKA", "LONG", 0, true},
          {"PRZYPADEK", "LONG", 0, false}, {"STATUS", "VARYING", 1, false}, {"WYSTAWIONO", "TIMESTAMP", 0, false},
          {"WYSLANO", "TIMESTAMP", 0, false}, {"UTWORZYL", "LONG", 0, false}, {"ZMIENIAL", "LONG", 0, false},
          {"UTWORZONO", "TIMESTAMP", 0, false}, {"ZMIENIANO", "TIMESTAMP", 0, false}}},
        {"DOKUMENTY_ZWOLNIENIA",
         {{"NUMER", "LONG", 0, true}, {"PLATNIK", "LONG", 0, false}, {"WYSYLKA", "LONG", 0, true},
          {"LP", "LONG", 0, true}, {"STATUS", "VARYING", 1, false}, {"RODZAJ", "VARYING", 5, false},
          {"ORYGINAL", "BLOB", 0, false}, {"KOPIA", "BLOB", 0, false}, {"PORYGINAL", "BLOB", 0, false},
          {"PKOPIA", "BLOB", 0, false}, {"UPPO", "BLOB", 0, false}, {"UPPK", "BLOB", 0, false},
          {"ODDNIA", "TIMESTAMP", 0, false}, {"DODNIA", "TIMESTAMP", 0, false}, {"IDORYG", "VARYING", 20, false},
          {"IDKOPIA", "VARYING", 20, false}, {"SERIADOK", "VARYING", 2, false}, {"NUMERDOK", "VARYING", 7, false},
          {"OPISBLEDU", "VARYING", 100, false}, {"SZPITAL", "DOUBLE", 0, false}, {"SZPITALOD", "TIMESTAMP", 0, false},
          {"SZPITALDO", "TIMESTAMP", 0, false}, {"NRREFPACZ", "VARYING", 3, false},
          {"NRREFORYG", "VARYING", 3, false}, {"NRREFKOPIA", "VARYING", 3, false}, {"UTWORZYL", "LONG", 0, false},
          {"ZMIENIAL", "LONG", 0, false}, {"UTWORZONO", "TIMESTAMP", 0, false},
          {"ZMIENIANO", "TIMESTAMP", 0, false}}},
    };
    for (const auto& [table, columns] : tables) {
        SCOPED_TRACE(table);
        std::vector<std::string> expected;
        for (const auto& col : columns) {
            SCOPED_TRACE(col.name);
            // The names are gathered while the columns are checked, and are later compared as a
            // whole with the catalogue.
            expected.push_back(col.name);
            const std::string where = "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                      "JOIN RDB$TYPES T ON T.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' AND T.RDB$TYPE = F.RDB$FIELD_TYPE "
                                      "WHERE R.RDB$RELATION_NAME = '" + table + "' AND R.RDB$FIELD_NAME = '" +
                                      std::string(col.name) + "'";
            EXPECT_EQ(qel::Trim(Value(c, "SELECT T.RDB$TYPE_NAME " + where).AsString()), col.type);
            if (col.length > 0) {
                EXPECT_EQ(CharLength(c, table, col.name), col.length);
            }
            if (col.type == textBlob) {
                // Subtype 1 is Firebird's text blob; the type name alone would be the same for a
                // binary one.
                EXPECT_EQ(Value(c, "SELECT F.RDB$FIELD_SUB_TYPE " + where).AsInteger(), 1);
            }
            // The catalogue leaves the flag NULL for a column that may be empty, so it is read as
            // 0.
            EXPECT_EQ(Value(c, "SELECT COALESCE(R.RDB$NULL_FLAG, 0) " + where).AsInteger(), col.required ? 1 : 0);
        }
        // Both lists are put in alphabetical order and compared as one text. This catches what the
        // loop above cannot see: a column too many, such as an old key column left in the table.
        std::sort(expected.begin(), expected.end());
        std::string names;
        for (const auto& n : expected)
            names += (names.empty() ? "" : ",") + n;
        EXPECT_EQ(Value(c, "SELECT LIST(N, ',') FROM (SELECT TRIM(RDB$FIELD_NAME) AS N FROM RDB$RELATION_FIELDS "
                           "WHERE RDB$RELATION_NAME = '" + table + "' ORDER BY 1)")
                      .AsString(),
                  names);
    }
    auto segments = [&](const std::string& index) {
        // The inner query puts the columns in index order before LIST joins them, so the text
        // shows the order in which the index was built.
        return Value(c, "SELECT LIST(TRIM(RDB$FIELD_NAME), ',') FROM (SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS "
                        "WHERE RDB$INDEX_NAME = '" + index + "' ORDER BY RDB$FIELD_POSITION)")
            .AsString();
    };
    auto primary = [&](const std::string& table) {
        // Takes two steps, since the name of the index behind a primary key may have been drawn by
        // the engine: first the name from the constraint, then its columns.
        return segments(qel::Trim(Value(c, "SELECT RDB$INDEX_NAME FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = '" +
                                               table + "' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'")
                                      .AsString()));
    };
    EXPECT_EQ(primary("ZWOLNIENIA"), "PACJENT,POBYT,ZAKLAD,LP");
    EXPECT_EQ(primary("PLATNICY_ZWOLNIENIA"), "NUMER,LP");
    EXPECT_EQ(primary("WYSYLKA_ZWOLNIENIA"), "NUMER,PLATNIK,WYSYLKA");
    EXPECT_EQ(primary("DOKUMENTY_ZWOLNIENIA"), "NUMER,LP");
    for (const auto& [index, columnsOf] : std::vector<std::pair<std::string, std::string>>{
             {"ZWOLNIENIA_NUMER", "NUMER"},
             {"ZWOLNIENIA_DATA", "PACJENT,DATA"},
             {"ZWOLNIENIA_CHOROBA", "PACJENT,CHOROBA,DODNIA"},
             {"DOKUMENTY_ZWOLNIENIA_IDORYG", "NUMER,IDORYG"},
             {"DOKUMENTY_ZWOLNIENIA_IDKOPIA", "NUMER,IDKOPIA"}}) {
        EXPECT_EQ(segments(index), columnsOf) << index;
    }
    // A unique index in Firebird lets NULL occur many times but a value only once. That is why the
    // upgrade turns the number 0 into NULL: two certificates without a number would otherwise
    // collide.
    EXPECT_EQ(Value(c, "SELECT RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'ZWOLNIENIA_NUMER'").AsInteger(), 1);

    // The keys hold: a certificate's item, a number once (empty ones many).
    auto refused = [&](const std::string& sql) {
        // Only the program's own error counts as a refusal; another exception would end the test.
        // An accepted row is committed and stays, and the calls below build on that.
        try {
            exec(sql);
        } catch (const qel::Error&) {
            return true;
        }
        return false;
    };
    const std::string cert = "INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, NUMER) VALUES ";
    // Accepted: LP 7 is new for this patient, stay and unit, and a second empty number is allowed.
    EXPECT_FALSE(refused(cert + "(7, 100, 10, 2, 7, 7, 1, NULL)"));
    // Refused because of the row just added: WIZYTA differs, but it is not part of the key.
    EXPECT_TRUE(refused(cert + "(7, 100, 10, 3, 7, 7, 1, NULL)"));
    // LP 8 would be free, but number 44 already belongs to the certificate with LP 6.
    EXPECT_TRUE(refused(cert + "(7, 100, 10, 2, 8, 7, 1, 44)"));
    EXPECT_TRUE(refused("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP) VALUES (44, 3)"));
    EXPECT_TRUE(refused("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA) VALUES (44, 0, 4)"));
    // WYSYLKA 1 differs from the stored 0, yet the key is NUMER and LP alone, and 44 with 9 is
    // taken.
    EXPECT_TRUE(refused("INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, WYSYLKA, LP) VALUES (44, 1, 9)"));
    // Here no key is in the way; LEKARZ is missing, and it is a required column.
    EXPECT_TRUE(refused("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO) VALUES (7, 1, 1, 1, 1, 7)"));
}


// The contract product gets one identity: the catalogue's integer key. A
// database of the previous version names a product by a text code with a
// text distinguisher; the upgrade maps every such value through the
// catalogue, or stops naming the table and the value it cannot map.
class UpdaterProductKey : public UpdaterDb {
protected:
    // A database at 17.49 and a folder holding the scripts up to it.
    void AtPreviousVersion(qel::Connection& c) {
        // Stored in the fixture, because the tests copy the next script into the same folder and
        // upgrade from it again.
        before = dir / "s";
        fs::create_directories(before);
        for (const auto& e : fs::directory_iterator(kShipped)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && !(name.rfind("B1", 0) == 0 && name >= "B17_49_50.sql"))
                fs::copy_file(e.path(), before / e.path().filename());
        }
        qel::CreateDatabaseWithScript(c, before.string(), false);
        qel::UpgradeDatabase(c, before.string());
        // An ASSERT inside a helper only leaves the helper, so the test itself goes on; the
        // failure is still recorded.
        ASSERT_EQ(Version(c), "17.49");
    }
    static void Exec(qel::Connection& c, const std::string& sql) {
        // Committed at once, since the upgrade works in transactions of its own and has to find
        // the row.
        qel::Transaction tr(c);
        qel::ExecuteSql(tr, sql);
        tr.Commit();
    }
    // The catalogue of the old layout: code P7 with distinguishers 1 and 2
    // (the first row without a key), P9 with 1; a contract with its plan,
    // services of the products and a patient's services, a settled
    // declaration.
    static void OldRows(qel::Connection& c) {
        // This row has no key, so the upgrade must draw one for it. It shares the code P7 with the
        // next row, and only the distinguisher tells the two apart.
        Exec(c, "INSERT INTO PRODUKTY_KONTRAKTU (PRODUKT, WYROZNIK, KLUCZ, ROK, KOD_PROD) VALUES ('P7', '1', NULL, 2026, "
                "'5.01.00.0000001')");
        Exec(c, "INSERT INTO PRODUKTY_KONTRAKTU (PRODUKT, WYROZNIK, KLUCZ, ROK, KOD_PROD) VALUES ('P7', '2', 501, 2026, "
                "'5.01.00.0000001')");
        // The distinguisher is stored with spaces around the digit. It has to come out as the
        // number 3, and the plan row below, written the same way, has to find it.
        Exec(c, "INSERT INTO PRODUKTY_KONTRAKTU (PRODUKT, WYROZNIK, KLUCZ, ROK, KOD_PROD) VALUES ('P9', ' 3 ', 502, "
                "2026, '5.01.00.0000009')");
        Exec(c, "INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK) VALUES (40, '07-26-001', 2026)");
        // A plan row without a key, next to one with key 77: the upgrade has to number it above
        // 77.
        Exec(c, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS) VALUES (NULL, 40, 'P7', "
                "'2', 1, 0)");
        Exec(c, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS) VALUES (77, 40, 'P9', "
                "' 3 ', 1, 0)");
        // This table names a product by its code alone, so P7 fits two catalogue rows.
        Exec(c, "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (11, 'P7')");
        Exec(c, "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (12, 'P9')");
        Exec(c, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, PRODUKT, WYROZNIK) VALUES (1, 5, 'P7', '2')");
        Exec(c, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, PRODUKT, WYROZNIK) VALUES (2, 5, '', NULL)");
        Exec(c, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, PRODUKT, WYROZNIK) VALUES (3, 5, NULL, NULL)");
        // The product is already the integer key 502 here; only the distinguisher is still text.
        Exec(c, "INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, PRODUKT, WYROZNIK) VALUES (1, 502, '3')");
    }
    std::string Rows(qel::Connection& c, const std::string& sql) {
        // Joins the rows in the order the inner query gives them. That query has to name its
        // single column W.
        return Value(c, "SELECT LIST(W, ' | ') FROM (" + sql + ")").AsString();
    }
    std::string Type(qel::Connection& c, const std::string& table, const std::string& column) {
        // Reads a column's type as a name from the catalogue, going from the column to its field
        // definition and on to the list of type names.
        return qel::Trim(Value(c, "SELECT T.RDB$TYPE_NAME FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                                  "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE JOIN RDB$TYPES T ON T.RDB$FIELD_NAME = "
                                  "'RDB$FIELD_TYPE' AND T.RDB$TYPE = F.RDB$FIELD_TYPE WHERE R.RDB$RELATION_NAME = '" +
                                  table + "' AND R.RDB$FIELD_NAME = '" + column + "'")
                             .AsString());
    }
    std::string Key(qel::Connection& c, const std::string& table) {
        // Finds the primary key through its constraint, so the index name need not be known, and
        // lists its columns in key order.
        return Value(c, "SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S.RDB$FIELD_NAME FROM "
                        "RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                        "WHERE C.RDB$RELATION_NAME = '" + table + "' AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                        "ORDER BY S.RDB$FIELD_POSITION) S")
            .AsString();
    }
    fs::path before;
};

TEST_F(UpdaterProductKey, EveryTextProductIsMappedToItsCatalogueKey) {
    qel::Connection c(Options("main.fdb"));
    AtPreviousVersion(c);
    OldRows(c);
    fs::copy_file(fs::path(kShipped) / "B17_49_50.sql", before / "B17_49_50.sql");
    // One script runs, and it does the whole mapping; everything below reads what it left.
    EXPECT_EQ(qel::UpgradeDatabase(c, before.string()), 1);
    EXPECT_EQ(Version(c), "17.50");

    // The first catalogue row got a key of the general key procedure.
    const std::int64_t nowy = Value(c, "SELECT KLUCZ FROM PRODUKTY_KONTRAKTU WHERE WYROZNIK = 1").AsInteger();
    // The drawn key depends on how many keys creation and the earlier scripts have used, so only
    // its range is checked. It must stay below 501, the smallest key inserted by hand.
    EXPECT_GT(nowy, 0);
    EXPECT_LT(nowy, 501);  // a new database's keys start low
    // The next key follows directly on the one given to the catalogue row, so the upgrade took it
    // from this procedure and drew just that one last.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger(), nowy + 1);
    const std::string n = std::to_string(nowy);
    EXPECT_EQ(Rows(c, "SELECT KLUCZ || ':' || WYROZNIK || ':' || KOD_PROD AS W FROM PRODUKTY_KONTRAKTU ORDER BY WYROZNIK"),
              n + ":1:5.01.00.0000001 | 501:2:5.01.00.0000001 | 502:3:5.01.00.0000009");
    // Plan rows name the key and the integer distinguisher; a plan row
    // without a key got one of the plan rows' procedure.
    EXPECT_EQ(Rows(c, "SELECT COALESCE(KLUCZ, 0) || ':' || PRODUKT || ':' || WYROZNIK AS W FROM PRODUKTY_UMOWY "
                      "ORDER BY PRODUKT"),
              "78:501:2 | 77:502:3");
    // The row without a key received 78, one above the existing 77, and the procedure goes on with
    // 79, so new plan rows do not meet the old ones.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM DAJ_PRODUKTY_UMOWY").AsInteger(), 79);
    // A service of code P7 belongs to both its catalogue rows.
    EXPECT_EQ(Rows(c, "SELECT SWIADCZENIE || ':' || PRODUKT AS W FROM SWIADCZENIA_PRODUKTU ORDER BY SWIADCZENIE, "
                      "PRODUKT"),
              "11:" + n + " | 11:501 | 12:502");
    // NULL is shown as -1. Services 2 and 3 named no product and still name none: they do not stop
    // the upgrade as an unknown product would.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ || ':' || COALESCE(PRODUKT, -1) || ':' || COALESCE(WYROZNIK, -1) AS W FROM "
                      "SWIADCZENIA_PACJENTA ORDER BY KLUCZ"),
              "1:501:2 | 2:-1:-1 | 3:-1:-1");
    EXPECT_EQ(Value(c, "SELECT WYROZNIK FROM ROZLICZENIA_DEKLARACJI").AsInteger(), 3);

    // The layout: integer columns, the text key gone, the new keys.
    for (const auto& [table, column] : std::vector<std::pair<std::string, std::string>>{
             {"PRODUKTY_KONTRAKTU", "KLUCZ"}, {"PRODUKTY_KONTRAKTU", "WYROZNIK"}, {"PRODUKTY_UMOWY", "PRODUKT"},
             {"PRODUKTY_UMOWY", "WYROZNIK"}, {"SWIADCZENIA_PRODUKTU", "PRODUKT"},
             {"SWIADCZENIA_PACJENTA", "PRODUKT"}, {"SWIADCZENIA_PACJENTA", "WYROZNIK"},
             {"ROZLICZENIA_DEKLARACJI", "WYROZNIK"}, {"ROZLICZENIA_SIMP", "PRODUKT"}})
        EXPECT_EQ(Type(c, table, column), "LONG") << table << "." << column;
    EXPECT_EQ(Type(c, "PRODUKTY_KONTRAKTU", "PRODUKT"), "");
    EXPECT_EQ(Key(c, "PRODUKTY_KONTRAKTU"), "KLUCZ");
    EXPECT_EQ(Key(c, "PRODUKTY_UMOWY"), "KLUCZ");
    EXPECT_EQ(Key(c, "SWIADCZENIA_PRODUKTU"), "SWIADCZENIE,PRODUKT");
    // With the annex in the key, contract 40 can stand in the table once for each annex.
    EXPECT_EQ(Key(c, "UMOWY_NFZ"), "KLUCZ,ANEKS");
    // A contract without an annex number is its annex 0, and takes a second annex.
    EXPECT_EQ(Value(c, "SELECT ANEKS FROM UMOWY_NFZ").AsInteger(), 0);
    // This insert is itself a check: it would throw if the key were KLUCZ alone, or if the
    // existing row had not been given annex 0.
    Exec(c, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA, INSTALACJA_NFZ, PIERWOTNY_NUMER) VALUES "
            "(40, 1, '07-26-001', 2026, '07', '1', '07-25-001')");
    for (const char* column : {"RYCZALT", "SCHEMAT_ROZL", "DATA_MOD", "UTWORZYL", "ZMIENIANO"})
        EXPECT_NE(Type(c, "PRODUKTY_KONTRAKTU", column), "") << column;
    for (const char* column : {"AKTUALNE", "KOD_RES_9", "BO_ROZLICZONO", "ZMIENIAL"})
        EXPECT_NE(Type(c, "KOMORKI_PRODUKTU", column), "") << column;
    for (const char* column : {"PUNKTY_ROZL", "ILOSC_ROZL"})
        EXPECT_NE(Type(c, "ROZLICZENIA_SWIADCZEN", column), "") << column;

    // Run again: nothing changes.
    EXPECT_EQ(qel::UpgradeDatabase(c, before.string()), 0);
    // Three rows are the two old ones, with P7 split in two. Splitting again would change the
    // number.
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM SWIADCZENIA_PRODUKTU").AsInteger(), 3);
}

struct UnmappedCase {
    const char* name;
    const char* row;      // the one row that maps to nothing
    const char* message;  // what the upgrade says
};

class UpdaterUnmappedProduct : public UpdaterProductKey, public testing::WithParamInterface<UnmappedCase> {};

// The added row is the only one that cannot be mapped, as the same old rows pass in the test
// above. A stop is therefore due to it, and the message has to name it.
TEST_P(UpdaterUnmappedProduct, StopsTheUpgradeNamingTableAndValue) {
    qel::Connection c(Options("main.fdb"));
    AtPreviousVersion(c);
    OldRows(c);
    Exec(c, GetParam().row);
    fs::copy_file(fs::path(kShipped) / "B17_49_50.sql", before / "B17_49_50.sql");
    try {
        qel::UpgradeDatabase(c, before.string());
        // ADD_FAILURE records the failure and goes on, so the state of the database is still
        // checked below.
        ADD_FAILURE() << "the upgrade went on";
    } catch (const std::exception& e) {
        // The expected sentence is searched for inside the message, because the runner puts the
        // script's name and line in front of it.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Version(c), "17.49");
    // Nothing of the mapping was kept: the text values are all there.
    EXPECT_EQ(Value(c, "SELECT PRODUKT FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsString(), "P7");
    // The catalogue row without a key still has none, so a key drawn for it during the failed
    // attempt was rolled back with the rest.
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM PRODUKTY_KONTRAKTU WHERE KLUCZ IS NULL").AsInteger(), 1);
}

// The first three rows point to something the catalogue does not have: a known code with an
// unknown distinguisher, an unknown code, and an unknown code in the table without distinguishers.
// The last two hold a distinguisher that cannot become a number, once in the catalogue itself and
// once in a table that already uses integer keys.
INSTANTIATE_TEST_SUITE_P(
    Upgrade, UpdaterUnmappedProduct,
    testing::Values(
        UnmappedCase{"PatientService",
                     "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, PRODUKT, WYROZNIK) VALUES (9, 5, 'P7', '4')",
                     "Tabela SWIADCZENIA_PACJENTA: produkt \"P7\" z wyróżnikiem \"4\" nie występuje w katalogu "
                     "PRODUKTY_KONTRAKTU"},
        UnmappedCase{"PlanRow",
                     "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC) VALUES (90, 40, 'P8', '1', 2)",
                     "Tabela PRODUKTY_UMOWY: produkt \"P8\" z wyróżnikiem \"1\" nie występuje w katalogu "
                     "PRODUKTY_KONTRAKTU"},
        UnmappedCase{"ServiceOfAProduct", "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (13, 'X1')",
                     "Tabela SWIADCZENIA_PRODUKTU: produkt \"X1\" nie występuje w katalogu PRODUKTY_KONTRAKTU"},
        UnmappedCase{"DistinguisherNoNumber",
                     "INSERT INTO PRODUKTY_KONTRAKTU (PRODUKT, WYROZNIK, KLUCZ) VALUES ('P9', 'W1', 503)",
                     "Tabela PRODUKTY_KONTRAKTU: wyróżnik \"W1\" produktu \"P9\" nie jest liczbą"},
        UnmappedCase{"DeclarationDistinguisher",
                     "INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, PRODUKT, WYROZNIK) VALUES (2, 502, 'x')",
                     "Tabela ROZLICZENIA_DEKLARACJI: wyróżnik \"x\" nie jest liczbą"}),
    [](const testing::TestParamInfo<UnmappedCase>& i) { return std::string(i.param.name); });

// What the NFZ invoice generator reads and writes joins a database of the
// previous version: the NFZ marks of the accounting documents, every column
// of an invoice's itemised line, the settlement rows' columns, the documents' key
// procedure above the keys already given, and the indexes of the test
// whether a template is billed.
TEST_F(UpdaterProductKey, TheInvoiceGeneratorsColumnsJoinAndKeysGoOnAboveTheGivenOnes) {
    // AtPreviousVersion is not used here because it stops at 17.49; this test needs the database
    // one script further, at 17.50.
    before = dir / "s";
    fs::create_directories(before);
    for (const auto& e : fs::directory_iterator(kShipped)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && !(name.rfind("B1", 0) == 0 && name >= "B17_50_51.sql"))
            fs::copy_file(e.path(), before / e.path().filename());
    }
    qel::Connection c(Options("main.fdb"));
    qel::CreateDatabaseWithScript(c, before.string(), false);
    qel::UpgradeDatabase(c, before.string());
    ASSERT_EQ(Version(c), "17.50");
    // A document with a key given by hand. It shows below whether the new key procedure starts
    // above the keys in use: the first key it hands out has to be 51.
    Exec(c, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC) VALUES (50, 2026, 3)");
    // An invoice line for that document, which must still be there after the table has gained its
    // columns.
    Exec(c, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP) VALUES (50, 1)");
    fs::copy_file(fs::path(kShipped) / "B17_50_51.sql", before / "B17_50_51.sql");
    EXPECT_EQ(qel::UpgradeDatabase(c, before.string()), 1);
    EXPECT_EQ(Version(c), "17.51");
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger(), 51);
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 50").AsInteger(), 1);
    // Only the listed columns are checked, each for its type; further columns in these tables do
    // not matter, unlike in the test of the sick-leave tables.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> columns = {
        {"DOKUMENTYKSIEGOWE",
         {{"UMOWA_NFZ", "LONG"}, {"ANEKS_UGODOWY", "VARYING"}, {"ROK_ROZL_NFZ", "LONG"}, {"MIESIAC_ROZL_NFZ", "LONG"},
          {"SZABLON_RACH_NFZ", "LONG"}, {"TYP_RACH_NFZ", "VARYING"}, {"KAPITACJA", "VARYING"},
          {"ODDZIAL_NFZ", "VARYING"}, {"NFZ_PRZYCZYNA_KOREKTY", "VARYING"}, {"VATORYGKLUCZ", "LONG"},
          {"VATORYGSYMBOL", "VARYING"}, {"OPIS", "VARYING"}, {"RAZEM", "INT64"}, {"WYSLANO_XML", "VARYING"},
          {"KLASYFIKACJA1", "LONG"}, {"KLASYFIKACJA2", "LONG"}, {"KLASYFIKACJA3", "LONG"}, {"RODZAJDOK", "VARYING"}}},
        {"SPECYFIKACJAFAKTURY",
         {{"DOKUMENT", "LONG"}, {"LP", "LONG"}, {"PRODUKT_UMOWY", "LONG"}, {"WYROZNIK_NFZ", "LONG"},
          {"SWIADCZENIE", "LONG"}, {"KAPITACJA_NFZ", "VARYING"}, {"AUTOMAT", "VARYING"}, {"ZAKLAD", "LONG"},
          {"OPIS", "VARYING"}, {"ILOSC", "DOUBLE"}, {"CENA", "DOUBLE"}, {"WAGA_NFZ", "DOUBLE"}, {"NETTO", "INT64"},
          {"VAT", "INT64"}, {"BRUTTO", "INT64"}, {"DOPLATA_PACJ", "INT64"}, {"TYPVAT", "VARYING"},
          {"TYPCENY", "VARYING"}, {"JM", "VARYING"}, {"SWW", "VARYING"}, {"LPORYGINALU", "LONG"}, {"DO_FRY", "VARYING"},
          {"VATTYP", "VARYING"}, {"DLAURZEDU", "VARYING"}}},
        {"ROZLICZENIA_SWIADCZEN",
         {{"SZABLON_KOR", "LONG"}, {"TYP_RACH_NFZ", "VARYING"}, {"ANEKS_UGODOWY", "VARYING"}, {"PRODUKT", "LONG"},
          {"CENA", "DOUBLE"}, {"POPRAWNOSC", "VARYING"}, {"TYP_DOKUMENTU", "LONG"}}},
        {"ROZLICZENIA_SIMP", {{"SZABLON_KOR", "LONG"}, {"TYP_RACH_NFZ", "VARYING"}, {"CENA", "DOUBLE"}}},
        {"ROZLICZENIA_DEKLARACJI", {{"SZABLON_KOR", "LONG"}, {"TYP_RACH_NFZ", "VARYING"}, {"WYROZNIK", "LONG"}}},
        {"ROZLICZENIA_TRANSPORTU_POZ",
         {{"KLUCZ", "LONG"}, {"UMOWA_NFZ", "LONG"}, {"MIESIAC", "LONG"}, {"SZABLON_RACHUNKU", "LONG"},
          {"SZABLON_KOR", "LONG"}, {"TYP_DOKUMENTU", "LONG"}, {"SWIADCZENIE", "LONG"}, {"PRODUKT", "LONG"},
          {"WYROZNIK", "LONG"}, {"WSP_KORYGUJACY", "DOUBLE"}, {"ILOSC", "DOUBLE"}}}};
    for (const auto& [table, list] : columns)
        for (const auto& [column, type] : list)
            EXPECT_EQ(Type(c, table, column), type) << table << "." << column;
    // Each pair gives an index and its columns in order. Most of them begin with the contract, so
    // a search that fixes the contract can use them.
    for (const auto& [index, columnsOf] : std::vector<std::pair<std::string, std::string>>{
             {"DOKUMENTYKSIEGOWE_UMOWA_NFZ", "UMOWA_NFZ,SZABLON_RACH_NFZ"},
             {"ROZLICZENIA_SWIADCZEN_UMOWA", "UMOWA_NFZ,MIESIAC"},
             {"ROZLICZENIA_SIMP_MIESIAC", "UMOWA_NFZ,MIESIAC"},
             {"ROZLICZENIA_DEKLARACJI_UMOWA", "UMOWA_NFZ,MIESIAC"},
             {"ROZLICZENIA_TRANSPORTU_UMOWA", "UMOWA_NFZ,MIESIAC"},
             {"SPECYFIKACJAFAKTURY_DOKUMENT", "DOKUMENT,LP"}})
        EXPECT_EQ(Value(c, "SELECT LIST(TRIM(RDB$FIELD_NAME), ',') FROM (SELECT RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS "
                           "WHERE RDB$INDEX_NAME = '" + index + "' ORDER BY RDB$FIELD_POSITION)")
                      .AsString(),
                  columnsOf)
            << index;
    // A second run finds the database at the end of the chain and has no script to apply.
    EXPECT_EQ(qel::UpgradeDatabase(c, before.string()), 0);
}
