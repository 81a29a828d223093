// The binding of the e-ZLA annulment document: the order the builder's
// calls give, the two levels of "p1" to "p3", the typed identifier and the
// content element that is not the certificate's.
#include "ZUS_AZLA.h"
#include "zla_test_support.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {
using namespace qel;
using namespace qel::ZUS_AZLA;
using namespace zlatest;

// The documents here share this convention, so the getters, the automatic creation of nodes and
// the error texts are tested under one set of rules.
XmlBindingConvention Konwencja() { return XmlBindingConvention::NfzDeclarationMessages(); }

TEST(AzlaBinding, TheBuildersCallsGiveTheDocumentInTheirOrder) {
    TXMLDocument doc(Konwencja());
    // The document is empty, so asking for the binding creates the "KEDU" root; the getters below
    // add their elements in the same way.
    auto* root = doc.GetDocBinding<TXMLDokumentTyp>("KEDU");
    auto* z = root->GetZUSAZLA();
    // The attribute is stored as the text given: the zeros of "000123" stay in the document, while
    // the typed reader returns 123.
    z->SetAttribute("id_dokumentu", "000123");
    auto* i = z->GetI();
    i->SetP1("1234567");
    i->SetP2("Jan");
    i->SetP3("Kowalski");
    auto* ii = z->GetII();
    // Under II, p1 and p2 are elements with a p1 and p2 of their own, whereas p3 is plain text as
    // under I.
    ii->GetP1()->SetP1("ZA");
    ii->GetP1()->SetP2("1000001");
    ii->GetP2()->SetP1("B");
    ii->GetP2()->SetP2("Błędne dane");
    ii->SetP3("2026-12-19");
    EXPECT_EQ(Body(doc), "<KEDU><ZUSAZLA id_dokumentu=\"000123\"><I><p1>1234567</p1><p2>Jan</p2><p3>Kowalski</p3></I>"
                         "<II><p1><p1>ZA</p1><p2>1000001</p2></p1><p2><p1>B</p1><p2>Błędne dane</p2></p2>"
                         "<p3>2026-12-19</p3></II></ZUSAZLA></KEDU>");
    // The identifier written as text reads back as the number it spells.
    EXPECT_EQ(z->GetId_dokumentu(), 123u);
}

TEST(AzlaBinding, P1IsTypedUnderIIAndPlainTextUnderI) {
    TXMLDocument doc(Konwencja());
    // Everything the test reads is present in this text, including the attributes and the LK
    // identifiers, so no getter has to create a node.
    doc.LoadFromXML(std::string("<KEDU xmlns=\"") + kKedNs + "\"><ZUSAZLA id_dokumentu=\"7\" kolejnosc=\"2\" "
                    "status_weryfikacji=\"W\" status_kontroli=\"K\"><identyfikacja.LK><id_LK_systemowy>5"
                    "</id_LK_systemowy><id_LK_ZUS>6</id_LK_ZUS></identyfikacja.LK>"
                    "<I><p1>SYM</p1><p2>Anna</p2><p3>Nowak</p3></I>"
                    "<II><p1><p1>ZB</p1><p2>2000002</p2></p1><p2><p1>A</p1><p2>Pomyłka</p2></p2><p3>2026-12-01</p3>"
                    "</II></ZUSAZLA></KEDU>");
    auto* z = doc.GetDocBinding<TXMLDokumentTyp>("KEDU")->GetZUSAZLA();
    EXPECT_EQ(z->GetId_dokumentu(), 7u);
    EXPECT_EQ(z->GetKolejnosc(), 2u);
    EXPECT_EQ(z->GetStatus_weryfikacji(), "W");
    EXPECT_EQ(z->GetStatus_kontroli(), "K");
    EXPECT_EQ(z->GetIdentyfikacjaLK()->GetId_LK_systemowy(), 5u);
    EXPECT_EQ(z->GetIdentyfikacjaLK()->GetId_LK_ZUS(), 6u);

    auto* i = z->GetI();
    EXPECT_EQ(i->GetP1(), "SYM");
    EXPECT_EQ(i->GetP2(), "Anna");
    EXPECT_EQ(i->GetP3(), "Nowak");
    TXMLNode* p1UnderI = i->ChildElements().front();
    EXPECT_EQ(typeid(*p1UnderI), typeid(TXMLNode));
    EXPECT_EQ(p1UnderI->Text(), "SYM");

    auto* ii = z->GetII();
    const auto children = ii->ChildElements();
    ASSERT_EQ(children.size(), 3u);
    // The comparisons are by exact dynamic type: II gives p1 and p2 different classes and leaves
    // p3 a generic node.
    EXPECT_EQ(typeid(*children[0]), typeid(TXMLT_NZla_kedu));
    EXPECT_EQ(typeid(*children[1]), typeid(TXMLT_UAZLA_kedu));
    EXPECT_EQ(typeid(*children[2]), typeid(TXMLNode));
    EXPECT_EQ(ii->GetP1()->GetP1(), "ZB");
    EXPECT_EQ(ii->GetP1()->GetP2(), "2000002");
    EXPECT_EQ(ii->GetP2()->GetP1(), "A");
    EXPECT_EQ(ii->GetP2()->GetP2(), "Pomyłka");
    EXPECT_EQ(ii->GetP3(), "2026-12-01");
}

