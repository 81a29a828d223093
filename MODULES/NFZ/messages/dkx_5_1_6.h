/*
 * Maps each element of the report to a class whose macros tie an accessor to an XML name and, for
 * values, to a text or integer type. A caller gets the root from one of the two functions at the
 * end and walks down from it: report, declaration groups, staff entries, single declarations,
 * patient. Fixed children are reached by named accessors, while the three repeating levels are
 * collections. Each class with children overrides AfterConstruction to register the class for
 * every child tag, so a tag stands in two places that must agree.
 */
#pragma once
// Binding of the POZ declarations report DKX 5.1.6 (root "komunikat").
// Classes are declared children first; names follow the element names.
// Members named "nfz:..." belong to the payer's namespace and are written
// under that prefix; all others are unprefixed.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::dkx_5_1_6 {

using MessageNamespaces = nfz::MessageNamespaces;

// Name matching and insert rules of the declaration and statement messages.
XmlBindingConvention BindingConvention();

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    // The first three values are unprefixed and the contact text is not. The prefix is part of the
    // name passed to the macro, so dropping it would address a different XML name.
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "pesel": the number sits in its own attribute "pesel"
class TXMLPesel : public TXMLNode {
public:
    // The accessor has the same name as the child accessor in TXMLIdpacjdekl, so reaching the
    // number takes two steps: the Pesel node first, then its Pesel text.
    QEL_XML_TEXT(Pesel, "pesel")
};
using IXMLPesel = TXMLPesel;

// "noworodek": the element itself marks a newborn
class TXMLNoworodek : public TXMLNode {};
using IXMLNoworodek = TXMLNoworodek;

// "posw-druku-e"
class TXMLPoswdrukue : public TXMLNode {
public:
    // The element and the value inside it share one name, as with "pesel", so this text is read
    // from the child node and not from the parent.
    QEL_XML_TEXT(Poswdrukue, "posw-druku-e")
};
using IXMLPoswdrukue = TXMLPoswdrukue;

// "umowa-ubezp-ind"
class TXMLUmowaubezpind : public TXMLNode {
public:
    QEL_XML_TEXT(Nrumowy, "nr-umowy")
};
using IXMLUmowaubezpind = TXMLUmowaubezpind;

// "id-pacj-dekl"
class TXMLIdpacjdekl : public TXMLNode {
public:
    // Four separate ways to identify the patient. Nothing in this class makes them exclude each
    // other or demands one, so a caller that fills or reads them has to make that choice itself.
    QEL_XML_CHILD(Pesel, TXMLPesel, "pesel")
    QEL_XML_CHILD(Noworodek, TXMLNoworodek, "noworodek")
    QEL_XML_CHILD(Poswdrukue, TXMLPoswdrukue, "posw-druku-e")
    QEL_XML_CHILD(Umowaubezpind, TXMLUmowaubezpind, "umowa-ubezp-ind")
    void AfterConstruction() override {
        // Each tag here repeats the string given to QEL_XML_CHILD above. A new child needs both
        // lines, with the same class and the same spelling, prefix included.
        RegisterChildNode<TXMLPesel>("pesel");
        RegisterChildNode<TXMLNoworodek>("noworodek");
        RegisterChildNode<TXMLPoswdrukue>("posw-druku-e");
        // The class name drops the hyphens of the element name, but the tag must keep them:
        // TXMLUmowaubezpind goes with "umowa-ubezp-ind".
        RegisterChildNode<TXMLUmowaubezpind>("umowa-ubezp-ind");
    }
};
using IXMLIdpacjdekl = TXMLIdpacjdekl;

// "pacjent-stat"
class TXMLPacjentstat : public TXMLNode {
public:
    // The birth date is bound as text, so this layer neither parses nor checks it; the caller
    // supplies it in the form the message needs. Only the sex code beside it is numeric.
    QEL_XML_TEXT(Dataurodz, "data-urodz")
    QEL_XML_INT(Plec, "plec")
};
using IXMLPacjentstat = TXMLPacjentstat;

// "dane-osob"
class TXMLDaneosob : public TXMLNode {
public:
    // First and second names, and both surnames, are separate values. Code that shows a full name
    // has to join them and allow for the second ones being empty.
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Imie2, "imie2")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
    QEL_XML_TEXT(Nazwisko2, "nazwisko2")
};
using IXMLDaneosob = TXMLDaneosob;

