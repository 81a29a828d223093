/*
 * Checks the mapping between file names and one-letter content kinds, and the filling of bookmarks
 * in ODT, DOCX and RTF templates. The template tests share a temporary directory and two one-row
 * datasets: a template is written there, filled into a second file, and the result is read back
 * and searched for what had to change and what had to stay. Templates that are damaged, or whose
 * archive repeats a name, must raise an Error and leave no output. RTF results are also run
 * through a small decoder, so the comparison is with the text a reader would see and not just with
 * the escapes.
 */
#include "QelDocumentTemplates.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelZip.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using namespace qel;

// The case of the extension does not matter, and an unknown or missing one gives "B". Only the
// last component of the path counts: the dot in /katalog.pdf/plik belongs to a directory, so the
// answer is "B" and not "P".
TEST(ContentKindsTest, ExtensionToKind)
{
    struct Case { const char* file; const char* kind; };
    const Case cases[] = {
        {"a.bmp", "B"}, {"a.JPG", "G"}, {"a.jpeg", "G"}, {"a.gif", "0"}, {"a.png", "1"}, {"a.tif", "5"},
        {"a.tiff", "6"}, {"a.emf", "7"}, {"a.wmf", "8"}, {"a.rtf", "R"}, {"a.doc", "W"}, {"a.DOCX", "W"},
        {"a.odt", "O"}, {"a.xls", "E"}, {"a.xlsx", "E"}, {"a.pdf", "P"}, {"a.dcm", "D"}, {"a.avi", "A"},
        {"a.wmv", "V"}, {"a.mpg", "M"}, {"a.mpeg", "N"}, {"a.txt", "B"}, {"bez_rozszerzenia", "B"},
        {"/katalog.pdf/plik", "B"}, {"C:\\Dokumenty\\skan.PNG", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZawartoscPliku(c.file), c.kind) << c.file;
}

// This is not an exact inverse of the other direction: a.DOCX gives "W", but "W" gives .doc.
// Letters are case-sensitive here, so "r" has no extension although "R" has, and an unknown or
// empty kind gives an empty string.
TEST(ContentKindsTest, KindToExtension)
{
    struct Case { const char* kind; const char* ext; };
    const Case cases[] = {
        {"R", ".rtf"}, {"W", ".doc"}, {"O", ".odt"}, {"E", ".xls"}, {"P", ".pdf"}, {"G", ".jpg"}, {"B", ".bmp"},
        {"0", ".gif"}, {"1", ".png"}, {"2", ".jpg"}, {"3", ".jpeg"}, {"4", ".bmp"}, {"5", ".tif"}, {"6", ".tiff"},
        {"7", ".emf"}, {"8", ".wmf"}, {"D", ".dcm"}, {"A", ".avi"}, {"V", ".wmv"}, {"M", ".mpg"}, {"N", ".mpeg"},
        {"X", ""}, {"", ""}, {"r", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ContentKindExtension(c.kind), c.ext) << c.kind;
    const std::string file = NowyPlikRoboczy("O");
    EXPECT_NE(file.find("_dokument.odt"), std::string::npos);
    // Two calls for the same kind must give different names, so that two working documents never
    // share a file.
    EXPECT_NE(NowyPlikRoboczy("O"), file);
}

// Gives each test a fresh directory and two datasets positioned on one row. The patient has no
// PESEL or BRAK field, and the tests rely on that for bookmarks that must stay unfilled.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("qel_tpl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        patient.AddField("NAZWISKO", TFieldType::ftString, 40);
        patient.AddField("IMIE", TFieldType::ftString, 40);
        // The fields are declared before the dataset is created, and the row's values are set
        // between Append and Post.
        patient.CreateDataSet();
        patient.Append();
        patient.FieldByName("NAZWISKO").SetAsString("Żółkiewska");
        // The ampersand and angle brackets must be escaped in XML but are ordinary text in RTF, so
        // one value tests both writers.
        patient.FieldByName("IMIE").SetAsString("Łucja & <Ania>");
        patient.Post();
        visit.AddField("DATA", TFieldType::ftString, 10);
        visit.CreateDataSet();
        visit.Append();
        visit.FieldByName("DATA").SetAsString("2026-12-17");
        visit.Post();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Makes an archive with a single entry. The file name and the entry name are independent,
    // which lets a test pair an extension with the wrong part.
    std::string Write(const std::string& name, const std::string& entry, const std::string& xml)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << PackBytes(entry, xml);
        return path;
    }
    // An archive that cannot be unpacked reads as an empty string, so a search for expected text
    // fails instead of throwing.
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return UnpackSingleEntry(ss.str()).value_or("");
    }

    std::filesystem::path dir;
    TQelClientDataSet patient, visit;
};

