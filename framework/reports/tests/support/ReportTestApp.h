#pragma once
// The widget application the report tests paint and show windows in,
// made once on first use (offscreen unless a platform is chosen).
#include <QApplication>

namespace qel::test {

inline QApplication& ReportTestApp()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace qel::test
