/*
 * Fills the demonstration's calendar, dictionaries, device, duties and orders, with times counted
 * from the database server's current date. AddDemoRosters works in a fixed order: dictionaries and
 * holidays, then duties, then the bookings that find their duty by key, then the device
 * reservation and the queue examples. Office duties take keys below 100 and room duties keys above
 * 100, and the later queries rest on that split. AddDemoPlannedVisits stands apart: it makes two
 * patients and three orders for today that name no duty.
 */
#include "UpdaterDemoTerminarz.h"

#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "SlownikiCzasuPracyReguly.h"
#include "SwietaRoku.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

using namespace demo;

namespace {

// The demo's calendar: the public holidays of this year and the next as the
// dictionaries' generator writes them, so that the rosters ahead skip them
// and the booking window counts them.
void AddDemoHolidays(Transaction& tr)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    // Two years are written because the rosters reach 21 days ahead: from 20 December they run to
    // 10 January, and the holidays of those last days belong to the next year.
    for (int y : {year, year + 1})
        for (const SwietoRoku& s : SwietaRoku(y))
            ExecuteSql(tr, "INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, 'S', ?)",
                       {Variant::FromDateTime(s.Data), Variant(s.Nazwa)});
}

// The kinds of absence the demo's staff take: leave and sickness, with the
// settlement fields their payroll codes set.
void AddDemoAbsenceKinds(Transaction& tr)
{
    // Each pair is the dictionary's own IDENT and the payroll code stored as RODZAJ. The names
    // below are matched by position, so a new kind needs an entry in both arrays.
    const std::pair<const char*, const char*> rodzaje[] = {{"UW", "U.UWP"}, {"CH", "C.311"}};
    const char* nazwy[] = {"Urlop wypoczynkowy", "Zwolnienie lekarskie"};
    for (std::size_t i = 0; i < std::size(rodzaje); ++i) {
        // The payroll code, not the IDENT, selects the settlement defaults.
        const DomyslneNieobecnosci d = DomyslneRodzajuNieobecnosci(rodzaje[i].second);
        // An unset option becomes a null Variant, so the column holds NULL and not a 0 that would
        // read as a real limit.
        auto liczba = [](const std::optional<int>& v) { return v ? Variant(*v) : Variant(); };
        ExecuteSql(tr,
                   "INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ, TYP_DNI, DNI_NIEPLATNE, DNI_NIEPLATNE_DO, "
                   "DNI_FIRMA, DNI_FIRMA_50, PROCENT, MIESIACE, TYP_MIESIECY, BIEZACY_MIESIAC, GODZ_Z_KARTY) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'L', 'N', 'N')",
                   {Variant(std::string(rodzaje[i].first)), Variant(std::string(nazwy[i])),
                    Variant(std::string(rodzaje[i].second)), Variant(d.TypDni), liczba(d.DniNieplatne),
                    liczba(d.DniNieplatneDo), liczba(d.DniFirma), liczba(d.DniFirma50),
                    d.Procent ? Variant(*d.Procent) : Variant(), liczba(d.Miesiace)});
    }
}

} // namespace

