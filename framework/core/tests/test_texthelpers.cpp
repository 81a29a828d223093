#include "QelText.h"

#include <gtest/gtest.h>

#include <set>

using namespace qel;

TEST(TextHelpers, CutTokenTakesThePartBeforeTheSeparator)
{
    struct Case { const char* text; const char* sep; const char* token; const char* rest; };
    const Case cases[] = {
        {"a;b;c", ";", "a", "b;c"},
        {";b", ";", "", "b"},
        {"a;", ";", "a", ""},
        {"abc", ";", "abc", ""},
        {"", ";", "", ""},
        {" a ; b", ";", " a ", " b"},          // no trimming
        {"x::y::z", "::", "x", "y::z"},        // a separator of several characters
        {"Łódź|Kraków", "|", "Łódź", "Kraków"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CutToken(text, c.sep), c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(TextHelpers, CutTokenLoopConsumesTheWholeList)
{
    std::string text = "1;;2;3";
    std::vector<std::string> parts;
    while (!text.empty()) parts.push_back(CutToken(text, ";"));
    EXPECT_EQ(parts, (std::vector<std::string>{"1", "", "2", "3"}));

    std::string other = "k=v=w";
    EXPECT_EQ(TextBeforeChar(other, '='), "k");
    EXPECT_EQ(other, "v=w");
    EXPECT_EQ(TextBeforeChar(other, '#'), "v=w");
    EXPECT_EQ(other, "");
}

TEST(TextHelpers, TextAfterFirstMarker)
{
    EXPECT_EQ(TextAfter("klucz=wartość=x", "="), "wartość=x");
    EXPECT_EQ(TextAfter("bez znacznika", "="), "bez znacznika");
    EXPECT_EQ(TextAfter("abc", ""), "abc");
}

TEST(TextHelpers, AppendWithSeparatorPutsTheSeparatorOnlyBetweenNonBlankParts)
{
    struct Case { const char* text; const char* item; const char* expected; };
    const Case cases[] = {
        {"", "a", "a"},
        {"a", "b", "a, b"},
        {"a", "", "a"},
        {"a", "  ", "a  "},     // a blank item is still appended, without separator
        {"  ", "b", "  b"},     // a blank text takes no separator either
        {"a ", " b", "a ,  b"}, // item appended unchanged
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        AppendWithSeparator(text, ", ", c.item);
        EXPECT_EQ(text, c.expected) << "[" << c.text << "] + [" << c.item << "]";
    }
}

TEST(TextHelpers, AppendWithSeparatorMaximumLengthNeverExceeded)
{
    struct Case { const char* text; const char* item; int max; const char* expected; };
    const Case cases[] = {
        {"abc", "def", 7, "abc;def"},            // exactly the maximum
        {"abc", "defg", 7, "abc ..."},           // one over: cut, ends with " ..."
        {"abcdefghij", "k", 8, "abcd ..."},
        {"ąęść", "żółw", 7, "ąęś ..."},          // counted in characters, not bytes
        {"abc", "def", 3, " .."},                // a maximum shorter than the ellipsis
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        AppendWithSeparator(text, ";", c.item, c.max);
        EXPECT_EQ(text, c.expected) << c.text << " + " << c.item << " max " << c.max;
        EXPECT_LE(CharCount(text), static_cast<std::size_t>(c.max));
    }
    // Appending to an already cut text keeps it within the limit.
    std::string text = "abcdef";
    for (int i = 0; i < 5; ++i) AppendWithSeparator(text, ",", "xyz", 10);
    EXPECT_EQ(text, "abcdef ...");
}

TEST(TextHelpers, JoiningSkipsBlankLinesAndTrims)
{
    EXPECT_EQ(JoinStrings({" a ", "", "  ", "b", "c  "}, ", "), "a, b, c");
    EXPECT_EQ(JoinStrings({}, ", "), "");
    EXPECT_EQ(JoinTextLines(" pierwsza \r\n\r\n druga\ntrzecia\r  \rczwarta", "; "),
              "pierwsza; druga; trzecia; czwarta");
    EXPECT_EQ(JoinTextLines("\r\n \n", ";"), "");
}

TEST(TextHelpers, WordAndListMatching)
{
    EXPECT_TRUE(ContainsAllWords("KOW JAN", "JAN KOWALSKI"));
    EXPECT_FALSE(ContainsAllWords("KOW ADAM", "JAN KOWALSKI"));
    EXPECT_FALSE(ContainsAllWords("kow", "KOWALSKI"));   // case-sensitive: callers upper-case
    EXPECT_TRUE(ContainsAllWords("  ", "X"));
    EXPECT_TRUE(ContainsAllWords("A  B", "BA"));

    struct Case { const char* a; const char* b; bool expected; };
    const Case cases[] = {
        {"A;B", "C;B", true}, {"A;B", "C;D", false}, {"", "A", false}, {"A", "", false},
        {"AB", "A;B", false},   // items, not substrings
        {"A;;B", ";C", false},  // empty items never match
    };
    for (const auto& c : cases) EXPECT_EQ(ListsIntersect(c.a, c.b, ";"), c.expected) << c.a << " / " << c.b;
}

TEST(TextHelpers, PaddingCountsCharacters)
{
    struct Case { std::string got; const char* expected; };
    const Case cases[] = {
        {PadLeftTo("7", 2, '0'), "07"},
        {PadLeftTo("12", 2, '0'), "12"},
        {PadLeftTo("12345", 3, '0'), "345"},
        {PadLeftTo("ął", 4, '.'), "..ął"},
        {PadLeftTo("żółć", 2, ' '), "łć"},
        {PadLeftTo("x", 0, ' '), ""},
        {PadRightTo("ab", 4, '_'), "ab__"},
        {PadRightTo("źdźbło", 3, ' '), "źdź"},
        {PadRightTo("abc", -1, ' '), ""},
        {RepeatText("ab", 3), "ababab"},
        {RepeatText("ab", 0), ""},
        {RepeatText("ab", -2), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(TextHelpers, ReplacingTerminatesAndLeavesTheRestAlone)
{
    struct Case { std::string got; const char* expected; };
    const Case cases[] = {
        {ReplaceAllText("a-b-c", "-", "--"), "a--b--c"},       // new contains old
        {ReplaceAllText("xx", "x", "xx"), "xxxx"},
        {ReplaceAllText("aaaa", "aa", "b"), "bb"},
        {ReplaceAllText("abc", "", "z"), "abc"},
        {ReplaceAllText("", "a", "b"), ""},
        {ReplaceFirst("a.b.c", ".", ","), "a,b.c"},
        {ReplaceFirst("abc", "x", "y"), "abc"},
        {ReplaceFirst("Żółw ŻÓŁW", "żółw", "kot", false), "kot ŻÓŁW"},
        {ReplaceFirst("Żółw", "żółw", "kot", true), "Żółw"},
        {ReplaceFirstAnsi("<?XML version?>", "<?xml", "<?xml enc", false), "<?xml enc version?>"},
        {ReplaceFirstAnsi("ABC", "abc", "x", true), "ABC"},
        {ReplaceEveryChar("a.b.c", ".", "\\."), "a\\.b\\.c"},
        {ReplaceEveryChar("łąka", "ą", "a"), "łaka"},
        {RemoveAllText("aaa", "aa"), "a"},                     // left to right, no overlap
        {RemoveAllText(" xmlns=\"\"<a xmlns=\"\"/>", " xmlns=\"\""), "<a/>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(TextHelpers, CaseOfPolishLetters)
{
    EXPECT_EQ(UpperCase("ąćęłńóśźż abc"), "ĄĆĘŁŃÓŚŹŻ ABC");
    EXPECT_EQ(LowerCase("ĄĆĘŁŃÓŚŹŻ ABC"), "ąćęłńóśźż abc");
    EXPECT_EQ(UpperCase("straße"), "STRAßE");   // other letters untouched
    EXPECT_TRUE(SameText("Łódź", "ŁÓDŹ"));
    EXPECT_FALSE(SameText("Lodz", "Łódź"));
    EXPECT_EQ(CapitalizeFirst("łukasz"), "Łukasz");
    EXPECT_EQ(CapitalizeFirst("abc"), "Abc");
    EXPECT_EQ(CapitalizeFirst(""), "");
    // A malformed byte passes through without harm.
    EXPECT_EQ(UpperCase(std::string("a\xC5") ), std::string("A\xC5"));
    EXPECT_EQ(CharCount(std::string("a\xC5")), 2u);
}

TEST(TextHelpers, TrimSplitAndNumbers)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(SplitString("a;;b;", ";"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_TRUE(SplitString("", ";").empty());

    struct Case { const char* text; std::int64_t expected; };
    const Case cases[] = {
        {"42", 42}, {" -7 ", -7}, {"+5", 5}, {"", -1}, {"12a", -1}, {"+-5", -1}, {"++5", -1},
        {"9223372036854775807", INT64_MAX}, {"9223372036854775808", -1}, {"1.5", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToIntDef(c.text, -1), c.expected) << c.text;
    EXPECT_EQ(IntToStr(-123), "-123");
}

TEST(TextHelpers, CharacterClassesAndSmallStrips)
{
    EXPECT_TRUE(IsDigitsOnly(""));
    EXPECT_TRUE(IsDigitsOnly("0123"));
    EXPECT_FALSE(IsDigitsOnly("12 34"));
    EXPECT_TRUE(IsDigitsOnly("12 34", true));
    EXPECT_FALSE(IsDigitsOnly("１２"));   // full-width digits are not digits
    EXPECT_TRUE(IsDigitChar('0') && IsDigitChar('9') && !IsDigitChar('a'));
    EXPECT_TRUE(IsLatinLetter('a') && IsLatinLetter('Z') && !IsLatinLetter('1') && !IsLatinLetter('_'));

    EXPECT_EQ(StripAccelerator("&Zapisz && wyjdź"), "Zapisz && wyjdź");
    EXPECT_EQ(StripAccelerator("Bez"), "Bez");
    EXPECT_EQ(StripCData("<a><![CDATA[x < y]]></a>"), "<a>x < y</a>");
}

TEST(TextHelpers, DecodingHexAndUrlText)
{
    EXPECT_EQ(HexToText("414243"), "ABC");
    EXPECT_EQ(HexToText("a5b9"), "Ąą");          // Windows-1250 Polish letters
    EXPECT_EQ(HexToText("4142Z"), "AB");          // odd digit dropped
    EXPECT_EQ(HexToText("41ZZ42"), "AB");         // non-hex pair dropped
    EXPECT_EQ(HexToText("E9"), "é");              // other values as Latin-1

    EXPECT_EQ(UrlDecodePlus("Ala+ma%20kota%21"), "Ala ma kota!");
    EXPECT_EQ(UrlDecodePlus("%C5%BC%C3%B3%C5%82w"), "żółw");
    EXPECT_EQ(UrlDecodePlus("100%"), "100%");
    EXPECT_EQ(UrlDecodePlus("%zz%4"), "%zz%4");
    EXPECT_EQ(UrlDecodePlus("%2B"), "+");
}

TEST(TextHelpers, NewGuidsAreWellFormedAndDistinct)
{
    // Upper-case hex in 8-4-4-4-12 groups, version 4, RFC 4122 variant.
    const auto wellFormed = [](const std::string& g) {
        if (g.size() != 36) return false;
        for (std::size_t i = 0; i < g.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            const char c = g[i];
            if (dash != (c == '-')) return false;
            if (!dash && !IsDigitChar(c) && !(c >= 'A' && c <= 'F')) return false;
        }
        return g[14] == '4' && std::string("89AB").find(g[19]) != std::string::npos;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string g = NewGuidNoBraces();
        EXPECT_TRUE(wellFormed(g)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(TextHelpers, SafeIdentifierKeepsOnlyPlainCharacters)
{
    struct Case { const char* text; bool dash; const char* expected; };
    const Case cases[] = {
        {"Zażółć gęślą jaźń", false, "Zazolcgeslajazn"},
        {"a-b/c\\d", false, "a_b_c_d"},
        {"a-b/c\\d", true, "a-b-c-d"},
        {"Nowy plik_2", true, "Nowy-plik-2"},
        {"Nowy plik_2", false, "Nowyplik_2"},
        {"../../etc/passwd", false, "__etc_passwd"},
        {"Ą€Ł;:*?\"<>|", false, "AL"},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeIdentifier(c.text, c.dash), c.expected) << c.text;
}
