#pragma once
// KEDU container types shared by the ZUS document bindings (the e-ZLA
// certificate and its annulment): the lists of plain values, the parties
// (institutions, persons, addresses, contacts), the document description
// ("OpisDokumentu") and the document data ("DaneDokumentu").
//
// The types set no namespace of their own: every node registers and finds
// its children in its own namespace, so a loaded document binds whatever
// namespace its root carries, and children created unprefixed take the
// parent's. Each document binding adds its own root ("KEDU") naming its
// content element. Classes are declared children first.
#include "QelXmlBindingDecl.h"

namespace qel::kedu {

// ---------------------------------------------------------------- lists of values
// Plain text items; the item tag is given by the owner when it makes the list.

class TXMLCIDTypList : public TXMLValueList {};
class TXMLInnyKontaktTypList : public TXMLValueList {};
class TXMLFaksTypList : public TXMLValueList {};
class TXMLAnyURIList : public TXMLValueList {};
class TXMLString_List : public TXMLValueList {};
class TXMLTelefonTypList : public TXMLValueList {};
class TXMLBase64BinaryList : public TXMLValueList {};
class TXMLEmailTypList : public TXMLValueList {};
using IXMLCIDTypList = TXMLCIDTypList;
using IXMLInnyKontaktTypList = TXMLInnyKontaktTypList;
using IXMLFaksTypList = TXMLFaksTypList;
using IXMLAnyURIList = TXMLAnyURIList;
using IXMLString_List = TXMLString_List;
using IXMLTelefonTypList = TXMLTelefonTypList;
using IXMLBase64BinaryList = TXMLBase64BinaryList;
using IXMLEmailTypList = TXMLEmailTypList;

// ---------------------------------------------------------------- members of the certificate and its annulment
// The doctor's identification, the doctor and a certificate's series and
// number: the same elements in "ZUSZLA" and in "ZUSAZLA".

// "identyfikacja.LK"
class TXMLT_dane_LK_id_kedu : public TXMLNode {
public:
    QEL_XML_UINT_CHILD(Id_LK_systemowy, "id_LK_systemowy")
    QEL_XML_UINT_CHILD(Id_LK_ZUS, "id_LK_ZUS")
};
using IXMLT_dane_LK_id_kedu = TXMLT_dane_LK_id_kedu;

// The doctor: symbol ("p1"), first name ("p2"), surname ("p3"): certificate
// section "VII", annulment section "I".
class TXMLT_DLZLA_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
    QEL_XML_TEXT_CHILD(P3, "p3")
};
using IXMLT_DLZLA_kedu = TXMLT_DLZLA_kedu;

// Series ("p1") and number ("p2") of a certificate: certificate "I"/"p1",
// "VIII"/"p4", "VIII"/"p5"; the annulled certificate "II"/"p1".
class TXMLT_NZla_kedu : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P1, "p1")
    QEL_XML_TEXT_CHILD(P2, "p2")
};
using IXMLT_NZla_kedu = TXMLT_NZla_kedu;

// ---------------------------------------------------------------- parties

// "Ulica": the street name is the element's own text.
class TXMLUlicaTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(RodzajUlicy, "rodzajUlicy")
};
using IXMLUlicaTyp_ = TXMLUlicaTyp_;

// "Adres"
class TXMLAdresTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(KodPocztowy, "KodPocztowy")
    QEL_XML_TEXT_CHILD(Poczta, "Poczta")
    QEL_XML_TEXT_CHILD(Miejscowosc, "Miejscowosc")
    QEL_XML_CHILD(Ulica, TXMLUlicaTyp_, "Ulica")
    QEL_XML_TEXT_CHILD(Budynek, "Budynek")
    QEL_XML_TEXT_CHILD(Lokal, "Lokal")
    QEL_XML_TEXT_CHILD(SkrytkaPocztowa, "SkrytkaPocztowa")
    QEL_XML_TEXT_CHILD(Kraj, "Kraj")
    QEL_XML_TEXT_CHILD(TERC, "TERC")
    QEL_XML_TEXT_CHILD(SIMC, "SIMC")
    QEL_XML_TEXT_CHILD(ULIC, "ULIC")
    QEL_XML_TEXT_CHILD(Wojewodztwo, "Wojewodztwo")
    QEL_XML_TEXT_CHILD(Powiat, "Powiat")
    QEL_XML_TEXT_CHILD(Gmina, "Gmina")
    QEL_XML_TEXT_CHILD(Uwagi, "Uwagi")
    void AfterConstruction() override {
        RegisterChildNode<TXMLUlicaTyp_>("Ulica");
        TXMLNode::AfterConstruction();
    }
};
using IXMLAdresTyp_ = TXMLAdresTyp_;

