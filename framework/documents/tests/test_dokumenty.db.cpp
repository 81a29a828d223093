// Document folders on a main and a documents database made by the updater's
// scripts: opening folders by their conditions, making documents, contents
// stored packed and read back, unsafe archives, and editing working files
// in the desktop's program.
#include "dDokumenty.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

using namespace qel;
namespace fs = std::filesystem;

namespace {

test::TempDatabaseOptions Schema(test::DbSchema schema)
{
    test::TempDatabaseOptions options;
    options.schema = schema;
    return options;
}

// Reads in binary mode, so no byte is translated. A file that can't be opened gives "", the same
// as an empty one, so tests that care check existence separately.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before the
// next step reads it.
void WriteAll(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Bytes of every value, NULs and high bytes included.
std::string BinarySample()
{
    // Gives 40 * 256 = 10240 bytes. As 7 is odd, b * 7 modulo 256 takes each byte value once a
    // round, and the round number shifts the sequence: round 0 starts 0, 7, 14 and round 1 starts
    // 1, 8, 15.
    std::string bytes;
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>((b * 7 + round) & 0xFF));
    return bytes;
}

// A zip of stored entries, for archives our packer never makes.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The CRC-32 that zip uses, bit by bit: start with all ones, shift right, complement at the
    // end. The factor 0u - (crc & 1u) is a mask, all ones when the low bit is set and zero
    // otherwise, so the polynomial is applied without a branch. Empty data gives 0.
    auto crc32 = [](const std::string& data) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // Appends the low bytes of v, lowest first, as zip requires: 0x04034b50 in 4 bytes becomes 50
    // 4B 03 04, which is "PK" followed by 3 and 4.
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // Both parts grow in one pass: body takes the local headers with their data, central the
    // directory that points back at them.
    std::string body, central;
    for (const auto& [name, data] : entries) {
        // Taken before the header is appended, as the directory must point at the header's first
        // byte. With "a.txt" holding "pierwszy" as the first entry, the second one starts at 30 +
        // 5 + 8 = 43.
        const std::uint32_t offset = static_cast<std::uint32_t>(body.size());
        const std::uint32_t crc = crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        // The fixed part of a local header, 30 bytes up to the name. Method 0 means stored, which
        // is why the packed and the plain size below are the same number.
        le(body, 0x04034b50, 4); le(body, 20, 2); le(body, 0, 2); le(body, 0, 2); le(body, 0, 2); le(body, 0, 2);
        le(body, crc, 4); le(body, size, 4); le(body, size, 4);
        le(body, static_cast<std::uint32_t>(name.size()), 2); le(body, 0, 2);
        body += name + data;
        // The directory entry repeats the checksum and sizes of the local header; readers may
        // compare the two, so they are written from the same variables.
        le(central, 0x02014b50, 4); le(central, 20, 2); le(central, 20, 2); le(central, 0, 2); le(central, 0, 2);
        le(central, 0, 2); le(central, 0, 2); le(central, crc, 4); le(central, size, 4); le(central, size, 4);
        le(central, static_cast<std::uint32_t>(name.size()), 2); le(central, 0, 2); le(central, 0, 2);
        le(central, 0, 2); le(central, 0, 2); le(central, 0, 4); le(central, offset, 4);
        central += name;
    }
    std::string zip = body + central;
    // The closing record gives the number of entries twice (on this disk and in total), then the
    // directory's size and its offset. The directory follows the body at once, so its offset is
    // body.size().
    le(zip, 0x06054b50, 4); le(zip, 0, 2); le(zip, 0, 2);
    le(zip, static_cast<std::uint32_t>(entries.size()), 2); le(zip, static_cast<std::uint32_t>(entries.size()), 2);
    le(zip, static_cast<std::uint32_t>(central.size()), 4); le(zip, static_cast<std::uint32_t>(body.size()), 4);
    le(zip, 0, 2);
    return zip;
}

// Plays the desktop's program: records the call and edits the file.
class FakeOpener : public DocumentOpener {
public:
    // Runs the whole edit before returning, so the caller finds the file already changed. The
    // result is `starts`, whatever was done to the file.
    bool OpenDocument(const std::string& file, bool readOnly) override
    {
        opened.push_back(file);
        readOnlyFlags.push_back(readOnly);
        // Read before the overwrite below, so it holds what the module put into the working file.
        seen = ReadAll(file);
        if (!newContent.empty()) WriteAll(file, newContent);
        return starts;
    }
    std::vector<std::string> opened;
    std::vector<bool> readOnlyFlags;
    std::string seen;
    // Empty leaves the file as it was given; this fake can't play a program that empties a file.
    std::string newContent;
    // False plays a file that no program could be started for.
    bool starts = true;
};

