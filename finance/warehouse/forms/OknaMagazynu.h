#pragma once
// The warehouse's windows opened by name (ExecuteFormByName): a program that
// offers them calls the registration once.

namespace qel {

// "TskIndeks", "TskProdukty", "TskDokumentyDlaMagazynuTypu" and "TskStanyMagazynowe".
void RejestrujOknaMagazynu();

} // namespace qel
