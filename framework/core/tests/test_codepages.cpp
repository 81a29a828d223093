/*
 * Checks conversion of Polish text between four single-byte code pages and UTF-8, the per-thread
 * DOS coding setting, the folding of Polish letters to plain ones, and the decoding of their
 * numeric references. One table with each letter's byte in every page drives the page tests in
 * nested loops, so a wrong table entry shows up in several of them. The remaining tests list their
 * own cases, chosen around the edges: missing characters, broken UTF-8, unknown pages and
 * malformed references.
 */
#include "QelCodePages.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace qel;

namespace {

struct PolishLetter {
    const char* utf8;
    unsigned char win1250, dos852, iso8859_2, mazovia;
};

// The 18 letters and their bytes in the pages 1-4.
const PolishLetter kLetters[] = {
    {"Ą", 0xA5, 0xA4, 0xA1, 0x8F}, {"Ć", 0xC6, 0x8F, 0xC6, 0x95}, {"Ę", 0xCA, 0xA8, 0xCA, 0x90},
    {"Ł", 0xA3, 0x9D, 0xA3, 0x9C}, {"Ń", 0xD1, 0xE3, 0xD1, 0xA5}, {"Ó", 0xD3, 0xE0, 0xD3, 0xA3},
    {"Ś", 0x8C, 0x97, 0xA6, 0x98}, {"Ź", 0x8F, 0x8D, 0xAC, 0xA0}, {"Ż", 0xAF, 0xBD, 0xAF, 0xA1},
    {"ą", 0xB9, 0xA5, 0xB1, 0x86}, {"ć", 0xE6, 0x86, 0xE6, 0x8D}, {"ę", 0xEA, 0xA9, 0xEA, 0x91},
    {"ł", 0xB3, 0x88, 0xB3, 0x92}, {"ń", 0xF1, 0xE4, 0xF1, 0xA4}, {"ó", 0xF3, 0xA2, 0xF3, 0xA2},
    {"ś", 0x9C, 0x98, 0xB6, 0x9E}, {"ź", 0x9F, 0xAB, 0xBC, 0xA6}, {"ż", 0xBF, 0xBE, 0xBF, 0xA7},
};

const int kPages[] = {kCodePageWindows1250, kCodePageDos852, kCodePageIso8859_2, kCodePageMazovia};

// Any page other than the first three falls to Mazovia, so call it only with values from kPages.
unsigned char ByteIn(const PolishLetter& l, int page)
{
    switch (page) {
    case kCodePageWindows1250: return l.win1250;
    case kCodePageDos852: return l.dos852;
    case kCodePageIso8859_2: return l.iso8859_2;
    default: return l.mazovia;
    }
}

bool IsPolishByte(unsigned char b, int page)
{
    for (const auto& l : kLetters) {
        if (ByteIn(l, page) == b)
            return true;
    }
    return false;
}

// Builds a string from byte values, which avoids "\x" escapes that would swallow a following hex
// digit.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

} // namespace

TEST(CodePages, EveryPolishLetterMovesBetweenEveryPairOfPages)
{
    for (int from : kPages) {
        for (int to : kPages) {
            // Equal pages are left to the test of unchanged text; the other 12 pairs times 18
            // letters give 216 conversions.
            if (from == to)
                continue;
            for (const auto& l : kLetters) {
                const std::string in(1, static_cast<char>(ByteIn(l, from)));
                const std::string expected(1, static_cast<char>(ByteIn(l, to)));
                EXPECT_EQ(ConvertPolishLetters(in, from, to), expected) << l.utf8 << " " << from << "->" << to;
            }
        }
    }
}

// Each page has 18 letter bytes, so the other 238 must pass unchanged, even where the target page
// reads such a byte as a letter: 0xB9 is no letter in the DOS page and stays 0xB9, although
// Windows-1250 shows it as "ą".
TEST(CodePages, BytesThatAreNoPolishLetterStayAsTheyAre)
{
    for (int from : kPages) {
        std::string others;
        for (int b = 0; b < 256; ++b) {
            if (!IsPolishByte(static_cast<unsigned char>(b), from))
                others += static_cast<char>(b);
        }
        for (int to : kPages)
            EXPECT_EQ(ConvertPolishLetters(others, from, to), others) << from << "->" << to;
    }
    // In a mixed text only the letters move.
    const std::string dos = "Z" + Bytes({0xBE}) + "o" + Bytes({0x88}) + "w 12,5%";
    EXPECT_EQ(ConvertPolishLetters(dos, kCodePageDos852, kCodePageWindows1250),
              "Z" + Bytes({0xBF}) + "o" + Bytes({0xB3}) + "w 12,5%");
}

