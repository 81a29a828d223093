#pragma once
// The row a register look-up hands back to its caller: every column of the
// chosen person, unit or firm, read anew by key, copied by name into the
// caller's open-data object. Password and certificate columns stay behind:
// the caller never needs them and must not hold them.
#include <cstdint>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;

enum class RejestrWiersza { Osoby, Zaklady, Firmy, Pacjenci };

// Copies the row with that key into `cel` (fields by column name, a null
// column clears its field); nothing for a key of 0 or below. False when no
// such row exists.
bool ZaladujWybranyWiersz(TdmSystem& system, RejestrWiersza rejestr, std::int64_t klucz, TQelOpenDataObject& cel);

} // namespace qel
