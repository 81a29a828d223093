#pragma once
// Dialogs opened by name: a program registers the factory of each dialog it
// offers, so that a window of one part opens a dialog of another without
// linking it. An unregistered name gives the stand-in message with the
// caller's caption, as forms opened by name do.
#include "QelForms.h"

#include <functional>
#include <string>

namespace qel {

using DialogFactory = std::function<TdlgDialogs*()>;
void RegisterDialogFactory(const std::string& name, DialogFactory factory);
void UnregisterDialogFactory(const std::string& name);
bool DialogFactoryRegistered(const std::string& name);
// Makes the dialog, runs it as ExecuteDialog and frees it; true on OK.
bool ExecuteDialogByName(const std::string& name, const DialogOptions& options = {},
                         const std::string& caption = {});

} // namespace qel
