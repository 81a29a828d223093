/*
 * Reads rows and writes changes for a dataset, in the work transaction when one is active and
 * otherwise in a transaction of the provider's own. Opening a query describes its columns in a
 * Shape, reads all rows into memory and remembers the shape; ApplyUpdates later uses it to pick
 * from the change log the columns that belong to the table written. Key and column names are
 * looked up in the catalogue once per table and kept. The functions at the end turn lines of text
 * into parameter values.
 */
#include "QelSqlProvider.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelWriteGuard.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

namespace qel {

namespace {

// Bytes a character takes in the message, by character set id.
unsigned BytesPerChar(unsigned charset) {
    switch (charset) {
    case 3: return 3;    // UNICODE_FSS
    case 4: return 4;    // UTF8
    default: return 1;
    }
}

// A column without a relation is an expression: it becomes read-only and is never required, even
// when the server reports it as not nullable.
TQelFieldDef DefOf(const ColumnInfo& c) {
    TQelFieldDef d;
    d.Name = c.name;
    switch (c.type) {
    case FieldType::SmallInt: d.DataType = TFieldType::ftSmallint; break;
    case FieldType::Integer: d.DataType = TFieldType::ftInteger; break;
    case FieldType::BigInt: d.DataType = TFieldType::ftLargeint; break;
    case FieldType::Numeric: d.DataType = TFieldType::ftBCD; d.Size = c.scale; break;
    case FieldType::Float:
    case FieldType::Double: d.DataType = TFieldType::ftFloat; break;
    case FieldType::Char:
    case FieldType::VarChar:
        d.DataType = TFieldType::ftString;
        // The server gives the length in bytes and the field wants characters: a VARCHAR(20) in
        // UTF8 arrives as 80 and gives 80 / 4 = 20.
        d.Size = static_cast<int>(c.length / BytesPerChar(c.charset));
        break;
    case FieldType::Date: d.DataType = TFieldType::ftDate; break;
    case FieldType::Time: d.DataType = TFieldType::ftTime; break;
    case FieldType::Timestamp: d.DataType = TFieldType::ftDateTime; break;
    case FieldType::Boolean: d.DataType = TFieldType::ftBoolean; break;
    case FieldType::TextBlob: d.DataType = TFieldType::ftMemo; break;
    case FieldType::BinaryBlob: d.DataType = TFieldType::ftBlob; break;
    default: d.DataType = TFieldType::ftString; break;
    }
    // Expressions are computed by the server and never written back.
    d.ReadOnly = c.relation.empty();
    d.Required = !c.nullable && !c.relation.empty();
    return d;
}

std::string TrimCopy(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A transaction of the provider's own when no work transaction is open.
class OwnOrWork {
public:
    // A work transaction that exists but is not active counts as none. The pointer is then
    // cleared, so Get gives the own transaction and never the ended one.
    OwnOrWork(Connection& c, Transaction* work, TransactionMode mode) : work_(work) {
        if (!work_ || !work_->Active()) {
            TransactionOptions o;
            o.mode = mode;
            own_.emplace(c, o);
            work_ = nullptr;
        }
    }
    Transaction& Get() { return work_ ? *work_ : *own_; }
    bool Own() const { return own_.has_value(); }
    // Commit and Rollback touch only the own transaction. Whoever opened the work transaction
    // decides how it ends, so callers here may call either without asking which one they have.
    void Commit() { if (own_) own_->Commit(); }
    void Rollback() { if (own_ && own_->Active()) own_->Rollback(); }

private:
    Transaction* work_;
    std::optional<Transaction> own_;
};

} // namespace

TQelSqlProvider::TQelSqlProvider(Connection& connection, WorkTransactionSource work)
    : connection_(connection), work_(std::move(work)) {}

// Asked anew at each call, since a work transaction may begin or end between two calls. Null when
// no source was given.
Transaction* TQelSqlProvider::Work() const { return work_ ? work_() : nullptr; }

// The columns come in key order. A table without a primary key gives an empty list, which is kept
// as well, so a key added later is not seen by this provider.
const std::vector<std::string>& TQelSqlProvider::PrimaryKeyOf(const std::string& table, Transaction& transaction) {
    std::string name = UpperName(table);
    auto it = keys_.find(name);
    if (it != keys_.end()) return it->second;
    std::vector<std::string> cols;
    // The catalogue pads its names with blanks; TRIM lets them compare equal to the upper-case
    // names used here.
    Statement st(transaction,
                 "SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c "
                 "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                 "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                 "ORDER BY s.RDB$FIELD_POSITION");
    st.SetParams({Variant(name)});
    ResultSet rs = st.Open();
    while (rs.Next()) cols.push_back(rs.Value(0u).AsString());
    return keys_.emplace(name, std::move(cols)).first->second;
}

const std::vector<std::string>& TQelSqlProvider::ColumnsOf(const std::string& table, Transaction& transaction) {
    std::string name = UpperName(table);
    auto it = columns_.find(name);
    if (it != columns_.end()) return it->second;
    std::vector<std::string> cols;
    Statement st(transaction, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?");
    st.SetParams({Variant(name)});
    ResultSet rs = st.Open();
    while (rs.Next()) cols.push_back(rs.Value(0u).AsString());
    // A table has at least one column, so no rows means there is no such table. Raising before the
    // list is kept means that a later call looks again.
    if (cols.empty()) throw Error("Brak tabeli " + name + " do zapisu zmian");
    return columns_.emplace(name, std::move(cols)).first->second;
}

void TQelSqlProvider::KeepPrepared(bool keep) {
    keepPrepared_ = keep;
    if (!keep) ReleasePrepared();
}

void TQelSqlProvider::ReleasePrepared() {
    // The statements go first, then the transaction kept for them. A work transaction is not
    // touched, even if some statements were prepared in it.
    prepared_.clear();
    if (reading_) {
        try {
            if (reading_->Active()) reading_->Commit();
        } catch (const Error&) {
            // Nothing was written: a transaction that cannot end is dropped.
        }
        reading_.reset();
    }
}

// Built from the prepared statement before any row is read. When two columns share a name, both
// stay in the fields but origins holds the later one.
std::shared_ptr<const TQelSqlProvider::Shape> TQelSqlProvider::ShapeOf(Statement& st, Transaction& transaction) {
    auto made = std::make_shared<Shape>();
    Shape& shape = *made;
    const auto& cols = st.Columns();
    const std::size_t n = cols.size();
    shape.fields.reserve(n);
    shape.names.reserve(n);
    std::string relation;
    bool oneRelation = true;
    for (const auto& c : cols) {
        shape.fields.push_back(DefOf(c));
        shape.names.push_back(UpperName(c.name));
        shape.origins[shape.names.back()] = Origin{c.relation, c.field};
        // Expressions do not count against the single table: SELECT ID, A + B AS S FROM T still
        // gets ID marked as key.
        if (c.relation.empty()) continue;
        if (relation.empty()) relation = c.relation;
        else if (relation != c.relation) oneRelation = false;
    }
    // Key columns are marked only when every column comes from one table,
    // so a join never identifies a row by another table's key.
    if (oneRelation && !relation.empty()) {
        const auto& key = PrimaryKeyOf(relation, transaction);
        for (std::size_t i = 0; i < n; ++i)
            for (const auto& k : key)
                if (cols[i].relation == relation && UpperName(cols[i].field) == k) shape.fields[i].InKey = true;
    }
    return made;
}

TQelProviderResult TQelSqlProvider::Read(Statement& st, std::shared_ptr<const Shape> shape,
                                         const std::vector<Variant>& params, Transaction& transaction) {
    TQelProviderResult result;
    st.SetParams(params);
    // The fields and their count must be taken before the shape is moved into opened_, since shape
    // is empty afterwards.
    result.Fields = shape->fields;
    const auto n = static_cast<unsigned>(shape->fields.size());
    // Leaves room for RowRoom more values, so that many can be appended to a row without moving
    // it.
    const std::size_t room = n + RowRoom;
    opened_ = std::move(shape);
    // The transaction is passed along because a kept statement may have been prepared in another
    // one than it now reads in.
    ResultSet rs = st.Open(transaction);
    while (rs.Next()) {
        std::vector<Variant>& row = result.Rows.emplace_back();
        row.reserve(room);
        for (unsigned i = 0; i < n; ++i) row.push_back(rs.Value(i));
    }
    return result;
}

TQelProviderResult TQelSqlProvider::Open(const std::string& sql, const std::vector<Variant>& params) {
    Transaction* work = Work();
    const bool inWork = work && work->Active();
    if (!keepPrepared_ && inWork) {
        // In the work transaction the statement stays prepared for its rest.
        KeptStatement st(*work, sql);
        // ShapeOf may query the catalogue for the key, in the same transaction as the statement
        // itself.
        TQelProviderResult result = Read(*st, ShapeOf(*st, *work), params, *work);
        st.Done();
        return result;
    }
    if (!keepPrepared_) {
        OwnOrWork tr(connection_, work, TransactionMode::ReadOnly);
        Statement st(tr.Get(), sql);
        // All rows are copied into the result before the commit, so the dataset needs no open
        // transaction afterwards.
        TQelProviderResult result = Read(st, ShapeOf(st, tr.Get()), params, tr.Get());
        tr.Commit();
        return result;
    }
    // Kept statements read in the work transaction when one is open, else
    // all in one read-only read-committed transaction kept with them: each
    // open still sees every change committed before it.
    for (int attempt = 0;; ++attempt) {
        try {
            if (!inWork && (!reading_ || !reading_->Active())) {
                reading_.reset();
                TransactionOptions o;
                o.mode = TransactionMode::ReadOnly;
                reading_ = std::make_unique<Transaction>(connection_, o);
            }
            // A statement kept from the reading transaction can serve in the work transaction and
            // the other way round, because Read names the transaction for each run.
            Transaction& tr = inWork ? *work : *reading_;
            // The key is the exact text: two queries that differ by one blank are prepared
            // separately.
            auto kept = prepared_.find(sql);
            if (kept == prepared_.end()) {
                Kept k;
                k.statement = std::make_unique<Statement>(tr, sql);
                k.shape = ShapeOf(*k.statement, tr);
                // A bounded set: texts built with their values are not kept for ever.
                if (prepared_.size() >= 64) prepared_.clear();
                // Assigned anew, since the clearing above leaves the old position invalid. At 64
                // statements the whole set is dropped before the new one enters, so it never holds
                // more than 64.
                kept = prepared_.emplace(sql, std::move(k)).first;
            }
            // The shape is shared with opened_, so it survives when the kept statement is dropped.
            return Read(*kept->second.statement, kept->second.shape, params, tr);
        } catch (const Error&) {
            // Statements or a transaction of an earlier attachment (the
            // connection was made again): all are made anew once, where a
            // real fault of the statement shows again.
            if (attempt > 0) throw;
            ReleasePrepared();
        }
    }
}

std::int64_t TQelSqlProvider::Execute(const std::string& sql, const std::vector<Variant>& params) {
    OwnOrWork tr(connection_, Work(), TransactionMode::ReadWrite);
    // Asked only without a work transaction, and before the statement is prepared, so a write
    // refused here has done nothing yet.
    if (tr.Own() && IsDataChangeStatement(sql)) CheckWriteInTransaction(sql);
    std::int64_t rows;
    if (!tr.Own()) {
        KeptStatement st(tr.Get(), sql);
        st->SetParams(params);
        st->Execute();
        rows = st->RowsAffected();
        st.Done();
    } else {
        Statement st(tr.Get(), sql);
        st.SetParams(params);
        st.Execute();
        // Taken while the statement and its transaction are still there; the commit follows below.
        // An error on the way leaves through the exception and never reaches that commit.
        rows = st.RowsAffected();
    }
    tr.Commit();
    return rows;
}

// Narrows a change log to the columns of one table. For SELECT Z.ID, Z.NAZWA AS N, K.NAZWA from Z
// joined with K, writing Z keeps ID, keeps N under its own name NAZWA and drops the NAZWA of K.
// Without a matching open, columns are chosen by name alone.
TQelDataSetDelta TQelSqlProvider::DeltaForTable(const TQelDataSetDelta& delta, const std::string& table,
                                                Transaction& transaction) {
    std::string upper = UpperName(table);
    const auto& columns = ColumnsOf(table, transaction);
    auto isColumn = [&](const std::string& name) {
        return std::find(columns.begin(), columns.end(), UpperName(name)) != columns.end();
    };
    // The origins of the last open tell a column of this table from a
    // same-named one of a joined table or an expression, and give an aliased
    // column its own name. They describe this log only when it has that
    // open's columns and some come from this table (a provider serves one
    // dataset; a shared one may have opened something else since).
    static const Shape none;
    const Shape& opened = opened_ ? *opened_ : none;
    bool known = opened.names.size() == delta.Fields.size();
    for (std::size_t i = 0; known && i < delta.Fields.size(); ++i)
        known = opened.names[i] == UpperName(delta.Fields[i].Name);
    if (known)
        known = std::any_of(opened.origins.begin(), opened.origins.end(),
                            [&](const auto& o) { return UpperName(o.second.relation) == upper; });
    TQelDataSetDelta out;
    std::vector<std::size_t> keep;
    for (std::size_t i = 0; i < delta.Fields.size(); ++i) {
        TQelFieldDef def = delta.Fields[i];
        if (known) {
            // This lookup cannot fail: the names were compared one by one above, and each name of
            // a shape has an origin.
            const Origin& o = opened.origins.at(UpperName(def.Name));
            if (UpperName(o.relation) != upper || !isColumn(o.field)) continue;
            def.Name = o.field;
        } else if (!isColumn(def.Name)) {
            continue;
        }
        // The positions kept here pick the matching values out of each record below, so Fields and
        // values stay in step.
        keep.push_back(i);
        out.Fields.push_back(std::move(def));
    }
    bool hasKey = false;
    for (const auto& f : out.Fields) hasKey = hasKey || f.InKey;
    // A join marks no keys when it is opened, so the table's own key is looked up here. In the
    // example above ID of Z is marked now. Marks already present are left as they are.
    if (!hasKey) {
        const auto& key = PrimaryKeyOf(table, transaction);
        for (auto& f : out.Fields)
            for (const auto& k : key)
                if (UpperName(f.Name) == k) f.InKey = true;
    }
    out.Records.reserve(delta.Records.size());
    // Records keep their number and order, so an index into the narrowed log also fits the log
    // passed in. An empty list of old or new values stays empty; any other must hold a value for
    // each field.
    for (const auto& r : delta.Records) {
        TQelDeltaRecord rec;
        rec.Kind = r.Kind;
        rec.RowId = r.RowId;
        if (!r.NewValues.empty()) for (std::size_t i : keep) rec.NewValues.push_back(r.NewValues[i]);
        if (!r.OldValues.empty()) for (std::size_t i : keep) rec.OldValues.push_back(r.OldValues[i]);
        out.Records.push_back(std::move(rec));
    }
    return out;
}

TQelApplyResult TQelSqlProvider::ApplyUpdates(const TQelDataSetDelta& delta, const std::string& table, int maxErrors) {
    OwnOrWork tr(connection_, Work(), TransactionMode::ReadWrite);
    // An empty log writes nothing and is therefore not checked.
    if (tr.Own() && !delta.Records.empty()) CheckWriteInTransaction("zmiany tabeli " + UpperName(table));
    TQelApplyResult result;
    {
        // Lives in an inner block together with the prepared statements, which are thus released
        // before the transaction is committed or rolled back below.
        TQelDataSetDelta own = DeltaForTable(delta, table, tr.Get());
        // The same statement text repeats for rows changed alike: prepare
        // once, and in the work transaction keep it for its rest.
        std::unordered_map<std::string, std::unique_ptr<Statement>> prepared;
        for (const auto& u : BuildUpdateStatements(own, table)) {
            std::string failure;
            std::exception_ptr cause;
            try {
                std::optional<KeptStatement> kept;
                Statement* st = nullptr;
                if (tr.Own()) {
                    auto& made = prepared[u.Sql];
                    if (!made) made = std::make_unique<Statement>(tr.Get(), u.Sql, false);
                    st = made.get();
                } else {
                    st = &*kept.emplace(tr.Get(), u.Sql, false);
                }
                st->SetParams(u.Params);
                st->Execute();
                // A statement that ran but found no row is a failure too: the row it was meant for
                // no longer matches. Such a failure carries a message and no exception.
                if (st->RowsAffected() == 0) failure = RowChangedMessage(table);
                if (kept) kept->Done();
            } catch (const ConnectionLostError&) {
                // A lost connection is not one row's failure: counting it would let the loop go on
                // without a server, so it leaves at once.
                throw;
            } catch (const std::exception& e) {
                failure = e.what();
                // Keeps the exception itself beside its text, so the caller can still tell what
                // kind of error it was.
                cause = std::current_exception();
            }
            if (failure.empty()) continue;
            result.Failures.push_back({u.RecordIndex, failure, cause});
            // With maxErrors 0 the first failure stops the loop (1 > 0); with 2 the third does.
            // Records after that point are not tried.
            if (static_cast<int>(result.Failures.size()) > maxErrors) break;
        }
    }
    // Without a work transaction the tolerated changes are kept, exactly as
    // the dataset merges them; beyond the tolerance nothing is kept.
    if (static_cast<int>(result.Failures.size()) > maxErrors) tr.Rollback();
    else tr.Commit();
    // In a work transaction neither call above does anything, so changes that succeeded stay in it
    // even when the tolerance is passed. The caller must look at Failures and decide whether to
    // roll back.
    return result;
}

bool TQelSqlProvider::CalculateRecord(TQelFields& fields) {
    if (!OnCalcFields) return false;
    // Set before the handler runs, so the handler sees the provider's current state in the fields.
    // False above tells the caller that nothing was calculated.
    fields.SetQelDataSetCustomState(CustomState);
    OnCalcFields(fields);
    return true;
}

// ---------------------------------------------------------------- value lines

std::vector<Variant> ValuesFromLines(const std::string& text) {
    std::vector<Variant> out;
    // An empty text means no values at all, not one empty value.
    if (text.empty()) return out;
    std::size_t p = 0;
    // The "<=" lets the part after a final break be read as an empty line, which is removed again
    // below. So "a\n\nb" gives a, an empty text and b; "a\n" gives only a; and "\n" gives one
    // empty text.
    while (p <= text.size()) {
        std::size_t e = text.find('\n', p);
        std::string line = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.emplace_back(line);
        if (e == std::string::npos) break;
        p = e + 1;
    }
    // A final line break ends the last value, it does not add one.
    if (!text.empty() && text.back() == '\n') out.pop_back();
    return out;
}

std::vector<Variant> ValuesFromNamedLines(const std::string& sql, const std::vector<std::string>& lines) {
    std::unordered_map<std::string, std::string> byName;
    for (const auto& line : lines) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Names are trimmed and put in upper case, values are taken as they stand. A name given
        // twice keeps its last value.
        byName[UpperName(TrimCopy(line.substr(0, eq)))] = line.substr(eq + 1);
    }
    SqlParameterText parsed = RewriteNamedParameters(sql);
    std::vector<Variant> out;
    out.reserve(parsed.names.size());
    for (const auto& name : parsed.names) {
        if (name.empty()) throw Error("Parametr bez nazwy w poleceniu z wartościami nazwanymi");
        auto it = byName.find(UpperName(name));
        // A name without a line gets an empty Variant and raises nothing, so a misspelled name in
        // the lines does not show here.
        out.push_back(it == byName.end() ? Variant() : Variant(it->second));
    }
    return out;
}

DataSetField* QuickExecSQLValueLines(TQelClientDataSet& dataSet, const std::vector<std::string>& sqlLines,
                                     const std::string& resultField, const std::string& valueLines) {
    return dataSet.QuickExecSQL(sqlLines, resultField, ValuesFromLines(valueLines));
}

DataSetField* QuickExecSQLNamedValues(TQelClientDataSet& dataSet, const std::vector<std::string>& sqlLines,
                                      const std::string& resultField, const std::vector<std::string>& nameValueLines) {
    std::string text;
    for (const auto& line : sqlLines) {
        // The joined text serves only to find the names in their order; the dataset gets the lines
        // as they came, with the values in that order.
        if (!text.empty()) text += "\n";
        text += line;
    }
    return dataSet.QuickExecSQL(sqlLines, resultField, ValuesFromNamedLines(text, nameValueLines));
}

} // namespace qel
