#pragma once
// Binding of the NFZ POZ aggregate report PZX (root "komunikat"): counts of
// primary-care services by category, with a survey. Only "nfz:ankieta" is
// prefixed; the root's attributes are not. Names carry no version suffix.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::pzx {

using MessageNamespaces = nfz::MessageNamespaces;

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Infokontakt, "info-kontakt")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "wielkosc"
class TXMLWielkosc : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoriapac, "kategoria-pac")
    QEL_XML_UINT(Ilosc, "ilosc")
};
using IXMLWielkosc = TXMLWielkosc;

// "lb-swiadcz": itself the collection of its "wielkosc" children.
class TXMLLbswiadcz : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Typswiadcz, "typ-swiadcz")
    QEL_XML_TEXT(Podtypswiadcz, "podtyp-swiadcz")
    QEL_XML_ITEMS(TXMLWielkosc)
    void AfterConstruction() override {
        SetItem<TXMLWielkosc>("wielkosc");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLLbswiadcz = TXMLLbswiadcz;

class TXMLLbswiadczList : public TXMLBindingList<TXMLLbswiadcz> {};
using IXMLLbswiadczList = TXMLLbswiadczList;

// "nfz:ankieta"
class TXMLAnkieta : public TXMLNode {
public:
    QEL_XML_TEXT(Kodpozycji, "kod-pozycji")
    QEL_XML_UINT(Ilosc, "ilosc")
};
using IXMLAnkieta = TXMLAnkieta;

class TXMLAnkietaList : public TXMLBindingList<TXMLAnkieta> {};
using IXMLAnkietaList = TXMLAnkietaList;

// "sprawozdanie": year and month are text; the report's version is a number.
class TXMLSprawozdanie : public TXMLNode {
public:
    QEL_XML_TEXT(Umowa, "umowa")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_LIST(Lbswiadcz, TXMLLbswiadczList, FLbswiadcz)
    QEL_XML_LIST(Nfzankieta, TXMLAnkietaList, FAnkieta)
    void AfterConstruction() override {
        RegisterChildNode<TXMLLbswiadcz>("lb-swiadcz");
        RegisterChildNode<TXMLAnkieta>("nfz:ankieta");
        FLbswiadcz = CreateCollection<TXMLLbswiadczList>("lb-swiadcz");
        FAnkieta = CreateCollection<TXMLAnkietaList>("nfz:ankieta");
    }

private:
    TXMLLbswiadczList* FLbswiadcz = nullptr;
    TXMLAnkietaList* FAnkieta = nullptr;
};
using IXMLSprawozdanie = TXMLSprawozdanie;

// "komunikat": the root's version is text, unlike the report's.
class TXMLKomunikatPoradyZb : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idinstodb, "id-inst-odb")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_UINT(Nrgen, "nr-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_TEXT(Infoapliknad, "info-aplik-nad")
    QEL_XML_TEXT(Infokontaktnad, "info-kontakt-nad")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca, "swiadczeniodawca")
    QEL_XML_CHILD(Sprawozdanie, TXMLSprawozdanie, "sprawozdanie")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLSprawozdanie>("sprawozdanie");
    }
};
using IXMLKomunikatPoradyZb = TXMLKomunikatPoradyZb;

// Empties the document and starts a new report with its namespaces declared.
TXMLKomunikatPoradyZb* NewKomunikatPoradyZb(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded report.
TXMLKomunikatPoradyZb* GetKomunikatPoradyZb(TXMLDocument& doc);

} // namespace qel::pzx
