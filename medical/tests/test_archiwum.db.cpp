// The medical archive over two databases made by the updater's scripts: stays
// moved out and back row for row under their own keys, the kinds' groups of
// tables, skipped stays, a column the working database lacks, the sick-leave
// chain, warehouse items re-linked, no orphans, and the two-phase commit when
// the stay is also removed from the archive.
#include "dArchiwum.h"
#include "dDoArchiwum.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

using Row = std::map<std::string, Variant>;

// Inserts a row with every column filled: the given values, a fresh number
// for the rest of the key and type-based values (each row's own) elsewhere,
// so that every column has to survive the trip.
class Rows {
public:
    explicit Rows(Connection& db) : db_(db) {}

    // Reads the table's columns from the system tables and builds one INSERT for them in its own
    // committed transaction. Computed columns are left out because they cannot be written. Values
    // in given are looked up by column name, so an entry that names no column has no effect, and a
    // given null stays null.
    void Insert(const std::string& table, const Row& given)
    {
        Transaction t(db_);
        // TRIM is needed because the system tables pad names with spaces, and a padded name would
        // not be found in the map.
        Statement columns(t, "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
                             "F.RDB$FIELD_SUB_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0) FROM RDB$RELATION_FIELDS RF "
                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                             "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION");
        columns.SetParams({Variant(table)});
        ResultSet rs = columns.Open();
        std::string names, marks;
        std::vector<Variant> values;
        while (rs.Next()) {
            const std::string name = rs.Value(0u).AsString();
            const int type = static_cast<int>(rs.Value(1u).AsInteger());
            const int length = static_cast<int>(rs.Value(2u).AsInteger());
            // Raised for every column, given or not, so neighbouring columns get different numbers
            // and a swap between them shows up.
            const int n = ++counter_;
            // With n = 500001, a SMALLINT gets 20001, a floating column 500001.25, a date
            // 2021-03-6, a time 10:11:00 and a two-character text 50. The remainders keep days
            // within 1 to 28 and minutes within 10 to 59, so the values are valid for any n.
            Variant v;
            auto it = given.find(name);
            if (it != given.end())
                v = it->second;
            else if (type == 7)   // SMALLINT
                v = Variant(n % 30000);
            else if (type == 8 || type == 16)
                v = Variant(static_cast<std::int64_t>(n));
            else if (type == 10 || type == 27)
                v = Variant(n + 0.25);
            else if (type == 14 || type == 37)
                v = Variant(std::to_string(n).substr(0, static_cast<std::size_t>(std::max(1, length))));
            else if (type == 12)
                v = Variant("2021-03-" + std::to_string(1 + n % 28));
            else if (type == 13)
                v = Variant("10:" + std::to_string(10 + n % 50) + ":00");
            else if (type == 35)
                v = Variant("2021-04-" + std::to_string(1 + n % 28) + " 11:22:33");
            else if (type == 261)
                v = Variant("tekst " + std::to_string(n) + " zażółć");
            else if (type == 23)
                v = Variant(true);
            else
                continue;
            // Reached only with a value in hand: a column of a type not handled above is skipped
            // and keeps the database's default.
            names += (names.empty() ? "" : ", ") + name;
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(v);
        }
        rs.Close();
        ExecuteSql(t, "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
        t.Commit();
    }

private:
    Connection& db_;
    // Shared by every filler: values of two databases never collide.
    static inline int counter_ = 500000;
};

// Every row of a table as text, sorted; POBYTY without its archive mark.
std::vector<std::string> Snapshot(Connection& db, const std::string& table)
{
    Transaction t(db, {TransactionMode::ReadOnly});
    Statement q(t, "SELECT * FROM " + table);
    ResultSet rs = q.Open();
    std::vector<std::string> rows;
    while (rs.Next()) {
        std::string line;
        for (unsigned i = 0; i < rs.Columns().size(); ++i) {
            // A stay restored while the archive keeps its copy carries this mark, which the
            // original row lacked; comparing it would make equal rows differ.
            if (rs.Columns()[i].name == "W_ARCHIWUM_OD")
                continue;
            // The column name and the null marker keep a NULL apart from an empty text and a value
            // apart from its neighbour's.
            line += rs.Columns()[i].name + "=" + (rs.IsNull(i) ? "<null>" : rs.Value(i).AsString()) + ";";
        }
        rows.push_back(line);
    }
    // The query has no ORDER BY, so rows may come in any order; sorting makes two snapshots
    // comparable.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Walks the module's own list of tables, so a table added there is compared without a change here.
std::map<std::string, std::vector<std::string>> SnapshotAll(Connection& db)
{
    std::map<std::string, std::vector<std::string>> all;
    for (const ParaArchiwum& p : kParyArchiwum)
        all[p.tabela] = Snapshot(db, p.tabela);
    return all;
}

std::int64_t Count(Connection& db, const std::string& sql, const std::vector<Variant>& params = {})
{
    // A new transaction for each call sees what other connections have committed up to now.
    Transaction t(db, {TransactionMode::ReadOnly});
    return QueryValue(t, sql, params).AsInteger();
}

void Exec(Connection& db, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(db);
    ExecuteSql(t, sql, params);
    t.Commit();
}

// Holds two databases of the same schema and a module working between them. The tests look through
// main_->Db() and archive_->Db() instead of the session, so they see what the module has committed
// and not its unfinished work.
class Archiwum : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        main_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        archive_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        session_ = std::make_unique<TdmDataBase>();
        session_->Connect(main_->Options());
        module_ = std::make_unique<TdmArchiwum>(*session_, archive_->Options().database);
        ASSERT_TRUE(module_->OtwarcieArchiwum());
    }
    void TearDown() override
    {
        // The module was built on the session, so it goes first; the databases follow with the
        // fixture's members, after both have let go of them.
        module_.reset();
        session_.reset();
    }

