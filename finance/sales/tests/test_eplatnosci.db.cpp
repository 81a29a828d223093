// A patient's internet payment taken into an invoice line: the price list
// and item of the payment (or of its portal action), the amount paid as
// the gross with the discount noted, the mismatching price list refused, a
// price list the register does not allow left off; the payment taken off
// again; the new payment's branch choice and its messages.
#include "EPlatnosciFaktury.h"
#include "support/BazaSprzedazy.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

namespace K = KomunikatyEPlatnosci;

// Fixture with item 61 of price list 7, tied to the portal action CF_KON, and item 62 of price
// list 8 without an action. Invoice 30 is left open with one line that has a description and zero
// amounts, ready for a payment to fill.
class EPlatnosciFakturyTest : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, NAZWA, CENA, VAT, SWW, JM, TELEDZIALANIE) "
             "VALUES (61, 7, 'U', 'Konsultacja online', 100, 'B', '86.21', 'wiz', 'CF_KON')");
        Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, NAZWA, CENA, VAT, SWW, JM) "
             "VALUES (62, 8, 'U', 'Abonament', 50, 'A', '86.90', 'mc')");
        Exec("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (61, 4)");
        // A second unit for the same item: the tests expect 4 in ZAKLAD, so having several units
        // must not leave the field empty or give 9.
        Exec("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (61, 9)");
        Dokument(30, kSprzedaz, "F", "7");
        Linia(30, 1, 0, 0, 0, 0, ", OPIS", {Variant("Wizyta")});
        Otworz(kSprzedaz, 30);
    }

    // Builds a payment with a fixed key, action and description; winien is the amount due and ma
    // the amount paid. Zero for cennik and cena means that the payment names no price item of its
    // own.
    ERozliczenieFaktury Platnosc(std::int64_t cennik, std::int64_t cena, double winien, double ma)
    {
        ERozliczenieFaktury p;
        p.Klucz = 9001;
        p.IdCennik = cennik;
        p.IdCena = cena;
        p.Dzialanie = "CF_KON";
        p.Opis = "Konsultacja online : 03.2026 (PayU)";
        p.Ilosc = 1;
        p.Winien = winien;
        p.Ma = ma;
        return p;
    }

    // The line's fields the payment fills, as text ("-": empty).
    std::string Pola()
    {
        std::string w;
        for (const char* f : {"CENNIK", "POZYCJACENNIKA", "TYPVAT", "SWW", "JM", "ZAKLAD", "OPIS", "ILOSC", "BRUTTO",
                              "EROZLICZENIE", "EZAPLATA", "DANE"}) {
            DataSetField& x = S().FieldByName(f);
            // NULL becomes a dash, while a blank text would leave nothing between the bars, so the
            // two stay distinguishable. Trimming keeps padding out of the comparison.
            w += std::string(w.empty() ? "" : "|") + (x.IsNull() ? std::string("-") : Trim(x.AsString()));
        }
        return w;
    }
};

TEST_F(EPlatnosciFakturyTest, APaymentBelowItsDueFillsTheLineWithTheAmountPaidAndTheDiscount)
{
    PobierzEPlatnosc(*system_, S(), Platnosc(7, 61, 100, 90), {7, 8});
    EXPECT_TRUE(Editing(S()));
    // The gross is the 90.00 paid, not the 100 due, and the difference of 10 goes into DANE as the
    // discount text.
    EXPECT_EQ(Pola(), "7|61|B|86.21|wiz|4|Konsultacja online : 03.2026 (PayU)|1|90.00|9001|90.00|Rabat : 10,00 zł");
    sprzedaz_->SpecyfikacjaFakturyZapisz();
    EXPECT_EQ(Wartosc("SELECT BRUTTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 30").AsString(), "90.00");
    // The gross was filled in by the payment, so the net and tax derived from it have to add up to
    // exactly 90.00 after rounding.
    EXPECT_EQ(Wartosc("SELECT NETTO + VAT FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 30").AsString(), "90.00");
}

TEST_F(EPlatnosciFakturyTest, APaymentWithoutItsOwnPriceItemTakesThatOfItsPortalAction)
{
    // With both keys zero the item is found through CF_KON, which leads to item 61. Paid equals
    // due, so no discount is noted and DANE stays empty.
    PobierzEPlatnosc(*system_, S(), Platnosc(0, 0, 100, 100), {7});
    EXPECT_EQ(Pola(), "7|61|B|86.21|wiz|4|Konsultacja online : 03.2026 (PayU)|1|100.00|9001|100.00|-");
    ERozliczenieFaktury bezDzialania = Platnosc(0, 0, 100, 100);
    bezDzialania.Dzialanie = "CF_XXX";
    // An action that no price item carries gives zeros instead of an exception.
    EXPECT_EQ(CenaPlatnosci(*system_, bezDzialania).Cennik, 0);
    EXPECT_EQ(CenaPlatnosci(*system_, bezDzialania).Cena, 0);
}

