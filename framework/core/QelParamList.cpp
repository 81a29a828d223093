/*
 * Keeps a parameter text of "[section]" headers and "name=value" lines as one byte buffer with the
 * lines back to back, plus an array of line end offsets. Parsing fills that store once, then lays
 * each section over it as the index of its header line and a count of lines. Lookups scan the
 * lines in place and compare names trimmed and without regard to case. An edit inside a section
 * goes through Splice, which changes the shared store, then the section's count, then the header
 * indexes of the sections below. Views into the store therefore hold only until the next edit.
 */
#include "QelParamList.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelNumbers.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace qel {

namespace {

// CR and LF are not blanks here, so Trim leaves them alone; IsBlankLine accepts them in addition.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the caller's bytes, empty when the text holds only blanks. Nothing is
// copied, so the result lives no longer than the source.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsBlankLine(std::string_view line)
{
    for (char c : line)
        if (!IsBlank(c) && c != '\r' && c != '\n')
            return false;
    return true;
}

// Upper case of the character at text[i] (ASCII, or a Polish letter in
// UTF-8); returns its byte length and puts the bytes in `a` and `b`.
std::size_t FoldAt(std::string_view text, std::size_t i, unsigned char& a, unsigned char& b)
{
    // `b` is written only when 2 is returned, so callers must look at the width before using it.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
        a = static_cast<unsigned char>(c - 'a' + 'A');
        return 1;
    }
    // A lead byte that is the last byte of the text has no partner and falls through to the
    // one-byte case, which keeps the read at i + 1 inside the text.
    if ((c == 0xC3 || c == 0xC4 || c == 0xC5) && i + 1 < text.size()) {
        const auto n = static_cast<unsigned char>(text[i + 1]);
        // A pair that is not in the lists below stays as it is. For example ą, bytes C4 85,
        // becomes C4 84, while C4 86 (already upper case) is returned unchanged.
        unsigned char upper = n;
        if (c == 0xC3 && n == 0xB3)
            upper = 0x93;                                     // ó
        else if (c == 0xC4 && (n == 0x85 || n == 0x87 || n == 0x99))
            upper = static_cast<unsigned char>(n - 1);        // ą ć ę
        else if (c == 0xC5 && (n == 0x82 || n == 0x84 || n == 0x9B || n == 0xBA || n == 0xBC))
            upper = static_cast<unsigned char>(n - 1);        // ł ń ś ź ż
        a = c;
        b = upper;
        return 2;
    }
    a = c;
    return 1;
}

// Upper case of ASCII and of the Polish letters in UTF-8, appended to `out`.
void AppendFolded(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        unsigned char a = 0, b = 0;
        const std::size_t width = FoldAt(text, i, a, b);
        out += static_cast<char>(a);
        if (width == 2)
            out += static_cast<char>(b);
        i += width;
    }
}

// This is the form the comparisons expect as their `folded` argument: trimmed first, then upper
// case, with the same byte length as the trimmed name.
std::string Fold(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    AppendFolded(out, Trim(name));
    return out;
}

// Compares a raw name with a folded one without building a string each time.
bool SameName(std::string_view raw, const std::string& folded)
{
    // Only `raw` is trimmed and folded here; `folded` must already come from Fold, or equal names
    // will not match.
    raw = Trim(raw);
    if (raw.size() != folded.size())
        return false;   // folding keeps the byte length
    for (std::size_t i = 0; i < raw.size();) {
        unsigned char a = 0, b = 0;
        const std::size_t width = FoldAt(raw, i, a, b);
        // Reading folded[i + 1] stays in range: both sizes are equal, and a width of 2 means that
        // i + 1 exists in `raw`.
        if (static_cast<unsigned char>(folded[i]) != a ||
            (width == 2 && static_cast<unsigned char>(folded[i + 1]) != b))
            return false;
        i += width;
    }
    return true;
}

// FNV-1a of the trimmed name's folded form (folding twice changes nothing,
// so a folded name hashes like its raw form).
std::uint32_t NameHash(std::string_view raw)
{
    // Must trim and fold exactly as SameName does. If names that SameName treats as equal hashed
    // differently, IsNamed would reject them before comparing the text.
    raw = Trim(raw);
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    for (std::size_t i = 0; i < raw.size();) {
        unsigned char a = 0, b = 0;
        const std::size_t width = FoldAt(raw, i, a, b);
        mix(a);
        if (width == 2)
            mix(b);
        i += width;
    }
    return hash;
}

