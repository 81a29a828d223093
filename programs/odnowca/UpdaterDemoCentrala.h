#pragma once
// The demonstration's telephone exchange: the call-centre service of the
// database mode (no exchange to reach) with the receptionist's extensions,
// an ended call of Helena Wójcik with its note, and her new call ringing at
// the receptionist's extension with its first event.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

inline constexpr const char* kDemoExtension = "21";
inline constexpr const char* kDemoCallerPhone = "601234567";

void AddDemoCallCentre(Transaction& tr, const std::filesystem::path& folder);

} // namespace qel
