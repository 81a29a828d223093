/*
 * Checks how TQelTextDataSet turns TXT, CSV and KMS files into columns and records. Texts are
 * written to temporary files or taken from the test data folder, Read opens them by kind, and
 * Snapshot flattens the dataset into a Result that is compared whole with the expected one. A
 * failed reading goes the same way, so its message and whatever it left in the dataset are checked
 * together. Further tests cover code pages, the limits on lines and columns, and the memory,
 * progress and cancelling of a very large file.
 */
#include "QelErrors.h"
#include "QelTextDataSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

enum class Kind { TXT, CSV, KMS };

// What a reading gives: the columns as "name/width/caption", the records and
// the header lists; or the message of the failure.
struct Result {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> pola;
    std::vector<std::string> dane;
    std::string error;
    // Compares member by member, so one EXPECT_EQ covers the columns, rows, both header lists and
    // the error.
    bool operator==(const Result&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Result; otherwise a failed comparison would print raw bytes or the like instead of readable
// lists.
void PrintTo(const Result& r, std::ostream* os)
{
    *os << "error=" << r.error << " columns=";
    for (const auto& c : r.columns) *os << "[" << c << "]";
    *os << " rows=";
    for (const auto& row : r.rows) {
        *os << "{";
        for (const auto& v : row) *os << "[" << v << "]";
        *os << "}";
    }
    *os << " pola=";
    for (const auto& p : r.pola) *os << "[" << p << "]";
    *os << " dane=";
    for (const auto& d : r.dane) *os << "[" << d << "]";
}

std::string TempDir()
{
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the paths built from it would start at the root
    // folder.
    return dir && *dir ? dir : "/tmp";
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = TempDir() + "/" + name;
    // Binary mode keeps line ends and odd bytes as given. The unnamed stream is destroyed at the
    // end of this statement, which flushes and closes the file before its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Works on a closed dataset too: the column definitions and header lists are read in any case, the
// rows only when it is active. Reading the rows leaves the cursor past the last record, so a
// caller that needs a current record must call First again.
Result Snapshot(TQelTextDataSet& ds)
{
    Result r;
    for (const auto& def : ds.FieldDefs())
        r.columns.push_back(def.Name + "/" + std::to_string(def.Size) + "/" + def.DisplayLabel);
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::vector<std::string> row;
            for (int i = 0; i < ds.FieldCount(); ++i) row.push_back(ds.Fields(i).AsString());
            r.rows.push_back(row);
        }
    r.pola = ds.PolaNaglowka();
    r.dane = ds.DaneNaglowka();
    return r;
}

// Turns an Error into a Result with its message and still takes the snapshot, so columns or rows
// left behind by a failed opening make the comparison fail.
Result Read(TQelTextDataSet& ds, Kind kind, const std::string& path)
{
    try {
        switch (kind) {
        case Kind::TXT: ds.QelOpenTXT(path); break;
        case Kind::CSV: ds.QelOpenCSV(path); break;
        case Kind::KMS: ds.QelOpenKMS(path); break;
        }
    } catch (const Error& e) {
        Result r = Snapshot(ds);
        r.error = e.what();
        return r;
    }
    return Snapshot(ds);
}

// Expects the message and nothing else: no columns, rows or header lists may remain.
Result Failed(const std::string& message) { return Result{{}, {}, {}, {}, message}; }

struct Case {
    const char* name;
    Kind kind;
    TQelCsvMode mode;
    bool header;
    std::string text;
    Result expected;
};

constexpr auto Std = TQelCsvMode::qelcsvStandard;
constexpr auto Old = TQelCsvMode::qelcsvContinued;

const std::vector<Case>& Cases()
{
    // In standard mode a column is as wide as its longest value in characters, line breaks
    // included, and at least 1; captions do not count, so "Kod" over "k1" gives 2. In continued
    // mode the line ".5;c" is joined to "a;b" with a blank, giving "b .5", and shorter records are
    // filled up with empty fields. In a KMS ruler the first character belongs to no column:
    // "-NR----" makes NR 6 wide, and " 12345" yields "12345" plus a blank.
    static const std::vector<Case> cases = {
        {"empty field kept", Kind::CSV, Old, false, "a;;b\n",
         {{"F0/1/F0", "F1/1/F1", "F2/1/F2"}, {{"a", "", "b"}}, {}, {}, ""}},
        {"empty field kept, standard", Kind::CSV, Std, false, "a;;b\n",
         {{"F0/1/F0", "F1/1/F1", "F2/1/F2"}, {{"a", "", "b"}}, {}, {}, ""}},
        {"trailing delimiter", Kind::CSV, Old, false, "a;bb;\n",
         {{"F0/1/F0", "F1/2/F1"}, {{"a", "bb"}}, {}, {}, ""}},
        {"trailing delimiter, standard: an empty last field", Kind::CSV, Std, false, "a;bb;\n",
         {{"F0/1/F0", "F1/2/F1", "F2/1/F2"}, {{"a", "bb", ""}}, {}, {}, ""}},
        {"quoted delimiter", Kind::CSV, Old, false, "\"x;y\";z\n",
         {{"F0/3/F0", "F1/1/F1"}, {{"x;y", "z"}}, {}, {}, ""}},
        {"quoted delimiter, standard", Kind::CSV, Std, false, "\"x;y\";z\n",
         {{"F0/3/F0", "F1/1/F1"}, {{"x;y", "z"}}, {}, {}, ""}},
        {"doubled quote ends the field", Kind::CSV, Old, false, "\"a\"\"b\";c\n",
         {{"F0/1/F0", "F1/2/F1", "F2/1/F2"}, {{"a", "b\"", "c"}}, {}, {}, ""}},
        {"doubled quote, standard: one quote of the value", Kind::CSV, Std, false, "\"a\"\"b\";c\n",
         {{"F0/3/F0", "F1/1/F1"}, {{"a\"b", "c"}}, {}, {}, ""}},
        {"full stop continues the line", Kind::CSV, Old, false, "a;b\n.5;c\nd;e\n",
         {{"F0/1/F0", "F1/4/F1", "F2/1/F2"}, {{"a", "b .5", "c"}, {"d", "e", ""}}, {}, {}, ""}},
        {"full stop, standard: a line of its own", Kind::CSV, Std, false, "a;b\n.5;c\nd;e\n",
         {{"F0/2/F0", "F1/1/F1"}, {{"a", "b"}, {".5", "c"}, {"d", "e"}}, {}, {}, ""}},
        {"open quote continues, next line read again", Kind::CSV, Old, false, "1;\"ab\ncd\";3\n4;5;6\n",
         {{"F0/3/F0", "F1/2/F1", "F2/1/F2"}, {{"1", "ab cd", ""}, {"cd\"", "3", ""}, {"4", "5", "6"}}, {}, {}, ""}},
        {"open quote, standard: a line break inside the field", Kind::CSV, Std, false, "1;\"ab\ncd\";3\n4;5;6\n",
         {{"F0/1/F0", "F1/5/F1", "F2/1/F2"}, {{"1", "ab\ncd", "3"}, {"4", "5", "6"}}, {}, {}, ""}},
        {"header captions, a line of empty fields gives no record", Kind::CSV, Old, true, "Kod;Nazwa\nk1;n\n;\n",
         {{"F0/2/Kod", "F1/1/Nazwa"}, {{"k1", "n"}}, {}, {}, ""}},
        {"header captions, standard", Kind::CSV, Std, true, "Kod;\"Na;zwa\"\nk1;n\n;\n\n",
         {{"F0/2/Kod", "F1/1/Na;zwa"}, {{"k1", "n"}}, {}, {}, ""}},
        {"no column", Kind::CSV, Old, false, "\n\n", Failed("Brak danych w pliku")},
        {"no column, standard", Kind::CSV, Std, false, "", Failed("Brak danych w pliku")},
        {"unclosed quote at the end, standard", Kind::CSV, Std, false, "a;b\nc;\"d\ne\n",
         Failed("Niezamknięty cudzysłów w wierszu 2 pliku")},
        {"unclosed quote at the end", Kind::CSV, Old, false, "a;b\nc;\"d\n",
         Failed("Niezamknięty cudzysłów w wierszu 2 pliku")},
        {"KMS widths NR 6 and NAZWA 10, values untrimmed", Kind::KMS, Std, false,
         "Tytuł\n-NR----NAZWA-----\n 12345 Jan Kowal\nRazem\n 7     Ćma\n",
         {{"NR/6/NR", "NAZWA/10/NAZWA"}, {{"12345 ", "Jan Kowal"}, {"7     ", "Ćma"}}, {}, {}, ""}},
        {"KMS header value FAKTURA", Kind::KMS, Std, false,
         "-FAKTURA----\n FV/12/2026\n-NR----NAZWA-----\n 1     A\n",
         {{"NR/6/NR", "NAZWA/10/NAZWA"}, {{"1     ", "A"}}, {"FAKTURA=FAKTURA"}, {"FAKTURA=FV/12/2026"}, ""}},
        {"KMS dashes before the first name form an unnamed column", Kind::KMS, Std, false, "---NR--\n 12345\n",
         {{"F0/2/F0", "NR/4/NR"}, {{"12", "345"}}, {}, {}, ""}},
        {"KMS last ruler without a name", Kind::KMS, Std, false, "-NR---\n 1\n--------\n",
         Failed("Brak danych w pliku")},
        {"KMS without a ruler", Kind::KMS, Std, false, " 1 2\n", Failed("Brak danych w pliku")},
        {"KMS data line longer than the ruler", Kind::KMS, Std, false, "-NR----\n 1\n 1234567 za długo\n",
         Failed("Wiersz 3 pliku jest dłuższy niż linia opisu kolumn")},
        {"TXT with an empty line", Kind::TXT, Std, false, "a\n\nccc\n",
         {{"F1/3/F1"}, {{"a"}, {""}, {"ccc"}}, {}, {}, ""}},
        {"TXT empty file", Kind::TXT, Std, false, "", {{"F1/1/F1"}, {}, {}, {}, ""}},
    };
    return cases;
}

TEST(TextDataSet, TextsGiveColumnsRowsAndHeaderLists)
{
    int n = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new dataset for each case, so no mode, column or header list carries over from the one
        // before.
        TQelTextDataSet ds;
        ds.CsvMode = c.mode;
        ds.FileHeader = c.header;
        const std::string path = WriteFile("tekst" + std::to_string(n++) + ".dat", c.text);
        EXPECT_EQ(Read(ds, c.kind, path), c.expected);
        std::filesystem::remove(path);
    }
}

TEST(TextDataSet, MissingFileForEveryKind)
{
    for (Kind kind : {Kind::TXT, Kind::CSV, Kind::KMS}) {
        TQelTextDataSet ds;
        EXPECT_EQ(Read(ds, kind, TempDir() + "/nie-ma-takiego.csv"), Failed("Brak podanego pliku"));
        EXPECT_EQ(Read(ds, kind, TempDir()), Failed("Brak podanego pliku"));   // a folder is no file
    }
}

TEST(TextDataSet, FailedOpeningDropsThePreviousFile)
{
    TQelTextDataSet ds;
    const std::string good = WriteFile("dobry.csv", "a;b\n");
    const std::string bad = WriteFile("zly.csv", "a;b\n\"c\n");
    ds.QelOpenCSV(good);
    // Stops here unless the first file really opened; otherwise the check that its data is dropped
    // would prove nothing.
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(Read(ds, Kind::CSV, bad), Failed("Niezamknięty cudzysłów w wierszu 2 pliku"));
    EXPECT_FALSE(ds.Active());
    std::filesystem::remove(good);
    std::filesystem::remove(bad);
}

// QEL_TEST_DATA_DIR has to be defined by the build as a string literal.
const std::string kData = QEL_TEST_DATA_DIR;

TEST(TextDataSet, GoldenFiles)
{
    struct Golden {
        const char* file;
        Kind kind;
        TQelCsvMode mode;
        bool header;
        Result expected;
    };
    // The width 25 of the first column in pacjenci.csv comes from its two-line value: 10
    // characters, the line break, and 14 more.
    const std::vector<Golden> golden = {
        {"tekst.txt", Kind::TXT, Std, false,
         {{"F1/15/F1"}, {{"Pierwszy wiersz"}, {""}, {"Trzeci, ostatni"}}, {}, {}, ""}},
        {"pacjenci.csv", Kind::CSV, Std, true,
         {{"F0/25/Nazwisko", "F1/13/Imię", "F2/5/Kwota"},
          {{"Kowalski", "Jan", "12,50"},
           {"Nowak; Anna", "Maria \"Mania\"", "7"},
           {"Wiśniewski\nz d. Zieliński", "", "3"}},
          {}, {}, ""}},
        {"pacjenci_dawny.csv", Kind::CSV, Old, true,
         {{"F0/14/Nazwisko", "F1/3/Kwota", "F2/8/Uwagi"},
          {{"Kowalski", "12", "bez uwag"},
           {"Nowak", "7", "pierwsza  druga"},
           {" druga\" linia\"", " .5", "9"}},
          {}, {}, ""}},
        {"raport.kms", Kind::KMS, Std, false,
         {{"NR/6/NR", "NAZWA/10/NAZWA"},
          {{"1     ", "Abc"}, {"22    ", "Łódź sp."}, {"333   ", "Źdźbło kł"}},
          {"FAKTURA=FAKTURA", "DATA=DATA", "OKRES=OKRES"},
          {"FAKTURA=FV/1/2026   ", "DATA=2026-12-01", "OKRES=2026-12"},
          ""}},
    };
    for (const Golden& g : golden) {
        SCOPED_TRACE(g.file);
        TQelTextDataSet ds;
        ds.CsvMode = g.mode;
        ds.FileHeader = g.header;
        const Result first = Read(ds, g.kind, kData + "/" + g.file);
        EXPECT_EQ(first, g.expected);
        // Reads into the same dataset again, so columns, rows or header lists that piled up
        // instead of being replaced would show.
        EXPECT_EQ(Read(ds, g.kind, kData + "/" + g.file), first);   // a rerun gives the same dataset
        EXPECT_EQ(ds.FileType(), g.kind == Kind::TXT ? "TXT" : g.kind == Kind::CSV ? "CSV" : "KMS");
    }
}

TEST(TextDataSet, CodePageIsTheCallersChoice)
{
    TQelTextDataSet ds;
    ds.FileHeader = true;
    // Read as UTF-8 the record is kept for the view, its bad bytes shown as
    // U+FFFD, and marked as not in the code page.
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(Read(ds, Kind::CSV, kData + "/cp1250.csv"),
              (Result{{"F0/1/Kod", "F1/17/Nazwa"}, {{"1", "Za" + r + r + r + r + " g" + r + r + "l" + r + " ja" + r + r}},
                      {}, {}, ""}));
    ds.First();
    EXPECT_EQ(ds.ProblemRekordu(), "Wiersz 2 pliku zawiera znaki niezgodne z kodowaniem UTF-8");
    // The same dataset reads the file again. Each character outside ASCII is a single byte in this
    // code page, which is why the UTF-8 reading above shows one U+FFFD for each and both readings
    // give the width 17.
    ds.CodePage = kCodePageWindows1250;
    EXPECT_EQ(Read(ds, Kind::CSV, kData + "/cp1250.csv"),
              (Result{{"F0/1/Kod", "F1/17/Nazwa"}, {{"1", "Zażółć gęślą jaźń"}}, {}, {}, ""}));
    ds.First();
    EXPECT_EQ(ds.ProblemRekordu(), "");
}

TEST(TextDataSet, Utf8ByteOrderMarkIsSkipped)
{
    TQelTextDataSet ds;
    const std::string path = WriteFile("bom.csv", "\xEF\xBB\xBFKod;Żółw\n");
    // The mark is neither part of the first value nor of its width, which stays 3. Widths count
    // characters, not bytes: "Żółw" takes 7 bytes in UTF-8 and gives 4.
    EXPECT_EQ(Read(ds, Kind::CSV, path), (Result{{"F0/3/F0", "F1/4/F1"}, {{"Kod", "Żółw"}}, {}, {}, ""}));
    std::filesystem::remove(path);
}

TEST(TextDataSet, LineLimit)
{
    TQelTextDataSet ds;
    // One byte over the limit, behind a short line, so the message must carry the number 2.
    const std::string path = WriteFile("dlugi.txt", "a\n" + std::string(kQelTextMaxLineBytes + 1, 'x') + "\n");
    EXPECT_EQ(Read(ds, Kind::TXT, path), Failed("Za długi wiersz 2 pliku"));
    std::filesystem::remove(path);
}

TEST(TextDataSet, ColumnLimit)
{
    TQelTextDataSet ds;
    std::string line;
    // The loop runs one step past the limit, so the line has too many fields in either mode,
    // whether or not its trailing delimiter opens another empty one.
    for (int i = 0; i <= kQelTextMaxColumns; ++i) line += "x;";
    const std::string path = WriteFile("kolumny.csv", "a\n" + line + "\n");
    for (TQelCsvMode mode : {Std, Old}) {
        ds.CsvMode = mode;
        EXPECT_EQ(Read(ds, Kind::CSV, path), Failed("Za dużo kolumn w wierszu 2 pliku"));
    }
    std::filesystem::remove(path);
}

// Peak resident memory in kB since the last reset.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // Looks for the VmHWM line of Linux's status file. The label is 6 characters long; std::stol
    // skips the blanks after it and stops at the unit. Without such a line the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// On Linux, writing 5 here sets the recorded peak back to the present resident size. Without it,
// the peak of earlier tests would hide any growth during the reading.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A file of about 200 MB whose lines are all empty fields but every
// 100 000th, so the records are few and any copy of the file would show.
std::string HugeFile(std::int64_t& lines)
{
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    // The string returned by TempDir lives until the end of the full expression, long enough for
    // its c_str() to be copied into the path.
    const std::string path = std::string(disk && *disk ? disk : TempDir().c_str()) + "/duzy.csv";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // 99 delimiters make 100 empty fields and, with the line end, 100 bytes; two million such
    // lines come to about 200 MB.
    const std::string empty = std::string(99, ';') + "\n";
    lines = 2000000;
    for (std::int64_t i = 1; i <= lines; ++i) {
        if (i % 100000 == 0) {
            const std::string record = std::to_string(i) + ";wartość\n";
            std::fwrite(record.data(), 1, record.size(), f);
        } else {
            std::fwrite(empty.data(), 1, empty.size(), f);
        }
    }
    std::fclose(f);
    return path;
}

TEST(TextDataSet, HugeFileMemoryProgressAndCancel)
{
    std::int64_t lines = 0;
    const std::string path = HugeFile(lines);
    EXPECT_GE(std::filesystem::file_size(path), 190u * 1024 * 1024);

    TQelTextDataSet ds;
    std::vector<std::int64_t> progress;
    ds.ProgressEvery = 500000;
    ds.OnProgress = [&](std::int64_t line) { progress.push_back(line); };
    // Comes after the file is written and just before the reading, so what is measured is the
    // growth caused by the reading.
    ResetPeak();
    const long before = PeakKb();
    ds.QelOpenCSV(path);
    const long grown = PeakKb() - before;
    EXPECT_EQ(ds.RecordCount(), 20);
    // The 100 columns come from the lines of empty fields, which count for the layout although
    // they give no record; the records themselves have two fields.
    EXPECT_EQ(ds.FieldCount(), 100);
    ds.Last();
    EXPECT_EQ(ds.Fields(0).AsString(), "2000000");
    EXPECT_EQ(ds.Fields(1).AsString(), "wartość");
    EXPECT_LT(grown, 32 * 1024) << "kB of peak memory past the start";
    // The file is read twice, once for sizing and once for filling, and the line count starts
    // over: four calls in each pass.
    EXPECT_EQ(progress, (std::vector<std::int64_t>{500000, 1000000, 1500000, 2000000, 500000, 1000000, 1500000, 2000000}));

    // Cancelled in the sizing pass and in the filling pass: no dataset.
    for (std::size_t at : {std::size_t{1}, std::size_t{6}}) {
        // The dataset holds only the address of this flag, so it must live through the call. The
        // value 1 for at stops the sizing pass at its first report; 6 is past its four reports and
        // falls on the second of the filling pass.
        std::atomic<bool> cancel{false};
        progress.clear();
        ds.CancelFlag = &cancel;
        ds.OnProgress = [&](std::int64_t line) {
            progress.push_back(line);
            if (progress.size() == at) cancel = true;
        };
        // Opened directly and not through Read, because the exception itself is what is checked
        // here.
        EXPECT_THROW(ds.QelOpenCSV(path), SilentAbort);
        EXPECT_FALSE(ds.Active());
        EXPECT_EQ(ds.FieldCount(), 0);
        // No report follows the one that raised the flag.
        EXPECT_EQ(progress.size(), at);
    }
    std::filesystem::remove(path);
}

} // namespace
