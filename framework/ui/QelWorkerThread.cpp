/*
 * Runs one procedure on a std::thread of its own and hands its outcome back. Start launches Run a
 * single time; Run stores the message of an escaping exception under the mutex, sets finished_ and
 * queues OnFinished to the application object's event loop. The destructor requests a stop and
 * waits, so a procedure that ignores StopRequested holds it up.
 */
#include "QelWorkerThread.h"

#include "QelCodePages.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>

namespace qel {

WorkerThread::WorkerThread(Procedure procedure) : procedure_(std::move(procedure)) {}

WorkerThread::~WorkerThread()
{
    RequestStop();
    Wait();
}

void WorkerThread::Start()
{
    if (started_.exchange(true))
        return;
    const TextCoding coding = CurrentTextCoding();
    thread_ = std::thread([this, coding] {
        SetCurrentTextCoding(coding);
        Run();
    });
}

void WorkerThread::Run()
{
    try {
        if (procedure_)
            procedure_(*this);
    } catch (const std::exception& e) {
        std::lock_guard lock(mutex_);
        failed_ = true;
        error_ = e.what();
    } catch (...) {
        std::lock_guard lock(mutex_);
        failed_ = true;
        error_ = "Nieznany błąd";
    }
    finished_ = true;
    if (auto* app = QCoreApplication::instance()) {
        std::weak_ptr<int> alive = alive_;
        QMetaObject::invokeMethod(app, [this, alive] {
            if (!alive.expired() && OnFinished)
                OnFinished(*this);
        }, Qt::QueuedConnection);
    }
}

void WorkerThread::Wait()
{
    // Joining itself would deadlock, so a call from the procedure's own thread returns at once.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool WorkerThread::Failed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

std::string WorkerThread::ErrorText() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

} // namespace qel
