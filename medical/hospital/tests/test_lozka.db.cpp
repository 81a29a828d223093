// The register of buildings, rooms and beds on a database made by the
// updater's scripts: the tree's texts, the selection after a removal, the
// checks before a save or a delete, the beds' order, the default names and
// two workstations saving the same bed at once.
#include "dLozka.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Cases compare whole TOpisWezla values, in the order Tekst, Opis, node type, building, room, bed.
// A node above the room or bed level leaves the deeper identifiers empty.
TEST(LozkaOpisy, NodeTextsAndDescriptions)
{
    using T = TTypWezla;
    struct Case {
        const char* name;
        TOpisWezla got, want;
    };
    // Padding is cut from the identifier, so "A " gives "A" in the text and in the key. A room's
    // Tekst names just the room, while its Opis puts the building's text in front; a bed has the
    // same text in both. An empty unit or sex drops its part together with the comma, but a kind
    // or state code without a dictionary entry keeps its place, as in "Łóżko nr 2, , , Męskie".
    const Case cases[] = {
        {"building", OpisBudynku("A ", "Budynek główny"),
         {"A : Budynek główny", "A : Budynek główny", T::twBudynek, "A", "", ""}},
        {"room without a unit", OpisLokalu("A", "Budynek główny", "12", "Sala 12", ""),
         {"12 : Sala 12", "A : Budynek główny, 12 : Sala 12", T::twLokal, "A", "12", ""}},
        {"room of a ward", OpisLokalu("A", "Budynek główny", "12", "Sala 12", "Oddział X"),
         {"12 : Sala 12 (Oddział X)", "A : Budynek główny, 12 : Sala 12 (Oddział X)", T::twLokal, "A", "12", ""}},
        {"bed with everything", OpisLozka("A", "12", "5", "D", "Z", "K", "Oddział X"),
         {"Łóżko nr 5, Dostawka, Zajęte (Oddział X), Żeńskie", "Łóżko nr 5, Dostawka, Zajęte (Oddział X), Żeńskie",
          T::twLozko, "A", "12", "5"}},
        {"new bed, no unit, no sex", OpisLozka("A", "12", "10", "O", "W", "", ""),
         {"Łóżko nr 10, Odziałowe, Wolne", "Łóżko nr 10, Odziałowe, Wolne", T::twLozko, "A", "12", "10"}},
        {"codes missing from the dictionaries", OpisLozka("B", "1", "2", "Q", "", "M", ""),
         {"Łóżko nr 2, , , Męskie", "Łóżko nr 2, , , Męskie", T::twLozko, "B", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    // Lines have the form code=text and are compared as vectors, so their order counts as well as
    // their content. The text for a code is what the bed descriptions above print, letter for
    // letter: D gives "Dostawka", Z gives "Zajęte".
    EXPECT_EQ(LinieSlownikaLozek("GrupyLokali"),
              (std::vector<std::string>{"A=Ambulatorium", "O=Sala chorych oddziału", "T=Intensywna terapia",
                                        "L=Laboratorium", "D=Administracja", "X=Pozostałe"}));
    EXPECT_EQ(LinieSlownikaLozek("RodzajeLozek"),
              (std::vector<std::string>{"O=Odziałowe", "T=Intensywna terapia", "P=Położnicze", "D=Dostawka",
                                        "X=Pozostałe"}));
    EXPECT_EQ(LinieSlownikaLozek("StanyLozek"), (std::vector<std::string>{"W=Wolne", "Z=Zajęte", "R=Remont"}));
    EXPECT_EQ(LinieSlownikaLozek("PlecLozka"), (std::vector<std::string>{"M=Męskie", "K=Żeńskie"}));
}

// The sibling count includes the node being removed. A node with one before it yields to that one,
// even when another follows (1 of 3 gives Poprzedni); the first yields to the next; a lone node
// yields to its parent, or to Brak when it has none.
TEST(LozkaOpisy, SelectionAfterRemovingANode)
{
    using W = WyborPoUsunieciu;
    struct Case {
        int indeks, rodzenstwo;
        bool rodzic;
        W want;
    } const cases[] = {
        {2, 3, true, W::Poprzedni}, {1, 3, true, W::Poprzedni}, {0, 3, true, W::Nastepny},
        {0, 1, true, W::Rodzic},    {0, 1, false, W::Brak},     {0, 2, false, W::Nastepny},
    };
    for (const Case& c : cases) {
        // Two cases share the trace "0/1" and differ just in having a parent; the wanted value in
        // the failure message tells them apart.
        SCOPED_TRACE(std::to_string(c.indeks) + "/" + std::to_string(c.rodzenstwo));
        EXPECT_EQ(WyborPoUsunieciuWezla(c.indeks, c.rodzenstwo, c.rodzic), c.want);
    }
}

class Lozka : public qel::test::RegisterDatabaseTest {
protected:
    // The base goes first because system_ comes from it. The rows are written before
    // BudynkiOtworz, so the module's first read already finds them.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (40, 'Oddział X', 'O')");
        Exec("INSERT INTO BUDYNKI (IDENT, NAZWA) VALUES ('A', 'Budynek A')");
        Exec("INSERT INTO BUDYNKI (IDENT, NAZWA) VALUES ('B', 'Budynek B')");
        Exec("INSERT INTO BUDYNKI (IDENT, NAZWA) VALUES ('C', 'Pusty')");
        // Buildings A and B both get a room "1", so a check that forgets the building would mix
        // them up. C stays without rooms.
        for (const char* b : {"A", "B"})
            Exec("INSERT INTO LOKALE (BUDYNEK, IDENT, NAZWA, GRUPA, ZAKLAD) VALUES (?, '1', 'Sala 1', 'O', 40)",
                 {Variant(std::string(b))});
        // Keys come from the DAJ_LOZKO procedure, one row for each select. The beds go in as 2,
        // 10, 1, an order that differs from both the numeric and the text order, so a sorted
        // result can't come from insertion order.
        for (const char* numer : {"2", "10", "1"})
            Exec("INSERT INTO LOZKA (KLUCZ, BUDYNEK, LOKAL, NUMER, NR_INWENT, RODZAJ, STAN) "
                 "SELECT KLUCZ, 'A', '1', ?, ?, 'O', 'W' FROM DAJ_LOZKO",
                 {Variant(std::string(numer)), Variant("INW-" + std::string(numer))});
        // Bed 10 becomes the occupied one that the delete test needs. The number alone picks it
        // out because no other room has beds yet.
        Exec("UPDATE LOZKA SET STAN = 'Z', PACJENT = 7 WHERE NUMER = '10'");
        dm_ = std::make_unique<TdmLozka>(*system_);
        dm_->BudynkiOtworz();
    }
    void TearDown() override { dm_.reset(); }
    // Moves to a building and, when asked, to a room in it. The building must come first, since
    // the rooms on offer are those of the current building. A failed ASSERT here leaves this
    // helper but not the calling test, which goes on from wherever the cursor stopped.
    void Na(const std::string& budynek, const std::string& lokal = "")
    {
        ASSERT_TRUE(dm_->Budynki.Locate("IDENT", {Variant(budynek)}));
        if (!lokal.empty()) {
            ASSERT_TRUE(dm_->Lokale.Locate("IDENT", {Variant(lokal)}));
        }
    }
    // Walks the whole bed list and leaves the cursor at its end, so a test that then needs a
    // current bed has to call First or Locate.
    std::vector<std::string> Numery()
    {
        std::vector<std::string> n;
        for (dm_->Lozka.First(); !dm_->Lozka.Eof(); dm_->Lozka.Next())
            n.push_back(TrimmedText(dm_->Lozka, "NUMER"));
        return n;
    }
    // Turns a refusal into its message. An empty result means that nothing was thrown, which is
    // how the tests below express success.
    std::string Blad(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    std::unique_ptr<TdmLozka> dm_;
};

TEST_F(Lozka, BedsInTextOrderOfTheirNumberAndTheRoomsFollowTheBuilding)
{
    Na("A", "1");
    // Numbers are compared as text, so "10" comes before "2".
    EXPECT_EQ(Numery(), (std::vector<std::string>{"1", "10", "2"}));
    dm_->Lozka.First();
    EXPECT_EQ(dm_->OpisBiezacegoLozka().Tekst, "Łóżko nr 1, Odziałowe, Wolne");
    EXPECT_EQ(dm_->Lokale.FieldByName("OpisZakladu").AsString(), "Oddział X");
    EXPECT_EQ(dm_->OpisBiezacegoLokalu().Opis, "A : Budynek A, 1 : Sala 1 (Oddział X)");
    // A room without beds leaves the bed list open and empty, whereas a building without rooms has
    // no current room and the bed list is closed.
    Na("B", "1");
    EXPECT_TRUE(Numery().empty());
    Na("C");
    EXPECT_FALSE(Biezacy(dm_->Lokale));
    EXPECT_FALSE(dm_->Lozka.Active());
}

// The three parts build on each other: the room goes into the building just saved and the bed into
// the room just saved, so saving must leave the cursor on the new row.
TEST_F(Lozka, NewRowsTakeTheirDefaultsAndNames)
{
    dm_->BudynkiAppend();
    dm_->Budynki.FieldByName("IDENT").SetAsString("B1");
    EXPECT_EQ(dm_->Budynki.FieldByName("NAZWA").AsString(), "Budynek B1");
    dm_->BudynkiZapisz();
    EXPECT_EQ(Value("SELECT NAZWA FROM BUDYNKI WHERE IDENT = 'B1'").AsString(), "Budynek B1");
    dm_->LokaleAppend();
    EXPECT_EQ(dm_->Lokale.FieldByName("BUDYNEK").AsString(), "B1");
    EXPECT_EQ(dm_->Lokale.FieldByName("GRUPA").AsString(), "O");
    // The default name fills an empty field but doesn't replace one already entered: "Gabinet"
    // survives the identifier 11, and after Clear the identifier 12 gives "Sala 12".
    dm_->Lokale.FieldByName("NAZWA").SetAsString("Gabinet");
    dm_->Lokale.FieldByName("IDENT").SetAsString("11");
    EXPECT_EQ(dm_->Lokale.FieldByName("NAZWA").AsString(), "Gabinet");
    dm_->Lokale.FieldByName("NAZWA").Clear();
    dm_->Lokale.FieldByName("IDENT").SetAsString("12");
    EXPECT_EQ(dm_->Lokale.FieldByName("NAZWA").AsString(), "Sala 12");
    dm_->LokaleZapisz();
    // A step of 0 reads the generator without moving it. The key is drawn by LozkaAppend, before
    // any save, so the new row must already hold przed + 1.
    const std::int64_t przed = Value("SELECT GEN_ID(GEN_LOZKA, 0) FROM RDB$DATABASE").AsInteger();
    dm_->LozkaAppend();
    auto& l = dm_->Lozka;
    EXPECT_EQ(FieldInt(l, "KLUCZ"), przed + 1);
    EXPECT_EQ(TrimmedText(l, "BUDYNEK") + "/" + TrimmedText(l, "LOKAL") + "/" + TrimmedText(l, "RODZAJ") + "/" +
                  TrimmedText(l, "STAN"),
              "B1/12/O/W");
    l.FieldByName("NUMER").SetAsString("1");
    // A blank inventory number has to reach the database as null, not as spaces.
    l.FieldByName("NR_INWENT").SetAsString("  ");
    dm_->LozkaZapisz();
    // COALESCE is needed because one null operand would turn the whole concatenated text into
    // null.
    EXPECT_EQ(Value("SELECT BUDYNEK || '/' || LOKAL || '/' || NUMER || '/' || COALESCE(NR_INWENT, '<null>') || '/' "
                    "|| RODZAJ || '/' || STAN FROM LOZKA WHERE KLUCZ = ?",
                    {Variant(przed + 1)})
                  .AsString(),
              "B1/12/1/<null>/O/W");
}

TEST_F(Lozka, RefusedSavesKeepTheRowInEdit)
{
    // Preparing and saving are separate steps, so that the message caught by Blad comes from the
    // save and not from filling in the row.
    struct Case {
        const char* name;
        std::function<void()> przygotuj;
        std::function<void()> zapisz;
        TQelClientDataSet* ds;
        const char* message;
    };
    // The inner lambda runs after this call has returned, so it copies the two pointers; they
    // point to string literals, which live on.
    auto budynek = [this](const char* ident, const char* nazwa) {
        return [=, this] {
            dm_->BudynkiAppend();
            dm_->Budynki.FieldByName("IDENT").SetAsString(ident);
            // The name is set after the identifier because setting the identifier fills an empty
            // name. For the case "D" with no name, "Budynek D" appears first and is then emptied;
            // the other way round the row would have a name and be accepted.
            dm_->Budynki.FieldByName("NAZWA").SetAsString(nazwa);
        };
    };
    auto lokal = [this](const char* bud, const char* ident, const char* nazwa) {
        return [=, this] {
            Na(bud);
            dm_->LokaleAppend();
            dm_->Lokale.FieldByName("IDENT").SetAsString(ident);
            dm_->Lokale.FieldByName("NAZWA").SetAsString(nazwa);
        };
    };
    auto lozko = [this](const char* bud, const char* numer, const char* inwent) {
        return [=, this] {
            Na(bud, "1");
            dm_->LozkaAppend();
            dm_->Lozka.FieldByName("NUMER").SetAsString(numer);
            dm_->Lozka.FieldByName("NR_INWENT").SetAsString(inwent);
        };
    };
    auto zapiszBudynek = [this] { dm_->BudynkiZapisz(); };
    auto zapiszLokal = [this] { dm_->LokaleZapisz(); };
    auto zapiszLozko = [this] { dm_->LozkaZapisz(); };
    // Bed numbers are compared within a room, inventory numbers across buildings: bed 7 in B is
    // refused because a bed in A already has INW-2.
    const Case cases[] = {
        {"building without a name", budynek("D", ""), zapiszBudynek, &dm_->Budynki, "Brak opisu budynku"},
        {"building without an identifier", budynek("", "Nowy"), zapiszBudynek, &dm_->Budynki, "Brak opisu budynku"},
        {"duplicate building", budynek("B", "Drugi B"), zapiszBudynek, &dm_->Budynki,
         "Istnieje już budynek o podanym identyfikatorze"},
        {"room without a name", lokal("A", "2", ""), zapiszLokal, &dm_->Lokale, "Brak opisu lokalu"},
        {"duplicate room", lokal("A", "1", "Druga jedynka"), zapiszLokal, &dm_->Lokale,
         "Istnieje już lokal o podanym identyfikatorze"},
        {"bed without a number", lozko("A", "", ""), zapiszLozko, &dm_->Lozka, "Brak opisu łóżka"},
        {"duplicate bed", lozko("A", "2", ""), zapiszLozko, &dm_->Lozka, "Istnieje już podane łóżko"},
        {"duplicate inventory number", lozko("B", "7", "INW-2"), zapiszLozko, &dm_->Lozka,
         "Istnieje już podany numer inwentarzowy"},
    };
    // One text holds the counts of buildings, rooms and beds, "3/2/3" with the fixture's rows, so
    // a single comparison shows that no refused save left a row behind.
    const std::string przed = Value("SELECT (SELECT COUNT(*) FROM BUDYNKI) || '/' || (SELECT COUNT(*) FROM LOKALE) "
                                    "|| '/' || (SELECT COUNT(*) FROM LOZKA) FROM RDB$DATABASE")
                                  .AsString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.przygotuj();
        EXPECT_EQ(Blad(c.zapisz), c.message);
        EXPECT_EQ(c.ds->State(), TDataSetState::dsInsert);
        // The refused row is still being inserted, so it is dropped before the next case moves the
        // cursor and appends its own.
        c.ds->Cancel();
    }
    EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM BUDYNKI) || '/' || (SELECT COUNT(*) FROM LOKALE) || '/' || "
                    "(SELECT COUNT(*) FROM LOZKA) FROM RDB$DATABASE")
                  .AsString(),
              przed);
    // The same number in another room, and beds without inventory numbers.
    lozko("B", "2", "")();
    EXPECT_EQ(Blad(zapiszLozko), "");
    lozko("B", "3", "")();
    EXPECT_EQ(Blad(zapiszLozko), "");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOZKA WHERE BUDYNEK = 'B' AND NR_INWENT IS NULL").AsInteger(), 2);
}

