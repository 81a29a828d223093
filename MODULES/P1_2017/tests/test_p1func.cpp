// The P1 document core on small fixture documents: path navigation, the
// attribute searches, the HL7 data-type writers with their attribute order,
// the custodian and performer blocks, the date and number formats, the
// document start by level, the wire values and the error collector.
#include "P1_Firma.h"
#include "P1_func.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

// The element written out alone, without the XML declaration.
std::string Xml(P1Node node)
{
    // The dump uses format 0, so no indentation is added and results can be compared with one-line
    // literals. The content pointer belongs to the buffer, so the text is copied into a string
    // before the buffer is freed. The node must not be empty, because its handle is dereferenced
    // here.
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node.Handle()->doc, node.Handle(), 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// A received document: an author without assignedAuthor, a boundedBy under
// another prefix, three ids, and a patient name.
const char* const kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<ClinicalDocument xmlns="urn:hl7-org:v3" xmlns:p="http://www.csioz.gov.pl/xsd/extPL/r2">
  <author><time value="20210305"/></author>
  <inny><p:boundedBy typeCode="PART"><p:templateId root="a"/></p:boundedBy></inny>
  <recordTarget><patientRole>
    <id root="2.16.840.1.113883.3.4424.2.3.1.17.1" extension="15"/>
    <id root="2.16.840.1.113883.4.330.276" extension="C01X00T47"/>
    <id root="2.16.840.1.113883.4.330." extension="bez kraju"/>
    <patient><name><given>Anna</given><given>Maria</given><family>Nowak</family></name></patient>
  </patientRole></recordTarget>
  <recordTarget><patientRole><patient><name><given>Druga</given></name></patient></patientRole></recordTarget>
</ClinicalDocument>)";

// Reads go to the parsed fixture through root_; writes go to a separate document in out_, so the
// writer tests never alter the text the lookup tests depend on. A fresh object is built for each
// test, so nothing carries over except the process-wide wire values.
class P1FuncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The wire values are shared by the whole process, not held by the document. They are
        // reset both here and in TearDown, so a test that replaces them cannot change the
        // identifiers another test expects.
        SetP1Wire(P1WireValues());
        doc_.LoadFromXML(kFixture);
        root_ = doc_.DocumentElement();
    }
    void TearDown() override { SetP1Wire(P1WireValues()); }

    // A fresh element to write under.
    P1Node Holder()
    {
        // Each call replaces out_ and so destroys the previous document. A node from an earlier
        // holder must not be used after the next call, which is why the loops below finish with
        // one holder before they take another.
        out_ = std::make_unique<P1Document>();
        P1Node r = out_->CreateDocumentElement("x");
        // The namespace sits on the holder, so a child dumped alone shows no xmlns of its own and
        // the expected strings stay short.
        r.SetAttribute("xmlns", kHL7Namespace);
        return r;
    }

    P1Document doc_;
    P1Node root_;
    std::unique_ptr<P1Document> out_;
};

TEST_F(P1FuncTest, PathLookupFollowsTheFirstMatchingChildAndStopsAtAMissingStep)
{
    struct Case {
        const char* name;
        const char* path;
        const char* expectedName;   // nullptr: nothing found
    };
    // The fixture binds the extension namespace to the prefix p, never to extPL. A step such as
    // extPL:boundedBy can therefore match p:boundedBy only through its local name, and the
    // bounding case shows that the local name must be the same in full.
    const Case cases[] = {
        {"empty path gives the start node", "", "ClinicalDocument"},
        {"missing step gives nothing", "author.assignedAuthor", nullptr},
        {"first of two matches is taken", "recordTarget.patientRole.patient.name.given", "given"},
        {"qualified step matches another prefix by its local name", "inny.extPL:boundedBy", "p:boundedBy"},
        {"step with the document's own prefix matches by qualified name", "inny.p:boundedBy.p:templateId",
         "p:templateId"},
        {"a step of another local name does not match", "inny.extPL:bounding", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P1Node found = WezelWgSciezki(root_, c.path);
        if (!c.expectedName) {
            // A missing step ends the search with an empty node, not with the last element
            // reached: author exists, yet author.assignedAuthor gives nothing.
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found.NodeName(), c.expectedName);
        }
    }
    // The table compares element names alone, and all the given elements share one name. The text
    // Anna is what proves that the first recordTarget and its first given were taken.
    EXPECT_EQ(WartoscWgSciezki(root_, "recordTarget.patientRole.patient.name.given"), "Anna");
    // The names inside patient are not run together into one text; an element whose content is
    // other elements reads as empty.
    EXPECT_EQ(WartoscWgSciezki(root_, "recordTarget.patientRole.patient"), "") << "an element holding elements";
    EXPECT_EQ(WartoscWgSciezki(root_, "nie.ma"), "");
    EXPECT_EQ(AtrybutWgSciezki(root_, "author.time", "value"), "20210305");
    EXPECT_EQ(AtrybutWgSciezki(root_, "author.time", "brak"), "");
    // An empty path normally returns its start node, but an empty start node stays empty and is
    // not dereferenced.
    EXPECT_FALSE(WezelWgSciezki(P1Node(), ""));
}

