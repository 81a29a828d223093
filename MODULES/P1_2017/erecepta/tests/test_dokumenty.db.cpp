// The e-prescription of one item and its cancellation on a database made by
// the updater's scripts: each case matches its golden file, validates
// against the published CDA schema of level r2 and parses back; then the
// rules one by one: the finished text, the loader's values, the collected
// errors with their exact texts, text typed with markup characters.
// QEL_P1_WRITE_GOLDEN=1 writes the golden files afresh.
#include "P1_Recepta.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "dE_recepta.h"
#include "support/P1Schemas.h"
#include "support/ReceptaDatabase.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

using namespace qel;
using qel::test::ReceptaDatabase;
using qel::test::Row;

namespace {

// Builds the std::string first, so that the Variant is made from text and not from a bare
// character pointer.
Variant T(const char* s) { return Variant(std::string(s)); }
Variant D(int y, int m, int d) { return Variant::FromDateTime(EncodeDate(y, m, d)); }

// A case's name is also its golden file's name, so names must differ across both case tables; two
// cases sharing one would overwrite each other's file when the golden files are written afresh.
std::string GoldenPath(const std::string& name) { return std::string(QEL_TEST_DATA_DIR) + "/" + name + ".xml"; }

// Binary mode keeps the CR LF pairs as stored, which the exact comparison depends on. A file that
// cannot be opened reads as an empty string, so a missing golden file shows up as a mismatch and
// not as an exception.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// The recipe in the section and line form the item stores it in: an ingredient line is
// name=amount=unit, and an amount may carry a prefix such as "aa" or "ad". The loader test expects
// this text back unchanged, so an edit here touches that test as well as a golden file.
const char* const kRecepta =
    "[Dane]\nWielkoscOpakowania=100\nJednostkaMiary=g\n"
    "[Skladniki]\nHydrocortisoni=0,5=g\nMentholi=aa 1,25=g\nEucerini=ad 100=g\n"
    "[Podsumowanie]\nM.f. unguentum\n"
    "[Info]\nPrzygotować w tubie\n";

// One item to write. The two rows override columns of the fixture's prescription header and item;
// an empty row keeps the fixture's values, and a column given as Variant() is set to null. The
// extra step runs once the database exists and before the module is asked for, which is the moment
// to add products the loader must find.
struct Przypadek {
    const char* name;
    Row naglowek;
    Row pozycja;
    std::string legitymacja;
    std::function<void(ReceptaDatabase&)> extra;
};

// A row states what differs from the fixture's ordinary ready-made drug. A compounded one is made
// by nulling PRODUKT, KOD, KOD_KRESKOWY and TYP_PRODUKTU together: with RECEPTURA filled the
// recipe comes from there, and without it the dosage text carries the ingredients.
const Przypadek kPrzypadki[] = {
    {"gotowy_100_bez_platnika", {{"KASACHORYCH", T("X")}}, {{"ODPLATNOSC", Variant()}}, "", {}},
    {"gotowy_30_oddzial_nfz", {}, {}, "", {}},
    {"senior_z_uprawnieniem_dodatkowym", {{"UPRAWNIENIA", T("IB")}},
     {{"SENIOR", T("S")}, {"ODPLATNOSC", T("B")}}, "123/2021", {}},
    {"ciaza", {}, {{"CIAZA", T("C")}, {"ODPLATNOSC", T("B")}}, "", {}},
    {"recepturowy_z_recepta", {},
     {{"PRODUKT", Variant()}, {"KOD", Variant()}, {"KOD_KRESKOWY", Variant()}, {"TYP_PRODUKTU", Variant()},
      {"NAZWAIOPIS", T("Maść hydrokortyzonowa")}, {"NAZWA", Variant()}, {"DAWKA", Variant()}, {"JM", T("op")},
      {"ILOSC", T("1")}, {"DAWKOWANIE", T("2 x dziennie\r\nna skórę")}, {"RECEPTURA", T(kRecepta)}, {"NZ", T("N")}},
     "", {}},
    {"recepturowy_bez_recepty", {},
     {{"PRODUKT", Variant()}, {"KOD", Variant()}, {"KOD_KRESKOWY", Variant()}, {"TYP_PRODUKTU", Variant()},
      {"NAZWAIOPIS", Variant()}, {"NAZWA", Variant()}, {"DAWKA", Variant()}, {"JM", T("g")}, {"ILOSC", T("50")},
      {"DAWKOWANIE", T("Acidi salicylici 2,0\r\nVaselini albi ad 50,0")}},
     "", {}},
    {"rpw_z_substancja", {{"TYPRECEPTY", T("9")}},
     {{"NAZWA_PSYCHO", T("Morphini sulfas")}, {"SUBST_CZ_ILOSC", Variant(0.6)},
      {"OPIS_PSYCHO", T("Morphini sulfas (10 mg)")}, {"SUBST_CZ_JEDN", T("g")}},
     "", {}},
    {"r365", {}, {{"R365", T("T")}}, "", {}},
    {"realizacja_od_pozniej", {{"DATAREALIZACJI", D(2021, 3, 20)}}, {}, "", {}},
    {"realizacja_wczesniej_podniesiona", {{"DATAREALIZACJI", D(2021, 2, 20)}}, {}, "", {}},
    {"gtin_13_z_zerem", {}, {{"KOD_KRESKOWY", T("5909990000018")}}, "",
     [](ReceptaDatabase& r) { r.Produkt("100000002", "1", "05909990000018", 60, "kaps. twarde"); }},
    {"gtin_zerowy_z_csioz", {}, {{"KOD_KRESKOWY", T("0000000000000")}, {"IDPROD", T("100000003")}}, "",
     [](ReceptaDatabase& r) { r.Produkt("100000003", "1", "0000000000000", 1, "szt."); }},
    {"wyrob_medyczny_jako_gotowy", {}, {{"TYP_PRODUKTU", T("W")}}, "", {}},
    {"opakowanie_z_uwaga", {}, {{"KOD_KRESKOWY", T("5909990000025")}, {"WOPAKOWANIU", T("30 tabl. (blister)")}}, "",
     {}},
    {"opakowanie_bez_liczby", {}, {{"KOD_KRESKOWY", T("5909990000032")}, {"WOPAKOWANIU", T("tabletki powlekane")}},
     "", {}},
    {"cito_nz", {{"CITO", T("C")}}, {{"NZ", T("N")}, {"ILOSC", T("1,5")}}, "", {}},
    {"uprawnienie_in_rodzaju", {{"UPRAWNIENIA", T("IN-A")}}, {{"ODPLATNOSC", T("B")}}, "", {}},
};

struct Anulowanie {
    const char* name;
    Row naglowek;
    Row pozycja;
};

// A payer and no payer are the two variants. The second also sets the payment level to 100,
// because a reduced level without a payer is refused with an error before any document is written.
const Anulowanie kAnulowania[] = {
    {"anulowanie_z_platnikiem", {}, {}},
    {"anulowanie_bez_platnika", {{"KASACHORYCH", T("X")}}, {{"ODPLATNOSC", T("100")}}},
};

// Holds the fresh text against its golden file byte for byte, then against the schema, then parses
// it. With the environment variable set the file is written first; the temporary stream closes at
// the end of that statement, so the read below already sees the new content and the comparison
// passes.
void Porownaj(const std::string& name, const std::string& xml)
{
    if (std::getenv("QEL_P1_WRITE_GOLDEN") != nullptr)
        std::ofstream(GoldenPath(name), std::ios::binary) << xml;
    EXPECT_EQ(xml, ReadFile(GoldenPath(name)));
    // The text just built is validated, not the golden file, so a run that rewrites the golden
    // files still fails on a document the schema does not accept.
    const std::vector<std::string> errors = qel::test::ValidateP1Document(xml);
    EXPECT_TRUE(errors.empty()) << JoinLines(errors);
    P1Document back;
    EXPECT_NO_THROW(back.LoadFromXML(xml));
}

class ReceptaTest : public ::testing::Test {
protected:
    // The P1 values are shared by the whole process and one test below replaces them. Setting them
    // before each test keeps a changed root or namespace from leaking into the next, even when
    // that test ended early.
    void SetUp() override { SetP1Wire(P1WireValues()); }
};

TEST_F(ReceptaTest, EachItemMatchesItsGoldenDocumentAndThePublishedSchema)
{
    for (const Przypadek& c : kPrzypadki) {
        SCOPED_TRACE(c.name);
        // A new database for each case, so products and changed columns of one case cannot reach
        // another. The extra step is tested before use because calling an empty std::function
        // throws.
        ReceptaDatabase r(c.naglowek, c.pozycja, c.legitymacja);
        if (c.extra)
            c.extra(r);
        Porownaj(c.name, r.Modul().DokumentPozycji());
    }
}

TEST_F(ReceptaTest, EachCancellationMatchesItsGoldenDocumentAndThePublishedSchema)
{
    for (const Anulowanie& c : kAnulowania) {
        SCOPED_TRACE(c.name);
        ReceptaDatabase r(c.naglowek, c.pozycja);
        Porownaj(c.name, r.Modul().DokumentAnulowania());
    }
}

// The schema validation refuses a document with an element out of place or
// a pharmacy element it does not know.
TEST_F(ReceptaTest, TheSchemaRefusesABrokenPrescription)
{
    // Replaces the first occurrence. The check that the text was found matters: otherwise a
    // changed golden file would leave the document intact and the refusal expected below would be
    // about nothing. It is EXPECT and not ASSERT because the lambda returns a value, and ASSERT
    // can only leave a void function.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    };
    // The starting document has to pass first; then a refusal further down can be put down to the
    // one edit made.
    const std::string xml = ReadFile(GoldenPath("gotowy_30_oddzial_nfz"));
    ASSERT_TRUE(qel::test::ValidateP1Document(xml).empty());
    // The second edit takes out a whole element together with its CR LF, so its search text
    // matches only while the golden file keeps those breaks. The third leaves the structure alone
    // and puts a value outside the list into an attribute.
    const std::string broken[] = {
        replaced(xml, "<pharm:name>", "<pharm:nazwa>"),
        replaced(xml, "<effectiveTime value=\"20210305\"/>\r\n<confidentialityCode", "<confidentialityCode"),
        replaced(xml, "<entryRelationship typeCode=\"COMP\">", "<entryRelationship typeCode=\"XX\">"),
    };
    for (const std::string& text : broken)
        EXPECT_FALSE(qel::test::ValidateP1Document(text).empty());
}

TEST_F(ReceptaTest, TheFinishedTextStartsWithTheDeclarationAndTheStylesheetAndBreaksBetweenTags)
{
    ReceptaDatabase r;
    const std::string xml = r.Modul().DokumentPozycji();
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<?xml-stylesheet href=\"CDA_PL_IG_1.3.1.xsl\" type=\"text/xsl\"?>\r\n"
                              "<ClinicalDocument xmlns=\"urn:hl7-org:v3\" xmlns:extPL=\"http://www.csioz.gov.pl/xsd/extPL/r2\"";
    EXPECT_EQ(xml.substr(0, start.size()), start);
    EXPECT_EQ(xml.find("><"), std::string::npos);
    // An empty default namespace would mean that a child element was made in no namespace beneath
    // the HL7 one, which a reader of the document would not recognise.
    EXPECT_EQ(xml.find("xmlns=\"\""), std::string::npos);
    EXPECT_NE(xml.find("xmlns:pharm=\"urn:ihe:pharm\""), std::string::npos);
    // Every break is CR LF, between a ">" and a "<".
    for (std::size_t i = xml.find('\n'); i != std::string::npos; i = xml.find('\n', i + 1)) {
        // The index is unsigned, so i - 2 would wrap round for a break in the first two bytes. The
        // four characters taken are the ">" at i - 2, CR, LF and the "<" at i + 1; a break inside
        // a text, or one at the very end of the document, fails the comparison.
        ASSERT_GE(i, 2u);
        EXPECT_EQ(xml.substr(i - 2, 4), ">\r\n<") << i;
    }
    // Polish letters as UTF-8 bytes.
    EXPECT_NE(xml.find("Odp\xc5\x82" "atno\xc5\x9b\xc4\x87"), std::string::npos);
}

TEST_F(ReceptaTest, MarkupCharactersTypedArriveAsThoseCharactersAndAmpersandAsDash)
{
    // Both fields are free text typed by the user. The angle brackets have to survive writing and
    // parsing as characters, while the ampersand is replaced before the document is written: "Lek
    // <B> & C" comes out as "Lek <B> - C", followed by the strength.
    ReceptaDatabase r({}, {{"NAZWA", T("Lek <B> & C")}, {"DAWKOWANIE", T("<1 tabl. > rano")}});
    const std::string xml = r.Modul().DokumentPozycji();
    P1Document back;
    ASSERT_NO_THROW(back.LoadFromXML(xml));
    EXPECT_TRUE(qel::test::ValidateP1Document(xml).empty()) << JoinLines(qel::test::ValidateP1Document(xml));
    const P1Node section = WezelWgSciezki(KorzenDokumentu(back), "component.structuredBody.component.section");
    const TP1_NodeList contents = WezlyWgSciezki(section, "text.paragraph.content");
    std::vector<std::string> texts;
    for (const P1Node& n : contents)
        texts.push_back(n.Attribute("ID") + "=" + n.Text());
    // Pairs of ID and text in document order. The whole list is compared, so a missing, added or
    // moved part fails too, and the parts with no value stay in the document as empty elements.
    const std::vector<std::string> expected = {
        "p1_nazwaLeku=Lek <B> - C 5 mg",
        "p1_edytuj_mocLeku=",
        "p1_edytuj_postacLeku=tabletki",
        "p1_iloscLeku=2",
        "p1_krotnosc_opis=op. po",
        "p1_wielkoscOpakowania=28 tabl.",
        "p1_stosowanie_opis_1=D.S.",
        "p1_stosowanie_wartosc_1=",
        "p1_edytuj_stosowanie_wartosc_1=<1 tabl. > rano",
        "p1_odplatnosc_opis=Odpłatność",
        "p1_odplatnosc_wartosc=30%",
    };
    EXPECT_EQ(texts, expected);
    // The coded entry has to carry the same name as the text a person reads, with the same
    // replacement of the ampersand.
    EXPECT_EQ(AtrybutWgSciezki(section, "entry.substanceAdministration.consumable.manufacturedProduct."
                                        "manufacturedMaterial.code",
                               "displayName"),
              "Lek <B> - C 5 mg");
    // Searched in the raw text: the ampersand is gone before serialisation, so not even an escaped
    // one may appear.
    EXPECT_EQ(xml.find("&amp;"), std::string::npos);
}

TEST_F(ReceptaTest, MarkupCharactersInTheAddressAndTheRecipeStayText)
{
    ReceptaDatabase r({}, {{"PRODUKT", Variant()}, {"KOD", Variant()}, {"KOD_KRESKOWY", Variant()},
                           {"NAZWAIOPIS", T("Maść")}, {"RECEPTURA", T("[Dane]\nWielkoscOpakowania=10\nJednostkaMiary=g\n"
                                                                    "[Skladniki]\nAcidi <salicylici>=1=g\n")}});
    // Changed before the module is asked for, since the parties are loaded at that point and a
    // later change could miss the document.
    r.db.Exec("UPDATE PACJENCI SET MSZULICA = 'ul. <Polna>' WHERE KLUCZ = 1000");
    const std::string xml = r.Modul().DokumentPozycji();
    EXPECT_TRUE(qel::test::ValidateP1Document(xml).empty()) << JoinLines(qel::test::ValidateP1Document(xml));
    P1Document back;
    ASSERT_NO_THROW(back.LoadFromXML(xml));
    const P1Node root = KorzenDokumentu(back);
    EXPECT_EQ(WartoscWgSciezki(root, "recordTarget.patientRole.addr.streetName"), "ul. <Polna>");
    const P1Node material = WezelWgSciezki(root, "component.structuredBody.component.section.entry."
                                                 "substanceAdministration.consumable.manufacturedProduct."
                                                 "manufacturedMaterial");
    EXPECT_EQ(WartoscWgSciezki(material, "ingredient.ingredient.name"), "Acidi <salicylici>");
    const P1Node item = WezelWgSciezki(root, "component.structuredBody.component.section.text.list.item");
    // The expected text ends with a space, which is part of what the list item holds after the
    // ingredient's name. The coded name above has none.
    EXPECT_EQ(WartoscWgSciezki(item, "content"), "Acidi <salicylici> ");
}

// The namespace of the pharmacy elements and the platform's roots are the
// installation's P1 values.
TEST_F(ReceptaTest, ThePharmacyNamespaceAndThePlatformRootsAreTheInstallationsValues)
{
    ReceptaDatabase r;
    TdmE_recepta& m = r.Modul();
    // The module already exists when the values change and the document still shows them, so they
    // are looked up while the document is being built. Anything that kept them from an earlier
    // moment would fail here.
    SetP1Wire(P1WireValues(TQelParamList("[P1]\nPrzestrzenPharm=urn:test:pharm\nKorzenP1=1.2.3\n")));
    const std::string xml = m.DokumentPozycji();
    SetP1Wire(P1WireValues());
    P1Document back;
    back.LoadFromXML(xml);
    const P1Node root = KorzenDokumentu(back);
    const P1Node asContent = WezelWgSciezki(root, "component.structuredBody.component.section.entry."
                                                  "substanceAdministration.consumable.manufacturedProduct."
                                                  "manufacturedMaterial.asContent");
    // Stops the test here, because the next line follows the node's raw libxml pointers and would
    // dereference null if the path led nowhere.
    ASSERT_TRUE(asContent);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asContent.Handle()->ns->href)), "urn:test:pharm");
    // The roots are the configured prefix plus a fixed tail: KorzenP1 of 1.2.3 and .13.10.1.26
    // give 1.2.3.13.10.1.26. The index means the third templateId, and at() throws if there are
    // fewer.
    EXPECT_EQ(WezlyWgSciezki(root, "templateId").at(2).Attribute("root"), "1.2.3.13.10.1.26");
    EXPECT_EQ(AtrybutWgSciezki(root, "recordTarget.templateId", "root"), "1.2.3.13.10.2.23");
}

