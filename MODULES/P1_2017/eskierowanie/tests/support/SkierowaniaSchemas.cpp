/*
 * Builds one XML schema set for the e-referral messages and checks elements and envelopes against
 * it. On first use Loaded() writes four schema files into a temporary directory: two adapted from
 * the published ones, and two assembled from the text blocks kMtSchema and kWsSchema. The
 * service's request and response schema is the top one and reaches the others through its imports,
 * so only its path is handed on. Both validators share this one set and differ in what they
 * accept: a single element or a full SOAP envelope.
 */
#include "support/SkierowaniaSchemas.h"

#include "support/P1SchemaSet.h"

#include "QelSoap.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qel::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
// An absolute path to a file of the xmltooling package. The top schema imports it, so the machine
// running the tests needs it in this place.
constexpr const char* kSoapEnvelopeXsd = "/usr/share/xml/xmltooling/soap-envelope.xsd";
// Namespaces are compared as plain strings, so these must match the ones in
// FakeObslugaSkierowania::Definicja() character for character, version suffix included.
constexpr const char* kWs = "http://csioz.gov.pl/p1/eskierowanie/ws/v20180509";
constexpr const char* kMt = "http://csioz.gov.pl/p1/eskierowanie/mt/v20180509";
// This and kKontekst must equal the target namespaces of the published schemas after their version
// has been replaced in Loaded(). If the suffix changes here, the replacement text there has to
// change with it.
constexpr const char* kWsp = "http://csioz.gov.pl/p1/wspolne/mt/v20180509";
constexpr const char* kKontekst = "http://csioz.gov.pl/p1/kontekst/mt/v20180509";

// The root comes from the build through QEL_SCHEMAS_DIR. Below it, "erecepta" holds the two
// schemas that are rewritten and "wspolne" the utility schema that is used in place.
fs::path Published() { return fs::path(QEL_SCHEMAS_DIR) / "p1" / "erecepta-ws"; }

