// The receipt component's pure rules: quantity and price scaling, POSNET
// rates, payments and amounts, the rate letters of the printers that take
// rate numbers and the NOVITUS amount types.
#include <QelDrukarkaFiskalna.h>

#include "support/KomunikatBledu.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using test::KomunikatBledu;

// Checks the calculations and lookups behind a receipt, each a plain function called with literal
// input and compared with literal output. There is no shared state and no order between the tests.
// Most are tables of cases, and failures are checked through KomunikatBledu, which runs a call and
// gives back the text of its error. This struct is one row of the scaling table: unit, quantity
// and gross amount in, then the expected quantity, unit price and unit.
struct Skalowanie {
    std::string jm;
    double ilosc;
    double brutto;
    double oczekIlosc;
    double oczekCena;
    std::string oczekJm;
};

// The price is gross divided by quantity, rounded to 0.01. If quantity times price misses the
// gross, the quantity is divided by ten, the unit gets a "*10" suffix and the price is worked out
// again. A difference of 0.001 passes and one of 0.005 does not: 0.15 × 66.67 = 10.0005 is
// accepted for 10.00, while 1.5 × 6.67 = 10.005 is not.
TEST(ReceiptRules, QuantityAndPriceAreScaledUntilTheyMatchTheGross)
{
    const Skalowanie przypadki[] = {
        {"jdn", 3, 10.00, 0.3, 33.33, "jdn*10"},     // 3 × 3.33 = 9.99 is off, 0.3 × 33.33 = 9.999 fits
        {"jdn", 0, 12.34, 1, 12.34, "jdn"},          // quantity 0 counts as 1
        {"szt", 2, 5.00, 2, 2.50, "szt"},
        {"g", 7, 1.00, 0.7, 1.43, "g*10"},           // 7 × 0.14 = 0.98; 0.7 × 1.43 = 1.001
        {"kg", 1.5, 10.00, 0.15, 66.67, "kg*10"},    // 1.5 × 6.67 = 10.005 is off by 0.005
        {"szt", -2, -5.00, -2, 2.50, "szt"},         // a correction line
    };
    for (const auto& p : przypadki) {
        // The sign of a correction stays on the quantity: -5.00 / -2 gives a price of +2.50.
        const TPozycjaParagonu w = SkalujPozycje("Usługa", p.jm, p.ilosc, p.brutto);
        EXPECT_DOUBLE_EQ(w.ilosc, p.oczekIlosc) << p.ilosc << " " << p.brutto;
        EXPECT_DOUBLE_EQ(w.cena, p.oczekCena) << p.ilosc << " " << p.brutto;
        EXPECT_EQ(w.jm, p.oczekJm) << p.ilosc << " " << p.brutto;
    }
}

// Scaling has an end: a line that still doesn't fit raises an error naming the item, instead of
// printing an amount that differs from the gross.
TEST(ReceiptRules, ALineThatCannotBeMatchedByAThousandFails)
{
    // Three million units for 1.00: the price is 0.00 at every scale up to 1000.
    EXPECT_EQ(KomunikatBledu([] { SkalujPozycje("Badanie USG", "jdn", 3000000, 1.00); }),
              "Błąd zaokrągleń dla : Badanie USG");
}

TEST(ReceiptRules, PosnetRateIndexes)
{
    // Case doesn't matter, and "A23" is judged by its first letter. Z shares index 4 with E.
    const std::pair<std::string, int> przypadki[] = {{"A", 0}, {"b", 1}, {"C", 2}, {"D", 3}, {"E", 4},
                                                     {"z", 4}, {"Z", 4}, {"F", 5}, {"G", 6}, {"A23", 0}};
    for (const auto& [stawka, indeks] : przypadki)
        EXPECT_EQ(IndeksStawkiPosnet(stawka), indeks) << stawka;
    // "H" is the first letter past G. "ZW" fails although "Z" alone is accepted, so Z must stand
    // on its own, unlike the A in "A23".
    for (const std::string stawka : {"H", "", "1", "ZW"})
        EXPECT_EQ(KomunikatBledu([&] { IndeksStawkiPosnet(stawka); }), "Stawka VAT poza dopuszczalnym zakresem - ABCDEFG")
            << stawka;
}

TEST(ReceiptRules, PosnetPaymentTable)
{
    struct Wiersz {
        std::string kod;
        int typ;
        std::string nazwa;
    };
    // Only type 6 carries a name; the other types leave it empty. An empty or unknown code is no
    // error but falls to type 0, the same as G, O and Z.
    const Wiersz tabela[] = {
        {"/", 6, "Przelew/gotówka"},
        {"A", 6, "Akredytywa"},
        {"C", 3, ""},
        {"E", 8, ""},
        {"P", 8, ""},
        {"G", 0, ""},
        {"O", 0, ""},
        {"Z", 0, ""},
        {"", 0, ""},
        {"X", 0, ""},
        {"I", 6, "Inkaso"},
        {"K", 6, "Kompensata"},
        {"L", 6, "Zapłacono elektronicznie"},
        {"N", 6, "Inne"},
        {"R", 6, "Przedpłata"},
        {"T", 2, ""},
        {"U", 4, ""},
        {"W", 6, "Wg umowy"},
        {"Y", 6, "Za zaliczeniem pocztowym"},
        {"PRZ", 8, ""},   // only the first character counts
    };
    for (const auto& w : tabela) {
        const TPlatnoscPosnet p = PlatnoscPosnet(w.kod);
        EXPECT_EQ(p.typ, w.typ) << w.kod;
        EXPECT_EQ(p.nazwa, w.nazwa) << w.kod;
    }
}

