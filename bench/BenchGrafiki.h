/*
 * Fills a database with work schedules through inserts that run on the server and derive the
 * per-person keys from one row number, N.I. Since keys are computed, no statement reads back what
 * an earlier one wrote: N.I = 4 gives person 105, schedule 1004 and week rows 2004 and 3004.
 */
#pragma once
// The clinic the working-time benchmarks share: persons 101 + i (i below
// the count) with their own schedules 1000 + i, a standard week row 2000 + i
// (08:00-14:00 Monday to Friday) and an odd-week row 3000 + i (08:00-14:00
// and 15:00-18:00), assigned under employment 101 + i, in the unit 10, and a
// year of holidays.
#include "BenchNumbers.h"
#include "QelFirebird.h"

#include <string>

namespace qel::bench {

// Nothing is committed here, so the caller must commit t. Keep osoby at 1000 or below: N.I = 1000
// would give the week row key 3000 twice.
inline void GrafikiOsob(Transaction& t, int osoby)
{
    // Numbers yields a whole power of ten, so the WHERE trims the surplus: for 25 persons it makes
    // 0 to 99 and keeps 0 to 24.
    const std::string n = Numbers(osoby) + " WHERE N.I < " + std::to_string(osoby);
    auto exec = [&](const std::string& sql) { ExecuteSql(t, sql); };
    exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
    exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (10, 'Poradnia', 'P', 'T', 'T')");
    exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (1, 'Standardowy', 'D')");
    exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (2, 'Nieparzysty', 'N')");
    exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) SELECT N.I + 101, 'Lekarz' || N.I, 'Imie', "
         "'L', 'T' FROM " + n);
    exec("INSERT INTO GRAFIK (KLUCZ, NAZWA, INDYWIDUALNY) SELECT N.I + 1000, 'Grafik ' || N.I, 1 FROM " + n);
    exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) SELECT N.I + 2000, N.I + 1000, 1 FROM " + n);
    exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) SELECT N.I + 3000, N.I + 1000, 2 FROM " + n);
    for (int dzien = 1; dzien <= 5; ++dzien) {
        const std::string d = std::to_string(dzien);
        // The text stops after the plus sign so that each exec below picks its week row by offset.
        // ILOSC_GODZ is a length, not an end: 15:00 with 03:00 runs to 18:00.
        const std::string def = "INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, LIMIT_W, "
                                "JEDNORAZOWO) SELECT N.I + ";
        exec(def + "2000, " + d + ", '08:00', '06:00', 'POR', 15, 1 FROM " + n);
        exec(def + "3000, " + d + ", '08:00', '06:00', 'POR', 15, 1 FROM " + n);
        exec(def + "3000, " + d + ", '15:00', '03:00', 'POR', 20, 1 FROM " + n);
    }
    exec("INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) SELECT N.I + 1000, N.I + 101, N.I + 101 FROM " + n);
    // Movable feasts such as Easter on 03-28 fit 2027 only, so another year needs its own list.
    for (const char* day : {"2027-01-01", "2027-01-06", "2027-03-28", "2027-03-29", "2027-05-01", "2027-05-03",
                            "2027-05-16", "2027-05-27", "2027-08-15", "2027-11-01", "2027-11-11", "2027-12-25",
                            "2027-12-26"})
        exec(std::string("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES ('") + day + "', 'S', 'Święto')");
}

} // namespace qel::bench
