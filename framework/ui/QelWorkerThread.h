#pragma once
// Runs a procedure in the background and keeps the exception it ends with.
// The procedure must not touch windows; it polls StopRequested. OnFinished
// runs on the user-interface thread once the procedure has ended.
#include <atomic>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qel {

class WorkerThread {
public:
    using Procedure = std::function<void(WorkerThread&)>;
    explicit WorkerThread(Procedure procedure);
    // Asks the procedure to stop and waits for it.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the procedure once; the text coding of the starting thread is
    // carried over.
    void Start();
    void RequestStop() { stop_ = true; }
    bool StopRequested() const { return stop_; }
    void Wait();
    bool Running() const { return started_ && !finished_; }
    bool Finished() const { return finished_; }
    bool Failed() const;
    // The message of the exception that ended the procedure; "" when none.
    std::string ErrorText() const;

    // Called on the user-interface thread (through its event loop) when the
    // procedure has ended; without an application object it is not called.
    std::function<void(WorkerThread&)> OnFinished;

private:
    void Run();

    Procedure procedure_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
    mutable std::mutex mutex_;
    bool failed_ = false;
    std::string error_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace qel
