// The signing service's verification report against xmlsec1 itself: the
// report table, what a signature covers (every switch, wrapped and
// duplicated elements), and a verification that reads nothing outside the
// document.
#include "support/XmlSecureTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::testing;
using namespace qel::testing::xmlpodpis;

namespace {

// --- the verification report ------------------------------------------------------------

TEST_F(SecureTest, TheReportTable)
{
    // Building a case loads its certificate and key into the signing service first, so the
    // service's current key changes with each call. The texts in the table below are finished
    // strings and don't depend on which key is loaded by the time they are verified.
    auto signWith = [&](const Issued& who, bool chain) {
        std::string data = who.keyPem(kPass) + who.certPem();
        WczytajCert(data, kPass);
        OpcjePodpisu o;
        o.AxAdES = true;
        o.AIncludeSubject = true;
        // EXPECT rather than ASSERT, because a fatal assertion returns void and can't stand in a
        // lambda that returns a string. A failed signing is recorded with its error text and the
        // case goes on with whatever the service holds as its result.
        EXPECT_TRUE(PodpiszXML(kDoc, o)) << BladPodpisu();
        (void)chain;
        return WynikPodpisu();
    };
    // Pins the first three report lines (title, rule, blank) and the start of the fourth in the
    // shown text; the loop checks the same start again through the indexes 0 and 3.
    const std::string head = "CERTYFIKAT\n----------\n\nWystawca : ";
    struct Case {
        const char* name;
        std::string signedText;
        std::vector<std::string> expected;   // lines after the header
    };
    // The amount is swapped for one of the same length after signing. SignedInfo stays as it was,
    // so the signature value still checks and the digest of the content is what fails: hence
    // "Sygnatura jest poprawna" followed by "Referencje nie są poprawne".
    std::string changed = signWith(P().valid, false);
    changed.replace(changed.find("12.50"), 5, "99.99");
    // Certificate trouble adds a line between the signature line and the references line and
    // leaves both of them positive. A clean certificate adds no line, so "trusted" and "good
    // (OCSP)" expect just two.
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
        // The header takes the indexes 0 to 8 and the verdict starts at 9. This must stop the test
        // when it fails, since the fixed indexes and begin() + 9 below would otherwise run past
        // the end of a shorter report.
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(lines[0], "CERTYFIKAT");
        EXPECT_EQ(lines[3].rfind("Wystawca : ", 0), 0u);
        // The prefix alone would pass the check above, so the line must also be longer than its
        // label: an issuer was really printed.
        EXPECT_NE(lines[3].size(), std::string("Wystawca : ").size()) << k.signedText;
        EXPECT_EQ(lines[4].rfind("Właściciel : ", 0), 0u);
        EXPECT_EQ(lines[6], "WERYFIKACJA");
        EXPECT_EQ(lines[7], "-----------");
        // The whole tail is compared, not searched, so an extra line, a missing one or a changed
        // order fails the case.
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()), k.expected) << shownText_;
        EXPECT_EQ(shownText_.rfind(head, 0), 0u);
    }
    // The signature value itself changed: the key does not check.
    std::string badValue = signWith(P().valid, false);
    // The opening tag has 19 characters, so an offset of 20 lands on the second character after
    // it, well away from any padding at the end of the base64 text.
    const auto v = badValue.find("<ds:SignatureValue>") + 20;
    // The choice between two letters guarantees a real change: an 'A' becomes 'B' and anything
    // else becomes 'A'. Both are base64 letters, so the value still decodes and is simply the
    // wrong number.
    badValue[v] = badValue[v] == 'A' ? 'B' : 'A';
    const auto lines = WeryfikujPodpisXML(badValue, false);
    EXPECT_TRUE(Contains(lines, "W sygnaturze brak poprawnego klucza publicznego"));
    EXPECT_FALSE(Contains(lines, "Sygnatura jest poprawna"));

    // A document without a signature gives a two-line error report and no certificate header.
    const auto unsigned_ = WeryfikujPodpisXML(kDoc, true);
    EXPECT_EQ(unsigned_, (std::vector<std::string>{"Wystąpił błąd podczas weryfikacji", "--> Brak podpisu w danych XML"}));
}


