#pragma once
// What the procedures program decides without a window: the groups of its
// rooms with their rights tabs, in the order of its menu, and the rights tab
// of a chosen room.
#include <string>
#include <utility>
#include <vector>

namespace qel {

// Diagnostic rooms (group "D", tab "DIAGNOSTYKA") first, then the treatment
// rooms (group "Z", tab "ZUZUZED").
std::vector<std::pair<std::string, std::string>> GrupyPokojowZuzuzed();
// "DIAGNOSTYKA" for a room of group "D", "ZUZUZED" for any other.
std::string ZakladkaUprawnienPokoju(const std::string& grupaJednostki);
// The record kinds the room's procedure printouts offer: the patient's data,
// the procedures and the vaccinations, and the visit history with the room's
// full visit data on.
std::string RodzajeDrukuProcedur(bool pelneDaneWizyty);

} // namespace qel
