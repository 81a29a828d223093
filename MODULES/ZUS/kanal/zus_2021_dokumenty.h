/*
 * Declares plain data records for the channel's messages, and each record describes itself through
 * a Pola template that hands its members to a visitor one by one. The name given to the visitor is
 * the C++ member name, and NazwaXmlPola turns it into the XML name where the two differ. A session
 * runs through the operations: zalogujPodpisem returns IdSesji, the later requests carry it, and
 * usunSesje takes it last. Results come back in a Rezultat member beside the operation's own data.
 * The three sprawdz operations differ in the name of one list, so a local macro generates them.
 */
#pragma once
// The records and operations of the ZUS channel's login, session, numbering,
// validation, sending, document retrieval and annulment, and the payers of
// an insured person. Included through zus_2021.h.
#include "zus_2021_typy.h"

#include <memory>
#include <string>
#include <vector>

namespace qel::zus {

// ---- Records of the messages -------------------------------------------------

struct docTypeRef_KEDU {
    QEL_ZUS_TYP(docTypeRef_KEDU);
    // The type is written with zus:: because the member has the same name. Unqualified, KEDU would
    // change its meaning inside the class, which the language forbids. The same holds wherever a
    // member here is named after its own type.
    zus::KEDU KEDU;   // the whole KEDU document as text
    template <class V> void Pola(V& v) { v.Pole("KEDU", KEDU); }
};
struct docTypeRef_KEDU2 {
    QEL_ZUS_TYP(docTypeRef_KEDU2);
    // The field is still called KEDU although its type is KEDU2, so both variants show a visitor
    // the same field name. Validation and sending reach this variant through docTypeRef_Dokument2,
    // while the number-assigning pairs and pobierzDokument use docTypeRef_KEDU. The two are
    // distinct C++ types and do not convert into each other by themselves.
    zus::KEDU2 KEDU;
    template <class V> void Pola(V& v) { v.Pole("KEDU", KEDU); }
};
struct docTypeRef_Dokument {
    QEL_ZUS_TYP(docTypeRef_Dokument);
    // Passed to Atrybut instead of Pole, which is how a visitor can tell an XML attribute from a
    // child element. Listing it with Pole would change the shape of the message.
    Opcjonalne<zus::Inne> NrRef;   // attribute
    std::unique_ptr<docTypeRef_KEDU> KEDU;
    template <class V> void Pola(V& v) { v.Atrybut("NrRef", NrRef); v.Pole("KEDU", KEDU); }
};
struct docTypeRef_Dokument2 {
    QEL_ZUS_TYP(docTypeRef_Dokument2);
    Opcjonalne<zus::Inne> NrRef;   // attribute
    // The record owns its document. The pointer is null until it is set and cannot be copied, so
    // lists of these records are filled by constructing in place or by moving.
    std::unique_ptr<docTypeRef_KEDU2> KEDU;
    template <class V> void Pola(V& v) { v.Atrybut("NrRef", NrRef); v.Pole("KEDU", KEDU); }
};
using docTypeRef_ListaDokumentow = std::vector<docTypeRef_Dokument2>;
struct docTypeRef_ParaDokumentowZla {
    QEL_ZUS_TYP(docTypeRef_ParaDokumentowZla);
    Opcjonalne<zus::Inne> NrRef;   // attribute
    // Original and copy are separate documents, each with a NrRef of its own besides the one on
    // the pair. Neither pointer is optional in the type, but both start as null, so a caller has
    // to create both before sending.
    std::unique_ptr<docTypeRef_Dokument> Oryginal;
    std::unique_ptr<docTypeRef_Dokument> Kopia;
    template <class V> void Pola(V& v) { v.Atrybut("NrRef", NrRef); v.Pole("Oryginal", Oryginal); v.Pole("Kopia", Kopia); }
};
struct docTypeRef_kmdk_RezultatWysylkiPakietu {
    QEL_ZUS_TYP(docTypeRef_kmdk_RezultatWysylkiPakietu);
    // A list of plain strings, unlike the single optional attribute on a document, so the result
    // of one package can refer to several documents.
    std::vector<std::string> NrRef;
    RezultatWalidacjiEnumeracja Wynik{};
    // Separate from Blad, and both are optional: the record does not tie either of them to a value
    // of Wynik. Code reading a result should test each one before use.
    Opcjonalne<std::vector<docTypeRef_UPP2>> UtworzoneUPP;
    Opcjonalne<std::unique_ptr<docTypeRef_Rezultat2>> Blad;
    template <class V> void Pola(V& v) { v.Pole("NrRef", NrRef); v.Pole("Wynik", Wynik); v.Pole("UtworzoneUPP", UtworzoneUPP); v.Pole("Blad", Blad); }
};
struct Dokument {
    QEL_ZUS_TYP(Dokument);
    // This Dokument holds nothing but an identifier. Members named Dokument in later records have
    // other types: docTypeRef_Dokument2 in walidujDokumenty2, a list of those in wyslijDokumenty2
    // and docTypeRef_KEDU in pobierzDokumentResponse2.
    std::string idDokumentu;
    template <class V> void Pola(V& v) { v.Pole("idDokumentu", idDokumentu); }
};
struct KolekcjaPaczekDokumentowZla {
    QEL_ZUS_TYP(KolekcjaPaczekDokumentowZla);
    std::unique_ptr<zus::Dokument> Oryginal;
    std::unique_ptr<zus::Dokument> Kopia;
    // The same record travels in the request and in the response of pobierzSeriaNumerZla. The
    // field is a plain string and not Opcjonalne, so a request has no way to mark it as absent;
    // until it is filled it is the empty string.
    std::string SeriaNumer;
    template <class V> void Pola(V& v) { v.Pole("Oryginal", Oryginal); v.Pole("Kopia", Kopia); v.Pole("SeriaNumer", SeriaNumer); }
};
struct Kom_PobierzSeriaNumerZla_We {
    QEL_ZUS_TYP(Kom_PobierzSeriaNumerZla_We);
    std::vector<zus::KolekcjaPaczekDokumentowZla> KolekcjaPaczekDokumentowZla;
    // Starts with a small letter and is a plain string, while the other requests have IdSesji of
    // type zus::ID. No entry in kNazwyPol renames it, so this spelling is also the XML name and
    // must not be brought into line with the others.
    std::string idSesji;
    template <class V> void Pola(V& v) { v.Pole("KolekcjaPaczekDokumentowZla", KolekcjaPaczekDokumentowZla); v.Pole("idSesji", idSesji); }
};
struct Kom_PobierzSeriaNumerZla_Wy {
    QEL_ZUS_TYP(Kom_PobierzSeriaNumerZla_Wy);
    std::vector<zus::KolekcjaPaczekDokumentowZla> KolekcjaPaczekDokumentowZla;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::string idSesji;
    template <class V> void Pola(V& v)
    {
        v.Pole("KolekcjaPaczekDokumentowZla", KolekcjaPaczekDokumentowZla); v.Pole("Rezultat", Rezultat); v.Pole("idSesji", idSesji);
    }
};
struct docTypeRef_WeryfikacjaAkcjiZla {
    QEL_ZUS_TYP(docTypeRef_WeryfikacjaAkcjiZla);
    std::unique_ptr<docTypeRef_SeriaNumerZla2> SeriaNumerZla;
    // Starts as false, so an answer that was never filled in reads as a refusal. The value alone
    // does not tell a missing answer from a negative one.
    bool DopuszczalnaAkcja = false;
    template <class V> void Pola(V& v) { v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("DopuszczalnaAkcja", DopuszczalnaAkcja); }
};
struct docTypeRef_Przyczyny {
    QEL_ZUS_TYP(docTypeRef_Przyczyny);
    std::string Kod;
    std::string Nazwa;
    std::string Opis;
    template <class V> void Pola(V& v) { v.Pole("Kod", Kod); v.Pole("Nazwa", Nazwa); v.Pole("Opis", Opis); }
};
struct docTypeRef_NotyfikujAnulowanieZlaIn {
    QEL_ZUS_TYP(docTypeRef_NotyfikujAnulowanieZlaIn);
    // A list, so one notification can cover several certificates. The two texts below it occur
    // once and apply to the whole list.
    std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    std::string MiejsceWykonywaniaZawodu;
    std::string DodatkoweInformacje;
    template <class V> void Pola(V& v)
    {
        v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("MiejsceWykonywaniaZawodu", MiejsceWykonywaniaZawodu);
        v.Pole("DodatkoweInformacje", DodatkoweInformacje);
    }
};
struct docTypeRef_WynikNotyfikacjiPlatnik {
    QEL_ZUS_TYP(docTypeRef_WynikNotyfikacjiPlatnik);
    std::string PlatnikStatusWysylki;
    // Up to three identifiers may describe the payer and each is optional, so a reader has to
    // check which is present. The spelling Nip matters: docTypeRef_Platnik_Ubezpieczonego writes
    // NIP, and each name reaches the XML as it stands.
    Opcjonalne<std::string> Nip;
    Opcjonalne<std::string> Pesel;
    Opcjonalne<std::string> Paszport;
    template <class V> void Pola(V& v)
    {
        v.Pole("PlatnikStatusWysylki", PlatnikStatusWysylki); v.Pole("Nip", Nip); v.Pole("Pesel", Pesel); v.Pole("Paszport", Paszport);
    }
};
struct docTypeRef_Platnik_Ubezpieczonego {
    QEL_ZUS_TYP(docTypeRef_Platnik_Ubezpieczonego);
    // Three states are possible here: true, false and not given. ProfilPUE at the end of the
    // record is a bare bool and has two, with false as its starting value.
    Opcjonalne<bool> PlatnikIstnieje;
    Opcjonalne<std::string> Nazwa;
    Opcjonalne<std::string> Imie;
    Opcjonalne<std::string> Nazwisko;
    Opcjonalne<std::string> NIP;
    // Uses the text type Pesel22, whose XML type name in the registration table is Pesel2. The
    // Pesel of docTypeRef_WynikNotyfikacjiPlatnik is a plain string, so the two fields are not of
    // one type despite their name.
    Opcjonalne<zus::Pesel22> Pesel;
    Opcjonalne<std::string> SeriaNumerPaszportu;
    bool ProfilPUE = false;
    template <class V> void Pola(V& v)
    {
        v.Pole("PlatnikIstnieje", PlatnikIstnieje); v.Pole("Nazwa", Nazwa); v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko);
        v.Pole("NIP", NIP); v.Pole("Pesel", Pesel); v.Pole("SeriaNumerPaszportu", SeriaNumerPaszportu); v.Pole("ProfilPUE", ProfilPUE);
    }
};

