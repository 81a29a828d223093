// A dBase table of 500 000 city codes, a CSV file of 200 000 patients and one
// of 100 000 visits read for an import: memory bounded by their records, the counters moving every
// SkokZapisano stored records, and "Przerwij" during the run rolling every
// written row back, the deletion of the old codes included.
#include "QelCodePages.h"
#include "QelDbfDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelImportMapping.h"
#include "QelImportRun.h"
#include "QelTextDataSet.h"
#include "QelDates.h"
#include "dImportPacjentow.h"
#include "dImportPrzychodni.h"
#include "dKodyTerytorialne.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The unnamed namespace keeps this class apart from classes of the same name in other test
// programs' sources, should they ever be linked together.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// Small enough for the seven digits of KOD: the last code is "0500000".
constexpr int kRecords = 500000;

// Takes the highest resident memory of the process from a line such as "VmHWM:   12345 kB". The
// label is six characters long, stol skips the blanks after it and stops at the unit. Without such
// a line the result is 0.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}
// Tells the Linux kernel to bring the recorded peak down to the present use. Without it a higher
// peak from earlier work, such as building the file, would hide the growth. The unnamed stream
// closes at once, so the write has taken effect on return.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The CSV file read with its header and removed: the growth of the peak
// memory while it was read, in kB.
long ReadCsv(TQelTextDataSet& input, const std::string& path)
{
    input.FileHeader = true;
    ResetPeak();
    // Taken after the reset and before the opening, so that the difference covers the reading
    // alone.
    const long before = PeakKb();
    input.QelOpenCSV(path);
    const long grown = PeakKb() - before;
    // The file goes as soon as it has been read. What the tests look at afterwards comes from the
    // records in the data set.
    std::remove(path.c_str());
    return grown;
}

// A run of the whole file in one transaction, each record through `record`,
// with "Przerwij" pressed while the 1 501st record waits: every record up
// to it stored without a remark, the counter shown every 500.
void RunCancelledAt1500(TdmSystem& system, TQelTextDataSet& input, const std::function<void()>& record)
{
    TQelImportRun run;
    run.SkokZapisano = 500;
    std::vector<std::string> shown, remarks;
    run.OnZapisano = [&](const std::string& t) { shown.push_back(t); };
    run.OnRemark = [&](const std::string& t) { remarks.push_back(t); };
    // Asked while 1500 records are read and the next one waits, so the abort falls between two
    // records and never in the middle of one.
    run.Cancelled = [&] { return run.Odczytano() == 1500; };
    // The abort has to come out of RunTransaction and not be swallowed there, because the
    // exception is what makes the transaction roll back.
    EXPECT_THROW(system.RunTransaction([&] {
                     run.Run(input, [&](TQelClientDataSet&) {
                         record();
                         return true;
                     });
                 }),
                 SilentAbort);
    // The counters tell what the run did, not what the database holds: they stay at 1500 although
    // the rows are gone again.
    EXPECT_EQ(run.Odczytano(), 1500);
    EXPECT_EQ(run.Zapisano(), 1500);
    EXPECT_EQ(remarks, std::vector<std::string>{});
    // The first stored record is shown besides the multiples of 500, so the user sees movement at
    // once.
    EXPECT_EQ(shown, (std::vector<std::string>{"Zapisano : 1", "Zapisano : 500", "Zapisano : 1000",
                                               "Zapisano : 1500"}));
}