TEST_F(EPlatnosciFakturyTest, APriceListTheRegisterDoesNotAllowIsLeftOff)
{
    // Item 62 belongs to price list 8 and just 7 is allowed. The fields taken from the price item
    // stay empty, but the amount and the link to the payment are still written.
    PobierzEPlatnosc(*system_, S(), Platnosc(8, 62, 50, 50), {7});
    EXPECT_EQ(Pola(), "-|-|-|-|-|-|Konsultacja online : 03.2026 (PayU)|1|50.00|9001|50.00|-");
}

TEST_F(EPlatnosciFakturyTest, AMismatchingPriceListOrItemIsRefusedAndTheLineStaysAsItWas)
{
    // Each pass puts one conflicting value on the line, first the price list and then the item.
    // Both lists are allowed in the call, so the refusal can come just from the conflict.
    for (const auto& [pole, wartosc] : std::vector<std::pair<const char*, int>>{{"CENNIK", 8}, {"POZYCJACENNIKA", 62}}) {
        SCOPED_TRACE(pole);
        sprzedaz_->SpecyfikacjaFakturyOtworz(30, false);
        Exec(std::string("UPDATE SPECYFIKACJAFAKTURY SET ") + pole + " = ? WHERE DOKUMENT = 30", {Variant(wartosc)});
        // Reopened because the value was written by direct SQL and the open dataset has to read it
        // before the payment is tried.
        sprzedaz_->SpecyfikacjaFakturyOtworz(30, false);
        const std::string przed = Pola();
        try {
            PobierzEPlatnosc(*system_, S(), Platnosc(7, 61, 100, 100), {7, 8});
            ADD_FAILURE() << "no exception";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), K::Niezgodnosc);
        }
        EXPECT_FALSE(Editing(S()));
        EXPECT_EQ(Pola(), przed);
        // Clears both columns; otherwise the price list 8 of the first pass would remain and cause
        // the refusal in the second, hiding whether the item is checked.
        Exec("UPDATE SPECYFIKACJAFAKTURY SET CENNIK = NULL, POZYCJACENNIKA = NULL WHERE DOKUMENT = 30");
    }
}

TEST_F(EPlatnosciFakturyTest, ThePaymentTakenOffLeavesTheLineInEditWithoutIt)
{
    PobierzEPlatnosc(*system_, S(), Platnosc(7, 61, 100, 90), {7});
    sprzedaz_->SpecyfikacjaFakturyZapisz();
    // Starts from a saved line, so taking the payment off has to put the line back into edit. The
    // database loses the link when the line is saved again.
    UsunEPlatnosc(S());
    EXPECT_TRUE(Editing(S()));
    EXPECT_TRUE(S().FieldByName("EROZLICZENIE").IsNull());
    EXPECT_TRUE(S().FieldByName("EZAPLATA").IsNull());
    sprzedaz_->SpecyfikacjaFakturyZapisz();
    EXPECT_TRUE(Wartosc("SELECT EROZLICZENIE FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 30").IsNull());
}

TEST_F(EPlatnosciFakturyTest, ANewPaymentIsCreatedForTheChosenBranchAndItsAnswerShown)
{
    struct Przypadek {
        std::int64_t filia;   // below 0: the choice cancelled
        bool wynik;
        std::vector<std::string> komunikaty;
    };
    for (const Przypadek& c : {Przypadek{3, true, {K::Utworzono}}, Przypadek{0, false, {K::Nierozpoznany}},
                               Przypadek{-1, true, {}}}) {
        SCOPED_TRACE(c.filia);
        odpowiedzi_->infos.clear();
        std::vector<std::string> tytuly;
        std::vector<std::int64_t> utworzone;
        auto wybor = [&](const std::string& tytul) -> std::int64_t {
            tytuly.push_back(tytul);
            // A cancelled choice is played by throwing SilentAbort, which NowaEPlatnosc must let
            // through to its caller.
            if (c.filia < 0)
                throw SilentAbort();
            return c.filia;
        };
        auto utworz = [&](std::int64_t filia) {
            utworzone.push_back(filia);
            return c.wynik;
        };
        if (c.filia < 0)
            EXPECT_THROW(NowaEPlatnosc(wybor, utworz), SilentAbort);
        else
            NowaEPlatnosc(wybor, utworz);
        EXPECT_EQ(tytuly, std::vector<std::string>{K::WybierzFilie});
        // After a cancelled choice nothing may be created. Branch 0 is still handed on; its
        // message comes from the false answer of utworz.
        EXPECT_EQ(utworzone, c.filia < 0 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{c.filia});
        EXPECT_EQ(odpowiedzi_->infos, c.komunikaty);
    }
}

} // namespace
} // namespace qel::test
