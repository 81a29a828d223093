#include "QelConnectionLimits.h"

#include <algorithm>

namespace qel {

namespace {

int Seconds(const TQelParamList& ini, const char* key, int fallback, int low, int high)
{
    return std::clamp(ini.ReadAsInteger("PROGRAM", key, fallback), low, high);
}

} // namespace

void ReadConnectionLimits(const TQelParamList& ini, ConnectionOptions& options)
{
    // A connect under a second would fail on any slow network; a call that
    // waits less than five seconds before a check would check busy servers
    // all the time. An hour is the longest wait that still ends.
    options.connectTimeoutSeconds = Seconds(ini, "LIMITPOLACZENIA", options.connectTimeoutSeconds, 1, 3600);
    options.answerTimeoutSeconds = Seconds(ini, "BRAKODPOWIEDZI", options.answerTimeoutSeconds, 0, 3600);
    if (options.answerTimeoutSeconds > 0)
        options.answerTimeoutSeconds = std::max(options.answerTimeoutSeconds, 5);
    options.keepAliveSeconds = Seconds(ini, "SPRAWDZANIEPOLACZENIA", options.keepAliveSeconds, 0, 3600);
}

} // namespace qel