    // Replaces the session's attachment to the working database and the module built on it. Needed
    // after a change that an existing attachment would not notice.
    void Reconnect()
    {
        module_.reset();
        session_->Disconnect();
        session_->Connect(main_->Options());
        module_ = std::make_unique<TdmArchiwum>(*session_, archive_->Options().database);
        ASSERT_TRUE(module_->OtwarcieArchiwum());
    }
    // A stay with a row in every table that hangs on it; keys from `base`.
    void Stay(Connection& db, std::int64_t pacjent, std::int64_t pobyt, const std::string& rodzaj, int rok,
              std::int64_t base)
    {
        // Fixed offsets from base make the keys predictable: with base 2000 the laboratory order
        // is 2001, the hospital data 2002, the history 2005, the warehouse item 2006, the order
        // 2007 and the sick leave 2008. Later checks use these numbers directly, so the offsets
        // must not move, and two bases have to be at least ten apart.
        Rows r(db);
        const Variant P(pacjent), S(pobyt);
        // The day is pobyt % 9 + 1, so stay 102 is registered on 2019-05-04 and the day always has
        // one digit. The archive mark is given as null on purpose, since Insert would otherwise
        // fill it and the stay would look archived.
        r.Insert("POBYTY", {{"KLUCZ", S}, {"PACJENT", P}, {"RODZAJ", Variant(rodzaj)},
                            {"ZGL_DATA", Variant(std::to_string(rok) + "-05-0" + std::to_string(pobyt % 9 + 1))},
                            {"W_ARCHIWUM_OD", Variant()}});
        const Variant lab(base + 1);
        // Samples and measurements are given no stay here, just the laboratory order number; the
        // module has to reach them through it.
        r.Insert("RUCHLABORATORIUM", {{"PACJENT", P}, {"POBYT", S}, {"ZLECENIE", lab}});
        r.Insert("PROBKILABOR", {{"PACJENT", P}, {"ZLECENIE", lab}});
        r.Insert("ZLECENIAPRACLAB", {{"PACJENT", P}, {"POBYT", S}, {"ZLECENIE", lab}});
        r.Insert("POMIARYLABOR", {{"PACJENT", P}, {"ZLECENIE", lab}});
        const Variant dane(base + 2);
        // Parent rows go in before the rows that point to them, here and in the groups below.
        r.Insert("DANERUCHUSZPITALNEGO", {{"KLUCZ", dane}, {"PACJENT", P}, {"POBYT", S}});
        r.Insert("NUMERYRUCHUSZPITALNEGO", {{"KLUCZDANYCH", dane}, {"ROK", Variant(rok)}, {"ZAKLAD", Variant(0)},
                                            {"NUMER", dane}, {"NOWORODEK", Variant(0)}});
        r.Insert("RUCHODDZIALOWY", {{"PACJENT", P}, {"POBYT", S}});
        r.Insert("POZ_ZLEC_LEKOW", {{"POBYT", S}});
        r.Insert("PRZEPUSTKIODDZIALU", {{"POBYT", S}});
        r.Insert("RUCHPRZYCHODNI", {{"PACJENT", P}, {"POBYT", S}});
        const Variant xml(base + 3);
        r.Insert("HISTORIAXML", {{"KLUCZ", xml}, {"PACJENT", P}, {"POBYT", S}});
        r.Insert("POZYCJEHISTORIXML", {{"HISTORIAXML", xml}});
        const Variant sw(base + 4);
        r.Insert("SWIADCZENIA_PACJENTA", {{"KLUCZ", sw}, {"PACJENT", P}, {"POBYT", S}});
        r.Insert("ROZLICZENIA_SWIADCZEN", {{"SWIADCZENIE", sw}});
        const Variant hist(base + 5);
        r.Insert("HISTORIA", {{"KLUCZ", hist}, {"PACJENT", P}, {"POBYT", S}});
        r.Insert("JGP_AOS_OBCE_PROCEDURY", {{"PACJENT", P}, {"POBYT", S}});
        // The item points both to the stay and to its history row; archiving has to clear both
        // links.
        r.Insert("POZYCJAOBROTU", {{"KLUCZ", Variant(base + 6)}, {"PACJENT", P}, {"POBYT", S}, {"HISTORIA", hist}});
        const Variant zl(base + 7);
        r.Insert("ZLECENIA", {{"KLUCZ", zl}, {"PACJENT", P}, {"POBYT", S}});
        r.Insert("PROCEDURY_ZLECENIA", {{"ZLECENIE", zl}});
        r.Insert("REZERWACJE_APARATURY", {{"ZLECENIE", zl}});
        const Variant nr(base + 8);
        // Sick leaves are linked by NUMER, not by KLUCZ; payers, sends and documents all hang on
        // that number.
        r.Insert("ZWOLNIENIA", {{"NUMER", nr}, {"PACJENT", P}, {"POBYT", S}});
        r.Insert("PLATNICY_ZWOLNIENIA", {{"NUMER", nr}});
        r.Insert("WYSYLKA_ZWOLNIENIA", {{"NUMER", nr}});
        r.Insert("DOKUMENTY_ZWOLNIENIA", {{"NUMER", nr}});
        const Variant rec(base + 9);
        r.Insert("NAGLOWEKRECEPTY", {{"KLUCZ", rec}, {"PACJENT", P}, {"POBYT", S}});
        r.Insert("RECEPTY", {{"RECEPTA", rec}, {"POBYT", S}});
        r.Insert("UPRAWNIENIA", {{"POBYT", S}});
    }
    // A kind-A stay has no hospital movement of its own.
    void ClinicStay(Connection& db, std::int64_t pacjent, std::int64_t pobyt, int rok, std::int64_t base)
    {
        // Starts from a full stay and takes the hospital tables away again. The number row refers
        // to the data row, so it is deleted first.
        Stay(db, pacjent, pobyt, "A", rok, base);
        Exec(db, "DELETE FROM NUMERYRUCHUSZPITALNEGO WHERE KLUCZDANYCH = ?", {Variant(base + 2)});
        Exec(db, "DELETE FROM DANERUCHUSZPITALNEGO WHERE KLUCZ = ?", {Variant(base + 2)});
        for (const char* t : {"RUCHODDZIALOWY", "POZ_ZLEC_LEKOW", "PRZEPUSTKIODDZIALU"})
            Exec(db, std::string("DELETE FROM ") + t + " WHERE POBYT = ?", {Variant(pobyt)});
    }
    // Rows of the stay's own groups left in a database.
    std::int64_t RowsOfStay(Connection& db, std::int64_t pobyt)
    {
        std::int64_t n = 0;
        for (const char* t : {"POBYTY"})
            n += Count(db, std::string("SELECT COUNT(*) FROM ") + t + " WHERE KLUCZ = ?", {Variant(pobyt)});
        // Tables reached through another key, such as PROCEDURY_ZLECENIA, are not counted. Neither
        // is POZYCJAOBROTU, whose rows remain in the working database. A stay made by Stay gives
        // 17 and one made by ClinicStay gives 13.
        for (const char* t : {"RUCHLABORATORIUM", "ZLECENIAPRACLAB", "DANERUCHUSZPITALNEGO", "RUCHODDZIALOWY",
                              "POZ_ZLEC_LEKOW", "PRZEPUSTKIODDZIALU", "RUCHPRZYCHODNI", "HISTORIAXML",
                              "SWIADCZENIA_PACJENTA", "HISTORIA", "JGP_AOS_OBCE_PROCEDURY", "ZLECENIA", "ZWOLNIENIA",
                              "NAGLOWEKRECEPTY", "RECEPTY", "UPRAWNIENIA"})
            n += Count(db, std::string("SELECT COUNT(*) FROM ") + t + " WHERE POBYT = ?", {Variant(pobyt)});
        return n;
    }

