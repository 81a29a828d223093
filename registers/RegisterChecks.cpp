/*
 * Counts the upper-cased name in RDB$RELATIONS through the caller's dataset, reading the result
 * before Close since the field belongs to that dataset.
 */
#include "RegisterChecks.h"

#include "QelClientDataSet.h"
#include "QelText.h"

namespace qel {

bool RegisterTableExists(TQelClientDataSet& query, const std::string& table)
{
    DataSetField* f = query.QuickExecSQL("SELECT COUNT(*) AS ILE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?",
                                         "ILE", {Variant(UpperCase(table))});
    const bool exists = f && f->AsInteger() > 0;
    query.Close();
    return exists;
}

} // namespace qel
