#pragma once
// Binding of the waiting-lists report, version 7.2 (root "komunikat").
// Classes are declared children first; names follow the element names with
// the version as ending. Members named "nfz:..." are written under that
// prefix, which the root declares; all others are unprefixed.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::lox_7_2_0 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the waiting-list messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca_7_2_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca_7_2_0 = TXMLSwiadczeniodawca_7_2_0;

// "podzbior-ocz"
class TXMLPodzbiorocz_7_2_0 : public TXMLNode {
public:
    QEL_XML_INT(Kodkateg, "kod-kateg")
    QEL_XML_INT(Lboczekuj, "lb-oczekuj")
    QEL_XML_INT(Rzeczczasoczek, "rzecz-czas-oczek")
    QEL_XML_INT(Lbskreslonychmsc, "lb-skreslonych-msc")
    QEL_XML_INT(Lbskreslonychmscwyks, "lb-skreslonych-msc-wyk-s")
    QEL_XML_INT(Lbskreslonychpolwyks, "lb-skreslonych-pol-wyk-s")
};
using IXMLPodzbiorocz_7_2_0 = TXMLPodzbiorocz_7_2_0;

// "stat-listy-oczek": items "podzbior-ocz"
class TXMLStatlistyoczek_7_2_0 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPodzbiorocz_7_2_0)
    void AfterConstruction() override {
        SetItem<TXMLPodzbiorocz_7_2_0>("podzbior-ocz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLStatlistyoczek_7_2_0 = TXMLStatlistyoczek_7_2_0;

// "stat-kategorii-swb"
class TXMLStatkategoriiswb_7_2_0 : public TXMLNode {
public:
    QEL_XML_INT(Kategoriaswb, "kategoria-swb")
    QEL_XML_INT(Lbwpisanych, "lb-wpisanych")
    QEL_XML_INT(Lbskreslonychmsc, "lb-skreslonych-msc")
    QEL_XML_INT(Lbskreslonychmscwyks, "lb-skreslonych-msc-wyk-s")
};
using IXMLStatkategoriiswb_7_2_0 = TXMLStatkategoriiswb_7_2_0;

// "stat-zmian-term"
class TXMLStatzmianterm_7_2_0 : public TXMLNode {
public:
    QEL_XML_INT(Kategoria, "kategoria")
    QEL_XML_INT(Lbosobzezmienterminem, "lb-osob-ze-zmien-terminem")
};
using IXMLStatzmianterm_7_2_0 = TXMLStatzmianterm_7_2_0;

class TXMLStatkategoriiswb_7_2_0List : public TXMLBindingList<TXMLStatkategoriiswb_7_2_0> {};
using IXMLStatkategoriiswb_7_2_0List = TXMLStatkategoriiswb_7_2_0List;
class TXMLStatzmianterm_7_2_0List : public TXMLBindingList<TXMLStatzmianterm_7_2_0> {};
using IXMLStatzmianterm_7_2_0List = TXMLStatzmianterm_7_2_0List;

// "stat-harm-przyjec": its two kinds of item lie directly inside it
class TXMLStatharmprzyjec_7_2_0 : public TXMLNode {
public:
    QEL_XML_LIST(Statkategoriiswb, TXMLStatkategoriiswb_7_2_0List, FStatkategoriiswb)
    QEL_XML_LIST(Statzmianterm, TXMLStatzmianterm_7_2_0List, FStatzmianterm)
    void AfterConstruction() override {
        RegisterChildNode<TXMLStatkategoriiswb_7_2_0>("stat-kategorii-swb");
        RegisterChildNode<TXMLStatzmianterm_7_2_0>("stat-zmian-term");
        FStatkategoriiswb = CreateCollection<TXMLStatkategoriiswb_7_2_0List>("stat-kategorii-swb");
        FStatzmianterm = CreateCollection<TXMLStatzmianterm_7_2_0List>("stat-zmian-term");
    }

private:
    TXMLStatkategoriiswb_7_2_0List* FStatkategoriiswb = nullptr;
    TXMLStatzmianterm_7_2_0List* FStatzmianterm = nullptr;
};
using IXMLStatharmprzyjec_7_2_0 = TXMLStatharmprzyjec_7_2_0;

// "ident-pacj" (under "oczekujacy" and "skreslony")
class TXMLIdentpacj_7_2_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Typosoby, "typ-osoby")
    QEL_XML_TEXT(Typid, "typ-id")
    QEL_XML_TEXT(Idosoby, "id-osoby")
};
using IXMLIdentpacj_7_2_0 = TXMLIdentpacj_7_2_0;

