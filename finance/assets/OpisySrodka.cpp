/*
 * Turns the codes of an asset record into texts to show, from the given dictionaries or from the
 * database, trimming text codes before the lookup.
 */
#include "OpisySrodka.h"

#include "QelModuleWork.h"
#include "QelText.h"

namespace qel::srodki {

std::string OpisRodzaju(const TQelParamList& slowniki, const std::string& ksiegowosc, const std::string& grupa)
{
    // Kind "0" is described by its group, so group "4" reads key "4" of the groups; for kind "2"
    // the group is ignored.
    if (Trim(ksiegowosc) == "0")
        return slowniki.ReadAsString("GrupySrodkow", Trim(grupa));
    return slowniki.ReadAsString("PodzialSrodkowKsiegowy", Trim(ksiegowosc));
}

std::string OpisKlasyfikacji(TQelClientDataSet& query, const std::string& ksiegowosc, const std::string& grupa,
                             const std::string& sww)
{
    // Leaves before the query is touched, so its current state is kept.
    if (Trim(ksiegowosc) != "0" || Trim(sww).empty())
        return {};
    const Variant v = FirstValue(query, "SELECT Nazwa FROM KlasyfikacjaSrodkow WHERE Grupa = ? AND KST = ?",
                                 {Variant(Trim(grupa)), Variant(Trim(sww))});
    return v.IsNull() ? std::string() : v.AsString();
}

std::string OpisZestawu(TQelClientDataSet& query, int zestaw)
{
    if (zestaw <= 0)
        return {};
    query.QuickExecSQL("SELECT I.Nazwa, S.Nr_inwent FROM SrodkiTrwale S JOIN Indeks I ON I.Klucz = S.Srodek "
                       "WHERE S.Klucz = ?",
                       {}, {Variant(zestaw)});
    std::string opis;
    // Both joined tables must have the row, so a set whose item is missing from Indeks also gives
    // an empty text.
    if (!query.IsEmpty())
        opis = Trim(query.FieldByName("NAZWA").AsString()) + ", " + Trim(query.FieldByName("NR_INWENT").AsString());
    query.Close();
    return opis;
}

} // namespace qel::srodki
