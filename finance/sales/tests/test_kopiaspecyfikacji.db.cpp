// The lines of a document filled from another document's, with the real
// warehouse modules on a database made by the updater's scripts: a full
// correction restating the corrected lines and repeating them, the
// "before" lines only, a correction of a correction, the NFZ contract data,
// a correction of an invoice that issued its goods itself (with its
// warehouse correction document) or through a separate one (refused
// without that document's correction), a currency copy at the current
// rate, a copied stock line moving stock of its own, the corrected
// invoice refused when it is the document itself or is corrected already,
// also by another workstation at the same moment; a warehouse document's
// lines fetched once, and the surcharges of a purchase on its receipts.
#include "support/BazaSprzedazy.h"
// after the sales ground, which brings the system module
#include "support/ApteczkaTestowa.h"

#include "FunkcjeMagazynu.h"
#include "QelErrors.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "oMagazynu.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace qel;
using namespace qel::test;

namespace {

// The tests fill a document from another one through the sales module, then read lines, totals and
// stock back with SQL, so they check what was stored and not what the datasets hold. The fixture
// puts ten units of lot 1 into site 30 before each test. Oryginal and LiniaZeStanu build the
// source invoice, Kopiuj runs the copy in one transaction, and Linie, Sumy and Stan give the
// results as text. A test whose lines issue or take in goods opens its document with
// OtworzZMagazynem, because that call hands the module its warehouse object; the others use plain
// Otworz. The last two tests use the same ground for receipts fetched into a purchase and for
// surcharges.
class KopiaSpecyfikacji : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        // The base comes first: system_ and the database behind Exec belong to it, and the next
        // steps need both.
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (30, 'Apteka', 'APT')");
        // 30 is the key of the site inserted above, so the insert has to stay in front. The lambda
        // captures this, which ties the helper to the fixture's lifetime.
        apteczka_ = std::make_unique<ApteczkaTestowa>(
            *system_, [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, 30);
        apteczka_->Produkt(1, "Lek");
        apteczka_->Partia(1, 1, "S1", EncodeDate(2027, 1, 1), 30);
        // Ten units of lot 1 at 2 each. Later stock checks count from here: 10 - 2 = 8 after one
        // invoice, 6 after a copy that issues two more.
        apteczka_->Przyjecie(EncodeDate(2026, 3, 2), {{1, "10", "2"}}, 30);
    }
    void TearDown() override
    {
        // The sales module holds a plain pointer to the warehouse object, so it is destroyed
        // first, then the warehouse object, and the base's system and database last.
        sprzedaz_.reset();
        magazyn_.reset();
        BazaSprzedazy::TearDown();
    }
    TdmSprzedazZakupy& OtworzZMagazynem(int definicja, int dokument)
    {
        auto& m = Otworz(definicja, dokument);
        MagazynProgramContext c;
        // The context points into apteczka_, which therefore has to outlive the warehouse object
        // built from it.
        c.Dokumenty.Params = &apteczka_->Parametry();
        // Every period counts as open, so the dates used in the tests cannot stop a warehouse
        // document.
        c.IsPeriodOpen = [](int, int, const std::string&, int) { return true; };
        // The fixture keeps ownership and the module gets just the raw pointer. The assignment
        // destroys the warehouse object of an earlier call, so the pointer on the next line has to
        // be renewed together with it.
        magazyn_ = std::make_unique<TobjMagazynu>(*system_, nullptr, c);
        m.SetobjMagazynu(magazyn_.get());
        return m;
    }
    // A line of lot 1 issued by the invoice itself, at 10 net a unit.
    void LiniaZeStanu(TdmSprzedazZakupy& m, const char* ilosc)
    {
        m.NowaPozSpecyfikacji(0, false);
        S().FieldByName("TYPVAT").SetAsString("A");
        // The text must be a valid number, because the parse result is dereferenced directly.
        S().FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(ilosc)));
        S().FieldByName("CENA").SetAsFloat(10);
        // T makes the invoice move the goods itself when the line is saved. With N the goods
        // belong to a separate warehouse document, a difference that the correction and surcharge
        // tests rely on.
        S().FieldByName("ZDJETOZESTANU").SetAsString("T");
        S().FieldByName("WMAGAZYNIE").SetAsInteger(1);
        // The quantity in stock units. It equals ILOSC here; on a line fetched from a receipt the
        // two differ, as 5.00 units are 0.50 of a pack of ten.
        S().FieldByName("ILOSC_EWID").SetValue(Variant(*Decimal::Parse(ilosc)));
        // Saving writes the line and also the movement: after two units the stock of lot 1 reads
        // 8.00 and a warehouse document with DO_FAKTURY set to the invoice exists.
        m.SpecyfikacjaFakturyZapisz();
    }
    // Two plain lines of invoice 10: 2 x 10.00 and 1 x 5.00 at 23%.
    void Oryginal()
    {
        Dokument(10, kSprzedaz, "F", "1");
        // Net, VAT and gross are given ready-made and have to agree with the fields behind them: 2
        // x 10 = 20, 23% of it 4.60, together 24.60.
        Linia(10, 1, 20, 4.6, 24.6, 0, ", TYPVAT, ILOSC, CENA, OPIS",
              {Variant("A"), Variant(2), Variant(10), Variant("Porada")});
        Linia(10, 2, 5, 1.15, 6.15, 0, ", TYPVAT, ILOSC, CENA, OPIS",
              {Variant("A"), Variant(1), Variant(5), Variant("Opatrunek")});
        // The header's totals are set by hand to the sums of the two lines: 20 + 5 = 25 net, 4.60
        // + 1.15 = 5.75 VAT, 30.75 gross.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = 25, VAT = 5.75, RAZEM = 30.75 WHERE KLUCZ = 10");
    }
    // With kopiowanie false the lines come from the document that the open one corrects and zrodlo
    // stays 0; with true they come from the document named by zrodlo. tylkoOryginal leaves out the
    // "after" lines of a correction. The transaction makes a refused copy leave nothing behind.
    void Kopiuj(TdmSprzedazZakupy& m, bool kopiowanie, bool tylkoOryginal, std::int64_t zrodlo = 0)
    {
        system_->RunTransaction([&] { m.KopiujSpecyfikacjeFaktury(false, kopiowanie, tylkoOryginal, zrodlo); });
    }
    // The document's lines: LP|LPORYGINALU|OPIS|ILOSC|CENA|NETTO|VAT|BRUTTO.
    std::vector<std::string> Linie(int dokument)
    {
        return Rows(db_->Db(),
                    "SELECT LP, LPORYGINALU, OPIS, CAST(ILOSC AS NUMERIC(18,2)), CAST(CENA AS NUMERIC(18,2)), "
                    "NETTO, VAT, BRUTTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = " +
                        std::to_string(dokument) + " ORDER BY LP");
    }
    std::string Sumy(int dokument)
    {
        // Null totals read as 0.00, so a header that has no sums yet can be compared too. The
        // document must exist, as at(0) throws on an empty result.
        return Rows(db_->Db(), "SELECT CAST(COALESCE(NETTO, 0) AS NUMERIC(18,2)), CAST(COALESCE(VAT, 0) AS "
                               "NUMERIC(18,2)), CAST(COALESCE(RAZEM, 0) AS NUMERIC(18,2)) FROM DOKUMENTYKSIEGOWE "
                               "WHERE KLUCZ = " +
                                   std::to_string(dokument))
            .at(0);
    }
    std::string Stan(std::int64_t partia)
    {
        return Wartosc("SELECT CAST(ILOSC AS NUMERIC(18,2)) FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(partia)})
            .AsString();
    }

    // Declared before magazyn_ so that it is destroyed after it; the warehouse object's context
    // points into this one.
    std::unique_ptr<ApteczkaTestowa> apteczka_;
    std::unique_ptr<TobjMagazynu> magazyn_;
};

} // namespace

