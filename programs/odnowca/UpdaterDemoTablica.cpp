/*
 * Puts two bookings on one coming duty of a named doctor: a prepaid one with its settlement row,
 * and one from the booking portal. The patient and the duties are looked up, not made, so both
 * must be in the database before the call. Both bookings copy their unit, doctor and times from
 * the DYZUR row, so they follow whatever the roster holds.
 */
#include "UpdaterDemoTablica.h"

#include "QelDateTime.h"
#include "QelErrors.h"

#include <cstdint>

namespace qel {

void AddDemoBoardBookings(Transaction& tr)
{
    const Variant pacjent = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    // The internist's sixth duty from tomorrow: the earlier ones carry the
    // generated bookings.
    const Variant dyzur =
        QueryValue(tr, "SELECT FIRST 1 SKIP 5 D.KLUCZ FROM DYZUR D JOIN OSOBY O ON O.KLUCZ = D.OSOBA WHERE "
                       "O.NAZWISKO = 'Nowak' AND O.IMIE = 'Piotr' AND D.DATA_OD >= ? ORDER BY D.DATA_OD",
                   {Variant::FromDateTime(Today() + 1)});
    // SKIP 5 needs six coming duties; with five or fewer there is no row to take. The check stands
    // before the first insert, so a failure here leaves nothing written.
    if (pacjent.IsNull() || dyzur.IsNull())
        throw Error("Brak pacjenta lub dyżuru dla rezerwacji przykładowych");
    // Drawn ahead of the insert because the settlement below finds the order by this key.
    const Variant klucz = QueryValue(tr, "SELECT NEXT VALUE FOR GEN_ZLECENIA FROM RDB$DATABASE");
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, WYK_ZAKLAD, DO_KOGO, DYZUR, "
               "NA_KIEDY, LP_DYZURU, PRZEDPLATA) SELECT ?, ?, D.ZAKLAD, CURRENT_TIMESTAMP, 'B', 'J', 'D', D.ZAKLAD, "
               "D.OSOBA, D.KLUCZ, D.DATA_OD, 1, 50 FROM DYZUR D WHERE D.KLUCZ = ?",
               {klucz, pacjent, dyzur});
    // Reads the patient, doctor and unit back from the order, so it must follow that insert. Its
    // 50 equals the order's PRZEDPLATA.
    ExecuteSql(tr,
               "INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, ROK, MIESIAC, TYP, DZIALANIE, "
               "INNYKLUCZ, ILOSC, SPOSOB, MA) SELECT -(SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN), Z.PACJENT, Z.DO_KOGO, "
               "Z.WYK_ZAKLAD, CURRENT_TIMESTAMP, EXTRACT(YEAR FROM CURRENT_DATE), EXTRACT(MONTH FROM CURRENT_DATE), "
               "'J', 'CF_PWT', Z.KLUCZ, 1, 'R', 50 FROM ZLECENIA Z WHERE Z.KLUCZ = ?",
               {klucz});
    // The portal's booking: the placeholder patient until the desk attaches
    // the real one.
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, WYK_ZAKLAD, DO_KOGO, DYZUR, "
               "NA_KIEDY, LP_DYZURU, ZNANYLEKARZ, ZNL_NAZWISKO, ZNL_IMIE, ZNL_MAIL, ZNL_TELEFON) SELECT NEXT VALUE "
               "FOR GEN_ZLECENIA, -1, D.ZAKLAD, CURRENT_TIMESTAMP, 'B', 'J', 'D', D.ZAKLAD, D.OSOBA, D.KLUCZ, "
               "DATEADD(D.LIMIT_W MINUTE TO D.DATA_OD), 2, 70001, 'Zawadzka', 'Joanna', 'j.zawadzka@example.pl', "
               "'600100200' FROM DYZUR D WHERE D.KLUCZ = ?",
               {dyzur});
}

} // namespace qel