TEST_F(Lozka, DeleteGuards)
{
    struct Case {
        const char* name;
        std::function<void()> usun;
        const char* message;   // "" : deleted
        const char* left;      // what stays, checked after
    };
    // The cases run in this order on the same data: building B can go because the case before it
    // removed its room.
    const Case cases[] = {
        {"building with rooms", [this] { Na("A"); dm_->BudynkiUsun(); }, "W budynku istnieją lokale ! ", "ABC"},
        {"room with beds", [this] { Na("A", "1"); dm_->LokaleUsun(); }, "W lokalu istnieją lóżka ! ", "ABC"},
        {"bed with a patient",
         [this] {
             Na("A", "1");
             // A failed ASSERT leaves this lambda without deleting; the comparison of the message
             // then fails too.
             ASSERT_TRUE(dm_->Lozka.Locate("NUMER", {Variant("10")}));
             dm_->LozkaUsun();
         },
         "Na łóżku leży pacjent", "ABC"},
        {"same-named room of another building", [this] { Na("B", "1"); dm_->LokaleUsun(); }, "", "ABC"},
        {"building whose rooms went", [this] { Na("B"); dm_->BudynkiUsun(); }, "", "AC"},
        {"free bed", [this] {
             Na("A", "1");
             ASSERT_TRUE(dm_->Lozka.Locate("NUMER", {Variant("2")}));
             dm_->LozkaUsun();
         },
         "", "AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Blad(c.usun), c.message);
        // The inner select sorts the identifiers, so the joined text can be compared as "ABC" or
        // "AC".
        EXPECT_EQ(Value("SELECT LIST(TRIM(IDENT), '') FROM (SELECT IDENT FROM BUDYNKI ORDER BY IDENT)").AsString(),
                  c.left);
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOKALE WHERE BUDYNEK = 'A'").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT LIST(TRIM(NUMER), ',') FROM (SELECT NUMER FROM LOZKA ORDER BY NUMER)").AsString(), "1,10");
    // A patient placed after the beds were read still holds the bed.
    Na("A", "1");
    ASSERT_TRUE(dm_->Lozka.Locate("NUMER", {Variant("1")}));
    // The module's copy of bed 1 was read before this update and still shows it free, so the
    // refusal has to come from the database's current row.
    Exec("UPDATE LOZKA SET STAN = 'Z', PACJENT = 8 WHERE NUMER = '1'");
    EXPECT_EQ(Blad([this] { dm_->LozkaUsun(); }), "Na łóżku leży pacjent");
}

