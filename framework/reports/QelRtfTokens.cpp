/*
 * Splits RTF into tokens and answers two questions about groups: whether their content is document
 * text and where they end. Tokens hold byte ranges, so callers cut text from the same string they
 * passed in. The group functions work on token indices, not bytes.
 */
#include "QelRtfTokens.h"

#include <set>

namespace qel::rtf {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

// The ranges follow each other without gaps and cover the whole input, so a caller can copy the
// document piece by piece. Each pass consumes at least one byte, so malformed input ends too.
std::vector<Tok> Tokenize(const std::string& s)
{
    std::vector<Tok> toks;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        const std::size_t b = i;
        if (c == '{') {
            toks.push_back({TokKind::Open, b, ++i, {}, false});
        } else if (c == '}') {
            toks.push_back({TokKind::Close, b, ++i, {}, false});
        } else if (c == '\r' || c == '\n') {
            toks.push_back({TokKind::Newline, b, ++i, {}, false});
        } else if (c == '\\') {
            ++i;
            if (i < n && IsAsciiLetter(s[i])) {
                const std::size_t w = i;
                while (i < n && IsAsciiLetter(s[i])) ++i;
                std::string word = s.substr(w, i - w);
                // A minus belongs to the word only before a digit; otherwise it starts the
                // following text.
                if (i < n && s[i] == '-' && i + 1 < n && IsDigit(s[i + 1])) ++i;
                while (i < n && IsDigit(s[i])) ++i;
                bool delimited = false;
                // Just one space is taken as the delimiter; a second one is text.
                if (i < n && s[i] == ' ') {
                    ++i;
                    delimited = true;
                }
                toks.push_back({TokKind::Word, b, i, std::move(word), delimited});
            } else if (i < n && s[i] == '\'') {
                ++i;
                for (int k = 0; k < 2 && i < n && IsHex(s[i]); ++k) ++i;
                toks.push_back({TokKind::Hex, b, i, {}, false});
            } else if (i < n && (s[i] == '\r' || s[i] == '\n')) {
                // A backslash before a line break is a paragraph mark.
                ++i;
                // The word is "par" although the bytes are not, so it cannot be found in the
                // range. Marked delimited, it needs no space before inserted text.
                toks.push_back({TokKind::Word, b, i, "par", true});
            } else {
                // A lone backslash at the end of the input gives a symbol with an empty word.
                std::string sym = i < n ? std::string(1, s[i]) : std::string();
                if (i < n) ++i;
                toks.push_back({TokKind::Symbol, b, i, std::move(sym), false});
            }
        } else {
            while (i < n && s[i] != '{' && s[i] != '}' && s[i] != '\\' && s[i] != '\r' && s[i] != '\n') ++i;
            toks.push_back({TokKind::Text, b, i, {}, false});
        }
    }
    return toks;
}

// Judges by the first token after the brace, line breaks aside; a listed word further in does not
// count.
bool IsOpaqueGroup(const std::vector<Tok>& toks, std::size_t open)
{
    static const std::set<std::string> kOpaque = {
        "pict", "object", "shp", "shppict", "nonshppict", "fldinst", "footnote", "annotation", "header", "headerl",
        "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "fonttbl", "colortbl", "stylesheet", "info"};
    std::size_t k = open + 1;
    while (k < toks.size() && toks[k].kind == TokKind::Newline) ++k;
    if (k >= toks.size()) return false;
    if (toks[k].kind == TokKind::Symbol && toks[k].word == "*") return true;
    return toks[k].kind == TokKind::Word && kOpaque.count(toks[k].word) > 0;
}

// For "{a{b}c}" the group at token 0 ends at 6 and the one at 2 ends at 4. Check the result
// against the size before indexing.
std::size_t GroupEnd(const std::vector<Tok>& toks, std::size_t open)
{
    int depth = 0;
    for (std::size_t k = open; k < toks.size(); ++k) {
        if (toks[k].kind == TokKind::Open) ++depth;
        else if (toks[k].kind == TokKind::Close && --depth == 0) return k;
    }
    return toks.size();
}


} // namespace qel::rtf
