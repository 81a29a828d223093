/*
 * Fills the dictionary tables from two text files and extends the parameter text kept in
 * SYSTEMU_DANE. AddDemoDictionaries turns each row of the files into one insert, with one more for
 * a procedure that the unit offers. AddDemoAccountingDictionaries loads the stored text, changes
 * it in memory and writes it back once. Both work in the caller's transaction and can be called
 * independently of each other.
 */
#include "UpdaterDemoSlowniki.h"

#include <filesystem>
#include <string>
#include <utility>

#include "QelDates.h"
#include "QelParamList.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

namespace fs = std::filesystem;
using namespace demo;

void AddDemoDictionaries(Transaction& tr, int unit, const fs::path& data) {
    const fs::path procedures = data / "procedury.txt";
    for (const auto& row : ReadDemoTable(procedures)) {
        const int key = NewKey(tr, "DAJ_PROCEDURE");
        // The file's columns are in another order than the table's: 0 type, 1 MKPM, 2 symbol, 3
        // price, 4 the unit's mark, 5 name. The price travels as text and is cast by the database,
        // so it never passes through a floating-point value.
        ExecuteSql(tr,
                   "INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, SYMBOL, MKPM, CENA, NFZ, WERSJA, AKTYWNA, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), 'T', 1, 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(Field(row, 0, procedures)), Variant(Field(row, 5, procedures)),
                    Variant(Field(row, 2, procedures)), Variant(Field(row, 1, procedures)),
                    Variant(Field(row, 3, procedures))});
        // Only a T in column 4 links the procedure to the unit; any other value leaves it in the
        // general dictionary alone.
        if (Field(row, 4, procedures) == "T")
            ExecuteSql(tr, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, UTWORZYL, UTWORZONO) "
                           "VALUES (?, ?, 1, CURRENT_TIMESTAMP)",
                       {Variant(unit), Variant(key)});
    }
    const fs::path codes = data / "icd10.txt";
    for (const auto& row : ReadDemoTable(codes))
        ExecuteSql(tr, "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, PODGRUPA, KOD, KOD4, ETYKIETA) VALUES (?, ?, '', ?, ?, ?)",
                   {Variant(Field(row, 0, codes)), Variant(Field(row, 1, codes)), Variant(Field(row, 2, codes)),
                    Variant(Field(row, 3, codes)), Variant(Field(row, 4, codes))});
}

void AddDemoAccountingDictionaries(Transaction& tr, int year) {
    // Starting from the stored text keeps the sections that other steps have written; an empty
    // list would wipe them out at the UPDATE below.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // For 2026 the keys are 2025, 2026 and 2027.
    for (int y = year - 1; y <= year + 1; ++y) lists.WriteAsString("Lata", std::to_string(y), std::to_string(y));
    for (int m = 1; m <= 12; ++m) lists.WriteAsString("Miesiace", std::to_string(m), AccountingMonthName(m));
    // The months with the opening (0) and closing (13) balance documents.
    lists.WriteAsString("MiesiaceBoBz", "0", "BO");
    // Months 1 to 12 go between the two balance entries, so the section is written in the order 0
    // to 13.
    for (int m = 1; m <= 12; ++m) lists.WriteAsString("MiesiaceBoBz", std::to_string(m), AccountingMonthName(m));
    lists.WriteAsString("MiesiaceBoBz", "13", "BZ");
    lists.WriteAsString("TakNie", "N", "Nie");
    lists.WriteAsString("TakNie", "T", "Tak");
    // The price types of invoice lines.
    lists.WriteAsString("TypCeny", "N", "Netto");
    lists.WriteAsString("TypCeny", "B", "Brutto");
    // An existing section is left whole, with nothing merged into it.
    if (!lists.FindSection("JednostkiMiaryMaterialow")) {
        for (const auto& [key, text] : {std::pair<const char*, const char*>{"szt", "sztuka"}, {"usł", "usługa"},
                                        {"pkt", "punkt"}})
            lists.WriteAsString("JednostkiMiaryMaterialow", key, text);
    }
    // The year is part of the section name, so 2026 gives 2025:ProcentyVat and 2026:ProcentyVat
    // with the same five codes.
    for (int y = year - 1; y <= year; ++y) {
        const std::string section = std::to_string(y) + ":ProcentyVat";
        for (const auto& [key, text] : {std::pair<const char*, const char*>{"A", "23"}, {"B", "8"}, {"C", "5"},
                                        {"D", "0"}, {"E", "zw"}})
            lists.WriteAsString(section, key, text);
    }
    // There is no WHERE, as the table is treated as holding a single row of system data.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
}

} // namespace qel
