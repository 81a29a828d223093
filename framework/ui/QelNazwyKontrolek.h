#pragma once
// The object names a window's widget and action members are reached by in
// its tests (`Kontrolka<W>(name)`, `Akcja(name)`): each object of the table
// takes its member's name unless the window named it already.
#include "QelActions.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <string>
#include <utility>

namespace qel {

inline void NazwijKontrolki(std::initializer_list<std::pair<const char*, QObject*>> nazwy)
{
    for (const auto& [nazwa, obiekt] : nazwy)
        if (obiekt && obiekt->objectName().isEmpty())
            obiekt->setObjectName(QString::fromUtf8(nazwa));
}

// The action of the list with the object name; null when there is none.
inline TQelCustomAction* AkcjaNazwana(const TQelActionList& lista, const std::string& nazwa)
{
    for (TQelCustomAction* a : lista.Actions())
        if (a->objectName().toStdString() == nazwa)
            return a;
    return nullptr;
}

} // namespace qel
