// Statements kept prepared for the rest of a transaction: the same results
// as a fresh statement, every parameter bound anew, freed when the
// transaction ends, before a change of structure, after a failure and past
// the bound, made anew after the connection was made again, and one set per
// transaction of each connection; the provider's work-transaction reads and
// writes through them.
#include "QelClientDataSet.h"
#include "QelSqlProvider.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::TempDatabase;

namespace {

class KeptStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TempDatabase>();
        conn().ExecuteImmediate("CREATE TABLE PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(10))");
        Transaction t(conn());
        ExecuteSql(t, "INSERT INTO PROBA VALUES (1, 'jeden')");
        ExecuteSql(t, "INSERT INTO PROBA VALUES (2, 'dwa')");
        t.Commit();
    }

    Connection& conn() { return db_->Db(); }

    // Every row of a statement's cursor, one text per row ("a|b").
    static std::vector<std::string> Rows(Statement& st, Transaction& t)
    {
        std::vector<std::string> out;
        ResultSet rs = st.Open(t);
        while (rs.Next()) {
            std::string row;
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                row += (i ? "|" : "") + (rs.IsNull(i) ? std::string("null") : rs.Value(i).AsString());
            out.push_back(row);
        }
        return out;
    }

    // Rows of a kept statement with the values given, and whether it was reused.
    static std::pair<std::vector<std::string>, bool> KeptRows(Transaction& t, const std::string& sql,
                                                              const std::vector<Variant>& values)
    {
        KeptStatement st(t, sql);
        st->SetParams(values);
        auto rows = Rows(*st, t);
        st.Done();
        return {rows, st.Reused()};
    }

    static std::vector<std::string> FreshRows(Transaction& t, const std::string& sql,
                                              const std::vector<Variant>& values)
    {
        Statement st(t, sql);
        st.SetParams(values);
        return Rows(st, t);
    }

    std::unique_ptr<TempDatabase> db_;
};

struct ReadCase {
    const char* sql;
    std::vector<Variant> values;
};

TEST_F(KeptStatementTest, AKeptStatementReadsWhatAFreshOneReadsWithEveryValueBoundAnew)
{
    const std::string both = "SELECT COALESCE(CAST(? AS INTEGER), -1), COALESCE(CAST(? AS VARCHAR(5)), 'brak') "
                             "FROM RDB$DATABASE";
    const std::string byKey = "SELECT KLUCZ, NAZWA FROM PROBA WHERE KLUCZ >= :od ORDER BY KLUCZ";
    // In turns, so each text is reused with other values, fewer of them and
    // a text longer than the one it was prepared for.
    const ReadCase cases[] = {
        {both.c_str(), {Variant(7), Variant("ab")}},
        {byKey.c_str(), {Variant(1)}},
        {both.c_str(), {Variant(8)}},
        {byKey.c_str(), {Variant(2)}},
        {both.c_str(), {}},
        {both.c_str(), {Variant(), Variant("abcde")}},
        {byKey.c_str(), {Variant(3)}},
    };
    Transaction t(conn());
    ExecuteSql(t, "INSERT INTO PROBA VALUES (3, 'trzy')");
    std::vector<std::vector<std::string>> kept, fresh;
    std::vector<bool> reused;
    for (const auto& c : cases) {
        auto [rows, again] = KeptRows(t, c.sql, c.values);
        kept.push_back(rows);
        reused.push_back(again);
        fresh.push_back(FreshRows(t, c.sql, c.values));
    }
    EXPECT_EQ(kept, fresh);
    EXPECT_EQ(kept, (std::vector<std::vector<std::string>>{{"7|ab"},
                                                           {"1|jeden", "2|dwa", "3|trzy"},
                                                           {"8|brak"},
                                                           {"2|dwa", "3|trzy"},
                                                           {"-1|brak"},
                                                           {"-1|abcde"},
                                                           {"3|trzy"}}));
    EXPECT_EQ(reused, (std::vector<bool>{false, false, true, true, true, true, true}));
    EXPECT_EQ(KeptStatementCount(t), 2u);
}