TEST_F(KopiaSpecyfikacji, AFullCorrectionRestatesAndRepeatsTheLinesWithAZeroTotal)
{
    Oryginal();
    Dokument(11, kSprzedaz, "F", "2", {}, 10);
    auto& m = Otworz(kSprzedaz, 11);
    Kopiuj(m, false, false);
    // The "before" lines carry the number of the corrected line in LPORYGINALU, while the "after"
    // lines have null there and continue the numbering. The total is "after" less "before", here
    // 25 - 25 = 0.
    EXPECT_EQ(Linie(11), (std::vector<std::string>{
                             "1|1|Porada|2.00|10.00|20.00|4.60|24.60", "2|2|Opatrunek|1.00|5.00|5.00|1.15|6.15",
                             "3|-|Porada|2.00|10.00|20.00|4.60|24.60", "4|-|Opatrunek|1.00|5.00|5.00|1.15|6.15"}));
    EXPECT_EQ(Sumy(11), "0.00|0.00|0.00");
    EXPECT_EQ(S().RecordCount(), 4);
    // The user's edit of an "after" line makes the difference.
    S().Locate("LP", {Variant(4)});
    S().Edit();
    S().FieldByName("ILOSC").SetAsFloat(0);
    // Saving recounts the header: the "after" lines now give 20.00 net against 25.00 before, so
    // -5.00; VAT 4.60 - 5.75 = -1.15.
    m.SpecyfikacjaFakturyZapisz();
    EXPECT_EQ(Sumy(11), "-5.00|-1.15|-6.15");
}

