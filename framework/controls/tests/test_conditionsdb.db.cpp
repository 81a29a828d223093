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

class ConditionsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        Transaction t(db->Db());
        ExecuteSql(t, "CREATE TABLE LISTA_TEST (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(30), WIEK INTEGER)");
        t.Commit();
        Transaction fill(db->Db());
        for (int i = 1; i <= 6; ++i)
            ExecuteSql(fill, "INSERT INTO LISTA_TEST VALUES (?, ?, ?)",
                       {Variant(i), Variant("Osoba " + std::to_string(i)), Variant(i * 10)});
        fill.Commit();
    }
    std::unique_ptr<TempDatabase> db;
};

TEST_F(ConditionsDb, StoredConditionNarrowsTheListWithItsParameters)
{
    Transaction work(db->Db());
    TQelSqlProvider provider(db->Db(), [&work] { return &work; });
    ProviderSqlConditionStore store(provider);
    SqlConditionRecord record;
    record.Kind = "SMS";
    record.SubKind = "PRZ";
    record.Name = "Dojrzali";
    record.Text = "Q.WIEK BETWEEN :OD AND :DO AND Q.NAZWA <> 'x;DELETE'";
    record.Params = "OD=20\nDO=40";
    store.Save(record);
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
    EXPECT_THROW(OpenListWithCondition(list, db->Db(), "SELECT * FROM LISTA_TEST", {}, "Q.WIEK > :BRAK", ""), Error);
    Transaction t(db->Db());
    Statement count(t, "SELECT COUNT(*) FROM LISTA_TEST");
    auto rows = count.Open();
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Value(0).AsInteger(), 6);
}

} // namespace
