/*
 * Specifies an INI-like parameter list: sections of key=value lines that are read, edited and
 * written back with the rest of the text left as it was. Names match trimmed and in any case,
 * values are read byte for byte, and typed readers return the caller's default for what they
 * cannot parse. Memo sections carry free text behind a leading dot on each line. Many tests
 * compare the complete output text, so a stray change anywhere shows. File tests work in a
 * temporary folder, and a parameterised one bounds memory on 16 MB inputs.
 */
#include "QelDateTime.h"
#include "QelParamList.h"
#include "support/PeakMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace qel;

namespace {

struct ReadCase {
    const char* text;
    const char* section;
    const char* key;
    // "<def>", the default the test passes in, means nothing was found; an empty string means the
    // key exists with an empty value.
    const char* expected;
};

} // namespace

TEST(ParamList, ReadsStringsByTrimmedCaseInsensitiveNames)
{
    // Lines before the first header belong to no section, and an empty section name finds only a
    // real [] header: in the last row x=0 stands above [] and is passed over, so 1 is read. Letter
    // case has to be folded on whole UTF-8 letters, without mapping Polish letters to their base
    // letters.
    const ReadCase cases[] = {
        {"[Firma]\r\nKlucz=12\r\n", "Firma", "Klucz", "12"},
        {"[Firma]\r\nKlucz=12\r\n", "FIRMA", "klucz", "12"},
        {"[ Firma ]\r\n  Klucz  =12\r\n", " firma", "KLUCZ ", "12"},
        {"[Firma]\nKlucz=12", "Firma", "Klucz", "12"},                  // LF, no final break
        {"[Firma]\n\rKlucz=12\n\r", "Firma", "Klucz", "12"},            // LF CR
        {"[Firma]\rKlucz=12\r", "Firma", "Klucz", "12"},                // lone CR
        {"[A]\r\nx=1\r\n[B]\r\nx=2\r\n", "B", "x", "2"},
        {"[A]\r\nSQL=a=b and c=d\r\n", "A", "SQL", "a=b and c=d"},      // split at the first "="
        {"[A]\r\nx= padded \r\n", "A", "x", " padded "},                // value kept byte-exact
        {"[A]\r\nx=\r\n", "A", "x", ""},
        {"[A]\r\n=bez nazwy\r\nx=1\r\n", "A", "", "bez nazwy"},         // empty key reads the "=" line
        {"[Płatności]\r\nŻółć=tak\r\n", "PŁATNOŚCI", "żÓŁĆ", "tak"},  // Polish letters fold too
        {"[A]\r\nżal=1\r\nźal=2\r\n", "A", "ŹAL", "2"},              // ż and ź stay apart
        {"[A]\r\nźal=2\r\nżal=1\r\n", "A", "ŻAL", "1"},
        {"[A]\r\nŻal=1\r\n", "A", "źal", "<def>"},
        {"[A]\r\nłan=1\r\n", "A", "LAN", "<def>"},                  // a Polish letter is not its base letter
        {"[A]\r\nnot a key line\r\nx=1\r\n", "A", "not a key line", "<def>"},
        {"[A]\r\nx=1\r\n", "B", "x", "<def>"},                          // missing section
        {"[A]\r\nx=1\r\n", "A", "y", "<def>"},                          // missing key
        {"x=1\r\n[A]\r\ny=2\r\n", "", "x", "<def>"},                    // lines before any section
        {"[A]\r\nx=1\r\n[A]\r\ny=2\r\n", "A", "y", "2"},                // a section written twice
        {"", "A", "x", "<def>"},
        {"[]\r\nx=1\r\n", "", "x", "1"},                            // a header with no name
        {"[ ]\r\nx=1\r\n", " ", "x", "1"},
        {"[]\r\nx=1\r\n", "A", "x", "<def>"},
        {"x=0\r\n[]\r\nx=1\r\n", "", "x", "1"},                   // not the lines before it
    };
    for (const auto& c : cases) {
        TQelParamList list(c.text);
        EXPECT_EQ(list.ReadAsString(c.section, c.key, "<def>"), c.expected)
            << "text: " << c.text << " section: " << c.section << " key: " << c.key;
    }
}

