/*
 * Maps an SWX 7.5 service report onto typed node classes, from "komunikat" through the
 * "zestaw-swiadczen" list to one patient's data and services. NewKomunikatSwiad or
 * GetKomunikatSwiad supplies the root, and the rest is reached from it through accessors. In
 * AfterConstruction a parent first registers the class for its child tags and then creates lists
 * for those that repeat; collection classes set their item tag before calling the base. Two
 * vocabularies are mixed: names with the "nfz:" prefix and names without it, and the prefix is
 * part of the string used for lookup.
 */
#pragma once
// Binding of the NFZ service report SWX 7.5 (root "komunikat").
// Classes are declared children first; names follow the element names.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::swx_7_5_0 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of this report: those of the settlement
// messages (an attribute is found by its local name too, a child only in its
// parent's namespace or in the namespace of its own prefix).
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    // The accessor name keeps the prefix but loses the colon: "nfz:info-kontakt" becomes
    // Nfzinfokontakt. The string is what gets matched, so the prefix has to stay in it.
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "ident-pacj"
class TXMLIdentpacj : public TXMLNode {
public:
    // Identifiers are text throughout, so leading zeros and letters survive: 0123 stays four
    // characters, where a number would become 123.
    QEL_XML_TEXT(Typosoby, "typ-osoby")
    QEL_XML_TEXT(Typid, "typ-id")
    QEL_XML_TEXT(Idosoby, "id-osoby")
    QEL_XML_TEXT(Peselue, "pesel-ue")
};
using IXMLIdentpacj = TXMLIdentpacj;

// "pacjent-stat"
class TXMLPacjentstat : public TXMLNode {
public:
    // "plec" is a signed number, while the birth date is plain text; no date is parsed or checked
    // at this level, here or in the other date attributes.
    QEL_XML_INT(Plec, "plec")
    QEL_XML_TEXT(Dataurodz, "data-urodz")
};
using IXMLPacjentstat = TXMLPacjentstat;

// "adres"
class TXMLAdres : public TXMLNode {
public:
    // Has the same attributes as "adres-w-polsce" plus "panstwo".
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlok, "nr-lok")
    QEL_XML_TEXT(Teryt, "teryt")
};
using IXMLAdres = TXMLAdres;

// "adres-w-polsce"
class TXMLAdreswpolsce : public TXMLNode {
public:
    // This class does not derive from TXMLAdres or share a base with it beyond TXMLNode, so a
    // routine that fills both needs a template or two code paths.
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlok, "nr-lok")
    QEL_XML_TEXT(Teryt, "teryt")
};
using IXMLAdreswpolsce = TXMLAdreswpolsce;

// "dane-osob"
class TXMLDaneosob : public TXMLNode {
public:
    // Both address children can be reached at the same time. Nothing in the class picks one, so
    // the caller decides which to write and a reader looks at both.
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Imie2, "imie2")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
    QEL_XML_CHILD(Adres, TXMLAdres, "adres")
    QEL_XML_CHILD(Adreswpolsce, TXMLAdreswpolsce, "adres-w-polsce")
    void AfterConstruction() override {
        // The class registered for a tag must be the one its accessor names, otherwise the node
        // created for the tag would not be of the type the accessor promises.
        RegisterChildNode<TXMLAdres>("adres");
        RegisterChildNode<TXMLAdreswpolsce>("adres-w-polsce");
    }
};
using IXMLDaneosob = TXMLDaneosob;

// "nfz-min"
class TXMLNfzmin : public TXMLNode {
public:
    QEL_XML_TEXT(Kod, "kod")
};
using IXMLNfzmin = TXMLNfzmin;

// "gmina"
class TXMLGmina : public TXMLNode {
public:
    QEL_XML_TEXT(Teryt, "teryt")
    QEL_XML_TEXT(Organ, "organ")
};
using IXMLGmina = TXMLGmina;

// "instytucja"
class TXMLInstytucja : public TXMLNode {
public:
    // The last attribute carries the "nfz:" prefix here, while its counterpart in "of-instytucja"
    // is plain "id-inst-cwu". Do not copy the strings from one class to the other.
    QEL_XML_TEXT(Kodinst, "kod-inst")
    QEL_XML_TEXT(Akronimnazwy, "akronim-nazwy")
    QEL_XML_TEXT(Nfzidinstcwu, "nfz:id-inst-cwu")
};
using IXMLInstytucja = TXMLInstytucja;

// "podmiot-fin"
class TXMLPodmiotfin : public TXMLNode {
public:
    // Three possible payers, each a child of its own class. The class does not enforce that just
    // one is present.
    QEL_XML_CHILD(Nfzmin, TXMLNfzmin, "nfz-min")
    QEL_XML_CHILD(Gmina, TXMLGmina, "gmina")
    QEL_XML_CHILD(Instytucja, TXMLInstytucja, "instytucja")
    void AfterConstruction() override {
        RegisterChildNode<TXMLNfzmin>("nfz-min");
        RegisterChildNode<TXMLGmina>("gmina");
        RegisterChildNode<TXMLInstytucja>("instytucja");
    }
};
using IXMLPodmiotfin = TXMLPodmiotfin;

// "karta"
class TXMLKarta : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
};
using IXMLKarta = TXMLKarta;

// "decyzja"
class TXMLDecyzja : public TXMLNode {
public:
    // Only a start date is bound here; "of-decyzja" has "data-do" as well.
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Dataod, "data-od")
};
using IXMLDecyzja = TXMLDecyzja;

// "ekuz"
class TXMLEkuz : public TXMLNode {
public:
    // The reverse of "decyzja": a number with an end date and no start date.
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLEkuz = TXMLEkuz;

// "certyfikat"
class TXMLCertyfikat : public TXMLNode {
public:
    // The certificate number is the only prefixed name of the four; in "of-certyfikat" it is
    // "numer-cert" without a prefix.
    QEL_XML_TEXT(Nfznumercert, "nfz:numer-cert")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLCertyfikat = TXMLCertyfikat;

// "poswiadcz"
class TXMLPoswiadcz : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLPoswiadcz = TXMLPoswiadcz;

// "druk-e"
class TXMLDruke : public TXMLNode {
public:
    // Identified by "rodzaj" where "poswiadcz" has "numer"; the three dates are the same.
    QEL_XML_TEXT(Rodzaj, "rodzaj")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLDruke = TXMLDruke;

// "dokum-ue"
class TXMLDokumue : public TXMLNode {
public:
    // One "dokum-ue" can hold four kinds of document, each at most once through these accessors.
    // Several documents of the same kind need several "dokum-ue" elements, which is why the parent
    // "dokument" keeps them in a list.
    QEL_XML_CHILD(Ekuz, TXMLEkuz, "ekuz")
    QEL_XML_CHILD(Certyfikat, TXMLCertyfikat, "certyfikat")
    QEL_XML_CHILD(Poswiadcz, TXMLPoswiadcz, "poswiadcz")
    QEL_XML_CHILD(Druke, TXMLDruke, "druk-e")
    void AfterConstruction() override {
        RegisterChildNode<TXMLEkuz>("ekuz");
        RegisterChildNode<TXMLCertyfikat>("certyfikat");
        RegisterChildNode<TXMLPoswiadcz>("poswiadcz");
        RegisterChildNode<TXMLDruke>("druk-e");
    }
};
using IXMLDokumue = TXMLDokumue;

// "dokum-inne-upraw"
class TXMLDokuminneupraw : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Nrdok, "nr-dok")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Podmwyst, "podm-wyst")
    QEL_XML_TEXT(Npwz, "npwz")
};
using IXMLDokuminneupraw = TXMLDokuminneupraw;

