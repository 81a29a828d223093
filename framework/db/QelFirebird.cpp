// Firebird layer over the OO client API (firebird/Interface.h).
#include "QelFirebird.h"
#include "QelTwoPhase.h"
#include "QelFirebirdHandles.h"
#include "QelTermination.h"
#include "QelText.h"

#include "QelPasswordHash.h"

#include <firebird/Interface.h>
#include <iberror.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace qel {

namespace {

using namespace Firebird;

// The embedded engine reads its configuration once, from the root named by
// FIREBIRD, at the first call into the client library: the suite's root
// (Classic mode, so that the programs of one machine share a database file)
// unless the environment already names another one.
void PointEngineAtSuiteRoot()
{
    const std::string root = EmbeddedEngineRoot();
    if (!root.empty() && !std::getenv("FIREBIRD"))
        setenv("FIREBIRD", root.c_str(), 0);
}

IMaster* Master()
{
    static IMaster* master = [] {
        PointEngineAtSuiteRoot();
        return fb_get_master_interface();
    }();
    return master;
}

IUtil* Util()
{
    static IUtil* util = Master()->getUtilInterface();
    return util;
}

IProvider* Dispatcher()
{
    // One dispatcher for the process; the client library keeps it until exit.
    static IProvider* provider = Master()->getDispatcher();
    return provider;
}

} // namespace

std::string EmbeddedEngineRoot()
{
#ifdef QEL_FIREBIRD_ROOT
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(QEL_FIREBIRD_ROOT) / "firebird.conf", ec))
        return QEL_FIREBIRD_ROOT;
#endif
    return {};
}

namespace {

// Days between 17 November 1858 (the server's day zero) and 30 December 1899.
constexpr int kIscDateOffset = 15018;
constexpr double kIscTimeUnitsPerDay = 864000000.0;   // 1/10000 s

constexpr unsigned kBlobSegment = 32768;

// ---------------------------------------------------------------------------
// Status vector -> exceptions

// The status as data: every error with its arguments, SQLCODE, SQLSTATE and
// the names it carries.
DatabaseStatus ReadStatus(const ISC_STATUS* vector)
{
    DatabaseStatus status;
    status.sqlCode = static_cast<int>(isc_sqlcode(vector));
    char state[6] = {};
    fb_sqlstate(state, vector);
    status.sqlState = state;
    const ISC_STATUS* p = vector;
    while (p && *p != isc_arg_end) {
        const ISC_STATUS tag = *p++;
        switch (tag) {
        case isc_arg_gds:
            if (*p)
                status.items.push_back({static_cast<std::intptr_t>(*p), {}});
            ++p;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state: {
            const char* text = reinterpret_cast<const char*>(*p++);
            if (tag == isc_arg_sql_state)
                status.sqlState = text ? text : "";
            else if (!status.items.empty())
                status.items.back().args.emplace_back(text ? text : "");
            break;
        }
        case isc_arg_cstring: {
            const auto n = static_cast<size_t>(*p++);
            const char* text = reinterpret_cast<const char*>(*p++);
            if (!status.items.empty())
                status.items.back().args.emplace_back(text ? std::string(text, n) : std::string());
            break;
        }
        case isc_arg_number:
            if (!status.items.empty())
                status.items.back().args.push_back(std::to_string(*p));
            ++p;
            break;
        default:
            ++p;
            break;
        }
    }
    status.ReadNames();
    return status;
}

[[noreturn]] void Raise(IStatus* status, bool* lostFlag)
{
    char text[2048];
    text[0] = 0;
    Util()->formatStatus(text, sizeof text - 1, status);
    text[sizeof text - 1] = 0;
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    DatabaseStatus read = ReadStatus(status->getErrors());
    const bool lost = std::any_of(read.items.begin(), read.items.end(),
                                  [](const DatabaseStatusItem& i) { return IsConnectionLostCode(i.code); });
    if (lost && lostFlag) {
        *lostFlag = true;
        throw ConnectionLostError(message, std::move(read));
    }
    throw DatabaseError(message, std::move(read));
}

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

std::atomic<long> gLive[static_cast<int>(ClientHandleKind::Count)];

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

// ---------------------------------------------------------------------------
// Fault injection for tests: the chosen step fails once, before the library
// is called, exactly as if the server had refused it.

std::atomic<int> gFailStep{-1};

bool Injected(ClientStep step, Status& st)
{
    int expected = static_cast<int>(step);
    if (!gFailStep.compare_exchange_strong(expected, -1))
        return false;
    static const char kText[] = "injected failure";
    const ISC_STATUS vector[] = {isc_arg_gds, isc_random, isc_arg_string,
                                 reinterpret_cast<ISC_STATUS>(kText), isc_arg_end};
    st.get()->setErrors(vector);
    return true;
}

bool ValidCharsetName(const std::string& name)
{
    if (name.empty() || name.size() > 31)
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Values <-> message buffers

ISC_TIMESTAMP ToIscTimestamp(TDateTime value)
{
    double day = DateOf(value);
    double units = std::round(TimeOf(value) * kIscTimeUnitsPerDay);
    if (units >= kIscTimeUnitsPerDay) {
        // Rounded up to midnight: the next day (away from zero).
        units = 0;
        day += value < 0 ? -1 : 1;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(day) + kIscDateOffset;
    ts.timestamp_time = static_cast<ISC_TIME>(units);
    return ts;
}

TDateTime FromIsc(ISC_DATE date, ISC_TIME time)
{
    const double day = static_cast<double>(date - kIscDateOffset);
    const double frac = static_cast<double>(time) / kIscTimeUnitsPerDay;
    // Before 1899-12-30 the serial is negative and the time part is added away from zero.
    return day < 0 ? day - frac : day + frac;
}

FieldType TypeOf(unsigned sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_SHORT: return scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG: return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TEXT: return FieldType::Char;
    case SQL_VARYING: return FieldType::VarChar;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BOOLEAN: return FieldType::Boolean;
    case SQL_BLOB: return subType == 1 ? FieldType::TextBlob : FieldType::BinaryBlob;
    case SQL_NULL: return FieldType::Null;
    default: return FieldType::Unknown;
    }
}

constexpr unsigned kCharsetOctets = 1;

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

// Defined with the connection below.
IAttachment* AttachmentOf(Connection::Impl& c);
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

std::string ReadBlobBytes(Connection::Impl& conn, ITransaction* tra, ISC_QUAD id)
{
    Status st;
    Call call(conn);
    Handle<IBlob> blob;
    if (!Injected(ClientStep::OpenBlob, st))
        blob.reset(AttachmentOf(conn)->openBlob(&st, tra, &id, 0, nullptr));
    CheckOn(conn, st);
    std::string bytes;
    // Total length first, so the text grows once.
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char info[32] = {};
    blob->getInfo(&st, sizeof items, items, sizeof info, info);
    if (!st.Failed() && info[0] == isc_info_blob_total_length) {
        const int len = static_cast<int>(isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(info + 1), 2));
        const ISC_INT64 total = isc_portable_integer(info + 3, static_cast<short>(len));
        if (total > 0)
            bytes.reserve(static_cast<size_t>(total));
    }
    st.Clear();
    std::vector<char> chunk(kBlobSegment);
    for (;;) {
        unsigned got = 0;
        const int rc = Injected(ClientStep::ReadBlob, st) ? IStatus::RESULT_ERROR
                                                          : blob->getSegment(&st, kBlobSegment, chunk.data(), &got);
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        if (rc == IStatus::RESULT_ERROR || st.Failed())
            CheckOn(conn, st);   // the owner releases the blob
        bytes.append(chunk.data(), got);
    }
    blob.End([](IBlob* b, Status& s) { b->close(&s); }, st);
    CheckOn(conn, st);
    return bytes;
}

ISC_QUAD WriteBlobBytes(Connection::Impl& conn, ITransaction* tra, const std::string& bytes)
{
    Status st;
    Call call(conn);
    ISC_QUAD id{};
    Handle<IBlob> blob;
    if (!Injected(ClientStep::CreateBlob, st))
        blob.reset(AttachmentOf(conn)->createBlob(&st, tra, &id, 0, nullptr));
    CheckOn(conn, st);
    for (size_t pos = 0; pos < bytes.size(); pos += kBlobSegment) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(kBlobSegment, bytes.size() - pos));
        if (!Injected(ClientStep::WriteBlob, st))
            blob->putSegment(&st, n, bytes.data() + pos);
        CheckOn(conn, st);   // the owner cancels the half-written blob
    }
    blob.End([](IBlob* b, Status& s) { b->close(&s); }, st);
    CheckOn(conn, st);
    return id;
}

