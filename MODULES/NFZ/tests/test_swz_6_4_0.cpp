// Service-report confirmation SWZ 6.4 written and read through its binding.
#include "swz_6_4_0.h"
#include "binding_walk_ops.h"
#include "swz_6_4_0_walk.h"
#include "swz_8_7_0.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using namespace qel;
using namespace qel::swz_6_4_0;
using namespace bindingtest;

// Checks the SWZ 6.4 confirmation binding in both directions, from accessors to XML text and from
// text to accessors. A shared walk writes the full tree and later verifies it, while stored
// samples cover documents the binding did not produce itself. Further tests look at which class
// each node gets, including when an 8.7 document is opened through the 6.4 root, and at signed and
// unsigned statuses. Each test works on its own documents. The constant ends before the root's
// closing bracket, and the test of prefixed positions appends the expected remainder.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Runs the walk with a Writer on a new root and returns the text; the optional count lets the
// caller compare it with a worked-out total and with the reading pass.
std::string BuildFullConfirmation(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatPotwSwiadcz(doc);
    Writer w;
    swz64walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Swz640Confirmation, FullConfirmationSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    // Worked from the inside out: a position with its problems is 3 elements, a service 1 + 2 + 2
    // x 3 = 9, a set 1 + 2 + 2 x 9 = 21, and the whole tree 4 + 2 x 21 = 46. A change to the walk
    // needs a matching change here, or the test fails even though reading and writing agree.
    const std::string saved = BuildFullConfirmation(doc, &written);
    // Root, provider, data, message problem; 2 sets x (2 problems + 2 services
    // x (2 problems + 2 positions x 2 problems)).
    EXPECT_EQ(written, 4 + 2 * (1 + 2 + 2 * (1 + 2 + 2 * (1 + 2))));

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    swz64walk::Walk(GetKomunikatPotwSwiadcz(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    EXPECT_EQ(c.elements, written);
    // Saving after the check proves that the getters used by the walk added no elements or
    // attributes, which they would do for anything absent from the text.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Swz640Confirmation, SavedTextIsStableAndMatchesTheGoldenFile) {
    TXMLDocument first, second;
    const std::string a = BuildFullConfirmation(first);
    EXPECT_EQ(a, BuildFullConfirmation(second));
    const std::string golden = DataFile("swz_6_4_0_full.xml");
    // Stops before the comparison when there is no stored text to compare with.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    // What 6.4 lacks is never written.
    for (const char* absent : {"obszar=", "stat-wer-d-med=", "potw-danych-zest-wyk-bad-poz", "<potw-pozycji-rozl"})
        EXPECT_EQ(a.find(absent), std::string::npos) << absent;
}

// Reads a stored document through the getters, so names and types are tested against text that
// does not come from the Writer.
TEST(Swz640Confirmation, HandWrittenSampleLoadsWithEveryStatusAndProblem) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("swz_6_4_0_sample.xml"));
    auto* root = GetKomunikatPotwSwiadcz(doc);
    EXPECT_EQ(root->GetTyp(), "SWZ");
    EXPECT_EQ(root->GetWersja(), "6.4");
    EXPECT_EQ(root->GetNfzwersja(), "6.4.0");
    EXPECT_EQ(root->GetNrgenodb(), 8u);
    EXPECT_EQ(root->GetNrgen(), 4294967295u);
    // The message has one problem of its own, reached directly; below a set or a service
    // GetProblem gives a list and needs Items.
    EXPECT_EQ(root->GetProblem()->GetKod(), "K000");
    EXPECT_EQ(root->GetSwiadczeniodawca()->GetIdswd(), "123456789");

    auto* data = root->GetPotwdanych();
    // The count is asserted because Items raises an error past the end; a short sample then stops
    // here with a clear message.
    ASSERT_EQ(data->Count(), 2);
    auto* set = data->Items(0);
    EXPECT_EQ(set->GetIdzestswiad(), "301");
    EXPECT_EQ(set->GetUsun(), "T");
    EXPECT_EQ(set->GetNfznrwersjiusun(), 1u);
    // The set's statuses are unsigned, so 4294967295 is a valid value here and must not come back
    // as -1.
    EXPECT_EQ(set->GetNfzstatimpdmed(), 4294967295u);
    EXPECT_EQ(set->GetNfzstatwaldmed(), 0u);
    EXPECT_EQ(set->GetNfzstatimpdrozl(), 2u);
    EXPECT_EQ(set->GetProblem()->Items(0)->GetOpis(), "Zestaw usunięty");
    auto* service = set->GetPotwswiadcz()->Items(0);
    EXPECT_EQ(service->GetIdswiad(), 7001u);
    EXPECT_EQ(service->GetProblem()->Items(0)->GetKod(), "S011");
    ASSERT_EQ(service->GetNfzpotwpozycjirozl()->Count(), 1);
    auto* position = service->GetNfzpotwpozycjirozl()->Items(0);
    EXPECT_EQ(position->GetIdpozrozlicz(), 4u);
    // The position's statuses are signed, in contrast to those of the set above.
    EXPECT_EQ(position->GetStatimpdpozrozl(), -1);
    EXPECT_EQ(position->GetStatwaldpozrozl(), -3);
    ASSERT_EQ(position->Count(), 1);
    EXPECT_EQ(position->Items(0)->GetOpis(), "Produkt spoza umowy");
    auto* second = data->Items(1);
    EXPECT_EQ(second->GetIdzestswiad(), "302");
    // Lists without matching children report a count of 0 and can be queried without an error.
    EXPECT_EQ(second->GetProblem()->Count(), 0);
    EXPECT_EQ(second->GetPotwswiadcz()->Count(), 0);
}

