/*
 * Reads the contracts of a year in one query and turns the rows into combo-box lines, choosing
 * either the latest annex of each contract or the latest one that holds a given product in a given
 * month.
 */
#include "UmowyNFZ.h"

#include "QelClientDataSet.h"
#include "QelText.h"

#include <vector>

namespace qel {

std::string UmowyNFZZProduktem(TQelClientDataSet& Query, int Rok, int Miesiac, std::int64_t Produkt)
{
    std::string sql = "SELECT U.Klucz, U.Numer, U.Aneks, U.Rodzaj_swiadczenia FROM Umowy_nfz U WHERE U.rok = ? AND ";
    std::vector<Variant> params{Variant(Rok)};
    if (Produkt <= 0) {
        sql += "COALESCE(U.aneks, 0) = (SELECT MAX(COALESCE(U2.aneks, 0)) FROM Umowy_nfz U2 WHERE U2.rok = U.rok AND "
               "U2.numer = U.numer) ";
    } else {
        // The contract-month rows name the product by its catalogue key.
        const Variant produkt(Produkt);
        // The condition is filled in once for U and once for U2, so the highest annex is sought
        // among those with the product; a later annex without it does not hide an earlier one.
        const char* zProduktem = "EXISTS (SELECT 1 FROM Produkty_umowy PU WHERE PU.umowa = %U%.klucz AND "
                                 "PU.aneks = %U%.aneks AND PU.produkt = ? AND PU.miesiac = ?)";
        auto warunek = [&](const std::string& alias) {
            std::string w = zProduktem;
            for (std::size_t p; (p = w.find("%U%")) != std::string::npos;)
                w.replace(p, 3, alias);
            return w;
        };
        sql += warunek("U") + " AND U.aneks = (SELECT MAX(U2.aneks) FROM Umowy_nfz U2 WHERE U2.rok = U.rok AND "
                              "U2.numer = U.numer AND " + warunek("U2") + ") ";
        // The year is bound first, then product and month once for each use of the condition.
        params.insert(params.end(), {produkt, Variant(Miesiac), produkt, Variant(Miesiac)});
    }
    sql += "ORDER BY U.numer, U.aneks";
    Query.QuickExecSQL(sql, {}, params);
    std::string out;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        out += IntToStr(Query.Fields(0).AsInteger()) + "=" + Trim(Query.Fields(1).AsString()) + "." +
               IntToStr(Query.Fields(2).AsInteger()) + " : " + Trim(Query.Fields(3).AsString()) + "\r\n";
    }
    Query.Close();
    return out;
}

} // namespace qel
