/*
 * Converts text between UTF-8 and four 8-bit code pages, and folds or decodes Polish letters. The
 * constant tables give the Unicode value of each upper-half byte; three sets of lookup maps are
 * derived from them, each built on first use and only read afterwards, so a conversion costs one
 * lookup per byte or character. Page numbers start at 1 while the maps are indexed from 0, hence
 * the "- 1" and "+ 1" around them. The only changing state is the per-thread coding, which
 * TranslateDOS852 consults to decide whether to convert at all.
 */
#include "QelCodePages.h"

#include "QelPolishLetters.h"
#include "QelUtf8.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace qel {

namespace {

// Upper halves (bytes 0x80-0xFF) of the four pages as Unicode. Bytes a page
// leaves undefined map to the C1 control of the same value, so that every
// byte survives a round trip.
// Bytes 0xC0-0xFF are the same letters in Windows-1250 and ISO 8859-2.
constexpr std::array<char16_t, 64> kLatin2Letters = {
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Joins a page's own bytes 0x80-0xBF with the shared letters at 0xC0-0xFF. Byte 0xEA, for
// instance, is index 64 + 42 and comes from kLatin2Letters[42], which is 0x0119 (ę). A change to
// the shared table therefore changes both pages built from it.
constexpr std::array<char16_t, 128> WithLatin2Letters(const std::array<char16_t, 64>& first)
{
    std::array<char16_t, 128> high{};
    for (std::size_t i = 0; i < 64; ++i) {
        high[i] = first[i];
        high[64 + i] = kLatin2Letters[i];
    }
    return high;
}

constexpr std::array<char16_t, 128> kWindows1250High = WithLatin2Letters({
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
});
// Position is meaning here: the entry at index i belongs to byte 0x80 + i. Index 0x25 holds
// 0x0105, so ą is byte 0xA5 in this page. An entry inserted or removed would shift the ones behind
// it.
constexpr std::array<char16_t, 128> kDos852High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};
constexpr std::array<char16_t, 128> kIso8859_2High = WithLatin2Letters({
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
});
constexpr std::array<char16_t, 128> kMazoviaHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x0105, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x0107, 0x00C4, 0x0104,
    0x0118, 0x0119, 0x0142, 0x00F4, 0x00F6, 0x0106, 0x00FB, 0x00F9,
    0x015A, 0x00D6, 0x00DC, 0x00A2, 0x0141, 0x00A5, 0x015B, 0x0192,
    0x0179, 0x017B, 0x00F3, 0x00D3, 0x0144, 0x0143, 0x017A, 0x017C,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr int kPageCount = 4;

// Gives null for a number outside the four pages. The map builders dereference the result without
// a test, so they must pass only 1 to kPageCount; a new page needs a case here, a higher
// kPageCount and a wider IsKnownPage.
const std::array<char16_t, 128>* HighHalf(int page)
{
    switch (page) {
    case kCodePageWindows1250: return &kWindows1250High;
    case kCodePageDos852: return &kDos852High;
    case kCodePageIso8859_2: return &kIso8859_2High;
    case kCodePageMazovia: return &kMazoviaHigh;
    default: return nullptr;
    }
}

// For each pair of pages a 256-byte map that moves only the Polish letters.
struct LetterMaps {
    // Indexed [from - 1][to - 1], then by the source byte.
    std::array<std::array<std::array<unsigned char, 256>, kPageCount>, kPageCount> map{};

    LetterMaps()
    {
        for (int from = 0; from < kPageCount; ++from) {
            for (int to = 0; to < kPageCount; ++to) {
                auto& m = map[from][to];
                for (int b = 0; b < 256; ++b)
                    m[b] = static_cast<unsigned char>(b);
                // Starting from the identity map, only the letters' source bytes are redirected.
                // For Windows-1250 to DOS 852, ą moves from 0xB9 to 0xA5. Other bytes keep their
                // value even if that value means a letter in the target page: 0xA4 stays 0xA4,
                // which is also where Ą lands, so such a map cannot simply be inverted.
                for (const polish::Letter& l : polish::kLetters)
                    for (char32_t letter : {l.upper, l.lower})
                        m[ByteOf(from + 1, letter)] = ByteOf(to + 1, letter);
            }
        }
    }