TEST_F(KeptStatementTest, TheSetIsFreedWhenTheTransactionEndsAndBeforeAChangeOfStructure)
{
    const std::string sql = "SELECT NAZWA FROM PROBA WHERE KLUCZ = ?";
    Transaction t(conn());
    EXPECT_FALSE(KeptRows(t, sql, {Variant(1)}).second);
    EXPECT_TRUE(KeptRows(t, sql, {Variant(1)}).second);
    t.Commit();
    EXPECT_EQ(KeptStatementCount(t), 0u);
    t.Start();
    EXPECT_FALSE(KeptRows(t, sql, {Variant(1)}).second) << "prepared anew after the commit";
    t.Rollback();
    EXPECT_EQ(KeptStatementCount(t), 0u);

    // A change of structure on the connection, in the same transaction or
    // in another one, first frees what every transaction keeps, so the
    // table it reads is not held against it.
    t.Start();
    Transaction other(conn());
    KeptRows(t, sql, {Variant(1)});
    KeptRows(other, sql, {Variant(2)});
    ExecuteSql(t, "ALTER TABLE PROBA ADD OPIS VARCHAR(5)");
    EXPECT_EQ((std::vector<std::size_t>{KeptStatementCount(t), KeptStatementCount(other)}),
              (std::vector<std::size_t>{0u, 0u}));
    t.Commit();
    KeptRows(other, sql, {Variant(2)});
    EXPECT_NO_THROW(conn().ExecuteImmediate("ALTER TABLE PROBA DROP OPIS"));
    EXPECT_EQ(KeptStatementCount(other), 0u);
    // The change itself is never kept.
    {
        KeptStatement ddl(other, "CREATE TABLE INNA (X INTEGER)");
        ddl->Execute();
        ddl.Done();
    }
    EXPECT_EQ(KeptStatementCount(other), 0u);
    other.Commit();
}

TEST_F(KeptStatementTest, AFailedOrUnfinishedLeaseIsNotKeptAndTheSetIsBounded)
{
    Transaction t(conn());
    {
        KeptStatement st(t, "INSERT INTO PROBA (KLUCZ) VALUES (?)");
        st->SetParams({Variant(1)});
        EXPECT_THROW(st->Execute(), Error);
    }
    EXPECT_EQ(KeptStatementCount(t), 0u) << "a failed lease ends without Done";
    {
        // The same text twice at once: the second is prepared on its own.
        KeptStatement a(t, "SELECT 1 FROM RDB$DATABASE");
        KeptStatement b(t, "SELECT 1 FROM RDB$DATABASE");
        EXPECT_EQ(Rows(*a, t), Rows(*b, t));
        EXPECT_NE(&*a, &*b);
        a.Done();
        b.Done();
    }
    EXPECT_EQ(KeptStatementCount(t), 1u);
    for (int i = 0; i < 130; ++i)
        KeptRows(t, "SELECT " + std::to_string(i) + " FROM RDB$DATABASE", {});
    EXPECT_EQ(KeptStatementCount(t), 128u);
    // The least recently used went first.
    EXPECT_EQ((std::vector<bool>{KeptRows(t, "SELECT 129 FROM RDB$DATABASE", {}).second,
                                 KeptRows(t, "SELECT 2 FROM RDB$DATABASE", {}).second,
                                 KeptRows(t, "SELECT 1 FROM RDB$DATABASE", {}).second}),
              (std::vector<bool>{true, true, false}));
}