// "karta-polaka"
class TXMLKartapolaka : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawaznosci, "data-waznosci")
};
using IXMLKartapolaka = TXMLKartapolaka;

// A named list type without members of its own; TXMLDokument creates it over its "dokum-ue"
// children.
class TXMLDokumueList : public TXMLBindingList<TXMLDokumue> {};
using IXMLDokumueList = TXMLDokumueList;

// "dokument"
class TXMLDokument : public TXMLNode {
public:
    // Only "dokum-ue" repeats. The other four are single children, so their accessors lead
    // straight to a node and not to a list.
    QEL_XML_CHILD(Karta, TXMLKarta, "karta")
    QEL_XML_CHILD(Decyzja, TXMLDecyzja, "decyzja")
    QEL_XML_LIST(Dokumue, TXMLDokumueList, FDokumue)
    QEL_XML_CHILD(Dokuminneupraw, TXMLDokuminneupraw, "dokum-inne-upraw")
    QEL_XML_CHILD(Kartapolaka, TXMLKartapolaka, "karta-polaka")
    void AfterConstruction() override {
        // All five tags are registered, including the one that repeats: registration gives
        // "dokum-ue" nodes their class, and the list created afterwards only gathers them.
        RegisterChildNode<TXMLKarta>("karta");
        RegisterChildNode<TXMLDecyzja>("decyzja");
        RegisterChildNode<TXMLDokumue>("dokum-ue");
        RegisterChildNode<TXMLDokuminneupraw>("dokum-inne-upraw");
        RegisterChildNode<TXMLKartapolaka>("karta-polaka");
        FDokumue = CreateCollection<TXMLDokumueList>("dokum-ue");
    }

private:
    // Set once in AfterConstruction and null before that; the Dokumue accessor works through this
    // field.
    TXMLDokumueList* FDokumue = nullptr;
};
using IXMLDokument = TXMLDokument;

// "uprawnienie"
class TXMLUprawnienie7 : public TXMLNode {
public:
    // "nfz:id-upraw" is prefixed here, whereas "nfz:dane-poz-rozl" has a plain "id-upraw". The
    // strings differ, though the local name is the same.
    QEL_XML_TEXT(Nfzidupraw, "nfz:id-upraw")
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Tytuluprawn, "tytul-uprawn")
    QEL_XML_CHILD(Podmiotfin, TXMLPodmiotfin, "podmiot-fin")
    QEL_XML_CHILD(Dokument, TXMLDokument, "dokument")
    void AfterConstruction() override {
        // Registration belongs to the parent. Under "uprawnienie" the tag "dokument" becomes
        // TXMLDokument, while under "nfz:dod-dok" the same tag becomes TXMLDokumentDod.
        RegisterChildNode<TXMLPodmiotfin>("podmiot-fin");
        RegisterChildNode<TXMLDokument>("dokument");
    }
};
using IXMLUprawnienie7 = TXMLUprawnienie7;

// "of-nfz-min"
class TXMLOfnfzmin : public TXMLNode {
public:
    // From here on the "of-" classes repeat the payer and document structure for
    // "okres-fin-zest-swiadcz". They are separate types with their own tags, so a change to
    // "nfz-min" or its neighbours does not reach them.
    QEL_XML_TEXT(Kod, "kod")
};
using IXMLOfnfzmin = TXMLOfnfzmin;

// "of-gmina"
class TXMLOfgmina : public TXMLNode {
public:
    QEL_XML_TEXT(Teryt, "teryt")
    QEL_XML_TEXT(Organ, "organ")
};
using IXMLOfgmina = TXMLOfgmina;

// "of-instytucja"
class TXMLOfinstytucja : public TXMLNode {
public:
    QEL_XML_TEXT(Kodinst, "kod-inst")
    QEL_XML_TEXT(Akronimnazwy, "akronim-nazwy")
    QEL_XML_TEXT(Idinstcwu, "id-inst-cwu")
};
using IXMLOfinstytucja = TXMLOfinstytucja;

// "of-podmiot-fin"
class TXMLOfpodmiotfin : public TXMLNode {
public:
    // Built like "podmiot-fin", with the "of-" prefix on the tags as well as in the class names.
    QEL_XML_CHILD(Ofnfzmin, TXMLOfnfzmin, "of-nfz-min")
    QEL_XML_CHILD(Ofgmina, TXMLOfgmina, "of-gmina")
    QEL_XML_CHILD(Ofinstytucja, TXMLOfinstytucja, "of-instytucja")
    void AfterConstruction() override {
        RegisterChildNode<TXMLOfnfzmin>("of-nfz-min");
        RegisterChildNode<TXMLOfgmina>("of-gmina");
        RegisterChildNode<TXMLOfinstytucja>("of-instytucja");
    }
};
using IXMLOfpodmiotfin = TXMLOfpodmiotfin;

// "of-karta"
class TXMLOfkarta : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
};
using IXMLOfkarta = TXMLOfkarta;

// "of-decyzja"
class TXMLOfdecyzja : public TXMLNode {
public:
    // Carries both ends of the period, one attribute more than "decyzja".
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLOfdecyzja = TXMLOfdecyzja;

// "of-ekuz"
class TXMLOfekuz : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLOfekuz = TXMLOfekuz;

// "of-certyfikat"
class TXMLOfcertyfikat : public TXMLNode {
public:
    // "numer-cert" has no "nfz:" prefix here, unlike in "certyfikat".
    QEL_XML_TEXT(Numercert, "numer-cert")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLOfcertyfikat = TXMLOfcertyfikat;

// "of-poswiadcz"
class TXMLOfposwiadcz : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLOfposwiadcz = TXMLOfposwiadcz;

// "of-druk-e"
class TXMLOfdruke : public TXMLNode {
public:
    QEL_XML_TEXT(Rodzaj, "rodzaj")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLOfdruke = TXMLOfdruke;

// "of-dokum-ue"
class TXMLOfdokumue : public TXMLNode {
public:
    // The same four kinds as in "dokum-ue", each bound to its "of-" class; a node of one family
    // cannot stand in for the other in code.
    QEL_XML_CHILD(Ofekuz, TXMLOfekuz, "of-ekuz")
    QEL_XML_CHILD(Ofcertyfikat, TXMLOfcertyfikat, "of-certyfikat")
    QEL_XML_CHILD(Ofposwiadcz, TXMLOfposwiadcz, "of-poswiadcz")
    QEL_XML_CHILD(Ofdruke, TXMLOfdruke, "of-druk-e")
    void AfterConstruction() override {
        RegisterChildNode<TXMLOfekuz>("of-ekuz");
        RegisterChildNode<TXMLOfcertyfikat>("of-certyfikat");
        RegisterChildNode<TXMLOfposwiadcz>("of-poswiadcz");
        RegisterChildNode<TXMLOfdruke>("of-druk-e");
    }
};
using IXMLOfdokumue = TXMLOfdokumue;

// "of-dokum-inne-upraw"
class TXMLOfdokuminneupraw : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Nrdok, "nr-dok")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Podmwyst, "podm-wyst")
    QEL_XML_TEXT(Npwz, "npwz")
};
using IXMLOfdokuminneupraw = TXMLOfdokuminneupraw;

