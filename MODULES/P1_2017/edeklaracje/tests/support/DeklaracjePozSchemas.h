#pragma once
// The e-declaration service's definitions for the tests, compiled once per
// test program. The common identifiers and result (wspolne) and the call
// context (kontekst) are the published ones of the P1 family, in the
// namespaces of v20180509, completed by the paging types this service adds;
// the declaration types (mt) and the request and response elements (ws),
// whose description is not among the published files, are a schema written
// from the service's message tables.
#include <string>
#include <vector>

namespace qel::test {

// The published definitions of the service, when they are there.
std::string PublikowaneDefinicjeDeklaracjiPoz();   // the path of the service's WSDL file
bool SaPublikowaneDefinicjeDeklaracjiPoz();

// The problems of a whole envelope: the SOAP 1.1 envelope schema, the body's
// element and the kontekstWywolania header. Empty when valid.
std::vector<std::string> ValidateDeklaracjaPozEnvelope(const std::string& envelope);
// The problems of one element given as its own text (a request, a response).
std::vector<std::string> ValidateDeklaracjaPozElement(const std::string& elementXml);

} // namespace qel::test