// Calls `visit(line)` for every line of the text (any line end); returns the
// first line end met and whether the text ends with one.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit, std::string* firstBreak = nullptr,
                 bool* endsWithBreak = nullptr)
{
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // The visitor gets the line without its line end. An empty line between two breaks is
        // passed on as an empty view.
        visit(text.substr(start, i - start));
        std::size_t width = 1;
        // Two equal characters are two line ends, two different ones are a single end: "a\n\nb"
        // gives "a", "" and "b", while "a\r\nb" gives "a" and "b".
        if (i + 1 < text.size() && text[i + 1] != c && (text[i + 1] == '\r' || text[i + 1] == '\n'))
            width = 2;   // CR LF or LF CR
        // The string must be empty on entry; once it holds a break, later ones no longer change
        // it.
        if (firstBreak && firstBreak->empty())
            *firstBreak = std::string(text.substr(i, width));
        i += width;
        start = i;
    }
    // Text after the last break counts as a line only if there is some, so "a\n" is one line and
    // not two.
    if (start < text.size())
        visit(text.substr(start));
    if (endsWithBreak)
        *endsWithBreak = !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

// Line breaks inside one value or name would start new lines of the text.
std::string OneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

bool ParseHeader(std::string_view line, std::string_view& name)
{
    // The size test also keeps front() and back() from being called on an empty view. "[]" is a
    // valid header with an empty name, and `name` is written only on success.
    const std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    name = Trim(t.substr(1, t.size() - 2));
    return true;
}

// Gives an empty name when the line is not a header, because `name` then keeps its initial state.
std::string_view HeaderName(std::string_view header)
{
    std::string_view name;
    ParseHeader(header, name);
    return name;
}

// Splits a key line at its first "="; false for a line without one.
bool SplitKeyLine(std::string_view line, std::string_view& name, std::string_view& value)
{
    // Later "=" characters belong to the value: "a=b=c" splits into "a" and "b=c". Neither part is
    // trimmed, and on false the outputs are left untouched.
    const std::size_t pos = line.find('=');
    if (pos == std::string_view::npos)
        return false;
    name = line.substr(0, pos);
    value = line.substr(pos + 1);
    return true;
}

std::string FormatFloat(double value) { return FloatToText(value); }

// A memo addressed by section and key lives in a section of its own: " Notes " with key "Body"
// gives "Notes.Body".
std::string MemoSectionName(std::string_view section, std::string_view key)
{
    std::string name(Trim(section));
    name += '.';
    name += Trim(key);
    return name;
}

// The text cut into lines, each with `prefix` put before it.
ParamLineStore LinesOf(std::string_view text, std::string_view prefix = {})
{
    std::string joined;
    std::size_t count = 0;
    // The first pass only counts lines, so that the reserve covers the text plus one prefix and
    // one break per line.
    ForEachLine(text, [&](std::string_view) { ++count; });
    joined.reserve(text.size() + count * (prefix.size() + 1));
    ForEachLine(text, [&](std::string_view line) {
        joined += prefix;
        joined += line;
        // The break after each line, even an empty or last one, is what lets Assign cut the joined
        // text into the same lines again.
        joined += '\n';
    });
    ParamLineStore lines;
    lines.Assign(std::move(joined), nullptr, nullptr);
    return lines;
}


} // namespace

// ---------------------------------------------------------------------------

