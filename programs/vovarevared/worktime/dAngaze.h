#pragma once
// Look-ups of the payroll's employment versions (table Angaze, one row per
// version of an employment) for the working-time module: the start of work,
// the part of a month or of a period an employment covers, its fraction of
// full time, and the conditions that select employments by status and by
// kind of contract. Conditions come as text with their dates bound as
// parameters; the table aliases are the caller's own and must be plain names.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelVariant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct WarunekAngazy {
    std::string Tekst;
    std::vector<Variant> Parametry;
    bool operator==(const WarunekAngazy&) const = default;
};

// Whether the kind of term ("O", "P" or "OP") ends on the fixed-term day.
bool NaCzasOkreslony(const std::string& naCzas);

// pocz_pracy of the first version; 0 when there is none.
TDateTime PoczatekPracy(TQelClientDataSet& query, std::int64_t angaz);
// Status 1 active on the first day, 2 hired in the period, 3 leaving in it,
// 4 active at some time in it, 5 employment contracts active in it, 6
// persons who are not mere users or have an employment, 7 civil contracts
// active in it, 8 contracts of any other title; empty for other statuses.
WarunekAngazy WarunekStatusuAngazu(int status, const std::string& aliasAngaze, const std::string& aliasOsoby,
                                   TDateTime od, TDateTime do_);
// Kind 1 employment contracts, 2 civil contracts, 3 every other title; of
// each person the current one, or the one that ended last.
WarunekAngazy WarunekRodzajuUmowy(int rodzaj, const std::string& aliasAngaze);
// The part of the month the employment (one version, or all for 0) covers;
// false, with the month's bounds, when it covers none.
bool OkresAngazuWMiesiacu(TQelClientDataSet& query, std::int64_t angaz, int wersja, int rok, int miesiac,
                          TDateTime& od, TDateTime& do_);
// The period clipped to the employment.
void OkresAngazu(TQelClientDataSet& query, std::int64_t angaz, TDateTime& od, TDateTime& do_);
// The fraction of full time at the date (0 when the denominator is 0); with
// najwczesniejsza, the month's earliest version when none is valid yet.
double EtatAngazu(TQelClientDataSet& query, std::int64_t angaz, bool najwczesniejsza, TDateTime data);

// Whether the person has worked hours of the employment starting in the month.
bool SaGodzinyPracy(TQelClientDataSet& query, std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
// "<list name> nr <number> z <date>" of a payroll list row; empty for a key
// of 0 or below.
std::string OpisListyPlac(TQelClientDataSet& query, std::int64_t lista);

} // namespace qel
