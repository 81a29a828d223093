/*
 * Adds three commands to the patient template, each opening another form by name and lending it
 * this form's patient module. The vaccination card is kept in a member; the other two forms are
 * modal and released on closing, so a local reference is enough for them. The loan is made at
 * first use and renewed when the module changes.
 */
#include "fPacjenci.h"

#include "QelActions.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "dPacjenci.h"

namespace qel {

TfrmPacjenci::TfrmPacjenci(QWidget* parent) : TfrmPacjenciTemplate(parent)
{
    setObjectName("frmPacjenci");
    setWindowTitle(QStringLiteral("Pacjent"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PACJENCI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    actKartaSzczepien = new TQelAction(QStringLiteral("Karta szczepień"), ActionList());
    actKartaSzczepien->setObjectName("actKartaSzczepien");
    actKartaSzczepien->SetActionStates("[FORM]\nISDATA\n!EDIT");
    // The loan is passed as a pointer to a member of this form, so the card must not outlive it;
    // the destructor sees to that.
    actKartaSzczepien->OnExecute = [this](TQelAction& a) {
        FormOptions options;
        options.masterForm = this;
        options.args = {Arg('P')};
        options.paramObject = &Pozyczka();
        ExecuteFormByName("TfrmKartaSzczepien", frmKartaSzczepien, options, a.text().toStdString());
    };
    actWydanieDok = new TQelAction(QStringLiteral("Historia wydania dokumentacji medycznej"), ActionList());
    actWydanieDok->setObjectName("actWydanieDok");
    actWydanieDok->SetActionStates("[FORM]\nISDATA\n!EDIT\n[USER]\nEDIT");
    actWydanieDok->OnExecute = [this](TQelAction& a) {
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        options.releaseAfterClose = true;
        options.paramObject = &Pozyczka();
        FormRef<TqelForm> form;
        ExecuteFormByName("TfrmWydanieDokumentacji", form, options, a.text().toStdString());
    };
    actZArchiwum = new TQelAction(QStringLiteral("Przywrócenie danych archiwalnych"), ActionList());
    actZArchiwum->setObjectName("actZArchiwum");
    actZArchiwum->SetActionStates("[FORM]\nISDATA\n!EDIT");
    actZArchiwum->OnExecute = [this](TQelAction& a) {
        // With no module the key is 0, and with no open record the description is an empty text,
        // so the wizard still gets both arguments.
        TdmPacjenci* m = dmPacjenci();
        FormOptions options;
        options.modal = true;
        options.masterForm = this;
        options.releaseAfterClose = true;
        options.args = {Arg(static_cast<int>(m ? m->KluczPacjenta() : 0)),
                        Arg(m && m->Pacjenci.Active() && !m->Pacjenci.IsEmpty()
                                ? m->Pacjenci.FieldByName("NazwImieAdres").AsString()
                                : std::string())};
        FormRef<TqelForm> form;
        ExecuteFormByName("TwrkZArchiwumMed", form, options, a.text().toStdString());
    };
    for (TQelAction* a : {actKartaSzczepien, actWydanieDok, actZArchiwum})
        Pozycja(MenuPacjent(), a->text(), a);
    // The archive wizard only where the firm keeps an archive database.
    TQelProgram* program = TQelProgram::Current();
    // No program or an empty BazaArchiwum counts as no archive. This is read once, when the form
    // is made, so a later change shows only in a new form.
    const bool archiwum =
        program && !program->ProgramVariables().ReadAsString("Firma", "BazaArchiwum", "").empty();
    Ukryj(actZArchiwum, !archiwum);
}

// Closes the card while pozyczka_ and modul_ still exist, since members are destroyed only after
// this body.
TfrmPacjenci::~TfrmPacjenci()
{
    if (frmKartaSzczepien)
        TqelForm::CloseExternally(frmKartaSzczepien.data());
}

TQelOpenDataObject& TfrmPacjenci::Pozyczka()
{
    TdmPacjenci* m = dmPacjenci();
    // Renewed only for a different module, so repeated openings share one wrapper. The assignment
    // destroys the old wrapper, so pozyczka_ has to be pointed at the new one straight away.
    if (!modul_ || modul_->modul != m) {
        modul_ = std::make_unique<ModulNazwany<TdmPacjenci>>(m);
        pozyczka_.SetQelObject("dmPacjenci", modul_.get());
    }
    return pozyczka_;
}

} // namespace qel
