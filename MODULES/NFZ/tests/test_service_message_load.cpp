// Received messages reach the bindings only through the runtime's safe load:
// no DTD or entity is ever expanded, an oversized text is refused before it
// is parsed, and a refused text binds nothing.
#include "binding_walk_ops.h"
#include "dkx_5_1_6.h"
#include "dkz_5_1_5.h"
#include "pzx.h"
#include "rdz.h"
#include "rdz_5_1_5.h"
#include "rumx_2_1.h"
#include "rumx_2_4.h"
#include "rumx_2_5.h"
#include "rumx_2_8.h"
#include "swx_7_5_0.h"
#include "swx_8_7_0.h"
#include "swz_6_4_0.h"
#include "swz_8_7_0.h"
#include "wdx_5_1_5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {
using namespace qel;
using namespace bindingtest;

// Kept open at the end so that cases can add attributes or content. It must stay above the table
// of refused texts, which is built from it when the program starts.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Hides the different root classes behind the common node type, so one loop can run the same check
// on each message kind. The name goes into the failure trace.
struct EntryPoint {
    const char* name;
    std::function<TXMLNode*(TXMLDocument&)> root;
};

// The loops below cover just the messages listed here, so a new binding needs its own row to be
// checked.
const EntryPoint kEntryPoints[] = {
    {"SWZ 8.7", [](TXMLDocument& d) -> TXMLNode* { return swz_8_7_0::GetKomunikatPotwSwiadcz(d); }},
    {"SWZ 6.4", [](TXMLDocument& d) -> TXMLNode* { return swz_6_4_0::GetKomunikatPotwSwiadcz(d); }},
    {"PZX", [](TXMLDocument& d) -> TXMLNode* { return pzx::GetKomunikatPoradyZb(d); }},
    {"SWX 8.7", [](TXMLDocument& d) -> TXMLNode* { return swx_8_7_0::GetKomunikatSwiad(d); }},
    {"SWX 7.5", [](TXMLDocument& d) -> TXMLNode* { return swx_7_5_0::GetKomunikatSwiad(d); }},
    {"DKX 5.1.6", [](TXMLDocument& d) -> TXMLNode* { return dkx_5_1_6::GetKomunikatDeklaracji(d); }},
    {"RUMX 2.1", [](TXMLDocument& d) -> TXMLNode* { return rumx_2_1::GetKomunikatRozliczenia(d); }},
    {"RUMX 2.4", [](TXMLDocument& d) -> TXMLNode* { return rumx_2_4::GetKomunikatRozliczen_2_4(d); }},
    {"RUMX 2.5", [](TXMLDocument& d) -> TXMLNode* { return rumx_2_5::GetKomunikatRozliczen_2_5(d); }},
    {"RUMX 2.8", [](TXMLDocument& d) -> TXMLNode* { return rumx_2_8::GetKomunikatRozliczen_2_8(d); }},
    {"DKZ 5.1.5", [](TXMLDocument& d) -> TXMLNode* { return dkz_5_1_5::GetKomunikatPotwDeklaracji(d); }},
    {"WDX 5.1.5", [](TXMLDocument& d) -> TXMLNode* { return wdx_5_1_5::GetKomunikatWeryfikacjiDekl(d); }},
    {"RDZ 5.1.5", [](TXMLDocument& d) -> TXMLNode* { return rdz_5_1_5::GetKomunikatRozliczDekl(d); }},
    {"RDZ of the capitation invoices", [](TXMLDocument& d) -> TXMLNode* { return rdz::GetKomunikatRozlDeklaracji(d); }},
};

struct Hostile {
    const char* name;
    std::string text;
};

// The word EXPANDED marks entity content: if it turns up in an error or a saved text, an entity
// was expanded or its declaration was copied. In the nested case 16 characters grow eightfold
// three times, to 8192. One row has a document type with nothing declared, so the document type
// alone must be enough for refusal.
const Hostile kHostile[] = {
    {"internal entity", "<!DOCTYPE komunikat [<!ENTITY e \"EXPANDED\">]>" + kRootOpen + " typ=\"&e;\"/>"},
    {"nested entities",
     "<!DOCTYPE komunikat [<!ENTITY a \"EXPANDEDEXPANDED\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
     "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>" +
         kRootOpen + " typ=\"&d;\"/>"},
    {"external entity", "<!DOCTYPE komunikat [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" + kRootOpen +
                            "><problem opis=\"&x;\"/></komunikat>"},
    {"parameter entity", "<!DOCTYPE komunikat [<!ENTITY % p \"<!ENTITY q 'EXPANDED'>\"> %p;]>" + kRootOpen + "/>"},
    {"external document type", "<!DOCTYPE komunikat SYSTEM \"http://127.0.0.1:9/x.dtd\">" + kRootOpen + "/>"},
    {"document type without declarations", "<!DOCTYPE komunikat>" + kRootOpen + "/>"},
    {"not well-formed", kRootOpen + "><problem></komunikat>"},
    {"not XML", "typ=SWZ;wersja=8.7"},
    {"empty text", ""},
};