// --- what a signature covers --------------------------------------------------------------

// The lines of the report after its header.
std::vector<std::string> Verdict(const std::vector<std::string>& lines)
{
    // An error report doesn't begin with "CERTYFIKAT" and comes back whole, so the tables can list
    // its lines just like a verdict. A report of exactly nine lines gives an empty verdict.
    if (lines.size() >= 9 && lines[0] == "CERTYFIKAT")
        return std::vector<std::string>(lines.begin() + 9, lines.end());
    return lines;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    // Replaces the first occurrence only. When the text isn't there, the result is a short marker
    // naming it instead of the unchanged input; otherwise a test that meant to tamper with a
    // document would go on with the genuine one.
    const auto p = text.find(what);
    if (p == std::string::npos)
        return "<brak " + what + ">";
    return text.replace(p, what.size(), with);
}

std::string OptionsText(const OpcjePodpisu& o)
{
    // One character for each switch, in the order of the bits in the loop below, with "-" for a
    // switch that is off. For bits = 18 (2 + 16) the trace reads "-X--S---".
    return std::string(o.ATimeStamp ? "T" : "-") + (o.AxAdES ? "X" : "-") + (o.AEnveloping ? "E" : "-") +
           (o.AIncludeKeyValue ? "K" : "-") + (o.AIncludeSubject ? "S" : "-") + (o.AFileName.empty() ? "-" : "F") +
           (o.ATransformEnveloped ? "V" : "-") + (o.ASHA2 ? "2" : "-");
}

