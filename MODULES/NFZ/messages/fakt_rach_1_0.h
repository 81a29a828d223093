/*
 * Maps an electronic invoice onto typed nodes: the root holds the header, the positions, the VAT
 * summary and the document summary. A position branches into quantity, service or value
 * settlement, and these repeat one pattern of current, first and "-kor" values with a VAT child
 * below. Where the shapes agree, local macros generate the classes and are undefined afterwards;
 * where attributes differ, the classes are written out. Parents register the classes of their
 * children, and collections name an item class. Amounts are text and no sum or total is computed
 * here, so a writer must supply consistent figures.
 */
#pragma once
// Binding of the electronic invoice FAKT 2.0 and 2.1 (root "komunikat"; the
// version changes only its "wersja" and the namespace). The root is bound
// without a namespace and the writers declare the invoice's default namespace
// on it afterwards, so every element of the tree stays in no namespace; the
// written file puts them under the declared one. Classes are declared
// children first. Every attribute is text but the two position numbers.
#include "QelXmlBindingDecl.h"

namespace qel::fakt_rach_1_0 {

// Name matching and insert rules of the payer's documents.
XmlBindingConvention BindingConvention();

// ---- the three settlements of a position, each a triple of values

// The VAT child of a current or first element: "pkwiu", its net price or
// rate under the triple's own name, the rate and the two amounts.
#define QEL_FAKT_VAT(Element, Cena, tagCeny)                                  \
    class TXML##Element : public TXMLNode {                                   \
    public:                                                                   \
        QEL_XML_TEXT(Pkwiu, "pkwiu")                                          \
        QEL_XML_TEXT(Cena, tagCeny)                                           \
        QEL_XML_TEXT(Stawkavat, "stawka-vat")                                 \
        QEL_XML_TEXT(Wartnetto, "wart-netto")                                 \
        QEL_XML_TEXT(Wartvat, "wart-vat")                                     \
    };                                                                        \
    using IXML##Element = TXML##Element;


// Quantity settlement: "rozlicz-ilosc-wart-akt" / "-pierw" / "-kor" with their VAT children.
QEL_FAKT_VAT(Rozlicziloscwartaktvat, Cenastawkanetto, "cena-stawka-netto")
QEL_FAKT_VAT(Rozlicziloscwartpierwvat, Cenastawkanetto, "cena-stawka-netto")
class TXMLRozlicziloscwartkorvat : public TXMLNode {
public:
    // Written out because it lacks "pkwiu" and "stawka-vat", which QEL_FAKT_VAT would add. Its
    // "cena-stawka-netto", "wart-netto" and "wart-vat" use the same tags as the other two.
    QEL_XML_TEXT(Cenastawkanetto, "cena-stawka-netto")
    QEL_XML_TEXT(Wartnetto, "wart-netto")
    QEL_XML_TEXT(Wartvat, "wart-vat")
};
using IXMLRozlicziloscwartkorvat = TXMLRozlicziloscwartkorvat;