TEST(ServiceMessageLoad, HostileOrBrokenTextIsRefusedAndBindsNothing) {
    for (const auto& entry : kEntryPoints) {
        for (const auto& h : kHostile) {
            SCOPED_TRACE(std::string(entry.name) + ": " + h.name);
            TXMLDocument doc;
            // Loading and binding share one guard, as a caller would run them. When the load
            // throws, the binding is not reached.
            std::string error = ErrorOf([&] {
                doc.LoadFromXML(h.text);
                entry.root(doc);
            });
            // ErrorOf returns this fixed text when nothing was thrown, so any other text means a
            // refusal.
            EXPECT_NE(error, "(no error)");
            EXPECT_EQ(error.find("EXPANDED"), std::string::npos);
            EXPECT_EQ(doc.BindingCount(), 0u);
            // Saving must still work after the refusal and show nothing of the entity content.
            EXPECT_EQ(doc.SaveToXML().find("EXPANDED"), std::string::npos);
        }
    }
}

TEST(ServiceMessageLoad, ARefusedTextLeavesTheLoadedMessageAsItWas) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("swz_8_7_0_sample.xml"));
    // This pointer is kept across all the failed loads below, so it also tests that a refused text
    // does not replace the document beneath it.
    auto* root = swz_8_7_0::GetKomunikatPotwSwiadcz(doc);
    const std::string before = doc.SaveToXML();
    for (const auto& h : kHostile) {
        SCOPED_TRACE(h.name);
        EXPECT_NE(ErrorOf([&] { doc.LoadFromXML(h.text); }), "(no error)");
        EXPECT_EQ(doc.SaveToXML(), before);
        // Reading through the old binding shows that it is still tied to the old message, which an
        // equal saved text alone would not prove.
        EXPECT_EQ(root->GetTyp(), "SWZ");
    }
}

TEST(ServiceMessageLoad, AnotherRootIsRefusedWithTheRuntimesMessage) {
    for (const auto& entry : kEntryPoints) {
        SCOPED_TRACE(entry.name);
        TXMLDocument doc;
        // The expected name stands one level down, so an entry point that searched below the root
        // would wrongly accept this text. The load is outside the guard because the text is
        // well-formed and must load.
        doc.LoadFromXML("<potwierdzenie typ=\"SWZ\"><komunikat/></potwierdzenie>");
        EXPECT_EQ(ErrorOf([&] { entry.root(doc); }), xmlerr::kInterfaceNotSupported);
        EXPECT_EQ(doc.BindingCount(), 0u);
    }
}

TEST(ServiceMessageLoad, AMessageInAnotherNamespaceOrInNoneIsRefusedAndBindsNothing) {
    const std::string nfz = " xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";
    struct Case { const char* name; std::string text; std::string error; };
    // What counts is the namespace the root belongs to, not how it is written: the prefixed root
    // in the right namespace binds, while the unprefixed one in the payer's namespace does not.
    // The error names both the expected namespace and the one found.
    const Case cases[] = {
        {"no namespace", "<komunikat" + nfz + " typ=\"SWZ\"/>",
         "Komunikat nie jest w przestrzeni nazw www.csioz.gov.pl/xml/swd-platnik/1 (jest w żadnej)"},
        {"another namespace", "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/2\"" + nfz + " typ=\"SWZ\"/>",
         "Komunikat nie jest w przestrzeni nazw www.csioz.gov.pl/xml/swd-platnik/1 (jest w "
         "www.csioz.gov.pl/xml/swd-platnik/2)"},
        {"the payer's namespace as the default", "<komunikat xmlns=\"www.nfz.gov.pl/xml/swd-platnik/1\" typ=\"SWZ\"/>",
         "Komunikat nie jest w przestrzeni nazw www.csioz.gov.pl/xml/swd-platnik/1 (jest w "
         "www.nfz.gov.pl/xml/swd-platnik/1)"},
        {"a prefixed root in another namespace", "<x:komunikat xmlns:x=\"urn:inny\" typ=\"SWZ\"/>",
         "Komunikat nie jest w przestrzeni nazw www.csioz.gov.pl/xml/swd-platnik/1 (jest w urn:inny)"},
        {"the right namespace", kRootOpen + " typ=\"SWZ\"/>", "(no error)"},
        {"the right namespace by a prefix", "<x:komunikat xmlns:x=\"www.csioz.gov.pl/xml/swd-platnik/1\"/>",
         "(no error)"},
    };
    for (const auto& entry : kEntryPoints) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(entry.name) + ": " + c.name);
            TXMLDocument doc;
            doc.LoadFromXML(c.text);
            // The whole message is compared, so its wording and the reported namespace are fixed
            // for each entry point.
            EXPECT_EQ(ErrorOf([&] { entry.root(doc); }), c.error);
            // A successful call binds the root and nothing below it, hence exactly one binding.
            EXPECT_EQ(doc.BindingCount(), c.error == "(no error)" ? 1u : 0u);
        }
    }
    // The namespace is a setting: a message of the set namespace binds.
    TXMLDocument doc;
    doc.LoadFromXML("<komunikat xmlns=\"urn:test\" typ=\"SWZ\"/>");
    nfz::MessageNamespaces ns;
    ns.defaultNamespace = "urn:test";
    // The setting is passed with the call. Without it, a root in a foreign namespace is refused,
    // as the table above shows.
    EXPECT_EQ(swz_8_7_0::GetKomunikatPotwSwiadcz(doc, ns)->GetTyp(), "SWZ");
}

