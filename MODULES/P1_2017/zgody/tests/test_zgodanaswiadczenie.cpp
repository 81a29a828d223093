// The consent document for a medical procedure: the writer's documents,
// whole, each valid against a schema written from the document's element
// table, and the two tag readers.
#include "QelDates.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "ZgodaNaSwiadczenie.h"
#include "support/XmlSchemaCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace qel;
using namespace qel::p1;

namespace {

// Used for the schema's target namespace, for the expected texts and as the argument of the
// writer, so all three agree. It has to stand above kXsd, which concatenates it: constants of one
// source file are initialised in the order they are written.
const std::string kNs = "http://csioz.gov.pl/p1/zgodaNaSwiadczenie/mt/v20190528";

// Written from the document's element table.
const std::string kXsd = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace=")" + kNs +
                         R"(" xmlns="" xmlns:v20=")" + kNs + R"(" elementFormDefault="qualified">
  <xs:element name="trescZgody" type="v20:TrescZgodyType"/>
  <xs:complexType name="OswiadczenieType"><xs:sequence>
    <xs:element name="identyfikatorOswiadczenia" type="xs:string"/>
    <xs:element name="trescOswiadczenia" type="xs:string"/>
    <xs:element name="czyWybrano" type="xs:boolean"/></xs:sequence></xs:complexType>
  <xs:complexType name="OswiadczeniaDoWyboruType"><xs:sequence>
    <xs:element name="typOswiadczeniaDoWyboru"><xs:simpleType><xs:restriction base="xs:string">
      <xs:enumeration value="JEDNOKROTNY"/><xs:enumeration value="WIELOKROTNY"/></xs:restriction></xs:simpleType></xs:element>
    <xs:element name="oswiadczenie" type="v20:OswiadczenieType" maxOccurs="3"/></xs:sequence></xs:complexType>
  <xs:complexType name="PracownikMedycznyType"><xs:sequence>
    <xs:element name="danePracownikaMedycznego" type="xs:string"/>
    <xs:element name="idPracownikaMedycznegoOIDRoot" type="xs:string"/>
    <xs:element name="idPracownikaMedycznegoOIDExt" type="xs:string"/>
    <xs:element name="typPracownikaMedycznego" type="xs:string"/></xs:sequence></xs:complexType>
  <xs:complexType name="TrescZgodyType"><xs:sequence>
    <xs:element name="tytulZgody" type="xs:string"/>
    <xs:element name="dataWystawienia" type="xs:dateTime"/>
    <xs:element name="idSwiadczeniobiorcyOIDRoot" type="xs:string"/>
    <xs:element name="idSwiadczeniobiorcyOIDExt" type="xs:string"/>
    <xs:element name="imieSwiadczeniobiorcy" type="xs:string"/>
    <xs:element name="nazwiskoSwiadczeniobiorcy" type="xs:string"/>
    <xs:element name="dataUrodzeniaSwiadczeniobiorcy" type="xs:date"/>
    <xs:element name="opisRozpoznania" type="xs:string" minOccurs="0"/>
    <xs:element name="opisZabiegu" type="xs:string"/>
    <xs:element name="dataPlanowanegoZabiegu" type="xs:date" minOccurs="0"/>
    <xs:element name="idPodmiotuSwiadczeniodawcyOIDRoot" type="xs:string"/>
    <xs:element name="idPodmiotuSwiadczeniodawcyOIDExt" type="xs:string"/>
    <xs:element name="nazwaPodmiotuSwiadczeniodawcy" type="xs:string"/>
    <xs:element name="trescZgody" type="xs:string"/>
    <xs:element name="oswiadczeniaDoWyboru" type="v20:OswiadczeniaDoWyboruType" minOccurs="0"/>
    <xs:element name="pracownikMedyczny" type="v20:PracownikMedycznyType" minOccurs="0"/>
  </xs:sequence></xs:complexType>
</xs:schema>)";

// Gives the problems found in a document. An empty vector means that it is valid, which is why the
// tests compare the result with an empty vector and a failure prints the problems themselves.
std::vector<std::string> Validate(const std::string& text)
{
    // The schema is compiled once, on the first call, and reused by later calls. The object is a
    // static inside the lambda, so the reference stays valid after the lambda has returned.
    static const test::XmlSchemaCheck& schema = []() -> const test::XmlSchemaCheck& {
        static test::XmlSchemaCheck s;
        s.CompileText(kXsd);
        return s;
    }();
    return schema.Problems(text);
}

