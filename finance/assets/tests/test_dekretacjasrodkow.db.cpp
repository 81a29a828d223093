// Posting an asset document of five items through a recording accounting
// module whose posting writes booking lines into the database in the
// module's transaction, and through the accounting module itself: every item
// over every line, each booking line naming its asset; a failure at the third
// item leaves no booking line at all.
#include "dSrodki.h"

#include "KsiegoweDokumentySrodkow.h"
#include "KsiegoweSrodkowTestowe.h"
#include "OpisyDefinicji.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "support/SchemaCatalogue.h"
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
    // The query is detached before its provider is given back, and system_ is only a reference, so
    // this object has to go before the fixture's base class takes the system down.
    ~KsiegoweDekretu() override
    {
        query_.SetProvider(nullptr);
        system_.FreeProvider(provider_);
    }
    std::vector<srodki::LiniaDekretu> linie;
    // The number of the Post call that throws, counted from 1. The counter is raised before the
    // comparison, so 0 means that no call fails.
    int bladPrzy = 0;
    // One text per Dane call, in call order. ClearBookings leaves it alone, so it can still be
    // read after a posting has finished.
    std::vector<std::string> przebieg;

    srodki::DokumentDekretu PostingDocument() override
    {
        // The symbol differs from the one the fixture's SymbolDokumentuSrodka returns, which lets
        // a test tell which of the two reached the booking data.
        srodki::DokumentDekretu d;
        d.Rok = 2026;
        d.Miesiac = 3;
        d.Okres = d.OkresVat = EncodeDate(2026, 3, 1);
        d.Symbol = "FV 1/2026";
        return d;
    }
    std::vector<srodki::LiniaDekretu> PostingLines() override { return linie; }
    // The double is its own receiver: what the module works out for a line comes back through
    // Dane, Suma and Wpis below and waits there for Post.
    srodki::OdbiorcaDekretu& PostingReceiver() override { return *this; }
    void ClearBookings() override
    {
        // Both containers go together, since an entry finds its asset through the line index in
        // dane_. Entries left from one item would be written again with the next one.
        dane_.clear();
        wpisy_.clear();
    }
    void Post(const std::function<void(const std::string&)>& progress) override
    {
        // The throw comes before the inserts of this call, so when the third call fails the lines
        // of the first two are already in the table and have to be rolled back.
        if (++wywolan_ == bladPrzy)
            throw Error("Błąd dekretacji");
        // An entry carries the accounts and the amount but not the asset; that comes from the data
        // of the same line, so Dane must have been called for the line before Post.
        for (const auto& [linia, w] : wpisy_) {
            query_.QuickExecSQL("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, KLUCZE, WINIEN, SRODEK, "
                                "TYPDOTYCZY, DOTYCZY) VALUES (?, 900, ?, ?, ?, ?, ?)",
                                {},
                                {Variant(++klucz_), Variant(w.Klucze), Variant(w.Kwota.ToDouble()),
                                 Variant(dane_[linia].Srodek), Variant(w.TypDotyczy), Variant(w.Dotyczy)});
            query_.Close();
        }
        // Tests pass {} for the progress callback, and calling an empty std::function would throw
        // std::bad_function_call.
        if (progress)
            progress("pozycja " + std::to_string(wywolan_));
    }
    void Dane(std::size_t linia, const srodki::DaneLiniiDekretu& d) override
    {
        // The data is replaced per line, so a second call for the same line leaves the latest
        // asset and description.
        dane_[linia] = d;
        przebieg.push_back(d.Symbol + " | " + d.Opis);
    }
    void Suma(std::size_t, const Decimal&) override {}
    void Wpis(std::size_t linia, const srodki::WpisDekretu& w) override { wpisy_.emplace_back(linia, w); }
    // No auxiliary records are offered here. Splitting by them is covered by the test that goes
    // through the accounting module.
    std::vector<std::pair<std::int64_t, Decimal>> Ewidencja(const std::string&, int, int, int) override { return {}; }
    Decimal WartoscEwidencji(const std::string&, std::int64_t, TDateTime, TDateTime) override { return {}; }

    // Tells whether the module has cleared the receiver, which the tests check after a successful
    // posting and after a failed one.
    bool Puste() const { return dane_.empty() && wpisy_.empty(); }

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::map<std::size_t, srodki::DaneLiniiDekretu> dane_;
    // A list and not a map, because one line can yield several entries: asset 2 gets ;40; and ;60;
    // from the same "KKS" line.
    std::vector<std::pair<std::size_t, srodki::WpisDekretu>> wpisy_;
    // Neither counter is reset by ClearBookings. The call number therefore runs over all items of
    // a document, and the keys stay unique and ascending even after a test empties the table.
    int wywolan_ = 0;
    int klucz_ = 0;
};

