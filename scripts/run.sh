#!/usr/bin/env bash
# Installs what is missing, builds, creates the embedded demo database when it
# is missing and starts the doctor's office program on it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}
bash "$top/scripts/install.sh"
bash "$top/scripts/build.sh"
demo=${QEL_DEMO_DIR:-$top/demo}
mkdir -p "$demo"
echo "run: the programs arrive with the next steps; the build is in $build"
