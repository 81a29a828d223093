// Attachments of one owner on a main and a documents database made by the
// updater's scripts: the key made by the first file and reported, numbers
// continued from the highest, the last deleted reported as 0, files handed
// in and scanned, the size refusal; the kinds' views and the rules of
// "Do pliku"; DICOM images rendered; pages read from SANE's test backend.
#include "ObrazDicom.h"
#include "support/PeersDicom.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelZip.h"
#include "SampleDicom.h"
#include "Skaner.h"
#include "Zalaczniki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace qel;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class Zalaczniki : public ::testing::Test {
protected:
    // The order follows who uses whom: both databases exist before the TdmSystem that takes them,
    // that before TdmDokumenty, and the working folder is set before ZalacznikiRozne is made. The
    // result handler is attached before OtworzDane, so a report made on opening would be recorded
    // too.
    void SetUp() override
    {
        test::TempDatabaseOptions m, d;
        m.schema = test::DbSchema::Main;
        d.schema = test::DbSchema::Documents;
        main_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, m);
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, d);
        system_ = std::make_unique<TdmSystem>(main_->Db(), [] { return nullptr; }, &docs_->Db(),
                                              [] { return nullptr; });
        dm_ = std::make_unique<TdmDokumenty>(*system_);
        // The folder carries the running test's name, so tests do not find each other's files. Its
        // subfolder robocze is the working folder, while dir_ itself plays the user's own disk.
        dir_ = fs::path(test::PrivateTempDir()) /
               ("zal_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "robocze");
        SetDocumentsWorkingFolder((dir_ / "robocze").string());
        z_ = std::make_unique<ZalacznikiRozne>(*dm_);
        z_->FOryginal = 501;
        // The key and the emptiness of the data are taken at the moment of the report, not
        // afterwards, so a test can tell what the listener would have seen then.
        z_->FOnSetResult = [this](TQelClientDataSet& dane) {
            reported_.push_back(z_->FKlucz);
            reportedEmpty_.push_back(dane.IsEmpty());
        };
        z_->OtworzDane();
    }
    // z_ goes before dm_, because it was built on it. The system and the databases are left to the
    // fixture's destructor. The working folder setting lives outside the fixture, so it is taken
    // back here before the folder is removed.
    void TearDown() override
    {
        z_.reset();
        dm_.reset();
        SetDocumentsWorkingFolder("");
        // With an error code remove_all does not throw for a file it cannot delete, so cleaning up
        // does not fail a test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir_ / name;
        Write(p, bytes);
        return p.string();
    }
    // Counts in a fresh read-only transaction on the documents database, so only committed rows
    // are seen. The argument is the whole WHERE clause; without one the entire table is counted.
    std::int64_t Count(const std::string& where)
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI " + where).AsInteger();
    }
    // Counts what is left in the working folder; the tests expect 0 once an operation has cleaned
    // up, also after a failed one.
    std::size_t WorkingFiles()
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "robocze"))
            ++n;
        return n;
    }

    // Members are destroyed in reverse order of declaration, so system_ goes before the databases
    // it was given. Keep the databases first.
    std::unique_ptr<test::TempDatabase> main_, docs_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TdmDokumenty> dm_;
    std::unique_ptr<ZalacznikiRozne> z_;
    fs::path dir_;
    // Both vectors grow together, one entry for each report: index 0 is the birth of the key,
    // index 1 the loss of the last attachment.
    std::vector<std::int64_t> reported_;
    std::vector<bool> reportedEmpty_;
};

