/*
 * Reads, edits and writes HL7 v2 text. SplitEr7 cuts a file into chunks at MSH lines, and
 * Er7Message::Parse turns one chunk's text into segments of raw fields, after taking the
 * separators from its MSH. Component and SetComponent then work inside a field's first repetition
 * using those separators, and Er7 writes the segments back. Field contents stay escaped
 * throughout; Er7Unescape and Er7Escape convert single values when a caller asks.
 */
#include "Er7.h"

#include <algorithm>

#include "QelText.h"

namespace qel::hl7 {

namespace {

// Looks at the first three bytes only. A line such as "MSHX" passes here but fails in Parse, where
// the letter X would be the field separator.
bool IsMsh(std::string_view line)
{
    return line.size() >= 3 && line.compare(0, 3, "MSH") == 0;
}

// An empty line is blank too, since all_of is true for an empty range.
bool IsBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Three characters, a capital letter first and then capitals or digits: "PV1" passes, "1PV" and
// "pid" do not.
bool ValidName(std::string_view name)
{
    if (name.size() != 3 || !(name[0] >= 'A' && name[0] <= 'Z'))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool ValidSeparator(char c)
{
    // char may be signed, so bytes above 0x7f could be negative; the cast makes the range test
    // hold for them. Space and control characters fall outside the range.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7e)
        return false;
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
}

// Calls take(line) for every line ended by CR, LF or CR LF (and the last
// one without an end); stops when take returns false.
template <class Take>
void ForEachLine(std::string_view text, Take take)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            take(text.substr(start));
            return;
        }
        if (!take(text.substr(start, end - start)))
            return;
        // CR LF is one line end: "a\r\nb" gives two lines, not three with an empty one between.
        // Text that finishes with a line end gives no extra empty line, because start then equals
        // the size.
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

} // namespace

Er7Message Er7Message::New()
{
    Er7Message m;
    // The same layout Parse gives an MSH segment: name, field separator, encoding characters.
    // Component and Er7 rely on it.
    m.segments_.push_back(Er7Segment{{"MSH", std::string(1, m.separators_.field), m.separators_.encoding}});
    return m;
}

bool Er7Message::Parse(std::string_view text, const Er7Limits& limits, Er7Message& message, std::string& error)
{
    // The result is reset first and filled as parsing goes on, so after a false return it may hold
    // the segments read before the error.
    message = Er7Message();
    error.clear();
    std::size_t lines = 0;
    bool tooMany = false;
    std::vector<std::string_view> segmentLines;
    ForEachLine(text, [&](std::string_view line) {
        // Counted before blank lines are dropped, so they use up the limit as well.
        if (++lines > limits.maxSegments) {
            tooMany = true;
            return false;
        }
        if (!IsBlank(line))
            segmentLines.push_back(line);
        return true;
    });
    if (tooMany) {
        error = "więcej niż " + std::to_string(limits.maxSegments) + " segmentów w komunikacie";
        return false;
    }
    if (segmentLines.empty() || !IsMsh(segmentLines.front())) {
        error = "brak segmentu MSH";
        return false;
    }
    const std::string_view msh = segmentLines.front();
    // Eight is the least possible: "MSH", the field separator and four encoding characters.
    if (msh.size() < 8) {
        error = "niepełny segment MSH";
        return false;
    }
    Er7Separators sep;
    sep.field = msh[3];
    // In "MSH|^~\&|LAB" the separator is at 3 and the next one at 8, so the encoding is the four
    // characters between. Without a second separator it runs to the end of the line.
    const std::size_t encEnd = std::min(msh.find(sep.field, 4), msh.size());
    sep.encoding = std::string(msh.substr(4, encEnd - 4));
    if (sep.encoding.size() < 4) {
        error = "niepełny segment MSH";
        return false;
    }
    std::string all = std::string(1, sep.field) + sep.encoding;
    // A fifth encoding character is accepted and kept in the text, but no role is given to it
    // below.
    if (sep.encoding.size() > 5 || !std::all_of(all.begin(), all.end(), ValidSeparator)) {
        error = "błędne separatory w segmencie MSH";
        return false;
    }
    // Sorting puts equal characters side by side for adjacent_find. A character with two roles
    // would leave the splitting ambiguous.
    std::string sorted = all;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        error = "powtórzone separatory w segmencie MSH";
        return false;
    }
    sep.component = sep.encoding[0];
    sep.repetition = sep.encoding[1];
    sep.escape = sep.encoding[2];
    sep.subcomponent = sep.encoding[3];

