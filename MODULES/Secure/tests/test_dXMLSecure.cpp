// The signing service against xmlsec1 itself: every signature made here is
// checked by the xmlsec1 tool and by the service's own report; the test PKI,
// the time-stamping server and the CRL server are made at run time.
#include "support/XmlSecureTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::testing;
using namespace qel::testing::xmlpodpis;

namespace {

// --- certificate data -----------------------------------------------------------------

// The test keys come from a pool made once per build: within one program
// every key differs from every other, past the end of the pool too, and
// each is a 2048-bit RSA key that signs and verifies.
TEST(TestKeys, EveryKeyOfAProgramDiffersAndSigns)
{
    std::vector<std::string> publicKeys;
    for (int i = 0; i < 34; ++i) {
        const KeyPtr key = NewRsaKey();
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(EVP_PKEY_get_base_id(key.get()), EVP_PKEY_RSA);
        EXPECT_EQ(EVP_PKEY_get_bits(key.get()), 2048);
        unsigned char* der = nullptr;
        const int n = i2d_PUBKEY(key.get(), &der);
        ASSERT_GT(n, 0);
        publicKeys.emplace_back(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
        OPENSSL_free(der);

        const std::string text = "podpis " + std::to_string(i);
        EVP_MD_CTX* sign = EVP_MD_CTX_new();
        std::size_t length = 0;
        ASSERT_EQ(EVP_DigestSignInit(sign, nullptr, EVP_sha256(), nullptr, key.get()), 1);
        ASSERT_EQ(EVP_DigestSign(sign, nullptr, &length,
                                 reinterpret_cast<const unsigned char*>(text.data()), text.size()), 1);
        std::string signature(length, '\0');
        ASSERT_EQ(EVP_DigestSign(sign, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                 reinterpret_cast<const unsigned char*>(text.data()), text.size()), 1);
        EVP_MD_CTX_free(sign);
        EVP_MD_CTX* verify = EVP_MD_CTX_new();
        ASSERT_EQ(EVP_DigestVerifyInit(verify, nullptr, EVP_sha256(), nullptr, key.get()), 1);
        EXPECT_EQ(EVP_DigestVerify(verify, reinterpret_cast<const unsigned char*>(signature.data()), length,
                                   reinterpret_cast<const unsigned char*>(text.data()), text.size()), 1);
        EVP_MD_CTX_free(verify);
    }
    std::sort(publicKeys.begin(), publicKeys.end());
    EXPECT_EQ(std::adjacent_find(publicKeys.begin(), publicKeys.end()), publicKeys.end());
}

TEST_F(SecureTest, DaneCertyfikatuReadsEveryFormat)
{
    const Issued& c = P().serial0A1B;
    struct Case {
        const char* name;
        std::string data;
        std::string pass;
    } cases[] = {
        {"PEM bundle", c.pemBundle(kPass), kPass},
        {"PKCS#12", c.pkcs12(kPass), kPass},
        {"DER certificate", c.certDer(), ""},
        {"PEM certificate only", c.certPem(), ""},
    };
    for (const auto& k : cases) {
        std::string numer, nazwa;
        DaneCertyfikatu(k.data, k.pass, numer, nazwa);
        EXPECT_EQ(numer, "0A 1B") << k.name;
        EXPECT_EQ(nazwa, "Numer 0A1B") << k.name;
    }
    std::string numer, nazwa;
    for (const std::string& bad : {std::string("śmieci"), c.pkcs12(kPass), std::string()}) {
        try {
            DaneCertyfikatu(bad, "złe hasło", numer, nazwa);
            ADD_FAILURE() << "read without error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Błąd odczytu certyfikatu");
        }
    }
}

TEST_F(SecureTest, DataWaznosciCertIsTheEndOfValidityAndZeroForNonPem)
{
    const TDateTime end = DataWaznosciCert(P().valid.pemBundle(kPass), kPass);
    EXPECT_NEAR(end, Now() + 365, 1.0 / 24);
    EXPECT_EQ(DataWaznosciCert(P().valid.pkcs12(kPass), kPass), 0);
    EXPECT_EQ(DataWaznosciCert("nie certyfikat", ""), 0);
}

TEST_F(SecureTest, KonwersjaCertyfikatuGivesEncryptedKeyAndCertificate)
{
    const std::string pem = KonwersjaCertyfikatu(P().valid.pkcs12(kPass), kPass);
    EXPECT_EQ(pem.find("-----BEGIN ENCRYPTED PRIVATE KEY-----"), 0u);
    EXPECT_NE(pem.find("-----BEGIN CERTIFICATE-----"), std::string::npos);
    EXPECT_EQ(pem.find("-----BEGIN PRIVATE KEY-----"), std::string::npos);
    // It reads back with the password only.
    std::string numer, nazwa;
    DaneCertyfikatu(pem, kPass, numer, nazwa);
    EXPECT_EQ(nazwa, "Jan Testowy");
    EXPECT_THROW(DaneCertyfikatu(pem, "inne", numer, nazwa), Error);

    try {
        KonwersjaCertyfikatu(P().valid.pkcs12(kPass), "");
        ADD_FAILURE() << "converted without a password";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak hasła certyfikatu");
    }
    // Data kept in the older PEM form (traditional encrypted RSA key) still read.
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey_traditional(bio, P().valid.key.get(), EVP_aes_128_cbc(),
                                         reinterpret_cast<unsigned char*>(const_cast<char*>(kPass.data())),
                                         static_cast<int>(kPass.size()), nullptr, nullptr);
    char* p = nullptr;
    const long n = BIO_get_mem_data(bio, &p);
    const std::string old = std::string(p, static_cast<std::size_t>(n)) + P().valid.certPem();
    BIO_free(bio);
    ASSERT_NE(old.find("Proc-Type: 4,ENCRYPTED"), std::string::npos);
    EXPECT_NE(KonwersjaCertyfikatu(old, kPass).find("ENCRYPTED PRIVATE KEY"), std::string::npos);
}

// --- signing round trips ------------------------------------------------------------

struct FlagCase {
    const char* name;
    OpcjePodpisu o;
    std::string doc;
    const char* signatureMethod;
    const char* digestMethod;
    const char* referenceUri;   // "#id-" means an enveloping object id
};

std::vector<FlagCase> FlagCases()
{
    const char* rsa1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
    const char* rsa256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
    const char* sha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
    const char* sha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
    std::vector<FlagCase> cases;
    FlagCase c{"P1 document", {}, kDocWithId, rsa1, sha1, "#dok-1"};
    c.o.AxAdES = true;
    c.o.ATransformEnveloped = true;
    c.o.AIncludeKeyValue = true;
    cases.push_back(c);
    c = {"history entry with subject", {}, kDoc, rsa1, sha1, ""};
    c.o.AxAdES = true;
    c.o.AIncludeKeyValue = true;
    c.o.AIncludeSubject = true;
    cases.push_back(c);
    c = {"plain SHA-256", {}, kDoc, rsa256, sha256, ""};
    c.o.ASHA2 = true;
    cases.push_back(c);
    c = {"enveloping XAdES", {}, kDoc, rsa1, sha1, "#id-"};
    c.o.AxAdES = true;
    c.o.AEnveloping = true;
    c.o.AIncludeKeyValue = true;
    cases.push_back(c);
    c = {"file gives SHA-256", {}, kDoc, rsa256, sha256, "#id-"};
    c.o.AxAdES = true;
    c.o.AEnveloping = true;
    c.o.AFileName = "to-be-set";
    cases.push_back(c);
    c = {"time stamp with XAdES", {}, kDoc, rsa1, sha1, ""};
    c.o.AxAdES = true;
    c.o.ATimeStamp = true;
    c.o.AIncludeKeyValue = true;
    cases.push_back(c);
    c = {"time stamp without XAdES, SHA-256", {}, kDocWithId, rsa256, sha256, "#dok-1"};
    c.o.ATimeStamp = true;
    c.o.ASHA2 = true;
    cases.push_back(c);
    return cases;
}

TEST_F(SecureTest, RoundTripsOverTheFlagsVerifyWithXmlsecAndTheReport)
{
    FakeTsa tsa(P().tsa);
    tsaUrl_ = tsa.url();
    for (FlagCase k : FlagCases()) {
        SCOPED_TRACE(k.name);
        if (!k.o.AFileName.empty())
            k.o.AFileName = (work_.path() / "podpisany.xml").string();
        WczytajCert(P().valid.pemBundle(kPass), kPass);
        ASSERT_TRUE(PodpiszXML(k.doc, k.o)) << BladPodpisu();
        const std::string out = WynikPodpisu();
        EXPECT_TRUE(BladPodpisu().empty());

        const std::string rootName = k.doc.find("ClinicalDocument") != std::string::npos ? "ClinicalDocument" : "dokument";
        std::string tool;
        EXPECT_EQ(XmlSec1Verify(out, "--id-attr:Id " + rootName, &tool), 0) << tool << out;
        const auto lines = WeryfikujPodpisXML(out, true);
        EXPECT_TRUE(Contains(lines, "Sygnatura jest poprawna")) << shownText_;
        EXPECT_TRUE(Contains(lines, "Referencje są poprawne")) << shownText_;
        EXPECT_FALSE(Contains(lines, "Certyfikat jest nieważny"));
        EXPECT_EQ(shownTitle_, "Weryfikacja podpisu elektronicznego");

        // Golden structure.
        EXPECT_EQ(AttrOf(out, "ds:SignatureMethod", "Algorithm"), k.signatureMethod);
        EXPECT_EQ(AttrOf(out, "ds:DigestMethod", "Algorithm"), k.digestMethod);
        EXPECT_EQ(AttrOf(out, "ds:CanonicalizationMethod", "Algorithm"), "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
        const std::string uri = AttrOf(out, "ds:Reference", "URI");
        if (std::string(k.referenceUri) == "#id-") {
            EXPECT_EQ(uri.rfind("#id-", 0), 0u) << uri;
        } else {
            EXPECT_EQ(uri, k.referenceUri);
        }
        const bool enveloped = !k.o.AEnveloping;
        EXPECT_EQ(out.find("<ds:Signature") == 0, !enveloped);
        EXPECT_EQ(Count(out, "Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\""),
                  enveloped ? 1 : 0);
        const bool props = k.o.AxAdES || k.o.ATimeStamp;
        EXPECT_EQ(Count(out, "<xades:QualifyingProperties"), props ? 1 : 0);
        EXPECT_EQ(Count(out, "Type=\"http://uri.etsi.org/01903#SignedProperties\""), props ? 1 : 0);
        EXPECT_EQ(Count(out, "<xades:SigningTime>"), props ? 1 : 0);
        EXPECT_EQ(Count(out, "<xades:EncapsulatedTimeStamp>"), k.o.ATimeStamp ? 1 : 0);
        EXPECT_EQ(Count(out, "<ds:RSAKeyValue>"), k.o.AIncludeKeyValue ? 1 : 0);
        EXPECT_EQ(Count(out, "<ds:X509SubjectName>"), k.o.AIncludeSubject ? 1 : 0);
        EXPECT_EQ(Count(out, "<ds:KeyName"), 0);
        EXPECT_EQ(Count(out, "<ds:X509Certificate>"), 1);
        if (k.doc == kDoc) {
            EXPECT_NE(out.find("Zażółć Gęślą"), std::string::npos) << "UTF-8 kept";
        }
        EXPECT_EQ(out.find('\r'), std::string::npos);
        EXPECT_EQ(out.back(), '\n');
        EXPECT_NE(out[out.size() - 2], '\n');
        // Layout: one tab per level, Base64 in lines of 64.
        EXPECT_NE(out.find("\n\t<ds:SignedInfo>"), std::string::npos);
        EXPECT_NE(out.find("\n\t\t<ds:SignatureMethod"), std::string::npos);
        EXPECT_NE(out.find("\n\t</ds:SignedInfo>"), std::string::npos);
        if (k.o.ATimeStamp) {
            EXPECT_TRUE(TimeStampCoversSignatureValue(out, k.o.ASHA2 ? EVP_sha256() : EVP_sha1()));
            EXPECT_NE(out.find("</xades:SignedProperties>\n\t\t\t<xades:UnsignedProperties>\n\t\t\t\t<xades:"),
                      std::string::npos);
            EXPECT_NE(out.find("</xades:UnsignedProperties>\n\t\t</xades:QualifyingProperties>"), std::string::npos);
        }
        const auto value = out.find("<ds:SignatureValue>");
        ASSERT_NE(value, std::string::npos);
        const auto valueEnd = out.find("</ds:SignatureValue>", value);
        const std::string sigValue = out.substr(value + 19, valueEnd - value - 19);
        EXPECT_EQ(sigValue.substr(0, 1), "\n");
        std::istringstream lines64(sigValue.substr(1));
        std::string line;
        int full = 0;
        while (std::getline(lines64, line))
            if (line.size() == 64)
                ++full;
        EXPECT_EQ(full, 5) << sigValue;   // 344 characters of RSA 2048

        if (!k.o.AFileName.empty()) {
            EXPECT_EQ(Slurp(k.o.AFileName), out);
        }
        if (std::getenv("QEL_SIGN_DUMP") != nullptr)
            std::printf("%s\n", out.c_str());
        ZapomnijCert();
    }
    EXPECT_EQ(tsa.requests.load(), 2);
}

TEST_F(SecureTest, TheCertificateDigestOfXadesFollowsTheMode)
{
    WczytajCert(P().valid.pemBundle(kPass), kPass);
    OpcjePodpisu o;
    o.AxAdES = true;
    ASSERT_TRUE(PodpiszXML(kDoc, o)) << BladPodpisu();
    const std::string sha1Out = WynikPodpisu();
    o.ASHA2 = true;
    ASSERT_TRUE(PodpiszXML(kDoc, o)) << BladPodpisu();
    const std::string sha2Out = WynikPodpisu();
    // The signed-properties reference is SHA-256 in both modes.
    EXPECT_EQ(Count(sha1Out, "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\""), 1);
    EXPECT_EQ(Count(sha1Out, "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\""), 2);
    EXPECT_EQ(Count(sha2Out, "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\""), 0);
    EXPECT_NE(sha1Out.find("<xades:QualifyingProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\""),
              std::string::npos);
    EXPECT_NE(sha1Out.find("<ds:X509SerialNumber>291</ds:X509SerialNumber>"), std::string::npos);   // 0x0123
}

TEST_F(SecureTest, IdsAreFreshAndUniqueInTheDocument)
{
    WczytajCert(P().valid.pemBundle(kPass), kPass);
    OpcjePodpisu o;
    o.AxAdES = true;
    o.AEnveloping = true;
    ASSERT_TRUE(PodpiszXML(kDoc, o));
    const std::string first = WynikPodpisu();
    ASSERT_TRUE(PodpiszXML(kDoc, o));
    EXPECT_NE(AttrOf(first, "ds:Object", "Id"), AttrOf(WynikPodpisu(), "ds:Object", "Id"));
    std::vector<std::string> ids;
    for (std::size_t p = first.find(" Id=\""); p != std::string::npos; p = first.find(" Id=\"", p + 1))
        ids.push_back(first.substr(p + 5, first.find('"', p + 5) - p - 5));
    EXPECT_EQ(ids.size(), 3u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

// --- failures ---------------------------------------------------------------------

TEST_F(SecureTest, BadInputFailsWithTheSourceKeptAndNothingCached)
{
    const Issued mismatch = Issue(CertOptions{}, &P().ca);
    struct Case {
        const char* name;
        std::string cert;
        std::string doc;
        std::string error;   // prefix
    } cases[] = {
        {"expired", P().expired.pemBundle(kPass), kDoc, "Certyfikat jest nieważny (ważny od "},
        {"not yet valid", P().future.pemBundle(kPass), kDoc, "Certyfikat jest nieważny"},
        {"key not matching", P().valid.keyPem(kPass) + mismatch.certPem(), kDoc, "Klucz prywatny nie pasuje do certyfikatu"},
        {"not well-formed", P().valid.pemBundle(kPass), "<dokument><a></dokument>", "Błąd odczytu dokumentu XML"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        WczytajCert(k.cert, kPass);
        ASSERT_TRUE(JestPamietanyCert());
        EXPECT_FALSE(PodpiszXML(k.doc, OpcjePodpisu{}));
        EXPECT_EQ(BladPodpisu().rfind(k.error, 0), 0u) << BladPodpisu();
        EXPECT_EQ(WynikPodpisu(), k.doc);
    }
    // A wrong password: nothing cached, caching stays on.
    WczytajCert(P().valid.pemBundle(kPass), "złe");
    EXPECT_FALSE(JestPamietanyCert());
    WczytajCert(P().valid.pkcs12(kPass), "złe");
    EXPECT_FALSE(JestPamietanyCert());
}

TEST_F(SecureTest, AKeyTheSignatureMethodCannotUseFailsInsertingTheSignature)
{
    // An EC key under the RSA signature methods: xmlsec refuses it.
    const Issued ec = Issue(CertOptions{}, &P().ca, KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free));
    WczytajCert(ec.pemBundle(kPass), kPass);
    ASSERT_TRUE(JestPamietanyCert());
    EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(BladPodpisu().rfind("Błąd podpisu: (", 0), 0u) << BladPodpisu();
    EXPECT_EQ(BladPodpisu().back(), ')');
    EXPECT_EQ(WynikPodpisu(), kDoc);
    EXPECT_FALSE(PodpiszWSS(EnvelopeForKeys(), ec.pemBundle(kPass), kPass, ""));
    EXPECT_EQ(BladPodpisu().rfind("Błąd podpisu: (", 0), 0u) << BladPodpisu();
}

TEST_F(SecureTest, NoCertificateAndNoServerAddressHaveTheirTexts)
{
    EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(BladPodpisu(), "Brak ważnego certyfikatu w systemie");
    OpcjePodpisu o;
    o.ATimeStamp = true;
    WczytajCert(P().valid.pemBundle(kPass), kPass);
    EXPECT_FALSE(PodpiszXML(kDoc, o));
    EXPECT_EQ(BladPodpisu(), "Brak adresu serwera znakowania czasem");
    // The next call clears the error text.
    EXPECT_TRUE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(BladPodpisu(), "");
}

TEST_F(SecureTest, OnlyTheSuiteErrorTurnsIntoFalse)
{
    store_.file("a.p12", P().valid.pkcs12(kPass));
    store_.file("b.p12", P().second.pkcs12(kPass));
    UstawWyborCertyfikatu([](const std::vector<WierszCertyfikatu>&) -> int { throw std::logic_error("awaria"); });
    EXPECT_THROW(PodpiszXML(kDoc, OpcjePodpisu{}), std::logic_error);
}

TEST_F(SecureTest, TimeStampFailuresFailTheSignature)
{
    FakeTsa tsa(P().tsa);
    struct Case {
        const char* name;
        TsaMode mode;
        std::string url;
    } cases[] = {
        {"garbage", TsaMode::Garbage, tsa.url()},
        {"wrong imprint", TsaMode::WrongImprint, tsa.url()},
        {"wrong nonce", TsaMode::WrongNonce, tsa.url()},
        {"rejected", TsaMode::Reject, tsa.url()},
        {"no server", TsaMode::Grant, "http://127.0.0.1:1/tsa"},
        {"not http", TsaMode::Grant, "file:///etc/passwd"},
    };
    store_.file("a.p12", P().valid.pkcs12(kPass));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        tsa.mode = k.mode;
        tsaUrl_ = k.url;
        PamietajCert();
        ui_->secretAnswers.push_back(kPass);
        OpcjePodpisu o;
        o.AxAdES = true;
        o.ATimeStamp = true;
        o.AFileName = (work_.path() / "ze-znacznikiem.xml").string();
        EXPECT_FALSE(PodpiszXML(kDoc, o));
        EXPECT_EQ(BladPodpisu().rfind("Błąd znacznika czasu : ", 0), 0u) << BladPodpisu();
        EXPECT_EQ(WynikPodpisu(), kDoc);
        EXPECT_FALSE(JestPamietanyCert());
        EXPECT_FALSE(std::filesystem::exists(o.AFileName));
    }
    tsa.mode = TsaMode::Grant;
    tsaUrl_ = tsa.url();
    ui_->secretAnswers.push_back(kPass);
    OpcjePodpisu o;
    o.ATimeStamp = true;
    EXPECT_TRUE(PodpiszXML(kDoc, o)) << BladPodpisu();
    EXPECT_TRUE(JestPamietanyCert());
}

// --- the certificate store and the cache protocol ---------------------------------------

TEST_F(SecureTest, CachingAsksOnceUntilForgotten)
{
    store_.file("a.p12", P().valid.pkcs12(kPass));
    store_.file("b.pem", P().second.pemBundle(kPass));
    choose_ = 1;
    ui_->secretAnswers = {kPass, kPass};
    PamietajCert();
    ASSERT_TRUE(PodpiszXML(kDoc, OpcjePodpisu{})) << BladPodpisu();
    EXPECT_EQ(choices_, 1);
    ASSERT_EQ(lastRows_.size(), 2u);
    EXPECT_EQ(lastRows_[1].Dla, "Anna Druga");
    EXPECT_TRUE(JestPamietanyCert());
    OpcjePodpisu withSubject;
    withSubject.AIncludeSubject = true;
    ASSERT_TRUE(PodpiszXML(kDoc, withSubject));
    EXPECT_EQ(choices_, 1);
    EXPECT_EQ(ui_->secretQuestions.size(), 1u);
    EXPECT_NE(WynikPodpisu().find("CN=Anna Druga"), std::string::npos);   // the chosen one signed
    ZapomnijCert();
    EXPECT_FALSE(JestPamietanyCert());
    ASSERT_TRUE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(choices_, 2);
    EXPECT_FALSE(JestPamietanyCert());   // caching is off after ZapomnijCert
    // No password typed: no certificate.
    EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(BladPodpisu(), "Brak ważnego certyfikatu w systemie");
}

TEST_F(SecureTest, CancelledChoiceAndWrongFilePassword)
{
    store_.file("a.p12", P().valid.pkcs12(kPass));
    store_.file("b.p12", P().second.pkcs12(kPass));
    choose_ = -1;
    EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(BladPodpisu(), "Brak ważnego certyfikatu w systemie");
    choose_ = 0;
    PamietajCert();
    ui_->secretAnswers = {"złe"};
    EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(BladPodpisu(), "Błędne hasło certyfikatu a.p12");
    EXPECT_FALSE(JestPamietanyCert());
}

TEST_F(SecureTest, TheStoreListsOnlyCertificatesThatCanSignNow)
{
    store_.file("1-expired.p12", P().expired.pkcs12(kPass));
    store_.file("2-valid.p12", P().valid.pkcs12(kPass));
    store_.file("3-expired.pem", P().expired.pemBundle(kPass));
    store_.file("4-expired.pfx", P().expired.pkcs12(kPass));
    store_.file("5-future.p12", P().future.pkcs12(kPass));
    store_.file("6-nokey.pem", P().second.certPem());
    store_.file("7-readme.txt", "nie certyfikat");
    // One valid certificate with a key: taken without a window.
    ui_->secretAnswers = {kPass};
    ASSERT_TRUE(PodpiszXML(kDoc, OpcjePodpisu{})) << BladPodpisu();
    EXPECT_EQ(choices_, 0);
    const auto rows = CertyfikatyDoWyboru();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Lp, 2);
    EXPECT_EQ(rows[0].Dla, "Jan Testowy");
    EXPECT_EQ(rows[0].Przez, "Testowe CA");
    EXPECT_EQ(rows[0].ID, "01 23");
    EXPECT_EQ(rows[0].OpisKlucza, "Jest klucz prywatny");

    // A subject without a common name is listed under its organisation.
    store_.file("8-nocn.pem", P().noCn.pemBundle(""));
    const auto more = CertyfikatyDoWyboru();
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[1].Dla, "Firma Bez CN");
}

TEST_F(SecureTest, TheBatchGuardForgetsAlsoAfterAnException)
{
    try {
        StrazCertyfikatu guard(P().valid.pemBundle(kPass), kPass);
        EXPECT_TRUE(JestPamietanyCert());
        throw std::runtime_error("przerwane");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(JestPamietanyCert());
    {
        // No stored certificate: caching on, the chosen one kept for the batch.
        store_.file("a.p12", P().valid.pkcs12(kPass));
        ui_->secretAnswers = {kPass};
        StrazCertyfikatu guard("", "");
        EXPECT_FALSE(JestPamietanyCert());
        ASSERT_TRUE(PodpiszXML(kDoc, OpcjePodpisu{}));
        EXPECT_TRUE(JestPamietanyCert());
    }
    EXPECT_FALSE(JestPamietanyCert());
}

TEST_F(SecureTest, BatchSignsEveryDocumentWithoutSigningTime)
{
    WczytajCert(P().valid.pemBundle(kPass), kPass);
    std::vector<std::string> docs = {kDoc, kDocWithId, "<a><b>trzeci</b></a>"};
    std::vector<std::string> out;
    OpcjePodpisu o;
    o.AxAdES = true;
    o.ASHA2 = true;   // not used by the batch
    ASSERT_TRUE(PodpiszXMLWiele(docs, out, o)) << BladPodpisu();
    ASSERT_EQ(out.size(), 3u);
    for (const auto& s : out) {
        EXPECT_EQ(Count(s, "<xades:SigningTime>"), 0);
        EXPECT_EQ(Count(s, "<xades:SignedProperties"), 1);
        EXPECT_EQ(AttrOf(s, "ds:SignatureMethod", "Algorithm"), "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
        EXPECT_EQ(XmlSec1Verify(s, "--id-attr:Id ClinicalDocument"), 0) << s;
    }
    EXPECT_TRUE(WynikPodpisu().empty());
    docs[1] = "<zepsuty>";
    EXPECT_FALSE(PodpiszXMLWiele(docs, out, o));
    EXPECT_EQ(BladPodpisu().rfind("Błąd odczytu dokumentu XML", 0), 0u);
}


TEST_F(SecureTest, AFileWithEncryptedCertificatesIsOpenedWithOnePassword)
{
    store_.file("zaszyfrowany.p12", P().valid.pkcs12(kPass, {}, true));
    ui_->secretAnswers = {kPass};
    ASSERT_TRUE(PodpiszXML(kDoc, OpcjePodpisu{})) << BladPodpisu();
    EXPECT_EQ(ui_->secretQuestions, (std::vector<std::string>{"Hasło certyfikatu zaszyfrowany.p12 :"}));
    // A wrong or cancelled password leaves the file out of the store.
    ui_->secretAnswers.push_back("złe");
    EXPECT_TRUE(CertyfikatyDoWyboru().empty());
    EXPECT_EQ(ui_->secretQuestions.size(), 2u);
    EXPECT_TRUE(CertyfikatyDoWyboru().empty());   // no answer left: cancelled
    EXPECT_EQ(ui_->secretQuestions.size(), 3u);
}

} // namespace
