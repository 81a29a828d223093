/*
 * Walks a queue message from the root down, first the patients and then the queues with their
 * waiting entries, and passes each value's getter and setter to the operation. Writing and
 * checking draw the same values only if both start with a fresh operation and keep this order, so
 * moving a line renumbers all values after it. Lists get two items at each level.
 */
#pragma once
// Visits every accessor of the DiLO queue message binding, parents before
// children; the same visit writes a message and then checks it read back.
#include "binding_walk_ops.h"
#include "kwx_1_08.h"

namespace kwxwalk {
using namespace qel::kwx_1_08;

template <class Op> void Walk(TXMLPacjent* p, Op& op) {
    op.Enter("pacjent");
    {
        // The macros need the name e, while the parameter is p so that the blocks below can each
        // bind e to a child of it. One patient draws 15 values, numbers 6 to 20 for the first.
        auto* e = p;
        QEL_WALK_TEXT("rodz-ident", Rodzident);
        QEL_WALK_TEXT("identyfikator", Identyfikator);
    }
    {
        auto* e = p->GetDaneosob();
        op.Enter("dane-osob");
        QEL_WALK_TEXT("imie", Imie);
        QEL_WALK_TEXT("imie2", Imie2);
        QEL_WALK_TEXT("nazwisko", Nazwisko);
        QEL_WALK_TEXT("nazwisko2", Nazwisko2);
        op.Leave();
    }
    {
        auto* e = p->GetAdres();
        op.Enter("adres");
        QEL_WALK_TEXT("kraj", Kraj);
        QEL_WALK_TEXT("kod-pocztowy", Kodpocztowy);
        QEL_WALK_TEXT("kod-teryt", Kodteryt);
        QEL_WALK_TEXT("miejscowosc", Miejscowosc);
        QEL_WALK_TEXT("ulica", Ulica);
        QEL_WALK_TEXT("nr-domu", Nrdomu);
        QEL_WALK_TEXT("nr-lok", Nrlok);
        op.Leave();
    }
    {
        auto* e = p->GetKontakt();
        op.Enter("kontakt");
        QEL_WALK_TEXT("telefon", Telefon);
        QEL_WALK_TEXT("email", Email);
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLOczekujacy* o, Op& op) {
    op.Enter("oczekujacy");
    {
        auto* e = o;
        QEL_WALK_TEXT("rodz-ident", Rodzident);
        QEL_WALK_TEXT("identyfikator", Identyfikator);
        // In the first queue this is number 50 for the first entry, not a multiple of 3, so 50000
        // is written.
        QEL_WALK_UINT("nr-na-liscie", Nrnaliscie);
        QEL_WALK_TEXT("data-zapisu", Datazapisu);
        QEL_WALK_TEXT("czas-zapisu", Czaszapisu);
        QEL_WALK_TEXT("rozpoznanie", Rozpoznanie);
        QEL_WALK_TEXT("operowana-strona", Operowanastrona);
        QEL_WALK_TEXT("zglosz-od-innego-swd", Zgloszodinnegoswd);
        QEL_WALK_TEXT("przywrocenie", Przywrocenie);
        QEL_WALK_TEXT("numer-karty", Numerkarty);
        QEL_WALK_TEXT("kod-etapu", Kodetapu);
    }
    {
        auto* e = o->GetSkreslenie();
        op.Enter("skreslenie");
        QEL_WALK_TEXT("data-skreslenia", Dataskreslenia);
        QEL_WALK_TEXT("powod-skreslenia", Powodskreslenia);
        QEL_WALK_TEXT("data-wyk", Datawyk);
        {
            // Held as e2 because a new e could not be initialised from the outer one: in its own
            // initialiser the name already means the new variable. The macros would therefore
            // reach the parent, so the calls are spelled out.
            auto* e2 = e->GetPowodinne();
            op.Enter("powod-inne");
            op.Text("powod-inne-opis", [&] { return e2->GetPowodinneopis(); }, [&](auto v) { e2->SetPowodinneopis(v); });
            op.Text("powod-inne-kod", [&] { return e2->GetPowodinnekod(); }, [&](auto v) { e2->SetPowodinnekod(v); });
            op.Leave();
        }
        op.Leave();
    }
    // No Enter surrounds this list, so its items appear in the path directly under "oczekujacy". A
    // wrong count is reported there as "@termin".
    op.Items("termin", o->GetTermin(), [&](TXMLTermin* t) {
        auto* e = t;
        op.Enter("termin");
        QEL_WALK_TEXT("kategoria-med", Kategoriamed);
        QEL_WALK_TEXT("dokladnosc-terminu", Dokladnoscterminu);
        QEL_WALK_TEXT("planowany-termin", Planowanytermin);
        QEL_WALK_TEXT("powod-zmiany", Powodzmiany);
        QEL_WALK_TEXT("powod-zmiany-opis", Powodzmianyopis);
        QEL_WALK_TEXT("data-zmiany", Datazmiany);
        QEL_WALK_TEXT("czas-zmiany", Czaszmiany);
        op.Leave();
    });
    op.Leave();
}

template <class Op> void Walk(TXMLDanekolejki* e, Op& op) {
    op.Enter("dane-kolejki");
    QEL_WALK_TEXT("powod-skreslenia", Powodskreslenia);
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("kod-proc", Kodproc);
    QEL_WALK_TEXT("kod-miejsca", Kodmiejsca);
    QEL_WALK_TEXT("nazwa-miejsca", Nazwamiejsca);
    QEL_WALK_TEXT("data-oceny", Dataoceny);
    QEL_WALK_TEXT("aktualnosc", Aktualnosc);
    QEL_WALK_TEXT("data-przygotowania", Dataprzygotowania);
    // The list is fetched through the outer e; inside the lambda, e is the item.
    op.Items("pierwszy-wolny-ter", e->GetPierwszywolnyter(), [&](TXMLPierwszywolnyter* f) {
        auto* e = f;
        op.Enter("pierwszy-wolny-ter");
        QEL_WALK_TEXT("kategoria-med", Kategoriamed);
        QEL_WALK_TEXT("termin", Termin);
        op.Leave();
    });
    op.Items("oczekujacy", e->GetOczekujacy(), [&](TXMLOczekujacy* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatKolejkiDILO* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("oddz-nfz", Oddznfz);
    QEL_WALK_TEXT("kod-swd", Kodswd);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    // Here the list is an element of its own, entered before its items, which gives paths such as
    // "komunikat/pacjenci/pacjent/@identyfikator".
    op.Enter("pacjenci");
    op.Items("pacjent", e->GetPacjenci(), [&](TXMLPacjent* item) { Walk(item, op); });
    op.Leave();
    op.Enter("kolejki");
    // Two queues with two waiting entries each, and two "termin" items per entry, make 8 "termin"
    // elements.
    op.Items("dane-kolejki", e->GetKolejki(), [&](TXMLDanekolejki* item) { Walk(item, op); });
    op.Leave();
    op.Leave();
}

} // namespace kwxwalk
