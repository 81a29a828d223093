// The work over a register month on a database made by the updater's
// scripts: the VAT data of every document built again from its lines, the
// documents posted again through the owner's posting or only their posting
// taken away, a remark per document, and a failure on one document keeping
// nothing of the month. Also the settlement of a balance's difference.
#include "support/BazaSprzedazy.h"

#include "OpisyDefinicji.h"
#include "PracaRejestruSprzedazy.h"
#include "support/SchemaCatalogue.h"

#include <tuple>

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

Decimal D(const char* s) { return *Decimal::Parse(s); }

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(RozliczenieSalda, TheDifferenceGoesToTheSideThatSettlesIt)
{
    struct Przypadek {
        const char *winien, *ma, *przelew, *typ;
        bool naWinien;
        const char* kwota;
    };
    for (const Przypadek& p : std::vector<Przypadek>{{"100.00", "30.00", "0.00", "F", false, "70.00"},
                                                     {"30.00", "100.00", "0.00", "F", true, "70.00"},
                                                     {"30.00", "100.00", "20.00", "P", true, "50.00"},
                                                     {"30.00", "100.00", "20.00", "F", true, "70.00"},
                                                     {"100.00", "30.00", "20.00", "P", false, "70.00"},
                                                     {"40.00", "40.00", "0.00", "F", true, "0.00"}}) {
        const TRozliczenieSalda r = RozliczenieSalda(D(p.winien), D(p.ma), D(p.przelew), p.typ);
        EXPECT_EQ(std::make_pair(r.Winien, r.Kwota.ToString()), std::make_pair(p.naWinien, std::string(p.kwota)))
            << p.winien << " " << p.ma << " " << p.przelew << " " << p.typ;
    }
}

class PracaRejestru : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        PlanKontDekretacji();
    }
    // Documents 11.. of March numbered 1..n, each with two lines of rate A
    // and B whose amounts grow with the number, stored without VAT data.
    void Miesiac(int n)
    {
        for (int i = 1; i <= n; ++i) {
            const int k = 10 + i;
            Dokument(k, kSprzedaz, "F", std::to_string(i));
            Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'K', FIRMA = 5, NETTO = ?, VAT = ?, RAZEM = ? "
                 "WHERE KLUCZ = ?",
                 {Variant(150.0 * i), Variant(27.0 * i), Variant(177.0 * i), Variant(k)});
            Linia(k, 1, 100.0 * i, 23.0 * i, 123.0 * i, 0, ", TYPVAT, VATTYP", {Variant("A"), Variant("P")});
            Linia(k, 2, 50.0 * i, 4.0 * i, 54.0 * i, 0, ", TYPVAT, VATTYP", {Variant("B"), Variant("P")});
        }
    }
    // The modules of March on the sales definition, with no document open.
    TPracaRejestruSprzedazy& Praca()
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        k.Today = [] { return EncodeDate(kRokSprzedazy, 3, 10); };
        k.Parametry = &parametry_;
        praca_.reset();
        sprzedaz_.reset();
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        opis_ = std::make_unique<TOpisDefDokksiegowego>(TZrodloDefinicji{*system_}, kSprzedaz, kRokSprzedazy);
        modul_->UstawObiektyModulu(opis_.get(), roczne_.get());
        modul_->SetMiesiac(3);
        KontekstSprzedazy s;
        s.Parametry = &parametry_;
        s.DateFormat = "dd.mm.yyyy";
        sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(*system_, s);
        sprzedaz_->SetdmDokumentyKsiegowe(modul_.get());
        sprzedaz_->SetOpisDefDokksiegowego(opis_.get());
        praca_ = std::make_unique<TPracaRejestruSprzedazy>(*system_, *sprzedaz_);
        return *praca_;
    }
    TPostepRejestru Postep()
    {
        TPostepRejestru p;
        p.Dokument = [this](const std::string& opis) { uwagi_.push_back(opis); };
        p.Dopisz = [this](const std::string& tekst) { uwagi_.back() += tekst; };
        p.Licznik = [this] { ++licznik_; };
        return p;
    }
    std::function<void()> Dekretacja()
    {
        return [this] { sprzedaz_->DekretacjaDokumentu(slownik_); };
    }
    void TearDown() override
    {
        praca_.reset();
        BazaSprzedazy::TearDown();
    }
    // The stored booking lines of a document: LPDEFINICJI, WINIEN, MA; then
    // the header's WINIEN and MA.
    std::vector<std::string> Ksiegowania(int dokument)
    {
        std::vector<std::string> w = Rows(db_->Db(),
                                          "SELECT LPDEFINICJI, WINIEN, MA FROM POZDOKUMENTOWKSIEGOWYCH WHERE "
                                          "DOKUMENT = " + std::to_string(dokument) + " ORDER BY LP");
        for (const std::string& n :
             Rows(db_->Db(), "SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = " + std::to_string(dokument)))
            w.push_back("= " + n);
        return w;
    }
    std::string Dane(int dokument)
    {
        return Wartosc("SELECT DANE FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsString();
    }
    std::string Sumy(int dokument)
    {
        return Rows(db_->Db(), "SELECT NETTO, VAT, RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = " +
                                   std::to_string(dokument))
            .at(0);
    }

    std::unique_ptr<TOpisDefDokksiegowego> opis_;
    std::unique_ptr<TPracaRejestruSprzedazy> praca_;
    TdmSprzedazZakupy::TSlownikCennika slownik_;
    std::vector<std::string> uwagi_;
    int licznik_ = 0;
};

} // namespace

