/*
 * Holds the fixed rules for primary-care aggregate counts: code mapping, test periods, age bands
 * and row checks. The functions keep no state; ZakresOkresuBadan builds on MiesiaceOkresuBadan,
 * and the age computed by WiekWDniuWizyty suits PrzedzialWiekuPorady. SprawdzWierszZbiorczePOZ is
 * the one that changes its argument, and it raises an error at the first rule broken.
 */
#include "ZbiorczePOZ.h"

#include "QelErrors.h"

#include <cmath>

namespace qel {

// Codes are compared exactly, so one with surrounding blanks falls through to "18.9".
std::string KodSwiadczMZBadania(const std::string& kod)
{
    if (kod == "1001700001") return "20.9";
    if (kod == "1001800001") return "19.9";
    for (int i = 1; i <= 8; ++i)
        if (kod == "100190000" + std::to_string(i)) return "19.9";
    return "18.9";
}

std::string KodSwiadczMZ3Badania(const std::string&)
{
    return "9";
}

void MiesiaceOkresuBadan(int numerOkresu, int& od, int& do_)
{
    switch (numerOkresu) {
    case 0: od = 1; do_ = 6; break;
    case 1: od = 7; do_ = 12; break;
    case 2: od = 1; do_ = 3; break;
    case 3: od = 4; do_ = 6; break;
    case 4: od = 7; do_ = 9; break;
    default: od = 10; do_ = 12; break;
    }
}

void ZakresOkresuBadan(int rok, int numerOkresu, TDateTime& od, TDateTime& doWylacznie)
{
    int m1, m2;
    MiesiaceOkresuBadan(numerOkresu, m1, m2);
    od = EncodeDate(rok, m1, 1);
    // The end is exclusive, so times during the last day still count. For 2024 and period 2 the
    // range runs from 1 January to 1 April; adding a day to the last date also carries December
    // into the next year.
    doWylacznie = EncodeDate(rok, m2, DaysInMonth(rok, m2)) + 1;
}

int WiekWDniuWizyty(TDateTime urodzenie, TDateTime wizyta)
{
    // Times of day are dropped first. Since 19 * 365.25 is 6939.75, a difference of 6939 days
    // gives 18 and 6940 gives 19.
    return static_cast<int>(std::trunc((std::floor(wizyta) - std::floor(urodzenie)) / 365.25));
}

void PrzedzialWiekuPorady(int wiek, const std::string& kodMZ, const std::string& kodMZ3, bool wersjaKodMZ,
                          int& wiekOd, int& wiekDo)
{
    std::string kodBezPrzedzialu;
    if (wersjaKodMZ) {
        kodBezPrzedzialu = kodMZ3;
    } else {
        const auto kropka = kodMZ.find('.');
        // "1.17" yields "17" and so no band; a code without a dot leaves the text empty and the
        // age decides.
        if (kropka != std::string::npos) kodBezPrzedzialu = kodMZ.substr(kropka + 1);
    }
    if (kodBezPrzedzialu == "17" || kodBezPrzedzialu == "23") {
        wiekOd = wiekDo = 0;
    } else if (wiek < 7) {
        wiekOd = 0; wiekDo = 6;
    } else if (wiek < 19) {
        wiekOd = 7; wiekDo = 18;
    } else if (wiek < 66) {
        wiekOd = 19; wiekDo = 65;
    } else {
        // The last band has no upper end, which the 0 in wiekDo expresses; 0 in both limits means
        // no band at all.
        wiekOd = 66; wiekDo = 0;
    }
}

std::string OpisRodzajuPOZ(const std::string& r)
{
    if (r == "S") return "Św. lek./pielęgn./ położnych";
    if (r == "L") return "Bad. laborat./diagn.";
    if (r == "P") return "Porady";
    return "Brak rodzaju";
}

// The kind of row selects the checks, and their order decides which message the user sees first.
// Numbers are normalised only after the checks of that kind, so a refused row comes back
// unchanged. A kind other than "S", "L" or "P" gets only the quantity step.
void SprawdzWierszZbiorczePOZ(WierszZbiorczePOZ& w)
{
    auto ma = [](const std::string& t, char c) { return t.find(c) != std::string::npos; };
    if (w.Rodzaj == "S") {
        if (w.Badanie.empty()) throw Error("Brak kodu badania / świadczenia");
        if (ma(w.Badanie, '.') || ma(w.Badanie, ',')) throw Error("Nieprawidłowy kod badania / świadczenia");
    } else if (w.Rodzaj == "L") {
        if (w.KodSwiadczMZ.empty()) throw Error("Brak kodu świadczenia NFZ");
        if (ma(w.KodSwiadczMZ, ',') || !ma(w.KodSwiadczMZ, '.'))
            throw Error("Nieprawidłowy format kodu świadczenia NFZ");
        // These are the three values KodSwiadczMZBadania can return.
        if (w.KodSwiadczMZ != "18.9" && w.KodSwiadczMZ != "19.9" && w.KodSwiadczMZ != "20.9")
            throw Error("Kod świadczenia NFZ może przyjmować jedynie wartości: 18.9, 19.9, 20.9");
        if (w.Badanie.empty()) throw Error("Brak kodu badania / świadczenia");
        if (ma(w.Badanie, '.')) throw Error("Kod badania nie może zawierać znaku kropki");
        if (ma(w.Badanie, ',')) throw Error("Kod badania nie może zawierać znaku przecinka");
    } else if (w.Rodzaj == "P") {
        if (w.KodSwiadczMZ.empty()) throw Error("Brak kodu świadczenia NFZ");
        if (ma(w.KodSwiadczMZ, ',') || !ma(w.KodSwiadczMZ, '.'))
            throw Error("Nieprawidłowy format kodu świadczenia NFZ");
        if (ma(w.Badanie, '.')) throw Error("Kod badania nie może zawierać znaku kropki");
        if (ma(w.Badanie, ',')) throw Error("Kod badania nie może zawierać znaku przecinka");
        // The transport code is optional; only a filled one is checked.
        if (!w.transport_cel.empty() && w.transport_cel != "1" && w.transport_cel != "2" && w.transport_cel != "3" &&
            w.transport_cel != "4")
            throw Error("Kod transportu powinien przyjmować jedną z wartości: 1, 2, 3, 4 ");
        // Value and flag change together, so the row never says empty while holding a normalised
        // 0. The age limits are treated this way for "P" rows only.
        if (w.WiekOdPusty) { w.WiekOd = 0; w.WiekOdPusty = false; }
        if (w.WiekDoPusty) { w.WiekDo = 0; w.WiekDoPusty = false; }
    }
    if (w.IloscPusta) { w.Ilosc = 0; w.IloscPusta = false; }
}

}  // namespace qel