TEST_F(P1FuncTest, EveryNodeOfAPathComesInDocumentOrder)
{
    // The list starts with one foreign node in it. A search that appended would end with four
    // entries, so the size of three shows the clearing.
    TP1_NodeList list{root_};
    // Unlike the single lookup, this search branches at each step: two given elements come from
    // the first recordTarget and one from the second, in the order of the document.
    WezlyWgSciezki(root_, "recordTarget.patientRole.patient.name.given", list);
    ASSERT_EQ(list.size(), 3u) << "the list is emptied first";
    EXPECT_EQ(list[0].Text(), "Anna");
    EXPECT_EQ(list[1].Text(), "Maria");
    EXPECT_EQ(list[2].Text(), "Druga");
    EXPECT_TRUE(WezlyWgSciezki(root_, "recordTarget.nic").empty());
}

TEST_F(P1FuncTest, AttributeSearchesCompareWholeOrByPrefix)
{
    // The lookup stops at the first recordTarget, the one that holds the three ids; the second has
    // none.
    const P1Node role = WezelWgSciezki(root_, "recordTarget.patientRole");
    // The trailing dot matters. As a prefix the value fits the root ending in 330.276, which comes
    // earlier; as a whole value it fits only the third id. One constant thus leads the two
    // searches to different elements.
    const std::string passport = "2.16.840.1.113883.4.330.";
    const P1Node byPrefix = WezelZAtrybutemOd(role, "id", "root", passport);
    ASSERT_TRUE(byPrefix);
    EXPECT_EQ(byPrefix.Attribute("extension"), "C01X00T47") << "the first id whose root begins with the prefix";
    EXPECT_EQ(WezelZAtrybutem(role, "id", "root", passport).Attribute("extension"), "bez kraju")
        << "the whole value only";
    // Without the final dot two roots begin with this value but none equals it, so the whole
    // comparison finds nothing.
    EXPECT_FALSE(WezelZAtrybutem(role, "id", "root", "2.16.840.1.113883.4.330"));
    // Every string begins with an empty one, so without this rule a blank search value would
    // return the first id by accident.
    EXPECT_FALSE(WezelZAtrybutemOd(role, "id", "root", "")) << "an empty prefix never matches";
    EXPECT_FALSE(WezelZAtrybutemOd(role, "id", "brak", "2")) << "a child without the attribute";
    EXPECT_FALSE(WezelZAtrybutem(P1Node(), "id", "root", passport));
}

TEST_F(P1FuncTest, InstanceIdentifierWritesItsPartsInOrderAndSkipsBlankOnes)
{
    struct Case {
        const char* root;
        const char* extension;
        const char* displayable;
        const char* expected;
    };
    // The comparison is on text, so the order root, extension, displayable is part of what is
    // tested although XML itself gives attribute order no meaning. An element with nothing to
    // write still remains as an empty id.
    const Case cases[] = {
        {"1.2", "", "", R"(<id root="1.2"/>)"},
        {"", "", "", R"(<id/>)"},
        {"1.2", "ab", "true", R"(<id root="1.2" extension="ab" displayable="true"/>)"},
        {"", "ab", " ", R"(<id extension="ab"/>)"},
    };
    for (const Case& c : cases) {
        P1Node id = Holder().AddChild("id");
        UstawIdentyfikatorII(id, c.root, c.extension, c.displayable);
        EXPECT_EQ(Xml(id), c.expected);
    }
}

