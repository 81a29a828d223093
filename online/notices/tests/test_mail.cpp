// Notification mail against an SMTP server on loopback: the server's address,
// the message's text, authentication only over TLS, recipients, the subject
// and body in iso-8859-2, attachments and the passwords' stored forms.
#include "MailPowiadomien.h"
#include "QelCodePages.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelProgramLog.h"
#include "QelSecret.h"
#include "support/SmtpFake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using qel::test::SmtpFake;
using qel::test::TestCa;

namespace {

// Both texts hold Polish letters that exist in iso-8859-2 but not in ASCII, so they can only pass
// if the subject and body are encoded and decoded with the right code page.
const std::string kTemat = "Przypomnienie o wizycie - poradnia żółć";
const std::string kTresc = "Dzień dobry,\nwizyta jutro o 10:00.\n\nZażółć gęślą jaźń";

// Gives the same key at every call (bytes 3, 10, 17 and so on up to 220), so a password protected
// in a test can be opened again by the client under test.
SecretKey Key()
{
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return SecretKey(bytes);
}

std::string ReadAll(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The part after the first blank line of a message (or of a MIME part).
std::string BodyOf(const std::string& text)
{
    const auto blank = text.find("\r\n\r\n");
    return blank == std::string::npos ? std::string() : text.substr(blank + 4);
}

// Finds a header by the line break before its name, so the same words inside another header's
// value don't count. A header on the very first line isn't found, and of a folded one just the
// first line is returned.
std::string HeaderOf(const std::string& message, const std::string& name)
{
    const auto at = message.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return {};
    // Skips the line break, the name, the colon and the space: for "To" that is 2 + 4 = 6
    // characters.
    const auto start = at + name.size() + 4;
    return message.substr(start, message.find("\r\n", start) - start);
}

// The Subject header with its folded lines, its iso-8859-2 encoded words
// decoded.
std::string Subject(const std::string& message)
{
    auto at = message.find("\r\nSubject: ");
    if (at == std::string::npos)
        return {};
    // "\r\nSubject: " is 11 characters long.
    at += 11;
    std::string bytes;
    for (;;) {
        const auto end = message.find("\r\n", at);
        std::string word = message.substr(at, end - at);
        const std::string open = "=?iso-8859-2?B?";
        if (word.rfind(open, 0) == 0 && word.size() > open.size() + 2)
            bytes += DecodeBase64(word.substr(open.size(), word.size() - open.size() - 2));
        else
            bytes += word;
        // A following line that starts with a space continues the header; any other line ends it.
        // The next part begins 3 characters after the end of this one, past the line break and
        // that space.
        if (message.compare(end + 2, 1, " ") != 0)
            break;
        at = end + 3;
    }
    return ToUtf8(bytes, kCodePageIso8859_2);
}

class Mail : public ::testing::Test {
protected:
    // Makes a client that trusts ca_ and talks to the given fake. The password is passed in its
    // stored form, and keyAsked_ counts how often the client needed the key to open it. The
    // callbacks capture the fixture, so the client must not outlive the test.
    TobjMailPowiadomien Client(SmtpFake& fake, const std::string& storedPassword)
    {
        OpcjePoczty o;
        o.CaFile = ca_.CaFile();
        TobjMailPowiadomien m([] { return kTemat; },
                              [this] {
                                  ++keyAsked_;
                                  return Key();
                              },
                              o, &log_);
        m.UstawieniaMail("127.0.0.1", "rejestracja@poradnia.example.pl", storedPassword, fake.Port());
        return m;
    }
    // Works on the recorded command lines, so it sees an attempt to log in even when the server
    // refused it.
    bool AnyAuth(const SmtpFake& fake) const
    {
        for (const auto& c : fake.Polecenia())
            if (c.tekst.rfind("AUTH", 0) == 0)
                return true;
        return false;
    }

    void TearDown() override { std::filesystem::remove(logFile_); }

    TestCa ca_;
    std::string logFile_ = (std::filesystem::temp_directory_path() / "notices_mail.log").string();
    ProgramLog log_{logFile_};
    int keyAsked_ = 0;
};

// Ports 0 and -3 both become 25, and 465 changes the scheme to smtps. The sender stands in the
// path of the address, with its "@" written as %40.
TEST(MailAdres, PortZeroOrLessNamesPort25AndPort465IsTlsFromTheStart)
{
    struct Case {
        int port;
        std::string url;
    } cases[] = {
        {0, "smtp://poczta.example.pl:25/rej%40poradnia.pl"},
        {-3, "smtp://poczta.example.pl:25/rej%40poradnia.pl"},
        {587, "smtp://poczta.example.pl:587/rej%40poradnia.pl"},
        {465, "smtps://poczta.example.pl:465/rej%40poradnia.pl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdresSerweraPoczty("poczta.example.pl", c.port, "rej@poradnia.pl"), c.url) << c.port;
}

TEST(MailWiadomosc, TheMessageTextIsTheGoldenOne)
{
    WiadomoscMail w;
    w.Od = "rejestracja@poradnia.example.pl";
    w.Do = {"jan@example.com", "anna@example.org"};
    w.Temat = kTemat;
    w.Tresc = kTresc;
    w.NazwaZalacznika = "skierowanie.pdf";
    w.Zalacznik = "%PDF-1.4 plik\n";
    // The time, the identifier and the boundary are passed in, so the text is the same at every
    // run and can be compared byte for byte with the stored file.
    const auto when = std::chrono::system_clock::from_time_t(1798448707);   // 2026-12-28 09:05:07 UTC
    EXPECT_EQ(ZlozWiadomoscMail(w, when, "abc123", "=_qel_granica"),
              ReadAll(QEL_TEST_DATA_DIR "/mail_z_zalacznikiem.eml"));
}

// The "\r" and the "\n" each become a space, hence the two spaces in the result. The "Bcc: " stays
// inside the subject, where HeaderOf doesn't find it as a header.
TEST(MailWiadomosc, ALineBreakInTheSubjectDoesNotStartAHeader)
{
    WiadomoscMail w;
    w.Od = "a@b.pl";
    w.Do = {"c@d.pl"};
    w.Temat = "Wizyta\r\nBcc: obcy@example.com";
    const std::string m = ZlozWiadomoscMail(w, {}, "x", "g");
    EXPECT_EQ(HeaderOf(m, "Subject"), "Wizyta  Bcc: obcy@example.com");
    EXPECT_EQ(HeaderOf(m, "Bcc"), "");
}

// An empty password means that no AUTH is tried and the key isn't asked for. The spaces around the
// addresses are trimmed, and an attachment that can't be found leaves a plain text message instead
// of failing the mail.
TEST_F(Mail, WithoutAPasswordOneMessageGoesToBothAddressesWithoutAuthAndWithoutAMissingAttachment)
{
    SmtpFake fake(ca_);
    TobjMailPowiadomien m = Client(fake, "");
    m.WyslijMail(" jan@example.com , anna@example.org", kTresc, "/nie/ma/takiego/pliku.pdf");
    const auto messages = fake.Wiadomosci();
    ASSERT_EQ(messages.size(), 1u);
    const auto& got = messages[0];
    EXPECT_EQ(got.powitanie, "rejestracja@poradnia.example.pl");
    EXPECT_EQ(got.od, "rejestracja@poradnia.example.pl");
    EXPECT_EQ(got.do_, (std::vector<std::string>{"jan@example.com", "anna@example.org"}));
    EXPECT_EQ(got.uzytkownik, "");
    EXPECT_FALSE(AnyAuth(fake));
    EXPECT_EQ(keyAsked_, 0);
    EXPECT_EQ(HeaderOf(got.dane, "To"), "jan@example.com, anna@example.org");
    EXPECT_EQ(HeaderOf(got.dane, "Content-Type"), "text/plain; charset=\"iso-8859-2\"");
    EXPECT_EQ(Subject(got.dane), kTemat);
    // The line breaks "\n" of the text arrive as "\r\n", and the body ends with one more.
    EXPECT_EQ(ToUtf8(DecodeBase64(BodyOf(got.dane)), kCodePageIso8859_2),
              "Dzień dobry,\r\nwizyta jutro o 10:00.\r\n\r\nZażółć gęślą jaźń\r\n");
    EXPECT_EQ(fake.Polaczenia(), 1);
}

TEST_F(Mail, WithAPasswordAuthComesOnlyAfterStartTlsWithTheClearPassword)
{
    SmtpFake fake(ca_);
    // The password is protected with the same Key() that the client's callback returns, so the
    // server must see the clear text.
    TobjMailPowiadomien m = Client(fake, ProtectSecret("Tajne#Haslo1", "SYSTEMU_DANE.ZMIENNE", Key()));
    const std::string file = (std::filesystem::temp_directory_path() / "skierowanie.pdf").string();
    WriteFileBytes(file, "%PDF-1.4 plik\n");
    m.WyslijMail("jan@example.com", "Treść", file);
    std::filesystem::remove(file);
    const auto messages = fake.Wiadomosci();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].uzytkownik, "rejestracja@poradnia.example.pl");
    EXPECT_EQ(messages[0].haslo, "Tajne#Haslo1");
    EXPECT_TRUE(messages[0].tls);
    bool startTls = false, auth = false;
    for (const auto& c : fake.Polecenia()) {
        if (c.tekst == "STARTTLS")
            startTls = true;
        if (c.tekst.rfind("AUTH", 0) == 0) {
            auth = true;
            // Checks the order as well as the state: STARTTLS must have come earlier in the list,
            // and the AUTH line itself must have been read over TLS.
            EXPECT_TRUE(startTls && c.tls) << c.tekst;
        }
    }
    EXPECT_TRUE(auth);
    EXPECT_EQ(keyAsked_, 1);
    const std::string data = messages[0].dane;
    const std::string attachment = data.substr(data.find("Content-Disposition: attachment"));
    EXPECT_EQ(attachment.substr(0, attachment.find("\r\n")),
              "Content-Disposition: attachment; filename=\"skierowanie.pdf\"");
    // The Base64 text ends where the next boundary begins; "-" isn't in its alphabet, so the first
    // "--" marks that place.
    EXPECT_EQ(DecodeBase64(BodyOf(attachment).substr(0, BodyOf(attachment).find("--"))), "%PDF-1.4 plik\n");
}

// The server doesn't name STARTTLS here. A client with a password must then give up, instead of
// logging in or sending the mail in the clear, and neither the commands nor the log may show the
// password.
TEST_F(Mail, AServerWithoutEncryptionGetsNoPasswordAndTheMailFails)
{
    SmtpFake fake(ca_, false);
    TobjMailPowiadomien m = Client(fake, "StareHaslo!");
    try {
        m.WyslijMail("jan@example.com", "Treść", "");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kMailBezSzyfrowania);
    }
    EXPECT_FALSE(AnyAuth(fake));
    EXPECT_TRUE(fake.Wiadomosci().empty());
    for (const auto& c : fake.Polecenia())
        EXPECT_EQ(c.tekst.find("StareHaslo"), std::string::npos);
    log_.LogWrite();
    const std::string logged = ReadAll(logFile_);
    EXPECT_NE(logged.find("   SMTP smtp://127.0.0.1:" + std::to_string(fake.Port()) +
                          "/rejestracja%40poradnia.example.pl : "),
              std::string::npos)
        << logged;
    EXPECT_EQ(logged.find("StareHaslo"), std::string::npos) << logged;
}

// A stored value that isn't in the protected form is sent as it stands, without the key being
// asked for.
TEST_F(Mail, APlainStoredPasswordOfAnOlderInstallationIsStillSent)
{
    SmtpFake fake(ca_);
    TobjMailPowiadomien m = Client(fake, "StareHaslo!");
    m.WyslijMail("jan@example.com", "Treść", "");
    ASSERT_EQ(fake.Wiadomosci().size(), 1u);
    EXPECT_EQ(fake.Wiadomosci()[0].haslo, "StareHaslo!");
    EXPECT_EQ(keyAsked_, 0);
}

// The fake's certificate comes from another CA than the one the client was given, so the TLS
// handshake must fail before any AUTH or message.
TEST_F(Mail, AServerCertificateOfAnotherCaFailsTheMailBeforeThePassword)
{
    TestCa other;
    SmtpFake fake(other);
    TobjMailPowiadomien m = Client(fake, "StareHaslo!");
    try {
        m.WyslijMail("jan@example.com", "Treść", "");
        FAIL() << "no error";
    } catch (const Error& e) {
        const std::string prefix = "Certyfikat serwera poczty nie jest zaufany : ";
        // Just the start of the text is compared; what follows the colon isn't fixed by this test.
        EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
    }
    EXPECT_FALSE(AnyAuth(fake));
    EXPECT_TRUE(fake.Wiadomosci().empty());
}

} // namespace
