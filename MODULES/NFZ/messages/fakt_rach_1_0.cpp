/*
 * Gives the invoice binding the payer-document naming and insert rules.
 */
#include "fakt_rach_1_0.h"

namespace qel::fakt_rach_1_0 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::PayerDocuments(); }

} // namespace qel::fakt_rach_1_0
