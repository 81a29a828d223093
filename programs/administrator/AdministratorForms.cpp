#include "AdministratorForms.h"

#include "QelErrors.h"
#include "QelProgram.h"

namespace qel {

TQelProgram& ProgramAdministratora()
{
    TQelProgram* p = TQelProgram::Current();
    if (!p || !p->Database())
        throw Error("Brak połączenia z bazą danych");
    return *p;
}

TQelAction* AkcjaOkna(TqelForm& form, const char* name, const QString& caption, const std::string& states,
                      std::function<void()> run)
{
    auto* a = new TQelAction(caption, form.ActionList());
    a->setObjectName(name);
    a->SetActionStates(states);
    a->OnExecute = [&form, run = std::move(run)](TQelAction&) {
        run();
        form.UpdateFormState();
    };
    return a;
}

} // namespace qel
