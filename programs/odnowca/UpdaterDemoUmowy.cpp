/*
 * Builds one firm's standing contract from the outside in: the firm, the contract register, a
 * price list with two positions, then two versions of the contract with their items, packages and
 * package prices. Each step keeps the keys it drew, and the later inserts refer to them, so the
 * order of the steps matters. The dates all come from the year and month given by the caller. At
 * the end one demonstration patient, if present, receives the firm's package.
 */
#include "UpdaterDemoUmowy.h"

#include "QelDateTime.h"

#include <string>
#include <tuple>
#include <utility>

namespace qel {

namespace {

// Reads a new key from a selectable procedure. The name is joined into the SQL because an object
// name cannot be a parameter, so pass only fixed names from the code.
int Key(Transaction& tr, const std::string& procedure)
{
    return static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM " + procedure).AsInteger());
}

// The next key of a table that has no key procedure (the demonstration is
// made by one connection).
int Next(Transaction& tr, const std::string& table)
{
    // An empty table gives key 1. Nothing is reserved: two calls with no insert between them
    // return the same key, so each key must be used before the next is asked for.
    return static_cast<int>(QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) + 1 FROM " + table).AsInteger());
}

// Shortens the parameter lists below, where a day has to be passed as a Variant.
Variant Day(TDateTime d) { return Variant::FromDateTime(d); }

} // namespace

void AddDemoContracts(Transaction& tr, int office, int year, int month)
{
    const int firm = Key(tr, "DAJ_FIRME");
    // The tax number is stored twice, with and without hyphens; the two must hold the same digits.
    ExecuteSql(tr,
               "INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, SKROT, IDENT, NIP, NIPBEZKRESEK, ADRKRAJ, ADRMIEJSCOWOSC, "
               "ADRKODPOCZTOWY, ADRULICA, ADRDOM, AKTYWNA, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, 'ZAKLADY', 'ZAKLADY', "
               "'521-000-02-34', '5210000234', 'Polska', 'Warszawa', '00-950', 'Fabryczna', '12', 'T', 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(firm), Variant(std::string("Zakłady Demonstracyjne sp. z o.o.")),
                Variant(std::string("Zakłady Demonstracyjne"))});
    const int reg = Key(tr, "DAJ_CENNIKISPRZEDAZY");
    ExecuteSql(tr,
               "INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT, NAZWA, UTWORZYL, UTWORZONO) VALUES (?, 'ABO', ?, 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(reg), Variant(std::string("Abonamenty medyczne"))});

    // The firm's package prices: a consultation and a check-up.
    const int list = Key(tr, "DAJ_CENNIKISPRZEDAZY");
    // Belongs to the office and is named by the second standing item of each version through
    // CENNIK.
    ExecuteSql(tr,
               "INSERT INTO CENNIKISPRZEDAZY (KLUCZ, ZAKLAD, TYP, IDENT, NAZWA, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, 'U', 'ABO', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(list), Variant(office), Variant(std::string("Abonamenty firmowe"))});
    const int consultation = Next(tr, "CENYSPRZEDAZY");
    ExecuteSql(tr,
               "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, IDENT, NAZWA, CENA, VAT, JM, AKTUALNE, "
               "UTWORZYL, UTWORZONO) VALUES (?, ?, 'U', 'P', 'KONS', ?, 180, 'E', 'szt', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(consultation), Variant(list), Variant(std::string("Konsultacja specjalistyczna"))});
    // Asked for only after the consultation is inserted; before that, Next would return the
    // consultation's key again.
    const int checkup = Next(tr, "CENYSPRZEDAZY");
    ExecuteSql(tr,
               "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, IDENT, NAZWA, CENA, VAT, JM, AKTUALNE, "
               "UTWORZYL, UTWORZONO) VALUES (?, ?, 'U', 'P', 'MP', ?, 150, 'E', 'szt', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(checkup), Variant(list), Variant(std::string("Badanie okresowe medycyny pracy"))});

    // Version 1 from the start of the year to the end of the last month,
    // version 2 from the first of this month; both numbered 1.
    const int contract = Next(tr, "UMOWYSTALE");
    const TDateTime first = EncodeDate(year, month, 1);
    // In January the first version is of the year before.
    const int since = month == 1 ? year - 1 : year;
    // Taking the year before in January keeps version 1 from ending before it begins. For January
    // 2025 it runs from 1 January 2024 to 31 December 2024; for March 2025, from 1 January to 28
    // February 2025.
    const TDateTime start = EncodeDate(since, 1, 1);
    const std::string terms = "[Uwagi]\nFaktura zbiorcza do 5. dnia następnego miesiąca.\n";
    // Both versions share the contract key and differ in WERSJA, so the items, packages and prices
    // are written once for each.
    for (int version : {1, 2}) {
        // The totals are the sums of the two items below: 80 * 20 + 4 * 100 = 2000 for version 1
        // and 100 * 20 + 400 = 2400 for version 2. VAT is 0, so net and total agree. Version 1
        // ends the day before version 2 starts, and version 2 has no end date. Its ZDNIA is five
        // days before its start: 24 February for a start on 1 March 2025.
        ExecuteSql(tr,
                   "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, ROK, DEFINICJA, FIRMA, ZAKLAD, NR_DOKUM, DATA_POCZ, "
                   "DATA_KON, DANE, NETTO, VAT, RAZEM, TYPPLATNOSCI, TERMIN_PLAT, ZDNIA, NUMER, MIESIACEFAKTUR, "
                   "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, '              1', ?, ?, ?, ?, 0, ?, 'P', ?, ?, ?, "
                   "';', 1, CURRENT_TIMESTAMP)",
                   {Variant(contract), Variant(version), Variant(since), Variant(reg), Variant(firm), Variant(office),
                    Day(version == 1 ? start : first), version == 2 ? Variant() : Day(first - 1), Variant(terms),
                    Variant(version == 1 ? 2000 : 2400), Variant(version == 1 ? 2000 : 2400),
                    Variant(version == 1 ? 14 : 21), Day(version == 1 ? start : first - 5),
                    Variant("AB/" + std::to_string(since) + (version == 1 ? "" : "/aneks 1"))});
        // The standing items: the monthly fee and the yearly check-ups.
        ExecuteSql(tr,
                   "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, TYP, TYPCENY, TYPVAT, ILOSC, JM, CENA, NETTO, "
                   "VAT, BRUTTO, OPIS, ZAKLAD, UTWORZYL, UTWORZONO) VALUES (?, ?, 1, 'U', 'N', 'E', ?, 'os.', 20, ?, 0, "
                   "?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(contract), Variant(version), Variant(version == 1 ? 80 : 100),
                    Variant(version == 1 ? 1600 : 2000), Variant(version == 1 ? 1600 : 2000),
                    Variant(std::string("Abonament medyczny pracowników")), Variant(office)});
        // The same in both versions: 4 * 100 = 400. It points to the check-up in the price list
        // yet carries the contract's price of 100, not the list's 150.
        ExecuteSql(tr,
                   "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, TYP, TYPCENY, TYPVAT, ILOSC, JM, CENA, NETTO, "
                   "VAT, BRUTTO, OPIS, ZAKLAD, CENNIK, POZYCJACENNIKA, UTWORZYL, UTWORZONO) VALUES (?, ?, 2, 'U', 'N', "
                   "'E', 4, 'szt', 100, 400, 0, 400, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(contract), Variant(version), Variant(std::string("Badania okresowe")), Variant(office),
                    Variant(list), Variant(checkup)});
        // The packages and their prices.
        for (const auto& [ident, name] : {std::pair{"POD", "Pakiet podstawowy"}, std::pair{"ROZ", "Pakiet rozszerzony"}})
            ExecuteSql(tr,
                       "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, "
                       "?, 1, CURRENT_TIMESTAMP)",
                       {Variant(contract), Variant(version), Variant(std::string(ident)), Variant(std::string(name))});
        // Prices are tied to a package by its ident, so POD and ROZ must match the packages just
        // written. They undercut the list: a consultation costs 120 or 100 instead of 180, a
        // check-up 90 instead of 150. The check-up has no price under ROZ.
        for (const auto& [item, package, price] : {std::tuple{consultation, "POD", 120}, std::tuple{checkup, "POD", 90},
                                                   std::tuple{consultation, "ROZ", 100}})
            ExecuteSql(tr,
                       "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY, UTWORZYL, "
                       "UTWORZONO) VALUES (?, ?, ?, ?, ?, ' ', 1, CURRENT_TIMESTAMP)",
                       {Variant(contract), Variant(version), Variant(item), Variant(std::string(package)),
                        Variant(price)});
    }
    // A demonstration patient holds the firm's basic package this year.
    const Variant holder = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '73030381249'");
    // Without that patient the contract stands complete and this step is skipped. The package runs
    // from the contract's start, which in January lies in the year before.
    if (!holder.IsNull())
        ExecuteSql(tr,
                   "INSERT INTO PAKIETYPACJENTOW (PACJENT, FIRMA, PAKIET, DATA_OD, KARTA, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, 'POD', ?, 'ZD-0001', 1, CURRENT_TIMESTAMP)",
                   {holder, Variant(firm), Day(start)});
}

} // namespace qel
