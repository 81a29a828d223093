// The accounting expression evaluator over a year of 300 000 booking lines:
// 200 expressions (turnovers by template, balances by subject, sums of
// arguments three levels deep, two register sums) evaluated for each of the
// 12 months in one computation pass, each value asked again within the
// pass, and the pass repeated after NoweObliczenia. Printed: milliseconds of
// the first pass, of a repeated value and of the second pass.
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "dWyrazenia.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRok = 2026;
constexpr int kLinie = 300000;
// 300 000 lines over 1 200 documents make 250 lines for each document.
constexpr int kDokumenty = 1200;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::ExecuteSql(tr,
                        "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', "
                        "'S', '', 'Plan')",
                        {});
        // Account keys 10 to 19 carry the symbols 400 to 409, under the plan row with key 1. The
        // booking lines and the expressions below refer to these keys and symbols.
        for (int k = 0; k < 10; ++k)
            qel::ExecuteSql(tr,
                            "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) "
                            "VALUES (?, 2026, 'K', 'S', ?, 'Konto', 1, 'W')",
                            {qel::Variant(std::int64_t{10 + k}), qel::Variant("40" + std::to_string(k))});
        // A hundred documents a month, the lines spread over ten accounts
        // and twenty units.
        for (int i = 0; i < kDokumenty; ++i)
            qel::ExecuteSql(tr,
                            "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, ZATWIERDZIL, WINIEN, "
                            "MA) VALUES (?, 2026, ?, 'K', ?, 1, 0, 0)",
                            {qel::Variant(std::int64_t{i + 1}), qel::Variant(std::int64_t{i / 100 + 1}),
                             qel::Variant::FromDateTime(qel::EncodeDate(kRok, i / 100 + 1, i % 28 + 1))});
        for (int i = 1; i <= kLinie; ++i) {
            const int d = i % kDokumenty + 1;
            qel::ExecuteSql(tr,
                            "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                            "KLUCZE, WINIEN, MA, WLT_KRAJ) VALUES (?, ?, 2026, ?, 0, ?, ?, ?, '')",
                            {qel::Variant(std::int64_t{i}), qel::Variant(std::int64_t{d}),
                             qel::Variant(std::int64_t{(d - 1) / 100 + 1}),
                             qel::Variant(";0000" + std::to_string(10 + i % 10) + ";"),
                             qel::Variant(qel::Decimal(i % 2 == 0 ? (i % 997) * 100 + 25 : 0, 2)),
                             qel::Variant(qel::Decimal(i % 2 == 1 ? (i % 991) * 100 + 50 : 0, 2))});
        }
        // A non-zero dotyczy is stored as the subject's key and also sets the subject type to "M";
        // zero leaves the type empty. The lambda holds the transaction by reference, so it can be
        // used only until the commit below.
        auto wyrazenie = [&](int klucz, const char* opr, const std::string& klucze, const std::string& szablon,
                             const char* strona, int dotyczy) {
            qel::ExecuteSql(tr,
                            "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, NAZWA, OPERACJA, KLUCZE, "
                            "SZABLON, STRONA, TYPDOTYCZY, DOTYCZY, POCZ_OKRESU, KON_OKRESU, WSPOLCZYNNIK, "
                            "ZAOKRAGLENIE) VALUES (?, 2026, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 2)",
                            {qel::Variant(std::int64_t{klucz}), qel::Variant("W" + std::to_string(klucz)),
                             qel::Variant("Wyrażenie " + std::to_string(klucz)), qel::Variant(std::string(opr)),
                             qel::Variant(klucze), qel::Variant(szablon), qel::Variant(std::string(strona)),
                             qel::Variant(std::string(dotyczy ? "M" : "")), qel::Variant(std::int64_t{dotyczy}),
                             qel::Variant(std::string(3, '?')), qel::Variant(std::string(3, '?'))});
        };
        auto argument = [&](int wyr, int arg, int lp) {
            qel::ExecuteSql(tr, "INSERT INTO ARGUMENTY (ROK, WYRAZENIE, ARGUMENT, LP, ZNAK) VALUES (2026, ?, ?, ?, '+')",
                            {qel::Variant(std::int64_t{wyr}), qel::Variant(std::int64_t{arg}),
                             qel::Variant(std::int64_t{lp})});
        };
        // The side repeats every 4 expressions and the account every 10, so the 100 turnovers hold
        // 20 different pairs, each asked by five expressions.
        static const char* const strony[] = {"W", "M", "PSW", "SW"};
        // 1-100: turnovers by template; 101-150: balances by subject;
        // 151-198: sums three levels deep; 199-200: register sums.
        for (int i = 0; i < 100; ++i)
            wyrazenie(1 + i, "OBR", "", "40" + std::to_string(i % 10), strony[i % 4], 0);
        // Subjects run from 1 to 20 and account keys from 10 to 19. Since i % 20 fixes both, the
        // pairs repeat from i = 20 on: expressions 101 and 121 ask for the same balance.
        for (int i = 0; i < 50; ++i)
            wyrazenie(101 + i, "SLA", ";0000" + std::to_string(10 + i % 10) + ";", "", "PSW", 1 + i % 20);
        // The key runs on through the three loops below, and each level names keys of the level
        // before it by number. A changed loop count therefore shifts the later keys and needs the
        // argument numbers changed too.
        int klucz = 151;
        // Keys 151 to 174 each add two neighbouring turnovers: 151 adds 1 and 2, 174 adds 47 and
        // 48.
        for (int i = 0; i < 24; ++i, ++klucz) {
            wyrazenie(klucz, "SUM", "", "", "W", 0);
            argument(klucz, 1 + 2 * i, 1);
            argument(klucz, 2 + 2 * i, 2);
        }
        // Keys 175 to 190 add overlapping pairs of the first level: 175 adds 151 and 152, 176 adds
        // 152 and 153. The shared argument is thus needed by two sums in the same month.
        for (int i = 0; i < 16; ++i, ++klucz) {
            wyrazenie(klucz, "SUM", "", "", "W", 0);
            argument(klucz, 151 + i, 1);
            argument(klucz, 152 + i, 2);
        }
        // Keys 191 to 198 add two sums of the second level and one balance: 191 adds 175, 176 and
        // 101.
        for (int i = 0; i < 8; ++i, ++klucz) {
            wyrazenie(klucz, "SUM", "", "", "W", 0);
            argument(klucz, 175 + i, 1);
            argument(klucz, 176 + i, 2);
            argument(klucz, 101 + i, 3);
        }
        // The loops stop at 151 + 24 + 16 + 8 = 199, the first free key, which is why 199 and 200
        // can be written here as plain numbers.
        wyrazenie(199, "RJNTT", "", "", "W", 0);
        wyrazenie(200, "RJVAT", "", "", "W", 0);
        // The rows must be committed before the statistics and the system object, since another
        // transaction would not see them earlier.
        tr.Commit();
        qel::bench::IndexStatistics(db->Db());
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        roczne = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, kRok, nullptr);
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TRoczneDaneFinansowe> roczne;
};

