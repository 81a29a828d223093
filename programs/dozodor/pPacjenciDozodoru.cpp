// The patient form reached from Dozodor's "Dozodor" menu.
#include "QelErrors.h"
#include "dPacjenci.h"
#include "oVovarevared.h"
#include "prgDozodor.h"

#include <QLabel>

namespace qel {

void TprgDozodor::NowyPacjent()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        throw Error("Brak połączenia z bazą danych");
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
        return;
    }
    dm.SetKluczPacjenta(klucz);
    PacjentLabel()->setText(QString::fromStdString("Pacjent: " + dm.Pacjenci.FieldByName("NazwImie").AsString() +
                                                   ", PESEL " + dm.Pacjenci.FieldByName("PESEL").AsString() +
                                                   ", klucz " + std::to_string(klucz)));
}

void TprgDozodor::DaneOsobowe()
{
    // With an office chosen its docked patient form is the one.
    if (FPacjenci && DockPageControl() && DockPageControl()->indexOf(FPacjenci.data()) >= 0) {
        DockPageControl()->setCurrentWidget(FPacjenci.data());
        return;
    }
    FormOptions options;
    options.masterForm = this;
    ExecuteForm(frmPacjenci, options);
}

void TprgDozodor::PokazPacjenta(std::int64_t klucz)
{
    if (klucz <= 0)
        return;
    DaneOsobowe();
    if (frmPacjenci && frmPacjenci->dmPacjenci() && !frmPacjenci->GetFormState("EDIT")) {
        frmPacjenci->dmPacjenci()->SetKluczPacjenta(klucz);
        frmPacjenci->UpdateFormState();
    }
}

} // namespace qel
