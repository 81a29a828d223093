#pragma once
// The demonstration's registration desk: the unit "Rejestracja przychodni"
// (group R) that the clinics have as their superior unit, the receptionist
// REJESTRACJA who signs in with the administrator's demo password, and the
// administrator's right to the unit.
#include "QelFirebird.h"

#include <string>
#include <vector>

namespace qel {

inline constexpr const char* kDemoReceptionistLogin = "REJESTRACJA";

// `verifier` the stored form of the demo password; the receptionist's role
// in both databases is granted on their own connections after the commit
// of `tr`, the documents database at `documentsFile`.
void AddDemoRegistrationDesk(Transaction& tr, const std::string& documentsFile, int admin,
                             const std::vector<int>& clinics, const std::string& verifier);

} // namespace qel