TEST_F(Zalaczniki, TheFirstFileMakesTheKeyAndReportsItNumbersGoOnAndTheLastDeletedReportsZero)
{
    const std::string a = File("a.png", "PNG-A"), b = File("b.jpg", "JPG-B"), c = File("c.pdf", "%PDF-C");
    z_->Dodaj(a, "1", true);
    ASSERT_GT(z_->FKlucz, 0);
    // One report, and it already carries the new key: FKlucz was set before the handler ran.
    ASSERT_EQ(reported_, std::vector<std::int64_t>{z_->FKlucz});
    const std::int64_t klucz = z_->FKlucz;
    z_->Dodaj(b, "G", true);
    // With false as the last argument no description is stored, so the list below gives paths for
    // numbers 1 and 2 and an empty text for number 3.
    z_->Dodaj(c, "P", false);
    EXPECT_EQ(reported_.size(), 1u) << "only the key's birth is reported";
    const auto wykaz = z_->Wykaz();
    ASSERT_EQ(wykaz.size(), 3u);
    EXPECT_EQ(wykaz[0], std::make_pair(1, a)) << "the full path describes a file from disk";
    EXPECT_EQ(wykaz[1], std::make_pair(2, b));
    EXPECT_EQ(wykaz[2], std::make_pair(3, std::string()));
    EXPECT_EQ(z_->Lp(), 3);
    EXPECT_EQ(z_->Rodzaj(), "P");

    // The numbers go on from the highest, not from the count.
    z_->OtworzDane(2);
    z_->Usun();
    z_->Dodaj(a, "1", false);
    // After number 2 is deleted, 1 and 3 remain. Counting the rows would give 3 again, a
    // duplicate; the highest number plus one gives 4.
    EXPECT_EQ(z_->Lp(), 4);
    // Rows 1, 3 and 4 share the key made by the first file and the owner 501 set in SetUp.
    EXPECT_EQ(Count("WHERE KLUCZ = " + std::to_string(klucz) + " AND ORYGINAL = 501"), 3);

    z_->OtworzDane(3);
    z_->ZapiszOpis("Wynik badania");
    EXPECT_EQ(Count("WHERE OPIS = 'Wynik badania' AND LP = 3"), 1);
    EXPECT_EQ(z_->Lp(), 3) << "the described attachment stays current";

    const std::string out = (dir_ / "out.png").string();
    z_->OtworzDane(1);
    // The round trip: the content is packed when stored, and unpacking attachment 1 must give back
    // exactly the bytes of a.png.
    z_->Rozpakuj(out);
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PNG-A");

    // The loop ends only if Usun makes a remaining attachment current after each deletion. When
    // none is left, the key falls back to 0 and that is reported once, with the data already
    // empty.
    while (z_->JestBiezacy())
        z_->Usun();
    EXPECT_EQ(z_->FKlucz, 0);
    ASSERT_EQ(reported_.size(), 2u);
    EXPECT_EQ(reported_[1], 0);
    EXPECT_TRUE(reportedEmpty_[1]);
    EXPECT_EQ(Count("WHERE ORYGINAL = 501"), 0);
    // With nothing current, a deletion is an error and not a silent no-op.
    EXPECT_THROW(z_->Usun(), Error);
}

TEST_F(Zalaczniki, AFileThatCouldNeverBeReadBackIsRefusedBeforeStoring)
{
    z_->Dodaj(File("a.bmp", "BM"), "B", true);
    // One attachment is stored first, so the refusals below can be checked for leaving both the
    // table and the current position as they were.
    const std::int64_t before = Count("");
    // Beyond the unpacking limit (a sparse file: nothing is written).
    const fs::path big = dir_ / "big.dcm";
    { std::ofstream(big, std::ios::binary); }
    // One byte over the limit is the smallest size that has to be refused.
    fs::resize_file(big, ZipLimits{}.maxEntrySize + 1);
    try {
        z_->Dodaj(big.string(), "D", true);
        FAIL() << "stored";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Plik jest zbyt duży do zapamiętania");
    }
    // Packed beyond the ratio the reader allows.
    const fs::path zeros = dir_ / "blank.bmp";
    { std::ofstream(zeros, std::ios::binary); }
    // resize_file fills the file with zero bytes. 20 MiB of them pack to a tiny fraction of that,
    // so the ratio is what gets this file refused.
    fs::resize_file(zeros, 20 * 1024 * 1024);
    EXPECT_THROW(z_->Dodaj(zeros.string(), "B", true), Error);
    EXPECT_EQ(Count(""), before);
    EXPECT_EQ(z_->Wykaz().size(), 1u);
    EXPECT_EQ(z_->Lp(), 1) << "the current attachment stays";
}

TEST_F(Zalaczniki, HandedInDicomFilesAreStoredWithoutDescriptionAndOnlyWorkingOnesDeleted)
{
    // This path lies in the working folder, whereas own.dcm below lies one level above it. Only
    // the first may be deleted after storing.
    const std::string roboczy = NowyPlikRoboczy("D");
    Write(roboczy, "DICM-1");
    const std::string obcy = File("own.dcm", "DICM-2");
    // The paths come as one text, one to a line. The blank line in the middle and the newline at
    // the end must not count as files, so two attachments result.
    z_->DodajPlikiDicom(roboczy + "\n\n" + obcy + "\n");
    const auto wykaz = z_->Wykaz();
    ASSERT_EQ(wykaz.size(), 2u);
    EXPECT_EQ(wykaz[0].second, "");
    EXPECT_EQ(wykaz[1].second, "");
    EXPECT_EQ(Count("WHERE ZAWARTOSC = 'D'"), 2);
    EXPECT_FALSE(fs::exists(roboczy)) << "the program's own received file";
    EXPECT_TRUE(fs::exists(obcy)) << "a file of the user's is not ours to delete";
    // Several files handed in together still make one key and one report.
    EXPECT_EQ(reported_.size(), 1u);
}

