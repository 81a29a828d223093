#pragma once
// The measurements taken during one visit, for the visit part of the
// medical-history printout.
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

struct PomiaryWizyty {
    std::int64_t Skurczowe = 0;
    std::int64_t Rozkurczowe = 0;
    std::int64_t Puls = 0;
    std::int64_t Cukier = 0;
    std::int64_t Wzrost = 0;
    double Masa = 0;
    double BMI = 0;
    double Temperatura = 0;
    std::string Arytmia;   // "Arytmia" when detected
    std::string Tyton;     // the smoking code
};

// Reads the visit's measurement rows (stay, unit, visit) with `query`, a
// later row of a kind over an earlier one. A row whose data cannot be read
// gives no values; its key goes to `log` ("Błędne dane pomiaru pacjenta,
// klucz " + key) so that one bad row does not stop a printout.
PomiaryWizyty OpisPomiarowWizyty(TQelClientDataSet& query, std::int64_t APobyt, std::int64_t AZaklad,
                                 std::int64_t AWizyta, const std::function<void(const std::string&)>& log = {});

} // namespace qel