// The service's message types from its tables (elementFormDefault qualified:
// the fields are in mt; the identifier types keep theirs in wspolne).
const char* kMtSchema = R"(
  <xs:simpleType name="StatusSkierowaniaEnumMT"><xs:restriction base="xs:string">
    <xs:enumeration value="WYSTAWIONE"/><xs:enumeration value="U_REALIZATORA"/>
    <xs:enumeration value="ZREALIZOWANE"/><xs:enumeration value="ANULOWANE"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="KodWynikuWeryfikacjiEnumMT"><xs:restriction base="xs:string">
    <xs:enumeration value="urn:csioz:p1:kodWynikuWeryfikacji:pozytywny"/>
    <xs:enumeration value="urn:csioz:p1:kodWynikuWeryfikacji:blad"/>
    <xs:enumeration value="urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie"/></xs:restriction></xs:simpleType>
  <xs:complexType name="WynikWeryfikacjiRegulyMT"><xs:sequence>
    <xs:element name="kodRegulyWeryfikacji" type="xs:string"/>
    <xs:element name="wynikWeryfikacji" type="KodWynikuWeryfikacjiEnumMT"/>
    <xs:element name="opisProblemu" type="xs:string" minOccurs="0"/>
    <xs:element name="miejsceWystapieniaBledu" type="xs:string" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="WynikWeryfikacjiZbioruRegulMT"><xs:sequence>
    <xs:element name="dataWeryfikacji" type="xs:dateTime"/>
    <xs:element name="identyfikatorZbioruRegul" type="xs:string"/>
    <xs:element name="wynikWeryfikacji" type="KodWynikuWeryfikacjiEnumMT"/>
    <xs:element name="wynikWeryfikacjiReguly" type="WynikWeryfikacjiRegulyMT" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="DokumentSkierowaniaMT"><xs:sequence>
    <xs:element name="tresc" type="xs:base64Binary"/></xs:sequence></xs:complexType>
  <xs:complexType name="DokumentAnulowaniaSkierowaniaMT"><xs:sequence>
    <xs:element name="tresc" type="xs:base64Binary"/></xs:sequence></xs:complexType>
  <xs:complexType name="NumerSkierowaniaMT"><xs:sequence>
    <xs:element name="numerSkierowania" type="wsp:IdentyfikatorDokumentuOIDMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="KluczSkierowaniaMT"><xs:sequence>
    <xs:element name="kluczSkierowania" type="xs:string"/></xs:sequence></xs:complexType>
  <xs:complexType name="KodSkierowaniaMT"><xs:sequence>
    <xs:element name="kodSkierowania" type="xs:string"/></xs:sequence></xs:complexType>
  <xs:complexType name="KluczIKodSkierowaniaMT"><xs:sequence>
    <xs:element name="kluczSkierowania" type="KluczSkierowaniaMT"/>
    <xs:element name="kodSkierowania" type="KodSkierowaniaMT" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="TrescKomentarzaMT"><xs:sequence>
    <xs:element name="trescKomentarza" type="xs:string"/></xs:sequence></xs:complexType>
  <xs:complexType name="IdentyfikatorPlatnikaOIDMT"><xs:complexContent>
    <xs:extension base="wsp:IdentyfikatorOIDMT"><xs:sequence/></xs:extension></xs:complexContent></xs:complexType>
  <xs:complexType name="IdentyfikatorPlatnikaMT"><xs:sequence>
    <xs:element name="identyfikarPlatnika" type="IdentyfikatorPlatnikaOIDMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="KanalyKomunikacjiUslugobiorcyMT"><xs:sequence>
    <xs:element name="czyPowiadomieniaEmail" type="xs:boolean"/>
    <xs:element name="czyPowiadomieniaSMS" type="xs:boolean"/>
    <xs:element name="czyKontoIKP" type="xs:boolean"/></xs:sequence></xs:complexType>
  <xs:complexType name="WynikZapisuSkierowaniaMT"><xs:sequence>
    <xs:element name="kluczSkierowania" type="KluczSkierowaniaMT" minOccurs="0"/>
    <xs:element name="kodSkierowania" type="KodSkierowaniaMT" minOccurs="0"/>
    <xs:element name="kanalyKomunikacjiUslugobiorcy" type="KanalyKomunikacjiUslugobiorcyMT" minOccurs="0"/>
    <xs:element name="wynikWeryfikacjiZbioruRegul" type="WynikWeryfikacjiZbioruRegulMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="PotwierdzenieOperacjiZapisuMT"><xs:sequence>
    <xs:element name="identyfikatorZadania" type="wsp:IdentyfikatorZadaniaMT" minOccurs="0"/>
    <xs:element name="wynikZapisuSkierowania" type="WynikZapisuSkierowaniaMT" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="KomentarzDoSkierowaniaMT"><xs:sequence>
    <xs:element name="identyfikatorPracownikaPodmiotu" type="wsp:IdentyfikatorPracownikaMedycznegoOIDMT"/>
    <xs:element name="dataWprowadzeniaDoSystemu" type="xs:dateTime"/>
    <xs:element name="trescKomentarza" type="TrescKomentarzaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="KomentarzeDoSkierowaniaMT"><xs:sequence>
    <xs:element name="komentarze" type="KomentarzDoSkierowaniaMT" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="SkierowanieIWynikWeryfikacjiDoOdczytuMT"><xs:sequence>
    <xs:element name="dokumentSkierowania" type="DokumentSkierowaniaMT"/>
    <xs:element name="statusSkierowania" type="StatusSkierowaniaEnumMT"/>
    <xs:element name="wynikWeryfikacjiSkierowania" type="WynikWeryfikacjiZbioruRegulMT"/>
    <xs:element name="komentarze" type="KomentarzeDoSkierowaniaMT" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="SkierowanieIWynikWeryfikacjiDoRealizacjiMT"><xs:sequence>
    <xs:element name="dokumentSkierowania" type="DokumentSkierowaniaMT"/>
    <xs:element name="statusSkierowania" type="StatusSkierowaniaEnumMT"/>
    <xs:element name="wynikWeryfikacjiSkierowania" type="WynikWeryfikacjiZbioruRegulMT"/>
    <xs:element name="komentarze" type="KomentarzeDoSkierowaniaMT" minOccurs="0"/>
    <xs:element name="kluczSkierowania" type="KluczSkierowaniaMT"/></xs:sequence></xs:complexType>
)";

