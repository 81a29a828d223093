#include "QelParamList.h"

#include "QelNumbers.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qel {

namespace {

// A parameter file larger than this is not a parameter file.
constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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

// Upper case of ASCII and of the Polish letters in UTF-8, appended to `out`.
void AppendFolded(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
            continue;
        }
        if ((c == 0xC3 || c == 0xC4 || c == 0xC5) && i + 1 < text.size()) {
            const auto n = static_cast<unsigned char>(text[i + 1]);
            unsigned char upper = n;
            if (c == 0xC3 && n == 0xB3)
                upper = 0x93;                                     // ó
            else if (c == 0xC4 && (n == 0x85 || n == 0x87 || n == 0x99))
                upper = static_cast<unsigned char>(n - 1);        // ą ć ę
            else if (c == 0xC5 && (n == 0x82 || n == 0x84 || n == 0x9B || n == 0xBA || n == 0xBC))
                upper = static_cast<unsigned char>(n - 1);        // ł ń ś ź ż
            out += static_cast<char>(c);
            out += static_cast<char>(upper);
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
}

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
    raw = Trim(raw);
    if (raw.size() != folded.size())
        return false;   // folding keeps the byte length
    thread_local std::string buffer;
    buffer.clear();
    AppendFolded(buffer, raw);
    return buffer == folded;
}

std::vector<std::string> SplitLines(std::string_view text, std::string* firstBreak, bool* endsWithBreak)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        std::size_t width = 1;
        if (i + 1 < text.size() && text[i + 1] != c && (text[i + 1] == '\r' || text[i + 1] == '\n'))
            width = 2;   // CR LF or LF CR
        if (firstBreak && firstBreak->empty())
            *firstBreak = std::string(text.substr(i, width));
        i += width;
        start = i;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    if (endsWithBreak)
        *endsWithBreak = !text.empty() && (text.back() == '\r' || text.back() == '\n');
    return lines;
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

bool ParseHeader(std::string_view line, std::string& name)
{
    const std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    name = std::string(Trim(t.substr(1, t.size() - 2)));
    return true;
}

// Splits a key line at its first "="; false for a line without one.
bool SplitKeyLine(std::string_view line, std::string_view& name, std::string_view& value)
{
    const std::size_t pos = line.find('=');
    if (pos == std::string_view::npos)
        return false;
    name = line.substr(0, pos);
    value = line.substr(pos + 1);
    return true;
}

int FindKeyIndex(const std::vector<std::string>& lines, const std::string& foldedKey)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name, value;
        if (SplitKeyLine(lines[i], name, value) && SameName(name, foldedKey))
            return static_cast<int>(i);
    }
    return -1;
}

// New keys go before the blank lines that close a section.
void AddKeyLine(std::vector<std::string>& lines, std::string line)
{
    std::size_t pos = lines.size();
    while (pos > 0 && IsBlankLine(lines[pos - 1]))
        --pos;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), std::move(line));
}

std::string FormatFloat(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text(buffer);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string MemoSectionName(std::string_view section, std::string_view key)
{
    std::string name(Trim(section));
    name += '.';
    name += Trim(key);
    return name;
}

const std::string kEmpty;

} // namespace

// ---------------------------------------------------------------------------

ParamSection::ParamSection(std::string name, std::string header)
    : name_(std::move(name)), header_(std::move(header)), folded_(Fold(name_))
{
}

std::unique_ptr<ParamSection> ParamSection::Clone() const
{
    std::unique_ptr<ParamSection> copy(new ParamSection(name_, header_));
    copy->lines_ = lines_;
    return copy;
}

const std::string& ParamSection::Get(int index) const
{
    if (index < 0 || index >= Count())
        return kEmpty;
    return lines_[static_cast<std::size_t>(index)];
}

void ParamSection::Add(std::string line) { lines_.push_back(std::move(line)); }

void ParamSection::Insert(int index, std::string line)
{
    if (index < 0)
        index = 0;
    if (index > Count())
        index = Count();
    lines_.insert(lines_.begin() + index, std::move(line));
}

void ParamSection::Put(int index, std::string line)
{
    if (index >= 0 && index < Count())
        lines_[static_cast<std::size_t>(index)] = std::move(line);
}

void ParamSection::Delete(int index)
{
    if (index >= 0 && index < Count())
        lines_.erase(lines_.begin() + index);
}

std::string ParamSection::Text() const
{
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines_[i];
    }
    return text;
}

void ParamSection::SetText(std::string_view text) { lines_ = SplitLines(text, nullptr, nullptr); }

int ParamSection::IndexOfName(std::string_view key) const { return FindKeyIndex(lines_, Fold(key)); }

std::string ParamSection::Names(int index) const
{
    std::string_view name, value;
    if (!SplitKeyLine(Get(index), name, value))
        return std::string();
    return std::string(Trim(name));
}