// ---- Requests and responses --------------------------------------------------
// For each operation: the carrier (operation and "2", operation "Response2")
// that holds the fields, and the element class of the plain name, which the
// port takes and returns.

struct pobierzOswiadczenie2 {
    // The request has no fields, yet Pola must exist so that generic code can visit it like the
    // others. The parameter stays unnamed because the body does not use it.
    QEL_ZUS_TYP(pobierzOswiadczenie2);
    template <class V> void Pola(V&) {}
};
// Each operation declared this way also needs an OPERACJA row in kTypy, which registers the
// carrier and the plain name for both request and response, and an entry in kOperacje. Nothing at
// compile time links these lists to the declarations.
QEL_ZUS_ELEMENT(pobierzOswiadczenie)
struct pobierzOswiadczenieResponse2 {
    QEL_ZUS_TYP(pobierzOswiadczenieResponse2);
    std::string Oswiadczenie;
    template <class V> void Pola(V& v) { v.Pole("Oswiadczenie", Oswiadczenie); }
};
QEL_ZUS_ELEMENT(pobierzOswiadczenieResponse)

struct zalogujPodpisem2 {
    QEL_ZUS_TYP(zalogujPodpisem2);
    // Login is a two-step exchange: pobierzOswiadczenie supplies the text, and its signed form
    // goes here. This request therefore has no IdSesji; it is the call that yields one.
    std::string PodpisaneOswiadczenie;
    // The braces give the enumeration its zero value instead of an indeterminate one. A caller who
    // forgets to choose therefore sends a definite method; position 0 in the literal table is
    // certyfikat and position 1 is ePuap.
    zus::MetodaUwierzytelnienia MetodaWeryfikacji{};
    Opcjonalne<std::string> NumerPrawaWykonywaniaZawodu;
    template <class V> void Pola(V& v)
    {
        v.Pole("PodpisaneOswiadczenie", PodpisaneOswiadczenie); v.Pole("MetodaWeryfikacji", MetodaWeryfikacji);
        v.Pole("NumerPrawaWykonywaniaZawodu", NumerPrawaWykonywaniaZawodu);
    }
};
QEL_ZUS_ELEMENT(zalogujPodpisem)
struct zalogujPodpisemResponse2 {
    QEL_ZUS_TYP(zalogujPodpisemResponse2);
    // Returned as a plain string, while most requests take zus::ID. It belongs with Rezultat:
    // check the result first, because a string that was never filled is merely empty and looks
    // like any other value.
    std::string IdSesji;
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(zalogujPodpisemResponse)

struct pobierzUprawnieniaNaDzien2 {
    QEL_ZUS_TYP(pobierzUprawnieniaNaDzien2);
    zus::ID IdSesji;
    // Inside this record the name Data means the member, whose type is XsdDate. Other requests use
    // the text type zus::Data for their dates, so a value cannot be assumed to pass from one to
    // the other unchanged.
    Opcjonalne<XsdDate> Data;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Data", Data); }
};
QEL_ZUS_ELEMENT(pobierzUprawnieniaNaDzien)
struct pobierzUprawnieniaNaDzienResponse2 {
    QEL_ZUS_TYP(pobierzUprawnieniaNaDzienResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    // Optional, so a response may carry a Rezultat and no answer. Treat absence as unknown and not
    // as false.
    Opcjonalne<bool> MozliwoscWystawianiaZaswiadczenia;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("MozliwoscWystawianiaZaswiadczenia", MozliwoscWystawianiaZaswiadczenia);
    }
};
QEL_ZUS_ELEMENT(pobierzUprawnieniaNaDzienResponse)

struct usunSesje2 {
    QEL_ZUS_TYP(usunSesje2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(usunSesje)
struct usunSesjeResponse2 {
    QEL_ZUS_TYP(usunSesjeResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(usunSesjeResponse)

struct pobierzIdentyfikatorDokumentu2 {
    QEL_ZUS_TYP(pobierzIdentyfikatorDokumentu2);
    zus::ID IdSesji;
    // A Decimal, not an integer type, and the record sets no range; the caller is responsible for
    // a sensible count. The identifiers come back in the optional list IdDokumentu.
    Decimal IloscIdentyfikatorow;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("IloscIdentyfikatorow", IloscIdentyfikatorow); }
};
QEL_ZUS_ELEMENT(pobierzIdentyfikatorDokumentu)
struct pobierzIdentyfikatorDokumentuResponse2 {
    QEL_ZUS_TYP(pobierzIdentyfikatorDokumentuResponse2);
    Opcjonalne<std::vector<std::string>> IdDokumentu;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("IdDokumentu", IdDokumentu); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzIdentyfikatorDokumentuResponse)

struct pobierzSeriaNumerZla2 {
    QEL_ZUS_TYP(pobierzSeriaNumerZla2);
    // The carrier has no session field of its own because the session travels inside this object.
    // The pointer starts as null, so the caller creates the object first and then fills idSesji
    // and the collections in it.
    std::unique_ptr<Kom_PobierzSeriaNumerZla_We> in_;   // written "in"
    template <class V> void Pola(V& v) { v.Pole("in_", in_); }
};
QEL_ZUS_ELEMENT(pobierzSeriaNumerZla)
struct pobierzSeriaNumerZlaResponse2 {
    QEL_ZUS_TYP(pobierzSeriaNumerZlaResponse2);
    std::unique_ptr<Kom_PobierzSeriaNumerZla_Wy> out_;  // read from "out"
    template <class V> void Pola(V& v) { v.Pole("out_", out_); }
};
QEL_ZUS_ELEMENT(pobierzSeriaNumerZlaResponse)

struct rezerwujSeriaNumerZla2 {
    QEL_ZUS_TYP(rezerwujSeriaNumerZla2);
    zus::ID IdSesji;
    Decimal Liczba;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Liczba", Liczba); }
};
QEL_ZUS_ELEMENT(rezerwujSeriaNumerZla)
struct rezerwujSeriaNumerZlaResponse2 {
    QEL_ZUS_TYP(rezerwujSeriaNumerZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    // Holds the first variant of the number record, the one pobierzUppDlaDokumentu2 and
    // pobierzDokument2 take. The sprawdz requests use docTypeRef_SeriaNumerZla2, so reserved
    // numbers have to be converted for them.
    Opcjonalne<std::vector<docTypeRef_SeriaNumerZla>> SeriaNumerZla;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("SeriaNumerZla", SeriaNumerZla); }
};
QEL_ZUS_ELEMENT(rezerwujSeriaNumerZlaResponse)

struct nadajSeriaNumerZla2 {
    QEL_ZUS_TYP(nadajSeriaNumerZla2);
    zus::ID IdSesji;
    // The pairs go out and come back in the same record type, so the response can return the
    // documents themselves and not just their numbers.
    std::vector<docTypeRef_ParaDokumentowZla> ParaDokumentow;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("ParaDokumentow", ParaDokumentow); }
};
QEL_ZUS_ELEMENT(nadajSeriaNumerZla)
struct nadajSeriaNumerZlaResponse2 {
    QEL_ZUS_TYP(nadajSeriaNumerZlaResponse2);
    std::vector<docTypeRef_ParaDokumentowZla> ParaDokumentow;
    // Two layers to get through: the field may be absent, and the pointer inside is a separate
    // thing that can be null. Rezultat next to it is a bare pointer and needs just the null check.
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji>> RezultatWalidacji;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v)
    {
        v.Pole("ParaDokumentow", ParaDokumentow); v.Pole("RezultatWalidacji", RezultatWalidacji); v.Pole("Rezultat", Rezultat);
    }
};
QEL_ZUS_ELEMENT(nadajSeriaNumerZlaResponse)

struct walidujDokumenty2 {
    QEL_ZUS_TYP(walidujDokumenty2);
    zus::ID IdSesji;
    TrybWystawianiaEnumeracja Tryb{};
    // A list with its own enclosing element. ElementListy gives Dokument as the item name, so two
    // documents become one ListaDokumentow holding two Dokument elements.
    Opcjonalne<docTypeRef_ListaDokumentow> ListaDokumentow;   // items "Dokument"
    // The single-document form of the same request. Both forms are optional and the record accepts
    // both, one or neither, so the choice rests with the caller.
    Opcjonalne<std::unique_ptr<docTypeRef_Dokument2>> Dokument;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Tryb", Tryb); v.Pole("ListaDokumentow", ListaDokumentow); v.Pole("Dokument", Dokument);
    }
};
QEL_ZUS_ELEMENT(walidujDokumenty)
struct walidujDokumentyResponse2 {
    QEL_ZUS_TYP(walidujDokumentyResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); }
};
QEL_ZUS_ELEMENT(walidujDokumentyResponse)

