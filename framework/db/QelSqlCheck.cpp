/*
 * Decides whether SQL written by users may run, and turns its ":name" parameters into placeholders
 * with bound values. Tokenize cuts the text into tokens or stops at the first thing it refuses;
 * Problem then walks the tokens with a stack of open parentheses and a flag saying that a table
 * name must come next. SqlConditionProblem and SqlSelectProblem join the two steps and return a
 * message, empty when the text passes, which their Check counterparts raise. SqlSelectWithValues
 * and SqlConditionFilter check first and only then cut the text at the token positions.
 */
#include "QelSqlCheck.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelTransactionRunner.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>
#include <sstream>

namespace qel {
namespace {

// ---------------------------------------------------------------- tokens
// The condition cut into tokens the way Firebird 3 reads them, so that the
// checks see exactly what the server would parse: every literal form
// ('...', q'{...}', X'..', _CHARSET'...'), quoted names and comments.

enum class Tok { Word, Quoted, String, Number, Param, Op, LParen, RParen, Comma, Dot };

// Besides its reading, a token keeps its place in the source, so a parameter can be replaced by
// cutting the text there instead of searching for its name. A string literal keeps its quotes in
// text; a parameter loses its colon in text, but pos and len still cover it.
struct Token {
    Tok kind;
    std::string text;      // upper case for words and parameters; the name for quoted names
    std::size_t pos = 0;   // where it starts in the condition
    std::size_t len = 0;
};

// A non-empty problem means that the tokens cover only the beginning of the text, so whoever
// judges the text must test problem first.
struct Lexed {
    std::vector<Token> tokens;   // up to the first problem
    std::string problem;
};

// The messages name what is checked: "Warunek SQL" (a saved condition) or
// "Zapytanie SQL" (a stored whole statement).
const char* const kUnclosedLiteral = " zawiera niezamknięty tekst w apostrofach";
const char* const kUnclosedName = " zawiera niezamkniętą nazwę w cudzysłowie";
const char* const kComment = " nie może zawierać komentarzy";
const char* const kBadChar = " zawiera niedozwolony znak: ";
const char* const kBadNumber = " zawiera niepoprawną liczbę: ";
const char* const kBadWord = " zawiera niedozwolone słowo: ";
const char* const kUnbalanced = " ma niezrównoważone nawiasy";
const char* const kSequence = " nie może używać sekwencji: ";
const char* const kFunction = " wywołuje funkcję spoza listy wbudowanych: ";
const char* const kSelect = " może zawierać SELECT tylko jako podzapytanie w nawiasach";
const char* const kTable = " czyta tabelę spoza listy dozwolonych: ";
const char* const kNotSelect = " musi być jednym poleceniem SELECT";

const char* const kConditionSubject = "Warunek SQL";
const char* const kSelectSubject = "Zapytanie SQL";

// Plain ASCII ranges, so no locale changes what counts as a name. A letter such as "ł" outside
// quotes is no name character and ends up refused.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '$'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The character at i as the user typed it (a whole UTF-8 sequence).
std::string CharAt(const std::string& text, std::size_t i)
{
    std::size_t n = 1;
    // In UTF-8 a byte from 0xC0 up starts a sequence and bytes 0x80 to 0xBF continue it, so "ł"
    // (C5 82) is returned as both bytes and the message stays readable.
    if (static_cast<unsigned char>(text[i]) >= 0xC0)
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    return text.substr(i, n);
}

// The end of a quoted run opened at `open` with `q` (doubled quotes inside);
// npos when it is not closed.
std::size_t QuotedEnd(const std::string& text, std::size_t open, char q)
{
    // A doubled quote stands for one quote and does not close the run: in 'a''b' opened at 0 the
    // pair at 2 and 3 is skipped, the quote at 5 closes, and 6, the position after it, is
    // returned.
    for (std::size_t j = open + 1; j < text.size(); ++j) {
        if (text[j] != q) continue;
        if (j + 1 < text.size() && text[j + 1] == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return std::string::npos;
}

// Each round either moves i forward or sets problem and returns, so the loop ends. The order of
// the tests matters: a form that begins like another must be tried before it, as q'...' before a
// word and ".5" before a lone dot. Words and parameters are put in upper case here, so the later
// checks can compare them directly.
Lexed Tokenize(const std::string& text, const std::string& subject = kConditionSubject)
{
    Lexed out;
    auto push = [&](Tok kind, std::size_t pos, std::size_t len, std::string value) {
        out.tokens.push_back(Token{kind, std::move(value), pos, len});
    };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        const char next = i + 1 < n ? text[i + 1] : '\0';
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        // Tested before the operators, so "5--3" is refused as a comment and not read as two minus
        // signs. With comments gone, no part of the text can be hidden from the checks or swallow
        // what follows it.
        if ((c == '-' && next == '-') || (c == '/' && next == '*')) {
            out.problem = subject + kComment;
            return out;
        }
        if (c == '\'') {
            const std::size_t end = QuotedEnd(text, i, '\'');
            if (end == std::string::npos) {
                out.problem = subject + kUnclosedLiteral;
                return out;
            }
            // The prefix of a literal such as X'41' or _UTF8'abc' has by now become a word token
            // of its own, which passes as a word with no parenthesis after it.
            push(Tok::String, i, end - i, text.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '"') {
            const std::size_t end = QuotedEnd(text, i, '"');
            if (end == std::string::npos) {
                out.problem = subject + kUnclosedName;
                return out;
            }
            std::string name;
            // Copies the name without its outer quotes and with doubled quotes made single: "a""b"
            // becomes a"b. Its case is kept, unlike that of a plain word.
            for (std::size_t j = i + 1; j + 1 < end; ++j) {
                name += text[j];
                if (text[j] == '"') ++j;
            }
            push(Tok::Quoted, i, end - i, name);
            i = end;
            continue;
        }
        if ((c == 'q' || c == 'Q') && next == '\'') {
            // q'<d>...<d>': the literal ends at the closing delimiter followed
            // by a quote; a quote inside it ends nothing.
            if (i + 2 >= n || IsSpace(text[i + 2])) {
                out.problem = subject + kUnclosedLiteral;
                return out;
            }
            const char open = text[i + 2];
            // The four brackets close with their partner; another delimiter closes with itself, as
            // in q'!it's!'.
            const char close = open == '(' ? ')' : open == '{' ? '}' : open == '[' ? ']' : open == '<' ? '>' : open;
            std::size_t end = std::string::npos;
            // In q'{it's}' the quote at 5 follows "t" and ends nothing; the brace at 7 with the
            // quote at 8 does, so end becomes 9. Treating this as a plain literal would end it at
            // 5 and read the rest as SQL.
            for (std::size_t j = i + 3; j + 1 < n; ++j)
                if (text[j] == close && text[j + 1] == '\'') {
                    end = j + 2;
                    break;
                }
            if (end == std::string::npos) {
                out.problem = subject + kUnclosedLiteral;
                return out;
            }
            push(Tok::String, i, end - i, text.substr(i, end - i));
            i = end;
            continue;
        }
        if (IsLetter(c) || c == '_') {
            std::size_t j = i + 1;
            while (j < n && IsNameChar(text[j])) ++j;
            push(Tok::Word, i, j - i, UpperCase(text.substr(i, j - i)));
            i = j;
            continue;
        }
        if (IsDigit(c) || (c == '.' && IsDigit(next))) {
            std::size_t j = i;
            if (c == '0' && (next == 'x' || next == 'X')) {
                j += 2;
                while (j < n && std::isxdigit(static_cast<unsigned char>(text[j]))) ++j;
            } else {
                while (j < n && IsDigit(text[j])) ++j;
                if (j < n && text[j] == '.') {
                    ++j;
                    while (j < n && IsDigit(text[j])) ++j;
                }
                if (j < n && (text[j] == 'e' || text[j] == 'E')) {
                    std::size_t k = j + 1;
                    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
                    // The exponent counts only with a digit after it. "1e+5" is taken whole, while
                    // "1e" leaves j on the "e" and is refused by the test below.
                    if (k < n && IsDigit(text[k])) {
                        j = k;
                        while (j < n && IsDigit(text[j])) ++j;
                    }
                }
            }
            // A number that runs into a name or a second dot is refused instead of being split, so
            // "1OR" never becomes 1 and OR, and "1.2.3" is reported in full.
            if (j < n && (IsNameChar(text[j]) || text[j] == '.')) {
                std::size_t k = j;
                while (k < n && (IsNameChar(text[k]) || text[k] == '.')) ++k;
                out.problem = subject + kBadNumber + text.substr(i, k - i);
                return out;
            }
            push(Tok::Number, i, j - i, text.substr(i, j - i));
            i = j;
            continue;
        }
        // A colon needs a letter or underscore after it; ":1" falls through to the bad character
        // at the end.
        if (c == ':' && (IsLetter(next) || next == '_')) {
            std::size_t j = i + 1;
            while (j < n && IsNameChar(text[j])) ++j;
            push(Tok::Param, i, j - i, UpperCase(text.substr(i + 1, j - i - 1)));
            i = j;
            continue;
        }
        if (c == '(' || c == ')' || c == ',' || c == '.') {
            push(c == '(' ? Tok::LParen : c == ')' ? Tok::RParen : c == ',' ? Tok::Comma : Tok::Dot, i, 1,
                 std::string(1, c));
            ++i;
            continue;
        }
        static const char* const kTwoCharOps[] = {"<>", "!=", "~=", "^=", "<=", ">=", "!<", "~<",
                                                  "^<", "!>", "~>", "^>", "||"};
        // Two-character operators are tried first, otherwise "<=" would become two tokens. A lone
        // "!" or "|" matches nothing here or below and is refused.
        bool matched = false;
        for (const char* op : kTwoCharOps) {
            if (c == op[0] && next == op[1]) {
                push(Tok::Op, i, 2, op);
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched) continue;
        if (c == '=' || c == '<' || c == '>' || c == '+' || c == '-' || c == '*' || c == '/') {
            push(Tok::Op, i, 1, std::string(1, c));
            ++i;
            continue;
        }
        // What no branch has taken is refused, not skipped. This is where ";" and "?" stop, so the
        // only placeholders in the final text are the ones put in for named parameters.
        out.problem = subject + kBadChar + CharAt(text, i);
        return out;
    }
    return out;
}

// ---------------------------------------------------------------- grammar

bool In(const std::string& word, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

// Firebird 3 built-in functions that only compute a value from their
// arguments: no sequences, no context writes, nothing stored.
bool IsBuiltinFunction(const std::string& name)
{
    // The names are in upper case, as the tokens are. LEFT and RIGHT are also join words, but in
    // "LEFT JOIN" no parenthesis follows, so the two uses do not meet. A name added here may be
    // called from every saved condition and statement.
    static const std::set<std::string> kFunctions = {
        "ABS", "ACOS", "ASCII_CHAR", "ASCII_VAL", "ASIN", "ATAN", "ATAN2", "AVG", "BIN_AND", "BIN_NOT",
        "BIN_OR", "BIN_SHL", "BIN_SHR", "BIN_XOR", "BIT_LENGTH", "CAST", "CEIL", "CEILING", "CHAR_LENGTH",
        "CHARACTER_LENGTH", "COALESCE", "COS", "COSH", "COT", "COUNT", "DATEADD", "DATEDIFF", "DECODE", "EXP",
        "EXTRACT", "FLOOR", "HASH", "IIF", "LEFT", "LIST", "LN", "LOG", "LOG10", "LOWER", "LPAD", "MAX",
        "MAXVALUE", "MIN", "MINVALUE", "MOD", "NULLIF", "OCTET_LENGTH", "OVERLAY", "PI", "POSITION", "POWER",
        "REPLACE", "REVERSE", "RIGHT", "ROUND", "RPAD", "SIGN", "SIN", "SINH", "SQRT", "SUBSTRING", "SUM", "TAN",
        "TANH", "TRIM", "TRUNC", "UPPER"};
    return kFunctions.count(name) > 0;
}

// Type names whose size stands in parentheses (inside CAST).
bool IsSizedType(const std::string& word)
{
    return In(word, {"VARCHAR", "CHAR", "CHARACTER", "NCHAR", "VARYING", "NUMERIC", "DECIMAL", "DEC", "FLOAT"});
}

// Reserved words after which a parenthesis opens an expression, a list or a
// subquery, never a call (none of them can name a procedure or function).
bool OpensGroup(const std::string& word)
{
    // Adding a word that can also name a routine would let a call to that routine pass as a group.
    return In(word, {"AND", "OR", "NOT", "IN", "EXISTS", "SINGULAR", "ANY", "ALL", "SOME", "BETWEEN", "LIKE",
                     "CONTAINING", "STARTING", "WITH", "SIMILAR", "ESCAPE", "IS", "DISTINCT", "CASE", "WHEN", "THEN",
                     "ELSE", "SELECT", "WHERE", "ON", "BY", "HAVING", "AS", "FOR", "TO", "FIRST", "SKIP", "ROWS"});
}

// Words that make a statement of their own, or write, or lock: never part
// of a filter.
bool IsStatementWord(const std::string& word)
{
    // Asked about plain words wherever they stand and about table names even when quoted. A quoted
    // column named "SET" or a literal 'DELETE' is another kind of token and passes.
    return In(word, {"INSERT", "UPDATE", "DELETE", "MERGE", "EXECUTE", "EXEC", "GRANT", "REVOKE", "ALTER",
                     "CREATE", "DROP", "RECREATE", "COMMIT", "ROLLBACK", "SET", "DECLARE", "RETURNING", "SAVEPOINT",
                     "RELEASE", "UNION", "INTO", "PROCEDURE", "TRIGGER", "TABLE", "VIEW", "FUNCTION", "PACKAGE",
                     "BLOCK", "POST_EVENT", "CONNECT", "DISCONNECT", "LOCK", "PLAN"});
}

// Words that end the FROM part of a subquery.
bool EndsFromClause(const std::string& word)
{
    // After these words a comma separates expressions again, as in ORDER BY A, B, and must not ask
    // for a table.
    return In(word, {"WHERE", "GROUP", "HAVING", "ORDER", "ROWS", "FETCH", "OFFSET"});
}

// One open parenthesis, or the outermost level. The kind settles what SELECT, FROM and a comma
// mean inside: SELECT may turn a Group into a Subquery, FROM is part of the syntax in a Call such
// as EXTRACT(YEAR FROM D), and in a Subquery it starts the list of tables.
struct Frame {
    enum Kind { Group, Call, Subquery } kind = Group;
    bool fromClause = false;   // between FROM and WHERE (or the end) of a subquery
};

// A condition is checked as the inside of the wrapper's parentheses; a whole
// statement as one SELECT whose own level reads like a subquery.
std::string Problem(const std::vector<Token>& tokens, const SqlConditionScope& scope, bool wholeSelect)
{
    const std::string subject = wholeSelect ? kSelectSubject : kConditionSubject;
    // The first frame is never popped, so frames.back() is valid throughout.
    std::vector<Frame> frames(1);   // the wrapper's own parentheses, or the statement
    std::size_t first = 0;
    if (wholeSelect) {
        if (tokens.empty() || tokens[0].kind != Tok::Word || tokens[0].text != "SELECT") return subject + kNotSelect;
        frames[0].kind = Frame::Subquery;
        first = 1;
    }
    // Set by FROM, by JOIN and by a comma in the FROM part. The very next token must then be a
    // listed table.
    bool expectTable = false;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const Token* prev = i > 0 ? &tokens[i - 1] : nullptr;
        const Token* next = i + 1 < tokens.size() ? &tokens[i + 1] : nullptr;
        // Good only until the push for an opening parenthesis, which may move the frames.
        Frame& frame = frames.back();
        if (expectTable) {
            expectTable = false;
            // An opening parenthesis here would begin a derived table and is refused along with
            // everything else that is no name.
            if (t.kind != Tok::Word && t.kind != Tok::Quoted) return subject + kTable + t.text;
            // Compared exactly: plain words arrive in upper case, quoted names as written, so a
            // quoted "klient" does not match KLIENT.
            const bool listed = std::find(scope.tables.begin(), scope.tables.end(), t.text) != scope.tables.end();
            if (!listed || IsStatementWord(t.text)) return subject + kTable + t.text;
            // A listed name with a parenthesis after it is a call of a selectable procedure, not a
            // table.
            if (next && next->kind == Tok::LParen) return subject + kTable + t.text + "(";
            continue;
        }
        switch (t.kind) {
        case Tok::Word: {
            const std::string& w = t.text;
            if (w == "GEN_ID") return subject + kSequence + "GEN_ID";
            if (w == "NEXT" && next && next->kind == Tok::Word && next->text == "VALUE")
                return subject + kSequence + "NEXT VALUE FOR";
            // STARTING WITH is the one allowed use; a WITH elsewhere could begin a common table
            // expression.
            if (w == "WITH" && !(prev && prev->kind == Tok::Word && prev->text == "STARTING")) return subject + kBadWord + w;
            if (IsStatementWord(w)) return subject + kBadWord + w;
            if (w == "SELECT") {
                // SELECT must directly follow the parenthesis of a plain group. IN (SELECT ...)
                // passes; COUNT(SELECT ...) and a second SELECT on the same level do not.
                if (!prev || prev->kind != Tok::LParen || frame.kind != Frame::Group) return subject + kSelect;
                frame.kind = Frame::Subquery;
                continue;
            }
            if (w == "FROM") {
                // In "A IS DISTINCT FROM B" the word belongs to a comparison and no table follows.
                const bool distinct = prev && prev->kind == Tok::Word && prev->text == "DISTINCT";
                if (frame.kind == Frame::Subquery && !distinct) {
                    frame.fromClause = true;
                    expectTable = true;
                } else if (frame.kind != Frame::Call && !distinct) {
                    return subject + kBadWord + w;
                }
                continue;
            }
            if (next && next->kind == Tok::LParen) {
                // A name after a dot and before a parenthesis calls a routine of a package. It is
                // refused even when the last part is spelled like a built-in, as in PKG.ABS(1).
                if (prev && prev->kind == Tok::Dot)
                    return subject + kFunction + (i >= 2 ? tokens[i - 2].text : std::string()) + "." + w;
                if (!IsBuiltinFunction(w) && !IsSizedType(w) && !OpensGroup(w)) return subject + kFunction + w;
            }
            if (frame.kind == Frame::Subquery && frame.fromClause) {
                // A comma or JOIN counts only on the subquery's own level. In "FROM A JOIN B ON
                // COALESCE(A.X, B.X) = 1" the comma lies in the frame of the call and asks for no
                // table.
                if (w == "JOIN") expectTable = true;
                if (EndsFromClause(w)) frame.fromClause = false;
            }
            continue;
        }
        case Tok::Quoted:
            // Quoting makes any name possible, so a quoted name is never taken for a built-in
            // function.
            if (next && next->kind == Tok::LParen) return subject + kFunction + t.text;
            continue;
        case Tok::Comma:
            if (frame.kind == Frame::Subquery && frame.fromClause) expectTable = true;
            continue;
        case Tok::LParen: {
            // Starts as a Group, which is what IN, EXISTS or a plain parenthesis needs so that a
            // SELECT may follow.
            Frame opened;
            if (prev && prev->kind == Tok::Word && (IsBuiltinFunction(prev->text) || IsSizedType(prev->text)))
                opened.kind = Frame::Call;
            frames.push_back(opened);
            continue;
        }
        case Tok::RParen:
            // Refused at once, not by a count at the end: "1=1) OR (1=1" has as many closing as
            // opening parentheses, but its first ")" would close the wrapper's own.
            if (frames.size() == 1) return subject + kUnbalanced;
            frames.pop_back();
            continue;
        default:
            continue;
        }
    }
    // The text ended where a table name was due, as in "SELECT A FROM".
    if (expectTable) return subject + kTable;
    if (frames.size() != 1) return subject + kUnbalanced;
    return {};
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // The break itself is taken by getline, so only the "\r" of a "\r\n" pair is left to
        // remove.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t count)
{
    // Running past the end counts as no digit, so a short text gives false.
    for (std::size_t i = from; i < from + count; ++i)
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// A value that reads as a date; 0 otherwise.
TDateTime ReadDate(const std::string& v)
{
    int y = 0, m = 0, d = 0;
    // The length is tested first, which makes the fixed positions below readable; all-digit parts
    // of at most four characters cannot overflow stoi.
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
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
    try {
        // A day the calendar lacks may pass the rough range test; when EncodeDate raises for it,
        // the value simply counts as no date.
        return EncodeDate(y, m, d);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

std::string SqlConditionProblem(const std::string& condition, const SqlConditionScope& scope)
{
    const Lexed lexed = Tokenize(condition);
    if (!lexed.problem.empty()) return lexed.problem;
    return Problem(lexed.tokens, scope, false);
}

void CheckSqlCondition(const std::string& condition, const SqlConditionScope& scope)
{
    std::string problem = SqlConditionProblem(condition, scope);
    if (!problem.empty()) throw Error(problem);
}

std::string SqlSelectProblem(const std::string& select, const SqlConditionScope& scope)
{
    const Lexed lexed = Tokenize(select, kSelectSubject);
    if (!lexed.problem.empty()) return lexed.problem;
    return Problem(lexed.tokens, scope, true);
}

void CheckSqlSelect(const std::string& select, const SqlConditionScope& scope)
{
    std::string problem = SqlSelectProblem(select, scope);
    if (!problem.empty()) throw Error(problem);
}

SqlFragment SqlSelectWithValues(const std::string& select, const std::vector<Variant>& values,
                                const SqlConditionScope& scope)
{
    CheckSqlSelect(select, scope);
    // The check has passed, so this second cut of the same text has no problem and the tokens are
    // complete.
    const std::vector<Token> tokens = Tokenize(select, kSelectSubject).tokens;
    std::vector<std::string> names;
    for (const Token& t : tokens)
        if (t.kind == Tok::Param && std::find(names.begin(), names.end(), t.text) == names.end())
            names.push_back(t.text);
    if (names.size() != values.size())
        throw Error("Zapytanie SQL ma inną liczbę parametrów (" + std::to_string(names.size()) +
                    ") niż podanych wartości (" + std::to_string(values.size()) + ")");
    SqlFragment result;
    std::size_t last = 0;
    for (const Token& t : tokens) {
        if (t.kind != Tok::Param) continue;
        // The slot is the place of the name's first appearance. With ":A, :B, :A" the names are A
        // and B, two values are given, and three are bound in the order A, B, A, one for each
        // placeholder.
        const auto slot = std::find(names.begin(), names.end(), t.text) - names.begin();
        result.sql += select.substr(last, t.pos - last) + "?";
        result.params.push_back(values[static_cast<std::size_t>(slot)]);
        last = t.pos + t.len;
    }
    result.sql += select.substr(last);
    return result;
}

std::vector<std::string> SqlParamNames(const std::string& sql)
{
    std::vector<std::string> names;
    // A problem in the text raises nothing here; the names found before it are returned.
    for (const Token& t : Tokenize(sql).tokens) {
        if (t.kind != Tok::Param) continue;
        if (std::find(names.begin(), names.end(), t.text) == names.end()) names.push_back(t.text);
    }
    return names;
}

std::vector<std::string> SqlParamNames(const std::vector<std::string>& sqlLines)
{
    std::string text;
    // The break after each line keeps the last word of one line apart from the first of the next.
    for (const auto& line : sqlLines) text += line + "\n";
    return SqlParamNames(text);
}

std::map<std::string, std::string> ParseSqlParamLines(const std::string& text)
{
    std::map<std::string, std::string> values;
    for (const auto& line : SplitLines(text)) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = UpperCase(Trim(line.substr(0, eq)));
        // Both "NAME=1" and ":name=1" set NAME. Only the first "=" divides, so "A=x=y" gives
        // "x=y"; the value keeps its blanks, and a later line for the same name replaces an
        // earlier one.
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
            // Only a value that is a date changes: "OD=31.01.2020" gets the SQL text of that day,
            // while other values keep even their blanks. Blank lines are dropped, and lines
            // without "=" stay as they are.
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
                               const std::string& condition, const std::string& paramLines,
                               const SqlConditionScope& scope)
{
    // A blank condition returns before the parameter lines are looked at, so leftover values do no
    // harm.
    if (Trim(condition).empty()) return {listSql, listParams};
    CheckSqlCondition(condition, scope);
    auto values = ParseSqlParamLines(paramLines);
    SqlFragment result;
    // The list's own values come first because its text, with its placeholders, stands before the
    // condition in the finished query.
    result.params = listParams;
    std::string text;
    std::size_t last = 0;
    for (const Token& t : Tokenize(condition).tokens) {
        if (t.kind != Tok::Param) continue;
        auto it = values.find(t.text);
        // A missing value raises instead of being bound as null, which would make a comparison
        // unknown and quietly empty the list. Values without a parameter in the condition are
        // ignored.
        if (it == values.end()) throw Error("Brak wartości parametru " + t.text + " warunku SQL");
        text += condition.substr(last, t.pos - last) + "?";
        result.params.emplace_back(it->second);
        last = t.pos + t.len;
    }
    text += condition.substr(last);
    result.sql = "SELECT * FROM (" + listSql + ") Q WHERE (" + text + "\n)";
    return result;
}

void OpenWithCondition(TQelClientDataSet& dataSet, TransactionRunner& readOnlyRunner, const std::string& listSql,
                       const std::vector<Variant>& listParams, const std::string& condition,
                       const std::string& paramLines, const SqlConditionScope& scope)
{
    // Built before the runner is called, so a refused condition or a missing value raises without
    // a transaction being used.
    SqlFragment query = SqlConditionFilter(listSql, listParams, condition, paramLines, scope);
    readOnlyRunner.Run([&] { dataSet.QuickExecSQL(query.sql, {}, query.params); });
}

} // namespace qel
