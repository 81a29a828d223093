// Client dataset with 100 000 rows: filling, opening from a provider,
// scrolling, locating and sorting.
#include "BenchReporter.h"
#include "QelClientDataSet.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace qel;

namespace {

constexpr int kRows = 100000;

// The order of the fields is relied on elsewhere: Fill writes them by index 0 to 3, and
// MemoryProvider lists its row values in the same order.
void Define(TQelClientDataSet& ds) {
    ds.AddField("ID", TFieldType::ftInteger);
    ds.AddField("NAZWISKO", TFieldType::ftString, 40);
    ds.AddField("KWOTA", TFieldType::ftFloat);
    ds.AddField("DATA", TFieldType::ftDate);
}

// 7919 shares no factor with 100,000, so every row gets a different name in scattered order: row 1
// is Nazwisko7919 and row 13 is Nazwisko2947. The largest product, 791,892,081, still fits an int.
std::string NameOf(int i) { return "Nazwisko" + std::to_string((i * 7919) % kRows); }

// Builds its rows once in the constructor and answers every query with them, whatever the SQL.
// Open returns the result by value, so the copy of 100,000 rows is part of what
// BM_OpenFromProvider measures.
class MemoryProvider : public TQelDataSetProvider {
public:
    MemoryProvider() {
        TQelClientDataSet shape;
        Define(shape);
        result.Fields = shape.FieldDefs();
        result.Rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            result.Rows.push_back({Variant(i), Variant(NameOf(i)), Variant(i * 0.5), Variant::FromDateTime(45000 + i % 365)});
    }
    TQelProviderResult Open(const std::string&, const std::vector<Variant>&) override { return result; }
    std::int64_t Execute(const std::string&, const std::vector<Variant>&) override { return 1; }
    TQelProviderResult result;
};

void Fill(TQelClientDataSet& ds) {
    Define(ds);
    ds.CreateDataSet();
    for (int i = 0; i < kRows; ++i) {
        ds.Append();
        ds.Fields(0).SetAsInteger(i);
        ds.Fields(1).SetAsString(NameOf(i));
        ds.Fields(2).SetAsFloat(i * 0.5);
        ds.Fields(3).SetAsDateTime(45000 + i % 365);
        ds.Post();
    }
}

void BM_Fill(benchmark::State& state) {
    for (auto _ : state) {
        TQelClientDataSet ds;
        Fill(ds);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_Fill, 300);

void BM_OpenFromProvider(benchmark::State& state) {
    MemoryProvider provider;
    for (auto _ : state) {
        TQelClientDataSet ds;
        ds.SetProvider(&provider);
        ds.CommandText = "SELECT * FROM OSOBY";
        ds.Open();
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}
BENCHMARK(BM_OpenFromProvider)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_OpenFromProvider, 300);

void BM_Scroll(benchmark::State& state) {
    TQelClientDataSet ds;
    Fill(ds);
    // Fetched once, so the loop pays for moving and reading, not for finding the field by name.
    // The reference gives the value of whichever row is current.
    DataSetField& amount = ds.FieldByName("KWOTA");
    for (auto _ : state) {
        double sum = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) sum += amount.AsFloat();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Scroll)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_Scroll, 100);

void BM_LocateText(benchmark::State& state) {
    TQelClientDataSet ds;
    Fill(ds);
    // The last row is the farthest from the start. Its name is Nazwisko92081, searched for as
    // NAZWISKO92081, so the match depends on ignoring letter case.
    std::string wanted = NameOf(kRows - 1);
    // The cast to unsigned char is required: toupper is undefined for negative values other than
    // EOF.
    for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (auto _ : state) {
        // Goes back to the first row, since the previous round left the set on the found one.
        ds.First();
        benchmark::DoNotOptimize(ds.Locate("NAZWISKO", {Variant(wanted)}, {true, false}));
    }
}
BENCHMARK(BM_LocateText)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_LocateText, 100);

void BM_LocateInteger(benchmark::State& state) {
    TQelClientDataSet ds;
    Fill(ds);
    for (auto _ : state) {
        ds.First();
        benchmark::DoNotOptimize(ds.Locate("ID", {Variant(kRows - 1)}));
    }
}
BENCHMARK(BM_LocateInteger)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_LocateInteger, 100);

void BM_SortByText(benchmark::State& state) {
    TQelClientDataSet ds;
    Fill(ds);
    for (auto _ : state) {
        // Clearing the index after each sort lets the next round set it anew; both calls are
        // timed. The names from NameOf are out of order, so there is real sorting to do.
        ds.SetIndexFieldNames("NAZWISKO");
        ds.SetIndexFieldNames("");
    }
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_SortByText, 300);

} // namespace

QEL_BENCH_MAIN()
