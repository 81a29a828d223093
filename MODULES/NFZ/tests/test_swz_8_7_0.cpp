// Service-report confirmation SWZ 8.7 written and read through its binding.
#include "swz_8_7_0.h"
#include "binding_walk_ops.h"
#include "swz_8_7_0_walk.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::swz_8_7_0;
using namespace bindingtest;

// Exercises the SWZ 8.7 confirmation binding by writing trees through typed accessors, saving
// them, and reading them from saved or stored text. The full-tree tests share
// BuildFullConfirmation and one walk, which a Writer fills and a Checker verifies. The remaining
// tests isolate single rules: the class chosen for a problem, value ranges, prefixed names, the
// two lists under the data, and the single problem of the message. Documents are local to each
// test, so the tests can run in any order. The constant leaves the root tag open, and tests
// complete it to state an expected text or to form an input document.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Produces the full tree that the round-trip and golden tests rely on. Both therefore change
// together when the walk gains an element, and the stored file and the expected total have to
// follow.
std::string BuildFullConfirmation(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatPotwSwiadcz(doc);
    Writer w;
    swz87walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Swz870Confirmation, FullConfirmationSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullConfirmation(doc, &written);
    // Root, provider, data, message problem; 2 sets x (2 problems + 2 services
    // x (2 problems + 2 positions x 2 problems)); 2 test-result sets x 2 problems.
    EXPECT_EQ(written, 4 + 2 * (1 + 2 + 2 * (1 + 2 + 2 * (1 + 2))) + 2 * (1 + 2));

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    swz87walk::Walk(GetKomunikatPotwSwiadcz(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Comparing with the written count exposes a reading pass that skipped part of the tree
    // without a mismatch.
    EXPECT_EQ(c.elements, written);
    // Reading everything back created nothing new.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Swz870Confirmation, SavedTextIsStableAndMatchesTheGoldenFile) {
    TXMLDocument first, second;
    const std::string a = BuildFullConfirmation(first);
    // Building the tree twice guards against output that differs between documents within one run.
    EXPECT_EQ(a, BuildFullConfirmation(second));
    const std::string golden = DataFile("swz_8_7_0_full.xml");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
}

// Goes through a stored document element by element. The literals here must agree with that file,
// so the two have to be edited together.
TEST(Swz870Confirmation, HandWrittenSampleLoadsWithEveryStatusAndProblem) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("swz_8_7_0_sample.xml"));
    auto* root = GetKomunikatPotwSwiadcz(doc);
    EXPECT_EQ(root->GetTyp(), "SWZ");
    EXPECT_EQ(root->GetObszar(), "AOS");
    EXPECT_EQ(root->GetWersja(), "8.7");
    EXPECT_EQ(root->GetNfzwersja(), "8.7.0");
    EXPECT_EQ(root->GetNrgenodb(), 15u);
    EXPECT_EQ(root->GetNrgen(), 4294967295u);
    EXPECT_EQ(root->GetNfzinfokontaktnad(), "22 555 00 00");
    EXPECT_EQ(root->GetSwiadczeniodawca()->GetNfzinfokontakt(), "22 555 00 01");
    EXPECT_EQ(root->GetProblem()->GetOpis(), "Komunikat przyjęty");

    auto* data = root->GetPotwdanych();
    // In this version the data holds two kinds of set, so the sets are reached through a list
    // getter and not through the data itself.
    ASSERT_EQ(data->GetPotwzestswiad()->Count(), 1);
    auto* set = data->GetPotwzestswiad()->Items(0);
    EXPECT_EQ(set->GetNfzidinst(), "1");
    EXPECT_EQ(set->GetIdzestswiad(), "501");
    // The largest unsigned 32-bit value shows that the set's status is not narrowed to a signed
    // type.
    EXPECT_EQ(set->GetNfzstatimpdmed(), 4294967295u);
    EXPECT_EQ(set->GetNfzstatwaldmed(), 1u);
    EXPECT_EQ(set->GetNfzstatimpdrozl(), 3u);
    EXPECT_EQ(set->GetNfznrwersjirozl(), 2u);
    ASSERT_EQ(set->GetProblem()->Count(), 1);
    EXPECT_EQ(set->GetProblem()->Items(0)->GetKod(), "Z001");

    auto* service = set->GetPotwswiadcz()->Items(0);
    EXPECT_EQ(service->GetIdswiad(), 9001u);
    EXPECT_EQ(service->GetProblem()->Items(0)->GetOpis(), "Świadczenie poza umową");
    auto* position = service->GetPotwpozycjirozl()->Items(0);
    EXPECT_EQ(position->GetIdpozrozlicz(), 1u);
    EXPECT_EQ(position->GetNrwersjipr(), 3u);
    // A position's statuses may be negative, and these three differ from each other, so getters
    // that read each other's attribute would be noticed.
    EXPECT_EQ(position->GetStatimpdpozrozl(), -1);
    EXPECT_EQ(position->GetStatwaldpozrozl(), 0);
    EXPECT_EQ(position->GetStatwerdmed(), -2);
    ASSERT_EQ(position->Count(), 2);
    // Well-formed XML cannot hold a bare "&" or "<" in an attribute value, so these two texts show
    // that escapes are resolved when loading.
    EXPECT_EQ(position->Items(0)->GetOpis(), "Cena & ilość");
    EXPECT_EQ(position->Items(1)->GetOpis(), "Ilość <= 0");

    ASSERT_EQ(data->GetNfzpotwdanychzestwykbadpoz()->Count(), 1);
    auto* poz = data->GetNfzpotwdanychzestwykbadpoz()->Items(0);
    EXPECT_EQ(poz->GetIdzestwykbadpoz(), "77");
    EXPECT_EQ(poz->GetStatimp(), 4294967295u);
    EXPECT_EQ(poz->GetStatwal(), 0u);
    ASSERT_EQ(poz->Count(), 1);
    EXPECT_EQ(poz->Items(0)->GetKod(), "W001");
}

