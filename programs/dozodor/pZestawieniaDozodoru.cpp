// The office's statistics printout, docked in the window, and the visit a
// click in it hands back.
#include "QelErrors.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "prnZestawieniaDozodoru.h"
#include "sPobytyPacjenta.h"

namespace qel {

void TprgDozodor::ZestawieniaDozodoru()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!obj || obj->FieldByName("Dozodor").AsInteger() <= 0)
        return;
    // The states are brought up to date first, because EDIT is read right after and a stale value
    // could let the printout open in the middle of an edit.
    OdswiezStany();
    if (ActionList()->GetFormState("EDIT"))
        throw Error("Najpierw proszę zakończyć lub anulować edycję");
    FormOptions options;
    options.masterForm = this;
    options.dockSite = DockPageControl();
    options.releaseAfterClose = true;
    options.paramObject = obj;
    // The printout's rights are those of the office.
    options.unitKey = static_cast<int>(obj->FieldByName("Dozodor").AsInteger());
    options.unitName = obj->FieldByName("NazwaDozodoru").AsString();
    options.args = {Arg(std::string("RPR;SRP;HST;SHS;SWD;SSW;PDS;PD1")),
                    Arg(static_cast<int>(obj->FieldByName("Dozodor").AsInteger())),
                    Arg(obj->FieldByName("NazwaDozodoru").AsString())};
    // Runs long after this method has returned, so the form is tested again; its three keys are
    // copied into a record of their own before the visit is opened.
    options.onNotModalOK = [this](TqelForm&) {
        if (!prnZestawienia)
            return;
        WizytaZListy wizyta;
        wizyta.pacjent = prnZestawienia->FPacjent;
        wizyta.pobyt = prnZestawienia->FPobyt;
        wizyta.wizyta = prnZestawienia->FWizyta;
        WizytaZZestawienia(wizyta);
        if (FDozodor)
            DockPageControl()->setCurrentWidget(FDozodor.data());
    };
    // The form is kept in a member because the handler above reads it and ZakonczObslugeWizyty
    // releases it there.
    ExecuteForm(prnZestawienia, options);
}


}  // namespace qel