// "of-karta-polaka"
class TXMLOfkartapolaka : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawaznosci, "data-waznosci")
};
using IXMLOfkartapolaka = TXMLOfkartapolaka;

// "of-rmua"
class TXMLOfrmua : public TXMLNode {
public:
    // The month and year are two text attributes rather than one date, so whoever compares periods
    // has to combine them.
    QEL_XML_TEXT(Nip, "nip")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Rok, "rok")
};
using IXMLOfrmua = TXMLOfrmua;

// "of-leg-ubezp"
class TXMLOflegubezp : public TXMLNode {
public:
    QEL_XML_TEXT(Nip, "nip")
    QEL_XML_TEXT(Datapotw, "data-potw")
};
using IXMLOflegubezp = TXMLOflegubezp;

// "of-leg-em"
class TXMLOflegem : public TXMLNode {
public:
    // "instytucja" is a text attribute here. It has nothing to do with the "instytucja" element
    // under "podmiot-fin", which has its own class.
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Instytucja, "instytucja")
};
using IXMLOflegem = TXMLOflegem;

// "of-zgloszenie"
class TXMLOfzgloszenie : public TXMLNode {
public:
    QEL_XML_TEXT(Nip, "nip")
    QEL_XML_TEXT(Datazglosz, "data-zglosz")
    QEL_XML_TEXT(Dataoplac, "data-oplac")
    QEL_XML_TEXT(Typ, "typ")
};
using IXMLOfzgloszenie = TXMLOfzgloszenie;

// "of-zaswiadczenie"
class TXMLOfzaswiadczenie : public TXMLNode {
public:
    // The only one of the documents with a "nip" that also states a validity period, next to its
    // date of issue.
    QEL_XML_TEXT(Nip, "nip")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLOfzaswiadczenie = TXMLOfzaswiadczenie;

// "of-inny"
class TXMLOfinny : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Podmiot, "podmiot")
};
using IXMLOfinny = TXMLOfinny;

// "of-dokument-el"
class TXMLOfdokumentel : public TXMLNode {
public:
    // Refers to an electronic document by id and date only; the content is not bound here.
    QEL_XML_TEXT(Id, "id")
    QEL_XML_TEXT(Data, "data")
};
using IXMLOfdokumentel = TXMLOfdokumentel;

// "of-oswiadczenie"
class TXMLOfoswiadczenie : public TXMLNode {
public:
    // Starts with the same two attributes as "of-dokument-el" but adds the kind of declaration and
    // the basis of entitlement.
    QEL_XML_TEXT(Id, "id")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_TEXT(Typoswiadczenia, "typ-oswiadczenia")
    QEL_XML_TEXT(Podstawauprawniendoswiadczen, "podstawa-uprawnien-do-swiadczen")
};
using IXMLOfoswiadczenie = TXMLOfoswiadczenie;

// Typed list for the repeating "of-dokum-ue"; TXMLOfdokument holds the single instance it creates
// for its own children.
class TXMLOfdokumueList : public TXMLBindingList<TXMLOfdokumue> {};
using IXMLOfdokumueList = TXMLOfdokumueList;

// "of-dokument"
class TXMLOfdokument : public TXMLNode {
public:
    // Covers the five kinds that "dokument" has and eight more that exist only for a financing
    // period. Twelve are single children and "of-dokum-ue" is a list.
    QEL_XML_CHILD(Ofkarta, TXMLOfkarta, "of-karta")
    QEL_XML_CHILD(Ofdecyzja, TXMLOfdecyzja, "of-decyzja")
    QEL_XML_LIST(Ofdokumue, TXMLOfdokumueList, FOfdokumue)
    QEL_XML_CHILD(Ofdokuminneupraw, TXMLOfdokuminneupraw, "of-dokum-inne-upraw")
    QEL_XML_CHILD(Ofkartapolaka, TXMLOfkartapolaka, "of-karta-polaka")
    QEL_XML_CHILD(Ofrmua, TXMLOfrmua, "of-rmua")
    QEL_XML_CHILD(Oflegubezp, TXMLOflegubezp, "of-leg-ubezp")
    QEL_XML_CHILD(Oflegem, TXMLOflegem, "of-leg-em")
    QEL_XML_CHILD(Ofzgloszenie, TXMLOfzgloszenie, "of-zgloszenie")
    QEL_XML_CHILD(Ofzaswiadczenie, TXMLOfzaswiadczenie, "of-zaswiadczenie")
    QEL_XML_CHILD(Ofinny, TXMLOfinny, "of-inny")
    QEL_XML_CHILD(Ofdokumentel, TXMLOfdokumentel, "of-dokument-el")
    QEL_XML_CHILD(Ofoswiadczenie, TXMLOfoswiadczenie, "of-oswiadczenie")
    void AfterConstruction() override {
        // A new kind of document takes three edits that must agree on the tag: a node class above,
        // an accessor in this class and a registration here. If it repeats, a list and its field
        // come on top.
        RegisterChildNode<TXMLOfkarta>("of-karta");
        RegisterChildNode<TXMLOfdecyzja>("of-decyzja");
        RegisterChildNode<TXMLOfdokumue>("of-dokum-ue");
        RegisterChildNode<TXMLOfdokuminneupraw>("of-dokum-inne-upraw");
        RegisterChildNode<TXMLOfkartapolaka>("of-karta-polaka");
        RegisterChildNode<TXMLOfrmua>("of-rmua");
        RegisterChildNode<TXMLOflegubezp>("of-leg-ubezp");
        RegisterChildNode<TXMLOflegem>("of-leg-em");
        RegisterChildNode<TXMLOfzgloszenie>("of-zgloszenie");
        RegisterChildNode<TXMLOfzaswiadczenie>("of-zaswiadczenie");
        RegisterChildNode<TXMLOfinny>("of-inny");
        RegisterChildNode<TXMLOfdokumentel>("of-dokument-el");
        RegisterChildNode<TXMLOfoswiadczenie>("of-oswiadczenie");
        // Made last, when "of-dokum-ue" already has its class. The list is created even if the
        // element has no such child, so an empty list is the normal case for other kinds of
        // document.
        FOfdokumue = CreateCollection<TXMLOfdokumueList>("of-dokum-ue");
    }

private:
    TXMLOfdokumueList* FOfdokumue = nullptr;
};
using IXMLOfdokument = TXMLOfdokument;

// "okres-fin-zest-swiadcz"
class TXMLOkresfinzestswiadcz : public TXMLNode {
public:
    // Repeats "panstwo" and "tytul-uprawn" from "uprawnienie" but adds a number and a from-to
    // range. A patient whose payer changes during the set can thus have one element per period.
    QEL_XML_UINT(Idokresu, "id-okresu")
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Tytuluprawn, "tytul-uprawn")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
    QEL_XML_CHILD(Ofpodmiotfin, TXMLOfpodmiotfin, "of-podmiot-fin")
    QEL_XML_CHILD(Ofdokument, TXMLOfdokument, "of-dokument")
    void AfterConstruction() override {
        // The payer and document under a period use the "of-" classes; the unprefixed ones belong
        // to "uprawnienie".
        RegisterChildNode<TXMLOfpodmiotfin>("of-podmiot-fin");
        RegisterChildNode<TXMLOfdokument>("of-dokument");
    }
};
using IXMLOkresfinzestswiadcz = TXMLOkresfinzestswiadcz;

