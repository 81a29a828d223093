// "PLUS" against its fake, which takes only connections with a client
// certificate the test CA signed: one request per number with Polish letters,
// one package without, the answer's lines, and the key kept in memory only.
#include "BramkiSMS.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "support/SmsFakes.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qel;
using namespace qel::test;

namespace {

SecretKey Key()
{
    std::array<unsigned char, 32> bytes{};
    bytes.fill(0x33);
    return SecretKey(bytes);
}

// Files under the temporary folder that hold the text.
int FilesHolding(const std::string& text)
{
    int found = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(std::filesystem::temp_directory_path(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->file_size(ec) < (1u << 20)) {
            try {
                if (ReadFileBytes(it->path().string()).find(text) != std::string::npos)
                    ++found;
            } catch (const Error&) {
            }
        }
    return found;
}

class Plus : public ::testing::Test {
protected:
    TobjBramkaSMS Gateway(bool polskie, const std::string& pem, const std::string& password = "Plus Haslo&1")
    {
        UstawieniaBramekSMS b;
        b.PlusUrl = fake_.Base();
        HttpOptions tls;
        tls.CaFile = ca_.CaFile();
        TobjBramkaSMS g(b, [] { return Key(); }, tls);
        DaneCertyfikatuSMS d;
        d.PolskieZnaki = polskie;
        d.CertWlasny = pem;
        d.CertHasloZapisane = ProtectSecret("KluczHaslo1", "SYSTEMU_DANE.ZMIENNE", Key());
        g.UstawieniaSMS("PLUS", "SRV7", "Poradnia", "poradnia", ProtectSecret(password, "SYSTEMU_DANE.ZMIENNE", Key()),
                        true, d);
        return g;
    }
    TestCa ca_;
    TestCa::ClientPem client_ = ca_.IssueClient("Poradnia", 4242, "KluczHaslo1");
    std::string pem_ = client_.key + client_.cert;
    PlusFake fake_{ca_, "poradnia", "Plus Haslo&1"};
};

TEST(PodzielPem, TheKeyIsWhatComesBeforeTheFirstCertificateBlock)
{
    const std::string key = "-----BEGIN ENCRYPTED PRIVATE KEY-----\nAAA\n-----END ENCRYPTED PRIVATE KEY-----\n";
    const std::string cert = "-----BEGIN CERTIFICATE-----\nBBB\n-----END CERTIFICATE-----\n"
                             "-----BEGIN CERTIFICATE-----\nCCC\n-----END CERTIFICATE-----\n";
    const CzesciPem p = PodzielPem(key + cert);
    EXPECT_EQ(p.Klucz, key);
    EXPECT_EQ(p.Certyfikat, cert);
}

TEST_F(Plus, PolishLettersOnSendOneRequestPerNumberAndOffOnePackage)
{
    const std::string numbers = "48600100200,48600100300,48600100400";
    const std::string text = "Wizyta jutro, gabinet żółty";
    TobjBramkaSMS on = Gateway(true, pem_);
    EXPECT_EQ(on.WyslijSMS(numbers, text), "OK:9000:1:48600100200;OK:9001:1:48600100300;OK:9002:1:48600100400");
    auto requests = fake_.Zadania();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].tresc, ReadFileBytes(QEL_TEST_DATA_DIR "/plus_sendsms.txt"));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].sciezka, "/sendsms.aspx");
        EXPECT_EQ(requests[i].seriaKlienta, 4242);
    }
    TobjBramkaSMS off = Gateway(false, pem_);
    EXPECT_EQ(off.WyslijSMS(numbers, text), "OK:9003:1:48600100200;OK:9003:1:48600100300;OK:9003:1:48600100400");
    requests = fake_.Zadania();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].sciezka, "/package.aspx");
    EXPECT_EQ(requests[3].tresc, ReadFileBytes(QEL_TEST_DATA_DIR "/plus_package.txt"));
    EXPECT_EQ(requests[3].seriaKlienta, 4242);
}

