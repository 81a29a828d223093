/*
 * Chooses a dataset class for an import file from its kind, applies the caller's options, opens
 * the file and hands the dataset over to the caller. Kinds unknown here go to the optional
 * callback, and an error is raised when that yields nothing.
 */
#include "QelImportInput.h"

#include "QelDbfDataSet.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelText.h"

#include <filesystem>

namespace qel {

// "dane.Csv" gives "CSV"; a name without an extension gives an empty kind.
std::string QelInputTypeOfFile(const std::string& file)
{
    std::string extension = std::filesystem::path(file).extension().string();
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    return UpperCase(extension);
}

TQelImportInput QelOpenImportInput(
    const std::string& file, const std::string& kind, const TQelImportInputOptions& options,
    const std::function<std::unique_ptr<TQelClientDataSet>(const std::string&, const std::string&)>& openOther)
{
    const std::string type = UpperCase(kind);
    TQelImportInput input;
    // Shared by the text branches so that delimiter, code page, progress and cancel flag are in
    // place before the file is read.
    const auto text = [&] {
        auto ds = std::make_unique<TQelTextDataSet>();
        ds->FieldDelimiter = options.CsvDelimiter;
        ds->FileHeader = options.CsvHeader;
        ds->CsvMode = options.CsvMode;
        ds->CodePage = options.TextCodePage;
        ds->OnProgress = options.OnProgress;
        ds->CancelFlag = options.CancelFlag;
        return ds;
    };
    if (type == "DBF") {
        auto ds = std::make_unique<TQelDbfDataSet>();
        ds->CodePage = options.DbfCodePage;
        ds->QelOpenDBF(file);
        input.DataSet = std::move(ds);
    } else if (type == "XLS") {
        FunkcjaNiedostepna("arkusze Excela");
    } else if (type == "CSV") {
        auto ds = text();
        ds->QelOpenCSV(file);
        input.DataSet = std::move(ds);
    } else if (type == "KMS") {
        auto ds = text();
        ds->QelOpenKMS(file);
        // Keeps the part before "="; a line without one is kept whole, as find then returns npos.
        for (const std::string& line : ds->PolaNaglowka()) input.HeaderFields.push_back(line.substr(0, line.find('=')));
        input.DataSet = std::move(ds);
    } else if (!type.empty() && options.PlikiTekstowe.find(type) != std::string::npos) {
        auto ds = text();
        if (options.PlikProsty || options.PlikiProste.find(type) != std::string::npos)
            ds->QelOpenTXT(file);
        else
            ds->QelOpenCSV(file);
        input.DataSet = std::move(ds);
    } else {
        // The callback is empty by default, and calling an empty std::function would throw its own
        // exception.
        if (openOther) input.DataSet = openOther(file, type);
        if (!input.DataSet) throw Error("Wybrany typ pliku nie jest obsługiwany");
    }
    return input;
}

} // namespace qel
