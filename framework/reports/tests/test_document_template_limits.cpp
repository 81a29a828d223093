// What a document template may cost and what a filled one holds: a part
// that inflates far beyond its packed size, or whose tree would dwarf its
// text, is refused before it is parsed; a template within the limits is
// filled in memory bounded by its part; every value written into an ODT or
// DOCX leaves XML a strict parser accepts.
#include "QelDocumentTemplates.h"

#include "QelErrors.h"
#include "QelZip.h"
#include "../../core/tests/support/PeakMemory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qel;

const char* const kOdtHead =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>)";
const char* const kOdtTail = "</office:text></office:body></office:document-content>";
const char* const kDocxHead =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
const char* const kDocxTail = "</w:body></w:document>";

// What differs between the two formats, so that one test body can loop over both. A complete part
// is head, then a body, then tail, packed under the name in entry; the extension goes on both the
// template's and the result's file name.
struct Kind {
    const char* name;
    const char* extension;
    const char* entry;
    const char* head;
    const char* tail;
    const char* emptyParagraph;
};
const Kind kOdt{"ODT", ".odt", "content.xml", kOdtHead, kOdtTail, "<text:p/>"};
const Kind kDocx{"DOCX", ".docx", "word/document.xml", kDocxHead, kDocxTail, "<w:p/>"};

// Answers every bookmark name with a value, so a refusal seen by a test cannot come from a missing
// one.
const BookmarkLookup kAnyValue = [](const std::string&) { return std::optional<std::string>("x"); };

class TemplateLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files, which TearDown would otherwise delete.
        dir = std::filesystem::temp_directory_path() / ("qel_tpl_limits_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // The template is made in a child process, so that building the huge
    // part costs this process nothing.
    std::string MakeInChild(const std::string& name, const Kind& kind, const std::function<std::string()>& body)
    {
        const std::string path = Path(name + kind.extension);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The stream is a temporary, destroyed at the end of this statement, so the file is
            // flushed and closed before the child leaves.
            std::ofstream(path, std::ios::binary) << PackBytes(kind.entry, kind.head + body() + kind.tail);
            // _Exit runs no exit handlers and no static destructors; with a plain exit the child
            // would run those inherited from the test process and could print its buffered output
            // a second time.
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal fails the first half, one that ended with an error the
        // second. The expectation only records the failure, and the path is returned either way.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return path;
    }

    static std::string Unpacked(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return UnpackSingleEntry(ss.str()).value_or("");
    }

    // What filling the template raised, and the growth of the peak memory.
    struct Refusal {
        std::string message;
        std::size_t growth = 0;
    };
    // The error is caught inside the measured call, so the peak covers the whole attempt up to the
    // refusal. A template that is filled after all leaves "(filled)" as the message, which no
    // expected pattern matches. Exceptions other than Error are let through.
    Refusal Refuse(const std::string& tpl, const Kind& kind)
    {
        Refusal r;
        r.growth = qeltest::PeakGrowth([&] {
            try {
                FillDocumentTemplate(tpl, Path(std::string("wynik") + kind.extension), kAnyValue);
                r.message = "(filled)";
            } catch (const Error& e) {
                r.message = e.what();
            }
        });
        return r;
    }

    std::filesystem::path dir;
};

