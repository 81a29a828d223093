#pragma once
// One value of any kind the database, datasets and parameter carriers hold.
// Readers never fail: a value that does not convert reads as the kind's
// empty value ('' / 0 / false), as every caller of the programs expects.
#include "QelDateTime.h"
#include "QelDecimal.h"

#include <cstdint>
#include <string>
#include <variant>

namespace qel {

enum class VariantKind { Null, Boolean, Integer, Float, Decimal, DateTime, Text, Blob };

// Names as the conversion messages give them.
const char* VariantKindName(VariantKind kind);

class Variant {
public:
    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : value_(v) {}
    Variant(int v) : value_(static_cast<std::int64_t>(v)) {}
    Variant(std::int64_t v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(const Decimal& v) : value_(v) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(std::string v) : value_(std::move(v)) {}

    static Variant FromDateTime(TDateTime v);
    static Variant FromBlob(std::string bytes);

    VariantKind Kind() const;
    bool IsNull() const { return Kind() == VariantKind::Null; }

    // Texts: dates as "yyyy-mm-dd hh:nn:ss.zzz" (time part only when set),
    // Booleans as "T"/"N", numbers with "." as the decimal mark.
    std::string AsString() const;
    std::int64_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;       // "T", "TAK", "TRUE", "1" and non-zero numbers are true
    TDateTime AsDateTime() const;
    Decimal AsDecimal(int scale) const;

    // Strict conversions for callers that must know: false when the value does not convert.
    bool TryAsInteger(std::int64_t& out) const;
    bool TryAsFloat(double& out) const;

    // The stored text without a copy; null for any other kind.
    const std::string* TextIf() const { return std::get_if<std::string>(&value_); }
    // The stored whole number without conversion; null for any other kind.
    const std::int64_t* IntegerIf() const { return std::get_if<std::int64_t>(&value_); }

    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct DateTimeBox { TDateTime value; bool operator==(const DateTimeBox&) const = default; };
    struct BlobBox { std::string bytes; bool operator==(const BlobBox&) const = default; };
    std::variant<std::monostate, bool, std::int64_t, double, Decimal, DateTimeBox, std::string, BlobBox> value_;
};

} // namespace qel