// One body serves the three elements, since they differ in class, VAT class and VAT tag but not in
// attributes. tagVat feeds both accessor and registration, so the two cannot drift apart. Nazwa
// becomes the accessor name. A line comment inside the body would swallow the rest of the macro,
// because the backslashes join the lines first.
#define QEL_FAKT_ILOSC_WART(Klasa, Nazwa, Vat, tagVat)                        \
    class Klasa : public TXMLNode {                                           \
    public:                                                                   \
        QEL_XML_TEXT(Cenastawkabrutto, "cena-stawka-brutto")                  \
        QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")                        \
        QEL_XML_TEXT(Oplataplat, "oplata-plat")                               \
        QEL_XML_TEXT(Doplatapacj, "doplata-pacj")                             \
        QEL_XML_CHILD(Nazwa, Vat, tagVat)                                     \
        void AfterConstruction() override { RegisterChildNode<Vat>(tagVat); } \
    };
// The first line yields class TXMLRozlicziloscwartakt, whose accessor Rozlicziloscwartaktvat leads
// to the "rozlicz-ilosc-wart-akt-vat" child. The VAT classes have to be declared above, as the
// expansion names them. The IXML aliases follow separately, since the macro gets the full class
// name and cannot form them.
QEL_FAKT_ILOSC_WART(TXMLRozlicziloscwartakt, Rozlicziloscwartaktvat, TXMLRozlicziloscwartaktvat, "rozlicz-ilosc-wart-akt-vat")
QEL_FAKT_ILOSC_WART(TXMLRozlicziloscwartpierw, Rozlicziloscwartpierwvat, TXMLRozlicziloscwartpierwvat, "rozlicz-ilosc-wart-pierw-vat")
QEL_FAKT_ILOSC_WART(TXMLRozlicziloscwartkor, Rozlicziloscwartkorvat, TXMLRozlicziloscwartkorvat, "rozlicz-ilosc-wart-kor-vat")
#undef QEL_FAKT_ILOSC_WART
using IXMLRozlicziloscwartakt = TXMLRozlicziloscwartakt;
using IXMLRozlicziloscwartpierw = TXMLRozlicziloscwartpierw;
using IXMLRozlicziloscwartkor = TXMLRozlicziloscwartkor;

// "rozlicz-ilosc-poz-umowy": a position settled by quantity.
class TXMLRozlicziloscpozumowy : public TXMLNode {
public:
    // The three versions are separate children: changing the current values leaves the first and
    // the "-kor" ones untouched. A difference the document needs, such as 120.00 - 100.00 = 20.00,
    // has to be written by the caller.
    QEL_XML_CHILD(Rozlicziloscwartakt, TXMLRozlicziloscwartakt, "rozlicz-ilosc-wart-akt")
    QEL_XML_CHILD(Rozlicziloscwartpierw, TXMLRozlicziloscwartpierw, "rozlicz-ilosc-wart-pierw")
    QEL_XML_CHILD(Rozlicziloscwartkor, TXMLRozlicziloscwartkor, "rozlicz-ilosc-wart-kor")
    void AfterConstruction() override {
        RegisterChildNode<TXMLRozlicziloscwartakt>("rozlicz-ilosc-wart-akt");
        RegisterChildNode<TXMLRozlicziloscwartpierw>("rozlicz-ilosc-wart-pierw");
        RegisterChildNode<TXMLRozlicziloscwartkor>("rozlicz-ilosc-wart-kor");
    }
};
using IXMLRozlicziloscpozumowy = TXMLRozlicziloscpozumowy;

// Service settlement of capitation and transport: "swiadcz-wart-akt" / "-pierw" / "-kor".
QEL_FAKT_VAT(Swiadczwartaktvat, Stawkakapitacyjnanetto, "stawka-kapitacyjna-netto")
QEL_FAKT_VAT(Swiadczwartpierwvat, Stawkakapitacyjnanetto, "stawka-kapitacyjna-netto")
class TXMLSwiadczwartkorvat : public TXMLNode {
public:
    // Same reduced shape as the quantity settlement's "-kor" VAT child, with the net rate under
    // the capitation tag instead.
    QEL_XML_TEXT(Stawkakapitacyjnanetto, "stawka-kapitacyjna-netto")
    QEL_XML_TEXT(Wartnetto, "wart-netto")
    QEL_XML_TEXT(Wartvat, "wart-vat")
};
using IXMLSwiadczwartkorvat = TXMLSwiadczwartkorvat;

// The current values spell the rates with the gross ending.
class TXMLSwiadczwartakt : public TXMLNode {
public:
    // Copying by attribute name from here to "swiadcz-wart-pierw" would miss two values:
    // "cena-stawka-baz-brutto" and "stawka-kapitacyjna-brutto" are "cena-stawka-baz" and
    // "stawka-kapitacyjna" there. "wsp-koryg", "lb-osob" and "oplata-plat" match.
    QEL_XML_TEXT(Wspkoryg, "wsp-koryg")
    QEL_XML_TEXT(Cenastawkabazbrutto, "cena-stawka-baz-brutto")
    QEL_XML_TEXT(Stawkakapitacyjnabrutto, "stawka-kapitacyjna-brutto")
    QEL_XML_TEXT(Lbosob, "lb-osob")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_CHILD(Swiadczwartaktvat, TXMLSwiadczwartaktvat, "swiadcz-wart-akt-vat")
    void AfterConstruction() override { RegisterChildNode<TXMLSwiadczwartaktvat>("swiadcz-wart-akt-vat"); }
};
using IXMLSwiadczwartakt = TXMLSwiadczwartakt;
// The first values spell them without it.
class TXMLSwiadczwartpierw : public TXMLNode {
public:
    // The VAT child below still uses "stawka-kapitacyjna-netto"; the shorter spelling applies to
    // this level alone.
    QEL_XML_TEXT(Wspkoryg, "wsp-koryg")
    QEL_XML_TEXT(Cenastawkabaz, "cena-stawka-baz")
    QEL_XML_TEXT(Stawkakapitacyjna, "stawka-kapitacyjna")
    QEL_XML_TEXT(Lbosob, "lb-osob")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_CHILD(Swiadczwartpierwvat, TXMLSwiadczwartpierwvat, "swiadcz-wart-pierw-vat")
    void AfterConstruction() override { RegisterChildNode<TXMLSwiadczwartpierwvat>("swiadcz-wart-pierw-vat"); }
};
using IXMLSwiadczwartpierw = TXMLSwiadczwartpierw;
class TXMLSwiadczwartkor : public TXMLNode {
public:
    // No "wsp-koryg" and no base rate at this level, so those two exist for current and first
    // values but not here. The capitation rate follows the spelling of the first values.
    QEL_XML_TEXT(Stawkakapitacyjna, "stawka-kapitacyjna")
    QEL_XML_TEXT(Lbosob, "lb-osob")
    QEL_XML_TEXT(Oplataplat, "oplata-plat")
    QEL_XML_CHILD(Swiadczwartkorvat, TXMLSwiadczwartkorvat, "swiadcz-wart-kor-vat")
    void AfterConstruction() override { RegisterChildNode<TXMLSwiadczwartkorvat>("swiadcz-wart-kor-vat"); }
};
using IXMLSwiadczwartkor = TXMLSwiadczwartkor;

// "swiadczenie": one service of a capitation or transport position.
class TXMLSwiadczenieFaktura : public TXMLNode {
public:
    QEL_XML_TEXT(Kodswiadcz, "kod-swiadcz")
    QEL_XML_TEXT(Nazwaswiadcz, "nazwa-swiadcz")
    QEL_XML_CHILD(Swiadczwartakt, TXMLSwiadczwartakt, "swiadcz-wart-akt")
    QEL_XML_CHILD(Swiadczwartpierw, TXMLSwiadczwartpierw, "swiadcz-wart-pierw")
    QEL_XML_CHILD(Swiadczwartkor, TXMLSwiadczwartkor, "swiadcz-wart-kor")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczwartakt>("swiadcz-wart-akt");
        RegisterChildNode<TXMLSwiadczwartpierw>("swiadcz-wart-pierw");
        RegisterChildNode<TXMLSwiadczwartkor>("swiadcz-wart-kor");
    }
};
using IXMLSwiadczenieFaktura = TXMLSwiadczenieFaktura;

