/*
 * Walks a waiting-lists report from the root down: the header values, the provider, the lists with
 * their statistics and waiting persons, and last the first free dates. Each value goes to the
 * operation as a getter and setter pair under its attribute name, which also becomes part of most
 * generated texts. A fresh operation numbers the values from 1 to 181 over the whole report; the
 * writing and the checking pass agree only while both follow this one order.
 */
#pragma once
// Visits every accessor of the waiting-lists report 6.1.7 binding, parents
// before children; the same visit writes a report and then checks it read back.
#include "binding_walk_ops.h"
#include "lox_6_1_7.h"

namespace lox617walk {
using namespace qel::lox_6_1_7;

// Serves the "skreslenie" of both "lista-w" and "lista-o", which share this class. The path and
// the running number keep them apart: for the first person "data-skresl" gets "data-skresl-58"
// under "lista-w" and "data-skresl-61" under "lista-o".
template <class Op> void Walk(TXMLSkreslenie_6_1_7* e, Op& op) {
    op.Enter("skreslenie");
    QEL_WALK_TEXT("data-skresl", Dataskresl);
    QEL_WALK_TEXT("kod-skresl", Kodskresl);
    op.Leave();
}

template <class Op> void Walk(TXMLLista_6_1_7* l, Op& op) {
    op.Enter("lista");
    {
        // Rebinding to e is what lets the macros work on the parameter; the block ends its scope,
        // so the next ones can use the name again.
        auto* e = l;
        QEL_WALK_TEXT("kategoria", Kategoria);
    }
    {
        auto* w = l->GetListaw();
        op.Enter("lista-w");
        {
            auto* e = w;
            QEL_WALK_UINT("nr-na-liscie", Nrnaliscie);
            QEL_WALK_TEXT("rozpoznanie", Rozpoznanie);
        }
        {
            // Written out here and not shared, since the "termin" of "lista-o" below has a
            // different set of accessors, with "data" as the only one visited.
            auto* e = w->GetTermin();
            op.Enter("termin");
            QEL_WALK_TEXT("mom-zapisu", Momzapisu);
            QEL_WALK_TEXT("operator", Operator);
            QEL_WALK_TEXT("data-plan", Dataplan);
            QEL_WALK_TEXT("doklad-plan", Dokladplan);
            QEL_WALK_TEXT("przycz-zmiany", Przyczzmiany);
            op.Leave();
        }
        Walk(w->GetSkreslenie(), op);
        op.Leave();
    }
    {
        // Both variants are filled for the same person, so a single pass covers "lista-w" and
        // "lista-o" alike.
        auto* o = l->GetListao();
        op.Enter("lista-o");
        {
            auto* e = o->GetTermin();
            op.Enter("termin");
            QEL_WALK_TEXT("data", Data);
            op.Leave();
        }
        Walk(o->GetSkreslenie(), op);
        op.Leave();
    }
    op.Leave();
}

// One person draws 27 values: 14 in the blocks below and 13 in "lista". The first person of the
// report has numbers 36 to 62.
template <class Op> void Walk(TXMLOczekujacy_6_1_7* o, Op& op) {
    op.Enter("oczekujacy");
    {
        auto* e = o->GetIdentpacj();
        op.Enter("ident-pacj");
        QEL_WALK_TEXT("typ-osoby", Typosoby);
        QEL_WALK_TEXT("typ-id", Typid);
        QEL_WALK_TEXT("id-osoby", Idosoby);
        op.Leave();
    }
    {
        auto* e = o->GetDaneosob();
        op.Enter("dane-osob");
        QEL_WALK_TEXT("imie", Imie);
        QEL_WALK_TEXT("imie2", Imie2);
        QEL_WALK_TEXT("nazwisko", Nazwisko);
        op.Leave();
    }
    {
        auto* e = o->GetAdres();
        op.Enter("adres");
        QEL_WALK_TEXT("kod-pocztowy", Kodpocztowy);
        QEL_WALK_TEXT("panstwo", Panstwo);
        QEL_WALK_TEXT("miejscowosc", Miejscowosc);
        QEL_WALK_TEXT("ulica", Ulica);
        QEL_WALK_TEXT("nr-domu", Nrdomu);
        QEL_WALK_TEXT("nr-lok", Nrlok);
        op.Leave();
    }
    {
        auto* e = o->GetKontakt();
        op.Enter("kontakt");
        QEL_WALK_TEXT("nr-tel", Nrtel);
        QEL_WALK_TEXT("inny", Inny);
        op.Leave();
    }
    Walk(o->GetLista(), op);
    op.Leave();
}

template <class Op> void Walk(TXMLListaoczek_6_1_7* e, Op& op) {
    op.Enter("lista-oczek");
    QEL_WALK_TEXT("kod-res-7", Kodres7);
    QEL_WALK_TEXT("nfz:id-tech-kom-org", Nfzidtechkomorg);
    QEL_WALK_TEXT("kod-proc", Kodproc);
    QEL_WALK_TEXT("data-oceny", Dataoceny);
    QEL_WALK_UINT("wersja", Wersja);
    QEL_WALK_TEXT("usun", Usun);
    // This element and "lista-osob" below hold the items but no values visited here; they are
    // entered so that the path and the element count include them.
    op.Enter("stat-listy-oczek");
    op.Items("podzbior-ocz", e->GetStatlistyoczek(), [&](TXMLPodzbiorocz_6_1_7* p) {
        auto* e = p;
        op.Enter("podzbior-ocz");
        QEL_WALK_TEXT("kod-kateg", Kodkateg);
        // The five counts in a row get different values, so swapped accessors are noticed: in the
        // first item, numbers 25 to 29 give 25000, 26000, 4294967295, 28000 and 29000.
        QEL_WALK_UINT("lb-oczekuj", Lboczekuj);
        QEL_WALK_UINT("rzecz-czas-oczek", Rzeczczasoczek);
        QEL_WALK_UINT("lb-skreslonych-msc", Lbskreslonychmsc);
        QEL_WALK_UINT("lb-skreslonych-msc-wyk-s", Lbskreslonychmscwyks);
        QEL_WALK_UINT("lb-skreslonych-pol-wyk-s", Lbskreslonychpolwyks);
        op.Leave();
    });
    op.Leave();
    op.Enter("lista-osob");
    op.Items("oczekujacy", e->GetListaosob(), [&](TXMLOczekujacy_6_1_7* item) { Walk(item, op); });
    op.Leave();
    op.Leave();
}

template <class Op> void Walk(TXMLListaoczekpierwwolnytermin_6_1_7* e, Op& op) {
    op.Enter("lista-oczek-pierw-wolny-termin");
    QEL_WALK_TEXT("kod-res-7", Kodres7);
    QEL_WALK_TEXT("nfz:id-tech-kom-org", Nfzidtechkomorg);
    QEL_WALK_TEXT("kod-proc", Kodproc);
    QEL_WALK_UINT("wersja", Wersja);
    QEL_WALK_TEXT("usun", Usun);
    {
        // This node has a value of its own and is also the list passed to Items. Its value is
        // drawn before those of the items, and the Checker relies on the same order. The name t
        // keeps e for the outer element, so the accessor is spelled out.
        auto* t = e->GetListatermin();
        op.Enter("lista-termin");
        op.Text("data-przygotowania", [&] { return t->GetDataprzygotowania(); }, [&](auto v) { t->SetDataprzygotowania(v); });
        op.Items("podzbior-kat", t, [&](TXMLPodzbiorkat_6_1_7* k) {
            auto* e = k;
            op.Enter("podzbior-kat");
            QEL_WALK_TEXT("kod-kateg", Kodkateg);
            QEL_WALK_TEXT("termin", Termin);
            op.Leave();
        });
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatKolejki_6_1_7* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("nfz:wersja", Nfzwersja);
    QEL_WALK_TEXT("id-odb", Idodb);
    QEL_WALK_TEXT("id-inst-odb", Idinstodb);
    QEL_WALK_TEXT("id-nad", Idnad);
    QEL_WALK_TEXT("id-inst-nad", Idinstnad);
    // Number 8, so 8000 is written; "id-inst-nad" just before it is number 7 and is written empty.
    QEL_WALK_UINT("nr-gen", Nrgen);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    QEL_WALK_TEXT("nfz:info-aplik-nad", Nfzinfoapliknad);
    QEL_WALK_TEXT("nfz:info-kontakt-nad", Nfzinfokontaktnad);
    {
        auto* s = e->GetSwiadczeniodawca();
        op.Enter("swiadczeniodawca");
        op.Text("typ-id-swd", [&] { return s->GetTypidswd(); }, [&](auto v) { s->SetTypidswd(v); });
        op.Text("id-swd", [&] { return s->GetIdswd(); }, [&](auto v) { s->SetIdswd(v); });
        op.Text("id-inst", [&] { return s->GetIdinst(); }, [&](auto v) { s->SetIdinst(v); });
        op.Text("nfz:info-kontakt", [&] { return s->GetNfzinfokontakt(); }, [&](auto v) { s->SetNfzinfokontakt(v); });
        op.Leave();
    }
    {
        auto* s = e->GetSprawloczek();
        op.Enter("spraw-l-oczek");
        op.Text("rok", [&] { return s->GetRok(); }, [&](auto v) { s->SetRok(v); });
        op.Text("miesiac", [&] { return s->GetMiesiac(); }, [&](auto v) { s->SetMiesiac(v); });
        // Each list draws 72 values, so the second begins at number 90. If the Checker finds a
        // count other than two, it skips the items and their numbers, and the dates that follow
        // are then compared with the wrong values.
        op.Items("lista-oczek", s, [&](TXMLListaoczek_6_1_7* item) { Walk(item, op); });
        op.Leave();
    }
    op.Enter("spraw-l-termin");
    // The last 20 values, 10 for each item, starting at number 162.
    op.Items("lista-oczek-pierw-wolny-termin", e->GetSprawltermin(),
             [&](TXMLListaoczekpierwwolnytermin_6_1_7* item) { Walk(item, op); });
    op.Leave();
    op.Leave();
}

} // namespace lox617walk
