/*
 * Opens documents in the desktop's program for their type and registers that opener through
 * SetDocumentOpener.
 */
#include "QelDocumentOpener.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace qel {

bool DesktopDocumentOpener::OpenDocument(const std::string& file, bool readOnly)
{
    const QString name = QString::fromStdString(file);
    if (!QFile::exists(name)) return false;
    // The permission change stays on the file after this opening.
    if (readOnly) QFile::setPermissions(name, QFileDevice::ReadOwner);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

void InstallDesktopDocumentOpener()
{
    SetDocumentOpener(std::make_shared<DesktopDocumentOpener>());
}

} // namespace qel
