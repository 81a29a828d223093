// The attachments form and the scan dialog on a main and a documents
// database made by the updater's scripts: the key made by the first file
// and handed to the opener, the read-only opening, each kind on its page,
// bad files refused before storing, "Do pliku", the DICOM pages and their
// controls, "Wyślij" to loopback peers, and pages from SANE's test backend.
#include "../../tests/SampleDicom.h"
#include "OdbiorDicom.h"
#include "PodgladDicom.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "StrukturaDicom.h"
#include "dSystem.h"
#include "dlgSkanowanie.h"
#include "fZalacznikiRozne.h"
#include "support/PeersDicom.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfView>
#include <QPushButton>
#include <QToolButton>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Refreshes the action's state before reading it, so a test sees the rule as it stands now and not
// the result of an earlier update.
bool Enabled(TQelAction* a)
{
    a->UpdateState(true);
    return a->isEnabled();
}

// The ASSERT leaves just this helper when saving fails; the test that called it runs on. The
// default size of 40 by 30 is what the fitting test later expects of the unscaled label.
void WritePng(const std::string& file, QColor colour, QSize size = {40, 30})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(QString::fromStdString(file), "PNG"));
}

void WritePdf(const std::string& file)
{
    // The writer is declared before the painter, so the painter is destroyed first. That ends the
    // painting while its device still exists, and the PDF is complete when the writer goes.
    QPdfWriter w(QString::fromStdString(file));
    QPainter p(&w);
    p.drawText(100, 100, "Wynik badania");
}

std::string Bytes(const std::string& file)
{
    // Binary mode keeps the bytes as they are, for exact comparison. A file that cannot be opened
    // reads as an empty string, just like an empty one.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the event loop until the condition holds or the time is up. It returns nothing on a
// timeout, so the caller has to check the condition again afterwards. A condition that already
// holds processes no events.
void Until(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Gives each test its own pair of databases and working folder, and replaces the form's global
// hooks: the documents module, the file chooser, the node, the form environment and the user's
// answers. Tests drive the form through its actions and widgets, then read the outcome from the
// database, the folder and the recorded calls. TearDown puts the hooks back, because they outlive
// the fixture.
class Zalaczniki : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TempDatabaseOptions m, d;
        m.schema = test::DbSchema::Main;
        d.schema = test::DbSchema::Documents;
        main_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, m);
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, d);
        system_ = std::make_unique<TdmSystem>(main_->Db(), [] { return nullptr; }, &docs_->Db(),
                                              [] { return nullptr; });
        TdmSystem* s = system_.get();
        // Builds a new documents module whenever the form asks for one, over the fixture's system
        // module. The lambda holds a plain pointer, so it must be gone from the hook before
        // system_ is destroyed; TearDown sees to that.
        TfrmZalacznikiRozne::Dokumenty() = [s] { return std::make_unique<TdmDokumenty>(*s); };
        previousChoice_ = TfrmZalacznikiRozne::WyborPliku();
        // Stands in for the file dialog: it records what the form asked for and answers with
        // next_. While next_ is empty the answer is the empty string, which the form takes as
        // cancelled.
        TfrmZalacznikiRozne::WyborPliku() = [this](const std::string& filtr, const std::string& wybrany, bool zapis) {
            choices_.push_back({filtr, wybrany, zapis});
            return next_;
        };
        previousNode_ = TfrmZalacznikiRozne::Wezel();
        // The test's name keeps the folders of different tests apart.
        dir_ = fs::path(test::PrivateTempDir()) /
               ("zalf_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The program's working files go to a subfolder of their own, so that WorkingFiles does
        // not count the sample files a test writes beside it.
        fs::create_directories(dir_ / "robocze");
        SetDocumentsWorkingFolder((dir_ / "robocze").string());
        environment_ = SetFormEnvironment(std::make_shared<test::TestFormEnvironment>(nullptr, true));
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        // Keeps the interaction that was installed before the test. Tests that install another
        // script later ignore the returned one, so TearDown still restores this first one.
        interaction_ = SetUserInteraction(answers_);
        ZarejestrujZalaczniki();
    }
    void TearDown() override
    {
        // The form goes first, while the hooks, the databases and the working folder it uses are
        // still in place. A test may have deleted it already; the QPointer is then null.
        if (form_)
            delete form_.data();
        TfrmZalacznikiRozne::Dokumenty() = nullptr;
        TfrmZalacznikiRozne::WyborPliku() = previousChoice_;
        TfrmZalacznikiRozne::Wezel() = previousNode_;
        SetUserInteraction(interaction_);
        SetFormEnvironment(environment_);
        SetDocumentsWorkingFolder("");
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Opens the form by its registered name, as the program does. The arguments are the key (0 for
    // none yet), the owner record, whether editing is allowed, and a list of files handed in; the
    // last two may be left out. The returned reference is good until the form is deleted.
    TfrmZalacznikiRozne& Open(Args args)
    {
        FormOptions o;
        o.floating = true;
        o.args = std::move(args);
        // Runs when the form reports a result. It records the key from both places an opener may
        // read it, the property and the seek key, so the length of reported_ also tells how often
        // the form reported.
        o.onSetResult = [this](TqelForm& f) {
            reported_.push_back(f.property("KluczDokumentu").toLongLong());
            seekKeys_.push_back(SeekResultKey());
        };
        FormRef<TqelForm> ref;
        ExecuteFormByName("TfrmZalacznikiRozne", ref, o, "Załączniki");
        form_ = qobject_cast<TfrmZalacznikiRozne*>(ref.data());
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(form_);
        form_->resize(900, 640);
        return *form_;
    }
    std::string Path(const std::string& name) { return (dir_ / name).string(); }
    // The argument is the whole clause with its WHERE, or nothing to count all rows. A new
    // transaction of its own sees committed rows only, so a count proves that the form has
    // committed its work.
    std::int64_t Count(const std::string& where = "")
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI " + where).AsInteger();
    }
    // Counts what lies in the working folder at this moment; the tests use it to catch files left
    // behind.
    std::size_t WorkingFiles()
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "robocze"))
            ++n;
        return n;
    }
    // Stores files for owner 501 as another program session would.
    std::int64_t Stored(const std::vector<std::pair<std::string, std::string>>& files, std::int64_t klucz = 0)
    {
        // Works through a module of its own and not through the form, so the form's check of a
        // file before adding is passed by and a broken file can be stored too.
        TdmDokumenty dm(*system_);
        ZalacznikiRozne z(dm);
        z.FOryginal = 501;
        // With 0 the first file added makes a new key, which is returned. With an existing key the
        // files are added after those already there.
        z.FKlucz = klucz;
        for (const auto& [file, kind] : files)
            z.Dodaj(file, kind, true);
        return z.FKlucz;
    }
    // Puts the file into the chooser's answer, then triggers the action as a click would. The
    // action must be enabled, so this also checks that adding is allowed at that point.
    void Add(TQelAction* action, const std::string& file)
    {
        next_ = file;
        ASSERT_TRUE(Enabled(action));
        action->trigger();
    }

    // One request made to the file chooser, as the form passed it.
    struct Choice {
        std::string filtr, wybrany;
        bool zapis;
    };
    // The databases are declared before the system module that refers to them, so they are
    // destroyed after it.
    std::unique_ptr<test::TempDatabase> main_, docs_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<FormEnvironment> environment_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> interaction_;
    TfrmZalacznikiRozne::Wybor previousChoice_;
    std::function<WezelWysylania()> previousNode_;
    // Becomes null by itself when the form is deleted, so tests may delete and reopen the form
    // freely.
    QPointer<TfrmZalacznikiRozne> form_;
    fs::path dir_;
    std::string next_;
    std::vector<Choice> choices_;
    std::vector<qlonglong> reported_;
    std::vector<std::int64_t> seekKeys_;
};

