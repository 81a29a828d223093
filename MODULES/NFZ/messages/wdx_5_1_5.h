#pragma once
// Binding of the payer's verification report of POZ declarations WDX 5.1.5
// (root "komunikat"). Classes are declared children first; names follow the
// element names. Members named "nfz:..." belong to the payer's namespace and
// are written under that prefix; all others are unprefixed.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::wdx_5_1_5 {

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

// "nfz:problem-dekl"
class TXMLProblemdekl : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
    QEL_XML_TEXT(Dodwyjasnienia, "dod-wyjasnienia")
};
using IXMLProblemdekl = TXMLProblemdekl;

// "nfz:pozycja-umowy": "wyroznik" is text in this message
class TXMLPozycjaumowy : public TXMLNode {
public:
    QEL_XML_TEXT(Prodkontr, "prod-kontr")
    QEL_XML_TEXT(Wyroznik, "wyroznik")
    QEL_XML_TEXT(Prodjedn, "prod-jedn")
};
using IXMLPozycjaumowy = TXMLPozycjaumowy;

class TXMLProblemdeklList : public TXMLBindingList<TXMLProblemdekl> {};
using IXMLProblemdeklList = TXMLProblemdeklList;

// "nfz:weryf-dekl-poz": its problems through a list, beside the contract position
class TXMLWeryfdeklpoz : public TXMLNode {
public:
    QEL_XML_UINT(Iddekl, "id-dekl")
    QEL_XML_TEXT(Statusweryf, "status-weryf")
    QEL_XML_TEXT(Przyczwycof, "przycz-wycof")
    QEL_XML_TEXT(Datawycof, "data-wycof")
    QEL_XML_LIST(Nfzproblemdekl, TXMLProblemdeklList, FProblemdekl)
    QEL_XML_CHILD(Nfzpozycjaumowy, TXMLPozycjaumowy, "nfz:pozycja-umowy")
    void AfterConstruction() override {
        RegisterChildNode<TXMLProblemdekl>("nfz:problem-dekl");
        RegisterChildNode<TXMLPozycjaumowy>("nfz:pozycja-umowy");
        FProblemdekl = CreateCollection<TXMLProblemdeklList>("nfz:problem-dekl");
    }

private:
    TXMLProblemdeklList* FProblemdekl = nullptr;
};
using IXMLWeryfdeklpoz = TXMLWeryfdeklpoz;

// "nfz:deklaracje": its "nfz:weryf-dekl-poz" children are the items
class TXMLDeklaracje : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Typdekl, "typ-dekl")
    QEL_XML_ITEMS(TXMLWeryfdeklpoz)
    void AfterConstruction() override {
        SetItem<TXMLWeryfdeklpoz>("nfz:weryf-dekl-poz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLDeklaracje = TXMLDeklaracje;

// "nfz:raport-weryf-dekl-poz": its "nfz:deklaracje" children are the items
class TXMLRaportweryfdeklpoz : public TXMLNodeCollection {
public:
    QEL_XML_UINT(Idweryf, "id-weryf")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idspraw, "id-spraw")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Umowa, "umowa")
    QEL_XML_ITEMS(TXMLDeklaracje)
    void AfterConstruction() override {
        SetItem<TXMLDeklaracje>("nfz:deklaracje");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLRaportweryfdeklpoz = TXMLRaportweryfdeklpoz;

class TXMLRaportweryfdeklpozList : public TXMLBindingList<TXMLRaportweryfdeklpoz> {};
using IXMLRaportweryfdeklpozList = TXMLRaportweryfdeklpozList;

// "komunikat": the provider and the list of verified reports
class TXMLKomunikatWeryfikacjiDekl : public TXMLNode {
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
    QEL_XML_LIST(Nfzraportweryfdeklpoz, TXMLRaportweryfdeklpozList, FRaportweryfdeklpoz)
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLRaportweryfdeklpoz>("nfz:raport-weryf-dekl-poz");
        FRaportweryfdeklpoz = CreateCollection<TXMLRaportweryfdeklpozList>("nfz:raport-weryf-dekl-poz");
    }

private:
    TXMLRaportweryfdeklpozList* FRaportweryfdeklpoz = nullptr;
};
using IXMLKomunikatWeryfikacjiDekl = TXMLKomunikatWeryfikacjiDekl;

// Empties the document and starts a new report with its namespaces declared.
TXMLKomunikatWeryfikacjiDekl* NewKomunikatWeryfikacjiDekl(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a received report; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLKomunikatWeryfikacjiDekl* GetKomunikatWeryfikacjiDekl(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::wdx_5_1_5