std::string_view ParamLineStore::At(std::size_t index) const
{
    const std::size_t begin = Begin(index);
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

void ParamLineStore::Clear()
{
    bytes_ = std::string();
    ends_ = std::vector<std::uint32_t>();
}

void ParamLineStore::Assign(std::string&& text, std::string* firstBreak, bool* endsWithBreak)
{
    // Offsets are kept in 32 bits, so a longer text is refused, before the stored lines are
    // touched.
    if (text.size() > UINT32_MAX)
        throw std::length_error("Tekst parametrów jest za duży");
    std::size_t count = 0;
    ForEachLine(text, [&](std::string_view) { ++count; });
    std::vector<std::uint32_t> ends;
    ends.reserve(count);
    // Each line moves left over the line ends before it: the text becomes
    // the lines back to back in its own buffer.
    std::size_t write = 0;
    // The text is scanned while it is being compacted. This works because `write` never passes the
    // start of the line being moved, so the bytes from its line end onwards, which the scan has
    // yet to read, are still intact.
    const char* base = text.data();
    ForEachLine(
        text,
        [&](std::string_view line) {
            const std::size_t from = static_cast<std::size_t>(line.data() - base);
            // Source and target can overlap when a line is longer than the gap before it, hence
            // memmove and not memcpy.
            if (from != write && !line.empty())
                std::memmove(text.data() + write, text.data() + from, line.size());
            write += line.size();
            ends.push_back(static_cast<std::uint32_t>(write));
        },
        firstBreak, endsWithBreak);
    text.resize(write);
    // Line ends are dropped: give back what they took when it is much.
    if (text.capacity() > write + write / 4 + 64)
        text.shrink_to_fit();
    bytes_ = std::move(text);
    ends_ = std::move(ends);
}

// The string is taken as one line and is not searched for line ends. An empty string gives one
// empty line, unlike a default store, which has no lines at all.
ParamLineStore ParamLineStore::Single(std::string line)
{
    if (line.size() > UINT32_MAX)
        throw std::length_error("Tekst parametrów jest za duży");
    ParamLineStore store;
    // The size has to be recorded before the string is moved away.
    store.ends_.push_back(static_cast<std::uint32_t>(line.size()));
    store.bytes_ = std::move(line);
    return store;
}

void ParamLineStore::Replace(std::size_t first, std::size_t count, const ParamLineStore& with)
{
    // Both arguments are clamped to the store: a `first` past the end turns the call into an
    // append, and a `count` that is too large stops at the last line.
    if (first > Count())
        first = Count();
    if (count > Count() - first)
        count = Count() - first;
    const std::size_t begin = Begin(first);
    const std::size_t end = Begin(first + count);
    const std::size_t added = with.bytes_.size();
    // Checked before the first change, so the store is still whole when this throws.
    if (bytes_.size() - (end - begin) + added > UINT32_MAX)
        throw std::length_error("Tekst parametrów jest za duży");
    bytes_.replace(begin, end - begin, with.bytes_);
    // Signed, because the store can shrink. Replacing "c" in "ab", "c", "d" (ends 2, 3, 4) with
    // "xyz" gives a delta of 2, an inserted end of 2 + 3 = 5, and a last end of 4 + 2 = 6.
    const long long delta = static_cast<long long>(added) - static_cast<long long>(end - begin);
    std::vector<std::uint32_t> inserted;
    inserted.reserve(with.ends_.size());
    for (std::uint32_t e : with.ends_)
        inserted.push_back(static_cast<std::uint32_t>(begin + e));
    ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(first),
                ends_.begin() + static_cast<std::ptrdiff_t>(first + count));
    ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(first), inserted.begin(), inserted.end());
    for (std::size_t i = first + inserted.size(); i < ends_.size(); ++i)
        ends_[i] = static_cast<std::uint32_t>(static_cast<long long>(ends_[i]) + delta);
}

// ---------------------------------------------------------------------------

std::string_view ParamSection::Header() const { return owner_->lines_.At(header_); }

std::string_view ParamSection::Line(std::size_t index) const { return owner_->lines_.At(header_ + 1 + index); }

std::string ParamSection::Name() const { return std::string(HeaderName(Header())); }

// Returns a copy that survives later edits. An index out of range gives an empty string, which
// looks the same as an empty line.
std::string ParamSection::Get(int index) const
{
    if (index < 0 || index >= Count())
        return std::string();
    return std::string(Line(static_cast<std::size_t>(index)));
}

std::vector<std::string> ParamSection::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i)
        lines.emplace_back(Line(i));
    return lines;
}

// `first` and `count` must lie within this section, since Replace clamps to the whole store and
// not to the section. The store is changed first: if it throws, the count and the header indexes
// still match the lines.
void ParamSection::Splice(std::size_t first, std::size_t count, const ParamLineStore& lines)
{
    owner_->lines_.Replace(header_ + 1 + first, count, lines);
    const long long delta = static_cast<long long>(lines.Count()) - static_cast<long long>(count);
    count_ = static_cast<std::uint32_t>(static_cast<long long>(count_) + delta);
    owner_->Shift(*this, delta);
}

void ParamSection::Add(std::string line) { Splice(count_, 0, ParamLineStore::Single(std::move(line))); }

// An index out of range is moved to the nearest end here, whereas Put and Delete ignore such an
// index.
void ParamSection::Insert(int index, std::string line)
{
    if (index < 0)
        index = 0;
    if (index > Count())
        index = Count();
    Splice(static_cast<std::size_t>(index), 0, ParamLineStore::Single(std::move(line)));
}

