// The checks and maintenance of an open accounting document over a database
// made by the updater's scripts: the correctness questions and the silent
// stop on No, the completeness question of a sales definition, renumbering
// the lines, the header's totals reconciled with the lines, the lines of
// another document copied, and class-5 costs rebooked by the year's mask.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

constexpr int kDokument = 900, kZrodlo = 800;

// Accounts: 100 cash, 090 off-balance, 401 with 01, 501 with 02 and 03 below,
// 490 the settlement of costs.
const char* const kPlan[] = {
    "1, 'P', 'S', '', 'Plan', NULL, NULL, NULL",
    "10, 'K', 'S', '100', 'Kasa', 1, 'A', NULL",
    "11, 'K', 'S', '090', 'Pozabilansowe', 1, 'Z', NULL",
    "12, 'K', 'S', '401', 'Materiały', 1, 'W', NULL",
    "13, 'K', 'A', '01', 'Leki', 12, NULL, NULL",
    "14, 'K', 'S', '501', 'Koszty działalności', 1, 'W', NULL",
    "15, 'K', 'A', '02', 'Przychodnia', 14, NULL, NULL",
    "16, 'K', 'A', '03', 'Gabinet', 15, NULL, NULL",
    "17, 'K', 'S', '490', 'Rozliczenie kosztów', 1, 'W', NULL",
};

const char* const kPytanieStron = "Niezgodność stron dekretacji, czy tak ma zostać ?";
const char* const kPytanieKregu = "Niezgodność kręgu kosztów, czy tak ma zostać ?";
const char* const kPytanieDekretacji = "Brak dekretacji, czy tak ma zostać ?";
const char* const kPytanieSprzedazy = "Dokument jest niekompletny lub błędnie wypełniony, czy tak ma zostać ?";

class KontrolaDokumentu : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        Odpowiedzi({});
        for (const char* w : kPlan)
            Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                             "DOTYCZY, ROK) VALUES (") +
                 w + ", 2026)");
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, DANE) VALUES (1, 2026, 'F', 'FV', "
             "'Faktury', '[Domyslne]\r\nBlokadaBledowDekretacji=T\r\n')");
        Exec("INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT) VALUES (1, 1, 2026, 1, 'A')");
        Dokument(kDokument);
        Dokument(kZrodlo);
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, 2026, nullptr);
    }
    void TearDown() override
    {
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    void Odpowiedzi(std::vector<bool> odpowiedzi)
    {
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::move(odpowiedzi));
        auto p = SetUserInteraction(odpowiedzi_);
        if (!poprzednie_)
            poprzednie_ = p;
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    std::vector<std::string> Wiersze(const std::string& sql) { return qel::test::Rows(db_->Db(), sql); }
    void Dokument(int klucz, const std::string& winien = "0", const std::string& ma = "0")
    {
        const std::string d = klucz == kDokument ? "'2026-03-10'" : "'2026-02-02'";
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, SYMBOL, "
             "DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA) VALUES (" +
             std::to_string(klucz) + ", 1, 2026, 3, 'F', 'FV', '" + std::to_string(klucz) + "', 'FV/" +
             std::to_string(klucz) + "', " + d + ", " + d + ", " + d + ", " + d + ", " + d + ", " + winien + ", " +
             ma + ")");
    }
    void Linia(int klucz, int dokument, int lp, const char* klucze, const char* winien, const char* ma)
    {
        Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, LPDEFINICJI, DEFINICJA, KLUCZE, "
             "TYPDOTYCZY, DOTYCZY, SYMBOL, WLT_KRAJ, WINIEN, MA, DATA_WYST) VALUES (?, ?, ?, 2026, 2, 1, 1, ?, '', 0, "
             "'FV/800', '', ?, ?, '2026-02-02')",
             {Variant(klucz), Variant(dokument), Variant(lp), Variant(std::string(klucze)),
              Variant(*Decimal::Parse(winien)), Variant(*Decimal::Parse(ma))});
        Exec("ALTER SEQUENCE GEN_POZDOKUMENTOWKSIEGOWYCH RESTART WITH 100");
    }
    TdmDokumentyKsiegowe& Modul()
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        k.Today = [] { return EncodeDate(2026, 3, 10); };
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul_->UstawObiektyModulu(std::int64_t{1}, roczne_.get());
        modul_->SetMiesiac(3);
        modul_->SetKluczDokumentu(kDokument);
        return *modul_;
    }
    std::string Wynik(const std::function<void()>& praca)
    {
        try {
            praca();
        } catch (const SilentAbort&) {
            return "(cisza)";
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    std::vector<std::string> Linie(int dokument = kDokument)
    {
        return Wiersze("SELECT DOKUMENT, LP, KLUCZE, SYMBOL, WINIEN, MA, DEFINICJA, LPDEFINICJI, ROK, MIESIAC, "
                       "DATA_WYST FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = " +
                       std::to_string(dokument) + " ORDER BY LP");
    }
    std::vector<std::string> Naglowek()
    {
        return Wiersze("SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = " + std::to_string(kDokument));
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

} // namespace

// The questions in their order; No stops silently, an approved document
// asks nothing.
TEST_F(KontrolaDokumentu, TheCorrectnessQuestions)
{
    struct Przypadek {
        const char* opis;
        const char* sql;
        std::vector<bool> odpowiedzi;
        std::string wynik;
        std::vector<std::string> pytania;
    };
    const std::vector<Przypadek> przypadki = {
        {"no lines under a booking definition", "", {true}, "", {kPytanieDekretacji}},
        {"no lines, No", "", {false}, "(cisza)", {kPytanieDekretacji}},
        {"sides and the cost circle differ",
         "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, KLUCZE, WINIEN, MA) VALUES (1, 900, 1, "
         "';000012;000013;', 100, 0)",
         {true, true},
         "",
         {kPytanieStron, kPytanieKregu}},
        {"the sides, No", "", {false}, "(cisza)", {kPytanieStron}},
        {"approved", "UPDATE DOKUMENTYKSIEGOWE SET ZATWIERDZIL = 1", {}, "", {}},
    };
    for (const Przypadek& c : przypadki) {
        if (*c.sql)
            Exec(c.sql);
        if (std::string(c.opis) == "sides and the cost circle differ")
            Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 100 WHERE KLUCZ = 900");
        auto& m = Modul();
        Odpowiedzi(c.odpowiedzi);
        EXPECT_EQ(Wynik([&] { m.TestPoprawnosciDanych(); }), c.wynik) << c.opis;
        EXPECT_EQ(odpowiedzi_->questions, c.pytania) << c.opis;
    }
}

// Both circles closed through 490 ask nothing: 100 on 401 and on 501-02-03
// against 100 on 490; 200 on 490 leaves class 4 open.
TEST_F(KontrolaDokumentu, ABalancedCostCircleAsksNothing)
{
    Linia(1, kDokument, 1, ";000012;000013;", "100", "0");
    Linia(2, kDokument, 2, ";000014;000015;000016;", "100", "0");
    Linia(3, kDokument, 3, ";000017;", "0", "200");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 200, MA = 200 WHERE KLUCZ = 900");
    auto& m = Modul();
    EXPECT_EQ(Wynik([&] { m.TestPoprawnosciDanych(); }), "(cisza)");
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{kPytanieKregu});
    Exec("UPDATE POZDOKUMENTOWKSIEGOWYCH SET MA = 100 WHERE KLUCZ = 3");
    Modul();
    Odpowiedzi({});
    EXPECT_EQ(Wynik([&] { modul_->TestPoprawnosciDanych(); }), "");
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{});
}

