// Account components written through their module, the shortening of
// stored account keys, and the copy of a year's chart and accounting
// definitions into the next year, over a database made by the updater's
// scripts; the rate tables' and the copy procedures' form.
#include "PlanKont.h"
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "RoczneDaneFinansowe.h"
#include "UpdaterCore.h"
#include "dKontaKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::PrimaryKey;
using qel::test::Rows;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Runs one statement in a transaction of its own and commits it, so the rows are stored before the
// next step of a test opens another transaction. If the statement throws, the commit is not
// reached and the exception goes on to the test.
void Exec(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(c);
    ExecuteSql(t, sql, params);
    t.Commit();
}

// The chart of 2026 of the main entity: a dictionary with two elements, the
// root, two synthetic accounts, one with a subject level and analytic
// accounts under a dictionary level; and a root of entity 7.
const char* const kPlan[] = {
    "1, 2026, 'P', 'S', '', 'Plan kont 2026', NULL, NULL, NULL",
    "50, 2026, 'D', 'W', 'RK', 'Rodzaje kosztów', NULL, NULL, NULL",
    "51, 2026, 'S', 'A', '01', 'Materiały', 50, NULL, NULL",
    "52, 2026, 'S', 'A', '02', 'Energia', 50, NULL, NULL",
    "11, 2026, 'K', 'S', '201', 'Rozrachunki z odbiorcami', 1, NULL, 'A'",
    "12, 2026, 'K', 'K', 'K', 'Kontrahenci', 11, NULL, NULL",
    "13, 2026, 'K', 'S', '402', 'Usługi obce', 1, NULL, 'W'",
    "14, 2026, 'K', 'W', '', 'Rodzaj kosztu', 13, 50, NULL",
    "15, 2026, 'K', 'A', '1', 'Bieżące', 14, NULL, NULL",
};

