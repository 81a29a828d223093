#pragma once
// Binding of the payer's waiting-lists confirmation, version 7.1.7 (root
// "komunikat"). Classes are declared children first; names follow the
// element names with the version as ending. Members named "nfz:..." are
// written under that prefix, which the root declares.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::lxz_7_1_7 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the waiting-list messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca_7_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca_7_1_7 = TXMLSwiadczeniodawca_7_1_7;

// "problem": one problem of the whole report
class TXMLProblem_7_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLProblem_7_1_7 = TXMLProblem_7_1_7;

// "lista-problem"
class TXMLListaproblem_7_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Listazakw, "lista-zakw")
    QEL_XML_TEXT(Listaniepubl, "lista-nie-publ")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLListaproblem_7_1_7 = TXMLListaproblem_7_1_7;

// "potw-lista": items "lista-problem"
class TXMLPotwlista_7_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_ITEMS(TXMLListaproblem_7_1_7)
    void AfterConstruction() override {
        SetItem<TXMLListaproblem_7_1_7>("lista-problem");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwlista_7_1_7 = TXMLPotwlista_7_1_7;

// "potw-danych": items "potw-lista"
class TXMLPotwdanych_7_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPotwlista_7_1_7)
    void AfterConstruction() override {
        SetItem<TXMLPotwlista_7_1_7>("potw-lista");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwdanych_7_1_7 = TXMLPotwdanych_7_1_7;

// "komunikat"
class TXMLPotwKolejek_7_1_7 : public TXMLNode {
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
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca_7_1_7, "swiadczeniodawca")
    QEL_XML_CHILD(Problem, TXMLProblem_7_1_7, "problem")
    QEL_XML_CHILD(Potwdanych, TXMLPotwdanych_7_1_7, "potw-danych")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca_7_1_7>("swiadczeniodawca");
        RegisterChildNode<TXMLProblem_7_1_7>("problem");
        RegisterChildNode<TXMLPotwdanych_7_1_7>("potw-danych");
    }
};
using IXMLPotwKolejek_7_1_7 = TXMLPotwKolejek_7_1_7;

// Empties the document and starts a new confirmation with its namespaces declared.
TXMLPotwKolejek_7_1_7* NewPotwKolejek_7_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded confirmation; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLPotwKolejek_7_1_7* GetPotwKolejek_7_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::lxz_7_1_7