TEST_F(TemplateTest, OdtBookmarksAreFilledFromTheRegisteredDatasets)
{
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>
<text:p>Pacjent: <text:bookmark-start text:name="P_NAZWISKO"/>XXX<text:span>YY</text:span><text:bookmark-end text:name="P_NAZWISKO"/> <text:bookmark text:name="P_IMIE"/></text:p>
<text:p>Data: <text:bookmark-start text:name="R_DATA"/>dd<text:bookmark-end text:name="R_DATA"/></text:p>
<text:p>Brak pola: <text:bookmark-start text:name="P_PESEL"/>zostaje<text:bookmark-end text:name="P_PESEL"/></text:p>
<text:p>Brak zbioru: <text:bookmark-start text:name="Q_X"/>też<text:bookmark-end text:name="Q_X"/></text:p>
<text:p>Bez litery: <text:bookmark-start text:name="Zakladka"/>bez zmian<text:bookmark-end text:name="Zakladka"/></text:p>
</office:text></office:body></office:document-content>)";
    const std::string tpl = Write("wzor.odt", "content.xml", xml);
    const std::string out = (dir / "wynik.odt").string();
    TQelOpenDataObject visitObject;
    DocumentDataSetObject p(&patient), r(&visit);
    RegisterDocumentDataSet(visitObject, "P", p);
    // Registered in lower case while the bookmark is R_DATA: the letter is matched without regard
    // to case.
    RegisterDocumentDataSet(visitObject, "r", r);
    const int filled = FillDocumentTemplate(tpl, out, VisitBookmarks(visitObject));
    // Filled are P_NAZWISKO, P_IMIE and R_DATA. P_PESEL names a field the dataset lacks, Q_X a
    // dataset nobody registered, and Zakladka has no letter prefix; these three keep their old
    // text and are not counted.
    EXPECT_EQ(filled, 3);
    const std::string result = Read(out);
    // The value stands directly before the end tag, so both the plain XXX and the nested span with
    // YY were replaced.
    EXPECT_NE(result.find(R"(<text:bookmark-start text:name="P_NAZWISKO"/>Żółkiewska<text:bookmark-end)"), std::string::npos) << result;
    // A point bookmark has no old text; its value goes right after it.
    EXPECT_NE(result.find(R"(<text:bookmark text:name="P_IMIE"/>Łucja &amp; &lt;Ania&gt;)"), std::string::npos) << result;
    EXPECT_NE(result.find("2026-12-17"), std::string::npos);
    EXPECT_EQ(result.find("XXX"), std::string::npos);
    EXPECT_EQ(result.find("YY"), std::string::npos);
    EXPECT_NE(result.find(">zostaje<"), std::string::npos);
    EXPECT_NE(result.find(">też<"), std::string::npos);
    EXPECT_NE(result.find(">bez zmian<"), std::string::npos);
    EXPECT_EQ(Read(tpl), xml) << "the template itself is untouched";
}

TEST_F(TemplateTest, DocxBookmarkKeepsTheRunFormatting)
{
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:r><w:t>Pacjent: </w:t></w:r><w:bookmarkStart w:id="0" w:name="P_NAZWISKO"/><w:r><w:rPr><w:b/></w:rPr><w:t>stary</w:t></w:r><w:r><w:t>tekst</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>
<w:p><w:bookmarkStart w:id="1" w:name="P_BRAK"/><w:r><w:t>zostaje</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p>
</w:body></w:document>)";
    const std::string tpl = Write("wzor.docx", "word/document.xml", xml);
    const std::string out = (dir / "wynik.docx").string();
    // Only P_NAZWISKO counts; the dataset has no field BRAK, so the other bookmark keeps its text.
    EXPECT_EQ(FillDocumentTemplate(tpl, out, DataSetBookmarks({{"p", &patient}})), 1);
    const std::string result = Read(out);
    // The value takes over the first run with its bold property. The bookmark end follows at once,
    // so the second run is removed whole and not left empty.
    EXPECT_NE(result.find(R"(<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Żółkiewska</w:t></w:r><w:bookmarkEnd w:id="0"/>)"),
              std::string::npos) << result;
    EXPECT_EQ(result.find("stary"), std::string::npos);
    EXPECT_EQ(result.find(">tekst<"), std::string::npos);
    EXPECT_NE(result.find(">zostaje<"), std::string::npos);
}

