#pragma once
// The built-in layouts of the hospital stay's printouts, in the report
// engine's JSON; a definition stored for the same kind (and ward) replaces
// them.
#include <string>
#include <vector>

namespace qel {

struct RodzajWydrukuSzpitala {
    const char* Kod;
    const char* Nazwa;      // report name shown in the tree
    bool Oddzial;           // stored definitions may be kept per ward
    bool Izba;              // an admission-room report (its units and memo sets)
};

// The kinds the printout offers, in the order of the report tree.
const std::vector<RodzajWydrukuSzpitala>& RodzajeWydrukuSzpitala();

// The built-in layout of a kind (empty for an unknown code).
std::string UkladWydrukuSzpitala(const std::string& kod);

// The kinds that print the patient's orders and referrals (WLB, WZL, the
// referrals, LDJ) and their built-in layouts (empty for any other code).
bool WydrukZlecenSzpitala(const std::string& kod);
std::string UkladZlecenSzpitala(const std::string& kod);

// The built-in layouts of the ward's and the admission room's lists (ZFT,
// FKT, SFK, PRC, PRI, LBZ); empty for any other code.
std::string UkladWydrukuOddzialu(const std::string& kod);

} // namespace qel
