// The hospital lists on a database of 100 000 stays, 250 000 ward rows and
// 2 million services: the ward list of a ward with 60 current patients with
// portal errors as the ward's patient list reads it (every calculated field,
// the NFZ answer and portal texts too), and the
// hospital stays of a year for NFZ with a billable service of a contract;
// milliseconds per opening.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kStays = 100000;
constexpr int kWardRows = 250000;
constexpr int kServices = 2000000;
constexpr int kPatients = 20000;
constexpr int kWards = 10;
// Ward 1 holds the 60 current patients: the last 60 stays' first rows.
constexpr int kCurrent = 60;
// Rows are stored in the order of their keys, as a working database adds
// them: the generated numbers come in another order, and the list reads its
// rows by key.
const char* const kInKeyOrder = " ORDER BY I";

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const std::string p = std::to_string(kPatients), s = std::to_string(kStays);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NUMERKSIEGI) SELECT I + 1, 'Oddzial ' || I, "
                           "'O', 0 FROM " + qel::bench::Numbers(kWards) + " WHERE I < " + std::to_string(kWards));
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (900, 'Lis', 'Ewa', 'L-900')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, ADRMIEJSCOWOSC, ADRULICA) "
                           "SELECT I + 1, 'Pacjent' || I, 'Jan', '80010112357', 'M', 'Lublin', 'Polna' FROM " +
                               qel::bench::Numbers(kPatients) + " WHERE I < " + p + kInKeyOrder);
        qel::ExecuteSql(t, "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA) "
                           "SELECT I + 1, I + 1, MOD(I, " + p + ") + 1, 'Z', DATEADD(MOD(I, 700) DAY TO TIMESTAMP "
                           "'2025-01-01 08:00'), DATEADD(MOD(I, 700) + 5 DAY TO TIMESTAMP '2025-01-01 08:00') FROM " +
                               qel::bench::Numbers(kStays) + " WHERE I < " + s + kInKeyOrder);
        qel::ExecuteSql(t, "INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) SELECT "
                           "I + 1, 2025, 1, I + 1, 0 FROM " + qel::bench::Numbers(kStays) + " WHERE I < " + s + kInKeyOrder);
        // Two or three ward rows a stay, on the wards in turn; the current
        // ones on ward 1 with their doctor.
        qel::ExecuteSql(t, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, "
                           "PRZ_DATA, WYP_DATA, LEKARZ, CHOROBAZAS1, BLEDY_NFZ) SELECT MOD(I, " + s + ") + 1, I / " +
                               s + " + 1, 2025, IIF(I >= " + std::to_string(kStays - kCurrent) + " AND I < " + s +
                               ", 1, MOD(I, " + std::to_string(kWards - 1) + ") + 2), I + 1, 0, MOD(MOD(I, " + s +
                               "), " + p + ") + 1, IIF(I >= " + std::to_string(kStays - kCurrent) + " AND I < " + s +
                               ", 'O', 'Z'), DATEADD(MOD(MOD(I, " + s +
                               "), 700) DAY TO TIMESTAMP '2025-01-01 09:00'), DATEADD(MOD(MOD(I, " + s +
                               "), 700) + 5 DAY TO TIMESTAMP '2025-01-01 09:00'), 900, 'J18.9', '5006' FROM " +
                               qel::bench::Numbers(kWardRows) + " WHERE I < " + std::to_string(kWardRows) +
                               kInKeyOrder);
        // The current stays' portal errors and their last NFZ answer, refused.
        const std::string biezace = " FROM " + qel::bench::Numbers(kCurrent) + " WHERE I < " +
                                    std::to_string(kCurrent);
        const std::string pobyt = "(" + std::to_string(kStays - kCurrent + 1) + " + I)";
        const std::string pacjent = "(MOD(" + std::to_string(kStays - kCurrent) + " + I, " + p + ") + 1)";
        qel::ExecuteSql(t, "INSERT INTO BLEDY_PORTALU (KLUCZ, POBYT, WIZYTA, OPIS) SELECT I + 1, " + pobyt +
                               ", 0, 'Brak skierowania'" + biezace);
        qel::ExecuteSql(t, "INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, OSTATNI_LP_NFZ) SELECT I + 1, " +
                               pacjent + ", " + pobyt + ", 0, 1" + biezace);
        qel::ExecuteSql(t, "INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, POPRAWNOSC, XML) SELECT I + 1, 1, "
                           "'PS', 'N', '<nfz:odpowiedz><nfz:problem kod=\"E01\" opis=\"Brak PESEL\"/>"
                           "</nfz:odpowiedz>'" + biezace);
        // Twenty services a stay, every fourth billable, under contract 1.
        qel::ExecuteSql(t, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DOKASY, "
                           "DATA_OD, DATA_DO, UMOWA_NFZ) SELECT I + 1, MOD(MOD(I, " + s + "), " + p + ") + 1, MOD(I, " +
                               s + ") + 1, 2, 1, IIF(MOD(I / " + s + ", 4) = 0, 'T', 'N'), DATEADD(MOD(MOD(I, " + s +
                               "), 700) DAY TO DATE '2025-01-01'), DATEADD(MOD(MOD(I, " + s +
                               "), 700) + 5 DAY TO DATE '2025-01-01'), 1 FROM " + qel::bench::Numbers(kServices) +
                               " WHERE I < " + std::to_string(kServices) + kInKeyOrder);
        // The stays last: each stay row computes once what it keeps of its
        // record, book entry, ward rows and services, where the rows made
        // before it would each have touched it again.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, "
                           "DOK_UBEZP_TYP_INSTYTUCJI) SELECT I + 1, MOD(I, " + p + ") + 1, 'S', 1, DATEADD(MOD(I, "
                           "700) DAY TO TIMESTAMP '2025-01-01 08:00'), IIF(MOD(I, 20) = 0 AND I < " +
                               std::to_string(kStays - kCurrent) + ", 'P', 'N') FROM " +
                               qel::bench::Numbers(kStays) + " WHERE I < " + s + kInKeyOrder);
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

