/*
 * Checks how an import file is turned into a data set: its kind is derived from the file name, the
 * kind and the options select the reader, and unknown kinds go to a callback. Opened folds success
 * and failure into one string, so a single table can hold both the first column with the record
 * count and the error messages.
 */
#include "QelErrors.h"
#include "QelImportInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

const std::string kData = QEL_TEST_DATA_DIR;

// The first column's name and the record count, or the message.
std::string Opened(const std::string& file, const std::string& kind, const TQelImportInputOptions& options,
                   std::vector<std::string>* headers = nullptr)
{
    try {
        // The returned input holds the data set, so everything needed is read from it before it
        // goes out of scope.
        TQelImportInput input = QelOpenImportInput(file, kind, options);
        if (headers) *headers = input.HeaderFields;
        return input.DataSet->FieldDefs().front().Name + " x" + std::to_string(input.DataSet->RecordCount());
    } catch (const Error& e) {
        return e.what();
    }
}

TEST(ImportInput, KindOfTheFile)
{
    EXPECT_EQ(QelInputTypeOfFile("/dane/PACJENCI.dbf"), "DBF");
    // Dots in directory names do not count: "a.b" is passed over and "Kms" becomes "KMS".
    EXPECT_EQ(QelInputTypeOfFile("/dane/a.b/raport.Kms"), "KMS");
    EXPECT_EQ(QelInputTypeOfFile("/dane/bez"), "");
}

TEST(ImportInput, OpensByKind)
{
    TQelImportInputOptions options;
    options.CsvHeader = true;
    // A copy taken after CsvHeader was set, so both option sets read a header.
    TQelImportInputOptions texts = options;
    texts.PlikiTekstowe = "TXT;PRN";
    // TXT is in both lists and PRN just in the first. That shows in the column names: the plain
    // TXT file starts at F1, the PRN one at F0.
    texts.PlikiProste = "TXT";
    struct Case {
        std::string file;
        std::string kind;
        const TQelImportInputOptions* options;
        std::string result;
    };
    // The kind passed in decides, not the extension: the same CSV file opens as PRN but is refused
    // as XLSX or with an empty kind. XLS has a message of its own, and a missing file is reported
    // as such for CSV and DBF.
    const std::vector<Case> cases = {
        {kData + "/pacjenci.csv", "csv", &options, "F0 x3"},
        {kData + "/raport.kms", "KMS", &options, "NR x3"},
        {kData + "/tekst.txt", "TXT", &options, "Wybrany typ pliku nie jest obsługiwany"},
        {kData + "/pacjenci.csv", "XLSX", &options, "Wybrany typ pliku nie jest obsługiwany"},
        {kData + "/pacjenci.csv", "", &options, "Wybrany typ pliku nie jest obsługiwany"},
        {kData + "/pacjenci.csv", "XLS", &options, "Funkcja jeszcze niedostępna : arkusze Excela"},
        {kData + "/tekst.txt", "TXT", &texts, "F1 x3"},
        {kData + "/pacjenci.csv", "PRN", &texts, "F0 x3"},
        {kData + "/brak.csv", "CSV", &options, "Brak podanego pliku"},
        {kData + "/brak.dbf", "DBF", &options, "Brak podanego pliku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.file);
        EXPECT_EQ(Opened(c.file, c.kind, *c.options), c.result);
    }
    std::vector<std::string> headers;
    // The summary string is ignored here; the call is made for the headers alone.
    Opened(kData + "/raport.kms", "KMS", options, &headers);
    EXPECT_EQ(headers, (std::vector<std::string>{"FAKTURA", "DATA", "OKRES"}));
}

TEST(ImportInput, OtherKindsGoToTheImporter)
{
    // A null result means the callback does not know the kind either, and the caller then gets an
    // Error. The callback does not open the file, so the names below need not exist.
    const auto other = [](const std::string& file, const std::string& kind) -> std::unique_ptr<TQelClientDataSet> {
        if (kind != "WLASNY") return nullptr;
        auto ds = std::make_unique<TQelClientDataSet>();
        ds->AddField("W", TFieldType::ftString, 5);
        ds->CreateDataSet();
        return ds;
    };
    EXPECT_EQ(QelOpenImportInput("x.wlasny", "WLASNY", {}, other).DataSet->FieldDefs().front().Name, "W");
    EXPECT_THROW(QelOpenImportInput("x.inny", "INNY", {}, other), Error);
}

} // namespace
