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

# Its patient form, docked, after a measurement was recorded.
ls -l "$build/screenshots/dozodor-pacjent.png"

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

# Dozodor's drug registers and the compounded-drug dialog on a demo.
cmake --build "$build" --target dozodor_lekidozodoru
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_lekidozodoru" \
  >/dev/null
ls -l "$build/screenshots/skBazaLekow.png" "$build/screenshots/skProduktyLecznicze.png" \
  "$build/screenshots/skMZRefundacja.png" "$build/screenshots/dlgReceptury.png"
# The Pharmindex drug base in Dozodor on a demo: the look-up opened from the
# menu, the ATC tree, a drug text and a package's description.
cmake --build "$build" --target dozodor_pharmindex
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_pharmindex" >/dev/null
ls -l "$build/screenshots/skPharmindex.png" "$build/screenshots/trSeekPhiATC.png" \
  "$build/screenshots/dlgPHI_browser.png" "$build/screenshots/dlgPHI_OpisProduktu.png"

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

# The office's messages to the registration desk, pictured by its window test.
cmake --build "$build" --target dozodor_komunikaty
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_komunikaty" \
  --gtest_filter='KomunikatyOsoby.ReadByTheUserIsShown' >/dev/null
ls -l "$build/screenshots/frmKomunikatyOsoby.png"

# The register of documentation handed out, pictured by its window test.
cmake --build "$build" --target medical_forms_wydaniedokumentacji
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/medical/forms/medical_forms_wydaniedokumentacji" --gtest_filter='WydanieDokumentacji.Picture' >/dev/null
ls -l "$build/screenshots/frmWydanieDokumentacji.png"

# The office's look-up of a patient's earlier visits, pictured by its window test.
cmake --build "$build" --target dozodor_pobytypacjenta
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_pobytypacjenta" \
  --gtest_filter='PobytyPacjenta.ThePatientsVisitsOfTheOfficeWheneverTheyWere' >/dev/null
ls -l "$build/screenshots/skPobytyPacjenta.png"

# The office's visits of the day, opened with "Poprzednia" in the office on the demo database.
cmake --build "$build" --target dozodor_dzienlekarza
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_dzienlekarza" \
  --gtest_filter='DzienLekarza.PreviousVisitOfTheDayChosenFromTheDaysList' >/dev/null
ls -l "$build/screenshots/dozodor-pobyty-w-gabinecie.png"

# The office's planned visits of today ("Zlecenia z rejestracji") on the demo database.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_dzienlekarza" \
  --gtest_filter='DzienLekarza.TodaysPlannedVisitsAreTakenFromRegistration' >/dev/null
ls -l "$build/screenshots/dozodor-zaplanowane-wizyty.png"

# The entitlement periods of the first demo patient's December visit and the
# demo laboratory patient's results composed for the information card, both
# opened from the visit form.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_dzienlekarza" \
  --gtest_filter='DzienLekarza.TheVisitsEntitlementPeriodsOpenFromTheVisitForm:DzienLekarza.LaboratoryResultsGoToTheVisitsAdditionalExaminations' >/dev/null
ls -l "$build/screenshots/dozodor-uprawnienia-pacjenta.png" "$build/screenshots/dozodor-wyniki-lab-do-karty.png"

# The patient's payments from the patient form, and the payment of a
# price-list item with the in-process online patient service.
cmake --build "$build" --target dozodor_platnosciinternetowe
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_platnosciinternetowe" \
  --gtest_filter='PlatnosciInternetowe.ThePatientFormShowsThePaymentsInManagementMode:PlatnosciInternetowe.AnItemIsPaidAndTheSameDayCancelled' >/dev/null
ls -l "$build/screenshots/dozodor-platnosci-internetowe.png" "$build/screenshots/dozodor-platnosci-rozliczenia.png"

# The office's look-up of hospital patients on the demo's ward stays, opened
# from the program's menu.
cmake --build "$build" --target dozodor_pacjenciszpitalademo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_pacjenciszpitalademo" \
  --gtest_filter='PacjenciSzpitalaDemo.*' >/dev/null
ls -l "$build/screenshots/skPobytyStatystyki.png"

# The vaccination card of a child with one vaccination added, through its
# test host (the patient form that opens it comes later).
cmake --build "$build" --target medical_forms_kartaszczepien
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/forms/medical_forms_kartaszczepien" \
  --gtest_filter='KartaSzczepien.ASingleVaccinationIsAddedForToday' >/dev/null
ls -l "$build/screenshots/frmKartaSzczepien.png"

# The patient form: on its own as its window test shows it, and docked in
# Dozodor as "Dane osobowe" after a new patient was saved and found.
cmake --build "$build" --target medical_forms_pacjenci
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_pacjenci" \
  --gtest_filter='PacjenciForm.TheFormShows*' >/dev/null
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_pacjenci" \
  --gtest_filter='PacjenciDozodoru.ANewPatient*' >/dev/null
ls -l "$build/screenshots/frmPacjenci.png" "$build/screenshots/dane-osobowe.png"

# The office visit form, docked with a visit made current through the session.
cmake --build "$build" --target medical_forms_dozodor
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_dozodor" \
  --gtest_filter='VisitForm.Screenshot' >/dev/null
ls -l "$build/screenshots/frmDozodor.png"

# The JGP dialogs, pictured by their window tests.
cmake --build "$build" --target medical_forms_jgpaos
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_jgpaos" >/dev/null
ls -l "$build/screenshots/jgpAOS.png" "$build/screenshots/jgpAOS_OP.png"

cmake --build "$build" --target medical_forms_podstawaprzyjecia
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_podstawaprzyjecia" \
  --gtest_filter='PodstawaPrzyjeciaFrame.TheWarningsLineBlinksInRegistration' >/dev/null
ls -l "$build/screenshots/rmkPodstawaPrzyjecia.png"

# The measurement dialog of the patient form, pictured by its window test.
cmake --build "$build" --target medical_forms_pomiarpacjenta
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_pomiarpacjenta" \
  --gtest_filter='PomiarPacjenta.CancelGivesNothing' >/dev/null
ls -l "$build/screenshots/dlgPomiarPacjenta.png"

# The medical history's signing dialog and the NFZ communication history, and
# the signing dialog and the history printout opened from Dozodor's menu over a
# recorded visit.
cmake --build "$build" --target medical_forms_podpishistorii dozodor_historiachoroby
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_podpishistorii" \
  --gtest_filter='PodpisHistorii.PlainSignature*:PodpisHistorii.NfzHistory*' >/dev/null
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_historiachoroby" \
  --gtest_filter='HistoriaChorobyDozodoru.PlainSignature*:HistoriaChorobyDozodoru.HistoryPrintout*' >/dev/null
ls -l "$build/screenshots/podpis-historii-choroby.png" "$build/screenshots/historia-komunikacji-nfz.png" \
  "$build/screenshots/dozodor-podpis-historii.png" "$build/screenshots/dozodor-historia-choroby.png"

# The office's NFZ services form, its JGP dialog and the copy of the previous
# visit's services, pictured by the office's end-to-end test.
cmake --build "$build" --target dozodor_swiadczenianfz
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_swiadczenianfz" \
  >/dev/null
ls -l "$build/screenshots/frmSwiadczeniaDozodoru.png" "$build/screenshots/jgpAOS_dozodor.png" \
  "$build/screenshots/dlgPoprzednieSwiadczenia.png"

