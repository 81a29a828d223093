#pragma once
// The item rows of every asset document that concern one asset, as the asset
// or as a transfer's target, read for the sums of the asset at a period.
#include "QelClientDataSet.h"
#include "SumySrodka.h"

#include <vector>

namespace qel::srodki {

// Reads through the module's query (left closed); the key is a parameter.
std::vector<PozycjaSrodka> CzytajPozycjeSrodka(TQelClientDataSet& query, int klucz);

// The asset's values at the period: its item rows read, then summed.
SumySrodkaWynik SumySrodkaZBazy(TQelClientDataSet& query, const StanSrodka& srodek, const OkresSum& okres);

} // namespace qel::srodki
