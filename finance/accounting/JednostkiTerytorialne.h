#pragma once
// Names of the territorial units of a TERYT code: voivodeship (characters
// 1-2, named by section `Wojewodztwa` of the program parameters), district
// (3-4, table Powiaty) and commune (5-6 with its kind in 7, table Gminy).
// The pieces are taken by position as they stand; the form of the code is
// checked elsewhere. Every piece reaches the look-ups as a parameter.
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

// The voivodeship's name: section `Wojewodztwa` of the parameters; without
// that section (or without parameters) the names of the sixteen
// voivodeships by their codes.
std::string NazwaWojewodztwa(const TQelParamList* ProgramParams, const std::string& Kod);
// Codes and names of the voivodeships that have a name, in code order.
std::vector<std::pair<std::string, std::string>> Wojewodztwa(const TQelParamList* ProgramParams);

// "voivodeship, district, commune"; the district and the commune come from
// one joined look-up, so a missing district or commune leaves both empty
// (", , " after the voivodeship). Empty for an empty code. Query: read on
// it (in the code page its caller set; closed after), else on a query of
// the session's general provider.
std::string OpisKoduTerytorialnego(const std::string& Kod, const TQelParamList* ProgramParams,
                                   TQelClientDataSet* Query = nullptr);

struct NazwyJednostek {
    std::string Wojewodztwo, Powiat, Gmina;
    bool operator==(const NazwyJednostek&) const = default;
};
// The three names apart, each from its own look-up (a missing row gives an
// empty name); all empty for an empty code.
NazwyJednostek NazwyJednostekTerytorialnych(const std::string& Kod, const TQelParamList* ProgramParams,
                                            TQelClientDataSet* Query = nullptr);

} // namespace qel
