// The typed view of the XML signature of a ZUS document: where the root
// finds "Signature", what each list of "KeyInfo" and "X509Data" sees, the
// text-item collections, the typed values and the namespace of what the view
// creates.
#include "ZUS_ZLA_2021.h"
#include "zla_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using namespace qel;
using namespace qel::ZUS_ZLA_2021;
using namespace zlatest;

const std::string kDs = kDsNs;

// Builds a document with an empty ZUSZLA followed by the signature, so the signature is the root's
// last child. The body goes in verbatim and may use the "ds" prefix, which the root declares. The
// attributes are joined straight to the tag name, so a non-empty value must start with a space, as
// in " Id=\"S1\"".
std::string Kedu(const std::string& signatureBody, const std::string& signatureAttrs = "") {
    return std::string("<KEDU xmlns=\"") + kKedNs + "\" xmlns:ds=\"" + kDs + "\"><ZUSZLA/><ds:Signature" +
           signatureAttrs + ">" + signatureBody + "</ds:Signature></KEDU>";
}

TEST(Zla2021Signature, TheRootFindsTheSignatureInTheXmlSignatureNamespace) {
    // The root lies in the KEDU namespace, the signature in its own: found,
    // typed, and nothing appended.
    TXMLDocument doc;
    const std::string xml = Kedu("<ds:SignatureValue Id=\"V\">AB==</ds:SignatureValue>", " Id=\"S1\"");
    auto* root = WczytajDokument(doc, xml);
    // GetSignature appends an element when it finds none, so a failed lookup would not show as a
    // null pointer but as an empty Id and a changed document text.
    TXMLSignatureType_ds* sig = root->GetSignature();
    EXPECT_EQ(sig->GetId(), "S1");
    EXPECT_EQ(sig->GetSignatureValue()->GetId(), "V");
    EXPECT_EQ(sig->GetSignatureValue()->Text(), "AB==");
    EXPECT_EQ(sig->NamespaceURI(), kDs);
    // Compared after the getters have run: equal text shows that reading through the typed view
    // inserted nothing and changed no prefix.
    EXPECT_EQ(Body(doc), xml);
    // Bound to its class also when reached as a generic child.
    EXPECT_NE(dynamic_cast<TXMLSignatureType_ds*>(root->ChildElements().back()), nullptr);

    // A "Signature" in the KEDU namespace is not the signature: the view
    // appends the element it looks for and leaves that one alone.
    TXMLDocument plain;
    auto* r2 = WczytajDokument(plain, std::string("<KEDU xmlns=\"") + kKedNs + "\"><Signature Id=\"X\"/></KEDU>");
    // The class is chosen by namespace and local name together; the local name "Signature" alone
    // leaves the node untyped.
    EXPECT_EQ(dynamic_cast<TXMLSignatureType_ds*>(r2->ChildElements().front()), nullptr);
    // The new Id tells the two elements apart in the text below: "X" must stay on the KEDU one and
    // "Y" must land on the appended one.
    r2->GetSignature()->SetId("Y");
    // This root declares no "ds" prefix, so the appended element has to carry the declaration
    // itself.
    EXPECT_EQ(Body(plain), std::string("<KEDU xmlns=\"") + kKedNs + "\"><Signature Id=\"X\"/><ds:Signature xmlns:ds=\"" +
                               kDs + "\" Id=\"Y\"/></KEDU>");
}

