#pragma once
// What the COVID dialog sends about its patient and the two clicks' flow,
// without Qt: the identification object, the person object, the search that
// registers the person the service does not know, and the order query.
#include "dCovid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace qel {
class TdmPacjenci;
}

namespace qel::p1 {

inline constexpr const char* kBrakPeselDowodPaszport = "Brak Pesel/dowód/paszport";
inline constexpr const char* kBrakKoduTerytorialnego = "Brak kodu terytorialnego";
inline constexpr const char* kBrakTelefonu = "Brak telefonu";
inline constexpr const char* kPacjentWyszukany = "Pacjent wyszukany";
inline constexpr const char* kZleceniaWyszukane = "Zlecenia wyszukane";

// The patient's fields the service is told (trimmed).
struct PacjentCovid {
    std::string Pesel, Dowod, TypDowodu, Imie, Nazwisko, AdrPanstwo;
    std::string MszKodTeryt, MszKodMiasta, MszUlica, MszDom, MszLokal;
    std::string AdrKodTeryt, AdrKodMiasta, AdrUlica, AdrDom, AdrLokal;
    std::string Telefon;   // the first valid current phone
};

// The current patient of a patients module (its first valid current phone).
PacjentCovid PacjentCovidZ(TdmPacjenci& pacjenci);

// {"identyfikator", "typ"}: the PESEL, else the identity card's or
// passport's number ("INNY"); else raises "Brak Pesel/dowód/paszport".
nlohmann::ordered_json IdentyfikacjaCovid(const PacjentCovid& p);

// The person object: members in the service's order, empty ones left out;
// the place of residence when its territorial code is set, else the
// address; "Polska" when there is no country; "+48" before a 9-character
// phone. Raises "Brak kodu terytorialnego" or "Brak telefonu".
nlohmann::ordered_json DanePacjentaCovid(const PacjentCovid& p);

// The two clicks. Each gets a new token first; a failure raises its text.
class TobjCovidPacjent {
public:
    explicit TobjCovidPacjent(TdmCovid& covid) : covid_(covid) {}
    // The search, and the registration on 404. Returns the message to
    // show: "Pacjent wyszukany" when found, empty after a registration.
    std::string Wyszukaj(const PacjentCovid& p);
    // The order query; "Zlecenia wyszukane". The answer stays in the
    // module's ResponseText.
    std::string Zlecenia(const PacjentCovid& p);
    // The service's "idOsoby" of the last answer that carried one; 0 else.
    std::int64_t IdPacjenta() const { return idPacjenta_; }

private:
    void Token();
    [[noreturn]] void Blad();
    std::int64_t IdOsoby() const;

    TdmCovid& covid_;
    std::int64_t idPacjenta_ = 0;
};

} // namespace qel::p1
