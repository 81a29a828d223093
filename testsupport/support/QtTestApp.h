#pragma once
// A QApplication for the window tests, and a way to act on the modal dialog
// that a call under test opens.
#include <QString>
#include <QWidget>

#include <functional>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qeltest {

// Calls step with the next modal window once it is open (polled from the
// event loop, so it runs inside the dialog's own exec()).
void WhenModal(std::function<void(QWidget*)> step);

// Saves the widget's picture as name in $QEL_SCREENSHOT_DIR (else the build's
// screenshots folder); true when a non-empty file was written.
bool SaveScreenshot(QWidget* widget, const QString& name);

} // namespace qeltest