srodki::LiniaDekretu Linia(const char* operacja, const char* klucze, const char* typDotyczy)
{
    // Dane holds a section without keys, so the line names no share and takes the item's whole
    // amount unless the asset's own accounts split it.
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
        // Asset s is item 50 + s with number ST/s. The amount 100.01 does not divide evenly, so
        // the tests see rounding: 40 % is 40.004 and 60 % is 60.006, booked as 40.00 and 60.01,
        // together 100.01 again.
        for (int s = 1; s <= 5; ++s) {
            Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (?, 'S', 'Aparat USG', '8')", {Variant(50 + s)});
            Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC, ZAKLAD, STAN) "
                 "VALUES (?, ?, ?, '0', 1, 1, 'C')",
                 {Variant(s), Variant(50 + s), Variant("ST/" + std::to_string(s))});
            Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
                 "WPRZYCHOD) VALUES (70, ?, 'P', ?, ?, 100.01)",
                 {Variant(s), Variant(50 + s), Variant(s)});
        }
        // Asset 2 has two accounts of its own for 2026, which take the place of the "KKS" line's
        // account ;9;.
        Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, PROCENT) "
             "VALUES (2, 2026, 1, ';40;', 'M', 1, 40)");
        Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, PROCENT) "
             "VALUES (2, 2026, 2, ';60;', 'M', 2, 60)");
        // The accounts of asset 3 are for 2025 while the document is of 2026, so its "KKS" line
        // has to keep ;9;.
        Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, PROCENT) "
             "VALUES (3, 2025, 1, ';25;', 'M', 1, 100)");

        SrodkiProgramContext c;
        c.Params = &params_;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 3;
        dm_ = std::make_unique<TdmSrodki>(*system_, c);
        ksiegowe_ = std::make_unique<KsiegoweDekretu>(*system_);
        ksiegowe_->linie = {Linia("Ksg", ";011;", "M"), Linia("KKS", ";9;", "")};
        // The module gets a bare pointer and the fixture keeps the ownership, so ksiegowe_ has to
        // outlive the module's use of it.
        dm_->dmDokumentyKsiegowe = ksiegowe_.get();
        dm_->Typ_naliczenia = "P";
        dm_->Typ_dokum = "PRZ";
        dm_->SymbolDokumentuSrodka = [](TQelFields&) { return std::string("1/P/PRZ/3/2026"); };
        // The header is opened before its items, and posting works on these open datasets, so a
        // test that changes the items in the database has to open them again.
        dm_->DokumentySrodkowOtwarcie(70);
        dm_->PozycjeDokSrodkowOtwarcie(70, false, 0);
    }
    void TearDown() override
    {
        // The module goes first because it points at ksiegowe_, and both go before the base class
        // because they work on its system.
        dm_.reset();
        ksiegowe_.reset();
        RegisterDatabaseTest::TearDown();
    }
    std::string Linie()
    {
        // A line reads as asset, accounts, amount, then kind and key of what it concerns: "2 ;40;
        // 40.00 M1". The order by key is the order of insertion, so the comparison also checks the
        // order of items and lines.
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
    // The five items over two lines give eleven booking lines, not ten, as asset 2 splits its
    // second line. Post is called once per item, which is why the progress texts count items.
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
    // First and Next make item 2 the current one. With true as the second argument only that item
    // is posted, and its three lines must equal those it got in the full run.
    dm_->PozycjeDokSrodkow.First();
    dm_->PozycjeDokSrodkow.Next();
    dm_->DekretujDokument({}, true);
    EXPECT_EQ(Linie(), "2 ;011; 100.01 M1,2 ;40; 40.00 M1,2 ;60; 60.01 M2");
}