std::string TrimBlanks(const char* p, size_t n)
{
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return std::string(p, n);
}

// The value of output field i (blobs are read in the given transaction).
Variant ReadValue(const Message& msg, unsigned i, Connection::Impl& conn, ITransaction* tra)
{
    if (msg.IsNull(i))
        return Variant();
    const Slot& s = msg.slots[i];
    const char* p = reinterpret_cast<const char*>(&msg.buffer[s.offset]);
    switch (s.type) {
    case SQL_SHORT:
        if (s.scale < 0)
            return Variant(Decimal(msg.Get<std::int16_t>(i), -s.scale));
        return Variant(static_cast<std::int64_t>(msg.Get<std::int16_t>(i)));
    case SQL_LONG:
        if (s.scale < 0)
            return Variant(Decimal(msg.Get<std::int32_t>(i), -s.scale));
        return Variant(static_cast<std::int64_t>(msg.Get<std::int32_t>(i)));
    case SQL_INT64:
        if (s.scale < 0)
            return Variant(Decimal(msg.Get<std::int64_t>(i), -s.scale));
        return Variant(msg.Get<std::int64_t>(i));
    case SQL_FLOAT:
        return Variant(static_cast<double>(msg.Get<float>(i)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Variant(msg.Get<double>(i));
    case SQL_TEXT:
        if ((s.charset & 0xFF) == kCharsetOctets)
            return Variant::FromBlob(std::string(p, s.length));
        return Variant(TrimBlanks(p, s.length));
    case SQL_VARYING: {
        const auto n = msg.Get<std::uint16_t>(i);
        if ((s.charset & 0xFF) == kCharsetOctets)
            return Variant::FromBlob(std::string(p + 2, n));
        return Variant(std::string(p + 2, n));
    }
    case SQL_TYPE_DATE:
        return Variant::FromDateTime(static_cast<double>(msg.Get<ISC_DATE>(i) - kIscDateOffset));
    case SQL_TYPE_TIME:
        return Variant::FromDateTime(static_cast<double>(msg.Get<ISC_TIME>(i)) / kIscTimeUnitsPerDay);
    case SQL_TIMESTAMP: {
        const auto ts = msg.Get<ISC_TIMESTAMP>(i);
        return Variant::FromDateTime(FromIsc(ts.timestamp_date, ts.timestamp_time));
    }
    case SQL_BOOLEAN:
        return Variant(msg.Get<FB_BOOLEAN>(i) != 0);
    case SQL_BLOB: {
        std::string bytes = ReadBlobBytes(conn, tra, msg.Get<ISC_QUAD>(i));
        if (s.subType == 1)
            return Variant(std::move(bytes));
        return Variant::FromBlob(std::move(bytes));
    }
    case SQL_NULL:
        return Variant();
    default:
        throw Error("Nieobsługiwany typ kolumny " + std::to_string(s.type) + " w wyniku zapytania.");
    }
}

std::string ParamLabel(unsigned index) { return "nr " + std::to_string(index + 1); }

// A date parameter; a text that is no date is refused rather than sent as 30.12.1899.
TDateTime DateParam(unsigned index, const Variant& v)
{
    if (v.Kind() == VariantKind::Blob)
        throw Error("Wartość parametru " + ParamLabel(index) + " nie jest datą.");
    const TDateTime d = v.AsDateTime();
    if (v.Kind() == VariantKind::Text && d == 0) {
        std::string t = v.AsString();
        const auto a = t.find_first_not_of(' ');
        t = a == std::string::npos ? std::string() : t.substr(a);
        if (t.rfind("1899-12-30", 0) != 0 && t != "0")
            throw Error("Wartość parametru " + ParamLabel(index) + " nie jest datą: „" + v.AsString() + "”.");
    }
    return d;
}

} // namespace

ClientHandleCounts LiveClientHandles()
{
    ClientHandleCounts c;
    auto at = [](ClientHandleKind k) { return gLive[static_cast<int>(k)].load(); };
    c.attachments = at(ClientHandleKind::Attachment);
    c.transactions = at(ClientHandleKind::Transaction);
    c.statements = at(ClientHandleKind::Statement);
    c.resultSets = at(ClientHandleKind::ResultSet);
    c.blobs = at(ClientHandleKind::Blob);
    c.builders = at(ClientHandleKind::Builder);
    c.metadata = at(ClientHandleKind::Metadata);
    return c;
}

void FailClientStepOnce(ClientStep step)
{
    gFailStep = static_cast<int>(step);
}

// ---------------------------------------------------------------------------
// Database address

namespace {

bool IsPortText(const std::string& port)
{
    return !port.empty() && port.size() <= 32 &&
           std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

bool IsHostText(const std::string& host)
{
    return !host.empty() && host.size() <= 253 &&
           std::all_of(host.begin(), host.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%';
           });
}

[[noreturn]] void BadAddress(const std::string& text)
{
    throw Error("Niepoprawny adres bazy danych: „" + text + "”.");
}

} // namespace

std::string DatabaseAddress::ConnectString() const
{
    if (!remote)
        return path;
    std::string s = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (!port.empty())
        s += "/" + port;
    return s + ":" + path;
}

DatabaseAddress ParseDatabaseAddress(const std::string& input)
{
    const auto first = input.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        throw Error("Nie podano adresu bazy danych.");
    const auto last = input.find_last_not_of(" \t\r\n");
    const std::string text = input.substr(first, last - first + 1);

    DatabaseAddress a;
    // URL form: inet://host[:port]/path (also inet4, inet6).
    static const char* const kSchemes[] = {"inet://", "inet4://", "inet6://"};
    for (const char* scheme : kSchemes) {
        const size_t n = std::strlen(scheme);
        if (text.size() > n && SameName(text.substr(0, n), scheme)) {
            const std::string rest = text.substr(n);
            std::string hostPort;
            std::string path;
            if (!rest.empty() && rest[0] == '[') {
                const auto close = rest.find(']');
                if (close == std::string::npos)
                    BadAddress(text);
                a.host = rest.substr(1, close - 1);
                const auto slash = rest.find('/', close);
                if (slash == std::string::npos)
                    BadAddress(text);
                const std::string tail = rest.substr(close + 1, slash - close - 1);
                if (!tail.empty()) {
                    if (tail[0] != ':')
                        BadAddress(text);
                    a.port = tail.substr(1);
                }
                path = rest.substr(slash + 1);
            } else {
                const auto slash = rest.find('/');
                if (slash == std::string::npos)
                    BadAddress(text);
                hostPort = rest.substr(0, slash);
                path = rest.substr(slash + 1);
                const auto colon = hostPort.find(':');
                a.host = hostPort.substr(0, colon);
                if (colon != std::string::npos)
                    a.port = hostPort.substr(colon + 1);
            }
            if (!IsHostText(a.host) || (!a.port.empty() && !IsPortText(a.port)) || path.empty())
                BadAddress(text);
            a.remote = true;
            a.path = path;
            return a;
        }
    }

    // [IPv6]:path or [IPv6]/port:path.
    if (text[0] == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            BadAddress(text);
        a.host = text.substr(1, close - 1);
        std::string tail = text.substr(close + 1);
        const auto colon = tail.find(':');
        if (colon == std::string::npos)
            BadAddress(text);
        if (colon > 0) {
            if (tail[0] != '/')
                BadAddress(text);
            a.port = tail.substr(1, colon - 1);
        }
        a.path = tail.substr(colon + 1);
        if (!IsHostText(a.host) || (tail[0] == '/' && !IsPortText(a.port)) || a.path.empty())
            BadAddress(text);
        a.remote = true;
        return a;
    }

    // host:path or host/port:path. A single letter before the colon is a
    // Windows drive, and a colon after the first path separator belongs to the path.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
        a.path = text;
        return a;
    }
    const std::string head = text.substr(0, colon);
    if (head.find('\\') != std::string::npos) {
        a.path = text;
        return a;
    }
    const auto slash = head.find('/');
    if (slash == 0) {   // an absolute Unix path that contains a colon
        a.path = text;
        return a;
    }
    std::string host = slash == std::string::npos ? head : head.substr(0, slash);
    if (slash == std::string::npos && host.size() == 1 && std::isalpha(static_cast<unsigned char>(host[0]))) {
        a.path = text;   // C:\dane\baza.fdb
        return a;
    }
    a.remote = true;
    a.host = host;
    if (slash != std::string::npos) {
        a.port = head.substr(slash + 1);
        if (!IsPortText(a.port))
            BadAddress(text);
    }
    a.path = text.substr(colon + 1);
    if (!IsHostText(a.host) || a.host.find(':') != std::string::npos || a.path.empty())
        BadAddress(text);
    return a;
}

