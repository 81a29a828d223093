/*
 * Takes an operation object through the tree of an 8.7 confirmation message, one template overload
 * per element type, with TXMLKomunikatPotwSwiadcz_8_7_0 as the root. Fields are named between
 * op.Enter and op.Leave, and op.Items receives a lambda for the items of a repeated child. The
 * names passed along carry the nfz prefix where this version uses it, so they are not
 * interchangeable with those of the 6.4 walk. Overloads must stay above the ones that call them,
 * because the calls are resolved inside templates and lookup by argument does not search
 * swz87walk.
 */
#pragma once
// Visits every accessor of the SWZ 8.7 binding, parents before children;
// the same visit writes a confirmation and then checks it read back.
#include "binding_walk_ops.h"
#include "swz_8_7_0.h"

namespace swz87walk {
using namespace qel::swz_8_7_0;

template <class Op> void Walk(TXMLSwiadczeniodawca_8_7_0* e, Op& op) {
    op.Enter("swiadczeniodawca");
    QEL_WALK_TEXT("typ-id-swd", Typidswd);
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_TEXT("nfz:info-kontakt", Nfzinfokontakt);
    op.Leave();
}

template <class Op, class P> void WalkProblem(P* e, Op& op) {
    op.Enter("problem");
    QEL_WALK_TEXT("waga", Waga);
    QEL_WALK_TEXT("kod", Kod);
    QEL_WALK_TEXT("opis", Opis);
    op.Leave();
}

template <class Op> void Walk(TXMLPotwpozycjirozl_8_7_0* e, Op& op) {
    // The name has no nfz prefix here, while the 6.4 walk enters the same element as
    // nfz:potw-pozycji-rozl; the Items call in potw-swiadcz has to use the same spelling.
    op.Enter("potw-pozycji-rozl");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozlicz", Idpozrozlicz);
    QEL_WALK_UINT("nr-wersji-pr", Nrwersjipr);
    QEL_WALK_INT("stat-imp-d-poz-rozl", Statimpdpozrozl);
    QEL_WALK_INT("stat-wal-d-poz-rozl", Statwaldpozrozl);
    // This status is visited in the 8.7 walk and has no counterpart in the 6.4 one.
    QEL_WALK_INT("stat-wer-d-med", Statwerdmed);
    op.Items("problem", e, [&](TXMLProblem_8_7_0* item) { WalkProblem(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPotwswiadcz_8_7_0* e, Op& op) {
    op.Enter("potw-swiadcz");
    QEL_WALK_UINT("id-swiad", Idswiad);
    op.Items("problem", e->GetProblem(), [&](TXMLProblem_nfz_8_7_0* item) { WalkProblem(item, op); });
    op.Items("potw-pozycji-rozl", e->GetPotwpozycjirozl(), [&](TXMLPotwpozycjirozl_8_7_0* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPotwzestswiad_8_7_0* e, Op& op) {
    op.Enter("potw-zest-swiad");
    QEL_WALK_TEXT("nfz:id-inst", Nfzidinst);
    QEL_WALK_TEXT("id-zest-swiad", Idzestswiad);
    QEL_WALK_UINT("nr-wersji", Nrwersji);
    QEL_WALK_UINT("nfz:nr-wersji-usun", Nfznrwersjiusun);
    QEL_WALK_TEXT("usun", Usun);
    QEL_WALK_UINT("nfz:stat-imp-d-med", Nfzstatimpdmed);
    QEL_WALK_UINT("nfz:stat-wal-d-med", Nfzstatwaldmed);
    QEL_WALK_UINT("nfz:nr-wersji-rozl", Nfznrwersjirozl);
    QEL_WALK_UINT("nfz:nr-wersji-rozl-usun", Nfznrwersjirozlusun);
    QEL_WALK_UINT("nfz:stat-imp-d-rozl", Nfzstatimpdrozl);
    op.Items("problem", e->GetProblem(), [&](TXMLProblem_8_7_0* item) { WalkProblem(item, op); });
    op.Items("potw-swiadcz", e->GetPotwswiadcz(), [&](TXMLPotwswiadcz_8_7_0* item) { Walk(item, op); });
    op.Leave();
}

// The prefix stands on the element's own name while its fields go without one, the reverse of
// potw-zest-swiad, where the element is plain and several fields are prefixed.
template <class Op> void Walk(TXMLPotwdanychzestwykbadpoz_nfz_8_7_0* e, Op& op) {
    op.Enter("nfz:potw-danych-zest-wyk-bad-poz");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_TEXT("id-zest-wyk-bad-poz", Idzestwykbadpoz);
    QEL_WALK_UINT("nr-wersji", Nrwersji);
    QEL_WALK_TEXT("usun", Usun);
    QEL_WALK_UINT("stat-imp", Statimp);
    QEL_WALK_UINT("stat-wal", Statwal);
    QEL_WALK_UINT("nr-wersji-usun", Nrwersjiusun);
    op.Items("problem", e, [&](TXMLProblem_nfz_8_7_0* item) { WalkProblem(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPotwdanych_8_7_0* e, Op& op) {
    op.Enter("potw-danych");
    // Two kinds of children live here, so each list has its own getter; in 6.4 the element itself
    // is the collection of potw-zest-swiad.
    op.Items("potw-zest-swiad", e->GetPotwzestswiad(), [&](TXMLPotwzestswiad_8_7_0* item) { Walk(item, op); });
    op.Items("nfz:potw-danych-zest-wyk-bad-poz", e->GetNfzpotwdanychzestwykbadpoz(),
             [&](TXMLPotwdanychzestwykbadpoz_nfz_8_7_0* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatPotwSwiadcz_8_7_0* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("obszar", Obszar);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("nfz:wersja", Nfzwersja);
    QEL_WALK_TEXT("id-odb", Idodb);
    QEL_WALK_TEXT("id-inst-odb", Idinstodb);
    QEL_WALK_UINT("nr-gen-odb", Nrgenodb);
    QEL_WALK_TEXT("id-nad", Idnad);
    QEL_WALK_TEXT("id-inst-nad", Idinstnad);
    QEL_WALK_UINT("nr-gen", Nrgen);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    QEL_WALK_TEXT("nfz:info-aplik-nad", Nfzinfoapliknad);
    QEL_WALK_TEXT("nfz:info-kontakt-nad", Nfzinfokontaktnad);
    Walk(e->GetSwiadczeniodawca(), op);
    Walk(e->GetPotwdanych(), op);
    WalkProblem(e->GetProblem(), op);
    op.Leave();
}

} // namespace swz87walk
