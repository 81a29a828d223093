// The rules every settlement binding (RUMX 2.5 and 2.8, DKZ, WDX, RDZ)
// follows, checked on the runtime's preset through real binding classes.
#include "binding_walk_ops.h"
#include "dkz_5_1_5.h"
#include "rdz_5_1_5.h"
#include "rumx_2_5.h"
#include "rumx_2_8.h"
#include "wdx_5_1_5.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace bindingtest;

// These tests hold five settlement bindings to one lookup preset, then show what that preset means
// for reading and writing. The first test compares the conventions field by field, both from the
// units and from documents their functions have prepared. The later ones run small edits or loads
// through real message classes and compare the value read and the saved body. The typed getters
// have side effects: reading something absent creates it, so a body is compared after the reads.
// This constant stops before the closing bracket of the root's start tag, so expectations can
// append attributes, children or "/>".
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

TEST(SettlementConvention, EveryUnitUsesTheSettlementPreset) {
    // The preset's own values are pinned first. Without that, a changed preset would still pass
    // the loop below, since the units would simply agree with it.
    const XmlBindingConvention preset = XmlBindingConvention::NfzSettlementMessages();
    EXPECT_EQ(preset.childLookup, XmlNameMatch::QualifiedOrLocal);
    EXPECT_EQ(preset.registrationLookup, XmlNameMatch::QualifiedOrLocal);
    EXPECT_EQ(preset.attributeLookup, XmlNameMatch::QualifiedOrLocal);
    EXPECT_EQ(preset.itemMembership, XmlNameMatch::QualifiedOrLocal);
    EXPECT_TRUE(preset.childrenInOwnNamespaceOnly);
    EXPECT_FALSE(preset.insertPastEndAppends);
    for (const XmlBindingConvention& c : {rumx_2_5::BindingConvention(), rumx_2_8::BindingConvention(),
                                          dkz_5_1_5::BindingConvention(), wdx_5_1_5::BindingConvention(),
                                          rdz_5_1_5::BindingConvention()}) {
        EXPECT_EQ(c.childLookup, preset.childLookup);
        EXPECT_EQ(c.registrationLookup, preset.registrationLookup);
        EXPECT_EQ(c.attributeLookup, preset.attributeLookup);
        EXPECT_EQ(c.itemMembership, preset.itemMembership);
        EXPECT_EQ(c.childrenInOwnNamespaceOnly, preset.childrenInOwnNamespaceOnly);
        EXPECT_EQ(c.insertPastEndAppends, preset.insertPastEndAppends);
    }
    // Every factory and every load leaves its document on the preset.
    std::vector<std::function<void(TXMLDocument&)>> made = {
        [](TXMLDocument& d) { rumx_2_5::NewKomunikatRozliczen_2_5(d); },
        [](TXMLDocument& d) { rumx_2_8::NewKomunikatRozliczen_2_8(d); },
        [](TXMLDocument& d) { dkz_5_1_5::NewKomunikatPotwDeklaracji(d); },
        [](TXMLDocument& d) { wdx_5_1_5::NewKomunikatWeryfikacjiDekl(d); },
        [](TXMLDocument& d) { rdz_5_1_5::NewKomunikatRozliczDekl(d); },
        [](TXMLDocument& d) { d.LoadFromXML(kRootOpen + "/>"); rumx_2_5::GetKomunikatRozliczen_2_5(d); },
        [](TXMLDocument& d) { d.LoadFromXML(kRootOpen + "/>"); rumx_2_8::GetKomunikatRozliczen_2_8(d); },
        [](TXMLDocument& d) { d.LoadFromXML(kRootOpen + "/>"); dkz_5_1_5::GetKomunikatPotwDeklaracji(d); },
        [](TXMLDocument& d) { d.LoadFromXML(kRootOpen + "/>"); wdx_5_1_5::GetKomunikatWeryfikacjiDekl(d); },
        [](TXMLDocument& d) { d.LoadFromXML(kRootOpen + "/>"); rdz_5_1_5::GetKomunikatRozliczDekl(d); },
    };
    // The New functions start from an empty document, while the Get functions need a root loaded
    // beforehand. Both paths must end on the same preset, because later lookups depend on the
    // document's convention and not on how it was started.
    for (const auto& start : made) {
        TXMLDocument d;
        start(d);
        EXPECT_EQ(d.Convention().attributeLookup, preset.attributeLookup);
        EXPECT_EQ(d.Convention().childLookup, preset.childLookup);
        EXPECT_EQ(d.Convention().itemMembership, preset.itemMembership);
        EXPECT_TRUE(d.Convention().childrenInOwnNamespaceOnly);
        EXPECT_FALSE(d.Convention().insertPastEndAppends);
        // One expected text serves both paths: New writes the two namespace declarations itself,
        // and Get adds nothing to the bare root it was given.
        EXPECT_EQ(Body(d), kRootOpen + "/>");
    }
}

