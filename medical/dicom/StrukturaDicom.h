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

// A DICOM file as it is stored (preamble and meta header, or a bare data set
// whose encoding is recognised as the toolkit does): empty when it may be
// given to the toolkit, else the reason it is refused. An unreadable file
// passes: the toolkit reports it.
std::string SprawdzStruktureDicom(const std::string& plik, int maxZagniezdzenie = kMaxZagniezdzenieDicom);

// A bare data set received in the transfer syntax `transferSyntax` (its UID).
std::string SprawdzStruktureZbioru(const std::string& plik, const std::string& transferSyntax,
                                   int maxZagniezdzenie = kMaxZagniezdzenieDicom);

} // namespace qel
