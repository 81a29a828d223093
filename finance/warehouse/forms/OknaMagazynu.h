#pragma once
// The warehouse's windows opened by name (ExecuteFormByName): a program that
// offers them calls the registration once.

namespace qel {

// The look-ups "TskIndeks", "TskProdukty", "TskDokumentyDlaMagazynuTypu" and
// "TskStanyMagazynowe", the cards "TfrmProduktyMagazynu" and "TfrmStanyMagazynu".
void RejestrujOknaMagazynu();

} // namespace qel
