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

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel::calc {

// The positions of the fields a calculation names, looked up by name once
// for a layout of the field set instead of on every row. Bind it to the row's
// fields at the start of each calculation: when the layout (the field names
// in order) differs from the one bound before, every name is looked up
// afresh. Names are the routine's string literals, kept by their address.
class FieldSlots {
public:
    void Bind(TQelFields& f)
    {
        fields_ = &f;
        bool same = static_cast<int>(layout_.size()) == f.Count();
        for (int i = 0; same && i < f.Count(); ++i)
            same = f.RField(i).FieldName() == layout_[static_cast<std::size_t>(i)];
        if (same)
            return;
        layout_.clear();
        for (int i = 0; i < f.Count(); ++i)
            layout_.push_back(f.RField(i).FieldName());
        slots_.clear();
    }
    // The set last bound.
    TQelFields* Fields() const { return fields_; }
    // The field of that name in the set last bound, or null.
    template <std::size_t N>
    TQelField* Find(const char (&name)[N])
    {
        auto [it, fresh] = slots_.try_emplace(name, -1);
        if (fresh)
            it->second = fields_->IndexOf(name);
        return it->second < 0 ? nullptr : &fields_->RField(it->second);
    }

private:
    TQelFields* fields_ = nullptr;
    std::vector<std::string> layout_;
    std::unordered_map<const char*, int> slots_;
};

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