TEST(CodePages, NoPageOrTheSamePageLeavesTheTextAlone)
{
    // 0xA5 is a letter byte in three of the four pages, so a conversion made by mistake would be
    // seen. Page 0, equal pages and numbers outside 1 to 4 must all leave the text alone.
    const std::string text = Bytes({0xA5, 0x86, 0x41, 0x9C});
    struct Case { int from, to; };
    const Case cases[] = {{0, 2}, {1, 0}, {0, 0}, {2, 2}, {4, 4}, {5, 1}, {1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ConvertPolishLetters(text, c.from, c.to), text) << c.from << "->" << c.to;
}

TEST(CodePages, LettersConvertToAndFromUtf8InEveryPage)
{
    // Both strings are built in the same letter order, so each is the exact translation of the
    // other.
    for (int page : kPages) {
        std::string utf8, bytes;
        for (const auto& l : kLetters) {
            utf8 += l.utf8;
            bytes += static_cast<char>(ByteIn(l, page));
        }
        EXPECT_EQ(ToUtf8(bytes, page), utf8) << page;
        EXPECT_EQ(FromUtf8(utf8, page), bytes) << page;
    }
}

// Covers the zero byte and bytes to which a page assigns no character, such as 0x81 in
// Windows-1250. Each byte therefore needs a UTF-8 form of its own that leads back to it.
TEST(CodePages, EveryByteSurvivesARoundTripThroughUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (int page : kPages)
        EXPECT_EQ(FromUtf8(ToUtf8(all, page), page), all) << page;
}

TEST(CodePages, OtherCharactersOfEachPage)
{
    // Each case is checked in both directions, so the byte and the character must map to each
    // other.
    struct Case { int page; const char* utf8; int byte; };
    const Case cases[] = {
        {kCodePageWindows1250, "€", 0x80}, {kCodePageWindows1250, "„", 0x84}, {kCodePageWindows1250, "ß", 0xDF},
        {kCodePageDos852, "ß", 0xE1}, {kCodePageDos852, "Ü", 0x9A}, {kCodePageDos852, "█", 0xDB},
        {kCodePageIso8859_2, "ß", 0xDF}, {kCodePageIso8859_2, "§", 0xA7},
        {kCodePageMazovia, "Ç", 0x80}, {kCodePageMazovia, "─", 0xC4}, {kCodePageMazovia, "ü", 0x81},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromUtf8(c.utf8, c.page), Bytes({c.byte})) << c.utf8 << " in " << c.page;
        EXPECT_EQ(ToUtf8(Bytes({c.byte}), c.page), c.utf8) << c.byte << " in " << c.page;
    }
}