// The request and response elements of the ten operations in use (their
// fields unqualified) and the fault detail.
const char* kWsSchema = R"(
  <xs:complexType name="ZapisDokumentuSkierowaniaRequest"><xs:sequence>
    <xs:element name="dokumentSkierowania" type="mt:DokumentSkierowaniaMT" minOccurs="0"/>
    <xs:element name="identyfikatorZadania" type="wsp:IdentyfikatorZadaniaMT" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="ZapisDokumentuSkierowaniaResponse"><xs:sequence>
    <xs:element name="potwierdzenieOperacjiZapisu" type="mt:PotwierdzenieOperacjiZapisuMT" minOccurs="0"/>
    <xs:element name="wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDanychDostepowychSkierowaniaRequest"><xs:sequence>
    <xs:element name="numerSkierowania" type="mt:NumerSkierowaniaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDanychDostepowychSkierowaniaResponse"><xs:sequence>
    <xs:element name="daneDostepoweSkierowania" type="mt:KluczIKodSkierowaniaMT" minOccurs="0"/>
    <xs:element name="wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDokumentuSkierowaniaRequest"><xs:sequence>
    <xs:element name="numerSkierowania" type="mt:NumerSkierowaniaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDokumentuSkierowaniaResponse"><xs:sequence>
    <xs:element name="skierowanieIWynikWeryfikacjiDoOdczytu" type="mt:SkierowanieIWynikWeryfikacjiDoOdczytuMT" minOccurs="0"/>
    <xs:element name="wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="ZapisDokumentuAnulowaniaSkierowaniaRequest"><xs:sequence>
    <xs:element name="dokumentAnulowaniaSkierowania" type="mt:DokumentAnulowaniaSkierowaniaMT"/>
    <xs:element name="numerSkierowania" type="mt:NumerSkierowaniaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="ZapisDokumentuAnulowaniaSkierowaniaResponse"><xs:sequence>
    <xs:element name="wynikWeryfikacjiZbioruRegulDokumentuAnulowania" type="mt:WynikWeryfikacjiZbioruRegulMT" minOccurs="0"/>
    <xs:element name="wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDokumentuSkierowaniaDoRealizacjiRequest"><xs:sequence>
    <xs:element name="kluczSkierowania" type="mt:KluczSkierowaniaMT" minOccurs="0"/>
    <xs:element name="kodSkierowania" type="mt:KodSkierowaniaMT" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDokumentuSkierowaniaDoRealizacjiResponse"><xs:sequence>
    <xs:element name="skierowanieIWynikWeryfikacjiDoRealizacji" type="mt:SkierowanieIWynikWeryfikacjiDoRealizacjiMT" minOccurs="0"/>
    <xs:element name="wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest"><xs:sequence>
    <xs:element name="kluczSkierowania" type="mt:KluczSkierowaniaMT"/>
    <xs:element name="trescKomentarza" type="mt:TrescKomentarzaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="PrzyjecieDoRealizacjiSkierowaniaRequest"><xs:sequence>
    <xs:element name="kluczSkierowania" type="mt:KluczSkierowaniaMT"/>
    <xs:element name="trescKomentarza" type="mt:TrescKomentarzaMT" minOccurs="0"/>
    <xs:element name="czyRealizacjaRefundowana" type="xs:boolean"/></xs:sequence></xs:complexType>
  <xs:complexType name="PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest"><xs:sequence>
    <xs:element name="numerSkierowania" type="mt:NumerSkierowaniaMT"/>
    <xs:element name="trescKomentarza" type="mt:TrescKomentarzaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="RezygnacjaZRealizacjiSkierowaniaRequest"><xs:sequence>
    <xs:element name="numerSkierowania" type="mt:NumerSkierowaniaMT"/>
    <xs:element name="trescKomentarza" type="mt:TrescKomentarzaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="ZakonczenieRealizacjiSkierowaniaRequest"><xs:sequence>
    <xs:element name="numerSkierowania" type="mt:NumerSkierowaniaMT"/>
    <xs:element name="trescKomentarza" type="mt:TrescKomentarzaMT" minOccurs="0"/>
    <xs:element name="identyfikatorPlatnika" type="mt:IdentyfikatorPlatnikaMT" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="SamWynik"><xs:sequence><xs:element name="wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
)";

