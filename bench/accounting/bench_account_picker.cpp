// The account picker over a chart of 5 050 components in five levels (50
// synthetic accounts, 4 x 4 x 5 analytic components below each) and 20
// more synthetic accounts each going on through one of 20 dictionaries of
// 10 entries: the first show of the picker, a five-level symbol typed key
// by key (ms per key) and the reopening after the chart's read stamp moved.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "PlanKont.h"
#include "sWyborKonta.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Hands the new component over to the parent's list and returns a reference to it there, so that
// calls can be nested to go down a level. The counter is shared by reference and raised before
// use, which keeps the keys unique over the whole tree; the first one is 1001.
qel::TOpisDefinicjiKonta& Dodaj(qel::TOpisDefinicjiKonta& rodzic, std::int64_t& klucz, const std::string& symbol,
                                const std::string& rodzaj = "A", const std::string& typ = "K", std::int64_t dotyczy = 0)
{
    auto w = std::make_unique<qel::TOpisDefinicjiKonta>();
    w->Klucz = ++klucz;
    w->Symbol = symbol;
    w->Nazwa = "Składnik " + symbol;
    w->Rodzaj = rodzaj;
    w->Typ = typ;
    w->Dotyczy = dotyczy;
    return rodzic.Podrzedne.Dodaj(std::move(w));
}

// Pads to two digits: 4 gives "04" and 10 stays "10".
std::string Dwie(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

struct Plan {
    qel::TOpisDefinicjiKonta root;
    qel::TListaSkladnikow slowniki;
    // Each of the 50 accounts gets 4, 16, 64 and 320 components on the levels below it, 405 with
    // the account itself. The symbols run from 100 to 590 in tens, so 590-04-04-04-05 is the very
    // last leaf.
    Plan()
    {
        std::int64_t klucz = 1000;
        for (int s = 0; s < 50; ++s) {
            auto& syn = Dodaj(root, klucz, std::to_string(100 + s * 10), "S");
            for (int a = 1; a <= 4; ++a) {
                auto& an = Dodaj(syn, klucz, Dwie(a));
                for (int b = 1; b <= 4; ++b) {
                    auto& bn = Dodaj(an, klucz, Dwie(b));
                    for (int c = 1; c <= 4; ++c) {
                        auto& cn = Dodaj(bn, klucz, Dwie(c));
                        for (int d = 1; d <= 5; ++d)
                            Dodaj(cn, klucz, Dwie(d));
                    }
                }
            }
        }
        for (int k = 0; k < 20; ++k) {
            auto slownik = std::make_unique<qel::TOpisDefinicjiKonta>();
            // Dictionary keys are 100 to 119, below the counter's first value of 1001, so they
            // cannot clash with a component's key.
            slownik->Klucz = 100 + k;
            for (int e = 1; e <= 10; ++e)
                Dodaj(*slownik, klucz, "S" + Dwie(e), "A", "S");
            slowniki.Dodaj(std::move(slownik));
            auto& syn = Dodaj(root, klucz, std::to_string(700 + k), "S");
            // The middle component has no symbol of its own. It points to its dictionary by key,
            // so account 700 leads to dictionary 100 and account 719 to 119, with one more
            // component "1" below.
            Dodaj(Dodaj(syn, klucz, "", "W", "K", 100 + k), klucz, "1");
        }
    }
};

// Built once on the first call. The windows receive pointers into it, so it has to live as long as
// they do.
Plan& PlanKont()
{
    static Plan plan;
    return plan;
}

// Without a window it makes one and returns it for the caller to own. With a window it reuses that
// one and returns null, so the result then carries nothing.
std::unique_ptr<qel::TskWyborKonta> Pokaz(double odczyt, qel::TskWyborKonta* okno = nullptr)
{
    std::unique_ptr<qel::TskWyborKonta> nowe;
    if (!okno) {
        nowe = std::make_unique<qel::TskWyborKonta>();
        okno = nowe.get();
    }
    okno->SetPlanKont(&PlanKont().root, &PlanKont().slowniki, 2026, odczyt);
    okno->SetArguments({std::string(), false, false});
    okno->Install();
    okno->show();
    // The events are processed here so that the work queued by showing the window falls within the
    // measured time.
    QApplication::processEvents();
    return nowe;
}

void BM_AccountPickerFirstShow(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_account_picker");
    // Called ahead of the loop so that building the chart is not counted in the first show.
    PlanKont();
    for (auto _ : state) {
        // A new window in every pass, so each show is a first one. Its destruction at the end of
        // the pass is timed as well.
        auto okno = Pokaz(1.0);
        okno->hide();
    }
}
BENCHMARK(BM_AccountPickerFirstShow)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_AccountPickerFirstShow, 300);

void BM_AccountPickerTypedCharacter(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_account_picker");
    const std::string symbol = "590-04-04-04-05";
    for (auto _ : state) {
        state.PauseTiming();
        auto okno = Pokaz(1.0);
        auto* pole = okno->findChild<QLineEdit*>("PoleKonta");
        pole->setFocus();
        pole->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        const auto poczatek = std::chrono::steady_clock::now();
        // Counts the characters of the symbol already dealt with, whether typed or filled in by
        // the field.
        int klawisze = 0;
        for (char z : symbol) {
            // If the field adds the dash itself after "590", its text has 4 characters against 3
            // keys, so the dash is passed over. Sending it as well would double it.
            if (pole->text().size() > klawisze)   // completed past this key
                ++klawisze;
            else {
                // The event carries just the text and no key code, which is enough for a line edit
                // to insert it. sendEvent returns after the handling is done, so the field can be
                // read at once.
                QKeyEvent klawisz(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(z)));
                QApplication::sendEvent(pole, &klawisz);
                ++klawisze;
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count();
        if (pole->text().toStdString() != symbol)
            state.SkipWithError(("typed " + pole->text().toStdString()).c_str());
        // Divided by the 15 characters of the symbol, including those the field completed: 300 ms
        // for the whole symbol is 20 ms per key. The goal of 30 below applies to that share.
        state.SetIterationTime(ms / 1000.0 / static_cast<double>(symbol.size()));
    }
}
BENCHMARK(BM_AccountPickerTypedCharacter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
QEL_BENCH_GOAL(BM_AccountPickerTypedCharacter, 30);

void BM_AccountPickerReopenAfterChange(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_account_picker");
    // The window is made and shown once before the loop, so the passes measure only a reopening.
    auto okno = Pokaz(1.0);
    okno->hide();
    double odczyt = 1.0;
    for (auto _ : state) {
        // A stamp never used before in each pass (2, 3, 4 and so on) tells the window that the
        // chart has changed, although the tree itself is the same.
        odczyt += 1.0;
        Pokaz(odczyt, okno.get());
        okno->hide();
    }
}
BENCHMARK(BM_AccountPickerReopenAfterChange)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_AccountPickerReopenAfterChange, 300);

} // namespace

QEL_BENCH_MAIN()