// Lists every node with its path and bound class in document order. "problem" appears with two
// classes: the one below "potw-swiadcz" is a TXMLProblem_nfz, those below the root, a set or a
// position are TXMLProblem. The class thus depends on the parent, not on the tag alone.
TEST(Swz640Confirmation, EveryElementIsBoundByA64ClassItsParentRegisters) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("swz_6_4_0_sample.xml"));
    std::vector<std::string> tree;
    BoundClasses(GetKomunikatPotwSwiadcz(doc), tree);
    const std::vector<std::string> expected = {
        "komunikat = qel::swz_6_4_0::TXMLKomunikatPotwSwiadcz",
        "komunikat/swiadczeniodawca = qel::swz_6_4_0::TXMLSwiadczeniodawca",
        "komunikat/potw-danych = qel::swz_6_4_0::TXMLPotwdanych",
        "komunikat/potw-danych/potw-zest-swiad = qel::swz_6_4_0::TXMLPotwzestswiad",
        "komunikat/potw-danych/potw-zest-swiad/problem = qel::swz_6_4_0::TXMLProblem",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz = qel::swz_6_4_0::TXMLPotwswiadcz",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/problem = qel::swz_6_4_0::TXMLProblem_nfz",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/nfz:potw-pozycji-rozl = "
        "qel::swz_6_4_0::TXMLPotwpozycjirozl",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/nfz:potw-pozycji-rozl/problem = "
        "qel::swz_6_4_0::TXMLProblem",
        "komunikat/potw-danych/potw-zest-swiad = qel::swz_6_4_0::TXMLPotwzestswiad",
        "komunikat/problem = qel::swz_6_4_0::TXMLProblem",
    };
    // Comparing whole vectors also checks order and repetition: the second set has a line of its
    // own with nothing below it.
    EXPECT_EQ(tree, expected);

    auto* root = GetKomunikatPotwSwiadcz(doc);
    auto* service = root->GetPotwdanych()->Items(0)->GetPotwswiadcz()->Items(0);
    const char* refused = xmlerr::kInterfaceNotSupported;
    // As refuses a node bound to a different class by raising an error, whose text ErrorOf returns
    // for comparison.
    EXPECT_EQ(ErrorOf([&] { service->GetProblem()->Items(0)->As<TXMLProblem>(); }), refused);
    EXPECT_EQ(ErrorOf([&] { root->GetProblem()->As<TXMLProblem_nfz>(); }), refused);
    // Where the names and rows are those of 8.7, the 8.7 types are still refused.
    EXPECT_EQ(ErrorOf([&] { root->GetProblem()->As<swz_8_7_0::TXMLProblem_8_7_0>(); }), refused);
    EXPECT_EQ(ErrorOf([&] { service->As<swz_8_7_0::TXMLPotwswiadcz_8_7_0>(); }), refused);
    EXPECT_EQ(ErrorOf([&] { root->GetSwiadczeniodawca()->As<swz_8_7_0::TXMLSwiadczeniodawca_8_7_0>(); }), refused);
}

TEST(Swz640Confirmation, An87ConfirmationReadAs64BindsOnlyWhatBothName) {
    // The 8.7 sample through the 6.4 root: the unprefixed settlement position
    // and the test-result sets are no 6.4 elements and stay plain nodes.
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("swz_8_7_0_sample.xml"));
    auto* root = GetKomunikatPotwSwiadcz(doc);
    std::vector<std::string> tree;
    BoundClasses(root, tree);
    // No node may pick up an 8.7 class, although the header of that binding is included here and
    // the document is of that version.
    for (const auto& line : tree) EXPECT_EQ(line.find("swz_8_7_0"), std::string::npos) << line;
    const std::string unprefixedPosition = "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/potw-pozycji-rozl";
    EXPECT_NE(std::find(tree.begin(), tree.end(), unprefixedPosition + " = qel::TXMLNode"), tree.end());
    EXPECT_NE(std::find(tree.begin(), tree.end(), "komunikat/potw-danych/nfz:potw-danych-zest-wyk-bad-poz = qel::TXMLNode"),
              tree.end());
    auto* service = root->GetPotwdanych()->Items(0)->GetPotwswiadcz()->Items(0);
    // The typed list looks for the prefixed name, so the unprefixed position in this document is
    // not counted.
    EXPECT_EQ(service->GetNfzpotwpozycjirozl()->Count(), 0);
    // Only "potw-zest-swiad" children count as items of the data; the test-result sibling is left
    // out of the number.
    EXPECT_EQ(root->GetPotwdanych()->Count(), 1);
}