// Each file breaks a different check: not an archive, an archive without the main part, a part cut
// short, an unsupported extension on a sound archive, an archive named .rtf, and a file that does
// not exist. The fragments tie each refusal to its own reason.
TEST_F(TemplateTest, DamagedOrUnsupportedTemplatesAreRefused)
{
    const std::string notZip = (dir / "zly.odt").string();
    std::ofstream(notZip) << "to nie zip";
    struct Case { std::string file; const char* fragment; };
    // The Write calls run while the table is built, so all the files exist before the first case.
    const std::vector<Case> cases = {
        {notZip, "to nie jest archiwum zip"},
        {Write("bez.odt", "inne.xml", "<a/>"), "brak content.xml"},
        {Write("zlyxml.docx", "word/document.xml", "<w:document"), "błędny XML"},
        {Write("wzor.txt", "content.xml", "<a/>"), "Nieobsługiwany rodzaj szablonu"},
        {Write("spakowany.rtf", "content.xml", "<a/>"), "to nie jest plik RTF"},
        {(dir / "brak.rtf").string(), "Nie można odczytać szablonu"},
    };
    const std::string out = (dir / "wynik.odt").string();
    for (const auto& c : cases) {
        try {
            // The lookup has a value for every name, so only the template itself can be the cause
            // of an error.
            FillDocumentTemplate(c.file, out, [](const std::string&) { return std::optional<std::string>("x"); });
            ADD_FAILURE() << c.file;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        // All cases share one output name, which works because none of them may create it.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.file;
    }
}

namespace {

// The checksum that zip headers carry, computed bit by bit. It starts from all ones and is
// inverted at the end, so empty data gives 0, and "123456789" gives 0xCBF43926.
std::uint32_t Crc32(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    // The bytes are taken as unsigned: a negative char would be sign-extended and disturb the
    // upper 24 bits.
    for (unsigned char c : data) {
        crc ^= c;
        // The subtraction turns the lowest bit into a mask, all ones for 1 and zero for 0, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The number as that many bytes, lowest first, as zip stores its fields: Le(20, 2) gives 14 00.
// Higher bits that do not fit are dropped, and bytes may be at most 4, the width of the value.
std::string Le(std::uint32_t v, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A zip of stored entries written as given, names repeated where asked
// (no library writes such an archive).
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The local headers with their data and the central directory grow side by side and are joined
    // at the end.
    std::string body, directory;
    for (const auto& [name, data] : entries) {
        // Taken before the entry is appended, so it points at the entry's own local header. After
        // a first entry with an 8-byte name and 39 bytes of data the next offset is 30 + 8 + 39 =
        // 77.
        const std::uint32_t offset = static_cast<std::uint32_t>(body.size());
        // The 26 bytes that the local and the central header have in common, from the version
        // needed to the length of the extra field. The method is 0, stored, so the packed and
        // unpacked sizes are the same number.
        const std::string common = Le(20, 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0x21, 2) + Le(Crc32(data), 4) +
                                   Le(static_cast<std::uint32_t>(data.size()), 4) +
                                   Le(static_cast<std::uint32_t>(data.size()), 4) +
                                   Le(static_cast<std::uint32_t>(name.size()), 2) + Le(0, 2);
        body += Le(0x04034b50, 4) + common + name + data;
        // The central header puts one more version field before the common block, and the comment
        // length, disk number, attributes and offset after it. The name comes last, with no extra
        // field or comment.
        directory += Le(0x02014b50, 4) + Le(20, 2) + common + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) +
                     Le(offset, 4) + name;
    }
    const auto n = static_cast<std::uint32_t>(entries.size());
    // The closing record gives the entry count twice, for this disk and in total, then the size of
    // the directory and where it starts. It starts right after the body, so its offset is the
    // body's size.
    return body + directory + Le(0x06054b50, 4) + Le(0, 2) + Le(0, 2) + Le(n, 2) + Le(n, 2) +
           Le(static_cast<std::uint32_t>(directory.size()), 4) + Le(static_cast<std::uint32_t>(body.size()), 4) +
           Le(0, 2);
}

} // namespace

// A template whose archive holds two entries of one name (the main part or
// any other) is refused, saying which, and no document is written; the same
// archive without the second entry is filled.
TEST_F(TemplateTest, TemplatesWithTwoEntriesOfOneNameAreRefused)
{
    const std::string odt = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>
<text:p><text:bookmark-start text:name="P_NAZWISKO"/>XXX<text:bookmark-end text:name="P_NAZWISKO"/></text:p>
</office:text></office:body></office:document-content>)";
    const std::string docx = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:bookmarkStart w:id="0" w:name="P_NAZWISKO"/><w:r><w:t>XXX</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>
</w:body></w:document>)";
    const std::string mimetype = "application/vnd.oasis.opendocument.text";
    // In every case the last entry is one half of the repeated pair, because the test removes it
    // with pop_back to get a sound archive. The style case has different contents and another
    // entry in between, so the repetition must be found by name alone.
    const struct {
        const char* name;
        const char* file;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* duplicate;
    } cases[] = {
        {"DOCX, two main parts", "dwa.docx",
         {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", docx}, {"word/document.xml", docx}},
         "word/document.xml"},
        {"ODT, two main parts", "dwa.odt", {{"mimetype", mimetype}, {"content.xml", odt}, {"content.xml", odt}},
         "content.xml"},
        {"ODT, two style parts", "style.odt",
         {{"mimetype", mimetype}, {"styles.xml", "<a/>"}, {"content.xml", odt}, {"styles.xml", "<b/>"}}, "styles.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tpl = (dir / c.file).string();
        const std::string out = (dir / (std::string("wynik_") + c.file)).string();
        std::ofstream(tpl, std::ios::binary) << StoredZip(c.entries);
        try {
            FillDocumentTemplate(tpl, out, DataSetBookmarks({{"p", &patient}}));
            ADD_FAILURE() << "filled";
        } catch (const Error& e) {
            // The whole message is compared, so it must name both the template and the repeated
            // entry.
            EXPECT_EQ(std::string(e.what()), "Uszkodzony szablon dokumentu " + tpl +
                                                 ": archiwum zawiera dwa wpisy o nazwie " + c.duplicate);
        }
        EXPECT_FALSE(std::filesystem::exists(out));
        auto single = c.entries;
        // The same archive, less the second entry, must now be filled under the same names, which
        // shows that the repetition was the only reason for the refusal.
        single.pop_back();
        std::ofstream(tpl, std::ios::binary) << StoredZip(single);
        EXPECT_EQ(FillDocumentTemplate(tpl, out, DataSetBookmarks({{"p", &patient}})), 1);
        EXPECT_TRUE(std::filesystem::exists(out));
    }
}

// A link planted at the document's name is replaced, its target never written.
TEST_F(TemplateTest, ALinkPlantedAtTheDocumentNameIsNotFollowed)
{
    // Neither template has a bookmark, and a document must be written all the same; ODT and RTF
    // are both tried.
    const std::string odt = Write("wzor_l.odt", "content.xml",
                                  R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"/>)");
    const std::string rtf = (dir / "wzor_l.rtf").string();
    std::ofstream(rtf, std::ios::binary) << R"({\rtf1 tekst})";
    for (const std::string& tpl : {odt, rtf}) {
        SCOPED_TRACE(tpl);
        const std::string victim = (dir / "cel.txt").string();
        std::ofstream(victim, std::ios::binary) << "nie ruszac";
        // The output takes the template's extension, so each format writes a file of its own kind.
        const std::filesystem::path out = dir / ("wynik_l" + std::filesystem::path(tpl).extension().string());
        // The link must be in place before filling. Creating it fails if the name is taken, which
        // is why each pass removes its output at the end.
        std::filesystem::create_symlink(victim, out);
        FillDocumentTemplate(tpl, out.string(), [](const std::string&) { return std::optional<std::string>("x"); });
        std::ifstream in(victim, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), "nie ruszac");
        // Both checks are needed: is_regular_file follows links, so a link to cel.txt would
        // satisfy it as well.
        EXPECT_FALSE(std::filesystem::is_symlink(out));
        EXPECT_TRUE(std::filesystem::is_regular_file(out));
        std::filesystem::remove(out);
    }
}

// Plain text of an RTF fragment: enough of the reader to check what a word
// processor would show (\uN with its fallback, \ucN, escapes, \line, \tab;
// {\* ...} destinations skipped).
std::string DecodeRtf(const std::string& r)
{
    std::u16string units;
    std::vector<int> uc{1};
    std::size_t i = 0;
    // Expects i on the opening brace and leaves it just after the matching closing one. A
    // backslash skips the next character too, so escaped braces do not change the depth.
    auto skipGroup = [&] {
        int depth = 0;
        for (; i < r.size(); ++i) {
            if (r[i] == '\\') { ++i; continue; }
            if (r[i] == '{') ++depth;
            if (r[i] == '}' && --depth == 0) { ++i; return; }
        }
    };
    // A \'hh escape takes four characters but counts as one fallback character.
    auto skipFallback = [&](int count) {
        for (int k = 0; k < count && i < r.size(); ++k) {
            if (r.compare(i, 2, "\\'") == 0) i += 4;
            else ++i;
        }
    };
    while (i < r.size()) {
        const char c = r[i];
        if (c == '{') {
            if (r.compare(i, 3, "{\\*") == 0) { skipGroup(); continue; }
            // A nested group starts with the setting of the group around it, and the closing brace
            // brings the outer setting back.
            uc.push_back(uc.back());
            ++i;
        } else if (c == '}') {
            // The bottom value is never removed, so a fragment that closes more groups than it
            // opens still has a setting to read.
            if (uc.size() > 1) uc.pop_back();
            ++i;
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks in RTF source are not text; only \line and \par produce one.
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i < r.size() && std::isalpha(static_cast<unsigned char>(r[i]))) {
                std::string word;
                while (i < r.size() && std::isalpha(static_cast<unsigned char>(r[i]))) word += r[i++];
                std::string param;
                if (i < r.size() && r[i] == '-') param += r[i++];
                while (i < r.size() && std::isdigit(static_cast<unsigned char>(r[i]))) param += r[i++];
                // A single space after a control word ends it and is not text; a second space
                // would be kept.
                if (i < r.size() && r[i] == ' ') ++i;
                if (word == "u") {
                    // Units above 32767 are written as negative numbers, and the cast wraps them
                    // back: -10179 becomes 0xD83D and -8704 becomes 0xDE00, together U+1F600.
                    units += static_cast<char16_t>(static_cast<std::uint16_t>(std::stoi(param)));
                    skipFallback(uc.back());
                } else if (word == "uc") {
                    // Changes the current group only; the value is dropped when that group closes.
                    uc.back() = std::stoi(param);
                } else if (word == "line" || word == "par") {
                    units += u'\n';
                } else if (word == "tab") {
                    units += u'\t';
                }
            } else if (i < r.size() && r[i] == '\'') {
                // Code pages are not decoded, so the character shows as a question mark. The
                // backslash is already passed, which leaves the quote and two digits to skip.
                units += u'?';
                i += 3;
            } else if (i < r.size()) {
                // An escaped backslash or brace stands for itself, and \~, the non-breaking space,
                // is read as an ordinary one.
                units += static_cast<char16_t>(r[i] == '~' ? ' ' : r[i]);
                ++i;
            }
        } else {
            units += static_cast<char16_t>(static_cast<unsigned char>(c));
            ++i;
        }
    }
    return QString::fromStdU16String(units).toStdString();
}

