/*
 * Takes a waiting-lists message through a visitor, pairing XML tags with the accessors that hold
 * their values. What happens at a field is up to op, so no expected values are kept here. The walk
 * of the whole message stands last and hands its children down to the overloads above it, which do
 * the same with theirs. That order matters: ordinary lookup inside a template finds only the
 * overloads declared before the call. Enter and Leave are paired at each level, so op can tell
 * where in the tree a field stands.
 */
#pragma once
// Visits every accessor of the waiting-lists report 7.3 binding, parents
// before children; the same visit writes a report and then checks it read back.
#include "binding_walk_ops.h"
#include "lox_7_3_0.h"

namespace lox73walk {
using namespace qel::lox_7_3_0;

template <class Op> void Walk(TXMLSwiadczeniodawca_7_3* e, Op& op) {
    op.Enter("swiadczeniodawca");
    // The macros are given only a tag and an accessor stem, so they rely on locals named e and op
    // being in scope; renaming the parameter would break them.
    QEL_WALK_TEXT("typ-id-swd", Typidswd);
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_TEXT("nfz:info-kontakt", Nfzinfokontakt);
    op.Leave();
}

template <class Op> void Walk(TXMLPodzbiorocz_7_3* e, Op& op) {
    op.Enter("podzbior-ocz");
    QEL_WALK_INT("kod-kateg", Kodkateg);
    QEL_WALK_TEXT("lb-oczekuj", Lboczekuj);
    QEL_WALK_TEXT("rzecz-czas-oczek", Rzeczczasoczek);
    QEL_WALK_TEXT("lb-skreslonych-msc", Lbskreslonychmsc);
    QEL_WALK_TEXT("lb-skreslonych-msc-wyk-s", Lbskreslonychmscwyks);
    QEL_WALK_TEXT("lb-skreslonych-pol-wyk-s", Lbskreslonychpolwyks);
    op.Leave();
}

template <class Op> void Walk(TXMLStatkategoriiswb_7_3* e, Op& op) {
    op.Enter("stat-kategorii-swb");
    QEL_WALK_TEXT("kategoria-swb", Kategoriaswb);
    QEL_WALK_TEXT("lb-wpisanych", Lbwpisanych);
    QEL_WALK_TEXT("lb-skreslonych-msc", Lbskreslonychmsc);
    QEL_WALK_TEXT("lb-skreslonych-msc-wyk-s", Lbskreslonychmscwyks);
    op.Leave();
}

template <class Op> void Walk(TXMLStatzmianterm_7_3* e, Op& op) {
    op.Enter("stat-zmian-term");
    QEL_WALK_INT("kategoria", Kategoria);
    QEL_WALK_TEXT("lb-osob-ze-zmien-terminem", Lbosobzezmienterminem);
    op.Leave();
}

// The persons' common children ("oczekujacy" and "skreslony" alike).
template <class Op, class Person> void WalkPerson(Person* p, Op& op) {
    {
        // Person needs no common base class: a type with these three getters fits. Each block
        // binds e to one child so that the macros work on that child, and the braces let the name
        // be used again.
        auto* e = p->GetIdentpacj();
        op.Enter("ident-pacj");
        QEL_WALK_TEXT("typ-osoby", Typosoby);
        QEL_WALK_TEXT("typ-id", Typid);
        QEL_WALK_TEXT("id-osoby", Idosoby);
        op.Leave();
    }
    {
        auto* e = p->GetDaneosob();
        op.Enter("dane-osob");
        QEL_WALK_TEXT("imie", Imie);
        QEL_WALK_TEXT("imie2", Imie2);
        QEL_WALK_TEXT("nazwisko", Nazwisko);
        op.Leave();
    }
    {
        auto* e = p->GetLista();
        op.Enter("lista");
        QEL_WALK_INT("kategoria", Kategoria);
        op.Items("zmiana-kategorii-swb", e, [&](TXMLZmianakategoriiswb_7_3* z) {
            // Shadows the outer e, which is the whole lista, so that the macros below reach this
            // one item instead of the list that holds it.
            auto* e = z;
            op.Enter("zmiana-kategorii-swb");
            QEL_WALK_TEXT("data", Data);
            QEL_WALK_TEXT("kategoria-swb-przed", Kategoriaswbprzed);
            QEL_WALK_TEXT("kategoria-swb-po", Kategoriaswbpo);
            op.Leave();
        });
        op.Leave();
    }
}

template <class Op> void Walk(TXMLListaoczek_7_3* e, Op& op) {
    op.Enter("lista-oczek");
    QEL_WALK_TEXT("kod-res-7", Kodres7);
    QEL_WALK_TEXT("nfz:id-tech-kom-org", Nfzidtechkomorg);
    QEL_WALK_TEXT("kod-proc", Kodproc);
    QEL_WALK_TEXT("data-oceny", Dataoceny);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("usun", Usun);
    {
        auto* d = e->GetDodatkoweinfdlakomdoroslych();
        op.Enter("dodatkowe-inf-dla-kom-doroslych");
        // Written out because the object is d, while e is still the enclosing list. Getter and
        // setter go in together, so one line serves both an op that fills and one that compares.
        op.Text("swiadcz-dla-dzieci", [&] { return d->GetSwiadczdladzieci(); }, [&](auto v) { d->SetSwiadczdladzieci(v); });
        op.Leave();
    }
    // No field of the wrapper itself is walked, so the getter's result goes straight to Items;
    // Enter and Leave still mark its level.
    op.Enter("stat-listy-oczek");
    op.Items("podzbior-ocz", e->GetStatlistyoczek(), [&](TXMLPodzbiorocz_7_3* item) { Walk(item, op); });
    op.Leave();
    {
        auto* h = e->GetStatharmprzyjec();
        op.Enter("stat-harm-przyjec");
        op.Items("stat-kategorii-swb", h->GetStatkategoriiswb(), [&](TXMLStatkategoriiswb_7_3* item) { Walk(item, op); });
        op.Items("stat-zmian-term", h->GetStatzmianterm(), [&](TXMLStatzmianterm_7_3* item) { Walk(item, op); });
        op.Leave();
    }
    op.Enter("lista-osob-oczek");
    op.Items("oczekujacy", e->GetListaosoboczek(), [&](TXMLOczekujacy_7_3* o) {
        op.Enter("oczekujacy");
        // Kept out of WalkPerson because the two kinds differ here: skreslony has
        // kategoria-swb-po-skresl in this place, with an accessor of another name.
        op.Text("kategoria-swb-przed", [&] { return o->GetKategoriaswbprzed(); }, [&](auto v) { o->SetKategoriaswbprzed(v); });
        WalkPerson(o, op);
        op.Leave();
    });
    op.Leave();
    op.Enter("lista-osob-skreslonych");
    op.Items("skreslony", e->GetListaosobskreslonych(), [&](TXMLSkreslony_7_3* s) {
        op.Enter("skreslony");
        op.Text("kategoria-swb-po-skresl", [&] { return s->GetKategoriaswbposkresl(); },
                [&](auto v) { s->SetKategoriaswbposkresl(v); });
        WalkPerson(s, op);
        op.Leave();
    });
    op.Leave();
    op.Leave();
}

template <class Op> void Walk(TXMLListaoczekpierwwolnytermin_7_3* e, Op& op) {
    op.Enter("lista-oczek-pierw-wolny-termin");
    QEL_WALK_TEXT("kod-res-7", Kodres7);
    QEL_WALK_TEXT("nfz:id-tech-kom-org", Nfzidtechkomorg);
    QEL_WALK_TEXT("kod-proc", Kodproc);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("usun", Usun);
    {
        // t has a field of its own and is also the list of podzbior-kat, so it is passed to Items
        // itself.
        auto* t = e->GetListatermin();
        op.Enter("lista-termin");
        op.Text("data-przygotowania", [&] { return t->GetDataprzygotowania(); }, [&](auto v) { t->SetDataprzygotowania(v); });
        op.Items("podzbior-kat", t, [&](TXMLPodzbiorkat_7_3* k) {
            auto* e = k;
            op.Enter("podzbior-kat");
            QEL_WALK_INT("kod-kateg", Kodkateg);
            QEL_WALK_TEXT("termin", Termin);
            op.Leave();
        });
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatKolejki_7_3* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_INT("wersja", Wersja);
    // Not the same field as wersja above: that one is an integer, this one a text with its own
    // accessor. The prefix is part of the tag given to op.
    QEL_WALK_TEXT("nfz:wersja", Nfzwersja);
    QEL_WALK_TEXT("id-odb", Idodb);
    QEL_WALK_TEXT("id-inst-odb", Idinstodb);
    QEL_WALK_TEXT("id-nad", Idnad);
    QEL_WALK_TEXT("id-inst-nad", Idinstnad);
    QEL_WALK_INT("nr-gen", Nrgen);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    QEL_WALK_TEXT("nfz:info-aplik-nad", Nfzinfoapliknad);
    QEL_WALK_TEXT("nfz:info-kontakt-nad", Nfzinfokontaktnad);
    // No Enter around this call: the overload opens and closes its own tag, and another pair here
    // would nest swiadczeniodawca in itself.
    Walk(e->GetSwiadczeniodawca(), op);
    {
        auto* s = e->GetSprawloczek();
        op.Enter("spraw-l-oczek");
        op.Text("rok", [&] { return s->GetRok(); }, [&](auto v) { s->SetRok(v); });
        op.Text("miesiac", [&] { return s->GetMiesiac(); }, [&](auto v) { s->SetMiesiac(v); });
        op.Items("lista-oczek", s, [&](TXMLListaoczek_7_3* item) { Walk(item, op); });
        op.Leave();
    }
    op.Enter("spraw-l-termin");
    op.Items("lista-oczek-pierw-wolny-termin", e->GetSprawltermin(),
             [&](TXMLListaoczekpierwwolnytermin_7_3* item) { Walk(item, op); });
    op.Leave();
    op.Leave();
}

} // namespace lox73walk
