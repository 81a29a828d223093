// The signing service against xmlsec1 itself: every signature made here is
// checked by the xmlsec1 tool and by the service's own report; the test PKI,
// the time-stamping server and the CRL server are made at run time.
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/SigningFixture.h"
#include "dXMLSecure.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/c14n.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <fstream>
#include <sstream>

using namespace qel;
using namespace qel::testing;

namespace {

const std::string kPass = "Tajne#Haslo1";
const std::string kDoc =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dokument xmlns=\"urn:test\">\r\n  <pacjent>Zażółć Gęślą</pacjent>\r\n"
    "  <kwota>12.50</kwota>\r\n</dokument>\r\n";
const std::string kDocWithId = "<ClinicalDocument xmlns=\"urn:hl7-org:v3\" Id=\"dok-1\"><title>Recepta</title></ClinicalDocument>";

// The PKI of the whole test program: keys are slow to make.
struct Pki {
    Issued ca, valid, expired, future, noCn, serial0A1B, selfSigned, otherCa, otherUser, revoked, tsa, second, ocspGood,
        ocspRevoked;
    LocalServer crlServer;
    Pki()
    {
        crlServer.Get("/ca.crl", [this](const std::string&, std::string& type) {
            type = "application/pkix-crl";
            return MakeCrl(ca, {std::string("\x66\x01", 2)});
        });
        crlServer.Post("/ocsp", [this](const std::string& body, std::string& type) {
            type = "application/ocsp-response";
            return OcspReply(body, ca, {std::string("\x77\x01", 2)});
        });
        crlServer.Start();
        CertOptions caOptions;
        caOptions.cn = "Testowe CA";
        caOptions.ca = true;
        caOptions.serial = std::string("\x01", 1);
        caOptions.toDays = 3650;
        ca = Issue(caOptions, nullptr);
        valid = Issue(CertOptions{}, &ca);
        CertOptions s;
        s.cn = "Wygasły";
        s.serial = std::string("\x02", 1);
        s.fromDays = -400;
        s.toDays = -30;
        expired = Issue(s, &ca);
        s = CertOptions{};
        s.cn = "Od jutra";
        s.serial = std::string("\x03", 1);
        s.fromDays = 1;
        future = Issue(s, &ca);
        s = CertOptions{};
        s.cn = "";
        s.org = "Firma Bez CN";
        s.serial = std::string("\x04", 1);
        noCn = Issue(s, &ca);
        s = CertOptions{};
        s.cn = "Numer 0A1B";
        s.serial = std::string("\x0A\x1B", 2);
        serial0A1B = Issue(s, &ca);
        s = CertOptions{};
        s.cn = "Sam Sobie";
        s.serial = std::string("\x05", 1);
        selfSigned = Issue(s, nullptr);
        s = CertOptions{};
        s.cn = "Obce CA";
        s.ca = true;
        s.serial = std::string("\x06", 1);
        otherCa = Issue(s, nullptr);
        s = CertOptions{};
        s.cn = "Obcy";
        s.serial = std::string("\x07", 1);
        otherUser = Issue(s, &otherCa);
        s = CertOptions{};
        s.cn = "Odwołany";
        s.serial = std::string("\x66\x01", 2);
        s.crlUrl = crlServer.url("/ca.crl");
        revoked = Issue(s, &ca);
        s = CertOptions{};
        s.cn = "Znacznik Czasu";
        s.serial = std::string("\x08", 1);
        s.timeStamping = true;
        tsa = Issue(s, &ca);
        s = CertOptions{};
        s.cn = "OCSP dobry";
        s.serial = std::string("\x77\x02", 2);
        s.ocspUrl = crlServer.url("/ocsp");
        ocspGood = Issue(s, &ca);
        s.cn = "OCSP odwołany";
        s.serial = std::string("\x77\x01", 2);
        ocspRevoked = Issue(s, &ca);
        s = CertOptions{};
        s.cn = "Anna Druga";
        s.serial = std::string("\x09", 1);
        second = Issue(s, &ca);
    }
};

Pki& P()
{
    static Pki pki;
    return pki;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// The value of the first attribute `attr` of element `element` in the text.
std::string AttrOf(const std::string& text, const std::string& element, const std::string& attr)
{
    const auto e = text.find("<" + element);
    if (e == std::string::npos)
        return "<brak>";
    const auto end = text.find('>', e);
    const auto a = text.find(attr + "=\"", e);
    if (a == std::string::npos || a > end)
        return "<brak>";
    const auto v = a + attr.size() + 2;
    return text.substr(v, text.find('"', v) - v);
}

// The imprint of the time-stamp token in a signed text equals the digest of
// the canonical SignatureValue element, computed here with libxml2 alone.
bool TimeStampCoversSignatureValue(const std::string& text, const EVP_MD* md)
{
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "t.xml", nullptr, 0);
    if (doc == nullptr)
        return false;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    xmlXPathRegisterNs(ctx, BAD_CAST "ds", BAD_CAST "http://www.w3.org/2000/09/xmldsig#");
    xmlXPathRegisterNs(ctx, BAD_CAST "xades", BAD_CAST "http://uri.etsi.org/01903/v1.3.2#");
    xmlXPathObjectPtr nodes = xmlXPathEvalExpression(
        BAD_CAST "(//. | //@* | //namespace::*)[ancestor-or-self::ds:SignatureValue]", ctx);
    xmlChar* c14n = nullptr;
    const int n = xmlC14NDocDumpMemory(doc, nodes->nodesetval, XML_C14N_1_0, nullptr, 0, &c14n);
    xmlXPathObjectPtr ts = xmlXPathEvalExpression(BAD_CAST "string(//xades:EncapsulatedTimeStamp)", ctx);
    std::string b64;
    for (const xmlChar* p = ts->stringval; p != nullptr && *p != 0; ++p)
        if (!std::isspace(*p))
            b64 += static_cast<char>(*p);
    std::string der(b64.size(), '\0');
    const int derLen = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(der.data()),
                                       reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
    bool ok = false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    if (PKCS7* token = d2i_PKCS7(nullptr, &p, derLen)) {
        if (TS_TST_INFO* info = PKCS7_to_TS_TST_INFO(token)) {
            const ASN1_OCTET_STRING* imprint = TS_MSG_IMPRINT_get_msg(TS_TST_INFO_get_msg_imprint(info));
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int len = 0;
            EVP_Digest(c14n, static_cast<std::size_t>(n), digest, &len, md, nullptr);
            ok = n > 0 && static_cast<unsigned int>(ASN1_STRING_length(imprint)) == len &&
                 std::equal(digest, digest + len, ASN1_STRING_get0_data(imprint));
            TS_TST_INFO_free(info);
        }
        PKCS7_free(token);
    }
    xmlFree(c14n);
    xmlXPathFreeObject(ts);
    xmlXPathFreeObject(nodes);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return ok;
}

std::string EnvelopeForKeys()
{
    return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soapenv:Body><a>1</a></soapenv:Body></soapenv:Envelope>";
}

class SecureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The machine's bundle of public authorities, which the signature
        // library reads whole at every verification (in this program and in
        // xmlsec1), takes no part in the test PKI's verdicts: an empty one.
        static const TempDir systemStore;
        setenv("SSL_CERT_FILE", systemStore.file("brak-urzedow.pem", "").c_str(), 1);
        P();
        ui_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(ui_);
        ZapomnijCert();
        Ustawienia() = UstawieniaPodpisu{};
        Ustawienia().magazyn.katalogCertyfikatow = (store_.path()).string();
        caDir_.file("ca.pem", P().ca.certPem());
        Ustawienia().katalogCA = caDir_.path().string();
        caFile_ = caDir_.path() / "ca.pem";
        UstawZrodloAdresuZnacznika([this] { return tsaUrl_; });
        UstawPokazRaportu([this](const std::string& title, const std::string& text) {
            shownTitle_ = title;
            shownText_ = text;
        });
        UstawWyborCertyfikatu([this](const std::vector<WierszCertyfikatu>& rows) {
            ++choices_;
            lastRows_ = rows;
            return choose_;
        });
    }
    void TearDown() override
    {
        ZapomnijCert();
        UstawWyborCertyfikatu({});
        UstawPokazRaportu({});
        UstawZrodloAdresuZnacznika({});
        SetUserInteraction(previous_);
    }

    // xmlsec1 checks the signature, the chain up to the test CA included.
    int XmlSec1Verify(const std::string& signedText, const std::string& extra = {}, std::string* out = nullptr)
    {
        const std::string file = work_.file("signed.xml", signedText);
        return RunCommand("xmlsec1 --verify --trusted-pem " + caFile_.string() + " " + extra + " " + file, out);
    }

    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
    TempDir store_, caDir_, work_;
    std::filesystem::path caFile_;
    std::string tsaUrl_;
    std::string shownTitle_, shownText_;
    int choices_ = 0;
    int choose_ = 0;
    std::vector<WierszCertyfikatu> lastRows_;
};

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

