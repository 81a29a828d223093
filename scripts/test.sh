#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Extra arguments go to ctest (for example: -L unit).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}
bash "$top/scripts/install.sh"
bash "$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# The embedded engine's lock and shared-memory files go to a folder of this
# run, so a process killed elsewhere on the machine while holding one of
# their mutexes can never hang the tests (and the tests' kills never hang
# anything else).
export FIREBIRD_LOCK="$build/fblock"
rm -rf "$FIREBIRD_LOCK"
mkdir -p "$FIREBIRD_LOCK"
# A private database server for the network tests; without it they skip,
# except under CI (CI=true), where the run fails.
fbdir="$build/fbserver"
trap 'bash "$top/scripts/fbserver.sh" stop "$fbdir" || true' EXIT
if bash "$top/scripts/fbserver.sh" start "$fbdir"; then
    eval "$(bash "$top/scripts/fbserver.sh" env "$fbdir")"
elif [ "${CI:-}" = "true" ]; then
    # Under CI a skipped network test would hide a fault: the run fails.
    echo "test.sh: the Firebird test server did not start (CI=true): the network tests cannot run" >&2
    exit 1
else
    echo "test.sh: the Firebird test server did not start; network tests will skip" >&2
fi
cd "$build"
ctest --output-on-failure --parallel "${QEL_JOBS:-$(nproc)}" --timeout 600 "$@"