void ParamSection::Put(int index, std::string line)
{
    if (index >= 0 && index < Count())
        Splice(static_cast<std::size_t>(index), 1, ParamLineStore::Single(std::move(line)));
}

void ParamSection::Delete(int index)
{
    if (index >= 0 && index < Count())
        Splice(static_cast<std::size_t>(index), 1, ParamLineStore());
}

// The header line stays, so the section remains in the list with no lines.
void ParamSection::Clear() { Splice(0, count_, ParamLineStore()); }

std::string ParamSection::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < count_; ++i) {
        if (i > 0)
            text += '\n';
        text += Line(i);
    }
    return text;
}

void ParamSection::SetText(std::string_view text) { Splice(0, count_, LinesOf(text)); }

// Gives the first match; lines without "=" are passed over. The key is folded once, outside the
// loop.
int ParamSection::IndexOfName(std::string_view key) const
{
    const std::string folded = Fold(key);
    for (std::size_t i = 0; i < count_; ++i) {
        std::string_view name, value;
        if (SplitKeyLine(Line(i), name, value) && SameName(name, folded))
            return static_cast<int>(i);
    }
    return -1;
}

std::string ParamSection::Names(int index) const
{
    std::string_view name, value;
    if (index < 0 || index >= Count() || !SplitKeyLine(Line(static_cast<std::size_t>(index)), name, value))
        return std::string();
    return std::string(Trim(name));
}

// The value keeps its blanks, while Names trims: for "a = b" the name is "a" and the value is "
// b".
std::string ParamSection::ValueFromIndex(int index) const
{
    std::string_view name, value;
    if (index < 0 || index >= Count() || !SplitKeyLine(Line(static_cast<std::size_t>(index)), name, value))
        return std::string();
    return std::string(value);
}

// A missing key gives index -1, which ValueFromIndex answers with an empty string.
std::string ParamSection::Values(std::string_view key) const { return ValueFromIndex(IndexOfName(key)); }

namespace {

// New keys go before the blank lines that close a section.
void AddKeyLine(ParamSection& section, std::string line)
{
    // With lines "a=1" and "", the scan stops at 1, so "b=2" lands between them and the blank line
    // still closes the section.
    int pos = section.Count();
    while (pos > 0 && IsBlankLine(section.Get(pos - 1)))
        --pos;
    section.Insert(pos, std::move(line));
}

} // namespace

// ---------------------------------------------------------------------------

TQelParamList::TQelParamList(const TQelParamList& other)
    : lines_(other.lines_), lineBreak_(other.lineBreak_), trailingBreak_(other.trailingBreak_)
{
    // Sections are rebuilt one by one because each must point at this list. Walking order_ leaves
    // behind deleted sections that are still in the other pool, so places are numbered anew;
    // header indexes stay valid because the lines are copied whole.
    order_.reserve(other.order_.size());
    for (const SectionEntry& entry : other.order_) {
        const ParamSection& s = other.pool_[entry.place];
        ParamSection& copy = pool_.emplace_back(ParamSection::Key{}, this, s.header_);
        copy.count_ = s.count_;
        order_.push_back({static_cast<std::uint32_t>(pool_.size() - 1), entry.hash});
    }
}

