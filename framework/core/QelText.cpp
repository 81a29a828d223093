#include "QelText.h"

#include "QelCodePages.h"
#include "QelPolishLetters.h"
#include "QelUtf8.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <random>

namespace qel {

namespace {

// Length in bytes of the UTF-8 character starting at pos; a malformed
// sequence counts as one byte so that nothing is ever lost.
std::size_t CharLen(std::string_view s, std::size_t pos)
{
    char32_t cp = 0;
    return utf8::DecodeOrByte(s, pos, cp);
}

// Case mapping keeps the byte length of every character (ASCII and the
// Polish letters alike), so offsets in a folded copy match the original.
template <bool ToUpper>
std::string MapCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8::DecodeOrByte(text, i, cp);
        if (n == 1) {
            char c = text[i];
            if (ToUpper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (!ToUpper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            out += c;
        } else if (const polish::Letter* l = polish::Find(cp)) {
            utf8::Append(out, ToUpper ? l->upper : l->lower);
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Byte offset of the character with the given index (text size when beyond).
std::size_t OffsetOfChar(std::string_view text, std::size_t index)
{
    std::size_t pos = 0;
    while (index > 0 && pos < text.size()) {
        pos += CharLen(text, pos);
        --index;
    }
    return pos;
}


bool IsBlankByte(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string ReplaceFirstImpl(std::string_view text, std::string_view oldText, std::string_view newText,
                             std::size_t pos)
{
    if (pos == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, pos));
    out.append(newText);
    out.append(text.substr(pos + oldText.size()));
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

// ---- basics ---------------------------------------------------------------

std::string Utf8Left(std::string_view text, std::size_t n)
{
    std::size_t i = 0, count = 0;
    while (i < text.size() && count < n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        ++count;
    }
    return std::string(text.substr(0, i));
}

std::string Trim(std::string_view text)
{
    return TrimLeft(TrimRight(text));
}

std::string TrimLeft(std::string_view text)
{
    std::size_t b = 0;
    while (b < text.size() && IsBlankByte(text[b])) ++b;
    return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text)
{
    std::size_t e = text.size();
    while (e > 0 && IsBlankByte(text[e - 1])) --e;
    return std::string(text.substr(0, e));
}

std::string UpperCase(std::string_view text)
{
    return MapCase<true>(text);
}

std::string LowerCase(std::string_view text)
{
    return MapCase<false>(text);
}

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

std::size_t CharCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLen(text, i)) ++count;
    return count;
}

std::string LeftChars(std::string_view text, std::size_t count)
{
    return std::string(text.substr(0, OffsetOfChar(text, count)));
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = text.find(separator, start);
        if (p == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, p - start));
        start = p + separator.size();
    }
}

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::int64_t StrToIntDef(std::string_view text, std::int64_t def)
{
    std::string t = Trim(text);
    std::size_t start = 0;
    if (!t.empty() && t[0] == '+') {
        start = 1;
        if (start >= t.size() || !IsDigitChar(t[start])) return def;
    }
    std::int64_t value = 0;
    const char* first = t.data() + start;
    const char* last = t.data() + t.size();
    if (first == last) return def;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return def;
    return value;
}

// ---- tokens and joining ---------------------------------------------------

std::string CutToken(std::string& text, std::string_view separator)
{
    const std::size_t p = separator.empty() ? std::string::npos : text.find(separator);
    if (p == std::string::npos) {
        std::string all = std::move(text);
        text.clear();
        return all;
    }
    std::string head = text.substr(0, p);
    text.erase(0, p + separator.size());
    return head;
}

std::string TextBeforeChar(std::string& text, char ch)
{
    return CutToken(text, std::string_view(&ch, 1));
}

std::string TextAfter(std::string_view text, std::string_view marker)
{
    const std::size_t p = text.find(marker);
    if (marker.empty() || p == std::string_view::npos) return std::string(text);
    return std::string(text.substr(p + marker.size()));
}

void AppendWithSeparator(std::string& text, std::string_view separator, std::string_view item,
                         int maxLength)
{
    std::string result = text;
    if (!Trim(result).empty() && !Trim(item).empty()) result.append(separator);
    result.append(item);
    if (maxLength > 0 && CharCount(result) > static_cast<std::size_t>(maxLength)) {
        static constexpr std::string_view kEllipsis = " ...";
        const auto limit = static_cast<std::size_t>(maxLength);
        if (limit <= kEllipsis.size())
            result = std::string(kEllipsis.substr(0, limit));
        else
            result = LeftChars(result, limit - kEllipsis.size()) + std::string(kEllipsis);
    }
    text = std::move(result);
}

std::string JoinStrings(const std::vector<std::string>& lines, std::string_view separator)
{
    std::string out;
    for (const auto& line : lines) {
        const std::string t = Trim(line);
        if (!t.empty()) AppendWithSeparator(out, separator, t);
    }
    return Trim(out);
}

std::string JoinTextLines(std::string_view text, std::string_view separator)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    return JoinStrings(lines, separator);
}

bool ContainsAllWords(std::string_view words, std::string_view text)
{
    for (const auto& w : SplitString(words, " "))
        if (!w.empty() && text.find(w) == std::string_view::npos) return false;
    return true;
}

bool ListsIntersect(std::string_view list, std::string_view other, std::string_view separator)
{
    if (list.empty() || other.empty()) return false;
    const auto a = SplitString(list, separator);
    const auto b = SplitString(other, separator);
    for (const auto& item : a)
        if (!item.empty() && std::find(b.begin(), b.end(), item) != b.end()) return true;
    return false;
}

// ---- padding and repetition -------------------------------------------------

std::string PadLeftTo(std::string_view text, int length, char pad)
{
    if (length <= 0) return {};
    const std::size_t want = static_cast<std::size_t>(length);
    const std::size_t have = CharCount(text);
    if (have >= want) return std::string(text.substr(OffsetOfChar(text, have - want)));
    return std::string(want - have, pad) + std::string(text);
}

std::string PadRightTo(std::string_view text, int length, char pad)
{
    if (length <= 0) return {};
    const std::size_t want = static_cast<std::size_t>(length);
    const std::size_t have = CharCount(text);
    if (have >= want) return LeftChars(text, want);
    return std::string(text) + std::string(want - have, pad);
}

std::string RepeatText(std::string_view text, int count)
{
    std::string out;
    if (count <= 0) return out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.append(text);
    return out;
}

// ---- replacing -------------------------------------------------------------

std::string ReplaceFirst(std::string_view text, std::string_view oldText, std::string_view newText,
                         bool exactCase)
{
    if (oldText.empty()) return std::string(text);
    const std::size_t p = exactCase ? text.find(oldText) : UpperCase(text).find(UpperCase(oldText));
    return ReplaceFirstImpl(text, oldText, newText, p);
}

std::string ReplaceFirstAnsi(std::string_view text, std::string_view oldText,
                             std::string_view newText, bool exactCase)
{
    if (oldText.empty()) return std::string(text);
    const std::size_t p = exactCase ? text.find(oldText) : AsciiUpper(text).find(AsciiUpper(oldText));
    return ReplaceFirstImpl(text, oldText, newText, p);
}

std::string ReplaceAllText(std::string_view text, std::string_view oldText, std::string_view newText)
{
    if (oldText.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = text.find(oldText, start);
        if (p == std::string_view::npos) break;
        out.append(text.substr(start, p - start));
        out.append(newText);
        start = p + oldText.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string ReplaceEveryChar(std::string_view text, std::string_view oldChar, std::string_view newText)
{
    if (oldChar.empty()) return std::string(text);
    return ReplaceAllText(text, oldChar.substr(0, CharLen(oldChar, 0)), newText);
}

std::string RemoveAllText(std::string_view text, std::string_view part)
{
    return ReplaceAllText(text, part, "");
}

// ---- small transformations ---------------------------------------------------

std::string CapitalizeFirst(std::string_view text)
{
    if (text.empty()) return {};
    const std::size_t n = CharLen(text, 0);
    return UpperCase(text.substr(0, n)) + std::string(text.substr(n));
}

std::string StripAccelerator(std::string_view caption)
{
    return ReplaceFirst(caption, "&", "");
}

std::string StripCData(std::string_view text)
{
    return RemoveAllText(RemoveAllText(text, "<![CDATA["), "]]>");
}

bool IsDigitsOnly(std::string_view text, bool blanksAllowed)
{
    for (char c : text)
        if (!IsDigitChar(c) && !(blanksAllowed && c == ' ')) return false;
    return true;
}

bool IsDigitChar(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsLatinLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

std::string HexToText(std::string_view hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = HexValue(hex[i]);
        const int lo = HexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) continue;
        const auto value = static_cast<unsigned char>(hi * 16 + lo);
        // Only the Polish letters are read as Windows-1250; other bytes keep
        // their own value as a character.
        char32_t cp = value;
        if (value >= 0x80) {
            char32_t letter = 0;
            utf8::Decode(ToUtf8(std::string(1, static_cast<char>(value)), kCodePageWindows1250), 0, letter);
            if (polish::Find(letter)) cp = letter;
        }
        utf8::Append(out, cp);
    }
    return out;
}

std::string UrlDecodePlus(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string NewGuidNoBraces()
{
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        // The system generator is the fallback when OpenSSL cannot seed.
        std::random_device rd;
        for (auto& x : b) x = static_cast<unsigned char>(rd());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);   // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);   // RFC 4122 variant
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0x0F];
    }
    return out;
}

std::string SafeIdentifier(std::string_view text, bool dashMode)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8::DecodeOrByte(text, i, cp);
        i += n;
        char c = 0;
        if (n == 1) {
            c = static_cast<char>(cp);
            if (c == '-' || c == '/' || c == '\\') c = '_';
        } else if (const char plain = polish::Plain(cp)) {
            c = plain;
        } else {
            continue;
        }
        if (dashMode && (c == '_' || c == ' ')) c = '-';
        if (IsLatinLetter(c) || IsDigitChar(c) || c == '_' || c == '-') out += c;
    }
    return out;
}

bool IsListItem(std::string_view value, std::string_view list)
{
    const std::string wanted = UpperCase(Trim(value));
    if (wanted.empty())
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = list.find(';', start);
        const std::string item =
            UpperCase(Trim(list.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start)));
        if (!item.empty() && item == wanted)
            return true;
        if (pos == std::string_view::npos)
            return false;
        start = pos + 1;
    }
}

} // namespace qel
