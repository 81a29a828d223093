// POZ aggregate report PZX written and read through its binding.
#include "pzx.h"
#include "binding_walk_ops.h"
#include "pzx_walk.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::pzx;
using namespace bindingtest;

// The tests drive the PZX binding with one shared walk: a writer fills a new document along it,
// and a checker follows the same walk over the loaded text and counts differences. Further tests
// read a sample written by hand, compare the exact text of a small message, and change the lists
// below the report. Each test makes its own documents, so nothing carries over between them. The
// root tag here lacks its closing bracket so that a test can append attributes to it.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// The caller owns the document and keeps the filled tree after the return. The element count comes
// from the writer and is stored only when a pointer is given.
std::string BuildFullReport(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatPoradyZb(doc);
    Writer w;
    pzxwalk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(PzxReport, FullReportSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullReport(doc, &written);
    // Root, provider, report; two counts with two quantities each; two survey items.
    EXPECT_EQ(written, 3 + 2 * (1 + 2) + 2);

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    pzxwalk::Walk(GetKomunikatPoradyZb(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Zero mismatches alone would also result from a walk that visited too little, so the checker
    // must meet as many elements as were written: 3 + 2 * 3 + 2 = 11.
    EXPECT_EQ(c.elements, written);
    // Getters can create a missing child, so saving again after the check also shows that reading
    // added nothing to the loaded tree.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(PzxReport, SavedTextIsStableAndMatchesTheGoldenFile) {
    TXMLDocument first, second;
    const std::string a = BuildFullReport(first);
    EXPECT_EQ(a, BuildFullReport(second));
    const std::string golden = DataFile("pzx_full.xml");
    // An empty text ends the test with its own message, before the comparison reports the whole
    // report as a difference.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
}

TEST(PzxReport, HandWrittenSampleLoads) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("pzx_sample.xml"));
    auto* root = GetKomunikatPoradyZb(doc);
    EXPECT_EQ(root->GetTyp(), "PZX");
    EXPECT_EQ(root->GetWersja(), "1.2 beta");
    EXPECT_EQ(root->GetIdinstodb(), "");
    EXPECT_EQ(root->GetNrgen(), 12u);
    EXPECT_EQ(root->GetInfoapliknad(), "Qel; wersja 1,00");
    EXPECT_EQ(root->GetInfokontaktnad(), "22 555 00 00");
    EXPECT_EQ(root->GetSwiadczeniodawca()->GetInfokontakt(), "poz@przychodnia.pl");
    auto* report = root->GetSprawozdanie();
    EXPECT_EQ(report->GetUmowa(), "0712345");
    EXPECT_EQ(report->GetRok(), "2026");
    EXPECT_EQ(report->GetMiesiac(), "01");
    // 4294967295 is the largest unsigned 32-bit value; a signed 32-bit accessor could not return
    // it.
    EXPECT_EQ(report->GetWersja(), 4294967295u);
    // The count is asserted, not just expected, because Items raises an error for an index past
    // the end.
    ASSERT_EQ(report->GetLbswiadcz()->Count(), 2);
    auto* counts = report->GetLbswiadcz()->Items(0);
    EXPECT_EQ(counts->GetTypswiadcz(), "P");
    EXPECT_EQ(counts->GetPodtypswiadcz(), "01");
    ASSERT_EQ(counts->Count(), 2);
    EXPECT_EQ(counts->Items(0)->GetKategoriapac(), "D");
    EXPECT_EQ(counts->Items(0)->GetIlosc(), 120u);
    EXPECT_EQ(counts->Items(1)->GetIlosc(), 4294967295u);
    EXPECT_EQ(report->GetLbswiadcz()->Items(1)->Count(), 1);
    ASSERT_EQ(report->GetNfzankieta()->Count(), 2);
    EXPECT_EQ(report->GetNfzankieta()->Items(1)->GetKodpozycji(), "A2");
    EXPECT_EQ(report->GetNfzankieta()->Items(1)->GetIlosc(), 0u);

    std::vector<std::string> tree;
    BoundClasses(root, tree);
    // One line per element in document order, ten in all: root, provider, report, two counts
    // holding two and one quantities, and two survey items.
    const std::vector<std::string> expected = {
        "komunikat = qel::pzx::TXMLKomunikatPoradyZb",
        "komunikat/swiadczeniodawca = qel::pzx::TXMLSwiadczeniodawca",
        "komunikat/sprawozdanie = qel::pzx::TXMLSprawozdanie",
        "komunikat/sprawozdanie/lb-swiadcz = qel::pzx::TXMLLbswiadcz",
        "komunikat/sprawozdanie/lb-swiadcz/wielkosc = qel::pzx::TXMLWielkosc",
        "komunikat/sprawozdanie/lb-swiadcz/wielkosc = qel::pzx::TXMLWielkosc",
        "komunikat/sprawozdanie/lb-swiadcz = qel::pzx::TXMLLbswiadcz",
        "komunikat/sprawozdanie/lb-swiadcz/wielkosc = qel::pzx::TXMLWielkosc",
        "komunikat/sprawozdanie/nfz:ankieta = qel::pzx::TXMLAnkieta",
        "komunikat/sprawozdanie/nfz:ankieta = qel::pzx::TXMLAnkieta",
    };
    EXPECT_EQ(tree, expected);
}

TEST(PzxReport, RootAttributesAreUnprefixedAndTheSurveyIsPrefixed) {
    TXMLDocument doc;
    auto* root = NewKomunikatPoradyZb(doc);
    root->SetWersja("08.70 próba");
    root->SetInfoapliknad("A");
    root->SetInfokontaktnad("K");
    auto* report = root->GetSprawozdanie();
    // The leading zeros would be lost if the year passed through a number on its way to the text.
    report->SetRok("0026");
    report->SetMiesiac("1");
    report->SetWersja(4294967295u);
    report->GetNfzankieta()->Add()->SetKodpozycji("Q");
    // The provider's accessor was not called, so the text holds no element for it, while the
    // report appears because its getter created it.
    EXPECT_EQ(Body(doc), kRootOpen +
                             " wersja=\"08.70 próba\" info-aplik-nad=\"A\" info-kontakt-nad=\"K\"><sprawozdanie "
                             "rok=\"0026\" miesiac=\"1\" wersja=\"4294967295\"><nfz:ankieta kod-pozycji=\"Q\"/>"
                             "</sprawozdanie></komunikat>");
    // Text stays text: the root's version, year and month come back as given.
    EXPECT_EQ(root->GetWersja(), "08.70 próba");
    EXPECT_EQ(report->GetRok(), "0026");
    EXPECT_EQ(report->GetMiesiac(), "1");
    EXPECT_EQ(report->GetWersja(), 4294967295u);
    EXPECT_FALSE(root->HasAttribute("nfz:info-aplik-nad"));
    // The report's version is a number: text there is a conversion error.
    report->SetAttribute("wersja", "1.2");
    // The text was set by attribute name, past the typed setter, so the conversion fails only when
    // the getter reads it.
    EXPECT_NE(ErrorOf([&] { report->GetWersja(); }), "(no error)");
}

TEST(PzxReport, TheReportsTwoListsAreIndependent) {
    TXMLDocument doc;
    auto* report = NewKomunikatPoradyZb(doc)->GetSprawozdanie();
    struct Case {
        const char* name;
        std::function<void()> add;
        int counts;
        int surveys;
    } cases[] = {
        {"a survey item leaves the counts alone", [&] { report->GetNfzankieta()->Add(); }, 0, 1},
        {"a count leaves the survey alone", [&] { report->GetLbswiadcz()->Add(); }, 1, 1},
        {"a count inserted first", [&] { report->GetLbswiadcz()->Insert(0); }, 2, 1},
        {"a survey item inserted first", [&] { report->GetNfzankieta()->Insert(0); }, 2, 2},
    };
    // The cases share one report and build on each other, so their order matters: counts and
    // surveys go 0/1, 1/1, 2/1, 2/2.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.add();
        EXPECT_EQ(report->GetLbswiadcz()->Count(), c.counts);
        EXPECT_EQ(report->GetNfzankieta()->Count(), c.surveys);
    }
}

TEST(PzxReport, InsertAtZeroPutsAQuantityFirst) {
    TXMLDocument doc;
    auto* counts = NewKomunikatPoradyZb(doc)->GetSprawozdanie()->GetLbswiadcz()->Add();
    EXPECT_EQ(counts->Count(), 0);
    counts->Add()->SetKategoriapac("B");
    // Inserting at 0 pushes "B" to index 1, and the next Add appends, which gives A, B, C.
    counts->Insert(0)->SetKategoriapac("A");
    counts->Add()->SetKategoriapac("C");
    ASSERT_EQ(counts->Count(), 3);
    EXPECT_EQ(counts->Items(0)->GetKategoriapac(), "A");
    EXPECT_EQ(counts->Items(1)->GetKategoriapac(), "B");
    EXPECT_EQ(counts->Items(2)->GetKategoriapac(), "C");
    // With three items the last valid index is 2, so an index equal to the count is already
    // refused.
    EXPECT_EQ(ErrorOf([&] { counts->Items(3); }), "List index out of bounds (3)");
}

} // namespace
