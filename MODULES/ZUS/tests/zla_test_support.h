#pragma once
// What the e-ZLA binding tests share: the document text from the root on,
// the error text of a call, fixture files and validation against the test
// schema of the KED_ZLA document.
#include "QelErrors.h"
#include "QelXmlBinding.h"

#include "support/XmlSchemaCheck.h"

#include <fstream>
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

// Validates a document text against a schema file; returns the validator's
// messages, empty when the text is valid. Each schema is loaded once.
inline std::string SchemaErrorsAgainst(const std::string& xml, const std::string& path) {
    return qel::test::JoinedProblems(qel::test::XmlSchemaCheck::OfFile(path).Problems(xml));
}

#ifdef QEL_TEST_DATA_DIR
// Validates a document text against the test schema of KED_ZLA 1.1.
inline std::string SchemaErrors(const std::string& xml) {
    return SchemaErrorsAgainst(xml, std::string(QEL_TEST_DATA_DIR) + "/KED_ZLA_1.1_test.xsd");
}
#endif

} // namespace zlatest
