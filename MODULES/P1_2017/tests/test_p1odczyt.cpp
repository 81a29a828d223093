// The P1 parties read back from received documents: the golden documents
// of the parties' tests as a peer receives them (a cell, a parent
// establishment, an individual practice, patients with PESEL, a passport, a
// coordination identifier and a guardian), and small fixtures for what those
// do not show (three given names, a parent establishment as the author's
// organisation, a census tract written by another system).
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace qel;

namespace {

// Binary mode keeps the CR LF pairs of the stored documents as they are. A file that cannot be
// opened gives an empty string here, so the failure shows only in the test that uses it.
std::string Golden(const std::string& name)
{
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/" + name + ".xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every test loads one document into doc_ and builds the parties from it. The context holds a
// plain pointer to params_, so params_ is declared first and outlives it.
class P1ReadersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetP1Wire(P1WireValues());
        context_.Params = &params_;
    }
    P1Document& Received(const std::string& xml)
    {
        // The returned reference is to the shared member, so a second call replaces the content
        // behind the first reference.
        doc_.LoadFromXML(xml);
        return doc_;
    }

    // Names are keyed by ISO code and numbers likewise, so a number read from a document has to be
    // searched by value to get its ISO code. Norway is in neither list, which the patient cases
    // below use.
    TQelParamList params_{"[NazwyPanstwISO]\nDE=Niemcy\nNL=Holandia\n[KodyPanstwISO]\nPL=616\nDE=276\nNL=528\n"};
    P1Context context_;
    P1Document doc_;
};

TEST_F(P1ReadersTest, ACellOfAHealthcareEntity)
{
    const P1Document& doc = Received(Golden("komorka_lekarz_pesel"));
    const TP1_Firma firma(context_, doc);
    EXPECT_EQ(firma.Typ_swd(), "PL");
    EXPECT_TRUE(firma.Komorka());
    EXPECT_EQ(firma.Id_podmiotu_root(), "2.16.840.1.113883.3.4424.2.3.1");
    // The provider's number is the part of the workplace number before the hyphen:
    // 000000012345-003 belongs to 000000012345.
    EXPECT_EQ(firma.Id_podmiotu_ext(), "000000012345");
    EXPECT_EQ(firma.Regon14(), "01234567800012");
    EXPECT_EQ(firma.Regon9(), "012345678");
    // The branch keeps its leading zero as a code, 07, while the identifier in the next check ends
    // in a plain 7.
    EXPECT_EQ(firma.NFZOddzial(), "07");
    EXPECT_EQ(firma.NFZOID(), "2.16.840.1.113883.3.4424.8.6.1.7");
    EXPECT_EQ(firma.NFZIdent(), "2021") << "the second part of a contract written with /";
    EXPECT_EQ(firma.Nazwa(), "Poradnia Alergologiczna") << "a cell names itself";
    EXPECT_EQ(firma.Telefon(), "601202303");
    // Joining the fields with bars checks them in one comparison and still shows which one is
    // wrong; the bar at the end stands for an empty last field.
    EXPECT_EQ(firma.Kraj() + "|" + firma.KodPoczt() + "|" + firma.Miejscowosc() + "|" + firma.Ulica() + "|" +
                  firma.Dom() + "|" + firma.Lokal(),
              "Polska|00-951|Warszawa|ul. Krótka|7|");

    // The workplace reader takes the provider already read, so the provider has to be built first.
    const TP1_zaklad zaklad(context_, doc, firma);
    EXPECT_EQ(zaklad.Id_miejscepracy_root(), "2.16.840.1.113883.3.4424.2.3.3");
    EXPECT_EQ(zaklad.Id_miejscepracy_ext(), "000000012345-003");
    // The suffix 003 is given as part VII because this is a cell. Part V stays empty here and is
    // filled for an establishment in the next test.
    EXPECT_EQ(zaklad.Id_miejscepracy_VII(), "003");
    EXPECT_EQ(zaklad.Id_miejscepracy_V(), "");
    EXPECT_EQ(zaklad.Id_miejscepracy_VIII(), "1010");
    EXPECT_EQ(zaklad.Nazwa(), "Poradnia Alergologiczna");

    const TP1_LekarzPiel lekarz(context_, doc);
    EXPECT_EQ(lekarz.Id_uzytkownika_root(), "2.16.840.1.113883.3.4424.1.6.2");
    EXPECT_EQ(lekarz.Id_uzytkownika_ext(), "1234567");
    EXPECT_EQ(lekarz.Id_rolabiznesowa(), "LEKARZ_LEK_DENTYSTA_FELCZER");
    // Two specialties share one field: codes are joined with an underscore, names with a comma and
    // a blank, in the same order.
    EXPECT_EQ(lekarz.KodSpecjalnosci(), "0701_0713");
    EXPECT_EQ(lekarz.NazwaSpecjalnosci(), "alergologia, choroby wewnętrzne");
    EXPECT_EQ(lekarz.Tytul() + "|" + lekarz.Imie() + "|" + lekarz.Nazwisko(), "lek.|Jan|Kowalski");

    const TP1_Pacjent pacjent(context_, doc);
    // The number 616 comes from the PL entry of the parameters.
    EXPECT_EQ(pacjent.TypIdent() + "|" + pacjent.TypIdentOpis() + "|" + pacjent.Panstwo() + "|" +
                  pacjent.PanstwoKod() + "|" + pacjent.Ident(),
              "P|PESEL|616|PL|85030512346");
    EXPECT_EQ(pacjent.Imie1() + "|" + pacjent.Imie2() + "|" + pacjent.Nazwisko(), "Anna|Maria|Nowak");
    EXPECT_EQ(pacjent.Plec(), "F");
    EXPECT_EQ(pacjent.DataUr(), EncodeDate(1985, 3, 5));
    EXPECT_EQ(pacjent.BirthDate(), "1985-03-05");
    EXPECT_EQ(pacjent.Teryt(), "0918123") << "TERYT SIMC: removed";
    EXPECT_EQ(pacjent.Ulica() + "|" + pacjent.Dom() + "|" + pacjent.Lokal(), "ul. Polna|12|4");
    // No guardian in the document means empty guardian fields, not the patient's own data
    // repeated.
    EXPECT_EQ(pacjent.OpIdent(), "");
}

