/*
 * Leads a visitor through a RUMX 2.1 statement: message fields, provider, contract, account
 * templates, contract items, and under each item its values and the positions settled by it. The
 * op given by the caller decides whether a field is filled or compared. Positions of three kinds
 * share one parent, and their calls depend on each other's order. Overloads go from leaf to root,
 * since a call in a template finds by ordinary lookup only what is declared above it.
 */
#pragma once
// Visits every accessor of the RUMX 2.1 binding, parents before children;
// the same visit writes a statement and then checks it read back.
#include "binding_walk_ops.h"
#include "rumx_2_1.h"

namespace rumx21walk {
using namespace qel::rumx_2_1;

template <class Op> void Walk(TXMLWartoscpozdok* w, Op& op) {
    op.Enter("wartosc-poz-dok");
    {
        // The parameter is called w so that e is free for each child in turn; the macros work on
        // whatever e names in the enclosing block. All three value kinds are visited, one after
        // another.
        auto* e = w->GetPozumowywart();
        op.Enter("poz-umowy-wart");
        QEL_WALK_TEXT("oplata-plat", Oplataplat);
        op.Leave();
    }
    {
        auto* e = w->GetPozumowyilosc();
        op.Enter("poz-umowy-ilosc");
        QEL_WALK_TEXT("cena-stawka", Cenastawka);
        QEL_WALK_TEXT("lb-jedn-rozlicz", Lbjednrozlicz);
        QEL_WALK_TEXT("oplata-plat", Oplataplat);
        op.Leave();
    }
    {
        auto* e = w->GetPozumowydekl();
        op.Enter("poz-umowy-dekl");
        QEL_WALK_TEXT("stawka-kapitacyjna", Stawkakapitacyjna);
        QEL_WALK_TEXT("lb-osob", Lbosob);
        QEL_WALK_TEXT("oplata-plat", Oplataplat);
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLPozzposp* e, Op& op) {
    op.Enter("poz-zposp");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozl", Idpozrozl);
    QEL_WALK_TEXT("refundacja", Refundacja);
    op.Leave();
}

template <class Op> void Walk(TXMLPozswiad* e, Op& op) {
    op.Enter("poz-swiad");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozl", Idpozrozl);
    QEL_WALK_UINT("nr-wersji-pr", Nrwersjipr);
    QEL_WALK_TEXT("przyczyna-korekty", Przyczynakorekty);
    QEL_WALK_TEXT("lb-jedn-rozlicz", Lbjednrozlicz);
    op.Leave();
}

template <class Op> void Walk(TXMLPozdekl* e, Op& op) {
    op.Enter("poz-dekl");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-spraw", Idspraw);
    QEL_WALK_UINT("wersja", Wersja);
    QEL_WALK_UINT("id-dekl", Iddekl);
    op.Leave();
}

template <class Op> void Walk(TXMLPozrozlicz* e, Op& op) {
    op.Enter("poz-rozlicz");
    // Has to run before the two inserting calls, whose positions count on these items being in
    // place.
    op.Items("poz-zposp", e->GetPozzposp(), [&](TXMLPozzposp* item) { Walk(item, op); });
    // The three kinds mixed: zposp, swiad, dekl, zposp, swiad, dekl.
    op.ItemsInsertedAt("poz-swiad", e->GetPozswiad(), 1, 3, [&](TXMLPozswiad* item) { Walk(item, op); });
    // With two items of each kind, inserting swiad at 1 and 3 turns z z into z s z s, and dekl at
    // 2 and 5 then gives z s d z s d. Positions count from zero over what is already there, so
    // swapping the calls or changing the number of items changes the mix.
    op.ItemsInsertedAt("poz-dekl", e->GetPozdekl(), 2, 5, [&](TXMLPozdekl* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPozumowy* e, Op& op) {
    op.Enter("poz-umowy");
    QEL_WALK_TEXT("zakres-swiadcz", Zakresswiadcz);
    QEL_WALK_UINT("wyroznik", Wyroznik);
    Walk(e->GetWartoscpozdok(), op);
    Walk(e->GetPozrozlicz(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLSzablonrach* e, Op& op) {
    op.Enter("szablon-rach");
    QEL_WALK_INT("id-szablonu", Idszablonu);
    QEL_WALK_INT("id-szablonu-kor", Idszablonukor);
    QEL_WALK_INT("typ-rach", Typrach);
    QEL_WALK_TEXT("typ-dok", Typdok);
    QEL_WALK_TEXT("rok", Rok);
    QEL_WALK_TEXT("miesiac", Miesiac);
    op.Items("poz-umowy", e, [&](TXMLPozumowy* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatRozliczenia* e, Op& op) {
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
        // umowa has two texts of its own and is also the list of szablon-rach, hence u itself in
        // the Items call.
        auto* u = e->GetUmowa();
        op.Enter("umowa");
        op.Text("nr-umowy", [&] { return u->GetNrumowy(); }, [&](auto v) { u->SetNrumowy(v); });
        op.Text("oddz-nfz", [&] { return u->GetOddznfz(); }, [&](auto v) { u->SetOddznfz(v); });
        op.Items("szablon-rach", u, [&](TXMLSzablonrach* item) { Walk(item, op); });
        op.Leave();
    }
    op.Leave();
}

} // namespace rumx21walk
