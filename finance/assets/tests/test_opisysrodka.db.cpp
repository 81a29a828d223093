// The kind, class and set descriptions of asset records.
#include "OpisySrodka.h"

#include "SlownikiSrodkow.h"
#include "BazaSrodkowTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::srodki;

namespace {

class OpisySrodkaTest : public test::BazaSrodkowTest {
protected:
    void SetUp() override
    {
        // Class 669 of group 6 is the only one stored, so any other class must come back without a
        // description. Asset 1 points to catalogue item 50, from which its set description takes
        // the name.
        BazaSrodkowTest::SetUp();
        Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', 'Pozostałe urządzenia techniczne')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA) VALUES (50, 'S', 'Zestaw komputerowy')");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT) VALUES (1, 50, 'ST/8/0004')");
    }
};

} // namespace

TEST_F(OpisySrodkaTest, KindClassAndSet)
{
    const TQelParamList slowniki(SlownikiSrodkowTekst());
    // The class is described only for kind "0" and only when it is found: "669" gives its name,
    // while "" and "601" give an empty text. Kinds "1" and "2" stay empty even with 669.
    struct {
        const char* ksiegowosc;
        const char* grupa;
        const char* sww;
        std::string rodzaj, klasyfikacja;
    } const przypadki[] = {
        {"0", "6", "669", "Urządzenia techniczne", "Pozostałe urządzenia techniczne"},
        {"0", "6", "", "Urządzenia techniczne", ""},
        {"0", "6", "601", "Urządzenia techniczne", ""},
        {"1", " ", "669", "Wartości niematerialne i prawne", ""},
        {"2", "6", "669", "Wyposażenie", ""},
        {"3", " ", "", "Rozliczenie kosztów w czasie", ""},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(OpisRodzaju(slowniki, p.ksiegowosc, p.grupa), p.rodzaj) << p.ksiegowosc << "/" << p.sww;
        EXPECT_EQ(OpisKlasyfikacji(query_, p.ksiegowosc, p.grupa, p.sww), p.klasyfikacja) << p.ksiegowosc << "/" << p.sww;
    }
    // Catalogue name and inventory number joined by a comma. Key 0 and the unknown key 99 give an
    // empty text instead of an error.
    EXPECT_EQ(OpisZestawu(query_, 1), "Zestaw komputerowy, ST/8/0004");
    EXPECT_EQ(OpisZestawu(query_, 0), "");
    EXPECT_EQ(OpisZestawu(query_, 99), "");
    // The descriptions share the caller's query and must leave it closed.
    EXPECT_FALSE(query_.Active());
}
