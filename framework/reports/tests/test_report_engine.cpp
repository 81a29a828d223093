/*
 * Drives the report engine from a JSON layout to finished pages, without a printout form. A test
 * parses a layout, registers datasets and variables under the names the layout uses, and calls
 * Prepare, which yields pages of positioned items. Some tests read these items directly, while
 * others export a PDF and read its text back with pdftotext. Expressions are checked through
 * Expand without preparing a report. The engine is given pointers to the datasets, so these are
 * declared before it and outlive it. Faulty layouts, names and barcode data are expected to raise
 * Error.
 */
#include "QelReportEngine.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using namespace qel;

// Creates the process's one QGuiApplication on the first call and returns the same one later. Qt
// allows only one at a time and keeps referring to argc and argv, which is why they are static.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Has to be set before the application is constructed, as Qt picks its platform plugin there.
    // A value already set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    // Makes the layouts under :/reports/ readable for ReadResource.
    qel::InitBuiltInReportResources();
    return *app;
}

std::string ReadResource(const char* path)
{
    QFile f(path);
    // A resource that cannot be opened gives an empty string and no error at this point.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Text of a PDF as pdftotext gives it, one string per page.
std::vector<std::string> PdfPages(const std::string& file)
{
    std::vector<std::string> pages;
    const std::string cmd = "pdftotext -layout -enc UTF-8 '" + file + "' -";
    FILE* p = popen(cmd.c_str(), "r");
    // Without a pipe the result is an empty list, which the callers notice through their check of
    // the page count.
    if (!p) return pages;
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
    pclose(p);
    std::string cur;
    for (char c : all) {
        // pdftotext ends a page with a form feed, so "A\fB\f" becomes the two pages A and B.
        if (c == '\f') { pages.push_back(cur); cur.clear(); }
        else cur += c;
    }
    // Text after the last form feed still counts as a page, but an empty rest does not, or the
    // count would be one too high.
    if (!cur.empty()) pages.push_back(cur);
    return pages;
}

// Judges by the exit status of the command. Tests that depend on the PDF text skip themselves when
// the tool is missing.
bool HavePdfToText() { return std::system("pdftotext -v > /dev/null 2>&1") == 0; }

// Defines the fields, creates the dataset and then posts one record per tuple. The fields must
// come before CreateDataSet, so ds has to be a fresh dataset. An empty list of rows leaves a valid
// dataset without records.
void FillList(TQelClientDataSet& ds, const std::vector<std::tuple<std::string, std::string, double>>& rows)
{
    ds.AddField("GRUPA", TFieldType::ftString, 40);
    ds.AddField("NAZWA", TFieldType::ftString, 80);
    ds.AddField("KWOTA", TFieldType::ftFloat);
    ds.CreateDataSet();
    for (const auto& [g, n, k] : rows) {
        ds.Append();
        ds.FieldByName("GRUPA").SetAsString(g);
        ds.FieldByName("NAZWA").SetAsString(n);
        ds.FieldByName("KWOTA").SetAsFloat(k);
        ds.Post();
    }
}

// One record with the clinic's name and address, which the layouts print as their heading.
void FillOwner(TQelClientDataSet& ds)
{
    ds.AddField("NAZWA", TFieldType::ftString, 80);
    ds.AddField("ADRES", TFieldType::ftString, 80);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("NAZWA").SetAsString("Przychodnia Zdrowie Łódź");
    ds.FieldByName("ADRES").SetAsString("ul. Źródlana 5");
    ds.Post();
}

class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before an engine measures or draws text, since Qt's font
        // handling relies on it.
        App();
        ASSERT_TRUE(dir.isValid());
    }
    std::string Pdf(const char* name) { return dir.filePath(name).toStdString(); }
    // The directory is removed together with the fixture, and the exported PDFs with it.
    QTemporaryDir dir;
};

