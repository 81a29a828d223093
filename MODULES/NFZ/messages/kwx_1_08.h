/*
 * Maps the queue message onto typed nodes: the root leads to the patients and to the queues, and
 * each queue holds its first free dates and its waiting persons with their planned dates. Repeated
 * elements take two forms: a collection node whose items are its children, or a binding list
 * created in AfterConstruction where they sit beside other elements. AfterConstruction ties tags
 * to classes, and these tags must match the ones in the accessor lines. A caller gets the root
 * from NewKomunikatKolejkiDILO or GetKomunikatKolejkiDILO and walks down from there.
 */
#pragma once
// Binding of the oncology (DiLO) queue message 1.08 (root "komunikat", in no
// namespace). Classes are declared children first; names follow the element
// names. Element types of the same names in other messages are other types.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::kwx_1_08 {

// Name matching and insert rules of the waiting-list messages.
XmlBindingConvention BindingConvention();

// "dane-osob"
class TXMLDaneosob : public TXMLNode {
public:
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Imie2, "imie2")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
    QEL_XML_TEXT(Nazwisko2, "nazwisko2")
};
using IXMLDaneosob = TXMLDaneosob;

// "adres"
class TXMLAdres : public TXMLNode {
public:
    QEL_XML_TEXT(Kraj, "kraj")
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Kodteryt, "kod-teryt")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlok, "nr-lok")
};
using IXMLAdres = TXMLAdres;

// "kontakt"
class TXMLKontakt : public TXMLNode {
public:
    QEL_XML_TEXT(Telefon, "telefon")
    QEL_XML_TEXT(Email, "email")
};
using IXMLKontakt = TXMLKontakt;

// "pacjent"
class TXMLPacjent : public TXMLNode {
public:
    // The same pair of attributes is found in "oczekujacy". No class here links or compares the
    // two places, so keeping a patient and a queue entry in step is left to the caller.
    QEL_XML_TEXT(Rodzident, "rodz-ident")
    QEL_XML_TEXT(Identyfikator, "identyfikator")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob, "dane-osob")
    QEL_XML_CHILD(Adres, TXMLAdres, "adres")
    QEL_XML_CHILD(Kontakt, TXMLKontakt, "kontakt")
    void AfterConstruction() override {
        // Each tag is spelled twice, here and in the QEL_XML_CHILD line above. Change both
        // together: the compiler does not notice when two strings differ.
        RegisterChildNode<TXMLDaneosob>("dane-osob");
        RegisterChildNode<TXMLAdres>("adres");
        RegisterChildNode<TXMLKontakt>("kontakt");
    }
};
using IXMLPacjent = TXMLPacjent;

// "pacjenci": items "pacjent"
class TXMLPacjenci : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPacjent)
    void AfterConstruction() override {
        // The item class and its tag are set before the base AfterConstruction runs; "kolejki"
        // keeps the same order.
        SetItem<TXMLPacjent>("pacjent");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPacjenci = TXMLPacjenci;

// "pierwszy-wolny-ter": the first free date of one medical category
class TXMLPierwszywolnyter : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoriamed, "kategoria-med")
    QEL_XML_TEXT(Termin, "termin")
};
using IXMLPierwszywolnyter = TXMLPierwszywolnyter;

// "powod-inne"
class TXMLPowodinne : public TXMLNode {
public:
    QEL_XML_TEXT(Powodinneopis, "powod-inne-opis")
    QEL_XML_TEXT(Powodinnekod, "powod-inne-kod")
};
using IXMLPowodinne = TXMLPowodinne;

// "skreslenie"
class TXMLSkreslenie : public TXMLNode {
public:
    QEL_XML_TEXT(Dataskreslenia, "data-skreslenia")
    QEL_XML_TEXT(Powodskreslenia, "powod-skreslenia")
    QEL_XML_TEXT(Datawyk, "data-wyk")
    QEL_XML_CHILD(Powodinne, TXMLPowodinne, "powod-inne")
    void AfterConstruction() override { RegisterChildNode<TXMLPowodinne>("powod-inne"); }
};
using IXMLSkreslenie = TXMLSkreslenie;

// "termin": one planned date (an element here, an attribute of "pierwszy-wolny-ter")
class TXMLTermin : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoriamed, "kategoria-med")
    QEL_XML_TEXT(Dokladnoscterminu, "dokladnosc-terminu")
    QEL_XML_TEXT(Planowanytermin, "planowany-termin")
    QEL_XML_TEXT(Powodzmiany, "powod-zmiany")
    QEL_XML_TEXT(Powodzmianyopis, "powod-zmiany-opis")
    QEL_XML_TEXT(Datazmiany, "data-zmiany")
    QEL_XML_TEXT(Czaszmiany, "czas-zmiany")
};
using IXMLTermin = TXMLTermin;

// Adds nothing to the template; it gives the list a type name of its own for QEL_XML_LIST and
// CreateCollection.
class TXMLTerminList : public TXMLBindingList<TXMLTermin> {};
using IXMLTerminList = TXMLTerminList;

