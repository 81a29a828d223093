// POZ declarations report DKX 5.1.6 written and read through its binding.
#include "dkx_5_1_6.h"
#include "binding_walk_ops.h"
#include "dkx_5_1_6_walk.h"
#include "message_schemas.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::dkx_5_1_6;
using namespace bindingtest;

// Puts a new root into the caller's document, lets the Writer fill it on the walk and returns the
// saved text. The filled tree stays in doc. The element count is handed out only when a pointer is
// given, for comparison with a later reading walk.
std::string BuildFullReport(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatDeklaracji(doc);
    Writer w;
    dkxwalk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

// The same walk that wrote the report is run over the loaded copy with a Checker, so writing and
// reading visit the binding along one path.
TEST(Dkx516Report, FullReportSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullReport(doc, &written);

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    dkxwalk::Walk(GetKomunikatDeklaracji(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Zero mismatches would also come from a walk that reached too little, so the number of
    // elements visited must equal the number written.
    EXPECT_EQ(c.elements, written);
    // Saved after the checking walk on purpose: getters append what they do not find, so equal
    // text also shows that reading added nothing to the loaded tree.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Dkx516Report, SavedTextIsStableAndMatchesTheGoldenFile) {
    TXMLDocument first, second;
    const std::string a = BuildFullReport(first);
    // A second, separate document gives the same text, so the result does not hang on the state of
    // one document.
    EXPECT_EQ(a, BuildFullReport(second));
    const std::string golden = DataFile("dkx_5_1_6_full.xml");
    // Stops here on an empty file text, so that a missing file is reported as such and not as a
    // long text difference.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
}

} // namespace

namespace {
using namespace qel;
using namespace qel::dkx_5_1_6;
using namespace bindingtest;

const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

TEST(Dkx516Report, TheGoldenReportValidatesAgainstItsSchema) {
    // An empty string from SchemaErrors means the text was accepted. The stored file and a freshly
    // built report are both put to the schema.
    EXPECT_EQ(messageschemas::SchemaErrors("dkx_5_1_6_test.xsd", DataFile("dkx_5_1_6_full.xml")), "");
    TXMLDocument doc;
    EXPECT_EQ(messageschemas::SchemaErrors("dkx_5_1_6_test.xsd", BuildFullReport(doc)), "");
    // The schema does hold the binding's types and prefixes.
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"a text generation number", kRootOpen + " nr-gen=\"pierwszy\"/>"},
        {"a negative declaration identifier",
         kRootOpen + "><spraw-rozlicz-dekl-poz><deklaracje><personel-dekl><dekl-poz id-dekl=\"-1\"/>"
                     "</personel-dekl></deklaracje></spraw-rozlicz-dekl-poz></komunikat>"},
        {"the payer's version unprefixed", kRootOpen + " info-aplik-nad=\"A\"/>"},
        {"school medicine unprefixed",
         kRootOpen + "><spraw-rozlicz-dekl-poz><deklaracje><personel-dekl><dekl-poz><med-szkolna/>"
                     "</dekl-poz></personel-dekl></deklaracje></spraw-rozlicz-dekl-poz></komunikat>"},
    };
    // These texts are written by hand because the typed setters could not produce them: a number
    // setter takes no word, and the payer's members are written with their prefix.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(messageschemas::SchemaErrors("dkx_5_1_6_test.xsd", r.text), "");
    }
}

TEST(Dkx516Report, AFreshReportCarriesOnlyTheTwoDeclarationsAndAnOldMessageIsDropped) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("dkx_5_1_6_full.xml"));
    // Binds a child of the old message, so that there is an old binding besides the root's which
    // the count at the end would reveal.
    GetKomunikatDeklaracji(doc)->GetSwiadczeniodawca();
    auto* root = NewKomunikatDeklaracji(doc);
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kRootOpen + "/>\n");
    EXPECT_EQ(root->ChildElements().size(), 0u);
    // One binding is left, the new root's. Neither the old root nor its child is still counted.
    EXPECT_EQ(doc.BindingCount(), 1u);
}

