#pragma once
// The ICD-10 dictionary in memory for the diagnosis look-up: read once, then
// filtered by chapter and by words of the label, and searched by code.
#include <cstddef>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;

struct WierszICD10 {
    std::string Rozdzial;   // chapter
    std::string Grupa;
    std::string Kod;        // KOD, "." and KOD4 (just KOD without KOD4)
    std::string Etykieta;
    std::string EtykietaWielkimi;   // the label in upper case, for the word filter
};

// The whole table in chapter, group, subgroup and code order.
std::vector<WierszICD10> WczytajICD10(TQelClientDataSet& query);

// The rows of the chapter ("" for all) whose label holds every blank-separated
// word of the text (letter case ignored), as indexes.
std::vector<std::size_t> FiltrujICD10(const std::vector<WierszICD10>& wiersze, const std::vector<std::size_t>& z,
                                      const std::string& rozdzial, const std::string& slowa);

// The first of the given rows whose code starts with the typed text (a
// trailing "." and letter case ignored); -1 when none does.
long PierwszyKodICD10(const std::vector<WierszICD10>& wiersze, const std::vector<std::size_t>& z,
                      const std::string& wpisany);

} // namespace qel