// --- WS-Security ------------------------------------------------------------------------

const std::string kEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\r"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"urn:p1\">\n\r"
    "<soapenv:Header>\n\r"
    "<ws:kontekstWywolania><ws:atrybut>Łódź</ws:atrybut></ws:kontekstWywolania>\n\r"
    "</soapenv:Header>\n\r"
    "<soapenv:Body><ws:zapisPakietuRecept><ws:dane>zażółć</ws:dane></ws:zapisPakietuRecept></soapenv:Body>\n\r"
    "</soapenv:Envelope>\n\r";

TEST_F(SecureTest, WssEnvelopesVerifyWithXmlsec)
{
    const std::string cert = P().valid.pemBundle(kPass);
    const std::string certFile = work_.file("cert.pem", P().valid.certPem());
    const std::string noHeader =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><a>1</a></soapenv:Body></soapenv:Envelope>";
    std::string withSecurity = kEnvelope;
    withSecurity.replace(withSecurity.find("<soapenv:Header>") + 16, 0,
                         "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
                         "oasis-200401-wss-wssecurity-secext-1.0.xsd\"><wsse:Znacznik>x</wsse:Znacznik></wsse:Security>");
    struct Case {
        const char* name;
        std::string envelope;
        std::string reference;
        int references;
    } cases[] = {
        {"with the call context", kEnvelope, "kontekstWywolania", 2},
        {"without a name", kEnvelope, "", 1},
        {"named element missing", kEnvelope, "brakujacy", 1},
        {"no header at all", noHeader, "kontekstWywolania", 1},
        {"Security header already there", withSecurity, "kontekstWywolania", 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(PodpiszWSS(k.envelope, cert, kPass, k.reference)) << BladPodpisu();
        const std::string out = WynikPodpisu();
        EXPECT_EQ(Count(out, "<ds:Reference "), k.references);
        EXPECT_EQ(Count(out, "<wsse:BinarySecurityToken"), 1);
        EXPECT_EQ(Count(out, "</wsse:Security>"), 1);
        EXPECT_NE(out.find("ValueType=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3\""),
                  std::string::npos);
        EXPECT_EQ(AttrOf(out, "ds:CanonicalizationMethod", "Algorithm"), "http://www.w3.org/2001/10/xml-exc-c14n#");
        EXPECT_EQ(AttrOf(out, "ds:SignatureMethod", "Algorithm"), "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
        const std::string tokenId = AttrOf(out, "wsse:BinarySecurityToken", "wsu:Id");
        EXPECT_EQ(AttrOf(out, "wsse:Reference", "URI"), "#" + tokenId);
        EXPECT_EQ(out.find('\r'), std::string::npos);
        if (k.envelope == kEnvelope) {
            EXPECT_NE(out.find("Łódź"), std::string::npos);
        }
        std::string tool;
        const int rc = RunCommand("xmlsec1 --verify --pubkey-cert-pem " + certFile +
                               " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body --id-attr:Id urn:p1:kontekstWywolania " +
                               work_.file("env.xml", out),
                           &tool);
        EXPECT_EQ(rc, 0) << tool << out;
    }
}

TEST_F(SecureTest, WssWithUnreadableCertificateKeepsTheEnvelope)
{
    EXPECT_FALSE(PodpiszWSS(kEnvelope, P().valid.pemBundle(kPass), "złe", "kontekstWywolania"));
    EXPECT_EQ(BladPodpisu().rfind("Błąd odczytu certyfikatu : ", 0), 0u) << BladPodpisu();
    EXPECT_GT(BladPodpisu().size(), std::string("Błąd odczytu certyfikatu : ").size());
    EXPECT_EQ(BladPodpisu().find("złe"), std::string::npos);
    EXPECT_EQ(WynikPodpisu(), kEnvelope);
    EXPECT_FALSE(PodpiszWSS(kEnvelope, P().valid.pkcs12(kPass), kPass, ""));
    EXPECT_EQ(BladPodpisu().rfind("Błąd odczytu certyfikatu : ", 0), 0u) << BladPodpisu();
}

// --- the verification report ------------------------------------------------------------

TEST_F(SecureTest, TheReportTable)
{
    auto signWith = [&](const Issued& who, bool chain) {
        std::string data = who.keyPem(kPass) + who.certPem();
        WczytajCert(data, kPass);
        OpcjePodpisu o;
        o.AxAdES = true;
        o.AIncludeSubject = true;
        EXPECT_TRUE(PodpiszXML(kDoc, o)) << BladPodpisu();
        (void)chain;
        return WynikPodpisu();
    };
    const std::string head = "CERTYFIKAT\n----------\n\nWystawca : ";
    struct Case {
        const char* name;
        std::string signedText;
        std::vector<std::string> expected;   // lines after the header
    };
    std::string changed = signWith(P().valid, false);
    changed.replace(changed.find("12.50"), 5, "99.99");
    const std::vector<Case> cases = {
        {"trusted", signWith(P().valid, false), {"Sygnatura jest poprawna", "Referencje są poprawne"}},
        {"self-signed", signWith(P().selfSigned, false),
         {"Sygnatura jest poprawna", "Certyfikat nie jest zaufany", "Referencje są poprawne"}},
        {"incomplete chain", signWith(P().otherUser, false),
         {"Sygnatura jest poprawna", "Łańcuch certyfikatów nie został w pełni zweryfikowany", "Referencje są poprawne"}},
        {"revoked (CRL)", signWith(P().revoked, false),
         {"Sygnatura jest poprawna", "Certyfikat jest nieważny", "Referencje są poprawne"}},
        {"revoked (OCSP)", signWith(P().ocspRevoked, false),
         {"Sygnatura jest poprawna", "Certyfikat jest nieważny", "Referencje są poprawne"}},
        {"good (OCSP)", signWith(P().ocspGood, false), {"Sygnatura jest poprawna", "Referencje są poprawne"}},
        {"changed", changed, {"Sygnatura jest poprawna", "Referencje nie są poprawne"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto lines = WeryfikujPodpisXML(k.signedText, true);
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[0], "CERTYFIKAT");
        EXPECT_EQ(lines[3].rfind("Wystawca : ", 0), 0u);
        EXPECT_NE(lines[3].size(), std::string("Wystawca : ").size()) << k.signedText;
        EXPECT_EQ(lines[4].rfind("Właściciel : ", 0), 0u);
        EXPECT_EQ(lines[6], "WERYFIKACJA");
        EXPECT_EQ(lines[7], "-----------");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()), k.expected) << shownText_;
        EXPECT_EQ(shownText_.rfind(head, 0), 0u);
    }
    // The signature value itself changed: the key does not check.
    std::string badValue = signWith(P().valid, false);
    const auto v = badValue.find("<ds:SignatureValue>") + 20;
    badValue[v] = badValue[v] == 'A' ? 'B' : 'A';
    const auto lines = WeryfikujPodpisXML(badValue, false);
    EXPECT_TRUE(Contains(lines, "W sygnaturze brak poprawnego klucza publicznego"));
    EXPECT_FALSE(Contains(lines, "Sygnatura jest poprawna"));

    const auto unsigned_ = WeryfikujPodpisXML(kDoc, true);
    EXPECT_EQ(unsigned_, (std::vector<std::string>{"Wystąpił błąd podczas weryfikacji", "--> Brak podpisu w danych XML"}));
}

} // namespace

