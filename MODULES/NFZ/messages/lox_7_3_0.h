#pragma once
// Binding of the waiting-lists report, version 7.3 (root "komunikat").
// Classes are declared children first; names follow the element names with
// the version as ending. Members named "nfz:..." are written under that
// prefix, which the root declares; all others are unprefixed.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::lox_7_3_0 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the waiting-list messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca_7_3 = TXMLSwiadczeniodawca_7_3;

// "dodatkowe-inf-dla-kom-doroslych"
class TXMLDodatkoweinfdlakomdoroslych_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Swiadczdladzieci, "swiadcz-dla-dzieci")
};
using IXMLDodatkoweinfdlakomdoroslych_7_3 = TXMLDodatkoweinfdlakomdoroslych_7_3;

// "podzbior-ocz"
class TXMLPodzbiorocz_7_3 : public TXMLNode {
public:
    QEL_XML_INT(Kodkateg, "kod-kateg")
    QEL_XML_TEXT(Lboczekuj, "lb-oczekuj")
    QEL_XML_TEXT(Rzeczczasoczek, "rzecz-czas-oczek")
    QEL_XML_TEXT(Lbskreslonychmsc, "lb-skreslonych-msc")
    QEL_XML_TEXT(Lbskreslonychmscwyks, "lb-skreslonych-msc-wyk-s")
    QEL_XML_TEXT(Lbskreslonychpolwyks, "lb-skreslonych-pol-wyk-s")
};
using IXMLPodzbiorocz_7_3 = TXMLPodzbiorocz_7_3;

// "stat-listy-oczek": items "podzbior-ocz"
class TXMLStatlistyoczek_7_3 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPodzbiorocz_7_3)
    void AfterConstruction() override {
        SetItem<TXMLPodzbiorocz_7_3>("podzbior-ocz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLStatlistyoczek_7_3 = TXMLStatlistyoczek_7_3;

// "stat-kategorii-swb"
class TXMLStatkategoriiswb_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoriaswb, "kategoria-swb")
    QEL_XML_TEXT(Lbwpisanych, "lb-wpisanych")
    QEL_XML_TEXT(Lbskreslonychmsc, "lb-skreslonych-msc")
    QEL_XML_TEXT(Lbskreslonychmscwyks, "lb-skreslonych-msc-wyk-s")
};
using IXMLStatkategoriiswb_7_3 = TXMLStatkategoriiswb_7_3;

// "stat-zmian-term"
class TXMLStatzmianterm_7_3 : public TXMLNode {
public:
    QEL_XML_INT(Kategoria, "kategoria")
    QEL_XML_TEXT(Lbosobzezmienterminem, "lb-osob-ze-zmien-terminem")
};
using IXMLStatzmianterm_7_3 = TXMLStatzmianterm_7_3;

class TXMLStatkategoriiswb_7_3List : public TXMLBindingList<TXMLStatkategoriiswb_7_3> {};
using IXMLStatkategoriiswb_7_3List = TXMLStatkategoriiswb_7_3List;
class TXMLStatzmianterm_7_3List : public TXMLBindingList<TXMLStatzmianterm_7_3> {};
using IXMLStatzmianterm_7_3List = TXMLStatzmianterm_7_3List;

// "stat-harm-przyjec": its two kinds of item lie directly inside it
class TXMLStatharmprzyjec_7_3 : public TXMLNode {
public:
    QEL_XML_LIST(Statkategoriiswb, TXMLStatkategoriiswb_7_3List, FStatkategoriiswb)
    QEL_XML_LIST(Statzmianterm, TXMLStatzmianterm_7_3List, FStatzmianterm)
    void AfterConstruction() override {
        RegisterChildNode<TXMLStatkategoriiswb_7_3>("stat-kategorii-swb");
        RegisterChildNode<TXMLStatzmianterm_7_3>("stat-zmian-term");
        FStatkategoriiswb = CreateCollection<TXMLStatkategoriiswb_7_3List>("stat-kategorii-swb");
        FStatzmianterm = CreateCollection<TXMLStatzmianterm_7_3List>("stat-zmian-term");
    }

private:
    TXMLStatkategoriiswb_7_3List* FStatkategoriiswb = nullptr;
    TXMLStatzmianterm_7_3List* FStatzmianterm = nullptr;
};
using IXMLStatharmprzyjec_7_3 = TXMLStatharmprzyjec_7_3;

