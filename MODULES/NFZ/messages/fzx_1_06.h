#pragma once
// Binding of the purchase-invoices message FZX 1.06 (root "komunikat", no
// namespace): one "naglowek-faktury" per invoice with its data, supplier,
// positions and corrections. Every value is an attribute. Classes are
// declared children first.
#include "QelXmlBindingDecl.h"

#include <string>

namespace qel::fzx_1_06 {

// Name matching and insert rules of the payer's documents.
XmlBindingConvention BindingConvention();

// "adres-dostawcy": the supplier's address.
class TXMLAdresdostawcy : public TXMLNode {
public:
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlok, "nr-lok")
    QEL_XML_TEXT(Teryt, "teryt")
};
using IXMLAdresdostawcy = TXMLAdresdostawcy;

// "dostawca": the supplier.
class TXMLDostawca : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwadostawcy, "nazwa-dostawcy")
    QEL_XML_CHILD(Adresdostawcy, TXMLAdresdostawcy, "adres-dostawcy")
    void AfterConstruction() override { RegisterChildNode<TXMLAdresdostawcy>("adres-dostawcy"); }
};
using IXMLDostawca = TXMLDostawca;

// "poz-faktury": one invoice position. "ean" is read as the node's value:
// an empty one fails as an empty number does.
class TXMLPozfaktury : public TXMLNode {
public:
    QEL_XML_INT(Nrpoz, "nr-poz")
    QEL_XML_INT(Kodprodhandl, "kod-prod-handl")
    QEL_XML_TEXT(Iloscopak, "ilosc-opak")
    QEL_XML_TEXT(Cenaopak, "cena-opak")
    QEL_XML_TEXT(Lbsztuk, "lb-sztuk")
    QEL_XML_TEXT(Iloscsubst, "ilosc-subst")
    QEL_XML_TEXT(Wartosc, "wartosc")
    QEL_XML_TEXT(Typleku, "typ-leku")
    std::string GetEan() { return xmlvalue::ToText(GetAttribute("ean")); }
    void SetEan(const std::string& value) { SetAttribute("ean", value); }
};
using IXMLPozfaktury = TXMLPozfaktury;
class TXMLPozfakturyList : public TXMLBindingList<TXMLPozfaktury> {};
using IXMLPozfakturyList = TXMLPozfakturyList;

// "lista-korekt": one correction of the invoice.
class TXMLListakorekt : public TXMLNode {
public:
    QEL_XML_TEXT(Nrkorekty, "nr-korekty")
    QEL_XML_TEXT(Datawystawienia, "data-wystawienia")
};
using IXMLListakorekt = TXMLListakorekt;
class TXMLListakorektList : public TXMLBindingList<TXMLListakorekt> {};
using IXMLListakorektList = TXMLListakorektList;

// "dane-faktury": the invoice's data.
class TXMLDanefaktury : public TXMLNode {
public:
    QEL_XML_TEXT(Datasprzedazy, "data-sprzedazy")
    QEL_XML_TEXT(Kwota, "kwota")
    QEL_XML_CHILD(Dostawca, TXMLDostawca, "dostawca")
    QEL_XML_LIST(Pozfaktury, TXMLPozfakturyList, FPozfaktury)
    QEL_XML_LIST(Listakorekt, TXMLListakorektList, FListakorekt)
    void AfterConstruction() override {
        RegisterChildNode<TXMLDostawca>("dostawca");
        RegisterChildNode<TXMLPozfaktury>("poz-faktury");
        RegisterChildNode<TXMLListakorekt>("lista-korekt");
        FPozfaktury = CreateCollection<TXMLPozfakturyList>("poz-faktury");
        FListakorekt = CreateCollection<TXMLListakorektList>("lista-korekt");
    }

private:
    TXMLPozfakturyList* FPozfaktury = nullptr;
    TXMLListakorektList* FListakorekt = nullptr;
};
using IXMLDanefaktury = TXMLDanefaktury;

// "naglowek-faktury": one invoice.
class TXMLNaglowekfaktury : public TXMLNode {
public:
    QEL_XML_TEXT(Nrfaktury, "nr-faktury")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Nip, "nip")
    QEL_XML_INT(Wersja, "wersja")
    QEL_XML_TEXT(Usuniecie, "usuniecie")
    QEL_XML_CHILD(Danefaktury, TXMLDanefaktury, "dane-faktury")
    void AfterConstruction() override { RegisterChildNode<TXMLDanefaktury>("dane-faktury"); }
};
using IXMLNaglowekfaktury = TXMLNaglowekfaktury;

// "komunikat": the message; its "naglowek-faktury" children are the items.
class TXMLKomunikatFaktury : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_INT(Wersja, "wersja")
    QEL_XML_TEXT(Oddznfz, "oddz-nfz")
    QEL_XML_TEXT(Kodswd, "kod-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nrgen, "nr-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_ITEMS(TXMLNaglowekfaktury)
    void AfterConstruction() override {
        SetItem<TXMLNaglowekfaktury>("naglowek-faktury");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLKomunikatFaktury = TXMLKomunikatFaktury;

// Empties the document and starts a message bound without a namespace; no
// namespace is declared.
TXMLKomunikatFaktury* NewKomunikatFaktury(TXMLDocument& doc);

} // namespace qel::fzx_1_06