// "dok-upr-dod"
class TXMLDokuprdod : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Iddok, "id-dok")
};
using IXMLDokuprdod = TXMLDokuprdod;

// "upraw-dodatkowe"
class TXMLUprawdodatkowe : public TXMLNode {
public:
    // The entitlement itself is a text attribute, and its supporting document is one
    // optional-looking child that a reader should not assume to be filled in.
    QEL_XML_TEXT(Uprawdod, "upraw-dod")
    QEL_XML_CHILD(Dokuprdod, TXMLDokuprdod, "dok-upr-dod")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDokuprdod>("dok-upr-dod");
    }
};
using IXMLUprawdodatkowe = TXMLUprawdodatkowe;

// Lets a patient carry several entitlements; the list type itself adds nothing to TXMLBindingList.
class TXMLUprawnienie7List : public TXMLBindingList<TXMLUprawnienie7> {};
using IXMLUprawnienie7List = TXMLUprawnienie7List;

// Separate from the entitlement list, so that financing periods are counted and indexed on their
// own.
class TXMLOkresfinzestswiadczList : public TXMLBindingList<TXMLOkresfinzestswiadcz> {};
using IXMLOkresfinzestswiadczList = TXMLOkresfinzestswiadczList;

// "pacjent"
class TXMLPacjent7 : public TXMLNode {
public:
    // Two lists and four single children share this parent. The index in one list says nothing
    // about the other: the first "uprawnienie" and the first "okres-fin-zest-swiadcz" are not tied
    // together by position.
    QEL_XML_CHILD(Identpacj, TXMLIdentpacj, "ident-pacj")
    QEL_XML_CHILD(Pacjentstat, TXMLPacjentstat, "pacjent-stat")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob, "dane-osob")
    QEL_XML_LIST(Uprawnienie, TXMLUprawnienie7List, FUprawnienie)
    QEL_XML_LIST(Okresfinzestswiadcz, TXMLOkresfinzestswiadczList, FOkresfinzestswiadcz)
    QEL_XML_CHILD(Uprawdodatkowe, TXMLUprawdodatkowe, "upraw-dodatkowe")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentpacj>("ident-pacj");
        RegisterChildNode<TXMLPacjentstat>("pacjent-stat");
        RegisterChildNode<TXMLDaneosob>("dane-osob");
        RegisterChildNode<TXMLUprawnienie7>("uprawnienie");
        RegisterChildNode<TXMLOkresfinzestswiadcz>("okres-fin-zest-swiadcz");
        RegisterChildNode<TXMLUprawdodatkowe>("upraw-dodatkowe");
        // Each list takes only its own tag. With two "uprawnienie" and three
        // "okres-fin-zest-swiadcz" children, the first list covers two nodes and the second three,
        // however they are mixed in the document.
        FUprawnienie = CreateCollection<TXMLUprawnienie7List>("uprawnienie");
        FOkresfinzestswiadcz = CreateCollection<TXMLOkresfinzestswiadczList>("okres-fin-zest-swiadcz");
    }

private:
    // Both fields are assigned in AfterConstruction and not changed afterwards by this class.
    TXMLUprawnienie7List* FUprawnienie = nullptr;
    TXMLOkresfinzestswiadczList* FOkresfinzestswiadcz = nullptr;
};
using IXMLPacjent7 = TXMLPacjent7;

// "personel-zlec"
class TXMLPersonelzlec : public TXMLNode {
public:
    // The staff type is an unsigned number but the licence number is text, as in
    // "wystawione-zlecenia".
    QEL_XML_UINT(Typpers, "typ-pers")
    QEL_XML_TEXT(Npwz, "npwz")
};
using IXMLPersonelzlec = TXMLPersonelzlec;

// "swd-zlec"
class TXMLSwdzlec : public TXMLNode {
public:
    // The ordering provider names its unit by two text codes; the person who gave the order is a
    // child node and not a further attribute.
    QEL_XML_TEXT(Typid, "typ-id")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idkomorg, "id-kom-org")
    QEL_XML_TEXT(Idtypkomorg, "id-typ-kom-org")
    QEL_XML_CHILD(Personelzlec, TXMLPersonelzlec, "personel-zlec")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPersonelzlec>("personel-zlec");
    }
};
using IXMLSwdzlec = TXMLSwdzlec;

// "instyt-zlec"
class TXMLInstytzlec : public TXMLNode {
public:
    QEL_XML_TEXT(Nazwa, "nazwa")
};
using IXMLInstytzlec = TXMLInstytzlec;

// "zlecenie"
class TXMLZlecenie : public TXMLNode {
public:
    // The order may come from a provider or from an institution. Both children are bound side by
    // side, and the class leaves the choice to the caller.
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Idzlec, "id-zlec")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_CHILD(Swdzlec, TXMLSwdzlec, "swd-zlec")
    QEL_XML_CHILD(Instytzlec, TXMLInstytzlec, "instyt-zlec")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwdzlec>("swd-zlec");
        RegisterChildNode<TXMLInstytzlec>("instyt-zlec");
    }
};
using IXMLZlecenie = TXMLZlecenie;

// "ksiega"
class TXMLKsiega : public TXMLNode {
public:
    // The year is text, while the book number, the position and the child's number are signed
    // numbers.
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_INT(Nr, "nr")
    QEL_XML_INT(Poz, "poz")
    QEL_XML_INT(Nrdziecka, "nr-dziecka")
};
using IXMLKsiega = TXMLKsiega;

// "ocena"
class TXMLOcena : public TXMLNode {
public:
    // The three scales are independent unsigned numbers. No range is checked here, so a score
    // outside its scale has to be caught by the caller.
    QEL_XML_UINT(Bartheladl, "barthel-adl")
    QEL_XML_UINT(Asia, "asia")
    QEL_XML_UINT(Gmfcs, "gmfcs")
};
using IXMLOcena = TXMLOcena;

// "dysfunkcja"
class TXMLDysfunkcja : public TXMLNode {
public:
    // One item class serves two collections, "ocena-pb" and "ocena-dzieci"; a change here affects
    // both.
    QEL_XML_TEXT(Rodzaj, "rodzaj")
    QEL_XML_UINT(Stopien, "stopien")
};
using IXMLDysfunkcja = TXMLDysfunkcja;

