#pragma once
// The demonstration's group eWUŚ checks at the desk: the demo NFZ
// installation of the family practice and the desk, the receptionist's
// eWUŚ logins (the general one and the installation's, passwords stored
// protected with the demo's key) and her right to the checks, and today's
// bookings at the family practice: a mother answered this morning, the
// father not checked yet and their newborn daughter without a PESEL.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

inline constexpr const char* kDemoEwusLogin = "rejestracja.ewus";
inline constexpr const char* kDemoEwusInstallationLogin = "rejestracja.06";
inline constexpr const char* kDemoEwusPesel = "85010154349";
inline constexpr const char* kDemoEwusPeselAnswered = "87031212347";

void AddDemoEwusChecks(Transaction& tr, const std::filesystem::path& folder, int clinic);

} // namespace qel
