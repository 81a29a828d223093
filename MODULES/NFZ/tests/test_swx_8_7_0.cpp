// Service report SWX 8.7 written and read through its binding.
#include "swx_8_7_0.h"
#include "binding_walk_ops.h"
#include "swx_8_7_0_walk.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::swx_8_7_0;
using namespace bindingtest;

// Builds SWX report trees through typed accessors, compares them as XML text and reads them back
// through the same accessors. BuildFullReport drives the walk with a Writer; the round-trip test
// repeats that walk with a Checker on the reloaded document, and the golden test compares the
// saved text with a stored file. The later tests build small trees by hand to pin down creation on
// first read, child order, list indexing, prefixes and number conversion. Their documents are
// local, so this constant is the only thing they share. It stops before the closing bracket so
// that a test can append attributes, children or "/>".
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Fills the caller's document and returns its saved text. The element count comes from the Writer,
// not from the document, so it can be held against a Checker's count later; pass null when only
// the text matters.
std::string BuildFullReport(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatSwiad(doc);
    Writer w;
    swxwalk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Swx870Report, FullReportSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullReport(doc, &written);

    TXMLDocument loaded;
    // Parsing into a second document makes the Checker look at nodes rebuilt from text, not at
    // those the Writer touched.
    loaded.LoadFromXML(saved);
    auto* root = GetKomunikatSwiad(loaded);
    Checker c;
    swxwalk::Walk(root, c);
    EXPECT_EQ(c.mismatches, 0);
    // Zero mismatches would also result from a walk that visited nothing, so the two passes must
    // agree on the number of elements as well.
    EXPECT_EQ(c.elements, written);
    // Reading everything back created nothing new.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Swx870Report, SavedTextIsStableAndMatchesTheGoldenFile) {
    TXMLDocument first, second;
    const std::string a = BuildFullReport(first);
    const std::string b = BuildFullReport(second);
    // Two separately built documents must give identical text first; otherwise the comparison with
    // a stored file would mean little.
    EXPECT_EQ(a, b);
    const std::string golden = DataFile("swx_8_7_0_full.xml");
    // ASSERT ends the test here, so an absent file is reported as such and not as a difference
    // over the whole text.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    // With a start position of 0, rfind can match only at index 0, which makes this a prefix test
    // for the XML declaration.
    EXPECT_EQ(a.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    // The full tree reaches each part of the report.
    for (const char* fragment : {"<zestaw-swiadczen ", "<uprawnienie ", "<karta ", "<decyzja ", "<dokum-ue>", "<ekuz ",
                              "<certyfikat ", "<poswiadcz ", "<druk-e ", "<dokum-inne-upraw ", "<karta-polaka ",
                              "<okres-fin-zest-swiadcz ", "<of-oswiadczenie ", "<upraw-dodatkowe ", "<zlecenie ",
                              "<hospitalizacja>", "<wypis ", "<przyczyny-wsp ", "<swiadczenie ", "<procedura ",
                              "<ratownictwo ", "<pozycja-rozl ", "<dod-dok>", "<nfz:zestaw-wyk-bad-poz ",
                              "<nfz:pacjent>", "<wyk-badanie xmlns=\"www.nfz.gov.pl/xml/swd-platnik/1\" ",
                              "<diag-schorz "}) {
        // The last character of a fragment matters. A space demands an element with attributes and
        // a bracket one without, and both keep longer names out: "<karta " is not satisfied by
        // "<karta-polaka ".
        EXPECT_NE(a.find(fragment), std::string::npos) << fragment;
    }
}

TEST(Swx870Report, ReadingTheProviderOfAFreshRootCreatesItOnce) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    EXPECT_EQ(Body(doc), kRootOpen + "/>");
    auto* provider = root->GetSwiadczeniodawca();
    // The same pointer on a second call shows that the getter finds the child made by the first
    // call instead of adding another.
    EXPECT_EQ(root->GetSwiadczeniodawca(), provider);
    EXPECT_EQ(Body(doc), kRootOpen + "><swiadczeniodawca/></komunikat>");
}

