#pragma once
// Binding of the contract settlement statement RUMX 2.8 (root "komunikat").
// Classes are declared children first; names follow the element names.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::rumx_2_8 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the settlement messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca_2_8 : public TXMLNode {
public:
    QEL_XML_TEXT(Idswd, "id-swd")
};
using IXMLSwiadczeniodawca_2_8 = TXMLSwiadczeniodawca_2_8;

// "poz-swiad": the three day and set counts are signed numbers here
class TXMLPozswiad_2_8 : public TXMLNode {
public:
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozl, "id-poz-rozl")
    QEL_XML_UINT(Nrwersjipr, "nr-wersji-pr")
    QEL_XML_TEXT(Przyczynakorekty, "przyczyna-korekty")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Lbjednrozliczum, "lb-jedn-rozlicz-um")
    QEL_XML_INT(Calkowitalbdni, "calkowita-lb-dni")
    QEL_XML_INT(Lbdnifinansowanych, "lb-dni-finansowanych")
    QEL_XML_INT(Nrwerstatzestawu, "nr-wer-stat-zestawu")
};
using IXMLPozswiad_2_8 = TXMLPozswiad_2_8;

// "poz-umowy-ilosc": its "poz-swiad" children are the items
class TXMLPozumowyilosc_2_8 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Cenastawka, "cena-stawka")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_ITEMS(TXMLPozswiad_2_8)
    void AfterConstruction() override {
        SetItem<TXMLPozswiad_2_8>("poz-swiad");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozumowyilosc_2_8 = TXMLPozumowyilosc_2_8;

// "wartosc-poz-dok": the quantity part only
class TXMLWartoscpozdok_2_8 : public TXMLNode {
public:
    QEL_XML_CHILD(Pozumowyilosc, TXMLPozumowyilosc_2_8, "poz-umowy-ilosc")
    void AfterConstruction() override { RegisterChildNode<TXMLPozumowyilosc_2_8>("poz-umowy-ilosc"); }
};
using IXMLWartoscpozdok_2_8 = TXMLWartoscpozdok_2_8;

// "poz-umowy"
class TXMLPozumowy_2_8 : public TXMLNode {
public:
    QEL_XML_TEXT(Zakresswiadcz, "zakres-swiadcz")
    QEL_XML_UINT(Wyroznik, "wyroznik")
    QEL_XML_CHILD(Wartoscpozdok, TXMLWartoscpozdok_2_8, "wartosc-poz-dok")
    void AfterConstruction() override { RegisterChildNode<TXMLWartoscpozdok_2_8>("wartosc-poz-dok"); }
};
using IXMLPozumowy_2_8 = TXMLPozumowy_2_8;

// "szablon-rach": its "poz-umowy" children are the items; the payer spells
// the period attributes "finasowania"
class TXMLSzablonrach_2_8 : public TXMLNodeCollection {
public:
    QEL_XML_INT(Idszablonu, "id-szablonu")
    QEL_XML_INT(Idszablonukor, "id-szablonu-kor")
    QEL_XML_TEXT(Nraneksuugodowego, "nr-aneksu-ugodowego")
    QEL_XML_TEXT(Typszablonuugodowego, "typ-szablonu-ugodowego")
    QEL_XML_INT(Typrach, "typ-rach")
    QEL_XML_TEXT(Typdok, "typ-dok")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Okresfinasowaniaod, "okres-finasowania-od")
    QEL_XML_TEXT(Okresfinasowaniado, "okres-finasowania-do")
    QEL_XML_ITEMS(TXMLPozumowy_2_8)
    void AfterConstruction() override {
        SetItem<TXMLPozumowy_2_8>("poz-umowy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSzablonrach_2_8 = TXMLSzablonrach_2_8;

// "umowa": its "szablon-rach" children are the items
class TXMLUmowa_2_8 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
    QEL_XML_TEXT(Oddznfz, "oddz-nfz")
    QEL_XML_TEXT(Typplanu, "typ-planu")
    QEL_XML_TEXT(Nrplanu, "nr-planu")
    QEL_XML_ITEMS(TXMLSzablonrach_2_8)
    void AfterConstruction() override {
        SetItem<TXMLSzablonrach_2_8>("szablon-rach");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLUmowa_2_8 = TXMLUmowa_2_8;

// "komunikat"
class TXMLKomunikatRozliczen_2_8 : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_UINT(Idnalicz, "id-nalicz")
    QEL_XML_UINT(Rodznalicz, "rodz-nalicz")
    QEL_XML_UINT(Trybgen, "tryb-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca_2_8, "swiadczeniodawca")
    QEL_XML_CHILD(Umowa, TXMLUmowa_2_8, "umowa")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca_2_8>("swiadczeniodawca");
        RegisterChildNode<TXMLUmowa_2_8>("umowa");
    }
};
using IXMLKomunikatRozliczen_2_8 = TXMLKomunikatRozliczen_2_8;

// Empties the document and starts a new statement with its namespaces declared.
TXMLKomunikatRozliczen_2_8* NewKomunikatRozliczen_2_8(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded statement; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLKomunikatRozliczen_2_8* GetKomunikatRozliczen_2_8(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::rumx_2_8