# The archive restore wizard after a run for one patient, pictured by its window test.
cmake --build "$build" --target medical_forms_zarchiwummed
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_zarchiwummed" \
  --gtest_filter='ZArchiwumMed.OnePatientRestoredAndRemovedFromTheArchiveBySysdba' >/dev/null
ls -l "$build/screenshots/wrkZArchiwumMed.png"

# The wizard moving closed years to the archive after a run, pictured by its window test.
cmake --build "$build" --target medical_forms_doarchiwummed
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_doarchiwummed" \
  --gtest_filter='DoArchiwumMed.ARefusedPeriodThenARunWithItsCounters' >/dev/null
ls -l "$build/screenshots/wrkDoArchiwumMed.png"

# The order lists and rosters printout as the office opens it, pictured by its window test.
cmake --build "$build" --target dozodor_wykazyzlecen
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_wykazyzlecen" \
  --gtest_filter='WykazyZlecen.TheOfficeFixesItsOfficeAndIsOfferedEveryKind' >/dev/null
ls -l "$build/screenshots/prnWykazyZlecen.png"

# The DICOM communication dialog while it waits for the device.
cmake --build "$build" --target dicom_forms_dlgdicomserver
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/dicom/forms/dicom_forms_dlgdicomserver" \
  --gtest_filter='DicomDialog.WaitingAnswersTheDeviceReceivesImagesAndLocksTheRest' >/dev/null
ls -l "$build/screenshots/dlgDicomServer.png"

# The visit's treatment-cycle dialog, pictured by its window test.
cmake --build "$build" --target medical_forms_cyklleczenia
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/forms/medical_forms_cyklleczenia" --gtest_filter='CyklDialog.EditEnds*' >/dev/null
ls -l "$build/screenshots/dozodor-cykl-leczenia.png"

# The office window with its menu "Dozodor" open, from its menu test.
cmake --build "$build" --target dozodor_menudozodoru
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_menudozodoru" \
  --gtest_filter='MenuDozodoru.Screenshot' >/dev/null
ls -l "$build/screenshots/dozodor-menu.png"

# The patient's consent and authorisation dialogs opened from the office's menu.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_menudozodoru" --gtest_filter='MenuDozodoru.TheConsentDialogsOpen*' >/dev/null
for a in actZgodaNaDostepDoDanych actZgodaNaDostepDoP1 actZgodaNaSwiadMed actAutoryzacjePacjenta; do
  ls -l "$build/screenshots/dozodor-$a.png"
done

# The COVID-19 test-order dialog opened through its (hidden) action of the office.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_menudozodoru" --gtest_filter='MenuDozodoru.TheCovidDialogOpens*' >/dev/null
ls -l "$build/screenshots/dozodor-actCovid.png"

# The user's own signing certificate dialog opened from the office's menu.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_menudozodoru" --gtest_filter='MenuDozodoruZKluczem.TheCertificateDialog*' >/dev/null
ls -l "$build/screenshots/dozodor-actCertyfikat.png"

# "Produkty farmakologiczne" docked in the office over a drug with a register and a Pharmindex code.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_menudozodoru" \
  --gtest_filter='MenuDozodoru.ThePharmacologicalProductsFormDocksOverTheOffice' >/dev/null
ls -l "$build/screenshots/dozodor-actProduktyFarmakologiczne.png"

# The pharmacy stock printout's preview of "Wykaz dokumentów", opened by "&Drukuj" of the products form.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_menudozodoru" \
  --gtest_filter='MenuDozodoru.ThePharmacyStockPrintoutPreviewsFromTheProductsForm' >/dev/null
ls -l "$build/screenshots/dozodor-prnStanyMagazynoweApteczne.png"

# The procedure-consent dialog on the demo patient with her consent and the templates.
cmake --build "$build" --target dozodor_zgodydemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_zgodydemo" >/dev/null
ls -l "$build/screenshots/dozodor-zgody-demo.png"

# The consent document's printout, from the procedure-consent dialog's test.
cmake --build "$build" --target p1zgody_forms_dlgzgodynaswiadmed
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/MODULES/P1_2017/zgody/forms/p1zgody_forms_dlgzgodynaswiadmed" --gtest_filter='*ThePrintout*' >/dev/null
ls -l "$build/screenshots/prnZgodyPacjenta.png"

# The office frame opened from a printed visit, with its four docked forms.
cmake --build "$build" --target medical_forms_dozodorframe
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/medical/forms/medical_forms_dozodorframe" \
  --gtest_filter='Ramka.APrintedVisitOpensInTheFrameWithItsFormsDockedOnce' >/dev/null
ls -l "$build/screenshots/frmDozodorFrame.png"

# The patient documents window with a stored PDF of the visit.
cmake --build "$build" --target dozodor_dokumentyrozne
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_dokumentyrozne" \
  --gtest_filter='DokumentyRozne.APdfMakesTheFolderIsStoredZippedAndSwitchesThePeriodToTheVisit' >/dev/null
ls -l "$build/screenshots/frmDokumentyRozne.png"

# The sick-leave page with the demo patient's two certificates, its
# sendings page over the certificate accepted by ZUS, and the preview of the
# ZUS ZLA form of that certificate.
cmake --build "$build" --target dozodor_zwolnienia
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_zwolnienia" \
  --gtest_filter='ZwolnieniaDemo.OpensDockedOnceComesForwardAndShowsOtherVisitsCertificatesForViewingAndPrintingOnly' >/dev/null
ls -l "$build/screenshots/frmZwolnienia.png" "$build/screenshots/frmZwolnienia-wysylki.png" \
  "$build/screenshots/prnZwolnienia.png"

# The documents window's picture dialog, fitted to its window.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_dokumentyrozne" \
  --gtest_filter='DokumentyRozne.APictureOpensFittedAndAtItsNaturalSize' >/dev/null
ls -l "$build/screenshots/dlgGrafika.png"

# The patient history browser on its visits page, pictured by its window test.
cmake --build "$build" --target medical_forms_historiapacjenta
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/forms/medical_forms_historiapacjenta" \
  --gtest_filter='HistoriaPacjenta.OnlyTheCurrentOfficeRememberedForTheNextOpening' >/dev/null
ls -l "$build/screenshots/frmHistoriaPacjenta.png"

# The care card of a visit's patient with two planned actions, through its
# window test.
cmake --build "$build" --target medical_forms_kartapacjenta
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/forms/medical_forms_kartapacjenta" --gtest_filter='KartaPacjenta.Picture' >/dev/null
ls -l "$build/screenshots/frmKartaPacjenta.png"

# The stock look-up "Wybór stanu" over a drug kit, pictured by its window test.
cmake --build "$build" --target warehouse_forms_stanymagazynowe
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/finance/warehouse/forms/warehouse_forms_stanymagazynowe" --gtest_filter='*MaterialsShowTheirGroups*' >/dev/null
ls -l "$build/screenshots/skStanyMagazynowe.png"

# The group look-up "Wybór grupy produktów" and the document look-up "Wybór
# dokumentu", pictured by their window tests.
cmake --build "$build" --target warehouse_forms_indeks warehouse_forms_dokumentydlamagazynutypu
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/finance/warehouse/forms/warehouse_forms_indeks" --gtest_filter='*TheFormShowsItsTitle*' >/dev/null
ls -l "$build/screenshots/skIndeks.png"
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/finance/warehouse/forms/warehouse_forms_dokumentydlamagazynutypu" \
  --gtest_filter='*ListsTheDocumentsOfTheTypeAndFirm*' >/dev/null
