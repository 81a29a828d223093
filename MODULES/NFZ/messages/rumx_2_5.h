/*
 * Maps the "komunikat" tree of a RUMX 2.5 settlement onto typed node classes. A caller gets the
 * root from NewKomunikatRozliczen_2_5 or GetKomunikatRozliczen_2_5 and walks down through "umowa",
 * "szablon-rach" and "poz-umowy" to "wartosc-poz-dok", where the value is split into parts. The
 * accessors tie a name to an attribute or child, while AfterConstruction tells the node which
 * class stands behind which child tag. Repeating elements are the items of a collection class,
 * except under "poz-dekl-swd", where two repeating tags share one parent and so need two separate
 * lists.
 */
#pragma once
// Binding of the contract settlement statement RUMX 2.5 (root "komunikat").
// Classes are declared children first; names follow the element names.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::rumx_2_5 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the settlement messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    QEL_XML_TEXT(Idswd, "id-swd")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "poz-zposp"
class TXMLPozzposp : public TXMLNode {
public:
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozl, "id-poz-rozl")
    QEL_XML_TEXT(Refundacja, "refundacja")
    QEL_XML_UINT(Przyczynakorekty, "przyczyna-korekty")
};
using IXMLPozzposp = TXMLPozzposp;

// "poz-umowy-wart": its "poz-zposp" children are the items
class TXMLPozumowywart : public TXMLNodeCollection {
public:
    // An attribute of the whole group, stored beside the items; "refundacja" is held per item
    // instead.
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_ITEMS(TXMLPozzposp)
    void AfterConstruction() override {
        // The item class and tag are set before the base AfterConstruction, so the base step runs
        // with both already known. Keep that order in the other collections too.
        SetItem<TXMLPozzposp>("poz-zposp");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozumowywart = TXMLPozumowywart;

// "poz-swiad"
class TXMLPozswiad_2_5 : public TXMLNode {
public:
    // "przyczyna-korekty" is text here but an unsigned number in "poz-zposp" and "poz-dekl", so
    // code shared between them has to convert. The two day counts and "nr-wer-stat-zestawu" are
    // also text, while the 2.8 binding declares them as signed numbers.
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozl, "id-poz-rozl")
    QEL_XML_UINT(Nrwersjipr, "nr-wersji-pr")
    QEL_XML_TEXT(Przyczynakorekty, "przyczyna-korekty")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Lbjednrozliczum, "lb-jedn-rozlicz-um")
    QEL_XML_TEXT(Calkowitalbdni, "calkowita-lb-dni")
    QEL_XML_TEXT(Lbdnifinansowanych, "lb-dni-finansowanych")
    QEL_XML_TEXT(Nrwerstatzestawu, "nr-wer-stat-zestawu")
};
using IXMLPozswiad_2_5 = TXMLPozswiad_2_5;