// "dane-osob" (under "oczekujacy" and "skreslony")
class TXMLDaneosob_7_2_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Imie2, "imie2")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
};
using IXMLDaneosob_7_2_0 = TXMLDaneosob_7_2_0;

// "zmiana-kategorii-swb": its categories named "kategorii-swb-..." in this version
class TXMLZmianakategoriiswb_7_2_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Data, "data")
    QEL_XML_INT(Kategoriiswbprzed, "kategorii-swb-przed")
    QEL_XML_INT(Kategoriiswbpo, "kategorii-swb-po")
};
using IXMLZmianakategoriiswb_7_2_0 = TXMLZmianakategoriiswb_7_2_0;

// "lista": items "zmiana-kategorii-swb" (under "oczekujacy" and "skreslony")
class TXMLLista_7_2_0 : public TXMLNodeCollection {
public:
    QEL_XML_INT(Kategoria, "kategoria")
    QEL_XML_ITEMS(TXMLZmianakategoriiswb_7_2_0)
    void AfterConstruction() override {
        SetItem<TXMLZmianakategoriiswb_7_2_0>("zmiana-kategorii-swb");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLLista_7_2_0 = TXMLLista_7_2_0;

// "oczekujacy"
class TXMLOczekujacy_7_2_0 : public TXMLNode {
public:
    QEL_XML_INT(Kategoriaswbprzed, "kategoria-swb-przed")
    QEL_XML_CHILD(Identpacj, TXMLIdentpacj_7_2_0, "ident-pacj")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob_7_2_0, "dane-osob")
    QEL_XML_CHILD(Lista, TXMLLista_7_2_0, "lista")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentpacj_7_2_0>("ident-pacj");
        RegisterChildNode<TXMLDaneosob_7_2_0>("dane-osob");
        RegisterChildNode<TXMLLista_7_2_0>("lista");
    }
};
using IXMLOczekujacy_7_2_0 = TXMLOczekujacy_7_2_0;

// "lista-osob-oczek": items "oczekujacy"
class TXMLListaosoboczek_7_2_0 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLOczekujacy_7_2_0)
    void AfterConstruction() override {
        SetItem<TXMLOczekujacy_7_2_0>("oczekujacy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListaosoboczek_7_2_0 = TXMLListaosoboczek_7_2_0;

// "skreslony": the children of "oczekujacy", its own attribute
class TXMLSkreslony_7_2_0 : public TXMLNode {
public:
    QEL_XML_INT(Kategoriaswbposkresl, "kategoria-swb-po-skresl")
    QEL_XML_CHILD(Identpacj, TXMLIdentpacj_7_2_0, "ident-pacj")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob_7_2_0, "dane-osob")
    QEL_XML_CHILD(Lista, TXMLLista_7_2_0, "lista")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentpacj_7_2_0>("ident-pacj");
        RegisterChildNode<TXMLDaneosob_7_2_0>("dane-osob");
        RegisterChildNode<TXMLLista_7_2_0>("lista");
    }
};
using IXMLSkreslony_7_2_0 = TXMLSkreslony_7_2_0;

// "lista-osob-skreslonych": items "skreslony"
class TXMLListaosobskreslonych_7_2_0 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLSkreslony_7_2_0)
    void AfterConstruction() override {
        SetItem<TXMLSkreslony_7_2_0>("skreslony");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListaosobskreslonych_7_2_0 = TXMLListaosobskreslonych_7_2_0;

// "lista-oczek": one waiting list
class TXMLListaoczek_7_2_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodres7, "kod-res-7")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Dataoceny, "data-oceny")
    QEL_XML_INT(Wersja, "wersja")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_CHILD(Statlistyoczek, TXMLStatlistyoczek_7_2_0, "stat-listy-oczek")
    QEL_XML_CHILD(Statharmprzyjec, TXMLStatharmprzyjec_7_2_0, "stat-harm-przyjec")
    QEL_XML_CHILD(Listaosoboczek, TXMLListaosoboczek_7_2_0, "lista-osob-oczek")
    QEL_XML_CHILD(Listaosobskreslonych, TXMLListaosobskreslonych_7_2_0, "lista-osob-skreslonych")
    void AfterConstruction() override {
        RegisterChildNode<TXMLStatlistyoczek_7_2_0>("stat-listy-oczek");
        RegisterChildNode<TXMLStatharmprzyjec_7_2_0>("stat-harm-przyjec");
        RegisterChildNode<TXMLListaosoboczek_7_2_0>("lista-osob-oczek");
        RegisterChildNode<TXMLListaosobskreslonych_7_2_0>("lista-osob-skreslonych");
    }
};
using IXMLListaoczek_7_2_0 = TXMLListaoczek_7_2_0;

