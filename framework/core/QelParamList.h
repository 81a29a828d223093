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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The lines of one section, edited in place: changes show in the list that
// owns it. A reference stays valid until its section is deleted or the whole
// list is replaced (SetParamText, ReadFromFile, ClearAll).
class ParamSection {
public:
    // Not copyable: `auto s = list.GetSection(...)` would edit a detached copy.
    ParamSection(const ParamSection&) = delete;
    ParamSection& operator=(const ParamSection&) = delete;

    const std::string& Name() const { return name_; }

    int Count() const { return static_cast<int>(lines_.size()); }
    // The line at `index`; empty for an index out of range.
    const std::string& Get(int index) const;
    const std::vector<std::string>& Lines() const { return lines_; }

    void Add(std::string line);
    void Insert(int index, std::string line);
    void Put(int index, std::string line);
    void Delete(int index);
    void Clear() { lines_.clear(); }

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
    ParamSection(std::string name, std::string header);
    std::unique_ptr<ParamSection> Clone() const;

    std::string name_;     // trimmed name
    std::string header_;   // the header line as read, written back unchanged
    std::string folded_;   // lookup form of the name
    std::vector<std::string> lines_;
};

class TQelParamList {
public:
    TQelParamList() = default;
    explicit TQelParamList(std::string_view text) { SetParamText(text); }
    TQelParamList(const TQelParamList& other);
    TQelParamList& operator=(const TQelParamList& other);
    TQelParamList(TQelParamList&&) noexcept = default;
    TQelParamList& operator=(TQelParamList&&) noexcept = default;

    // Whole text. Accepts CR LF, LF, LF CR and CR line ends; the text is
    // written back with the line end it was read with (CR LF for a new list).
    void SetParamText(std::string_view text);
    std::string GetParamText() const;
    std::string ParamText() const { return GetParamText(); }
    void ClearAll();

    // File text is UTF-8; a leading byte-order mark is skipped. False (and,
    // with clearFirst, an empty list) when the file is missing, unreadable, not
    // a text (holds NUL bytes) or unreasonably large. Without clearFirst the
    // file's keys are merged into the list.
    bool ReadFromFile(const std::string& fileName, bool clearFirst = true);
    bool WriteToFile(const std::string& fileName) const;

    // Sections in text order.
    int Count() const { return static_cast<int>(sections_.size()); }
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

private:
    ParamSection* Find(std::string_view section);
    const ParamSection* Find(std::string_view section) const;
    ParamSection& Append(std::string_view section);
    const std::string* FindValue(std::string_view section, std::string_view key) const;
    void MergeFrom(const TQelParamList& other);

    std::vector<std::string> prelude_;   // lines before the first section
    std::vector<std::unique_ptr<ParamSection>> sections_;
    std::string lineBreak_ = "\r\n";
    bool trailingBreak_ = true;
};

} // namespace qel
