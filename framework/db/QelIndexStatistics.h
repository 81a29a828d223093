#pragma once
// The engine keeps a selectivity figure per index and uses it to choose
// among indexes; it computes the figure when an index is built and never
// again by itself. A database created empty and filled by its users keeps
// zeros, and the optimizer then walks the wrong index. These routines
// recompute the figures of every index.
#include <functional>
#include <string>

namespace qel {

class Connection;

struct IndexStatisticsResult {
    int indexes = 0;       // indexes whose figure was recomputed
    double seconds = 0;    // how long it took
};

// Recomputes the selectivity of every active index of the connected
// database, each in a transaction of its own (a large table's index does not
// hold the others back). Needs the owner's or an administrator's rights.
// The status callback, when given, gets each index's name before its turn.
IndexStatisticsResult RecomputeIndexStatistics(Connection& connection,
                                               const std::function<void(const std::string&)>& status = {});

} // namespace qel