// Each test gets its own main and documents database with the module over them. The opener and the
// user's answers are process-wide settings, replaced here by scripted ones that the tests keep a
// pointer to.
class Dokumenty : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, Schema(test::DbSchema::Main));
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, Schema(test::DbSchema::Documents));
        // Both callbacks give null: in this set-up there is no shared transaction, which
        // FailedStoreCancelsTheChanges counts on. The test of the session builds its own TdmSystem
        // instead.
        system_ = std::make_unique<TdmSystem>(main_->Db(), [] { return nullptr; }, &docs_->Db(),
                                              [] { return nullptr; });
        dm_ = std::make_unique<TdmDokumenty>(*system_);
        dir_ = fs::path(test::PrivateTempDir()) /
               ("dok_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "robocze");
        // Kept apart from the sample files in dir_, so that a test can ask whether any working
        // file was left by checking that this folder is empty.
        SetDocumentsWorkingFolder((dir_ / "robocze").string());
        opener_ = std::make_shared<FakeOpener>();
        SetDocumentOpener(opener_);
        answers_ = std::make_shared<ScriptedInteraction>();
        // The former interaction is kept, as TearDown has to put it back for the tests that
        // follow.
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        // The module goes first, while its databases and settings are still there.
        dm_.reset();
        SetDocumentOpener(nullptr);
        SetUserInteraction(previous_);
        SetDocumentsWorkingFolder("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Commits in a transaction of its own, so the rows are visible to the module's later reads.
    void Exec(test::TempDatabase& db, const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db.Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Reads in a fresh transaction, so a check sees what was committed and not what the module
    // still holds in its datasets.
    Variant Value(test::TempDatabase& db, const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db.Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, params);
    }
    // A row of the main database. Subject and subject type together say whom the folder concerns:
    // 10 with "C" and 10 with "Z" are different subjects.
    void Folder(int key, int subject, const char* subjectType, const char* kind)
    {
        Exec(*main_, "INSERT INTO TECZKI_DOKUMENTOW (KLUCZ, DOTYCZY, TYPDOTYCZY, TYP, DATA) VALUES (?, ?, ?, ?, ?)",
             {Variant(key), Variant(subject), Variant(subjectType), Variant(kind),
              Variant::FromDateTime(EncodeDate(2026, 1, 1))});
    }
    // A row of the main database, describing a document; its bytes would be in the table of the
    // same name in the documents database, which Content fills.
    void Document(int key, int folder, TDateTime date, int foreignKey, int unit)
    {
        Exec(*main_,
             "INSERT INTO DOKUMENTY_TECZKI (KLUCZ, TECZKA, ZAWARTOSC, DATA, KLUCZ_OBCY, ZAKLAD) "
             "VALUES (?, ?, 'M', ?, ?, ?)",
             {Variant(key), Variant(folder), Variant::FromDateTime(date), Variant(foreignKey), Variant(unit)});
    }
    // The owner (ORYGINAL) is fixed at 1 and the kind at "B". A null zip is stored as NULL, which
    // marks contents kept from before zipping.
    void Content(int key, int lp, const std::string& bytes, const char* zip)
    {
        Exec(*docs_, "INSERT INTO DOKUMENTY_TECZKI (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE, ZIP) VALUES (?, ?, 1, 'B', ?, ?)",
             {Variant(key), Variant(lp), Variant::FromBlob(bytes), zip ? Variant(zip) : Variant()});
    }
    // Walks the dataset to its end and leaves it there, so the former current row is lost.
    std::vector<std::int64_t> DocumentKeys()
    {
        std::vector<std::int64_t> keys;
        // A closed dataset gives the same empty list as an open one without rows; where the
        // difference matters the test asks Active itself.
        if (!dm_->Dokumenty.Active()) return keys;
        for (dm_->Dokumenty.First(); !dm_->Dokumenty.Eof(); dm_->Dokumenty.Next())
            keys.push_back(dm_->Dokumenty.FieldByName("KLUCZ").AsInteger());
        return keys;
    }
    // A patient's folder opened empty, with one new document stored.
    std::int64_t NewStoredDocument(int patient)
    {
        // The order matters: the opening sets the patient, the new document is made for that
        // patient, and the store writes it. Afterwards the new document is the current row, which
        // the tests of editing and scanning build on.
        TQelOpenDataObject conditions;
        conditions.FieldByName("pacjent").SetAsInteger(patient);
        conditions.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(1);
        conditions.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
        dm_->TeczkiOtworz(conditions);
        dm_->UtworzDokumentMedyczny("Teczka pacjenta", false);
        dm_->DokumentyZapisz();
        return dm_->Dokumenty.FieldByName("KLUCZ").AsInteger();
    }
    std::string SampleFile(const std::string& name, const std::string& bytes)
    {
        const fs::path file = dir_ / name;
        WriteAll(file, bytes);
        return file.string();
    }

    std::unique_ptr<test::TempDatabase> main_;
    std::unique_ptr<test::TempDatabase> docs_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TdmDokumenty> dm_;
    fs::path dir_;
    std::shared_ptr<FakeOpener> opener_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(Dokumenty, PatientFoldersOpenByTheirConditions)
{
    // Folder 1 is the one sought; each of the others differs from it in a single respect, so a
    // condition left out of the query would bring in a second folder.
    Folder(1, 10, "C", "M");
    Folder(2, 10, "C", "F");   // another kind of the same patient
    Folder(3, 11, "C", "M");   // another patient
    Folder(4, 10, "Z", "M");   // a firm with the patient's number
    Document(100, 1, EncodeDate(2026, 1, 5), 7, 1);
    Document(101, 1, EncodeDate(2026, 2, 10) + EncodeTime(8, 0, 0, 0), 8, 2);
    Document(102, 1, EncodeDate(2026, 2, 10) + EncodeTime(14, 30, 0, 0), 7, 1);
    Document(103, 1, EncodeDate(2026, 2, 11), 7, 1);
    Document(200, 2, EncodeDate(2026, 1, 6), 7, 1);
    Document(300, 3, EncodeDate(2026, 1, 7), 7, 1);
    Document(400, 4, EncodeDate(2026, 1, 8), 7, 1);

    struct Case {
        const char* name;
        int mode;
        int foreignKey;
        bool onlyUnit;
        TDateTime from, to;
        std::vector<std::int64_t> keys;
    };
    // Mode 1 takes all documents, 0 those of the foreign key, 2 those of the date range. Foreign
    // key 7 is on 100, 102 and 103, and unit 2 on 101 alone. The range of 10 February takes 08:00
    // and 14:30 of that day but not 103, dated midnight of the 11th, so the end date counts as a
    // whole day.
    const Case cases[] = {
        {"all", 1, 0, false, 0, 0, {100, 101, 102, 103}},
        {"foreign key", 0, 7, false, 0, 0, {100, 102, 103}},
        {"foreign key of no document", 0, 99, false, 0, 0, {}},
        {"only the unit", 1, 0, true, 0, 0, {101}},
        {"one day, late hours included", 2, 0, false, EncodeDate(2026, 2, 10), EncodeDate(2026, 2, 10), {101, 102}},
        {"January", 2, 0, false, EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31), {100}},
    };
    for (const auto& c : cases) {
        TQelOpenDataObject conditions;
        conditions.FieldByName("pacjent").SetAsInteger(10);
        // Set in every case, yet it narrows the result only together with
        // TylkoDokumentyBiezacegoZakladu: "all" still returns documents of unit 1.
        conditions.FieldByName("zaklad").SetAsInteger(2);
        conditions.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(c.mode);
        conditions.FieldByName("Klucz_obcyDokumentowPacjenta").SetAsInteger(c.foreignKey);
        conditions.FieldByName("TylkoDokumentyBiezacegoZakladu").SetAsBoolean(c.onlyUnit);
        conditions.FieldByName("DataOdDokumentowPacjenta").SetAsDateTime(c.from);
        conditions.FieldByName("DataDoDokumentowPacjenta").SetAsDateTime(c.to);
        dm_->TeczkiOtworz(conditions);
        ASSERT_EQ(dm_->Teczki.RecordCount(), 1) << c.name;
        EXPECT_EQ(dm_->Teczki.FieldByName("KLUCZ").AsInteger(), 1) << c.name;
        EXPECT_EQ(DocumentKeys(), c.keys) << c.name;
        if (!c.keys.empty()) {
            // Opened again because DocumentKeys has left the dataset past its last row.
            dm_->TeczkiOtworz(conditions);
            EXPECT_EQ(dm_->Dokumenty.FieldByName("KLUCZ").AsInteger(), c.keys.back()) << c.name << ": last is current";
        }
    }

    // The overload by kind, subject type and subject.
    struct KindCase { const char* kind; const char* subjectType; int subject; std::int64_t folder; std::vector<std::int64_t> keys; };
    // Each case changes one or two parts of the key and must land in its own folder: patient 10
    // has folder 2 of kind "F", while the firm numbered 10 has folder 4.
    const KindCase kinds[] = {
        {"F", "C", 10, 2, {200}},
        {"M", "Z", 10, 4, {400}},
        {"M", "C", 11, 3, {300}},
    };
    for (const auto& k : kinds) {
        dm_->TeczkiOtworz(k.kind, k.subjectType, k.subject);
        ASSERT_EQ(dm_->Teczki.RecordCount(), 1) << k.kind << k.subjectType;
        EXPECT_EQ(dm_->Teczki.FieldByName("KLUCZ").AsInteger(), k.folder);
        EXPECT_EQ(DocumentKeys(), k.keys);
    }
}

TEST_F(Dokumenty, PatientWithoutFolder)
{
    TQelOpenDataObject conditions;
    conditions.FieldByName("pacjent").SetAsInteger(55);
    conditions.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(1);
    dm_->TeczkiOtworz(conditions);
    EXPECT_TRUE(dm_->Teczki.IsEmpty());
    // Without a folder the documents stay closed, not merely empty, so a caller must ask Active
    // before reading them.
    EXPECT_FALSE(dm_->Dokumenty.Active());

    // With this condition the documents are opened empty although no folder exists, which gives a
    // first document a place to be appended.
    conditions.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
    dm_->TeczkiOtworz(conditions);
    ASSERT_TRUE(dm_->Dokumenty.Active());
    EXPECT_TRUE(dm_->Dokumenty.IsEmpty());
}

// The first store writes the folder along with the document; the second finds it and adds only a
// document. That is why the folder keeps the first description and "inny opis" is not in it.
TEST_F(Dokumenty, NewMedicalDocumentMakesTheFolderOnce)
{
    TQelOpenDataObject conditions;
    conditions.FieldByName("pacjent").SetAsInteger(21);
    conditions.FieldByName("zaklad").SetAsInteger(3);
    conditions.FieldByName("Klucz_obcyDokumentowPacjenta").SetAsInteger(77);
    conditions.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(0);
    conditions.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
    dm_->TeczkiOtworz(conditions);
    dm_->UtworzDokumentMedyczny("Dokumentacja medyczna", false);
    dm_->DokumentyZapisz();
    dm_->UtworzDokumentMedyczny("inny opis", false);
    dm_->DokumentyZapisz();

    EXPECT_EQ(Value(*main_, "SELECT COUNT(*) FROM TECZKI_DOKUMENTOW WHERE DOTYCZY = 21").AsInteger(), 1);
    // Three columns in one comparison: "M", "C" and the description. In SQL a NULL in any of them
    // makes the whole value NULL, so a column left unset fails too.
    EXPECT_EQ(Value(*main_, "SELECT TYP || TYPDOTYCZY || OPIS FROM TECZKI_DOKUMENTOW WHERE DOTYCZY = 21").AsString(),
              "MCDokumentacja medyczna");
    // The cast drops the time of day, so the difference is in whole days and 0 means today.
    EXPECT_EQ(Value(*main_, "SELECT CAST(DATA AS DATE) - CURRENT_DATE FROM TECZKI_DOKUMENTOW WHERE DOTYCZY = 21")
                  .AsInteger(),
              0);
    // Counts 2 only if both documents have all the listed values: the foreign key and unit from
    // the conditions, the rest from the module's defaults, "INN" being the kind when none is asked
    // for.
    EXPECT_EQ(Value(*main_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI D JOIN TECZKI_DOKUMENTOW T ON T.KLUCZ = D.TECZKA "
                            "WHERE T.DOTYCZY = 21 AND D.ZAWARTOSC = 'M' AND D.SKAD = 'R' AND D.PODRODZAJ = 'INN' "
                            "AND D.KLUCZ_OBCY = 77 AND D.ZAKLAD = 3 AND CAST(D.DATA AS DATE) = CURRENT_DATE")
                  .AsInteger(),
              2);

    // Reopened, both are there under the foreign key of the visit.
    dm_->TeczkiOtworz(conditions);
    EXPECT_EQ(DocumentKeys().size(), 2u);

    // The kind asked for comes from the windows.
    dm_->WybierzRodzaj = [] { return std::string("SKN"); };
    // True asks WybierzRodzaj for the kind, and its answer replaces the default "INN".
    dm_->UtworzDokumentMedyczny("", true);
    EXPECT_EQ(dm_->Dokumenty.FieldByName("PODRODZAJ").AsString(), "SKN");
    // Drops the unsaved document, so the count below speaks of the refused one alone.
    dm_->DokumentyAnuluj();
    dm_->WybierzRodzaj = [] { return std::string(); };
    // An empty answer means the user gave up: the call ends with SilentAbort and leaves no
    // half-made row in the dataset.
    EXPECT_THROW(dm_->UtworzDokumentMedyczny("", true), SilentAbort);
    EXPECT_EQ(dm_->Dokumenty.RecordCount(), 2);
}

// Nothing was opened with TeczkiOtworz, so there is no subject to make a folder for and the call
// is refused.
TEST_F(Dokumenty, NoDocumentWithoutAnOpenedSubject)
{
    EXPECT_THROW(dm_->UtworzDokumentMedyczny("x", false), Error);
}

TEST_F(Dokumenty, FailedStoreCancelsTheChanges)
{
    // One good document first, so that the checks can tell cancelling the failed row from losing
    // all rows.
    NewStoredDocument(30);
    dm_->UtworzDokumentMedyczny("", false);
    // Longer than the column: the server refuses the row.
    dm_->Dokumenty.Edit();
    dm_->Dokumenty.FieldByName("NUMER").SetAsString(std::string(60, '9'));
    // Post leaves the row in the dataset only; the server sees it, and refuses it, in
    // DokumentyZapisz.
    dm_->Dokumenty.Post();
    EXPECT_THROW(dm_->DokumentyZapisz(), std::exception);
    // The refused row is gone from the dataset as well; left there, it would be sent again and
    // fail with the next store.
    EXPECT_EQ(dm_->Dokumenty.ChangeCount(), 0);
    EXPECT_EQ(dm_->Dokumenty.RecordCount(), 1);
    EXPECT_EQ(Value(*main_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 1);
    // Without a shared transaction the folder stays stored: the module reads it again.
    EXPECT_EQ(dm_->Teczki.RecordCount(), 1);
    EXPECT_EQ(dm_->Teczki.ChangeCount(), 0);
}

TEST_F(Dokumenty, FailedStoreInTheSessionLeavesNoFolderBehind)
{
    // The fixture's module isn't used here; the test builds another one over a session connected
    // to the same main database.
    dm_.reset();
    // Declared in the order session, system, module, so that destruction runs the other way and
    // the module goes first.
    TdmDataBase session;
    session.Connect(main_->Options());
    TdmSystem system(session);
    TdmDokumenty dm(system);
    TQelOpenDataObject conditions;
    conditions.FieldByName("pacjent").SetAsInteger(33);
    conditions.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(1);
    conditions.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
    dm.TeczkiOtworz(conditions);
    // Patient 33 has no folder yet, so this store has two rows to write, the folder and then its
    // document, and the second one fails.
    dm.UtworzDokumentMedyczny("Teczka", false);
    dm.Dokumenty.Edit();
    dm.Dokumenty.FieldByName("NUMER").SetAsString(std::string(60, '9'));
    dm.Dokumenty.Post();
    EXPECT_THROW(dm.DokumentyZapisz(), std::exception);
    // The folder went back with its document, and the module knows it.
    EXPECT_EQ(Value(*main_, "SELECT COUNT(*) FROM TECZKI_DOKUMENTOW WHERE DOTYCZY = 33").AsInteger(), 0);
    EXPECT_TRUE(dm.Teczki.IsEmpty());

    // Needs the module to have forgotten the folder that was rolled back. Were its key still in
    // use, no new folder would be written and the join below would find nothing.
    dm.UtworzDokumentMedyczny("Teczka", false);
    dm.DokumentyZapisz();
    EXPECT_EQ(Value(*main_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI D JOIN TECZKI_DOKUMENTOW T ON T.KLUCZ = D.TECZKA "
                            "WHERE T.DOTYCZY = 33")
                  .AsInteger(),
              1);
}

TEST_F(Dokumenty, StoredDocumentComesBackByteIdentical)
{
    const std::int64_t doc = NewStoredDocument(40);
    const std::string bytes = BinarySample();
    const std::string file = SampleFile("Wynik badania.pdf", bytes);

    // Key 0 asks for a new key, which is returned. The empty kind is worked out from the file
    // name: ".pdf" gives "P", and ".odt" further down gives "O".
    const std::int64_t key = dm_->UtworzDaneDokumentu(0, doc, true, true, true, file, "");
    ASSERT_GT(key, 0);
    EXPECT_EQ(Value(*docs_, "SELECT ORYGINAL FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(key)}).AsInteger(), doc);
    // Reads as "Z" for zipped, "P" for the kind, item 1, then the file's name without its folder.
    EXPECT_EQ(Value(*docs_, "SELECT ZIP || ZAWARTOSC || LP || OPIS FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?",
                    {Variant(key)})
                  .AsString(),
              "ZP1Wynik badania.pdf");
    // Kept packed as a one-file zip.
    const std::string stored =
        Value(*docs_, "SELECT DANE FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(key)}).AsString();
    // Asserted, as the next line dereferences the optional.
    ASSERT_TRUE(UnpackSingleEntry(stored).has_value());
    EXPECT_EQ(*UnpackSingleEntry(stored), bytes);
    // Reopened by the owner.
    EXPECT_EQ(dm_->Dane.FieldByName("ORYGINAL").AsInteger(), doc);

    const fs::path back = dir_ / "odczyt.pdf";
    dm_->PobierzDaneDokumentu(key, 0, back.string());
    EXPECT_EQ(ReadAll(back), bytes);

    // The same key again: the next item, with the full path as description.
    const std::string second = SampleFile("druga.odt", "wersja 2");
    // A key that exists is kept and returned; the bytes go in as item 2 beside item 1 instead of
    // replacing it.
    EXPECT_EQ(dm_->UtworzDaneDokumentu(key, doc, false, true, false, second, ""), key);
    EXPECT_EQ(Value(*docs_, "SELECT OPIS FROM DOKUMENTY_TECZKI WHERE KLUCZ = ? AND LP = 2", {Variant(key)}).AsString(),
              second);
    EXPECT_EQ(Value(*docs_, "SELECT ZAWARTOSC FROM DOKUMENTY_TECZKI WHERE KLUCZ = ? AND LP = 2", {Variant(key)})
                  .AsString(),
              "O");
    // Item 0 stands for the latest one, here 2. Asking for 1 below shows that the older version
    // can still be read.
    dm_->PobierzDaneDokumentu(key, 0, back.string());
    EXPECT_EQ(ReadAll(back), "wersja 2");
    dm_->PobierzDaneDokumentu(key, 1, back.string());
    EXPECT_EQ(ReadAll(back), bytes);
}

TEST_F(Dokumenty, MissingFileStoresNothing)
{
    const std::int64_t doc = NewStoredDocument(41);
    // The kind is given as "P", so the 0 returned is due to the file and not to an unknown kind.
    // Callers must check for 0, since no error is thrown.
    EXPECT_EQ(dm_->UtworzDaneDokumentu(0, doc, true, true, false, (dir_ / "brak.pdf").string(), "P"), 0);
    EXPECT_EQ(dm_->UtworzDaneDokumentu(0, doc, true, true, false, dir_.string(), "P"), 0);   // a folder
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 0);
}

TEST_F(Dokumenty, UnknownKeyIsReported)
{
    // Caught by hand instead of with EXPECT_THROW because the message is checked too.
    try {
        dm_->OtworzDaneDokumentu(987654, true);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak dokumentu w bazie danych");
    }
    // With false the same missing key is an answer, not an error.
    EXPECT_FALSE(dm_->OtworzDaneDokumentu(987654, false));
    EXPECT_THROW(dm_->PobierzDaneDokumentu(987654, 0, (dir_ / "x").string()), Error);
    EXPECT_FALSE(fs::exists(dir_ / "x"));
    // A known key without that item.
    Content(5, 1, PackBytes("a.txt", "a"), "Z");
    // Key 5 exists but holds item 1 only; asking for item 2 is refused and doesn't fall back to
    // the latest.
    EXPECT_THROW(dm_->PobierzDaneDokumentu(5, 2, (dir_ / "x").string()), Error);
}

TEST_F(Dokumenty, ArchivesOfContents)
{
    const std::string twoEntries = StoredZip({{"a.txt", "pierwszy"}, {"b.txt", "drugi"}});
    // Makes sure the hand-made archive is recognised at all. Otherwise the two-entry case could
    // pass as "no archive", which has the same message.
    ASSERT_TRUE(IsZipArchive(twoEntries));
    const fs::path out = dir_ / "wynik.bin";
    struct Case {
        const char* name;
        std::string stored;
        const char* zip;
        const char* error;       // nullptr: the file gets `expected`
        std::string expected;
    };
    // The mark "Z" demands an archive of exactly one entry, and anything else is an error. Without
    // the mark the bytes decide: a one-entry archive is unpacked, while two entries or plain bytes
    // are written as they are.
    const Case cases[] = {
        {"zipped, two entries", twoEntries, "Z", "Brak lub więcej niż 1 plików w archiwum", ""},
        {"zipped, no archive", "zwykły tekst", "Z", "Brak lub więcej niż 1 plików w archiwum", ""},
        {"zipped, one entry", PackBytes("a.txt", "jeden"), "Z", nullptr, "jeden"},
        {"before zipping, one entry", PackBytes("a.txt", "jeden"), nullptr, nullptr, "jeden"},
        {"before zipping, two entries stay the archive", twoEntries, nullptr, nullptr, twoEntries},
        {"before zipping, plain bytes", "zwykły tekst", nullptr, nullptr, "zwykły tekst"},
    };
    int key = 1000;
    for (const auto& c : cases) {
        // A key of its own for each case, 1001 to 1006; under one key the contents would be items
        // of the same document.
        ++key;
        Content(key, 1, c.stored, c.zip);
        // Clears the previous case's result, so a file found afterwards was written by this case.
        fs::remove(out);
        if (c.error) {
            try {
                dm_->PobierzDaneDokumentu(key, 0, out.string());
                // Records the failure and goes on, so the remaining cases still run.
                ADD_FAILURE() << c.name << ": no error";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), c.error) << c.name;
            }
            EXPECT_FALSE(fs::exists(out)) << c.name;
        } else {
            dm_->PobierzDaneDokumentu(key, 0, out.string());
            EXPECT_EQ(ReadAll(out), c.expected) << c.name;
        }
    }
}

TEST_F(Dokumenty, EntryNamesNeverChooseWhereTheFileGoes)
{
    // Two levels deep, so that names climbing out would still land inside the test's folder: from
    // here "../x" and "a/../../x" lead to a/x, and "../../x" to x in dir_. Both places are checked
    // below.
    const fs::path inner = dir_ / "a" / "b";
    fs::create_directories(inner);
    int key = 2000;
    for (const char* name : {"../x", "../../x", "/tmp/x", "a/../../x"}) {
        ++key;
        Content(key, 1, PackBytes(name, "zawartość"), "Z");
        const fs::path target = inner / "cel.txt";
        dm_->PobierzDaneDokumentu(key, 0, target.string());
        EXPECT_EQ(ReadAll(target), "zawartość") << name;
        EXPECT_FALSE(fs::exists(dir_ / "a" / "x")) << name;
        EXPECT_FALSE(fs::exists(dir_ / "x")) << name;
    }
    // The target is the one file there, so no entry was also unpacked under its own name. All four
    // rounds wrote to it, which shows that an existing regular file may be replaced.
    EXPECT_EQ(std::distance(fs::directory_iterator(inner), fs::directory_iterator{}), 1);
}

TEST_F(Dokumenty, ContentsAreWrittenOverNoLink)
{
    Content(3000, 1, PackBytes("a.txt", "dane"), "Z");
    const fs::path victim = dir_ / "cudzy.txt";
    WriteAll(victim, "nie ruszać");
    const fs::path link = dir_ / "link.txt";
    fs::create_symlink(victim, link);
    // Writing through the link would change the file it points at, so a link as the target is an
    // error even though a regular file is not.
    EXPECT_THROW(dm_->PobierzDaneDokumentu(3000, 0, link.string()), Error);
    EXPECT_EQ(ReadAll(victim), "nie ruszać");
}

TEST_F(Dokumenty, DeletingDocumentsAndContents)
{
    const std::int64_t doc = NewStoredDocument(50);
    // Two contents with separate keys but the same owner, so deleting by key and deleting by owner
    // can be told apart.
    const std::int64_t k1 = dm_->UtworzDaneDokumentu(0, doc, true, true, false, SampleFile("a.pdf", "a"), "");
    const std::int64_t k2 = dm_->UtworzDaneDokumentu(0, doc, true, true, false, SampleFile("b.pdf", "b"), "");
    Content(9999, 1, "cudzy", nullptr);   // owner 1: not this document

    // DaneUsun deletes the content opened last, so k2 has to be opened first; k1 of the same
    // document stays.
    dm_->OtworzDaneDokumentu(k2, true);
    dm_->DaneUsun();
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(k2)}).AsInteger(), 0);
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(k1)}).AsInteger(), 1);

    // DokumentyUsun works on the current row, hence the search first.
    ASSERT_TRUE(dm_->Dokumenty.Locate("KLUCZ", {Variant(doc)}));
    dm_->DokumentyUsun();
    EXPECT_EQ(Value(*main_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(doc)}).AsInteger(), 0);
    // The two tables are in different databases, so the contents are found by ORYGINAL: k1 goes
    // with its document, and 9999 is the one row left.
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE ORYGINAL = ?", {Variant(doc)}).AsInteger(), 0);
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 1);
}