    std::unique_ptr<TempDatabase> main_, archive_;
    std::unique_ptr<TdmDataBase> session_;
    std::unique_ptr<TdmArchiwum> module_;
};

TEST_F(Archiwum, StaysOfBothKindsGoAndComeBackRowForRowUnderTheirKeys)
{
    ClinicStay(main_->Db(), 7, 101, 2019, 1000);
    Stay(main_->Db(), 7, 102, "S", 2019, 2000);
    Stay(main_->Db(), 8, 103, "S", 2019, 3000);   // stays where it is
    const auto before = SnapshotAll(main_->Db());

    // Przywrocono reports success in both directions, so it is the expected answer for archiving
    // too.
    EXPECT_EQ(module_->ArchiwizujPobyt(101), TdmArchiwum::Wynik::Przywrocono);
    EXPECT_EQ(module_->ArchiwizujPobyt(102), TdmArchiwum::Wynik::Przywrocono);
    // The stay has already left the working database, so a second attempt finds nothing to move
    // and says so without an error.
    EXPECT_EQ(module_->ArchiwizujPobyt(102), TdmArchiwum::Wynik::Pominieto);
    // Gone from the working database but for the warehouse items, which
    // only lost their links; whole in the archive and marked there.
    EXPECT_EQ(RowsOfStay(main_->Db(), 101) + RowsOfStay(main_->Db(), 102), 0);
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POZYCJAOBROTU WHERE KLUCZ IN (1006, 2006) AND POBYT IS NULL "
                                 "AND HISTORIA IS NULL"), 2);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE W_ARCHIWUM_OD IS NOT NULL"), 2);
    // The hospital stay has 17 counted rows and the clinic stay 13, as the latter has no hospital
    // tables.
    EXPECT_GT(RowsOfStay(archive_->Db(), 102), RowsOfStay(archive_->Db(), 101));
    EXPECT_GT(RowsOfStay(main_->Db(), 103), 0);

    // The archive's stray hospital rows of the clinic stay never come back.
    Rows(archive_->Db()).Insert("RUCHODDZIALOWY", {{"PACJENT", Variant(7)}, {"POBYT", Variant(101)}});
    // Stay 101 is of kind A, for which the hospital tables are not read on the way back. If they
    // were, these rows would show up as a difference in the comparison below.
    Rows(archive_->Db()).Insert("DANERUCHUSZPITALNEGO",
                                {{"KLUCZ", Variant(9901)}, {"PACJENT", Variant(7)}, {"POBYT", Variant(101)}});

    // Stay 101 is registered on 3 May and stay 102 on 4 May, so the order by date is also the
    // order by key here.
    EXPECT_EQ(module_->PobytyArchiwum(2019, 2019, 0), (std::vector<std::int64_t>{101, 102}));
    for (std::int64_t s : module_->PobytyArchiwum(2019, 2019, 0))
        EXPECT_EQ(module_->PrzywrocPobyt(s, false), TdmArchiwum::Wynik::Przywrocono);

    // Stay 103 is in both snapshots as well, which shows that moving the others did not touch it.
    const auto after = SnapshotAll(main_->Db());
    for (const ParaArchiwum& p : kParyArchiwum)
        EXPECT_EQ(after.at(p.tabela), before.at(p.tabela)) << p.tabela;
    // Kept in the archive: the restored stays say so.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ IN (101, 102) AND W_ARCHIWUM_OD IS NOT NULL"),
              2);
    // The false argument asks for a copy: both stays are now in both databases.
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY"), 2);

    // A second run skips them and changes nothing.
    EXPECT_EQ(module_->PrzywrocPobyt(102, true), TdmArchiwum::Wynik::Pominieto);
    EXPECT_EQ(SnapshotAll(main_->Db()), after);
    // Asking for removal does not matter for a skipped stay; its archive copy is kept.
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 102"), 1);
}