TQelParamList& TQelParamList::operator=(const TQelParamList& other)
{
    if (this != &other) {
        // The copy is complete before this list changes, so a failed allocation leaves the old
        // content in place.
        TQelParamList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TQelParamList::TQelParamList(TQelParamList&& other) noexcept
    : lines_(std::move(other.lines_)), pool_(std::move(other.pool_)), order_(std::move(other.order_)),
      lineBreak_(std::move(other.lineBreak_)), trailingBreak_(other.trailingBreak_)
{
    // Until this runs, the moved sections still point at `other` and would read their lines from
    // the wrong store. Clearing `other` afterwards leaves it a usable empty list.
    AdoptSections();
    other.ClearAll();
}

TQelParamList& TQelParamList::operator=(TQelParamList&& other) noexcept
{
    if (this != &other) {
        lines_ = std::move(other.lines_);
        pool_ = std::move(other.pool_);
        order_ = std::move(other.order_);
        lineBreak_ = std::move(other.lineBreak_);
        trailingBreak_ = other.trailingBreak_;
        AdoptSections();
        other.ClearAll();
    }
    return *this;
}

// Moved sections keep their addresses but must point at their new list.
void TQelParamList::AdoptSections()
{
    for (ParamSection& s : pool_)
        s.owner_ = this;
}

void TQelParamList::Shift(const ParamSection& section, long long delta)
{
    if (delta == 0)
        return;
    // Only sections in order_ are visited, not deleted ones left in the pool. With headers at 0, 3
    // and 7, adding two lines to the section at 3 moves just the last one, to 9.
    for (const SectionEntry& entry : order_) {
        ParamSection& s = pool_[entry.place];
        if (s.header_ > section.header_)
            s.header_ = static_cast<std::uint32_t>(static_cast<long long>(s.header_) + delta);
    }
}

std::size_t TQelParamList::MemoryBytes() const
{
    return lines_.Bytes() + pool_.size() * sizeof(ParamSection) + order_.capacity() * sizeof(SectionEntry);
}

void TQelParamList::ClearAll()
{
    lines_.Clear();
    pool_.clear();
    order_ = std::vector<SectionEntry>();
    // These defaults apply to a list built from nothing and to a parsed text that has no line end
    // to take over.
    lineBreak_ = "\r\n";
    trailingBreak_ = true;
}

void TQelParamList::Parse(std::string&& text)
{
    ClearAll();
    std::string firstBreak;
    bool endsWithBreak = false;
    // The old content is already gone at this point, so if Assign throws, the list stays empty.
    lines_.Assign(std::move(text), &firstBreak, &endsWithBreak);
    // The first line end found is used for the whole text when it is written, so mixed line ends
    // come out uniform.
    if (!firstBreak.empty())
        lineBreak_ = firstBreak;
    // An empty text counts as ending with a break, so lines added to it later are written with a
    // closing one.
    trailingBreak_ = lines_.Count() == 0 || endsWithBreak;
    std::string_view name;
    std::size_t headers = 0;
    for (std::size_t i = 0; i < lines_.Count(); ++i)
        if (ParseHeader(lines_.At(i), name))
            ++headers;
    order_.reserve(headers);
    ParamSection* current = nullptr;
    for (std::size_t i = 0; i < lines_.Count(); ++i) {
        if (ParseHeader(lines_.At(i), name)) {
            current = &pool_.emplace_back(ParamSection::Key{}, this, static_cast<std::uint32_t>(i));
            order_.push_back({static_cast<std::uint32_t>(pool_.size() - 1), NameHash(name)});
        } else if (current) {
            // Lines above the first header belong to no section. They stay in the store and are
            // written back, but no lookup by section reaches them.
            ++current->count_;
        }
    }
}

void TQelParamList::SetParamText(std::string_view text) { Parse(std::string(text)); }

std::string TQelParamList::GetParamText() const
{
    const std::size_t count = lines_.Count();
    // Without this, an empty list with trailingBreak_ set would be written as a lone line break.
    if (count == 0)
        return std::string();
    std::string text;
    text.reserve(lines_.Bytes() + count * lineBreak_.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += lineBreak_;
        text += lines_.At(i);
    }
    if (trailingBreak_)
        text += lineBreak_;
    return text;
}

bool TQelParamList::ReadFromFile(const std::string& fileName, bool clearFirst, std::uint64_t maxBytes)
{
    if (clearFirst)
        ClearAll();
    std::string text;
    try {
        text = ReadFileBytes(fileName, maxBytes);
    } catch (const Error&) {
        return false;
    }
    if (text.find('\0') != std::string::npos)
        return false;   // not a text file
    // A UTF-8 byte order mark would stand before the "[" of a header on the first line, and
    // ParseHeader would not recognise it.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    if (clearFirst) {
        Parse(std::move(text));
    } else {
        TQelParamList other;
        other.Parse(std::move(text));
        MergeFrom(other);
    }
    return true;
}

bool TQelParamList::WriteToFile(const std::string& fileName) const
{
    if (fileName.empty())
        return false;
    try {
        WriteFileBytes(fileName, GetParamText());
    } catch (const Error&) {
        return false;
    }
    return true;
}

void TQelParamList::MergeFrom(const TQelParamList& other)
{
    // Only sections are walked, so lines above the first header of `other` are not merged.
    for (const SectionEntry& entry : other.order_) {
        const ParamSection& s = other.pool_[entry.place];
        ParamSection& target = GetSection(s.Name());
        for (std::size_t i = 0; i < s.count_; ++i) {
            const std::string_view line = s.Line(i);
            std::string_view name, value;
            if (SplitKeyLine(line, name, value)) {
                const int index = target.IndexOfName(name);
                if (index >= 0) {
                    // The whole line is replaced, so the incoming spelling wins: "a=1" merged with
                    // "A=2" becomes "A=2" at the same position.
                    target.Put(index, std::string(line));
                    continue;
                }
                AddKeyLine(target, std::string(line));
                continue;
            }
            // Lines without "=" have no name to match, so they are appended with no search for an
            // equal line.
            target.Add(std::string(line));
        }
    }
}

// at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned number
// and is caught the same way.
ParamSection& TQelParamList::Get(int index) { return pool_[order_.at(static_cast<std::size_t>(index)).place]; }

const ParamSection& TQelParamList::Get(int index) const
{
    return pool_[order_.at(static_cast<std::size_t>(index)).place];
}

bool TQelParamList::IsNamed(const SectionEntry& entry, std::uint32_t hash, const std::string& folded) const
{
    // The hash is a quick filter that spares most text comparisons. Two different names can share
    // a hash, so SameName still decides. `hash` and `folded` must come from the same name.
    return entry.hash == hash && SameName(HeaderName(pool_[entry.place].Header()), folded);
}

std::string TQelParamList::SectionName(int index) const
{
    if (index < 0 || index >= Count())
        return std::string();
    return Get(index).Name();
}

int TQelParamList::IndexOf(std::string_view section) const
{
    const std::string folded = Fold(section);
    const std::uint32_t hash = NameHash(folded);
    // The result is a position in order_, not a place in the pool; the two drift apart once a
    // section has been deleted.
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (IsNamed(order_[i], hash, folded))
            return static_cast<int>(i);
    return -1;
}

ParamSection* TQelParamList::Find(std::string_view section)
{
    const int index = IndexOf(section);
    return index < 0 ? nullptr : &Get(index);
}

const ParamSection* TQelParamList::Find(std::string_view section) const
{
    const int index = IndexOf(section);
    return index < 0 ? nullptr : &Get(index);
}

ParamSection& TQelParamList::Append(std::string_view section)
{
    // Taken before the store grows, since it becomes the index of the new header line.
    const std::size_t at = lines_.Count();
    const std::string name = OneLine(Trim(section));
    lines_.Replace(at, 0, ParamLineStore::Single("[" + name + "]"));
    ParamSection& s = pool_.emplace_back(ParamSection::Key{}, this, static_cast<std::uint32_t>(at));
    order_.push_back({static_cast<std::uint32_t>(pool_.size() - 1), NameHash(name)});
    return s;
}

ParamSection& TQelParamList::GetSection(std::string_view section)
{
    if (ParamSection* found = Find(section))
        return *found;
    return Append(section);
}

const ParamSection* TQelParamList::FindSection(std::string_view section) const { return Find(section); }

bool TQelParamList::IsSection(std::string_view section) const { return IndexOf(section) >= 0; }

void TQelParamList::DelSection(std::string_view section)
{
    const std::string folded = Fold(section);
    const std::uint32_t hash = NameHash(folded);
    // Deletes every section of that name. Going backwards means an erase does not move the entries
    // still to be visited.
    for (std::size_t i = order_.size(); i-- > 0;) {
        if (!IsNamed(order_[i], hash, folded))
            continue;
        ParamSection& s = pool_[order_[i].place];
        const std::size_t removed = std::size_t{s.count_} + 1;
        lines_.Replace(s.header_, removed, ParamLineStore());
        // Relies on order_ following the order of the lines, so that all later entries lie below.
        // With headers at 0, 3 and 7, deleting the section at 3 removes its 3 lines and header,
        // and 7 becomes 3.
        for (std::size_t k = i + 1; k < order_.size(); ++k)
            pool_[order_[k].place].header_ -= static_cast<std::uint32_t>(removed);
        // The object stays in the pool, because entries in order_ refer to pool places by number
        // and removing one would shift the others.
        s.count_ = 0;
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool TQelParamList::FindValue(std::string_view section, std::string_view key, std::string_view& value) const
{
    // A section written twice is read as one: the first that holds the key.
    const std::string foldedSection = Fold(section);
    const std::uint32_t hash = NameHash(foldedSection);
    const std::string foldedKey = Fold(key);
    for (const SectionEntry& entry : order_) {
        if (!IsNamed(entry, hash, foldedSection))
            continue;
        const ParamSection& s = pool_[entry.place];
        for (std::size_t i = 0; i < s.count_; ++i) {
            std::string_view name;
            // `value` is overwritten by each line that splits, even one with another name, so it
            // means something only when true is returned. It is a view into the store.
            if (SplitKeyLine(s.Line(i), name, value) && SameName(name, foldedKey))
                return true;
        }
    }
    return false;
}

bool TQelParamList::IsKey(std::string_view section, std::string_view key) const
{
    std::string_view value;
    return FindValue(section, key, value);
}

std::string TQelParamList::ReadAsString(std::string_view section, std::string_view key,
                                        const std::string& defaultValue) const
{
    std::string_view value;
    if (!FindValue(section, key, value))
        return defaultValue;
    return std::string(value);
}

int TQelParamList::ReadAsInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    std::string_view value;
    long long number = 0;
    // The tests run left to right, so `number` is looked at only after a successful parse. A value
    // outside the range of int gives the default and is not cut down to fit.
    if (!FindValue(section, key, value) || !TryParseInteger(value, number) || number < INT_MIN || number > INT_MAX)
        return defaultValue;
    return static_cast<int>(number);
}

double TQelParamList::ReadAsFloat(std::string_view section, std::string_view key, double defaultValue) const
{
    std::string_view value;
    if (!FindValue(section, key, value))
        return defaultValue;
    return ParseFloatDef(value, defaultValue);
}

bool TQelParamList::ReadAsBoolean(std::string_view section, std::string_view key, bool defaultValue) const
{
    std::string_view value;
    if (!FindValue(section, key, value))
        return defaultValue;
    // Fold trims as well, so " tak " is read as true. Any other word, such as "1", gives the
    // default.
    const std::string word = Fold(value);
    if (word == "TRUE" || word == "T" || word == "TAK")
        return true;
    if (word == "FALSE" || word == "F" || word == "N" || word == "NIE")
        return false;
    return defaultValue;
}

TDateTime TQelParamList::ReadAsDate(std::string_view section, std::string_view key, TDateTime defaultValue) const
{
    std::string_view value;
    double number = 0;
    // The default is returned as passed; only a number found in the text goes through DateOf.
    if (!FindValue(section, key, value) || !TryParseFloat(value, number))
        return defaultValue;
    return DateOf(number);
}

TDateTime TQelParamList::ReadAsDateTime(std::string_view section, std::string_view key,
                                        TDateTime defaultValue) const
{
    return ReadAsFloat(section, key, defaultValue);
}

std::string TQelParamList::ReadAsMemo(std::string_view section) const
{
    const ParamSection* s = Find(section);
    if (!s)
        return std::string();
    // Blank lines that only separate sections must not keep the dots.
    std::size_t count = s->count_;
    while (count > 0 && IsBlankLine(s->Line(count - 1)))
        --count;
    // Dots are removed only if every line kept starts with one; otherwise the lines are returned
    // as they stand. ".a", ".", ".b", "" reads as "a", an empty line and "b".
    bool dotted = count > 0;
    for (std::size_t i = 0; i < count && dotted; ++i) {
        const std::string_view line = s->Line(i);
        dotted = !line.empty() && line.front() == '.';
    }
    if (dotted)
        while (count > 0 && IsBlankLine(s->Line(count - 1).substr(1)))
            --count;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text += '\n';
        text += s->Line(i).substr(dotted ? 1 : 0);
    }
    return text;
}

std::string TQelParamList::ReadAsMemo(std::string_view section, std::string_view key) const
{
    return ReadAsMemo(MemoSectionName(section, key));
}

void TQelParamList::WriteAsString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string foldedSection = Fold(section);
    const std::uint32_t hash = NameHash(foldedSection);
    const std::string cleanKey = OneLine(Trim(key));
    const std::string foldedKey = Fold(cleanKey);
    const std::string cleanValue = OneLine(value);
    // Writing a blank value removes the key, in all sections of that name and with all its
    // duplicates, so that no later copy shows through in FindValue. No section is created for it.
    if (Trim(cleanValue).empty()) {
        for (const SectionEntry& entry : order_) {
            if (!IsNamed(entry, hash, foldedSection))
                continue;
            ParamSection& s = pool_[entry.place];
            // The index is looked up again after each deletion because the lines below have moved
            // up. Deleting lines does not alter order_, so the outer loop stays valid.
            for (int index; (index = s.IndexOfName(cleanKey)) >= 0;)
                s.Delete(index);
        }
        return;
    }
    // Searches in the same order as FindValue, so the line changed is the one that a read returns.
    for (const SectionEntry& entry : order_) {
        if (!IsNamed(entry, hash, foldedSection))
            continue;
        ParamSection& s = pool_[entry.place];
        const int index = s.IndexOfName(cleanKey);
        if (index >= 0) {
            std::string_view name, old;
            SplitKeyLine(s.Line(static_cast<std::size_t>(index)), name, old);
            // Keeps the spelling already in the text: writing 7 to "WIDTH" over "Width = 5" gives
            // "Width=7". `name` points into the store, so the new string is built before Put edits
            // it.
            s.Put(index, std::string(Trim(name)) + "=" + cleanValue);
            return;
        }
    }
    AddKeyLine(GetSection(section), cleanKey + "=" + cleanValue);
}

