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

// A unit of the portal: its portal key, its fields by upper-case name
// (PolaZakladuPortalu) and the local unit's name.
struct ZakladPortalu {
    std::int64_t Klucz = 0;
    std::map<std::string, std::string> Pola;
    std::string WProgramie;
    std::string Pole(const std::string& nazwa) const;
    bool operator==(const ZakladPortalu&) const = default;
};
// A staff member of a unit, by the portal's keys of both.
struct PersonelZakladu {
    std::int64_t Zaklad = 0, Osoba = 0;
    std::string Nazwisko, Imie, Symbol;
    bool operator==(const PersonelZakladu&) const = default;
};
// A staff member in the portal: its portal key, its fields by upper-case
// name (PolaOsobyPortalu) and whether it changed since the download.
struct OsobaPortalu {
    std::int64_t Klucz = 0;
    std::map<std::string, std::string> Pola;
    bool Zmiany = false;
    std::string Pole(const std::string& nazwa) const;
    bool operator==(const OsobaPortalu&) const = default;
};

// The name of a local organisational unit ("" when there is none).
std::string NazwaZakladuLokalnego(TQelProgram& program, std::int64_t klucz);

// The unit's fields the portal keeps, upper case (the JSON's in lower case).
const std::vector<std::string>& PolaZakladuPortalu();

// The units list ({"<key>": {fields, "personel": {"<person key>": {nazwisko,
// imie, symbol}}}}) read: a key that is no number gives 0.
void CzytajZakladyPortalu(const TeleJson& lista, std::vector<ZakladPortalu>& zaklady,
                          std::vector<PersonelZakladu>& personel);
// The units list as the portal takes it, each with its own staff when
// zPersonelem.
TeleJson ZbudujZakladyPortalu(const std::vector<ZakladPortalu>& zaklady, const std::vector<PersonelZakladu>& personel,
                              bool zPersonelem = true);
// The staff list read; built back with the changed rows only when
// tylkoZmienione.
std::vector<OsobaPortalu> CzytajOsobyPortalu(const TeleJson& lista);
TeleJson ZbudujOsobyPortalu(const std::vector<OsobaPortalu>& osoby, bool tylkoZmienione);
// One person read from the portal's {"<key>": {...}}.
OsobaPortalu CzytajOsobePortalu(const TeleJson& osoba);

// The branch's units and their staff, each unit with the name of its local
// unit (IDENT as a key); a failed call raises the client's last error and
// leaves both lists as they were.
std::string PobierzZakladyPortalu(TdmTeleClient& klient, TQelProgram& program, int filia,
                                  std::vector<ZakladPortalu>& zaklady, std::vector<PersonelZakladu>& personel);
// The branch's staff.
std::string PobierzOsobyPortalu(TdmTeleClient& klient, int filia, std::vector<OsobaPortalu>& osoby);
// Sends the whole units list with their staff.
std::string PrzekazZakladyDoPortalu(TdmTeleClient& klient, const TeleJson& lista, int filia);

} // namespace qel