// "ocena-pb"
class TXMLOcenapb : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLDysfunkcja)
    void AfterConstruction() override {
        // With this call the "dysfunkcja" children become the collection's items, so an assessment
        // with three of them has three items.
        SetItem<TXMLDysfunkcja>("dysfunkcja");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLOcenapb = TXMLOcenapb;

// "ocena-dzieci"
class TXMLOcenadzieci : public TXMLNodeCollection {
public:
    // The same item class and tag as in "ocena-pb". The two sets stay apart only because they hang
    // under different parents.
    QEL_XML_ITEMS(TXMLDysfunkcja)
    void AfterConstruction() override {
        SetItem<TXMLDysfunkcja>("dysfunkcja");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLOcenadzieci = TXMLOcenadzieci;

// "reh-stac"
class TXMLRehstac : public TXMLNode {
public:
    // Three assessments can stand next to each other: one node with fixed scales and two
    // collections of "dysfunkcja" items.
    QEL_XML_UINT(Uplywczas, "uplyw-czas")
    QEL_XML_UINT(Przyjwypis, "przyj-wypis")
    QEL_XML_CHILD(Ocena, TXMLOcena, "ocena")
    QEL_XML_CHILD(Ocenapb, TXMLOcenapb, "ocena-pb")
    QEL_XML_CHILD(Ocenadzieci, TXMLOcenadzieci, "ocena-dzieci")
    void AfterConstruction() override {
        RegisterChildNode<TXMLOcena>("ocena");
        RegisterChildNode<TXMLOcenapb>("ocena-pb");
        RegisterChildNode<TXMLOcenadzieci>("ocena-dzieci");
    }
};
using IXMLRehstac = TXMLRehstac;

// "przyjecie"
class TXMLPrzyjecie : public TXMLNode {
public:
    // "tryb" is a signed number here and in "wypis", but an unsigned one in "dane-swiadczenia".
    QEL_XML_INT(Tryb, "tryb")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_CHILD(Rehstac, TXMLRehstac, "reh-stac")
    void AfterConstruction() override {
        RegisterChildNode<TXMLRehstac>("reh-stac");
    }
};
using IXMLPrzyjecie = TXMLPrzyjecie;

// "przyczyny-wsp"
class TXMLPrzyczynywsp : public TXMLNode {
public:
    // One element holds one code, so three additional causes are written as three "przyczyny-wsp"
    // elements under "wypis".
    QEL_XML_TEXT(Przyczynawsp, "przyczyna-wsp")
};
using IXMLPrzyczynywsp = TXMLPrzyczynywsp;

// "wypis"
class TXMLWypis : public TXMLNodeCollection {
public:
    // The main cause is an attribute of the discharge, while the additional causes are its items.
    // Looping over the items alone therefore misses "przyczyna-glowna".
    QEL_XML_INT(Tryb, "tryb")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_TEXT(Przyczzgonu, "przycz-zgonu")
    QEL_XML_TEXT(Przyczynaglowna, "przyczyna-glowna")
    QEL_XML_ITEMS(TXMLPrzyczynywsp)
    void AfterConstruction() override {
        SetItem<TXMLPrzyczynywsp>("przyczyny-wsp");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLWypis = TXMLWypis;

// "hospitalizacja"
class TXMLHospitalizacja : public TXMLNode {
public:
    // Admission and discharge are separate children, so a stay may be recorded with "przyjecie"
    // and no "wypis" as far as this class is concerned.
    QEL_XML_CHILD(Ksiega, TXMLKsiega, "ksiega")
    QEL_XML_CHILD(Przyjecie, TXMLPrzyjecie, "przyjecie")
    QEL_XML_CHILD(Wypis, TXMLWypis, "wypis")
    void AfterConstruction() override {
        RegisterChildNode<TXMLKsiega>("ksiega");
        RegisterChildNode<TXMLPrzyjecie>("przyjecie");
        RegisterChildNode<TXMLWypis>("wypis");
    }
};
using IXMLHospitalizacja = TXMLHospitalizacja;

// "z-listy-oczek"
class TXMLZlistyoczek : public TXMLNode {
public:
    QEL_XML_TEXT(Dataoczekiw, "data-oczekiw")
    QEL_XML_TEXT(Kodkateg, "kod-kateg")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Idkomorg, "id-kom-org")
};
using IXMLZlistyoczek = TXMLZlistyoczek;

// "przepustka"
class TXMLPrzepustka : public TXMLNode {
public:
    // The number tells one leave from another, since "dane-swiadczenia" can hold several of them
    // in a list.
    QEL_XML_UINT(Nrprzepust, "nr-przepust")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLPrzepustka = TXMLPrzepustka;

// "kom-org"
class TXMLKomorg : public TXMLNode {
public:
    // The unit code has no prefix here but is "nfz:id-kom-org" in "procedura"; the technical code
    // is prefixed in both.
    QEL_XML_TEXT(Idkomorg, "id-kom-org")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
};
using IXMLKomorg = TXMLKomorg;

// "personel-real"
class TXMLPersonelreal : public TXMLNode {
public:
    // Used in two ways: as a single child of "dane-swiadczenia" and as the repeating item of
    // "ratownictwo". "typ" and "wartosc" are text, so no format is imposed on the value.
    QEL_XML_UINT(Typpers, "typ-pers")
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Wartosc, "wartosc")
};
using IXMLPersonelreal = TXMLPersonelreal;

// "autoryzacja"
class TXMLAutoryzacja : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Ident, "ident")
    QEL_XML_TEXT(Data, "data")
};
using IXMLAutoryzacja = TXMLAutoryzacja;

// "przyczyna"
class TXMLPrzyczyna : public TXMLNode {
public:
    // Three fixed slots for additional causes. A fourth has no place here, in contrast to "wypis",
    // where they are repeated elements.
    QEL_XML_TEXT(Glowna, "glowna")
    QEL_XML_TEXT(Wsp1, "wsp1")
    QEL_XML_TEXT(Wsp2, "wsp2")
    QEL_XML_TEXT(Wsp3, "wsp3")
};
using IXMLPrzyczyna = TXMLPrzyczyna;

// "transport"
class TXMLTransport : public TXMLNode {
public:
    // The patient's surcharge is kept as text, like the other amounts in this report, which avoids
    // rounding but leaves conversion to the caller.
    QEL_XML_TEXT(Kodcelu, "kod-celu")
    QEL_XML_TEXT(Doplatapacj, "doplata-pacj")
};
using IXMLTransport = TXMLTransport;

// "nfz:sesja"
class TXMLSesja : public TXMLNode {
public:
    // The element is in the "nfz:" vocabulary, yet its attributes are written without a prefix.
    // The same holds for the other "nfz:" elements below.
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_UINT(Idsesji, "id-sesji")
    QEL_XML_TEXT(Datazak, "data-zak")
};
using IXMLSesja = TXMLSesja;

// "procedura"
class TXMLProcedura7 : public TXMLNode {
public:
    // "krotnosc" is an unsigned number here but text in "nfz:dane-poz-rozl", so the two cannot be
    // compared without conversion.
    QEL_XML_TEXT(Idproc, "id-proc")
    QEL_XML_TEXT(Typkodu, "typ-kodu")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_UINT(Krotnosc, "krotnosc")
    QEL_XML_TEXT(Datawyk, "data-wyk")
    QEL_XML_TEXT(Nfzidkomorg, "nfz:id-kom-org")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
};
using IXMLProcedura7 = TXMLProcedura7;

// "ratownictwo"
class TXMLRatownictwo : public TXMLNodeCollection {
public:
    // A collection with many attributes of its own: the course of the call-out sits on the node,
    // and the crew members are the items. The moments of the call-out are text, so their order in
    // time is not verified.
    QEL_XML_TEXT(Przyczynawyjazdu, "przyczyna-wyjazdu")
    QEL_XML_TEXT(Nrpowiadomienia, "nr-powiadomienia")
    QEL_XML_TEXT(Kodzespolu, "kod-zespolu")
    QEL_XML_TEXT(Powiadomieniezdarzenie, "powiadomienie-zdarzenie")
    QEL_XML_TEXT(Przekazaniadyspozycji, "przekazania-dyspozycji")
    QEL_XML_TEXT(Wyjazd, "wyjazd")
    QEL_XML_TEXT(Przybycie, "przybycie")
    QEL_XML_TEXT(Trybzakonczenia, "tryb-zakonczenia")
    QEL_XML_TEXT(Zakonczenieczynnosci, "zakonczenie-czynnosci")
    QEL_XML_TEXT(Oddzialratunkowyprzek, "oddzial-ratunkowy-przek")
    QEL_XML_TEXT(Zgonosoby, "zgon-osoby")
    QEL_XML_ITEMS(TXMLPersonelreal)
    void AfterConstruction() override {
        // Under this parent "personel-real" repeats, one item per crew member; under
        // "dane-swiadczenia" the same tag is read as a single child.
        SetItem<TXMLPersonelreal>("personel-real");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLRatownictwo = TXMLRatownictwo;

// "wystawione-zlecenia"
class TXMLWystawionezlecenia : public TXMLNode {
public:
    // "przyczyna" is a text attribute here, not the element of that name with a main cause and
    // three slots.
    QEL_XML_TEXT(Typzlecenia, "typ-zlecenia")
    QEL_XML_TEXT(Typnumeracjizlecenia, "typ-numeracji-zlecenia")
    QEL_XML_TEXT(Ident, "ident")
    QEL_XML_TEXT(Przyczyna, "przyczyna")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_UINT(Typpers, "typ-pers")
    QEL_XML_TEXT(Npwz, "npwz")
};
using IXMLWystawionezlecenia = TXMLWystawionezlecenia;

// "nfz:pozycja-kor"
class TXMLPozycjakor : public TXMLNode {};
using IXMLPozycjakor = TXMLPozycjakor;

// "nfz:spo"
class TXMLSpo : public TXMLNode {
public:
    // Two unsigned scores without a range check, like those in "ocena".
    QEL_XML_UINT(Skalabarthel, "skala-barthel")
    QEL_XML_UINT(Skalaglasgow, "skala-glasgow")
};
using IXMLSpo = TXMLSpo;

// "nfz:oc"
class TXMLOc : public TXMLNode {
public:
    QEL_XML_TEXT(Status, "status")
    QEL_XML_TEXT(Nrpisma, "nr-pisma")
};
using IXMLOc = TXMLOc;

// "nfz:zgoda-plat"
class TXMLZgodaplat7 : public TXMLNode {
public:
    // The consent is a type and a number; several can apply to one settled item, so the parent
    // gathers them in a list.
    QEL_XML_UINT(Typzgody, "typ-zgody")
    QEL_XML_TEXT(Nrzgody, "nr-zgody")
};
using IXMLZgodaplat7 = TXMLZgodaplat7;

// "nfz:chemioterapia"
class TXMLChemioterapia : public TXMLNode {
public:
    // Counts and the scheme id are unsigned numbers, whereas mass, surface and substance quantity
    // are text. A decimal such as 1.75 keeps the digits it was written with.
    QEL_XML_UINT(Idschematu, "id-schematu")
    QEL_XML_TEXT(Grupasubst, "grupa-subst")
    QEL_XML_UINT(Dzienpodania, "dzien-podania")
    QEL_XML_TEXT(Typparam, "typ-param")
    QEL_XML_TEXT(Masa, "masa")
    QEL_XML_TEXT(Powierzchnia, "powierzchnia")
    QEL_XML_TEXT(Podanedodomu, "podane-do-domu")
    QEL_XML_UINT(Liczbadni, "liczba-dni")
    QEL_XML_TEXT(Ilsubstcz, "il-subst-cz")
};
using IXMLChemioterapia = TXMLChemioterapia;

// "dokument"
class TXMLDokumentDod : public TXMLNode {
public:
    // Bound to the tag "dokument", which under "uprawnienie" means TXMLDokument. The two classes
    // have no accessor in common.
    QEL_XML_TEXT(Kodsystemu, "kod-systemu")
    QEL_XML_TEXT(Iddokumentu, "id-dokumentu")
    QEL_XML_UINT(Wersja, "wersja")
};
using IXMLDokumentDod = TXMLDokumentDod;

// "nfz:dod-dok"
class TXMLDoddok : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLDokumentDod)
    void AfterConstruction() override {
        // The item tag has no prefix. By the matching rule above, a child is sought in its
        // parent's namespace, so this "dokument" is expected in the namespace of "nfz:dod-dok".
        SetItem<TXMLDokumentDod>("dokument");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLDoddok = TXMLDoddok;

// "nfz:umiej-wyk"
class TXMLUmiejwyk : public TXMLNode {
public:
    QEL_XML_TEXT(Typkodu, "typ-kodu")
    QEL_XML_TEXT(Kod, "kod")
};
using IXMLUmiejwyk = TXMLUmiejwyk;

// "lek"
class TXMLLek : public TXMLNode {
public:
    // The quantity is text while the unit is an unsigned code, so the pair has to be read together
    // to make sense of the amount.
    QEL_XML_UINT(Idleku, "id-leku")
    QEL_XML_UINT(Jedmiary, "jed-miary")
    QEL_XML_TEXT(Iloscleku, "ilosc-leku")
};
using IXMLLek = TXMLLek;

// "nfz:dializa"
class TXMLDializa : public TXMLNode {
public:
    QEL_XML_UINT(Pactyp, "pac-typ")
    QEL_XML_TEXT(Warthem, "wart-hem")
    QEL_XML_CHILD(Lek, TXMLLek, "lek")
    void AfterConstruction() override {
        // Registered without a prefix under a prefixed parent, so "lek" follows the namespace of
        // "nfz:dializa". Only one drug is reachable through the accessor.
        RegisterChildNode<TXMLLek>("lek");
    }
};
using IXMLDializa = TXMLDializa;

// "nfz:efekty-programu"
class TXMLEfektyprogramu : public TXMLNode {
public:
    QEL_XML_UINT(Kodefektu, "kod-efektu")
};
using IXMLEfektyprogramu = TXMLEfektyprogramu;

// "nfz:opieka-srod"
class TXMLOpiekasrod : public TXMLNode {
public:
    // The score is named "barthel" here, "barthel-adl" in "ocena" and "skala-barthel" in
    // "nfz:spo"; the three are separate attributes.
    QEL_XML_UINT(Barthel, "barthel")
    QEL_XML_TEXT(Zakwalifikowany, "zakwalifikowany")
    QEL_XML_TEXT(Opiekado, "opieka-do")
};
using IXMLOpiekasrod = TXMLOpiekasrod;

class TXMLEfektyprogramuList : public TXMLBindingList<TXMLEfektyprogramu> {};
using IXMLEfektyprogramuList = TXMLEfektyprogramuList;

// "nfz:poz"
class TXMLPoz : public TXMLNode {
public:
    // The accessor is called Nfzefektyprogramu but its field FEfektyprogramu, without the prefix.
    // The same pattern is used for the other lists over "nfz:" tags.
    QEL_XML_LIST(Nfzefektyprogramu, TXMLEfektyprogramuList, FEfektyprogramu)
    QEL_XML_CHILD(Nfzopiekasrod, TXMLOpiekasrod, "nfz:opieka-srod")
    void AfterConstruction() override {
        // Both children are named with their prefix, which is what lets them be found in that
        // prefix's namespace.
        RegisterChildNode<TXMLEfektyprogramu>("nfz:efekty-programu");
        RegisterChildNode<TXMLOpiekasrod>("nfz:opieka-srod");
        // The prefix has to be repeated exactly as in the registration, because "efekty-programu"
        // alone would be a different name from "nfz:efekty-programu".
        FEfektyprogramu = CreateCollection<TXMLEfektyprogramuList>("nfz:efekty-programu");
    }

private:
    TXMLEfektyprogramuList* FEfektyprogramu = nullptr;
};
using IXMLPoz = TXMLPoz;

// Several consents can belong to one settled item, while "nfz:spo", "nfz:oc" and the rest of its
// children are single.
class TXMLZgodaplat7List : public TXMLBindingList<TXMLZgodaplat7> {};
using IXMLZgodaplat7List = TXMLZgodaplat7List;

// "nfz:dane-poz-rozl"
class TXMLDanepozrozl : public TXMLNode {
public:
    // Holds the money side of one settled item. Price, points, tariff, multiplicity and cost are
    // text, and nothing here checks that they multiply to the right total: with a price of 10 and
    // a count of 3, a cost of 25 would be stored as given.
    QEL_XML_TEXT(Idupraw, "id-upraw")
    QEL_XML_TEXT(Nrwersjigrupera, "nr-wersji-grupera")
    QEL_XML_TEXT(Prodjedn, "prod-jedn")
    QEL_XML_TEXT(Prodkontr, "prod-kontr")
    QEL_XML_UINT(Wyroznik, "wyroznik")
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Swiadczratujzycie, "swiadcz-ratuj-zycie")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
    QEL_XML_TEXT(Cena, "cena")
    QEL_XML_TEXT(Wagapkt, "waga-pkt")
    QEL_XML_TEXT(Taryfa, "taryfa")
    QEL_XML_TEXT(Krotnfakt, "krotn-fakt")
    QEL_XML_TEXT(Krotnosc, "krotnosc")
    QEL_XML_TEXT(Specjrozlicz, "specj-rozlicz")
    QEL_XML_TEXT(Lbjednrozlicz, "lb-jedn-rozlicz")
    QEL_XML_TEXT(Doplatapacj, "doplata-pacj")
    QEL_XML_TEXT(Koszt, "koszt")
    QEL_XML_CHILD(Nfzspo, TXMLSpo, "nfz:spo")
    QEL_XML_CHILD(Nfzoc, TXMLOc, "nfz:oc")
    QEL_XML_LIST(Nfzzgodaplat, TXMLZgodaplat7List, FZgodaplat)
    QEL_XML_CHILD(Nfzchemioterapia, TXMLChemioterapia, "nfz:chemioterapia")
    QEL_XML_CHILD(Nfzdoddok, TXMLDoddok, "nfz:dod-dok")
    QEL_XML_CHILD(Nfzumiejwyk, TXMLUmiejwyk, "nfz:umiej-wyk")
    QEL_XML_CHILD(Nfzdializa, TXMLDializa, "nfz:dializa")
    QEL_XML_CHILD(Nfzpoz, TXMLPoz, "nfz:poz")
    void AfterConstruction() override {
        // Eight child tags, all prefixed. The accessors above use the same eight strings, and a
        // mismatch would leave a child without its class.
        RegisterChildNode<TXMLSpo>("nfz:spo");
        RegisterChildNode<TXMLOc>("nfz:oc");
        RegisterChildNode<TXMLZgodaplat7>("nfz:zgoda-plat");
        RegisterChildNode<TXMLChemioterapia>("nfz:chemioterapia");
        RegisterChildNode<TXMLDoddok>("nfz:dod-dok");
        RegisterChildNode<TXMLUmiejwyk>("nfz:umiej-wyk");
        RegisterChildNode<TXMLDializa>("nfz:dializa");
        RegisterChildNode<TXMLPoz>("nfz:poz");
        // Covers only "nfz:zgoda-plat"; the other seven children are reached directly.
        FZgodaplat = CreateCollection<TXMLZgodaplat7List>("nfz:zgoda-plat");
    }

private:
    TXMLZgodaplat7List* FZgodaplat = nullptr;
};
using IXMLDanepozrozl = TXMLDanepozrozl;

// "nfz:pozycja-rozl"
class TXMLPozycjarozl7 : public TXMLNode {
public:
    // "nfz:pozycja-kor" is bound to a class without accessors, so code can see the node but gets
    // no named values from it. The settlement values are all in "nfz:dane-poz-rozl".
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozlicz, "id-poz-rozlicz")
    QEL_XML_UINT(Nrwersjipr, "nr-wersji-pr")
    QEL_XML_CHILD(Nfzpozycjakor, TXMLPozycjakor, "nfz:pozycja-kor")
    QEL_XML_CHILD(Nfzdanepozrozl, TXMLDanepozrozl, "nfz:dane-poz-rozl")
    void AfterConstruction() override {
        // Neither child excludes the other in this class, so a reader has to look for both.
        RegisterChildNode<TXMLPozycjakor>("nfz:pozycja-kor");
        RegisterChildNode<TXMLDanepozrozl>("nfz:dane-poz-rozl");
    }
};
using IXMLPozycjarozl7 = TXMLPozycjarozl7;

// The next four list types serve the repeating children of "dane-swiadczenia", one type per tag.
class TXMLPrzepustkaList : public TXMLBindingList<TXMLPrzepustka> {};
using IXMLPrzepustkaList = TXMLPrzepustkaList;

class TXMLProcedura7List : public TXMLBindingList<TXMLProcedura7> {};
using IXMLProcedura7List = TXMLProcedura7List;

class TXMLWystawionezleceniaList : public TXMLBindingList<TXMLWystawionezlecenia> {};
using IXMLWystawionezleceniaList = TXMLWystawionezleceniaList;

// One service can be settled in several positions, each with its own contract number, price and
// dates.
class TXMLPozycjarozl7List : public TXMLBindingList<TXMLPozycjarozl7> {};
using IXMLPozycjarozl7List = TXMLPozycjarozl7List;

// "dane-swiadczenia"
class TXMLDaneswiadczenia : public TXMLNode {
public:
    // Gathers what is known about one service: its period, the unit and person who performed it,
    // and its settlement. Four children repeat and are lists; "personel-real" is single, so
    // further staff appear only among the "ratownictwo" items.
    QEL_XML_TEXT(Nfznrwersjislowswiad, "nfz:nr-wersji-slow-swiad")
    QEL_XML_TEXT(Kodswiad, "kod-swiad")
    QEL_XML_TEXT(Podtypswiadcz, "podtyp-swiadcz")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
    QEL_XML_UINT(Tryb, "tryb")
    QEL_XML_UINT(Dnilecz, "dni-lecz")
    QEL_XML_CHILD(Zlistyoczek, TXMLZlistyoczek, "z-listy-oczek")
    QEL_XML_LIST(Przepustka, TXMLPrzepustkaList, FPrzepustka)
    QEL_XML_CHILD(Komorg, TXMLKomorg, "kom-org")
    QEL_XML_CHILD(Personelreal, TXMLPersonelreal, "personel-real")
    QEL_XML_CHILD(Autoryzacja, TXMLAutoryzacja, "autoryzacja")
    QEL_XML_CHILD(Przyczyna, TXMLPrzyczyna, "przyczyna")
    QEL_XML_CHILD(Transport, TXMLTransport, "transport")
    QEL_XML_CHILD(Nfzsesja, TXMLSesja, "nfz:sesja")
    QEL_XML_LIST(Procedura, TXMLProcedura7List, FProcedura)
    QEL_XML_CHILD(Ratownictwo, TXMLRatownictwo, "ratownictwo")
    QEL_XML_LIST(Wystawionezlecenia, TXMLWystawionezleceniaList, FWystawionezlecenia)
    QEL_XML_LIST(Nfzpozycjarozl, TXMLPozycjarozl7List, FPozycjarozl)
    void AfterConstruction() override {
        // The twelve tags mix both vocabularies: "nfz:sesja" and "nfz:pozycja-rozl" keep their
        // prefix, and the other ten are looked up in the namespace of this element.
        RegisterChildNode<TXMLZlistyoczek>("z-listy-oczek");
        RegisterChildNode<TXMLPrzepustka>("przepustka");
        RegisterChildNode<TXMLKomorg>("kom-org");
        RegisterChildNode<TXMLPersonelreal>("personel-real");
        RegisterChildNode<TXMLAutoryzacja>("autoryzacja");
        RegisterChildNode<TXMLPrzyczyna>("przyczyna");
        RegisterChildNode<TXMLTransport>("transport");
        RegisterChildNode<TXMLSesja>("nfz:sesja");
        RegisterChildNode<TXMLProcedura7>("procedura");
        RegisterChildNode<TXMLRatownictwo>("ratownictwo");
        RegisterChildNode<TXMLWystawionezlecenia>("wystawione-zlecenia");
        RegisterChildNode<TXMLPozycjarozl7>("nfz:pozycja-rozl");
        // Four lists over the same parent, each limited to one tag, so adding a procedure does not
        // shift the index of a leave or a settled position.
        FPrzepustka = CreateCollection<TXMLPrzepustkaList>("przepustka");
        FProcedura = CreateCollection<TXMLProcedura7List>("procedura");
        FWystawionezlecenia = CreateCollection<TXMLWystawionezleceniaList>("wystawione-zlecenia");
        FPozycjarozl = CreateCollection<TXMLPozycjarozl7List>("nfz:pozycja-rozl");
    }

private:
    // These four stay null until AfterConstruction fills them, and the list accessors depend on
    // that step having run.
    TXMLPrzepustkaList* FPrzepustka = nullptr;
    TXMLProcedura7List* FProcedura = nullptr;
    TXMLWystawionezleceniaList* FWystawionezlecenia = nullptr;
    TXMLPozycjarozl7List* FPozycjarozl = nullptr;
};
using IXMLDaneswiadczenia = TXMLDaneswiadczenia;

// "swiadczenie"
class TXMLSwiadczenie7 : public TXMLNode {
public:
    // "usun" is text, and the data child is bound regardless of its value. Code that handles
    // removed services has to test the attribute itself.
    QEL_XML_UINT(Idswiad, "id-swiad")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_CHILD(Daneswiadczenia, TXMLDaneswiadczenia, "dane-swiadczenia")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDaneswiadczenia>("dane-swiadczenia");
    }
};
using IXMLSwiadczenie7 = TXMLSwiadczenie7;

class TXMLSwiadczenie7List : public TXMLBindingList<TXMLSwiadczenie7> {};
using IXMLSwiadczenie7List = TXMLSwiadczenie7List;

// "dane-zestawu"
class TXMLDanezestawu : public TXMLNode {
public:
    // Joins one patient, one order and one hospital stay with any number of services, so the
    // patient's data is stated once for the whole set and not per "swiadczenie".
    QEL_XML_TEXT(Swiadczratujzycie, "swiadcz-ratuj-zycie")
    QEL_XML_TEXT(Nfzcharakter, "nfz:charakter")
    QEL_XML_CHILD(Pacjent, TXMLPacjent7, "pacjent")
    QEL_XML_CHILD(Zlecenie, TXMLZlecenie, "zlecenie")
    QEL_XML_CHILD(Hospitalizacja, TXMLHospitalizacja, "hospitalizacja")
    QEL_XML_LIST(Swiadczenie, TXMLSwiadczenie7List, FSwiadczenie)
    void AfterConstruction() override {
        RegisterChildNode<TXMLPacjent7>("pacjent");
        RegisterChildNode<TXMLZlecenie>("zlecenie");
        RegisterChildNode<TXMLHospitalizacja>("hospitalizacja");
        RegisterChildNode<TXMLSwiadczenie7>("swiadczenie");
        // The list follows the registration of "swiadczenie" above; a set without services simply
        // yields an empty list.
        FSwiadczenie = CreateCollection<TXMLSwiadczenie7List>("swiadczenie");
    }

private:
    TXMLSwiadczenie7List* FSwiadczenie = nullptr;
};
using IXMLDanezestawu = TXMLDanezestawu;

// "zestaw-swiadczen"
class TXMLZestawswiadczen : public TXMLNode {
public:
    // "usun" occurs here for the whole set and again on a single "swiadczenie"; neither class
    // passes the mark on to the other. Of the two version numbers, "nr-wersji" is unsigned and
    // "nfz:nr-wersji-rozl" is text.
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idzestswiad, "id-zest-swiad")
    QEL_XML_UINT(Nrwersji, "nr-wersji")
    QEL_XML_TEXT(Nfznrwersjirozl, "nfz:nr-wersji-rozl")
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_TEXT(Momwprow, "mom-wprow")
    QEL_XML_TEXT(Mommodyf, "mom-modyf")
    QEL_XML_CHILD(Danezestawu, TXMLDanezestawu, "dane-zestawu")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDanezestawu>("dane-zestawu");
    }
};
using IXMLZestawswiadczen7 = TXMLZestawswiadczen;

