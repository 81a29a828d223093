// "SMSAPI" against its fake over HTTPS: the request lines, the password's
// digest, optional sender and partner code, answers per number and errors.
#include "BramkiSMS.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "support/SmsFakes.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

SecretKey Key()
{
    std::array<unsigned char, 32> bytes{};
    bytes.fill(0x5a);
    return SecretKey(bytes);
}

struct Case {
    const char* name;
    std::string nadawca, partner;
    bool polskie;
    std::string gdzie;
    std::string lines;    // the body expected, without the password line's value
    std::string answer;
};

class SmsApi : public ::testing::Test {
protected:
    TobjBramkaSMS Gateway(const std::string& partner, const std::string& nadawca, bool polskie,
                          const std::string& storedPassword)
    {
        UstawieniaBramekSMS b;
        b.SmsApiUrl = main_.Url();
        b.SmsApiUrlZapasowy = backup_.Url();
        b.SmsApiPartnerId = partner;
        TobjBramkaSMS g(b, [] { return Key(); });
        DaneCertyfikatuSMS d;
        d.PolskieZnaki = polskie;
        g.UstawieniaSMS("SMSAPI", "", nadawca, "poradnia", storedPassword, false, d);
        return g;
    }
    TestCa ca_;
    SmsApiFake main_{ca_, "poradnia", "Sms#Haslo1"};
    SmsApiFake backup_{ca_, "poradnia", "Sms#Haslo1"};
    TarvelHttpTestu http_{ca_};   // let go before the fakes stop
    const std::string digest_ = MD5("Sms#Haslo1");
};

TEST(Md5, IsThirtyTwoUpperCaseHexDigits)
{
    EXPECT_EQ(MD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(MD5(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(SmsApi, TheRequestLinesAndAnswersOfEachCase)
{
    const Case cases[] = {
        {"no sender, no partner code, Polish letters on", "", "", true, "48600100200",
         "username=poradnia\r\npassword=" + digest_ +
             "\r\nto=48600100200\r\nencoding=utf-8\r\nmessage=Wizyta jutro\r\n",
         "OK:1000:0.16"},
        {"sender and partner code, Polish letters off, two numbers", "Poradnia", "QXD7", false,
         "48600100200,48600100300", ReadFileBytes(QEL_TEST_DATA_DIR "/smsapi_dwa_numery.txt"),
         "OK:1001:0.16:48600100200;OK:1002:0.16:48600100300"},
    };
    for (const Case& c : cases) {
        TobjBramkaSMS g = Gateway(c.partner, c.nadawca, c.polskie, ProtectSecret("Sms#Haslo1", "SYSTEMU_DANE.ZMIENNE", Key()));
        const std::string text = c.gdzie.find(',') == std::string::npos
                                     ? std::string("Wizyta jutro")
                                     : std::string("Przypomnienie: wizyta 29.12 o 10:00, gabinet żółty");
        EXPECT_EQ(g.WyslijSMS(c.gdzie, text), c.answer) << c.name;
        ASSERT_FALSE(main_.Zadania().empty());
        EXPECT_EQ(main_.Zadania().back().tresc, c.lines) << c.name;
    }
    EXPECT_TRUE(backup_.Zadania().empty());
}

TEST_F(SmsApi, AnErrorAnswerThatAlsoHoldsOkIsAnAnswerAndAPlainErrorIsRaised)
{
    TobjBramkaSMS g = Gateway("QXD7", "", true, "Sms#Haslo1");
    main_.Odpowiadaj("ERROR:13;OK:1200:0.16:48600100300");
    EXPECT_EQ(g.WyslijSMS("48600100200,48600100300", "Tekst"), "ERROR:13;OK:1200:0.16:48600100300");
    main_.Odpowiadaj("");
    TobjBramkaSMS wrong = Gateway("QXD7", "", true, "InneHaslo");
    try {
        wrong.WyslijSMS("48600100200", "Tekst");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Błąd wysyłki SMS : 101");
    }
}

TEST_F(SmsApi, TheBackupEndpointIsHttpsWhateverTheTlsSetting)
{
    TobjBramkaSMS g = Gateway("", "", true, "Sms#Haslo1");
    EXPECT_FALSE(g.Ssl());
    g.UrlZapasowy = true;
    EXPECT_EQ(g.WyslijSMS("48600100200", "Tekst"), "OK:1000:0.16");
    EXPECT_EQ(backup_.Zadania().size(), 1u);
    EXPECT_TRUE(main_.Zadania().empty());
    EXPECT_EQ(UstawieniaBramekSMS{}.SmsApiUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(UstawieniaBramekSMS{}.SmsApiUrlZapasowy.rfind("https://", 0), 0u);
}

TEST(SmsKod, NoGatewayCodeIsRefusedAndAnUnknownOneSendsNothing)
{
    TobjBramkaSMS g(UstawieniaBramekSMS{}, {});
    g.UstawieniaSMS("", "", "", "u", "p", true);
    try {
        g.WyslijSMS("48600100200", "x");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "SMS - brak kodu dostawcy");
    }
    g.UstawieniaSMS("INNY", "", "", "u", "p", true);
    EXPECT_EQ(g.WyslijSMS("48600100200", "x"), "");
}

} // namespace