// "Nazwisko": one part of a surname, the element's own text.
class TXMLNazwiskoTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(RodzajCzlonu, "rodzajCzlonu")
};
using IXMLNazwiskoTyp_ = TXMLNazwiskoTyp_;
class TXMLNazwiskoTyp_List : public TXMLBindingList<TXMLNazwiskoTyp_> {};
using IXMLNazwiskoTyp_List = TXMLNazwiskoTyp_List;

// "InnyIdentyfikator"
class TXMLInnyIdentyfikatorTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(TypIdentyfikatora, "TypIdentyfikatora")
    QEL_XML_TEXT_CHILD(WartoscIdentyfikatora, "WartoscIdentyfikatora")
};
using IXMLInnyIdentyfikatorTyp_ = TXMLInnyIdentyfikatorTyp_;
class TXMLInnyIdentyfikatorTyp_List : public TXMLBindingList<TXMLInnyIdentyfikatorTyp_> {};
using IXMLInnyIdentyfikatorTyp_List = TXMLInnyIdentyfikatorTyp_List;

// "IdOsoby"
class TXMLIdOsobyTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(PESEL, "PESEL")
    QEL_XML_TEXT_CHILD(NIP, "NIP")
    QEL_XML_LIST(InnyIdentyfikator, TXMLInnyIdentyfikatorTyp_List, FInnyIdentyfikator)
    void AfterConstruction() override {
        RegisterChildNode<TXMLInnyIdentyfikatorTyp_>("InnyIdentyfikator");
        FInnyIdentyfikator = CreateCollection<TXMLInnyIdentyfikatorTyp_List>("InnyIdentyfikator");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLInnyIdentyfikatorTyp_List* FInnyIdentyfikator = nullptr;
};
using IXMLIdOsobyTyp_ = TXMLIdOsobyTyp_;

// "IdInstytucji"
class TXMLIdInstytucjiTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(KRS, "KRS")
    QEL_XML_TEXT_CHILD(NIP, "NIP")
    QEL_XML_TEXT_CHILD(REGON, "REGON")
    QEL_XML_LIST(InnyIdentyfikator, TXMLInnyIdentyfikatorTyp_List, FInnyIdentyfikator)
    void AfterConstruction() override {
        RegisterChildNode<TXMLInnyIdentyfikatorTyp_>("InnyIdentyfikator");
        FInnyIdentyfikator = CreateCollection<TXMLInnyIdentyfikatorTyp_List>("InnyIdentyfikator");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLInnyIdentyfikatorTyp_List* FInnyIdentyfikator = nullptr;
};
using IXMLIdInstytucjiTyp_ = TXMLIdInstytucjiTyp_;

