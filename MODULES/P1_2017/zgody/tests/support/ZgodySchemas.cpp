/*
 * Assembles a set of XML schemas in a temporary folder, compiles them with libxml2 and checks a
 * SOAP envelope against them, returning the problems as text. The first validation triggers the
 * assembly: the common types are copied with their namespaces rewritten, the services' own types
 * are wrapped in schema documents, and one umbrella schema imports them together with the SOAP
 * envelope schema. The compiled result is held in a static object that later calls share. An
 * envelope is parsed, checked whole, and then its call context and body children are checked one
 * by one, the messages gathering in a single list.
 */
#include "support/ZgodySchemas.h"
#include "support/XmlSchemaCheck.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace qel::test {

namespace {

namespace fs = std::filesystem;

// Read from its place on the system, not from the project's schema folder, so the machine running
// the tests needs this file when the umbrella schema is compiled.
constexpr const char* kSoapEnvelopeXsd = "/usr/share/xml/xmltooling/soap-envelope.xsd";
constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kBase = "http://csioz.gov.pl";
// These strings are initialised at start-up in the order written, each from the constant kBase.
// Loaded() reads them later, on the first validation, so they are complete by the time a test body
// runs.
const std::string kKontekst = std::string(kBase) + "/p1/kontekst/mt/v20180509";
const std::string kWsp = std::string(kBase) + "/p1/wspolne/mt/v20180509";
const std::string kZgWs = std::string(kBase) + "/p1/zgody/ws/v20190530";
const std::string kZgMt = std::string(kBase) + "/p1/zgody/mt/v20190530";
const std::string kUpWs = std::string(kBase) + "/p1/uprawnienia/ws/v20180914";
const std::string kUpMt = std::string(kBase) + "/p1/uprawnienia/mt/v20180914";

fs::path Published() { return fs::path(QEL_SCHEMAS_DIR) / "p1" / "erecepta-ws"; }

// A file that cannot be opened gives an empty string here, not an exception. Binary mode keeps the
// bytes as they are.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" in "aba" gives "aabaa" and stops. The searched text must not be
// empty, since an empty string is found at every position.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// The temporary stream is closed at the end of the statement, so the content is on disk before a
// later step reads it. An existing file of that name is overwritten.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Opens a schema and leaves it open: the caller appends the types and the closing tag. The default
// namespace equals the target, so the type texts can name each other without a prefix, as in
// base="ZadanieUdostepnieniaInformacjiOZgodzieMT". The imports passed as extra come first because
// XML Schema allows them only ahead of the type definitions.
std::string Head(const std::string& target, const std::string& extra)
{
    return "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + target + "\" xmlns=\"" +
           target + "\" xmlns:wsp=\"" + kWsp + "\" elementFormDefault=\"qualified\">" + extra;
}

std::string Import(const std::string& ns, const fs::path& p)
{
    return "<xs:import namespace=\"" + ns + "\" schemaLocation=\"" + p.string() + "\"/>";
}

// The services' own types, written from their message tables.
const char* kZgodyMt = R"(
  <xs:complexType name="ZadanieUdostepnieniaInformacjiOZgodzieMT"><xs:sequence>
    <xs:element name="identyfikatorPacjenta" type="wsp:IdentyfikatorOIDMT"/>
    <xs:element name="identyfikatorOsobyZainteresowanejDostepemDoInformacji" type="wsp:IdentyfikatorOIDMT"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="ZadanieUdostepnieniaInformacjiOZgodzieNaDataCzasMT"><xs:complexContent>
    <xs:extension base="ZadanieUdostepnieniaInformacjiOZgodzieMT"><xs:sequence>
      <xs:element name="waznoscNaDataCzas" type="xs:dateTime"/></xs:sequence></xs:extension>
  </xs:complexContent></xs:complexType>
  <xs:complexType name="ZadanieUdostepnieniaInformacjiOZgodziePodmiotPracownikMT"><xs:sequence>
    <xs:element name="identyfikatorPacjenta" type="wsp:IdentyfikatorOIDMT"/>
    <xs:element name="identyfikatorPracownika" type="wsp:IdentyfikatorOIDMT" minOccurs="0"/>
    <xs:element name="identyfikatorPodmiotu" type="wsp:IdentyfikatorOIDMT" minOccurs="0"/>
  </xs:sequence></xs:complexType>
  <xs:complexType name="ZadanieUdostepnieniaInformacjiOZgodzieNaDataCzasPrzezPracownikaMedycznegoLubPodmiotMT"><xs:complexContent>
    <xs:extension base="ZadanieUdostepnieniaInformacjiOZgodziePodmiotPracownikMT"><xs:sequence>
      <xs:element name="waznoscNaDataCzas" type="xs:dateTime"/></xs:sequence></xs:extension>
  </xs:complexContent></xs:complexType>
  <xs:complexType name="DokumentZgodyMT"><xs:sequence><xs:element name="tresc" type="xs:base64Binary"/></xs:sequence></xs:complexType>
  <xs:simpleType name="StatusZgodyNaSwiadczenieMedyczneEnumMT"><xs:restriction base="xs:string">
    <xs:enumeration value="WYSTAWIONA"/><xs:enumeration value="PODPISANA"/><xs:enumeration value="ODEBRANA"/>
    <xs:enumeration value="WYCOFANA"/></xs:restriction></xs:simpleType>
  <xs:complexType name="KryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczneMT"><xs:sequence>
    <xs:element name="dataAkceptacjiDo" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="dataAkceptacjiOd" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="dataRejestracjiDo" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="dataRejestracjiOd" type="xs:dateTime" minOccurs="0"/>
    <xs:element name="identyfikatorSwiadczeniobiorcy" type="wsp:IdentyfikatorOIDMT" minOccurs="0"/>
    <xs:element name="idPracownikaMedycznego" type="wsp:IdentyfikatorOIDMT" minOccurs="0"/>
    <xs:element name="idPracownikaRejestrujacegoZgode" type="wsp:IdentyfikatorOIDMT" minOccurs="0"/>
    <xs:element name="numerZgody" type="xs:string" minOccurs="0"/>
    <xs:element name="statusZgody" type="StatusZgodyNaSwiadczenieMedyczneEnumMT" minOccurs="0"/>
  </xs:sequence></xs:complexType>
)";