// Every combination of the switches a caller can pass, each over a document
// with or one without an Id: the signature checks, and changing the signed text
// breaks it for this verifier and for xmlsec1; the one combination that
// could only sign nothing (enveloping with the enveloped-signature
// transform) is refused, by the single and by the batch routine.
TEST_F(SecureTest, ChangingTheSignedTextBreaksEverySignatureTheSwitchesMake)
{
    // The time server object is declared outside the loop because half of the combinations ask for
    // a timestamp; it has to live until the last of them is signed.
    FakeTsa tsa(P().tsa);
    tsaUrl_ = tsa.url();
    const std::string refused =
        "Podpis otaczający nie może mieć transformacji enveloped-signature: nie obejmowałby podpisywanych danych";
    const std::string plik = (work_.path() / "kombinacja.xml").string();
    // `original` is the piece of signed text that gets swapped for `changed`, and `root` is the
    // element name xmlsec1 needs in order to treat its Id attribute as an ID.
    struct Doc {
        std::string text, original, changed, root;
    } docs[] = {{kDocWithId, "Recepta", "Fałszywka", "ClinicalDocument"}, {kDoc, "12.50", "99.99", "dokument"}};
    WczytajCert(P().valid.pemBundle(kPass), kPass);
    int signedCount = 0;
    // The document is picked by the parity of the set bits: 0 takes the first, 1 and 2 the second,
    // 3 the first again. Flipping any other switch changes the parity, so each setting of a switch
    // is tried with both documents without doubling the number of signatures.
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
            // The same path serves every round. Without the removal, a file written by an earlier
            // combination would make the check for a refused one fail.
            std::filesystem::remove(plik);
            const bool ok = PodpiszXML(doc.text, o);
            // A refusal must leave nothing half done: the error text is set, the result is the
            // input document unchanged, and no output file appears even when a file name was
            // given.
            if (o.AEnveloping && o.ATransformEnveloped) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(BladPodpisu(), refused);
                EXPECT_EQ(WynikPodpisu(), doc.text);
                EXPECT_FALSE(std::filesystem::exists(plik));
                continue;
            }
            // Fatal on purpose, as the steps below need a signed text to tamper with.
            ASSERT_TRUE(ok) << BladPodpisu();
            ++signedCount;
            const std::string out = WynikPodpisu();
            // The untouched output is verified first. Only then does the failure of the changed
            // text show that the change caused it, and not a signature that was broken from the
            // start.
            EXPECT_EQ(Verdict(WeryfikujPodpisXML(out, false)),
                      (std::vector<std::string>{"Sygnatura jest poprawna", "Referencje są poprawne"}));
            // The swap takes the first occurrence in the signed output. If the signed text didn't
            // carry the original words in plain form, the marker from Replaced would reach the
            // verifier and the expected verdict would not match.
            const std::string changed = Replaced(out, doc.original, doc.changed);
            EXPECT_EQ(Verdict(WeryfikujPodpisXML(changed, false)),
                      (std::vector<std::string>{"Sygnatura jest poprawna", "Referencje nie są poprawne"}));
            std::string tool;
            EXPECT_NE(XmlSec1Verify(changed, "--id-attr:Id " + doc.root, &tool), 0) << tool << changed;
        }
    }
    // Guards against a loop that refuses too much or too little. With enveloping and the enveloped
    // transform both on, six switches remain free, so 2^6 = 64 combinations are refused and 192
    // must have been signed.
    EXPECT_EQ(signedCount, 256 - 64);

    std::vector<std::string> wyniki;
    OpcjePodpisu o;
    o.AxAdES = true;
    o.AEnveloping = true;
    o.ATransformEnveloped = true;
    // The batch routine refuses before it hands out anything: two documents go in and the result
    // list stays empty, rather than holding the ones done so far.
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
    // Default options put the signature inside the document. The pieces cut out below rely on that
    // shape.
    ASSERT_TRUE(PodpiszXML(kDocWithId, OpcjePodpisu{}));
    const std::string genuine = WynikPodpisu();
    OpcjePodpisu enveloping;
    enveloping.AxAdES = true;
    enveloping.AEnveloping = true;
    ASSERT_TRUE(PodpiszXML(kDoc, enveloping));
    const std::string genuineEnveloping = WynikPodpisu();

    // Drops exactly one character, which relies on the service ending its output with a line feed;
    // without that the cut would take the closing ">" of the root.
    const std::string inner = genuine.substr(0, genuine.size() - 1);   // without the final LF
    // The search text has no ">" because the tag carries a namespace declaration. SignatureMethod
    // and SignatureValue begin the same way but lie inside the signature, so the first hit is the
    // outer element.
    const auto s0 = inner.find("<ds:Signature");
    // Here the ">" matters: with it the search passes over "</ds:SignatureValue>" and finds the
    // end of the signature itself. s1 points just past that tag.
    const auto s1 = inner.find("</ds:Signature>") + std::string("</ds:Signature>").size();
    const std::string signature = inner.substr(s0, s1 - s0);
    // The signed element as it was apart from its signature, with its Id kept. It can be placed
    // next to the signature or inside it while "#dok-1" still finds it.
    const std::string unsignedRoot = inner.substr(0, s0) + inner.substr(s1);
    const std::string ns = " xmlns=\"urn:hl7-org:v3\"";
    const std::string forgedTitle = "<title>Fałszywka</title>";
    // The object goes in just before the closing tag, after SignedInfo and the signature value.
    // Neither is touched, so the signature value goes on checking.
    const std::string signatureWithObject =
        Replaced(signature, "</ds:Signature>", "<ds:Object>" + unsignedRoot + "</ds:Object></ds:Signature>");
    // A second object in an enveloping signature. No reference points to it, so it must not pass
    // for the signed content.
    const std::string secondDocument = "<ds:Object><dokument xmlns=\"urn:test\"><kwota>0.01</kwota></dokument></ds:Object>";

    const std::vector<std::string> ok = {"Sygnatura jest poprawna", "Referencje są poprawne"};
    const std::string failed = "Referencje nie są poprawne";
    // Expected in the failing cases too. Moving elements around leaves SignedInfo alone, so a
    // caller who looked at this line alone would accept a wrapped document; the references line is
    // the one that tells.
    const std::string value = "Sygnatura jest poprawna";
    struct Case {
        const char* name;
        std::string document;
        std::string read;   // the element the caller reads
        std::vector<std::string> expected;
    };
    // The reasons follow the failed line in a fixed order: first what is wrong with a reference,
    // then whether the element being read is covered. A forged root that repeats Id "dok-1" gives
    // both, while a forged root without an Id gives the second alone, because the reference still
    // finds its single target.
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
        // The third argument names the element the caller means to read, and the verdict depends
        // on it: the same genuine document passes for "title" and fails for "pacjent", which it
        // doesn't contain.
        EXPECT_EQ(Verdict(WeryfikujPodpisXML(k.document, false, k.read)), k.expected) << k.document;
    }
}

