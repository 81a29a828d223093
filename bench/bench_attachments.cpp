// What the user waits for on the attachments form: a 20 MB picture and a
// 50 MB DICOM file (100 frames of 512 x 512) each added from disk until it
// is shown, and the form opened on an owner with 200 attachments until its
// list is filled. Printed in milliseconds.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelContentKinds.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "fZalacznikiRozne.h"
#include "support/QelTempDatabase.h"

#include <QComboBox>
#include <QImage>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

// The databases are declared before system because TdmSystem is built on their Db() connections
// and members are destroyed in reverse order, so system goes first. Data() fills the one instance;
// picture and dicom hold full paths inside dir, and listKey is what the list benchmark opens.
struct Setup {
    std::unique_ptr<qel::test::TempDatabase> main, docs;
    std::unique_ptr<qel::TdmSystem> system;
    fs::path dir;
    std::string picture, dicom;
    std::int64_t listKey = 0;
};

// Builds the DICOM file in memory and saves it uncompressed. Its pixels take 100 x 512 x 512 x 2 =
// 52,428,800 bytes, which is exactly 50 MB when divided by 1048576.
void MakeDicom(const std::string& file)
{
    const int side = 512, frames = 100;
    DcmFileFormat ff;
    DcmDataset* d = ff.getDataset();
    // A DICOM UID has at most 64 characters plus the closing zero, so 100 bytes leave room for the
    // generated one.
    char uid[100];
    d->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    d->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    d->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    d->putAndInsertUint16(DCM_Rows, side);
    d->putAndInsertUint16(DCM_Columns, side);
    d->putAndInsertUint16(DCM_BitsAllocated, 16);
    // Twelve of the 16 allocated bits are used. HighBit must stay BitsStored - 1, here 11, and the
    // 0x0FFF mask below keeps each sample within 0 to 4095, so these values change together.
    d->putAndInsertUint16(DCM_BitsStored, 12);
    d->putAndInsertUint16(DCM_HighBit, 11);
    d->putAndInsertUint16(DCM_PixelRepresentation, 0);
    d->putAndInsertString(DCM_NumberOfFrames, std::to_string(frames).c_str());
    // The fixed seed gives the same pixels on every run, so timings of different runs compare the
    // same data.
    std::mt19937 random(7);
    std::vector<Uint16> px(static_cast<std::size_t>(frames) * side * side);
    for (auto& p : px)
        p = static_cast<Uint16>(random() & 0x0FFF);
    d->putAndInsertUint16Array(DCM_PixelData, px.data(), static_cast<unsigned long>(px.size()));
    ff.saveFile(file.c_str(), EXS_LittleEndianExplicit);
}

// Builds the databases, both files and the 200 attachments on the first call; later calls return
// the same object, which lives until the program ends. The first call is slow and has to happen
// outside a timed loop.
Setup& Data()
{
    static std::unique_ptr<Setup> s = [] {
        auto s = std::make_unique<Setup>();
        qel::test::TempDatabaseOptions m, d;
        m.schema = qel::test::DbSchema::Main;
        d.schema = qel::test::DbSchema::Documents;
        s->main = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, m);
        s->docs = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, d);
        s->system = std::make_unique<qel::TdmSystem>(s->main->Db(), [] { return nullptr; }, &s->docs->Db(),
                                                     [] { return nullptr; });
        s->dir = fs::path(qel::test::PrivateTempDir()) / "bench_attachments";
        // Creating "robocze" makes its parent folder as well, so the image files below can be
        // saved straight into dir.
        fs::create_directories(s->dir / "robocze");
        qel::SetDocumentsWorkingFolder((s->dir / "robocze").string());
        // A noisy picture: what a camera gives, no better packed than that.
        QImage img(2600, 2600, QImage::Format_RGB888);
        std::mt19937 random(3);
        for (int y = 0; y < img.height(); ++y) {
            uchar* line = img.scanLine(y);
            // Each pixel has three bytes, and 2600 x 3 = 7800 is a multiple of four, so a line
            // carries no padding. The whole picture is 7800 x 2600 = 20,280,000 bytes, printed as
            // 19.3 MB.
            for (int x = 0; x < img.width() * 3; ++x)
                line[x] = static_cast<uchar>((x / 3 + y) / 11 + (random() & 0x1F));
        }
        s->picture = (s->dir / "zdjecie.bmp").string();
        img.save(QString::fromStdString(s->picture), "BMP");
        s->dicom = (s->dir / "badanie.dcm").string();
        MakeDicom(s->dicom);
        // The owner with 200 small attachments.
        qel::TdmDokumenty dm(*s->system);
        qel::ZalacznikiRozne z(dm);
        // BM_Wykaz200Zalacznikow opens the form with this same owner number, so the two must
        // agree.
        z.FOryginal = 900;
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(Qt::gray);
        const std::string png = (s->dir / "maly.png").string();
        small.save(QString::fromStdString(png), "PNG");
        for (int i = 0; i < 200; ++i)
            z.Dodaj(png, "1", true);
        // Read after the loop, so it is the key z holds once the last of the 200 files has been
        // added.
        s->listKey = z.FKlucz;
        std::printf("picture %.1f MB, DICOM %.1f MB\n", fs::file_size(s->picture) / 1048576.0,
                    fs::file_size(s->dicom) / 1048576.0);
        return s;
    }();
    return *s;
}

