#pragma once
// What the documents say of one asset record, for its descriptions: the item
// rows of the record, of transfers into it and (other than receipts) of the
// components of it as a set, counted by document year and item kind.
#include "QelClientDataSet.h"

namespace qel::srodki {

struct DokumentySrodka {
    int iloscDokumentow = 0;        // IloscDokumentow: the item rows
    bool saDokumenty = false;       // SaDokumenty: more than one
    bool saDokumentyAmo = false;    // SaDokumentyAmo: any write-off items
    bool saDokumentyAmoWRoku = false; // SaDokumentyAmoWRoku: write-off items in the year
    int ostatniDokument = 0;        // OstatniDokument: the highest document key
    bool operator==(const DokumentySrodka&) const = default;
};

// Through the module's query (left closed), the keys as parameters; a key
// below 1 reads nothing.
DokumentySrodka CzytajDokumentySrodka(TQelClientDataSet& query, int klucz, int rok);

} // namespace qel::srodki
