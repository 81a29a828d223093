// The deduction of a prepayment invoice on final invoices: a line of the
// part still open, at most what the invoice has to pay, net and VAT in the
// prepaid line's proportion; nothing deducted twice, also by two
// workstations at once.
#include "RozliczenieZaliczki.h"
#include "support/BazaSprzedazy.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace qel::test {
namespace {

// Amounts go in as text so that they are exact decimals; the result is dereferenced unchecked, so
// the text has to parse.
Decimal Z(const char* t) { return *Decimal::Parse(t); }

// Fixture with one prepayment invoice, key 20, that each database test deducts from. Koncowa
// builds a final invoice, Rozlicz runs the deduction in its own transaction, and Linie and Sumy
// read the stored rows back with plain SQL, so the expectations compare what reached the tables.
class RozliczenieZaliczkiTest : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Przychodnia Rejonowa')");
        // The prepayment invoice 20: 1000.00 prepaid (net 813.01) besides the
        // goods it is for.
        Dokument(20, kZaliczka, "F", "3");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'K', FIRMA = 5 WHERE KLUCZ = 20");
        Linia(20, 1, 4065.04, 934.96, 5000, 0, ", TYPVAT, OPIS", {Variant("A"), Variant("Remont")});
        Linia(20, 2, 813.01, 186.99, 1000, 0, ", TYPVAT, SWW, TYPCENY, CENNIK",
              {Variant("A"), Variant("43.39"), Variant("B"), Variant(-1)});
    }

    // A final invoice for the firm with one line of that gross at 23%.
    void Koncowa(int klucz, const char* numer, const char* netto, const char* vat, const char* brutto)
    {
        Dokument(klucz, kSprzedaz, "F", numer);
        // The header totals equal the single line, so a difference seen later through Sumy comes
        // from the deduction alone. The firm is the same as on invoice 20.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'K', FIRMA = 5, NETTO = ?, VAT = ?, RAZEM = ? WHERE KLUCZ = ?",
             {Variant(Z(netto)), Variant(Z(vat)), Variant(Z(brutto)), Variant(klucz)});
        Linia(klucz, 1, Z(netto).ToDouble(), Z(vat).ToDouble(), Z(brutto).ToDouble(), 0, ", TYPVAT", {Variant("A")});
    }

    // Opens the invoice first and then deducts inside a transaction, which RozliczenieZaliczki
    // requires. Returns the number of lines it added, 0 when nothing was left to deduct.
    int Rozlicz(int dokument, std::int64_t zaliczka = 20)
    {
        Otworz(kSprzedaz, dokument);
        int dodane = 0;
        system_->RunTransaction([&] { dodane = RozliczenieZaliczki(*system_, *sprzedaz_, zaliczka, "FZL 3/03/2026"); });
        return dodane;
    }

    // The invoice's lines: lp|cennik|fra_zal|lp_zal|netto|vat|brutto|sww|typvat|typceny|opis.
    std::vector<std::string> Linie(int dokument)
    {
        return Wiersze("SELECT LP, CENNIK, FRA_ZAL, LP_ZAL, NETTO, VAT, BRUTTO, SWW, TYPVAT, TYPCENY, OPIS FROM "
                       "SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP",
                       dokument);
    }
    std::vector<std::string> Sumy(int dokument)
    {
        return Wiersze("SELECT NETTO, VAT, RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", dokument);
    }
    // Each row becomes one string with fields joined by "|". NULL is written as "-", which keeps
    // it distinct from an empty text, and values are trimmed so padding does not matter in
    // comparisons.
    std::vector<std::string> Wiersze(const std::string& sql, int dokument)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL(sql, {}, {Variant(dokument)});
        std::vector<std::string> w;
        for (q.First(); !q.Eof(); q.Next()) {
            std::string r;
            for (int i = 0; i < q.FieldCount(); ++i)
                r += (i ? "|" : "") + (q.Fields(i).IsNull() ? std::string("-") : Trim(q.Fields(i).AsString()));
            w.push_back(r);
        }
        return w;
    }
};