TEST(ReceiptRules, AmountsInGroszeAndQuantities)
{
    EXPECT_EQ(Grosze(12.30), 1230);
    EXPECT_EQ(Grosze(0.1 + 0.2), 30);
    // 1.005 is stored as slightly less than 1.005, so times 100 it is about 100.49999 and plain
    // rounding would give 100. The expected 101 needs the rounding to allow for that.
    EXPECT_EQ(Grosze(1.005), 101);
    EXPECT_EQ(Grosze(-2.50), -250);
    // The program's decimal mark whatever the process locale says.
    EXPECT_EQ(IloscPosnet(0.3), "0,3");
    EXPECT_EQ(IloscPosnet(1), "1");
    // At most three decimals are kept, and trailing zeros and a bare decimal mark are dropped, as
    // the "1" above shows.
    EXPECT_EQ(IloscPosnet(2.12345), "2,123");
    // Half a thousandth goes up, so a tiny quantity doesn't turn into 0.
    EXPECT_EQ(IloscPosnet(0.0005), "0,001");
}

TEST(ReceiptRules, RateLettersOfThePrinterRates)
{
    // The position in this list gives the letter: 23 is A, 8 is B and so on. The value -2 stands
    // for both "zw" and "NP", which is why both give E here.
    const std::vector<double> stawki = {23, 8, 5, 0, -2};
    EXPECT_EQ(LiteraStawki("23", "23%", stawki), "A");
    EXPECT_EQ(LiteraStawki("8", "8%", stawki), "B");
    EXPECT_EQ(LiteraStawki("zw", "zwolniona", stawki), "E");
    EXPECT_EQ(LiteraStawki("NP", "nie podlega", stawki), "E");
    EXPECT_EQ(LiteraStawki("xx", "brak", stawki), "D");   // not a number: rate 0
    EXPECT_EQ(KomunikatBledu([&] { LiteraStawki("7", "7%", stawki); }), "nierozpoznana stawka VAT : 7%=7");
    // With no -2 in the list an exempt rate has no letter, and the call fails rather than falling
    // back to rate 0.
    EXPECT_EQ(KomunikatBledu([] { LiteraStawki("ZW", "zw", {23, 8}); }), "nierozpoznana stawka VAT : zw=ZW");
}

TEST(ReceiptRules, NovitusAmountTypes)
{
    EXPECT_EQ(WartoscParagonuNovitus().typ, 7);
    EXPECT_EQ(WartoscParagonuNovitus().opis, "Wartość paragonu");
    // These numbers differ from the POSNET ones for the same codes: a cheque (C) is 2 here and 3
    // there, a card (T) 1 here and 2 there. The two tables can't be merged.
    const std::tuple<std::string, int, std::string> tabela[] = {
        {"C", 2, "Zapłata czekiem"}, {"G", 0, "Zapłata gotówką"}, {"Z", 0, "Zapłata gotówką"},
        {"P", 4, "Przelew"},         {"T", 1, "Zapłata kartą"},   {"U", 3, "Kupon/bon"},
        {"K", 14, "Zapłata inna"},   {"/", 14, "Zapłata inna"},
    };
    for (const auto& [kod, typ, opis] : tabela) {
        EXPECT_EQ(PlatnoscNovitus(kod).typ, typ) << kod;
        EXPECT_EQ(PlatnoscNovitus(kod).opis, opis) << kod;
    }
}

// The arguments are two pairs of code and text. A text is used only when its code is not 0, so the
// "x" beside a zero code is ignored; when both codes are set, the texts are joined with a comma.
TEST(ReceiptRules, ControlErrorTexts)
{
    EXPECT_EQ(BladQuarto(0, "", 0, ""), "Nierozpoznany błąd");
    EXPECT_EQ(BladQuarto(5, "Brak papieru", 0, "x"), "Brak papieru");
    EXPECT_EQ(BladQuarto(0, "x", 17, "Pokrywa otwarta"), "Pokrywa otwarta");
    EXPECT_EQ(BladQuarto(5, "Brak papieru", 17, "Pokrywa otwarta"), "Brak papieru, Pokrywa otwarta");
}

TEST(ReceiptRules, NovitusConnectionText)
{
    EXPECT_EQ(PortConfigNovitus(" 10.0.0.5:6001 "), "PortName=TCP/IP;Host=10.0.0.5;Port=6001;Timeout=20000");
    // Anything after a second colon is dropped.
    EXPECT_EQ(PortConfigNovitus("host:6001:x"), "PortName=TCP/IP;Host=host;Port=6001;Timeout=20000");
    // Host and port must both be present; either one missing gives the same error.
    for (const std::string p : {"", "10.0.0.5", "10.0.0.5:", ":6001"})
        EXPECT_EQ(KomunikatBledu([&] { PortConfigNovitus(p); }), "Brak adresu/portu dla drukarki Novitus (TCP/IP)") << p;
}

} // namespace
} // namespace qel
