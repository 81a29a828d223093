// Waiting-lists report 7.3 written and read through its binding.
#include "lox_7_3_0.h"
#include "binding_walk_ops.h"
#include "lox_7_3_0_walk.h"
#include "message_schemas.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::lox_7_3_0;
using namespace bindingtest;

// The start tag is left open: adding "/>" gives an empty root, while " wersja=\"7.3\"/>" first
// adds an attribute to it.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Returns the saved text of a report filled by the Writer's walk, and leaves the tree in the
// caller's document. Callers that pass no pointer for the element count simply do without it.
std::string BuildFullReport(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatKolejki_7_3(doc);
    Writer w;
    lox73walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

// Writes with one walk and verifies with the same walk on a second document, so the values have to
// survive the saved text and cannot come from objects still held in memory.
TEST(Lox73Report, FullReportSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullReport(doc, &written);

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    lox73walk::Walk(GetKomunikatKolejki_7_3(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Guards the mismatch count: a checker that skipped part of the report would find no mismatch
    // there, but it would count fewer elements than were written.
    EXPECT_EQ(c.elements, written);
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

// Comparing two independent builds first separates an unstable build from a changed one: only the
// second kind of failure can call for a new golden file.
TEST(Lox73Report, SavedTextIsStableAndMatchesTheGoldenFile) {
    TXMLDocument first, second;
    const std::string a = BuildFullReport(first);
    EXPECT_EQ(a, BuildFullReport(second));
    const std::string golden = DataFile("lox_7_3_0_full.xml");
    // An empty text means there is nothing to compare with, so the test stops with its own
    // message.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
}

// Validates both the stored golden text and a report built now, so a schema failure shows even
// when only one of the two has drifted. An empty string from SchemaErrors stands for no errors.
TEST(Lox73Report, TheGoldenReportValidatesAgainstItsSchema) {
    EXPECT_EQ(messageschemas::SchemaErrors("lox_7_3_0_test.xsd", DataFile("lox_7_3_0_full.xml")), "");
    TXMLDocument doc;
    EXPECT_EQ(messageschemas::SchemaErrors("lox_7_3_0_test.xsd", BuildFullReport(doc)), "");
    // The schema does hold the binding's value kinds and prefixes.
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"a text root version", kRootOpen + " wersja=\"7.3\"/>"},
        {"the technical identifier unprefixed",
         kRootOpen + "><spraw-l-oczek><lista-oczek id-tech-kom-org=\"1\"/></spraw-l-oczek></komunikat>"},
        {"a text category code",
         kRootOpen + "><spraw-l-termin><lista-oczek-pierw-wolny-termin><lista-termin><podzbior-kat kod-kateg=\"A\"/>"
                     "</lista-termin></lista-oczek-pierw-wolny-termin></spraw-l-termin></komunikat>"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Accepts whatever error the schema reports. A text that became invalid for a second
        // reason would still pass, so keep the rest of each text valid when editing the table.
        EXPECT_NE(messageschemas::SchemaErrors("lox_7_3_0_test.xsd", r.text), "");
    }
}

// Starts from a document that already holds a full report, which shows that the factory replaces
// the old content and does not add to it.
TEST(Lox73Report, AFreshReportIsTheDeclarationAndAKomunikatWithTheTwoDeclarationsOnly) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("lox_7_3_0_full.xml"));
    // Binds a child of the old report before the factory runs, so the new root is made while the
    // document still has bindings to the tree that is being replaced.
    GetKomunikatKolejki_7_3(doc)->GetSwiadczeniodawca();
    auto* root = NewKomunikatKolejki_7_3(doc);
    // SaveToXML is compared here, so the XML declaration and the final line break belong to the
    // expected text. The tests that use Body leave both out.
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kRootOpen + "/>\n");
    EXPECT_EQ(root->ChildElements().size(), 0u);
}

