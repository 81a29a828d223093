#!/usr/bin/env bash
# Installs what is missing, builds, creates the embedded demo database when it
# is missing and starts the doctor's office program on it.
# QEL_DEMO_DIR: the demo folder (default demo/ in the tree);
# QEL_DEMO_PASSWORD: the password of the administrator and of the office's
# doctor (user LEKARZ) for a new demo (else one is generated and shown once).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QEL_BUILD_DIR:-$top/build}
bash "$top/scripts/install.sh"
QEL_BUILD_DIR="$build" bash "$top/scripts/build.sh"
demo=${QEL_DEMO_DIR:-$top/demo}
mkdir -p "$demo"

odnowca="$build/programs/odnowca/odnowca"
"$odnowca" --demo "$demo"
# A demo made before newer scripts landed is brought up to date.
"$odnowca" --upgrade DEMO --ini "$demo/system.ini"
"$odnowca" --upgrade "$demo/dokumenty.fdb" --documents

dozodor="$build/programs/dozodor/Dozodor"
if [ -x "$dozodor" ]; then
  exec "$dozodor" "$demo/system.ini"
fi
echo "run: Dozodor is not built yet; the demo database is ready in $demo (profile DEMO, users ADMIN and LEKARZ)"
