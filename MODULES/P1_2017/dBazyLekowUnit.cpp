/*
 * Fills the producer and country of a drug-list row, querying once for each distinct pair of
 * register and producer code and answering repeats from a map. WyliczPolaWykazuLekow decides
 * whether a row has a producer to look up, and Znajdz finds it, remembering misses as well as
 * hits.
 */
#include "dBazyLekowUnit.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelFields.h"
#include "QelText.h"

namespace qel {

const ProducenciWykazu::Producent& ProducenciWykazu::Znajdz(const std::string& typ, const std::string& slProd)
{
    const auto klucz = std::make_pair(typ, slProd);
    if (auto it = znane_.find(klucz); it != znane_.end())
        return it->second;
    Producent producent;
    // Counted before the query runs, so a failed attempt counts too.
    ++zapytania_;
    // The query reads the bytes as stored; the letters are brought over
    // below, as the coding of the thread says.
    query_.QelTranslateMode = TQelTranslateMode::qeltrNone;
    try {
        // With translation off, the parameters are converted by hand in one direction and the
        // results below in the other.
        query_.QuickExecSQL({"SELECT Kraj, Producent", "FROM BAZYL_PRODUCENCI", "WHERE typ = ? AND sl_prod = ?"}, {},
                            {Variant(TranslateDOS852(typ, true)), Variant(TranslateDOS852(slProd, true))});
        if (!query_.IsEmpty()) {
            producent.Znaleziony = true;
            producent.Nazwa = TranslateDOS852(Trim(query_.FieldByName("PRODUCENT").AsString()), false);
            producent.Kraj = TranslateDOS852(Trim(query_.FieldByName("KRAJ").AsString()), false);
        }
    } catch (...) {
        // Nothing is stored on failure, so the next row with this key asks again.
        query_.Close();
        throw;
    }
    query_.Close();
    return znane_.emplace(klucz, std::move(producent)).first->second;
}

void WyliczPolaWykazuLekow(TQelFields& fields, ProducenciWykazu& producenci)
{
    const std::string typ = Trim(fields.FieldByName("TYP").AsString());
    const std::string slProd = Trim(fields.FieldByName("SL_PROD").AsString());
    if (!fields.CanCalculate("PRODUCENT"))
        return;
    TQelField& producent = fields.FieldByName("PRODUCENT");
    TQelField& kraj = fields.FieldByName("KRAJ");
    // Cleared first, so that each early return below leaves blanks instead of earlier values.
    producent.Clear();
    kraj.Clear();
    if (typ.empty() || UpperCase(typ) == "MZREF" || slProd.empty())
        return;
    const ProducenciWykazu::Producent& p = producenci.Znajdz(typ, slProd);
    if (!p.Znaleziony)
        return;
    producent.SetAsString(p.Nazwa);
    kraj.SetAsString(p.Kraj);
}

} // namespace qel