// "oczekujacy": one waiting person
class TXMLOczekujacy : public TXMLNode {
public:
    // Nrnaliscie is the one attribute here bound as a number, and an unsigned one; the others,
    // dates and times included, are text.
    QEL_XML_TEXT(Rodzident, "rodz-ident")
    QEL_XML_TEXT(Identyfikator, "identyfikator")
    QEL_XML_UINT(Nrnaliscie, "nr-na-liscie")
    QEL_XML_TEXT(Datazapisu, "data-zapisu")
    QEL_XML_TEXT(Czaszapisu, "czas-zapisu")
    QEL_XML_TEXT(Rozpoznanie, "rozpoznanie")
    QEL_XML_TEXT(Operowanastrona, "operowana-strona")
    QEL_XML_TEXT(Zgloszodinnegoswd, "zglosz-od-innego-swd")
    QEL_XML_TEXT(Przywrocenie, "przywrocenie")
    QEL_XML_TEXT(Numerkarty, "numer-karty")
    QEL_XML_TEXT(Kodetapu, "kod-etapu")
    QEL_XML_CHILD(Skreslenie, TXMLSkreslenie, "skreslenie")
    QEL_XML_LIST(Termin, TXMLTerminList, FTermin)
    void AfterConstruction() override {
        RegisterChildNode<TXMLSkreslenie>("skreslenie");
        RegisterChildNode<TXMLTermin>("termin");
        // The "termin" elements sit directly under the person, beside "skreslenie", so they get a
        // list of their own: a person with three planned dates and one removal gives a list of
        // three.
        FTermin = CreateCollection<TXMLTerminList>("termin");
    }

private:
    // Null until AfterConstruction has run, so the list is of use only after that. This class
    // declares no destructor that frees it.
    TXMLTerminList* FTermin = nullptr;
};
using IXMLOczekujacy = TXMLOczekujacy;

class TXMLPierwszywolnyterList : public TXMLBindingList<TXMLPierwszywolnyter> {};
using IXMLPierwszywolnyterList = TXMLPierwszywolnyterList;
class TXMLOczekujacyList : public TXMLBindingList<TXMLOczekujacy> {};
using IXMLOczekujacyList = TXMLOczekujacyList;

// "dane-kolejki": one queue
class TXMLDanekolejki : public TXMLNode {
public:
    // Same tag as in "skreslenie" but a separate value: this one sits on the queue, that one on
    // the removal of a single person.
    QEL_XML_TEXT(Powodskreslenia, "powod-skreslenia")
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Kodmiejsca, "kod-miejsca")
    QEL_XML_TEXT(Nazwamiejsca, "nazwa-miejsca")
    QEL_XML_TEXT(Dataoceny, "data-oceny")
    QEL_XML_TEXT(Aktualnosc, "aktualnosc")
    QEL_XML_TEXT(Dataprzygotowania, "data-przygotowania")
    QEL_XML_LIST(Pierwszywolnyter, TXMLPierwszywolnyterList, FPierwszywolnyter)
    QEL_XML_LIST(Oczekujacy, TXMLOczekujacyList, FOczekujacy)
    void AfterConstruction() override {
        RegisterChildNode<TXMLPierwszywolnyter>("pierwszy-wolny-ter");
        RegisterChildNode<TXMLOczekujacy>("oczekujacy");
        // Two lists part the children by tag: a queue with two "pierwszy-wolny-ter" and five
        // "oczekujacy" gives lists of two and five.
        FPierwszywolnyter = CreateCollection<TXMLPierwszywolnyterList>("pierwszy-wolny-ter");
        FOczekujacy = CreateCollection<TXMLOczekujacyList>("oczekujacy");
    }

private:
    TXMLPierwszywolnyterList* FPierwszywolnyter = nullptr;
    TXMLOczekujacyList* FOczekujacy = nullptr;
};
using IXMLDanekolejki = TXMLDanekolejki;

// "kolejki": items "dane-kolejki"
class TXMLKolejki : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLDanekolejki)
    void AfterConstruction() override {
        SetItem<TXMLDanekolejki>("dane-kolejki");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLKolejki = TXMLKolejki;

// "komunikat"
class TXMLKomunikatKolejkiDILO : public TXMLNode {
public:
    // Wersja is text here, while the invoice messages bind "wersja" as an integer, so code shared
    // between them must convert it.
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Oddznfz, "oddz-nfz")
    QEL_XML_TEXT(Kodswd, "kod-swd")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_CHILD(Pacjenci, TXMLPacjenci, "pacjenci")
    QEL_XML_CHILD(Kolejki, TXMLKolejki, "kolejki")
    void AfterConstruction() override {
        // Both containers are single children; repetition starts one level down. The third person
        // of the first queue is reached through Kolejki, its first item, then the third entry of
        // Oczekujacy.
        RegisterChildNode<TXMLPacjenci>("pacjenci");
        RegisterChildNode<TXMLKolejki>("kolejki");
    }
};
using IXMLKomunikatKolejkiDILO = TXMLKomunikatKolejkiDILO;

// Empties the document and starts a new message; it declares no namespace.
TXMLKomunikatKolejkiDILO* NewKomunikatKolejkiDILO(TXMLDocument& doc);
// The root of a loaded message; a root in any namespace, or another root,
// is refused and nothing is bound.
TXMLKomunikatKolejkiDILO* GetKomunikatKolejkiDILO(TXMLDocument& doc);

} // namespace qel::kwx_1_08