std::string CertificateBase64(const Issued& who)
{
    std::string der = who.certDer();
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock writes a
    // terminating zero after them, hence the + 1. For 1000 bytes that is 4 * 334 + 1 = 1337; the
    // call returns 1336, and the resize drops the zero.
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
    // A text that doesn't parse gives a marker instead of a signature, so the case fails with
    // something readable in its message.
    if (doc == nullptr)
        return "<niepoprawny>";
    // Captures `doc` by reference, which matters: the variable is later pointed at a second parse,
    // and the same lambda then works on that one. It must not be called between the free and the
    // new parse.
    auto c14n = [&](const std::string& xpath) {
        if (xpath.empty())
            return std::string();
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
        // XPath 1.0 has no default namespace, so an element written without a prefix under
        // xmlns="urn:test" can be matched only through a registered prefix such as "t".
        xmlXPathRegisterNs(ctx, BAD_CAST "ds", BAD_CAST ds.c_str());
        xmlXPathRegisterNs(ctx, BAD_CAST "t", BAD_CAST "urn:test");
        xmlXPathObjectPtr nodes = xmlXPathEvalExpression(BAD_CAST xpath.c_str(), ctx);
        xmlChar* out = nullptr;
        // With a node set given, canonicalisation writes just the nodes in it. The expressions
        // therefore join elements and text with //@* and //namespace::*; without those two parts
        // attributes and namespace declarations would be missing and the digest would differ. The
        // 0 leaves comments out.
        const int n = xmlC14NDocDumpMemory(doc, nodes->nodesetval, XML_C14N_1_0, nullptr, 0, &out);
        std::string result(reinterpret_cast<char*>(out), static_cast<std::size_t>(n > 0 ? n : 0));
        xmlFree(out);
        // The node set points into the document, so it is freed while the document still exists;
        // the bytes were copied into `result` before that.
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
    // All digests are taken before any placeholder is replaced. That is sound because the
    // placeholders sit in SignedInfo, which none of the covered node sets includes, so filling
    // them in can't change what was digested.
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [placeholder, xpath] : digests) {
        const std::string covered = c14n(xpath);
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int mdLen = 0;
        EVP_Digest(covered.data(), covered.size(), md, &mdLen, EVP_sha1(), nullptr);
        // A SHA-1 digest has 20 bytes, so each value becomes 28 base64 characters.
        values.emplace_back(placeholder, base64(std::string(reinterpret_cast<char*>(md), mdLen)));
    }
    xmlFreeDoc(doc);
    // Replaces every occurrence. The inner loop ends because each placeholder contains "-", a
    // character standard base64 doesn't have, so an inserted digest can't bring the placeholder
    // back.
    for (const auto& [placeholder, digest] : values)
        for (std::size_t p = text.find(placeholder); p != std::string::npos; p = text.find(placeholder))
            text.replace(p, placeholder.size(), digest);
    // SignedInfo now holds the real digests, so the text has to be parsed again. Signing the first
    // tree would sign the placeholders.
    doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "d.xml", nullptr, XML_PARSE_NONET);
    // SignedInfo is canonicalised in its place in the document and not as a cut-out string.
    // Inclusive canonical XML also writes the namespaces inherited from outer elements, such as
    // the default "urn:test" of an enveloping root, and the verifier will do the same.
    const std::string signedInfo = c14n("(//. | //@* | //namespace::*)[ancestor-or-self::ds:SignedInfo]");
    xmlFreeDoc(doc);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t sigLen = 0;
    // SHA-1 with an RSA key and the default PKCS #1 v1.5 padding is what the rsa-sha1 method named
    // in SignedInfo stands for. The two must change together.
    EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, who.key.get());
    // The first call, without a buffer, asks for the size needed; the second writes the signature
    // and sets the length actually used, to which the string is then cut.
    EVP_DigestSign(ctx, nullptr, &sigLen, reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size());
    std::string sig(sigLen, '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &sigLen,
                   reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size());
    EVP_MD_CTX_free(ctx);
    sig.resize(sigLen);
    // The value goes in last. It lies outside SignedInfo, so inserting it doesn't disturb the
    // bytes just signed.
    return Replaced(text, "WARTOSC", base64(sig));
}

