/*
 * Maps the statement's XML tree onto typed nodes: the root leads to the provider and one contract,
 * the contract is a collection of bill templates, each template a collection of contract
 * positions, and a position leads to its valuation and its settled entries. Single children are
 * registered by tag in AfterConstruction and read through child accessors; repeated ones are
 * either the items of a TXMLNodeCollection or lists kept side by side in one parent. Tags are
 * spelled out both in accessors and in registrations, so the two must change together.
 */
#pragma once
// Binding of the contract settlement statement RUMX 2.1 (root "komunikat").
// Classes are declared children first; names follow the element names.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::rumx_2_1 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the declaration and statement messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    QEL_XML_TEXT(Idswd, "id-swd")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "poz-umowy-wart"
class TXMLPozumowywart : public TXMLNode {
public:
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
};
using IXMLPozumowywart = TXMLPozumowywart;

// "poz-umowy-ilosc"
class TXMLPozumowyilosc : public TXMLNode {
public:
    // Price, units and payment are text members, so arithmetic on them needs a conversion by the
    // caller.
    QEL_XML_TEXT(Cenastawka, "cena-stawka")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
};
using IXMLPozumowyilosc = TXMLPozumowyilosc;

// "poz-umowy-dekl"
class TXMLPozumowydekl : public TXMLNode {
public:
    // Rate and head count stand where "poz-umowy-ilosc" has price and units; "oplata-plat" is
    // common to all three valuations.
    QEL_XML_TEXT(Stawkakapitacyjna, "stawka-kapitacyjna")
    QEL_XML_TEXT(Lbosob, "lb-osob")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
};
using IXMLPozumowydekl = TXMLPozumowydekl;

// "wartosc-poz-dok": three valuations, none exclusive
class TXMLWartoscpozdok : public TXMLNode {
public:
    QEL_XML_CHILD(Pozumowywart, TXMLPozumowywart, "poz-umowy-wart")
    QEL_XML_CHILD(Pozumowyilosc, TXMLPozumowyilosc, "poz-umowy-ilosc")
    QEL_XML_CHILD(Pozumowydekl, TXMLPozumowydekl, "poz-umowy-dekl")
    void AfterConstruction() override {
        // The tag and class pairs repeat those of the accessors above; a pair changed in one place
        // must change in the other.
        RegisterChildNode<TXMLPozumowywart>("poz-umowy-wart");
        RegisterChildNode<TXMLPozumowyilosc>("poz-umowy-ilosc");
        RegisterChildNode<TXMLPozumowydekl>("poz-umowy-dekl");
    }
};
using IXMLWartoscpozdok = TXMLWartoscpozdok;

// "poz-zposp"
class TXMLPozzposp : public TXMLNode {
public:
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozl, "id-poz-rozl")
    QEL_XML_TEXT(Refundacja, "refundacja")
};
using IXMLPozzposp = TXMLPozzposp;

// "poz-swiad"
class TXMLPozswiad : public TXMLNode {
public:
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozl, "id-poz-rozl")
    QEL_XML_UINT(Nrwersjipr, "nr-wersji-pr")
    QEL_XML_TEXT(Przyczynakorekty, "przyczyna-korekty")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
};
using IXMLPozswiad = TXMLPozswiad;

// "poz-dekl"
class TXMLPozdekl : public TXMLNode {
public:
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idspraw, "id-spraw")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_UINT(Iddekl, "id-dekl")
};
using IXMLPozdekl = TXMLPozdekl;

class TXMLPozzpospList : public TXMLBindingList<TXMLPozzposp> {};
using IXMLPozzpospList = TXMLPozzpospList;

class TXMLPozswiadList : public TXMLBindingList<TXMLPozswiad> {};
using IXMLPozswiadList = TXMLPozswiadList;

class TXMLPozdeklList : public TXMLBindingList<TXMLPozdekl> {};
using IXMLPozdeklList = TXMLPozdeklList;

