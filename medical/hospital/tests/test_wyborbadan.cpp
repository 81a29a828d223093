// The tests chosen for a laboratory order as parameter text over a small
// list of test components: a round trip of tests and concepts, unticking
// writing "F" and keeping the section, the framework's Boolean spellings,
// the allowed tests, the default sets by procedure keys and by name, and the
// search by every word.
#include "WyborBadan.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Each row of s_ is either a test itself, with no concept, or one concept of that test. Rows of
// one test share Procedura and IdentProc, so a call that takes a procedure key works on several
// rows. GoogleTest builds a new fixture for each test, so ticks never carry over.
class WyborBadanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_.AddField("Procedura", TFieldType::ftInteger);
        s_.AddField("IdentProc", TFieldType::ftString, 20);
        s_.AddField("NazwaProc", TFieldType::ftString, 60);
        s_.AddField("StatusProc", TFieldType::ftString, 5);
        s_.AddField("WybranaProc", TFieldType::ftBoolean);
        s_.AddField("WybranePojecie", TFieldType::ftBoolean);
        s_.AddField("Pojecie", TFieldType::ftInteger);
        s_.AddField("IdentPojecia", TFieldType::ftString, 20);
        s_.CreateDataSet();
        // Morphology with two concepts, glucose alone, lipids with one.
        Wiersz(12, "C55", "Morfologia krwi", 0, "");
        Wiersz(12, "C55", "Morfologia krwi", 1, "HGB");
        Wiersz(12, "C55", "Morfologia krwi", 2, "WBC");
        Wiersz(15, "L43", "Glukoza na czczo", 0, "");
        Wiersz(20, "O59", "Lipidogram", 0, "");
        Wiersz(20, "O59", "Lipidogram", 3, "LDL");
        s_.First();
    }
    // A pojecie of 0 makes the test's own row: Pojecie and IdentPojecia are left unset there
    // instead of getting 0 and an empty text.
    void Wiersz(int procedura, const char* ident, const char* nazwa, int pojecie, const char* identPojecia)
    {
        s_.Append();
        s_.FieldByName("Procedura").SetAsInteger(procedura);
        s_.FieldByName("IdentProc").SetAsString(ident);
        s_.FieldByName("NazwaProc").SetAsString(nazwa);
        s_.FieldByName("WybranaProc").SetAsBoolean(false);
        s_.FieldByName("WybranePojecie").SetAsBoolean(false);
        if (pojecie > 0) {
            s_.FieldByName("Pojecie").SetAsInteger(pojecie);
            s_.FieldByName("IdentPojecia").SetAsString(identPojecia);
        }
        s_.Post();
    }
    // Each row's two ticks, "TF" style.
    std::vector<std::string> Ticks()
    {
        // One string a row in dataset order, WybranaProc first, so "FT" is a row with only its
        // concept ticked. The walk moves the cursor, hence the First before returning.
        std::vector<std::string> out;
        for (s_.First(); !s_.Eof(); s_.Next())
            out.push_back(std::string(s_.FieldByName("WybranaProc").AsBoolean() ? "T" : "F") +
                          (s_.FieldByName("WybranePojecie").AsBoolean() ? "T" : "F"));
        s_.First();
        return out;
    }
    TQelClientDataSet s_;
};

TEST_F(WyborBadanTest, TickingWritesTheTestAndItsConceptsAndTheTextReadsBackTheSame)
{
    TWyborBadan w;
    ASSERT_TRUE(ZaznaczBadanie(s_, w, 12, true));
    ASSERT_TRUE(ZaznaczBadanie(s_, w, 20, true));
    EXPECT_FALSE(ZaznaczBadanie(s_, w, 99, true)) << "no such test";
    // Ticking by hand sets one tick a row: the test's own row gets the first, its concept rows
    // only the second.
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"TF", "FT", "FT", "FF", "TF", "FT"}));
    EXPECT_EQ(NazwyWybranychBadan(s_), (std::vector<std::string>{"Morfologia krwi", "Lipidogram"}));
    EXPECT_TRUE(w.SaDane());
    const std::string tekst = w.Tekst();
    // The section and its "Cale:" key carry IdentProc, and each concept adds a line under its
    // IdentPojecia. The refused key 99 left no trace.
    EXPECT_EQ(tekst, "[C55]\r\nCale:C55=T\r\nHGB=T\r\nWBC=T\r\n[O59]\r\nCale:O59=T\r\nLDL=T\r\n");

    // Read back into cleared components: the same ticks and the procedures.
    for (s_.First(); !s_.Eof(); s_.Next()) {
        // Only the rows are cleared; w keeps its text and is unticked further down.
        s_.Edit();
        s_.FieldByName("WybranaProc").SetAsBoolean(false);
        s_.FieldByName("WybranePojecie").SetAsBoolean(false);
        s_.Post();
    }
    // Reading marks every row of a chosen test, its concept rows too.
    EXPECT_EQ(WczytajWybor(s_, TWyborBadan(tekst)), "12;20");
    EXPECT_EQ(Ticks(), (std::vector<std::string>{"TF", "TT", "TT", "FF", "TF", "TT"}));

    // Unticking writes "F" for the test and each concept; the section stays.
    ASSERT_TRUE(ZaznaczBadanie(s_, w, 12, false));
    EXPECT_EQ(w.Tekst(), "[C55]\r\nCale:C55=F\r\nHGB=F\r\nWBC=F\r\n[O59]\r\nCale:O59=T\r\nLDL=T\r\n");
    // Reading left WybranaProc ticked on both Lipidogram rows, yet the name is listed once.
    EXPECT_EQ(NazwyWybranychBadan(s_), std::vector<std::string>{"Lipidogram"});
    ASSERT_TRUE(ZaznaczBadanie(s_, w, 20, false));
    // Both sections are still in the text, but with nothing except "F" values there is no data.
    EXPECT_FALSE(w.SaDane());
}

