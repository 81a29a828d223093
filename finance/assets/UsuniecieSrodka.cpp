/*
 * Removes an asset record and what hangs on it, step by step, on the one query object the caller
 * supplies. UsunSrodek calls PrzedUsunieciemSrodka first, whose error stops it before the first
 * DELETE.
 */
#include "UsuniecieSrodka.h"

#include "QelErrors.h"
#include "QelModuleWork.h"

namespace qel::srodki {

void PrzedUsunieciemSrodka(TQelClientDataSet& query, int klucz)
{
    if (FirstValue(query, "SELECT COUNT(SrodekWEwidencji) FROM PozycjeDokSrodkow WHERE SrodekWEwidencji = ?",
                   {Variant(klucz)})
            .AsInteger() > 0)
        throw Error("Istnieją dokumenty dla środka");
    query.QuickExecSQL("DELETE FROM KontaSrodkow WHERE SrodekTrwaly = ?", {}, {Variant(klucz)});
    query.Close();
}

bool UsunSrodek(TQelClientDataSet& query, int klucz)
{
    // Read before the record goes, as its item's key can't be looked up afterwards.
    const Variant srodek = FirstValue(query, "SELECT Srodek FROM SrodkiTrwale WHERE Klucz = ?", {Variant(klucz)});
    PrzedUsunieciemSrodka(query, klucz);
    query.QuickExecSQL("DELETE FROM SrodkiTrwale WHERE Klucz = ?", {}, {Variant(klucz)});
    query.Close();
    // Counted after the deletion, so 0 means no record uses the item.
    if (srodek.IsNull() ||
        FirstValue(query, "SELECT COUNT(klucz) FROM SrodkiTrwale WHERE srodek = ?", {srodek}).AsInteger() > 0)
        return false;
    query.QuickExecSQL("DELETE FROM Indeks WHERE Klucz = ?", {}, {srodek});
    query.Close();
    return true;
}

} // namespace qel::srodki
