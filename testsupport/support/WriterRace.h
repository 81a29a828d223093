#pragma once
// Two writers racing for one number: the first writes and holds its
// transaction open while the second, on another attachment and thread,
// writes too and waits on the first one's rows; then the first commits and
// the second either fails or goes through.
#include "QelFirebird.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {
class TdmSystem;
}

namespace qel::test {

class TempDatabase;

// Runs the race on `db`: `first` runs inside a transaction of
// `firstSystem`; then `second` starts on a thread of its own (its work on
// the attachment `secondConnection`), the first's transaction stays open
// until one of the second's statements containing a text of `waitsOn` is
// seen running in the monitoring tables (at most about 8 s) or the second
// has finished, and commits. The second's thread is joined on every path.
// The message the second writer failed with; nothing when it went through.
std::optional<std::string> RunWriterRace(const TempDatabase& db, TdmSystem& firstSystem,
                                         const std::function<void()>& first, Connection& secondConnection,
                                         const std::function<void()>& second,
                                         const std::vector<std::string>& waitsOn = {"INSERT INTO"});

} // namespace qel::test