TEST_F(P1FuncTest, AnAttributeOfBlanksIsNotWrittenButABlankBeforeALetterIsKept)
{
    // Blankness decides only whether the attribute is written. A value that passes is stored
    // unchanged, so the blank in front of the letter is not trimmed.
    P1Node node = Holder().AddChild("n");
    UstawAtrybutNiepusty(node, "a", " ");
    UstawAtrybutNiepusty(node, "b", " a");
    EXPECT_EQ(Xml(node), R"(<n b=" a"/>)");
}

TEST_F(P1FuncTest, TextElementsAndAttributesAreEscapedTextNeverMarkup)
{
    P1Node holder = Holder();
    // An empty text returns an empty node and adds no element; the dump of the holder below would
    // otherwise show a pusty element before uwagi.
    EXPECT_FALSE(DodajWezelTekstowy(holder, "pusty", ""));
    P1Node text = DodajWezelTekstowy(holder, "uwagi", "<br/> & <caption>\"");
    UstawAtrybutNiepusty(text, "a", "x<y>&\"z");
    // The quotation mark is escaped inside the attribute, where it would end the value, but stays
    // as it is in element text.
    EXPECT_EQ(Xml(holder),
              R"(<x xmlns="urn:hl7-org:v3"><uwagi a="x&lt;y&gt;&amp;&quot;z">&lt;br/&gt; &amp; &lt;caption&gt;"</uwagi></x>)");
    // Reading the text back gives the original characters, so callers pass plain text and must not
    // escape it themselves, or it would be escaped twice.
    EXPECT_EQ(text.Text(), "<br/> & <caption>\"");
}

TEST_F(P1FuncTest, CodedValueQualifierAndClassMoodCodesKeepTheirOrder)
{
    P1Node holder = Holder();
    P1Node code = holder.AddChild("code");
    UstawKodCD(code, "c", "cs", "csn", "dn", "NI");
    EXPECT_EQ(Xml(code), R"(<code code="c" codeSystem="cs" codeSystemName="csn" displayName="dn" nullFlavor="NI"/>)");
    // The first four values belong to name and the next four to value, each in the order code,
    // codeSystem, codeSystemName, displayName. The final nullFlavor goes to value alone. The two
    // blanks drop codeSystemName from name and displayName from value.
    P1Node q = DodajKwalifikator(holder, "n", "ns", "", "nd", "v", "vs", "vsn", "", "UNK");
    EXPECT_EQ(Xml(q), R"(<qualifier><name code="n" codeSystem="ns" displayName="nd"/>)"
                      R"(<value code="v" codeSystem="vs" codeSystemName="vsn" nullFlavor="UNK"/></qualifier>)");
    P1Node act = holder.AddChild("act");
    // A blank mood code leaves its attribute out instead of writing an empty one.
    UstawClassMoodCode(act, "SBADM", "");
    EXPECT_EQ(Xml(act), R"(<act classCode="SBADM"/>)");
    EXPECT_EQ(Xml(DodajTemplateId(holder, "1.2.3", "ext")), R"(<templateId root="1.2.3" extension="ext"/>)");
}

TEST_F(P1FuncTest, PerformerByCodeAndFlag)
{
    struct Case {
        const char* code;
        bool flag;
        const char* expected;   // "" nothing added
    };
    // The code selects the root of the identifier: 07 gets the branch root and DE the country
    // root. For X, which fits neither, the flag decides between a performer whose id carries only
    // nullFlavor NA and no performer at all.
    const Case cases[] = {
        {"07", false,
         R"(<performer typeCode="PRF"><assignedEntity><id root="2.16.840.1.113883.3.4424.3.1" extension="07" displayable="true"/></assignedEntity></performer>)"},
        {"DE", true,
         R"(<performer typeCode="PRF"><assignedEntity><id root="2.16.840.1.113883.3.4424.11.1.49" extension="DE" displayable="true"/></assignedEntity></performer>)"},
        {"X", true, R"(<performer typeCode="PRF"><assignedEntity><id nullFlavor="NA"/></assignedEntity></performer>)"},
        {"X", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        P1Node holder = Holder();
        const P1Node performer = DodajPerformer(holder, c.code, c.flag);
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(performer);
            // The empty result alone would not reveal a half-built performer left under the
            // holder, so the children are checked too.
            EXPECT_TRUE(holder.ChildElements().empty());
        } else {
            ASSERT_TRUE(performer);
            EXPECT_EQ(Xml(performer), c.expected);
        }
    }
}

