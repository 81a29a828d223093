/*
 * Prepares a desk and a clinic for insurance checks and books three patients who differ in what is
 * known about their insurance. Both units are first joined to one NFZ installation, since its
 * number is also what the second login is stored under. The logins are encrypted with a key file
 * in the demo folder, made here when it is absent. The patients follow in an order set by their
 * links: the father's key is needed by the daughter's row, and all three keys by the bookings at
 * the end.
 */
#include "UpdaterDemoEwus.h"

#include "QelSecret.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"
#include "QelPasswordHash.h"
#include "dUzytkownicy.h"

#include <string>

namespace qel {

// The registration desk and the receptionist must exist already, as both are looked up here and
// not created. The folder is where the secret key file is kept.
void AddDemoEwusChecks(Transaction& tr, const std::filesystem::path& folder, int clinic)
{
    const int desk = static_cast<int>(
        QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE GRUPA = 'R' AND SYMBOL = 'REJ' ORDER BY KLUCZ")
            .AsInteger());
    const int receptionist = static_cast<int>(
        QueryValue(tr, "SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoReceptionistLogin))})
            .AsInteger());
    // The installation the practice and the desk send their checks for:
    // the practice's own when the demo has made one.
    int installation = static_cast<int>(
        QueryValue(tr, "SELECT COALESCE(INSTALACJA_NFZ, 0) FROM ZAKLADY WHERE KLUCZ = ?", {Variant(clinic)})
            .AsInteger());
    // Zero stands for no installation, also when the column is NULL. The new number is one above
    // the highest, so the first one in an empty table is 1.
    if (installation == 0) {
        installation =
            static_cast<int>(QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) + 1 FROM INSTALACJE_NFZ").AsInteger());
        ExecuteSql(tr, "INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (?, ?, '060000123')",
                   {Variant(installation), Variant(demo::kDemoNfzBranch)});
    }
    ExecuteSql(tr, "UPDATE ZAKLADY SET INSTALACJA_NFZ = ? WHERE KLUCZ IN (?, ?)",
               {Variant(installation), Variant(clinic), Variant(desk)});
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', 0, 'REJESTRACJA', 'PRAWODOEWUS', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(receptionist)});
    // Her logins, each with a password of its own.
    const std::filesystem::path keyFile = folder / demo::kDemoSecretKeyFile;
    // An existing key is kept, because passwords already stored with it could not be read with a
    // new one.
    if (!std::filesystem::exists(keyFile))
        CreateSecretKeyFile(keyFile.string());
    const SecretKey key = LoadSecretKey(keyFile.string());
    // Installation 0 marks the general login; the other one carries the number settled above.
    for (const auto& [inst, login] : {std::pair<int, const char*>{0, kDemoEwusLogin},
                                      std::pair<int, const char*>{installation, kDemoEwusInstallationLogin}}) {
        LogowanieUslugi l{login, GenerateDemoPassword(16)};
        ZapiszLogowanieUslugi(tr, receptionist, kUslugaEwus, inst, l, key);
        // The plain password is wiped from memory once it has been stored, so it is not kept or
        // shown anywhere here.
        WipeString(l.psw);
    }

    // The father not checked yet and his daughter of 100 days.
    const int father = static_cast<int>(QueryValue(tr, "SELECT NEXT VALUE FOR GEN_PACJENCI FROM RDB$DATABASE").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, KASACHORYCH, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'Kamiński', 'Tomasz', ?, CAST('1985-01-01' AS DATE), 'M', ?, 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(father), Variant(std::string(kDemoEwusPesel)), Variant(demo::kDemoNfzBranch)});
    // Her row has no PESEL and points to her father through UBEZPIECZYCIEL, the only link by which
    // she can be checked. The birth date is counted back from today, so she is 100 days old
    // whenever the demo is made.
    const int daughter =
        static_cast<int>(QueryValue(tr, "SELECT NEXT VALUE FOR GEN_PACJENCI FROM RDB$DATABASE").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA, PLEC, UBEZPIECZYCIEL, KASACHORYCH, "
               "UTWORZYL, UTWORZONO) VALUES (?, 'Kamińska', 'Natalia', DATEADD(-100 DAY TO CURRENT_DATE), 'K', ?, ?, 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(daughter), Variant(father), Variant(demo::kDemoNfzBranch)});
    // The mother, checked this morning.
    const int answered =
        static_cast<int>(QueryValue(tr, "SELECT NEXT VALUE FOR GEN_PACJENCI FROM RDB$DATABASE").AsInteger());
    // Seven hours are added to midnight of the current day, which gives 07:00 today.
    ExecuteSql(tr,
               "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, KASACHORYCH, TEST_CWU, "
               "DATA_CWU, UTWORZYL, UTWORZONO) VALUES (?, 'Kamińska', 'Ewa', ?, CAST('1987-03-12' AS DATE), 'K', ?, "
               "'11', DATEADD(7 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP)), 1, CURRENT_TIMESTAMP)",
               {Variant(answered), Variant(std::string(kDemoEwusPeselAnswered)), Variant(demo::kDemoNfzBranch)});
    // Time and result repeat those in her PACJENCI row, so the stored answer and the patient's
    // last state agree; change both together.
    ExecuteSql(tr,
               "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, UTWORZYL, UTWORZONO) VALUES (?, "
               "DATEADD(7 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP)), '11', 1, CURRENT_TIMESTAMP)",
               {Variant(answered)});
    // Booked at the desk for today at the practice.
    int minutes = 9 * 60;
    // Minutes are counted from midnight: 540 is 09:00 for the mother, then 09:30 for the father
    // and 10:00 for the daughter.
    for (int patient : {answered, father, daughter}) {
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY, "
                   "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, UTWORZYL, UTWORZONO) VALUES (NEXT VALUE FOR "
                   "GEN_ZLECENIA, ?, 'B', 'D', ?, ?, CURRENT_TIMESTAMP, DATEADD(CAST(? AS INTEGER) MINUTE TO "
                   "CAST(CURRENT_DATE AS TIMESTAMP)), 'N', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(desk), Variant(clinic), Variant(minutes), Variant(demo::kDemoNfzBranch)});
        minutes += 30;
    }
}

} // namespace qel
