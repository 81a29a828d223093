/*
 * Spreads the total of an invoice's surcharge lines over its stock lines in proportion to their
 * values. One pass values each line with WartoscLiniiNarzutow and sorts it by ZLotem into the
 * bases or the surcharge sum; a second works out the shares and settles the rounding rest. Bases
 * are keyed by Lp, so each stock line needs its own number.
 */
#include "NarzutyPZ.h"

#include "QelErrors.h"

namespace qel {

namespace K = KomunikatyNarzutow;

Decimal WartoscLiniiNarzutow(const LiniaNarzutow& linia, const std::string& wartoscPZ)
{
    if (wartoscPZ == "B")
        return linia.Brutto.Rescaled(2);
    if (wartoscPZ == "K")
        return Decimal::Sum(linia.Netto, linia.VatKoszty, 2);
    return linia.Netto.Rescaled(2);
}

std::map<int, Decimal> RozlozenieNarzutow(const std::vector<LiniaNarzutow>& linie, const std::string& wartoscPZ)
{
    const Decimal zero(0, 2);
    std::map<int, Decimal> podstawy;
    Decimal sumaPZ = zero, sumaNarzutow = zero;
    bool sa_pz = false, sa_narzuty = false;
    for (const LiniaNarzutow& l : linie) {
        const Decimal w = WartoscLiniiNarzutow(l, wartoscPZ);
        if (l.ZLotem) {
            // Goods fetched from a warehouse document of their own: their
            // receipt is not this invoice's to change.
            if (!l.ZdjetoZeStanu)
                throw Error(K::ImportowanePZ);
            sa_pz = true;
            podstawy[l.Lp] = w;
            sumaPZ = Decimal::Sum(sumaPZ, w, 2);
        } else {
            sa_narzuty = true;
            sumaNarzutow = Decimal::Sum(sumaNarzutow, w, 2);
        }
    }
    if (!sa_pz || sumaPZ.IsZero())
        throw Error(K::BrakPZ);
    if (!sa_narzuty || sumaNarzutow.IsZero())
        throw Error(K::BrakNarzutow);
    auto bezwzgledna = [](const Decimal& d) { return d < Decimal(0, 2) ? d.Negated() : d; };
    std::map<int, Decimal> udzialy;
    Decimal reszta = sumaNarzutow;
    int najwieksza = 0;
    Decimal maks = zero;
    for (const auto& [lp, podstawa] : podstawy) {
        if (podstawa.IsZero())
            continue;
        // Three bases of 10.00 and surcharges of 10.00 give 100.00 / 30.00 = 3.33 each, leaving a
        // rest of 0.01, so the first line ends with 3.34. Multiplying before dividing keeps
        // rounding to this one step.
        const Decimal udzial = Decimal::Quotient(Decimal::Product(podstawa, sumaNarzutow, 8), sumaPZ, 2);
        udzialy[lp] = udzial;
        reszta = Decimal::Difference(reszta, udzial, 2);
        if (najwieksza == 0 || maks < bezwzgledna(podstawa)) {
            najwieksza = lp;
            maks = bezwzgledna(podstawa);
        }
    }
    if (!reszta.IsZero() && najwieksza != 0)
        udzialy[najwieksza] = Decimal::Sum(udzialy[najwieksza], reszta, 2);
    return udzialy;
}

} // namespace qel