// The same tag gets its class from the parent: problems of a service and of a test-result set are
// TXMLProblem_nfz_8_7_0, those of the message, a set and a position are TXMLProblem_8_7_0.
// Registering the wrong one in a parent changes a line of this list.
TEST(Swz870Confirmation, EachProblemIsBoundByTheClassItsParentRegisters) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("swz_8_7_0_sample.xml"));
    std::vector<std::string> tree;
    BoundClasses(GetKomunikatPotwSwiadcz(doc), tree);
    const std::vector<std::string> expected = {
        "komunikat = qel::swz_8_7_0::TXMLKomunikatPotwSwiadcz_8_7_0",
        "komunikat/swiadczeniodawca = qel::swz_8_7_0::TXMLSwiadczeniodawca_8_7_0",
        "komunikat/potw-danych = qel::swz_8_7_0::TXMLPotwdanych_8_7_0",
        "komunikat/potw-danych/potw-zest-swiad = qel::swz_8_7_0::TXMLPotwzestswiad_8_7_0",
        "komunikat/potw-danych/potw-zest-swiad/problem = qel::swz_8_7_0::TXMLProblem_8_7_0",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz = qel::swz_8_7_0::TXMLPotwswiadcz_8_7_0",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/problem = qel::swz_8_7_0::TXMLProblem_nfz_8_7_0",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/potw-pozycji-rozl = "
        "qel::swz_8_7_0::TXMLPotwpozycjirozl_8_7_0",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/potw-pozycji-rozl/problem = "
        "qel::swz_8_7_0::TXMLProblem_8_7_0",
        "komunikat/potw-danych/potw-zest-swiad/potw-swiadcz/potw-pozycji-rozl/problem = "
        "qel::swz_8_7_0::TXMLProblem_8_7_0",
        "komunikat/potw-danych/nfz:potw-danych-zest-wyk-bad-poz = "
        "qel::swz_8_7_0::TXMLPotwdanychzestwykbadpoz_nfz_8_7_0",
        "komunikat/potw-danych/nfz:potw-danych-zest-wyk-bad-poz/problem = qel::swz_8_7_0::TXMLProblem_nfz_8_7_0",
        "komunikat/problem = qel::swz_8_7_0::TXMLProblem_8_7_0",
    };
    // The sample's position has two problems, so its problem line is expected twice in a row;
    // dropping one as a duplicate would break the match.
    EXPECT_EQ(tree, expected);

    // Taken as the other problem type, each one fails the interface cast.
    auto* root = GetKomunikatPotwSwiadcz(doc);
    auto* service = root->GetPotwdanych()->GetPotwzestswiad()->Items(0)->GetPotwswiadcz()->Items(0);
    auto* poz = root->GetPotwdanych()->GetNfzpotwdanychzestwykbadpoz()->Items(0);
    const char* refused = xmlerr::kInterfaceNotSupported;
    // The four casts cover both directions: two nodes of the nfz type asked for as the plain type,
    // and two plain ones asked for as the nfz type.
    EXPECT_EQ(ErrorOf([&] { service->GetProblem()->Items(0)->As<TXMLProblem_8_7_0>(); }), refused);
    EXPECT_EQ(ErrorOf([&] { poz->Items(0)->As<TXMLProblem_8_7_0>(); }), refused);
    EXPECT_EQ(ErrorOf([&] { root->GetProblem()->As<TXMLProblem_nfz_8_7_0>(); }), refused);
    EXPECT_EQ(ErrorOf([&] { service->GetPotwpozycjirozl()->Items(0)->Items(0)->As<TXMLProblem_nfz_8_7_0>(); }),
              refused);
}

