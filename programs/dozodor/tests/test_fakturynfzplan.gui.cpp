// The NFZ invoices made from the contract plan itself, through "Faktury NFZ"
// on the test host: the flat-rate invoice (one line per unit share of a
// flat-rate product with a price), its correction, and the supplementary
// invoice billing what is left of each product's monthly limit after the
// contract's invoices and corrections of that month; and the capitation
// invoice of a declaration-settlement message chosen in the dialog, whose
// lines are priced from the same plan.
#include "HostFakturyNFZ.h"
#include "PlanUmowyNFZ.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "gFakturyNFZ.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

std::string Liczba(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

class FakturyNfzZPlanu : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(501);
        AddLoginUser(601, "JAN", "Jan", "Kowalski");
        for (int z : {10, 11, 12})
            Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, SYMBOL, MODULOBSLUGI, AKTYWNY) VALUES (?, 'P', ?, ?, 'T', 'T')",
                 {Variant(z), Variant("Poradnia " + std::to_string(z)), Variant("Z" + std::to_string(z))});
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (40, 0, '06-26-040', 2026, '07')");
        StartWindow();
        window->show();
        LoginAs("JAN");
        host = std::make_unique<HostFakturyNFZ>(*dmSystem(), 2026, 3);
    }
    void TearDown() override
    {
        host.reset();
        DozodorWindowTest::TearDown();
    }
    // A catalogue product with its plan row of March (key `plan`) and its
    // unit shares (unit, quantity).
    void Produkt(int klucz, const char* ryczalt, const char* symbol, int plan, double ilosc, double cena,
                 std::vector<std::pair<int, double>> udzialy)
    {
        qel::test::ProduktPlanuNFZ([this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); },
                                   40, 3, klucz, ryczalt, symbol, plan, ilosc, cena, udzialy);
    }
    // An earlier document of the contract's March with one line per
    // (product, quantity, gross, restated line number or 0).
    void Dokument(int klucz, std::vector<std::tuple<int, double, double, int>> linie)
    {
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ) VALUES "
             "(?, 40, 'N', 2026, 3)",
             {Variant(klucz)});
        int lp = 0;
        for (const auto& [produkt, ilosc, brutto, oryginal] : linie)
            Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, ILOSC, BRUTTO, LPORYGINALU) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {Variant(klucz), Variant(++lp), Variant(produkt), Variant(ilosc), Variant(brutto),
                  oryginal ? Variant(oryginal) : Variant()});
    }
    bool Otworz(int rodzaj, const std::function<void(TdlgFakturyNFZ&)>& w)
    {
        qeltest::WhenModal([&](QWidget* widget) {
            auto* d = qobject_cast<TdlgFakturyNFZ*>(widget);
            ASSERT_NE(d, nullptr);
            w(*d);
        });
        DialogOptions o;
        o.masterForm = window.get();
        o.paramObject = host.get();
        o.args = {Arg(2026), Arg(3), Arg(rodzaj)};
        return ExecuteDialogByName("TdlgFakturyNFZ", o, "Faktury NFZ");
    }
    // Checks the box, lets the dialog choose the contract again and creates.
    std::int64_t Utworz(int rodzaj, QCheckBox* TdlgFakturyNFZ::*pole)
    {
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true}, false);
        SetUserInteraction(interaction);
        const bool utworzono = Otworz(rodzaj, [&](TdlgFakturyNFZ& d) {
            (d.*pole)->setChecked(true);
            d.KapitacjaChange();
            EXPECT_TRUE(d.acnUtworz->isEnabled());
            d.btnOK->click();
        });
        EXPECT_TRUE(utworzono);
        return host->DokumentyKsiegowe().FieldByName("KLUCZ").AsInteger();
    }
    std::string Naglowek(std::int64_t klucz)
    {
        return Wiersze("SELECT KAPITACJA, TYP_RACH_NFZ, VATKOREKTA, VATORYGKLUCZ FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?",
                       klucz)
            .front();
    }
    // The lines: number, restated number, unit, product, quantity, price,
    // net, VAT, gross, description.
    std::vector<std::string> Linie(std::int64_t klucz)
    {
        return Wiersze("SELECT LP, LPORYGINALU, ZAKLAD, PRODUKT_UMOWY, ILOSC, CENA, NETTO, VAT, BRUTTO, OPIS, AUTOMAT, "
                       "KAPITACJA_NFZ FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP",
                       klucz);
    }
    std::vector<std::string> Wiersze(const std::string& sql, std::int64_t klucz)
    {
        TQelClientDataSet q;
        q.SetProvider(&dmSystem()->GeneralProvider());
        q.QuickExecSQL(sql, {}, {Variant(klucz)});
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next()) {
            std::string w;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const DataSetField& f = q.Fields(i);
                const bool liczba = f.DataType() == TFieldType::ftFloat || f.DataType() == TFieldType::ftBCD;
                w += (i ? "|" : "") + (f.IsNull() ? std::string() : liczba ? Liczba(f.AsFloat()) : f.AsString());
            }
            out.push_back(w);
        }
        q.Close();
        return out;
    }
    std::unique_ptr<HostFakturyNFZ> host;
};

