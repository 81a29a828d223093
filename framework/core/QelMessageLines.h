#pragma once
// Information messages made of several lines, joined as the programs join
// every multi-line message (LF CR), shown through the process interaction.
#include <string>
#include <vector>

namespace qel {

std::string JoinMessageLines(const std::vector<std::string>& lines);
void InfoMessageLines(const std::vector<std::string>& lines);

} // namespace qel
