/*
 * Writes small files to disk and checks what TQelDbfDataSet makes of them: text decoding, deleted
 * and null data, and the errors for paths it can't open as a table. MakeTable writes through
 * shapelib, so the input doesn't depend on the class under test. Rows and Columns turn an open
 * dataset into plain strings, which lets one comparison cover a whole table. The tests that write
 * a file remove it as their last step.
 */
#include "QelDbfDataSet.h"
#include "QelErrors.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

std::string TempDir()
{
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; used as it stands, it would put the files in the root
    // directory.
    return dir && *dir ? dir : "/tmp";
}

// A table in DOS 852 (language byte 0x64) with a deleted record and a NULL.
std::string MakeTable()
{
    const std::string path = TempDir() + "/pacjenci.dbf";
    // The number after LDID/ is decimal: 100 is 0x64, the byte that CodePageOfLanguageByte maps to
    // DOS 852.
    DBFHandle dbf = DBFCreateEx(path.c_str(), "LDID/100");
    DBFAddField(dbf, "NAZWISKO", FTString, 20, 0);
    DBFAddField(dbf, "KWOTA", FTDouble, 10, 2);
    DBFAddField(dbf, "DATA", FTString, 10, 0);
    // The literals are UTF-8, so they have to be converted before writing for the bytes to agree
    // with the header's language byte.
    const auto dos = [](const char* text) { return FromUtf8(text, kCodePageDos852); };
    DBFWriteStringAttribute(dbf, 0, 0, dos("Łódź Żabiński").c_str());
    DBFWriteDoubleAttribute(dbf, 0, 1, 12.5);
    DBFWriteStringAttribute(dbf, 0, 2, "2001-02-03");
    DBFWriteStringAttribute(dbf, 1, 0, dos("Usunięty").c_str());
    DBFWriteDoubleAttribute(dbf, 1, 1, 1);
    DBFWriteStringAttribute(dbf, 1, 2, "2001-01-01");
    // Marking leaves the record in the file, so the reader has to skip it: three are written, two
    // are expected.
    DBFMarkRecordDeleted(dbf, 1, 1);
    DBFWriteStringAttribute(dbf, 2, 0, "Kowalski");
    // A stored zero is set beside a null in the same record: the first must read "0.00", the
    // second "".
    DBFWriteDoubleAttribute(dbf, 2, 1, 0);
    DBFWriteNULLAttribute(dbf, 2, 2);
    DBFClose(dbf);
    return path;
}

// Starts from First, so it works wherever the cursor stands, and leaves the dataset at its end.
std::vector<std::vector<std::string>> Rows(TQelDbfDataSet& ds)
{
    std::vector<std::vector<std::string>> rows;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::vector<std::string> row;
        for (int i = 0; i < ds.FieldCount(); ++i) row.push_back(ds.Fields(i).AsString());
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Columns(const TQelDbfDataSet& ds)
{
    std::vector<std::string> columns;
    for (const auto& def : ds.FieldDefs()) columns.push_back(def.Name + "/" + std::to_string(def.Size));
    return columns;
}

TEST(DbfDataSet, ReadsInTheHeadersCodePageOrTheOneGiven)
{
    const std::string path = MakeTable();
    TQelDbfDataSet ds;
    ds.QelOpenDBF(path);
    EXPECT_EQ(ds.FileCodePage(), kCodePageDos852);
    EXPECT_EQ(Columns(ds), (std::vector<std::string>{"NAZWISKO/20", "KWOTA/10", "DATA/10"}));
    EXPECT_EQ(Rows(ds), (std::vector<std::vector<std::string>>{{"Łódź Żabiński", "12.50", "2001-02-03"},
                                                                {"Kowalski", "0.00", ""}}));

    // Set before the dataset is opened again, the property wins over the language byte in the
    // header.
    ds.CodePage = kCodePageWindows1250;
    ds.QelOpenDBF(path);
    // The expected garbling is computed: the name's DOS 852 bytes decoded as Windows-1250. The
    // next check makes sure it differs from the real name, since otherwise the comparison of rows
    // would prove nothing.
    const std::string misread = ToUtf8(FromUtf8("Łódź Żabiński", kCodePageDos852), kCodePageWindows1250);
    EXPECT_NE(misread, "Łódź Żabiński");
    EXPECT_EQ(Rows(ds), (std::vector<std::vector<std::string>>{{misread, "12.50", "2001-02-03"},
                                                                {"Kowalski", "0.00", ""}}));
    std::filesystem::remove(path);
}

TEST(DbfDataSet, LanguageBytes)
{
    EXPECT_EQ(TQelDbfDataSet::CodePageOfLanguageByte(0xC8), kCodePageWindows1250);
    EXPECT_EQ(TQelDbfDataSet::CodePageOfLanguageByte(0x64), kCodePageDos852);
    EXPECT_EQ(TQelDbfDataSet::CodePageOfLanguageByte(0x69), kCodePageMazovia);
    EXPECT_EQ(TQelDbfDataSet::CodePageOfLanguageByte(0x57), kCodePageNone);
}

TEST(DbfDataSet, MissingOrForeignFile)
{
    TQelDbfDataSet ds;
    const std::string text = TempDir() + "/to-nie-dbf.dbf";
    // The temporary stream is closed at the end of the statement, so the three bytes are on disk
    // before the dataset opens the file.
    std::ofstream(text) << "abc";
    struct Case {
        std::string file;
        std::string message;
    };
    // The second case is a directory: it exists, yet gets the same message as a missing file.
    for (const Case& c : std::vector<Case>{{TempDir() + "/brak.dbf", "Brak podanego pliku"},
                                           {TempDir(), "Brak podanego pliku"},
                                           {text, "Plik " + text + " nie jest tabelą dBase"}}) {
        SCOPED_TRACE(c.file);
        try {
            ds.QelOpenDBF(c.file);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // One dataset serves all the cases, so a failed open must leave it closed and without
        // fields for the next.
        EXPECT_FALSE(ds.Active());
        EXPECT_EQ(ds.FieldCount(), 0);
    }
    std::filesystem::remove(text);
}

} // namespace
