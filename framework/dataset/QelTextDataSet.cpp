/*
 * Turns a text file into dataset records by running the same cutting code over the file twice.
 * LineSource delivers numbered UTF-8 lines; the CSV and KMS readers cut them into fields by
 * character position or delimiter. The open methods run inside Opening, which undoes a failed
 * attempt. They measure the widths first, then call MakeFields, which closes the previous
 * contents, and finally Fill, which appends and posts the records. MarkBadRecord has to follow
 * Post, because it files the problem under the bookmark of the current record, where
 * ProblemRekordu looks it up.
 */
#include "QelTextDataSet.h"

#include "QelErrors.h"
#include "QelUtf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

namespace qel {

namespace {

const char* const kBrakPliku = "Brak podanego pliku";
const char* const kBrakDanych = "Brak danych w pliku";

std::string LineText(std::int64_t line) { return std::to_string(line); }

// Counts the bytes that do not continue a UTF-8 sequence, so "żó" (4 bytes) gives 2. Column widths
// use this count, which keeps Polish letters from making a column too wide.
std::size_t CharCount(std::string_view s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Byte offset of the character `index` of a UTF-8 text (its size past the end).
std::size_t ByteOfChar(std::string_view s, std::size_t index)
{
    // For "aż b" and index 2 the result is 3: one byte for "a", two for "ż". The inner loop steps
    // over continuation bytes, so the offset never splits a character.
    std::size_t pos = 0;
    while (pos < s.size() && index > 0) {
        ++pos;
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
        --index;
    }
    return pos;
}

// `count` characters from the character `from` (fewer at the end of the text).
std::string CutChars(std::string_view s, std::size_t from, std::size_t count)
{
    // A start past the end gives begin equal to the size, for which substr returns an empty view
    // instead of throwing. Short report lines therefore yield empty values.
    const std::size_t begin = ByteOfChar(s, from);
    const std::size_t end = begin + ByteOfChar(s.substr(begin), count);
    return std::string(s.substr(begin, end - begin));
}

bool ValidUtf8(std::string_view s)
{
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t cp;
        const std::size_t len = utf8::Decode(s, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

// The text with every sequence that is not UTF-8 shown as U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view s)
{
    // Called for lines that failed ValidUtf8. The bytes 61 FF 62 become "a", U+FFFD, "b"; valid
    // sequences around the bad byte are copied unchanged.
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            out += s[pos++];
            continue;
        }
        char32_t cp;
        const std::size_t len = utf8::Decode(s, pos, cp);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Advances one byte only, so a valid character right after the bad byte is still
            // found; without a step here the loop would not end.
            ++pos;
            continue;
        }
        out.append(s.substr(pos, len));
        pos += len;
    }
    return out;
}

std::string BadEncodingText(std::int64_t line)
{
    return "Wiersz " + LineText(line) + " pliku zawiera znaki niezgodne z kodowaniem UTF-8";
}

// The lines of a file, decoded one by one; at most one read buffer is held.
class LineSource {
public:
    LineSource(const std::string& file, const TQelTextDataSet& ds) : ds_(ds)
    {
        std::error_code ec;
        // The error_code overload reports a failed look-up as false, so a missing file, a
        // directory and an unreadable path give the same message.
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) throw Error(kBrakPliku);
        // Binary mode keeps the bytes as they are on Windows, where text mode would translate line
        // ends and stop at a Ctrl-Z byte. Next removes the line break itself.
        f_.reset(std::fopen(file.c_str(), "rb"));
        if (!f_) throw Error("Nie można odczytać pliku " + file);
        buf_.resize(1u << 20);
    }

    std::int64_t LineNo() const { return line_; }
    // The lines read so far that were not UTF-8, in order.
    const std::vector<std::int64_t>& BadLines() const { return bad_; }