TEST_F(Archiwum, RemovalFromTheArchiveLeavesNoOrphanThereAndClearsTheMark)
{
    Stay(main_->Db(), 7, 102, "S", 2019, 2000);
    // A second archived stay that must survive: a removal that reached too far would take its rows
    // too.
    Stay(main_->Db(), 7, 104, "S", 2019, 4000);
    ASSERT_EQ(module_->ArchiwizujPobyt(102), TdmArchiwum::Wynik::Przywrocono);
    ASSERT_EQ(module_->ArchiwizujPobyt(104), TdmArchiwum::Wynik::Przywrocono);

    EXPECT_EQ(module_->PrzywrocPobyt(102, true), TdmArchiwum::Wynik::Przywrocono);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 102), 0);
    // Each stay has one row in every table: the archive keeps the other's only.
    for (const ParaArchiwum& p : kParyArchiwum)
        EXPECT_EQ(Count(archive_->Db(), std::string("SELECT COUNT(*) FROM ") + p.tabela), 1) << p.tabela;
    // The mark says that the archive holds a copy. After the removal there is none, so the
    // restored stay must not carry it.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 102 AND W_ARCHIWUM_OD IS NULL"), 1);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 104"), 1);
}

TEST_F(Archiwum, AColumnTheWorkingDatabaseLacksRollsTheStayBack)
{
    Stay(main_->Db(), 7, 102, "S", 2019, 2000);
    ASSERT_EQ(module_->ArchiwizujPobyt(102), TdmArchiwum::Wynik::Przywrocono);
    // Added to the archive alone, so the two databases no longer have the same columns.
    archive_->Db().ExecuteImmediate("ALTER TABLE ZLECENIA ADD DODATEK INTEGER");
    // The column gets a value, which would be lost without a trace if the restore merely ignored
    // it.
    Exec(archive_->Db(), "UPDATE ZLECENIA SET DODATEK = 1");
    const auto archived = RowsOfStay(archive_->Db(), 102);

    try {
        module_->PrzywrocPobyt(102, true);
        FAIL() << "restored";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak pola DODATEK z tabeli ZLECENIA");
    }
    // The whole stay is rolled back: no table copied before ZLECENIA keeps a row, and the archive
    // still has everything.
    EXPECT_EQ(RowsOfStay(main_->Db(), 102), 0);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 102), archived);
    EXPECT_FALSE(module_->InTransaction());

    // An empty extra column is no obstacle.
    Exec(archive_->Db(), "UPDATE ZLECENIA SET DODATEK = NULL");
    // The same call now succeeds, because a null in the extra column loses nothing.
    EXPECT_EQ(module_->PrzywrocPobyt(102, true), TdmArchiwum::Wynik::Przywrocono);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 102), 0);
}

TEST_F(Archiwum, SickLeaveSendsComeOnlyWithPayersAndDocumentsOnlyWithSends)
{
    // Without payers neither sends nor documents are restored, although both are in the archive;
    // without sends the documents stay behind as well.
    struct Case {
        const char* name;
        bool payers, sends;
        int expectedSends, expectedDocuments;
    } cases[] = {
        {"payers and sends", true, true, 1, 1},
        {"no payers", false, true, 0, 0},
        {"payers without sends", true, false, 0, 0},
    };
    std::int64_t pobyt = 200;
    for (const Case& c : cases) {
        ++pobyt;
        const std::int64_t base = pobyt * 100;
        // Written straight into the archive, so the test covers the way back alone. Bases run
        // 20100, 20200 and 20300, which makes the sick leave numbers 20108, 20208 and 20308.
        Stay(archive_->Db(), 7, pobyt, "A", 2019, base);
        if (!c.payers)
            Exec(archive_->Db(), "DELETE FROM PLATNICY_ZWOLNIENIA WHERE NUMER = ?", {Variant(base + 8)});
        if (!c.sends)
            Exec(archive_->Db(), "DELETE FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ?", {Variant(base + 8)});
        ASSERT_EQ(module_->PrzywrocPobyt(pobyt, false), TdmArchiwum::Wynik::Przywrocono) << c.name;
        const Variant nr(base + 8);
        // The sick leave itself is restored in each case; the conditions concern just the rows
        // hanging on it.
        EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM ZWOLNIENIA WHERE NUMER = ?", {nr}), 1) << c.name;
        EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM WYSYLKA_ZWOLNIENIA WHERE NUMER = ?", {nr}),
                  c.expectedSends) << c.name;
        EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM DOKUMENTY_ZWOLNIENIA WHERE NUMER = ?", {nr}),
                  c.expectedDocuments) << c.name;
    }
}

TEST_F(Archiwum, ASickLeaveSentWithoutPayersGoesToTheArchiveWhole)
{
    ClinicStay(main_->Db(), 7, 101, 2019, 1000);
    Exec(main_->Db(), "DELETE FROM PLATNICY_ZWOLNIENIA WHERE NUMER = 1008");
    // Taken after the payers are gone: on the way out the chain is not cut short as it is on the
    // way back, since rows left behind would lose their sick leave.
    const auto sends = Snapshot(main_->Db(), "WYSYLKA_ZWOLNIENIA");
    const auto documents = Snapshot(main_->Db(), "DOKUMENTY_ZWOLNIENIA");
    ASSERT_EQ(module_->ArchiwizujPobyt(101), TdmArchiwum::Wynik::Przywrocono);
    EXPECT_EQ(Snapshot(archive_->Db(), "WYSYLKA_ZWOLNIENIA"), sends);
    EXPECT_EQ(Snapshot(archive_->Db(), "DOKUMENTY_ZWOLNIENIA"), documents);
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM WYSYLKA_ZWOLNIENIA"), 0);
}