struct wyslijDokumenty2 {
    QEL_ZUS_TYP(wyslijDokumenty2);
    zus::ID IdSesji;
    TrybWystawianiaEnumeracja Tryb{};
    // Has the same C++ type as ListaDokumentow in walidujDokumenty2 but a different wire form.
    // ElementListy returns null for this field, and the documents are repeated directly: three of
    // them give three Dokument elements with no wrapper. The field is not optional, so an empty
    // list is the nearest thing to sending none.
    docTypeRef_ListaDokumentow Dokument;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Tryb", Tryb); v.Pole("Dokument", Dokument); }
};
QEL_ZUS_ELEMENT(wyslijDokumenty)
struct wyslijDokumentyResponse2 {
    QEL_ZUS_TYP(wyslijDokumentyResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    // One entry per package, each with its own Wynik and Blad, apart from the overall Rezultat. A
    // caller has to look at the entries as well to learn what became of the individual documents.
    Opcjonalne<std::vector<docTypeRef_kmdk_RezultatWysylkiPakietu>> RezultatWysylki;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); v.Pole("RezultatWysylki", RezultatWysylki);
    }
};
QEL_ZUS_ELEMENT(wyslijDokumentyResponse)

struct pobierzUppDlaDokumentu2 {
    QEL_ZUS_TYP(pobierzUppDlaDokumentu2);
    zus::ID IdSesji;
    // Starts at the zero value; position 0 in the literal table is ZLA. Set it explicitly for a
    // copy, an annulment or another kind, since an unset field cannot be told from a deliberate
    // ZLA.
    RodzajDokumentuEnumeracja RodzajDokumentu{};
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("RodzajDokumentu", RodzajDokumentu); v.Pole("SeriaNumerZla", SeriaNumerZla); }
};
QEL_ZUS_ELEMENT(pobierzUppDlaDokumentu)
struct pobierzUppDlaDokumentuResponse2 {
    QEL_ZUS_TYP(pobierzUppDlaDokumentuResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_UPP>> UPP;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("UPP", UPP); }
};
QEL_ZUS_ELEMENT(pobierzUppDlaDokumentuResponse)

