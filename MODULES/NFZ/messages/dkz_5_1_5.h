#pragma once
// Binding of the payer's confirmation of a POZ declarations report DKZ 5.1.5
// (root "komunikat"). Classes are declared children first; names follow the
// element names. Members named "nfz:..." belong to the payer's namespace and
// are written under that prefix; all others are unprefixed.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::dkz_5_1_5 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the settlement messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca": "info-kontakt" is unprefixed in this message
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Infokontakt, "info-kontakt")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "problem": of the message, of a declaration group, or an item of a declaration
class TXMLProblem : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLProblem = TXMLProblem;

// "potw-dekl-poz": its "problem" children are the items
class TXMLPotwdeklpoz : public TXMLNodeCollection {
public:
    QEL_XML_UINT(Iddekl, "id-dekl")
    QEL_XML_ITEMS(TXMLProblem)
    void AfterConstruction() override {
        SetItem<TXMLProblem>("problem");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwdeklpoz = TXMLPotwdeklpoz;

// "potw-poz-spraw": its "potw-dekl-poz" children are the items
class TXMLPotwpozspraw : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPotwdeklpoz)
    void AfterConstruction() override {
        SetItem<TXMLPotwdeklpoz>("potw-dekl-poz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwpozspraw = TXMLPotwpozspraw;

// "deklaracje"
class TXMLDeklaracje : public TXMLNode {
public:
    QEL_XML_TEXT(Typdekl, "typ-dekl")
    QEL_XML_CHILD(Problem, TXMLProblem, "problem")
    QEL_XML_CHILD(Potwpozspraw, TXMLPotwpozspraw, "potw-poz-spraw")
    void AfterConstruction() override {
        RegisterChildNode<TXMLProblem>("problem");
        RegisterChildNode<TXMLPotwpozspraw>("potw-poz-spraw");
    }
};
using IXMLDeklaracje = TXMLDeklaracje;

// "potw-spraw-rozlicz-dekl-poz": its "deklaracje" children are the items
class TXMLPotwsprawrozliczdeklpoz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Nfzidinst, "nfz:id-inst")
    QEL_XML_UINT(Idspraw, "id-spraw")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Nfzumowa, "nfz:umowa")
    QEL_XML_ITEMS(TXMLDeklaracje)
    void AfterConstruction() override {
        SetItem<TXMLDeklaracje>("deklaracje");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwsprawrozliczdeklpoz = TXMLPotwsprawrozliczdeklpoz;

// "komunikat"
class TXMLKomunikatPotwDeklaracji : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Nfzwersja, "nfz:wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idinstodb, "id-inst-odb")
    QEL_XML_UINT(Nrgenodb, "nr-gen-odb")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_UINT(Nrgen, "nr-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_TEXT(Nfzinfoapliknad, "nfz:info-aplik-nad")
    QEL_XML_TEXT(Nfzinfokontaktnad, "nfz:info-kontakt-nad")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca, "swiadczeniodawca")
    QEL_XML_CHILD(Problem, TXMLProblem, "problem")
    QEL_XML_CHILD(Potwsprawrozliczdeklpoz, TXMLPotwsprawrozliczdeklpoz, "potw-spraw-rozlicz-dekl-poz")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLProblem>("problem");
        RegisterChildNode<TXMLPotwsprawrozliczdeklpoz>("potw-spraw-rozlicz-dekl-poz");
    }
};
using IXMLKomunikatPotwDeklaracji = TXMLKomunikatPotwDeklaracji;

// Empties the document and starts a new confirmation with its namespaces declared.
TXMLKomunikatPotwDeklaracji* NewKomunikatPotwDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a received confirmation; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLKomunikatPotwDeklaracji* GetKomunikatPotwDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::dkz_5_1_5