// Midnight of the day the tests call today. A TDateTime counts days, so adding EncodeTime gives an
// hour of that day and subtracting 1 gives the day before. Tests hand it to the writer as the
// current time, so results do not depend on the clock.
const TDateTime kDzis = EncodeDate(2026, 7, 14);

// The smallest document these tests write successfully: what the schema requires is filled, while
// diagnosis, planned date, statements and medical worker stay empty. Tests take a fresh copy and
// change just the fields they are about.
DokZgody Dok()
{
    DokZgody d;
    d.Tytul = "Zgoda na zabieg";
    // Local time. Warsaw is two hours ahead of UTC in July, so 10:15 here becomes 08:15:00+00:00
    // in Head().
    d.DataWyst = kDzis + EncodeTime(10, 15, 0, 0);
    d.PacRoot = "2.16.840.1.113883.3.4424.1.1.616";
    d.PacExt = "85030512346";
    d.PacImie = "Anna Maria";
    d.PacNazwisko = "Nowak-Łęcka Ørsted";
    d.PacDatUr = EncodeDate(1985, 3, 5);
    d.PacOpisZabiegu = "Usunięcie znamienia";
    // The ampersand and the less-than sign have to be escaped by the writer; kProvider holds the
    // escaped form, and TheReaders expects the plain characters back.
    d.PacTrescZgody = "Wyrażam zgodę & rozumiem < ryzyko";
    return d;
}

// The extension is text, not a number: its leading zeros must reach the document unchanged.
const PodmiotZgody kPodmiot{"2.16.840.1.113883.3.4424.2.3.1", "000000012345", "Przychodnia Zdrowie"};

// The expected text from the XML declaration to the date of birth, followed by extra. The line
// ends matter because the comparison is exact: a bare line feed follows the declaration, and a
// carriage return with a line feed follows the elements.
std::string Head(const std::string& extra = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<v20:trescZgody xmlns:v20=\"" + kNs + "\">\r\n"
           "<v20:tytulZgody>Zgoda na zabieg</v20:tytulZgody>\r\n"
           "<v20:dataWystawienia>2026-07-14T08:15:00+00:00</v20:dataWystawienia>\r\n"
           "<v20:idSwiadczeniobiorcyOIDRoot>2.16.840.1.113883.3.4424.1.1.616</v20:idSwiadczeniobiorcyOIDRoot>\r\n"
           "<v20:idSwiadczeniobiorcyOIDExt>85030512346</v20:idSwiadczeniobiorcyOIDExt>\r\n"
           "<v20:imieSwiadczeniobiorcy>Anna Maria</v20:imieSwiadczeniobiorcy>\r\n"
           "<v20:nazwiskoSwiadczeniobiorcy>Nowak-Łęcka Ørsted</v20:nazwiskoSwiadczeniobiorcy>\r\n"
           "<v20:dataUrodzeniaSwiadczeniobiorcy>1985-03-05</v20:dataUrodzeniaSwiadczeniobiorcy>\r\n" + extra;
}

// Ends without a line break, unlike Head(). Whoever appends to it must begin with the break, then
// add either the closing tag or the block of statements.
const std::string kProvider =
    "<v20:idPodmiotuSwiadczeniodawcyOIDRoot>2.16.840.1.113883.3.4424.2.3.1</v20:idPodmiotuSwiadczeniodawcyOIDRoot>\r\n"
    "<v20:idPodmiotuSwiadczeniodawcyOIDExt>000000012345</v20:idPodmiotuSwiadczeniodawcyOIDExt>\r\n"
    "<v20:nazwaPodmiotuSwiadczeniodawcy>Przychodnia Zdrowie</v20:nazwaPodmiotuSwiadczeniodawcy>\r\n"
    "<v20:trescZgody>Wyrażam zgodę &amp; rozumiem &lt; ryzyko</v20:trescZgody>";

// Fixes the time zone, because the writer turns local time into UTC and the reader turns it back.
// On a machine in another zone the expected hours would differ.
class ZgodaNaSwiadczenieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument replaces a TZ that is already set, and tzset makes the C library take
        // the new value. The setting is not undone, so it lasts for later tests of the same
        // process.
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
    }
};

} // namespace

