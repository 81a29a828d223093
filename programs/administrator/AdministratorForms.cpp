/*
 * Gives the Administrator's windows stateless helpers for reaching the program, choosing a file,
 * filling a list and building actions.
 */
#include "AdministratorForms.h"

#include "QelErrors.h"
#include "QelProgram.h"

#include "QelParamList.h"

#include <QComboBox>
#include <QFileDialog>

namespace qel {

TQelProgram& ProgramAdministratora()
{
    TQelProgram* p = TQelProgram::Current();
    // A program without a database is refused just like a missing one.
    if (!p || !p->Database())
        throw Error("Brak połączenia z bazą danych");
    return *p;
}

std::string WybierzPlikXml()
{
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                        QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.*)"))
        .toStdString();
}

// Each line splits at its first '=': "A=B=C" gives the text "B=C" with the data "A". Lines without
// '=' are skipped, and items already in the list stay.
void WypelnijSlownik(QComboBox* combo, const TQelParamList& parametry, const char* slownik)
{
    combo->addItem(QString(), QString());
    if (const ParamSection* s = parametry.FindSection(slownik))
        for (const std::string& linia : s->Lines())
            if (const auto r = linia.find('='); r != std::string::npos)
                combo->addItem(Q(linia.substr(r + 1)), Q(linia.substr(0, r)));
}

TQelAction* AkcjaOkna(TqelForm& form, const char* name, const QString& caption, const std::string& states,
                      std::function<void()> run)
{
    auto* a = new TQelAction(caption, form.ActionList());
    a->setObjectName(name);
    a->SetActionStates(states);
    // An exception from run() skips the state update. The form is held by reference, so it must
    // outlive the action.
    a->OnExecute = [&form, run = std::move(run)](TQelAction&) {
        run();
        form.UpdateFormState();
    };
    return a;
}

} // namespace qel
