// Saved conditions against a real main database: stored in WARUNKI_FR and
// run only as a read-only filter over a list.
#include "QelClientDataSet.h"
#include "QelConditionQuery.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSqlConditionStore.h"
#include "QelSqlProvider.h"
#include "support/QtTestApp.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// Gives each test a temporary database of its own with the main schema, which holds WARUNKI_FR,
// plus a small list to filter. The helpers that add a visits table and a sequence are called only
// by the tests that need them.
class ConditionsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        Transaction t(db->Db());
        ExecuteSql(t, "CREATE TABLE LISTA_TEST (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(30), WIEK INTEGER)");
        // Firebird lets the new table be used only after the transaction that created it has
        // committed, hence a second transaction for the rows.
        t.Commit();
        Transaction fill(db->Db());
        // Ages are ten times the key, 10 to 60, and names run from "Osoba 1" to "Osoba 6"; the
        // expected row counts below are worked out from these.
        for (int i = 1; i <= 6; ++i)
            ExecuteSql(fill, "INSERT INTO LISTA_TEST VALUES (?, ?, ?)",
                       {Variant(i), Variant("Osoba " + std::to_string(i)), Variant(i * 10)});
        fill.Commit();
    }

    // A second table the list lets its conditions read, a sequence and the
    // two ways a condition could try to move it behind a name.
    void AddVisitsAndSequence()
    {
        Transaction t(db->Db());
        ExecuteSql(t, "CREATE TABLE WIZYTY_TEST (KLUCZ INTEGER NOT NULL PRIMARY KEY, OSOBA INTEGER, DATA DATE)");
        ExecuteSql(t, "CREATE SEQUENCE G_TEST");
        // Both the procedure and the function add 1 to the sequence when they run, so a condition
        // that reached either would show in SequenceValue.
        ExecuteSql(t, "CREATE PROCEDURE DAJ_TEST RETURNS (N BIGINT) AS BEGIN N = GEN_ID(G_TEST, 1); SUSPEND; END");
        ExecuteSql(t, "CREATE FUNCTION F_TEST RETURNS BIGINT AS BEGIN RETURN GEN_ID(G_TEST, 1); END");
        t.Commit();
        Transaction fill(db->Db());
        // Pairs of visit key and person: person 2 has two visits and person 4 has one. EXISTS over
        // them therefore keeps 2 list rows, and a count of at least 2 keeps 1.
        const int visits[][2] = {{1, 2}, {2, 2}, {3, 4}};
        for (const auto& v : visits)
            ExecuteSql(fill, "INSERT INTO WIZYTY_TEST VALUES (?, ?, DATE '2024-03-05')", {Variant(v[0]), Variant(v[1])});
        fill.Commit();
    }

    std::int64_t SequenceValue()
    {
        Transaction t(db->Db());
        // A step of 0 reads the current value without moving the sequence, and RDB$DATABASE
        // supplies exactly one row.
        Statement value(t, "SELECT GEN_ID(G_TEST, 0) FROM RDB$DATABASE");
        auto rows = value.Open();
        EXPECT_TRUE(rows.Next());
        return rows.Value(0).AsInteger();
    }

    // Names only the visits table. The list's own table is not in it, so even a subquery over
    // LISTA_TEST is refused.
    const SqlConditionScope scope_{{"WIZYTY_TEST"}};
    std::unique_ptr<TempDatabase> db;
};

