// The history of a patient's prescriptions issued in P1 ("Wystawione
// recepty"): a page of 10 prescriptions with 50 dispensings each, searched
// by the exchange module on the embedded database at the loopback fake of
// the P1 e-prescription service over HTTPS with a client certificate, put
// into the dialog's list and shown with the dispensings of the current one.
// Printed: the milliseconds of one page (goal: under 500 ms).
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelOpenData.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dE_recepta.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dlgWystawioneRecepty.h"
#include "support/FakeObslugaRecepty.h"
#include "support/ReceptaDatabase.h"
#include "support/SigningFixture.h"
#include "support/WyszukaneReceptyP1.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace qel;

// Times a repeated history search from the dialog's request to the text on screen. The setup puts
// the certificates and passwords where the exchange module looks for them, links the module to the
// dialog and makes one untimed search. Each iteration then queues a reply, searches, lets Qt
// handle its events and checks what is shown. The average reaches main through a shared static
// value and is printed after the run.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    // The bytes run from 3 to 34 on every call, so a password protected with one call's key opens
    // with another's.
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i + 3);
    return SecretKey(b);
}

double& Figure()
{
    // Stays 0 when the benchmark doesn't run, for example when a filter leaves it out.
    static double ms = 0;
    return ms;
}

void BM_EPrescriptionHistory(benchmark::State& state)
{
    // Qt needs its application object before the first widget is made.
    bench::OffscreenApp("bench_eprescription_history");
    SetP1Wire(P1WireValues());
    auto previousUi = SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true));
    qel::testing::CertOptions co;
    co.cn = "Przychodnia WSS";
    const auto wss = qel::testing::Issue(co, nullptr);
    test::FakeObslugaRecepty fake;
    qel::testing::TempDir store;
    // 4242 is 1092 in hexadecimal, the value stored below in P1_TLS_NUMER; change both together.
    const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
    store.file("tls.pem", tls.key + tls.cert);
    test::ReceptaDatabase r;
    r.db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = '1092' WHERE KLUCZ = 1",
              {Variant(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", Key())),
               Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key())),
               Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key()))});
    {
        // The inner scope destroys the dialog and the modules before the previous user interaction
        // is put back.
        TdmSystem system(*r.db.session);
        ReceptyContext rc;
        TdmRecepty recepty(system, rc);
        recepty.ReceptyPacjentaOtworz(500);
        UstawieniaE_recepty u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.klucz = Key();
        u.magazyn.katalogCertyfikatow = store.path().string();
        const P1Context kontekst = r.context;
        u.kontekst = [kontekst] { return kontekst; };
        TdmE_recepta dm(system, u);
        dm.dmRecepty = &recepty;
        dm.dmPacjenci.Pacjenci = &r.db.PacjentDataSet();
        // The dialog receives the module by name through its parameter object, which is filled
        // before Install.
        ModulNazwany<TdmE_recepta> modul(&dm);
        TQelOpenDataObject parametr;
        parametr.SetQelObject("dmE_recepta", &modul);
        TdlgWystawioneRecepty d;
        d.ParamObject = &parametr;
        d.Install();
        d.show();
        const std::string strona = test::WyszukaneReceptyP1(10, 230, 50);
        // The first search connects.
        fake.Reply(strona);
        // This search takes up the queued reply and keeps the cost of connecting out of the
        // average.
        d.PobierzWykaz();
        double total = 0;
        int n = 0;
        for (auto _ : state) {
            fake.Reply(strona);
            const auto start = std::chrono::steady_clock::now();
            d.PobierzWykaz();
            // Work that Qt has queued, such as repainting, is handled here so that it falls within
            // the measured time.
            QApplication::processEvents();
            total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ++n;
            // The page holds 500 dispensings, but the text should show the 50 of the current
            // prescription, and the list all 10 rows.
            if (d.Wykaz.RecordCount() != 10 || d.memRealizacja->toPlainText().count(QStringLiteral("wydano")) != 50)
                state.SkipWithError("the page was not shown whole");
        }
        Figure() = n ? total / n : 0;
        state.counters["ms_per_page"] = Figure();
    }
    SetUserInteraction(previousUi);
}
BENCHMARK(BM_EPrescriptionHistory)->Iterations(10)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_EPrescriptionHistory, 500);

} // namespace

// Written out in place of the shared macro, because the figure has to be printed between the run
// and the reporter's summary.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("A history page of 10 prescriptions with 50 dispensings each, fetched from the fake and shown: %.0f ms "
                "(goal under 500 ms)\n",
                Figure());
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
