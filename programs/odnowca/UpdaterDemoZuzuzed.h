#pragma once
// The demonstration's rooms of the procedures program: a diagnostic room
// (group "D") and a treatment room (group "Z"), a technician working in both,
// a nurse of the treatment room only, and the diagnostic room's bookings of
// today: a register patient's and an outside booking without a patient.
#include "QelFirebird.h"

#include <filesystem>
#include <string>

namespace qel {

// The technician (group "T") and the nurse (group "P"); both sign in with the
// administrator's password.
inline constexpr const char* kDemoTechnikLogin = "TECHNIK";
inline constexpr const char* kDemoPielegniarkaLogin = "PIELEGNIARKA";
inline constexpr const char* kDemoPracowniaDiagnostyczna = "Pracownia USG";
inline constexpr const char* kDemoGabinetZabiegowy = "Gabinet zabiegowy";

// `verifier`: the stored verifier of the administrator's password.
void AddDemoRooms(Transaction& tr, const std::string& verifier);

// The diagnostic room's imaging systems, one of each kind ("AGFA", "PIXEL",
// "ALTRS"), with their input, output and archive folders under
// `folder`/pacs, and a registered Pixel study of the booked patient whose
// result (the description and the images' address) waits in the Pixel input
// folder: the procedures program's first import moves it to "R".
void AddDemoRoomImaging(Transaction& tr, const std::filesystem::path& folder);

} // namespace qel
