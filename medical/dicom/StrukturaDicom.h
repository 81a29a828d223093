#pragma once
// The structure of a DICOM object checked before the toolkit reads it. The
// toolkit's reader descends one call per nested sequence: an object of ten
// thousand nested sequences (a few hundred kilobytes) overflows any thread's
// stack. This scan walks the byte stream in a loop, with the nesting kept on
// the heap, and refuses objects nested deeper than any real one is.
#include <cstdint>
#include <string>

namespace qel {

// Sequences inside sequences: structured reports and enhanced multi-frame
// objects stay well under twenty levels; the toolkit's reader needs about a
// kilobyte of stack per level, so a hundred levels stay far from any limit.
constexpr int kMaxZagniezdzenieDicom = 100;

// The width of an object: the toolkit keeps every element and every item
// (also a fragment of encapsulated pixel data) as an object of its own, some
// two to four hundred bytes whatever the few bytes of its value, so an
// object of small items costs twenty times its size and more. The largest
// real ones (an enhanced multi-frame object of ten thousand frames with its
// per-frame groups, a structure set of some ten thousand contours) hold
// under a hundred thousand items and a few hundred thousand elements; at
// these limits the toolkit's dataset of the densest object (empty items, or
// items of a few short elements) stays under 40 times the object's size and
// near 250 MB, what an object at the listener's default size limit costs
// anyway.
constexpr std::uint64_t kMaxPozycjiDicom = 200000;
constexpr std::uint64_t kMaxElementowDicom = 1000000;

struct LimityStrukturyDicom {
    int Zagniezdzenie = kMaxZagniezdzenieDicom;
    std::uint64_t Pozycje = kMaxPozycjiDicom;     // items and fragments
    std::uint64_t Elementy = kMaxElementowDicom;  // data elements, at every level
};

// A DICOM file as it is stored (preamble and meta header, or a bare data set
// whose encoding is recognised as the toolkit does): empty when it may be
// given to the toolkit, else the reason it is refused (nested too deep,
// too many items or elements). An unreadable file passes: the toolkit
// reports it.
std::string SprawdzStruktureDicom(const std::string& plik, const LimityStrukturyDicom& limity = {});

// A bare data set received in the transfer syntax `transferSyntax` (its UID).
std::string SprawdzStruktureZbioru(const std::string& plik, const std::string& transferSyntax,
                                   const LimityStrukturyDicom& limity = {});

} // namespace qel
