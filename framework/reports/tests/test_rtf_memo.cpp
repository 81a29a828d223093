// The rich-text memo of printouts: paragraphs, bold, italics and Polish
// letters out of RTF, other control words skipped; printed into a PDF.
#include "QelRtfMemo.h"

#include "QelClientDataSet.h"
#include "QelReportEngine.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace qel;

// "Bold:italic" marks per run, paragraphs joined by "|".
std::string Opis(const std::string& memo)
{
    // The result shows where runs begin and end: "b ", a nested "c" and " d" come out as "*b
    // **_c*_* d*", so runs wrongly merged or split change the string.
    std::string out;
    bool first = true;
    for (const RtfAkapit& a : AkapityRtf(memo)) {
        // The separator goes before each paragraph but the first, so an empty paragraph in the
        // middle shows as "||".
        if (!first)
            out += "|";
        first = false;
        for (const RtfFragment& f : a) {
            // The same mark opens and closes a run and is not mirrored: bold italics give "*_x*_".
            const char* mark = f.Pogrubienie && f.Kursywa ? "*_" : f.Pogrubienie ? "*" : f.Kursywa ? "_" : "";
            out += std::string(mark) + f.Tekst + mark;
        }
    }
    return out;
}

// The memos are compared in the notation of Opis, so one string checks text, formatting and
// paragraph breaks together.
TEST(RtfMemo, ParagraphsBoldItalicsAndPolishLetters)
{
    const char* naglowek = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Tahoma;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Msftedit 5.41;}"
                           "\\viewkind4\\uc1\\pard\\lang1045\\f0\\fs16 ";
    // Most cases end in \par and still expect no empty last paragraph: the mark closes a paragraph
    // and does not open another.
    struct Case {
        const char* name;
        std::string memo;
        const char* expected;
    } cases[] = {
        {"plain paragraphs", std::string(naglowek) + "Morfologia w normie\\par OB 12\\par }",
         "Morfologia w normie|OB 12"},
        {"bold and italics switched on and off", std::string(naglowek) + "Wynik: \\b dodatni\\b0 , \\i patrz\\i0  opis\\par }",
         "Wynik: *dodatni*, _patrz_ opis"},
        {"group keeps its formatting to itself", std::string(naglowek) + "a {\\b b {\\i c} d} e\\par }",
         "a *b **_c*_* d* e"},
        {"plain resets", std::string(naglowek) + "\\b\\i x\\plain y\\par }", "*_x*_y"},
        {"Windows-1250 letters", std::string(naglowek) + "\\'b9\\'e6\\'ea\\'b3\\'f1\\'f3\\'9c\\'9f\\'bf \\'a5\\'a3\\'8c\\'af\\par }",
         "ąćęłńóśźż ĄŁŚŻ"},
        {"unicode letters with their fallbacks", std::string(naglowek) + "\\u380?\\u243?\\u322?w\\par }", "żółw"},
        {"escaped characters", std::string(naglowek) + "1 \\{a\\} \\\\ b\\par }", "1 {a} \\ b"},
        {"empty paragraph kept inside", std::string(naglowek) + "a\\par\\par b\\par }", "a||b"},
        {"colour, size and unknown words skipped", std::string(naglowek) + "\\cf1\\fs28\\ul\\foo7 Tekst\\cf0\\par }",
         "Tekst"},
        {"pictures and other destinations skipped",
         std::string(naglowek) + "A{\\pict\\pngblip 89504e47}{\\*\\bkmkstart x}B\\par }", "AB"},
        {"not RTF: one paragraph per line", "Linia 1\r\nLinia 2\n", "Linia 1|Linia 2"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Opis(c.memo), c.expected) << c.name;
}

// The text holds characters special in HTML, which must come out as entities while the tags for
// bold and italics stay real ones.
TEST(RtfMemo, HtmlCarriesTheFormattingAndEscapesText)
{
    const QString html = RtfMemoHtml("{\\rtf1 \\b <tag>\\b0  & \\i x\\i0\\par}");
    EXPECT_EQ(html, QStringLiteral("<p style=\"margin:0\"><b>&lt;tag&gt;</b> &amp; <i>x</i></p>"));
}

// Created on first use and kept until the process ends; the static argc and argv must live as
// long.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// Reads the PDF back as UTF-8 text through the pdftotext program, whose last argument "-" sends
// the result to the pipe. An empty string comes back when the pipe cannot be opened.
std::string PdfText(const std::string& file)
{
    const std::string cmd = "pdftotext -enc UTF-8 '" + file + "' -";
    FILE* p = popen(cmd.c_str(), "r");
    std::string all;
    if (!p)
        return all;
    char buf[4096];
    size_t n;
    // Only the n bytes just read are appended, as the buffer is not zero-terminated.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        all.append(buf, n);
    pclose(p);
    return all;
}

TEST(RtfMemo, RichTextObjectPrintsTheMemoIntoThePdf)
{
    App();
    // The check needs an outside program, so without it the test is skipped and does not fail.
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext missing";
    // Deletes itself with its contents at the end of the test, so the PDF has to be read before
    // that.
    QTemporaryDir dir;
    TQelClientDataSet ds;
    ds.AddField("WynikiBadan", TFieldType::ftMemo);
    ds.CreateDataSet();
    ds.Append();
    // The word "właściwy" is written with two \' codes, so its letters pass through decoding,
    // printing and reading back.
    ds.FieldByName("WynikiBadan")
        .SetAsString("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 RTG klatki: \\b bez zmian\\b0\\par "
                     "USG jamy brzusznej: \\i w\\'b3a\\'9cciwy obraz\\i0\\par}");
    ds.Post();
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(R"({"bands": {"masterData": {"dataset": "Wizyty", "height": 30,
        "objects": [{"type": "text", "text": "Badania dodatkowe", "width": 60, "height": 5},
                    {"type": "rtf", "source": "[Wizyty.WynikiBadan]", "y": 6, "width": 150, "height": 20}]}}})"));
    engine.AddDataSet("Wizyty", &ds);
    const auto report = engine.Prepare();
    const std::string pdf = dir.filePath("rtf.pdf").toStdString();
    report.ExportPdf(pdf);
    const std::string text = PdfText(pdf);
    // Each expected line joins plain and formatted runs, which must stay on one line in the PDF.
    for (const char* expected : {"Badania dodatkowe", "RTG klatki: bez zmian", "USG jamy brzusznej: właściwy obraz"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- in ---\n" << text;
    // Neither control words nor the font table may reach the printed page.
    EXPECT_EQ(text.find("ansicpg"), std::string::npos);
    EXPECT_EQ(text.find("Arial"), std::string::npos);
}

} // namespace