TEST(ParamList, TypedReadersFallBackToTheDefault)
{
    // max and min are the ends of a 32-bit integer, and over and under lie one step beyond them,
    // so overflow must give the default instead of wrapping or clamping. Blanks around a number,
    // as in neg, are tolerated.
    TQelParamList list("[N]\r\n"
                       "i=42\r\n"
                       "neg= -7 \r\n"
                       "frac=12.5\r\n"
                       "text=abc\r\n"
                       "big=99999999999\r\n"
                       "comma=12,5\r\n"
                       "dot=-0.25\r\n"
                       "both=1.234,5\r\n"
                       "date=45356\r\n"
                       "datetime=45356,75\r\n"
                       "empty=\r\n"
                       "max=2147483647\r\n"
                       "over=2147483648\r\n"
                       "min=-2147483648\r\n"
                       "under=-2147483649\r\n");
    struct IntCase { const char* key; int expected; };
    // The first entry spells out its type so that the type of the braced list can be deduced. A
    // fraction is refused, not truncated: 12.5 gives the default -1. The minimum is written as a
    // subtraction because 2147483648 alone does not fit an int.
    for (const IntCase& c : {IntCase{"i", 42}, {"neg", -7}, {"frac", -1}, {"text", -1}, {"big", -1},
                             {"empty", -1}, {"missing", -1},
                             {"max", 2147483647}, {"over", -1}, {"min", -2147483647 - 1}, {"under", -1}}) {
        EXPECT_EQ(list.ReadAsInteger("N", c.key, -1), c.expected) << c.key;
    }
    struct FloatCase { const char* key; double expected; };
    // Either separator works, but a text with both, such as 1.234,5, is refused instead of being
    // guessed at as a thousands format.
    for (const FloatCase& c : {FloatCase{"comma", 12.5}, {"dot", -0.25}, {"i", 42}, {"both", 99}, {"text", 99},
                               {"empty", 99}, {"missing", 99}}) {
        EXPECT_DOUBLE_EQ(list.ReadAsFloat("N", c.key, 99), c.expected) << c.key;
    }
    // Dates are stored as day numbers: 45356 is 5 March 2024. Reading 45356,75 as a date drops the
    // time, while reading it as a date and time keeps the .75, which is 18:00.
    EXPECT_DOUBLE_EQ(list.ReadAsDate("N", "date", 1), EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(list.ReadAsDate("N", "datetime", 1), EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(list.ReadAsDateTime("N", "datetime", 1), EncodeDate(2024, 3, 5) + 0.75);
    // The default comes back as given; its fraction is not cut to a whole day.
    EXPECT_DOUBLE_EQ(list.ReadAsDate("N", "text", 7.5), 7.5);
    EXPECT_DOUBLE_EQ(list.ReadAsDateTime("N", "missing", 3), 3);
}

TEST(ParamList, BooleanSpellings)
{
    // Equal columns mean the spelling was recognised whatever the default. Where they read false,
    // true, it was not recognised and the default came through, which is what happens to 1, 0 and
    // YES.
    struct Case { const char* value; bool whenDefaultFalse; bool whenDefaultTrue; };
    const Case cases[] = {
        {"TRUE", true, true}, {"true", true, true}, {"T", true, true}, {"t", true, true},
        {"TAK", true, true},  {"Tak", true, true},  {" tak ", true, true},
        {"FALSE", false, false}, {"False", false, false}, {"F", false, false}, {"f", false, false},
        {"N", false, false},  {"n", false, false},  {"NIE", false, false}, {"nie", false, false},
        {"1", false, true},   {"0", false, true},   {"Y", false, true}, {"YES", false, true},
        {"", false, true},    {"TA", false, true},  {"NO", false, true},
    };
    for (const auto& c : cases) {
        TQelParamList list(std::string("[S]\r\nb=") + c.value + "\r\n");
        EXPECT_EQ(list.ReadAsBoolean("S", "b", false), c.whenDefaultFalse) << '"' << c.value << '"';
        EXPECT_EQ(list.ReadAsBoolean("S", "b", true), c.whenDefaultTrue) << '"' << c.value << '"';
    }
    TQelParamList empty;
    EXPECT_TRUE(empty.ReadAsBoolean("S", "b", true));
    EXPECT_FALSE(empty.ReadAsBoolean("S", "b", false));
}

TEST(ParamList, UnchangedTextRoundTripsByteForByte)
{
    // Each text has a trait that parsing and rebuilding could lose: the kind of line break, a
    // missing last break, blanks around names, comments, or lines with no "=" at all.
    const char* texts[] = {
        "[A]\r\nx=1\r\n",
        "[A]\nx=1\n",
        "[A]\n\rx=1\n\r",
        "[A]\r\nx=1",
        "; komentarz\r\n\r\n[ A ]\r\nx = 1 \r\nsmieci bez znaku\r\n\r\n[B]\r\n=pusty\r\n",
        "tylko tekst",
    };
    for (const char* text : texts) {
        TQelParamList list(text);
        EXPECT_EQ(list.GetParamText(), text);
        EXPECT_EQ(list.ParamText(), text);
    }
    EXPECT_EQ(TQelParamList().GetParamText(), "");
}

TEST(ParamList, ClearAllStartsANewTextWithCrLfAndATrailingBreak)
{
    // Whatever line ends the old text had, a text written after ClearAll is new.
    for (const char* text : {"[A]\nx=1", "[A]\n\rx=1\n\r", "[A]\rx=1\r", "[A]\r\nx=1", "tylko tekst", ""}) {
        TQelParamList list(text);
        // Has to drop the line break style and the missing final break along with the lines, or
        // [S] would come out in the old style.
        list.ClearAll();
        list.WriteAsString("S", "k", "v");
        list.WriteAsString("S", "l", "w");
        EXPECT_EQ(list.GetParamText(), "[S]\r\nk=v\r\nl=w\r\n") << text;
    }
}

TEST(ParamList, WritingOneKeyKeepsEverythingElse)
{
    // The neighbours are chosen to be fragile: a comment, a value with a second "=", a line
    // without a key, and a blank line separating two sections.
    TQelParamList list("; naglowek\r\n"
                       "[Firma]\r\n"
                       "Nazwa=Przychodnia = Zdrowie\r\n"
                       "linia bez klucza\r\n"
                       "Klucz=1\r\n"
                       "\r\n"
                       "[Inne]\r\n"
                       "a=1\r\n");
    // Only the value changes: the header and key keep the spelling of the text, [Firma] and Klucz,
    // not that of the call.
    list.WriteAsString("firma", "KLUCZ", "7");
    // A new key goes after the last line of its section that is not blank, so it lands before the
    // separator and not right above [Inne].
    list.WriteAsString("Firma", "Nowy", "x");
    // An unknown section is appended at the end of the text.
    list.WriteAsString("Trzecia", "k", "v");
    EXPECT_EQ(list.GetParamText(), "; naglowek\r\n"
                                   "[Firma]\r\n"
                                   "Nazwa=Przychodnia = Zdrowie\r\n"
                                   "linia bez klucza\r\n"
                                   "Klucz=7\r\n"
                                   "Nowy=x\r\n"
                                   "\r\n"
                                   "[Inne]\r\n"
                                   "a=1\r\n"
                                   "[Trzecia]\r\n"
                                   "k=v\r\n");
}

TEST(ParamList, WritersAndTheirReaders)
{
    TQelParamList list;
    list.WriteAsInteger("S", "i", -123);
    list.WriteAsFloat("S", "f", 12.5);
    // The sum is 0.30000000000000004 in binary, and the text need not keep that last digit, so
    // this value is read back with a tolerance.
    list.WriteAsFloat("S", "tiny", 0.1 + 0.2);
    list.WriteAsBoolean("S", "t", true);
    list.WriteAsBoolean("S", "n", false);
    // The half day must not reach the text, which is checked below to be exactly 45356.
    list.WriteAsDate("S", "d", EncodeDate(2024, 3, 5) + 0.5);
    list.WriteAsDateTime("S", "dt", EncodeDate(2024, 3, 5) + 0.75);
    // Written as it stands, this value would end its line early and open a section called X when
    // the text is read again.
    list.WriteAsString("S", "multi", "a\r\nb\n[X]");
    EXPECT_EQ(list.ReadAsString("S", "i"), "-123");
    EXPECT_EQ(list.ReadAsInteger("S", "i", 0), -123);
    EXPECT_EQ(list.ReadAsString("S", "f"), "12,5");
    EXPECT_DOUBLE_EQ(list.ReadAsFloat("S", "f", 0), 12.5);
    EXPECT_NEAR(list.ReadAsFloat("S", "tiny", 0), 0.3, 1e-15);
    EXPECT_EQ(list.ReadAsString("S", "t"), "T");
    EXPECT_EQ(list.ReadAsString("S", "n"), "F");
    EXPECT_TRUE(list.ReadAsBoolean("S", "t", false));
    EXPECT_FALSE(list.ReadAsBoolean("S", "n", true));
    EXPECT_EQ(list.ReadAsString("S", "d"), "45356");
    EXPECT_DOUBLE_EQ(list.ReadAsDate("S", "d", 0), EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(list.ReadAsDateTime("S", "dt", 0), EncodeDate(2024, 3, 5) + 0.75);
    // A line break inside a value must not create lines or sections.
    EXPECT_FALSE(list.IsSection("X"));
    TQelParamList reread(list.GetParamText());
    EXPECT_FALSE(reread.IsSection("X"));
    // Eight keys were written, so eight lines: the value with line breaks took up exactly one.
    EXPECT_EQ(reread.GetSection("S").Count(), 8);
}

TEST(ParamList, BlankValueDeletesTheKey)
{
    for (const char* blank : {"", " ", "\t "}) {
        // a and A are the same key. Deleting must remove both lines, or the second would surface
        // as the value once the first is gone.
        TQelParamList list("[S]\r\na=1\r\nb=2\r\nA=3\r\n");
        list.WriteAsString("s", "a", blank);
        EXPECT_FALSE(list.IsKey("S", "a")) << '"' << blank << '"';
        EXPECT_EQ(list.GetParamText(), "[S]\r\nb=2\r\n");
        EXPECT_TRUE(list.IsSection("S"));
    }
    TQelParamList list("[S]\r\na=1\r\n");
    // A blank write means delete, so it must not create the section it fails to find.
    list.WriteAsString("Brak", "a", "");
    EXPECT_FALSE(list.IsSection("Brak"));
}

TEST(ParamList, SectionsListAndLiveSectionObject)
{
    TQelParamList list("[A]\r\na=1\r\n[B]\r\nb=2\r\n[C]\r\n");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.SectionName(0), "A");
    EXPECT_EQ(list.SectionName(2), "C");
    // A position past the end gives an empty name instead of an error.
    EXPECT_EQ(list.SectionName(3), "");
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("D"), -1);
    EXPECT_EQ(list.Get(1).Values("B"), "2");
    EXPECT_TRUE(list.IsSection("c"));
    EXPECT_TRUE(list.IsKey("a", "A"));
    EXPECT_FALSE(list.IsKey("a", "b"));

    // The reference is live: lines added through it are seen by the list's readers, and writes
    // through the list show up in it.
    ParamSection& b = list.GetSection("B");
    b.Add("c=3");
    EXPECT_EQ(list.ReadAsString("B", "c"), "3");
    // Replaces all lines of the section, so the old keys b and c are gone afterwards.
    b.SetText("x=9\ny=8");
    EXPECT_FALSE(list.IsKey("B", "b"));
    EXPECT_EQ(list.ReadAsInteger("B", "y", 0), 8);
    EXPECT_EQ(b.Names(0), "x");
    EXPECT_EQ(b.ValueFromIndex(1), "8");
    // A section's text is joined with LF and has no final break, although the list itself uses CR
    // LF.
    EXPECT_EQ(b.Text(), "x=9\ny=8");
    list.WriteAsString("B", "x", "10");
    EXPECT_EQ(b.Get(0), "x=10");

    // Asking for a missing section creates it, empty. Use IsSection or a reader when a lookup must
    // leave the list unchanged.
    ParamSection& created = list.GetSection("Nowa");
    EXPECT_EQ(created.Count(), 0);
    EXPECT_TRUE(list.IsSection("NOWA"));
    created.Add("k=v");
    // Adding sections must not move the ones already handed out.
    for (int i = 0; i < 100; ++i)
        list.GetSection("S" + std::to_string(i));
    EXPECT_EQ(b.Get(1), "y=8");
    EXPECT_EQ(list.ReadAsString("nowa", "k"), "v");

    // b is not used after this, because the section it refers to has been deleted.
    list.DelSection("b");
    EXPECT_FALSE(list.IsSection("B"));
    // C moves down from 2 to 1, so a section index does not survive a deletion.
    EXPECT_EQ(list.IndexOf("C"), 1);
    // Sections after a changed or deleted one keep their lines.
    list.GetSection("A").Insert(0, "pierwsza");
    list.GetSection("A").Add("z=26");
    // This section stands behind both the changed A and the deleted B, so any error in shifting
    // line positions would show here.
    EXPECT_EQ(created.Get(0), "k=v");
    EXPECT_EQ(created.Name(), "Nowa");
    EXPECT_EQ(list.ReadAsString("A", "z"), "26");
    EXPECT_EQ(list.Get(0).Text(), "pierwsza\na=1\nz=26");
    list.ClearAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetParamText(), "");
}