TEST_F(Archiwum, WarehouseItemsAreRelinkedAndAMissingOneIsSkippedWithARemark)
{
    Stay(main_->Db(), 7, 102, "S", 2019, 2000);
    // A second item of the same stay, so one can be relinked while the other is missing.
    Rows(main_->Db()).Insert("POZYCJAOBROTU", {{"KLUCZ", Variant(2016)}, {"PACJENT", Variant(7)},
                                               {"POBYT", Variant(102)}, {"HISTORIA", Variant(2005)}});
    ASSERT_EQ(module_->ArchiwizujPobyt(102), TdmArchiwum::Wynik::Przywrocono);
    // Deleted after the move, so the archive now remembers an item that the working database no
    // longer has.
    Exec(main_->Db(), "DELETE FROM POZYCJAOBROTU WHERE KLUCZ = 2016");
    std::vector<std::string> remarks;
    EXPECT_EQ(module_->PrzywrocPobyt(102, false, [&](const std::string& r) { remarks.push_back(r); }),
              TdmArchiwum::Wynik::Przywrocono);
    // Both links are back, to the stay and to its history row 2005.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POZYCJAOBROTU WHERE KLUCZ = 2006 AND POBYT = 102 AND "
                                 "HISTORIA = 2005"), 1);
    // The missing item is not created again from the archive; the restore goes on without it and
    // reports one remark.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POZYCJAOBROTU WHERE KLUCZ = 2016"), 0);
    ASSERT_EQ(remarks.size(), 1u);
    // Just the key is looked for, so the wording of the remark may change.
    EXPECT_NE(remarks[0].find("2016"), std::string::npos);
}

TEST_F(Archiwum, AFailedMainCommitLeavesTheStayInTheArchive)
{
    Stay(main_->Db(), 7, 102, "S", 2019, 2000);
    ASSERT_EQ(module_->ArchiwizujPobyt(102), TdmArchiwum::Wynik::Przywrocono);
    const auto archived = RowsOfStay(archive_->Db(), 102);
    // The working database refuses to commit any transaction that holds the stay.
    main_->Db().ExecuteImmediate("CREATE EXCEPTION E_TEST_COMMIT 'commit refused'");
    // Fires for any transaction committed while stay 102 is in the table. The stay is in the
    // archive by now, so the trigger stays quiet until the restore tries to commit.
    main_->Db().ExecuteImmediate("CREATE TRIGGER T_TEST_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                                 "IF (EXISTS (SELECT 1 FROM POBYTY WHERE KLUCZ = 102)) THEN EXCEPTION E_TEST_COMMIT; END");
    // An attachment reads the database's triggers when it connects.
    Reconnect();

    // The failure comes at the commit, when all rows have been copied and the archive's deletions
    // are pending. Both sides have to be undone, or the stay would be lost or doubled.
    EXPECT_THROW(module_->PrzywrocPobyt(102, true), std::exception);
    EXPECT_FALSE(module_->InTransaction());
    EXPECT_EQ(RowsOfStay(main_->Db(), 102), 0);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 102), archived);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 102 AND W_ARCHIWUM_OD IS NOT NULL"), 1);

    // Stay 102 is not in the working database at this point, so the trigger lets its own removal
    // commit.
    main_->Db().ExecuteImmediate("DROP TRIGGER T_TEST_COMMIT");
    Reconnect();
    EXPECT_EQ(module_->PrzywrocPobyt(102, true), TdmArchiwum::Wynik::Przywrocono);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 102), 0);
    EXPECT_GT(RowsOfStay(main_->Db(), 102), 0);
}

TEST_F(Archiwum, AStayWithTwoThousandOrdersComesBack)
{
    // This stay brings an order and a procedure of its own, which is why the order count below is
    // 2001.
    Stay(archive_->Db(), 7, 102, "S", 2019, 2000);
    {
        // The block ends the transaction and its statements before the restore begins to delete
        // the same rows.
        Transaction t(archive_->Db());
        // Prepared once and run 2000 times with a new key, so filling the archive does not parse
        // each INSERT again.
        Statement order(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT) VALUES (?, 7, 102)");
        Statement procedure(t, "INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (?, 1, 5)");
        for (int i = 0; i < 2000; ++i) {
            order.SetParams({Variant(100000 + i)});
            order.Execute();
            procedure.SetParams({Variant(100000 + i)});
            procedure.Execute();
        }
        t.Commit();
    }
    EXPECT_EQ(module_->PrzywrocPobyt(102, true), TdmArchiwum::Wynik::Przywrocono);
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM ZLECENIA WHERE POBYT = 102"), 2001);
    // The stay's first order has key 2007, below the limit, so exactly the 2000 added procedures
    // are counted.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM PROCEDURY_ZLECENIA WHERE ZLECENIE >= 100000"), 2000);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM PROCEDURY_ZLECENIA"), 0);
}

TEST_F(Archiwum, StaysOfThePeriodAndPatientInRegistrationOrder)
{
    Rows r(archive_->Db());
    // The dates sit on the edges of the period: stay 1 is a minute too early, stay 2 falls on its
    // first moment and stay 6 on the first moment after it.
    struct S { int klucz, pacjent; const char* data; } stays[] = {
        {1, 7, "2018-12-31 23:59:00"}, {2, 7, "2019-01-01 00:00:00"}, {3, 8, "2019-06-01 00:00:00"},
        {4, 7, "2019-03-01 00:00:00"}, {5, 7, "2020-12-31 10:00:00"}, {6, 7, "2021-01-01 00:00:00"}};
    for (const S& s : stays)
        r.Insert("POBYTY", {{"KLUCZ", Variant(s.klucz)}, {"PACJENT", Variant(s.pacjent)}, {"ZGL_DATA", Variant(s.data)}});
    // Stay 4 from March comes before stay 3 from June, so the order is by date; patient 0 stands
    // for all patients.
    EXPECT_EQ(module_->PobytyArchiwum(2019, 2020, 0), (std::vector<std::int64_t>{2, 4, 3, 5}));
    EXPECT_EQ(module_->PobytyArchiwum(2019, 2020, 7), (std::vector<std::int64_t>{2, 4, 5}));
    // The patient's count takes no period: stays 1, 2, 4, 5 and 6 make five.
    EXPECT_EQ(module_->LiczbaPobytowPacjenta(7), 5);
    EXPECT_EQ(module_->LiczbaPobytowPacjenta(9), 0);
}

