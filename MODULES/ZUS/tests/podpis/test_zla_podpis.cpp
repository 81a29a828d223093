// The signature an e-ZLA document carries: a certificate built through the
// binding, signed by the signing service with the switches of the sick-leave
// screen's sign step and a certificate of a test PKI made at run time, then
// checked by xmlsec1, against the published XML-Signature and XAdES schemas
// and through the binding's view.
#include "QelErrors.h"
#include "ZUS_ZLA_2021.h"
#include "dXMLSecure.h"
#include "support/SigningFixture.h"
#include "support/XmlSchemaCheck.h"
#include "zla_podpis_support.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <cstdarg>
#include <cstdio>
#include <typeinfo>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
using namespace qel;
using namespace qel::ZUS_ZLA_2021;
using namespace qel::testing;
using namespace zlapodpis;

const char* const kKedNs = "http://www.zus.pl/2015/KED_ZLA_1.1";
// LiczbaPodpisow compares with this namespace and not with the "ds" prefix, so a signature written
// with another prefix is counted too.
const char* const kDsNs = "http://www.w3.org/2000/09/xmldsig#";
// The unsigned certificate as the builder leaves it: namespaces on the root,
// no "Signature".
std::string NiepodpisanyDokument() {
    TXMLDocument doc;
    auto* root = NowyDokument(doc);
    root->DeclareNamespace("", kKedNs);
    // The "ds" prefix is declared before signing, so the declaration is part of the content that
    // the document reference digests.
    root->DeclareNamespace("ds", kDsNs);
    root->SetAttribute("wersja_schematu", "1.1");
    auto* z = root->GetZUSZLA();
    z->SetAttribute("id_dokumentu", "0");
    z->GetI()->GetP1()->SetP1("ZA");
    z->GetI()->GetP1()->SetP2("1000001");
    z->GetI()->SetP2("ORYGINAŁ");
    z->GetII()->AddChild("p1")->SetText("02270803628");
    z->GetII()->SetP2("JAN");
    z->GetII()->SetP3("KOWALSKI");
    z->GetIV()->GetP1()->SetP1("2026-12-14");
    z->GetIV()->GetP1()->SetP2("2026-12-20");
    z->GetVII()->SetP1("1234567");
    z->GetVII()->SetP2("ANNA");
    z->GetVII()->SetP3("NOWAK");
    z->SetInformacja("Zaświadczenie lekarskie");
    return TekstDokumentu(doc);
}

// Counts the signatures at any depth by walking the tree with an explicit stack. A text that does
// not parse gives -1, which matches neither the 0 nor the 1 the tests expect.
int LiczbaPodpisow(const std::string& xml) {
    xmlDocPtr d = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!d) return -1;
    int n = 0;
    std::vector<xmlNodePtr> stack{xmlDocGetRootElement(d)};
    while (!stack.empty()) {
        xmlNodePtr e = stack.back();
        stack.pop_back();
        // An element without a namespace has a null ns, so that test must come before href is
        // read.
        if (e->ns && std::string(reinterpret_cast<const char*>(e->ns->href)) == kDsNs &&
            std::string(reinterpret_cast<const char*>(e->name)) == "Signature")
            ++n;
        // Only elements are pushed; the text nodes of the layout are passed over.
        for (xmlNodePtr c = e->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
    }
    xmlFreeDoc(d);
    return n;
}