TEST_F(P1FuncTest, CustodianWithoutAProviderNamesThePlatformOperator)
{
    // With a null provider the block is still complete: the id takes a fixed root, has no
    // extension and is marked as not displayable.
    const P1Node custodian = DodajCustodian(Holder(), "2.16.840.1.113883.3.4424.13.10.2.5", nullptr);
    EXPECT_EQ(Xml(custodian),
              R"(<custodian><templateId root="2.16.840.1.113883.3.4424.13.10.2.5"/><assignedCustodian>)"
              R"(<representedCustodianOrganization><id root="2.16.840.1.113883.3.4424" displayable="false" )"
              R"(assigningAuthorityName="CSIOZ"/></representedCustodianOrganization></assignedCustodian></custodian>)");
}

TEST_F(P1FuncTest, DatesAndTheStylesheetName)
{
    EXPECT_EQ(DataZNazwaMiesiaca(EncodeDate(2021, 3, 5)), "5 marca 2021 r.");
    // The fraction is the time of day. At 0.75 of 31 December 2020 the date must be cut to the
    // day; rounding would give 1 January 2021.
    EXPECT_EQ(DataZNazwaMiesiaca(EncodeDate(2020, 12, 31) + 0.75), "31 grudnia 2020 r.");
    // The day is written without a leading zero, and the month name keeps its Polish letter as
    // UTF-8.
    EXPECT_EQ(DataZNazwaMiesiaca(EncodeDate(2019, 9, 1)), "1 września 2019 r.");
    EXPECT_EQ(DataHL7(EncodeDate(2021, 3, 5) + 0.5), "20210305");
    EXPECT_EQ(NazwaTransformatyCDA("1.3.1"), "CDA_PL_IG_1.3.1.xsl");
}

