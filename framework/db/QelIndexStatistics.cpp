#include "QelIndexStatistics.h"

#include "QelFirebird.h"

#include <chrono>
#include <vector>

namespace qel {

namespace {

// Index names come from the engine's own catalogue, never from a caller;
// they are still quoted, so a name of any spelling stays one identifier.
std::string Quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::vector<std::string> ActiveIndexes(Connection& connection)
{
    std::vector<std::string> names;
    Transaction tr(connection, {TransactionMode::ReadOnly});
    Statement st(tr, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                     "WHERE COALESCE(RDB$INDEX_INACTIVE, 0) = 0 AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                     "ORDER BY RDB$RELATION_NAME, RDB$INDEX_NAME");
    ResultSet rs = st.Open();
    while (rs.Next())
        names.push_back(rs.Value(0).AsString());
    return names;
}

} // namespace

IndexStatisticsResult RecomputeIndexStatistics(Connection& connection,
                                               const std::function<void(const std::string&)>& status)
{
    const auto start = std::chrono::steady_clock::now();
    IndexStatisticsResult result;
    for (const std::string& name : ActiveIndexes(connection)) {
        if (status)
            status(name);
        Transaction tr(connection);
        ExecuteSql(tr, "SET STATISTICS INDEX " + Quoted(name));
        tr.Commit();
        ++result.indexes;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

} // namespace qel
