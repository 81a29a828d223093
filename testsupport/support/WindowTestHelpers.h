#pragma once
// What the window tests share: a picture of a window for the documentation
// (only when QEL_SCREENSHOT_DIR names a folder), a menu's item by its
// caption and the texts a grid shows in a column.
#include "QelDBGrid.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSize>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace qel::test {

// The window's picture as <name>.png in QEL_SCREENSHOT_DIR; at the size
// given (and shown) when one is, as it stands otherwise.
inline void Picture(QWidget& window, const char* name, QSize size = {})
{
    const char* dir = std::getenv("QEL_SCREENSHOT_DIR");
    if (!dir || !*dir)
        return;
    QDir().mkpath(dir);
    if (size.isValid()) {
        window.resize(size);
        window.show();
    }
    EXPECT_TRUE(window.grab().save(QString(dir) + "/" + name + ".png"));
}

// The menu's item of that caption; null when there is none.
inline QAction* MenuAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The display texts of a data grid's column, row by row.
inline std::vector<std::string> GridColumn(TQelDBGrid* grid, const char* field)
{
    std::vector<std::string> out;
    const int column = grid->ColumnByFieldName(field);
    for (int r = 0; r < grid->Model().rowCount(); ++r)
        out.push_back(grid->Model().DisplayText(r, column));
    return out;
}

// The texts of a table's column, row by row ("" for an empty cell).
inline std::vector<std::string> Column(QTableWidget* grid, int column)
{
    std::vector<std::string> out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out.push_back(grid->item(r, column) ? grid->item(r, column)->text().toStdString() : std::string());
    return out;
}

} // namespace qel::test