// Gives the request elements without a schema around them; the prefix "mt" they use is bound by
// the document that Schemas() writes. The child is marked unqualified although that document
// declares elementFormDefault as qualified, so a request has to carry it in no namespace, as
// <zadanie xmlns="">, while the fields inside it belong to the "mt" namespace.
std::string ZgodyWs()
{
    // Wraps one child in an anonymous sequence. With no minOccurs or maxOccurs given, the child
    // must appear exactly once.
    auto req = [](const std::string& name, const std::string& body) {
        return "<xs:element name=\"" + name + "\"><xs:complexType><xs:sequence>" + body +
               "</xs:sequence></xs:complexType></xs:element>";
    };
    return req("OdczytZgodyNaDostepDoInformacjiOStanieZdrowiaPacjentaRequest",
               "<xs:element name=\"zadanie\" form=\"unqualified\" type=\"mt:ZadanieUdostepnieniaInformacjiOZgodzieMT\"/>") +
           req("OdczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaRequest",
               "<xs:element name=\"zadanie\" form=\"unqualified\" type=\"mt:ZadanieUdostepnieniaInformacjiOZgodzieNaDataCzasMT\"/>") +
           req("OdczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaDlaPracownikaPodmiotuRequest",
               "<xs:element name=\"zadanie\" form=\"unqualified\" "
               "type=\"mt:ZadanieUdostepnieniaInformacjiOZgodzieNaDataCzasPrzezPracownikaMedycznegoLubPodmiotMT\"/>") +
           req("ZapisZgodyNaSwiadczenieMedyczneRequest",
               "<xs:element name=\"dokumentZgody\" form=\"unqualified\" type=\"mt:DokumentZgodyMT\"/>") +
           req("OdczytZgodyNaSwiadczenieMedyczneRequest",
               "<xs:element name=\"numerZgody\" form=\"unqualified\" type=\"xs:string\"/>") +
           req("WyszukiwanieZgodyNaSwiadczenieMedyczneRequest",
               "<xs:element name=\"kryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczne\" form=\"unqualified\" "
               "type=\"mt:KryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczneMT\"/>");
}

