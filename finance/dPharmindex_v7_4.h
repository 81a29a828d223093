#pragma once
// Rules of the download of the drug base into the PHI_ tables that do not
// need the database: the cleaning of drug names, the reading of prices, how
// a received record is counted against the stored row, the report lines of
// one list and the date range a run asks for.
#include "QelDateTime.h"

#include <string>
#include <vector>

namespace qel {

// Every escaped tag ("&lt;" up to the next "&gt;" inclusive) removed; a
// "&lt;" with no "&gt;" after it loses only its four characters; then every
// "&reg;", "&trade;" and "&copy;" removed.
std::string OczyscNazweLeku(const std::string& name);

// A price or amount received as text, with "," or "." as the decimal mark;
// 0 when it is not a number.
double KwotaPharmindex(const std::string& text);

enum class ZmianaRekordu { Brak, Nowy, Zmiana, Usuniecie, Przywrocenie };
// How a received record counts: a new row when none is stored; for a table
// that counts changes, a change when the received status equals the stored
// one, otherwise a removal for "inactive" and a restoration for "active".
ZmianaRekordu RodzajZmiany(bool rowExists, bool countsChanges, const std::string& storedStatus,
                           const std::string& receivedStatus);

struct LicznikiListy {
    int Nowe = 0, Zmiany = 0, Usuniete = 0, Przywrocone = 0;
    void Dodaj(ZmianaRekordu z);
};
// The lines after a list's heading: each count above 0 on its line, then an
// empty line.
std::vector<std::string> RaportListy(const LicznikiListy& counts);

// The date range of a run: a full run (asked for, or an empty PHI_Subst)
// from 1900-01-01, otherwise from the day of the last successful run (an
// empty timestamp, 1899-12-30, when there is none); up to today.
struct ZakresPobrania {
    bool Pelny = false;
    std::string Od, Do;   // "yyyy-mm-dd"
};
ZakresPobrania ZakresPobraniaPharmindex(bool zawszeWszystko, long liczbaSubstancji, TDateTime ostatniPoprawny,
                                        TDateTime dzis);

} // namespace qel
