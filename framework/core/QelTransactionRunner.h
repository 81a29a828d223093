#pragma once
// Runs some work in one transaction for the database actions of a
// form. The database session supplies the real one; anything with begin,
// commit and rollback can serve.
#include <functional>

namespace qel {

class TransactionRunner {
public:
    virtual ~TransactionRunner() = default;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;

    // Begin, the work, commit; any exception (a silent abort too) rolls back
    // and passes on unchanged. A failing rollback never hides the cause.
    virtual void Run(const std::function<void()>& work);

    // The same, and afterCommit (the place of outside services: portals,
    // e-mail) once what the work wrote is committed; never when the work
    // fails or the transaction rolls back. A runner whose Run joins an open
    // transaction keeps the step for the outermost commit and drops it when
    // that rolls back. This form suits a runner whose Run ends its own
    // transaction: the step follows Run.
    virtual void Run(const std::function<void()>& work, const std::function<void()>& afterCommit);
};

} // namespace qel
