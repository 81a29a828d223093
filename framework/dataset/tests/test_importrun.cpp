/*
 * Runs a complete import from a text file into a data set: the run walks the input, calls a record
 * function for each row, turns its Error exceptions into numbered remarks and counts what was read
 * and stored. The fixture supplies that function, which looks for duplicates, checks the date and
 * copies the row through the schema. The tests cover repeated runs, text in the wrong code page,
 * cancelling, filtering and removal of the file after reading.
 */
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFilterExpression.h"
#include "QelImportRun.h"
#include "QelTextDataSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// A file of this test's own (the tests of one program may run side by side).
std::string TempFile(const std::string& name, const std::string& text)
{
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The second record carries 31 February, a date that cannot exist, so exactly one row is bad.
const char* const kFile =
    "Pesel;Nazwisko;Urodzony\n"
    "01020312345;Kowalski;03.02.2001\n"
    "02030412345;Nowak;31.02.2002\n"
    "03040512345;Wiśniewska;05.04.2003\n";

// The columns are addressed as F0, F1 and F2 by position, although the file has a header line.
const char* const kSchema =
    "[OGOLNE]\nFORMATDATY=2\nUSUWANIEPOODCZYCIE=T\n"
    "[POLACZENIA]\nPESEL=F0\nNAZWISKO=F1\nURODZONY=F2\n";

// A sample importer of patients: identity by PESEL, the date checked.
class SampleImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = TempFile("pacjenci_import.csv", kFile);
        // Set before the file is opened, so that the first line is taken as a header and not as a
        // record.
        input.FileHeader = true;
        input.QelOpenCSV(file);
        mapping.PlikImportu = &input;
        mapping.SetSchema(kSchema);
        target.AddField("PESEL", TFieldType::ftString, 11);
        target.AddField("NAZWISKO", TFieldType::ftString, 40);
        target.AddField("URODZONY", TFieldType::ftDate);
        target.CreateDataSet();
        run.SkokZapisano = 2;
        // The callbacks collect their texts in the fixture, where the tests compare them in order.
        run.OnRemark = [this](const std::string& line) { remarks.push_back(line); };
        run.OnZapisano = [this](const std::string& text) { counters.push_back(text); };
    }
    void TearDown() override { std::filesystem::remove(file); }

    // Stores one input row, read through the mapping, which points at the same data set as the
    // parameter. A thrown Error rejects the row; true reports it as stored.
    bool Record(TQelClientDataSet&)
    {
        const std::string pesel = mapping.InputValue("PESEL");
        // Both checks come before Append, so a rejected row leaves no half-filled record open in
        // the target.
        if (target.Locate("PESEL", {Variant(pesel)})) throw Error("pacjent " + pesel + " już jest w rejestrze");
        // An unreadable date comes back as 0. The message quotes the source text, so the user can
        // find it in the file.
        if (mapping.InputDate("URODZONY") == 0)
            throw Error("pole URODZONY: błędna data \"" + mapping.InputValue("URODZONY") + "\"");
        target.Append();
        mapping.PrzepiszWgSchematu(target, {"PESEL", "NAZWISKO", "URODZONY"});
        target.Post();
        return true;
    }
    void Run() { run.Run(input, [this](TQelClientDataSet& ds) { return Record(ds); }); }

    // Reads the target from first to last and leaves its cursor at the end. Dates become whole day
    // numbers, which compare exactly as text.
    std::vector<std::vector<std::string>> Stored()
    {
        std::vector<std::vector<std::string>> rows;
        for (target.First(); !target.Eof(); target.Next())
            rows.push_back({target.Fields(0).AsString(), target.Fields(1).AsString(),
                            std::to_string(static_cast<long>(target.Fields(2).AsDateTime()))});
        return rows;
    }

    std::string file;
    TQelTextDataSet input;
    TQelImportMapping mapping;
    TQelClientDataSet target;
    TQelImportRun run;
    std::vector<std::string> remarks;
    std::vector<std::string> counters;
};

TEST_F(SampleImport, BadRowIsOneRemarkAndTheRerunStoresNothingTwice)
{
    Run();
    const auto day = [](int y, int m, int d) { return std::to_string(static_cast<long>(EncodeDate(y, m, d))); };
    const std::vector<std::vector<std::string>> stored = {{"01020312345", "Kowalski", day(2001, 2, 3)},
                                                          {"03040512345", "Wiśniewska", day(2003, 4, 5)}};
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(remarks, (std::vector<std::string>{"Rekord 2: pole URODZONY: błędna data \"31.02.2002\""}));
    EXPECT_EQ(counters, (std::vector<std::string>{"Zapisano : 1", "Zapisano : 2"}));
    EXPECT_EQ(run.Odczytano(), 3);
    EXPECT_EQ(run.Zapisano(), 2);

    // The target is kept and just the collected texts are cleared, so the second run meets the
    // rows of the first. Records 1 and 3 are now duplicates; record 2 was not stored, so it passes
    // that check and fails on its date again.
    remarks.clear();
    counters.clear();
    Run();
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(remarks, (std::vector<std::string>{"Rekord 1: pacjent 01020312345 już jest w rejestrze",
                                                 "Rekord 2: pole URODZONY: błędna data \"31.02.2002\"",
                                                 "Rekord 3: pacjent 03040512345 już jest w rejestrze"}));
    EXPECT_TRUE(counters.empty());
    // The count starts anew with each run and does not add up over both.
    EXPECT_EQ(run.Zapisano(), 0);
}

