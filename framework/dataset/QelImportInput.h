#pragma once
// Opening the input file of an import by its kind (the upper-cased extension):
// "DBF" a dBase table, "CSV" and "KMS" the text dataset, the kinds the import
// lists as text files read as CSV or one line per record. Every other kind is
// left to the importer itself, and refused with "Wybrany typ pliku nie jest
// obsługiwany" when it cannot open it either.
#include "QelClientDataSet.h"
#include "QelTextDataSet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

struct TQelImportInputOptions {
    char CsvDelimiter = ';';
    bool CsvHeader = false;
    TQelCsvMode CsvMode = TQelCsvMode::qelcsvStandard;
    int TextCodePage = kCodePageNone;   // UTF-8
    int DbfCodePage = -1;               // the table's language byte
    // Further kinds read as text: as CSV, or one line per record when also in
    // PlikiProste or when PlikProsty is set.
    std::string PlikiTekstowe;
    std::string PlikiProste;
    bool PlikProsty = false;
    // Progress and cancel of the text readings (see TQelTextDataSet).
    std::function<void(std::int64_t line)> OnProgress;
    const std::atomic<bool>* CancelFlag = nullptr;
};

// The kind of a file: its extension upper-cased, without the dot.
std::string QelInputTypeOfFile(const std::string& file);

struct TQelImportInput {
    std::unique_ptr<TQelClientDataSet> DataSet;
    // KMS: the names of the file's header fields (the invoice-symbol choices).
    std::vector<std::string> HeaderFields;
};

// Opens the file as the kind says. `openOther`, when given, opens a kind this
// routine does not know and returns no dataset when it cannot either.
TQelImportInput QelOpenImportInput(
    const std::string& file, const std::string& kind, const TQelImportInputOptions& options,
    const std::function<std::unique_ptr<TQelClientDataSet>(const std::string&, const std::string&)>& openOther = {});

} // namespace qel