    message.separators_ = sep;
    for (std::size_t i = 0; i < segmentLines.size(); ++i) {
        const std::string_view line = segmentLines[i];
        const std::string_view name = line.substr(0, std::min(line.find(sep.field), line.size()));
        if (!ValidName(name)) {
            error = "segment bez nazwy (" + std::to_string(i + 1) + ")";
            return false;
        }
        if (i > 0 && name == "MSH") {
            error = "drugi segment MSH w komunikacie";
            return false;
        }
        Er7Segment seg;
        seg.fields.emplace_back(name);
        // Skips the three-letter name and its separator. MSH starts after its encoding instead, as
        // its first two fields are stored by hand: splitting them would misread the separators as
        // data.
        std::size_t start = 4;
        if (i == 0) {
            seg.fields.emplace_back(1, sep.field);
            seg.fields.push_back(sep.encoding);
            start = encEnd + 1;
        }
        // The <= lets a trailing separator give an empty last field: "PID|1|" has size 6, start
        // goes 4, 6, 7, and the fields are "PID", "1" and "".
        while (start <= line.size() && line.size() > 3) {
            // The size, which includes the name, is the number of the field about to be added;
            // with a limit of 1000, field 1000 is taken and 1001 refused.
            if (seg.fields.size() > limits.maxFields) {
                error = "więcej niż " + std::to_string(limits.maxFields) + " pól w segmencie " + std::string(name);
                return false;
            }
            std::size_t end = std::min(line.find(sep.field, start), line.size());
            const std::string_view value = line.substr(start, end - start);
            // Escapes come as pairs of the escape character, so an odd count means one was left
            // open. MSH-2, which holds that character by definition, does not pass through here.
            if (std::count(value.begin(), value.end(), sep.escape) % 2 != 0) {
                error = "niezakończona sekwencja sterująca w polu " + std::string(name) + "-" +
                        std::to_string(seg.fields.size());
                return false;
            }
            seg.fields.emplace_back(value);
            start = end + 1;
        }
        message.segments_.push_back(std::move(seg));
    }
    return true;
}

