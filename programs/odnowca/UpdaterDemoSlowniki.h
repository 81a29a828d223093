#pragma once
// The demonstration's dictionaries: the procedures of a practice and the
// common ICD-10 codes from its data folder, and the lists of the accounting
// forms and the NFZ invoices.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

// The procedures of a practice (those marked the family office's own are
// offered by it) and the common ICD-10 codes with their Polish names.
void AddDemoDictionaries(Transaction& tr, int unit, const std::filesystem::path& data);

// The dictionaries of the accounting forms and the NFZ invoices: the years
// from the last to the next, the months, yes and no, the materials' units
// (unless the drugs brought them) and the VAT rates of this year and the last.
void AddDemoAccountingDictionaries(Transaction& tr, int year);

} // namespace qel
