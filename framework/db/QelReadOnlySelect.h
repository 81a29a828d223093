#pragma once
// Reading with statements that come from the database itself (saved
// conditions, stored SELECTs): only in a read-only transaction of their own,
// so that such a statement can never write, whatever got past the checks.
#include "QelSqlCheck.h"
#include "QelVariant.h"

#include <string>
#include <vector>

namespace qel {

class Connection;
class Transaction;
class TQelClientDataSet;

// The database's own tables and views (no system or monitoring table, no
// procedure): what a stored SELECT may read.
SqlConditionScope UserTablesScope(Transaction& transaction);

// Opens the dataset on the statement in a read-only transaction that ends
// with the call. The dataset's own provider is restored afterwards.
void OpenReadOnly(TQelClientDataSet& dataSet, Connection& connection, const std::string& sql,
                  const std::vector<Variant>& params);

// A SELECT kept in the database: checked (CheckSqlSelect, reading only the
// user tables), its ":name" parameters bound to the values by position, and
// opened that way on the connection of the dataset's provider.
void OpenStoredSelect(TQelClientDataSet& dataSet, const std::string& select, const std::vector<Variant>& values);

} // namespace qel
