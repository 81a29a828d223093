/*
 * Creates primary-care declarations in two steps that must run in order. The first gives up to
 * four patients a doctor's declaration, adds a school and, if there is a nurse, school
 * declarations for one or two of them. The second takes the first patient's doctor's declaration,
 * gives it a unit and adds a second version. Both also extend the shared data lists and the
 * receptionist's rights.
 */
#include "UpdaterDemoDeklaracje.h"

#include "QelDateTime.h"
#include "QelParamList.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"

#include <utility>
#include <vector>

namespace qel {

// With no patients nothing is written at all. With no nurse the school is still added, but no
// school declarations are.
void AddDemoDeclarations(Transaction& tr, int doctor)
{
    std::vector<std::int64_t> patients;
    {
        // The inner block closes the cursor before the inserts begin. The order by key makes the
        // first patient the same one that AddDemoPatientDeclarations picks.
        Statement s(tr, "SELECT FIRST 4 KLUCZ FROM PACJENCI ORDER BY KLUCZ");
        ResultSet r = s.Open();
        while (r.Next())
            patients.push_back(r.Value(0u).AsInteger());
    }
    if (patients.empty())
        return;
    const Variant nurse = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE GRUPA = 'P' ORDER BY KLUCZ");
    const std::string regon = "123456785";
    ExecuteSql(tr,
               "INSERT INTO SZKOLY_POZ (KLUCZ, REGON, NAZWA, SZKOLA_TYP, OSTATNIA_KLASA, AKTYWNA, ADRMIEJSCOWOSC, "
               "ADRULICA, ADRDOM) VALUES (?, ?, ?, '00003', 8, 'T', ?, ?, '1')",
               {Variant(demo::NewKey(tr, "DAJ_FIRME")), Variant(regon), Variant("Szkoła Podstawowa nr 1"), Variant("Kraków"),
                Variant("Szkolna")});
    int year = 0, month = 0, day = 0;
    // October 2026 gives the school year 2026, February 2026 gives 2025.
    DecodeDate(Today(), year, month, day);
    // A school year starts on 1 September: the one running now.
    const int schoolYear = month >= 9 ? year : year - 1;
    // Adds version 1 of a new declaration, with the patient's personal data copied in as they are
    // now. A klasa of 0 means no school and leaves the school's number, type and class NULL.
    auto add = [&](std::int64_t patient, const char* list, const Variant& carer, TDateTime start, int klasa) {
        // The parameters in the select list are cast because Firebird has no column there to take
        // their type from. The street is cut to 25 characters.
        ExecuteSql(tr,
                   "INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK, KAPITACJA, "
                   "SZKOLA_REGON, SZKOLA_TYP, SZKOLA_KLASA, SZKOLA_PROF_FLUOR, NAZWISKO, IMIE, DRUGIEIMIE, PESEL, "
                   "PLEC, DATAURODZENIA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) SELECT CAST(? AS INTEGER), 1, KLUCZ, "
                   "CAST(? AS VARCHAR(1)), CAST(? AS INTEGER), CAST(? AS TIMESTAMP), 'T', CAST(? AS VARCHAR(14)), "
                   "CAST(? AS VARCHAR(5)), CAST(? AS INTEGER), 'N', NAZWISKO, IMIE, DRUGIEIMIE, PESEL, PLEC, "
                   "DATAURODZENIA, ADRMIEJSCOWOSC, SUBSTRING(ADRULICA FROM 1 FOR 25), ADRDOM FROM PACJENCI "
                   "WHERE KLUCZ = ?",
                   {Variant(demo::NewKey(tr, "DAJ_DEKLARACJENFZ")), Variant(list), carer, Variant::FromDateTime(start),
                    klasa > 0 ? Variant(regon) : Variant(), klasa > 0 ? Variant("00003") : Variant(),
                    klasa > 0 ? Variant(klasa) : Variant(), Variant(patient)});
    };
    for (std::int64_t p : patients)
        add(p, "L", Variant(doctor), EncodeDate(year - 2, 3, 1), 0);
    // The lists' names the printouts show, and the receptionist's right to
    // print the declarations.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // Only codes without a name are filled, so names the installation has already set stay as they
    // are.
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"L", "Lekarze"}, {"P", "Pielęgniarki"},
                                     {"O", "Położne"}, {"S", "Medycyna szkolna"}, {"C", "Op.pac.z cukrzycą"},
                                     {"H", "Op.pac.z HIV"}})
        if (lists.ReadAsString("Dekl_TypListy", code).empty())
            lists.WriteAsString("Dekl_TypListy", code, name);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    // The right is inserted from a query on the login, so without that person no row is added and
    // nothing fails.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) SELECT KLUCZ, 'O', 'F', 0, 'MEDYCYNA', 'PRNDEKLARACJE', 'SEEK', 1, CURRENT_TIMESTAMP "
               "FROM OSOBY WHERE NAZWA = ?",
               {Variant(std::string(kDemoReceptionistLogin))});
    if (!nurse.IsNull()) {
        add(patients.front(), "S", nurse, EncodeDate(schoolYear, 9, 1), 7);
        // The second school declaration needs a second patient. Class 8 is the last class of the
        // school inserted above.
        if (patients.size() > 1)
            add(patients[1], "S", nurse, EncodeDate(schoolYear, 9, 1), 8);
    }
}