TEST_F(P1FuncTest, NumberSplitting)
{
    struct Case {
        const char* name;
        const char* text;
        const char* expectedText;
        const char* expectedPrefix;
    };
    // The text is split where the number begins. In "ok. 1.25" the dot after ok belongs to the
    // prefix, the blank disappears and the decimal point becomes a comma. When no number is
    // recognised, which includes a plain 0, the text stays whole and the prefix is empty.
    const Case cases[] = {
        {"letter before a decimal comma", "x2,5", "2,5", "x"},
        {"decimal point written as a comma, blanks before the number read with it", "ok. 1.25", "1,25", "ok."},
        {"whole number", "12", "12", ""},
        {"text without digits stays", "abc", "abc", ""},
        {"zero counts as no number", "0", "0", ""},
        {"Polish letters move whole", "ćw3", "3", "ćw"},
        {"empty text", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // Both arguments are changed in place. The old content shows that the prefix is
        // overwritten even when there is nothing to put in it.
        std::string prefix = "stary";
        OddzielLiczbe(text, prefix);
        EXPECT_EQ(text, c.expectedText);
        EXPECT_EQ(prefix, c.expectedPrefix);
    }
}

TEST_F(P1FuncTest, DocumentStartDeclaresTheExtensionNamespaceOfItsLevel)
{
    struct Case {
        const char* level;
        const char* extPL;   // "" none declared
    };
    // Levels 1.2.2 and 1.2.3 share r1, while 1.3.1 and 1.3.2 each have their own namespace, so the
    // revision cannot be worked out from the first two parts of the level. A level outside the
    // table declares no extension namespace.
    const Case cases[] = {
        {"1.2.2", "http://www.csioz.gov.pl/xsd/extPL/r1"},
        {"1.2.3", "http://www.csioz.gov.pl/xsd/extPL/r1"},
        {"1.3.1", "http://www.csioz.gov.pl/xsd/extPL/r2"},
        {"1.3.2", "http://www.csioz.gov.pl/xsd/extPL/r3"},
        {"1.4.0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        P1Document doc;
        // The document already has a root here. The constructor must replace it, since the
        // expected text holds no trace of stary.
        doc.CreateDocumentElement("stary");
        TP1_ClinicalDocument start(doc, c.level);
        // The leading blank belongs to the optional piece, so a level without the namespace leaves
        // no double blank in the expected text.
        const std::string extPL = std::string(c.extPL).empty() ? "" : std::string(" xmlns:extPL=\"") + c.extPL + "\"";
        EXPECT_EQ(doc.SaveToXML(),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ClinicalDocument xmlns=\"urn:hl7-org:v3\"" + extPL +
                      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"extPL:ClinicalDocument\">"
                      "<typeId root=\"2.16.840.1.113883.1.3\" extension=\"POCD_HD000040\"/></ClinicalDocument>\n");
        EXPECT_EQ(start.ClinicalDocument(), doc.DocumentElement());
    }
}

TEST_F(P1FuncTest, WireValuesComeFromTheP1SectionOfTheVariables)
{
    // The section replaces two values and leaves the third key blank. The namespace entry is only
    // a base: the path with the revision, here xsd/extPL/r2, is appended to it.
    const TQelParamList variables("[P1]\nPrzestrzenExtPL=https://p1.test/\nOddzialNFZ=1.2.3\nPesel= \n");
    const P1WireValues wire(variables);
    EXPECT_EQ(wire.ExtPLNamespace("1.3.1"), "https://p1.test/xsd/extPL/r2");
    EXPECT_EQ(wire.Oid(P1Oid::NfzBranch), "1.2.3");
    EXPECT_EQ(wire.Oid(P1Oid::Pesel), "2.16.840.1.113883.3.4424.1.1.616") << "a blank key keeps the published value";
    EXPECT_EQ(std::string(P1WireKey(P1Oid::Pesel)), "Pesel");
    // Until this call the values live only in the local object. Once installed they reach writers
    // that take no such argument, as the performer's root changing to 1.2.3 shows; TearDown puts
    // the defaults back.
    SetP1Wire(wire);
    P1Node performer = DodajPerformer(Holder(), "07", false);
    EXPECT_EQ(AtrybutWgSciezki(performer, "assignedEntity.id", "root"), "1.2.3");
}

TEST_F(P1FuncTest, CollectedErrorsRaiseOrShowAsOneMessageJoinedByLineFeedAndCarriageReturn)
{
    TP1_DataObject none;
    // Raising with nothing collected does nothing, so callers can call it unconditionally at the
    // end of their checks.
    EXPECT_NO_THROW(none.WywalBledy());
    EXPECT_FALSE(none.SaBledy());

    TP1_DataObject two;
    two.DoBledu("Brak daty urodzenia");
    two.DoBledu("");
    two.DoBledu("Brak adresu pacjenta");
    EXPECT_TRUE(two.SaBledy());
    try {
        two.WywalBledy();
        // Reached only if nothing was thrown; without it a silent return would let the test pass.
        FAIL() << "no exception";
    } catch (const Error& e) {
        // The separator is a line feed followed by a carriage return, the reverse of the usual
        // pair, and it stands only between texts.
        EXPECT_EQ(std::string(e.what()), "Brak daty urodzenia\n\rBrak adresu pacjenta")
            << "an empty text adds no separator";
    }

    auto answers = std::make_shared<ScriptedInteraction>();
    // The interaction is shared by the process, so the previous one is kept and put back before
    // the assertions, which may leave the test early.
    auto previous = SetUserInteraction(answers);
    // An object without errors must show nothing. If it did, the count of recorded messages below
    // would be two.
    none.WyswietlBledy();
    TP1_DataObject one;
    one.DoBledu("a");
    one.DoBledu("b");
    one.WyswietlBledy();
    SetUserInteraction(previous);
    ASSERT_EQ(answers->infos.size(), 1u);
    EXPECT_EQ(answers->infos[0], "a\n\rb");
}

TEST_F(P1FuncTest, AReceivedTextWithADtdOrAnEntityIsRefusedBeforeReading)
{
    // The cases are an entity declared inside the text, an external DTD, an entity that is never
    // declared and an element that is never closed. All end in the same exception type.
    const char* const refused[] = {
        "<!DOCTYPE ClinicalDocument [<!ENTITY x \"y\">]><ClinicalDocument>&x;</ClinicalDocument>",
        "<!DOCTYPE ClinicalDocument SYSTEM \"http://127.0.0.1:9/cda.dtd\"><ClinicalDocument/>",
        "<ClinicalDocument>&zewn;</ClinicalDocument>",
        "<ClinicalDocument>",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        P1Document doc;
        // A good document is loaded first, so the check after the failed load can tell a kept
        // document from a cleared one.
        doc.LoadFromXML("<ClinicalDocument><zostaje/></ClinicalDocument>");
        EXPECT_THROW(doc.LoadFromXML(text), Error);
        EXPECT_TRUE(WezelWgSciezki(doc.DocumentElement(), "zostaje")) << "the document is left as it was";
    }
}

// The finished text: the declaration naming UTF-8 with the stylesheet of the
// level right after it, CR LF between adjacent tags, "&" as "-" and no CR in
// any value, markup characters of values escaped, Polish letters as UTF-8.
TEST(P1Finish, TheFinishedTextOfADocument)
{
    P1Document doc;
    TP1_ClinicalDocument start(doc, "1.3.1");
    P1Node root = start.ClinicalDocument();
    P1Node title = root.AddChild("title");
    // The value carries each treated character: the ampersand becomes a hyphen, the angle brackets
    // are escaped, the CR goes and the LF stays, giving "A - &lt;b&gt;" and the word on the next
    // line.
    title.SetText("A & <b>\r\nżółw");
    root.AddChild("code").SetAttribute("displayName", "x & y\r");
    P1Node p = root.AddChild("paragraph");
    p.AddChild("caption").SetText("Tytuł:");
    // The text is set after the child was added and must follow the caption, not replace it.
    // Because it stands between two tags, no line break is put there, while one is put between
    // paragraph and caption.
    p.SetText(" Recepta");
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<?xml-stylesheet href=\"CDA_PL_IG_1.3.1.xsl\" type=\"text/xsl\"?>\r\n"
        "<ClinicalDocument xmlns=\"urn:hl7-org:v3\" xmlns:extPL=\"http://www.csioz.gov.pl/xsd/extPL/r2\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:type=\"extPL:ClinicalDocument\">\r\n"
        "<typeId root=\"2.16.840.1.113883.1.3\" extension=\"POCD_HD000040\"/>\r\n"
        "<title>A - &lt;b&gt;\n\xc5\xbc\xc3\xb3\xc5\x82w</title>\r\n"
        "<code displayName=\"x - y\"/>\r\n"
        "<paragraph>\r\n<caption>Tytu\xc5\x82:</caption> Recepta</paragraph>\r\n"
        "</ClinicalDocument>";
    EXPECT_EQ(TekstDokumentuCDA(doc, "1.3.1"), expected);
    // Finished twice, the document still has one stylesheet instruction.
    EXPECT_EQ(TekstDokumentuCDA(doc, "1.3.1"), expected);
}

TEST(P1Finish, NumbersWithADotOnEveryWorkstation)
{
    struct Case {
        double value;
        int decimals;  // -1: the shortest form
        const char* text;
    };
    // Trailing zeros and a bare dot are dropped, so 2.0 gives 2. The double nearest to 1.0005 lies
    // slightly below it, and plain rounding of the stored value would give 1; the expected 1.001
    // rounds the decimal form. A small negative value that rounds to zero loses its sign.
    const Case cases[] = {{0.6, 3, "0.6"},         {2.0, 3, "2"},       {1.23456, 3, "1.235"}, {1.0005, 3, "1.001"},
                          {1234567.5, 3, "1234567.5"}, {-0.0001, 3, "0"}, {1.5, -1, "1.5"},    {3, -1, "3"},
                          {1234567.25, -1, "1234567.25"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.decimals < 0 ? LiczbaHL7(c.value) : LiczbaHL7(c.value, c.decimals), c.text) << c.value;
}

} // namespace