    // The next line without its line break, in UTF-8; false at the end.
    bool Next(std::string& out)
    {
        if (ds_.CancelFlag && ds_.CancelFlag->load()) throw SilentAbort();
        raw_.clear();
        // Tells an empty line from the end of the file. "a\n" gives one line, "a\n\n" gives "a"
        // and an empty one, and a last line without a line break is still delivered.
        bool any = false;
        for (;;) {
            if (pos_ == len_) {
                if (eof_) break;
                len_ = std::fread(buf_.data(), 1, buf_.size(), f_.get());
                pos_ = 0;
                if (len_ == 0) {
                    // fread returns 0 both at the end and on an error, so ferror decides. Without
                    // it a failed read would pass for a shorter file.
                    if (std::ferror(f_.get())) throw Error("Błąd odczytu pliku w wierszu " + LineText(line_ + 1));
                    eof_ = true;
                    break;
                }
            }
            any = true;
            const char* start = buf_.data() + pos_;
            const void* nl = std::memchr(start, '\n', len_ - pos_);
            const std::size_t take = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : len_ - pos_;
            // Tested before the append, so a file without line breaks cannot grow raw_ beyond the
            // limit. A carriage return before the line break counts towards the limit.
            if (raw_.size() + take > kQelTextMaxLineBytes)
                throw Error("Za długi wiersz " + LineText(line_ + 1) + " pliku");
            raw_.append(start, take);
            pos_ += take;
            if (nl) {
                ++pos_;
                break;
            }
        }
        if (!any) return false;
        // Numbers start at 1 and count physical lines, empty ones included. Messages, the progress
        // call and the marks of bad records rely on this number.
        ++line_;
        if (!raw_.empty() && raw_.back() == '\r') raw_.pop_back();
        if (ds_.CodePage == kCodePageNone) {
            // Left in place, the mark would become part of the first caption or value, or hide the
            // leading "-" or quote of the first line.
            if (line_ == 1 && raw_.compare(0, 3, "\xEF\xBB\xBF") == 0) raw_.erase(0, 3);
            if (ValidUtf8(raw_)) {
                // Trades buffers instead of copying. raw_ then holds the caller's old text, which
                // the clear at the start of the next call discards.
                out.swap(raw_);
            } else {
                // The line is kept for the view, and its record is marked so
                // that nothing of it is taken as data.
                bad_.push_back(line_);
                out = ReplaceInvalidUtf8(raw_);
            }
        } else {
            out = ToUtf8(raw_, ds_.CodePage);
        }
        // The test for a positive ProgressEvery also keeps the remainder from dividing by zero.
        if (ds_.OnProgress && ds_.ProgressEvery > 0 && line_ % ds_.ProgressEvery == 0) ds_.OnProgress(line_);
        return true;
    }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const TQelTextDataSet& ds_;
    std::unique_ptr<std::FILE, Closer> f_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    std::string raw_;
    std::int64_t line_ = 0;
    std::vector<std::int64_t> bad_;
};

// Exactly kQelTextMaxColumns columns are accepted; the next one raises the error.
void CheckColumns(std::size_t count, std::int64_t line)
{
    if (count > static_cast<std::size_t>(kQelTextMaxColumns))
        throw Error("Za dużo kolumn w wierszu " + LineText(line) + " pliku");
}

void Widen(std::vector<int>& widths, std::size_t column, std::string_view value)
{
    // Columns skipped on the way get width 1. With widths {3}, column 2 and the value "abcd" the
    // result is {3, 1, 4}. A list still empty after the first pass means that no field was met.
    if (widths.size() <= column) widths.resize(column + 1, 1);
    widths[column] = std::max(widths[column], static_cast<int>(CharCount(value)));
}

// One record of standard CSV; false at the end of the file. An empty line is
// a record without fields.
bool ReadStandardRecord(LineSource& src, char d, std::vector<std::string>& fields, std::int64_t& first)
{
    // A quote counts only as the first character of a field: a"b stays as it is, while "a""b"x;c
    // gives the fields a"bx and c. A quoted field pulls further lines from src, so afterwards
    // src.LineNo() is the last line of the record and `first` its first.
    std::string line;
    fields.clear();
    if (!src.Next(line)) return false;
    first = src.LineNo();
    if (line.empty()) return true;
    std::size_t pos = 0;
    // Running size of the whole record with its line breaks. LineSource limits single lines only,
    // so an unclosed quote could otherwise gather the rest of a large file in memory.
    std::size_t bytes = line.size();
    std::string field;
    for (;;) {
        field.clear();
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            for (;;) {
                if (pos >= line.size()) {
                    if (!src.Next(line))
                        throw Error("Niezamknięty cudzysłów w wierszu " + LineText(first) + " pliku");
                    bytes += line.size() + 1;
                    if (bytes > kQelTextMaxLineBytes) throw Error("Za długi wiersz " + LineText(first) + " pliku");
                    // LineSource has already removed the line break, so one written as CR LF
                    // inside the quotes becomes a single "\n" in the value.
                    field += '\n';
                    pos = 0;
                    continue;
                }
                const char c = line[pos];
                if (c == '"') {
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += c;
                ++pos;
            }
            // Text after the closing quote, up to the delimiter, stays with the field.
            while (pos < line.size() && line[pos] != d) field += line[pos++];
        } else {
            std::size_t end = line.find(d, pos);
            if (end == std::string::npos) end = line.size();
            field.append(line, pos, end - pos);
            pos = end;
        }
        fields.push_back(field);
        CheckColumns(fields.size(), first);
        // At the end of the line the record is complete; otherwise pos stands on a delimiter.
        // After "a;" the step past it leads to one more round, which adds an empty second field.
        if (pos >= line.size()) break;
        ++pos;   // the delimiter
    }
    return true;
}

// Logical lines of the older CSV: a line beginning with "." is joined to the
// one before it with a blank; one logical line of look-ahead is kept.
class JoinedLines {
public:
    // Reads the first line ahead, so Next can see whether a following line begins with ".". A
    // first line beginning with "." has nothing to join and stands for itself.
    explicit JoinedLines(LineSource& src) : src_(src) { havePending_ = Pull(); }