ls -l "$build/screenshots/skDokumentyDlaMagazynuTypu.png"

# The product look-up "Wybór produktu" with the doctor's formulary column,
# the stock printout's "WDP" preview, and the product and stock cards opened
# by name over the demonstration's drug kit, pictured by their window tests.
cmake --build "$build" --target warehouse_forms_produkty warehouse_forms_wydrukstanow warehouse_forms_kartymagazynu
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/finance/warehouse/forms/warehouse_forms_produkty" \
  --gtest_filter='*TheDoctorsFormularyIsTitledWithTheNameAndKeepsEachProductOnce*' >/dev/null
ls -l "$build/screenshots/skProdukty.png"
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/finance/warehouse/forms/warehouse_forms_wydrukstanow" --gtest_filter='*EachReportPrintsItsHeadingAndAMovement*' >/dev/null
ls -l "$build/screenshots/prnStanyMagazynowe_WDP.png"
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/finance/warehouse/forms/warehouse_forms_kartymagazynu" \
  --gtest_filter='*TheProductCardsActionsFollowItsStates*:*TheStockCardOnABatch*' >/dev/null
ls -l "$build/screenshots/frmProduktyMagazynu.png" "$build/screenshots/frmStanyMagazynu.png"

# The drug tab of an operation with a scanned drug given, pictured by its window test.
cmake --build "$build" --target medical_forms_farmakoterapiaoperacji
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/forms/medical_forms_farmakoterapiaoperacji" --gtest_filter='DrugTab.AScannedPackage*' >/dev/null
ls -l "$build/screenshots/frmFarmakoterapiaOperacji.png"

# The attachments form on a DICOM image and a picture, and the scan dialog
# with pages from SANE's test backend, pictured by their window tests.
cmake --build "$build" --target zalaczniki_forms_zalacznikirozne
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/zalaczniki/forms/zalaczniki_forms_zalacznikirozne" \
  --gtest_filter='Zalaczniki.TheDicomPages*:Skanowanie.*' >/dev/null
ls -l "$build/screenshots/zalaczniki_dicom.png" "$build/screenshots/zalaczniki_grafika.png" \
  "$build/screenshots/zalaczniki_skanowanie.png"

# The procedure record of an operation with its team and diagnosis, pictured by its window test.
cmake --build "$build" --target medical_forms_proceduradozodoru
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/forms/medical_forms_proceduradozodoru" --gtest_filter='ProcedureRecord.Screenshot' >/dev/null
ls -l "$build/screenshots/frmProceduraDozodoru.png"

# The NFZ look-ups an invoice line takes its product and service from, pictured by their window tests.
cmake --build "$build" --target NFZ_forms_wyszukiwanienfz
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/MODULES/NFZ/forms/NFZ_forms_wyszukiwanienfz" >/dev/null
ls -l "$build/screenshots/skProduktyNFZ.png" "$build/screenshots/skSwiadczeniaNFZ.png"

# Last, so that they stand for the main screens: the demo database a user
# gets, its doctor LEKARZ finding Helena Wójcik in the patient look-up,
# choosing the diagnosis in the ICD-10 look-up, taking the office's NFZ
# service and recording an examination, then the visit, its diagnosis page,
# the medical-history printout and the office statistics in Dozodor.
cmake --build "$build" --target dozodor_wizytademo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_wizytademo" --gtest_filter='WizytaDemo.Pictures' >/dev/null
ls -l "$build/screenshots/skPacjenci.png" "$build/screenshots/trSeekICD10.png" "$build/screenshots/skSwiadczenia.png" \
  "$build/screenshots/frmSwiadczeniaDozodoru.png" "$build/screenshots/frmProceduryDozodoru.png" \
  "$build/screenshots/dozodor-wizyta.png" "$build/screenshots/dozodor-rozpoznanie.png" \
  "$build/screenshots/dozodor-historia-choroby.png" "$build/screenshots/prnZestawieniaDozodoru_RPR.png"

# The prescription printout's preview of the paper form, opened over the demo
# doctor's visit as the prescriptions form's "Drukuj" opens it.
cmake --build "$build" --target dozodor_drukrecept
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_drukrecept" --gtest_filter='DrukReceptDemo.Pictures' >/dev/null
ls -l "$build/screenshots/prnRecepty_RC1.png"

# The prescriptions form with its item editor after a new Rp was filled from
# the drug register, Pharmindex and a compounded drug on a demo visit.
cmake --build "$build" --target dozodor_recepty
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_recepty" --gtest_filter='ReceptyDemo.NewRp*' >/dev/null
ls -l "$build/screenshots/frmRecepty.png" "$build/screenshots/frmRecepty_pozycja.png"

# The prescriptions form's panel "e-recepta" after a prescription was sent to
# the loopback fake of P1 and registered.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_recepty" --gtest_filter='ReceptyP1.SendAccepted*' >/dev/null
ls -l "$build/screenshots/frmRecepty_erecepta.png"

# The history of the patient's prescriptions issued in P1 ("Historia"), a
# page of ten found by the loopback fake with their dispensings.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_recepty" --gtest_filter='ReceptyP1.HistoryOfIssued*' >/dev/null
ls -l "$build/screenshots/dlgWystawioneRecepty.png"

# The medical documentation dialog opened from the office's menu on a demo:
# the single page over a visit, the bulk page of the day and the ward page of
# a hospital stay.
cmake --build "$build" --target dozodor_edm
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_edm" --gtest_filter='DokumentacjaMedyczna.On*:DokumentacjaMedyczna.Without*:DokumentacjaMedyczna.TheHospitalPages*' >/dev/null
ls -l "$build/screenshots/dlgEDM.png" "$build/screenshots/dlgEDM_zbiorczo.png" "$build/screenshots/dlgEDM_oddzial.png"
# The same dialog after the demo visit was sent to the loopback P1: the
# events grid with the new rows.
cmake --build "$build" --target dozodor_edmwysylka
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_edmwysylka" >/dev/null
ls -l "$build/screenshots/dlgEDM_wyslano.png"

# The NFZ invoice generator opened on a demo from the office's "Fakturowanie"
# through the test host of the sales invoice form: an invoice of last month's
# services template, its correction, the host with the correction, the
# flat-rate, empty and supplementary kinds, the capitation kind "T=Tak - ilości"
# with the month's declaration-settlement message, and the form on the demo's
# prepayment register "Rejestr zaliczek" with its prepayment sums.
cmake --build "$build" --target dozodor_fakturynfzdemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_fakturynfzdemo" >/dev/null
ls -l "$build/screenshots/dlgFakturyNFZ.png" "$build/screenshots/dlgFakturyNFZ_korekta.png" \
  "$build/screenshots/frmFaktury.png" "$build/screenshots/frmFaktury_UmowaNFZ.png" \
  "$build/screenshots/frmFaktury_KlasyfikacjaJPK.png" "$build/screenshots/dlgFakturyNFZ_ryczalt.png" \
  "$build/screenshots/dlgFakturyNFZ_uzupelniajaca.png" "$build/screenshots/dlgFakturyNFZ_kapitacja.png" \
  "$build/screenshots/dlgFakturyNFZ_reczna.png" "$build/screenshots/frmFaktury_RejestrZaliczek.png"

