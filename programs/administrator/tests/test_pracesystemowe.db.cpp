// The documents database rewritten zipped, on a documents database made by
// the updater's scripts: before version 16 every document, from 16 on only
// those not yet zipped and then marked; a second run does nothing; a zip of
// one entry is unpacked first, a zip of two entries is kept whole inside
// the new one; a document that cannot be rewritten is a remark and the rest
// go on.
#include "dPraceSystemowe.h"

#include "QelFirebird.h"
#include "QelZip.h"
#include "support/QelTempDatabase.h"
#include "support/ZipArchives.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

class KonwersjaDokumentowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Documents;
        db_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, o);
        dwa_ = test::ZipOf({{"a.txt", "pierwszy"}, {"b.txt", "drugi"}});
        Dokument(1, "zwykły tekst", nullptr);
        Dokument(2, PackBytes("skan.pdf", "%PDF zawartość"), nullptr);
        Dokument(3, dwa_, nullptr);
        Dokument(4, PackBytes("stary.txt", "już spakowany"), "Z");
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db_->Db());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    void Dokument(int klucz, const std::string& dane, const char* zip)
    {
        Exec("INSERT INTO DOKUMENTY_TECZKI (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE, ZIP) VALUES (?, 1, 1, 'B', ?, ?)",
             {Variant(klucz), Variant::FromBlob(dane), zip ? Variant(zip) : Variant()});
    }
    // Each document: its unpacked content (or "!" and the bytes when it is
    // no one-entry zip) and its mark.
    std::vector<std::string> Stan()
    {
        std::vector<std::string> out;
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, "SELECT DANE, ZIP FROM DOKUMENTY_TECZKI ORDER BY KLUCZ");
        ResultSet r = st.Open();
        while (r.Next()) {
            const std::string dane = r.Value(0u).AsString();
            const auto wpis = UnpackSingleEntry(dane);
            out.push_back((wpis ? *wpis : "!" + dane) + "|" + (r.IsNull(1) ? "" : r.Value(1u).AsString()));
        }
        tr.Commit();
        return out;
    }
    int Uruchom(std::vector<std::string>& uwagi, int& licznik)
    {
        PostepPracy p;
        p.uwaga = [&](const std::string& t, bool dopisz) {
            if (dopisz && !uwagi.empty())
                uwagi.back() += t;
            else
                uwagi.push_back(t);
        };
        p.licznik = [&] { ++licznik; };
        return KonwertujDokumenty(db_->Db(), p);
    }

    std::unique_ptr<test::TempDatabase> db_;
    std::string dwa_;
};

TEST_F(KonwersjaDokumentowTest, FromVersionSixteenOnlyTheUnzippedAreRewrittenAndMarked)
{
    std::vector<std::string> uwagi;
    int licznik = 0;
    EXPECT_EQ(Uruchom(uwagi, licznik), 3);
    EXPECT_EQ(uwagi, std::vector<std::string>{"Ilość dokumentów do konwersji : 3"});
    EXPECT_EQ(licznik, 3);
    EXPECT_EQ(Stan(), (std::vector<std::string>{"zwykły tekst|Z", "%PDF zawartość|Z", dwa_ + "|Z",
                                                "już spakowany|Z"}));
    // The archive of two entries is the one entry of the new zip, readable as stored.
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const std::string dane = QueryValue(tr, "SELECT DANE FROM DOKUMENTY_TECZKI WHERE KLUCZ = 3").AsString();
        tr.Commit();
        const auto wpis = UnpackSingleEntry(dane);
        ASSERT_TRUE(wpis);
        EXPECT_TRUE(IsZipArchive(*wpis));
        EXPECT_EQ(UnpackSingleEntry(*wpis), std::nullopt);
    }

    // A second run finds nothing to do.
    uwagi.clear();
    licznik = 0;
    const auto przed = Stan();
    EXPECT_EQ(Uruchom(uwagi, licznik), 0);
    EXPECT_EQ(uwagi, std::vector<std::string>{"Ilość dokumentów do konwersji : 0"});
    EXPECT_EQ(licznik, 0);
    EXPECT_EQ(Stan(), przed);
}

TEST_F(KonwersjaDokumentowTest, BeforeVersionSixteenEveryDocumentIsRewrittenAndNoneMarked)
{
    Exec("UPDATE BAZA SET WERSJA = 15.09");
    std::vector<std::string> uwagi;
    int licznik = 0;
    EXPECT_EQ(Uruchom(uwagi, licznik), 4);
    EXPECT_EQ(uwagi, std::vector<std::string>{"Ilość dokumentów do konwersji : 4"});
    EXPECT_EQ(Stan(), (std::vector<std::string>{"zwykły tekst|", "%PDF zawartość|", dwa_ + "|", "już spakowany|Z"}));
    // Again: every document once more, each still one zip deep.
    uwagi.clear();
    EXPECT_EQ(Uruchom(uwagi, licznik), 4);
    EXPECT_EQ(Stan(), (std::vector<std::string>{"zwykły tekst|", "%PDF zawartość|", dwa_ + "|", "już spakowany|Z"}));
}

TEST_F(KonwersjaDokumentowTest, ADocumentThatFailsIsARemarkAndTheOthersGoOn)
{
    // A trigger refuses the rewrite of document 2 only.
    Exec("CREATE EXCEPTION E_TEST_DOKUMENT 'dokument zablokowany'");
    Exec("CREATE TRIGGER T_TEST_DOKUMENT FOR DOKUMENTY_TECZKI BEFORE UPDATE AS BEGIN "
         "IF (OLD.KLUCZ = 2) THEN EXCEPTION E_TEST_DOKUMENT; END");
    std::vector<std::string> uwagi;
    int licznik = 0;
    EXPECT_EQ(Uruchom(uwagi, licznik), 2);
    ASSERT_EQ(uwagi.size(), 2u);
    EXPECT_EQ(uwagi[0], "Ilość dokumentów do konwersji : 3");
    EXPECT_EQ(uwagi[1].rfind("Dokument 2/1 : ", 0), 0u) << uwagi[1];
    EXPECT_NE(uwagi[1].find("dokument zablokowany"), std::string::npos) << uwagi[1];
    EXPECT_EQ(licznik, 3);
    EXPECT_EQ(Stan(), (std::vector<std::string>{"zwykły tekst|Z", "%PDF zawartość|", dwa_ + "|Z", "już spakowany|Z"}));
}

} // namespace