namespace {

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

// --- what a signature covers --------------------------------------------------------------

namespace {

// The lines of the report after its header.
std::vector<std::string> Verdict(const std::vector<std::string>& lines)
{
    if (lines.size() >= 9 && lines[0] == "CERTYFIKAT")
        return std::vector<std::string>(lines.begin() + 9, lines.end());
    return lines;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    const auto p = text.find(what);
    if (p == std::string::npos)
        return "<brak " + what + ">";
    return text.replace(p, what.size(), with);
}

std::string OptionsText(const OpcjePodpisu& o)
{
    return std::string(o.ATimeStamp ? "T" : "-") + (o.AxAdES ? "X" : "-") + (o.AEnveloping ? "E" : "-") +
           (o.AIncludeKeyValue ? "K" : "-") + (o.AIncludeSubject ? "S" : "-") + (o.AFileName.empty() ? "-" : "F") +
           (o.ATransformEnveloped ? "V" : "-") + (o.ASHA2 ? "2" : "-");
}

} // namespace

// Every combination of the switches a caller can pass, each over a document
// with or one without an Id: the signature checks, and changing the signed text
// breaks it for this verifier and for xmlsec1; the one combination that
// could only sign nothing (enveloping with the enveloped-signature
// transform) is refused, by the single and by the batch routine.
TEST_F(SecureTest, ChangingTheSignedTextBreaksEverySignatureTheSwitchesMake)
{
    FakeTsa tsa(P().tsa);
    tsaUrl_ = tsa.url();
    const std::string refused =
        "Podpis otaczający nie może mieć transformacji enveloped-signature: nie obejmowałby podpisywanych danych";
    const std::string plik = (work_.path() / "kombinacja.xml").string();
    struct Doc {
        std::string text, original, changed, root;
    } docs[] = {{kDocWithId, "Recepta", "Fałszywka", "ClinicalDocument"}, {kDoc, "12.50", "99.99", "dokument"}};
    WczytajCert(P().valid.pemBundle(kPass), kPass);
    int signedCount = 0;
    for (int bits = 0; bits < 256; ++bits) {
        // Both documents meet every value of every switch.
        const Doc& doc = docs[__builtin_popcount(static_cast<unsigned>(bits)) % 2];
        {
            OpcjePodpisu o;
            o.ATimeStamp = (bits & 1) != 0;
            o.AxAdES = (bits & 2) != 0;
            o.AEnveloping = (bits & 4) != 0;
            o.AIncludeKeyValue = (bits & 8) != 0;
            o.AIncludeSubject = (bits & 16) != 0;
            o.AFileName = (bits & 32) != 0 ? plik : std::string();
            o.ATransformEnveloped = (bits & 64) != 0;
            o.ASHA2 = (bits & 128) != 0;
            SCOPED_TRACE(doc.root + " " + OptionsText(o));
            std::filesystem::remove(plik);
            const bool ok = PodpiszXML(doc.text, o);
            if (o.AEnveloping && o.ATransformEnveloped) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(BladPodpisu(), refused);
                EXPECT_EQ(WynikPodpisu(), doc.text);
                EXPECT_FALSE(std::filesystem::exists(plik));
                continue;
            }
            ASSERT_TRUE(ok) << BladPodpisu();
            ++signedCount;
            const std::string out = WynikPodpisu();
            EXPECT_EQ(Verdict(WeryfikujPodpisXML(out, false)),
                      (std::vector<std::string>{"Sygnatura jest poprawna", "Referencje są poprawne"}));
            const std::string changed = Replaced(out, doc.original, doc.changed);
            EXPECT_EQ(Verdict(WeryfikujPodpisXML(changed, false)),
                      (std::vector<std::string>{"Sygnatura jest poprawna", "Referencje nie są poprawne"}));
            std::string tool;
            EXPECT_NE(XmlSec1Verify(changed, "--id-attr:Id " + doc.root, &tool), 0) << tool << changed;
        }
    }
    EXPECT_EQ(signedCount, 256 - 64);