# The e-referral download with a sample referral taken from the loopback P1
# e-referral service: its three pages.
cmake --build "$build" --target p1_forms_pobranieskierowania
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/MODULES/P1_2017/forms/p1_forms_pobranieskierowania" --gtest_filter='*Pictured*' >/dev/null
ls -l "$build/screenshots/dlgPobranieSkierowania_NPacjent.png" "$build/screenshots/dlgPobranieSkierowania_NKierujacy.png" \
  "$build/screenshots/dlgPobranieSkierowania_NSkierowanie.png"

# The referral form written from the page "Zlecenia, skierowania", the demo's
# received e-referral and the preview of its "SP1" summary, in Dozodor.
cmake --build "$build" --target dozodor_skierowaniadozodoru
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_skierowaniadozodoru" \
  --gtest_filter='*AReferralWritten*:*TheDemoReceivedReferral*' >/dev/null
ls -l "$build/screenshots/frmSkierowanie.png" "$build/screenshots/frmSkierowaniaZP1.png" \
  "$build/screenshots/prnP1_SP1.png"

# The office's order list "Zlecenia, skierowania" with the demo patient's
# orders of every kind, and the demo laboratory order in the office's
# laboratory form, in Dozodor.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_skierowaniadozodoru" \
  --gtest_filter='*TheDemoPatientsOrdersOfEveryKind*' >/dev/null
ls -l "$build/screenshots/frmZleceniaDozodoru.png" "$build/screenshots/frmDoLaboratoriumDozodoru.png"

# "Farmakoterapia" of a demo visit in Dozodor over the warehouse: a new
# administration with three batches given at once.
cmake --build "$build" --target dozodor_farmakoterapiadozodoru
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_farmakoterapiadozodoru" \
  --gtest_filter='*TheVisitsAdministrations*' >/dev/null
ls -l "$build/screenshots/frmFarmakoterapiaDozodoru.png"

# "Numery recept lekarza" of the demo doctor in Dozodor: her pools with their
# figures, the blank prescriptions of the current one printed.
cmake --build "$build" --target dozodor_numeryrecept
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_numeryrecept" --gtest_filter='*BlankPrescriptions*' >/dev/null
ls -l "$build/screenshots/frmNumeryRecept.png"

# The admission order dialog opened by name through the office program on the
# demo: the office's duties with an hour marked, and the device pages of the
# demo doctor with her ultrasound device.
cmake --build "$build" --target dozodor_zlecenieprzyjecia
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_zlecenieprzyjecia" \
  --gtest_filter='ZleceniePrzyjecia.TheOfficeDuties*:ZleceniePrzyjecia.APersonWithAnActiveDevice*' >/dev/null
ls -l "$build/screenshots/dlgZleceniePrzyjecia.png" "$build/screenshots/dlgZleceniePrzyjecia-aparaty.png"

# The admission order form on the demo: the care card's action booked through
# the dialog and its order shown by "Dane rezerwacji".
cmake --build "$build" --target dozodor_zlecenieprzyjeciaforma
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_zlecenieprzyjeciaforma" \
  --gtest_filter='FormaZleceniaPrzyjecia.TheCareCardBooks*:FormaZleceniaPrzyjecia.TheCareCardsLaboratoryActionWrites*' \
  >/dev/null
ls -l "$build/screenshots/frmZleceniePrzyjecia.png" "$build/screenshots/frmDoLaboratorium.png"

# The laboratory's test choice with three tests, two of them ticked.
cmake --build "$build" --target hospital_forms_dlgdolaboratorium
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/medical/hospital/forms/hospital_forms_dlgdolaboratorium" >/dev/null
ls -l "$build/screenshots/dlgDoLaboratorium.png"

# The choice of a waiting admission order at the demo's admission room,
# opened by name through the hospital's test host for the demo's waiting
# patient.
cmake --build "$build" --target hospital_forms_hostszpitala
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/medical/hospital/forms/hospital_forms_hostszpitala" --gtest_filter='IzbaPrzyjecHost.Screenshot' \
  >/dev/null
ls -l "$build/screenshots/dlgWyborZleceniaPrzyjecia.png"

# The medical-device orders page on the demo patient's orders: the device
# page of the accepted stoma supply, the spectacles page of the order not
# sent, and the device look-up narrowed by a criterion.
cmake --build "$build" --target dozodor_wyrobymed
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_wyrobymed" \
  --gtest_filter='WyrobyMedDemo.TheMenuDocksTheFormOnTheDemoPatientsOrdersWithTheVisitsDiagnosisAndDate:WyrobyMedDemo.TheEntitlementsCriteriaDiagnosisAndDeviceFollowTheirRules' \
  >/dev/null
ls -l "$build/screenshots/frmWyrobyMed-okulary.png" "$build/screenshots/frmWyrobyMed-wyrob.png" \
  "$build/screenshots/skWyrobyMed.png"

# The waiting-list dialog on an order of the queue "K", opened from the
# admission order form.
cmake --build "$build" --target hospital_forms_zlecenieprzyjecia
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/medical/hospital/forms/hospital_forms_zlecenieprzyjecia" \
  --gtest_filter='FormaZlecenia.TheWaitingListCommandOpensTheDialogOnTheOrder' >/dev/null
ls -l "$build/screenshots/dlgAP_KOLCE.png"

# The hospital stay's printout on the demo's discharged stay and the preview
# of the history's first page, through the hospital's test host.
cmake --build "$build" --target hospital_forms_prnszpitalnahistoriachoroby
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/medical/hospital/forms/hospital_forms_prnszpitalnahistoriachoroby" --gtest_filter='WydrukSzpitala.Screenshot' \
  >/dev/null
ls -l "$build/screenshots/prnSzpitalnaHistoriaChoroby.png" "$build/screenshots/prnSzpitalnaHistoriaChoroby-HCI.png"

# The preview of the ward's current orders (the stay's order printout), through
# the hospital's test host.
cmake --build "$build" --target hospital_forms_wydrukzlecenszpitala
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/medical/hospital/forms/hospital_forms_wydrukzlecenszpitala" --gtest_filter='WydrukZlecen.Screenshot' \
  >/dev/null
ls -l "$build/screenshots/prnSzpitalnaHistoriaChoroby-WZL.png"

# The doctor's day walked through the office's windows on a fresh demo at
# 1366x768: the e-prescription and its printout, the sick-leave certificate,
# its sending to ZUS and its printout, the laboratory order and the booking
# of the next visit, as the day test leaves them.
cmake --build "$build" --target dozodor_dzienprzezokna
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_dzienprzezokna" \
  >/dev/null
ls -l "$build/screenshots"/dzien-recepta.png "$build/screenshots"/dzien-zwolnienie.png \
  "$build/screenshots"/dzien-rezerwacja.png "$build/screenshots"/dzien-recepta-wydruk.png \
  "$build/screenshots"/dzien-zwolnienie-zus.png "$build/screenshots"/dzien-zwolnienie-wydruk.png \
  "$build/screenshots"/dzien-laboratorium.png

# Zuzuzed on a fresh demo: the technician's diagnostic room chosen, then its
# visit form with a saved visit, its procedures page and procedure printouts,
# its orders list, its procedures with those of the visit's order, its studies
# on the PACS panel and the studies look-up, pictured by its window tests.
cmake --build "$build" --target zuzuzed_logowanie
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/zuzuzed/zuzuzed_logowanie" \
  --gtest_filter='ZuzuzedLogowanie.TheTechnicianChoosesARoomAndRecordsAVisitThere:ZuzuzedLogowanie.TheRoomProgramsOwnMenusAndPanelsOpenTheirWindows:ZuzuzedLogowanie.TheRoomsOrdersListKeepsToTheRoom:ZuzuzedLogowanie.TheRoomRecordsTheProceduresOfItsOrder:ZuzuzedLogowanie.TheRoomRegistersAndDescribesItsStudies:ZuzuzedLogowanie.TheRoomFindsAStudyAndMakesItsVisitCurrent' >/dev/null
