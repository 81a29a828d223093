#include "QelIndexStatistics.h"

#include "QelFirebird.h"
#include "QelFirebirdErrors.h"

#include <chrono>
#include <cstdint>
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

bool HasRecordTable(Connection& connection)
{
    Transaction tr(connection, {TransactionMode::ReadOnly});
    const bool has = QueryValue(tr, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                    "'STATYSTYKI_INDEKSOW'")
                         .AsInteger() > 0;
    tr.Commit();
    return has;
}

// The record's row, when due: recomputed before today, no claim of the
// last hour.
constexpr const char* kDueCondition =
    "KLUCZ = 1 AND (PRZELICZONO IS NULL OR PRZELICZONO < CAST(CURRENT_DATE AS TIMESTAMP)) AND "
    "(ROZPOCZETO IS NULL OR ROZPOCZETO < DATEADD(-1 HOUR TO CURRENT_TIMESTAMP))";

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

IndexStatisticsResult RecomputeAndRecordIndexStatistics(Connection& connection,
                                                        const std::function<void(const std::string&)>& status)
{
    const IndexStatisticsResult result = RecomputeIndexStatistics(connection, status);
    if (HasRecordTable(connection)) {
        Transaction tr(connection);
        ExecuteSql(tr,
                   "UPDATE OR INSERT INTO STATYSTYKI_INDEKSOW (KLUCZ, PRZELICZONO, ROZPOCZETO, INDEKSY, SEKUNDY) "
                   "VALUES (1, CURRENT_TIMESTAMP, NULL, ?, ?) MATCHING (KLUCZ)",
                   {Variant(static_cast<std::int64_t>(result.indexes)), Variant(result.seconds)});
        tr.Commit();
    }
    return result;
}

bool IndexStatisticsDue(Connection& connection)
{
    if (!HasRecordTable(connection))
        return false;
    Transaction tr(connection, {TransactionMode::ReadOnly});
    // A database made before the record's row: due.
    const bool due = QueryValue(tr, std::string("SELECT COUNT(*) FROM STATYSTYKI_INDEKSOW WHERE ") + kDueCondition)
                             .AsInteger() > 0 ||
                     QueryValue(tr, "SELECT COUNT(*) FROM STATYSTYKI_INDEKSOW WHERE KLUCZ = 1").AsInteger() == 0;
    tr.Commit();
    return due;
}

bool ClaimIndexStatisticsRun(Connection& connection)
{
    if (!HasRecordTable(connection))
        return false;
    // No wait: a claim held by another connection's transaction is theirs.
    Transaction tr(connection, {TransactionMode::ReadWrite, 0});
    try {
        ExecuteSql(tr, "INSERT INTO STATYSTYKI_INDEKSOW (KLUCZ) SELECT 1 FROM RDB$DATABASE WHERE NOT EXISTS "
                       "(SELECT 1 FROM STATYSTYKI_INDEKSOW WHERE KLUCZ = 1)");
        const std::int64_t claimed = ExecuteSql(
            tr, std::string("UPDATE STATYSTYKI_INDEKSOW SET ROZPOCZETO = CURRENT_TIMESTAMP WHERE ") + kDueCondition);
        tr.Commit();
        return claimed == 1;
    } catch (const DatabaseError&) {
        // The row is locked (or was just made) by another connection's claim.
        return false;
    }
}

bool MayRecomputeIndexStatistics(Connection& connection)
{
    Transaction tr(connection, {TransactionMode::ReadOnly});
    const bool may = QueryValue(tr, "SELECT COUNT(*) FROM RDB$DATABASE WHERE CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE "
                                    "= 'RDB$ADMIN' OR EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE "
                                    "RDB$RELATION_NAME = 'BAZA' AND TRIM(RDB$OWNER_NAME) = CURRENT_USER)")
                         .AsInteger() > 0;
    tr.Commit();
    return may;
}

} // namespace qel