TEST_F(ReceptaTest, TheCancellationsCaptionsAreElements)
{
    ReceptaDatabase r;
    // The returned text is not used. The call leaves the document in the module's Anulowanie
    // member, which is then turned into text a second time, showing that the tree stays usable
    // after the build.
    r.Modul().DokumentAnulowania();
    P1Document back;
    back.LoadFromXML(TekstDokumentuCDA(r.modul->Anulowanie, kWersjaRecepty));
    const TP1_NodeList paragraphs =
        WezlyWgSciezki(KorzenDokumentu(back), "component.structuredBody.component.section.text.paragraph");
    std::vector<std::string> texts;
    for (const P1Node& p : paragraphs) {
        const std::string caption = WartoscWgSciezki(p, "caption");
        std::string all;
        // Takes the paragraph's own text nodes and skips child elements, so a caption written as
        // plain text would land after the bar and not before it: "Tytuł:| Recepta" says the
        // caption is an element and " Recepta" the text beside it.
        for (_xmlNode* n = p.Handle()->children; n; n = n->next)
            if (n->type == XML_TEXT_NODE)
                all += reinterpret_cast<const char*>(n->content);
        texts.push_back(caption + "|" + all);
    }
    const std::vector<std::string> expected = {"|Proszę o anulowanie dokumentu:", "Tytuł:| Recepta",
                                               "Data wystawienia:|05.03.2021",
                                               std::string("Identyfikator:|") + qel::test::kNumerPozycji};
    EXPECT_EQ(texts, expected);
}

