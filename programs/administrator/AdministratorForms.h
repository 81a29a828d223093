#pragma once
// What the Administrator's windows share: the logged-in program and an
// action of a form that runs its step and then updates the form's states.
#include "QelActions.h"
#include "QelForms.h"

#include <QString>

class QComboBox;

#include <functional>
#include <string>

namespace qel {

class TQelParamList;
class TQelProgram;

// The program logged in; "Brak połączenia z bazą danych" without one.
TQelProgram& ProgramAdministratora();

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// An XML file chosen in the open dialog ("Pliki XML" or every file); empty
// when cancelled.
std::string WybierzPlikXml();

// A filter drop-down of a program dictionary: an empty choice, then every
// entry's text with its code as the item's data.
void WypelnijSlownik(QComboBox* combo, const TQelParamList& parametry, const char* slownik);

// An action of the form's list under that name, caption and states.
TQelAction* AkcjaOkna(TqelForm& form, const char* name, const QString& caption, const std::string& states,
                      std::function<void()> run);

} // namespace qel