TEST(ServiceMessageLoad, AMessageAlreadyBoundAsAnotherIsNotReboundSilently) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("swz_6_4_0_sample.xml"));
    // The returned root is not needed; the call is made because the binding it creates stays in
    // the document.
    swz_6_4_0::GetKomunikatPotwSwiadcz(doc);
    // Both versions accept a root of this name and namespace, so the refusal comes from the
    // binding already present. Reading a message as another version needs a new document.
    EXPECT_EQ(ErrorOf([&] { swz_8_7_0::GetKomunikatPotwSwiadcz(doc); }), xmlerr::kInterfaceNotSupported);
}

// A well-formed SWZ 8.7 confirmation of at least the given size.
std::string ConfirmationOfSize(std::size_t bytes) {
    // One complete confirmation set, a little over two hundred bytes long. Repeating it changes
    // the size of the message but not its structure.
    const std::string set =
        "<potw-zest-swiad nfz:id-inst=\"1\" id-zest-swiad=\"501\" nr-wersji=\"1\" nfz:stat-imp-d-med=\"1\">"
        "<potw-swiadcz id-swiad=\"9001\"><problem waga=\"B\" kod=\"S010\" opis=\"Świadczenie poza umową\"/>"
        "</potw-swiadcz></potw-zest-swiad>";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kRootOpen + " typ=\"SWZ\"><potw-danych>";
    xml.reserve(bytes + set.size() + 64);
    while (xml.size() < bytes) xml += set;
    // The loop ends at the first size that reaches the limit, so the text exceeds it by less than
    // one set plus these closing tags.
    return xml + "</potw-danych></komunikat>";
}

TEST(ServiceMessageLoad, AFiftyMegabyteTextBindsNothingThroughAnyEntryPoint) {
    // Built once, outside the loop, because the text has 52428800 bytes or more and is the same
    // for each entry point.
    const std::string big = ConfirmationOfSize(50u * 1024u * 1024u);
    for (const auto& entry : kEntryPoints) {
        SCOPED_TRACE(entry.name);
        TXMLDocument doc;
        EXPECT_NE(ErrorOf([&] {
                      doc.LoadFromXML(big);
                      entry.root(doc);
                  }),
                  "(no error)");
        // No document element may remain, which rules out a text that was parsed first and refused
        // at binding.
        EXPECT_FALSE(doc.HasDocumentElement());
        EXPECT_EQ(doc.BindingCount(), 0u);
    }
}

TEST(ServiceMessageLoad, AFiftyMegabyteConfirmationIsRefusedBeforeItIsParsed) {
    // The text is well-formed and differs from the small one at the end of this test only in size,
    // so its length is the reason for the refusal.
    const std::string big = ConfirmationOfSize(50u * 1024u * 1024u);
    TXMLDocument doc;
    EXPECT_NE(ErrorOf([&] { doc.LoadFromXML(big); }), "(no error)");
    EXPECT_FALSE(doc.HasDocumentElement());
    EXPECT_EQ(doc.BindingCount(), 0u);

    // From a file the size is known before anything is read.
    const std::string path = ::testing::TempDir() + "swz_50mb.xml";
    {
        // The inner block closes the stream, so the whole file is on disk before it is loaded.
        // Binary mode keeps the byte count unchanged.
        std::ofstream out(path, std::ios::binary);
        out << big;
    }
    TXMLDocument fromFile;
    EXPECT_NE(ErrorOf([&] { fromFile.LoadFromFile(path); }), "(no error)");
    EXPECT_FALSE(fromFile.HasDocumentElement());
    // The checks above do not stop the test when they fail, so the large file is removed in that
    // case too.
    std::remove(path.c_str());

    // The same structure at an ordinary size loads and reads.
    TXMLDocument small;
    small.LoadFromXML(ConfirmationOfSize(64u * 1024u));
    auto* data = swz_8_7_0::GetKomunikatPotwSwiadcz(small)->GetPotwdanych();
    // At 64 KiB the message holds about three hundred sets, so the bound of 100 leaves room for
    // changes in their length.
    EXPECT_GT(data->GetPotwzestswiad()->Count(), 100);
    // Follows the lists from set to service to problem, which shows that the accepted text can be
    // read to its deepest level.
    EXPECT_EQ(data->GetPotwzestswiad()->Items(0)->GetPotwswiadcz()->Items(0)->GetProblem()->Items(0)->GetKod(), "S010");
}

} // namespace
