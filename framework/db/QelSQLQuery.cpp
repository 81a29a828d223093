/*
 * Runs one statement in its own transaction and keeps the whole result in memory. QuickExecSQL
 * translates text values on the way in and text columns on the way out, then commits, so the rows
 * stay readable after the transaction has ended. The other calls build on it: IsRecord and
 * ListaTabel look at the rows it left, and each new run replaces them.
 */
#include "QelSQLQuery.h"

#include "QelCodePages.h"
#include "QelErrors.h"

#include <algorithm>
#include <cctype>

namespace qel {

std::string JoinSqlLines(const std::vector<std::string>& lines)
{
    std::string sql;
    for (const std::string& line : lines) {
        if (!sql.empty()) sql += ' ';
        sql += line;
    }
    return sql;
}

std::string TQelSQLQuery::Translate(const std::string& text, bool toDatabase)
{
    // Up to the first zero byte, as a text buffer ends there.
    const std::string buffer = text.substr(0, text.find('\0'));
    return TranslateDOS852(buffer, toDatabase);
}

TQelSQLQuery::TQelSQLQuery(Connection& connection, TransactionMode mode) : connection_(connection), mode_(mode) {}

// Names are compared without regard to case, and the first match wins when two columns share a
// name; -1 means there is none.
int TQelSQLQuery::FieldIndex(const std::string& name) const
{
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (upper(columns_[i].name) == upper(name)) return static_cast<int>(i);
    return -1;
}

std::optional<Variant> TQelSQLQuery::QuickExecSQL(const std::vector<std::string>& sqlLines,
                                                  const std::string& resultField, const std::vector<Variant>& values)
{
    columns_.clear();
    rows_.clear();
    std::string first = sqlLines.empty() ? std::string() : sqlLines.front();
    // Leading blanks are dropped so that "  select *" still yields the head SELECT. A first line
    // of blanks only is erased whole.
    first.erase(0, first.find_first_not_of(" \t\r\n"));
    std::string head = first.substr(0, 6);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    std::vector<Variant> bound = values;
    // Only text is re-coded; numbers, dates and nulls are bound as they came.
    for (Variant& v : bound)
        if (const std::string* t = v.TextIf()) v = Variant(Translate(*t, true));

    TransactionOptions options;
    options.mode = mode_;
    options.lockTimeoutSeconds = 0;
    Transaction transaction(connection_, options);
    Statement st(transaction, JoinSqlLines(sqlLines));
    st.SetParams(bound);
    // The first line alone decides: unless it begins with SELECT, the statement is executed and
    // committed, no rows are kept and the caller gets no value.
    if (head != "SELECT") {
        st.Execute();
        transaction.Commit();
        return std::nullopt;
    }
    ResultSet rs = st.Open();
    columns_ = rs.Columns();
    while (rs.Next()) {
        std::vector<Variant> row;
        row.reserve(columns_.size());
        for (unsigned i = 0; i < columns_.size(); ++i) {
            Variant v = rs.Value(i);
            if (const std::string* t = v.TextIf()) v = Variant(Translate(*t, false));
            row.push_back(std::move(v));
        }
        rows_.push_back(std::move(row));
    }
    transaction.Commit();
    // With no rows the field name is not looked up, so an unknown name raises an error only when
    // there is a row to read from.
    if (resultField.empty() || rows_.empty()) return std::nullopt;
    const int index = FieldIndex(resultField);
    if (index < 0) throw Error("Brak pola " + resultField);
    return rows_.front()[static_cast<std::size_t>(index)];
}

bool TQelSQLQuery::IsRecord(const std::vector<std::string>& sqlLines, const std::vector<Variant>& values)
{
    QuickExecSQL(sqlLines, {}, values);
    return !rows_.empty();
}

std::vector<std::string> ListaTabel(TQelSQLQuery& query)
{
    // A relation with a null RDB$VIEW_BLR is a table and not a view; the system tables drop out
    // below by the "$" in their names.
    query.QuickExecSQL({"SELECT rdb$relation_name ", "FROM rdb$relations ", "WHERE RDB$VIEW_BLR IS NULL",
                        "ORDER BY rdb$relation_name"});
    std::vector<std::string> tabele;
    for (const auto& row : query.Rows()) {
        std::string name = row.front().AsString();
        // Removes the blanks that pad a catalogue name. For a name of blanks only, npos + 1 wraps
        // to 0 and everything is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.find('$') == std::string::npos) tabele.push_back(name);
    }
    return tabele;
}

} // namespace qel
