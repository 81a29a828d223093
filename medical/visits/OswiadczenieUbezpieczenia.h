#pragma once
// The insurance titles a patient (or the patient's carer) may declare in a
// statement of insurance taken when the national check cannot confirm the
// right to publicly funded care.
#include <string>
#include <vector>

namespace qel {

// "basis;title=text" lines in the order shown: eight for the patient's own
// statement ("OSW"), ten for a carer's (any other kind), the two titles of
// minors only there.
std::vector<std::string> TytulyOswiadczenia(const std::string& Typ);

} // namespace qel
