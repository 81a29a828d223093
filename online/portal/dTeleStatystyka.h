#pragma once
// The monthly summary the maker's portal keeps for the firm (per kind of
// portal action the quantities, amounts and the split between the firm and
// the portal), for the main installation or one active branch. Read only:
// nothing of it is stored locally.
#include "QelClientDataSet.h"
#include "TdmTeleClient.h"
#include "dTeleFirma.h"

#include <map>
#include <string>
#include <vector>

namespace qel {

// A field of a summary row: its name, its kind ('I' integer, 'F' number,
// 'S' text of rozmiar characters) and whether it is an amount shown
// "### ### ##0.00".
struct PoleStatystykiPortalu {
    const char* nazwa;
    char rodzaj;
    int rozmiar;
    bool kwota;
};
// The 21 fields of a row, in the order the portal lists them.
const std::vector<PoleStatystykiPortalu>& PolaStatystykiPortalu();

// A column of the summary's grid: its title and its field.
struct KolumnaStatystykiPortalu {
    const char* tytul;
    const char* pole;
};
const std::vector<KolumnaStatystykiPortalu>& KolumnyStatystykiPortalu();

// One row of the summary; a field the portal left out is empty.
struct WierszStatystykiPortalu {
    std::map<std::string, std::string> Pola;   // upper-case names, values as the portal sent them
    std::string Pole(const std::string& nazwa) const;
    bool operator==(const WierszStatystykiPortalu&) const = default;
};

// One row per element of the portal's "statystyka" array, filled by field
// name (the name's case does not matter). A row without an action code, or
// a number field that is not a number, raises.
std::vector<WierszStatystykiPortalu> CzytajStatystykePortalu(const TeleJson& tablica);

// The summary of the month for the branch (0: the main installation);
// the client's last error raised on failure.
std::vector<WierszStatystykiPortalu> PobierzStatystykePortalu(TdmTeleClient& klient, int rok, int miesiac,
                                                              int filia);

// The memory dataset of the summary: the 21 fields, amounts shown
// "### ### ##0.00"; Wypelnij empties it and appends the rows.
void ZdefiniujStatystykePortalu(TQelClientDataSet& ds);
void WypelnijStatystykePortalu(TQelClientDataSet& ds, const std::vector<WierszStatystykiPortalu>& wiersze);

// The active branches of the list, by name.
std::vector<FiliaPortalu> AktywneFilie(const std::vector<FiliaPortalu>& filie);

} // namespace qel
