// The database copy on two embedded databases made by the updater's
// scripts: an old installation kept in DOS 852 as the source, a new one as
// the target. Polish letters, the blank filling, the skipped tables, the
// triggers and generators, an interruption and the rerun that finishes it;
// the schema script's conversion.
#include "QelKopiowanieBazy.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

TEST(KonwersjaSkryptu, EveryWholeWordNameIsReplaced)
{
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"CREATE DATABASE 'x' DEFAULT CHARACTER SET DOS852;\nA VARCHAR(5) CHARACTER SET DOS852 COLLATE PDOX_PLK,\n"
         "B VARCHAR(5) CHARACTER SET DOS852 COLLATE PDOX_PLK, C VARCHAR(31) CHARACTER SET UNICODE_FSS,\n"
         "D VARCHAR(31) CHARACTER SET UNICODE_FSS",
         "CREATE DATABASE 'x' DEFAULT CHARACTER SET ISO8859_2;\nA VARCHAR(5) CHARACTER SET ISO8859_2 COLLATE ISO_PLK,\n"
         "B VARCHAR(5) CHARACTER SET ISO8859_2 COLLATE ISO_PLK, C VARCHAR(31) CHARACTER SET UTF8,\n"
         "D VARCHAR(31) CHARACTER SET UTF8"},
        // Parts of other names stay.
        {"MY_DOS852 DOS852X DOS852_OLD PDOX_PLK2 (DOS852)", "MY_DOS852 DOS852X DOS852_OLD PDOX_PLK2 (ISO8859_2)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KonwertujSkrypt(c.in), c.out);
}

class KopiowanieBazyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An old installation: columns without a character set keep DOS 852.
        test::TempDatabaseOptions dos852;
        dos852.charset = "NONE";
        dos852.defaultCharset = "NONE";
        dos852.schema = test::DbSchema::Main;
        zrodlo_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, dos852);
        test::TempDatabaseOptions options;
        options.schema = test::DbSchema::Main;
        cel_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, options);
        // The source as an old installation keeps it: DOS 852 bytes.
        const std::string dos = TranslateDOS852("Żółć", true, true);
        Exec(zrodlo_->Db(), "UPDATE BAZA SET KODOWANIE = 'DOS'");
        Exec(zrodlo_->Db(),
             "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, DRUGIEIMIE, UTWORZYL, UTWORZONO) VALUES "
             "(500, ?, ?, '', 7, '2019-03-04 05:06:07')",
             {Variant(TranslateDOS852("Łódź-Wrzeszcz", true, true)), Variant(dos)});
        Exec(zrodlo_->Db(), "ALTER SEQUENCE GEN_OSOBY RESTART WITH 500");
        {
            Transaction t(zrodlo_->Db());
            Statement w(t, "INSERT INTO ICD_10 (KOD, KOD4, ROZDZIAL, ETYKIETA) VALUES (?, '', 'I', ?)");
            for (int i = 0; i < 400; ++i) {
                const std::string kod = std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
                w.SetParams({Variant(kod), Variant("Choroba " + kod)});
                w.Execute();
            }
            t.Commit();
        }
        Exec(zrodlo_->Db(), "UPDATE ICD_10 SET ETYKIETA = ? WHERE KOD = '007'", {Variant(dos)});
        // The target as the new schema leaves it, but with no persons.
        Exec(cel_->Db(), "DELETE FROM OSOBY");
        triggersBefore_ = Text(cel_->Db(), "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                           "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0");
    }
    static void Exec(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(c);
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    static std::string Text(Connection& c, const std::string& sql)
    {
        Transaction t(c, {TransactionMode::ReadOnly});
        const Variant v = QueryValue(t, sql);
        t.Commit();
        return v.IsNull() ? "<null>" : v.AsString();
    }
    std::string Kopiuj(std::function<bool(const std::string&)> przerwij = {})
    {
        ScopedTextCoding dos(TextCoding::Dos852);
        KopiowanieBazyOpcje o;
        bool zadane = false;
        o.Dziennik = [this](const std::string& s) { log_.push_back(s); };
        o.Postep = [&](const std::string& s) {
            if (przerwij && przerwij(s))
                zadane = true;
        };
        o.Przerwac = [&] { return zadane; };
        KopiowanieBazy k(zrodlo_->Db(), cel_->Db(), o);
        try {
            k.Kopiuj();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    bool Logged(const std::string& line) const
    {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }
    std::unique_ptr<test::TempDatabase> zrodlo_, cel_;
    std::vector<std::string> log_;
    std::string triggersBefore_;
};

TEST_F(KopiowanieBazyTest, AnInterruptedCopyRollsItsTableBackAndARerunFinishesIt)
{
    // Asked for while the third batch of ICD_10 is written.
    EXPECT_EQ(Kopiuj([](const std::string& s) { return s == "ICD_10 - przepisano 200"; }), kPrzerwanieUzytkownika);
    EXPECT_EQ(Text(cel_->Db(), "SELECT COUNT(*) FROM ICD_10"), "0");
    EXPECT_EQ(Text(cel_->Db(), "SELECT COUNT(*) FROM OSOBY"), "0");
    EXPECT_TRUE(Logged("ICD_10 - błąd : Przerwanie użytkownika"));
    EXPECT_TRUE(Logged("ICD_10 - pozycja : 200"));
    EXPECT_TRUE(Logged("BAZA - tabela zawiera dane !"));
    EXPECT_EQ(Text(cel_->Db(), "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                               "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"),
              triggersBefore_);

    log_.clear();
    EXPECT_EQ(Kopiuj(), "");
    EXPECT_EQ(log_.back(), "KOPIOWANIE ZAKOŃCZONE");
    EXPECT_TRUE(Logged("ICD_10 - przepisano 400"));
    EXPECT_TRUE(Logged("SYSTEM - tabela zawiera dane !"));
    EXPECT_FALSE(Logged("PRACUJACY - tabela zawiera dane !"));
    // Copied once (the source's SYSDBA and the person) though the
    // catalogue lists it again.
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& s) { return s.rfind("OSOBY - ", 0) == 0; }),
              1);
    EXPECT_TRUE(Logged("OSOBY - przepisano 2"));
    EXPECT_EQ(Text(cel_->Db(), "SELECT COUNT(*) FROM ICD_10"), "400");
    // Polish letters read right; empty texts blank in ICD_10, not in OSOBY.
    EXPECT_EQ(Text(cel_->Db(), "SELECT NAZWISKO || '|' || IMIE || '|' || DRUGIEIMIE || '|' || UTWORZYL || '|' || "
                               "UTWORZONO FROM OSOBY WHERE KLUCZ = 500"),
              "Łódź-Wrzeszcz|Żółć||7|2019-03-04 05:06:07.0000");
    EXPECT_EQ(Text(cel_->Db(), "SELECT '[' || KOD4 || ']' || ETYKIETA FROM ICD_10 WHERE KOD = '007'"), "[ ]Żółć");
    EXPECT_EQ(Text(cel_->Db(), "SELECT KODOWANIE FROM BAZA"), "ISO");
    // New keys come after the copied ones; the triggers are on again.
    EXPECT_EQ(Text(cel_->Db(), "SELECT NEXT VALUE FOR GEN_OSOBY FROM RDB$DATABASE"), "501");
    EXPECT_EQ(Text(cel_->Db(), "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                               "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"),
              triggersBefore_);
}

TEST_F(KopiowanieBazyTest, AnUnreachableTargetCopiesNothing)
{
    ConnectionOptions o;
    o.database = cel_->Path() + ".brak";
    Connection brak(o);
    ScopedTextCoding dos(TextCoding::Dos852);
    KopiowanieBazyOpcje opcje;
    KopiowanieBazy k(zrodlo_->Db(), brak, opcje);
    EXPECT_THROW(k.Kopiuj(), std::exception);
    EXPECT_EQ(Text(cel_->Db(), "SELECT COUNT(*) FROM OSOBY"), "0");
}

} // namespace