TEST_F(KeptStatementTest, AConnectionMadeAgainPreparesAnewAndEachConnectionKeepsItsOwn)
{
    const std::string sql = "SELECT NAZWA FROM PROBA WHERE KLUCZ = ?";
    auto t = std::make_unique<Transaction>(conn());
    KeptRows(*t, sql, {Variant(1)});
    conn().Disconnect();
    EXPECT_EQ(KeptStatementCount(*t), 0u) << "rolled back and freed with the attachment";
    conn().Connect();
    EXPECT_THROW(KeptRows(*t, sql, {Variant(1)}), Error) << "a transaction of the earlier attachment";
    t->Start();
    EXPECT_EQ(KeptRows(*t, sql, {Variant(1)}), std::make_pair(std::vector<std::string>{"jeden"}, false));
    EXPECT_EQ(KeptRows(*t, sql, {Variant(2)}), std::make_pair(std::vector<std::string>{"dwa"}, true));

    // A second connection: its own statements, its own transaction's rows.
    std::unique_ptr<Connection> second = db_->OpenAnother();
    Transaction u(*second);
    ExecuteSql(*t, "UPDATE PROBA SET NAZWA = 'zmiana' WHERE KLUCZ = 1");
    EXPECT_EQ(KeptRows(u, sql, {Variant(1)}), std::make_pair(std::vector<std::string>{"jeden"}, false));
    EXPECT_EQ(KeptRows(*t, sql, {Variant(1)}), std::make_pair(std::vector<std::string>{"zmiana"}, true));
    t->Commit();
    EXPECT_EQ(KeptRows(u, sql, {Variant(1)}), std::make_pair(std::vector<std::string>{"zmiana"}, true));
    EXPECT_EQ((std::vector<std::size_t>{KeptStatementCount(*t), KeptStatementCount(u)}),
              (std::vector<std::size_t>{0u, 1u}));
}

// The provider in a work transaction reads, runs statements and writes the
// change log through kept statements, with the rows and field definitions a
// fresh statement gives; a change log of another table is not confused.
TEST_F(KeptStatementTest, TheProviderInAWorkTransactionGivesTheSameDataThroughKeptStatements)
{
    std::unique_ptr<Transaction> work;
    TQelSqlProvider provider(conn(), [&] { return work.get(); });
    TQelClientDataSet ds;
    ds.Name = "cdsProba";
    ds.SetProvider(&provider);
    const std::string sql = "SELECT * FROM PROBA WHERE KLUCZ >= ? ORDER BY KLUCZ";
    auto read = [&](int from) {
        ds.QuickExecSQL(sql, {}, {Variant(from)});
        std::vector<std::string> rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            rows.push_back(ds.FieldByName("KLUCZ").AsString() + "|" + ds.FieldByName("NAZWA").AsString());
        return rows;
    };
    auto defs = [&] {
        std::vector<std::string> out;
        for (const auto& d : ds.FieldDefs())
            out.push_back(d.Name + ":" + std::to_string(d.Size) + (d.InKey ? ":key" : "") +
                          (d.Required ? ":required" : ""));
        return out;
    };
    const auto outside = read(1);
    const auto outsideDefs = defs();
    work = std::make_unique<Transaction>(conn());
    EXPECT_EQ(read(1), outside);
    EXPECT_EQ(defs(), outsideDefs);
    EXPECT_EQ(defs(), (std::vector<std::string>{"KLUCZ:0:key:required", "NAZWA:10"}));
    // The change log twice: inserts, then an update and a delete.
    for (int key : {3, 4}) {
        ds.Append();
        ds.FieldByName("KLUCZ").SetAsInteger(key);
        ds.FieldByName("NAZWA").SetAsString("nowy " + std::to_string(key));
        ds.Post();
        ds.ApplyUpdates(0);
        ds.MergeChangeLog();
    }
    ds.First();
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("pierwszy");
    ds.Post();
    ds.Next();
    ds.Delete();
    ds.ApplyUpdates(0);
    ds.MergeChangeLog();
    EXPECT_EQ(provider.Execute("UPDATE PROBA SET NAZWA = ? WHERE KLUCZ = ?", {Variant("czwarty"), Variant(4)}), 1);
    EXPECT_EQ(provider.Execute("UPDATE PROBA SET NAZWA = ? WHERE KLUCZ = ?", {Variant("trzeci"), Variant(3)}), 1);
    EXPECT_EQ(read(2), (std::vector<std::string>{"3|trzeci", "4|czwarty"}));
    EXPECT_GE(KeptStatementCount(*work), 4u);   // the read, the insert, the update and the statement
    work->Commit();
    EXPECT_EQ(KeptStatementCount(*work), 0u);
    work.reset();
    EXPECT_EQ(read(1), (std::vector<std::string>{"1|pierwszy", "3|trzeci", "4|czwarty"}));
}

} // namespace
