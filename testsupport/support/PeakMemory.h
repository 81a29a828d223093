#pragma once
// The process's peak resident memory, for the tests that read a huge file
// and assert that nothing of it is held: ResetPeak before the work, then the
// growth of PeakKb.
#include <fstream>
#include <string>

namespace qel::test {

inline long PeakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace qel::test
