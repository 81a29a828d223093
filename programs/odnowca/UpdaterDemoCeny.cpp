/*
 * Builds a chain of price data in which each row needs the keys of the ones before: firm, price
 * list, two priced items, the firm's contract prices, the doctor's commission and a weekday
 * promotion. Keys of firms and price lists come from the database's procedures, the others from
 * Next. At the end one existing visit is marked as paid by the firm.
 */
#include "UpdaterDemoCeny.h"

#include <string>

namespace qel {

namespace {

// The next key of a table that has no key procedure (the demonstration is
// made by one connection).
int Next(Transaction& tr, const std::string& table)
{
    // An empty table gives 1. The key is not reserved: a second call before the row is inserted
    // returns the same number, so each insert must come before the next call for that table.
    return static_cast<int>(QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) + 1 FROM " + table).AsInteger());
}

} // namespace

// The office and the doctor must exist already, and so must the visit of 2026-11-03 09:15 which
// the last UPDATE finds by office, doctor and exact time. If there is no such visit, that UPDATE
// changes no row and the prices are still made.
void AddDemoPrices(Transaction& tr, int office, int doctor)
{
    const int firm = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_FIRME").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, SKROT, IDENT, NIP, NIPBEZKRESEK, ADRKRAJ, ADRMIEJSCOWOSC, "
               "ADRKODPOCZTOWY, ADRULICA, ADRDOM, AKTYWNA, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, 'HUTA', 'HUTA', "
               "'676-000-01-23', '6760000123', 'Polska', 'Kraków', '31-752', 'Ujastek', '1', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(firm), Variant(std::string("Huta Demonstracyjna S.A.")),
                Variant(std::string("Huta Demonstracyjna"))});
    const int list = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_CENNIKISPRZEDAZY").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYP, IDENT, NAZWA, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, 'U', 'USL', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(list), Variant(office), Variant(std::string("Usługi płatne"))});
    // The consultation of the office by the demo doctor, and the ECG.
    const int consultation = Next(tr, "CENYSPRZEDAZY");
    ExecuteSql(tr,
               "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, NAZWA, CENA, VAT, JM, AKTUALNE, UTWORZYL, "
               "UTWORZONO) VALUES (?, ?, 'U', 'P', ?, 150, 'Z', 'szt', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(consultation), Variant(list), Variant(std::string("Porada lekarza rodzinnego"))});
    // These two rows tie the consultation to the office and to the doctor. The ECG below gets
    // neither.
    ExecuteSql(tr, "INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (?, ?)",
               {Variant(consultation), Variant(office)});
    ExecuteSql(tr, "INSERT INTO OSOBYWYKONUJACE (CENASPRZEDAZY, OSOBA) VALUES (?, ?)",
               {Variant(consultation), Variant(doctor)});
    const int ecg = Next(tr, "CENYSPRZEDAZY");
    ExecuteSql(tr,
               "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, NAZWA, CENA, VAT, JM, AKTUALNE, UTWORZYL, "
               "UTWORZONO) VALUES (?, ?, 'U', 'R', 'EKG', 60, 'Z', 'szt', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(ecg), Variant(list)});
    // The ECG is linked to the medical procedure with the symbol EKG, the one with the lowest key
    // if there are several. Where the installation has none, the price stays without a component.
    const Variant procedure = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM PROCEDURY WHERE SYMBOL = 'EKG' ORDER BY KLUCZ");
    if (!procedure.IsNull())
        ExecuteSql(tr, "INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (?, ?, 'R')",
                   {Variant(ecg), procedure});
    // The firm's standing contract of the year: both at its own prices.
    const int contract = Next(tr, "UMOWYSTALE");
    ExecuteSql(tr,
               "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (?, 1, ?, TIMESTAMP '2026-01-01 00:00')",
               {Variant(contract), Variant(firm)});
    // The firm pays 120 instead of 150 for the consultation and 45 instead of 60 for the ECG. The
    // rows carry version 1, the version of the contract inserted above.
    for (const auto& [item, price] : {std::pair{consultation, 120}, std::pair{ecg, 45}})
        ExecuteSql(tr,
                   "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) VALUES (?, 1, ?, '', "
                   "?, '')",
                   {Variant(contract), Variant(item), Variant(price)});
    // The doctor earns 20 % of what is paid and 15 zł for an ECG.
    const int group = Next(tr, "GRUPYPROWIZYJNE");
    ExecuteSql(tr, "INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (?, 'K', ?)",
               {Variant(group), Variant(std::string("Lekarze rodzinni"))});
    // The doctor belongs to one commission group at a time, so this replaces a group set earlier.
    ExecuteSql(tr, "UPDATE OSOBY SET GRUPAPROWIZYJNA = ? WHERE KLUCZ = ?", {Variant(group), Variant(doctor)});
    const int rule = Next(tr, "PROWIZJE");
    // By this rule a consultation paid by the firm at 120 earns the doctor 24.
    ExecuteSql(tr,
               "INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, PROCENT) VALUES (?, ?, TIMESTAMP '2026-01-01 00:00', "
               "'5', 20)",
               {Variant(rule), Variant(group)});
    // The fixed 15 hangs on the percentage rule by its key, so the rule must be inserted first.
    ExecuteSql(tr, "INSERT INTO POZYCJEPROWIZJI (PROWIZJA, CENASPRZEDAZY, CENA) VALUES (?, ?, 15)",
               {Variant(rule), Variant(ecg)});
    // Mondays everything costs 90 %.
    const int promotions = Next(tr, "GRUPYPROWIZYJNE");
    ExecuteSql(tr, "INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (?, 'P', ?)",
               {Variant(promotions), Variant(std::string("Poniedziałki"))});
    // Promotions share the tables of the commissions and differ by the group's type, P instead of
    // K. Here the percentage is the part of the price still paid: 150 becomes 135 on a Monday.
    ExecuteSql(tr,
               "INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, DNITYGODNIA, PROCENT) VALUES (?, ?, "
               "TIMESTAMP '2026-01-01 00:00', '5', '1', 90)",
               {Variant(Next(tr, "PROWIZJE")), Variant(promotions)});
    // The first patient's November visit was paid by the firm.
    ExecuteSql(tr,
               "UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYP_INSTYTUCJI = 'P', SKR_FIRMA = ? WHERE ZAKLAD = ? AND "
               "PRZ_OSOBA = ? AND PRZ_DATA = TIMESTAMP '2026-11-03 09:15:00'",
               {Variant(firm), Variant(office), Variant(doctor)});
}

} // namespace qel
