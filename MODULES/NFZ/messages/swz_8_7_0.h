/*
 * Maps the confirmation's XML tree onto typed nodes. The root has single provider, data and
 * problem children; the data node lists service sets and POZ test-result sets; a service set lists
 * services, and a service lists settlement positions. A type with one kind of repeated child is
 * itself the collection, while a type with two kinds keeps a pointer to a separate list for each.
 * AfterConstruction ties tag names to classes before content is reached through the accessors, so
 * a tag spelled differently there and in an accessor or list would no longer refer to the same
 * element.
 */
#pragma once
// Binding of the NFZ service-report confirmation SWZ 8.7 (root "komunikat"),
// the payer's answer to an SWX 8.7 report. Classes are declared children
// first; every name of this unit ends in _8_7_0.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::swz_8_7_0 {

using MessageNamespaces = nfz::MessageNamespaces;

// "swiadczeniodawca"
class TXMLSwiadczeniodawca_8_7_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca_8_7_0 = TXMLSwiadczeniodawca_8_7_0;

// "problem" of the message, of a service set and of a settlement position.
class TXMLProblem_8_7_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLProblem_8_7_0 = TXMLProblem_8_7_0;

// "problem" of a service and of a POZ test-result set: same attributes, own type.
class TXMLProblem_nfz_8_7_0 : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLProblem_nfz_8_7_0 = TXMLProblem_nfz_8_7_0;

