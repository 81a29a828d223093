/*
 * Adds the demonstration's manager account and fills code lists kept in SYSTEMU_DANE. The main
 * database is changed through the caller's transaction and nothing here commits it, so these
 * changes stand or fall with the caller's other work; only the manager's grant in the documents
 * database goes over a connection of its own. The two list functions share one text column, and
 * each reads it, adds what is missing and writes it back.
 */
#include "UpdaterDemoAdministrator.h"
#include "QelParamList.h"

namespace qel {

// Needs a finished documents database that already has the role QEL_USER. Takes a ready verifier,
// so the password itself does not reach this function.
void AddDemoManager(Transaction& tr, const std::string& verifier, const std::string& documentsFile)
{
    const int key = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_OSOBE").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA, "
               "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, 'T', 'T', ?, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(std::string("Zielińska")), Variant(std::string("Barbara")),
                Variant(std::string(kDemoManagerLogin)), Variant(verifier)});
    // The fields go to RODZAJ, ZAKLADKA, PRAWO and WARTOSC in that order, which the parameters of
    // the insert below must follow.
    struct Right {
        const char* kind;
        const char* tab;
        const char* right;
        const char* value;
    };
    // The patients window itself asks the medical tab's right to see them.
    const Right rights[] = {{"F", "KARTOTEKI", "FIRMY", "EDIT"},
                            {"F", "KARTOTEKI", "PACJENCI", "SEEK"},
                            {"F", "MEDYCYNA", "PACJENCI", "SEEK"},
                            {"L", "ADMINISTRACYJNE", "IMPORTYROZNE", "YES"}};
    for (const Right& r : rights)
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'O', ?, 0, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(r.kind)), Variant(std::string(r.tab)),
                    Variant(std::string(r.right)), Variant(std::string(r.value))});
    // Firebird runs a GRANT inside the transaction, so it takes effect with the caller's commit
    // and is lost with a rollback.
    ExecuteSql(tr, std::string("GRANT QEL_USER TO USER \"") + kDemoManagerLogin + "\"");
    // This grant does not belong to the caller's transaction and a rollback leaves it in place;
    // RunDemoSetup deals with that by deleting the file.
    ConnectionOptions options;
    options.database = documentsFile;
    Connection documents(options);
    documents.Connect();
    documents.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + kDemoManagerLogin + "\"");
    documents.Disconnect();
}

// Adds only the codes that have no name yet. If "06" already has a text it is kept, while a
// missing "07" becomes "Mazowiecki OW NFZ"; a second call changes nothing.
void AddDemoNfzBranches(Transaction& tr)
{
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    const std::pair<const char*, const char*> branches[] = {
        {"01", "Dolnośląski OW NFZ"},   {"02", "Kujawsko-Pomorski OW NFZ"},   {"03", "Lubelski OW NFZ"},
        {"04", "Lubuski OW NFZ"},       {"05", "Łódzki OW NFZ"},              {"06", "Małopolski OW NFZ"},
        {"07", "Mazowiecki OW NFZ"},    {"08", "Opolski OW NFZ"},             {"09", "Podkarpacki OW NFZ"},
        {"10", "Podlaski OW NFZ"},      {"11", "Pomorski OW NFZ"},            {"12", "Śląski OW NFZ"},
        {"13", "Świętokrzyski OW NFZ"}, {"14", "Warmińsko-Mazurski OW NFZ"}, {"15", "Wielkopolski OW NFZ"},
        {"16", "Zachodniopomorski OW NFZ"}};
    for (const auto& [code, name] : branches)
        if (lists.ReadAsString("KasyChorych", code).empty())
            lists.WriteAsString("KasyChorych", code, name);
    // The whole text is replaced, so anything written to the column since it was read above would
    // be lost.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
}

void AddDemoMedicalDevicesAndSchools(Transaction& tr)
{
    // Read afresh, so the branches that AddDemoNfzBranches stored earlier in the same transaction
    // are kept when the text is written back.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // The schools' kinds by the education ministry's and by NFZ's lists.
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"00003", "Szkoła podstawowa"},
                                     {"00014", "Liceum ogólnokształcące"},
                                     {"00016", "Technikum"}})
        if (lists.ReadAsString("Dekl_TypSzkolyMen", code).empty())
            lists.WriteAsString("Dekl_TypSzkolyMen", code, name);
    // A separate section, because the NFZ codes are numbered independently of the ministry's.
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"1", "Szkoła podstawowa"},
                                     {"2", "Szkoła ponadpodstawowa"}})
        if (lists.ReadAsString("Dekl_TypSzkolyNFZ", code).empty())
            lists.WriteAsString("Dekl_TypSzkolyNFZ", code, name);
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"USG", "Ultrasonograf"},
                                     {"EKG", "Elektrokardiograf"},
                                     {"RTG", "Aparat rentgenowski"}})
        if (lists.ReadAsString("RodzajeAparatowMedycznych", code).empty())
            lists.WriteAsString("RodzajeAparatowMedycznych", code, name);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    // The dates count from the day of the run: on 1 March the device is out of use from 31 March
    // to 2 April. The SELECT supplies the device's key, so without a device 1 no row is added and
    // no error is raised.
    ExecuteSql(tr, "INSERT INTO WYLACZENIA_UZYTKOWANIA (APARAT, DATA_OD, DATA_DO, OPIS, ILOSC) "
                   "SELECT KLUCZ, DATEADD(30 DAY TO CURRENT_DATE), DATEADD(32 DAY TO CURRENT_DATE), "
                   "'Przegląd techniczny', 1 FROM APARATURA_MEDYCZNA WHERE KLUCZ = 1");
}

} // namespace qel