TEST(ArchiwumPolaczenie, NoAddressNoArchiveAndAFailedOpeningIsRaised)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase main(DbTarget::Embedded, options);
    TdmDataBase session;
    session.Connect(main.Options());
    // An address of spaces counts as none. The opening then answers false, while an address that
    // cannot be opened raises an error.
    TdmArchiwum none(session, "  ");
    EXPECT_FALSE(none.OtwarcieArchiwum());
    EXPECT_FALSE(none.Polaczone());
    TdmArchiwum missing(session, PrivateTempDir() + "/brak-archiwum.fdb");
    try {
        missing.OtwarcieArchiwum();
        FAIL() << "connected";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kBrakDostepuDoArchiwum);
    }
    EXPECT_FALSE(missing.Polaczone());
    // The answer is given without a connection, so it comes from the form of the address: a host
    // before the path means a server.
    EXPECT_TRUE(TdmArchiwum(session, "serwer:/dane/archiwum.fdb").NaSerwerze());
    EXPECT_FALSE(missing.NaSerwerze());
}

TEST(PrzenoszenieOkres, OnlyWholeYearsEndingTwoYearsBackMayGo)
{
    // With 2026 as the current year the last allowed year is 2024. The period 2026 to 2025 breaks
    // both rules and gets the first message, so the order of the years is checked before the
    // limit.
    struct Case {
        int od, doRoku;
        const char* expected;
    } cases[] = {
        {2020, 2019, "Błędny okres"},
        {2026, 2025, "Błędny okres"},
        {2023, 2025, "Do archiwum można przekazać tylko dane z roku 2024 i lat wcześniejszych"},
        {2026, 2026, "Do archiwum można przekazać tylko dane z roku 2024 i lat wcześniejszych"},
        {2024, 2024, ""},
        {2010, 2020, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BladOkresuDoArchiwum(c.od, c.doRoku, 2026), c.expected) << c.od << "-" << c.doRoku;
}

class Przenoszenie : public Archiwum {
protected:
    // Makes a new run each time, so its counters start from zero, and fixes the current year at
    // 2026 to keep the results the same in any year. Without a cancel argument Przerwano stays
    // empty and the run goes to its end.
    LicznikiDoArchiwum Run(int od, int doRoku, std::function<bool()> cancel = {})
    {
        TPrzenoszenieDoArchiwum run(*session_, *module_);
        run.Przerwano = std::move(cancel);
        run.Uwaga = [this](const std::string& u) { remarks_.push_back(u); };
        run.Pokaz = [this](const LicznikiDoArchiwum& l) { shown_.push_back(l); };
        try {
            run.Wykonaj(od, doRoku, 2026);
        } catch (...) {
            // A run that throws returns nothing, so its counters are kept here before the error is
            // passed on. A successful run leaves last_ as it was.
            last_ = run.Liczniki();
            throw;
        }
        return run.Liczniki();
    }
    void Admitted(std::int64_t pobyt, const char* when)
    {
        Exec(main_->Db(), "UPDATE POBYTY SET ZGL_DATA = ? WHERE KLUCZ = ?", {Variant(when), Variant(pobyt)});
    }
    // Takes a Variant so that a null can stand for a patient not yet discharged. It changes
    // nothing for a stay without a hospital data row.
    void Discharged(std::int64_t pobyt, const Variant& when)
    {
        Exec(main_->Db(), "UPDATE DANERUCHUSZPITALNEGO SET WYP_DATA = ? WHERE POBYT = ?", {when, Variant(pobyt)});
    }
    std::int64_t Stays(Connection& db, std::int64_t pobyt)
    {
        return Count(db, "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)});
    }

    // Both lists grow over all runs of one test and are never emptied.
    std::vector<std::string> remarks_;
    std::vector<LicznikiDoArchiwum> shown_;
    LicznikiDoArchiwum last_;
};

TEST_F(Przenoszenie, APeriodsStaysAreMovedSkippedOnlyDeletedOrLeftAndComeBackWhole)
{
    ClinicStay(main_->Db(), 7, 101, 2019, 1000);
    Stay(main_->Db(), 7, 102, "S", 2019, 2000);
    // Discharge on 30 December is early enough, while 31 December is not, even in the morning; for
    // admission the last day counts in full.
    Discharged(102, Variant("2019-12-30 18:00:00"));   // moved
    Stay(main_->Db(), 7, 103, "S", 2019, 3000);
    Discharged(103, Variant("2019-12-31 08:00:00"));   // not finished within the period
    Stay(main_->Db(), 8, 104, "I", 2019, 4000);
    Discharged(104, Variant());                        // still in the ward
    // Restored from the archive earlier: the archive keeps its copy.
    ClinicStay(main_->Db(), 8, 105, 2019, 5000);
    // Archived and brought back with the copy kept, so the stay is in both databases. The run then
    // has to delete the working rows without copying them again.
    ASSERT_EQ(module_->ArchiwizujPobyt(105), TdmArchiwum::Wynik::Przywrocono);
    ASSERT_EQ(module_->PrzywrocPobyt(105, false), TdmArchiwum::Wynik::Przywrocono);
    const auto archive105 = RowsOfStay(archive_->Db(), 105);
    // Never read: kinds T and Z, no admission date, the next year.
    ClinicStay(main_->Db(), 8, 106, 2019, 6000);
    Exec(main_->Db(), "UPDATE POBYTY SET RODZAJ = 'T' WHERE KLUCZ = 106");
    ClinicStay(main_->Db(), 8, 107, 2019, 7000);
    Exec(main_->Db(), "UPDATE POBYTY SET RODZAJ = 'Z' WHERE KLUCZ = 107");
    ClinicStay(main_->Db(), 8, 108, 2019, 8000);
    Exec(main_->Db(), "UPDATE POBYTY SET ZGL_DATA = NULL WHERE KLUCZ = 108");
    ClinicStay(main_->Db(), 8, 109, 2019, 9000);
    // One moment past the period, the counterpart of stay 111 at 23:59 on its last day.
    Admitted(109, "2020-01-01 00:00:00");
    // Later data refers to this one.
    ClinicStay(main_->Db(), 9, 110, 2019, 10000);
    // The foreign key makes the database refuse to delete stay 110, which is how a conflict arises
    // during the move.
    main_->Db().ExecuteImmediate("CREATE TABLE POZNIEJSZE (POBYT INTEGER REFERENCES POBYTY (KLUCZ))");
    Exec(main_->Db(), "INSERT INTO POZNIEJSZE (POBYT) VALUES (110)");
    // Taken before stay 111 is added, because 111 is left in the archive at the end and would be
    // missing from the final comparison.
    const auto before = SnapshotAll(main_->Db());
    const auto stay110 = RowsOfStay(main_->Db(), 110);

    // The last minute of the period is in it; a hospital stay without its
    // data row moves; a sick leave sent without payer rows goes whole.
    Stay(main_->Db(), 9, 111, "S", 2019, 11000);
    Admitted(111, "2019-12-31 23:59:00");
    // The number is 11000 + 2, the data row's key, and its row goes first because it refers to
    // that data row.
    Exec(main_->Db(), "DELETE FROM NUMERYRUCHUSZPITALNEGO WHERE KLUCZDANYCH = 11002");
    Exec(main_->Db(), "DELETE FROM DANERUCHUSZPITALNEGO WHERE POBYT = 111");
    for (const char* t : {"RUCHODDZIALOWY", "POZ_ZLEC_LEKOW", "PRZEPUSTKIODDZIALU"})
        Exec(main_->Db(), std::string("DELETE FROM ") + t + " WHERE POBYT = 111");
    Exec(main_->Db(), "DELETE FROM PLATNICY_ZWOLNIENIA WHERE NUMER = 11008");
    // The item would remain in the working database without its links after the move, a row that
    // the snapshot above does not have.
    Exec(main_->Db(), "DELETE FROM POZYCJAOBROTU WHERE POBYT = 111");
    const auto stay111 = RowsOfStay(main_->Db(), 111);

    LicznikiDoArchiwum expected;
    // Read are 101, 102, 103, 104, 105, 110 and 111. Moved are 101, 102 and 111; 105 is in the
    // archive already, 110 is the conflict, and 103 and 104 are skipped: 3 + 1 + 1 + 2 = 7.
    expected.odczytano = 7;
    expected.przeniesiono = 3;
    expected.jestWArchiwum = 1;
    expected.konflikty = 1;
    expected.pominieto = 2;
    EXPECT_EQ(Run(2019, 2019), expected);
    // The counters are shown once for each stay read, whatever becomes of it, and the last showing
    // equals the result.
    ASSERT_EQ(shown_.size(), 7u);
    EXPECT_EQ(shown_.back(), expected);
    ASSERT_EQ(remarks_.size(), 3u);
    EXPECT_EQ(remarks_[0], "Otwieranie danych ... ");
    EXPECT_EQ(remarks_[1], "Przenoszenie do archiwum ... ");
    // Compares the beginning alone, since what follows describes the failure in words not fixed
    // here.
    EXPECT_EQ(remarks_[2].rfind("Pobyt 110 : ", 0), 0u) << remarks_[2];

    // Where each stay is now.
    struct Where {
        std::int64_t pobyt;
        bool inMain, inArchive;
    } where[] = {{101, false, true}, {102, false, true}, {103, true, false}, {104, true, false},
                 {105, false, true}, {106, true, false}, {107, true, false}, {108, true, false},
                 {109, true, false}, {110, true, false}, {111, false, true}};
    for (const Where& w : where) {
        EXPECT_EQ(Stays(main_->Db(), w.pobyt), w.inMain ? 1 : 0) << w.pobyt;
        EXPECT_EQ(Stays(archive_->Db(), w.pobyt), w.inArchive ? 1 : 0) << w.pobyt;
    }
    // The conflict undoes the whole stay, including rows deleted before the database objected, and
    // the run goes on to stay 111.
    EXPECT_EQ(RowsOfStay(main_->Db(), 110), stay110);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 105), archive105);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 111), stay111);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ IN (101, 102, 111) AND "
                                    "W_ARCHIWUM_OD IS NOT NULL"), 3);
    for (const char* table : {"WYSYLKA_ZWOLNIENIA", "DOKUMENTY_ZWOLNIENIA"})
        EXPECT_EQ(Count(archive_->Db(), std::string("SELECT COUNT(*) FROM ") + table + " WHERE NUMER = 11008"), 1)
            << table;

    // Restored, the working database is row for row what it was.
    for (std::int64_t s : {101, 102, 105})
        EXPECT_EQ(module_->PrzywrocPobyt(s, true), TdmArchiwum::Wynik::Przywrocono) << s;
    // The archive marks may differ from the first snapshot, but Snapshot leaves that column out.
    const auto after = SnapshotAll(main_->Db());
    for (const ParaArchiwum& p : kParyArchiwum)
        EXPECT_TRUE(after.at(p.tabela) == before.at(p.tabela)) << p.tabela;
}

