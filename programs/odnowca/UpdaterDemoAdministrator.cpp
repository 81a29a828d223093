#include "UpdaterDemoAdministrator.h"

namespace qel {

void AddDemoManager(Transaction& tr, const std::string& verifier, const std::string& documentsFile)
{
    const int key = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_OSOBE").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA, "
               "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, 'T', 'T', ?, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(std::string("Zielińska")), Variant(std::string("Barbara")),
                Variant(std::string(kDemoManagerLogin)), Variant(verifier)});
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
    ExecuteSql(tr, std::string("GRANT QEL_USER TO USER \"") + kDemoManagerLogin + "\"");
    ConnectionOptions options;
    options.database = documentsFile;
    Connection documents(options);
    documents.Connect();
    documents.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + kDemoManagerLogin + "\"");
    documents.Disconnect();
}

} // namespace qel
