/*
 * Compiles a service's schemas from a short-lived folder and validates single elements or whole
 * SOAP envelopes against them with libxml2. A failure to write or compile is stored in the set,
 * and each later validation reports it as a problem, so a broken set cannot pass for a valid
 * document.
 */
#include "support/P1SchemaSet.h"
#include "QelXmlText.h"

#include "QelSoap.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace qel::test {

namespace {

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Compares the namespace as well as the local name, so the prefix does not matter and an element
// without a namespace never matches.
bool Is(xmlNode* n, const std::string& ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && Text(n->ns->href) == ns && Text(n->name) == name;
}

// A null element means the whole document.
std::vector<std::string> Validate(P1SchemaSet& s, xmlDoc* doc, xmlNode* element)
{
    if (!s.error.empty())
        return {"schemas not loaded: " + s.error};
    return element ? s.check.ProblemsOfElement(element) : s.check.ProblemsOfDocument(doc);
}

// Parses without network access and without printing errors; malformed text gives a null pointer,
// which callers must test.
DocPtr Parse(const std::string& text)
{
    return DocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

} // namespace

P1SchemaSet::P1SchemaSet(const std::function<std::filesystem::path(const std::filesystem::path& folder)>& write)
{
    static int made = 0;
    // The process id and the counter keep folders apart between test programs running at once and
    // between sets within one program.
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() /
                                      ("qel_p1_schemas_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    try {
        std::filesystem::create_directories(tmp);
        check.CompileFile(write(tmp).string());
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Runs after success and failure alike. The error_code form keeps a failed removal from
    // throwing out of the constructor.
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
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
    // The whole envelope is checked first, then the context header and each body element on their
    // own, with "header: " or "body: " before their problems. Other header entries get no check of
    // their own.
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
    // Only elements were counted, so white space in the body does no harm; an empty body and one
    // with two elements are both reported.
    if (bodyElements != 1)
        errors.push_back("the body holds " + std::to_string(bodyElements) + " elements");
    return errors;
}

} // namespace qel::test