// Child order follows the calls, not a schema order: the set is added before the provider is
// reached, so it is saved first. Swapping these calls in building code changes the output.
TEST(Swx870Report, ElementsStandInTheOrderFirstReached) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* set = root->GetZestawswiadczen()->Add();
    root->GetSwiadczeniodawca()->SetIdswd("1");
    set->GetDanezestawu()->GetPacjent()->GetDaneosob()->GetAdres()->SetTeryt("t");
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><zestaw-swiadczen><dane-zestawu><pacjent><dane-osob><adres teryt=\"t\"/></dane-osob>"
                             "</pacjent></dane-zestawu></zestaw-swiadczen><swiadczeniodawca id-swd=\"1\"/></komunikat>");
}

// Counting and reading use positions among the sets alone, while inserting uses positions among
// all children of the root. Before Insert(0) the children are provider, "poz" set and "A"; the new
// set goes in front of the provider, not merely in front of "A".
TEST(Swx870Report, SetListsCountOwnItemsAndInsertByAllChildren) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    root->GetSwiadczeniodawca();
    root->GetNfzzestawwykbadpoz()->Add()->SetIdinst("poz");
    auto* appended = root->GetZestawswiadczen()->Add();
    appended->SetTyp("A");
    auto* inserted = root->GetZestawswiadczen()->Insert(0);
    inserted->SetTyp("I");
    root->GetZestawswiadczen()->Add();
    EXPECT_EQ(root->GetZestawswiadczen()->Count(), 3);
    EXPECT_EQ(root->GetNfzzestawwykbadpoz()->Count(), 1);
    EXPECT_EQ(root->GetZestawswiadczen()->Items(0), inserted);
    EXPECT_EQ(root->GetZestawswiadczen()->Items(1), appended);
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><zestaw-swiadczen typ=\"I\"/><swiadczeniodawca/><nfz:zestaw-wyk-bad-poz id-inst=\"poz\"/>"
                             "<zestaw-swiadczen typ=\"A\"/><zestaw-swiadczen/></komunikat>");
    // Three sets exist, so 3 is the first invalid index for reading.
    EXPECT_EQ(ErrorOf([&] { root->GetZestawswiadczen()->Items(3); }), "List index out of bounds (3)");
    // The root now has five children (three sets, the provider, the "poz" set), so 6 lies beyond
    // even the position after the last child.
    EXPECT_EQ(ErrorOf([&] { root->GetZestawswiadczen()->Insert(6); }), "List index out of bounds (6)");
}

// Single children of the test-result set are made with the "nfz:" prefix. Its list items carry no
// prefix and instead redeclare the default namespace, which "diag-schorz" below them then inherits
// without a declaration of its own.
TEST(Swx870Report, TestResultSetTakesThePrefixForChildrenNotForItems) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* poz = root->GetNfzzestawwykbadpoz()->Add();
    auto* patient = poz->GetPacjent();
    patient->GetIdentpacj()->SetIdosoby("80010112345");
    EXPECT_EQ(poz->GetPacjent(), patient);
    auto* test = poz->GetWykbadanie()->Add();
    test->SetKrotnosc(2);
    test->Add()->SetDiagnozowaneschorzenie("I10");
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><nfz:zestaw-wyk-bad-poz><nfz:pacjent><nfz:ident-pacj id-osoby=\"80010112345\"/>"
                             "</nfz:pacjent><wyk-badanie xmlns=\"www.nfz.gov.pl/xml/swd-platnik/1\" krotnosc=\"2\">"
                             "<diag-schorz diagnozowane-schorzenie=\"I10\"/></wyk-badanie></nfz:zestaw-wyk-bad-poz>"
                             "</komunikat>");
    // The same tag under two parents binds to each parent's own class.
    auto* setPatient = root->GetZestawswiadczen()->Add()->GetDanezestawu()->GetPacjent();
    // Going through TXMLNode makes dynamic_cast test the class the node was really created with,
    // not the type promised by the getter.
    EXPECT_NE(dynamic_cast<TXMLPacjent*>(static_cast<TXMLNode*>(setPatient)), nullptr);
    EXPECT_NE(dynamic_cast<TXMLPacjent_nfz*>(static_cast<TXMLNode*>(patient)), nullptr);
    EXPECT_EQ(dynamic_cast<TXMLPacjent_nfz*>(static_cast<TXMLNode*>(setPatient)), nullptr);
    // Read back from text, the prefixed children are found again.
    TXMLDocument loaded;
    loaded.LoadFromXML(doc.SaveToXML());
    auto* again = GetKomunikatSwiad(loaded)->GetNfzzestawwykbadpoz()->Items(0);
    EXPECT_EQ(again->GetPacjent()->GetIdentpacj()->GetIdosoby(), "80010112345");
    EXPECT_EQ(again->GetWykbadanie()->Items(0)->Items(0)->GetDiagnozowaneschorzenie(), "I10");
}

