// What a receptionist waits for at the registration desk: a PESEL typed
// until the patient is bound with his day's stay and his orders are open
// (a patient with 300 orders among all the others), and "poprze&Dnia", the
// list of a unit's stays of the day when the unit has 2 000 of them. The
// full size is 200 000 patients, 1 000 000 visits in stays of their own and
// 5 000 000 orders; QEL_BENCH_DESK_SCALE (default 1) shrinks all three. The
// scale and the sizes are printed with the figures.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

double Scale() { return qel::bench::Scale("QEL_BENCH_DESK_SCALE", 1.0); }

std::int64_t Patients() { return static_cast<std::int64_t>(200000 * Scale()); }
std::int64_t Visits() { return Patients() * 5; }
std::int64_t Orders() { return Patients() * 25; }
constexpr int kUnits = 20;
constexpr int kDesk = 30;             // the registration unit measured
constexpr int kStaysOfTheDay = 2000;  // its stays today
constexpr int kOrdersOfThePatient = 300;
// The patient typed in: his PESEL is his key padded to 11 digits.
std::int64_t Measured() { return Patients() / 2 + 7; }

using qel::bench::Numbers;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        for (int u = 1; u <= kUnits; ++u)
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'P')",
                            {qel::Variant(u), qel::Variant("Poradnia " + std::to_string(u))});
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, DANE) VALUES (?, "
                           "'Rejestracja przychodni', 'R', 'T', 'T', '[Domyslne]')",
                        {qel::Variant(kDesk)});
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Rejestratorka', 'Maria')");
        // Made on the server by one statement each: a client round trip per
        // row would take longer than what is measured.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) SELECT I, 'Nazwisko' || "
                           "MOD(I, 5000), 'Imie' || MOD(I, 300), LPAD(I, 11, '0'), 'K-' || I FROM " +
                               Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients())});
        // Five outpatient stays a patient over two years in the clinics.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, ZGL_ROK, "
                           "ZGL_NUMER) SELECT I, MOD(I, ?) + 1, 'A', MOD(I, ?) + 1, 5, DATEADD(MOD(I * 7, 700) DAY "
                           "TO TIMESTAMP '2023-01-01 08:00'), 2023, I FROM " +
                               Numbers(Visits()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients()), qel::Variant(kUnits), qel::Variant(Visits())});
        // The desk's stays of today, the measured patient's among them.
        const std::int64_t first = Visits() + 1;
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, ZGL_ROK, "
                           "ZGL_NUMER) SELECT ? + I, IIF(I = 0, ?, MOD(I * 37, ?) + 1), 'A', ?, 5, "
                           "DATEADD(MOD(I, 480) MINUTE TO CAST(CURRENT_DATE AS TIMESTAMP)), EXTRACT(YEAR FROM "
                           "CURRENT_DATE), I + 1 FROM " +
                               Numbers(kStaysOfTheDay) + " WHERE I < ?",
                        {qel::Variant(first), qel::Variant(Measured()), qel::Variant(Patients()),
                         qel::Variant(kDesk), qel::Variant(kStaysOfTheDay)});
        // Orders: 25 a patient on average; the measured one has 300.
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, STAN, DATA, NA_KIEDY, "
                           "WYK_ZAKLAD) SELECT I, MOD(I, ?) + 1, MOD(I, ?) + 1, MOD(I, ?) + 1, 'L', 'J', "
                           "IIF(MOD(I, 3) = 0, 'W', 'D'), DATEADD(MOD(I, 700) DAY TO TIMESTAMP '2023-01-01 08:00'), "
                           "DATEADD(MOD(I, 700) DAY TO TIMESTAMP '2023-01-01 00:00'), MOD(I, ?) + 1 FROM " +
                               Numbers(Orders()) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(Patients()), qel::Variant(Visits()), qel::Variant(kUnits),
                         qel::Variant(kUnits), qel::Variant(Orders())});
        qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, STAN, DATA, NA_KIEDY, "
                           "WYK_ZAKLAD) SELECT ? + I, ?, ?, ?, 'L', 'J', IIF(MOD(I, 3) = 0, 'W', 'D'), "
                           "DATEADD(-MOD(I, 60) DAY TO CAST(CURRENT_DATE AS TIMESTAMP)), DATEADD(-MOD(I, 60) DAY TO "
                           "CAST(CURRENT_DATE AS TIMESTAMP)), 1 FROM " +
                               Numbers(kOrdersOfThePatient) + " WHERE I < ?",
                        {qel::Variant(Orders() + 1), qel::Variant(Measured()), qel::Variant(first),
                         qel::Variant(kDesk), qel::Variant(kOrdersOfThePatient)});
        qel::ExecuteSql(t, "ALTER SEQUENCE GEN_POBYTY RESTART WITH " + std::to_string(first + kStaysOfTheDay + 10));
        t.Commit();
        qel::bench::IndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("scale %.3g: %lld patients, %lld visits, %lld orders, %d stays of the day; made in %.1f s\n",
                    Scale(), static_cast<long long>(Patients()), static_cast<long long>(Visits()),
                    static_cast<long long>(Orders() + kOrdersOfThePatient), kStaysOfTheDay, seconds);
        return made;
    }();
    return *db;
}

