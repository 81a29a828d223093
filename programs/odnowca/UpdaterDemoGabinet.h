#pragma once
// The demonstration's office of the doctor's program: its examination form
// set, its settings, its patients and visits with a sick-leave history, and
// a consent history.
#include "QelFirebird.h"

namespace qel {

// One examination form set of two forms, so the office shows real pages:
// every kind of control and a scored concept summed into another.
void AddDemoFormSet(Transaction& tr);

// The office of the doctor's program: its examination form sets, a doctor
// who logs in with the office's rights (the one office is chosen at once)
// and two patients with visits of earlier days in it.
void AddDemoOffice(Transaction& tr, int office, int doctor);

// A consent history for the first demonstration patient: a check of
// consent to information on her health for a relative (kind 1), a locally
// saved consent document for a procedure, and two document templates.
void AddDemoConsents(Transaction& tr, int doctor);

// What an office needs to record a visit the NFZ accepts: its ministry and
// NFZ codes, its default service, the visit types and consultation scopes
// it chooses from, the care cards it offers and the installation's NFZ
// branch.
void AddDemoSettings(Transaction& tr, int family, int internal);

} // namespace qel
