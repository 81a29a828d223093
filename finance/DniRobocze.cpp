/*
 * Loads the period's holidays into a set with one query, then steps through the days and counts
 * those that pass both tests.
 */
#include "DniRobocze.h"

#include "QelClientDataSet.h"

#include <cmath>
#include <set>

namespace qel {

int LiczbaDniRoboczych(TQelClientDataSet& Query, TDateTime Od, TDateTime Do)
{
    const TDateTime pocz = DateOf(Od);
    const TDateTime kon = DateOf(Do);
    if (pocz > kon)
        return 0;
    std::set<long> swieta;
    // The upper bound is the day after kon, exclusive, so a holiday stored with a time on the last
    // day still counts.
    Query.QuickExecSQL("SELECT data FROM swieta WHERE data >= ? AND data < ?", {},
                       {Variant::FromDateTime(pocz), Variant::FromDateTime(kon + 1)});
    for (Query.First(); !Query.Eof(); Query.Next())
        swieta.insert(std::lround(std::floor(DateOf(Query.Fields(0).AsDateTime()))));
    Query.Close();
    int dni = 0;
    for (TDateTime d = pocz; d <= kon; d += 1) {
        const int dzien = DayOfWeek(d);
        if (dzien != 1 && dzien != 7 && !swieta.contains(std::lround(std::floor(d))))
            ++dni;
    }
    return dni;
}

} // namespace qel
