// The contract and installation lists of the device orders form, read from
// a database the updater's scripts made: the latest annex of each contract of
// the year, the own firm's installations by branch and number, and the firm
// itself when it has none.
#include "SlownikiUmowNFZ.h"

#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Checks two pick lists, of contracts and of installations, that free functions build from
// database rows and two parameter lists. One parameter list names contract kinds and branches, the
// other describes the own firm; the firm's key 9001 stands both there and in the FIRMY row and has
// to agree. Each test adds its own rows on top of SetUp and compares the returned "key=text" lines
// together with their order.
class SlownikiUmowNFZTest : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.WriteAsString("RodzajeUmowNFZ", "01", "POZ");
        params_.WriteAsString("RodzajeUmowNFZ", "04", "Ambulatoryjna opieka specjalistyczna");
        params_.WriteAsString("OddzialyNFZ", "06", "Lubelski");
        params_.WriteAsString("OddzialyNFZ", "07", "Mazowiecki");
        zmienne_.WriteAsString("Firma", "Klucz", "9001");
        zmienne_.WriteAsString("Firma", "InstalacjaRUM", "R-1");
        zmienne_.WriteAsString("Domyslne", "KCh", "06");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (9001, 'Przychodnia', '060/000123')");
    }
    TQelParamList params_, zmienne_;
};

TEST_F(SlownikiUmowNFZTest, TheLatestAnnexOfEachContractOfTheYear)
{
    struct Umowa {
        int klucz, aneks, rok;
        const char* numer;
        const char* rodzaj;
    };
    // Contracts 41 and 42 share a number, so only 42 with the higher annex may appear. The rows go
    // in with numbers 200, 100, 300 and are expected sorted by number. Kind "99" has no name in
    // the parameters.
    for (const Umowa& u : std::vector<Umowa>{{41, 0, 2026, "06-26-200", "04"},
                                            {42, 1, 2026, "06-26-200", "04"},
                                            {43, 0, 2026, "06-26-100", "01"},
                                            {44, 0, 2025, "06-25-100", "01"},
                                            {45, 2, 2026, "06-26-300", "99"}})
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (?, ?, ?, ?, ?)",
             {Variant(u.klucz), Variant(u.aneks), Variant(u.numer), Variant(u.rok), Variant(u.rodzaj)});
    // Contract 45 has only annex 2 and is still listed, so an annex 0 is not required; its unknown
    // kind leaves the text after the colon empty instead of dropping the line.
    EXPECT_EQ(SlownikUmowNFZBezAneksu(*system_, 2026, params_),
              (std::vector<std::string>{"43=06-26-100 : POZ", "42=06-26-200 : Ambulatoryjna opieka specjalistyczna",
                                        "45=06-26-300 : "}));
    EXPECT_EQ(SlownikUmowNFZBezAneksu(*system_, 2025, params_), (std::vector<std::string>{"44=06-25-100 : POZ"}));
    // A year without contracts gives an empty list, not an error.
    EXPECT_TRUE(SlownikUmowNFZBezAneksu(*system_, 2024, params_).empty());
}

TEST_F(SlownikiUmowNFZTest, TheInstallationsByBranchAndNumberWithoutAnAllLine)
{
    // Keys go in as 3, 2, 1 and are expected as 2, 1, 3, an order that neither the key nor the
    // insertion would give. Installation 2 has no provider code of its own and shows the firm's,
    // 060/000123.
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (3, '07', '2', '070/000777')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (2, '06', '5', NULL)");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (1, '07', '1', '070/000111')");
    EXPECT_EQ(SlownikInstalacjiNFZ(*system_, params_, zmienne_),
              (std::vector<std::string>{"2=06 Lubelski: 060/000123; instalacja: 5",
                                        "1=07 Mazowiecki: 070/000111; instalacja: 1",
                                        "3=07 Mazowiecki: 070/000777; instalacja: 2"}));
}

TEST_F(SlownikiUmowNFZTest, WithoutInstallationsTheFirmItself)
{
    // The substitute line carries key 0, the default branch, the provider code of the firm's row
    // and the installation number from the firm's variables.
    EXPECT_EQ(SlownikInstalacjiNFZ(*system_, params_, zmienne_),
              (std::vector<std::string>{"0=06 Lubelski: 060/000123; instalacja: R-1"}));
}

} // namespace