    std::vector<std::string> wyniki;
    OpcjePodpisu o;
    o.AxAdES = true;
    o.AEnveloping = true;
    o.ATransformEnveloped = true;
    EXPECT_FALSE(PodpiszXMLWiele({kDoc, kDocWithId}, wyniki, o));
    EXPECT_EQ(BladPodpisu(), refused);
    EXPECT_TRUE(wyniki.empty());
}

// The classic wrapping shapes: the signed element moved under a forged root,
// beside the signature or into its object, a second element with the same
// Id (also as xml:id), an enveloping signature wrapped or given a second
// document; each is a failed reference with its reason, while the genuine
// documents still verify.
TEST_F(SecureTest, WrappedAndDuplicatedSignedElementsFailTheReferences)
{
    WczytajCert(P().valid.pemBundle(kPass), kPass);
    ASSERT_TRUE(PodpiszXML(kDocWithId, OpcjePodpisu{}));
    const std::string genuine = WynikPodpisu();
    OpcjePodpisu enveloping;
    enveloping.AxAdES = true;
    enveloping.AEnveloping = true;
    ASSERT_TRUE(PodpiszXML(kDoc, enveloping));
    const std::string genuineEnveloping = WynikPodpisu();

    const std::string inner = genuine.substr(0, genuine.size() - 1);   // without the final LF
    const auto s0 = inner.find("<ds:Signature");
    const auto s1 = inner.find("</ds:Signature>") + std::string("</ds:Signature>").size();
    const std::string signature = inner.substr(s0, s1 - s0);
    const std::string unsignedRoot = inner.substr(0, s0) + inner.substr(s1);
    const std::string ns = " xmlns=\"urn:hl7-org:v3\"";
    const std::string forgedTitle = "<title>Fałszywka</title>";
    const std::string signatureWithObject =
        Replaced(signature, "</ds:Signature>", "<ds:Object>" + unsignedRoot + "</ds:Object></ds:Signature>");
    const std::string secondDocument = "<ds:Object><dokument xmlns=\"urn:test\"><kwota>0.01</kwota></dokument></ds:Object>";

    const std::vector<std::string> ok = {"Sygnatura jest poprawna", "Referencje są poprawne"};
    const std::string failed = "Referencje nie są poprawne";
    const std::string value = "Sygnatura jest poprawna";
    struct Case {
        const char* name;
        std::string document;
        std::string read;   // the element the caller reads
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"genuine", genuine, "", ok},
        {"genuine, the caller reads its title", genuine, "title", ok},
        {"genuine enveloping", genuineEnveloping, "", ok},
        {"genuine enveloping, the caller reads the amount", genuineEnveloping, "kwota", ok},
        {"under a forged root", "<ClinicalDocument" + ns + ">" + forgedTitle + "<component>" + inner + "</component></ClinicalDocument>",
         "", {value, failed, "Podpis nie obejmuje czytanego elementu ClinicalDocument"}},
        {"under a forged root, the caller reads the title",
         "<ClinicalDocument" + ns + ">" + forgedTitle + "<component>" + inner + "</component></ClinicalDocument>", "title",
         {value, failed, "Dokument zawiera więcej niż jeden element title"}},
        {"forged root with the same Id",
         "<ClinicalDocument" + ns + " Id=\"dok-1\">" + forgedTitle + "<component>" + inner + "</component></ClinicalDocument>", "",
         {value, failed, "Referencja \"#dok-1\" wskazuje więcej niż jeden element",
          "Podpis nie obejmuje czytanego elementu ClinicalDocument"}},
        {"a forged element with the same xml:id",
         "<ClinicalDocument" + ns + "><title xml:id=\"dok-1\">Fałszywka</title><component>" + inner +
             "</component></ClinicalDocument>", "",
         {value, failed, "Referencja \"#dok-1\" wskazuje więcej niż jeden element",
          "Podpis nie obejmuje czytanego elementu ClinicalDocument"}},
        {"signature beside the signed element under a forged root",
         "<ClinicalDocument" + ns + ">" + forgedTitle + unsignedRoot + signature + "</ClinicalDocument>", "",
         {value, failed, "Podpis nie obejmuje czytanego elementu ClinicalDocument"}},
        {"signed element moved into the signature's object",
         "<ClinicalDocument" + ns + ">" + forgedTitle + signatureWithObject + "</ClinicalDocument>", "",
         {value, failed, "Podpis nie obejmuje czytanego elementu ClinicalDocument"}},
        {"reference to no element", Replaced(genuine, "Id=\"dok-1\"", "Id=\"dok-2\""), "",
         {value, failed, "Referencja \"#dok-1\" nie wskazuje żadnego elementu",
          "Podpis nie obejmuje czytanego elementu ClinicalDocument"}},
        {"the element the caller reads is missing", genuine, "pacjent",
         {value, failed, "Brak elementu pacjent w dokumencie"}},
        {"enveloping signature under a forged root", "<obcy>" + genuineEnveloping.substr(0, genuineEnveloping.size() - 1) + "</obcy>",
         "", {value, failed, "Podpis nie obejmuje czytanego elementu obcy"}},
        {"enveloping signature with a second document",
         Replaced(genuineEnveloping, "</ds:KeyInfo>", "</ds:KeyInfo>" + secondDocument), "",
         {value, failed, "Podpis otaczający zawiera więcej niż jeden dokument"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Verdict(WeryfikujPodpisXML(k.document, false, k.read)), k.expected) << k.document;
    }
}

