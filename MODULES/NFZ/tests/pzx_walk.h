/*
 * Leads a visitor through a PZX message, from the komunikat fields to the provider and then the
 * report with its two lists. Each overload opens its tag, passes its fields to op, goes down into
 * its children and closes the tag. Leaf types come first because a template call finds by ordinary
 * lookup only overloads declared above it.
 */
#pragma once
// Visits every accessor of the PZX binding, parents before children;
// the same visit writes a report and then checks it read back.
#include "binding_walk_ops.h"
#include "pzx.h"

namespace pzxwalk {
using namespace qel::pzx;

template <class Op> void Walk(TXMLSwiadczeniodawca* e, Op& op) {
    op.Enter("swiadczeniodawca");
    QEL_WALK_TEXT("typ-id-swd", Typidswd);
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_TEXT("info-kontakt", Infokontakt);
    op.Leave();
}

template <class Op> void Walk(TXMLWielkosc* e, Op& op) {
    op.Enter("wielkosc");
    QEL_WALK_TEXT("kategoria-pac", Kategoriapac);
    QEL_WALK_UINT("ilosc", Ilosc);
    op.Leave();
}

template <class Op> void Walk(TXMLLbswiadcz* e, Op& op) {
    op.Enter("lb-swiadcz");
    QEL_WALK_TEXT("typ-swiadcz", Typswiadcz);
    QEL_WALK_TEXT("podtyp-swiadcz", Podtypswiadcz);
    // The element is itself the list of wielkosc, so e is passed as it stands; sprawozdanie gets
    // its two lists from getters instead.
    op.Items("wielkosc", e, [&](TXMLWielkosc* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLAnkieta* e, Op& op) {
    // The prefix belongs to this tag alone; the two fields inside are named without it.
    op.Enter("nfz:ankieta");
    QEL_WALK_TEXT("kod-pozycji", Kodpozycji);
    QEL_WALK_UINT("ilosc", Ilosc);
    op.Leave();
}

template <class Op> void Walk(TXMLSprawozdanie* e, Op& op) {
    op.Enter("sprawozdanie");
    QEL_WALK_TEXT("umowa", Umowa);
    QEL_WALK_TEXT("rok", Rok);
    QEL_WALK_TEXT("miesiac", Miesiac);
    // Unsigned here, while the wersja of komunikat is walked as text.
    QEL_WALK_UINT("wersja", Wersja);
    QEL_WALK_TEXT("usun", Usun);
    op.Items("lb-swiadcz", e->GetLbswiadcz(), [&](TXMLLbswiadcz* item) { Walk(item, op); });
    op.Items("nfz:ankieta", e->GetNfzankieta(), [&](TXMLAnkieta* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatPoradyZb* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("id-odb", Idodb);
    QEL_WALK_TEXT("id-inst-odb", Idinstodb);
    QEL_WALK_TEXT("id-nad", Idnad);
    QEL_WALK_TEXT("id-inst-nad", Idinstnad);
    QEL_WALK_UINT("nr-gen", Nrgen);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    QEL_WALK_TEXT("info-aplik-nad", Infoapliknad);
    QEL_WALK_TEXT("info-kontakt-nad", Infokontaktnad);
    Walk(e->GetSwiadczeniodawca(), op);
    Walk(e->GetSprawozdanie(), op);
    op.Leave();
}

} // namespace pzxwalk
