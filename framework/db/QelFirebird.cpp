// Firebird layer over the OO client API (firebird/Interface.h): what its
// classes share of the library (status vectors read into exceptions, the
// count of live objects, fault injection and the values of message buffers).
#include "QelFirebirdClient.h"
#include "QelTermination.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace qel {

// Turns what the client library reports and returns into the program's own exceptions and
// Variants. A failed call ends in Raise, which reads the status vector through ReadStatus and
// throws DatabaseError or ConnectionLostError. A fetched field goes through ReadValue, which picks
// the conversion by the slot's type and fetches blobs over the same connection and transaction.
// The live handle counts and the step chosen to fail are process-wide atomics, while the start of
// a running call is kept per connection. The engine root has to be set before the first library
// call, so Master() sets it.
std::string EmbeddedEngineRoot()
{
#ifdef QEL_FIREBIRD_ROOT
    // With an error_code, exists() answers false instead of throwing when the path cannot be
    // examined; a root without firebird.conf then counts as none.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(QEL_FIREBIRD_ROOT) / "firebird.conf", ec))
        return QEL_FIREBIRD_ROOT;
#endif
    return {};
}

namespace fb {

// The embedded engine reads its configuration once, from the root named by
// FIREBIRD, at the first call into the client library: the suite's root
// (Classic mode, so that the programs of one machine share a database file)
// unless the environment already names another one.
void PointEngineAtSuiteRoot()
{
    // Master() runs this inside the initialiser of its static, so it happens once, before the
    // master interface is fetched. An empty root leaves the environment as it is.
    const std::string root = EmbeddedEngineRoot();
    if (!root.empty() && !std::getenv("FIREBIRD"))
        setenv("FIREBIRD", root.c_str(), 0);
}

// The status as data: every error with its arguments, SQLCODE, SQLSTATE and
// the names it carries.
DatabaseStatus ReadStatus(const ISC_STATUS* vector)
{
    DatabaseStatus status;
    status.sqlCode = static_cast<int>(isc_sqlcode(vector));
    char state[6] = {};
    fb_sqlstate(state, vector);
    status.sqlState = state;
    // The vector is a run of tags, each followed by its arguments. Every branch must step over
    // exactly what its tag carries, or the next argument would be read as a tag.
    const ISC_STATUS* p = vector;
    while (p && *p != isc_arg_end) {
        const ISC_STATUS tag = *p++;
        switch (tag) {
        case isc_arg_gds:
            // A code of 0 means no error, so a success vector (isc_arg_gds, 0, isc_arg_end) gives
            // no items.
            if (*p)
                status.items.push_back({static_cast<std::intptr_t>(*p), {}});
            ++p;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state: {
            const char* text = reinterpret_cast<const char*>(*p++);
            // A SQLSTATE carried in the vector replaces the one fb_sqlstate worked out above.
            // Other texts belong to the error code read last; without one there is nothing to
            // attach them to.
            if (tag == isc_arg_sql_state)
                status.sqlState = text ? text : "";
            else if (!status.items.empty())
                status.items.back().args.emplace_back(text ? text : "");
            break;
        }
        // The one tag here with two arguments: the length, then a text that need not end in a zero
        // byte.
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

void Raise(IStatus* status, bool* lostFlag)
{
    char text[2048];
    // The buffer starts and ends with a zero byte, so the text is terminated whether formatStatus
    // writes nothing or fills it.
    text[0] = 0;
    Util()->formatStatus(text, sizeof text - 1, status);
    text[sizeof text - 1] = 0;
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    DatabaseStatus read = ReadStatus(status->getErrors());
    // A lost-connection code in any item is enough, since it may stand behind a more general
    // error.
    const bool lost = std::any_of(read.items.begin(), read.items.end(),
                                  [](const DatabaseStatusItem& i) { return IsConnectionLostCode(i.code); });
    if (lost && lostFlag) {
        *lostFlag = true;
        throw ConnectionLostError(message, std::move(read));
    }
    throw DatabaseError(message, std::move(read));
}


std::atomic<long> gLive[static_cast<int>(ClientHandleKind::Count)];

namespace {
// -1 when no step is chosen. There is one slot, so choosing another step replaces the one still
// waiting.
std::atomic<int> gFailStep{-1};
} // namespace

bool Injected(ClientStep step, Status& st)
{
    int expected = static_cast<int>(step);
    // Compare and reset are one atomic operation, so when two threads reach the chosen step only
    // one of them fails. Callers skip the real call on true and let their usual status check raise
    // the error.
    if (!gFailStep.compare_exchange_strong(expected, -1))
        return false;
    static const char kText[] = "injected failure";
    const ISC_STATUS vector[] = {isc_arg_gds, isc_random, isc_arg_string,
                                 reinterpret_cast<ISC_STATUS>(kText), isc_arg_end};
    st.get()->setErrors(vector);
    return true;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Compared byte by byte; the cast is needed because toupper is undefined for negative char
    // values.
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
    // The last valid time is 863999999 units. A value a hair under 3 has day 2 and rounds to
    // 864000000 units, so it becomes day 3 with time 0, sent as date 15021.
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
    // Date 15019 with time 648000000 gives 1 + 0.75 = 1.75; date 15017 with time 216000000 gives
    // -1 - 0.25 = -1.25.
    const double day = static_cast<double>(date - kIscDateOffset);
    const double frac = static_cast<double>(time) / kIscTimeUnitsPerDay;
    // Before 1899-12-30 the serial is negative and the time part is added away from zero.
    return day < 0 ? day - frac : day + frac;
}

FieldType TypeOf(unsigned sqlType, int subType, int scale)
{
    // Expects the type without its nullable bit, as Message::Load stores it. Integers with a
    // negative scale are fixed-point numbers, so a SQL_LONG of scale -2 is Numeric.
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
    // An unlisted type is no error at this point; ReadValue throws at the first value of it that
    // is not null.
    default: return FieldType::Unknown;
    }
}

namespace {

std::string TrimBlanks(const char* p, size_t n)
{
    // CHAR values arrive padded with blanks to their full length. Only the end is cut, and a value
    // of blanks alone becomes an empty text.
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return std::string(p, n);
}

} // namespace

Variant ReadValue(const Message& msg, unsigned i, Connection::Impl& conn, ITransaction* tra)
{
    if (msg.IsNull(i))
        return Variant();
    const Slot& s = msg.slots[i];
    const char* p = reinterpret_cast<const char*>(&msg.buffer[s.offset]);
    switch (s.type) {
    case SQL_SHORT:
        // The server's scale is negative and Decimal takes the number of decimal places: raw 12345
        // with scale -2 becomes Decimal(12345, 2), or 123.45.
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
        // The low byte names the character set, the rest the collation. OCTETS holds raw bytes, so
        // nothing is trimmed: a trailing 0x20 may be data.
        if ((s.charset & 0xFF) == kCharsetOctets)
            return Variant::FromBlob(std::string(p, s.length));
        return Variant(TrimBlanks(p, s.length));
    case SQL_VARYING: {
        // The field starts with a two-byte length, so the text begins at p + 2. Blanks at its end
        // were stored on purpose and stay.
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
        // The row holds just the blob's id. Reading the content takes further client calls, which
        // can throw and need the transaction still active.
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

TDateTime DateParam(unsigned index, const Variant& v)
{
    if (v.Kind() == VariantKind::Blob)
        throw Error("Wartość parametru " + ParamLabel(index) + " nie jest datą.");
    const TDateTime d = v.AsDateTime();
    // Zero is both the serial of 1899-12-30 and what a text that is no date yields. The text
    // itself decides: after leading blanks it must begin with 1899-12-30 or be exactly "0", so
    // "abc" is refused.
    if (v.Kind() == VariantKind::Text && d == 0) {
        std::string t = v.AsString();
        const auto a = t.find_first_not_of(' ');
        t = a == std::string::npos ? std::string() : t.substr(a);
        if (t.rfind("1899-12-30", 0) != 0 && t != "0")
            throw Error("Wartość parametru " + ParamLabel(index) + " nie jest datą: „" + v.AsString() + "”.");
    }
    return d;
}

// A call made inside another keeps the outer one's start.
Call::Call(Connection::Impl& c) : c_(c), outer_(c.callSince.load())
{
    // Only the outermost call sets the start, so the watchdog measures the whole wait, for
    // instance a fetch together with the blobs read during it.
    if (outer_ == 0)
        c_.callSince = NowMs();
}
// Puts back the outer call's start, or 0 when this was the outermost, which marks the connection
// as idle.
Call::~Call() { c_.callSince = outer_; }

IAttachment* AttachmentOf(Connection::Impl& c)
{
    if (!c.att)
        throw Error("Brak połączenia z bazą danych.");
    return c.att.get();
}

void CheckOn(Connection::Impl& c, Status& st) { c.Check(st); }

std::int64_t NowMs()
{
    // The steady clock does not jump when the system time is changed, so differences between two
    // readings stay true.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RefuseWhenTerminating()
{
    if (TerminationRequested() && !TerminationCleanupAllowed())
        throw Error(kTerminatingMessage);
}

} // namespace fb

ClientHandleCounts LiveClientHandles()
{
    ClientHandleCounts c;
    // Each counter is loaded on its own, so while other threads open or free handles the counts
    // need not belong to one moment.
    auto at = [](ClientHandleKind k) { return fb::gLive[static_cast<int>(k)].load(); };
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
    // Stays chosen until Injected meets the step; a step that is not reached would fail in some
    // later operation.
    fb::gFailStep = static_cast<int>(step);
}

} // namespace qel