TEST(Swz640Confirmation, SignedStatusesAndFullUnsignedValuesComeBackAsWritten) {
    TXMLDocument doc;
    auto* root = NewKomunikatPotwSwiadcz(doc);
    auto* set = root->GetPotwdanych()->Add();
    auto* position = set->GetPotwswiadcz()->Add()->GetNfzpotwpozycjirozl()->Add();
    // One row per field: a setter call, a getter call, and the raw attribute the setter must
    // produce. Values are held as 64-bit integers because -1 and 4294967295 would be
    // indistinguishable in 32 bits.
    struct Case {
        const char* name;
        std::function<void()> write;
        std::function<int64_t()> read;
        TXMLNode* node;
        const char* attribute;
        int64_t value;
        const char* stored;
    } cases[] = {
        {"import status of a position", [&] { position->SetStatimpdpozrozl(-1); },
         [&] { return position->GetStatimpdpozrozl(); }, position, "stat-imp-d-poz-rozl", -1, "-1"},
        {"validation status of a position", [&] { position->SetStatwaldpozrozl(-1); },
         [&] { return position->GetStatwaldpozrozl(); }, position, "stat-wal-d-poz-rozl", -1, "-1"},
        {"import status of a set's medical data", [&] { set->SetNfzstatimpdmed(4294967295u); },
         [&] { return set->GetNfzstatimpdmed(); }, set, "nfz:stat-imp-d-med", 4294967295, "4294967295"},
        {"generation number of the message", [&] { root->SetNrgen(4294967295u); },
         [&] { return root->GetNrgen(); }, root, "nr-gen", 4294967295, "4294967295"},
    };
    // The write comes first, then the raw text is checked before the typed read, so a failure
    // shows which direction broke; the trace adds the row's name.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(c.node->GetAttribute(c.attribute), c.stored);
        EXPECT_EQ(c.read(), c.value);
    }
    // Repeats the reads on parsed text, where the values exist only as attribute strings.
    TXMLDocument loaded;
    loaded.LoadFromXML(doc.SaveToXML());
    auto* again = GetKomunikatPotwSwiadcz(loaded);
    auto* pos = again->GetPotwdanych()->Items(0)->GetPotwswiadcz()->Items(0)->GetNfzpotwpozycjirozl()->Items(0);
    EXPECT_EQ(pos->GetStatimpdpozrozl(), -1);
    EXPECT_EQ(pos->GetStatwaldpozrozl(), -1);
    EXPECT_EQ(again->GetNrgen(), 4294967295u);
}

// In this version "potw-danych" is itself the list of sets, so Count, Add, Insert and Items are
// called on it directly, with no list getter in between.
TEST(Swz640Confirmation, PositionsArePrefixedAndTheDataIsTheListOfSets) {
    TXMLDocument doc;
    auto* root = NewKomunikatPotwSwiadcz(doc);
    auto* data = root->GetPotwdanych();
    EXPECT_EQ(data->Count(), 0);
    auto* appended = data->Add();
    appended->SetIdzestswiad("A");
    // Inserted after "A" but at index 0, so "I" comes first both through Items and in the saved
    // text.
    auto* inserted = data->Insert(0);
    inserted->SetIdzestswiad("I");
    EXPECT_EQ(data->Count(), 2);
    EXPECT_EQ(data->Items(0), inserted);
    EXPECT_EQ(data->Items(1), appended);
    auto* position = appended->GetPotwswiadcz()->Add()->GetNfzpotwpozycjirozl()->Add();
    position->Add()->SetKod("P");
    // The position's problems are made unprefixed, in the position's namespace.
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><potw-danych><potw-zest-swiad id-zest-swiad=\"I\"/><potw-zest-swiad id-zest-swiad=\"A\">"
                             "<potw-swiadcz><nfz:potw-pozycji-rozl><problem xmlns=\"www.nfz.gov.pl/xml/swd-platnik/1\" "
                             "kod=\"P\"/></nfz:potw-pozycji-rozl>"
                             "</potw-swiadcz></potw-zest-swiad></potw-danych></komunikat>");
    // With two sets the valid indexes are 0 and 1.
    EXPECT_EQ(ErrorOf([&] { data->Items(2); }), "List index out of bounds (2)");
}

} // namespace
