#pragma once
// Binding of the e-ZLA sick-leave certificate document: the KEDU root
// ("KEDU") with its certificate content "ZUSZLA". The envelope's common
// types come from ZUS_KEDU.h and are reachable under this scope too.
//
// Reading an absent element or attribute creates it, empty, at the end of
// its parent (so writing in schema order gives schema order). Every edit or
// read of a stored document therefore works on a loaded copy: the stored
// text changes only by what the caller writes back.
#include "ZUS_KEDU.h"
#include "ZUS_XMLDSig.h"

#include <string>

namespace qel::ZUS_ZLA_2021 {

using namespace qel::kedu;

// Name matching and namespace rules of the sick-leave document.
XmlBindingConvention BindingConvention();

// ---------------------------------------------------------------- identification blocks

// "identyfikacja.PL"
class TXMLT_dane_PL_id_kedu : public TXMLNode {
public:
    QEL_XML_UINT_CHILD(Id_PL_systemowy, "id_PL_systemowy")
    QEL_XML_TEXT_CHILD(Id_PL_systemowy_status, "id_PL_systemowy_status")
    QEL_XML_UINT_CHILD(Id_PL_ZUS, "id_PL_ZUS")
    QEL_XML_TEXT_CHILD(Id_PL_ZUS_status, "id_PL_ZUS_status")
};
using IXMLT_dane_PL_id_kedu = TXMLT_dane_PL_id_kedu;

// "identyfikacja.LK" (TXMLT_dane_LK_id_kedu) and a certificate's series and
// number (TXMLT_NZla_kedu) are shared with the annulment (ZUS_KEDU.h).

// "identyfikacja.UB"
class TXMLT_dane_UB_id_kedu : public TXMLNode {
public:
    QEL_XML_UINT_CHILD(Id_UB_systemowy, "id_UB_systemowy")
    QEL_XML_TEXT_CHILD(Id_UB_systemowy_status, "id_UB_systemowy_status")
    QEL_XML_UINT_CHILD(Id_UB_ZUS, "id_UB_ZUS")
    QEL_XML_TEXT_CHILD(Id_UB_ZUS_status, "id_UB_ZUS_status")
};
using IXMLT_dane_UB_id_kedu = TXMLT_dane_UB_id_kedu;

// ---------------------------------------------------------------- small structured members

// A period, first ("p1") and last ("p2") day: "IV"/"p1", "IV"/"p2".
class TXMLT_OkresZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
};
using IXMLT_OkresZLA_kedu = TXMLT_OkresZLA_kedu;

// Care of another person, relationship ("p1") and date of birth ("p2"): "IV"/"p9".
class TXMLT_OpiekaZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
};
using IXMLT_OpiekaZLA_kedu = TXMLT_OpiekaZLA_kedu;

// ---------------------------------------------------------------- sections

// Section "I": the certificate's number and the mark "ORYGINAŁ" or "KOPIA".
class TXMLT_DDZLA_kedu : public TXMLNode {
public:
    QEL_XML_CHILD(P1, TXMLT_NZla_kedu, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
    void AfterConstruction() override {
        RegisterChildNode<TXMLT_NZla_kedu>("p1");
        TXMLNode::AfterConstruction();
    }
};
using IXMLT_DDZLA_kedu = TXMLT_DDZLA_kedu;

// Section "II": the insured person. "p1" (PESEL, 11 digits) is read as a
// 64-bit number; a writer that must keep leading zeros sets its text.
class TXMLT_DIUZLA_kedu : public TXMLNode {
public:
    QEL_XML_INT64_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
    QEL_XML_TEXT_CHILD(P3, "p3")
    QEL_XML_TEXT_CHILD(P4, "p4")
    QEL_XML_TEXT_CHILD(P5, "p5")
    QEL_XML_TEXT_CHILD(P6, "p6")
};
using IXMLT_DIUZLA_kedu = TXMLT_DIUZLA_kedu;

// Section "III": the insured person's address.
class TXMLT_DAUZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
    QEL_XML_TEXT_CHILD(P3, "p3")
    QEL_XML_TEXT_CHILD(P4, "p4")
    QEL_XML_TEXT_CHILD(P5, "p5")
    QEL_XML_TEXT_CHILD(P6, "p6")
    QEL_XML_TEXT_CHILD(P7, "p7")
    QEL_XML_TEXT_CHILD(P8, "p8")
};
using IXMLT_DAUZLA_kedu = TXMLT_DAUZLA_kedu;

