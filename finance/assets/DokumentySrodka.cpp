#include "DokumentySrodka.h"

#include "QelFieldValues.h"

#include <algorithm>

namespace qel::srodki {

DokumentySrodka CzytajDokumentySrodka(TQelClientDataSet& query, int klucz, int rok)
{
    DokumentySrodka d;
    if (klucz < 1)
        return d;
    query.QuickExecSQL({"SELECT D.Rok, P.Typ_naliczenia, COUNT(*) AS Ile, MAX(D.Klucz) AS Ostatni",
                        "FROM PozycjeDokSrodkow P JOIN DokumentySrodkow D ON D.Klucz = P.Dokument",
                        "WHERE P.SrodekWEwidencji = ? OR P.SrodekPrzeniesiony = ? OR",
                        "  (P.Typ_naliczenia <> ? AND P.SrodekWEwidencji IN",
                        "    (SELECT S.Klucz FROM SrodkiTrwale S WHERE S.Zestaw = ?))",
                        "GROUP BY D.Rok, P.Typ_naliczenia"},
                       {}, {Variant(klucz), Variant(klucz), Variant(std::string("P")), Variant(klucz)});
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
