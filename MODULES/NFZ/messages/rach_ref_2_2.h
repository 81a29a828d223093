#pragma once
// Binding of the refund bill REF 2.2 and 2.3 (root "komunikat"; the version
// changes only its "wersja"). The root is bound without a namespace and the
// writers declare the bill's default namespace on it afterwards, so every
// element of the tree stays in no namespace; the written file puts them under
// the declared one. Classes are declared children first.
#include "QelXmlBindingDecl.h"

namespace qel::rach_ref_2_2 {

// Name matching and insert rules of the payer's documents.
XmlBindingConvention BindingConvention();

// "rozlicz-ilosc-wart-akt": values of a position settled by quantity (current).
class TXMLRozlicziloscwartakt : public TXMLNode {
public:
    QEL_XML_TEXT(Cenastawka, "cena-stawka")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_TEXT(Doplatapacj, "doplata-pacj")
};
using IXMLRozlicziloscwartakt = TXMLRozlicziloscwartakt;

// "rozlicz-ilosc-wart-pierw": the same values before the correction.
class TXMLRozlicziloscwartpierw : public TXMLNode {
public:
    QEL_XML_TEXT(Cenastawka, "cena-stawka")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_TEXT(Doplatapacj, "doplata-pacj")
};
using IXMLRozlicziloscwartpierw = TXMLRozlicziloscwartpierw;

// "swiadcz-wart-akt": values of one capitation service (current).
class TXMLSwiadczwartakt : public TXMLNode {
public:
    QEL_XML_TEXT(Wspkoryg, "wsp-koryg")
    QEL_XML_TEXT(Cenastawkabaz, "cena-stawka-baz")
    QEL_XML_TEXT(Stawkakapitacyjna, "stawka-kapitacyjna")
    QEL_XML_TEXT(Lbosob, "lb-osob")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
};
using IXMLSwiadczwartakt = TXMLSwiadczwartakt;

// "swiadcz-wart-pierw": the same values before the correction.
class TXMLSwiadczwartpierw : public TXMLNode {
public:
    QEL_XML_TEXT(Wspkoryg, "wsp-koryg")
    QEL_XML_TEXT(Cenastawkabaz, "cena-stawka-baz")
    QEL_XML_TEXT(Stawkakapitacyjna, "stawka-kapitacyjna")
    QEL_XML_TEXT(Lbosob, "lb-osob")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
};
using IXMLSwiadczwartpierw = TXMLSwiadczwartpierw;

// "swiadczenie"
class TXMLSwiadczenie : public TXMLNode {
public:
    QEL_XML_TEXT(Kodswiadcz, "kod-swiadcz")
    QEL_XML_CHILD(Swiadczwartakt, TXMLSwiadczwartakt, "swiadcz-wart-akt")
    QEL_XML_CHILD(Swiadczwartpierw, TXMLSwiadczwartpierw, "swiadcz-wart-pierw")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczwartakt>("swiadcz-wart-akt");
        RegisterChildNode<TXMLSwiadczwartpierw>("swiadcz-wart-pierw");
    }
};
using IXMLSwiadczenie = TXMLSwiadczenie;
class TXMLSwiadczenieList : public TXMLBindingList<TXMLSwiadczenie> {};
using IXMLSwiadczenieList = TXMLSwiadczenieList;

// "rozlicz-ilosc-poz-umowy": a contract position settled by quantity.
class TXMLRozlicziloscpozumowy : public TXMLNode {
public:
    QEL_XML_TEXT(Zakresswiadcz, "zakres-swiadcz")
    QEL_XML_TEXT(Wyroznik, "wyroznik")
    QEL_XML_CHILD(Rozlicziloscwartakt, TXMLRozlicziloscwartakt, "rozlicz-ilosc-wart-akt")
    QEL_XML_CHILD(Rozlicziloscwartpierw, TXMLRozlicziloscwartpierw, "rozlicz-ilosc-wart-pierw")
    QEL_XML_LIST(Swiadczenie, TXMLSwiadczenieList, FSwiadczenie)
    void AfterConstruction() override {
        RegisterChildNode<TXMLRozlicziloscwartakt>("rozlicz-ilosc-wart-akt");
        RegisterChildNode<TXMLRozlicziloscwartpierw>("rozlicz-ilosc-wart-pierw");
        RegisterChildNode<TXMLSwiadczenie>("swiadczenie");
        FSwiadczenie = CreateCollection<TXMLSwiadczenieList>("swiadczenie");
    }

private:
    TXMLSwiadczenieList* FSwiadczenie = nullptr;
};
using IXMLRozlicziloscpozumowy = TXMLRozlicziloscpozumowy;

