#pragma once
// Data read from the carrier printed on a medicine package and scanned into
// a text box: a GS1 element string (bracketed, or with "^" / "<GS>" as the
// group separator) or a PPN code.
#include <string>
#include <string_view>

namespace qel {

struct KodOpakowania {
    std::string Rodzaj;        // "GTIN" or "PPN"
    std::string KodProduktu;
    std::string Partia;
    std::string DataWaznosci;  // as written on the package (yymmdd for GS1)
    std::string NumerSeryjny;
};

// Reads the scanned text into `out` (cleared first). True only when all five
// parts were found; never raises, an unreadable code keeps what was found.
bool OdczytKoduOpakowania(std::string_view AKod, KodOpakowania& out);

} // namespace qel
