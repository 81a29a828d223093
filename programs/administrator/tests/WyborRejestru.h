#pragma once
// A register's look-up that a docked form opens beside itself ("Szukaj"):
// the row whose cell in the column reads the text taken with "Pobierz", the
// look-up then closed as the user closes it. An open look-up is used as it
// is ("Szukaj" waits while it is shown).
#include "support/DriverOkien.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qeltest {

inline ::testing::AssertionResult WybierzWRejestrze(DriverOkien& form, const QString& title, const QString& column,
                                                    const QString& text)
{
    auto otwarty = [&title] {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title)
                found = w;
        return found;
    };
    QWidget* wybor = otwarty();
    if (!wybor) {
        if (auto r = form.Click("Szukaj", "QPushButton"); !r)
            return r;
        QApplication::processEvents();
        wybor = otwarty();
    }
    if (!wybor)
        return ::testing::AssertionFailure() << "no look-up " << title.toStdString();
    (void)QTest::qWaitForWindowExposed(wybor);
    wybor->activateWindow();
    QApplication::processEvents();
    DriverOkien s(wybor);
    if (auto r = s.ClickCell(column, text); !r)
        return r;
    if (auto r = s.Click("Pobierz"); !r)
        return r;
    QApplication::processEvents();
    if (wybor->isVisible())
        wybor->close();
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

} // namespace qeltest