TEST_F(P1ReadersTest, AParentEstablishmentAboveTheUnitIsSkippedForTheProvider)
{
    const P1Document& doc = Received(Golden("przedsiebiorstwo_nadrzedne_regon9"));
    const TP1_Firma firma(context_, doc);
    // The fourteen digits are the nine-digit number 012345678 followed by five zeros.
    EXPECT_EQ(firma.Regon14(), "01234567800000") << "the provider's REGON, one level above the establishment";
    EXPECT_EQ(firma.Regon9(), "012345678");
    EXPECT_EQ(firma.Id_podmiotu_ext(), "") << "a cell's template with an establishment's id";
    const TP1_zaklad zaklad(context_, doc, firma);
    EXPECT_EQ(zaklad.Id_miejscepracy_root(), "2.16.840.1.113883.3.4424.2.3.2");
    // The filled and empty parts are the reverse of the cell's: V holds the establishment's 01 and
    // VIII is empty.
    EXPECT_EQ(zaklad.Id_miejscepracy_V(), "01");
    EXPECT_EQ(zaklad.Id_miejscepracy_VIII(), "");
}

TEST_F(P1ReadersTest, AnIndividualPracticeGivesTheRegisterRootWithoutItsLastTwoCharacters)
{
    const P1Document& doc = Received(Golden("praktyka_dentysta_001"));
    const TP1_Firma firma(context_, doc);
    EXPECT_EQ(firma.Typ_swd(), "PR");
    EXPECT_FALSE(firma.Komorka());
    EXPECT_EQ(firma.Id_podmiotu_root(), "2.16.840.1.113883.3.4424.2.4.71");
    // A practice keeps the suffix after the hyphen as part of its own number, while the cell's
    // provider above is given without one.
    EXPECT_EQ(firma.Id_podmiotu_ext(), "000000012345-001");
    EXPECT_EQ(firma.Regon9(), "012345678");
    EXPECT_EQ(firma.Regon14(), "01234567800000");
    // The branch is again 07, but a practice has a different parent number, 8.6.2 where the cell
    // had 8.6.1.
    EXPECT_EQ(firma.NFZOID(), "2.16.840.1.113883.3.4424.8.6.2.7");
    EXPECT_EQ(firma.Nazwa(), "Gabinet Dentystyczny Jan Kowalski");
    EXPECT_EQ(firma.Telefon(), "+48601202303");
    EXPECT_EQ(firma.Ulica(), "Aleje Jerozolimskie");
}