// Gives a test its own database holding the 2026 chart, with a TdmSystem over that database's
// connection. Tests call the code under test through system_ and read the tables back through db_,
// so they check what was committed and not what a data set still holds in memory.
class KontaKsiegowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        // The system is registered globally as well, so it must be set before a test makes its
        // data modules and cleared again in TearDown.
        SetDmSystem(system_.get());
        // A kPlan string supplies the first nine columns in the order named here, and the fixed
        // time is added as the tenth. The tests read that stamp before a step and compare it
        // afterwards, so a touched root shows as a changed ZMIENIANO.
        for (const char* w : kPlan)
            Exec(db_->Db(), std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, "
                                        "DOTYCZY, BILANS, ZMIENIANO) VALUES (") +
                                w + ", '2026-01-02 10:00')");
        // With the nine rows of kPlan this makes ten components in 2026. It belongs to entity 7,
        // so a copy made for entity 0 must leave key 100 behind.
        Exec(db_->Db(), "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, NAZWA, PODMIOT_FINANSOWY) VALUES "
                        "(100, 2026, 'P', 'S', 'Plan firmy', 7)");
        Exec(db_->Db(), "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Apteka Centralna')");
        // One cached account list for the main entity's year. The tests count this table: 1 means
        // the cache was left alone, 0 means a save dropped it.
        Exec(db_->Db(), "INSERT INTO WYKAZKONT (ROK, PODMIOT_FINANSOWY) VALUES (2026, 0)");
    }
    // Clears the global pointer while system_ is still alive, because the fixture's members are
    // destroyed after TearDown and the pointer would otherwise dangle.
    void TearDown() override { SetDmSystem(nullptr); }

    std::vector<std::string> Wiersze(const std::string& sql) { return Rows(db_->Db(), sql); }
    // The first row of the result, or an empty string when the query finds nothing, so a missing
    // row and an empty value look the same to the caller.
    std::string Jeden(const std::string& sql)
    {
        const auto w = Wiersze(sql);
        return w.empty() ? "" : w[0];
    }
    // The components of a year as key|type|kind|symbol|parent|object|entity.
    std::vector<std::string> Skladniki(int rok)
    {
        // NULLs are turned into an empty string or 0, so a row has seven fields whatever is unset:
        // the root reads 1|P|S||0|0|0. An entity of NULL and one of 0 therefore compare equal. The
        // order by key lets the tests compare whole lists and take the last row as the highest
        // key.
        return Wiersze("SELECT KLUCZ, TYP, RODZAJ, COALESCE(SYMBOL, ''), COALESCE(NADRZEDNY, 0), COALESCE(DOTYCZY, 0), "
                       "COALESCE(PODMIOT_FINANSOWY, 0) FROM SKLADNIKIKONT WHERE ROK = " +
                       std::to_string(rok) + " ORDER BY KLUCZ");
    }
    // Runs a step and returns the text of the exception it threw, or an empty string when it went
    // through. Refusals can so be compared as plain strings.
    std::string Blad(const std::function<void()>& krok)
    {
        try {
            krok();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    // Declared before system_, so it is destroyed after it: the system holds the connection that
    // this database owns.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
};

TEST_F(KontaKsiegowe, TheUpgradeMakesTheRateTablesAndTheYearlyKeys)
{
    Connection& c = db_->Db();
    // The lists are compared by position, so the order of the key's columns is checked too, not
    // just their presence.
    EXPECT_EQ(PrimaryKey(c, "ODSETKI"), (std::vector<std::string>{"TYPDOTYCZY", "DTYP", "DOTYCZY", "DATA"}));
    // Firebird pads the names in its system tables with spaces, hence the TRIM before comparing.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ODSETKI' "
                      "ORDER BY RDB$FIELD_POSITION"),
              (std::vector<std::string>{"TYPDOTYCZY", "DTYP", "DOTYCZY", "DATA", "PROCENT", "UTWORZYL", "UTWORZONO",
                                        "ZMIENIAL", "ZMIENIANO"}));
    EXPECT_EQ(PrimaryKey(c, "WYRAZENIA"), (std::vector<std::string>{"ROK", "KLUCZ"}));
    EXPECT_EQ(PrimaryKey(c, "POZDEFINICJIDOKKSIEGOWYCH"), (std::vector<std::string>{"ROK", "KLUCZ"}));
    // The query asks for four column names and sorts them, so a table lacking one returns a
    // shorter list and fails; the table's name is added to the failure text.
    for (const char* t : {"PRZEKSZTALCENIEBILANSU", "NOTYODSETKOWE", "KONTASRODKOW"})
        EXPECT_EQ(Rows(c, std::string("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '") +
                              t + "' AND RDB$FIELD_NAME IN ('ROK', 'KLUCZE', 'TYPDOTYCZY', 'DOTYCZY') ORDER BY 1"),
                  (std::vector<std::string>{"DOTYCZY", "KLUCZE", "ROK", "TYPDOTYCZY"}))
            << t;
    EXPECT_EQ(Rows(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SWIETA' AND "
                      "RDB$FIELD_NAME = 'TYP'"),
              (std::vector<std::string>{"1"}));

    // A key with rows of its own gets them; any other the statutory table.
    Exec(c, "INSERT INTO ODSETKI (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('U', 'S', 0, '2024-01-01', 11.25)");
    // Entered after the 2024 rate, yet expected before it below. The queries on TABELAODSETKOWA
    // have no ORDER BY, so the order by date has to come from the procedure.
    Exec(c, "INSERT INTO ODSETKI (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('U', 'S', 0, '2023-01-01', 12.25)");
    Exec(c, "INSERT INTO ODSETKI (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('K', 'I', 5, '2025-06-01', 7)");
    // Object 5 has a rate of its own, so that row alone comes back and the two statutory rates are
    // not mixed in.
    EXPECT_EQ(Rows(c, "SELECT CAST(DATA AS DATE), PROCENT FROM TABELAODSETKOWA('K', 'I', 5)"),
              (std::vector<std::string>{"2025-06-01|7.0000"}));
    // Object 6 has no row, so the same call falls back to the rates stored under 'U', 'S', 0.
    EXPECT_EQ(Rows(c, "SELECT CAST(DATA AS DATE), PROCENT FROM TABELAODSETKOWA('K', 'I', 6)"),
              (std::vector<std::string>{"2023-01-01|12.2500", "2024-01-01|11.2500"}));
}

