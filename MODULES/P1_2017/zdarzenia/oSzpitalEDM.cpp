/*
 * Default members of the hospital controller that refuse with the name of what was asked, plus one
 * shared slot where a program installs its controller.
 */
#include "oSzpitalEDM.h"

#include "QelNiedostepne.h"

namespace qel::p1 {

KontrolerSzpitalaEDM::WierszeZdarzenia KontrolerSzpitalaEDM::Wiersze()
{
    FunkcjaNiedostepna("Dane pobytu szpitalnego");
}

std::string KontrolerSzpitalaEDM::Epikryza() { FunkcjaNiedostepna("Epikryza"); }

void KontrolerSzpitalaEDM::OtworzPobytOddzialu(TQelClientDataSet&) { FunkcjaNiedostepna("Pobyt oddziałowy"); }

KontrolerSzpitalaEDM*& BiezacyKontrolerSzpitala()
{
    // Null until something is assigned through the returned reference.
    static KontrolerSzpitalaEDM* k = nullptr;
    return k;
}

KontrolerSzpitalaEDM& KontrolerSzpitala(const std::string& coZadano)
{
    KontrolerSzpitalaEDM* k = BiezacyKontrolerSzpitala();
    if (!k)
        FunkcjaNiedostepna(coZadano);
    return *k;
}

} // namespace qel::p1
