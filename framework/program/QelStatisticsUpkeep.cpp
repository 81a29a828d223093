/*
 * Runs at most one background recomputation of the index statistics through a single process-wide
 * object. A login passes the checks in KeepIndexStatisticsFresh and hands a connection to Start;
 * Run works on it in its own thread and leaves the outcome for Last. The mutex guards the state of
 * the run, and the condition variable wakes Wait once running_ turns false.
 */
#include "QelStatisticsUpkeep.h"

#include "QelFirebird.h"
#include "QelIndexStatistics.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace qel {

namespace {

struct Stopped {};

class Upkeep {
public:
    ~Upkeep() { Stop(); }

    // Call it only when no run is under way: the join happens with the mutex held, and a running
    // thread needs that mutex to finish.
    void Start(std::unique_ptr<Connection> own)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable())
            thread_.join();
        stop_ = false;
        running_ = true;
        // Set before the thread starts, because Run uses connection_ without taking the lock.
        connection_ = std::move(own);
        thread_ = std::thread([this] { Run(); });
    }

    bool Running()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return running_;
    }

    bool Wait(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return ended_.wait_for(lock, timeout, [this] { return !running_; });
    }

    void Stop()
    {
        std::thread thread;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            if (running_ && connection_)
                connection_->CancelOperation();
            // Moved out so that the join happens without the mutex, which Run still needs on its
            // way out; a second Stop then finds nothing to join.
            thread = std::move(thread_);
        }
        if (thread.joinable())
            thread.join();
    }

    std::string Last()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_;
    }

private:
    void Run()
    {
        std::string outcome = "OK";
        try {
            RecomputeAndRecordIndexStatistics(*connection_, [this](const std::string&) {
                if (stop_)
                    throw Stopped{};
            });
        } catch (const Stopped&) {
            outcome = "Przerwano";
        } catch (const std::exception& e) {
            outcome = e.what();
        } catch (...) {
            outcome = "?";
        }
        std::unique_ptr<Connection> done;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done = std::move(connection_);
            last_ = outcome;
        }
        done.reset();   // detached outside the lock; Stop no longer sees it
        {
            // Cleared only after the connection is destroyed, so a true result from Wait means
            // that it is gone too.
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = false;
        }
        ended_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable ended_;
    std::thread thread_;
    std::unique_ptr<Connection> connection_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    std::string last_;
};

Upkeep& TheUpkeep()
{
    static Upkeep upkeep;
    return upkeep;
}

} // namespace

void KeepIndexStatisticsFresh(Connection& session, const std::function<std::unique_ptr<Connection>()>& openOwn)
{
    try {
        Upkeep& upkeep = TheUpkeep();
        if (upkeep.Running() || !IndexStatisticsDue(session))
            return;
        std::unique_ptr<Connection> own = openOwn();
        // The claim is tried last, so a login whose user may not recompute does not take it.
        if (!own || !MayRecomputeIndexStatistics(*own) || !ClaimIndexStatisticsRun(*own))
            return;
        upkeep.Start(std::move(own));
    } catch (...) {
        // Left for the next login or the updater.
    }
}

bool WaitForIndexStatisticsUpkeep(std::chrono::milliseconds timeout)
{
    return TheUpkeep().Wait(timeout);
}

void StopIndexStatisticsUpkeep()
{
    TheUpkeep().Stop();
}

std::string LastIndexStatisticsUpkeep()
{
    return TheUpkeep().Last();
}

} // namespace qel
