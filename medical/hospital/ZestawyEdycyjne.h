#pragma once
// The form sets the procedures of a ward may be edited with, as the
// hospital printout offers them for its procedure list.
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelParamList;

// Each distinct form set of the active procedures other than laboratory
// tests, ordered by the set, with its text from the program parameters'
// [ZestawyFormatek]; a set the section does not name is left out.
std::vector<std::pair<std::string, std::string>> ZestawyEdycyjneProcedur(TdmSystem& system,
                                                                         const TQelParamList* params);

} // namespace qel
