// The desk's visit actions that open other forms: the stays of the day, the
// history of visits, the reserve orders, the schedule board, the firm
// contract, the printouts and the laboratory order, with the results those
// forms hand back.
#include "prgVovarevared.h"

#include "ObslugaRejestracji.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelWaitCursor.h"
#include "dDeklaracjeNFZ.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "prnRejestracja.h"

#include <QTabWidget>

#include <cmath>

namespace qel {

namespace {

constexpr const char* kDrukiRejestracji = "OSB;DK1;DK2;DK3;ZLP;ZLD;APR";

// Accepts null, so callers can pass the result of a failed cast straight in.
bool MaWiersz(const TQelClientDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

} // namespace

// Brings an open form to the front, whether it is a page of the dock or a window of its own. Null
// is ignored, so callers may pass a reference that the launcher left empty.
void TprgVovarevared::Przywolaj(QWidget* forma)
{
    if (!forma)
        return;
    // indexOf gives -1 for a widget that is not a page of the dock; such a form is activated as a
    // window.
    if (DockPageControl() && DockPageControl()->indexOf(forma) >= 0)
        DockPageControl()->setCurrentWidget(forma);
    else
        forma->activateWindow();
}

void TprgVovarevared::CentralaTelSetFocus()
{
    if (FCentralaTel)
        Przywolaj(FCentralaTel.data());
}

void TprgVovarevared::Dokumenty()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    TQelClientDataSet& pb = obj->dmPobyty().Pobyty;
    const int zaklad = static_cast<int>(obj->IntOf("Rejestracja"));
    const std::string nazwa = obj->TextOf("NazwaRejestracji");
    FormOptions o;
    o.floating = true;
    o.paramObject = obj;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.unitKey = zaklad;
    o.unitName = nazwa;
    // The arguments are read by position. Without a stay its key and its day are both 0; with one,
    // floor drops the time of day, so 45000.6 goes out as 45000.
    o.args = {Arg(std::string("R")),
              Arg(zaklad),
              Arg(nazwa),
              Arg(static_cast<int>(program_->UserKey())),
              Arg(static_cast<int>(MaWiersz(&pb) ? pb.FieldByName("KLUCZ").AsInteger() : 0)),
              Arg(static_cast<int>(MaWiersz(&pb) ? std::floor(pb.FieldByName("ZGL_DATA").AsDateTime()) : 0))};
    ExecuteFormByName("TfrmDokumentyRozne", FDokumenty, o, "Dokumenty różne");
    Przywolaj(FDokumenty.data());
}

void TprgVovarevared::PoprzedniaWizyta()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    // The patient's forms are closed before the choice, because a chosen stay may bind another
    // patient to the desk.
    ZamknijFormatkiPacjenta();
    FormOptions o;
    o.modal = true;
    o.args = {Arg(static_cast<int>(obj->Zaklad()))};
    o.releaseAfterClose = false;
    // The choice arrives through this event while ExecuteFormByName is still running; the refresh
    // below follows in either case, with or without a choice.
    o.onSetResult = [this](TqelForm& f) { PobytWybrany(f); };
    ExecuteFormByName("TskPobytyRejestracji", skPobytyRejestracji, o, "Pobyty w rejestracji");
    OdswiezStany();
}

void TprgVovarevared::PobytWybrany(TqelForm& forma)
{
    // The cast gives null for a form of another type, and MaWiersz then ends the method with
    // nothing bound.
    auto* sk = qobject_cast<TqelSeekForm*>(&forma);
    TQelClientDataSet* ds = sk ? sk->DataSet() : nullptr;
    if (!MaWiersz(ds))
        return;
    Zwiaz(ds->FieldByName("PACJENT").AsInteger(), ds->FieldByName("KLUCZ").AsInteger(), true);
    OtworzDeklaracje();
}

void TprgVovarevared::HistoriaPobytow()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    FormRef<TqelForm> historia;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = obj;
    o.releaseAfterClose = true;
    // A form freed when it closes reports its OK through the result event.
    bool wybrano = false;
    o.onSetResult = [&wybrano](TqelForm&) { wybrano = true; };
    ExecuteFormByName("TskPoprzednieWizytyPrzychodni", historia, o, "Historia wizyt w przychodni");
    if (!wybrano)
        return;
    // The form is already freed here, so the choice is read from the controller's own list, which
    // the form received through paramObject.
    TQelClientDataSet& lista = obj->dmPobyty().WykazPobytow;
    if (!MaWiersz(&lista))
        return;
    // Both keys are taken before the first load, so the second one does not depend on where the
    // list stands afterwards.
    const std::int64_t pacjent = lista.FieldByName("PACJENT").AsInteger();
    const std::int64_t pobyt = lista.FieldByName("KLUCZ").AsInteger();
    obj->PobierzPobyt(pacjent, pobyt, 0, 0);
    obj->PobierzZlecenia(pacjent, pobyt, {}, {});
    OdswiezStany();
}

void TprgVovarevared::PokazGrafik()
{
    // Only brings forward a schedule board that is already open; it never opens one.
    if (FGrafikPracyPrzychodni && TqelForm::FormIsVisible(FGrafikPracyPrzychodni.data()))
        Przywolaj(FGrafikPracyPrzychodni.data());
}

