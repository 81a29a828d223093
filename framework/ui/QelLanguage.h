#pragma once
// The programs speak Polish whatever the machine's locale: Qt's own dialogs
// (file, print, colour, message-box buttons) from Qt's Polish translations,
// dates and numbers Qt formats by itself in the Polish way; the date edits
// show the program's date format.
#include <QString>

#include <string>

class QDateTimeEdit;

namespace qel {

// Polish for the whole application: the default locale and Qt's Polish
// translations (the qtbase catalogue of the Qt translations package). False
// when the catalogue is not installed (the dialogs then stay in English).
bool InstallPolishLanguage();

// A date or date-time format of the program (Delphi-style: "dd-mm-yyyy",
// "yyyy-mm-dd hh:nn") as Qt writes it ("dd-MM-yyyy", "yyyy-MM-dd HH:mm").
QString QtDateFormat(const std::string& programFormat);

// The edit shows dates in the program's date format ([Display] DateFormat
// of the program's formats, "dd-mm-yyyy" without a program).
void UseProgramDateFormat(QDateTimeEdit& edit);

} // namespace qel
