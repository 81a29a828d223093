// The upgrade that gives the firms' standing contracts all their columns,
// over a database made by every earlier script and holding what the early
// tables kept: the early validity columns hand over their values and go,
// standing items stored without their contract keep their price item, and
// a second run changes nothing.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace qel;
namespace fs = std::filesystem;

namespace {

std::string Value(Connection& c, const std::string& sql)
{
    Transaction t(c, {TransactionMode::ReadOnly});
    return QueryValue(t, sql).AsString();
}

void Exec(Connection& c, const std::string& sql)
{
    Transaction t(c);
    ExecuteSql(t, sql);
    t.Commit();
}

std::string TekstSkryptu(const fs::path& plik)
{
    std::ifstream in(plik.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped script that completes the contract tables (the one making
// the index of the contract numbers).
fs::path SkryptUmow()
{
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    for (const auto& e : fs::directory_iterator(shipped)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("B17_", 0) == 0 && TekstSkryptu(e.path()).find("CREATE INDEX UMOWYSTALE_NUMER") != std::string::npos)
            return e.path();
    }
    return {};
}

// The columns of the contract tables, their indexes and rows.
std::string Obraz(Connection& c)
{
    std::string obraz;
    Transaction t(c, {TransactionMode::ReadOnly});
    auto lines = [&](const std::string& sql) {
        Statement st(t, sql);
        ResultSet rs = st.Open();
        while (rs.Next()) {
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                obraz += rs.Value(i).AsString() + "|";
            obraz += "\n";
        }
    };
    lines("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, "
          "F.RDB$FIELD_SCALE, RF.RDB$NULL_FLAG FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
          "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME IN ('UMOWYSTALE', "
          "'DEFINICJEUMOWSTALYCH', 'SPECYFIKACJAUMOWY', 'PAKIETYUMOWY') ORDER BY 1, 2");
    lines("SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME IN "
          "('UMOWYSTALE', 'DEFINICJEUMOWSTALYCH', 'SPECYFIKACJAUMOWY', 'PAKIETYUMOWY') ORDER BY 1, S.RDB$FIELD_POSITION");
    lines("SELECT KLUCZ, WERSJA, DATA_POCZ, DATA_KON FROM UMOWYSTALE ORDER BY 1, 2");
    lines("SELECT UMOWA, WERSJA, LP, POZYCJACENNIKA FROM SPECYFIKACJAUMOWY ORDER BY 1, 2, 3");
    return obraz;
}

} // namespace

TEST(UmowyUpgrade, TheEarlyValidityColumnsHandOverTheirValuesAndTheTablesGetTheirColumns)
{
    const fs::path skrypt = SkryptUmow();
    ASSERT_FALSE(skrypt.empty());
    const std::string nazwa = skrypt.filename().string();
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    const fs::path before = fs::path(test::PrivateTempDir()) / "przed-umowy";
    fs::create_directories(before);
    for (const auto& e : fs::directory_iterator(shipped)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && (name.rfind("B1", 0) != 0 || name < nazwa))
            fs::copy_file(e.path(), before / name, fs::copy_options::overwrite_existing);
    }
    ConnectionOptions options;
    options.database = (fs::path(test::PrivateTempDir()) / "umowy.fdb").string();
    options.charset = "UTF8";
    Connection c(options);
    CreateDatabaseWithScript(c, before.string(), false);
    if (!c.Connected())
        c.Connect();
    UpgradeDatabase(c, before.string());

    // What the early tables kept: validity under the early columns, under
    // both, a standing item that is only a price item, a package and a
    // register with a long symbol.
    Exec(c, "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_OD, DATA_DO) VALUES (1, 1, 7, '2020-01-01', "
            "'2020-12-31')");
    Exec(c, "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_OD, DATA_POCZ) VALUES (1, 2, 7, '2021-01-01', "
            "'2021-02-01')");
    Exec(c, "INSERT INTO SPECYFIKACJAUMOWY (POZYCJACENNIKA) VALUES (5)");
    Exec(c, "INSERT INTO SPECYFIKACJAUMOWY (POZYCJACENNIKA) VALUES (6)");
    Exec(c, "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 1, 'P1', 'Podstawowy')");
    Exec(c, "INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT) VALUES (3, 'ABONAMENTY')");

    UpgradeDatabase(c, shipped.string());
    EXPECT_EQ(Value(c, "SELECT LIST(W, ' ') FROM (SELECT KLUCZ || '/' || WERSJA || ':' || CAST(DATA_POCZ AS DATE) || "
                       "'..' || COALESCE(CAST(CAST(DATA_KON AS DATE) AS VARCHAR(10)), '') || ':' || ROK || ':' || "
                       "DEFINICJA AS W FROM UMOWYSTALE ORDER BY KLUCZ, WERSJA)"),
              "1/1:2020-01-01..2020-12-31:0:0 1/2:2021-02-01..:0:0");
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'UMOWYSTALE' AND "
                       "RDB$FIELD_NAME IN ('DATA_OD', 'DATA_DO')"),
              "0");
    EXPECT_EQ(Value(c, "SELECT LIST(W, ' ') FROM (SELECT UMOWA || ':' || WERSJA || ':' || LP || ':' || POZYCJACENNIKA "
                       "AS W FROM SPECYFIKACJAUMOWY ORDER BY LP)"),
              "0:0:1:5 0:0:2:6");
    EXPECT_EQ(Value(c, "SELECT IDENT || '|' || NAZWA FROM PAKIETYUMOWY"), "P1|Podstawowy");
    EXPECT_EQ(Value(c, "SELECT IDENT FROM DEFINICJEUMOWSTALYCH"), "ABONAMENTY") << "the wider symbol stays";
    // The columns each table has.
    EXPECT_EQ(Value(c, "SELECT LIST(TRIM(RDB$RELATION_NAME) || '=' || N, ' ') FROM (SELECT RDB$RELATION_NAME, "
                       "COUNT(*) AS N FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME IN ('UMOWYSTALE', "
                       "'DEFINICJEUMOWSTALYCH', 'SPECYFIKACJAUMOWY', 'PAKIETYUMOWY') GROUP BY 1 ORDER BY 1)"),
              "DEFINICJEUMOWSTALYCH=7 PAKIETYUMOWY=8 SPECYFIKACJAUMOWY=21 UMOWYSTALE=25");
    // The keys and indexes.
    EXPECT_THROW(Exec(c, "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP) VALUES (0, 0, 1)"), std::exception);
    EXPECT_THROW(Exec(c, "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA) VALUES (1, 1)"), std::exception);
    EXPECT_EQ(Value(c, "SELECT LIST(N, ' ') FROM (SELECT TRIM(I.RDB$INDEX_NAME) || ':' || (SELECT LIST(TRIM("
                       "S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) AS N "
                       "FROM RDB$INDICES I WHERE I.RDB$INDEX_NAME IN ('UMOWYSTALE_NUMER', 'UMOWYSTALE_FIRMA_DATA') "
                       "ORDER BY 1)"),
              "UMOWYSTALE_FIRMA_DATA:FIRMA,DATA_POCZ UMOWYSTALE_NUMER:DEFINICJA,ROK,NR_DOKUM");
    // A contract written without its year and register, as the readers do.
    Exec(c, "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (2, 1, 8, '2024-01-01')");
    EXPECT_EQ(Value(c, "SELECT ROK || '|' || DEFINICJA FROM UMOWYSTALE WHERE KLUCZ = 2"), "0|0");

    // Run again over a database that has everything: nothing changes.
    const std::string przed = Obraz(c);
    RunScriptText(c, nazwa, TekstSkryptu(skrypt));
    EXPECT_EQ(Obraz(c), przed);
}