namespace {

std::string CertificateBase64(const Issued& who)
{
    std::string der = who.certDer();
    std::string b64(4 * ((der.size() + 2) / 3) + 1, '\0');
    b64.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                                        reinterpret_cast<const unsigned char*>(der.data()),
                                                        static_cast<int>(der.size()))));
    return b64;
}

// The text with each placeholder replaced by the SHA-1 digest of the nodes
// its XPath selects (canonical XML 1.0; an empty XPath: the digest of no
// bytes), then its SignedInfo signed with RSA-SHA1 in place of "WARTOSC".
std::string SignedByHand(std::string text, const std::vector<std::pair<std::string, std::string>>& digests,
                         const Issued& who)
{
    const std::string ds = "http://www.w3.org/2000/09/xmldsig#";
    // The options the verifier itself uses: nothing loaded from outside.
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "d.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr)
        return "<niepoprawny>";
    auto c14n = [&](const std::string& xpath) {
        if (xpath.empty())
            return std::string();
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
        xmlXPathRegisterNs(ctx, BAD_CAST "ds", BAD_CAST ds.c_str());
        xmlXPathRegisterNs(ctx, BAD_CAST "t", BAD_CAST "urn:test");
        xmlXPathObjectPtr nodes = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
        xmlChar* out = nullptr;
        const int n = xmlC14NDocDumpMemory(doc, nodes->nodesetval, XML_C14N_1_0, nullptr, 0, &out);
        std::string result(reinterpret_cast<char*>(out), static_cast<std::size_t>(n > 0 ? n : 0));
        xmlFree(out);
        xmlXPathFreeObject(nodes);
        xmlXPathFreeContext(ctx);
        return result;
    };
    auto base64 = [](const std::string& bytes) {
        std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
        out.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                                            reinterpret_cast<const unsigned char*>(bytes.data()),
                                                            static_cast<int>(bytes.size()))));
        return out;
    };
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [placeholder, xpath] : digests) {
        const std::string covered = c14n(xpath);
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int mdLen = 0;
        EVP_Digest(covered.data(), covered.size(), md, &mdLen, EVP_sha1(), nullptr);
        values.emplace_back(placeholder, base64(std::string(reinterpret_cast<char*>(md), mdLen)));
    }
    xmlFreeDoc(doc);
    for (const auto& [placeholder, digest] : values)
        for (std::size_t p = text.find(placeholder); p != std::string::npos; p = text.find(placeholder))
            text.replace(p, placeholder.size(), digest);
    doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "d.xml", nullptr, XML_PARSE_NONET);
    const std::string signedInfo = c14n("(//. | //@* | //namespace::*)[ancestor-or-self::ds:SignedInfo]");
    xmlFreeDoc(doc);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t sigLen = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, who.key.get());
    EVP_DigestSign(ctx, nullptr, &sigLen, reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size());
    std::string sig(sigLen, '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &sigLen,
                   reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size());
    EVP_MD_CTX_free(ctx);
    sig.resize(sigLen);
    return Replaced(text, "WARTOSC", base64(sig));
}

