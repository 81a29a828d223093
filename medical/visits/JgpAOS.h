#pragma once
// Homogeneous patient groups of specialist care (JGP): the condition lines of
// a group and the test whether a visit qualifies for it. Pure functions over
// the lines and counts already read, so that re-marking the groups after a
// change of the visit's procedures runs no query.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// One condition row of a group: alternative number, list type ("ICD9": a
// procedure list, anything else a diagnosis list), list code and the count
// required (text; a missing or non-numeric count is 0).
struct WarunekJGP {
    std::string Lp;
    std::string TypListy;
    std::string KodListy;
    std::string Ilosc;
};

// A condition row as one AOS_param line: LP;TYP_LISTY;KOD_LISTY;ILOSC.
std::string LiniaWarunkuJGP(const WarunekJGP& w);
// The rows of AOS_param text (one line each; blank lines skipped).
std::vector<WarunekJGP> WarunkiJGP(const std::string& aosParam);

// The description of a group's conditions: rows of one alternative (same Lp,
// in order) joined with "   ORAZ   ", alternatives separated by the line
// "LUB"; no rows: "zgodnie z definicją świadczenia". Each pair is the row's
// Lp and its own description.
std::string OpisWarunkowJGP(const std::vector<std::pair<std::string, std::string>>& opisyWierszy);

// Procedure count per list code.
using IlosciListJGP = std::map<std::string, long long>;
// Diagnosis-list entries (list code, ICD-10 code).
using ListyRozpoznanJGP = std::set<std::pair<std::string, std::string>>;

// Whether a visit qualifies for a group: no rows qualify; rows of one Lp are
// joined by AND, alternatives by OR. A procedure-list row holds when the
// list's count reaches the required count; a diagnosis-list row when the main
// diagnosis is not empty and is on that list.
bool GrupaDoPobrania(const std::vector<WarunekJGP>& warunki, const IlosciListJGP& ilosci,
                     const std::string& rozpoznanie, const ListyRozpoznanJGP& listyRozp);

// One procedure of a list: its code, rank and the quantity done in the visit.
struct ProceduraNaLiscieJGP {
    std::string KodListy;
    std::string KodICD9;
    std::string Ranga;
};
// Counts per list: a rank "4" procedure counts its summed quantity, any
// other once however often it was done. `iloscWgKodu` holds the visit's
// summed quantity per ICD-9 code; rows whose code the visit lacks count 0.
IlosciListJGP PoliczListyJGP(const std::vector<ProceduraNaLiscieJGP>& wiersze,
                             const std::map<std::string, double>& iloscWgKodu);
// The memo "Wykonane procedury wg list": "Lista X  ilosc procedur N" per line.
std::string OpisIlosciListJGP(const IlosciListJGP& ilosci);

} // namespace qel
