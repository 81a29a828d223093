#pragma once
// Validation of the declaration and statement messages against their test
// schemas in data/ (the payer publishes none of them): each schema is
// compiled once per test program.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

namespace messageschemas {

namespace detail {
inline void Collect(void* ctx, const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    *static_cast<std::string*>(ctx) += buf;
}
} // namespace detail

// The validator's messages for xml against the schema at schemaPath; empty when valid.
inline std::string SchemaErrorsAt(const std::string& schemaPath, const std::string& xml) {
    static std::map<std::string, xmlSchemaPtr> compiled;
    auto it = compiled.find(schemaPath);
    if (it == compiled.end()) {
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(schemaPath.c_str());
        xmlSchemaPtr s = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
        it = compiled.emplace(schemaPath, s).first;
    }
    if (!it->second) return "test schema " + schemaPath + " did not load";
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc) return "not well-formed";
    std::string errors;
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(it->second);
    xmlSchemaSetValidErrors(vc, &detail::Collect, &detail::Collect, &errors);
    const int rc = xmlSchemaValidateDoc(vc, doc);
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    if (rc != 0 && errors.empty()) errors = "invalid (" + std::to_string(rc) + ")";
    return errors;
}

#ifdef QEL_TEST_DATA_DIR
// The same against data/<schemaFile> of the test folder.
inline std::string SchemaErrors(const std::string& schemaFile, const std::string& xml) {
    return SchemaErrorsAt(std::string(QEL_TEST_DATA_DIR) + "/" + schemaFile, xml);
}
#endif

} // namespace messageschemas