// Each case works on a fresh statement and gives the value it read (or the
// error it met) and the saved body of the statement.
TEST(SettlementConvention, EdgeCasesOfTheRules) {
    using namespace qel::rumx_2_5;
    struct Case {
        const char* name;
        std::function<std::string(TXMLKomunikatRozliczen_2_5*)> run;
        std::string result;
        std::string body;
    };
    // The fragment ends inside the start tag of the first item, so an expectation continues with
    // that item's attributes. It closes the root's start tag itself, hence the leading bracket.
    const std::string umowa = "><umowa nr-umowy=\"U\"><szablon-rach";
    const std::vector<Case> cases = {
        {"a text attribute read before it is written is empty and left empty",
         [](auto* r) { return "[" + r->GetTyp() + "]"; }, "[]", kRootOpen + " typ=\"\"/>"},
        {"writing it afterwards replaces that value in place",
         [](auto* r) {
             // The returned value is dropped on purpose: the read leaves an empty typ behind, and
             // the write after it must reuse that attribute and not add a second one.
             r->GetTyp();
             r->SetTyp("RUMX");
             return r->GetTyp();
         },
         "RUMX", kRootOpen + " typ=\"RUMX\"/>"},
        {"an unsigned attribute never written raises the Int64 conversion error and is left empty",
         [](auto* r) { return ErrorOf([&] { r->GetIdnalicz(); }); }, xmlerr::ConversionError("Null", "Int64"),
         kRootOpen + " id-nalicz=\"\"/>"},
        {"a signed attribute never written raises the Integer conversion error",
         [](auto* r) {
             // GetUmowa creates the umowa element and Add puts a szablon-rach in it. The failed
             // read still leaves an empty typ-rach in the body, so the attribute is created before
             // the conversion fails.
             auto* t = r->GetUmowa()->Add();
             return ErrorOf([&] { t->GetTyprach(); });
         },
         xmlerr::ConversionError("Null", "Integer"),
         kRootOpen + "><umowa><szablon-rach typ-rach=\"\"/></umowa></komunikat>"},
        {"an empty text written reads empty as text and fails as a number",
         [](auto* r) {
             // The untyped setter can store an empty text that the numeric setter could not
             // produce. The text read returns it as it is, while the numeric read treats it like a
             // missing value and reports Null.
             r->SetAttribute("tryb-gen", "");
             return "[" + r->GetAttribute("tryb-gen") + "]" + ErrorOf([&] { r->GetTrybgen(); });
         },
         "[]" + xmlerr::ConversionError("Null", "Int64"), kRootOpen + " tryb-gen=\"\"/>"},
        {"4294967295 written and read",
         [](auto* r) {
             // This is 2^32 - 1, the top of the unsigned 32-bit range. If the value passed through
             // a signed 32-bit type on the way, the text would come out as -1.
             r->SetIdnalicz(4294967295u);
             return std::to_string(r->GetIdnalicz());
         },
         "4294967295", kRootOpen + " id-nalicz=\"4294967295\"/>"},
        {"-1 written to a signed attribute",
         [](auto* r) {
             auto* t = r->GetUmowa()->Add();
             t->SetIdszablonu(-1);
             return std::to_string(t->GetIdszablonu());
         },
         "-1", kRootOpen + "><umowa><szablon-rach id-szablonu=\"-1\"/></umowa></komunikat>"},
        {"a child read twice is the same child, appended once",
         [](auto* r) { return std::string(r->GetUmowa() == r->GetUmowa() ? "same" : "another"); }, "same",
         kRootOpen + "><umowa/></komunikat>"},
        {"Insert at 0 puts the item first, at 2 appends it; at 4 and Items at 3 fail",
         [](auto* r) {
             // The umowa element carries an attribute of its own and also acts as the list of its
             // szablon-rach items.
             auto* u = r->GetUmowa();
             u->SetNrumowy("U");
             u->Add()->SetTypdok("b");
             u->Add()->SetTypdok("c");
             // With b and c present, Insert(0) gives a, b, c. Insert(3) then equals the count of
             // three and so appends d, which is still a valid position.
             u->Insert(0)->SetTypdok("a");
             u->Insert(3)->SetTypdok("d");
             std::string out;
             for (int i = 0; i < u->Count(); ++i) out += u->Items(i)->GetTypdok();
             // Four items make 0 to 3 readable, so Items(4) fails, and Insert(5) lies beyond the
             // append position 4. The errors carry the index asked for, and the body shows that
             // neither call changed the list.
             return out + "|" + ErrorOf([&] { u->Insert(5); }) + "|" + ErrorOf([&] { u->Items(4); });
         },
         std::string("abcd|") + xmlerr::ListIndexError(5) + "|" + xmlerr::ListIndexError(4),
         kRootOpen + umowa + " typ-dok=\"a\"/><szablon-rach typ-dok=\"b\"/><szablon-rach typ-dok=\"c\"/>"
                     "<szablon-rach typ-dok=\"d\"/></umowa></komunikat>"},
        {"an insert below -1 fails, -1 appends",
         [](auto* r) {
             auto* u = r->GetUmowa();
             u->SetNrumowy("U");
             u->Add()->SetTypdok("a");
             // -1 is the one negative index accepted, and it means append. The failing Insert(-2)
             // must leave the two items as they were.
             u->Insert(-1)->SetTypdok("b");
             return ErrorOf([&] { u->Insert(-2); });
         },
         xmlerr::ListIndexError(-2),
         kRootOpen + umowa + " typ-dok=\"a\"/><szablon-rach typ-dok=\"b\"/></umowa></komunikat>"},
    };
    // A new document for each case keeps attributes created by one case's reads out of the next
    // case's body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        auto* root = NewKomunikatRozliczen_2_5(doc);
        // The case runs before the body is taken, since its reads as well as its writes shape the
        // saved text.
        EXPECT_EQ(c.run(root), c.result);
        EXPECT_EQ(Body(doc), c.body);
    }
}

