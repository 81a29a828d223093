#pragma once
// Ending a program on SIGTERM or SIGINT. The embedded database engine takes
// these signals for itself once it is loaded, so a program that leaves them
// alone keeps working after being told to stop. InstallTerminationHandler
// blocks both in every thread and takes them on a thread of its own. When one
// comes: work that would start, prepare, run or commit is refused from then
// on, the operation running on every connection is cancelled (its
// transaction is then rolled back by whoever holds it), and `onSignal` runs
// on that thread so that the program can leave its loop (a Qt program asks
// its application to exit). The program then ends the ordinary way: the
// transactions left open roll back, the attachments detach and the log is
// written. One that has not ended after `graceSeconds` is ended at once;
// what it did not commit is rolled back by the server all the same.
#include <functional>

namespace qel {

// Call first in main(), before any thread starts and before the engine loads.
void InstallTerminationHandler(std::function<void(int signal)> onSignal = {}, int graceSeconds = 15);

bool TerminationRequested();
// 128 + the signal (143 for SIGTERM, 130 for SIGINT); 0 before any came.
int TerminationExitCode();

// The message of the work refused once termination is under way.
inline constexpr const char* kTerminatingMessage = "Program jest zamykany na polecenie systemu.";

// While one lives, its thread may still reach the database when termination
// is under way: the session's own clean-up on the way out (its rows of
// PRACUJACY and ZASOBY, the closing trail row), short statements that must
// not be left to a later start.
class TerminationCleanup {
public:
    TerminationCleanup();
    ~TerminationCleanup();
    TerminationCleanup(const TerminationCleanup&) = delete;
    TerminationCleanup& operator=(const TerminationCleanup&) = delete;
};
bool TerminationCleanupAllowed();

// Asks the whole process to end as the signal would (for tests and for the
// program's own "end now" paths).
void RequestTermination(int signal);

} // namespace qel
