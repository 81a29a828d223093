// The laboratory's order-row lists over a year of one laboratory: 200 000
// order rows of 5 000 patients and 50 000 orders, 150 000 performed tests of
// which a third were ordered by one of 100 firms with a standing contract
// (two versions a year, prices for every test). Seconds to open the order
// rows of a month and the performed tests of the year, with rows per
// second. QEL_BENCH_LAB_LISTS_SCALE (0-1] makes a share of it.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dLaboratorium.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times two lists of the laboratory module over one shared embedded database. The first call of
// Database() fills it, commits and recomputes the index statistics, and later calls return the
// same object. Each benchmark builds its own Module on that database before its loop, so neither
// the filling nor the module's construction is timed. A pass opens the list for a period and reads
// it through Walk; the counters then report the rows of the last opening.
constexpr int kProcedures = 50;
constexpr int kFirms = 100;

// The product is cut to a whole number. A scale of 0.5 gives 100 000 rows, 25 000 orders, 75 000
// results and 2 500 patients, which keeps four rows to an order; firms and tests are not scaled.
long long Scaled(long long n) { return static_cast<long long>(n * qel::bench::Scale("QEL_BENCH_LAB_LISTS_SCALE", 1)); }

qel::test::TempDatabase& Database()
{
    // The static is initialised by the lambda on the first call only, so the filling is paid for
    // once per process however many benchmarks run. The statements follow their sources: those
    // with INSERT ... SELECT from another table find it empty if they are moved above the one that
    // fills it.
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const long long rows = Scaled(200000), orders = Scaled(50000), results = Scaled(150000);
        const long long patients = Scaled(5000);
        qel::Transaction t(made->Db());
        auto exec = [&](const std::string& sql) { qel::ExecuteSql(t, sql); };
        exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Laboratorium', 'L', 'T')");
        // PESEL is the row number padded to 11 digits, so N.I = 42 gives key 43 and '00000000042',
        // a different number for each patient.
        exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) SELECT N.I + 1, "
             "'Nazwisko' || N.I, 'Imie' || MOD(N.I, 50), LPAD(N.I, 11, '0'), 'Opole', 'Ozimska', MOD(N.I, 90) FROM " +
             qel::bench::Numbers(patients) + " WHERE N.I < " + std::to_string(patients));
        exec("INSERT INTO FIRMY (KLUCZ, NAZWA) SELECT N.I + 1, 'Firma ' || N.I FROM " + qel::bench::Numbers(kFirms) +
             " WHERE N.I < " + std::to_string(kFirms));
        exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, MKPM, TYP, PUNKTY, CENA) SELECT N.I + 100, 'Badanie ' || "
             "N.I, 'B' || N.I, 'L.' || N.I, 'L', 5, 10 FROM " + qel::bench::Numbers(kProcedures) + " WHERE N.I < " +
             std::to_string(kProcedures));
        exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS, IMPORT) SELECT 10, KLUCZ, 'A', 'ALAB' FROM "
             "PROCEDURY");
        // The price key is the test's key plus 1000, so test 100 has price 1100. The firms' prices
        // below build the same key, and both places must change together.
        exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) SELECT KLUCZ + 1000, KLUCZ, 'R' FROM PROCEDURY");
        // Each firm's contract: a version for each half of the year.
        exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) SELECT KLUCZ, 1, KLUCZ, "
             "'2025-01-01', '2025-06-30' FROM FIRMY");
        // The second version has no end date, so it stays open after 1 July, while the first ends
        // on 30 June and the two do not overlap.
        exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) SELECT KLUCZ, 2, KLUCZ, '2025-07-01' FROM "
             "FIRMY");
        // Every contract version is crossed with every test: 100 firms, 2 versions and 50 tests
        // make 10 000 prices. The price is 10 plus the version, so 11 in the first half of the
        // year and 12 in the second, which tells the versions apart.
        exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) SELECT U.KLUCZ, "
             "U.WERSJA, P.KLUCZ + 1000, ' ', 10 + U.WERSJA, ' ' FROM UMOWYSTALE U CROSS JOIN PROCEDURY P");
        // Orders spread over the year; every third from a firm.
        exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, TYP, STAN, DATA, ZLC_FIRMA, PILNOSC) SELECT N.I + 1, "
             "MOD(N.I, " + std::to_string(patients) + ") + 1, N.I + 1, 'L', 'W', DATEADD(N.I * 365 / " +
             std::to_string(orders) + " DAY TO TIMESTAMP '2025-01-01 08:00'), CASE WHEN MOD(N.I, 3) = 0 THEN "
             "MOD(N.I, " + std::to_string(kFirms) + ") + 1 END, 'R' FROM " + qel::bench::Numbers(orders) +
             " WHERE N.I < " + std::to_string(orders));
        // Four rows an order, each its own test.
        exec("INSERT INTO ZLECENIAPRACLAB (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, PRZ_DATA, "
             "WYK_DATA) SELECT 2025, 10, N.I + 1, Z.PACJENT, Z.POBYT, Z.KLUCZ, 100 + MOD(N.I, " +
             std::to_string(kProcedures) + "), 'W', Z.DATA, DATEADD(1 DAY TO Z.DATA) FROM " +
             qel::bench::Numbers(rows) + " JOIN ZLECENIA Z ON Z.KLUCZ = N.I / 4 + 1 WHERE N.I < " +
             std::to_string(rows));
        // A result takes its key from the order row's number, and the limit on the number picks
        // the first ones. At full scale rows 1 to 150 000 belong to orders 1 to 37 500, so the
        // performed tests run from January to 2 October 2025 and not to the year's end.
        exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, ZLECENIE, DATA, TYP, RODZAJ, PROCEDURA, KOM_LAB, LAB_OK) "
             "SELECT ZP.NUMER, ZP.PACJENT, 10, ZP.ZLECENIE, ZP.WYK_DATA, 'L', 'W', ZP.PROCEDURA, 'N', 'T' FROM "
             "ZLECENIAPRACLAB ZP WHERE ZP.NUMER <= " + std::to_string(results));
        exec("INSERT INTO POMIARYLABOR (KLUCZ, ZAKLAD, PACJENT, ZLECENIE, PROCEDURA, HISTORIA, EKSPORT) SELECT KLUCZ, "
             "10, PACJENT, ZLECENIE, PROCEDURA, KLUCZ, 'ALAB' FROM HISTORIA");
        t.Commit();
        // Firebird does not refresh index selectivity as rows are inserted, so without this step
        // the optimizer would plan the timed queries from figures of empty tables. It comes after
        // the commit, when the rows are there for other transactions.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

