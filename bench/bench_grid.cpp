// The data grid over 100 000 rows: binding the model and scrolling through.
#include "BenchReporter.h"
#include "BenchOkna.h"
#include "QelDBGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

// Times a grid over a client dataset in two ways: binding with a scroll through the rows, and
// sorting with a value filter. Fill builds the dataset before the timed loops, so only grid work
// is measured, and the dataset outlives the grids that point at it. The scroll benchmark also
// compares heap readings taken before the fill, after it and while a grid is alive.
QApplication& App() { return qel::bench::OffscreenApp("bench_grid"); }

// Heap in use, so that memory freed by an earlier run does not hide growth.
long ResidentKb()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

void Fill(qel::TQelClientDataSet& ds, int rows)
{
    ds.AddField("KLUCZ", qel::TFieldType::ftInteger);
    ds.AddField("NAZWISKO", qel::TFieldType::ftString, 40);
    ds.AddField("MIASTO", qel::TFieldType::ftString, 30);
    ds.AddField("KWOTA", qel::TFieldType::ftCurrency);
    ds.CreateDataSet();
    ds.DisableControls();
    for (int i = 0; i < rows; ++i) {
        ds.Append();
        ds.FieldByName("KLUCZ").SetAsInteger(i);
        ds.FieldByName("NAZWISKO").SetAsString("Nazwisko " + std::to_string(i));
        // Rows 0, 3, 6 and so on get Łódź, which makes 33 334 of 100 000 rows for the filter
        // benchmark to select.
        ds.FieldByName("MIASTO").SetAsString(i % 3 ? "Kraków" : "Łódź");
        ds.FieldByName("KWOTA").SetAsFloat(i * 0.25);
        ds.Post();
    }
    ds.EnableControls();
    ds.First();
}

void BM_GridBindAndScroll(benchmark::State& state)
{
    App();
    long start = ResidentKb();
    qel::TQelClientDataSet ds;
    Fill(ds, static_cast<int>(state.range(0)));
    long filled = ResidentKb();
    long peak = filled;
    for (auto _ : state) {
        qel::TQelDBGrid grid;
        grid.resize(800, 600);
        grid.show();
        grid.SetDataSet(&ds);
        int rows = grid.Model().rowCount();
        // The step gives 100 stops: with 100 000 rows, 0, 1000 and so on to 99 000. It must stay
        // above zero, so a non-empty dataset needs at least 100 rows.
        for (int row = 0; row < rows; row += rows / 100) {
            grid.scrollTo(grid.Model().index(row, 0));
            // repaint draws at once, while update would only queue a paint event, and this loop
            // does not run the event loop.
            grid.viewport()->repaint();
        }
        benchmark::DoNotOptimize(rows);
        peak = std::max(peak, ResidentKb());
    }
    state.counters["dataset_heap_kb"] = static_cast<double>(filled - start);
    state.counters["grid_heap_kb"] = static_cast<double>(peak - filled);
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_GridBindAndScroll)->Arg(100000)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_GridBindAndScroll, 500);

void BM_GridSortAndFilter(benchmark::State& state)
{
    App();
    qel::TQelClientDataSet ds;
    Fill(ds, static_cast<int>(state.range(0)));
    qel::TQelDBGrid grid;
    grid.SetDataSet(&ds);
    for (auto _ : state) {
        grid.SortByColumn(1, false);
        grid.SetValueFilter(2, {"Łódź"});
        benchmark::DoNotOptimize(grid.ColumnSums(3).Sum);
        grid.CloseFilter();
    }
}
BENCHMARK(BM_GridSortAndFilter)->Arg(100000)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_GridSortAndFilter, 500);

} // namespace

QEL_BENCH_MAIN()
