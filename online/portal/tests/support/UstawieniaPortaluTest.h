#pragma once
// What the portal's database tests share: a database of the updater's
// schema and the patients' login code settings.
#include "IdentyfikatoryTele.h"
#include "support/QelTempDatabase.h"

namespace qel::test {

inline TempDatabaseOptions OpcjeBazyPortalu(DbSchema schema)
{
    TempDatabaseOptions o;
    o.schema = schema;
    return o;
}

inline UstawieniaIdentyfikatorow UstawieniaIdPortalu()
{
    UstawieniaIdentyfikatorow u;
    u.Przesuniecie = 500;
    u.Wagi = "31";
    u.Litera = "K";
    u.Alfabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    u.Klucz = "27182818";
    return u;
}

} // namespace qel::test