// The "Signature" element of a signed text validated on its own against the
// published XML-Signature core schema and XAdES 1.3.2 (the qualifying
// properties inside "Object" are checked as the schema's lax wildcard does).
std::string BledySchematuPodpisu(const std::string& signedText) {
    // The schema is compiled on the first call and then kept for the whole run, because the
    // function-local static outlives the lambda that fills it.
    static const test::XmlSchemaCheck& schema = []() -> const test::XmlSchemaCheck& {
        static test::XmlSchemaCheck s;
        const std::filesystem::path dir = std::filesystem::path(QEL_SCHEMAS_DIR) / "xades";
        // The wrapper declares nothing of its own. It only imports the two schemas, so that one
        // compiled schema knows both namespaces when the signature and its qualifying properties
        // are checked.
        const std::string wrapper =
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:qel:test:podpis\">"
            "<xs:import namespace=\"http://www.w3.org/2000/09/xmldsig#\" schemaLocation=\"" +
            (dir / "xmldsig-core-schema.xsd").string() +
            "\"/><xs:import namespace=\"http://uri.etsi.org/01903/v1.3.2#\" schemaLocation=\"" +
            (dir / "XAdES01903v132-201601.xsd").string() + "\"/></xs:schema>";
        s.CompileText(wrapper);
        return s;
    }();
    xmlDocPtr d = xmlReadMemory(signedText.data(), static_cast<int>(signedText.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!d) return "not well-formed";
    xmlNodePtr sig = nullptr;
    // Only direct children of the root are looked at, so a signature nested deeper is reported as
    // "no Signature". Were there several, the last would be checked.
    for (xmlNodePtr c = xmlDocGetRootElement(d)->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == "Signature") sig = c;
    std::string errors;
    if (!sig) {
        errors = "no Signature";
    } else {
        // This must run before xmlFreeDoc, since sig points into the document's tree. An empty
        // result means no problems.
        errors = test::JoinedProblems(schema.ProblemsOfElement(sig));
    }
    xmlFreeDoc(d);
    return errors;
}

// Every line of a laid-out base64 value, without the indentation.
std::vector<std::string> Wiersze(const std::string& value) {
    std::vector<std::string> out;
    std::istringstream in(value);
    for (std::string line; std::getline(in, line);) {
        // Leading tabs, carriage returns and spaces are cut off and blank lines are left out:
        // "\n\tAB\n\tCD\n" gives "AB" and "CD".
        const auto first = line.find_first_not_of("\t\r ");
        if (first != std::string::npos) out.push_back(line.substr(first));
    }
    return out;
}

class ZlaPodpis : public ::testing::Test {
protected:
    // The settings and the loaded certificate are reached through free functions and not held by
    // the fixture, so each test starts by resetting them.
    void SetUp() override {
        P();
        ZapomnijCert();
        // The reset has to come before the store folder is set, as it would otherwise wipe it out
        // again.
        Ustawienia() = UstawieniaPodpisu{};
        Ustawienia().magazyn.katalogCertyfikatow = store_.path().string();
        caFile_ = work_.file("ca.pem", P().ca.certPem());
        // The signer's certificate is loaded last, with the settings and the store folder already
        // in place. The same signer is compared with the signature's certificate later.
        WczytajCert(P().lekarz.pemBundle(kPass), kPass);
    }
    // The certificate is forgotten so that it does not stay loaded for whatever test runs next.
    void TearDown() override { ZapomnijCert(); }

    // Returns the outcome of the xmlsec1 command, 0 for a signature that verifies. Only the test
    // CA is named as trusted, so the signer's certificate has to chain to it. The error stream is
    // joined to the output so that a failure can be printed with its reason.
    int XmlSec1(const std::string& signedText, std::string* out) {
        const std::string file = work_.file("podpisany.xml", signedText);
        return RunCommand("xmlsec1 --verify --trusted-pem " + caFile_ + " " + file + " 2>&1", out);
    }

    TempDir store_, work_;
    std::string caFile_;
};

TEST_F(ZlaPodpis, TheSignedCertificateHasTheFormZusExpects) {
    const std::string unsigned_ = NiepodpisanyDokument();
    // With no signature at the start, whatever is found later was put there by the signing call.
    ASSERT_EQ(LiczbaPodpisow(unsigned_), 0);
    std::vector<std::string> wyniki;
    ASSERT_TRUE(PodpiszXMLWiele({unsigned_}, wyniki, OpcjeZwolnienia())) << BladPodpisu();
    // An assertion and not an expectation, since the next line indexes the result.
    ASSERT_EQ(wyniki.size(), 1u);
    const std::string& signedText = wyniki[0];

    std::string out;
    EXPECT_EQ(XmlSec1(signedText, &out), 0) << out << signedText;
    EXPECT_EQ(BledySchematuPodpisu(signedText), "");

    TXMLDocument doc;
    auto* root = WczytajDokument(doc, signedText);
    // "Signature" is the last child element of "KEDU", after "ZUSZLA".
    const std::vector<TXMLNode*> children = root->ChildElements();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->LocalName(), "ZUSZLA");
    // The children come back as base pointers; the cast succeeds only if the binding gave the
    // signature its typed class.
    auto* sig = dynamic_cast<TXMLSignatureType_ds*>(children[1]);
    ASSERT_NE(sig, nullptr);
    // The getter must return the node already in the tree, not a second one.
    EXPECT_EQ(root->GetSignature(), sig);

    auto* si = sig->GetSignedInfo();
    EXPECT_EQ(si->GetCanonicalizationMethod()->GetAlgorithm(), "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    EXPECT_EQ(si->GetSignatureMethod()->GetAlgorithm(), "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    // One reference covers the document and the other the signed properties; their order is
    // checked too.
    ASSERT_EQ(si->GetReference()->Count(), 2);
    auto* dokument = si->GetReference()->Items(0);
    // In XML-Signature an empty URI means the whole document that holds the signature, which is
    // not the same as leaving the URI out. Presence is therefore asserted before the value is
    // compared.
    ASSERT_TRUE(dokument->HasAttribute("URI"));
    EXPECT_EQ(dokument->GetURI(), "");
    ASSERT_EQ(dokument->GetTransforms()->Count(), 1);
    // This transform takes the signature itself out of the digested content. Without it the digest
    // would have to cover its own value, and could not be verified once the signature is inserted.
    auto* koperta = dokument->GetTransforms()->Items(0);
    EXPECT_EQ(koperta->GetAlgorithm(), "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
    EXPECT_EQ(koperta->Count(), 0);
    EXPECT_EQ(dokument->GetDigestMethod()->GetAlgorithm(), "http://www.w3.org/2000/09/xmldsig#sha1");
    auto* wlasciwosci = si->GetReference()->Items(1);
    // The type URI carries no schema version, unlike the namespace of the qualifying properties
    // checked further down.
    EXPECT_EQ(wlasciwosci->GetType(), "http://uri.etsi.org/01903#SignedProperties");
    EXPECT_TRUE(wlasciwosci->HasAttribute("URI"));
    // Searching backwards from position 0 is a starts-with test: the reference must point to an
    // element of this same document.
    EXPECT_EQ(wlasciwosci->GetURI().rfind('#', 0), 0u);

    auto* ki = sig->GetKeyInfo();
    // The key information is expected to hold the certificate and the key value and nothing more;
    // the counts of 0 fix the absence of the other forms.
    EXPECT_EQ(ki->GetKeyName()->Count(), 0);
    ASSERT_EQ(ki->GetX509Data()->Count(), 1);
    auto* x509 = ki->GetX509Data()->Items(0);
    ASSERT_EQ(x509->GetX509Certificate()->Count(), 1);
    EXPECT_EQ(x509->GetX509IssuerSerial()->Count(), 0);
    EXPECT_EQ(x509->GetX509SubjectName()->Count(), 0);
    EXPECT_EQ(x509->GetX509SKI()->Count(), 0);
    EXPECT_EQ(x509->GetX509CRL()->Count(), 0);
    ASSERT_EQ(ki->GetKeyValue()->Count(), 1);
    auto* kv = ki->GetKeyValue()->Items(0);
    ASSERT_TRUE(kv->HasChildElement("RSAKeyValue"));
    EXPECT_FALSE(kv->HasChildElement("DSAKeyValue"));
    auto* rsa = kv->GetRSAKeyValue();

    // The certificate's base64 is the signer's, in lines of at most 64
    // characters, read back with the breaks and tabs of the layout.
    const std::string cert = x509->GetX509Certificate()->Items(0);
    std::string joined;
    for (const std::string& line : Wiersze(cert)) {
        EXPECT_LE(line.size(), 64u) << line;
        joined += line;
    }
    const std::string der = P().lekarz.certDer();
    // Base64 turns each started group of three bytes into four characters: 10 bytes need 4 * (12 /
    // 3) = 16. EVP_EncodeBlock writes no line breaks but adds a zero at the end, which falls on
    // the string's own terminator.
    std::string b64(4 * ((der.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), reinterpret_cast<const unsigned char*>(der.data()),
                    static_cast<int>(der.size()));
    EXPECT_EQ(joined, b64);
    // A single line would make the check of the breaks meaningless, so the value must really be
    // wrapped.
    EXPECT_GT(Wiersze(cert).size(), 1u);
    EXPECT_NE(cert.find("\n\t"), std::string::npos);
    // The value as read must occur literally in the text, which shows that the binding does not
    // normalise its white space.
    EXPECT_NE(signedText.find(cert), std::string::npos);
    for (const std::string& value : {rsa->GetModulus(), sig->GetSignatureValue()->Text()}) {
        // Without this an empty value would pass, as the loop below would have nothing to check.
        ASSERT_FALSE(Wiersze(value).empty());
        for (const std::string& line : Wiersze(value)) EXPECT_LE(line.size(), 64u) << line;
        EXPECT_NE(signedText.find(value), std::string::npos);
    }
    EXPECT_EQ(rsa->GetExponent(), "AQAB");
    // Elements start on new lines indented with tabs.
    EXPECT_NE(signedText.find("\n\t<ds:SignedInfo"), std::string::npos) << signedText;

    // The qualifying properties: one "Object", its content generic nodes.
    ASSERT_EQ(sig->GetObject()->Count(), 1);
    const std::vector<TXMLNode*> inObject = sig->GetObject()->Items(0)->ChildElements();
    ASSERT_EQ(inObject.size(), 1u);
    EXPECT_EQ(inObject[0]->LocalName(), "QualifyingProperties");
    EXPECT_EQ(inObject[0]->NamespaceURI(), "http://uri.etsi.org/01903/v1.3.2#");
    EXPECT_EQ(inObject[0]->Prefix(), "xades");
    // typeid of the dereferenced pointer gives the dynamic type, so this holds only for TXMLNode
    // itself and not for a class derived from it.
    EXPECT_EQ(typeid(*inObject[0]), typeid(TXMLNode));
}

// The same text twice in one batch must give two separate results, and the second batch must not
// see signatures from the first, since the input is constant.
TEST_F(ZlaPodpis, SigningTheSameUnsignedTextAgainGivesOneSignatureEachTime) {
    // The original and the copy of a certificate in one batch, then the same
    // batch again: always signed from the unsigned texts.
    const std::string unsigned_ = NiepodpisanyDokument();
    std::vector<std::string> first, second;
    ASSERT_TRUE(PodpiszXMLWiele({unsigned_, unsigned_}, first, OpcjeZwolnienia())) << BladPodpisu();
    ASSERT_TRUE(PodpiszXMLWiele({unsigned_, unsigned_}, second, OpcjeZwolnienia())) << BladPodpisu();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (const auto* batch : {&first, &second})
        for (const std::string& text : *batch) {
            EXPECT_EQ(LiczbaPodpisow(text), 1);
            std::string out;
            EXPECT_EQ(XmlSec1(text, &out), 0) << out;
        }
}

TEST_F(ZlaPodpis, NoCertificateReachesTheCallerWithTheServicesText) {
    // SetUp has loaded the signer, so it must be forgotten first to leave the service without a
    // certificate.
    ZapomnijCert();
    std::vector<std::string> wyniki;
    EXPECT_FALSE(PodpiszXMLWiele({NiepodpisanyDokument()}, wyniki, OpcjeZwolnienia()));
    // The message is compared word for word, so changing the service's wording breaks this test.
    EXPECT_EQ(BladPodpisu(), "Brak ważnego certyfikatu w systemie");
}

} // namespace
