#pragma once
// The field set of one record handed to calculation and data-test routines.
// It is a plain snapshot of values, so the same routine can run wherever the
// record is (client dataset or provider side).
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class TQelParamList;

enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

inline bool IsCalculatedKind(TFieldKind kind) { return kind != TFieldKind::fkData; }

// Upper-case form of a name for lookups that ignore letter case (ASCII and
// the Polish letters).
std::string UpperName(const std::string& name);

class TQelField {
public:
    TQelField(std::string name, TFieldKind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& FieldName() const { return name_; }
    TFieldKind FieldKind() const { return kind_; }
    // Whether the value changed in the record since it was last calculated.
    bool Changed() const { return changed_; }

    const Variant& Value() const { return value_; }
    bool IsNull() const { return value_.IsNull(); }

    std::string GetAsString() const { return value_.AsString(); }
    std::int64_t GetAsInteger() const { return value_.AsInteger(); }
    double GetAsFloat() const { return value_.AsFloat(); }
    TDateTime GetAsDateTime() const { return value_.AsDateTime(); }
    bool GetAsBoolean() const { return value_.AsBoolean(); }

    std::string AsString() const { return GetAsString(); }
    std::int64_t AsInteger() const { return GetAsInteger(); }
    double AsFloat() const { return GetAsFloat(); }
    TDateTime AsDateTime() const { return GetAsDateTime(); }
    bool AsBoolean() const { return GetAsBoolean(); }

    // Setters store the value without any notification.
    void SetAsString(const std::string& v) { value_ = Variant(v); }
    void SetAsInteger(std::int64_t v) { value_ = Variant(v); }
    void SetAsFloat(double v) { value_ = Variant(v); }
    // A date-time of 0 stands for no date.
    void SetAsDateTime(TDateTime v) { value_ = v == 0 ? Variant() : Variant::FromDateTime(v); }
    void SetAsBoolean(bool v) { value_ = Variant(v); }
    void SetAsVariant(const Variant& v) { value_ = v; }
    void Clear() { value_ = Variant(); }

private:
    friend class TQelFields;
    std::string name_;
    TFieldKind kind_;
    Variant value_;
    bool changed_ = true;
};

// Dependency lines "field (or group)=source;source..." parsed once.
class CalcDependencies {
public:
    void SetLines(const std::vector<std::string>& lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Empty() const { return sources_.empty(); }
    // Upper-case source names of a field or group; null when it has no line.
    const std::vector<std::string>* SourcesOf(const std::string& nameOrGroup) const;

private:
    std::vector<std::string> lines_;
    std::unordered_map<std::string, std::vector<std::string>> sources_;
};

class TQelFields {
public:
    TQelFields() = default;
    TQelFields(const TQelFields&) = delete;
    TQelFields& operator=(const TQelFields&) = delete;

    // Defines the holders; values are cleared and every holder marked changed.
    void Define(const std::vector<std::pair<std::string, TFieldKind>>& fields);
    void AddField(const std::string& name, TFieldKind kind);

    int Count() const { return static_cast<int>(fields_.size()); }
    TQelField& RField(int index) { return fields_.at(static_cast<std::size_t>(index)); }
    const TQelField& RField(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
    TQelField* FindField(const std::string& name);
    // Raises "Brak pola " + name when the set has no such field.
    TQelField& FieldByName(const std::string& name);
    // The value of a field the set may lack: empty, 0 or a zero date when
    // the field is missing or null.
    std::string TextOf(const std::string& name);
    std::int64_t IntOf(const std::string& name);
    TDateTime DateOf(const std::string& name);
    int IndexOf(const std::string& name) const;

    void SetValue(int index, const Variant& value, bool changed);
    void MarkAllChanged();

    // False while calculation is disabled or the caller blocks the field;
    // true without a dependency line; otherwise true only when one of the
    // group's sources changed in the current record.
    bool CanCalculate(const std::string& nameOrGroup) const;

    void SetDependencies(const CalcDependencies* deps) { deps_ = deps; }
    void SetDisableCount(int count) { disableCount_ = count; }
    int DisableCount() const { return disableCount_; }
    // A further veto of the owner (the dataset's CanCalculate).
    void SetCalculationGate(std::function<bool(const std::string&)> gate) { gate_ = std::move(gate); }

    // The dataset's custom state, shared with its provider and routines.
    TQelParamList* QelDataSetCustomState() const { return customState_; }
    void SetQelDataSetCustomState(TQelParamList* state) { customState_ = state; }

private:
    std::vector<TQelField> fields_;
    std::unordered_map<std::string, int> byName_;
    const CalcDependencies* deps_ = nullptr;
    int disableCount_ = 0;
    std::function<bool(const std::string&)> gate_;
    TQelParamList* customState_ = nullptr;
};

} // namespace qel
