/*
 * Drives a caller-supplied op through a typed tree of XML elements, with one Walk overload per
 * element type. Each body announces its element with Enter, offers the element's values as a name
 * with a getter and a setter, then descends into child elements and lists, and closes with Leave.
 * The static type of the pointer picks the overload at compile time, so nothing is tested at run
 * time. The op is the one object shared along the whole descent; it decides whether values are
 * read or set and how many list items are visited. The order of calls in a body is the order the
 * op sees.
 */
#pragma once
// Visits every accessor of the SWX 8.7 binding, parents before children;
// the same visit writes a report and then checks it read back.
#include "swx_8_7_0.h"

namespace swxwalk {
using namespace qel::swx_8_7_0;

// The declarations stand ahead of the bodies because an unqualified Walk call in a body finds only
// the swxwalk overloads declared above it. The later lookup at instantiation searches the
// namespaces of the argument types, and swxwalk is not one of them unless Op is defined there.
// With this block in place the bodies can stand in any order, so a new element type needs a line
// here as well as a body.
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
template <class Op> void Walk(TXMLUprawnienie* e, Op& op);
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
template <class Op> void Walk(TXMLPacjent* e, Op& op);
template <class Op> void Walk(TXMLPersonelzlec* e, Op& op);
template <class Op> void Walk(TXMLSwdzlec* e, Op& op);
template <class Op> void Walk(TXMLInstytzlec* e, Op& op);
template <class Op> void Walk(TXMLZlecenie* e, Op& op);
template <class Op> void Walk(TXMLKsiega* e, Op& op);
template <class Op> void Walk(TXMLOcena_nfz* e, Op& op);
template <class Op> void Walk(TXMLDysfunkcja_nfz* e, Op& op);
template <class Op> void Walk(TXMLOcenapb_nfz* e, Op& op);
template <class Op> void Walk(TXMLOcenadzieci_nfz* e, Op& op);
template <class Op> void Walk(TXMLRehstac_nfz* e, Op& op);
template <class Op> void Walk(TXMLPrzyjecie* e, Op& op);
template <class Op> void Walk(TXMLPrzyczynywsp* e, Op& op);
template <class Op> void Walk(TXMLWypis* e, Op& op);
template <class Op> void Walk(TXMLHospitalizacja* e, Op& op);
template <class Op> void Walk(TXMLZlistyoczek* e, Op& op);
template <class Op> void Walk(TXMLPrzepustka* e, Op& op);
template <class Op> void Walk(TXMLKomorg* e, Op& op);
template <class Op> void Walk(TXMLPersonelreal* e, Op& op);
template <class Op> void Walk(TXMLAutoryzacja_nfz* e, Op& op);
template <class Op> void Walk(TXMLPrzyczyna* e, Op& op);
template <class Op> void Walk(TXMLTransport* e, Op& op);
template <class Op> void Walk(TXMLSesja_nfz* e, Op& op);
template <class Op> void Walk(TXMLProcedura* e, Op& op);
template <class Op> void Walk(TXMLRatownictwo* e, Op& op);
template <class Op> void Walk(TXMLWystawionezlecenia_nfz* e, Op& op);
template <class Op> void Walk(TXMLPozycjakor_nfz* e, Op& op);
template <class Op> void Walk(TXMLSpo_nfz* e, Op& op);
template <class Op> void Walk(TXMLOc_nfz* e, Op& op);
template <class Op> void Walk(TXMLZgodaplat_nfz* e, Op& op);
template <class Op> void Walk(TXMLChemioterapia_nfz* e, Op& op);
template <class Op> void Walk(TXMLDokument_nfz* e, Op& op);
template <class Op> void Walk(TXMLDoddok_nfz* e, Op& op);
template <class Op> void Walk(TXMLUmiejwyk_nfz* e, Op& op);
template <class Op> void Walk(TXMLLek_nfz* e, Op& op);
template <class Op> void Walk(TXMLDializa_nfz* e, Op& op);
template <class Op> void Walk(TXMLEfektyprogramu_nfz* e, Op& op);
template <class Op> void Walk(TXMLOpiekasrod_nfz* e, Op& op);
template <class Op> void Walk(TXMLPoz_nfz* e, Op& op);
template <class Op> void Walk(TXMLDanepozrozl_nfz* e, Op& op);
template <class Op> void Walk(TXMLPozycjarozl_nfz* e, Op& op);
template <class Op> void Walk(TXMLDaneswiadczenia* e, Op& op);
template <class Op> void Walk(TXMLSwiadczenie* e, Op& op);
template <class Op> void Walk(TXMLDanezestawu* e, Op& op);
template <class Op> void Walk(TXMLZestawswiadczen* e, Op& op);
template <class Op> void Walk(TXMLIdentpacj_nfz* e, Op& op);
template <class Op> void Walk(TXMLDaneosobowepacjenta_nfz* e, Op& op);
template <class Op> void Walk(TXMLAdreszampacj_nfz* e, Op& op);
template <class Op> void Walk(TXMLPacjent_nfz* e, Op& op);
template <class Op> void Walk(TXMLUmowaokresspr_nfz* e, Op& op);
template <class Op> void Walk(TXMLDiagschorz_nfz* e, Op& op);
template <class Op> void Walk(TXMLWykbadanie_nfz* e, Op& op);
template <class Op> void Walk(TXMLZestawwykbadpoz_nfz* e, Op& op);
// The root of the tree: the other overloads are all reached from this one. They can also be called
// directly to visit a single branch, in which case the op sees no Enter for the elements above
// that branch.
template <class Op> void Walk(TXMLKomunikatSwiad_8_7_0* e, Op& op);

// e must point to a live element, since the lambdas dereference it and no body tests it first. Op
// is taken by non-const reference so that what it records at one level is still there at the next;
// for the same reason a temporary op cannot be passed.
template <class Op> void Walk(TXMLSwiadczeniodawca* e, Op& op) {
    // Enter has to come before the values so that an op can tie the names that follow to this
    // element. Names repeat across the tree: "id-inst" occurs here, in "sesja" and in
    // "zestaw-swiadczen", so a value is identified by its path and not by its name alone.
    op.Enter("swiadczeniodawca");
    // Neither lambda runs by itself; the op chooses to call the getter, the setter or both, and in
    // which order. They capture the parameter e by reference, so they are usable only until this
    // Walk returns and an op must not store them for later.
    op.Text("typ-id-swd", [&] { return e->GetTypidswd(); }, [&](auto v) { e->SetTypidswd(v); });
    // Both lambdas deal in values: the deduced return type drops a reference that the getter may
    // return, and auto v does the same for the argument. Since v is generic, its fit with the
    // setter's parameter is checked only for an op that calls the setter, with the type which that
    // op supplies.
    op.Text("id-swd", [&] { return e->GetIdswd(); }, [&](auto v) { e->SetIdswd(v); });
    op.Text("id-inst", [&] { return e->GetIdinst(); }, [&](auto v) { e->SetIdinst(v); });
    // The string keeps the prefix and the hyphens, while the accessor name runs them together, so
    // "nfz:info-kontakt" pairs with GetNfzinfokontakt. The compiler cannot compare the two, and a
    // misspelt string still builds, so check the string by eye when adding a line.
    op.Text("nfz:info-kontakt", [&] { return e->GetNfzinfokontakt(); }, [&](auto v) { e->SetNfzinfokontakt(v); });
    // Closes the matching Enter. No body returns early, so the two calls balance on every normal
    // path and an op can keep its path as a simple stack. An exception from the op or an accessor
    // skips the pending Leave calls and leaves that stack at the depth it had reached.
    op.Leave();
}

// TXMLIdentpacj_nfz further down announces the same "ident-pacj" label with the first three of
// these values but without pesel-ue. An op that looks elements up by label has to use the parent
// path to tell the two apart.
template <class Op> void Walk(TXMLIdentpacj* e, Op& op) {
    op.Enter("ident-pacj");
    op.Text("typ-osoby", [&] { return e->GetTyposoby(); }, [&](auto v) { e->SetTyposoby(v); });
    op.Text("typ-id", [&] { return e->GetTypid(); }, [&](auto v) { e->SetTypid(v); });
    op.Text("id-osoby", [&] { return e->GetIdosoby(); }, [&](auto v) { e->SetIdosoby(v); });
    op.Text("pesel-ue", [&] { return e->GetPeselue(); }, [&](auto v) { e->SetPeselue(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLPacjentstat* e, Op& op) {
    op.Enter("pacjent-stat");
    // Int, UInt and Text tell the op which kind of value the accessor deals in, so it can choose a
    // fitting one for the setter. The walk itself converts nothing, so the choice of call must
    // agree with the accessor's type.
    op.Int("plec", [&] { return e->GetPlec(); }, [&](auto v) { e->SetPlec(v); });
    op.Text("data-urodz", [&] { return e->GetDataurodz(); }, [&](auto v) { e->SetDataurodz(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLAdres* e, Op& op) {
    op.Enter("adres");
    op.Text("panstwo", [&] { return e->GetPanstwo(); }, [&](auto v) { e->SetPanstwo(v); });
    op.Text("kod-pocztowy", [&] { return e->GetKodpocztowy(); }, [&](auto v) { e->SetKodpocztowy(v); });
    op.Text("miejscowosc", [&] { return e->GetMiejscowosc(); }, [&](auto v) { e->SetMiejscowosc(v); });
    op.Text("ulica", [&] { return e->GetUlica(); }, [&](auto v) { e->SetUlica(v); });
    op.Text("nr-domu", [&] { return e->GetNrdomu(); }, [&](auto v) { e->SetNrdomu(v); });
    op.Text("nr-lok", [&] { return e->GetNrlok(); }, [&](auto v) { e->SetNrlok(v); });
    op.Text("teryt", [&] { return e->GetTeryt(); }, [&](auto v) { e->SetTeryt(v); });
    op.Leave();
}

// Offers the values of "adres" in the same order except for panstwo, which this type lacks: six
// values against seven. The two bodies share no code, so a value common to both has to be added or
// renamed twice.
template <class Op> void Walk(TXMLAdreswpolsce* e, Op& op) {
    op.Enter("adres-w-polsce");
    op.Text("kod-pocztowy", [&] { return e->GetKodpocztowy(); }, [&](auto v) { e->SetKodpocztowy(v); });
    op.Text("miejscowosc", [&] { return e->GetMiejscowosc(); }, [&](auto v) { e->SetMiejscowosc(v); });
    op.Text("ulica", [&] { return e->GetUlica(); }, [&](auto v) { e->SetUlica(v); });
    op.Text("nr-domu", [&] { return e->GetNrdomu(); }, [&](auto v) { e->SetNrdomu(v); });
    op.Text("nr-lok", [&] { return e->GetNrlok(); }, [&](auto v) { e->SetNrlok(v); });
    op.Text("teryt", [&] { return e->GetTeryt(); }, [&](auto v) { e->SetTeryt(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDaneosob* e, Op& op) {
    op.Enter("dane-osob");
    op.Text("imie", [&] { return e->GetImie(); }, [&](auto v) { e->SetImie(v); });
    op.Text("imie2", [&] { return e->GetImie2(); }, [&](auto v) { e->SetImie2(v); });
    op.Text("nazwisko", [&] { return e->GetNazwisko(); }, [&](auto v) { e->SetNazwisko(v); });
    // A child getter is called right here by the walk, before the child's Enter, unlike a value
    // getter, which waits for the op. The pointer it returns goes straight into the child's body
    // and is dereferenced there, so it has to be usable at this point.
    Walk(e->GetAdres(), op);
    Walk(e->GetAdreswpolsce(), op);
    op.Leave();
}

// A complete visit in its smallest form: Enter("nfz-min"), Text("kod"), Leave(). Template bodies
// are compiled only when used, so an op applied to this type alone needs just those three members,
// while one applied to the root also needs Int, UInt and Items.
template <class Op> void Walk(TXMLNfzmin* e, Op& op) {
    op.Enter("nfz-min");
    op.Text("kod", [&] { return e->GetKod(); }, [&](auto v) { e->SetKod(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLGmina* e, Op& op) {
    op.Enter("gmina");
    op.Text("teryt", [&] { return e->GetTeryt(); }, [&](auto v) { e->SetTeryt(v); });
    op.Text("organ", [&] { return e->GetOrgan(); }, [&](auto v) { e->SetOrgan(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLInstytucja* e, Op& op) {
    op.Enter("instytucja");
    op.Text("kod-inst", [&] { return e->GetKodinst(); }, [&](auto v) { e->SetKodinst(v); });
    op.Text("akronim-nazwy", [&] { return e->GetAkronimnazwy(); }, [&](auto v) { e->SetAkronimnazwy(v); });
    // The prefix is part of the name here, whereas "of-instytucja" offers "id-inst-cwu" without
    // it. The accessors differ in the same way, GetNfzidinstcwu against GetIdinstcwu, so a line
    // copied from one body to the other needs all of its three names changed.
    op.Text("nfz:id-inst-cwu", [&] { return e->GetNfzidinstcwu(); }, [&](auto v) { e->SetNfzidinstcwu(v); });
    op.Leave();
}

// The three children are visited one after another with no choice among them. The op therefore
// gets an Enter and a Leave for each, even for one that carries no value, and has to decide by
// itself whether such an element matters.
template <class Op> void Walk(TXMLPodmiotfin* e, Op& op) {
    op.Enter("podmiot-fin");
    Walk(e->GetNfzmin(), op);
    Walk(e->GetGmina(), op);
    Walk(e->GetInstytucja(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLKarta* e, Op& op) {
    op.Enter("karta");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDecyzja* e, Op& op) {
    op.Enter("decyzja");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLEkuz* e, Op& op) {
    op.Enter("ekuz");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLCertyfikat* e, Op& op) {
    op.Enter("certyfikat");
    // Prefixed here and plain "numer-cert" in "of-certyfikat"; the remaining three values have the
    // same names in both.
    op.Text("nfz:numer-cert", [&] { return e->GetNfznumercert(); }, [&](auto v) { e->SetNfznumercert(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLPoswiadcz* e, Op& op) {
    op.Enter("poswiadcz");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDruke* e, Op& op) {
    op.Enter("druk-e");
    op.Text("rodzaj", [&] { return e->GetRodzaj(); }, [&](auto v) { e->SetRodzaj(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

// Has no values of its own, so the next thing an op sees after this Enter is the Enter of "ekuz".
// One visit makes 5 Enter calls, itself and four children, and offers 14 values: 2 from "ekuz" and
// 4 from each of the others.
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
    op.Text("nazwa", [&] { return e->GetNazwa(); }, [&](auto v) { e->SetNazwa(v); });
    op.Text("nr-dok", [&] { return e->GetNrdok(); }, [&](auto v) { e->SetNrdok(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("podm-wyst", [&] { return e->GetPodmwyst(); }, [&](auto v) { e->SetPodmwyst(v); });
    op.Text("npwz", [&] { return e->GetNpwz(); }, [&](auto v) { e->SetNpwz(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLKartapolaka* e, Op& op) {
    op.Enter("karta-polaka");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-waznosci", [&] { return e->GetDatawaznosci(); }, [&](auto v) { e->SetDatawaznosci(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDokument* e, Op& op) {
    op.Enter("dokument");
    Walk(e->GetKarta(), op);
    Walk(e->GetDecyzja(), op);
    // The walk hands over the list and a callback but neither counts nor adds items; the op
    // decides how often the callback runs. The lambda's parameter type selects the Walk overload
    // for an item. With two items the op gets 2 x 5 = 10 Enter calls from this line, with none it
    // gets only the Items call itself. The string equals the label each item passes to Enter, and
    // the two must be changed together.
    op.Items("dokum-ue", e->GetDokumue(), [&](TXMLDokumue* item) { Walk(item, op); });
    Walk(e->GetDokuminneupraw(), op);
    Walk(e->GetKartapolaka(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLUprawnienie* e, Op& op) {
    op.Enter("uprawnienie");
    // A different name from the plain "id-upraw" offered in "dane-poz-rozl", and a different
    // accessor, so the two values are independent as far as the walk is concerned.
    op.Text("nfz:id-upraw", [&] { return e->GetNfzidupraw(); }, [&](auto v) { e->SetNfzidupraw(v); });
    op.Text("panstwo", [&] { return e->GetPanstwo(); }, [&](auto v) { e->SetPanstwo(v); });
    op.Text("tytul-uprawn", [&] { return e->GetTytuluprawn(); }, [&](auto v) { e->SetTytuluprawn(v); });
    // Children follow the element's own values in every body. An op that writes values as it goes
    // can rely on having met all of an element's values before the first nested Enter.
    Walk(e->GetPodmiotfin(), op);
    Walk(e->GetDokument(), op);
    op.Leave();
}

// The Of types from here to "of-dokument" largely mirror the branch from "nfz-min" to "dokument",
// but they are separate types with separate bodies. A change on one side does not reach the other,
// and the pairs are not exact copies, so compare both bodies before carrying a change across.
template <class Op> void Walk(TXMLOfnfzmin* e, Op& op) {
    op.Enter("of-nfz-min");
    op.Text("kod", [&] { return e->GetKod(); }, [&](auto v) { e->SetKod(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfgmina* e, Op& op) {
    op.Enter("of-gmina");
    op.Text("teryt", [&] { return e->GetTeryt(); }, [&](auto v) { e->SetTeryt(v); });
    op.Text("organ", [&] { return e->GetOrgan(); }, [&](auto v) { e->SetOrgan(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfinstytucja* e, Op& op) {
    op.Enter("of-instytucja");
    op.Text("kod-inst", [&] { return e->GetKodinst(); }, [&](auto v) { e->SetKodinst(v); });
    op.Text("akronim-nazwy", [&] { return e->GetAkronimnazwy(); }, [&](auto v) { e->SetAkronimnazwy(v); });
    // Unprefixed, unlike its counterpart in "instytucja".
    op.Text("id-inst-cwu", [&] { return e->GetIdinstcwu(); }, [&](auto v) { e->SetIdinstcwu(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfpodmiotfin* e, Op& op) {
    op.Enter("of-podmiot-fin");
    Walk(e->GetOfnfzmin(), op);
    Walk(e->GetOfgmina(), op);
    Walk(e->GetOfinstytucja(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLOfkarta* e, Op& op) {
    op.Enter("of-karta");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfdecyzja* e, Op& op) {
    op.Enter("of-decyzja");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    // "decyzja" ends with data-od and has no such value, which makes this one of the places where
    // the mirrored types part.
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfekuz* e, Op& op) {
    op.Enter("of-ekuz");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfcertyfikat* e, Op& op) {
    op.Enter("of-certyfikat");
    op.Text("numer-cert", [&] { return e->GetNumercert(); }, [&](auto v) { e->SetNumercert(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfposwiadcz* e, Op& op) {
    op.Enter("of-poswiadcz");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfdruke* e, Op& op) {
    op.Enter("of-druk-e");
    op.Text("rodzaj", [&] { return e->GetRodzaj(); }, [&](auto v) { e->SetRodzaj(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

// Gives the op the same shape as "dokum-ue", 5 Enter calls and 14 values, but each label carries
// the of- prefix, so paths from the two branches never coincide.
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
    op.Text("nazwa", [&] { return e->GetNazwa(); }, [&](auto v) { e->SetNazwa(v); });
    op.Text("nr-dok", [&] { return e->GetNrdok(); }, [&](auto v) { e->SetNrdok(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("podm-wyst", [&] { return e->GetPodmwyst(); }, [&](auto v) { e->SetPodmwyst(v); });
    op.Text("npwz", [&] { return e->GetNpwz(); }, [&](auto v) { e->SetNpwz(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfkartapolaka* e, Op& op) {
    op.Enter("of-karta-polaka");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-waznosci", [&] { return e->GetDatawaznosci(); }, [&](auto v) { e->SetDatawaznosci(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfrmua* e, Op& op) {
    op.Enter("of-rmua");
    op.Text("nip", [&] { return e->GetNip(); }, [&](auto v) { e->SetNip(v); });
    // Month and year go through Text, so the walk applies no numeric reading or range check. If
    // the accessor deals in strings, a leading zero such as the one in "03" is part of the value,
    // and an op that compares text will tell "03" from "3".
    op.Text("miesiac", [&] { return e->GetMiesiac(); }, [&](auto v) { e->SetMiesiac(v); });
    op.Text("rok", [&] { return e->GetRok(); }, [&](auto v) { e->SetRok(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOflegubezp* e, Op& op) {
    op.Enter("of-leg-ubezp");
    op.Text("nip", [&] { return e->GetNip(); }, [&](auto v) { e->SetNip(v); });
    op.Text("data-potw", [&] { return e->GetDatapotw(); }, [&](auto v) { e->SetDatapotw(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOflegem* e, Op& op) {
    op.Enter("of-leg-em");
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    // A plain value here, although "instytucja" is also the label of an element under
    // "podmiot-fin". An op that keeps names in one table has to store values and elements
    // separately.
    op.Text("instytucja", [&] { return e->GetInstytucja(); }, [&](auto v) { e->SetInstytucja(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfzgloszenie* e, Op& op) {
    op.Enter("of-zgloszenie");
    op.Text("nip", [&] { return e->GetNip(); }, [&](auto v) { e->SetNip(v); });
    op.Text("data-zglosz", [&] { return e->GetDatazglosz(); }, [&](auto v) { e->SetDatazglosz(v); });
    op.Text("data-oplac", [&] { return e->GetDataoplac(); }, [&](auto v) { e->SetDataoplac(v); });
    op.Text("typ", [&] { return e->GetTyp(); }, [&](auto v) { e->SetTyp(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfzaswiadczenie* e, Op& op) {
    op.Enter("of-zaswiadczenie");
    op.Text("nip", [&] { return e->GetNip(); }, [&](auto v) { e->SetNip(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfinny* e, Op& op) {
    op.Enter("of-inny");
    op.Text("nazwa", [&] { return e->GetNazwa(); }, [&](auto v) { e->SetNazwa(v); });
    op.Text("numer", [&] { return e->GetNumer(); }, [&](auto v) { e->SetNumer(v); });
    op.Text("data-wyst", [&] { return e->GetDatawyst(); }, [&](auto v) { e->SetDatawyst(v); });
    op.Text("podmiot", [&] { return e->GetPodmiot(); }, [&](auto v) { e->SetPodmiot(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfdokumentel* e, Op& op) {
    op.Enter("of-dokument-el");
    op.Text("id", [&] { return e->GetId(); }, [&](auto v) { e->SetId(v); });
    op.Text("data", [&] { return e->GetData(); }, [&](auto v) { e->SetData(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOfoswiadczenie* e, Op& op) {
    op.Enter("of-oswiadczenie");
    op.Text("id", [&] { return e->GetId(); }, [&](auto v) { e->SetId(v); });
    op.Text("data", [&] { return e->GetData(); }, [&](auto v) { e->SetData(v); });
    op.Text("typ-oswiadczenia", [&] { return e->GetTyposwiadczenia(); }, [&](auto v) { e->SetTyposwiadczenia(v); });
    op.Text("podstawa-uprawnien-do-swiadczen", [&] { return e->GetPodstawauprawniendoswiadczen(); }, [&](auto v) { e->SetPodstawauprawniendoswiadczen(v); });
    op.Leave();
}

// The first five entries follow the order of "dokument"; the eight after "of-karta-polaka" have no
// counterpart there. Twelve children are single and one is a list, so a visit with an empty list
// makes 13 Enter calls, counting this element.
template <class Op> void Walk(TXMLOfdokument* e, Op& op) {
    op.Enter("of-dokument");
    Walk(e->GetOfkarta(), op);
    Walk(e->GetOfdecyzja(), op);
    // The list sits between two single children, and its items are reported at exactly this point.
    // An op that numbers the values it meets will therefore give every later value in
    // "of-dokument" a number that depends on how many items were visited here.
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

template <class Op> void Walk(TXMLOkresfinzestswiadcz* e, Op& op) {
    op.Enter("okres-fin-zest-swiadcz");
    // The single unsigned value of this element; the dates below go through Text, so the walk
    // neither orders them nor checks that data-od precedes data-do.
    op.UInt("id-okresu", [&] { return e->GetIdokresu(); }, [&](auto v) { e->SetIdokresu(v); });
    op.Text("panstwo", [&] { return e->GetPanstwo(); }, [&](auto v) { e->SetPanstwo(v); });
    op.Text("tytul-uprawn", [&] { return e->GetTytuluprawn(); }, [&](auto v) { e->SetTytuluprawn(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    Walk(e->GetOfpodmiotfin(), op);
    Walk(e->GetOfdokument(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLDokuprdod* e, Op& op) {
    op.Enter("dok-upr-dod");
    op.Text("nazwa", [&] { return e->GetNazwa(); }, [&](auto v) { e->SetNazwa(v); });
    op.Text("id-dok", [&] { return e->GetIddok(); }, [&](auto v) { e->SetIddok(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLUprawdodatkowe* e, Op& op) {
    op.Enter("upraw-dodatkowe");
    // "upraw-dod" is one text value of this element and not a list, despite being close in name to
    // the element itself. The nested "dok-upr-dod" is likewise visited exactly once.
    op.Text("upraw-dod", [&] { return e->GetUprawdod(); }, [&](auto v) { e->SetUprawdod(v); });
    Walk(e->GetDokuprdod(), op);
    op.Leave();
}

// TXMLPacjent_nfz uses the same "pacjent" label for a different set of children. This one is
// reached through "dane-zestawu", the other through "nfz:zestaw-wyk-bad-poz", so the path
// separates them.
template <class Op> void Walk(TXMLPacjent* e, Op& op) {
    op.Enter("pacjent");
    Walk(e->GetIdentpacj(), op);
    Walk(e->GetPacjentstat(), op);
    Walk(e->GetDaneosob(), op);
    // Lists nest here, because each item holds a "dokument" with its own "dokum-ue" list. One item
    // costs 10 Enter calls plus 5 per "dokum-ue": 1 for itself, 4 for "podmiot-fin" and 5 for
    // "dokument" with its single children. An op that visits two items in each list makes 2 x (10
    // + 10) = 40 Enter calls from this line.
    op.Items("uprawnienie", e->GetUprawnienie(), [&](TXMLUprawnienie* item) { Walk(item, op); });
    op.Items("okres-fin-zest-swiadcz", e->GetOkresfinzestswiadcz(), [&](TXMLOkresfinzestswiadcz* item) { Walk(item, op); });
    Walk(e->GetUprawdodatkowe(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLPersonelzlec* e, Op& op) {
    op.Enter("personel-zlec");
    op.UInt("typ-pers", [&] { return e->GetTyppers(); }, [&](auto v) { e->SetTyppers(v); });
    op.Text("npwz", [&] { return e->GetNpwz(); }, [&](auto v) { e->SetNpwz(v); });
    op.Leave();
}

// Reports its own identifiers first and then the nested "personel-zlec", so the op is two levels
// below "zlecenie" when it reaches typ-pers and npwz.
template <class Op> void Walk(TXMLSwdzlec* e, Op& op) {
    op.Enter("swd-zlec");
    op.Text("typ-id", [&] { return e->GetTypid(); }, [&](auto v) { e->SetTypid(v); });
    op.Text("id-swd", [&] { return e->GetIdswd(); }, [&](auto v) { e->SetIdswd(v); });
    op.Text("id-kom-org", [&] { return e->GetIdkomorg(); }, [&](auto v) { e->SetIdkomorg(v); });
    op.Text("id-typ-kom-org", [&] { return e->GetIdtypkomorg(); }, [&](auto v) { e->SetIdtypkomorg(v); });
    Walk(e->GetPersonelzlec(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLInstytzlec* e, Op& op) {
    op.Enter("instyt-zlec");
    op.Text("nazwa", [&] { return e->GetNazwa(); }, [&](auto v) { e->SetNazwa(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLZlecenie* e, Op& op) {
    op.Enter("zlecenie");
    op.Text("typ", [&] { return e->GetTyp(); }, [&](auto v) { e->SetTyp(v); });
    op.Text("id-zlec", [&] { return e->GetIdzlec(); }, [&](auto v) { e->SetIdzlec(v); });
    op.Text("data", [&] { return e->GetData(); }, [&](auto v) { e->SetData(v); });
    // "swd-zlec" and "instyt-zlec" are both visited whatever value typ holds. The walk never
    // branches on a value, so an op that wants only one of them must skip the other itself.
    Walk(e->GetSwdzlec(), op);
    Walk(e->GetInstytzlec(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLKsiega* e, Op& op) {
    op.Enter("ksiega");
    op.Text("rok", [&] { return e->GetRok(); }, [&](auto v) { e->SetRok(v); });
    op.Int("nr", [&] { return e->GetNr(); }, [&](auto v) { e->SetNr(v); });
    // "poz" is a signed number here and the label of an element under "dane-poz-rozl"; again only
    // the path and the kind of call keep them apart.
    op.Int("poz", [&] { return e->GetPoz(); }, [&](auto v) { e->SetPoz(v); });
    op.Int("nr-dziecka", [&] { return e->GetNrdziecka(); }, [&](auto v) { e->SetNrdziecka(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOcena_nfz* e, Op& op) {
    op.Enter("ocena");
    // The walk passes on no limits for these values, only that they are unsigned. An op that has
    // to supply numbers within a range must look the range up by element and name.
    op.UInt("barthel-adl", [&] { return e->GetBartheladl(); }, [&](auto v) { e->SetBartheladl(v); });
    op.UInt("asia", [&] { return e->GetAsia(); }, [&](auto v) { e->SetAsia(v); });
    op.UInt("gmfcs", [&] { return e->GetGmfcs(); }, [&](auto v) { e->SetGmfcs(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDysfunkcja_nfz* e, Op& op) {
    op.Enter("dysfunkcja");
    op.Text("rodzaj", [&] { return e->GetRodzaj(); }, [&](auto v) { e->SetRodzaj(v); });
    op.UInt("stopien", [&] { return e->GetStopien(); }, [&](auto v) { e->SetStopien(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOcenapb_nfz* e, Op& op) {
    op.Enter("ocena-pb");
    // The element itself is passed as the list, where other bodies pass the result of a getter
    // such as GetDokumue(). TXMLOcenapb_nfz therefore has to offer whatever the op's Items uses on
    // a list, and the op needs no separate container object.
    op.Items("dysfunkcja", e, [&](TXMLDysfunkcja_nfz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLOcenadzieci_nfz* e, Op& op) {
    op.Enter("ocena-dzieci");
    // Runs the same item overload as "ocena-pb", so a change to the "dysfunkcja" body affects
    // both. For the op, just the enclosing Enter label shows which of the two an item belongs to.
    op.Items("dysfunkcja", e, [&](TXMLDysfunkcja_nfz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLRehstac_nfz* e, Op& op) {
    op.Enter("reh-stac");
    op.UInt("uplyw-czas", [&] { return e->GetUplywczas(); }, [&](auto v) { e->SetUplywczas(v); });
    op.UInt("przyj-wypis", [&] { return e->GetPrzyjwypis(); }, [&](auto v) { e->SetPrzyjwypis(v); });
    // With both "dysfunkcja" lists empty, this element accounts for 4 Enter calls: itself and the
    // three children visited from here on.
    Walk(e->GetOcena(), op);
    Walk(e->GetOcenapb(), op);
    Walk(e->GetOcenadzieci(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLPrzyjecie* e, Op& op) {
    op.Enter("przyjecie");
    // Signed here and in "wypis", but "tryb" in "dane-swiadczenia" goes through UInt. An op cannot
    // settle on one numeric kind from the name alone.
    op.Int("tryb", [&] { return e->GetTryb(); }, [&](auto v) { e->SetTryb(v); });
    op.Text("data", [&] { return e->GetData(); }, [&](auto v) { e->SetData(v); });
    Walk(e->GetRehstac(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLPrzyczynywsp* e, Op& op) {
    op.Enter("przyczyny-wsp");
    op.Text("przyczyna-wsp", [&] { return e->GetPrzyczynawsp(); }, [&](auto v) { e->SetPrzyczynawsp(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLWypis* e, Op& op) {
    op.Enter("wypis");
    op.Int("tryb", [&] { return e->GetTryb(); }, [&](auto v) { e->SetTryb(v); });
    op.Text("data", [&] { return e->GetData(); }, [&](auto v) { e->SetData(v); });
    op.Text("przycz-zgonu", [&] { return e->GetPrzyczzgonu(); }, [&](auto v) { e->SetPrzyczzgonu(v); });
    op.Text("przyczyna-glowna", [&] { return e->GetPrzyczynaglowna(); }, [&](auto v) { e->SetPrzyczynaglowna(v); });
    // The element is at once the holder of the four values above and the list of its
    // "przyczyny-wsp" items, so e serves both purposes. Each item carries a single value: three
    // przyczyna-wsp values mean three items, each with its own Enter and Leave.
    op.Items("przyczyny-wsp", e, [&](TXMLPrzyczynywsp* item) { Walk(item, op); });
    op.Leave();
}

// The order is fixed as "ksiega", "przyjecie", "wypis". The longest path below here runs through
// "przyjecie", "reh-stac" and "ocena-pb" or "ocena-dzieci" to a "dysfunkcja", four levels under
// this element.
template <class Op> void Walk(TXMLHospitalizacja* e, Op& op) {
    op.Enter("hospitalizacja");
    Walk(e->GetKsiega(), op);
    Walk(e->GetPrzyjecie(), op);
    Walk(e->GetWypis(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLZlistyoczek* e, Op& op) {
    op.Enter("z-listy-oczek");
    op.Text("data-oczekiw", [&] { return e->GetDataoczekiw(); }, [&](auto v) { e->SetDataoczekiw(v); });
    op.Text("kod-kateg", [&] { return e->GetKodkateg(); }, [&](auto v) { e->SetKodkateg(v); });
    op.Text("kod-proc", [&] { return e->GetKodproc(); }, [&](auto v) { e->SetKodproc(v); });
    op.Text("id-kom-org", [&] { return e->GetIdkomorg(); }, [&](auto v) { e->SetIdkomorg(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLPrzepustka* e, Op& op) {
    op.Enter("przepustka");
    op.UInt("nr-przepust", [&] { return e->GetNrprzepust(); }, [&](auto v) { e->SetNrprzepust(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomorg* e, Op& op) {
    op.Enter("kom-org");
    op.Text("id-kom-org", [&] { return e->GetIdkomorg(); }, [&](auto v) { e->SetIdkomorg(v); });
    op.Text("nfz:id-tech-kom-org", [&] { return e->GetNfzidtechkomorg(); }, [&](auto v) { e->SetNfzidtechkomorg(v); });
    op.Leave();
}

// Serves two parents: "dane-swiadczenia" visits it once as a single child, "ratownictwo" visits it
// as list items. A value added here is thus offered in both places.
template <class Op> void Walk(TXMLPersonelreal* e, Op& op) {
    op.Enter("personel-real");
    op.UInt("typ-pers", [&] { return e->GetTyppers(); }, [&](auto v) { e->SetTyppers(v); });
    op.Text("typ", [&] { return e->GetTyp(); }, [&](auto v) { e->SetTyp(v); });
    op.Text("wartosc", [&] { return e->GetWartosc(); }, [&](auto v) { e->SetWartosc(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLAutoryzacja_nfz* e, Op& op) {
    op.Enter("autoryzacja");
    op.Text("typ", [&] { return e->GetTyp(); }, [&](auto v) { e->SetTyp(v); });
    op.Text("ident", [&] { return e->GetIdent(); }, [&](auto v) { e->SetIdent(v); });
    op.Text("data", [&] { return e->GetData(); }, [&](auto v) { e->SetData(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLPrzyczyna* e, Op& op) {
    op.Enter("przyczyna");
    op.Text("glowna", [&] { return e->GetGlowna(); }, [&](auto v) { e->SetGlowna(v); });
    // The three wsp values are separate accessors, so their number is fixed by the type. This
    // differs from "wypis", where the comparable values are list items and the op sets how many
    // there are.
    op.Text("wsp1", [&] { return e->GetWsp1(); }, [&](auto v) { e->SetWsp1(v); });
    op.Text("wsp2", [&] { return e->GetWsp2(); }, [&](auto v) { e->SetWsp2(v); });
    op.Text("wsp3", [&] { return e->GetWsp3(); }, [&](auto v) { e->SetWsp3(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLTransport* e, Op& op) {
    op.Enter("transport");
    op.Text("kod-celu", [&] { return e->GetKodcelu(); }, [&](auto v) { e->SetKodcelu(v); });
    op.Text("doplata-pacj", [&] { return e->GetDoplatapacj(); }, [&](auto v) { e->SetDoplatapacj(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLSesja_nfz* e, Op& op) {
    op.Enter("sesja");
    op.Text("id-inst", [&] { return e->GetIdinst(); }, [&](auto v) { e->SetIdinst(v); });
    op.Text("typ", [&] { return e->GetTyp(); }, [&](auto v) { e->SetTyp(v); });
    op.UInt("id-sesji", [&] { return e->GetIdsesji(); }, [&](auto v) { e->SetIdsesji(v); });
    op.Text("data-zak", [&] { return e->GetDatazak(); }, [&](auto v) { e->SetDatazak(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLProcedura* e, Op& op) {
    op.Enter("procedura");
    op.Text("id-proc", [&] { return e->GetIdproc(); }, [&](auto v) { e->SetIdproc(v); });
    op.Text("typ-kodu", [&] { return e->GetTypkodu(); }, [&](auto v) { e->SetTypkodu(v); });
    op.Text("kod", [&] { return e->GetKod(); }, [&](auto v) { e->SetKod(v); });
    // Unsigned here, while "krotnosc" in "dane-poz-rozl" goes through Text. Copying the line
    // between the two bodies would offer the setter the wrong kind of value.
    op.UInt("krotnosc", [&] { return e->GetKrotnosc(); }, [&](auto v) { e->SetKrotnosc(v); });
    op.Text("data-wyk", [&] { return e->GetDatawyk(); }, [&](auto v) { e->SetDatawyk(v); });
    // Prefixed in this element; "kom-org", "swd-zlec" and "z-listy-oczek" offer "id-kom-org"
    // without the prefix.
    op.Text("nfz:id-kom-org", [&] { return e->GetNfzidkomorg(); }, [&](auto v) { e->SetNfzidkomorg(v); });
    op.Text("nfz:id-tech-kom-org", [&] { return e->GetNfzidtechkomorg(); }, [&](auto v) { e->SetNfzidtechkomorg(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLRatownictwo* e, Op& op) {
    op.Enter("ratownictwo");
    op.Text("przyczyna-wyjazdu", [&] { return e->GetPrzyczynawyjazdu(); }, [&](auto v) { e->SetPrzyczynawyjazdu(v); });
    op.Text("nr-powiadomienia", [&] { return e->GetNrpowiadomienia(); }, [&](auto v) { e->SetNrpowiadomienia(v); });
    op.Text("kod-zespolu", [&] { return e->GetKodzespolu(); }, [&](auto v) { e->SetKodzespolu(v); });
    op.Text("powiadomienie-zdarzenie", [&] { return e->GetPowiadomieniezdarzenie(); }, [&](auto v) { e->SetPowiadomieniezdarzenie(v); });
    op.Text("przekazania-dyspozycji", [&] { return e->GetPrzekazaniadyspozycji(); }, [&](auto v) { e->SetPrzekazaniadyspozycji(v); });
    op.Text("wyjazd", [&] { return e->GetWyjazd(); }, [&](auto v) { e->SetWyjazd(v); });
    op.Text("przybycie", [&] { return e->GetPrzybycie(); }, [&](auto v) { e->SetPrzybycie(v); });
    op.Text("tryb-zakonczenia", [&] { return e->GetTrybzakonczenia(); }, [&](auto v) { e->SetTrybzakonczenia(v); });
    op.Text("zakonczenie-czynnosci", [&] { return e->GetZakonczenieczynnosci(); }, [&](auto v) { e->SetZakonczenieczynnosci(v); });
    op.Text("oddzial-ratunkowy-przek", [&] { return e->GetOddzialratunkowyprzek(); }, [&](auto v) { e->SetOddzialratunkowyprzek(v); });
    op.Text("zgon-osoby", [&] { return e->GetZgonosoby(); }, [&](auto v) { e->SetZgonosoby(v); });
    // As in "wypis", the element is its own list: the eleven values above and the items below
    // belong to the same object e. The items come last, so an op has handled all eleven values
    // before the first item opens.
    op.Items("personel-real", e, [&](TXMLPersonelreal* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLWystawionezlecenia_nfz* e, Op& op) {
    op.Enter("wystawione-zlecenia");
    op.Text("typ-zlecenia", [&] { return e->GetTypzlecenia(); }, [&](auto v) { e->SetTypzlecenia(v); });
    op.Text("typ-numeracji-zlecenia", [&] { return e->GetTypnumeracjizlecenia(); }, [&](auto v) { e->SetTypnumeracjizlecenia(v); });
    op.Text("ident", [&] { return e->GetIdent(); }, [&](auto v) { e->SetIdent(v); });
    // A text value here, whereas "przyczyna" in "dane-swiadczenia" is an element with four values
    // of its own.
    op.Text("przyczyna", [&] { return e->GetPrzyczyna(); }, [&](auto v) { e->SetPrzyczyna(v); });
    op.Text("data", [&] { return e->GetData(); }, [&](auto v) { e->SetData(v); });
    op.UInt("typ-pers", [&] { return e->GetTyppers(); }, [&](auto v) { e->SetTyppers(v); });
    op.Text("npwz", [&] { return e->GetNpwz(); }, [&](auto v) { e->SetNpwz(v); });
    op.Leave();
}

// There are no values or children to offer, so the op sees an Enter directly followed by a Leave,
// and this is the one body that never dereferences e. The overload is still required, because
// "pozycja-rozl" passes its child here, and it lets the op record that the element exists.
template <class Op> void Walk(TXMLPozycjakor_nfz* e, Op& op) {
    op.Enter("pozycja-kor");
    op.Leave();
}

template <class Op> void Walk(TXMLSpo_nfz* e, Op& op) {
    op.Enter("spo");
    op.UInt("skala-barthel", [&] { return e->GetSkalabarthel(); }, [&](auto v) { e->SetSkalabarthel(v); });
    op.UInt("skala-glasgow", [&] { return e->GetSkalaglasgow(); }, [&](auto v) { e->SetSkalaglasgow(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOc_nfz* e, Op& op) {
    op.Enter("oc");
    op.Text("status", [&] { return e->GetStatus(); }, [&](auto v) { e->SetStatus(v); });
    op.Text("nr-pisma", [&] { return e->GetNrpisma(); }, [&](auto v) { e->SetNrpisma(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLZgodaplat_nfz* e, Op& op) {
    op.Enter("zgoda-plat");
    op.UInt("typ-zgody", [&] { return e->GetTypzgody(); }, [&](auto v) { e->SetTypzgody(v); });
    op.Text("nr-zgody", [&] { return e->GetNrzgody(); }, [&](auto v) { e->SetNrzgody(v); });
    op.Leave();
}

// Three of the nine values are unsigned: id-schematu, dzien-podania and liczba-dni. The others,
// masa and powierzchnia among them, go through Text, so any decimal format is a matter between the
// op and the accessor.
template <class Op> void Walk(TXMLChemioterapia_nfz* e, Op& op) {
    op.Enter("chemioterapia");
    op.UInt("id-schematu", [&] { return e->GetIdschematu(); }, [&](auto v) { e->SetIdschematu(v); });
    op.Text("grupa-subst", [&] { return e->GetGrupasubst(); }, [&](auto v) { e->SetGrupasubst(v); });
    op.UInt("dzien-podania", [&] { return e->GetDzienpodania(); }, [&](auto v) { e->SetDzienpodania(v); });
    op.Text("typ-param", [&] { return e->GetTypparam(); }, [&](auto v) { e->SetTypparam(v); });
    op.Text("masa", [&] { return e->GetMasa(); }, [&](auto v) { e->SetMasa(v); });
    op.Text("powierzchnia", [&] { return e->GetPowierzchnia(); }, [&](auto v) { e->SetPowierzchnia(v); });
    op.Text("podane-do-domu", [&] { return e->GetPodanedodomu(); }, [&](auto v) { e->SetPodanedodomu(v); });
    op.UInt("liczba-dni", [&] { return e->GetLiczbadni(); }, [&](auto v) { e->SetLiczbadni(v); });
    op.Text("il-subst-cz", [&] { return e->GetIlsubstcz(); }, [&](auto v) { e->SetIlsubstcz(v); });
    op.Leave();
}

// Reuses the "dokument" label of the unrelated TXMLDokument, with entirely different contents.
// This one appears as an item under "dod-dok", the other as a single child of "uprawnienie".
template <class Op> void Walk(TXMLDokument_nfz* e, Op& op) {
    op.Enter("dokument");
    op.Text("kod-systemu", [&] { return e->GetKodsystemu(); }, [&](auto v) { e->SetKodsystemu(v); });
    op.Text("id-dokumentu", [&] { return e->GetIddokumentu(); }, [&](auto v) { e->SetIddokumentu(v); });
    op.UInt("wersja", [&] { return e->GetWersja(); }, [&](auto v) { e->SetWersja(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDoddok_nfz* e, Op& op) {
    op.Enter("dod-dok");
    // The element is passed as its own list again. Having no values of its own, "dod-dok" with no
    // items shows the op only Enter, one Items call and Leave.
    op.Items("dokument", e, [&](TXMLDokument_nfz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLUmiejwyk_nfz* e, Op& op) {
    op.Enter("umiej-wyk");
    op.Text("typ-kodu", [&] { return e->GetTypkodu(); }, [&](auto v) { e->SetTypkodu(v); });
    op.Text("kod", [&] { return e->GetKod(); }, [&](auto v) { e->SetKod(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLLek_nfz* e, Op& op) {
    op.Enter("lek");
    op.UInt("id-leku", [&] { return e->GetIdleku(); }, [&](auto v) { e->SetIdleku(v); });
    op.UInt("jed-miary", [&] { return e->GetJedmiary(); }, [&](auto v) { e->SetJedmiary(v); });
    op.Text("ilosc-leku", [&] { return e->GetIloscleku(); }, [&](auto v) { e->SetIloscleku(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDializa_nfz* e, Op& op) {
    op.Enter("dializa");
    op.UInt("pac-typ", [&] { return e->GetPactyp(); }, [&](auto v) { e->SetPactyp(v); });
    op.Text("wart-hem", [&] { return e->GetWarthem(); }, [&](auto v) { e->SetWarthem(v); });
    // A single child and not a list, so each "dializa" gives exactly one "lek" visit.
    Walk(e->GetLek(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLEfektyprogramu_nfz* e, Op& op) {
    op.Enter("efekty-programu");
    op.UInt("kod-efektu", [&] { return e->GetKodefektu(); }, [&](auto v) { e->SetKodefektu(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLOpiekasrod_nfz* e, Op& op) {
    op.Enter("opieka-srod");
    op.UInt("barthel", [&] { return e->GetBarthel(); }, [&](auto v) { e->SetBarthel(v); });
    op.Text("zakwalifikowany", [&] { return e->GetZakwalifikowany(); }, [&](auto v) { e->SetZakwalifikowany(v); });
    op.Text("opieka-do", [&] { return e->GetOpiekado(); }, [&](auto v) { e->SetOpiekado(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLPoz_nfz* e, Op& op) {
    op.Enter("poz");
    // The list comes from a getter because the element has another child, "opieka-srod", besides
    // the repeated ones. Each item offers one unsigned value, so three items mean three kod-efektu
    // values and three Enter and Leave pairs.
    op.Items("efekty-programu", e->GetEfektyprogramu(), [&](TXMLEfektyprogramu_nfz* item) { Walk(item, op); });
    Walk(e->GetOpiekasrod(), op);
    op.Leave();
}

// Offers 20 values, of which wyroznik alone is unsigned. With its lists empty the element makes 10
// Enter calls: itself, seven direct single children, and the "lek" and "opieka-srod" nested within
// two of those.
template <class Op> void Walk(TXMLDanepozrozl_nfz* e, Op& op) {
    op.Enter("dane-poz-rozl");
    op.Text("id-upraw", [&] { return e->GetIdupraw(); }, [&](auto v) { e->SetIdupraw(v); });
    op.Text("nr-wersji-grupera", [&] { return e->GetNrwersjigrupera(); }, [&](auto v) { e->SetNrwersjigrupera(v); });
    op.Text("prod-jedn", [&] { return e->GetProdjedn(); }, [&](auto v) { e->SetProdjedn(v); });
    op.Text("prod-kontr", [&] { return e->GetProdkontr(); }, [&](auto v) { e->SetProdkontr(v); });
    op.UInt("wyroznik", [&] { return e->GetWyroznik(); }, [&](auto v) { e->SetWyroznik(v); });
    op.Text("nr-umowy", [&] { return e->GetNrumowy(); }, [&](auto v) { e->SetNrumowy(v); });
    op.Text("rok", [&] { return e->GetRok(); }, [&](auto v) { e->SetRok(v); });
    op.Text("miesiac", [&] { return e->GetMiesiac(); }, [&](auto v) { e->SetMiesiac(v); });
    op.Text("swiadcz-ratuj-zycie", [&] { return e->GetSwiadczratujzycie(); }, [&](auto v) { e->SetSwiadczratujzycie(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    // This value and the weights, tariff and cost below go through Text, so the walk does no
    // floating-point conversion and adds no rounding. An op that compares text will, however,
    // treat "1.5" and "1.50" as different.
    op.Text("cena", [&] { return e->GetCena(); }, [&](auto v) { e->SetCena(v); });
    op.Text("waga-pkt", [&] { return e->GetWagapkt(); }, [&](auto v) { e->SetWagapkt(v); });
    op.Text("taryfa", [&] { return e->GetTaryfa(); }, [&](auto v) { e->SetTaryfa(v); });
    op.Text("krotn-fakt", [&] { return e->GetKrotnfakt(); }, [&](auto v) { e->SetKrotnfakt(v); });
    op.Text("krotnosc", [&] { return e->GetKrotnosc(); }, [&](auto v) { e->SetKrotnosc(v); });
    op.Text("specj-rozlicz", [&] { return e->GetSpecjrozlicz(); }, [&](auto v) { e->SetSpecjrozlicz(v); });
    op.Text("lb-jedn-rozlicz", [&] { return e->GetLbjednrozlicz(); }, [&](auto v) { e->SetLbjednrozlicz(v); });
    op.Text("doplata-pacj", [&] { return e->GetDoplatapacj(); }, [&](auto v) { e->SetDoplatapacj(v); });
    op.Text("koszt", [&] { return e->GetKoszt(); }, [&](auto v) { e->SetKoszt(v); });
    Walk(e->GetSpo(), op);
    Walk(e->GetOc(), op);
    // A list placed among single children; its items are reported after "oc" and before
    // "chemioterapia", however many the op visits.
    op.Items("zgoda-plat", e->GetZgodaplat(), [&](TXMLZgodaplat_nfz* item) { Walk(item, op); });
    Walk(e->GetChemioterapia(), op);
    Walk(e->GetDoddok(), op);
    Walk(e->GetUmiejwyk(), op);
    Walk(e->GetDializa(), op);
    Walk(e->GetPoz(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLPozycjarozl_nfz* e, Op& op) {
    op.Enter("pozycja-rozl");
    op.Text("id-inst", [&] { return e->GetIdinst(); }, [&](auto v) { e->SetIdinst(v); });
    op.UInt("id-poz-rozlicz", [&] { return e->GetIdpozrozlicz(); }, [&](auto v) { e->SetIdpozrozlicz(v); });
    op.UInt("nr-wersji-pr", [&] { return e->GetNrwersjipr(); }, [&](auto v) { e->SetNrwersjipr(v); });
    // Both "pozycja-kor" and "dane-poz-rozl" are visited for each item. Together with this element
    // that makes at least 12 Enter calls, 1 + 1 + 10, which is the cost of each further
    // "pozycja-rozl" an op adds.
    Walk(e->GetPozycjakor(), op);
    Walk(e->GetDanepozrozl(), op);
    op.Leave();
}

// Eight single children and four lists are interleaved after seven values. Keep a new child at its
// place in this sequence, since an op that emits or numbers things in visiting order has no other
// source for the order.
template <class Op> void Walk(TXMLDaneswiadczenia* e, Op& op) {
    op.Enter("dane-swiadczenia");
    op.Text("nfz:nr-wersji-slow-swiad", [&] { return e->GetNfznrwersjislowswiad(); }, [&](auto v) { e->SetNfznrwersjislowswiad(v); });
    op.Text("kod-swiad", [&] { return e->GetKodswiad(); }, [&](auto v) { e->SetKodswiad(v); });
    op.Text("podtyp-swiadcz", [&] { return e->GetPodtypswiadcz(); }, [&](auto v) { e->SetPodtypswiadcz(v); });
    op.Text("data-od", [&] { return e->GetDataod(); }, [&](auto v) { e->SetDataod(v); });
    op.Text("data-do", [&] { return e->GetDatado(); }, [&](auto v) { e->SetDatado(v); });
    // UInt here, in contrast to the signed "tryb" of "przyjecie" and "wypis".
    op.UInt("tryb", [&] { return e->GetTryb(); }, [&](auto v) { e->SetTryb(v); });
    op.UInt("dni-lecz", [&] { return e->GetDnilecz(); }, [&](auto v) { e->SetDnilecz(v); });
    Walk(e->GetZlistyoczek(), op);
    op.Items("przepustka", e->GetPrzepustka(), [&](TXMLPrzepustka* item) { Walk(item, op); });
    Walk(e->GetKomorg(), op);
    Walk(e->GetPersonelreal(), op);
    Walk(e->GetAutoryzacja(), op);
    Walk(e->GetPrzyczyna(), op);
    Walk(e->GetTransport(), op);
    Walk(e->GetSesja(), op);
    op.Items("procedura", e->GetProcedura(), [&](TXMLProcedura* item) { Walk(item, op); });
    Walk(e->GetRatownictwo(), op);
    // Items of this list hold values only, while those of "pozycja-rozl" on the next line open a
    // deep branch. The number of items an op chooses for that next list therefore has the largest
    // effect on the size of a visit below this element.
    op.Items("wystawione-zlecenia", e->GetWystawionezlecenia(), [&](TXMLWystawionezlecenia_nfz* item) { Walk(item, op); });
    op.Items("pozycja-rozl", e->GetPozycjarozl(), [&](TXMLPozycjarozl_nfz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLSwiadczenie* e, Op& op) {
    op.Enter("swiadczenie");
    op.UInt("id-swiad", [&] { return e->GetIdswiad(); }, [&](auto v) { e->SetIdswiad(v); });
    // The value of usun does not affect the walk: "dane-swiadczenia" is visited next in any case.
    // An op that treats a set usun as meaning no further content has to handle that itself.
    op.Text("usun", [&] { return e->GetUsun(); }, [&](auto v) { e->SetUsun(v); });
    Walk(e->GetDaneswiadczenia(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLDanezestawu* e, Op& op) {
    op.Enter("dane-zestawu");
    op.Text("swiadcz-ratuj-zycie", [&] { return e->GetSwiadczratujzycie(); }, [&](auto v) { e->SetSwiadczratujzycie(v); });
    op.Text("nfz:charakter", [&] { return e->GetNfzcharakter(); }, [&](auto v) { e->SetNfzcharakter(v); });
    Walk(e->GetPacjent(), op);
    Walk(e->GetZlecenie(), op);
    Walk(e->GetHospitalizacja(), op);
    // The patient, order and stay branches above are visited once per set, and this list repeats
    // under them. An op that visits two items runs the whole "dane-swiadczenia" branch twice with
    // a different e each time, so values kept by path alone would overwrite each other unless the
    // item index is part of the path.
    op.Items("swiadczenie", e->GetSwiadczenie(), [&](TXMLSwiadczenie* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLZestawswiadczen* e, Op& op) {
    op.Enter("zestaw-swiadczen");
    op.Text("id-inst", [&] { return e->GetIdinst(); }, [&](auto v) { e->SetIdinst(v); });
    op.UInt("id-zest-swiad", [&] { return e->GetIdzestswiad(); }, [&](auto v) { e->SetIdzestswiad(v); });
    op.UInt("nr-wersji", [&] { return e->GetNrwersji(); }, [&](auto v) { e->SetNrwersji(v); });
    op.Text("nfz:nr-wersji-rozl", [&] { return e->GetNfznrwersjirozl(); }, [&](auto v) { e->SetNfznrwersjirozl(v); });
    op.Text("typ", [&] { return e->GetTyp(); }, [&](auto v) { e->SetTyp(v); });
    op.Text("usun", [&] { return e->GetUsun(); }, [&](auto v) { e->SetUsun(v); });
    op.Text("mom-wprow", [&] { return e->GetMomwprow(); }, [&](auto v) { e->SetMomwprow(v); });
    op.Text("mom-modyf", [&] { return e->GetMommodyf(); }, [&](auto v) { e->SetMommodyf(v); });
    // The longest path goes through this child: "komunikat", "zestaw-swiadczen", "dane-zestawu",
    // "swiadczenie", "dane-swiadczenia", "pozycja-rozl", "dane-poz-rozl", "poz",
    // "efekty-programu". That is nine open Enter calls at most; the depth is bounded because no
    // element type leads back to itself.
    Walk(e->GetDanezestawu(), op);
    op.Leave();
}

// A type of its own next to TXMLIdentpacj, with three values in place of four. Which of the two
// bodies runs follows from the pointer type that the parent's GetIdentpacj() returns.
template <class Op> void Walk(TXMLIdentpacj_nfz* e, Op& op) {
    op.Enter("ident-pacj");
    op.Text("typ-osoby", [&] { return e->GetTyposoby(); }, [&](auto v) { e->SetTyposoby(v); });
    op.Text("typ-id", [&] { return e->GetTypid(); }, [&](auto v) { e->SetTypid(v); });
    op.Text("id-osoby", [&] { return e->GetIdosoby(); }, [&](auto v) { e->SetIdosoby(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDaneosobowepacjenta_nfz* e, Op& op) {
    op.Enter("dane-osobowe-pacjenta");
    // nazwisko is offered before imie, the reverse of "dane-osob", so an op that assigns values in
    // visiting order will not give the two elements matching pairs. The date of birth and plec are
    // also part of this element, while the other "pacjent" branch keeps them in "pacjent-stat".
    op.Text("nazwisko", [&] { return e->GetNazwisko(); }, [&](auto v) { e->SetNazwisko(v); });
    op.Text("imie", [&] { return e->GetImie(); }, [&](auto v) { e->SetImie(v); });
    op.Text("data-urodz", [&] { return e->GetDataurodz(); }, [&](auto v) { e->SetDataurodz(v); });
    op.Int("plec", [&] { return e->GetPlec(); }, [&](auto v) { e->SetPlec(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLAdreszampacj_nfz* e, Op& op) {
    op.Enter("adres-zam-pacj");
    op.Text("teryt", [&] { return e->GetTeryt(); }, [&](auto v) { e->SetTeryt(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLPacjent_nfz* e, Op& op) {
    op.Enter("pacjent");
    Walk(e->GetIdentpacj(), op);
    Walk(e->GetDaneosobowepacjenta(), op);
    Walk(e->GetAdreszampacj(), op);
    op.Leave();
}

// Names the period and contract differently from "dane-poz-rozl": "mies" against "miesiac" and
// "umowa" against "nr-umowy". A lookup by name written for one element does not carry over to the
// other.
template <class Op> void Walk(TXMLUmowaokresspr_nfz* e, Op& op) {
    op.Enter("umowa-okres-spr");
    op.Text("rok", [&] { return e->GetRok(); }, [&](auto v) { e->SetRok(v); });
    op.Text("mies", [&] { return e->GetMies(); }, [&](auto v) { e->SetMies(v); });
    op.Text("umowa", [&] { return e->GetUmowa(); }, [&](auto v) { e->SetUmowa(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLDiagschorz_nfz* e, Op& op) {
    op.Enter("diag-schorz");
    op.Text("diagnozowane-schorzenie", [&] { return e->GetDiagnozowaneschorzenie(); }, [&](auto v) { e->SetDiagnozowaneschorzenie(v); });
    op.Leave();
}

template <class Op> void Walk(TXMLWykbadanie_nfz* e, Op& op) {
    op.Enter("wyk-badanie");
    op.Text("data-wyk-badania", [&] { return e->GetDatawykbadania(); }, [&](auto v) { e->SetDatawykbadania(v); });
    op.Text("kod-badania", [&] { return e->GetKodbadania(); }, [&](auto v) { e->SetKodbadania(v); });
    op.UInt("krotnosc", [&] { return e->GetKrotnosc(); }, [&](auto v) { e->SetKrotnosc(v); });
    // One more element that is its own list, after three values on the same object. The list lies
    // inside an item of the outer "wyk-badanie" list, so two outer items with two inner ones each
    // give 2 x 2 = 4 "diag-schorz" visits.
    op.Items("diag-schorz", e, [&](TXMLDiagschorz_nfz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLZestawwykbadpoz_nfz* e, Op& op) {
    // The one Enter label with the nfz: prefix; the other _nfz types announce plain labels. The
    // Items call in the root body uses the same prefixed string and has to stay equal to it.
    op.Enter("nfz:zestaw-wyk-bad-poz");
    op.Text("id-inst", [&] { return e->GetIdinst(); }, [&](auto v) { e->SetIdinst(v); });
    op.UInt("id-zest-wyk-bad-poz", [&] { return e->GetIdzestwykbadpoz(); }, [&](auto v) { e->SetIdzestwykbadpoz(v); });
    op.UInt("nr-wersji", [&] { return e->GetNrwersji(); }, [&](auto v) { e->SetNrwersji(v); });
    op.Text("usun", [&] { return e->GetUsun(); }, [&](auto v) { e->SetUsun(v); });
    op.Text("mom-wprow", [&] { return e->GetMomwprow(); }, [&](auto v) { e->SetMomwprow(v); });
    op.Text("mom-modyf", [&] { return e->GetMommodyf(); }, [&](auto v) { e->SetMommodyf(v); });
    Walk(e->GetPacjent(), op);
    Walk(e->GetUmowaokresspr(), op);
    // Items follow the single "pacjent" and "umowa-okres-spr" children, which are thus shared by
    // the whole list and not repeated per item.
    op.Items("wyk-badanie", e->GetWykbadanie(), [&](TXMLWykbadanie_nfz* item) { Walk(item, op); });
    op.Leave();
}

// Start here for a full visit. To compare a tree against an earlier visit, the op must begin from
// the same initial state and visit the same number of items in each list; the walk then produces
// the same sequence of names, because no body branches on a value. An accessor with no line in
// these bodies is neither set nor checked, and nothing reports its absence.
template <class Op> void Walk(TXMLKomunikatSwiad_8_7_0* e, Op& op) {
    op.Enter("komunikat");
    op.Text("typ", [&] { return e->GetTyp(); }, [&](auto v) { e->SetTyp(v); });
    op.Text("wersja", [&] { return e->GetWersja(); }, [&](auto v) { e->SetWersja(v); });
    // "wersja" and "nfz:wersja" are two separate values of the same element, so an op that strips
    // the prefix would merge them into one name.
    op.Text("nfz:wersja", [&] { return e->GetNfzwersja(); }, [&](auto v) { e->SetNfzwersja(v); });
    op.Text("id-odb", [&] { return e->GetIdodb(); }, [&](auto v) { e->SetIdodb(v); });
    op.Text("id-inst-odb", [&] { return e->GetIdinstodb(); }, [&](auto v) { e->SetIdinstodb(v); });
    op.Text("id-nad", [&] { return e->GetIdnad(); }, [&](auto v) { e->SetIdnad(v); });
    op.Text("id-inst-nad", [&] { return e->GetIdinstnad(); }, [&](auto v) { e->SetIdinstnad(v); });
    op.UInt("nr-gen", [&] { return e->GetNrgen(); }, [&](auto v) { e->SetNrgen(v); });
    op.Text("czas-gen", [&] { return e->GetCzasgen(); }, [&](auto v) { e->SetCzasgen(v); });
    op.Text("nfz:info-aplik-nad", [&] { return e->GetNfzinfoapliknad(); }, [&](auto v) { e->SetNfzinfoapliknad(v); });
    op.Text("nfz:info-kontakt-nad", [&] { return e->GetNfzinfokontaktnad(); }, [&](auto v) { e->SetNfzinfokontaktnad(v); });
    Walk(e->GetSwiadczeniodawca(), op);
    // Each item opens the largest branch of the tree, so the item count an op picks here
    // multiplies everything below it.
    op.Items("zestaw-swiadczen", e->GetZestawswiadczen(), [&](TXMLZestawswiadczen* item) { Walk(item, op); });
    // Visited after the last "zestaw-swiadczen" item, including when there are none. The two lists
    // share no element types, although labels such as "pacjent" and "ident-pacj" occur under both.
    op.Items("nfz:zestaw-wyk-bad-poz", e->GetNfzzestawwykbadpoz(), [&](TXMLZestawwykbadpoz_nfz* item) { Walk(item, op); });
    op.Leave();
}

} // namespace swxwalk