TEST_F(Przenoszenie, AColumnTheArchiveLacksEndsTheRunWithTheStayInTheWorkingDatabase)
{
    ClinicStay(main_->Db(), 7, 101, 2019, 1000);
    ClinicStay(main_->Db(), 7, 102, 2019, 2000);
    // Stay 101 is admitted later than 102 and is still taken first, so it has been moved by the
    // time 102 fails.
    Admitted(101, "2019-11-01 10:00:00");
    Admitted(102, "2019-03-01 10:00:00");
    main_->Db().ExecuteImmediate("ALTER TABLE ZLECENIA ADD DODATEK INTEGER");
    // Just stay 102 has a value in the new column; the null in the order of 101 does not hinder
    // its move.
    Exec(main_->Db(), "UPDATE ZLECENIA SET DODATEK = 1 WHERE POBYT = 102");
    const auto before = SnapshotAll(main_->Db());
    try {
        Run(2019, 2019);
        FAIL() << "moved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak pola DODATEK z tabeli ZLECENIA");
    }
    LicznikiDoArchiwum expected;
    // The failing stay counts as read but not as moved. Unlike a conflict, a missing column ends
    // the run, as it would hit other stays too.
    expected.odczytano = 2;
    expected.przeniesiono = 1;
    EXPECT_EQ(last_, expected);
    EXPECT_FALSE(module_->InTransaction());
    EXPECT_EQ(Stays(archive_->Db(), 101), 1);
    EXPECT_EQ(RowsOfStay(archive_->Db(), 102), 0);
    // The snapshot is sorted and the order of 101 comes first, so dropping the first row leaves
    // what must remain: the order of 102.
    EXPECT_EQ(Snapshot(main_->Db(), "ZLECENIA"), std::vector<std::string>(before.at("ZLECENIA").begin() + 1,
                                                                          before.at("ZLECENIA").end()));
    EXPECT_GT(RowsOfStay(main_->Db(), 102), 0);
}

