#pragma once
// Peak resident memory of the test process, for tests that bound what an
// input may cost. Each test runs in a process of its own, so the growth of
// the peak over a step is what that step took at its worst.
#include <sys/resource.h>

#include <cstddef>

namespace qeltest {

inline std::size_t PeakRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024u;
}

// The growth of the peak while `step` runs.
template <class Step>
std::size_t PeakGrowth(Step&& step)
{
    const std::size_t before = PeakRssBytes();
    step();
    const std::size_t after = PeakRssBytes();
    return after > before ? after - before : 0;
}

} // namespace qeltest
