/*
 * Leads a visitor through a RUMX 2.5 statement, from the message down to the single settled
 * positions. Unlike in the 2.1 walk, the positions hang under the value they belong to: zposp
 * under the amount, swiad under the quantity, and declarations one level deeper, beside the linked
 * providers. Each overload opens and closes its own tag, so a parent only passes the child on. The
 * overloads go from leaf to root because ordinary lookup in a template sees only earlier
 * declarations.
 */
#pragma once
// Visits every accessor of the RUMX 2.5 binding, parents before children;
// the same visit writes a statement and then checks it read back.
#include "binding_walk_ops.h"
#include "rumx_2_5.h"

namespace rumx25walk {
using namespace qel::rumx_2_5;

template <class Op> void Walk(TXMLPozzposp* e, Op& op) {
    op.Enter("poz-zposp");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozl", Idpozrozl);
    QEL_WALK_TEXT("refundacja", Refundacja);
    // Unsigned here and in poz-dekl, but text in poz-swiad below, although the tag is the same;
    // the macro is chosen for each type separately.
    QEL_WALK_UINT("przyczyna-korekty", Przyczynakorekty);
    op.Leave();
}

template <class Op> void Walk(TXMLPozswiad_2_5* e, Op& op) {
    op.Enter("poz-swiad");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozl", Idpozrozl);
    QEL_WALK_UINT("nr-wersji-pr", Nrwersjipr);
    QEL_WALK_TEXT("przyczyna-korekty", Przyczynakorekty);
    QEL_WALK_TEXT("lb-jedn-rozlicz", Lbjednrozlicz);
    QEL_WALK_TEXT("lb-jedn-rozlicz-um", Lbjednrozliczum);
    QEL_WALK_TEXT("calkowita-lb-dni", Calkowitalbdni);
    QEL_WALK_TEXT("lb-dni-finansowanych", Lbdnifinansowanych);
    QEL_WALK_TEXT("nr-wer-stat-zestawu", Nrwerstatzestawu);
    op.Leave();
}

template <class Op> void Walk(TXMLPozdekl_2_5* e, Op& op) {
    op.Enter("poz-dekl");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-spraw", Idspraw);
    QEL_WALK_UINT("wersja", Wersja);
    QEL_WALK_UINT("id-dekl", Iddekl);
    QEL_WALK_UINT("przyczyna-korekty", Przyczynakorekty);
    op.Leave();
}

template <class Op> void Walk(TXMLUmowapowiaz* e, Op& op) {
    op.Enter("umowa-powiaz");
    QEL_WALK_TEXT("nr-umowy", Nrumowy);
    QEL_WALK_TEXT("nr-umowy-pierwot", Nrumowypierwot);
    QEL_WALK_TEXT("lb-osob", Lbosob);
    op.Leave();
}

template <class Op> void Walk(TXMLPozswdpowiaz* e, Op& op) {
    op.Enter("poz-swd-powiaz");
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("nazwa", Nazwa);
    // The provider is itself the list of its contracts, so e is both the source of the two texts
    // and the container.
    op.Items("umowa-powiaz", e, [&](TXMLUmowapowiaz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPozumowydekldane_2_5* e, Op& op) {
    op.Enter("poz-umowy-dekl-dane");
    QEL_WALK_TEXT("kod-swiadcz", Kodswiadcz);
    QEL_WALK_TEXT("stawka-kapitacyjna", Stawkakapitacyjna);
    QEL_WALK_TEXT("lb-osob", Lbosob);
    QEL_WALK_TEXT("oplata-plat", Oplataplat);
    QEL_WALK_TEXT("wsp-koryg", Wspkoryg);
    // Bound to s and not e, since no field of poz-dekl-swd is walked: it only holds two lists,
    // each with its own getter.
    auto* s = e->GetPozdeklswd();
    op.Enter("poz-dekl-swd");
    // The declarations must be in place first, because the call below inserts among them. With two
    // of each kind, d d becomes d p d after the insert at 1 and d p d p after the one at 3.
    op.Items("poz-dekl", s->GetPozdekl(), [&](TXMLPozdekl_2_5* item) { Walk(item, op); });
    // The linked providers stand between and after the declarations.
    op.ItemsInsertedAt("poz-swd-powiaz", s->GetPozswdpowiaz(), 1, 3, [&](TXMLPozswdpowiaz* item) { Walk(item, op); });
    op.Leave();
    op.Leave();
}

template <class Op> void Walk(TXMLWartoscpozdok* w, Op& op) {
    op.Enter("wartosc-poz-dok");
    {
        // Each block gives e a new meaning for the macros and for Items alike: the child is both
        // the holder of oplata-plat and the list of its positions.
        auto* e = w->GetPozumowywart();
        op.Enter("poz-umowy-wart");
        QEL_WALK_TEXT("oplata-plat", Oplataplat);
        op.Items("poz-zposp", e, [&](TXMLPozzposp* item) { Walk(item, op); });
        op.Leave();
    }
    {
        auto* e = w->GetPozumowyilosc();
        op.Enter("poz-umowy-ilosc");
        QEL_WALK_TEXT("cena-stawka", Cenastawka);
        QEL_WALK_TEXT("lb-jedn-rozlicz", Lbjednrozlicz);
        QEL_WALK_TEXT("oplata-plat", Oplataplat);
        op.Items("poz-swiad", e, [&](TXMLPozswiad_2_5* item) { Walk(item, op); });
        op.Leave();
    }
    {
        auto* e = w->GetPozumowydekl();
        op.Enter("poz-umowy-dekl");
        // The base rate is the only field at this level; the rate, number of persons and amount
        // are walked in each poz-umowy-dekl-dane.
        QEL_WALK_TEXT("cena-stawka-baz", Cenastawkabaz);
        op.Items("poz-umowy-dekl-dane", e, [&](TXMLPozumowydekldane_2_5* item) { Walk(item, op); });
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLPozumowy* e, Op& op) {
    op.Enter("poz-umowy");
    QEL_WALK_TEXT("zakres-swiadcz", Zakresswiadcz);
    QEL_WALK_UINT("wyroznik", Wyroznik);
    // There is no poz-rozlicz step after this one, as the positions are reached through the
    // values.
    Walk(e->GetWartoscpozdok(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLSzablonrach_2_5* e, Op& op) {
    op.Enter("szablon-rach");
    QEL_WALK_INT("id-szablonu", Idszablonu);
    QEL_WALK_INT("id-szablonu-kor", Idszablonukor);
    QEL_WALK_TEXT("nr-aneksu-ugodowego", Nraneksuugodowego);
    QEL_WALK_TEXT("typ-szablonu-ugodowego", Typszablonuugodowego);
    QEL_WALK_INT("typ-rach", Typrach);
    QEL_WALK_TEXT("typ-dok", Typdok);
    QEL_WALK_TEXT("rok", Rok);
    QEL_WALK_TEXT("miesiac", Miesiac);
    op.Items("poz-umowy", e, [&](TXMLPozumowy* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatRozliczen_2_5* e, Op& op) {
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
        // The lambdas name s directly because e still stands for the message in this block.
        op.Text("id-swd", [&] { return s->GetIdswd(); }, [&](auto v) { s->SetIdswd(v); });
        op.Leave();
    }
    {
        auto* u = e->GetUmowa();
        op.Enter("umowa");
        op.Text("nr-umowy", [&] { return u->GetNrumowy(); }, [&](auto v) { u->SetNrumowy(v); });
        op.Text("oddz-nfz", [&] { return u->GetOddznfz(); }, [&](auto v) { u->SetOddznfz(v); });
        op.Items("szablon-rach", u, [&](TXMLSzablonrach_2_5* item) { Walk(item, op); });
        op.Leave();
    }
    op.Leave();
}

} // namespace rumx25walk
