#pragma once
// The built-in layouts of the invoice printout, one per report type: the
// seller, the document and its buyer or recipient, the lines, the VAT rates,
// the amount to pay in words and the signature boxes, one invoice per page.
#include <string>

namespace qel {

// "FKF", "FKO", "KFF", "KFO", "SWF", "KPF", "SWK", "KPK", "ZAL", "ZL1";
// empty for another type.
std::string UkladFaktury(const std::string& typ);

} // namespace qel
