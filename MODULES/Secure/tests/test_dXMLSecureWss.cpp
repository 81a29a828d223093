// The SOAP envelope signed in the WS-Security form, checked by xmlsec1 itself:
// the signature over the body and the call context, and an unreadable
// certificate that keeps the envelope as it was.
#include "support/XmlSecureTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::testing;
using namespace qel::testing::xmlpodpis;

namespace {

// --- WS-Security ------------------------------------------------------------------------

const std::string kEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\r"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"urn:p1\">\n\r"
    "<soapenv:Header>\n\r"
    "<ws:kontekstWywolania><ws:atrybut>Łódź</ws:atrybut></ws:kontekstWywolania>\n\r"
    "</soapenv:Header>\n\r"
    "<soapenv:Body><ws:zapisPakietuRecept><ws:dane>zażółć</ws:dane></ws:zapisPakietuRecept></soapenv:Body>\n\r"
    "</soapenv:Envelope>\n\r";

// Each table row goes through the same path: PodpiszWSS signs the envelope, WynikPodpisu hands
// back the result, string checks look at its structure, and xmlsec1 then recomputes the digests
// and the signature. The string checks catch a wrong layout that would still verify, such as a
// context element left out of the signature.
TEST_F(SecureTest, WssEnvelopesVerifyWithXmlsec)
{
    const std::string cert = P().valid.pemBundle(kPass);
    // xmlsec1 gets the certificate alone, while PodpiszWSS gets the bundle that kPass opens, so
    // verification rests on the public key.
    const std::string certFile = work_.file("cert.pem", P().valid.certPem());
    const std::string noHeader =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><a>1</a></soapenv:Body></soapenv:Envelope>";
    std::string withSecurity = kEnvelope;
    // 16 is the length of "<soapenv:Header>", and a replaced length of 0 makes this a pure
    // insertion, so the Security element becomes the first child of the header.
    withSecurity.replace(withSecurity.find("<soapenv:Header>") + 16, 0,
                         "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
                         "oasis-200401-wss-wssecurity-secext-1.0.xsd\"><wsse:Znacznik>x</wsse:Znacznik></wsse:Security>");
    struct Case {
        const char* name;
        std::string envelope;
        std::string reference;
        // Expected number of signed references: the body counts for one, and the element named in
        // reference adds a second when the envelope has it. An empty name, an unknown name or an
        // envelope without a header leaves 1, and signing still succeeds.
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
        // The space after the name keeps longer element names with the same beginning out of the
        // count.
        EXPECT_EQ(Count(out, "<ds:Reference "), k.references);
        EXPECT_EQ(Count(out, "<wsse:BinarySecurityToken"), 1);
        // For the row that already has a Security header, a count of 1 means the signature went
        // into that header and no second one was added.
        EXPECT_EQ(Count(out, "</wsse:Security>"), 1);
        EXPECT_NE(out.find("ValueType=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3\""),
                  std::string::npos);
        EXPECT_EQ(AttrOf(out, "ds:CanonicalizationMethod", "Algorithm"), "http://www.w3.org/2001/10/xml-exc-c14n#");
        EXPECT_EQ(AttrOf(out, "ds:SignatureMethod", "Algorithm"), "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
        const std::string tokenId = AttrOf(out, "wsse:BinarySecurityToken", "wsu:Id");
        // The key info must point at the embedded token by its wsu:Id; without this match a
        // receiver can't find the certificate that belongs to the signature.
        EXPECT_EQ(AttrOf(out, "wsse:Reference", "URI"), "#" + tokenId);
        // kEnvelope ends its lines with "\n\r", so the carriage returns have to go during signing.
        // An XML parser turns a literal one into a line feed, and text hashed with it would no
        // longer match its digest.
        EXPECT_EQ(out.find('\r'), std::string::npos);
        if (k.envelope == kEnvelope) {
            EXPECT_NE(out.find("Łódź"), std::string::npos);
        }
        std::string tool;
        // Without a DTD xmlsec1 doesn't know which attributes are identifiers, so Id is declared
        // for both elements that a reference may point to. The same options serve the rows where
        // just the body is signed.
        const int rc = RunCommand("xmlsec1 --verify --pubkey-cert-pem " + certFile +
                               " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body --id-attr:Id urn:p1:kontekstWywolania " +
                               work_.file("env.xml", out),
                           &tool);
        EXPECT_EQ(rc, 0) << tool << out;
    }
}

// Two ways to fail on the certificate: a good bundle with a wrong password, then the right
// password with PKCS#12 data, which PodpiszWSS refuses.
TEST_F(SecureTest, WssWithUnreadableCertificateKeepsTheEnvelope)
{
    EXPECT_FALSE(PodpiszWSS(kEnvelope, P().valid.pemBundle(kPass), "złe", "kontekstWywolania"));
    EXPECT_EQ(BladPodpisu().rfind("Błąd odczytu certyfikatu : ", 0), 0u) << BladPodpisu();
    // Longer than the bare prefix means that a reason follows it.
    EXPECT_GT(BladPodpisu().size(), std::string("Błąd odczytu certyfikatu : ").size());
    // The error text must not repeat the password that was tried.
    EXPECT_EQ(BladPodpisu().find("złe"), std::string::npos);
    // After a failure the result is the input byte for byte, with the "\n\r" line ends that a
    // successful signing removes.
    EXPECT_EQ(WynikPodpisu(), kEnvelope);
    EXPECT_FALSE(PodpiszWSS(kEnvelope, P().valid.pkcs12(kPass), kPass, ""));
    EXPECT_EQ(BladPodpisu().rfind("Błąd odczytu certyfikatu : ", 0), 0u) << BladPodpisu();
}

} // namespace