TEST_F(KopiaSpecyfikacji, BeforeOnlyGivesTheNegatedTotals)
{
    Oryginal();
    Dokument(11, kSprzedaz, "F", "2", {}, 10);
    auto& m = Otworz(kSprzedaz, 11);
    Kopiuj(m, false, true);
    EXPECT_EQ(Linie(11), (std::vector<std::string>{"1|1|Porada|2.00|10.00|20.00|4.60|24.60",
                                                   "2|2|Opatrunek|1.00|5.00|5.00|1.15|6.15"}));
    // The lines themselves stay positive; the minus appears in the totals, since nothing stands
    // against the 25.00 net of the "before" lines. The VAT register gets the same sign, with both
    // lines of rate A in one entry.
    EXPECT_EQ(Sumy(11), "-25.00|-5.75|-30.75");
    EXPECT_EQ(PozycjeRejestru(11), (std::vector<std::string>{"A|-25.00|-5.75"}));
}

TEST_F(KopiaSpecyfikacji, CorrectingACorrectionTakesOnlyItsOwnLines)
{
    Oryginal();
    Dokument(11, kSprzedaz, "F", "2", {}, 10);
    Kopiuj(Otworz(kSprzedaz, 11), false, false);
    Dokument(12, kSprzedaz, "F", "3", {}, 11);
    auto& m = Otworz(kSprzedaz, 12);
    Kopiuj(m, false, true);
    EXPECT_EQ(Linie(12), (std::vector<std::string>{"1|3|Porada|2.00|10.00|20.00|4.60|24.60",
                                                   "2|4|Opatrunek|1.00|5.00|5.00|1.15|6.15"}));
}

