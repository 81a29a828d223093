/*
 * Supplies fixed values for the room program: pairs of group and tab, one tab per group, and a
 * semicolon-separated string of print kinds.
 */
#include "ObslugaZuzuzed.h"

namespace qel {

std::vector<std::pair<std::string, std::string>> GrupyPokojowZuzuzed()
{
    return {{"D", "DIAGNOSTYKA"}, {"Z", "ZUZUZED"}};
}

std::string ZakladkaUprawnienPokoju(const std::string& grupaJednostki)
{
    return grupaJednostki == "D" ? "DIAGNOSTYKA" : "ZUZUZED";
}

std::string RodzajeDrukuProcedur(bool pelneDaneWizyty)
{
    return pelneDaneWizyty ? "DNP;PRC;SZC;HCH" : "DNP;PRC;SZC";
}

} // namespace qel
