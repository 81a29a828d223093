#pragma once
// What the record forms read of their current row: whether there is one,
// whether it is being edited, a column as trimmed text or as a key (empty
// or 0 without a row or value); the edit of a column; and the wait cursor
// of a long step.
#include "QelClientDataSet.h"
#include "QelControlLinks.h"
#include "QelControls.h"
#include "QelText.h"

#include <QApplication>

#include <cstdint>
#include <string>

namespace qel::rekord {

inline bool JestWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

inline bool Edytowany(const TQelClientDataSet& ds)
{
    return ds.Active() && (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert);
}

inline std::string Tekst(TQelClientDataSet& ds, const char* pole)
{
    if (!JestWiersz(ds))
        return {};
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

inline std::int64_t Liczba(TQelClientDataSet& ds, const char* pole)
{
    if (!JestWiersz(ds))
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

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