TEST_F(Dokumenty, EditedDocumentIsStoredOnConfirmation)
{
    const std::int64_t doc = NewStoredDocument(60);
    const std::int64_t key = dm_->UtworzDaneDokumentu(0, doc, true, true, false, SampleFile("opis.odt", "stary"), "");
    dm_->TeczkiOtworz("M", "C", 60);
    ASSERT_TRUE(dm_->Dokumenty.Locate("KLUCZ", {Variant(doc)}));
    dm_->Dokumenty.Edit();
    // Links the document to its contents; EdytujDokument below is expected to add its new item
    // under this key.
    dm_->Dokumenty.FieldByName("KLUCZ_DOKUMENTU").SetAsInteger(key);
    dm_->DokumentyZapisz();

    struct Case {
        const char* name;
        bool saveRight;
        bool answer;
        bool stored;
    };
    // The program changes the file in all three cases, so what is stored depends on the right to
    // save and on the answer, not on the change.
    const Case cases[] = {
        {"confirmed", true, true, true},
        {"declined", true, false, false},
        {"read-only", false, true, false},
    };
    // Starts with the stored "stary": the confirmed edit makes it 2, and the declined and
    // read-only rounds leave it at 2.
    int items = 1;
    for (const auto& c : cases) {
        // A new script for each case, so the questions counted below belong to this round. The
        // read-only round has an answer ready but must not ask.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{c.answer});
        SetUserInteraction(answers_);
        opener_->newContent = std::string("nowy ") + c.name;
        opener_->opened.clear();
        opener_->readOnlyFlags.clear();
        ASSERT_TRUE(dm_->Dokumenty.Locate("KLUCZ", {Variant(doc)}));
        dm_->EdytujDokument(c.saveRight);

        // Asserted, as the first call is read right below.
        ASSERT_EQ(opener_->opened.size(), 1u) << c.name;
        const std::string working = opener_->opened[0];
        EXPECT_EQ(fs::path(working).parent_path(), dir_ / "robocze") << c.name;
        EXPECT_EQ(working.substr(working.size() - 4), ".odt") << c.name;
        EXPECT_EQ(opener_->readOnlyFlags[0], !c.saveRight) << c.name;
        EXPECT_EQ(answers_->questions.size(), c.saveRight ? 1u : 0u) << c.name;
        if (c.saveRight) {
            EXPECT_EQ(answers_->questions[0], "Zakończ edycję dokumentu") << c.name;
        }
        // The working copy is removed however the round ended, declined and read-only included.
        EXPECT_FALSE(fs::exists(working)) << c.name << ": the working file is gone";
        if (c.stored) ++items;
        EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(key)}).AsInteger(),
                  items)
            << c.name;
        EXPECT_EQ(dm_->SesjaOpenOffice, false);
    }
    // The first round saw the stored text; the latest item is the confirmed edit.
    const fs::path back = dir_ / "po.odt";
    // Item 0 is the latest, so the text of the confirmed round proves that neither later round
    // added one.
    dm_->PobierzDaneDokumentu(key, 0, back.string());
    EXPECT_EQ(ReadAll(back), "nowy confirmed");
    EXPECT_EQ(Value(*main_, "SELECT KLUCZ_DOKUMENTU FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(doc)}).AsInteger(),
              key);
}

