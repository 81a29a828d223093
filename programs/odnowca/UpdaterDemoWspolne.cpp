/*
 * Helpers for the demonstration's other areas: they draw keys, add a unit under a key drawn here,
 * and read the semicolon-separated data tables, whose fields are then fetched by index with a
 * check.
 */
#include "UpdaterDemoWspolne.h"

#include <fstream>
#include <utility>

#include "QelErrors.h"

namespace qel::demo {

namespace fs = std::filesystem;

int NewKey(Transaction& tr, const std::string& procedure) {
    return static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM " + procedure).AsInteger());
}

int AddUnit(Transaction& tr, const std::string& name, const std::string& symbol) {
    const int key = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, 'P', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(name), Variant(symbol)});
    return key;
}

std::vector<std::vector<std::string>> ReadDemoTable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is an error, while an empty one gives no rows.
    if (!in) throw Error("Brak pliku danych demonstracyjnych: " + file.string());
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of Windows line ends, which would otherwise stick
        // to the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t from = 0;
        // Empty fields are kept: "a;;b" gives three fields and "a;" gives two.
        for (;;) {
            const std::size_t at = line.find(';', from);
            fields.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// The reference points into the row, so it is valid only while the row lives unchanged.
const std::string& Field(const std::vector<std::string>& row, std::size_t index, const fs::path& file) {
    if (index >= row.size()) throw Error("Niepełny wiersz w pliku " + file.string());
    return row[index];
}

} // namespace qel::demo
