// The COVID test-order client against a loopback token endpoint and
// service: the TLS bundle's split, the token with its assertion, the posts
// with the token's identifier, the refusals of TLS, the statuses and the
// dumps.
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dCovid.h"
#include "support/FakeEwp.h"
#include "support/FakeP1Edm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeEwp;
using qel::test::TestCa;

namespace {

// A file that cannot be opened gives an empty text, so comparing with a non-empty expectation
// fails instead of stopping the test.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the frame lines are real PEM; the content, such as "K1", is a marker that shows in which
// part a block ended up.
std::string Blok(const std::string& typ, const std::string& tresc)
{
    return "-----BEGIN " + typ + "-----\n" + tresc + "\n-----END " + typ + "-----\n";
}

// An organisation identified by REGON and a cell code, with the unit code and the register number
// left empty; tests fill or clear fields to get the other kinds.
TozsamoscP1 Podmiot()
{
    TozsamoscP1 t;
    t.IdPodmiotu = "2.16.840.1.113883.3.4424.2.3.1:000000012345";
    t.IdUzytkownika = "2.16.840.1.113883.3.4424.1.6.2:1234567";
    t.RolaBiznesowa = "LEK";
    t.Regon14 = "01234567800012";
    t.KodKomorki = "003";
    return t;
}

// One complete set-up: a CA, the signing certificate, the fake service and a client certificate.
// Members are initialised in the order declared, so ca and wss must stay above fake, and tls above
// pemTls. The two keys have different passwords, so using one in place of the other cannot open a
// key.
struct Kanal {
    TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    FakeEwp fake{ca, wss.cert};
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    std::time_t teraz = std::time(nullptr);
    std::string hasloTls = "Haslo-TLS";
    std::string pemTls = tls.key + tls.cert;

    // The lambdas hold this and read the members when they are called, so a test may change
    // pemTls, hasloTls or teraz after building the environment, and the Kanal must outlive every
    // module made from it.
    TdmCovid::Srodowisko Srodowisko()
    {
        TdmCovid::Srodowisko s;
        s.Ustawienia.Host = fake.Host();
        // The test CA is made at run time, so the client trusts the fake server only when handed
        // its certificate here.
        s.Ustawienia.Http.CaPem = ReadFile(ca.CaFile());
        s.Certyfikaty = [this](CertyfikatyEdm& c) {
            c.PemWss = wss.key + wss.cert;
            c.HasloWss = "Haslo-WSS";
            c.PemTlsCaly = pemTls;
            c.HasloTls = hasloTls;
        };
        s.Tozsamosc = [] { return Podmiot(); };
        s.Zegar = [this] { return teraz; };
        return s;
    }
};

} // namespace

