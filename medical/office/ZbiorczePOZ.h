#pragma once
// Rules of the primary-care aggregate counts that need no database: the MZ
// codes of a test, the age band of a consultation, the test period and the
// checks of a counted row.
#include "QelDateTime.h"

#include <string>

namespace qel {

// "20.9" for 1001700001; "19.9" for 1001800001 and 1001900001-1001900008;
// "18.9" otherwise.
std::string KodSwiadczMZBadania(const std::string& kodBadania);
// MZ code 3 of a test: always "9".
std::string KodSwiadczMZ3Badania(const std::string& kodBadania);

// Months of a test period: 0 Jan-Jun, 1 Jul-Dec, 2..4 the first three
// quarters, anything else the fourth quarter.
void MiesiaceOkresuBadan(int numerOkresu, int& miesiacOd, int& miesiacDo);
// First day of the first month and the day after the last month.
void ZakresOkresuBadan(int rok, int numerOkresu, TDateTime& od, TDateTime& doWylacznie);

// Whole years between birth and visit (days / 365.25, truncated).
int WiekWDniuWizyty(TDateTime urodzenie, TDateTime wizyta);
// The age band of a consultation; 0-0 for codes that count without a band
// ("17" and "23": after the first "." of the MZ code, or the MZ code 3 when
// coded by code 3).
void PrzedzialWiekuPorady(int wiek, const std::string& kodMZ, const std::string& kodMZ3, bool wersjaKodMZ,
                          int& wiekOd, int& wiekDo);

// One counted row; the check normalises empty numbers to 0 and raises the
// row's message when it is refused.
struct WierszZbiorczePOZ {
    std::string KodSwiadczMZ, transport_cel, MKPM, Badanie, OpisProcedury;
    bool WiekOdPusty = false, WiekDoPusty = false, IloscPusta = false;
    int WiekOd = 0, WiekDo = 0, Ilosc = 0;
    std::string Rodzaj, KodSwiadczMZ3;
};
void SprawdzWierszZbiorczePOZ(WierszZbiorczePOZ& w);
std::string OpisRodzajuPOZ(const std::string& rodzaj);

}  // namespace qel
