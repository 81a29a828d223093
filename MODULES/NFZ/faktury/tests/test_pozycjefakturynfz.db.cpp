// The specification lines of an NFZ invoice made from bill templates, on a
// database made by the updater's scripts, through the invoice form's
// services as the test host gives them: service lines by the statement of
// each settlement year, the fallback to the annex's latest planned month,
// the simplified settlement, capitation by declarations, transport, and the
// reasons of a correction; and the flat-rate and supplementary lines made
// from the contract plan.
#include "PozycjeFakturyNFZ.h"

#include "support/HostFakturyNFZ.h"
#include "support/PlanUmowyNFZ.h"
#include "support/RegisterDatabaseTest.h"

#include "QelText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include <string>
#include <vector>

using namespace qel;

namespace {

constexpr int kUmowa = 40;
constexpr int kProdukt = 501;

class PozycjeFaktury : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (?, 0, '06-26-001', 2026)", {Variant(kUmowa)});
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES (?, 1, 2026, "
             "'5.01.00.0000001', 'Porada specjalistyczna')",
             {Variant(kProdukt)});
        Plan(1, 3, 1.0);
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (11, 'W11')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (12, 'W12')");
        // Two patient services in template 7: 5 points twice with 2 zł paid
        // by the patient, and a service of -3 points once.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, PUNKTY, OPLATA_PACJENTA) "
             "VALUES (1, 1, 10, ?, 1, 5, 2)",
             {Variant(kProdukt)});
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, PUNKTY, OPLATA_PACJENTA) "
             "VALUES (2, 1, 10, ?, 1, -3, 0)",
             {Variant(kProdukt)});
        Rozliczenie(1, 1, 2, 10, "00");
        Rozliczenie(2, 2, 1, 4, "00");
        host_ = std::make_unique<HostFakturyNFZ>(*system_, 2026, 4);
        host_->UtworzNowyDokument();
        host_->DokumentyZapisz();
    }
    void TearDown() override { host_.reset(); }

    void Plan(int klucz, int miesiac, double cena)
    {
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
             "VALUES (?, ?, 0, ?, 1, ?, 100, ?, 1)",
             {Variant(klucz), Variant(kUmowa), Variant(kProdukt), Variant(miesiac), Variant(cena)});
        Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (?, 10, 100)", {Variant(klucz)});
    }
    void Rozliczenie(int klucz, int usluga, double ilosc, double punkty, const char* poprawnosc)
    {
        Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, PRODUKT, "
             "ILOSC_ROZL, PUNKTY_ROZL, CENA, POPRAWNOSC) VALUES (?, ?, ?, 3, 7, ?, ?, ?, 0, ?)",
             {Variant(klucz), Variant(usluga), Variant(kUmowa), Variant(kProdukt), Variant(ilosc), Variant(punkty),
              Variant(poprawnosc)});
    }
    static ParametryPozycjiNFZ Parametry(int rok, std::vector<std::int64_t> szablony)
    {
        ParametryPozycjiNFZ p;
        p.Umowa = kUmowa;
        p.Aneks = 0;
        p.Szablony = std::move(szablony);
        p.TypVat = "E";
        p.Sww = "86";
        p.Jm = "";
        p.Rok = rok;
        p.Miesiac = 3;
        return p;
    }
    // The lines of the document as stored, one text each: number, marks,
    // PKWiU, VAT type, unit, product, distinguisher, description, unit,
    // service, quantity, price, weight, net, gross and co-payment.
    std::vector<std::string> Linie()
    {
        std::vector<std::string> out;
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT * FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP", {},
                       {Variant(host_->DokumentyKsiegowe().FieldByName("KLUCZ").AsInteger())});
        auto num = [&](const char* n) {
            const double v = q.FieldByName(n).IsNull() ? 0.0 : q.FieldByName(n).AsFloat();
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.4f", v);
            std::string t = buf;
            while (t.back() == '0')
                t.pop_back();
            if (t.back() == '.')
                t.pop_back();
            return t;
        };
        auto txt = [&](const char* n) { return Trim(q.FieldByName(n).AsString()); };
        for (q.First(); !q.Eof(); q.Next()) {
            std::string l = num("LP");
            for (const char* n : {"AUTOMAT", "KAPITACJA_NFZ", "SWW", "TYPVAT", "JM"})
                l += "|" + txt(n);
            for (const char* n : {"PRODUKT_UMOWY", "WYROZNIK_NFZ"})
                l += "|" + num(n);
            l += "|" + txt("OPIS");
            for (const char* n : {"ZAKLAD", "SWIADCZENIE", "ILOSC", "CENA", "WAGA_NFZ", "NETTO", "BRUTTO", "DOPLATA_PACJ"})
                l += "|" + num(n);
            out.push_back(l);
        }
        q.Close();
        return out;
    }
    PozycjeFakturyNFZ Pozycje() { return PozycjeFakturyNFZ(*system_, *host_); }
    // A product of the contract's plan for March; units 10-12 have symbols Z10-Z12.
    void ProduktPlanu(int klucz, const char* ryczalt, const char* symbol, int plan, double ilosc, double cena,
                      const std::vector<std::pair<int, double>>& udzialy)
    {
        qel::test::ProduktPlanuNFZ([this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); },
                                   kUmowa, 3, klucz, ryczalt, symbol, plan, ilosc, cena, udzialy);
    }
    void JednostkiZSymbolami()
    {
        for (int z : {10, 11, 12})
            Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (?, ?, ?)",
                 {Variant(z), Variant("Poradnia " + std::to_string(z)), Variant("Z" + std::to_string(z))});
    }

    std::unique_ptr<HostFakturyNFZ> host_;
};