// Many rounds give the two saves a chance to overlap in different ways. A fresh number for each
// round, 100 to 299, keeps earlier rows from causing a refusal.
TEST_F(Lozka, TwoWorkstationsSavingTheSameBedLeaveOneRow)
{
    for (int round = 0; round < 200; ++round) {
        const std::string numer = std::to_string(100 + round);
        const auto failures = RunDesksAtOnce(2, [&](int, TdmSystem& system) {
            TdmLozka dm(system);
            dm.BudynkiOtworz();
            // A missing row is thrown, not asserted, so that its text lands in failures and fails
            // the comparison with the expected message below.
            if (!dm.Budynki.Locate("IDENT", {Variant("B")}) || !dm.Lokale.Locate("IDENT", {Variant("1")}))
                throw Error("brak lokalu");
            dm.LozkaAppend();
            dm.Lozka.FieldByName("NUMER").SetAsString(numer);
            dm.LozkaZapisz();
        });
        ASSERT_EQ(Value("SELECT COUNT(*) FROM LOZKA WHERE BUDYNEK = 'B' AND LOKAL = '1' AND NUMER = ?",
                        {Variant(numer)})
                      .AsInteger(),
                  1)
            << "round " << round << ": " << failures[0] << " | " << failures[1];
        int refused = 0;
        for (const std::string& f : failures)
            if (!f.empty()) {
                // The loser of the race must see the same message as for an ordinary duplicate,
                // not a raw database error.
                EXPECT_EQ(f, "Istnieje już podane łóżko") << "round " << round;
                ++refused;
            }
        ASSERT_EQ(refused, 1) << "round " << round;
    }
}

} // namespace