    bool Next(std::string& out, std::int64_t& lineNo)
    {
        if (!havePending_) return false;
        // pending_ must be handed out before Pull overwrites it. The lines "a;b" and ".c" come out
        // as "a;b .c", the dot kept, under the number of the first.
        out.swap(pending_);
        lineNo = pendingNo_;
        for (;;) {
            havePending_ = Pull();
            if (!havePending_ || pending_.empty() || pending_[0] != '.') break;
            if (out.size() + 1 + pending_.size() > kQelTextMaxLineBytes)
                throw Error("Za długi wiersz " + LineText(lineNo) + " pliku");
            out += ' ';
            out += pending_;
        }
        return true;
    }

private:
    bool Pull()
    {
        if (!src_.Next(pending_)) return false;
        pendingNo_ = src_.LineNo();
        return true;
    }
    LineSource& src_;
    std::string pending_;
    std::int64_t pendingNo_ = 0;
    bool havePending_ = false;
};

// The older field reader; `openQuote` tells that the line ended inside a
// quoted field.
bool ContinuedField(const std::string& line, std::size_t& pos, char d, std::string& field, const std::string* next,
                    bool* openQuote)
{
    // An empty field followed by a delimiter returns true, but the end of the line returns false,
    // so "a;" has one field here and two in standard mode. A line ending in a lone quote also
    // returns false unless `next` supplies text; `openQuote` is the way to notice it.
    field.clear();
    if (openQuote) *openQuote = false;
    if (pos >= line.size()) return false;
    if (line[pos] == d) {
        ++pos;
        return true;
    }
    const bool quoted = line[pos] == '"';
    if (quoted) ++pos;
    while (pos < line.size()) {
        const char c = line[pos];
        if (!quoted && c == d) {
            ++pos;
            return true;
        }
        if (quoted && c == '"') {
            // Steps over the closing quote and the character after it, normally the delimiter. At
            // the end of the line pos may pass the size by one, so the test at the top uses >=.
            pos += 2;
            return true;
        }
        field += c;
        ++pos;
    }
    if (quoted) {
        if (openQuote) *openQuote = true;
        if (next) {
            const std::size_t q = next->find('"');
            // A quote at position 0 leaves no text to take, so nothing is added, not even the
            // blank.
            if (q != std::string::npos && q >= 1) {
                field += ' ';
                field.append(*next, 0, q);
            }
        }
    }
    return !field.empty();
}

struct KmsColumn {
    std::string name;
    int width = 0;
};

// The columns of a ruler line: from its second character, a name and the
// dashes after it; dashes before the first name form an unnamed column.
std::vector<KmsColumn> RulerColumns(std::string_view ruler)
{
    while (!ruler.empty() && (ruler.back() == ' ' || ruler.back() == '\t')) ruler.remove_suffix(1);
    std::vector<KmsColumn> columns;
    // The first character is the ruler's own dash and belongs to no column. "-NR--CITY---" gives
    // NR with width 4 and CITY with width 7; "---A--" gives an unnamed column of 2 and A of 3.
    std::size_t pos = 1;
    std::size_t dashes = 0;
    while (pos < ruler.size() && ruler[pos] == '-') {
        ++pos;
        ++dashes;
    }
    // A ruler made of dashes alone names no column. As the last ruler it ends the opening with an
    // error; as an earlier one it adds no header fields.
    if (pos >= ruler.size()) return columns;
    if (dashes > 0) columns.push_back({"", static_cast<int>(dashes)});
    while (pos < ruler.size()) {
        const std::size_t nameStart = pos;
        while (pos < ruler.size() && ruler[pos] != '-') ++pos;
        KmsColumn c;
        c.name = std::string(ruler.substr(nameStart, pos - nameStart));
        std::size_t run = 0;
        while (pos < ruler.size() && ruler[pos] == '-') {
            ++pos;
            ++run;
        }
        c.width = static_cast<int>(CharCount(c.name) + run);
        columns.push_back(std::move(c));
    }
    return columns;
}

struct Ruler {
    std::string text;
    std::string next;
    std::int64_t line = 0;
};

} // namespace

