/*
 * Sets up a registration desk above the given clinics and a receptionist who works at it. The desk
 * is inserted first, because the clinics and the rights to visits refer to its key. The
 * receptionist's database role is granted twice, in the main database through the transaction and
 * in the documents database through a connection of its own.
 */
#include "UpdaterDemoRejestracja.h"

namespace qel {

namespace {

// The procedure's name is joined into the SQL text, as a name cannot be a parameter, so pass only
// fixed names.
int NewKey(Transaction& tr, const std::string& procedure)
{
    return static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM " + procedure).AsInteger());
}

void Grant(Transaction& tr, int person, int subject, const char* tab, const char* right)
{
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, ?, ?, 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(subject), Variant(std::string(tab)), Variant(std::string(right))});
}

} // namespace

// The verifier is stored in HASLO unchanged, so the caller must pass the finished verifier and not
// the password.
void AddDemoRegistrationDesk(Transaction& tr, const std::string& documentsFile, int admin,
                             const std::vector<int>& clinics, const std::string& verifier)
{
    const int desk = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Rejestracja przychodni', 'REJ', 'R', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(desk)});
    for (int clinic : clinics)
        ExecuteSql(tr, "UPDATE ZAKLADY SET NADRZEDNY = ? WHERE KLUCZ = ?", {Variant(desk), Variant(clinic)});
    // The desk takes over the firm of the first clinic; with no clinics the lookup uses key 0.
    ExecuteSql(tr, "UPDATE ZAKLADY SET FIRMA = (SELECT FIRST 1 FIRMA FROM ZAKLADY WHERE KLUCZ = ?) WHERE KLUCZ = ?",
               {Variant(clinics.empty() ? 0 : clinics.front()), Variant(desk)});
    const int receptionist = NewKey(tr, "DAJ_OSOBE");
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, AKTYWNA, CZYUZYTKOWNIK, HASLO, "
               "OSTATNIAZMHASLA, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Wiśniewska', 'Maria', ?, 'R', 'T', 'T', ?, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(receptionist), Variant(std::string(kDemoReceptionistLogin)), Variant(verifier)});
    for (int person : {receptionist, admin})
        Grant(tr, person, desk, "REJESTRACJA", "WIZYTY");
    Grant(tr, receptionist, 0, "MEDYCYNA", "PACJENCI");
    // The receptionist works through the programs' role, as every user.
    ExecuteSql(tr, std::string("GRANT QEL_USER TO USER \"") + kDemoReceptionistLogin + "\"");
    // A role belongs to one database, hence the second grant. It runs outside tr, so rolling tr
    // back does not undo it.
    ConnectionOptions options;
    options.database = documentsFile;
    Connection documents(options);
    documents.Connect();
    documents.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + kDemoReceptionistLogin + "\"");
    documents.Disconnect();
}

} // namespace qel
