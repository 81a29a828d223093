#pragma once
// The demonstration's generated duties: the months of the internal-medicine
// doctor and of the family practice's nurse made from their schedules by the
// working-time module, as a desk generates them, with bookings after.
#include "QelFirebird.h"

namespace qel {

// The months of this week and of the next two weeks of Piotr Nowak and Ewa
// Wiśniewska, generated from the schedules assigned to them (through the
// demo's open transaction); then bookings from tomorrow on: the first duty
// of each full, the next three half full, and the nurse's fifth duty with its
// bookings blocked. A duty the generator refuses fails the demo with its
// reason.
void AddDemoGeneratedDuties(Connection& connection, Transaction& tr);

} // namespace qel
