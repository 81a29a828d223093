/*
 * Summarises which document items touch an asset record. One query returns row counts and the
 * highest document key per year and item kind, and the loop folds those groups into totals and
 * flags.
 */
#include "DokumentySrodka.h"

#include "QelFieldValues.h"

#include <algorithm>

namespace qel::srodki {

// The three branches of the union cannot overlap: the second leaves out rows whose own asset is
// the key, and the third takes other assets' rows and leaves out transfers into the key. IS
// DISTINCT FROM also keeps rows where the column is null, which a plain <> would lose. The
// parameters are bound by position, so their order must follow the question marks.
DokumentySrodka CzytajDokumentySrodka(TQelClientDataSet& query, int klucz, int rok)
{
    DokumentySrodka d;
    if (klucz < 1)
        return d;
    // Three indexed reads, each item row once: the record's own, transfers
    // into it, and the non-receipt items of its components as a set (the
    // outer joins keep the set's records first).
    query.QuickExecSQL({"SELECT X.Rok, X.Typ_naliczenia, COUNT(*) AS Ile, MAX(X.Klucz) AS Ostatni",
                        "FROM (SELECT D.Rok, D.Klucz, P.Typ_naliczenia",
                        "      FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = P.Dokument",
                        "      WHERE P.SrodekWEwidencji = ?",
                        "      UNION ALL",
                        "      SELECT D.Rok, D.Klucz, P.Typ_naliczenia",
                        "      FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = P.Dokument",
                        "      WHERE P.SrodekPrzeniesiony = ? AND P.SrodekWEwidencji IS DISTINCT FROM ?",
                        "      UNION ALL",
                        "      SELECT D.Rok, D.Klucz, P.Typ_naliczenia",
                        "      FROM SrodkiTrwale S LEFT JOIN PozycjeDokSrodkow P ON P.SrodekWEwidencji = S.Klucz",
                        "        LEFT JOIN DokumentySrodkow D ON D.Klucz = P.Dokument",
                        "      WHERE S.Zestaw = ? AND S.Klucz <> ? AND D.Klucz IS NOT NULL AND",
                        "        P.Typ_naliczenia <> ? AND P.SrodekPrzeniesiony IS DISTINCT FROM ?) X",
                        "GROUP BY X.Rok, X.Typ_naliczenia"},
                       {}, {Variant(klucz), Variant(klucz), Variant(klucz), Variant(klucz), Variant(klucz),
                            Variant(std::string("P")), Variant(klucz)});
    // For year 2024, groups of 12 write-offs in 2023, 3 write-offs in 2024 and 1 receipt give 16
    // items, with both write-off flags set.
    for (query.First(); !query.Eof(); query.Next()) {
        const int ile = static_cast<int>(FieldInt(query, "ILE"));
        d.iloscDokumentow += ile;
        d.ostatniDokument = std::max(d.ostatniDokument, static_cast<int>(FieldInt(query, "OSTATNI")));
        if (Trim(FieldText(query, "TYP_NALICZENIA")) == "A") {
            d.saDokumentyAmo = true;
            if (FieldInt(query, "ROK") == rok)
                d.saDokumentyAmoWRoku = true;
        }
    }
    query.Close();
    d.saDokumenty = d.iloscDokumentow > 1;
    return d;
}

} // namespace qel::srodki
