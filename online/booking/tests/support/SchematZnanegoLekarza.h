#pragma once
// The portal's interface as the link uses it (a JSON schema written from the
// portal's records and requests, tests/data/znanylekarz.schema.json),
// checked by Debian's python3-jsonschema.
#include <string>
#include <utility>
#include <vector>

namespace qel::test {

// Each document (the name of its definition, its JSON text) against its
// definition: empty when every one passes, else one line per fault ("<n>
// <definition>: <path>: <message>"), or why the check could not run.
std::string BledySchematuZnanegoLekarza(const std::vector<std::pair<std::string, std::string>>& dokumenty);

} // namespace qel::test
