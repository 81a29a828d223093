#pragma once
// A schema set of a P1 service compiled once per test program, and the
// validation of one element or of a whole SOAP envelope against it: the
// envelope schema for the whole, the body's one element and the
// kontekstWywolania header against their own declarations.
#include "support/XmlSchemaCheck.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel::test {

// The whole text of a published definition the schema writers build on.
inline std::string SchemaFileText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text with every occurrence of from replaced by to.
inline std::string ReplacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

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