void TprgVovarevared::UmowaZFirma()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    TQelClientDataSet& pb = obj->dmPobyty().Pobyty;
    // The firm and its contract are read from the stay, so without one there is nothing to show.
    if (!MaWiersz(&pb))
        return;
    FormRef<TqelForm> dialog;
    FormOptions o;
    o.modal = true;
    o.releaseAfterClose = true;
    // Passed by position: the firm's key and description, the day of the stay without its time,
    // then the key and version of the contract.
    o.args = {Arg(static_cast<int>(pb.FieldByName("SKR_FIRMA").AsInteger())),
              Arg(pb.FieldByName("Skr_firma_opis").AsString()),
              Arg(static_cast<int>(std::floor(pb.FieldByName("ZGL_DATA").AsDateTime()))),
              Arg(static_cast<int>(pb.FieldByName("UmowaZFirmaKlucz").AsInteger())),
              Arg(static_cast<int>(pb.FieldByName("UmowaZFirmaWersja").AsInteger())),
              Arg(false),
              Arg(false)};
    ExecuteFormByName("TdlgUmowaZFirma", dialog, o, "Umowa z firmą");
}

void TprgVovarevared::Rezerwa()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    ZamknijFormatkiPacjenta();
    FormRef<TqelForm> rezerwa;
    FormOptions o;
    o.modal = true;
    o.paramObject = obj;
    o.releaseAfterClose = true;
    o.onSetResult = [this](TqelForm& f) { ZlecenieRezerwoweWybrane(f); };
    ExecuteFormByName("TskZleceniaRezerwowe", rezerwa, o,
                      "Lista zleceń rezerwowych (wg bieżących ustawień grafiku)");
    OdswiezStany();
}

void TprgVovarevared::ZlecenieRezerwoweWybrane(TqelForm& forma)
{
    auto* sk = qobject_cast<TqelSeekForm*>(&forma);
    TQelClientDataSet* ds = sk ? sk->DataSet() : nullptr;
    if (!obj_ || !MaWiersz(ds))
        return;
    // Set before Zwiaz so that the binding already runs with this value in place.
    obj_->FieldByName("WarunkiZlecenRejestracji").SetAsInteger(3);
    Zwiaz(ds->FieldByName("PACJENT").AsInteger(), ds->FieldByName("POBYT").AsInteger(), true);
    OtworzDeklaracje();
}

void TprgVovarevared::Drukuj()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    // A freed or hidden form is launched anew; a visible one is only brought to the front and
    // keeps its contents.
    if (!FDrukowanie || !TqelForm::FormIsVisible(FDrukowanie.data())) {
        FormOptions o;
        o.args = {Arg(std::string(kDrukiRejestracji))};
        o.paramObject = obj;
        o.masterForm = this;
        o.releaseAfterClose = true;
        ExecuteFormByName("TprnRejestracja", FDrukowanie, o, "Drukuj");
        // The cast gives null when the launcher produced another kind of form. The declarations
        // module is lent as a plain pointer and has to outlive the form.
        if (auto* druki = qobject_cast<TprnRejestracja*>(FDrukowanie.data()))
            druki->FdmDeklaracjeNFZ = deklaracje_.get();
    }
    Przywolaj(FDrukowanie.data());
}

void TprgVovarevared::ZlecenieDoLaboratorium(int laboratorium)
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    // 1. No stay yet: the day's stay is made and saved first.
    if (!MaWiersz(&obj->dmPobyty().Pobyty))
        Zwiaz(obj->dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger(), -1, true);
    {
        // 2.-5.
        TQelWaitCursor kursor;
        // The inner block ends the wait cursor here, before the modal form opens and waits for the
        // user.
        NoweZlecenieDoLaboratorium(*obj, laboratorium, program_->UserKey());
    }
    // 6.
    FormRef<TqelForm> zlecenie;
    FormOptions o;
    o.modal = true;
    o.floating = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = obj;
    o.unitKey = static_cast<int>(obj->Zaklad());
    o.args = {Arg(laboratorium), Arg(false), Arg(true)};
    ExecuteFormByName("TfrmDoLaboratorium", zlecenie, o, "Zlecenie do laboratorium");
    OdswiezStany();
}

// Common path for a patient handed back by another form: the open patient forms are closed, then
// the patient is loaded and bound, then the screen is refreshed. Nothing happens unless the desk
// is in its REJESTRACJA state.
void TprgVovarevared::PacjentZFormy(std::int64_t pacjent, bool daneOsobowe)
{
    if (!obj_ || !ActionList()->GetFormState("REJESTRACJA"))
        return;
    ZamknijFormatkiPacjenta();
    obj_->dmPacjenci().PacjenciOtworz(pacjent);
    Zwiaz(pacjent, 0, true);
    // A key of 0 still passes through PacjenciOtworz and Zwiaz, but declarations are opened only
    // for a real patient.
    if (pacjent > 0)
        OtworzDeklaracje();
    if (daneOsobowe)
        PokazDaneOsobowe();
    OdswiezStany();
}

// Differs from PacjentZSMS only in showing the personal data after the binding.
void TprgVovarevared::PacjentZZestawien(std::int64_t pacjent) { PacjentZFormy(pacjent, true); }

void TprgVovarevared::PacjentZSMS(std::int64_t pacjent) { PacjentZFormy(pacjent, false); }

// Unlike PacjentZFormy, this ignores a key of 0 or less, leaves the patient forms open and goes on
// to the declarations screen.
void TprgVovarevared::PacjentZDeklaracji(std::int64_t pacjent)
{
    if (!obj_ || pacjent <= 0)
        return;
    // A stay made for it is not saved here.
    Zwiaz(pacjent, 0, false);
    obj_->dmPacjenci().SetKluczPacjenta(pacjent);
    OtworzDeklaracje(true);
    // The screen is opened through its action, so the action's states still decide: triggering a
    // disabled QAction does nothing.
    if (TQelCustomAction* deklaracje = Akcja("actDeklaracje"))
        deklaracje->trigger();
    OdswiezStany();
}

} // namespace qel
