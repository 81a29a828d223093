// The chart of accounts as every accounting screen meets it: a chart of about
// 5 000 components with 20 dictionaries read from the database, then 100 000
// key strings described (symbol and name, without object names, as a
// posting list shows them) and 1 000 account templates turned into keys (as
// a report's filter does before it reads).
#include "BenchReporter.h"
#include "PlanKont.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRok = 2026;
constexpr int kSlowniki = 20;
constexpr int kElementy = 10;          // per dictionary
// Synthetic accounts below kSlowniki take the dictionary branch, so this number must not fall
// under kSlowniki, or some dictionaries would have no account.
constexpr int kSyntetyki = 80;         // the first 20 through a dictionary
constexpr int kAnalityki = 10;         // per synthetic account without a dictionary
constexpr int kPodanalityki = 7;       // per analytic account

// Pads a key with zeros to six digits, the form used inside key strings: 100 becomes "000100". A
// longer number is returned as it is, and the size test keeps 6 - s.size() from wrapping round,
// since it is unsigned.
std::string Klucz(int k)
{
    std::string s = std::to_string(k);
    return std::string(s.size() < 6 ? 6 - s.size() : 0, '0') + s;
}

// Writes the chart and, along with it, the key strings and templates that must fit it, so the
// benchmarks ask only for accounts that exist. In all it makes 5 221 components, 4 600 key strings
// and 4 300 templates.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::Statement st(tr,
                          "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, DOTYCZY, "
                          "BILANS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Reuses one statement for every row. A parent or dictionary key of 0 and a null bilans
        // are written as NULL, so 0 can never stand for a real key here. Callers insert a parent
        // before its children.
        auto wstaw = [&](int klucz, const char* typ, const char* rodzaj, const std::string& symbol,
                         const std::string& nazwa, int nadrzedny, int dotyczy, const char* bilans) {
            st.SetParams({qel::Variant(klucz), qel::Variant(kRok), qel::Variant(std::string(typ)),
                          qel::Variant(std::string(rodzaj)), qel::Variant(symbol), qel::Variant(nazwa),
                          nadrzedny ? qel::Variant(nadrzedny) : qel::Variant(),
                          dotyczy ? qel::Variant(dotyczy) : qel::Variant(),
                          bilans ? qel::Variant(std::string(bilans)) : qel::Variant()});
            st.Execute();
            ++skladniki;
        };
        wstaw(1, "P", "S", "", "Plan kont", 0, 0, nullptr);
        for (int d = 0; d < kSlowniki; ++d) {
            wstaw(10 + d, "D", "W", "S" + std::to_string(d), "Słownik " + std::to_string(d), 0, 0, nullptr);
            // Entry keys start at 100 and run ten to a dictionary, so entry 3 of dictionary 2 is
            // 123. Each kind of component has its own key range: 1000 for synthetic accounts,
            // 2000, 3000 and 4000 below them, and 20000 for the lowest level.
            for (int e = 0; e < kElementy; ++e)
                wstaw(100 + d * kElementy + e, "S", "A", "0" + std::to_string(e), "Pozycja " + std::to_string(e),
                      10 + d, 0, nullptr);
        }
        for (int s = 0; s < kSyntetyki; ++s) {
            const int syntetyka = 1000 + s;
            const std::string symbol = std::to_string(100 + s * 10);
            wstaw(syntetyka, "K", "S", symbol, "Konto " + symbol, 1, 0, s % 2 ? "A" : "P");
            // The first 20 accounts branch through a dictionary: a "W" component under the account
            // points to dictionary 10 + s, and five analytic accounts hang under that component.
            if (s < kSlowniki) {
                wstaw(2000 + s, "K", "W", "", "Wykaz", syntetyka, 10 + s, nullptr);
                for (int k = 0; k < 5; ++k) {
                    const int analityka = 3000 + s * 5 + k;
                    wstaw(analityka, "K", "A", std::to_string(k + 1), "Analityka " + std::to_string(k + 1),
                          2000 + s, 0, nullptr);
                    // Takes entries 0, 3, 6 and 9. In the key string the dictionary entry stands
                    // where the "W" component would, as in ;001000;000100;003000; for the first
                    // one.
                    for (int e = 0; e < kElementy; e += 3)
                        klucze.push_back(";" + Klucz(syntetyka) + ";" + Klucz(100 + s * kElementy + e) + ";" +
                                         Klucz(analityka) + ";");
                    // The template names the entry by its symbol: s = 0 and k = 1 give "100-01-2".
                    szablony.push_back(symbol + "-0" + std::to_string(k % kElementy) + "-" + std::to_string(k + 1));
                }
                continue;
            }
            for (int a = 0; a < kAnalityki; ++a) {
                const int analityka = 4000 + s * kAnalityki + a;
                wstaw(analityka, "K", "A", std::to_string(a + 1), "Analityka " + std::to_string(a + 1), syntetyka, 0,
                      nullptr);
                // Accounts without a dictionary have two plain levels below them. For s = 20, a =
                // 0 and p = 0 the string is ;001020;004200;021400; and the template "300-1-1".
                // Only the lowest level is recorded.
                for (int p = 0; p < kPodanalityki; ++p) {
                    const int pod = 20000 + (s * kAnalityki + a) * kPodanalityki + p;
                    wstaw(pod, "K", "A", std::to_string(p + 1), "Podanalityka " + std::to_string(p + 1), analityka,
                          0, nullptr);
                    klucze.push_back(";" + Klucz(syntetyka) + ";" + Klucz(analityka) + ";" + Klucz(pod) + ";");
                    szablony.push_back(symbol + "-" + std::to_string(a + 1) + "-" + std::to_string(p + 1));
                }
            }
        }
        // Must precede the plan built below, which reads the chart through the database.
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        plan = std::make_unique<qel::TPlanKont>(*system, 0, kRok);
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TPlanKont> plan;
    std::vector<std::string> klucze;
    std::vector<std::string> szablony;
    int skladniki = 0;
};

