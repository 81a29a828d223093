/*
 * Adds one item's amounts to the running columns of an asset record, branching on the item kind.
 * Each call updates one plan; the quantity and the six part amounts move only when that plan is
 * the tax one. Amounts come in as signed changes, so negated values undo an item by the same path.
 */
#include "DoSrodka.h"

namespace qel::srodki {

namespace {

void Do(Decimal& a, const Decimal& b) { a = Dodaj(a, b); }
void Od(Decimal& a, const Decimal& b) { a = Odejmij(a, b); }

} // namespace

void DoSrodkaKwoty(KolumnySrodka& s, const std::string& typ, const KwotyDoSrodka& k, Plan plan, bool wartoscBrutto)
{
    KolumnyPlanu& p = s.plany[plan];
    const bool podatkowy = plan == kPodatkowy;
    if (typ == "P") {
        // With wp 1000 and vt 230, a gross tax receipt adds 1230, while the other plan adds 1000.
        const Decimal v = podatkowy && wartoscBrutto ? Dodaj(k.wp, k.vt) : k.wp;
        Do(p.wartPocz, Dodaj(v, k.wbo));
        Do(p.wartPoczRoku, v);
        Do(p.wartBo, k.wbo);
        Do(p.amortBo, k.abo);
        Do(p.wartBiezaca, Dodaj(v, k.wkr));
        Do(p.amortBiezaca, Dodaj(k.ap, k.akr));
        if (podatkowy)
            s.ilosc += k.ilosc;
    } else if (typ == "U") {
        Od(p.wartBiezaca, k.wr);
        Od(p.amortBiezaca, k.ar);
        if (podatkowy)
            s.ilosc -= k.ilosc;
        if (k.kasowanie)
            s.stan = "C";
        else if (s.ilosc == 0)
            s.stan = "L";
    } else if (typ == "A" || typ == "K") {
        Do(p.wartBiezaca, Odejmij(k.wp, k.wr));
        Do(p.amortBiezaca, Odejmij(k.ap, k.ar));
    }
    if (podatkowy) {
        Do(s.czesci.wkup, k.kup);
        Do(s.czesci.wnkup, k.nkup);
        Do(s.czesci.wnkup8, k.nkup8);
        Do(s.czesci.akup, k.akup);
        Do(s.czesci.ankup, k.ankup);
        Do(s.czesci.ankup8, k.ankup8);
    }
}

double ZmianaKwoty(double teraz, double zapamietana)
{
    // Both values become four-place decimals before the subtraction, so 0.3 less 0.1 gives exactly
    // 0.2.
    return Decimal::Difference(Decimal::FromDouble(teraz, 4), Decimal::FromDouble(zapamietana, 4), 4).ToDouble();
}

} // namespace qel::srodki
