/*
 * Builds a progress callback that holds the window weakly: once it is gone, or outside a main
 * window, only the pending events are run.
 */
#include "QelPostepOkna.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

namespace qel {

std::function<void(const std::string&)> PostepWPaskuStanu(QWidget* okno)
{
    QPointer<QWidget> w(okno);
    return [w](const std::string& tekst) {
        if (auto* glowne = w ? qobject_cast<QMainWindow*>(w->window()) : nullptr)
            glowne->statusBar()->showMessage(QString::fromStdString(tekst));
        QCoreApplication::processEvents();
    };
}

} // namespace qel
