#pragma once
// A person's own password to eWUŚ, AP-KOLCE or DiLO changed through the
// "Dane użytkownika" dialog over a persons module of its own, freed on every
// path; true when the dialog ended with OK. The installation key is that of
// the running program's system.ini.
#include <cstdint>

namespace qel {

bool ZmianaHaslaEwus(std::int64_t osoba, int instalacja);
bool ZmianaHaslaKolce(std::int64_t osoba, int instalacja);
bool ZmianaHaslaDilo(std::int64_t osoba, int instalacja);

} // namespace qel
