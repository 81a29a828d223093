// The gateways' installation settings and the client certificate's settings
// as read from the program variables.
#include "BramkiSMS.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

using namespace qel;

TEST(UstawieniaSMS, TheGatewaysKeepTheirDefaultsUnlessSet)
{
    const UstawieniaBramekSMS d = UstawieniaBramekSMS::Czytaj(nullptr);
    EXPECT_EQ(d.SmsApiPartnerId, "QXD7");
    EXPECT_EQ(d.PlaySmsCompanyId, "8f0c2b61-3d9e-4a57-b1c4-7e60a9d2f315");
    EXPECT_EQ(d.SmsApiUrl, "https://api.smsapi.pl/sms.do");
    EXPECT_EQ(d.SmsApiUrlZapasowy, "https://api2.smsapi.pl/sms.do");
    TQelParamList v("[Powiadomienia]\nPowSMSApiPartnerId=ABC1\nPowPlaySMSUrl=https://bramka.example.pl/api\n"
                    "PowPlusSMSUrl=https://plus.example.pl/sms/\nPowSMSApiUrl= \n");
    const UstawieniaBramekSMS u = UstawieniaBramekSMS::Czytaj(&v);
    EXPECT_EQ(u.SmsApiPartnerId, "ABC1");
    EXPECT_EQ(u.PlaySmsUrl, "https://bramka.example.pl/api");
    EXPECT_EQ(u.PlusUrl, "https://plus.example.pl/sms/");
    EXPECT_EQ(u.SmsApiUrl, d.SmsApiUrl);
    EXPECT_EQ(u.PlaySmsCompanyId, d.PlaySmsCompanyId);
}

TEST(UstawieniaSMS, PolishLettersAreOffUnlessSetAndTheKeyPasswordStaysAsStored)
{
    EXPECT_FALSE(DaneCertyfikatuSMS::Czytaj(nullptr, "PEM").PolskieZnaki);
    TQelParamList v("[Powiadomienia]\nPowSMSPolskieZnaki=T\nPowSMSCertHaslo=ENC1:zapisane\n");
    const DaneCertyfikatuSMS d = DaneCertyfikatuSMS::Czytaj(&v, "PEM");
    EXPECT_TRUE(d.PolskieZnaki);
    EXPECT_EQ(d.CertHasloZapisane, "ENC1:zapisane");
    EXPECT_EQ(d.CertWlasny, "PEM");
}
