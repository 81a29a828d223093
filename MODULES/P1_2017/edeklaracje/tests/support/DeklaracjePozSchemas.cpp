/*
 * Builds, in a temporary directory, a set of XML schemas for the e-declaration service and checks
 * XML elements and SOAP envelopes against it. The common, context and exception schemas are
 * published e-prescription texts with their version and some names rewritten, while the
 * declaration types and the request and response elements come from the string literals here.
 * Loaded() writes the files and holds the set in one static object, which both validating
 * functions share, so the first of them to run pays for the building. The two functions about the
 * published WSDL only deal with its path and never touch that set.
 */
#include "support/DeklaracjePozSchemas.h"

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
// An absolute path from the xmltooling installation, so the schema set depends on that file being
// present on the machine that runs the tests.
constexpr const char* kSoapEnvelopeXsd = "/usr/share/xml/xmltooling/soap-envelope.xsd";
// Each namespace must equal, character for character, the target namespace of the schema imported
// under it, because XSD rejects an import whose namespace differs from the loaded document's.
constexpr const char* kWs = "http://csioz.gov.pl/p1/eDeklaracjaPoz/ws/v20190820";
constexpr const char* kMt = "http://csioz.gov.pl/p1/eDeklaracjaPoz/mt/v20190820";
// The three shared namespaces carry v20180509, the version that Loaded() writes over v20170510 in
// the published texts. Changing the version here means changing it in those replacements too.
constexpr const char* kWsp = "http://csioz.gov.pl/p1/wspolne/mt/v20180509";
constexpr const char* kKontekst = "http://csioz.gov.pl/p1/kontekst/mt/v20180509";
constexpr const char* kWyjatki = "http://csioz.gov.pl/p1/wyjatki/mt/v20180509";

// Root of the published e-prescription schemas, taken from the directory compiled in as
// QEL_SCHEMAS_DIR. The files are read from here and their changed copies are written elsewhere.
fs::path Published() { return fs::path(QEL_SCHEMAS_DIR) / "p1" / "erecepta-ws"; }

// What the service adds to the common types: paging and its sort direction,
// the issuing provider's identifier.
const char* kWspolneDodane = R"(
  <xs:simpleType name="KierunekSortowaniaEnumMT"><xs:restriction base="xs:string">
    <xs:enumeration value="ROSNACO"/><xs:enumeration value="MALEJACO"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="rozmiarStrony"><xs:restriction base="xs:unsignedInt"/></xs:simpleType>
  <xs:complexType name="ParametryStronicowaniaMT"><xs:sequence>
    <xs:element name="rozmiarStrony" type="rozmiarStrony"/>
    <xs:element name="numerStrony" type="xs:unsignedInt"/>
    <xs:element name="kierunekSortowania" type="KierunekSortowaniaEnumMT"/>
    <xs:element name="czyPodacLiczbeRek" type="xs:boolean" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="IdentyfikatorPodmiotuMedycznegoOIDMT"><xs:complexContent>
    <xs:extension base="IdentyfikatorOIDMT"><xs:sequence/></xs:extension></xs:complexContent></xs:complexType>
)";

