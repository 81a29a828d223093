// Auxiliary records on a database made by the updater's scripts: entered
// values, values computed by the definition's stored SELECT, proration of
// monthly values and the checks the stored SELECT passes before it runs.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelEwidencjaPomocnicza.h"
#include "QelFirebird.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Doubles the entered record BAZA of the months asked for.
const char* const kPodwojonaBaza =
    "SELECT E.ZAKLAD, SUM(E.ILOSC) * 2 FROM EWIDENCJAPOMOCNICZA E\n"
    "WHERE E.IDENT = 'BAZA' AND E.ROK = :rok AND E.MIESIAC BETWEEN :od AND :do\n"
    "GROUP BY E.ZAKLAD";
// Would empty a table if it ever ran.
const char* const kWrogie = "SELECT ZAKLAD, ILOSC FROM EWIDENCJAPOMOCNICZA; DELETE FROM EWIDENCJAPOMOCNICZA";

class Ewidencja : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        q_.SetProvider(&system_->GeneralProvider());
        // BAZA, monthly, entered: unit 5 has 31 in January and 10 in March,
        // unit 6 has 62 in January.
        Definicja("BAZA", "M", "/", "");
        Wpis(5, 2024, 1, 31);
        Wpis(5, 2024, 3, 10);
        Wpis(6, 2024, 1, 62);
    }
    void TearDown() override
    {
        q_.Close();
        q_.SetProvider(nullptr);
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    void Definicja(const std::string& ident, const std::string& typ, const std::string& pobieranie,
                   const std::string& opis)
    {
        Exec("INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, TYP, POBIERANIE, OPIS) VALUES (?, ?, ?, ?)",
             {Variant(ident), Variant(typ), Variant(pobieranie), opis.empty() ? Variant() : Variant(opis)});
    }
    void Wpis(int zaklad, int rok, int miesiac, double ilosc, const std::string& ident = "BAZA")
    {
        Exec("INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES (?, ?, ?, ?, ?, ?)",
             {Variant(++klucz_), Variant(ident), Variant(zaklad), Variant(rok), Variant(miesiac), Variant(ilosc)});
    }
    std::string Blad(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelClientDataSet q_;
    int klucz_ = 0;
};

TDateTime D(int r, int m, int d) { return EncodeDate(r, m, d); }

} // namespace

TEST_F(Ewidencja, EnteredMonthlyValuesAreProratedByDays)
{
    struct Case {
        const char* name;
        std::int64_t zaklad;
        bool proporcjonalnie;
        TDateTime od, kon;   // kon exclusive
        double wynik;
    };
    const Case cases[] = {
        {"half of January: 31 * 15 / 31", 5, true, D(2024, 1, 1), D(2024, 1, 16), 15},
        {"the same without proration", 5, false, D(2024, 1, 1), D(2024, 1, 16), 31},
        {"whole January", 5, true, D(2024, 1, 1), D(2024, 2, 1), 31},
        {"whole first quarter", 5, true, D(2024, 1, 1), D(2024, 4, 1), 41},
        {"January 1 to March 15 of 91 days", 5, true, D(2024, 1, 1), D(2024, 3, 16), 41.0 * 75 / 91},
        {"February alone: nothing entered", 5, true, D(2024, 2, 1), D(2024, 3, 1), 0},
        {"another unit", 6, true, D(2024, 1, 1), D(2024, 2, 1), 62},
        {"a unit without values", 7, true, D(2024, 1, 1), D(2024, 2, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "BAZA", c.zaklad, c.proporcjonalnie, c.od, c.kon), c.wynik)
            << c.name;
    // The sum over units is always prorated.
    EXPECT_DOUBLE_EQ(SumaEwidencjiPomocniczej(q_, "BAZA", D(2024, 1, 1), D(2024, 1, 16)), 45);
    EXPECT_DOUBLE_EQ(SumaEwidencjiPomocniczej(q_, "BAZA", D(2024, 1, 1), D(2024, 4, 1)), 103);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "BRAK", 5, true, D(2024, 1, 1), D(2024, 2, 1)), 0)
        << "no definition";
}

TEST_F(Ewidencja, APeriodMustLieInOneYear)
{
    EXPECT_NO_THROW(WartoscEwidencjiPomocniczej(q_, "BAZA", 5, true, D(2024, 12, 1), D(2025, 1, 1)));
    for (const auto& f : {std::function<void()>([&] {
                              WartoscEwidencjiPomocniczej(q_, "BAZA", 5, true, D(2024, 12, 1), D(2025, 1, 2));
                          }),
                          std::function<void()>([&] { SumaEwidencjiPomocniczej(q_, "BAZA", D(2024, 12, 1), D(2025, 1, 2)); })})
        EXPECT_EQ(Blad(f), "Ewidencja pomocnicza tylko w ramach roku");
}

