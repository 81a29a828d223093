// The waiting-list dialog opened on an order of the embedded database that
// was moved three times, its patient with 500 exchanges with the central
// list spread over the four orders of the chain and others. Printed: the
// milliseconds of one opening (goal: under 300 ms).
#include "BenchNumbers.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dAP_KOLCE.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgAP_KOLCE.h"
#include "oDaneWizyty.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Opens the dialog five times against one database, which Database() builds on its first call and
// keeps for the process. Gabinet holds what the dialog works on: the patient's data object and the
// orders module standing on order 4, the end of the chain. It is made before the loop, so neither
// the database nor the loading of the patient and the order is timed.
constexpr int kExchanges = 500;

qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        // All rows go in under one transaction, committed before the lambda hands the database
        // over, so that the modules opened later see them.
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Poradnia', 'P')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, W_AP_KOLCE) VALUES (1, 'Kowalski', 'Jan', "
                           "'T')");
        // Order 4 was moved from 3, 3 from 2, 2 from 1; 5 to 9 are others.
        for (int k = 1; k <= 9; ++k)
            qel::ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, W_KOLEJCE, "
                               "NR_KOLEJKI, PRZYPADEK, PRZENIESIENIE, W_AP_KOLCE) VALUES (?, 1, 'B', ?, 20, 20, 'K', "
                               "?, '1', ?, ?)",
                            {qel::Variant(k), qel::Variant(k == 4 || k > 4 ? "D" : "P"), qel::Variant(k),
                             k > 1 && k <= 4 ? qel::Variant(k - 1) : qel::Variant(),
                             k == 4 ? qel::Variant() : qel::Variant("D")});
        // The exchanges take the nine orders in turn, one a minute from 08:00. N.I = 12 becomes
        // key 13 at 08:12 on order 4 (12 mod 9 + 1) with type S. Every fifth row has type O, and
        // as 5 and 9 share no factor, each order gets rows of both types.
        qel::ExecuteSql(t, "INSERT INTO AP_KOLCE (KLUCZ, PACJENT, DATA, ZLECENIE, TYP, DZIALANIE, RODZAJ, WYSYLKA, "
                           "ODPOWIEDZ) SELECT N.I + 1, 1, DATEADD(N.I MINUTE TO TIMESTAMP '2026-01-05 08:00'), "
                           "MOD(N.I, 9) + 1, IIF(MOD(N.I, 5) = 0, 'O', 'S'), 'aktHarmPac', 2, "
                           "'<kolce><pozycja nr=\"' || N.I || '\"/></kolce>', '<odp status=\"OK\"/>' FROM " +
                               qel::bench::Numbers(kExchanges) + " WHERE N.I < " + std::to_string(kExchanges));
        t.Commit();
        return made;
    }();
    return *db;
}

// The members are constructed in the order they are declared, and obj and zlecenia both take
// system, so system has to stay first.
struct Gabinet {
    Gabinet() : system(Database().Db(), [] { return static_cast<qel::Transaction*>(nullptr); }), obj(system, {}),
                zlecenia(system)
    {
        qel::SetDmSystem(&system);
        obj.FRodzajObiektu = "P";
        obj.dmPacjenci().PacjenciOtworz(1);
        zlecenia.ZleceniaOtworz(4);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while system still
    // exists and never points at a dead module.
    ~Gabinet() { qel::SetDmSystem(nullptr); }
    qel::TdmSystem system;
    qel::TobjDaneWizyty obj;
    qel::TdmZlecenia zlecenia;
};

void waiting_list_dialog_open(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_waiting_list_dialog");
    Gabinet gabinet;
    int rows = 0, due = 0;
    for (auto _ : state) {
        // A new dialog is made and destroyed in each iteration, so its construction and
        // destruction count towards the opening, as do the settings given to it before Install.
        qel::TdlgAP_KOLCE dlg;
        dlg.SetArguments({qel::Arg(std::string("Z"))});
        dlg.ParamObject = &gabinet.obj;
        dlg.ZleceniaOtwierajacego = &gabinet.zlecenia;
        dlg.KontekstKolejek = [] { return qel::KolceProgramContext{}; };
        dlg.Install();
        // Read after Install from the patient module shared with the dialog. Only the values of
        // the last iteration reach the counters.
        rows = gabinet.obj.dmPacjenci().Ap_kolce.RecordCount();
        due = dlg.RodzajWysylki();
    }
    state.counters["wiersze"] = static_cast<double>(rows);
    state.counters["rodzaj"] = static_cast<double>(due);
}
BENCHMARK(waiting_list_dialog_open)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

QEL_BENCH_GOAL(waiting_list_dialog_open, 300);

QEL_BENCH_MAIN()
