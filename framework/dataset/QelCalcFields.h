#pragma once
// Small pieces every calculated-field routine uses: writing a field only
// when the row has it, reading a dataset's state switches, and the
// single-row look-up through a module's own query (its columns read with
// the field readers of QelFieldValues.h).
#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"

#include <string>
#include <vector>

namespace qel::calc {

inline void Set(TQelFields& f, const char* name, const std::string& value)
{
    if (TQelField* field = f.FindField(name))
        field->SetAsString(value);
}

inline void SetVariant(TQelFields& f, const char* name, const Variant& value)
{
    if (TQelField* field = f.FindField(name))
        field->SetAsVariant(value);
}

inline void SetDate(TQelFields& f, const char* name, TDateTime value)
{
    if (TQelField* field = f.FindField(name))
        field->SetAsDateTime(value);
}

// A switch of the dataset's custom state ("STAN", "MOBILE", ...).
inline bool StateKey(TQelFields& f, const char* section, const char* key)
{
    const TQelParamList* state = f.QelDataSetCustomState();
    return state && state->ReadAsBoolean(section, key, false);
}

// Runs a look-up; false (and the query closed) when it finds no row.
inline bool OpenRow(TQelClientDataSet& q, const std::string& sql, const std::vector<Variant>& params)
{
    q.QuickExecSQL(sql, {}, params);
    if (q.IsEmpty()) {
        q.Close();
        return false;
    }
    return true;
}

} // namespace qel::calc