// Both rows build the same tree and differ only in where the xmlns:ds declaration ends up: on the
// root if it was made there beforehand, otherwise on the first element that needs it. In neither
// case is it repeated further down.
TEST(Zla2021Signature, CreatedElementsTakeThePrefixDsInTheirNamespace) {
    struct Row {
        const char* name;
        bool rootDeclaresDs;
        const char* expected;
    };
    const Row rows[] = {
        {"the builder declared ds on the root", true,
         "<KEDU xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:Signature><ds:SignedInfo>"
         "<ds:SignatureMethod Algorithm=\"a\"><ds:HMACOutputLength>160</ds:HMACOutputLength></ds:SignatureMethod>"
         "</ds:SignedInfo></ds:Signature></KEDU>"},
        {"no declaration on the root", false,
         "<KEDU><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
         "<ds:SignatureMethod Algorithm=\"a\"><ds:HMACOutputLength>160</ds:HMACOutputLength></ds:SignatureMethod>"
         "</ds:SignedInfo></ds:Signature></KEDU>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TXMLDocument doc;
        auto* root = NowyDokument(doc);
        // Must come before GetSignature, which creates the element at once and would otherwise
        // have to declare the prefix on it.
        if (row.rootDeclaresDs) root->DeclareNamespace("ds", kDs);
        // In an empty document each getter creates the element it does not find, so this one chain
        // builds Signature, SignedInfo and SignatureMethod, nested in that order.
        auto* method = root->GetSignature()->GetSignedInfo()->GetSignatureMethod();
        method->SetAlgorithm("a");
        // The number is stored as decimal text in a child element, while Algorithm above becomes
        // an attribute.
        method->SetHMACOutputLength(160);
        EXPECT_EQ(Body(doc), row.expected);
        EXPECT_EQ(method->GetHMACOutputLength(), 160);
    }
}

// The kinds are interleaved on purpose, so an index in a list differs from the position among the
// children: "n2" is the fifth child of KeyInfo but item 1 of the KeyName list, and the second
// X509Data is the ninth child but item 1 of its own list.
TEST(Zla2021Signature, KeyInfoGivesEachListOnlyItsOwnChildrenInDocumentOrder) {
    TXMLDocument doc;
    auto* root = WczytajDokument(
        doc, Kedu("<ds:KeyInfo Id=\"K\">"
                  "<ds:KeyName>n1</ds:KeyName>"
                  "<ds:X509Data><ds:X509SubjectName>CN=A</ds:X509SubjectName><ds:X509Certificate>C1</ds:X509Certificate>"
                  "<ds:X509SKI>S1</ds:X509SKI><ds:X509Certificate>C2</ds:X509Certificate><ds:X509CRL>R1</ds:X509CRL>"
                  "<ds:X509IssuerSerial><ds:X509IssuerName>CN=CA</ds:X509IssuerName>"
                  "<ds:X509SerialNumber>7</ds:X509SerialNumber></ds:X509IssuerSerial></ds:X509Data>"
                  "<ds:MgmtData>m1</ds:MgmtData>"
                  "<ds:KeyValue><ds:RSAKeyValue><ds:Modulus>MM</ds:Modulus><ds:Exponent>AQAB</ds:Exponent>"
                  "</ds:RSAKeyValue></ds:KeyValue>"
                  "<ds:KeyName>n2</ds:KeyName>"
                  "<ds:SPKIData><ds:SPKISexp>s</ds:SPKISexp></ds:SPKIData>"
                  "<ds:PGPData><ds:PGPKeyID>id</ds:PGPKeyID><ds:PGPKeyPacket>pk</ds:PGPKeyPacket></ds:PGPData>"
                  "<ds:RetrievalMethod URI=\"#x\" Type=\"t\"><ds:Transforms><ds:Transform Algorithm=\"alg\"/>"
                  "</ds:Transforms></ds:RetrievalMethod>"
                  "<ds:X509Data><ds:X509Certificate>C3</ds:X509Certificate></ds:X509Data>"
                  "<ds:KeyValue><ds:DSAKeyValue><ds:P>p</ds:P><ds:Q>q</ds:Q><ds:G>g</ds:G><ds:Y>y</ds:Y>"
                  "<ds:J>j</ds:J><ds:Seed>sd</ds:Seed><ds:PgenCounter>pc</ds:PgenCounter></ds:DSAKeyValue></ds:KeyValue>"
                  "</ds:KeyInfo>"));
    auto* ki = root->GetSignature()->GetKeyInfo();
    EXPECT_EQ(ki->GetId(), "K");
    // The counts are asserted rather than expected, so a wrong count ends the test before an item
    // that may not exist is indexed.
    ASSERT_EQ(ki->GetKeyName()->Count(), 2);
    EXPECT_EQ(ki->GetKeyName()->Items(0), "n1");
    EXPECT_EQ(ki->GetKeyName()->Items(1), "n2");
    ASSERT_EQ(ki->GetMgmtData()->Count(), 1);
    EXPECT_EQ(ki->GetMgmtData()->Items(0), "m1");
    ASSERT_EQ(ki->GetX509Data()->Count(), 2);
    ASSERT_EQ(ki->GetKeyValue()->Count(), 2);
    ASSERT_EQ(ki->GetSPKIData()->Count(), 1);
    ASSERT_EQ(ki->GetPGPData()->Count(), 1);
    ASSERT_EQ(ki->GetRetrievalMethod()->Count(), 1);

    auto* x1 = ki->GetX509Data()->Items(0);
    // The two certificates have an X509SKI between them in the source, so items 0 and 1 are right
    // only if other kinds are skipped and document order is kept.
    ASSERT_EQ(x1->GetX509Certificate()->Count(), 2);
    EXPECT_EQ(x1->GetX509Certificate()->Items(0), "C1");
    EXPECT_EQ(x1->GetX509Certificate()->Items(1), "C2");
    ASSERT_EQ(x1->GetX509SubjectName()->Count(), 1);
    EXPECT_EQ(x1->GetX509SubjectName()->Items(0), "CN=A");
    ASSERT_EQ(x1->GetX509SKI()->Count(), 1);
    EXPECT_EQ(x1->GetX509SKI()->Items(0), "S1");
    ASSERT_EQ(x1->GetX509CRL()->Count(), 1);
    EXPECT_EQ(x1->GetX509CRL()->Items(0), "R1");
    ASSERT_EQ(x1->GetX509IssuerSerial()->Count(), 1);
    EXPECT_EQ(x1->GetX509IssuerSerial()->Items(0)->GetX509IssuerName(), "CN=CA");
    // The serial number is read as text, not as an integer.
    EXPECT_EQ(x1->GetX509IssuerSerial()->Items(0)->GetX509SerialNumber(), "7");
    EXPECT_EQ(ki->GetX509Data()->Items(1)->GetX509Certificate()->Items(0), "C3");

    // The two KeyValue elements hold different kinds of key, so each is asked only for the kind it
    // contains: RSA in the first, DSA in the second.
    auto* rsa = ki->GetKeyValue()->Items(0)->GetRSAKeyValue();
    EXPECT_EQ(rsa->GetModulus(), "MM");
    EXPECT_EQ(rsa->GetExponent(), "AQAB");
    auto* dsa = ki->GetKeyValue()->Items(1)->GetDSAKeyValue();
    // All seven DSA fields are compared as one list, each with its own value, so a getter that
    // reads a neighbouring element shows up as a value in the wrong place.
    EXPECT_EQ(std::vector<std::string>({dsa->GetP(), dsa->GetQ(), dsa->GetG(), dsa->GetY(), dsa->GetJ(), dsa->GetSeed(),
                                        dsa->GetPgenCounter()}),
              std::vector<std::string>({"p", "q", "g", "y", "j", "sd", "pc"}));
    // SPKIData is itself a collection: the first Items picks the element, the second the text of
    // its SPKISexp child.
    EXPECT_EQ(ki->GetSPKIData()->Items(0)->Items(0), "s");
    EXPECT_EQ(ki->GetPGPData()->Items(0)->GetPGPKeyID(), "id");
    EXPECT_EQ(ki->GetPGPData()->Items(0)->GetPGPKeyPacket(), "pk");
    auto* rm = ki->GetRetrievalMethod()->Items(0);
    EXPECT_EQ(rm->GetURI(), "#x");
    EXPECT_EQ(rm->GetType(), "t");
    ASSERT_EQ(rm->GetTransforms()->Count(), 1);
    EXPECT_EQ(rm->GetTransforms()->Items(0)->GetAlgorithm(), "alg");

    // Adding an "X509Data" leaves the other kinds' counts alone.
    ki->GetX509Data()->Add();
    // The list is asked for again after the addition and must count the new, still empty element:
    // two loaded and one added.
    EXPECT_EQ(ki->GetX509Data()->Count(), 3);
    EXPECT_EQ(ki->GetKeyName()->Count(), 2);
    EXPECT_EQ(ki->GetKeyValue()->Count(), 2);
    EXPECT_EQ(ki->GetMgmtData()->Count(), 1);
}

// The transform has three child elements and only one counts. "Inne" differs in name, and the
// second "XPath" has the right name but a foreign namespace, so a filter on the local name alone
// would give 2.
TEST(Zla2021Signature, TransformCountsOnlyItsXPathItems) {
    TXMLDocument doc;
    auto* root = WczytajDokument(
        doc, Kedu("<ds:SignedInfo><ds:Reference URI=\"\"><ds:Transforms>"
                  "<ds:Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\">"
                  "<ds:XPath>not(ancestor-or-self::ds:Signature)</ds:XPath>"
                  "<o:Inne xmlns:o=\"urn:inne\">x</o:Inne><o:XPath xmlns:o=\"urn:inne\">y</o:XPath>"
                  "</ds:Transform></ds:Transforms></ds:Reference></ds:SignedInfo>"));
    // The transform acts as the collection of its own XPath texts, so Count and Items are called
    // on it directly.
    auto* t = root->GetSignature()->GetSignedInfo()->GetReference()->Items(0)->GetTransforms()->Items(0);
    EXPECT_EQ(t->GetAlgorithm(), "http://www.w3.org/TR/1999/REC-xpath-19991116");
    ASSERT_EQ(t->Count(), 1);
    EXPECT_EQ(t->Items(0), "not(ancestor-or-self::ds:Signature)");
}

TEST(Zla2021Signature, AnEmptyTextItemReadsEmptyUnlikeAListOfValues) {
    TXMLDocument doc;
    auto* root = WczytajDokument(
        doc, Kedu("<ds:SignedInfo><ds:Reference><ds:Transforms><ds:Transform><ds:XPath/></ds:Transform>"
                  "</ds:Transforms></ds:Reference></ds:SignedInfo>"
                  "<ds:KeyInfo><ds:KeyName/><ds:SPKIData><ds:SPKISexp/></ds:SPKIData></ds:KeyInfo>"));
    auto* sig = root->GetSignature();
    auto* t = sig->GetSignedInfo()->GetReference()->Items(0)->GetTransforms()->Items(0);
    // XPath and SPKISexp items return the element's text, which is an empty string for an empty
    // element.
    EXPECT_EQ(t->Items(0), "");
    EXPECT_EQ(sig->GetKeyInfo()->GetSPKIData()->Items(0)->Items(0), "");
    // KeyName items go through a variant instead: an empty element gives Null, and its conversion
    // to a string raises this error. Code that reads such a list must expect an exception for an
    // empty element.
    EXPECT_EQ(ErrorOf([&] { sig->GetKeyInfo()->GetKeyName()->Items(0); }),
              "Could not convert variant of type (Null) into type (UnicodeString)");
}

TEST(Zla2021Signature, TextItemsAreAddedAndInsertedWithTheirText) {
    TXMLDocument doc;
    auto* root = NowyDokument(doc);
    auto* sig = root->GetSignature();
    // Add on a list returns the new typed element, so the chain can go on into it.
    auto* t = sig->GetSignedInfo()->GetReference()->Add()->GetTransforms()->Add();
    t->SetAlgorithm("A");
    t->Add("b");
    // Inserted at index 0 after "b" was added, so the document order must become a, b; an insert
    // that merely appended would give b, a.
    t->Insert(0, "a");
    auto* spki = sig->GetKeyInfo()->GetSPKIData()->Add();
    spki->Add("s");
    EXPECT_EQ(t->Count(), 2);
    EXPECT_EQ(t->Items(0), "a");
    EXPECT_EQ(t->Items(1), "b");
    // Elements made by a list's Add declare the signature namespace as their default and have no
    // prefix, unlike those made by the single-element getters under Signature. What is created
    // inside them, such as Transforms, follows the parent and stays unprefixed too. Both forms
    // name the same namespace.
    EXPECT_EQ(Body(doc), "<KEDU><ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
                         "<Reference xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><Transforms>"
                         "<Transform Algorithm=\"A\"><XPath>a</XPath><XPath>b</XPath></Transform></Transforms>"
                         "</Reference></ds:SignedInfo><ds:KeyInfo><SPKIData xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                         "<SPKISexp>s</SPKISexp></SPKIData></ds:KeyInfo></ds:Signature></KEDU>");
    // Reloaded, every item is found again in the signature's namespace.
    TXMLDocument again;
    // Loading the saved text into a second document makes the lookup depend on the namespaces as
    // written, not on nodes still in memory.
    auto* r2 = WczytajDokument(again, TekstDokumentu(doc));
    auto* t2 = r2->GetSignature()->GetSignedInfo()->GetReference()->Items(0)->GetTransforms()->Items(0);
    EXPECT_EQ(t2->Count(), 2);
    EXPECT_EQ(t2->Items(1), "b");
    EXPECT_EQ(r2->GetSignature()->GetKeyInfo()->GetSPKIData()->Items(0)->Items(0), "s");
}

TEST(Zla2021Signature, HmacOutputLengthIsASigned32BitDecimal) {
    struct Row {
        const char* text;
        bool ok;
        // Used only when ok is true; the rejected rows leave it at 0.
        int32_t value;
    };
    // The limits of the range are accepted, and one above the maximum is refused rather than
    // wrapped to a negative number. The whole text must be decimal: "12a" does not give 12, nor
    // "0x10" 16.
    const Row rows[] = {
        {"160", true, 160},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"12a", false, 0},
        {"0x10", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TXMLDocument doc;
        // The text is loaded from XML because the setter takes a number and could not write the
        // malformed values.
        auto* root = WczytajDokument(
            doc, Kedu(std::string("<ds:SignedInfo><ds:SignatureMethod Algorithm=\"h\"><ds:HMACOutputLength>") +
                      row.text + "</ds:HMACOutputLength></ds:SignatureMethod></ds:SignedInfo>"));
        auto* m = root->GetSignature()->GetSignedInfo()->GetSignatureMethod();
        if (row.ok) {
            EXPECT_EQ(m->GetHMACOutputLength(), row.value);
        } else {
            // Loading has already succeeded here: a bad value is reported only when it is read, so
            // a document that contains one can still be opened.
            EXPECT_EQ(ErrorOf([&] { m->GetHMACOutputLength(); }),
                      "Could not convert variant of type (UnicodeString) into type (Integer)");
        }
    }
}

// The serial has 49 digits, far more than a 64-bit integer holds, so it survives only if it is
// kept as text all the way.
TEST(Zla2021Signature, ValuesKeepTheirLayoutAndASerialOfTwentyOctetsEveryDigit) {
    // 2^160 - 1, the largest serial of 20 octets.
    const std::string serial = "1461501637330902918203684832716283019655932542975";
    // The line breaks and tabs before, between and after the groups are part of the value;
    // trimming or collapsing white space on saving or loading would change it.
    const std::string base64 = "\n\t\t\t\tQUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=\n\t\t\t\tYWJj\n\t\t\t";
    TXMLDocument doc;
    auto* root = NowyDokument(doc);
    root->DeclareNamespace("ds", kDs);
    auto* sig = root->GetSignature();
    sig->GetSignatureValue()->SetText(base64);
    auto* x = sig->GetKeyInfo()->GetX509Data()->Add();
    auto* is = x->GetX509IssuerSerial()->Add();
    is->SetX509IssuerName("CN=Test CA");
    is->SetX509SerialNumber(serial);
    // The same text is stored in two ways, through SetText above and as a list item here, so both
    // paths are checked for keeping white space.
    x->GetX509Certificate()->Add(base64);

    // Read back from a fresh document, so the comparisons see what was written and parsed again.
    TXMLDocument again;
    auto* r2 = WczytajDokument(again, TekstDokumentu(doc));
    auto* s2 = r2->GetSignature();
    EXPECT_EQ(s2->GetSignatureValue()->Text(), base64);
    auto* x2 = s2->GetKeyInfo()->GetX509Data()->Items(0);
    EXPECT_EQ(x2->GetX509IssuerSerial()->Items(0)->GetX509SerialNumber(), serial);
    EXPECT_EQ(x2->GetX509Certificate()->Items(0), base64);
}

TEST(Zla2021Signature, ObjectContentIsReachedOnlyAsGenericNodes) {
    TXMLDocument doc;
    auto* root = WczytajDokument(
        doc, Kedu("<ds:Object Id=\"O\" MimeType=\"text/xml\" Encoding=\"e\">"
                  "<xades:QualifyingProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" Target=\"#S\"/>"
                  "<ds:SignatureProperties/></ds:Object>"));
    auto* sig = root->GetSignature();
    ASSERT_EQ(sig->GetObject()->Count(), 1);
    auto* obj = sig->GetObject()->Items(0);
    EXPECT_EQ(obj->GetId(), "O");
    EXPECT_EQ(obj->GetMimeType(), "text/xml");
    EXPECT_EQ(obj->GetEncoding(), "e");
    const std::vector<TXMLNode*> content = obj->ChildElements();
    // Asserted because indexing a vector past its end is undefined behaviour.
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0]->LocalName(), "QualifyingProperties");
    EXPECT_EQ(content[0]->GetAttribute("Target"), "#S");
    // typeid on the dereferenced pointer gives the node's actual class, and equality demands
    // exactly TXMLNode; a dynamic_cast to TXMLNode would also succeed for a derived typed class.
    // The second child is held to the same rule although it lies in the signature's own namespace.
    EXPECT_EQ(typeid(*content[0]), typeid(TXMLNode));
    EXPECT_EQ(typeid(*content[1]), typeid(TXMLNode));
}

} // namespace
