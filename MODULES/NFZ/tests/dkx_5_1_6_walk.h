/*
 * Walks a declarations report from the root down, handing the operation a getter and a setter for
 * each value. The Writer calls only the setters and the Checker only the getters. The values come
 * from a counter inside the operation, so both passes must start with a fresh one and draw in the
 * same order; a step added here serves both at once. Enter and Leave must pair up, because the
 * Checker builds the path in its failure messages from them.
 */
#pragma once
// Visits every accessor of the DKX 5.1.6 binding, parents before children;
// the same visit writes a report and then checks it read back.
#include "binding_walk_ops.h"
#include "dkx_5_1_6.h"

namespace dkxwalk {
using namespace qel::dkx_5_1_6;

// The macros expand to calls on variables named e and op, so both must be in scope under these
// names. Numbering continues from the caller: the root draws 11 values, so "typ-id-swd" is number
// 12 and gets "typ-id-swd-12", while "id-inst" is number 14, a multiple of 7, and gets an empty
// text.
template <class Op> void Walk(TXMLSwiadczeniodawca* e, Op& op) {
    op.Enter("swiadczeniodawca");
    QEL_WALK_TEXT("typ-id-swd", Typidswd);
    QEL_WALK_TEXT("id-swd", Idswd);
    QEL_WALK_TEXT("id-inst", Idinst);
    QEL_WALK_TEXT("nfz:info-kontakt", Nfzinfokontakt);
    op.Leave();
}

template <class Op> void Walk(TXMLIdpacjdekl* e, Op& op) {
    op.Enter("id-pacj-dekl");
    {
        // The child is held as p, so its accessors are spelled out: the macro would call the
        // parent e, whose GetPesel returns this node and not its text.
        auto* p = e->GetPesel();
        op.Enter("pesel");
        op.Text("pesel", [&] { return p->GetPesel(); }, [&](auto v) { p->SetPesel(v); });
        op.Leave();
    }
    // Called for its effect alone: the result is dropped and no value is drawn, so the Checker
    // compares nothing here. Enter and Leave still count the element.
    e->GetNoworodek();
    op.Enter("noworodek");
    op.Leave();
    {
        auto* p = e->GetPoswdrukue();
        op.Enter("posw-druku-e");
        op.Text("posw-druku-e", [&] { return p->GetPoswdrukue(); }, [&](auto v) { p->SetPoswdrukue(v); });
        op.Leave();
    }
    {
        auto* p = e->GetUmowaubezpind();
        op.Enter("umowa-ubezp-ind");
        op.Text("nr-umowy", [&] { return p->GetNrumowy(); }, [&](auto v) { p->SetNrumowy(v); });
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLPacjentstat* e, Op& op) {
    op.Enter("pacjent-stat");
    QEL_WALK_TEXT("data-urodz", Dataurodz);
    // The macro must fit the accessor's type, since the Checker's Compare takes one type for the
    // value read and the value expected. Signed values alternate in sign: the first "plec" of a
    // report is number 34, which is even, so it is written as -34.
    QEL_WALK_INT("plec", Plec);
    op.Leave();
}

template <class Op> void Walk(TXMLDaneosob* e, Op& op) {
    op.Enter("dane-osob");
    QEL_WALK_TEXT("imie", Imie);
    QEL_WALK_TEXT("imie2", Imie2);
    QEL_WALK_TEXT("nazwisko", Nazwisko);
    QEL_WALK_TEXT("nazwisko2", Nazwisko2);
    op.Leave();
}

template <class Op> void Walk(TXMLAdres* e, Op& op) {
    op.Enter("adres");
    QEL_WALK_TEXT("kod-pocztowy", Kodpocztowy);
    QEL_WALK_TEXT("miejscowosc", Miejscowosc);
    QEL_WALK_TEXT("ulica", Ulica);
    QEL_WALK_TEXT("nr-domu", Nrdomu);
    QEL_WALK_TEXT("nr-lok", Nrlok);
    QEL_WALK_TEXT("teryt", Teryt);
    op.Leave();
}

// The parameter is called d to leave the name e free: each block binds its own e to one child, and
// the same macros then serve every kind of document. All the kinds are filled together, 33 values
// in total.
template <class Op> void Walk(TXMLPotwuprawdokumentem_* d, Op& op) {
    op.Enter("nfz:potw-upraw-dokumentem");
    {
        auto* e = d->GetNfzkarta();
        op.Enter("nfz:karta");
        QEL_WALK_TEXT("numer", Numer);
        op.Leave();
    }
    {
        auto* e = d->GetNfzdecyzja();
        op.Enter("nfz:decyzja");
        QEL_WALK_TEXT("numer", Numer);
        QEL_WALK_TEXT("data-od", Dataod);
        QEL_WALK_TEXT("data-do", Datado);
        op.Leave();
    }
    {
        // This element has no value of its own in the walk and is entered only to keep the path
        // whole, as in "nfz:dokum-ue/nfz:poswiadcz/@numer". The two Leave calls at the end close
        // the inner and then the outer element.
        op.Enter("nfz:dokum-ue");
        auto* e = d->GetNfzdokumue()->GetNfzposwiadcz();
        op.Enter("nfz:poswiadcz");
        QEL_WALK_TEXT("numer", Numer);
        QEL_WALK_TEXT("panstwo", Panstwo);
        QEL_WALK_TEXT("pin-ue", Pinue);
        QEL_WALK_TEXT("data-wyst", Datawyst);
        QEL_WALK_TEXT("data-od", Dataod);
        QEL_WALK_TEXT("data-do", Datado);
        op.Leave();
        op.Leave();
    }
    {
        auto* e = d->GetNfzkartapob();
        op.Enter("nfz:karta-pob");
        QEL_WALK_TEXT("numer", Numer);
        QEL_WALK_TEXT("nazwa", Nazwa);
        QEL_WALK_TEXT("data", Data);
        QEL_WALK_TEXT("data-do", Datado);
        op.Leave();
    }
    {
        auto* e = d->GetNfzdecyzjapobczas();
        op.Enter("nfz:decyzja-pob-czas");
        QEL_WALK_TEXT("numer", Numer);
        QEL_WALK_TEXT("nazwa", Nazwa);
        QEL_WALK_TEXT("data", Data);
        QEL_WALK_TEXT("data-do", Datado);
        op.Leave();
    }
    {
        auto* e = d->GetNfzdokuminneupraw();
        op.Enter("nfz:dokum-inne-upraw");
        QEL_WALK_TEXT("nazwa", Nazwa);
        QEL_WALK_TEXT("nr-dok", Nrdok);
        QEL_WALK_TEXT("data-wyst", Datawyst);
        QEL_WALK_TEXT("podm-wyst", Podmwyst);
        QEL_WALK_TEXT("npwz", Npwz);
        op.Leave();
    }
    {
        auto* e = d->GetNfzrmua();
        op.Enter("nfz:rmua");
        // Several of these elements carry a "nip" under the same attribute name. The running
        // number tells them apart: in the first declaration this one gets "nip-69" and the one in
        // "nfz:zgloszenie" gets "nip-73", so a mix-up of the two shows as a mismatch.
        QEL_WALK_TEXT("nip", Nip);
        op.Leave();
    }
    {
        auto* e = d->GetNfzlegubezp();
        op.Enter("nfz:leg-ubezp");
        QEL_WALK_TEXT("nip", Nip);
        op.Leave();
    }
    {
        auto* e = d->GetNfzlegem();
        op.Enter("nfz:leg-em");
        QEL_WALK_TEXT("numer", Numer);
        QEL_WALK_TEXT("instytucja", Instytucja);
        op.Leave();
    }
    {
        auto* e = d->GetNfzzgloszenie();
        op.Enter("nfz:zgloszenie");
        QEL_WALK_TEXT("nip", Nip);
        op.Leave();
    }
    {
        auto* e = d->GetNfzzaswiadczenie();
        op.Enter("nfz:zaswiadczenie");
        QEL_WALK_TEXT("nip", Nip);
        op.Leave();
    }
    {
        auto* e = d->GetNfzinny();
        op.Enter("nfz:inny");
        QEL_WALK_TEXT("nazwa", Nazwa);
        QEL_WALK_TEXT("numer", Numer);
        QEL_WALK_TEXT("data-wyst", Datawyst);
        QEL_WALK_TEXT("podmiot", Podmiot);
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLPotwuprawnien_* e, Op& op) {
    op.Enter("nfz:potw-uprawnien");
    QEL_WALK_TEXT("data-potw-upraw", Datapotwupraw);
    Walk(e->GetNfzpotwuprawdokumentem(), op);
    // Entered by name alone, as the only accessor used on it is the one that reaches its child. It
    // stays open until after the block, where one Leave closes it and the next closes
    // "nfz:potw-uprawnien".
    op.Enter("nfz:potw-upraw-oswiadczeniem");
    {
        auto* s = e->GetNfzpotwuprawoswiadczeniem()->GetNfzszczegoswiadczenia();
        op.Enter("nfz:szczeg-oswiadczenia");
        op.Text("id", [&] { return s->GetId(); }, [&](auto v) { s->SetId(v); });
        op.Text("data", [&] { return s->GetData(); }, [&](auto v) { s->SetData(v); });
        op.Text("typ-oswiadczenia", [&] { return s->GetTyposwiadczenia(); }, [&](auto v) { s->SetTyposwiadczenia(v); });
        op.Text("podstawa-uprawnien-do-swiadczen", [&] { return s->GetPodstawauprawniendoswiadczen(); },
                [&](auto v) { s->SetPodstawauprawniendoswiadczen(v); });
        op.Leave();
    }
    op.Leave();
    op.Leave();
}

// The overloads called here have to be declared above this one. Their argument types live in other
// namespaces, so a Walk placed further down would not be found when the template is instantiated.
template <class Op> void Walk(TXMLPacjentdekl* e, Op& op) {
    op.Enter("pacjent-dekl");
    Walk(e->GetIdpacjdekl(), op);
    Walk(e->GetPacjentstat(), op);
    Walk(e->GetDaneosob(), op);
    Walk(e->GetAdres(), op);
    Walk(e->GetNfzpotwuprawnien(), op);
    op.Leave();
}

// One declaration draws 62 values. In the first report the numbers run from 26 to 87, so the
// second declaration begins at 88.
template <class Op> void Walk(TXMLDeklpoz* e, Op& op) {
    op.Enter("dekl-poz");
    // Every third number gives the largest 32-bit value, 4294967295, and the others the number
    // times 1000: 26 gives 26000.
    QEL_WALK_UINT("id-dekl", Iddekl);
    QEL_WALK_TEXT("data-zloz", Datazloz);
    QEL_WALK_TEXT("id-kom-org", Idkomorg);
    QEL_WALK_TEXT("nfz:id-tech-kom-org", Nfzidtechkomorg);
    Walk(e->GetPacjentdekl(), op);
    {
        auto* d = e->GetNfzdanedoddekl();
        op.Enter("nfz:dane-dod-dekl");
        op.Text("typ-podopiecz", [&] { return d->GetTyppodopiecz(); }, [&](auto v) { d->SetTyppodopiecz(v); });
        op.Leave();
    }
    {
        auto* m = e->GetNfzmedszkolna();
        op.Enter("nfz:med-szkolna");
        op.Text("prof-fluor", [&] { return m->GetProffluor(); }, [&](auto v) { m->SetProffluor(v); });
        op.Text("typ-szkoly-plat", [&] { return m->GetTypszkolyplat(); }, [&](auto v) { m->SetTypszkolyplat(v); });
        op.Text("regon", [&] { return m->GetRegon(); }, [&](auto v) { m->SetRegon(v); });
        op.Text("rodzaj-szkoly", [&] { return m->GetRodzajszkoly(); }, [&](auto v) { m->SetRodzajszkoly(v); });
        op.Leave();
    }
    op.Leave();
}

template <class Op> void Walk(TXMLPersoneldekl* e, Op& op) {
    op.Enter("personel-dekl");
    QEL_WALK_TEXT("pesel", Pesel);
    QEL_WALK_TEXT("npwz", Npwz);
    // The element is itself the list of its declarations, so e is passed as the list. The Checker
    // expects exactly two items; on another count it reports a failure and skips them without
    // drawing their values, so later comparisons fall out of step and may fail as well.
    op.Items("dekl-poz", e, [&](TXMLDeklpoz* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLDeklaracje* e, Op& op) {
    op.Enter("deklaracje");
    QEL_WALK_TEXT("typ-dekl", Typdekl);
    QEL_WALK_TEXT("nfz:kapitacja", Nfzkapitacja);
    op.Items("personel-dekl", e, [&](TXMLPersoneldekl* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLSprawrozliczdeklpoz* e, Op& op) {
    op.Enter("spraw-rozlicz-dekl-poz");
    QEL_WALK_TEXT("nfz:id-inst", Nfzidinst);
    QEL_WALK_UINT("id-spraw", Idspraw);
    QEL_WALK_UINT("wersja", Wersja);
    QEL_WALK_TEXT("rok", Rok);
    QEL_WALK_TEXT("miesiac", Miesiac);
    QEL_WALK_TEXT("nfz:umowa", Nfzumowa);
    // Three lists are nested from here down, with two items at each level: 2 "deklaracje", 4
    // "personel-dekl" and 8 "dekl-poz" in one report.
    op.Items("deklaracje", e, [&](TXMLDeklaracje* item) { Walk(item, op); });
    op.Leave();
}

template <class Op> void Walk(TXMLKomunikatDeklaracji* e, Op& op) {
    op.Enter("komunikat");
    QEL_WALK_TEXT("typ", Typ);
    QEL_WALK_TEXT("wersja", Wersja);
    QEL_WALK_TEXT("nfz:wersja", Nfzwersja);
    QEL_WALK_TEXT("id-odb", Idodb);
    QEL_WALK_TEXT("id-inst-odb", Idinstodb);
    QEL_WALK_TEXT("id-nad", Idnad);
    QEL_WALK_TEXT("id-inst-nad", Idinstnad);
    QEL_WALK_UINT("nr-gen", Nrgen);
    QEL_WALK_TEXT("czas-gen", Czasgen);
    QEL_WALK_TEXT("nfz:info-aplik-nad", Nfzinfoapliknad);
    QEL_WALK_TEXT("nfz:info-kontakt-nad", Nfzinfokontaktnad);
    Walk(e->GetSwiadczeniodawca(), op);
    // A single child and not a list, so it is walked once, with numbers starting at 16.
    Walk(e->GetSprawrozliczdeklpoz(), op);
    op.Leave();
}

} // namespace dkxwalk