// "adres"
class TXMLAdres : public TXMLNode {
public:
    // House and flat numbers are text because values such as "12A" are not numbers, and a postal
    // code such as "00-950" would lose its zeros and hyphen as an integer.
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlok, "nr-lok")
    QEL_XML_TEXT(Teryt, "teryt")
};
using IXMLAdres = TXMLAdres;

// "nfz:karta"
class TXMLKarta_ : public TXMLNode {
public:
    // The value is unprefixed although its element is "nfz:karta". The prefix is given per name
    // and is not inherited from the parent, and the other document classes below follow the same
    // pattern.
    QEL_XML_TEXT(Numer, "numer")
};
using IXMLKarta_ = TXMLKarta_;

// "nfz:decyzja"
class TXMLDecyzja_ : public TXMLNode {
public:
    // The validity period is two independent texts. No check here keeps the start before the end.
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLDecyzja_ = TXMLDecyzja_;

// "nfz:poswiadcz"
class TXMLPoswiadcz_ : public TXMLNode {
public:
    // Holds an issue date as well as a validity period: "data-wyst" is separate from the "data-od"
    // and "data-do" pair, so the three must not be swapped when filling it.
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Pinue, "pin-ue")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Dataod, "data-od")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLPoswiadcz_ = TXMLPoswiadcz_;

// "nfz:dokum-ue"
class TXMLDokumue_ : public TXMLNode {
public:
    // A wrapper level with no values of its own: the certificate's data is reached through this
    // node and then Nfzposwiadcz.
    QEL_XML_CHILD(Nfzposwiadcz, TXMLPoswiadcz_, "nfz:poswiadcz")
    void AfterConstruction() override { RegisterChildNode<TXMLPoswiadcz_>("nfz:poswiadcz"); }
};
using IXMLDokumue_ = TXMLDokumue_;

// "nfz:karta-pob"
class TXMLKartapob_ : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLKartapob_ = TXMLKartapob_;

// "nfz:decyzja-pob-czas"
class TXMLDecyzjapobczas_ : public TXMLNode {
public:
    // The same four values as in TXMLKartapob_, but a separate class, since each is registered
    // under its own tag. A change to one does not carry over to the other.
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_TEXT(Datado, "data-do")
};
using IXMLDecyzjapobczas_ = TXMLDecyzjapobczas_;

// "nfz:dokum-inne-upraw"
class TXMLDokuminneupraw_ : public TXMLNode {
public:
    // The document number is "nr-dok" here, whereas most sibling document classes call theirs
    // "numer", so code cannot be copied between them unchanged.
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Nrdok, "nr-dok")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Podmwyst, "podm-wyst")
    QEL_XML_TEXT(Npwz, "npwz")
};
using IXMLDokuminneupraw_ = TXMLDokuminneupraw_;

// "nfz:rmua"
class TXMLRmua_ : public TXMLNode {
public:
    // This class and those for "nfz:leg-ubezp", "nfz:zgloszenie" and "nfz:zaswiadczenie" hold just
    // a "nip". They stay distinct types so that the element name alone tells which document was
    // shown.
    QEL_XML_TEXT(Nip, "nip")
};
using IXMLRmua_ = TXMLRmua_;

// "nfz:leg-ubezp"
class TXMLLegubezp_ : public TXMLNode {
public:
    QEL_XML_TEXT(Nip, "nip")
};
using IXMLLegubezp_ = TXMLLegubezp_;

// "nfz:leg-em"
class TXMLLegem_ : public TXMLNode {
public:
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Instytucja, "instytucja")
};
using IXMLLegem_ = TXMLLegem_;

// "nfz:zgloszenie"
class TXMLZgloszenie_ : public TXMLNode {
public:
    QEL_XML_TEXT(Nip, "nip")
};
using IXMLZgloszenie_ = TXMLZgloszenie_;

// "nfz:zaswiadczenie"
class TXMLZaswiadczenie_ : public TXMLNode {
public:
    QEL_XML_TEXT(Nip, "nip")
};
using IXMLZaswiadczenie_ = TXMLZaswiadczenie_;

