// One keystroke in the ICD-10 look-up over 15 000 codes: the chapter and
// words filter and the tree rebuilt, as the name edit does on every change.
#include "BenchReporter.h"
#include "BenchOkna.h"
#include "tSeekICD10.h"

#include "QelText.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QApplication& App() { return qel::bench::OffscreenApp("bench_icd10"); }

// 22 chapters, 260 groups, 1 500 categories of ten codes each.
std::vector<qel::WierszICD10> Codes()
{
    const char* words[] = {"ostre",   "przewlekłe", "zapalenie", "zakażenie", "nowotwór", "złośliwy",
                           "krtani",  "płuc",       "wątroby",   "nerki",     "skóry",    "kości",
                           "uraz",    "złamanie",   "cukrzyca",  "niedokrwistość", "choroba", "zespół"};
    std::vector<qel::WierszICD10> out;
    for (int c = 0; c < 1500; ++c) {
        const char letter = static_cast<char>('A' + c / 100 % 26);
        const std::string category = std::string(1, letter) + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
        for (int k = 0; k < 10; ++k) {
            qel::WierszICD10 w;
            w.Rozdzial = std::to_string(c * 22 / 1500 + 1);
            w.Grupa = "G" + std::to_string(c * 260 / 1500);
            w.Kod = k == 0 ? category : category + "." + std::to_string(k);
            w.Etykieta = std::string(words[(c + k) % 18]) + " " + words[(c * 7 + k) % 18] + " " + words[k % 18] +
                         " nr " + std::to_string(c * 10 + k);
            w.EtykietaWielkimi = qel::UpperCase(w.Etykieta);
            out.push_back(std::move(w));
        }
    }
    return out;
}

// Alternates between two texts so that every change filters anew; the
// argument picks how many rows stay shown.
void BM_Icd10Keystroke(benchmark::State& state)
{
    App();
    qel::TtrSeekICD10 form;
    form.UstawDane(Codes());
    const std::vector<std::vector<QString>> texts = {
        {QStringLiteral("zapalenie płuc"), QStringLiteral("zapalenie płu")},   // a few hundred rows
        {QStringLiteral("o"), QStringLiteral("")},                             // nearly all rows
    };
    const auto& pair = texts[static_cast<std::size_t>(state.range(0))];
    std::size_t shown = 0;
    int i = 0;
    for (auto _ : state) {
        form.edNazwa->setText(pair[static_cast<std::size_t>(i++ % 2)]);
        shown = form.Pokazane().size();
    }
    state.counters["codes"] = static_cast<double>(form.Dane().size());
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_Icd10Keystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_Icd10Keystroke, 200);

} // namespace

QEL_BENCH_MAIN()
