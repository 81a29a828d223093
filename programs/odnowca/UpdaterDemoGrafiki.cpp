/*
 * Fills a working-time demonstration through one chain: two week types are stored first, then each
 * schedule row gets weekly rows pointing at a week type, each weekly row gets five day rows, and
 * the schedule is tied to a person last. The small helpers return the key they just drew, and the
 * next call takes that key as its parent. The people and the single system data row are looked up,
 * not created, so they have to be in the database beforehand. Everything runs in the caller's
 * transaction, which is not committed here.
 */
#include "UpdaterDemoGrafiki.h"

#include "QelDateTime.h"
#include "QelParamList.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"

#include <string>

namespace qel {

using demo::NewKey;

namespace {

// Finds a person's key by surname and first name, both bound as parameters. Callers test the
// result as a condition, so a zero key means there is nobody to give a schedule to.
int Osoba(Transaction& tr, const char* nazwisko, const char* imie)
{
    return static_cast<int>(QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE NAZWISKO = ? AND IMIE = ?",
                                       {Variant(std::string(nazwisko)), Variant(std::string(imie))})
                                .AsInteger());
}

// Inserts the schedule header and returns its key for the weekly rows and the assignment. The
// start date is always the first of the current month: on the 17th, 1 - 17 moves the date back 16
// days. The days already past in this month are therefore covered too.
int Grafik(Transaction& tr, const char* nazwa, int indywidualny)
{
    const int klucz = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr, "INSERT INTO GRAFIK (KLUCZ, NAZWA, WERSJA, TYP_GRAFIKU, WAZNY_OD, INDYWIDUALNY, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, 1, '1', DATEADD(1 - EXTRACT(DAY FROM CURRENT_DATE) DAY TO CURRENT_DATE), ?, 1, "
                   "CURRENT_TIMESTAMP)",
               {Variant(klucz), Variant(std::string(nazwa)), Variant(indywidualny)});
    return klucz;
}

// Links a schedule to one week type. A schedule may have several such rows, as the
// internal-medicine doctor's does, each with its own set of days.
int Tydzien(Transaction& tr, int grafik, int typ)
{
    const int klucz = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr, "INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, 1, CURRENT_TIMESTAMP)",
               {Variant(klucz), Variant(grafik), Variant(typ)});
    return klucz;
}

// Monday to Friday from `od` for `ile` (both in minutes).
void DniRobocze(Transaction& tr, int tydzien, int zaklad, int od, int ile, int limit)
{
    // Days are numbered from Monday as 1, matching the DniTygodnia list. Start and length are both
    // stored as a time of day, split into hours and minutes: 450 becomes 07:30 and 420 becomes
    // 07:00. Each therefore has to stay below 1440 minutes.
    for (int dzien = 1; dzien <= 5; ++dzien)
        ExecuteSql(tr, "INSERT INTO DEF_DYZURU (KLUCZ, GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD, "
                       "LIMIT_W, JEDNORAZOWO, ZAOKRAGLENIEMINUT, LP_START, UTWORZYL, UTWORZONO) "
                       "VALUES (?, ?, ?, ?, ?, 'POR', ?, ?, 1, '15', 1, 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(tydzien), Variant(dzien),
                    Variant::FromDateTime(EncodeTime(od / 60, od % 60, 0, 0)),
                    Variant::FromDateTime(EncodeTime(ile / 60, ile % 60, 0, 0)), Variant(zaklad), Variant(limit)});
}

// Ties a person to an existing schedule, with ANGAZ fixed at 0.
void Przydziel(Transaction& tr, int grafik, int osoba)
{
    ExecuteSql(tr, "INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ, UTWORZYL, UTWORZONO) VALUES (?, ?, 0, 1, "
                   "CURRENT_TIMESTAMP)",
               {Variant(grafik), Variant(osoba)});
}

} // namespace

void AddDemoSchedules(Transaction& tr, int family, int internal, int doctor)
{
    // The names the schedule windows show: the week types and the days.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // The lists are loaded from the stored text, changed in memory and written back whole, so the
    // entries are added to what the column already holds.
    for (const auto& [kod, opis] : {std::pair<const char*, const char*>{"W", "Pierwszy tydzień miesiąca"},
                                    {"O", "Ostatni tydzień miesiąca"},
                                    {"N", "Tydzień nieparzysty"},
                                    {"P", "Tydzień parzysty"}})
        lists.WriteAsString("TypyTygodnia", kod, opis);
    const char* const dni[] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"};
    for (int d = 1; d <= 7; ++d)
        lists.WriteAsString("DniTygodnia", std::to_string(d), dni[d - 1]);
    // There is no WHERE clause: the table is treated as holding one row, the same one the text was
    // read from.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});

    // Both keys are kept because the weekly rows further down refer to them; the standard type is
    // shared by all three schedules.
    const int standardowy = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    const int nieparzysty = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr, "INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP, UTWORZYL, UTWORZONO) VALUES (?, 'Tydzień standardowy', "
                   "'D', 1, CURRENT_TIMESTAMP)",
               {Variant(standardowy)});
    ExecuteSql(tr, "INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP, UTWORZYL, UTWORZONO) VALUES (?, 'Tydzień nieparzysty', "
                   "'N', 1, CURRENT_TIMESTAMP)",
               {Variant(nieparzysty)});

    const int poradnia = Grafik(tr, "Poradnia - tydzień standardowy", 0);
    // The inner call runs first and supplies the weekly row's key that the day rows need.
    DniRobocze(tr, Tydzien(tr, poradnia, standardowy), family, 8 * 60, 4 * 60, 15);
    Przydziel(tr, poradnia, doctor);

    if (const int internista = Osoba(tr, "Nowak", "Piotr")) {
        const int wlasny = Grafik(tr, "Nowak Piotr", 1);
        DniRobocze(tr, Tydzien(tr, wlasny, standardowy), internal, 8 * 60, 4 * 60, 20);
        // A second weekly row on the same schedule, so the odd-week afternoons stand beside the
        // standard mornings instead of replacing them.
        DniRobocze(tr, Tydzien(tr, wlasny, nieparzysty), internal, 13 * 60, 4 * 60, 20);
        Przydziel(tr, wlasny, internista);
    }
    const int recepcja = static_cast<int>(
        QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoReceptionistLogin))})
            .AsInteger());
    // One rights row is written for each pair of tab and right, and none when the receptionist's
    // login was not found.
    for (const auto& [zakladka, prawo] : {std::pair<const char*, const char*>{"MEDYCYNA", "GRAFIKI"},
                                          {"KARTOTEKI", "CZASPRACY"}})
        if (recepcja > 0)
            ExecuteSql(tr, "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, "
                           "UTWORZYL, UTWORZONO) VALUES (?, 'O', 'F', 0, ?, ?, 'NEW', 1, CURRENT_TIMESTAMP)",
                       {Variant(recepcja), Variant(std::string(zakladka)), Variant(std::string(prawo))});
    if (const int pielegniarka = Osoba(tr, "Wiśniewska", "Ewa")) {
        const int wlasny = Grafik(tr, "Wiśniewska Ewa", 1);
        DniRobocze(tr, Tydzien(tr, wlasny, standardowy), family, 7 * 60 + 30, 7 * 60, 15);
        Przydziel(tr, wlasny, pielegniarka);
    }
}

} // namespace qel