ls -l "$build/screenshots/zuzuzed-pokoj.png" "$build/screenshots/zuzuzed-wizyta.png" \
  "$build/screenshots/zuzuzed-procedury.png" "$build/screenshots/zuzuzed-druk-procedur.png" \
  "$build/screenshots/zuzuzed-zlecenia.png" "$build/screenshots/zuzuzed-procedury-zlecenia.png" \
  "$build/screenshots/zuzuzed-procedury-pacs.png" "$build/screenshots/zuzuzed-badania-pacs.png"

# Administrator on a demo: the main window before the login, after the login
# of the demo's administrator and of its clinic manager.
cmake --build "$build" --target administrator_administrator
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheMenusInTheirOrderAndWhatTheDemoUsersMayUse' >/dev/null
ls -l "$build/screenshots"/administrator-przed-logowaniem.png "$build/screenshots"/administrator-admin.png \
  "$build/screenshots"/administrator-kierownik.png

# Administrator's system variables window ("Zmiene systemu") and each of its tabs.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheSystemVariablesUnderTheSystemLock' >/dev/null
ls -l "$build/screenshots"/zmienne-systemu.png "$build/screenshots"/zmienne-systemu-[1-8].png

# The registration desk on a fresh demo: the receptionist in the demo's unit
# with a patient found by PESEL and the day's visit created, and the desk's
# look-ups (the day's stays, the history of visits, the reserve orders), and
# the main window with its "Słowniki" menu open.
cmake --build "$build" --target vovarevared_demoscreen
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_demoscreen" \
  >/dev/null
ls -l "$build/screenshots/vovarevared-rejestracja.png" "$build/screenshots/skPobytyRejestracji.png" \
  "$build/screenshots/skPoprzednieWizytyPrzychodni.png" "$build/screenshots/skZleceniaRezerwowe.png" \
  "$build/screenshots/vovarevared-menu.png" "$build/screenshots/frmGrafikPracyPrzychodni.png" \
  "$build/screenshots/skZleceniaDyzuru.png" "$build/screenshots/dlgPrzyczynaSkreslenia.png" \
  "$build/screenshots/dlgPrzedplataZaWizyte.png"

# The desk's "Dane użytkownika" for the receptionist's own eWUŚ password.
cmake --build "$build" --target vovarevared_menurejestracji
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_menurejestracji" \
  --gtest_filter='DeskMenu.TheEwusPasswordIsChangedInTheUserDataDialogAndStoredProtected' >/dev/null
ls -l "$build/screenshots/dlgUserData.png"

# The desk's "Sprawdzenie e-WUŚ" after a person was registered from the answer.
cmake --build "$build" --target vovarevared_ewusdlapesel
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_ewusdlapesel" \
  --gtest_filter='EwusDlaPesel.APeselNobodyHasIsRegisteredFromTheAnswer' >/dev/null
ls -l "$build/screenshots/dlgEWUSdlaPesel.png"

# The desk's "e-Deklaracje": accepting an e-declaration against the fake of
# the P1 service, and the dialog opened on the demo.
cmake --build "$build" --target vovarevared_edeklaracje vovarevared_edeklaracjedemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_edeklaracje" \
  >/dev/null
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_edeklaracjedemo" >/dev/null
ls -l "$build/screenshots/dlgE_deklaracje.png" "$build/screenshots/dlgE_deklaracje-demo.png"

# The desk's "Grupowa obsługa systemu e-WUŚ" after a run of today's bookings.
cmake --build "$build" --target vovarevared_grupowyewusokno
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_grupowyewusokno" \
  --gtest_filter='GrupowyEwusOkno.TodaysBookingsAreCheckedAndTheAnswersStored' >/dev/null
ls -l "$build/screenshots/wrkGrupowyEWUS.png"

# The same wizard on a fresh demonstration database: the receptionist's NFZ
# installation chosen and today's bookings checked against the fake broker.
cmake --build "$build" --target vovarevared_grupowyewusdemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_grupowyewusdemo" \
  >/dev/null
ls -l "$build/screenshots/wrkGrupowyEWUS-demo.png"

# The desk's "Grupowa obsługa systemu AP-KOLCE" on a fresh demonstration
# database: yesterday's performed visits of the NFZ queue sent to the fake
# central list.
cmake --build "$build" --target vovarevared_grupowekolcedemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_grupowekolcedemo" \
  >/dev/null
ls -l "$build/screenshots/wrkAP_KOLCE-demo.png"

# Administrator's "Rozpoznania ICD-10" after a dictionary file was imported.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheIcd10DictionaryWindow' >/dev/null
ls -l "$build/screenshots"/administrator-icd10.png

# Administrator's "Import wykazu procedur ICD-9" after a file was imported.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheIcd9ImportDialog' >/dev/null
ls -l "$build/screenshots"/import-icd9.png

# Administrator's "Budynki, lokale, łóżka" on the demo's ward, the bed of the
# placed patient selected.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheBuildingsRoomsAndBedsWindow' >/dev/null
ls -l "$build/screenshots"/administrator-lozka.png

# Administrator's "Kopiowanie bazy danych - konwersja do ISO8859_2": the
# converted script, and the demo copied into a new database.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheDatabaseCopyDialog' >/dev/null
ls -l "$build/screenshots"/kopiowanie-bazy-skrypt.png "$build/screenshots"/kopiowanie-bazy-kopia.png

# Administrator's hidden service tools on the demo and a second database made
# for the picture: "Import z innej bazy danych" after a run, and "Przeglądanie
# danych do importu" with a dBase table filtered and a foreign table's memo.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheImportFromAnotherDatabaseAndTheDataBrowser' >/dev/null
ls -l "$build/screenshots"/import-z-innej-bazy.png "$build/screenshots"/dane-do-importu-dbf.png \
  "$build/screenshots"/dane-do-importu-firebird.png

# The working-time dictionaries' window from the Administrator's "Czas pracy",
# and its page of the kinds of work with a new row.
cmake --build "$build" --target administrator_slownikiczasupracy
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_slownikiczasupracy" \
  --gtest_filter='SlownikiCzasuPracyTest.AKindOfWorkIsAddedWithItsColourAndPayerAndANewRowCancelled' >/dev/null
ls -l "$build/screenshots"/frmSlownikiCzasuPracy.png "$build/screenshots"/frmSlownikiCzasuPracy-rodzajepracy.png

# Administrator's users window on the demo's doctor, the rights editor on its
# clinic manager and the profile choice of "Z profilu".
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='UsersWindowTest.*' >/dev/null
ls -l "$build/screenshots"/uzytkownicy.png "$build/screenshots"/uprawnienia-uzytkownika.png \
  "$build/screenshots"/wybor-profilu-uprawnien.png

# The doctors' and nurses' working time from the desk's menu on a demo, as the
# receptionist: the internist's own schedule with its week grid, and a duty of
# its list in the dialog "Opis dnia pracy", and the page "Miesięczny czas pracy"
# with his month generated and his sickness on its days, and the page
# "Nieobecności" with his sickness and its settlement rows.
cmake --build "$build" --target vovarevared_czaspracydemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_czaspracydemo" \
  >/dev/null
