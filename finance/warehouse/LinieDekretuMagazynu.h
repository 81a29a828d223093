#pragma once
// The lines of an accounting document definition as a warehouse posting
// reads them, taken from the definition's description.
#include "OpisyDefinicji.h"
#include "dDokumentyMagazynowe.h"

#include <vector>

namespace qel {

PostingDefinitionLine LiniaDekretuMagazynu(const TOpisPozDefDokksiegowego& Linia);
// Every line of the definition in its order.
std::vector<PostingDefinitionLine> LinieDekretuMagazynu(const TOpisDefDokksiegowego& Definicja);

} // namespace qel
