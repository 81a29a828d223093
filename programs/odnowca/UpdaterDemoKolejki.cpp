/*
 * Inserts one queue procedure, two patients and an order for each, then a print right for the
 * receptionist. The procedure comes first because both orders refer to its key, and each patient
 * precedes the order that names him or her. Dates are reckoned from the database's current date,
 * so the visits are yesterday's on whatever day this runs.
 */
#include "UpdaterDemoKolejki.h"

#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"

#include <string>

namespace qel {

void AddDemoCentralQueues(Transaction& tr, int clinic)
{
    // The registration desk is the ordering unit of both orders, while the clinic passed in
    // performs them.
    const int desk = static_cast<int>(
        QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE GRUPA = 'R' AND SYMBOL = 'REJ' ORDER BY KLUCZ")
            .AsInteger());
    const int procedure = demo::NewKey(tr, "DAJ_PROCEDURE");
    ExecuteSql(tr,
               "INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, SYMBOL, NFZ, KODBADANIANFZ, WERSJA, AKTYWNA, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'B', 'Porada kardiologiczna (kolejka)', 'KARD-K', 'T', '89.00', 1, 'T', 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(procedure)});
    // numer is both the place in the queue and the source of the visit time.
    struct Osoba {
        const char* nazwisko;
        const char* imie;
        const char* pesel;
        const char* ulica;
        int numer;
    };
    // The visit starts numer * 40 minutes after midnight: 14 gives 560 minutes, or 9:20, and 15
    // gives 600, or 10:00. The planned and performed times are the same. The number also builds
    // the order's queue identifier, "POZ-14" or "POZ-15", so two people must not share one.
    for (const Osoba& o : {Osoba{"Grabowska", "Irena", "80010112340", "Długa", 14},
                           Osoba{"Pawlak", "Marek", "02270803624", "Krótka", 15}}) {
        // The key is taken from the generator beforehand, since the patient row and the order both
        // need it.
        const int patient =
            static_cast<int>(QueryValue(tr, "SELECT NEXT VALUE FOR GEN_PACJENCI FROM RDB$DATABASE").AsInteger());
        ExecuteSql(tr,
                   "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
                   "ADRDOM, ADRKODTERYT, KASACHORYCH, W_AP_KOLCE, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, '30-001', "
                   "'Kraków', ?, '3', '1261011', ?, 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(std::string(o.nazwisko)), Variant(std::string(o.imie)),
                    Variant(std::string(o.pesel)), Variant(std::string(o.ulica)), Variant(demo::kDemoNfzBranch)});
        // Entered a month ago, reported as booked, performed yesterday.
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, "
                   "PROCEDURA, CHOROBA, PRZYPADEK, NR_KOLEJKI, W_KOLEJCE, W_AP_KOLCE, ID_KOLCE, "
                   "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, UTWORZYL, UTWORZONO) VALUES (NEXT VALUE FOR "
                   "GEN_ZLECENIA, ?, 'B', 'W', ?, ?, DATEADD(-30 DAY TO CAST(CURRENT_DATE AS TIMESTAMP)), "
                   "DATEADD(CAST(? AS INTEGER) MINUTE TO CAST(CURRENT_DATE - 1 AS TIMESTAMP)), "
                   "DATEADD(CAST(? AS INTEGER) MINUTE TO CAST(CURRENT_DATE - 1 AS TIMESTAMP)), ?, 'I10', '1', ?, 'K', "
                   "'D', ?, 'N', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(desk), Variant(clinic), Variant(o.numer * 40), Variant(o.numer * 40),
                    Variant(procedure), Variant(o.numer), Variant("POZ-" + std::to_string(o.numer)),
                    Variant(demo::kDemoNfzBranch)});
    }
    // The receptionist prints the queues.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) SELECT KLUCZ, 'O', 'F', 0, 'NFZ', 'PRNKOLEJKI', 'SEEK', 1, CURRENT_TIMESTAMP "
               "FROM OSOBY WHERE NAZWA = ?",
               {Variant(std::string(kDemoReceptionistLogin))});
}

} // namespace qel
