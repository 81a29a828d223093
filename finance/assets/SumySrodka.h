#pragma once
// The values of one asset at a chosen year and month, summed from the items of
// the asset documents that concern it. Pure: the caller reads the item rows
// and the asset record's columns; nothing here touches the database. Money is
// exact at 2 decimals and every addition rounds halves away from zero.
#include "QelDateTime.h"
#include "QelDecimal.h"

#include <array>
#include <string>
#include <vector>

namespace qel::srodki {

// Index of a depreciation plan: the tax plan (columns without suffix) and the
// balance-sheet plan (columns ending "1").
enum Plan : int { kPodatkowy = 0, kBilansowy = 1 };

// A money amount at 2 decimals.
Decimal Kwota(double value);
Decimal Kwota0();
// a + b and a - b at 2 decimals.
Decimal Dodaj(const Decimal& a, const Decimal& b);
Decimal Odejmij(const Decimal& a, const Decimal& b);

// The amount columns of one item in one plan.
struct KwotyPozycji {
    Decimal wprzychod = Kwota0(), wrozchod = Kwota0(), aprzychod = Kwota0(), arozchod = Kwota0();
    Decimal wkorekta = Kwota0(), akorekta = Kwota0();
};

// One item row of an asset document with its document's period.
struct PozycjaSrodka {
    int rok = 0;
    int miesiac = 0;
    TDateTime dataWyst = 0; // 0 = none
    std::string typNaliczenia;
    int srodekWEwidencji = 0;
    int srodekPrzeniesiony = 0;
    int ilosc = 0;
    std::array<KwotyPozycji, 2> plany;
};

// What an item means for one asset in one plan.
struct WartosciPozycjiWynik {
    int iloscPrzychod = 0, iloscRozchod = 0;
    Decimal wPrzychod = Kwota0(), wRozchod = Kwota0(), aPrzychod = Kwota0(), aRozchod = Kwota0();
    Decimal wKorekta = Kwota0(), aKorekta = Kwota0();
    bool operator==(const WartosciPozycjiWynik&) const = default;
};

WartosciPozycjiWynik WartosciPozycji(const PozycjaSrodka& pozycja, int srodek, Plan plan);

// The asset record's stored columns that the sums start from.
struct StanSrodka {
    int klucz = 0;
    int ilosc = 0;
    TDateTime dataZak = 0; // 0 = none
    std::array<Decimal, 2> wartBiezaca{Kwota0(), Kwota0()}, wartBo{Kwota0(), Kwota0()};
    std::array<Decimal, 2> amortBiezaca{Kwota0(), Kwota0()}, amortBo{Kwota0(), Kwota0()};
};

// The chosen period; a month of 13 is the closing balance of the year, whose
// month movements are those of the processed month when the year is the
// processed year.
struct OkresSum {
    int rok = 0;
    int miesiac = 0;
    int rokPrzetwarzany = 0;
    int miesiacPrzetwarzany = 0;
};

struct SumyPlanu {
    Decimal wartOgolem = Kwota0(), amortOgolem = Kwota0(), wartNetto = Kwota0();
    Decimal wartOgolemBO = Kwota0(), amortOgolemBO = Kwota0(), wartNettoBO = Kwota0();
    Decimal wPrzychod = Kwota0(), wRozchod = Kwota0(), aPrzychod = Kwota0(), aRozchod = Kwota0();
    Decimal wObrRoku = Kwota0(), aObrRoku = Kwota0();
    Decimal wartKorekty = Kwota0(), amortKorekty = Kwota0();
    Decimal wartPrzychRozch = Kwota0(), amortUmorzenia = Kwota0();
    Decimal amortRoku = Kwota0();
    Decimal wartBm = Kwota0(), amortBm = Kwota0();
    int mcOstNaliczenia = 0;
    // Write-offs of months 1..12 of the chosen year up to the chosen month.
    std::array<Decimal, 12> miesiace{};
};

struct SumySrodkaWynik {
    std::array<SumyPlanu, 2> plany;
    int iPrzychod = 0, iRozchod = 0, iStan = 0;
    TDateTime dataDostawy = 0, dataLikwidacji = 0; // 0 = none
};

SumySrodkaWynik SumySrodka(const StanSrodka& srodek, const std::vector<PozycjaSrodka>& pozycje, const OkresSum& okres);

// The value's parts as percent of the gross value; `miejsca` decimals (5 on the
// record, 8 in the list), halves away from zero. With a gross value of 0 or
// less only the rest is set, to 100.
struct ProcentySrodka {
    double procKup = 0, procNkup = 0, procNkup8 = 0;
    double procKupReszta = 0, procNkupReszta = 0, procNkup8Reszta = 0;
    double procReszta = 0;
    bool operator==(const ProcentySrodka&) const = default;
};

ProcentySrodka ProcentyWartosci(double wartOgolem, double kup, double nkup, double nkup8, int miejsca);

// The value parts and their write-offs kept in an asset's parameter text
// (sections "Wartosc" and "Amort", keys KUP, NKUP, NKUP8).
struct CzesciWartosci {
    Decimal wkup = Kwota0(), wnkup = Kwota0(), wnkup8 = Kwota0();
    Decimal akup = Kwota0(), ankup = Kwota0(), ankup8 = Kwota0();
    bool operator==(const CzesciWartosci&) const = default;
};

CzesciWartosci CzesciZDanych(const std::string& dane);

} // namespace qel::srodki
