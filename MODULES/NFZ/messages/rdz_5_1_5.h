#pragma once
// Binding of the payer's settlement of POZ declarations RDZ 5.1.5 (root
// "komunikat"). Classes are declared children first; names follow the
// element names. Members named "nfz:..." belong to the payer's namespace and
// are written under that prefix; all others are unprefixed. The invoice
// side binds the same message on its own, with other members.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::rdz_5_1_5 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the settlement messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "nfz:stat-rach-poz-kateg"
class TXMLStatrachpozkateg : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoria, "kategoria")
    QEL_XML_UINT(Lbdekl, "lb-dekl")
};
using IXMLStatrachpozkateg = TXMLStatrachpozkateg;

// "nfz:stat-rach-poz": its "nfz:stat-rach-poz-kateg" children are the items
class TXMLStatrachpoz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Kryterium, "kryterium")
    QEL_XML_ITEMS(TXMLStatrachpozkateg)
    void AfterConstruction() override {
        SetItem<TXMLStatrachpozkateg>("nfz:stat-rach-poz-kateg");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLStatrachpoz = TXMLStatrachpoz;

// "nfz:pozyc-rach-poz": its "nfz:stat-rach-poz" children are the items
class TXMLPozycrachpoz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Prodkontr, "prod-kontr")
    QEL_XML_UINT(Wyroznik, "wyroznik")
    QEL_XML_TEXT(Prodjedn, "prod-jedn")
    QEL_XML_UINT(Lbdekl, "lb-dekl")
    QEL_XML_ITEMS(TXMLStatrachpoz)
    void AfterConstruction() override {
        SetItem<TXMLStatrachpoz>("nfz:stat-rach-poz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozycrachpoz = TXMLPozycrachpoz;

// "nfz:szablon-rach-dekl-poz": its "nfz:pozyc-rach-poz" children are the items
class TXMLSzablonrachdeklpoz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Umowa, "umowa")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Nraneksu, "nr-aneksu")
    QEL_XML_ITEMS(TXMLPozycrachpoz)
    void AfterConstruction() override {
        SetItem<TXMLPozycrachpoz>("nfz:pozyc-rach-poz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSzablonrachdeklpoz = TXMLSzablonrachdeklpoz;

// "komunikat"
class TXMLKomunikatRozliczDekl : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Nfzwersja, "nfz:wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idinstodb, "id-inst-odb")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_UINT(Nrgen, "nr-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_TEXT(Nfzinfoapliknad, "nfz:info-aplik-nad")
    QEL_XML_TEXT(Nfzinfokontaktnad, "nfz:info-kontakt-nad")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca, "swiadczeniodawca")
    QEL_XML_CHILD(Nfzszablonrachdeklpoz, TXMLSzablonrachdeklpoz, "nfz:szablon-rach-dekl-poz")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLSzablonrachdeklpoz>("nfz:szablon-rach-dekl-poz");
    }
};
using IXMLKomunikatRozliczDekl = TXMLKomunikatRozliczDekl;

// Empties the document and starts a new settlement with its namespaces declared.
TXMLKomunikatRozliczDekl* NewKomunikatRozliczDekl(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a received settlement; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLKomunikatRozliczDekl* GetKomunikatRozliczDekl(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::rdz_5_1_5
