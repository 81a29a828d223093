// Bookmark filling of RTF templates: a small tokenizer finds the bookmark
// groups and drops the text of a range while keeping its control words and
// groups, so the new text takes the formatting of the old one.

#include "QelDocumentTemplates.h"
#include "QelRtfTokens.h"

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
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) { ++i; return b0; }
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else { ++i; return 0xFFFD; }
    if (i + static_cast<std::size_t>(len) > s.size()) { ++i; return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += static_cast<std::size_t>(len);
    return cp;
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
