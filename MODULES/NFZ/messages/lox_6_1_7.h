#pragma once
// Binding of the waiting-lists report, version 6.1.7 (root "komunikat"), the
// version through which the clinic program reads every stored report.
// Classes are declared children first; names follow the element names with
// the version as ending. Members named "nfz:..." are written under that
// prefix, which the root declares; all others are unprefixed.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::lox_6_1_7 {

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

// "podzbior-ocz"
class TXMLPodzbiorocz_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodkateg, "kod-kateg")
    QEL_XML_UINT(Lboczekuj, "lb-oczekuj")
    QEL_XML_UINT(Rzeczczasoczek, "rzecz-czas-oczek")
    QEL_XML_UINT(Lbskreslonychmsc, "lb-skreslonych-msc")
    QEL_XML_UINT(Lbskreslonychmscwyks, "lb-skreslonych-msc-wyk-s")
    QEL_XML_UINT(Lbskreslonychpolwyks, "lb-skreslonych-pol-wyk-s")
};
using IXMLPodzbiorocz_6_1_7 = TXMLPodzbiorocz_6_1_7;

// "stat-listy-oczek": items "podzbior-ocz"
class TXMLStatlistyoczek_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPodzbiorocz_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLPodzbiorocz_6_1_7>("podzbior-ocz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLStatlistyoczek_6_1_7 = TXMLStatlistyoczek_6_1_7;

// "ident-pacj"
class TXMLIdentpacj_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Typosoby, "typ-osoby")
    QEL_XML_TEXT(Typid, "typ-id")
    QEL_XML_TEXT(Idosoby, "id-osoby")
};
using IXMLIdentpacj_6_1_7 = TXMLIdentpacj_6_1_7;

// "dane-osob"
class TXMLDaneosob_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Imie2, "imie2")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
};
using IXMLDaneosob_6_1_7 = TXMLDaneosob_6_1_7;

// "adres"
class TXMLAdres_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlok, "nr-lok")
};
using IXMLAdres_6_1_7 = TXMLAdres_6_1_7;

// "kontakt"
class TXMLKontakt_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Nrtel, "nr-tel")
    QEL_XML_TEXT(Inny, "inny")
};
using IXMLKontakt_6_1_7 = TXMLKontakt_6_1_7;

// "termin" under "lista-w"
class TXMLTermin_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Momzapisu, "mom-zapisu")
    QEL_XML_TEXT(Operator, "operator")
    QEL_XML_TEXT(Dataplan, "data-plan")
    QEL_XML_TEXT(Dokladplan, "doklad-plan")
    QEL_XML_TEXT(Przyczzmiany, "przycz-zmiany")
};
using IXMLTermin_6_1_7 = TXMLTermin_6_1_7;

// "skreslenie" (under "lista-w" and "lista-o")
class TXMLSkreslenie_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Dataskresl, "data-skresl")
    QEL_XML_TEXT(Kodskresl, "kod-skresl")
};
using IXMLSkreslenie_6_1_7 = TXMLSkreslenie_6_1_7;

// "lista-w"
class TXMLListaw_6_1_7 : public TXMLNode {
public:
    QEL_XML_UINT(Nrnaliscie, "nr-na-liscie")
    QEL_XML_TEXT(Rozpoznanie, "rozpoznanie")
    QEL_XML_CHILD(Termin, TXMLTermin_6_1_7, "termin")
    QEL_XML_CHILD(Skreslenie, TXMLSkreslenie_6_1_7, "skreslenie")
    void AfterConstruction() override {
        RegisterChildNode<TXMLTermin_6_1_7>("termin");
        RegisterChildNode<TXMLSkreslenie_6_1_7>("skreslenie");
    }
};
using IXMLListaw_6_1_7 = TXMLListaw_6_1_7;

// "termin" under "lista-o"
class TXMLListao_termin_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Data, "data")
};
using IXMLListao_termin_6_1_7 = TXMLListao_termin_6_1_7;

// "lista-o"
class TXMLListao_6_1_7 : public TXMLNode {
public:
    QEL_XML_CHILD(Termin, TXMLListao_termin_6_1_7, "termin")
    QEL_XML_CHILD(Skreslenie, TXMLSkreslenie_6_1_7, "skreslenie")
    void AfterConstruction() override {
        RegisterChildNode<TXMLListao_termin_6_1_7>("termin");
        RegisterChildNode<TXMLSkreslenie_6_1_7>("skreslenie");
    }
};
using IXMLListao_6_1_7 = TXMLListao_6_1_7;

// "lista": a single node here, not a collection
class TXMLLista_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoria, "kategoria")
    QEL_XML_CHILD(Listaw, TXMLListaw_6_1_7, "lista-w")
    QEL_XML_CHILD(Listao, TXMLListao_6_1_7, "lista-o")
    void AfterConstruction() override {
        RegisterChildNode<TXMLListaw_6_1_7>("lista-w");
        RegisterChildNode<TXMLListao_6_1_7>("lista-o");
    }
};
using IXMLLista_6_1_7 = TXMLLista_6_1_7;

