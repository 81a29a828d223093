#pragma once
// The hourglass while a window reads or builds something; the normal cursor
// comes back when the guard goes, on every path.
#include <QGuiApplication>

namespace qel {

class TQelWaitCursor {
public:
    TQelWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TQelWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TQelWaitCursor(const TQelWaitCursor&) = delete;
    TQelWaitCursor& operator=(const TQelWaitCursor&) = delete;
};

} // namespace qel
