// Waiting-lists report 6.1.7 written and read through its binding, and the
// stored reports the clinic program reads through it.
#include "lox_6_1_7.h"
#include "binding_walk_ops.h"
#include "lox_6_1_7_walk.h"
#include "message_schemas.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::lox_6_1_7;
using namespace bindingtest;

// Starts with a space because it is appended directly to an element name. It must stay above
// kRootOpen and kBody, which are built from it while the program starts, in the order of their
// definition.
const std::string kNamespaces =
    " xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";
// The start tag is left open: users add further attributes or the closing ">".
const std::string kRootOpen = "<komunikat" + kNamespaces;

// Runs the walk of this report with a Writer and returns the saved text; the count of written
// elements goes out through the pointer unless it is null.
std::string BuildFullReport(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatKolejki_6_1_7(doc);
    Writer w;
    lox617walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Lox617Report, FullReportSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullReport(doc, &written);

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    lox617walk::Walk(GetKomunikatKolejki_6_1_7(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Equal counts show that the checking walk visited as many elements as were written, which
    // zero mismatches alone would not prove.
    EXPECT_EQ(c.elements, written);
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Lox617Report, SavedTextIsStableMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullReport(first);
    EXPECT_EQ(a, BuildFullReport(second));
    const std::string golden = DataFile("lox_6_1_7_full.xml");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    EXPECT_EQ(messageschemas::SchemaErrors("lox_6_1_7_test.xsd", golden), "");
    // Both texts are well-formed and in the right namespace, so the error has to come from the
    // value or the element named in the case.
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"a negative list version", kRootOpen + "><spraw-l-oczek><lista-oczek wersja=\"-1\"/></spraw-l-oczek></komunikat>"},
        {"a 7.3 list of waiting persons",
         kRootOpen + "><spraw-l-oczek><lista-oczek><lista-osob-oczek/></lista-oczek></spraw-l-oczek></komunikat>"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(messageschemas::SchemaErrors("lox_6_1_7_test.xsd", r.text), "");
    }
}

TEST(Lox617Report, ValueKindsOfTheReportsAttributes) {
    TXMLDocument doc;
    auto* root = NewKomunikatKolejki_6_1_7(doc);
    auto* list = root->GetSprawloczek()->Add();
    auto* category = list->GetStatlistyoczek()->Add();
    auto* slot = root->GetSprawltermin()->Add()->GetListatermin()->Add();
    // Has two dots and so can't be a number; like the category code "01", whose zero must survive,
    // it is read as text.
    root->SetWersja("6.1.7");
    category->SetKodkateg("01");
    slot->SetKodkateg("01");
    EXPECT_EQ(root->GetWersja(), "6.1.7");
    EXPECT_EQ(category->GetKodkateg(), "01");
    EXPECT_EQ(slot->GetKodkateg(), "01");
    // "-1" in an unsigned attribute is refused like any number outside the
    // unsigned range (the runtime does not wrap it into 4294967295); the
    // highest unsigned value reads back.
    const struct {
        const char* name;
        TXMLNode* node;
        const char* attribute;
        // The value goes in as raw text through the node and comes out through the typed accessor.
        // Text such as "-1" can thus reach the conversion, which an unsigned setter could not pass
        // on.
        std::function<uint32_t()> read;
    } unsignedOnes[] = {
        {"nr-gen", root, "nr-gen", [&] { return root->GetNrgen(); }},
        {"wersja of the list", list, "wersja", [&] { return list->GetWersja(); }},
        {"lb-oczekuj", category, "lb-oczekuj", [&] { return category->GetLboczekuj(); }},
        {"lb-skreslonych-pol-wyk-s", category, "lb-skreslonych-pol-wyk-s",
         [&] { return category->GetLbskreslonychpolwyks(); }},
    };
    for (const auto& c : unsignedOnes) {
        SCOPED_TRACE(c.name);
        c.node->SetAttribute(c.attribute, "-1");
        EXPECT_EQ(ErrorOf([&] { c.read(); }), xmlerr::ConversionError("UnicodeString", "Cardinal"));
        // Overwrites the refused value in the same attribute, so the failed read must have left
        // the node usable. 4294967295 is 2^32 - 1, the highest value of uint32_t.
        c.node->SetAttribute(c.attribute, "4294967295");
        EXPECT_EQ(c.read(), 4294967295u);
    }
    auto* onList = list->GetListaosob()->Add()->GetLista()->GetListaw();
    // A missing attribute fails with another message than a bad one: the source is Null and the
    // target Int64, where "-1" above was a string that did not fit Cardinal.
    EXPECT_EQ(ErrorOf([&] { onList->GetNrnaliscie(); }), xmlerr::ConversionError("Null", "Int64"));
    onList->SetNrnaliscie(12);
    EXPECT_EQ(onList->GetNrnaliscie(), 12u);
}

TEST(Lox617Report, TerminIsTwoElementTypesByParentAndSkreslenieOne) {
    TXMLDocument doc;
    auto* entry = NewKomunikatKolejki_6_1_7(doc)->GetSprawloczek()->Add()->GetListaosob()->Add()->GetLista();
    // The calls switch between the two parents on purpose. The tree below must still be grouped by
    // parent, with termin before skreslenie in both.
    entry->GetListaw()->GetTermin()->SetDataplan("2027-01-02");
    entry->GetListao()->GetTermin()->SetData("2026-12-01");
    entry->GetListaw()->GetSkreslenie()->SetKodskresl("1");
    entry->GetListao()->GetSkreslenie()->SetKodskresl("2");
    std::vector<std::string> tree;
    // Lists the bound class beside the path of the element. The two termin paths must show
    // different classes, the two skreslenie paths the same one.
    BoundClasses(entry, tree);
    const std::string n = "qel::lox_6_1_7::";
    EXPECT_EQ(tree, (std::vector<std::string>{
                        "lista = " + n + "TXMLLista_6_1_7", "lista/lista-w = " + n + "TXMLListaw_6_1_7",
                        "lista/lista-w/termin = " + n + "TXMLTermin_6_1_7",
                        "lista/lista-w/skreslenie = " + n + "TXMLSkreslenie_6_1_7",
                        "lista/lista-o = " + n + "TXMLListao_6_1_7",
                        "lista/lista-o/termin = " + n + "TXMLListao_termin_6_1_7",
                        "lista/lista-o/skreslenie = " + n + "TXMLSkreslenie_6_1_7"}));
}

TEST(Lox617Report, A73DocumentsOwnElementsAreReachedThroughNoAccessor) {
    TXMLDocument doc;
    doc.LoadFromXML(kRootOpen +
                    "><spraw-l-oczek><lista-oczek><stat-harm-przyjec/><lista-osob-oczek><oczekujacy/>"
                    "</lista-osob-oczek></lista-oczek></spraw-l-oczek></komunikat>");
    auto* list = GetKomunikatKolejki_6_1_7(doc)->GetSprawloczek()->Items(0);
    // The loaded list has a lista-osob-oczek but no lista-osob. The longer name must not be taken
    // for the shorter one, so the count is 0. The call also creates the missing lista-osob, which
    // is why it stands last in the tree below.
    EXPECT_EQ(list->GetListaosob()->Count(), 0);
    std::vector<std::string> tree;
    BoundClasses(list, tree);
    const std::string n = "qel::lox_6_1_7::";
    // Elements this binding doesn't know stay in the document as plain TXMLNode objects; they are
    // neither dropped nor refused.
    EXPECT_EQ(tree, (std::vector<std::string>{"lista-oczek = " + n + "TXMLListaoczek_6_1_7",
                                              "lista-oczek/stat-harm-przyjec = qel::TXMLNode",
                                              "lista-oczek/lista-osob-oczek = qel::TXMLNode",
                                              "lista-oczek/lista-osob-oczek/oczekujacy = qel::TXMLNode",
                                              "lista-oczek/lista-osob = " + n + "TXMLListaosob_6_1_7"}));
}

// One stored report in each of the forms the register holds.
const std::string kBody = "<komunikat" + kNamespaces +
                          " wersja=\"6.1.7\"><spraw-l-oczek><lista-oczek kod-res-7=\"0012\"><lista-osob><oczekujacy>"
                          "<dane-osob imie=\"%IMIE%\" nazwisko=\"%NAZWISKO%\"/></oczekujacy></lista-osob>"
                          "</lista-oczek></spraw-l-oczek></komunikat>";

// Takes the text by value, so kBody stays a reusable template. The numbers 6 and 10 are the
// lengths of the two placeholders and must change with them. Both placeholders have to be present:
// replacing at a position that was not found throws.
std::string WithNames(std::string text, const std::string& first, const std::string& last) {
    text.replace(text.find("%IMIE%"), 6, first);
    text.replace(text.find("%NAZWISKO%"), 10, last);
    return text;
}

TEST(Lox617Report, StoredReportsInEveryDeclaredFormReadTheSame) {
    // The windows-1250 case spells its names as bytes, one per letter, where UTF-8 needs two for a
    // Polish letter. The d is written as \x64 because a plain d is a hexadecimal digit and would
    // be drawn into the escape before it.
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n" +
                             WithNames(kBody, "\xAF\xF3\xB3\xE6", "\xA3\xF3\x64\x9F")},
        {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + WithNames(kBody, "Żółć", "Łódź")},
        {"no declaration", WithNames(kBody, "Żółć", "Łódź")},
        {"UTF-8 as this program writes it", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                                WithNames(kBody, "Żółć", "Łódź")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        // Decodes, loads and checks in one call. From here on the cases are alike: the names must
        // come out as the same UTF-8 text whatever the stored form was.
        auto* root = LoadStoredReport(doc, c.stored);
        EXPECT_EQ(root->GetWersja(), "6.1.7");
        auto* list = root->GetSprawloczek()->Items(0);
        EXPECT_EQ(list->GetKodres7(), "0012");
        auto* person = list->GetListaosob()->Items(0)->GetDaneosob();
        EXPECT_EQ(person->GetImie(), "Żółć");
        EXPECT_EQ(person->GetNazwisko(), "Łódź");
    }
    // A text without a declaration gets one naming utf-8 put in front, followed by a line feed;
    // the rest is unchanged.
    EXPECT_EQ(StoredReportText("<komunikat/>"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<komunikat/>");
}

TEST(Lox617Report, HostileOrForeignStoredReportsAreRefusedAndNothingIsBound) {
    // The last two cases separate the two checks on the root: one has the right namespaces under a
    // wrong name, the other the right name without a namespace.
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"not well-formed", "<komunikat"},
        {"entity declarations", "<!DOCTYPE komunikat [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                                "<komunikat" + kNamespaces + " typ=\"&b;\"/>"},
        {"a DTD", "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE komunikat SYSTEM \"file:///etc/passwd\">"
                  "<komunikat" + kNamespaces + "/>"},
        {"50 MB", "<komunikat" + kNamespaces + " typ=\"" + std::string(50u * 1024 * 1024, 'x') + "\"/>"},
        {"another root", "<raport" + kNamespaces + "/>"},
        {"no namespace", "<komunikat/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        EXPECT_NE(ErrorOf([&] { LoadStoredReport(doc, c.stored); }), "(no error)");
        // A fresh document is used per case, so a count above zero could come from this refused
        // load alone.
        EXPECT_EQ(doc.BindingCount(), 0u);
    }
}

} // namespace