TEST_F(KontrolaDokumentu, TheCompletenessQuestionOfASalesDefinition)
{
    auto& m = Modul();
    ASSERT_TRUE(m.TestyPoprawnosci);
    EXPECT_EQ(Wynik([&] { m.TestPoprawnosciDlaSprzedazy(false); }), "");
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{});
    EXPECT_EQ(Wynik([&] { m.TestPoprawnosciDlaSprzedazy(true); }), "(cisza)");
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{kPytanieSprzedazy});
    Odpowiedzi({});
    m.TestyPoprawnosci = false;
    EXPECT_EQ(Wynik([&] { m.TestPoprawnosciDlaSprzedazy(false); }), "(cisza)");
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{kPytanieSprzedazy});
}

TEST_F(KontrolaDokumentu, LinesAreRenumberedAndTheTotalsStay)
{
    Linia(1, kDokument, 1, ";000010;", "10", "0");
    Linia(2, kDokument, 3, ";000010;", "0", "10");
    Linia(3, kDokument, 7, ";000011;", "5", "0");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 10, MA = 10 WHERE KLUCZ = 900");
    auto& m = Modul();
    m.PrzenumerujPK();
    EXPECT_EQ(Wiersze("SELECT KLUCZ, LP FROM POZDOKUMENTOWKSIEGOWYCH ORDER BY KLUCZ"),
              (std::vector<std::string>{"1|1", "2|2", "3|3"}));
    EXPECT_EQ(Naglowek(), std::vector<std::string>{"10.00|10.00"});
    EXPECT_FALSE(m.ZapisAutomatyczny);
}

TEST_F(KontrolaDokumentu, TheTotalsAreReconciledWithTheBalanceSheetLines)
{
    Linia(1, kDokument, 1, ";000010;", "120", "0");
    Linia(2, kDokument, 2, ";000012;000013;", "0", "120");
    Linia(3, kDokument, 3, ";000011;", "5", "0");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 100, MA = 100 WHERE KLUCZ = 900");
    auto& m = Modul();
    m.UzgodnijObroty();
    EXPECT_EQ(Naglowek(), std::vector<std::string>{"120.00|120.00"});
    EXPECT_EQ(FieldDecimal(m.DokumentyKsiegowe, "WINIEN").ToString(), "120.00");
    EXPECT_FALSE(Editing(m.DokumentyKsiegowe));
}

