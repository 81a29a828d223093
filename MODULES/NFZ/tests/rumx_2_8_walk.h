/*
 * Leads a visitor through a RUMX 2.8 statement, from message fields to provider, contract, account
 * templates, contract items and their settled positions. Of the value kinds only poz-umowy-ilosc
 * is walked, so poz-swiad is the one kind of position reached. As the overloads call each other
 * from inside templates, each stands below those it calls. The two innermost wrappers of a
 * contract item are handled within its own overload.
 */
#pragma once
// Visits every accessor of the RUMX 2.8 binding, parents before children;
// the same visit writes a statement and then checks it read back.
#include "binding_walk_ops.h"
#include "rumx_2_8.h"

namespace rumx28walk {
using namespace qel::rumx_2_8;

template <class Op> void Walk(TXMLPozswiad_2_8* e, Op& op) {
    op.Enter("poz-swiad");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozl", Idpozrozl);
    QEL_WALK_UINT("nr-wersji-pr", Nrwersjipr);
    QEL_WALK_TEXT("przyczyna-korekty", Przyczynakorekty);
    QEL_WALK_TEXT("lb-jedn-rozlicz", Lbjednrozlicz);
    QEL_WALK_TEXT("lb-jedn-rozlicz-um", Lbjednrozliczum);
    // The two day counts and nr-wer-stat-zestawu go through the integer macro here, while the 2.5
    // walk takes the same tags as text.
    QEL_WALK_INT("calkowita-lb-dni", Calkowitalbdni);
    QEL_WALK_INT("lb-dni-finansowanych", Lbdnifinansowanych);
    QEL_WALK_INT("nr-wer-stat-zestawu", Nrwerstatzestawu);
    op.Leave();
}

template <class Op> void Walk(TXMLPozumowy_2_8* p, Op& op) {
    op.Enter("poz-umowy");
    {
        // The macros need a local named e. The braces end this one early, so that the next block
        // can use the name for the quantity element.
        auto* e = p;
        QEL_WALK_TEXT("zakres-swiadcz", Zakresswiadcz);
        QEL_WALK_UINT("wyroznik", Wyroznik);
    }
    op.Enter("wartosc-poz-dok");
    {
        // Goes down two getters at once, since wartosc-poz-dok has no field walked here. Its Enter
        // stands outside the block, so op still sees both levels: wartosc-poz-dok, then
        // poz-umowy-ilosc.
        auto* e = p->GetWartoscpozdok()->GetPozumowyilosc();
        op.Enter("poz-umowy-ilosc");
        QEL_WALK_TEXT("cena-stawka", Cenastawka);
        QEL_WALK_TEXT("lb-jedn-rozlicz", Lbjednrozlicz);
        QEL_WALK_TEXT("oplata-plat", Oplataplat);
        op.Items("poz-swiad", e, [&](TXMLPozswiad_2_8* item) { Walk(item, op); });
        op.Leave();
    }
    op.Leave();
    op.Leave();
}

template <class Op> void Walk(TXMLSzablonrach_2_8* e, Op& op) {
    op.Enter("szablon-rach");
    QEL_WALK_INT("id-szablonu", Idszablonu);
    QEL_WALK_INT("id-szablonu-kor", Idszablonukor);
    QEL_WALK_TEXT("nr-aneksu-ugodowego", Nraneksuugodowego);
    QEL_WALK_TEXT("typ-szablonu-ugodowego", Typszablonuugodowego);
    QEL_WALK_INT("typ-rach", Typrach);
    QEL_WALK_TEXT("typ-dok", Typdok);
    QEL_WALK_TEXT("rok", Rok);
    QEL_WALK_TEXT("miesiac", Miesiac);
    QEL_WALK_TEXT("okres-finasowania-od", Okresfinasowaniaod);
    QEL_WALK_TEXT("okres-finasowania-do", Okresfinasowaniado);
    op.Items("poz-umowy", e, [&](TXMLPozumowy_2_8* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatRozliczen_2_8* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("id-nad", Idnad);
    QEL_WALK_TEXT("id-inst-nad", Idinstnad);
    QEL_WALK_UINT("id-nalicz", Idnalicz);
    QEL_WALK_UINT("rodz-nalicz", Rodznalicz);
    QEL_WALK_UINT("tryb-gen", Trybgen);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    {
        auto* s = e->GetSwiadczeniodawca();
        op.Enter("swiadczeniodawca");
        op.Text("id-swd", [&] { return s->GetIdswd(); }, [&](auto v) { s->SetIdswd(v); });
        op.Leave();
    }
    {
        auto* u = e->GetUmowa();
        op.Enter("umowa");
        op.Text("nr-umowy", [&] { return u->GetNrumowy(); }, [&](auto v) { u->SetNrumowy(v); });
        op.Text("oddz-nfz", [&] { return u->GetOddznfz(); }, [&](auto v) { u->SetOddznfz(v); });
        // typ-planu and nr-planu are walked for this contract type but not in the 2.5 walk.
        op.Text("typ-planu", [&] { return u->GetTypplanu(); }, [&](auto v) { u->SetTypplanu(v); });
        op.Text("nr-planu", [&] { return u->GetNrplanu(); }, [&](auto v) { u->SetNrplanu(v); });
        op.Items("szablon-rach", u, [&](TXMLSzablonrach_2_8* item) { Walk(item, op); });
        op.Leave();
    }
    op.Leave();
}

} // namespace rumx28walk
