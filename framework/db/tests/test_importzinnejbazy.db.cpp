// The import from another database and the query on a foreign database, on
// two embedded databases kept in DOS 852: a source table of 1 000 rows
// appended to ICD_10 of a main database; an interruption, a refused row, a
// wrong address; the read-only statement, the table list and the letters.
#include "QelImportZInnejBazy.h"
#include "QelPrzegladanieBazy.h"
#include "QelSQLQuery.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelKopiowanieBazy.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Pads to three digits: 7 gives "007", 42 gives "042", 123 stays "123". The padding makes text
// order equal number order, which ORDER BY KOD and the condition KOD < '003' rely on. It holds for
// 0 to 999, the range that fits KOD VARCHAR(3).
std::string Kod(int i)
{
    return std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
}

// Builds both databases anew for each test. Importuj runs the import and gathers its remarks and
// row count, while Text reads the outcome back in a transaction of its own and so sees what was
// committed.
class ImportZInnejBazyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TempDatabaseOptions dos852;
        // With charset NONE Firebird passes the bytes through unconverted. The tests therefore
        // code their texts to DOS 852 when writing and decode them when reading.
        dos852.charset = "NONE";
        dos852.defaultCharset = "NONE";
        zrodlo_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, dos852);
        // The options are reused, and the schema is set only after the source database has been
        // created, so only the second one gets the main tables.
        dos852.schema = test::DbSchema::Main;
        glowna_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, dos852);
        zrodlo_->Db().ExecuteImmediate("CREATE TABLE ZRODLO (KOD VARCHAR(3), ROZDZIAL VARCHAR(7), "
                                       "ETYKIETA VARCHAR(250), ZBEDNA INTEGER, OPIS BLOB SUB_TYPE TEXT)");
        // The view is there to be left out: the table lists below must name ZRODLO alone.
        zrodlo_->Db().ExecuteImmediate("CREATE VIEW WIDOK_ZRODLA AS SELECT KOD FROM ZRODLO");
        {
            Transaction t(zrodlo_->Db());
            Statement w(t, "INSERT INTO ZRODLO (KOD, ROZDZIAL, ETYKIETA, ZBEDNA, OPIS) VALUES (?, 'I', ?, ?, ?)");
            for (int i = 0; i < 1000; ++i) {
                // Row 500 breaks the main table's check; row 7 has no label.
                const std::string kod = i == 500 ? "XXX" : Kod(i);
                w.SetParams({Variant(kod), i == 7 ? Variant() : Variant(TranslateDOS852("Żółć " + kod, true, true)),
                             Variant(std::int64_t(i)), Variant(TranslateDOS852("Opis łóżka " + kod, true, true))});
                w.Execute();
            }
            // The import works in other transactions, which see these rows only once they are
            // committed.
            t.Commit();
        }
        // Emptying the table first lets the tests compare COUNT(*) directly with the number of
        // imported rows.
        Exec(glowna_->Db(), "DELETE FROM ICD_10");
        glowna_->Db().ExecuteImmediate("ALTER TABLE ICD_10 ADD CONSTRAINT ICD_10_NIE_XXX CHECK (KOD <> 'XXX')");
    }
    static void Exec(Connection& c, const std::string& sql)
    {
        Transaction t(c);
        ExecuteSql(t, sql);
        t.Commit();
    }
    static std::string Text(Connection& c, const std::string& sql)
    {
        Transaction t(c, {TransactionMode::ReadOnly});
        const Variant v = QueryValue(t, sql);
        t.Commit();
        // NULL becomes "<null>", so a missing label can't be mistaken for an empty one.
        return v.IsNull() ? "<null>" : TranslateDOS852(v.AsString(), false, true);
    }
    // The fourth member is the statement that receives the rows, the fifth the one that supplies
    // them. OPIS is left out of the supplying columns.
    ImportZInnejBazyDane Dane() const
    {
        return {zrodlo_->Path(), "SYSDBA", "tajne", {"SELECT *", "FROM ICD_10"},
                {"SELECT KOD, ROZDZIAL, ETYKIETA, ZBEDNA", "FROM ZRODLO ORDER BY KOD"}};
    }
    // Returns the error text, or an empty string on success. An exception leaves the try block
    // before Commit, so the work transaction ends uncommitted and its rows are dropped. With the
    // default of -1 the import is not interrupted.
    std::string Importuj(const ImportZInnejBazyDane& dane, int przerwijPo = -1)
    {
        ScopedTextCoding dos(TextCoding::Dos852);
        ImportZInnejBazyOpcje o;
        o.Uwaga = [this](const std::string& s) { uwagi_.push_back(s); };
        int wiersze = 0;
        // The answer turns true once the row callback has run exactly przerwijPo times, so 100
        // stops the import after 100 counted rows.
        o.Przerwac = [&] { return przerwijPo >= 0 && wiersze == przerwijPo; };
        o.Wiersz = [&] { ++wiersze; };
        try {
            Transaction praca(glowna_->Db());
            zapisane_ = ImportZInnejBazy(praca, dane, o);
            praca.Commit();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    std::unique_ptr<test::TempDatabase> zrodlo_, glowna_;
    std::vector<std::string> uwagi_;
    // Stays -1 when the import throws, which sets a failed run apart from one that wrote 0 rows.
    int zapisane_ = -1;
};

TEST_F(ImportZInnejBazyTest, TheRowsAreAppendedByColumnNameAndARefusedRowBecomesARemark)
{
    ASSERT_EQ(Importuj(Dane()), "");
    EXPECT_EQ(zapisane_, 999);
    // The size is asserted before the indexing below. The order matters: the reading notice, an
    // empty text, the writing notice, then the refusal.
    ASSERT_EQ(uwagi_.size(), 4u);
    EXPECT_EQ(uwagi_[0], kCzytanieDanych);
    EXPECT_EQ(uwagi_[1], "");
    EXPECT_EQ(uwagi_[2], kZapisDoBazy);
    // Only the name of the constraint added in SetUp is looked for; the rest of the message is
    // left open.
    EXPECT_NE(uwagi_[3].find("ICD_10_NIE_XXX"), std::string::npos) << uwagi_[3];
    EXPECT_EQ(Text(glowna_->Db(), "SELECT COUNT(*) FROM ICD_10"), "999");
    // Columns of ICD_10 that the source statement doesn't supply stay NULL.
    EXPECT_EQ(Text(glowna_->Db(), "SELECT COUNT(*) FROM ICD_10 WHERE ROZDZIAL = 'I' AND ODNOSNIK IS NULL "
                                  "AND KOD4 IS NULL AND GRUPA IS NULL"),
              "999");
    EXPECT_EQ(Text(glowna_->Db(), "SELECT ETYKIETA FROM ICD_10 WHERE KOD = '123'"), "Żółć 123");
    EXPECT_EQ(Text(glowna_->Db(), "SELECT ETYKIETA FROM ICD_10 WHERE KOD = '007'"), "<null>");
    EXPECT_EQ(Text(glowna_->Db(), "SELECT COUNT(*) FROM ICD_10 WHERE KOD = 'XXX'"), "0");
}

TEST_F(ImportZInnejBazyTest, AnInterruptionOrAWrongAddressWritesNothing)
{
    EXPECT_EQ(Importuj(Dane(), 100), kPrzerwanieUzytkownika);
    // The 100 rows already counted must be gone too, since the whole import shares one
    // transaction.
    EXPECT_EQ(Text(glowna_->Db(), "SELECT COUNT(*) FROM ICD_10"), "0");

    ImportZInnejBazyDane zla = Dane();
    zla.AdresBazy = zrodlo_->Path() + ".brak";
    EXPECT_NE(Importuj(zla), "");
    EXPECT_EQ(Text(glowna_->Db(), "SELECT COUNT(*) FROM ICD_10"), "0");

    // A result statement that selects nothing still receives the rows.
    ImportZInnejBazyDane pusty = Dane();
    pusty.SqlWynik = {"SELECT * FROM ICD_10", "WHERE 1 = 0"};
    EXPECT_EQ(Importuj(pusty), "");
    // The exact 999 also relies on both failed runs above having left no rows behind.
    EXPECT_EQ(Text(glowna_->Db(), "SELECT COUNT(*) FROM ICD_10"), "999");
}

TEST_F(ImportZInnejBazyTest, TheFormRunsOnlyWithEveryFieldFilled)
{
    const ImportZInnejBazyDane pelne = Dane();
    EXPECT_TRUE(ImportZInnejBazyKompletny(pelne));
    // Each pass spoils one of the five fields in a fresh copy. A statement made only of blanks
    // counts as unfilled, just like one without lines. A new required field needs its own case and
    // a higher limit.
    for (int i = 0; i < 5; ++i) {
        ImportZInnejBazyDane d = pelne;
        if (i == 0) d.AdresBazy.clear();
        if (i == 1) d.User.clear();
        if (i == 2) d.Password.clear();
        if (i == 3) d.SqlWynik = {"  "};
        if (i == 4) d.SqlQuery.clear();
        EXPECT_FALSE(ImportZInnejBazyKompletny(d)) << i;
    }
}

TEST_F(ImportZInnejBazyTest, TheQueryOnTheForeignDatabaseReadsOnly)
{
    ScopedTextCoding dos(TextCoding::Dos852);
    TQelSQLQuery q(zrodlo_->Db(), TransactionMode::ReadOnly);
    const std::vector<std::string> tabele = ListaTabel(q);
    EXPECT_EQ(tabele, std::vector<std::string>{"ZRODLO"});

    // Leading blanks and a lower-case "select" are accepted, and the value for :KOD is passed by
    // position. The named column is returned, while the whole row stays in Rows(), where OPIS has
    // index 1.
    const auto etykieta = q.QuickExecSQL({"  select ETYKIETA, OPIS", "FROM ZRODLO WHERE KOD = :KOD"}, "ETYKIETA",
                                         {Variant("042")});
    ASSERT_TRUE(etykieta.has_value());
    EXPECT_EQ(etykieta->AsString(), "Żółć 042");
    ASSERT_EQ(q.Rows().size(), 1u);
    EXPECT_EQ(q.Rows()[0][1].AsString(), "Opis łóżka 042");
    // Row "042" exists, but no column is named, so no value comes back.
    EXPECT_FALSE(q.QuickExecSQL({"SELECT KOD FROM ZRODLO WHERE KOD = ?"}, {}, {Variant("042")}).has_value());
    // The parameter is given undecoded and still matches the stored DOS 852 bytes, which needs the
    // text coding set at the top of the test.
    EXPECT_TRUE(q.IsRecord({"SELECT KOD FROM ZRODLO WHERE ETYKIETA = ?"}, {Variant("Żółć 042")}));
    EXPECT_FALSE(q.IsRecord({"SELECT KOD FROM ZRODLO WHERE KOD = ?"}, {Variant("YYY")}));

    EXPECT_THROW(q.QuickExecSQL({"UPDATE ZRODLO SET ETYKIETA = 'x'"}), DatabaseError);
    EXPECT_EQ(Text(zrodlo_->Db(), "SELECT COUNT(*) FROM ZRODLO WHERE ETYKIETA = 'x'"), "0");
}

TEST_F(ImportZInnejBazyTest, TheBrowserShowsTheForeignTablesAndRefusesToWrite)
{
    ScopedTextCoding dos(TextCoding::Dos852);
    TdmPrzegladanieBazy b;
    // A failed opening must leave the browser unconnected yet usable, because the same object
    // opens the right database next.
    EXPECT_THROW(b.Otworz(zrodlo_->Path() + ".brak", "SYSDBA", "tajne"), DatabaseError);
    EXPECT_FALSE(b.Polaczona());

    b.Otworz(zrodlo_->Path(), "SYSDBA", "tajne");
    ASSERT_TRUE(b.Polaczona());
    EXPECT_EQ(b.Tabele(), std::vector<std::string>{"ZRODLO"});
    EXPECT_EQ(TdmPrzegladanieBazy::SqlTabeli("ZRODLO"), (std::vector<std::string>{"SELECT *", "FROM ZRODLO"}));
    // A name with lower-case letters, a blank or quotes is put in double quotes and its inner
    // quotes are doubled. ZRODLO needs none and stays bare.
    EXPECT_EQ(TdmPrzegladanieBazy::SqlTabeli("Małe \"x\""),
              (std::vector<std::string>{"SELECT *", "FROM \"Małe \"\"x\"\"\""}));

    // Codes "000", "001" and "002" qualify, which gives three rows. Record numbers start at 1, so
    // record 3 is "002".
    b.Wykonaj({"SELECT KOD, ETYKIETA, OPIS", "FROM ZRODLO WHERE KOD < '003' ORDER BY KOD"});
    TQelClientDataSet& w = b.Wynik();
    ASSERT_EQ(w.RecordCount(), 3);
    EXPECT_EQ(b.PolaMemo(), std::vector<std::string>{"OPIS"});
    w.SetRecNo(3);
    EXPECT_EQ(w.FieldByName("ETYKIETA").AsString(), "Żółć 002");
    EXPECT_EQ(w.FieldByName("OPIS").AsString(), "Opis łóżka 002");

    try {
        b.Wykonaj({"  ", ""});
        // Reached only if the blank statement was accepted without an exception.
        ADD_FAILURE() << "an empty statement runs";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kBrakSql);
    }
    EXPECT_THROW(b.Wykonaj({"UPDATE ZRODLO", "SET ETYKIETA = 'x'"}), Error);
    EXPECT_EQ(Text(zrodlo_->Db(), "SELECT COUNT(*) FROM ZRODLO WHERE ETYKIETA = 'x'"), "0");

    // Closing also empties the table list and deactivates the result, and both can still be asked
    // for afterwards.
    b.Zamknij();
    EXPECT_FALSE(b.Polaczona());
    EXPECT_TRUE(b.Tabele().empty());
    EXPECT_FALSE(b.Wynik().Active());
}

} // namespace