TQelTextDataSet::TQelTextDataSet()
{
    DisableStringTrim = true;
}

void TQelTextDataSet::QelClose()
{
    // The header lists are left alone here: OpenKms fills them before MakeFields calls this
    // method, and clearing them would lose the header just read.
    if (Active()) Close();
    ClearFieldDefs();
    problems_.clear();
}

void TQelTextDataSet::MakeFields(const std::vector<std::string>& names, const std::vector<std::string>& captions,
                                 const std::vector<int>& widths)
{
    // `names` and `widths` must have the same length. `captions` may be shorter or hold empty
    // texts, in which case the field name is shown; surplus captions are ignored.
    QelClose();
    for (std::size_t i = 0; i < names.size(); ++i) {
        TQelFieldDef def;
        def.Name = names[i];
        def.DataType = TFieldType::ftString;
        def.Size = std::max(1, widths[i]);
        def.DisplayLabel = i < captions.size() && !captions[i].empty() ? captions[i] : names[i];
        AddFieldDef(def);
    }
    CreateDataSet();
    SetLogChanges(false);
}

void TQelTextDataSet::Fill(const std::function<void()>& fill)
{
    DisableControls();
    try {
        fill();
    } catch (...) {
        EnableControls();
        throw;
    }
    // Moves to the first record while the controls are still disabled, so they come back with the
    // dataset already in position.
    First();
    EnableControls();
}

void TQelTextDataSet::MarkBadRecord(const std::vector<std::int64_t>& badLines, std::int64_t from, std::int64_t to)
{
    const auto it = std::lower_bound(badLines.begin(), badLines.end(), from);
    if (it != badLines.end() && *it <= to) problems_[GetBookmark()] = BadEncodingText(*it);
}