// A database made before: the expressions and definition lines stored
// without a year or with one keep their rows under the yearly key; the
// tables there keep theirs.
TEST(KontaKsiegoweUpgrade, StoredRowsStayUnderTheYearlyKeys)
{
    constexpr const char* kSkrypt = "B17_77_78.sql";
    namespace fs = std::filesystem;
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "odsetki.fdb").string();
    Connection c(o);
    // The folder starts without the script under test, so the database can be brought to the state
    // before it and filled with rows in the old form.
    const fs::path folder = qel::test::ScriptsBefore("skrypty-odsetek", kSkrypt);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'M', 4)");
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT) VALUES (2, 2026, 0, 'A')");
    // A line with no year can be stored just while ROK is outside the primary key, so it must go
    // in before the script runs. Afterwards it is expected under year 0, since a key column cannot
    // hold NULL.
    Exec(c, "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, KLUCZE) VALUES (1, 5, NULL, 1, ';1;')");
    Exec(c, "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, KLUCZE) VALUES (2, 5, 2026, 1, ';2;')");
    Exec(c, "INSERT INTO SWIETA (DATA, NAZWA) VALUES ('2026-12-25', 'Boże Narodzenie')");

    qel::test::AddScript(folder, kSkrypt);
    // The result counts the scripts run: the earlier ones were applied by the first upgrade, so
    // the added one is the single one left.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, ROK, IDENT FROM WYRAZENIA ORDER BY KLUCZ"),
              (std::vector<std::string>{"1|0|-", "2|2026|A"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, ROK, KLUCZE FROM POZDEFINICJIDOKKSIEGOWYCH ORDER BY KLUCZ"),
              (std::vector<std::string>{"1|0|;1;", "2|2026|;2;"}));
    EXPECT_EQ(PrimaryKey(c, "WYRAZENIA"), (std::vector<std::string>{"ROK", "KLUCZ"}));
    EXPECT_EQ(PrimaryKey(c, "POZDEFINICJIDOKKSIEGOWYCH"), (std::vector<std::string>{"ROK", "KLUCZ"}));
    // The same key in the next year now has its place.
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT) VALUES (2, 2027, 0, 'A')");
    // The holiday was saved before the script ran and has no TYP afterwards; the dash stands for
    // that NULL.
    EXPECT_EQ(Rows(c, "SELECT CAST(DATA AS DATE), COALESCE(TYP, '-'), NAZWA FROM SWIETA"),
              (std::vector<std::string>{"2026-12-25|-|Boże Narodzenie"}));
    // Run again, the script changes nothing.
    std::ifstream in((folder / kSkrypt).string(), std::ios::binary);
    // The text is run directly, without UpgradeDatabase choosing what is still due, so the script
    // itself has to cope with tables that already have their new form.
    RunScriptText(c, kSkrypt, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, ROK FROM WYRAZENIA ORDER BY KLUCZ, ROK"),
              (std::vector<std::string>{"1|0", "2|2026", "2|2027"}));
    EXPECT_EQ(PrimaryKey(c, "WYRAZENIA"), (std::vector<std::string>{"ROK", "KLUCZ"}));
}