// Pairs of a global element's name and the type in kWsSchema that describes it. The element name
// is the operation with a capital first letter plus Request or Response, so
// zapisDokumentuSkierowania gives ZapisDokumentuSkierowaniaRequest. Five operations answer with
// nothing but a result, and their responses share the type SamWynik. A further operation needs
// both of its elements here and the types they name in kWsSchema; a type without a pair here
// declares no element.
const char* const kElements[][2] = {
    {"ZapisDokumentuSkierowaniaRequest", "ZapisDokumentuSkierowaniaRequest"},
    {"ZapisDokumentuSkierowaniaResponse", "ZapisDokumentuSkierowaniaResponse"},
    {"OdczytDanychDostepowychSkierowaniaRequest", "OdczytDanychDostepowychSkierowaniaRequest"},
    {"OdczytDanychDostepowychSkierowaniaResponse", "OdczytDanychDostepowychSkierowaniaResponse"},
    {"OdczytDokumentuSkierowaniaRequest", "OdczytDokumentuSkierowaniaRequest"},
    {"OdczytDokumentuSkierowaniaResponse", "OdczytDokumentuSkierowaniaResponse"},
    {"ZapisDokumentuAnulowaniaSkierowaniaRequest", "ZapisDokumentuAnulowaniaSkierowaniaRequest"},
    {"ZapisDokumentuAnulowaniaSkierowaniaResponse", "ZapisDokumentuAnulowaniaSkierowaniaResponse"},
    {"OdczytDokumentuSkierowaniaDoRealizacjiRequest", "OdczytDokumentuSkierowaniaDoRealizacjiRequest"},
    {"OdczytDokumentuSkierowaniaDoRealizacjiResponse", "OdczytDokumentuSkierowaniaDoRealizacjiResponse"},
    {"OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest", "OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest"},
    {"OdmowaPrzyjeciaDoRealizacjiSkierowaniaResponse", "SamWynik"},
    {"PrzyjecieDoRealizacjiSkierowaniaRequest", "PrzyjecieDoRealizacjiSkierowaniaRequest"},
    {"PrzyjecieDoRealizacjiSkierowaniaResponse", "SamWynik"},
    {"PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest",
     "PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest"},
    {"PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaResponse", "SamWynik"},
    {"RezygnacjaZRealizacjiSkierowaniaRequest", "RezygnacjaZRealizacjiSkierowaniaRequest"},
    {"RezygnacjaZRealizacjiSkierowaniaResponse", "SamWynik"},
    {"ZakonczenieRealizacjiSkierowaniaRequest", "ZakonczenieRealizacjiSkierowaniaRequest"},
    {"ZakonczenieRealizacjiSkierowaniaResponse", "SamWynik"},
};