// ---------------------------------------------------------------------------
// Connection

namespace {

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct Connection::Impl {
    Handle<IAttachment> att;
    bool lost = false;
    std::uint64_t epoch = 0;                      // one more for every attachment
    std::vector<Transaction::Impl*> transactions; // alive Transaction objects

    // Cancelling reaches the attachment from other threads (the watchdog, a
    // cancel button, a signal's handler thread): it holds a reference of its
    // own, so that the object outlives a detach running at the same time.
    std::mutex cancelMutex;
    IAttachment* cancelRef = nullptr;

    // For the watchdog of a server attachment.
    bool remote = false;
    DatabaseAddress address;
    int connectTimeout = 0;
    int answerTimeout = 0;
    std::atomic<std::int64_t> callSince{0};   // start of the running call (ms), 0 when none
    std::atomic<bool> abandoned{false};       // the watchdog found the server dead

    ~Impl() { Release(); }

    void Attach(IAttachment* a)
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
        IAttachment* a = nullptr;
        {
            std::lock_guard<std::mutex> lock(cancelMutex);
            if (!cancelRef)
                return false;
            a = cancelRef;
            a->addRef();
        }
        Status st;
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
    void Check(Status& st)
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
};

namespace {

// A call made inside another keeps the outer one's start.
Call::Call(Connection::Impl& c) : c_(c), outer_(c.callSince.load())
{
    if (outer_ == 0)
        c_.callSince = NowMs();
}
Call::~Call() { c_.callSince = outer_; }

IAttachment* AttachmentOf(Connection::Impl& c)
{
    if (!c.att)
        throw Error("Brak połączenia z bazą danych.");
    return c.att.get();
}

void CheckOn(Connection::Impl& c, Status& st) { c.Check(st); }

} // namespace

struct Transaction::Impl {
    std::shared_ptr<Connection::Impl> conn;
    Handle<ITransaction> tra;

