/*
 * Combines the list query and the saved condition into one SQL fragment with SqlConditionFilter,
 * then hands its text and parameters to OpenReadOnly for the dataset and connection.
 */
#include "QelConditionQuery.h"

#include "QelReadOnlySelect.h"
#include "QelSqlConditions.h"

namespace qel {

void OpenListWithCondition(TQelClientDataSet& dataSet, Connection& connection, const std::string& listSql,
                           const std::vector<Variant>& listParams, const std::string& condition,
                           const std::string& paramLines, const SqlConditionScope& scope)
{
    SqlFragment query = SqlConditionFilter(listSql, listParams, condition, paramLines, scope);
    OpenReadOnly(dataSet, connection, query.sql, query.params);
}

} // namespace qel