TEST(AzlaBinding, ANonNumericIdentifierFailsTheReader) {
    struct Row {
        const char* text;
        const char* error;
    };
    // The errors show two steps, first to Int64 and then to Cardinal. "12a" fails the first, and
    // an empty text is reported there as Null. "-1" and "4294967296" are valid Int64 values but
    // lie outside 0 to 4294967295, so they fail the second.
    const Row rows[] = {
        {"12a", "Could not convert variant of type (UnicodeString) into type (Int64)"},
        {"", "Could not convert variant of type (Null) into type (Int64)"},
        {"-1", "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"4294967296", "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A new document for each row keeps one row's identifier out of the next.
        TXMLDocument doc(Konwencja());
        auto* z = doc.GetDocBinding<TXMLDokumentTyp>("KEDU")->GetZUSAZLA();
        z->SetAttribute("id_dokumentu", row.text);
        EXPECT_EQ(ErrorOf([&] { z->GetId_dokumentu(); }), row.error);
    }
}

TEST(AzlaBinding, ACertificateDocumentHasNoAnnulmentContent) {
    // "ZUSZLA" is not "ZUSAZLA": reading it behaves as for a missing child.
    TXMLDocument doc(Konwencja());
    doc.LoadFromXML(std::string("<KEDU xmlns=\"") + kKedNs + "\"><ZUSZLA id_dokumentu=\"9\"><I/></ZUSZLA></KEDU>");
    auto* z = doc.GetDocBinding<TXMLDokumentTyp>("KEDU")->GetZUSAZLA();
    // The missing content element gives the same error as an empty identifier, not one about the
    // element itself.
    EXPECT_EQ(ErrorOf([&] { z->GetId_dokumentu(); }), "Could not convert variant of type (Null) into type (Int64)");
    // The read has changed the tree although it failed: a new ZUSAZLA with an empty id_dokumentu
    // now stands after the certificate's element, which is left as it was. A caller that only
    // wants to look must reckon with this.
    EXPECT_EQ(Body(doc), std::string("<KEDU xmlns=\"") + kKedNs +
                             "\"><ZUSZLA id_dokumentu=\"9\"><I/></ZUSZLA><ZUSAZLA id_dokumentu=\"\"/></KEDU>");
    TXMLDocument strict(Konwencja());
    strict.LoadFromXML(std::string("<KEDU xmlns=\"") + kKedNs + "\"><ZUSZLA/></KEDU>");
    // With automatic creation off, the same getter raises an error naming the missing node instead
    // of adding it.
    strict.SetNodeAutoCreate(false);
    EXPECT_EQ(ErrorOf([&] { strict.GetDocBinding<TXMLDokumentTyp>("KEDU")->GetZUSAZLA(); }),
              "Node \"ZUSAZLA\" not found");
}

TEST(AzlaBinding, TheSignatureIsFoundInTheXmlSignatureNamespace) {
    TXMLDocument doc(Konwencja());
    // The prefix is declared on the signature itself and not on the root, and the binding must
    // still recognise the element.
    const std::string xml = std::string("<KEDU xmlns=\"") + kKedNs + "\"><ZUSAZLA/><ds:Signature xmlns:ds=\"" + kDsNs +
                            "\" Id=\"S\"><ds:SignedInfo><ds:Reference URI=\"\"/></ds:SignedInfo></ds:Signature></KEDU>";
    doc.LoadFromXML(xml);
    auto* sig = doc.GetDocBinding<TXMLDokumentTyp>("KEDU")->GetSignature();
    EXPECT_EQ(sig->GetId(), "S");
    ASSERT_EQ(sig->GetSignedInfo()->GetReference()->Count(), 1);
    EXPECT_EQ(sig->GetSignedInfo()->GetReference()->Items(0)->GetURI(), "");
    // The nodes read were all present, so reading them must leave the document exactly as loaded.
    EXPECT_EQ(Body(doc), xml);
}

} // namespace
