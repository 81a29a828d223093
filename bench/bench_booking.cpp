// Saving a booking on the large roster of the orders benchmarks: three marks
// on one duty with room, the first with a time on a device, written in one
// transaction (rolled back after each round so every round books the same
// free slots); milliseconds per save. Each round's three orders and one
// device reservation are checked before the rollback.
#include "BenchOrdersData.h"
#include "BenchReporter.h"
#include "PodstawaZleceniaPrzyjecia.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "ZapisRezerwacji.h"
#include "ZaznaczeniaDyzurow.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The first duty with room (its 40 bookings carry no time, so every slot is
// free) and its day at 08:00.
const int kDyzur = qel::bench::Bookings() / qel::bench::kPerDuty + 1;

// Duties are numbered doctor by doctor within a day, so whole days come from an integer division.
// With 50 doctors, duty 101 would give 100 / 50 = 2 days after 1 January, that is 3 January. Dates
// count in days, hence 8.0 / 24 for 08:00; 8 / 24 in integers would be 0.
qel::TDateTime PoczatekDyzuru()
{
    return qel::EncodeDate(2026, 1, 1) + (kDyzur - 1) / qel::bench::kDoctors + 8.0 / 24;
}

// Adds the device and the patient to the shared orders database once. The static is a reference,
// so this function does not own the database. The commit matters: the benchmark reads and books in
// other transactions.
qel::test::TempDatabase& Database()
{
    static qel::test::TempDatabase& db = []() -> qel::test::TempDatabase& {
        qel::test::TempDatabase& made = qel::bench::OrdersDatabase();
        qel::Transaction t(made.Db());
        qel::ExecuteSql(t, "INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC, LIMIT_W, JEDNORAZOWO, AKTYWNY) "
                           "VALUES (7, 'USG', 'Aparat USG', 1, 20, 1, 'T')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (900001, 'Pacjent', 'Jan', "
                           "'80010112345')");
        t.Commit();
        return made;
    }();
    return db;
}

void BM_ZapisRezerwacji(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    // Declared before system, whose callback reads it by reference at each call. It is null during
    // the preparation below and between rounds, and holds the open transaction while a booking is
    // saved.
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TQelParamList zmienne;
    qel::KontekstWizyty k;
    k.Variables = &zmienne;
    qel::TobjPrzychodni sesja(system, k);
    sesja.SetState("DOZODORLEKARSKI");
    sesja.SetZaklad(10);
    sesja.dmPacjenci().SetKluczPacjenta(900001);
    sesja.SetPacjent(900001);
    qel::TPodstawaZleceniaPrzyjecia podstawa(system);
    podstawa.Nowa();
    podstawa.Skierowania.FieldByName("W_KOLEJCE").SetAsString("N");
    qel::TdmGrafiki grafiki(system);
    qel::TQelClientDataSet wykaz;
    for (const char* n : {"KLUCZ", "OSOBA", "JEDNORAZOWO", "LIMIT_W", "LP_START"})
        wykaz.AddField(n, qel::TFieldType::ftInteger);
    wykaz.AddField("DATA_OD", qel::TFieldType::ftDateTime);
    wykaz.AddField("DATA_DO", qel::TFieldType::ftDateTime);
    wykaz.AddField("GRUPAZAKLADU", qel::TFieldType::ftString, 1);
    // The loop below writes columns named by kZnakiPar and kCzasyPar, which are not in the lists
    // above; they come from this call. All fields must be defined before CreateDataSet.
    qel::TZaznaczeniaDyzurow::DodajPola(wykaz);
    wykaz.CreateDataSet();
    qel::TZapisRezerwacji zapis(sesja, podstawa, grafiki);
    zapis.Uzytkownik = 1;
    qel::RezerwacjaTerminow r;
    r.zakladWykonujacy = 10;
    r.typZlecenia = "R";
    r.trybAparatow = true;
    std::int64_t zlecen = 0, rezerwacji = 0;
    for (auto _ : state) {
        // Each round starts from an empty set, so the save sees exactly one duty row.
        wykaz.EmptyDataSet();
        wykaz.Append();
        wykaz.FieldByName("KLUCZ").SetAsInteger(kDyzur);
        // The counterpart of the day formula in PoczatekDyzuru: the remainder gives the doctor,
        // from 1 to kDoctors.
        wykaz.FieldByName("OSOBA").SetAsInteger((kDyzur - 1) % qel::bench::kDoctors + 1);
        wykaz.FieldByName("JEDNORAZOWO").SetAsInteger(1);
        wykaz.FieldByName("LIMIT_W").SetAsInteger(10);
        wykaz.FieldByName("LP_START").SetAsInteger(1);
        wykaz.FieldByName("DATA_OD").SetAsDateTime(PoczatekDyzuru());
        wykaz.FieldByName("DATA_DO").SetAsDateTime(PoczatekDyzuru() + 10.0 / 24);
        wykaz.FieldByName("GRUPAZAKLADU").SetAsString("P");
        // Three marks numbered 1 to 3 with times ten minutes apart, 1440 being the minutes of a
        // day: 08:00, 08:10 and 08:20.
        for (int i = 0; i < 3; ++i) {
            wykaz.FieldByName(qel::kZnakiPar[i]).SetAsInteger(i + 1);
            wykaz.FieldByName(qel::kCzasyPar[i]).SetAsDateTime(PoczatekDyzuru() + i * 10.0 / 1440);
        }
        wykaz.Post();
        // The counter starts anew each round and the callback is assigned anew with it, because it
        // captures this local by reference.
        int wywolan = 0;
        r.czasyAparatow = [&] {
            std::vector<qel::CzasAparatu> c;
            // Only the first call in a round returns a device time, so one of the three orders
            // reserves device 7. The times are milliseconds of the day: 28,800,000 is 08:00 and
            // 1,200,000 more is 08:20.
            if (wywolan++ == 0)
                c.push_back(qel::CzasAparatu{7, 0, 8 * 3600000LL, 8 * 3600000LL + 20 * 60000LL});
            return c;
        };
        work = std::make_unique<qel::Transaction>(db.Db());
        zapis.Zapisz(wykaz, r);
        state.PauseTiming();
        // The counts run in the same transaction as the save, since its uncommitted rows are not
        // visible to others. The timer is paused, so they cost nothing in the result.
        zlecen = qel::QueryValue(*work, "SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = 900001").AsInteger();
        rezerwacji = qel::QueryValue(*work, "SELECT COUNT(*) FROM REZERWACJE_APARATURY WHERE APARAT = 7").AsInteger();
        // Rolling back gives the slots and the device back for the next round. Dropping the object
        // makes the system's callback return null again.
        work->Rollback();
        work.reset();
        state.ResumeTiming();
    }
    if (zlecen != 3 || rezerwacji != 1)
        state.SkipWithError(("booked " + std::to_string(zlecen) + " orders, " + std::to_string(rezerwacji) +
                             " device times")
                                .c_str());
}
BENCHMARK(BM_ZapisRezerwacji)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_ZapisRezerwacji, 300);

} // namespace

QEL_BENCH_MAIN()
