// Describing a year's accounting expressions as the evaluator and the
// expression list meet them: 2 000 expressions with 5 000 argument links
// (40 chains of 25 sums, each sum adding the one before it and four of its
// chain's turnovers and constants), the description cache filled from cold,
// then the tree of the 50 deepest sums written.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "dWyrazenia.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRok = 2026;
// Each chain has 25 leaves and 25 sums, so 40 chains give 2 000 expressions. With five links to a
// sum, 40 x 25 x 5 gives the 5 000 links that the benchmark checks for.
constexpr int kLancuchy = 40;
constexpr int kSumy = 25;       // per chain
constexpr int kLiscie = 25;     // per chain

struct Baza {
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TRoczneDaneFinansowe> dane;
    // The first list holds every key in order of creation, the second the sums whose trees are
    // written.
    std::vector<std::int64_t> klucze, najglebsze;
    int linki = 0;

    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction tr(db->Db());
            qel::ExecuteSql(tr, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, "
                                "'P', 'S', '', 'Plan')",
                            {});
            qel::ExecuteSql(tr, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY) VALUES "
                                "(10, 2026, 'K', 'S', '401', 'Zużycie materiałów', 1)",
                            {});
            qel::Statement wyrazenie(tr, "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, NAZWA, OPERACJA, "
                                         "KLUCZE, SZABLON, STRONA, POCZ_OKRESU, KON_OKRESU, WSPOLCZYNNIK, "
                                         "ZAOKRAGLENIE) VALUES (?, 2026, 0, ?, ?, ?, ?, ?, 'W', 'M1', 'M12', ?, 2)");
            qel::Statement argument(tr, "INSERT INTO ARGUMENTY (ROK, WYRAZENIE, ARGUMENT, ZNAK, LP, "
                                        "PODMIOT_FINANSOWY) VALUES (2026, ?, ?, ?, ?, 0)");
            // Keys run on across the chains: the first chain has leaves 1 to 25 and sums 26 to 50,
            // and the second starts at 51.
            std::int64_t klucz = 0;
            for (int l = 0; l < kLancuchy; ++l) {
                std::vector<std::int64_t> liscie;
                for (int i = 0; i < kLiscie; ++i) {
                    ++klucz;
                    // Even leaves are turnovers and odd ones constants, 13 and 12 to a chain. Of
                    // the turnovers, i % 4 == 0 selects by account key and the others by template,
                    // with the unused column left null. A constant's value is 1.5 * i, so i = 3
                    // gives 4.5.
                    const bool obroty = i % 2 == 0;
                    wyrazenie.SetParams({qel::Variant(klucz), qel::Variant("L" + std::to_string(klucz)),
                                         qel::Variant("Liść " + std::to_string(klucz)),
                                         qel::Variant(std::string(obroty ? "OBR" : "CNST")),
                                         obroty && i % 4 == 0 ? qel::Variant(std::string(";000010;")) : qel::Variant(),
                                         obroty && i % 4 != 0 ? qel::Variant(std::string("4??|")) : qel::Variant(),
                                         qel::Variant(obroty ? 0.0 : 1.5 * i)});
                    wyrazenie.Execute();
                    liscie.push_back(klucz);
                    klucze.push_back(klucz);
                }
                // Zero means that the chain has no sum yet. It is reset for each chain, so no
                // chain links to another.
                std::int64_t poprzednia = 0;
                for (int s = 0; s < kSumy; ++s) {
                    ++klucz;
                    wyrazenie.SetParams({qel::Variant(klucz), qel::Variant("S" + std::to_string(klucz)),
                                         qel::Variant("Suma " + std::to_string(klucz)),
                                         qel::Variant(std::string("SUM")), qel::Variant(), qel::Variant(),
                                         qel::Variant(0.0)});
                    wyrazenie.Execute();
                    int lp = 0;
                    // The lambda reads klucz by reference, so it links to the sum being built. The
                    // position grows with each link and starts again at 1 for the next sum.
                    auto dolacz = [&](std::int64_t a, const char* znak) {
                        argument.SetParams({qel::Variant(klucz), qel::Variant(a), qel::Variant(std::string(znak)),
                                            qel::Variant(++lp)});
                        argument.Execute();
                        ++linki;
                    };
                    if (poprzednia > 0)
                        dolacz(poprzednia, "+");
                    // The first sum has no predecessor and takes five leaves; the later ones take
                    // four, so each has five arguments. The start moves by four leaves per sum and
                    // wraps: s = 1 takes leaves 4 to 7, s = 6 takes 24, 0, 1 and 2. Signs
                    // alternate, beginning with plus.
                    for (int i = 0; i < (poprzednia > 0 ? 4 : 5); ++i)
                        dolacz(liscie[static_cast<std::size_t>((s * 4 + i) % kLiscie)], i % 2 ? "-" : "+");
                    // Moved on only after the links are written; any earlier and the sum would
                    // become its own argument.
                    poprzednia = klucz;
                    klucze.push_back(klucz);
                }
                // The last sum of a chain reaches down through all 25. The first ten chains also
                // give the sum just before it, whose key is one lower, so chain one adds 50 and
                // 49. That makes 40 + 10 = 50 trees.
                najglebsze.push_back(poprzednia);
                if (l < 10)
                    najglebsze.push_back(poprzednia - 1);
            }
            tr.Commit();
        }
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        dane = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, kRok, nullptr);
    }
};

void BM_DescribeExpressions2000(benchmark::State& state)
{
    static Baza b;
    qel::TdmWyrazenia& w = *b.dane->Wyrazenia();
    std::size_t znaki = 0;
    for (auto _ : state) {
        // Emptying the cache inside the loop makes every iteration start cold, even if the
        // iteration count is raised.
        w.WyczyscWyrazenia();
        for (std::int64_t k : b.klucze)
            w.WyszukajWyrazenie(k);
        // Reset in each iteration, so the counter reports the characters of one set of trees and
        // not a running total.
        znaki = 0;
        for (std::int64_t k : b.najglebsze)
            znaki += w.OpisWyrazeniaFinansowego(k, false, true).size();
    }
    // The cache must hold as many descriptions as there are keys. A missing expression or link, or
    // trees without text, would otherwise pass as a fast result.
    if (w.WykazWyrazen().Ile() != b.klucze.size() || b.linki != 5000 || znaki == 0)
        state.SkipWithError("the expressions were not described");
    state.counters["expressions"] = static_cast<double>(b.klucze.size());
    state.counters["links"] = b.linki;
    state.counters["trees"] = static_cast<double>(b.najglebsze.size());
    state.counters["tree_chars"] = static_cast<double>(znaki);
}
BENCHMARK(BM_DescribeExpressions2000)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_DescribeExpressions2000, 500);

} // namespace

QEL_BENCH_MAIN()