// The sequences fix the order as well as the presence of the fields: idWniosku has to precede
// kodAutoryzacji, and leaving out either one is reported as a problem.
const char* kUprawnieniaMt = R"(
  <xs:complexType name="DaneUslugobiorcyMT"><xs:sequence>
    <xs:element name="identyfikatorUslugobiorcy" type="wsp:IdentyfikatorOIDMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="WniosekONadanieUprawnienDoDanychPacjentaMT"><xs:sequence>
    <xs:element name="identyfikatorPacjenta" type="wsp:IdentyfikatorOIDMT"/>
    <xs:element name="identyfikatorOsobyAutoryzujacej" type="wsp:IdentyfikatorOIDMT"/></xs:sequence></xs:complexType>
  <xs:complexType name="AutoryzacjaDostepuDokMedMT"><xs:sequence>
    <xs:element name="idWniosku" type="xs:string"/>
    <xs:element name="kodAutoryzacji" type="xs:string"/></xs:sequence></xs:complexType>
)";

// Has the same shape as ZgodyWs(), but "mt" stands for another namespace here: the wrapper written
// to upr-ws.xsd binds it to kUpMt. The two texts therefore cannot share one schema document.
std::string UprawnieniaWs()
{
    auto req = [](const std::string& name, const std::string& body) {
        return "<xs:element name=\"" + name + "\"><xs:complexType><xs:sequence>" + body +
               "</xs:sequence></xs:complexType></xs:element>";
    };
    return req("OdczytKanalowKomunikacjiUslugobiorcyRequest",
               "<xs:element name=\"daneUslugobiorcy\" form=\"unqualified\" type=\"mt:DaneUslugobiorcyMT\"/>") +
           req("ZlozWniosekONadanieUprawnienDoDanychPacjentaRequest",
               "<xs:element name=\"wniosekONadanieUprawnienDoDanychPacjenta\" form=\"unqualified\" "
               "type=\"mt:WniosekONadanieUprawnienDoDanychPacjentaMT\"/>") +
           req("AutoryzujWniosekONadanieUprawnienDoDanychPacjentaRequest",
               "<xs:element name=\"autoryzacja\" form=\"unqualified\" type=\"mt:AutoryzacjaDostepuDokMedMT\"/>");
}

// Lets DocPtr release the parsed tree on every return path of the validation, including the early
// ones.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Does its whole work in the constructor: writes the schema files, compiles them and removes them,
// leaving just the compiled check as its state.
struct Schemas {
    XmlSchemaCheck check;
    Schemas()
    {
        // The process id keeps test programs running at the same time from writing into, or
        // deleting, each other's files.
        const fs::path tmp = fs::temp_directory_path() / ("qel_p1_zgody_schemas_" + std::to_string(::getpid()));
        fs::create_directories(tmp);
        // Stays where it is and is referred to by its full path, as it needs no change of
        // namespace.
        const fs::path wsu = Published() / "wspolne" / "oasis-200401-wss-wssecurity-utility-1.0.xsd";
        // The published common types under the services' version of their namespaces.
        std::string kontekst = Read(Published() / "erecepta" / "kontekst.xsd");
        // The replacement works on the plain text, so the target namespace, the prefix bindings
        // and any import naming the old version change together. Envelopes carry the newer version
        // and would match no declaration otherwise.
        ReplaceAll(kontekst, "http://csioz.gov.pl/p1/kontekst/mt/v20170510", kKontekst);
        // The copy lies in another folder, from which the relative path would lead nowhere, so it
        // becomes an absolute one.
        ReplaceAll(kontekst, "../wspolne/oasis-200401-wss-wssecurity-utility-1.0.xsd", wsu.string());
        Write(tmp / "kontekst.xsd", kontekst);
        std::string wspolne = Read(Published() / "erecepta" / "wspolne.xsd");
        ReplaceAll(wspolne, "http://csioz.gov.pl/p1/wspolne/mt/v20170510", kWsp);
        Write(tmp / "wspolne.xsd", wspolne);
        Write(tmp / "zgody-mt.xsd", Head(kZgMt, Import(kWsp, tmp / "wspolne.xsd")) + kZgodyMt + "</xs:schema>");
        // No default namespace is bound in this wrapper, so the request elements reach their types
        // through "mt" alone.
        Write(tmp / "zgody-ws.xsd",
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + kZgWs +
                  "\" xmlns:mt=\"" + kZgMt + "\" elementFormDefault=\"qualified\">" + Import(kZgMt, tmp / "zgody-mt.xsd") +
                  ZgodyWs() + "</xs:schema>");
        Write(tmp / "upr-mt.xsd", Head(kUpMt, Import(kWsp, tmp / "wspolne.xsd")) + kUprawnieniaMt + "</xs:schema>");
        Write(tmp / "upr-ws.xsd",
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + kUpWs +
                  "\" xmlns:mt=\"" + kUpMt + "\" elementFormDefault=\"qualified\">" + Import(kUpMt, tmp / "upr-mt.xsd") +
                  UprawnieniaWs() + "</xs:schema>");
        // Declares nothing of its own. It exists so that a single compilation takes in five
        // namespaces: the SOAP envelope, the common types, the call context and the two services.
        // The two "mt" schemas come in through the service schemas.
        Write(tmp / "all.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:qel:all\">" +
                                   Import(kSoapEnv, kSoapEnvelopeXsd) + Import(kWsp, tmp / "wspolne.xsd") +
                                   Import(kKontekst, tmp / "kontekst.xsd") + Import(kZgWs, tmp / "zgody-ws.xsd") +
                                   Import(kUpWs, tmp / "upr-ws.xsd") + "</xs:schema>");
        // Compilation must come before the folder is removed, because the imports are resolved
        // from the files in it. Validation afterwards works from the compiled form.
        check.CompileFile((tmp / "all.xsd").string());
        fs::remove_all(tmp);
    }
};

