/*
 * Checks ZUS request XML against schemas and returns the problems as text, an empty list meaning
 * valid. One route compiles the types cut out of zus.wsdl together with two of the tests' own
 * schemas on first use and keeps the result, or the load error, in one object shared by the
 * process. The other checks a body against one named schema file. Envelopes and prefixed body
 * fragments are first reduced to a single element in a document of its own, with its namespace
 * declarations restored, because a schema is applied to a root element.
 */
#include "support/ZusSchemas.h"
#include "QelXmlText.h"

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

// The folder of the tests' own schemas: the test folder's data, unless a
// test program of another folder names this one.
#ifndef QEL_ZUS_TEST_SCHEMAS_DIR
#define QEL_ZUS_TEST_SCHEMAS_DIR QEL_TEST_DATA_DIR
#endif

namespace qel::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Compares the namespace by its address and not by prefix, so any prefix bound to it matches. A
// null node or one without a namespace gives false, which lets a caller pass a missing root.
bool Is(xmlNode* n, const char* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && Text(n->ns->href) == ns && Text(n->name) == name;
}

std::string Dump(xmlDoc* doc)
{
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &text, &size);
    // libxml2 allocates the buffer, so its text is copied by the reported size and the buffer is
    // then released with xmlFree.
    std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    return out;
}

// The schema of the description's types as a document of its own.
std::string SchemaFromWsdl(const fs::path& wsdl)
{
    DocPtr doc(xmlReadFile(wsdl.string().c_str(), nullptr, XML_PARSE_NONET));
    if (!doc)
        throw std::runtime_error("cannot read " + wsdl.string());
    xmlNode* schema = nullptr;
    // Only direct children of the root count, and the first schema found ends both loops; a second
    // schema under the types would be left out.
    for (xmlNode* types = xmlDocGetRootElement(doc.get())->children; types && !schema; types = types->next)
        if (types->type == XML_ELEMENT_NODE && Text(types->name) == "types")
            for (xmlNode* s = types->children; s && !schema; s = s->next)
                if (Is(s, kXsd, "schema"))
                    schema = s;
    if (!schema)
        throw std::runtime_error("no schema in " + wsdl.string());
    DocPtr out(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* copy = xmlDocCopyNode(schema, out.get(), 1);
    xmlDocSetRootElement(out.get(), copy);
    // Prefixes used inside attribute values, as in type="tns:X", are plain text to the node copy,
    // so the outer elements' declarations are carried over by hand. Going from the inside outwards
    // and skipping a prefix already bound keeps the nearest declaration.
    for (xmlNode* up = schema->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent)
        for (xmlNs* ns = up->nsDef; ns; ns = ns->next)
            if (ns->prefix && !xmlSearchNs(out.get(), copy, ns->prefix))
                xmlNewNs(copy, ns->href, ns->prefix);
    return Dump(out.get());
}

// Ends up with either a compiled check or the reason there is none. The constructor catches the
// exception because a function-local static whose constructor throws would be built again on the
// next call; this way later calls report the same stored error.
struct Schemas {
    XmlSchemaCheck check;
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
        const fs::path dir = ZusSchemaDir();
        // The process id keeps test programs that run at the same time out of each other's folder.
        const fs::path tmp = fs::temp_directory_path() / ("qel_zus_schemas_" + std::to_string(::getpid()));
        fs::create_directories(tmp);
        const fs::path types = tmp / "zus-types.xsd";
        {
            // The inner block closes the stream, so the file is complete on disk before the
            // compiler opens it through the include.
            std::ofstream out(types, std::ios::binary);
            out << SchemaFromWsdl(dir / "zus.wsdl");
        }
        // The published types and the tests' declarations of the
        // operations they lack, in the same namespace.
        const fs::path data = fs::path(QEL_ZUS_TEST_SCHEMAS_DIR);
        std::string set = std::string("<xs:schema xmlns:xs=\"") + kXsd + "\" targetNamespace=\"" + kZusWsdlNamespace +
                          "\"><xs:include schemaLocation=\"" + types.string() + "\"/>";
        for (const char* extra : {"pobierzSeriaNumerZla.xsd", "asystenciIZlaPodobne.xsd"})
            set += "<xs:include schemaLocation=\"" + (data / extra).string() + "\"/>";
        set += "</xs:schema>";
        // The includes are read from disk, so the folder is removed only after compiling.
        // Compiled() is asked after the removal, so a set that does not compile leaves no folder
        // behind.
        check.CompileText(set);
        fs::remove_all(tmp);
        if (!check.Compiled())
            throw std::runtime_error("the ZUS channel schemas do not compile");
    }
};

