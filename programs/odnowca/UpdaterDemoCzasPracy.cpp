/*
 * Prepares absences and worked hours relative to the current date, so the demo looks fresh
 * whenever it is made. It first moves the shared key generator past the duties' keys, since the
 * worked hours draw from that generator. Then come one doctor's leave and sickness with its
 * monthly settlement, and last the other doctor's hours of the previous month, from which the
 * daily summary is read back.
 */
#include "UpdaterDemoCzasPracy.h"

#include "QelDateTime.h"
#include "QelParamList.h"
#include "UpdaterDemoWspolne.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace qel {

using demo::NewKey;

// The duties must be in DYZUR before this runs, or their keys are not counted when the generator
// is moved. The table SWIETA must be filled too, or holidays get worked hours.
void AddDemoWorkedTime(Transaction& tr, int family, int doctor)
{
    // The rosters' duties carry keys of their own (1-21, 101-121): the shared
    // key sequence goes past them, so that duties a desk generates on the demo
    // get free keys.
    const std::int64_t najwyzszy = QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) FROM DYZUR").AsInteger();
    // A step of 0 reads the generator without moving it.
    const std::int64_t biezacy = QueryValue(tr, "SELECT GEN_ID(GEN_UNIQUE_KEY, 0) FROM RDB$DATABASE").AsInteger();
    // The generator moves by the difference only: with 121 as the highest key and 40 as the
    // current value it gets 81 more, and the next key is 122. It is never moved back. Generators
    // stand outside transactions, so a rollback does not undo this.
    if (biezacy < najwyzszy)
        QueryValue(tr, "SELECT GEN_ID(GEN_UNIQUE_KEY, " + std::to_string(najwyzszy - biezacy) + ") FROM RDB$DATABASE");

    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsInteger("Wskazniki", "RodzajNieobecnosciPrzychodni", 2);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});

    const int internista = static_cast<int>(
        QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE NAZWISKO = 'Nowak' AND IMIE = 'Piotr'").AsInteger());
    // Without this doctor the absences are skipped and the worked time below is still made. In the
    // Monday expression a Wednesday gives 8 - 3 = 5 days, a Sunday 8 - 7 = 1 and a Monday 7, so
    // the result is later than today on each weekday.
    if (internista > 0) {
        // Next Monday: the days to it from today (1 Monday ... 7 Sunday).
        const std::string poniedzialek =
            "DATEADD(8 - IIF(EXTRACT(WEEKDAY FROM CURRENT_DATE) = 0, 7, EXTRACT(WEEKDAY FROM CURRENT_DATE)) DAY TO "
            "CURRENT_DATE)";
        // The two dates are SQL expressions joined into the statement's text, so pass only fixed
        // expressions here. The type and the number of days are bound as parameters, and the
        // caller must make the days agree with the dates.
        const auto nieobecnosc = [&](const char* typ, const std::string& od, const std::string& doDnia, int dni) {
            const std::int64_t klucz = NewKey(tr, "GET_UNIQUE_KEY_GEN");
            ExecuteSql(tr, "INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL, KOD_CHOROBY, "
                           "OTRZYMANO, UTWORZYL, UTWORZONO) VALUES (?, ?, 0, ?, " + od + ", " + doDnia +
                           ", ?, '', CURRENT_DATE, 1, CURRENT_TIMESTAMP)",
                       {Variant(klucz), Variant(internista), Variant(std::string(typ)), Variant(dni)});
            return klucz;
        };
        nieobecnosc("UW", poniedzialek, "DATEADD(2 DAY TO " + poniedzialek + ")", 3);
        const std::int64_t choroba =
            nieobecnosc("CH", "DATEADD(-1 DAY TO CURRENT_DATE)", "DATEADD(1 DAY TO CURRENT_DATE)", 3);
        // The sickness settled by month: one row per month it touches, paid
        // by the employer at 80% of a daily rate of 180.00.
        const TDateTime dzis = QueryValue(tr, "SELECT CURRENT_DATE FROM RDB$DATABASE").AsDateTime();
        TDateTime od = dzis - 1;
        // Each pass settles the part of the sickness that lies in one month. If today is 30 April,
        // the first pass covers 29 and 30 April (2 days) and the second 1 May (1 day), together
        // the 3 days of the absence.
        while (od <= dzis + 1) {
            int rok = 0, miesiac = 0, dzien = 0;
            DecodeDate(od, rok, miesiac, dzien);
            const TDateTime koniecMiesiaca = EncodeDate(rok, miesiac, DaysInMonth(rok, miesiac));
            const TDateTime doDnia = std::min(dzis + 1, koniecMiesiaca);
            int kalendarzowe = 0, robocze = 0;
            for (TDateTime d = od; d <= doDnia; d += 1) {
                ++kalendarzowe;
                // Day 1 is Sunday and day 7 Saturday. Only weekends are left out of this count.
                if (DayOfWeek(d) != 1 && DayOfWeek(d) != 7)
                    ++robocze;
            }
            // 144.0 is 80% of the rate 180.00, paid for calendar days: 2 days give 288.00. The
            // rate and this amount must change together.
            ExecuteSql(tr, "INSERT INTO ROZLICZENIE_NIEOBECNOSCI (NIEOBECNOSC, POCZATEK, KONIEC, KOREKTA, ROK, MIESIAC, "
                           "DNI_KAL, DNI_ROB, DNI_ROZL, DNI_NIEPLATNE, DNI_FIRMA, DNI_ZUS, STAWKA, WYPL_FIRMA, WYPL_ZUS, "
                           "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, 0, 180.00, ?, 0, 1, "
                           "CURRENT_TIMESTAMP)",
                       {Variant(choroba), Variant::FromDateTime(od), Variant::FromDateTime(doDnia), Variant(rok),
                        Variant(miesiac), Variant(kalendarzowe), Variant(robocze), Variant(kalendarzowe),
                        Variant(kalendarzowe), Variant(144.0 * kalendarzowe)});
            // Continues on the first day of the next month. After the last part this lies past
            // tomorrow and ends the loop.
            od = doDnia + 1;
        }
    }

    // Last month's working days (no holiday), 08:00-12:00, and their summary:
    // real hours only, as no duty of that month is kept.
    const std::string dni =
        "WITH RECURSIVE R (D) AS (SELECT DATEADD(-1 MONTH TO DATEADD(1 - EXTRACT(DAY FROM CURRENT_DATE) DAY TO "
        "CURRENT_DATE)) FROM RDB$DATABASE UNION ALL SELECT DATEADD(1 DAY TO D) FROM R WHERE DATEADD(1 DAY TO D) < "
        "DATEADD(1 - EXTRACT(DAY FROM CURRENT_DATE) DAY TO CURRENT_DATE)) ";
    // The dates in R run from the first day of last month to the day before the first of this
    // month. Firebird counts weekdays from 0 for Sunday, so 1 to 5 is Monday to Friday.
    const std::string robocze = " FROM R WHERE EXTRACT(WEEKDAY FROM D) BETWEEN 1 AND 5 AND NOT EXISTS (SELECT 1 FROM "
                                "SWIETA S WHERE CAST(S.DATA AS DATE) = R.D)";
    ExecuteSql(tr, "INSERT INTO GODZ_PRACY (KLUCZ, OSOBA, ANGAZ, DATA_OD, DATA_DO, ZAKLAD, TYP_DYZURU, UTWORZYL, "
                   "UTWORZONO) " + dni + "SELECT NEXT VALUE FOR GEN_UNIQUE_KEY, ?, 1, DATEADD(8 HOUR TO CAST(D AS "
                   "TIMESTAMP)), DATEADD(12 HOUR TO CAST(D AS TIMESTAMP)), ?, 'POR', 1, CURRENT_TIMESTAMP" + robocze,
               {Variant(doctor), Variant(family)});
    // The summary takes every GODZ_PRACY row of the doctor, so it relies on the rows inserted
    // above being the only ones. The 4 is the length of 08:00-12:00 and must follow those hours.
    ExecuteSql(tr, "INSERT INTO CZAS_PRACY (DATA, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, RODZAJ_NIEOBECNOSCI, GODZ_RZ, "
                   "UTWORZYL, UTWORZONO) SELECT CAST(DATA_OD AS DATE), OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, '-', 4, 1, "
                   "CURRENT_TIMESTAMP FROM GODZ_PRACY WHERE OSOBA = ?",
               {Variant(doctor)});
}

} // namespace qel