// "potw-pozycji-rozl": itself the collection of its "problem" children.
// Its three statuses are signed, unlike every other number of the message.
class TXMLPotwpozycjirozl_8_7_0 : public TXMLNodeCollection {
public:
    // Keep the signed statuses in signed variables: -1 stored in a 32-bit unsigned one becomes
    // 4294967295.
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozlicz, "id-poz-rozlicz")
    QEL_XML_UINT(Nrwersjipr, "nr-wersji-pr")
    QEL_XML_INT(Statimpdpozrozl, "stat-imp-d-poz-rozl")
    QEL_XML_INT(Statwaldpozrozl, "stat-wal-d-poz-rozl")
    QEL_XML_INT(Statwerdmed, "stat-wer-d-med")
    QEL_XML_ITEMS(TXMLProblem_8_7_0)
    void AfterConstruction() override {
        // The item class and tag are set before the base AfterConstruction runs, so the base step
        // already finds them in place.
        SetItem<TXMLProblem_8_7_0>("problem");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwpozycjirozl_8_7_0 = TXMLPotwpozycjirozl_8_7_0;

class TXMLProblem_nfz_8_7_0List : public TXMLBindingList<TXMLProblem_nfz_8_7_0> {};
using IXMLProblem_nfz_8_7_0List = TXMLProblem_nfz_8_7_0List;

// Each element of this list is itself a collection. A service with two positions, the first with
// three problems and the second with none, gives a list of two whose first item holds three.
class TXMLPotwpozycjirozl_8_7_0List : public TXMLBindingList<TXMLPotwpozycjirozl_8_7_0> {};
using IXMLPotwpozycjirozl_8_7_0List = TXMLPotwpozycjirozl_8_7_0List;

// "potw-swiadcz"
class TXMLPotwswiadcz_8_7_0 : public TXMLNode {
public:
    QEL_XML_UINT(Idswiad, "id-swiad")
    QEL_XML_LIST(Problem, TXMLProblem_nfz_8_7_0List, FProblem)
    QEL_XML_LIST(Potwpozycjirozl, TXMLPotwpozycjirozl_8_7_0List, FPotwpozycjirozl)
    void AfterConstruction() override {
        // Here "problem" maps to the _nfz type, whereas the enclosing service set maps the same
        // tag to TXMLProblem_8_7_0. The mapping belongs to the parent node, so the two pointer
        // types can't be interchanged in calling code.
        RegisterChildNode<TXMLProblem_nfz_8_7_0>("problem");
        RegisterChildNode<TXMLPotwpozycjirozl_8_7_0>("potw-pozycji-rozl");
        // The list accessors carry no tag of their own; the tag given here decides which children
        // a list covers, and it must match the registration above.
        FProblem = CreateCollection<TXMLProblem_nfz_8_7_0List>("problem");
        FPotwpozycjirozl = CreateCollection<TXMLPotwpozycjirozl_8_7_0List>("potw-pozycji-rozl");
    }

private:
    // Null until AfterConstruction assigns it; this class never deletes the list.
    TXMLProblem_nfz_8_7_0List* FProblem = nullptr;
    TXMLPotwpozycjirozl_8_7_0List* FPotwpozycjirozl = nullptr;
};
using IXMLPotwswiadcz_8_7_0 = TXMLPotwswiadcz_8_7_0;

class TXMLProblem_8_7_0List : public TXMLBindingList<TXMLProblem_8_7_0> {};
using IXMLProblem_8_7_0List = TXMLProblem_8_7_0List;

class TXMLPotwswiadcz_8_7_0List : public TXMLBindingList<TXMLPotwswiadcz_8_7_0> {};
using IXMLPotwswiadcz_8_7_0List = TXMLPotwswiadcz_8_7_0List;

// "potw-zest-swiad"
class TXMLPotwzestswiad_8_7_0 : public TXMLNode {
public:
    // Property names are the XML names without hyphens and colon, so "nfz:nr-wersji-usun" becomes
    // Nfznrwersjiusun. The prefix varies by element: "nfz:id-inst" here is plain "id-inst" in a
    // settlement position.
    QEL_XML_TEXT(Nfzidinst, "nfz:id-inst")
    QEL_XML_TEXT(Idzestswiad, "id-zest-swiad")
    QEL_XML_UINT(Nrwersji, "nr-wersji")
    QEL_XML_UINT(Nfznrwersjiusun, "nfz:nr-wersji-usun")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_UINT(Nfzstatimpdmed, "nfz:stat-imp-d-med")
    QEL_XML_UINT(Nfzstatwaldmed, "nfz:stat-wal-d-med")
    QEL_XML_UINT(Nfznrwersjirozl, "nfz:nr-wersji-rozl")
    QEL_XML_UINT(Nfznrwersjirozlusun, "nfz:nr-wersji-rozl-usun")
    QEL_XML_UINT(Nfzstatimpdrozl, "nfz:stat-imp-d-rozl")
    QEL_XML_LIST(Problem, TXMLProblem_8_7_0List, FProblem)
    QEL_XML_LIST(Potwswiadcz, TXMLPotwswiadcz_8_7_0List, FPotwswiadcz)
    void AfterConstruction() override {
        // Registers the plain problem type, matching the element type of TXMLProblem_8_7_0List;
        // changing one means changing the other.
        RegisterChildNode<TXMLProblem_8_7_0>("problem");
        RegisterChildNode<TXMLPotwswiadcz_8_7_0>("potw-swiadcz");
        FProblem = CreateCollection<TXMLProblem_8_7_0List>("problem");
        FPotwswiadcz = CreateCollection<TXMLPotwswiadcz_8_7_0List>("potw-swiadcz");
    }

private:
    TXMLProblem_8_7_0List* FProblem = nullptr;
    TXMLPotwswiadcz_8_7_0List* FPotwswiadcz = nullptr;
};
using IXMLPotwzestswiad_8_7_0 = TXMLPotwzestswiad_8_7_0;

// "nfz:potw-danych-zest-wyk-bad-poz": itself the collection of its "problem" children.
class TXMLPotwdanychzestwykbadpoz_nfz_8_7_0 : public TXMLNodeCollection {
public:
    // Only the element's own tag has the nfz prefix; its attributes and its "problem" children are
    // named without it, unlike the prefixed status attributes of a service set.
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Idzestwykbadpoz, "id-zest-wyk-bad-poz")
    QEL_XML_UINT(Nrwersji, "nr-wersji")
    QEL_XML_TEXT(Usun, "usun")
    QEL_XML_UINT(Statimp, "stat-imp")
    QEL_XML_UINT(Statwal, "stat-wal")
    QEL_XML_UINT(Nrwersjiusun, "nr-wersji-usun")
    QEL_XML_ITEMS(TXMLProblem_nfz_8_7_0)
    void AfterConstruction() override {
        // Items use the _nfz problem type, the same class as in the QEL_XML_ITEMS line, so the
        // typed item access agrees with what is registered.
        SetItem<TXMLProblem_nfz_8_7_0>("problem");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwdanychzestwykbadpoz_nfz_8_7_0 = TXMLPotwdanychzestwykbadpoz_nfz_8_7_0;

class TXMLPotwzestswiad_8_7_0List : public TXMLBindingList<TXMLPotwzestswiad_8_7_0> {};
using IXMLPotwzestswiad_8_7_0List = TXMLPotwzestswiad_8_7_0List;

class TXMLPotwdanychzestwykbadpoz_nfz_8_7_0List : public TXMLBindingList<TXMLPotwdanychzestwykbadpoz_nfz_8_7_0> {};
using IXMLPotwdanychzestwykbadpoz_nfz_8_7_0List = TXMLPotwdanychzestwykbadpoz_nfz_8_7_0List;

// "potw-danych"
class TXMLPotwdanych_8_7_0 : public TXMLNode {
public:
    // Two kinds of repeated children share this parent, so it is a plain node with two lists and
    // can't be iterated directly. Callers pick a list first.
    QEL_XML_LIST(Potwzestswiad, TXMLPotwzestswiad_8_7_0List, FPotwzestswiad)
    QEL_XML_LIST(Nfzpotwdanychzestwykbadpoz, TXMLPotwdanychzestwykbadpoz_nfz_8_7_0List, FPotwdanychzestwykbadpoz)
    void AfterConstruction() override {
        RegisterChildNode<TXMLPotwzestswiad_8_7_0>("potw-zest-swiad");
        // The prefix is part of the tag and has to appear in both the registration and the list
        // creation.
        RegisterChildNode<TXMLPotwdanychzestwykbadpoz_nfz_8_7_0>("nfz:potw-danych-zest-wyk-bad-poz");
        FPotwzestswiad = CreateCollection<TXMLPotwzestswiad_8_7_0List>("potw-zest-swiad");
        FPotwdanychzestwykbadpoz =
            CreateCollection<TXMLPotwdanychzestwykbadpoz_nfz_8_7_0List>("nfz:potw-danych-zest-wyk-bad-poz");
    }

private:
    // Both pointers are set once in AfterConstruction and serve the accessors above.
    TXMLPotwzestswiad_8_7_0List* FPotwzestswiad = nullptr;
    TXMLPotwdanychzestwykbadpoz_nfz_8_7_0List* FPotwdanychzestwykbadpoz = nullptr;
};
using IXMLPotwdanych_8_7_0 = TXMLPotwdanych_8_7_0;

// "komunikat"
class TXMLKomunikatPotwSwiadcz_8_7_0 : public TXMLNode {
public:
    // Version and number fields differ in type: "wersja" and "nfz:wersja" are text, while "nr-gen"
    // and "nr-gen-odb" are unsigned. "czas-gen" is also text, so callers do any time conversion
    // themselves.
    QEL_XML_TEXT(Typ, "typ")
    QEL_XML_TEXT(Obszar, "obszar")
    QEL_XML_TEXT(Wersja, "wersja")
    QEL_XML_TEXT(Nfzwersja, "nfz:wersja")
    QEL_XML_TEXT(Idodb, "id-odb")
    QEL_XML_TEXT(Idinstodb, "id-inst-odb")
    QEL_XML_UINT(Nrgenodb, "nr-gen-odb")
    QEL_XML_TEXT(Idnad, "id-nad")
    QEL_XML_TEXT(Idinstnad, "id-inst-nad")
    QEL_XML_UINT(Nrgen, "nr-gen")
    QEL_XML_TEXT(Czasgen, "czas-gen")
    QEL_XML_TEXT(Nfzinfoapliknad, "nfz:info-aplik-nad")
    QEL_XML_TEXT(Nfzinfokontaktnad, "nfz:info-kontakt-nad")
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca_8_7_0, "swiadczeniodawca")
    QEL_XML_CHILD(Potwdanych, TXMLPotwdanych_8_7_0, "potw-danych")
    QEL_XML_CHILD(Problem, TXMLProblem_8_7_0, "problem")
    void AfterConstruction() override {
        // These three children are single, so no lists are created. "problem" is bound as one
        // child here but as a list in a service set, so code that walks problems needs a separate
        // case for the root.
        RegisterChildNode<TXMLSwiadczeniodawca_8_7_0>("swiadczeniodawca");
        RegisterChildNode<TXMLPotwdanych_8_7_0>("potw-danych");
        RegisterChildNode<TXMLProblem_8_7_0>("problem");
    }
};
using IXMLKomunikatPotwSwiadcz_8_7_0 = TXMLKomunikatPotwSwiadcz_8_7_0;

// Empties the document and starts a new confirmation with its namespaces declared.
TXMLKomunikatPotwSwiadcz_8_7_0* NewKomunikatPotwSwiadcz(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded confirmation.
TXMLKomunikatPotwSwiadcz_8_7_0* GetKomunikatPotwSwiadcz(TXMLDocument& doc);

} // namespace qel::swz_8_7_0