// A save below the root stamps the root and drops the year's cached
// account list; the root's own save does not. A changed kind clears the
// object; the objects are described.
TEST_F(KontaKsiegowe, ASaveBelowTheRootMarksTheChartChanged)
{
    // This same object is handed to the data module below, which is how a save made through dm
    // becomes visible in dane.PlanKont().
    TRoczneDaneFinansowe dane(*system_, 0, 2026, nullptr);
    TdmKontaKsiegowe dm(*system_);
    dm.SetRoczneDaneFinansowe(&dane);
    const std::string stempel = Jeden("SELECT ZMIENIANO FROM SKLADNIKIKONT WHERE ROK = 2026 AND KLUCZ = 1");

    // Key 1 is the root, so this first save is the case that must leave both the change flag and
    // the cached list as they were.
    dm.SkladnikiKontOtworz(1, 2026);
    dm.SkladnikiKont.Edit();
    dm.SkladnikiKont.FieldByName("NAZWA").SetAsString("Plan kont");
    dm.SkladnikiKontZapisz();
    EXPECT_FALSE(dane.PlanKont().ZmianyPlanuKont());
    EXPECT_EQ(Jeden("SELECT COUNT(*) FROM WYKAZKONT"), "1");

    // The new component will point at this patient; without the row there would be no name for
    // OpisDotyczy to show.
    Exec(db_->Db(), "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Nowak', 'Jan')");
    // Moves the generator past the keys inserted by hand, the highest being 100. The new component
    // then collides with none of them and sorts last, which the check with back() relies on.
    Exec(db_->Db(), "ALTER SEQUENCE GEN_SKLADNIKIKONT RESTART WITH 500");
    dm.SkladnikiKontAppend();
    // The key is already there after the append, before anything is saved. The year is not set
    // here either, yet the row is later found under 2026.
    const std::int64_t klucz = dm.SkladnikiKont.FieldByName("KLUCZ").AsInteger();
    dm.SkladnikiKont.FieldByName("TYP").SetAsString("K");
    dm.SkladnikiKont.FieldByName("RODZAJ").SetAsString("C");
    dm.SkladnikiKont.FieldByName("DOTYCZY").SetAsInteger(3);
    // Key 11 is a synthetic account under the root, so this is a save below the root, though not
    // directly below it.
    dm.SkladnikiKont.FieldByName("NADRZEDNY").SetAsInteger(11);
    dm.SkladnikiKontZapisz();
    EXPECT_TRUE(dane.PlanKont().ZmianyPlanuKont());
    EXPECT_EQ(Jeden("SELECT COUNT(*) FROM WYKAZKONT"), "0");
    // The saved row is the new one, but the stamp that moves is the root's, in the row with key 1.
    EXPECT_NE(Jeden("SELECT ZMIENIANO FROM SKLADNIKIKONT WHERE ROK = 2026 AND KLUCZ = 1"), stempel);
    EXPECT_EQ(Skladniki(2026).back(), std::to_string(klucz) + "|K|C||11|3|0");
    EXPECT_EQ(dm.SkladnikiKont.FieldByName("OpisDotyczy").AsString(), "Nowak Jan");

    dm.SkladnikiKont.Edit();
    // DOTYCZY holds a bare key whose table depends on RODZAJ, so 3 would point at something else
    // under the new kind. It is cleared as soon as the kind is set, before any save, and
    // cancelling brings the 3 back.
    dm.SkladnikiKont.FieldByName("RODZAJ").SetAsString("A");
    EXPECT_TRUE(dm.SkladnikiKont.FieldByName("DOTYCZY").IsNull());
    dm.SkladnikiKontAnuluj();
    EXPECT_EQ(dm.SkladnikiKont.FieldByName("DOTYCZY").AsInteger(), 3);

    dm.SkladnikiKontUsun();
    // Ten again: the nine rows of kPlan and the root of entity 7, as the count is by year and not
    // by entity.
    EXPECT_EQ(Skladniki(2026).size(), 10u);
}

// One case of the shortening. typDotyczy is the argument of the call, not the stored type: the
// rows are always stored with subject K|5, and podmiot tells whether that survives or is reset to
// an empty type and 0.
struct Skrocenie {
    const char* typDotyczy;
    const char* klucze;   // stored
    const char* wynik;    // after shortening ;000012;%
    const char* podmiot;  // subject columns after
};

