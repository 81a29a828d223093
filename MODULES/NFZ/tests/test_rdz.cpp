// The declaration-settlement message as the capitation invoices read it: a
// stored text loads under the safe load, binds in the e-health centre's
// namespace and reads through the accessors, positions, criteria and
// categories in document order.
#include "rdz.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace qel;
using namespace qel::rdz;

// Most tests here load one stored settlement text, whole or slightly edited, through
// WczytajKomunikatRozlDeklaracji, which parses and binds in one call and returns the root. From
// there they go down from the template to positions, criteria and categories, each level being a
// list of the next. The remaining tests cover texts that must be refused and a root created in an
// empty document. The helper below turns a qel::Error into its message and gives "(no error)" when
// the call completes; an exception of another type passes through it and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const qel::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// A message as NFZ sends it: indented, the template and everything below it
// under the "nfz" prefix, the contract in "umowa" and each product's service
// in "prod-jedn".
const std::string kMessage =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"\r\n"
    "  typ=\"Z_RDP\" wersja=\"5.1\" id-odb=\"SWD1\" id-inst-odb=\"7\" id-nad=\"07\" id-inst-nad=\"1\" nr-gen=\"42\"\r\n"
    "  czas-gen=\"2026-02-03T10:11:12\" nfz:info-aplik-nad=\"NFZ\" nfz:info-kontakt-nad=\"22 555\">\r\n"
    "  <swiadczeniodawca typ-id-swd=\"REGON\" id-swd=\"123\" id-inst=\"9\" info-kontakt=\"tel\"/>\r\n"
    "  <nfz:szablon-rach-dekl-poz umowa=\"07-26-00001/POZ\" rok=\"2026\" miesiac=\"1\" nr-aneksu=\"3\">\r\n"
    "    <nfz:pozyc-rach-poz prod-kontr=\"01.0010.094.01\" prod-jedn=\"5.01.00.0000089\" wyroznik=\"2\" lb-dekl=\"60\">\r\n"
    "      <nfz:stat-rach-poz kryterium=\"W\">\r\n"
    "        <nfz:stat-rach-poz-kateg kategoria=\"0-6\" lb-dekl=\"10\"/>\r\n"
    "        <nfz:stat-rach-poz-kateg kategoria=\"7-65\" lb-dekl=\"20\"/>\r\n"
    "        <nfz:stat-rach-poz-kateg kategoria=\"66-75\" lb-dekl=\"5\"/>\r\n"
    "      </nfz:stat-rach-poz>\r\n"
    "      <nfz:stat-rach-poz kryterium=\"D\">\r\n"
    "        <nfz:stat-rach-poz-kateg kategoria=\"A\" lb-dekl=\"1\"/>\r\n"
    "        <nfz:stat-rach-poz-kateg kategoria=\"B\" lb-dekl=\"2\"/>\r\n"
    "        <nfz:stat-rach-poz-kateg kategoria=\"C\" lb-dekl=\"3\"/>\r\n"
    "      </nfz:stat-rach-poz>\r\n"
    "    </nfz:pozyc-rach-poz>\r\n"
    "    <nfz:pozyc-rach-poz prod-kontr=\"01.0020.094.01\" prod-jedn=\"5.01.00.0000090\" wyroznik=\"0\" lb-dekl=\"-4\">\r\n"
    "      <nfz:stat-rach-poz kryterium=\"X\"><nfz:stat-rach-poz-kateg kategoria=\"Z\" lb-dekl=\"-4\"/></nfz:stat-rach-poz>\r\n"
    "    </nfz:pozyc-rach-poz>\r\n"
    "  </nfz:szablon-rach-dekl-poz>\r\n"
    "</komunikat>\r\n";