const std::string kOpis = "|T|N|86|E||501|1|5.01.00.0000001 (w. 1): Porada specjalistyczna|10|0|";

} // namespace

// Each year's statement: before 2011 points times quantities, 2012 signed,
// 2011 and from 2013 the settled points; the patient's payments summed.
TEST_F(PozycjeFaktury, ServiceLinesByTheStatementOfTheSettlementYear)
{
    struct Case {
        int rok;
        std::string line;
    } cases[] = {
        {2010, "1" + kOpis + "7|1|0|7|7|2"},
        {2011, "1" + kOpis + "14|1|0|14|14|2"},
        {2012, "1" + kOpis + "13|1|0|13|13|2"},
        {2013, "1" + kOpis + "14|1|0|14|14|2"},
        {2026, "1" + kOpis + "14|1|0|14|14|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rok);
        Exec("DELETE FROM SPECYFIKACJAFAKTURY");
        host_->SpecyfikacjaFaktury().Close();
        host_->UtworzNowyDokument();
        Pozycje().PozycjeZeSwiadczen(Parametry(c.rok, {7}));
        EXPECT_EQ(Linie(), std::vector<std::string>{c.line});
    }
}

// From 2013 a month without a plan row takes the annex's latest planned
// month (its price); 2011 has no fallback.
TEST_F(PozycjeFaktury, FromTwoThousandThirteenTheLatestPlannedMonthStandsInForAMissingOne)
{
    Exec("DELETE FROM KOMORKI_PRODUKTU");
    Exec("DELETE FROM PRODUKTY_UMOWY");
    Plan(2, 1, 1.5);
    Plan(3, 5, 2.0);
    Pozycje().PozycjeZeSwiadczen(Parametry(2011, {7}));
    EXPECT_TRUE(Linie().empty());
    Pozycje().PozycjeZeSwiadczen(Parametry(2013, {7}));
    EXPECT_EQ(Linie(), std::vector<std::string>{"1" + kOpis + "14|2|0|28|28|2"});
}

// The simplified settlement of the same templates follows, in the unit of
// the plan row's share, at the settlement row's own price.
TEST_F(PozycjeFaktury, SimplifiedSettlementRowsFollowTheServices)
{
    Exec("INSERT INTO ROZLICZENIA_SIMP (KLUCZ, UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, PUNKTY_ROZL, "
         "CENA) VALUES (1, ?, ?, 1, 3, 7, 6, 1.5)",
         {Variant(kUmowa), Variant(kProdukt)});
    Exec("INSERT INTO ROZLICZENIA_SIMP (KLUCZ, UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, PUNKTY_ROZL, "
         "CENA) VALUES (2, ?, ?, 1, 3, 99, 50, 1)",
         {Variant(kUmowa), Variant(kProdukt)});   // another template
    Pozycje().PozycjeZeSwiadczen(Parametry(2026, {7}));
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1" + kOpis + "14|1|0|14|14|2", "2" + kOpis + "6|1.5|0|9|9|0"}));
    host_->DokumentyZapisz();
    EXPECT_DOUBLE_EQ(Value("SELECT RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?",
                           {Variant(host_->DokumentyKsiegowe().FieldByName("KLUCZ").AsInteger())})
                         .AsFloat(),
                     23.0);
    // No template: no line.
    Exec("DELETE FROM SPECYFIKACJAFAKTURY");
    host_->UtworzNowyDokument();
    Pozycje().PozycjeZeSwiadczen(Parametry(2026, {}));
    EXPECT_TRUE(Linie().empty());
}

// Rows of one product, distinguisher and service update one line: "00"
// with 10 declarations adds, "02" with 3 subtracts; the weight is the
// correction coefficient. Transport rows only add.
TEST_F(PozycjeFaktury, DeclarationAndTransportLinesPerService)
{
    int klucz = 0;
    for (const auto& [poprawnosc, ile] : std::vector<std::pair<const char*, int>>{{"00", 10}, {"02", 3}})
        for (int i = 0; i < ile; ++i)
            Exec("INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, DEKLARACJA, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
                 "SWIADCZENIE, PRODUKT, WYROZNIK, WSP_KORYGUJACY, POPRAWNOSC) VALUES (?, ?, ?, 3, 8, 11, ?, 1, 1.2, ?)",
                 {Variant(++klucz), Variant(klucz), Variant(kUmowa), Variant(kProdukt), Variant(poprawnosc)});
    Pozycje().PozycjeZDeklaracji(Parametry(2026, {8}));
    EXPECT_FALSE(host_->TworzenieSpecyfikacjiNFZ());
    const std::string opisT = "|T|T|86|E||501|1|5.01.00.0000001 (w. 1): Porada specjalistyczna|0|";
    EXPECT_EQ(Linie(), std::vector<std::string>{"1" + opisT + "11|7|1|1.2|8.4|8.4|0"});

    Exec("DELETE FROM SPECYFIKACJAFAKTURY");
    host_->UtworzNowyDokument();
    for (const auto& [k, sw, ilosc] : std::vector<std::tuple<int, int, double>>{{1, 11, 2}, {2, 11, 3}, {3, 12, 4}})
        Exec("INSERT INTO ROZLICZENIA_TRANSPORTU_POZ (KLUCZ, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, SWIADCZENIE, PRODUKT, "
             "WYROZNIK, WSP_KORYGUJACY, ILOSC) VALUES (?, ?, 3, 9, ?, ?, 1, 0, ?)",
             {Variant(k), Variant(kUmowa), Variant(sw), Variant(kProdukt), Variant(ilosc)});
    Pozycje().PozycjeTransportuPOZ(Parametry(2026, {9}));
    const std::string opisP = "|T|P|86|E||501|1|5.01.00.0000001 (w. 1): Porada specjalistyczna|0|";
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1" + opisP + "11|5|1|0|5|5|0", "2" + opisP + "12|4|1|0|4|4|0"}));
}

TEST_F(PozycjeFaktury, CorrectionReasonsOfTheTemplatesCodes)
{
    Rozliczenie(3, 1, 1, 1, "02");
    Rozliczenie(4, 2, 1, 1, "12");
    Rozliczenie(5, 2, 1, 1, "99");
    struct Case {
        std::int64_t szablon;
        const char* rodzaj;
        std::string expected;
    } cases[] = {{7, "S", "negatywna weryfikacja; negatywna weryfikacja"}, {7, "X", ""}, {8, "S", ""}, {8, "D", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Pozycje().PrzyczynyKorekty(c.szablon, c.rodzaj), c.expected) << c.szablon << c.rodzaj;
    Exec("INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, SZABLON_RACHUNKU, POPRAWNOSC) VALUES (1, 8, '15')");
    EXPECT_EQ(Pozycje().PrzyczynyKorekty(8, "D"), "aneks do umowy");
}

// Flat-rate lines: one per unit share of a flat-rate product with a price
// at the share's quantity, or one for a plan row without shares in the unit
// of the product's symbol (a share of no unit likewise); a zero price or a
// product not flat-rate gives none.
TEST_F(PozycjeFaktury, FlatRateLinesPerUnitShareOfThePricedFlatRatePlan)
{
    JednostkiZSymbolami();
    ProduktPlanu(601, "R", "Z12", 11, 5, 2.5, {{10, 3}, {11, 2}});
    ProduktPlanu(602, "R", "Z12", 12, 4, 10, {});
    ProduktPlanu(603, "R", "Z12", 13, 6, 0, {{10, 6}});
    ProduktPlanu(604, "R", "Z12", 14, 6, 0, {});
    ProduktPlanu(605, "N", "Z12", 15, 6, 1, {{10, 6}});
    ProduktPlanu(606, "R", "Z11", 16, 2, 3, {{0, 2}});
    Pozycje().PozycjeRyczaltowe(Parametry(2026, {}));
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1|T|N|86|E||601|1|P601 (w. 1): Produkt 601|10|0|3|2.5|0|7.5|7.5|0",
                                                 "2|T|N|86|E||601|1|P601 (w. 1): Produkt 601|11|0|2|2.5|0|5|5|0",
                                                 "3|T|N|86|E||602|1|P602 (w. 1): Produkt 602|12|0|4|10|0|40|40|0",
                                                 "4|T|N|86|E||606|1|P606 (w. 1): Produkt 606|11|0|2|3|0|6|6|0"}));
}