TEST(ParamList, SectionNamesAreTrimmedAndLinesStayInTheirSection)
{
    // The second name starts with a tab: trimming covers that as well as spaces.
    TQelParamList list("[ A ]\r\na=1\r\n[\tB ]\r\nb=2\r\n");
    EXPECT_EQ(list.SectionName(0), "A");
    EXPECT_EQ(list.Get(0).Name(), "A");
    EXPECT_EQ(list.SectionName(1), "B");
    const ParamSection& a = list.Get(0);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a.Get(0), "a=1");
    // Past either end of the section: nothing, never the next header.
    EXPECT_EQ(a.Get(1), "");
    EXPECT_EQ(a.Get(-1), "");
    EXPECT_EQ(a.Names(1), "");
    EXPECT_EQ(a.ValueFromIndex(1), "");
    EXPECT_EQ(a.Lines(), (std::vector<std::string>{"a=1"}));
}

TEST(ParamList, MemoSections)
{
    struct Case { const char* text; const char* section; const char* expected; };
    // The dots are removed only when every line has one, blank lines at the end aside. ".a"
    // followed by "b" therefore comes back with its dot, and so does a memo with an undotted empty
    // line in the middle. A lone "." stands for an empty line. A missing section reads as an empty
    // memo.
    const Case cases[] = {
        {"[M]\r\n.pierwsza\r\n.druga\r\n", "M", "pierwsza\ndruga"},
        {"[M]\r\n.pierwsza\r\n.\r\n.trzecia\r\n", "M", "pierwsza\n\ntrzecia"},
        {"[M]\r\n.a\r\n.\r\n.\r\n", "M", "a"},                             // trailing blank lines dropped
        {"[M]\r\n.a\r\n.b\r\n\r\n[N]\r\nx=1\r\n", "M", "a\nb"},            // separator line ignored
        {"[M]\r\n.a\r\nb\r\n", "M", ".a\nb"},                              // not every line dotted
        {"[M]\r\n.a\r\n\r\n.b\r\n", "M", ".a\n\n.b"},                      // an empty line inside
        {"[M]\r\nx=1\r\ny=2\r\n", "M", "x=1\ny=2"},
        {"[M]\r\n..kropka\r\n", "M", ".kropka"},                           // only one dot removed
        {"[M]\r\n", "M", ""},
        {"[A]\r\nx=1\r\n", "M", ""},
        {"[Wizyta.Uwagi]\r\n.jeden\r\n.dwa\r\n", "wizyta.uwagi", "jeden\ndwa"},
    };
    for (const auto& c : cases) {
        TQelParamList list(c.text);
        EXPECT_EQ(list.ReadAsMemo(c.section), c.expected) << c.text;
    }
}

