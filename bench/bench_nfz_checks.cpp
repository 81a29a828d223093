// The NFZ checks a user waits for when a visit or stay is saved or shown,
// and the guard's reading of a stay's XML history before an edit, over a
// generated register. The full size is 1 million patients and 5 million
// visits; QEL_BENCH_NFZ_SCALE (default 0.2) shrinks both so that the data
// are made within a few minutes. The checked visits and stays have ten
// services and three eligibility rows each. Milliseconds per call; the
// scale and the sizes are printed.
#include "BenchReporter.h"
#include "BenchNumbers.h"
#include "QelFields.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelClientDataSet.h"
#include "QelSqlProvider.h"
#include "TestyNFZ.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using qel::Variant;

// The single source of all sizes: patients, visits, stays and history rows are derived from it, so
// the generated rows and the keys computed by the benchmarks agree.
double Scale() { return qel::bench::Scale("QEL_BENCH_NFZ_SCALE", 0.2); }

// At the default 0.2 this gives 200,000 patients and so 1,000,000 visits. The scale must leave at
// least one patient, because Pacjent takes a remainder by this number.
std::int64_t Patients() { return static_cast<std::int64_t>(1000000 * Scale()); }
std::int64_t Visits() { return Patients() * 5; }
constexpr int kUnits = 20;
constexpr int kChecked = 100;   // visits and stays with services and eligibility rows

using qel::bench::Numbers;

// Visit I is stay I of patient MOD(I, patients) + 1; the stays of the
// hospital checks are numbered above the visits.
std::int64_t Pacjent(std::int64_t wizyta) { return wizyta % Patients() + 1; }
// Spreads the checked visits evenly over the register: at 1,000,000 visits the step is 10,000,
// giving 1, 10001, up to 990001. Below 100 visits the step becomes 0 and all of them fall on visit
// 1.
std::int64_t CheckedVisit(int i) { return 1 + static_cast<std::int64_t>(i) * (Visits() / kChecked); }
// Takes the 100 numbers right after the last visit; the generated hospital stays start after
// these, at Visits() + kChecked + 1, so the three ranges don't overlap.
std::int64_t CheckedStay(int i) { return Visits() + 1 + i; }

// Adds ten services and three eligibility rows to one visit or stay. The caller owns klucz and
// passes the same counter to every call; it is raised before each insert, so service keys stay
// unique over all calls.
void ServicesAndEligibility(qel::Transaction& t, std::int64_t pobyt, std::int64_t wizyta, std::int64_t& klucz)
{
    // The service goes round keys 1, 2, 3, which have to exist in SWIADCZENIA; with ten rows key 1
    // comes four times and the others three times.
    for (int s = 0; s < 10; ++s)
        qel::ExecuteSql(t,
                        "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DOKASY, PRODUKT, "
                        "WYROZNIK, SWIADCZENIE, ILOSC, ILOSC_ROZL, DATA_OD, DATA_DO) VALUES (?, ?, ?, ?, 1, 'T', "
                        "1, 1, ?, 1, 1, TIMESTAMP '2024-03-04', TIMESTAMP '2024-03-04')",
                        {Variant(++klucz), Variant(Pacjent(pobyt)), Variant(pobyt), Variant(wizyta),
                         Variant(1 + s % 3)});
    // The periods follow each other without a gap: 1 to 3, 4 to 6 and 7 to 9 March 2024. Together
    // they cover the stay of 1 to 9 March that BM_TestNFZPobytu passes, and the middle one holds
    // the visit of 4 March.
    for (int u = 0; u < 3; ++u)
        qel::ExecuteSql(t,
                        "INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI, "
                        "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER, DOK_UBEZP_ODDZIAL_NFZ, "
                        "DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC) VALUES (?, ?, ?, ?, ?, 'N', 'U', 'K', 'A1', '07', "
                        "DATEADD(? DAY TO TIMESTAMP '2024-03-01'), DATEADD(? DAY TO TIMESTAMP '2024-03-01'))",
                        {Variant(pobyt), Variant(wizyta), Variant(u + 1), Variant(u + 1), Variant(Pacjent(pobyt)),
                         Variant(u * 3), Variant(u * 3 + 2)});
}

