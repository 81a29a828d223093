#pragma once
// The data of "Raporty różne": a user-written SELECT (one SELECT over the
// user tables, read-only, the confidential columns refused by name and in
// the result), the list of the rights of users or profiles with the
// catalogue's captions and, on request, the defaults, and the scope texts.
// Qt-free.
#include "QelDateTime.h"
#include "QelRightsCatalogue.h"
#include "QelVariant.h"

#include <string>
#include <utility>
#include <vector>

namespace qel {

class Connection;
class TQelClientDataSet;

// Columns that hold passwords and Internet logins: no ad-hoc report reads them.
const std::vector<std::string>& PoufneKolumny();
// The three lines of the refusal.
std::string KomunikatPoufnychDanych();

// Empty when the statement may run; otherwise why not: a confidential
// column named anywhere in it (outside string literals), then the stored
// SELECT checks against the user tables.
std::string ProblemZapytaniaSql(Connection& db, const std::string& sql);
// Opens the dataset on the checked statement in a read-only transaction,
// the ":name" parameters bound by position to the values (in order of first
// appearance); a result holding a confidential column is closed and
// refused. Raises qel::Error with the problem; nothing runs then.
void OtworzZapytanieSql(TQelClientDataSet& wynik, Connection& db, const std::string& sql,
                        const std::vector<Variant>& wartosci);

struct WarunkiUprawnien {
    bool profile = false;        // rights of profiles (KTO "P"), else of users ("O")
    int osoba = 0;               // one user; ignored for profiles
    int dotyczy = 0;             // unit key
    std::string zakladka, prawo, wartosc;
    bool domyslne = false;       // "Uwzględniaj domyślne uprawnienia"
};

struct WierszUprawnien {
    int klucz = 0;
    std::string uzytkownikProfil;
    int nrZakladki = 0;
    std::string zakladka, nazwaZakladki;
    int nrPrawa = 0;
    std::string prawo, nazwaPrawa, wartosc, opisWartosci;
    int dotyczy = 0;
    std::string opisDotyczy;
    int utworzyl = 0, zmienial = 0;
    TDateTime utworzono = 0, zmieniano = 0;
    bool domyslne = false;      // added from the catalogue, not stored
    bool operator==(const WierszUprawnien&) const = default;
};

// The stored rows chosen by the conditions and, with `domyslne`, for each
// holder, unit and tab read the catalogue's rights granted by default that
// the holder has no row of, after the stored ones in catalogue order.
std::vector<WierszUprawnien> WykazUprawnien(Connection& db, const std::vector<RightsTab>& katalog,
                                            const WarunkiUprawnien& warunki);
// "Uprawnienia dla profili" or "Uprawnienia użytkowników", then the unit's
// and the tab's names, " : " the right's, " = " the value's.
std::string ZakresUprawnien(Connection& db, const std::vector<RightsTab>& katalog, const WarunkiUprawnien& warunki);

// A person's surname and first name.
std::string NazwiskoIImie(Connection& db, int osoba);

// The whole rights catalogue as the database holds it now.
std::vector<RightsTab> KatalogUprawnien(Connection& db);

// The choices of the rights conditions: the tabs stored, the rights stored
// in a tab (code, name), the values stored of a right, the units (key, name).
std::vector<std::string> ZapisaneZakladki(Connection& db);
std::vector<std::pair<std::string, std::string>> ZapisanePrawa(Connection& db, const std::string& zakladka);
std::vector<std::string> ZapisaneWartosci(Connection& db, const std::string& zakladka, const std::string& prawo);
std::vector<std::pair<int, std::string>> Jednostki(Connection& db);

// The in-memory dataset WykazUprawnien of the layout, filled with the rows.
void WypelnijWykazUprawnien(TQelClientDataSet& ds, const std::vector<WierszUprawnien>& wiersze);

} // namespace qel
