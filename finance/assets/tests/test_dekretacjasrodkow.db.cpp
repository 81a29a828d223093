// Posting an asset document of five items through a recording accounting
// module whose posting writes booking lines into the database in the
// module's transaction: every item over every line, each booking line naming
// its asset; a failure at the third item leaves no booking line at all.
#include "dSrodki.h"

#include "KsiegoweSrodkowTestowe.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "SlownikiSrodkow.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Keeps the booking data of the lines; Post writes them as booking lines of
// document 900 and fails at the given call.
class KsiegoweDekretu : public test::KsiegoweTestowe, public srodki::OdbiorcaDekretu {
public:
    explicit KsiegoweDekretu(TdmSystem& system) : system_(system)
    {
        provider_ = system_.NewProvider();
        query_.SetProvider(provider_);
    }
    ~KsiegoweDekretu() override
    {
        query_.SetProvider(nullptr);
        system_.FreeProvider(provider_);
    }
    std::vector<srodki::LiniaDekretu> linie;
    int bladPrzy = 0;
    std::vector<std::string> przebieg;

    srodki::DokumentDekretu PostingDocument() override
    {
        srodki::DokumentDekretu d;
        d.Rok = 2026;
        d.Miesiac = 3;
        d.Okres = d.OkresVat = EncodeDate(2026, 3, 1);
        d.Symbol = "FV 1/2026";
        return d;
    }
    std::vector<srodki::LiniaDekretu> PostingLines() override { return linie; }
    srodki::OdbiorcaDekretu& PostingReceiver() override { return *this; }
    void ClearBookings() override
    {
        dane_.clear();
        wpisy_.clear();
    }
    void Post(const std::function<void(const std::string&)>& progress) override
    {
        if (++wywolan_ == bladPrzy)
            throw Error("Błąd dekretacji");
        for (const auto& [linia, w] : wpisy_) {
            query_.QuickExecSQL("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, KLUCZE, WINIEN, SRODEK, "
                                "TYPDOTYCZY, DOTYCZY) VALUES (?, 900, ?, ?, ?, ?, ?)",
                                {},
                                {Variant(++klucz_), Variant(w.Klucze), Variant(w.Kwota.ToDouble()),
                                 Variant(dane_[linia].Srodek), Variant(w.TypDotyczy), Variant(w.Dotyczy)});
            query_.Close();
        }
        if (progress)
            progress("pozycja " + std::to_string(wywolan_));
    }
    void Dane(std::size_t linia, const srodki::DaneLiniiDekretu& d) override
    {
        dane_[linia] = d;
        przebieg.push_back(d.Symbol + " | " + d.Opis);
    }
    void Suma(std::size_t, const Decimal&) override {}
    void Wpis(std::size_t linia, const srodki::WpisDekretu& w) override { wpisy_.emplace_back(linia, w); }
    std::vector<std::pair<std::int64_t, Decimal>> Ewidencja(const std::string&, int, int, int) override { return {}; }
    Decimal WartoscEwidencji(const std::string&, std::int64_t, TDateTime, TDateTime) override { return {}; }

    bool Puste() const { return dane_.empty() && wpisy_.empty(); }

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::map<std::size_t, srodki::DaneLiniiDekretu> dane_;
    std::vector<std::pair<std::size_t, srodki::WpisDekretu>> wpisy_;
    int wywolan_ = 0;
    int klucz_ = 0;
};

srodki::LiniaDekretu Linia(const char* operacja, const char* klucze, const char* typDotyczy)
{
    srodki::LiniaDekretu l;
    l.Operacja = operacja;
    l.TypKwoty = "_W+";
    l.Klucze = klucze;
    l.TypDotyczy = typDotyczy;
    l.Dane = "[Dekretacja]\n";
    return l;
}

