/*
 * Works out an asset's value, depreciation and quantity at a chosen period by going backwards: it
 * starts from the current balances and takes off whatever was booked later. WartosciPozycji splits
 * an item into what came in and what went out for one asset in one plan, and SumySrodka gathers
 * these results by time before deriving the totals. Both plans pass through the same steps.
 * Amounts are brought to two decimals at each addition and subtraction. ProcentyWartosci and
 * CzesciZDanych stand apart and deal with the shares of a value.
 */
#include "SumySrodka.h"

#include "QelNumbers.h"
#include "QelParamList.h"

#include <cmath>

namespace qel::srodki {

Decimal Kwota(double value) { return Decimal::FromDouble(value, 2); }
Decimal Kwota0() { return Decimal(0, 2); }
Decimal Dodaj(const Decimal& a, const Decimal& b) { return Decimal::Sum(a, b, 2); }
Decimal Odejmij(const Decimal& a, const Decimal& b) { return Decimal::Difference(a, b, 2); }

namespace {

// Zero is not positive, and it is built at the argument's scale for the comparison.
bool Dodatnia(const Decimal& d) { return Decimal(0, d.Scale()) < d; }

// a += b at 2 decimals.
void Do(Decimal& a, const Decimal& b) { a = Dodaj(a, b); }

// The in and out sums of one group of rows in one plan.
struct Obroty {
    int iPrzychod = 0, iRozchod = 0;
    Decimal wPrzychod = Kwota0(), wRozchod = Kwota0(), aPrzychod = Kwota0(), aRozchod = Kwota0();