void TQelParamList::WriteAsInteger(std::string_view section, std::string_view key, long long value)
{
    WriteAsString(section, key, std::to_string(value));
}

void TQelParamList::WriteAsFloat(std::string_view section, std::string_view key, double value)
{
    WriteAsString(section, key, FormatFloat(value));
}

void TQelParamList::WriteAsBoolean(std::string_view section, std::string_view key, bool value)
{
    WriteAsString(section, key, value ? "T" : "F");
}

void TQelParamList::WriteAsDate(std::string_view section, std::string_view key, TDateTime value)
{
    WriteAsString(section, key, FormatFloat(DateOf(value)));
}

void TQelParamList::WriteAsDateTime(std::string_view section, std::string_view key, TDateTime value)
{
    WriteAsString(section, key, FormatFloat(value));
}

void TQelParamList::WriteAsMemo(std::string_view section, std::string_view text)
{
    // Trailing blank lines of the memo are not kept.
    std::size_t end = 0;
    ForEachLine(text, [&](std::string_view line) {
        // Ends up just past the last line that is not blank, without its break: for "a\n\nb\n\n"
        // it is 4, which keeps "a\n\nb".
        if (!IsBlankLine(line))
            end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
    });
    const std::string_view kept = text.substr(0, end);
    // A memo with only blank lines deletes its section, and ReadAsMemo then gives an empty string.
    if (kept.empty()) {
        DelSection(section);
        return;
    }
    ParamSection& s = GetSection(section);
    // Keep the blank lines that separate this section from the next one.
    std::size_t closing = 0;
    while (closing < s.count_ && IsBlankLine(s.Line(s.count_ - 1 - closing)))
        ++closing;
    // The dot in front keeps a memo line such as "[x]" from being taken for a header when the text
    // is parsed again, and ReadAsMemo removes it.
    s.Splice(0, s.count_ - closing, LinesOf(kept, "."));
}