std::string TQelTextDataSet::ProblemRekordu() const
{
    if (problems_.empty() || RecNo() == 0) return {};
    const auto it = problems_.find(GetBookmark());
    return it == problems_.end() ? std::string() : it->second;
}

void TQelTextDataSet::Opening(const char* fileType, const std::function<void()>& open)
{
    fileType_ = fileType;
    problems_.clear();
    polaNaglowka_.clear();
    daneNaglowka_.clear();
    // Whatever stops the reading, cancelling included, passes through the catch below, which drops
    // the partly filled records and the header lists before rethrowing. fileType_ keeps the type
    // that was tried.
    try {
        open();
    } catch (...) {
        QelClose();
        polaNaglowka_.clear();
        daneNaglowka_.clear();
        throw;
    }
}

void TQelTextDataSet::QelOpenTXT(const std::string& AFile)
{
    Opening("TXT", [&] { OpenTxt(AFile); });
}

void TQelTextDataSet::OpenTxt(const std::string& AFile)
{
    int width = 1;
    {
        LineSource src(AFile, *this);
        std::string line;
        while (src.Next(line)) width = std::max(width, static_cast<int>(CharCount(line)));
    }
    MakeFields({"F1"}, {"F1"}, {width});
    Fill([&] {
        LineSource src(AFile, *this);
        std::string line;
        DataSetField& f1 = Fields(0);
        while (src.Next(line)) {
            Append();
            // An empty line is still posted as a record, its field left unset, so record numbers
            // agree with line numbers.
            if (!line.empty()) f1.SetAsString(line);
            Post();
            MarkBadRecord(src.BadLines(), src.LineNo(), src.LineNo());
        }
    });
}

void TQelTextDataSet::QelOpenCSV(const std::string& AFile)
{
    Opening("CSV", [&] {
        if (CsvMode == TQelCsvMode::qelcsvStandard)
            OpenCsvStandard(AFile);
        else
            OpenCsvContinued(AFile);
    });
}

namespace {

std::vector<std::string> ColumnNames(std::size_t count)
{
    std::vector<std::string> names;
    // Numbering starts at 0, so three columns are F0, F1 and F2, unlike the single F1 of a plain
    // text file.
    for (std::size_t i = 0; i < count; ++i) names.push_back("F" + std::to_string(i));
    return names;
}

} // namespace

void TQelTextDataSet::OpenCsvStandard(const std::string& file)
{
    // One reading of the file: the header record (when there is one) to
    // `captions`, every other record to `onRecord`.
    const auto read = [&](std::vector<std::string>* captions,
                          const std::function<void(const std::vector<std::string>&, const LineSource&,
                                                   std::int64_t first)>& onRecord) {
        LineSource src(file, *this);
        std::vector<std::string> fields;
        std::int64_t first = 0;
        // Both passes go through this lambda, so they skip the header and cut records identically.
        // An empty first line counts as the header too.
        bool header = FileHeader;
        while (ReadStandardRecord(src, FieldDelimiter, fields, first)) {
            if (header) {
                if (captions) *captions = fields;
                header = false;
                continue;
            }
            onRecord(fields, src, first);
        }
    };
    std::vector<std::string> captions;
    std::vector<int> widths;
    read(&captions, [&](const std::vector<std::string>& fields, const LineSource&, std::int64_t) {
        for (std::size_t i = 0; i < fields.size(); ++i) Widen(widths, i, fields[i]);
    });
    // The header does not widen anything, so a file holding just captions ends here. The number of
    // columns follows the widest data record, not the header.
    if (widths.empty()) throw Error(kBrakDanych);
    MakeFields(ColumnNames(widths.size()), captions, widths);
    Fill([&] {
        read(nullptr, [&](const std::vector<std::string>& fields, const LineSource& src, std::int64_t first) {
            bool appended = false;
            // The bound on widths matters if the file changes between the passes and a record
            // gains fields.
            for (std::size_t i = 0; i < fields.size() && i < widths.size(); ++i) {
                if (fields[i].empty()) continue;
                if (!appended) {
                    Append();
                    appended = true;
                }
                Fields(static_cast<int>(i)).SetAsString(fields[i]);
            }
            // A record whose fields are all empty, or an empty line, leaves no record behind.
            if (!appended) return;
            Post();
            MarkBadRecord(src.BadLines(), first, src.LineNo());
        });
    });
}