// Follows one key through its life: opened with 0, made by the first file, kept by the second, and
// gone with the last deletion. The opener hears of it twice, first the new key and then 0.
TEST_F(Zalaczniki, TheFirstFileMakesTheKeyForTheOpenerAndDeletingTheLastReportsZero)
{
    WritePng(Path("a.png"), Qt::red);
    WritePdf(Path("b.pdf"));
    TfrmZalacznikiRozne& f = Open({Arg(0), Arg(501), Arg(true)});
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsPusta"));
    EXPECT_FALSE(Enabled(f.Akcja("actUsun")));
    Add(f.Akcja("actGrafika"), Path("a.png"));
    ASSERT_GT(f.FKlucz(), 0);
    ASSERT_EQ(reported_, std::vector<qlonglong>{f.FKlucz()}) << "the opener learns the new key";
    EXPECT_EQ(seekKeys_, std::vector<std::int64_t>{f.FKlucz()}) << "by either way openers read it";
    EXPECT_EQ(choices_.back().filtr, kFiltrGrafiki);
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika"));
    // A file added from disk is described by its full path until the user writes something else.
    EXPECT_EQ(f.Kontrolka<QLineEdit>("edOpis")->text().toStdString(), Path("a.png"));
    Add(f.Akcja("actPDF"), Path("b.pdf"));
    // The second file joins the existing key, so there is nothing new to report.
    EXPECT_EQ(reported_.size(), 1u);
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsPDF"));
    EXPECT_EQ(f.Kontrolka<QComboBox>("WykazGrafiki")->count(), 2);
    // The data of a list entry is the attachment's LP. The second file got LP 2 and was selected
    // as soon as it was added.
    EXPECT_EQ(f.Kontrolka<QComboBox>("WykazGrafiki")->currentData().toInt(), 2);
    EXPECT_EQ(Count("WHERE ZAWARTOSC = 'P' AND ORYGINAL = 501"), 1);
    EXPECT_EQ(WorkingFiles(), 0u) << "pictures and PDF leave no working file";

    // Choosing in the list shows that attachment.
    f.Kontrolka<QComboBox>("WykazGrafiki")->setCurrentIndex(0);
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika"));
    // The description is stored when its box is left.
    f.Kontrolka<QLineEdit>("edOpis")->setText("Zdjęcie rany");
    // Setting the text from code does not emit textEdited, and editingFinished needs Enter or a
    // loss of focus. Both signals are therefore sent by hand, in the order typing would cause
    // them.
    QMetaObject::invokeMethod(f.Kontrolka<QLineEdit>("edOpis"), "textEdited", Q_ARG(QString, f.Kontrolka<QLineEdit>("edOpis")->text()));
    QMetaObject::invokeMethod(f.Kontrolka<QLineEdit>("edOpis"), "editingFinished");
    EXPECT_EQ(Count("WHERE OPIS = 'Zdjęcie rany'"), 1);
    EXPECT_EQ(f.Kontrolka<QComboBox>("WykazGrafiki")->currentText(), "Zdjęcie rany");

    // The answers to the three deletion questions that follow, in order: No, Yes, Yes.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true, true}, false);
    SetUserInteraction(answers_);
    f.Akcja("actUsun")->trigger();
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć załącznik ?");
    EXPECT_EQ(Count(), 2) << "No keeps it";
    f.Akcja("actUsun")->trigger();
    f.Akcja("actUsun")->trigger();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(f.FKlucz(), 0);
    // Two reports in all: the new key at the first file, then 0 when the second deletion left
    // nothing. Deleting one of two attachments keeps the key and reports nothing.
    ASSERT_EQ(reported_.size(), 2u);
    EXPECT_EQ(reported_[1], 0);
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsPusta"));
    EXPECT_FALSE(Enabled(f.Akcja("actDoPliku")));
}

TEST_F(Zalaczniki, AReadOnlyOpeningOffersNoNewDeleteOrScanButSavesAndSends)
{
    ASSERT_TRUE(zalacznikitest::MakeGradient(Path("g.dcm")));
    const std::int64_t klucz = Stored({{Path("g.dcm"), "D"}});
    // Leaving out the third argument must give the same as passing false: the right to edit has to
    // be given expressly.
    for (const Args& args : {Args{Arg(int(klucz)), Arg(501)}, Args{Arg(int(klucz)), Arg(501), Arg(false)}}) {
        TfrmZalacznikiRozne& f = Open(args);
        EXPECT_FALSE(Enabled(f.Akcja("actNowy")));
        EXPECT_FALSE(Enabled(f.Akcja("actUsun")));
        EXPECT_FALSE(Enabled(f.Akcja("actSkanuj")));
        EXPECT_TRUE(Enabled(f.Akcja("actDoPliku")));
        EXPECT_TRUE(Enabled(f.Akcja("actWyslij")));
        EXPECT_TRUE(f.Kontrolka<QLineEdit>("edOpis")->isReadOnly());
        // The form is deleted within the loop so that the second round opens a new one with its
        // own arguments.
        delete form_.data();
    }
}