// Writes the table and returns its path. The caller deletes the file.
std::string HugeTable()
{
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    // An unset and an empty variable both fall back to the private directory. The chosen pointer
    // is copied into a string within the same expression, while the text it points to still
    // exists.
    const std::string path = std::string(disk && *disk ? disk : test::PrivateTempDir().c_str()) + "/kody.dbf";
    DBFHandle dbf = DBFCreateEx(path.c_str(), "LDID/200");
    // The widths make up the size of the file: 7 + 7 + 40 bytes and one for the deletion flag are
    // 55 a record, or 27.5 MB for 500 000.
    DBFAddField(dbf, "KOD", FTString, 7, 0);
    DBFAddField(dbf, "GMINA", FTString, 7, 0);
    DBFAddField(dbf, "MIASTO", FTString, 40, 0);
    // Converted once, outside the loop, to the code page that the reader is expected to find from
    // the header. The check of MIASTO on the last record would fail if the two differed.
    const std::string miasto = FromUtf8("Miejscowość testowa", kCodePageWindows1250);
    char kod[16];
    for (int i = 0; i < kRecords; ++i) {
        std::snprintf(kod, sizeof kod, "%07d", i + 1);
        DBFWriteStringAttribute(dbf, i, 0, kod);
        DBFWriteStringAttribute(dbf, i, 1, "1465011");
        DBFWriteStringAttribute(dbf, i, 2, miasto.c_str());
    }
    DBFClose(dbf);
    return path;
}

// The whole table as one text, for instance "9999999 STARE". LIST gives null for an empty table,
// which becomes "". The 3000 cancelled rows would need some 84 000 characters, so if they had
// stayed the cast to 4000 would fail rather than cut the list.
std::string Codes(test::TempDatabase& db)
{
    Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
    const Variant v = QueryValue(tr, "SELECT CAST(LIST(TRIM(KOD_MIASTA) || ' ' || TRIM(MIASTO), '|') AS "
                                     "VARCHAR(4000)) FROM KODY_MIAST");
    tr.Commit();
    return v.IsNull() ? std::string() : v.AsString();
}

} // namespace

TEST(ImportDuzegoPliku, AHugeTableIsReadWithinItsRecordsAndACancelRollsEverythingBack)
{
    const std::string path = HugeTable();
    TQelDbfDataSet input;
    ResetPeak();
    const long before = PeakKb();
    input.QelOpenDBF(path);
    const long grown = PeakKb() - before;
    std::remove(path.c_str());
    // Ends the test here if records are missing, since both the memory bound and the look at the
    // last record count on the full number.
    ASSERT_EQ(input.RecordCount(), kRecords);
    // The file is 27.5 MB; the records, three short texts each, stay under
    // 400 bytes apiece, so nothing of the file is held besides them.
    EXPECT_LT(grown, kRecords * 400L / 1024) << grown << " kB";
    std::printf("peak growth reading %d records: %ld kB\n", kRecords, grown);
    // The last record proves that the file was read to its end and that its letters were decoded.
    input.Last();
    EXPECT_EQ(input.FieldByName("KOD").AsString(), "0500000");
    EXPECT_EQ(input.FieldByName("MIASTO").AsString(), "Miejscowość testowa");

    test::TempDatabase db;
    {
        // The old code is committed before the import begins. Rolling back the import can
        // therefore bring it back but not remove it.
        Transaction tr(db.Db());
        ExecuteSql(tr, "INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('9999999', '1465011', 'STARE')");
        tr.Commit();
    }
    TdmSystem system(db.Db(), {});
    TdmKodyTerytorialne kody(system);
    TQelImportMapping mapping;
    // The mapping keeps a pointer to the input, so the data set has to live as long as the mapping
    // is used.
    mapping.PlikImportu = &input;
    // Each line reads target=source: the column of KODY_MIAST on the left, the field of the dBase
    // table on the right.
    mapping.SetSchema("[POLACZENIA]\nKOD_MIASTA=KOD\nKOD_GMINY=GMINA\nMIASTO=MIASTO\n");
    const std::vector<std::string> targets{"KOD_MIASTA", "KOD_GMINY", "MIASTO"};

    TQelImportRun run;
    run.SkokZapisano = 1000;
    std::vector<std::string> shown;
    run.OnZapisano = [&](const std::string& t) { shown.push_back(t); };
    // "Przerwij" pressed while the 3 001st record waits.
    run.Cancelled = [&] { return run.Odczytano() == 3000; };
    EXPECT_THROW(system.RunTransaction([&] {
                     // The deletion happens inside the same transaction as the inserts. Were it
                     // done beforehand, the cancel would leave the table empty instead of with its
                     // old row.
                     kody.KodyMiastUsunWszystkie();
                     run.Run(input, [&](TQelClientDataSet&) {
                         // Append must come first, because the mapping fills the current record of
                         // the target, and only then is that record stored.
                         kody.KodyMiast.Append();
                         mapping.PrzepiszWgSchematu(kody.KodyMiast, targets);
                         kody.KodyMiastZapiszBiezacy();
                         return true;
                     });
                 }),
                 SilentAbort);
    EXPECT_EQ(run.Odczytano(), 3000);
    EXPECT_EQ(run.Zapisano(), 3000);
    EXPECT_EQ(shown, (std::vector<std::string>{"Zapisano : 1", "Zapisano : 1000", "Zapisano : 2000",
                                               "Zapisano : 3000"}));
    // Both halves of the rollback in one comparison: the deleted row is back and none of the 3000
    // new ones is left.
    EXPECT_EQ(Codes(db), "9999999 STARE");
}

