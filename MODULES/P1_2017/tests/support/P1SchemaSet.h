#pragma once
// A schema set of a P1 service compiled once per test program, and the
// validation of one element or of a whole SOAP envelope against it: the
// envelope schema for the whole, the body's one element and the
// kontekstWywolania header against their own declarations.
#include "support/XmlSchemaCheck.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qel::test {

struct P1SchemaSet {
    P1SchemaSet() = default;
    // Compiles the main schema the writer puts into a fresh temporary folder
    // (its path returned); the folder goes afterwards. A failure is kept in
    // error.
    explicit P1SchemaSet(const std::function<std::filesystem::path(const std::filesystem::path& folder)>& write);

    XmlSchemaCheck check;
    std::string error;   // why the schema could not be written
};

// The problems of one element given as its own text; empty when valid.
std::vector<std::string> ValidateP1ElementWith(P1SchemaSet& set, const std::string& elementXml);
// The problems of a whole envelope whose header is in the kontekst namespace.
std::vector<std::string> ValidateP1EnvelopeWith(P1SchemaSet& set, const std::string& envelope,
                                                const std::string& kontekst);

} // namespace qel::test