ls -l "$build/screenshots"/frmGrafikiLekarzyPiel.png "$build/screenshots"/dlgOpisDniaPracy.png \
  "$build/screenshots"/frmMiesiecznyCzasPracy.png "$build/screenshots"/frmNieobecnosci.png

# Administrator's "Procedury medyczne": a new procedure typed, then its page
# of performing units with one unit linked.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheProceduresWindow' >/dev/null
ls -l "$build/screenshots"/administrator-procedury.png "$build/screenshots"/administrator-procedury-jednostki.png

# Administrator's "Zmiene systemu" page of the outside systems with the P1
# certificate, the JPK certificate and the P1 style sheet loaded, before
# they are saved.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheCertificatesAreStoredAtTheSave' >/dev/null
ls -l "$build/screenshots"/zmienne-systemu-certyfikaty.png

# The city codes' import on a demo: a CSV file open, its schema and its records.
cmake --build "$build" --target administrator_importy
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_importy" \
  --gtest_filter='ImportyTest.ASchemaIsMadeAndTheCodesOfTheFileReplaceTheOldOnes' >/dev/null
ls -l "$build/screenshots/import-kodow-miast.png" "$build/screenshots/import-kodow-miast-schemat.png"

# The patients' import with its file open, from the same program.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_importy" \
  --gtest_filter='ImportyTest.PatientsComeWithTheirPhonesAndARerunIsRefusedWithoutOverwriting' >/dev/null
ls -l "$build/screenshots/import-pacjentow.png"

# Administrator's "Import danych o wizytach w dozodorach": a CSV file of
# visits open with its schema and the office chosen (then the procedures
# of those visits imported).
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_importyprzychodni" \
  --gtest_filter='ImportPrzychodniTest.VisitsAndTheirProceduresGoToTheChosenOfficeOnce' >/dev/null
ls -l "$build/screenshots/import-wizyt.png"

# Administrator's "Słownik grafiki": a picture saved, then the logo loaded.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheGraphicsDictionaryUnderTheSystemLock' >/dev/null
ls -l "$build/screenshots"/administrator-grafika.png "$build/screenshots"/administrator-grafika-logo.png

# The asset look-up "Wybór środka", in the ordinary and the equipment mode,
# pictured by its window test.
cmake --build "$build" --target assets_forms_srodki
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/finance/assets/forms/assets_forms_srodki" \
  --gtest_filter='*WithoutArgumentsItLists*:*EquipmentOfAFixedUnit*' >/dev/null
ls -l "$build/screenshots/skSrodki.png" "$build/screenshots/skSrodkiWyposazenie.png"
# The same look-up over the demonstration's three assets in the running office.
cmake --build "$build" --target dozodor_oknapoimieniu
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" TMPDIR="${TMPDIR:-/tmp}" \
  "$build/programs/dozodor/dozodor_oknapoimieniu" --gtest_filter='*TheAssetLookUp*' >/dev/null
ls -l "$build/screenshots/skSrodki-demo.png" "$build/screenshots/skSrodkiWyposazenie-demo.png"

# Administrator's "Pozostałe słowniki medyczne" and "Słowniki różne" (a bank
# typed into its grid and chosen as the default account).
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheSystemDictionariesUnderTheSystemLock' >/dev/null
ls -l "$build/screenshots"/administrator-slowniki-medyczne.png "$build/screenshots"/administrator-slowniki-rozne.png

# Administrator's "Numeracja ksiąg": this year's counters of a test unit.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheBookNumberingWindow' >/dev/null
ls -l "$build/screenshots"/administrator-numery-ksiag.png

# Administrator's "Import kodów terytorialnych GUS" after a small catalogue.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_administrator" \
  --gtest_filter='AdministratorTest.TheTerritorialCodesImportDialog' >/dev/null
ls -l "$build/screenshots"/administrator-kody-terytorialne.png

# Administrator's "Aparatura medyczna" on the demo's ultrasound device, and
# its look-up "Wybór aparatu medycznego".
cmake --build "$build" --target administrator_rejestryadministratora
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_rejestryadministratora" \
  --gtest_filter='AdministratorTest.TheMedicalDevicesWindow' >/dev/null
ls -l "$build/screenshots"/administrator-aparatura.png "$build/screenshots"/administrator-wybor-aparatu.png

# Administrator's "Szkoły (do deklaracji POZ)" (a school typed in) and its
# look-up; the window's menu entry stays hidden, the test opens it by name.
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_rejestryadministratora" \
  --gtest_filter='AdministratorTest.TheSchoolsWindow' >/dev/null
ls -l "$build/screenshots"/administrator-szkoly.png "$build/screenshots"/administrator-wybor-szkoly.png

# The VAT re-posting dialog of a purchase's register item, by its window test.
cmake --build "$build" --target accounting_forms_przeksiegowanievat
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/finance/accounting/forms/accounting_forms_przeksiegowanievat" \
  --gtest_filter='PrzeksiegowanieVatOkno.ProposesTheNextMonthAndWalksItsControlsInOrder' >/dev/null
ls -l "$build/screenshots/dlgPrzeksiegowanieVat.png"
# Administrator's "Import produktów leczniczych" after the sample register's
# run, and "Bazy leków" with a Bazyl list open and its kind chosen.
cmake --build "$build" --target administrator_importylekow
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_importylekow" >/dev/null
ls -l "$build/screenshots/import-produktow-leczniczych.png" "$build/screenshots/import-baz-lekow.png"
# Administrator's "Przeniesienie danych firmy, osoby": a duplicate firm and
# the kept one chosen, the medical scope and the deletion ticked.
cmake --build "$build" --target administrator_podmianafirmosob
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_podmianafirmosob" \
  --gtest_filter='AdministratorTest.TheMergeOfDuplicateFirmsDialog' >/dev/null
ls -l "$build/screenshots"/administrator-przeniesienie-danych.png
# The notices' dialogs: the patient's sent and received notices and "Dane do
# maila", on a small database and on the demo patient through the office.
cmake --build "$build" --target online_forms_powiadomienia dozodor_powiadomieniademo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/online/forms/online_forms_powiadomienia" >/dev/null
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/dozodor/dozodor_powiadomieniademo" >/dev/null
ls -l "$build/screenshots"/gPowiadomieniaPacjenta.png "$build/screenshots"/gPowiadomieniaPacjenta-odebrane.png \
  "$build/screenshots"/dMailData.png "$build/screenshots"/powiadomienia-pacjenta-demo.png \
  "$build/screenshots"/powiadomienia-pacjenta-odebrane-demo.png "$build/screenshots"/dane-do-maila-demo.png

# The desk's group changes of declarations from its "System" menu: the carer
# change with both carers chosen, and the school-year change as it opens.
cmake --build "$build" --target vovarevared_zmianydeklaracji
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_zmianydeklaracji" >/dev/null
ls -l "$build/screenshots/vovarevared-zmiana-opiekuna.png" "$build/screenshots/vovarevared-zmiana-roku-szkolnego.png"
# The account picker with a firm chosen under 201, by its window test.
cmake --build "$build" --target accounting_forms_wyborkonta
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/finance/accounting/forms/accounting_forms_wyborkonta" \
  --gtest_filter='WyborKontaOkno.TheSubjectIsChosenAndAskedForOnAcceptance' >/dev/null
