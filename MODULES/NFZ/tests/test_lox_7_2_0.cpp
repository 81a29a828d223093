// Waiting-lists report 7.2 written and read through its binding.
#include "lox_7_2_0.h"
#include "binding_walk_ops.h"
#include "lox_7_2_0_walk.h"
#include "message_schemas.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::lox_7_2_0;
using namespace bindingtest;

// Stops before the closing bracket so that an expected text can go on with attributes, with "/>"
// or with "><child>". It is compared character by character, so the order of the two declarations
// matters.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Fills a new root through the Writer's walk and returns the saved text. The document stays with
// the caller and keeps the filled tree. The writer's element count is handed out only when a
// pointer is given, as the round trip alone needs it.
std::string BuildFullReport(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatKolejki_7_2_0(doc);
    Writer w;
    lox72walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

// The same Walk runs twice, first with a Writer on a new document and then with a Checker on the
// reloaded text, so an accessor added to the walk is both written and verified.
TEST(Lox72Report, FullReportSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullReport(doc, &written);
    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    lox72walk::Walk(GetKomunikatKolejki_7_2_0(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Zero mismatches would also come from a checker that visited nothing. Equal element counts
    // rule that out.
    EXPECT_EQ(c.elements, written);
    // Reading can itself leave empty attributes or elements in a document, so this comparison
    // after the check shows that the walk found everything it asked for.
    EXPECT_EQ(loaded.SaveToXML(), saved);
    // Filled through every accessor, it holds nothing of the adults' information.
    EXPECT_EQ(saved.find("dodatkowe-inf-dla-kom-doroslych"), std::string::npos);
    EXPECT_EQ(saved.find("swiadcz-dla-dzieci"), std::string::npos);
}

// Two separate documents must give the same text before it is compared with the golden file. A
// difference between them would point to the build and not to a stale file.
TEST(Lox72Report, SavedTextIsStableMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullReport(first);
    EXPECT_EQ(a, BuildFullReport(second));
    const std::string golden = DataFile("lox_7_2_0_full.xml");
    // Ends the test at once, because comparing a whole report with an empty text would bury the
    // cause in a long difference.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    EXPECT_EQ(messageschemas::SchemaErrors("lox_7_2_0_test.xsd", golden), "");
    // The counter-check to the line above: a schema that accepted everything would pass the golden
    // file too, so it must also report an error for the adults' element.
    EXPECT_NE(messageschemas::SchemaErrors(
                  "lox_7_2_0_test.xsd",
                  kRootOpen + "><spraw-l-oczek><lista-oczek><dodatkowe-inf-dla-kom-doroslych/></lista-oczek>"
                              "</spraw-l-oczek></komunikat>"),
              "");
}

TEST(Lox72Report, TheCategoryChangeUsesItsOwnNamesAndIntegers) {
    TXMLDocument doc;
    // Each Add returns the new item, so the chain goes down through a new list to one new waiting
    // person.
    auto* waiting = NewKomunikatKolejki_7_2_0(doc)->GetSprawloczek()->Add()->GetListaosoboczek()->Add();
    waiting->SetKategoriaswbprzed(3);
    auto* change = waiting->GetLista()->Add();
    // The person's attribute is spelled kategoria-swb-przed and the change's kategorii-swb-przed.
    // The values 3 and 1 differ so that a mix-up of the two names shows in the text.
    change->SetKategoriiswbprzed(1);
    change->SetKategoriiswbpo(-2);
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><spraw-l-oczek><lista-oczek><lista-osob-oczek><oczekujacy kategoria-swb-przed=\"3\">"
                             "<lista><zmiana-kategorii-swb kategorii-swb-przed=\"1\" kategorii-swb-po=\"-2\"/></lista>"
                             "</oczekujacy></lista-osob-oczek></lista-oczek></spraw-l-oczek></komunikat>");
    // A 7.3 change's names are not this version's.
    TXMLDocument loaded;
    loaded.LoadFromXML(kRootOpen +
                       "><spraw-l-oczek><lista-oczek><lista-osob-oczek><oczekujacy><lista><zmiana-kategorii-swb "
                       "kategoria-swb-przed=\"1\" kategoria-swb-po=\"2\"/></lista></oczekujacy></lista-osob-oczek>"
                       "</lista-oczek></spraw-l-oczek></komunikat>");
    // The loaded change holds 1 and 2 under the kategoria- spelling. Both getters look for the
    // kategorii- spelling, so they must fail as on an absent value and not return those numbers.
    auto* old = GetKomunikatKolejki_7_2_0(loaded)->GetSprawloczek()->Items(0)->GetListaosoboczek()->Items(0)
                    ->GetLista()->Items(0);
    EXPECT_EQ(ErrorOf([&] { old->GetKategoriiswbprzed(); }), xmlerr::ConversionError("Null", "Integer"));
    EXPECT_EQ(ErrorOf([&] { old->GetKategoriiswbpo(); }), xmlerr::ConversionError("Null", "Integer"));
}

TEST(Lox72Report, TheSixteenNumbersOfThisVersionAreIntegers) {
    TXMLDocument doc;
    auto* root = NewKomunikatKolejki_7_2_0(doc);
    auto* list = root->GetSprawloczek()->Add();
    auto* category = list->GetStatlistyoczek()->Add();
    auto* stat = list->GetStatharmprzyjec()->GetStatkategoriiswb()->Add();
    auto* changed = list->GetStatharmprzyjec()->GetStatzmianterm()->Add();
    auto* struck = list->GetListaosobskreslonych()->Add();
    auto* freeDates = root->GetSprawltermin()->Add();
    const std::string nullInteger = xmlerr::ConversionError("Null", "Integer");
    // The lambdas run in table order, and that order matters once: "kategorii-swb-po" reads
    // Items(0), the change that the entry before it created with Add. Moving or removing that
    // entry breaks the next one.
    const struct {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"lista-oczek wersja", [&] { list->GetWersja(); }},
        {"lb-oczekuj", [&] { category->GetLboczekuj(); }},
        {"rzecz-czas-oczek", [&] { category->GetRzeczczasoczek(); }},
        {"lb-skreslonych-msc", [&] { category->GetLbskreslonychmsc(); }},
        {"lb-skreslonych-msc-wyk-s", [&] { category->GetLbskreslonychmscwyks(); }},
        {"lb-skreslonych-pol-wyk-s", [&] { category->GetLbskreslonychpolwyks(); }},
        {"kategoria-swb", [&] { stat->GetKategoriaswb(); }},
        {"lb-wpisanych", [&] { stat->GetLbwpisanych(); }},
        {"stat lb-skreslonych-msc", [&] { stat->GetLbskreslonychmsc(); }},
        {"stat lb-skreslonych-msc-wyk-s", [&] { stat->GetLbskreslonychmscwyks(); }},
        {"lb-osob-ze-zmien-terminem", [&] { changed->GetLbosobzezmienterminem(); }},
        {"kategoria-swb-przed", [&] { list->GetListaosoboczek()->Add()->GetKategoriaswbprzed(); }},
        {"kategoria-swb-po-skresl", [&] { struck->GetKategoriaswbposkresl(); }},
        {"kategorii-swb-przed", [&] { struck->GetLista()->Add()->GetKategoriiswbprzed(); }},
        {"kategorii-swb-po", [&] { struck->GetLista()->Items(0)->GetKategoriiswbpo(); }},
        {"pierw-wolny-termin wersja", [&] { freeDates->GetWersja(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing has been written yet, so each getter meets an absent attribute. A text getter
        // would return an empty string here instead of raising this error, which is how the table
        // tells the two kinds apart.
        EXPECT_EQ(ErrorOf(c.read), nullInteger);
    }
    category->SetLboczekuj(-5);
    EXPECT_EQ(category->GetAttribute("lb-oczekuj"), "-5");
    // Goes round the typed setter to store text that is no number. The getter must refuse "12a" as
    // a whole and not return the leading 12, and its error names the text type where an absent
    // value is named Null.
    category->SetAttribute("lb-oczekuj", "12a");
    EXPECT_EQ(ErrorOf([&] { category->GetLboczekuj(); }), xmlerr::ConversionError("UnicodeString", "Integer"));
}

} // namespace