TEST_F(Ewidencja, TheStoredSelectRunsOnlyWhenTheDefinitionSaysSo)
{
    // "/": entered values first, the statement when a unit has none.
    Definicja("LUB", "M", "/", kPodwojonaBaza);
    Wpis(5, 2024, 1, 4, "LUB");
    // "B": the statement only, entered values ignored.
    Definicja("BAZY", "M", "B", kPodwojonaBaza);
    Wpis(5, 2024, 1, 4, "BAZY");
    // "E": entered values only; a statement that may not run is never read.
    Definicja("WPIS", "M", "E", kWrogie);
    Wpis(5, 2024, 1, 4, "WPIS");
    const TDateTime od = D(2024, 1, 1), kon = D(2024, 2, 1);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "LUB", 5, true, od, kon), 4);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "LUB", 6, true, od, kon), 124);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "BAZY", 5, true, od, kon), 62);
    EXPECT_DOUBLE_EQ(SumaEwidencjiPomocniczej(q_, "BAZY", od, kon), 186);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "WPIS", 5, true, od, kon), 4);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "WPIS", 6, true, od, kon), 0);
    EXPECT_DOUBLE_EQ(SumaEwidencjiPomocniczej(q_, "WPIS", D(2024, 2, 1), D(2024, 3, 1)), 0);
    OtworzEwidencjePomocnicza(q_, "WPIS", 2024, 2, 2);
    EXPECT_FALSE(q_.Active());
    // The same statement where it would run: refused before it reaches the database.
    Definicja("WROGA", "M", "/", kWrogie);
    EXPECT_EQ(Blad([&] { WartoscEwidencjiPomocniczej(q_, "WROGA", 5, true, od, kon); }),
              "Zapytanie SQL zawiera niedozwolony znak: ;");
    q_.QuickExecSQL("SELECT COUNT(*) AS ILE FROM EWIDENCJAPOMOCNICZA");
    EXPECT_EQ(q_.FieldByName("ILE").AsInteger(), 6);
}

TEST_F(Ewidencja, OtherTypesTakeTheirOwnArguments)
{
    // "S": one value, no month condition, a statement without parameters.
    Definicja("STALA", "S", "/", "SELECT E.ZAKLAD, 100 FROM EWIDENCJAPOMOCNICZA E WHERE E.IDENT = 'BAZA'");
    Wpis(6, 2020, 7, 3, "STALA");
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "STALA", 6, true, D(2024, 1, 1), D(2024, 1, 16)), 3);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "STALA", 5, true, D(2024, 1, 1), D(2024, 1, 16)), 100)
        << "a constant value is never prorated";
    // "O": always computed, the period as dates (end exclusive).
    Definicja("OKRES", "O", "E",
              "SELECT ZAKLAD, COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE DATA_REJ >= :od AND DATA_REJ < :do "
              "GROUP BY ZAKLAD");
    Wpis(5, 2024, 3, 50, "OKRES");
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ZAKLAD, DATA_REJ) VALUES (1, 5, '2024-03-10')");
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ZAKLAD, DATA_REJ) VALUES (2, 5, '2024-03-31 18:00')");
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ZAKLAD, DATA_REJ) VALUES (3, 5, '2024-04-01')");
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "OKRES", 5, true, D(2024, 3, 1), D(2024, 4, 1)), 2);
    EXPECT_DOUBLE_EQ(WartoscEwidencjiPomocniczej(q_, "OKRES", 5, true, D(2024, 3, 11), D(2024, 4, 2)), 2);
    // A statement must give the unit and the value.
    Definicja("JEDNA", "S", "B", "SELECT ZAKLAD FROM EWIDENCJAPOMOCNICZA");
    EXPECT_EQ(Blad([&] { SumaEwidencjiPomocniczej(q_, "JEDNA", D(2024, 1, 1), D(2024, 2, 1)); }),
              "Zapytanie ewidencji pomocniczej musi zwracać zakład i wartość");
}

TEST_F(Ewidencja, OpeningGivesEnteredRowsOrTheStatementsRows)
{
    OtworzEwidencjePomocnicza(q_, "BAZA", 2024, 1, 3);
    ASSERT_TRUE(q_.Active());
    EXPECT_EQ(q_.RecordCount(), 3);
    EXPECT_EQ(q_.Fields(0).FieldName(), "ZAKLAD");
    // No entered rows: the statement's rows, months bound.
    Definicja("LICZ", "M", "/", kPodwojonaBaza);
    OtworzEwidencjePomocnicza(q_, "LICZ", 2024, 3, 3);
    ASSERT_TRUE(q_.Active());
    ASSERT_EQ(q_.RecordCount(), 1);
    EXPECT_EQ(q_.Fields(0).AsInteger(), 5);
    EXPECT_DOUBLE_EQ(q_.Fields(1).AsFloat(), 20);
    // Computed-only and period types, and an unknown record, leave it closed.
    Definicja("BAZY", "M", "B", kPodwojonaBaza);
    Definicja("OKRES", "O", "/", kPodwojonaBaza);
    for (const char* ident : {"BAZY", "OKRES", "BRAK"}) {
        OtworzEwidencjePomocnicza(q_, ident, 2024, 1, 3);
        EXPECT_FALSE(q_.Active()) << ident;
    }
}