std::string Er7Message::Component(std::size_t segment, int field, int component) const
{
    if (segment >= segments_.size() || field < 1)
        return {};
    const Er7Segment& seg = segments_[segment];
    if (static_cast<std::size_t>(field) >= seg.fields.size())
        return {};
    const std::string& raw = seg.fields[field];
    // These two fields consist of the separators themselves, so splitting them would cut them
    // apart.
    if (seg.Name() == "MSH" && field <= 2)
        return raw;
    const std::string first = raw.substr(0, raw.find(separators_.repetition));
    if (component <= 0)
        return first;
    std::size_t start = 0;
    // Moves start past component - 1 separators. For component 2 of "A^B^C" start becomes 2, the
    // next separator is at 3, and "B" is returned. For the last component find gives npos and
    // substr stops at the end.
    for (int i = 1; i < component; ++i) {
        start = first.find(separators_.component, start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return first.substr(start, first.find(separators_.component, start) - start);
}

void Er7Message::SetComponent(std::size_t segment, int field, int component, const std::string& value)
{
    if (segment >= segments_.size() || field < 1 || component < 1)
        return;
    Er7Segment& seg = segments_[segment];
    if (seg.Name() == "MSH" && field <= 2)
        return;
    // Fields skipped over on the way to the wanted one are created empty.
    if (seg.fields.size() <= static_cast<std::size_t>(field))
        seg.fields.resize(field + 1);
    std::string& raw = seg.fields[field];
    const std::size_t rep = raw.find(separators_.repetition);
    // The tail keeps its leading repetition separator and is put back untouched: setting component
    // 3 of "A^B~X" to "C" gives "A^B^C~X".
    const std::string tail = rep == std::string::npos ? std::string() : raw.substr(rep);
    std::vector<std::string> parts =
        SplitString(std::string_view(raw).substr(0, rep), std::string_view(&separators_.component, 1));
    if (parts.empty())
        parts.emplace_back();
    if (parts.size() < static_cast<std::size_t>(component))
        parts.resize(component);
    // Stored as given, without escaping, so a component separator inside value reads back as a
    // boundary between components.
    parts[component - 1] = value;
    // Clearing the last component also drops empty ones before it: "A^^C" with component 3 set to
    // empty becomes "A". One part is kept, so the field itself can become empty but stays in
    // place.
    while (parts.size() > 1 && parts.back().empty())
        parts.pop_back();
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            joined += separators_.component;
        joined += parts[i];
    }
    raw = joined + tail;
}

std::size_t Er7Message::AddSegment(const std::string& name)
{
    // Segments are only appended, so an index returned here stays valid until the message is
    // parsed into again or assigned.
    segments_.push_back(Er7Segment{{name}});
    return segments_.size() - 1;
}

std::string Er7Message::Er7() const
{
    std::string out;
    for (const Er7Segment& seg : segments_) {
        const bool msh = seg.Name() == "MSH";
        std::size_t last = seg.fields.size();
        // MSH starts at field 2 because the separator written before that field is MSH-1 itself;
        // writing fields[1] as well would double it. The trimming below stops short of MSH-2.
        const std::size_t first = msh ? 2 : 1;
        while (last > first + (msh ? 1 : 0) && seg.fields[last - 1].empty())
            --last;
        out += seg.Name();
        for (std::size_t i = first; i < last; ++i) {
            out += separators_.field;
            out += seg.fields[i];
        }
        out += '\r';
    }
    return out;
}

std::vector<Er7Chunk> SplitEr7(std::string_view bytes, const Er7Limits& limits)
{
    std::vector<Er7Chunk> chunks;
    Er7Chunk current;
    std::size_t lines = 0;
    bool open = false;        // current holds a message (or a non-blank prelude)
    auto finish = [&] {
        if (open)
            chunks.push_back(std::move(current));
        // The chunk may just have been moved from, so it is replaced by a fresh one before reuse.
        current = Er7Chunk();
        lines = 0;
        open = false;
    };
    ForEachLine(bytes, [&](std::string_view line) {
        // An MSH line closes the message before it, and the line count starts again with this line
        // as the first.
        if (IsMsh(line))
            finish();
        if (!IsBlank(line))
            open = true;
        // Past the limit the text is dropped and its memory given back, but reading goes on, so
        // the messages after the next MSH are still split off. Setting open matters when the
        // excess lines are all blank.
        if (++lines > limits.maxSegments) {
            if (current.error.empty()) {
                current.text.clear();
                current.text.shrink_to_fit();
                current.error = "więcej niż " + std::to_string(limits.maxSegments) + " segmentów w komunikacie";
            }
            open = true;
            return true;
        }
        if (current.error.empty() && !IsBlank(line)) {
            current.text.append(line);
            current.text += '\r';
        }
        return true;
    });
    const char last = bytes.empty() ? '\r' : bytes.back();
    // Must run before the last finish(), while current is still the final message. An error
    // already recorded is kept.
    if (open && last != '\r' && last != '\n' && !limits.acceptUnendedLastSegment && current.error.empty()) {
        current.text.clear();
        current.error = "niepełny ostatni segment";
    }
    finish();
    return chunks;
}

std::string Er7Unescape(std::string_view value, const Er7Separators& s)
{
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        const char c = value[i];
        if (c != s.escape) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t end = value.find(s.escape, i + 1);
        if (end == std::string_view::npos) {
            // An escape that is not closed is copied as it stands, together with the rest of the
            // value.
            out.append(value.substr(i));
            break;
        }
        const std::string_view code = value.substr(i + 1, end - i - 1);
        if (code == "F")
            out += s.field;
        else if (code == "S")
            out += s.component;
        else if (code == "R")
            out += s.repetition;
        else if (code == "T")
            out += s.subcomponent;
        else if (code == "E")
            out += s.escape;
        else if (code == ".br")
            out += "\r\n";
        else
            out.append(value.substr(i, end - i + 1));
        // Continues after the closing escape character: in "a\T\b" the code lies between 1 and 3,
        // "&" is added and reading resumes at 4.
        i = end + 1;
    }
    return out;
}

std::string Er7Escape(std::string_view text, const Er7Separators& s)
{
    std::string out;
    const std::string e(1, s.escape);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF becomes a single ".br". Since Er7Unescape writes CR LF for it, a lone CR or LF
            // does not come back as it was.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += e + ".br" + e;
        } else if (c == s.field)
            out += e + "F" + e;
        else if (c == s.component)
            out += e + "S" + e;
        else if (c == s.repetition)
            out += e + "R" + e;
        else if (c == s.subcomponent)
            out += e + "T" + e;
        else if (c == s.escape)
            out += e + "E" + e;
        else
            out += c;
    }
    return out;
}

} // namespace qel::hl7
