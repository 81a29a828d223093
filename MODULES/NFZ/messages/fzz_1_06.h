#pragma once
// Binding of the purchase-invoices confirmation FZZ 1.06 (root "komunikat",
// bound without a namespace, the payer's default and "nfz" namespaces
// declared on it): a status for the message and for each invoice, with
// descriptions of single positions. Every value is an attribute. Classes are
// declared children first.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

#include <string>

namespace qel::fzz_1_06 {

using nfz::MessageNamespaces;

// Name matching and insert rules of the payer's documents.
XmlBindingConvention BindingConvention();

// "poz-faktury": a described invoice position (not the message's position).
class TXMLPozfaktury : public TXMLNode {
public:
    QEL_XML_INT(Nrpoz, "nr-poz")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLPozfaktury = TXMLPozfaktury;

// "faktura": one invoice; its "poz-faktury" children are the items.
class TXMLFaktura : public TXMLNodeCollection {
public:
    QEL_XML_INT(Wersja, "wersja")
    QEL_XML_TEXT(Nip, "nip")
    QEL_XML_TEXT(Nrfaktury, "nr-faktury")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_INT(Status, "status")
    QEL_XML_TEXT(Opis, "opis")
    QEL_XML_ITEMS(TXMLPozfaktury)
    void AfterConstruction() override {
        SetItem<TXMLPozfaktury>("poz-faktury");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLFaktura = TXMLFaktura;

// "komunikat": the confirmation; its "faktura" children are the items.
class TXMLKomPotwFaktur : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_INT(Wersja, "wersja")
    QEL_XML_TEXT(Oddznfz, "oddz-nfz")
    QEL_XML_TEXT(Kodswd, "kod-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nrgen, "nr-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_INT(Status, "status")
    QEL_XML_ITEMS(TXMLFaktura)
    void AfterConstruction() override {
        SetItem<TXMLFaktura>("faktura");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLKomPotwFaktur = TXMLKomPotwFaktur;

// Empties the document and starts a confirmation with its namespaces declared.
TXMLKomPotwFaktur* NewKomPotwFaktur(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a received confirmation: the text is loaded under the safe
// load (a text that does not parse, declares a DTD or entities, or passes
// the size limit is refused with the runtime's message) and a root
// "komunikat" of another namespace than the message's is refused; nothing
// is bound then.
TXMLKomPotwFaktur* WczytajKomPotwFaktur(TXMLDocument& doc, const std::string& xml,
                                       const MessageNamespaces& namespaces = {});

} // namespace qel::fzz_1_06