struct Desk {
    explicit Desk(qel::test::TempDatabase& db) : system(db.Db(), [] { return static_cast<qel::Transaction*>(nullptr); })
    {
        variables.WriteAsString("Domyslne", "KCh", "07");
        qel::KontekstWizyty k;
        k.Variables = &variables;
        k.Formats = &formats;
        k.GrupaUzytkownika = "R";
        obj = std::make_unique<qel::TobjPrzychodni>(system, k);
        obj->TypInstalacji = "R";
        obj->SetState("REJESTRACJAPRZYCHODNI");
        obj->dmPobyty().TypWizyty = "R";
        obj->SetZaklad(kDesk);
        obj->SetOsoba(5);
        obj->FieldByName("Rejestracja").SetAsInteger(kDesk);
        obj->FieldByName("DataPrzyjecia").SetValue(qel::Variant::FromDateTime(qel::Today()));
    }
    qel::TdmSystem system;
    qel::TQelParamList variables;
    qel::TQelParamList formats{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::unique_ptr<qel::TobjPrzychodni> obj;
};

std::string PeselOf(std::int64_t key)
{
    std::string s = std::to_string(key);
    return std::string(11 - s.size(), '0') + s;
}

// The PESEL typed and Enter: the patient found, bound to his stay of the day
// at the desk, his orders open.
void BM_PeselToPatientWithStayAndOrders(benchmark::State& state)
{
    Desk desk(Database());
    const std::string pesel = PeselOf(Measured());
    std::int64_t orders = 0;
    for (auto _ : state) {
        desk.obj->ZamknijWszystko(false);
        const std::int64_t key = desk.obj->SzukajPacjentaWgPesel(pesel, true);
        desk.obj->PacjentRejestracji(key, 0, true, false, 0);
        qel::TQelClientDataSet& z = desk.obj->dmZlecenia().Zlecenia;
        orders = z.Active() ? z.RecordCount() : 0;
        if (key != Measured() || desk.obj->Pobyt() <= 0)
            state.SkipWithError("the patient or his stay was not bound");
    }
    state.counters["orders_open"] = static_cast<double>(orders);
    state.counters["patients"] = static_cast<double>(Patients());
}
BENCHMARK(BM_PeselToPatientWithStayAndOrders)->Unit(benchmark::kMillisecond)->Iterations(20);
QEL_BENCH_GOAL(BM_PeselToPatientWithStayAndOrders, 100);

// "poprze&Dnia": the desk's stays of the day, 2 000 of them.
void BM_StaysOfTheDayAtTheDesk(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmSystem system(db.Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    qel::TdmPobyty pobyty(system);
    qel::TQelOpenDataObject warunki;
    warunki.SetState("POBYTYREJESTRACJI");
    warunki.FieldByName("Zaklad").SetAsInteger(kDesk);
    warunki.FieldByName("DataRejestracji").SetAsDateTime(qel::Today());
    int rows = 0;
    for (auto _ : state) {
        pobyty.WykazPobytowOtworz(warunki, false);
        rows = pobyty.WykazPobytow.RecordCount();
        if (rows != kStaysOfTheDay)
            state.SkipWithError("the list does not hold the day's stays");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StaysOfTheDayAtTheDesk)->Unit(benchmark::kMillisecond)->Iterations(20);
QEL_BENCH_GOAL(BM_StaysOfTheDayAtTheDesk, 100);

} // namespace

QEL_BENCH_MAIN_OVER_STATISTICS()