// "rozlicz-ilosc-poz-kap-umowy": its "swiadczenie" children are the items.
class TXMLRozlicziloscpozkapumowy : public TXMLNodeCollection {
public:
    // A position settled this way may hold several services, so the values sit on the items and
    // this node has no attributes of its own.
    QEL_XML_ITEMS(TXMLSwiadczenieFaktura)
    void AfterConstruction() override {
        SetItem<TXMLSwiadczenieFaktura>("swiadczenie");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLRozlicziloscpozkapumowy = TXMLRozlicziloscpozkapumowy;

// Value settlement: in the binding only, no writer fills it.
QEL_FAKT_VAT(Rozliczwartwartaktvat, Cenajednnetto, "cena-jedn-netto")
QEL_FAKT_VAT(Rozliczwartwartpierwvat, Cenajednnetto, "cena-jedn-netto")
class TXMLRozliczwartwartkorvat : public TXMLNode {
public:
    QEL_XML_TEXT(Cenajednnetto, "cena-jedn-netto")
    QEL_XML_TEXT(Wartnetto, "wart-netto")
    QEL_XML_TEXT(Wartvat, "wart-vat")
};
using IXMLRozliczwartwartkorvat = TXMLRozliczwartwartkorvat;

// Differs from QEL_FAKT_ILOSC_WART in two tags: "cena-jedn-brutto" takes the place of
// "cena-stawka-brutto" and "ilosc" that of "lb-jedn-rozlicz". The two payment attributes and the
// VAT child are handled alike.
#define QEL_FAKT_WART_WART(Klasa, Nazwa, Vat, tagVat)                         \
    class Klasa : public TXMLNode {                                           \
    public:                                                                   \
        QEL_XML_TEXT(Cenajednbrutto, "cena-jedn-brutto")                      \
        QEL_XML_TEXT(Ilosc, "ilosc")                                          \
        QEL_XML_TEXT(Oplataplat, "oplata-plat")                               \
        QEL_XML_TEXT(Doplatapacj, "doplata-pacj")                             \
        QEL_XML_CHILD(Nazwa, Vat, tagVat)                                     \
        void AfterConstruction() override { RegisterChildNode<Vat>(tagVat); } \
    };
// The second line, for instance, makes TXMLRozliczwartwartpierw with "rozlicz-wart-wart-pierw-vat"
// as its VAT child; the element's own tag is given later, when the parent registers the class.
QEL_FAKT_WART_WART(TXMLRozliczwartwartakt, Rozliczwartwartaktvat, TXMLRozliczwartwartaktvat, "rozlicz-wart-wart-akt-vat")
QEL_FAKT_WART_WART(TXMLRozliczwartwartpierw, Rozliczwartwartpierwvat, TXMLRozliczwartwartpierwvat, "rozlicz-wart-wart-pierw-vat")
QEL_FAKT_WART_WART(TXMLRozliczwartwartkor, Rozliczwartwartkorvat, TXMLRozliczwartwartkorvat, "rozlicz-wart-wart-kor-vat")
#undef QEL_FAKT_WART_WART
using IXMLRozliczwartwartakt = TXMLRozliczwartwartakt;
using IXMLRozliczwartwartpierw = TXMLRozliczwartwartpierw;
using IXMLRozliczwartwartkor = TXMLRozliczwartwartkor;

class TXMLRozliczwartpozumowy : public TXMLNode {
public:
    QEL_XML_CHILD(Rozliczwartwartakt, TXMLRozliczwartwartakt, "rozlicz-wart-wart-akt")
    QEL_XML_CHILD(Rozliczwartwartpierw, TXMLRozliczwartwartpierw, "rozlicz-wart-wart-pierw")
    QEL_XML_CHILD(Rozliczwartwartkor, TXMLRozliczwartwartkor, "rozlicz-wart-wart-kor")
    void AfterConstruction() override {
        RegisterChildNode<TXMLRozliczwartwartakt>("rozlicz-wart-wart-akt");
        RegisterChildNode<TXMLRozliczwartwartpierw>("rozlicz-wart-wart-pierw");
        RegisterChildNode<TXMLRozliczwartwartkor>("rozlicz-wart-wart-kor");
    }
};
using IXMLRozliczwartpozumowy = TXMLRozliczwartpozumowy;

// "dane-pozycji": one contract product and distinguisher billed.
class TXMLDanepozycji : public TXMLNode {
public:
    // "nr-pozycji" is set by the writer and is not tied to the item's index in "pozycje". Removing
    // an item therefore leaves a gap: 1, 2, 3 becomes 1, 3 until the writer renumbers.
    QEL_XML_INT(Nrpozycji, "nr-pozycji")
    QEL_XML_INT(Nrpozycjikoryg, "nr-pozycji-koryg")
    QEL_XML_TEXT(Zakresswiadcz, "zakres-swiadcz")
    QEL_XML_TEXT(Wyroznik, "wyroznik")
    QEL_XML_TEXT(Nazwatowaru, "nazwa-towaru")
    QEL_XML_TEXT(Jednostkamiary, "jednostka-miary")
    QEL_XML_CHILD(Rozlicziloscpozumowy, TXMLRozlicziloscpozumowy, "rozlicz-ilosc-poz-umowy")
    QEL_XML_CHILD(Rozlicziloscpozkapumowy, TXMLRozlicziloscpozkapumowy, "rozlicz-ilosc-poz-kap-umowy")
    QEL_XML_CHILD(Rozliczwartpozumowy, TXMLRozliczwartpozumowy, "rozlicz-wart-poz-umowy")
    void AfterConstruction() override {
        // The writer picks the settlement; this class registers the three kinds side by side and
        // does not test that one is used.
        RegisterChildNode<TXMLRozlicziloscpozumowy>("rozlicz-ilosc-poz-umowy");
        RegisterChildNode<TXMLRozlicziloscpozkapumowy>("rozlicz-ilosc-poz-kap-umowy");
        RegisterChildNode<TXMLRozliczwartpozumowy>("rozlicz-wart-poz-umowy");
    }
};
using IXMLDanepozycji = TXMLDanepozycji;

// "pozycje": its "dane-pozycji" children are the items.
class TXMLPozycje : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLDanepozycji)
    void AfterConstruction() override {
        SetItem<TXMLDanepozycji>("dane-pozycji");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPozycje = TXMLPozycje;

// ---- the summaries

#define QEL_FAKT_WART3(Element)                                               \
    class TXML##Element : public TXMLNode {                                   \
    public:                                                                   \
        QEL_XML_TEXT(Wartnetto, "wart-netto")                                 \
        QEL_XML_TEXT(Wartvat, "wart-vat")                                     \
        QEL_XML_TEXT(Wartbrutto, "wart-brutto")                               \
    };                                                                        \
    using IXML##Element = TXML##Element;
// Six classes with the same three amounts: three for one VAT rate, three for the whole document.
// They are distinct types, so a rate's sums cannot be passed as the document's by mistake. Gross
// is not derived: net 100.00 and VAT 8.00 need 108.00 written too.
QEL_FAKT_WART3(Podsumstawkivatwartakt)
QEL_FAKT_WART3(Podsumstawkivatwartpierw)
QEL_FAKT_WART3(Podsumstawkivatwartkor)
QEL_FAKT_WART3(Podsumdokwartakt)
QEL_FAKT_WART3(Podsumdokwartpierw)
QEL_FAKT_WART3(Podsumdokwartkor)
#undef QEL_FAKT_WART3

// "podsum-stawki-vat": the sums of one VAT rate.
class TXMLPodsumstawkivat : public TXMLNode {
public:
    // The rate tells the groups apart, but equal rates are not merged: two items with the same
    // "stawka-vat" stay two items, so a writer has to group the positions beforehand.
    QEL_XML_TEXT(Stawkavat, "stawka-vat")
    QEL_XML_CHILD(Podsumstawkivatwartakt, TXMLPodsumstawkivatwartakt, "podsum-stawki-vat-wart-akt")
    QEL_XML_CHILD(Podsumstawkivatwartpierw, TXMLPodsumstawkivatwartpierw, "podsum-stawki-vat-wart-pierw")
    QEL_XML_CHILD(Podsumstawkivatwartkor, TXMLPodsumstawkivatwartkor, "podsum-stawki-vat-wart-kor")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPodsumstawkivatwartakt>("podsum-stawki-vat-wart-akt");
        RegisterChildNode<TXMLPodsumstawkivatwartpierw>("podsum-stawki-vat-wart-pierw");
        RegisterChildNode<TXMLPodsumstawkivatwartkor>("podsum-stawki-vat-wart-kor");
    }
};
using IXMLPodsumstawkivat = TXMLPodsumstawkivat;

