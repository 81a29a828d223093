/*
 * Validates XML of the e-prescription service against its schemas, and reads SOAP actions and
 * operation names out of its WSDL. The validators share one schema set held in a function static.
 * Its callback writes three files into the directory it is given: two wrappers that include a
 * published schema and add types to it, and the schema lifted out of the WSDL with its imports
 * pointed at those wrappers. The path of the third file is what the callback returns. The WSDL
 * readers stand apart from this: they parse the description anew on each call and give an empty
 * result when it cannot be read, where the schema builder throws.
 */
#include "support/P1ServiceSchemas.h"
#include "QelXmlText.h"

#include "support/P1SchemaSet.h"

#include "QelSoap.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace qel::test {

namespace {

namespace fs = std::filesystem;

// Namespace names are compared as exact strings with those in the parsed files. kWsp and kMt are
// also written as the targetNamespace of the generated wrappers, and an xs:include does not accept
// a schema with a different target namespace, so they must match wspolne.xsd and recepta.xsd to
// the letter.
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kWsdl = "http://schemas.xmlsoap.org/wsdl/";
// An absolute path outside QEL_SCHEMAS_DIR: the machine that runs the tests needs this file there
// for the envelope's declarations to be in the set.
constexpr const char* kSoapEnvelopeXsd = "/usr/share/xml/xmltooling/soap-envelope.xsd";
constexpr const char* kWs = "http://csioz.gov.pl/p1/erecepta/ws/v20170510";
constexpr const char* kMt = "http://csioz.gov.pl/p1/erecepta/mt/v20170510";
constexpr const char* kWsp = "http://csioz.gov.pl/p1/wspolne/mt/v20170510";
constexpr const char* kKontekst = "http://csioz.gov.pl/p1/kontekst/mt/v20170510";

// unique_ptr skips the deleter for a null pointer, so the result of a failed parse can be held in
// a DocPtr and then tested. Nodes die with their document, which is why the functions below return
// strings and not nodes.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Matches by namespace name and local name, so the prefix a file uses does not matter. Null, text
// and comment nodes and elements without a namespace give false, which lets the loops below step
// over the whitespace between elements.
bool Is(xmlNode* n, const char* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && Text(n->ns->href) == ns && Text(n->name) == name;
}

fs::path Dir() { return fs::path(QEL_SCHEMAS_DIR) / "p1" / "erecepta-ws" / "erecepta"; }

// xmlGetNoNsProp returns a copy that the caller owns, hence the xmlFree once the text is in a
// std::string.
std::string Attr(xmlNode* n, const char* name)
{
    xmlChar* v = xmlGetNoNsProp(n, BAD_CAST name);
    std::string out = Text(v);
    xmlFree(v);
    return out;
}

// The additions written from the service's message tables for what the
// published set lacks: wspolne gains the paging parameters, mt the extended
// search's types, ws its request and response.
const char* kWspolneExtra = R"(
  <xs:simpleType name="KierunekSortowaniaEnumMT"><xs:restriction base="xs:string">
    <xs:enumeration value="ROSNACO"/><xs:enumeration value="MALEJACO"/></xs:restriction></xs:simpleType>
  <xs:complexType name="ParametryStronicowaniaMT"><xs:sequence>
    <xs:element name="rozmiarStrony" type="xs:unsignedInt"/>
    <xs:element name="numerStrony" type="xs:unsignedInt"/>
    <xs:element name="kierunekSortowania" type="KierunekSortowaniaEnumMT"/>
    <xs:element name="czyPodacLiczbeRek" type="xs:boolean"/>
  </xs:sequence></xs:complexType>)";