// The set, compiled on first use.
P1SchemaSet& Loaded()
{
    // The initialiser of a static local runs once, even when several threads arrive together, and
    // runs again on the next call if it throws. The lambda captures nothing and depends only on
    // the directory it is given and on constants of this file.
    static P1SchemaSet schemas([](const fs::path& tmp) {
        const fs::path wspolne = tmp / "wspolne.xsd";
        const fs::path kontekst = tmp / "kontekst.xsd";
        const fs::path mt = tmp / "skierowanie.xsd";
        const fs::path ws = tmp / "ObslugaSkierowania-types.xsd";
        // The shared schemas as published, in the namespaces of this version.
        std::ofstream(wspolne, std::ios::binary)
            << ReplacedAll(SchemaFileText(Published() / "erecepta" / "wspolne.xsd"), "v20170510", "v20180509");
        // The published file refers to the utility schema by a path relative to its own directory,
        // which would not lead there from the temporary one, so it is replaced by the full
        // location under Published(). The quotes are part of the searched text, so the whole
        // attribute value is exchanged. The version is replaced first, in the inner call, so the
        // inserted path cannot be altered by it.
        std::ofstream(kontekst, std::ios::binary) << ReplacedAll(
            ReplacedAll(SchemaFileText(Published() / "erecepta" / "kontekst.xsd"), "v20170510", "v20180509"),
            "\"../wspolne/oasis-200401-wss-wssecurity-utility-1.0.xsd\"",
            "\"" + (Published() / "wspolne" / "oasis-200401-wss-wssecurity-utility-1.0.xsd").string() + "\"");
        // The default namespace is the target namespace, which lets kMtSchema name its own types
        // without a prefix, while wsp: leads to the common types. The import comes before the text
        // block because XSD requires imports ahead of definitions. With qualified local elements,
        // the tresc inside a dokumentSkierowania must be in the mt namespace even though the
        // dokumentSkierowania of a save request has no namespace.
        std::ofstream(mt, std::ios::binary)
            << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kMt << "\" xmlns=\"" << kMt
            << "\" xmlns:wsp=\"" << kWsp << "\" elementFormDefault=\"qualified\"><xs:import namespace=\"" << kWsp
            << "\" schemaLocation=\"" << wspolne.string() << "\"/>" << kMtSchema << "</xs:schema>";
        {
            // The inner block closes the stream, so the file is complete on disk before its path
            // is returned.
            std::ofstream out(ws, std::ios::binary);
            // There is no default namespace here, so the service's own types are referred to with
            // ns:. Local elements are unqualified: a numerSkierowania directly under a request has
            // no namespace, and the one nested in it is in mt. The types in kWsSchema use only
            // wspolne and mt; the context and SOAP envelope schemas are imported so that the set
            // also knows the call header and the envelope around the body.
            out << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kWs << "\" xmlns:ns=\"" << kWs
                << "\" xmlns:mt=\"" << kMt << "\" xmlns:wsp=\"" << kWsp << "\" xmlns:w=\""
                << "http://csioz.gov.pl/p1/wyjatki/mt/v20180509\" elementFormDefault=\"unqualified\">"
                << "<xs:import namespace=\"" << kWsp << "\" schemaLocation=\"" << wspolne.string() << "\"/>"
                << "<xs:import namespace=\"" << kMt << "\" schemaLocation=\"" << mt.string() << "\"/>"
                << "<xs:import namespace=\"" << kKontekst << "\" schemaLocation=\"" << kontekst.string() << "\"/>"
                << "<xs:import namespace=\"" << kSoapEnvelopeNamespace << "\" schemaLocation=\"" << kSoapEnvelopeXsd
                << "\"/>";
            // Each pair becomes one global element, for example
            // OdmowaPrzyjeciaDoRealizacjiSkierowaniaResponse of type ns:SamWynik. Elements and
            // types have separate name spaces in XSD, so a pair may use the same name twice.
            for (const auto& e : kElements)
                out << "<xs:element name=\"" << e[0] << "\" type=\"ns:" << e[1] << "\"/>";
            // The types may follow the elements that use them, as XSD does not fix the order of
            // global declarations. Every response type requires wynik as its last field and leaves
            // any other field optional, so a reply carrying only an error result is still valid.
            // In a save request both the document and the task identifier are optional, and the
            // schema accepts either, both or neither.
            out << kWsSchema << "</xs:schema>";
        }
        // The other three files are found from this one through the schemaLocation of its imports,
        // so they must stay where they were written until the set has been read.
        return ws;
    });
    return schemas;
}

} // namespace

// The root must be a globally declared element, such as those listed in kElements. kMtSchema
// declares only types, so a fragment like KluczSkierowaniaMT can be checked only as part of a
// request or response.
std::vector<std::string> ValidateSkierowanieElement(const std::string& elementXml)
{
    return ValidateP1ElementWith(Loaded(), elementXml);
}

// The context namespace is passed along because the call header is declared there and not in the
// service's own namespaces. Operations outside kElements, such as weryfikacjaDokumentuSkierowania,
// have no body element declared in this set.
std::vector<std::string> ValidateSkierowanieEnvelope(const std::string& envelope)
{
    return ValidateP1EnvelopeWith(Loaded(), envelope, kKontekst);
}

} // namespace qel::test