TEST(Swz870Confirmation, SignedStatusesAndFullUnsignedValuesComeBackAsWritten) {
    TXMLDocument doc;
    auto* root = NewKomunikatPotwSwiadcz(doc);
    auto* data = root->GetPotwdanych();
    auto* set = data->GetPotwzestswiad()->Add();
    auto* position = set->GetPotwswiadcz()->Add()->GetPotwpozycjirozl()->Add();
    auto* poz = data->GetNfzpotwdanychzestwykbadpoz()->Add();
    // Pairs a typed write with a typed read and the attribute text between them. The 64-bit value
    // field holds negative statuses and the full unsigned range side by side without either
    // changing.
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
        {"verification status of a position", [&] { position->SetStatwerdmed(-1); },
         [&] { return position->GetStatwerdmed(); }, position, "stat-wer-d-med", -1, "-1"},
        {"import status of a set's medical data", [&] { set->SetNfzstatimpdmed(4294967295u); },
         [&] { return set->GetNfzstatimpdmed(); }, set, "nfz:stat-imp-d-med", 4294967295, "4294967295"},
        {"import status of a test-result set", [&] { poz->SetStatimp(4294967295u); },
         [&] { return poz->GetStatimp(); }, poz, "stat-imp", 4294967295, "4294967295"},
        {"generation number of the message", [&] { root->SetNrgen(4294967295u); },
         [&] { return root->GetNrgen(); }, root, "nr-gen", 4294967295, "4294967295"},
    };
    // Checking the stored text separately matters: a setter and getter that both mistreated a
    // value could still agree with each other.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_EQ(c.node->GetAttribute(c.attribute), c.stored);
        EXPECT_EQ(c.read(), c.value);
    }
    // Read back from text as well.
    TXMLDocument loaded;
    loaded.LoadFromXML(doc.SaveToXML());
    auto* again = GetKomunikatPotwSwiadcz(loaded)->GetPotwdanych();
    // The chain takes index 0 at each level because exactly one element of each kind was added
    // above.
    auto* pos = again->GetPotwzestswiad()->Items(0)->GetPotwswiadcz()->Items(0)->GetPotwpozycjirozl()->Items(0);
    EXPECT_EQ(pos->GetStatimpdpozrozl(), -1);
    EXPECT_EQ(pos->GetStatwaldpozrozl(), -1);
    EXPECT_EQ(pos->GetStatwerdmed(), -1);
    EXPECT_EQ(again->GetPotwzestswiad()->Items(0)->GetNfzstatimpdmed(), 4294967295u);
    EXPECT_EQ(again->GetNfzpotwdanychzestwykbadpoz()->Items(0)->GetStatimp(), 4294967295u);
    // A number outside the range of its value is a conversion error, never
    // wrapped into it.
    struct Range { const char* text; const char* error; };
    // The two messages reflect two steps: text must first fit a 64-bit integer, then the unsigned
    // 32-bit range. "4294967296" is one too large and would wrap to 0, "4294967297" and
    // "-4294967295" would both wrap to 1; all three are refused in the second step. The twenty
    // nines already fail in the first. A leading plus sign is accepted.
    const Range unsignedCases[] = {
        {"-1", "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"4294967296", "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"4294967297", "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"-4294967295", "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"99999999999999999999", "Could not convert variant of type (UnicodeString) into type (Int64)"},
        {"4294967295", "(no error)"},
        {"0", "(no error)"},
        {"+7", "(no error)"},
    };
    for (const Range& r : unsignedCases) {
        SCOPED_TRACE(r.text);
        // SetAttribute stores raw text without the typed setter, which is how a value outside the
        // range gets into the element at all.
        set->SetAttribute("nfz:stat-wal-d-med", r.text);
        EXPECT_EQ(ErrorOf([&] { set->GetNfzstatwaldmed(); }), r.error);
    }
    set->SetAttribute("nfz:stat-wal-d-med", "+7");
    // ErrorOf looks only at the error text, so the number read from "+7" is checked separately.
    EXPECT_EQ(set->GetNfzstatwaldmed(), 7u);
    // The same digits that an unsigned field accepts are too large for a signed one, whose maximum
    // is 2147483647.
    position->SetAttribute("stat-wer-d-med", "4294967295");
    EXPECT_EQ(ErrorOf([&] { position->GetStatwerdmed(); }),
              "Could not convert variant of type (UnicodeString) into type (Integer)");
}