    ITransaction* tra_handle() const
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
        Status st;
        Call call(*conn);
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
        if (!tra)
            return;
        Status st;
        Call call(*conn);
        if (!tra.End([](ITransaction* t, Status& s) { t->rollback(&s); }, st))
            tra.reset();
    }
};

void Connection::Impl::EndTransactions()
{
    for (Transaction::Impl* t : transactions)
        t->Abandon();
}

namespace {

// Every connection with an attachment, for cancelling them all at once.
class Registry {
public:
    static Registry& Get()
    {
        static Registry* r = new Registry;   // used up to the last moment of the process
        return *r;
    }
    void Add(const std::shared_ptr<Connection::Impl>& c)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(all_, [&](const std::weak_ptr<Connection::Impl>& w) {
            auto p = w.lock();
            return !p || p == c;
        });
        all_.push_back(c);
    }
    std::vector<std::shared_ptr<Connection::Impl>> Live()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<Connection::Impl>> out;
        for (const auto& w : all_)
            if (auto p = w.lock())
                out.push_back(std::move(p));
        return out;
    }

private:
    std::mutex mutex_;
    std::vector<std::weak_ptr<Connection::Impl>> all_;
};

// Once the program is being ended, nothing new starts and nothing commits;
// rolling back and detaching still work.
void RefuseWhenTerminating()
{
    if (TerminationRequested())
        throw Error(kTerminatingMessage);
}

// ---------------------------------------------------------------------------
// Watchdog: a call on a server attachment that waits longer than the answer
// limit makes the watchdog check the server with a fresh connect (limited by
// the connect timeout). A server that answers it is only busy and the call
// goes on; one that does not is taken for dead (stopped, frozen, cut off)
// and the attachment is aborted, so the waiting call ends in
// ConnectionLostError. The check needs no login: a living server answers a
// connect without credentials with a refusal.

bool ServerAnswers(const DatabaseAddress& address, int connectTimeout)
{
    Status st;
    Handle<IXpbBuilder> dpb(Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    if (st.Failed())
        return true;
    dpb->insertInt(&st, isc_dpb_connect_timeout, std::max(1, connectTimeout));
    dpb->insertString(&st, isc_dpb_config, "Providers=Remote");
    if (st.Failed())
        return true;
    const std::string target = address.ConnectString();
    Handle<IAttachment> probe(
        Dispatcher()->attachDatabase(&st, target.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    if (probe) {
        Status closing;
        probe.End([](IAttachment* a, Status& s) { a->detach(&s); }, closing);
        return true;
    }
    const ISC_STATUS* v = st.get()->getErrors();
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        const ISC_STATUS tag = *p++;
        if (tag == isc_arg_gds && (*p == isc_connect_reject || *p == isc_network_error || *p == isc_net_read_err ||
                                   *p == isc_net_write_err || *p == isc_net_connect_err))
            return false;
        p += tag == isc_arg_cstring ? 2 : 1;
    }
    return true;
}

class Watchdog {
public:
    static Watchdog& Get()
    {
        // Never destroyed: its thread may still be checking a server at exit.
        static Watchdog* w = new Watchdog;
        return *w;
    }

    void Watch(const std::shared_ptr<Connection::Impl>& c)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(watched_, [&](const std::weak_ptr<Connection::Impl>& w) {
            auto p = w.lock();
            return !p || p == c;
        });
        watched_.push_back(c);
        if (!started_) {
            started_ = true;
            std::thread([this] { Loop(); }).detach();
        }
    }

private:
    void Loop()
    {
        std::map<const Connection::Impl*, std::int64_t> checked;   // call start already found alive
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::vector<std::shared_ptr<Connection::Impl>> now;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                for (const auto& w : watched_)
                    if (auto p = w.lock())
                        now.push_back(std::move(p));
            }
            for (const auto& c : now) {
                const std::int64_t since = c->callSince;
                if (since == 0 || c->answerTimeout <= 0 || c->abandoned)
                    continue;
                const std::int64_t waited = NowMs() - since;
                if (waited < std::int64_t{c->answerTimeout} * 1000)
                    continue;
                // A server found alive is checked again after another limit.
                auto it = checked.find(c.get());
                if (it != checked.end() && NowMs() - it->second < std::int64_t{c->answerTimeout} * 1000)
                    continue;
                if (ServerAnswers(c->address, c->connectTimeout)) {
                    checked[c.get()] = NowMs();
                    continue;
                }
                if (c->callSince != since)
                    continue;   // the call ended while the server was checked
                c->abandoned = true;
                c->Cancel(fb_cancel_abort);
            }
            std::erase_if(checked, [&](const auto& e) {
                return std::none_of(now.begin(), now.end(), [&](const auto& c) { return c.get() == e.first && c->callSince != 0; });
            });
        }
    }

    std::mutex mutex_;
    std::vector<std::weak_ptr<Connection::Impl>> watched_;
    bool started_ = false;
};

