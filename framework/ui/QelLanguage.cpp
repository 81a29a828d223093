/*
 * Sets up Polish for the Qt side of a program. The default locale and the translator are
 * application-wide, while date formats are translated letter by letter for one edit at a time.
 */
#include "QelLanguage.h"

#include "QelProgram.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qel {

bool InstallPolishLanguage()
{
    // The locale is set before the checks, so it changes even when the result is false.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    // The translator is a child of the application and dies with it; clearing the pointer lets a
    // later application object install its own.
    QObject::connect(app, &QObject::destroyed, [] { installed = nullptr; });
    return true;
}

QString QtDateFormat(const std::string& programFormat)
{
    // Delphi letters: "m" is the month except right after an hour, "n" the
    // minute, "h" the hour (24-hour), "z" milliseconds; Qt: "M", "m", "H".
    QString out;
    // Set by an hour letter and kept across ":" and "m", so "hh:mm" gives "HH:mm", while in
    // "yyyy-mm-dd hh:nn" the first "mm" follows "-" and gives "MM".
    bool afterHour = false;
    for (std::size_t i = 0; i < programFormat.size(); ++i) {
        const char c = programFormat[i];
        switch (c) {
        case 'm':
        case 'M':
            out += afterHour ? QChar('m') : QChar('M');
            break;
        case 'n':
        case 'N':
            out += QChar('m');
            break;
        case 'h':
        case 'H':
            out += QChar('H');
            afterHour = true;
            // Skips the reset below the switch, which would clear the flag at once.
            continue;
        case 'y':
        case 'Y':
            out += QChar('y');
            break;
        case 'd':
        case 'D':
            out += QChar('d');
            break;
        case 's':
        case 'S':
            out += QChar('s');
            break;
        default:
            out += QChar::fromLatin1(c);
            break;
        }
        if (c != ':' && c != 'm' && c != 'M')
            afterHour = false;
    }
    return out;
}

void UseProgramDateFormat(QDateTimeEdit& edit)
{
    std::string format;
    if (TQelProgram* program = TQelProgram::Current())
        format = program->DisplayDateFormat();
    if (format.empty())
        format = "dd-mm-yyyy";
    edit.setDisplayFormat(QtDateFormat(format));
}

} // namespace qel
