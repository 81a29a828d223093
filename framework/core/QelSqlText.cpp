#include "QelSqlText.h"

#include "QelErrors.h"
#include "QelText.h"

namespace qel {

namespace {

constexpr const char* kSqlMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsNameStart(char c)
{
    return IsLatinLetter(c) || c == '_';
}

bool IsNamePart(char c)
{
    return IsNameStart(c) || IsDigitChar(c) || c == '$';
}

// A column reference for a condition: a name, optionally qualified ("P.NAZWISKO").
bool IsValidColumnReference(std::string_view name)
{
    if (name.empty() || !IsNameStart(name[0])) return false;
    for (char c : name.substr(1))
        if (!IsNamePart(c) && c != '.') return false;
    return true;
}

bool IsPlainInteger(std::string_view item)
{
    std::size_t start = !item.empty() && item[0] == '-' ? 1 : 0;
    const std::size_t digits = item.size() - start;
    return digits > 0 && digits <= 18 && IsDigitsOnly(item.substr(start));
}

std::string EscapeLike(std::string_view word)
{
    std::string out;
    for (char c : word) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string SqlDateText(TDateTime date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    return std::to_string(d) + "-" + kSqlMonths[m - 1] + "-" + PadLeftTo(std::to_string(y), 4, '0');
}

std::string SqlDateTimeText(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    return std::to_string(d) + "-" + kSqlMonths[mo - 1] + "-" + PadLeftTo(std::to_string(y), 4, '0') + " " +
           std::to_string(h) + ":" + std::to_string(mi) + ":" + std::to_string(s) + ":" +
           PadLeftTo(std::to_string(ms), 3, '0');
}

SqlFragment SqlInList(std::string_view list, bool plain, std::string_view separator)
{
    SqlFragment result;
    for (const auto& item : SplitString(list, separator)) {
        if (item.empty()) continue;
        if (plain) {
            const std::string number = Trim(item);
            if (!IsPlainInteger(number))
                throw Error("Niepoprawna wartość na liście liczb: \"" + item + "\"");
            result.params.emplace_back(StrToIntDef(number, 0));
        } else {
            result.params.emplace_back(item);
        }
    }
    if (result.params.empty()) return result;
    result.sql = "(";
    for (std::size_t i = 0; i < result.params.size(); ++i) result.sql += i == 0 ? "?" : ", ?";
    result.sql += ")";
    return result;
}

SqlFragment SqlLikeAny(std::string_view text, std::string_view column, std::string_view separator)
{
    if (!IsValidColumnReference(column))
        throw Error("Niepoprawna nazwa kolumny w warunku wyszukiwania: \"" + std::string(column) + "\"");
    SqlFragment result;
    for (const auto& word : SplitString(text, separator)) {
        const std::string w = Trim(word);
        if (w.empty()) continue;
        result.sql += result.params.empty() ? "(" : " OR ";
        result.sql.append(column).append(" LIKE ? ESCAPE '\\'");
        result.params.emplace_back("%" + EscapeLike(w) + "%");
    }
    if (!result.params.empty()) result.sql += ")";
    return result;
}

bool IsValidSqlIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > 63 || !IsNameStart(name[0])) return false;
    for (char c : name.substr(1))
        if (!IsNamePart(c)) return false;
    return true;
}

std::string SqlStringLiteral(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

std::string QuoteSqlIdentifier(std::string_view name)
{
    if (!IsValidSqlIdentifier(name))
        throw Error("Niepoprawna nazwa obiektu bazy danych: \"" + std::string(name) + "\"");
    return "\"" + UpperCase(name) + "\"";
}

} // namespace qel
