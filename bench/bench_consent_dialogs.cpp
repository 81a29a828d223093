// Opening the procedure-consent dialog on a patient with 200 history rows
// and 100 document templates against the loopback fake of the P1 consents
// services: the IKP check, the history read, the new document started and
// the templates menu rebuilt (ms per opening; the goal is under 500 ms). The
// fake's own signature check (an xmlsec1 process) is left out of the measure.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelCodePages.h"
#include "dlgZgodyPacNaSwiadMed.h"
#include "support/StanowiskoZgod.h"

#include <QMenu>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace qel;
using namespace qel::p1;

void BM_ConsentDialogOpening(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_consent_dialogs");
    qel::test::Stanowisko s;
    s.fake.SetVerifySignatures(false);
    s.srodowisko->rights["ADMINISTRACYJNE/MEMOPOPUP"] = "YES";
    const std::string dokument = TranslateDOS852(
        "<v20:trescZgody xmlns:v20=\"http://csioz.gov.pl/p1/zgody/mt/v20190530\"><v20:tytulZgody>Zgoda na zabieg "
        "numer</v20:tytulZgody><v20:opisZabiegu>Usunięcie znamienia</v20:opisZabiegu></v20:trescZgody>",
        true);
    for (int i = 1; i <= 200; ++i)
        s.db.Exec("INSERT INTO ZGODY_PACJENTA (KLUCZ, PACJENT, DATA_WN, RODZAJ, ETAP, STATUS, OSOBA, DLA_KOGO, BLAD, "
                  "WNIOSEK) VALUES (?, 1000, CURRENT_TIMESTAMP, 4, 0, 'LOKALNA', 100, 100, '', ?)",
                  {Variant(i), Variant(dokument)});
    for (int i = 1; i <= 100; ++i)
        s.db.Exec("INSERT INTO SLOWNIK_ZGOD (KLUCZ, TYTUL, PACOPISZABIEGU) VALUES (?, ?, 'Opis zabiegu')",
                  {Variant(1000 + i), Variant("Wzór zgody " + std::to_string(1000 + i))});
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        s.fake.Reply(qel::test::Kanaly(true));
        const auto start = std::chrono::steady_clock::now();
        auto d = s.Okno<TdlgZgodyPacNaSwiadMed>();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++n;
        if (d->TestIKP() != 1 || d->PopupSlownika->actions().size() != 104)
            state.SkipWithError("the dialog did not open with its rows");
    }
    state.counters["ms_per_opening"] = n ? total / n : 0;
}
BENCHMARK(BM_ConsentDialogOpening)->Iterations(10)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_ConsentDialogOpening, 500);

} // namespace

QEL_BENCH_MAIN()