std::string ParamSection::ValueFromIndex(int index) const
{
    std::string_view name, value;
    if (!SplitKeyLine(Get(index), name, value))
        return std::string();
    return std::string(value);
}

std::string ParamSection::Values(std::string_view key) const { return ValueFromIndex(IndexOfName(key)); }

// ---------------------------------------------------------------------------

TQelParamList::TQelParamList(const TQelParamList& other)
    : prelude_(other.prelude_), lineBreak_(other.lineBreak_), trailingBreak_(other.trailingBreak_)
{
    sections_.reserve(other.sections_.size());
    for (const auto& s : other.sections_)
        sections_.push_back(s->Clone());
}

TQelParamList& TQelParamList::operator=(const TQelParamList& other)
{
    if (this != &other) {
        TQelParamList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TQelParamList::ClearAll()
{
    prelude_.clear();
    sections_.clear();
    lineBreak_ = "\r\n";
    trailingBreak_ = true;
}

void TQelParamList::SetParamText(std::string_view text)
{
    ClearAll();
    std::string firstBreak;
    bool endsWithBreak = false;
    std::vector<std::string> lines = SplitLines(text, &firstBreak, &endsWithBreak);
    if (!firstBreak.empty())
        lineBreak_ = firstBreak;
    trailingBreak_ = lines.empty() || endsWithBreak;
    std::string name;
    for (auto& line : lines) {
        if (ParseHeader(line, name))
            sections_.push_back(std::unique_ptr<ParamSection>(new ParamSection(name, std::move(line))));
        else if (sections_.empty())
            prelude_.push_back(std::move(line));
        else
            sections_.back()->lines_.push_back(std::move(line));
    }
}

std::string TQelParamList::GetParamText() const
{
    std::string text;
    bool first = true;
    auto put = [&](const std::string& line) {
        if (!first)
            text += lineBreak_;
        text += line;
        first = false;
    };
    for (const auto& line : prelude_)
        put(line);
    for (const auto& s : sections_) {
        put(s->header_);
        for (const auto& line : s->lines_)
            put(line);
    }
    if (!first && trailingBreak_)
        text += lineBreak_;
    return text;
}

bool TQelParamList::ReadFromFile(const std::string& fileName, bool clearFirst)
{
    if (clearFirst)
        ClearAll();
    std::error_code ec;
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
    if (ec || size > kMaxFileSize)
        return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > kMaxFileSize)
        return false;
    if (text.find('\0') != std::string::npos)
        return false;   // not a text file
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    if (clearFirst) {
        SetParamText(text);
    } else {
        TQelParamList other(text);
        MergeFrom(other);
    }
    return true;
}

bool TQelParamList::WriteToFile(const std::string& fileName) const
{
    if (fileName.empty())
        return false;
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::string text = GetParamText();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

void TQelParamList::MergeFrom(const TQelParamList& other)
{
    for (const auto& s : other.sections_) {
        ParamSection& target = GetSection(s->name_);
        for (const auto& line : s->lines_) {
            std::string_view name, value;
            if (SplitKeyLine(line, name, value)) {
                const int index = FindKeyIndex(target.lines_, Fold(name));
                if (index >= 0) {
                    target.lines_[static_cast<std::size_t>(index)] = line;
                    continue;
                }
                AddKeyLine(target.lines_, line);
                continue;
            }
            target.lines_.push_back(line);
        }
    }
}

ParamSection& TQelParamList::Get(int index) { return *sections_.at(static_cast<std::size_t>(index)); }

const ParamSection& TQelParamList::Get(int index) const { return *sections_.at(static_cast<std::size_t>(index)); }

std::string TQelParamList::SectionName(int index) const
{
    if (index < 0 || index >= Count())
        return std::string();
    return sections_[static_cast<std::size_t>(index)]->name_;
}

int TQelParamList::IndexOf(std::string_view section) const
{
    const std::string folded = Fold(section);
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i]->folded_ == folded)
            return static_cast<int>(i);
    return -1;
}

ParamSection* TQelParamList::Find(std::string_view section)
{
    const int index = IndexOf(section);
    return index < 0 ? nullptr : sections_[static_cast<std::size_t>(index)].get();
}

const ParamSection* TQelParamList::Find(std::string_view section) const
{
    const int index = IndexOf(section);
    return index < 0 ? nullptr : sections_[static_cast<std::size_t>(index)].get();
}

ParamSection& TQelParamList::Append(std::string_view section)
{
    std::string name = OneLine(Trim(section));
    std::string header = "[" + name + "]";
    sections_.push_back(std::unique_ptr<ParamSection>(new ParamSection(std::move(name), std::move(header))));
    return *sections_.back();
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
    std::erase_if(sections_, [&](const std::unique_ptr<ParamSection>& s) { return s->folded_ == folded; });
}