// "nfz:inny"
class TXMLInny_ : public TXMLNode {
public:
    // The issuer is "podmiot" here but "podm-wyst" in TXMLDokuminneupraw_, although both classes
    // also carry a name and an issue date.
    QEL_XML_TEXT(Nazwa, "nazwa")
    QEL_XML_TEXT(Numer, "numer")
    QEL_XML_TEXT(Datawyst, "data-wyst")
    QEL_XML_TEXT(Podmiot, "podmiot")
};
using IXMLInny_ = TXMLInny_;

// "nfz:potw-upraw-dokumentem": twelve kinds of document, none exclusive
class TXMLPotwuprawdokumentem_ : public TXMLNode {
public:
    // Each kind has its own accessor and class, so finding out which documents a patient presented
    // means looking at all of these children, not reading one type field.
    QEL_XML_CHILD(Nfzkarta, TXMLKarta_, "nfz:karta")
    QEL_XML_CHILD(Nfzdecyzja, TXMLDecyzja_, "nfz:decyzja")
    QEL_XML_CHILD(Nfzdokumue, TXMLDokumue_, "nfz:dokum-ue")
    QEL_XML_CHILD(Nfzkartapob, TXMLKartapob_, "nfz:karta-pob")
    QEL_XML_CHILD(Nfzdecyzjapobczas, TXMLDecyzjapobczas_, "nfz:decyzja-pob-czas")
    QEL_XML_CHILD(Nfzdokuminneupraw, TXMLDokuminneupraw_, "nfz:dokum-inne-upraw")
    QEL_XML_CHILD(Nfzrmua, TXMLRmua_, "nfz:rmua")
    QEL_XML_CHILD(Nfzlegubezp, TXMLLegubezp_, "nfz:leg-ubezp")
    QEL_XML_CHILD(Nfzlegem, TXMLLegem_, "nfz:leg-em")
    QEL_XML_CHILD(Nfzzgloszenie, TXMLZgloszenie_, "nfz:zgloszenie")
    QEL_XML_CHILD(Nfzzaswiadczenie, TXMLZaswiadczenie_, "nfz:zaswiadczenie")
    QEL_XML_CHILD(Nfzinny, TXMLInny_, "nfz:inny")
    void AfterConstruction() override {
        // Registration follows the order of the accessors above, which makes a missing pair easy
        // to spot. Here class names end in an underscore, but the tags do not.
        RegisterChildNode<TXMLKarta_>("nfz:karta");
        RegisterChildNode<TXMLDecyzja_>("nfz:decyzja");
        RegisterChildNode<TXMLDokumue_>("nfz:dokum-ue");
        RegisterChildNode<TXMLKartapob_>("nfz:karta-pob");
        RegisterChildNode<TXMLDecyzjapobczas_>("nfz:decyzja-pob-czas");
        RegisterChildNode<TXMLDokuminneupraw_>("nfz:dokum-inne-upraw");
        RegisterChildNode<TXMLRmua_>("nfz:rmua");
        RegisterChildNode<TXMLLegubezp_>("nfz:leg-ubezp");
        RegisterChildNode<TXMLLegem_>("nfz:leg-em");
        RegisterChildNode<TXMLZgloszenie_>("nfz:zgloszenie");
        RegisterChildNode<TXMLZaswiadczenie_>("nfz:zaswiadczenie");
        RegisterChildNode<TXMLInny_>("nfz:inny");
    }
};
using IXMLPotwuprawdokumentem_ = TXMLPotwuprawdokumentem_;

// "nfz:szczeg-oswiadczenia"
class TXMLSzczegoswiadczenia_ : public TXMLNode {
public:
    // The statement's identifier is text, unlike the declaration's "id-dekl", which is an unsigned
    // integer.
    QEL_XML_TEXT(Id, "id")
    QEL_XML_TEXT(Data, "data")
    QEL_XML_TEXT(Typoswiadczenia, "typ-oswiadczenia")
    QEL_XML_TEXT(Podstawauprawniendoswiadczen, "podstawa-uprawnien-do-swiadczen")
};
using IXMLSzczegoswiadczenia_ = TXMLSzczegoswiadczenia_;