// Every expression for every month; the sum of their values.
double Przebieg(qel::TdmWyrazenia& w)
{
    double suma = 0;
    for (int m = 1; m <= 12; ++m) {
        const qel::TDateTime od = qel::EncodeDate(kRok, m, 1);
        // The period's end is passed as the first day of the following month. December needs its
        // own case because there is no month 13.
        const qel::TDateTime doo = m == 12 ? qel::EncodeDate(kRok + 1, 1, 1) : qel::EncodeDate(kRok, m + 1, 1);
        for (int k = 1; k <= 200; ++k)
            suma += w.WartoscWyrazenia(k, od, doo, m, m, "", 0, 0).ToDouble();
    }
    return suma;
}

double Ms(std::chrono::steady_clock::time_point od)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count();
}

void BM_ExpressionEvaluator(benchmark::State& state)
{
    Baza b;
    // The evaluator belongs to the yearly data inside b, so this reference is good only while b
    // lives.
    qel::TdmWyrazenia& w = *b.roczne->Wyrazenia();
    double pierwszy = 0, powtorzony = 0, drugi = 0, s1 = 0, s2 = 0;
    for (auto _ : state) {
        w.NoweObliczenia();
        auto t = std::chrono::steady_clock::now();
        s1 = Przebieg(w);
        pierwszy = Ms(t);
        // NoweObliczenia is deliberately not called here: this run asks again for values of the
        // pass just computed, which is what the repeated figure measures.
        t = std::chrono::steady_clock::now();
        const double s = Przebieg(w);
        // One run asks for 200 expressions x 12 months = 2 400 values. The divisor must follow the
        // loops in Przebieg if they change.
        powtorzony = Ms(t) / 2400.0;
        w.NoweObliczenia();
        t = std::chrono::steady_clock::now();
        s2 = Przebieg(w);
        drugi = Ms(t);
        // Comparing doubles exactly works because the runs add the same values in the same order.
        // A kept value that differed from the computed one would show up here as a different sum.
        if (s != s1 || s2 != s1)
            state.SkipWithError("the passes differ");
    }
    state.counters["first_pass_ms"] = pierwszy;
    state.counters["repeated_value_ms"] = powtorzony;
    state.counters["after_new_pass_ms"] = drugi;
    std::printf("first pass of 200 expressions x 12 months: %.0f ms (goal: under 3000)\n", pierwszy);
    std::printf("a repeated value within the pass: %.4f ms (goal: under 1)\n", powtorzony);
    std::printf("the pass again after NoweObliczenia: %.0f ms (goal: under 3000)\n", drugi);
}
BENCHMARK(BM_ExpressionEvaluator)->Unit(benchmark::kMillisecond)->Iterations(1);
// The goal covers the two computing passes at 3 000 ms each.
QEL_BENCH_GOAL(BM_ExpressionEvaluator, 6000);

} // namespace

QEL_BENCH_MAIN()