// The register is built on the first call and kept until the program ends, so all benchmarks share
// one copy. Each of them calls this before its timing loop, which keeps the generation out of the
// results.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        for (int u = 1; u <= kUnits; ++u)
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI, NRJEDNOSTKI, KOD_ODDZ_NFZ) "
                               "VALUES (?, ?, 'R', 1, '001', 'N1')",
                            {Variant(u), Variant("Poradnia " + std::to_string(u))});
        qel::ExecuteSql(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK) VALUES (1, 1, 2024)");
        for (int s = 1; s <= 3; ++s)
            qel::ExecuteSql(t, "INSERT INTO SWIADCZENIA (KLUCZ) VALUES (?)", {Variant(s)});
        // Made on the server by one statement each: a client round trip per
        // row would take longer than the checks measured.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) SELECT I, 'Nazwisko' || MOD(I, 5000), "
                           "'Imie' || MOD(I, 300), LPAD(I, 11, '0') FROM " +
                               Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {Variant(Patients())});
        // The patient must be computed as in Pacjent, or the benchmarks would ask about a visit
        // under the wrong person. The date steps by 7 days modulo 365: visit 400 gives 2800 modulo
        // 365, that is 245 days after 1 January.
        qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) "
                           "SELECT I, I, 1, MOD(I, ?) + 1, MOD(I, ?) + 1, 2024, I, DATEADD(MOD(I * 7, 365) DAY TO "
                           "TIMESTAMP '2024-01-01 08:00') FROM " +
                               Numbers(Visits()) + " WHERE I BETWEEN 1 AND ?",
                        {Variant(Patients()), Variant(kUnits), Variant(Visits())});
        // A hospital stay for one patient in ten, and an XML history for one
        // visit in five with a sending and a signature.
        qel::ExecuteSql(t, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) "
                           "SELECT I, ? + I, I * 10, DATEADD(MOD(I, 300) DAY TO TIMESTAMP '2023-06-01'), "
                           "DATEADD(MOD(I, 300) + 5 DAY TO TIMESTAMP '2023-06-01') FROM " +
                               Numbers(Patients() / 10) + " WHERE I BETWEEN 1 AND ?",
                        {Variant(Visits() + kChecked), Variant(Patients() / 10)});
        qel::ExecuteSql(t, "INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ, STATUS_PE, "
                           "OSTATNI_LP_NFZ, OSTATNI_LP_PE, OSTATNIO_WYSLANE, OSTATNIA_ZMIANA) SELECT I, MOD(I * 5, ?) + "
                           "1, I * 5, 1, 'WS', 'T', 1, 2, TIMESTAMP '2024-05-01', TIMESTAMP '2024-04-01' FROM " +
                               Numbers(Visits() / 5) + " WHERE I BETWEEN 1 AND ?",
                        {Variant(Patients()), Variant(Visits() / 5)});
        // Without a WHERE each history header gets its position 1, and the next statement gives
        // each one its position 2. Both need the headers to be in place already.
        qel::ExecuteSql(t, "INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, OPIS_KOMUNIKATU, POPRAWNOSC) "
                           "SELECT KLUCZ, 1, 'NFZ', 'PS', 'T' FROM HISTORIAXML");
        qel::ExecuteSql(t, "INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, KLUCZ_DANYCH, WIZYTA, TYP_DANYCH, "
                           "UTWORZONO) SELECT KLUCZ, 2, 'PE', 0, 1, 'SZL', TIMESTAMP '2024-05-02' FROM HISTORIAXML");
        // Declared outside the loop so that numbering goes on from call to call: 200 calls of ten
        // services use keys 1 to 2000.
        std::int64_t klucz = 0;
        for (int i = 0; i < kChecked; ++i) {
            // The WIZYTA value tells the two kinds apart: 1 for a visit, 0 for a hospital stay.
            ServicesAndEligibility(t, CheckedVisit(i), 1, klucz);
            ServicesAndEligibility(t, CheckedStay(i), 0, klucz);
        }
        t.Commit();
        // Firebird doesn't refresh index selectivity as rows are inserted. Without this step the
        // optimizer would plan the measured queries from figures taken on nearly empty tables.
        qel::RecomputeIndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("scale %.3g: %lld patients, %lld visits, %lld hospital stays, %lld history rows; made in %.1f s\n",
                    Scale(), static_cast<long long>(Patients()), static_cast<long long>(Visits()),
                    static_cast<long long>(Patients() / 10), static_cast<long long>(Visits() / 5), seconds);
        return made;
    }();
    return *db;
}

using Wartosci = std::vector<std::pair<std::string, Variant>>;