TEST_F(Zalaczniki, ScannedPagesAreStoredInOrderAndTheirWorkingFilesGoEvenOnFailure)
{
    z_->Dodaj(File("a.png", "PNG"), "1", true);
    std::vector<std::string> strony;
    for (int i = 0; i < 3; ++i) {
        strony.push_back(NowyPlikRoboczy("3"));
        // Each page gets different bytes and a working file of its own, as a scan would leave it.
        Write(strony.back(), "JPEG" + std::to_string(i));
    }
    z_->DodajSkany(strony, "3");
    // The caller's list is emptied by the call, so the same pages cannot be stored twice by
    // accident.
    EXPECT_TRUE(strony.empty());
    EXPECT_EQ(WorkingFiles(), 0u);
    const auto wykaz = z_->Wykaz();
    ASSERT_EQ(wykaz.size(), 4u);
    // The picture holds number 1, so the three pages take 2 to 4, without descriptions.
    EXPECT_EQ(wykaz[3], std::make_pair(4, std::string()));
    EXPECT_EQ(Count("WHERE ZAWARTOSC = '3'"), 3);

    // A page that vanished fails the store; the others' files still go.
    strony = {NowyPlikRoboczy("3"), (dir_ / "robocze" / "missing.jpeg").string()};
    Write(strony[0], "JPEG");
    EXPECT_THROW(z_->DodajSkany(strony, "3"), Error);
    // The first page's file did exist, and it must be gone although the call threw.
    EXPECT_EQ(WorkingFiles(), 0u);
}

TEST_F(Zalaczniki, AnEmptyContentIsReportedAndLeavesNoWorkingFile)
{
    z_->Dodaj(File("a.png", "PNG"), "1", true);
    {
        // The content is cleared behind the object's back. The block ends this transaction before
        // the attachment is opened again, and the commit lets the other connection work see the
        // change.
        Transaction t(docs_->Db());
        ExecuteSql(t, "UPDATE DOKUMENTY_TECZKI SET DANE = NULL", {});
        t.Commit();
    }
    z_->OtworzDane(1);
    try {
        z_->RozpakujRoboczy();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak/błędne dane graficzne/DICOM/PDF");
    }
    // The failure must not leave a half-made file in the working folder.
    EXPECT_EQ(WorkingFiles(), 0u);
}

TEST(WidokZalacznika, EveryKindHasItsViewAndTheScannersJpegIsAPicture)
{
    // Each code is paired with the view it must open. W and a missing code have nothing to show
    // and give Pusty.
    const std::pair<const char*, WidokZalacznika> przypadki[] = {
        {"G", WidokZalacznika::Obraz},   {"0", WidokZalacznika::Obraz},   {"1", WidokZalacznika::Obraz},
        {"2", WidokZalacznika::Obraz},   {"3", WidokZalacznika::Obraz},   {"5", WidokZalacznika::Obraz},
        {"6", WidokZalacznika::Obraz},   {"7", WidokZalacznika::Obraz},   {"8", WidokZalacznika::Obraz},
        {"B", WidokZalacznika::Bitmapa}, {"4", WidokZalacznika::Bitmapa}, {"P", WidokZalacznika::Pdf},
        {"D", WidokZalacznika::Dicom},   {"A", WidokZalacznika::Wideo},   {"M", WidokZalacznika::Wideo},
        {"N", WidokZalacznika::Wideo},   {"V", WidokZalacznika::Wideo},   {"W", WidokZalacznika::Pusty},
        {"", WidokZalacznika::Pusty}};
    for (const auto& [rodzaj, widok] : przypadki)
        EXPECT_EQ(WidokZawartosci(rodzaj), widok) << rodzaj;
    // A file added from disk: by its extension, unknown ones as bitmaps.
    EXPECT_EQ(WidokZawartosci(ZawartoscPliku("skan.xyz")), WidokZalacznika::Bitmapa);
    // The extension is matched whatever its case: MPEG in capitals is still a film.
    EXPECT_EQ(WidokZawartosci(ZawartoscPliku("film.MPEG")), WidokZalacznika::Wideo);
}

