#pragma once
// Applying a document item's amounts to the running totals of its asset
// record, for the kinds that touch only that record (receipt, removal,
// write-off, corrections, and the kinds that change no totals). Transfers of
// equipment, which move quantity to a second record, are the register's.
#include "SumySrodka.h"

#include <array>
#include <string>

namespace qel::srodki {

// The asset record's running columns of one plan.
struct KolumnyPlanu {
    Decimal wartPocz = Kwota0(), wartPoczRoku = Kwota0(), wartBo = Kwota0(), amortBo = Kwota0();
    Decimal wartBiezaca = Kwota0(), amortBiezaca = Kwota0();
    bool operator==(const KolumnyPlanu&) const = default;
};

struct KolumnySrodka {
    std::array<KolumnyPlanu, 2> plany;
    int ilosc = 0;
    std::string stan;
    CzesciWartosci czesci; // the memo's value parts and their write-offs
    bool operator==(const KolumnySrodka&) const = default;
};

// The amounts of one call: the item's change (or, for a deleted item, all its
// values negated). The six part amounts come with the tax call only.
struct KwotyDoSrodka {
    Decimal wp = Kwota0(), wr = Kwota0(), ap = Kwota0(), ar = Kwota0(), vt = Kwota0();
    Decimal wbo = Kwota0(), abo = Kwota0(), wkr = Kwota0(), akr = Kwota0();
    Decimal kup = Kwota0(), nkup = Kwota0(), nkup8 = Kwota0(), akup = Kwota0(), ankup = Kwota0(),
            ankup8 = Kwota0();
    int ilosc = 0;
    bool kasowanie = false;
};

// `wartoscBrutto`: the current definition's data say in section
// "PrzyjecieDoEwidencji" "WartoscSrodka" = "B" (a receipt's value is gross).
void DoSrodkaKwoty(KolumnySrodka& srodek, const std::string& typNaliczenia, const KwotyDoSrodka& k, Plan plan,
                   bool wartoscBrutto);

// The change of an item's amount since it was remembered before its edit, in
// four-decimal fixed-point money (the Zmiana... operations of the register).
double ZmianaKwoty(double teraz, double zapamietana);

} // namespace qel::srodki
