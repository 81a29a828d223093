// Name search of the firm register over 100 000 firms with names of a real
// register's spread: milliseconds per search as the firm look-up runs it (a
// fragment anywhere in the four name lines, the search list's calculated
// fields only).
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dFirmy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kFirms = 100000;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::Statement ins(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NIP, NIPBEZKRESEK, ADRMIEJSCOWOSC, ADRULICA) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Names as a register holds them: a kind of business, a surname or a
        // place, a legal form, each drawn with the skew of real registers
        // (the first few far more often than the rest).
        const char* kinds[] = {"Apteka", "Przychodnia", "Hurtownia Farmaceutyczna", "Laboratorium Analiz",
                               "Gabinet Lekarski", "Szpital", "Centrum Medyczne", "Zakład Opieki Zdrowotnej",
                               "Pracownia Rentgenowska", "Usługi Transportowe", "Przedsiębiorstwo Handlowe",
                               "Biuro Rachunkowe"};
        const char* surnames[] = {"Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński",
                                  "Lewandowski", "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski",
                                  "Jankowski", "Mazur", "Wojciechowski", "Kwiatkowski", "Krawczyk", "Kaczmarek",
                                  "Piotrowski", "Grabowski", "Zając", "Pawłowski", "Michalski", "Król", "Wieczorek",
                                  "Jabłoński", "Wróbel", "Nowakowski", "Majewski", "Olszewski", "Stępień",
                                  "Malinowski", "Jaworski", "Adamczyk", "Dudek", "Nowicki", "Pawlak", "Górski",
                                  "Witkowski", "Walczak"};
        const char* places[] = {"Warszawa", "Kraków", "Łódź", "Wrocław", "Poznań", "Gdańsk", "Szczecin",
                                "Bydgoszcz", "Lublin", "Białystok", "Katowice", "Gdynia", "Częstochowa", "Radom",
                                "Toruń", "Kielce", "Rzeszów", "Gliwice", "Zabrze", "Olsztyn"};
        const char* forms[] = {"Sp. z o.o.", "s.c.", "", "S.A.", "sp.j."};
        // Index i of n drawn with a skew: small indexes far more often.
        auto skewed = [](int i, int n, int salt) {
            const unsigned h = static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
            const double u = (h % 10000) / 10000.0;
            return static_cast<int>(u * u * n);
        };
        for (int i = 1; i <= kFirms; ++i) {
            const std::string nip = std::to_string(1000000000LL + i);
            const std::string kind = kinds[skewed(i, 12, 1)];
            const std::string who = i % 3 == 0 ? places[skewed(i, 20, 2)] : surnames[skewed(i, 40, 3)];
            const std::string form = forms[skewed(i, 5, 4)];
            ins.SetParam(0u, i);
            ins.SetParam(1u, kind + " " + who + (form.empty() ? "" : " " + form));
            ins.SetParam(2u, kind + " \"" + who + "\" " + std::to_string(i % 97));
            ins.SetParam(3u, nip);
            ins.SetParam(4u, nip);
            ins.SetParam(5u, std::string(places[skewed(i, 20, 5)]));
            ins.SetParam(6u, std::string("Ulica ") + std::to_string(i % 1000));
            ins.Execute();
        }
        t.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void FirmNameSearch(benchmark::State& state, const char* word)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmFirmy dm(system);
    int rows = 0;
    for (auto _ : state) {
        qel::TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        warunki.FieldByName("Nazwa").SetValue(qel::Variant(std::string(word)));
        warunki.FieldByName("Aktywna").SetValue(qel::Variant(std::string("T")));
        dm.FirmyOtworz(warunki);
        rows = dm.Firmy.RecordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["firms"] = kFirms;
    state.counters["found"] = rows;
}

// A common surname, a place with Polish letters, a word no firm has, and
// the first word of a third of the register (a look-up of thousands of rows).
void BM_FirmNameSearch(benchmark::State& state) { FirmNameSearch(state, "kowalski"); }
BENCHMARK(BM_FirmNameSearch)->Unit(benchmark::kMillisecond)->Iterations(8);
QEL_BENCH_GOAL(BM_FirmNameSearch, 300);
void BM_FirmNameSearchPolishLetters(benchmark::State& state) { FirmNameSearch(state, "częstochowa"); }
BENCHMARK(BM_FirmNameSearchPolishLetters)->Unit(benchmark::kMillisecond)->Iterations(8);
QEL_BENCH_GOAL(BM_FirmNameSearchPolishLetters, 300);
void BM_FirmNameSearchNothingFound(benchmark::State& state) { FirmNameSearch(state, "nie ma takiej"); }
BENCHMARK(BM_FirmNameSearchNothingFound)->Unit(benchmark::kMillisecond)->Iterations(8);
QEL_BENCH_GOAL(BM_FirmNameSearchNothingFound, 300);
void BM_FirmNameSearchCommonWord(benchmark::State& state) { FirmNameSearch(state, "apteka"); }
BENCHMARK(BM_FirmNameSearchCommonWord)->Unit(benchmark::kMillisecond)->Iterations(4);
QEL_BENCH_GOAL(BM_FirmNameSearchCommonWord, 1000);

} // namespace

QEL_BENCH_MAIN()
