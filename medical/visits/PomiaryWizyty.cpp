/*
 * Loads one visit's measurement rows and folds them into a single record for the printout. The
 * rows are first copied from the dataset in time order, then decoded one at a time by
 * OdczytajPomiar, and each kind fills its own fields of the result.
 */
#include "PomiaryWizyty.h"

#include "PomiaryPacjentow.h"
#include "QelClientDataSet.h"
#include "QelText.h"

#include <vector>

namespace qel {

PomiaryWizyty OpisPomiarowWizyty(TQelClientDataSet& query, std::int64_t APobyt, std::int64_t AZaklad,
                                 std::int64_t AWizyta, const std::function<void(const std::string&)>& log)
{
    struct Wiersz {
        std::int64_t klucz;
        std::string rodzaj;
        std::string dane;
    };
    std::vector<Wiersz> wiersze;
    // KLUCZ breaks a tie on CZAS, so of two rows with the same time the one with the higher key
    // wins.
    query.QuickExecSQL("SELECT KLUCZ, RODZAJ, DANE FROM POMIARY_PACJENTOW WHERE POBYT = ? AND ZAKLAD = ? AND "
                       "WIZYTA = ? ORDER BY CZAS, KLUCZ",
                       {}, {Variant(APobyt), Variant(AZaklad), Variant(AWizyta)});
    for (query.First(); !query.Eof(); query.Next())
        wiersze.push_back({query.FieldByName("KLUCZ").AsInteger(), Trim(query.FieldByName("RODZAJ").AsString()),
                           query.FieldByName("DANE").AsString()});
    query.Close();

    PomiaryWizyty p;
    for (const Wiersz& w : wiersze) {
        // Other kinds are dropped before decoding, so they never reach the log as bad data.
        if (w.rodzaj != "PCK" && w.rodzaj != "CKR" && w.rodzaj != "MSA" && w.rodzaj != "TMP" && w.rodzaj != "TYT")
            continue;
        const WartosciPomiaru v = OdczytajPomiar(w.rodzaj, w.dane);
        if (!v.Odczytane) {
            if (log)
                log("Błędne dane pomiaru pacjenta, klucz " + std::to_string(w.klucz));
            continue;
        }
        // A later row replaces the whole group: a PCK row without a pulse sets Puls to 0 and does
        // not keep an earlier one.
        if (w.rodzaj == "PCK") {
            p.Skurczowe = v.Skurczowe.value_or(0);
            p.Rozkurczowe = v.Rozkurczowe.value_or(0);
            p.Puls = v.Puls.value_or(0);
            p.Arytmia = v.Arytmia;
        } else if (w.rodzaj == "CKR") {
            p.Cukier = v.CukierWeKrwi.value_or(0);
        } else if (w.rodzaj == "MSA") {
            p.Masa = v.Masa.value_or(0);
            p.Wzrost = static_cast<std::int64_t>(v.Wzrost.value_or(0));
            // Wzrost was cut to a whole number above, so a height below 1 also gives a BMI of 0.
            p.BMI = p.Wzrost > 0 ? v.BMI.value_or(0) : 0;
        } else if (w.rodzaj == "TMP") {
            p.Temperatura = v.Temperatura.value_or(0);
        } else {
            p.Tyton = v.Tyton;
        }
    }
    return p;
}

} // namespace qel