// Supplementary lines bill what is left of each limit (the set-up's product
// untouched, 703 four of ten, 704 four of ten at more than their price: the
// gross cut to what is left of the planned value); a limit of a share of no unit is billed in the unit of the product's symbol, a limit used up
// gives no line.
TEST_F(PozycjeFaktury, SupplementaryLinesBillWhatIsLeftInTheShareOrTheSymbolsUnit)
{
    JednostkiZSymbolami();
    ProduktPlanu(701, "N", "Z12", 21, 10, 5, {{0, 10}});
    ProduktPlanu(702, "N", "Z12", 22, 10, 1, {{10, 10}});
    ProduktPlanu(703, "N", "Z12", 23, 10, 2, {{11, 10}});
    ProduktPlanu(704, "N", "Z12", 24, 10, 5, {{11, 10}});
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ) VALUES "
         "(900, ?, 'N', 2026, 3)",
         {Variant(kUmowa)});
    for (const auto& [lp, produkt, ilosc, brutto] :
         std::vector<std::tuple<int, int, double, double>>{{1, 702, 10, 10}, {2, 703, 4, 8}, {3, 704, 4, 25}})
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, ILOSC, BRUTTO) VALUES (900, ?, ?, ?, ?)",
             {Variant(lp), Variant(produkt), Variant(ilosc), Variant(brutto)});
    TQelClientDataSet limity;
    PozycjeFakturyNFZ::WczytajLimityProduktow(*system_, limity, kUmowa, 0, 2026, 3);
    Pozycje().PozycjeUzupelniajace(Parametry(2026, {}), limity);
    EXPECT_EQ(Linie(), (std::vector<std::string>{"1" + kOpis + "100|1|0|100|100|0",
                                                 "2|T|N|86|E||701|1|P701 (w. 1): Produkt 701|12|0|10|5|0|50|50|0",
                                                 "3|T|N|86|E||703|1|P703 (w. 1): Produkt 703|11|0|6|2|0|12|12|0",
                                                 "4|T|N|86|E||704|1|P704 (w. 1): Produkt 704|11|0|6|5|0|25|25|0"}));
}