TEST_F(KopiaSpecyfikacji, TheNfzDataComeOnlyWithAContract)
{
    Oryginal();
    const char* nfz = "SELECT UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, TYP_RACH_NFZ, ODDZIAL_NFZ "
                      "FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 11";
    // A contract of 0 has to count as no contract, although the other NFZ fields are filled.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET UMOWA_NFZ = 0, KAPITACJA = 'T', ROK_ROZL_NFZ = 2026, MIESIAC_ROZL_NFZ = 2, "
         "TYP_RACH_NFZ = 2, ODDZIAL_NFZ = '07' WHERE KLUCZ = 10");
    Dokument(11, kSprzedaz, "F", "2", {}, 10);
    // The correction gets a branch of its own, different from the source's 07, so that an unwanted
    // overwrite would show.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET ODDZIAL_NFZ = '01' WHERE KLUCZ = 11");
    Kopiuj(Otworz(kSprzedaz, 11), false, true);
    EXPECT_EQ(Rows(db_->Db(), nfz), (std::vector<std::string>{"-|-|-|-|-|01"}));
    // With a contract they all come.
    Exec("DELETE FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET UMOWA_NFZ = 40 WHERE KLUCZ = 10");
    // The lines of the first copy were deleted above, so this one starts from an empty document.
    // Contract 40 now brings all six fields, and branch 07 replaces the correction's own 01.
    Kopiuj(Otworz(kSprzedaz, 11), false, true);
    EXPECT_EQ(Rows(db_->Db(), nfz), (std::vector<std::string>{"40|T|2026|2|2|07"}));
}

TEST_F(KopiaSpecyfikacji, ACorrectionOfSelfIssuedGoodsGetsOneCorrectionWz)
{
    Dokument(10, kSprzedaz, "F", "1");
    LiniaZeStanu(OtworzZMagazynem(kSprzedaz, 10), "2");
    // 10 - 2 = 8. This is an assertion because the rest of the test makes no sense unless the
    // invoice really issued the goods.
    ASSERT_EQ(Stan(1), "8.00");
    const std::int64_t wz = Wartosc("SELECT KLUCZ FROM OBROTYMAGAZYNU WHERE DO_FAKTURY = 10").AsInteger();
    const std::int64_t pozycja =
        Wartosc("SELECT KLUCZ FROM POZYCJAOBROTU WHERE OBROTYMAGAZYNU = ?", {Variant(wz)}).AsInteger();
    Dokument(11, kSprzedaz, "F", "2", {}, 10);
    auto& m = OtworzZMagazynem(kSprzedaz, 11);
    Kopiuj(m, false, false);
    const std::vector<std::string> korekty = Rows(
        db_->Db(), "SELECT KLUCZ, ZAKLAD, TRIM(TYP_DOKUM), TRIM(PRZYCH_ROZCH), KOREKTA, ORYGKLUCZ FROM OBROTYMAGAZYNU "
                   "WHERE DO_FAKTURY = 11");
    ASSERT_EQ(korekty.size(), 1u);
    // The key of the new document is not known beforehand, so it is cut out of the row and put
    // back into the expected text; the other columns are still compared in full.
    const std::string kor = korekty[0].substr(0, korekty[0].find('|'));
    // The correction document keeps the type and the sign of the original, has KOREKTA set to T
    // and names the original in ORYGKLUCZ. Its item does the same one level down, pointing at the
    // original's item.
    EXPECT_EQ(korekty[0], kor + "|30|WZ|-|T|" + std::to_string(wz));
    const std::vector<std::string> pozycje = Rows(
        db_->Db(),
        "SELECT KLUCZ, WMAGAZYNIE, ORYGKLUCZ, CAST(ILOSC AS NUMERIC(18,2)) FROM POZYCJAOBROTU WHERE OBROTYMAGAZYNU = " +
            kor);
    ASSERT_EQ(pozycje.size(), 1u);
    const std::string poz = pozycje[0].substr(0, pozycje[0].find('|'));
    EXPECT_EQ(pozycje[0], poz + "|1|" + std::to_string(pozycja) + "|2.00");
    // The "before" line keeps the original's documents, the "after" line
    // points at the correction's item.
    EXPECT_EQ(Rows(db_->Db(),
                   "SELECT LP, LPORYGINALU, OBROTYMAGAZYNU, POZYCJAOBROTU, ZDJETOZESTANU, WMAGAZYNIE, "
                   "CAST(ILOSC_EWID AS NUMERIC(18,2)) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11 ORDER BY LP"),
              (std::vector<std::string>{"1|1|" + std::to_string(wz) + "|" + std::to_string(pozycja) + "|N|1|2.00",
                                        "2|-|" + kor + "|" + poz + "|T|1|2.00"}));
    // The correction restates the same two units, so the stock stays where the invoice left it and
    // does not go down to 6.00.
    EXPECT_EQ(Stan(1), "8.00");
    EXPECT_EQ(Sumy(11), "0.00|0.00|0.00");
}

