// The contract list of the NFZ invoice generator on a database made by the
// updater's scripts: a contract is offered while a template of the chosen
// kind is unbilled for the month, or always for the kinds without templates.
#include "ListaUmowNFZ.h"

#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

class ListaUmow : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.WriteAsString("RodzajeUmowNFZ", "02", "AOS");
        params_.WriteAsString("RodzajeUmowNFZ", "01", "POZ");
        // Contract 40 with annexes 0 and 1, contract 41 of POZ; one of last year.
        for (const char* row : {"(40, 0, '06-26-040', 2026, '02')", "(40, 1, '06-26-040', 2026, '02')",
                                "(41, 0, '06-26-041', 2026, '01')", "(42, 0, '06-25-042', 2025, '02')"})
            Exec(std::string("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES ") + row);
    }
    void Szablon(const char* tabela, int klucz, int umowa, int miesiac, int szablon, int typ)
    {
        Exec(std::string("INSERT INTO ") + tabela +
                 " (KLUCZ, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, TYP_DOKUMENTU) VALUES (?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(umowa), Variant(miesiac), Variant(szablon), Variant(typ)});
    }
    void Faktura(int klucz, int umowa, int szablon, const char* kapitacja = "N")
    {
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, SZABLON_RACH_NFZ, KAPITACJA) VALUES (?, ?, ?, ?)",
             {Variant(klucz), Variant(umowa), Variant(szablon), Variant(kapitacja)});
    }
    std::vector<std::string> Lista(const WyborUmowNFZ& w) { return ListaUmowNFZ(*system_, w, params_); }
    static WyborUmowNFZ Wybor()
    {
        WyborUmowNFZ w;
        w.RokRozl = 2026;
        w.MiesiacRozl = 3;
        return w;
    }

    TQelParamList params_;
};

const std::string k40 = "40/1=06-26-040.1 : AOS";
const std::string k41 = "41/0=06-26-041.0 : POZ";

} // namespace

TEST_F(ListaUmow, ServiceTemplatesOfTheMonthUnbilledOrTheSimplifiedSettlement)
{
    Szablon("ROZLICZENIA_SWIADCZEN", 1, 40, 3, 7, 1);
    Szablon("ROZLICZENIA_SWIADCZEN", 2, 40, 3, 8, 1);
    Szablon("ROZLICZENIA_SWIADCZEN", 3, 41, 4, 9, 1);   // another month
    EXPECT_EQ(Lista(Wybor()), std::vector<std::string>{k40});
    // Every annex when not only the latest.
    WyborUmowNFZ wszystkie = Wybor();
    wszystkie.OstatniaWersja = false;
    EXPECT_EQ(Lista(wszystkie), (std::vector<std::string>{"40/0=06-26-040.0 : AOS", k40}));
    // One template billed, the other not: still listed; both billed: not.
    Faktura(100, 40, 7);
    EXPECT_EQ(Lista(Wybor()), std::vector<std::string>{k40});
    Faktura(101, 40, 8);
    EXPECT_TRUE(Lista(Wybor()).empty());
    // The services billed but a simplified-settlement template not: listed.
    Szablon("ROZLICZENIA_SIMP", 1, 40, 3, 20, 3);
    EXPECT_EQ(Lista(Wybor()), std::vector<std::string>{k40});
    Faktura(102, 40, 20);
    EXPECT_TRUE(Lista(Wybor()).empty());
    // Kinds without templates list every contract of the year.
    struct Case {
        const char* name;
        void (*set)(WyborUmowNFZ&);
    } cases[] = {{"capitation by quantities", [](WyborUmowNFZ& w) { w.Kapitacja = "T"; }},
                 {"flat rate", [](WyborUmowNFZ& w) { w.Ryczalt = true; }},
                 {"manual", [](WyborUmowNFZ& w) { w.Reczna = true; }},
                 {"supplementary", [](WyborUmowNFZ& w) { w.Uzupelniajaca = true; }}};
    for (const Case& c : cases) {
        WyborUmowNFZ w = Wybor();
        c.set(w);
        EXPECT_EQ(Lista(w), (std::vector<std::string>{k40, k41})) << c.name;
    }
}

// Corrections: document types 2 and 4 of the month or earlier; declarations
// need a template; transport counts only the documents marked "P".
TEST_F(ListaUmow, CorrectionsDeclarationsAndTransport)
{
    Szablon("ROZLICZENIA_SWIADCZEN", 1, 40, 2, 7, 2);
    EXPECT_TRUE(Lista(Wybor()).empty());
    WyborUmowNFZ korekta = Wybor();
    korekta.Korekta = true;
    EXPECT_EQ(Lista(korekta), std::vector<std::string>{k40});

    WyborUmowNFZ deklaracje = Wybor();
    deklaracje.Kapitacja = "D";
    Szablon("ROZLICZENIA_DEKLARACJI", 1, 41, 3, 30, 1);
    Exec("INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, UMOWA_NFZ, MIESIAC, TYP_DOKUMENTU) VALUES (2, 40, 3, 1)");
    EXPECT_EQ(Lista(deklaracje), std::vector<std::string>{k41});

    WyborUmowNFZ transport = Wybor();
    transport.TransportPOZ = true;
    Szablon("ROZLICZENIA_TRANSPORTU_POZ", 1, 41, 3, 40, 1);
    Faktura(100, 41, 40, "N");   // a template number billed by another kind
    EXPECT_EQ(Lista(transport), std::vector<std::string>{k41});
    Faktura(101, 41, 40, "P");
    EXPECT_TRUE(Lista(transport).empty());
}
