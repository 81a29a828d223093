#pragma once
// Parameter text: section lines ("[name]") each followed by key=value lines.
// The form of system.ini and of every parameter column of the database.
// Reading never fails: a missing section or key, or a value that does not
// convert, gives the caller's default. The original line order, unknown lines
// and untouched values are kept byte for byte.
// Const readers may run on several threads at once; writers need the list
// to themselves.
#include "QelDateTime.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class TQelParamList;

// Lines kept back to back in one buffer with four bytes of bookkeeping per
// line: a text of nothing but line breaks must not cost a string object per
// line (tens of bytes each).
class ParamLineStore {
public:
    std::size_t Count() const { return ends_.size(); }
    std::string_view At(std::size_t index) const;
    // Replaces `count` lines from `first` by the given ones.
    void Replace(std::size_t first, std::size_t count, const ParamLineStore& with);
    // One line as it stands (no splitting at line ends inside it).
    static ParamLineStore Single(std::string line);
    void Clear();
    // Takes the text and cuts it into lines in place (no second copy);
    // returns the first line break met and whether the text ends with one.
    void Assign(std::string&& text, std::string* firstBreak, bool* endsWithBreak);
    std::size_t Bytes() const { return bytes_.capacity() + ends_.capacity() * sizeof(std::uint32_t); }

private:
    std::size_t Begin(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
};

// The lines of one section, edited in place: changes show in the list that
// owns it. A reference stays valid until its section is deleted or the whole
// list is replaced (SetParamText, ReadFromFile, ClearAll, assignment).
class ParamSection {
    struct Key {
        explicit Key() = default;
    };

public:
    ParamSection(Key, TQelParamList* owner, std::uint32_t header) : owner_(owner), header_(header) {}
    // Not copyable: `auto s = list.GetSection(...)` would edit a detached copy.
    ParamSection(const ParamSection&) = delete;
    ParamSection& operator=(const ParamSection&) = delete;

    // The trimmed name of the header.
    std::string Name() const;

    int Count() const { return static_cast<int>(count_); }
    // The line at `index`; empty for an index out of range.
    std::string Get(int index) const;
    std::vector<std::string> Lines() const;

    void Add(std::string line);
    void Insert(int index, std::string line);
    void Put(int index, std::string line);
    void Delete(int index);
    void Clear();

    // Lines joined by "\n" (no trailing break); SetText splits at any line end
    // and replaces the whole section.
    std::string Text() const;
    void SetText(std::string_view text);

    // Key lines: the name before the first "=", trimmed, any letter case.
    int IndexOfName(std::string_view key) const;
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    // The value of the key, byte-exact; empty when missing.
    std::string Values(std::string_view key) const;

private:
    friend class TQelParamList;
    std::string_view Line(std::size_t index) const;
    std::string_view Header() const;
    // Replaces `count` of the section's lines from `first`.
    void Splice(std::size_t first, std::size_t count, const ParamLineStore& lines);

    TQelParamList* owner_;
    std::uint32_t header_;    // line number of the header in the owner's text
    std::uint32_t count_ = 0; // lines after the header
};

class TQelParamList {
public:
    TQelParamList() = default;
    explicit TQelParamList(std::string_view text) { SetParamText(text); }
    TQelParamList(const TQelParamList& other);
    TQelParamList& operator=(const TQelParamList& other);
    TQelParamList(TQelParamList&& other) noexcept;
    TQelParamList& operator=(TQelParamList&& other) noexcept;

    // Whole text. Accepts CR LF, LF, LF CR and CR line ends; the text is
    // written back with the line end it was read with (CR LF for a new list).
    void SetParamText(std::string_view text);
    std::string GetParamText() const;
    std::string ParamText() const { return GetParamText(); }
    void ClearAll();

    // File text is UTF-8; a leading byte-order mark is skipped. False (and,
    // with clearFirst, an empty list) when the file is missing, unreadable,
    // not a regular file, not a text (holds NUL bytes) or larger than
    // maxBytes. Without clearFirst the file's keys are merged into the list.
    // Memory stays within a few times the file's size whatever its shape.
    static constexpr std::uint64_t kMaxFileBytes = 64u * 1024u * 1024u;
    bool ReadFromFile(const std::string& fileName, bool clearFirst = true, std::uint64_t maxBytes = kMaxFileBytes);
    bool WriteToFile(const std::string& fileName) const;

