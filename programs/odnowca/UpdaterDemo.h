#pragma once
// The demonstration installation: embedded main and documents databases in
// one folder, brought to the current version, with an administrator, a few
// units and persons, and a system.ini whose profile points at them.
#include <functional>
#include <ostream>
#include <string>

namespace qel {

inline constexpr const char* kDemoMainFile = "baza.fdb";
inline constexpr const char* kDemoDocumentsFile = "dokumenty.fdb";
inline constexpr const char* kDemoProfile = "DEMO";
inline constexpr const char* kDemoAdminLogin = "ADMIN";
// The office's doctor (group "L"); the same password as the administrator.
inline constexpr const char* kDemoDoctorLogin = "LEKARZ";
inline constexpr const char* kDemoPasswordVariable = "QEL_DEMO_PASSWORD";

// A random password of letters and digits (at least one upper-case letter,
// one lower-case letter and one digit).
std::string GenerateDemoPassword(int length = 16);

// Creates the demonstration in `folder` when it has no main database yet;
// an existing one is left as it is (its system.ini is written when missing).
// The administrator's password comes from QEL_DEMO_PASSWORD, or is generated
// and written to `out` once; only its verifier is stored.
// Returns the exit code: 0 done or already there, 1 failed.
int RunDemoSetup(const std::string& folder, const std::string& programFolder, std::ostream& out, std::ostream& err);

// Makes one of the demonstration's two databases at `file`, brought to the
// newest version of the scripts in `scriptFolder` and holding nothing else.
// The default is the updater's creation step and every upgrade; a caller
// that has such a database at hand (a test's template) may copy it instead.
using DemoDatabaseMaker =
    std::function<void(const std::string& file, const std::string& scriptFolder, bool documents)>;
int RunDemoSetup(const std::string& folder, const std::string& programFolder, std::ostream& out, std::ostream& err,
                 const DemoDatabaseMaker& make);

} // namespace qel