// "ident-pacj" (under "oczekujacy" and "skreslony")
class TXMLIdentpacj_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Typosoby, "typ-osoby")
    QEL_XML_TEXT(Typid, "typ-id")
    QEL_XML_TEXT(Idosoby, "id-osoby")
};
using IXMLIdentpacj_7_3 = TXMLIdentpacj_7_3;

// "dane-osob" (under "oczekujacy" and "skreslony")
class TXMLDaneosob_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Imie2, "imie2")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
};
using IXMLDaneosob_7_3 = TXMLDaneosob_7_3;

// "zmiana-kategorii-swb"
class TXMLZmianakategoriiswb_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Data, "data")
    QEL_XML_TEXT(Kategoriaswbprzed, "kategoria-swb-przed")
    QEL_XML_TEXT(Kategoriaswbpo, "kategoria-swb-po")
};
using IXMLZmianakategoriiswb_7_3 = TXMLZmianakategoriiswb_7_3;

// "lista": items "zmiana-kategorii-swb" (under "oczekujacy" and "skreslony")
class TXMLLista_7_3 : public TXMLNodeCollection {
public:
    QEL_XML_INT(Kategoria, "kategoria")
    QEL_XML_ITEMS(TXMLZmianakategoriiswb_7_3)
    void AfterConstruction() override {
        SetItem<TXMLZmianakategoriiswb_7_3>("zmiana-kategorii-swb");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLLista_7_3 = TXMLLista_7_3;

// "oczekujacy"
class TXMLOczekujacy_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoriaswbprzed, "kategoria-swb-przed")
    QEL_XML_CHILD(Identpacj, TXMLIdentpacj_7_3, "ident-pacj")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob_7_3, "dane-osob")
    QEL_XML_CHILD(Lista, TXMLLista_7_3, "lista")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentpacj_7_3>("ident-pacj");
        RegisterChildNode<TXMLDaneosob_7_3>("dane-osob");
        RegisterChildNode<TXMLLista_7_3>("lista");
    }
};
using IXMLOczekujacy_7_3 = TXMLOczekujacy_7_3;

// "lista-osob-oczek": items "oczekujacy"
class TXMLListaosoboczek_7_3 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLOczekujacy_7_3)
    void AfterConstruction() override {
        SetItem<TXMLOczekujacy_7_3>("oczekujacy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListaosoboczek_7_3 = TXMLListaosoboczek_7_3;

// "skreslony": the children of "oczekujacy", its own attribute
class TXMLSkreslony_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoriaswbposkresl, "kategoria-swb-po-skresl")
    QEL_XML_CHILD(Identpacj, TXMLIdentpacj_7_3, "ident-pacj")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob_7_3, "dane-osob")
    QEL_XML_CHILD(Lista, TXMLLista_7_3, "lista")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentpacj_7_3>("ident-pacj");
        RegisterChildNode<TXMLDaneosob_7_3>("dane-osob");
        RegisterChildNode<TXMLLista_7_3>("lista");
    }
};
using IXMLSkreslony_7_3 = TXMLSkreslony_7_3;