// "oczekujacy"
class TXMLOczekujacy_6_1_7 : public TXMLNode {
public:
    QEL_XML_CHILD(Identpacj, TXMLIdentpacj_6_1_7, "ident-pacj")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob_6_1_7, "dane-osob")
    QEL_XML_CHILD(Adres, TXMLAdres_6_1_7, "adres")
    QEL_XML_CHILD(Kontakt, TXMLKontakt_6_1_7, "kontakt")
    QEL_XML_CHILD(Lista, TXMLLista_6_1_7, "lista")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentpacj_6_1_7>("ident-pacj");
        RegisterChildNode<TXMLDaneosob_6_1_7>("dane-osob");
        RegisterChildNode<TXMLAdres_6_1_7>("adres");
        RegisterChildNode<TXMLKontakt_6_1_7>("kontakt");
        RegisterChildNode<TXMLLista_6_1_7>("lista");
    }
};
using IXMLOczekujacy_6_1_7 = TXMLOczekujacy_6_1_7;

// "lista-osob": items "oczekujacy"
class TXMLListaosob_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLOczekujacy_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLOczekujacy_6_1_7>("oczekujacy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListaosob_6_1_7 = TXMLListaosob_6_1_7;

// "lista-oczek": one waiting list
class TXMLListaoczek_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodres7, "kod-res-7")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Dataoceny, "data-oceny")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_CHILD(Statlistyoczek, TXMLStatlistyoczek_6_1_7, "stat-listy-oczek")
    QEL_XML_CHILD(Listaosob, TXMLListaosob_6_1_7, "lista-osob")
    void AfterConstruction() override {
        RegisterChildNode<TXMLStatlistyoczek_6_1_7>("stat-listy-oczek");
        RegisterChildNode<TXMLListaosob_6_1_7>("lista-osob");
    }
};
using IXMLListaoczek_6_1_7 = TXMLListaoczek_6_1_7;

// "spraw-l-oczek": items "lista-oczek"
class TXMLSprawloczek_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_ITEMS(TXMLListaoczek_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLListaoczek_6_1_7>("lista-oczek");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSprawloczek_6_1_7 = TXMLSprawloczek_6_1_7;

// "podzbior-kat"
class TXMLPodzbiorkat_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodkateg, "kod-kateg")
    QEL_XML_TEXT(Termin, "termin")
};
using IXMLPodzbiorkat_6_1_7 = TXMLPodzbiorkat_6_1_7;

// "lista-termin": items "podzbior-kat"
class TXMLListatermin_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Dataprzygotowania, "data-przygotowania")
    QEL_XML_ITEMS(TXMLPodzbiorkat_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLPodzbiorkat_6_1_7>("podzbior-kat");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLListatermin_6_1_7 = TXMLListatermin_6_1_7;

// "lista-oczek-pierw-wolny-termin"
class TXMLListaoczekpierwwolnytermin_6_1_7 : public TXMLNode {
public:
    QEL_XML_TEXT(Kodres7, "kod-res-7")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_CHILD(Listatermin, TXMLListatermin_6_1_7, "lista-termin")
    void AfterConstruction() override { RegisterChildNode<TXMLListatermin_6_1_7>("lista-termin"); }
};
using IXMLListaoczekpierwwolnytermin_6_1_7 = TXMLListaoczekpierwwolnytermin_6_1_7;

// "spraw-l-termin": items "lista-oczek-pierw-wolny-termin"
class TXMLSprawltermin_6_1_7 : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLListaoczekpierwwolnytermin_6_1_7)
    void AfterConstruction() override {
        SetItem<TXMLListaoczekpierwwolnytermin_6_1_7>("lista-oczek-pierw-wolny-termin");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSprawltermin_6_1_7 = TXMLSprawltermin_6_1_7;

// "komunikat"
class TXMLKomunikatKolejki_6_1_7 : public TXMLNode {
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
    QEL_XML_CHILD(Sprawloczek, TXMLSprawloczek_6_1_7, "spraw-l-oczek")
    QEL_XML_CHILD(Sprawltermin, TXMLSprawltermin_6_1_7, "spraw-l-termin")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca_6_1_7>("swiadczeniodawca");
        RegisterChildNode<TXMLSprawloczek_6_1_7>("spraw-l-oczek");
        RegisterChildNode<TXMLSprawltermin_6_1_7>("spraw-l-termin");
    }
};
using IXMLKomunikatKolejki_6_1_7 = TXMLKomunikatKolejki_6_1_7;

// Empties the document and starts a new report with its namespaces declared.
TXMLKomunikatKolejki_6_1_7* NewKomunikatKolejki_6_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded report; one in another namespace than the message's
// (or in none) is refused and nothing is bound.
TXMLKomunikatKolejki_6_1_7* GetKomunikatKolejki_6_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

// A stored report's text as it is parsed: one that carries its XML
// declaration ("utf-8" or "windows-1250"; the parser converts the code page)
// unchanged, one without any with the "utf-8" declaration and a line feed
// put in front.
std::string StoredReportText(const std::string& stored);
// Loads a report kept in the message register into doc and binds its root;
// text the runtime refuses (not well-formed, a DTD or entities, over the size
// cap) or another root is refused with its message and nothing is bound.
TXMLKomunikatKolejki_6_1_7* LoadStoredReport(TXMLDocument& doc, const std::string& stored,
                                             const MessageNamespaces& namespaces = {});

} // namespace qel::lox_6_1_7