struct pobierzDokument2 {
    QEL_ZUS_TYP(pobierzDokument2);
    zus::ID IdSesji;
    RodzajDokumentuEnumeracja RodzajDokumentu{};
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    // Declared after the number and visited after it. A visitor that writes as it goes emits the
    // fields in the order of the Pole calls, so that order is part of the message and not a matter
    // of style.
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("RodzajDokumentu", RodzajDokumentu); v.Pole("SeriaNumerZla", SeriaNumerZla);
        v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzDokument)
struct pobierzDokumentResponse2 {
    QEL_ZUS_TYP(pobierzDokumentResponse2);
    Opcjonalne<std::string> WersjaKedu;
    // Named Dokument but holds a docTypeRef_KEDU directly, without the NrRef attribute of
    // docTypeRef_Dokument. WersjaKedu is optional too, so the text may arrive with no version
    // stated.
    Opcjonalne<std::unique_ptr<docTypeRef_KEDU>> Dokument;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("WersjaKedu", WersjaKedu); v.Pole("Dokument", Dokument); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzDokumentResponse)

#define QEL_ZUS_SPRAWDZ(Op, Lista)                                                                             \
    struct Op##2 {                                                                                             \
        QEL_ZUS_TYP(Op##2);                                                                                    \
        zus::ID IdSesji;                                                                                       \
        Opcjonalne<std::vector<docTypeRef_SeriaNumerZla2>> SeriaNumerZla;                                      \
        template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("SeriaNumerZla", SeriaNumerZla); }      \
    };                                                                                                         \
    QEL_ZUS_ELEMENT(Op)                                                                                        \
    struct Op##Response2 {                                                                                     \
        QEL_ZUS_TYP(Op##Response2);                                                                            \
        std::unique_ptr<docTypeRef_Rezultat2> Rezultat;                                                        \
        Opcjonalne<std::vector<docTypeRef_WeryfikacjaAkcjiZla>> Lista;                                         \
        template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole(#Lista, Lista); }                      \
    };                                                                                                         \
    QEL_ZUS_ELEMENT(Op##Response)
QEL_ZUS_SPRAWDZ(sprawdzMozliwoscElektronizacji, MozliwoscElektronizacji)
QEL_ZUS_SPRAWDZ(sprawdzMozliwoscAnulowania, MozliwoscAnulowania)
QEL_ZUS_SPRAWDZ(sprawdzMozliwoscUniewaznienia, MozliwoscUniewaznienia)
#undef QEL_ZUS_SPRAWDZ

struct pobierzSlownikPrzyczynAnulowania2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynAnulowania2);
    zus::ID IdSesji;
    // Optional, and found in this dictionary alone: the request for invalidation reasons below
    // takes a session and no date.
    Opcjonalne<zus::Data> DataObowiazywania;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("DataObowiazywania", DataObowiazywania); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynAnulowania)
