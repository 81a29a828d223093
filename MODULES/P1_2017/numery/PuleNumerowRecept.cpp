/*
 * Guards and writes the doctors' pools. The save of one pool and the import of a file share
 * SprawdzPule, which takes the branch's lock row before it counts the overlapping pools; in the
 * other order two workstations could both count none and both store. The queries run on the
 * separate dataset `q`, apart from the pool under edit in NumeryRecept.
 */
#include "PuleNumerowRecept.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dRecepty.h"

namespace qel {

void BlokadaPulOddzialu(TQelClientDataSet& q, const std::string& oddzial)
{
    q.QuickExecSQL("UPDATE OR INSERT INTO BLOKADY_NUMEROW_RECEPT (KASACHORYCH) VALUES (?) MATCHING (KASACHORYCH)", {},
                   {Variant(oddzial)});
}

void SprawdzPule(TdmRecepty& dm, TQelClientDataSet& q)
{
    TQelClientDataSet& n = dm.NumeryRecept;
    const std::string oddzial = Trim(n.FieldByName("KASACHORYCH").AsString());
    if (oddzial.empty())
        throw Error("Brak oddziału NFZ");
    const std::int64_t start = FieldWhole(n, "NR_START");
    const std::int64_t end = FieldWhole(n, "NR_END");
    if (start == 0 || start >= end)
        throw Error("Brak lub niewłaściwy zakres numerów");
    BlokadaPulOddzialu(q, oddzial);
    DataSetField& lp = n.FieldByName("LP");
    // Two ranges share a number when each starts no later than the other ends: a stored 100-200
    // and an edited 200-300 meet at 200. The pool's own LP is left out, so that a saved pool does
    // not clash with itself; a new one without LP passes 0.
    q.QuickExecSQL("SELECT COUNT(*) AS N FROM NUMERYRECEPT WHERE LP <> ? AND KASACHORYCH = ? AND NR_START <= ? "
                   "AND NR_END >= ?",
                   {}, {Variant(lp.IsNull() ? 0 : lp.AsInteger()), Variant(oddzial), Variant(end), Variant(start)});
    const std::int64_t ile = q.IsEmpty() ? 0 : q.FieldByName("N").AsInteger();
    q.Close();
    if (ile > 0)
        throw Error("Zakres recept pokrywa się z istniejącym");
}

std::int64_t ZapiszPuleZPliku(TdmRecepty& dm, TQelClientDataSet& q, const PlikNumerowRecept& plik,
                              std::int64_t dlaLekarza)
{
    q.QuickExecSQL("SELECT KLUCZ FROM OSOBY WHERE SYMBOL = ?", {}, {Variant(Trim(plik.NrPrawa))});
    const std::int64_t lekarz = q.IsEmpty() ? 0 : q.FieldByName("KLUCZ").AsInteger();
    q.Close();
    if (lekarz <= 0)
        throw Error("Brak danych lekarza w systemie");
    if (dlaLekarza > 0 && lekarz != dlaLekarza)
        throw Error("Recepty są dla innego lekarza");
    TQelClientDataSet& n = dm.NumeryRecept;
    for (const ZakresNumerowRecept& z : plik.Pule) {
        n.Append();
        n.FieldByName("POCZATEK").SetAsString(z.Poczatek);
        n.FieldByName("KASACHORYCH").SetAsString(z.Oddzial);
        n.FieldByName("LEKARZ").SetAsInteger(lekarz);
        n.FieldByName("NR_START").SetAsInteger(z.Od);
        n.FieldByName("NR_END").SetAsInteger(z.Do);
        // Nothing is used yet, so the first free number is the first of the pool.
        n.FieldByName("NR_WOLNY").SetAsInteger(z.Od);
        n.FieldByName("TYPRECEPTY").SetAsString(z.Typ);
        try {
            SprawdzPule(dm, q);
        } catch (...) {
            // The refused pool is still an unsaved append: it is cancelled here, and the error
            // goes on to the caller.
            dm.NumeryReceptAnuluj();
            throw;
        }
        dm.NumeryReceptZapisz();
    }
    return lekarz;
}

} // namespace qel
