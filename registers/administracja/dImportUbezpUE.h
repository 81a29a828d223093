#pragma once
// The import of the NFZ dictionary of EU insurance institutions into
// UBEZPIECZYCIELE_UE: the file read node by node (memory stays bounded
// whatever its size), in either form of "komunikat" (typ "CZS" with kod_slow
// "INS_UE" and poz_slow/dane_poz entries, or typ "INS_UE" with the entries as
// the root's children), active entries only. The table is replaced inside
// the caller's transaction; any error ends the import and the caller's
// rollback keeps the previous rows.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TdmKodyTerytorialne;

// A date of the dictionary: year first, then day first; 0 when unreadable.
TDateTime DataSlownikaNFZ(const std::string& text);

class TImportUbezpUE {
public:
    explicit TImportUbezpUE(TdmKodyTerytorialne& kody) : kody_(kody) {}

    // The counter after each stored row; the cancel check before each entry
    // (true: the import ends with qel::SilentAbort).
    std::function<void(std::int64_t)> OnLicznik;
    std::function<bool()> Przerwano;

    // Must run inside a transaction. Errors: "Błąd pliku XML w wierszu N :
    // ..." for a file that does not read (a DTD or an entity included),
    // "Plik nie zawiera wykazu instytucji" for another dictionary or root,
    // "Wiersz N: ..." naming the element for an entry that cannot be stored.
    void Importuj(const std::string& path);
    std::int64_t Licznik() const { return licznik_; }

private:
    TdmKodyTerytorialne& kody_;
    std::int64_t licznik_ = 0;
};

} // namespace qel
