#pragma once
// The rules of a person row of the waiting lists.
#include <string>

namespace qel {

// The SELECT list of the person queries (Zlecenia z, Zaklady k, Pacjenci p,
// Procedury pr, Osoby os), in the order the person rows are read.
const char* KolumnyWykazuOsob();
// The diagnosis as the list gives it: a code of five characters whole, two
// to four characters cut to three, one character nothing.
std::string RozpoznanieNaLiscie(const std::string& choroba);
// The removal code of an entry no longer waiting: "1" performed, else the
// resignation reason; without one "2" resigned, "5" another end.
std::string KodSkreslenia(const std::string& stan, const std::string& przyczyna);

} // namespace qel
