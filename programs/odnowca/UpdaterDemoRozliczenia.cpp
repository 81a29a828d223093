/*
 * Writes one connected set of demo rows inside the caller's transaction: a price list with two
 * priced items, a contract package that reprices one of them, and a patient's holding and order of
 * that package. It first looks up the firm, its contract and the patient, and writes nothing when
 * one of them is missing. The key of the package item then links the price list, the contract
 * price and the order, so the inserts have to run in this sequence.
 */
#include "UpdaterDemoRozliczenia.h"

#include "UpdaterDemoWspolne.h"

#include <string>

namespace qel {

namespace {

// The next key of a price table (the demonstration is made by one
// connection; the demo's other price rows are keyed so too).
int Next(Transaction& tr, const std::string& table)
{
    // An empty table gives 1 and a highest key of 7 gives 8. The row must be inserted before the
    // next call, or that call returns the same key again.
    return static_cast<int>(QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) + 1 FROM " + table).AsInteger());
}

} // namespace

void AddDemoPatientSettlement(Transaction& tr, int office, int doctor)
{
    const Variant firm = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM FIRMY WHERE IDENT = 'HUTA'");
    const Variant contract =
        QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM UMOWYSTALE WHERE FIRMA = ? ORDER BY KLUCZ", {firm});
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    // A null firm also leaves the contract null, since FIRMA = NULL is never true in SQL. Testing
    // before the first insert avoids a partial set when one of the rows is absent.
    if (firm.IsNull() || contract.IsNull() || patient.IsNull())
        return;
    const int list = Next(tr, "CENNIKISPRZEDAZY");
    ExecuteSql(tr,
               "INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYP, IDENT, NAZWA, TYPCENY, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, 'D', 'ROZ', ?, 'B', 1, CURRENT_TIMESTAMP)",
               {Variant(list), Variant(office), Variant(std::string("Rozliczenia pacjentów"))});
    // Adds a price row and names the office as its performing unit, then returns the key so that
    // later rows can point to it.
    const auto item = [&](const char* name, double price) {
        const int key = Next(tr, "CENYSPRZEDAZY");
        ExecuteSql(tr,
                   "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, ROZLICZENIE, PUNKTY_ZL, NAZWA, CENA, VAT, "
                   "JM, AKTUALNE, UTWORZYL, UTWORZONO) VALUES (?, ?, 'D', 'P', 'W', 'Z', ?, ?, 'Z', 'szt', 'T', 1, "
                   "CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(list), Variant(std::string(name)), Variant(price)});
        ExecuteSql(tr, "INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (?, ?)",
                   {Variant(key), Variant(office)});
        return key;
    };
    const int package = item("Pakiet profilaktyczny", 300);
    item("Wizyta lekarska", 150);
    ExecuteSql(tr,
               "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA, UTWORZYL, UTWORZONO) VALUES (?, 1, 'PROF', ?, 1, "
               "CURRENT_TIMESTAMP)",
               {contract, Variant(std::string("Pakiet profilaktyczny"))});
    // Under the contract the package costs 250 instead of the list's 300. The contract, version 1
    // and PROF repeat the PAKIETYUMOWY row just written.
    ExecuteSql(tr,
               "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) VALUES (?, 1, ?, 'PROF', "
               "250, '|PROF|')",
               {contract, Variant(package)});
    ExecuteSql(tr,
               "INSERT INTO PAKIETYPACJENTOW (PACJENT, FIRMA, PAKIET, DATA_OD, KARTA, UTWORZYL, UTWORZONO) VALUES (?, ?, "
               "'PROF', TIMESTAMP '2026-01-01 00:00', 'H-0001', 1, CURRENT_TIMESTAMP)",
               {patient, firm});
    // Her open order of the package, made at her December visit.
    const Variant stay = QueryValue(tr,
                                    "SELECT FIRST 1 POBYT FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND PRZ_DATA = "
                                    "TIMESTAMP '2026-12-01 10:30:00'",
                                    {patient});
    // The order repeats the contract, version, firm and package used above. When no visit starts
    // at exactly that time, POBYT stays null.
    ExecuteSql(tr,
               "INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, DATA, POBYT, ETAP, CENASPRZEDAZY, UMOWA, WERSJA, FIRMA, "
               "PAKIET, UTWORZYL, UTWORZONO) VALUES (?, ?, TIMESTAMP '2026-12-01 00:00', ?, 'Z', ?, ?, 1, ?, 'PROF', ?, "
               "CURRENT_TIMESTAMP)",
               {Variant(demo::NewKey(tr, "DAJ_CENNIKISPRZEDAZY")), patient, stay, Variant(package), contract, firm,
                Variant(doctor)});
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', 0, 'MEDYCYNA', 'ROZLICZANIE', 'YES', 1, CURRENT_TIMESTAMP)",
               {Variant(doctor)});
}

} // namespace qel
