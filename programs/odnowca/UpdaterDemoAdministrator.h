#pragma once
// The demonstration's clinic manager: a user of the administration program
// with a few rights only, so that the demo shows a partial menu there.
#include "QelFirebird.h"

#include <string>

namespace qel {

inline constexpr const char* kDemoManagerLogin = "KIEROWNIK";

// The manager with the verifier of the demo's password, the rights to edit
// the firms, to see the patients and to run the imports, and the programs'
// role in the main database and in the documents database at documentsFile.
void AddDemoManager(Transaction& tr, const std::string& verifier, const std::string& documentsFile);

// The data list KasyChorych: the sixteen NFZ branches by code, from which
// the system variables take the installation's branch.
void AddDemoNfzBranches(Transaction& tr);

// The data lists RodzajeAparatowMedycznych (the kinds of medical devices),
// Dekl_TypSzkolyMen and Dekl_TypSzkolyNFZ (the schools' kinds) and a period
// out of use of the demo's ultrasound device (after the schedules).
void AddDemoMedicalDevicesAndSchools(Transaction& tr);

} // namespace qel