TEST_F(Zalaczniki, BadFilesAreRefusedBeforeStoringAndNothingStoredIsLost)
{
    // One good file comes first, so the refusals below have a key, a list and a shown page that
    // they could damage.
    WritePng(Path("a.png"), Qt::blue);
    dicomtest::WriteFile(Path("zly.png"), "no picture here");
    // Begins with the usual PDF mark but has no valid body, so a check of the first bytes alone
    // would let it through.
    dicomtest::WriteFile(Path("zly.pdf"), "%PDF- broken");
    dicomtest::WriteFile(Path("zly.dcm"), "no DICOM here");
    TfrmZalacznikiRozne& f = Open({Arg(0), Arg(501), Arg(true)});
    Add(f.Akcja("actGrafika"), Path("a.png"));
    Add(f.Akcja("actGrafika"), Path("zly.png"));
    EXPECT_EQ(answers_->errors.back(), "Brak/błędne dane graficzne/DICOM/PDF");
    Add(f.Akcja("actPDF"), Path("zly.pdf"));
    EXPECT_EQ(answers_->errors.back(), "Brak/błędne dane graficzne/DICOM/PDF");
    Add(f.Akcja("actDICOM"), Path("zly.dcm"));
    // Searching backwards from position 0 finds the text only at the very start, so this is a test
    // for a prefix. The reason after it is left open here.
    EXPECT_EQ(answers_->errors.back().rfind("Brak możliwości obsługi danych DICOM : ", 0), 0u)
        << answers_->errors.back();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(f.Kontrolka<QComboBox>("WykazGrafiki")->count(), 1);
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika"));

    // A stored DICOM that no viewer reads shows why on the empty page.
    const std::int64_t klucz = Stored({{Path("zly.dcm"), "D"}}, f.FKlucz());
    delete form_.data();
    TfrmZalacznikiRozne& g = Open({Arg(int(klucz)), Arg(501), Arg(true)});
    g.Wybierz(2);
    EXPECT_EQ(g.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), g.Kontrolka<QWidget>("tsPusta"));
    EXPECT_EQ(g.Kontrolka<QLabel>("lbPusta")->text().toStdString().rfind("Brak możliwości obsługi danych DICOM : ", 0), 0u);
    EXPECT_FALSE(g.FOstatniBlad().empty());
    EXPECT_EQ(WorkingFiles(), 0u);
}

// Objects that would have killed the viewer or asked for gigabytes: a file
// nested ten thousand levels deep, a header declaring two billion frames
// and a sequence of one item more than the limit. Adding them is refused with the reason; stored ones show the
// reason on the empty page; no working file stays.
TEST_F(Zalaczniki, HostileDicomFilesAreRefusedWithTheirReasonAndLeaveNoWorkingFile)
{
    // A valid object to start from: it is stored as LP 1 and must still open after the bad ones.
    ASSERT_TRUE(zalacznikitest::MakeGradient(Path("g.dcm"), 1, 16));
    const std::string nested = Path("deep.dcm");
    {
        dicomtest::Folder tmp;
        // Ten thousand levels against a limit of 100. The file is copied into the test's folder
        // while the helper's own folder object still exists.
        fs::copy_file(dicomtest::MakeNested(tmp, "deep", 10000), nested, fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(zalacznikitest::MakeGradient(Path("frames.dcm"), 1, 16));
    {
        DcmFileFormat ff;
        ASSERT_TRUE(ff.loadFile(Path("frames.dcm").c_str()).good());
        // Only the header changes; the file still holds the pixels of one frame. The claim is 16 x
        // 16 x 2000000000, or 512 thousand million pixels, so it has to be refused by comparing
        // the header with the data present.
        ff.getDataset()->putAndInsertString(DCM_NumberOfFrames, "2000000000");
        ASSERT_TRUE(ff.saveFile(Path("frames.dcm").c_str(), EXS_LittleEndianExplicit).good());
    }
    const std::string wide = Path("wide.dcm");
    {
        dicomtest::Folder tmp;
        fs::copy_file(dicomtest::MakeNested(tmp, "wide", 0), wide, fs::copy_options::overwrite_existing);
        // Appends the sequence to an otherwise valid file. The count is the limit plus one, 200001
        // items, the first number that must fail. The temporary stream is closed at the end of the
        // statement, before anything reads the file.
        std::ofstream(wide, std::ios::binary | std::ios::app) << dicomtest::Wide(kMaxPozycjiDicom + 1, 0, false);
    }
    const std::string viewer = "Brak możliwości obsługi danych DICOM : ";
    // The order matters: the second loop finds its case from the LP, and the files are stored in
    // this same order.
    const struct {
        const char* name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"nested", nested, "obiekt DICOM zagnieżdżony głębiej niż 100 poziomów sekwencji"},
        {"two billion frames", Path("frames.dcm"),
         "Obraz zadeklarowany w nagłówku (16 x 16, ramek: 2000000000) przekracza dane obrazu w pliku"},
        {"one item over the limit", wide, "obiekt DICOM zawiera więcej niż 200000 pozycji sekwencji"},
    };
    TfrmZalacznikiRozne& f = Open({Arg(0), Arg(501), Arg(true)});
    Add(f.Akcja("actDICOM"), Path("g.dcm"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Add(f.Akcja("actDICOM"), c.file);
        EXPECT_EQ(answers_->errors.back(), viewer + c.reason);
    }
    EXPECT_EQ(Count(), 1);
    // The good file holds LP 1, so these three become LP 2, 3 and 4, and LP 2 is the case at index
    // 0.
    const std::int64_t klucz = Stored({{nested, "D"}, {Path("frames.dcm"), "D"}, {wide, "D"}}, f.FKlucz());
    delete form_.data();
    TfrmZalacznikiRozne& g = Open({Arg(int(klucz)), Arg(501), Arg(true)});
    for (int lp = 2; lp <= 4; ++lp) {
        SCOPED_TRACE(cases[lp - 2].name);
        g.Wybierz(lp);
        EXPECT_EQ(g.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), g.Kontrolka<QWidget>("tsPusta"));
        EXPECT_EQ(g.Kontrolka<QLabel>("lbPusta")->text().toStdString(), viewer + cases[lp - 2].reason);
        // A refused object leaves neither a file nor the name of one in the form.
        EXPECT_TRUE(g.FPlikDICOM().empty());
        EXPECT_EQ(WorkingFiles(), 0u);
    }
    // Going back to the good image after three failures shows that they left nothing behind that
    // stops the viewer.
    g.Wybierz(1);
    EXPECT_EQ(g.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), g.Kontrolka<QWidget>("tsDICOM1"));
    EXPECT_EQ(WorkingFiles(), 1u) << "the shown image's own";
}