// Copied lines belong to the open document: its key, year, month and
// dates, no definition marks; they move its totals. A caller's failure
// takes the copy back.
TEST_F(KontrolaDokumentu, TheLinesOfAnotherDocumentAreCopied)
{
    Linia(1, kZrodlo, 1, ";000010;", "30", "0");
    Linia(2, kZrodlo, 2, ";000012;000013;", "0", "20");
    Linia(3, kZrodlo, 3, ";000012;000013;", "0", "10");
    auto& m = Modul();
    EXPECT_EQ(Wynik([&] {
                  system_->RunTransaction([&] {
                      m.KopiowaniePK(kZrodlo);
                      throw Error("przerwano");
                  });
              }),
              "przerwano");
    EXPECT_EQ(Linie(), std::vector<std::string>{});
    EXPECT_EQ(Naglowek(), std::vector<std::string>{"0.00|0.00"});
    Modul().KopiowaniePK(kZrodlo);
    EXPECT_EQ(Linie(), (std::vector<std::string>{
                           "900|1|;000010;|FV/800|30.00|0.00|-|0|2026|3|2026-03-10",
                           "900|2|;000012;000013;|FV/800|0.00|20.00|-|0|2026|3|2026-03-10",
                           "900|3|;000012;000013;|FV/800|0.00|10.00|-|0|2026|3|2026-03-10"}));
    EXPECT_EQ(Naglowek(), std::vector<std::string>{"30.00|30.00"});
    EXPECT_EQ(Linie(kZrodlo).size(), 3u);
}

// The mask "???-??" turns 501-02-03 into the template 501-02, which books
// onto its one posting account; class 4 is left alone.
TEST_F(KontrolaDokumentu, ClassFiveCostsAreRebookedByTheYearsMask)
{
    Linia(1, kDokument, 1, ";000014;000015;000016;", "100", "0");
    Linia(2, kDokument, 2, ";000014;000015;000016;", "0", "30");
    Linia(3, kDokument, 3, ";000012;000013;", "50", "0");
    auto& m = Modul();
    m.PozDokumentowOtworz(kDokument, false);
    EXPECT_EQ(Wynik([&] { m.Ksieguj_5_do_4(); }),
              "Brak opisu szablonów kont zespołu 5-tego (w parametrach rocznych)");
    TQelParamList zmienne;
    zmienne.WriteAsString("2026:ZgodnoscKosztow", "5ki", "???" "-??");
    m.ZmienneProgramu = &zmienne;
    EXPECT_EQ(Wynik([&] { m.Ksieguj_5_do_4(); }), "");
    ASSERT_EQ(m.K5_do_4.size(), 1u);
    EXPECT_EQ(m.K5_do_4[0].Konto + " " + m.K5_do_4[0].Winien.ToString() + " " + m.K5_do_4[0].Ma.ToString(),
              "501-02 100.00 30.00");
    EXPECT_EQ(Wiersze("SELECT LP, KLUCZE, SYMBOL, WINIEN, MA, LPDEFINICJI FROM POZDOKUMENTOWKSIEGOWYCH WHERE "
                      "DOKUMENT = 900 AND LP > 3 ORDER BY LP"),
              (std::vector<std::string>{"4|;000014;000015;000016;|FV/900|100.00|0.00|0",
                                        "5|;000014;000015;000016;|FV/900|0.00|30.00|0"}));
}

// The header's dates given to the lines typed by hand, then to every line.
TEST_F(KontrolaDokumentu, TheHeadersDatesGoToTheLines)
{
    Linia(1, kDokument, 1, ";000010;", "10", "0");
    Linia(2, kDokument, 2, ";000010;", "0", "10");
    Exec("UPDATE POZDOKUMENTOWKSIEGOWYCH SET LPDEFINICJI = 0 WHERE KLUCZ = 2");
    auto& m = Modul();
    auto daty = [&] {
        return Wiersze("SELECT LP, DATA_WYST, DATA_OTRZ, DATA_PLAT FROM POZDOKUMENTOWKSIEGOWYCH ORDER BY LP");
    };
    m.UzgodnienieDatDekretacji(false);
    EXPECT_EQ(daty(), (std::vector<std::string>{"1|2026-02-02|-|-", "2|2026-03-10|2026-03-10|2026-03-10"}));
    m.UzgodnienieDatDekretacji(true);
    EXPECT_EQ(daty(), (std::vector<std::string>{"1|2026-03-10|2026-03-10|2026-03-10",
                                                "2|2026-03-10|2026-03-10|2026-03-10"}));
}