TEST_F(KopiaSpecyfikacji, GoodsIssuedByASeparateWzNeedItsCorrection)
{
    Dokument(10, kSprzedaz, "F", "1");
    LiniaZeStanu(OtworzZMagazynem(kSprzedaz, 10), "2");
    const std::int64_t wz = Wartosc("SELECT KLUCZ FROM OBROTYMAGAZYNU WHERE DO_FAKTURY = 10").AsInteger();
    // The goods went out on a document of the warehouse's own.
    Exec("UPDATE SPECYFIKACJAFAKTURY SET ZDJETOZESTANU = 'N' WHERE DOKUMENT = 10");
    Dokument(11, kSprzedaz, "F", "2", {}, 10);
    auto& m = OtworzZMagazynem(kSprzedaz, 11);
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    // The document's description comes from the warehouse code itself, so the expected message
    // does not depend on how that code builds its number.
    const std::string numer = OpisObrotuMagazynu(q, wz);
    EXPECT_EQ(Raised([&] { Kopiuj(m, false, false); }),
              "Brak dokumentu korygującego do " + numer +
                  "\n\rna podstawie którego utworzono oryginalne pozycje faktury");
    // The refusal has to leave no trace: no lines, no warehouse document, zero totals. Straze()
    // equal to a default value shows that nothing the copy set there outlives the exception, so
    // the module can go on being used.
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11").AsInteger(), 0);
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE DO_FAKTURY = 11").AsInteger(), 0);
    EXPECT_EQ(Sumy(11), "0.00|0.00|0.00");
    EXPECT_EQ(m.Straze(), TStrazeSpecyfikacji{});
}

TEST_F(KopiaSpecyfikacji, ACurrencyCopyUsesTheCurrentRate)
{
    Dokument(10, kWalutowa, "Z", "1");
    // The source was booked at rate 3: 10.00 in currency is 30 net.
    Linia(10, 1, 30, 6.9, 36.9, 0, ", TYPVAT, ILOSC, CENA, WLT_CENA, WLT_NETTO",
          {Variant("A"), Variant(2), Variant(15), Variant(5), Variant(10)});
    Dokument(11, kWalutowa, "Z", "2");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WLT_KURS = 4 WHERE KLUCZ = 11");
    auto& m = Otworz(kWalutowa, 11);
    // Document 11 has no link to invoice 10, so the source is passed by key. The currency amounts
    // are kept and the rest is counted again at rate 4: 10.00 x 4 = 40.00 net, 9.20 VAT, 49.20
    // gross; taking over the stored 30 would fail here.
    Kopiuj(m, true, true, 10);
    EXPECT_EQ(Rows(db_->Db(), "SELECT LP, LPORYGINALU, CAST(WLT_CENA AS NUMERIC(18,2)), WLT_NETTO, NETTO, VAT, BRUTTO "
                              "FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11"),
              (std::vector<std::string>{"1|-|5.00|10.00|40.00|9.20|49.20"}));
}

