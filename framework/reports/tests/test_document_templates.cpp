#include "QelDocumentTemplates.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelZip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace qel;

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
    EXPECT_NE(NowyPlikRoboczy("O"), file);
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("qel_tpl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        patient.AddField("NAZWISKO", TFieldType::ftString, 40);
        patient.AddField("IMIE", TFieldType::ftString, 40);
        patient.CreateDataSet();
        patient.Append();
        patient.FieldByName("NAZWISKO").SetAsString("Żółkiewska");
        patient.FieldByName("IMIE").SetAsString("Łucja & <Ania>");
        patient.Post();
        visit.AddField("DATA", TFieldType::ftString, 10);
        visit.CreateDataSet();
        visit.Append();
        visit.FieldByName("DATA").SetAsString("2026-12-17");
        visit.Post();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& entry, const std::string& xml)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << PackBytes(entry, xml);
        return path;
    }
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
    RegisterDocumentDataSet(visitObject, "r", r);
    const int filled = FillDocumentTemplate(tpl, out, VisitBookmarks(visitObject));
    EXPECT_EQ(filled, 3);
    const std::string result = Read(out);
    EXPECT_NE(result.find(R"(<text:bookmark-start text:name="P_NAZWISKO"/>Żółkiewska<text:bookmark-end)"), std::string::npos) << result;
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
    EXPECT_EQ(FillDocumentTemplate(tpl, out, DataSetBookmarks({{"p", &patient}})), 1);
    const std::string result = Read(out);
    EXPECT_NE(result.find(R"(<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Żółkiewska</w:t></w:r><w:bookmarkEnd w:id="0"/>)"),
              std::string::npos) << result;
    EXPECT_EQ(result.find("stary"), std::string::npos);
    EXPECT_EQ(result.find(">tekst<"), std::string::npos);
    EXPECT_NE(result.find(">zostaje<"), std::string::npos);
}

TEST_F(TemplateTest, DamagedOrUnsupportedTemplatesAreRefused)
{
    const std::string notZip = (dir / "zly.odt").string();
    std::ofstream(notZip) << "to nie zip";
    struct Case { std::string file; const char* fragment; };
    const std::vector<Case> cases = {
        {notZip, "to nie jest archiwum zip"},
        {Write("bez.odt", "inne.xml", "<a/>"), "brak content.xml"},
        {Write("zlyxml.docx", "word/document.xml", "<w:document"), "błędny XML"},
        {Write("wzor.rtf", "content.xml", "<a/>"), "Nieobsługiwany rodzaj szablonu"},
    };
    const std::string out = (dir / "wynik.odt").string();
    for (const auto& c : cases) {
        try {
            FillDocumentTemplate(c.file, out, [](const std::string&) { return std::optional<std::string>("x"); });
            ADD_FAILURE() << c.file;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(out)) << c.file;
    }
}

}  // namespace
