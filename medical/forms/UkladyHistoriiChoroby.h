#pragma once
// The built-in layouts of the medical-history printout, one per kind, in the
// report engine's JSON; a layout stored for the same kind replaces them.
#include <string>
#include <vector>

namespace qel {

struct RodzajWydrukuHistorii {
    const char* Kod;
    const char* Nazwa;      // report name shown in the tree
    bool DodatkowyKlucz;    // stored layouts follow the office
};

// Every kind, in the order of the report tree.
const std::vector<RodzajWydrukuHistorii>& RodzajeHistoriiChoroby();

// The built-in layout of a kind (empty for an unknown code).
std::string UkladHistoriiChoroby(const std::string& kod);

// The report datasets a kind's layout names, in the order they are declared.
std::vector<std::string> ZbioryUkladuHistorii(const std::string& kod);

} // namespace qel
