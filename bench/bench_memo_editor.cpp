// Switching the structured memo editor to a set of 30 forms with 40 concepts
// each: the field structure alone (printouts, export) and with the tabs built.
#include "BenchReporter.h"
#include "BenchOkna.h"
#include "EdytorMemo.h"
#include "StronyMemo.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times how long SetZestaw takes to bring a memo editor to a generated set of forms, once with
// only the record data set attached and once with tab pages as well. Switch builds the data sets
// and the editor, and SetZestaw reaches Load through the OnOdczytZestawu callback. Load then fills
// the editor's own form set page by page. The field count is read inside the timed part and
// reported as a counter.
QApplication& App() { return qel::bench::OffscreenApp("bench_memo_editor"); }

constexpr int kForms = 30;
constexpr int kConcepts = 40;
const char* const kKinds[] = {"TDBMPOLE", "TDBMWYBOR", "TDBMPRZELACZNIK", "TDBMNOTES", "TDBMWSKAZNIK"};
// Parallel to kKinds: both are indexed by c % 5, so an entry added to one needs its partner and a
// new divisor.
const char* const kTypes[] = {"N", "W", "W", "V", "B"};

void Load(qel::TQelMemoEditObject& e)
{
    auto& zs = e.ZestawStron();
    for (int f = 0; f < kForms; ++f) {
        std::string layout;
        const std::string formIdent = "F" + std::to_string(f);
        zs.PobierzStrone(f + 1, formIdent, "Formatka " + std::to_string(f));
        for (int c = 0; c < kConcepts; ++c) {
            // Keys run on across forms and never repeat: form 2, concept 5 gives 2 * 40 + 5 + 1 =
            // 86, and the last is 1200.
            const int key = f * kConcepts + c + 1;
            const int kind = c % 5;
            // Two columns: concept 3 lands at Left 310, Top 40.
            layout += "[K" + std::to_string(c) + "]\r\nTypPola=" + kKinds[kind] + "\r\nKluczPojecia=" +
                      std::to_string(key) + "\r\nLeft=" + std::to_string(10 + (c % 2) * 300) +
                      "\r\nTop=" + std::to_string(10 + (c / 2) * 30) + "\r\nWidth=280\r\nHeight=26\r\nCaption=P" +
                      std::to_string(c) + "\r\n";
            if (zs.PobierzPole(key, "P" + std::to_string(key), "Pojęcie " + std::to_string(key))) {
                auto& p = *zs.BiezacaStrona->BiezacePole;
                p.TypWartosci = kTypes[kind];
                if (p.TypWartosci == "W") p.zakres = {"1=jeden", "2=dwa", "3=trzy"};
            }
        }
        // Assigned after the loop, when the text holds the sections of all 40 concepts.
        zs.BiezacaStrona->opis = layout;
    }
}

void Switch(benchmark::State& state, bool withTabs)
{
    App();
    qel::TQelClientDataSet master;
    master.Name = "Historia";
    master.AddField("DANE", qel::TFieldType::ftMemo);
    master.CreateDataSet();
    master.Append();
    master.Post();
    qel::TQelMemoRecordDataSet memo;
    memo.SetDataSource(&master);
    memo.SetDataField("DANE");
    QTabWidget tabs;
    qel::TStronyMemo pages(&tabs);
    qel::TQelMemoEditObject editor;
    editor.SetQelMemoRecordDataSet(&memo);
    if (withTabs) editor.SetPageControl(&pages);
    editor.OnOdczytZestawu = [](qel::TQelMemoEditObject& e) { Load(e); };
    int fields = 0;
    for (auto _ : state) {
        editor.SetZestaw("DUZY");
        fields = memo.FieldCount();
        benchmark::DoNotOptimize(fields);
        state.PauseTiming();
        // Leaving the set happens with the clock stopped, so only the change to DUZY is measured.
        editor.SetZestaw("");
        state.ResumeTiming();
    }
    state.counters["pola"] = fields;
}

void BM_SwitchHeadless(benchmark::State& state) { Switch(state, false); }
void BM_SwitchWithTabs(benchmark::State& state) { Switch(state, true); }

} // namespace

BENCHMARK(BM_SwitchHeadless)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_SwitchHeadless, 300);
BENCHMARK(BM_SwitchWithTabs)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_SwitchWithTabs, 300);
QEL_BENCH_MAIN()
