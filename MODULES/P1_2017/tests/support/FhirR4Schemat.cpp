/*
 * Checks FHIR resources by sending them all to one Python run, and picks the bodies to check out
 * of the requests the fake recorded. BledySchematuFhirR4 parses each text first, so its result
 * holds the parse faults before the lines the script prints. Each obstacle, such as a missing
 * schema or a failed run, comes back as text, so a caller need only test for an empty string.
 */
#include "support/FhirR4Schemat.h"

#include "support/FakeP1Edm.h"
#include "support/SkryptPython.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace qel::test {

namespace {

// Reads the schema and the resources (a JSON array) and prints one line per
// fault; exit status 0 when it could check at all.
constexpr const char* kSkrypt = R"PY(import json, sys
import jsonschema
with open(sys.argv[1], encoding="utf-8") as f:
    schema = json.load(f)
with open(sys.argv[2], encoding="utf-8") as f:
    resources = json.load(f)
resolver = jsonschema.RefResolver.from_schema(schema)
definitions = schema.get("definitions", {})
validators = {}
for nr, resource in enumerate(resources, 1):
    kind = resource.get("resourceType", "") if isinstance(resource, dict) else ""
    name = "%d %s" % (nr, kind or "?")
    if kind not in definitions or "resourceType" not in definitions[kind].get("properties", {}):
        print("%s: not a resource type of FHIR R4" % name)
        continue
    if kind not in validators:
        validators[kind] = jsonschema.Draft6Validator({"$ref": "#/definitions/" + kind}, resolver=resolver)
    faults = sorted(validators[kind].iter_errors(resource), key=lambda e: [str(p) for p in e.absolute_path])
    for e in faults:
        rule = "%s %s" % (e.validator, json.dumps(e.validator_value, ensure_ascii=False))
        if e.validator in ("additionalProperties", "oneOf", "anyOf", "not"):
            rule = e.message[-200:]
        print("%s: %s: %s" % (name, "/".join(str(p) for p in e.absolute_path), rule))
)PY";

} // namespace

std::string BledySchematuFhirR4(const std::vector<std::string>& zasoby)
{
    namespace fs = std::filesystem;
    const fs::path schemat = fs::path(QEL_SCHEMAS_DIR) / "fhir" / "fhir.schema.json";
    if (!fs::exists(schemat))
        return "brak schematu " + schemat.string();
    std::string bledy;
    nlohmann::ordered_json tablica = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < zasoby.size(); ++i) {
        try {
            tablica.push_back(nlohmann::ordered_json::parse(zasoby[i]));
        } catch (const std::exception& e) {
            bledy += std::to_string(i + 1) + ": not JSON: " + e.what() + "\n";
            // The null keeps later resources at their own positions, since the script counts the
            // array from 1. With the second of three texts broken, the third is still reported as
            // "3 ...", and the null adds "2 ?: not a resource type of FHIR R4" to the parse fault.
            tablica.push_back(nullptr);
        }
    }
    const WynikSkryptu w = UruchomSkryptPython(kSkrypt, schemat.string(), tablica.dump());
    // The script ends with 0 even when it prints faults, so another status means the check did not
    // finish; its output then carries the reason.
    if (w.status != 0)
        return bledy + "the FHIR R4 check did not run (" + InterpreterPython() + ", python3-jsonschema): " +
               w.wyjscie;
    return bledy + w.wyjscie;
}

std::vector<std::string> WyslaneZasobyFhir(const FakeP1Edm& fake)
{
    std::vector<std::string> out;
    // rfind with position 0 is a prefix test: "/fhir/Procedure" is taken, "/x/fhir/Procedure" is
    // not.
    for (const auto& r : fake.Requests())
        if ((r.method == "POST" || r.method == "PUT") && r.path.rfind("/fhir/", 0) == 0)
            out.push_back(r.body);
    return out;
}

} // namespace qel::test
