#!/usr/bin/env bash
# Saves pictures of the main screens (login dialog, main window with a
# docked form) as PNG files in build/screenshots/ (or $QEL_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}
cmake --build "$build" --target ui_screenshots
mkdir -p "$build/screenshots"
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/framework/ui/ui_screenshots"
ls -l "$build/screenshots"
