#pragma once
// Running a list narrowed by a saved condition against the database: only
// in a read-only transaction of its own, so a condition can never write.
#include "QelSqlConditions.h"
#include "QelVariant.h"

#include <string>
#include <vector>

namespace qel {

class Connection;
class TQelClientDataSet;

// Opens the dataset on SELECT * FROM (<list>) Q WHERE (<condition>) with the
// condition's values bound by name, in a read-only transaction that ends
// with the call. The dataset's own provider is restored afterwards. The
// scope names the tables the condition's subqueries may read.
void OpenListWithCondition(TQelClientDataSet& dataSet, Connection& connection, const std::string& listSql,
                           const std::vector<Variant>& listParams, const std::string& condition,
                           const std::string& paramLines, const SqlConditionScope& scope = {});

} // namespace qel
