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
};

} // namespace qel
