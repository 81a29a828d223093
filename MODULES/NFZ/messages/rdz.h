#pragma once
// Binding of the payer's declaration-settlement message as the capitation
// invoices read it (root "komunikat" in the e-health centre's namespace). The
// message is only read: the invoice generator takes the template element and
// its positions, criteria and categories. The service-report side binds the
// same message on its own (rdz_5_1_5), with other members.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::rdz {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the payer's documents.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Infokontakt, "info-kontakt")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "stat-rach-poz-kateg": the declarations of one category.
class TXMLStatrachpozkateg : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoria, "kategoria")
    QEL_XML_INT(Lbdekl, "lb-dekl")
};
using IXMLStatrachpozkateg = TXMLStatrachpozkateg;

// "stat-rach-poz": one criterion; its "stat-rach-poz-kateg" children are the items.
class TXMLStatrachpoz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Kryterium, "kryterium")
    QEL_XML_ITEMS(TXMLStatrachpozkateg)
    void AfterConstruction() override {
        SetItem<TXMLStatrachpozkateg>("stat-rach-poz-kateg");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLStatrachpoz = TXMLStatrachpoz;

// "pozyc-rach-poz": one contracted product; its "stat-rach-poz" children are the items.
class TXMLPozycrachpoz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Prodkontr, "prod-kontr")
    QEL_XML_INT(Wyroznik, "wyroznik")
    QEL_XML_INT(Lbdekl, "lb-dekl")
    QEL_XML_ITEMS(TXMLStatrachpoz)
    void AfterConstruction() override {
        SetItem<TXMLStatrachpoz>("stat-rach-poz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozycrachpoz = TXMLPozycrachpoz;

// "nfz:szablon-rach-dekl-poz": the capitation bill's template; its
// "pozyc-rach-poz" children are the items. The binding names the contract
// "umowy"; the messages received carry it as "umowa", which the generator reads.
class TXMLSzablonrachdeklpoz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Umowy, "umowy")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Nraneksu, "nr-aneksu")
    QEL_XML_ITEMS(TXMLPozycrachpoz)
    void AfterConstruction() override {
        SetItem<TXMLPozycrachpoz>("pozyc-rach-poz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSzablonrachdeklpoz = TXMLSzablonrachdeklpoz;

// "komunikat"
class TXMLKomunikatRozlDeklaracji : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idinstodb, "id-inst-odb")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_INT(Nrgen, "nr-gen")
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
using IXMLKomunikatRozlDeklaracji = TXMLKomunikatRozlDeklaracji;

// The document's root bound in the e-health centre's namespace (created there
// when the document is empty). A loaded root "komunikat" of another
// namespace, or of none, is refused and nothing is bound.
TXMLKomunikatRozlDeklaracji* GetKomunikatRozlDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// A stored message text loaded under the runtime's safe load (no DTD, no
// entities, the size cap) into the emptied document, then bound.
TXMLKomunikatRozlDeklaracji* WczytajKomunikatRozlDeklaracji(TXMLDocument& doc, const std::string& xml,
                                                          const MessageNamespaces& namespaces = {});

} // namespace qel::rdz
