#pragma once
// Deleting an asset record, through the module's query inside the deleting
// transaction: refused while document items name the record as their asset;
// otherwise its account lines go first, then the record, and the material
// index item too when no other record refers to it any longer.
#include "QelClientDataSet.h"

namespace qel::srodki {

// Raises "Istnieją dokumenty dla środka" when an item names the record as its
// asset; otherwise deletes the record's account lines (the rule before the
// record itself is deleted).
void PrzedUsunieciemSrodka(TQelClientDataSet& query, int klucz);

// The whole deletion of one record; true when its item went too.
bool UsunSrodek(TQelClientDataSet& query, int klucz);

} // namespace qel::srodki
