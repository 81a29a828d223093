// A group insurance check: 1 000 PESELs checked in one session (one login,
// 1 000 "checkCWU", one logout) against the loopback NFZ broker over HTTPS,
// each answer written into its list row. The figure is the milliseconds per
// check spent beyond the fake broker's own time (goal: under 5 ms).
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "dSAOAP_NFZ.h"
#include "support/FakeBroker.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kPesels = 1000;

void BM_EwusGrupowo(benchmark::State& state)
{
    qel::test::FakeBroker fake;
    fake.AddUser("jan", "Sekret1");
    const auto kinds = qel::test::FakeBroker::EwusKinds();
    std::vector<std::string> pesels;
    // "44" and nine padded digits make the eleven of a PESEL: i = 0 gives 44000000000, i = 999
    // gives 44000000999. The numbers are distinct, so each answer belongs to one row.
    for (int i = 0; i < kPesels; ++i) {
        char pesel[16];
        std::snprintf(pesel, sizeof pesel, "44%09d", i);
        pesels.push_back(pesel);
        static const char* const kinds4[] = {"ubezpieczony", "nieubezpieczony", "brak w rejestrze",
                                             "dwie informacje"};
        // The four kinds take turns, 250 PESELs each. at() throws if the fake has no kind of that
        // name, so a renamed kind stops the run.
        fake.AnswerEwus(pesel, kinds.at(kinds4[i % 4]));
    }
    qel::KontekstEWUS kontekst;
    kontekst.Ustawienia = fake.Settings();
    kontekst.WersjaBazy = 7.25;
    for (auto _ : state) {
        // A new list for each iteration starts with no Status filled, so the count below sees only
        // this run's answers.
        qel::TQelClientDataSet list;
        for (const char* f : {"Pesel", "Status", "OpisStatusu", "Blad", "Uwagi", "NazwImieEWUS", "ozn_rec"})
            list.AddField(f, qel::TFieldType::ftString, 400);
        list.AddField("Dane", qel::TFieldType::ftMemo);
        list.CreateDataSet();
        for (const std::string& p : pesels) {
            list.Append();
            list.FieldByName("Pesel").SetAsString(p);
            list.Post();
        }
        // HandlingTime is a running total, so only its growth during the call is subtracted: 3 s
        // in all with 1 s in the fake leaves 2 s, or 2 ms per check.
        const auto fakeBefore = fake.HandlingTime();
        const auto start = std::chrono::steady_clock::now();
        qel::SprawdzUprawnieniaGrupowoEWUS(kontekst, "jan", "Sekret1", "15", "", "", "", list, false, true);
        const auto total = std::chrono::steady_clock::now() - start;
        const auto ours = total - (fake.HandlingTime() - fakeBefore);
        int answered = 0;
        // Counted after the clock is read; a row with a blank Status is one the check left
        // unanswered.
        for (list.First(); !list.Eof(); list.Next())
            answered += qel::TrimmedText(list, "Status").empty() ? 0 : 1;
        if (answered != kPesels)
            state.SkipWithError("not every row was answered");
        // Manual time is given in seconds and covers one check, although an iteration runs all
        // 1000.
        state.SetIterationTime(std::chrono::duration<double>(ours).count() / kPesels);
    }
}

} // namespace

BENCHMARK(BM_EwusGrupowo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

QEL_BENCH_GOAL(BM_EwusGrupowo, 5);

QEL_BENCH_MAIN()