// "podsum-vat": its "podsum-stawki-vat" children are the items.
class TXMLPodsumvat : public TXMLNodeCollection {
public:
    // The items are sums per rate, with no total over the rates here; the document totals live in
    // "podsum-dok-faktury".
    QEL_XML_ITEMS(TXMLPodsumstawkivat)
    void AfterConstruction() override {
        SetItem<TXMLPodsumstawkivat>("podsum-stawki-vat");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPodsumvat = TXMLPodsumvat;

// "podsum-dok-rach-noty": the summary of a bill or note (no writer fills it).
class TXMLPodsumdokrachnoty : public TXMLNode {
public:
    // The three versions are plain attributes here, one amount each, whereas "podsum-dok-faktury"
    // gives each version a child with net, VAT and gross.
    QEL_XML_TEXT(Wartakt, "wart-akt")
    QEL_XML_TEXT(Wartpierw, "wart-pierw")
    QEL_XML_TEXT(Wartkor, "wart-kor")
};
using IXMLPodsumdokrachnoty = TXMLPodsumdokrachnoty;

class TXMLPodsumdokfaktury : public TXMLNode {
public:
    QEL_XML_CHILD(Podsumdokwartakt, TXMLPodsumdokwartakt, "podsum-dok-wart-akt")
    QEL_XML_CHILD(Podsumdokwartpierw, TXMLPodsumdokwartpierw, "podsum-dok-wart-pierw")
    QEL_XML_CHILD(Podsumdokwartkor, TXMLPodsumdokwartkor, "podsum-dok-wart-kor")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPodsumdokwartakt>("podsum-dok-wart-akt");
        RegisterChildNode<TXMLPodsumdokwartpierw>("podsum-dok-wart-pierw");
        RegisterChildNode<TXMLPodsumdokwartkor>("podsum-dok-wart-kor");
    }
};
using IXMLPodsumdokfaktury = TXMLPodsumdokfaktury;

// "podsum-dok": the document totals and the amount to pay or refund.
class TXMLPodsumdok : public TXMLNode {
public:
    // Two independent texts: setting "do-zaplaty-kwota" does not rewrite "do-zaplaty-slownie", so
    // both must be updated together.
    QEL_XML_TEXT(Dozaplatykwota, "do-zaplaty-kwota")
    QEL_XML_TEXT(Dozaplatyslownie, "do-zaplaty-slownie")
    QEL_XML_CHILD(Podsumdokrachnoty, TXMLPodsumdokrachnoty, "podsum-dok-rach-noty")
    QEL_XML_CHILD(Podsumdokfaktury, TXMLPodsumdokfaktury, "podsum-dok-faktury")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPodsumdokrachnoty>("podsum-dok-rach-noty");
        RegisterChildNode<TXMLPodsumdokfaktury>("podsum-dok-faktury");
    }
};
using IXMLPodsumdok = TXMLPodsumdok;