TEST(Lox73Report, ValueKindsOfTheReportsAttributes) {
    TXMLDocument doc;
    auto* root = NewKomunikatKolejki_7_3(doc);
    auto* list = root->GetSprawloczek()->Add();
    auto* category = list->GetStatlistyoczek()->Add();
    auto* freeDate = root->GetSprawltermin()->Add();
    auto* slot = freeDate->GetListatermin()->Add();
    const std::string nullInteger = xmlerr::ConversionError("Null", "Integer");
    // All six getters are called before anything is written, so an integer getter has to fail with
    // the Null conversion error. The case of lista reads an attribute of the list element itself,
    // not of one of its items.
    struct Case {
        const char* name;
        std::function<void()> read;
    } integersNeverWritten[] = {
        {"wersja of the root", [&] { root->GetWersja(); }},
        {"nr-gen", [&] { root->GetNrgen(); }},
        {"kod-kateg of podzbior-ocz", [&] { category->GetKodkateg(); }},
        {"kod-kateg of podzbior-kat", [&] { slot->GetKodkateg(); }},
        {"kategoria of stat-zmian-term", [&] { list->GetStatharmprzyjec()->GetStatzmianterm()->Add()->GetKategoria(); }},
        {"kategoria of lista", [&] { list->GetListaosoboczek()->Add()->GetLista()->GetKategoria(); }},
    };
    for (const auto& c : integersNeverWritten) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.read), nullInteger);
    }
    // The absent free date reads empty and stays behind, empty, like the number.
    EXPECT_EQ(slot->GetTermin(), "");
    EXPECT_TRUE(slot->HasAttribute("termin"));
    // This attribute was asked for only in the table above, where the conversion failed. It exists
    // all the same, so even a failed read changes the document and would show in the saved text.
    EXPECT_TRUE(slot->HasAttribute("kod-kateg"));
    // Numbers as numbers, counts, dates and list versions exactly as written.
    root->SetWersja(-7);
    // Leading zeros tell the kinds apart: were this value kept as a number, "07" would come back
    // as 7. The same goes for "007" and "0012" below.
    list->SetWersja("07");
    freeDate->SetWersja("007");
    list->SetDataoceny("2026-12-01");
    category->SetKodkateg(-1);
    category->SetLboczekuj("0012");
    // The leading space is deliberate input: the date must come back with it, so the binding
    // neither trims nor parses the text.
    slot->SetTermin(" 2027-01-02");
    EXPECT_EQ(root->GetWersja(), -7);
    EXPECT_EQ(list->GetWersja(), "07");
    EXPECT_EQ(freeDate->GetWersja(), "007");
    EXPECT_EQ(list->GetDataoceny(), "2026-12-01");
    EXPECT_EQ(category->GetKodkateg(), -1);
    EXPECT_EQ(category->GetLboczekuj(), "0012");
    EXPECT_EQ(slot->GetTermin(), " 2027-01-02");
    // Stores a text that the integer setter could not write. The attribute is present, so the
    // error names the text type as its source and not Null.
    root->SetAttribute("wersja", "7.3");
    EXPECT_EQ(ErrorOf([&] { root->GetWersja(); }), xmlerr::ConversionError("UnicodeString", "Integer"));
}

// Both item lists work on the children of one stat-harm-przyjec element. The additions alternate,
// giving the children A, 1, B, so a list that counted its neighbour's items would report 3 and not
// 2 or 1.
TEST(Lox73Report, EachItemListOfTheScheduleStatisticsCountsItsOwnTagOnly) {
    TXMLDocument doc;
    auto* stats = NewKomunikatKolejki_7_3(doc)->GetSprawloczek()->Add()->GetStatharmprzyjec();
    stats->GetStatkategoriiswb()->Add()->SetKategoriaswb("A");
    stats->GetStatzmianterm()->Add()->SetKategoria(1);
    stats->GetStatkategoriiswb()->Add()->SetKategoriaswb("B");
    EXPECT_EQ(stats->GetStatkategoriiswb()->Count(), 2);
    EXPECT_EQ(stats->GetStatzmianterm()->Count(), 1);
    // Item 1 of this list is the third child of the element, because the index counts only
    // stat-kategorii-swb.
    EXPECT_EQ(stats->GetStatkategoriiswb()->Items(1)->GetKategoriaswb(), "B");
    EXPECT_EQ(stats->GetStatzmianterm()->Items(0)->GetKategoria(), 1);
    // Inserting past the end appends.
    stats->GetStatzmianterm()->Insert(10)->SetKategoria(2);
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><spraw-l-oczek><lista-oczek><stat-harm-przyjec><stat-kategorii-swb kategoria-swb=\"A\"/>"
                             "<stat-zmian-term kategoria=\"1\"/><stat-kategorii-swb kategoria-swb=\"B\"/>"
                             "<stat-zmian-term kategoria=\"2\"/></stat-harm-przyjec></lista-oczek></spraw-l-oczek>"
                             "</komunikat>");
    // The inserted item is the fourth child but has index 1 in its own list, after the item with
    // 1.
    EXPECT_EQ(stats->GetStatzmianterm()->Items(1)->GetKategoria(), 2);
}

