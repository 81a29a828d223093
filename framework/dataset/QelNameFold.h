#pragma once
// The letter case of field names folded as UpperName folds it, for the
// look-ups by name that run for every field read: into a buffer of the
// calling thread, with no new string made.
#include <string>

namespace qel {

// The name folded to upper case in place (ASCII letters and the Polish
// letters keep their byte length).
void FoldNameInPlace(std::string& name);

// The name folded into this thread's buffer; valid until the next call.
const std::string& FoldedName(const std::string& name);

} // namespace qel
