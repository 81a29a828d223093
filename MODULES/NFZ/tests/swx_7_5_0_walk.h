/*
 * Walks a whole SWX 7.5 message with one function template per binding type, chosen by the
 * pointer's type alone. An overload calls op.Enter with the element's name, hands its fields to op
 * through the QEL_WALK macros, follows single children by calling Walk on their getters and
 * repeated ones through op.Items, and ends with op.Leave. The overload for TXMLKomunikatSwiad7 is
 * the root and leads to all the others. What happens to a field is up to the op, so the shape and
 * order of the message stand here once for each op that is used.
 */
#pragma once
// Visits every accessor of the SWX 7.5 binding, parents before children;
// the same visit writes a report and then checks it read back.
#include "binding_walk_ops.h"
#include "swx_7_5_0.h"

namespace swx75walk {
using namespace qel::swx_7_5_0;

// All overloads are declared before the first definition. Inside a template, ordinary lookup sees
// only what is declared above it, and argument-dependent lookup searches the namespace of the TXML
// types and not this one. A new type therefore needs its line here, or a caller defined above it
// won't find it.
template <class Op> void Walk(TXMLSwiadczeniodawca* e, Op& op);
template <class Op> void Walk(TXMLIdentpacj* e, Op& op);
template <class Op> void Walk(TXMLPacjentstat* e, Op& op);
template <class Op> void Walk(TXMLAdres* e, Op& op);
template <class Op> void Walk(TXMLAdreswpolsce* e, Op& op);
template <class Op> void Walk(TXMLDaneosob* e, Op& op);
template <class Op> void Walk(TXMLNfzmin* e, Op& op);
template <class Op> void Walk(TXMLGmina* e, Op& op);
template <class Op> void Walk(TXMLInstytucja* e, Op& op);
template <class Op> void Walk(TXMLPodmiotfin* e, Op& op);
template <class Op> void Walk(TXMLKarta* e, Op& op);
template <class Op> void Walk(TXMLDecyzja* e, Op& op);
template <class Op> void Walk(TXMLEkuz* e, Op& op);
template <class Op> void Walk(TXMLCertyfikat* e, Op& op);
template <class Op> void Walk(TXMLPoswiadcz* e, Op& op);
template <class Op> void Walk(TXMLDruke* e, Op& op);
template <class Op> void Walk(TXMLDokumue* e, Op& op);
template <class Op> void Walk(TXMLDokuminneupraw* e, Op& op);
template <class Op> void Walk(TXMLKartapolaka* e, Op& op);
template <class Op> void Walk(TXMLDokument* e, Op& op);
template <class Op> void Walk(TXMLUprawnienie7* e, Op& op);
template <class Op> void Walk(TXMLOfnfzmin* e, Op& op);
template <class Op> void Walk(TXMLOfgmina* e, Op& op);
template <class Op> void Walk(TXMLOfinstytucja* e, Op& op);
template <class Op> void Walk(TXMLOfpodmiotfin* e, Op& op);
template <class Op> void Walk(TXMLOfkarta* e, Op& op);
template <class Op> void Walk(TXMLOfdecyzja* e, Op& op);
template <class Op> void Walk(TXMLOfekuz* e, Op& op);
template <class Op> void Walk(TXMLOfcertyfikat* e, Op& op);
template <class Op> void Walk(TXMLOfposwiadcz* e, Op& op);
template <class Op> void Walk(TXMLOfdruke* e, Op& op);
template <class Op> void Walk(TXMLOfdokumue* e, Op& op);
template <class Op> void Walk(TXMLOfdokuminneupraw* e, Op& op);
template <class Op> void Walk(TXMLOfkartapolaka* e, Op& op);
template <class Op> void Walk(TXMLOfrmua* e, Op& op);
template <class Op> void Walk(TXMLOflegubezp* e, Op& op);
template <class Op> void Walk(TXMLOflegem* e, Op& op);
template <class Op> void Walk(TXMLOfzgloszenie* e, Op& op);
template <class Op> void Walk(TXMLOfzaswiadczenie* e, Op& op);
template <class Op> void Walk(TXMLOfinny* e, Op& op);
template <class Op> void Walk(TXMLOfdokumentel* e, Op& op);
template <class Op> void Walk(TXMLOfoswiadczenie* e, Op& op);
template <class Op> void Walk(TXMLOfdokument* e, Op& op);
template <class Op> void Walk(TXMLOkresfinzestswiadcz* e, Op& op);
template <class Op> void Walk(TXMLDokuprdod* e, Op& op);
template <class Op> void Walk(TXMLUprawdodatkowe* e, Op& op);
template <class Op> void Walk(TXMLPacjent7* e, Op& op);
template <class Op> void Walk(TXMLPersonelzlec* e, Op& op);
template <class Op> void Walk(TXMLSwdzlec* e, Op& op);
template <class Op> void Walk(TXMLInstytzlec* e, Op& op);
template <class Op> void Walk(TXMLZlecenie* e, Op& op);
template <class Op> void Walk(TXMLKsiega* e, Op& op);
template <class Op> void Walk(TXMLOcena* e, Op& op);
template <class Op> void Walk(TXMLDysfunkcja* e, Op& op);
template <class Op> void Walk(TXMLOcenapb* e, Op& op);
template <class Op> void Walk(TXMLOcenadzieci* e, Op& op);
template <class Op> void Walk(TXMLRehstac* e, Op& op);
template <class Op> void Walk(TXMLPrzyjecie* e, Op& op);
template <class Op> void Walk(TXMLPrzyczynywsp* e, Op& op);
template <class Op> void Walk(TXMLWypis* e, Op& op);
template <class Op> void Walk(TXMLHospitalizacja* e, Op& op);
template <class Op> void Walk(TXMLZlistyoczek* e, Op& op);
template <class Op> void Walk(TXMLPrzepustka* e, Op& op);
template <class Op> void Walk(TXMLKomorg* e, Op& op);
template <class Op> void Walk(TXMLPersonelreal* e, Op& op);
template <class Op> void Walk(TXMLAutoryzacja* e, Op& op);
template <class Op> void Walk(TXMLPrzyczyna* e, Op& op);
template <class Op> void Walk(TXMLTransport* e, Op& op);
template <class Op> void Walk(TXMLSesja* e, Op& op);
template <class Op> void Walk(TXMLProcedura7* e, Op& op);
template <class Op> void Walk(TXMLRatownictwo* e, Op& op);
template <class Op> void Walk(TXMLWystawionezlecenia* e, Op& op);
template <class Op> void Walk(TXMLPozycjakor* e, Op& op);
template <class Op> void Walk(TXMLSpo* e, Op& op);
template <class Op> void Walk(TXMLOc* e, Op& op);
template <class Op> void Walk(TXMLZgodaplat7* e, Op& op);
template <class Op> void Walk(TXMLChemioterapia* e, Op& op);
template <class Op> void Walk(TXMLDokumentDod* e, Op& op);
template <class Op> void Walk(TXMLDoddok* e, Op& op);
template <class Op> void Walk(TXMLUmiejwyk* e, Op& op);
template <class Op> void Walk(TXMLLek* e, Op& op);
template <class Op> void Walk(TXMLDializa* e, Op& op);
template <class Op> void Walk(TXMLEfektyprogramu* e, Op& op);
template <class Op> void Walk(TXMLOpiekasrod* e, Op& op);
template <class Op> void Walk(TXMLPoz* e, Op& op);
template <class Op> void Walk(TXMLDanepozrozl* e, Op& op);
template <class Op> void Walk(TXMLPozycjarozl7* e, Op& op);
template <class Op> void Walk(TXMLDaneswiadczenia* e, Op& op);
template <class Op> void Walk(TXMLSwiadczenie7* e, Op& op);
template <class Op> void Walk(TXMLDanezestawu* e, Op& op);
template <class Op> void Walk(TXMLZestawswiadczen* e, Op& op);
template <class Op> void Walk(TXMLKomunikatSwiad7* e, Op& op);

// The macros get only the XML name and the accessor's suffix and take e and op from the function
// around them, so the parameters must keep these names. The suffix is the XML name without hyphens
// and colon, with a capital first letter: "typ-id-swd" becomes Typidswd.
template <class Op> void Walk(TXMLSwiadczeniodawca* e, Op& op) {
    op.Enter("swiadczeniodawca");
    QEL_WALK_TEXT("typ-id-swd", Typidswd);
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("id-inst", Idinst);
    // The prefix is part of both names, in the text handed to op and in the accessor, so dropping
    // it would name another field.
    QEL_WALK_TEXT("nfz:info-kontakt", Nfzinfokontakt);
    op.Leave();
}

// A leaf of the walk: no getter is followed. A new field belongs between Enter and Leave, as
// outside them op would count it to the parent element.
template <class Op> void Walk(TXMLIdentpacj* e, Op& op) {
    op.Enter("ident-pacj");
    QEL_WALK_TEXT("typ-osoby", Typosoby);
    QEL_WALK_TEXT("typ-id", Typid);
    QEL_WALK_TEXT("id-osoby", Idosoby);
    QEL_WALK_TEXT("pesel-ue", Peselue);
    op.Leave();
}

template <class Op> void Walk(TXMLPacjentstat* e, Op& op) {
    op.Enter("pacjent-stat");
    // The macro has to fit the accessor's type: plec goes as a number, while dates, here and
    // further down, go as text.
    QEL_WALK_INT("plec", Plec);
    QEL_WALK_TEXT("data-urodz", Dataurodz);
    op.Leave();
}

template <class Op> void Walk(TXMLAdres* e, Op& op) {
    op.Enter("adres");
    QEL_WALK_TEXT("panstwo", Panstwo);
    QEL_WALK_TEXT("kod-pocztowy", Kodpocztowy);
    QEL_WALK_TEXT("miejscowosc", Miejscowosc);
    QEL_WALK_TEXT("ulica", Ulica);
    QEL_WALK_TEXT("nr-domu", Nrdomu);
    QEL_WALK_TEXT("nr-lok", Nrlok);
    QEL_WALK_TEXT("teryt", Teryt);
    op.Leave();
}

// Holds the fields of "adres" except panstwo. The two have separate binding types and overloads,
// so a field common to both has to be added twice.
template <class Op> void Walk(TXMLAdreswpolsce* e, Op& op) {
    op.Enter("adres-w-polsce");
    QEL_WALK_TEXT("kod-pocztowy", Kodpocztowy);
    QEL_WALK_TEXT("miejscowosc", Miejscowosc);
    QEL_WALK_TEXT("ulica", Ulica);
    QEL_WALK_TEXT("nr-domu", Nrdomu);
    QEL_WALK_TEXT("nr-lok", Nrlok);
    QEL_WALK_TEXT("teryt", Teryt);
    op.Leave();
}

template <class Op> void Walk(TXMLDaneosob* e, Op& op) {
    op.Enter("dane-osob");
    QEL_WALK_TEXT("imie", Imie);
    QEL_WALK_TEXT("imie2", Imie2);
    QEL_WALK_TEXT("nazwisko", Nazwisko);
    // Children come after the element's own fields, here and in each overload that has both. The
    // two addresses are both visited, with no choice made between them.
    Walk(e->GetAdres(), op);
    Walk(e->GetAdreswpolsce(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLNfzmin* e, Op& op) {
    op.Enter("nfz-min");
    QEL_WALK_TEXT("kod", Kod);
    op.Leave();
}

template <class Op> void Walk(TXMLGmina* e, Op& op) {
    op.Enter("gmina");
    QEL_WALK_TEXT("teryt", Teryt);
    QEL_WALK_TEXT("organ", Organ);
    op.Leave();
}

template <class Op> void Walk(TXMLInstytucja* e, Op& op) {
    op.Enter("instytucja");
    QEL_WALK_TEXT("kod-inst", Kodinst);
    QEL_WALK_TEXT("akronim-nazwy", Akronimnazwy);
    // Prefixed here, but plain "id-inst-cwu" in "of-instytucja", so this line can't be copied from
    // one to the other.
    QEL_WALK_TEXT("nfz:id-inst-cwu", Nfzidinstcwu);
    op.Leave();
}

// Has no fields of its own. All three children are visited in turn; that a message may use only
// one of them is not decided here.
template <class Op> void Walk(TXMLPodmiotfin* e, Op& op) {
    op.Enter("podmiot-fin");
    Walk(e->GetNfzmin(), op);
    Walk(e->GetGmina(), op);
    Walk(e->GetInstytucja(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLKarta* e, Op& op) {
    op.Enter("karta");
    QEL_WALK_TEXT("numer", Numer);
    op.Leave();
}

// Has a start date only; its counterpart "of-decyzja" also has data-do.
template <class Op> void Walk(TXMLDecyzja* e, Op& op) {
    op.Enter("decyzja");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-od", Dataod);
    op.Leave();
}

template <class Op> void Walk(TXMLEkuz* e, Op& op) {
    op.Enter("ekuz");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLCertyfikat* e, Op& op) {
    op.Enter("certyfikat");
    // The number carries the nfz prefix here, while "of-certyfikat" has a plain "numer-cert". The
    // dates have no prefix in either.
    QEL_WALK_TEXT("nfz:numer-cert", Nfznumercert);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLPoswiadcz* e, Op& op) {
    op.Enter("poswiadcz");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLDruke* e, Op& op) {
    op.Enter("druk-e");
    QEL_WALK_TEXT("rodzaj", Rodzaj);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

// Each element has one getter per kind of document, and the parent holds a list of these elements.
// Two "ekuz" entries therefore take two "dokum-ue" items.
template <class Op> void Walk(TXMLDokumue* e, Op& op) {
    op.Enter("dokum-ue");
    Walk(e->GetEkuz(), op);
    Walk(e->GetCertyfikat(), op);
    Walk(e->GetPoswiadcz(), op);
    Walk(e->GetDruke(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLDokuminneupraw* e, Op& op) {
    op.Enter("dokum-inne-upraw");
    QEL_WALK_TEXT("nazwa", Nazwa);
    QEL_WALK_TEXT("nr-dok", Nrdok);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("podm-wyst", Podmwyst);
    QEL_WALK_TEXT("npwz", Npwz);
    op.Leave();
}

template <class Op> void Walk(TXMLKartapolaka* e, Op& op) {
    op.Enter("karta-polaka");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-waznosci", Datawaznosci);
    op.Leave();
}

template <class Op> void Walk(TXMLDokument* e, Op& op) {
    op.Enter("dokument");
    Walk(e->GetKarta(), op);
    Walk(e->GetDecyzja(), op);
    // op.Items gets the child's name, the list and a function for one item; the loop itself is the
    // op's. The lambda captures op by reference, so the items go to the same op and keep its
    // state. The name given must equal the one that the item's overload enters, as it does in each
    // use in this walk.
    op.Items("dokum-ue", e->GetDokumue(), [&](TXMLDokumue* item) { Walk(item, op); });
    Walk(e->GetDokuminneupraw(), op);
    Walk(e->GetKartapolaka(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLUprawnienie7* e, Op& op) {
    // The 7 belongs to the binding type's name only; the element is entered without it. The same
    // holds for the other types ending in 7.
    op.Enter("uprawnienie");
    QEL_WALK_TEXT("nfz:id-upraw", Nfzidupraw);
    QEL_WALK_TEXT("panstwo", Panstwo);
    QEL_WALK_TEXT("tytul-uprawn", Tytuluprawn);
    Walk(e->GetPodmiotfin(), op);
    Walk(e->GetDokument(), op);
    op.Leave();
}

// Begins the "of-" family, which ends with "of-dokument". The prefix is on the elements and their
// getters but not on the fields: the parent has GetOfnfzmin, yet the field is still Kod.
template <class Op> void Walk(TXMLOfnfzmin* e, Op& op) {
    op.Enter("of-nfz-min");
    QEL_WALK_TEXT("kod", Kod);
    op.Leave();
}

template <class Op> void Walk(TXMLOfgmina* e, Op& op) {
    op.Enter("of-gmina");
    QEL_WALK_TEXT("teryt", Teryt);
    QEL_WALK_TEXT("organ", Organ);
    op.Leave();
}

template <class Op> void Walk(TXMLOfinstytucja* e, Op& op) {
    op.Enter("of-instytucja");
    QEL_WALK_TEXT("kod-inst", Kodinst);
    QEL_WALK_TEXT("akronim-nazwy", Akronimnazwy);
    // No nfz prefix here, unlike in "instytucja", and so the accessor is Idinstcwu.
    QEL_WALK_TEXT("id-inst-cwu", Idinstcwu);
    op.Leave();
}

// The same shape as "podmiot-fin", child for child, but with types of its own, so a change to one
// doesn't reach the other.
template <class Op> void Walk(TXMLOfpodmiotfin* e, Op& op) {
    op.Enter("of-podmiot-fin");
    Walk(e->GetOfnfzmin(), op);
    Walk(e->GetOfgmina(), op);
    Walk(e->GetOfinstytucja(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLOfkarta* e, Op& op) {
    op.Enter("of-karta");
    QEL_WALK_TEXT("numer", Numer);
    op.Leave();
}

template <class Op> void Walk(TXMLOfdecyzja* e, Op& op) {
    op.Enter("of-decyzja");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-od", Dataod);
    // This field is missing from the plain "decyzja".
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLOfekuz* e, Op& op) {
    op.Enter("of-ekuz");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLOfcertyfikat* e, Op& op) {
    op.Enter("of-certyfikat");
    QEL_WALK_TEXT("numer-cert", Numercert);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLOfposwiadcz* e, Op& op) {
    op.Enter("of-poswiadcz");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLOfdruke* e, Op& op) {
    op.Enter("of-druk-e");
    QEL_WALK_TEXT("rodzaj", Rodzaj);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

// Follows "dokum-ue" in the same order of four children, and is likewise a list item of its
// parent.
template <class Op> void Walk(TXMLOfdokumue* e, Op& op) {
    op.Enter("of-dokum-ue");
    Walk(e->GetOfekuz(), op);
    Walk(e->GetOfcertyfikat(), op);
    Walk(e->GetOfposwiadcz(), op);
    Walk(e->GetOfdruke(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLOfdokuminneupraw* e, Op& op) {
    op.Enter("of-dokum-inne-upraw");
    QEL_WALK_TEXT("nazwa", Nazwa);
    QEL_WALK_TEXT("nr-dok", Nrdok);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("podm-wyst", Podmwyst);
    QEL_WALK_TEXT("npwz", Npwz);
    op.Leave();
}

template <class Op> void Walk(TXMLOfkartapolaka* e, Op& op) {
    op.Enter("of-karta-polaka");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-waznosci", Datawaznosci);
    op.Leave();
}

template <class Op> void Walk(TXMLOfrmua* e, Op& op) {
    op.Enter("of-rmua");
    QEL_WALK_TEXT("nip", Nip);
    // Month and year are two text fields, month first. In "nfz:dane-poz-rozl" the year comes
    // first.
    QEL_WALK_TEXT("miesiac", Miesiac);
    QEL_WALK_TEXT("rok", Rok);
    op.Leave();
}

template <class Op> void Walk(TXMLOflegubezp* e, Op& op) {
    op.Enter("of-leg-ubezp");
    QEL_WALK_TEXT("nip", Nip);
    QEL_WALK_TEXT("data-potw", Datapotw);
    op.Leave();
}

template <class Op> void Walk(TXMLOflegem* e, Op& op) {
    op.Enter("of-leg-em");
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    // A text field here. Under "podmiot-fin" the same name is a child element with its own
    // overload, so Walk must not be called for this one.
    QEL_WALK_TEXT("instytucja", Instytucja);
    op.Leave();
}

template <class Op> void Walk(TXMLOfzgloszenie* e, Op& op) {
    op.Enter("of-zgloszenie");
    QEL_WALK_TEXT("nip", Nip);
    QEL_WALK_TEXT("data-zglosz", Datazglosz);
    QEL_WALK_TEXT("data-oplac", Dataoplac);
    // One of several fields called "typ" in this tree. An op that needs to tell them apart has to
    // go by the element entered last.
    QEL_WALK_TEXT("typ", Typ);
    op.Leave();
}

template <class Op> void Walk(TXMLOfzaswiadczenie* e, Op& op) {
    op.Enter("of-zaswiadczenie");
    QEL_WALK_TEXT("nip", Nip);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLOfinny* e, Op& op) {
    op.Enter("of-inny");
    QEL_WALK_TEXT("nazwa", Nazwa);
    QEL_WALK_TEXT("numer", Numer);
    QEL_WALK_TEXT("data-wyst", Datawyst);
    QEL_WALK_TEXT("podmiot", Podmiot);
    op.Leave();
}

template <class Op> void Walk(TXMLOfdokumentel* e, Op& op) {
    op.Enter("of-dokument-el");
    QEL_WALK_TEXT("id", Id);
    QEL_WALK_TEXT("data", Data);
    op.Leave();
}

// Starts with the id and data of "of-dokument-el" and adds two fields. It is a separate type, so
// it repeats them.
template <class Op> void Walk(TXMLOfoswiadczenie* e, Op& op) {
    op.Enter("of-oswiadczenie");
    QEL_WALK_TEXT("id", Id);
    QEL_WALK_TEXT("data", Data);
    QEL_WALK_TEXT("typ-oswiadczenia", Typoswiadczenia);
    QEL_WALK_TEXT("podstawa-uprawnien-do-swiadczen", Podstawauprawniendoswiadczen);
    op.Leave();
}

// The first five children match those of "dokument" in the same order; the eight after them have
// no counterpart there. All are visited one after another.
template <class Op> void Walk(TXMLOfdokument* e, Op& op) {
    op.Enter("of-dokument");
    Walk(e->GetOfkarta(), op);
    Walk(e->GetOfdecyzja(), op);
    // The only repeated child of this element; the others are single getters.
    op.Items("of-dokum-ue", e->GetOfdokumue(), [&](TXMLOfdokumue* item) { Walk(item, op); });
    Walk(e->GetOfdokuminneupraw(), op);
    Walk(e->GetOfkartapolaka(), op);
    Walk(e->GetOfrmua(), op);
    Walk(e->GetOflegubezp(), op);
    Walk(e->GetOflegem(), op);
    Walk(e->GetOfzgloszenie(), op);
    Walk(e->GetOfzaswiadczenie(), op);
    Walk(e->GetOfinny(), op);
    Walk(e->GetOfdokumentel(), op);
    Walk(e->GetOfoswiadczenie(), op);
    op.Leave();
}

// Repeats panstwo and tytul-uprawn from "uprawnienie", adds a number and a date range, and leads
// into the "of-" types where "uprawnienie" leads into the plain ones.
template <class Op> void Walk(TXMLOkresfinzestswiadcz* e, Op& op) {
    op.Enter("okres-fin-zest-swiadcz");
    QEL_WALK_UINT("id-okresu", Idokresu);
    QEL_WALK_TEXT("panstwo", Panstwo);
    QEL_WALK_TEXT("tytul-uprawn", Tytuluprawn);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    Walk(e->GetOfpodmiotfin(), op);
    Walk(e->GetOfdokument(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLDokuprdod* e, Op& op) {
    op.Enter("dok-upr-dod");
    QEL_WALK_TEXT("nazwa", Nazwa);
    QEL_WALK_TEXT("id-dok", Iddok);
    op.Leave();
}

// Despite the similar names these are two levels: the field upraw-dod belongs to this element,
// while "dok-upr-dod" is a single child with its own name and number.
template <class Op> void Walk(TXMLUprawdodatkowe* e, Op& op) {
    op.Enter("upraw-dodatkowe");
    QEL_WALK_TEXT("upraw-dod", Uprawdod);
    Walk(e->GetDokuprdod(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLPacjent7* e, Op& op) {
    op.Enter("pacjent");
    Walk(e->GetIdentpacj(), op);
    Walk(e->GetPacjentstat(), op);
    Walk(e->GetDaneosob(), op);
    // These two children are lists, while the three before them and the one after are single. The
    // order of the calls is the order in which op meets the elements.
    op.Items("uprawnienie", e->GetUprawnienie(), [&](TXMLUprawnienie7* item) { Walk(item, op); });
    op.Items("okres-fin-zest-swiadcz", e->GetOkresfinzestswiadcz(), [&](TXMLOkresfinzestswiadcz* item) { Walk(item, op); });
    Walk(e->GetUprawdodatkowe(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLPersonelzlec* e, Op& op) {
    op.Enter("personel-zlec");
    // A number here and in the two other elements that have it, "personel-real" and
    // "wystawione-zlecenia".
    QEL_WALK_UINT("typ-pers", Typpers);
    QEL_WALK_TEXT("npwz", Npwz);
    op.Leave();
}

template <class Op> void Walk(TXMLSwdzlec* e, Op& op) {
    op.Enter("swd-zlec");
    // Called "typ-id" here, while "swiadczeniodawca" names its field "typ-id-swd"; id-swd is the
    // same in both.
    QEL_WALK_TEXT("typ-id", Typid);
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("id-kom-org", Idkomorg);
    QEL_WALK_TEXT("id-typ-kom-org", Idtypkomorg);
    Walk(e->GetPersonelzlec(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLInstytzlec* e, Op& op) {
    op.Enter("instyt-zlec");
    QEL_WALK_TEXT("nazwa", Nazwa);
    op.Leave();
}

// Visits both kinds of source, "swd-zlec" and "instyt-zlec", without choosing. Only the first
// leads further, to "personel-zlec".
template <class Op> void Walk(TXMLZlecenie* e, Op& op) {
    op.Enter("zlecenie");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("id-zlec", Idzlec);
    QEL_WALK_TEXT("data", Data);
    Walk(e->GetSwdzlec(), op);
    Walk(e->GetInstytzlec(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLKsiega* e, Op& op) {
    op.Enter("ksiega");
    // The year goes as text although the three fields after it go as numbers.
    QEL_WALK_TEXT("rok", Rok);
    QEL_WALK_INT("nr", Nr);
    QEL_WALK_INT("poz", Poz);
    QEL_WALK_INT("nr-dziecka", Nrdziecka);
    op.Leave();
}

template <class Op> void Walk(TXMLOcena* e, Op& op) {
    op.Enter("ocena");
    QEL_WALK_UINT("barthel-adl", Bartheladl);
    QEL_WALK_UINT("asia", Asia);
    QEL_WALK_UINT("gmfcs", Gmfcs);
    op.Leave();
}

template <class Op> void Walk(TXMLDysfunkcja* e, Op& op) {
    op.Enter("dysfunkcja");
    QEL_WALK_TEXT("rodzaj", Rodzaj);
    QEL_WALK_UINT("stopien", Stopien);
    op.Leave();
}

template <class Op> void Walk(TXMLOcenapb* e, Op& op) {
    op.Enter("ocena-pb");
    // The binding object is itself the list of its children, so e goes to op.Items where other
    // overloads pass a getter's result.
    op.Items("dysfunkcja", e, [&](TXMLDysfunkcja* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLOcenadzieci* e, Op& op) {
    op.Enter("ocena-dzieci");
    // The items have the same type and name as in "ocena-pb". Only the element entered above them
    // tells the two lists apart, so the Enter names must not be mixed up.
    op.Items("dysfunkcja", e, [&](TXMLDysfunkcja* item) { Walk(item, op); });
    op.Leave();
}

// Reached only through "przyjecie". Its three assessments are separate children: "ocena" has fixed
// number fields, the other two are lists of "dysfunkcja".
template <class Op> void Walk(TXMLRehstac* e, Op& op) {
    op.Enter("reh-stac");
    QEL_WALK_UINT("uplyw-czas", Uplywczas);
    QEL_WALK_UINT("przyj-wypis", Przyjwypis);
    Walk(e->GetOcena(), op);
    Walk(e->GetOcenapb(), op);
    Walk(e->GetOcenadzieci(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLPrzyjecie* e, Op& op) {
    op.Enter("przyjecie");
    // Goes through the signed macro here and in "wypis", but through the unsigned one in
    // "dane-swiadczenia", where the field has the same name.
    QEL_WALK_INT("tryb", Tryb);
    QEL_WALK_TEXT("data", Data);
    Walk(e->GetRehstac(), op);
    op.Leave();
}

// The name is a plural, yet one element holds one text. Three causes are three of these elements
// in the list of "wypis".
template <class Op> void Walk(TXMLPrzyczynywsp* e, Op& op) {
    op.Enter("przyczyny-wsp");
    QEL_WALK_TEXT("przyczyna-wsp", Przyczynawsp);
    op.Leave();
}

template <class Op> void Walk(TXMLWypis* e, Op& op) {
    op.Enter("wypis");
    QEL_WALK_INT("tryb", Tryb);
    QEL_WALK_TEXT("data", Data);
    QEL_WALK_TEXT("przycz-zgonu", Przyczzgonu);
    QEL_WALK_TEXT("przyczyna-glowna", Przyczynaglowna);
    // e is used both as the element with the fields above and as the list of its "przyczyny-wsp"
    // children.
    op.Items("przyczyny-wsp", e, [&](TXMLPrzyczynywsp* item) { Walk(item, op); });
    op.Leave();
}

// Three single children in a fixed order. For a cause in the discharge, op has entered
// "hospitalizacja", then "wypis", then "przyczyny-wsp", and leaves them in reverse.
template <class Op> void Walk(TXMLHospitalizacja* e, Op& op) {
    op.Enter("hospitalizacja");
    Walk(e->GetKsiega(), op);
    Walk(e->GetPrzyjecie(), op);
    Walk(e->GetWypis(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLZlistyoczek* e, Op& op) {
    op.Enter("z-listy-oczek");
    QEL_WALK_TEXT("data-oczekiw", Dataoczekiw);
    QEL_WALK_TEXT("kod-kateg", Kodkateg);
    QEL_WALK_TEXT("kod-proc", Kodproc);
    // A plain text field, and the same name as the one in "kom-org", though this element does not
    // contain a "kom-org".
    QEL_WALK_TEXT("id-kom-org", Idkomorg);
    op.Leave();
}

template <class Op> void Walk(TXMLPrzepustka* e, Op& op) {
    op.Enter("przepustka");
    QEL_WALK_UINT("nr-przepust", Nrprzepust);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    op.Leave();
}

template <class Op> void Walk(TXMLKomorg* e, Op& op) {
    op.Enter("kom-org");
    QEL_WALK_TEXT("id-kom-org", Idkomorg);
    // Prefixed beside a plain "id-kom-org". In "procedura" both names carry the prefix.
    QEL_WALK_TEXT("nfz:id-tech-kom-org", Nfzidtechkomorg);
    op.Leave();
}

// Used by two parents: "dane-swiadczenia" has one of these, "ratownictwo" a list of them. A field
// added here is visited in both places.
template <class Op> void Walk(TXMLPersonelreal* e, Op& op) {
    op.Enter("personel-real");
    QEL_WALK_UINT("typ-pers", Typpers);
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("wartosc", Wartosc);
    op.Leave();
}

template <class Op> void Walk(TXMLAutoryzacja* e, Op& op) {
    op.Enter("autoryzacja");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("ident", Ident);
    QEL_WALK_TEXT("data", Data);
    op.Leave();
}

// The further causes are three numbered fields, so a fourth would need a new accessor; "wypis"
// solves the same need with a list.
template <class Op> void Walk(TXMLPrzyczyna* e, Op& op) {
    op.Enter("przyczyna");
    QEL_WALK_TEXT("glowna", Glowna);
    QEL_WALK_TEXT("wsp1", Wsp1);
    QEL_WALK_TEXT("wsp2", Wsp2);
    QEL_WALK_TEXT("wsp3", Wsp3);
    op.Leave();
}

template <class Op> void Walk(TXMLTransport* e, Op& op) {
    op.Enter("transport");
    QEL_WALK_TEXT("kod-celu", Kodcelu);
    // A text field here and again in "nfz:dane-poz-rozl"; the two are separate accessors on
    // separate elements.
    QEL_WALK_TEXT("doplata-pacj", Doplatapacj);
    op.Leave();
}

template <class Op> void Walk(TXMLSesja* e, Op& op) {
    // The element has the nfz prefix but its fields don't. The other prefixed elements below
    // follow the same pattern, so the prefix must not be added to their field names.
    op.Enter("nfz:sesja");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_UINT("id-sesji", Idsesji);
    QEL_WALK_TEXT("data-zak", Datazak);
    op.Leave();
}

template <class Op> void Walk(TXMLProcedura7* e, Op& op) {
    op.Enter("procedura");
    QEL_WALK_TEXT("id-proc", Idproc);
    QEL_WALK_TEXT("typ-kodu", Typkodu);
    QEL_WALK_TEXT("kod", Kod);
    // A whole number here, while the "krotnosc" of "nfz:dane-poz-rozl" goes as text; the macros
    // can't be swapped.
    QEL_WALK_UINT("krotnosc", Krotnosc);
    QEL_WALK_TEXT("data-wyk", Datawyk);
    // Unlike its neighbours above, this field and the next carry the prefix themselves.
    QEL_WALK_TEXT("nfz:id-kom-org", Nfzidkomorg);
    QEL_WALK_TEXT("nfz:id-tech-kom-org", Nfzidtechkomorg);
    op.Leave();
}

template <class Op> void Walk(TXMLRatownictwo* e, Op& op) {
    op.Enter("ratownictwo");
    QEL_WALK_TEXT("przyczyna-wyjazdu", Przyczynawyjazdu);
    QEL_WALK_TEXT("nr-powiadomienia", Nrpowiadomienia);
    QEL_WALK_TEXT("kod-zespolu", Kodzespolu);
    QEL_WALK_TEXT("powiadomienie-zdarzenie", Powiadomieniezdarzenie);
    QEL_WALK_TEXT("przekazania-dyspozycji", Przekazaniadyspozycji);
    QEL_WALK_TEXT("wyjazd", Wyjazd);
    QEL_WALK_TEXT("przybycie", Przybycie);
    QEL_WALK_TEXT("tryb-zakonczenia", Trybzakonczenia);
    QEL_WALK_TEXT("zakonczenie-czynnosci", Zakonczenieczynnosci);
    QEL_WALK_TEXT("oddzial-ratunkowy-przek", Oddzialratunkowyprzek);
    QEL_WALK_TEXT("zgon-osoby", Zgonosoby);
    // As in "wypis", the object is at once the element with the fields above and the list of its
    // children.
    op.Items("personel-real", e, [&](TXMLPersonelreal* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLWystawionezlecenia* e, Op& op) {
    op.Enter("wystawione-zlecenia");
    QEL_WALK_TEXT("typ-zlecenia", Typzlecenia);
    QEL_WALK_TEXT("typ-numeracji-zlecenia", Typnumeracjizlecenia);
    QEL_WALK_TEXT("ident", Ident);
    // A text field in this element. In "dane-swiadczenia" the name "przyczyna" is a child element
    // with an overload.
    QEL_WALK_TEXT("przyczyna", Przyczyna);
    QEL_WALK_TEXT("data", Data);
    QEL_WALK_UINT("typ-pers", Typpers);
    QEL_WALK_TEXT("npwz", Npwz);
    op.Leave();
}

// No field or child is visited here, but Enter and Leave still run, so op meets the element
// itself. The cast to void keeps the compiler from warning about the unused e.
template <class Op> void Walk(TXMLPozycjakor* e, Op& op) {
    op.Enter("nfz:pozycja-kor");
    (void)e;
    op.Leave();
}

template <class Op> void Walk(TXMLSpo* e, Op& op) {
    op.Enter("nfz:spo");
    // Distinct from "barthel" in "nfz:opieka-srod" and "barthel-adl" in "ocena": three accessors
    // on three types.
    QEL_WALK_UINT("skala-barthel", Skalabarthel);
    QEL_WALK_UINT("skala-glasgow", Skalaglasgow);
    op.Leave();
}

template <class Op> void Walk(TXMLOc* e, Op& op) {
    op.Enter("nfz:oc");
    QEL_WALK_TEXT("status", Status);
    QEL_WALK_TEXT("nr-pisma", Nrpisma);
    op.Leave();
}

// An item of a list in "nfz:dane-poz-rozl", so the pair of kind and number can occur several times
// for one position.
template <class Op> void Walk(TXMLZgodaplat7* e, Op& op) {
    op.Enter("nfz:zgoda-plat");
    QEL_WALK_UINT("typ-zgody", Typzgody);
    QEL_WALK_TEXT("nr-zgody", Nrzgody);
    op.Leave();
}

// Whole numbers and text alternate here: id-schematu, dzien-podania and liczba-dni use the
// unsigned macro, while masa, powierzchnia and il-subst-cz go as text like the amounts elsewhere.
template <class Op> void Walk(TXMLChemioterapia* e, Op& op) {
    op.Enter("nfz:chemioterapia");
    QEL_WALK_UINT("id-schematu", Idschematu);
    QEL_WALK_TEXT("grupa-subst", Grupasubst);
    QEL_WALK_UINT("dzien-podania", Dzienpodania);
    QEL_WALK_TEXT("typ-param", Typparam);
    QEL_WALK_TEXT("masa", Masa);
    QEL_WALK_TEXT("powierzchnia", Powierzchnia);
    QEL_WALK_TEXT("podane-do-domu", Podanedodomu);
    QEL_WALK_UINT("liczba-dni", Liczbadni);
    QEL_WALK_TEXT("il-subst-cz", Ilsubstcz);
    op.Leave();
}

// Enters "dokument" like the overload for TXMLDokument, but the type and the fields differ. The
// pointer's type picks the right one, and op can tell them apart by the parent, here
// "nfz:dod-dok".
template <class Op> void Walk(TXMLDokumentDod* e, Op& op) {
    op.Enter("dokument");
    QEL_WALK_TEXT("kod-systemu", Kodsystemu);
    QEL_WALK_TEXT("id-dokumentu", Iddokumentu);
    QEL_WALK_UINT("wersja", Wersja);
    op.Leave();
}

template <class Op> void Walk(TXMLDoddok* e, Op& op) {
    op.Enter("nfz:dod-dok");
    // Once more the object is its own list. This element has no fields, so with an empty list op
    // sees only Enter, the Items call and Leave.
    op.Items("dokument", e, [&](TXMLDokumentDod* item) { Walk(item, op); });
    op.Leave();
}

// The same pair of fields as in "procedura", a code and its kind, but on a type of its own.
template <class Op> void Walk(TXMLUmiejwyk* e, Op& op) {
    op.Enter("nfz:umiej-wyk");
    QEL_WALK_TEXT("typ-kodu", Typkodu);
    QEL_WALK_TEXT("kod", Kod);
    op.Leave();
}

template <class Op> void Walk(TXMLLek* e, Op& op) {
    op.Enter("lek");
    QEL_WALK_UINT("id-leku", Idleku);
    QEL_WALK_UINT("jed-miary", Jedmiary);
    QEL_WALK_TEXT("ilosc-leku", Iloscleku);
    op.Leave();
}

template <class Op> void Walk(TXMLDializa* e, Op& op) {
    op.Enter("nfz:dializa");
    QEL_WALK_UINT("pac-typ", Pactyp);
    QEL_WALK_TEXT("wart-hem", Warthem);
    // One "lek" only, and its name has no nfz prefix although its parent has one.
    Walk(e->GetLek(), op);
    op.Leave();
}

// Holds one number; several effects are several of these elements in "nfz:poz".
template <class Op> void Walk(TXMLEfektyprogramu* e, Op& op) {
    op.Enter("nfz:efekty-programu");
    QEL_WALK_UINT("kod-efektu", Kodefektu);
    op.Leave();
}

template <class Op> void Walk(TXMLOpiekasrod* e, Op& op) {
    op.Enter("nfz:opieka-srod");
    QEL_WALK_UINT("barthel", Barthel);
    QEL_WALK_TEXT("zakwalifikowany", Zakwalifikowany);
    QEL_WALK_TEXT("opieka-do", Opiekado);
    op.Leave();
}

template <class Op> void Walk(TXMLPoz* e, Op& op) {
    op.Enter("nfz:poz");
    // The list comes from a getter here and not from e, since this element has a single child
    // beside the repeated one.
    op.Items("nfz:efekty-programu", e->GetNfzefektyprogramu(), [&](TXMLEfektyprogramu* item) { Walk(item, op); });
    Walk(e->GetNfzopiekasrod(), op);
    op.Leave();
}

// The element with the most fields of its own. All go as text except wyroznik, also those that
// hold amounts, such as cena, taryfa and koszt.
template <class Op> void Walk(TXMLDanepozrozl* e, Op& op) {
    op.Enter("nfz:dane-poz-rozl");
    QEL_WALK_TEXT("id-upraw", Idupraw);
    QEL_WALK_TEXT("nr-wersji-grupera", Nrwersjigrupera);
    QEL_WALK_TEXT("prod-jedn", Prodjedn);
    QEL_WALK_TEXT("prod-kontr", Prodkontr);
    QEL_WALK_UINT("wyroznik", Wyroznik);
    QEL_WALK_TEXT("nr-umowy", Nrumowy);
    QEL_WALK_TEXT("rok", Rok);
    QEL_WALK_TEXT("miesiac", Miesiac);
    QEL_WALK_TEXT("swiadcz-ratuj-zycie", Swiadczratujzycie);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    QEL_WALK_TEXT("cena", Cena);
    QEL_WALK_TEXT("waga-pkt", Wagapkt);
    QEL_WALK_TEXT("taryfa", Taryfa);
    QEL_WALK_TEXT("krotn-fakt", Krotnfakt);
    QEL_WALK_TEXT("krotnosc", Krotnosc);
    QEL_WALK_TEXT("specj-rozlicz", Specjrozlicz);
    QEL_WALK_TEXT("lb-jedn-rozlicz", Lbjednrozlicz);
    QEL_WALK_TEXT("doplata-pacj", Doplatapacj);
    QEL_WALK_TEXT("koszt", Koszt);
    Walk(e->GetNfzspo(), op);
    Walk(e->GetNfzoc(), op);
    // The only list among the children here, standing between single ones. Moving it would change
    // the order that op meets.
    op.Items("nfz:zgoda-plat", e->GetNfzzgodaplat(), [&](TXMLZgodaplat7* item) { Walk(item, op); });
    Walk(e->GetNfzchemioterapia(), op);
    Walk(e->GetNfzdoddok(), op);
    Walk(e->GetNfzumiejwyk(), op);
    Walk(e->GetNfzdializa(), op);
    Walk(e->GetNfzpoz(), op);
    op.Leave();
}

// Reached as a list item of "dane-swiadczenia". "nfz:pozycja-kor" is visited before
// "nfz:dane-poz-rozl", so an op that goes by order meets the empty element first.
template <class Op> void Walk(TXMLPozycjarozl7* e, Op& op) {
    op.Enter("nfz:pozycja-rozl");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozlicz", Idpozrozlicz);
    QEL_WALK_UINT("nr-wersji-pr", Nrwersjipr);
    Walk(e->GetNfzpozycjakor(), op);
    Walk(e->GetNfzdanepozrozl(), op);
    op.Leave();
}

// The hub of the service part. Four of its children are lists, "przepustka", "procedura",
// "wystawione-zlecenia" and "nfz:pozycja-rozl", and the single ones stand between them in a fixed
// order.
template <class Op> void Walk(TXMLDaneswiadczenia* e, Op& op) {
    op.Enter("dane-swiadczenia");
    QEL_WALK_TEXT("nfz:nr-wersji-slow-swiad", Nfznrwersjislowswiad);
    QEL_WALK_TEXT("kod-swiad", Kodswiad);
    QEL_WALK_TEXT("podtyp-swiadcz", Podtypswiadcz);
    QEL_WALK_TEXT("data-od", Dataod);
    QEL_WALK_TEXT("data-do", Datado);
    QEL_WALK_UINT("tryb", Tryb);
    QEL_WALK_UINT("dni-lecz", Dnilecz);
    Walk(e->GetZlistyoczek(), op);
    op.Items("przepustka", e->GetPrzepustka(), [&](TXMLPrzepustka* item) { Walk(item, op); });
    Walk(e->GetKomorg(), op);
    // Single here, though "ratownictwo" further down has a list of the same type.
    Walk(e->GetPersonelreal(), op);
    Walk(e->GetAutoryzacja(), op);
    Walk(e->GetPrzyczyna(), op);
    Walk(e->GetTransport(), op);
    Walk(e->GetNfzsesja(), op);
    op.Items("procedura", e->GetProcedura(), [&](TXMLProcedura7* item) { Walk(item, op); });
    Walk(e->GetRatownictwo(), op);
    op.Items("wystawione-zlecenia", e->GetWystawionezlecenia(), [&](TXMLWystawionezlecenia* item) { Walk(item, op); });
    op.Items("nfz:pozycja-rozl", e->GetNfzpozycjarozl(), [&](TXMLPozycjarozl7* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLSwiadczenie7* e, Op& op) {
    op.Enter("swiadczenie");
    QEL_WALK_UINT("id-swiad", Idswiad);
    // Handed to op like any other text. The walk goes on into "dane-swiadczenia" whatever this
    // field holds.
    QEL_WALK_TEXT("usun", Usun);
    Walk(e->GetDaneswiadczenia(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLDanezestawu* e, Op& op) {
    op.Enter("dane-zestawu");
    // Stands both here and in "nfz:dane-poz-rozl", so one message can carry it at two levels.
    QEL_WALK_TEXT("swiadcz-ratuj-zycie", Swiadczratujzycie);
    QEL_WALK_TEXT("nfz:charakter", Nfzcharakter);
    Walk(e->GetPacjent(), op);
    Walk(e->GetZlecenie(), op);
    Walk(e->GetHospitalizacja(), op);
    // The services come last, after the patient, the order and the stay that they share in this
    // set.
    op.Items("swiadczenie", e->GetSwiadczenie(), [&](TXMLSwiadczenie7* item) { Walk(item, op); });
    op.Leave();
}

// Its own fields number and date the set, and the content lies one level down in "dane-zestawu".
// As in "swiadczenie", usun does not stop the descent.
template <class Op> void Walk(TXMLZestawswiadczen* e, Op& op) {
    op.Enter("zestaw-swiadczen");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-zest-swiad", Idzestswiad);
    QEL_WALK_UINT("nr-wersji", Nrwersji);
    QEL_WALK_TEXT("nfz:nr-wersji-rozl", Nfznrwersjirozl);
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("usun", Usun);
    QEL_WALK_TEXT("mom-wprow", Momwprow);
    QEL_WALK_TEXT("mom-modyf", Mommodyf);
    Walk(e->GetDanezestawu(), op);
    op.Leave();
}

// The root of the walk: a caller passes the message object and its op here, and the rest follows
// by recursion. The pointer must not be null, since accessors are called on it.
template <class Op> void Walk(TXMLKomunikatSwiad7* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("wersja", Wersja);
    // Two version fields side by side, told apart by the prefix alone: Wersja and Nfzwersja.
    QEL_WALK_TEXT("nfz:wersja", Nfzwersja);
    QEL_WALK_TEXT("id-odb", Idodb);
    QEL_WALK_TEXT("id-inst-odb", Idinstodb);
    QEL_WALK_TEXT("id-nad", Idnad);
    QEL_WALK_TEXT("id-inst-nad", Idinstnad);
    QEL_WALK_UINT("nr-gen", Nrgen);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    QEL_WALK_TEXT("nfz:info-aplik-nad", Nfzinfoapliknad);
    QEL_WALK_TEXT("nfz:info-kontakt-nad", Nfzinfokontaktnad);
    Walk(e->GetSwiadczeniodawca(), op);
    // The outermost list. Nested lists multiply the visits: a message with 2 sets of 3 services
    // each enters "komunikat" once, "dane-zestawu" twice and "dane-swiadczenia" 6 times.
    op.Items("zestaw-swiadczen", e->GetZestawswiadczen(), [&](TXMLZestawswiadczen* item) { Walk(item, op); });
    op.Leave();
}

} // namespace swx75walk