// The declaration types from the tables (elementFormDefault qualified).
const char* kMtSchema = R"(
  <xs:simpleType name="NumerDeklaracjiPozUUID"><xs:restriction base="xs:string"/></xs:simpleType>
  <xs:simpleType name="TrescKomentarzaAnulowaniaMT"><xs:restriction base="xs:string"/></xs:simpleType>
  <xs:simpleType name="StatusDeklaracjiEnumMT"><xs:restriction base="xs:string">
    <xs:enumeration value="ANULOWANA"/><xs:enumeration value="WYGASLA"/><xs:enumeration value="WYCOFANA"/>
    <xs:enumeration value="WYSTAWIONA"/><xs:enumeration value="ZAAKCEPTOWANA"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="typDeklaracji"><xs:restriction base="xs:string">
    <xs:enumeration value="LEKARZ"/><xs:enumeration value="PIELEGNIARKA_PIELEGNIARZ"/>
    <xs:enumeration value="POLOZNA_POLOZNY"/></xs:restriction></xs:simpleType>
  <xs:complexType name="eDekPozMT"><xs:sequence>
    <xs:element name="tresc" type="xs:base64Binary" minOccurs="0"/>
    <xs:element name="status" type="StatusDeklaracjiEnumMT" minOccurs="0"/>
    <xs:element name="TrescKomentarzaAnulowaniaMT" type="xs:string" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="AnulowanieDeklaracjiMT"><xs:sequence>
    <xs:element name="numerDeklaracji" type="NumerDeklaracjiPozUUID"/>
    <xs:element name="TrescKomentarzaAnulowaniaMT" type="TrescKomentarzaAnulowaniaMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="KryteriaWyszukiwaniaDeklaracjiMT"><xs:sequence>
    <xs:element name="dataWystawieniaOd" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="dataWystawieniaDo" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="typDeklaracji" type="typDeklaracji" minOccurs="0"/>
    <xs:element name="statusDeklaracji" type="StatusDeklaracjiEnumMT" minOccurs="0"/>
    <xs:element name="idUslugobiorcy" type="wsp:IdentyfikatorUslugobiorcyOIDMT" minOccurs="0"/>
    <xs:element name="parametryStronicowania" type="wsp:ParametryStronicowaniaMT" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="WynikWyszukiwaniaDeklaracjiUslugobiorcyMT"><xs:sequence>
    <xs:element name="numerDeklaracji" type="NumerDeklaracjiPozUUID"/>
    <xs:element name="statusDeklaracji" type="StatusDeklaracjiEnumMT"/>
    <xs:element name="dataWystawieniaDeklaracji" type="xs:dateTime"/>
    <xs:element name="typDeklaracji" type="typDeklaracji"/>
    <xs:element name="identyfikatorPodmiotuWystawcy" type="wsp:IdentyfikatorPodmiotuMedycznegoOIDMT" minOccurs="0"/>
    <xs:element name="identyfikatorPracownikaWystawcy" type="wsp:IdentyfikatorPracownikaMedycznegoOIDMT" minOccurs="0"/>
    <xs:element name="podmiotNazwa" type="xs:string" minOccurs="0"/>
    <xs:element name="wystawcaNazwa" type="xs:string" minOccurs="0"/>
    <xs:element name="TrescKomentarzaAnulowaniaMT" type="TrescKomentarzaAnulowaniaMT" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="WynikiWyszukiwaniaDeklaracjiUslugobiorcyMT"><xs:sequence>
    <xs:element name="wynikWyszukiwaniaDeklaracjiUslugobiorcy" type="WynikWyszukiwaniaDeklaracjiUslugobiorcyMT"
                minOccurs="0" maxOccurs="unbounded"/>
    <xs:element name="naStronie" type="xs:int" minOccurs="0"/>
    <xs:element name="liczbaStron" type="xs:int" minOccurs="0"/>
    <xs:element name="liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania" type="xs:int" minOccurs="0"/>
  </xs:sequence></xs:complexType>
)";

// The request and response elements (their fields unqualified) and the fault detail.
const char* kWsSchema = R"(
  <xs:complexType name="RealizacjaDeklaracjiPozRequest"><xs:sequence>
    <xs:element name="NumerDeklaracjiPozUUID" type="mt:NumerDeklaracjiPozUUID"/></xs:sequence></xs:complexType>
  <xs:complexType name="SamWynik"><xs:sequence>
    <xs:element name="Wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdmowaRealizacjiDeklaracjiPozRequest"><xs:sequence>
    <xs:element name="AnulowanieDeklaracji" type="mt:AnulowanieDeklaracjiMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytSzczegolowDeklaracjiPozResponse"><xs:sequence>
    <xs:element name="eDekPoz" type="mt:eDekPozMT" minOccurs="0"/>
    <xs:element name="Wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDeklaracjiPozRequest"><xs:sequence>
    <xs:element name="KryteriaWyszukiwaniaDeklaracji" type="mt:KryteriaWyszukiwaniaDeklaracjiMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="OdczytDeklaracjiPozResponse"><xs:sequence>
    <xs:element name="WynikiWyszukiwaniaDeklaracjiUslugobiorcy" type="mt:WynikiWyszukiwaniaDeklaracjiUslugobiorcyMT"
                minOccurs="0"/>
    <xs:element name="Wynik" type="wsp:WynikMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="BledyOperacji"><xs:sequence>
    <xs:element name="blad" type="w:BladMT"/></xs:sequence></xs:complexType>
)";

