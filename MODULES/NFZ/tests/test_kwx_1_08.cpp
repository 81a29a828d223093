// The oncology (DiLO) queue message written and read through its binding.
#include "kwx_1_08.h"
#include "binding_walk_ops.h"
#include "kwx_1_08_walk.h"
#include "message_schemas.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::kwx_1_08;
using namespace bindingtest;

// Fills a message by walking the binding with a Writer. The same walk run with a Checker reads it
// back, so one description of the structure serves both directions. The element count is optional:
// a null pointer leaves it out.
std::string BuildFullMessage(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatKolejkiDILO(doc);
    Writer w;
    kwxwalk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Kwx108Queue, FullMessageSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullMessage(doc, &written);
    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    kwxwalk::Walk(GetKomunikatKolejkiDILO(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Without this a walk that visited too few elements could still end with no mismatches. The
    // save that follows then shows that reading through the accessors added nothing to the
    // document.
    EXPECT_EQ(c.elements, written);
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Kwx108Queue, SavedTextIsStableMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullMessage(first);
    // Two documents built separately must give the same text; otherwise the comparison with a
    // stored file would mean nothing.
    EXPECT_EQ(a, BuildFullMessage(second));
    const std::string golden = DataFile("kwx_1_08_full.xml");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    EXPECT_EQ(messageschemas::SchemaErrors("kwx_1_08_test.xsd", golden), "");
    // A counter-check that the schema does refuse something: a negative place on the list must
    // give an error text.
    EXPECT_NE(messageschemas::SchemaErrors("kwx_1_08_test.xsd",
                                           "<komunikat><kolejki><dane-kolejki><oczekujacy nr-na-liscie=\"-1\"/>"
                                           "</dane-kolejki></kolejki></komunikat>"),
              "");
}

TEST(Kwx108Queue, AFreshMessageHasNoNamespaceAndNoAttributes) {
    TXMLDocument doc;
    auto* root = NewKomunikatKolejkiDILO(doc);
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat/>\n");
    EXPECT_TRUE(root->AttributeNames().empty());
    // A queue without persons or dates hands out empty lists.
    auto* queue = root->GetKolejki()->Add();
    EXPECT_EQ(queue->GetPierwszywolnyter()->Count(), 0);
    EXPECT_EQ(queue->GetOczekujacy()->Count(), 0);
    queue->GetOczekujacy()->Add();
    // Asking for the two lists created no elements, so after one Add the queue has exactly one
    // child.
    EXPECT_EQ(queue->ChildElements().size(), 1u);
}

TEST(Kwx108Queue, TerminIsAnAttributeOfTheFreeDateAndAnElementOfTheWaitingPerson) {
    TXMLDocument doc;
    auto* queue = NewKomunikatKolejkiDILO(doc)->GetKolejki()->Add();
    queue->SetTyp("K");
    queue->GetPierwszywolnyter()->Add()->SetTermin("2027-01-02");
    auto* person = queue->GetOczekujacy()->Add();
    person->GetTermin()->Add()->SetPlanowanytermin("2027-02-03");
    person->GetSkreslenie()->SetPowodskreslenia("1");
    // Inserts before the termin added earlier, so that one moves to index 1. Both stay ahead of
    // skreslenie, although it was created before this call.
    person->GetTermin()->Insert(0)->SetKategoriamed("S");
    EXPECT_EQ(bindingtest::Body(doc),
              "<komunikat><kolejki><dane-kolejki typ=\"K\"><pierwszy-wolny-ter termin=\"2027-01-02\"/><oczekujacy>"
              "<termin kategoria-med=\"S\"/><termin planowany-termin=\"2027-02-03\"/><skreslenie "
              "powod-skreslenia=\"1\"/></oczekujacy></dane-kolejki></kolejki></komunikat>");
    EXPECT_EQ(person->GetTermin()->Count(), 2);
    EXPECT_EQ(person->GetTermin()->Items(1)->GetPlanowanytermin(), "2027-02-03");
    // The only number: absent, it fails; dates stay text.
    EXPECT_EQ(ErrorOf([&] { person->GetNrnaliscie(); }), xmlerr::ConversionError("Null", "Int64"));
    // Month 13 and day 45 are no date, yet the text is stored and returned unchanged; checking it
    // is left to the caller.
    person->SetDatazapisu("2026-13-45");
    EXPECT_EQ(person->GetDatazapisu(), "2026-13-45");
}

TEST(Kwx108Queue, HostileOrForeignTextIsRefusedThroughTheEntryPointAndNothingIsBound) {
    // In the first case &b; would expand to 10 times 10, that is 100 letters. The last two cases
    // are well-formed and differ from a valid message in the namespace or the root name.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"entities", "<?xml version=\"1.0\"?><!DOCTYPE komunikat [<!ENTITY a \"aaaaaaaaaa\">"
                     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><komunikat typ=\"&b;\"/>"},
        {"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE komunikat SYSTEM \"file:///etc/passwd\"><komunikat/>"},
        {"50 MB", "<komunikat typ=\"" + std::string(50u * 1024 * 1024, 'x') + "\"/>"},
        {"a namespace", "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\"/>"},
        {"another root", "<kolejki/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        // Loading and fetching the root share one call, so a case passes whichever of the two
        // steps refuses it.
        EXPECT_NE(ErrorOf([&] {
                      doc.LoadFromXML(c.text);
                      GetKomunikatKolejkiDILO(doc);
                  }),
                  "(no error)");
        EXPECT_EQ(doc.BindingCount(), 0u);
    }
}

} // namespace
