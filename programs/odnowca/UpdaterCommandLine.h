#pragma once
// The updater's non-interactive mode:
//   odnowca --create <database> [--documents]
//   odnowca --upgrade <database> [--documents]
// with the options --scripts <folder> (else the program's folder, or its
// "dokumenty" folder for --documents), --ini <file> (else system.ini in the
// program's folder; a profile name there may stand for the database) and
// --user <name> (else ISC_USER, else SYSDBA). The password comes from
// ISC_PASSWORD only, so that it never shows in the process list.
#include <ostream>
#include <string>
#include <vector>

namespace qel {

// Returns the exit code: 0 done, 1 failed, 2 wrong arguments.
int RunUpdaterCommandLine(const std::vector<std::string>& args, const std::string& programFolder,
                          std::ostream& out, std::ostream& err);

} // namespace qel
