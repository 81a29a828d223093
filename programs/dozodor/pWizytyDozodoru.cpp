// The office window's ways back to an earlier visit (the archived stays of the
// current or a chosen patient, the visit of an NFZ set number), its
// messages to the registration desk and its order lists and rosters.
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "fKomunikatyOsoby.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "pWykazyZlecen.h"
#include "sPobytyPacjenta.h"

namespace qel {

void TprgDozodor::WizytaWybrana(const WizytaZListy& wizyta)
{
    if (!objPrzychodni_ || wizyta.pacjent <= 0)
        return;
    // The service of the current patient ends before another visit opens;
    // a visit of another patient switches the patient as well.
    const std::int64_t biezacy = objPrzychodni_->Pacjent();
    ZakonczObslugeWizyty(false, false);
    if (wizyta.pacjent != biezacy)
        objPrzychodni_->dmPacjenci().PacjenciOtworz(wizyta.pacjent);
    objPrzychodni_->PacjentDozodoru(wizyta.pacjent, wizyta.pobyt, wizyta.wizyta, 0, 0, false);
    PokazBiezacegoPacjenta();
}

void TprgDozodor::PobytyArchiwalne(std::int64_t pacjent, const std::string& opis)
{
    if (!objPrzychodni_ || pacjent <= 0)
        return;
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    options.releaseAfterClose = true;
    options.args = {Arg(static_cast<int>(objPrzychodni_->Zaklad())), Arg(static_cast<int>(pacjent)), Arg(opis)};
    WizytaZListy wybrana;
    options.onSetResult = [&wybrana](TqelForm& form) {
        if (auto* sk = qobject_cast<TskPobytyPacjenta*>(&form))
            wybrana = sk->Wybrana();
    };
    FormRef<TskPobytyPacjenta> form;
    ExecuteForm(form, options);
    WizytaWybrana(wybrana);
}

void TprgDozodor::ArchiwumBiezacego()
{
    if (!objPrzychodni_)
        return;
    TdmPacjenci& m = objPrzychodni_->dmPacjenci();
    const std::int64_t pacjent = objPrzychodni_->Pacjent();
    const std::string opis = m.Pacjenci.Active() && !m.Pacjenci.IsEmpty()
                                 ? m.Pacjenci.FieldByName("NazwImieAdres").AsString()
                                 : std::string();
    PobytyArchiwalne(pacjent, opis);
}

void TprgDozodor::ArchiwumWybranego()
{
    if (!objPrzychodni_)
        return;
    // The patient is chosen first; none chosen ends here.
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    options.args = ArgumentyWyszukiwaniaPacjenta();
    std::int64_t pacjent = 0;
    std::string opis;
    options.onSetResult = [&](TqelForm& form) {
        auto* seek = qobject_cast<TskPacjenci*>(&form);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        if (!ds || !ds->Active() || ds->IsEmpty())
            return;
        pacjent = ds->FieldByName("KLUCZ").AsInteger();
        opis = ds->FieldByName("NazwImieAdres").AsString();
    };
    FormRef<TskPacjenci> wybor;
    ExecuteForm(wybor, options);
    if (wybor)
        ReleaseForm(wybor);
    PobytyArchiwalne(pacjent, opis);
}

void TprgDozodor::ArchiwumNFZ()
{
    if (!objPrzychodni_)
        return;
    FormRef<TdlgZestawNFZ> dialog;
    DialogOptions options;
    options.masterForm = this;
    const bool ok = ExecuteDialog(dialog, options);
    const int numer = dialog ? dialog->Identyfikator() : 0;
    delete dialog.data();
    if (!ok || numer <= 0)
        return;
    WizytaWybrana(WizytaZestawuNFZ(objPrzychodni_->Zaklad(), numer));
}

void TprgDozodor::KomunikatyDlaRejestracji()
{
    // Its own window, not docked, no master.
    FormOptions options;
    options.floating = true;
    options.releaseAfterClose = true;
    options.args = {Arg(program_->UserKey()), Arg(program_->UserName())};
    FormRef<TfrmKomunikatyOsoby> form;
    ExecuteForm(form, options);
}

void TprgDozodor::WykazyZlecen()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!obj || obj->IntOf("dozodor") <= 0)
        return;   // no office chosen yet
    // One form: when open, its page comes forward.
    FormRef<TprnWykazyZlecen> form;
    for (TqelForm* open : OpenForms())
        if (auto* existing = qobject_cast<TprnWykazyZlecen*>(open))
            form = existing;
    if (form && form->DockSite) {
        form->DockSite->setCurrentWidget(form.data());
        return;
    }
    FormOptions options;
    options.masterForm = this;
    options.releaseAfterClose = true;
    options.args = {Arg(std::string()), Arg(0), Arg(static_cast<int>(obj->IntOf("dozodor"))),
                    Arg(obj->TextOf("NazwaDozodoru"))};
    ExecuteForm(form, options);
}

} // namespace qel
