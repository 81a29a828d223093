#pragma once
// The write-off of one asset in one month under one plan, and the split of a
// month's tax write-off into the parts of the value that are and are not a
// tax-deductible cost. Pure: the register reads the record, its set, the
// document definition's setting and the period values and passes them here.
#include "QelDateTime.h"

#include <array>
#include <string>

namespace qel::srodki {

// The settings of one plan: the record's own, or its set's for a component.
struct UstawieniaPlanu {
    std::string bilansowy;   // "T": the plan writes the asset off
    std::string amortyzacja; // L, D, P, S; anything else writes nothing off
    std::string sezonowy;    // C year-round (also when empty), S seasonal
    int poczSezonu = 0, dlugoscSezonu = 0;
    double stawka = 0;        // yearly rate in percent
    double przyspieszenie = 0;
};

struct DaneAmortyzacji {
    std::string stan, ksiegowosc; // always the record's own
    UstawieniaPlanu plan;
    // The start date: DATA_ZAK, for the balance plan DATA_P_UZYTK when set.
    TDateTime start = 0;
    // The definition's "Liczenie" of the plan is "T": the write-off starts in
    // the month of the start date, otherwise in the month after.
    bool odMiesiacaStartu = false;
    // The record's columns of the plan.
    double wartBo = 0, wartPoczRoku = 0, wartBiezaca = 0, amortBiezaca = 0, podstawaAmort = 0;
    // The month is the processed month of the processed year, and the
    // record's value movement of that month and its depreciation at it.
    bool okresPrzetwarzany = false;
    double wartBm = 0, amortOgolem = 0;
};

// The month's write-off (rounded to 2 places). `biezaca`: the part of the
// running depreciation being recomputed (not yet written off). With
// `nastRok` the degressive values are the caller's, otherwise the record's.
double AmortyzacjaMiesiaca(const DaneAmortyzacji& d, int rok, int miesiac, double biezaca, bool nastRok,
                           double pWartOg, double pWartPRoku);

// The KUP, NKUP and NKUP8 parts of one write-off item.
struct CzesciAmortyzacji {
    std::array<double, 3> czesci{}; // KUP, NKUP, NKUP8
    bool operator==(const CzesciAmortyzacji&) const = default;
};

// `kwota`: the item's tax write-off; `procenty`: the asset's percentages of
// the three parts; `wartosci`, `umorzenia`: the memo's values of the parts
// and what was written off on them; `pozycji`: this item's previous parts
// (already among the written-off ones).
CzesciAmortyzacji PodzialAmortyzacji(double kwota, const std::array<double, 3>& procenty,
                                     const std::array<double, 3>& wartosci, const std::array<double, 3>& umorzenia,
                                     const std::array<double, 3>& pozycji);

} // namespace qel::srodki
