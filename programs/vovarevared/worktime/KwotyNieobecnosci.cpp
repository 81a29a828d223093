/*
 * Prices an absence in scaled decimals: KwotaDni rounds the factored daily rate first and then
 * multiplies by the days, while KwotaGodzin keeps six places until its last step.
 */
#include "KwotyNieobecnosci.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

Decimal ZaokraglijKwote(const Decimal& dokladna, int cyfry) { return dokladna.Rescaled(cyfry); }

Decimal ZaokraglijStawke(const Decimal& dokladna, int cyfry)
{
    if (cyfry >= dokladna.Scale())
        return dokladna.Rescaled(cyfry);
    std::int64_t f = 1;
    for (int i = cyfry; i < dokladna.Scale(); ++i)
        f *= 10;
    const std::int64_t u = dokladna.Units();
    std::int64_t q = u / f;
    const std::int64_t r = std::llabs(u % f);
    // A tie goes to the even neighbour: 12.345 at two places has q 1234 and r 5 and stays 12.34,
    // while 12.355 becomes 12.36.
    if (r * 2 > f || (r * 2 == f && q % 2 != 0))
        q += u < 0 ? -1 : 1;
    return Decimal(q, cyfry);
}

Decimal StawkaZCzynnikiem(const Decimal& stawka, double czynnik, int cyfry)
{
    return Decimal::Product(stawka, Decimal::FromDouble(czynnik, 6), cyfry);
}

Decimal KwotaDni(std::int64_t dni, const Decimal& stawka, double czynnik, int cyfry)
{
    return Decimal::Product(Decimal(dni, 0), StawkaZCzynnikiem(stawka, czynnik, cyfry), 2);
}

Decimal KwotaGodzin(double godziny, const Decimal& stawka, double czynnik)
{
    const Decimal g = Decimal::Product(Decimal::FromDouble(godziny, 4), stawka, 6);
    return Decimal::Product(g, Decimal::FromDouble(czynnik, 6), 2);
}

std::int64_t DniFirmy(std::int64_t dni, std::int64_t limit, std::int64_t wykorzystane, bool choroba)
{
    if (limit == 0 && !choroba)
        return dni;
    // With a limit of 33 and 30 used, 5 days give 3. A sickness with limit 0 and nothing used
    // gives 0.
    return std::max<std::int64_t>(0, std::min(dni, limit - wykorzystane));
}

} // namespace qel