// The decoded text between a bookmark's start and end groups.
std::string RtfBookmarkText(const std::string& rtf, const std::string& name)
{
    const std::string start = "{\\*\\bkmkstart " + name + "}";
    const auto from = rtf.find(start);
    const auto to = rtf.find("{\\*\\bkmkend " + name + "}");
    // A lost or reversed bookmark gives a text that no test expects, so it cannot be mistaken for
    // one that is present but empty.
    if (from == std::string::npos || to == std::string::npos || to < from) return "<brak zakładki>";
    return DecodeRtf(rtf.substr(from + start.size(), to - from - start.size()));
}

// An RTF template is a plain text file and not an archive, so these tests write and read it
// directly. The directory and the datasets come from the base fixture.
class RtfTemplateTest : public TemplateTest {
protected:
    std::string WriteText(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(RtfTemplateTest, BookmarksAreFilledFromTheRegisteredDatasets)
{
    const std::string rtf = R"({\rtf1\ansi\ansicpg1250\uc1\deff0{\fonttbl{\f0 Arial;}}
\pard Pacjent: {\*\bkmkstart P_NAZWISKO}{\b XXX}\i YY{\*\bkmkend P_NAZWISKO}\i0  {\*\bkmkstart P_IMIE}{\*\bkmkend P_IMIE}\par
Data: {\*\bkmkstart R_DATA}\fs24dd{\*\bkmkend R_DATA}\fs20\par
Brak pola: {\*\bkmkstart P_PESEL}zostaje{\*\bkmkend P_PESEL}\par
Brak zbioru: {\*\bkmkstart Q_X}te\u380?{\*\bkmkend Q_X}\par
Bez litery: {\*\bkmkstart Zakladka}bez zmian{\*\bkmkend Zakladka}\par
})";
    const std::string tpl = WriteText("wzor.rtf", rtf);
    const std::string out = (dir / "wynik.rtf").string();
    TQelOpenDataObject visitObject;
    DocumentDataSetObject p(&patient), r(&visit);
    RegisterDocumentDataSet(visitObject, "P", p);
    RegisterDocumentDataSet(visitObject, "r", r);
    // The same three fields as in the ODT test are filled, and the same three kinds of bookmark
    // stay.
    EXPECT_EQ(FillDocumentTemplate(tpl, out, VisitBookmarks(visitObject)), 3);
    const std::string result = ReadText(out);

