#pragma once
// The fixed-asset register's dictionaries: the program's default texts of the
// kinds, groups, states, value classes, seasons, methods, write-off types,
// document item kinds and the captions of the percentage fields.
#include <string>

namespace qel {

// The sections as one parameter text.
std::string SlownikiSrodkowTekst();

// Registers the text among the program's default parameters (again is harmless).
void ZarejestrujSlownikiSrodkow();

} // namespace qel