// Pairs of global element name and the complex type in kWsSchema that it uses. Types are shared
// where the content is the same: both replies that carry only Wynik use SamWynik, and the details
// request reuses RealizacjaDeklaracjiPozRequest because each holds just the declaration number. A
// type name missing from kWsSchema would leave an unresolved reference. XML names are
// case-sensitive, so bledyOperacji and its type BledyOperacji are different names.
const char* const kElements[][2] = {
    {"RealizacjaDeklaracjiPozRequest", "RealizacjaDeklaracjiPozRequest"},
    {"RealizacjaDeklaracjiPozResponse", "SamWynik"},
    {"OdmowaRealizacjiDeklaracjiPozRequest", "OdmowaRealizacjiDeklaracjiPozRequest"},
    {"OdmowaRealizacjiDeklaracjiPozResponse", "SamWynik"},
    {"OdczytSzczegolowDeklaracjiPozRequest", "RealizacjaDeklaracjiPozRequest"},
    {"OdczytSzczegolowDeklaracjiPozResponse", "OdczytSzczegolowDeklaracjiPozResponse"},
    {"OdczytDeklaracjiPozRequest", "OdczytDeklaracjiPozRequest"},
    {"OdczytDeklaracjiPozResponse", "OdczytDeklaracjiPozResponse"},
    {"bledyOperacji", "BledyOperacji"},
};