    struct Case { const char* bookmark; const char* text; };
    const Case cases[] = {
        {"P_NAZWISKO", "Żółkiewska"}, {"P_IMIE", "Łucja & <Ania>"}, {"R_DATA", "2026-12-17"},
        {"P_PESEL", "zostaje"},       {"Q_X", "też"},               {"Zakladka", "bez zmian"},
    };
    for (const auto& c : cases) EXPECT_EQ(RtfBookmarkText(result, c.bookmark), c.text) << c.bookmark << "\n" << result;
    // The old text's formatting stays with the new text.
    EXPECT_NE(result.find(R"({\*\bkmkstart P_NAZWISKO}{\b {\uc1 \u379?)"), std::string::npos) << result;
    // The old YY is gone but its \i stays, because the italics it turns on last until the \i0
    // after the bookmark.
    EXPECT_NE(result.find(R"(}\i {\*\bkmkend P_NAZWISKO})"), std::string::npos) << result;
    // The old text followed \fs24 without a space. The new one begins with a digit, so a space has
    // to be put in, or the reader would take \fs242026 as the font size.
    EXPECT_NE(result.find(R"(\fs24 2026-12-17{\*\bkmkend R_DATA})"), std::string::npos) << result;
    EXPECT_EQ(result.find("XXX"), std::string::npos);
    EXPECT_EQ(result.find("YY"), std::string::npos);
    EXPECT_TRUE(std::all_of(result.begin(), result.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        << "an RTF file is 7-bit text";
    EXPECT_EQ(ReadText(tpl), rtf) << "the template itself is untouched";
}

TEST_F(RtfTemplateTest, TextIsEscapedAndSurvivesTheRoundTrip)
{
    struct Case { std::string value; std::string escaped; std::string decoded; };
    const std::vector<Case> cases = {
        {"Kowalski", "Kowalski", "Kowalski"},
        {"a\\b{c}", R"(a\\b\{c\})", "a\\b{c}"},
        {"Łódź", R"({\uc1 \u321?\u243?d\u378?})", "Łódź"},
        {"Zażółć gęślą jaźń ŻÓŁĆ ĘĄŚŹŃ", "", "Zażółć gęślą jaźń ŻÓŁĆ ĘĄŚŹŃ"},
        {"€ 5", R"({\uc1 \u8364? 5})", "€ 5"},
        {"\xF0\x9F\x98\x80", R"({\uc1 \u-10179?\u-8704?})", "\xF0\x9F\x98\x80"},
        {"wiersz 1\r\nwiersz 2\nkoniec", R"(wiersz 1\line wiersz 2\line koniec)", "wiersz 1\nwiersz 2\nkoniec"},
        {"a\tb", R"(a\tab b)", "a\tb"},
        {"a\x01" "b", "ab", "ab"},
        {"z\xC5", R"({\uc1 z\u-3?})", "z\xEF\xBF\xBD"},
        {"", "", ""},
    };
    // \uc0 in the document: our text must not rely on the document's setting.
    const std::string tpl = WriteText("wzor.rtf", R"({\rtf1\ansi\uc0 {\*\bkmkstart X_A}\fs20 stary{\*\bkmkend X_A}})");
    const std::string out = (dir / "wynik.rtf").string();
    for (const auto& c : cases) {
        // The empty value is the exception: its empty escaped form is a real expectation and is
        // compared.
        if (!c.escaped.empty() || c.value.empty()) {
            EXPECT_EQ(RtfEscape(c.value), c.escaped) << c.value;
        }
        // The count is 1 for the empty value too: it clears the old text and still counts as a
        // fill.
        EXPECT_EQ(FillDocumentTemplate(tpl, out, [&](const std::string&) { return std::optional<std::string>(c.value); }), 1);
        EXPECT_EQ(RtfBookmarkText(ReadText(out), "X_A"), c.decoded) << c.value;
    }
}

TEST_F(RtfTemplateTest, RangesThatCannotBeFilledStay)
{
    // A_PARA spans a paragraph break, A_OBRAZ has a picture beside its text, A_ZEW has A_WEW
    // nested inside, A_ZNAKI is made up largely of escaped characters, and A_BEZKONCA has no end.
    const std::string rtf = R"({\rtf1\ansi
{\*\bkmkstart A_PARA}raz\par dwa{\*\bkmkend A_PARA}
{\*\bkmkstart A_OBRAZ}stary{\pict\pngblip 89504e47}{\*\bkmkend A_OBRAZ}
{\*\bkmkstart A_ZEW}x{\*\bkmkstart A_WEW}y{\*\bkmkend A_WEW}z{\*\bkmkend A_ZEW}
{\*\bkmkstart A_ZNAKI}a\{b\}\'b9\~c{\*\bkmkend A_ZNAKI}
{\*\bkmkstart A_BEZKONCA}sam\par
})";
    const std::string tpl = WriteText("wzor.rtf", rtf);
    const std::string out = (dir / "wynik.rtf").string();
    // Filled are A_OBRAZ, A_ZEW and A_ZNAKI. A_WEW does not count although the lookup offers a
    // value: its text goes with that of the outer range, and only its empty marks remain.
    EXPECT_EQ(FillDocumentTemplate(tpl, out, [](const std::string&) { return std::optional<std::string>("NOWY"); }), 3);
    const std::string result = ReadText(out);
    struct Case { const char* fragment; };
    const Case cases[] = {
        {R"({\*\bkmkstart A_PARA}raz\par dwa{\*\bkmkend A_PARA})"},
        {R"({\*\bkmkstart A_OBRAZ}NOWY{\pict\pngblip 89504e47}{\*\bkmkend A_OBRAZ})"},
        {R"({\*\bkmkstart A_ZEW}NOWY{\*\bkmkstart A_WEW}{\*\bkmkend A_WEW}{\*\bkmkend A_ZEW})"},
        {R"({\*\bkmkstart A_ZNAKI}NOWY{\*\bkmkend A_ZNAKI})"},
        {R"({\*\bkmkstart A_BEZKONCA}sam\par)"},
    };
    // The fragments include the marks, so they show that the picture and the nested bookmark
    // survive inside a filled range, and that the ranges that cannot be filled keep their text and
    // \par.
    for (const auto& c : cases) EXPECT_NE(result.find(c.fragment), std::string::npos) << c.fragment << "\n" << result;

    const std::string plain = R"({\rtf1\ansi Bez zak\u322?adek\par})";
    const std::string plainTpl = WriteText("bez.rtf", plain);
    // The output already holds the previous result and must be replaced. With no bookmark to fill,
    // the count is 0 and the document equals the template byte for byte.
    EXPECT_EQ(FillDocumentTemplate(plainTpl, out, [](const std::string&) { return std::optional<std::string>("x"); }), 0);
    EXPECT_EQ(ReadText(out), plain);
}

}  // namespace