// The static is built on the first call, and C++ guarantees one initialisation even with several
// threads. Should the constructor throw, the next call tries again.
Schemas& Loaded()
{
    static Schemas s;
    return s;
}

// A null element selects the check of the whole document; otherwise the check starts at that
// element and doc is not used.
std::vector<std::string> Validate(xmlDoc* doc, xmlNode* element)
{
    const XmlSchemaCheck& check = Loaded().check;
    return element ? check.ProblemsOfElement(element) : check.ProblemsOfDocument(doc);
}

// Compares the namespace address and the local name, never the prefix, so "soapenv:Body" and
// "s:Body" are equal here. A null node, a text node or an element without a namespace gives false,
// which lets the caller pass a missing root directly.
bool Is(xmlNode* n, const std::string& ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && ns == reinterpret_cast<const char*>(n->ns->href) &&
           xmlStrcmp(n->name, BAD_CAST name) == 0;
}

} // namespace

// An empty list means the envelope is valid. Text that does not parse, or a root other than the
// Envelope, ends the check with one message; past that point the problems accumulate, so one run
// shows them all.
std::vector<std::string> ValidateZgodyEnvelope(const std::string& envelope)
{
    // The parser may not fetch anything from the network, and its own messages are silenced
    // because the failure is reported through the returned list.
    DocPtr doc(xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return {"not well-formed"};
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Is(root, kSoapEnv, "Envelope"))
        return {"the root is not a SOAP 1.1 Envelope"};
    // The first pass covers the document as a whole. The loops below start further checks at the
    // call context and at each body child, so that these are held to their own declarations.
    std::vector<std::string> errors = Validate(doc.get(), nullptr);
    int bodyElements = 0;
    bool context = false;
    for (xmlNode* part = root->children; part; part = part->next) {
        if (Is(part, kSoapEnv, "Header")) {
            // Other header blocks, such as the security header of a signed envelope, are passed
            // over here. This lets the same function serve envelopes before and after signing.
            for (xmlNode* h = part->children; h; h = h->next)
                if (Is(h, kKontekst, "kontekstWywolania")) {
                    context = true;
                    for (auto& e : Validate(doc.get(), h))
                        errors.push_back("header: " + e);
                }
        } else if (Is(part, kSoapEnv, "Body")) {
            // The line breaks between the tags are text nodes, so only element nodes are counted
            // and checked.
            for (xmlNode* b = part->children; b; b = b->next)
                if (b->type == XML_ELEMENT_NODE) {
                    ++bodyElements;
                    for (auto& e : Validate(doc.get(), b))
                        errors.push_back("body: " + e);
                }
        }
    }
    if (!context)
        errors.push_back("no kontekstWywolania header");
    // A missing Body and an empty one both give "the body holds 0 elements". With two children
    // each is validated, and the count is reported as well.
    if (bodyElements != 1)
        errors.push_back("the body holds " + std::to_string(bodyElements) + " elements");
    return errors;
}

} // namespace qel::test
