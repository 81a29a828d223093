// Renders a list report of about 500 pages to PDF: pages per second and the
// process's peak memory.
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelReportEngine.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Times preparing a long list report and exporting it to PDF. The data and the parsed layout are
// made once before the loop, and the engine is given pointers to the two datasets, which therefore
// have to outlive it. Each iteration prepares the report anew and writes it to the same path.
constexpr int kRowsPerPage = 52;   // list layout: 5 mm rows on A4
constexpr int kPages = 500;

std::string ListLayout()
{
    qel::InitBuiltInReportResources();
    QFile f(":/reports/lista.json");
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

void FillData(qel::TQelClientDataSet& list, qel::TQelClientDataSet& owner)
{
    using qel::TFieldType;
    list.AddField("GRUPA", TFieldType::ftString, 40);
    list.AddField("NAZWA", TFieldType::ftString, 80);
    list.AddField("KWOTA", TFieldType::ftFloat);
    list.CreateDataSet();
    // 52 * 500 - 200 makes 25 800 rows. At 400 rows a group they form 65 groups, numbered 0 to 64,
    // the last with only 200 rows.
    for (int i = 0; i < kRowsPerPage * kPages - 200; ++i) {
        list.Append();
        list.FieldByName("GRUPA").SetAsString("Grupa " + std::to_string(i / 400));
        list.FieldByName("NAZWA").SetAsString("Pozycja zażółć gęślą jaźń " + std::to_string(i));
        list.FieldByName("KWOTA").SetAsFloat(i * 1.25);
        list.Post();
    }
    owner.AddField("NAZWA", TFieldType::ftString, 80);
    owner.CreateDataSet();
    owner.Append();
    owner.FieldByName("NAZWA").SetAsString("Przychodnia Łódź");
    owner.Post();
}

void BM_ListReportToPdf(benchmark::State& state)
{
    qel::TQelClientDataSet list, owner;
    FillData(list, owner);
    qel::TQelReportEngine engine;
    engine.SetLayout(qel::TQelReportLayout::Parse(ListLayout()));
    engine.AddDataSet("Lista", &list);
    engine.AddDataSet("Właściciel", &owner);
    QTemporaryDir dir;
    const std::string file = dir.filePath("lista.pdf").toStdString();
    std::int64_t pages = 0;
    for (auto _ : state) {
        const auto report = engine.Prepare();
        report.ExportPdf(file);
        // Summed over the iterations because the rate counter divides by the measured time: 1 000
        // pages in 20 seconds show as 50.
        pages += report.PageCount();
        state.counters["pages"] = report.PageCount();
    }
    state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so 204 800 becomes 200 MiB. The peak covers the whole
    // process, filling the datasets included.
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // The copy has to be made here, since dir deletes its contents when the function returns.
    // QFile::copy does not overwrite an existing file.
    if (const char* keep = std::getenv("QEL_BENCH_KEEP_PDF")) QFile::copy(QString::fromStdString(file), keep);
}
BENCHMARK(BM_ListReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
QEL_BENCH_GOAL(BM_ListReportToPdf, 5000);

}  // namespace

int main(int argc, char** argv)
{
    // Set before the application object, which picks its platform plugin when constructed. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
