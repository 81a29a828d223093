// The EDM channel against the loopback P1: the set-up's refusals before
// anything goes out, the token got with a signed client assertion, the
// FHIR calls with the bearer token, the SOAP posts with their content type
// and action, and the refusals of TLS (no client certificate, a server of a
// foreign CA).
#include "QelCertificates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelJwt.h"
#include "QelText.h"
#include "dZdarzMed.h"
#include "oEdmSoap.h"
#include "support/FakeP1Edm.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeP1Edm;
using qel::test::NewRsaCertificate;
using qel::test::TestCa;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

struct Kanal {
    TestCa ca;
    qel::test::RsaPem wss = NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    FakeP1Edm fake{ca, wss.cert};
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");

    UstawieniaEdm Ustawienia() const
    {
        UstawieniaEdm u;
        u.Host = fake.Host();
        u.Http.CaPem = ReadFile(ca.CaFile());
        return u;
    }
    CertyfikatyEdm Certyfikaty() const
    {
        CertyfikatyEdm c;
        c.PemWss = wss.key + wss.cert;
        c.HasloWss = "Haslo-WSS";
        c.PemTlsCaly = tls.key + tls.cert;
        c.HasloTls = "Haslo-TLS";
        return c;
    }
};

TozsamoscP1 Tozsamosc()
{
    TozsamoscP1 t;
    t.IdPodmiotu = "2.16.840.1.113883.3.4424.2.3.1:000000012345";
    t.IdUzytkownika = "2.16.840.1.113883.3.4424.1.6.2:1234567";
    t.RolaBiznesowa = "LEKARZ_LEK_DENTYSTA_FELCZER";
    t.CelUzycia = "CONTT";
    return t;
}

// The form the module sends, with the assertion signed at the given time.
std::vector<std::string> Formularz(const Kanal& k, std::time_t teraz, const std::string& jti = NewGuidNoBraces())
{
    const CertyfikatPtr cert = OdczytajCertyfikatDowolny(k.wss.key + k.wss.cert, "Haslo-WSS");
    const std::string jwt = PodpiszJWT(
        RoszczeniaAsercjiP1(Tozsamosc(), "https://ezdrowie.gov.pl/token", jti, teraz + 60, "000000012345-01"), *cert);
    return {"client_assertion_type=urn:ietf:params:oauth:client-assertion-type:jwt-bearer",
            "grant_type=client_credentials", "client_assertion=" + jwt, "scope=https://ezdrowie.gov.pl/fhir"};
}

} // namespace