// A picture wider than the rendering bound is shown scaled down, and a
// distance measured across it is still in the image's own millimetres.
TEST_F(Zalaczniki, AMeasureOnAScaledDownPictureIsInTheImagesMillimetres)
{
    const std::string plik = Path("wide.dcm");
    {
        DcmFileFormat ff;
        ASSERT_TRUE(zalacznikitest::MakeGradient(plik, 1, 16));
        ASSERT_TRUE(ff.loadFile(plik.c_str()).good());
        DcmDataset* d = ff.getDataset();
        // Rows and columns must agree with the pixel array: 16 x 8192 makes 131072 values. All
        // pixels are alike, since only the geometry is tested.
        d->putAndInsertUint16(DCM_Rows, 16);
        d->putAndInsertUint16(DCM_Columns, 8192);
        // A spacing of 1 mm both ways makes a distance in millimetres equal to the number of the
        // image's own pixels.
        d->putAndInsertString(DCM_PixelSpacing, "1\\1");
        std::vector<Uint16> px(16u * 8192u, 100);
        d->putAndInsertUint16Array(DCM_PixelData, px.data(), static_cast<unsigned long>(px.size()));
        ASSERT_TRUE(ff.saveFile(plik.c_str(), EXS_LittleEndianExplicit).good());
    }
    // The image is declared before the view, which keeps its address, so it outlives the view.
    ObrazDicom obraz;
    ASSERT_TRUE(obraz.Wczytaj(plik)) << obraz.Blad();
    PodgladDicom widok;
    widok.resize(1024, 64);
    widok.Ustaw(&obraz);
    widok.Narzedzie_ = PodgladDicom::Pomiar;
    ASSERT_EQ(widok.Obraz().width(), kMaxBokKlatki);
    // Both sides shrink by the same factor. The 16 rows become 8, so the picture is at half size,
    // and a distance counted in its pixels would come out at half the true length.
    ASSERT_EQ(widok.Obraz().height(), 8);
    // Drags across the full width of the view, at half its height. The fitted image spreads 8192
    // columns over 1024 points, 8 columns to a point, so 1024 points make 8192 mm.
    QTest::mousePress(&widok, Qt::LeftButton, {}, QPoint(0, 32));
    QTest::mouseMove(&widok, QPoint(1024, 32));
    QTest::mouseRelease(&widok, Qt::LeftButton, {}, QPoint(1024, 32));
    EXPECT_TRUE(widok.OdlegloscWMm());
    EXPECT_DOUBLE_EQ(widok.Odleglosc(), 8192.0);
}

TEST_F(Zalaczniki, AnUnknownExtensionIsABitmapAndTheScannersJpegIsShownAsAPicture)
{
    // The format is given by name when saving, so the file holds a real PNG in spite of its
    // extension.
    WritePng(Path("skan.xyz"), Qt::green);
    QImage(20, 20, QImage::Format_RGB32).save(QString::fromStdString(Path("strona.jpeg")), "JPEG");
    // Kind "3" is the one the scan dialog's JPEG pages are stored under.
    const std::int64_t klucz = Stored({{Path("strona.jpeg"), "3"}});
    TfrmZalacznikiRozne& f = Open({Arg(int(klucz)), Arg(501), Arg(true)});
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika"));
    Add(f.Akcja("actGrafika"), Path("skan.xyz"));
    EXPECT_EQ(Count("WHERE ZAWARTOSC = 'B'"), 1);
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika"));
    ASSERT_FALSE(f.Kontrolka<QLabel>("imGrafika")->pixmap().isNull());
    // PNG keeps colours exactly, so the pixel can be compared without a tolerance.
    EXPECT_EQ(f.Kontrolka<QLabel>("imGrafika")->pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
    // The fit box stretches the picture or shows it at its own size.
    f.Kontrolka<QCheckBox>("cbDopasowanie")->setChecked(false);
    EXPECT_EQ(f.Kontrolka<QLabel>("imGrafika")->size(), QSize(40, 30));
    f.Kontrolka<QCheckBox>("cbDopasowanie")->setChecked(true);
    EXPECT_TRUE(f.Kontrolka<QLabel>("imGrafika")->hasScaledContents());
}

TEST_F(Zalaczniki, DoPlikuOffersTheKindsDialogAddsTheExtensionAndAsksBeforeOverwriting)
{
    ASSERT_TRUE(zalacznikitest::MakeGradient(Path("g.dcm")));
    // No playable film: the test compares bytes and does not need the player to succeed.
    dicomtest::WriteFile(Path("film.avi"), "RIFF-film");
    const std::int64_t klucz = Stored({{Path("g.dcm"), "D"}, {Path("film.avi"), "A"}});
    TfrmZalacznikiRozne& f = Open({Arg(int(klucz)), Arg(501), Arg(true)});
    f.Wybierz(1);
    next_ = Path("kopia");
    f.Akcja("actDoPliku")->trigger();
    EXPECT_EQ(choices_.back().filtr, kFiltrDicom);
    EXPECT_TRUE(choices_.back().zapis);
    // The chosen name had no extension, so the one of the attachment's kind was added: "kopia"
    // became "kopia.dcm".
    EXPECT_EQ(Bytes(Path("kopia.dcm")), Bytes(Path("g.dcm")));
    f.Wybierz(2);
    next_ = Path("klip.");
    f.Akcja("actDoPliku")->trigger();
    EXPECT_EQ(choices_.back().filtr, "Avi|*.Avi");
    // A name ending in a dot gets the extension without a second dot: "klip." became "klip.avi".
    // The extension is in small letters although the dialog's filter writes it "Avi".
    EXPECT_EQ(Bytes(Path("klip.avi")), "RIFF-film");
    // An existing file: No keeps it as it was.
    dicomtest::WriteFile(Path("stary.avi"), "old");
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, false);
    SetUserInteraction(answers_);
    next_ = Path("stary.avi");
    f.Akcja("actDoPliku")->trigger();
    EXPECT_EQ(answers_->questions.back(), "Wskazany plik istnieje, zapisać dane na jego miejsce ?");
    EXPECT_EQ(Bytes(Path("stary.avi")), "old");
}

