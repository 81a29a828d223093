#pragma once
// Pieces of the medical-history printout that need no window: the report
// kinds an office offers and the bitmap attachments turned bottom-up.
#include <string>
#include <utility>
#include <vector>

namespace qel {

// The report kinds of the printout by the office's type (Zaklady.TypOddzialu)
// and its physiotherapy tab setting, codes joined by ";".
std::string RodzajeWydrukuHistorii(const std::string& typOddzialu, bool zakladkaRehabilitacji);

// One diagnosis row of a visit's history: code and description.
struct RozpoznanieHistorii {
    std::string Choroba;
    std::string Opis;
};
// The visit's diagnoses in their order (main diseases, then co-existing
// ones), eight at most; a pair is left out only when the trimmed code and
// the description are both empty.
std::vector<RozpoznanieHistorii> RozpoznaniaWizyty(const std::vector<std::pair<std::string, std::string>>& pary);

// What the history prints of one order of the visit: its type, its series
// (KONTYNUACJA), for a referral ("S") the names of its clinic, workshop and
// ward, for "B", "G" and "A" the executing unit's name, its procedure
// description, its procedures ("MKPM name" for "G" and "A", the chosen
// names for laboratory orders "L") and its remarks.
struct ZlecenieHistorii {
    std::string Typ;
    std::string Kontynuacja;
    std::vector<std::string> NazwySkierowania;
    std::string Wykonawca;
    std::string OpisProcedury;
    std::vector<std::string> Procedury;
    std::string Uwagi;
};
// The recommendation rows of a visit, one per non-blank text: the visit's
// own recommendations, then per order (a continued series only once, by its
// first order) its referral line, description, procedures and remarks.
std::vector<std::string> ZaleceniaWizyty(const std::string& zaleceniaWizyty,
                                         const std::vector<ZlecenieHistorii>& zlecenia);

// A bitmap stored top-down (negative height) rewritten bottom-up in place:
// positive height, rows reversed. Only a well-formed uncompressed bitmap
// whose headers and rows fit the data is rewritten; anything else (short,
// malformed, already bottom-up) is left as it is. True when rewritten.
bool BitmapaOdDolu(std::string& dane);
// The same over a file; false when not rewritten or the file is unreadable.
bool BitmapaOdDoluWPliku(const std::string& plik);

} // namespace qel