TEST_F(KontaKsiegowe, ShorteningDropsTheLastKeyByItsSeparator)
{
    // A key list matching ;000012;% loses its last key. The second case has a seven-digit key:
    // dropping a fixed seven characters from ;000012;1000345; would leave ;000012;1, so the cut
    // must go by the separator. An empty type or W keeps the subject, while K, M, P and C reset
    // it. The last case starts with ;000013; and so keeps both its keys and its subject.
    const Skrocenie przypadki[] = {
        {"", ";000012;000345;", ";000012;", "K|5"},
        {"", ";000012;1000345;", ";000012;", "K|5"},
        {"W", ";000012;000345;", ";000012;", "K|5"},
        {"K", ";000012;000345;", ";000012;", "|0"},
        {"M", ";000012;000345;", ";000012;", "|0"},
        {"P", ";000012;000345;", ";000012;", "|0"},
        {"C", ";000012;000345;", ";000012;", "|0"},
        {"K", ";000013;000345;", ";000013;000345;", "K|5"},
    };
    for (const Skrocenie& p : przypadki) {
        // Emptied for each case, so the checks below can expect exactly one row per table.
        for (const char* t : {"PRZEKSZTALCENIEBILANSU", "NOTYODSETKOWE", "POZDOKUMENTOWKSIEGOWYCH"})
            Exec(db_->Db(), std::string("DELETE FROM ") + t);
        Exec(db_->Db(), "INSERT INTO PRZEKSZTALCENIEBILANSU (ROK, KLUCZE, TYPDOTYCZY, DOTYCZY) VALUES (2026, ?, 'K', 5)",
             {Variant(p.klucze)});
        // Stored under 2025 while the module works on 2026, so this row must come through with its
        // keys and subject untouched even when the pattern matches.
        Exec(db_->Db(), "INSERT INTO NOTYODSETKOWE (ROK, KLUCZE, TYPDOTYCZY, DOTYCZY) VALUES (2025, ?, 'K', 5)",
             {Variant(p.klucze)});
        Exec(db_->Db(), "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, KLUCZE, TYPDOTYCZY, DOTYCZY) VALUES "
                        "(1, 1, 2026, ?, 'K', 5)",
             {Variant(p.klucze)});
        TdmKontaKsiegowe dm(*system_);
        // The pattern carries no year; Rok decides which year's rows are shortened, so it is set
        // before the call.
        dm.Rok = 2026;
        system_->RunTransaction([&] { dm.SkrocenieKonta(";000012;%", p.typDotyczy); });
        const std::string oczekiwane = std::string(p.wynik) + "|" + p.podmiot;
        EXPECT_EQ(Wiersze("SELECT KLUCZE, TYPDOTYCZY, DOTYCZY FROM PRZEKSZTALCENIEBILANSU"),
                  (std::vector<std::string>{oczekiwane}))
            << p.klucze << " " << p.typDotyczy;
        EXPECT_EQ(Wiersze("SELECT KLUCZE, TYPDOTYCZY, DOTYCZY FROM POZDOKUMENTOWKSIEGOWYCH"),
                  (std::vector<std::string>{oczekiwane}));
        // Another year is left alone.
        EXPECT_EQ(Wiersze("SELECT KLUCZE, TYPDOTYCZY, DOTYCZY FROM NOTYODSETKOWE"),
                  (std::vector<std::string>{std::string(p.klucze) + "|K|5"}));
    }
    TdmKontaKsiegowe dm(*system_);
    dm.Rok = 2026;
    // The change spans several tables, so the method refuses to start without an open transaction
    // instead of opening one itself.
    EXPECT_EQ(Blad([&] { dm.SkrocenieKonta(";000012;%", ""); }), KomunikatyKontKsiegowych::PozaTransakcja);
}

// The year's definitions, lines, automata, expressions and arguments.
void Definicje(Connection& c)
{
    Exec(c, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA, PODMIOT_FINANSOWY) VALUES "
            "(1, 2026, 'F', 'Faktury', 0)");
    Exec(c, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA, PODMIOT_FINANSOWY) VALUES "
            "(2, 2026, 'F', 'Faktury firmy', 7)");
    Exec(c, "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, KLUCZE) VALUES (10, 1, 2026, 1, ';11;')");
    // This line names no entity. It belongs to entity 7 just through definition 2, so a copy for
    // entity 0 has to follow DEFINICJA to leave it out.
    Exec(c, "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, KLUCZE) VALUES (11, 2, 2026, 1, ';99;')");
    Exec(c, "INSERT INTO AUTOMATYPK (KLUCZ, ROK, PODMIOT_FINANSOWY, NAZWA) VALUES (3, 2026, 0, 'Zamknięcie')");
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, OPERACJA) VALUES (20, 2026, 0, 'A', 'SUM')");
    Exec(c, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, OPERACJA) VALUES (21, 2026, 0, 'B', 'OBR')");
    // Links expression 20 to expression 21 by their keys. The link holds in the next year because
    // the copy keeps the keys and changes just the year.
    Exec(c, "INSERT INTO ARGUMENTY (ROK, WYRAZENIE, ARGUMENT, LP) VALUES (2026, 20, 21, 1)");
}

// Lists a year's definition rows from five tables as one vector. The leading letter tells the
// tables apart, and the fixed order of the queries, sorted within each, makes the result
// comparable as a whole.
std::vector<std::string> DefinicjeRoku(Connection& c, int rok)
{
    const std::string r = std::to_string(rok);
    std::vector<std::string> w;
    for (const std::string& sql :
         {"SELECT 'D', KLUCZ, NAZWA FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = " + r + " ORDER BY KLUCZ",
          "SELECT 'L', KLUCZ, DEFINICJA, KLUCZE FROM POZDEFINICJIDOKKSIEGOWYCH WHERE ROK = " + r + " ORDER BY KLUCZ",
          "SELECT 'A', KLUCZ, NAZWA FROM AUTOMATYPK WHERE ROK = " + r + " ORDER BY KLUCZ",
          "SELECT 'W', KLUCZ, IDENT FROM WYRAZENIA WHERE ROK = " + r + " ORDER BY KLUCZ",
          "SELECT 'R', WYRAZENIE, ARGUMENT, LP FROM ARGUMENTY WHERE ROK = " + r + " ORDER BY 2, 3"})
        for (const std::string& x : Rows(c, sql))
            w.push_back(x);
    return w;
}

