#pragma once
// What an upgrade test reads of a database's form and rows: a statement run
// in a transaction of its own, the rows of a select as "a|b|c" texts (NULL
// as "-"), the columns of an index and of a table's primary key in order.
// Header only; the names reach the statements as the tests write them
// (catalogue names of the test's own fixtures, never outside input).
#include "QelFirebird.h"

#include <string>
#include <vector>

namespace qel::test {

inline void Exec(Connection& c, const std::string& sql)
{
    Transaction t(c);
    ExecuteSql(t, sql, {});
    t.Commit();
}

inline std::vector<std::string> Rows(Connection& c, const std::string& sql)
{
    Transaction t(c, {TransactionMode::ReadOnly});
    Statement s(t, sql);
    ResultSet rs = s.Open();
    std::vector<std::string> rows;
    while (rs.Next()) {
        std::string row;
        for (unsigned i = 0; i < rs.Columns().size(); ++i) {
            const Variant v = rs.Value(i);
            row += (i ? "|" : "") + (v.IsNull() ? std::string("-") : v.AsString());
        }
        rows.push_back(row);
    }
    rs.Close();
    t.Commit();
    return rows;
}

inline std::vector<std::string> IndexColumns(Connection& c, const std::string& index)
{
    return Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = '" + index +
                       "' ORDER BY RDB$FIELD_POSITION");
}

inline std::vector<std::string> PrimaryKey(Connection& c, const std::string& table)
{
    return Rows(c, "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON "
                   "S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE RC.RDB$RELATION_NAME = '" +
                       table + "' AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION");
}

} // namespace qel::test