const std::string* TQelParamList::FindValue(std::string_view section, std::string_view key) const
{
    // A section written twice is read as one: the first that holds the key.
    const std::string foldedSection = Fold(section);
    const std::string foldedKey = Fold(key);
    for (const auto& s : sections_) {
        if (s->folded_ != foldedSection)
            continue;
        const int index = FindKeyIndex(s->lines_, foldedKey);
        if (index >= 0)
            return &s->lines_[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

bool TQelParamList::IsKey(std::string_view section, std::string_view key) const
{
    return FindValue(section, key) != nullptr;
}

std::string TQelParamList::ReadAsString(std::string_view section, std::string_view key,
                                        const std::string& defaultValue) const
{
    const std::string* line = FindValue(section, key);
    std::string_view name, value;
    if (!line || !SplitKeyLine(*line, name, value))
        return defaultValue;
    return std::string(value);
}

int TQelParamList::ReadAsInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const std::string* line = FindValue(section, key);
    std::string_view name, value;
    long long number = 0;
    if (!line || !SplitKeyLine(*line, name, value) || !TryParseInteger(value, number) || number < INT_MIN ||
        number > INT_MAX)
        return defaultValue;
    return static_cast<int>(number);
}

double TQelParamList::ReadAsFloat(std::string_view section, std::string_view key, double defaultValue) const
{
    const std::string* line = FindValue(section, key);
    std::string_view name, value;
    if (!line || !SplitKeyLine(*line, name, value))
        return defaultValue;
    return ParseFloatDef(value, defaultValue);
}

bool TQelParamList::ReadAsBoolean(std::string_view section, std::string_view key, bool defaultValue) const
{
    const std::string* line = FindValue(section, key);
    std::string_view name, value;
    if (!line || !SplitKeyLine(*line, name, value))
        return defaultValue;
    const std::string word = Fold(value);
    if (word == "TRUE" || word == "T" || word == "TAK")
        return true;
    if (word == "FALSE" || word == "F" || word == "N" || word == "NIE")
        return false;
    return defaultValue;
}

TDateTime TQelParamList::ReadAsDate(std::string_view section, std::string_view key, TDateTime defaultValue) const
{
    const std::string* line = FindValue(section, key);
    std::string_view name, value;
    double number = 0;
    if (!line || !SplitKeyLine(*line, name, value) || !TryParseFloat(value, number))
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
    std::vector<std::string_view> lines(s->lines_.begin(), s->lines_.end());
    auto dropTrailingBlanks = [&lines] {
        while (!lines.empty() && IsBlankLine(lines.back()))
            lines.pop_back();
    };
    // Blank lines that only separate sections must not keep the dots.
    dropTrailingBlanks();
    bool dotted = !lines.empty();
    for (std::string_view line : lines)
        if (line.empty() || line.front() != '.')
            dotted = false;
    if (dotted) {
        for (auto& line : lines)
            line.remove_prefix(1);
        dropTrailingBlanks();
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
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
    const std::string cleanKey = OneLine(Trim(key));
    const std::string foldedKey = Fold(cleanKey);
    const std::string cleanValue = OneLine(value);
    if (Trim(cleanValue).empty()) {
        for (auto& s : sections_) {
            if (s->folded_ != foldedSection)
                continue;
            for (int index; (index = FindKeyIndex(s->lines_, foldedKey)) >= 0;)
                s->lines_.erase(s->lines_.begin() + index);
        }
        return;
    }
    for (auto& s : sections_) {
        if (s->folded_ != foldedSection)
            continue;
        const int index = FindKeyIndex(s->lines_, foldedKey);
        if (index >= 0) {
            std::string& line = s->lines_[static_cast<std::size_t>(index)];
            std::string_view name, old;
            SplitKeyLine(line, name, old);
            line = std::string(Trim(name)) + "=" + cleanValue;
            return;
        }
    }
    AddKeyLine(GetSection(section).lines_, cleanKey + "=" + cleanValue);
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
    std::vector<std::string> lines = SplitLines(text, nullptr, nullptr);
    while (!lines.empty() && IsBlankLine(lines.back()))
        lines.pop_back();
    if (lines.empty()) {
        DelSection(section);
        return;
    }
    for (auto& line : lines)
        line.insert(0, 1, '.');
    ParamSection& s = GetSection(section);
    // Keep the blank lines that separate this section from the next one.
    std::size_t closing = 0;
    while (closing < s.lines_.size() && IsBlankLine(s.lines_[s.lines_.size() - 1 - closing]))
        ++closing;
    lines.insert(lines.end(), s.lines_.end() - static_cast<std::ptrdiff_t>(closing), s.lines_.end());
    s.lines_ = std::move(lines);
}

void TQelParamList::WriteAsMemo(std::string_view section, std::string_view key, std::string_view text)
{
    WriteAsMemo(MemoSectionName(section, key), text);
}

} // namespace qel