// A share named by "Procent_kup" on a receipt comes from the asset's value
// parts at the document's period.
TEST_F(DekretacjaSrodkow, TheAssetsOwnShareSplitsAReceipt)
{
    // KUP is 800 of 1000 and NKUP 200, so the shares are 80 % and 20 %: 100.01 gives 80.008 and
    // 20.002, booked as 80.01 and 20.00.
    Exec("UPDATE SRODKITRWALE SET WART_BIEZACA = 1000, AMORT_BIEZACA = 0, DANE = ? WHERE KLUCZ = 1",
         {Variant(std::string("[Wartosc]\nKUP=800\nNKUP=200\n"))});
    auto kup = Linia("Ksg", ";1;", "");
    // The line names its share through this key. The two lines differ in the share they ask for
    // and in the account, so a mix-up would show in the result.
    kup.Dane = "[Dekretacja]\nProcent_kup=Proc_kup\n";
    auto nkup = Linia("Ksg", ";2;", "");
    nkup.Dane = "[Dekretacja]\nProcent_kup=Proc_nkup\n";
    ksiegowe_->linie = {kup, nkup};
    dm_->PozycjeDokSrodkow.First();
    dm_->DekretujDokument({}, true);
    EXPECT_EQ(Linie(), "1 ;1; 80.01 0,1 ;2; 20.00 0");
}

TEST_F(DekretacjaSrodkow, AFailureAtTheThirdItemLeavesNoBookingLine)
{
    // Items 1 and 2 have written two and three lines when the third call throws; the count of 0
    // below shows that all five are taken back.
    ksiegowe_->bladPrzy = 3;
    std::string blad;
    try {
        dm_->DekretujDokument({}, false);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Błąd dekretacji");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH").AsInteger(), 0);
    // The third item's entries were collected before Post threw, so an empty receiver means the
    // module clears it on failure too.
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