TEST(CodePages, MissingCharactersAndBrokenUtf8BecomeQuestionMarks)
{
    struct Case { int page; std::string in, out; };
    const Case cases[] = {
        {kCodePageDos852, "cena 5€", "cena 5?"},
        {kCodePageIso8859_2, "€", "?"},
        {kCodePageMazovia, "Ö漢", std::string(1, '\x99') + "?"},
        {kCodePageWindows1250, "a😀b", "a?b"},
        {kCodePageWindows1250, "a\xC3", "a?"},                 // cut off in the middle
        {kCodePageWindows1250, "\xC0\xAF", "??"},              // overlong "/"
        {kCodePageWindows1250, "\xED\xA0\x80", "???"},         // a surrogate
        {kCodePageWindows1250, "\xFF\xFEx", "??x"},            // never UTF-8
        {kCodePageWindows1250, "\xE2\x82", "??"},              // three-byte form cut short
        {kCodePageDos852, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromUtf8(c.in, c.page), c.out) << c.in;
}

TEST(CodePages, PageZeroMeansTheTextIsUtf8Already)
{
    EXPECT_EQ(ToUtf8("żółw", kCodePageNone), "żółw");
    EXPECT_EQ(FromUtf8("żółw", kCodePageNone), "żółw");
}

TEST(CodePages, TranslateDos852OnlyWhenTheThreadCodesInDosOrWhenAlways)
{
    const std::string utf8 = "Łódź";
    const std::string dos = Bytes({0x9D, 0xA2, 0x64, 0xAB});
    struct Case { TextCoding coding; bool toDOS, always; std::string in, out; };
    // With always set, the thread's coding makes no difference; without it, text changes only
    // under Dos852. Plain ASCII has the same bytes in both forms and must come through as it is.
    const Case cases[] = {
        {TextCoding::None, true, false, utf8, utf8},
        {TextCoding::None, false, false, dos, dos},
        {TextCoding::None, true, true, utf8, dos},
        {TextCoding::None, false, true, dos, utf8},
        {TextCoding::Dos852, true, false, utf8, dos},
        {TextCoding::Dos852, false, false, dos, utf8},
        {TextCoding::Dos852, true, true, utf8, dos},
        {TextCoding::Dos852, false, true, dos, utf8},
        {TextCoding::Dos852, true, false, "ABC 123", "ABC 123"},
    };
    for (const auto& c : cases) {
        // Lives for one case only, so no case inherits the coding of the one before.
        ScopedTextCoding coding(c.coding);
        EXPECT_EQ(TranslateDOS852(c.in, c.toDOS, c.always), c.out)
            << static_cast<int>(c.coding) << " toDOS=" << c.toDOS << " always=" << c.always;
    }
}

TEST(CodePages, CodingSettingBelongsToOneThread)
{
    EXPECT_EQ(CurrentTextCoding(), TextCoding::None);
    {
        ScopedTextCoding ui(TextCoding::Dos852);
        const TextCoding uiCoding = CurrentTextCoding();

        // Each result starts with a value other than the expected one, so a worker that never
        // wrote it would fail the test.
        TextCoding seenByFreshWorker = TextCoding::Dos852;
        std::string translatedByFreshWorker;
        TextCoding seenByCopyingWorker = TextCoding::None;
        std::string translatedByCopyingWorker;
        // A new thread does not inherit the setting: it starts at None, and "ż" comes back still
        // in UTF-8.
        std::thread fresh([&] {
            seenByFreshWorker = CurrentTextCoding();
            translatedByFreshWorker = TranslateDOS852("ż", true);
        });
        // The way to carry the setting over: read it in the starting thread, pass it by value and
        // set it again inside the worker.
        std::thread copying([&, uiCoding] {
            ScopedTextCoding copied(uiCoding);
            seenByCopyingWorker = CurrentTextCoding();
            translatedByCopyingWorker = TranslateDOS852("ż", true);
        });
        // Both workers write to locals of this test by reference, so they must have finished
        // before the results are read.
        fresh.join();
        copying.join();
        EXPECT_EQ(seenByFreshWorker, TextCoding::None);
        EXPECT_EQ(translatedByFreshWorker, "ż");
        EXPECT_EQ(seenByCopyingWorker, TextCoding::Dos852);
        EXPECT_EQ(translatedByCopyingWorker, Bytes({0xBE}));

        // A worker changing its own setting leaves the UI thread's alone.
        std::thread changing([] { SetCurrentTextCoding(TextCoding::None); });
        changing.join();
        EXPECT_EQ(CurrentTextCoding(), TextCoding::Dos852);
    }
    // The end of the block above must have restored the setting that was there before it.
    EXPECT_EQ(CurrentTextCoding(), TextCoding::None);
}

TEST(CodePages, CodingNameOfTheDatabase)
{
    struct Case { const char* name; TextCoding coding; };
    // Letter case and surrounding spaces are ignored, but the whole name must match: "DOS852X"
    // does not count as DOS.
    const Case cases[] = {
        {"DOS", TextCoding::Dos852}, {"dos", TextCoding::Dos852}, {" DOS ", TextCoding::Dos852},
        {"WIN", TextCoding::None}, {"ISO", TextCoding::None}, {"", TextCoding::None}, {"DOS852X", TextCoding::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextCodingFromName(c.name), c.coding) << "'" << c.name << "'";
}

TEST(CodePages, PolishLettersMadePlain)
{
    struct Case { std::string in; bool only; std::string out; };
    // With the flag set, only ASCII letters and digits remain after folding: "ul. Śląska 12/3a"
    // loses its dot, spaces and slash and gives "ulSlaska123a", and "ü", which is not folded, is
    // dropped. Without it, everything but the Polish letters stays, even an invalid byte. The
    // literals are split after "\xFF" because the "b" would otherwise be read as part of the
    // escape.
    const Case cases[] = {
        {"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", false, "ACELNOSZZacelnoszz"},
        {"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", true, "ACELNOSZZacelnoszz"},
        {"Pchnąć w tę łódź jeża!", false, "Pchnac w te lodz jeza!"},
        {"Pchnąć w tę łódź jeża!", true, "Pchnacwtelodzjeza"},
        {"ul. Śląska 12/3a", true, "ulSlaska123a"},
        {"Müller-Żak", false, "Müller-Zak"},
        {"Müller-Żak", true, "MllerZak"},
        {"a\xFF" "b", false, "a\xFF" "b"},
        {"a\xFF" "b", true, "ab"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldPolishLetters(c.in, c.only), c.out) << c.in << " only=" << c.only;
    EXPECT_EQ(PlainLatinLetters("Żółć, gęś & 5%"), "Zolc, ges & 5%");
}

TEST(CodePages, NumericReferencesOfPolishLetters)
{
    struct Case { const char* in; const char* out; };
    // A complete reference gives its letter if it is one of the 18 and otherwise vanishes, so
    // "&#65;" does not become "A". Anything that is not a complete numeric reference, such as
    // "&#12 " without its semicolon or "&amp;", stays as written. The twenty nines exceed 64 bits
    // and must not wrap round to the number of some letter.
    const Case cases[] = {
        {"&#260;&#262;&#280;&#321;&#323;&#211;&#346;&#377;&#379;", "ĄĆĘŁŃÓŚŹŻ"},
        {"&#261;&#263;&#281;&#322;&#324;&#243;&#347;&#378;&#380;", "ąćęłńóśźż"},
        {"Ma&#322;gorzata", "Małgorzata"},
        {"a&#65;b&#8364;c", "abc"},                         // other references dropped
        {"&#x105;&#X141;&#x20AC;", "ąŁ"},                   // hexadecimal form too
        {"&#00322;", "ł"},
        {"&#99999999999999999999;x", "x"},
        {"Tom &amp; Jerry &#; &# &#12 &#abc;", "Tom &amp; Jerry &#; &# &#12 &#abc;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodePolishCharRefs(c.in), c.out) << c.in;
}
