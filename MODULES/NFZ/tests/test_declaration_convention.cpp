// The rules every declaration and statement binding (DKX, RUMX 2.1 and 2.4)
// follows, checked on the runtime's preset through real binding classes.
#include "binding_walk_ops.h"
#include "dkx_5_1_6.h"
#include "rumx_2_1.h"
#include "rumx_2_4.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace bindingtest;

// The start tag stays unclosed so that a case can append attributes and then either "/>" for an
// empty report or ">" with children and the end tag. Bodies are compared as text, so the order of
// the two namespace declarations matters.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Fixes the preset's six settings as literals first, then holds the three bindings to the preset.
// A changed preset fails at the literals, a binding that departs from it fails in the loop.
TEST(DeclarationConvention, EveryUnitUsesTheDeclarationPreset) {
    const XmlBindingConvention preset = XmlBindingConvention::NfzDeclarationMessages();
    EXPECT_EQ(preset.childLookup, XmlNameMatch::QualifiedThenLocal);
    EXPECT_EQ(preset.registrationLookup, XmlNameMatch::QualifiedThenLocal);
    EXPECT_EQ(preset.attributeLookup, XmlNameMatch::Qualified);
    EXPECT_EQ(preset.itemMembership, XmlNameMatch::Local);
    EXPECT_TRUE(preset.childrenInOwnNamespaceOnly);
    EXPECT_FALSE(preset.insertPastEndAppends);
    for (const XmlBindingConvention& c : {dkx_5_1_6::BindingConvention(), rumx_2_1::BindingConvention(),
                                          rumx_2_4::BindingConvention()}) {
        EXPECT_EQ(c.childLookup, preset.childLookup);
        EXPECT_EQ(c.registrationLookup, preset.registrationLookup);
        EXPECT_EQ(c.attributeLookup, preset.attributeLookup);
        EXPECT_EQ(c.itemMembership, preset.itemMembership);
        EXPECT_EQ(c.childrenInOwnNamespaceOnly, preset.childrenInOwnNamespaceOnly);
        EXPECT_EQ(c.insertPastEndAppends, preset.insertPastEndAppends);
    }
    // The factory and the load both leave the document on the preset.
    TXMLDocument made, loaded;
    // Called for its effect on the document, so the returned root is dropped. Neither document was
    // given a convention when constructed; the values checked below are there after this call and,
    // for the other document, after the load and the typed root access.
    dkx_5_1_6::NewKomunikatDeklaracji(made);
    loaded.LoadFromXML(kRootOpen + "/>");
    rumx_2_4::GetKomunikatRozliczen_2_4(loaded);
    for (TXMLDocument* d : {&made, &loaded}) {
        EXPECT_EQ(d->Convention().childLookup, preset.childLookup);
        EXPECT_EQ(d->Convention().itemMembership, preset.itemMembership);
        EXPECT_TRUE(d->Convention().childrenInOwnNamespaceOnly);
    }
}

