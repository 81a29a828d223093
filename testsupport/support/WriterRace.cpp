/*
 * Overlaps two transactions by watching Firebird's monitoring tables instead of sleeping for a
 * fixed time. The second writer's attachment number is read beforehand, and its thread starts only
 * after the first has written. A third attachment then polls until that writer is seen busy, and
 * leaving the lambda lets the first transaction end.
 */
#include "support/WriterRace.h"

#include "QelErrors.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace qel::test {

namespace {

// Joins the thread on every way out of the scope.
struct Joined {
    std::thread& thread;
    ~Joined()
    {
        if (thread.joinable())
            thread.join();
    }
};

} // namespace

std::optional<std::string> RunWriterRace(const TempDatabase& db, TdmSystem& firstSystem,
                                         const std::function<void()>& first, Connection& secondConnection,
                                         const std::function<void()>& second, const std::vector<std::string>& waitsOn)
{
    if (waitsOn.empty())
        throw Error("A writer race needs the statements the second writer waits in");
    // Order matters: the attachment number fills the first ?, the texts the later ones.
    std::vector<Variant> params;
    {
        Transaction t(secondConnection, {TransactionMode::ReadOnly});
        params.push_back(QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    }
    std::string waiting = "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND MON$STATE = 1 AND (";
    for (std::size_t i = 0; i < waitsOn.size(); ++i) {
        waiting += std::string(i ? " OR " : "") + "MON$SQL_TEXT CONTAINING CAST(? AS VARCHAR(100))";
        params.emplace_back(waitsOn[i]);
    }
    waiting += ")";

    std::optional<std::string> failure;
    std::atomic<bool> done{false};
    std::thread writer;
    // Declared last, so destroyed first: the thread ends before the variables it writes disappear.
    const Joined joined{writer};
    firstSystem.RunTransaction([&] {
        first();
        writer = std::thread([&] {
            try {
                second();
            } catch (const std::exception& e) {
                failure = e.what();
            }
            done = true;
        });
        auto probe = db.OpenAnother();
        for (int i = 0; i < 400 && !done; ++i) {
            // A new transaction for each poll, because Firebird keeps its monitoring snapshot
            // unchanged within one.
            Transaction r(*probe, {TransactionMode::ReadOnly});
            if (QueryValue(r, waiting, params).AsInteger() > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Joining first makes the unlocked failure text readable here.
    writer.join();
    return failure;
}

} // namespace qel::test
