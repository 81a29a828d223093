#include "support/SkierowaniaSchemas.h"

#include "QelSoap.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace qel::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kSoapEnvelopeXsd = "/usr/share/xml/xmltooling/soap-envelope.xsd";
constexpr const char* kWs = "http://csioz.gov.pl/p1/eskierowanie/ws/v20180509";
constexpr const char* kMt = "http://csioz.gov.pl/p1/eskierowanie/mt/v20180509";
constexpr const char* kWsp = "http://csioz.gov.pl/p1/wspolne/mt/v20180509";
constexpr const char* kKontekst = "http://csioz.gov.pl/p1/kontekst/mt/v20180509";

fs::path Published() { return fs::path(QEL_SCHEMAS_DIR) / "p1" / "erecepta-ws"; }

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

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

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

std::string Text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

bool Is(xmlNode* n, const char* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && Text(n->ns->href) == ns && Text(n->name) == name;
}

struct Schemas {
    xmlSchemaPtr schema = nullptr;
    std::mutex mutex;
    std::string error;

    Schemas()
    {
        try {
            Load();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }

    void Load()
    {
        const fs::path tmp = fs::temp_directory_path() / ("qel_p1_eskierowanie_" + std::to_string(::getpid()));
        fs::create_directories(tmp);
        const fs::path wspolne = tmp / "wspolne.xsd";
        const fs::path kontekst = tmp / "kontekst.xsd";
        const fs::path mt = tmp / "skierowanie.xsd";
        const fs::path ws = tmp / "ObslugaSkierowania-types.xsd";
        // The shared schemas as published, in the namespaces of this version.
        std::ofstream(wspolne, std::ios::binary)
            << Replaced(ReadText(Published() / "erecepta" / "wspolne.xsd"), "v20170510", "v20180509");
        std::ofstream(kontekst, std::ios::binary) << Replaced(
            Replaced(ReadText(Published() / "erecepta" / "kontekst.xsd"), "v20170510", "v20180509"),
            "\"../wspolne/oasis-200401-wss-wssecurity-utility-1.0.xsd\"",
            "\"" + (Published() / "wspolne" / "oasis-200401-wss-wssecurity-utility-1.0.xsd").string() + "\"");
        std::ofstream(mt, std::ios::binary)
            << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kMt << "\" xmlns=\"" << kMt
            << "\" xmlns:wsp=\"" << kWsp << "\" elementFormDefault=\"qualified\"><xs:import namespace=\"" << kWsp
            << "\" schemaLocation=\"" << wspolne.string() << "\"/>" << kMtSchema << "</xs:schema>";
        {
            std::ofstream out(ws, std::ios::binary);
            out << "<xs:schema xmlns:xs=\"" << kXsd << "\" targetNamespace=\"" << kWs << "\" xmlns:ns=\"" << kWs
                << "\" xmlns:mt=\"" << kMt << "\" xmlns:wsp=\"" << kWsp << "\" xmlns:w=\""
                << "http://csioz.gov.pl/p1/wyjatki/mt/v20180509\" elementFormDefault=\"unqualified\">"
                << "<xs:import namespace=\"" << kWsp << "\" schemaLocation=\"" << wspolne.string() << "\"/>"
                << "<xs:import namespace=\"" << kMt << "\" schemaLocation=\"" << mt.string() << "\"/>"
                << "<xs:import namespace=\"" << kKontekst << "\" schemaLocation=\"" << kontekst.string() << "\"/>"
                << "<xs:import namespace=\"" << kSoapEnvelopeNamespace << "\" schemaLocation=\"" << kSoapEnvelopeXsd
                << "\"/>";
            for (const auto& e : kElements)
                out << "<xs:element name=\"" << e[0] << "\" type=\"ns:" << e[1] << "\"/>";
            out << kWsSchema << "</xs:schema>";
        }
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(ws.string().c_str());
        std::string problems;
        xmlSchemaSetParserStructuredErrors(
            parser,
            [](void* user, xmlErrorPtr e) {
                if (e && e->message)
                    *static_cast<std::string*>(user) += e->message;
            },
            &problems);
        schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
        fs::remove_all(tmp);
        if (!schema)
            throw std::runtime_error("the e-referral schemas do not compile: " + problems);
    }
};

Schemas& Loaded()
{
    static Schemas schemas;
    return schemas;
}

void CollectError(void* user, xmlErrorPtr error)
{
    auto* out = static_cast<std::vector<std::string>*>(user);
    std::string message = error && error->message ? error->message : "?";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    out->push_back("line " + std::to_string(error ? error->line : 0) + ": " + message);
}

std::vector<std::string> Validate(xmlDoc* doc, xmlNode* element)
{
    Schemas& s = Loaded();
    if (!s.schema)
        return {"schemas not loaded: " + s.error};
    std::lock_guard lock(s.mutex);
    std::vector<std::string> errors;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(s.schema);
    xmlSchemaSetValidStructuredErrors(v, &CollectError, &errors);
    const int rc = element ? xmlSchemaValidateOneElement(v, element) : xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    if (rc != 0 && errors.empty())
        errors.push_back("not valid (" + std::to_string(rc) + ")");
    return errors;
}

DocPtr Parse(const std::string& text)
{
    return DocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

} // namespace

std::vector<std::string> ValidateSkierowanieElement(const std::string& elementXml)
{
    DocPtr doc = Parse(elementXml);
    if (!doc)
        return {"not well-formed"};
    return Validate(doc.get(), xmlDocGetRootElement(doc.get()));
}

std::vector<std::string> ValidateSkierowanieEnvelope(const std::string& envelope)
{
    DocPtr doc = Parse(envelope);
    if (!doc)
        return {"not well-formed"};
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Is(root, kSoapEnvelopeNamespace, "Envelope"))
        return {"the root is not a SOAP 1.1 Envelope"};
    std::vector<std::string> errors = Validate(doc.get(), nullptr);
    int bodyElements = 0;
    bool context = false;
    for (xmlNode* part = root->children; part; part = part->next) {
        if (Is(part, kSoapEnvelopeNamespace, "Header")) {
            for (xmlNode* h = part->children; h; h = h->next)
                if (Is(h, kKontekst, "kontekstWywolania")) {
                    context = true;
                    for (auto& e : Validate(doc.get(), h))
                        errors.push_back("header: " + e);
                }
        } else if (Is(part, kSoapEnvelopeNamespace, "Body")) {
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
    if (bodyElements != 1)
        errors.push_back("the body holds " + std::to_string(bodyElements) + " elements");
    return errors;
}

} // namespace qel::test
