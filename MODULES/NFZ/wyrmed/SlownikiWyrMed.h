#pragma once
// Binding of the NFZ dictionaries file of the medical-device orders (root
// "komunikat", no namespace): the medical criteria, the groups of devices
// with the items they hold, and the items with their features. Classes are
// declared children first; attributes are text unless the file gives
// integers.
#include "QelXmlBindingDecl.h"

#include <string>

namespace qel {
class TdmSystem;
}

namespace qel::SlownikiWyrMed {

// "kryteria_medyczne": one criterion
class TXMLKryteria_medyczneType : public TXMLNode {
public:
    QEL_XML_INT(Kod, "kod")
    QEL_XML_TEXT(Nazwa, "nazwa")
};
using IXMLKryteria_medyczneType = TXMLKryteria_medyczneType;

// "slowniki": items "kryteria_medyczne"
class TXMLSlownikiType : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLKryteria_medyczneType)
    void AfterConstruction() override {
        SetItem<TXMLKryteria_medyczneType>("kryteria_medyczne");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSlownikiType = TXMLSlownikiType;

// "zaw_grupy": an item code the group holds
class TXMLZaw_grupyType : public TXMLNode {
public:
    QEL_XML_TEXT(Kod_srodka, "kod_srodka")
};
using IXMLZaw_grupyType = TXMLZaw_grupyType;

// "okres_grupy": items "zaw_grupy"
class TXMLOkres_grupyType : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Okres_od, "okres_od")
    QEL_XML_TEXT(Okres_do, "okres_do")
    QEL_XML_INT(Limit_il_grupy, "limit_il_grupy")
    QEL_XML_INT(Limit_il_min, "limit_il_min")
    QEL_XML_TEXT(Limit_cen, "limit_cen")
    QEL_XML_ITEMS(TXMLZaw_grupyType)
    void AfterConstruction() override {
        SetItem<TXMLZaw_grupyType>("zaw_grupy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLOkres_grupyType = TXMLOkres_grupyType;

// "dane_grupy"
class TXMLDane_grupyType : public TXMLNode {
public:
    QEL_XML_INT(Id, "id")
    QEL_XML_TEXT(Skrot, "skrot")
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Status, "status")
    QEL_XML_CHILD(Okres_grupy, TXMLOkres_grupyType, "okres_grupy")
    void AfterConstruction() override { RegisterChildNode<TXMLOkres_grupyType>("okres_grupy"); }
};
using IXMLDane_grupyType = TXMLDane_grupyType;

// "poz_gr_srodkow": items "dane_grupy"
class TXMLPoz_gr_srodkowType : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLDane_grupyType)
    void AfterConstruction() override {
        SetItem<TXMLDane_grupyType>("dane_grupy");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPoz_gr_srodkowType = TXMLPoz_gr_srodkowType;

// "kryteria": a criterion that allows the item
class TXMLKryteriaType : public TXMLNode {
public:
    QEL_XML_INT(Kod_kryterium, "kod_kryterium")
};
using IXMLKryteriaType = TXMLKryteriaType;
class TXMLKryteriaTypeList : public TXMLBindingList<TXMLKryteriaType> {};
using IXMLKryteriaTypeList = TXMLKryteriaTypeList;

// "zalezny_okres_uzyw"
class TXMLZalezny_okres_uzywType : public TXMLNode {
public:
    QEL_XML_TEXT(Kod, "kod")
};
using IXMLZalezny_okres_uzywType = TXMLZalezny_okres_uzywType;
class TXMLZalezny_okres_uzywTypeList : public TXMLBindingList<TXMLZalezny_okres_uzywType> {};
using IXMLZalezny_okres_uzywTypeList = TXMLZalezny_okres_uzywTypeList;

// "wykluczenia"
class TXMLWykluczeniaType : public TXMLNode {
public:
    QEL_XML_TEXT(Kod_wyklucz, "kod_wyklucz")
};
using IXMLWykluczeniaType = TXMLWykluczeniaType;
class TXMLWykluczeniaTypeList : public TXMLBindingList<TXMLWykluczeniaType> {};
using IXMLWykluczeniaTypeList = TXMLWykluczeniaTypeList;

// "soczewki": the lens ranges of spectacles
class TXMLSoczewkiType : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Sfera_min, "sfera_min")
    QEL_XML_TEXT(Sfera_max, "sfera_max")
    QEL_XML_TEXT(Cylinder_min, "cylinder_min")
    QEL_XML_TEXT(Cylinder_max, "cylinder_max")
    QEL_XML_TEXT(Pryzma, "pryzma")
};
using IXMLSoczewkiType = TXMLSoczewkiType;

