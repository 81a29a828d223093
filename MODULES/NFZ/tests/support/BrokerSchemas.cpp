/*
 * Checks broker messages against one set of XML schemas, put together at the first validation and
 * kept for the rest of the process. The broker's own schema is cut out of its WSDL into a
 * temporary file, then a small generated schema imports it along with the login, common,
 * waiting-list and e-ZPO ones. A single element goes straight to the compiled set; a SOAP envelope
 * is first checked for its structure and then split into parts that are validated one by one.
 * Results are lists of messages, and a failed load comes back as such a message too.
 */
#include "support/BrokerSchemas.h"
#include "QelXmlText.h"

#include "QelSoap.h"
#include "support/XmlSchemaCheck.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace qel::test {

namespace {

namespace fs = std::filesystem;

// An import of the e-ZPO text part's test schema in its namespace.
std::string EzpoImport(const char* path, const char* file)
{
    // Namespace part and file name are given apart because they differ: "status-request/v2.1" goes
    // with "status", which yields ezpo_komunikat_status_test.xsd.
    return std::string("<xs:import namespace=\"https://ezwm.nfz.gov.pl/ws/broker/nfz/xml/e-zpo/") + path +
           "\" schemaLocation=\"" +
           (fs::path(QEL_SOURCE_DIR) / "MODULES" / "NFZ" / "tests" / "data" /
            (std::string("ezpo_komunikat_") + file + "_test.xsd"))
               .string() +
           "\"/>";
}


constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kBrokerNs = "http://xml.kamsoft.pl/ws/broker";

// A libxml2 document owns its whole tree, so an xmlNode* taken from it is valid only as long as
// the DocPtr lives.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

bool IsXsd(xmlNode* n, const char* name)
{
    // Compares the namespace and not the prefix, so xs:schema and xsd:schema both match; an
    // element without a namespace does not.
    return n && n->type == XML_ELEMENT_NODE && n->ns && Text(n->ns->href) == kXsd && Text(n->name) == name;
}

// The broker's schema out of the types of its service description, as a
// document of its own: the prefixes its type references use are declared on
// the description's root, and its imports name files beside it.
std::string BrokerSchemaFromWsdl(const fs::path& dir)
{
    const std::string wsdl = (dir / "ServiceBroker.wsdl").string();
    DocPtr doc(xmlReadFile(wsdl.c_str(), nullptr, XML_PARSE_NONET));
    if (!doc)
        throw std::runtime_error("cannot read " + wsdl);
    xmlNode* schema = nullptr;
    // The types section may hold several schemas, and the one whose targetNamespace is the
    // broker's is taken. The break leaves only the inner loop; the outer one stops on its !schema
    // condition.
    for (xmlNode* types = xmlDocGetRootElement(doc.get())->children; types && !schema; types = types->next)
        if (types->type == XML_ELEMENT_NODE && Text(types->name) == "types")
            for (xmlNode* s = types->children; s; s = s->next)
                if (IsXsd(s, "schema")) {
                    // libxml2 returns an allocated copy, so the comparison is done before it is
                    // freed.
                    xmlChar* target = xmlGetNoNsProp(s, BAD_CAST "targetNamespace");
                    const bool broker = Text(target) == kBrokerNs;
                    xmlFree(target);
                    if (broker) {
                        schema = s;
                        break;
                    }
                }
    if (!schema)
        throw std::runtime_error("no broker schema in " + wsdl);
    DocPtr out(xmlNewDoc(BAD_CAST "1.0"));
    // A deep copy, because the original still belongs to doc; out owns the copy and frees it.
    xmlNode* copy = xmlDocCopyNode(schema, out.get(), 1);
    xmlDocSetRootElement(out.get(), copy);
    // Prefixes inside attribute values, as in type="tns:X", are plain text to libxml2 and are not
    // carried over by the copy. Going from the nearest ancestor outwards and skipping prefixes
    // already known keeps the innermost declaration of each. Default namespaces are left out.
    for (xmlNode* up = schema->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent)
        for (xmlNs* ns = up->nsDef; ns; ns = ns->next)
            if (ns->prefix && !xmlSearchNs(out.get(), copy, ns->prefix))
                xmlNewNs(copy, ns->href, ns->prefix);
    for (xmlNode* n = copy->children; n; n = n->next)
        if (IsXsd(n, "import")) {
            // Relative locations are made full paths, since the schema is later read from the
            // temporary directory and not from beside the WSDL.
            xmlChar* location = xmlGetNoNsProp(n, BAD_CAST "schemaLocation");
            const std::string absolute = (dir / Text(location)).string();
            xmlFree(location);
            xmlSetProp(n, BAD_CAST "schemaLocation", BAD_CAST absolute.c_str());
        }
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(out.get(), &text, &size);
    std::string result(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    return result;
}

struct Schemas {
    XmlSchemaCheck check;
    std::string error;

    Schemas()
    {
        // The exception is kept as text so that the constructor completes. If it threw, the static
        // in Loaded would be built again at each call; this way the load is tried once and each
        // validation reports the same cause.
        try {
            Load();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }

    void Load()
    {
        const fs::path dir = BrokerSchemaDir();
        // The process id keeps test programs running side by side apart, as each one deletes its
        // directory after compiling.
        const fs::path tmp = fs::temp_directory_path() / ("qel_broker_schemas_" + std::to_string(::getpid()));
        fs::create_directories(tmp);
        const fs::path broker = tmp / "ServiceBroker-types.xsd";
        {
            // The enclosing braces close the stream, so the file is fully written before the
            // compile reads it.
            std::ofstream out(broker, std::ios::binary);
            out << BrokerSchemaFromWsdl(dir);
        }
        // The tests' own message namespace, importing every published part.
        const std::string set =
            std::string("<xs:schema xmlns:xs=\"") + kXsd + "\" xmlns:k=\"" + kTestMessageNamespace +
            "\" targetNamespace=\"" + kTestMessageNamespace +
            "\" elementFormDefault=\"qualified\">"
            "<xs:import namespace=\"http://xml.kamsoft.pl/ws/kaas/login_types\" schemaLocation=\"" +
            (dir / "login_types.xsd").string() +
            "\"/>"
            "<xs:import namespace=\"http://xml.kamsoft.pl/ws/common\" schemaLocation=\"" +
            (dir / "ws-common.xsd").string() +
            "\"/>"
            "<xs:import namespace=\"" +
            kBrokerNs + "\" schemaLocation=\"" + broker.string() +
            "\"/>"
            // The waiting-list messages carried in the payloads.
            "<xs:import namespace=\"" + std::string(kKolcePacNamespace) + "\" schemaLocation=\"" +
            KolcePacSchemaPath() +
            "\"/>"
            "<xs:import namespace=\"" + std::string(kKolceHarmPacNamespace) + "\" schemaLocation=\"" +
            KolceHarmPacSchemaPath() +
            "\"/>"
            // The device-order exchange's text parts.
            + EzpoImport("document/v2.1", "document") + EzpoImport("status-request/v2.1", "status") +
            EzpoImport("document-request/v2.1", "request") +
            "<xs:complexType name=\"Dowolny\" mixed=\"true\"><xs:sequence>"
            "<xs:any processContents=\"lax\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>"
            "<xs:anyAttribute processContents=\"lax\"/></xs:complexType>"
            "<xs:element name=\"zapytanie\" type=\"k:Dowolny\"/>"
            "<xs:element name=\"odpowiedz\" type=\"k:Dowolny\"/>"
            "<xs:element name=\"wartosc\" type=\"k:Dowolny\"/>"
            "</xs:schema>";
        // The generated set also declares three elements with free content. Their wildcards are
        // lax: a child declared in an imported schema is still validated, an unknown one is
        // accepted.
        check.CompileText(set);
        // Only after compiling, because the set imports the broker schema from this directory.
        fs::remove_all(tmp);
        if (!check.Compiled())
            throw std::runtime_error("the broker schemas do not compile");
    }
};

Schemas& Loaded()
{
    // Built at the first call; the language makes this initialisation run once even with several
    // threads.
    static Schemas schemas;
    return schemas;
}

std::vector<std::string> ValidateNode(xmlNode* element)
{
    Schemas& s = Loaded();
    // Without this a failed load could pass for an empty list, which stands for a valid element.
    if (!s.error.empty())
        return {"schemas not loaded: " + s.error};
    return s.check.ProblemsOfElement(element);
}

bool IsElement(xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

} // namespace

std::string KolcePacSchemaPath()
{
    return (fs::path(QEL_SOURCE_DIR) / "MODULES" / "NFZ" / "tests" / "data" / "kolce_pac_v41_test.xsd").string();
}

std::string KolceHarmPacSchemaPath()
{
    return (fs::path(QEL_SOURCE_DIR) / "MODULES" / "NFZ" / "tests" / "data" / "kolce_kol_pac_v41_test.xsd").string();
}

// Needs no schema of its own, as the set already imports the waiting-list namespaces.
std::vector<std::string> ValidateKolcePac(const std::string& messageXml) { return ValidateBrokerElement(messageXml); }

std::string BrokerSchemaDir()
{
    return (fs::path(QEL_SCHEMAS_DIR) / "nfz" / "broker").string();
}

std::vector<std::string> ValidateBrokerElement(const std::string& elementXml)
{
    // Parser errors are not printed, since the null result is turned into a message; network
    // access is off.
    DocPtr doc(xmlReadMemory(elementXml.data(), static_cast<int>(elementXml.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return {"not well-formed"};
    return ValidateNode(xmlDocGetRootElement(doc.get()));
}

std::vector<std::string> ValidateBrokerEnvelope(const std::string& envelope)
{
    DocPtr doc(xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return {"not well-formed"};
    // Namespace and local name must both match, so an Envelope of another SOAP version is refused.
    auto inEnvelope = [](xmlNode* n, const char* name) {
        return IsElement(n) && n->ns && Text(n->ns->href) == kSoapEnvelopeNamespace && Text(n->name) == name;
    };
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!inEnvelope(root, "Envelope"))
        return {"the root is not a SOAP 1.1 Envelope"};
    std::vector<std::string> errors;
    std::vector<xmlNode*> parts;
    xmlNode* body = nullptr;
    for (xmlNode* n = root->children; n; n = n->next) {
        if (!IsElement(n))
            continue;
        // Header counts only before Body. A Header after it, or a second Body, falls to the last
        // branch and is reported.
        if (inEnvelope(n, "Header") && !body) {
            for (xmlNode* h = n->children; h; h = h->next)
                if (IsElement(h))
                    parts.push_back(h);
        } else if (inEnvelope(n, "Body") && !body) {
            body = n;
        } else {
            errors.push_back("unexpected element " + Text(n->name) + " in the Envelope");
        }
    }
    if (!body)
        return {"no Body"};
    int inBody = 0;
    for (xmlNode* n = body->children; n; n = n->next) {
        if (!IsElement(n))
            continue;
        ++inBody;
        // A fault's own elements are SOAP's; its detail carries the broker's.
        if (inEnvelope(n, "Fault")) {
            for (xmlNode* f = n->children; f; f = f->next)
                if (IsElement(f) && Text(f->name) == "detail")
                    for (xmlNode* d = f->children; d; d = d->next)
                        if (IsElement(d))
                            parts.push_back(d);
        } else {
            parts.push_back(n);
        }
    }
    // An empty Body gives "the Body holds 0 elements". With two, the count is reported and both
    // are still validated below.
    if (inBody != 1)
        errors.push_back("the Body holds " + std::to_string(inBody) + " elements");
    // Each message is prefixed with the part's local name, to tell header blocks and body apart.
    for (xmlNode* part : parts)
        for (const std::string& e : ValidateNode(part))
            errors.push_back(Text(part->name) + ": " + e);
    return errors;
}

} // namespace qel::test
