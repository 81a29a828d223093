#pragma once
// What the Administrator's windows share: the logged-in program and an
// action of a form that runs its step and then updates the form's states.
#include "QelActions.h"
#include "QelForms.h"

#include <QString>

#include <functional>
#include <string>

namespace qel {

class TQelProgram;

// The program logged in; "Brak połączenia z bazą danych" without one.
TQelProgram& ProgramAdministratora();

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// An XML file chosen in the open dialog ("Pliki XML" or every file); empty
// when cancelled.
std::string WybierzPlikXml();

// An action of the form's list under that name, caption and states.
TQelAction* AkcjaOkna(TqelForm& form, const char* name, const QString& caption, const std::string& states,
                      std::function<void()> run);

} // namespace qel
