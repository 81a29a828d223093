// Compounded-drug recipes: the recipe text and the library of named recipes
// on a database made by the updater's scripts (filters by unit and person,
// storing under an identifier, updating, deleting, two workstations storing
// one identifier).
#include "dReceptury.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qel;

namespace {

TEST(TekstReceptury, RoundTripStoresTheDecimalCommaAsAPoint)
{
    Receptura r;
    r.Nazwa = "Maść salicylowa";
    r.WielkoscOpakowania = "2,5";
    r.JednostkaMiary = "g";
    // Each line is name=amount=unit=Tak or Nie. The equals signs, the line break and the comma in
    // 0,5 must all survive the round trip; only the package size is converted.
    r.Skladniki = "Acidum salicylicum=0,5=g=Tak\nVaselinum album=ad 50=g=Nie";
    r.Podsumowanie = "M.f. ung.";
    r.Info = "Przechowywać w chłodnym miejscu\nDruga linia";
    const std::string tekst = TekstReceptury(r);
    Receptura oczekiwana = r;
    // The single field allowed to differ: 2,5 goes in and 2.5 comes back.
    oczekiwana.WielkoscOpakowania = "2.5";
    EXPECT_EQ(RecepturaZTekstu(tekst), oczekiwana);
    // Looks at the stored text itself, since the comparison above would also pass if the comma
    // were converted only on reading.
    EXPECT_NE(tekst.find("WielkoscOpakowania=2.5"), std::string::npos);
    // Nothing to read: an empty editor.
    for (const std::string pusty : {"", "   ", "zwykły tekst bez sekcji", "[Inne]\nA=1"})
        EXPECT_EQ(RecepturaZTekstu(pusty), Receptura{}) << pusty;
}

// An empty size is accepted, as are a comma or a point and spaces around the number. A unit after
// the number, as in "2,5 g", is refused.
TEST(TekstReceptury, PackageSizeMustBeANumber)
{
    for (const auto& [wielkosc, dobra] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"50", true}, {"2,5", true}, {" 2.5 ", true}, {"abc", false}, {"2,5 g", false}, {"1=2", false}}) {
        // The other fields stay empty, so this also shows that the check does not demand a name or
        // ingredients.
        Receptura r;
        r.WielkoscOpakowania = wielkosc;
        if (dobra) {
            EXPECT_NO_THROW(SprawdzRecepture(r)) << wielkosc;
            continue;
        }
        try {
            SprawdzRecepture(r);
            // Reached only when nothing was thrown, so a wrongly accepted size fails the test.
            ADD_FAILURE() << wielkosc;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Wielkość opakowania musi być liczbą") << wielkosc;
        }
    }
}

class Receptury : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the inserts need its database.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (101, 'Poradnia A', 'PA')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (102, 'Poradnia B', 'PB')");
        // NAZWA holds "Anna Kowalska" while the lists expect "Kowalska Anna", so the tests can
        // tell that OpisKto is put together from NAZWISKO and IMIE.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA) VALUES (201, 'Kowalska', 'Anna', 'Anna Kowalska')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA) VALUES (202, 'Nowak', 'Piotr', 'Piotr Nowak')");
    }
    // Gives one "IDENT|OpisKto" string per row in the dataset's own order, so comparisons depend
    // on sorting too. It leaves the dataset at its end.
    static std::vector<std::string> Lista(TQelClientDataSet& ds)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("IDENT").AsString() + "|" + ds.FieldByName("OpisKto").AsString());
        return out;
    }
};

