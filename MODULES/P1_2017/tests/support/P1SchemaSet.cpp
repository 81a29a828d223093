#include "support/P1SchemaSet.h"

#include "QelSoap.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace qel::test {

namespace {

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

std::string Text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

bool Is(xmlNode* n, const std::string& ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && Text(n->ns->href) == ns && Text(n->name) == name;
}

void CollectError(void* user, xmlErrorPtr error)
{
    auto* out = static_cast<std::vector<std::string>*>(user);
    std::string message = error && error->message ? error->message : "?";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    out->push_back("line " + std::to_string(error ? error->line : 0) + ": " + message);
}

std::vector<std::string> Validate(P1SchemaSet& s, xmlDoc* doc, xmlNode* element)
{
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

P1SchemaSet::P1SchemaSet(const std::function<std::filesystem::path(const std::filesystem::path& folder)>& write)
{
    static int made = 0;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("qel_p1_schemas_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    try {
        std::filesystem::create_directories(tmp);
        CompileP1Schema(*this, write(tmp).string());
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
}

void CompileP1Schema(P1SchemaSet& set, const std::string& path)
{
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(path.c_str());
    std::vector<std::string> problems;
    xmlSchemaSetParserStructuredErrors(parser, &CollectError, &problems);
    set.schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!set.schema) {
        set.error = "the schemas do not compile";
        for (const std::string& p : problems)
            set.error += "; " + p;
    }
}

std::vector<std::string> ValidateP1ElementWith(P1SchemaSet& set, const std::string& elementXml)
{
    DocPtr doc = Parse(elementXml);
    if (!doc)
        return {"not well-formed"};
    return Validate(set, doc.get(), xmlDocGetRootElement(doc.get()));
}

std::vector<std::string> ValidateP1EnvelopeWith(P1SchemaSet& set, const std::string& envelope,
                                                const std::string& kontekst)
{
    DocPtr doc = Parse(envelope);
    if (!doc)
        return {"not well-formed"};
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!Is(root, kSoapEnvelopeNamespace, "Envelope"))
        return {"the root is not a SOAP 1.1 Envelope"};
    std::vector<std::string> errors = Validate(set, doc.get(), nullptr);
    int bodyElements = 0;
    bool context = false;
    for (xmlNode* part = root->children; part; part = part->next) {
        if (Is(part, kSoapEnvelopeNamespace, "Header")) {
            for (xmlNode* h = part->children; h; h = h->next)
                if (Is(h, kontekst, "kontekstWywolania")) {
                    context = true;
                    for (auto& e : Validate(set, doc.get(), h))
                        errors.push_back("header: " + e);
                }
        } else if (Is(part, kSoapEnvelopeNamespace, "Body")) {
            for (xmlNode* b = part->children; b; b = b->next)
                if (b->type == XML_ELEMENT_NODE) {
                    ++bodyElements;
                    for (auto& e : Validate(set, doc.get(), b))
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