TEST_F(ReportEngineTest, GroupedListGivesGroupSumsTotalsAndPageNumbersInPdf)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    TQelClientDataSet list, owner;
    FillList(list, {{"Chirurgia", "Żółć gęślą", 10.5}, {"Chirurgia", "Bandaż", 2},
                    {"Interna", "Ćwiczenia", 1234.25}});
    FillOwner(owner);
    TQelReportEngine engine;
    // The names given to AddDataSet must match those in the layout, here Lista and Właściciel.
    engine.SetLayout(TQelReportLayout::Parse(ReadResource(":/reports/lista.json")));
    engine.AddDataSet("Lista", &list);
    engine.AddDataSet("Właściciel", &owner);
    engine.SetVariable("WarunekOkresu", Variant("Okres: 2026-01"));
    const auto report = engine.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    report.ExportPdf(Pdf("a.pdf"));
    const auto pages = PdfPages(Pdf("a.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    const std::string& t = pages[0];
    // The amounts follow from the rows: 10.5 + 2 gives 12,50 for Chirurgia, Interna has its single
    // 1 234,25, and both together make 1 246,75. The number in brackets is the group's count of
    // records.
    for (const char* expected : {"Przychodnia Zdrowie Łódź", "Zestawienie", "Okres: 2026-01", "Żółć gęślą",
                                 "Razem Chirurgia (2 poz.):", "12,50", "Razem Interna (1 poz.):",
                                 "1 234,25", "1 246,75", "Strona 1 z 1"})
        EXPECT_NE(t.find(expected), std::string::npos) << expected << "\n--- in ---\n" << t;
    // Group header before its rows, footer after them.
    EXPECT_LT(t.find("Chirurgia"), t.find("Bandaż"));
    EXPECT_LT(t.find("Bandaż"), t.find("Razem Chirurgia"));
    // The first group's footer has to come before the second group's rows, so a sum is printed as
    // soon as its group ends.
    EXPECT_LT(t.find("Razem Chirurgia"), t.find("Ćwiczenia"));
}

TEST_F(ReportEngineTest, LongListBreaksPagesAndRepeatsHeaderAndFooter)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    TQelClientDataSet list, owner;
    std::vector<std::tuple<std::string, std::string, double>> rows;
    // At most 52 rows fit on a page, so two pages hold 104 and the 120 rows need a third. With 1.0
    // in each row the total is 120,00.
    for (int i = 1; i <= 120; ++i) rows.emplace_back("G", "Pozycja " + std::to_string(i), 1.0);
    FillList(list, rows);
    FillOwner(owner);
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(ReadResource(":/reports/lista.json")));
    engine.AddDataSet("Lista", &list);
    engine.AddDataSet("Właściciel", &owner);
    const auto report = engine.Prepare();
    // 277 mm printable less header 8 and footer 6 leaves 263 mm: 52 rows of 5 mm per page at most.
    ASSERT_EQ(report.PageCount(), 3);
    report.ExportPdf(Pdf("b.pdf"));
    const auto pages = PdfPages(Pdf("b.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_NE(pages[p].find("Przychodnia Zdrowie Łódź"), std::string::npos) << p;
        // The total of 3 appears on the first page too, so it has to be known before the page
        // texts are final.
        EXPECT_NE(pages[p].find("Strona " + std::to_string(p + 1) + " z 3"), std::string::npos) << p;
    }
    // The space after the 1 matters: without it Pozycja 10 or Pozycja 100 would match as well.
    EXPECT_NE(pages[0].find("Pozycja 1 "), std::string::npos);
    EXPECT_NE(pages[2].find("Pozycja 120"), std::string::npos);
    EXPECT_NE(pages[2].find("120,00"), std::string::npos);
    // The grand total belongs to the end of the list and must not show up at a page break.
    EXPECT_EQ(pages[0].find("Razem:"), std::string::npos);
    // Counts the row texts over all pages. Moving pos one character past a match keeps the search
    // from finding it again, and a total of exactly 120 means that no break dropped or repeated a
    // row.
    int rowsSeen = 0;
    for (const auto& p : pages)
        for (std::size_t pos = 0; (pos = p.find("Pozycja ", pos)) != std::string::npos; ++pos) ++rowsSeen;
    EXPECT_EQ(rowsSeen, 120);
}

