// The Firebird layer's prepared statements: named parameters, the input
// message written from the parameters, running and the output row, and the
// short forms of one statement.
#include "QelFirebirdClient.h"
#include "QelText.h"

#include <algorithm>
#include <optional>

namespace qel {

using namespace fb;

namespace {

bool IdentStart(char c)
{
    // The cast keeps std::isalpha defined for bytes that are negative as char, and the 0x80 limit
    // keeps non-ASCII letters out whatever the locale.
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

// One pass over the text in which names[k] belongs to the k-th "?" written. For example "a = :x or
// b = ? or c = :x" becomes "a = ? or b = ? or c = ?" with the names x, "", x. Literals, quoted
// identifiers and comments are copied unchanged, so a colon or question mark inside them is not
// taken for a parameter.
SqlParameterText RewriteNamedParameters(const std::string& sql)
{
    SqlParameterText r;
    r.sql.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    auto copyTo = [&](size_t end) {   // copies sql[i, end) and moves on
        // The clamp serves unterminated literals, where the callers ask for one or two characters
        // past the end.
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
                    // In 'it''s' the scan meets a quote at 3, sees its twin at 4 and jumps to 5;
                    // the quote at 6 has no twin and ends the literal.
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
            // Only the delimiter followed by a quote ends this form: in q'{it's}' the quote at 5
            // is passed over and the pair at 7 and 8 closes it. The test for a preceding
            // identifier character keeps a name that ends in q from starting a literal.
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
            // An empty name keeps the list in step with the positions when plain and named
            // parameters are mixed.
            r.names.emplace_back();
            ++i;
        } else if (c == ':' && IdentStart(next)) {
            // A colon that no letter or underscore follows, as in an array slice 1:2, never gets
            // here and is copied as it stands.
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
    // The check comes before the quoting, so no quote character can get inside the result. Upper
    // case is how Firebird stores names written without quotes: person gives "PERSON". A name
    // created in quotes with small letters cannot be reached this way.
    if (!IsSqlIdentifier(name))
        throw Error("Niepoprawna nazwa w poleceniu SQL: „" + name + "”.");
    return "\"" + UpperCase(name) + "\"";
}

// Widens the text parameters that do not fit their declared length.
void Statement::Impl::Widen(const std::vector<std::pair<unsigned, unsigned>>& lengths)
{
    // The builder starts from the present layout, so only the listed lengths change. Fields behind
    // a widened text may move to other offsets, which is why Bind writes all the parameters again
    // afterwards.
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
bool Statement::Impl::Encode(ITransaction* tra, std::vector<std::pair<unsigned, unsigned>>& widen)
{
    // A text that is too long is noted and the loop goes on, so one pass collects every length
    // that has to grow.
    for (unsigned i = 0; i < in.slots.size(); ++i) {
        const Slot& s = in.slots[i];
        const Variant& v = params[i];
        if (v.IsNull()) {
            in.SetNull(i, true);
            continue;
        }
        // The buffer is used again from run to run, so a null mark left by the previous run must
        // be cleared.
        in.SetNull(i, false);
        switch (s.type) {
        case SQL_INT64:
            // A negative scale is the number of decimals, and the message carries the value as a
            // whole number of the smallest units: with scale -2, 12.5 is sent as 1250.
            if (s.scale < 0) {
                std::optional<Decimal> d;
                if (v.Kind() == VariantKind::Text) {
                    std::string t = v.AsString();
                    // Spaces around the number are cut off. Text made only of spaces is an error
                    // here, neither zero nor NULL.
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
            // Both sizes are in bytes, so text with multi-byte characters can need widening
            // although its character count would fit. A text of exactly the declared length still
            // fits.
            if (t.size() > s.length) {
                widen.emplace_back(i, static_cast<unsigned>(t.size()));
                break;
            }
            // A VARYING field is a 16-bit length followed by the text, hence the offset of 2:
            // "abc" writes 3 and then its three bytes.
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
            // The contents go to the server now, in the transaction that will run the statement;
            // the message itself carries only the blob's identifier.
            in.Put<ISC_QUAD>(i, WriteBlobBytes(*conn, tra, v.AsString()));
            break;
        // The type of the parameter in "? IS NULL": it has no value to write, and the null mark
        // set above says it all.
        case SQL_NULL:
            break;
        default:
            throw Error("Nieobsługiwany typ parametru " + ParamLabel(i) + ".");
        }
    }
    return widen.empty();
}

void Statement::Impl::Bind(ITransaction* tra)
{
    // Most runs end after the first pass. Only when a text did not fit is the layout widened and
    // everything written a second time.
    std::vector<std::pair<unsigned, unsigned>> widen;
    if (Encode(tra, widen))
        return;
    // The longest VARCHAR Firebird accepts, in bytes. The limit is tested for all the texts before
    // Widen, so a refused one leaves the layout as it was.
    constexpr unsigned kMaxVarChar = 32765;
    for (auto& w : widen)
        if (w.second > kMaxVarChar)
            throw Error("Tekst parametru " + ParamLabel(w.first) + " jest za długi (" +
                        std::to_string(w.second) + " bajtów).");
    Widen(widen);
    // Encode adds to the list it is given. The second pass needs no test of its result, because
    // the lengths were set from these same values.
    widen.clear();
    Encode(tra, widen);
}


namespace {

// Types the input message is sent in: the server converts them to the
// declared ones and checks ranges and lengths itself.
Handle<IMessageMetadata> CoerceInput(IMessageMetadata* meta, CheckStatusWrapper* st)
{
    const unsigned count = meta->getCount(st);
    Handle<IMetadataBuilder> b(meta->getBuilder(st));
    // The error stays in st for the caller, which checks it right after taking the handle.
    if ((st->getState() & IStatus::STATE_ERRORS) != 0)
        return {};
    for (unsigned i = 0; i < count; ++i) {
        // The low bit of an SQL type marks a nullable field; with it cleared, 497 and 496 both
        // meet the SQL_LONG case.
        const unsigned type = meta->getType(st, i) & ~1u;
        switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
            // Only type and length are changed and the scale is left alone, so a NUMERIC stored in
            // 32 bits still reaches Encode with its decimals.
            b->setType(st, i, SQL_INT64);
            b->setLength(st, i, sizeof(std::int64_t));
            break;
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            b->setType(st, i, SQL_DOUBLE);
            b->setLength(st, i, sizeof(double));
            break;
        case SQL_TEXT:
            // As VARYING a value carries its own length, so Encode need not pad a short text with
            // spaces.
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
    // Stamped with the connection's epoch, which later checks compare to tell a statement prepared
    // on an earlier attachment.
    m.epoch = m.conn->epoch;
    m.preparedIn = transaction.implShared();
    // Inside a PSQL body :name is a variable, and rewriting it would break the text; such SQL
    // needs parseNames false, which passes it on untouched.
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
        // The length 0 tells the library that the text ends with a NUL. Dialect 3 makes double
        // quotes delimit identifiers, which QuoteIdentifier relies on.
        if (!Injected(ClientStep::Prepare, st))
            m.stmt.reset(m.conn->att->prepare(&st, tra, 0, sql_.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA));
    }
    // Must come before getType: after a failed prepare there is no statement to ask.
    m.Check(st);
    m.type = m.stmt->getType(&st);
    m.Check(st);
    Handle<IMessageMetadata> inMeta(m.stmt->getInputMetadata(&st));
    m.Check(st);
    // Encode handles the coerced types only, so the slots are loaded from this layout and not from
    // the one the server declared.
    m.in.Reset(CoerceInput(inMeta.get(), st.get()).Take());
    m.Check(st);
    m.in.Load(st.get(), &m.conn->lost, false);
    m.out.Reset(m.stmt->getOutputMetadata(&st));
    m.Check(st);
    m.out.Load(st.get(), &m.conn->lost, true);
    // One value for each position, NULL until it is set.
    m.params.assign(m.in.slots.size(), Variant());
    // Without the names (plain "?" or names not parsed) every position is unnamed.
    paramNames_.resize(m.in.slots.size());
}

// Lets go of this object's share of the Impl; a ResultSet still open keeps the rest alive.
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
    // Only stored here. Conversion and its errors come with the next Execute or Open, and the
    // value stays for later runs until it is replaced or cleared.
    impl_->params[index] = value;
}

void Statement::SetParam(const std::string& name, const Variant& value)
{
    const std::string key = !name.empty() && name[0] == ':' ? name.substr(1) : name;
    bool found = false;
    for (size_t i = 0; i < paramNames_.size(); ++i) {
        if (!paramNames_[i].empty() && SameName(paramNames_[i], key)) {
            // The loop goes on after a match because a name used twice in the text has two
            // positions, and both need the value.
            impl_->params[i] = value;
            found = true;
        }
    }
    if (!found)
        throw Error("Polecenie nie ma parametru „" + key + "”.");
}

void Statement::SetParams(const std::vector<Variant>& values)
{
    // Fewer values than positions are accepted; the remaining positions keep what they held
    // before.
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
    // An executed procedure is not counted here although it can give a row; OpenIn tests for it
    // separately.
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

namespace {

// Statements that change the structure or end transactions: never kept, and
// running one frees what the connection's transactions keep.
bool ChangesStructure(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_ddl:
    case isc_info_sql_stmt_set_generator:
    case isc_info_sql_stmt_start_trans:
    case isc_info_sql_stmt_commit:
    case isc_info_sql_stmt_rollback:
        return true;
    default:
        return false;
    }
}

} // namespace

void Connection::Impl::DropKeptStatements()
{
    // Covers all transactions of the connection, since a prepared statement in any of them can
    // keep an object in use and block a change of its structure.
    for (Transaction::Impl* t : transactions)
        t->kept.Drop();
}

// The prefix separates the two readings of one text: with names parsed and without, the same SQL
// makes different statements.
KeptStatement::KeptStatement(Transaction& transaction, const std::string& sql, bool parseNames)
    : transaction_(transaction.implShared()), key_((parseNames ? "N" : "R") + sql)
{
    Transaction::Impl& t = transaction.impl();
    generation_ = t.kept.generation;
    auto found = t.kept.byText.find(key_);
    if (found != t.kept.byText.end()) {
        // The statement leaves the store while it is leased, so a second lease of the same text at
        // the same time prepares its own. It is moved out before the erase, which destroys the
        // entry it sits in.
        statement_ = std::move(found->second->second);
        t.kept.order.erase(found->second);
        t.kept.byText.erase(found);
        if (statement_->impl().epoch == t.conn->epoch && t.conn->att && !t.conn->lost) {
            // Otherwise a parameter the new user forgets to set would carry the value of the
            // previous use instead of NULL.
            statement_->ClearParams();
            reused_ = true;
            return;
        }
        statement_.reset();
    }
    statement_ = std::make_unique<Statement>(transaction, sql, parseNames);
}

KeptStatement::~KeptStatement()
{
    // Without done_ the statement is freed together with the lease and never reused.
    if (!done_ || !statement_)
        return;
    // The lease does not keep its transaction alive, so that may be gone by now. A changed
    // generation means the store is no longer the one the lease was taken from.
    auto t = transaction_.lock();
    if (!t || !t->tra || t->kept.generation != generation_ || ChangesStructure(statement_->impl().type))
        return;
    if (statement_->impl().epoch != t->conn->epoch || !t->conn->att || t->conn->lost)
        return;
    try {
        statement_->impl().CloseCursor();
        KeptStatements& kept = t->kept;
        if (kept.byText.count(key_))
            return;   // the same text was in use twice: one is enough
        // Returned statements go to the front, so the back holds the one unused for the longest
        // time, and that one is dropped when the limit is passed. The map points into this list,
        // so both must be changed together.
        kept.order.emplace_front(key_, std::move(statement_));
        kept.byText[key_] = kept.order.begin();
        if (kept.order.size() > KeptStatements::kLimit) {
            kept.byText.erase(kept.order.back().first);
            kept.order.pop_back();
        }
    } catch (...) {
        // A statement that cannot be given back is freed with the lease.
    }
}

std::size_t KeptStatementCount(const Transaction& transaction)
{
    // Counts the idle statements only; those out on a lease are not in the list.
    return transaction.impl().kept.order.size();
}

void Statement::ExecuteIn(Transaction::Impl& transaction)
{
    Impl& m = *impl_;
    RefuseWhenTerminating();
    // Done before the run: statements still prepared on an object could make the server refuse to
    // change it.
    if (ChangesStructure(m.type))
        m.conn->DropKeptStatements();
    ITransaction* tra = m.TraOf(transaction);
    m.CloseCursor();
    m.Bind(tra);
    Status& st = m.status;
    // A statement without output columns is given null for both layout and buffer. With output,
    // the row lands in the same buffer that Value reads.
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

std::string Statement::Plan() const
{
    Impl& m = *impl_;
    Status st;
    const char* plan = nullptr;
    {
        Call call(*m.conn);
        // False asks for the short form of the plan rather than the detailed one.
        plan = m.stmt->getPlan(&st, false);
    }
    m.Check(st);
    // No plan at all becomes "". Leading line breaks and spaces are cut, so "\nPLAN (T NATURAL)"
    // starts with PLAN.
    std::string out = plan != nullptr ? plan : "";
    while (!out.empty() && (out.front() == '\n' || out.front() == ' '))
        out.erase(out.begin());
    return out;
}

std::int64_t Statement::RowsAffected() const
{
    Impl& m = *impl_;
    // A negative count means not asked yet. The answer is kept until ExecuteIn sets it back to -1,
    // so repeated calls cost one round trip.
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
    // The buffer always exists, so only this mark tells a real row from leftover bytes. The next
    // run overwrites the row.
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

std::int64_t ExecuteSql(Transaction& transaction, const std::string& sql, const std::vector<Variant>& params)
{
    Statement st(transaction, sql);
    // Values go by position, so a name used twice in the text needs its value twice.
    st.SetParams(params);
    st.Execute();
    return st.RowsAffected();
}

Variant QueryValue(Transaction& transaction, const std::string& sql, const std::vector<Variant>& params)
{
    Statement st(transaction, sql);
    st.SetParams(params);
    ResultSet rs = st.Open();
    // No row and a NULL in the first column both come back as a null Variant; a caller that must
    // tell them apart has to use a ResultSet. Rows after the first are not fetched.
    if (!rs.Next())
        return Variant();
    return rs.Value(0u);
}

} // namespace qel
