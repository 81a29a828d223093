#pragma once
// HL7 v2 messages in their text form (ER7): segments ended by CR (LF and
// CR LF are taken on reading), fields split by the separators the MSH
// segment of each message names. Values are carried as bytes, unchanged:
// sub-components ("Rutynowy&RU") and escapes ("\.br\", "\T\") stay in the
// component text; Er7Unescape and Er7Escape turn them into plain text and
// back where a caller wants that.
//
// Input comes from other systems, so splitting and parsing are bounded:
// a message of too many segments, a segment of too many fields, a bad MSH,
// a segment without a name or an unended escape make that message fail with
// a reason; nothing here throws on the input's account.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::hl7 {

struct Er7Limits {
    std::uint64_t maxFileBytes = 16ull * 1024 * 1024;
    std::size_t maxSegments = 10000;   // per message, blank lines counted
    std::size_t maxFields = 1000;      // per segment
    // A file whose last segment has no CR or LF after it was cut while
    // written; its last message is refused unless this is set.
    bool acceptUnendedLastSegment = false;
};

struct Er7Separators {
    char field = '|';
    char component = '^';
    char repetition = '~';
    char escape = '\\';
    char subcomponent = '&';
    std::string encoding = "^~\\&";   // MSH-2 as written
};

// One segment: fields[0] is the name, fields[n] the field n as the standard
// counts it; in MSH fields[1] is the field separator and fields[2] MSH-2.
struct Er7Segment {
    std::vector<std::string> fields;
    const std::string& Name() const { return fields[0]; }
};

class Er7Message {
public:
    // A message holding only "MSH|^~\&".
    static Er7Message New();

    // Parses one message's text; false with the reason in `error`.
    static bool Parse(std::string_view text, const Er7Limits& limits, Er7Message& message, std::string& error);

    const Er7Separators& Separators() const { return separators_; }
    std::size_t SegmentCount() const { return segments_.size(); }
    const Er7Segment& Segment(std::size_t index) const { return segments_[index]; }

    // The component (1-based) of the field's first repetition; 0 gives the
    // whole first repetition. MSH-1 and MSH-2 are given whole. Empty when the
    // segment, field or component is not there.
    std::string Component(std::size_t segment, int field, int component) const;
    // Sets the component of the field's first repetition; later repetitions
    // stay. MSH-1 and MSH-2 and indices out of range are left alone.
    void SetComponent(std::size_t segment, int field, int component, const std::string& value);

    // Appends a segment of that name and returns its index.
    std::size_t AddSegment(const std::string& name);

    // The text form: each segment ended by CR, empty trailing fields and
    // components left out.
    std::string Er7() const;

private:
    Er7Separators separators_;
    std::vector<Er7Segment> segments_;
};

// One message of a file: its text, or the reason it was refused while the
// file was split (too many segments).
struct Er7Chunk {
    std::string text;
    std::string error;
};

// Splits a file's bytes into messages, each starting at a line that begins
// with "MSH". Text before the first MSH that is not blank becomes a message
// of its own (which then fails to parse); blank lines are dropped but count
// towards the segment limit. A last segment without its line end makes its
// message fail (see Er7Limits).
std::vector<Er7Chunk> SplitEr7(std::string_view bytes, const Er7Limits& limits);

// Plain text of a value: the escapes F, S, R, T and E become the separators
// and the escape character, ".br" a line break (CR LF); other escapes are
// kept as written.
std::string Er7Unescape(std::string_view value, const Er7Separators& separators);
// The reverse: separators and the escape character escaped, line breaks
// (CR LF, CR or LF) written as the ".br" escape.
std::string Er7Escape(std::string_view text, const Er7Separators& separators);

} // namespace qel::hl7
