#include "SlownikICD10.h"

#include "QelClientDataSet.h"
#include "QelText.h"

namespace qel {

std::vector<WierszICD10> WczytajICD10(TQelClientDataSet& query)
{
    std::vector<WierszICD10> out;
    query.QuickExecSQL("SELECT ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA FROM ICD_10 "
                       "ORDER BY ROZDZIAL, GRUPA, PODGRUPA, KOD, KOD4");
    if (!query.Active())
        return out;
    DataSetField& rozdzial = query.FieldByName("ROZDZIAL");
    DataSetField& grupa = query.FieldByName("GRUPA");
    DataSetField& kod = query.FieldByName("KOD");
    DataSetField& kod4 = query.FieldByName("KOD4");
    DataSetField& etykieta = query.FieldByName("ETYKIETA");
    for (query.First(); !query.Eof(); query.Next()) {
        WierszICD10 w;
        w.Rozdzial = Trim(rozdzial.AsString());
        w.Grupa = Trim(grupa.AsString());
        const std::string k4 = Trim(kod4.AsString());
        w.Kod = Trim(kod.AsString()) + (k4.empty() ? std::string() : "." + k4);
        w.Etykieta = Trim(etykieta.AsString());
        w.EtykietaWielkimi = UpperCase(w.Etykieta);
        out.push_back(std::move(w));
    }
    query.Close();
    return out;
}

std::vector<std::size_t> FiltrujICD10(const std::vector<WierszICD10>& wiersze, const std::vector<std::size_t>& z,
                                      const std::string& rozdzial, const std::string& slowa)
{
    const std::string words = UpperCase(Trim(slowa));
    std::vector<std::size_t> out;
    out.reserve(z.size());
    for (std::size_t i : z) {
        const WierszICD10& w = wiersze[i];
        if (!rozdzial.empty() && w.Rozdzial != rozdzial)
            continue;
        if (!words.empty() && !ContainsAllWords(words, w.EtykietaWielkimi))
            continue;
        out.push_back(i);
    }
    return out;
}

long PierwszyKodICD10(const std::vector<WierszICD10>& wiersze, const std::vector<std::size_t>& z,
                      const std::string& wpisany)
{
    std::string typed = UpperCase(Trim(wpisany));
    if (!typed.empty() && typed.back() == '.')
        typed.pop_back();
    for (std::size_t i : z)
        if (UpperCase(wiersze[i].Kod).rfind(typed, 0) == 0)
            return static_cast<long>(i);
    return -1;
}

} // namespace qel
