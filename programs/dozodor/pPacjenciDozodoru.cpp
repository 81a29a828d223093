// The patient form reached from Dozodor's "Dozodor" menu.
#include "QelErrors.h"
#include "QelControls.h"
#include "dPacjenci.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "WyszukiwaniePacjentaWOknie.h"

#include <QLabel>
#include <QTabWidget>

namespace qel {

void TprgDozodor::NowyPacjent()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        throw Error("Brak połączenia z bazą danych");
    ZakonczObslugeWizyty(false, false);
    // The office's patient module starts a new patient; the form works on it.
    TdmPacjenci& dm = obj->dmPacjenci();
    dm.SetKluczPacjenta(0);
    FormRef<TfrmPacjenci> form;
    FormOptions options;
    options.modal = true;
    options.paramObject = obj;
    options.masterForm = this;
    const bool ok = ExecuteForm(form, options);
    // This form's own result: another patient form may have saved since.
    const std::int64_t klucz = form ? form->NowyPacjentFormy() : 0;
    delete form.data();
    if (!ok || klucz <= 0) {
        dm.PacjenciAnuluj();
        PokazBiezacegoPacjenta();
        return;
    }
    obj->PacjentDozodoru(klucz, 0, 0, 0, 0, false);
    PokazBiezacegoPacjenta();
}

void TprgDozodor::SzukajPacjenta()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        throw Error("Brak połączenia z bazą danych");
    ZakonczObslugeWizyty(false, false);
    // A cancelled look-up leaves no patient.
    obj->PacjentDozodoru(obj->SzukajPacjenta(false), 0, 0, 0, 0, false);
    PokazBiezacegoPacjenta();
}

void TprgDozodor::DaneOsobowe()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        throw Error("Brak połączenia z bazą danych");
    PokazDanePacjenta(*this, DockPageControl(), FPacjenci, obj);
    frmPacjenci = qobject_cast<TfrmPacjenci*>(FPacjenci.data());
}

void TprgDozodor::PokazPacjenta(std::int64_t klucz)
{
    if (klucz <= 0)
        return;
    DaneOsobowe();
}

} // namespace qel
