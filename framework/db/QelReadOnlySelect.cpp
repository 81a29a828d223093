/*
 * Opens a dataset inside a read-only transaction made for that one call. Both entry points start
 * the transaction, let OpenIn run the statement through a temporary provider tied to it, and
 * commit once the rows are fetched. A stored SELECT is first checked against the tables the same
 * transaction sees.
 */
#include "QelReadOnlySelect.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSqlProvider.h"

namespace qel {
namespace {

void OpenIn(TQelClientDataSet& dataSet, Transaction& transaction, const std::string& sql,
            const std::vector<Variant>& params)
{
    // This provider lives only until the function returns, so the dataset must get its own one
    // back on both paths; otherwise it would point to a destroyed object.
    TQelSqlProvider provider(transaction.GetConnection(), [&transaction] { return &transaction; });
    TQelDataSetProvider* own = dataSet.Provider();
    dataSet.SetProvider(&provider);
    try {
        dataSet.QuickExecSQL(sql, {}, params);
    } catch (...) {
        dataSet.SetProvider(own);
        throw;  // the transaction rolls back as it goes
    }
    dataSet.SetProvider(own);
}

} // namespace

SqlConditionScope UserTablesScope(Transaction& transaction)
{
    SqlConditionScope scope;
    // A null system flag counts as 0, so such a relation is taken as a user one.
    Statement st(transaction, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    ResultSet rs = st.Open();
    while (rs.Next()) scope.tables.push_back(rs.Value(0u).AsString());
    return scope;
}

void OpenReadOnly(TQelClientDataSet& dataSet, Connection& connection, const std::string& sql,
                  const std::vector<Variant>& params)
{
    TransactionOptions options;
    options.mode = TransactionMode::ReadOnly;
    Transaction transaction(connection, options);
    OpenIn(dataSet, transaction, sql, params);
    transaction.Commit();
}

void OpenStoredSelect(TQelClientDataSet& dataSet, const std::string& select, const std::vector<Variant>& values)
{
    // A dataset without a provider, or with one of another type, gives null here and is refused
    // before its current rows are closed.
    auto* sqlProvider = dynamic_cast<TQelSqlProvider*>(dataSet.Provider());
    if (!sqlProvider) throw Error("Zapytanie SQL zapisane w bazie wymaga zbioru danych połączonego z bazą");
    dataSet.Close();
    TransactionOptions options;
    options.mode = TransactionMode::ReadOnly;
    Transaction transaction(sqlProvider->GetConnection(), options);
    // The SELECT is checked and its values bound before anything is opened, so a refused statement
    // leaves the dataset closed.
    const SqlFragment query = SqlSelectWithValues(select, values, UserTablesScope(transaction));
    OpenIn(dataSet, transaction, query.sql, query.params);
    transaction.Commit();
}

} // namespace qel