const char* const kSignedInfoHead =
    "<ds:SignedInfo>"
    "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>";

// A signature made here with libxml2 and OpenSSL alone, so that its
// references can be anything: the document's "#d1" references get their
// true digest (enveloped, canonical XML 1.0), every other the digest
// "AAAA"; SignedInfo is signed with RSA-SHA1.
std::string HandSigned(const std::string& prolog, const std::string& references, const Issued& who,
                       const std::string& keyInfoBefore = {}, const std::string& objects = {},
                       const std::string& content = "<kwota>12.50</kwota>")
{
    const std::string ds = "http://www.w3.org/2000/09/xmldsig#";
    const std::string text = prolog + "<dokument xmlns=\"urn:test\" Id=\"d1\">" + content +
                             "<ds:Signature xmlns:ds=\"" + ds + "\">" + kSignedInfoHead + references +
                             "</ds:SignedInfo><ds:SignatureValue>WARTOSC</ds:SignatureValue><ds:KeyInfo>" +
                             keyInfoBefore + "<ds:X509Data><ds:X509Certificate>" + CertificateBase64(who) +
                             "</ds:X509Certificate></ds:X509Data></ds:KeyInfo>" + objects + "</ds:Signature></dokument>";
    // A document with a DTD is refused before any digest: no digest needed.
    return SignedByHand(text,
                        {{"DIGEST-D1", !prolog.empty() ? std::string()
                                                       : "(//. | //@* | //namespace::*)[ancestor-or-self::t:dokument and "
                                                         "not(ancestor-or-self::ds:Signature)]"}},
                        who);
}

