// The schedule tables as the upgrade leaves them: the schedules, week rows,
// duty definitions and person's schedules made before stay with the values
// a new one gets, the columns come, one week row per week type is kept by
// the database (a schedule holding two stops the upgrade, nothing removed),
// a definition written without a key gets one, and a fresh database has the
// same columns.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace qel;
using qel::test::Exec;
using qel::test::Rows;
namespace fs = std::filesystem;

namespace {

using V = std::vector<std::string>;

void ExpectScheduleColumns(Connection& c)
{
    const std::pair<const char*, const char*> tabele[] = {
        {"DEF_ANGAZY", "GRAFIK KLUCZ NAZWA"},
        {"DEF_DYZURU", "BUDYNEK DOPORTALU DZIEN GODZ_OD GRAFIK_TYG ILOSC_GODZ JEDNORAZOWO KLUCZ LIMIT_W LOKAL LP_START "
                       "OPIS TYP_DYZURU UTWORZONO UTWORZYL VIDEO_LIVI ZAKLAD ZAOKRAGLENIEMINUT ZMIENIAL ZMIENIANO "
                       "ZNANYLEKARZ"},
        {"GRAFIK", "INDYWIDUALNY KLUCZ NAZWA TYP_GRAFIKU UTWORZONO UTWORZYL WAZNY_OD WERSJA ZMIENIAL ZMIENIANO"},
        {"GRAFIK_TYGODNIOWY", "GRAFIK KLUCZ TYP_TYGODNIA UTWORZONO UTWORZYL ZMIENIAL ZMIENIANO"},
        {"OSOBA_GRAF", "ANGAZ GRAFIK OSOBA UTWORZONO UTWORZYL WAZNY_OD ZMIENIAL ZMIENIANO"}};
    V expected;
    for (const auto& [tabela, kolumny] : tabele) {
        std::istringstream in(kolumny);
        for (std::string k; in >> k;)
            expected.push_back(std::string(tabela) + "|" + k);
    }
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                      "WHERE RDB$RELATION_NAME IN ('GRAFIK', 'GRAFIK_TYGODNIOWY', 'DEF_DYZURU', 'OSOBA_GRAF', "
                      "'DEF_ANGAZY') ORDER BY 1, 2"),
              expected);
    // Required: the schedule's version and first day, the employment.
    EXPECT_EQ(Rows(c, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                      "WHERE RDB$FIELD_NAME IN ('WERSJA', 'WAZNY_OD', 'ANGAZ') AND RDB$NULL_FLAG = 1 "
                      "AND RDB$RELATION_NAME IN ('GRAFIK', 'OSOBA_GRAF') ORDER BY 1, 2"),
              (V{"GRAFIK|WAZNY_OD", "GRAFIK|WERSJA", "OSOBA_GRAF|ANGAZ"}));
}

std::string FirstDayOfThisMonth()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-01", local.tm_year + 1900, local.tm_mon + 1);
    return text;
}

class GrafikiUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        script = qel::test::UpdaterScriptContaining("'DEF_DYZURU', 'VIDEO_LIVI'");
        ASSERT_FALSE(script.empty());
        ConnectionOptions o;
        o.database = (fs::path(qel::test::PrivateTempDir()) /
                      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".fdb"))
                         .string();
        c = std::make_unique<Connection>(o);
        folder = qel::test::ScriptsBefore("skrypty-grafikow", script);
        CreateDatabaseWithScript(*c, folder.string(), false);
        UpgradeDatabase(*c, folder.string());
        Exec(*c, "INSERT INTO GRAFIK (KLUCZ, NAZWA) VALUES (1, 'Poradnia')");
        Exec(*c, "INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (10, 1, 5)");
        Exec(*c, "INSERT INTO DEF_DYZURU (KLUCZ, GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU) "
                 "VALUES (100, 10, 1, '08:00', '04:00', 'POR')");
        Exec(*c, "INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) VALUES (1, 7, NULL)");
        Exec(*c, "INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) VALUES (1, 8, 3)");
    }
    std::string script;
    fs::path folder;
    std::unique_ptr<Connection> c;
};