// ---- the header

class TXMLAdrestelefon : public TXMLNode {
public:
    // Shared by "sprzedawca", "nabywca" and "odbiorca", so a change here affects the three of
    // them. It must stay above those classes, which name it in their registrations.
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Adres, "adres")
    QEL_XML_TEXT(Telefon, "telefon")
    QEL_XML_TEXT(Fax, "fax")
};
using IXMLAdrestelefon = TXMLAdrestelefon;

class TXMLSprzedawca : public TXMLNode {
public:
    // Has the three identifying attributes of the other parties plus "nr-kontrahenta-FK", and is
    // written out for that reason.
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Nip, "nip")
    QEL_XML_TEXT(Regon, "regon")
    QEL_XML_TEXT(NrkontrahentaFK, "nr-kontrahenta-FK")
    QEL_XML_CHILD(Adrestelefon, TXMLAdrestelefon, "adres-telefon")
    void AfterConstruction() override { RegisterChildNode<TXMLAdrestelefon>("adres-telefon"); }
};
using IXMLSprzedawca = TXMLSprzedawca;

// The two parties made from this body are alike, and the class and alias names are pasted from
// Element: Nabywca gives TXMLNabywca and IXMLNabywca. The element's tag is not derived from it and
// is set where the header registers the class.
#define QEL_FAKT_STRONA(Element)                                                                    \
    class TXML##Element : public TXMLNode {                                                         \
    public:                                                                                         \
        QEL_XML_TEXT(Nazwa, "nazwa")                                                                \
        QEL_XML_TEXT(Nip, "nip")                                                                    \
        QEL_XML_TEXT(Regon, "regon")                                                                \
        QEL_XML_CHILD(Adrestelefon, TXMLAdrestelefon, "adres-telefon")                              \
        void AfterConstruction() override { RegisterChildNode<TXMLAdrestelefon>("adres-telefon"); } \
    };                                                                                              \
    using IXML##Element = TXML##Element;
