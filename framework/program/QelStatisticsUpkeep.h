#pragma once
// Index statistics kept fresh by the programs themselves: at a login, when
// the figures are due (see IndexStatisticsDue), they are recomputed in the
// background on a connection of their own, so the user who logs in does not
// wait for them. One run at a time in a process; the claim in the database
// keeps the logins of other workstations from starting their own.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class Connection;

// Called at a login with the session's connection and a way to open a
// connection of the run's own (called at once, before the login returns).
// Starts the run when the figures are due, the own connection's user may
// recompute them and the claim is won. Never throws: the statistics are no
// reason to refuse a login.
void KeepIndexStatisticsFresh(Connection& session, const std::function<std::unique_ptr<Connection>()>& openOwn);

// Waits until the run under way (if any) ends; false when it did not end
// within the time.
bool WaitForIndexStatisticsUpkeep(std::chrono::milliseconds timeout);

// Stops the run under way (the index being recomputed is cancelled) and
// waits for its thread; also done when the program ends.
void StopIndexStatisticsUpkeep();

// What the last run ended with: "" while none ended, "OK" after a
// successful one, else its error.
std::string LastIndexStatisticsUpkeep();

} // namespace qel
