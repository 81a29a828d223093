// The sales invoice form's headless rules: the proposed NFZ file names, the
// form's own states, the printout's report kinds and split flags, the
// recipient swap's remarks; and on the embedded database the warning about
// a contractor's unsettled prepayments and the firm's fixed contract on a
// day.
#include "FakturySprzedazy.h"
#include "support/BazaSprzedazy.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

TEST(FakturySprzedazy, TheNfzFileNameTakesThePrefixAndEverySlashAsAnUnderscore)
{
    const struct {
        const char* prefiks;
        const char* opis;
        const char* nazwa;
    } przypadki[] = {
        {"REF_", "FV/3/2026/12", "REF_FV_3_2026_12.xml"},
        {"FRA_", "FV/3/2026/12", "FRA_FV_3_2026_12.xml"},
        {"FRA_", "FV-12", "FRA_FV-12.xml"},
        {"REF_", "", "REF_.xml"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(NazwaPlikuNFZ(p.prefiks, p.opis), p.nazwa) << p.opis;
}

TEST(FakturySprzedazy, TheFormsStatesFollowTheHeaderAndTheLine)
{
    MigawkaFakturySprzedazy m;
    m.JestDokument = true;
    m.UmowaNfz = 7;
    m.WyslanoXml = "T";
    m.Paragon = -1;
    m.JestLinia = true;
    m.AutomatLinii = "T";
    m.CennikLinii = -1;
    const std::map<std::string, bool> wszystkie{{"JESTNFZ", true},
                                                {"BLOKADAFAKTURYNFZ", true},
                                                {"JESTXML", true},
                                                {"ROZLICZENIEZALICZKI", true},
                                                {"BLEDNYPARAGON", true}};
    EXPECT_EQ(StanyFakturySprzedazy(m), wszystkie);
    // The right to change NFZ lines opens them; on a prepayment register a
    // line of price list -1 is the prepaid line itself, not a deduction.
    m.ZmianyFakturNFZ = true;
    m.Zaliczkowy = true;
    m.Paragon = 12;
    m.UmowaNfz = 0;
    m.WyslanoXml = "";
    const std::map<std::string, bool> zadne{{"JESTNFZ", false},
                                            {"BLOKADAFAKTURYNFZ", false},
                                            {"JESTXML", false},
                                            {"ROZLICZENIEZALICZKI", false},
                                            {"BLEDNYPARAGON", false}};
    EXPECT_EQ(StanyFakturySprzedazy(m), zadne);
    // Without a document nothing holds.
    MigawkaFakturySprzedazy pusta = m;
    pusta = {};
    pusta.UmowaNfz = 7;
    pusta.Paragon = -1;
    EXPECT_EQ(StanyFakturySprzedazy(pusta), zadne);
}

TEST(FakturySprzedazy, TheNfzReportKindsComeOnlyWithTheNfzMenu)
{
    EXPECT_EQ(RodzajeWydrukuFaktury(false), "FKF;FKO;KFF;KFO;ZAL;ZL1");
    EXPECT_EQ(RodzajeWydrukuFaktury(true), "FKF;FKO;KFF;KFO;ZAL;ZL1;SWF;SWK;KPF;KPK");
}

TEST(FakturySprzedazy, TheSplitFlagsAreAFirmsOnly)
{
    const Decimal prog(1500000, 2);   // 15 000.00
    const struct {
        std::int64_t firma;
        std::int64_t razem;   // in grosze
        const char* split;
        FlagiSplitPayment flagi;
    } przypadki[] = {
        {5, 1500000, "T", {true, true}},   {5, 1499999, "T", {false, true}}, {5, 2000000, "N", {true, false}},
        {0, 2000000, "T", {false, false}}, {-1, 2000000, "T", {false, false}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FlagiSplitFaktury(p.firma, Decimal(p.razem, 2), prog, p.split), p.flagi)
            << p.firma << " " << p.razem;
}

TEST(FakturySprzedazy, TheSwapToAFirmWritesThePersonOnlyIntoEmptyRemarks)
{
    EXPECT_EQ(UwagiPoZamianieOdbiorcy("", "Nowak Jan"), "Faktura dla : Nowak Jan");
    EXPECT_EQ(UwagiPoZamianieOdbiorcy("  ", "Nowak Jan"), "Faktura dla : Nowak Jan");
    EXPECT_EQ(UwagiPoZamianieOdbiorcy("Zapłacono gotówką", "Nowak Jan"), "Zapłacono gotówką");
}

TEST(FakturySprzedazy, TheJpkListsHoldTheirEntries)
{
    ASSERT_EQ(KlasyfikacjaGTU().size(), 13u);
    EXPECT_EQ(KlasyfikacjaGTU().front(), "GTU_01");
    EXPECT_EQ(KlasyfikacjaGTU().back(), "GTU_13");
    ASSERT_EQ(KlasyfikacjaJPK().size(), 14u);
    EXPECT_EQ(KlasyfikacjaJPK().front(), "SW=SW - nieaktualne");
    EXPECT_EQ(KlasyfikacjaJPK().back(), "B_MPV_PROWIZJA=B_SPV_PROWIZJA");
}

// The prepayments of patient 40: invoice 100 on the prepayment register
// (definition 4, "ZAL") with prepayment lines; final invoices deduct them
// with lines referring to them.
class ZaliczkiKontrahentaTest : public qel::test::BazaSprzedazy {
protected:
    void Zaliczkowa(int klucz, const std::vector<std::pair<int, double>>& linie, const char* kto = "PACJENT",
                    int ktoKlucz = 40)
    {
        Dokument(klucz, kZaliczka, "F", std::to_string(klucz));
        Exec(std::string("UPDATE DOKUMENTYKSIEGOWE SET ") + kto + " = ? WHERE KLUCZ = ?",
             {Variant(ktoKlucz), Variant(klucz)});
        for (const auto& [lp, brutto] : linie)
            Linia(klucz, lp, brutto / 1.23, brutto - brutto / 1.23, brutto, 0, ", CENNIK", {Variant(-1)});
    }
    void Odliczenie(int dokument, int lp, double brutto, int zaliczka, int lpZaliczki, int lpOryginalu = 0)
    {
        Linia(dokument, lp, brutto, 0, brutto, lpOryginalu, ", CENNIK, FRA_ZAL, LP_ZAL",
              {Variant(-1), Variant(zaliczka), Variant(lpZaliczki)});
    }
    ZaliczkiKontrahenta Pacjenta() { return ZaliczkiKontrahentaFaktury(*system_, 0, 40); }
};

TEST_F(ZaliczkiKontrahentaTest, AFullyDeductedPrepaymentGivesNoWarning)
{
    Zaliczkowa(100, {{1, 1000.00}});
    Dokument(200, kSprzedaz, "F", "200");
    Odliczenie(200, 1, -600.00, 100, 1);
    Dokument(201, kSprzedaz, "F", "201");
    Odliczenie(201, 1, -400.00, 100, 1);
    const ZaliczkiKontrahenta z = Pacjenta();
    EXPECT_EQ(z.Wplacono.ToString() + "|" + z.Rozliczono.ToString(), "1000.00|1000.00");
    EXPECT_FALSE(z.Nierozliczone());
}

TEST_F(ZaliczkiKontrahentaTest, AnUncoveredPrepaymentGivesTheWarning)
{
    Zaliczkowa(100, {{1, 1000.00}, {2, 230.00}});
    Dokument(200, kSprzedaz, "F", "200");
    Odliczenie(200, 1, -1000.00, 100, 1);
    const ZaliczkiKontrahenta z = Pacjenta();
    EXPECT_EQ(z.Wplacono.ToString() + "|" + z.Rozliczono.ToString(), "1230.00|1000.00");
    EXPECT_TRUE(z.Nierozliczone());
}

TEST_F(ZaliczkiKontrahentaTest, DeductionsAboveThePrepaymentGiveTheWarning)
{
    Zaliczkowa(100, {{1, 500.00}});
    Dokument(200, kSprzedaz, "F", "200");
    Odliczenie(200, 1, -500.00, 100, 1);
    Dokument(201, kSprzedaz, "F", "201");
    Odliczenie(201, 1, -100.00, 100, 1);
    const ZaliczkiKontrahenta z = Pacjenta();
    EXPECT_EQ(z.Wplacono.ToString() + "|" + z.Rozliczono.ToString(), "500.00|600.00");
    EXPECT_TRUE(z.Nierozliczone());
}

TEST_F(ZaliczkiKontrahentaTest, ACorrectionsRestatingLinesAreTakenOff)
{
    // A correction of the final invoice restates its deduction (the line
    // before the change carries LPORYGINALU) and deducts nothing now.
    Zaliczkowa(100, {{1, 800.00}});
    Dokument(200, kSprzedaz, "F", "200");
    Odliczenie(200, 1, -800.00, 100, 1);
    Dokument(300, kSprzedaz, "F", "300");
    Odliczenie(300, 1, -800.00, 100, 1, 1);
    const ZaliczkiKontrahenta z = Pacjenta();
    EXPECT_EQ(z.Wplacono.ToString() + "|" + z.Rozliczono.ToString(), "800.00|0.00");
    EXPECT_TRUE(z.Nierozliczone());
}

TEST_F(ZaliczkiKontrahentaTest, OnlyTheSubjectsOwnPrepaymentsCount)
{
    // Another patient's and a firm's prepayments, and a line of another
    // price list on the prepayment invoice, are not the patient's.
    Zaliczkowa(100, {{1, 300.00}}, "PACJENT", 41);
    Zaliczkowa(101, {{1, 300.00}}, "FIRMA", 40);
    Dokument(102, kZaliczka, "F", "102");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET PACJENT = 40 WHERE KLUCZ = 102");
    Linia(102, 1, 100, 23, 123, 0, ", CENNIK", {Variant(3)});
    const ZaliczkiKontrahenta z = Pacjenta();
    EXPECT_EQ(z.Wplacono.ToString() + "|" + z.Rozliczono.ToString(), "0.00|0.00");
    EXPECT_FALSE(z.Nierozliczone());
    // The firm's own: its invoice without a patient.
    const ZaliczkiKontrahenta f = ZaliczkiKontrahentaFaktury(*system_, 40, 0);
    EXPECT_EQ(f.Wplacono.ToString(), "300.00");
}

TEST_F(ZaliczkiKontrahentaTest, TheFirmsContractOnADayIsTheFirstValidOne)
{
    for (const char* w : {"1, 1, 5, '2026-01-01', '2026-02-28'", "2, 1, 5, '2026-03-01', NULL",
                          "3, 2, 5, '2026-03-05', '2026-12-31'", "4, 1, 6, '2026-01-01', NULL"})
        Exec(std::string("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (") + w + ")");
    const auto umowa = UmowaFirmyWaznaNaDzien(*system_, 5, EncodeDate(2026, 3, 10));
    ASSERT_TRUE(umowa);
    EXPECT_EQ(std::to_string(umowa->Klucz) + "/" + std::to_string(umowa->Wersja), "2/1");
    EXPECT_FALSE(UmowaFirmyWaznaNaDzien(*system_, 5, EncodeDate(2025, 12, 31)));
    EXPECT_FALSE(UmowaFirmyWaznaNaDzien(*system_, 7, EncodeDate(2026, 3, 10)));
    // The last day of a contract still holds it.
    const auto luty = UmowaFirmyWaznaNaDzien(*system_, 5, EncodeDate(2026, 2, 28));
    ASSERT_TRUE(luty);
    EXPECT_EQ(luty->Klucz, 1);
}

} // namespace
