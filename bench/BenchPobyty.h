#pragma once
// Generated stays of 2019 for the archive's benchmarks: stay s (1..stays) of
// patient s mod 300, each with three clinic visits, two orders with their
// procedures, two NFZ services, two medical record rows and a prescription.
#include "BenchNumbers.h"
#include "QelFirebird.h"

#include <string>

namespace qel::bench {

// kind: the stays' kind as an SQL expression of N.I; marked: W_ARCHIWUM_OD set.
inline void FillStays(qel::Transaction& t, int stays, const std::string& kind, bool marked)
{
    const std::string n = std::to_string(stays);
    auto exec = [&](const std::string& sql) { qel::ExecuteSql(t, sql); };
    auto rows = [&](int per) { return Numbers(static_cast<std::int64_t>(stays) * per); };
    exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, W_ARCHIWUM_OD) SELECT N.I + 1, MOD(N.I, 300) + 1, " +
         kind + ", DATEADD(N.I * 7 HOUR TO TIMESTAMP '2019-01-02 08:00'), " +
         (marked ? "CURRENT_TIMESTAMP" : "NULL") + " FROM " + rows(1) + " WHERE N.I < " + n);
    exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, WIZYTA, PRZ_DATA) SELECT N.I + 1, "
         "MOD(N.I, " + n + ") + 1, MOD(MOD(N.I, " + n + "), 300) + 1, 10, 2019, N.I + 1, N.I / " + n + " + 1, "
         "TIMESTAMP '2019-03-01 09:00' FROM " + rows(3) + " WHERE N.I < " + std::to_string(stays * 3));
    exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, TYP, STAN) SELECT N.I + 1, MOD(MOD(N.I, " + n + "), 300) + 1, "
         "MOD(N.I, " + n + ") + 1, 'B', 'W' FROM " + rows(2) + " WHERE N.I < " + std::to_string(stays * 2));
    exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) SELECT N.I + 1, 1, 5 FROM " + rows(2) +
         " WHERE N.I < " + std::to_string(stays * 2));
    exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT) SELECT N.I + 1, MOD(MOD(N.I, " + n + "), 300) + 1, "
         "MOD(N.I, " + n + ") + 1 FROM " + rows(2) + " WHERE N.I < " + std::to_string(stays * 2));
    exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, DANE) SELECT N.I + 1, MOD(MOD(N.I, " + n + "), 300) + 1, "
         "MOD(N.I, " + n + ") + 1, 'Wpis ' || N.I FROM " + rows(2) + " WHERE N.I < " + std::to_string(stays * 2));
    exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT) SELECT N.I + 1, MOD(N.I, 300) + 1, N.I + 1 FROM " +
         rows(1) + " WHERE N.I < " + n);
    exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT) SELECT N.I + 1, 1, N.I + 1 FROM " + rows(1) + " WHERE N.I < " +
         n);
}

} // namespace qel::bench