QEL_FAKT_STRONA(Nabywca)
QEL_FAKT_STRONA(Odbiorca)
#undef QEL_FAKT_STRONA

class TXMLTermindata : public TXMLNode {
public:
    QEL_XML_TEXT(Dataplat, "data-plat")
};
using IXMLTermindata = TXMLTermindata;
// Has neither attributes nor children in this binding, which exposes nothing of the element but
// its presence.
class TXMLTerminwgumowy : public TXMLNode {};
using IXMLTerminwgumowy = TXMLTerminwgumowy;
class TXMLTerminplatnosci : public TXMLNode {
public:
    // A date or a reference to the contract: the first child carries "data-plat", the second is
    // empty. The class lets both exist, so a writer switching from one to the other has to remove
    // the old one.
    QEL_XML_CHILD(Termindata, TXMLTermindata, "termin-data")
    QEL_XML_CHILD(Terminwgumowy, TXMLTerminwgumowy, "termin-wg-umowy")
    void AfterConstruction() override {
        RegisterChildNode<TXMLTermindata>("termin-data");
        RegisterChildNode<TXMLTerminwgumowy>("termin-wg-umowy");
    }
};
using IXMLTerminplatnosci = TXMLTerminplatnosci;

class TXMLKontowgumowy : public TXMLNode {};
using IXMLKontowgumowy = TXMLKontowgumowy;
class TXMLPrzelew : public TXMLNode {
public:
    QEL_XML_CHILD(Kontowgumowy, TXMLKontowgumowy, "konto-wg-umowy")
    void AfterConstruction() override { RegisterChildNode<TXMLKontowgumowy>("konto-wg-umowy"); }
};
using IXMLPrzelew = TXMLPrzelew;
class TXMLFormaplatnosci : public TXMLNode {
public:
    // The chain "forma-platnosci", "przelew", "konto-wg-umowy" has no attributes at any level; the
    // nesting itself states the form of payment. A writer therefore has to create the elements
    // down to the innermost, as there is no value to set on the way.
    QEL_XML_CHILD(Przelew, TXMLPrzelew, "przelew")
    void AfterConstruction() override { RegisterChildNode<TXMLPrzelew>("przelew"); }
};
using IXMLFormaplatnosci = TXMLFormaplatnosci;

