#pragma once
// The demonstration's settings of the online service's identifiers and the
// patients' initial portal passwords.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

// Section "Telemedycyna" of the system variables: an offset and weights of
// the identifiers' check digit, the password's letter, and the scrambler's
// alphabet and key material, all drawn at random for this demonstration; the
// alphabet and the key material stored protected with the demo's secret key
// (made in the folder when missing).
void AddDemoPortalIdentifiers(Transaction& tr, const std::filesystem::path& folder);

} // namespace qel
