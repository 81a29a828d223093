#pragma once
// Reading an event's rows for its resources: a column that is missing or
// null reads as empty, 0 or no date.
#include "QelClientDataSet.h"
#include "QelText.h"
#include "ZasobyFhir.h"

#include <cstdint>
#include <string>

namespace qel::p1 {

inline constexpr double kMinutaZdarzen = 1.0 / (24 * 60);

inline std::string Pole(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f ? Trim(f->AsString()) : std::string();
}

inline TDateTime Data(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

inline std::int64_t Klucz(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

inline double Wartosc(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

inline JsonFhir Identyfikator(const std::string& system, const std::string& wartosc)
{
    JsonFhir i = JsonFhir::object();
    i["system"] = system;
    i["value"] = wartosc;
    return i;
}

} // namespace qel::p1
