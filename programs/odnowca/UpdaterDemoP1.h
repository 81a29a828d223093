#pragma once
// The demonstration's P1 data: what P1 holds of the first visit, the
// prescriptions of the first patient, the doctor's pools of prescription
// numbers, and the firm's and the doctor's certificates made for the demo.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

// What P1 already holds of the first demo visit: its patient, its encounter,
// two procedures and one diagnosis, as the medical documentation sent them,
// so the events list of the documentation dialog shows rows.
void AddDemoMedicalEvents(Transaction& tr, int office, int doctor);

// Prescriptions of the first demo patient's two visits, their items filled as
// the prescriptions form's sources fill them: a Pharmindex package, a drug of
// the BAZYL register, one of the ministry's reimbursed list and a medicinal
// product on the first; the office's compounded ointment on the second.
void AddDemoPrescriptions(Transaction& tr, int office, int doctor);

// The demo doctor's two pools of paper-prescription numbers of the demo
// branch: one current (1-100, none taken), one used up (101-150). The
// demo's data folder holds a number file of the same doctor
// (numery_recept.xml, layout B) for the import.
void AddDemoNumberPools(Transaction& tr, int doctor);

// The demo firm's P1 settings, so that the P1 windows open: a WS-Security
// certificate made now with its password and a TLS certificate number, all
// stored protected with the demo's own key (named in its system.ini). P1
// refuses them: the demo talks to nobody.
void AddDemoP1Settings(Transaction& tr, const std::filesystem::path& folder);

// The demo doctor's own signing certificate, stored protected with the
// demo's key as the persons register stores one: her e-prescriptions and
// sick-leave statements are signed with it without a dialog (P1 and ZUS do
// not know it).
void AddDemoDoctorCertificate(Transaction& tr, const std::filesystem::path& folder, int doctor);

} // namespace qel
