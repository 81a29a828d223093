// Deleting asset records: the item goes with its last record, a record named
// by document items is refused and keeps its account lines.
#include "UsuniecieSrodka.h"

#include "BazaSrodkowTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::srodki;

namespace {

// The fixture starts with three records, two items and one account line per record, so Stan()
// gives "3/2/3" before a test deletes anything.
class UsuniecieSrodka : public test::BazaSrodkowTest {
protected:
    void SetUp() override
    {
        BazaSrodkowTest::SetUp();
        // Item 50 with records 1 and 2 (chairs in two rooms), item 60 with record 3.
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA) VALUES (50, 'S', 'Krzesło')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA) VALUES (60, 'S', 'Aparat EKG')");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC) VALUES (1, 50, 'W/1', '2', 3)");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC) VALUES (2, 50, 'W/1', '2', 2)");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ILOSC) VALUES (3, 60, 'ST/1', '0', 1)");
        // With one line per record, the third count of Stan() falls together with the first when a
        // deletion also takes the record's account lines.
        for (int srodek : {1, 2, 3})
            Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, PROCENT) VALUES (?, 2026, 1, "
                 "';000012;', 100)",
                 {Variant(srodek)});
    }
    // Runs the deletion in one transaction; what it raised.
    std::string Usun(int klucz, bool& indeks)
    {
        // The exception has to leave RunTransaction before it is caught here, so the transaction
        // sees the failure. An empty result means success. After a throw, indeks keeps the value
        // the caller gave it, because the assignment was not reached.
        try {
            system_->RunTransaction([&] { indeks = UsunSrodek(query_, klucz); });
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // Counts whole tables as records/items/account lines, so a row lost from an unrelated asset
    // shows too.
    std::string Stan()
    {
        return std::to_string(Value("SELECT COUNT(*) FROM SRODKITRWALE").AsInteger()) + "/" +
               std::to_string(Value("SELECT COUNT(*) FROM INDEKS").AsInteger()) + "/" +
               std::to_string(Value("SELECT COUNT(*) FROM KONTASRODKOW").AsInteger());
    }
};

} // namespace

TEST_F(UsuniecieSrodka, TheItemGoesWithItsLastRecord)
{
    // Starts as the opposite of the expected answer, so the check proves that the call assigned
    // it.
    bool indeks = true;
    EXPECT_EQ(Usun(1, indeks), "");
    EXPECT_FALSE(indeks);
    EXPECT_EQ(Stan(), "2/2/2") << "one of two records: the item stays, the record's account line goes";
    EXPECT_EQ(Usun(2, indeks), "");
    EXPECT_TRUE(indeks);
    EXPECT_EQ(Stan(), "1/1/1");
    // The counts alone would not tell which item went; the one left must be 60.
    EXPECT_EQ(Value("SELECT KLUCZ FROM INDEKS").AsInteger(), 60);
}

TEST_F(UsuniecieSrodka, ARecordWithDocumentItemsIsRefusedAndKeepsItsAccountLines)
{
    // Record 3 is named in SRODEKWEWIDENCJI of this item, which is what holds it back.
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (7, '1')");
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI) "
         "VALUES (7, 1, 'P', 60, 3)");
    bool indeks = false;
    EXPECT_EQ(Usun(3, indeks), "Istnieją dokumenty dla środka");
    EXPECT_EQ(Stan(), "3/2/3");
    // A transfer into a record does not hold it back.
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
         "SRODEKPRZENIESIONY) VALUES (7, 2, '-', 50, 1, 2)");
    // In the transfer, record 1 is the source in SRODEKWEWIDENCJI and is refused, while record 2
    // stands only in SRODEKPRZENIESIONY and can go.
    EXPECT_EQ(Usun(1, indeks), "Istnieją dokumenty dla środka");
    EXPECT_EQ(Usun(2, indeks), "");
    // Record 2 took its own account line with it; item 50 stays because record 1 still uses it.
    EXPECT_EQ(Stan(), "2/2/2");
}
