#pragma once
// The import of the territorial-division catalogue (TERC of the GUS TERYT
// register, XML with root "teryt" and its "catalog"): counties and communes
// replace tables Powiaty and Gminy in one transaction; province rows are not
// imported. The file is read as a stream, so its size does not matter.
#include <functional>
#include <string>

namespace qel {

class Connection;

// The names of a row's first six children, in the published order.
inline constexpr const char* kTERCKolumny[] = {"WOJ", "POW", "GMI", "RODZ", "NAZWA", "NAZWA_DOD"};

struct ImportTERCOpcje {
    // Asked before the transaction ("Czy importować kody terytorialne");
    // false ends the import silently.
    std::function<bool(const std::string& pytanie)> Pytanie;
    // The running counts, every 100 rows and at the end; false ("Przerwij")
    // rolls everything back.
    std::function<bool(int powiaty, int gminy)> Postep;
};

struct WynikImportuTERC {
    bool Wykonano = false;   // committed
    int Powiaty = 0;
    int Gminy = 0;
};

// Reads the file and replaces both tables. A file that does not read
// (malformed, a DTD or an entity, bytes not in its encoding), without
// "teryt"/"catalog", or with a row of fewer than six children or other names
// than the published ones, throws qel::Error naming the line or the row, and
// both tables keep what they held.
WynikImportuTERC ImportujTERC(Connection& db, const std::string& plik, const ImportTERCOpcje& opcje);

} // namespace qel