TEST(DoPliku, TheDialogAndTheNameFollowTheKind)
{
    struct Przypadek {
        const char* rodzaj;
        const char* wybrany;
        const char* rozszerzenie;
    };
    // Code 1 stands last because it differs: its filter covers several formats, so no single
    // extension can be preset.
    const Przypadek dialogi[] = {{"D", "Pliki DICOM", "dcm"},
                                 {"P", "Pliki PDF", "pdf"},
                                 {"A", "Avi", "avi"},
                                 {"M", "Mpg", "mpg"},
                                 {"N", "Mpeg", "mpeg"},
                                 {"V", "Wmv", "wmv"},
                                 {"B", "Bitmaps (*.bmp)", "bmp"},
                                 {"G", "JPEG Image File (*.jpg)", "jpg"},
                                 {"1", "Wszystkie (*.jpg;*.jpeg;*.bmp;*.png;*tif)", ""}};
    for (const Przypadek& p : dialogi) {
        const DialogZapisu d = DialogZapisuZalacznika(p.rodzaj);
        EXPECT_EQ(d.WybranyFiltr, p.wybrany) << p.rodzaj;
        EXPECT_EQ(d.Rozszerzenie, p.rozszerzenie) << p.rodzaj;
        // The preselected filter has to be part of the offered list, or a dialog could not select
        // it.
        EXPECT_NE(d.Filtr.find(p.wybrany), std::string::npos) << p.rodzaj;
    }
    EXPECT_EQ(DialogZapisuZalacznika("A").Filtr, "Avi|*.Avi");
    // The rules in rows: a missing extension is added, a trailing dot is completed without
    // doubling it, and an extension already typed stays even if it belongs to another kind
    // (film.avi with V). The dot in the folder a.b is not taken for an extension, code 1 adds
    // nothing, and an empty name stays empty.
    const std::tuple<const char*, const char*, const char*> nazwy[] = {
        {"/tmp/film", "A", "/tmp/film.avi"},     {"/tmp/film.", "M", "/tmp/film.mpg"},
        {"/tmp/film.", "N", "/tmp/film.mpeg"},   {"/tmp/film.wmv", "V", "/tmp/film.wmv"},
        {"/tmp/film.avi", "V", "/tmp/film.avi"}, {"/tmp/a.b/obraz", "D", "/tmp/a.b/obraz.dcm"},
        {"/tmp/wynik", "P", "/tmp/wynik.pdf"},   {"/tmp/skan", "B", "/tmp/skan.bmp"},
        {"/tmp/skan.png", "G", "/tmp/skan.png"}, {"/tmp/skan", "1", "/tmp/skan"},
        {"", "A", ""}};
    for (const auto& [nazwa, rodzaj, wynik] : nazwy)
        EXPECT_EQ(NazwaPlikuZapisu(nazwa, rodzaj), wynik) << nazwa << " " << rodzaj;
}