TEST_F(PracaRejestru, AMonthWithoutDocumentsRunsAndCountsNothing)
{
    // A document of another month and one of another register stay out.
    Miesiac(1);
    Exec("UPDATE DOKUMENTYKSIEGOWE SET MIESIAC = 4 WHERE KLUCZ = 11");
    Dokument(20, kZakup, "Z", "1");
    Praca().AktualizacjaVat(Postep());
    Praca().Dekretacja(false, Dekretacja(), Postep());
    Praca().Dekretacja(true, {}, Postep());
    EXPECT_EQ(licznik_, 0);
    EXPECT_EQ(uwagi_, std::vector<std::string>{});
    EXPECT_EQ(PozycjeRejestru(11), std::vector<std::string>{});
    EXPECT_EQ(Ksiegowania(11), std::vector<std::string>{"= -|-"});
}

// The register month rebuilt: each document's register holds its lines'
// VAT by rate, a line kept out of the VAT data (DO_FRY "N") stays out as
// the line's own save leaves it out, a repeated-original line counts
// negated, and the header's totals are not touched.
TEST_F(PracaRejestru, TheVatRebuildGivesEachDocumentTheSumOfItsLinesByRate)
{
    Miesiac(2);
    Linia(12, 3, 10, 2.3, 12.3, 0, ", TYPVAT, VATTYP, DO_FRY", {Variant("A"), Variant("P"), Variant("N")});
    Linia(12, 4, 20, 4.6, 24.6, 1, ", TYPVAT, VATTYP", {Variant("A"), Variant("P")});
    // Registered months before: the stored date asks nothing in the run.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET DATA_REJ = '2025-11-10' WHERE KLUCZ = 11");
    const std::string sumy11 = Sumy(11), sumy12 = Sumy(12);
    Praca().AktualizacjaVat(Postep());
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{});
    EXPECT_EQ(licznik_, 2);
    ASSERT_EQ(uwagi_.size(), 2u);
    for (const std::string& u : uwagi_)
        EXPECT_TRUE(EndsWith(u, " - zaktualizowano")) << u;
    EXPECT_EQ(PozycjeRejestru(11), (std::vector<std::string>{"A|100.00|23.00", "B|50.00|4.00"}));
    EXPECT_EQ(PozycjeRejestru(12), (std::vector<std::string>{"A|180.00|41.40", "B|100.00|8.00"}));
    EXPECT_NE(Dane(12).find("A=180.00"), std::string::npos) << Dane(12);
    EXPECT_EQ(Sumy(11), sumy11);
    EXPECT_EQ(Sumy(12), sumy12);
    // Run again, nothing changes.
    Praca().AktualizacjaVat(Postep());
    EXPECT_EQ(PozycjeRejestru(12), (std::vector<std::string>{"A|180.00|41.40", "B|100.00|8.00"}));
}

