#pragma once
// Validation of the declaration and statement messages against their test
// schemas in data/ (the payer publishes none of them): each schema is
// compiled once per test program.
#include "support/XmlSchemaCheck.h"

#include <string>

namespace messageschemas {

// The validator's messages for xml against the schema at schemaPath; empty when valid.
inline std::string SchemaErrorsAt(const std::string& schemaPath, const std::string& xml) {
    return qel::test::JoinedProblems(qel::test::XmlSchemaCheck::OfFile(schemaPath).Problems(xml));
}

#ifdef QEL_TEST_DATA_DIR
// The same against data/<schemaFile> of the test folder.
inline std::string SchemaErrors(const std::string& schemaFile, const std::string& xml) {
    return SchemaErrorsAt(std::string(QEL_TEST_DATA_DIR) + "/" + schemaFile, xml);
}
#endif

} // namespace messageschemas