// Each case works on a fresh report and gives the value it read (or the
// error it met) and the saved body of the report.
TEST(DeclarationConvention, EdgeCasesOfTheRules) {
    using namespace qel::dkx_5_1_6;
    // A case turns whatever it read into text so that numbers, errors and flags compare alike. The
    // body is taken after the run and therefore also records what a mere read changed in the tree.
    struct Case {
        const char* name;
        std::function<std::string(TXMLKomunikatDeklaracji*)> run;
        std::string result;
        std::string body;
    };
    const std::string swd = "<swiadczeniodawca";
    // The lambdas take auto* and get the root's type when they are stored in run. Several bodies
    // hold attributes or elements that no setter wrote: the getters put them there.
    const std::vector<Case> cases = {
        {"a missing text attribute reads empty and is left empty",
         [](auto* r) { return "[" + r->GetSwiadczeniodawca()->GetIdswd() + "]"; }, "[]",
         kRootOpen + ">" + swd + " id-swd=\"\"/></komunikat>"},
        {"a missing integer raises the conversion error and is left empty",
         [](auto* r) { return ErrorOf([&] { r->GetNrgen(); }); }, xmlerr::ConversionError("Null", "Int64"),
         kRootOpen + " nr-gen=\"\"/>"},
        {"a missing signed integer raises the conversion error too",
         [](auto* r) {
             // The three Add calls go down three nested lists: deklaracje in the report,
             // personel-dekl in it, dekl-poz in that. The two getters after them append the single
             // children pacjent-dekl and pacjent-stat.
             auto* stat = r->GetSprawrozliczdeklpoz()->Add()->Add()->Add()->GetPacjentdekl()->GetPacjentstat();
             // The error names the target type: Integer for this signed attribute, Int64 for the
             // unsigned nr-gen above. The empty plec is in the tree although the read raised.
             return ErrorOf([&] { stat->GetPlec(); });
         },
         xmlerr::ConversionError("Null", "Integer"),
         kRootOpen + "><spraw-rozlicz-dekl-poz><deklaracje><personel-dekl><dekl-poz><pacjent-dekl>"
                     "<pacjent-stat plec=\"\"/></pacjent-dekl></dekl-poz></personel-dekl></deklaracje>"
                     "</spraw-rozlicz-dekl-poz></komunikat>"},
        {"a missing child is appended once and read back as the same child",
         [](auto* r) {
             // Equal pointers show that the second call found the first binding, and the single
             // element in the body shows that nothing was appended twice.
             auto* a = r->GetSwiadczeniodawca();
             auto* b = r->GetSwiadczeniodawca();
             return std::string(a == b ? "same" : "another");
         },
         "same", kRootOpen + ">" + swd + "/></komunikat>"},
        {"an empty text written stays",
         [](auto* r) {
             // HasAttribute tells an attribute holding empty text from one that is absent, which
             // reading the value could not do.
             r->SetCzasgen("");
             return std::string(r->HasAttribute("czas-gen") ? "kept" : "removed");
         },
         "kept", kRootOpen + " czas-gen=\"\"/>"},
        {"0 written and read",
         [](auto* r) {
             // Zero is a value like any other here: it is written as "0" and not taken for a
             // missing number.
             r->SetNrgen(0);
             return std::to_string(r->GetNrgen());
         },
         "0", kRootOpen + " nr-gen=\"0\"/>"},
        {"4294967295 written and read",
         [](auto* r) {
             // The largest unsigned 32-bit value, 2^32 - 1. Passed through a signed 32-bit integer
             // it would come back as -1.
             r->SetNrgen(4294967295u);
             return std::to_string(r->GetNrgen());
         },
         "4294967295", kRootOpen + " nr-gen=\"4294967295\"/>"},
        {"-1 written to a signed attribute and read",
         [](auto* r) {
             auto* stat = r->GetSprawrozliczdeklpoz()->Add()->Add()->Add()->GetPacjentdekl()->GetPacjentstat();
             stat->SetPlec(-1);
             return std::to_string(stat->GetPlec());
         },
         "-1",
         kRootOpen + "><spraw-rozlicz-dekl-poz><deklaracje><personel-dekl><dekl-poz><pacjent-dekl>"
                     "<pacjent-stat plec=\"-1\"/></pacjent-dekl></dekl-poz></personel-dekl></deklaracje>"
                     "</spraw-rozlicz-dekl-poz></komunikat>"},
        {"Add makes the first item, Insert(0) puts one before it",
         [](auto* r) {
             auto* report = r->GetSprawrozliczdeklpoz();
             // The result grows step by step: "0" for the empty list, "1" after Add, "2" after
             // Insert, then the types of items 0 and 1, giving "012AB".
             std::string counts = std::to_string(report->Count());
             report->Add()->SetTypdekl("B");
             counts += std::to_string(report->Count());
             report->Insert(0)->SetTypdekl("A");
             counts += std::to_string(report->Count());
             return counts + report->Items(0)->GetTypdekl() + report->Items(1)->GetTypdekl();
         },
         "012AB",
         kRootOpen + "><spraw-rozlicz-dekl-poz><deklaracje typ-dekl=\"A\"/><deklaracje typ-dekl=\"B\"/>"
                     "</spraw-rozlicz-dekl-poz></komunikat>"},
        {"children reached B then A stay B, A",
         [](auto* r) {
             // The getters append on first access, so the order of calls becomes the order of
             // elements in the saved text. Swapping these two lines would swap the elements.
             r->GetSprawrozliczdeklpoz();
             r->GetSwiadczeniodawca();
             return std::string("-");
         },
         "-", kRootOpen + "><spraw-rozlicz-dekl-poz/><swiadczeniodawca/></komunikat>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, because reads leave empty attributes and children that
        // would show up in the next body.
        TXMLDocument doc;
        auto* root = dkx_5_1_6::NewKomunikatDeklaracji(doc);
        // Must run before Body is taken, since the expected body describes the tree after the case
        // has acted on it.
        EXPECT_EQ(c.run(root), c.result);
        EXPECT_EQ(Body(doc), c.body);
    }
}

// Matching by local name alone would accept nfz:deklaracje as well; it is the limit to children in
// the parent's own namespace that leaves it out.
TEST(DeclarationConvention, OtherNamesAreNeverItems) {
    TXMLDocument doc;
    doc.LoadFromXML(kRootOpen +
                    "><spraw-rozlicz-dekl-poz><deklaracje typ-dekl=\"1\"/><inne/><nfz:deklaracje typ-dekl=\"n\"/>"
                    "<deklaracje typ-dekl=\"2\"/></spraw-rozlicz-dekl-poz></komunikat>");
    auto* report = dkx_5_1_6::GetKomunikatDeklaracji(doc)->GetSprawrozliczdeklpoz();
    // Items go by the local name among the report's own children: neither the
    // stranger "inne" nor a "deklaracje" of the payer's namespace is one.
    ASSERT_EQ(report->Count(), 2);
    // Skipped elements take no index: the item at 1 is the fourth child in the text, the one with
    // typ-dekl "2".
    EXPECT_EQ(report->Items(0)->GetTypdekl(), "1");
    EXPECT_EQ(report->Items(1)->GetTypdekl(), "2");
}

} // namespace
