// "PLAYSMS" against its fake over HTTPS: the xmldata document in one line of
// the ANSI code page, the result document's fields, and an answer's DTD
// read as text.
#include "BramkiSMS.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "support/SmsFakes.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

class PlaySms : public ::testing::Test {
protected:
    TobjBramkaSMS Gateway(bool polskie, const std::string& password = "Play&Haslo")
    {
        UstawieniaBramekSMS b;
        b.PlaySmsUrl = fake_.Url();
        TobjBramkaSMS g(b, {});
        DaneCertyfikatuSMS d;
        d.PolskieZnaki = polskie;
        g.UstawieniaSMS("PLAYSMS", "", "Poradnia", "poradnia", password, false, d);
        return g;
    }
    std::string Failure(TobjBramkaSMS& g)
    {
        try {
            g.WyslijSMS("48600100200", "Tekst");
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }
    TestCa ca_;
    PlaySmsFake fake_{ca_, "poradnia", "Play&Haslo"};
    TarvelHttpTestu http_{ca_};
};

TEST_F(PlaySms, TwoNumbersGiveTwoToElementsInOrderAndTwoItemsWithOneIdentifier)
{
    const std::string golden = ReadFileBytes(QEL_TEST_DATA_DIR "/playsms_dwa_numery.txt");
    struct Case {
        bool polskie;
        std::string body, answer;
    } cases[] = {
        {false, golden, "OK:5000:1:48600100200;OK:5000:1:48600100300"},
        {true, golden.substr(0, golden.find("     <clear_polish>")) + golden.substr(golden.find("   </sms>")),
         "OK:5001:1:48600100200;OK:5001:1:48600100300"},
    };
    for (const Case& c : cases) {
        TobjBramkaSMS g = Gateway(c.polskie);
        // "☺" is not in the ANSI code page and is lost.
        EXPECT_EQ(g.WyslijSMS("48600100200, 48600100300", "Wizyta 29.12 <10:00>\r\nżółty ☺"), c.answer);
        ASSERT_FALSE(fake_.Zadania().empty());
        EXPECT_EQ(fake_.Zadania().back().tresc, c.body) << c.polskie;
    }
}

TEST_F(PlaySms, ARefusalGivesTheErrorCodeAndMessage)
{
    TobjBramkaSMS g = Gateway(true, "Zle");
    EXPECT_EQ(Failure(g), "Błąd wysyłki SMS : 101 Bledny login");
}

TEST_F(PlaySms, AnAnswerWithADtdEntityIsReadAsTextAndTheEntityIsNotExpanded)
{
    fake_.Odpowiadaj("<?xml version=\"1.0\"?>\n<!DOCTYPE response [<!ENTITY ok \"OK\">]>\n"
                     "<response><result>&ok;</result><errorCode>&ok;</errorCode><errorMsg>x</errorMsg>"
                     "<messageId>1</messageId></response>");
    TobjBramkaSMS g = Gateway(true);
    EXPECT_EQ(Failure(g), "Błąd wysyłki SMS : &ok; x");
}

} // namespace