// Appends whole copies only, so the result may pass the wanted size by less than one piece: a
// 9-byte piece and 10 bytes give 18. The reserve covers that excess and spares the loop any
// reallocation. The piece must not be empty, or the loop would never end.
std::string Repeated(const std::string& piece, std::size_t bytes)
{
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

// 60 MB of empty paragraphs pack into well under 100 KB.
TEST_F(TemplateLimits, APartThatInflatesAHundredfoldIsRefusedBeforeItIsInflated)
{
    for (const Kind& kind : {kOdt, kDocx}) {
        SCOPED_TRACE(kind.name);
        // The size is 62,914,560 bytes; with the 6-byte DOCX paragraph that makes 10,485,760 of
        // them.
        const std::string tpl =
            MakeInChild("bomba", kind, [&] { return Repeated(kind.emptyParagraph, 60u * 1024u * 1024u); });
        const std::size_t input = std::filesystem::file_size(tpl);
        // Proves the input is what the test needs: below 128 KB packed against 60 MB inflated is a
        // ratio of at least 480.
        EXPECT_LT(input, 128u * 1024u);
        const Refusal r = Refuse(tpl, kind);
        const std::size_t growth = r.growth;
        // Only the two numbers are left open in the pattern. The doubled backslashes make the
        // outer parentheses literal.
        EXPECT_TRUE(std::regex_match(r.message, std::regex("Uszkodzony szablon dokumentu " + tpl + ": część " +
                                                            kind.entry +
                                                            " po rozpakowaniu jest za duża \\([0-9]+ bajtów z [0-9]+\\)")))
            << r.message;
        // Refused from the archive's directory: the file and a few pages.
        EXPECT_LT(growth, 4 * input + 4u * 1024u * 1024u);
        // A refusal leaves no document behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(Path(std::string("wynik") + kind.extension)));
    }
}

// Paragraphs with random identifiers pack only a few times, but their tree
// would take about twenty times the text.
TEST_F(TemplateLimits, APartWhoseTreeWouldDwarfItsTextIsRefusedBeforeItIsParsed)
{
    for (const Kind& kind : {kOdt, kDocx}) {
        SCOPED_TRACE(kind.name);
        const std::string tpl = MakeInChild("drzewo", kind, [&] {
            // A fixed seed gives the same body for both kinds and on every run. The random digits
            // keep the packing ratio low, so it is the limit on elements that refuses the part and
            // not the one on inflated size.
            std::mt19937 random(7);
            std::string body;
            char piece[64];
            while (body.size() < 15u * 1024u * 1024u) {
                // Each piece is 21 bytes long, so 15 MB take 748,983 elements with one attribute
                // each.
                std::snprintf(piece, sizeof piece, "<x:p x:a=\"%08x\"/>", static_cast<unsigned>(random()));
                body += piece;
            }
            return body;
        });
        const std::size_t input = std::filesystem::file_size(tpl);
        const Refusal r = Refuse(tpl, kind);
        const std::size_t growth = r.growth;
        EXPECT_TRUE(std::regex_match(r.message, std::regex("Uszkodzony szablon dokumentu " + tpl + ": część " +
                                                            kind.entry +
                                                            " ma zbyt wiele elementów \\([0-9]+ elementów, "
                                                            "[0-9]+ atrybutów\\)")))
            << r.message;
        // The packed file and the inflated part, nothing of a tree.
        EXPECT_LT(growth, 2 * input + 15u * 1024u * 1024u + 8u * 1024u * 1024u);
    }
}

// An ordinary long document: numbered paragraphs with a bookmark in each,
// filled in memory bounded by its part and in time linear in it.
TEST_F(TemplateLimits, ALongTemplateIsFilledWithinTwentyTimesItsPartAndInLinearTime)
{
    for (const Kind& kind : {kOdt, kDocx}) {
        SCOPED_TRACE(kind.name);
        std::string body;
        const bool odt = std::string(kind.name) == "ODT";
        // The counter gives each bookmark a name of its own, and in DOCX an id of its own, so
        // every start has exactly one matching end.
        for (int i = 0; body.size() < 4u * 1024u * 1024u; ++i) {
            const std::string n = std::to_string(i);
            body += odt ? "<text:p>Akapit " + n + " opisu wizyty pacjenta: <text:bookmark-start text:name=\"P_" + n +
                              "\"/>stare<text:bookmark-end text:name=\"P_" + n + "\"/></text:p>"
                        : "<w:p><w:r><w:t>Akapit " + n + " opisu wizyty pacjenta: </w:t></w:r><w:bookmarkStart w:id=\"" +
                              n + "\" w:name=\"P_" + n + "\"/><w:r><w:t>stare</w:t></w:r><w:bookmarkEnd w:id=\"" + n +
                              "\"/></w:p>";
        }
        // The inflated size of the part, taken while the body still exists; the memory bound below
        // is a multiple of it.
        const std::size_t part = body.size() + std::string(kind.head).size() + std::string(kind.tail).size();
        const std::string tpl = Path(std::string("dlugi") + kind.extension);
        std::ofstream(tpl, std::ios::binary) << PackBytes(kind.entry, kind.head + body + kind.tail);
        body.clear();
        // clear() keeps the capacity; this asks for it to be given back, so that the 4 MB text is
        // not held while the filling is measured.
        body.shrink_to_fit();
        int filled = 0;
        const auto start = std::chrono::steady_clock::now();
        const std::size_t growth = qeltest::PeakGrowth([&] {
            filled = FillDocumentTemplate(tpl, Path(std::string("wynik") + kind.extension),
                                          [](const std::string&) { return std::optional<std::string>("nowe"); });
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A paragraph takes about 140 bytes in ODT and 173 in DOCX, so 4 MB hold roughly 30,000
        // and 24,000 bookmarks. The check makes sure that the memory and time below were measured
        // on that many real fills.
        EXPECT_GT(filled, 20000);
        EXPECT_LT(growth, 20 * part);
        RecordProperty(std::string("peak_growth_per_part_byte_") + kind.name,
                       std::to_string(static_cast<double>(growth) / part));
        // Each bookmark finds its end at once, not by a walk over all of them.
        EXPECT_LT(seconds, 20.0) << filled << " bookmarks";
        const std::string result = Unpacked(Path(std::string("wynik") + kind.extension));
        // In both formats the old word stands directly between two tags, so one bookmark left
        // unfilled would be found here.
        EXPECT_EQ(result.find(">stare<"), std::string::npos);
    }
}

// A value as the lookup returns it, and the text expected in its place before XML escaping, which
// the test applies itself.
struct Dirty {
    const char* name;
    std::string value;
    std::string kept;   // what the document holds
};

// Control characters that XML 1.0 forbids are dropped, while tab, line feed and 0x7F stay. Each
// byte that is not part of valid UTF-8 becomes one U+FFFD (EF BF BD), so the three bytes of a
// surrogate give three. U+FFFE and U+FFFF are valid UTF-8 but not allowed in XML, and are dropped.
// Literals are split after a hex escape because it would swallow a following hex digit, and the
// value with a NUL inside needs an explicit length.
const std::vector<Dirty> kDirty = {
    {"ControlCharacters", std::string("A\x01" "B\x0b" "C\x1f" "D\x7f" "E", 9), "ABCD\x7f" "E"},
    {"TabAndLineBreaksStay", "a\tb\nc", "a\tb\nc"},
    {"NulInside", std::string("przed\0po", 8), "przedpo"},
    {"LoneContinuationByte", "Zaj\x80" "c", "Zaj\xEF\xBF\xBD" "c"},
    {"CutSequence", "Kra\xC5", "Kra\xEF\xBF\xBD"},
    {"Latin2NotUtf8", "\xA3\xF3" "d\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD" "d\xEF\xBF\xBD"},
    {"OverlongSlash", "a\xC0\xAF" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
    {"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"NonCharacters", "x\xEF\xBF\xBEy\xEF\xBF\xBFz", "xyz"},
    {"PolishLettersStay", "Żółć & <ą>", "Żółć & <ą>"},
};

// True only when the command ran and ended with status 0. What it printed, errors included, is
// appended to output for the failure message; where xmllint is not installed the shell's own
// complaint lands there.
bool XmllintAccepts(const std::string& file, std::string& output)
{
    const std::string command = "xmllint --noout '" + file + "' 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return false;
    char buffer[512];
    // Reading to the end lets the command finish writing before pclose waits for it and returns
    // its status.
    while (std::fgets(buffer, sizeof buffer, p))
        output += buffer;
    return ::pclose(p) == 0;
}

TEST_F(TemplateLimits, FilledPartsStayValidXmlWhateverTheValues)
{
    // ODT has two shapes of bookmark: a range with old text to replace, and a single point after
    // which the value is inserted. Both get the same value, so ODT counts 2 filled and DOCX 1.
    const std::string odtBody = R"(<text:p><text:bookmark-start text:name="P_A"/>x<text:bookmark-end text:name="P_A"/></text:p>)"
                                R"(<text:p><text:bookmark text:name="P_B"/></text:p>)";
    const std::string docxBody = R"(<w:p><w:bookmarkStart w:id="0" w:name="P_A"/><w:r><w:t>x</w:t></w:r>)"
                                 R"(<w:bookmarkEnd w:id="0"/></w:p>)";
    for (const Kind& kind : {kOdt, kDocx}) {
        const bool odt = std::string(kind.name) == "ODT";
        const std::string tpl = Path(std::string("wzor") + kind.extension);
        std::ofstream(tpl, std::ios::binary) << PackBytes(kind.entry, kind.head + (odt ? odtBody : docxBody) + kind.tail);
        for (const Dirty& d : kDirty) {
            SCOPED_TRACE(std::string(kind.name) + ": " + d.name);
            const std::string out = Path(std::string("wynik") + kind.extension);
            const int filled =
                FillDocumentTemplate(tpl, out, [&](const std::string&) { return std::optional<std::string>(d.value); });
            EXPECT_EQ(filled, odt ? 2 : 1);
            const std::string part = Path(std::string("czesc_") + kind.name + ".xml");
            // xmllint reads a file, so the part is taken out of the archive first; binary mode
            // keeps its bytes as they were written.
            std::ofstream(part, std::ios::binary) << Unpacked(out);
            std::string lint;
            EXPECT_TRUE(XmllintAccepts(part, lint)) << lint;
            // The value as the document holds it, read back by the same parser.
            const std::string held = Unpacked(out);
            std::string escaped;
            for (char c : d.kept) {
                if (c == '&') escaped += "&amp;";
                else if (c == '<') escaped += "&lt;";
                else if (c == '>') escaped += "&gt;";
                else escaped += c;
            }
            // One unbroken string, so it also proves that the old x is gone: in ODT the value
            // touches the bookmark tags on both sides. In DOCX the text element must ask for its
            // white space to be preserved.
            const std::string expected = odt ? "<text:bookmark-start text:name=\"P_A\"/>" + escaped +
                                                   "<text:bookmark-end text:name=\"P_A\"/></text:p><text:p>"
                                                   "<text:bookmark text:name=\"P_B\"/>" + escaped + "</text:p>"
                                             : "<w:t xml:space=\"preserve\">" + escaped + "</w:t>";
            EXPECT_NE(held.find(expected), std::string::npos) << held;
        }
    }
}

} // namespace
