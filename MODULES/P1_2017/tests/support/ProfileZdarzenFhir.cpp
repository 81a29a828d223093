/*
 * Builds the rule tables for the resources of a medical event and registers them with a checker.
 * Each entry is filled by position in the field order of RegulyProfiluFhir: profile name, resource
 * type, allowed keys in order, required keys, fixed texts, reference prefixes, date-time pointers,
 * date pointers. Several of these fields have the same type, so swapped lists would still compile.
 * Sprawdz applies fixed texts, references and dates only where the pointer leads to a value;
 * presence is demanded through the required keys, and for top-level keys alone.
 */
#include "support/ProfileZdarzenFhir.h"

#include <tuple>

namespace qel::test {

std::vector<RegulyProfiluFhir> ProfileZdarzenFhir(const std::string& baza)
{
    // The same path that Sprawdz strips from meta.profile, here used for extension URLs. Both
    // prefixes end in their separator, so the parts are simply joined: oid + "11.1.34" ends in
    // ".3.4424.11.1.34".
    const std::string def = baza + "/fhir/StructureDefinition/";
    const std::string oid = "urn:oid:2.16.840.1.113883.3.4424.";
    std::vector<RegulyProfiluFhir> r;
    // birthDate is the one value checked here beyond the keys, and as a plain date: a time part
    // would be refused.
    r.push_back({"PLPatient",
                 "Patient",
                 {"resourceType", "id", "meta", "identifier", "name", "telecom", "gender", "birthDate", "address",
                  "contact"},
                 {"meta", "identifier", "name", "gender", "birthDate"},
                 {},
                 {},
                 {},
                 {"/birthDate"}});
    // statusHistory, basedOn and hospitalization are allowed but not required, so their pointers
    // matter only when they are sent. The pointers carry fixed indexes: the period of a second
    // location is checked when there is one, that of a third would not be.
    r.push_back({"PLMedicalEvent",
                 "Encounter",
                 {"resourceType", "id", "meta", "identifier", "status", "statusHistory", "class", "subject", "basedOn",
                  "participant", "period", "hospitalization", "location", "serviceProvider"},
                 {"meta", "identifier", "status", "class", "subject", "participant", "period", "location",
                  "serviceProvider"},
                 {{"/class/system", oid + "11.1.34"},
                  {"/subject/type", "Patient"},
                  {"/subject/extension/0/url", def + "PLInsuranceReference"},
                  {"/participant/0/extension/0/url", def + "PLFunction"},
                  {"/participant/0/extension/0/valueCoding/system", oid + "11.1.80"},
                  {"/statusHistory/0/status", "onleave"},
                  {"/hospitalization/admitSource/coding/0/system", oid + "11.3.24"},
                  {"/hospitalization/dischargeDisposition/coding/0/system", oid + "11.3.21"},
                  {"/serviceProvider/extension/0/url", def + "PLPayorReference"}},
                 {{"/subject/reference", "Patient/"}},
                 {"/period/start", "/period/end", "/statusHistory/0/period/start", "/statusHistory/0/period/end",
                  "/location/0/period/start", "/location/0/period/end", "/location/1/period/start",
                  "/location/1/period/end"},
                 {}});
    // performer may be left out; when it is sent, the system of its first function is checked. The
    // asserter is required, yet its extension is tested only if present.
    r.push_back({"PLMedicalEventProcedure",
                 "Procedure",
                 {"resourceType", "id", "meta", "status", "code", "subject", "encounter", "performedPeriod", "asserter",
                  "performer", "location"},
                 {"meta", "status", "code", "subject", "encounter", "performedPeriod", "asserter", "location"},
                 {{"/status", "completed"},
                  {"/code/coding/0/system", oid + "11.2.6"},
                  {"/subject/type", "Patient"},
                  {"/encounter/type", "Encounter"},
                  {"/asserter/extension/0/url", def + "PLFunction"},
                  {"/asserter/extension/0/valueCoding/system", oid + "11.1.80"},
                  {"/performer/0/function/coding/0/system", oid + "11.1.80"}},
                 {{"/subject/reference", "Patient/"}, {"/encounter/reference", "Encounter/"}},
                 {"/performedPeriod/start", "/performedPeriod/end"},
                 {}});
    // recordedDate must be a full date-time, unlike the patient's birthDate. extension is the last
    // key in order and is required, with PLLocation expected as its first entry when that entry
    // has a url.
    r.push_back({"PLMedicalEventDiagnosis",
                 "Condition",
                 {"resourceType", "id", "meta", "category", "code", "subject", "encounter", "recordedDate", "asserter",
                  "extension"},
                 {"meta", "category", "code", "subject", "encounter", "recordedDate", "asserter", "extension"},
                 {{"/category/0/coding/0/system", oid + "11.1.78"},
                  {"/subject/type", "Patient"},
                  {"/encounter/type", "Encounter"},
                  {"/asserter/extension/0/url", def + "PLFunction"},
                  {"/asserter/extension/0/valueCoding/system", oid + "11.1.80"},
                  {"/extension/0/url", def + "PLLocation"}},
                 {{"/subject/reference", "Patient/"}, {"/encounter/reference", "Encounter/"}},
                 {"/recordedDate"},
                 {}});
    // Shared by the three Observation profiles below, which therefore accept the same keys in the
    // same order. They differ in the required keys and the fixed texts, so a valueQuantity in a
    // blood pressure is not refused.
    const std::vector<std::string> obserwacja = {"resourceType", "id", "meta", "status", "code", "subject",
                                                 "encounter", "effectiveDateTime", "performer", "component",
                                                 "valueQuantity", "valueCodeableConcept"};
    const std::vector<std::pair<std::string, std::string>> odwolania = {{"/subject/reference", "Patient/"},
                                                                        {"/encounter/reference", "Encounter/"}};
    // The components are told apart by position: 8480-6 belongs at index 0 and 8462-4 at index 1.
    // If they are swapped in an otherwise correct resource, the check stops at
    // /component/0/code/coding/0/code, the earlier of the two in this list.
    r.push_back({"PLBloodPressure",
                 "Observation",
                 obserwacja,
                 {"meta", "status", "code", "subject", "encounter", "effectiveDateTime", "performer", "component"},
                 {{"/status", "final"},
                  {"/code/coding/0/system", "urn:oid:2.16.840.1.113883.6.1"},
                  {"/code/coding/0/code", "85354-9"},
                  {"/subject/type", "Patient"},
                  {"/encounter/type", "Encounter"},
                  {"/component/0/code/coding/0/code", "8480-6"},
                  {"/component/0/valueQuantity/system", "urn:oid:2.16.840.1.113883.6.8"},
                  {"/component/0/valueQuantity/code", "mm[Hg]"},
                  {"/component/1/code/coding/0/code", "8462-4"},
                  {"/component/1/valueQuantity/system", "urn:oid:2.16.840.1.113883.6.8"},
                  {"/component/1/valueQuantity/code", "mm[Hg]"}},
                 odwolania,
                 {"/effectiveDateTime"},
                 {}});
    // Neither the system nor the code is fixed and no value key is required, so one table serves
    // measurements with different codes.
    r.push_back({"PLAnthropometricMeasurements",
                 "Observation",
                 obserwacja,
                 {"meta", "status", "code", "subject", "encounter", "effectiveDateTime", "performer"},
                 {{"/status", "final"}, {"/subject/type", "Patient"}, {"/encounter/type", "Encounter"}},
                 odwolania,
                 {"/effectiveDateTime"},
                 {}});
    // effectiveDateTime and performer are optional here, and the list of date-time pointers is
    // empty, so the form of an effectiveDateTime that is sent goes unchecked.
    r.push_back({"PLSmokingStatus",
                 "Observation",
                 obserwacja,
                 {"meta", "status", "code", "subject", "encounter", "valueCodeableConcept"},
                 {{"/status", "final"},
                  {"/code/coding/0/system", "urn:oid:2.16.840.1.113883.6.1"},
                  {"/code/coding/0/code", "72166-2"},
                  {"/subject/type", "Patient"},
                  {"/encounter/type", "Encounter"},
                  {"/valueCodeableConcept/coding/0/system", oid + "11.1.73"}},
                 odwolania,
                 {},
                 {}});
    const std::vector<std::string> uprawnienia = {"resourceType", "id", "meta", "status", "type", "beneficiary",
                                                  "payor", "class", "period", "extension"};
    // Three Coverage profiles that differ in name, type code and class code. The first entry
    // spells out the tuple type because the element type of the list is deduced from it; with bare
    // braces throughout, the loop would not compile.
    for (const auto& [profil, typ, klasa] :
         {std::tuple<const char*, const char*, const char*>{"PLEntitlementEWUS", "EL", "DE"},
          {"PLEntitlementOS", "U", "OS"},
          {"PLEntitlementEKUZ", "UE", ""}}) {
        std::vector<std::pair<std::string, std::string>> stale = {
            {"/status", "active"},
            {"/type/coding/0/system", oid + "11.1.93"},
            {"/type/coding/0/code", typ},
            {"/beneficiary/type", "Patient"},
            {"/class/0/type/coding/0/system", oid + "11.1.92"},
            {"/extension/0/url", def + "PLEntitlementEncounterReference"},
            {"/extension/0/valueReference/type", "Encounter"}};
        // An empty class code means that none is prescribed: for PLEntitlementEKUZ the pair is
        // left out and any code passes, while the class system stays fixed.
        if (*klasa)
            stale.emplace_back("/class/0/type/coding/0/code", klasa);
        // Two date forms meet in one resource: the class extension holds a date-time, the period
        // plain dates. period is not a required key.
        r.push_back({profil,
                     "Coverage",
                     uprawnienia,
                     {"meta", "status", "type", "beneficiary", "payor", "class", "extension"},
                     stale,
                     {{"/beneficiary/reference", "Patient/"}, {"/extension/0/valueReference/reference", "Encounter/"}},
                     {"/class/0/extension/0/valueDateTime"},
                     {"/period/start", "/period/end"}});
    }
    // Only the first insurance and the first item are looked into; further ones pass unchecked.
    // billablePeriod has to be there, but the form of its dates is not tested.
    r.push_back({"PLMedicalEventNationalHealthFundClaim",
                 "Claim",
                 {"resourceType", "id", "meta", "status", "type", "use", "patient", "billablePeriod", "created",
                  "provider", "priority", "diagnosis", "procedure", "insurance", "item"},
                 {"meta", "status", "type", "use", "patient", "billablePeriod", "created", "provider", "priority",
                  "insurance", "item"},
                 {{"/status", "active"},
                  {"/type/coding/0/system", oid + "11.1.64"},
                  {"/type/coding/0/code", "1"},
                  {"/use", "claim"},
                  {"/patient/type", "Patient"},
                  {"/priority/coding/0/system", oid + "11.1.65"},
                  {"/priority/coding/0/code", "normalny"},
                  {"/insurance/0/coverage/type", "Coverage"},
                  {"/item/0/encounter/0/type", "Encounter"},
                  {"/item/0/extension/0/url", def + "PLNationalHealthFundPoints"}},
                 {{"/patient/reference", "Patient/"},
                  {"/insurance/0/coverage/reference", "Coverage/"},
                  {"/item/0/encounter/0/reference", "Encounter/"}},
                 {"/created", "/item/0/servicedPeriod/start", "/item/0/servicedPeriod/end"},
                 {}});
    // target is required without a rule on its form, hence the empty reference list. Both the
    // recording time and the time of the signature must be UTC date-times.
    r.push_back({"PLMedicalEventProvenance",
                 "Provenance",
                 {"resourceType", "id", "meta", "target", "recorded", "agent", "signature"},
                 {"meta", "target", "recorded", "agent", "signature"},
                 {{"/signature/0/type/0/system", oid + "11.1.86"},
                  {"/signature/0/type/0/code", "1.2.840.10065.1.12.1.14"},
                  {"/signature/0/targetFormat", "application/fhir+json"},
                  {"/signature/0/sigFormat", "application/signature+xml"}},
                 {},
                 {"/recorded", "/signature/0/when"},
                 {}});
    return r;
}

// BazaProfili has to be set before this call: the extension URLs are built from it here, once,
// while Sprawdz reads it again on each check. Changed afterwards, profiles would be matched on the
// new base and extensions on the old one.
void DodajProfileZdarzen(SprawdzarkaProfiliFhir& sprawdzarka)
{
    // The loop keeps the returned vector alive to its end, so its entries can be moved out rather
    // than copied.
    for (auto& p : ProfileZdarzenFhir(sprawdzarka.BazaProfili))
        sprawdzarka.Dodaj(std::move(p));
}

} // namespace qel::test
