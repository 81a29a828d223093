#pragma once
// The engine keeps a selectivity figure per index and uses it to choose
// among indexes; it computes the figure when an index is built and never
// again by itself. A database created empty and filled by its users keeps
// zeros, and the optimizer then walks the wrong index. These routines
// recompute the figures of every index and keep the record of the last
// recompute (table STATYSTYKI_INDEKSOW) by which the programs tell that the
// figures are due again.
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

// RecomputeIndexStatistics, then the time, the number of indexes and the
// seconds written in the record (where the database has the record table),
// and the claim of the run (ClaimIndexStatisticsRun) let go.
IndexStatisticsResult RecomputeAndRecordIndexStatistics(Connection& connection,
                                                        const std::function<void(const std::string&)>& status = {});

// True when the figures are due: never recomputed, or last recomputed
// before today (the server's date), and no run claimed within the last
// hour. False for a database without the record table.
bool IndexStatisticsDue(Connection& connection);

// Claims the run of the due figures for this connection, so that the logins
// of one morning start one run between them: false when they are not due or
// another connection holds or has just made the claim.
bool ClaimIndexStatisticsRun(Connection& connection);

// Whether the connected user may recompute the figures: the server's
// superuser, the administrators' role, or the owner of the tables.
bool MayRecomputeIndexStatistics(Connection& connection);

} // namespace qel
