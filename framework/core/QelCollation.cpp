#include "QelCollation.h"

#include "QelUtf8.h"

#include <cstdint>

namespace qel {

namespace {

// Next code point of a UTF-8 text; a stray byte stands for itself above the
// Unicode range, so that it still sorts after every letter.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
    char32_t cp = 0;
    const std::size_t len = utf8::Decode(s, i, cp);
    if (len == 0)
        return 0x110000u + static_cast<unsigned char>(s[i++]);
    i += len;
    return cp;
}

constexpr std::uint32_t kLetterBase = 0x200;

// Position in the Polish alphabet of a lower-case letter, or -1.
int LetterPosition(std::uint32_t lower) {
    // a ą b c ć d e ę f g h i j k l ł m n ń o ó p q r s ś t u v w x y z ź ż
    static const signed char kAscii[26] = {0,  2,  3,  5,  6,  8,  9,  10, 11, 12, 13, 14, 16,
                                           17, 19, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32};
    if (lower >= 'a' && lower <= 'z') return kAscii[lower - 'a'];
    switch (lower) {
    case 0x105: return 1;
    case 0x107: return 4;
    case 0x119: return 7;
    case 0x142: return 15;
    case 0x144: return 18;
    case 0xF3: return 20;
    case 0x15B: return 25;
    case 0x17A: return 33;
    case 0x17C: return 34;
    default: return -1;
    }
}

// Lower-case form of the letters the alphabet knows; other code points as they are.
std::uint32_t LowerLetter(std::uint32_t cp, bool& upper) {
    upper = false;
    if (cp >= 'A' && cp <= 'Z') {
        upper = true;
        return cp + 32;
    }
    switch (cp) {
    case 0x104: case 0x106: case 0x118: case 0x15A:
        upper = true;
        return cp + 1;
    case 0x141: case 0x143: case 0x179: case 0x17B:
        upper = true;
        return cp + 1;
    case 0xD3:
        upper = true;
        return 0xF3;
    default:
        return cp;
    }
}

std::uint32_t Weight(std::uint32_t cp, bool& upper) {
    std::uint32_t lower = LowerLetter(cp, upper);
    int position = LetterPosition(lower);
    if (position >= 0) return kLetterBase + static_cast<std::uint32_t>(position);
    upper = false;
    if (cp >= '0' && cp <= '9') return 0x100 + (cp - '0');
    if (cp < 0x80) return 0x10 + cp;
    return 0x1000 + cp;
}

// Weights fit in three bytes (the largest is that of a stray byte).
void Append(std::string& key, std::uint32_t w) {
    key += static_cast<char>((w >> 16) & 0xFF);
    key += static_cast<char>((w >> 8) & 0xFF);
    key += static_cast<char>(w & 0xFF);
}

} // namespace

std::string PolishFoldKey(const std::string& text) {
    std::string key;
    key.reserve(text.size() * 3);
    bool upper = false;
    for (std::size_t i = 0; i < text.size();) Append(key, Weight(NextCodePoint(text, i), upper));
    return key;
}

std::string PolishSortKey(const std::string& text) {
    std::string key;
    key.reserve(text.size() * 4 + 3);
    bool upper = false;
    for (std::size_t i = 0; i < text.size();) Append(key, Weight(NextCodePoint(text, i), upper));
    // Every weight is above zero, so a text sorts before its own extensions.
    Append(key, 0);
    for (std::size_t i = 0; i < text.size();) {
        Weight(NextCodePoint(text, i), upper);
        key += static_cast<char>(upper ? 2 : 1);
    }
    return key;
}

bool PolishFoldMatches(const std::string& value, const std::string& wanted, bool prefix) {
    std::size_t i = 0, j = 0;
    bool upper = false;
    while (j < wanted.size()) {
        if (i >= value.size()) return false;
        if (Weight(NextCodePoint(value, i), upper) != Weight(NextCodePoint(wanted, j), upper)) return false;
    }
    return prefix || i == value.size();
}

int PolishCompare(const std::string& a, const std::string& b) {
    int c = PolishSortKey(a).compare(PolishSortKey(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace qel