// "cechy_poz": the features of an item
class TXMLCechy_pozType : public TXMLNode {
public:
    QEL_XML_TEXT(Okres_od, "okres_od")
    QEL_XML_TEXT(Okres_do, "okres_do")
    QEL_XML_TEXT(Limit_cen, "limit_cen")
    QEL_XML_TEXT(Jednostkowa, "jednostkowa")
    QEL_XML_INT(Limit_il, "limit_il")
    QEL_XML_INT(Limit_il_min, "limit_il_min")
    QEL_XML_INT(Refundacja, "refundacja")
    QEL_XML_TEXT(Typ_okresu, "typ_okresu")
    QEL_XML_INT(Okres_uz_od, "okres_uz_od")
    QEL_XML_INT(Okres_uz_do, "okres_uz_do")
    QEL_XML_INT(Krotnosc_okresu, "krotnosc_okresu")
    QEL_XML_INT(Wiek_od, "wiek_od")
    QEL_XML_INT(Wiek_do, "wiek_do")
    QEL_XML_INT(Limit_il_47DN, "limit_il_47DN")
    QEL_XML_INT(Algorytm_47DN, "algorytm_47DN")
    QEL_XML_TEXT(Skroc_uzyw, "skroc_uzyw")
    QEL_XML_TEXT(Przetoki, "przetoki")
    QEL_XML_TEXT(Zlec_szpital, "zlec_szpital")
    QEL_XML_TEXT(Zlec_zol, "zlec_zol")
    QEL_XML_TEXT(Dozwolone_zlecanie, "dozwolone_zlecanie")
    QEL_XML_TEXT(Dozwolona_realizacja, "dozwolona_realizacja")
    QEL_XML_TEXT(Zamiennie_w_ciazy, "zamiennie_w_ciazy")
    QEL_XML_INT(Algorytm_47ZN, "algorytm_47ZN")
    QEL_XML_LIST(Kryteria, TXMLKryteriaTypeList, FKryteria)
    QEL_XML_LIST(Zalezny_okres_uzyw, TXMLZalezny_okres_uzywTypeList, FZalezny_okres_uzyw)
    QEL_XML_LIST(Wykluczenia, TXMLWykluczeniaTypeList, FWykluczenia)
    QEL_XML_CHILD(Soczewki, TXMLSoczewkiType, "soczewki")
    void AfterConstruction() override {
        RegisterChildNode<TXMLKryteriaType>("kryteria");
        RegisterChildNode<TXMLZalezny_okres_uzywType>("zalezny_okres_uzyw");
        RegisterChildNode<TXMLWykluczeniaType>("wykluczenia");
        RegisterChildNode<TXMLSoczewkiType>("soczewki");
        FKryteria = CreateCollection<TXMLKryteriaTypeList>("kryteria");
        FZalezny_okres_uzyw = CreateCollection<TXMLZalezny_okres_uzywTypeList>("zalezny_okres_uzyw");
        FWykluczenia = CreateCollection<TXMLWykluczeniaTypeList>("wykluczenia");
    }

private:
    TXMLKryteriaTypeList* FKryteria = nullptr;
    TXMLZalezny_okres_uzywTypeList* FZalezny_okres_uzyw = nullptr;
    TXMLWykluczeniaTypeList* FWykluczenia = nullptr;
};
using IXMLCechy_pozType = TXMLCechy_pozType;

// "dane_poz": an item of the dictionary
class TXMLDane_pozType : public TXMLNode {
public:
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Rodzaj, "rodzaj")
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Opis, "opis")
    QEL_XML_TEXT(Strona, "strona")
    QEL_XML_TEXT(Podstawa_real, "podstawa_real")
    QEL_XML_TEXT(Na_zamowienie, "na_zamowienie")
    QEL_XML_CHILD(Cechy_poz, TXMLCechy_pozType, "cechy_poz")
    void AfterConstruction() override { RegisterChildNode<TXMLCechy_pozType>("cechy_poz"); }
};
using IXMLDane_pozType = TXMLDane_pozType;

// "poz_slow"
class TXMLPoz_slowType : public TXMLNode {
public:
    QEL_XML_CHILD(Dane_poz, TXMLDane_pozType, "dane_poz")
    void AfterConstruction() override { RegisterChildNode<TXMLDane_pozType>("dane_poz"); }
};
using IXMLPoz_slowType = TXMLPoz_slowType;
class TXMLPoz_slowTypeList : public TXMLBindingList<TXMLPoz_slowType> {};
using IXMLPoz_slowTypeList = TXMLPoz_slowTypeList;

// "komunikat"
class TXMLKomunikatType : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Kod_slow, "kod_slow")
    QEL_XML_TEXT(Rodz_dystr, "rodz_dystr")
    QEL_XML_INT(Rok, "rok")
    QEL_XML_INT(Wer_tech, "wer_tech")
    QEL_XML_TEXT(Symbol, "symbol")
    QEL_XML_TEXT(Data_pub, "data_pub")
    QEL_XML_TEXT(Data_obow, "data_obow")
    QEL_XML_TEXT(Data_gen, "data_gen")
    QEL_XML_CHILD(Slowniki, TXMLSlownikiType, "slowniki")
    QEL_XML_CHILD(Poz_gr_srodkow, TXMLPoz_gr_srodkowType, "poz_gr_srodkow")
    QEL_XML_LIST(Poz_slow, TXMLPoz_slowTypeList, FPoz_slow)
    void AfterConstruction() override {
        RegisterChildNode<TXMLSlownikiType>("slowniki");
        RegisterChildNode<TXMLPoz_gr_srodkowType>("poz_gr_srodkow");
        RegisterChildNode<TXMLPoz_slowType>("poz_slow");
        FPoz_slow = CreateCollection<TXMLPoz_slowTypeList>("poz_slow");
    }

private:
    TXMLPoz_slowTypeList* FPoz_slow = nullptr;
};
using IXMLKomunikatType = TXMLKomunikatType;

// The root of a loaded dictionaries file; a document whose root is not
// "komunikat" is refused (qel::Error) and nothing is bound.
TXMLKomunikatType* GetKomunikat(TXMLDocument& doc);

// Replaces the criteria (WYR_MED_KRYTERIA) and device (WYR_MED_SLOWNIK)
// dictionaries from the file, all or nothing: inside the transaction the
// system module has open, in one of its own otherwise. The file is read
// whole under the safe load's limits, and checked, before anything is
// deleted; items of kind "N" are left out.
void ImportujSlowniki(TdmSystem& system, const std::string& APlik);
// The ministry's code of a device: the code's first part and its second
// read as a number ("P.011.2" gives "P.11"), or the name of the group
// holding the device when the code has no such form.
std::string KodMZ(const std::string& kodPrzedmiotu, const std::string& nazwaGrupy);

} // namespace qel::SlownikiWyrMed