// "Kontakt": five lists of plain values.
class TXMLKontaktTyp_ : public TXMLNode {
public:
    QEL_XML_LIST(Telefon, TXMLTelefonTypList, FTelefon)
    QEL_XML_LIST(Faks, TXMLFaksTypList, FFaks)
    QEL_XML_LIST(Email, TXMLEmailTypList, FEmail)
    QEL_XML_LIST(URIKontakt, TXMLAnyURIList, FURIKontakt)
    QEL_XML_LIST(InnyKontakt, TXMLInnyKontaktTypList, FInnyKontakt)
    void AfterConstruction() override {
        FTelefon = CreateCollection<TXMLTelefonTypList>("Telefon");
        FFaks = CreateCollection<TXMLFaksTypList>("Faks");
        FEmail = CreateCollection<TXMLEmailTypList>("Email");
        FURIKontakt = CreateCollection<TXMLAnyURIList>("URIKontakt");
        FInnyKontakt = CreateCollection<TXMLInnyKontaktTypList>("InnyKontakt");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLTelefonTypList* FTelefon = nullptr;
    TXMLFaksTypList* FFaks = nullptr;
    TXMLEmailTypList* FEmail = nullptr;
    TXMLAnyURIList* FURIKontakt = nullptr;
    TXMLInnyKontaktTypList* FInnyKontakt = nullptr;
};
using IXMLKontaktTyp_ = TXMLKontaktTyp_;

// "Pracownik"
class TXMLPracownikTyp_ : public TXMLNode {
public:
    QEL_XML_CHILD(IdOsoby, TXMLIdOsobyTyp_, "IdOsoby")
    QEL_XML_TEXT_CHILD(Imie, "Imie")
    QEL_XML_LIST(Nazwisko, TXMLNazwiskoTyp_List, FNazwisko)
    QEL_XML_CHILD(Kontakt, TXMLKontaktTyp_, "Kontakt")
    QEL_XML_TEXT_CHILD(Funkcja, "Funkcja")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdOsobyTyp_>("IdOsoby");
        RegisterChildNode<TXMLNazwiskoTyp_>("Nazwisko");
        RegisterChildNode<TXMLKontaktTyp_>("Kontakt");
        FNazwisko = CreateCollection<TXMLNazwiskoTyp_List>("Nazwisko");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLNazwiskoTyp_List* FNazwisko = nullptr;
};
using IXMLPracownikTyp_ = TXMLPracownikTyp_;

// "Jednostka": an organisational unit; units nest to any depth.
class TXMLJednostkaTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(NazwaInstytucji, "NazwaInstytucji")
    QEL_XML_CHILD(Adres, TXMLAdresTyp_, "Adres")
    QEL_XML_CHILD(Kontakt, TXMLKontaktTyp_, "Kontakt")
    QEL_XML_TEXT_CHILD(Poziom, "Poziom")
    QEL_XML_CHILD(Jednostka, TXMLJednostkaTyp_, "Jednostka")
    QEL_XML_CHILD(Pracownik, TXMLPracownikTyp_, "Pracownik")
    void AfterConstruction() override {
        RegisterChildNode<TXMLAdresTyp_>("Adres");
        RegisterChildNode<TXMLKontaktTyp_>("Kontakt");
        RegisterChildNode<TXMLJednostkaTyp_>("Jednostka");
        RegisterChildNode<TXMLPracownikTyp_>("Pracownik");
        TXMLNode::AfterConstruction();
    }
};
using IXMLJednostkaTyp_ = TXMLJednostkaTyp_;

// "Osoba"
class TXMLOsobaTyp_ : public TXMLNode {
public:
    QEL_XML_CHILD(IdOsoby, TXMLIdOsobyTyp_, "IdOsoby")
    QEL_XML_TEXT_CHILD(Imie, "Imie")
    QEL_XML_TEXT_CHILD(ImieDrugie, "ImieDrugie")
    QEL_XML_LIST(Nazwisko, TXMLNazwiskoTyp_List, FNazwisko)
    QEL_XML_CHILD(Adres, TXMLAdresTyp_, "Adres")
    QEL_XML_CHILD(Kontakt, TXMLKontaktTyp_, "Kontakt")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdOsobyTyp_>("IdOsoby");
        RegisterChildNode<TXMLNazwiskoTyp_>("Nazwisko");
        RegisterChildNode<TXMLAdresTyp_>("Adres");
        RegisterChildNode<TXMLKontaktTyp_>("Kontakt");
        FNazwisko = CreateCollection<TXMLNazwiskoTyp_List>("Nazwisko");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLNazwiskoTyp_List* FNazwisko = nullptr;
};
using IXMLOsobaTyp_ = TXMLOsobaTyp_;

// "Instytucja"
class TXMLInstytucjaTyp_ : public TXMLNode {
public:
    QEL_XML_CHILD(IdInstytucji, TXMLIdInstytucjiTyp_, "IdInstytucji")
    QEL_XML_TEXT_CHILD(NazwaInstytucji, "NazwaInstytucji")
    QEL_XML_CHILD(Adres, TXMLAdresTyp_, "Adres")
    QEL_XML_CHILD(Kontakt, TXMLKontaktTyp_, "Kontakt")
    QEL_XML_CHILD(Jednostka, TXMLJednostkaTyp_, "Jednostka")
    QEL_XML_CHILD(Pracownik, TXMLPracownikTyp_, "Pracownik")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdInstytucjiTyp_>("IdInstytucji");
        RegisterChildNode<TXMLAdresTyp_>("Adres");
        RegisterChildNode<TXMLKontaktTyp_>("Kontakt");
        RegisterChildNode<TXMLJednostkaTyp_>("Jednostka");
        RegisterChildNode<TXMLPracownikTyp_>("Pracownik");
        TXMLNode::AfterConstruction();
    }
};
using IXMLInstytucjaTyp_ = TXMLInstytucjaTyp_;

