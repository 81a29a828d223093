#pragma once
// A menu entry of its own caption that runs an action and follows its
// enabling and visibility (pop-up menus of forms whose captions differ from the buttons').
#include "QelActions.h"

#include <QMenu>
#include <QString>

namespace qel {

inline QAction* AddActionMenuItem(QMenu* menu, TQelCustomAction* action, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, item, [item, action] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    });
    item->setEnabled(action->isEnabled());
    item->setVisible(action->isVisible());
    return item;
}

} // namespace qel
