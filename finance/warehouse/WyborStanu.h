#pragma once
// The choice of stock batches as a caller of the warehouse asks for it: the
// arguments of the stock look-up "Wybór stanu" in their order and the batches
// it hands back. The window layer opens the look-up; logic below it only
// holds the callback.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

struct ArgumentyStanow {
    std::string TypMaterialu;          // 0: "L" drugs, "M" materials
    std::int64_t Magazyn = 0;          // 1: the warehouse (unit key)
    bool TylkoNiezerowe = true;        // 2: only batches with a non-zero quantity
    std::int64_t Pacjent = 0;          // 3
    std::int64_t Pobyt = 0;            // 4
    bool WielePozycji = false;         // 5: several batches may be marked
    bool NiezeroweDoZmiany = true;     // 6: with 2, the user may still switch it off
    std::string TypWizyty;             // 7: visit type preset while the filter is empty
};

// A chosen batch: its key and its product.
struct WybranyStan {
    std::int64_t Klucz = 0;
    std::int64_t Material = 0;
    friend bool operator==(const WybranyStan&, const WybranyStan&) = default;
};

// Opens the look-up; on a choice calls the second argument with the chosen
// batch, or with every marked batch in the list's order; nothing on cancel.
using WyborStanu =
    std::function<void(const ArgumentyStanow&, const std::function<void(const std::vector<WybranyStan>&)>&)>;

} // namespace qel