// Parameter block of an attachment; throws on invalid options.
Handle<IXpbBuilder> BuildDpb(const ConnectionOptions& o, const DatabaseAddress& address,
                             const CreateDatabaseOptions* create)
{
    if (!ValidCharsetName(o.charset))
        throw Error("Niepoprawna nazwa zestawu znaków połączenia: „" + o.charset + "”.");
    if (create && !ValidCharsetName(create->defaultCharset))
        throw Error("Niepoprawna nazwa zestawu znaków bazy: „" + create->defaultCharset + "”.");
    Status st;
    Handle<IXpbBuilder> dpb(Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    st.Check(nullptr);
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (!o.user.empty())
        dpb->insertString(&st, isc_dpb_user_name, o.user.c_str());
    if (!o.password.empty())
        dpb->insertString(&st, isc_dpb_password, o.password.c_str());
    if (!o.role.empty())
        dpb->insertString(&st, isc_dpb_sql_role_name, o.role.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, o.charset.c_str());
    // A local path goes straight to the engine so nothing tries the network.
    dpb->insertString(&st, isc_dpb_config, address.remote ? "Providers=Remote" : "Providers=Engine12");
    if (address.remote) {
        if (o.connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, o.connectTimeoutSeconds);
        if (o.keepAliveSeconds > 0)
            dpb->insertInt(&st, isc_dpb_dummy_packet_interval, o.keepAliveSeconds);
    }
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, create->pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, create->defaultCharset.c_str());
        dpb->insertInt(&st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
    }
    st.Check(nullptr);
    return dpb;
}

// Attaches to the database the options name or, with `create`, makes it.
void OpenAttachment(Connection::Impl& impl, const ConnectionOptions& options, const CreateDatabaseOptions* create)
{
    const DatabaseAddress address = ParseDatabaseAddress(options.database);
    Handle<IXpbBuilder> dpb = BuildDpb(options, address, create);
    Status st;
    const std::string target = address.ConnectString();
    Handle<IAttachment> att(
        create ? Dispatcher()->createDatabase(&st, target.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
               : Dispatcher()->attachDatabase(&st, target.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    dpb.reset();
    if (st.Failed()) {
        try {
            st.Check(nullptr);
        } catch (const DatabaseError& e) {
            // A server that takes the connection but never answers (stopped,
            // frozen) ends here once the connect limit has passed.
            if (address.remote && (e.HasCode(isc_connect_reject) || e.HasCode(isc_net_connect_err)))
                throw DatabaseError("Serwer bazy danych nie odpowiada: " + address.host +
                                        (address.port.empty() ? "" : "/" + address.port) + "." + kMessageLineBreak +
                                        e.what(),
                                    e.Status());
            throw;
        }
    }
    impl.Release();
    impl.remote = address.remote;
    impl.address = address;
    impl.connectTimeout = options.connectTimeoutSeconds;
    impl.answerTimeout = options.answerTimeoutSeconds;
    impl.Attach(att.Take());
}

} // namespace

Connection::Connection(ConnectionOptions options)
    : options_(std::move(options)), impl_(std::make_shared<Impl>())
{
    rawText_ = UpperCase(options_.charset) != "UTF8" && UpperCase(options_.charset) != "UTF-8";
}

Connection::~Connection()
{
    WipeString(options_.password);
    try {
        Disconnect();
    } catch (...) {
        // A connection that cannot be closed cleanly is dropped all the same.
    }
}

bool Connection::Connected() const
{
    return impl_->att && !impl_->lost;
}

void Connection::Connect()
{
    RefuseWhenTerminating();
    if (impl_->att)
        Disconnect();
    OpenAttachment(*impl_, options_, nullptr);
    Registry::Get().Add(impl_);
    impl_->lost = false;
    ++impl_->epoch;
    WipeString(options_.password);
    if (impl_->remote && impl_->answerTimeout > 0)
        Watchdog::Get().Watch(impl_);
}

void Connection::CreateDatabase(const CreateDatabaseOptions& create)
{
    RefuseWhenTerminating();
    if (impl_->att)
        Disconnect();
    OpenAttachment(*impl_, options_, &create);
    Registry::Get().Add(impl_);
    impl_->lost = false;
    ++impl_->epoch;
    WipeString(options_.password);
    if (impl_->remote && impl_->answerTimeout > 0)
        Watchdog::Get().Watch(impl_);
}

void Connection::SetPassword(std::string password)
{
    WipeString(options_.password);
    options_.password = std::move(password);
    WipeString(password);
}

void Connection::DropDatabase()
{
    if (!impl_->att)
        throw Error("Brak połączenia z bazą danych.");
    impl_->EndTransactions();
    Status st;
    {
        Call call(*impl_);
        impl_->att.End([](IAttachment* a, Status& s) { a->dropDatabase(&s); }, st);
    }
    if (st.Failed())
        impl_->Check(st);
    impl_->Release();
}

void Connection::Disconnect()
{
    if (!impl_->att)
        return;
    impl_->EndTransactions();
    Status st;
    {
        Call call(*impl_);
        // Lost or refused: our side is freed anyway.
        impl_->att.End([](IAttachment* a, Status& s) { a->detach(&s); }, st);
    }
    impl_->Release();
    impl_->lost = false;
}

bool Connection::CancelOperation()
{
    // Only a call in progress: a cancel with nothing running would fail the
    // next call instead.
    return impl_->callSince != 0 && impl_->Cancel(fb_cancel_raise);
}

void CancelRunningOperations()
{
    for (const auto& c : Registry::Get().Live())
        if (c->callSince != 0)
            c->Cancel(fb_cancel_raise);
}

bool Connection::Abort()
{
    return impl_->Cancel(fb_cancel_abort);
}

void Connection::ExecuteImmediate(const std::string& sql)
{
    if (!impl_->att)
        throw Error("Brak połączenia z bazą danych.");
    RefuseWhenTerminating();
    Transaction tr(*this);
    Status st;
    {
        Call call(*impl_);
        impl_->att->execute(&st, tr.impl().tra_handle(), 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    }
    impl_->Check(st);
    tr.Commit();
}

// ---------------------------------------------------------------------------
// Transaction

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

// ---------------------------------------------------------------------------
// Named parameters

namespace {

bool IdentStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalpha(u) || c == '_');
}

bool IdentChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) || c == '_' || c == '$');
}

