/*
 * Fills the database with a small call-centre scene in one transaction: settings in the system
 * variables, a patient's phone number, one finished call with its note and one call still being
 * offered. The settings are written first and do not depend on the patient. The calls come after
 * and hang together by keys taken from demo::NewKey, which the note and the event then refer to.
 */
#include "UpdaterDemoCentrala.h"

#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

void AddDemoCallCentre(Transaction& tr, const std::filesystem::path& folder)
{
    // The service's key, protected as every service password.
    const std::filesystem::path keyFile = folder / demo::kDemoSecretKeyFile;
    // A key file already in the folder is kept, as values protected with it could not be read with
    // a new key.
    if (!std::filesystem::exists(keyFile))
        CreateSecretKeyFile(keyFile.string());
    const SecretKey key = LoadSecretKey(keyFile.string());
    std::string haslo = GenerateDemoPassword(16);
    // The whole parameter text is read, changed and written back, so the other sections survive.
    // The UPDATE has no WHERE and sets each row of the table.
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsString("CallCenter", "CC_Dostawca", "Centrum");
    variables.WriteAsString("CallCenter", "CC_Url", "https://centrala.przychodnia.local/");
    variables.WriteAsString("CallCenter", "CC_haslo", ProtectSecret(haslo, "SYSTEMU_DANE.ZMIENNE", key));
    variables.WriteAsMemo("CallCenter", "CC_Telefony", std::string(kDemoExtension) + "\n22");
    WipeString(haslo);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});

    // Without this patient the function ends here: the settings stay written, but no phone, call
    // or note is made.
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    if (patient.IsNull())
        return;
    ExecuteSql(tr,
               "INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY, OPIS, UTWORZYL, UTWORZONO) "
               "VALUES (NEXT VALUE FOR GEN_TELEFONY, ?, ?, 'C', 'T', 'T', 'komórka', 1, CURRENT_TIMESTAMP)",
               {Variant(std::string(kDemoCallerPhone)), patient});
    const Variant receptionist = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE NAZWA = 'REJESTRACJA'");
    // Yesterday's call, ended and noted.
    const std::int64_t ended = demo::NewKey(tr, "GET_UNIQUE_KEY_GEN");
    // The end is 86325 seconds ago and the start 86400 (one day), which gives the 75 seconds
    // written to DLUGOSC. Change the three together.
    ExecuteSql(tr,
               "INSERT INTO POLACZENIA (KLUCZ, TELEFON_ZEWNETRZNY, TELEFON_CENTRALI, TELEFON_WEWNETRZNY, LP, KIERUNEK, "
               "GRUPA, STATUS, POCZATEK, ODEBRANO, KONIEC, DLUGOSC, UTWORZYL, UTWORZONO) VALUES (?, ?, '126001000', ?, "
               "1, 'I', 'REJ', 'RQ_IDLE', DATEADD(-1 DAY TO CURRENT_TIMESTAMP), DATEADD(-1 DAY TO CURRENT_TIMESTAMP), "
               "DATEADD(-86325 SECOND TO CURRENT_TIMESTAMP), 75, 1, CURRENT_TIMESTAMP)",
               {Variant(ended), Variant(std::string(kDemoCallerPhone)), Variant(std::string(kDemoExtension))});
    ExecuteSql(tr,
               "INSERT INTO KONTAKTY (KLUCZ, TYP, POLACZENIE, DOTYCZY, TYPDOTYCZY, RODZAJ, UWAGI, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'T', ?, ?, 'C', 'R', 'Prosi o wizytę kontrolną po 15:00', ?, CURRENT_TIMESTAMP)",
               {Variant(demo::NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(ended), patient, receptionist});
    // The call ringing now: the service's first event of it.
    const std::int64_t ringing = demo::NewKey(tr, "GET_UNIQUE_KEY_GEN");
    // The times of answer and end and the length are left out, since this call is still at
    // RQ_OFFERING. The event below repeats its key, extension and status.
    ExecuteSql(tr,
               "INSERT INTO POLACZENIA (KLUCZ, TELEFON_ZEWNETRZNY, TELEFON_CENTRALI, TELEFON_WEWNETRZNY, LP, KIERUNEK, "
               "GRUPA, STATUS, POCZATEK, UTWORZYL, UTWORZONO) VALUES (?, ?, '126001000', ?, 1, 'I', 'REJ', "
               "'RQ_OFFERING', CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(ringing), Variant(std::string(kDemoCallerPhone)), Variant(std::string(kDemoExtension))});
    ExecuteSql(tr,
               "INSERT INTO KOM_Z_CENTRALI (POLACZENIE, LP, CZAS, TELEFON_WEWNETRZNY, STATUS, ODEBRANE, UTWORZYL, "
               "UTWORZONO) VALUES (?, 1, CURRENT_TIMESTAMP, ?, 'RQ_OFFERING', 'N', 1, CURRENT_TIMESTAMP)",
               {Variant(ringing), Variant(std::string(kDemoExtension))});
}

} // namespace qel
