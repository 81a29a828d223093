/*
 * Checks Er7Message, the escape functions and the file splitter on strings alone, with no file or
 * TfrmHL7 involved. One helper expects a parse to succeed and hands on the message, the other
 * expects it to fail and hands on the reason. Whole messages are compared as text, so a lost
 * separator or a changed segment end shows at once. The Polish reasons are compared to the letter
 * and have to change here together with the parser.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Er7.h"

using namespace qel::hl7;

namespace {

Er7Message Parsed(const std::string& text)
{
    Er7Message m;
    std::string error;
    EXPECT_TRUE(Er7Message::Parse(text, Er7Limits(), m, error)) << error;
    return m;
}

std::string ParseError(const std::string& text, const Er7Limits& limits = Er7Limits())
{
    Er7Message m;
    std::string error;
    EXPECT_FALSE(Er7Message::Parse(text, limits, m, error)) << text;
    return error;
}

} // namespace

TEST(Er7, WrittenMessagesReadBackByteForByte)
{
    const std::vector<std::string> samples = {
        // sub-components inside a component, a house and flat number
        "MSH|^~\\&|RIS|S.TARVEL|PACS1|AGFA|20261228101501||ORM^O01^ORM_O01|100235|P|2.3.1|||AL|NE|POL|8859/2|PL\r"
        "ORC|NW|5501|||||^^^20261228^^Rutynowy&RU\rPID|1||1024||Kowalski^Jan|||M|||Dluga 5&12^^Krakow\r",
        // line breaks and a literal "&" escaped inside text
        "MSH|^~\\&|RIS|PIXEL|RURURA|S.TARVEL|20261228130000||ORU^R01|7781|P|2.4\r"
        "OBX|1|TX|||Linia 1\\.br\\Linia 2\rOBX|2|RP|||http://expacs/v?a=1\\T\\b=2\r",
        // other separators named by the message itself
        "MSH#:*!@#A#B\rPID#1##x:y:z*r2@s\r",
        // a segment of only its name
        "MSH|^~\\&\rZZZ\r",
    };
    for (const std::string& s : samples)
        EXPECT_EQ(Parsed(s).Er7(), s);
}

TEST(Er7, EmptyTrailingFieldsAndLineEndsAreNotKept)
{
    EXPECT_EQ(Parsed("MSH|^~\\&|A|||\nPID|1|||\r\nPV1\n").Er7(), "MSH|^~\\&|A\rPID|1\rPV1\r");
}

TEST(Er7, FieldsAreNumberedAsTheStandardCountsThem)
{
    const Er7Message m = Parsed("MSH|^~\\&|APP|FAC|RAPP|RFAC|20261228||ORM^O01^ORM_O01|42\r"
                                "PID|1||1024^^^X~2048||Kowalski^Jan\rORC|NW||||||^^^20261228^^Rutynowy&RU\r");
    // MSH-1 is the separator itself and MSH-2 the four characters after it, so APP is MSH-3, while
    // in PID the count starts right after the name. Component 0 means the whole field, but of the
    // first repetition only: 2048 is left out. A field, component or segment that is not there,
    // such as segment 3 where the last is 2, reads as empty text.
    struct Case {
        std::size_t seg;
        int field, comp;
        std::string value;
    } cases[] = {
        {0, 1, 1, "|"},          {0, 2, 1, "^~\\&"},      {0, 3, 1, "APP"},   {0, 6, 1, "RFAC"},
        {0, 9, 1, "ORM"},        {0, 9, 3, "ORM_O01"},    {0, 9, 4, ""},      {0, 10, 1, "42"},
        {0, 30, 1, ""},          {1, 3, 1, "1024"},       {1, 3, 4, "X"},     {1, 3, 0, "1024^^^X"},
        {1, 5, 2, "Jan"},        {2, 7, 6, "Rutynowy&RU"}, {3, 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.Component(c.seg, c.field, c.comp), c.value) << c.seg << "-" << c.field << "." << c.comp;
}

TEST(Er7, SettingAComponentKeepsTheRestOfTheField)
{
    Er7Message m = Er7Message::New();
    m.SetComponent(0, 9, 3, "ORM_O01");
    m.SetComponent(0, 9, 1, "ORM");
    m.SetComponent(0, 1, 1, "#");   // the separators stay
    const std::size_t pid = m.AddSegment("PID");
    m.SetComponent(pid, 3, 1, "1024");
    m.SetComponent(pid, 3, 1, "");
    m.SetComponent(pid, 11, 1, "Dluga 5&12");
    EXPECT_EQ(m.Er7(), "MSH|^~\\&|||||||ORM^^ORM_O01\rPID|||||||||||Dluga 5&12\r");

    Er7Message r = Parsed("MSH|^~\\&\rPID|1||A^B~C^D\r");
    // In a repeated field the first repetition is the one written; C^D stays.
    r.SetComponent(1, 3, 2, "X");
    EXPECT_EQ(r.Er7(), "MSH|^~\\&\rPID|1||A^X~C^D\r");
}

TEST(Er7, EscapesTurnIntoTextAndBack)
{
    const Er7Separators s;
    EXPECT_EQ(Er7Unescape("a\\.br\\b\\T\\c\\F\\\\S\\\\R\\\\E\\\\H\\d", s), "a\r\nb&c|^~\\\\H\\d");
    EXPECT_EQ(Er7Escape("a\r\nb\nc&d|e^f~g\\h", s), "a\\.br\\b\\.br\\c\\T\\d\\F\\e\\S\\f\\R\\g\\E\\h");
    EXPECT_EQ(Er7Unescape(Er7Escape("Wątroba & nerki\r\nbez zmian|^~\\", s), s), "Wątroba & nerki\r\nbez zmian|^~\\");
    EXPECT_EQ(Er7Unescape("niezakończone \\T", s), "niezakończone \\T");
}

TEST(Er7, BadMessagesGiveTheirReason)
{
    Er7Limits few;
    // Empty segments count towards the limit: MSH and three bare \r make 4, over 3. In the reasons
    // about a missing name, the number in brackets is the segment's place, with MSH as 1.
    few.maxSegments = 3;
    few.maxFields = 4;
    struct Case {
        std::string text;
        std::string error;
        Er7Limits limits;
    } cases[] = {
        {"", "brak segmentu MSH", {}},
        {"PID|1\r", "brak segmentu MSH", {}},
        {"MSH|\r", "niepełny segment MSH", {}},
        {"MSH|^~\r", "niepełny segment MSH", {}},
        {"MSH|^^\\&|A\r", "powtórzone separatory w segmencie MSH", {}},
        {"MSH|^~ &|A\r", "błędne separatory w segmencie MSH", {}},
        {"MSH|^~\\&\x01|A\r", "błędne separatory w segmencie MSH", {}},
        {"MSH|^~\\&|A\r|1|2\r", "segment bez nazwy (2)", {}},
        {"MSH|^~\\&|A\rPI", "segment bez nazwy (2)", {}},
        {"MSH|^~\\&|A\rpid|1\r", "segment bez nazwy (2)", {}},
        {"MSH|^~\\&|A\rPID|1|\\T\r", "niezakończona sekwencja sterująca w polu PID-2", {}},
        {"MSH|^~\\&\rPID\rPV1\rOBR\r", "więcej niż 3 segmentów w komunikacie", few},
        {"MSH|^~\\&\r\r\r\r", "więcej niż 3 segmentów w komunikacie", few},
        {"MSH|^~\\&\rPID|1|2|3|4|5\r", "więcej niż 4 pól w segmencie PID", few},
        {"MSH|^~\\&\rPID\rMSH|^~\\&\r", "drugi segment MSH w komunikacie", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.text, c.limits), c.error) << c.text;
}

TEST(Er7, AFileSplitsIntoMessagesAtEachMsh)
{
    const std::vector<Er7Chunk> chunks =
        SplitEr7("\r\nMSH|^~\\&|A\rPID|1\r\n\nMSH|^~\\&|B\nPV1|1\n", Er7Limits());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].text, "MSH|^~\\&|A\rPID|1\r");
    EXPECT_EQ(chunks[1].text, "MSH|^~\\&|B\rPV1|1\r");
    EXPECT_EQ(chunks[0].error, "");

    const std::vector<Er7Chunk> prelude = SplitEr7("EVN|x\rMSH|^~\\&|A\r", Er7Limits());
    ASSERT_EQ(prelude.size(), 2u);
    // Text before the first MSH becomes a chunk of its own and is not dropped silently.
    EXPECT_EQ(prelude[0].text, "EVN|x\r");
    EXPECT_TRUE(SplitEr7("\r\n\r\n  \n", Er7Limits()).empty());

    // a file cut in its last segment
    const std::vector<Er7Chunk> cut = SplitEr7("MSH|^~\\&|A\rPID|1\rMSH|^~\\&|B\rPID|1||10", Er7Limits());
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].error, "");
    // A cut value can look whole: 10 may be the start of 1024. So the message loses its text
    // altogether, while the one before it is kept.
    EXPECT_EQ(cut[1].error, "niepełny ostatni segment");
    EXPECT_EQ(cut[1].text, "");
    Er7Limits lenient;
    lenient.acceptUnendedLastSegment = true;
    EXPECT_EQ(SplitEr7("MSH|^~\\&|B\rPID|1||10", lenient).at(0).text, "MSH|^~\\&|B\rPID|1||10\r");
}

TEST(Er7, AMillionEmptySegmentsAreRefusedQuickly)
{
    const auto start = std::chrono::steady_clock::now();
    const std::string text = "MSH|^~\\&|A\r" + std::string(1000000, '\r');
    const std::vector<Er7Chunk> chunks = SplitEr7(text, Er7Limits());
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].error, "więcej niż 10000 segmentów w komunikacie");
    EXPECT_EQ(chunks[0].text, "");
    const std::vector<Er7Chunk> bare = SplitEr7(std::string(1000000, '\n'), Er7Limits());
    // A few blank lines give no chunk in the test above, but past the limit they give one that
    // carries the error, so the refusal is not lost.
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].error, "więcej niż 10000 segmentów w komunikacie");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