TEST_F(P1ReadersTest, PatientsByTheirIdentifiers)
{
    struct Case {
        const char* golden;
        const char* expected;   // kind|description|country|ISO|number|country name
    };
    // The ISO code is found from the number: 276 gives DE and 528 gives NL. For 578 the parameters
    // have no entry, so the ISO field is empty, and the name Norwegia cannot come from them
    // either.
    const Case cases[] = {
        {"rejestratorka_paszport_niemiecki", "2|PASZPORT|276|DE|C01X00T47|Niemcy"},
        {"koordynacja_528_r3", "3||528|NL|NL123456789|Holandia"},
        {"koordynacja_578_r1", "3||578||NO-98765|Norwegia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // Each pass reloads the shared document, so the patient is built and compared before the
        // next one is received.
        const TP1_Pacjent p(context_, Received(Golden(c.golden)));
        EXPECT_EQ(p.TypIdent() + "|" + p.TypIdentOpis() + "|" + p.Panstwo() + "|" + p.PanstwoKod() + "|" + p.Ident() +
                      "|" + p.Kraj(),
                  c.expected);
    }
}

TEST_F(P1ReadersTest, ANewbornsGuardian)
{
    const TP1_Pacjent p(context_, Received(Golden("noworodek_z_opiekunem")));
    // The newborn has no identifier of its own, and the guardian's must not be taken for it; the
    // PESEL appears in the guardian's fields alone.
    EXPECT_EQ(p.TypIdent(), "");
    EXPECT_EQ(p.OpImie1() + "|" + p.OpImie2() + "|" + p.OpNazwisko(), "Ewa||Nowak");
    EXPECT_EQ(p.OpTypIdent() + "|" + p.OpPanstwo() + "|" + p.OpPanstwoKod() + "|" + p.OpIdent(),
              "P|616|PL|90010154321");
}

// The blanks around the number and the names, the third given names and the ISO code in place of a
// country name are deliberate inputs for the checks below. The author's organisation has no name
// or phone of its own; both stand in the organisation above it.
const char* const kThreeNames = R"(<ClinicalDocument xmlns="urn:hl7-org:v3">
 <recordTarget><patientRole>
  <id root="2.16.840.1.113883.3.4424.1.1.616" extension=" 85030512346 "/>
  <addr><country>DE</country><city>Berlin</city><censusTract>TERYT TERC: 1465</censusTract></addr>
  <patient><name><given> Jan </given><given>Paweł</given><given>Piotr</given><family> Nowak </family></name>
   <birthTime value="19700101"/></patient>
 </patientRole></recordTarget>
 <author><assignedAuthor>
  <id root="2.16.840.1.113883.3.4424.1.6.3" extension="5555"/>
  <assignedPerson><name><given>Maria</given><given>Anna</given><given>Zofia</given><family>Lis</family></name></assignedPerson>
  <representedOrganization>
   <templateId root="2.16.840.1.113883.3.4424.13.10.2.17"/>
   <id root="2.16.840.1.113883.3.4424.2.3.2" extension="000000099999-02"/>
   <asOrganizationPartOf><wholeOrganization>
    <id root="2.16.840.1.113883.3.4424.2.2.1" extension="999999999"/>
    <name>Szpital</name><telecom value="tel:221234567"/>
   </wholeOrganization></asOrganizationPartOf>
  </representedOrganization>
 </assignedAuthor></author>
</ClinicalDocument>)";

