/*
 * Maps a medical-device order onto a tree of typed nodes: the root carries the header and the
 * signature, and "zlecenie" below it branches into place of issue, patient, device specification,
 * justification and issue data. A node with classed child elements registers them by tag in
 * AfterConstruction, and its accessors return those children by the same tags. Two nodes,
 * "okulary" and "uzasad-zaopatrz", are collections that name an item class instead. No node here
 * checks values, required children or alternatives, so the code that fills the tree answers for
 * them.
 */
#pragma once
// Binding of the medical-device order document, order schema 2.1 (root
// "dokument-zpo"). The builder binds the root in the document's namespace
// (the e-ZWM schema base and "/xml/e-zpo/dok-zlecenia/v2.1"), so every
// element it creates is in that namespace and the text carries one default
// declaration on the root. Classes are declared children first; every
// attribute is text but the integer ones. "kobieta-w-ciazy" is added by the
// generic add-child, "dod-informacje" set by the generic attribute setter.
#include "podpis_zpo_dsig.h"

namespace qel::dokument_zlecenia_v21 {

using podpis_zpo::TXMLSignatureType_dsig;

// Joined to the schema base to form the namespace. The cancellation header defines the same
// constant name with another path; the enclosing namespaces keep them apart, so one source can
// include both headers.
inline constexpr const char* kSciezkaNamespace = "/xml/e-zpo/dok-zlecenia/v2.1";

// Name matching and insert rules of the payer's documents.
XmlBindingConvention BindingConvention();

class TXMLTAdresSwd : public TXMLNode {
public:
    // Attributes alone, so there is no AfterConstruction override. "nr-domu" and "nr-lokalu" are
    // text, so a value such as 12A is kept as written.
    QEL_XML_TEXT(Kodpoczt, "kod-poczt")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlokalu, "nr-lokalu")
    QEL_XML_TEXT(Kodkraju, "kod-kraju")
};
using IXMLTAdresSwd = TXMLTAdresSwd;

class TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia_swd : public TXMLNode {
public:
    QEL_XML_TEXT(Ownfz, "ow-nfz")
    QEL_XML_TEXT(Kodswd, "kod-swd")
};
using IXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia_swd = TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia_swd;

class TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Regon, "regon")
    QEL_XML_CHILD(Swd, TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia_swd, "swd")
    QEL_XML_CHILD(Adres, TXMLTAdresSwd, "adres")
    void AfterConstruction() override {
        // Registration sits in a virtual hook, not in a constructor: during a base constructor
        // this override could not be reached, so the hook has to run once the whole object exists.
        // The tags repeat the ones in the accessors above.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia_swd>("swd");
        RegisterChildNode<TXMLTAdresSwd>("adres");
    }
};
using IXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia = TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia;

class TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_oswiadczenie : public TXMLNode {
public:
    QEL_XML_TEXT(Dataoswiadczenia, "data-oswiadczenia")
    QEL_XML_INT(Osobasklad, "osoba-sklad")
};
using IXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_oswiadczenie =
    TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_oswiadczenie;

class TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument_dokumentue : public TXMLNode {
public:
    // Five text values, so leading zeros in an identifier survive: 00123 in "id-osoby" does not
    // become 123.
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Idosoby, "id-osoby")
    QEL_XML_TEXT(Kodinst, "kod-inst")
    QEL_XML_TEXT(Akronimnazwy, "akronim-nazwy")
    QEL_XML_TEXT(Idinstcwu, "id-inst-cwu")
};
using IXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument_dokumentue =
    TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument_dokumentue;

class TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument : public TXMLNode {
public:
    // "rodzaj" is an integer here but text in "soczewka" and "stomia": the type goes with the
    // class, not with the attribute name, so code cannot be copied between them unchanged.
    QEL_XML_INT(Rodzaj, "rodzaj")
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Datawaznod, "data-wazn-od")
    QEL_XML_TEXT(Datawazndo, "data-wazn-do")
    QEL_XML_CHILD(Dokumentue, TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument_dokumentue, "dokument-ue")
    void AfterConstruction() override {
        // The one child element; the other five values are attributes and need no registration.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument_dokumentue>("dokument-ue");
    }
};
using IXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument = TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument;

class TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien : public TXMLNode {
public:
    QEL_XML_TEXT(Tytuluprawn, "tytul-uprawn")
    QEL_XML_CHILD(Oswiadczenie, TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_oswiadczenie, "oswiadczenie")
    QEL_XML_CHILD(Dokument, TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument, "dokument")
    void AfterConstruction() override {
        // Both children are registered independently. The binding allows one, both or neither, so
        // picking the fitting proof is left to the code that builds the order.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_oswiadczenie>("oswiadczenie");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien_dokument>("dokument");
    }
};
using IXMLDokumentzpo_zlecenie_pacjent_potwuprawnien = TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien;

