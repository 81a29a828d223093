/*
 * Computes one month's write-off of an asset, and separately splits a tax write-off into three
 * cost parts. AmortyzacjaMiesiaca first rules out the months, states and plans that write off
 * nothing, then turns the yearly rate into a monthly one, picks the base by the plan's kind and
 * caps the result at what is left. PodzialAmortyzacji works by percentages and moves what one part
 * cannot hold to the others. Neither keeps state, and amounts are rounded to 2 places.
 */
#include "Amortyzacja.h"

#include "QelDates.h"
#include "QelNumbers.h"

#include <algorithm>

namespace qel::srodki {

namespace {

double R2(double v) { return RoundValue(2, v); }

} // namespace

double AmortyzacjaMiesiaca(const DaneAmortyzacji& d, int rok, int miesiac, double biezaca, bool nastRok,
                           double pWartOg, double pWartPRoku)
{
    const UstawieniaPlanu& p = d.plan;
    const TDateTime pierwszy = PeriodFirstDay(rok, miesiac);
    const TDateTime ostatni = PeriodLastDay(rok, miesiac);
    const std::string sezon = p.sezonowy.empty() ? "C" : p.sezonowy;
    if (d.stan != "C")
        return 0;
    if (p.bilansowy != "T" && d.ksiegowosc != "3")
        return 0;
    if (p.amortyzacja != "L" && p.amortyzacja != "D" && p.amortyzacja != "P" && p.amortyzacja != "S")
        return 0;
    // Without the rule the start must lie before the month, with it within it.
    if (d.start >= pierwszy && !(d.odMiesiacaStartu && d.start < ostatni + 1))
        return 0;
    if (sezon != "C" && sezon != "S")
        return 0;
    // A season that starts in month 4 and lasts 6 months covers months 4 to 9.
    if (sezon == "S" && (miesiac < p.poczSezonu || miesiac > p.poczSezonu + p.dlugoscSezonu - 1))
        return 0;
    // A seasonal plan spreads the yearly rate over its own months: 20 percent over 5 months is 4
    // percent a month. The lower bound of 1 keeps a length of 0 from dividing by zero.
    const int miesiecy = sezon == "C" ? 12 : std::max(p.dlugoscSezonu, 1);
    double m = p.stawka / miesiecy;
    if (d.ksiegowosc == "3" && p.stawka == 0 && p.dlugoscSezonu >= 1)
        m = 100.0 / p.dlugoscSezonu;
    const double o = m * p.przyspieszenie;

    double kwota = 0;
    bool biezacyMiesiac = false;
    if (p.amortyzacja == "D") {
        if (!nastRok) {
            pWartOg = d.wartBo + d.wartPoczRoku;
            pWartPRoku = d.wartPoczRoku;
        }
        // The larger of the two amounts wins. At 20 percent a year, a factor of 2, pWartOg 12000
        // and pWartPRoku 4800, the accelerated amount is 160 and the linear one 200, so 200 is
        // taken.
        const double przyspieszona = o * pWartPRoku / 100;
        const double liniowa = m * pWartOg / 100;
        kwota = liniowa > przyspieszona ? liniowa : przyspieszona;
    } else {
        double v = d.wartBo + d.wartBiezaca;
        if (!d.odMiesiacaStartu && d.okresPrzetwarzany) {
            // The value change of the month itself is written off from the next.
            biezacyMiesiac = true;
            v -= d.wartBm;
            if (d.wartBm > 0 && R2(d.amortOgolem - v) >= 0)
                v = 0;
        }
        // A base set on the record replaces the computed one, even one just zeroed above.
        if (R2(d.podstawaAmort) > 0)
            v = d.podstawaAmort;
        kwota = o * v / 100;
    }
    if (p.stawka == 100)
        return R2(d.wartBiezaca - (d.amortBiezaca - biezaca));
    // The part being recomputed is added back before the cap. With a value of 1000, depreciation
    // of 950 and biezaca 30, 80 is left, so a computed 100 becomes 80.
    const double zostalo = d.wartBiezaca - (biezacyMiesiac ? d.wartBm : 0) - (d.amortBiezaca - biezaca);
    return R2(std::max(0.0, std::min(zostalo, kwota)));
}

CzesciAmortyzacji PodzialAmortyzacji(double kwota, const std::array<double, 3>& procenty,
                                     const std::array<double, 3>& wartosci, const std::array<double, 3>& umorzenia,
                                     const std::array<double, 3>& pozycji)
{
    std::array<double, 3> udzialy{}, przekroczenia{};
    for (std::size_t i = 0; i < 3; ++i) {
        udzialy[i] = R2(kwota * procenty[i] / 100);
        // Positive is the excess over the part's value, negative the room left. The item's
        // previous parts are taken off first, or a recalculation would count them twice.
        przekroczenia[i] = R2(umorzenia[i] - pozycji[i] + udzialy[i] - wartosci[i]);
    }
    // A part that would pass its value is cut; what is cut goes to the
    // parts with room left, in proportion to their shares.
    double nadmiar = 0, miejsce = 0;
    std::array<double, 3> czesci = udzialy;
    for (std::size_t i = 0; i < 3; ++i) {
        if (przekroczenia[i] <= 0) {
            miejsce = R2(miejsce + udzialy[i]);
        } else {
            czesci[i] = R2(std::max(udzialy[i] - przekroczenia[i], 0.0));
            nadmiar = R2(nadmiar + udzialy[i] - czesci[i]);
        }
    }
    if (nadmiar > 0 && miejsce > 0)
        for (std::size_t i = 0; i < 3; ++i) {
            if (!(przekroczenia[i] < 0))
                continue;
            // With shares 60 and 40 where the second part has room for 20, the excess of 20 goes
            // to the first, giving 80 and 20.
            const double dodatek = nadmiar * udzialy[i] / miejsce;
            if (R2(przekroczenia[i] + dodatek) <= 0) {
                czesci[i] = R2(udzialy[i] + dodatek);
            } else {
                // The addition does not fit, so the part is filled up to its value. The zero then
                // bars it from taking a positive remainder below.
                czesci[i] = R2(udzialy[i] - przekroczenia[i]);
                przekroczenia[i] = 0;
            }
        }
    // The remainder of rounding goes to the first part that can take it.
    const double suma = R2(czesci[0] + czesci[1] + czesci[2]);
    const double reszta = R2(kwota - suma);
    if (suma > 0 && reszta != 0)
        for (std::size_t i = 0; i < 3; ++i)
            if (czesci[i] > 0 && reszta + przekroczenia[i] <= 0) {
                czesci[i] = R2(czesci[i] + reszta);
                break;
            }
    return CzesciAmortyzacji{czesci};
}

} // namespace qel::srodki
