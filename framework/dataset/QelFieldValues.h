#pragma once
// Reading the fields of a dataset's current row (or of a calculation's field
// set) the one way every data module does: a missing field is a fault of the
// code and raises "Brak pola <name>"; a null reads as "", 0 or no date; text
// is as stored unless the caller asks for it trimmed. A field the row may
// lack is read through the ...IfPresent forms, so the place that relies on
// it says so; calc::Set writes a field only when the row has it.
#include "QelClientDataSet.h"
#include "QelDecimal.h"
#include "QelFields.h"
#include "QelText.h"

#include <cstdint>
#include <string>

namespace qel {

// The dataset is open on a row.
inline bool Biezacy(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// The dataset is being edited or appended.
inline bool Editing(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

inline std::string FieldText(TQelClientDataSet& ds, const std::string& name) { return ds.FieldByName(name).AsString(); }
inline std::string FieldText(TQelFields& f, const std::string& name) { return f.FieldByName(name).AsString(); }

inline std::string TrimmedText(TQelClientDataSet& ds, const std::string& name) { return Trim(FieldText(ds, name)); }
inline std::string TrimmedText(TQelFields& f, const std::string& name) { return Trim(FieldText(f, name)); }

inline std::int64_t FieldInt(TQelClientDataSet& ds, const std::string& name) { return ds.FieldByName(name).AsInteger(); }
inline std::int64_t FieldInt(TQelFields& f, const std::string& name) { return f.FieldByName(name).AsInteger(); }

inline double FieldNumber(TQelClientDataSet& ds, const std::string& name) { return ds.FieldByName(name).AsFloat(); }
inline double FieldNumber(TQelFields& f, const std::string& name) { return f.FieldByName(name).AsFloat(); }

// A date-time field; 0 when null.
inline TDateTime FieldDate(TQelClientDataSet& ds, const std::string& name)
{
    DataSetField& f = ds.FieldByName(name);
    return f.IsNull() ? 0 : f.AsDateTime();
}
inline TDateTime FieldDate(TQelFields& f, const std::string& name)
{
    TQelField& x = f.FieldByName(name);
    return x.IsNull() ? 0 : x.AsDateTime();
}

// A whole number of a NUMERIC(18,0) column, exact to the last digit.
inline std::int64_t FieldWhole(TQelClientDataSet& ds, const std::string& name)
{
    DataSetField& f = ds.FieldByName(name);
    return f.IsNull() ? 0 : f.Value().AsDecimal(0).Units();
}

// An exact decimal at the given scale (2 for money: whole grosze), as
// NUMERIC and DECIMAL columns hold it; a floating-point column's value is
// rounded half away from zero to that scale; 0 when null. Sums of amounts
// read so (Decimal::Sum) stay exact however many lines they add.
inline Decimal FieldDecimal(TQelClientDataSet& ds, const std::string& name, int scale = 2)
{
    DataSetField& f = ds.FieldByName(name);
    return f.IsNull() ? Decimal(0, scale) : f.Value().AsDecimal(scale);
}
inline Decimal FieldDecimal(TQelFields& f, const std::string& name, int scale = 2)
{
    TQelField& x = f.FieldByName(name);
    return x.IsNull() ? Decimal(0, scale) : x.Value().AsDecimal(scale);
}

// Whether the row has the field (a calculation shared by datasets of
// different shapes).
inline bool HasField(TQelFields& f, const std::string& name) { return f.FindField(name) != nullptr; }

// Fields a row may lack (a list without that column, a look-up of another
// shape, a dataset not open or without rows): "", 0 or no date then.
inline DataSetField* FieldIfPresent(TQelClientDataSet& ds, const std::string& name)
{
    return ds.Active() && !ds.IsEmpty() ? ds.FindField(name) : nullptr;
}
inline std::string FieldTextIfPresent(TQelClientDataSet& ds, const std::string& name)
{
    DataSetField* f = FieldIfPresent(ds, name);
    return f ? f->AsString() : std::string();
}
inline std::string FieldTextIfPresent(TQelFields& f, const std::string& name) { return f.TextOf(name); }
// The field's text as the lists show it (its display format, dictionary
// text or text handler).
inline std::string DisplayTextIfPresent(TQelClientDataSet& ds, const std::string& name)
{
    DataSetField* f = FieldIfPresent(ds, name);
    return f ? f->DisplayText() : std::string();
}
inline std::string TrimmedTextIfPresent(TQelClientDataSet& ds, const std::string& name)
{
    return Trim(FieldTextIfPresent(ds, name));
}
inline std::string TrimmedTextIfPresent(TQelFields& f, const std::string& name) { return Trim(f.TextOf(name)); }
inline std::int64_t FieldIntIfPresent(TQelClientDataSet& ds, const std::string& name)
{
    DataSetField* f = FieldIfPresent(ds, name);
    return f ? f->AsInteger() : 0;
}
inline std::int64_t FieldIntIfPresent(TQelFields& f, const std::string& name) { return f.IntOf(name); }
inline double FieldNumberIfPresent(TQelFields& f, const std::string& name)
{
    TQelField* x = f.FindField(name);
    return x ? x->AsFloat() : 0;
}
inline double FieldNumberIfPresent(TQelClientDataSet& ds, const std::string& name)
{
    DataSetField* f = FieldIfPresent(ds, name);
    return f ? f->AsFloat() : 0;
}
inline Decimal FieldDecimalIfPresent(TQelClientDataSet& ds, const std::string& name, int scale = 2)
{
    DataSetField* f = FieldIfPresent(ds, name);
    return f && !f->IsNull() ? f->Value().AsDecimal(scale) : Decimal(0, scale);
}
inline TDateTime FieldDateIfPresent(TQelClientDataSet& ds, const std::string& name)
{
    DataSetField* f = FieldIfPresent(ds, name);
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}
inline TDateTime FieldDateIfPresent(TQelFields& f, const std::string& name) { return f.DateOf(name); }
// The same for a dataset that may be missing altogether (null).
inline std::string TrimmedTextIfPresent(TQelClientDataSet* ds, const std::string& name)
{
    return ds ? TrimmedTextIfPresent(*ds, name) : std::string();
}
inline std::int64_t FieldIntIfPresent(TQelClientDataSet* ds, const std::string& name)
{
    return ds ? FieldIntIfPresent(*ds, name) : 0;
}
inline bool Editing(const TQelClientDataSet* ds) { return ds && Editing(*ds); }

} // namespace qel
