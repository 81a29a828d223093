#pragma once
// Pieces of the medical-history printout that need no window: the report
// kinds an office offers and the bitmap attachments turned bottom-up.
#include <string>

namespace qel {

// The report kinds of the printout by the office's type (Zaklady.TypOddzialu)
// and its physiotherapy tab setting, codes joined by ";".
std::string RodzajeWydrukuHistorii(const std::string& typOddzialu, bool zakladkaRehabilitacji);

// A bitmap stored top-down (negative height) rewritten bottom-up in place:
// positive height, rows reversed. Only a well-formed uncompressed bitmap
// whose headers and rows fit the data is rewritten; anything else (short,
// malformed, already bottom-up) is left as it is. True when rewritten.
bool BitmapaOdDolu(std::string& dane);
// The same over a file; false when not rewritten or the file is unreadable.
bool BitmapaOdDoluWPliku(const std::string& plik);

} // namespace qel
