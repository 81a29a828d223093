// Laboratory results composed for the information card, measured with a
// monospace font (one unit a character, so "aaaaaaaa" is 8 wide): entries
// in columns or joined by ";  ", the line that is full, and the gestures on
// the table of tests by date.
#include "WynikiLabDoKarty.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

double Monospace(const std::string& text)
{
    double n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            n += 1;
    return n;
}

TEST(SkladWynikowLab, EntriesInColumnsAndTheFullLine)
{
    struct Case {
        const char* name;
        int columns;
        bool inColumns;
        std::string before;
        int entries;
        std::string expected;
    };
    const std::string x96(96, 'x'), x97(97, 'x');
    const Case cases[] = {
        // C = 32: four entries a line, each column four tabs on from "P1: 1".
        {"4 columns", 4, true, "", 5, "P1: 1\t\t\t\tP2: 2\t\t\t\tP3: 3\t\t\t\tP4: 4\nP5: 5"},
        // C = 24: three tabs a column, five a line.
        {"5 columns", 5, true, "", 6, "P1: 1\t\t\tP2: 2\t\t\tP3: 3\t\t\tP4: 4\t\t\tP5: 5\nP6: 6"},
        // C = 40: five tabs a column, three a line.
        {"3 columns", 3, true, "", 4, "P1: 1\t\t\t\t\tP2: 2\t\t\t\t\tP3: 3\nP4: 4"},
        {"without columns", 4, false, "", 3, "P1: 1;  P2: 2;  P3: 3"},
        // A line of 3 C joins; its text past the column leaves no gap.
        {"a line 3 C wide joins", 4, true, x96, 1, x96 + "P1: 1"},
        {"a line wider than 3 C is full", 4, true, x97, 1, x97 + "\nP1: 1"},
        // Tabs count to the next multiple of eight: 89 + tab is 96, "ab" 98.
        {"a tab counted to its stop", 4, true, std::string(89, 'x') + "\tab", 1,
         std::string(89, 'x') + "\tab\nP1: 1"},
        {"after a blank line", 4, true, "Morfologia\n", 1, "Morfologia\n\nP1: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkladWynikowLab sklad(Monospace);
        sklad.IloscKolumn = c.columns;
        sklad.WKolumnach = c.inColumns;
        sklad.UstawTekst(c.before);
        for (int i = 1; i <= c.entries; ++i)
            sklad.Dodaj("P" + std::to_string(i), std::to_string(i));
        EXPECT_EQ(sklad.Tekst(), c.expected);
    }
}

// Three dates with values, a fourth without any.
TabelaBadanLab Tabela()
{
    TabelaBadanLab t;
    t.daty = {"2026-12-01", "2026-12-05", "2026-12-10", "2026-12-20"};
    t.wiersze = {{"M", "Morfologia", "Hb", {"13 g/dl", "", "14 g/dl", ""}},
                 {"M", "Morfologia", "WBC", {"6", "7", "", ""}},
                 {"G", "Glukoza", "Glukoza", {"", "95 mg/dl", "", ""}}};
    return t;
}

TEST(SkladWynikowLab, GesturesOnTheTable)
{
    const TabelaBadanLab t = Tabela();
    struct Case {
        const char* name;
        std::string before;
        std::function<void(SkladWynikowLab&)> gesture;
        std::string expected;
    };
    const Case cases[] = {
        {"an empty value adds nothing", "", [&](SkladWynikowLab& s) { s.WartoscWybrana(t, 0, 1); }, ""},
        {"a value", "", [&](SkladWynikowLab& s) { s.WartoscWybrana(t, 2, 1); }, "Glukoza: 95 mg/dl"},
        {"a value joins the last line", "Hb: 13 g/dl", [&](SkladWynikowLab& s) { s.WartoscWybrana(t, 1, 0); },
         "Hb: 13 g/dl\t\t\tWBC: 6"},
        {"a measure's latest value", "", [&](SkladWynikowLab& s) { s.PomiarWybrany(t, 0); }, "Hb: 14 g/dl"},
        {"a test: its header and each measure's latest value", "",
         [&](SkladWynikowLab& s) { s.BadanieWybrane(t, 1); }, "Morfologia\nHb: 14 g/dl\t\t\tWBC: 7"},
        {"a test under earlier text starts on a line of its own", "Glukoza: 95 mg/dl",
         [&](SkladWynikowLab& s) { s.BadanieWybrane(t, 0); },
         "Glukoza: 95 mg/dl\n\nMorfologia\nHb: 14 g/dl\t\t\tWBC: 7"},
        {"a date: every test with a value that day", "", [&](SkladWynikowLab& s) { s.DataWybrana(t, 1); },
         "2026-12-05\n\nMorfologia\nWBC: 7\n\nGlukoza\nGlukoza: 95 mg/dl"},
        {"a date without values: the date line only", "Hb: 13 g/dl",
         [&](SkladWynikowLab& s) { s.DataWybrana(t, 3); }, "Hb: 13 g/dl\n\n\n2026-12-20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkladWynikowLab sklad(Monospace);
        sklad.UstawTekst(c.before);
        c.gesture(sklad);
        EXPECT_EQ(sklad.Tekst(), c.expected);
    }
}

TEST(SkladWynikowLab, BlankTextAndClearing)
{
    SkladWynikowLab sklad(Monospace);
    EXPECT_TRUE(sklad.Pusty());
    sklad.UstawTekst(" \n\t");
    EXPECT_TRUE(sklad.Pusty());
    sklad.PomiarWybrany(Tabela(), 1);
    EXPECT_FALSE(sklad.Pusty());
    sklad.Wyczysc();
    EXPECT_EQ(sklad.Tekst(), "");
    EXPECT_TRUE(sklad.Pusty());
}

} // namespace