TEST_F(Zalaczniki, TheDicomPagesShowTheImageWithItsControlsAndTheWorkingFileGoesWithIt)
{
    ASSERT_TRUE(zalacznikitest::MakeGradient(Path("g.dcm"), 3, 16));
    WritePng(Path("a.png"), Qt::red);
    TfrmZalacznikiRozne& f = Open({Arg(0), Arg(501), Arg(true)});
    Add(f.Akcja("actDICOM"), Path("g.dcm"));
    ASSERT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsDICOM1"));
    EXPECT_TRUE(f.Kontrolka<QTabWidget>("pcStrony")->isTabVisible(f.Kontrolka<QTabWidget>("pcStrony")->indexOf(f.Kontrolka<QWidget>("tsDICOM2"))));
    EXPECT_FALSE(f.Kontrolka<QTabWidget>("pcStrony")->isTabVisible(f.Kontrolka<QTabWidget>("pcStrony")->indexOf(f.Kontrolka<QWidget>("tsPDF"))));
    ASSERT_TRUE(fs::exists(f.FPlikDICOM())) << "kept while shown";
    EXPECT_FALSE(f.FDicomPDF());
    // Asks whether the widget would be seen if the form were shown, so it does not depend on the
    // form being on screen yet.
    EXPECT_TRUE(f.Kontrolka<QWidget>("pnlDicomGora")->isVisibleTo(&f));
    // Frames are counted from 1 on the bar, as the user sees them.
    EXPECT_EQ(f.Kontrolka<QSlider>("tbRamka")->minimum(), 1);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbRamka")->maximum(), 3);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbSzerokosc")->value(), 400);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbPoziom")->value(), 200);
    EXPECT_TRUE(f.Kontrolka<QToolButton>("btnVideo")->isEnabled()) << "three frames";
    const QImage first = f.Kontrolka<PodgladDicom>("dicom1")->Obraz();
    ASSERT_FALSE(first.isNull());
    f.Kontrolka<QSlider>("tbRamka")->setValue(3);
    EXPECT_NE(f.Kontrolka<PodgladDicom>("dicom1")->Obraz(), first);
    f.Kontrolka<QSpinBox>("seOdbicie")->setValue(1);
    const QImage mirrored = f.Kontrolka<PodgladDicom>("dicom1")->Obraz();
    // The sample image is 16 columns wide, so 0 and 15 are its outer columns.
    EXPECT_GT(qGray(mirrored.pixel(0, 0)), qGray(mirrored.pixel(15, 0))) << "the gradient runs the other way";
    // The turn is applied on top of the mirroring set above, which is still in force.
    f.Kontrolka<QSpinBox>("seRotacja")->setValue(1);
    // A quarter turn clockwise: the bright left column becomes the top row.
    EXPECT_EQ(qGray(f.Kontrolka<PodgladDicom>("dicom1")->Obraz().pixel(0, 0)), qGray(f.Kontrolka<PodgladDicom>("dicom1")->Obraz().pixel(15, 0)));
    EXPECT_GT(qGray(f.Kontrolka<PodgladDicom>("dicom1")->Obraz().pixel(0, 0)), qGray(f.Kontrolka<PodgladDicom>("dicom1")->Obraz().pixel(0, 15)));
    f.Kontrolka<QSlider>("tbSzerokosc")->setValue(100);
    EXPECT_DOUBLE_EQ(f.Kontrolka<PodgladDicom>("dicom1")->Szerokosc, 100);
    // Dragging with the left button moves the window by the bars' span.
    f.show();
    const int w0 = f.Kontrolka<QSlider>("tbSzerokosc")->value(), l0 = f.Kontrolka<QSlider>("tbPoziom")->value();
    f.Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(f.Kontrolka<QWidget>("tsDICOM1"));
    // A drag across the full width of the view counts as 512 on the width bar, so a quarter of it
    // adds 128: from 100 to 228. The tolerance of 2 covers the rounding of the quarter to whole
    // points. The height of the pointer does not change, so the level bar must stay where it was.
    QTest::mousePress(f.Kontrolka<PodgladDicom>("dicom1"), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(f.Kontrolka<PodgladDicom>("dicom1"), QPoint(10 + f.Kontrolka<PodgladDicom>("dicom1")->width() / 4, 10));
    QTest::mouseRelease(f.Kontrolka<PodgladDicom>("dicom1"), Qt::LeftButton, {}, QPoint(10 + f.Kontrolka<PodgladDicom>("dicom1")->width() / 4, 10));
    EXPECT_NEAR(f.Kontrolka<QSlider>("tbSzerokosc")->value(), w0 + 128, 2);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbPoziom")->value(), l0);
    // Zoom only without fitting; reset brings back what the file said.
    EXPECT_FALSE(f.Kontrolka<QSlider>("tbZoom")->isEnabled());
    f.Kontrolka<QCheckBox>("cbDopasowanie")->setChecked(false);
    EXPECT_TRUE(f.Kontrolka<QSlider>("tbZoom")->isEnabled());
    f.Kontrolka<QSlider>("tbZoom")->setValue(250);
    // The bar counts in percent and the view in factors: 250 becomes 2.5.
    EXPECT_DOUBLE_EQ(f.Kontrolka<PodgladDicom>("dicom1")->Powiekszenie, 2.5);
    // Starts the cine so that the reset has something to stop; the mode must be back at 0 after
    // it.
    f.UstawTrybCine(3);
    EXPECT_EQ(f.TrybCine(), 3);
    f.Kontrolka<QPushButton>("btnReset")->click();
    EXPECT_EQ(f.TrybCine(), 0);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbSzerokosc")->value(), 400);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbRamka")->value(), 1);
    EXPECT_EQ(f.Kontrolka<QSpinBox>("seOdbicie")->value(), 0);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbZoom")->value(), 100);
    // Cine steps the frames and stops after the last one.
    f.UstawTrybCine(1);
    Until([&] { return f.TrybCine() == 0; }, 5000);
    EXPECT_EQ(f.Kontrolka<QSlider>("tbRamka")->value(), 3);

    // "DICOM 2": slices wrap, colours invert, the header shows.
    f.Plaster(-1);
    EXPECT_EQ(f.Kontrolka<QLabel>("lbPlaster")->text(), "3 / 3");
    f.Plaster(1);
    EXPECT_EQ(f.Kontrolka<QLabel>("lbPlaster")->text(), "1 / 3");
    const QRgb grey = f.Kontrolka<PodgladDicom>("dicom2")->Obraz().pixel(0, 0);
    f.Kontrolka<QComboBox>("cbKolory")->setCurrentIndex(2);
    // Inverting turns a grey value g into 255 - g, compared at the same pixel of the same slice.
    EXPECT_EQ(qGray(f.Kontrolka<PodgladDicom>("dicom2")->Obraz().pixel(0, 0)), 255 - qGray(grey));
    f.Kontrolka<QComboBox>("cbKolory")->setCurrentIndex(1);
    EXPECT_EQ(f.Kontrolka<PodgladDicom>("dicom2")->Schemat_, PodgladDicom::Goracy);
    f.Kontrolka<QComboBox>("cbRozmiar")->setCurrentIndex(4);
    EXPECT_FALSE(f.Kontrolka<PodgladDicom>("dicom2")->Dopasuj);
    EXPECT_DOUBLE_EQ(f.Kontrolka<PodgladDicom>("dicom2")->Powiekszenie, 2.0);
    // isHidden tells whether the box itself was hidden. isVisible would also be false just because
    // the other page is in front.
    EXPECT_TRUE(f.Kontrolka<QPlainTextEdit>("memAtrybuty")->isHidden());
    f.Kontrolka<QPushButton>("btnAtrybuty")->click();
    EXPECT_FALSE(f.Kontrolka<QPlainTextEdit>("memAtrybuty")->isHidden());
    EXPECT_TRUE(f.Kontrolka<QPlainTextEdit>("memAtrybuty")->toPlainText().contains("Nowak^Anna"));
    f.NarzedzieDicom(PodgladDicom::Pomiar);
    f.Kontrolka<QComboBox>("cbRozmiar")->setCurrentIndex(0);
    f.Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(f.Kontrolka<QWidget>("tsDICOM2"));
    QTest::mousePress(f.Kontrolka<PodgladDicom>("dicom2"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(f.Kontrolka<PodgladDicom>("dicom2"), QPoint(105, 5));
    QTest::mouseRelease(f.Kontrolka<PodgladDicom>("dicom2"), Qt::LeftButton, {}, QPoint(105, 5));
    // The exact distance depends on how large the page was laid out, so only its sign and its unit
    // are checked.
    EXPECT_GT(f.Kontrolka<PodgladDicom>("dicom2")->Odleglosc(), 0);
    EXPECT_TRUE(f.Kontrolka<PodgladDicom>("dicom2")->OdlegloscWMm());
    EXPECT_TRUE(f.Kontrolka<QLabel>("lbPomiar")->text().endsWith(" mm"));
    if (!qEnvironmentVariableIsEmpty("QEL_SCREENSHOT_DIR")) {
        f.Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(f.Kontrolka<QWidget>("tsDICOM1"));
        qeltest::SaveScreenshot(&f, "zalaczniki_dicom.png");
    }

    // A copy and not a reference, because the form's own name changes once another attachment is
    // shown.
    const std::string working = f.FPlikDICOM();
    Add(f.Akcja("actGrafika"), Path("a.png"));
    EXPECT_FALSE(fs::exists(working)) << "gone when the display changes";
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika"));
    if (!qEnvironmentVariableIsEmpty("QEL_SCREENSHOT_DIR"))
        qeltest::SaveScreenshot(&f, "zalaczniki_grafika.png");
    f.Wybierz(1);
    // Showing the image again writes a new working file from the database; its name is copied
    // before the form is deleted.
    const std::string again = f.FPlikDICOM();
    ASSERT_TRUE(fs::exists(again));
    delete form_.data();
    EXPECT_FALSE(fs::exists(again)) << "gone with the form";
}

TEST_F(Zalaczniki, HandedInFilesAreStoredAnEncapsulatedPdfIsShownAndCannotBeSent)
{
    dicomtest::WriteFile(Path("doc.pdf"), "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
    WritePdf(Path("real.pdf"));
    const std::string received = NowyPlikRoboczy("D");
    // The tool wraps a real PDF in a DICOM object and writes it to a name in the program's working
    // folder, as a file received from outside would be.
    ASSERT_EQ(dicomtest::RunTool({"pdf2dcm", "--title", "Wynik", "--patient-id", "1", Path("real.pdf"), received},
                                 dir_.string(), Path("pdf2dcm.log")),
              0);
    // The fourth argument lists the files handed in, one to a line, and a line break at the end is
    // allowed. They are stored while the form opens, so the checks can follow at once.
    TfrmZalacznikiRozne& f = Open({Arg(0), Arg(501), Arg(true), Arg(received + "\n")});
    // A handed-in file gets no description, unlike one added from disk, which takes its path.
    EXPECT_EQ(Count("WHERE ZAWARTOSC = 'D' AND OPIS IS NULL"), 1);
    EXPECT_FALSE(fs::exists(received)) << "the received working file is deleted once stored";
    EXPECT_EQ(reported_.size(), 1u);
    ASSERT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsDICOM1"));
    EXPECT_TRUE(f.FDicomPDF());
    EXPECT_EQ(f.FSOPClassUID(), kKlasaZakodowanegoPdf);
    // There are no pixels to adjust in such an object, so the controls for frames and window make
    // way for the PDF view.
    EXPECT_FALSE(f.Kontrolka<QWidget>("pnlDicomGora")->isVisibleTo(&f));
    EXPECT_FALSE(f.Kontrolka<QSlider>("tbSzerokosc")->isVisibleTo(&f));
    EXPECT_TRUE(f.Kontrolka<QPdfView>("pdfDicom")->isVisibleTo(&f));
    EXPECT_FALSE(f.Kontrolka<QTabWidget>("pcStrony")->isTabVisible(f.Kontrolka<QTabWidget>("pcStrony")->indexOf(f.Kontrolka<QWidget>("tsDICOM2"))));
    EXPECT_FALSE(Enabled(f.Akcja("actWyslij")));
    EXPECT_TRUE(Enabled(f.Akcja("actDoPliku")));
}

TEST_F(Zalaczniki, WyslijStoresToTheNodeOrShowsTheErrorWithItsReason)
{
    ASSERT_TRUE(zalacznikitest::MakeGradient(Path("g.dcm")));
    const std::int64_t klucz = Stored({{Path("g.dcm"), "D"}});
    const int port = dicomtest::FreePort();
    fs::create_directory(dir_ / "in");
    dicomtest::Process scp({"storescp", "-aet", "TARVEL", "-od", (dir_ / "in").string(), std::to_string(port)},
                           dir_.string(), Path("storescp.log"));
    // Waits until the receiver listens; a send started earlier could be refused for that reason
    // alone.
    dicomtest::WaitForPort(port);
    // Sets only the host and the port, so both titles keep their default, which is the title the
    // receiver was started with.
    TfrmZalacznikiRozne::Wezel() = [port] {
        WezelWysylania w;
        w.Host = "localhost";
        w.Port = port;
        return w;
    };
    // Opened without the right to edit, since sending changes nothing in the record.
    TfrmZalacznikiRozne& f = Open({Arg(int(klucz)), Arg(501)});
    ASSERT_TRUE(Enabled(f.Akcja("actWyslij")));
    f.Akcja("actWyslij")->trigger();
    // The message has arrived by the time the trigger returns. If it has not, the failure text
    // shows the reason given by the last error.
    ASSERT_FALSE(answers_->infos.empty()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    EXPECT_EQ(answers_->infos.back(), "Dane wysłano");
    int received = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "in"))
        received += e.is_regular_file();
    EXPECT_EQ(received, 1);

    // A node that knows itself by another title refuses the association.
    NasluchDicom node;
    UstawieniaNasluchu u;
    u.Port = dicomtest::FreePort();
    u.HostUrzadzenia = "localhost";
    // The form still calls the node by the default title, so this one differs and the association
    // is turned down.
    u.TytulWywolywany = "ARCHIWUM";
    u.NowyPlik = [] { return NowyPlikRoboczy("D"); };
    node.Start(u, nullptr);
    // Holds the settings by reference, so they must stay in scope for as long as the form may
    // send.
    TfrmZalacznikiRozne::Wezel() = [&u] {
        WezelWysylania w;
        w.Host = "localhost";
        w.Port = u.Port;
        return w;
    };
    f.Akcja("actWyslij")->trigger();
    ASSERT_FALSE(answers_->errors.empty());
    EXPECT_EQ(answers_->errors.back().rfind("Błąd wysyłania : ", 0), 0u) << answers_->errors.back();
    node.Stop();
}

TEST_F(Zalaczniki, AVideoOpensInThePlayerFromMemoryAndStopsWhenAnotherIsShown)
{
    // Zero bytes are no film at all. The test needs the page and the open state, not a decoded
    // picture.
    dicomtest::WriteFile(Path("film.mpg"), std::string(4096, '\0'));
    WritePng(Path("a.png"), Qt::red);
    TfrmZalacznikiRozne& f = Open({Arg(0), Arg(501), Arg(true)});
    Add(f.Akcja("actVideo"), Path("film.mpg"));
    EXPECT_EQ(choices_.back().filtr, kFiltrWideo);
    EXPECT_EQ(Count("WHERE ZAWARTOSC = 'M'"), 1) << "the kind by the extension";
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsVideo"));
    EXPECT_TRUE(f.WideoOtwarte());
    ASSERT_NE(f.Odtwarzacz(), nullptr);
    EXPECT_EQ(WorkingFiles(), 0u) << "the clip plays from memory";
    // Lets the events already waiting for the player run before the display changes.
    QCoreApplication::processEvents();
    Add(f.Akcja("actGrafika"), Path("a.png"));
    EXPECT_FALSE(f.WideoOtwarte());
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika"));
}

TEST(WezelWysylaniaTest, TheWorkstationsSettingsOverTheLocalNode)
{
    // Null settings stand for a workstation that has none; the defaults must come through
    // unchanged.
    const WezelWysylania domyslny = WezelWysylaniaStanowiska(nullptr);
    EXPECT_EQ(domyslny.Host, "LocalHost");
    EXPECT_EQ(domyslny.Port, 104);
    EXPECT_EQ(domyslny.TytulWywolujacy, "TARVEL");
    EXPECT_EQ(domyslny.TytulWywolywany, "TARVEL");
    // Three of the four keys are written. The port is given as text and must come back as a
    // number, and the calling title, which is missing, keeps its default.
    TQelParamList ini;
    ini.WriteAsString("DICOM", "WYSLIJHOST", "pacs.local");
    ini.WriteAsString("DICOM", "WYSLIJPORT", "11112");
    ini.WriteAsString("DICOM", "WYSLIJAETWYWOLYWANY", "ARCHIWUM");
    const WezelWysylania w = WezelWysylaniaStanowiska(&ini);
    EXPECT_EQ(w.Host, "pacs.local");
    EXPECT_EQ(w.Port, 11112);
    EXPECT_EQ(w.TytulWywolujacy, "TARVEL");
    EXPECT_EQ(w.TytulWywolywany, "ARCHIWUM");
}

// Pages from SANE's test backend, configured in the test's folder.
class Skanowanie : public Zalaczniki {
protected:
    void SetUp() override
    {
        Zalaczniki::SetUp();
        // SANE reads its configuration folder once a process: one for all tests.
        const fs::path conf = fs::path(test::PrivateTempDir()) / "sane";
        // The folder lies outside the test's own, so removing that one in TearDown leaves this in
        // place for the tests that follow.
        fs::create_directories(conf);
        // Names the test backend alone, so SANE does not look for a real scanner and the tests run
        // without one.
        dicomtest::WriteFile((conf / "dll.conf").string(), "test\n");
        dicomtest::WriteFile((conf / "test.conf").string(), "number_of_devices 1\n");
        setenv("SANE_CONFIG_DIR", conf.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SANE_CONFIG_DIR");
        Zalaczniki::TearDown();
    }
    // Scans `pages` pages in JPEG, then stores or cancels.
    void Scan(TfrmZalacznikiRozne& f, int pages, bool store)
    {
        // The checks in the handler count only if it ran at all; this flag proves that it did.
        bool seen = false;
        qeltest::WhenModal([&, pages, store](QWidget* w) {
            auto* d = qobject_cast<TdlgSkanowanie*>(w);
            ASSERT_TRUE(d);
            seen = true;
            EXPECT_EQ(d->windowTitle(), "Skanowanie dokumentów");
            EXPECT_GT(d->cbZrodla->count(), 0);
            EXPECT_FALSE(Enabled(d->acnOK)) << "nothing scanned yet";
            d->findChild<QRadioButton*>("rbFormat1")->click();
            for (int i = 0; i < pages; ++i) {
                ASSERT_TRUE(Enabled(d->acnSkanuj));
                d->acnSkanuj->trigger();
                EXPECT_FALSE(Enabled(d->acnSkanuj)) << "not twice at once";
                // The scan runs on while the dialog stays responsive, so events are processed
                // until it reports that it has finished.
                Until([d] { return !d->FWorking(); });
            }
            EXPECT_EQ(d->Linie().size(), static_cast<std::size_t>(pages));
            if (pages > 0) {
                // The lines of the list are numbered from 1, with the number before the equals
                // sign.
                EXPECT_EQ(d->Linie()[0].rfind("1=", 0), 0u);
            }
            if (!store) {
                d->btnCancel->click();
                return;
            }
            ASSERT_TRUE(Enabled(d->acnOK));
            if (!qEnvironmentVariableIsEmpty("QEL_SCREENSHOT_DIR"))
                qeltest::SaveScreenshot(d, "zalaczniki_skanowanie.png");
            d->btnOK->click();
        });
        ASSERT_TRUE(Enabled(f.Akcja("actSkanuj")));
        f.Akcja("actSkanuj")->trigger();
        EXPECT_TRUE(seen);
    }
};

TEST_F(Skanowanie, ThreePagesBecomeThreePicturesNumberedOnAndACancelledScanLeavesNoFile)
{
    WritePng(Path("a.png"), Qt::red);
    const std::int64_t klucz = Stored({{Path("a.png"), "1"}, {Path("a.png"), "1"}});
    TfrmZalacznikiRozne& f = Open({Arg(int(klucz)), Arg(501), Arg(true)});
    f.Wybierz(1);
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    SetUserInteraction(answers_);
    {
        // Deletes LP 2 behind the open form's back, through a module of its own, so the form's
        // list still shows two entries while the database holds one.
        TdmDokumenty dm(*system_);
        ZalacznikiRozne z(dm);
        z.FOryginal = 501;
        z.OtworzDane(2);
        z.Usun();   // the highest is 2, then 1 is left: pages go on from 2
    }
    Scan(f, 3, true);
    EXPECT_TRUE(answers_->errors.empty()) << answers_->errors.front();
    EXPECT_EQ(Count("WHERE ZAWARTOSC = '3' AND OPIS IS NULL AND KLUCZ = " + std::to_string(klucz)), 3);
    Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
    // One picture is left, so the pages become LP 2, 3 and 4. A number taken from the form's old
    // list would have started at 3.
    EXPECT_EQ(QueryValue(t, "SELECT MIN(LP) FROM DOKUMENTY_TECZKI WHERE ZAWARTOSC = '3'").AsInteger(), 2);
    t.Rollback();
    // The remaining picture and the three pages; the list has been read again and no longer shows
    // the deleted one.
    EXPECT_EQ(f.Kontrolka<QComboBox>("WykazGrafiki")->count(), 4);
    EXPECT_EQ(f.Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f.Kontrolka<QWidget>("tsGrafika")) << "the JPEG page shows as a picture";
    EXPECT_FALSE(f.Kontrolka<QLabel>("imGrafika")->pixmap().isNull());
    EXPECT_EQ(WorkingFiles(), 0u);

    Scan(f, 1, false);
    EXPECT_EQ(Count("WHERE ZAWARTOSC = '3'"), 3);
    EXPECT_EQ(WorkingFiles(), 0u) << "the cancelled page's file is gone";
    if (!qEnvironmentVariableIsEmpty("QEL_SCREENSHOT_DIR"))
        qeltest::SaveScreenshot(&f, "zalaczniki.png");
}

TEST_F(Skanowanie, OpenedByNameTheDialogHandsItsPagesBackAsProperties)
{
    std::string pliki, format;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgSkanowanie*>(w);
        ASSERT_TRUE(d);
        // The numbers of the buttons are not the codes of the kinds: this second button gives "1",
        // while the first gives "3".
        d->findChild<QRadioButton*>("rbFormat2")->click();
        ASSERT_TRUE(Enabled(d->acnSkanuj));
        d->acnSkanuj->trigger();
        Until([d] { return !d->FWorking(); });
        ASSERT_TRUE(Enabled(d->acnOK));
        d->btnOK->click();
    });
    FormOptions o;
    o.args = {Arg(true)};
    // Copies the properties while the dialog still exists.
    o.onDialogResult = [&](QDialog& d) {
        pliki = d.property("WykazPlikow").toString().toStdString();
        format = d.property("FormatSkanu").toString().toStdString();
    };
    FormRef<TqelForm> ref;
    EXPECT_TRUE(ExecuteFormByName("TdlgSkanowanie", ref, o, "Skanowanie"));
    EXPECT_EQ(format, "1");
    ASSERT_FALSE(pliki.empty());
    // A line break separates the pages, so a single page has none.
    EXPECT_EQ(pliki.find('\n'), std::string::npos) << "one page";
    EXPECT_FALSE(QImage(QString::fromStdString(pliki)).isNull());
    // The pages belong to the opener once the dialog has handed them over, so the test removes the
    // file itself.
    fs::remove(pliki);
}

} // namespace