TEST_F(ReportEngineTest, EmptyMasterDatasetPrintsTitleAndSummaryOnly)
{
    TQelClientDataSet list, owner;
    // The fields exist but there are no records.
    FillList(list, {});
    FillOwner(owner);
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(ReadResource(":/reports/lista.json")));
    engine.AddDataSet("Lista", &list);
    engine.AddDataSet("Właściciel", &owner);
    const auto report = engine.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    bool zero = false;
    // A sum over no records prints as 0,00 and not as a blank. The items are read directly, so
    // this works without pdftotext.
    for (const auto& it : report.Pages[0].Items) zero = zero || it.Text == "0,00";
    EXPECT_TRUE(zero);
}

TEST_F(ReportEngineTest, DetailBandFollowsItsMasterRecord)
{
    TQelClientDataSet master, detail;
    master.AddField("KLUCZ", TFieldType::ftInteger);
    master.AddField("NUMER", TFieldType::ftString, 20);
    master.CreateDataSet();
    detail.AddField("FAKTURA", TFieldType::ftInteger);
    detail.AddField("TOWAR", TFieldType::ftString, 20);
    detail.CreateDataSet();
    for (int k : {1, 2}) {
        master.Append();
        master.FieldByName("KLUCZ").SetAsInteger(k);
        master.FieldByName("NUMER").SetAsString("FV/" + std::to_string(k));
        master.Post();
    }
    // The detail records are deliberately out of master order: 2, 1, 2. Invoice 1 must get only
    // a1, and invoice 2 must get b1 and b2 in the order they were entered.
    for (auto [f, t] : std::vector<std::pair<int, std::string>>{{2, "b1"}, {1, "a1"}, {2, "b2"}}) {
        detail.Append();
        detail.FieldByName("FAKTURA").SetAsInteger(f);
        detail.FieldByName("TOWAR").SetAsString(t);
        detail.Post();
    }
    // The detail band is nested in the master band. For a master record it prints those records of
    // P whose FAKTURA equals the master's KLUCZ.
    const char* layout = R"({"bands": {"masterData": {"dataset": "F", "height": 5,
        "objects": [{"type": "text", "width": 50, "height": 5, "text": "[F.NUMER]"}],
        "detail": {"dataset": "P", "masterFields": "KLUCZ", "detailFields": "FAKTURA", "height": 5,
                   "objects": [{"type": "text", "width": 50, "height": 5, "text": "- [P.TOWAR]"}]}}}})";
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(layout));
    engine.AddDataSet("F", &master);
    engine.AddDataSet("P", &detail);
    const auto report = engine.Prepare();
    std::vector<std::string> texts;
    for (const auto& it : report.Pages[0].Items) texts.push_back(it.Text.toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"FV/1", "- a1", "FV/2", "- b1", "- b2"}));
}

