#pragma once
// Which week row of a person's schedules applies to a date: a dated week
// ("K", the week whose Monday is its first day) wins; otherwise the first
// ("W") or last ("O") week of the month by the week-of-month number, then
// the odd ("N") or even ("P") ISO week, then the standard week ("D"). The
// decision is kept for the whole week: the first date processed of a week
// decides it, later dates of that week only look the row up again.
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// One row of the duty diagram as the rule reads it: its week row, the week
// type's letter and, for a dated week, its first day.
struct WierszDiagramu {
    std::int64_t GrafikTyg = 0;
    std::string Typ;
    TDateTime OdDnia = 0;
};

// The Monday of the date's week.
TDateTime PoniedzialekTygodnia(TDateTime data);
// The ISO week number: weeks start on Monday, week 1 holds the year's first
// Thursday.
int TydzienISO(TDateTime data);
// The week-of-month number: weeks start on Monday and belong to the month
// holding their Thursday (so the first days of a month may carry the
// previous month's last number, and its last days 1).
int TydzienMiesiaca(TDateTime data);

class RegulaTygodnia {
public:
    // The index in the diagram of the first row of the week row that applies
    // to the date (pon: the Monday of its week), -1 when none does. datowany:
    // that week row is a dated week. A week whose first processed date finds
    // no row is kept as having none: every date of it gives -1.
    int WyznaczTydzien(const std::vector<WierszDiagramu>& diagram, TDateTime pon, TDateTime data, bool& datowany);
    // Forgets the week decided (before a generation run).
    void Wyczysc();
    // How many times a week was decided (the looked-up dates not counted).
    int Wyszukiwania() const { return wyszukiwania_; }

private:
    TDateTime pon_ = 0;
    std::int64_t grafikTyg_ = 0;
    bool brak_ = false;
    int wyszukiwania_ = 0;
};

// Whether a holiday falls on the day (whole days compared).
bool DajSwieto(const std::vector<TDateTime>& swieta, TDateTime data);

} // namespace qel