// A lookup takes the first attribute whose qualified or local name matches. Asking for wersja
// therefore accepts nfz:wersja when that stands first, while asking for nfz:wersja does not accept
// a plain wersja.
TEST(SettlementConvention, AttributesGoByQualifiedOrLocalNameInDocumentOrder) {
    using namespace qel::dkz_5_1_5;
    const struct {
        const char* name;
        std::string attributes;
        std::string wersja, nfzWersja;
    } cases[] = {
        {"nfz:wersja before wersja: wersja finds nfz:wersja", " nfz:wersja=\"N\" wersja=\"W\"", "N", "N"},
        {"wersja first: each reads its own", " wersja=\"W\" nfz:wersja=\"N\"", "W", "N"},
        {"only the payer's one", " nfz:wersja=\"N\"", "N", "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        doc.LoadFromXML(kRootOpen + c.attributes + "/>");
        auto* root = GetKomunikatPotwDeklaracji(doc);
        EXPECT_EQ(root->GetWersja(), c.wersja);
        EXPECT_EQ(root->GetNfzwersja(), c.nfzWersja);
        // An unchanged body proves that both reads found an existing attribute, since a miss would
        // have added an empty one.
        EXPECT_EQ(Body(doc), kRootOpen + c.attributes + "/>");
    }
    // The payer's namespace under another prefix is not "nfz:": the lookup
    // creates its own, empty.
    TXMLDocument doc;
    // Prefix p is bound to the same address as nfz, yet the names are compared as written: neither
    // "p:info-aplik-nad" nor its local part equals "nfz:info-aplik-nad".
    doc.LoadFromXML(kRootOpen + " xmlns:p=\"www.nfz.gov.pl/xml/swd-platnik/1\" p:info-aplik-nad=\"X\"/>");
    EXPECT_EQ(GetKomunikatPotwDeklaracji(doc)->GetNfzinfoapliknad(), "");
    EXPECT_EQ(Body(doc), kRootOpen + " xmlns:p=\"www.nfz.gov.pl/xml/swd-platnik/1\" p:info-aplik-nad=\"X\" "
                                     "nfz:info-aplik-nad=\"\"/>");
}

TEST(SettlementConvention, ChildrenOfAnotherNamespaceAreNotTheElementsOwn) {
    using namespace qel::rumx_2_8;
    TXMLDocument doc;
    // The foreign umowa stands first and its local name matches, so a lookup by name alone would
    // return "obcy". Limiting children to the parent's own namespace skips it and reaches
    // "wlasny".
    doc.LoadFromXML(kRootOpen + "><nfz:umowa nr-umowy=\"obcy\"/><umowa nr-umowy=\"wlasny\"/></komunikat>");
    EXPECT_EQ(GetKomunikatRozliczen_2_8(doc)->GetUmowa()->GetNrumowy(), "wlasny");
}

} // namespace