    // Linear search of the upper half, affordable because it runs only while the maps are built. A
    // letter the page lacks would give "?".
    static unsigned char ByteOf(int page, char32_t ch)
    {
        const auto& high = *HighHalf(page);
        for (int i = 0; i < 128; ++i) {
            if (high[i] == ch)
                return static_cast<unsigned char>(0x80 + i);
        }
        return '?';
    }
};

const LetterMaps& Letters()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the map is constant from then on, so readers need no lock.
    static const LetterMaps maps;
    return maps;
}

// The upper half of each page as ready UTF-8 sequences.
struct Utf8Char {
    // Three bytes suffice because the page tables hold char16_t values, and UTF-8 needs at most
    // three bytes below 0x10000. The euro sign 0x20AC takes all three; ą takes two. There is no
    // terminating zero, so length must be used.
    char bytes[3];
    unsigned char length;
};

struct ForwardMaps {
    std::array<std::array<Utf8Char, 128>, kPageCount> map{};

    ForwardMaps()
    {
        for (int p = 0; p < kPageCount; ++p) {
            const auto& high = *HighHalf(p + 1);
            for (int i = 0; i < 128; ++i) {
                std::string bytes;
                utf8::Append(bytes, high[i]);
                Utf8Char& u = map[p][i];
                bytes.copy(u.bytes, bytes.size());
                u.length = static_cast<unsigned char>(bytes.size());
            }
        }
    }
};

const ForwardMaps& Forward()
{
    static const ForwardMaps maps;
    return maps;
}

// Unicode (basic plane) to byte for each page; 0 = the page lacks it.
struct ReverseMaps {
    // One byte for each of 65536 code points, that is 64 KiB per page, kept on the heap so the
    // object itself stays small.
    std::array<std::unique_ptr<std::array<unsigned char, 0x10000>>, kPageCount> map;

    ReverseMaps()
    {
        for (int p = 0; p < kPageCount; ++p) {
            map[p] = std::make_unique<std::array<unsigned char, 0x10000>>();
            auto& m = *map[p];
            m.fill(0);
            const auto& high = *HighHalf(p + 1);
            // Only upper-half characters are entered. ASCII stays 0 here, as if missing, so
            // FromUtf8 has to copy bytes below 0x80 before it looks anything up. Zero can serve as
            // the "lacks it" mark because stored values start at 0x80.
            for (int i = 0; i < 128; ++i)
                m[high[i]] = static_cast<unsigned char>(0x80 + i);
        }
    }
};

const ReverseMaps& Reverse()
{
    static const ReverseMaps maps;
    return maps;
}

bool IsKnownPage(int page) { return page >= kCodePageWindows1250 && page <= kCodePageMazovia; }

thread_local TextCoding tCoding = TextCoding::None;

// Walks the text by code point. With the flag set, blanks, punctuation and foreign letters vanish,
// so "Żuk 5!" becomes "Zuk5"; without it they are copied in their original bytes.
std::string FoldLetters(const std::string& text, bool onlyLettersAndDigits)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t len = utf8::Decode(text, i, cp);
        if (len == 0) {
            // Not a character: kept byte by byte unless only letters are wanted.
            if (!onlyLettersAndDigits)
                out += text[i];
            // Advance by a single byte so that decoding can pick up again at the next valid
            // character; without this step the loop would never end.
            ++i;
            continue;
        }
        // A zero result means the code point has no plain form, and the later branches decide
        // whether it is kept.
        if (const char plain = polish::Plain(cp)) {
            out += plain;
        } else if (!onlyLettersAndDigits) {
            out.append(text, i, len);
        } else if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) {
            out += static_cast<char>(cp);
        }
        i += len;
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::string ConvertPolishLetters(const std::string& text, int fromPage, int toPage)
{
    if (fromPage == toPage || !IsKnownPage(fromPage) || !IsKnownPage(toPage))
        return text;
    // The page check above keeps both indexes within 0 to 3. Each byte is replaced by exactly one
    // byte, so the length never changes.
    const auto& m = Letters().map[fromPage - 1][toPage - 1];
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(m[static_cast<unsigned char>(c)]);
    return out;
}

std::string ToUtf8(const std::string& bytes, int page)
{
    if (!IsKnownPage(page))
        return bytes;
    // Bytes below 0x80 are the same in UTF-8 and are copied directly; the table covers only the
    // upper half, hence the index b - 0x80.
    const auto& high = Forward().map[page - 1];
    // Every byte gives at most 3 bytes of UTF-8: write into room made ahead.
    std::string out(bytes.size() * 3, '\0');
    char* w = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            *w++ = c;
        } else {
            const Utf8Char& u = high[b - 0x80];
            for (unsigned char k = 0; k < u.length; ++k)
                *w++ = u.bytes[k];
        }
    }
    // Cut the buffer back to what was written; otherwise the result would end in zero bytes.
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

