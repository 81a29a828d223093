// What the HTTPS layer reports when the peer misbehaves before the reply's
// body: a secure handshake that never ends, headers too large to keep. Each
// failure says what happened, not another cause.
#include "QelErrors.h"
#include "QelHttpClient.h"
#include "support/TlsFake.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

using namespace qel;
using qel::test::TestCa;
using qel::test::TlsFake;

namespace {

// A port on 127.0.0.1 whose connections the kernel accepts and nobody
// answers.
class SilentListener {
public:
    // The backlog completes TCP connections without any accept call, so a client gets as far as
    // sending its TLS hello and then waits.
    SilentListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel for any free one;
        // getsockname reads the choice back below.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("listener");
        // getsockname needs the buffer size on entry and overwrites it with the size of the
        // address it stored.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Turns the outcome into a string so that tests can compare it directly. The response is dropped,
// and an exception that is not an Error passes through and fails the test.
std::string FailureOf(const HttpRequest& request, const HttpOptions& options)
{
    try {
        HttpSend(request, options);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

// The TCP connection succeeds at once, so the 300 ms connect limit has to cover the TLS handshake
// as well for this request to end. The CA is needed just to fill in the options; no certificate is
// ever received.
TEST(HttpClient, AHandshakeThatNeverEndsIsReportedAsATimeOut)
{
    TestCa ca;
    SilentListener silent;
    HttpRequest get;
    get.Url = silent.Url();
    HttpOptions options{ca.CaFile()};
    options.ConnectTimeoutMs = 300;
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = FailureOf(get, options);
    // The bound is far above 300 ms to leave room for a slow machine, yet it still catches a
    // request that ignores the connect limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const std::string reason = "serwer nie odpowiedział w wyznaczonym czasie : ";
    // Only the fixed beginning is compared, since the text after the colon may vary. If the
    // failure is shorter, substr returns all of it and the comparison fails instead of throwing.
    EXPECT_EQ(failure.substr(0, reason.size()), reason) << failure;
    // A stalled handshake must not be blamed on the certificate.
    EXPECT_EQ(failure.find("certyfikat"), std::string::npos) << failure;
}

// Covers one huge header, many moderate headers, and a reply that stays within the cap. The last
// two use values of the same length, so what separates them is the number of headers and with it
// their total size.
TEST(HttpClient, HeadersOverTheCapAreReportedAsTooLarge)
{
    TestCa ca;
    TlsFake fake(ca);
    fake.Server().Get("/one", [](const httplib::Request&, httplib::Response& res) {
        // 50u << 20 is 52,428,800 bytes in a single header value.
        res.set_header("X-Duzy", std::string(50u << 20, 'a'));
        res.set_content("ok", "text/plain");
    });
    fake.Server().Get("/many", [](const httplib::Request&, httplib::Response& res) {
        // 200 values of 1000 bytes make 200,000 bytes before names are counted, although no single
        // header is large.
        for (int i = 0; i < 200; ++i)
            res.set_header("X-Naglowek-" + std::to_string(i), std::string(1000, 'b'));
        res.set_content("ok", "text/plain");
    });
    fake.Server().Get("/fair", [](const httplib::Request&, httplib::Response& res) {
        // 20 values of 1000 bytes make 20,000 bytes, which has to be accepted.
        for (int i = 0; i < 20; ++i)
            res.set_header("X-Naglowek-" + std::to_string(i), std::string(1000, 'c'));
        res.set_content("ok", "text/plain");
    });
    fake.Start();
    const HttpOptions options{ca.CaFile()};
    struct Case {
        const char* path;
        std::string failure;
    };
    for (const Case& c : {Case{"one", "Nagłówki odpowiedzi serwera przekraczają dopuszczalny rozmiar"},
                          Case{"many", "Nagłówki odpowiedzi serwera przekraczają dopuszczalny rozmiar"},
                          Case{"fair", "(no error)"}}) {
        SCOPED_TRACE(c.path);
        HttpRequest get;
        get.Url = fake.Base() + c.path;
        // FailureOf gives "(no error)" for a reply that was accepted, so the refused and the
        // accepted paths share this one comparison.
        EXPECT_EQ(FailureOf(get, options), c.failure);
    }
}

// The server demands a client certificate and answers with the serial it saw, so a successful
// reply proves which certificate was presented in the handshake.
TEST(HttpClient, AClientCertificateIsPresentedFromMemoryAndOnlyWhenItsKeyOpens)
{
    TestCa ca;
    TlsFake fake(ca, true);
    fake.Server().Get("/kto", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(TlsFake::ClientSerial(req)), "text/plain");
    });
    fake.Start();
    // The handler prints the serial in decimal: 0x0201 comes back as 513 and 0x0202 as 514.
    const auto clear = ca.IssueClient("Klient", 0x0201);
    const auto locked = ca.IssueClient("Klient", 0x0202, "Haslo#1");
    struct Case {
        const char* name;
        std::string cert, key, password;
        std::string result;   // the serial the server saw, or the failure's start
    } cases[] = {
        {"a key in clear", clear.cert, clear.key, "", "513"},
        {"an encrypted key with its password", locked.cert, locked.key, "Haslo#1", "514"},
        {"an encrypted key with a wrong password", locked.cert, locked.key, "zle", "Nie można użyć certyfikatu klienta TLS"},
        {"no key", locked.cert, "", "", "Niepełny certyfikat klienta TLS"},
        {"no certificate", "", "", "", "serwer odrzucił bezpieczne połączenie (brak wymaganego certyfikatu klienta TLS lub niezgodne zabezpieczenia) : "},
    };
    for (const auto& c : cases) {
        HttpOptions options{ca.CaFile()};
        // With no certificate text the callback stays unset and the handshake goes ahead without
        // one. The "no key" case still sets it, so there the client is given a certificate whose
        // key is empty.
        if (!c.cert.empty())
            options.ClientCertificate = [&c]() {
                auto cert = std::make_shared<HttpClientCertificate>();
                cert->CertPem = c.cert;
                cert->KeyPem = c.key;
                cert->KeyPassword = c.password;
                return HttpClientCertificatePtr(cert);
            };
        HttpRequest get;
        get.Url = fake.Base() + "kto";
        std::string result;
        // A reply body and an error message both land in result, which lets one prefix comparison
        // judge successes and failures.
        try {
            result = HttpSend(get, options).Body;
        } catch (const Error& e) {
            result = e.what();
        }
        EXPECT_EQ(result.substr(0, c.result.size()), c.result) << c.name << ": " << result;
    }
}

// The source throws a plain Error, while the caller receives HttpClientCertificateUnavailable with
// the same text. The type tells the two stages apart and the message still names the real cause.
TEST(HttpClient, ACertificateSourceThatFailsEndsTheRequestWithItsOwnMessage)
{
    TestCa ca;
    TlsFake fake(ca, true);
    int served = 0;
    fake.Server().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("ok", "text/plain");
    });
    fake.Start();
    HttpOptions options{ca.CaFile()};
    options.ClientCertificate = []() -> HttpClientCertificatePtr { throw Error("Brak certyfikatu TLS o numerze 01"); };
    CurlHttpTransport transport(options);
    HttpRequest get;
    get.Url = fake.Base() + "x";
    try {
        transport.Send(get);
        // Reached only if Send returned. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "sent without a certificate";
    } catch (const HttpClientCertificateUnavailable& e) {
        EXPECT_EQ(std::string(e.what()), "Brak certyfikatu TLS o numerze 01");
    }
    // The handler never ran, so the request was not sent on without the certificate.
    EXPECT_EQ(served, 0);
}

