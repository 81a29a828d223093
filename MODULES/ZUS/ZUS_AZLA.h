#pragma once
// Binding of the e-ZLA annulment document: the KEDU root ("KEDU") with its
// content "ZUSAZLA" (the doctor, the annulled certificate, the reason and
// the date of the annulment) and the XML signature. The envelope's common
// types and the signature types come from ZUS_KEDU.h and ZUS_XMLDSig.h.
//
// The unit has no document operations: the annulment builder binds the root
// itself (GetDocBinding<TXMLDokumentTyp>("KEDU") on a document with the
// convention XmlBindingConvention::NfzDeclarationMessages()) and writes the
// namespace declarations and the schema location as attributes of the root.
// Every registration takes its parent's namespace; only "Signature" is found
// in the XML-Signature namespace.
#include "ZUS_KEDU.h"
#include "ZUS_XMLDSig.h"

namespace qel::ZUS_AZLA {

using namespace qel::kedu;

// "p2" under "II": code ("p1") and text ("p2") of the annulment reason.
class TXMLT_UAZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
};
using IXMLT_UAZLA_kedu = TXMLT_UAZLA_kedu;

// "II": the annulled certificate ("p1"), the reason ("p2") and the date of
// the annulment ("p3").
class TXMLT_DAZLA_kedu : public TXMLNode {
public:
    QEL_XML_CHILD(P1, TXMLT_NZla_kedu, "p1")
    QEL_XML_CHILD(P2, TXMLT_UAZLA_kedu, "p2")
    QEL_XML_TEXT_CHILD(P3, "p3")
    void AfterConstruction() override {
        RegisterChildNode<TXMLT_NZla_kedu>("p1");
        RegisterChildNode<TXMLT_UAZLA_kedu>("p2");
        TXMLNode::AfterConstruction();
    }
};
using IXMLT_DAZLA_kedu = TXMLT_DAZLA_kedu;

// Schema type T_AZLA_kedu: the annulment. "I" is the doctor
// (TXMLT_DLZLA_kedu, whose "p1" to "p3" are text).
class TXMLT_AZLA_kedu : public TXMLNode {
public:
    QEL_XML_UINT(Id_dokumentu, "id_dokumentu")
    QEL_XML_UINT(Kolejnosc, "kolejnosc")
    QEL_XML_TEXT(Status_weryfikacji, "status_weryfikacji")
    QEL_XML_TEXT(Status_kontroli, "status_kontroli")
    QEL_XML_CHILD(IdentyfikacjaLK, TXMLT_dane_LK_id_kedu, "identyfikacja.LK")
    QEL_XML_CHILD(I, TXMLT_DLZLA_kedu, "I")
    QEL_XML_CHILD(II, TXMLT_DAZLA_kedu, "II")
    void AfterConstruction() override {
        RegisterChildNode<TXMLT_dane_LK_id_kedu>("identyfikacja.LK");
        RegisterChildNode<TXMLT_DLZLA_kedu>("I");
        RegisterChildNode<TXMLT_DAZLA_kedu>("II");
        TXMLNode::AfterConstruction();
    }
};
using IXMLT_AZLA_kedu = TXMLT_AZLA_kedu;

// Schema type TrescDokumentuTyp: "ZUSAZLA", adding nothing.
class TXMLTrescDokumentuTyp : public TXMLT_AZLA_kedu {};
using IXMLTrescDokumentuTyp = TXMLTrescDokumentuTyp;

// "KEDU" of the annulment.
class TXMLDokumentTyp : public TXMLNode {
public:
    QEL_XML_CHILD(OpisDokumentu, TXMLOpisDokumentuTyp_str, "OpisDokumentu")
    QEL_XML_CHILD(DaneDokumentu, TXMLDaneDokumentuTyp_str, "DaneDokumentu")
    QEL_XML_CHILD(ZUSAZLA, TXMLTrescDokumentuTyp, "ZUSAZLA")
    TXMLSignatureType_ds* GetSignature() {
        return ChildElementNS("Signature", kXmlDsigNamespace, kXmlDsigPrefix)->As<TXMLSignatureType_ds>();
    }
    void AfterConstruction() override {
        RegisterChildNode<TXMLOpisDokumentuTyp_str>("OpisDokumentu");
        RegisterChildNode<TXMLDaneDokumentuTyp_str>("DaneDokumentu");
        RegisterChildNode<TXMLTrescDokumentuTyp>("ZUSAZLA");
        RegisterChildNodeNS<TXMLSignatureType_ds>("Signature", kXmlDsigNamespace);
        TXMLNode::AfterConstruction();
    }
};
using IXMLDokumentTyp = TXMLDokumentTyp;

} // namespace qel::ZUS_AZLA