// Expects at least one patient in PACJENCI, and no duties yet: the fixed keys and the MIN(KLUCZ)
// lookups below count on DYZUR holding just the rows made here.
void AddDemoRosters(Transaction& tr, int office, int doctor) {
    // The room is a unit of its own, so its duties are told from the office's by ZAKLAD as well as
    // by key.
    const int room = AddUnit(tr, "Pracownia diagnostyczna", "PD");
    // The kinds of work with their colour on the board (a Windows RGB value,
    // 0x00BBGGRR: light green and light orange) and their payer, NFZ.
    ExecuteSql(tr, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY, KOLOR, PLATNIK) "
                   "VALUES ('TDZ', 'POR', 'Porada', 'E', 12648384, 'N')");
    // POR and BAD come back as the keys under TypyDyzurow and as the types given to duties(), so
    // the three places must agree. The colour 8445695 is 0x0080DEFF: blue 80, green DE, red FF.
    ExecuteSql(tr, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY, KOLOR, PLATNIK) "
                   "VALUES ('TDZ', 'BAD', 'Badanie', 'E', 8445695, 'N')");
    // The names the duty lists show: the days counted from Sunday and the
    // duty types.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // The list's keys run from 1 for Sunday to 7 for Saturday, one more than the array index. The
    // SQL weekday used further down counts from 0 for Sunday instead.
    const char* const dni[] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"};
    for (int d = 1; d <= 7; ++d)
        lists.WriteAsString("DniTygodniaOdNiedzieli", std::to_string(d), dni[d - 1]);
    lists.WriteAsString("TypyDyzurow", "BAD", "Badanie");
    lists.WriteAsString("TypyDyzurow", "POR", "Porada");
    // The codes the working-time dictionaries' drop-downs offer.
    lists.WriteAsString("TypyTygodnia", "D", "Tydzień standardowy");
    lists.WriteAsString("TypyTygodnia", "K", "Tydzień od dnia");
    lists.WriteAsString("KodPracy", "E", "Praca etatowa");
    // C.311 and U.UWP are also the payroll codes of the two absence kinds added below, so their
    // RODZAJ has a description in this list.
    for (const auto& [kod, opis] : {std::pair<const char*, const char*>{"C.311", "Zasiłek chorobowy"},
                                    {"C.313", "Wynagrodzenie za czas choroby"},
                                    {"U.UWP", "Urlop wypoczynkowy"},
                                    {"U.UOK", "Urlop okolicznościowy"}})
        lists.WriteAsString("KodNieobecnosci", kod, opis);
    // The lists are edited in memory and stored as one text, so an entry written after this
    // statement would be lost. There is no WHERE: every row of SYSTEMU_DANE receives the text.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    // Must come before the duties are made: their query leaves out the days it finds in SWIETA,
    // and with the table still empty holidays would get duties.
    AddDemoHolidays(tr);
    AddDemoAbsenceKinds(tr);
    // The fixed key 1 is what the reservation below names as APARAT. LIMIT_W 20 is the same length
    // as a place on the room's duties.
    ExecuteSql(tr,
               "INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, IDENT, NAZWA, OSOBA, JEDNORAZOWO, LIMIT_W, ILOSC, AKTYWNY, "
               "UTWORZYL, UTWORZONO) VALUES (1, 'USG', 'USG-1', 'Aparat USG', ?, 1, 20, 2, 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(doctor)});
    // The clinic keeps schedules of its own ("Własne"): its duties stand
    // outside any employment, as the month page generates them.
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    // Same read, change and write back as for the lists above, here on the ZMIENNE text.
    variables.WriteAsInteger("Wskazniki", "RodzajGrafikuPrzychodni", 2);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
    // Days 1 to 21 ahead; the office duties take keys 1-21, the room's 101-121.
    const std::string days = "WITH RECURSIVE R (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R "
                             "WHERE I < 21) ";
    // Firebird's WEEKDAY runs from 0 for Sunday to 6 for Saturday, so 1 to 5 is Monday to Friday.
    // SWIETA.DATA is cast to a date so that a time part cannot spoil the comparison.
    const std::string working = " WHERE EXTRACT(WEEKDAY FROM DATEADD(I DAY TO CURRENT_DATE)) BETWEEN 1 AND 5 "
                                "AND NOT EXISTS (SELECT 1 FROM SWIETA S WHERE CAST(S.DATA AS DATE) = "
                                "DATEADD(I DAY TO CURRENT_DATE))";
    // One INSERT makes a duty for each working day among the 21. The key is base plus the day's
    // offset, so skipped days leave gaps and key order is date order: run on a Friday, offsets 1
    // and 2 are the weekend and the first office duty is key 3, if that Monday is no holiday. The
    // values follow the question marks in the order they stand in the text.
    auto duties = [&](int base, int unit, const char* type, int from, int hours, int slot) {
        ExecuteSql(tr,
                   "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
                   "LP_START) " + days + "SELECT I + ?, ?, 0, ?, ?, DATEADD(? HOUR TO CAST(DATEADD(I DAY TO "
                   "CURRENT_DATE) AS TIMESTAMP)), DATEADD(? HOUR TO CAST(DATEADD(I DAY TO CURRENT_DATE) AS "
                   "TIMESTAMP)), ?, 1, 1 FROM R" + working,
                   {Variant(base), Variant(doctor), Variant(unit), Variant(std::string(type)), Variant(from),
                    Variant(from + hours), Variant(slot)});
    };
    // 08:00 to 12:00 is 240 minutes, 16 places of 15 minutes.
    duties(0, office, "POR", 8, 4, 15);
    // 12:00 to 14:00 in places of 20 minutes, 6 in all, starting as the office hours end so that
    // the doctor is never on two duties at once.
    duties(100, room, "BAD", 12, 2, 20);
    // The patient with the smallest key serves nearly all the orders below.
    const int patient = static_cast<int>(QueryValue(tr, "SELECT MIN(KLUCZ) FROM PACJENCI").AsInteger());
    // The n-th bookings of a duty: 15 minutes apart from its start.
    auto book = [&](const char* duty, int count) {
        // The recursion counts from 0 to count - 1, and the step is the duty's own LIMIT_W. For 16
        // bookings on an office duty the last is 15 * 15 = 225 minutes after 08:00, at 11:45. For
        // one booking the limit is 0 and just the starting row remains. The count is bound before
        // the patient because its question mark stands earlier in the text.
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) "
                   "WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < ?) "
                   "SELECT NEXT VALUE FOR GEN_ZLECENIA, ?, D.ZAKLAD, 'B', 'D', D.KLUCZ, "
                   "DATEADD(R.I * D.LIMIT_W MINUTE TO D.DATA_OD) FROM R CROSS JOIN DYZUR D "
                   "WHERE D.KLUCZ = (" + std::string(duty) + ")",
                   {Variant(count - 1), Variant(patient)});
    };
    book("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100", 2);
    // The second office duty: the smallest key above the smallest of all. The inner MIN needs no
    // limit of its own, since the office keys lie below the room's. Sixteen bookings take up all
    // its places.
    book("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100 AND KLUCZ > (SELECT MIN(KLUCZ) FROM DYZUR)", 16);
    // Exactly one booking, because the reservation that follows is made from the orders of this
    // duty.
    book("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ > 100", 1);
    // Copies the duty, order and time from the room's booking, so it must run after it. The key is
    // the constant 1, which suits a single order; a second booking on that duty would ask for the
    // same key again.
    ExecuteSql(tr, "INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) SELECT 1, 1, Z.DYZUR, "
                   "Z.KLUCZ, Z.NA_KIEDY FROM ZLECENIA Z WHERE Z.DYZUR = (SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ > 100)");
    // What the booking dialog leaves behind, as rows: a series of three
    // hours on the third office duty joined by one series key, only the
    // first queued; an order at the end of the queue of the full second
    // duty (its end time, no place number); the second patient waiting on
    // the office's reserve list for the doctor a week ahead.
    const std::string third = "SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100 AND KLUCZ > (SELECT MIN(KLUCZ) FROM "
                              "DYZUR WHERE KLUCZ > (SELECT MIN(KLUCZ) FROM DYZUR))";
    // One key drawn for the whole series and stored in KONTYNUACJA of its three orders, which is
    // what ties them together.
    const int series = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "KONTYNUACJA, WYK_ZAKLAD, DO_KOGO, DYZUR, NA_KIEDY, LP_DYZURU, W_KOLEJCE, PRZYPADEK, NR_KOLEJKI, "
               "PODSTAWA) WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE "
               "I < 2) SELECT NEXT VALUE FOR GEN_ZLECENIA, ?, D.ZAKLAD, CURRENT_TIMESTAMP, 'B', 'J', 'D', ?, "
               "D.ZAKLAD, ?, D.ZAKLAD, D.OSOBA, D.KLUCZ, DATEADD(R.I * D.LIMIT_W MINUTE TO D.DATA_OD), R.I + "
               "D.LP_START, IIF(R.I = 0, 'T', 'N'), IIF(R.I = 0, '1', NULL), IIF(R.I = 0, 1, NULL), 'B' FROM R CROSS "
               "JOIN DYZUR D WHERE D.KLUCZ = (" + third + ")",
               {Variant(patient), Variant(doctor), Variant(series)});
    // DATA_DO is 12:00, past the last place at 11:45, so by time this order comes after the
    // sixteen booked ones.
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "WYK_ZAKLAD, DO_KOGO, DYZUR, NA_KIEDY, W_KOLEJCE, PODSTAWA) SELECT NEXT VALUE FOR GEN_ZLECENIA, ?, "
               "D.ZAKLAD, CURRENT_TIMESTAMP, 'B', 'J', 'D', ?, D.ZAKLAD, D.ZAKLAD, D.OSOBA, D.KLUCZ, D.DATA_DO, 'N', "
               "'B' FROM DYZUR D WHERE D.KLUCZ = (SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100 AND KLUCZ > (SELECT "
               "MIN(KLUCZ) FROM DYZUR))",
               {Variant(patient), Variant(doctor)});
    // No DYZUR is given, only a day. The patient is the next key above the first one; with a
    // single patient in the register the subquery would yield NULL. RDB$DATABASE has one row, so
    // one order is made.
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, W_KOLEJCE, PODSTAWA) SELECT NEXT VALUE FOR GEN_ZLECENIA, "
               "(SELECT MIN(KLUCZ) FROM PACJENCI WHERE KLUCZ > ?), ?, CURRENT_TIMESTAMP, 'B', 'J', 'E', ?, ?, ?, ?, "
               "DATEADD(7 DAY TO CURRENT_DATE), 'N', 'B' FROM RDB$DATABASE",
               {Variant(patient), Variant(office), Variant(doctor), Variant(office), Variant(office), Variant(doctor)});
    // An order of the office on the central waiting list (queue "K", number
    // 3, stable), entered on AP-KOLCE once: the patient's data, then the
    // order's schedule entry, each with what was sent and answered.
    const int kolejka =
        static_cast<int>(QueryValue(tr, "SELECT NEXT VALUE FOR GEN_ZLECENIA FROM RDB$DATABASE").AsInteger());
    // The key was drawn beforehand because the log rows below name this order too. Queue number 3
    // and POZ-DEMO-1 reappear in the second logged exchange, so a change here must be made there
    // as well.
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, W_KOLEJCE, NR_KOLEJKI, PRZYPADEK, CHOROBA, PODSTAWA, W_AP_KOLCE, "
               "DATA_AP_KOLCE, ID_KOLCE) VALUES (?, ?, ?, DATEADD(-2 DAY TO CURRENT_TIMESTAMP), 'B', 'J', 'D', ?, ?, "
               "?, ?, DATEADD(30 DAY TO CURRENT_DATE), 'K', 3, '1', 'I10', 'B', 'D', "
               "DATEADD(-2 DAY TO CURRENT_TIMESTAMP), 'POZ-DEMO-1')",
               {Variant(kolejka), Variant(patient), Variant(office), Variant(doctor), Variant(office),
                Variant(office), Variant(doctor)});
    // The patient gets a sending date two days back as well, in step with the order and the log.
    ExecuteSql(tr, "UPDATE PACJENCI SET W_AP_KOLCE = 'T', DATA_AP_KOLCE = DATEADD(-2 DAY TO CURRENT_TIMESTAMP) "
                   "WHERE KLUCZ = ?",
               {Variant(patient)});
    // Each row holds the DZIALANIE name, the RODZAJ number as text, the message sent and the
    // answer. std::stoi turns the second into a number and throws if it is not one.
    const char* wysylki[][4] = {
        {"dodPac", "0", "<kolce-pac><pacjent nazwisko=\"Demo\"/></kolce-pac>",
         "<odp><message_ext status=\"OK\" text=\"PAC-DEMO-1\"/></odp>"},
        {"dodHarmPac", "1", "<kolce-kol-pac><pozycja nr-na-liscie=\"3\"/></kolce-kol-pac>",
         "<odp><message_ext status=\"OK\" text=\"POZ-DEMO-1\"/></odp>"}};
    // Sets the second entry one second after the first, so that sorting by DATA keeps the
    // patient's data ahead of the schedule entry.
    int sekunda = 0;
    for (const auto& w : wysylki)
        ExecuteSql(tr,
                   "INSERT INTO AP_KOLCE (KLUCZ, PACJENT, DATA, ZLECENIE, TYP, DZIALANIE, POPRAWNE, RODZAJ, WYSYLKA, "
                   "ODPOWIEDZ) VALUES (?, ?, DATEADD(? SECOND TO DATEADD(-2 DAY TO CURRENT_TIMESTAMP)), ?, 'S', ?, "
                   "'T', ?, ?, ?)",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(patient), Variant(sekunda++),
                    Variant(kolejka), Variant(std::string(w[0])), Variant(std::stoi(w[1])), Variant(std::string(w[2])),
                    Variant(std::string(w[3]))});
}