TEST(Swx870Report, VersionAndPayerVersionAreTwoAttributes) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    root->SetNfzwersja("8.7");
    // Reading the absent attribute returns an empty string and also leaves wersja="" behind, as
    // the next check shows. The getter is therefore not free of side effects on the saved text.
    EXPECT_EQ(root->GetWersja(), "");
    EXPECT_EQ(Body(doc), kRootOpen + " nfz:wersja=\"8.7\" wersja=\"\"/>");
    root->SetWersja("1");
    EXPECT_EQ(root->GetNfzwersja(), "8.7");
    EXPECT_EQ(root->GetWersja(), "1");
}

// Setters are checked against the raw attribute text, and getters are fed raw text through
// SetAttribute, so an error on one side cannot be hidden by the same error on the other.
TEST(Swx870Report, TypedAttributesConvertAsTheirKind) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* set = root->GetZestawswiadczen()->Add();
    auto* stat = set->GetDanezestawu()->GetPacjent()->GetPacjentstat();
    struct Case {
        std::function<void()> write;
        TXMLNode* node;
        const char* attr;
        const char* stored;
    } writes[] = {
        {[&] { root->SetNrgen(1); }, root, "nr-gen", "1"},
        {[&] { set->SetIdzestswiad(4294967295u); }, set, "id-zest-swiad", "4294967295"},
        {[&] { stat->SetPlec(-1); }, stat, "plec", "-1"},
    };
    for (auto& c : writes) {
        c.write();
        EXPECT_EQ(c.node->GetAttribute(c.attr), c.stored);
    }
    EXPECT_EQ(set->GetIdzestswiad(), 4294967295u);
    set->SetAttribute("nr-wersji", "7");
    EXPECT_EQ(set->GetNrwersji(), 7u);
    stat->SetAttribute("plec", "K");
    // A signed field names Integer as the target type when text such as "K" is no number.
    EXPECT_EQ(ErrorOf([&] { stat->GetPlec(); }), "Could not convert variant of type (UnicodeString) into type (Integer)");
    auto* other = root->GetZestawswiadczen()->Add();
    // An absent number is an error, unlike an absent string, which reads as empty. The failed read
    // still leaves the attribute on the element, which the next line confirms.
    EXPECT_EQ(ErrorOf([&] { other->GetNrwersji(); }), "Could not convert variant of type (Null) into type (Int64)");
    EXPECT_TRUE(other->HasAttribute("nr-wersji"));
}

TEST(Swx870Report, NamespacesAreSettings) {
    TXMLDocument doc;
    MessageNamespaces ns;
    ns.defaultNamespace = "urn:test:default";
    ns.nfzNamespace = "urn:test:nfz";
    // The second argument replaces both namespace addresses on the root; calls without it give
    // those in kRootOpen.
    NewKomunikatSwiad(doc, ns);
    EXPECT_EQ(Body(doc), "<komunikat xmlns=\"urn:test:default\" xmlns:nfz=\"urn:test:nfz\"/>");
    // A new report empties the document first.
    auto* root = NewKomunikatSwiad(doc);
    EXPECT_EQ(root->ChildNodeCount(), 0);
}