// Unprefixed type names resolve to the wrapper's default namespace, kMt, and wsp: to the common
// types. StatusReceptyEnumMT, NumerReceptyOIDMT and PrzyczynaZablokowaniaReceptyEnumMT are not
// defined here and have to come from the included recepta.xsd, while wsp:ParametryStronicowaniaMT
// comes from kWspolneExtra. The complex types are sequences, so the order of their elements is
// itself a rule.
const char* kMtExtra = R"(
  <xs:simpleType name="RodzajLekuEnumMT"><xs:restriction base="xs:string">
    <xs:enumeration value="GOTOWY"/><xs:enumeration value="RECEPTUROWY"/><xs:enumeration value="SSSPZ"/>
    <xs:enumeration value="WYROB_MEDYCZNY"/></xs:restriction></xs:simpleType>
  <xs:complexType name="UprawnieniaDodatkoweMT"><xs:sequence>
    <xs:element name="uprawnienieDodatkowe" type="xs:string" minOccurs="0"/></xs:sequence></xs:complexType>
  <xs:complexType name="DaneDokumentuRealizacjiReceptyMT"><xs:sequence>
    <xs:element name="dataWystawieniaDokumentuRealizacji" type="xs:dateTime"/>
    <xs:element name="identyfikatorOpakowaniaLeku" type="xs:string" minOccurs="0"/>
    <xs:element name="iloscLeku" type="xs:decimal" minOccurs="0"/>
    <xs:element name="nazwaWydanegoLeku" type="xs:string" minOccurs="0"/>
    <xs:element name="wielkoscOpakowania" type="xs:string" minOccurs="0"/>
    <xs:element name="poziomOdplatnosciRealizacjiRecepty" type="xs:string" minOccurs="0"/>
    <xs:element name="uprawnieniaDodatkowe" type="UprawnieniaDodatkoweMT" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="RozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcyMT"><xs:sequence>
    <xs:element name="dataWystawieniaReceptyDo" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="dataWystawieniaReceptyOd" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="idUslugobiorcy" type="wsp:IdentyfikatorUslugobiorcyOIDMT"/>
    <xs:element name="nazwaLeku" type="xs:string" minOccurs="0"/>
    <xs:element name="numerRecepty" type="NumerReceptyOIDMT" minOccurs="0"/>
    <xs:element name="statusRecepty" type="StatusReceptyEnumMT" minOccurs="0"/>
    <xs:element name="parametryStronicowania" type="wsp:ParametryStronicowaniaMT" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT"><xs:sequence>
    <xs:element name="dataWystawieniaRecepty" type="xs:dateTime"/>
    <xs:element name="dataPierwszegoWydaniaLeku" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="dataRealizacjiOd" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="dataRealizacjiDo" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="identyfikatorOpakowaniaLeku" type="xs:string" minOccurs="0"/>
    <xs:element name="iloscLeku" type="xs:decimal" minOccurs="0"/>
    <xs:element name="kluczRecepty" type="xs:string"/>
    <xs:element name="nazwaPrzepisanegoLeku" type="xs:string" minOccurs="0"/>
    <xs:element name="numerRecepty" type="NumerReceptyOIDMT"/>
    <xs:element name="przyczynaZablokowaniaRecepty" type="PrzyczynaZablokowaniaReceptyEnumMT" minOccurs="0"/>
    <xs:element name="rodzajLeku" type="RodzajLekuEnumMT"/>
    <xs:element name="statusMozliwosciRealizacjiRecepty" type="xs:boolean" minOccurs="0"/>
    <xs:element name="statusRecepty" type="StatusReceptyEnumMT"/>
    <xs:element name="wielkoscOpakowania" type="xs:string" minOccurs="0"/>
    <xs:element name="poziomOdplatnosciRecepty" type="xs:string" minOccurs="0"/>
    <xs:element name="daneDokumentuRealizacjiRecepty" type="DaneDokumentuRealizacjiReceptyMT" minOccurs="0" maxOccurs="unbounded"/>
    <xs:element name="uprawnieniaDodatkowe" type="UprawnieniaDodatkoweMT" minOccurs="0" maxOccurs="unbounded"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="WynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT"><xs:sequence>
    <xs:element name="wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy" type="WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT" minOccurs="0" maxOccurs="unbounded"/>
    <xs:element name="liczbaDokumentow" type="xs:int" minOccurs="0"/>
  </xs:sequence></xs:complexType>)";

