// What the gateways' sends do when the connection is not sound: a server
// certificate of another CA, an expired one, a reply over the size cap.
// Each fails the send with the HTTPS client's own error.
#include "BramkiSMS.h"
#include "QelErrors.h"
#include "support/SmsFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qel;
using namespace qel::test;

namespace {

const std::string kUntrusted = "certyfikat serwera nie jest zaufany : ";
const std::string kTooLarge = "Odpowiedź serwera przekracza dopuszczalny rozmiar";

std::string Failure(TobjBramkaSMS& g)
{
    try {
        g.WyslijSMS("48600100200", "Tekst");
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// The start of a failure, as long as the expected text.
std::string Head(const std::string& failure, const std::string& expected)
{
    return failure.substr(0, expected.size());
}

TobjBramkaSMS Gateway(const std::string& code, const std::string& url, const HttpOptions& tls = {},
                      const std::string& pem = {})
{
    UstawieniaBramekSMS b;
    b.SmsApiUrl = url;
    b.PlaySmsUrl = url;
    b.PlusUrl = url;
    TobjBramkaSMS g(b, {}, tls);
    DaneCertyfikatuSMS d;
    d.CertWlasny = pem;
    d.CertHasloZapisane = "KluczHaslo1";
    g.UstawieniaSMS(code, "SRV7", "", "poradnia", "haslo", true, d);
    return g;
}

TEST(TlsBramek, AServerCertificateOfAnotherCaFailsEveryGateway)
{
    TestCa trusted, other;
    SmsApiFake smsapi(other, "poradnia", "haslo");
    PlaySmsFake playsms(other, "poradnia", "haslo");
    PlusFake plus(other, "poradnia", "haslo");
    TarvelHttpTestu http(trusted);
    const auto client = trusted.IssueClient("Poradnia", 5, "KluczHaslo1");
    HttpOptions tls;
    tls.CaFile = trusted.CaFile();
    struct Case {
        std::string code, url;
    } cases[] = {{"SMSAPI", smsapi.Url()}, {"PLAYSMS", playsms.Url()}, {"PLUS", plus.Base()}};
    for (const Case& c : cases) {
        TobjBramkaSMS g = Gateway(c.code, c.url, tls, client.key + client.cert);
        EXPECT_EQ(Head(Failure(g), kUntrusted), kUntrusted) << c.code;
    }
    EXPECT_TRUE(smsapi.Zadania().empty());
    EXPECT_TRUE(playsms.Zadania().empty());
    EXPECT_TRUE(plus.Zadania().empty());
}

TEST(TlsBramek, AnExpiredServerCertificateFailsTheSend)
{
    TestCa ca;
    TlsFake fake(ca, false, true);
    bool reached = false;
    fake.Server().Post("/sms.do", [&reached](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("OK:1:1", "text/plain");
    });
    fake.Start();
    TarvelHttpTestu http(ca);
    TobjBramkaSMS g = Gateway("SMSAPI", fake.Base() + "sms.do");
    const std::string failure = Failure(g);
    EXPECT_EQ(Head(failure, kUntrusted), kUntrusted);
    EXPECT_NE(failure.find("expired"), std::string::npos) << failure;
    EXPECT_FALSE(reached);
}

TEST(TlsBramek, AReplyOverTheCapFailsEveryGateway)
{
    TestCa ca;
    SmsApiFake smsapi(ca, "poradnia", "haslo");
    PlaySmsFake playsms(ca, "poradnia", "haslo");
    PlusFake plus(ca, "poradnia", "haslo");
    const std::string big(64 * 1024, 'x');
    smsapi.Odpowiadaj("OK:" + big);
    playsms.Odpowiadaj("<response><result>OK</result><messageId>" + big + "</messageId></response>");
    plus.Odpowiadaj("0\r\n" + big);
    TarvelHttpTestu http(ca, 4096);
    const auto client = ca.IssueClient("Poradnia", 6, "KluczHaslo1");
    HttpOptions tls;
    tls.CaFile = ca.CaFile();
    tls.MaxReplyBytes = 4096;
    struct Case {
        std::string code, url;
    } cases[] = {{"SMSAPI", smsapi.Url()}, {"PLAYSMS", playsms.Url()}, {"PLUS", plus.Base()}};
    for (const Case& c : cases) {
        TobjBramkaSMS g = Gateway(c.code, c.url, tls, client.key + client.cert);
        EXPECT_EQ(Failure(g), kTooLarge) << c.code;
    }
}

} // namespace
