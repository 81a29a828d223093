// The fixed-asset tables as the upgrade leaves them: a database made before
// holds rows of the small asset table and keeps them; the asset record's
// columns, the new tables with their keys and indexes, the key procedures and
// the parent-unit procedure come, and a fresh database has the same form.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qel;
using qel::test::Exec;
using qel::test::IndexColumns;
using qel::test::PrimaryKey;
using qel::test::Rows;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSkrypt = "B17_67_68.sql";

// Type code, character length, scale and required flag of one column.
std::string Column(Connection& c, const std::string& table, const std::string& column)
{
    const auto rows =
        Rows(c, "SELECT F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_SCALE, 0), "
                "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '" +
                    table + "' AND RF.RDB$FIELD_NAME = '" + column + "'");
    return rows.empty() ? "brak" : rows.front();
}

std::string ColumnCount(Connection& c, const std::string& table)
{
    return Rows(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" + table + "'").front();
}

using V = std::vector<std::string>;

// What every main database has after the upgrade, old or fresh.
void ExpectAssetForm(Connection& c)
{
    // Integer 8, text 37, timestamp 35, double 27, exact decimal 16 with scale -2, text blob 261.
    struct Kolumna {
        const char* tabela;
        const char* kolumna;
        const char* postac;
    };
    const Kolumna kolumny[] = {
        {"SRODKITRWALE", "KLUCZ", "8|0|0|1"},
        {"SRODKITRWALE", "NR_INWENT", "37|30|0|0"},
        {"SRODKITRWALE", "NR_FABRYCZNY", "37|40|0|0"},
        {"SRODKITRWALE", "KSIEGOWOSC", "37|15|0|0"},
        {"SRODKITRWALE", "POLOZENIE", "37|60|0|0"},
        {"SRODKITRWALE", "DATA_ZAK", "35|0|0|0"},
        {"SRODKITRWALE", "STAWKA", "27|0|0|0"},
        {"SRODKITRWALE", "PRZYSPIESZENIE1", "27|0|0|0"},
        {"SRODKITRWALE", "WART_BIEZACA", "16|0|-2|0"},
        {"SRODKITRWALE", "AMORT_BO1", "16|0|-2|0"},
        {"SRODKITRWALE", "BL_POPRAWA", "37|1|0|0"},
        {"SRODKITRWALE", "DANE", "261|0|0|0"},
        {"SRODKITRWALE", "ZMIENIANO", "35|0|0|0"},
        {"SRODKIKONCAROKU", "ROK", "8|0|0|1"},
        {"SRODKIKONCAROKU", "DANE", "261|0|0|0"},
        {"KLASYFIKACJASRODKOW", "KST", "37|10|0|1"},
        {"KLASYFIKACJASRODKOW", "NAZWA", "37|60|0|0"},
        {"KONTASRODKOW", "KLUCZE", "37|106|0|0"},
        {"KONTASRODKOW", "PROCENT", "27|0|0|0"},
        {"DOKUMENTYSRODKOW", "TYP_DOKUM", "37|5|0|0"},
        {"DOKUMENTYSRODKOW", "AROZCHOD1", "16|0|-2|0"},
        {"POZYCJEDOKSRODKOW", "WKOREKTA1", "16|0|-2|0"},
        {"POZYCJEDOKSRODKOW", "STAREPOLOZENIE", "37|60|0|0"},
        {"POZYCJEDOKSRODKOW", "SRODEKPRZENIESIONY", "8|0|0|0"},
        {"INWENTARYZACJASRODKOW", "NR_DOKUM", "37|15|0|0"},
        {"POZYCJEINWSRODKOW", "INNYSRODEK", "37|100|0|0"},
        {"POZYCJEINWSRODKOW", "WARTOSC", "16|0|-2|0"},
    };
    for (const Kolumna& k : kolumny)
        EXPECT_EQ(Column(c, k.tabela, k.kolumna), k.postac) << k.tabela << "." << k.kolumna;
    // The whole shape: the four old columns and 56 new; the other tables as made.
    EXPECT_EQ(ColumnCount(c, "SRODKITRWALE"), "60");
    EXPECT_EQ(ColumnCount(c, "SRODKIKONCAROKU"), "3");
    EXPECT_EQ(ColumnCount(c, "KLASYFIKACJASRODKOW"), "3");
    EXPECT_EQ(ColumnCount(c, "KONTASRODKOW"), "15");
    EXPECT_EQ(ColumnCount(c, "DOKUMENTYSRODKOW"), "28");
    EXPECT_EQ(ColumnCount(c, "POZYCJEDOKSRODKOW"), "39");
    EXPECT_EQ(ColumnCount(c, "INWENTARYZACJASRODKOW"), "12");
    EXPECT_EQ(ColumnCount(c, "POZYCJEINWSRODKOW"), "14");

    EXPECT_EQ(PrimaryKey(c, "SRODKIKONCAROKU"), (V{"KLUCZ", "ROK"}));
    EXPECT_EQ(PrimaryKey(c, "KLASYFIKACJASRODKOW"), (V{"GRUPA", "KST"}));
    EXPECT_EQ(PrimaryKey(c, "KONTASRODKOW"), (V{"SRODEKTRWALY", "ROK", "LP"}));
    EXPECT_EQ(PrimaryKey(c, "DOKUMENTYSRODKOW"), (V{"KLUCZ"}));
    EXPECT_EQ(PrimaryKey(c, "POZYCJEDOKSRODKOW"), (V{"DOKUMENT", "POZYCJA"}));
    EXPECT_EQ(PrimaryKey(c, "INWENTARYZACJASRODKOW"), (V{"KLUCZ"}));
    EXPECT_EQ(PrimaryKey(c, "POZYCJEINWSRODKOW"), (V{"DOKUMENT", "POZYCJA"}));
    EXPECT_EQ(PrimaryKey(c, "BLOKADY_SRODKOW"), (V{"NUMER"}));

    EXPECT_EQ(IndexColumns(c, "SRODKITRWALE_SRODEK"), (V{"SRODEK"}));
    EXPECT_EQ(IndexColumns(c, "SRODKITRWALE_ZAKLAD"), (V{"ZAKLAD", "POLOZENIE"}));
    EXPECT_EQ(IndexColumns(c, "SRODKITRWALE_NR_INWENT"), (V{"NR_INWENT"}));
    EXPECT_EQ(IndexColumns(c, "SRODKITRWALE_ZESTAW"), (V{"ZESTAW"}));
    EXPECT_EQ(IndexColumns(c, "POZYCJEDOKSRODKOW_SRODEK"), (V{"SRODEKWEWIDENCJI"}));
    EXPECT_EQ(IndexColumns(c, "POZYCJEDOKSRODKOW_PRZENIESIONY"), (V{"SRODEKPRZENIESIONY"}));
    EXPECT_EQ(IndexColumns(c, "DOKUMENTYSRODKOW_OKRES"), (V{"ROK", "MIESIAC", "TYP_NALICZENIA", "TYP_DOKUM"}));
    EXPECT_EQ(IndexColumns(c, "POZYCJEINWSRODKOW_SRODEK"), (V{"SRODEKWEWIDENCJI"}));

    // A number's lock row is made once, however often it is asked for.
    Exec(c, "EXECUTE PROCEDURE BLOKADA_NUMERU_SRODKA('ST/9')");
    Exec(c, "EXECUTE PROCEDURE BLOKADA_NUMERU_SRODKA('ST/9')");
    EXPECT_EQ(Rows(c, "SELECT NUMER FROM BLOKADY_SRODKOW"), (V{"ST/9"}));
    // The parent unit, or the unit itself without one.
    Exec(c, "INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (9001, 'Przychodnia')");
    Exec(c, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (9002, 'Gabinet EKG', 9001)");
    EXPECT_EQ(Rows(c, "SELECT KLUCZ FROM ZAKLADY_NADRZEDNE(9002)"), (V{"9001"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ FROM ZAKLADY_NADRZEDNE(9001)"), (V{"9001"}));
}

} // namespace

TEST(SrodkiTrwaleUpgrade, TheSmallTablesRowsStayAndTheRegistersFormComes)
{
    ConnectionOptions o;
    o.database = (fs::path(qel::test::PrivateTempDir()) / "srodki.fdb").string();
    Connection c(o);
    const fs::path folder = qel::test::ScriptsBefore("skrypty-srodkow", kSkrypt);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    // Rows of the four-column table, one with a 30-character number.
    Exec(c, "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, DOSTAWCA) VALUES (5, 50, 'ST/2019/0001', 7)");
    Exec(c, "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, DOSTAWCA) VALUES (12, 51, "
            "'WYP/PORADNIA/KARDIOLOGIA/00012', NULL)");
    Exec(c, "INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (30, '          OT/1')");

    qel::test::AddScript(folder, kSkrypt);
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, SRODEK, NR_INWENT, DOSTAWCA, ILOSC, WART_BIEZACA FROM SRODKITRWALE ORDER BY KLUCZ"),
              (V{"5|50|ST/2019/0001|7|-|-", "12|51|WYP/PORADNIA/KARDIOLOGIA/00012|-|-|-"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ, TRIM(NR_DOKUM) FROM DOKUMENTYSRODKOW"), (V{"30|OT/1"}));
    // The key procedures draw above the keys there.
    EXPECT_EQ(Rows(c, "SELECT KLUCZ FROM DAJ_SRODKITRWALE"), (V{"13"}));
    EXPECT_EQ(Rows(c, "SELECT KLUCZ FROM DAJ_DOKUMENTYSRODKOW"), (V{"31"}));
    // Money keeps its cents exactly.
    Exec(c, "UPDATE SRODKITRWALE SET WART_BIEZACA = 1234567.89 WHERE KLUCZ = 5");
    EXPECT_EQ(Rows(c, "SELECT WART_BIEZACA FROM SRODKITRWALE WHERE KLUCZ = 5"), (V{"1234567.89"}));
    ExpectAssetForm(c);
}

TEST(SrodkiTrwaleUpgrade, AFreshDatabaseHasTheSameForm)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    ExpectAssetForm(db.Db());
    EXPECT_EQ(Rows(db.Db(), "SELECT KLUCZ FROM DAJ_SRODKITRWALE"), (V{"1"}));
}