// "Podmiot": a party, as an institution or a person (the binding holds
// whichever is reached, or both).
class TXMLPodmiotTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(TypPodmiotu, "typPodmiotu")
    QEL_XML_CHILD(Instytucja, TXMLInstytucjaTyp_, "Instytucja")
    QEL_XML_CHILD(Osoba, TXMLOsobaTyp_, "Osoba")
    void AfterConstruction() override {
        RegisterChildNode<TXMLInstytucjaTyp_>("Instytucja");
        RegisterChildNode<TXMLOsobaTyp_>("Osoba");
        TXMLNode::AfterConstruction();
    }
};
using IXMLPodmiotTyp_ = TXMLPodmiotTyp_;

// ---------------------------------------------------------------- document description

// "Data"
class TXMLDataTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(TypDaty, "typDaty")
    QEL_XML_TEXT(TypDatyUzupelnienie, "typDatyUzupelnienie")
    QEL_XML_TEXT_CHILD(Czas, "Czas")
    QEL_XML_TEXT_CHILD(Od, "Od")
    QEL_XML_TEXT_CHILD(Do, "Do")
};
using IXMLDataTyp_ = TXMLDataTyp_;
class TXMLDataTyp_List : public TXMLBindingList<TXMLDataTyp_> {};
using IXMLDataTyp_List = TXMLDataTyp_List;

// "Identyfikator"
class TXMLIdentyfikatorTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(TypIdentyfikatora, "typIdentyfikatora")
    QEL_XML_TEXT_CHILD(Wartosc, "Wartosc")
    QEL_XML_CHILD(Podmiot, TXMLPodmiotTyp_, "Podmiot")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPodmiotTyp_>("Podmiot");
        TXMLNode::AfterConstruction();
    }
};
using IXMLIdentyfikatorTyp_ = TXMLIdentyfikatorTyp_;
class TXMLIdentyfikatorTyp_List : public TXMLBindingList<TXMLIdentyfikatorTyp_> {};
using IXMLIdentyfikatorTyp_List = TXMLIdentyfikatorTyp_List;

// "Dostep"
class TXMLDostepTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(Dostepnosc, "Dostepnosc")
    QEL_XML_TEXT_CHILD(Uwagi, "Uwagi")
    QEL_XML_CHILD(Data, TXMLDataTyp_, "Data")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDataTyp_>("Data");
        TXMLNode::AfterConstruction();
    }
};
using IXMLDostepTyp_ = TXMLDostepTyp_;
class TXMLDostepTyp_List : public TXMLBindingList<TXMLDostepTyp_> {};
using IXMLDostepTyp_List = TXMLDostepTyp_List;

// "Grupowanie"
class TXMLGrupowanieTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(TypGrupowania, "typGrupowania")
    QEL_XML_TEXT_CHILD(KodGrupowania, "KodGrupowania")
    QEL_XML_TEXT_CHILD(OpisKoduGrupowania, "OpisKoduGrupowania")
};
using IXMLGrupowanieTyp_ = TXMLGrupowanieTyp_;
class TXMLGrupowanieTyp_List : public TXMLBindingList<TXMLGrupowanieTyp_> {};
using IXMLGrupowanieTyp_List = TXMLGrupowanieTyp_List;

// "Status"
class TXMLStatusTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(RodzajStatusu, "RodzajStatusu")
    QEL_XML_TEXT_CHILD(WersjaStatusu, "WersjaStatusu")
    QEL_XML_TEXT_CHILD(OpisWersji, "OpisWersji")
};
using IXMLStatusTyp_ = TXMLStatusTyp_;
class TXMLStatusTyp_List : public TXMLBindingList<TXMLStatusTyp_> {};
using IXMLStatusTyp_List = TXMLStatusTyp_List;

// "RodzajDokumentu"
class TXMLRodzajDokumentuTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(Kategoria, "Kategoria")
    QEL_XML_TEXT_CHILD(RodzajKategorii, "RodzajKategorii")
};
using IXMLRodzajDokumentuTyp_ = TXMLRodzajDokumentuTyp_;
class TXMLRodzajDokumentuTyp_List : public TXMLBindingList<TXMLRodzajDokumentuTyp_> {};
using IXMLRodzajDokumentuTyp_List = TXMLRodzajDokumentuTyp_List;