// Section "IV": the incapacity.
class TXMLT_DONDPZLA_kedu : public TXMLNode {
public:
    QEL_XML_CHILD(P1, TXMLT_OkresZLA_kedu, "p1")
    QEL_XML_CHILD(P2, TXMLT_OkresZLA_kedu, "p2")
    QEL_XML_TEXT_CHILD(P3, "p3")
    QEL_XML_TEXT_CHILD(P4, "p4")
    QEL_XML_TEXT_CHILD(P5, "p5")
    QEL_XML_TEXT_CHILD(P6, "p6")
    QEL_XML_TEXT_CHILD(P7, "p7")
    QEL_XML_TEXT_CHILD(P8, "p8")
    QEL_XML_CHILD(P9, TXMLT_OpiekaZLA_kedu, "p9")
    void AfterConstruction() override {
        RegisterChildNode<TXMLT_OkresZLA_kedu>("p1");
        RegisterChildNode<TXMLT_OkresZLA_kedu>("p2");
        RegisterChildNode<TXMLT_OpiekaZLA_kedu>("p9");
        TXMLNode::AfterConstruction();
    }
};
using IXMLT_DONDPZLA_kedu = TXMLT_DONDPZLA_kedu;

// Section "V": the payer's identifier, its kind ("p1") and value ("p2").
class TXMLT_DPZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
};
using IXMLT_DPZLA_kedu = TXMLT_DPZLA_kedu;

// Section "VI": the issuing practice.
class TXMLT_PWDZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
    QEL_XML_TEXT_CHILD(P3, "p3")
    QEL_XML_TEXT_CHILD(P4, "p4")
    QEL_XML_TEXT_CHILD(P5, "p5")
    QEL_XML_TEXT_CHILD(P6, "p6")
};
using IXMLT_PWDZLA_kedu = TXMLT_PWDZLA_kedu;

// Section "VII", the doctor, is TXMLT_DLZLA_kedu (ZUS_KEDU.h).

// Section "VIII": dates, justification, related certificates, flags and the
// practice's NIP ("p8", 10 digits, read as a 64-bit number).
class TXMLT_DIZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
    QEL_XML_TEXT_CHILD(P3, "p3")
    QEL_XML_CHILD(P4, TXMLT_NZla_kedu, "p4")
    QEL_XML_CHILD(P5, TXMLT_NZla_kedu, "p5")
    QEL_XML_BOOL_CHILD(P6, "p6")
    QEL_XML_BOOL_CHILD(P7, "p7")
    QEL_XML_INT64_CHILD(P8, "p8")
    void AfterConstruction() override {
        RegisterChildNode<TXMLT_NZla_kedu>("p4");
        RegisterChildNode<TXMLT_NZla_kedu>("p5");
        TXMLNode::AfterConstruction();
    }
};
using IXMLT_DIZLA_kedu = TXMLT_DIZLA_kedu;

// ---------------------------------------------------------------- content

