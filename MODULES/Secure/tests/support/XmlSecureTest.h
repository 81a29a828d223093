#pragma once
// The signing service's tests against xmlsec1 itself: the test PKI of the
// whole program, the documents signed, and the fixture that points the
// service at the program's own certificate store, CA folder, time-stamping
// server, report and certificate choice.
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

namespace qel::testing::xmlpodpis {

inline const std::string kPass = "Tajne#Haslo1";
inline const std::string kDoc =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dokument xmlns=\"urn:test\">\r\n  <pacjent>Zażółć Gęślą</pacjent>\r\n"
    "  <kwota>12.50</kwota>\r\n</dokument>\r\n";
inline const std::string kDocWithId = "<ClinicalDocument xmlns=\"urn:hl7-org:v3\" Id=\"dok-1\"><title>Recepta</title></ClinicalDocument>";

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

inline Pki& P()
{
    static Pki pki;
    return pki;
}

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// The value of the first attribute `attr` of element `element` in the text.
inline std::string AttrOf(const std::string& text, const std::string& element, const std::string& attr)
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
inline bool TimeStampCoversSignatureValue(const std::string& text, const EVP_MD* md)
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

inline std::string EnvelopeForKeys()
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

} // namespace qel::testing::xmlpodpis
