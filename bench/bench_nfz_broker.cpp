// A broker conversation against the loopback fake over HTTPS: login, 100
// executeService calls and logout, as the insurance checks of a day's
// patients would make them. Reports the whole conversation in milliseconds.
#include "BenchReporter.h"
#include "BrokerNFZ.h"
#include "QelDateTime.h"
#include "support/FakeBroker.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qel::nfzbroker;

void BM_NfzBrokerLogin100CallsLogout(benchmark::State& state)
{
    qel::test::FakeBroker fake;
    fake.AddUser("lekarz", "haslo");
    login request;
    loginParam user;
    user.name_ = "login";
    user.value.stringValue = "lekarz";
    request.credentials = {user};
    request.password = "haslo";
    executeService call;
    call.location.namespace_ = "nfz.gov.pl/ws/broker/ewus";
    call.location.localname = "checkCWU";
    call.location.version = "5.0";
    call.date = qel::Now();
    // The fake checks payloads against its test message schema.
    call.payload.textload = textload{"<k:zapytanie xmlns:k=\"urn:qel:test:komunikat\"><k:pesel>44051401458</k:pesel>"
                                     "</k:zapytanie>"};
    for (auto _ : state) {
        auto auth = GetAuthNFZ(fake.Settings());
        auto broker = GetServiceBrokerNFZ(fake.Settings());
        auth->login(request);
        broker->Send() = auth->Received();
        for (int i = 0; i < 100; ++i) {
            executeServiceReturn answer = broker->executeService(call);
            benchmark::DoNotOptimize(answer.payload.textload);
        }
        auth->Send() = auth->Received();
        auth->logout("lekarz");
    }
    state.counters["calls"] = 102;
}
BENCHMARK(BM_NfzBrokerLogin100CallsLogout)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_NfzBrokerLogin100CallsLogout, 5000);

} // namespace

QEL_BENCH_MAIN()