// "Relacja": its "Identyfikator" is a single child.
class TXMLRelacjaTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(TypInnejRelacji, "typInnejRelacji")
    QEL_XML_CHILD(Identyfikator, TXMLIdentyfikatorTyp_, "Identyfikator")
    QEL_XML_TEXT_CHILD(RodzajRelacji, "RodzajRelacji")
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentyfikatorTyp_>("Identyfikator");
        TXMLNode::AfterConstruction();
    }
};
using IXMLRelacjaTyp_ = TXMLRelacjaTyp_;
class TXMLRelacjaTyp_List : public TXMLBindingList<TXMLRelacjaTyp_> {};
using IXMLRelacjaTyp_List = TXMLRelacjaTyp_List;

// "Jezyk": the code in an attribute, any text of its own through the node.
class TXMLJezykTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT(KodJezyka, "kodJezyka")
};
using IXMLJezykTyp_ = TXMLJezykTyp_;
class TXMLJezykTyp_List : public TXMLBindingList<TXMLJezykTyp_> {};
using IXMLJezykTyp_List = TXMLJezykTyp_List;

// "Kwalifikacja"
class TXMLKwalifikacjaTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(KategoriaArchiwalna, "KategoriaArchiwalna")
    QEL_XML_TEXT_CHILD(DataNadania, "DataNadania")
    QEL_XML_CHILD(Podmiot, TXMLPodmiotTyp_, "Podmiot")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPodmiotTyp_>("Podmiot");
        TXMLNode::AfterConstruction();
    }
};
using IXMLKwalifikacjaTyp_ = TXMLKwalifikacjaTyp_;
class TXMLKwalifikacjaTyp_List : public TXMLBindingList<TXMLKwalifikacjaTyp_> {};
using IXMLKwalifikacjaTyp_List = TXMLKwalifikacjaTyp_List;

// "OpisDokumentu": every child repeats. Its own repeated text children are
// also named "OpisDokumentu"; the list sees this element's children only.
class TXMLOpisDokumentuTyp_str : public TXMLNode {
public:
    QEL_XML_LIST(CID, TXMLCIDTypList, FCID)
    QEL_XML_LIST(Data, TXMLDataTyp_List, FData)
    QEL_XML_LIST(Identyfikator, TXMLIdentyfikatorTyp_List, FIdentyfikator)
    QEL_XML_LIST(Dostep, TXMLDostepTyp_List, FDostep)
    QEL_XML_LIST(Grupowanie, TXMLGrupowanieTyp_List, FGrupowanie)
    QEL_XML_LIST(Status, TXMLStatusTyp_List, FStatus)
    QEL_XML_LIST(RodzajDokumentu, TXMLRodzajDokumentuTyp_List, FRodzajDokumentu)
    QEL_XML_LIST(Relacja, TXMLRelacjaTyp_List, FRelacja)
    QEL_XML_LIST(Jezyk, TXMLJezykTyp_List, FJezyk)
    QEL_XML_LIST(Kwalifikacja, TXMLKwalifikacjaTyp_List, FKwalifikacja)
    QEL_XML_LIST(OpisDokumentu, TXMLString_List, FOpisDokumentu)
    QEL_XML_LIST(Uprawnienia, TXMLString_List, FUprawnienia)
    void AfterConstruction() override {
        RegisterChildNode<TXMLDataTyp_>("Data");
        RegisterChildNode<TXMLIdentyfikatorTyp_>("Identyfikator");
        RegisterChildNode<TXMLDostepTyp_>("Dostep");
        RegisterChildNode<TXMLGrupowanieTyp_>("Grupowanie");
        RegisterChildNode<TXMLStatusTyp_>("Status");
        RegisterChildNode<TXMLRodzajDokumentuTyp_>("RodzajDokumentu");
        RegisterChildNode<TXMLRelacjaTyp_>("Relacja");
        RegisterChildNode<TXMLJezykTyp_>("Jezyk");
        RegisterChildNode<TXMLKwalifikacjaTyp_>("Kwalifikacja");
        FCID = CreateCollection<TXMLCIDTypList>("CID");
        FData = CreateCollection<TXMLDataTyp_List>("Data");
        FIdentyfikator = CreateCollection<TXMLIdentyfikatorTyp_List>("Identyfikator");
        FDostep = CreateCollection<TXMLDostepTyp_List>("Dostep");
        FGrupowanie = CreateCollection<TXMLGrupowanieTyp_List>("Grupowanie");
        FStatus = CreateCollection<TXMLStatusTyp_List>("Status");
        FRodzajDokumentu = CreateCollection<TXMLRodzajDokumentuTyp_List>("RodzajDokumentu");
        FRelacja = CreateCollection<TXMLRelacjaTyp_List>("Relacja");
        FJezyk = CreateCollection<TXMLJezykTyp_List>("Jezyk");
        FKwalifikacja = CreateCollection<TXMLKwalifikacjaTyp_List>("Kwalifikacja");
        FOpisDokumentu = CreateCollection<TXMLString_List>("OpisDokumentu");
        FUprawnienia = CreateCollection<TXMLString_List>("Uprawnienia");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLCIDTypList* FCID = nullptr;
    TXMLDataTyp_List* FData = nullptr;
    TXMLIdentyfikatorTyp_List* FIdentyfikator = nullptr;
    TXMLDostepTyp_List* FDostep = nullptr;
    TXMLGrupowanieTyp_List* FGrupowanie = nullptr;
    TXMLStatusTyp_List* FStatus = nullptr;
    TXMLRodzajDokumentuTyp_List* FRodzajDokumentu = nullptr;
    TXMLRelacjaTyp_List* FRelacja = nullptr;
    TXMLJezykTyp_List* FJezyk = nullptr;
    TXMLKwalifikacjaTyp_List* FKwalifikacja = nullptr;
    TXMLString_List* FOpisDokumentu = nullptr;
    TXMLString_List* FUprawnienia = nullptr;
};
using IXMLOpisDokumentuTyp_str = TXMLOpisDokumentuTyp_str;

// ---------------------------------------------------------------- document data

// "Naglowek"
class TXMLNaglowekTyp_str : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(NazwaDokumentu, "NazwaDokumentu")
    QEL_XML_LIST(Identyfikator, TXMLIdentyfikatorTyp_List, FIdentyfikator)
    void AfterConstruction() override {
        RegisterChildNode<TXMLIdentyfikatorTyp_>("Identyfikator");
        FIdentyfikator = CreateCollection<TXMLIdentyfikatorTyp_List>("Identyfikator");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLIdentyfikatorTyp_List* FIdentyfikator = nullptr;
};
using IXMLNaglowekTyp_str = TXMLNaglowekTyp_str;

// "Tworca": one creator of the document.
class TXMLTworcaTyp_ : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(Funkcja, "Funkcja")
    QEL_XML_CHILD(Podmiot, TXMLPodmiotTyp_, "Podmiot")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPodmiotTyp_>("Podmiot");
        TXMLNode::AfterConstruction();
    }
};
using IXMLTworcaTyp_ = TXMLTworcaTyp_;