TEST_F(KontaKsiegowe, TheDefinitionsCopiedTwiceChangeNothingTheSecondTime)
{
    Definicje(db_->Db());
    // A row already in the next year stays as it is.
    Exec(db_->Db(), "INSERT INTO AUTOMATYPK (KLUCZ, ROK, PODMIOT_FINANSOWY, NAZWA) VALUES (3, 2027, 0, 'Nowy')");
    const std::vector<std::string> oczekiwane{"D|1|Faktury",  "L|10|1|;11;", "A|3|Nowy",
                                              "W|20|A",       "W|21|B",      "R|20|21|1"};
    // The second pass meets the rows of the first one, so existing keys must be skipped without an
    // error and without duplicates.
    for (int i = 0; i < 2; ++i) {
        system_->RunTransaction([&] { KopiujDefinicjeFinansowe(*system_, 2026, 0); });
        EXPECT_EQ(DefinicjeRoku(db_->Db(), 2027), oczekiwane) << i;
    }
    EXPECT_EQ(Blad([&] { KopiujDefinicjeFinansowe(*system_, 2026, 0); }), KomunikatyKontKsiegowych::PozaTransakcja);
}

// The whole year with its root, then a second run refused writing nothing.
TEST_F(KontaKsiegowe, TheYearlyCopyKeepsTheKeysAndRunsOnce)
{
    Definicje(db_->Db());
    TRoczneDaneFinansowe dane(*system_, 0, 2026, nullptr);
    TPlanKont& plan = dane.PlanKont();
    const std::string stempel = Jeden("SELECT ZMIENIANO FROM SKLADNIKIKONT WHERE ROK = 2026 AND KLUCZ = 1");
    // An argument of 0 has the root copied along with the rest; the key of a root in the next year
    // would hang the accounts under that one instead.
    system_->RunTransaction([&] { plan.KopiujDoNastepnegoRoku(0); });
    // Nine rows with the keys of 2026, so parents and the dictionary link 50 of component 14 hold
    // without translation. Root 100 of entity 7 is absent.
    const std::vector<std::string> kopia{"1|P|S||0|0|0",     "11|K|S|201|1|0|0", "12|K|K|K|11|0|0",
                                         "13|K|S|402|1|0|0", "14|K|W||13|50|0",  "15|K|A|1|14|0|0",
                                         "50|D|W|RK|0|0|0",  "51|S|A|01|50|0|0", "52|S|A|02|50|0|0"};
    EXPECT_EQ(Skladniki(2027), kopia);
    // One definition, one line, one automaton, two expressions and one argument: copying the chart
    // brings the definitions with it.
    EXPECT_EQ(DefinicjeRoku(db_->Db(), 2027).size(), 6u);
    // No event ran: the year's stamp and cached list are as they were.
    EXPECT_EQ(Jeden("SELECT ZMIENIANO FROM SKLADNIKIKONT WHERE ROK = 2026 AND KLUCZ = 1"), stempel);
    EXPECT_EQ(Jeden("SELECT COUNT(*) FROM WYKAZKONT"), "1");
    EXPECT_FALSE(plan.ZmianyPlanuKont());

    // Leaves a gap that a second run would fill if it copied the definitions before refusing and
    // kept them. The count of 0 below shows that nothing was written.
    Exec(db_->Db(), "DELETE FROM AUTOMATYPK WHERE ROK = 2027");
    EXPECT_EQ(Blad([&] { system_->RunTransaction([&] { plan.KopiujDoNastepnegoRoku(0); }); }),
              "Plan kont na rok 2027 już istnieje");
    EXPECT_EQ(Skladniki(2027), kopia);
    EXPECT_EQ(Jeden("SELECT COUNT(*) FROM AUTOMATYPK WHERE ROK = 2027"), "0");
    // The 2027 chart exists by now, yet the message is the one about the transaction, so that
    // check comes before the one for an existing chart.
    EXPECT_EQ(Blad([&] { plan.KopiujDoNastepnegoRoku(0); }), KomunikatyKontKsiegowych::PozaTransakcja);

    // A year without a chart writes nothing.
    TRoczneDaneFinansowe pusty(*system_, 0, 2030, nullptr);
    // With no 2030 rows to copy, the call ends without an error and makes no empty root in 2031.
    system_->RunTransaction([&] { pusty.PlanKont().KopiujDoNastepnegoRoku(0); });
    EXPECT_TRUE(Skladniki(2031).empty());
}