TEST(PemTls, TheFirstPrivateKeyEndMarkerSplitsKeyFromCertificate)
{
    const std::string cert = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    struct Case {
        const char* name;
        std::string pem, key, certificate;
    } cases[] = {
        {"PKCS#8", "-----BEGIN PRIVATE KEY-----\nAAA\n-----END PRIVATE KEY-----\n" + cert,
         "-----BEGIN PRIVATE KEY-----\nAAA\n-----END PRIVATE KEY-----\n", cert},
        {"RSA form, CR LF", "-----BEGIN RSA PRIVATE KEY-----\r\nAAA\r\n-----END RSA PRIVATE KEY-----\r\n" + cert + cert,
         "-----BEGIN RSA PRIVATE KEY-----\r\nAAA\r\n-----END RSA PRIVATE KEY-----\r\n", cert + cert},
        {"no marker: every line is the key", cert, cert, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PemTls p = PodzielPemTls(c.pem);
        EXPECT_EQ(p.klucz, c.key);
        EXPECT_EQ(p.certyfikat, c.certificate);
    }
}

TEST(EdmSoap, TheSetUpRefusesBadCertificatesBeforeAnythingGoesOut)
{
    Kanal k;
    const TestCa::ClientPem bezNazwy = k.ca.IssueClient("", 0x4343);
    struct Case {
        const char* name;
        std::function<void(CertyfikatyEdm&)> change;
        std::string message;
    } cases[] = {
        {"no WS-Security certificate", [](CertyfikatyEdm& c) { c.PemWss.clear(); }, kBrakCertyfikatuWss},
        {"no WS-Security password", [](CertyfikatyEdm& c) { c.HasloWss.clear(); }, kBrakCertyfikatuWss},
        {"no TLS certificate", [](CertyfikatyEdm& c) { c.PemTlsCaly.clear(); }, kBrakCertyfikatuTlsEdm},
        {"a TLS bundle without a private-key end marker", [&](CertyfikatyEdm& c) { c.PemTlsCaly = k.tls.cert; },
         kBrakKluczaTls},
        {"a wrong TLS password", [](CertyfikatyEdm& c) { c.HasloTls = "zle"; }, kBladKluczaTls},
        {"an empty TLS password takes the WS-Security one, which is wrong here",
         [](CertyfikatyEdm& c) { c.HasloTls.clear(); }, kBladKluczaTls},
        {"a TLS certificate without a name", [&](CertyfikatyEdm& c) { c.PemTlsCaly = bezNazwy.key + bezNazwy.cert; },
         kBrakNumeruTls},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TobjEdmSoap edm(k.Ustawienia());
        CertyfikatyEdm certs = k.Certyfikaty();
        c.change(certs);
        EXPECT_EQ(Failure([&] { edm.Init(certs); }), c.message);
        EXPECT_FALSE(edm.Zainstalowany());
        // Every call then fails with the set-up's message.
        std::string odpowiedz;
        EXPECT_EQ(Failure([&] { edm.GenerujToken("<x/>", odpowiedz); }), c.message);
        EXPECT_EQ(Failure([&] { edm.GenerujTokenJWT({"grant_type=client_credentials"}); }), c.message);
        EXPECT_EQ(Failure([&] { edm.ZDMGet(edm.AdresFhir() + "/Patient/1", {}, "ZDMGet_Patient"); }), c.message);
    }
    EXPECT_TRUE(k.fake.Requests().empty());
}

TEST(EdmSoap, TheTokenAndTheFhirCallsCarryWhatP1Checks)
{
    Kanal k;
    const std::time_t teraz = 1766000000;
    k.fake.clock = [=] { return teraz + 5; };
    std::string zrzuty = (std::filesystem::temp_directory_path() / "edmzrzutyXXXXXX").string();
    ASSERT_NE(mkdtemp(zrzuty.data()), nullptr);
    UstawieniaEdm u = k.Ustawienia();
    u.KatalogZrzutow = zrzuty;
    TobjEdmSoap edm(u);
    edm.Init(k.Certyfikaty());
    EXPECT_EQ(edm.NumerTls(), "42 42");
    EXPECT_EQ(edm.NazwaTls(), "Przychodnia TLS");

    edm.GenerujTokenJWT(Formularz(k, teraz, "0f8fad5b-d9cb-469f-a165-70867728950e"));
    ASSERT_TRUE(edm.MaToken()) << k.fake.LastTokenRefusal();
    EXPECT_EQ(k.fake.LastClaims().dump(),
              R"({"iss":"2.16.840.1.113883.3.4424.2.3.1:000000012345","sub":"2.16.840.1.113883.3.4424.2.3.1:000000012345",)"
              R"("aud":"https://ezdrowie.gov.pl/token","jti":"0f8fad5b-d9cb-469f-a165-70867728950e","exp":1766000060,)"
              R"("user_id":"2.16.840.1.113883.3.4424.1.6.2:1234567","user_role":"LEKARZ_LEK_DENTYSTA_FELCZER",)"
              R"("purpose":"CONTT","child-organization":"000000012345-01"})");
    const auto tokenRequest = k.fake.Requests().back();
    EXPECT_EQ(tokenRequest.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(tokenRequest.clientSerial, 0x4242);
    EXPECT_EQ(tokenRequest.body.find("client_assertion_type=urn%3Aietf%3Aparams%3Aoauth%3Aclient-assertion-type%3Ajwt-bearer&"
                                     "grant_type=client_credentials&client_assertion="),
              0u);

    // An expired assertion (signed 61 seconds before the server's now) is refused.
    k.fake.clock = [=] { return teraz + 61; };
    EXPECT_EQ(Failure([&] { edm.GenerujTokenJWT(Formularz(k, teraz)); }),
              "Odmowa wydania tokenu dostępu P1 (HTTP 400)");
    EXPECT_EQ(k.fake.LastTokenRefusal(), "exp");
    EXPECT_FALSE(edm.MaToken());
    k.fake.clock = [=] { return teraz + 5; };
    edm.GenerujTokenJWT(Formularz(k, teraz));
    const std::string token = k.fake.IssuedTokens().back();

    const OdpowiedzFhir post = edm.ZDMPost(edm.AdresFhir() + "/Patient",
                                           R"({"resourceType":"Patient","meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventPatient"]}})",
                                           "ZDMPost_Patient");
    EXPECT_EQ(post.Status, 201);
    EXPECT_EQ(SprawdzZasobFhir(DecodeBase64(post.TrescBase64), 1 << 20).Profil,
              "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventPatient");
    const OdpowiedzFhir put = edm.ZDMPut(edm.AdresFhir() + "/Patient/1", R"({"resourceType":"Patient","id":"1"})", "ZDMPut_Patient");
    EXPECT_EQ(SprawdzZasobFhir(DecodeBase64(put.TrescBase64), 1 << 20).WersjaId, "2");
    const OdpowiedzFhir get = edm.ZDMGet(edm.AdresFhir() + "/Patient/1", {}, "ZDMGet_Patient");
    EXPECT_EQ(get.Status, 200);
    const OdpowiedzFhir seek =
        edm.ZDMGet(edm.AdresFhir() + "/Encounter", {"identifier=urn:oid:1.2|A&B=C", "_count=5"}, "ZDMSeek_Encounter");
    EXPECT_EQ(seek.Status, 404);
    const OdpowiedzFhir del = edm.ZDMDelete(edm.AdresFhir() + "/Patient/1", "ZDMDelete_Patient");
    EXPECT_EQ(del.Status, 200);

    const auto requests = k.fake.Requests();
    int fhir = 0;
    for (const auto& r : requests) {
        if (r.path.rfind("/fhir/", 0) != 0)
            continue;
        ++fhir;
        SCOPED_TRACE(r.method + " " + r.path);
        EXPECT_EQ(r.authorization, "Bearer " + token);
        EXPECT_EQ(r.accept, "application/fhir+xml");
        EXPECT_EQ(r.clientSerial, 0x4242);
        if (r.method == "POST" || r.method == "PUT") {
            EXPECT_EQ(r.contentType, "application/fhir+json; charset=utf-8");
        }
    }
    EXPECT_EQ(fhir, 5);
    // The search value with "&", "=" and "|" arrives as one value.
    const auto& search = requests[requests.size() - 2];
    ASSERT_EQ(search.params.count("identifier"), 1u);
    EXPECT_EQ(search.params.find("identifier")->second, "urn:oid:1.2|A&B=C");
    EXPECT_EQ(search.params.find("_count")->second, "5");

    // The dumps hold the FHIR bodies and answers, never a token, an
    // assertion, a password, a key or an Authorization value.
    std::string SOAP;
    // An answer holding an assertion, as the token service gives it.
    k.fake.NextSoapAnswer("/services/ObslugaGenerowanieTokenuSamlWS", 200,
                          "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><saml2:Assertion "
                          "xmlns:saml2=\"urn:oasis:names:tc:SAML:2.0:assertion\" ID=\"_a1\"/></s:Body></s:Envelope>");
    edm.GenerujToken("<t/>", SOAP);
    int pliki = 0;
    for (const auto& e : std::filesystem::directory_iterator(zrzuty)) {
        ++pliki;
        const std::string tresc = ReadFile(e.path().string());
        SCOPED_TRACE(e.path().filename().string());
        for (const std::string& sekret : {token, std::string("Bearer"), std::string("eyJ"), std::string("Haslo"),
                                          std::string("PRIVATE KEY"), std::string("client_assertion")})
            EXPECT_EQ(tresc.find(sekret), std::string::npos) << sekret;
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(zrzuty) / "ZDMPost_Patient_zadanie.json"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(zrzuty) / "ZDMSeek_Encounter_odpowiedz.xml"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(zrzuty) / "GenerujToken_odpowiedz.xml"));
    EXPECT_EQ(pliki, 7);   // create and update: body and answer; read, search, delete: answer
    std::filesystem::remove_all(zrzuty);
}

TEST(EdmSoap, TheSoapPostsArriveWithTheirContentTypeAndAction)
{
    Kanal k;
    TobjEdmSoap edm(k.Ustawienia());
    edm.Init(k.Certyfikaty());
    struct Case {
        std::function<void(std::string&)> call;
        std::string path, contentType, soapAction;
    } cases[] = {
        {[&](std::string& o) { edm.GenerujToken("<t/>", o); }, "/services/ObslugaGenerowanieTokenuSamlWS",
         "text/xml; charset=utf-8", "\"http://docs.oasis-open.org/ws-sx/ws-trust/200512/RST/Issue\""},
        {[&](std::string& o) { edm.ZapiszDokument("<t/>", o); }, "/services/xds-iti41",
         "application/soap+xml; charset=utf-8; action=\"urn:ihe:iti:2007:ProvideAndRegisterDocumentSet-b\"", ""},
        {[&](std::string& o) { edm.PobierzDokument("<t/>", o); }, "/services/xds-iti43",
         "application/soap+xml; charset=utf-8; action=\"urn:ihe:iti:2007:RetrieveDocumentSet\"", ""},
        {[&](std::string& o) { edm.WyszukajDokumenty("<t/>", o); }, "/services/ObslugaEdmIti18WS",
         "text/xml; charset=utf-8", "\"urn:ihe:iti:2007:RegistryStoredQuery\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The channel carries any text: the services' own checks are not
        // asked here.
        k.fake.NextSoapAnswer(c.path, 200, "<s:Envelope xmlns:s=\"urn:x\"><s:Body><odpowiedz/></s:Body></s:Envelope>");
        std::string odpowiedz;
        c.call(odpowiedz);
        EXPECT_NE(odpowiedz.find("<odpowiedz/>"), std::string::npos);
        const auto r = k.fake.Requests().back();
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.contentType, c.contentType);
        EXPECT_EQ(r.soapAction, c.soapAction);
        EXPECT_EQ(r.body, "<t/>");
    }
}

TEST(EdmSoap, TlsRefusesAServerOfAForeignCaAndAClientWithoutCertificate)
{
    Kanal k;
    TestCa foreign;
    UstawieniaEdm u = k.Ustawienia();
    u.Http.CaPem = ReadFile(foreign.CaFile());
    TobjEdmSoap edm(u);
    edm.Init(k.Certyfikaty());
    std::string odpowiedz;
    EXPECT_EQ(Failure([&] { edm.GenerujToken("<t/>", odpowiedz); }).rfind("certyfikat serwera nie jest zaufany", 0), 0u);
    EXPECT_EQ(edm.LastError().rfind("certyfikat serwera nie jest zaufany", 0), 0u);
    // A client certificate of another CA is refused by the server.
    Kanal inny;
    TobjEdmSoap obcy(k.Ustawienia());
    CertyfikatyEdm c = k.Certyfikaty();
    c.PemTlsCaly = inny.tls.key + inny.tls.cert;
    obcy.Init(c);
    EXPECT_EQ(Failure([&] { obcy.GenerujToken("<t/>", odpowiedz); }).rfind("serwer nie przyjął certyfikatu klienta TLS", 0),
              0u);
    EXPECT_TRUE(k.fake.Requests().empty());
}

TEST(EdmSoap, SignXmlAndSignWssVerifyWithXmlsec1)
{
    Kanal k;
    TobjEdmSoap edm(k.Ustawienia());
    edm.Init(k.Certyfikaty());
    std::string dir = (std::filesystem::temp_directory_path() / "edmpodpisXXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string certFile = dir + "/cert.pem";
    std::ofstream(certFile) << k.wss.cert;
    auto verify = [&](const std::string& xml, const std::string& ids) {
        std::ofstream(dir + "/doc.xml") << xml;
        const std::string cmd = "xmlsec1 --verify --pubkey-cert-pem " + certFile + " " + ids + " " + dir +
                                "/doc.xml > " + dir + "/out.txt 2>&1";
        return std::system(cmd.c_str());
    };
    const std::string doc = R"(<ns:Dokument xmlns:ns="urn:test" Id="doc-1"><ns:Czesc Id="cz-1">Łódź</ns:Czesc><ns:Inna>x</ns:Inna></ns:Dokument>)";
    for (const auto& refs : std::vector<std::vector<std::string>>{{"doc-1"}, {"cz-1"}, {"doc-1", "cz-1"}}) {
        SCOPED_TRACE(refs.size());
        edm.SignXML(edm.PemWss(), edm.HasloWss(), doc, refs);
        const std::string s = edm.SignedData();
        EXPECT_NE(s.find("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"), std::string::npos);
        EXPECT_NE(s.find("http://www.w3.org/2001/10/xml-exc-c14n#"), std::string::npos);
        EXPECT_NE(s.find("xades:SignedProperties"), std::string::npos);
        EXPECT_EQ(verify(s, "--id-attr:Id urn:test:Dokument --id-attr:Id urn:test:Czesc"), 0) << s;
        // A changed signed text no longer verifies.
        std::string changed = s;
        changed.replace(changed.find("Łódź"), std::string("Łódź").size(), "Lodz");
        EXPECT_NE(verify(changed, "--id-attr:Id urn:test:Dokument --id-attr:Id urn:test:Czesc"), 0);
    }
    EXPECT_EQ(Failure([&] { edm.SignXML(edm.PemWss(), edm.HasloWss(), doc, {"brak"}); }),
              "Błąd podpisu: brak jednoznacznego elementu o identyfikatorze brak");
    EXPECT_EQ(edm.SignedError(), "Błąd podpisu: brak jednoznacznego elementu o identyfikatorze brak");

    const std::string envelope =
        R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Header/>)"
        R"(<soapenv:Body><x xmlns="urn:test">1</x></soapenv:Body></soapenv:Envelope>)";
    edm.SignWSS(envelope, edm.PemWss(), edm.HasloWss());
    EXPECT_EQ(verify(edm.SignedData(), "--id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body"), 0)
        << edm.SignedData();
    EXPECT_NE(Failure([&] { edm.SignWSS(envelope, edm.PemWss(), "zle"); }), "(no error)");
    EXPECT_FALSE(edm.SignedError().empty());
    std::filesystem::remove_all(dir);
}

TEST(EdmSoap, AFailedSoapCallKeepsItsAnswerAndRaisesWithLastError)
{
    TestCa ca;
    qel::test::TlsFake serwer(ca, true);
    serwer.Server().Post("/services/xds-iti41", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("<s:Envelope><s:Body><s:Fault>RegistryError</s:Fault></s:Body></s:Envelope>",
                        "application/soap+xml");
    });
    serwer.Start();
    const auto wss = NewRsaCertificate("WSS", "Haslo-WSS");
    const auto tls = ca.IssueClient("TLS", 0x77, "Haslo-TLS");
    UstawieniaEdm u;
    u.Host = "https://127.0.0.1:" + std::to_string(serwer.Port());
    u.Http.CaFile = ca.CaFile();
    TobjEdmSoap edm(u);
    edm.Init({wss.key + wss.cert, "Haslo-WSS", tls.key + tls.cert, "Haslo-TLS"});
    std::string odpowiedz;
    EXPECT_EQ(Failure([&] { edm.ZapiszDokument("<t/>", odpowiedz); }), "Błąd HTTP 500 w operacji ZapiszDokument");
    EXPECT_EQ(edm.LastError(), "Błąd HTTP 500 w operacji ZapiszDokument");
    EXPECT_EQ(odpowiedz, "<s:Envelope><s:Body><s:Fault>RegistryError</s:Fault></s:Body></s:Envelope>");
}
