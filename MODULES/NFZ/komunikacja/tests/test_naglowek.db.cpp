// The header of the payer messages written by the message module: the eight
// forms of the sender and application attributes, the bill's and the
// e-invoice's header, blank and unsafe values, the server's clock, the
// version under a decimal comma, the provider element in both forms and
// the normalised service identifier.
#include "dKomunikacjaNFZ.h"

#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelXmlBinding.h"
#include "oXML.h"
#include "support/RegisterDatabaseTest.h"

#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The two declarations in the order in which they stand in the saved start tag.
const std::string kNamespaces =
    "xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Writes headers for one firm with known codes. The query handed to the module has a provider of
// its own, which the fixture must give back at the end.
class Naglowek : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (1, 'Przychodnia', '120000123')");
        variables_.WriteAsString("Firma", "Klucz", "1");
        variables_.WriteAsString("Domyslne", "KCh", "07");
        // The two installation numbers differ so that the tests can tell them apart: the header
        // writes the long one, the provider element the short one.
        variables_.WriteAsString("Firma", "InstalacjaRUM", "0001");
        variables_.WriteAsString("Firma", "InstalacjaRUMDlugi", "070000001");
        params_.WriteAsString(kSekcjaKomunikatowNFZ, kAutorAplikacji, "Pracownia Programów");
        params_.WriteAsString(kSekcjaKomunikatowNFZ, kTelefonKontaktowy, "22 123 45 67");
        dm_ = std::make_unique<TdmKomunikacjaNFZ>(*system_, KomunikacjaNFZContext{&params_, &variables_});
        // This provider is made for the fixture alone and is released in TearDown.
        query_.SetProvider(system_->NewProvider());
    }
    void TearDown() override
    {
        // The order matters: the query is closed while it still has its provider, the pointer is
        // kept before the query is detached from it, and only then is the provider freed, when
        // nothing uses it any more.
        query_.Close();
        TQelSqlProvider* p = static_cast<TQelSqlProvider*>(query_.Provider());
        query_.SetProvider(nullptr);
        system_->FreeProvider(p);
        dm_.reset();
    }
    // Gives the server's time in the same text form as czas-gen, so that the two can be compared
    // as strings.
    std::string ServerNow() { return XMLDateTimeText(Value("SELECT CZAS FROM CZAS_SERWERA").AsDateTime()); }

    // The root's start tag as saved, after the namespaces; czas-gen must lie
    // between the server's times before and after the call and is shown as "T".
    struct Wynik {
        std::string tag;
        std::vector<std::string> names;
    };
    // Writes one header on a new document and returns its start tag and attribute names. The
    // version 2.1, the NFZ version 1.0 and the area A1 are the same in each call; the parameters
    // vary the rest.
    Wynik Header(const std::string& typ, bool rachunekRef, bool faktura, const std::string& numer = "15",
                 bool namespaces = true, const std::string& idNad = "")
    {
        TXMLDocument doc;
        dm_->AktywacjaXML(doc);
        TXMLNode* root = doc.GetDocBinding<TXMLNode>("komunikat");
        // The declarations go onto the root before the attributes, some of which use the nfz
        // prefix.
        if (namespaces)
            dm_->DajNameSpace(*root);
        const std::string before = ServerNow();
        dm_->XMLDaneOgolneKomunikatu(*root, query_, typ, numer, "2.1", "1.0", true, rachunekRef, "", idNad, "",
                                     true, "A1", faktura);
        const std::string after = ServerNow();
        Wynik w;
        w.names = root->AttributeNames();
        const std::string czas = root->GetAttribute("czas-gen");
        // "yyyy-mm-ddThh:mm:ss": no fraction of a second, no zone.
        EXPECT_EQ(czas.size(), 19u) << czas;
        EXPECT_EQ(czas.substr(10, 1), "T");
        // Texts of the fixed form yyyy-mm-ddThh:mm:ss sort in the order of time, so a comparison
        // of strings is enough. Equal values pass, since all three readings may fall in the same
        // second.
        EXPECT_LE(before, czas);
        EXPECT_GE(after, czas);
        std::string xml = doc.SaveToXML();
        // The changing time is replaced by a fixed letter, which lets the cases compare the whole
        // tag literally.
        if (const std::size_t p = xml.find(czas); p != std::string::npos)
            xml.replace(p, czas.size(), "T");
        const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        EXPECT_EQ(xml.substr(0, declaration.size()), declaration);
        w.tag = xml.substr(declaration.size());
        // The newline after the root is dropped, so the expected texts can end with the tag.
        while (!w.tag.empty() && w.tag.back() == '\n')
            w.tag.pop_back();
        return w;
    }

    TQelParamList params_;
    TQelParamList variables_;
    TQelClientDataSet query_;
    std::unique_ptr<TdmKomunikacjaNFZ> dm_;
};

