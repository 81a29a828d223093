#pragma once
// The built-in dictionaries of the sick-leave certificates and their ZUS
// data, and the Polish names of countries by their ISO 3166-1 two-letter
// codes, as parameter text for the program's default parameters.
#include <string>

namespace qel {

// ZwolnieniaUbezpieczenie, ZwolnieniaTypDokumentu, ZwolnieniaWskazania,
// ZwolnieniaPokrewienstwo, ZwolnieniaKody, ZwolnieniaPrzypadki (there is no
// case 10) and StatusWysylkiZwolnienia.
std::string ZwolnieniaDictionariesText();
// NazwyPanstwISO: code = Polish name.
std::string NazwyPanstwISOText();

} // namespace qel