// The chart is written on the first call, outside the timed loops, and the loaded plan is then
// shared by all three benchmarks.
Baza& Dane()
{
    static Baza baza;
    return baza;
}

void BM_ChartOfAccountsLoad(benchmark::State& state)
{
    Baza& b = Dane();
    int synthetic = 0;
    for (auto _ : state) {
        // A new plan in each pass, not the shared one, so that every pass reads the chart again.
        // Its destruction falls inside the loop and is timed too.
        qel::TPlanKont plan(*b.system, 0, kRok);
        synthetic = plan.Syntetyka()->Podrzedne.Count();
    }
    state.counters["components"] = b.skladniki;
    state.counters["dictionaries"] = b.plan->Slowniki().Count();
    state.counters["synthetic"] = synthetic;
}
BENCHMARK(BM_ChartOfAccountsLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_ChartOfAccountsLoad, 300);

void BM_ChartOfAccountsDescribe100000(benchmark::State& state)
{
    Baza& b = Dane();
    int opisane = 0;
    for (auto _ : state) {
        // Set back in each pass, so the check after the loop sees the count of one pass.
        opisane = 0;
        qel::TOpisKonta opis;
        for (int i = 0; i < 100000; ++i) {
            // The 4 600 strings are gone through 21 times and then in part, so most look-ups
            // repeat an account seen before.
            const std::string& k = b.klucze[static_cast<std::size_t>(i) % b.klucze.size()];
            // The left side of && runs first and fills opis, and only then is ewidencja read. A
            // string counts when it was described and that flag is set.
            opisane += b.plan->SymbolNazwaKonta(k, "", 0, opis, false, false) && opis.ewidencja ? 1 : 0;
        }
        benchmark::DoNotOptimize(opis);
    }
    if (opisane != 100000)
        state.SkipWithError("an account was not described");
    state.counters["described"] = opisane;
}
BENCHMARK(BM_ChartOfAccountsDescribe100000)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_ChartOfAccountsDescribe100000, 500);

void BM_ChartOfAccountsTemplates1000(benchmark::State& state)
{
    Baza& b = Dane();
    int znalezione = 0;
    for (auto _ : state) {
        znalezione = 0;
        // Steps of 7 spread the choice over the list. 7 and 4 300 have no common factor, so the 1
        // 000 templates are all different, 29 of them going through a dictionary.
        for (int i = 0; i < 1000; ++i)
            znalezione += b.plan->SzablonDoKluczy(b.szablony[static_cast<std::size_t>(i * 7) % b.szablony.size()],
                                                  "", 0)
                              .empty()
                              ? 0
                              : 1;
    }
    if (znalezione != 1000)
        state.SkipWithError("a template fitted no account");
    state.counters["templates"] = znalezione;
}
BENCHMARK(BM_ChartOfAccountsTemplates1000)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_ChartOfAccountsTemplates1000, 100);

} // namespace

QEL_BENCH_MAIN()
