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
# Dozodor on a fresh demonstration database, logged in as its administrator.
cmake --build "$build" --target dozodor_demoscreen
shot_demo=$(mktemp -d)
trap 'rm -rf "$shot_demo"' EXIT
export QEL_DEMO_PASSWORD=${QEL_DEMO_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}
"$build/programs/odnowca/odnowca" --demo "$shot_demo" >/dev/null
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" QEL_DEMO_DIR="$shot_demo" \
  "$build/programs/dozodor/dozodor_demoscreen"
ls -l "$build/screenshots/dozodor-demo.png"
# The demo doctor in the office chosen at login, from the same run.
ls -l "$build/screenshots/dozodor-gabinet.png"
# The registers of its "Kartoteki" menu, docked, from the same run.
ls -l "$build/screenshots/kartoteka-osobowa.png" "$build/screenshots/kartoteka-firm.png" \
  "$build/screenshots/jednostki-organizacyjne.png"
# The register look-ups, the firm check history, the bank-account dialog and
# the viewer, pictured by their window tests.
cmake --build "$build" --target registers_forms_firmy
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/registers/forms/registers_forms_firmy" \
  >/dev/null
ls -l "$build/screenshots"/sk*.png "$build/screenshots"/dlgKontaBankowe.png "$build/screenshots"/tekstXML.png
# The signing service's windows: the certificate choice and the signature dialog.
cmake --build "$build" --target secure_forms_dialogs
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/MODULES/Secure/forms/secure_forms_dialogs" --gtest_filter='DialogTest.CertificateChoice*:DialogTest.SignatureDialogSignsTheChosenKind' >/dev/null
ls -l "$build/screenshots/secure-wybor-certyfikatu.png" "$build/screenshots/secure-podpis-dokumentu.png"
# Dozodor's medical dictionaries: the procedure and ICD-10 look-ups on a demo.
cmake --build "$build" --target dozodor_slowniki
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_slowniki" >/dev/null
ls -l "$build/screenshots/skProcedury.png" "$build/screenshots/trSeekICD10.png"
# The price choice of the sales price lists, pictured by its window test.
cmake --build "$build" --target registers_forms_wyborceny
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/registers/forms/registers_forms_wyborceny" \
  >/dev/null
ls -l "$build/screenshots/SkWyborCeny.png"

# The visit data guard's confirmation dialog, as it asks about a settled stay.
cmake --build "$build" --target medical_forms_zmianydlanfz
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_zmianydlanfz" \
  --gtest_filter='ZmianyDlaNFZ.SettledStayConfirmedAsNotConcerningNfz' >/dev/null
ls -l "$build/screenshots/dlgZmianyDlaNFZ.png"

# The statement-of-insurance dialog, as a carer's statement is taken.
cmake --build "$build" --target medical_forms_oswiadczeniepacjenta
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/medical/forms/medical_forms_oswiadczeniepacjenta" \
  --gtest_filter='OswiadczeniePacjenta.CarersStatementReturnsTheChosenValues' >/dev/null
ls -l "$build/screenshots/dlgOswiadczeniePacjenta.png"

# Dozodor's patient look-up from its "Dozodor" menu on a demo.
cmake --build "$build" --target dozodor_pacjenci
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_pacjenci" \
  --gtest_filter='PacjenciDozodoru.PatientLookUp*' >/dev/null
ls -l "$build/screenshots/skPacjenci.png"
