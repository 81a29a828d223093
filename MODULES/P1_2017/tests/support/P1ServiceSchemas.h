#pragma once
// The e-prescription service's published definitions, compiled once per test
// program: the types of its service description (ObslugaRecepty.wsdl) with
// recepta.xsd, wspolne.xsd, kontekst.xsd and wyjatki.xsd, and the SOAP 1.1
// envelope schema. The extended search of a patient's prescriptions
// (rozszerzoneWyszukiwanieReceptUslugobiorcy) and its types are not in the
// published set; a small schema written from the service's message tables
// adds them (tests/schemas/).
#include <string>
#include <vector>

namespace qel::test {

std::string ObslugaReceptyWsdl();

// The problems of a whole envelope: the envelope schema, the body's element
// and the call-context header against their global declarations. Empty when
// valid.
std::vector<std::string> ValidateP1Envelope(const std::string& envelope);
// The problems of one element given as its own text.
std::vector<std::string> ValidateP1Element(const std::string& elementXml);

// The SOAP action the service description gives the operation; empty when it
// does not list it.
std::string WsdlSoapAction(const std::string& operation);
// The operation names of the description's binding, in its port type's order.
std::vector<std::string> WsdlOperations();

} // namespace qel::test