// An enveloping signature made by hand: the document in one object, a
// properties element (Id "p1") in another, as stock XAdES tools write it.
// "DIGEST-DOK" is the digest of the document element, "DIGEST-P1" that of
// the properties; `content` is the document's content, `signedContent` the
// content the digests are taken of (the same unless the document is changed
// after signing).
std::string HandSignedEnveloping(const std::string& references, const Issued& who,
                                 const std::string& content = "<kwota>12.50</kwota>",
                                 const std::string& signedContent = "<kwota>12.50</kwota>")
{
    const std::string ds = "http://www.w3.org/2000/09/xmldsig#";
    auto text = [&](const std::string& tresc) {
        return "<ds:Signature xmlns:ds=\"" + ds + "\">" + kSignedInfoHead + references +
               "</ds:SignedInfo><ds:SignatureValue>WARTOSC</ds:SignatureValue><ds:KeyInfo><ds:X509Data>"
               "<ds:X509Certificate>" + CertificateBase64(who) + "</ds:X509Certificate></ds:X509Data></ds:KeyInfo>"
               "<ds:Object><dokument xmlns=\"urn:test\">" + tresc + "</dokument></ds:Object>"
               "<ds:Object><wlasciwosci xmlns=\"urn:test\" Id=\"p1\">czas</wlasciwosci></ds:Object></ds:Signature>";
    };
    std::string signedText =
        SignedByHand(text(signedContent),
                     {{"DIGEST-DOK", "(//. | //@* | //namespace::*)[ancestor-or-self::t:dokument]"},
                      {"DIGEST-P1", "(//. | //@* | //namespace::*)[ancestor-or-self::t:wlasciwosci]"}},
                     who);
    return content == signedContent ? signedText : Replaced(signedText, signedContent, content);
}

std::string Reference(const std::string& uri, const std::string& transforms, const std::string& digest = "AAAA")
{
    return "<ds:Reference URI=\"" + uri + "\"><ds:Transforms>" + transforms +
           "</ds:Transforms><ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><ds:DigestValue>" +
           digest + "</ds:DigestValue></ds:Reference>";
}

const std::string kEnvelopedTransform =
    "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>";

} // namespace

// A verification opens nothing outside the document: references to
// addresses, files, relative paths and XPointer expressions, transforms that
// could read (XSLT, XPath), retrieval methods, manifests, XInclude, DTDs and
// external entities. A local listener sees no request, and no line of
// /etc/passwd reaches the report.
TEST_F(SecureTest, VerificationReadsNothingOutsideTheDocument)
{
    std::atomic<int> requests{0};
    LocalServer listener;
    auto answer = [&requests](const std::string&, std::string& type) {
        ++requests;
        type = "application/xml";
        return std::string("<dokument xmlns=\"urn:test\" Id=\"d1\"><kwota>12.50</kwota></dokument>");
    };
    listener.Get("/.*", answer);
    listener.Post("/.*", answer);
    listener.Start();
    const std::string u = listener.url("");
    const Issued& who = P().valid;
    const std::string own = Reference("#d1", kEnvelopedTransform, "DIGEST-D1");
    const std::string xslt =
        "<ds:Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xslt-19991116\"><xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\"><xsl:copy-of select=\"document('" +
        u + "/xslt')\"/></xsl:template></xsl:stylesheet></ds:Transform>";
    const std::string xpath =
        "<ds:Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\"><ds:XPath>count(document('" + u +
        "/xpath'))</ds:XPath></ds:Transform>";
    const std::string manifest = "<ds:Object><ds:Manifest>" + Reference(u + "/manifest", "") + "</ds:Manifest></ds:Object>";
    const std::string value = "Sygnatura jest poprawna";
    const std::string failed = "Referencje nie są poprawne";
    const std::vector<std::string> ok = {value, "Referencje są poprawne"};
    const std::vector<std::string> noDtd = {"Wystąpił błąd podczas weryfikacji",
                                           "--> Dokument z deklaracją DTD nie jest weryfikowany"};
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"own reference only", HandSigned("", own, who), ok},
        {"an address", HandSigned("", own + Reference(u + "/dane", ""), who),
         {value, failed, "Referencja \"" + u + "/dane\" nie wskazuje elementu tego dokumentu"}},
        {"a file", HandSigned("", own + Reference("file:///etc/passwd", ""), who),
         {value, failed, "Referencja \"file:///etc/passwd\" nie wskazuje elementu tego dokumentu"}},
        {"a relative path", HandSigned("", own + Reference("../../etc/passwd", ""), who),
         {value, failed, "Referencja \"../../etc/passwd\" nie wskazuje elementu tego dokumentu"}},
        {"an XPointer expression", HandSigned("", Reference("#xpointer(document('" + u + "/xp'))", ""), who),
         {value, failed, "Referencja \"#xpointer(document('" + u + "/xp'))\" nie wskazuje elementu tego dokumentu",
          "Podpis nie obejmuje czytanego elementu dokument"}},
        {"no URI at all", HandSigned("", own + "<ds:Reference><ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
                                              "<ds:DigestValue>AAAA</ds:DigestValue></ds:Reference>", who),
         {value, failed, "Referencja bez adresu w podpisie wewnątrz dokumentu nie jest przyjmowana"}},
        {"an XSLT transform", HandSigned("", Reference("#d1", kEnvelopedTransform + xslt), who),
         {value, failed, "Referencja \"#d1\" ma niedozwolone przekształcenie http://www.w3.org/TR/1999/REC-xslt-19991116",
          "Podpis nie obejmuje czytanego elementu dokument"}},
        {"an XPath transform", HandSigned("", Reference("#d1", kEnvelopedTransform + xpath), who),
         {value, failed, "Referencja \"#d1\" ma niedozwolone przekształcenie http://www.w3.org/TR/1999/REC-xpath-19991116",
          "Podpis nie obejmuje czytanego elementu dokument"}},
        {"a retrieval method", HandSigned("", own, who, "<ds:RetrievalMethod URI=\"" + u + "/klucz\"/>"), ok},
        {"a manifest", HandSigned("", own, who, "", manifest), ok},
        {"an XInclude", HandSigned("", own, who, "", "",
                                   "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"" + u + "/xi\"/>"), ok},
        {"an external DTD", HandSigned("<!DOCTYPE dokument SYSTEM \"" + u + "/dtd\">", own, who), noDtd},
        {"an external entity", HandSigned("<!DOCTYPE dokument [<!ENTITY e SYSTEM \"" + u + "/encja\">]>", own, who, "", "",
                                          "<kwota>&e;</kwota>"), noDtd},
        {"an entity of a file", HandSigned("<!DOCTYPE dokument [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>", own, who, "",
                                           "", "<kwota>&e;</kwota>"), noDtd},
        {"a parameter entity", HandSigned("<!DOCTYPE dokument [<!ENTITY % p SYSTEM \"" + u + "/p\"> %p;]>", own, who), noDtd},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto lines = WeryfikujPodpisXML(k.document, false);
        EXPECT_EQ(Verdict(lines), k.expected) << k.document;
        for (const auto& line : lines)
            EXPECT_EQ(line.find("root:"), std::string::npos) << line;
    }
    EXPECT_EQ(requests.load(), 0);
}