struct Module {
    Module()
        : system(Database().Db(), [] { return static_cast<qel::Transaction*>(nullptr); }),
          lab(system, [this] {
              // The sections name the codes written by the filling: state W and urgency R.
              params.SetParamText("[StanZlecenia]\r\nW=Wykonane\r\n[PilnoscZlecenia]\r\nR=Rutynowe\r\n");
              qel::LaboratoriumContext c;
              c.Params = &params;
              return c;
          }())
    {
    }
    // Must stay declared before lab: members are built in declaration order, and lab's initialiser
    // both fills params and passes on its address. For the same reason params is destroyed after
    // lab.
    qel::TQelParamList params;
    qel::TdmSystem system;
    qel::TdmLaboratorium lab;
};

// Reads every row with its calculated fields, as a grid or an export would.
double Walk(qel::TQelClientDataSet& ds, const char* calc)
{
    // The sum of the text lengths exists to give the caller a result for DoNotOptimize, so that
    // the reads cannot be dropped. The field is looked up by name on every row, and that cost is
    // part of the time.
    double sum = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        sum += static_cast<double>(ds.FieldByName(calc).AsString().size());
    return sum;
}

void BM_WykazZlecenMiesiac(benchmark::State& state)
{
    Module m;
    qel::TQelOpenDataObject o;
    // At full scale the data holds 4 246 orders dated in March 2025, that is 16 984 order rows.
    o.FieldByName("data_pocz").SetAsDateTime(qel::EncodeDate(2025, 3, 1));
    o.FieldByName("data_kon").SetAsDateTime(qel::EncodeDate(2025, 3, 31));
    for (auto _ : state) {
        m.lab.WykazZlecenOtworz(o);
        benchmark::DoNotOptimize(Walk(m.lab.WykazZlecenPracLab, "NazwImie"));
    }
    state.counters["wiersze"] = m.lab.WykazZlecenPracLab.RecordCount();
    // An iteration-invariant rate multiplies the count by the iterations and divides by the
    // elapsed time, so the rows of one opening are enough here. With UseRealTime that time is
    // wall-clock time, waiting included.
    state.counters["wiersze/s"] = benchmark::Counter(static_cast<double>(m.lab.WykazZlecenPracLab.RecordCount()),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WykazZlecenMiesiac)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
QEL_BENCH_GOAL(BM_WykazZlecenMiesiac, 1000);

void BM_WykonaneBadaniaRok(benchmark::State& state)
{
    Module m;
    qel::TQelOpenDataObject o;
    for (const char* f : {"data_pocz", "Pdata_pocz"})
        o.FieldByName(f).SetAsDateTime(qel::EncodeDate(2025, 1, 1));
    // Both pairs of dates get the same period. Its end in January 2026 leaves room for tests
    // performed the day after an order of 31 December.
    for (const char* f : {"data_kon", "Pdata_kon"})
        o.FieldByName(f).SetAsDateTime(qel::EncodeDate(2026, 1, 31));
    for (auto _ : state) {
        m.lab.WykonaneBadaniaLabOtworz(o);
        benchmark::DoNotOptimize(Walk(m.lab.WykonaneBadaniaLab, "NazwImie"));
    }
    state.counters["wiersze"] = m.lab.WykonaneBadaniaLab.RecordCount();
    state.counters["wiersze/s"] = benchmark::Counter(static_cast<double>(m.lab.WykonaneBadaniaLab.RecordCount()),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WykonaneBadaniaRok)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
// The goal is in milliseconds although the benchmark reports seconds: 10 000 means 10 s.
QEL_BENCH_GOAL(BM_WykonaneBadaniaRok, 10000);

} // namespace

QEL_BENCH_MAIN()