// The alias carries a 7 that the class name lacks: TXMLZestawswiadczenList is also known as
// IXMLZestawswiadczen7List. Search for both names before changing it.
class TXMLZestawswiadczenList : public TXMLBindingList<TXMLZestawswiadczen> {};
using IXMLZestawswiadczen7List = TXMLZestawswiadczenList;

// "komunikat"
class TXMLKomunikatSwiad7 : public TXMLNode {
public:
    // "wersja" and "nfz:wersja" are two attributes with the same local name, so the prefix in the
    // second string is what tells them apart. Sender and recipient ids are separate text
    // attributes; the generation number is unsigned.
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
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca, "swiadczeniodawca")
    QEL_XML_LIST(Zestawswiadczen, TXMLZestawswiadczenList, FZestawswiadczen)
    void AfterConstruction() override {
        // The provider is a single child of the root, shared by all the sets in the report.
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLZestawswiadczen>("zestaw-swiadczen");
        // The entry point to the bulk of the report: a document with 200 sets gives a list of 200
        // nodes, each leading through "dane-zestawu" to its patient and services.
        FZestawswiadczen = CreateCollection<TXMLZestawswiadczenList>("zestaw-swiadczen");
    }

private:
    TXMLZestawswiadczenList* FZestawswiadczen = nullptr;
};
using IXMLKomunikatSwiad7 = TXMLKomunikatSwiad7;

// Empties the document and starts a new report with its namespaces declared.
TXMLKomunikatSwiad7* NewKomunikatSwiad(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded report; one in another namespace than the message's
// (or in none) is refused and nothing is bound.
TXMLKomunikatSwiad7* GetKomunikatSwiad(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::swx_7_5_0
