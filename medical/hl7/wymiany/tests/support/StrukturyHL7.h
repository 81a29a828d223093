#pragma once
// Checks an HL7 v2 message in its text form (ER7) against a definition of
// its segments and fields (tests/data/hl7v2_komunikaty.txt): segment order,
// required fields, maximum lengths, and delimiters a value should have
// escaped (a repetition, component or sub-component the field does not
// carry, an escape that is not one). The text is split here on its own,
// apart from the reader of the exchanges, so a fault of that reader cannot
// hide one of the writer.
//
// Every departure is one line, "line <n>: <what>", n counting the lines of
// the text (CR, LF or CR LF ends a line); a segment missing from a message is
// given on the line of that message's MSH.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel::test {

struct PoleHL7v2 {
    int numer = 0;
    bool wymagane = false;
    std::size_t dlugosc = 0;       // at most, characters of one repetition
    std::set<int> skladowe;        // the components the field carries
    std::set<int> podskladowe;     // those of them with sub-components
    bool powtarzalne = false;
};

struct SegmentHL7v2 {
    std::string nazwa;             // "PID"
    std::map<int, PoleHL7v2> pola;
};

struct WpisSegmentuHL7v2 {
    const SegmentHL7v2* segment = nullptr;
    char krotnosc = '1';           // '1', '?', '*' or '+'
};

struct KomunikatHL7v2 {
    std::string id;
    std::string typ;               // MSH-9 as written, or "*" when not checked
    bool otwarty = false;
    std::vector<WpisSegmentuHL7v2> segmenty;
};

class DefinicjeHL7v2 {
public:
    // Reads the definitions file; a malformed line throws std::runtime_error
    // "<file>:<line>: <reason>".
    static DefinicjeHL7v2 Wczytaj(const std::string& plik);

    // The departures of every message of `tekst` from the message `id`;
    // empty when it follows it. An unknown `id` throws std::out_of_range.
    std::vector<std::string> Sprawdz(const std::string& id, std::string_view tekst) const;

private:
    std::map<std::string, SegmentHL7v2> segmenty_;   // by "NAME/variant"
    std::map<std::string, KomunikatHL7v2> komunikaty_;
};

} // namespace qel::test