TEST(ObrazDicomTest, ASampleRendersEachFrameUnderTheWindowAndAPdfIsKnownByItsClass)
{
    dicomtest::Folder dir;
    const std::string plik = dir / "gradient.dcm";
    // Three frames, 16 pixels wide; the counts and indexes below rest on these two numbers.
    ASSERT_TRUE(zalacznikitest::MakeGradient(plik, 3, 16));
    ObrazDicom o;
    ASSERT_TRUE(o.Wczytaj(plik)) << o.Blad();
    EXPECT_FALSE(o.JestPdf());
    EXPECT_EQ(o.LiczbaRamek(), 3);
    EXPECT_EQ(o.Szerokosc(), 16);
    EXPECT_DOUBLE_EQ(o.PoziomOkna(), 200);
    EXPECT_DOUBLE_EQ(o.SzerokoscOkna(), 400);
    EXPECT_DOUBLE_EQ(o.OdstepWierszy(), 0.5);
    EXPECT_DOUBLE_EQ(o.OdstepKolumn(), 0.25);
    const KlatkaDicom k0 = o.Renderuj(0, 200, 400);
    // 256 is 16 by 16 at one byte a pixel, which is what a grey frame holds.
    ASSERT_EQ(k0.Piksele.size(), 256u);
    EXPECT_FALSE(k0.Kolor);
    EXPECT_EQ(k0.Piksele[0], 0) << "value 0 is the window's bottom";
    // The linear window: ((375 - 199.5) / 399 + 0.5) * 255.
    EXPECT_EQ(k0.Piksele[15], 239);
    EXPECT_LT(k0.Piksele[4], k0.Piksele[8]);
    const KlatkaDicom k2 = o.Renderuj(2, 200, 400);
    EXPECT_GT(k2.Piksele[0], k0.Piksele[0]) << "frames differ";
    // A narrower window raises the contrast.
    const KlatkaDicom waskie = o.Renderuj(0, 100, 50);
    // With level 100 and width 50 the ramp runs only from 75 to 124. Values below it become 0 and
    // values above it 255, so pixels 2 and 6 are clamped.
    EXPECT_EQ(waskie.Piksele[2], 0);
    EXPECT_EQ(waskie.Piksele[6], 255);
    // Frames count from 0, so 3 is one past the last. The answer is an empty picture, not an
    // exception.
    EXPECT_TRUE(o.Renderuj(3, 200, 400).Piksele.empty());
    EXPECT_NE(o.Atrybuty().find("Nowak^Anna"), std::string::npos);

    dicomtest::WriteFile(dir / "doc.pdf", "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
    // DCMTK's pdf2dcm wraps the PDF into a DICOM file. The test stops here if the tool cannot be
    // run or reports an error.
    ASSERT_EQ(dicomtest::RunTool({"pdf2dcm", "--title", "Wynik", "--patient-id", "1", dir / "doc.pdf", dir / "doc.dcm"},
                                 dir.Path(), dir / "pdf2dcm.log"),
              0);
    ObrazDicom pdf;
    ASSERT_TRUE(pdf.Wczytaj(dir / "doc.dcm")) << pdf.Blad();
    EXPECT_TRUE(pdf.JestPdf());
    EXPECT_EQ(pdf.SopClassUid(), kKlasaZakodowanegoPdf);
    // The file loads without error and yet has no picture, so callers must ask JestPdf or MaObraz
    // before rendering.
    EXPECT_FALSE(pdf.MaObraz());
    ASSERT_TRUE(pdf.ZapiszPdf(dir / "out.pdf"));
    // Only the beginning is compared: DICOM values have an even length, so the PDF may come back
    // with a padding byte at its end.
    EXPECT_EQ(dicomtest::ReadFile(dir / "out.pdf").rfind("%PDF-1.4", 0), 0u);

    dicomtest::WriteFile(dir / "bad.dcm", "not a DICOM file at all");
    ObrazDicom zly;
    // A file that is not DICOM gives false and a text in Blad, with no image left to render.
    EXPECT_FALSE(zly.Wczytaj(dir / "bad.dcm"));
    EXPECT_FALSE(zly.Blad().empty());
    EXPECT_FALSE(zly.MaObraz());
}

// SANE's test backend, configured in a folder of the test's own.
class SaneTest : public ::testing::Test {
protected:
    // dll.conf names the backends SANE may load, so listing only the test one keeps real scanners
    // out. The variable must be set before SANE is initialised, hence here and not in the test.
    void SetUp() override
    {
        dicomtest::WriteFile(dir_ / "dll.conf", "test\n");
        dicomtest::WriteFile(dir_ / "test.conf", "number_of_devices 1\n");
        setenv("SANE_CONFIG_DIR", dir_.Path().c_str(), 1);
    }
    // The variable belongs to the whole process, so it is removed for the tests that follow.
    void TearDown() override { unsetenv("SANE_CONFIG_DIR"); }
    dicomtest::Folder dir_;
};

TEST_F(SaneTest, TheTestBackendIsASourceAndGivesOnePagePerScanUntilStopped)
{
    std::unique_ptr<Skaner> s = NowySkanerSane();
    const std::vector<std::string> zrodla = s->Zrodla();
    ASSERT_FALSE(zrodla.empty());
    EXPECT_NE(zrodla[0].find("test:0"), std::string::npos) << zrodla[0];
    std::vector<StronaSkanu> strony;
    std::atomic<bool> przerwij{false};
    // Each call scans afresh and hands over one page, so three calls make three pages.
    for (int i = 0; i < 3; ++i)
        s->Skanuj(0, [&](StronaSkanu&& st) { strony.push_back(std::move(st)); }, przerwij);
    ASSERT_EQ(strony.size(), 3u);
    for (const StronaSkanu& st : strony) {
        EXPECT_GT(st.Szerokosc, 0);
        EXPECT_GT(st.Wysokosc, 0);
        // Rows are packed without padding: three bytes a pixel in colour, one in grey.
        EXPECT_EQ(st.Piksele.size(),
                  static_cast<std::size_t>(st.Szerokosc) * st.Wysokosc * (st.Kolor ? 3 : 1));
    }
    // The flag is raised before the call, so the scan has to notice it on its own and must not
    // call the page handler.
    przerwij = true;
    s->Skanuj(0, [&](StronaSkanu&& st) { strony.push_back(std::move(st)); }, przerwij);
    EXPECT_EQ(strony.size(), 3u) << "a stopped scan hands over nothing";
    // A source number outside the list is an error even though the stop flag is still raised.
    EXPECT_THROW(s->Skanuj(7, [](StronaSkanu&&) {}, przerwij), Error);
}

} // namespace