// "poz-rozlicz": three lists over its children, each seeing only its own tag
class TXMLPozrozlicz : public TXMLNode {
public:
    QEL_XML_LIST(Pozzposp, TXMLPozzpospList, FPozzposp)
    QEL_XML_LIST(Pozswiad, TXMLPozswiadList, FPozswiad)
    QEL_XML_LIST(Pozdekl, TXMLPozdeklList, FPozdekl)
    void AfterConstruction() override {
        // Item classes are registered before the lists over the same tags are made, so each tag
        // already has its class when its list is created.
        RegisterChildNode<TXMLPozzposp>("poz-zposp");
        RegisterChildNode<TXMLPozswiad>("poz-swiad");
        RegisterChildNode<TXMLPozdekl>("poz-dekl");
        FPozzposp = CreateCollection<TXMLPozzpospList>("poz-zposp");
        FPozswiad = CreateCollection<TXMLPozswiadList>("poz-swiad");
        FPozdekl = CreateCollection<TXMLPozdeklList>("poz-dekl");
    }

private:
    // Null until AfterConstruction has run; nothing else in this class assigns these pointers.
    TXMLPozzpospList* FPozzposp = nullptr;
    TXMLPozswiadList* FPozswiad = nullptr;
    TXMLPozdeklList* FPozdekl = nullptr;
};
using IXMLPozrozlicz = TXMLPozrozlicz;

// "poz-umowy"
class TXMLPozumowy : public TXMLNode {
public:
    QEL_XML_TEXT(Zakresswiadcz, "zakres-swiadcz")
    QEL_XML_UINT(Wyroznik, "wyroznik")
    QEL_XML_CHILD(Wartoscpozdok, TXMLWartoscpozdok, "wartosc-poz-dok")
    QEL_XML_CHILD(Pozrozlicz, TXMLPozrozlicz, "poz-rozlicz")
    void AfterConstruction() override {
        // A position has one node of each kind; repetition starts below "poz-rozlicz", in its
        // three lists.
        RegisterChildNode<TXMLWartoscpozdok>("wartosc-poz-dok");
        RegisterChildNode<TXMLPozrozlicz>("poz-rozlicz");
    }
};
using IXMLPozumowy = TXMLPozumowy;

// "szablon-rach": its "poz-umowy" children are the items
class TXMLSzablonrach : public TXMLNodeCollection {
public:
    // The template ids and the bill type are signed, while the other numeric members of this
    // header are unsigned.
    QEL_XML_INT(Idszablonu, "id-szablonu")
    QEL_XML_INT(Idszablonukor, "id-szablonu-kor")
    QEL_XML_INT(Typrach, "typ-rach")
    QEL_XML_TEXT(Typdok, "typ-dok")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_ITEMS(TXMLPozumowy)
    void AfterConstruction() override {
        // SetItem comes first so that the item tag and class are set when the base method runs.
        // The override hides the base's own step, hence the explicit call.
        SetItem<TXMLPozumowy>("poz-umowy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSzablonrach = TXMLSzablonrach;

// "umowa": its "szablon-rach" children are the items
class TXMLUmowa : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
    QEL_XML_TEXT(Oddznfz, "oddz-nfz")
    QEL_XML_ITEMS(TXMLSzablonrach)
    void AfterConstruction() override {
        // Same order as in the template class. Items are direct children only: a contract with two
        // "szablon-rach" of three "poz-umowy" each has 2 items here, and each of those has 3.
        SetItem<TXMLSzablonrach>("szablon-rach");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLUmowa = TXMLUmowa;

// "komunikat"
class TXMLKomunikatRozliczenia : public TXMLNode {
public:
    // The message version is text, unlike the numeric "wersja" of "poz-dekl".
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_UINT(Idnalicz, "id-nalicz")
    QEL_XML_UINT(Rodznalicz, "rodz-nalicz")
    QEL_XML_UINT(Trybgen, "tryb-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca, "swiadczeniodawca")
    QEL_XML_CHILD(Umowa, TXMLUmowa, "umowa")
    void AfterConstruction() override {
        // "umowa" is a single child, not a list; repetition begins one level lower, with its
        // "szablon-rach" items.
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLUmowa>("umowa");
    }
};
using IXMLKomunikatRozliczenia = TXMLKomunikatRozliczenia;

// Empties the document and starts a new statement with its namespaces declared.
TXMLKomunikatRozliczenia* NewKomunikatRozliczenia(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded statement; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLKomunikatRozliczenia* GetKomunikatRozliczenia(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::rumx_2_1