// Leaves SignedInfo open: the builders below append the references and the closing tag. There is
// no white space between the elements, and any added here would become part of the signed bytes.
// The canonicalisation named must stay the one SignedByHand applies.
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
    // Extra key information and objects land inside the signature, which the "#d1" digest leaves
    // out, so they don't disturb a genuine reference. `content` lies outside the signature and is
    // covered by it.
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
    // Built by a lambda over the content alone, so that every other byte is the same whichever
    // content is passed.
    auto text = [&](const std::string& tresc) {
        return "<ds:Signature xmlns:ds=\"" + ds + "\">" + kSignedInfoHead + references +
               "</ds:SignedInfo><ds:SignatureValue>WARTOSC</ds:SignatureValue><ds:KeyInfo><ds:X509Data>"
               "<ds:X509Certificate>" + CertificateBase64(who) + "</ds:X509Certificate></ds:X509Data></ds:KeyInfo>"
               "<ds:Object><dokument xmlns=\"urn:test\">" + tresc + "</dokument></ds:Object>"
               "<ds:Object><wlasciwosci xmlns=\"urn:test\" Id=\"p1\">czas</wlasciwosci></ds:Object></ds:Signature>";
    };
    // The signature element encloses the document here, so its "ds" namespace is in scope for both
    // digested elements and is written into their canonical form. Moving either element out of the
    // signature would change its digest.
    std::string signedText =
        SignedByHand(text(signedContent),
                     {{"DIGEST-DOK", "(//. | //@* | //namespace::*)[ancestor-or-self::t:dokument]"},
                      {"DIGEST-P1", "(//. | //@* | //namespace::*)[ancestor-or-self::t:wlasciwosci]"}},
                     who);
    // The content is swapped after signing, so with 99.99 in place of 12.50 the digest and the
    // signature value still belong to 12.50.
    return content == signedContent ? signedText : Replaced(signedText, signedContent, content);
}

std::string Reference(const std::string& uri, const std::string& transforms, const std::string& digest = "AAAA")
{
    // The default digest can't match anything: "AAAA" decodes to 3 bytes, and a SHA-1 digest has
    // 20. A reference that keeps it is there to be refused, not to be computed.
    return "<ds:Reference URI=\"" + uri + "\"><ds:Transforms>" + transforms +
           "</ds:Transforms><ds:DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><ds:DigestValue>" +
           digest + "</ds:DigestValue></ds:Reference>";
}

// Takes the signature that holds the reference out of the digested nodes. It is the counterpart of
// the not(ancestor-or-self::ds:Signature) condition used when the digest is made by hand.
const std::string kEnvelopedTransform =
    "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>";

