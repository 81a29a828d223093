/*
 * Holds a process-wide map from names to dialog factories; running a dialog by name looks up its
 * factory, builds the dialog and passes it to ExecuteDialog.
 */
#include "QelDialogRegistry.h"

#include "QelNiedostepne.h"

#include <map>

namespace qel {

namespace {

std::map<std::string, DialogFactory>& Factories()
{
    // Created on the first call, so a factory registered during static initialisation of another
    // file already finds a constructed map.
    static std::map<std::string, DialogFactory> factories;
    return factories;
}

} // namespace

void RegisterDialogFactory(const std::string& name, DialogFactory factory)
{
    Factories()[name] = std::move(factory);
}

void UnregisterDialogFactory(const std::string& name)
{
    Factories().erase(name);
}

bool DialogFactoryRegistered(const std::string& name)
{
    return Factories().count(name) > 0;
}

bool ExecuteDialogByName(const std::string& name, const DialogOptions& options, const std::string& caption)
{
    auto it = Factories().find(name);
    TdlgDialogs* made = it == Factories().end() || !it->second ? nullptr : it->second();
    if (!made)
        FunkcjaNiedostepna(caption.empty() ? name : caption);
    FormRef<TdlgDialogs> dialog(made);
    DialogOptions own = options;
    own.release = true;
    return ExecuteDialog(dialog, own);
}

} // namespace qel
