#pragma once
// A printout's PDF read back as text for the tests: pdftotext with the
// layout kept, each line with its blanks simplified.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <string>

namespace qeltest {

inline std::string PdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000))
        return {};
    QStringList linie = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (QString& l : linie)
        l = l.simplified();
    return linie.join('\n').toStdString();
}

inline bool HavePdfToText() { return std::system("pdftotext -v > /dev/null 2>&1") == 0; }

} // namespace qeltest