std::string FromUtf8(const std::string& text, int page)
{
    if (!IsKnownPage(page))
        return text;
    const auto& m = *Reverse().map[page - 1];
    // Each step consumes at least one input byte and writes exactly one, so the input length is
    // always enough room.
    std::string out(text.size(), '\0');
    char* w = out.data();
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            *w++ = static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = utf8::Decode(text, i, cp);
        if (len == 0) {
            *w++ = '?';
            ++i;
            continue;
        }
        // The range test comes first because the map ends at 0xFFFF; an emoji, for example, lies
        // above it and becomes "?".
        const unsigned char mapped = cp < 0x10000 ? m[cp] : 0;
        *w++ = mapped != 0 ? static_cast<char>(mapped) : '?';
        i += len;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

TextCoding CurrentTextCoding() { return tCoding; }

void SetCurrentTextCoding(TextCoding coding) { tCoding = coding; }

// Surrounding blanks and tabs are ignored and ASCII case does not matter, so " dos" selects DOS
// 852. An empty or blank name gives None.
TextCoding TextCodingFromName(const std::string& name)
{
    std::size_t b = 0;
    std::size_t e = name.size();
    while (b < e && (name[b] == ' ' || name[b] == '\t'))
        ++b;
    while (e > b && (name[e - 1] == ' ' || name[e - 1] == '\t'))
        --e;
    std::string upper = name.substr(b, e - b);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper == "DOS" ? TextCoding::Dos852 : TextCoding::None;
}

// The old value is saved in the initialiser list, before the body overwrites it.
ScopedTextCoding::ScopedTextCoding(TextCoding coding) : previous_(tCoding) { tCoding = coding; }

// Restores the setting of the thread that runs the destructor, so a scope must end on the thread
// that opened it, and nested scopes must end in reverse order.
ScopedTextCoding::~ScopedTextCoding() { tCoding = previous_; }

std::string TranslateDOS852(const std::string& text, bool toDOS, bool always)
{
    // With always set, the thread's setting is not consulted.
    if (!always && tCoding != TextCoding::Dos852)
        return text;
    return toDOS ? FromUtf8(text, kCodePageDos852) : ToUtf8(text, kCodePageDos852);
}

std::string FoldPolishLetters(const std::string& text, bool onlyLettersAndDigits)
{
    return FoldLetters(text, onlyLettersAndDigits);
}

std::string PlainLatinLetters(const std::string& text) { return FoldLetters(text, false); }

// Single left-to-right pass: "&#261;" and "&#x105;" both give ą, while "&#65;" disappears. The
// output is not scanned again, so a decoded letter cannot become part of another reference.
std::string DecodePolishCharRefs(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (text[i] != '&' || i + 1 >= n || text[i + 1] != '#') {
            out += text[i++];
            continue;
        }
        // "&#" digits ";" or "&#x" hex digits ";"; anything else is plain text.
        std::size_t j = i + 2;
        const bool hex = j < n && (text[j] == 'x' || text[j] == 'X');
        if (hex)
            ++j;
        const std::size_t digitsFrom = j;
        while (j < n && (hex ? IsHexDigit(text[j]) : IsDigit(text[j])))
            ++j;
        // Only the "&" is emitted and scanning resumes right behind it, so a valid reference
        // inside the failed stretch is still found: "&#1&#261;" gives "&#1ą".
        if (j == digitsFrom || j >= n || text[j] != ';') {
            out += text[i++];
            continue;
        }
        std::size_t first = digitsFrom;
        // Leading zeros must not count towards the length limit below, so "&#0000000261;" is read
        // as 261. One digit is always left, because std::stoul throws on empty text.
        while (first + 1 < j && text[first] == '0')
            ++first;
        const std::string digits = text.substr(first, j - first);
        // Long digit runs are no Polish letter; avoid overflow on them.
        char32_t cp = 0;
        // Seven digits reach at most 9999999 in decimal or 0xFFFFFFF in hex, which both fit 32
        // bits. Longer runs leave cp at 0.
        if (digits.size() <= 7)
            cp = static_cast<char32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
        if (polish::Find(cp))
            utf8::Append(out, cp);
        i = j + 1;
    }
    return out;
}

} // namespace qel