TEST_F(Przenoszenie, ACancelledRunIsFinishedByTheNextOne)
{
    for (std::int64_t s = 101; s <= 103; ++s)
        ClinicStay(main_->Db(), 7, s, 2019, s * 100);
    int polls = 0;
    LicznikiDoArchiwum first;
    first.odczytano = first.przeniesiono = 1;
    // The first poll answers false and the second true, so exactly one stay is moved and the
    // cancelled one is not counted as read.
    EXPECT_EQ(Run(2019, 2019, [&] { return ++polls > 1; }), first);
    LicznikiDoArchiwum rest;
    rest.odczytano = rest.przeniesiono = 2;
    // The moved stay is no longer in the working database, so the next run finds the other two
    // without any saved position; a third run finds none.
    EXPECT_EQ(Run(2019, 2019), rest);
    EXPECT_EQ(Run(2019, 2019), LicznikiDoArchiwum{});
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY"), 0);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY"), 3);
}

TEST_F(Przenoszenie, AFailedMainCommitLeavesTheStayOnlyInTheWorkingDatabaseAndARerunMovesItOnce)
{
    ClinicStay(main_->Db(), 7, 101, 2019, 1000);
    const auto before = SnapshotAll(main_->Db());
    // The working database refuses any commit that would lose the stay.
    main_->Db().ExecuteImmediate("CREATE EXCEPTION E_TEST_COMMIT 'commit refused'");
    // The opposite of a trigger that forbids a restore: it objects when stay 101 is gone. The stay
    // is present now, so creating the trigger commits.
    main_->Db().ExecuteImmediate("CREATE TRIGGER T_TEST_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                                 "IF (NOT EXISTS (SELECT 1 FROM POBYTY WHERE KLUCZ = 101)) THEN "
                                 "EXCEPTION E_TEST_COMMIT; END");
    Reconnect();
    EXPECT_THROW(Run(2019, 2019), std::exception);
    EXPECT_FALSE(module_->InTransaction());
    // Nothing may be missing here or left over in the archive, which was empty before the run.
    EXPECT_EQ(SnapshotAll(main_->Db()), before);
    for (const ParaArchiwum& p : kParyArchiwum)
        EXPECT_EQ(Count(archive_->Db(), std::string("SELECT COUNT(*) FROM ") + p.tabela), 0) << p.tabela;

    // The rollback brought the stay back, so the trigger allows this commit.
    main_->Db().ExecuteImmediate("DROP TRIGGER T_TEST_COMMIT");
    Reconnect();
    LicznikiDoArchiwum moved;
    moved.odczytano = moved.przeniesiono = 1;
    EXPECT_EQ(Run(2019, 2019), moved);
    EXPECT_EQ(RowsOfStay(main_->Db(), 101), 0);
    EXPECT_EQ(Stays(archive_->Db(), 101), 1);
}

TEST(PrzenoszeniePolaczenie, WithoutTheArchiveNothingIsRead)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase main(DbTarget::Embedded, options);
    TdmDataBase session;
    session.Connect(main.Options());
    TdmArchiwum none(session, "");
    TPrzenoszenieDoArchiwum run(session, none);
    int polls = 0;
    // Would cancel at the first poll; the count of zero below proves that the missing archive is
    // noticed before any poll.
    run.Przerwano = [&] { return ++polls > 0; };
    try {
        run.Wykonaj(2019, 2019, 2026);
        FAIL() << "ran";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kBrakDostepuDoDanychArchiwalnych);
    }
    EXPECT_EQ(polls, 0);
    // The counters are still at their initial values, so no stay was read before the error.
    EXPECT_EQ(run.Liczniki(), LicznikiDoArchiwum{});
}

} // namespace