TEST(ParamList, MemoWriteRoundTrips)
{
    // Each text would suffer if stored bare: a line in brackets would open a section, a leading
    // dot would be taken for the marker, and indentation, empty lines or lone CRs could be lost.
    const char* memos[] = {
        "jedna linia",
        "pierwsza\r\ndruga\r\n\r\nczwarta",
        "[Wyglada jak sekcja]\nklucz=wartosc",
        ".zaczyna sie kropka\n",
        "  wciecie\n\tz tabulatorem",
        "koniec z pustymi\n\n\n",
        "pusta\r\rpo CR\n\npo LF",
    };
    // Paired with memos by index. Every kind of break comes back as LF, and blank lines at the end
    // are dropped.
    const char* expected[] = {
        "jedna linia",
        "pierwsza\ndruga\n\nczwarta",
        "[Wyglada jak sekcja]\nklucz=wartosc",
        ".zaczyna sie kropka",
        "  wciecie\n\tz tabulatorem",
        "koniec z pustymi",
        "pusta\n\npo CR\n\npo LF",   // two breaks in a row are two
    };
    for (std::size_t i = 0; i < std::size(memos); ++i) {
        // The target stands between two sections and already holds a memo, so both a leftover of
        // the old text and damage to a neighbour would be noticed.
        TQelParamList list("[A]\r\nx=1\r\n[Dane.Opis]\r\n.stary\r\n\r\n[B]\r\ny=2\r\n");
        list.WriteAsMemo("Dane", "Opis", memos[i]);
        TQelParamList reread(list.GetParamText());
        // The two-name form addresses the section whose name is both parts joined by a dot, as the
        // one-name form below confirms.
        EXPECT_EQ(reread.ReadAsMemo("Dane", "Opis"), expected[i]) << memos[i];
        EXPECT_EQ(reread.ReadAsMemo("dane.opis"), expected[i]);
        // Still three sections: "[Wyglada jak sekcja]" is stored behind a dot and so is not a
        // header.
        EXPECT_EQ(reread.Count(), 3) << memos[i];
        EXPECT_EQ(reread.ReadAsString("A", "x"), "1");
        EXPECT_EQ(reread.ReadAsString("B", "y"), "2");
    }
    TQelParamList list;
    list.WriteAsMemo("M", "a\nb");
    EXPECT_EQ(list.GetParamText(), "[M]\r\n.a\r\n.b\r\n");
    // A memo of nothing but blanks removes the section, much as a blank value removes a key.
    list.WriteAsMemo("M", " \n\n");
    EXPECT_FALSE(list.IsSection("M"));
}

