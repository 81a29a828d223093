/*
 * Forwards to the callback versions of the referral routines, wrapping the visit object's clearing
 * method in a lambda. The lambda as last argument selects that other overload, so the calls do not
 * recurse.
 */
#include "PodstawaPrzyjeciaWizyty.h"

#include "oDaneWizyty.h"

namespace qel {

void PrzejmijSkierowanie(TQelClientDataSet& wybrany, TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie,
                         TobjDaneWizyty& obiekt)
{
    PrzejmijSkierowanie(wybrany, podstawa, ubezpieczenie,
                        [&obiekt](TQelClientDataSet& ds) { obiekt.WyczyscUbezpieczenie(ds); });
}

void UsunDaneSkierowania(TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie, TobjDaneWizyty& obiekt)
{
    UsunDaneSkierowania(podstawa, ubezpieczenie, [&obiekt](TQelClientDataSet& ds) { obiekt.WyczyscSkierowanie(ds); });
}

} // namespace qel