TEST_F(PracaRejestru, EveryDocumentIsPostedAgainAndAnUnbalancedOneIsMarked)
{
    Miesiac(2);
    Praca().Dekretacja(false, Dekretacja(), Postep());
    EXPECT_EQ(licznik_, 2);
    EXPECT_EQ(Ksiegowania(11), (std::vector<std::string>{"1|177.00|0.00", "2|0.00|150.00", "3|0.00|27.00",
                                                         "= 177.00|177.00"}));
    EXPECT_EQ(Ksiegowania(12), (std::vector<std::string>{"1|354.00|0.00", "2|0.00|300.00", "3|0.00|54.00",
                                                         "= 354.00|354.00"}));
    ASSERT_EQ(uwagi_.size(), 2u);
    for (const std::string& u : uwagi_)
        EXPECT_TRUE(EndsWith(u, " - zadekretowano")) << u;
    // Without its VAT line the definition books unbalanced.
    Exec("DELETE FROM POZDEFINICJIDOKKSIEGOWYCH WHERE LP = 3");
    uwagi_.clear();
    Praca().Dekretacja(false, Dekretacja(), Postep());
    ASSERT_EQ(uwagi_.size(), 2u);
    for (const std::string& u : uwagi_)
        EXPECT_TRUE(EndsWith(u, " - zadekretowano, niezgodność stron")) << u;
    EXPECT_EQ(Ksiegowania(11), (std::vector<std::string>{"1|177.00|0.00", "2|0.00|150.00", "= 177.00|150.00"}));
}

// Only the posting taken away: the lines of the definition go, a line
// typed by hand stays and the header's sides are what remains.
TEST_F(PracaRejestru, RemovingThePostingKeepsOnlyTheLinesTypedByHand)
{
    Miesiac(2);
    Praca().Dekretacja(false, Dekretacja(), Postep());
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, KLUCZE, WINIEN, MA, ROK, MIESIAC) "
         "VALUES (900, 12, 9, 0, ';000010;', 5, 0, 2026, 3)");
    uwagi_.clear();
    licznik_ = 0;
    Praca().Dekretacja(true, {}, Postep());
    EXPECT_EQ(licznik_, 2);
    EXPECT_EQ(Ksiegowania(11), std::vector<std::string>{"= 0.00|0.00"});
    EXPECT_EQ(Ksiegowania(12), (std::vector<std::string>{"0|5.00|0.00", "= 5.00|0.00"}));
    ASSERT_EQ(uwagi_.size(), 2u);
    for (const std::string& u : uwagi_)
        EXPECT_TRUE(EndsWith(u, " - dekretację usunięto")) << u;
}

// The third of five documents refuses its save: nothing of the month is
// kept and the remark of that document tells why.
TEST_F(PracaRejestru, AFailureOnOneDocumentKeepsNothingOfTheMonth)
{
    Miesiac(5);
    Exec("CREATE EXCEPTION TEST_ODMOWA 'Odmowa testu'");
    Exec("CREATE TRIGGER TEST_DOKUMENT FOR DOKUMENTYKSIEGOWE BEFORE UPDATE AS BEGIN "
         "IF (NEW.KLUCZ = 13) THEN EXCEPTION TEST_ODMOWA; END");
    std::vector<std::string> przed;
    for (int k = 11; k <= 15; ++k)
        przed.push_back(Dane(k) + "/" + std::to_string(PozycjeRejestru(k).size()) + "/" +
                        std::to_string(Ksiegowania(k).size()));
    EXPECT_NE(Raised([&] { Praca().AktualizacjaVat(Postep()); }).find("Odmowa testu"), std::string::npos);
    EXPECT_NE(Raised([&] { Praca().Dekretacja(false, Dekretacja(), Postep()); }).find("Odmowa testu"),
              std::string::npos);
    std::vector<std::string> po;
    for (int k = 11; k <= 15; ++k)
        po.push_back(Dane(k) + "/" + std::to_string(PozycjeRejestru(k).size()) + "/" +
                     std::to_string(Ksiegowania(k).size()));
    EXPECT_EQ(po, przed);
    ASSERT_EQ(uwagi_.size(), 6u);
    EXPECT_NE(uwagi_[2].find(" - błąd : "), std::string::npos) << uwagi_[2];
    EXPECT_NE(uwagi_[2].find("Odmowa testu"), std::string::npos) << uwagi_[2];
    EXPECT_NE(uwagi_[5].find("Odmowa testu"), std::string::npos) << uwagi_[5];
}