// Builds a field set from name and value pairs in two passes: all fields are defined first, then
// filled by position. Definitions and values come from the same vector in the same order, so index
// i means the same field in both.
std::unique_ptr<qel::TQelFields> Pola(const Wartosci& w)
{
    auto f = std::make_unique<qel::TQelFields>();
    std::vector<std::pair<std::string, qel::TFieldKind>> defs;
    for (const auto& [n, v] : w)
        defs.emplace_back(n, qel::TFieldKind::fkData);
    f->Define(defs);
    for (std::size_t i = 0; i < w.size(); ++i)
        f->SetValue(static_cast<int>(i), w[i].second, false);
    return f;
}

// The insurance document and referral fields that a visit and a stay have in common. Each
// benchmark appends its own fields to the returned copy before turning it into a field set.
Wartosci Dokument()
{
    return {{"dok_ubezp_typ_instytucji", "N"}, {"dok_ubezp_tytul_ubezp", "U"}, {"dok_ubezp_typ_dokum", "K"},
            {"dok_ubezp_oddzial_nfz", "07"},  {"dok_ubezp_gmina", ""},         {"dok_ubezp_gmina_organ", ""},
            {"dok_ubezp_firma_kod", ""},      {"dok_ubezp_firma_akronim", ""}, {"dok_ubezp_firma_CWU", ""},
            {"dok_ubezp_numer", "K1"},        {"dok_ubezp_nazwa", ""},         {"dok_ubezp_podmiot", ""},
            {"dok_ubezp_data_od", Variant()}, {"dok_ubezp_data_do", Variant()}, {"dok_ubezp_data_wyst", Variant()},
            {"dok_ubezp_rodzaj_e", ""},       {"dok_ubezp_zus", ""},           {"dok_ubezp_osw_typ", ""},
            {"dok_ubezp_osw_pdst", ""},       {"podstawa", "O"},               {"zgl_tryb", "O"},
            {"skr_data", Variant()},          {"skr_firma", 0},                {"skr_firma_regon", ""},
            {"skr_zaklad", 0},                {"skr_osoba", 0},                {"skr_osoba_prawo", ""},
            {"skr_osoba_typ_personelu", ""},  {"skr_osoba_pesel", ""},         {"skr_lek_nr", ""},
            {"skr_lek_tp", ""},               {"skr_jedn", ""},                {"skr_jedn_VIII", ""}};
}

// Unlike the overload taking a visit number, which returns a patient key, this one returns the
// patient's fields handed to the checks.
std::unique_ptr<qel::TQelFields> Pacjent()
{
    return Pola({{"Pesel", "44051401458"}, {"typdowodu", "1"}});
}

// Holds a query together with the provider it runs on. The provider is borrowed from the system,
// so the system must outlive this object; the benchmarks ensure it by declaring the system first.
struct Zapytanie {
    explicit Zapytanie(qel::TdmSystem& system) : system_(system), provider(system.NewProvider())
    {
        query.SetProvider(provider);
    }
    ~Zapytanie()
    {
        // The query is closed while its provider still exists, and only then does the provider go
        // back to the system.
        query.Close();
        system_.FreeProvider(provider);
    }
    qel::TdmSystem& system_;
    qel::TQelSqlProvider* provider;
    qel::TQelClientDataSet query;
};

// Measures the check of a saved visit, including the building of its field set in each pass, since
// the clock is not stopped for it.
void BM_TestNFZWizyty(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    Zapytanie q(system);
    // The current date is fixed at 15 June 2024, so the outcome doesn't depend on the day of the
    // run.
    qel::TestyNFZ testy(q.query, [] { return qel::EncodeDate(2024, 6, 15); });
    auto pacjent = Pacjent();
    int i = 0;
    std::size_t kody = 0;
    for (auto _ : state) {
        // 200 iterations over 100 checked visits mean that each visit is checked twice.
        const std::int64_t wizyta = CheckedVisit(i++ % kChecked);
        Wartosci w = Dokument();
        const Wartosci wlasne = {{"pacjent", Pacjent(wizyta)}, {"pobyt", wizyta}, {"wizyta", 1},
                                 {"zaklad", 1},                {"prz_data", Variant::FromDateTime(qel::EncodeDate(2024, 3, 4))},
                                 {"KodSwiadczMZ", "100"},      {"KodSwiadczMZ3", ""}, {"zKod_VII", "001"},
                                 {"zKod_NFZ", "N1"},           {"Prz_osoba", 1},   {"Prz_osoba_symbol", "1234567"},
                                 {"Prz_osoba_typ_personelu", "11"}, {"Prz_osoba_pesel", ""}, {"ChorobaZas1", "J06.9"}};
        w.insert(w.end(), wlasne.begin(), wlasne.end());
        // The field set made by Pola(w) is a temporary that lives until the end of this statement,
        // long enough for the call.
        const std::string wynik = testy.TestNFZWizyty(*pacjent, *Pola(w));
        kody += wynik.size();
        benchmark::DoNotOptimize(wynik);
    }
    state.counters["visits"] = static_cast<double>(Visits());
    // The average length of the returned text per call; a change between runs shows that the
    // checks gave a different result, not just a different time.
    state.counters["codechars"] = static_cast<double>(kody) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TestNFZWizyty)->Unit(benchmark::kMillisecond)->Iterations(200);