class TXMLDokumentzpo_zlecenie_pacjent_uprawdod_uprawdoddok : public TXMLNode {
public:
    // "bezterminowy" and "data-waznosci" are unrelated texts to this class: setting one does not
    // clear the other, so a caller that switches between them has to handle both.
    QEL_XML_TEXT(Rodzajdokumentu, "rodzaj-dokumentu")
    QEL_XML_TEXT(Nrdokumentu, "nr-dokumentu")
    QEL_XML_TEXT(Datawystawienia, "data-wystawienia")
    QEL_XML_TEXT(Datawaznosci, "data-waznosci")
    QEL_XML_TEXT(Bezterminowy, "bezterminowy")
    QEL_XML_TEXT(Npwz, "npwz")
};
using IXMLDokumentzpo_zlecenie_pacjent_uprawdod_uprawdoddok = TXMLDokumentzpo_zlecenie_pacjent_uprawdod_uprawdoddok;

class TXMLDokumentzpo_zlecenie_pacjent_uprawdod : public TXMLNode {
public:
    QEL_XML_TEXT(Uprawdodkod, "upraw-dod-kod")
    QEL_XML_CHILD(Uprawdoddok, TXMLDokumentzpo_zlecenie_pacjent_uprawdod_uprawdoddok, "upraw-dod-dok")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDokumentzpo_zlecenie_pacjent_uprawdod_uprawdoddok>("upraw-dod-dok");
    }
};
using IXMLDokumentzpo_zlecenie_pacjent_uprawdod = TXMLDokumentzpo_zlecenie_pacjent_uprawdod;

class TXMLDokumentzpo_zlecenie_pacjent : public TXMLNode {
public:
    // Values such as "data-ur" and "plec" go through text accessors, so their spelling comes from
    // the caller and is not corrected here.
    QEL_XML_TEXT(Typidosoby, "typ-id-osoby")
    QEL_XML_TEXT(Typidnazwa, "typ-id-nazwa")
    QEL_XML_TEXT(Typidkodkraju, "typ-id-kod-kraju")
    QEL_XML_TEXT(Idosoby, "id-osoby")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Dataur, "data-ur")
    QEL_XML_TEXT(Plec, "plec")
    QEL_XML_CHILD(Potwuprawnien, TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien, "potw-uprawnien")
    QEL_XML_CHILD(Uprawdod, TXMLDokumentzpo_zlecenie_pacjent_uprawdod, "upraw-dod")
    QEL_XML_TEXT_CHILD(Kobietawciazy, "kobieta-w-ciazy")
    void AfterConstruction() override {
        // Two registrations for three child elements: "kobieta-w-ciazy" is declared as a text
        // child, which has no class of its own to register.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_pacjent_potwuprawnien>("potw-uprawnien");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_pacjent_uprawdod>("upraw-dod");
    }
};
using IXMLDokumentzpo_zlecenie_pacjent = TXMLDokumentzpo_zlecenie_pacjent;