TEST_F(ConditionsDb, StoredConditionNarrowsTheListWithItsParameters)
{
    Transaction work(db->Db());
    // The provider asks this function for the transaction to work in, so the caller keeps control
    // of the commit and the transaction has to outlive the provider's use.
    TQelSqlProvider provider(db->Db(), [&work] { return &work; });
    ProviderSqlConditionStore store(provider);
    SqlConditionRecord record;
    record.Kind = "SMS";
    record.SubKind = "PRZ";
    record.Name = "Dojrzali";
    // The semicolon and DELETE stand inside a literal, so the text passes the check and must come
    // back from the database unchanged.
    record.Text = "Q.WIEK BETWEEN :OD AND :DO AND Q.NAZWA <> 'x;DELETE'";
    record.Params = "OD=20\nDO=40";
    store.Save(record);
    // Committed before the second transaction starts, so that the second store can see the row.
    work.Commit();
    ASSERT_GT(record.Key, 0);

    Transaction read(db->Db());
    TQelSqlProvider reader(db->Db(), [&read] { return &read; });
    ProviderSqlConditionStore other(reader);
    auto loaded = other.Load(record.Key);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Text, record.Text);
    EXPECT_EQ(other.List("SMS", "PRZ").size(), 1u);
    EXPECT_TRUE(other.List("SMS", "INNY").empty());
    read.Commit();

    TQelClientDataSet list;
    // Ages 20 to 40 belong to keys 2, 3 and 4. The list's own value 3 removes one of them, which
    // also shows that list values and condition values do not get mixed up.
    OpenListWithCondition(list, db->Db(), "SELECT KLUCZ, NAZWA, WIEK FROM LISTA_TEST WHERE KLUCZ <> ?", {Variant(3)},
                          loaded->Text, loaded->Params);
    EXPECT_EQ(list.RecordCount(), 2) << "ages 20..40 without key 3";
    EXPECT_EQ(list.Provider(), nullptr) << "the temporary provider is gone";
}

TEST_F(ConditionsDb, ConditionNeverWrites)
{
    TQelClientDataSet list;
    EXPECT_THROW(OpenListWithCondition(list, db->Db(), "SELECT * FROM LISTA_TEST", {},
                                       "1=1) ; DELETE FROM LISTA_TEST WHERE (1=1", ""),
                 Error);
    // A parameter without a value is an error here too, although the text itself is acceptable.
    EXPECT_THROW(OpenListWithCondition(list, db->Db(), "SELECT * FROM LISTA_TEST", {}, "Q.WIEK > :BRAK", ""), Error);
    Transaction t(db->Db());
    Statement count(t, "SELECT COUNT(*) FROM LISTA_TEST");
    auto rows = count.Open();
    ASSERT_TRUE(rows.Next());
    // All six rows are still there after both refused opens.
    EXPECT_EQ(rows.Value(0).AsInteger(), 6);
}