// "nfz:potw-upraw-oswiadczeniem"
class TXMLPotwuprawoswiadczeniem_ : public TXMLNode {
public:
    QEL_XML_CHILD(Nfzszczegoswiadczenia, TXMLSzczegoswiadczenia_, "nfz:szczeg-oswiadczenia")
    void AfterConstruction() override { RegisterChildNode<TXMLSzczegoswiadczenia_>("nfz:szczeg-oswiadczenia"); }
};
using IXMLPotwuprawoswiadczeniem_ = TXMLPotwuprawoswiadczeniem_;

// "nfz:potw-uprawnien": by a document or by a statement, neither exclusive
class TXMLPotwuprawnien_ : public TXMLNode {
public:
    // The confirmation date belongs to this level and so covers whichever proof lies below it,
    // document or statement.
    QEL_XML_TEXT(Datapotwupraw, "data-potw-upraw")
    QEL_XML_CHILD(Nfzpotwuprawdokumentem, TXMLPotwuprawdokumentem_, "nfz:potw-upraw-dokumentem")
    QEL_XML_CHILD(Nfzpotwuprawoswiadczeniem, TXMLPotwuprawoswiadczeniem_, "nfz:potw-upraw-oswiadczeniem")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPotwuprawdokumentem_>("nfz:potw-upraw-dokumentem");
        RegisterChildNode<TXMLPotwuprawoswiadczeniem_>("nfz:potw-upraw-oswiadczeniem");
    }
};
using IXMLPotwuprawnien_ = TXMLPotwuprawnien_;

// "pacjent-dekl"
class TXMLPacjentdekl : public TXMLNode {
public:
    // Everything about the patient hangs here in separate child nodes: identifiers, birth date and
    // sex, names, address and proof of entitlement. The class holds no values directly.
    QEL_XML_CHILD(Idpacjdekl, TXMLIdpacjdekl, "id-pacj-dekl")
    QEL_XML_CHILD(Pacjentstat, TXMLPacjentstat, "pacjent-stat")
    QEL_XML_CHILD(Daneosob, TXMLDaneosob, "dane-osob")
    QEL_XML_CHILD(Adres, TXMLAdres, "adres")
    QEL_XML_CHILD(Nfzpotwuprawnien, TXMLPotwuprawnien_, "nfz:potw-uprawnien")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdpacjdekl>("id-pacj-dekl");
        RegisterChildNode<TXMLPacjentstat>("pacjent-stat");
        RegisterChildNode<TXMLDaneosob>("dane-osob");
        RegisterChildNode<TXMLAdres>("adres");
        // The only prefixed child of the patient. The other four tags are plain, so the prefix
        // must stay in this string and in its accessor.
        RegisterChildNode<TXMLPotwuprawnien_>("nfz:potw-uprawnien");
    }
};
using IXMLPacjentdekl = TXMLPacjentdekl;

// "nfz:dane-dod-dekl"
class TXMLDanedoddekl : public TXMLNode {
public:
    // This class and TXMLMedszkolna are bound to prefixed elements yet have no trailing
    // underscore, so the underscore cannot be relied on to tell the namespace; the tag does.
    QEL_XML_TEXT(Typpodopiecz, "typ-podopiecz")
};
using IXMLDanedoddekl = TXMLDanedoddekl;

// "nfz:med-szkolna"
class TXMLMedszkolna : public TXMLNode {
public:
    QEL_XML_TEXT(Proffluor, "prof-fluor")
    QEL_XML_TEXT(Typszkolyplat, "typ-szkoly-plat")
    QEL_XML_TEXT(Regon, "regon")
    QEL_XML_TEXT(Rodzajszkoly, "rodzaj-szkoly")
};
using IXMLMedszkolna = TXMLMedszkolna;

// "dekl-poz"
class TXMLDeklpoz : public TXMLNode {
public:
    // One declaration. Its number is an unsigned integer, while the filing date and both unit
    // identifiers remain text. The two identifiers are different values, one plain and one
    // prefixed.
    QEL_XML_UINT(Iddekl, "id-dekl")
    QEL_XML_TEXT(Datazloz, "data-zloz")
    QEL_XML_TEXT(Idkomorg, "id-kom-org")
    QEL_XML_TEXT(Nfzidtechkomorg, "nfz:id-tech-kom-org")
    QEL_XML_CHILD(Pacjentdekl, TXMLPacjentdekl, "pacjent-dekl")
    QEL_XML_CHILD(Nfzdanedoddekl, TXMLDanedoddekl, "nfz:dane-dod-dekl")
    QEL_XML_CHILD(Nfzmedszkolna, TXMLMedszkolna, "nfz:med-szkolna")
    void AfterConstruction() override {
        // A declaration has one patient node, bound as a named child and not as an item, so
        // several patients mean several "dekl-poz" elements.
        RegisterChildNode<TXMLPacjentdekl>("pacjent-dekl");
        RegisterChildNode<TXMLDanedoddekl>("nfz:dane-dod-dekl");
        RegisterChildNode<TXMLMedszkolna>("nfz:med-szkolna");
    }
};
using IXMLDeklpoz = TXMLDeklpoz;