QEL_BENCH_GOAL(BM_TestNFZWizyty, 100);

void BM_TestNFZPobytu(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    Zapytanie q(system);
    qel::TestyNFZ testy(q.query, [] { return qel::EncodeDate(2024, 6, 15); });
    auto pacjent = Pacjent();
    // The ward's fields don't depend on the stay, so they are built once before the loop, while
    // those of the stay and its movement are rebuilt in every pass.
    auto oddzial = Pola({{"KodSwiadczMZ", "100"}, {"KodSwiadczMZ3", ""}, {"ChorobaZas1", "A01"},
                         {"ChorobaWsp1", ""},     {"ChorobaWsp2", ""},   {"ChorobaWsp3", ""},
                         {"nwt_tis", ""},         {"nwt_tumor", ""},     {"nwt_nodules", ""},
                         {"nwt_metastases", ""},  {"nwt_stopien", ""},   {"nwt_i_nazwa", ""},
                         {"nwt_i_wynik", ""},     {"nwt_i_stadium", ""}});
    int i = 0;
    for (auto _ : state) {
        const std::int64_t pobyt = CheckedStay(i++ % kChecked);
        Wartosci p = Dokument();
        const Wartosci wlasne = {{"zgl_zaklad", 1},    {"zgl_osoba", 1},  {"OsobySymbol", "1234567"},
                                 {"OsobyTypPersonelu", "11"}, {"OsobyPesel", ""}, {"ICF_ROZP", "b110.1"},
                                 {"ICF_ZAK", "b110.2"}};
        p.insert(p.end(), wlasne.begin(), wlasne.end());
        auto ruch = Pola({{"pacjent", Pacjent(pobyt)},
                          {"pobyt", pobyt},
                          {"prz_data", Variant::FromDateTime(qel::EncodeDate(2024, 3, 1))},
                          {"wyp_data", Variant::FromDateTime(qel::EncodeDate(2024, 3, 9))},
                          {"wyp_tryb", "1"},
                          {"PrzZgonu1", ""}});
        benchmark::DoNotOptimize(testy.TestNFZPobytu(*pacjent, *Pola(p), *oddzial, *ruch));
    }
    state.counters["visits"] = static_cast<double>(Visits());
}
BENCHMARK(BM_TestNFZPobytu)->Unit(benchmark::kMillisecond)->Iterations(200);
QEL_BENCH_GOAL(BM_TestNFZPobytu, 100);

void BM_PobierzStatusyPobytu(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TobjTestyNFZiPodpisu guard;
    guard.UstawSystem(&system);
    guard.TypInstalacji = "A";
    std::int64_t i = 0;
    // Multiplying by 7919 makes successive calls jump across the history instead of reading
    // neighbouring rows. With 200,000 history rows the first call takes stay 5, the second 5 *
    // 7920 = 39600, and call 30, counted from 0, wraps round to 5 * 37571 = 187855. The result is
    // a multiple of five between 5 and Visits().
    for (auto _ : state) {
        // Visits with a history are every fifth.
        const std::int64_t pobyt = 5 * (1 + (i++ * 7919) % (Visits() / 5));
        // The patient key repeats the formula of Pacjent, matching the one stored in the history
        // row.
        benchmark::DoNotOptimize(guard.PobierzStatusyPobytu(pobyt % Patients() + 1, pobyt, 1, true));
    }
    // Detaches the guard from the system once the loop is done, while both still exist.
    guard.UstawSystem(nullptr);
    state.counters["history"] = static_cast<double>(Visits() / 5);
}
BENCHMARK(BM_PobierzStatusyPobytu)->Unit(benchmark::kMillisecond)->Iterations(500);
QEL_BENCH_GOAL(BM_PobierzStatusyPobytu, 100);

} // namespace

QEL_BENCH_MAIN()