char ClosingDelimiter(char open)
{
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
    }
}

} // namespace

SqlParameterText RewriteNamedParameters(const std::string& sql)
{
    SqlParameterText r;
    r.sql.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    auto copyTo = [&](size_t end) {   // copies sql[i, end) and moves on
        end = std::min(end, n);
        r.sql.append(sql, i, end - i);
        i = end;
    };
    while (i < n) {
        const char c = sql[i];
        const char next = i + 1 < n ? sql[i + 1] : '\0';
        if (c == '\'' || c == '"') {
            // Literal or quoted identifier; a doubled quote stays inside.
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyTo(j + 1);
        } else if ((c == 'q' || c == 'Q') && next == '\'' && i + 2 < n && (i == 0 || !IdentChar(sql[i - 1]))) {
            // Alternative literal q'{...}'.
            const char close = ClosingDelimiter(sql[i + 2]);
            size_t j = i + 3;
            while (j + 1 < n && !(sql[j] == close && sql[j + 1] == '\''))
                ++j;
            copyTo(j + 2);
        } else if (c == '-' && next == '-') {
            const size_t end = sql.find('\n', i);
            copyTo(end == std::string::npos ? n : end + 1);
        } else if (c == '/' && next == '*') {
            const size_t end = sql.find("*/", i + 2);
            copyTo(end == std::string::npos ? n : end + 2);
        } else if (c == '?') {
            r.sql += '?';
            r.names.emplace_back();
            ++i;
        } else if (c == ':' && IdentStart(next)) {
            size_t j = i + 1;
            while (j < n && IdentChar(sql[j]))
                ++j;
            r.names.push_back(sql.substr(i + 1, j - i - 1));
            r.sql += '?';
            i = j;
        } else {
            r.sql += c;
            ++i;
        }
    }
    return r;
}

bool IsSqlIdentifier(const std::string& name)
{
    if (name.empty() || name.size() > 63 || !IdentStart(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && IdentChar(c);
    });
}

std::string QuoteIdentifier(const std::string& name)
{
    if (!IsSqlIdentifier(name))
        throw Error("Niepoprawna nazwa w poleceniu SQL: „" + name + "”.");
    return "\"" + UpperCase(name) + "\"";
}

// ---------------------------------------------------------------------------
// Statement

struct Statement::Impl {
    std::shared_ptr<Connection::Impl> conn;
    std::uint64_t epoch = 0;          // attachment the statement was prepared on
    std::weak_ptr<Transaction::Impl> preparedIn;
    Handle<IStatement> stmt;
    unsigned type = 0;
    Message in;
    Message out;
    std::vector<Variant> params;
    Handle<IResultSet> cursor;
    ITransaction* cursorTra = nullptr;
    std::uint64_t generation = 0;      // changes whenever a cursor opens or closes
    bool singletonRow = false;         // EXECUTE PROCEDURE read through a cursor
    bool outputRow = false;            // Execute left an output row to read
    std::int64_t affected = 0;         // -1: not asked yet
    Status status;                     // reused by every fetch

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl()
    {
        CloseCursor();
        if (stmt && conn->att) {
            Status st;
            Call call(*conn);
            stmt.End([](IStatement* p, Status& s) { p->free(&s); }, st);
        }
    }

    void CloseCursor()
    {
        ++generation;
        affected = 0;
        outputRow = false;
        singletonRow = false;
        if (cursor && conn->att) {
            Status st;
            Call call(*conn);
            cursor.End([](IResultSet* p, Status& s) { p->close(&s); }, st);
        }
        cursor.reset();   // freed whether the close worked or not
        cursorTra = nullptr;
    }

    void Check(Status& st) { conn->Check(st); }

    // Widens the text parameters that do not fit their declared length.
    void Widen(const std::vector<std::pair<unsigned, unsigned>>& lengths)
    {
        Status st;
        Handle<IMetadataBuilder> b(in.meta->getBuilder(&st));
        Check(st);
        for (const auto& [index, length] : lengths)
            b->setLength(&st, index, length);
        Handle<IMessageMetadata> m(b->getMetadata(&st));
        Check(st);
        in.Reset(m.Take());
        in.Load(st.get(), &conn->lost, false);
    }