Schemas& Loaded()
{
    static Schemas schemas;
    return schemas;
}

std::vector<std::string> ValidateDoc(xmlDoc* doc)
{
    Schemas& s = Loaded();
    if (!s.error.empty())
        return {"schemas not loaded: " + s.error};
    return s.check.ProblemsOfDocument(doc);
}

} // namespace

std::string ZusSchemaDir() { return std::string(QEL_SCHEMAS_DIR) + "/zus"; }

std::vector<std::string> ValidateZusElement(const std::string& elementXml)
{
    DocPtr doc(xmlReadMemory(elementXml.data(), static_cast<int>(elementXml.size()), nullptr, nullptr,
                             XML_PARSE_NONET));
    if (!doc)
        return {"not well-formed"};
    return ValidateDoc(doc.get());
}

namespace {

// The first element of a parsed document's root, alone in a document of its
// own with the declarations it uses, as text.
std::string FirstChildAlone(xmlNode* parent)
{
    xmlNode* element = nullptr;
    for (xmlNode* n = parent ? parent->children : nullptr; n && !element; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            element = n;
    if (!element)
        return {};
    DocPtr part(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* copy = xmlDocCopyNode(element, part.get(), 1);
    xmlDocSetRootElement(part.get(), copy);
    // Declares on the copy the namespaces its nodes use but which were declared on the wrapper
    // left behind.
    xmlReconciliateNs(part.get(), copy);
    return Dump(part.get());
}

} // namespace

std::vector<std::string> ValidateZusBody(const std::string& schemaFile, const std::string& bodyXml)
{
    const std::string wrapped = std::string("<w xmlns:zus=\"") + kZusWsdlNamespace + "\" xmlns:xsi=\"" +
                                "http://www.w3.org/2001/XMLSchema-instance\">" + bodyXml + "</w>";
    DocPtr doc(xmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!doc)
        return {"body not well-formed"};
    const std::string alone = FirstChildAlone(xmlDocGetRootElement(doc.get()));
    if (alone.empty())
        return {"no body element"};
    const XmlSchemaCheck& check =
        XmlSchemaCheck::OfFile((fs::path(QEL_ZUS_TEST_SCHEMAS_DIR) / schemaFile).string());
    return check.Problems(alone);
}

std::vector<std::string> ValidateZusEnvelope(const std::string& envelope)
{
    DocPtr doc(xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!doc)
        return {"envelope not well-formed"};
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Is(root, kSoapEnv, "Envelope"))
        return {"not a SOAP 1.1 envelope"};
    xmlNode* body = nullptr;
    for (xmlNode* n = root->children; n; n = n->next)
        if (Is(n, kSoapEnv, "Body"))
            body = n;
    xmlNode* element = nullptr;
    for (xmlNode* n = body ? body->children : nullptr; n && !element; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            element = n;
    if (!element)
        return {"no body element"};
    DocPtr part(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* copy = xmlDocCopyNode(element, part.get(), 1);
    xmlDocSetRootElement(part.get(), copy);
    xmlReconciliateNs(part.get(), copy);
    // Re-read the part alone, so that it carries its own declarations.
    return ValidateZusElement(Dump(part.get()));
}

} // namespace qel::test