TEST(Dkx516Report, ValueKindsOfTheReportsAttributes) {
    TXMLDocument doc;
    auto* root = NewKomunikatDeklaracji(doc);
    auto* report = root->GetSprawrozliczdeklpoz();
    // One Add per list level: deklaracje, personel-dekl, dekl-poz. The result is the dekl-poz
    // element whose id-dekl and patient are read below.
    auto* decl = report->Add()->Add()->Add();
    const std::string nullCardinal = xmlerr::ConversionError("Null", "Int64");
    struct Case {
        const char* name;
        std::function<void()> read;
        std::string error;
    } unsignedNeverWritten[] = {
        {"nr-gen", [&] { root->GetNrgen(); }, nullCardinal},
        {"id-spraw", [&] { report->GetIdspraw(); }, nullCardinal},
        {"wersja of the report", [&] { report->GetWersja(); }, nullCardinal},
        {"id-dekl", [&] { decl->GetIddekl(); }, nullCardinal},
        {"plec", [&] { decl->GetPacjentdekl()->GetPacjentstat()->GetPlec(); }, xmlerr::ConversionError("Null", "Integer")},
    };
    // These reads run before any setter, as they need the attributes absent. They also fix the
    // attribute order of the final body: nr-gen comes first on the root because it was touched
    // first.
    for (const auto& c : unsignedNeverWritten) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.read), c.error);
    }
    // Texts read back exactly as written, numbers as numbers.
    root->SetWersja("5.1.6 ");
    // Two attributes share the local name wersja on the root. The payer's is kept under its
    // prefix, so "5.1.6 " and "05.16" stand side by side.
    root->SetNfzwersja("05.16");
    // On the report element wersja is an unsigned number, unlike the text of the same name on the
    // root.
    report->SetWersja(4294967295u);
    // Fills the plec that the failed read left empty, which is why the body shows one plec="-2".
    decl->GetPacjentdekl()->GetPacjentstat()->SetPlec(-2);
    EXPECT_EQ(root->GetWersja(), "5.1.6 ");
    EXPECT_EQ(root->GetNfzwersja(), "05.16");
    EXPECT_EQ(report->GetWersja(), 4294967295u);
    EXPECT_EQ(decl->GetPacjentdekl()->GetPacjentstat()->GetPlec(), -2);
    // Goes round the typed setter to store text that is no integer. The error then names
    // UnicodeString as the source instead of Null, and "1.2" stays in the attribute.
    report->SetAttribute("wersja", "1.2");
    EXPECT_EQ(ErrorOf([&] { report->GetWersja(); }), xmlerr::ConversionError("UnicodeString", "Int64"));
    // A read of a missing number leaves the empty attribute behind.
    EXPECT_EQ(Body(doc), kRootOpen +
                             " nr-gen=\"\" wersja=\"5.1.6 \" nfz:wersja=\"05.16\"><spraw-rozlicz-dekl-poz id-spraw=\"\" "
                             "wersja=\"1.2\"><deklaracje><personel-dekl><dekl-poz id-dekl=\"\"><pacjent-dekl>"
                             "<pacjent-stat plec=\"-2\"/></pacjent-dekl></dekl-poz></personel-dekl></deklaracje>"
                             "</spraw-rozlicz-dekl-poz></komunikat>");
}

// Looking at noworodek is enough to create it, so a caller who only reads it changes the message.
TEST(Dkx516Report, ReadingNewbornMarksThePatientAndThePeselElementCarriesItsOwnAttribute) {
    TXMLDocument doc;
    auto* staff = NewKomunikatDeklaracji(doc)->GetSprawrozliczdeklpoz()->Add()->Add();
    staff->SetPesel("70010112345");
    auto* id = staff->Add()->GetPacjentdekl()->GetIdpacjdekl();
    id->GetPesel()->SetPesel("20210100001");
    auto* newborn = id->GetNoworodek();
    // The second call returns the same binding, and the body accordingly holds a single noworodek.
    EXPECT_EQ(id->GetNoworodek(), newborn);
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><spraw-rozlicz-dekl-poz><deklaracje><personel-dekl pesel=\"70010112345\"><dekl-poz>"
                             "<pacjent-dekl><id-pacj-dekl><pesel pesel=\"20210100001\"/><noworodek/></id-pacj-dekl>"
                             "</pacjent-dekl></dekl-poz></personel-dekl></deklaracje></spraw-rozlicz-dekl-poz>"
                             "</komunikat>");
}

TEST(Dkx516Report, ThePayersMembersAreWrittenUnderItsPrefix) {
    TXMLDocument doc;
    auto* root = NewKomunikatDeklaracji(doc);
    root->SetNfzinfoapliknad("Qel 1.0");
    auto* report = root->GetSprawrozliczdeklpoz();
    report->SetNfzumowa("0712345");
    auto* decl = report->Add()->Add()->Add();
    // Each getter on the way down appends its prefixed element, while the attribute set at the
    // end, numer, has no prefix. The prefix belongs to the member and is not passed on to
    // attributes within it.
    decl->GetPacjentdekl()->GetNfzpotwuprawnien()->GetNfzpotwuprawdokumentem()->GetNfzdokumue()
        ->GetNfzposwiadcz()->SetNumer("E106");
    decl->GetNfzmedszkolna()->SetRegon("123456785");
    EXPECT_EQ(Body(doc), kRootOpen +
                             " nfz:info-aplik-nad=\"Qel 1.0\"><spraw-rozlicz-dekl-poz nfz:umowa=\"0712345\">"
                             "<deklaracje><personel-dekl><dekl-poz><pacjent-dekl><nfz:potw-uprawnien>"
                             "<nfz:potw-upraw-dokumentem><nfz:dokum-ue><nfz:poswiadcz numer=\"E106\"/>"
                             "</nfz:dokum-ue></nfz:potw-upraw-dokumentem></nfz:potw-uprawnien></pacjent-dekl>"
                             "<nfz:med-szkolna regon=\"123456785\"/></dekl-poz></personel-dekl></deklaracje>"
                             "</spraw-rozlicz-dekl-poz></komunikat>");
    // Attributes are looked up by qualified name, so the prefixed one present on the root does not
    // answer to the bare name.
    EXPECT_FALSE(root->HasAttribute("info-aplik-nad"));
}

