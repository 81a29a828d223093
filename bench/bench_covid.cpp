// One "Wyszukaj" click of the COVID dialog against the loopback token
// endpoint and service: the token, the search (404) and the registration,
// each click on a new module as the dialog makes it (ms per click; the goal
// is under 300 ms).
#include "BenchReporter.h"
#include "QelText.h"
#include "dCovid.h"
#include "oCovidPacjent.h"
#include "support/FakeEwp.h"
#include "support/FakeP1Edm.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace {

using namespace qel;
using namespace qel::p1;

void BM_CovidWyszukaj(benchmark::State& state)
{
    qel::test::TestCa ca;
    const auto wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    qel::test::FakeEwp fake(ca, wss.cert);
    const auto tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    std::ifstream in(ca.CaFile());
    const std::string caPem((std::istreambuf_iterator<char>(in)), {});
    int n = 0;
    for (auto _ : state) {
        TdmCovid::Srodowisko s;
        s.Ustawienia.Host = fake.Host();
        s.Ustawienia.Http.CaPem = caPem;
        s.Certyfikaty = [&](CertyfikatyEdm& c) {
            c.PemWss = wss.key + wss.cert;
            c.HasloWss = "Haslo-WSS";
            c.PemTlsCaly = tls.key + tls.cert;
            c.HasloTls = "Haslo-TLS";
        };
        s.Tozsamosc = [] {
            TozsamoscP1 t;
            t.IdPodmiotu = "2.16.840.1.113883.3.4424.2.3.1:000000012345";
            t.IdUzytkownika = "2.16.840.1.113883.3.4424.1.6.2:1234567";
            t.RolaBiznesowa = "LEK";
            t.Regon14 = "01234567800012";
            t.KodKomorki = "003";
            return t;
        };
        TdmCovid covid(s);
        TobjCovidPacjent obj(covid);
        PacjentCovid p;
        p.Pesel = std::to_string(85010100000LL + ++n);
        p.Imie = "Jan";
        p.Nazwisko = "Kowalski";
        p.AdrKodTeryt = "1465011";
        p.Telefon = "601234567";
        const std::string wynik = obj.Wyszukaj(p);
        if (!wynik.empty() || obj.IdPacjenta() == 0)
            state.SkipWithError("the person was not registered");
        benchmark::DoNotOptimize(wynik);
    }
}
BENCHMARK(BM_CovidWyszukaj)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_CovidWyszukaj, 300);

} // namespace

QEL_BENCH_MAIN()
