#pragma once
// The schemas the requests of the consents and access-authorisation services
// are checked against: the published common P1 types (kontekst.xsd and
// wspolne.xsd, read under these services' namespace versions, the types
// being the same) with the WS-Security utility schema and the SOAP 1.1
// envelope; and, for the services' own types, which are not published, a
// subset written from their message tables. Compiled once per test program.
#include <string>
#include <vector>

namespace qel::test {

// The problems of a whole envelope: the envelope schema, the header's
// kontekstWywolania and the body's one element against their declarations.
std::vector<std::string> ValidateZgodyEnvelope(const std::string& envelope);

} // namespace qel::test