// Through the accounting module: each item's lines name its asset, the
// asset's accounts split its amount, an auxiliary record weighs the units,
// and the header's totals follow.
TEST_F(DekretacjaSrodkow, TheAccountingModuleWritesTheBookingLinesOfEveryItem)
{
    // Two items remain, for assets 1 and 2. The keys inside KLUCZE are padded to six digits, as in
    // the definition below. Units 1 and 2 have quantities 3 and 1 in March; the 9 of February must
    // not enter the weights.
    for (const char* sql :
         {"INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', 'S', '', 'Plan')",
          "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
          "(10, 2026, 'K', 'S', '011', 'Środki trwałe', 1, 'A')",
          "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
          "(40, 2026, 'K', 'S', '401', 'Amortyzacja A', 1, 'W')",
          "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
          "(60, 2026, 'K', 'S', '402', 'Amortyzacja B', 1, 'W')",
          "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
          "(90, 2026, 'K', 'S', '300', 'Rozliczenie zakupu', 1, 'A')",
          "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, WINIEN, MA, SYMBOL, "
          "VATROK, VATMIESIAC) VALUES (500, 7, 2026, 3, 'S', 'PRZ', 0, 0, 'FV 1/2026', 2026, 3)",
          "UPDATE KONTASRODKOW SET KLUCZE = ';000040;', TYPDOTYCZY = NULL, DOTYCZY = NULL WHERE LP = 1",
          "UPDATE KONTASRODKOW SET KLUCZE = ';000060;', TYPDOTYCZY = NULL, DOTYCZY = NULL WHERE LP = 2",
          "DELETE FROM POZYCJEDOKSRODKOW WHERE POZYCJA > 2",
          "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, TYP, POBIERANIE) VALUES ('POW', 'M', 'E')",
          "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES (1, 'POW', 1, 2026, 3, 3)",
          "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES (2, 'POW', 2, 2026, 3, 1)",
          "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES (3, 'POW', 2, 2026, 2, 9)"})
        Exec(sql);
    // The items were opened in SetUp with all five rows; opening them again drops the three
    // deleted ones.
    dm_->PozycjeDokSrodkowOtwarcie(70, false, 0);
    TRoczneDaneFinansowe roczne(*system_, 0, 2026, nullptr);
    TOpisDefDokksiegowego definicja;
    definicja.Klucz = 7;
    definicja.Rok = 2026;
    definicja.Typ = "S";
    definicja.Nazwa = "Przyjęcia środków";
    // The credit line comes first and two debit lines follow. For asset 2 the "KKS" line's
    // ;000090; is replaced by the asset's accounts 40 and 60, while the credit side stays.
    for (const auto& [operacja, klucze, strona] : {std::tuple{"KKS", ";000090;", "M"},
                                                   std::tuple{"Ksg", ";000010;", "W"},
                                                   std::tuple{"KEM", ";000040;", "W"}}) {
        auto l = std::make_unique<TOpisPozDefDokksiegowego>();
        l->Definicja = 7;
        // The number is taken before the line is added, so the lines count from 1; LPDEFINICJI in
        // the result refers to it.
        l->Lp = static_cast<int>(definicja.Skladniki.size()) + 1;
        l->Operacja = operacja;
        l->Strona = strona;
        l->TypKwoty = "_W+";
        l->Klucze = klucze;
        l->Ewidencja = "POW";
        // The line points back at the definition that owns it, so definicja has to stay where it
        // is for as long as the lines are used.
        l->OpisDefDokksiegowego = &definicja;
        definicja.Skladniki.push_back(std::move(l));
    }
    TdmDokumentyKsiegowe modul(*system_);
    // The module is given pointers to two local objects, which are declared before it and so
    // outlive it.
    modul.UstawObiektyModulu(&definicja, &roczne);
    modul.SetMiesiac(3);
    modul.SetKluczDokumentu(500);
    TKsiegoweDokumentySrodkow ksiegowe(*system_, modul, definicja);
    dm_->dmDokumentyKsiegowe = &ksiegowe;
    dm_->DekretujDokument({}, false);
    // The "KEM" line splits each item's amount 3 : 1 over the units with a
    // quantity in March.
    EXPECT_EQ(test::Rows(db_->Db(), "SELECT SRODEK, LPDEFINICJI, KLUCZE, SYMBOL, OPISPK, WINIEN, MA, "
                                    "COALESCE(TRIM(TYPDOTYCZY), '') || COALESCE(DOTYCZY, 0) FROM "
                                    "POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 500 ORDER BY LP"),
              (std::vector<std::string>{"1|1|;000090;|FV 1/2026|Aparat USG, ST/1|0.00|100.01|0",
                                        "1|2|;000010;|FV 1/2026|Aparat USG, ST/1|100.01|0.00|0",
                                        "1|3|;000040;|FV 1/2026|Aparat USG, ST/1|75.01|0.00|M1",
                                        "1|3|;000040;|FV 1/2026|Aparat USG, ST/1|25.00|0.00|M2",
                                        "2|1|;000040;|FV 1/2026|Aparat USG, ST/2|0.00|40.00|0",
                                        "2|1|;000060;|FV 1/2026|Aparat USG, ST/2|0.00|60.01|0",
                                        "2|2|;000010;|FV 1/2026|Aparat USG, ST/2|100.01|0.00|0",
                                        "2|3|;000040;|FV 1/2026|Aparat USG, ST/2|75.01|0.00|M1",
                                        "2|3|;000040;|FV 1/2026|Aparat USG, ST/2|25.00|0.00|M2"}));
    // Per item the debit is 100.01 + 75.01 + 25.00 = 200.02 and the credit 100.01; two items make
    // 400.04 and 200.02. The 3 : 1 split gives 75.0075 and 25.0025 before rounding.
    EXPECT_EQ(test::Rows(db_->Db(), "SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 500"),
              (std::vector<std::string>{"400.04|200.02"}));
    // ksiegowe ends with this test while dm_ lives until TearDown, so the pointer is set back to
    // an object that is still there.
    dm_->dmDokumentyKsiegowe = ksiegowe_.get();
}