TEST(ImportDuzegoPliku, AHugeFileOfPatientsIsReadWithinItsRecordsAndACancelKeepsNoneOfThem)
{
    constexpr int kPatients = 200000;
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    const std::string path = std::string(disk && *disk ? disk : test::PrivateTempDir().c_str()) + "/pacjenci.csv";
    {
        std::ofstream f(path, std::ios::binary);
        f << "NAZWISKO;IMIE;NUMER;MIASTO;TELEFON;KIER\n";
        char line[160];
        for (int i = 1; i <= kPatients; ++i) {
            // The number goes into the surname, the patient number and the telephone, so no two
            // records look like the same person. Patient 1500 gets DZ-001500 and 600001500.
            std::snprintf(line, sizeof line, "Łęcka-%06d;Żaneta;DZ-%06d;Kraków;6%08d;12\n", i, i, i);
            f << line;
        }
    }
    TQelTextDataSet input;
    const long grown = ReadCsv(input, path);
    ASSERT_EQ(input.RecordCount(), kPatients);
    // The file is 11 MB; the records, six short texts each, stay under
    // 600 bytes apiece, so nothing of the file is held besides them.
    EXPECT_LT(grown, kPatients * 600L / 1024) << grown << " kB";
    std::printf("peak growth reading %d patients: %ld kB\n", kPatients, grown);
    input.Last();
    // The fields go by position, F0 for the first column, although the file has a header. The
    // schema below uses the same names.
    EXPECT_EQ(input.FieldByName("F0").AsString(), "Łęcka-200000");
    EXPECT_EQ(input.FieldByName("F2").AsString(), "DZ-200000");

    test::TempDatabase db;
    TdmSystem system(db.Db(), {});
    TImportPacjentow import(system, {}, {}, {});
    TQelImportMapping mapping;
    mapping.PlikImportu = &input;
    mapping.SetSchema("[POLACZENIA]\nNAZWISKO=F0\nIMIE=F1\nNUMER=F2\nADRMIEJSCOWOSC=F3\nTELEFONY=F4\nKIERUNKOWY=F5\n");
    import.Przygotuj(mapping, {"NAZWISKO", "IMIE", "NUMER", "ADRMIEJSCOWOSC", "TELEFONY", "KIERUNKOWY"}, false,
                     false, {});
    // The patients are imported through the mapping handed over beforehand, so the record routine
    // needs no arguments here.
    RunCancelledAt1500(system, input, [&] { import.Rekord(); });
    Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM PACJENCI WHERE NUMER STARTING WITH 'DZ-'").AsInteger(), 0);
    // The telephones are stored in a table of their own and must vanish with the patients. The
    // 1500 records handled have numbers from 600000001 to 600001500, which the prefix 6000 covers.
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM TELEFONY WHERE TELEFON STARTING WITH '6000'").AsInteger(), 0);
    tr.Commit();
}

