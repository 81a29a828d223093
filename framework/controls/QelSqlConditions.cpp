/*
 * Checks SQL conditions typed by users, finds their ":name" parameters and wraps a list query so
 * that the condition filters its result. The checks and the parameter search work on a masked copy
 * in which quoted text is blanked but keeps its length, so positions found there also hold in the
 * original. SqlConditionFilter ties the steps together: it checks the condition, reads the
 * "name=value" lines and replaces each parameter with a "?" bound to its value. OpenWithCondition
 * then runs the finished query through the given runner.
 */
#include "QelSqlConditions.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelTransactionRunner.h"

// Has to stand before the include: pcre2.h uses it to map its generic names to the 8-bit
// functions, which fit std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <memory>
#include <optional>
#include <sstream>

namespace qel {
namespace {

// The text with the inside of string literals and quoted names blanked, so
// that the checks see only what the server would parse as SQL. Nullopt when
// a literal or quoted name is not closed.
std::optional<std::string> MaskLiterals(const std::string& text)
{
    // Characters are overwritten and never removed, as SqlConditionFilter cuts the original text
    // at offsets found in the masked one. The quotes themselves stay: 'a;b' becomes a pair of
    // quotes with three spaces between.
    std::string out = text;
    std::size_t i = 0;
    while (i < out.size()) {
        char q = out[i];
        if (q != '\'' && q != '"') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool closed = false;
        while (j < out.size()) {
            if (out[j] == q) {
                // A doubled quote stands for one quote inside the text and does not end it, so
                // 'it''s' is a single literal. Both characters are blanked and the scan goes on
                // behind them.
                if (j + 1 < out.size() && out[j + 1] == q) {  // doubled quote
                    out[j] = out[j + 1] = ' ';
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            out[j] = ' ';
            ++j;
        }
        if (!closed) return std::nullopt;
        i = j + 1;
    }
    return out;
}

// Owns one compiled pattern. Copying is deleted because two owners would free the same code twice.
class Regex {
public:
    explicit Regex(const char* pattern)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                              PCRE2_CASELESS | PCRE2_UTF, &error, &offset, nullptr);
    }
    ~Regex() { pcre2_code_free(code_); }
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // The first match, empty when none.
    std::string Find(const std::string& subject) const
    {
        // A pattern that failed to compile reports a hit, so SqlConditionProblem then rejects
        // every condition instead of letting all through.
        if (!code_) return "?";
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
        int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                             data.get(), nullptr);
        if (rc < 0) return {};
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
        return subject.substr(ov[0], ov[1] - ov[0]);
    }

private:
    pcre2_code* code_ = nullptr;
};

const Regex& ForbiddenPattern()
{
    // The \b marks limit the ban to whole words: UPDATE is refused, a column named UPDATE_DATE is
    // not, because "_" counts as a word character. "?" is banned because SqlConditionFilter adds
    // its own, and a typed one would shift the values bound by position.
    static const Regex pattern(
        R"(;|--|/\*|\*/|\?|\b(?:EXECUTE|EXEC|INSERT|UPDATE|DELETE|MERGE|GRANT|REVOKE|ALTER|CREATE|DROP|RECREATE|GEN_ID|COMMIT|ROLLBACK)\b|\bSET\s+GENERATOR\b)");
    return pattern;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

struct ParamUse {
    std::size_t pos;
    std::size_t len;  // with the colon
    std::string name;
};

// Expects masked text, otherwise a colon inside a literal such as '12:30' could count as a
// parameter. Each occurrence gets its own entry, in text order, with the name in upper case.
std::vector<ParamUse> FindParams(const std::string& masked)
{
    std::vector<ParamUse> uses;
    for (std::size_t i = 0; i < masked.size(); ++i) {
        if (masked[i] != ':') continue;
        // A colon after another colon or directly after a name character starts no parameter, so
        // "a:b" and the second colon of "::x" are passed over.
        if (i > 0 && (masked[i - 1] == ':' || IsNameChar(masked[i - 1]))) continue;
        std::size_t j = i + 1;
        while (j < masked.size() && IsNameChar(masked[j])) ++j;
        if (j == i + 1) continue;
        uses.push_back({i, j - i, UpperCase(masked.substr(i + 1, j - i - 1))});
        // The loop's ++i then lands on the first character after the name.
        i = j - 1;
    }
    return uses;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // getline splits at "\n" only, so text with Windows line ends would otherwise keep a "\r"
        // at the end of each value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// A value that reads as a date; 0 otherwise.
TDateTime ReadDate(const std::string& v)
{
    int y = 0, m = 0, d = 0;
    if (v.size() == 10 && AllDigits(v, 0, 4) && v[4] == '-' && AllDigits(v, 5, 2) && v[7] == '-' && AllDigits(v, 8, 2)) {
        y = std::stoi(v.substr(0, 4));
        m = std::stoi(v.substr(5, 2));
        d = std::stoi(v.substr(8, 2));
    } else if (v.size() == 10 && AllDigits(v, 0, 2) && v[2] == '.' && AllDigits(v, 3, 2) && v[5] == '.' && AllDigits(v, 6, 4)) {
        d = std::stoi(v.substr(0, 2));
        m = std::stoi(v.substr(3, 2));
        y = std::stoi(v.substr(6, 4));
    } else {
        return 0;
    }
    // A coarse range test; a day the month lacks, such as 31.02, gets past it and is left to
    // EncodeDate, whose exception turns into 0 below.
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
    try {
        return EncodeDate(y, m, d);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

std::string SqlConditionProblem(const std::string& condition)
{
    auto masked = MaskLiterals(condition);
    if (!masked) return "Warunek SQL zawiera niezamknięty tekst w apostrofach";
    std::string found = ForbiddenPattern().Find(*masked);
    if (!found.empty()) return "Warunek SQL zawiera niedozwolony znak lub słowo: " + found;
    int depth = 0;
    // Stops at the first ")" without a partner, leaving depth at -1. Counting alone would accept
    // "A) OR (B", which ends at 0 but would close the bracket SqlConditionFilter puts around the
    // condition.
    for (char c : *masked) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) break;
    }
    if (depth != 0) return "Warunek SQL ma niezrównoważone nawiasy";
    return {};
}

void CheckSqlCondition(const std::string& condition)
{
    std::string problem = SqlConditionProblem(condition);
    if (!problem.empty()) throw Error(problem);
}

// Gives each name once, in the order of first use. Text with an unclosed quote gives no names, as
// it cannot be told what is quoted.
std::vector<std::string> SqlParamNames(const std::string& sql)
{
    std::vector<std::string> names;
    auto masked = MaskLiterals(sql);
    if (!masked) return names;
    for (const auto& use : FindParams(*masked)) {
        bool seen = false;
        for (const auto& n : names) seen = seen || n == use.name;
        if (!seen) names.push_back(use.name);
    }
    return names;
}

std::vector<std::string> SqlParamNames(const std::vector<std::string>& sqlLines)
{
    std::string text;
    // The line break keeps the end of one line from running into the next: ":OD" followed by "AND"
    // would otherwise read as ":ODAND".
    for (const auto& line : sqlLines) text += line + "\n";
    return SqlParamNames(text);
}

// Splits at the first "=", so "a=b=c" gives A the value "b=c". The name is trimmed, put in upper
// case and may carry a colon; the value is kept as typed, spaces included. Lines without "=" or
// without a name are skipped, and of two lines with one name the later wins.
std::map<std::string, std::string> ParseSqlParamLines(const std::string& text)
{
    std::map<std::string, std::string> values;
    for (const auto& line : SplitLines(text)) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = UpperCase(Trim(line.substr(0, eq)));
        if (!name.empty() && name[0] == ':') name.erase(0, 1);
        if (!name.empty()) values[name] = line.substr(eq + 1);
    }
    return values;
}

std::string FormatSqlParamValues(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        if (Trim(line).empty()) continue;
        std::string text = line;
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            std::string value = Trim(line.substr(eq + 1));
            // Only a value that is a date as a whole is rewritten; "OD=05.03.2024" keeps its "OD="
            // and gets the date in SqlDateText's form. Other lines pass unchanged.
            if (TDateTime date = ReadDate(value); date != 0) text = line.substr(0, eq + 1) + SqlDateText(date);
        }
        if (!out.empty()) out += "\n";
        out += text;
    }
    return out;
}