TEST_F(KopiaSpecyfikacji, ACopiedStockLineMovesStockOfItsOwn)
{
    Dokument(10, kSprzedaz, "F", "1");
    LiniaZeStanu(OtworzZMagazynem(kSprzedaz, 10), "2");
    const std::int64_t wz = Wartosc("SELECT KLUCZ FROM OBROTYMAGAZYNU WHERE DO_FAKTURY = 10").AsInteger();
    Dokument(12, kSprzedaz, "F", "3");
    auto& m = OtworzZMagazynem(kSprzedaz, 12);
    Kopiuj(m, true, true, 10);
    const std::vector<std::string> obroty = Rows(
        db_->Db(), "SELECT O.KLUCZ, TRIM(O.TYP_DOKUM), P.KLUCZ, P.WMAGAZYNIE, CAST(P.ILOSC AS NUMERIC(18,2)) "
                   "FROM OBROTYMAGAZYNU O JOIN POZYCJAOBROTU P ON P.OBROTYMAGAZYNU = O.KLUCZ WHERE O.DO_FAKTURY = 12");
    ASSERT_EQ(obroty.size(), 1u);
    const std::string nowy = obroty[0].substr(0, obroty[0].find('|'));
    // Sharing the source's warehouse document would tie two invoices to one issue of goods, so a
    // new key is required.
    EXPECT_NE(nowy, std::to_string(wz));
    const std::string reszta = obroty[0].substr(obroty[0].find('|') + 1);
    // The rest of the row begins with "WZ|", three characters, so the item's key runs from
    // position 3 to the next bar.
    const std::string pozycja = reszta.substr(3, reszta.find('|', 3) - 3);
    EXPECT_EQ(obroty[0], nowy + "|WZ|" + pozycja + "|1|2.00");
    EXPECT_EQ(Rows(db_->Db(), "SELECT OBROTYMAGAZYNU, POZYCJAOBROTU, ZDJETOZESTANU, WMAGAZYNIE, NETTO FROM "
                              "SPECYFIKACJAFAKTURY WHERE DOKUMENT = 12"),
              (std::vector<std::string>{nowy + "|" + pozycja + "|T|1|20.00"}));
    // Two units went out with invoice 10 and two more with the copy: 10 - 2 - 2 = 6.
    EXPECT_EQ(Stan(1), "6.00");
    EXPECT_EQ(Sumy(12), "20.00|4.60|24.60");
}

TEST_F(KopiaSpecyfikacji, TheCorrectedDocumentIsRefusedWhenItIsItselfOrCorrectedAlready)
{
    Oryginal();
    Dokument(11, kSprzedaz, "F", "2", {}, 10);
    Dokument(12, kSprzedaz, "F", "3");
    auto& m = Otworz(kSprzedaz, 12);
    EXPECT_EQ(Raised([&] { m.SprawdzKorygowanyDokument(12, 12); }), "Dokument nie może korygować siebie");
    const std::string symbol = SymbolDokumentuKsiegowegoZKlucza(11);
    ASSERT_FALSE(symbol.empty());
    // Document 11 already names invoice 10 as its original, so document 12 is refused with the
    // symbol of 11 in the message.
    EXPECT_EQ(Raised([&] { system_->RunTransaction([&] { m.SprawdzKorygowanyDokument(10, 12); }); }),
              "Wybrany dokument był już korygowany w " + symbol + "/K");
    // The correction itself may go on with its own original.
    EXPECT_EQ(Raised([&] { m.SprawdzKorygowanyDokument(10, 11); }), "");
}