TEST(DeclarationSettlement, AStoredMessageReadsThroughTheAccessors) {
    TXMLDocument doc;
    auto* root = WczytajKomunikatRozlDeklaracji(doc, kMessage);
    EXPECT_EQ(root->NamespaceURI(), "www.csioz.gov.pl/xml/swd-platnik/1");
    // The ten header values are compared as one list, so a failure shows them side by side. Only
    // the generation number is numeric and needs turning into text; "07" keeps its zero because it
    // is read as text.
    const std::vector<std::string> header = {root->GetTyp(),       root->GetWersja(),    root->GetIdodb(),
                                             root->GetIdinstodb(), root->GetIdnad(),     root->GetIdinstnad(),
                                             std::to_string(root->GetNrgen()),         root->GetCzasgen(),
                                             root->GetNfzinfoapliknad(),               root->GetNfzinfokontaktnad()};
    EXPECT_EQ(header, (std::vector<std::string>{"Z_RDP", "5.1", "SWD1", "7", "07", "1", "42", "2026-02-03T10:11:12",
                                                "NFZ", "22 555"}));
    auto* swd = root->GetSwiadczeniodawca();
    EXPECT_EQ(swd->GetTypidswd() + "|" + swd->GetIdswd() + "|" + swd->GetIdinst() + "|" + swd->GetInfokontakt(),
              "REGON|123|9|tel");
    auto* szablon = root->GetNfzszablonrachdeklpoz();
    EXPECT_EQ(szablon->GetRok() + "|" + szablon->GetMiesiac() + "|" + szablon->GetNraneksu(), "2026|1|3");
    // Every category in document order: product, service symbol, criterion, category, count.
    std::vector<std::string> lines;
    // Each level offers its own Count and Items, so three nested loops reach every category. The
    // first position gives 2 * 3 lines and the second gives one, seven in all.
    for (int p = 0; p < szablon->Count(); ++p) {
        auto* poz = szablon->Items(p);
        for (int s = 0; s < poz->Count(); ++s) {
            auto* stat = poz->Items(s);
            for (int k = 0; k < stat->Count(); ++k) {
                auto* kat = stat->Items(k);
                // The service symbol is read by attribute name and the other values through
                // accessors. The numbers are turned back into text, so "2/60" stands for the
                // position's distinguishing number and its declaration count.
                lines.push_back(poz->GetProdkontr() + " " + poz->GetAttribute("prod-jedn") + " " +
                                std::to_string(poz->GetWyroznik()) + "/" + std::to_string(poz->GetLbdekl()) + " " +
                                stat->GetKryterium() + " " + kat->GetKategoria() + " " +
                                std::to_string(kat->GetLbdekl()));
            }
        }
    }
    // The last line also shows that declaration counts are signed at both levels: the position and
    // its category each read -4, which an unsigned type could not hold.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "01.0010.094.01 5.01.00.0000089 2/60 W 0-6 10",
                         "01.0010.094.01 5.01.00.0000089 2/60 W 7-65 20",
                         "01.0010.094.01 5.01.00.0000089 2/60 W 66-75 5",
                         "01.0010.094.01 5.01.00.0000089 2/60 D A 1",
                         "01.0010.094.01 5.01.00.0000089 2/60 D B 2",
                         "01.0010.094.01 5.01.00.0000089 2/60 D C 3",
                         "01.0020.094.01 5.01.00.0000090 0/-4 X Z -4",
                     }));
    // The whitespace of the indentation is not kept: the template is the
    // root's second child, as the generator finds it by position.
    EXPECT_EQ(root->ChildNodeCount(), 2);
    // This compares node pointers: the template's accessor must return the very node standing at
    // index 1, behind the provider, and must not create a second template.
    EXPECT_EQ(root->ChildElements().at(1), szablon);
}

// The template's items are its children of its own namespace: positions
// written without the prefix lie in the message's default namespace, so the
// accessors see none of them (the generator reads such a message by position).
TEST(DeclarationSettlement, UnprefixedPositionsUnderThePrefixedTemplateAreNotItsItems) {
    TXMLDocument doc;
    std::string text = kMessage;
    // Each pass cuts the four characters "nfz:" from the first match. The shortened name no longer
    // matches, so the search can restart from the beginning and still end. Two positions with an
    // opening and a closing tag each make four passes, and the pairs of tags stay matched. The
    // criteria and categories inside keep their prefix.
    for (std::string::size_type at; (at = text.find("nfz:pozyc-rach-poz")) != std::string::npos;) text.erase(at, 4);
    auto* szablon = WczytajKomunikatRozlDeklaracji(doc, text)->GetNfzszablonrachdeklpoz();
    EXPECT_EQ(szablon->Count(), 0);
    // Both positions are still in the tree; the zero above comes from the list's choice by
    // namespace and not from a failed load.
    EXPECT_EQ(szablon->ChildNodeCount(), 2);
}