// Opens the form by name and returns it as its own class, or null when the opened form is of
// another class. The callers delete the form themselves. Prepare() must have run before.
qel::TfrmZalacznikiRozne* Open(std::int64_t key, std::int64_t owner)
{
    qel::FormOptions o;
    o.floating = true;
    // The form takes its arguments by position: key, owner, flag. Both numbers are narrowed to int
    // here, so they have to fit one.
    o.args = {qel::Arg(static_cast<int>(key)), qel::Arg(static_cast<int>(owner)), qel::Arg(true)};
    qel::FormRef<qel::TqelForm> ref;
    qel::ExecuteFormByName("TfrmZalacznikiRozne", ref, o, "Załączniki");
    return qobject_cast<qel::TfrmZalacznikiRozne*>(ref.data());
}

// Run at the start of every benchmark. The application call is repeated each time, while the
// static initialiser does the registrations once for the process.
void Prepare()
{
    qel::bench::OffscreenApp("bench_attachments");
    static bool once = [] {
        qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
        qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true));
        qel::ZarejestrujZalaczniki();
        qel::TdmSystem* system = Data().system.get();
        // The factory keeps a plain pointer to the system. That holds because Data() owns the
        // system in a static object; each call gives the caller a new TdmDokumenty.
        qel::TfrmZalacznikiRozne::Dokumenty() = [system] { return std::make_unique<qel::TdmDokumenty>(*system); };
        return true;
    }();
    (void)once;
}

// Times the adding of one file until its page is the current tab. The expected page is passed as a
// function because every round has a new form, and so a new page widget.
void Add(benchmark::State& state, const std::string& file, const std::string& kind, QWidget* expected(qel::TfrmZalacznikiRozne&))
{
    Prepare();
    int owner = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        // Key 0 goes with a new owner each round, 1001 to 1005 for five rounds, so no round meets
        // the attachments of an earlier one.
        qel::TfrmZalacznikiRozne* f = Open(0, ++owner);
        state.ResumeTiming();
        f->DodajPlik(file, kind);
        // The tab is compared right after DodajPlik returns, inside the timed part. A mismatch
        // marks the benchmark as failed but does not leave the loop body, so the form is still
        // deleted below.
        if (f->Kontrolka<QTabWidget>("pcStrony")->currentWidget() != expected(*f))
            state.SkipWithError("not shown");
        state.PauseTiming();
        delete f;
        state.ResumeTiming();
    }
}

void BM_ZdjecieDodaneIPokazane(benchmark::State& state)
{
    // Data() is evaluated as an argument, before Add calls Prepare(). When this benchmark runs
    // first, the setup is therefore built without the application object and must not create
    // widgets.
    Add(state, Data().picture, "G", [](qel::TfrmZalacznikiRozne& f) { return f.Kontrolka<QWidget>("tsGrafika"); });
}

void BM_DicomDodanyIPokazany(benchmark::State& state)
{
    Add(state, Data().dicom, "D", [](qel::TfrmZalacznikiRozne& f) { return f.Kontrolka<QWidget>("tsDICOM1"); });
}

void BM_Wykaz200Zalacznikow(benchmark::State& state)
{
    // Builds the setup if it does not exist yet, so that Data() inside the loop only returns a
    // reference.
    Prepare();
    for (auto _ : state) {
        // Here the opening itself is measured, unlike in Add, and only the deletion of the form is
        // left out.
        qel::TfrmZalacznikiRozne* f = Open(Data().listKey, 900);
        if (f->Kontrolka<QComboBox>("WykazGrafiki")->count() != 200)
            state.SkipWithError("list incomplete");
        state.PauseTiming();
        delete f;
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ZdjecieDodaneIPokazane)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DicomDodanyIPokazany)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Wykaz200Zalacznikow)->Unit(benchmark::kMillisecond)->Iterations(5);

// A main of its own is needed because the summary line asks the reporter for single times after
// the run. The names passed to Time must match the registered functions, so renaming a benchmark
// means changing them here too.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("20 MB picture stored and shown: %.0f ms; 50 MB DICOM stored and shown: %.0f ms; "
                "200 attachments listed: %.0f ms\n",
                reporter.Time("BM_ZdjecieDodaneIPokazane"), reporter.Time("BM_DicomDodanyIPokazany"),
                reporter.Time("BM_Wykaz200Zalacznikow"));
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