void BM_PacjenciOddzialu(benchmark::State& state)
{
    qel::TdmSystem system(Database().Db(), [] { return nullptr; });
    qel::TdmRuchSzpitalny dm(system);
    dm.WykazRuchuOddzialowego.QelDataSetCustomState().WriteAsBoolean("STATE", "PACJENCIODDZIALU", true);
    qel::TQelOpenDataObject w;
    w.SetState("PACJENCIODDZIALU");
    w.FieldByName("RuchOddzialuZaklad").SetAsInteger(1);
    // Those with portal errors, with the NFZ answer and portal texts.
    w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
    w.FieldByName("NumerStatusuWizyty").SetAsInteger(4);
    int rows = 0;
    for (auto _ : state) {
        dm.WykazRuchuOddzialowegoOtworz(w);
        rows = dm.WykazRuchuOddzialowego.RecordCount();
    }
    if (rows != kCurrent)
        state.SkipWithError("not the ward's current patients");
    else if (dm.WykazRuchuOddzialowego.FieldByName("KsiegaSzpitala").AsString().empty())
        state.SkipWithError("the main-book data were not computed");
    else if (dm.WykazRuchuOddzialowego.FieldByName("BledyZKomunikatuNFZ").AsString() != "Kod: E01, Opis: Brak PESEL" ||
             dm.WykazRuchuOddzialowego.FieldByName("BledyZPortaluNFZ").AsString() != "Brak skierowania" ||
             dm.WykazRuchuOddzialowego.FieldByName("OpisBledowNFZ").AsString().empty())
        state.SkipWithError("the NFZ texts were not computed");
}
BENCHMARK(BM_PacjenciOddzialu)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_PacjenciOddzialu, 300);

void BM_PobytyRokuDlaNFZ(benchmark::State& state)
{
    qel::TdmSystem system(Database().Db(), [] { return nullptr; });
    qel::TdmRuchSzpitalny dm(system);
    qel::TQelOpenDataObject w;
    w.FieldByName("rok").SetAsInteger(2025);
    w.FieldByName("UwzgledniacNFZ").SetAsBoolean(true);
    w.FieldByName("RodzajZestawu").SetAsInteger(1);
    w.FieldByName("UmowaNFZ").SetAsString("1");
    int rows = 0;
    for (auto _ : state) {
        dm.WykazRuchuSzpitalnegoOtworz(w);
        rows = dm.WykazRuchuSzpitalnego.RecordCount();
    }
    if (rows == 0)
        state.SkipWithError("no stays of the year");
}
BENCHMARK(BM_PobytyRokuDlaNFZ)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_PobytyRokuDlaNFZ, 2000);

} // namespace

QEL_BENCH_MAIN()
