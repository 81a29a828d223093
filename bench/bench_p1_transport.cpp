// The EDM channel against the loopback P1 over HTTPS with a client
// certificate: one token, then 200 FHIR reads on the kept connection (ms per
// read after the first; the goal is under 10 ms on loopback).
#include "BenchReporter.h"
#include "QelCertificates.h"
#include "QelJwt.h"
#include "QelText.h"
#include "dZdarzMed.h"
#include "oEdmSoap.h"
#include "support/FakeP1Edm.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

using namespace qel;
using namespace qel::p1;

// Opens a new EDM channel in every iteration and takes it through a fixed order: certificates, a
// signed assertion exchanged for a token, one POST, then 200 reads of the same address. The inner
// clock starts after the POST, so the figure per read leaves out the sign-in, while the
// benchmark's own time covers the whole iteration. The test authority serves both sides: the fake
// is built on it and the client's TLS certificate is issued by it.
void BM_P1TokenAnd200FhirReads(benchmark::State& state)
{
    qel::test::TestCa ca;
    const auto wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    qel::test::FakeP1Edm fake(ca, wss.cert);
    const auto tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    UstawieniaEdm u;
    u.Host = fake.Host();
    std::ifstream in(ca.CaFile());
    // The stream-buffer iterator copies every character, line breaks included, which PEM text
    // needs; a plain istream_iterator would skip them.
    u.Http.CaPem.assign(std::istreambuf_iterator<char>(in), {});
    double total = 0;
    for (auto _ : state) {
        TobjEdmSoap edm(u);
        CertyfikatyEdm c;
        // Two separate pairs: the WSS one signs the assertion and is the certificate the fake was
        // built with, the TLS one identifies the connection.
        c.PemWss = wss.key + wss.cert;
        c.HasloWss = "Haslo-WSS";
        c.PemTlsCaly = tls.key + tls.cert;
        c.HasloTls = "Haslo-TLS";
        edm.Init(c);
        TozsamoscP1 t;
        t.IdPodmiotu = "2.16.840.1.113883.3.4424.2.3.1:000000012345";
        t.IdUzytkownika = "2.16.840.1.113883.3.4424.1.6.2:1234567";
        t.RolaBiznesowa = "PADM";
        t.CelUzycia = "CONTT";
        const CertyfikatPtr cert = OdczytajCertyfikatDowolny(c.PemWss, c.HasloWss);
        // The assertion gets a new identifier and expires after 60 seconds, so it is made afresh
        // in each iteration rather than once before the loop.
        const std::string jwt = PodpiszJWT(
            RoszczeniaAsercjiP1(t, u.OdbiorcaTokenu, NewGuidNoBraces(), std::time(nullptr) + 60, "x"), *cert);
        edm.GenerujTokenJWT({"client_assertion_type=urn:ietf:params:oauth:client-assertion-type:jwt-bearer",
                             "grant_type=client_credentials", "client_assertion=" + jwt, "scope=" + u.ZakresFhir});
        edm.ZDMPost(edm.AdresFhir() + "/Patient", R"({"resourceType":"Patient"})", "ZDMPost_Patient");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) {
            const OdpowiedzFhir o = edm.ZDMGet(edm.AdresFhir() + "/Patient/1", {}, "ZDMGet_Patient");
            benchmark::DoNotOptimize(o.Status);
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // For example, 1 200 ms over 3 iterations is 1 200 / 600 = 2 ms per read.
    state.counters["ms_per_read"] = total / (200.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_P1TokenAnd200FhirReads)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_P1TokenAnd200FhirReads, 2000);

} // namespace

QEL_BENCH_MAIN()
