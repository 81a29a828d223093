// The ZUS channel client against the tests' loopback fake over HTTPS: 200
// calls of pobierzIdentyfikatorDokumentu and 20 of wyslijDokumenty with ten
// signed documents of 8 KB each; and the client's own share of one such
// wyslijDokumenty (writing the request, the envelope, reading the reply).
#include "BenchReporter.h"
#include "QelSoap.h"
#include "support/FakeZusKanal.h"
#include "zus_2021.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qel;
using namespace qel::zus;

// Times the channel client in two ways: whole calls over HTTPS against a fake with canned replies,
// and the building and parsing alone without any network. Both use the same request of ten
// documents and the same reply text, so their figures can be compared. The documents are plain XML
// filler, repeated until the text reaches 8176 bytes. One repeat is 73 bytes, as Polish letters
// take two bytes in UTF-8, so a finished document has 8183 to 8255 bytes.
std::string SignedDocument(int n)
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><KEDU wersja=\"5.5\" nr=\"" + std::to_string(n) + "\">";
    while (doc.size() < 8 * 1024 - 16)
        doc += "<pole atrybut=\"wartość &amp; więcej\">Zażółć gęślą jaźń</pole>";
    return doc + "</KEDU>";
}

wyslijDokumenty TenDocuments()
{
    wyslijDokumenty r;
    r.IdSesji = "S3sja01";
    // The references run from 1 to 10 and are the same numbers that SendReply answers for.
    for (int i = 1; i <= 10; ++i) {
        r.Dokument.emplace_back();
        r.Dokument.back().NrRef = std::to_string(i);
        r.Dokument.back().KEDU = std::make_unique<docTypeRef_KEDU2>();
        r.Dokument.back().KEDU->KEDU = SignedDocument(i);
    }
    return r;
}

std::string SendReply()
{
    std::string out = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";
    // Steps by two, so the ten references come back in five results: 1 and 2, 3 and 4, up to 9 and
    // 10. The confirmations are escaped and therefore arrive as text, not as child elements.
    for (int i = 1; i <= 10; i += 2)
        out += "<RezultatWysylki><NrRef>" + std::to_string(i) + "</NrRef><NrRef>" + std::to_string(i + 1) +
               "</NrRef><Wynik>POZYTYWNY</Wynik><UtworzoneUPP><UPP>&lt;UPP/&gt;</UPP></UtworzoneUPP><UtworzoneUPP><UPP>"
               "&lt;UPP/&gt;</UPP></UtworzoneUPP></RezultatWysylki>";
    return out;
}

// One port against the fake, ready for the calls.
struct Channel {
    // ca comes before fake, which is built from it, and port is declared last so that the client
    // is destroyed before the server it talks to.
    test::TestCa ca;
    test::FakeZusKanal fake{ca, "gabinet", "haslo"};
    std::unique_ptr<zla_PortType> port;
    Channel()
    {
        // Both replies are set before the port exists, so no call can reach the fake without an
        // answer ready.
        fake.Odpowiadaj("pobierzIdentyfikatorDokumentu",
                        "<IdDokumentu>ID-1</IdDokumentu><Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>");
        fake.Odpowiadaj("wyslijDokumenty", SendReply());
        ZusKanalUstawienia settings;
        // The fake's certificate comes from the test authority, so the client has to be told to
        // accept that authority.
        settings.CaFile = ca.CaFile();
        port = GetZlaPortType(fake.Adres(), nullptr, settings);
        port->UstawUwierzytelnienie("gabinet", "haslo");
    }
};

void BM_ZusChannel200Ids(benchmark::State& state)
{
    // Made outside the loop, so starting the server and creating the port are not timed, and all
    // iterations use the same port.
    Channel channel;
    pobierzIdentyfikatorDokumentu ids;
    ids.IdSesji = "S3sja01";
    ids.IloscIdentyfikatorow = Decimal(1, 0);
    for (auto _ : state)
        for (int i = 0; i < 200; ++i)
            benchmark::DoNotOptimize(channel.port->pobierzIdentyfikatorDokumentu(ids));
    state.counters["calls"] = 200;   // the time per call is the time shown divided by this
}
BENCHMARK(BM_ZusChannel200Ids)->Unit(benchmark::kMillisecond)->Iterations(3);
// 5000 ms for 200 calls allows 25 ms a call; the same limit for the 20 sends below allows 250 ms
// each.
QEL_BENCH_GOAL(BM_ZusChannel200Ids, 5000);

void BM_ZusChannel20Sends(benchmark::State& state)
{
    Channel channel;
    const wyslijDokumenty send = TenDocuments();
    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
            benchmark::DoNotOptimize(channel.port->wyslijDokumenty(send));
    state.counters["calls"] = 20;
}
BENCHMARK(BM_ZusChannel20Sends)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_ZusChannel20Sends, 5000);

// What the client itself spends on one wyslijDokumenty of ten 8 KB documents.
void BM_ZusClientShareOfOneSend(benchmark::State& state)
{
    const wyslijDokumenty send = TenDocuments();
    // The same payload that the fake returns, wrapped by hand in a SOAP envelope. It is built
    // once, outside the timed loop.
    const std::string reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"" +
                              std::string(kSoapEnvelopeNamespace) + "\"><soapenv:Body><ns2:wyslijDokumentyResponse "
                              "xmlns:ns2=\"http://zus.pl/b2b/zus/channel/dozodorowe\">" + SendReply() +
                              "</ns2:wyslijDokumentyResponse></soapenv:Body></soapenv:Envelope>";
    const ZusKanalUstawienia settings;
    for (auto _ : state) {
        SoapRequest request;
        request.Namespaces = ZusNamespaces(settings);
        request.BodyXml = ZapiszZadanie("wyslijDokumenty", send);
        const std::string envelope = SoapClient::Envelope(request);
        benchmark::DoNotOptimize(envelope.data());
        // Kept as a named object because the body element read below is taken from it.
        SoapReply parsed = ParseSoapReply(reply, 200);
        wyslijDokumentyResponse out;
        CzytajOdpowiedz(parsed.BodyElement(), out);
        // The arrow needs RezultatWysylki to be filled, which the five results in the reply
        // ensure.
        benchmark::DoNotOptimize(out.RezultatWysylki->size());
    }
    // The request is written once more here, after the timing, only to report its size.
    state.counters["request_bytes"] = static_cast<double>(ZapiszZadanie("wyslijDokumenty", send).size());
}
BENCHMARK(BM_ZusClientShareOfOneSend)->Unit(benchmark::kMillisecond);

} // namespace

QEL_BENCH_GOAL(BM_ZusClientShareOfOneSend, 5);

QEL_BENCH_MAIN()
