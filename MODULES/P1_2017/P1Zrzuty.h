#pragma once
// The P1 diagnostic dumps: when [PROGRAM] KATALOGP1 of system.ini names a
// folder, the P1 modules write their requests and answers there. Only into
// an existing folder that the user owns with mode 0700 (no one else may read
// what a patient's data holds); each file 0600, the text as given (UTF-8); a
// name written again replaces the file. Credentials, tokens, assertions and
// Authorization values are never handed to it.
#include <string>

namespace qel {
class TQelParamList;
}

namespace qel::p1 {

// [PROGRAM] KATALOGP1, trimmed; empty when not set.
std::string KatalogZrzutowP1(const TQelParamList& ini);

// True when the folder may take dumps: it exists, is a folder (not a link)
// of this user and has mode 0700.
bool KatalogZrzutowUzywalny(const std::string& katalog);

// Writes the dump through the framework's ZapiszZrzut: false (nothing
// written) when the folder is empty, does not exist, is not a folder of this
// user with mode 0700, or the name is not a plain file name. A failed write
// is not an error of the call it records.
bool ZapiszZrzutP1(const std::string& katalog, const std::string& nazwa, const std::string& tresc);

} // namespace qel::p1
