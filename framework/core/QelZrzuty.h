#pragma once
// Diagnostic dumps of the outside exchanges: written only into an existing
// folder that the user owns with mode 0700 (what a patient's data holds is
// read by no one else); each file 0600, the text as given; a name written
// again replaces the file. Credentials and tokens are never handed to it.
#include <string>

namespace qel {

// True when the folder may take dumps: it exists, is a folder (not a link)
// of this user and has mode 0700.
bool KatalogZrzutowUzywalny(const std::string& katalog);

// Writes the dump as the folder, "/" and the name; false (nothing written)
// when the folder is empty, does not exist, is not a folder of this user
// with mode 0700, or the name is not a plain file name. A failed write is
// not an error of the call it records.
bool ZapiszZrzut(const std::string& katalog, const std::string& nazwa, const std::string& tresc);

} // namespace qel