// A reference without a URI leaves it to the application what it covers
// (stock XAdES tools write the document's reference so): it is taken for
// the document the caller names, when the signature does not lie in it
// (the enveloping form), and checked against that document; in an enveloped
// signature, or with nothing named, it is refused.
TEST_F(SecureTest, AReferenceWithoutAUriCoversOnlyTheDocumentTheCallerNames)
{
    const Issued& who = P().valid;
    const std::string digest = "<ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>";
    const std::string bezAdresu = "<ds:Reference>" + digest + "<ds:DigestValue>DIGEST-DOK</ds:DigestValue></ds:Reference>";
    const std::string wlasciwosci =
        "<ds:Reference URI=\"#p1\">" + digest + "<ds:DigestValue>DIGEST-P1</ds:DigestValue></ds:Reference>";
    const std::string otoczony = "<ds:Reference><ds:Transforms>" + kEnvelopedTransform + "</ds:Transforms>" + digest +
                                 "<ds:DigestValue>DIGEST-D1</ds:DigestValue></ds:Reference>";
    const std::string value = "Sygnatura jest poprawna";
    const std::string failed = "Referencje nie są poprawne";
    const std::vector<std::string> ok = {value, "Referencje są poprawne"};
    struct Case {
        const char* name;
        std::string document;
        std::string read;
        std::vector<std::string> expected;
    };
    const std::string enveloping = HandSignedEnveloping(bezAdresu + wlasciwosci, who);
    const std::vector<Case> cases = {
        {"enveloping, the caller names the document", enveloping, "dokument", ok},
        {"enveloping, the document's reference alone", HandSignedEnveloping(bezAdresu, who), "dokument", ok},
        {"enveloping, nothing named", enveloping, "",
         {value, failed, "Referencja bez adresu wymaga wskazania oczekiwanego dokumentu",
          "Podpis otaczający zawiera więcej niż jeden dokument"}},
        {"enveloping, another element named", enveloping, "kwota",
         {value, failed, "Skrót referencji bez adresu nie zgadza się z elementem kwota"}},
        {"enveloping, the document changed after signing",
         HandSignedEnveloping(bezAdresu + wlasciwosci, who, "<kwota>99.99</kwota>"), "dokument",
         {value, failed, "Skrót referencji bez adresu nie zgadza się z elementem dokument"}},
        {"enveloping, the properties changed after signing", Replaced(enveloping, ">czas<", ">inny czas<"), "dokument",
         {value, failed, "Skrót referencji \"#p1\" nie zgadza się"}},
        {"enveloped, the caller names the document", HandSigned("", otoczony, who), "dokument",
         {value, failed, "Referencja bez adresu w podpisie wewnątrz dokumentu nie jest przyjmowana",
          "Podpis nie obejmuje czytanego elementu dokument"}},
        {"enveloped, nothing named", HandSigned("", otoczony, who), "",
         {value, failed, "Referencja bez adresu w podpisie wewnątrz dokumentu nie jest przyjmowana",
          "Podpis nie obejmuje czytanego elementu dokument"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Verdict(WeryfikujPodpisXML(k.document, false, k.read)), k.expected) << k.document;
    }
}
