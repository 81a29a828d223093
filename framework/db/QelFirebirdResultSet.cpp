// The Firebird layer's result sets: the cursor a statement opens (or the one
// row of an executed procedure) and the values of its current row.
#include "QelFirebirdClient.h"

namespace qel {

using namespace fb;

// Shares ownership of the statement's Impl, so the cursor and the row buffer outlive the Statement
// object. The set counts as open only while the statement's generation equals the one noted here;
// once that changes, an old set can no longer read the buffer.
struct ResultSet::Impl {
    std::shared_ptr<Statement::Impl> stmt;
    std::uint64_t generation = 0;
    bool singletonPending = false;
    bool onRow = false;

    bool Open() const { return stmt && stmt->generation == generation; }
};

ResultSet Statement::Open()
{
    return OpenIn(*impl_->PreparedIn());
}

ResultSet Statement::Open(Transaction& transaction)
{
    return OpenIn(transaction.impl());
}

ResultSet Statement::OpenIn(Transaction::Impl& transaction)
{
    Impl& m = *impl_;
    const bool procedure = m.type == isc_info_sql_stmt_exec_procedure;
    if (!ReturnsRows() && !procedure)
        throw Error("Polecenie nie zwraca wierszy.");
    auto r = std::make_unique<ResultSet::Impl>();
    r->stmt = impl_;
    if (procedure) {
        // A procedure delivers its row during execution, straight into the output buffer. Next
        // then hands that row out once without asking the server.
        ExecuteIn(transaction);
        m.singletonRow = true;
        r->singletonPending = true;
    } else {
        RefuseWhenTerminating();
        ITransaction* tra = m.TraOf(transaction);
        // A statement has one cursor and one output buffer, so the earlier cursor goes before the
        // parameters are written and a new one is opened.
        m.CloseCursor();
        m.Bind(tra);
        Status& st = m.status;
        {
            Call call(*m.conn);
            if (!Injected(ClientStep::OpenCursor, st))
                m.cursor.reset(m.stmt->openCursor(&st, tra, m.in.meta.get(), m.in.buffer.data(), m.out.meta.get(), 0));
        }
        m.Check(st);
        // Kept for ReadValue, which is given this transaction along with the row.
        m.cursorTra = tra;
    }
    // Noted last, so that any change of the generation during the steps above is already included.
    r->generation = m.generation;
    return ResultSet(std::move(r));
}

ResultSet::ResultSet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResultSet::ResultSet(ResultSet&& other) noexcept = default;
// Closes its own cursor before taking over the other's; a plain move would let go of the Impl
// without closing it.
ResultSet& ResultSet::operator=(ResultSet&& other) noexcept
{
    if (this != &other) {
        Close();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

ResultSet::~ResultSet()
{
    // An exception leaving a destructor would end the program, so a failed close is dropped here;
    // call Close directly to see it.
    try {
        Close();
    } catch (...) {
    }
}

bool ResultSet::IsOpen() const
{
    return impl_ && impl_->Open();
}

void ResultSet::Close()
{
    // The test matters for an old set: the statement may have opened another cursor since, and
    // that one must not be closed from here.
    if (IsOpen())
        impl_->stmt->CloseCursor();
    if (impl_)
        impl_->onRow = false;
}

bool ResultSet::Next()
{
    if (!IsOpen())
        return false;
    Statement::Impl& m = *impl_->stmt;
    m.conn->CheckAlive(m.epoch);
    // The first call gives true and clears the pending mark, the second gives false.
    if (m.singletonRow) {
        impl_->onRow = impl_->singletonPending;
        impl_->singletonPending = false;
        return impl_->onRow;
    }
    // Starts as an error so that a fetch which never ran falls through to Check below instead of
    // passing for a row.
    int rc = IStatus::RESULT_ERROR;
    {
        Call call(*m.conn);
        if (!Injected(ClientStep::Fetch, m.status))
            rc = m.cursor->fetchNext(&m.status, m.out.buffer.data());
    }
    if (rc == IStatus::RESULT_OK) {
        impl_->onRow = true;
        return true;
    }
    impl_->onRow = false;
    if (rc == IStatus::RESULT_NO_DATA) {
        // Released as soon as the rows end, without waiting for the ResultSet to be destroyed.
        m.CloseCursor();
        return false;
    }
    m.Check(m.status);
    return false;
}

Variant ResultSet::Value(unsigned column) const
{
    if (!impl_ || !impl_->onRow || !impl_->Open())
        throw Error("Kursor nie stoi na wierszu.");
    const Statement::Impl& m = *impl_->stmt;
    if (column >= m.out.slots.size())
        throw Error("Wynik zapytania nie ma kolumny " + ParamLabel(column) + ".");
    // The buffer holds only a blob's identifier and its bytes come from the server, so a live
    // connection is needed. Other types are read from memory.
    if (m.out.slots[column].type == SQL_BLOB)
        m.conn->CheckAlive(m.epoch);
    return ReadValue(m.out, column, *m.conn, m.cursorTra);
}

Variant ResultSet::Value(const std::string& name) const
{
    if (!impl_)
        throw Error("Kursor jest zamknięty.");
    // With repeated column names the first match is returned. Whether the cursor stands on a row
    // is tested by the indexed Value.
    const auto& cols = impl_->stmt->out.columns;
    for (size_t i = 0; i < cols.size(); ++i)
        if (SameName(cols[i].name, name))
            return Value(static_cast<unsigned>(i));
    throw Error("Wynik zapytania nie ma kolumny „" + name + "”.");
}

bool ResultSet::IsNull(unsigned column) const
{
    if (!impl_ || !impl_->onRow || !impl_->Open())
        throw Error("Kursor nie stoi na wierszu.");
    if (column >= impl_->stmt->out.slots.size())
        throw Error("Wynik zapytania nie ma kolumny " + ParamLabel(column) + ".");
    return impl_->stmt->out.IsNull(column);
}

const std::vector<ColumnInfo>& ResultSet::Columns() const
{
    static const std::vector<ColumnInfo> none;
    return impl_ ? impl_->stmt->out.columns : none;
}

} // namespace qel
