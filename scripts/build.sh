#!/usr/bin/env bash
# Configures the tree in build/ (or $QEL_BUILD_DIR) and builds it whole, or
# only the targets named in QEL_BUILD_TARGETS (separated by spaces) and what
# they link. A name there that is no target of the tree stops the script with
# exit code 3 before anything is built. Extra arguments go to the configure
# step. QEL_JOBS: the number of compile jobs (default: every core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}
# Lets a fresh clone in another folder reuse the compiler cache.
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
jobs=${QEL_JOBS:-$(nproc)}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_WERROR=ON "$@"
read -r -a targets <<<"${QEL_BUILD_TARGETS:-}"
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build "$build" --parallel "$jobs"
  exit 0
fi
for t in "${targets[@]}"; do
  if ! ninja -C "$build" -t query "$t" >/dev/null 2>&1; then
    echo "build: this tree has no target $t" >&2
    exit 3
  fi
done
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"