// Two workstations link a correction to invoice 10 at the same moment: the
// second waits for the first one's transaction and then sees its correction.
TEST_F(KopiaSpecyfikacji, TwoWorkstationsCannotCorrectOneInvoiceTwice)
{
    Oryginal();
    Dokument(11, kSprzedaz, "F", "2");
    Dokument(12, kSprzedaz, "F", "3");
    auto& m = Otworz(kSprzedaz, 11);
    // A connection of its own gives the second workstation its own transaction; on a shared one
    // there would be nothing to wait for.
    std::unique_ptr<Connection> drugie = db_->OpenAnother();
    TdmSystem drugiSystem(*drugie, [] { return nullptr; });
    std::string drugi;
    std::atomic<bool> skonczyl{false};
    std::thread watek;
    system_->RunTransaction([&] {
        // The check and the link below stand in one transaction, which holds the invoice's row
        // until the commit. The thread starts after both, so it is certain which workstation comes
        // first.
        m.SprawdzKorygowanyDokument(10, 11);
        system_->GeneralProvider().Execute("UPDATE DOKUMENTYKSIEGOWE SET VATORYGKLUCZ = 10 WHERE KLUCZ = 11", {});
        watek = std::thread([&] {
            TdmSprzedazZakupy druga(drugiSystem);
            // Raised turns the refusal into text inside the thread; an exception leaving the
            // thread's function would end the whole program.
            drugi = Raised([&] {
                drugiSystem.RunTransaction([&] {
                    druga.SprawdzKorygowanyDokument(10, 12);
                    drugiSystem.GeneralProvider().Execute(
                        "UPDATE DOKUMENTYKSIEGOWE SET VATORYGKLUCZ = 10 WHERE KLUCZ = 12", {});
                });
            });
            skonczyl = true;
        });
        // The other one waits on the invoice's row meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(skonczyl);
    });
    // The join stands after the transaction because the thread waits for that commit: joining
    // inside would block both. It also makes drugi readable here without a lock.
    watek.join();
    EXPECT_EQ(drugi, "Wybrany dokument był już korygowany w " + SymbolDokumentuKsiegowegoZKlucza(11) + "/K");
    EXPECT_EQ(Rows(db_->Db(), "SELECT KLUCZ FROM DOKUMENTYKSIEGOWE WHERE VATORYGKLUCZ = 10"),
              (std::vector<std::string>{"11"}));
}

// A receipt's movement lines become lines of a purchase once: a second
// fetch is refused, one whose line went from the invoice gives only that one.
TEST_F(KopiaSpecyfikacji, AWarehouseDocumentIsFetchedOnceAndThenOnlyItsRest)
{
    apteczka_->Partia(2, 1, "S2", EncodeDate(2027, 1, 1), 30);
    const std::int64_t pz = apteczka_->Przyjecie(EncodeDate(2026, 3, 3), {{1, "5", "2"}, {2, "4", "3"}}, 30);
    Dokument(11, kZakup, "Z", "1");
    auto& m = Otworz(kZakup, 11);
    std::vector<std::int64_t> magazyny;
    auto pobierz = [&] {
        return Raised([&] {
            system_->RunTransaction([&] {
                // The callback records which warehouse it is asked about; two receipt lines of one
                // warehouse lead to a single question, for 30.
                m.PobierzDokumentMagazynu(pz,
                                          [&](std::int64_t magazyn) {
                                              magazyny.push_back(magazyn);
                                              return std::int64_t{0};
                                          },
                                          "B", {});
            });
        });
    };
    EXPECT_EQ(pobierz(), "");
    EXPECT_EQ(magazyny, std::vector<std::int64_t>{30});
    const std::string p = std::to_string(pz);
    const std::string linie =
        "SELECT LP, TRIM(OPIS), TYPVAT, WMAGAZYNIE, ZDJETOZESTANU, CAST(ILOSC_W_OPAK AS INTEGER), "
        "CAST(ILOSC_EWID AS NUMERIC(18,2)), CAST(ILOSC AS NUMERIC(18,2)), CAST(CENA AS "
        "NUMERIC(18,2)), NETTO, OBROTYMAGAZYNU FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11 "
        "ORDER BY LP";
    // The receipt counts units and the invoice counts packs of ten: 5 units at 2 become 0.50 of a
    // pack at 20.00, net 10.00, and 4 at 3 become 0.40 at 30.00, net 12.00. N keeps the goods from
    // being taken in again.
    EXPECT_EQ(Rows(db_->Db(), linie),
              (std::vector<std::string>{"1|Lek, Wytwórca|A|1|N|10|5.00|0.50|20.00|10.00|" + p,
                                        "2|Lek, Wytwórca|A|2|N|10|4.00|0.40|30.00|12.00|" + p}));
    EXPECT_EQ(Sumy(11), "22.00|5.06|27.06");
    // The stock stays as the receipt left it.
    EXPECT_EQ(Stan(2), "4.00");
    EXPECT_EQ(pobierz(), "Brak pozycji obrotu lub zostały już pobrane");
    EXPECT_EQ(Rows(db_->Db(), linie).size(), 2u);
    S().First();
    m.SpecyfikacjaFakturyUsun();
    EXPECT_EQ(pobierz(), "");
    EXPECT_EQ(Rows(db_->Db(), "SELECT LP, WMAGAZYNIE FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11 ORDER BY LP"),
              (std::vector<std::string>{"2|2", "3|1"}));
}