ls -l "$build/screenshots/skWyborKonta.png"
# The office's "Powiadomienia SMS i e-mail" with the demo's send lists.
cmake --build "$build" --target dozodor_smsmail
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/dozodor/dozodor_smsmail" >/dev/null
ls -l "$build/screenshots"/powiadomienia-sms-mail-demo.png

# Administrator's NFZ dictionary imports: the EU insurers and the special
# codes after their sample runs (the codes' list open), and the medical
# devices after a malformed file.
cmake --build "$build" --target administrator_importyslownikownfz
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_importyslownikownfz" >/dev/null
ls -l "$build/screenshots/import-ubezpieczycieli-ue.png" "$build/screenshots/import-wyrobow-medycznych.png" \
  "$build/screenshots/import-kodow-specjalnego-rozliczenia.png"

# The desk's declaration printouts from "Drukowanie zestawień": the list of
# all declarations and the statistics per list and age group.
cmake --build "$build" --target vovarevared_zestawieniadeklaracji
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_zestawieniadeklaracji" >/dev/null
ls -l "$build/screenshots/vovarevared-zestawienia-deklaracji.png" \
  "$build/screenshots/vovarevared-podsumowanie-deklaracji.png"
# The same printout on the demonstration database: the demo's declarations
# summed per list and age group.
cmake --build "$build" --target vovarevared_zestawieniadeklaracjidemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_zestawieniadeklaracjidemo" >/dev/null
ls -l "$build/screenshots/vovarevared-zestawienia-deklaracji-demo.png"
# The desk's patient-card definitions and model vaccination schedule on the
# demo, opened from "Słowniki".
cmake --build "$build" --target vovarevared_kartypacjentademo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_kartypacjentademo" >/dev/null
ls -l "$build/screenshots/frmDefinicjeKartPacjenta.png" "$build/screenshots/frmHarmonogramSzczepien.png"
# The desk's "Odbiór SMS" and "Pakiety pacjenta" on the demo.
cmake --build "$build" --target vovarevared_odbiorsmsdemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_odbiorsmsdemo" >/dev/null
ls -l "$build/screenshots/frmPobranieSMSMedycyna.png" "$build/screenshots/frmPakietyPacjenta.png"
# The Administrator's "Działania uzytkowników": the current work and the
# history of the users' work, by their window tests.
cmake --build "$build" --target administrator_dzialaniauzytkownikowokno
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_dzialaniauzytkownikowokno" >/dev/null
ls -l "$build/screenshots/administrator-dzialania-uzytkownikow.png" "$build/screenshots/administrator-historia-dzialan.png"
# The Administrator's "Raporty różne" with the SQL report's result previewed.
cmake --build "$build" --target administrator_raportyrozneokno
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_raportyrozneokno" \
  --gtest_filter='AdministratorTest.TheAdHocSqlReport*' >/dev/null
ls -l "$build/screenshots/administrator-raporty-rozne.png"
# The Administrator's one-off jobs: the documents conversion and the
# password re-registration, by their window tests.
cmake --build "$build" --target administrator_pracesystemoweokno
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_pracesystemoweokno" >/dev/null
ls -l "$build/screenshots/administrator-konwersja-dokumentow.png" "$build/screenshots/administrator-odtwarzanie-hasel.png"
# The accounting document look-up on the demo's cash report month and the
# voucher of the demo's posted kit document in preview, by their window tests.
cmake --build "$build" --target accounting_forms_dokumentyksiegowe
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/finance/accounting/forms/accounting_forms_dokumentyksiegowe" \
  --gtest_filter='DokumentyKsiegowe.CashReportMonth*:PolecenieKsiegowaniaDemo.PreviewOfTheVoucher*' >/dev/null
ls -l "$build/screenshots/skDokumentyKsiegowe.png" "$build/screenshots/prnPK.png"

# The accounting documents form template on the demo's cash report, chosen
# through the look-up, by its window test.
cmake --build "$build" --target accounting_forms_szablondokumentow
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/finance/accounting/forms/accounting_forms_szablondokumentow" \
  --gtest_filter='SzablonDokumentow.CashReportChosen*' >/dev/null
ls -l "$build/screenshots/tmpDokumentyKsiegowe.png"

# The desk's "Deklaracje pacjenta" from "Rejestracja przychodni": a new
# doctor's declaration being typed, the document confirming the right to a
# declaration, and the demo patient's declarations.
cmake --build "$build" --target vovarevared_deklaracjepacjenta vovarevared_deklaracjepacjentademo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_deklaracjepacjenta" \
  --gtest_filter='DeskDeclarations.NewDoctorsDeclarationClosesTheOpenOne:DeskConfirmation.ANewStayOfTheFirstDayCarriesTheDocument' \
  >/dev/null
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_deklaracjepacjentademo" >/dev/null
ls -l "$build/screenshots/vovarevared-deklaracje-pacjenta.png" \
  "$build/screenshots/vovarevared-potwierdzenie-uprawnien.png" \
  "$build/screenshots/vovarevared-deklaracje-pacjenta-demo.png"
# Administrator's "Instalacje NFZ" on the demo's installation, and its
# look-up "Wybór instalacji NFZ".
cmake --build "$build" --target administrator_instalacjenfz
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_instalacjenfz" --gtest_filter='AdministratorTest.TheNfzInstallationsWindow' >/dev/null
ls -l "$build/screenshots/administrator-instalacje-nfz.png" "$build/screenshots/administrator-wybor-instalacji-nfz.png"

# Administrator's "Jednostki organizacyjne" on the demo's office and on its
# ward.
cmake --build "$build" --target administrator_zakladyadministratora
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_zakladyadministratora" --gtest_filter='AdministratorTest.TheFullUnitsWindowByGroup' >/dev/null
ls -l "$build/screenshots/administrator-jednostka-gabinet.png" "$build/screenshots/administrator-jednostka-oddzial.png"

# Administrator's "Kartoteka firm" on the demo firm.
cmake --build "$build" --target administrator_kartotekafirm
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_kartotekafirm" >/dev/null
ls -l "$build/screenshots/administrator-kartoteka-firm.png"
# The desk's firm form of a new referring institution, with the company
# register's commands, by its window test.
cmake --build "$build" --target vovarevared_rejestrregon
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_rejestrregon" >/dev/null
ls -l "$build/screenshots/vovarevared-firma-rejestr-regon.png"
# The Administrator's "Import bazy leków Pharmindex" after a full run from the
# loopback fake of the vendor's services, with the run's report.
cmake --build "$build" --target administrator_importpharmindex
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_importpharmindex" >/dev/null
ls -l "$build/screenshots/import-bazy-pharmindex.png"

# The view of a firm's standing contracts on the demonstration's firm.
cmake --build "$build" --target sales_forms_umowazfirma
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/finance/sales/forms/sales_forms_umowazfirma" \
  --gtest_filter='UmowaZFirmaDemo.*' >/dev/null
ls -l "$build/screenshots/dlgUmowaZFirma.png"
# The office's "Znany Lekarz": the receiving doctor's portal data with two
# addresses, the free slots of one and its bookings, one linked to an order,
# against the booking portal's fake.
cmake --build "$build" --target dozodor_danelekarzaznl
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_danelekarzaznl" \
  >/dev/null
ls -l "$build/screenshots/frmZNL_DaneLekarza.png"
# The same window on the demonstration, whose portal cannot be reached.
ls -l "$build/screenshots/frmZNL_DaneLekarzaDemo.png"

