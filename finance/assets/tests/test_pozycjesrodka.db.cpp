// The item rows of an asset read from the database: the asset's own items and
// the transfers into it, amounts exact, then the sums over them.
#include "PozycjeSrodka.h"

#include "BazaSrodkowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

class PozycjeSrodkaZBazy : public test::BazaSrodkowTest {
protected:
    // Writes a document header dated the 10th of its month, with the key also serving as its
    // number. The item rows refer to that key, so it has to be called before them.
    void Dokument(int klucz, int rok, int miesiac, const char* typ)
    {
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_NALICZENIA, NR_DOKUM, DATA_WYST, "
             "TYP_DOKUM) VALUES (?, 1, ?, ?, ?, ?, ?, 'OT')",
             {Variant(klucz), Variant(rok), Variant(miesiac), Variant(std::string(typ)),
              Variant(std::to_string(klucz)), Variant(EncodeDate(rok, miesiac, 10))});
    }
};

} // namespace

TEST_F(PozycjeSrodkaZBazy, TheAssetsItemsAndTransfersIntoItAreReadAndSummed)
{
    Dokument(1, 2026, 2, "P");
    Dokument(2, 2026, 5, "-");
    Dokument(3, 2026, 6, "P");
    // The asset 10's receipt with a correction, a transfer of 2 of its pieces
    // into asset 11, and another asset's receipt.
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, ILOSC, "
         "WPRZYCHOD, WKOREKTA, WPRZYCHOD1, WKOREKTA1) VALUES (1, 1, 'P', 5, 10, 5, 1000.00, -100.00, 1000.00, 0)");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
         "SRODEKPRZENIESIONY, ILOSC, WPRZYCHOD, WROZCHOD, WPRZYCHOD1, WROZCHOD1) "
         "VALUES (2, 1, '-', 5, 10, 11, 2, 360.00, 360.00, 400.00, 400.00)");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, ILOSC, "
         "WPRZYCHOD) VALUES (3, 1, 'P', 6, 12, 1, 99.99)");
    // Asset 10 has two rows, its receipt and the transfer that also names asset 11 in
    // SRODEKPRZENIESIONY; asset 12 has only its own receipt.
    EXPECT_EQ(CzytajPozycjeSrodka(query_, 10).size(), 2u);
    EXPECT_EQ(CzytajPozycjeSrodka(query_, 12).size(), 1u);
    EXPECT_FALSE(query_.Active());

    // The present state agrees with the rows: 5 - 2 = 3 pieces, 1000.00 - 100.00 - 360.00 = 540.00
    // in the first plan and 1000.00 - 400.00 = 600.00 in the second.
    StanSrodka zrodlo;
    zrodlo.klucz = 10;
    zrodlo.ilosc = 3;
    zrodlo.dataZak = EncodeDate(2026, 2, 10);
    zrodlo.wartBiezaca = {*Decimal::Parse("540.00"), *Decimal::Parse("600.00")};
    const SumySrodkaWynik z = SumySrodkaZBazy(query_, zrodlo, {2026, 12, 2026, 12});
    // The negative correction counts as outgoing: 360.00 + 100.00 = 460.00. The transfer's own
    // WPRZYCHOD of 360.00 is not added to the source's income, which stays at 1000.00. The second
    // plan has no correction, so only 400.00 goes out.
    EXPECT_EQ(z.plany[kPodatkowy].wPrzychod.ToString() + "|" + z.plany[kPodatkowy].wRozchod.ToString() + "|" +
                  z.plany[kPodatkowy].wartOgolem.ToString(),
              "1000.00|460.00|540.00");
    EXPECT_EQ(z.plany[kBilansowy].wPrzychod.ToString() + "|" + z.plany[kBilansowy].wRozchod.ToString(),
              "1000.00|400.00");
    EXPECT_EQ(z.iPrzychod, 5);
    EXPECT_EQ(z.iRozchod, 2);
    EXPECT_EQ(z.dataDostawy, EncodeDate(2026, 2, 10));

    // Asset 11 has no receipt of its own; its 2 pieces and its values come only from the May
    // transfer.
    StanSrodka cel;
    cel.klucz = 11;
    cel.ilosc = 2;
    cel.dataZak = zrodlo.dataZak;
    cel.wartBiezaca = {*Decimal::Parse("360.00"), *Decimal::Parse("400.00")};
    // The first pair asks for April, a month before the transfer, so the value must be 0.00 and
    // the count 0 even though the state passed in holds 360.00 and 2 pieces.
    const SumySrodkaWynik c = SumySrodkaZBazy(query_, cel, {2026, 4, 2026, 12});
    // Before the transfer the target held nothing.
    EXPECT_EQ(c.plany[kPodatkowy].wartOgolem.ToString() + "|" + std::to_string(c.iStan), "0.00|0");
}
