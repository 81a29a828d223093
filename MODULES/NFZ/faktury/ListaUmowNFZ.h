#pragma once
// The contract list of the NFZ invoice generator: the contracts of the
// settlement year (only their latest annexes when asked) that still have a
// template of the chosen kind to bill for the month, or every contract for
// capitation by quantities, flat-rate, manual and supplementary invoices.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelParamList;

struct WyborUmowNFZ {
    int RokRozl = 0;
    int MiesiacRozl = 0;
    bool Korekta = false;           // kind 2: a correction
    bool OstatniaWersja = true;     // only the latest annex of each contract
    std::string Kapitacja = "N";    // "N", "T" by quantities, "D" by template
    bool TransportPOZ = false;
    bool Ryczalt = false;           // flat-rate products only
    bool Reczna = false;            // empty invoice to complete by hand
    bool Uzupelniajaca = false;     // supplementary invoice
};

// Entries "klucz/aneks=numer.aneks : kind name" (the kind's name from section
// "RodzajeUmowNFZ" of the parameters), in the order of number and annex.
std::vector<std::string> ListaUmowNFZ(TdmSystem& system, const WyborUmowNFZ& wybor, const TQelParamList& parametry);

} // namespace qel