// Needs the declarations made by AddDemoDeclarations. Without a suitable unit, a patient or a
// declaration on list L it returns before writing anything, so the data list, the variable and the
// right are skipped as well.
void AddDemoPatientDeclarations(Transaction& tr)
{
    const Variant unit = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE POZ = 'T' AND POZ_TYP = 'L' AND "
                                        "NRJEDNOSTKI IS NOT NULL ORDER BY KLUCZ");
    const Variant patient = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM PACJENCI ORDER BY KLUCZ");
    if (unit.IsNull() || patient.IsNull())
        return;
    const Variant numer = QueryValue(tr, "SELECT FIRST 1 NUMER FROM DEKLARACJENFZ WHERE PACJENT = ? AND LISTA = 'L' "
                                         "ORDER BY NUMER", {patient});
    if (numer.IsNull())
        return;
    // Covers all of the patient's declarations, the school one included, which gets U where the
    // others get N. It must come before the copy below, as the second version takes its unit and
    // PODTYP from the first.
    ExecuteSql(tr, "UPDATE DEKLARACJENFZ SET PLACOWKA = ?, PODTYP = CASE WHEN LISTA = 'S' THEN 'U' ELSE 'N' END "
                   "WHERE PACJENT = ?",
               {unit, patient});
    // The second version starts a year after the first, which ends the day
    // before.
    int year = 0, month = 0, day = 0;
    DecodeDate(Today(), year, month, day);
    // In 2026 this is 1 March 2025. The first version, begun on 1 March 2024, then ends on 28
    // February 2025, so the two neither overlap nor leave a gap.
    const TDateTime second = EncodeDate(year - 1, 3, 1);
    ExecuteSql(tr,
               "INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, PLACOWKA, PODTYP, POCZATEK, "
               "KAPITACJA, NAZWISKO, IMIE, DRUGIEIMIE, PESEL, PLEC, DATAURODZENIA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
               "SELECT NUMER, 2, PACJENT, LISTA, OPIEKUN, PLACOWKA, PODTYP, ?, KAPITACJA, NAZWISKO, IMIE, DRUGIEIMIE, "
               "PESEL, PLEC, DATAURODZENIA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM FROM DEKLARACJENFZ WHERE NUMER = ? AND "
               "WERSJA = 1",
               {Variant::FromDateTime(second), numer});
    // The condition on version 1 keeps the new version open.
    ExecuteSql(tr, "UPDATE DEKLARACJENFZ SET KONIEC = ? WHERE NUMER = ? AND WERSJA = 1",
               {Variant::FromDateTime(second - 1), numer});
    // Makes the declaration's carer an employee of the unit. Both versions name the same carer, so
    // DISTINCT reduces them to one row, and NOT EXISTS leaves out a carer already employed there.
    ExecuteSql(tr,
               "INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) SELECT DISTINCT D.OPIEKUN, CAST(? AS INTEGER), 'Z' FROM "
               "DEKLARACJENFZ D WHERE D.NUMER = ? AND NOT EXISTS (SELECT 1 FROM PRACOWNICY P WHERE P.OSOBA = "
               "D.OPIEKUN AND P.GDZIE = ? AND P.TYP = 'Z')",
               {unit, numer, unit});
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // N and U are the two codes written to PODTYP above.
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"N", "Przychodnia"}, {"U", "Szkoła"}})
        if (lists.ReadAsString("Dekl_MiejsceSkladania", code).empty())
            lists.WriteAsString("Dekl_MiejsceSkladania", code, name);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsBoolean("Firma", "POZ", true);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) SELECT KLUCZ, 'O', 'F', 0, 'MEDYCYNA', 'DEKLARACJE', 'NEW', 1, CURRENT_TIMESTAMP "
               "FROM OSOBY WHERE NAZWA = ?",
               {Variant(std::string(kDemoReceptionistLogin))});
}

} // namespace qel
