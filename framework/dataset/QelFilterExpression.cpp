/*
 * Compiles filter text into a tree of immutable nodes and tests dataset records against it. The
 * parser keeps one token of look-ahead and descends from or through and, then not, down to a
 * single comparison, so or binds loosest. Column names become field indexes during parsing, which
 * ties the tree to the field order of the dataset it was parsed for. Evaluation then walks the
 * tree for the current record and reads column values as text, turning them into numbers where
 * both sides allow it. The setter at the end stores the parsed expression in the dataset's filter
 * callback, which keeps it alive.
 */
#include "QelFilterExpression.h"

#include "QelErrors.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace qel {

namespace {

// Counted in bytes. It also bounds long and/or chains, which use up no depth but still grow the
// tree by one level per term.
constexpr std::size_t kMaxText = 4000;
// One pair of parentheses passes through Or, And and Not and so costs 3: the innermost Not of n
// pairs runs at depth 3n + 2, so 20 pairs (62) pass and 21 (65) are refused. Each not costs 1.
constexpr int kMaxDepth = 64;

enum class Op { Or, And, Not, Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, Column, Literal };

// Works byte by byte, so letters outside ASCII are not folded as UTF-8 characters. The cast
// matters because toupper is undefined for negative char values.
std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Succeeds only when the whole text, apart from outer spaces, reads as a number: "12,5" and "12.5"
// both give 12.5, "1e3" gives 1000, while "12 szt" stays text.
bool AsNumber(const std::string& text, double& value)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    // Without this test strtod would stop at the end of an empty string and a blank value would
    // count as 0.
    if (b == e) return false;
    std::string s = text.substr(b, e - b);
    for (char& c : s)
        if (c == ',') c = '.';
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// % matches any run of characters, _ one character (UTF-8 aware).
bool Like(const std::string& s, std::size_t si, const std::string& p, std::size_t pi)
{
    while (pi < p.size()) {
        if (p[pi] == '%') {
            while (pi < p.size() && p[pi] == '%') ++pi;
            // A trailing % accepts whatever is left, so no search is needed.
            if (pi == p.size()) return true;
            // Tries the rest of the pattern at every character start, including the very end,
            // where the remainder may match nothing. Bytes of the form 10xxxxxx continue a UTF-8
            // character and are no starting point. For "%ab" on "aab", k = 0 fails and k = 1
            // matches.
            for (std::size_t k = si; k <= s.size(); ++k)
                if ((k == s.size() || (static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) && Like(s, k, p, pi)) return true;
            return false;
        }
        if (si >= s.size()) return false;
        if (p[pi] == '_') {
            // Steps over the lead byte and its continuation bytes, so a two-byte letter such as
            // "ł" uses up one _.
            ++si;
            while (si < s.size() && (static_cast<unsigned char>(s[si]) & 0xC0) == 0x80) ++si;
            ++pi;
            continue;
        }
        // An exact byte comparison: like respects letter case, unlike column names and keywords.
        if (p[pi] != s[si]) return false;
        ++pi;
        ++si;
    }
    // The pattern must cover the whole text: "ab" does not match "abc".
    return si == s.size();
}

} // namespace

// Column and Literal nodes are leaves; the others hold their operands in left and right, with
// right null for Not.
struct TQelFilterExpression::Node {
    Op op = Op::Literal;
    std::string text;   // a literal's value
    int column = -1;
    std::shared_ptr<const Node> left, right;

    // Meaningful for leaves only, which is what Operand builds for both sides of a comparison.
    std::string Value(TQelClientDataSet& ds) const
    {
        return op == Op::Column ? ds.Fields(column).AsString() : text;
    }

