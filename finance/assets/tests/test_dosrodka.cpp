// An item's amounts applied to its asset record's totals, per kind and plan.
#include "DoSrodka.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

Decimal K(const char* t) { return *Decimal::Parse(t); }

std::string Opis(const KolumnySrodka& s)
{
    std::string out;
    for (const KolumnyPlanu& p : s.plany)
        out += p.wartPocz.ToString() + "/" + p.wartPoczRoku.ToString() + "/" + p.wartBo.ToString() + "/" +
               p.amortBo.ToString() + "/" + p.wartBiezaca.ToString() + "/" + p.amortBiezaca.ToString() + " ";
    const CzesciWartosci& c = s.czesci;
    return out + "I=" + std::to_string(s.ilosc) + " S=" + s.stan + " KUP=" + c.wkup.ToString() + "/" +
           c.wnkup.ToString() + "/" + c.wnkup8.ToString() + "/" + c.akup.ToString() + "/" + c.ankup.ToString() + "/" +
           c.ankup8.ToString();
}

struct Przypadek {
    const char* nazwa;
    const char* typ;
    std::function<void(KwotyDoSrodka&)> kwoty;
    bool brutto;
    std::string wynik; // after the tax call and then the balance call
};

} // namespace

TEST(DoSrodka, EachKindInBothPlans)
{
    auto przyjecie = [](KwotyDoSrodka& k) {
        k.wp = K("1000.00");
        k.vt = K("230.00");
        k.wbo = K("50.00");
        k.abo = K("10.00");
        k.wkr = K("-100.00");
        k.ap = K("5.55");
        k.akr = K("0.45");
        k.ilosc = 1;
        k.kup = K("600.00");
        k.nkup = K("400.00");
    };
    const std::vector<Przypadek> przypadki = {
        {"receipt, net value", "P", przyjecie, false,
         "1050.00/1000.00/50.00/10.00/900.00/6.00 1050.00/1000.00/50.00/10.00/900.00/6.00 I=3 S=C "
         "KUP=600.00/400.00/0.00/0.00/0.00/0.00"},
        {"receipt, gross value in the tax plan only", "P", przyjecie, true,
         "1280.00/1230.00/50.00/10.00/1130.00/6.00 1050.00/1000.00/50.00/10.00/900.00/6.00 I=3 S=C "
         "KUP=600.00/400.00/0.00/0.00/0.00/0.00"},
        {"removal of all pieces", "U",
         [](KwotyDoSrodka& k) {
             k.wr = K("200.00");
             k.ar = K("20.00");
             k.ilosc = 2;
         },
         false,
         "0.00/0.00/0.00/0.00/-200.00/-20.00 0.00/0.00/0.00/0.00/-200.00/-20.00 I=0 S=L "
         "KUP=0.00/0.00/0.00/0.00/0.00/0.00"},
        {"removal of one piece", "U", [](KwotyDoSrodka& k) { k.ilosc = 1; }, false,
         "0.00/0.00/0.00/0.00/0.00/0.00 0.00/0.00/0.00/0.00/0.00/0.00 I=1 S=C KUP=0.00/0.00/0.00/0.00/0.00/0.00"},
        {"a deleted removal gives the state back", "U",
         [](KwotyDoSrodka& k) {
             k.wr = K("-200.00");
             k.ilosc = -2;
             k.kasowanie = true;
         },
         false,
         "0.00/0.00/0.00/0.00/200.00/0.00 0.00/0.00/0.00/0.00/200.00/0.00 I=4 S=C KUP=0.00/0.00/0.00/0.00/0.00/0.00"},
        {"write-off", "A",
         [](KwotyDoSrodka& k) {
             k.ap = K("83.33");
             k.akup = K("50.00");
             k.ankup = K("33.33");
         },
         false,
         "0.00/0.00/0.00/0.00/0.00/83.33 0.00/0.00/0.00/0.00/0.00/83.33 I=2 S=C KUP=0.00/0.00/0.00/50.00/33.33/0.00"},
        {"correction", "K",
         [](KwotyDoSrodka& k) {
             k.wp = K("10.00");
             k.wr = K("30.00");
             k.ar = K("2.50");
         },
         false,
         "0.00/0.00/0.00/0.00/-20.00/-2.50 0.00/0.00/0.00/0.00/-20.00/-2.50 I=2 S=C KUP=0.00/0.00/0.00/0.00/0.00/0.00"},
        {"putting into use changes no totals", "R",
         [](KwotyDoSrodka& k) {
             k.wp = K("10.00");
             k.ilosc = 1;
         },
         false,
         "0.00/0.00/0.00/0.00/0.00/0.00 0.00/0.00/0.00/0.00/0.00/0.00 I=2 S=C KUP=0.00/0.00/0.00/0.00/0.00/0.00"},
    };
    for (const Przypadek& p : przypadki) {
        KolumnySrodka s;
        s.ilosc = 2;
        s.stan = "C";
        KwotyDoSrodka k;
        p.kwoty(k);
        DoSrodkaKwoty(s, p.typ, k, kPodatkowy, p.brutto);
        // The balance call brings no part amounts.
        KwotyDoSrodka b = k;
        b.kup = b.nkup = b.nkup8 = b.akup = b.ankup = b.ankup8 = Kwota0();
        DoSrodkaKwoty(s, p.typ, b, kBilansowy, p.brutto);
        EXPECT_EQ(Opis(s), p.wynik) << p.nazwa;
    }
}

TEST(DoSrodka, TheChangeOfAnAmountInFourDecimalMoney)
{
    struct {
        double teraz, zapamietana, zmiana;
    } const przypadki[] = {
        {0.3, 0.1, 0.2}, {1000.10, 999.90, 0.2}, {0, 123.45, -123.45}, {1.00005, 0, 1.0001}, {12.3456, 12.3456, 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ZmianaKwoty(p.teraz, p.zapamietana), p.zmiana) << p.teraz << " - " << p.zapamietana;
}