TEST_F(FakturyNfzZPlanu, TheFlatRateInvoiceBillsEveryShareOfTheFlatRatePlanAndItsCorrectionRestatesIt)
{
    Produkt(601, "R", "Z12", 1, 5, 2.5, {{10, 3}, {11, 2}});
    Produkt(602, "R", "Z12", 2, 4, 10, {});     // no share: the unit of its symbol
    Produkt(603, "R", "Z12", 3, 6, 0, {{10, 6}}); // no price: no line
    Produkt(604, "N", "Z12", 4, 6, 1, {{10, 6}}); // not flat-rate
    Produkt(605, "R", "XX", 5, 1, 7, {});       // a symbol of no unit: the document's
    const std::int64_t faktura = Utworz(1, &TdlgFakturyNFZ::cbxRyczalt);
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy utworzyć fakturę ?"}));
    EXPECT_EQ(Naglowek(faktura), "R|11||");
    const std::vector<std::string> linie{"1||10|601|3|2.5|7.5|0|7.5|P601 (w. 1): Produkt 601|T|N",
                                         "2||11|601|2|2.5|5|0|5|P601 (w. 1): Produkt 601|T|N",
                                         "3||12|602|4|10|40|0|40|P602 (w. 1): Produkt 602|T|N",
                                         "4|||605|1|7|7|0|7|P605 (w. 1): Produkt 605|T|N"};
    EXPECT_EQ(Linie(faktura), linie);

    // The plan changes; the correction restates the invoice and bills the
    // plan as it is now.
    Exec("UPDATE KOMORKI_PRODUKTU SET ILOSC = 1 WHERE PRODUKT_UMOWY = 1 AND ZAKLAD = 11");
    Exec("DELETE FROM PRODUKTY_UMOWY WHERE KLUCZ = 5");
    const std::int64_t korekta = Utworz(2, &TdlgFakturyNFZ::cbxRyczalt);
    EXPECT_EQ(Naglowek(korekta), "R|11|T|" + std::to_string(faktura));
    EXPECT_EQ(Linie(korekta), (std::vector<std::string>{
                                  "1|1|10|601|3|2.5|7.5|0|7.5|P601 (w. 1): Produkt 601|T|N",
                                  "2|2|11|601|2|2.5|5|0|5|P601 (w. 1): Produkt 601|T|N",
                                  "3|3|12|602|4|10|40|0|40|P602 (w. 1): Produkt 602|T|N",
                                  "4|4||605|1|7|7|0|7|P605 (w. 1): Produkt 605|T|N",
                                  "5||10|601|3|2.5|7.5|0|7.5|P601 (w. 1): Produkt 601|T|N",
                                  "6||11|601|1|2.5|2.5|0|2.5|P601 (w. 1): Produkt 601|T|N",
                                  "7||12|602|4|10|40|0|40|P602 (w. 1): Produkt 602|T|N"}));
}

