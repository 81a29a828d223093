#pragma once
// The fund's files of paper-prescription numbers for a doctor, in their
// three layouts, read into the pools they make: the doctor's licence number
// and the ranges of serial numbers, neighbouring blocks of one kind merged.
// The file is outside input: it is parsed under the XML limits (no network,
// no DTD, no entities).
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// A prescription number of a file cut into its parts: characters 1-2 the
// leading digits, 3-4 the NFZ branch, 5-20 the serial number, 21 the type.
struct NumerReceptyZPliku {
    std::string Poczatek, Oddzial, Typ;
    std::int64_t Numer = 0;
};
NumerReceptyZPliku PodzielNumerRecepty(const std::string& numer);

// A range of serial numbers of one kind (leading digits, branch, type).
struct ZakresNumerowRecept {
    std::string Poczatek, Oddzial, Typ;
    std::int64_t Od = 0, Do = 0;
    bool operator==(const ZakresNumerowRecept&) const = default;
};
// The ranges read, in order, merged into pools: a range of the current
// one's kind starting right after its end extends it; any other starts a
// new one. A pool holds at least two numbers (a range of one gives none).
// The current range starts as "01", the default branch, "8".
std::vector<ZakresNumerowRecept> ScalZakresyNumerow(const std::vector<ZakresNumerowRecept>& odczytane,
                                                    const std::string& domyslnyOddzial);

// Layout A (typ="NR_REC"), B (the allocation file "komunikat"/"bloczki"),
// C ("recepty"/"lekarz"); none of them: "Nie rozpoznano struktury pliku".
enum class UkladPlikuNumerow { A, B, C };
UkladPlikuNumerow UkladPlikuNumerowRecept(const std::string& tekst);

struct PlikNumerowRecept {
    UkladPlikuNumerow Uklad = UkladPlikuNumerow::B;
    std::string NrPrawa;                      // the doctor's licence number
    std::vector<ZakresNumerowRecept> Pule;    // the pools to store
    // The blocks that make no pool, each by the line of its element: left
    // out of the pools, the user told why.
    std::vector<std::string> Pominiete;
};
// Reads a file's text; its errors as the user is told them ("Brak danych o
// ilości recept", "Niezgodność w numeracji recept", a conversion error of a
// value that cannot be read, ...). A block that makes no pool (a number of
// other than 21 characters, ends of different branches, leading digits or
// types, a serial of 0 or below, an end below its start) is left out with
// its message in Pominiete; the other blocks are read.
PlikNumerowRecept CzytajPlikNumerowRecept(const std::string& tekst, const std::string& domyslnyOddzial);

} // namespace qel