P1SchemaSet& Loaded()
{
    // A function-local static is constructed once, on the first call, even with several threads.
    // If construction throws, the next call tries again.
    static P1SchemaSet schemas([](const fs::path& tmp) {
        const fs::path wspolnePubl = tmp / "wspolne-opublikowane.xsd";
        const fs::path wspolne = tmp / "wspolne.xsd";
        const fs::path kontekst = tmp / "kontekst.xsd";
        const fs::path wyjatki = tmp / "wyjatki.xsd";
        const fs::path mt = tmp / "eDeklaracjaPoz.xsd";
        const fs::path ws = tmp / "ObslugaDeklaracjiPoz-types.xsd";
        // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
        // closed before the next step. The same holds for the other one-statement writes below.
        std::ofstream(wspolnePubl, std::ios::binary)
            << ReplacedAll(SchemaFileText(Published() / "erecepta" / "wspolne.xsd"), "v20170510", "v20180509");
        // A wrapper with the same target namespace, because xs:include, unlike xs:import, merges
        // definitions only within one namespace. The default xmlns is that namespace too, so the
        // added types can name the included IdentyfikatorOIDMT without a prefix.
        std::ofstream(wspolne, std::ios::binary)
            << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kWsp << "\" xmlns=\"" << kWsp
            << "\" elementFormDefault=\"qualified\"><xs:include schemaLocation=\"" << wspolnePubl.string() << "\"/>"
            << kWspolneDodane << "</xs:schema>";
        // The published text imports the wssecurity utility schema by a relative path, which would
        // not resolve from the temporary directory, so the whole quoted value is replaced by the
        // full path under Published().
        std::ofstream(kontekst, std::ios::binary) << ReplacedAll(
            ReplacedAll(SchemaFileText(Published() / "erecepta" / "kontekst.xsd"), "v20170510", "v20180509"),
            "\"../wspolne/oasis-200401-wss-wssecurity-utility-1.0.xsd\"",
            "\"" + (Published() / "wspolne" / "oasis-200401-wss-wssecurity-utility-1.0.xsd").string() + "\"");
        // Besides the version, the erecepta segment is dropped from the URNs: a value beginning
        // urn:csioz:p1:erecepta: then begins urn:csioz:p1: and keeps its ending.
        std::ofstream(wyjatki, std::ios::binary)
            << ReplacedAll(ReplacedAll(SchemaFileText(Published() / "erecepta" / "wyjatki.xsd"), "v20170510", "v20180509"),
                        "urn:csioz:p1:erecepta:", "urn:csioz:p1:");
        // Unprefixed type names in kMtSchema resolve to this schema's own namespace and wsp: to
        // the common types. With the qualified form, the fields inside a declaration type must
        // carry the namespace in a validated document.
        std::ofstream(mt, std::ios::binary)
            << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kMt << "\" xmlns=\"" << kMt
            << "\" xmlns:wsp=\"" << kWsp << "\" elementFormDefault=\"qualified\"><xs:import namespace=\"" << kWsp
            << "\" schemaLocation=\"" << wspolne.string() << "\"/>" << kMtSchema << "</xs:schema>";
        {
            // The block closes this named stream before the path is returned. Without it, the end
            // of the file could still be in the buffer when the path is handed back.
            std::ofstream out(ws, std::ios::binary);
            // The unqualified form applies to this schema's own local elements:
            // KryteriaWyszukiwaniaDeklaracji stands in no namespace, while the criteria inside it
            // are in the mt one. There is no default xmlns, so own types need the ns: prefix.
            // kWsSchema refers to nothing from the context or SOAP namespaces; those imports bring
            // their declarations into the same set.
            out << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kWs << "\" xmlns:ns=\"" << kWs
                << "\" xmlns:mt=\"" << kMt << "\" xmlns:wsp=\"" << kWsp << "\" xmlns:w=\"" << kWyjatki
                << "\" elementFormDefault=\"unqualified\">"
                << "<xs:import namespace=\"" << kWsp << "\" schemaLocation=\"" << wspolne.string() << "\"/>"
                << "<xs:import namespace=\"" << kMt << "\" schemaLocation=\"" << mt.string() << "\"/>"
                << "<xs:import namespace=\"" << kWyjatki << "\" schemaLocation=\"" << wyjatki.string() << "\"/>"
                << "<xs:import namespace=\"" << kKontekst << "\" schemaLocation=\"" << kontekst.string() << "\"/>"
                << "<xs:import namespace=\"" << kSoapEnvelopeNamespace << "\" schemaLocation=\"" << kSoapEnvelopeXsd
                << "\"/>";
            // The second row, for example, gives an element RealizacjaDeklaracjiPozResponse of
            // type ns:SamWynik. These must follow the imports, but may precede the types they
            // name, since XSD allows forward references.
            for (const auto& e : kElements)
                out << "<xs:element name=\"" << e[0] << "\" type=\"ns:" << e[1] << "\"/>";
            out << kWsSchema << "</xs:schema>";
        }
        // The service schema is the entry point: the other files are reached from it,
        // wspolne-opublikowane.xsd through the include in wspolne.xsd.
        return ws;
    });
    return schemas;
}

} // namespace

// Only composes the path, whether or not the file exists.
std::string PublikowaneDefinicjeDeklaracjiPoz()
{
    return (fs::path(QEL_SCHEMAS_DIR) / "p1" / "edeklaracje" / "ObslugaDeklaracjiPoz.wsdl").string();
}

// A missing file gives false, but another file system error, such as a denied directory, throws
// from fs::exists.
bool SaPublikowaneDefinicjeDeklaracjiPoz() { return fs::exists(PublikowaneDefinicjeDeklaracjiPoz()); }

// Takes a bare element, without an envelope. An exception from building the schema set surfaces
// here or in the envelope check, whichever runs first.
std::vector<std::string> ValidateDeklaracjaPozElement(const std::string& elementXml)
{
    return ValidateP1ElementWith(Loaded(), elementXml);
}

// The context namespace is passed along because the call context in an envelope belongs to a
// different schema from the request in its body.
std::vector<std::string> ValidateDeklaracjaPozEnvelope(const std::string& envelope)
{
    return ValidateP1EnvelopeWith(Loaded(), envelope, kKontekst);
}

} // namespace qel::test
