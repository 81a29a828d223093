// Bookmark filling of RTF templates: a small tokenizer finds the bookmark
// groups and drops the text of a range while keeping its control words and
// groups, so the new text takes the formatting of the old one.

#include "QelDocumentTemplates.h"
#include "QelRtfTokens.h"
#include "QelUtf8.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace qel {

namespace {

using namespace rtf;

// Control words and symbols that stand for visible characters.
bool IsTextToken(const Tok& t)
{
    static const std::set<std::string> kTextWords = {
        "u", "tab", "line", "emdash", "endash", "emspace", "enspace", "qmspace", "bullet",
        "lquote", "rquote", "ldblquote", "rdblquote", "zwj", "zwnj", "zwbo", "zwnbo"};
    switch (t.kind) {
    case TokKind::Text:
    case TokKind::Hex: return true;
    case TokKind::Symbol: return t.word == "\\" || t.word == "{" || t.word == "}" || t.word == "~" || t.word == "_" ||
                                 t.word == "-";
    case TokKind::Word: return kTextWords.count(t.word) > 0;
    default: return false;
    }
}

bool IsBreakToken(const Tok& t)
{
    static const std::set<std::string> kBreaks = {"par", "sect", "page", "row", "cell", "nestcell", "nestrow"};
    return t.kind == TokKind::Word && kBreaks.count(t.word) > 0;
}

struct BookmarkMark {
    bool start;
    std::string name;
    std::size_t open, close;   // token indices of the group
};

// {\*\bkmkstart name} and {\*\bkmkend name}; the name is the group's text.
std::vector<BookmarkMark> FindBookmarks(const std::string& s, const std::vector<Tok>& toks)
{
    std::vector<BookmarkMark> marks;
    for (std::size_t k = 0; k + 2 < toks.size(); ++k) {
        if (toks[k].kind != TokKind::Open || toks[k + 1].kind != TokKind::Symbol || toks[k + 1].word != "*" ||
            toks[k + 2].kind != TokKind::Word || (toks[k + 2].word != "bkmkstart" && toks[k + 2].word != "bkmkend"))
            continue;
        const std::size_t close = GroupEnd(toks, k);
        if (close >= toks.size()) break;
        std::string name;
        for (std::size_t j = k + 3; j < close; ++j)
            if (toks[j].kind == TokKind::Text) name += s.substr(toks[j].begin, toks[j].end - toks[j].begin);
        const auto first = name.find_first_not_of(" \t");
        const auto last = name.find_last_not_of(" \t");
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        marks.push_back({toks[k + 2].word == "bkmkstart", std::move(name), k, close});
        k = close;
    }
    return marks;
}

// The range's tokens without their text, the new text where the old began;
// nothing when the range holds a paragraph break.
std::optional<std::string> RebuildRange(const std::string& s, const std::vector<Tok>& toks, std::size_t from,
                                        std::size_t to, const std::string& text)
{
    std::string out;
    bool placed = false;
    const Tok* last = &toks[from - 1];
    auto place = [&] {
        // A control word without its space would swallow letters or digits.
        if (last->kind == TokKind::Word && !last->delimited) out += ' ';
        out += text;
        placed = true;
    };
    for (std::size_t k = from; k < to; ++k) {
        const Tok& t = toks[k];
        if (t.kind == TokKind::Open && IsOpaqueGroup(toks, k)) {
            const std::size_t close = std::min(GroupEnd(toks, k), to - 1);
            out.append(s, t.begin, toks[close].end - t.begin);
            last = &toks[close];
            k = close;
            continue;
        }
        if (IsBreakToken(t)) return std::nullopt;
        if (IsTextToken(t)) {
            if (!placed) place();
            continue;
        }
        out.append(s, t.begin, t.end - t.begin);
        last = &t;
    }
    if (!placed) place();
    return out;
}

// Next code point of UTF-8 text; a broken sequence gives U+FFFD and one byte.
char32_t NextCodePoint(const std::string& s, std::size_t& i)
{
    char32_t cp = 0;
    const std::size_t len = utf8::Decode(s, i, cp);
    i += len == 0 ? 1 : len;
    return len == 0 ? 0xFFFD : cp;
}

void AppendUnicode(std::string& out, char32_t unit)
{
    // \u takes a signed 16-bit number.
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(unit));
    out += "\\u" + std::to_string(value) + "?";
}

}  // namespace

std::string RtfEscape(const std::string& utf8)
{
    std::string out;
    bool unicode = false;
    for (std::size_t i = 0; i < utf8.size();) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;   // CR LF is one break
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\n' || cp == '\r') {
            out += "\\line ";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x20 || cp == 0x7F) {
            // Other control characters have no place in document text.
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            unicode = true;
            if (cp > 0xFFFF) {
                AppendUnicode(out, 0xD800 + ((cp - 0x10000) >> 10));
                AppendUnicode(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                AppendUnicode(out, cp);
            }
        }
    }
    return unicode ? "{\\uc1 " + out + "}" : out;
}

int FillRtfBookmarks(std::string& rtf, const BookmarkLookup& lookup)
{
    const std::vector<Tok> toks = Tokenize(rtf);
    const std::vector<BookmarkMark> marks = FindBookmarks(rtf, toks);
    std::string out;
    std::size_t copied = 0;      // bytes of rtf already in out
    std::size_t busyUntil = 0;   // token index the last filled range reached
    int filled = 0;
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const BookmarkMark& start = marks[m];
        if (!start.start || start.open < busyUntil) continue;
        const BookmarkMark* end = nullptr;
        for (std::size_t e = m + 1; e < marks.size() && !end; ++e)
            if (!marks[e].start && marks[e].name == start.name) end = &marks[e];
        if (!end) continue;
        const auto text = lookup(start.name);
        if (!text) continue;
        const auto range = RebuildRange(rtf, toks, start.close + 1, end->open, RtfEscape(*text));
        if (!range) continue;
        const std::size_t from = toks[start.close].end;
        out.append(rtf, copied, from - copied);
        out += *range;
        copied = toks[end->open].begin;
        busyUntil = end->close;
        ++filled;
    }
    if (filled == 0) return 0;
    out.append(rtf, copied, std::string::npos);
    rtf = std::move(out);
    return filled;
}

}  // namespace qel