TEST_F(Naglowek, EightFormsOfTheHeader)
{
    // The percent sign holds the place of the message type and is replaced in each case.
    const std::string start = "<komunikat " + kNamespaces + " typ=\"%\" obszar=\"A1\" wersja=\"2.1\" nfz:wersja=\"1.0\" ";
    // No application version is set in the fixture, and the text then says 1.00.
    const std::string aplikacja = "Pracownia Programów; wersja 1.00";
    struct Case {
        const char* typ;
        bool rachunekRef, faktura;
        std::string rest;
    };
    // The invoice flag writes oddz-nfz in place of id-odb and leaves out the contact. The bill
    // flag writes the application text without the nfz prefix; with the invoice flag alone that
    // text is missing. FZX names the sender kod-swd and id-inst in all four forms, SWX only when
    // both flags are set. SWX with the bill flag alone has just id-swd, and no nr-gen although the
    // number 15 was passed.
    const std::vector<Case> cases = {
        {"SWX", false, false,
         "id-odb=\"07\" id-nad=\"120000123\" id-inst-nad=\"070000001\" nr-gen=\"15\" czas-gen=\"T\" "
         "nfz:info-aplik-nad=\"" + aplikacja + "\" nfz:info-kontakt-nad=\"22 123 45 67\"/>"},
        {"SWX", false, true,
         "oddz-nfz=\"07\" id-nad=\"120000123\" id-inst-nad=\"070000001\" nr-gen=\"15\" czas-gen=\"T\"/>"},
        {"SWX", true, false,
         "id-odb=\"07\" id-swd=\"120000123\" czas-gen=\"T\" info-aplik-nad=\"" + aplikacja +
             "\" info-kontakt-nad=\"22 123 45 67\"/>"},
        {"SWX", true, true,
         "oddz-nfz=\"07\" kod-swd=\"120000123\" id-inst=\"070000001\" nr-gen=\"15\" czas-gen=\"T\" "
         "info-aplik-nad=\"" + aplikacja + "\"/>"},
        {"FZX", false, false,
         "id-odb=\"07\" kod-swd=\"120000123\" id-inst=\"070000001\" nr-gen=\"15\" czas-gen=\"T\" "
         "nfz:info-aplik-nad=\"" + aplikacja + "\" nfz:info-kontakt-nad=\"22 123 45 67\"/>"},
        {"FZX", false, true,
         "oddz-nfz=\"07\" kod-swd=\"120000123\" id-inst=\"070000001\" nr-gen=\"15\" czas-gen=\"T\"/>"},
        {"FZX", true, false,
         "id-odb=\"07\" kod-swd=\"120000123\" id-inst=\"070000001\" nr-gen=\"15\" czas-gen=\"T\" "
         "info-aplik-nad=\"" + aplikacja + "\" info-kontakt-nad=\"22 123 45 67\"/>"},
        {"FZX", true, true,
         "oddz-nfz=\"07\" kod-swd=\"120000123\" id-inst=\"070000001\" nr-gen=\"15\" czas-gen=\"T\" "
         "info-aplik-nad=\"" + aplikacja + "\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typ) + (c.rachunekRef ? " bill form" : "") + (c.faktura ? " invoice form" : ""));
        std::string expected = start;
        expected.replace(expected.find('%'), 1, c.typ);
        EXPECT_EQ(Header(c.typ, c.rachunekRef, c.faktura).tag, expected + c.rest);
        // The firm statement leaves the caller's query on the owner firm.
        EXPECT_EQ(query_.FieldByName("KLUCZ").AsInteger(), 1);
    }
}

TEST_F(Naglowek, BillAndInvoiceWriteSevenAttributes)
{
    // Both types give the same list. The number and the area are empty and the NFZ version is "0"
    // with its flag clear, and none of the three is written.
    for (const char* typ : {"REF", "FAKT"}) {
        SCOPED_TRACE(typ);
        TXMLDocument doc;
        dm_->AktywacjaXML(doc);
        TXMLNode* root = doc.GetDocBinding<TXMLNode>("komunikat");
        dm_->XMLDaneOgolneKomunikatu(*root, query_, typ, "", "2.3", "0", false, true, "", "", "", false, "",
                                     false);
        EXPECT_EQ(root->AttributeNames(), (std::vector<std::string>{"typ", "wersja", "id-odb", "id-swd", "czas-gen",
                                                                   "info-aplik-nad", "info-kontakt-nad"}));
    }
}

// An empty sender identifier is replaced by the firm's code, as the forms above show, but one made
// of blanks is not: id-nad is then missing altogether.
TEST_F(Naglowek, SmallLettersBlankAndUnsafeValues)
{
    // "fzx" is not "FZX": the bill form's sender is id-swd alone.
    EXPECT_EQ(Header("fzx", true, false).names,
              (std::vector<std::string>{"typ", "obszar", "wersja", "nfz:wersja", "id-odb", "id-swd", "czas-gen",
                                        "info-aplik-nad", "info-kontakt-nad"}));
    // A blank identifier is written nowhere, an empty number neither.
    EXPECT_EQ(Header("SWX", false, true, "", true, "   ").names,
              (std::vector<std::string>{"typ", "obszar", "wersja", "nfz:wersja", "oddz-nfz", "id-inst-nad",
                                        "czas-gen"}));
    // An ampersand and a quote take their safe forms.
    const std::string tag = Header("SWX", false, true, "A&B\"C").tag;
    // The ampersand becomes the word i between spaces and the quote a backquote, so A&B"C is
    // written as A i B`C.
    EXPECT_NE(tag.find(" nr-gen=\"A i B`C\" "), std::string::npos) << tag;
    // Without a firm and variables nothing of the sender is written.
    TQelParamList puste;
    // The same empty list serves as parameters and as variables, so there is neither a firm key
    // nor an author.
    TdmKomunikacjaNFZ bezFirmy(*system_, KomunikacjaNFZContext{&puste, &puste});
    TXMLDocument doc;
    bezFirmy.AktywacjaXML(doc);
    TXMLNode* root = doc.GetDocBinding<TXMLNode>("komunikat");
    bezFirmy.XMLDaneOgolneKomunikatu(*root, query_, "SWX", "", "2.1", "", false, false, "", "", "", false, "",
                                     false);
    EXPECT_EQ(root->AttributeNames(), (std::vector<std::string>{"typ", "wersja", "czas-gen", "nfz:info-aplik-nad"}));
    // An empty author leaves the separator and the default version in place, so this attribute is
    // written even when the sender is unknown.
    EXPECT_EQ(root->GetAttribute("nfz:info-aplik-nad"), "; wersja 1.00");
}

TEST_F(Naglowek, VersionWithTheWorkstationsDecimalComma)
{
    // Copied into a string at once, because a later setlocale call may overwrite the text that the
    // returned pointer leads to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Where the locale is not installed the test is skipped and the setting has not been changed.
    if (!std::setlocale(LC_NUMERIC, "pl_PL.utf8"))
        GTEST_SKIP() << "no Polish locale on this machine";
    const std::string tekst = dm_->TekstAplikacji();
    // The module reads the list through its pointer, so the new version shows in the next text.
    // The value is written with a comma and comes out with two decimals, 2,50.
    params_.WriteAsString(kSekcjaKomunikatowNFZ, kWersjaAplikacji, "2,5");
    const std::string ustawiona = dm_->TekstAplikacji();
    // The locale applies to the whole process and is restored before the checks, so that nothing
    // after this point runs under the comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(tekst, "Pracownia Programów; wersja 1,00");
    EXPECT_EQ(ustawiona, "Pracownia Programów; wersja 2,50");
}

TEST_F(Naglowek, ProviderElementInBothForms)
{
    // The tree: one element, overwritten by the second call.
    TQelXMLNode tree;
    // Empty arguments are filled from the firm and the variables. The second call gives its own
    // code 999 but no installation, so id-inst is again the short 0001.
    dm_->XMLDaneJednostki(tree, query_, "", "", "nfz@przychodnia.pl");
    dm_->XMLDaneJednostki(tree, query_, "999", "", "");
    // The element is fetched by index next, so the test stops here if there is not exactly one.
    ASSERT_EQ(tree.NodeCount(), 1);
    TQelXMLNode* swd = tree.GetNode(0);
    EXPECT_EQ(tree.NodeName(0), "swiadczeniodawca");
    // The three fields are the ones checked below; the mail passed in the first call is not among
    // them.
    ASSERT_EQ(swd->FieldCount(), 3);
    EXPECT_EQ(swd->FieldByName("typ-id-swd").AsString(), "X");
    EXPECT_EQ(swd->FieldByName("id-swd").AsString(), "999");
    EXPECT_EQ(swd->FieldByName("id-inst").AsString(), "0001");

    // The document: one more element per call, the mail never written.
    TXMLDocument doc;
    dm_->AktywacjaXML(doc);
    TXMLNode* root = doc.GetDocBinding<TXMLNode>("komunikat");
    dm_->XMLDaneJednostki(*root, query_, "", "", "nfz@przychodnia.pl");
    // Both values are given here and are written as they stand, while the first element keeps the
    // firm's code and the short installation number.
    dm_->XMLDaneJednostki(*root, query_, "999", "0002", "");
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<komunikat><swiadczeniodawca typ-id-swd=\"X\" id-swd=\"120000123\" id-inst=\"0001\"/>"
                               "<swiadczeniodawca typ-id-swd=\"X\" id-swd=\"999\" id-inst=\"0002\"/></komunikat>\n");
}

// A plain TEST without the fixture: the method is static and needs no database.
TEST(ZnormalizowaneIdSwiad, StayAndVisit)
{
    struct Case {
        std::int64_t pobyt, wizyta, expected;
    };
    // The visit takes three digits after the stay: 12 and 5 give 12005, and of 1234 only 234 is
    // kept, giving 12234. A negative stay keeps its sign in front of the digits, so -3 and 4 give
    // -3004 and not the sum -3000 + 4 = -2996. A negative visit gives 0.
    for (const Case& c : std::vector<Case>{{12, 5, 12005}, {12, 1234, 12234}, {0, 7, 7}, {-3, 4, -3004}, {5, -1, 0}}) {
        SCOPED_TRACE(std::to_string(c.pobyt) + ", " + std::to_string(c.wizyta));
        EXPECT_EQ(TdmKomunikacjaNFZ::ZnormalizowaneIdSwiad(c.pobyt, c.wizyta), c.expected);
    }
}

} // namespace