TEST_F(FakturyNfzZPlanu, TheSupplementaryInvoiceBillsWhatIsLeftOfEachLimit)
{
    Produkt(701, "N", "Z10", 1, 10, 5, {{10, 10}});          // 4 for 20.00 corrected to 3 for 15.00
    Produkt(702, "N", "Z10", 2, 10, 1, {{10, 10}});          // all of it invoiced
    Produkt(703, "N", "Z10", 3, 10, 5, {{10, 10}});          // 4 invoiced for 25.00: the gross is cut
    Produkt(704, "N", "Z10", 4, 10, 1, {{10, 5}, {11, 5}});  // 8 of two shares invoiced
    Dokument(900, {{701, 4, 20, 0}, {702, 10, 10, 0}, {703, 4, 25, 0}, {704, 8, 8, 0}});
    Dokument(901, {{701, 4, 20, 1}, {701, 3, 15, 0}});

    // The limits load only while the box is checked when the contract is chosen.
    Otworz(1, [&](TdlgFakturyNFZ& d) {
        EXPECT_TRUE(!d.LimityNaProdukt().Active() || d.LimityNaProdukt().IsEmpty());
        d.cbxFktUzupelniajaca->setChecked(true);
        d.KapitacjaChange();
        TQelClientDataSet& l = d.LimityNaProdukt();
        EXPECT_FALSE(l.LogChanges());
        std::vector<std::string> limity;
        for (l.First(); !l.Eof(); l.Next()) {
            std::string w;
            for (const char* n : {"PRODUKT", "WYROZNIK", "Opis", "CENA", "ILOSC", "WARTOSC", "IloscZFaktur",
                                  "WartoscZFaktur", "ZAKLAD", "SymbolZakladu"}) {
                const DataSetField& f = l.FieldByName(n);
                w += (w.empty() ? "" : "|") +
                     (f.DataType() == TFieldType::ftFloat ? Liczba(f.AsFloat()) : f.AsString());
            }
            limity.push_back(w);
        }
        EXPECT_EQ(limity, (std::vector<std::string>{
                              "701|1|P701 (w. 1): Produkt 701|5|10|50|3|15|10|Z10",
                              "702|1|P702 (w. 1): Produkt 702|1|10|10|10|10|10|Z10",
                              "703|1|P703 (w. 1): Produkt 703|5|10|50|4|25|10|Z10",
                              "704|1|P704 (w. 1): Produkt 704|1|5|5|5|5|10|Z10",
                              "704|1|P704 (w. 1): Produkt 704|1|5|5|3|3|11|Z10"}));
        d.btnCancel->click();
    });

    const std::int64_t faktura = Utworz(1, &TdlgFakturyNFZ::cbxFktUzupelniajaca);
    EXPECT_EQ(Naglowek(faktura), "N|11||");
    EXPECT_EQ(Linie(faktura), (std::vector<std::string>{"1||10|701|7|5|35|0|35|P701 (w. 1): Produkt 701|T|N",
                                                        "2||10|703|6|5|25|0|25|P703 (w. 1): Produkt 703|T|N",
                                                        "3||11|704|2|1|2|0|2|P704 (w. 1): Produkt 704|T|N"}));
    EXPECT_FALSE(host->TworzenieSpecyfikacjiNFZ());
}