class TXMLPodstzwolvat : public TXMLNode {
public:
    // Element and attribute share the name "podst-zwol-vat": on the header the accessor
    // Podstzwolvat yields this node, and on this node it yields the text, so reading the value
    // takes both steps.
    QEL_XML_TEXT(Podstzwolvat, "podst-zwol-vat")
};
using IXMLPodstzwolvat = TXMLPodstzwolvat;

class TXMLNapodstszablonu : public TXMLNode {
public:
    QEL_XML_TEXT(Idszablonu, "id-szablonu")
    QEL_XML_TEXT(Idszablonukor, "id-szablonu-kor")
};
using IXMLNapodstszablonu = TXMLNapodstszablonu;

// "naglowek-dok": the invoice header. "data-wyst-dok-kor",
// "przyczyna-korekty", "nr-pierw-umowy" and "data-dost-wyk" have no
// accessor: the writer sets them by name.
class TXMLNaglowekdok : public TXMLNode {
public:
    // "typ-dok" and "typ-dokum" are two different attributes, and the pair "rok-rozlicz",
    // "miesiac-rozlicz" is separate from "rok-sprzedazy", "miesiac-sprzedazy". Nothing copies one
    // to the other, so each must be set by itself. "kwota" is likewise independent of
    // "do-zaplaty-kwota" in the summary.
    QEL_XML_TEXT(Numerdok, "numer-dok")
    QEL_XML_TEXT(Interpretacjadok, "interpretacja-dok")
    QEL_XML_TEXT(Typdok, "typ-dok")
    QEL_XML_TEXT(Duplikat, "duplikat")
    QEL_XML_TEXT(Duplikatdata, "duplikat-data")
    QEL_XML_TEXT(Typdokum, "typ-dokum")
    QEL_XML_TEXT(Numerdokkoryg, "numer-dok-koryg")
    QEL_XML_TEXT(Umowaoddzial, "umowa-oddzial")
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
    QEL_XML_TEXT(Nraneksuugodowego, "nr-aneksu-ugodowego")
    QEL_XML_TEXT(Rokrozlicz, "rok-rozlicz")
    QEL_XML_TEXT(Miesiacrozlicz, "miesiac-rozlicz")
    QEL_XML_TEXT(Opis, "opis")
    QEL_XML_TEXT(Datawystawienia, "data-wystawienia")
    QEL_XML_TEXT(Miejscewystawienia, "miejsce-wystawienia")
    QEL_XML_TEXT(Miesiacsprzedazy, "miesiac-sprzedazy")
    QEL_XML_TEXT(Roksprzedazy, "rok-sprzedazy")
    QEL_XML_TEXT(Kwota, "kwota")
    QEL_XML_CHILD(Sprzedawca, TXMLSprzedawca, "sprzedawca")
    QEL_XML_CHILD(Nabywca, TXMLNabywca, "nabywca")
    QEL_XML_CHILD(Odbiorca, TXMLOdbiorca, "odbiorca")
    QEL_XML_CHILD(Terminplatnosci, TXMLTerminplatnosci, "termin-platnosci")
    QEL_XML_CHILD(Formaplatnosci, TXMLFormaplatnosci, "forma-platnosci")
    QEL_XML_CHILD(Podstzwolvat, TXMLPodstzwolvat, "podst-zwol-vat")
    QEL_XML_CHILD(Napodstszablonu, TXMLNapodstszablonu, "na-podst-szablonu")
    void AfterConstruction() override {
        // Registration covers the child elements; the attributes set by name need no entry here.
        RegisterChildNode<TXMLSprzedawca>("sprzedawca");
        RegisterChildNode<TXMLNabywca>("nabywca");
        RegisterChildNode<TXMLOdbiorca>("odbiorca");
        RegisterChildNode<TXMLTerminplatnosci>("termin-platnosci");
        RegisterChildNode<TXMLFormaplatnosci>("forma-platnosci");
        RegisterChildNode<TXMLPodstzwolvat>("podst-zwol-vat");
        RegisterChildNode<TXMLNapodstszablonu>("na-podst-szablonu");
    }
};
using IXMLNaglowekdok = TXMLNaglowekdok;