// A Windows-1250 file read as UTF-8: the records with Polish letters are
// rejected alone, naming their line, and nothing garbled is stored; read in
// its code page the letters are right.
TEST_F(SampleImport, ARecordNotInTheCodePageIsRejectedAlone)
{
    // SetUp has already opened another file. It is closed and deleted here, and the new path goes
    // into the same member so that TearDown removes it.
    input.QelClose();
    std::filesystem::remove(file);
    // A hexadecimal escape takes in as many hex digits as follow it. The letters after these
    // escapes, "t" and "n", are not hex digits, so each escape ends where it should.
    file = TempFile("cp1250.csv", "Pesel;Nazwisko;Urodzony\n"
                                  "01020312345;Kowalski;03.02.2001\n"
                                  "02030412345;\xAF\xF3\xB3tek;04.03.2002\n"
                                  "03040512345;Nowak;05.04.2003\n"
                                  "04050612345;Wi\x9Cniewska;06.05.2004\n");
    input.QelOpenCSV(file);
    Run();
    const auto day = [](int y, int m, int d) { return std::to_string(static_cast<long>(EncodeDate(y, m, d))); };
    EXPECT_EQ(Stored(), (std::vector<std::vector<std::string>>{{"01020312345", "Kowalski", day(2001, 2, 3)},
                                                               {"03040512345", "Nowak", day(2003, 4, 5)}}));
    EXPECT_EQ(remarks, (std::vector<std::string>{
                           "Rekord 2: Wiersz 3 pliku zawiera znaki niezgodne z kodowaniem UTF-8",
                           "Rekord 4: Wiersz 5 pliku zawiera znaki niezgodne z kodowaniem UTF-8"}));
    EXPECT_EQ(run.Odczytano(), 4);

    remarks.clear();
    // Without emptying the target, the two rows already stored would be refused as duplicates.
    target.EmptyDataSet();
    // The code page is set before the file is opened again, so this reading uses it.
    input.CodePage = kCodePageWindows1250;
    input.QelOpenCSV(file);
    Run();
    EXPECT_EQ(Stored(), (std::vector<std::vector<std::string>>{{"01020312345", "Kowalski", day(2001, 2, 3)},
                                                               {"02030412345", "Żółtek", day(2002, 3, 4)},
                                                               {"03040512345", "Nowak", day(2003, 4, 5)},
                                                               {"04050612345", "Wiśniewska", day(2004, 5, 6)}}));
    EXPECT_TRUE(remarks.empty());
}

TEST_F(SampleImport, CancelIsCheckedBeforeEachRecordAndOtherErrorsEscape)
{
    // Before the first record the count is 0 and the run goes on; before the second it is 1 and
    // the run stops. One record has been read and stored by then.
    run.Cancelled = [this] { return run.Odczytano() == 1; };
    EXPECT_THROW(Run(), SilentAbort);
    EXPECT_EQ(run.Odczytano(), 1);
    EXPECT_EQ(target.RecordCount(), 1);   // the work form's transaction rolls the stored one back

    // Cleared so that the exception from the callback, not a cancellation, ends the next run. As a
    // plain std::runtime_error it passes through instead of becoming a remark.
    run.Cancelled = nullptr;
    EXPECT_THROW(run.Run(input, [](TQelClientDataSet&) -> bool { throw std::runtime_error("awaria"); }),
                 std::runtime_error);
}

TEST_F(SampleImport, TheFilterLimitsTheRun)
{
    // The pattern picks the first row and the comparison the third. The row with the bad date is
    // filtered out, so it is neither counted as read nor remarked on.
    QelSetFilterExpression(input, "F1 like 'K%' or F1 = 'Wiśniewska'");
    Run();
    EXPECT_EQ(run.Odczytano(), 2);
    EXPECT_EQ(run.Zapisano(), 2);
    EXPECT_TRUE(remarks.empty());
}

TEST_F(SampleImport, FileRemovedAfterTheRunOnlyWhenTheSchemaSaysSo)
{
    // A second file beside the fixture's own. TearDown does not know about it; the last call of
    // the test deletes it.
    const std::string kept = TempFile("zostaje.csv", kFile);
    TQelImportMapping keep;
    keep.SetSchema("[OGOLNE]\nUSUWANIEPOODCZYCIE=N\n");
    EXPECT_FALSE(QelUsunPlikPoOdczycie(kept, keep));
    EXPECT_TRUE(std::filesystem::exists(kept));
    // The fixture's schema has USUWANIEPOODCZYCIE=T, so the same file is now removed and the
    // function reports it.
    EXPECT_TRUE(QelUsunPlikPoOdczycie(kept, mapping));
    EXPECT_FALSE(std::filesystem::exists(kept));
}

} // namespace