// "personel-dekl": its "dekl-poz" children are the items
class TXMLPersoneldekl : public TXMLNodeCollection {
public:
    // These two values identify the staff member to whom the declarations below belong. The
    // patient's "pesel" lies deeper, under "pacjent-dekl" and "id-pacj-dekl".
    QEL_XML_TEXT(Pesel, "pesel")
    QEL_XML_TEXT(Npwz, "npwz")
    QEL_XML_ITEMS(TXMLDeklpoz)
    void AfterConstruction() override {
        // The item class and tag are set before the base AfterConstruction runs, and the other two
        // collections keep the same order. The class given here must match the one in
        // QEL_XML_ITEMS.
        SetItem<TXMLDeklpoz>("dekl-poz");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPersoneldekl = TXMLPersoneldekl;

// "deklaracje": its "personel-dekl" children are the items
class TXMLDeklaracje : public TXMLNodeCollection {
public:
    // The declaration type is stored once per group, so it applies to all staff entries inside. A
    // single declaration has no type of its own and must be read together with its group.
    QEL_XML_TEXT(Typdekl, "typ-dekl")
    QEL_XML_TEXT(Nfzkapitacja, "nfz:kapitacja")
    QEL_XML_ITEMS(TXMLPersoneldekl)
    void AfterConstruction() override {
        SetItem<TXMLPersoneldekl>("personel-dekl");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLDeklaracje = TXMLDeklaracje;

// "spraw-rozlicz-dekl-poz": its "deklaracje" children are the items
class TXMLSprawrozliczdeklpoz : public TXMLNodeCollection {
public:
    // The institution identifier is prefixed here, while TXMLSwiadczeniodawca has a plain
    // "id-inst"; they are separate values and setting one does not set the other.
    QEL_XML_TEXT(Nfzidinst, "nfz:id-inst")
    QEL_XML_UINT(Idspraw, "id-spraw")
    QEL_XML_UINT(Wersja, "wersja")
    QEL_XML_TEXT(Rok, "rok")
    QEL_XML_TEXT(Miesiac, "miesiac")
    QEL_XML_TEXT(Nfzumowa, "nfz:umowa")
    QEL_XML_ITEMS(TXMLDeklaracje)
    void AfterConstruction() override {
        // The outermost of three nested collections: a report with 2 groups of 3 staff entries
        // with 10 declarations each holds 60 "dekl-poz" nodes, reached by three nested loops.
        SetItem<TXMLDeklaracje>("deklaracje");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSprawrozliczdeklpoz = TXMLSprawrozliczdeklpoz;

// "komunikat"
class TXMLKomunikatDeklaracji : public TXMLNode {
public:
    // The root has two version values, "wersja" and "nfz:wersja", which differ only by prefix.
    // Both are text here, unlike the unsigned "wersja" of the report below, which numbers the
    // report and not the message.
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
    QEL_XML_CHILD(Sprawrozliczdeklpoz, TXMLSprawrozliczdeklpoz, "spraw-rozlicz-dekl-poz")
    void AfterConstruction() override {
        // The provider and the report are single named children, so one message carries one
        // report, and repetition starts below "spraw-rozlicz-dekl-poz".
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLSprawrozliczdeklpoz>("spraw-rozlicz-dekl-poz");
    }
};
using IXMLKomunikatDeklaracji = TXMLKomunikatDeklaracji;

// Empties the document and starts a new report with its namespaces declared.
TXMLKomunikatDeklaracji* NewKomunikatDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded report; one in another namespace than the message's
// (or in none) is refused and nothing is bound.
TXMLKomunikatDeklaracji* GetKomunikatDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces = {});

} // namespace qel::dkx_5_1_6