    bool Eval(TQelClientDataSet& ds) const
    {
        switch (op) {
        case Op::Or: return left->Eval(ds) || right->Eval(ds);
        case Op::And: return left->Eval(ds) && right->Eval(ds);
        case Op::Not: return !left->Eval(ds);
        case Op::Like: return Like(left->Value(ds), 0, right->Value(ds), 0);
        case Op::NotLike: return !Like(left->Value(ds), 0, right->Value(ds), 0);
        default: break;
        }
        // Whether a literal was quoted is no longer known here, so '007' = 7 compares as numbers
        // and holds. If either side is not a number, both are compared as bytes, which places "10"
        // before "9a".
        const std::string a = left->Value(ds);
        const std::string b = right->Value(ds);
        double x = 0;
        double y = 0;
        int cmp;
        if (AsNumber(a, x) && AsNumber(b, y))
            cmp = x < y ? -1 : x > y ? 1 : 0;
        else
            cmp = a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
        switch (op) {
        case Op::Eq: return cmp == 0;
        case Op::Ne: return cmp != 0;
        case Op::Lt: return cmp < 0;
        case Op::Gt: return cmp > 0;
        case Op::Le: return cmp <= 0;
        case Op::Ge: return cmp >= 0;
        default: return false;
        }
    }
};

namespace {

using NodePtr = std::shared_ptr<const TQelFilterExpression::Node>;
using Node = TQelFilterExpression::Node;

// The words and, or, not and like arrive as Name; the parser tells them apart by position through
// IsWord.
enum class Tok { End, Name, Literal, Number, Symbol, LParen, RParen };

struct Token {
    Tok kind = Tok::End;
    std::string text;
    std::size_t at = 0;
};

// Holds references to the text and the dataset, so both must outlive it. On entry to each grammar
// method tok_ is the first token not yet used, and on return it is the one after the construct.
class Parser {
public:
    Parser(const std::string& text, const TQelClientDataSet& ds) : text_(text), ds_(ds) { Advance(); }

    NodePtr Parse()
    {
        NodePtr root = Or(0);
        // Catches leftovers after a complete condition, such as a second comparison without
        // and/or.
        if (tok_.kind != Tok::End) Refuse("nieoczekiwany tekst \"" + tok_.text + "\"");
        return root;
    }

private:
    // The reported position starts at 1 and counts bytes, so it runs ahead of the visible
    // character after accented letters.
    [[noreturn]] void Refuse(const std::string& why) const
    {
        throw Error("Błędny warunek filtrowania (znak " + std::to_string(tok_.at + 1) + "): " + why);
    }

    bool IsWord(const char* word) const { return tok_.kind == Tok::Name && Upper(tok_.text) == word; }

    void Advance()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        tok_ = Token{};
        tok_.at = pos_;
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        if (c == '(' || c == ')') {
            tok_.kind = c == '(' ? Tok::LParen : Tok::RParen;
            tok_.text = std::string(1, c);
            ++pos_;
        } else if (c == '\'' || c == '"') {
            // Either quote character opens a literal and only the same one closes it. Doubled
            // inside, it stands for itself: 'it''s' yields it's.
            tok_.kind = Tok::Literal;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    tok_.at = text_.size();
                    Refuse("niezamknięty tekst w apostrofach");
                }
                if (text_[pos_] == c) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
                        tok_.text += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                tok_.text += text_[pos_++];
            }
        } else if (c == '[') {
            const std::size_t end = text_.find(']', pos_);
            if (end == std::string::npos) Refuse("niezamknięty nawias [");
            tok_.kind = Tok::Name;
            tok_.text = text_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                   (c == '-' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            // The first character is taken unseen because it may be the minus sign. A minus starts
            // a number only when a digit follows directly.
            tok_.kind = Tok::Number;
            tok_.text += text_[pos_++];
            while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
                tok_.text += text_[pos_++];
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            tok_.kind = Tok::Name;
            while (pos_ < text_.size()) {
                const unsigned char d = static_cast<unsigned char>(text_[pos_]);
                if (!(std::isalnum(d) || d == '_' || d >= 0x80)) break;
                tok_.text += text_[pos_++];
            }
        } else {
            tok_.kind = Tok::Symbol;
            // Two-character operators come first; otherwise "<=" would be read as "<" followed by
            // a stray "=".
            static const char* const ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
            for (const char* op : ops) {
                const std::size_t n = std::char_traits<char>::length(op);
                if (text_.compare(pos_, n, op) == 0) {
                    tok_.text = op;
                    pos_ += n;
                    return;
                }
            }
            Refuse(std::string("nieznany znak \"") + c + "\"");
        }
    }