TEST_F(P1ReadersTest, ThreeGivenNamesKeepTwoAndAnEstablishmentAsTheAuthorsOrganisation)
{
    const P1Document& doc = Received(kThreeNames);
    const TP1_Pacjent p(context_, doc);
    // The third given name is dropped, not joined to the second, and the blanks around the names
    // are trimmed.
    EXPECT_EQ(p.Imie1() + "|" + p.Imie2() + "|" + p.Nazwisko(), "Jan|Paweł|Nowak");
    EXPECT_EQ(p.Ident(), "85030512346");
    EXPECT_EQ(p.Kraj(), "Niemcy") << "an ISO code turned into the country's name";
    EXPECT_EQ(p.Teryt(), "1465") << "TERYT TERC: removed";
    const TP1_LekarzPiel l(context_, doc);
    // The author has one field for given names, so the first two are joined with a blank and the
    // third is left out.
    EXPECT_EQ(l.Imie(), "Maria Anna");
    // The role follows from the root of the author's id: the one ending in 1.6.3 gives this role,
    // the one ending in 1.6.2 gave the physician's role in the cell test.
    EXPECT_EQ(l.Id_rolabiznesowa(), "PIELEGNIARKA_POLOZNA");
    const TP1_Firma f(context_, doc);
    EXPECT_EQ(f.Typ_swd(), "PL");
    // The document holds only the establishment's root, ending in 2.3.2. The provider's root
    // ending in 2.3.1 is put in its place, and 000000099999-02 is cut at the hyphen.
    EXPECT_EQ(f.Id_podmiotu_root(), "2.16.840.1.113883.3.4424.2.3.1");
    EXPECT_EQ(f.Id_podmiotu_ext(), "000000099999");
    EXPECT_EQ(f.Regon9() + "|" + f.Regon14(), "999999999|99999999900000");
    // Name and phone are taken from the organisation above, and the tel: scheme is removed from
    // the number.
    EXPECT_EQ(f.Nazwa() + "|" + f.Telefon(), "Szpital|221234567");
}

TEST_F(P1ReadersTest, ADocumentWithoutAClinicalDocumentLeavesEveryPartyEmpty)
{
    const P1Document& doc = Received("<Inny xmlns=\"urn:hl7-org:v3\"><author/></Inny>");
    const TP1_Firma f(context_, doc);
    const TP1_Pacjent p(context_, doc);
    const TP1_LekarzPiel l(context_, doc);
    // The joined text is empty only if each of the five fields is empty.
    EXPECT_EQ(f.Typ_swd() + f.Nazwa() + p.Ident() + p.Nazwisko() + l.Imie(), "");
    // Missing data is not collected as an error by the reader; a caller has to look at the fields
    // to notice it.
    EXPECT_FALSE(f.SaBledy());
}

TEST_F(P1ReadersTest, AReceivedTextWithADtdOrAnEntityIsRefusedBeforeReading)
{
    P1Document doc;
    EXPECT_THROW(doc.LoadFromXML("<!DOCTYPE ClinicalDocument [<!ENTITY n \"Nowak\">]>"
                                 "<ClinicalDocument xmlns=\"urn:hl7-org:v3\"><recordTarget><patientRole>"
                                 "<patient><name><family>&n;</family></name></patient></patientRole></recordTarget>"
                                 "</ClinicalDocument>"),
                 Error);
    // After the refusal the document has never held a root, and a reader given such a document
    // returns empty fields without throwing.
    EXPECT_EQ(TP1_Pacjent(context_, doc).Nazwisko(), "");
}

} // namespace