TEST_F(ReportEngineTest, ExpressionsTable)
{
    TQelClientDataSet ds;
    ds.AddField("N", TFieldType::ftFloat);
    ds.AddField("D", TFieldType::ftDateTime);
    ds.AddField("T", TFieldType::ftString, 20);
    ds.CreateDataSet();
    ds.Append();
    // A negative number with three decimals tests rounding and grouping together: n2 gives -1 234
    // 567,46, f1 gives -1234567,5 without grouping, and n0 drops the fraction.
    ds.FieldByName("N").SetAsFloat(-1234567.456);
    ds.FieldByName("D").SetAsDateTime(EncodeDate(2026, 3, 9) + EncodeTime(14, 5, 0, 0));
    ds.FieldByName("T").SetAsString("Gęś");
    ds.Post();
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(R"({"variables": {"Okres": "styczeń", "Liczba": 3}, "bands": {}})"));
    engine.AddDataSet("Ds", &ds);
    engine.SetVariable("Inna", Variant("x"));
    // Returning nullopt tells the engine that the function is not known here. The angle brackets
    // around the arguments make visible where the engine split them.
    engine.OnFunction = [](const std::string& name, const std::vector<std::string>& args) -> std::optional<std::string> {
        if (name != "Złącz") return std::nullopt;
        std::string r;
        for (const auto& a : args) r += "<" + a + ">";
        return r;
    };
    // A handler supplies a value by setting handled; for other names it leaves both v and handled
    // alone.
    engine.OnGetValue = [](const std::string& name, Variant& v, bool& handled) {
        if (name == "Z_ZEWNATRZ") { v = Variant("zewn"); handled = true; }
    };
    struct Case { const char* text; const char* expected; };
    // Dataset and field names match regardless of case. In the function call a comma inside quotes
    // does not split the argument, a doubled quote becomes one, and the bare c arrives as text. A
    // bracket that is never closed is printed as it stands.
    const Case cases[] = {
        {"bez wyrażeń", "bez wyrażeń"},
        {"[Ds.T] i [ds.t]", "Gęś i Gęś"},
        {"[Ds.N|n2]", "-1 234 567,46"},
        {"[Ds.N|f1]", "-1234567,5"},
        {"[Ds.N|n0]", "-1 234 567"},
        {"[Ds.D|d]", "2026-03-09"},
        {"[Ds.D|dt]", "2026-03-09 14:05"},
        {"[Ds.D|t]", "14:05"},
        {"[Ds.D|dd-mm-yyyy]", "09-03-2026"},
        {"[Ds.D|dd.mm.yyyy]", "09.03.2026"},
        {"[Okres]/[Liczba]/[Inna]", "styczeń/3/x"},
        {"[Z_ZEWNATRZ]", "zewn"},
        {"[Złącz('a, b', 'it''s', c)]", "<a, b><it's><c>"},
        {"otwarty [nawias", "otwarty [nawias"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine.Expand(c.text), c.expected) << c.text;
    // Rounding edge cases: -0.001 becomes zero and must lose its minus sign, 999.999 carries over
    // into the thousands, and an empty value stays blank so that it differs from a real zero.
    EXPECT_EQ(FormatReportValue(Variant(-0.001), "n2"), "0,00");
    EXPECT_EQ(FormatReportValue(Variant(999.999), "n2"), "1 000,00");
    EXPECT_EQ(FormatReportValue(Variant(), "n2"), "");
}

TEST_F(ReportEngineTest, UnknownNamesRaiseInsteadOfPrintingBlanks)
{
    TQelClientDataSet ds;
    ds.AddField("A", TFieldType::ftString, 5);
    ds.CreateDataSet();
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(R"({"bands": {}})"));
    engine.AddDataSet("Ds", &ds);
    // BRAK is not a field of Ds, nothing supplies Nieznana, and Fun has no OnFunction handler to
    // compute it. The SUM call must raise here as well.
    for (const char* text : {"[Ds.BRAK]", "[Nieznana]", "[Fun(1)]", "[SUM(Ds.A)]"})
        EXPECT_THROW(engine.Expand(text), Error) << text;
}

TEST_F(ReportEngineTest, MissingDatasetOfTheLayoutIsReported)
{
    TQelReportEngine engine;
    // Parse accepts the layout, because datasets are registered only later. The missing one is
    // found by Prepare, and the message has to name it.
    engine.SetLayout(TQelReportLayout::Parse(R"({"bands": {"masterData": {"dataset": "Brak", "height": 5}}})"));
    try {
        engine.Prepare();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak zbioru danych raportu: Brak");
    }
}