// Schema type T_ZLA_kedu: the certificate.
class TXMLT_ZLA_kedu : public TXMLNode {
public:
    QEL_XML_UINT(Id_dokumentu, "id_dokumentu")
    QEL_XML_UINT(Kolejnosc, "kolejnosc")
    QEL_XML_TEXT(Status_weryfikacji, "status_weryfikacji")
    QEL_XML_TEXT(Status_kontroli, "status_kontroli")
    QEL_XML_CHILD(IdentyfikacjaPL, TXMLT_dane_PL_id_kedu, "identyfikacja.PL")
    QEL_XML_CHILD(IdentyfikacjaUB, TXMLT_dane_UB_id_kedu, "identyfikacja.UB")
    QEL_XML_CHILD(IdentyfikacjaLK, TXMLT_dane_LK_id_kedu, "identyfikacja.LK")
    QEL_XML_CHILD(I, TXMLT_DDZLA_kedu, "I")
    QEL_XML_CHILD(II, TXMLT_DIUZLA_kedu, "II")
    QEL_XML_CHILD(III, TXMLT_DAUZLA_kedu, "III")
    QEL_XML_CHILD(IV, TXMLT_DONDPZLA_kedu, "IV")
    QEL_XML_CHILD(V, TXMLT_DPZLA_kedu, "V")
    QEL_XML_CHILD(VI, TXMLT_PWDZLA_kedu, "VI")
    QEL_XML_CHILD(VII, TXMLT_DLZLA_kedu, "VII")
    QEL_XML_CHILD(VIII, TXMLT_DIZLA_kedu, "VIII")
    void AfterConstruction() override {
        RegisterChildNode<TXMLT_dane_PL_id_kedu>("identyfikacja.PL");
        RegisterChildNode<TXMLT_dane_UB_id_kedu>("identyfikacja.UB");
        RegisterChildNode<TXMLT_dane_LK_id_kedu>("identyfikacja.LK");
        RegisterChildNode<TXMLT_DDZLA_kedu>("I");
        RegisterChildNode<TXMLT_DIUZLA_kedu>("II");
        RegisterChildNode<TXMLT_DAUZLA_kedu>("III");
        RegisterChildNode<TXMLT_DONDPZLA_kedu>("IV");
        RegisterChildNode<TXMLT_DPZLA_kedu>("V");
        RegisterChildNode<TXMLT_PWDZLA_kedu>("VI");
        RegisterChildNode<TXMLT_DLZLA_kedu>("VII");
        RegisterChildNode<TXMLT_DIZLA_kedu>("VIII");
        TXMLNode::AfterConstruction();
    }
};
using IXMLT_ZLA_kedu = TXMLT_ZLA_kedu;

// Schema type TrescDokumentuTyp: "ZUSZLA", the certificate with the
// closing "informacja".
class TXMLTrescDokumentuTyp : public TXMLT_ZLA_kedu {
public:
    QEL_XML_TEXT_CHILD(Informacja, "informacja")
};
using IXMLTrescDokumentuTyp = TXMLTrescDokumentuTyp;

// ---------------------------------------------------------------- root

// "KEDU". Its "Signature" lies in the XML-Signature namespace, whatever
// the root's: found there, and created there with the prefix "ds" (which the
// builder declares on the root; otherwise the new element declares it).
class TXMLDokumentTyp : public TXMLNode {
public:
    QEL_XML_CHILD(OpisDokumentu, TXMLOpisDokumentuTyp_str, "OpisDokumentu")
    QEL_XML_CHILD(DaneDokumentu, TXMLDaneDokumentuTyp_str, "DaneDokumentu")
    QEL_XML_CHILD(ZUSZLA, TXMLTrescDokumentuTyp, "ZUSZLA")
    TXMLSignatureType_ds* GetSignature() {
        return ChildElementNS("Signature", kXmlDsigNamespace, kXmlDsigPrefix)->As<TXMLSignatureType_ds>();
    }
    void AfterConstruction() override {
        RegisterChildNode<TXMLOpisDokumentuTyp_str>("OpisDokumentu");
        RegisterChildNode<TXMLDaneDokumentuTyp_str>("DaneDokumentu");
        RegisterChildNode<TXMLTrescDokumentuTyp>("ZUSZLA");
        RegisterChildNodeNS<TXMLSignatureType_ds>("Signature", kXmlDsigNamespace);
        TXMLNode::AfterConstruction();
    }
};
using IXMLDokumentTyp = TXMLDokumentTyp;

// ---------------------------------------------------------------- document operations

// Empties the document (every node and binding goes) and starts a new one:
// declaration version "1.0", encoding "UTF-8", root "KEDU" with no namespace.
TXMLDokumentTyp* NowyDokument(TXMLDocument& doc);

// Loads an outside text under the document's load limits (no DTD, no
// entity, no network, size and shape limits) and binds its root. A text that
// is refused, not well-formed or whose root is not "KEDU" fails with the
// runtime's message and leaves the document empty: nothing half-bound, no
// earlier document to be taken for this one.
TXMLDokumentTyp* WczytajDokument(TXMLDocument& doc, const std::string& xml);

// The document's text as serialised, without added indentation.
std::string TekstDokumentu(const TXMLDocument& doc);

// Adds "p5" (a related certificate) to a finished section "VIII" at its
// schema place: right after the "p1" to "p4" present, before "p6".
TXMLT_NZla_kedu* WstawP5(TXMLT_DIZLA_kedu& sekcja);

} // namespace qel::ZUS_ZLA_2021