TEST_F(ConditionsDb, HostileConditionsAreRefusedAndMoveNoSequence)
{
    AddVisitsAndSequence();
    // The harm is real: a selectable procedure moves the sequence even in a
    // read-only transaction.
    {
        TransactionOptions options;
        options.mode = TransactionMode::ReadOnly;
        Transaction t(db->Db(), options);
        Statement moving(t, "SELECT N FROM DAJ_TEST");
        auto rows = moving.Open();
        ASSERT_TRUE(rows.Next());
        t.Commit();
    }
    // Sequence changes are not tied to the transaction mode, so the value is now 1; the final
    // check compares with this baseline and not with 0.
    ASSERT_EQ(SequenceValue(), 1);

    struct Case { const char* condition; std::string message; };
    const std::string table = "Warunek SQL czyta tabelę spoza listy dozwolonych: ";
    const std::string sequence = "Warunek SQL nie może używać sekwencji: ";
    const std::string unbalanced = "Warunek SQL ma niezrównoważone nawiasy";
    // Where a text holds more than one forbidden thing, the message shows which is met first: the
    // last EXISTS case names RDB$DATABASE and not the function called after it.
    const Case cases[] = {
        {"Q.WIEK < NEXT VALUE FOR G_TEST", sequence + "NEXT VALUE FOR"},
        {"GEN_ID(G_TEST, 1) > 0", sequence + "GEN_ID"},
        {"Q.KLUCZ IN (SELECT N FROM DAJ_TEST)", table + "DAJ_TEST"},
        {"EXISTS (SELECT 1 FROM WIZYTY_TEST W, DAJ_TEST D WHERE D.N = W.KLUCZ)", table + "DAJ_TEST"},
        {"F_TEST() > 0", "Warunek SQL wywołuje funkcję spoza listy wbudowanych: F_TEST"},
        {"Q.NAZWA = q'{'}' OR 1=1) UNION SELECT N, 'x', 1 FROM DAJ_TEST WHERE (q'{'}' = ''", unbalanced},
        {"1=1) UNION SELECT N, 'x', 1 FROM DAJ_TEST WHERE (1=1", unbalanced},
        {"(Q.KLUCZ = 1)) OR ((1 = 1", unbalanced},
        {"Q.KLUCZ IN (SELECT OSOBA FROM WIZYTY_TEST UNION SELECT N FROM DAJ_TEST)",
         "Warunek SQL zawiera niedozwolone słowo: UNION"},
        {"Q.KLUCZ = 1 /* */ OR GEN_ID(G_TEST, 1) > 0", "Warunek SQL nie może zawierać komentarzy"},
        {"Q.KLUCZ IN (SELECT KLUCZ FROM LISTA_TEST)", table + "LISTA_TEST"},
        {"EXISTS (SELECT 1 FROM RDB$DATABASE WHERE RDB$SET_CONTEXT('USER_SESSION', 'X', 1) = 0)",
         table + "RDB$DATABASE"},
        {"Q.WIEK = ?", "Warunek SQL zawiera niedozwolony znak: ?"},
    };
    for (const Case& c : cases) {
        TQelClientDataSet list;
        // Stays in place when the open does not raise, so a condition that ran fails the
        // comparison with a readable text.
        std::string message = "(ran)";
        try {
            OpenListWithCondition(list, db->Db(), "SELECT KLUCZ, NAZWA, WIEK FROM LISTA_TEST", {}, c.condition, "",
                                  scope_);
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.condition;
    }
    EXPECT_EQ(SequenceValue(), 1) << "no condition moved the sequence";
}

TEST_F(ConditionsDb, ConditionsUsersWriteStillRun)
{
    AddVisitsAndSequence();
    struct Case { const char* condition; const char* params; int rows; };
    // The counts follow from the six rows. MOD(Q.WIEK, 20) = 0 keeps ages 20, 40 and 60, giving 3.
    // The SUBSTRING case keeps "Osoba 6" by its seventh character and the row aged 10 by the cast,
    // giving 2.
    const Case cases[] = {
        {"Q.WIEK > :W", "W=30", 3},
        {"Q.NAZWA LIKE 'Osoba 1%'", "", 1},
        {"Q.KLUCZ IN (1, 3, 5)", "", 3},
        {"Q.WIEK BETWEEN :OD AND :DO", "OD=20\nDO=40", 3},
        {"Q.WIEK IS NULL", "", 0},
        {"Q.NAZWA IS NOT NULL AND Q.WIEK <> 10", "", 5},
        {"EXISTS (SELECT 1 FROM WIZYTY_TEST W WHERE W.OSOBA = Q.KLUCZ)", "", 2},
        {"Q.KLUCZ IN (SELECT W.OSOBA FROM WIZYTY_TEST W WHERE EXTRACT(YEAR FROM W.DATA) = 2024)", "", 2},
        {"(SELECT COUNT(*) FROM WIZYTY_TEST W WHERE W.OSOBA = Q.KLUCZ) >= 2", "", 1},
        {"UPPER(Q.NAZWA) STARTING WITH 'OSOBA' AND CHAR_LENGTH(TRIM(Q.NAZWA)) = 7 AND MOD(Q.WIEK, 20) = 0", "", 3},
        {"COALESCE(Q.WIEK, 0) >= IIF(1 = 1, 50, 0)", "", 2},
        {"Q.NAZWA <> q'{it's}' AND Q.\"NAZWA\" CONTAINING '5'", "", 1},
        {"SUBSTRING(Q.NAZWA FROM 7 FOR 1) = '6' OR CAST(Q.WIEK AS VARCHAR(5)) = '10'", "", 2},
        {"DATEDIFF(DAY FROM DATE '2024-01-01' TO DATE '2024-01-31') = 30 AND Q.KLUCZ = 1", "", 1},
        {"Q.WIEK IS DISTINCT FROM 10 AND NOT (Q.KLUCZ > 3)", "", 2},
        {"CASE WHEN Q.WIEK > 30 THEN 'S' ELSE 'M' END = 'S' AND ABS(Q.KLUCZ - 5) <= 1", "", 3},
    };
    for (const Case& c : cases) {
        TQelClientDataSet list;
        // Runs with the same scope as the refused conditions, so the subqueries here pass only
        // because they read the listed visits table.
        OpenListWithCondition(list, db->Db(), "SELECT KLUCZ, NAZWA, WIEK FROM LISTA_TEST", {}, c.condition, c.params,
                              scope_);
        EXPECT_EQ(list.RecordCount(), c.rows) << c.condition;
    }
    // The sequence was never advanced in this test, so it still reads 0.
    EXPECT_EQ(SequenceValue(), 0);
}

} // namespace
