// The invoice form template's contractor: the firm or person chosen in the
// registers' look-ups (on sales with the payment of the firm's only valid
// fixed contract, the firm's own payment winning), a new one created in its
// card, its card opened; and the document's unit.
#include "tmpFakturyZakupy.h"

#include "KontrahentFaktury.h"
#include "QelControls.h"
#include "QelFieldValues.h"
#include "RegisterForms.h"
#include "dDokumentyKsiegowe.h"
#include "dUmowyStale.h"
#include "fFirmy.h"
#include "oFinanse.h"
#include "sFirmy.h"
#include "sPacjenci.h"

namespace qel {

namespace {

// A look-up opened modally over the form: the key chosen, 0 when cancelled.
template <class T> std::int64_t Szukaj(QWidget* master, Args args = {})
{
    FormRef<T> look;
    FormOptions o;
    o.modal = true;
    o.masterForm = master;
    o.args = std::move(args);
    o.releaseAfterClose = true;
    const bool ok = ExecuteForm(look, o);
    const std::int64_t klucz = ok ? SeekResultKey() : 0;
    ReleaseForm(look);
    return klucz;
}

// A register card opened modally over the form, the finance context lending
// it its firms' and patients' modules: the key it saved, 0 when cancelled.
std::int64_t Karta(QWidget* master, TobjFinanse* finanse, FormRef<TqelForm>& form, Args args,
                   const char* nazwa = nullptr)
{
    FormOptions o;
    o.modal = true;
    o.masterForm = master;
    o.paramObject = finanse;
    o.args = std::move(args);
    const bool ok = nazwa ? ExecuteFormByName(nazwa, form, o, "Pacjent") : ExecuteFormInstance(form.data(), o);
    auto* rejestr = qobject_cast<TfrmRejestrTemplate*>(form.data());
    const std::int64_t klucz = ok && rejestr ? rejestr->WynikKlucz() : 0;
    ReleaseForm(form);
    return klucz;
}

} // namespace

void TfrmFakturyZakupyTemplate::AkcjeKontrahenta()
{
    auto obsluga = [this](const char* nazwa, void (TfrmFakturyZakupyTemplate::*krok)()) {
        if (auto* a = qobject_cast<TQelAction*>(Akcja(nazwa)))
            a->OnExecute = [this, krok](TQelAction&) { (this->*krok)(); };
    };
    obsluga("actWyborKontrahenta", &TfrmFakturyZakupyTemplate::WyborKontrahenta);
    obsluga("actNowyKontrahent", &TfrmFakturyZakupyTemplate::NowyKontrahent);
    obsluga("actEdycjaKontrahenta", &TfrmFakturyZakupyTemplate::EdycjaKontrahenta);
}

void TfrmFakturyZakupyTemplate::WyborKontrahenta()
{
    TQelClientDataSet& h = Naglowek();
    const std::string rodzaj = TrimmedText(h, "TYPDOTYCZY");
    if (rodzaj == "K") {
        const std::int64_t firma = Szukaj<TskFirmy>(this);
        if (firma <= 0)
            return;
        DoEdycji();
        h.FieldByName("FIRMA").SetAsInteger(firma);
        // On sales the payment of the firm's only contract valid on the
        // issue date; the firm's own values below win over it.
        if (Typ == "F")
            UstawDaneKontrahenta(*dmDokumentyKsiegowe(),
                                 PlatnoscZUmowy(*FdmUmowyStale, firma, FieldDate(h, "DATA_WYST")));
    } else if (rodzaj == "C") {
        const std::int64_t pacjent = Szukaj<TskPacjenci>(this);
        if (pacjent <= 0)
            return;
        DoEdycji();
        h.FieldByName("PACJENT").SetAsInteger(pacjent);
    } else {
        return;
    }
    PodlaczDaneKontrahenta();
    PobierzDaneKontrahenta();
}

void TfrmFakturyZakupyTemplate::NowyKontrahent()
{
    TQelClientDataSet& h = Naglowek();
    const std::string rodzaj = TrimmedText(h, "TYPDOTYCZY");
    TobjFinanse* f = objFinanse();
    FormRef<TqelForm> karta;
    if (rodzaj == "K") {
        const std::int64_t poprzednia = f ? f->Firma() : 0;
        karta = new TfrmFirmy();
        const std::int64_t firma = Karta(this, f, karta, {0});
        if (firma <= 0) {
            if (f)
                f->SetFirma(poprzednia);
            return;
        }
        DoEdycji();
        h.FieldByName("FIRMA").SetAsInteger(firma);
        PodlaczDaneKontrahenta();
        PobierzDaneKontrahenta();
    } else if (rodzaj == "C") {
        const std::int64_t poprzedni = f ? f->Pacjent() : 0;
        const std::int64_t pacjent = Karta(this, f, karta, {false, true, 0}, "TfrmPacjenci");
        if (pacjent <= 0) {
            if (f)
                f->SetPacjent(poprzedni);
            return;
        }
        DoEdycji();
        h.FieldByName("PACJENT").SetAsInteger(pacjent);
        PodlaczDaneKontrahenta();
    }
}

void TfrmFakturyZakupyTemplate::EdycjaKontrahenta()
{
    TQelClientDataSet& h = Naglowek();
    const std::string rodzaj = TrimmedText(h, "TYPDOTYCZY");
    FormRef<TqelForm> karta;
    if (rodzaj == "K" && FieldInt(h, "FIRMA") > 0) {
        karta = new TfrmFirmy();
        Karta(this, objFinanse(), karta, {static_cast<int>(FieldInt(h, "FIRMA"))});
    } else if (rodzaj == "C" && FieldInt(h, "PACJENT") > 0) {
        Karta(this, objFinanse(), karta, {false, true, static_cast<int>(FieldInt(h, "PACJENT"))}, "TfrmPacjenci");
    }
}

void TfrmFakturyZakupyTemplate::WyborZakladu()
{
    if (!Akcja("actEdycjaDokumentuDostepna")->QelActionActive())
        return;
    const std::int64_t zaklad =
        Szukaj<TskZaklady>(this, {Arg(std::string()), Arg(false), Arg(static_cast<int>(Podmiot()))});
    if (zaklad <= 0)
        return;
    DoEdycji();
    Naglowek().FieldByName("ZAKLAD").SetAsInteger(zaklad);
    UpdateFormState();
}

void TfrmFakturyZakupyTemplate::WyczyscZaklad()
{
    if (!Akcja("actEdycjaDokumentuDostepna")->QelActionActive())
        return;
    DoEdycji();
    Naglowek().FieldByName("ZAKLAD").Clear();
    UpdateFormState();
}

} // namespace qel
