// The laboratory tests a unit may order: the installation laboratory's
// tests read from the database, and the unit's list and sets over them.
#include "BadaniaJednostki.h"

#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace {

class BadaniaJednostki : public qel::test::RegisterDatabaseTest {
protected:
    void Unit(int klucz, const char* grupa, const char* aktywny)
    {
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (?, ?, ?, ?, 'T')",
             {Variant(klucz), Variant("Jednostka " + std::to_string(klucz)), Variant(grupa),
              *aktywny ? Variant(aktywny) : Variant()});
    }
    void Procedure(int zaklad, int klucz, const char* nazwa, const char* mkpm, const char* zestaw)
    {
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (?, ?, ?, ?, 'L', ?)",
             {Variant(klucz), Variant(nazwa), *mkpm ? Variant(mkpm) : Variant(), Variant("S" + std::to_string(klucz)),
              *zestaw ? Variant(zestaw) : Variant()});
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS) VALUES (?, ?, 'A')",
             {Variant(zaklad), Variant(klucz)});
    }
};

TEST_F(BadaniaJednostki, NoLaboratoryGivesNoTests)
{
    Unit(30, "P", "T");
    const BadaniaLaboratoriumInstalacji b = BadaniaLaboratoriumInstalacjiCzytaj(*system_);
    EXPECT_TRUE(b.Pozycje.empty());
    EXPECT_TRUE(b.KodNaProcedure.empty());
    EXPECT_TRUE(b.ProceduraNaKod.empty());
}

// The laboratory with the lowest key that is active: one item per test (a
// test with a form of two concepts is one item), by name; a procedure
// without a code is no test; the other laboratory's tests are not offered.
TEST_F(BadaniaJednostki, TheInstallationLaboratorysTestsOncePerTest)
{
    Unit(5, "L", "N");
    Unit(10, "L", "T");
    Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'FMORF', 'Morfologia')");
    Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 1)");
    Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (1, 'HGB', 'Hemoglobina', 'N')");
    Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (2, 'WBC', 'Leukocyty', 'N')");
    Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (1, 1)");
    Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (1, 2)");
    Procedure(10, 100, "Morfologia", "L.MOR", "MORF");
    Procedure(10, 101, "Glukoza", "L.GLU", "");
    Procedure(10, 102, "Bez kodu", "", "");
    Procedure(5, 103, "Dawne badanie", "L.OLD", "");

    const BadaniaLaboratoriumInstalacji b = BadaniaLaboratoriumInstalacjiCzytaj(*system_);
    EXPECT_EQ(b.Pozycje, (std::vector<std::string>{"101=Glukoza", "100=Morfologia"}));
    EXPECT_EQ(b.KodNaProcedure,
              (std::map<std::string, std::string>{{"L.GLU@L.GLU", "101"}, {"L.MOR@L.MOR", "100"}}));
    EXPECT_EQ(b.ProceduraNaKod,
              (std::map<std::string, std::string>{{"101", "L.GLU@L.GLU"}, {"100", "L.MOR@L.MOR"}}));
}

const std::vector<std::string> kWszystkie{"101=Glukoza", "100=Morfologia", "104=Lipidogram"};

struct ListaCase {
    const char* name;
    std::string lista;      // the unit's BadaniaLaboratorium lines
    std::string klucze;     // as the check list reads them
    std::string zapisane;   // those keys written back
    std::vector<std::string> zestawy;   // the items of the default sets
};

class ListaBadanJednostki : public ::testing::TestWithParam<ListaCase> {};

TEST_P(ListaBadanJednostki, ReadWrittenAndOffered)
{
    const ListaCase& c = GetParam();
    EXPECT_EQ(KluczeBadan(c.lista), c.klucze);
    EXPECT_EQ(ListaBadan(kWszystkie, c.klucze), c.zapisane);
    EXPECT_EQ(PozycjeZestawow(c.lista, kWszystkie), c.zestawy);
}

INSTANTIATE_TEST_SUITE_P(
    Badania, ListaBadanJednostki,
    ::testing::Values(ListaCase{"Empty", "", "", "", kWszystkie},
                      ListaCase{"NamedLinesWrittenInTheLaboratorysOrder", "100=Morfologia\n101=Glukoza",
                                "100;101", "101=Glukoza\n100=Morfologia", {"100=Morfologia", "101=Glukoza"}},
                      // A bare key is named as in the laboratory; one the
                      // laboratory no longer has keeps its key as its name
                      // and is not written back.
                      ListaCase{"BareAndUnknownKeys", " 104 \n\n999", "104;999", "104=Lipidogram",
                                {"104=Lipidogram", "999=999"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