// The prefixes xs, ns, r and wsp are not declared in this fragment. They must be bound on the
// WSDL's schema element or on one of its ancestors, from which WsSchema carries them over.
const char* kWsExtra = R"(
  <xs:element name="RozszerzoneWyszukiwanieReceptUslugobiorcyRequest" type="ns:RozszerzoneWyszukiwanieReceptUslugobiorcyRequest"/>
  <xs:complexType name="RozszerzoneWyszukiwanieReceptUslugobiorcyRequest"><xs:sequence>
    <xs:element name="rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy" type="r:RozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcyMT"/>
  </xs:sequence></xs:complexType>
  <xs:element name="RozszerzoneWyszukiwanieReceptUslugobiorcyResponse" type="ns:RozszerzoneWyszukiwanieReceptUslugobiorcyResponse"/>
  <xs:complexType name="RozszerzoneWyszukiwanieReceptUslugobiorcyResponse"><xs:sequence>
    <xs:element name="wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy" type="r:WynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT" minOccurs="0"/>
    <xs:element name="wynik" type="wsp:WynikMT"/>
  </xs:sequence></xs:complexType>)";

std::string Dump(xmlDoc* doc)
{
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &text, &size);
    std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    return out;
}

// The ws schema out of the description, with its imports pointed at the
// files (or their extended forms) and the extended search appended.
std::string WsSchema(const fs::path& wspolne, const fs::path& recepta)
{
    const std::string wsdl = (Dir() / "ObslugaRecepty.wsdl").string();
    DocPtr doc(xmlReadFile(wsdl.c_str(), nullptr, XML_PARSE_NONET));
    if (!doc)
        throw std::runtime_error("cannot read " + wsdl);
    xmlNode* schema = nullptr;
    // The outer loop stops at the first types element that holds a schema, but the inner one runs
    // to its end, so of several schemas in that element the last is used.
    for (xmlNode* t = xmlDocGetRootElement(doc.get())->children; t && !schema; t = t->next)
        if (Is(t, kWsdl, "types"))
            for (xmlNode* s = t->children; s; s = s->next)
                if (Is(s, kXsd, "schema"))
                    schema = s;
    if (!schema)
        throw std::runtime_error("no schema in " + wsdl);
    // The schema becomes the root of a document of its own, since it is saved as a separate file;
    // the 1 asks for a deep copy.
    DocPtr out(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* copy = xmlDocCopyNode(schema, out.get(), 1);
    xmlDocSetRootElement(out.get(), copy);
    // Attribute values such as type="r:..." use prefixes that may be declared only on the WSDL's
    // outer elements, and the copy leaves those behind. Walking from the nearest ancestor outwards
    // and skipping prefixes already bound keeps the inner declaration when two ancestors declare
    // the same prefix.
    for (xmlNode* up = schema->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent)
        for (xmlNs* ns = up->nsDef; ns; ns = ns->next)
            if (ns->prefix && !xmlSearchNs(out.get(), copy, ns->prefix))
                xmlNewNs(copy, ns->href, ns->prefix);
    // The result is saved in another directory, so relative locations would no longer resolve;
    // each is rebuilt from Dir(). The two extended namespaces go to the wrappers instead, without
    // which the added types would not be found.
    for (xmlNode* n = copy->children; n; n = n->next)
        if (Is(n, kXsd, "import")) {
            const std::string target = Attr(n, "namespace");
            std::string location = (Dir() / Attr(n, "schemaLocation")).string();
            if (target == kWsp)
                location = wspolne.string();
            else if (target == kMt)
                location = recepta.string();
            xmlSetProp(n, BAD_CAST "schemaLocation", BAD_CAST location.c_str());
        }
    // The common types' extended form first: the other schemas' imports of
    // that namespace are then the same one.
    xmlNode* first = copy->children;
    // Both new imports are placed before the same original first node, so the order becomes common
    // types, envelope, then the rest.
    xmlNode* wsp = xmlNewNode(copy->ns, BAD_CAST "import");
    xmlSetProp(wsp, BAD_CAST "namespace", BAD_CAST kWsp);
    xmlSetProp(wsp, BAD_CAST "schemaLocation", BAD_CAST wspolne.string().c_str());
    xmlAddPrevSibling(first, wsp);
    xmlNode* env = xmlNewNode(copy->ns, BAD_CAST "import");
    xmlSetProp(env, BAD_CAST "namespace", BAD_CAST kSoapEnvelopeNamespace);
    xmlSetProp(env, BAD_CAST "schemaLocation", BAD_CAST kSoapEnvelopeXsd);
    xmlAddPrevSibling(first, env);
    std::string text = Dump(out.get());
    // The addition goes in as text just before the last closing tag. This relies on the WSDL
    // binding the schema namespace to the prefix xs; with another prefix the tag is not found and
    // the function throws.
    const std::size_t end = text.rfind("</xs:schema>");
    if (end == std::string::npos)
        throw std::runtime_error("unexpected schema text");
    text.insert(end, kWsExtra);
    return text;
}

// The set, compiled on first use.
P1SchemaSet& Loaded()
{
    // A function static is initialised once even with several threads calling. If its constructor
    // throws, it stays uninitialised and the next call tries again.
    static P1SchemaSet schemas([](const fs::path& tmp) {
        const fs::path wspolne = tmp / "wspolne-rozszerzone.xsd";
        const fs::path recepta = tmp / "recepta-rozszerzona.xsd";
        const fs::path ws = tmp / "ObslugaRecepty-types.xsd";
        {
            // The inner block closes the stream, so the file is complete on disk before its path
            // is put to use; the same holds for the two blocks below.
            std::ofstream out(wspolne, std::ios::binary);
            out << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kWsp << "\" xmlns=\"" << kWsp
                << "\" elementFormDefault=\"qualified\"><xs:include schemaLocation=\""
                << (Dir() / "wspolne.xsd").string() << "\"/>" << kWspolneExtra << "</xs:schema>";
        }
        {
            std::ofstream out(recepta, std::ios::binary);
            // xmlns:wsp is declared for the wsp: names in kMtExtra, and the import makes that
            // namespace's types available. elementFormDefault puts the local elements of the added
            // types in the kMt namespace.
            out << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kMt << "\" xmlns=\"" << kMt
                << "\" xmlns:wsp=\"" << kWsp << "\" elementFormDefault=\"qualified\">"
                << "<xs:import namespace=\"" << kWsp << "\" schemaLocation=\"" << wspolne.string() << "\"/>"
                << "<xs:include schemaLocation=\"" << (Dir() / "recepta.xsd").string() << "\"/>" << kMtExtra
                << "</xs:schema>";
        }
        {
            std::ofstream out(ws, std::ios::binary);
            out << WsSchema(wspolne, recepta);
        }
        return ws;
    });
    return schemas;
}

bool IsElement(xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

} // namespace

std::string ObslugaReceptyWsdl() { return (Dir() / "ObslugaRecepty.wsdl").string(); }

std::vector<std::string> ValidateP1Element(const std::string& elementXml)
{
    return ValidateP1ElementWith(Loaded(), elementXml);
}

std::vector<std::string> ValidateP1Envelope(const std::string& envelope)
{
    return ValidateP1EnvelopeWith(Loaded(), envelope, kKontekst);
}

// Goes from binding to operation to the nested extension element that carries soapAction. That
// element is matched by local name alone, so the namespace of the SOAP binding does not matter. An
// unreadable WSDL gives the same empty string as an unknown operation.
std::string WsdlSoapAction(const std::string& operation)
{
    DocPtr doc(xmlReadFile(ObslugaReceptyWsdl().c_str(), nullptr, XML_PARSE_NONET));
    if (!doc)
        return {};
    for (xmlNode* b = xmlDocGetRootElement(doc.get())->children; b; b = b->next)
        if (Is(b, kWsdl, "binding"))
            for (xmlNode* op = b->children; op; op = op->next)
                if (Is(op, kWsdl, "operation") && Attr(op, "name") == operation)
                    for (xmlNode* s = op->children; s; s = s->next)
                        if (IsElement(s) && Text(s->name) == "operation")
                            return Attr(s, "soapAction");
    return {};
}

// Reads the portType elements, not the binding; with several of them the names follow one another
// in document order. An unreadable WSDL gives an empty list.
std::vector<std::string> WsdlOperations()
{
    std::vector<std::string> out;
    DocPtr doc(xmlReadFile(ObslugaReceptyWsdl().c_str(), nullptr, XML_PARSE_NONET));
    if (!doc)
        return out;
    for (xmlNode* p = xmlDocGetRootElement(doc.get())->children; p; p = p->next)
        if (Is(p, kWsdl, "portType"))
            for (xmlNode* op = p->children; op; op = op->next)
                if (Is(op, kWsdl, "operation"))
                    out.push_back(Attr(op, "name"));
    return out;
}

} // namespace qel::test