TEST_F(RozliczenieZaliczkiTest, AFinalInvoiceTakesWhatItHasToPayAndALaterOneTheRest)
{
    // The net is 487.80 here, while the prepaid line's proportion gives 813.01 * 600 / 1000 =
    // 487.81. The cent of difference is intended to show up in the totals below.
    Koncowa(30, "7", "487.80", "112.20", "600.00");
    EXPECT_EQ(Rozlicz(30), 1);
    EXPECT_EQ(Linie(30), (std::vector<std::string>{
                             "1|-|-|-|487.80|112.20|600.00|-|A|-|-",
                             "2|-1|20|2|-487.81|-112.19|-600.00|43.39|A|B|Przedpłata z f-ry FZL 3/03/2026 poz. 2"}));
    // The gross is settled to exactly zero; net and VAT keep opposite cents, 487.80 - 487.81 and
    // 112.20 - 112.19.
    EXPECT_EQ(Sumy(30), std::vector<std::string>{"-0.01|0.01|0.00"});

    // Of 1000.00 only 400.00 is left, so this invoice of 800.00 is limited by the prepayment, not
    // by its own total. It gets the exact remainder: 813.01 - 487.81 = 325.20 net and 186.99 -
    // 112.19 = 74.80 VAT.
    Koncowa(40, "8", "650.41", "149.59", "800.00");
    EXPECT_EQ(Rozlicz(40), 1);
    EXPECT_EQ(Linie(40).at(1), "2|-1|20|2|-325.20|-74.80|-400.00|43.39|A|B|Przedpłata z f-ry FZL 3/03/2026 poz. 2");
    EXPECT_EQ(Sumy(40), std::vector<std::string>{"325.21|74.79|400.00"});

    // Nothing is left: not offered, no line.
    EXPECT_EQ(PozycjeZaliczkiDoRozliczenia(*system_, 20).size(), 0u);
    // This invoice still has 100.00 to pay, so a result of 0 can only come from the used-up
    // prepayment.
    Koncowa(50, "9", "81.30", "18.70", "100.00");
    EXPECT_EQ(Rozlicz(50), 0);
    EXPECT_EQ(Linie(50).size(), 1u);
}

TEST_F(RozliczenieZaliczkiTest, TwoPrepaidLinesAgainstASmallInvoiceGiveOneLine)
{
    Linia(20, 3, 406.50, 93.50, 500, 0, ", TYPVAT, CENNIK", {Variant("A"), Variant(-1)});
    Koncowa(30, "7", "243.90", "56.10", "300.00");
    EXPECT_EQ(Rozlicz(30), 1);
    EXPECT_EQ(Linie(30).size(), 2u);
    // The first 38 characters end just after SWW; the VAT type, price type and description are
    // left out of the comparison.
    EXPECT_EQ(Linie(30).at(1).substr(0, 38), "2|-1|20|2|-243.90|-56.10|-300.00|43.39");
    // The second prepaid line is still whole, the first has 700.00 left.
    const auto otwarte = PozycjeZaliczkiDoRozliczenia(*system_, 20);
    ASSERT_EQ(otwarte.size(), 2u);
    EXPECT_EQ(otwarte[0].PozostaloBrutto, Z("700.00"));
    EXPECT_EQ(otwarte[1].PozostaloBrutto, Z("500.00"));
}

TEST_F(RozliczenieZaliczkiTest, APartialDeductionKeepsNetPlusVatEqualToItsGross)
{
    // Potracenie is tested on a hand-filled position, with no database rows involved. The whole
    // amounts stay fixed while each case sets what remains and what the invoice has to pay.
    PozycjaZaliczki p;
    p.Netto = Z("813.01");
    p.Vat = Z("186.99");
    p.Brutto = Z("1000.00");
    struct Przypadek {
        const char *pozostalo, *pozostaloNetto, *pozostaloVat, *razem;
        const char *netto, *vat, *brutto;
    };
    // The cases cover a plain share, a single cent (net 0.0081 rounds to 0.01, leaving no VAT), a
    // rounded third, a remainder smaller than the invoice, a remainder equal to it, and nothing to
    // pay. VAT is the gross less the rounded net: 333.33 - 271.00 = 62.33.
    for (const Przypadek& c : {Przypadek{"1000.00", "813.01", "186.99", "600.00", "487.81", "112.19", "600.00"},
                               Przypadek{"1000.00", "813.01", "186.99", "0.01", "0.01", "0.00", "0.01"},
                               Przypadek{"1000.00", "813.01", "186.99", "333.33", "271.00", "62.33", "333.33"},
                               Przypadek{"400.00", "325.20", "74.80", "800.00", "325.20", "74.80", "400.00"},
                               Przypadek{"400.00", "325.20", "74.80", "400.00", "325.20", "74.80", "400.00"},
                               Przypadek{"400.00", "325.20", "74.80", "0.00", "0.00", "0.00", "0.00"}}) {
        SCOPED_TRACE(c.razem);
        p.PozostaloBrutto = Z(c.pozostalo);
        p.PozostaloNetto = Z(c.pozostaloNetto);
        p.PozostaloVat = Z(c.pozostaloVat);
        const KwotyPotracenia k = Potracenie(p, Z(c.razem));
        EXPECT_EQ(k.Netto.ToString() + "|" + k.Vat.ToString() + "|" + k.Brutto.ToString(),
                  std::string(c.netto) + "|" + c.vat + "|" + c.brutto);
        EXPECT_EQ(Decimal::Sum(k.Netto, k.Vat, 2), k.Brutto);
    }
}