// A verification opens nothing outside the document: references to
// addresses, files, relative paths and XPointer expressions, transforms that
// could read (XSLT, XPath), retrieval methods, manifests, XInclude, DTDs and
// external entities. A local listener sees no request, and no line of
// /etc/passwd reaches the report.
TEST_F(SecureTest, VerificationReadsNothingOutsideTheDocument)
{
    // Declared before the listener, so it is destroyed after it: the handler keeps a reference to
    // the counter. Atomic, because requests may be answered on another thread.
    std::atomic<int> requests{0};
    LocalServer listener;
    // The answer is a well-formed document with the expected Id, so a fetch would not give itself
    // away by a parse error. The counter is what reveals it.
    auto answer = [&requests](const std::string&, std::string& type) {
        ++requests;
        type = "application/xml";
        return std::string("<dokument xmlns=\"urn:test\" Id=\"d1\"><kwota>12.50</kwota></dokument>");
    };
    // Both methods and every path are caught, so a request counts whatever its form.
    listener.Get("/.*", answer);
    listener.Post("/.*", answer);
    listener.Start();
    const std::string u = listener.url("");
    const Issued& who = P().valid;
    // The genuine reference to the root. Cases that add a bad reference beside it expect one
    // reason only; those that replace it also expect the line saying that the element read isn't
    // covered.
    const std::string own = Reference("#d1", kEnvelopedTransform, "DIGEST-D1");
    const std::string xslt =
        "<ds:Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xslt-19991116\"><xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\"><xsl:copy-of select=\"document('" +
        u + "/xslt')\"/></xsl:template></xsl:stylesheet></ds:Transform>";
    const std::string xpath =
        "<ds:Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\"><ds:XPath>count(document('" + u +
        "/xpath'))</ds:XPath></ds:Transform>";
    // The manifest sits in an object that no reference in SignedInfo names, so its address is not
    // part of what is checked and the verdict stays positive.
    const std::string manifest = "<ds:Object><ds:Manifest>" + Reference(u + "/manifest", "") + "</ds:Manifest></ds:Object>";
    const std::string value = "Sygnatura jest poprawna";
    const std::string failed = "Referencje nie są poprawne";
    const std::vector<std::string> ok = {value, "Referencje są poprawne"};
    // Refused before there is a certificate to report on: this is the whole report, which Verdict
    // passes through unchanged.
    const std::vector<std::string> noDtd = {"Wystąpił błąd podczas weryfikacji",
                                           "--> Dokument z deklaracją DTD nie jest weryfikowany"};
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> expected;
    };
    // Not every case is a refusal. A retrieval method, a manifest and an XInclude leave the
    // verdict positive because they are left unfollowed: the xi:include element is digested as it
    // stands, and expanding it would alter the content and break the digest.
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
        // Runs over the full report and not just the verdict, so file content would also be caught
        // in the certificate header or in an error line.
        for (const auto& line : lines)
            EXPECT_EQ(line.find("root:"), std::string::npos) << line;
    }
    // Checked once, after all the cases. The addresses end in different paths (/dane, /xslt, /dtd
    // and so on), which helps to tell them apart when looking for the one that was fetched.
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
    // Has neither a URI nor transforms, so the digest is taken over the plain canonical form of
    // the element, just as SignedByHand computes DIGEST-DOK.
    const std::string bezAdresu = "<ds:Reference>" + digest + "<ds:DigestValue>DIGEST-DOK</ds:DigestValue></ds:Reference>";
    const std::string wlasciwosci =
        "<ds:Reference URI=\"#p1\">" + digest + "<ds:DigestValue>DIGEST-P1</ds:DigestValue></ds:Reference>";
    // Its digest is the true one for the enclosing document. The refusal expected below therefore
    // comes from the missing URI and not from a mismatch.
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
    // Shared by several cases, which differ only in the element named or in one later change to
    // the text.
    const std::string enveloping = HandSignedEnveloping(bezAdresu + wlasciwosci, who);
    // Naming the document settles two things at once: what the reference without an address
    // covers, and which of the two objects is the document. With nothing named, both questions
    // stay open and the report has a reason for each. Naming "kwota" fails on the digest, since
    // the bytes signed were those of the whole "dokument" element.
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
        // The changed-properties case shows that the references are judged separately: the
        // document's own still matches, and the one reason given names "#p1".
        EXPECT_EQ(Verdict(WeryfikujPodpisXML(k.document, false, k.read)), k.expected) << k.document;
    }
}

} // namespace