// Four documents are compared character by character and then validated, so a wrong expected text
// cannot pass unnoticed against the schema. The fifth, with both statements and a worker, is
// checked by the schema and by reading its title.
TEST_F(ZgodaNaSwiadczenieTest, TheWritersDocuments)
{
    struct Case {
        const char* name;
        DokZgody dok;
        std::string expected;
    };
    DokZgody wczoraj = Dok();
    // A planned date before the current day is dropped from the document, not reported as an
    // error.
    wczoraj.PacDataZabiegu = kDzis - 1;
    DokZgody dzis = Dok();
    // Nine o'clock is already past when the writer is told it is noon, yet the date is written:
    // the comparison goes by day, not by hour.
    dzis.PacDataZabiegu = kDzis + EncodeTime(9, 0, 0, 0);
    DokZgody trzecie = Dok();
    // The statement keeps its own number 3 although it is the only one in the list. With OswTyp
    // left unset the written kind is JEDNOKROTNY.
    trzecie.OswTresc3 = "Ból będzie łagodzony";
    DokZgody kod = Dok();
    // With no diagnosis text, the code and its description are joined as "D22 : Znamię barwnikowe"
    // plus a line break. Its carriage return is expected as a character reference, since an XML
    // parser would turn a literal one into a plain line feed.
    kod.PacICD10 = "D22";
    kod.PacICD10_opis = "Znamię barwnikowe";
    DokZgody pelny = Dok();
    pelny.PacRozpoznanie = "Znamię na plecach";
    pelny.OswTresc1 = "Zgadzam się";
    pelny.OswTresc2 = "Nie zgadzam się";
    pelny.OswTyp = "WIELOKROTNY";
    pelny.PracDane = "Kowalski Jan";
    pelny.PracRoot = "2.16.840.1.113883.3.4424.1.6.2";
    pelny.PracExt = "1234567";
    pelny.PracTyp = "LEK";
    const std::string opis = "<v20:opisZabiegu>Usunięcie znamienia</v20:opisZabiegu>\r\n";
    const Case cases[] = {
        {"yesterday's planned date left out", wczoraj, Head(opis) + kProvider + "\r\n</v20:trescZgody>\n"},
        {"today's planned date written", dzis,
         Head(opis) + "<v20:dataPlanowanegoZabiegu>2026-07-14</v20:dataPlanowanegoZabiegu>\r\n" + kProvider +
             "\r\n</v20:trescZgody>\n"},
        {"statement 3 alone", trzecie,
         Head(opis) + kProvider +
             "\r\n<v20:oswiadczeniaDoWyboru>\r\n<v20:typOswiadczeniaDoWyboru>JEDNOKROTNY</v20:typOswiadczeniaDoWyboru>\r\n"
             "<v20:oswiadczenie>\r\n<v20:identyfikatorOswiadczenia>3</v20:identyfikatorOswiadczenia>\r\n"
             "<v20:trescOswiadczenia>Ból będzie łagodzony</v20:trescOswiadczenia>\r\n<v20:czyWybrano>false</v20:czyWybrano>\r\n"
             "</v20:oswiadczenie>\r\n</v20:oswiadczeniaDoWyboru>\r\n</v20:trescZgody>\n"},
        {"a code without a diagnosis text", kod,
         Head("<v20:opisRozpoznania>D22 : Znamię barwnikowe&#13;\n</v20:opisRozpoznania>\r\n" + opis) + kProvider +
             "\r\n</v20:trescZgody>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string t = UtworzXMLZgody(c.dok, kPodmiot, kNs, kDzis + EncodeTime(12, 0, 0, 0));
        EXPECT_EQ(t, c.expected);
        EXPECT_EQ(Validate(t), std::vector<std::string>{});
    }
    const std::string t = UtworzXMLZgody(pelny, kPodmiot, kNs, kDzis);
    EXPECT_EQ(Validate(t), std::vector<std::string>{});
    EXPECT_EQ(TytulDokumentuZgody(t), "Zgoda na zabieg");
}

TEST_F(ZgodaNaSwiadczenieTest, ATitleAProcedureAndAConsentTextAreRequired)
{
    for (int i = 0; i < 3; ++i) {
        // A new document for each round, so exactly one of the three texts is blank. A single
        // space counts as missing, and all three cases give the same message.
        DokZgody d = Dok();
        (i == 0 ? d.Tytul : i == 1 ? d.PacOpisZabiegu : d.PacTrescZgody) = " ";
        try {
            UtworzXMLZgody(d, kPodmiot, kNs, kDzis);
            ADD_FAILURE() << "no exception";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Brak tytułu / opisu zabiegu / treści zgody");
        }
    }
}

TEST_F(ZgodaNaSwiadczenieTest, TheReaders)
{
    // The prefix here is ns2, not the writer's v20, there are no line breaks between elements, and
    // the booleans are spelled FALSE and True. The readers must cope with all of it.
    const std::string signedDoc =
        "<?xml version=\"1.0\"?><ns2:trescZgody xmlns:ns2=\"" + kNs + "\"><ns2:tytulZgody>Zgoda &amp; zabieg</ns2:tytulZgody>"
        "<ns2:dataWystawienia>2026-07-14T08:15:00+00:00</ns2:dataWystawienia><ns2:opisRozpoznania>D22</ns2:opisRozpoznania>"
        "<ns2:opisZabiegu>Usunięcie</ns2:opisZabiegu><ns2:dataPlanowanegoZabiegu>2026-07-20</ns2:dataPlanowanegoZabiegu>"
        "<ns2:trescZgody>Treść</ns2:trescZgody><ns2:oswiadczeniaDoWyboru>"
        "<ns2:typOswiadczeniaDoWyboru>WIELOKROTNY</ns2:typOswiadczeniaDoWyboru>"
        "<ns2:oswiadczenie><ns2:identyfikatorOswiadczenia>2</ns2:identyfikatorOswiadczenia>"
        "<ns2:trescOswiadczenia>Nie zgadzam</ns2:trescOswiadczenia><ns2:czyWybrano>FALSE</ns2:czyWybrano></ns2:oswiadczenie>"
        "<ns2:oswiadczenie><ns2:identyfikatorOswiadczenia>3</ns2:identyfikatorOswiadczenia>"
        "<ns2:trescOswiadczenia>Ból</ns2:trescOswiadczenia><ns2:czyWybrano>True</ns2:czyWybrano></ns2:oswiadczenie>"
        "</ns2:oswiadczeniaDoWyboru><ns2:pracownikMedyczny><ns2:danePracownikaMedycznego>Kowalski Jan</ns2:danePracownikaMedycznego>"
        "<ns2:typPracownikaMedycznego>LEK</ns2:typPracownikaMedycznego></ns2:pracownikMedyczny></ns2:trescZgody>";
    WyslanyDokZgody w;
    ASSERT_TRUE(PokazDokumentZgody(signedDoc, w));
    EXPECT_EQ(w.Tytul, "Zgoda & zabieg");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", w.DataWyst), "2026-07-14 10:15");
    EXPECT_EQ(w.PacRozpoznanie, "D22");
    EXPECT_EQ(w.PacOpisZabiegu, "Usunięcie");
    EXPECT_EQ(w.PacDataZabiegu, EncodeDate(2026, 7, 20));
    EXPECT_EQ(w.PacTrescZgody, "Treść");
    EXPECT_EQ(w.OswTyp, "WIELOKROTNY");
    // Places follow the order in the document, not the identifiers: statement 2 lands in the first
    // place and statement 3 in the second, leaving the third empty.
    EXPECT_EQ(w.OswTresc1, "Nie zgadzam");
    EXPECT_FALSE(w.OswWybrano1);
    EXPECT_EQ(w.OswTresc2, "Ból");
    EXPECT_TRUE(w.OswWybrano2);
    EXPECT_EQ(w.OswTresc3, "");
    // The worker's type is put before the name, joined by a colon with spaces.
    EXPECT_EQ(w.PracDane, "LEK : Kowalski Jan");

    // Statement 3 alone lands in the first place (statements by position).
    DokZgody d = Dok();
    d.OswTresc3 = "Ból";
    const std::string own = UtworzXMLZgody(d, kPodmiot, kNs, kDzis);
    DokZgody back;
    ASSERT_TRUE(PrzepiszDokumentZgody(own, back));
    EXPECT_EQ(back.Tytul, "Zgoda na zabieg");
    EXPECT_EQ(back.PacTrescZgody, "Wyrażam zgodę & rozumiem < ryzyko");
    EXPECT_EQ(back.OswTresc1, "Ból");
    EXPECT_EQ(back.OswTresc3, "");
    EXPECT_EQ(back.OswTyp, "JEDNOKROTNY");

    // Not a consent document: nothing is read.
    WyslanyDokZgody none;
    // Filled beforehand to show that PokazDokumentZgody clears the record even when it returns
    // false. The title inside the foreign root is not picked up. PrzepiszDokumentZgody below
    // differs: on refusal it leaves the caller's record as it was.
    none.Tytul = "x";
    EXPECT_FALSE(PokazDokumentZgody("<inny><tytulZgody>T</tytulZgody></inny>", none));
    EXPECT_EQ(none.Tytul, "");
    DokZgody keep = Dok();
    EXPECT_FALSE(PrzepiszDokumentZgody("<inny/>", keep));
    EXPECT_EQ(keep.Tytul, "Zgoda na zabieg");
}