    // Writes every parameter into the input buffer; false with the lengths
    // needed when a text does not fit.
    bool Encode(ITransaction* tra, std::vector<std::pair<unsigned, unsigned>>& widen)
    {
        for (unsigned i = 0; i < in.slots.size(); ++i) {
            const Slot& s = in.slots[i];
            const Variant& v = params[i];
            if (v.IsNull()) {
                in.SetNull(i, true);
                continue;
            }
            in.SetNull(i, false);
            switch (s.type) {
            case SQL_INT64:
                if (s.scale < 0) {
                    std::optional<Decimal> d;
                    if (v.Kind() == VariantKind::Text) {
                        std::string t = v.AsString();
                        const auto a = t.find_first_not_of(' ');
                        const auto b = t.find_last_not_of(' ');
                        d = a == std::string::npos ? std::nullopt : Decimal::Parse(t.substr(a, b - a + 1));
                    } else if (v.Kind() == VariantKind::Float) {
                        d = Decimal::FromDouble(v.AsFloat(), -s.scale);
                    } else if (v.Kind() == VariantKind::Blob) {
                        d = std::nullopt;
                    } else {
                        d = v.AsDecimal(-s.scale);
                    }
                    if (!d)
                        throw Error("Wartość parametru " + ParamLabel(i) + " nie jest liczbą: „" + v.AsString() + "”.");
                    in.Put<std::int64_t>(i, d->Rescaled(-s.scale).Units());
                } else {
                    std::int64_t x = 0;
                    if (!v.TryAsInteger(x))
                        throw Error("Wartość parametru " + ParamLabel(i) + " nie jest liczbą całkowitą: „" + v.AsString() + "”.");
                    in.Put<std::int64_t>(i, x);
                }
                break;
            case SQL_DOUBLE: {
                double x = 0;
                if (!v.TryAsFloat(x))
                    throw Error("Wartość parametru " + ParamLabel(i) + " nie jest liczbą: „" + v.AsString() + "”.");
                in.Put<double>(i, x);
                break;
            }
            case SQL_VARYING: {
                const std::string t = v.AsString();
                if (t.size() > s.length) {
                    widen.emplace_back(i, static_cast<unsigned>(t.size()));
                    break;
                }
                in.Put<std::uint16_t>(i, static_cast<std::uint16_t>(t.size()));
                std::memcpy(&in.buffer[s.offset + 2], t.data(), t.size());
                break;
            }
            case SQL_TYPE_DATE:
                in.Put<ISC_DATE>(i, ToIscTimestamp(DateOf(DateParam(i, v))).timestamp_date);
                break;
            case SQL_TYPE_TIME:
                in.Put<ISC_TIME>(i, ToIscTimestamp(TimeOf(DateParam(i, v))).timestamp_time);
                break;
            case SQL_TIMESTAMP:
                in.Put<ISC_TIMESTAMP>(i, ToIscTimestamp(DateParam(i, v)));
                break;
            case SQL_BOOLEAN:
                in.Put<FB_BOOLEAN>(i, v.AsBoolean() ? FB_TRUE : FB_FALSE);
                break;
            case SQL_BLOB:
                in.Put<ISC_QUAD>(i, WriteBlobBytes(*conn, tra, v.AsString()));
                break;
            case SQL_NULL:
                break;
            default:
                throw Error("Nieobsługiwany typ parametru " + ParamLabel(i) + ".");
            }
        }
        return widen.empty();
    }

    void Bind(ITransaction* tra)
    {
        std::vector<std::pair<unsigned, unsigned>> widen;
        if (Encode(tra, widen))
            return;
        constexpr unsigned kMaxVarChar = 32765;
        for (auto& w : widen)
            if (w.second > kMaxVarChar)
                throw Error("Tekst parametru " + ParamLabel(w.first) + " jest za długi (" +
                            std::to_string(w.second) + " bajtów).");
        Widen(widen);
        widen.clear();
        Encode(tra, widen);
    }

    ITransaction* TraOf(Transaction& t) const { return TraOf(t.impl()); }
    ITransaction* TraOf(Transaction::Impl& t) const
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

namespace {

// Types the input message is sent in: the server converts them to the
// declared ones and checks ranges and lengths itself.
Handle<IMessageMetadata> CoerceInput(IMessageMetadata* meta, CheckStatusWrapper* st)
{
    const unsigned count = meta->getCount(st);
    Handle<IMetadataBuilder> b(meta->getBuilder(st));
    if ((st->getState() & IStatus::STATE_ERRORS) != 0)
        return {};
    for (unsigned i = 0; i < count; ++i) {
        const unsigned type = meta->getType(st, i) & ~1u;
        switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
            b->setType(st, i, SQL_INT64);
            b->setLength(st, i, sizeof(std::int64_t));
            break;
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            b->setType(st, i, SQL_DOUBLE);
            b->setLength(st, i, sizeof(double));
            break;
        case SQL_TEXT:
            b->setType(st, i, SQL_VARYING);
            break;
        default:
            break;
        }
    }
    return Handle<IMessageMetadata>(b->getMetadata(st));
}

} // namespace

Statement::Statement(Transaction& transaction, const std::string& sql, bool parseNames)
    : impl_(std::make_shared<Impl>())
{
    Impl& m = *impl_;
    m.conn = transaction.impl().conn;
    m.epoch = m.conn->epoch;
    m.preparedIn = transaction.implShared();
    if (parseNames) {
        SqlParameterText t = RewriteNamedParameters(sql);
        sql_ = std::move(t.sql);
        paramNames_ = std::move(t.names);
    } else {
        sql_ = sql;
    }
    if (!m.conn->att || m.conn->lost)
        throw Error("Brak połączenia z bazą danych.");
    RefuseWhenTerminating();
    Status& st = m.status;
    ITransaction* tra = transaction.impl().tra_handle();
    {
        Call call(*m.conn);
        if (!Injected(ClientStep::Prepare, st))
            m.stmt.reset(m.conn->att->prepare(&st, tra, 0, sql_.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA));
    }
    m.Check(st);
    m.type = m.stmt->getType(&st);
    m.Check(st);
    Handle<IMessageMetadata> inMeta(m.stmt->getInputMetadata(&st));
    m.Check(st);
    m.in.Reset(CoerceInput(inMeta.get(), st.get()).Take());
    m.Check(st);
    m.in.Load(st.get(), &m.conn->lost, false);
    m.out.Reset(m.stmt->getOutputMetadata(&st));
    m.Check(st);
    m.out.Load(st.get(), &m.conn->lost, true);
    m.params.assign(m.in.slots.size(), Variant());
    // Without the names (plain "?" or names not parsed) every position is unnamed.
    paramNames_.resize(m.in.slots.size());
}

Statement::~Statement() = default;

unsigned Statement::ParamCount() const
{
    return static_cast<unsigned>(impl_->params.size());
}

const std::vector<ColumnInfo>& Statement::Params() const
{
    return impl_->in.columns;
}

void Statement::SetParam(unsigned index, const Variant& value)
{
    if (index >= impl_->params.size())
        throw Error("Polecenie nie ma parametru " + ParamLabel(index) + ".");
    impl_->params[index] = value;
}

void Statement::SetParam(const std::string& name, const Variant& value)
{
    const std::string key = !name.empty() && name[0] == ':' ? name.substr(1) : name;
    bool found = false;
    for (size_t i = 0; i < paramNames_.size(); ++i) {
        if (!paramNames_[i].empty() && SameName(paramNames_[i], key)) {
            impl_->params[i] = value;
            found = true;
        }
    }
    if (!found)
        throw Error("Polecenie nie ma parametru „" + key + "”.");
}