TEST_F(ReportEngineTest, DamagedLayoutsAreRefusedWithTheirFault)
{
    struct Case { const char* json; const char* fragment; };
    // Each layout is paired with a part of the message that identifies its fault. The margins of
    // 150 + 150 make 300 mm, more than either side of the default 210 x 297 page, and a band of
    // 400 mm is higher than that page. In the detail case two master fields, K and L, face a
    // single detail field.
    const Case cases[] = {
        {"{", "Uszkodzona definicja raportu"},
        {"[]", "definicja nie jest obiektem"},
        {R"({"name": "x"})", "brak pasm"},
        {R"({"bands": {"title": {"height": "dziesięć"}}})", "\"height\" nie jest liczbą"},
        {R"({"bands": {"title": {"objects": [{"type": "wykres"}]}}})", "nieznany rodzaj obiektu"},
        {R"({"bands": {"title": {"objects": [{"align": "środek"}]}}})", "nieznane wyrównanie"},
        {R"({"bands": {"title": {"objects": [{"type": "box", "fill": "#zz"}]}}})", "błędny kolor"},
        {R"({"page": {"size": "B9"}, "bands": {}})", "nieznany rozmiar strony"},
        {R"({"page": {"margins": [1, 2]}, "bands": {}})", "cztery liczby"},
        {R"({"page": {"margins": [150, 0, 150, 0]}, "bands": {}})", "marginesy"},
        {R"({"bands": {"title": {"height": 400}}})", "wyższe niż strona"},
        {R"({"bands": {"masterData": {"height": 4}}})", "bez zbioru danych"},
        {R"({"bands": {"masterData": {"dataset": "A", "groups": [{}]}}})", "bez warunku"},
        {R"({"bands": {"masterData": {"dataset": "A", "detail": {"dataset": "B", "masterFields": "K;L", "detailFields": "K"}}}})",
         "różna liczba pól"},
        {R"({"bands": {"title": {"objects": [{"font": {"size": 0}}]}}})", "rozmiar czcionki"},
    };
    for (const auto& c : cases) {
        try {
            TQelReportLayout::Parse(c.json);
            // Records the failure and goes on, so one run shows all the layouts that were wrongly
            // accepted.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const Error& e) {
            const std::string m = e.what();
            // rfind with position 0 tests only the start of the message: all faults share this
            // beginning, and the specific reason follows it.
            EXPECT_EQ(m.rfind("Uszkodzona definicja raportu", 0), 0u) << m;
            EXPECT_NE(m.find(c.fragment), std::string::npos) << m;
        }
    }
}

TEST_F(ReportEngineTest, PageSizesAndOrientation)
{
    struct Case { const char* page; double w, h; };
    // Sizes are in millimetres. An empty page object means A4 portrait, landscape swaps the two
    // sides, and custom takes width and height from the layout.
    const Case cases[] = {
        {R"({})", 210, 297},
        {R"({"size": "A5"})", 148, 210},
        {R"({"size": "A4", "orientation": "landscape"})", 297, 210},
        {R"({"size": "custom", "width": 100, "height": 50})", 100, 50},
    };
    for (const auto& c : cases) {
        const auto l = TQelReportLayout::Parse(std::string(R"({"page": )") + c.page + R"(, "bands": {}})");
        EXPECT_DOUBLE_EQ(l.PageWidth, c.w) << c.page;
        EXPECT_DOUBLE_EQ(l.PageHeight, c.h) << c.page;
    }
}

TEST_F(ReportEngineTest, SheetWithPictureBarcodeAndTagsRenders)
{
    TQelClientDataSet list, owner, pictures;
    FillList(list, {{"A", "ABC-123", 5}});
    FillOwner(owner);
    // The unusual size of 20 x 10 pixels serves to recognise the picture among the prepared items.
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    {
        // The buffer writes into png and is destroyed at the end of this block, before the bytes
        // are used as a blob.
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }
    // The dataset holds the picture as a blob in a field named after it, and is registered as
    // Rysunki.
    pictures.AddField("Logo", TFieldType::ftBlob);
    pictures.CreateDataSet();
    pictures.Append();
    pictures.FieldByName("Logo").SetValue(Variant::FromBlob(png.toStdString()));
    pictures.Post();
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(ReadResource(":/reports/karta.json")));
    engine.AddDataSet("Lista", &list);
    engine.AddDataSet("Właściciel", &owner);
    engine.AddDataSet("Rysunki", &pictures);
    const auto report = engine.Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    bool picture = false, barcode = false;
    for (const auto& it : report.Pages[0].Items) {
        // The prepared picture keeps its pixel size of 20 x 10, so it was decoded and not
        // resampled.
        picture = picture || (it.Kind == ReportObjectKind::Picture && it.Picture.size() == QSize(20, 10));
        // More than ten bars show that the data was really encoded and the item is not just an
        // empty frame.
        barcode = barcode || (it.Kind == ReportObjectKind::Barcode && it.Bars.size() > 10);
    }
    EXPECT_TRUE(picture);
    EXPECT_TRUE(barcode);
    report.ExportPdf(Pdf("c.pdf"));
    // For a look at the page: QEL_KEEP_REPORT_PDF=/path/file.pdf
    if (const char* keep = std::getenv("QEL_KEEP_REPORT_PDF")) QFile::copy(QString::fromStdString(Pdf("c.pdf")), keep);
    // Only the text checks need pdftotext; the items and the export are tested without it.
    if (HavePdfToText()) {
        const auto pages = PdfPages(Pdf("c.pdf"));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(pages[0].find("Karta: ABC-123"), std::string::npos) << pages[0];
        EXPECT_NE(pages[0].find("ul. Źródlana 5"), std::string::npos) << pages[0];
    }
}