    // Sections in text order.
    int Count() const { return static_cast<int>(order_.size()); }
    ParamSection& Get(int index);
    const ParamSection& Get(int index) const;
    std::string SectionName(int index) const;
    int IndexOf(std::string_view section) const;   // -1 when missing

    // The section, created empty at the end when missing.
    ParamSection& GetSection(std::string_view section);
    const ParamSection* FindSection(std::string_view section) const;
    bool IsSection(std::string_view section) const;
    void DelSection(std::string_view section);
    bool IsKey(std::string_view section, std::string_view key) const;

    std::string ReadAsString(std::string_view section, std::string_view key,
                             const std::string& defaultValue = std::string()) const;
    int ReadAsInteger(std::string_view section, std::string_view key, int defaultValue = 0) const;
    double ReadAsFloat(std::string_view section, std::string_view key, double defaultValue = 0) const;
    // "TRUE", "T", "TAK" / "FALSE", "F", "N", "NIE" in any letter case.
    bool ReadAsBoolean(std::string_view section, std::string_view key, bool defaultValue = false) const;
    // Stored as day numbers; ReadAsDate drops the time of day.
    TDateTime ReadAsDate(std::string_view section, std::string_view key, TDateTime defaultValue = 0) const;
    TDateTime ReadAsDateTime(std::string_view section, std::string_view key, TDateTime defaultValue = 0) const;

    // A whole section as a multi-line text joined by "\n"; trailing blank lines
    // dropped; when every line starts with "." the dots are removed. The
    // two-name form reads the memo of a key, kept as section "<section>.<key>".
    std::string ReadAsMemo(std::string_view section) const;
    std::string ReadAsMemo(std::string_view section, std::string_view key) const;

    // A blank value deletes the key. Line breaks inside a value would start new
    // lines of the text, so they are stored as blanks.
    void WriteAsString(std::string_view section, std::string_view key, std::string_view value);
    void WriteAsInteger(std::string_view section, std::string_view key, long long value);
    // Written with "," as the decimal mark, as the Polish locale writes it.
    void WriteAsFloat(std::string_view section, std::string_view key, double value);
    void WriteAsBoolean(std::string_view section, std::string_view key, bool value);   // "T" / "F"
    void WriteAsDate(std::string_view section, std::string_view key, TDateTime value);
    void WriteAsDateTime(std::string_view section, std::string_view key, TDateTime value);
    // Replaces the section by the text's lines, each prefixed "."; a blank
    // text deletes the section.
    void WriteAsMemo(std::string_view section, std::string_view text);
    void WriteAsMemo(std::string_view section, std::string_view key, std::string_view text);

    // Bytes held by the text and its bookkeeping (for the memory tests).
    std::size_t MemoryBytes() const;

private:
    friend class ParamSection;
    ParamSection* Find(std::string_view section);
    const ParamSection* Find(std::string_view section) const;
    ParamSection& Append(std::string_view section);
    // The key line of the first section of that name holding the key.
    bool FindValue(std::string_view section, std::string_view key, std::string_view& value) const;
    void MergeFrom(const TQelParamList& other);
    void Parse(std::string&& text);
    // Moves the headers of the sections after `section` by `delta` lines.
    void Shift(const ParamSection& section, long long delta);
    void AdoptSections();

    // Every line of the text in order: the lines before the first section,
    // then each section's header followed by its lines.
    ParamLineStore lines_;
    // A live section: its place in pool_ and a hash of its folded name, so a
    // lookup walks one small array instead of every header in the text.
    struct SectionEntry {
        std::uint32_t place;
        std::uint32_t hash;
    };
    std::deque<ParamSection> pool_;       // stable addresses; a deleted section's stays unused
    std::vector<SectionEntry> order_;     // live sections in text order
    bool IsNamed(const SectionEntry& entry, std::uint32_t hash, const std::string& folded) const;
    std::string lineBreak_ = "\r\n";
    bool trailingBreak_ = true;
};

// A three-way merge by section for a text edited while others may have
// saved it: every section that `edited` changed against `base` (added,
// altered or removed) is applied to `current`; every other section keeps
// what `current` holds.
std::string MergeChangedSections(std::string_view base, std::string_view edited, std::string_view current);

} // namespace qel
