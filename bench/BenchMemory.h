#pragma once
// The process's peak resident memory so far (VmHWM of /proc/self/status),
// in kB; 0 where it cannot be read.
#include <fstream>
#include <string>

namespace qel::bench {

inline long PeakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace qel::bench
