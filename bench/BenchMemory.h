#pragma once
// The process's peak resident memory so far (VmHWM of /proc/self/status),
// in kB; 0 where it cannot be read. The tests' reading, under the benches'
// name.
#include "../testsupport/support/PeakMemory.h"

namespace qel::bench {

inline long PeakMemoryKb() { return qel::test::PeakKb(); }

} // namespace qel::bench
