/*
 * Compiles an XML Schema with libxml2 and turns the validator's reports into plain strings. Both
 * compile calls go through Compile, which leaves either a schema or the reason there is none. The
 * public checks end in Validate, which opens a fresh validation context for each call and gathers
 * its errors through Collect. Each object's mutex covers its schema and error text while compiling
 * and validating.
 */
#include "support/XmlSchemaCheck.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <map>

namespace qel::test {

namespace {

// libxml2 calls this for each error it reports. The user pointer is the vector given at
// registration, so that vector must outlive the parse or validation.
void Collect(void* user, const xmlError* error)
{
    auto* out = static_cast<std::vector<std::string>*>(user);
    std::string message = error && error->message ? error->message : "?";
    // libxml2 ends its messages with a newline, which would break up the joined one-line text.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    out->push_back("line " + std::to_string(error ? error->line : 0) + ": " + message);
}

// libxml2 declares the structured handler with a const or a non-const error
// depending on its version; both are the same call.
xmlStructuredErrorFunc Handler() { return reinterpret_cast<xmlStructuredErrorFunc>(&Collect); }

} // namespace

XmlSchemaCheck::~XmlSchemaCheck()
{
    if (schema_)
        xmlSchemaFree(schema_);
}

namespace {

// Takes over the parser context and frees it, so callers must not. A null context is the sign that
// the schema could not be opened.
_xmlSchema* Compile(xmlSchemaParserCtxtPtr parser, std::string& error)
{
    if (!parser) {
        error = "the schema cannot be read";
        return nullptr;
    }
    std::vector<std::string> problems;
    xmlSchemaSetParserStructuredErrors(parser, Handler(), &problems);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema) {
        error.clear();
    } else {
        error = "the schema does not compile";
        for (const std::string& p : problems)
            error += "; " + p;
    }
    return schema;
}

} // namespace

void XmlSchemaCheck::CompileFile(const std::string& path)
{
    std::lock_guard lock(mutex_);
    if (schema_)
        xmlSchemaFree(schema_);
    schema_ = Compile(xmlSchemaNewParserCtxt(path.c_str()), error_);
    if (!schema_)
        error_ += " (" + path + ")";
}

void XmlSchemaCheck::CompileText(const std::string& text)
{
    std::lock_guard lock(mutex_);
    if (schema_)
        xmlSchemaFree(schema_);
    schema_ = Compile(xmlSchemaNewMemParserCtxt(text.data(), static_cast<int>(text.size())), error_);
}

const XmlSchemaCheck& XmlSchemaCheck::OfFile(const std::string& path)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<XmlSchemaCheck>> compiled;
    std::lock_guard lock(mutex);
    // The slot stays null until the path's first use. A failed compile is kept too and is not
    // tried again. Compiling under the lock makes a second thread asking for the same path wait
    // for the result.
    std::unique_ptr<XmlSchemaCheck>& c = compiled[path];
    if (!c) {
        c = std::make_unique<XmlSchemaCheck>();
        c->CompileFile(path);
    }
    return *c;
}

std::vector<std::string> XmlSchemaCheck::Validate(_xmlDoc* doc, _xmlNode* element) const
{
    std::lock_guard lock(mutex_);
    if (!schema_)
        return {"schemas not loaded: " + error_};
    std::vector<std::string> problems;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema_);
    xmlSchemaSetValidStructuredErrors(v, Handler(), &problems);
    // The result is 0 when valid, a positive error code when not, and -1 on an internal failure.
    const int rc = element ? xmlSchemaValidateOneElement(v, element) : xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    // An empty list means valid to callers, so a failure that reported nothing still needs an
    // entry, such as "not valid (-1)".
    if (rc != 0 && problems.empty())
        problems.push_back("not valid (" + std::to_string(rc) + ")");
    return problems;
}

std::vector<std::string> XmlSchemaCheck::ProblemsOfDocument(_xmlDoc* doc) const
{
    if (!doc)
        return {"not well-formed"};
    return Validate(doc, nullptr);
}

std::vector<std::string> XmlSchemaCheck::ProblemsOfElement(_xmlNode* element) const
{
    if (!element)
        return {"no element"};
    return Validate(nullptr, element);
}

std::vector<std::string> XmlSchemaCheck::Problems(const std::string& xml) const
{
    // NONET keeps the parser from fetching anything over the network; the other two flags stop it
    // printing to stderr.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return {"not well-formed"};
    std::vector<std::string> problems = Validate(doc, nullptr);
    // The problems hold copies of the messages, so the tree can go before they are returned.
    xmlFreeDoc(doc);
    return problems;
}

std::string JoinedProblems(const std::vector<std::string>& problems)
{
    std::string out;
    for (const std::string& p : problems)
        out += (out.empty() ? "" : "; ") + p;
    return out;
}

} // namespace qel::test