void TQelTextDataSet::OpenCsvContinued(const std::string& file)
{
    std::vector<std::string> captions;
    std::vector<int> widths;
    {
        LineSource src(file, *this);
        JoinedLines lines(src);
        std::string line;
        std::string field;
        std::int64_t lineNo = 0;
        bool header = FileHeader;
        bool open = false;   // the last line ended inside a quoted field
        while (lines.Next(line, lineNo)) {
            std::size_t pos = 0;
            if (header) {
                while (NextPlainField(line, pos, FieldDelimiter, field)) captions.push_back(field);
                // Captions were cut by NextPlainField, so quotes in the header stay part of them.
                header = false;
                continue;
            }
            std::size_t i = 0;
            bool endedOpen = false;
            open = false;
            while (ContinuedField(line, pos, FieldDelimiter, field, nullptr, &endedOpen)) {
                open = open || endedOpen;
                Widen(widths, i++, field);
                CheckColumns(i, lineNo);
            }
            // Needed after the loop as well: a line ending in a lone quote makes ContinuedField
            // return false with endedOpen set, so the loop body never sees it.
            open = open || endedOpen;
        }
        // An open quote matters on the last logical line only, as earlier ones can draw on the
        // line after them; `open` is reset for each data line. lineNo still names that last line,
        // because a failing Next leaves it unchanged.
        if (open) throw Error("Niezamknięty cudzysłów w wierszu " + LineText(lineNo) + " pliku");
    }
    if (widths.empty()) throw Error(kBrakDanych);
    MakeFields(ColumnNames(widths.size()), captions, widths);
    Fill([&] {
        LineSource src(file, *this);
        JoinedLines lines(src);
        std::string line;
        std::string next;
        std::string field;
        std::int64_t nextNo = 0;
        bool haveNext = lines.Next(next, nextNo);
        bool header = FileHeader;
        while (haveNext) {
            line.swap(next);
            const std::int64_t lineNo = nextNo;
            // When no line is left, `next` keeps stale text from the swap. The call below
            // therefore passes it only while haveNext is true.
            haveNext = lines.Next(next, nextNo);
            if (header) {
                header = false;
                continue;
            }
            std::size_t pos = 0;
            std::size_t i = 0;
            bool appended = false;
            while (ContinuedField(line, pos, FieldDelimiter, field, haveNext ? &next : nullptr, nullptr)) {
                if (!field.empty() && i < widths.size()) {
                    if (!appended) {
                        Append();
                        appended = true;
                    }
                    Fields(static_cast<int>(i)).SetAsString(field);
                }
                // Counts empty fields too, so later values stay in their columns: in ";;x" the x
                // goes to column 2.
                ++i;
            }
            if (!appended) continue;
            Post();
            // A record open at its end takes text from the next line too.
            MarkBadRecord(src.BadLines(), lineNo, haveNext ? nextNo : src.LineNo());
        }
    });
}

void TQelTextDataSet::QelOpenKMS(const std::string& AFile)
{
    Opening("KMS", [&] { OpenKms(AFile); });
}