namespace {

// Gives each test a folder of its own, so files written under the same name cannot meet across
// tests.
class ParamFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qel_params_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_ + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before its path is handed to a reader.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir_;
};

} // namespace

TEST_F(ParamFileTest, FilesReadAsTextOrGiveAClearEmptyResult)
{
    struct Case { const char* name; std::string bytes; bool ok; const char* value; };
    // The binary row gives its length because the string holds a zero byte, at which construction
    // from a plain literal would stop: 18 bytes of text and 4 more make 22. A text cut off inside
    // a letter is still accepted, and an empty file is a success, not a failure.
    const Case cases[] = {
        {"plain.ini", "[PROGRAM]\r\nLOG=/var/log/qel.log\r\n", true, "/var/log/qel.log"},
        {"bom.ini", "\xEF\xBB\xBF[PROGRAM]\nLOG=z bom\n", true, "z bom"},
        {"truncated.ini", "[PROGRAM]\r\nLOG=ucie", true, "ucie"},
        {"truncated_utf8.ini", "[PROGRAM]\r\nLOG=x\r\n[OS\xC5", true, "x"},
        {"binary.ini", std::string("[PROGRAM]\r\nLOG=x\r\n\0\x01\x02\xFF", 22), false, ""},
        {"empty.ini", "", true, ""},
    };
    for (const auto& c : cases) {
        // Starts with old content, to show that it is gone after the read even when the file is
        // refused.
        TQelParamList list("[stare]\r\nk=v\r\n");
        EXPECT_EQ(list.ReadFromFile(Write(c.name, c.bytes)), c.ok) << c.name;
        EXPECT_EQ(list.ReadAsString("PROGRAM", "LOG"), c.value) << c.name;
        EXPECT_FALSE(list.IsSection("stare")) << c.name;
    }
    // A file holding only a byte-order mark is an empty text: the mark is not
    // kept as a line before the first section.
    TQelParamList bomOnly("[stare]\r\nk=v\r\n");
    ASSERT_TRUE(bomOnly.ReadFromFile(Write("only_bom.ini", "\xEF\xBB\xBF")));
    EXPECT_EQ(bomOnly.Count(), 0);
    EXPECT_EQ(bomOnly.GetParamText(), "");
    bomOnly.WriteAsString("S", "k", "v");
    EXPECT_EQ(bomOnly.GetParamText(), "[S]\r\nk=v\r\n");

    // Only regular files are read: a FIFO would block the reader for ever.
    const std::string fifo = dir_ + "/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(bomOnly.ReadFromFile(fifo));
    EXPECT_FALSE(bomOnly.ReadFromFile(Write("big.ini", "[A]\r\nx=1\r\n"), true, 8)) << "over the limit given";
    // The limit is inclusive: the file has exactly 10 bytes, so 10 lets it through and 8 does not.
    EXPECT_TRUE(bomOnly.ReadFromFile(Write("big.ini", "[A]\r\nx=1\r\n"), true, 10));

    TQelParamList list("[stare]\r\nk=v\r\n");
    EXPECT_FALSE(list.ReadFromFile(dir_ + "/brak.ini"));
    // A failed read still clears the list, so old parameters cannot be mistaken for the contents
    // of the file.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.ReadFromFile(dir_));   // a folder
    EXPECT_FALSE(list.ReadFromFile(""));
}

