// The Firebird layer's transactions: started with their mode and lock wait,
// committed, rolled back or prepared for a two-phase commit.
#include "QelFirebirdClient.h"
#include "QelTwoPhase.h"

namespace qel {

using namespace fb;

Transaction::Transaction(Connection& connection, TransactionOptions options)
    : connection_(connection), options_(options), impl_(std::make_shared<Impl>())
{
    connection.impl().transactions.push_back(impl_.get());
    impl_->conn = connection.implShared();
    try {
        Start();
    } catch (...) {
        std::erase(impl_->conn->transactions, impl_.get());
        throw;
    }
}

Transaction::~Transaction()
{
    std::erase(impl_->conn->transactions, impl_.get());
    try {
        impl_->Abandon();
    } catch (...) {
    }
}

bool Transaction::Active() const
{
    return static_cast<bool>(impl_->tra);
}

void Transaction::Start()
{
    if (impl_->tra)
        throw Error("Transakcja jest już aktywna.");
    RefuseWhenTerminating();
    if (!impl_->conn->att || impl_->conn->lost)
        throw Error("Brak połączenia z bazą danych.");
    Status st;
    Handle<IXpbBuilder> tpb(Util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
    st.Check(nullptr);
    tpb->insertTag(&st, options_.mode == TransactionMode::ReadOnly ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    if (options_.lockTimeoutSeconds == 0) {
        tpb->insertTag(&st, isc_tpb_nowait);
    } else {
        tpb->insertTag(&st, isc_tpb_wait);
        if (options_.lockTimeoutSeconds > 0)
            tpb->insertInt(&st, isc_tpb_lock_timeout, options_.lockTimeoutSeconds);
    }
    st.Check(nullptr);
    {
        Call call(*impl_->conn);
        if (!Injected(ClientStep::StartTransaction, st))
            impl_->tra.reset(impl_->conn->att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st)));
    }
    impl_->conn->Check(st);
}

void Transaction::Commit()
{
    RefuseWhenTerminating();
    impl_->Finish([](ITransaction* tra, Status& st) { tra->commit(&st); });
}

void Transaction::Rollback()
{
    impl_->Finish([](ITransaction* tra, Status& st) { tra->rollback(&st); });
}

void PrepareTransaction(Transaction& transaction)
{
    RefuseWhenTerminating();
    Transaction::Impl& t = transaction.impl();
    Status st;
    {
        Call call(*t.conn);
        t.tra_handle()->prepare(&st, 0, nullptr);
    }
    t.conn->Check(st);
}

void Transaction::CommitRetaining()
{
    RefuseWhenTerminating();
    Status st;
    {
        Call call(*impl_->conn);
        impl_->tra_handle()->commitRetaining(&st);
    }
    impl_->conn->Check(st);
}

} // namespace qel
