#pragma once
// Text files read into an in-memory dataset of text columns: plain text (one
// column per line), CSV and KMS fixed-width print reports. The import forms
// show and read these files like any other input table.
//
// Every file is outside input: the bytes are decoded in the code page the
// caller names (never the platform's default), a line that does not decode,
// a line or record past the limits and a broken record stop the reading with
// a message naming the line, and the dataset is then left without records
// (nothing is returned half-read). The file is read twice, line by line: a
// first pass sizes the columns and checks every line, the second fills the
// records; only the records are kept.
#include "QelClientDataSet.h"
#include "QelCodePages.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel {

// How CSV text is cut into records.
enum class TQelCsvMode {
    // Standard CSV: a quoted field may hold delimiters, doubled quotes (one
    // quote of the value) and line breaks; every line stands for itself.
    qelcsvStandard,
    // The older rules some exporting programs rely on: a line beginning with
    // "." continues the line before it (with a blank in place of the line
    // break), a quote ends a quoted field even when doubled, and a quoted
    // field left open at the end of a line takes the next line's text up to
    // its first quote, that next line being read as a record too.
    qelcsvContinued,
};

// Limits of one text file: a line (or a CSV record over several lines) and
// the number of columns.
inline constexpr std::size_t kQelTextMaxLineBytes = 1u << 20;
inline constexpr int kQelTextMaxColumns = 1000;

class TQelTextDataSet : public TQelClientDataSet {
public:
    TQelTextDataSet();

    // CSV only: the first line (record) holds the captions of the columns.
    bool FileHeader = false;
    char FieldDelimiter = ';';
    TQelCsvMode CsvMode = TQelCsvMode::qelcsvStandard;
    // The file's code page (QelCodePages.h): kCodePageNone is UTF-8 (a
    // byte-order mark at the start is skipped); Windows-1250, DOS 852,
    // ISO 8859-2 and Mazovia are re-coded to UTF-8.
    int CodePage = kCodePageNone;

    // Called every ProgressEvery lines of each pass with the number of the
    // line just read; CancelFlag, when given, is checked before every line
    // and, once set, ends the reading with the dataset closed and empty
    // (qel::SilentAbort is raised).
    std::function<void(std::int64_t line)> OnProgress;
    int ProgressEvery = 10000;
    const std::atomic<bool>* CancelFlag = nullptr;

    // "TXT", "CSV" or "KMS" after the last opening.
    const std::string& FileType() const { return fileType_; }
    // KMS only: one line per header field, "name=name" and "name=value".
    const std::vector<std::string>& PolaNaglowka() const { return polaNaglowka_; }
    const std::vector<std::string>& DaneNaglowka() const { return daneNaglowka_; }

    // Each opening reads the file named AFile into new fields and records
    // and stands on the first record; any failure leaves the dataset closed
    // without fields. A missing file raises "Brak podanego
    // pliku"; a CSV file without a column and a KMS file whose last ruler
    // names no column raise "Brak danych w pliku".
    void QelOpenTXT(const std::string& AFile);
    void QelOpenCSV(const std::string& AFile);
    void QelOpenKMS(const std::string& AFile);
    // A record with a line that is not UTF-8 (code page kCodePageNone) is
    // read with U+FFFD in place of the bad bytes and marked: ProblemRekordu
    // gives "Wiersz N pliku zawiera znaki niezgodne z kodowaniem UTF-8" for
    // it (empty for every other record), so an import rejects that record
    // alone and stores nothing of it.
    std::string ProblemRekordu() const;
    // Closes the dataset and drops its fields.
    void QelClose();

    // The older CSV field reader on one line from the running position: the
    // next field into `field`; false when the line has no more fields. With
    // `nextLine` a quoted field left open at the end of the line takes a
    // blank and the next line's text before its first quote (when that quote
    // is not its first character).
    static bool NextCsvField(const std::string& line, std::size_t& pos, char delimiter, std::string& field,
                             const std::string* nextLine = nullptr);
    // Plain splitting at the delimiter, no quoting (captions of the older
    // CSV files); an empty piece at the end of the line ends the list.
    static bool NextPlainField(const std::string& line, std::size_t& pos, char delimiter, std::string& field);

private:
    void Opening(const char* fileType, const std::function<void()>& open);
    void OpenTxt(const std::string& file);
    void OpenKms(const std::string& file);
    void OpenCsvStandard(const std::string& file);
    void OpenCsvContinued(const std::string& file);
    void MakeFields(const std::vector<std::string>& names, const std::vector<std::string>& captions,
                    const std::vector<int>& widths);
    void Fill(const std::function<void()>& fill);
    // Marks the current record when a line from..to is one of badLines.
    void MarkBadRecord(const std::vector<std::int64_t>& badLines, std::int64_t from, std::int64_t to);

    std::string fileType_;
    std::map<TBookmark, std::string> problems_;
    std::vector<std::string> polaNaglowka_;
    std::vector<std::string> daneNaglowka_;
};

} // namespace qel