    void Dodaj(const WartosciPozycjiWynik& w)
    {
        iPrzychod += w.iloscPrzychod;
        iRozchod += w.iloscRozchod;
        Do(wPrzychod, w.wPrzychod);
        Do(wRozchod, w.wRozchod);
        Do(aPrzychod, w.aPrzychod);
        Do(aRozchod, w.aRozchod);
    }
    Decimal W() const { return Odejmij(wPrzychod, wRozchod); }
    Decimal A() const { return Odejmij(aPrzychod, aRozchod); }
};

} // namespace

WartosciPozycjiWynik WartosciPozycji(const PozycjaSrodka& p, int srodek, Plan plan)
{
    const KwotyPozycji& k = p.plany[plan];
    WartosciPozycjiWynik w;
    const std::string& typ = p.typNaliczenia;
    // The giving side of a transfer. With 3 pieces moved from asset 10 to asset 20, asset 10 gets
    // an outflow of 3 here and asset 20 an inflow of 3 in the next branch. A transfer without a
    // target moves nothing for the giver.
    if (typ == "-" && srodek == p.srodekWEwidencji && p.srodekPrzeniesiony > 0) {
        w.iloscRozchod = p.ilosc;
        w.wRozchod = k.wrozchod;
        w.aRozchod = k.arozchod;
    } else if (typ == "-" && srodek == p.srodekPrzeniesiony) {
        w.iloscPrzychod = p.ilosc;
        w.wPrzychod = k.wprzychod;
        w.aPrzychod = k.aprzychod;
    } else if (typ != "-") {
        // Only a receipt and a removal change the quantity; other kinds move amounts alone.
        if (typ == "P")
            w.iloscPrzychod = p.ilosc;
        else if (typ == "U")
            w.iloscRozchod = p.ilosc;
        w.wPrzychod = k.wprzychod;
        w.wRozchod = k.wrozchod;
        // A correction joins the side matching its sign, so both sides stay positive in effect: 50
        // adds 50 to the inflow, -30 adds 30 to the outflow. The net change is the same either
        // way.
        if (Dodatnia(k.wkorekta))
            Do(w.wPrzychod, k.wkorekta);
        else
            Do(w.wRozchod, k.wkorekta.Negated());
        w.aPrzychod = k.aprzychod;
        w.aRozchod = k.arozchod;
        if (Dodatnia(k.akorekta))
            Do(w.aPrzychod, k.akorekta);
        else
            Do(w.aRozchod, k.akorekta.Negated());
    }
    // For kinds "K" and "U" the whole net change counts as a correction: an outflow of 100 with no
    // inflow and a correction of 20 gives -80. Other kinds report just the correction column.
    if (typ == "K" || typ == "U") {
        w.wKorekta = Dodaj(Odejmij(k.wprzychod, k.wrozchod), k.wkorekta);
        w.aKorekta = Dodaj(Odejmij(k.aprzychod, k.arozchod), k.akorekta);
    } else {
        w.wKorekta = k.wkorekta;
        w.aKorekta = k.akorekta;
    }
    return w;
}

SumySrodkaWynik SumySrodka(const StanSrodka& s, const std::vector<PozycjaSrodka>& pozycje, const OkresSum& okres)
{
    const int Y = okres.rok;
    const int M = okres.miesiac;
    // The month whose movements are "this month's".
    int miesiacBiezacy = M;
    // Month 13 lets in the whole year, so it names no single month; the month being processed is
    // used if the year matches, otherwise 0 switches the monthly sums off.
    if (M == 13)
        miesiacBiezacy = (Y == okres.rokPrzetwarzany) ? okres.miesiacPrzetwarzany : 0;

    SumySrodkaWynik wynik;
    int iloscPrzychodDoRoku = 0, iloscRozchodDoRoku = 0;
    struct SumyPlanuRoboczo {
        // rok covers the whole chosen year and po its part after the chosen month, so the year up
        // to that month is rok less po. pozniej holds the later years and does not overlap them.
        Obroty rok, po, pozniej;
        Decimal korektyW = Kwota0(), korektyA = Kwota0();
        Decimal przyjecia = Kwota0();
        Decimal wBm = Kwota0(), aBm = Kwota0();
        int mcOst = 0;
        std::array<Decimal, 12> miesiace;
        SumyPlanuRoboczo() { miesiace.fill(Kwota0()); }
    };
    std::array<SumyPlanuRoboczo, 2> r;

    for (const PozycjaSrodka& p : pozycje) {
        for (int b = 0; b < 2; ++b) {
            const WartosciPozycjiWynik w = WartosciPozycji(p, s.klucz, static_cast<Plan>(b));
            SumyPlanuRoboczo& sp = r[b];
            // Quantities do not depend on the plan, so they are counted in one of them; counting
            // in both would double them.
            if (b == kPodatkowy && p.rok <= Y) {
                iloscPrzychodDoRoku += w.iloscPrzychod;
                iloscRozchodDoRoku += w.iloscRozchod;
            }
            // Later years are needed only to be taken off the current balances. Rows of earlier
            // years add no amounts, being already part of those balances.
            if (p.rok > Y) {
                sp.pozniej.Dodaj(w);
                continue;
            }
            if (p.rok != Y)
                continue;
            sp.rok.Dodaj(w);
            // The corrections count up to the chosen month, as the year's
            // movements they are part of do.
            if (p.miesiac <= M) {
                Do(sp.korektyW, w.wKorekta);
                Do(sp.korektyA, w.aKorekta);
            }
            const bool odpisLubPrzyjecie = p.typNaliczenia == "A" || p.typNaliczenia == "P";
            if (p.typNaliczenia == "P")
                Do(sp.przyjecia, p.plany[b].wprzychod);
            const Decimal odpis = Odejmij(w.aPrzychod, w.aRozchod);
            // The check for 1 to 12 also protects the index, as the table has twelve places.
            if (odpisLubPrzyjecie && p.miesiac >= 1 && p.miesiac <= 12 && p.miesiac <= M)
                Do(sp.miesiace[p.miesiac - 1], odpis);
            // The last month with depreciation is sought in the whole year, even past the chosen
            // month. Inflow and outflow are tested separately, so equal amounts that cancel out
            // still count.
            if (odpisLubPrzyjecie && !(w.aPrzychod.IsZero() && w.aRozchod.IsZero()) && p.miesiac > sp.mcOst)
                sp.mcOst = p.miesiac;
            if (p.miesiac > M)
                sp.po.Dodaj(w);
            if (miesiacBiezacy > 0 && p.miesiac == miesiacBiezacy) {
                // A receipt is left out of this month's value change, but its depreciation is
                // included.
                if (p.typNaliczenia != "P")
                    Do(sp.wBm, Odejmij(w.wPrzychod, w.wRozchod));
                Do(sp.aBm, odpis);
            }
        }
        // The earliest dated receipt gives the delivery date; 0 means no date.
        if (p.typNaliczenia == "P" && p.dataWyst != 0 &&
            (wynik.dataDostawy == 0 || p.dataWyst < wynik.dataDostawy))
            wynik.dataDostawy = p.dataWyst;
        if (p.typNaliczenia == "U")
            wynik.dataLikwidacji = p.dataWyst;
    }

    // Bought before the chosen year: its receipt of the year is opening value.
    const bool kupionyWczesniej = s.dataZak != 0 && Y > 0 && s.dataZak < EncodeDate(Y, 1, 1);
    for (int b = 0; b < 2; ++b) {
        SumyPlanuRoboczo& sp = r[b];
        // With a receipt of 1000 as the year's only movement and a current value of 1000, taking
        // it out of the year's inflow raises the opening value from 0 to 1000. This must come
        // before the totals below, which read the reduced sum.
        if (kupionyWczesniej)
            sp.rok.wPrzychod = Odejmij(sp.rok.wPrzychod, sp.przyjecia);
        SumyPlanu& w = wynik.plany[b];
        const Decimal wartosc = Dodaj(s.wartBiezaca[b], s.wartBo[b]);
        const Decimal amort = Dodaj(s.amortBiezaca[b], s.amortBo[b]);
        // With a current value of 1200, a net 200 booked after the month and 100 in later years,
        // the value at the period is 900. If the whole year's net is 300, the opening value is
        // 1200 - 300 - 100 = 800.
        w.wartOgolem = Odejmij(Odejmij(wartosc, sp.po.W()), sp.pozniej.W());
        w.amortOgolem = Odejmij(Odejmij(amort, sp.po.A()), sp.pozniej.A());
        w.wartNetto = Odejmij(w.wartOgolem, w.amortOgolem);
        w.wartOgolemBO = Odejmij(Odejmij(wartosc, sp.rok.W()), sp.pozniej.W());
        w.amortOgolemBO = Odejmij(Odejmij(amort, sp.rok.A()), sp.pozniej.A());
        w.wartNettoBO = Odejmij(w.wartOgolemBO, w.amortOgolemBO);
        w.amortRoku = Odejmij(sp.rok.A(), sp.po.A());
        w.wPrzychod = Odejmij(sp.rok.wPrzychod, sp.po.wPrzychod);
        w.wRozchod = Odejmij(sp.rok.wRozchod, sp.po.wRozchod);
        w.aPrzychod = Odejmij(sp.rok.aPrzychod, sp.po.aPrzychod);
        w.aRozchod = Odejmij(sp.rok.aRozchod, sp.po.aRozchod);
        w.wObrRoku = Odejmij(w.wPrzychod, w.wRozchod);
        w.aObrRoku = Odejmij(w.aPrzychod, w.aRozchod);
        w.wartKorekty = sp.korektyW;
        w.amortKorekty = sp.korektyA;
        // Corrections are part of the year's movement, so they are taken out to leave the ordinary
        // part: 150 with corrections of 50 leaves 100.
        w.wartPrzychRozch = Odejmij(w.wObrRoku, w.wartKorekty);
        w.amortUmorzenia = Odejmij(w.aObrRoku, w.amortKorekty);
        w.wartBm = sp.wBm;
        w.amortBm = sp.aBm;
        w.mcOstNaliczenia = sp.mcOst;
        w.miesiace = sp.miesiace;
    }
    const Obroty& po = r[kPodatkowy].po;
    const Obroty& pozniej = r[kPodatkowy].pozniej;
    wynik.iPrzychod = iloscPrzychodDoRoku - po.iPrzychod;
    wynik.iRozchod = iloscRozchodDoRoku - po.iRozchod;
    // Going back in time reverses the signs: with 5 pieces now, 2 issued later and 1 received
    // later, the stock was 6.
    wynik.iStan = s.ilosc + po.iRozchod + pozniej.iRozchod - po.iPrzychod - pozniej.iPrzychod;
    return wynik;
}

ProcentySrodka ProcentyWartosci(double wartOgolem, double kup, double nkup, double nkup8, int miejsca)
{
    ProcentySrodka p;
    const double w = RoundValue(2, wartOgolem);
    // A zero or negative value cannot be divided into shares, so the whole 100 goes to the
    // remainder and the other fields keep their defaults. Written as a negation, the test also
    // catches a NaN.
    if (!(w > 0)) {
        p.procReszta = 100;
        return p;
    }
    p.procKup = RoundValue(miejsca, kup * 100 / w);
    p.procNkup = RoundValue(miejsca, nkup * 100 / w);
    p.procNkup8 = RoundValue(miejsca, nkup8 * 100 / w);
    // The remainders are taken from the rounded shares so that they add up to 100. A value of 300
    // with parts 100, 50 and 0 at two places gives 33.33, 16.67 and 0, then 66.67 beside the first
    // share and 50 for the common remainder.
    p.procKupReszta = RoundValue(miejsca, 100 - p.procKup);
    p.procNkupReszta = RoundValue(miejsca, 100 - p.procNkup);
    p.procNkup8Reszta = RoundValue(miejsca, 100 - p.procNkup8);
    p.procReszta = RoundValue(miejsca, 100 - p.procKup - p.procNkup - p.procNkup8);
    return p;
}

CzesciWartosci CzesciZDanych(const std::string& dane)
{
    // The same three keys are read from two sections, one for the value and one for its
    // depreciation.
    const TQelParamList l(dane);
    CzesciWartosci c;
    c.wkup = Kwota(l.ReadAsFloat("Wartosc", "KUP"));
    c.wnkup = Kwota(l.ReadAsFloat("Wartosc", "NKUP"));
    c.wnkup8 = Kwota(l.ReadAsFloat("Wartosc", "NKUP8"));
    c.akup = Kwota(l.ReadAsFloat("Amort", "KUP"));
    c.ankup = Kwota(l.ReadAsFloat("Amort", "NKUP"));
    c.ankup8 = Kwota(l.ReadAsFloat("Amort", "NKUP8"));
    return c;
}

} // namespace qel::srodki
