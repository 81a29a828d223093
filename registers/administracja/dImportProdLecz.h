#pragma once
// The import of the register of medicinal products: the register's XML file
// read node by node (memory stays bounded whatever its size), one row of
// Produkty_lecznicze per package still on the market of each medicinal
// product for humans whose permit is valid. The rows of the chosen kind are
// replaced inside the caller's transaction; any error ends the import and
// the caller's rollback keeps the previous rows.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TdmBazyLekow;

// A permit's validity as the register writes it ("yyyy-mm-dd"); 0 for any
// other text (the product is then taken as valid). The workstation's date
// format plays no part.
TDateTime DataWaznosciPozwolenia(const std::string& text);

class TImportProdLecz {
public:
    explicit TImportProdLecz(TdmBazyLekow& bazy) : bazy_(bazy) {}

    // "P" medicinal products, "S" pharmaceutical raw materials.
    std::string Typ = "P";
    // The day the permits are compared with.
    TDateTime Dzis = Today();
    // The counter after each stored row; the cancel check before each
    // product (true: the import ends with qel::SilentAbort).
    std::function<void(std::int64_t)> OnLicznik;
    std::function<bool()> Przerwano;
    // A text cut to its column: "<id> Wiersz N: ..." (the row is stored).
    std::function<void(const std::string&)> OnUwaga;

    // Must run inside a transaction. Errors: "Błąd pliku XML w wierszu N :
    // ..." for a file that does not read (a DTD or an entity included),
    // "Plik nie jest rejestrem produktów leczniczych" for another root, and
    // "<id produktu> Wiersz N: ..." for a product that cannot be stored.
    void Importuj(const std::string& path);
    std::int64_t Licznik() const { return licznik_; }

private:
    TdmBazyLekow& bazy_;
    std::int64_t licznik_ = 0;
};

} // namespace qel