TEST_F(WyborBadanTest, ReadingTakesTheFrameworksBooleanSpellingsAndAMissingKeyAsFalse)
{
    struct Przypadek {
        const char* tekst;
        std::vector<std::string> ticks;
        std::string procedury;
    };
    // In the first case HGB has no line, so its row is "TF" while WBC gives "TT". In the second
    // LDL keeps its own tick although its test says NIE, and 20 is missing from the returned keys.
    const Przypadek przypadki[] = {
        {"[C55]\r\nCale:C55=TAK\r\nWBC=true\r\n", {"TF", "TF", "TT", "FF", "FF", "FF"}, "12"},
        {"[L43]\r\nCale:L43=t\r\n[O59]\r\nLDL=T\r\nCale:O59=NIE\r\n", {"FF", "FF", "FF", "TF", "FF", "FT"}, "15"},
        {"", {"FF", "FF", "FF", "FF", "FF", "FF"}, ""},
    };
    // Nothing is cleared between the cases, so reading must also take off old ticks: the first
    // case leaves C55 ticked and the second expects "FF" there.
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(WczytajWybor(s_, TWyborBadan(p.tekst)), p.procedury) << p.tekst;
        EXPECT_EQ(Ticks(), p.ticks) << p.tekst;
    }
}

TEST_F(WyborBadanTest, AllowedTestsNameTheProcedureAndAnEmptyListOffersEvery)
{
    EXPECT_EQ(PozycjeBadan(s_), (std::vector<std::string>{"12=Morfologia krwi", "15=Glukoza na czczo", "20=Lipidogram"}));
    // Only the name before "=" counts, so "15=" allows its test as "20=T" does, and "x" matches
    // none. The result follows the dataset, not the list given.
    EXPECT_EQ(PozycjeBadan(s_, {"20=T", "15=", "x=T"}),
              (std::vector<std::string>{"15=Glukoza na czczo", "20=Lipidogram"}));
}

TEST_F(WyborBadanTest, DefaultSetsByProcedureKeysUpToTheFirstWordAndByNameBeforeTheAtSign)
{
    // The empty item before the first semicolon is skipped, but "word" ends the reading, so 20 is
    // lost.
    EXPECT_EQ(ProceduryZestawu(";12;15;word;20"), (std::vector<std::int64_t>{12, 15}));
    // A negative key ends the list too: 12 after it is not taken.
    EXPECT_EQ(ProceduryZestawu("20;-3;12"), std::vector<std::int64_t>{20});
    EXPECT_EQ(ProceduryZestawu(""), std::vector<std::int64_t>{});
    TWyborBadan w;
    WybierzProcedury(s_, w, ProceduryZestawu(";12;15;word;20"));
    // Choosing by procedure writes just the "Cale:" line; HGB and WBC get no keys, unlike after
    // ZaznaczBadanie.
    EXPECT_EQ(w.Tekst(), "[C55]\r\nCale:C55=T\r\n[L43]\r\nCale:L43=T\r\n");
    TWyborBadan n;
    // An item without "@" is an identifier as a whole, and one with nothing before "@" adds no
    // section.
    WybierzBadaniaDoZlecenia(n, {"O59@Lipidogram", "L43", "@bez nazwy"});
    EXPECT_EQ(n.Tekst(), "[O59]\r\nCale:O59=T\r\n[L43]\r\nCale:L43=T\r\n");
}

TEST(SzukajBadaniaTest, TheFirstItemHoldingEveryWord)
{
    const std::vector<std::string> pozycje = {"Morfologia krwi", "Glukoza na czczo", "Glukoza po obciążeniu"};
    struct Przypadek {
        const char* tekst;
        int wynik;
    };
    // The result is an index from 0, or -1. Case is ignored for Polish letters too, word order is
    // free and a fragment such as "glu" is enough. "glukoza" fits items 1 and 2 and gives the
    // first; "glukoza krwi" has its words in different items. A blank text finds nothing instead
    // of matching every item.
    const Przypadek przypadki[] = {
        {"glukoza", 1}, {" OBCIĄŻENIU glu ", 2}, {"krwi morf", 0}, {"glukoza krwi", -1}, {"", -1}, {"   ", -1},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(SzukajBadania(pozycje, p.tekst), p.wynik) << p.tekst;
}

} // namespace