TEST(Swx870Report, CollectionElementsHoldTheirItems) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* data = root->GetZestawswiadczen()->Add()->GetDanezestawu();
    // "wypis" is an element with attributes and at the same time the list of its own items, so
    // SetTryb and Add are called on one object.
    auto* discharge = data->GetHospitalizacja()->GetWypis();
    discharge->SetTryb(2);
    discharge->Add()->SetPrzyczynawsp("J18");
    // Inserting at 0 moves "J18" to index 1, so "I50" is read back first.
    discharge->Insert(0)->SetPrzyczynawsp("I50");
    EXPECT_EQ(discharge->Count(), 2);
    EXPECT_EQ(discharge->Items(0)->GetPrzyczynawsp(), "I50");
    auto* service = data->GetSwiadczenie()->Add();
    auto* position = service->GetDaneswiadczenia()->GetPozycjarozl()->Add();
    auto* docs = position->GetDanepozrozl()->GetDoddok();
    docs->Add();
    EXPECT_EQ(docs->Count(), 1);
    EXPECT_EQ(ErrorOf([&] { docs->Items(1); }), "List index out of bounds (1)");
    // "pozycja-kor" has no accessors of its own; it is still a typed node.
    EXPECT_EQ(position->GetPozycjakor()->NodeName(), "pozycja-kor");
}

// Fills one service in depth and checks it again after a reload, so that attribute names and value
// texts are proved on parsed nodes as well.
TEST(Swx870Report, ServiceDetailsKeepTheirExactNamesAndTexts) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* detail = root->GetZestawswiadczen()->Add()->GetDanezestawu()->GetSwiadczenie()->Add()->GetDaneswiadczenia();
    EXPECT_EQ(detail->GetPrzepustka()->Count(), 0);
    EXPECT_EQ(detail->GetPozycjarozl()->Count(), 0);
    auto* procedure = detail->GetProcedura()->Add();
    procedure->SetNfzidkomorg("K1");
    auto* position = detail->GetPozycjarozl()->Add();
    // 4000000000 exceeds the signed 32-bit maximum of 2147483647, so the value survives only if
    // the field stays unsigned throughout.
    position->SetIdpozrozlicz(4000000000u);
    auto* data = position->GetDanepozrozl();
    // The price is kept as text: the decimal comma must come back unchanged, with no numeric
    // conversion.
    data->SetCena("12,50");
    data->GetZgodaplat()->Add();
    auto* rescue = detail->GetRatownictwo();
    rescue->SetKodzespolu("Z1");
    EXPECT_EQ(rescue->Count(), 0);
    rescue->Add()->SetWartosc("1234567");
    // The single "personel-real" and the rescue items share one class.
    TXMLPersonelreal* single = detail->GetPersonelreal();
    TXMLPersonelreal* item = rescue->Items(0);
    // Sharing a class must not mean sharing a node: the direct child of the details and the item
    // under "ratownictwo" are separate elements.
    EXPECT_NE(single, item);

    TXMLDocument loaded;
    loaded.LoadFromXML(doc.SaveToXML());
    auto* again = GetKomunikatSwiad(loaded)->GetZestawswiadczen()->Items(0)->GetDanezestawu()->GetSwiadczenie()->Items(0)->GetDaneswiadczenia();
    auto* proc = again->GetProcedura()->Items(0);
    EXPECT_TRUE(proc->HasAttribute("nfz:id-kom-org"));
    // The prefixed name is the stored one; a lookup without the prefix must not find it.
    EXPECT_FALSE(proc->HasAttribute("id-kom-org"));
    EXPECT_EQ(proc->GetNfzidkomorg(), "K1");
    auto* pos = again->GetPozycjarozl()->Items(0);
    EXPECT_EQ(pos->GetIdpozrozlicz(), 4000000000u);
    EXPECT_EQ(pos->GetDanepozrozl()->GetCena(), "12,50");
    EXPECT_EQ(pos->GetDanepozrozl()->GetZgodaplat()->Count(), 1);
    EXPECT_EQ(again->GetRatownictwo()->GetKodzespolu(), "Z1");
    EXPECT_EQ(again->GetRatownictwo()->Items(0)->GetWartosc(), "1234567");
}

} // namespace
