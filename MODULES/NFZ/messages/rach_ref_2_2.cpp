/*
 * Hands out the payer-document convention as the bill's own binding rules.
 */
#include "rach_ref_2_2.h"

namespace qel::rach_ref_2_2 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::PayerDocuments(); }

} // namespace qel::rach_ref_2_2
