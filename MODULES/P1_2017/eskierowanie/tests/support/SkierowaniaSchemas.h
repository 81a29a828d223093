#pragma once
// The e-referral service's definitions for the tests, compiled once per test
// program. The common types (wspolne) and the call context (kontekst) are the
// published ones shared by both P1 services, in the namespaces of the
// e-referral version (v20180509); the service's own message types (mt) and
// its request and response elements (ws), whose description is not
// published, are a schema written from the service's message tables.
#include <string>
#include <vector>

namespace qel::test {

// The problems of a whole envelope: the SOAP 1.1 envelope schema, one body
// element and the kontekstWywolania header against their declarations.
// Empty when valid.
std::vector<std::string> ValidateSkierowanieEnvelope(const std::string& envelope);
// The problems of one element given as its own text (a request, the header).
std::vector<std::string> ValidateSkierowanieElement(const std::string& elementXml);

} // namespace qel::test
