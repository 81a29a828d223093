/*
 * Turns the first SIGTERM or SIGINT, or a direct request, into one ending sequence: the signal is
 * recorded, running operations are cancelled, the handler is called and the grace timer starts.
 * gSignal is both the latch that lets this happen once and the source of the exit code. The
 * clean-up counter is per thread, so one thread's allowance does not extend to another.
 */
#include "QelTermination.h"

#include "QelFirebird.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace qel {

namespace {

std::atomic<int> gSignal{0};
std::function<void(int)> gOnSignal;
int gGraceSeconds = 15;

void Terminate(int signal)
{
    int expected = 0;
    // Only the change from 0 succeeds, so a second signal neither repeats the sequence nor changes
    // the exit code.
    if (!gSignal.compare_exchange_strong(expected, signal))
        return;   // already under way
    CancelRunningOperations();
    if (gOnSignal)
        gOnSignal(signal);
    if (gGraceSeconds > 0) {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(gGraceSeconds));
            // _exit skips destructors and exit handlers, so a main thread that hangs cannot hold
            // the process back.
            _exit(TerminationExitCode());
        }).detach();
    }
}

} // namespace

void InstallTerminationHandler(std::function<void(int)> onSignal, int graceSeconds)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        gOnSignal = std::move(onSignal);
        gGraceSeconds = graceSeconds;
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        // Threads started from now on (the engine's among them) inherit the mask.
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread([set] {
            for (;;) {
                int signal = 0;
                if (sigwait(&set, &signal) == 0)
                    Terminate(signal);
            }
        }).detach();
    });
}

namespace {
thread_local int gCleanupDepth = 0;
}

TerminationCleanup::TerminationCleanup() { ++gCleanupDepth; }
TerminationCleanup::~TerminationCleanup() { --gCleanupDepth; }
bool TerminationCleanupAllowed() { return gCleanupDepth > 0; }

bool TerminationRequested()
{
    return gSignal.load() != 0;
}

int TerminationExitCode()
{
    const int signal = gSignal.load();
    return signal == 0 ? 0 : 128 + signal;
}

void RequestTermination(int signal)
{
    Terminate(signal);
}

} // namespace qel
