#pragma once
// What the parts of the Firebird layer share of the client library, for the
// files of this folder only: the status and handle owners, the message
// buffers, the values read from them and the private sides of connections,
// transactions and statements.
#include "QelFirebird.h"
#include "QelFirebirdHandles.h"

#include <firebird/Interface.h>
#include <iberror.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel {

namespace fb {

using namespace Firebird;

// Points the embedded engine at the suite's configuration before the client
// library is first called (QelFirebird.cpp).
void PointEngineAtSuiteRoot();

inline IMaster* Master()
{
    static IMaster* master = [] {
        PointEngineAtSuiteRoot();
        return fb_get_master_interface();
    }();
    return master;
}

inline IUtil* Util()
{
    static IUtil* util = Master()->getUtilInterface();
    return util;
}

inline IProvider* Dispatcher()
{
    // One dispatcher for the process; the client library keeps it until exit.
    static IProvider* provider = Master()->getDispatcher();
    return provider;
}

// Days between 17 November 1858 (the server's day zero) and 30 December 1899.
inline constexpr int kIscDateOffset = 15018;
inline constexpr double kIscTimeUnitsPerDay = 864000000.0;   // 1/10000 s

// ---------------------------------------------------------------------------
// Status vector -> exceptions

// The status as data: every error with its arguments, SQLCODE, SQLSTATE and
// the names it carries.
DatabaseStatus ReadStatus(const ISC_STATUS* vector);
// Throws the failure the status holds; a lost connection is recorded in
// lostFlag (when given) and thrown as ConnectionLostError.
[[noreturn]] void Raise(IStatus* status, bool* lostFlag);

// One status object with its wrapper, owned by whoever calls the library.
class Status {
public:
    Status() : status_(Master()->getStatus()), wrapper_(status_) {}
    ~Status() { status_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    CheckStatusWrapper* operator&() { return &wrapper_; }
    CheckStatusWrapper* get() { return &wrapper_; }
    bool Failed() const { return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0; }
    // lostFlag: where a lost connection is recorded (null: never "lost",
    // as when a connection is being opened).
    void Check(bool* lostFlag)
    {
        if (Failed())
            Raise(&wrapper_, lostFlag);
    }
    void Clear() { wrapper_.init(); }

private:
    IStatus* status_;
    CheckStatusWrapper wrapper_;
};

// ---------------------------------------------------------------------------
// Owners of the library's objects

// Objects of the library alive now, per kind.
extern std::atomic<long> gLive[static_cast<int>(ClientHandleKind::Count)];

template <class I> constexpr ClientHandleKind KindOf();
template <> constexpr ClientHandleKind KindOf<IAttachment>() { return ClientHandleKind::Attachment; }
template <> constexpr ClientHandleKind KindOf<ITransaction>() { return ClientHandleKind::Transaction; }
template <> constexpr ClientHandleKind KindOf<IStatement>() { return ClientHandleKind::Statement; }
template <> constexpr ClientHandleKind KindOf<IResultSet>() { return ClientHandleKind::ResultSet; }
template <> constexpr ClientHandleKind KindOf<IBlob>() { return ClientHandleKind::Blob; }
template <> constexpr ClientHandleKind KindOf<IXpbBuilder>() { return ClientHandleKind::Builder; }
template <> constexpr ClientHandleKind KindOf<IMetadataBuilder>() { return ClientHandleKind::Builder; }
template <> constexpr ClientHandleKind KindOf<IMessageMetadata>() { return ClientHandleKind::Metadata; }

inline void Free(IXpbBuilder* p) { p->dispose(); }
template <class I> void Free(I* p) { p->release(); }

// Holds one object of the client library and releases it on every path.
// Ending it properly (close, free, commit, detach) goes through End: on
// success the library has freed the object itself, on failure the owner
// still holds it and releases it when it goes.
template <class I>
class Handle {
public:
    Handle() = default;
    explicit Handle(I* p) { reset(p); }
    ~Handle() { reset(); }
    Handle(Handle&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Handle& operator=(Handle&& o) noexcept
    {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    I* get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    void reset(I* p = nullptr)
    {
        if (p_) {
            Free(p_);
            Count(-1);
        }
        p_ = p;
        if (p_)
            Count(+1);
    }

    // Hands the object to another owner.
    I* Take()
    {
        if (p_)
            Count(-1);
        return std::exchange(p_, nullptr);
    }

    // Ends the object through `end(object, status)`; true when it ended.
    template <class EndFn>
    bool End(EndFn end, Status& st)
    {
        if (!p_)
            return true;
        end(p_, st);
        if (st.Failed())
            return false;
        p_ = nullptr;   // freed by the library together with the call
        Count(-1);
        return true;
    }

private:
    static void Count(long d) { gLive[static_cast<int>(KindOf<I>())] += d; }
    I* p_ = nullptr;
};

// Fault injection for tests: true when the step was chosen to fail once; the
// status then holds the refusal, as if the server had made it.
bool Injected(ClientStep step, Status& st);

// Names compared as the server compares unquoted ones (letter case ignored).
bool SameName(const std::string& a, const std::string& b);

// ---------------------------------------------------------------------------
// Values <-> message buffers

ISC_TIMESTAMP ToIscTimestamp(TDateTime value);
TDateTime FromIsc(ISC_DATE date, ISC_TIME time);
FieldType TypeOf(unsigned sqlType, int subType, int scale);

inline constexpr unsigned kCharsetOctets = 1;

// Layout of one field of a message.
struct Slot {
    unsigned type = 0;        // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Metadata plus the buffer built for it once.
struct Message {
    Handle<IMessageMetadata> meta;
    std::vector<Slot> slots;
    std::vector<ColumnInfo> columns;
    std::vector<unsigned char> buffer;

    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    void Reset(IMessageMetadata* m) { meta.reset(m); }

    // Reads the layout; names only for output messages.
    void Load(CheckStatusWrapper* st, bool* lost, bool withNames)
    {
        const unsigned count = meta->getCount(st);
        slots.assign(count, Slot{});
        columns.assign(count, ColumnInfo{});
        for (unsigned i = 0; i < count; ++i) {
            Slot& s = slots[i];
            s.type = meta->getType(st, i) & ~1u;
            s.subType = meta->getSubType(st, i);
            s.scale = meta->getScale(st, i);
            s.length = meta->getLength(st, i);
            s.charset = meta->getCharSet(st, i);
            s.offset = meta->getOffset(st, i);
            s.nullOffset = meta->getNullOffset(st, i);
            ColumnInfo& c = columns[i];
            c.type = TypeOf(s.type, s.subType, s.scale);
            c.scale = -s.scale;
            c.length = s.length;
            c.charset = s.charset;
            c.nullable = meta->isNullable(st, i) != 0;
            if (withNames) {
                const char* alias = meta->getAlias(st, i);
                const char* field = meta->getField(st, i);
                const char* relation = meta->getRelation(st, i);
                c.name = alias ? alias : "";
                c.field = field ? field : "";
                c.relation = relation ? relation : "";
            }
        }
        const unsigned size = meta->getMessageLength(st);
        if ((st->getState() & IStatus::STATE_ERRORS) != 0)
            Raise(st, lost);
        buffer.assign(size, 0);
    }

    bool IsNull(unsigned i) const
    {
        return *reinterpret_cast<const short*>(&buffer[slots[i].nullOffset]) != 0;
    }
    void SetNull(unsigned i, bool null)
    {
        *reinterpret_cast<short*>(&buffer[slots[i].nullOffset]) = null ? -1 : 0;
    }
    template <typename T> T Get(unsigned i) const
    {
        T v;
        std::memcpy(&v, &buffer[slots[i].offset], sizeof v);
        return v;
    }
    template <typename T> void Put(unsigned i, T v) { std::memcpy(&buffer[slots[i].offset], &v, sizeof v); }
};

// The connection's attachment; throws when it has none.
IAttachment* AttachmentOf(Connection::Impl& c);
// Raises the failure of a call made on the connection.
void CheckOn(Connection::Impl& c, Status& st);

// Marks a call into the library as running, for the watchdog.
class Call {
public:
    explicit Call(Connection::Impl& c);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    Connection::Impl& c_;
    std::int64_t outer_;
};

// A blob's bytes read, or written as a new blob, in the transaction.
std::string ReadBlobBytes(Connection::Impl& conn, ITransaction* tra, ISC_QUAD id);
ISC_QUAD WriteBlobBytes(Connection::Impl& conn, ITransaction* tra, const std::string& bytes);

// The value of output field i (blobs are read in the given transaction).
Variant ReadValue(const Message& msg, unsigned i, Connection::Impl& conn, ITransaction* tra);

// "nr <position from 1>" in the texts of errors about a parameter or column.
std::string ParamLabel(unsigned index);
// A date parameter; a text that is no date is refused rather than sent as 30.12.1899.
TDateTime DateParam(unsigned index, const Variant& v);

// Milliseconds of the steady clock.
std::int64_t NowMs();

// Once the program is being ended, nothing new starts and nothing commits;
// rolling back and detaching still work.
void RefuseWhenTerminating();

} // namespace fb

struct Connection::Impl {
    fb::Handle<Firebird::IAttachment> att;
    bool lost = false;
    std::uint64_t epoch = 0;                      // one more for every attachment
    std::vector<Transaction::Impl*> transactions; // alive Transaction objects

    // Cancelling reaches the attachment from other threads (the watchdog, a
    // cancel button, a signal's handler thread): it holds a reference of its
    // own, so that the object outlives a detach running at the same time.
    std::mutex cancelMutex;
    Firebird::IAttachment* cancelRef = nullptr;

    // For the watchdog of a server attachment.
    bool remote = false;
    DatabaseAddress address;
    int connectTimeout = 0;
    int answerTimeout = 0;
    std::atomic<std::int64_t> callSince{0};   // start of the running call (ms), 0 when none
    std::atomic<bool> abandoned{false};       // the watchdog found the server dead

    ~Impl() { Release(); }

    void Attach(Firebird::IAttachment* a)
    {
        att.reset(a);
        std::lock_guard<std::mutex> lock(cancelMutex);
        a->addRef();
        cancelRef = a;
        abandoned = false;
    }

    // Frees our side of the attachment (detached, dropped, lost or refused).
    void Release()
    {
        att.reset();
        std::lock_guard<std::mutex> lock(cancelMutex);
        if (cancelRef) {
            cancelRef->release();
            cancelRef = nullptr;
        }
    }

    // fb_cancel_raise or fb_cancel_abort on the running operation; any thread.
    bool Cancel(int kind)
    {
        Firebird::IAttachment* a = nullptr;
        {
            std::lock_guard<std::mutex> lock(cancelMutex);
            if (!cancelRef)
                return false;
            a = cancelRef;
            a->addRef();
        }
        fb::Status st;
        a->cancelOperation(&st, kind);
        a->release();
        return !st.Failed();
    }

    // Throws unless statements of the given attachment can still run.
    void CheckAlive(std::uint64_t preparedEpoch) const
    {
        if (!att)
            throw Error("Brak połączenia z bazą danych.");
        if (preparedEpoch != epoch)
            throw Error("Polecenie przygotowano w poprzednim połączeniu z bazą danych.");
    }

    // Raises the failure of a call; a connection the watchdog gave up says why.
    void Check(fb::Status& st)
    {
        if (!st.Failed())
            return;
        try {
            st.Check(&lost);
        } catch (const ConnectionLostError& e) {
            if (!abandoned)
                throw;
            throw ConnectionLostError("Serwer bazy danych nie odpowiada dłużej niż " + std::to_string(answerTimeout) +
                                          " s; połączenie zostało zerwane." + kMessageLineBreak + e.what(),
                                      e.Status());
        }
    }

    void EndTransactions();
    // Frees the statements every transaction keeps (a change of structure
    // is coming: a prepared statement would hold its tables against it).
    void DropKeptStatements();
};

// The statements a transaction keeps prepared for the rest of its life
// (KeptStatement), by text, the most recently used first.
struct KeptStatements {
    static constexpr std::size_t kLimit = 128;
    using Entry = std::pair<std::string, std::unique_ptr<Statement>>;
    std::list<Entry> order;
    std::unordered_map<std::string, std::list<Entry>::iterator> byText;
    std::uint64_t generation = 0;   // one more each time they are all dropped

    // Frees them all (never inside a client call: freeing is one).
    void Drop()
    {
        ++generation;
        byText.clear();
        order.clear();
    }
};

struct Transaction::Impl {
    std::shared_ptr<Connection::Impl> conn;
    fb::Handle<Firebird::ITransaction> tra;
    KeptStatements kept;

    Firebird::ITransaction* tra_handle() const
    {
        if (!tra)
            throw Error("Transakcja nie jest aktywna.");
        return tra.get();
    }

    // Commits or rolls back through `end`. The handle is gone afterwards; on a
    // lost connection it is released here, since the server can no longer.
    template <class EndFn>
    void Finish(EndFn end)
    {
        tra_handle();
        kept.Drop();
        fb::Status st;
        fb::Call call(*conn);
        if (tra.End(end, st))
            return;
        try {
            conn->Check(st);
        } catch (const ConnectionLostError&) {
            tra.reset();
            throw;
        }
    }

    // Rolls back what is still open; whatever fails, our side is freed.
    void Abandon()
    {
        kept.Drop();
        if (!tra)
            return;
        fb::Status st;
        fb::Call call(*conn);
        if (!tra.End([](Firebird::ITransaction* t, fb::Status& s) { t->rollback(&s); }, st))
            tra.reset();
    }
};

// The prepared statement: its messages, parameters and open cursor.
struct Statement::Impl {
    std::shared_ptr<Connection::Impl> conn;
    std::uint64_t epoch = 0;          // attachment the statement was prepared on
    std::weak_ptr<Transaction::Impl> preparedIn;
    fb::Handle<Firebird::IStatement> stmt;
    unsigned type = 0;
    fb::Message in;
    fb::Message out;
    std::vector<Variant> params;
    fb::Handle<Firebird::IResultSet> cursor;
    Firebird::ITransaction* cursorTra = nullptr;
    std::uint64_t generation = 0;      // changes whenever a cursor opens or closes
    bool singletonRow = false;         // EXECUTE PROCEDURE read through a cursor
    bool outputRow = false;            // Execute left an output row to read
    std::int64_t affected = 0;         // -1: not asked yet
    fb::Status status;                     // reused by every fetch

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl()
    {
        CloseCursor();
        if (stmt && conn->att) {
            fb::Status st;
            fb::Call call(*conn);
            stmt.End([](Firebird::IStatement* p, fb::Status& s) { p->free(&s); }, st);
        }
    }

    void CloseCursor()
    {
        ++generation;
        affected = 0;
        outputRow = false;
        singletonRow = false;
        if (cursor && conn->att) {
            fb::Status st;
            fb::Call call(*conn);
            cursor.End([](Firebird::IResultSet* p, fb::Status& s) { p->close(&s); }, st);
        }
        cursor.reset();   // freed whether the close worked or not
        cursorTra = nullptr;
    }

    void Check(fb::Status& st) { conn->Check(st); }

    // Widens the text parameters that do not fit their declared length.
    void Widen(const std::vector<std::pair<unsigned, unsigned>>& lengths);
    // Writes every parameter into the input buffer; false with the lengths
    // needed when a text does not fit.
    bool Encode(Firebird::ITransaction* tra, std::vector<std::pair<unsigned, unsigned>>& widen);
    // The parameters into the input buffer, the message widened where a text needs it.
    void Bind(Firebird::ITransaction* tra);

    Firebird::ITransaction* TraOf(Transaction& t) const { return TraOf(t.impl()); }
    Firebird::ITransaction* TraOf(Transaction::Impl& t) const
    {
        conn->CheckAlive(epoch);
        if (t.conn != conn)
            throw Error("Transakcja należy do innego połączenia.");
        return t.tra_handle();
    }

    std::shared_ptr<Transaction::Impl> PreparedIn() const
    {
        auto t = preparedIn.lock();
        if (!t)
            throw Error("Transakcja, w której przygotowano polecenie, już nie istnieje.");
        return t;
    }
};

} // namespace qel