TEST(DeclarationSettlement, TheContractNamedOnlyInUmowyIsNotTheMessagesUmowa) {
    TXMLDocument doc;
    std::string text = kMessage;
    // The first "umowa=" in the text is the template's attribute. If it were absent, find would
    // return npos and replace would throw std::out_of_range, so a changed message cannot pass here
    // unnoticed.
    text.replace(text.find("umowa="), 6, "umowy=");
    auto* szablon = WczytajKomunikatRozlDeklaracji(doc, text)->GetNfzszablonrachdeklpoz();
    EXPECT_EQ(szablon->GetUmowy(), "07-26-00001/POZ");
    // The contract number stays under the name it was written with: reading "umowy" does not fill
    // in "umowa".
    EXPECT_FALSE(szablon->HasAttribute("umowa"));
}

TEST(DeclarationSettlement, HostileTextsAreRefusedBeforeAnythingIsBound) {
    // The tag is left open so that a case can add an attribute or close it at once.
    const std::string root = "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\"";
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"an entity declaration", "<!DOCTYPE komunikat [<!ENTITY e \"EXPANDED\">]>" + root + " typ=\"&e;\"/>", ""},
        {"a document type", "<!DOCTYPE komunikat SYSTEM \"http://127.0.0.1:9/x.dtd\">" + root + "/>", ""},
        {"50 MB", root + " typ=\"" + std::string(50u * 1024 * 1024, 'x') + "\"/>", ""},
    };
    // The cases are taken by reference because one of them holds an attribute of 50 * 1024 * 1024
    // = 52428800 characters, which a copy would double in memory.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case makes the checks on bindings and root speak of this text
        // alone.
        TXMLDocument doc;
        const std::string error = ErrorOf([&] { WczytajKomunikatRozlDeklaracji(doc, c.text); });
        EXPECT_NE(error, "(no error)");
        // "EXPANDED" is the replacement text of the declared entity; finding it in the message
        // would mean that the entity had been resolved before the refusal.
        EXPECT_EQ(error.find("EXPANDED"), std::string::npos);
        EXPECT_EQ(doc.BindingCount(), 0u);
        // A refused text leaves the document as empty as it was, with neither a root nor a binding
        // from a half-finished load.
        EXPECT_FALSE(doc.HasDocumentElement());
    }
}

TEST(DeclarationSettlement, AnEmptyDocumentGetsItsRootInTheCentresNamespace) {
    TXMLDocument doc;
    // The getter creates the root when the document has none, and it takes the namespaces from the
    // caller. The first name is the one the root and the provider get.
    auto* root = GetKomunikatRozlDeklaracji(doc, MessageNamespaces{"centrum.test/xml/swd-platnik/1", "nfz.test"});
    EXPECT_EQ(root->NamespaceURI(), "centrum.test/xml/swd-platnik/1");
    // This call also creates the provider, which is why the saved text below contains an empty
    // element for it.
    EXPECT_EQ(root->GetSwiadczeniodawca()->NamespaceURI(), "centrum.test/xml/swd-platnik/1");
    // The comparison starts at the root tag, so the XML declaration before it plays no part. The
    // second namespace is not declared in the result, which holds no element or attribute from it.
    const std::string xml = doc.SaveToXML();
    EXPECT_EQ(xml.substr(xml.find("<komunikat")),
              "<komunikat xmlns=\"centrum.test/xml/swd-platnik/1\"><swiadczeniodawca/></komunikat>\n");
}

} // namespace