TEST(ImportDuzegoPliku, AHugeFileOfVisitsIsReadWithinItsRecordsAndACancelKeepsNoneOfThem)
{
    // 100 visits for each of the 1000 patients.
    constexpr int kVisits = 100000, kPatients = 1000;
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    const std::string path = std::string(disk && *disk ? disk : test::PrivateTempDir().c_str()) + "/wizyty.csv";
    {
        std::ofstream f(path, std::ios::binary);
        f << "NAZWISKO;IMIE;PESEL;NUMER;DATA;LEKARZ\n";
        char line[160];
        // Each patient's visits on days one after another, so none repeats.
        for (int i = 0; i < kVisits; ++i) {
            // Whole division moves the date on by a day after each round of 1000 patients: record
            // 0 is patient 1 on 1 January, record 1000 the same patient on 2 January. The last
            // record is 99 days on, 10 April.
            const std::string dzien = FormatDateTime("yyyy-mm-dd", EncodeDate(2026, 1, 1) + i / kPatients);
            // PESEL stays empty, hence the two semicolons together, and the patient has to be
            // found without it.
            std::snprintf(line, sizeof line, "Wizytowa-%04d;Łucja;;WZ-%04d;%s;L-1\n", i % kPatients + 1,
                          i % kPatients + 1, dzien.c_str());
            f << line;
        }
    }
    TQelTextDataSet input;
    const long grown = ReadCsv(input, path);
    ASSERT_EQ(input.RecordCount(), kVisits);
    // The file is 4.5 MB; the records, six short texts each, stay under
    // 600 bytes apiece, so nothing of the file is held besides them.
    EXPECT_LT(grown, kVisits * 600L / 1024) << grown << " kB";
    std::printf("peak growth reading %d visits: %ld kB\n", kVisits, grown);
    input.Last();
    EXPECT_EQ(input.FieldByName("F0").AsString(), "Wizytowa-1000");
    EXPECT_EQ(input.FieldByName("F4").AsString(), "2026-04-10");

    test::TempDatabase db;
    {
        Transaction tr(db.Db());
        // The keys and numbers here tie in with what follows: 500 goes to UstawDozodor, 120 to the
        // import module, and 'L-1' is the LEKARZ of each line in the file.
        ExecuteSql(tr, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (500, 'Dozodor ogólny', 'P')");
        ExecuteSql(tr, "INSERT INTO OSOBY (KLUCZ, NUMER) VALUES (120, 'L-1')");
        char numer[16];
        for (int i = 1; i <= kPatients; ++i) {
            std::snprintf(numer, sizeof numer, "WZ-%04d", i);
            // The patients get keys 1001 to 2000 and the same NUMER as in the file. Their surname
            // is plain 'Wizytowa', without the number the file adds to it.
            ExecuteSql(tr, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (?, 'Wizytowa', 'Łucja', ?)",
                       {Variant(std::int64_t(1000 + i)), Variant(std::string(numer))});
        }
        tr.Commit();
    }
    TdmSystem system(db.Db(), {});
    TdmImportWizyt wizyty(system, 120);
    wizyty.UstawDozodor(500);
    TQelImportMapping mapping;
    mapping.PlikImportu = &input;
    mapping.SetSchema("[POLACZENIA]\nPC.NAZWISKO=F0\nPC.IMIE=F1\nPC.PESEL=F2\nPC.NUMER=F3\nRC.PRZ_DATA=F4\n"
                      "RC.LEKARZ_ID=F5\n");
    const std::vector<std::string> targets{"PC.NAZWISKO", "PC.IMIE",     "PC.PESEL",
                                           "PC.NUMER",    "RC.PRZ_DATA", "RC.LEKARZ_ID"};
    RunCancelledAt1500(system, input, [&] { wizyty.Rekord(mapping, targets); });
    Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
    // The whole tables can be counted, as the setup above puts no visits or stays into the new
    // database.
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM RUCHPRZYCHODNI").AsInteger(), 0);
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM POBYTY").AsInteger(), 0);
    tr.Commit();
}
