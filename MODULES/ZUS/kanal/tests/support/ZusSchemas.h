#pragma once
// The ZUS channel's published description (zus.wsdl), its types compiled
// once per test program. A request is checked as the channel reads it: the
// body's element against its global element declaration. The operations the
// description lacks (pobierzSeriaNumerZla, the five assistant operations and
// pobierzListeZlaPodobnych) are declared in the tests' own schemas beside it,
// written from the channel's message tables.
#include <string>
#include <vector>

namespace qel::test {

// The namespace the description is written with.
inline constexpr const char* kZusWsdlNamespace = "http://zus.pl/b2b/zus/channel/dozodorowe";

// The folder of the published definitions of the channel.
std::string ZusSchemaDir();

// The problems of one element given as its own XML text; empty when valid.
std::vector<std::string> ValidateZusElement(const std::string& elementXml);
// The problems of a whole SOAP 1.1 request: the body's element. Empty when valid.
std::vector<std::string> ValidateZusEnvelope(const std::string& envelope);

// The problems of a body element as the writer gives it (prefix "zus" for the
// channel namespace, "xsi" for nil marks) against one of the tests' own
// schemas (a file of the tests' data): an edition's whole vocabulary, or the
// newer edition's requests that carry its appended fields. Empty when valid.
std::vector<std::string> ValidateZusBody(const std::string& schemaFile, const std::string& bodyXml);

} // namespace qel::test