TEST_F(GrafikiUpgrade, TheRowsStayWithTheValuesANewScheduleGetsAndTheColumnsCome)
{
    qel::test::AddScript(folder, script);
    EXPECT_EQ(UpgradeDatabase(*c, folder.string()), 1);
    ExpectScheduleColumns(*c);
    EXPECT_EQ(Rows(*c, "SELECT KLUCZ, NAZWA, WERSJA, TYP_GRAFIKU, CAST(WAZNY_OD AS DATE), INDYWIDUALNY FROM GRAFIK"),
              (V{"1|Poradnia|1|1|" + FirstDayOfThisMonth() + "|0"}));
    EXPECT_EQ(Rows(*c, "SELECT GRAFIK, OSOBA, ANGAZ, WAZNY_OD FROM OSOBA_GRAF ORDER BY OSOBA"),
              (V{"1|7|0|-", "1|8|3|-"}));
    EXPECT_EQ(Rows(*c, "SELECT KLUCZ, GRAFIK_TYG, DZIEN, TYP_DYZURU, DOPORTALU, VIDEO_LIVI FROM DEF_DYZURU"),
              (V{"100|10|1|POR|-|-"}));

    // A second row of the week type in the schedule is refused; another
    // schedule may have it.
    EXPECT_THROW(Exec(*c, "INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (11, 1, 5)"), Error);
    Exec(*c, "INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (12, 2, 5)");
    EXPECT_EQ(Rows(*c, "SELECT KLUCZ, GRAFIK, TYP_TYGODNIA FROM GRAFIK_TYGODNIOWY ORDER BY KLUCZ"),
              (V{"10|1|5", "12|2|5"}));

    // A schedule and a person's schedule written as the rosters write them
    // get the values a new one gets.
    Exec(*c, "INSERT INTO GRAFIK (KLUCZ, NAZWA) VALUES (2, 'Gabinet')");
    Exec(*c, "INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA) VALUES (2, 9)");
    EXPECT_EQ(Rows(*c, "SELECT KLUCZ, WERSJA, TYP_GRAFIKU, CAST(WAZNY_OD AS DATE), INDYWIDUALNY FROM GRAFIK "
                       "WHERE KLUCZ = 2"),
              (V{"2|1|1|" + FirstDayOfThisMonth() + "|0"}));
    EXPECT_EQ(Rows(*c, "SELECT ANGAZ FROM OSOBA_GRAF WHERE OSOBA = 9"), (V{"0"}));

    // A definition written without a key gets one of the general keys.
    Exec(*c, "INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ) VALUES (10, 2, '08:00', '04:00')");
    EXPECT_EQ(Rows(*c, "SELECT COUNT(*) FROM DEF_DYZURU WHERE DZIEN = 2 AND KLUCZ > 0 AND KLUCZ <> 100"), (V{"1"}));
}

TEST_F(GrafikiUpgrade, TwoRowsOfOneWeekTypeStopTheUpgradeAndStay)
{
    Exec(*c, "INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (11, 1, 5)");
    qel::test::AddScript(folder, script);
    try {
        UpgradeDatabase(*c, folder.string());
        ADD_FAILURE() << "the upgrade went on";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Tabela GRAFIK_TYGODNIOWY: grafik 1 ma kilka wierszy typu tygodnia 5; "
                                             "pozostaw jeden i powtórz aktualizację"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Rows(*c, "SELECT KLUCZ, GRAFIK, TYP_TYGODNIA FROM GRAFIK_TYGODNIOWY ORDER BY KLUCZ"),
              (V{"10|1|5", "11|1|5"}));
    // Once one is removed the upgrade goes through.
    Exec(*c, "DELETE FROM GRAFIK_TYGODNIOWY WHERE KLUCZ = 11");
    EXPECT_EQ(UpgradeDatabase(*c, folder.string()), 1);
    ExpectScheduleColumns(*c);
}

TEST(GrafikiFresh, AFreshDatabaseHasTheSameColumns)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    ExpectScheduleColumns(db.Db());
}

} // namespace
