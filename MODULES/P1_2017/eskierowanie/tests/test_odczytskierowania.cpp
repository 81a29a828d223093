// A received e-referral read back into referral data: samples of each kind
// as this program writes them, a sample of another provider's writing with
// the rules of the reader one by one, documents that hold nothing to read,
// and documents that are refused before anything is read.
#include "P1_Skierowania.h"
#include "QelDates.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

using namespace qel;

namespace {

// Loads referral documents into a P1Document, lets TP1_Zlecenie read them, and compares the
// outcome as one Odczyt record. ReadFile and Load bring a sample from disk or a text into a
// document, and Read copies what the reader gives into the record, which makes one equality check
// cover the whole reading. The samples fix the results for documents of this program, while kObcy
// and its altered copies fix the rules for foreign ones. A default Odczyt stands for "nothing
// read" and is the expected result for empty and refused documents.
std::string ReadFile(const std::string& name)
{
    // Binary mode keeps line ends as they are in the file, which matters because the expected
    // texts tell "\r\n" from "\n". A file that cannot be opened gives an empty text here, without
    // an error of its own.
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/" + name + ".xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// If LoadFromXML throws, the pointer frees the document and the exception goes on to the test.
std::unique_ptr<P1Document> Load(const std::string& xml)
{
    auto doc = std::make_unique<P1Document>();
    doc->LoadFromXML(xml);
    return doc;
}

// Everything the reader fills, as one comparable record.
struct Odczyt {
    // The order of these fields is a contract with Read, which fills them by position. Most are
    // strings, so two swapped fields would compile and only show as wrong values.
    std::string root, numer, tytul, data, kod, opis, ubezp, zas1, wsp1, rozpoznania, opisy, viii, viiiNazwa, proc,
        opisProc, opisSkierowania, celWykonano;
    bool pilne = false;
    // The defaulted comparison takes in a newly added field by itself; the output operator below
    // has to be extended by hand.
    friend bool operator==(const Odczyt&, const Odczyt&) = default;
    // Lets gtest print both records on a mismatch, with bars between the fields so that empty ones
    // can still be counted.
    friend std::ostream& operator<<(std::ostream& os, const Odczyt& o)
    {
        return os << o.root << "|" << o.numer << "|" << o.tytul << "|" << o.data << "|" << o.kod << "|" << o.opis
                  << "|" << o.ubezp << "|" << o.zas1 << "|" << o.wsp1 << "|" << o.rozpoznania << "|" << o.opisy << "|"
                  << o.viii << "|" << o.viiiNazwa << "|" << o.proc << "|" << o.opisProc << "|" << o.opisSkierowania
                  << "|" << o.celWykonano << "|" << o.pilne;
    }
};

// Copies the values out, so the record remains valid after the document and the reader are gone. A
// date of 0 becomes an empty text, which is what lets a document without a date equal a default
// Odczyt.
Odczyt Read(const P1Document& doc)
{
    const TP1_Zlecenie z(doc);
    return {z.NrSkierowaniaRoot(),
            z.NrSkierowania(),
            z.Tytul(),
            z.Data() == 0 ? std::string() : FormatDateTime("yyyy-mm-dd", z.Data()),
            z.RodzajKod(),
            z.RodzajOpis(),
            z.Ubezp(),
            z.Zas1(),
            z.Wsp(1),
            z.Rozpoznania(),
            z.OpisyRozpoznan(),
            z.VIII(),
            z.VIII_nazwa(),
            z.Proc(),
            z.OpisProc(),
            z.Opis(),
            z.CelWykonano(),
            z.ZlecPilne()};
}

// Four samples that share one number and one date but differ in kind. The urgent flag is true for
// the two whose description holds "PILNE!", and false for the one with "RUTYNOWE" and the one that
// names no urgency. Their kind description carries no urgency suffix, unlike the foreign
// document's.
TEST(OdczytSkierowania, SamplesOfEachKindAsThisProgramWritesThem)
{
    struct Case {
        const char* file;
        Odczyt expected;
    };
    const std::string root = "2.16.840.1.113883.3.4424.2.7.123";
    const std::string nr = "S000000000000000001234";
    const Case cases[] = {
        {"skierowanie_specjalistyka",
         {root, nr, "Skierowanie do poradni specjalistycznej", "2021-03-05", "02.11", "Skierowanie na konsultację", "07",
          "J45.0", "L20", "J45.0, L20", "Astma z przewagą alergii, Atopowe zapalenie skóry", "1010",
          "Poradnia alergologiczna", "", "", "Proszę o udzielenie konsultacji specjalistycznej.\r\nRUTYNOWE",
          "Skierowanie do : Poradnia alergologiczna\r\nOcena leczenia\r\n\r\nBadania dotychczas wykonane: "
          "\r\nSpirometria\nMorfologia",
          false}},
        {"skierowanie_badanie_pilne",
         {root, nr, "Skierowanie na badanie diagnostyczne", "2021-03-05", "02.10", "Skierowanie na badanie lub leczenie",
          "07", "R06.0", "J45.0", "R06.0, J45.0", "Duszność, Astma z przewagą alergii", "7950",
          "Pracownia diagnostyki obrazowej", "87.440", "RTG klatki piersiowej",
          "RTG klatki piersiowej\r\nPILNE!\r\nRTG klatki piersiowej",
          "Skierowanie do : Pracownia diagnostyki obrazowej\r\nWykluczenie zapalenia płuc", true}},
        {"skierowanie_rehabilitacja",
         {root, nr, "Skierowanie na rehabilitację", "2021-03-05", "02.10", "Skierowanie na badanie lub leczenie", "",
          "J45.0", "", "J45.0", "Astma z przewagą alergii", "1300", "Poradnia rehabilitacyjna", "", "",
          "Rehabilitacja lecznicza", "Skierowanie do : Poradnia rehabilitacyjna", false}},
        {"skierowanie_do_szpitala",
         {root, nr, "Skierowanie do szpitala", "2021-03-05", "02.10", "Skierowanie na badanie lub leczenie", "07",
          "J45.0", "", "J45.0", "Astma z przewagą alergii", "4000", "Oddział chorób wewnętrznych", "", "",
          "Diagnostyka duszności\r\nPILNE!", "Skierowanie do : Oddział chorób wewnętrznych", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The loaded document is a temporary that lives until the end of this statement, long
        // enough for Read.
        EXPECT_EQ(Read(*Load(ReadFile(c.file))), c.expected);
    }
}

// Another provider's writing: spaces and tabs, diagnoses in several entries,
// a procedure only as a paragraph, an additional section, the urgency only on
// the encounter and in lower case.
const char* const kObcy = R"(<?xml version="1.0" encoding="UTF-8"?>
<ClinicalDocument xmlns="urn:hl7-org:v3">
  <id root="2.16.840.1.113883.3.4424.2.7.999.4.1" extension="S000000000000000000042"/>
  <code code="57832-8"><translation code="02.10" displayName="Skierowanie na badanie lub leczenie"/></code>
  <title>Skierowanie na zabieg</title>
  <effectiveTime value="202103051230+0100"/>
  <participant typeCode="IND"><templateId root="2.16.840.1.113883.3.4424.13.10.2.19"/>
    <associatedEntity classCode="UNDWRT"><id root="2.16.840.1.113883.3.4424.3.1" extension="12"/></associatedEntity>
  </participant>
  <component><structuredBody>
    <component><section><templateId root="2.16.840.1.113883.3.4424.13.10.3.1"/>
      <entry><templateId root="2.16.840.1.113883.3.4424.13.10.4.1"/><organizer><component><observation>
        <code code="M17" displayName="Gonartroza"/></observation></component></organizer></entry>
      <entry><templateId root="2.16.840.1.113883.3.4424.13.10.4.2"/><organizer><component><observation>
        <code code="E11" displayName="Cukrzyca"/></observation></component></organizer></entry>
      <entry><templateId root="2.16.840.1.113883.3.4424.13.10.4.2"/><organizer><component><observation>
        <code code="I10" displayName="Nadciśnienie"/></observation></component></organizer></entry>
    </section></component>
    <component><section><templateId root="2.16.840.1.113883.3.4424.13.10.3.6"/>
      <text>Uwagi	ogólne<paragraph ID="ENC_1">Endoprotezoplastyka<br/>kolana</paragraph><paragraph ID="PROC_1">Opis procedury</paragraph><paragraph>Skierowanie do : Oddział ortopedii</paragraph><paragraph><content>Badania:</content><content>RTG	kolana</content></paragraph></text>
      <entry><templateId root="2.16.840.1.113883.3.4424.13.10.4.6"/><encounter>
        <code code="4580" displayName="Oddział ortopedii"/><priorityCode code="ur"/></encounter></entry>
    </section></component>
    <component><section><templateId root="2.16.840.1.113883.3.4424.13.10.3.7"/>
      <title>Uwagi</title><text><paragraph>Pacjent po urazie</paragraph></text>
    </section></component>
  </structuredBody></component>
</ClinicalDocument>)";

// Pins down how a document is read whose layout differs from this program's own, with one expected
// value for each rule.
TEST(OdczytSkierowania, AnotherProvidersDocumentReadByTheRules)
{
    // The id root ends in ".999.4.1" and is given as ".999"; the time 202103051230+0100 gives
    // 2021-03-05. The lower-case "ur" on the encounter adds "(PILNE !)" to the kind but leaves the
    // urgent flag false. The procedure code stays empty, as only the paragraph PROC_1 speaks of
    // it. ENC_1 becomes the description, its br a line break. What is left goes to the last text:
    // tabs become spaces, paragraphs are parted by a blank line, content elements by one line
    // break, and the extra section follows with its title.
    const Odczyt expected = {"2.16.840.1.113883.3.4424.2.7.999",
                             "S000000000000000000042",
                             "Skierowanie na zabieg",
                             "2021-03-05",
                             "02.10",
                             "Skierowanie na badanie lub leczenie (PILNE !)",
                             "12",
                             "M17",
                             "I10",
                             "M17, E11, I10",
                             "Gonartroza, Cukrzyca, Nadciśnienie",
                             "4580",
                             "Oddział ortopedii",
                             "",
                             "Opis procedury",
                             "Endoprotezoplastyka\r\nkolana",
                             "Uwagi ogólne\r\n\r\nSkierowanie do : Oddział ortopedii\r\n\r\nBadania:\r\nRTG kolana"
                             "\r\n\r\nUwagi\r\nPacjent po urazie",
                             false};
    // Of the diagnoses M17, E11 and I10 the first is the main one, and Wsp(1) gives I10, while the
    // joined lists keep the three in document order.
    EXPECT_EQ(Read(*Load(kObcy)), expected);
}

// Changes one place of kObcy per case to separate the two sources of urgency: the order the
// document fulfils, which sets the flag, and the encounter, which only adds to the description.
TEST(OdczytSkierowania, UrgencyOfTheOrderingDocumentAndOfTheEncounter)
{
    // Works on a fresh copy and replaces the first match only. A pattern that is not found is
    // reported, and the replace that follows then throws, so a case cannot run on an unchanged
    // document.
    auto with = [](const std::string& from, const std::string& to) {
        std::string text = kObcy;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        return text;
    };
    // Ends with the opening component tag, because the text it replaces began with that tag.
    const std::string order =
        "<inFulfillmentOf><order><id root=\"1\"/><priorityCode code=\"ur\"/></order></inFulfillmentOf>\n  <component>";
    struct Case {
        const char* name;
        std::string xml;
        std::string opis;
        bool pilne;
    };
    // In the first two cases the encounter still says "ur", yet the suffix is gone: an order with
    // a priorityCode element takes precedence, even when that element has no code. The last two
    // have no order and show that the encounter's code is matched regardless of case.
    const Case cases[] = {
        {"order ur", with("\n  <component><structuredBody>", "\n  " + order + "<structuredBody>"),
         "Skierowanie na badanie lub leczenie", true},
        {"order without a code",
         with("\n  <component><structuredBody>",
              "\n  <inFulfillmentOf><order><id root=\"1\"/><priorityCode/></order></inFulfillmentOf>\n  "
              "<component><structuredBody>"),
         "Skierowanie na badanie lub leczenie", false},
        {"encounter RT", with("<priorityCode code=\"ur\"/>", "<priorityCode code=\"RT\"/>"),
         "Skierowanie na badanie lub leczenie", false},
        {"encounter UR", with("<priorityCode code=\"ur\"/>", "<priorityCode code=\"UR\"/>"),
         "Skierowanie na badanie lub leczenie (PILNE !)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is gone after this line, so the reader must have taken all it needs in its
        // constructor.
        const TP1_Zlecenie z(*Load(c.xml));
        EXPECT_EQ(z.RodzajOpis(), c.opis);
        EXPECT_EQ(z.ZlecPilne(), c.pilne);
    }
}

// Three documents with nothing to take: a foreign root element, although its id looks usable; a
// bare ClinicalDocument; and one without the namespace, with an empty section. None may throw or
// leave a partly filled record.
TEST(OdczytSkierowania, ADocumentWithoutWhatIsReadGivesEmptyData)
{
    const Odczyt empty;
    for (const char* xml : {"<Inny xmlns=\"urn:hl7-org:v3\"><id root=\"1.2.3.4.1\" extension=\"S1\"/></Inny>",
                            "<ClinicalDocument xmlns=\"urn:hl7-org:v3\"/>",
                            "<ClinicalDocument><component><structuredBody><component><section/></component>"
                            "</structuredBody></component></ClinicalDocument>"}) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(Read(*Load(xml)), empty);
    }
    // An empty tree too.
    const P1Document nothing;
    // This document was never loaded, so the reader must cope with a tree that has no root.
    EXPECT_EQ(Read(nothing), empty);
}

TEST(OdczytSkierowania, ADocumentWithADtdOrAnEntityIsRefused)
{
    // Cuts off the XML declaration, which may stand only at the very start of a document and so
    // could not follow the DOCTYPE put in front.
    const std::string body = std::string(kObcy).substr(std::string(kObcy).find("<ClinicalDocument"));
    // An entity declared but not used, an external DTD, and an external entity used in the title.
    // The first two carry the body that is otherwise readable, so the refusal is due to the
    // DOCTYPE alone.
    const std::string hostile[] = {
        "<!DOCTYPE ClinicalDocument [<!ENTITY x \"PILNE\">]>" + body,
        "<!DOCTYPE ClinicalDocument SYSTEM \"http://127.0.0.1:1/cda.dtd\">" + body,
        "<!DOCTYPE ClinicalDocument [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><ClinicalDocument><title>&e;</title>"
        "</ClinicalDocument>",
    };
    for (const std::string& xml : hostile) {
        // The first 60 characters are enough to tell the cases apart without printing the whole
        // document.
        SCOPED_TRACE(xml.substr(0, 60));
        P1Document doc;
        EXPECT_THROW(doc.LoadFromXML(xml), Error);
        // After the refusal the document must hold nothing, so a caller that catches the error and
        // reads on gets empty data and not a half-loaded referral.
        EXPECT_EQ(Read(doc), Odczyt{});
    }
}

} // namespace