TEST_F(ParamFileTest, ReadWithoutClearingMergesKeys)
{
    TQelParamList list("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    // With false the present content stays and the file is laid over it: Y=20 replaces y=2, w
    // joins the section, and C is added.
    ASSERT_TRUE(list.ReadFromFile(Write("merge.ini", "[a]\r\nY=20\r\nw=4\r\n[C]\r\nq=5\r\n"), false));
    EXPECT_EQ(list.ReadAsString("A", "x"), "1");
    EXPECT_EQ(list.ReadAsString("A", "y"), "20");
    EXPECT_EQ(list.ReadAsString("A", "w"), "4");
    EXPECT_EQ(list.ReadAsString("B", "z"), "3");
    EXPECT_EQ(list.ReadAsString("C", "q"), "5");
    EXPECT_EQ(list.Count(), 3);
    // Unlike a clearing read, a failed merge leaves the list as it was.
    EXPECT_FALSE(list.ReadFromFile(dir_ + "/brak.ini", false));
    EXPECT_EQ(list.ReadAsString("A", "x"), "1");
}

TEST_F(ParamFileTest, MergingOverridesKeysAndKeepsOtherLines)
{
    TQelParamList list("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    ASSERT_TRUE(list.ReadFromFile(Write("merge.ini", "[a]\r\nX=10\r\nwolny tekst\r\nw=4\r\n[C]\r\nnotatka\r\n"),
                                  false));
    // An overriding line takes the place of the old one, with the file's spelling of the key: x=1
    // becomes X=10 in first position. This differs from WriteAsString, which keeps the old
    // spelling. Lines without a key are added in file order.
    EXPECT_EQ(list.Get(0).Lines(), (std::vector<std::string>{"X=10", "y=2", "wolny tekst", "w=4"}));
    EXPECT_EQ(list.Get(1).Lines(), (std::vector<std::string>{"z=3"}));
    EXPECT_EQ(list.Get(2).Name(), "C");
    EXPECT_EQ(list.Get(2).Lines(), (std::vector<std::string>{"notatka"}));
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(ParamFileTest, WriteToFileRoundTripsAndReportsFailure)
{
    // The text uses bare LF, so the key added next must get the same line end, as the literal
    // comparison below requires.
    TQelParamList list("; uwaga\n[PROGRAM]\nLOG=a.log\nnieznana linia\n");
    list.WriteAsString("PROGRAM", "KatalogRoboczy", "/tmp/qel");
    const std::string path = dir_ + "/out.ini";
    ASSERT_TRUE(list.WriteToFile(path));
    TQelParamList reread;
    ASSERT_TRUE(reread.ReadFromFile(path));
    EXPECT_EQ(reread.GetParamText(), list.GetParamText());
    EXPECT_EQ(reread.GetParamText(), "; uwaga\n[PROGRAM]\nLOG=a.log\nnieznana linia\nKatalogRoboczy=/tmp/qel\n");
    // A missing parent folder is reported as a failure and is not created.
    EXPECT_FALSE(list.WriteToFile(dir_ + "/brak/out.ini"));
    EXPECT_FALSE(list.WriteToFile(""));
}

TEST(ParamList, CopiesAreIndependent)
{
    TQelParamList a("[A]\r\nx=1\r\n");
    TQelParamList b(a);
    b.WriteAsString("A", "x", "2");
    // The first copy was made by construction, this one by assignment. One is then changed through
    // the list and the other through a section reference, so lines shared with the original would
    // be caught either way.
    TQelParamList c;
    c = a;
    c.GetSection("A").Add("y=3");
    EXPECT_EQ(a.GetParamText(), "[A]\r\nx=1\r\n");
    EXPECT_EQ(b.ReadAsString("A", "x"), "2");
    EXPECT_EQ(c.ReadAsString("A", "y"), "3");
}

// A parameter file costs a few times its size whatever its shape: no
// string object per line. Each shape runs as a test process of its own, so
// the growth of the peak is what reading that file took.
struct MemoryShape {
    const char* name;
    const char* unit;     // repeated to fill the file
    std::size_t bound;    // times the file's size, measured peak
    std::size_t held;     // times the file's size, kept after reading
};

// Combines the temporary folder with a shape as the test parameter, read through GetParam.
class ParamFileMemory : public ParamFileTest, public ::testing::WithParamInterface<MemoryShape> {};

TEST_P(ParamFileMemory, ReadingStaysWithinAFewTimesTheFile)
{
    const MemoryShape& shape = GetParam();
    // Large enough for the cost per line to outweigh any fixed overhead.
    constexpr std::size_t kSize = 16u * 1024u * 1024u;
    std::string bytes;
    bytes.reserve(kSize);
    while (bytes.size() < kSize)
        bytes += shape.unit;
    const std::string path = Write("shape.ini", bytes);
    // Assigning a new string gives the 16 MB buffer back, where clear() would normally keep it
    // allocated during the measurement.
    bytes = std::string();
    TQelParamList list;
    // ASSERT_TRUE leaves only the lambda, not the test, so the checks below also run after a
    // failed read.
    const std::size_t growth = qeltest::PeakGrowth([&] { ASSERT_TRUE(list.ReadFromFile(path)); });
    RecordProperty("peak_growth_per_file_byte", std::to_string(static_cast<double>(growth) / kSize));
    EXPECT_LE(growth, shape.bound * kSize) << shape.name << ": " << growth / 1024 / 1024 << " MB";
    // The peak includes working memory used while reading; this bounds what the list itself
    // reports holding afterwards.
    EXPECT_LE(list.MemoryBytes(), shape.held * kSize) << shape.name;
    // Still a working list.
    EXPECT_EQ(list.ReadAsString("brak", "x", "d"), "d");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ParamFileMemory,
    ::testing::Values(MemoryShape{"LineBreaks", "\n", 6, 5}, MemoryShape{"CrLf", "\r\n", 4, 3},
                      MemoryShape{"ShortKeys", "k=1\r\n", 4, 2}, MemoryShape{"Blanks", "  \r\n", 4, 2},
                      // The worst shape: every line a section of its own.
                      MemoryShape{"EmptyHeaders", "[]\n", 10, 11}, MemoryShape{"Headers", "[S]\r\nk=1\r\n", 6, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParamList, MergeChangedSectionsAppliesOnlyWhatTheEditChanged)
{
    struct Case {
        const char* name;
        // What the edit started from; its difference from edited is what gets applied.
        const char* base;
        const char* edited;
        // The text the changes are applied to, which may itself have moved on from base.
        const char* current;
        const char* expected;
    };
    // In ChangedSectionWinsOthersKept, base and edited differ only in [A], so x=5 is taken over;
    // [B] was not edited, so y=2 from current survives although edited still says 1.
    // SectionNamesInAnyCase keeps current's header [A] although the edit wrote [a]. An empty
    // current has no line end to follow, so the result uses CR LF.
    const Case cases[] = {
        {"UnchangedEditKeepsCurrent", "[A]\nx=1\n[B]\ny=1\n", "[A]\nx=1\n[B]\ny=1\n", "[A]\nx=1\n[B]\ny=2\n",
         "[A]\nx=1\n[B]\ny=2\n"},
        {"ChangedSectionWinsOthersKept", "[A]\nx=1\n[B]\ny=1\n", "[A]\nx=5\n[B]\ny=1\n", "[A]\nx=1\n[B]\ny=2\n",
         "[A]\nx=5\n[B]\ny=2\n"},
        {"AddedSectionAppended", "[A]\nx=1\n", "[A]\nx=1\n[C]\nz=3\n", "[A]\nx=1\n[B]\n.7\n",
         "[A]\nx=1\n[B]\n.7\n[C]\nz=3\n"},
        {"RemovedSectionRemoved", "[A]\nx=1\n[B]\ny=1\n", "[A]\nx=1\n", "[A]\nx=2\n[B]\ny=1\n", "[A]\nx=2\n"},
        {"SectionNamesInAnyCase", "[a]\nx=1\n", "[a]\nx=4\n", "[A]\nx=1\n[R.p]\n.9\n", "[A]\nx=4\n[R.p]\n.9\n"},
        {"EmptyCurrent", "", "[A]\nx=1\n", "", "[A]\r\nx=1\r\n"},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure message, since the compared texts alone do not tell
        // which row it was.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MergeChangedSections(c.base, c.edited, c.current), TQelParamList(c.expected).GetParamText());
    }
}
