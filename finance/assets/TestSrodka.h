#pragma once
// The checks of an asset record before saving, in their order, over the
// record's typed values: name, group, inventory number, and, for a record that
// is not a component of a set, both depreciation plans. The uniqueness of the
// inventory number needs the database and is tested by the register itself.
#include <array>
#include <string>

namespace qel::srodki {

// One depreciation plan's settings (the tax plan's columns, or their "1" twins).
struct PlanAmortyzacji {
    std::string amortyzacja; // method: L, D, P, S, N; empty = none given
    double stawka = 0;
    double przyspieszenie = 0;
    std::string sezonowy; // C or S
    int poczSezonu = 0;
    int dlugoscSezonu = 0;
};

struct DaneTestuSrodka {
    std::string nazwa;      // the item's name
    std::string grupa;      // the item's group
    std::string nrInwent;
    std::string ksiegowosc; // kind 0..3
    int zestaw = 0;         // the set the record belongs to; 0 = none
    std::array<PlanAmortyzacji, 2> plany; // tax, balance
};

// The first failed check's message, empty when the record passes.
std::string BladSrodka(const DaneTestuSrodka& dane);

// Raises the first failed check's message.
void TestujDaneSrodka(const DaneTestuSrodka& dane);

} // namespace qel::srodki