TEST_F(Dokumenty, NewOfficeDocumentAndMissingProgram)
{
    const std::int64_t doc = NewStoredDocument(61);
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    opener_->newContent = "treść nowego dokumentu";
    // Works on the current document, the one just stored. The program gets an empty file, which
    // the check of `seen` shows.
    dm_->NowyDokumentOO();
    ASSERT_EQ(opener_->opened.size(), 1u);
    EXPECT_EQ(opener_->seen, "");
    // Storing the contents also writes their key and kind back to the document's row in the main
    // database.
    const std::int64_t key =
        Value(*main_, "SELECT KLUCZ_DOKUMENTU FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(doc)}).AsInteger();
    ASSERT_GT(key, 0);
    EXPECT_EQ(Value(*main_, "SELECT ZAWARTOSC FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(doc)}).AsString(), "O");
    const fs::path back = dir_ / "nowy.odt";
    dm_->PobierzDaneDokumentu(key, 0, back.string());
    EXPECT_EQ(ReadAll(back), "treść nowego dokumentu");

    // Left empty by the program: nothing to store.
    opener_->newContent.clear();
    // The answer is again yes, so it is the empty file and not a refusal that keeps the count at
    // 1.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    dm_->NowyDokumentWorda();
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 1);

    // No program for the file: an error, and no working file left behind.
    opener_->starts = false;
    EXPECT_THROW(dm_->NowyDokumentWorda(), Error);
    EXPECT_TRUE(fs::is_empty(dir_ / "robocze"));
    // Having no opener at all ends the same way as a program that doesn't start: an error, and the
    // working file is removed.
    SetDocumentOpener(nullptr);
    EXPECT_THROW(dm_->NowyDokumentOO(), Error);
    EXPECT_TRUE(fs::is_empty(dir_ / "robocze"));
}

TEST_F(Dokumenty, OpeningWithoutStoringWhileADocumentOpens)
{
    const std::int64_t doc = NewStoredDocument(62);
    (void)doc;
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    opener_->newContent = "zmiana";
    // While this flag is set the edit isn't stored, although the file was changed and the answer
    // would be yes. The working file is still removed.
    dm_->OtwieranieDokumentu = true;
    dm_->NowyDokumentWorda();
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 0);
    EXPECT_TRUE(fs::is_empty(dir_ / "robocze"));
}

TEST_F(Dokumenty, ScannedFilesAndFinishedPrintouts)
{
    const std::int64_t doc = NewStoredDocument(70);
    // The middle file doesn't exist. It must be skipped without stopping the list, so skan2.jpg
    // after it is still stored.
    dm_->FWykazPlikow = {SampleFile("skan1.png", "obraz 1"), (dir_ / "zniknal.png").string(),
                         SampleFile("skan2.jpg", "obraz 2")};
    const std::int64_t first = dm_->ZapiszWykazPlikow();
    ASSERT_GT(first, 0);
    // Kind and name of each content in the order of their keys: "1" for the png and "G" for the
    // jpg, with nothing for the missing file.
    EXPECT_EQ(Value(*docs_, "SELECT LIST(ZAWARTOSC || OPIS, ',') FROM (SELECT ZAWARTOSC, OPIS FROM DOKUMENTY_TECZKI "
                            "WHERE ORYGINAL = ? ORDER BY KLUCZ)",
                    {Variant(doc)})
                  .AsString(),
              "1skan1.png,Gskan2.jpg");
    EXPECT_EQ(Value(*docs_, "SELECT MIN(KLUCZ) FROM DOKUMENTY_TECZKI WHERE ORYGINAL = ?", {Variant(doc)}).AsInteger(),
              first);
    // Removes the files from the disk as well as from the list; the missing one in the middle
    // doesn't keep skan2.jpg from being deleted.
    dm_->UsunWykazPlikow();
    EXPECT_TRUE(dm_->FWykazPlikow.empty());
    EXPECT_FALSE(fs::exists(dir_ / "skan1.png"));
    EXPECT_FALSE(fs::exists(dir_ / "skan2.jpg"));

    // A printout's PDF becomes a document of another patient's new folder.
    TQelOpenDataObject conditions;
    conditions.FieldByName("pacjent").SetAsInteger(71);
    conditions.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(1);
    conditions.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
    dm_->TeczkiOtworz(conditions);
    const std::string pdf = BinarySample();
    // One call makes the folder, the document and its contents, and returns the key of the
    // contents, the same one the document's row holds in KLUCZ_DOKUMENTU. The second argument
    // becomes the document's description.
    const std::int64_t key = dm_->ZapiszPlikJakoDokument(SampleFile("wydruk.pdf", pdf), "Karta informacyjna", "Teczka");
    ASSERT_GT(key, 0);
    EXPECT_EQ(Value(*main_, "SELECT D.ZAWARTOSC || D.OPIS FROM DOKUMENTY_TECZKI D JOIN TECZKI_DOKUMENTOW T "
                            "ON T.KLUCZ = D.TECZKA WHERE T.DOTYCZY = 71 AND D.KLUCZ_DOKUMENTU = ?",
                    {Variant(key)})
                  .AsString(),
              "PKarta informacyjna");
    const fs::path back = dir_ / "z_bazy.pdf";
    dm_->PobierzDaneDokumentu(key, 0, back.string());
    EXPECT_EQ(ReadAll(back), pdf);
    // A missing file is an error here, unlike in UtworzDaneDokumentu, which returns 0 for it.
    EXPECT_THROW(dm_->ZapiszPlikJakoDokument((dir_ / "brak.pdf").string(), "x", "x"), Error);
}

} // namespace
