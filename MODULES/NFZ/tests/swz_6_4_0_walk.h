/*
 * Takes an operation object through the tree of a confirmation message, one template overload per
 * element type, starting from TXMLKomunikatPotwSwiadcz. An element's fields are named between
 * op.Enter and op.Leave, and a repeated child goes to op.Items with a lambda that walks one item.
 * What a field visit does is up to Op. The overloads stand children first because Walk calls are
 * resolved inside templates: ordinary lookup finds what is declared above, and lookup by argument
 * searches the binding's namespace, not swz64walk.
 */
#pragma once
// Visits every accessor of the SWZ 6.4 binding, parents before children;
// the same visit writes a confirmation and then checks it read back.
#include "binding_walk_ops.h"
#include "swz_6_4_0.h"

namespace swz64walk {
using namespace qel::swz_6_4_0;

template <class Op> void Walk(TXMLSwiadczeniodawca* e, Op& op) {
    op.Enter("swiadczeniodawca");
    QEL_WALK_TEXT("typ-id-swd", Typidswd);
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_TEXT("nfz:info-kontakt", Nfzinfokontakt);
    op.Leave();
}

// P is a template parameter because the problems come as two types, TXMLProblem and
// TXMLProblem_nfz, which offer the same three accessors.
template <class Op, class P> void WalkProblem(P* e, Op& op) {
    op.Enter("problem");
    QEL_WALK_TEXT("waga", Waga);
    QEL_WALK_TEXT("kod", Kod);
    QEL_WALK_TEXT("opis", Opis);
    op.Leave();
}

template <class Op> void Walk(TXMLPotwpozycjirozl* e, Op& op) {
    op.Enter("nfz:potw-pozycji-rozl");
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_UINT("id-poz-rozlicz", Idpozrozlicz);
    QEL_WALK_UINT("nr-wersji-pr", Nrwersjipr);
    QEL_WALK_INT("stat-imp-d-poz-rozl", Statimpdpozrozl);
    QEL_WALK_INT("stat-wal-d-poz-rozl", Statwaldpozrozl);
    // The element itself is handed over as the collection, since its problems are not behind a
    // GetProblem getter as they are in potw-swiadcz and potw-zest-swiad.
    op.Items("problem", e, [&](TXMLProblem* item) { WalkProblem(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPotwswiadcz* e, Op& op) {
    op.Enter("potw-swiadcz");
    QEL_WALK_UINT("id-swiad", Idswiad);
    op.Items("problem", e->GetProblem(), [&](TXMLProblem_nfz* item) { WalkProblem(item, op); });
    op.Items("nfz:potw-pozycji-rozl", e->GetNfzpotwpozycjirozl(), [&](TXMLPotwpozycjirozl* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPotwzestswiad* e, Op& op) {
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
    op.Items("problem", e->GetProblem(), [&](TXMLProblem* item) { WalkProblem(item, op); });
    op.Items("potw-swiadcz", e->GetPotwswiadcz(), [&](TXMLPotwswiadcz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLPotwdanych* e, Op& op) {
    op.Enter("potw-danych");
    op.Items("potw-zest-swiad", e, [&](TXMLPotwzestswiad* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatPotwSwiadcz* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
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
    // Single children go straight to their own walk instead of through Items; the problem of the
    // root is one object here, not a list.
    Walk(e->GetSwiadczeniodawca(), op);
    Walk(e->GetPotwdanych(), op);
    WalkProblem(e->GetProblem(), op);
    op.Leave();
}

} // namespace swz64walk
