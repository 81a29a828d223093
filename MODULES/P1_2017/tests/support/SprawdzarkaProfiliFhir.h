#pragma once
// The rules of the P1 FHIR profiles as a checker: per profile the top-level
// keys in their wire order, the required ones, the fixed systems and codes,
// the reference forms ("Patient/" + id), the date and date-time forms, and
// meta.profile and meta.security. The loopback P1 runs it on every resource
// it receives; each resource adds its profiles' tables.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace qel::test {

struct RegulyProfiluFhir {
    std::string Profil;                                        // the name, e.g. "PLPatient"
    std::string Typ;                                           // resourceType
    std::vector<std::string> Klucze;                           // the keys allowed, in wire order
    std::vector<std::string> Wymagane;                         // keys that must be there
    std::vector<std::pair<std::string, std::string>> Stale;    // JSON pointer -> fixed text
    std::vector<std::pair<std::string, std::string>> Referencje;   // JSON pointer -> "Patient/"
    std::vector<std::string> DatyCzasy;                        // JSON pointers of date-times
    std::vector<std::string> Daty;                             // JSON pointers of dates
};

class SprawdzarkaProfiliFhir {
public:
    std::string BazaProfili = "https://ezdrowie.gov.pl";
    std::string SystemPoufnosci = "urn:oid:2.16.840.1.113883.3.4424.11.1.83";
    std::string KodPoufnosci = "N";

    void Dodaj(RegulyProfiluFhir reguly);
    // Empty when the resource keeps the rules of its profile, else the rule
    // broken. A resource naming no profile with rules is not judged.
    std::string Sprawdz(const std::string& typ, const std::string& json) const;

private:
    std::vector<RegulyProfiluFhir> profile_;
};

} // namespace qel::test
