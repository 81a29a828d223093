/*
 * Passes attach, detach and event calls on to the form-extension functions, casting the untyped
 * form pointer back to QWidget*. Callers must hand in a pointer that was converted from QWidget*
 * itself, because a cast from void* adjusts nothing.
 */
#include "WtyczkiFormularzy.h"

#include "QelFormExt.h"

#include <QWidget>

namespace qel {

std::vector<std::string> WtyczkiFormularzy::Podlacz(const std::string& ident, void* forma, TQelOpenDataObject* wejscie,
                                                    Wywolanie dane, Wywolanie funkcja)
{
    return FormExtInstall(ident, static_cast<QWidget*>(forma), wejscie, std::move(dane), std::move(funkcja));
}

void WtyczkiFormularzy::Odlacz(const std::string& ident, void* forma)
{
    FormExtUnInstall(ident, static_cast<QWidget*>(forma), true);
}

void WtyczkiFormularzy::Wywolaj(const std::string& ident, const std::string& zdarzenie, void* forma)
{
    FormExtCall(ident, zdarzenie, static_cast<QWidget*>(forma), {});
}

WtyczkiFormularzy& ModulyFormularzy()
{
    static WtyczkiFormularzy moduly;
    return moduly;
}

} // namespace qel
