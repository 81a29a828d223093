/*
 * Checks a batch of named JSON texts against the portal's schema by one run of a Python script and
 * returns the faults as text. Parse faults found here come first, then the script's lines.
 */
#include "support/SchematZnanegoLekarza.h"

#include "support/SkryptPython.h"

#include <nlohmann/json.hpp>

namespace qel::test {

namespace {

// Each document gets a small schema whose "$ref" names its definition; the full "definitions" are
// copied in so that references among them resolve.
constexpr const char* kSkrypt = R"PY(import json, sys
import jsonschema
with open(sys.argv[1], encoding="utf-8") as f:
    schema = json.load(f)
with open(sys.argv[2], encoding="utf-8") as f:
    documents = json.load(f)
for nr, (name, document) in enumerate(documents, 1):
    validator = jsonschema.Draft7Validator({"$ref": "#/definitions/" + name, "definitions": schema["definitions"]})
    for e in sorted(validator.iter_errors(document), key=lambda e: [str(p) for p in e.absolute_path]):
        print("%d %s: %s: %s" % (nr, name, "/".join(str(p) for p in e.absolute_path), e.message[-200:]))
)PY";

} // namespace

std::string BledySchematuZnanegoLekarza(const std::vector<std::pair<std::string, std::string>>& dokumenty)
{
    nlohmann::json tablica = nlohmann::json::array();
    std::string bledy;
    for (const auto& [nazwa, tekst] : dokumenty) {
        const nlohmann::json j = nlohmann::json::parse(tekst, nullptr, false);
        if (j.is_discarded())
            bledy += nazwa + ": not JSON: " + tekst + "\n";
        // The two values become an array [name, document], which the script unpacks as a pair and
        // counts from 1.
        tablica.push_back({nazwa, j});
    }
    const std::string schemat = std::string(QEL_SOURCE_DIR) + "/online/booking/tests/data/znanylekarz.schema.json";
    const WynikSkryptu w = UruchomSkryptPython(kSkrypt, schemat, tablica.dump());
    if (w.status != 0)
        return bledy + "the check did not run (python3-jsonschema): " + w.wyjscie;
    return bledy + w.wyjscie;
}

} // namespace qel::test
