// One consent check of the P1 consents module on the embedded database
// against the loopback fake over HTTPS with a client certificate: the
// envelope, its WS-Security signature, the call, the reply read and the row
// stored (ms per check; the goal is under 100 ms). The fake's own signature
// check (an xmlsec1 process) is left out of the measure.
#include "BenchReporter.h"
#include "QelEncoding.h"
#include "QelSecret.h"
#include "dE_zgody.h"
#include "dSystem.h"
#include "support/FakeUslugiZgod.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace qel;
using namespace qel::p1;

SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i + 1);
    return SecretKey(b);
}

void BM_P1ConsentCheck(benchmark::State& state)
{
    qel::testing::CertOptions co;
    co.cn = "Przychodnia WSS";
    const auto wss = qel::testing::Issue(co, nullptr);
    qel::test::FakeUslugiZgod fake(wss.certPem());
    fake.SetVerifySignatures(false);
    qel::testing::TempDir store;
    const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
    store.file("tls.pem", tls.key + tls.cert);
    qel::test::P1PartiesDatabase db;
    db.Firma();
    db.Zaklad();
    db.Osoba();
    db.Pacjent();
    db.Pacjent({{"PESEL", Variant(std::string("70010112345"))}}, 1001);
    db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = '1092' WHERE KLUCZ = 1",
            {Variant(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", Key())),
             Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key())),
             Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key()))});
    TdmSystem system(*db.session);
    UstawieniaKlientaZgodP1 u;
    u.uslugi.Host = fake.Host();
    u.http.CaFile = fake.Ca().CaFile();
    u.klucz = Key();
    u.magazyn.katalogCertyfikatow = store.path().string();
    TdmE_zgody dm(system, db.Context(), u);
    dm.dmPacjenci.Pacjenci = &db.PacjentDataSet();
    TQelSqlProvider provider(db.db->Db());
    TQelClientDataSet opiekun;
    opiekun.SetProvider(&provider);
    opiekun.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 1001");
    dm.dmOpiekun.Pacjenci = &opiekun;
    const std::string reply = "<wynik>" + EncodeBase64("<a><wynik>ZGODA</wynik></a>") + "</wynik>";
    fake.Reply(reply);
    dm.ZgodaNaInformacje();   // the first call connects and reads the settings
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        fake.Reply(reply);
        const auto start = std::chrono::steady_clock::now();
        if (!dm.ZgodaNaInformacje())
            state.SkipWithError(dm.OstatniBlad().c_str());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++n;
    }
    state.counters["ms_per_check"] = n ? total / n : 0;
}
BENCHMARK(BM_P1ConsentCheck)->Iterations(20)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_P1ConsentCheck, 100);

} // namespace

QEL_BENCH_MAIN()
