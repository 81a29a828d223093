/*
 * Builds one message text from its lines, with kMessageLineBreak between them and none at either
 * end, and hands it to InfoMessage.
 */
#include "QelMessageLines.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"

namespace qel {

std::string JoinMessageLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += kMessageLineBreak;
        text += lines[i];
    }
    return text;
}

void InfoMessageLines(const std::vector<std::string>& lines)
{
    InfoMessage(JoinMessageLines(lines));
}

} // namespace qel
