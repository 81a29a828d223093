// The medical helper routines that need no database.
#include "OpisyMedyczne.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

TEST(ObetnijZnakiKoncowe, RemovesOnlyTrailingCharactersOfTheSet)
{
    struct Przypadek {
        const char* wejscie;
        const char* wynik;
        bool zmiana;
    };
    // Cutting goes from the end and stops at the first character outside the set: "A01.1 . " loses
    // a space, a dot and a space, while the dot before the last 1 stays. Leading characters are
    // kept, a text made up of the set becomes empty, and the result is true when something was
    // cut.
    for (const Przypadek& c : {Przypadek{"A01.", "A01", true}, Przypadek{"A01.1 . ", "A01.1", true},
                               Przypadek{"A01.1", "A01.1", false}, Przypadek{" .A0", " .A0", false},
                               Przypadek{"..", "", true}, Przypadek{"", "", false}}) {
        // The function edits its argument in place, so each case works on a copy.
        std::string t = c.wejscie;
        EXPECT_EQ(ObetnijZnakiKoncowe(t, " ."), c.zmiana) << c.wejscie;
        EXPECT_EQ(t, c.wynik) << c.wejscie;
    }
}

class PoprawKody : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PrzZgonu3 gets no value below and must still be null after the clean-up.
        for (const char* n : {"ChorobaZas1", "ChorobaZas2", "ChorobaWsp5", "Procedury1", "PrzZgonu3"})
            dane.AddField(n, TFieldType::ftString, 10);
        dane.CreateDataSet();
        dane.Append();
        dane.FieldByName("ChorobaZas1").SetAsString("A01.1.");
        dane.FieldByName("ChorobaZas2").SetAsString(" . ");
        dane.FieldByName("ChorobaWsp5").SetAsString("B02");
        dane.FieldByName("Procedury1").SetAsString("89.00 ");
        // Post leaves the dataset in browse state, which the first check of the test relies on.
        dane.Post();
        dane.MergeChangeLog();
    }
    TQelClientDataSet dane;
};

TEST_F(PoprawKody, CleansOnlyWhileEditingAndWritesOnlyChanges)
{
    PoprawKodyRozpoznan(dane);
    EXPECT_EQ(dane.FieldByName("ChorobaZas1").AsString(), "A01.1.") << "browse state: nothing touched";

    dane.Edit();
    int zmiany = 0;
    // "B02" has nothing to cut, so this counter shows whether an unchanged code is assigned
    // anyway.
    dane.FieldByName("ChorobaWsp5").SetOnChange([&](DataSetField&) { ++zmiany; });
    PoprawKodyRozpoznan(dane);
    EXPECT_EQ(dane.FieldByName("ChorobaZas1").AsString(), "A01.1");
    // " . " holds nothing but characters to cut; the field ends as null, not as an empty string.
    EXPECT_TRUE(dane.FieldByName("ChorobaZas2").IsNull());
    EXPECT_EQ(dane.FieldByName("Procedury1").AsString(), "89.00");
    EXPECT_EQ(dane.FieldByName("ChorobaWsp5").AsString(), "B02");
    EXPECT_EQ(zmiany, 0) << "a code that needs no change is not written";
    EXPECT_TRUE(dane.FieldByName("PrzZgonu3").IsNull());
    // A null field pointer must be accepted; the test passes if the call simply returns.
    PoprawKodChoroby(nullptr);
}

TEST(TydzienZycia, DaysWeeksMonthsYears)
{
    struct Przypadek {
        int lata, miesiace, dni;
        const char* wynik;
    };
    // The largest unit that is not zero decides: 3 years, 2 months and 10 days gives the third
    // year. Under a month, days 1 to 7 are counted as days, then started weeks: day 14 is (14 - 1)
    // / 7 + 1 = 2 and day 15 is 3. All zeros give an empty text.
    for (const Przypadek& c : {Przypadek{0, 0, 1, "1 dzień życia"}, Przypadek{0, 0, 7, "7 dzień życia"},
                               Przypadek{0, 0, 8, "2 tydzień życia"}, Przypadek{0, 0, 14, "2 tydzień życia"},
                               Przypadek{0, 0, 15, "3 tydzień życia"}, Przypadek{0, 2, 10, "2 miesiąc życia"},
                               Przypadek{3, 2, 10, "3 rok życia"}, Przypadek{0, 0, 0, ""}})
        EXPECT_EQ(TydzienZycia(c.lata, c.miesiace, c.dni), c.wynik) << c.lata << "/" << c.miesiace << "/" << c.dni;
}

TEST(OpisProblemowNFZ, EveryProblemWithCodeAndText)
{
    // The second problem has its attributes in reverse order, yet the code comes before the text
    // in the result. Elements are found with and without the nfz prefix.
    const std::string odpowiedz =
        "<nfz:odpowiedz><nfz:problem kod=\"E01\" opis=\"Brak PESEL\"/>"
        "<nfz:problem opis=\"Zły okres\" kod=\"E02\"/></nfz:odpowiedz>";
    EXPECT_EQ(OpisProblemowNFZ(odpowiedz), "Kod: E01, Opis: Brak PESEL, Kod: E02, Opis: Zły okres");
    EXPECT_EQ(OpisProblemowNFZ("<a><problem kod=\"7\"/></a>"), "Kod: 7");
    EXPECT_EQ(OpisProblemowNFZ("<a>bez problemów</a>"), "");
    EXPECT_EQ(OpisProblemowNFZ("<problem kod=\"7"), "Kod: 7") << "an unclosed value runs to the end";
}

TEST(OpisProblemowNFZ, TranslatedFromDos852WhenTheCodingAsks)
{
    // Holds the coding for this scope, so the other tests are not affected.
    ScopedTextCoding dos(TextCoding::Dos852);
    const std::string opis = TranslateDOS852("Zły", true, true);
    EXPECT_EQ(OpisProblemowNFZ("<problem opis=\"" + opis + "\"/>"), "Opis: Zły");
}

TEST(TekstPrzepustki, WithAndWithoutReturn)
{
    TQelParamList formaty("[Display]\r\nDateFormat=dd.mm.yyyy\r\n");
    const TDateTime od = EncodeDate(2026, 12, 1) + EncodeTime(8, 30, 0, 0);
    const TDateTime powrot = EncodeDate(2026, 12, 3) + EncodeTime(18, 0, 0, 0);
    // The second argument is a planned end, shown with "do"; the third is an actual return, shown
    // with "powrót". Zero means not given.
    EXPECT_EQ(TekstPrzepustki(od, powrot, 0, &formaty), "Przepustka od 01.12.2026 08:30 do 03.12.2026 18:00");
    EXPECT_EQ(TekstPrzepustki(od, 0, powrot, &formaty), "Przepustka od 01.12.2026 08:30, powrót 03.12.2026 18:00");
}

} // namespace
