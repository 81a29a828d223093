#!/usr/bin/env bash
# Starts one program of the suite on the embedded demo database:
#   bash scripts/run.sh [dozodor|vovarevared|zuzuzed|administrator]
# (dozodor, the doctor's office, when none is named). Installs what is
# missing, builds only that program and the updater, with what they link (no
# test programs, no benchmarks), creates the demo when it is missing or brings
# it up to date, and starts the program on it.
# QEL_DEMO_DIR: the demo folder (default demo/ in the tree);
# QEL_DEMO_PASSWORD: the password of the administrator, of the office's
# doctor (user LEKARZ) and of the desk's receptionist (user REJESTRACJA) for a new demo (else one is generated and shown once).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}

program=${1:-dozodor}
case "$program" in
  dozodor) name=Dozodor ;;
  vovarevared) name=Vovarevared ;;
  zuzuzed) name=Zuzuzed ;;
  administrator) name=Administrator ;;
  *)
    echo "run: no program '$program' in the suite; name one of: dozodor vovarevared zuzuzed administrator" >&2
    exit 2
    ;;
esac

bash "$top/scripts/install.sh"
status=0
QEL_BUILD_DIR="$build" QEL_BUILD_TARGETS="$name odnowca" bash "$top/scripts/build.sh" || status=$?
if [ "$status" -eq 3 ]; then
  echo "run: $name is not built yet: its sources have not landed in programs/$program" >&2
  exit 3
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi

demo=${QEL_DEMO_DIR:-$top/demo}
mkdir -p "$demo"
odnowca="$build/programs/odnowca/odnowca"
"$odnowca" --demo "$demo"
# A demo made before newer scripts landed is brought up to date.
"$odnowca" --upgrade DEMO --ini "$demo/system.ini"
"$odnowca" --upgrade "$demo/dokumenty.fdb" --documents

exec "$build/programs/$program/$name" "$demo/system.ini"