void TQelTextDataSet::OpenKms(const std::string& AFile)
{
    std::vector<Ruler> rulers;
    {
        LineSource src(AFile, *this);
        std::string line;
        bool wantNext = false;
        while (src.Next(line)) {
            // Runs before the ruler test, so when two rulers follow each other the second is
            // stored as the line after the first and then starts an entry of its own.
            if (wantNext) {
                rulers.back().next = line;
                wantNext = false;
            }
            if (!line.empty() && line[0] == '-') {
                if (rulers.size() >= 10000) throw Error("Za dużo linii podziału w pliku (wiersz " + LineText(src.LineNo()) + ")");
                rulers.push_back({line, {}, src.LineNo()});
                wantNext = true;
            }
        }
    }
    if (rulers.empty()) throw Error(kBrakDanych);
    const std::vector<KmsColumn> columns = RulerColumns(rulers.back().text);
    if (columns.empty()) throw Error(kBrakDanych);
    // Walks from the last but one ruler up to the first, so the header lists start with the block
    // nearest the table. The test lowers r before the body runs; a single ruler gives no rounds.
    for (std::size_t r = rulers.size() - 1; r-- > 0;) {
        std::size_t offset = 1;
        for (const KmsColumn& c : RulerColumns(rulers[r].text)) {
            polaNaglowka_.push_back(c.name + "=" + c.name);
            // Under "-NR--CITY---" the line " 12  Gdynia " gives "NR=12  " and "CITY=Gdynia ",
            // padding blanks kept. An unnamed column adds an entry that begins with "=".
            daneNaglowka_.push_back(c.name + "=" + CutChars(rulers[r].next, offset, static_cast<std::size_t>(c.width)));
            offset += static_cast<std::size_t>(c.width);
        }
    }
    std::vector<std::string> names;
    std::vector<int> widths;
    // Starts at 1 for the leading character, so the sum equals the ruler's length in characters
    // without trailing blanks.
    std::size_t rulerChars = 1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        names.push_back(columns[i].name.empty() ? "F" + std::to_string(i) : columns[i].name);
        widths.push_back(columns[i].width);
        rulerChars += static_cast<std::size_t>(columns[i].width);
    }
    MakeFields(names, names, widths);
    const std::int64_t columnRuler = rulers.back().line;
    Fill([&] {
        LineSource src(AFile, *this);
        std::string line;
        while (src.Next(line)) {
            // Table rows begin with a blank and lie below the last ruler. Other lines, such as
            // empty ones or footers starting in the first position, are passed over.
            if (src.LineNo() <= columnRuler || line.empty() || line[0] != ' ') continue;
            std::string_view text(line);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
            // Text beyond the last column would be lost without notice, so it stops the opening;
            // trailing blanks do not count. The values below are cut from the untrimmed line.
            if (CharCount(text) > rulerChars)
                throw Error("Wiersz " + LineText(src.LineNo()) + " pliku jest dłuższy niż linia opisu kolumn");
            Append();
            std::size_t offset = 1;
            for (std::size_t i = 0; i < widths.size(); ++i) {
                const std::string value = CutChars(line, offset, static_cast<std::size_t>(widths[i]));
                if (!value.empty()) Fields(static_cast<int>(i)).SetAsString(value);
                offset += static_cast<std::size_t>(widths[i]);
            }
            Post();
            MarkBadRecord(src.BadLines(), src.LineNo(), src.LineNo());
        }
    });
}

bool TQelTextDataSet::NextCsvField(const std::string& line, std::size_t& pos, char delimiter, std::string& field,
                                   const std::string* nextLine)
{
    return ContinuedField(line, pos, delimiter, field, nextLine, nullptr);
}

bool TQelTextDataSet::NextPlainField(const std::string& line, std::size_t& pos, char delimiter, std::string& field)
{
    field.clear();
    if (pos >= line.size()) return false;
    std::size_t end = line.find(delimiter, pos);
    if (end == std::string::npos) end = line.size();
    field.assign(line, pos, end - pos);
    // Steps past the delimiter if there is one. "a;;b" gives "a", "" and "b", while "a;b;" gives
    // just "a" and "b", as pos then stands at the end.
    pos = end < line.size() ? end + 1 : end;
    return true;
}

} // namespace qel
