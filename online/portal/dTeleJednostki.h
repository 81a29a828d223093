#pragma once
// The firm's units and staff in the maker's portal and their marks in the
// local database: a local unit or person joined to the portal is marked
// (WPortalu 'T'), one removed is unmarked, and each person's waiting-room
// link is copied back. The local marks change only after the portal
// accepted the change.
#include "TdmTeleClient.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelProgram;

// The person's fields the portal keeps, upper-case as in Osoby (the JSON's
// names are these in lower case).
const std::vector<std::string>& PolaOsobyPortalu();

// The columns of a local person (Osoby, by key) named as the portal's
// fields; empty when there is no such person.
std::map<std::string, std::string> OsobaDoPortalu(TQelProgram& program, std::int64_t klucz);

// The join's checks of a person: its licence number, its telephone, its
// group and its absence from the list by licence number ("" when it may go).
std::string SprawdzOsobeDoPortalu(const std::map<std::string, std::string>& osoba,
                                  const std::vector<std::string>& symboleWykazu);

struct DopisanaOsoba {
    TeleJson Osoba;          // the person as the portal keeps it
    bool Nowa = false;       // created now, not found
    std::string Komunikat;   // "Dopisano osobę do portalu" or "Osoba w portalu już występuje, pobrano jej dane"
};
// Joins the local person (by key) after the checks; on the portal's success
// marks that person, and only that one, WPortalu 'T'.
DopisanaOsoba DolaczOsobeDoPortalu(TdmTeleClient& klient, TQelProgram& program, std::int64_t klucz,
                                   const std::vector<std::string>& symboleWykazu, int filia);
// Sends the staff list (the changed rows only, named by the portal's key);
// then copies each row's "link_livi" to the local person joined under its
// licence number.
std::string PrzekazOsobyDoPortalu(TdmTeleClient& klient, TQelProgram& program, const TeleJson& zmienione,
                                  int filia);
// Removes the person ({"<portal key>": {...}}) from the portal, then clears
// the mark of the local person joined under its licence number.
std::string UsunOsobeZPortalu(TdmTeleClient& klient, TQelProgram& program, const TeleJson& osoba, int filia);

// Joins the local unit (by key, with its name) as kind "Interna"; refused
// with "Wybrana jednostka jest już w wykazie" when its key stands in the
// list. Returns the portal's key; the unit is marked WPortalu 'T'.
std::int64_t DolaczZakladDoPortalu(TdmTeleClient& klient, TQelProgram& program, std::int64_t klucz,
                                   const std::string& nazwa, const std::vector<std::string>& identyWykazu,
                                   int filia);
// Removes the unit ({"<portal key>": {...}}, its staff left out) from the
// portal, then clears the mark of the local unit ident.
std::string UsunZakladZPortalu(TdmTeleClient& klient, TQelProgram& program, const TeleJson& zaklad,
                               const std::string& ident, int filia);

} // namespace qel
