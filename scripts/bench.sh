#!/usr/bin/env bash
# Builds and runs every benchmark at its default scale and prints one table:
# each figure with its goal and whether it was met. The benchmarks' databases
# live in memory (/dev/shm) where the machine has it, so disk load does not
# count. Arguments: names of benchmark programs to run (default: all the
# build makes).
# The table is also written to build/bench/figures.txt, and each program's
# full output to build/bench/logs/<program>.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}
if [ "${QEL_BENCH_NO_BUILD:-}" != "1" ]; then
    bash "$top/scripts/install.sh" >/dev/null
    bash "$top/scripts/build.sh" >/dev/null
fi
export QT_QPA_PLATFORM=offscreen
base=/tmp
if [ -d /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR==2 {print $4}')" -gt $((4 * 1024 * 1024)) ]; then
    base=/dev/shm
fi
work=$(mktemp -d "$base/qel-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
export FIREBIRD_LOCK="$work/fblock"
mkdir -p "$FIREBIRD_LOCK"

# By default the programs the build lists as its own (build/bench/programs.txt),
# so that a retired program's leftover in an older build is not run.
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    if [ -f "$build/bench/programs.txt" ]; then
        while read -r p; do
            [ -n "$p" ] && [ -x "$build/bench/$p" ] && programs+=("$p")
        done <"$build/bench/programs.txt"
    else
        for p in "$build"/bench/bench_*; do
            [ -x "$p" ] && programs+=("$(basename "$p")")
        done
    fi
fi

table="$build/bench/figures.txt"
# Each program's whole output stays beside the table, one file a program.
logs="$build/bench/logs"
mkdir -p "$logs"
: >"$table.tmp"
failed=0
for name in "${programs[@]}"; do
    log="$logs/$name.log"
    echo "bench: $name" >&2
    set +e
    "$build/bench/$name" >"$log" 2>&1
    code=$?
    set -e
    # The benchmark library colours its own table; a figure line can follow
    # its last colour code, so the codes go before the figures are taken.
    before=$(wc -l <"$table.tmp")
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep '^figure: ' | sed "s/^figure: /$name /" >>"$table.tmp" || true
    # A program that printed no figure still gets its row.
    if [ $code -eq 0 ] && [ "$(wc -l <"$table.tmp")" -eq "$before" ]; then
        echo "$name no-figure-printed - - goal: - missed" >>"$table.tmp"
    fi
    if [ $code -ne 0 ]; then
        echo "$name program-ended exit-$code - goal: - failed" >>"$table.tmp"
        failed=1
        tail -5 "$log" >&2
    fi
done
{
    printf '%-24s %-52s %14s  %-16s %s\n' program benchmark figure goal met
    # program name figure unit "goal:" ( "<" limit unit | "-" ) met
    awk '{
        goal = ($6 == "<") ? "< " $7 " " $8 : "-";
        printf "%-24s %-52s %14s  %-16s %s\n", $1, $2, $3 " " $4, goal, $NF
    }' "$table.tmp"
} | tee "$table"
rm -f "$table.tmp"
missed=$(awk '$NF == "missed"' "$table" | wc -l)
echo "goals missed: $missed; programs failed: $failed"
exit $failed