// "rozlicz-wart-wart-akt" and "rozlicz-wart-wart-pierw" (no writer sets them).
class TXMLRozliczwartwartakt : public TXMLNode {
public:
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_TEXT(Doplatapacj, "doplata-pacj")
};
using IXMLRozliczwartwartakt = TXMLRozliczwartwartakt;
class TXMLRozliczwartwartpierw : public TXMLNode {
public:
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_TEXT(Doplatapacj, "doplata-pacj")
};
using IXMLRozliczwartwartpierw = TXMLRozliczwartwartpierw;

// "rozlicz-wart-poz-umowy": a contract position settled by value (no writer sets it).
class TXMLRozliczwartpozumowy : public TXMLNode {
public:
    QEL_XML_TEXT(Zakresswiadcz, "zakres-swiadcz")
    QEL_XML_TEXT(Wyroznik, "wyroznik")
    QEL_XML_CHILD(Rozliczwartwartakt, TXMLRozliczwartwartakt, "rozlicz-wart-wart-akt")
    QEL_XML_CHILD(Rozliczwartwartpierw, TXMLRozliczwartwartpierw, "rozlicz-wart-wart-pierw")
    void AfterConstruction() override {
        RegisterChildNode<TXMLRozliczwartwartakt>("rozlicz-wart-wart-akt");
        RegisterChildNode<TXMLRozliczwartwartpierw>("rozlicz-wart-wart-pierw");
    }
};
using IXMLRozliczwartpozumowy = TXMLRozliczwartpozumowy;

// "pozycja": one contract product and distinguisher.
class TXMLPozycja : public TXMLNode {
public:
    QEL_XML_CHILD(Rozlicziloscpozumowy, TXMLRozlicziloscpozumowy, "rozlicz-ilosc-poz-umowy")
    QEL_XML_CHILD(Rozliczwartpozumowy, TXMLRozliczwartpozumowy, "rozlicz-wart-poz-umowy")
    void AfterConstruction() override {
        RegisterChildNode<TXMLRozlicziloscpozumowy>("rozlicz-ilosc-poz-umowy");
        RegisterChildNode<TXMLRozliczwartpozumowy>("rozlicz-wart-poz-umowy");
    }
};
using IXMLPozycja = TXMLPozycja;
class TXMLPozycjaList : public TXMLBindingList<TXMLPozycja> {};
using IXMLPozycjaList = TXMLPozycjaList;

// "na-podst-szablonu": the settlement template the bill is based on.
class TXMLNapodstszablonu : public TXMLNode {
public:
    QEL_XML_TEXT(Idszablonu, "id-szablonu")
    QEL_XML_TEXT(Idszablonukor, "id-szablonu-kor")
};
using IXMLNapodstszablonu = TXMLNapodstszablonu;

// "naglowek-dok": the document header.
class TXMLNaglowekdok : public TXMLNode {
public:
    QEL_XML_TEXT(Numerdok, "numer-dok")
    QEL_XML_TEXT(Typdok, "typ-dok")
    QEL_XML_TEXT(Typrach, "typ-rach")
    QEL_XML_TEXT(Numerdokkoryg, "numer-dok-koryg")
    QEL_XML_TEXT(Umowaoddzial, "umowa-oddzial")
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
    QEL_XML_TEXT(Opis, "opis")
    QEL_XML_TEXT(Rokrozlicz, "rok-rozlicz")
    QEL_XML_TEXT(Miesiacrozlicz, "miesiac-rozlicz")
    QEL_XML_TEXT(Datawystawienia, "data-wystawienia")
    QEL_XML_TEXT(Miesiacsprzedazy, "miesiac-sprzedazy")
    QEL_XML_TEXT(Roksprzedazy, "rok-sprzedazy")
    QEL_XML_TEXT(Kwota, "kwota")
    QEL_XML_CHILD(Napodstszablonu, TXMLNapodstszablonu, "na-podst-szablonu")
    void AfterConstruction() override { RegisterChildNode<TXMLNapodstszablonu>("na-podst-szablonu"); }
};
using IXMLNaglowekdok = TXMLNaglowekdok;

// "komunikat": the bill.
class TXMLKomunikatRachunek : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_TEXT(Infoapliknad, "info-aplik-nad")
    QEL_XML_TEXT(Infokontaktnad, "info-kontakt-nad")
    QEL_XML_CHILD(Naglowekdok, TXMLNaglowekdok, "naglowek-dok")
    QEL_XML_LIST(Pozycja, TXMLPozycjaList, FPozycja)
    void AfterConstruction() override {
        RegisterChildNode<TXMLNaglowekdok>("naglowek-dok");
        RegisterChildNode<TXMLPozycja>("pozycja");
        FPozycja = CreateCollection<TXMLPozycjaList>("pozycja");
    }

private:
    TXMLPozycjaList* FPozycja = nullptr;
};
using IXMLKomunikatRachunek = TXMLKomunikatRachunek;

} // namespace qel::rach_ref_2_2
