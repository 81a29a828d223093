/*
 * Converts a tagged value between the kinds it can hold. Kind turns the index of the stored
 * alternative into an enum, and the readers switch on that before they fetch the value. The
 * lenient number readers call the strict Try forms and put 0 in place of a failure, while text
 * goes through shared helpers that trim it and demand that the whole of it parses.
 */
#include "QelVariant.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qel {

namespace {

std::string Trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

// Accepts text only when the number fills it: " 12 " gives 12, while "12a" and "12.5" fail. Base
// 10 is fixed, so "010" is ten. errno catches values beyond 64 bits, which strtoll would otherwise
// clamp to the nearest limit.
bool ParseInteger(const std::string& text, std::int64_t& out)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || end != t.c_str() + t.size())
        return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& text, double& out)
{
    std::string t = Trimmed(text);
    if (t.empty())
        return false;
    // A comma serves as the decimal mark too, so "1,5" reads as 1.5. Grouped digits do not pass:
    // "1.234,5" becomes "1.234.5", parsing stops at the second dot and the end check rejects it.
    for (char& c : t)
        if (c == ',')
            c = '.';
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (errno != 0 || end != t.c_str() + t.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

std::string FloatText(double v)
{
    char buf[64];
    // Fifteen significant digits keep the binary rounding noise out of the text: 0.1 prints as
    // "0.1", where seventeen would give "0.10000000000000001".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string DateTimeText(TDateTime v)
{
    int y, m, d, h, n, s, ms;
    DecodeDateTime(v, y, m, d, h, n, s, ms);
    char buf[40];
    // Midnight cannot be told from a value without a time, so both print as the date alone.
    if (h == 0 && n == 0 && s == 0 && ms == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    else if (ms == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, n, s);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, h, n, s, ms);
    return buf;
}

} // namespace

const char* VariantKindName(VariantKind kind)
{
    switch (kind) {
    case VariantKind::Null: return "Null";
    case VariantKind::Boolean: return "Boolean";
    case VariantKind::Integer: return "Int64";
    case VariantKind::Float: return "Double";
    case VariantKind::Decimal: return "Decimal";
    case VariantKind::DateTime: return "Date";
    case VariantKind::Text: return "String";
    case VariantKind::Blob: return "Blob";
    }
    return "Unknown";
}

Variant Variant::FromDateTime(TDateTime v)
{
    Variant r;
    r.value_ = DateTimeBox{v};
    return r;
}

Variant Variant::FromBlob(std::string bytes)
{
    Variant r;
    r.value_ = BlobBox{std::move(bytes)};
    return r;
}

VariantKind Variant::Kind() const
{
    // The numbers are positions in the type list of value_; inserting or moving an alternative
    // there means renumbering here. Index 0, the monostate, falls to the default.
    switch (value_.index()) {
    case 1: return VariantKind::Boolean;
    case 2: return VariantKind::Integer;
    case 3: return VariantKind::Float;
    case 4: return VariantKind::Decimal;
    case 5: return VariantKind::DateTime;
    case 6: return VariantKind::Text;
    case 7: return VariantKind::Blob;
    default: return VariantKind::Null;
    }
}

std::string Variant::AsString() const
{
    switch (Kind()) {
    case VariantKind::Null: return {};
    case VariantKind::Boolean: return std::get<bool>(value_) ? "T" : "N";
    case VariantKind::Integer: return std::to_string(std::get<std::int64_t>(value_));
    case VariantKind::Float: return FloatText(std::get<double>(value_));
    case VariantKind::Decimal: return std::get<Decimal>(value_).ToString();
    case VariantKind::DateTime: return DateTimeText(std::get<DateTimeBox>(value_).value);
    case VariantKind::Text: return std::get<std::string>(value_);
    case VariantKind::Blob: return std::get<BlobBox>(value_).bytes;
    }
    return {};
}

bool Variant::TryAsInteger(std::int64_t& out) const
{
    switch (Kind()) {
    case VariantKind::Boolean: out = std::get<bool>(value_) ? 1 : 0; return true;
    case VariantKind::Integer: out = std::get<std::int64_t>(value_); return true;
    case VariantKind::Float: {
        const double v = std::get<double>(value_);
        // The limit lies just under 2^63 (about 9.22e18), because llround has no defined result
        // for a value that does not fit. Within it halves round away from zero: 2.5 gives 3 and
        // -2.5 gives -3.
        if (!std::isfinite(v) || std::fabs(v) > 9.2e18)
            return false;
        out = static_cast<std::int64_t>(std::llround(v));
        return true;
    }
    case VariantKind::Decimal: out = std::get<Decimal>(value_).Rescaled(0).Units(); return true;
    // Drops the time of day instead of rounding, so 45000.75 gives 45000 and an afternoon does not
    // move to the next day.
    case VariantKind::DateTime: out = static_cast<std::int64_t>(std::trunc(std::get<DateTimeBox>(value_).value)); return true;
    case VariantKind::Text: return ParseInteger(std::get<std::string>(value_), out);
    default: return false;
    }
}

bool Variant::TryAsFloat(double& out) const
{
    switch (Kind()) {
    case VariantKind::Boolean: out = std::get<bool>(value_) ? 1 : 0; return true;
    case VariantKind::Integer: out = static_cast<double>(std::get<std::int64_t>(value_)); return true;
    case VariantKind::Float: out = std::get<double>(value_); return true;
    case VariantKind::Decimal: out = std::get<Decimal>(value_).ToDouble(); return true;
    case VariantKind::DateTime: out = std::get<DateTimeBox>(value_).value; return true;
    case VariantKind::Text: return ParseFloat(std::get<std::string>(value_), out);
    default: return false;
    }
}

std::int64_t Variant::AsInteger() const
{
    std::int64_t v = 0;
    return TryAsInteger(v) ? v : 0;
}

double Variant::AsFloat() const
{
    double v = 0;
    return TryAsFloat(v) ? v : 0;
}

bool Variant::AsBoolean() const
{
    switch (Kind()) {
    case VariantKind::Boolean: return std::get<bool>(value_);
    case VariantKind::Text: {
        std::string t = Trimmed(std::get<std::string>(value_));
        for (char& c : t)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Any other text is false, even a number: the text "2" reads false, while the Integer 2
        // reads true through AsFloat.
        return t == "T" || t == "TAK" || t == "TRUE" || t == "1" || t == "Y" || t == "YES";
    }
    case VariantKind::Null:
    case VariantKind::Blob:
        return false;
    default:
        return AsFloat() != 0;
    }
}

TDateTime Variant::AsDateTime() const
{
    if (Kind() == VariantKind::DateTime)
        return std::get<DateTimeBox>(value_).value;
    if (Kind() == VariantKind::Text) {
        int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
        const std::string t = Trimmed(std::get<std::string>(value_));
        const int got = std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d", &y, &m, &d, &h, &n, &s, &ms);
        TDateTime date = 0, time = 0;
        // Three fields make a date; five, meaning hour and minute, are needed before the time
        // counts, and absent seconds stay 0. "2024-03-05 14:30" scans five fields. A time that
        // TryEncodeTime refuses is dropped and the date kept.
        if (got >= 3 && TryEncodeDate(y, m, d, date)) {
            if (got >= 5 && !TryEncodeTime(h, n, s, ms, time))
                time = 0;
            return date + time;
        }
        double f = 0;
        // Text that gave no date is tried as a plain day number, such as "45000,5". A refused date
        // like "2024-02-30" ends as 0, since the number parse stops at the first dash.
        return ParseFloat(t, f) ? f : 0;
    }
    return AsFloat();
}

Decimal Variant::AsDecimal(int scale) const
{
    if (Kind() == VariantKind::Decimal)
        return std::get<Decimal>(value_).Rescaled(scale);
    // Goes straight to Decimal, because a double holds whole numbers exactly only up to 2^53 and
    // larger ones could lose digits in AsFloat.
    if (Kind() == VariantKind::Integer)
        return Decimal(std::get<std::int64_t>(value_), 0).Rescaled(scale);
    if (Kind() == VariantKind::Text) {
        if (auto d = Decimal::Parse(Trimmed(std::get<std::string>(value_))))
            return d->Rescaled(scale);
        return Decimal(0, scale);
    }
    return Decimal::FromDouble(AsFloat(), scale);
}

bool operator==(const Variant& a, const Variant& b)
{
    // Compares the kind first, then the content, with no conversion: Integer 1 differs from Float
    // 1.0 and from the text "1". Two nulls are equal.
    return a.value_ == b.value_;
}

} // namespace qel