# Administrator's "Jednostki organizacyjne": the office's page "Badania
# laboratorium" with the demo laboratory's tests.
cmake --build "$build" --target administrator_zakladyadministratora
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_zakladyadministratora" --gtest_filter='AdministratorTest.TheUnitsLaboratoryTestsAndDefaultSets' >/dev/null
ls -l "$build/screenshots/administrator-jednostka-badania.png"

# The firm in the online portal: the registration dialog and the window's
# pages, from the Administrator's menu against the portal's fake.
cmake --build "$build" --target administrator_telefirma
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_telefirma" \
  >/dev/null
ls -l "$build/screenshots/dlgRejestracjaFirmyWPortalu.png" "$build/screenshots/frmTeleFirma.png" \
  "$build/screenshots/frmTeleFirma-powiadomienia.png" "$build/screenshots/frmTeleFirma-telefony.png" \
  "$build/screenshots/frmTeleFirma-regulamin.png"

# "Drukowanie faktur": the preview of a firm invoice, pictured by its window test.
cmake --build "$build" --target sales_forms_prnfaktury
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/finance/sales/forms/sales_forms_prnfaktury" \
  --gtest_filter='DrukFaktur.ThePreviewOfAFirmInvoiceIsPictured' >/dev/null
ls -l "$build/screenshots/prnFaktury-FKF.png"

# "Zestawienia sprzedaży i zakupów": the preview of the document sums.
cmake --build "$build" --target sales_forms_prnsprzedazzakupy
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/finance/sales/forms/sales_forms_prnsprzedazzakupy" \
  --gtest_filter='Zestawienia.ThePreviewOfTheSumsIsPictured' >/dev/null
ls -l "$build/screenshots/prnSprzedazZakupy-SDK.png"

# The portal's monthly summary, from the Administrator's menu against the portal's fake.
cmake --build "$build" --target administrator_telestatystyka
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_telestatystyka" \
  --gtest_filter='TeleStatystykaOkno.TheChosenMonthIsLoadedOnlyWhileConnected' >/dev/null
ls -l "$build/screenshots/frmTeleStatystyka.png"
# The firm's contract with the portal, and the units' and staff pages of the
# firm's window, from the Administrator's menu against the portal's fake.
cmake --build "$build" --target administrator_teleumowa
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_teleumowa" \
  --gtest_filter='TeleUmowaOkno.TheNewestVersionsItemsAreCheckedAddedChangedAndDeleted' >/dev/null
ls -l "$build/screenshots/frmTeleUmowa.png"
cmake --build "$build" --target administrator_telefirmajednostki
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/administrator/administrator_telefirmajednostki" >/dev/null
ls -l "$build/screenshots/frmTeleFirma-jednostki.png" "$build/screenshots/frmTeleFirma-osoby.png"

# The office's telemedicine window (the chat, the orders, the plan and the opinions) against the online service's fake.
cmake --build "$build" --target dozodor_telemedycyna
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/dozodor/dozodor_telemedycyna" \
  --gtest_filter='TelemedycynaOkno.TheDoctorChatsWithTheCurrentPatientAndNewMessagesArrive:TelemedycynaOkno.AnOrdersItemsAreHandedToThePrescription:TelemedycynaStrony.ANewPlanEntryIsDatedAWeekAfterTheLast:TelemedycynaStrony.OpinionsAreDownloadedStoredAndCounted' \
  >/dev/null
ls -l "$build/screenshots/frmTelemedycyna_czat.png" "$build/screenshots/frmTelemedycyna_zamowienia.png" \
  "$build/screenshots/frmTelemedycyna_terminarz.png" "$build/screenshots/frmTelemedycyna_opinie.png"

# The desk's "Kolejki oczekujących" on the demonstration database: the
# preview of the clinic's queue.
cmake --build "$build" --target vovarevared_kolejkioczekujacychdemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_kolejkioczekujacychdemo" \
  --gtest_filter='KolejkiDemo.TheClinicsQueueFromTheMenuPreviewedAndAsPdf:KolejkiDemoWarunki.*' >/dev/null
ls -l "$build/screenshots/vovarevared-kolejki-oczekujacych-demo.png" \
  "$build/screenshots/vovarevared-kolejki-warunek-sql.png"

# The desk's telephone panel on the demonstration database: the extension
# logged in to the demo's call-centre service with a patient's call ringing,
# and the patient's history of calls.
cmake --build "$build" --target vovarevared_centralademo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/vovarevared/vovarevared_centralademo" \
  --gtest_filter='CentralaDemo.TheReceptionistTakesTheRingingCallerAndFollowsTheCall:CentralaDemo.ThePatientFormShowsHisCallHistory' \
  >/dev/null
ls -l "$build/screenshots/frmCentralaTel.png" "$build/screenshots/dlgKontakty.png"

# Administrator's "Definiowanie formatek na dane" on the demo's examination
# form, a label dragged and the notes chosen, with the inspector "Własności".
cmake --build "$build" --target administrator_definiowanieformatek
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/programs/administrator/administrator_definiowanieformatek" \
  --gtest_filter='AdministratorTest.TheFormDesignerWithItsInspector' >/dev/null
ls -l "$build/screenshots/administrator-definiowanie-formatek.png" "$build/screenshots/administrator-wlasnosci.png"

# The posting order frame of an invoice and the two works over a register
# month ("Aktualizacja danych rejestru VAT", "Dekretacja dokumentów
# rejestru") after a run, pictured by their window test.
cmake --build "$build" --target sales_forms_pracarejestru
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/finance/sales/forms/sales_forms_pracarejestru" \
  >/dev/null
ls -l "$build/screenshots/rmkPolecenieKsiegowania.png" "$build/screenshots/wrkAktualizacjaVatSprzedazyZakupu.png" \
  "$build/screenshots/wrkDekretacjaSprzedazyZakupu.png"

# The patient settlement form over the sales invoice on the demo (a lump sum
# turned into a line of a new invoice), and its proposal and settlement
# dialogs, pictured by their window tests.
cmake --build "$build" --target sales_forms_rozliczaniepacjenta sales_forms_rozliczeniaproduktow
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/finance/sales/forms/sales_forms_rozliczaniepacjenta" >/dev/null
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/finance/sales/forms/sales_forms_rozliczeniaproduktow" >/dev/null
ls -l "$build/screenshots/frmRozliczaniePacjenta.png" "$build/screenshots/dlgPropProdMed.png" \
  "$build/screenshots/dlgRozlProdMed.png"

# The desk's "Rozliczenie pacjenta": the settlement form docked in the desk
# on the demo's package patient at her visit of today.
cmake --build "$build" --target vovarevared_rozliczeniedemo
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" \
  "$build/programs/vovarevared/vovarevared_rozliczeniedemo" >/dev/null
ls -l "$build/screenshots/vovarevared-rozliczenie.png"

# "Drukowanie paragonu" after a receipt printed from "Wystawianie faktur" on
# the fake DF300 printer, and an invoice with its prepayment deduction line.
cmake --build "$build" --target sales_forms_fakturyparagon
QT_QPA_PLATFORM=offscreen QEL_SCREENSHOT_DIR="$build/screenshots" "$build/finance/sales/forms/sales_forms_fakturyparagon" \
  >/dev/null
ls -l "$build/screenshots/frmDrukParagonu.png" "$build/screenshots/frmFaktury_Zaliczka.png"
