#pragma once
// The demonstration's NFZ contracts, with their products and services, and a
// settled month of one of them for the NFZ invoice generator.
#include "QelFirebird.h"

#include <filesystem>
#include <map>
#include <string>

namespace qel {

// The NFZ contracts of the two offices for this year and the next, each
// product with its month rows for the office, and the services of each
// product with their points: the services look-up lists them and a visit
// with one of them passes the NFZ checks.
void AddDemoNfz(Transaction& tr, const std::map<std::string, int>& units, const std::filesystem::path& data,
               int firstYear);

// A settled month of the specialist contract (the one with an annex) for the
// NFZ invoice generator: its services in two bill templates, a simplified-
// settlement template and a correction template of the first; the other
// contract's declaration and primary-care transport templates. The month is
// the one before the current one (January in January).
void AddDemoNfzSettlement(Transaction& tr, int year, int month);

} // namespace qel