// Loads the stored report and lists element paths with the classes bound to them, parents before
// children.
TEST(Dkx516Report, ALoadedReportBindsEveryElementToItsClass) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("dkx_5_1_6_full.xml"));
    std::vector<std::string> tree;
    BoundClasses(GetKomunikatDeklaracji(doc), tree);
    // Two of everything repeated: 2 declarations, 4 staff, 8 declarations of patients.
    ASSERT_EQ(tree.size(), 1u + 1 + 1 + 2 + 4 + 8 * 29);
    // Five entries precede the first dekl-poz: the root, its two children, the first deklaracje
    // and the first personel-dekl. The slice covers indices 5 to 33, the 29 elements of one
    // patient declaration.
    const std::vector<std::string> firstDeclaration(tree.begin() + 5, tree.begin() + 5 + 29);
    const std::string d = "komunikat/spraw-rozlicz-dekl-poz/deklaracje/personel-dekl/dekl-poz";
    const std::string p = d + "/pacjent-dekl";
    const std::string u = p + "/nfz:potw-uprawnien";
    const std::string k = u + "/nfz:potw-upraw-dokumentem";
    const std::string n = "qel::dkx_5_1_6::";
    // The order is that of the tree. Prefixed elements mostly have a class name ending in an
    // underscore, but dane-dod-dekl and med-szkolna do not.
    const std::vector<std::string> expected = {
        d + " = " + n + "TXMLDeklpoz",
        p + " = " + n + "TXMLPacjentdekl",
        p + "/id-pacj-dekl = " + n + "TXMLIdpacjdekl",
        p + "/id-pacj-dekl/pesel = " + n + "TXMLPesel",
        p + "/id-pacj-dekl/noworodek = " + n + "TXMLNoworodek",
        p + "/id-pacj-dekl/posw-druku-e = " + n + "TXMLPoswdrukue",
        p + "/id-pacj-dekl/umowa-ubezp-ind = " + n + "TXMLUmowaubezpind",
        p + "/pacjent-stat = " + n + "TXMLPacjentstat",
        p + "/dane-osob = " + n + "TXMLDaneosob",
        p + "/adres = " + n + "TXMLAdres",
        u + " = " + n + "TXMLPotwuprawnien_",
        k + " = " + n + "TXMLPotwuprawdokumentem_",
        k + "/nfz:karta = " + n + "TXMLKarta_",
        k + "/nfz:decyzja = " + n + "TXMLDecyzja_",
        k + "/nfz:dokum-ue = " + n + "TXMLDokumue_",
        k + "/nfz:dokum-ue/nfz:poswiadcz = " + n + "TXMLPoswiadcz_",
        k + "/nfz:karta-pob = " + n + "TXMLKartapob_",
        k + "/nfz:decyzja-pob-czas = " + n + "TXMLDecyzjapobczas_",
        k + "/nfz:dokum-inne-upraw = " + n + "TXMLDokuminneupraw_",
        k + "/nfz:rmua = " + n + "TXMLRmua_",
        k + "/nfz:leg-ubezp = " + n + "TXMLLegubezp_",
        k + "/nfz:leg-em = " + n + "TXMLLegem_",
        k + "/nfz:zgloszenie = " + n + "TXMLZgloszenie_",
        k + "/nfz:zaswiadczenie = " + n + "TXMLZaswiadczenie_",
        k + "/nfz:inny = " + n + "TXMLInny_",
        u + "/nfz:potw-upraw-oswiadczeniem = " + n + "TXMLPotwuprawoswiadczeniem_",
        u + "/nfz:potw-upraw-oswiadczeniem/nfz:szczeg-oswiadczenia = " + n + "TXMLSzczegoswiadczenia_",
        d + "/nfz:dane-dod-dekl = " + n + "TXMLDanedoddekl",
        d + "/nfz:med-szkolna = " + n + "TXMLMedszkolna",
    };
    EXPECT_EQ(firstDeclaration, expected);
}

} // namespace
