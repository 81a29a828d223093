#pragma once
// What the calculated-field routines of the accounting datasets and lists
// share: whether a field of the set may be computed now, and writing a
// value only into a field the set has.
#include "QelDecimal.h"
#include "QelFields.h"

#include <string>

namespace qel::PolaLiczone {

inline bool Moze(TQelFields& f, const char* pole) { return f.FindField(pole) && f.CanCalculate(pole); }

inline void Ustaw(TQelFields& f, const char* pole, const std::string& v)
{
    if (TQelField* p = f.FindField(pole))
        p->SetAsString(v);
}

inline void Ustaw(TQelFields& f, const char* pole, const Decimal& v)
{
    if (TQelField* p = f.FindField(pole))
        p->SetAsFloat(v.ToDouble());
}

} // namespace qel::PolaLiczone
