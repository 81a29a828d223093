#pragma once
// Progress texts of a long work started from a window: each shown in the
// simple panel of its main window's status bar, after which the pending
// window messages run (so that the user's abort request can arrive).
#include <functional>
#include <string>

class QWidget;

namespace qel {

std::function<void(const std::string&)> PostepWPaskuStanu(QWidget* okno);

} // namespace qel