// "spraw-l-oczek": items "lista-oczek"
class TXMLSprawloczek_7_2_0 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_ITEMS(TXMLListaoczek_7_2_0)
    void AfterConstruction() override {
        SetItem<TXMLListaoczek_7_2_0>("lista-oczek");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSprawloczek_7_2_0 = TXMLSprawloczek_7_2_0;

// "podzbior-kat"
class TXMLPodzbiorkat_7_2_0 : public TXMLNode {
public:
    QEL_XML_INT(Kodkateg, "kod-kateg")
    QEL_XML_TEXT(Termin, "termin")
};
using IXMLPodzbiorkat_7_2_0 = TXMLPodzbiorkat_7_2_0;

// "lista-termin": items "podzbior-kat"
class TXMLListatermin_7_2_0 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Dataprzygotowania, "data-przygotowania")
    QEL_XML_ITEMS(TXMLPodzbiorkat_7_2_0)
    void AfterConstruction() override {
        SetItem<TXMLPodzbiorkat_7_2_0>("podzbior-kat");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListatermin_7_2_0 = TXMLListatermin_7_2_0;

// "lista-oczek-pierw-wolny-termin": the identifying attributes of "lista-oczek" without "data-oceny"
class TXMLListaoczekpierwwolnytermin_7_2_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodres7, "kod-res-7")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_INT(Wersja, "wersja")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_CHILD(Listatermin, TXMLListatermin_7_2_0, "lista-termin")
    void AfterConstruction() override { RegisterChildNode<TXMLListatermin_7_2_0>("lista-termin"); }
};
using IXMLListaoczekpierwwolnytermin_7_2_0 = TXMLListaoczekpierwwolnytermin_7_2_0;

// "spraw-l-termin": items "lista-oczek-pierw-wolny-termin"
class TXMLSprawltermin_7_2_0 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLListaoczekpierwwolnytermin_7_2_0)
    void AfterConstruction() override {
        SetItem<TXMLListaoczekpierwwolnytermin_7_2_0>("lista-oczek-pierw-wolny-termin");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSprawltermin_7_2_0 = TXMLSprawltermin_7_2_0;

// "komunikat"
class TXMLKomunikatKolejki_7_2_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_INT(Wersja, "wersja")
    QEL_XML_TEXT(Nfzwersja, "nfz:wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idinstodb, "id-inst-odb")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_INT(Nrgen, "nr-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_TEXT(Nfzinfoapliknad, "nfz:info-aplik-nad")
    QEL_XML_TEXT(Nfzinfokontaktnad, "nfz:info-kontakt-nad")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca_7_2_0, "swiadczeniodawca")
    QEL_XML_CHILD(Sprawloczek, TXMLSprawloczek_7_2_0, "spraw-l-oczek")
    QEL_XML_CHILD(Sprawltermin, TXMLSprawltermin_7_2_0, "spraw-l-termin")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca_7_2_0>("swiadczeniodawca");
        RegisterChildNode<TXMLSprawloczek_7_2_0>("spraw-l-oczek");
        RegisterChildNode<TXMLSprawltermin_7_2_0>("spraw-l-termin");
    }
};
using IXMLKomunikatKolejki_7_2_0 = TXMLKomunikatKolejki_7_2_0;

// Empties the document and starts a new report with its namespaces declared.
TXMLKomunikatKolejki_7_2_0* NewKomunikatKolejki_7_2_0(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded report; one in another namespace than the message's
// (or in none) is refused and nothing is bound.
TXMLKomunikatKolejki_7_2_0* GetKomunikatKolejki_7_2_0(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::lox_7_2_0
