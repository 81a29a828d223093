#pragma once
// A QApplication for the control tests and a way to act on a modal dialog
// opened by the call under test.
#include <QWidget>

#include <functional>

namespace controlstest {

// Calls step with the next modal window once it is open.
void WhenModal(std::function<void(QWidget*)> step);

} // namespace controlstest
