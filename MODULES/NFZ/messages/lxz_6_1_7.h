#pragma once
// Binding of the payer's waiting-lists confirmation, version 6.1.7 (root
// "komunikat"). Classes are declared children first; names follow the
// element names with the version as ending. Members named "nfz:..." are
// written under that prefix, which the root declares.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::lxz_6_1_7 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the waiting-list messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca_6_1_7 = TXMLSwiadczeniodawca_6_1_7;

// "problem": one problem of the whole message
class TXMLProblem_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLProblem_6_1_7 = TXMLProblem_6_1_7;

// "lista-problem" (under both kinds of list confirmation)
class TXMLListaproblem_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Listazakw, "lista-zakw")
    QEL_XML_TEXT(Listaniepubl, "lista-nie-publ")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLListaproblem_6_1_7 = TXMLListaproblem_6_1_7;

// "potw-lista-oczek": items "lista-problem"
class TXMLPotwlistaoczek_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_ITEMS(TXMLListaproblem_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLListaproblem_6_1_7>("lista-problem");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwlistaoczek_6_1_7 = TXMLPotwlistaoczek_6_1_7;

// "potw-danych-spraw-l-oczek": items "potw-lista-oczek"
class TXMLPotwdanychsprawloczek_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPotwlistaoczek_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLPotwlistaoczek_6_1_7>("potw-lista-oczek");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwdanychsprawloczek_6_1_7 = TXMLPotwdanychsprawloczek_6_1_7;

// "potw-lista-oczek-pierw-wolny-termin": items "lista-problem"
class TXMLPotwlistaoczekpierwwolnytermin_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_ITEMS(TXMLListaproblem_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLListaproblem_6_1_7>("lista-problem");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwlistaoczekpierwwolnytermin_6_1_7 = TXMLPotwlistaoczekpierwwolnytermin_6_1_7;

// "potw-danych-spraw-l-termin": items "potw-lista-oczek-pierw-wolny-termin"
class TXMLPotwdanychsprawltermin_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPotwlistaoczekpierwwolnytermin_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLPotwlistaoczekpierwwolnytermin_6_1_7>("potw-lista-oczek-pierw-wolny-termin");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwdanychsprawltermin_6_1_7 = TXMLPotwdanychsprawltermin_6_1_7;

// "komunikat"
class TXMLKomunikatPotwKolejki_6_1_7 : public TXMLNode {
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
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca_6_1_7, "swiadczeniodawca")
    QEL_XML_CHILD(Problem, TXMLProblem_6_1_7, "problem")
    QEL_XML_CHILD(Potwdanychsprawloczek, TXMLPotwdanychsprawloczek_6_1_7, "potw-danych-spraw-l-oczek")
    QEL_XML_CHILD(Potwdanychsprawltermin, TXMLPotwdanychsprawltermin_6_1_7, "potw-danych-spraw-l-termin")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca_6_1_7>("swiadczeniodawca");
        RegisterChildNode<TXMLProblem_6_1_7>("problem");
        RegisterChildNode<TXMLPotwdanychsprawloczek_6_1_7>("potw-danych-spraw-l-oczek");
        RegisterChildNode<TXMLPotwdanychsprawltermin_6_1_7>("potw-danych-spraw-l-termin");
    }
};
using IXMLKomunikatPotwKolejki_6_1_7 = TXMLKomunikatPotwKolejki_6_1_7;

// Empties the document and starts a new confirmation with its namespaces declared.
TXMLKomunikatPotwKolejki_6_1_7* NewKomunikatPotwKolejki_6_1_7(TXMLDocument& doc,
                                                              const MessageNamespaces& namespaces = {});
// The root of a loaded confirmation; one in another namespace than the
// message's (or in none) is refused and nothing is bound.
TXMLKomunikatPotwKolejki_6_1_7* GetKomunikatPotwKolejki_6_1_7(TXMLDocument& doc,
                                                              const MessageNamespaces& namespaces = {});

} // namespace qel::lxz_6_1_7