// Under a root of the next year: no second root, this year's synthetic
// accounts hang on it; a root there while the root is copied refuses.
TEST_F(KontaKsiegowe, TheCopyUnderAnExistingRootWritesNoSecondRoot)
{
    Exec(db_->Db(), "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (200, 2027, 'P', 'S', 'Plan 2027')");
    TRoczneDaneFinansowe dane(*system_, 0, 2026, nullptr);
    // The existing root has key 200 and the one to copy has key 1, so the refusal comes from there
    // being a root in that year, not from a clash of keys.
    EXPECT_EQ(Blad([&] { system_->RunTransaction([&] { dane.PlanKont().KopiujDoNastepnegoRoku(0); }); }),
              "Plan kont na rok 2027 już istnieje");
    EXPECT_EQ(Skladniki(2027), (std::vector<std::string>{"200|P|S||0|0|0"}));
    // Root 1 is left out, and accounts 11 and 13, which hung on it, get parent 200. Deeper
    // components keep their parents, as 12 does under 11, and the dictionary 50 still has none.
    system_->RunTransaction([&] { dane.PlanKont().KopiujDoNastepnegoRoku(200); });
    EXPECT_EQ(Skladniki(2027),
              (std::vector<std::string>{"11|K|S|201|200|0|0", "12|K|K|K|11|0|0", "13|K|S|402|200|0|0",
                                        "14|K|W||13|50|0", "15|K|A|1|14|0|0", "50|D|W|RK|0|0|0", "51|S|A|01|50|0|0",
                                        "52|S|A|02|50|0|0", "200|P|S||0|0|0"}));
    TRoczneDaneFinansowe nastepny(*system_, 0, 2027, nullptr);
    // Reads the copy back through the chart of 2027: the zero-padded ;000011; leads to component
    // 11 and its symbol 201.
    EXPECT_EQ(nastepny.PlanKont().SymbolKontaZKluczy(";000011;", "", 0), "201");
}

// Two workstations copying one entity's year at once: one copy, the other
// refused with the message.
TEST_F(KontaKsiegowe, TwoWorkstationsCopyingAtOnceMakeOneChart)
{
    // One workstation with a connection, a system and year data of its own, sharing just the
    // database. The members are built in the order declared and destroyed in reverse, so system
    // and dane do not outlive what they refer to.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        explicit Stanowisko(std::unique_ptr<Connection> c)
            : connection(std::move(c)),
              system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
              dane(std::make_unique<TRoczneDaneFinansowe>(*system, 0, 2026, nullptr))
        {
        }
    };
    Stanowisko s1(db_->OpenAnother()), s2(db_->OpenAnother());
    Stanowisko* st[2] = {&s1, &s2};
    // Sized before the threads start, so each writes its own element and no lock is needed. The
    // strings are read after both joins.
    std::vector<std::string> wyniki(2);
    std::latch start(2);
    std::vector<std::thread> watki;
    for (int i = 0; i < 2; ++i)
        watki.emplace_back([&, i] {
            // Neither thread goes on until both have arrived, which brings the two copies as close
            // together as possible.
            start.arrive_and_wait();
            wyniki[static_cast<std::size_t>(i)] = Blad([&] {
                st[i]->system->RunTransaction([&] { st[i]->dane->PlanKont().KopiujDoNastepnegoRoku(0); });
            });
        });
    for (auto& t : watki)
        t.join();
    // Which workstation wins is not fixed, so the two results are compared without regard to
    // order: one empty string for the success and one refusal.
    EXPECT_EQ(std::multiset<std::string>(wyniki.begin(), wyniki.end()),
              (std::multiset<std::string>{"", "Plan kont na rok 2027 już istnieje"}));
    // Nine rows are a single copy, so the refused workstation left nothing behind.
    EXPECT_EQ(Skladniki(2027).size(), 9u);
}

} // namespace