TEST_F(ReportEngineTest, BadBarcodeDataIsReported)
{
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(
        R"({"bands": {"title": {"height": 10, "objects": [{"type": "barcode", "kind": "ean13", "width": 30, "height": 10, "data": "ABC"}]}}})"));
    // The layout itself parses. The letters are refused in Prepare, when the symbol is built from
    // the data, because EAN-13 encodes digits only.
    EXPECT_THROW(engine.Prepare(), Error);
}

// The two symbologies of the prescription forms: interleaved 2 of 5 (digits,
// an odd count gets a leading 0) and Data Matrix of the smallest square size
// that holds the data, both filling their rectangle without a quiet zone.
TEST_F(ReportEngineTest, InterleavedTwoOfFiveAndDataMatrixFillTheirRectangle)
{
    struct Case {
        const char* kind;
        const char* data;
        const char* options;
    };
    // The first itf value has 22 digits and pairs up evenly; the second has 13, so a leading 0
    // makes it 14. The last case asks for a given Data Matrix size where the others let the data
    // decide.
    const Case cases[] = {{"itf", "0107000000000000012386", ""},
                          {"itf", "2123456785000", ""},
                          {"datamatrix", "4321", ""},
                          {"datamatrix", "2607000001234567890123456789", ""},
                          {"datamatrix", "4321", R"(, "size": 3)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.data + c.options);
        TQelReportEngine engine;
        engine.SetLayout(TQelReportLayout::Parse(
            std::string(R"({"bands": {"title": {"height": 30, "objects": [{"type": "barcode", "kind": ")") + c.kind +
            R"(", "x": 5, "y": 2, "width": 40, "height": 20, "data": ")" + c.data + "\"" + c.options + "}]}}}"));
        const auto report = engine.Prepare();
        ASSERT_EQ(report.Pages.size(), 1u);
        ASSERT_EQ(report.Pages[0].Items.size(), 1u);
        const PreparedItem& it = report.Pages[0].Items[0];
        ASSERT_GT(it.Bars.size(), 5u);
        // The limits start at the opposite edges, so the first bar already moves them. Bars are
        // given as fractions of the object's rectangle, 0 to 1, which is why neither its position
        // of 5 and 2 nor its size of 40 x 20 appears in the checks.
        double left = 1, right = 0, top = 1, bottom = 0;
        for (const QRectF& b : it.Bars) {
            left = std::min(left, b.left());
            right = std::max(right, b.right());
            top = std::min(top, b.top());
            bottom = std::max(bottom, b.bottom());
        }
        // No quiet zone: the dark modules reach the rectangle's edges.
        EXPECT_NEAR(left, 0, 1e-9);
        EXPECT_NEAR(right, 1, 1e-9);
        EXPECT_NEAR(top, 0, 1e-9);
        EXPECT_NEAR(bottom, 1, 1e-9);
    }
    // A symbol size too small for the data and letters in 2 of 5 stop the report.
    for (const char* bad : {R"("kind": "itf", "data": "12AB")", R"("kind": "datamatrix", "size": 1, "data": "12345678901234567890")"}) {
        SCOPED_TRACE(bad);
        TQelReportEngine engine;
        engine.SetLayout(TQelReportLayout::Parse(std::string(R"({"bands": {"title": {"height": 30, "objects": [{"type": "barcode", )") + bad +
                                                 R"(, "width": 40, "height": 20}]}}})"));
        EXPECT_THROW(engine.Prepare(), Error);
    }
}

// An object's printWhen and the last page's own footer.
TEST_F(ReportEngineTest, ObjectsPrintOnTheirConditionAndTheLastPageHasItsFooter)
{
    TQelClientDataSet ds;
    ds.AddField("TYP", TFieldType::ftString, 1);
    ds.AddField("NAZWA", TFieldType::ftString, 20);
    ds.CreateDataSet();
    // With 10 mm margins and a 6 mm footer an A4 page leaves 271 mm, enough for 45 rows of 6 mm.
    // The other 15 go to a second page, which is therefore the last one.
    for (int i = 0; i < 60; ++i) {
        ds.Append();
        // Only the first record has type 9, so Rpw must be printed once in the whole report and Rp
        // on the other rows.
        ds.FieldByName("TYP").SetAsString(i == 0 ? "9" : "8");
        ds.FieldByName("NAZWA").SetAsString("poz" + std::to_string(i));
        ds.Post();
    }
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(R"({"bands": {
        "masterData": {"dataset": "Ds", "height": 6, "objects": [
          {"type": "text", "text": "[Ds.NAZWA]", "width": 30, "height": 5},
          {"type": "text", "text": "Rpw", "x": 40, "width": 20, "height": 5, "printWhen": "[Ds.TYP] = 9"},
          {"type": "text", "text": "Rp", "x": 60, "width": 20, "height": 5, "printWhen": "[Ds.TYP] <> 9"}]},
        "pageFooter": {"height": 6, "objects": [{"type": "text", "text": "Strona [Page]", "width": 50, "height": 5}]},
        "lastPageFooter": {"height": 6, "objects": [{"type": "text", "text": "Ostatnia strona [Page]", "width": 50, "height": 5}]}}})"));
    engine.AddDataSet("Ds", &ds);
    const auto report = engine.Prepare();
    ASSERT_EQ(report.PageCount(), 2);
    auto texts = [&](int page) {
        std::vector<std::string> t;
        for (const auto& it : report.Pages[static_cast<std::size_t>(page)].Items) t.push_back(it.Text.toStdString());
        return t;
    };
    const auto first = texts(0), last = texts(1);
    // A row gives two items, its name and one of the two marks. An object whose condition fails
    // leaves no item at all, not an empty one.
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4), (std::vector<std::string>{"poz0", "Rpw", "poz1", "Rp"}));
    // The footer is the last item of its page. On the final page lastPageFooter takes the place of
    // pageFooter.
    EXPECT_EQ(first.back(), "Strona 1");
    EXPECT_EQ(last.back(), "Ostatnia strona 2");
    EXPECT_EQ(std::count(first.begin(), first.end(), "Rpw") + std::count(last.begin(), last.end(), "Rpw"), 1);
    // A last-page footer higher than the page footer has no room.
    EXPECT_THROW(TQelReportLayout::Parse(R"({"bands": {"pageFooter": {"height": 5, "objects": []},
        "lastPageFooter": {"height": 8, "objects": []}}})"),
                 Error);
}

TEST_F(ReportEngineTest, TagAtFindsTheClickedObject)
{
    TQelReportEngine engine;
    // The tag is expanded like a text, so [K] with K = 7 gives pacjent:7.
    engine.SetLayout(TQelReportLayout::Parse(
        R"({"variables": {"K": 7}, "bands": {"title": {"height": 10, "objects": [
            {"type": "text", "x": 0, "y": 0, "width": 30, "height": 10, "text": "a", "tag": "pacjent:[K]"}]}}})"));
    const auto report = engine.Prepare();
    // Positions count from the corner of the sheet, so the object covers 10 to 40 mm across and 10
    // to 20 mm down. The point 15, 15 lies inside it and 45, 15 lies to its right. Both a miss and
    // a page index beyond the last page give an empty tag.
    EXPECT_EQ(report.TagAt(0, 15, 15), "pacjent:7");   // margins 10 mm
    EXPECT_EQ(report.TagAt(0, 45, 15), "");
    EXPECT_EQ(report.TagAt(3, 15, 15), "");
}

}  // namespace