// "Adresaci": the addressees; the element is the list of its "Podmiot" items.
class TXMLAdresaciTyp_str : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPodmiotTyp_)
    void AfterConstruction() override {
        SetItem<TXMLPodmiotTyp_>("Podmiot");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLAdresaciTyp_str = TXMLAdresaciTyp_str;

// "Tworcy": the creators, "Tworca" items.
class TXMLTworcyTyp_ : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLTworcaTyp_)
    void AfterConstruction() override {
        SetItem<TXMLTworcaTyp_>("Tworca");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLTworcyTyp_ = TXMLTworcyTyp_;

// "Nadawcy": the senders, "Podmiot" items.
class TXMLNadawcyTyp_str : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLPodmiotTyp_)
    void AfterConstruction() override {
        SetItem<TXMLPodmiotTyp_>("Podmiot");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLNadawcyTyp_str = TXMLNadawcyTyp_str;

// "DaneDokumentu"
class TXMLDaneDokumentuTyp_str : public TXMLNode {
public:
    QEL_XML_CHILD(Naglowek, TXMLNaglowekTyp_str, "Naglowek")
    QEL_XML_CHILD(Data, TXMLDataTyp_, "Data")
    QEL_XML_CHILD(Adresaci, TXMLAdresaciTyp_str, "Adresaci")
    QEL_XML_CHILD(Tworcy, TXMLTworcyTyp_, "Tworcy")
    QEL_XML_CHILD(Nadawcy, TXMLNadawcyTyp_str, "Nadawcy")
    void AfterConstruction() override {
        RegisterChildNode<TXMLNaglowekTyp_str>("Naglowek");
        RegisterChildNode<TXMLDataTyp_>("Data");
        RegisterChildNode<TXMLAdresaciTyp_str>("Adresaci");
        RegisterChildNode<TXMLTworcyTyp_>("Tworcy");
        RegisterChildNode<TXMLNadawcyTyp_str>("Nadawcy");
        TXMLNode::AfterConstruction();
    }
};
using IXMLDaneDokumentuTyp_str = TXMLDaneDokumentuTyp_str;

} // namespace qel::kedu