TEST_F(Plus, TheKeyNeverReachesAFile)
{
    // A line of the encrypted key itself: the first line of the block is the
    // same in every encrypted key (the algorithms' names), so other tests'
    // key files would hold it too.
    const std::size_t second = client_.key.find('\n', client_.key.find('\n') + 1) + 1;
    const std::string keyLine = client_.key.substr(second, 40);
    ASSERT_EQ(keyLine.size(), 40u);
    int during = -1;
    fake_.PodczasZadania = [&] { during = FilesHolding(keyLine); };
    TobjBramkaSMS g = Gateway(false, pem_);
    EXPECT_EQ(g.WyslijSMS("48600100200", "Tekst"), "OK:9000:1:48600100200");
    EXPECT_EQ(during, 0);
    EXPECT_EQ(FilesHolding(keyLine), 0);
}

TEST_F(Plus, WithoutAClientCertificateNothingIsSent)
{
    TobjBramkaSMS g = Gateway(true, "");
    try {
        g.WyslijSMS("48600100200", "Tekst");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "SMS - brak certyfikatu własnego dla serwisu");
    }
    TobjBramkaSMS keyOnly = Gateway(true, client_.key);
    EXPECT_THROW(keyOnly.WyslijSMS("48600100200", "Tekst"), Error);
    EXPECT_TRUE(fake_.Zadania().empty());
}

TEST_F(Plus, ARefusalGivesTheFirstLine)
{
    TobjBramkaSMS g = Gateway(true, pem_, "Zle haslo");
    try {
        g.WyslijSMS("48600100200", "Tekst");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Błąd wysyłki SMS : -2");
    }
}

TEST_F(Plus, AClientCertificateOfAnotherCaIsRefusedByTheGateway)
{
    TestCa other;
    const auto foreign = other.IssueClient("Obcy", 77, "KluczHaslo1");
    TobjBramkaSMS g = Gateway(true, foreign.key + foreign.cert);
    try {
        g.WyslijSMS("48600100200", "Tekst");
        FAIL() << "no error";
    } catch (const Error& e) {
        const std::string prefix = "serwer nie przyjął certyfikatu klienta TLS : ";
        EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
    }
    EXPECT_TRUE(fake_.Zadania().empty());
}

} // namespace

namespace {

// The fake's fetch and confirmation, as the received-SMS reader will use
// them: lines "0", identifier, number, (date), coding, text; "0", "-1" when
// nothing waits; a confirmed message is not offered again.
TEST_F(Plus, TheFakeOffersAWaitingMessageUntilItIsConfirmed)
{
    fake_.Przychodzaca("771", "48600100200", "1", "Potwierdzam+wizyt%C4%99");
    HttpOptions o;
    o.CaFile = ca_.CaFile();
    o.ClientCertificate = [this]() -> HttpClientCertificatePtr {
        auto c = std::make_shared<HttpClientCertificate>();
        c->CertPem = client_.cert;
        c->KeyPem = client_.key;
        c->KeyPassword = "KluczHaslo1";
        return c;
    };
    auto post = [&](const std::string& name, const std::string& form) {
        HttpRequest r;
        r.Method = "POST";
        r.Url = fake_.Base() + name;
        r.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        r.Body = "login=poradnia&password=Plus%20Haslo%261&" + form;
        return HttpSend(r, o).Body;
    };
    const std::string fetch = "serviceId=SRV7&timeout=3000&manualconfirm=true";
    EXPECT_EQ(post("getsms.aspx", fetch), "0\r\n771\r\n48600100200\r\n\r\n1\r\nPotwierdzam+wizyt%C4%99\r\n");
    EXPECT_EQ(post("confirmsms.aspx", "smsId=771"), "0\r\n");
    EXPECT_EQ(post("getsms.aspx", fetch), "0\r\n-1\r\n");
    EXPECT_EQ(fake_.Potwierdzone(), (std::vector<std::string>{"771"}));
}

} // namespace
