#pragma once
// A work window's action: its caption and states, the work it runs, and
// the window's states computed again afterwards.
#include "QelActions.h"
#include "QelForms.h"

#include <functional>

namespace qel {

inline TQelAction* AkcjaOkna(TqelForm& form, const char* name, const QString& caption, const char* states,
                             std::function<void()> run)
{
    auto* a = new TQelAction(caption, form.ActionList());
    a->setObjectName(name);
    a->SetActionStates(states);
    a->OnExecute = [&form, run](TQelAction&) {
        run();
        form.UpdateFormState();
    };
    return a;
}

} // namespace qel