// "poz-umowy-ilosc": its "poz-swiad" children are the items
class TXMLPozumowyilosc : public TXMLNodeCollection {
public:
    // "lb-jedn-rozlicz" exists on this group and again on its "poz-swiad" items. They are separate
    // attributes, and nothing here adds the items up or compares the two.
    QEL_XML_TEXT(Cenastawka, "cena-stawka")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_ITEMS(TXMLPozswiad_2_5)
    void AfterConstruction() override {
        SetItem<TXMLPozswiad_2_5>("poz-swiad");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozumowyilosc = TXMLPozumowyilosc;

// "poz-dekl"
class TXMLPozdekl_2_5 : public TXMLNode {
public:
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idspraw, "id-spraw")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_UINT(Iddekl, "id-dekl")
    QEL_XML_UINT(Przyczynakorekty, "przyczyna-korekty")
};
using IXMLPozdekl_2_5 = TXMLPozdekl_2_5;

// "umowa-powiaz"
class TXMLUmowapowiaz : public TXMLNode {
public:
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
    QEL_XML_TEXT(Nrumowypierwot, "nr-umowy-pierwot")
    QEL_XML_TEXT(Lbosob, "lb-osob")
};
using IXMLUmowapowiaz = TXMLUmowapowiaz;

// "poz-swd-powiaz": its "umowa-powiaz" children are the items
class TXMLPozswdpowiaz : public TXMLNodeCollection {
public:
    // Identifies the related provider once for the group; its contracts follow as items, so two
    // contracts of one provider need one "poz-swd-powiaz" with two "umowa-powiaz" children.
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_ITEMS(TXMLUmowapowiaz)
    void AfterConstruction() override {
        SetItem<TXMLUmowapowiaz>("umowa-powiaz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozswdpowiaz = TXMLPozswdpowiaz;

// Adds no members; it gives the list a name of its own for the accessor and CreateCollection to
// use.
class TXMLPozdeklList : public TXMLBindingList<TXMLPozdekl_2_5> {};
using IXMLPozdeklList = TXMLPozdeklList;

class TXMLPozswdpowiazList : public TXMLBindingList<TXMLPozswdpowiaz> {};
using IXMLPozswdpowiazList = TXMLPozswdpowiazList;

// "poz-dekl-swd": two lists over its children, each seeing only its own tag
class TXMLPozdeklswd : public TXMLNode {
public:
    // The third argument names the private field behind the accessor, so renaming a field means
    // changing it here and in AfterConstruction as well.
    QEL_XML_LIST(Pozdekl, TXMLPozdeklList, FPozdekl)
    QEL_XML_LIST(Pozswdpowiaz, TXMLPozswdpowiazList, FPozswdpowiaz)
    void AfterConstruction() override {
        // The tag is written twice for a repeating child: here to choose the node class, below to
        // choose which children the list covers. The two strings have to stay equal.
        RegisterChildNode<TXMLPozdekl_2_5>("poz-dekl");
        RegisterChildNode<TXMLPozswdpowiaz>("poz-swd-powiaz");
        FPozdekl = CreateCollection<TXMLPozdeklList>("poz-dekl");
        FPozswdpowiaz = CreateCollection<TXMLPozswdpowiazList>("poz-swd-powiaz");
    }

private:
    // Null until AfterConstruction has run. This class only keeps the pointers and has no code
    // that frees the lists.
    TXMLPozdeklList* FPozdekl = nullptr;
    TXMLPozswdpowiazList* FPozswdpowiaz = nullptr;
};
using IXMLPozdeklswd = TXMLPozdeklswd;

// "poz-umowy-dekl-dane"
class TXMLPozumowydekldane_2_5 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodswiadcz, "kod-swiadcz")
    QEL_XML_TEXT(Stawkakapitacyjna, "stawka-kapitacyjna")
    QEL_XML_TEXT(Lbosob, "lb-osob")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_TEXT(Wspkoryg, "wsp-koryg")
    QEL_XML_CHILD(Pozdeklswd, TXMLPozdeklswd, "poz-dekl-swd")
    void AfterConstruction() override { RegisterChildNode<TXMLPozdeklswd>("poz-dekl-swd"); }
};
using IXMLPozumowydekldane_2_5 = TXMLPozumowydekldane_2_5;

// "poz-umowy-dekl": its "poz-umowy-dekl-dane" children are the items
class TXMLPozumowydekl : public TXMLNodeCollection {
public:
    // The base rate belongs to the group, whereas "stawka-kapitacyjna" and "wsp-koryg" are given
    // per "poz-umowy-dekl-dane" item.
    QEL_XML_TEXT(Cenastawkabaz, "cena-stawka-baz")
    QEL_XML_ITEMS(TXMLPozumowydekldane_2_5)
    void AfterConstruction() override {
        SetItem<TXMLPozumowydekldane_2_5>("poz-umowy-dekl-dane");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozumowydekl = TXMLPozumowydekl;

// "wartosc-poz-dok": three parts of the value, none exclusive
class TXMLWartoscpozdok : public TXMLNode {
public:
    // A reader has to look at all three, because a position may carry, say, "poz-umowy-wart" and
    // "poz-umowy-ilosc" together. The 2.8 binding keeps only the quantity part.
    QEL_XML_CHILD(Pozumowywart, TXMLPozumowywart, "poz-umowy-wart")
    QEL_XML_CHILD(Pozumowyilosc, TXMLPozumowyilosc, "poz-umowy-ilosc")
    QEL_XML_CHILD(Pozumowydekl, TXMLPozumowydekl, "poz-umowy-dekl")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPozumowywart>("poz-umowy-wart");
        RegisterChildNode<TXMLPozumowyilosc>("poz-umowy-ilosc");
        RegisterChildNode<TXMLPozumowydekl>("poz-umowy-dekl");
    }
};
using IXMLWartoscpozdok = TXMLWartoscpozdok;

// "poz-umowy"
class TXMLPozumowy : public TXMLNode {
public:
    QEL_XML_TEXT(Zakresswiadcz, "zakres-swiadcz")
    QEL_XML_UINT(Wyroznik, "wyroznik")
    QEL_XML_CHILD(Wartoscpozdok, TXMLWartoscpozdok, "wartosc-poz-dok")
    void AfterConstruction() override { RegisterChildNode<TXMLWartoscpozdok>("wartosc-poz-dok"); }
};
using IXMLPozumowy_2_5 = TXMLPozumowy;

// "szablon-rach": its "poz-umowy" children are the items
class TXMLSzablonrach_2_5 : public TXMLNodeCollection {
public:
    // The template ids and "typ-rach" are signed numbers, but "rok" and "miesiac" are text, so a
    // month written as 03 keeps its zero.
    QEL_XML_INT(Idszablonu, "id-szablonu")
    QEL_XML_INT(Idszablonukor, "id-szablonu-kor")
    QEL_XML_TEXT(Nraneksuugodowego, "nr-aneksu-ugodowego")
    QEL_XML_TEXT(Typszablonuugodowego, "typ-szablonu-ugodowego")
    QEL_XML_INT(Typrach, "typ-rach")
    QEL_XML_TEXT(Typdok, "typ-dok")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_ITEMS(TXMLPozumowy)
    void AfterConstruction() override {
        SetItem<TXMLPozumowy>("poz-umowy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSzablonrach_2_5 = TXMLSzablonrach_2_5;

// "umowa": its "szablon-rach" children are the items
class TXMLUmowa_2_5 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
    QEL_XML_TEXT(Oddznfz, "oddz-nfz")
    QEL_XML_ITEMS(TXMLSzablonrach_2_5)
    void AfterConstruction() override {
        SetItem<TXMLSzablonrach_2_5>("szablon-rach");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLUmowa_2_5 = TXMLUmowa_2_5;

// "komunikat"
class TXMLKomunikatRozliczen_2_5 : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_UINT(Idnalicz, "id-nalicz")
    QEL_XML_UINT(Rodznalicz, "rodz-nalicz")
    QEL_XML_UINT(Trybgen, "tryb-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca, "swiadczeniodawca")
    QEL_XML_CHILD(Umowa, TXMLUmowa_2_5, "umowa")
    void AfterConstruction() override {
        // Both children are single, so this binding reaches one "umowa" per statement; repetition
        // starts a level lower, with its "szablon-rach" items.
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLUmowa_2_5>("umowa");
    }
};
using IXMLKomunikatRozliczen_2_5 = TXMLKomunikatRozliczen_2_5;

// Empties the document and starts a new statement with its namespaces declared.
TXMLKomunikatRozliczen_2_5* NewKomunikatRozliczen_2_5(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded statement; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLKomunikatRozliczen_2_5* GetKomunikatRozliczen_2_5(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::rumx_2_5