TEST_F(RozliczenieZaliczkiTest, TheDeductionRunsOnlyInsideAWriteTransactionAndAFailureTakesItAllBack)
{
    Koncowa(30, "7", "487.80", "112.20", "600.00");
    Otworz(kSprzedaz, 30);
    // Called with no transaction running, it must refuse by throwing.
    EXPECT_THROW(RozliczenieZaliczki(*system_, *sprzedaz_, 20, "FZL"), Error);
    EXPECT_THROW(system_->RunTransaction([&] {
                     RozliczenieZaliczki(*system_, *sprzedaz_, 20, "FZL");
                     // Thrown after the deduction has finished, so its line and new totals are
                     // already written and have to be undone by the rollback.
                     throw Error("Przerwano");
                 }),
                 Error);
    EXPECT_EQ(Linie(30).size(), 1u);
    EXPECT_EQ(Sumy(30), std::vector<std::string>{"487.80|112.20|600.00"});
    // A rollback restores the tables but not the module's memory, so these change flags are
    // checked separately: none may stay set for a deduction that did not happen.
    EXPECT_FALSE(sprzedaz_->ZmianyWartosci());
    EXPECT_FALSE(sprzedaz_->ZmianyVat());
    EXPECT_FALSE(sprzedaz_->ImportSpecyfikacji());
}

// Two workstations deducting the same prepayment at once take 1000.00 in
// all: the second waits for the first's lock and sees what it took.
TEST_F(RozliczenieZaliczkiTest, TwoWorkstationsDeductingOnePrepaymentAtOnceTakeItOnce)
{
    Koncowa(30, "7", "650.41", "149.59", "800.00");
    Koncowa(40, "8", "569.11", "130.89", "700.00");
    // The fixture's own modules are released, the sales module first, as in ~Stanowisko; from here
    // on each workstation works through its own objects.
    sprzedaz_.reset();
    modul_.reset();
    // One workstation with its own connection and modules. Members are built in declaration order,
    // as system needs connection and dane needs system. The parameter list is kept by pointer and
    // must outlive the object.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        std::unique_ptr<TdmDokumentyKsiegowe> modul;
        std::unique_ptr<TdmSprzedazZakupy> sprzedaz;
        Stanowisko(std::unique_ptr<Connection> c, TQelParamList& parametry, std::int64_t dokument)
            : connection(std::move(c)),
              system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
              dane(std::make_unique<TRoczneDaneFinansowe>(*system, 0, kRokSprzedazy, nullptr))
        {
            KontekstDokumentowKsiegowych k;
            k.Today = [] { return EncodeDate(kRokSprzedazy, 3, 10); };
            k.Parametry = &parametry;
            modul = std::make_unique<TdmDokumentyKsiegowe>(*system, k);
            modul->UstawObiektyModulu(kSprzedaz, dane.get());
            modul->SetMiesiac(3);
            modul->SetKluczDokumentu(dokument);
            KontekstSprzedazy s;
            s.Parametry = &parametry;
            sprzedaz = std::make_unique<TdmSprzedazZakupy>(*system, s);
            sprzedaz->SetdmDokumentyKsiegowe(modul.get());
            sprzedaz->SpecyfikacjaFakturyOtworz(dokument, false);
        }
        ~Stanowisko()
        {
            // sprzedaz was given a raw pointer to modul, so it goes first.
            sprzedaz.reset();
            modul.reset();
        }
    };
    // Both invoices are opened before either thread starts, so neither workstation has seen the
    // other's deduction when it opens its document.
    Stanowisko s1(db_->OpenAnother(), parametry_, 30), s2(db_->OpenAnother(), parametry_, 40);
    Stanowisko* st[2] = {&s1, &s2};
    // Sized up front: each thread writes only its own element, so no lock is needed. An empty text
    // means no error.
    std::vector<std::string> bledy(2);
    std::latch start(2);
    std::vector<std::thread> watki;
    for (int i = 0; i < 2; ++i)
        watki.emplace_back([&, i] {
            // Holds each thread until both have arrived, so that the two transactions start as
            // close together as possible.
            start.arrive_and_wait();
            try {
                st[i]->system->RunTransaction(
                    [&] { RozliczenieZaliczki(*st[i]->system, *st[i]->sprzedaz, 20, "FZL 3/03/2026"); });
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the whole process, so it is
                // kept as text and checked after the join.
                bledy[static_cast<std::size_t>(i)] = e.what();
            }
        });
    for (auto& t : watki)
        t.join();
    EXPECT_EQ(bledy, (std::vector<std::string>{"", ""}));
    // The invoices ask for 1500.00 together. Whichever goes first, the split is 800.00 + 200.00 or
    // 300.00 + 700.00, so only the sum is checked, not the single lines.
    EXPECT_EQ(Wartosc("SELECT SUM(BRUTTO) FROM SPECYFIKACJAFAKTURY WHERE FRA_ZAL = 20 AND LP_ZAL = 2").AsString(),
              "-1000.00");
    EXPECT_EQ(Wartosc("SELECT SUM(NETTO) + SUM(VAT) FROM SPECYFIKACJAFAKTURY WHERE FRA_ZAL = 20").AsString(),
              "-1000.00");
    // Net must also add up to the prepaid line's own net, for example 650.41 + 162.60 = 813.01,
    // with no cent lost between the two parts.
    EXPECT_EQ(Wartosc("SELECT SUM(NETTO) FROM SPECYFIKACJAFAKTURY WHERE FRA_ZAL = 20").AsString(), "-813.01");
}

} // namespace
} // namespace qel::test
