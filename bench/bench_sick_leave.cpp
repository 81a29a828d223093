// The sick-leave certificates of one patient with 300 certificates, each
// with three payers, two sendings per payer and two document pairs: opening
// "Wszystko" and reading every row with every calculated field. Prints the
// milliseconds of the whole opening and per certificate; the goal is under
// one second in all.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "QelOpenData.h"
#include "dZwolnienia.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Times opening all sick-leave certificates of one patient and reading every field of every row.
// Database() seeds an embedded database once, as a tree of certificates, payers, sendings and
// documents joined by the certificate number, and returns the same one on later calls. The
// benchmark sets the patient and the condition flag, opens the certificates through TdmZwolnienia
// and walks the resulting dataset. Besides the benchmark's own time, it keeps a clock whose figure
// is divided by the number of rows read.
constexpr int kCertificates = 300;
constexpr int kPayers = 3;
constexpr int kSendings = 2;
// Multiplied out, the four constants give 900 payer rows, 1 800 sendings and 3 600 documents.
constexpr int kDocuments = 2;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Wójcik', 'Helena', "
                           "'56071412365')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (7, 'Lis', 'Ewa', '1234567')");
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (5, 'Poradnia')");
        for (int c = 1; c <= kCertificates; ++c) {
            // Ten days each, a hundred days apart: one illness each, so that the
            // walk back over continued certificates is one look-up a row.
            const int numer = 1000 + c;
            // The first certificate runs from 11 to 20 April 2010, as both end days count, and the
            // last one starts in February 2092. DATA is the same day as ODDNIA. Only the stay, the
            // dates and the number differ between certificates.
            qel::ExecuteSql(t,
                            "INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, "
                            "DODNIA, CHOROBA, KREWNY, NUMER, PRZYPADEK, ZMIENIANO) VALUES (1, ?, 5, 1, 1, 1, 7, "
                            "DATEADD(? DAY TO TIMESTAMP '2010-01-01'), DATEADD(? DAY TO TIMESTAMP '2010-01-01'), "
                            "DATEADD(? DAY TO TIMESTAMP '2010-01-01'), 'A01', '0', ?, 1, CURRENT_TIMESTAMP)",
                            {qel::Variant(c), qel::Variant(c * 100), qel::Variant(c * 100), qel::Variant(c * 100 + 9),
                             qel::Variant(numer)});
            // Numbers the documents of one certificate on through all its payers and sendings, and
            // starts again for the next certificate. Payer 1 gets 1 to 4, payer 2 gets 5 to 8 and
            // payer 3 gets 9 to 12.
            int lp = 0;
            for (int p = 1; p <= kPayers; ++p) {
                // The literal 2 in WYSYLKA equals the number of the last sending inserted below,
                // so it has to follow any change of kSendings.
                qel::ExecuteSql(t,
                                "INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS, NAZWA, PUE, "
                                "AKTUALNY) VALUES (?, ?, 2, 1, 'P', 'Płatnik', 'T', 'T')",
                                {qel::Variant(numer), qel::Variant(p)});
                for (int w = 1; w <= kSendings; ++w) {
                    qel::ExecuteSql(t,
                                    "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, PRZYPADEK, STATUS, "
                                    "WYSLANO) VALUES (?, ?, ?, 1, 'P', CURRENT_TIMESTAMP)",
                                    {qel::Variant(numer), qel::Variant(p), qel::Variant(w)});
                    for (int d = 1; d <= kDocuments; ++d)
                        qel::ExecuteSql(t,
                                        "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, "
                                        "RODZAJ, SERIADOK, NUMERDOK, PORYGINAL, ZMIENIANO) VALUES (?, ?, ?, ?, 'P', "
                                        "'ZLA', 'ZX', '1', '<KEDU/>', CURRENT_TIMESTAMP)",
                                        {qel::Variant(numer), qel::Variant(p), qel::Variant(w), qel::Variant(++lp)});
                }
            }
        }
        t.Commit();
        return made;
    }();
    return *db;
}

void BM_OtwarcieZwolnienPacjenta(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    // The callback offers no working transaction; the benchmark itself only reads.
    qel::TdmSystem system(db.Db(), [] { return nullptr; });
    qel::TdmZwolnienia zwolnienia(system);
    int rows = 0;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qel::TQelOpenDataObject warunki;
        warunki.FieldByName("Pacjent").SetAsInteger(1);
        warunki.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(1);
        zwolnienia.ZwolnieniaOtworz(warunki, false);
        qel::TQelClientDataSet& z = zwolnienia.Zwolnienia;
        rows = 0;
        for (z.First(); !z.Eof(); z.Next()) {
            // The calculated fields are asked for as text like the others, so the work of
            // computing them is part of the time.
            for (int i = 0; i < z.FieldCount(); ++i)
                benchmark::DoNotOptimize(z.Fields(i).AsString());
            ++rows;
        }
        // Overwritten in each round, so the two millisecond counters describe the last of the five
        // openings, while the benchmark's own time is averaged over them.
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["zwolnienia"] = rows;
    state.counters["ms_razem"] = ms;
    // The test avoids a division by zero when the conditions match no certificate. With 300 rows,
    // 450 ms comes to 1.5 ms a row.
    state.counters["ms_na_wiersz"] = rows ? ms / rows : 0;
}
BENCHMARK(BM_OtwarcieZwolnienPacjenta)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_OtwarcieZwolnienPacjenta, 1000);

} // namespace

QEL_BENCH_MAIN()
