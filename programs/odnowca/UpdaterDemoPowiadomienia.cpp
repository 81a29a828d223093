#include "UpdaterDemoPowiadomienia.h"

#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "UpdaterDemoWspolne.h"

#include <cmath>
#include <string>

namespace qel {

using namespace demo;

void AddDemoNotices(Transaction& tr, int unit)
{
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    if (patient.IsNull())
        return;
    const Variant name =
        QueryValue(tr, "SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?", {patient});
    auto dos = [](const std::string& text) { return Variant(TranslateDOS852(text, true)); };
    const TDateTime today = std::floor(Now());
    const Variant listDay = Variant::FromDateTime(today - 3 + 9.0 / 24);
    const Variant mailSent = Variant::FromDateTime(today - 3 + (9.0 + 5.0 / 60) / 24);
    const Variant smsSent = Variant::FromDateTime(today - 3 + (9.0 + 6.0 / 60) / 24);
    const Variant received = Variant::FromDateTime(today - 3 + (11.0 + 20.0 / 60) / 24);
    const int list = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    const int package = NewKey(tr, "GET_UNIQUE_KEY_GEN");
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
    const std::string answered = "Wysłano -> " + FormatDateTime("dd-mm-yyyy HH:nn", smsSent.AsDateTime()) +
                                 "\r\n\r\nPrzypominamy o wizycie kontrolnej w Gabinecie lekarza rodzinnego."
                                 "\r\n\r\nWizyta w czwartek o 10:30, gabinet 12.";
    ExecuteSql(tr,
               "INSERT INTO POBRANE_SMS (KLUCZ, PACJENT, ADRSMS, IDENT, SMS, OD_KOGO, WYSYLKA, DATA_OTRZYMANIA, "
               "PRZECZYTANE) VALUES (?, ?, '48601234567', 'PLUS-9120', ?, ?, ?, ?, 'T')",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), patient, dos("Potwierdzam wizytę. Helena Wójcik"),
                name, dos(answered), received});
}

} // namespace qel