// The expected parts show that order matters: the key part takes in whatever stands before the
// key, so a certificate placed first is not reported as the client's. Without a key the whole text
// lands in the key part and the other two stay empty.
TEST(CovidPemTls, TheBundleSplitsIntoKeyCertificateAndCas)
{
    const std::string klucz = Blok("ENCRYPTED PRIVATE KEY", "K1");
    const std::string rsa = Blok("RSA PRIVATE KEY", "R1");
    const std::string cert = Blok("CERTIFICATE", "C1");
    const std::string ca1 = Blok("CERTIFICATE", "A1");
    const std::string ca2 = Blok("CERTIFICATE", "A2");
    struct Case {
        const char* name;
        std::string pem, key, certificate, cas;
    } cases[] = {
        {"key, certificate and two CAs", klucz + cert + ca1 + ca2, klucz, cert, ca1 + ca2},
        {"a PKCS#1 key with its certificate", rsa + cert, rsa, cert, ""},
        {"a certificate before the key", cert + klucz + ca1, cert + klucz, "", ca1},
        {"no key", cert + ca1, cert + ca1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PemTlsCzesci p = PodzielPemTlsNaCzesci(c.pem);
        EXPECT_EQ(p.klucz, c.key);
        EXPECT_EQ(p.certyfikat, c.certificate);
        EXPECT_EQ(p.ca, c.cas);
    }
}

// Gathers the claim names into one string, so a missing, extra or misplaced claim shows up as a
// difference in a single comparison.
TEST(CovidClaims, TheClaimsInTheirOrderWithTheOptionalOnesOnlyWhenGiven)
{
    TozsamoscP1 praktyka = Podmiot();
    // A practice is told by its register number alone, so the entity's REGON and cell code are
    // cleared to keep their claims out.
    praktyka.Regon14.clear();
    praktyka.KodKomorki.clear();
    praktyka.NrKsiegi = "000000012345";
    TozsamoscP1 jednostka = Podmiot();
    jednostka.KodJednostki = "01";
    struct Case {
        const char* name;
        TozsamoscP1 t;
        std::string purpose, names;
    } cases[] = {
        {"an entity's cell", Podmiot(), "", "iss sub aud jti exp user_id user_role regonZakladu kodKomorki"},
        {"an entity's unit and cell with a purpose", jednostka, "TREAT",
         "iss sub aud jti exp user_id user_role purpose regonZakladu kodJednostki kodKomorki"},
        {"a practice", praktyka, "", "iss sub aud jti exp user_id user_role nrKsiegiRejestrowej"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RoszczeniaCovid(c.t, "https://ezdrowie.gov.pl/token", "j-1", 1700000060, c.purpose);
        std::string names;
        for (const auto& x : r) {
            names += (names.empty() ? "" : " ") + x.nazwa;
            // The two sides must agree for each claim: "exp" has to hold an integer and the others
            // must not.
            EXPECT_EQ(std::holds_alternative<std::int64_t>(x.wartosc), x.nazwa == "exp") << x.nazwa;
        }
        EXPECT_EQ(names, c.names);
    }
}

// Checks that a new token replaces the old one completely: its own "jti", an expiry counted from
// the current clock, and the context header of the post that follows.
TEST(Covid, TwoTokensCarryNewIdentifiersAndTheSecondPostTheSecond)
{
    Kanal k;
    k.fake.Znana("85010112345", "777");
    TdmCovid m(k.Srodowisko());
    ASSERT_TRUE(m.GenerujTokenJWT()) << m.LastError() << " " << k.fake.LastRefusal();
    const nlohmann::ordered_json pierwsze = k.fake.LastClaims();
    const std::string jti1 = m.Uuid();
    // Moves only the client's clock, so the second "exp" must differ from the first; the fake goes
    // on judging by the system clock.
    k.teraz += 5;
    ASSERT_TRUE(m.GenerujTokenJWT()) << m.LastError() << " " << k.fake.LastRefusal();
    const nlohmann::ordered_json drugie = k.fake.LastClaims();
    EXPECT_NE(jti1, m.Uuid());
    EXPECT_EQ(pierwsze["jti"], jti1);
    EXPECT_EQ(drugie["jti"], m.Uuid());
    // The assertion lives for 60 seconds from the time Zegar gives.
    EXPECT_EQ(drugie["exp"], static_cast<long long>(k.teraz) + 60);
    nlohmann::ordered_json oczekiwane = {{"iss", Podmiot().IdPodmiotu},
                                         {"sub", Podmiot().IdPodmiotu},
                                         {"aud", "https://ezdrowie.gov.pl/token"},
                                         {"jti", m.Uuid()},
                                         {"exp", static_cast<long long>(k.teraz) + 60},
                                         {"user_id", Podmiot().IdUzytkownika},
                                         {"user_role", "LEK"},
                                         {"regonZakladu", "01234567800012"},
                                         {"kodKomorki", "003"}};
    // Comparing the dumped texts checks the order of the claims along with their values. There is
    // no "purpose" because PowodUzycia is left empty.
    EXPECT_EQ(drugie.dump(), oczekiwane.dump());

    ASSERT_TRUE(m.COVPost(kSciezkaPacjentInfo, R"({"identyfikator":"85010112345","typ":"PESEL"})")) << m.LastError();
    EXPECT_EQ(m.ResponseCode(), 200);
    EXPECT_EQ(m.ResponseText(), R"({"idOsoby":"777"})");
    const auto z = k.fake.Requests();
    // Two token requests come first, so the post is at index 2.
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[2].path, "/ewp-ez-ext/pacjent_info");
    EXPECT_EQ(z[2].context, m.Uuid());
    EXPECT_EQ(z[2].contentType, "application/json");
    // The serial is the one given to IssueClient, which shows that the TLS certificate was
    // presented and not the one used for signing.
    EXPECT_EQ(z[2].clientSerial, 0x4242);
    // The prefix fixes the order of the form fields and the percent-encoding, with each ":" of the
    // assertion type sent as %3A.
    EXPECT_EQ(z[0].body.rfind("client_assertion_type=urn%3Aietf%3Aparams%3Aoauth%3Aclient-assertion-type%3Ajwt-bearer"
                              "&grant_type=client_credentials&client_assertion=",
                              0),
              0u);
    EXPECT_NE(z[0].body.find("&scope=https%3A%2F%2Fezdrowie.gov.pl%2Fewp"), std::string::npos);
}

// Runs one module through refused tokens, then a good one, then posts, so it also shows that a
// failure does not block the calls after it.
TEST(Covid, TheStatusesOfTheTokenAndOfThePosts)
{
    Kanal k;
    TdmCovid m(k.Srodowisko());
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string error;
    } tokens[] = {
        {"a redirect", 302, "", "Błąd pobrania tokenu : 302"},
        {"200 without accessToken", 200, R"({"access_token":"x"})", "Błąd pobrania tokenu : 200"},
        {"200 with an empty accessToken", 200, R"({"accessToken":""})", "Błąd pobrania tokenu : 200"},
        {"a refusal", 401, R"({"error":"x"})", "Błąd pobrania tokenu : 401"},
    };
    for (const auto& c : tokens) {
        SCOPED_TRACE(c.name);
        // Each scripted answer serves one request only. For the 302 the fake also sends a
        // Location, so the expected text with 302 in it shows that the redirect was not followed.
        k.fake.NextTokenAnswer(c.status, c.body);
        EXPECT_FALSE(m.GenerujTokenJWT());
        EXPECT_EQ(m.LastError(), c.error);
        // Without a token nothing is posted.
        EXPECT_FALSE(m.COVPost(kSciezkaZlecenie, "{}"));
    }
    ASSERT_TRUE(m.GenerujTokenJWT()) << m.LastError();
    // A person the service does not know: 404 with an empty text.
    EXPECT_FALSE(m.COVPost(kSciezkaPacjentInfo, R"({"identyfikator":"85010112345","typ":"PESEL"})"));
    // The status stays readable after a false result; the patient search relies on that to tell an
    // unknown person from a failure.
    EXPECT_EQ(m.ResponseCode(), 404);
    EXPECT_EQ(m.LastError(), "Błąd wywołania usługi EWP : 404");
    // A non-empty error body becomes LastError as it stands, whereas the empty 404 above got the
    // general text with the status.
    k.fake.NextAnswer(500, R"({"blad":"awaria"})");
    EXPECT_FALSE(m.COVPost(kSciezkaZlecenie, "{}"));
    EXPECT_EQ(m.LastError(), R"({"blad":"awaria"})");
    EXPECT_EQ(m.ResponseCode(), 500);
    // 204 is below 400 and counts as a success, and it clears the error left by the 500.
    k.fake.NextAnswer(204, "");
    EXPECT_TRUE(m.COVPost(kSciezkaZlecenie, "{}"));
    EXPECT_EQ(m.ResponseCode(), 204);
    EXPECT_EQ(m.LastError(), "");
}

