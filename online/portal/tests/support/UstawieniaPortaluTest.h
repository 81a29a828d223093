#pragma once
// What the portal's database tests share: a database of the updater's
// schema, the patients' login code settings and the portal module's
// surroundings against the service's fake.
#include "IdentyfikatoryTele.h"
#include "QelDateTime.h"
#include "TdmTeleSerwer.h"
#include "support/FakeTeleSerwis.h"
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

// The module against the fake, at 28-12-2026 14:00, the database kind "1".
inline portal::SrodowiskoSerwera SrodowiskoPortaluTest(const FakeTeleSerwis& fake, const TestCa& ca,
                                                       const IdentyfikatoryTele& identyfikatory)
{
    portal::SrodowiskoSerwera s;
    s.Ustawienia.Host = "127.0.0.1";
    s.Ustawienia.Port = fake.Port();
    s.Tele.Tls.CaFile = ca.CaFile();
    s.Zegar = [] { return EncodeDate(2026, 12, 28) + 14 / 24.0; };
    s.Identyfikatory = &identyfikatory;
    s.RodzajBazy = [](const std::string& numer) { return numer + "1"; };
    return s;
}

} // namespace qel::test
