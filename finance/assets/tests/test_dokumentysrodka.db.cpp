// What the documents say of an asset record: its own items, transfers into
// it, and the components' items other than receipts when it is a set.
#include "DokumentySrodka.h"

#include "BazaSrodkowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

class DokumentySrodkaTest : public test::BazaSrodkowTest {
protected:
    void SetUp() override
    {
        BazaSrodkowTest::SetUp();
        // Record 1 is a set with component 2; record 3 stands alone; record 4 has nothing.
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, ZESTAW) VALUES (1, 10, 0)");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, ZESTAW) VALUES (2, 11, 1)");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, ZESTAW) VALUES (3, 12, 0)");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, ZESTAW) VALUES (4, 13, 0)");
        struct {
            int dokument, rok;
            const char* typ;
            int srodek, przeniesiony;
        } const pozycje[] = {
            {10, 2025, "P", 1, 0}, {11, 2025, "A", 1, 0}, {12, 2026, "P", 2, 0},
            {13, 2026, "A", 2, 0}, {14, 2026, "-", 3, 1}, {15, 2026, "P", 3, 0},
        };
        for (const auto& p : pozycje) {
            Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, NR_DOKUM) VALUES (?, ?, 1, ?, ?)",
                 {Variant(p.dokument), Variant(p.rok), Variant(std::string(p.typ)), Variant(std::to_string(p.dokument))});
            Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
                 "SRODEKPRZENIESIONY) VALUES (?, 1, ?, 0, ?, ?)",
                 {Variant(p.dokument), Variant(std::string(p.typ)), Variant(p.srodek), Variant(p.przeniesiony)});
        }
    }
};

} // namespace

TEST_F(DokumentySrodkaTest, RecordsAndWhatTheirDocumentsSay)
{
    struct {
        const char* nazwa;
        int klucz, rok;
        DokumentySrodka wynik;
    } const przypadki[] = {
        // Its receipt and write-off, the component's write-off (not its receipt), the transfer into it.
        {"a set in 2026", 1, 2026, {4, true, true, true, 14}},
        {"the same set in 2024", 1, 2024, {4, true, true, false, 14}},
        {"a component", 2, 2026, {2, true, true, true, 13}},
        {"a record with a transfer out and a receipt", 3, 2026, {2, true, false, false, 15}},
        {"a record without documents", 4, 2026, {0, false, false, false, 0}},
        {"a new record", 0, 2026, {0, false, false, false, 0}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(CzytajDokumentySrodka(query_, p.klucz, p.rok), p.wynik) << p.nazwa;
    EXPECT_FALSE(query_.Active());
}
