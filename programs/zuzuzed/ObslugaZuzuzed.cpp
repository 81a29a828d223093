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

} // namespace qel