// Each case breaks one part of the credentials, expects the matching message with nothing sent,
// then repairs it and calls the same module again.
TEST(Covid, TheSetUpStopsWithItsMessageBeforeAnythingGoesOutAndTriesAgain)
{
    Kanal k;
    struct Case {
        const char* name;
        std::function<void(CertyfikatyEdm&)> change;
        std::string error;
    } cases[] = {
        {"no WS-Security certificate", [](CertyfikatyEdm& c) { c.PemWss.clear(); }, kBrakCertyfikatuWss},
        {"no WS-Security password", [](CertyfikatyEdm& c) { c.HasloWss.clear(); }, kBrakCertyfikatuWss},
        {"no TLS bundle", [](CertyfikatyEdm& c) { c.PemTlsCaly.clear(); }, kBrakCertyfikatuTlsEdm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TdmCovid::Srodowisko s = k.Srodowisko();
        // Copied before the member is replaced; the new lambda calls this copy, since calling
        // s.Certyfikaty from inside itself would never end.
        auto zwykle = s.Certyfikaty;
        bool zepsute = true;
        // zwykle is held by value, while zepsute and c are held by reference, so clearing the flag
        // later changes what the already built module reads. Both live until the end of the loop
        // pass, as m does.
        s.Certyfikaty = [&, zwykle](CertyfikatyEdm& x) {
            zwykle(x);
            if (zepsute)
                c.change(x);
        };
        TdmCovid m(s);
        // The fake serves all the cases and keeps their requests, so the count is compared with
        // its value before the call and not with zero.
        const std::size_t przed = k.fake.Requests().size();
        EXPECT_FALSE(m.GenerujTokenJWT());
        EXPECT_EQ(m.LastError(), c.error);
        EXPECT_FALSE(m.Installed());
        EXPECT_EQ(k.fake.Requests().size(), przed);
        // Works only because a failed Install leaves the module not installed; otherwise the
        // repaired certificates would not be read.
        zepsute = false;
        EXPECT_TRUE(m.GenerujTokenJWT()) << m.LastError();
        EXPECT_TRUE(m.Installed());
    }
}

TEST(Covid, AnEmptyTlsPasswordOpensTheKeyWithTheWsSecurityOne)
{
    Kanal k;
    // The new client key is encrypted with the signing key's password and has another serial, so
    // the check below can tell it from the certificate Kanal made at first.
    k.tls = k.ca.IssueClient("Przychodnia TLS", 0x4343, "Haslo-WSS");
    // pemTls was joined from the first certificate when Kanal was built, so it has to be put
    // together again.
    k.pemTls = k.tls.key + k.tls.cert;
    k.hasloTls.clear();
    TdmCovid m(k.Srodowisko());
    ASSERT_TRUE(m.GenerujTokenJWT()) << m.LastError();
    EXPECT_EQ(k.fake.Requests().at(0).clientSerial, 0x4343);
}

// Covers three set-ups: a client trusting a different CA, a client whose only trust comes from its
// own bundle, and a client with a key but no certificate.
TEST(Covid, TlsRefusesAServerOfAnotherCaAndAClientWithoutCertificate)
{
    Kanal k;
    TestCa obcy;
    TdmCovid::Srodowisko s = k.Srodowisko();
    s.Ustawienia.Http.CaPem = ReadFile(obcy.CaFile());
    TdmCovid m(s);
    EXPECT_FALSE(m.GenerujTokenJWT());
    // Only the beginning of the message is compared; the rest is printed when the check fails.
    EXPECT_EQ(m.LastError().rfind("certyfikat serwera nie jest zaufany", 0), 0u) << m.LastError();
    // The bundle's own CA part is trusted too.
    Kanal z;
    TdmCovid::Srodowisko s2 = z.Srodowisko();
    // With the separate CA setting emptied, the CA appended to the bundle on the next line is what
    // lets the server be accepted.
    s2.Ustawienia.Http.CaPem.clear();
    z.pemTls = z.tls.key + z.tls.cert + ReadFile(z.ca.CaFile());
    TdmCovid zCa(s2);
    EXPECT_TRUE(zCa.GenerujTokenJWT()) << zCa.LastError();
    // A bundle with no client certificate: the server refuses the handshake.
    Kanal b;
    b.pemTls = b.tls.key;
    TdmCovid bez(b.Srodowisko());
    EXPECT_FALSE(bez.GenerujTokenJWT());
    EXPECT_FALSE(bez.LastError().empty());
    // The refusal belongs to the TLS handshake, before any HTTP request exists, so the fake has
    // nothing recorded.
    EXPECT_TRUE(b.fake.Requests().empty());
}

TEST(Covid, TheDumpsRecordThePostsButNeverTheTokenAndNothingWithoutAFolder)
{
    // A new GUID in the name keeps parallel or repeated runs from sharing a folder.
    const std::filesystem::path katalog =
        std::filesystem::temp_directory_path() / ("covid_" + NewGuidNoBraces());
    std::filesystem::create_directory(katalog);
    ::chmod(katalog.c_str(), 0700);
    Kanal k;
    k.fake.Znana("85010112345", "12");
    TdmCovid::Srodowisko s = k.Srodowisko();
    // The closing slash matters in this setting's form: path::string() gives none, so it is added
    // here.
    s.Ustawienia.KatalogZrzutow = katalog.string() + "/";
    TdmCovid m(s);
    ASSERT_TRUE(m.GenerujTokenJWT()) << m.LastError();
    const std::string body = R"({"identyfikator":"85010112345","typ":"PESEL"})";
    ASSERT_TRUE(m.COVPost(kSciezkaZlecenie, body)) << m.LastError();
    // The file name comes from the method with "-" and "/" turned into "_": "ewp-ez-ext/zlecenie"
    // becomes "ewp_ez_ext_zlecenie".
    const std::string p = (katalog / "COVPost_ewp_ez_ext_zlecenie").string();
    EXPECT_EQ(ReadFile(p + "_url.txt"), k.fake.Host() + "/ewp-ez-ext/zlecenie");
    EXPECT_EQ(ReadFile(p + "_Body.txt"), body);
    // The header dump keeps the context identifier but has a fixed note in place of the bearer
    // value.
    EXPECT_EQ(ReadFile(p + "_Header.txt"), "Content-Type: application/json\r\nKontekst-uuidZdarzeniaInicjujacego: " +
                                               m.Uuid() + "\r\nAuthorization: (pominięto)\r\n");
    EXPECT_EQ(ReadFile(p + "_Response.txt"), "200 : \r\n" + m.ResponseText());
    // Taken from what the server received, so the search through the files looks for the token
    // really used.
    const std::string bearer = k.fake.Requests().back().authorization;
    // Must be an ASSERT: substr(7) below would otherwise cut something other than the token, and
    // the search would prove nothing.
    ASSERT_EQ(bearer.rfind("Bearer ", 0), 0u);
    std::vector<std::string> pliki;
    for (const auto& e : std::filesystem::directory_iterator(katalog)) {
        pliki.push_back(e.path().filename().string());
        const std::string tresc = ReadFile(e.path().string());
        EXPECT_EQ(tresc.find(bearer.substr(7)), std::string::npos) << e.path();
        EXPECT_EQ(tresc.find("client_assertion"), std::string::npos) << e.path();
        EXPECT_EQ(tresc.find("PRIVATE KEY"), std::string::npos) << e.path();
    }
    // A directory is listed in no fixed order, so the names are sorted before the comparison. The
    // exact list also shows that the token request left no file.
    std::sort(pliki.begin(), pliki.end());
    EXPECT_EQ(pliki, (std::vector<std::string>{"COVPost_ewp_ez_ext_zlecenie_Body.txt", "COVPost_ewp_ez_ext_zlecenie_Header.txt",
                                               "COVPost_ewp_ez_ext_zlecenie_Response.txt", "COVPost_ewp_ez_ext_zlecenie_url.txt"}));
    std::filesystem::remove_all(katalog);
    // A folder that does not exist: nothing is written and the call succeeds.
    s.Ustawienia.KatalogZrzutow = katalog.string() + "/";
    // The first module has its own copy of the settings; this one is built from s again, with the
    // folder already removed.
    TdmCovid bez(s);
    ASSERT_TRUE(bez.GenerujTokenJWT()) << bez.LastError();
    EXPECT_TRUE(bez.COVPost(kSciezkaZlecenie, body)) << bez.LastError();
    EXPECT_FALSE(std::filesystem::exists(katalog));
}

TEST(CovidSettings, TheDefaultsAreThePublishedAddressesAndEachMayBeSet)
{
    TQelParamList ini;
    TQelParamList zmienne;
    // Both lists are empty, so every value checked here is a default, the host included.
    const UstawieniaCovid d = UstawieniaCovidZIni(zmienne, ini);
    EXPECT_EQ(d.Host + d.SciezkaTokenu, "https://sus.ezdrowie.gov.pl/token");
    EXPECT_EQ(d.Host + d.SciezkaUslugi + kSciezkaOsoba, "https://sus.ezdrowie.gov.pl/ewp-ez-ext/osoba");
    EXPECT_EQ(d.Odbiorca, "https://ezdrowie.gov.pl/token");
    EXPECT_EQ(d.Zakres, "https://ezdrowie.gov.pl/ewp");
    EXPECT_EQ(d.KatalogZrzutow, "");
    zmienne.SetParamText("[P1]\nAdresUslug=https://isus.ezdrowie.gov.pl\nCovidToken=/t\nCovidUsluga=/ewp/\n"
                         "CovidOdbiorcaTokenu=https://a/token\nCovidZakres=https://a/ewp\n");
    ini.SetParamText("[PROGRAM]\nKATALOGP1=/var/zrzuty/\n");
    const UstawieniaCovid u = UstawieniaCovidZIni(zmienne, ini);
    EXPECT_EQ(u.Host + u.SciezkaTokenu, "https://isus.ezdrowie.gov.pl/t");
    // Host, base path and method are joined as plain text, so the base has to end with a slash:
    // "/ewp/" and "ewp-ez-ext/zlecenie" give "/ewp/ewp-ez-ext/zlecenie".
    EXPECT_EQ(u.Host + u.SciezkaUslugi + kSciezkaZlecenie, "https://isus.ezdrowie.gov.pl/ewp/ewp-ez-ext/zlecenie");
    EXPECT_EQ(u.Odbiorca, "https://a/token");
    EXPECT_EQ(u.Zakres, "https://a/ewp");
    EXPECT_EQ(u.KatalogZrzutow, "/var/zrzuty/");
}
