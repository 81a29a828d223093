#pragma once
// The schedule codes of drug items and the small rules over them that need
// no database: hour codes, administrations a day, the filters' code lists,
// the next day of an enteral-nutrition plan and the e-referral operations.
#include <string>
#include <vector>

namespace qel {

// The hour codes of GODZ_PODANIA as stored items read them: a leading ";"
// dropped, codes taken up to the first empty one.
std::vector<std::string> KodyGodzinPodania(const std::string& godziny);

// Administrations a day: the hour codes, or when there are none the time of
// day (R, P, W, 1: 1; O, 2: 2; 3: 3; 4: 4; anything else 0).
int PodaniaNaDobe(const std::string& godziny, const std::string& pora);

// An hours text as it is saved: empty codes between codes left out (a
// leading ";" kept), so every hour given is counted and listed.
std::string GodzinyBezPustychKodow(const std::string& godziny);

// Every non-empty code of a ";"-separated list (filters).
std::vector<std::string> KodyListy(const std::string& lista);

// The day after the plan's greatest day `najwiekszaDoba` among the
// dictionary lines ("key=text", in the order of the days): the key of the
// next line; empty after the last line; the first line's key when the day
// is not in the dictionary.
std::string NastepnaDobaDojelit(int najwiekszaDoba, const std::vector<std::string>& linie);

// The text of an operation of the e-referral log; empty for an unknown code.
std::string OpisOperacjiP1(const std::string& kod);

} // namespace qel