// Uses no duty and no existing patient, so it does not depend on AddDemoRosters having run.
void AddDemoPlannedVisits(Transaction& tr, int office, int doctor) {
    // The pointers refer to string literals. The birth date is written year-month-day and cast to
    // DATE by the insert; a null remark is stored as NULL.
    struct Visit {
        const char* surname;
        const char* name;
        const char* pesel;
        const char* born;
        const char* sex;
        const char* remark;
    };
    const Visit visits[] = {{"Sikora", "Teresa", "78041202466", "1978-04-12", "K",
                             "Prosi o skierowanie na badania kontrolne"},
                            {"Mazur", "Tomasz", "90092301536", "1990-09-23", "M", nullptr}};
    // Makes one order for today, the given minutes after 08:00. The portal flag fills ZNANYLEKARZ
    // and the name and phone columns; without it they stay NULL, and the person is known from
    // PACJENT alone.
    auto order = [&](const Variant& patient, int minutes, int number, const Variant& remark, bool portal) {
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
                   "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, LP_DYZURU, UWAGI, ZNANYLEKARZ, ZNL_NAZWISKO, ZNL_IMIE, "
                   "ZNL_TELEFON, PODSTAWA, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) VALUES (NEXT VALUE FOR "
                   "GEN_ZLECENIA, ?, ?, CURRENT_TIMESTAMP, 'B', 'J', 'D', ?, ?, ?, ?, DATEADD(CAST(? AS INTEGER) "
                   "MINUTE TO DATEADD(8 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP))), ?, ?, ?, ?, ?, ?, 'B', 'N', ?)",
                   {patient, Variant(office), Variant(doctor), Variant(office), Variant(office), Variant(doctor),
                    Variant(minutes), Variant(number), remark, portal ? Variant(1) : Variant(),
                    portal ? Variant(std::string("Zielińska")) : Variant(),
                    portal ? Variant(std::string("Marta")) : Variant(),
                    portal ? Variant(std::string("601202303")) : Variant(), Variant(kDemoNfzBranch)});
    };
    // Counts from 0 and gives both the time and the place: 0 is 08:00 at place 1, 1 is 08:15 at
    // place 2.
    int number = 0;
    for (const Visit& v : visits) {
        // Drawn first because the patient's row and the order both need it.
        const int patient = NewKey(tr, "DAJ_PACJENTA");
        ExecuteSql(tr,
                   "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, ADRMIEJSCOWOSC, ADRULICA, "
                   "ADRDOM, ADRKODPOCZTOWY, ADRKODTERYT, KASACHORYCH, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
                   "CAST(? AS DATE), ?, 'Kraków', 'Lubicz', '7', '30-001', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(std::string(v.surname)), Variant(std::string(v.name)),
                    Variant(std::string(v.pesel)), Variant(std::string(v.born)), Variant(std::string(v.sex)),
                    Variant(kDemoTeryt), Variant(kDemoNfzBranch)});
        order(Variant(patient), number * 15, number + 1, v.remark ? Variant(std::string(v.remark)) : Variant(),
              false);
        ++number;
    }
    // The time and place are fixed, following on from two visits: 30 minutes is 08:30 at place 3.
    // A third entry in the array would land on the same place. The patient is -1, so the name and
    // phone sit on the order itself.
    order(Variant(-1), 30, 3, Variant(), true);
}

} // namespace qel
