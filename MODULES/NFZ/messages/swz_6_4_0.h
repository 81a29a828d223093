#pragma once
// Binding of the NFZ service-report confirmation SWZ 6.4 (root "komunikat"),
// the earlier version of SWZ 8.7: no "obszar", no POZ test-result
// confirmations, a prefixed settlement-position element and "potw-danych"
// that is itself the collection of the service-set confirmations.
// Classes are declared children first; names carry no version suffix.
#include "QelXmlBindingDecl.h"
#include "nfz_service_messages.h"

namespace qel::swz_6_4_0 {

using MessageNamespaces = nfz::MessageNamespaces;

// "swiadczeniodawca"
class TXMLSwiadczeniodawca : public TXMLNode {
public:
    QEL_XML_TEXT(Typidswd, "typ-id-swd")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_TEXT(Nfzinfokontakt, "nfz:info-kontakt")
};
using IXMLSwiadczeniodawca = TXMLSwiadczeniodawca;

// "problem" of the message, of a service set and of a settlement position.
class TXMLProblem : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLProblem = TXMLProblem;

// "problem" of a service: same attributes, own type.
class TXMLProblem_nfz : public TXMLNode {
public:
    QEL_XML_TEXT(Waga, "waga")
    QEL_XML_TEXT(Kod, "kod")
    QEL_XML_TEXT(Opis, "opis")
};
using IXMLProblem_nfz = TXMLProblem_nfz;

// "nfz:potw-pozycji-rozl": itself the collection of its "problem" children.
class TXMLPotwpozycjirozl : public TXMLNodeCollection {
public:
    QEL_XML_TEXT(Idinst, "id-inst")
    QEL_XML_UINT(Idpozrozlicz, "id-poz-rozlicz")
    QEL_XML_UINT(Nrwersjipr, "nr-wersji-pr")
    QEL_XML_INT(Statimpdpozrozl, "stat-imp-d-poz-rozl")
    QEL_XML_INT(Statwaldpozrozl, "stat-wal-d-poz-rozl")
    QEL_XML_ITEMS(TXMLProblem)
    void AfterConstruction() override {
        SetItem<TXMLProblem>("problem");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwpozycjirozl = TXMLPotwpozycjirozl;

class TXMLProblem_nfzList : public TXMLBindingList<TXMLProblem_nfz> {};
using IXMLProblem_nfzList = TXMLProblem_nfzList;

class TXMLPotwpozycjirozlList : public TXMLBindingList<TXMLPotwpozycjirozl> {};
using IXMLPotwpozycjirozlList = TXMLPotwpozycjirozlList;

// "potw-swiadcz"
class TXMLPotwswiadcz : public TXMLNode {
public:
    QEL_XML_UINT(Idswiad, "id-swiad")
    QEL_XML_LIST(Problem, TXMLProblem_nfzList, FProblem)
    QEL_XML_LIST(Nfzpotwpozycjirozl, TXMLPotwpozycjirozlList, FPotwpozycjirozl)
    void AfterConstruction() override {
        RegisterChildNode<TXMLProblem_nfz>("problem");
        RegisterChildNode<TXMLPotwpozycjirozl>("nfz:potw-pozycji-rozl");
        FProblem = CreateCollection<TXMLProblem_nfzList>("problem");
        FPotwpozycjirozl = CreateCollection<TXMLPotwpozycjirozlList>("nfz:potw-pozycji-rozl");
    }

private:
    TXMLProblem_nfzList* FProblem = nullptr;
    TXMLPotwpozycjirozlList* FPotwpozycjirozl = nullptr;
};
using IXMLPotwswiadcz = TXMLPotwswiadcz;

class TXMLProblemList : public TXMLBindingList<TXMLProblem> {};
using IXMLProblemList = TXMLProblemList;

class TXMLPotwswiadczList : public TXMLBindingList<TXMLPotwswiadcz> {};
using IXMLPotwswiadczList = TXMLPotwswiadczList;

// "potw-zest-swiad"
class TXMLPotwzestswiad : public TXMLNode {
public:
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
    QEL_XML_LIST(Problem, TXMLProblemList, FProblem)
    QEL_XML_LIST(Potwswiadcz, TXMLPotwswiadczList, FPotwswiadcz)
    void AfterConstruction() override {
        RegisterChildNode<TXMLProblem>("problem");
        RegisterChildNode<TXMLPotwswiadcz>("potw-swiadcz");
        FProblem = CreateCollection<TXMLProblemList>("problem");
        FPotwswiadcz = CreateCollection<TXMLPotwswiadczList>("potw-swiadcz");
    }

private:
    TXMLProblemList* FProblem = nullptr;
    TXMLPotwswiadczList* FPotwswiadcz = nullptr;
};
using IXMLPotwzestswiad = TXMLPotwzestswiad;

// "potw-danych": no attributes, itself the collection of "potw-zest-swiad".
class TXMLPotwdanych : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPotwzestswiad)
    void AfterConstruction() override {
        SetItem<TXMLPotwzestswiad>("potw-zest-swiad");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLPotwdanych = TXMLPotwdanych;

// "komunikat"
class TXMLKomunikatPotwSwiadcz : public TXMLNode {
public:
    QEL_XML_TEXT(Typ, "typ")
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
    QEL_XML_CHILD(Swiadczeniodawca, TXMLSwiadczeniodawca, "swiadczeniodawca")
    QEL_XML_CHILD(Potwdanych, TXMLPotwdanych, "potw-danych")
    QEL_XML_CHILD(Problem, TXMLProblem, "problem")
    void AfterConstruction() override {
        RegisterChildNode<TXMLSwiadczeniodawca>("swiadczeniodawca");
        RegisterChildNode<TXMLPotwdanych>("potw-danych");
        RegisterChildNode<TXMLProblem>("problem");
    }
};
using IXMLKomunikatPotwSwiadcz = TXMLKomunikatPotwSwiadcz;

// Empties the document and starts a new confirmation with its namespaces declared.
TXMLKomunikatPotwSwiadcz* NewKomunikatPotwSwiadcz(TXMLDocument& doc, const MessageNamespaces& namespaces = {});
// The root of a loaded confirmation.
TXMLKomunikatPotwSwiadcz* GetKomunikatPotwSwiadcz(TXMLDocument& doc);

} // namespace qel::swz_6_4_0
