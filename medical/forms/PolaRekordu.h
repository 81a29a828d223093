#pragma once
// What the record forms read of their current row besides the field
// readers (QelFieldValues.h): whether there is one; the edit of a column;
// and the wait cursor of a long step.
#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelControlLinks.h"
#include "QelControls.h"
#include "QelText.h"

#include <QApplication>

#include <cstdint>
#include <string>

namespace qel::rekord {

inline bool JestWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// A read-only one is left alone by a panel's read-only switch.
inline TQelDBEdit* NowePole(QWidget* rodzic, const char* nazwa, bool tylkoOdczyt)
{
    auto* e = new TQelDBEdit(rodzic);
    e->setObjectName(nazwa);
    if (tylkoOdczyt) {
        e->setReadOnly(true);
        SetControlLockable(e, false);
    }
    return e;
}

struct Klepsydra {
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;
};

} // namespace qel::rekord
