#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Extra arguments go to ctest (for example: -L unit).
# At the end it prints the wall time of the build and of the tests and the
# ten test programs that took longest, so that growth is seen at every run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}
started=$(date +%s)
bash "$top/scripts/install.sh"
bash "$top/scripts/build.sh"
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen

# The tests' temporary folder (their databases, the private server's folder
# and the embedded engine's lock folder) goes to memory when the machine has
# room there, else to the build folder; it is removed after the run. The
# tests that kill a program in the middle of a write keep their databases on
# the disk (QEL_DISK_TMPDIR), where a crash is real.
shm_min_mb=${QEL_TEST_SHM_MIN_MB:-2048}
shm_free_mb() { df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print int($4 / 1024) }'; }
mkdir -p "$build"
if [[ -d /dev/shm && -w /dev/shm ]] && (( $(shm_free_mb || echo 0) >= shm_min_mb )); then
    run_tmp=$(mktemp -d /dev/shm/qel-test-XXXXXX)
    disk_tmp=$(mktemp -d "$build/test-disk-XXXXXX")
    where="memory ($run_tmp)"
else
    run_tmp=$(mktemp -d "$build/test-tmp-XXXXXX")
    disk_tmp=$run_tmp
    where="disk ($run_tmp)"
fi
export TMPDIR="$run_tmp"
export QEL_DISK_TMPDIR="$disk_tmp"
# The embedded engine's lock and shared-memory files go to a folder of this
# run, so a process killed elsewhere on the machine while holding one of
# their mutexes can never hang the tests (and the tests' kills never hang
# anything else).
export FIREBIRD_LOCK="$run_tmp/fblock"
mkdir -p "$FIREBIRD_LOCK"

# A private database server for the network tests; without it they skip,
# except under CI (CI=true), where the run fails. Its log is kept in the
# build folder when the run's folder goes.
fbdir="$run_tmp/fbserver"
cleanup() {
    bash "$top/scripts/fbserver.sh" stop "$fbdir" || true
    if [[ -f $fbdir/server.log ]]; then cp "$fbdir/server.log" "$build/fbserver.log" || true; fi
    rm -rf "$run_tmp"
    if [[ $disk_tmp != "$run_tmp" ]]; then rm -rf "$disk_tmp"; fi
}
trap cleanup EXIT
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
junit="$build/Testing/test-times.xml"
rm -f "$junit"
status=0
ctest_log="$build/Testing/ctest.log"
mkdir -p "$build/Testing"
ctest --output-on-failure --parallel "${QEL_JOBS:-$(nproc)}" --timeout 600 --output-junit "$junit" "$@" 2>&1 |
    tee "$ctest_log" || status=$?
finished=$(date +%s)

echo
echo "test.sh: build $((built - started)) s, tests $((finished - built)) s (wall time; test databases in $where)"
if [[ -f $junit ]]; then
    # Seconds per test program (the part of the test's name before its first dot).
    echo "test.sh: the ten slowest test programs (seconds of all their tests, tests):"
    grep -o '<testcase name="[^"]*"[^>]* time="[0-9.]*"' "$junit" |
        sed -E 's/<testcase name="([^".]*)[^"]*".* time="([0-9.]*)"/\1 \2/' |
        awk '{ t[$1] += $2; n[$1]++ } END { for (p in t) printf "%10.1f %5d  %s\n", t[p], n[p], p }' |
        sort -rn | head -10
fi
# The test runner's own summary closes the output, as it would alone.
echo
sed -n '/tests passed, .* tests failed out of/,$p' "$ctest_log"
exit "$status"