    static NodePtr Make(Op op, NodePtr l, NodePtr r)
    {
        auto n = std::make_shared<Node>();
        n->op = op;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    void Deeper(int depth) const
    {
        if (depth > kMaxDepth) Refuse("zbyt głębokie zagnieżdżenie");
    }

    // Groups to the left: a or b or c becomes (a or b) or c.
    NodePtr Or(int depth)
    {
        Deeper(depth);
        NodePtr l = And(depth + 1);
        while (IsWord("OR")) {
            Advance();
            l = Make(Op::Or, l, And(depth + 1));
        }
        return l;
    }

    // Needs no depth check of its own, since Or before it and Not after it both make one.
    NodePtr And(int depth)
    {
        NodePtr l = Not(depth + 1);
        while (IsWord("AND")) {
            Advance();
            l = Make(Op::And, l, Not(depth + 1));
        }
        return l;
    }

    // Applies to the nearest comparison or parenthesis: not a = 1 and b = 2 means (not a = 1) and
    // b = 2.
    NodePtr Not(int depth)
    {
        Deeper(depth);
        if (IsWord("NOT")) {
            Advance();
            return Make(Op::Not, Not(depth + 1), nullptr);
        }
        if (tok_.kind == Tok::LParen) {
            Advance();
            NodePtr inner = Or(depth + 1);
            if (tok_.kind != Tok::RParen) Refuse("brak nawiasu zamykającego");
            Advance();
            return inner;
        }
        return Comparison();
    }

    NodePtr Operand()
    {
        auto n = std::make_shared<Node>();
        if (tok_.kind == Tok::Literal || tok_.kind == Tok::Number) {
            n->op = Op::Literal;
            n->text = tok_.text;
        } else if (tok_.kind == Tok::Name && !IsWord("AND") && !IsWord("OR") && !IsWord("NOT") && !IsWord("LIKE")) {
            n->op = Op::Column;
            // The position in FieldDefs is later passed to Fields. The scan does not stop at a
            // match, so the last of several equal names would win.
            for (int i = 0; i < ds_.FieldCount(); ++i)
                if (Upper(ds_.FieldDefs()[static_cast<std::size_t>(i)].Name) == Upper(tok_.text)) n->column = i;
            if (n->column < 0) Refuse("brak pola " + tok_.text);
        } else {
            Refuse(tok_.kind == Tok::End ? "niepełny warunek" : "oczekiwano pola lub wartości zamiast \"" + tok_.text + "\"");
        }
        Advance();
        return n;
    }

    NodePtr Comparison()
    {
        NodePtr l = Operand();
        Op op;
        if (IsWord("LIKE")) {
            op = Op::Like;
        } else if (IsWord("NOT")) {
            Advance();
            if (!IsWord("LIKE")) Refuse("oczekiwano like po not");
            op = Op::NotLike;
        } else if (tok_.kind == Tok::Symbol) {
            // The reference points into tok_, so the operator must be settled before Advance
            // overwrites the token.
            const std::string& s = tok_.text;
            op = s == "=" ? Op::Eq : s == "<>" || s == "!=" ? Op::Ne : s == "<" ? Op::Lt : s == ">" ? Op::Gt
                : s == "<=" ? Op::Le : Op::Ge;
        } else {
            Refuse(tok_.kind == Tok::End ? "brak porównania" : "oczekiwano porównania zamiast \"" + tok_.text + "\"");
        }
        Advance();
        return Make(op, l, Operand());
    }

    const std::string& text_;
    const TQelClientDataSet& ds_;
    std::size_t pos_ = 0;
    Token tok_;
};

} // namespace

// The length is checked before parsing starts. The parser is a temporary; the tree keeps no
// reference to the text or the dataset.
TQelFilterExpression::TQelFilterExpression(const std::string& text, const TQelClientDataSet& dataSet)
{
    if (text.size() > kMaxText) throw Error("Błędny warunek filtrowania: zbyt długi tekst");
    root_ = Parser(text, dataSet).Parse();
}

TQelFilterExpression::~TQelFilterExpression() = default;
TQelFilterExpression::TQelFilterExpression(TQelFilterExpression&&) noexcept = default;
TQelFilterExpression& TQelFilterExpression::operator=(TQelFilterExpression&&) noexcept = default;

// Must not be called on a moved-from expression, whose root is null.
bool TQelFilterExpression::Matches(TQelClientDataSet& dataSet) const { return root_->Eval(dataSet); }

void QelSetFilterExpression(TQelClientDataSet& dataSet, const std::string& text)
{
    // Held by a shared pointer because std::function needs a copyable callable and the expression
    // can only be moved.
    auto expression = std::make_shared<TQelFilterExpression>(text, dataSet);
    // Filtering is off while the callback is exchanged and goes on again with the new one in
    // place.
    dataSet.SetFiltered(false);
    dataSet.OnFilterRecord = [expression](TQelClientDataSet& ds) { return expression->Matches(ds); };
    dataSet.SetFiltered(true);
    dataSet.First();
}

void QelClearFilterExpression(TQelClientDataSet& dataSet)
{
    dataSet.SetFiltered(false);
    dataSet.OnFilterRecord = nullptr;
    // An inactive dataset has no record to go to, so only the filter is removed.
    if (dataSet.Active()) dataSet.First();
}

} // namespace qel
