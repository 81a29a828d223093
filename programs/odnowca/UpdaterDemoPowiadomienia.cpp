/*
 * Writes a small history of notices: a sent mail and SMS with the patient's answer, two unread
 * answers, and a reminder of which one message is still waiting. Each sending has three levels, a
 * LISTA_WYSYLEK row, a PACZKI_WYSYLEK row pointing to it and WYSYLKI_PACJENTA rows pointing to the
 * package, so keys are drawn from the top down. The counters on the upper levels are literals and
 * must agree with the rows below them. Between the two sendings the function also sets the SMS
 * provider and gives two demo users the right to the notices.
 */
#include "UpdaterDemoPowiadomienia.h"

#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"

#include <cmath>
#include <string>
#include <vector>

namespace qel {

using namespace demo;

// The patients and the persons with the two demo logins should be in the database before this
// call. The right SMSMAIL is inserted by a SELECT on OSOBY, so a login not found there gets no row
// and raises no error.
void AddDemoNotices(Transaction& tr, int unit)
{
    // Without this patient nothing at all is written, neither the settings nor the rights further
    // down.
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    if (patient.IsNull())
        return;
    const Variant name =
        QueryValue(tr, "SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?", {patient});
    // Literals with Polish letters pass through the code page 852 conversion before they are
    // stored. The names read from PACJENCI are written back as they came, without a second
    // conversion.
    auto dos = [](const std::string& text) { return Variant(TranslateDOS852(text, true)); };
    // A TDateTime counts days, with the time of day as the fraction, so floor leaves midnight. The
    // times below tell one story three days ago: list at 9:00, mail at 9:05, SMS at 9:06, answer
    // at 11:20. For example, 9:05 is (9 + 5/60) / 24 of a day.
    const TDateTime today = std::floor(Now());
    const Variant listDay = Variant::FromDateTime(today - 3 + 9.0 / 24);
    const Variant mailSent = Variant::FromDateTime(today - 3 + (9.0 + 5.0 / 60) / 24);
    const Variant smsSent = Variant::FromDateTime(today - 3 + (9.0 + 6.0 / 60) / 24);
    const Variant received = Variant::FromDateTime(today - 3 + (11.0 + 20.0 / 60) / 24);
    const int list = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    const int package = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    // The counters sum up the two messages inserted below: 2 sent, 0 to send, 0 failed, and 1
    // point, as the mail costs 0 and the SMS 1.
    ExecuteSql(tr,
               "INSERT INTO LISTA_WYSYLEK (KLUCZ, NUMER, RODZAJ, OPIS, TYP, STATUS, DATA, MAIL, LP_WYSYLKI, PUNKTY, "
               "DOWYSLANIA, WYSLANE, BLEDNE, ZALACZNIK) VALUES (?, ?, 'G', ?, 'O', '2', ?, ?, 1, 1, 0, 2, 0, ?)",
               {Variant(list), Variant(unit), dos("Przypomnienie o wizycie kontrolnej"), listDay,
                dos("Przypominamy o wizycie kontrolnej w Gabinecie lekarza rodzinnego."),
                Variant(std::string("skierowanie.pdf"))});
    ExecuteSql(tr,
               "INSERT INTO PACZKI_WYSYLEK (KLUCZ, LISTA, ILOSC, TYP, STATUS, LP_WYSYLKI, PUNKTY) "
               "VALUES (?, ?, 2, 'O', '2', 1, 1)",
               {Variant(package), Variant(list)});
    // A mail has type 'M' and its address in ADRMAIL; the SMS after it has type 'S', with its
    // number in ADRSMS and an identifier in IDENT.
    ExecuteSql(tr,
               "INSERT INTO WYSYLKI_PACJENTA (KLUCZ, PACZKA, PACJENT, TYP, STATUS, MAIL, DATA_WYSYLKI, ADRMAIL, "
               "LP_WYSYLKI, PUNKTY) VALUES (?, ?, ?, 'M', '2', ?, ?, 'helena.wojcik@example.pl', 1, 0)",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(package), patient,
                dos("W załączniku skierowanie na badania."), mailSent});
    ExecuteSql(tr,
               "INSERT INTO WYSYLKI_PACJENTA (KLUCZ, PACZKA, PACJENT, TYP, STATUS, MAIL, DATA_WYSYLKI, ADRSMS, "
               "IDENT, LP_WYSYLKI, PUNKTY) VALUES (?, ?, ?, 'S', '2', ?, ?, '48601234567', 'PLUS-7301', 1, 1)",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(package), patient,
                dos("Wizyta w czwartek o 10:30, gabinet 12."), smsSent});
    // The message being answered is stored as text, not as a key: the sending time, the list's
    // text and the SMS text, parted by blank lines. The literals repeat those inserted above, so
    // change them together. In the format, nn stands for minutes, because mm is the month.
    const std::string answered = "Wysłano -> " + FormatDateTime("dd-mm-yyyy HH:nn", smsSent.AsDateTime()) +
                                 "\r\n\r\nPrzypominamy o wizycie kontrolnej w Gabinecie lekarza rodzinnego."
                                 "\r\n\r\nWizyta w czwartek o 10:30, gabinet 12.";
    ExecuteSql(tr,
               "INSERT INTO POBRANE_SMS (KLUCZ, PACJENT, ADRSMS, IDENT, SMS, OD_KOGO, WYSYLKA, DATA_OTRZYMANIA, "
               "PRZECZYTANE) VALUES (?, ?, '48601234567', 'PLUS-9120', ?, ?, ?, ?, 'T')",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), patient, dos("Potwierdzam wizytę. Helena Wójcik"),
                name, dos(answered), received});
    // Two answers not read yet: a patient's, matched by his number, and one
    // from a number no patient has.
    const Variant writer = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '91022867870'");
    // If this patient is missing, only his answer is left out and the work goes on.
    if (!writer.IsNull())
        ExecuteSql(tr,
                   "INSERT INTO POBRANE_SMS (KLUCZ, PACJENT, ADRSMS, IDENT, SMS, OD_KOGO, DATA_OTRZYMANIA) "
                   "VALUES (?, ?, '48602111222', 'PLUS-9121', ?, ?, ?)",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), writer, dos("Proszę o przełożenie wizyty na piątek."),
                    QueryValue(tr, "SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?",
                               {writer}),
                    Variant::FromDateTime(today - 1 + (8.0 + 40.0 / 60) / 24)});
    // With no patient matched, PACJENT and OD_KOGO are left out of the insert; the number alone
    // tells where the message came from.
    ExecuteSql(tr,
               "INSERT INTO POBRANE_SMS (KLUCZ, ADRSMS, IDENT, SMS, DATA_OTRZYMANIA) "
               "VALUES (?, '48605550000', 'PLUS-9122', ?, ?)",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), dos("Czy przychodnia jest czynna w sobotę?"),
                Variant::FromDateTime(today - 2 + (17.0 + 5.0 / 60) / 24)});

    // The notices go out through the CSV file (no network), SMS only.
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    // The whole text is read, two entries are changed and all of it is written back, which keeps
    // the other settings.
    variables.WriteAsString("Powiadomienia", "PowSMSDostawca", "CSV");
    variables.WriteAsString("Powiadomienia", "PowMailHost", "");
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});

    // The demo doctor sends the office's notices; the receptionist reads
    // the patients' answers at the desk.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) SELECT KLUCZ, 'O', 'L', 0, 'ADMINISTRACYJNE', 'SMSMAIL', 'YES', 1, CURRENT_TIMESTAMP "
               "FROM OSOBY WHERE NAZWA IN (?, ?)",
               {Variant(std::string(kDemoDoctorLogin)), Variant(std::string(kDemoReceptionistLogin))});

    // A visit reminder to two other patients, one of them sent.
    Statement others(tr, "SELECT FIRST 2 KLUCZ FROM PACJENCI WHERE KLUCZ > 0 AND PESEL <> '56071412365' "
                         "ORDER BY KLUCZ");
    // The keys are collected before any insert, because the sending needs exactly two recipients.
    // The query takes the two lowest positive keys; a patient whose PESEL is NULL is not chosen,
    // since comparing NULL with <> is not true in SQL.
    std::vector<Variant> recipients;
    ResultSet rows = others.Open();
    while (rows.Next())
        recipients.push_back(rows.Value(0));
    // With fewer than two patients only the reminder is skipped; what was written above stays.
    if (recipients.size() < 2)
        return;
    const int reminder = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    const int reminderPackage = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    const std::string text = "Uprzejmie przypominamy o wizycie zaplanowanej jutro.";
    // The counters match the loop below: 1 still to send, 1 sent, 0 failed, 1 point.
    ExecuteSql(tr,
               "INSERT INTO LISTA_WYSYLEK (KLUCZ, NUMER, RODZAJ, OPIS, TYP, STATUS, DATA, MAIL, LP_WYSYLKI, PUNKTY, "
               "DOWYSLANIA, WYSLANE, BLEDNE) VALUES (?, ?, 'G', 'Przypomnienie o wizycie', 'S', '2', ?, ?, 1, 1, 1, "
               "1, 0)",
               {Variant(reminder), Variant(unit), Variant::FromDateTime(today - 1 + 8.0 / 24), dos(text)});
    ExecuteSql(tr,
               "INSERT INTO PACZKI_WYSYLEK (KLUCZ, LISTA, ILOSC, TYP, STATUS, LP_WYSYLKI, PUNKTY) "
               "VALUES (?, ?, 2, 'S', '2', 1, 1)",
               {Variant(reminderPackage), Variant(reminder)});
    const char* const numbers[] = {"602111222", "603222333"};
    // The first recipient gets status 2, yesterday at 8:30 and 1 point; the second gets status 0,
    // no sending date and 0 points.
    for (std::size_t i = 0; i < 2; ++i)
        ExecuteSql(tr,
                   "INSERT INTO WYSYLKI_PACJENTA (KLUCZ, PACZKA, PACJENT, TYP, STATUS, DATA_WYSYLKI, ADRSMS, "
                   "LP_WYSYLKI, PUNKTY) VALUES (?, ?, ?, 'S', ?, ?, ?, 1, ?)",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(reminderPackage), recipients[i],
                    Variant(std::string(i == 0 ? "2" : "0")),
                    i == 0 ? Variant::FromDateTime(today - 1 + 8.5 / 24) : Variant(),
                    Variant(std::string(numbers[i])), Variant(i == 0 ? 1 : 0)});
}

} // namespace qel