// "lista-osob-skreslonych": items "skreslony"
class TXMLListaosobskreslonych_7_3 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLSkreslony_7_3)
    void AfterConstruction() override {
        SetItem<TXMLSkreslony_7_3>("skreslony");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListaosobskreslonych_7_3 = TXMLListaosobskreslonych_7_3;

// "lista-oczek": one waiting list
class TXMLListaoczek_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodres7, "kod-res-7")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Dataoceny, "data-oceny")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_CHILD(Dodatkoweinfdlakomdoroslych, TXMLDodatkoweinfdlakomdoroslych_7_3, "dodatkowe-inf-dla-kom-doroslych")
    QEL_XML_CHILD(Statlistyoczek, TXMLStatlistyoczek_7_3, "stat-listy-oczek")
    QEL_XML_CHILD(Statharmprzyjec, TXMLStatharmprzyjec_7_3, "stat-harm-przyjec")
    QEL_XML_CHILD(Listaosoboczek, TXMLListaosoboczek_7_3, "lista-osob-oczek")
    QEL_XML_CHILD(Listaosobskreslonych, TXMLListaosobskreslonych_7_3, "lista-osob-skreslonych")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDodatkoweinfdlakomdoroslych_7_3>("dodatkowe-inf-dla-kom-doroslych");
        RegisterChildNode<TXMLStatlistyoczek_7_3>("stat-listy-oczek");
        RegisterChildNode<TXMLStatharmprzyjec_7_3>("stat-harm-przyjec");
        RegisterChildNode<TXMLListaosoboczek_7_3>("lista-osob-oczek");
        RegisterChildNode<TXMLListaosobskreslonych_7_3>("lista-osob-skreslonych");
    }
};
using IXMLListaoczek_7_3 = TXMLListaoczek_7_3;

// "spraw-l-oczek": items "lista-oczek"
class TXMLSprawloczek_7_3 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_ITEMS(TXMLListaoczek_7_3)
    void AfterConstruction() override {
        SetItem<TXMLListaoczek_7_3>("lista-oczek");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSprawloczek_7_3 = TXMLSprawloczek_7_3;

// "podzbior-kat"
class TXMLPodzbiorkat_7_3 : public TXMLNode {
public:
    QEL_XML_INT(Kodkateg, "kod-kateg")
    QEL_XML_TEXT(Termin, "termin")
};
using IXMLPodzbiorkat_7_3 = TXMLPodzbiorkat_7_3;

// "lista-termin": items "podzbior-kat"
class TXMLListatermin_7_3 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Dataprzygotowania, "data-przygotowania")
    QEL_XML_ITEMS(TXMLPodzbiorkat_7_3)
    void AfterConstruction() override {
        SetItem<TXMLPodzbiorkat_7_3>("podzbior-kat");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListatermin_7_3 = TXMLListatermin_7_3;

// "lista-oczek-pierw-wolny-termin": the identifying attributes of "lista-oczek" without "data-oceny"
class TXMLListaoczekpierwwolnytermin_7_3 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodres7, "kod-res-7")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_CHILD(Listatermin, TXMLListatermin_7_3, "lista-termin")
    void AfterConstruction() override { RegisterChildNode<TXMLListatermin_7_3>("lista-termin"); }
};
using IXMLListaoczekpierwwolnytermin_7_3 = TXMLListaoczekpierwwolnytermin_7_3;

// "spraw-l-termin": items "lista-oczek-pierw-wolny-termin"
class TXMLSprawltermin_7_3 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLListaoczekpierwwolnytermin_7_3)
    void AfterConstruction() override {
        SetItem<TXMLListaoczekpierwwolnytermin_7_3>("lista-oczek-pierw-wolny-termin");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSprawltermin_7_3 = TXMLSprawltermin_7_3;

// "komunikat"
class TXMLKomunikatKolejki_7_3 : public TXMLNode {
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
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca_7_3, "swiadczeniodawca")
    QEL_XML_CHILD(Sprawloczek, TXMLSprawloczek_7_3, "spraw-l-oczek")
    QEL_XML_CHILD(Sprawltermin, TXMLSprawltermin_7_3, "spraw-l-termin")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca_7_3>("swiadczeniodawca");
        RegisterChildNode<TXMLSprawloczek_7_3>("spraw-l-oczek");
        RegisterChildNode<TXMLSprawltermin_7_3>("spraw-l-termin");
    }
};
using IXMLKomunikatKolejki_7_3 = TXMLKomunikatKolejki_7_3;

// Empties the document and starts a new report with its namespaces declared.
TXMLKomunikatKolejki_7_3* NewKomunikatKolejki_7_3(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded report; one in another namespace than the message's
// (or in none) is refused and nothing is bound.
TXMLKomunikatKolejki_7_3* GetKomunikatKolejki_7_3(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::lox_7_3_0
