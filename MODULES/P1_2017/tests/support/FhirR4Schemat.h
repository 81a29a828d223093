#pragma once
// The check of FHIR resources against the FHIR R4 JSON schema HL7 publishes
// (schemas/fhir/fhir.schema.json): each resource against the definition of
// its own "resourceType", all of them in one run of Debian's
// python3-jsonschema (the schema is large: one run per check, not one per
// resource). The P1 profiles on top of R4 are checked by the fake's own
// rules (SprawdzarkaProfiliFhir).
#include <string>
#include <vector>

namespace qel::test {

class FakeP1Edm;

// Empty when every resource passes; else one line per fault, in order:
// the resource's position from 1, its type, the path of the element and
// the schema's rule it breaks ("2 Procedure: performer: type "array"",
// "3 Procedure: code/coding/0/display: pattern "..."", for a property the
// definition lacks the schema's message). A resource that is not JSON, or
// a check that cannot run, is a fault too.
std::string BledySchematuFhirR4(const std::vector<std::string>& zasoby);

// The bodies of every FHIR create and update the fake received, in order.
std::vector<std::string> WyslaneZasobyFhir(const FakeP1Edm& fake);

} // namespace qel::test