namespace {

// The patient documents form opens the dialog by name and lends it its
// documents module on the visit object: the pages are left in that module.
TEST_F(Skanowanie, OpenedByNameTheDialogLeavesThePagesInTheLentDocumentsModule)
{
    // The module, its wrapper and the visit object refer to one another in turn. Declared in this
    // order, they are destroyed the other way round, so none points to one already gone.
    TdmDokumenty dm(*system_);
    ModulNazwany<TdmDokumenty> lent(&dm);
    TQelOpenDataObject wizyta;
    // The dialog finds the lent module by this name on the object passed as its parameter.
    wizyta.SetQelObject("dmDokumenty", &lent);
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgSkanowanie*>(w);
        ASSERT_TRUE(d);
        d->findChild<QRadioButton*>("rbFormat2")->click();
        d->acnSkanuj->trigger();
        Until([d] { return !d->FWorking(); });
        ASSERT_TRUE(Enabled(d->acnOK));
        d->btnOK->click();
    });
    FormOptions o;
    o.args = {Arg(true)};
    o.paramObject = &wizyta;
    FormRef<TqelForm> ref;
    EXPECT_TRUE(ExecuteFormByName("TdlgSkanowanie", ref, o, "Skanowanie"));
    ASSERT_EQ(dm.FWykazPlikow.size(), 1u);
    EXPECT_EQ(dm.FormatSkanu, "1");
    EXPECT_FALSE(QImage(QString::fromStdString(dm.FWykazPlikow[0])).isNull());
    // Comes after the image has been read, because that check needs the page's file on disk.
    dm.UsunWykazPlikow();
}

} // namespace
