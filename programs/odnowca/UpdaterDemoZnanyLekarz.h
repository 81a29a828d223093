#pragma once
// The demonstration's booking-portal settings: the facility, the client and
// its secret (stored protected with the demo's key) in section ZnanyLekarz
// of the system variables, and the demo doctor's portal identity with her
// two portal addresses standing for the two units. The portal's address is
// one on this computer where nothing answers: the demonstration needs no
// outside service, and the doctor's portal window says that the portal
// cannot be reached.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

inline constexpr const char* kDemoZnlUrl = "https://127.0.0.1:9/";
inline constexpr const char* kDemoZnlFacility = "101";
inline constexpr const char* kDemoZnlDoctor = "202";

void AddDemoBookingPortal(Transaction& tr, const std::filesystem::path& folder, int doctor, int family, int internal);

} // namespace qel