// Sets the instance attribute on four kinds of element. The set uses "nfz:id-inst", while the
// position, the test-result set and the provider use "id-inst"; distinct letters show which call
// produced which attribute.
TEST(Swz870Confirmation, NamesKeepTheirPrefixesAsWritten) {
    TXMLDocument doc;
    auto* root = NewKomunikatPotwSwiadcz(doc);
    auto* data = root->GetPotwdanych();
    auto* set = data->GetPotwzestswiad()->Add();
    set->SetNfzidinst("S");
    auto* position = set->GetPotwswiadcz()->Add()->GetPotwpozycjirozl()->Add();
    position->SetIdinst("P");
    position->Add()->SetKod("K");
    auto* poz = data->GetNfzpotwdanychzestwykbadpoz()->Add();
    poz->SetIdinst("B");
    root->GetSwiadczeniodawca()->SetIdinst("D");
    // The provider comes last because it is reached last. The position has no prefix here, so its
    // problem needs no namespace declaration of its own.
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><potw-danych><potw-zest-swiad nfz:id-inst=\"S\"><potw-swiadcz>"
                             "<potw-pozycji-rozl id-inst=\"P\"><problem kod=\"K\"/></potw-pozycji-rozl>"
                             "</potw-swiadcz></potw-zest-swiad>"
                             "<nfz:potw-danych-zest-wyk-bad-poz id-inst=\"B\"/></potw-danych>"
                             "<swiadczeniodawca id-inst=\"D\"/></komunikat>");
    // "id-inst" and "nfz:id-inst" are two attributes: neither reads the other.
    EXPECT_EQ(set->GetAttribute("id-inst"), "");
    // Asking for the unprefixed name just before has not disturbed the prefixed value.
    EXPECT_EQ(set->GetNfzidinst(), "S");
}

TEST(Swz870Confirmation, TheTwoListsOfTheDataAreIndependent) {
    TXMLDocument doc;
    auto* data = NewKomunikatPotwSwiadcz(doc)->GetPotwdanych();
    data->GetNfzpotwdanychzestwykbadpoz()->Add();
    data->GetNfzpotwdanychzestwykbadpoz()->Add();
    // The data already has two children at this point, yet the list of sets is empty, since each
    // list counts its own tag only.
    EXPECT_EQ(data->GetPotwzestswiad()->Count(), 0);
    EXPECT_EQ(ErrorOf([&] { data->GetPotwzestswiad()->Items(0); }), "List index out of bounds (0)");
    // Index 0 is valid in an empty list. It refers to the children of the data as a whole, so the
    // new set lands in front of both test-result sets, as the last check confirms.
    auto* first = data->GetPotwzestswiad()->Insert(0);
    EXPECT_EQ(data->GetPotwzestswiad()->Count(), 1);
    EXPECT_EQ(data->GetNfzpotwdanychzestwykbadpoz()->Count(), 2);
    EXPECT_EQ(data->ChildElements().front(), first);
}

TEST(Swz870Confirmation, TheMessageProblemIsASingleChild) {
    TXMLDocument doc;
    // Two problems under the root form an input that the getter could not build itself, since it
    // reuses the first one it finds.
    doc.LoadFromXML(kRootOpen + "><problem kod=\"1\"/><problem kod=\"2\"/></komunikat>");
    auto* root = GetKomunikatPotwSwiadcz(doc);
    auto* problem = root->GetProblem();
    EXPECT_EQ(problem->GetKod(), "1");
    // Repeated calls settle on the same first element; the second problem is not reached through
    // this getter.
    EXPECT_EQ(root->GetProblem(), problem);
    // A fresh root gets exactly one, made on first reach.
    TXMLDocument fresh;
    auto* newRoot = NewKomunikatPotwSwiadcz(fresh);
    newRoot->GetProblem()->SetKod("X");
    // This second call must return the element made one line earlier; a new one would put "opis"
    // on a separate problem and change the text below.
    newRoot->GetProblem()->SetOpis("Y");
    EXPECT_EQ(Body(fresh), kRootOpen + "><problem kod=\"X\" opis=\"Y\"/></komunikat>");
}

} // namespace
