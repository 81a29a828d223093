// The laboratory results dialog of the information card on a ward stay of
// the embedded database: 3 000 results of 60 tests (two measures each) on
// 30 days, the dialog opened (the results read, laid out by test and day and
// shown) and one day's column composed into the card's text. Printed: the
// milliseconds of each (goal: under 500 ms).
#include "BenchNumbers.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dPacjenci.h"
#include "dlgWynikiLabDoKarty.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times the results dialog of the card in two parts over one shared database: opening it, and
// composing the text of one day. Database() fills one patient's stay on its first call, and Ward
// then prepares the visit object that the dialog reads its patient and stay from. The first
// benchmark builds a new dialog on each pass, while the second keeps one open and repeats only the
// click on a day. Sizes of the table and of the text go out as counters, which shows whether the
// dialog had data.
constexpr int kTests = 60;
constexpr int kDays = 30;
constexpr int kResults = 3000;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (10, 'Laboratorium', 'L', "
                           "'T')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        for (int p = 0; p < kTests; ++p) {
            const std::string n = std::to_string(p);
            // The set name 'Z' plus the number ties a test to its form through ZESTAWY, and POLA
            // ties the form to its measures. A missing link in this chain would leave the results
            // without described measures.
            qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (?, ?, ?, ?, "
                               "'L', ?)",
                            {qel::Variant(100 + p), qel::Variant("Badanie " + n), qel::Variant("L.B" + n),
                             qel::Variant("B" + n), qel::Variant("Z" + n)});
            qel::ExecuteSql(t, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (10, ?)",
                            {qel::Variant(100 + p)});
            qel::ExecuteSql(t, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (?, ?, ?)",
                            {qel::Variant(p + 1), qel::Variant("F" + n), qel::Variant("Formatka " + n)});
            qel::ExecuteSql(t, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES (?, ?)",
                            {qel::Variant("Z" + n), qel::Variant(p + 1)});
            for (int f = 0; f < 2; ++f) {
                // Keys run from 1 to 120 without gaps: test 3 has measures 7 and 8. The results
                // below name their values by the same formula, 'C' plus the key, so a change here
                // has to be made there too.
                const int key = p * 2 + f + 1;
                qel::ExecuteSql(t, "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (?, ?, ?, 'C')",
                                {qel::Variant(key), qel::Variant("C" + std::to_string(key)),
                                 qel::Variant("Pomiar " + std::to_string(key))});
                qel::ExecuteSql(t, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)",
                                {qel::Variant(p + 1), qel::Variant(key)});
            }
        }
        // Result i: test i mod 60, day i / 100 of the stay, its two measures.
        const std::string crlf = "ASCII_CHAR(13) || ASCII_CHAR(10)";
        const std::string tests = std::to_string(kTests);
        // An SQL expression, evaluated for each row, that builds the result's text. For N.I = 125
        // the test is 5, and the text holds the lines [MEMDANE], C11=29 and C12=38, since 125 mod
        // 97 + 1 = 29 and 125 mod 89 + 2 = 38.
        const std::string dane = "'[MEMDANE]' || " + crlf + " || 'C' || (MOD(N.I, " + tests + ") * 2 + 1) || '=' || " +
                                 "(MOD(N.I, 97) + 1) || " + crlf + " || 'C' || (MOD(N.I, " + tests +
                                 ") * 2 + 2) || '=' || (MOD(N.I, 89) + 2) || " + crlf;
        // The divisor is 3000 / 30 = 100 results a day, so N.I = 125 falls on 2 February at 07:25.
        // With 60 tests, each day has every test at least once and 40 of them twice. The number of
        // results must not drop below the number of days, or the divisor becomes zero.
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, DATA, TYP, PROCEDURA, DANE) SELECT N.I + 1, "
                           "1, 1, DATEADD(MOD(N.I, 100) MINUTE TO DATEADD(N.I / " +
                               std::to_string(kResults / kDays) +
                               " DAY TO TIMESTAMP '2026-02-01 07:00')), 'L', 100 + MOD(N.I, " + tests + "), " + dane +
                               " FROM " + qel::bench::Numbers(kResults) + " WHERE N.I < " + std::to_string(kResults));
        t.Commit();
        return made;
    }();
    return *db;
}

struct Ward {
    Ward()
        : system(Database().Db(), [] { return static_cast<qel::Transaction*>(nullptr); }),
          obj(system, [this] {
              formats.SetParamText("[Display]\r\nDateFormat=yyyy-mm-dd\r\n");
              qel::KontekstWizyty k;
              k.Formats = &formats;
              return k;
          }())
    {
        obj.FRodzajObiektu = "S";
        obj.SetState("ODDZIAL");
        // Patient 1 and stay 1 are the ones every generated result carries; other keys would leave
        // the dialog without results.
        obj.UstawPacjentaPobytWizyte(1, 1, 0);
        obj.dmPacjenci().PacjenciOtworz(1);
    }
    // Declared before obj because obj's initialiser fills it and passes on its address; it must
    // also outlive obj.
    qel::TQelParamList formats;
    qel::TdmSystem system;
    qel::TobjDaneWizyty obj;
};

void lab_results_card_open(benchmark::State& state)
{
    // Each benchmark sets up the application itself, before any dialog, so that either can be run
    // alone with a filter.
    qel::bench::OffscreenApp("bench_lab_results_card");
    Ward ward;
    Database();
    // Kept outside the loop because the dialog is destroyed at the end of each pass. Its
    // construction and destruction are both inside the measured time.
    std::size_t rows = 0, days = 0;
    for (auto _ : state) {
        qel::TdlgWynikiLabDoKarty dlg;
        // Install takes no arguments, so the object has to be set before it. The dialog holds a
        // plain pointer, and ward is declared first so that it outlives the dialog.
        dlg.ParamObject = &ward.obj;
        dlg.Install();
        rows = dlg.Tabela().wiersze.size();
        days = dlg.Tabela().daty.size();
    }
    state.counters["wiersze"] = static_cast<double>(rows);
    state.counters["dni"] = static_cast<double>(days);
}
BENCHMARK(lab_results_card_open)->Unit(benchmark::kMillisecond)->Iterations(3);

void lab_results_card_date(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_lab_results_card");
    Ward ward;
    qel::TdlgWynikiLabDoKarty dlg;
    dlg.ParamObject = &ward.obj;
    dlg.Install();
    std::size_t length = 0;
    for (auto _ : state) {
        // Clearing before each click lets every pass start from the same state instead of from the
        // text of the pass before.
        dlg.Wyczysc();
        // 30 / 2 = 15 picks a column in the middle of the stay.
        dlg.KliknietoDate(kDays / 2);
        length = dlg.Tekst().size();
    }
    state.counters["znaki"] = static_cast<double>(length);
}
BENCHMARK(lab_results_card_date)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// Goals are in milliseconds.
QEL_BENCH_GOAL(lab_results_card_open, 500);
QEL_BENCH_GOAL(lab_results_card_date, 500);

QEL_BENCH_MAIN()
