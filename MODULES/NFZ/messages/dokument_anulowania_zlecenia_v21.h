/*
 * Maps a cancellation document onto typed nodes: the root holds one order, the order holds its
 * cancellation data, and that data holds the month, the cancelling party and
 * "ow-anulowania-zlecenia". Accessors are declared by macro, and a node with child elements also
 * registers a class per child tag in AfterConstruction, so an accessor and its registration must
 * agree on tag and class. Nodes with attributes alone have no override. The signature is the one
 * child outside the document's namespace and is reached through the podpis_zpo helpers shared with
 * the order.
 */
#pragma once
// Binding of the cancellation of a medical-device order, cancellation schema
// 2.1 (root "dokument-zpo", the same seven header attributes as the order).
// Bound in the document's namespace (the e-ZWM schema base and
// "/xml/e-zpo/dok-anulowania-zlec/v2.1") as the order is; "lb-mies" and
// "nr-wersji" are integers, every other attribute text.
#include "podpis_zpo_dsig.h"

namespace qel::dokument_anulowania_zlecenia_v21 {

using podpis_zpo::TXMLSignatureType_dsig;

// Path part of the namespace, not a full namespace by itself; it differs from the order's path,
// which keeps the two "dokument-zpo" roots apart although they share a name.
inline constexpr const char* kSciezkaNamespace = "/xml/e-zpo/dok-anulowania-zlec/v2.1";

// Defined in one source together with the order's convention; both return the payer-document
// rules.
XmlBindingConvention BindingConvention();

class TXMLDokumentzpo_zlecenie_daneanulowania_miesanulowania : public TXMLNode {
public:
    QEL_XML_TEXT(Miesod, "mies-od")
    QEL_XML_INT(Lbmies, "lb-mies")
};
using IXMLDokumentzpo_zlecenie_daneanulowania_miesanulowania = TXMLDokumentzpo_zlecenie_daneanulowania_miesanulowania;

class TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_swd : public TXMLNode {
public:
    QEL_XML_TEXT(Ownfz, "ow-nfz")
    QEL_XML_TEXT(Kodswd, "kod-swd")
};
using IXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_swd =
    TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_swd;

class TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_osobauprawniona : public TXMLNode {
public:
    // Same four attributes as the order's "osoba-uprawniona", yet a separate class in this
    // namespace, so a change there does not reach this one.
    QEL_XML_TEXT(Typperszlec, "typ-pers-zlec")
    QEL_XML_TEXT(Idzlec, "id-zlec")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
    QEL_XML_TEXT(Imie, "imie")
};
using IXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_osobauprawniona =
    TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_osobauprawniona;

class TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Regon, "regon")
    QEL_XML_CHILD(Swd, TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_swd, "swd")
    QEL_XML_CHILD(Osobauprawniona, TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_osobauprawniona,
                  "osoba-uprawniona")
    void AfterConstruction() override {
        // The tag "swd" is bound for children of this element: registration is made by the parent,
        // so another parent may give the same tag a different class.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_swd>("swd");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia_osobauprawniona>(
            "osoba-uprawniona");
    }
};
using IXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia =
    TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia;

class TXMLDokumentzpo_zlecenie_daneanulowania_owanulowaniazlecenia : public TXMLNode {
public:
    // "ow-nfz" is also an attribute of "swd" above; the two are separate values and nothing here
    // keeps them equal.
    QEL_XML_TEXT(Ownfz, "ow-nfz")
};
using IXMLDokumentzpo_zlecenie_daneanulowania_owanulowaniazlecenia =
    TXMLDokumentzpo_zlecenie_daneanulowania_owanulowaniazlecenia;

class TXMLDokumentzpo_zlecenie_daneanulowania : public TXMLNode {
public:
    QEL_XML_TEXT(Dataanulowania, "data-anulowania")
    QEL_XML_TEXT(Trybanulowania, "tryb-anulowania")
    QEL_XML_TEXT(Przyczyna, "przyczyna")
    QEL_XML_CHILD(Miesanulowania, TXMLDokumentzpo_zlecenie_daneanulowania_miesanulowania, "mies-anulowania")
    QEL_XML_CHILD(Podmiotanulujacyzlecenia, TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia,
                  "podmiot-anulujacy-zlecenia")
    QEL_XML_CHILD(Owanulowaniazlecenia, TXMLDokumentzpo_zlecenie_daneanulowania_owanulowaniazlecenia,
                  "ow-anulowania-zlecenia")
    void AfterConstruction() override {
        // Three registrations for three child accessors; a child added later needs both halves,
        // with the same tag text.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_daneanulowania_miesanulowania>("mies-anulowania");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_daneanulowania_podmiotanulujacyzlecenia>(
            "podmiot-anulujacy-zlecenia");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_daneanulowania_owanulowaniazlecenia>("ow-anulowania-zlecenia");
    }
};
using IXMLDokumentzpo_zlecenie_daneanulowania = TXMLDokumentzpo_zlecenie_daneanulowania;

class TXMLDokumentzpo_zlecenie : public TXMLNode {
public:
    QEL_XML_TEXT(Nrzlecenianfz, "nr-zlecenia-nfz")
    QEL_XML_CHILD(Daneanulowania, TXMLDokumentzpo_zlecenie_daneanulowania, "dane-anulowania")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDokumentzpo_zlecenie_daneanulowania>("dane-anulowania");
    }
};
using IXMLDokumentzpo_zlecenie = TXMLDokumentzpo_zlecenie;

class TXMLDokumentzpo : public TXMLNode {
public:
    QEL_XML_TEXT(Typnad, "typ-nad")
    QEL_XML_TEXT(Ownad, "ow-nad")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_TEXT(Idtechdokumentu, "id-tech-dokumentu")
    QEL_XML_INT(Nrwersji, "nr-wersji")
    QEL_XML_TEXT(Datagen, "data-gen")
    QEL_XML_CHILD(Zlecenie, TXMLDokumentzpo_zlecenie, "zlecenie")
    TXMLSignatureType_dsig* GetSignature() { return podpis_zpo::PodpisDokumentu(this); }
    void AfterConstruction() override {
        RegisterChildNode<TXMLDokumentzpo_zlecenie>("zlecenie");
        // "Signature" is registered with its own namespace because it does not belong to the
        // document's; GetSignature passes this root to PodpisDokumentu and returns the node as the
        // class named here.
        RegisterChildNodeNS<TXMLSignatureType_dsig>("Signature", podpis_zpo::kDsigNamespace);
    }
};
using IXMLDokumentzpo = TXMLDokumentzpo;

} // namespace qel::dokument_anulowania_zlecenia_v21