// Gives a waiting and a struck-off person the same children in the same order, then compares the
// bound classes. The two lists may differ only in the person's own tag and class.
TEST(Lox73Report, WaitingAndStruckOffPersonsCarryTheSameChildren) {
    TXMLDocument doc;
    auto* list = NewKomunikatKolejki_7_3(doc)->GetSprawloczek()->Add();
    auto* waiting = list->GetListaosoboczek()->Add();
    auto* struck = list->GetListaosobskreslonych()->Add();
    waiting->GetIdentpacj()->SetIdosoby("1");
    waiting->GetDaneosob()->SetImie("Ala");
    waiting->GetLista()->Add()->SetKategoriaswbpo("P");
    struck->GetIdentpacj()->SetIdosoby("1");
    struck->GetDaneosob()->SetImie("Ala");
    struck->GetLista()->Add()->SetKategoriaswbpo("P");
    // BoundClasses fills these with one "path = class" entry for each bound element, parents
    // before their children. The order of the setters above therefore decides the order of the
    // expected entries.
    std::vector<std::string> w, s;
    BoundClasses(waiting, w);
    BoundClasses(struck, s);
    // The namespace is part of the comparison, so a class of the same name from another version of
    // the report would not pass.
    const std::string n = "qel::lox_7_3_0::";
    EXPECT_EQ(w, (std::vector<std::string>{
                     "oczekujacy = " + n + "TXMLOczekujacy_7_3", "oczekujacy/ident-pacj = " + n + "TXMLIdentpacj_7_3",
                     "oczekujacy/dane-osob = " + n + "TXMLDaneosob_7_3", "oczekujacy/lista = " + n + "TXMLLista_7_3",
                     "oczekujacy/lista/zmiana-kategorii-swb = " + n + "TXMLZmianakategoriiswb_7_3"}));
    EXPECT_EQ(s, (std::vector<std::string>{
                     "skreslony = " + n + "TXMLSkreslony_7_3", "skreslony/ident-pacj = " + n + "TXMLIdentpacj_7_3",
                     "skreslony/dane-osob = " + n + "TXMLDaneosob_7_3", "skreslony/lista = " + n + "TXMLLista_7_3",
                     "skreslony/lista/zmiana-kategorii-swb = " + n + "TXMLZmianakategoriiswb_7_3"}));
}

TEST(Lox73Report, ThePayersAttributesAreWrittenUnderItsPrefix) {
    TXMLDocument doc;
    auto* root = NewKomunikatKolejki_7_3(doc);
    // Writes nfz:wersja, which is a different attribute from the plain integer wersja. A lost
    // prefix would therefore put this text where a number is read.
    root->SetNfzwersja("7.3");
    root->GetSwiadczeniodawca()->SetNfzinfokontakt("22 000");
    root->GetSprawloczek()->Add()->SetNfzidtechkomorg("15");
    root->GetSprawltermin()->Add()->SetNfzidtechkomorg("16");
    EXPECT_EQ(Body(doc), kRootOpen +
                             " nfz:wersja=\"7.3\"><swiadczeniodawca nfz:info-kontakt=\"22 000\"/><spraw-l-oczek>"
                             "<lista-oczek nfz:id-tech-kom-org=\"15\"/></spraw-l-oczek><spraw-l-termin>"
                             "<lista-oczek-pierw-wolny-termin nfz:id-tech-kom-org=\"16\"/></spraw-l-termin></komunikat>");
    // The two namespace declarations stand in the saved start tag but are not listed as
    // attributes, so one name is expected and not three.
    EXPECT_EQ(root->AttributeNames(), (std::vector<std::string>{"nfz:wersja"}));
}

TEST(Lox73Report, HostileTextIsRefusedThroughTheEntryPointAndNothingIsBound) {
    // Entity b repeats a ten times, and a is ten characters long, so the value would grow to only
    // 100 characters. The refusal therefore cannot depend on a large expansion.
    const std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE komunikat [<!ENTITY a \"aaaaaaaaaa\">"
                             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><komunikat typ=\"&b;\"/>";
    const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE komunikat SYSTEM \"file:///etc/passwd\"><komunikat/>";
    // One attribute value of 50 * 1024 * 1024 = 52,428,800 characters. The text is otherwise an
    // ordinary komunikat, so its size is the only reason to refuse it.
    const std::string huge = kRootOpen + " typ=\"" + std::string(50u * 1024 * 1024, 'x') + "\"/>";
    // Loops over pointers because a list of strings would copy each text, the 50 MiB one included.
    for (const std::string* text : {&bomb, &dtd, &huge}) {
        TXMLDocument doc;
        // Loading and binding share one lambda, so the test passes whichever of the two refuses
        // the text. ErrorOf gives "(no error)" when nothing is thrown.
        EXPECT_NE(ErrorOf([&] {
                      doc.LoadFromXML(*text);
                      GetKomunikatKolejki_7_3(doc);
                  }),
                  "(no error)");
        EXPECT_EQ(doc.BindingCount(), 0u);
    }
    TXMLDocument other;
    // This load stands outside ErrorOf and has to succeed: the text is well formed and in the
    // right namespace. Only the root's name is wrong, so the refusal must come from the getter.
    other.LoadFromXML("<raport xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\"/>");
    EXPECT_NE(ErrorOf([&] { GetKomunikatKolejki_7_3(other); }), "(no error)");
    // A refused root must leave no binding behind in the document, although the document itself
    // was loaded.
    EXPECT_EQ(other.BindingCount(), 0u);
}

} // namespace
