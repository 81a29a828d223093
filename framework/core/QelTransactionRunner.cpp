/*
 * Puts the work between the virtual Begin and Commit, with a Rollback on any exception.
 */
#include "QelTransactionRunner.h"

namespace qel {

void TransactionRunner::Run(const std::function<void()>& work)
{
    // Stays outside the try, so a throwing Begin passes on without a Rollback.
    Begin();
    try {
        if (work)
            work();
        Commit();
    } catch (...) {
        try {
            Rollback();
        } catch (...) {
        }
        throw;
    }
}

void TransactionRunner::Run(const std::function<void()>& work, const std::function<void()>& afterCommit)
{
    Run(work);
    if (afterCommit)
        afterCommit();
}

} // namespace qel