std::string FormatSqlParamValues(const std::string& text)
{
    return FormatSqlParamValues(SplitLines(text));
}

SqlFragment SqlConditionFilter(const std::string& listSql, const std::vector<Variant>& listParams,
                               const std::string& condition, const std::string& paramLines)
{
    // A blank condition means no filter: the list query comes back as it is and the parameter
    // lines are not read.
    if (Trim(condition).empty()) return {listSql, listParams};
    CheckSqlCondition(condition);
    auto values = ParseSqlParamLines(paramLines);
    // Can be dereferenced below because CheckSqlCondition has already thrown for an unclosed
    // quote.
    auto masked = MaskLiterals(condition);
    SqlFragment result;
    // The list query's own values come first because its text stands before the condition in the
    // final SQL.
    result.params = listParams;
    std::string text;
    std::size_t last = 0;
    for (const auto& use : FindParams(*masked)) {
        auto it = values.find(use.name);
        if (it == values.end()) throw Error("Brak wartości parametru " + use.name + " warunku SQL");
        // For "DATA >= :OD" the parameter is at position 8 with length 3, so this adds "DATA >= ?"
        // and `last` becomes 11. A name used twice gets two "?" and its value is bound twice.
        text += condition.substr(last, use.pos - last) + "?";
        result.params.emplace_back(it->second);
        last = use.pos + use.len;
    }
    text += condition.substr(last);
    // Wrapping the list query lets the condition use the list's result columns whatever WHERE that
    // query has. The brackets keep an OR in the condition together.
    result.sql = "SELECT * FROM (" + listSql + ") Q WHERE (" + text + "\n)";
    return result;
}

void OpenWithCondition(TQelClientDataSet& dataSet, TransactionRunner& readOnlyRunner, const std::string& listSql,
                       const std::vector<Variant>& listParams, const std::string& condition,
                       const std::string& paramLines)
{
    // Built before the runner starts, so a refused condition or a missing value throws without
    // opening a transaction.
    SqlFragment query = SqlConditionFilter(listSql, listParams, condition, paramLines);
    readOnlyRunner.Run([&] { dataSet.QuickExecSQL(query.sql, {}, query.params); });
}

} // namespace qel