TEST_F(Receptury, StoredRecipesAreListedByUnitAndPerson)
{
    TdmReceptury dm(*system_);
    // Each flag says whether the key before it filters the list. The dataset is opened before
    // anything is stored through dm.
    dm.RecepturyOtworz(101, true, 201, true);
    dm.Zapamietaj("A1", "Maść", "[Dane]\nNazwa=Maść", 101, 201);
    dm.Zapamietaj("B1", "Krem", "[Dane]\nNazwa=Krem", 101, 202);
    dm.Zapamietaj("C1", "Płyn", "[Dane]\nNazwa=Płyn", 102, 202);
    struct Przypadek {
        // The filters combine: unit 101 alone gives A1 and B1, and adding person 201 leaves A1.
        // Person 201 without the unit gives A1 again, as B1 and C1 belong to 202.
        bool zakladu, osoby;
        std::vector<std::string> lista;
    };
    for (const Przypadek& p : std::vector<Przypadek>{
             {true, true, {"A1|Poradnia A, Kowalska Anna"}},
             {true, false, {"A1|Poradnia A, Kowalska Anna", "B1|Poradnia A, Nowak Piotr"}},
             {false, true, {"A1|Poradnia A, Kowalska Anna"}},
             {false, false, {"A1|Poradnia A, Kowalska Anna", "B1|Poradnia A, Nowak Piotr", "C1|Poradnia B, Nowak Piotr"}},
         }) {
        // Reopens the same dataset with other filters, so a second call must replace the earlier
        // choice.
        dm.RecepturyOtworz(101, p.zakladu, 201, p.osoby);
        EXPECT_EQ(Lista(dm.RecepturyRecepty), p.lista) << p.zakladu << p.osoby;
    }
    // Lista does not read the recipe text, so the line break inside it is checked straight from
    // the table.
    EXPECT_EQ(Value("SELECT RECEPTURA FROM RECEPTURYRECEPTY WHERE IDENT = 'C1'").AsString(), "[Dane]\nNazwa=Płyn");
}

TEST_F(Receptury, IdentifierChecksUpdateAndDelete)
{
    TdmReceptury dm(*system_);
    dm.RecepturyOtworz(101, false, 201, false);
    // An identifier of spaces alone counts as missing, just like an empty one.
    for (const auto& [ident, komunikat] :
         std::vector<std::pair<std::string, std::string>>{{"", "Brak identyfikatora nowej receptury"},
                                                          {"  ", "Brak identyfikatora nowej receptury"}}) {
        try {
            dm.Zapamietaj(ident, "X", "", 101, 201);
            ADD_FAILURE() << ident;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), komunikat);
        }
    }
    dm.Zapamietaj("A1", "Maść", "pierwsza", 101, 201);
    try {
        // Name, text, unit and person all differ here, so the refusal rests on the identifier
        // alone: it is unique across units, not within one.
        dm.Zapamietaj("A1", "Inna", "druga", 102, 202);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Istnieje już podany identyfikator");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTURYRECEPTY").AsInteger(), 1);
    // Another user's update makes him and his unit the owners; the
    // identifier stays.
    ASSERT_TRUE(dm.RecepturyRecepty.Locate("IDENT", {Variant("A1")}));
    // Takes no identifier: it changes the row the dataset stands on, which is why Locate must
    // succeed first.
    dm.Aktualizuj("Maść nowa", "nowy tekst", 102, 202);
    // Joining the columns checks them all at once; in SQL a null in any of them makes the whole
    // result null and fails the comparison.
    EXPECT_EQ(Value("SELECT ZAKLAD || '|' || OSOBA || '|' || IDENT || '|' || NAZWA || '|' || RECEPTURA "
                    "FROM RECEPTURYRECEPTY")
                  .AsString(),
              "102|202|A1|Maść nowa|nowy tekst");
    // Also works on the current row, so the update before it must leave the dataset on A1.
    dm.Usun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTURYRECEPTY").AsInteger(), 0);
    // The open dataset must lose the row as well, not just the table.
    EXPECT_TRUE(dm.RecepturyRecepty.IsEmpty());
}

TEST_F(Receptury, TwoWorkstationsStoringOneIdentifierStoreOneRow)
{
    // Repeating gives the two desks more chances to collide, and a new identifier each round keeps
    // earlier rows from causing the refusal.
    for (int round = 0; round < 3; ++round) {
        const std::string ident = "R" + std::to_string(round);
        const std::vector<std::string> wyniki = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
            // Each desk builds its own module on the TdmSystem it is given, so the desks share
            // only the database.
            TdmReceptury dm(system);
            dm.RecepturyOtworz(101, false, 201, false);
            dm.Zapamietaj(ident, "Stanowisko " + std::to_string(desk), "tekst", 101, 201 + desk);
        });
        std::vector<std::string> posortowane = wyniki;
        // Either desk may win, so the results are sorted: the winner's empty string comes first,
        // then the loser's message.
        std::sort(posortowane.begin(), posortowane.end());
        EXPECT_EQ(posortowane, (std::vector<std::string>{"", "Istnieje już podany identyfikator"})) << round;
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTURYRECEPTY WHERE IDENT = ?", {Variant(ident)}).AsInteger(), 1);
    }
}

} // namespace