// The cost lines of a purchase spread onto the lines that took goods in:
// their receipts carry the share; taken off again, the receipts go back.
TEST_F(KopiaSpecyfikacji, SurchargesGoOntoTheReceiptsAndComeOffAgain)
{
    apteczka_->Partia(2, 1, "S2", EncodeDate(2027, 1, 1), 30);
    Dokument(12, kZakup, "Z", "2");
    auto& m = OtworzZMagazynem(kZakup, 12);
    LiniaZeStanu(m, "2"); // 20.00
    LiniaZeStanu(m, "1"); // 10.00
    m.NowaPozSpecyfikacji(0, false);
    // The cost line has a net amount but no lot and no stock mark, so it is spread and does not
    // receive a share.
    S().FieldByName("CENNIK").SetAsInteger(-12);
    S().FieldByName("TYPVAT").SetAsString("A");
    S().FieldByName("NETTO").SetAsFloat(9);
    m.SpecyfikacjaFakturyZapisz();
    const std::string pz = "SELECT CAST(P.WARTOSC AS NUMERIC(18,2)) FROM POZYCJAOBROTU P JOIN OBROTYMAGAZYNU O ON "
                           "O.KLUCZ = P.OBROTYMAGAZYNU WHERE O.DO_FAKTURY = 12 ORDER BY P.POZYCJA";
    ASSERT_EQ(Rows(db_->Db(), pz), (std::vector<std::string>{"20.00", "10.00"}));
    // 9.00 is split 20 : 10, which gives 6.00 and 3.00. The receipt items rise by their shares to
    // 26.00 and 13.00, and the cost line keeps a null.
    system_->RunTransaction([&] { m.NarzutyDoPZ(); });
    const std::string narzuty = "SELECT LP, NARZUTY FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 12 ORDER BY LP";
    EXPECT_EQ(Rows(db_->Db(), narzuty), (std::vector<std::string>{"1|6.00", "2|3.00", "3|-"}));
    EXPECT_EQ(Rows(db_->Db(), pz), (std::vector<std::string>{"26.00", "13.00"}));
    system_->RunTransaction([&] { m.UsunNarzutyDoPZ(); });
    // Taking the shares off writes 0.00 and not null on the receipt lines; the cost line was not
    // touched and still reads null.
    EXPECT_EQ(Rows(db_->Db(), narzuty), (std::vector<std::string>{"1|0.00", "2|0.00", "3|-"}));
    EXPECT_EQ(Rows(db_->Db(), pz), (std::vector<std::string>{"20.00", "10.00"}));
    // A receipt line fetched from a warehouse document of its own refuses
    // the spread, and nothing changes.
    Exec("UPDATE SPECYFIKACJAFAKTURY SET ZDJETOZESTANU = 'N' WHERE DOKUMENT = 12 AND LP = 2");
    // The document is opened again because the mark was changed by SQL, outside the module that
    // had the lines loaded.
    auto& n = OtworzZMagazynem(kZakup, 12);
    EXPECT_EQ(Raised([&] { system_->RunTransaction([&] { n.NarzutyDoPZ(); }); }),
              "Faktura zawiera importowane dokumenty PZ\n\rDopisanie do nich narzutów nie jest możliwe");
    EXPECT_EQ(Rows(db_->Db(), narzuty), (std::vector<std::string>{"1|0.00", "2|0.00", "3|-"}));
}
