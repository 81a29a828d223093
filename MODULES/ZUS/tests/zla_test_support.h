#pragma once
// What the e-ZLA binding tests share: the document text from the root on,
// the error text of a call, fixture files and validation against the test
// schema of the KED_ZLA document.
#include "QelErrors.h"
#include "QelXmlBinding.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace zlatest {

inline constexpr const char* kKedNs = "http://www.zus.pl/2015/KED_ZLA_1.1";
inline constexpr const char* kWnioNs = "http://www.pue.zus.pl/rd/ZUS_ZLA/8/";
inline constexpr const char* kDsNs = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";

// The saved text from the root element on, without the declaration.
inline std::string Body(const qel::TXMLDocument& doc) {
    std::string xml = doc.SaveToXML();
    const auto start = xml.find("?>\n");
    xml = start == std::string::npos ? xml : xml.substr(start + 3);
    while (!xml.empty() && xml.back() == '\n') xml.pop_back();
    return xml;
}

template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const qel::Error& e) {
        return e.what();
    }
    return "(no error)";
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

#ifdef QEL_TEST_DATA_DIR
inline std::string DataFile(const std::string& name) { return ReadFile(std::string(QEL_TEST_DATA_DIR) + "/" + name); }
#endif

namespace detail {
inline void Collect(void* ctx, const char* fmt, ...) {
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    *static_cast<std::string*>(ctx) += buf;
}
} // namespace detail

// Validates a document text against a schema file; returns the validator's
// messages, empty when the text is valid. Each schema is loaded once.
inline std::string SchemaErrorsAgainst(const std::string& xml, const std::string& path) {
    static std::map<std::string, xmlSchemaPtr> schemas;
    auto it = schemas.find(path);
    if (it == schemas.end()) {
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(path.c_str());
        xmlSchemaPtr s = xmlSchemaParse(pc);
        xmlSchemaFreeParserCtxt(pc);
        it = schemas.emplace(path, s).first;
    }
    xmlSchemaPtr schema = it->second;
    if (!schema) return "test schema did not load";
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc) return "not well-formed";
    std::string errors;
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidErrors(vc, &detail::Collect, &detail::Collect, &errors);
    const int rc = xmlSchemaValidateDoc(vc, doc);
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(doc);
    if (rc != 0 && errors.empty()) errors = "invalid (" + std::to_string(rc) + ")";
    return errors;
}

#ifdef QEL_TEST_DATA_DIR
// Validates a document text against the test schema of KED_ZLA 1.1.
inline std::string SchemaErrors(const std::string& xml) {
    return SchemaErrorsAgainst(xml, std::string(QEL_TEST_DATA_DIR) + "/KED_ZLA_1.1_test.xsd");
}
#endif

} // namespace zlatest
