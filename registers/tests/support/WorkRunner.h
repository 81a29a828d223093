#pragma once
// The writes of a test workstation: one transaction on its connection, set
// into the slot the system module reads its work transaction from; inner
// runs join the outer one.
#include "QelFirebird.h"
#include "QelTransactionRunner.h"

#include <memory>

namespace qel::test {

class WorkRunner : public TransactionRunner {
public:
    WorkRunner(Connection& connection, std::unique_ptr<Transaction>& slot) : connection_(connection), slot_(slot) {}
    void Begin() override
    {
        if (depth_++ == 0)
            slot_ = std::make_unique<Transaction>(connection_);
    }
    void Commit() override
    {
        if (--depth_ == 0 && slot_) {
            slot_->Commit();
            slot_.reset();
        }
    }
    void Rollback() override
    {
        depth_ = 0;
        if (slot_) {
            slot_->Rollback();
            slot_.reset();
        }
    }

private:
    Connection& connection_;
    std::unique_ptr<Transaction>& slot_;
    int depth_ = 0;
};

} // namespace qel::test