void TQelParamList::WriteAsMemo(std::string_view section, std::string_view key, std::string_view text)
{
    WriteAsMemo(MemoSectionName(section, key), text);
}

std::string MergeChangedSections(std::string_view base, std::string_view edited, std::string_view current)
{
    // A three-way merge by section: what changed between `base` and `edited` is applied to
    // `current`, and the rest of `current` stays, including sections found only there. If both
    // sides changed a section, the edited lines win.
    const TQelParamList before(base);
    const TQelParamList after(edited);
    TQelParamList merged(current);
    std::vector<std::string> names;
    auto collect = [&names](const TQelParamList& list) {
        for (int i = 0; i < list.Count(); ++i) {
            const std::string name = list.SectionName(i);
            bool known = false;
            // Names are compared folded, so a section whose name differs only in case is handled
            // once.
            for (const std::string& n : names)
                known = known || Fold(n) == Fold(name);
            if (!known)
                names.push_back(name);
        }
    };
    collect(before);
    collect(after);
    for (const std::string& name : names) {
        const ParamSection* was = before.FindSection(name);
        const ParamSection* is = after.FindSection(name);
        // Equal lines on both sides mean no edit, so whatever `current` holds for this section is
        // kept, even if it is missing there.
        if (was && is && was->Lines() == is->Lines())
            continue;
        if (is) {
            ParamSection& section = merged.GetSection(name);
            section.Clear();
            for (std::string line : is->Lines())
                section.Add(std::move(line));
        } else
            merged.DelSection(name);
    }
    return merged.GetParamText();
}

} // namespace qel