void Statement::SetParams(const std::vector<Variant>& values)
{
    if (values.size() > impl_->params.size())
        throw Error("Za dużo wartości parametrów: " + std::to_string(values.size()) + ", polecenie ma " +
                    std::to_string(impl_->params.size()) + ".");
    for (size_t i = 0; i < values.size(); ++i)
        impl_->params[i] = values[i];
}

void Statement::ClearParams()
{
    for (Variant& v : impl_->params)
        v = Variant();
}

bool Statement::ReturnsRows() const
{
    return impl_->type == isc_info_sql_stmt_select || impl_->type == isc_info_sql_stmt_select_for_upd;
}

const std::vector<ColumnInfo>& Statement::Columns() const
{
    return impl_->out.columns;
}

int Statement::ColumnIndex(const std::string& name) const
{
    const auto& cols = impl_->out.columns;
    for (size_t i = 0; i < cols.size(); ++i)
        if (SameName(cols[i].name, name))
            return static_cast<int>(i);
    return -1;
}

void Statement::Execute()
{
    ExecuteIn(*impl_->PreparedIn());
}

void Statement::Execute(Transaction& transaction)
{
    ExecuteIn(transaction.impl());
}

void Statement::ExecuteIn(Transaction::Impl& transaction)
{
    Impl& m = *impl_;
    RefuseWhenTerminating();
    ITransaction* tra = m.TraOf(transaction);
    m.CloseCursor();
    m.Bind(tra);
    Status& st = m.status;
    const bool output = !m.out.slots.empty();
    {
        Call call(*m.conn);
        if (!Injected(ClientStep::Execute, st))
            m.stmt->execute(&st, tra, m.in.meta.get(), m.in.buffer.data(), output ? m.out.meta.get() : nullptr,
                            output ? m.out.buffer.data() : nullptr);
    }
    m.Check(st);
    m.cursorTra = tra;
    m.outputRow = output;
    m.affected = -1;   // asked from the server only when wanted: it costs a round trip
}

std::int64_t Statement::RowsAffected() const
{
    Impl& m = *impl_;
    if (m.affected < 0) {
        Call call(*m.conn);
        m.affected = static_cast<std::int64_t>(m.stmt->getAffectedRecords(&m.status));
        m.Check(m.status);
    }
    return m.affected;
}

Variant Statement::Value(unsigned column) const
{
    const Impl& m = *impl_;
    if (column >= m.out.slots.size())
        throw Error("Wynik polecenia nie ma kolumny " + ParamLabel(column) + ".");
    if (!m.outputRow)
        throw Error("Polecenie nie zwróciło wiersza.");
    if (m.out.slots[column].type == SQL_BLOB)
        m.conn->CheckAlive(m.epoch);
    return ReadValue(m.out, column, *m.conn, m.cursorTra);
}

Variant Statement::Value(const std::string& name) const
{
    const int i = ColumnIndex(name);
    if (i < 0)
        throw Error("Wynik polecenia nie ma kolumny „" + name + "”.");
    return Value(static_cast<unsigned>(i));
}

bool Statement::IsNull(unsigned column) const
{
    if (column >= impl_->out.slots.size())
        throw Error("Wynik polecenia nie ma kolumny " + ParamLabel(column) + ".");
    if (!impl_->outputRow)
        throw Error("Polecenie nie zwróciło wiersza.");
    return impl_->out.IsNull(column);
}

// ---------------------------------------------------------------------------
// Result set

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
        ExecuteIn(transaction);
        m.singletonRow = true;
        r->singletonPending = true;
    } else {
        RefuseWhenTerminating();
        ITransaction* tra = m.TraOf(transaction);
        m.CloseCursor();
        m.Bind(tra);
        Status& st = m.status;
        {
            Call call(*m.conn);
            if (!Injected(ClientStep::OpenCursor, st))
                m.cursor.reset(m.stmt->openCursor(&st, tra, m.in.meta.get(), m.in.buffer.data(), m.out.meta.get(), 0));
        }
        m.Check(st);
        m.cursorTra = tra;
    }
    r->generation = m.generation;
    return ResultSet(std::move(r));
}

ResultSet::ResultSet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ResultSet::ResultSet(ResultSet&& other) noexcept = default;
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
    if (m.singletonRow) {
        impl_->onRow = impl_->singletonPending;
        impl_->singletonPending = false;
        return impl_->onRow;
    }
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
    if (m.out.slots[column].type == SQL_BLOB)
        m.conn->CheckAlive(m.epoch);
    return ReadValue(m.out, column, *m.conn, m.cursorTra);
}

Variant ResultSet::Value(const std::string& name) const
{
    if (!impl_)
        throw Error("Kursor jest zamknięty.");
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

// ---------------------------------------------------------------------------
// Blobs and short forms

BlobId WriteBlob(Transaction& transaction, const std::string& bytes)
{
    auto& t = transaction.impl();
    t.tra_handle();
    const ISC_QUAD q = WriteBlobBytes(*t.conn, t.tra_handle(), bytes);
    BlobId id = 0;
    static_assert(sizeof id == sizeof q);
    std::memcpy(&id, &q, sizeof id);
    return id;
}

std::string ReadBlob(Transaction& transaction, BlobId id)
{
    auto& t = transaction.impl();
    t.tra_handle();
    ISC_QUAD q;
    std::memcpy(&q, &id, sizeof q);
    return ReadBlobBytes(*t.conn, t.tra_handle(), q);
}

std::int64_t ExecuteSql(Transaction& transaction, const std::string& sql, const std::vector<Variant>& params)
{
    Statement st(transaction, sql);
    st.SetParams(params);
    st.Execute();
    return st.RowsAffected();
}

Variant QueryValue(Transaction& transaction, const std::string& sql, const std::vector<Variant>& params)
{
    Statement st(transaction, sql);
    st.SetParams(params);
    ResultSet rs = st.Open();
    if (!rs.Next())
        return Variant();
    return rs.Value(0u);
}

} // namespace qel