// The capitation kind through the dialog: the month's messages listed, the
// chosen one checked against the contract, a refill on activation that does
// not check again, and the invoice of the message's categories.
TEST_F(FakturyNfzZPlanu, TheCapitationKindBillsTheChosenMessage)
{
    Produkt(801, "N", "Z10", 1, 100, 3, {});
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (71, 'S1', 'Kapitacja')");
    auto rdp = [](const char* umowa) {
        return std::string("<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\"><swiadczeniodawca/>"
                           "<szablon-rach-dekl-poz umowa=\"") +
               umowa +
               "\" rok=\"2026\" miesiac=\"3\"><pozyc-rach-poz prod-kontr=\"P801\" prod-jedn=\"S1\">"
               "<stat-rach-poz><stat-rach-poz-kateg lb-dekl=\"2\"/><stat-rach-poz-kateg lb-dekl=\"5\"/>"
               "</stat-rach-poz></pozyc-rach-poz></szablon-rach-dekl-poz></komunikat>";
    };
    for (const auto& [numer, umowa] : {std::pair{11, "06-26-040"}, std::pair{12, "06-26-099"}})
        Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, NUMER, ROK, MIESIAC, NAZWAPLIKU, XML) "
             "VALUES (?, 'Z_RDP', ?, 2026, 3, ?, ?)",
             {Variant(numer), Variant(numer), Variant("D:\\nfz\\R" + std::to_string(numer) + ".xml"),
              Variant(rdp(umowa))});
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true}, false);
    SetUserInteraction(interaction);
    const bool utworzono = Otworz(1, [&](TdlgFakturyNFZ& d) {
        d.Kapitacja->SetValue("T");
        d.KapitacjaChange();
        ASSERT_EQ(d.PlikRozliczenia->count(), 2);
        EXPECT_EQ(d.PlikRozliczenia->GetValue(), "11");
        EXPECT_EQ(d.PlikRozliczenia->currentText().toStdString(), "R11.xml (m-c: Marzec)");
        EXPECT_EQ(d.OpisPoprPlikuRozliczenia->text().toStdString(), " ");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        // The other contract's message.
        d.PlikRozliczenia->setCurrentIndex(1);
        EXPECT_EQ(d.OpisPoprPlikuRozliczenia->text().toStdString(),
                  "Wybrany plik nie zawiera rozliczenia deklaracji dla umowy ");
        EXPECT_FALSE(d.acnUtworz->isEnabled());
        // An activation selects the first message again without checking it.
        d.FormActivate();
        EXPECT_EQ(d.PlikRozliczenia->GetValue(), "11");
        EXPECT_FALSE(d.Stan().PlikDlaUmowy);
        EXPECT_FALSE(d.acnUtworz->isEnabled());
        d.PlikRozliczeniaChange();
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        d.btnOK->click();
    });
    EXPECT_TRUE(utworzono);
    const std::int64_t faktura = host->DokumentyKsiegowe().FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(Naglowek(faktura), "T|||");
    EXPECT_EQ(Wiersze("SELECT OPIS, SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", faktura),
              std::vector<std::string>{"06-26-040, szbl. 11|11"});
    EXPECT_EQ(Linie(faktura), (std::vector<std::string>{"1|||801|2|3|6|0|6|P801 (w. 1): Produkt 801|T|T",
                                                        "2|||801|5|3|15|0|15|P801 (w. 1): Produkt 801|T|T"}));

    // The message shown is the one billed: a refill that selects an
    // unchecked message of another contract leaves the creation enabled by
    // the last check, and the creation checks the shown message and stops.
    Exec("UPDATE KOMUNIKACJANFZ SET NUMER = 10 WHERE NUMER = 12");
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, NUMER, ROK, MIESIAC, NAZWAPLIKU, XML) VALUES (13, 'Z_RDP', 13, 2026, "
         "3, 'R13.xml', ?)",
         {Variant(rdp("06-26-040"))});
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true}, false);
    SetUserInteraction(interaction);
    EXPECT_FALSE(Otworz(1, [&](TdlgFakturyNFZ& d) {
        d.Kapitacja->SetValue("T");
        d.KapitacjaChange();
        EXPECT_EQ(d.PlikRozliczenia->GetValue(), "10");
        EXPECT_FALSE(d.acnUtworz->isEnabled());
        d.PlikRozliczenia->setCurrentIndex(1);
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        d.FormActivate();
        EXPECT_EQ(d.PlikRozliczenia->GetValue(), "10");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        d.btnOK->click();
        d.btnCancel->click();
    }));
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Wybrany plik nie zawiera rozliczenia deklaracji dla umowy "});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE SZABLON_RACH_NFZ IN (10, 13) AND 0 = ?", 0),
              std::vector<std::string>{"0"});
}

} // namespace