// "komunikat": the invoice. "ds:Signature" is a text child without a class
// (the enveloped signature the signing service appends).
class TXMLKomunikatFaktura : public TXMLNode {
public:
    // "info-aplik-nad" and "info-kontakt-nad" have no "nfz:" prefix here, unlike their
    // counterparts in the DKZ confirmation, so the tags cannot be shared. "wersja" is plain text
    // and does not select the namespace by itself; the two have to be set to match.
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_TEXT(Infoapliknad, "info-aplik-nad")
    QEL_XML_TEXT(Infokontaktnad, "info-kontakt-nad")
    QEL_XML_CHILD(Naglowekdok, TXMLNaglowekdok, "naglowek-dok")
    QEL_XML_CHILD(Pozycje, TXMLPozycje, "pozycje")
    QEL_XML_CHILD(Podsumvat, TXMLPodsumvat, "podsum-vat")
    QEL_XML_CHILD(Podsumdok, TXMLPodsumdok, "podsum-dok")
    QEL_XML_TEXT_CHILD(DsSignature, "ds:Signature")
    void AfterConstruction() override {
        // "ds:Signature" is left out of this list because it has no class; its accessor treats it
        // as text, so this binding offers no typed nodes for the signature's inner elements.
        RegisterChildNode<TXMLNaglowekdok>("naglowek-dok");
        RegisterChildNode<TXMLPozycje>("pozycje");
        RegisterChildNode<TXMLPodsumvat>("podsum-vat");
        RegisterChildNode<TXMLPodsumdok>("podsum-dok");
    }
};
using IXMLKomunikatFaktura = TXMLKomunikatFaktura;

#undef QEL_FAKT_VAT

} // namespace qel::fakt_rach_1_0