// ---- the device specification, its justification and the issue data

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary_soczewka : public TXMLNode {
public:
    // "sfera", "cylinder" and "pryzma" are text, so signs and trailing zeros stay as given: +2.50
    // remains +2.50, where a numeric accessor could yield 2.5. "os" is an integer and cannot carry
    // a fraction.
    QEL_XML_TEXT(Rodzaj, "rodzaj")
    QEL_XML_TEXT(Oko, "oko")
    QEL_XML_TEXT(Sfera, "sfera")
    QEL_XML_TEXT(Cylinder, "cylinder")
    QEL_XML_INT(Os, "os")
    QEL_XML_TEXT(Pryzma, "pryzma")
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary_soczewka =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary_soczewka;

// "okulary": its "soczewka" children are the items.
class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary : public TXMLNodeCollection {
public:
    // A collection can have attributes of its own: this value sits on "okulary" itself, once, and
    // not on the "soczewka" items.
    QEL_XML_INT(Odleglosczrenic, "odleglosc-zrenic")
    QEL_XML_ITEMS(TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary_soczewka)
    void AfterConstruction() override {
        // Item class and tag are set before the base hook runs, so the base class starts with both
        // in place. Keep this order in a new collection.
        SetItem<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary_soczewka>("soczewka");
        // Collections call the base hook; the plain nodes in this file leave TXMLNode's version
        // out.
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary = TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_umiejscowienie : public TXMLNode {
public:
    // Two separate texts, not one side selector, so both sides can be marked on the same device.
    QEL_XML_TEXT(Lewostronne, "lewostronne")
    QEL_XML_TEXT(Prawostronne, "prawostronne")
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_umiejscowienie =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_umiejscowienie;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_stomia : public TXMLNode {
public:
    QEL_XML_INT(Stomialiczbaprzetok, "stomia-liczba-przetok")
    QEL_XML_TEXT(Rodzaj, "rodzaj")
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_stomia =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_stomia;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniecomiesieczne
    : public TXMLNode {
public:
    // Quantities are integers; "okres-zaop-od" is text. Nothing here derives an end or a total:
    // with 60 in "lb-szt-na-mies" and 3 in "okres-zaop-dlug", a product of 180 is for the caller
    // to compute.
    QEL_XML_TEXT(Sposobordynacji, "sposob-ordynacji")
    QEL_XML_INT(Lbsztnamies, "lb-szt-na-mies")
    QEL_XML_TEXT(Okreszaopod, "okres-zaop-od")
    QEL_XML_INT(Okreszaopdlug, "okres-zaop-dlug")
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniecomiesieczne =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniecomiesieczne;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniepozostale
    : public TXMLNode {
public:
    // A single quantity with no period attributes, which is what sets this form apart from
    // "zaopatrzenie-comiesieczne".
    QEL_XML_INT(Lbszt, "lb-szt")
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniepozostale =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniepozostale;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia : public TXMLNode {
public:
    QEL_XML_CHILD(Zaopatrzeniecomiesieczne,
                  TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniecomiesieczne,
                  "zaopatrzenie-comiesieczne")
    QEL_XML_CHILD(Zaopatrzeniepozostale,
                  TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniepozostale,
                  "zaopatrzenie-pozostale")
    void AfterConstruction() override {
        // Both forms are registered so that either is typed in a loaded order; choosing between
        // them is the builder's task, as this class does not test for it.
        RegisterChildNode<
            TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniecomiesieczne>(
            "zaopatrzenie-comiesieczne");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia_zaopatrzeniepozostale>(
            "zaopatrzenie-pozostale");
    }
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz_kryteriumprzyznania : public TXMLNode {
public:
    // Code and name are independent: no lookup fills the name from the code, so the two have to be
    // set as a matching pair.
    QEL_XML_TEXT(Kodkryterium, "kod-kryterium")
    QEL_XML_TEXT(Nazwakryterium, "nazwa-kryterium")
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz_kryteriumprzyznania =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz_kryteriumprzyznania;

// "uzasad-zaopatrz": its "kryterium-przyznania" children are the items.
class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz : public TXMLNodeCollection {
public:
    // The code sits on the collection itself, so it is shared by the criteria in it and cannot
    // differ between them.
    QEL_XML_TEXT(Kodicd10, "kod-icd10")
    QEL_XML_ITEMS(TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz_kryteriumprzyznania)
    void AfterConstruction() override {
        // SetItem and QEL_XML_ITEMS above must name the same class, because one states what an
        // item is and the other how it is accessed.
        SetItem<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz_kryteriumprzyznania>(
            "kryterium-przyznania");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz =
    TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed : public TXMLNode {
public:
    // The codes and the name are plain attributes; which of the children below apply to a given
    // product code is not decided here.
    QEL_XML_TEXT(Kodmz, "kod-mz")
    QEL_XML_TEXT(Kodprzedm, "kod-przedm")
    QEL_XML_TEXT(Nazwaprzedm, "nazwa-przedm")
    QEL_XML_CHILD(Umiejscowienie, TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_umiejscowienie, "umiejscowienie")
    QEL_XML_CHILD(Stomia, TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_stomia, "stomia")
    QEL_XML_CHILD(Rodzajzaopatrzenia, TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia,
                  "rodzaj-zaopatrzenia")
    QEL_XML_CHILD(Uzasadzaopatrz, TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz,
                  "uzasad-zaopatrz")
    void AfterConstruction() override {
        // Four child tags, four classes. "uzasad-zaopatrz" is the one whose class is itself a
        // collection, but it is registered as a single child, since its items hang below it.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_umiejscowienie>("umiejscowienie");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_stomia>("stomia");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_rodzajzaopatrzenia>(
            "rodzaj-zaopatrzenia");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz>("uzasad-zaopatrz");
    }
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed = TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed;

class TXMLDokumentzpo_zlecenie_okresleniewyrobmed : public TXMLNode {
public:
    QEL_XML_CHILD(Okulary, TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary, "okulary")
    QEL_XML_CHILD(Wyrobmed, TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed, "wyrob-med")
    void AfterConstruction() override {
        // "okulary" and "wyrob-med" are siblings with quite different shapes: a lens collection
        // and a device node. Readers should go by which element is present, since this class has
        // no attribute that tells them apart.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary>("okulary");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed>("wyrob-med");
    }
};
using IXMLDokumentzpo_zlecenie_okresleniewyrobmed = TXMLDokumentzpo_zlecenie_okresleniewyrobmed;

class TXMLDokumentzpo_zlecenie_uzasadskroceniaokruzywalnosci : public TXMLNode {
public:
    QEL_XML_TEXT(Uzasadnieniemedyczne, "uzasadnienie-medyczne")
};
using IXMLDokumentzpo_zlecenie_uzasadskroceniaokruzywalnosci = TXMLDokumentzpo_zlecenie_uzasadskroceniaokruzywalnosci;

class TXMLDokumentzpo_zlecenie_danedtwystawienia_osobauprawniona : public TXMLNode {
public:
    QEL_XML_TEXT(Typperszlec, "typ-pers-zlec")
    QEL_XML_TEXT(Idzlec, "id-zlec")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
    QEL_XML_TEXT(Imie, "imie")
};
using IXMLDokumentzpo_zlecenie_danedtwystawienia_osobauprawniona =
    TXMLDokumentzpo_zlecenie_danedtwystawienia_osobauprawniona;

class TXMLDokumentzpo_zlecenie_danedtwystawienia : public TXMLNode {
public:
    QEL_XML_TEXT(Datawystawienia, "data-wystawienia")
    QEL_XML_CHILD(Osobauprawniona, TXMLDokumentzpo_zlecenie_danedtwystawienia_osobauprawniona, "osoba-uprawniona")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDokumentzpo_zlecenie_danedtwystawienia_osobauprawniona>("osoba-uprawniona");
    }
};
using IXMLDokumentzpo_zlecenie_danedtwystawienia = TXMLDokumentzpo_zlecenie_danedtwystawienia;

class TXMLDokumentzpo_zlecenie : public TXMLNode {
public:
    QEL_XML_TEXT(Nrzlecenianfz, "nr-zlecenia-nfz")
    QEL_XML_CHILD(Miejscewystawieniazlecenia, TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia,
                  "miejsce-wystawienia-zlecenia")
    QEL_XML_CHILD(Pacjent, TXMLDokumentzpo_zlecenie_pacjent, "pacjent")
    QEL_XML_CHILD(Okresleniewyrobmed, TXMLDokumentzpo_zlecenie_okresleniewyrobmed, "okreslenie-wyrob-med")
    QEL_XML_CHILD(Uzasadskroceniaokruzywalnosci, TXMLDokumentzpo_zlecenie_uzasadskroceniaokruzywalnosci,
                  "uzasad-skrocenia-okr-uzywalnosci")
    QEL_XML_CHILD(Danedtwystawienia, TXMLDokumentzpo_zlecenie_danedtwystawienia, "dane-dt-wystawienia")
    void AfterConstruction() override {
        // The five direct branches of the order; the deeper levels are registered by the branch
        // classes themselves, so this list stays at one level.
        RegisterChildNode<TXMLDokumentzpo_zlecenie_miejscewystawieniazlecenia>("miejsce-wystawienia-zlecenia");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_pacjent>("pacjent");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_okresleniewyrobmed>("okreslenie-wyrob-med");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_uzasadskroceniaokruzywalnosci>("uzasad-skrocenia-okr-uzywalnosci");
        RegisterChildNode<TXMLDokumentzpo_zlecenie_danedtwystawienia>("dane-dt-wystawienia");
    }
};
using IXMLDokumentzpo_zlecenie = TXMLDokumentzpo_zlecenie;

class TXMLDokumentzpo : public TXMLNode {
public:
    QEL_XML_TEXT(Typnad, "typ-nad")
    QEL_XML_TEXT(Ownad, "ow-nad")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_TEXT(Idtechdokumentu, "id-tech-dokumentu")
    QEL_XML_INT(Nrwersji, "nr-wersji")
    QEL_XML_TEXT(Datagen, "data-gen")
    QEL_XML_CHILD(Zlecenie, TXMLDokumentzpo_zlecenie, "zlecenie")
    TXMLSignatureType_dsig* GetSignature() { return podpis_zpo::PodpisDokumentu(this); }
    void AfterConstruction() override {
        RegisterChildNode<TXMLDokumentzpo_zlecenie>("zlecenie");
        // Registered by name and namespace: a "Signature" in the document's own namespace is a
        // different element. GetSignature relies on this class when it hands the root to
        // PodpisDokumentu.
        RegisterChildNodeNS<TXMLSignatureType_dsig>("Signature", podpis_zpo::kDsigNamespace);
    }
};
using IXMLDokumentzpo = TXMLDokumentzpo;

} // namespace qel::dokument_zlecenia_v21
