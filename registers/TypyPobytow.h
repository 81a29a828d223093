#pragma once
// The stay types of the program parameters, as the registers, the hospital
// and the warehouse's stock lists name them.
#include <string>

namespace qel {

class TQelParamList;

// The stay types of [TypyPobytowSzpitalnych] ("code;name;...") as lines
// "code=name".
std::string SlownikTypowPobytow(const TQelParamList* parametry);

} // namespace qel