// The loader's values, field by field, for the cases the documents show.
TEST_F(ReceptaTest, TheLoaderNormalisesTheItem)
{
    // The check looks at the fields its case is about. The rest of the loaded item is left to the
    // golden documents.
    struct Case {
        const char* name;
        Row naglowek, pozycja;
        std::function<void(ReceptaDatabase&)> extra;
        std::function<void(const TP1_Recepta&)> check;
    };
    const Case cases[] = {
        {"13 digits found with a leading 0", {}, {{"KOD_KRESKOWY", T("5909990000018")}},
         [](ReceptaDatabase& r) { r.Produkt("100000002", "1", "05909990000018", 60, "kaps. twarde"); },
         [](const TP1_Recepta& p) {
             // The 13 digits get a leading 0 and then match the 14-digit product, which supplies
             // the identifier, the size and the unit. The space inside the unit becomes an
             // underscore, so "kaps. twarde" is "kaps._twarde" and the pack text splits at its one
             // space.
             EXPECT_EQ(p.FLekEAN, "05909990000018");
             EXPECT_EQ(p.FLekCSIOZ, "100000002");
             EXPECT_EQ(p.FWOpakowaniu, 60);
             EXPECT_EQ(p.FWOpakowaniuJM, "kaps._twarde");
             EXPECT_EQ(p.FLekWOpakowaniu, "60 kaps._twarde");
         }},
        {"13 digits nowhere", {}, {{"KOD_KRESKOWY", T("5909990000049")}, {"WOPAKOWANIU", T("30 tabl. (blister)")}},
         {},
         [](const TP1_Recepta& p) {
             // With no such product the code is padded all the same, the identifier stays empty
             // and the pack comes from the item's own text: "30 tabl. (blister)" gives 30 and "30
             // tabl.", without the part in brackets.
             EXPECT_EQ(p.FLekEAN, "05909990000049");
             EXPECT_EQ(p.FLekCSIOZ, "");
             EXPECT_EQ(p.FWOpakowaniu, 30);
             EXPECT_EQ(p.FLekWOpakowaniu, "30 tabl.");
         }},
        {"pack text without a number", {}, {{"KOD_KRESKOWY", T("5909990000032")}, {"WOPAKOWANIU", T("tabletki powlekane")}},
         {},
         [](const TP1_Recepta& p) {
             EXPECT_EQ(p.FWOpakowaniu, 1);
             EXPECT_EQ(p.FLekWOpakowaniu, "1 tabletki_powlekane");
         }},
        {"type W, payment levels, dates", {{"DATAREALIZACJI", D(2021, 2, 1)}, {"CITO", T("C")}},
         {{"TYP_PRODUKTU", T("W")}, {"ODPLATNOSC", T("R")}, {"ILOSC", T(" 1,5 ")}}, {},
         [](const TP1_Recepta& p) {
             EXPECT_EQ(p.FRodzajLeku, "G");
             EXPECT_EQ(p.FNazwaRodzajuLeku, "Lek gotowy");
             EXPECT_EQ(p.FLekKodOdplat, "R");
             EXPECT_EQ(p.FLekNazwaOdpl, "ryczałt");
             // A realisation date of 1 February lies before the issue date of 5 March 2021 and is
             // raised to it. The quantity " 1,5 " is trimmed and gets a decimal point.
             EXPECT_EQ(p.FDataReal, EncodeDate(2021, 3, 5));
             EXPECT_EQ(p.FTytulRecepty, "Rp. (cito)");
             EXPECT_EQ(p.FOpakowanie, "1.5");
             EXPECT_DOUBLE_EQ(p.FIloscOpak, 1.5);
             EXPECT_EQ(p.FJmKod, "OP");
             EXPECT_EQ(p.FJm, "opakowanie");
         }},
        {"food and free drug", {}, {{"TYP_PRODUKTU", T("S")}, {"ODPLATNOSC", T("B")}}, {},
         [](const TP1_Recepta& p) {
             EXPECT_EQ(p.FNazwaRodzajuLeku, "Środek spożywczy specjalnego przeznaczenia żywieniowego");
             EXPECT_EQ(p.FLekNazwaOdpl, "bezpłatne");
             EXPECT_FALSE(p.FPelnoplatne);
         }},
        {"full payment", {}, {{"ODPLATNOSC", T("100")}}, {},
         [](const TP1_Recepta& p) {
             EXPECT_EQ(p.FLekKodOdplat, "100%");
             EXPECT_EQ(p.FLekNazwaOdpl, "pełnopłatne");
             EXPECT_TRUE(p.FPelnoplatne);
         }},
        {"compounded", {}, {{"PRODUKT", Variant()}, {"KOD", Variant()}, {"KOD_KRESKOWY", Variant()}, {"RECEPTURA", T(kRecepta)}},
         {},
         [](const TP1_Recepta& p) {
             EXPECT_EQ(p.FRodzajLeku, "R");
             EXPECT_EQ(p.FNazwaRodzajuLeku, "Lek recepturowy");
             EXPECT_EQ(p.FLekRecepturaText, kRecepta);
         }},
        {"substance unit from the description", {{"TYPRECEPTY", T("9")}},
         {{"SUBST_CZ_ILOSC", Variant(0.25)}, {"OPIS_PSYCHO", T("Oxycodoni (5 mg) )")}}, {},
         [](const TP1_Recepta& p) {
             // Prescription type 9 becomes Rpw. The unit column is not given here, so the unit is
             // taken from the brackets in the description, and the stray closing bracket after
             // them does no harm.
             EXPECT_EQ(p.FTypRecepty, "Rpw");
             EXPECT_EQ(p.FTytulRecepty, "Rpw.");
             EXPECT_EQ(p.FSubst_Czynna_Jedn, "mg");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceptaDatabase r(c.naglowek, c.pozycja);
        if (c.extra)
            c.extra(r);
        TdmE_recepta& m = r.Modul();
        // Built straight from the module's open data sets, without writing a document, so a wrong
        // value is reported by field and not as a difference in a long XML text.
        const TP1_Recepta p(r.context, *m.Naglowek, *m.Recepty, *m.Pacjent);
        EXPECT_FALSE(p.SaBledy()) << p.TekstBledow();
        c.check(p);
    }
}

TEST(ReceptaParts, PackAndSubstanceTexts)
{
    struct Pack {
        const char* text;
        int size;
        const char* unit;
    };
    for (const Pack& c : {Pack{"30 tabl.", 30, "tabl."}, Pack{"tabletki powlekane", 1, "tabletki_powlekane"},
                          Pack{"0 amp.", 1, "0_amp."}, Pack{"10", 10, ""}}) {
        // Starts from a value no case expects, so a call that leaves the size unset is noticed. A
        // leading number counts only above zero: "0 amp." gives size 1 and the whole text as unit,
        // "0_amp.", while "10" gives size 10 and no unit.
        int size = -1;
        std::string unit;
        TP1_Recepta::RozbierzOpakowanie(c.text, size, unit);
        EXPECT_EQ(size, c.size) << c.text;
        EXPECT_EQ(unit, c.unit) << c.text;
    }
    // The unit is what follows the number inside the brackets. Without brackets the whole text is
    // taken and trimmed, and an empty text stays empty.
    EXPECT_EQ(TP1_Recepta::JednostkaSubstancji("Morphini sulfas (10 mg)"), "mg");
    EXPECT_EQ(TP1_Recepta::JednostkaSubstancji("  mg  "), "mg");
    EXPECT_EQ(TP1_Recepta::JednostkaSubstancji(""), "");
}

// Bad input: every collected message at once, in one exception, and no XML.
TEST_F(ReceptaTest, BadItemsGiveEveryMessageInOneException)
{
    struct Case {
        const char* name;
        Row naglowek, pozycja;
        std::vector<std::string> messages;
    };
    // The messages stand in the order they are collected, which the comparison depends on. For a
    // compounded item without data a blank dosage gives the one message about the missing recipe,
    // not a second one about the dosage.
    const Case cases[] = {
        {"no GTIN, no dosage, no quantity", {},
         {{"KOD_KRESKOWY", Variant()}, {"DAWKOWANIE", Variant()}, {"ILOSC", T("dwa")}},
         {"Brak kodu kreskowego (EAN) produktu", "Brak opisu dawkowania", kBrakIlosci}},
        {"compounded without data", {},
         {{"PRODUKT", Variant()}, {"KOD", Variant()}, {"KOD_KRESKOWY", Variant()}, {"DAWKOWANIE", T(" \r\n ")},
          {"ILOSC", Variant()}},
         {"Brak danych leku recepturowego", kBrakIlosci}},
        {"zero GTIN without identifier, reduced without payer", {{"KASACHORYCH", T("X")}},
         {{"KOD_KRESKOWY", T("0000000000000")}},
         {"Dla kodu kreskowego 0000000000000 brak identyfikatora CSIOZ",
          "Brak płatnika dla leku z obniżoną płatnością"}},
        {"senior without payer", {{"KASACHORYCH", T("X")}}, {{"ODPLATNOSC", T("100")}, {"SENIOR", T("S")}},
         {"Brak płatnika dla leku z obniżoną płatnością"}},
        {"Rpw without amount", {{"TYPRECEPTY", T("9")}}, {{"NAZWAIOPIS", T("Morfina 10 mg")}},
         {"Brak danych o ilości substancji czynnej dla Rpw - Morfina 10 mg"}},
        {"an entitlement P1 does not know", {{"UPRAWNIENIA", T("UM")}}, {},
         {"Uprawnienie dodatkowe UM nie występuje w słowniku uprawnień P1"}},
        {"Rpw with the amount but no unit", {{"TYPRECEPTY", T("9")}},
         {{"NAZWAIOPIS", T("Morfina 10 mg")}, {"SUBST_CZ_ILOSC", Variant(0.6)}},
         {"Brak danych o ilości substancji czynnej dla Rpw - Morfina 10 mg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceptaDatabase r(c.naglowek, c.pozycja);
        TdmE_recepta& m = r.Modul();
        // Messages are joined by LF CR, in that order, with none after the last; two messages
        // therefore make one string with a single separator.
        std::string expected;
        for (const std::string& s : c.messages)
            expected += (expected.empty() ? "" : "\n\r") + s;
        // The cancellation goes through the same checks as the prescription and must refuse with
        // the same text. A missing exception is recorded with ADD_FAILURE, which does not leave
        // the test, so the second kind is still tried.
        for (int kind = 0; kind < 2; ++kind) {
            try {
                (void)(kind == 0 ? m.DokumentPozycji() : m.DokumentAnulowania());
                ADD_FAILURE() << "no exception";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        }
        // Neither document may have a root element after a refusal, so a half-built tree cannot be
        // picked up and sent.
        EXPECT_FALSE(m.Recepta.DocumentElement());
        EXPECT_FALSE(m.Anulowanie.DocumentElement());
    }
}

// Every additional entitlement the document can write, against the value
// set P1 publishes for them: the dictionary's codes are P1's, the kinds of
// "IN" go as "IN", "UM" has no P1 code (such a prescription is refused
// above), and the pregnancy and senior entitlements are P1's "C" and "S";
// P1's later children's and veterans' entitlements pass too.
TEST(ReceptaParts, TheEntitlementCodesAreP1s)
{
    // The last pairs are the edges: blanks around a code are trimmed, "IN-" without a letter after
    // the dash is not a kind of "IN", and an unknown or empty code gives an empty result, which
    // the loader turns into an error message.
    const std::pair<const char*, const char*> cases[] = {
        {"IB", "IB"}, {"IW", "IW"}, {"ZK", "ZK"}, {"AZ", "AZ"}, {"WP", "WP"}, {"PO", "PO"}, {"CN", "CN"},
        {"DN", "DN"}, {"BW", "BW"}, {"IN", "IN"}, {"IN-A", "IN"}, {"IN-N", "IN"}, {"IN-F", "IN"},
        {"IN-C", "IN"}, {"IN-K", "IN"}, {"IN-Z", "IN"}, {"IN-G", "IN"}, {"UM", ""}, {"C", "C"}, {"S", "S"},
        {"DZ", "DZ"}, {"WE", "WE"},
        {" IB ", "IB"}, {"X", ""}, {"IN-", ""}, {"", ""}};
    for (const auto& [kod, p1] : cases)
        EXPECT_EQ(KodUprawnieniaP1(kod), p1) << kod;
}

TEST_F(ReceptaTest, APatientWithoutAnIdentifierAbortsTheDocument)
{
    ReceptaDatabase r;
    r.db.Exec("UPDATE PACJENCI SET PESEL = NULL WHERE KLUCZ = 1000");
    // The exchange's loading of the parties refuses the patient first.
    try {
        r.Modul();
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak Pesel/paszport/dowód/prawo jazdy/zaświadczenie opiekuna");
    }
    // Built all the same, the document stops at the patient's block.
    try {
        // Uses the module directly, since Modul() throws for this patient. The module exists by
        // then, as only the loading of the parties failed. The different text shows that the
        // document has a check of its own and does not rely on that loading.
        r.modul->DokumentPozycji();
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Brak Pesel/dowod/prawo jazdy/paszport/koordynacja/zaświadczenie pacjenta oraz opiekuna");
    }
}

} // namespace