// None of the cases sets a CA file, so the fake's CA can be trusted only through the text in
// CaPem.
TEST(HttpClient, FurtherTrustedCasComeFromMemoryBesideTheStore)
{
    TestCa ca;
    // Both CAs carry the same subject name but different keys. The foreign one therefore matches
    // the server certificate's issuer by name and fails on the signature.
    TestCa foreign;
    TlsFake fake(ca);
    fake.Server().Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    fake.Start();
    // Reads the whole PEM file. Joining two such texts gives a bundle of two certificates.
    auto pemOf = [](const TestCa& c) {
        std::ifstream in(c.CaFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* name;
        std::string caPem;
        std::string result;
    } cases[] = {
        {"the server's CA from memory", pemOf(ca), "ok"},
        // (The test CAs share one name, so the server's comes first.)
        {"the server's CA among others", pemOf(ca) + pemOf(foreign), "ok"},
        {"only a foreign CA", pemOf(foreign), "certyfikat serwera nie jest zaufany"},
        {"none: the system's store", "", "certyfikat serwera nie jest zaufany"},
        {"not a certificate", "-----BEGIN CERTIFICATE-----\nxx\n-----END CERTIFICATE-----\n",
         "Nie można odczytać zaufanych certyfikatów CA"},
    };
    for (const auto& c : cases) {
        HttpOptions options;
        options.CaPem = c.caPem;
        HttpRequest get;
        get.Url = fake.Base() + "x";
        // Each case sends its request twice: the first shows whether it fails, the second fetches
        // the body or the message. That works because the handler keeps no state between requests.
        const std::string result = FailureOf(get, options) == "(no error)" ? HttpSend(get, options).Body
                                                                           : FailureOf(get, options);
        EXPECT_EQ(result.substr(0, c.result.size()), c.result) << c.name << ": " << result;
    }
}

TEST(HttpClient, PutCarriesItsBodyAndDeleteNone)
{
    TestCa ca;
    TlsFake fake(ca);
    std::string seen;
    // One handler serves both methods, and each request overwrites what the previous one recorded.
    auto record = [&](const httplib::Request& req, httplib::Response& res) {
        seen = req.method + " " + req.path + " [" + req.body + "] " + req.get_header_value("Content-Type");
        res.status = 204;
    };
    fake.Server().Put("/r/1", record);
    fake.Server().Delete("/r/1", record);
    fake.Start();
    const HttpOptions options{ca.CaFile()};
    HttpRequest put;
    put.Method = "PUT";
    put.Url = fake.Base() + "r/1";
    put.Headers = {{"Content-Type", "application/fhir+json"}};
    put.Body = "{\"id\":\"1\"}";
    EXPECT_EQ(HttpSend(put, options).Status, 204);
    EXPECT_EQ(seen, "PUT /r/1 [{\"id\":\"1\"}] application/fhir+json");
    // A fresh request, so the PUT's headers and body cannot leak into the DELETE.
    HttpRequest del;
    del.Method = "DELETE";
    del.Url = fake.Base() + "r/1";
    EXPECT_EQ(HttpSend(del, options).Status, 204);
    // The brackets are empty because no body arrived, and the trailing space is followed by an
    // absent Content-Type.
    EXPECT_EQ(seen, "DELETE /r/1 [] ");
}

// Letters, digits and - . _ ~ pass through, and every other byte becomes % with two upper-case hex
// digits. A space gives %20 rather than +, and ą, two bytes in UTF-8, gives %C4%85.
TEST(HttpClient, PercentEncodingKeepsOnlyTheUnreservedCharacters)
{
    EXPECT_EQ(PercentEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(PercentEncode("a&b=c|d e+f/ą"), "a%26b%3Dc%7Cd%20e%2Bf%2F%C4%85");
    EXPECT_EQ(PercentEncode(""), "");
}