struct pobierzSlownikPrzyczynAnulowaniaResponse2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynAnulowaniaResponse2);
    // Both dictionaries return docTypeRef_Przyczyny, so one routine can read either list. The
    // field is named in the singular although it holds many entries.
    Opcjonalne<std::vector<docTypeRef_Przyczyny>> Przyczyna;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Przyczyna", Przyczyna); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynAnulowaniaResponse)

struct pobierzSlownikPrzyczynUniewaznienia2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynUniewaznienia2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynUniewaznienia)
struct pobierzSlownikPrzyczynUniewaznieniaResponse2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynUniewaznieniaResponse2);
    Opcjonalne<std::vector<docTypeRef_Przyczyny>> Przyczyna;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Przyczyna", Przyczyna); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynUniewaznieniaResponse)

struct notyfikujAnulowanieZla2 {
    QEL_ZUS_TYP(notyfikujAnulowanieZla2);
    zus::ID IdSesji;
    // The notification's data sits one level down, and the session stays beside it in the carrier.
    // This differs from pobierzSeriaNumerZla2, where the inner object holds the session.
    std::unique_ptr<docTypeRef_NotyfikujAnulowanieZlaIn> DaneNotyfikacji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("DaneNotyfikacji", DaneNotyfikacji); }
};
QEL_ZUS_ELEMENT(notyfikujAnulowanieZla)
struct notyfikujAnulowanieZlaResponse2 {
    QEL_ZUS_TYP(notyfikujAnulowanieZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::string UbezpieczonyStatusWysylki;
    // A list of records here, while the member of the same name inside each record is a plain
    // status string. There is one text for the insured person and a separate entry for each payer
    // notified.
    std::vector<docTypeRef_WynikNotyfikacjiPlatnik> PlatnikStatusWysylki;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("UbezpieczonyStatusWysylki", UbezpieczonyStatusWysylki);
        v.Pole("PlatnikStatusWysylki", PlatnikStatusWysylki);
    }
};
QEL_ZUS_ELEMENT(notyfikujAnulowanieZlaResponse)

struct pobierzPlatnikowUbezpieczonego2 {
    QEL_ZUS_TYP(pobierzPlatnikowUbezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    // This and the date below may be left out. The insured person is a required pointer that
    // starts as null and must be created before the call.
    Opcjonalne<std::string> MiejsceUbezpieczenia;
    Opcjonalne<zus::Data> DataWystawieniaZla;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Ubezpieczony", Ubezpieczony); v.Pole("MiejsceUbezpieczenia", MiejsceUbezpieczenia);
        v.Pole("DataWystawieniaZla", DataWystawieniaZla);
    }
};
QEL_ZUS_ELEMENT(pobierzPlatnikowUbezpieczonego)
struct pobierzPlatnikowUbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzPlatnikowUbezpieczonegoResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    // An absent list and an empty one are different states of this type, so code that counts
    // payers has to handle both.
    Opcjonalne<std::vector<docTypeRef_Platnik_Ubezpieczonego>> Platnik;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("Platnik", Platnik); }
};
QEL_ZUS_ELEMENT(pobierzPlatnikowUbezpieczonegoResponse)

} // namespace qel::zus
