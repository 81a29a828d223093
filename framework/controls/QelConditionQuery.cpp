#include "QelConditionQuery.h"

#include "QelClientDataSet.h"
#include "QelFirebird.h"
#include "QelSqlConditions.h"
#include "QelSqlProvider.h"

namespace qel {

void OpenListWithCondition(TQelClientDataSet& dataSet, Connection& connection, const std::string& listSql,
                           const std::vector<Variant>& listParams, const std::string& condition,
                           const std::string& paramLines, const SqlConditionScope& scope)
{
    SqlFragment query = SqlConditionFilter(listSql, listParams, condition, paramLines, scope);
    TransactionOptions options;
    options.mode = TransactionMode::ReadOnly;
    Transaction transaction(connection, options);
    TQelSqlProvider provider(connection, [&transaction] { return &transaction; });
    TQelDataSetProvider* own = dataSet.Provider();
    dataSet.SetProvider(&provider);
    try {
        dataSet.QuickExecSQL(query.sql, {}, query.params);
    } catch (...) {
        dataSet.SetProvider(own);
        throw;  // the transaction rolls back as it goes
    }
    dataSet.SetProvider(own);
    transaction.Commit();
}

} // namespace qel