class DekretacjaSrodkow : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(SlownikiSrodkowTekst());
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ')");
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM, ZAKLAD) "
             "VALUES (70, 2026, 3, 'P', 'PRZ', '1', 1)");
        for (int s = 1; s <= 5; ++s) {
            Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (?, 'S', 'Aparat USG', '8')", {Variant(50 + s)});
            Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC, ZAKLAD, STAN) "
                 "VALUES (?, ?, ?, '0', 1, 1, 'C')",
                 {Variant(s), Variant(50 + s), Variant("ST/" + std::to_string(s))});
            Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
                 "WPRZYCHOD) VALUES (70, ?, 'P', ?, ?, 100.01)",
                 {Variant(s), Variant(50 + s), Variant(s)});
        }
        Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, PROCENT) "
             "VALUES (2, 2026, 1, ';40;', 'M', 1, 40)");
        Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, PROCENT) "
             "VALUES (2, 2026, 2, ';60;', 'M', 2, 60)");
        Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, PROCENT) "
             "VALUES (3, 2025, 1, ';25;', 'M', 1, 100)");

        SrodkiProgramContext c;
        c.Params = &params_;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 3;
        dm_ = std::make_unique<TdmSrodki>(*system_, c);
        ksiegowe_ = std::make_unique<KsiegoweDekretu>(*system_);
        ksiegowe_->linie = {Linia("Ksg", ";011;", "M"), Linia("KKS", ";9;", "")};
        dm_->dmDokumentyKsiegowe = ksiegowe_.get();
        dm_->Typ_naliczenia = "P";
        dm_->Typ_dokum = "PRZ";
        dm_->SymbolDokumentuSrodka = [](TQelFields&) { return std::string("1/P/PRZ/3/2026"); };
        dm_->DokumentySrodkowOtwarcie(70);
        dm_->PozycjeDokSrodkowOtwarcie(70, false, 0);
    }
    void TearDown() override
    {
        dm_.reset();
        ksiegowe_.reset();
        RegisterDatabaseTest::TearDown();
    }
    std::string Linie()
    {
        return Value("SELECT LIST(L, ',') FROM (SELECT SRODEK || ' ' || TRIM(KLUCZE) || ' ' || "
                     "CAST(WINIEN AS NUMERIC(18,2)) || ' ' || COALESCE(TRIM(TYPDOTYCZY), '') || DOTYCZY AS L "
                     "FROM POZDOKUMENTOWKSIEGOWYCH ORDER BY KLUCZ)")
            .AsString();
    }
    TQelParamList params_;
    std::unique_ptr<KsiegoweDekretu> ksiegowe_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(DekretacjaSrodkow, EveryItemIsPostedOverEveryLineNamingItsAsset)
{
    std::vector<std::string> postep;
    dm_->DekretujDokument([&](const std::string& t) { postep.push_back(t); }, false);
    EXPECT_EQ(Linie(), "1 ;011; 100.01 M1,1 ;9; 100.01 0,"
                       "2 ;011; 100.01 M1,2 ;40; 40.00 M1,2 ;60; 60.01 M2,"
                       "3 ;011; 100.01 M1,3 ;9; 100.01 0,"
                       "4 ;011; 100.01 M1,4 ;9; 100.01 0,"
                       "5 ;011; 100.01 M1,5 ;9; 100.01 0");
    EXPECT_EQ(postep, (std::vector<std::string>{"pozycja 1", "pozycja 2", "pozycja 3", "pozycja 4", "pozycja 5"}));
    EXPECT_EQ(ksiegowe_->przebieg.front(), "FV 1/2026 | Aparat USG, ST/1") << "a receipt takes the accounting symbol";
    EXPECT_TRUE(ksiegowe_->Puste());

    // Only the current item.
    Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH");
    dm_->PozycjeDokSrodkow.First();
    dm_->PozycjeDokSrodkow.Next();
    dm_->DekretujDokument({}, true);
    EXPECT_EQ(Linie(), "2 ;011; 100.01 M1,2 ;40; 40.00 M1,2 ;60; 60.01 M2");
}

TEST_F(DekretacjaSrodkow, AFailureAtTheThirdItemLeavesNoBookingLine)
{
    ksiegowe_->bladPrzy = 3;
    std::string blad;
    try {
        dm_->DekretujDokument({}, false);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Błąd dekretacji");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH").AsInteger(), 0);
    EXPECT_TRUE(ksiegowe_->Puste());
}

TEST_F(DekretacjaSrodkow, WithoutTheAccountingModuleTheStandInSaysSo)
{
    dm_->dmDokumentyKsiegowe = &NiedostepneDokumentyKsiegowe();
    std::string blad;
    try {
        dm_->DekretujDokument({}, false);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Funkcja jeszcze niedostępna : dekretacja dokumentów środków trwałych");
}
